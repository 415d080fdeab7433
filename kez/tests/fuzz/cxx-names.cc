// The program the C++ name harness loads: typedefs at file scope and in
// namespaces and classes (of classes, templates, anonymous types and of
// other typedefs), so that typedef substitution finds symbols to replace,
// and functions whose names take every common demangled form.
#include <string>
#include <vector>

typedef int number;
typedef number count_t;
typedef const char *text_t;
typedef struct
{
  int x, y;
} point;
typedef point spot;
typedef enum
{
  red,
  green
} colour;
typedef union
{
  int i;
  float f;
} either;

namespace geo
{
typedef double length;
typedef length distance;
struct shape
{
  typedef int id_type;
  id_type id;
  virtual ~shape ()
  {
  }
  virtual length
  area () const
  {
    return 0;
  }
  shape &
  operator= (const shape &other)
  {
    id = other.id;
    return *this;
  }
  bool
  operator<(const shape &other) const
  {
    return id < other.id;
  }
  operator int () const
  {
    return id;
  }
};
typedef shape figure;
namespace inner
{
typedef figure thing;
struct sq : shape
{
  distance side;
  length
  area () const override
  {
    return side * side;
  }
};
}
}

namespace
{
typedef long hidden;
hidden
secret (hidden h)
{
  return h + 1;
}
}

template <typename T, int N> struct box
{
  typedef T value_type;
  T items[N];
  int
  size () const
  {
    return N;
  }
  template <typename U>
  U
  as () const
  {
    return U (items[0]);
  }
};
typedef box<number, 3> box3;
typedef std::vector<spot> spots;

number
add (number a, count_t b)
{
  return a + b;
}

geo::distance
measure (const geo::figure &f, geo::inner::thing *t, text_t label, colour c,
	 either e)
{
  (void) label;
  return f.area () + (t ? t->area () : 0) + c + e.i;
}

int
use_box (box3 &b, spots &s, std::string name)
{
  return b.size () + b.as<long> () + (int) s.size () + (int) name.size ();
}

int (*pick (int which)) (number, count_t)
{
  return which ? add : nullptr;
}

int
main ()
{
  geo::inner::sq q;
  q.side = 2;
  q.id = 1;
  box3 b = { { 1, 2, 3 } };
  spots s (2);
  point p = { 1, 2 };
  spot sp = p;
  return (int) measure (q, &q, "q", green, either ()) + use_box (b, s, "n")
	 + add (sp.x, sp.y) + (int) secret (1) + (pick (1) != nullptr)
	 + (q < q) + (int) q;
}
