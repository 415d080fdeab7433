/* Type records: constructors, qualified variants, typedef resolution,
   bounds, ranges and arrays, composite types, comparison, overload
   ranking and the type dump.  */
#include "test-support.h"

#include "completer.h"
#include "keztypes.h"
#include "overload-ranking.h"
#include "typeprint.h"
#include "objfiles.h"
#include "ui-file.h"
#include "utils.h"
#include "value-arch-fixture.h"

#include <floatformat.h>

#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>

namespace
{

/* An owner token for architecture-owned types; no architecture method is
   called on it by the paths tested here.  */
char fake_arch_storage;
// Only the address is used: type_owner_arch gives it back for comparison. The storage behind it is
// a single char, so a path that reads a field of the architecture needs the real one from
// ValueArchTest.
struct kezarch *const fake_arch = (struct kezarch *) &fake_arch_storage;

// The helpers build types owned by fake_arch, and the tests do not free them. Types owned by an
// objfile are made in the tests themselves, which release them at the end.
class TypesTest : public ::testing::Test
{
protected:
  void
  SetUp () override
  {
    // In this style googletest starts the binary again for each death test, and the child runs the
    // test body from its beginning up to the statement that must die. Code before an EXPECT_DEATH
    // therefore runs more than once, in separate processes.
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    test_streams_init ();
  }

  struct type *
  int_type (int len = 4, bool is_unsigned = false, const char *name = "int")
  {
    // LEN is in bytes while the constructor takes bits, so the default of 4 becomes 32. The name
    // does not follow from the length; a caller that passes another LEN usually wants another name
    // too.
    return arch_integer_type_new (fake_arch, len * 8, is_unsigned, name);
  }

  /* A typedef named NAME of TARGET.  */
  struct type *
  typedef_of (struct type *target, const char *name)
  {
    // Made with length 0 on purpose: a typedef gets its length when check_typedef resolves it.
    struct type *t = arch_type_new (fake_arch, TYPE_CODE_TYPEDEF, 0, name);
    t->main->target_type = target;
    return t;
  }

  /* A struct with the given fields, each at its own byte offset.  */
  struct type *
  struct_of (
    const char *tag,
    std::initializer_list<std::pair<const char *, struct type *>> fields)
  {
    // Fields follow each other without padding. A char and then a 4-byte int put the int at bit 8
    // and give a length of 5, as CompositeFieldsAndFlags checks.
    struct type *t = arch_composite_type (fake_arch, tag, TYPE_CODE_STRUCT);
    for (auto &f : fields)
      composite_type_append_field (t, f.first, f.second);
    return t;
  }

  /* A pointer type to TARGET without asking an architecture.  */
  struct type *
  raw_pointer_to (struct type *target)
  {
    // Makes a new pointer type on each call and leaves the target's cached pointer_type alone,
    // unlike pointer_type_to. The length is fixed at 8 bytes because no architecture can be asked
    // for it.
    struct type *p = arch_type_new (fake_arch, TYPE_CODE_PTR, 8, nullptr);
    p->main->target_type = target;
    p->main->flag_unsigned = 1;
    return p;
  }

  /* The name of the error BODY raises, or "" when it raises nothing.  */
  std::string
  error_of (function_view<void ()> body)
  {
    std::string message;
    // A negative reason marks an error, and then the text of its message is returned. Tests
    // compare that text, or just check that it is not empty where the wording does not matter.
    struct exception_record rec = test_run_caught (body, &message);
    return rec.reason < 0 ? message : std::string ();
  }
};

// The type is given as a function that makes it, so it is built inside the test after SetUp and
// not while the static table is being initialised.
struct construction_case
{
  const char *what;
  struct type *(*make) (void);
  enum type_code code;
  unsigned int length;
  bool is_unsigned;
  bool nosign;
  const char *name;
};

struct type *
make_char ()
{
  return arch_integer_type_new (fake_arch, 8, 0, "char");
}

// Shows that the name "char" alone sets the no-sign flag: the type is unsigned, yet its row
// expects both flags.
struct type *
make_uchar_named_char ()
{
  return arch_integer_type_new (fake_arch, 8, 1, "char");
}

struct type *
make_ushort ()
{
  return arch_integer_type_new (fake_arch, 16, 1, "unsigned short");
}

struct type *
make_true_char ()
{
  return arch_char_type_new (fake_arch, 8, 1, "true character");
}

struct type *
make_bool ()
{
  return arch_bool_type_new (fake_arch, 8, 0, "bool");
}

// Here the length is in bytes, where the integer constructors above take bits. Four bytes give 32
// flag fields, one for each bit.
struct type *
make_flags ()
{
  return arch_flags_type_new (fake_arch, "eflags", 4);
}

struct type *
make_decimal ()
{
  return arch_type_new (fake_arch, TYPE_CODE_DECFLOAT, 16, "_Decimal128");
}

// The length comes from the part type: two 64-bit floats make the 16 bytes expected in the table.
struct type *
make_complex ()
{
  struct type *f = arch_float_type (fake_arch, 64, "double", nullptr);
  return arch_complex_type_new (fake_arch, "double complex", f);
}

const construction_case construction_cases[] = {
  { "plain char", make_char, TYPE_CODE_INT, 1, false, true, "char" },
  { "unsigned char named char", make_uchar_named_char, TYPE_CODE_INT, 1, true,
    true, "char" },
  { "unsigned short", make_ushort, TYPE_CODE_INT, 2, true, false,
    "unsigned short" },
  { "character", make_true_char, TYPE_CODE_CHAR, 1, true, false,
    "true character" },
  { "boolean", make_bool, TYPE_CODE_BOOL, 1, false, false, "bool" },
  { "flags", make_flags, TYPE_CODE_FLAGS, 4, true, false, "eflags" },
  { "decimal", make_decimal, TYPE_CODE_DECFLOAT, 16, false, false,
    "_Decimal128" },
  { "complex", make_complex, TYPE_CODE_COMPLEX, 16, false, false,
    "double complex" },
};

TEST_F (TypesTest, ArchitectureConstructorsSetCodeLengthFlagsAndName)
{
  for (const auto &c : construction_cases)
    {
      SCOPED_TRACE (c.what);
      struct type *t = c.make ();
      EXPECT_EQ (TYPE_CODE (t), c.code);
      EXPECT_EQ (TYPE_LENGTH (t), c.length);
      EXPECT_EQ ((bool) TYPE_UNSIGNED (t), c.is_unsigned);
      EXPECT_EQ ((bool) TYPE_NOSIGN (t), c.nosign);
      EXPECT_STREQ (TYPE_NAME (t), c.name);
      EXPECT_FALSE (TYPE_OBJFILE_OWNED (t));
      EXPECT_EQ (type_owner_arch (t), fake_arch);
      // A type without variants is a ring of one and points to itself, so code that walks the ring
      // needs no null check.
      EXPECT_EQ (t->type_chain, t);
      EXPECT_EQ (TYPE_VPTR_FIELDNO (t), -1);
    }
  /* Architecture type names are copies.  */
  char name[] = "myint";
  struct type *t = arch_integer_type_new (fake_arch, 32, 0, name);
  // Overwrites the caller's buffer after the type was made. The name stays "myint" because
  // architecture-owned types copy it, while init_type keeps the pointer it was given.
  name[0] = 'X';
  EXPECT_STREQ (TYPE_NAME (t), "myint");
  EXPECT_EQ (TYPE_NFIELDS (make_flags ()), 32);
}

TEST_F (TypesTest, InitTypeIsObjfileOwnedWithCreationFlags)
{
  // A zeroed objfile on the stack is enough to own types. What is allocated for it is freed by
  // objfile_types_release at the end of the test.
  struct objfile objfile = {};
  static const char char_name[] = "char";
  int before = objfile_types_defined (&objfile);
  struct type *c = init_type (TYPE_CODE_INT, 1, 0, char_name, &objfile);
  EXPECT_TRUE (TYPE_NOSIGN (c));
  // Compares pointers and not text: the name is not copied, so a caller must keep the string alive
  // as long as the type.
  EXPECT_EQ (TYPE_NAME (c), char_name);
  EXPECT_TRUE (TYPE_OBJFILE_OWNED (c));
  EXPECT_EQ (TYPE_OBJFILE (c), &objfile);

  struct type *f = init_type (
    TYPE_CODE_FUNC, 1,
    TYPE_FLAG_PROTOTYPED | TYPE_FLAG_VARARGS | TYPE_FLAG_IFUNC, "f", &objfile);
  EXPECT_TRUE (TYPE_PROTOTYPED (f));
  EXPECT_TRUE (TYPE_VARARGS (f));
  EXPECT_TRUE (TYPE_GNU_IFUNC (f));
  EXPECT_FALSE (TYPE_UNSIGNED (f));
  EXPECT_EQ (TYPE_SPECIFIC_KIND (f), TYPE_SPECIFIC_FUNC);
  ASSERT_NE (TYPE_FUNC_SPECIFIC (f), nullptr);

  struct type *s
    = init_type (TYPE_CODE_STRUCT, 8, TYPE_FLAG_STUB, "s", &objfile);
  EXPECT_TRUE (TYPE_STUB (s));
  // A new struct points to one default C++ part that other structs share. Writing to it would
  // change them too, so a type needs type_cplus_part_alloc before its C++ part is filled in.
  EXPECT_EQ (TYPE_CPLUS_SPECIFIC (s), &cplus_struct_default);
  EXPECT_FALSE (TYPE_HAS_OWN_CPLUS (s));
  type_cplus_part_alloc (s);
  EXPECT_TRUE (TYPE_HAS_OWN_CPLUS (s));
  // Three calls of init_type succeeded since the count was saved, those for c, f and s. The one
  // that must die below runs in a child process and does not count here.
  EXPECT_EQ (objfile_types_defined (&objfile), before + 3);

  /* A creation flag below TYPE_FLAG_MIN is an internal error, which ends
     a session that cannot ask the user.  */
  EXPECT_DEATH (init_type (TYPE_CODE_INT, 4, TYPE_FLAG_CONST, "int", &objfile),
		"");
  objfile_types_release (&objfile);
}

TEST_F (TypesTest, FloatTypesTakeTheirSizeFromTheFormats)
{
  static const struct floatformat *doubles[]
    = { &floatformat_ieee_double_big, &floatformat_ieee_double_little };
  // A length of -1 asks for the size of the format: an IEEE double has 64 bits, which makes 8
  // bytes.
  struct type *d = arch_float_type (fake_arch, -1, "double", doubles);
  EXPECT_EQ (TYPE_LENGTH (d), 8u);
  EXPECT_EQ (TYPE_CODE (d), TYPE_CODE_FLT);
  EXPECT_EQ (TYPE_FLOATFORMAT (d), doubles);
  EXPECT_EQ (TYPE_SPECIFIC_KIND (d), TYPE_SPECIFIC_NONE);
  // The array needs a format for each byte order. With the second one null the size cannot be
  // agreed on, and the constructor stops.
  static const struct floatformat *half[]
    = { &floatformat_ieee_double_big, nullptr };
  EXPECT_DEATH (arch_float_type (fake_arch, -1, "x", half), "");
  /* Only types made with init_type carry the float-format kind, which
     the dump looks at.  */
  type_dump_recursive (d, 0);
  EXPECT_EQ (test_stdout_take ().find ("floatformat "), std::string::npos);
  struct objfile objfile = {};
  struct type *od = init_type (TYPE_CODE_FLT, 8, 0, "double", &objfile);
  type_dump_recursive (od, 0);
  EXPECT_NE (test_stdout_take ().find ("floatformat (null)\n"),
	     std::string::npos);
  // Set by hand on a type from init_type. The dump then names the format of each byte order, where
  // it printed "(null)" before.
  od->main->type_specific.floatformat = doubles;
  type_dump_recursive (od, 0);
  EXPECT_NE (test_stdout_take ().find ("floatformat { "
				       "floatformat_ieee_double_big, "
				       "floatformat_ieee_double_little }"),
	     std::string::npos);
  objfile_types_release (&objfile);
}

TEST_F (TypesTest, QualifiedVariantsShareTheMainRecordOnOneRing)
{
  struct type *t = int_type ();
  // The second call with the same qualifiers finds the variant made by the first on the ring and
  // returns it, so variants can be compared by pointer.
  struct type *c1 = make_cv_type (1, 0, t, nullptr);
  struct type *c2 = make_cv_type (1, 0, t, nullptr);
  EXPECT_EQ (c1, c2);
  EXPECT_NE (c1, t);
  EXPECT_EQ (c1->main, t->main);
  EXPECT_TRUE (TYPE_CONST (c1));
  // The const and volatile arguments are absolute and are not added to what the type has: 0, 0 on
  // the const variant leads back to the unqualified type.
  EXPECT_EQ (make_cv_type (0, 0, c1, nullptr), t);

  struct type *cv = make_cv_type (1, 1, t, nullptr);
  struct type *r = type_with_restrict (cv);
  EXPECT_EQ (TYPE_INSTANCE_FLAGS (r),
	     TYPE_FLAG_CONST | TYPE_FLAG_VOLATILE | TYPE_FLAG_RESTRICT);
  /* Every variant is reachable from every other on the ring.  */
  int count = 0;
  // Walks the ring from the restrict variant until it comes round again. The members are t, c1, cv
  // and r, hence the count of 4; the limit of 10 ends the loop if the ring were ever broken.
  struct type *p = r;
  do
    {
      EXPECT_EQ (p->main, t->main);
      count++;
      p = p->type_chain;
    }
  while (p != r && count < 10);
  EXPECT_EQ (count, 4);

  /* Replacing the address-space bits.  */
  struct type *code = type_with_address_space (t, TYPE_FLAG_CODE_SPACE);
  struct type *data = type_with_address_space (code, TYPE_FLAG_DATA_SPACE);
  // Had the bits been merged, both address-space flags would be set here. The new space has to
  // replace the old one.
  EXPECT_EQ (TYPE_INSTANCE_FLAGS (data), TYPE_FLAG_DATA_SPACE);

  /* A new variant does not inherit the cached pointer type.  */
  struct type *ptr = raw_pointer_to (t);
  t->pointer_type = ptr;
  struct type *v = make_cv_type (0, 1, t, nullptr);
  // A pointer to t is not a pointer to volatile t, so copying the cache into the new variant would
  // give pointers with the wrong target.
  EXPECT_EQ (v->pointer_type, nullptr);
  EXPECT_EQ (t->pointer_type, ptr);

  /* Storage passed for a variant is reused.  */
  struct type *storage = alloc_type_arch (fake_arch);
  // A fresh type, so no const variant exists yet that could be returned in place of the storage.
  // The storage must take over both the main record and the length.
  struct type *u = int_type (2, true, "unsigned short");
  struct type *cu = make_cv_type (1, 0, u, &storage);
  EXPECT_EQ (cu, storage);
  EXPECT_EQ (cu->main, u->main);
  EXPECT_EQ (TYPE_LENGTH (cu), 2u);
}

// The architecture may be null here, because "code" and "data" are known without one. A name that
// nobody knows is an error, whereas flags that hold no address space give null.
TEST_F (TypesTest, AddressSpaceNames)
{
  EXPECT_EQ (address_space_from_name (nullptr, "code"), TYPE_FLAG_CODE_SPACE);
  EXPECT_EQ (address_space_from_name (nullptr, "data"), TYPE_FLAG_DATA_SPACE);
  EXPECT_EQ (error_of ([] () { address_space_from_name (nullptr, "far"); }),
	     "Unknown address space specifier: \"far\"");
  EXPECT_STREQ (address_space_name_of (nullptr, TYPE_FLAG_CODE_SPACE), "code");
  EXPECT_STREQ (address_space_name_of (nullptr, TYPE_FLAG_DATA_SPACE), "data");
  EXPECT_EQ (address_space_name_of (nullptr, TYPE_FLAG_CONST), nullptr);
}

TEST_F (TypesTest, FunctionTypesWithParameterLists)
{
  struct type *i = int_type ();
  struct type *v = arch_type_new (fake_arch, TYPE_CODE_VOID, 1, "void");
  // Unlike pointer types, function types are not cached on their target: parameters are added to
  // each afterwards, so two callers must not get the same one.
  EXPECT_NE (function_type_returning (i), function_type_returning (i));

  struct type *params[] = { i, i, nullptr };
  // The count of 3 includes the null at the end. That null means "and further arguments": it sets
  // the varargs flag and does not become a field, which leaves 2.
  struct type *f = lookup_function_type_with_arguments (i, 3, params);
  EXPECT_TRUE (TYPE_VARARGS (f));
  EXPECT_EQ (TYPE_NFIELDS (f), 2);
  EXPECT_EQ (TYPE_TARGET_TYPE (f), i);

  struct type *only_void[] = { v };
  // A single void stands for an empty parameter list, so the function is prototyped and has no
  // fields.
  struct type *g = lookup_function_type_with_arguments (i, 1, only_void);
  EXPECT_TRUE (TYPE_PROTOTYPED (g));
  EXPECT_EQ (TYPE_NFIELDS (g), 0);

  struct type *late_void[] = { i, v };
  // Void has this meaning only when it is the sole parameter; after another one it is a mistake of
  // the caller and ends the process.
  EXPECT_DEATH (lookup_function_type_with_arguments (i, 2, late_void), "");
}

TEST_F (TypesTest, CheckTypedefMergesQualifiersAndCachesLength)
{
  struct type *i = int_type ();
  struct type *b = typedef_of (i, "B");
  struct type *vb = make_cv_type (0, 1, b, nullptr);
  struct type *a = typedef_of (vb, "A");
  // Builds const A, a typedef of volatile B, itself a typedef of int. Each level has one
  // qualifier, so the result carries both only if they are collected on the way down.
  struct type *ca = make_cv_type (1, 0, a, nullptr);
  EXPECT_EQ (TYPE_LENGTH (ca), 0u);
  struct type *r = check_typedef (ca);
  EXPECT_EQ (r->main, i->main);
  EXPECT_EQ (TYPE_INSTANCE_FLAGS (r), TYPE_FLAG_CONST | TYPE_FLAG_VOLATILE);
  // The length was 0 before the call. check_typedef also stores the target's length in the
  // typedef, so code that reads the length straight from a typedef must have resolved it first.
  EXPECT_EQ (TYPE_LENGTH (ca), 4u);

  /* The outermost address space wins.  */
  struct type *inner
    = type_with_address_space (typedef_of (i, "in"), TYPE_FLAG_DATA_SPACE);
  // Address spaces cannot be merged the way const and volatile are. The inner typedef names data
  // and the outer one code, and the result must be code alone.
  struct type *outer = type_with_address_space (typedef_of (inner, "out"),
						TYPE_FLAG_CODE_SPACE);
  EXPECT_EQ (TYPE_INSTANCE_FLAGS (check_typedef (outer)),
	     TYPE_FLAG_CODE_SPACE);

  /* A typedef of an unknown type resolves to one new undefined type.  */
  struct type *unknown = typedef_of (nullptr, "no_such_type");
  struct type *u1 = check_typedef (unknown);
  EXPECT_EQ (TYPE_CODE (u1), TYPE_CODE_UNDEF);
  // The placeholder made by the first call is remembered in the typedef; otherwise each look at an
  // unknown type would make another one.
  EXPECT_EQ (check_typedef (unknown), u1);

  /* Without symbols an opaque struct stays opaque.  */
  struct type *opaque = struct_of ("opaque", {});
  opaque->main->flag_stub = 1;
  EXPECT_EQ (check_typedef (opaque), opaque);
}

// A result of -1 means that the type has no bounds, and the low and high of that row are not
// compared.
struct bounds_case
{
  const char *what;
  enum type_code code;
  int length;
  bool is_unsigned;
  int result;
  LONGEST low;
  LONGEST high;
};

const bounds_case bounds_cases[] = {
  { "unsigned int", TYPE_CODE_INT, 4, true, 0, 0, 4294967295LL },
  { "long", TYPE_CODE_INT, 8, false, 0, INT64_MIN, INT64_MAX },
  { "unsigned long", TYPE_CODE_INT, 8, true, 0, 0, -1 },
  { "signed char", TYPE_CODE_INT, 1, false, 0, -128, 127 },
  { "char", TYPE_CODE_CHAR, 1, false, 0, 0, 255 },
  { "bool", TYPE_CODE_BOOL, 1, false, 0, 0, 1 },
  { "9-byte int", TYPE_CODE_INT, 9, false, -1, 0, 0 },
  { "float", TYPE_CODE_FLT, 4, false, -1, 0, 0 },
};

// The high bound of an unsigned 8-byte integer is expected as -1, because 2^64 - 1 does not fit in
// a signed LONGEST and keeps only its bit pattern. A type of code CHAR runs from 0 to 255 even
// when it is not flagged unsigned, and a 9-byte integer is too wide to have bounds.
TEST_F (TypesTest, DiscreteBounds)
{
  for (const auto &c : bounds_cases)
    {
      SCOPED_TRACE (c.what);
      struct type *t = arch_type_new (fake_arch, c.code, c.length, c.what);
      // Set on the record directly, as arch_type_new takes no signedness.
      t->main->flag_unsigned = c.is_unsigned;
      LONGEST low = 0, high = 0;
      EXPECT_EQ (discrete_type_bounds (t, &low, &high), c.result);
      if (c.result >= 0)
	{
	  EXPECT_EQ (low, c.low);
	  EXPECT_EQ (high, c.high);
	}
    }

  struct type *e = arch_type_new (fake_arch, TYPE_CODE_ENUM, 4, "e");
  // The values are out of order, so taking the first and last enumerators would give 3 and 7;
  // finding 1 as the lower bound needs a look at each one.
  for (LONGEST v : { 3, 1, 7 })
    {
      struct type_field *f = composite_type_append_raw_field (e, "x", nullptr);
      f->loc_kind = FIELD_LOC_ENUMVAL;
      f->loc.enumval = v;
    }
  LONGEST low, high;
  EXPECT_EQ (discrete_type_bounds (e, &low, &high), 0);
  EXPECT_EQ (low, 1);
  EXPECT_EQ (high, 7);
  // Asking for the bounds also changes the type: no enumerator is negative, so the enum is marked
  // unsigned.
  EXPECT_TRUE (TYPE_UNSIGNED (e));

  struct type *empty = arch_type_new (fake_arch, TYPE_CODE_ENUM, 4, "e0");
  EXPECT_EQ (discrete_type_bounds (empty, &low, &high), 0);
  EXPECT_EQ (low, 0);
  // An enum without enumerators succeeds with high below low. Callers that compute high - low + 1
  // get 0 elements.
  EXPECT_EQ (high, -1);
}

TEST_F (TypesTest, RangesArraysSetsAndVectors)
{
  struct type *i = int_type ();
  struct type *range = range_type_new (nullptr, i, 0, 9);
  // A range takes its length from the index type, and its signedness from the low bound: 0 makes
  // it unsigned, and -1 in the next one does not.
  EXPECT_EQ (TYPE_LENGTH (range), 4u);
  EXPECT_TRUE (TYPE_UNSIGNED (range));
  struct type *neg = range_type_new (nullptr, i, -1, 9);
  EXPECT_FALSE (TYPE_UNSIGNED (neg));

  struct type *arr = array_type_create (nullptr, i, range);
  // Ten elements from 0 to 9, of 4 bytes each.
  EXPECT_EQ (TYPE_LENGTH (arr), 40u);
  EXPECT_EQ (TYPE_NFIELDS (arr), 1);
  EXPECT_EQ (TYPE_INDEX_TYPE (arr), range);
  LONGEST low, high;
  EXPECT_EQ (array_type_bounds (arr, &low, &high), 1);
  EXPECT_EQ (low, 0);
  EXPECT_EQ (high, 9);

  struct type *packed = array_type_create_with_stride (nullptr, i, range, 3);
  // Ten elements of 3 bits are 30 bits, rounded up to 4 whole bytes. The stride is kept as the bit
  // size of the index field.
  EXPECT_EQ (TYPE_LENGTH (packed), 4u);
  EXPECT_EQ (TYPE_FIELD_BITSIZE (packed, 0), 3);

  struct type *empty
    = array_type_create (nullptr, i, range_type_new (nullptr, i, 0, -1));
  EXPECT_EQ (TYPE_LENGTH (empty), 0u);
  // A length of 0 may also mean that the element type was not complete yet, so the flag asks for
  // the length to be worked out again later.
  EXPECT_TRUE (TYPE_TARGET_STUB (empty));

  /* A stub index type leaves the range's length for later.  */
  struct type *stub = arch_type_new (fake_arch, TYPE_CODE_INT, 0, "stub");
  stub->main->flag_stub = 1;
  struct type *srange = range_type_new (nullptr, stub, 0, 3);
  EXPECT_TRUE (TYPE_TARGET_STUB (srange));
  EXPECT_EQ (TYPE_LENGTH (srange), 0u);

  struct type *e = arch_type_new (fake_arch, TYPE_CODE_ENUM, 4, "digits");
  for (LONGEST v = 0; v <= 9; v++)
    {
      struct type_field *f = composite_type_append_raw_field (e, "d", nullptr);
      f->loc_kind = FIELD_LOC_ENUMVAL;
      f->loc.enumval = v;
    }
  struct type *set = set_type_create (nullptr, e);
  // A set has one bit per possible value: 0 to 9 needs 10 bits, which take 2 bytes.
  EXPECT_EQ (TYPE_LENGTH (set), 2u);
  EXPECT_TRUE (TYPE_UNSIGNED (set));
  struct type *fset = set_type_create (
    nullptr, arch_float_type (fake_arch, 32, "float", nullptr));
  // A float has no discrete bounds, so the set falls back to the smallest size instead of failing.
  EXPECT_EQ (TYPE_LENGTH (fset), 1u);

  struct type *c = arch_integer_type_new (fake_arch, 8, 0, "char");
  struct type *vec
    = array_type_create (nullptr, c, range_type_new (nullptr, i, 0, 15));
  // Marking a vector puts a "not text" variant in the place of its element type. It shares the
  // main record with char, while char itself must stay unflagged, because other types use it too.
  type_mark_vector (vec);
  EXPECT_TRUE (TYPE_VECTOR (vec));
  EXPECT_EQ (TYPE_TARGET_TYPE (vec)->main, c->main);
  EXPECT_TRUE (TYPE_NOTTEXT_FLAG (TYPE_TARGET_TYPE (vec)));
  EXPECT_FALSE (TYPE_NOTTEXT_FLAG (c));
}

TEST_F (TypesTest, HugeArraysFromDebugInformationAreOrdinaryErrors)
{
  // One element has 2^20 bytes and the range below runs from 0 to 2^40, so there are 2^40 + 1 =
  // 1099511627777 elements and more than 2^60 bytes. Bounds like these can come from damaged debug
  // information, so they must raise an error and not end the process.
  struct type *big
    = arch_type_new (fake_arch, TYPE_CODE_STRUCT, 1 << 20, "big");
  struct type *range
    = range_type_new (nullptr, int_type (), 0, (LONGEST) 1 << 40);
  std::string message
    = error_of ([&] () { array_type_create (nullptr, big, range); });
  EXPECT_EQ (message, "Array of 1099511627777 elements is too large.");
  // This range has 2^64 values, a count that does not fit in 64 bits either. The wording of the
  // error is left open; it only has to be raised.
  struct type *all
    = range_type_new (nullptr, int_type (8), INT64_MIN, INT64_MAX);
  EXPECT_NE (error_of ([&] () { array_type_create (nullptr, big, all); }), "");
}

TEST_F (TypesTest, DynamicTypesAreThoseWithRunTimeBounds)
{
  struct type *i = int_type ();
  // The low bound is the constant 0, and the high one is marked as an expression to be evaluated
  // at run time. There is no expression behind it, which is enough because the test looks at the
  // kind and never evaluates it.
  struct dynamic_prop low = {}, high = {};
  low.kind = BOUND_CONST;
  high.kind = BOUND_LOCEXPR;
  struct type *dyn_range
    = range_type_create_with_bounds (nullptr, i, &low, &high);
  struct type *static_range = range_type_new (nullptr, i, 0, 3);
  struct type *dyn_array = array_type_create (nullptr, i, dyn_range);
  struct type *static_array = array_type_create (nullptr, i, static_range);
  // The outer bounds are constant; the array is dynamic through its element type, whose size is
  // not known beforehand.
  struct type *nested = array_type_create (nullptr, dyn_array, static_range);
  EXPECT_TRUE (type_is_dynamic (dyn_range));
  EXPECT_FALSE (type_is_dynamic (static_range));
  EXPECT_TRUE (type_is_dynamic (dyn_array));
  EXPECT_FALSE (type_is_dynamic (static_array));
  EXPECT_TRUE (type_is_dynamic (nested));
  EXPECT_TRUE (type_is_dynamic (typedef_of (dyn_array, "vla_t")));

  struct type *s = struct_of ("s", { { "n", i }, { "a", dyn_array } });
  EXPECT_TRUE (type_is_dynamic (s));
  /* Static members do not make a struct dynamic.  */
  struct type *t = struct_of ("t", { { "n", i }, { "a", dyn_array } });
  // Makes the second field a static member, which lives at an address of its own. Its size then
  // has no effect on the layout of the struct.
  TYPE_FIELD (t, 1).loc_kind = FIELD_LOC_PHYSADDR;
  EXPECT_FALSE (type_is_dynamic (t));

  /* Only a reference at the top is looked through.  */
  struct type *ref = arch_type_new (fake_arch, TYPE_CODE_REF, 8, nullptr);
  ref->main->target_type = dyn_array;
  EXPECT_TRUE (type_is_dynamic (ref));
  // A reference within a struct has a fixed size whatever it refers to. Following it would also
  // make a struct that refers to itself recurse without end.
  struct type *holder = struct_of ("h", { { "r", ref } });
  EXPECT_FALSE (type_is_dynamic (holder));

  /* A type that is not dynamic resolves to itself.  */
  EXPECT_EQ (type_resolve_dynamic (static_array, 0x1000), static_array);

  /* An array of unknown size has nothing to compute at run time: it is
     static, whoever owns it, and resolves to itself.  */
  struct dynamic_prop undefined = {};
  // The high bound is left undefined, as for a flexible array member. Resolving such an array must
  // return the same type, not a copy.
  struct type *open_range
    = range_type_create_with_bounds (nullptr, i, &low, &undefined);
  struct type *open_array = array_type_create (nullptr, i, open_range);
  EXPECT_FALSE (type_is_dynamic (open_range));
  EXPECT_FALSE (type_is_dynamic (open_array));
  EXPECT_FALSE (
    type_is_dynamic (struct_of ("f", { { "n", i }, { "tail", open_array } })));
  EXPECT_EQ (type_resolve_dynamic (open_array, 0x1000), open_array);
}

TEST_F (TypesTest, CopiesAndReplacementOfObjfileTypes)
{
  struct objfile objfile = {};
  struct type *s = init_type (TYPE_CODE_STRUCT, 8, 0, "s", &objfile);
  struct type *copy = copy_type (s);
  EXPECT_NE (copy, s);
  // The copy has a main record of its own and a ring of one, so changing it does not reach the
  // variants of the type it was made from.
  EXPECT_NE (copy->main, s->main);
  EXPECT_EQ (copy->type_chain, copy);
  EXPECT_STREQ (TYPE_NAME (copy), "s");
  EXPECT_EQ (TYPE_LENGTH (copy), 8u);
  EXPECT_TRUE (TYPE_OBJFILE_OWNED (copy));
  // Copying is for objfile-owned types; one that belongs to an architecture is refused.
  EXPECT_DEATH (copy_type (int_type ()), "");

  /* A stub and its const variant take over the complete definition.  */
  struct type *stub
    = init_type (TYPE_CODE_STRUCT, 0, TYPE_FLAG_STUB, "s", &objfile);
  // The const variant is made before the replacement. It shares the main record of the stub, so
  // replace_type has to bring this variant up to date too, its length included.
  struct type *cstub = make_cv_type (1, 0, stub, nullptr);
  replace_type (stub, s);
  EXPECT_EQ (stub->main->flag_stub, 0u);
  EXPECT_EQ (TYPE_LENGTH (stub), 8u);
  EXPECT_EQ (TYPE_LENGTH (cstub), 8u);
  EXPECT_EQ (cstub->main, stub->main);

  /* Storage of another owner is refused.  */
  struct objfile other = {};
  struct type *foreign = init_type (TYPE_CODE_INT, 4, 0, "int", &other);
  struct type *mine = init_type (TYPE_CODE_INT, 4, 0, "int", &objfile);
  // A variant shares the main record of its type. If the storage belonged to another objfile, one
  // of the two would be left pointing at freed memory when the other is released.
  EXPECT_DEATH (make_qualified_type (mine, TYPE_FLAG_CONST, foreign), "");

  /* Smashing keeps the owner and the cached pointer type.  */
  struct type *cached = alloc_type (&objfile);
  // A made-up cache entry. Pointer types already handed out must stay attached while the contents
  // of the type are cleared.
  mine->pointer_type = cached;
  type_smash (mine);
  EXPECT_EQ (TYPE_CODE (mine), TYPE_CODE_UNDEF);
  EXPECT_EQ (TYPE_OBJFILE (mine), &objfile);
  EXPECT_EQ (mine->pointer_type, cached);
  objfile_types_release (&objfile);
  objfile_types_release (&other);
}

TEST_F (TypesTest, CompositeFieldsAndFlags)
{
  struct type *c = int_type (1, false, "char");
  struct type *i = int_type ();
  struct type *aligned
    = arch_composite_type (fake_arch, "a", TYPE_CODE_STRUCT);
  composite_type_append_field_aligned (aligned, "c", c, 4);
  composite_type_append_field_aligned (aligned, "i", i, 4);
  // The char ends at byte 1, and aligning to 4 bytes moves the int to byte 4, which is bit 32; 4 +
  // 4 gives the length of 8.
  EXPECT_EQ (TYPE_FIELD_BITPOS (aligned, 1), 32);
  EXPECT_EQ (TYPE_LENGTH (aligned), 8u);

  struct type *packed = arch_composite_type (fake_arch, "p", TYPE_CODE_STRUCT);
  composite_type_append_field (packed, "c", c);
  composite_type_append_field (packed, "i", i);
  EXPECT_EQ (TYPE_FIELD_BITPOS (packed, 1), 8);
  EXPECT_EQ (TYPE_LENGTH (packed), 5u);

  struct type *u = arch_composite_type (fake_arch, "u", TYPE_CODE_UNION);
  composite_type_append_field (u, "c", c);
  composite_type_append_field (u, "i", i);
  // Members of a union share offset 0, so the length is that of the longest one.
  EXPECT_EQ (TYPE_LENGTH (u), 4u);

  struct type *flags = arch_flags_type_new (fake_arch, "f", 1);
  append_flags_type_flag (flags, 2, "ZF");
  // A null name reserves the bit without naming it, and its field gets the position -1 as a sign
  // that there is nothing to show.
  append_flags_type_flag (flags, 3, nullptr);
  EXPECT_STREQ (TYPE_FIELD_NAME (flags, 2), "ZF");
  EXPECT_EQ (TYPE_FIELD_BITPOS (flags, 2), 2);
  EXPECT_EQ (TYPE_FIELD_BITPOS (flags, 3), -1);
  // One byte has the bits 0 to 7, so bit 8 is the first that must be refused.
  EXPECT_DEATH (append_flags_type_flag (flags, 8, "X"), "");
}

TEST_F (TypesTest, MemberLookupThroughAnonymousMembersAndBases)
{
  struct type *i = int_type ();
  struct type *c = int_type (1, false, "char");
  struct type *anon
    = arch_composite_type (fake_arch, nullptr, TYPE_CODE_UNION);
  composite_type_append_field (anon, "inner", c);
  // Both Base and Derived have an "x", but of different types, so the type found below tells which
  // of the two was taken.
  struct type *base = struct_of ("Base", { { "x", c }, { "only_base", c } });
  struct type *derived
    = arch_composite_type (fake_arch, "Derived", TYPE_CODE_STRUCT);
  // Needed before the number of base classes is set, since the C++ part of a new struct is shared.
  // Base classes are the first fields, which is why Base has to be appended before the others.
  type_cplus_part_alloc (derived);
  TYPE_CPLUS_SPECIFIC (derived)->n_baseclasses = 1;
  composite_type_append_field (derived, "Base", base);
  composite_type_append_field (derived, "x", i);
  // An empty name marks an anonymous member; its own members are found as if they belonged to
  // Derived.
  composite_type_append_field (derived, "", anon);

  EXPECT_EQ (member_type_lookup (derived, "inner", 0), c);
  EXPECT_EQ (member_type_lookup (derived, "x", 0), i);
  EXPECT_EQ (member_type_lookup (derived, "only_base", 0), c);
  // The look-up goes through a pointer by itself and ignores blanks around the name.
  EXPECT_EQ (member_type_lookup (raw_pointer_to (derived), " x ", 0), i);
  EXPECT_EQ (member_type_lookup (derived, "missing", 1), nullptr);

  EXPECT_EQ (ancestor_distance (base, derived, 0), 1);
  // The order of the arguments matters: the first is the possible base. Derived is not a base of
  // Base, so there is no distance and the result is -1.
  EXPECT_EQ (ancestor_distance (derived, base, 0), -1);
  EXPECT_TRUE (is_public_ancestor_class (base, derived));
  TYPE_CPLUS_SPECIFIC (derived)->private_field_bits
    = (unsigned char *) mem_zalloc_checked (1);
  // The bitmap has one bit per field, lowest bit first, so the value 1 makes field 0 private,
  // which is the base class itself. Base stays an ancestor but is no longer a public one.
  TYPE_CPLUS_SPECIFIC (derived)->private_field_bits[0] = 1;
  EXPECT_FALSE (is_public_ancestor_class (base, derived));
  EXPECT_TRUE (is_ancestor_class (base, derived));
}

TEST_F (TypesTest, DeepEqualityOfMutuallyReferringStructs)
{
  // A points to B and B points back to A. The comparison must remember which pairs it has already
  // taken up, or it would go round for ever. Two separate calls share no types, so equality has to
  // come from the contents.
  auto make_pair = [this] () {
    struct type *a = arch_composite_type (fake_arch, "A", TYPE_CODE_STRUCT);
    struct type *b = arch_composite_type (fake_arch, "B", TYPE_CODE_STRUCT);
    composite_type_append_field (a, "b", raw_pointer_to (b));
    composite_type_append_field (b, "a", raw_pointer_to (a));
    return a;
  };
  struct type *a1 = make_pair ();
  struct type *a2 = make_pair ();
  EXPECT_TRUE (types_deeply_equal (a1, a2));
  // Renames a field in the B of the second pair, which can be reached from A only through the
  // pointer. The result shows that the comparison follows pointers down to field names.
  TYPE_FIELD (TYPE_TARGET_TYPE (TYPE_FIELD_TYPE (a2, 0)), 0).name = "other";
  EXPECT_FALSE (types_deeply_equal (a1, a2));
}

// Lower ranks are better: 0 is an exact match and 100 means that no conversion exists. The subrank
// orders conversions of equal rank, here by the number of base-class steps.
struct rank_case
{
  const char *what;
  struct type *parm;
  struct type *arg;
  int rank;
  int subrank;
};

TEST_F (TypesTest, ConversionRanks)
{
  struct type *i = int_type ();
  // As long as int, so the rank must come from the kind and the name of the type and not from its
  // length.
  struct type *l = int_type (4, false, "long");
  struct type *ui = int_type (4, true, "unsigned int");
  struct type *s = int_type (2, false, "short");
  struct type *sc = int_type (1, false, "signed char");
  struct type *uc = int_type (1, true, "unsigned char");
  struct type *ch_s = arch_char_type_new (fake_arch, 8, 0, "char");
  struct type *ch_u = arch_char_type_new (fake_arch, 8, 1, "unsigned char");
  struct type *f = arch_float_type (fake_arch, 32, "float", nullptr);
  struct type *d = arch_float_type (fake_arch, 64, "double", nullptr);
  struct type *b = arch_bool_type_new (fake_arch, 8, 1, "bool");
  struct type *scoped = arch_type_new (fake_arch, TYPE_CODE_ENUM, 4, "E");
  scoped->main->flag_declared_class = 1;
  // Builds the chain Derived, Mid, Base. Derived to Base is two steps and Derived to Mid is one,
  // which gives the subranks 2 and 1 in the table.
  struct type *base = struct_of ("Base", {});
  struct type *mid = arch_composite_type (fake_arch, "Mid", TYPE_CODE_STRUCT);
  type_cplus_part_alloc (mid);
  TYPE_CPLUS_SPECIFIC (mid)->n_baseclasses = 1;
  composite_type_append_field (mid, "Base", base);
  struct type *derived
    = arch_composite_type (fake_arch, "Derived", TYPE_CODE_STRUCT);
  type_cplus_part_alloc (derived);
  TYPE_CPLUS_SPECIFIC (derived)->n_baseclasses = 1;
  composite_type_append_field (derived, "Mid", mid);
  struct type *ref_mid = arch_type_new (fake_arch, TYPE_CODE_REF, 8, nullptr);
  ref_mid->main->target_type = mid;
  struct type *void_type
    = arch_type_new (fake_arch, TYPE_CODE_VOID, 1, "void");

  // Passing a derived object to a base reference costs 4, the 2 of the base conversion plus 2 for
  // binding the reference, with the subrank kept. The last row has rank 100 because only an
  // integer known to be 0 can stand for a null pointer, and no value is given here.
  const rank_case cases[] = {
    { "int for long of equal length", l, i, 1, 0 },
    { "int for unsigned int", ui, i, 2, 0 },
    { "short for int", i, s, 1, 0 },
    { "int for short", s, i, 2, 0 },
    { "signed char for unsigned char", uc, sc, 2, 0 },
    { "signed character for unsigned character", ch_u, ch_s, 1, 0 },
    { "scoped enum for int", i, scoped, 100, 0 },
    { "float for double", d, f, 1, 0 },
    { "double for float", f, d, 2, 0 },
    { "int for double", d, i, 2, 0 },
    { "pointer for bool", b, raw_pointer_to (i), 3, 0 },
    { "bool for bool", b, b, 0, 0 },
    { "derived pointer for base pointer", raw_pointer_to (base),
      raw_pointer_to (derived), 1, 2 },
    { "derived object for base", mid, derived, 2, 1 },
    { "derived object for base reference", ref_mid, derived, 4, 1 },
    { "any pointer for void pointer", raw_pointer_to (void_type),
      raw_pointer_to (d), 2, 0 },
    { "pointer for int", i, raw_pointer_to (i), 10, 0 },
    { "int without value for pointer", raw_pointer_to (i), i, 100, 0 },
  };
  for (const auto &c : cases)
    {
      SCOPED_TRACE (c.what);
      struct rank r = type_conversion_rank (c.parm, c.arg, nullptr);
      EXPECT_EQ (r.rank, c.rank);
      EXPECT_EQ (r.subrank, c.subrank);
    }
}

TEST_F (TypesTest, RankAndBadnessComparison)
{
  // The result is 1 when the first rank is the better one and -1 when the second is. The subrank
  // decides only between equal ranks: { 1, 5 } beats { 2, 0 } although its subrank is higher.
  EXPECT_EQ (rank_compare ({ 2, 0 }, { 2, 1 }), 1);
  EXPECT_EQ (rank_compare ({ 1, 5 }, { 2, 0 }), 1);
  EXPECT_EQ (rank_compare ({ 2, 0 }, { 2, 0 }), 0);
  EXPECT_EQ (rank_compare ({ 3, 0 }, { 2, 9 }), -1);
  struct rank sum = rank_sum ({ 2, 1 }, { 2, 0 });
  EXPECT_EQ (sum.rank, 4);
  EXPECT_EQ (sum.subrank, 1);

  struct rank r1[] = { { 0, 0 }, { 0, 0 } };
  struct rank r2[] = { { 0, 0 }, { 0, 0 }, { 0, 0 } };
  struct rank better[] = { { 0, 0 }, { 1, 0 } };
  struct rank worse[] = { { 0, 0 }, { 2, 0 } };
  struct rank mixed[] = { { 1, 0 }, { 0, 0 } };
  struct badness_vector v1 = { 2, r1 }, v2 = { 3, r2 };
  struct badness_vector vb = { 2, better }, vw = { 2, worse };
  struct badness_vector vm = { 2, mixed };
  // For vectors, 0 means equal, 1 means that they cannot be ordered, 2 that the first is better
  // and 3 that the second is. Vectors of different length are never ordered, even when each rank
  // in them is 0.
  EXPECT_EQ (badness_compare (&v1, &v2), 1);
  EXPECT_EQ (badness_compare (&v1, &v1), 0);
  EXPECT_EQ (badness_compare (&vb, &vw), 2);
  EXPECT_EQ (badness_compare (&vw, &vb), 3);
  // Each vector wins one position, { 0, 1 } against { 1, 0 }, so neither is better and the call
  // would be ambiguous.
  EXPECT_EQ (badness_compare (&vb, &vm), 1);

  EXPECT_TRUE (integer_type_names_match ("long int", "long"));
  EXPECT_FALSE (integer_type_names_match ("short", "int"));
  EXPECT_TRUE (integer_type_names_match ("int", "signed"));
}

TEST_F (TypesTest, TypeDumpPrintsARecursiveStructOnce)
{
  struct type *s = arch_composite_type (fake_arch, "node", TYPE_CODE_STRUCT);
  // The struct holds a pointer to itself, so a dump that did not remember the types it has printed
  // would never end.
  composite_type_append_field (s, "next", raw_pointer_to (s));
  type_dump_recursive (s, 0);
  std::string out = test_stdout_take ();
  EXPECT_NE (out.find ("tagname 'node'"), std::string::npos);
  EXPECT_NE (out.find ("code 0x3 (TYPE_CODE_STRUCT)"), std::string::npos);
  EXPECT_NE (out.find ("<same as already seen type>"), std::string::npos);
  EXPECT_NE (out.find ("  [0] bitpos 0 bitsize 0 type "), std::string::npos);
  // This line comes from the pointer type, which raw_pointer_to flags as unsigned.
  EXPECT_NE (out.find ("flags TYPE_FLAG_UNSIGNED\n"), std::string::npos);

  // The dump has no name for this type code. It must say so and still print the rest of the
  // record.
  struct type *odd = arch_type_new (fake_arch, TYPE_CODE_XMETHOD, 0, "x");
  type_dump_recursive (odd, 0);
  out = test_stdout_take ();
  EXPECT_NE (out.find ("(UNKNOWN TYPE CODE)"), std::string::npos);
  EXPECT_NE (out.find ("name 'x' ("), std::string::npos);
  EXPECT_NE (out.find ("vptr_fieldno -1"), std::string::npos);
}

TEST_F (TypesTest, TypeDumpOfAClassWithBasesAndMethods)
{
  struct type *i = int_type ();
  struct type *base = struct_of ("Base", { { "b", i } });
  struct type *c = arch_composite_type (fake_arch, "C", TYPE_CODE_STRUCT);
  type_cplus_part_alloc (c);
  composite_type_append_field (c, "Base", base);
  composite_type_append_field (c, "x", i);
  struct type_cplus_part *cp = TYPE_CPLUS_SPECIFIC (c);
  cp->n_baseclasses = 1;
  cp->virtual_field_bits = (unsigned char *) mem_zalloc_checked (1);
  cp->virtual_field_bits[0] = 1;
  cp->private_field_bits = (unsigned char *) mem_zalloc_checked (1);
  // The value 2 is bit 1, so field 1, "x", is private. The dump lists the bits from field 0
  // upwards, hence the "01" expected below; the virtual bitmap covers just the one base class and
  // prints "1".
  cp->private_field_bits[0] = 2;
  // Static storage starts out as zero, so members that are not set here read as 0; the dump's
  // "is_stub 0" depends on that.
  static struct type_method methods[1];
  static struct type_method_list lists[1];
  methods[0].physname = "_ZN1C3getEv";
  methods[0].type = method_type_stub_new (i);
  // The stored number is two more than the offset it stands for, so 3 is printed as "voffset 1".
  methods[0].voffset = 3;
  methods[0].is_const = 1;
  lists[0].name = "get";
  lists[0].length = 1;
  lists[0].fn_fields = methods;
  cp->nfn_fields = 1;
  cp->fn_fieldlists = lists;

  type_dump_recursive (c, 0);
  std::string out = test_stdout_take ();
  for (const char *expected :
       { "n_baseclasses 1\n", "nfn_fields 1\n",
	 "virtual_field_bits (1 bits at *", ") 1\n",
	 "private_field_bits (2 bits at *", ") 01\n", "  [0] name 'get' (",
	 ") length 1\n", "    [0] physname '_ZN1C3getEv' (",
	 "        is_const 1\n", "        is_stub 0\n", "        voffset 1\n",
	 "          code 0xf (TYPE_CODE_METHOD)\n" })
    EXPECT_NE (out.find (expected), std::string::npos) << expected;
  EXPECT_EQ (TYPE_N_BASECLASSES (c), 1);
  EXPECT_TRUE (TYPE_FIELD_VIRTUAL (c, 0));
  EXPECT_TRUE (TYPE_FIELD_PRIVATE (c, 1));
  EXPECT_FALSE (TYPE_FIELD_PROTECTED (c, 1));
}

TEST_F (TypesTest, StructFieldCompletion)
{
  struct type *i = int_type ();
  struct type *base = struct_of ("Base", { { "count", i } });
  struct type *s = arch_composite_type (fake_arch, "S", TYPE_CODE_STRUCT);
  type_cplus_part_alloc (s);
  TYPE_CPLUS_SPECIFIC (s)->n_baseclasses = 1;
  composite_type_append_field (s, "Base", base);
  composite_type_append_field (s, "color", i);
  composite_type_append_field (s, "size", i);
  char **list = nullptr;
  // The completion goes through the pointer and into the base class: "count" comes from Base,
  // "color" from S, and "size" is left out because it does not start with "co".
  ASSERT_EQ (struct_field_completion (raw_pointer_to (s), "co", &list), 1);
  std::vector<std::string> names;
  for (char **p = list; *p != nullptr; p++)
    {
      names.push_back (*p);
      // The caller owns each string as well as the array. The name has been copied into the vector
      // before its string is freed.
      mem_free (*p);
    }
  mem_free (list);
  // Sorted because the order in which fields and base classes are visited is not part of what is
  // tested.
  std::sort (names.begin (), names.end ());
  EXPECT_EQ (names, (std::vector<std::string>{ "color", "count" }));
  EXPECT_EQ (struct_field_completion (i, "", &list), 0);
}

} // namespace

/* Types on a real architecture vector (the tests' small architecture, in
   both byte orders): built-in types, pointer and reference types, ranks
   that look at the argument value, and the languages' types.  */
namespace
{

TEST_F (ValueArchTest, BuiltinTypesOfAnArchitecture)
{
  const struct builtin_type *t = bt ();
  // Built-in types are made once per architecture, so asking again gives the same table, while the
  // big-endian architecture has one of its own.
  EXPECT_EQ (builtin_type (le), t);
  EXPECT_NE (builtin_type (be), t);
  EXPECT_EQ (TYPE_LENGTH (t->int_type), 4u);
  EXPECT_EQ (TYPE_LENGTH (t->long_long_type), 8u);
  EXPECT_EQ (TYPE_LENGTH (t->long_double_type), 10u);
  EXPECT_TRUE (TYPE_NOSIGN (t->char_type));
  // The signedness of plain char is a setting of the architecture, so it is compared with that
  // setting and not with a fixed value.
  EXPECT_EQ ((bool) TYPE_UNSIGNED (t->char_type), !kezarch_char_signed (le));
  EXPECT_TRUE (TYPE_UNSIGNED (t->unsigned_long_long_type));
  EXPECT_TRUE (TYPE_NOTTEXT_FLAG (t->int8_type));
  EXPECT_TRUE (TYPE_NOTTEXT_FLAG (t->uint8_type));
  EXPECT_EQ (TYPE_CODE (t->decimal64_type), TYPE_CODE_DECFLOAT);
  EXPECT_EQ (TYPE_TARGET_TYPE (t->data_pointer_type), t->void_type);
  EXPECT_EQ (TYPE_LENGTH (t->data_pointer_type), 4u);
  EXPECT_EQ (TYPE_CODE (TYPE_TARGET_TYPE (t->function_pointer_type)),
	     TYPE_CODE_FUNC);
  EXPECT_EQ (TYPE_TARGET_TYPE (t->function_returning_function_pointer_type),
	     t->function_pointer_type);
  EXPECT_EQ (TYPE_CODE (t->xmethod_type), TYPE_CODE_XMETHOD);
  // Two parts of 4 bytes each: this type is built on float, not on double.
  EXPECT_EQ (TYPE_LENGTH (t->complex_type), 8u);
}

TEST_F (ValueArchTest, PointerAndReferenceTypesAreCachedPerVariant)
{
  struct type *i = bt ()->int_type;
  struct type *p = pointer_type_to (i);
  EXPECT_EQ (pointer_type_to (i), p);
  EXPECT_EQ (TYPE_CODE (p), TYPE_CODE_PTR);
  EXPECT_TRUE (TYPE_UNSIGNED (p));
  // The length follows the 32-bit pointers of the architecture, unlike the 8 bytes that
  // raw_pointer_to puts in by hand.
  EXPECT_EQ (TYPE_LENGTH (p), 4u);
  struct type *ci = make_cv_type (1, 0, i, nullptr);
  // The cache belongs to a single variant and not to the shared main record; otherwise a pointer
  // to const int would come back as a pointer to int.
  EXPECT_NE (pointer_type_to (ci), p);
  struct type *r = reference_type_to (i);
  EXPECT_EQ (TYPE_CODE (r), TYPE_CODE_REF);
  EXPECT_FALSE (TYPE_UNSIGNED (r));
  EXPECT_EQ (reference_type_to (i), r);

  struct type *arr = array_type_for_range (i, 0, -1);
  EXPECT_EQ (TYPE_LENGTH (arr), 0u);
  EXPECT_TRUE (TYPE_TARGET_STUB (arr));
  struct type *vec = vector_type_new (bt ()->char_type, 16);
  EXPECT_EQ (TYPE_LENGTH (vec), 16u);
  EXPECT_TRUE (TYPE_NOTTEXT_FLAG (TYPE_TARGET_TYPE (vec)));
  // The vector was built on the architecture's shared char type, which must not pick up the flag
  // that its elements carry.
  EXPECT_FALSE (TYPE_NOTTEXT_FLAG (bt ()->char_type));

  struct type *mp = member_pointer_type_to (
    i, arch_composite_type (le, "C", TYPE_CODE_STRUCT));
  EXPECT_EQ (TYPE_LENGTH (mp), 4u);
  EXPECT_EQ (TYPE_CODE (mp), TYPE_CODE_MEMBERPTR);
}

TEST_F (ValueArchTest, RanksThatLookAtTheArgumentValue)
{
  const struct builtin_type *t = bt ();
  struct type *char_ptr = pointer_type_to (t->char_type);
  // The two values have the same type and differ only in being zero or not, so a difference in
  // rank can come only from looking at the value.
  struct value *zero = value_from_integer (t->int_type, 0);
  struct value *five = value_from_integer (t->int_type, 5);
  struct rank r = type_conversion_rank (char_ptr, t->int_type, zero);
  EXPECT_EQ (r.rank, 2);
  // Zero may stand for a null pointer at rank 2. Five may not: it gets 100 with strict checking
  // and 3 without. The switch is global, so it is set to 1 again before the candidates are ranked.
  strict_type_checking = 1;
  EXPECT_EQ (type_conversion_rank (char_ptr, t->int_type, five).rank, 100);
  strict_type_checking = 0;
  EXPECT_EQ (type_conversion_rank (char_ptr, t->int_type, five).rank, 3);
  strict_type_checking = 1;

  struct type *parms[] = { t->int_type, t->double_type };
  struct value *args[] = { zero, five, five };
  // Two parameters against three arguments. Entry 0 ranks the argument count and is 100 because
  // the counts differ; int for int gives 0 and int for double gives 2; the third argument has no
  // parameter and gets 100. That makes 1 + 3 = 4 entries, which the caller frees.
  struct badness_vector *bv = candidate_badness_vector (parms, 2, args, 3);
  ASSERT_EQ (bv->length, 4);
  EXPECT_EQ (bv->rank[0].rank, 100);
  EXPECT_EQ (bv->rank[1].rank, 0);
  EXPECT_EQ (bv->rank[2].rank, 2);
  EXPECT_EQ (bv->rank[3].rank, 100);
  badness_vector_free (bv);

  overload_debug = 1;
  // The rank itself is not used; the call is made for the line it writes while overload_debug is
  // on.
  type_conversion_rank (t->long_type, t->int_type, nullptr);
  overload_debug = 0;
  EXPECT_EQ (test_stderr_take (), "------ Arg is int [8], parm is long [8]\n");
}

TEST_F (ValueArchTest, LanguageTypesOfAnArchitecture)
{
  const struct language_descriptor *unknown
    = language_definition (language_unknown);
  ASSERT_NE (unknown, nullptr);
  // The unknown language has no types of its own: its string characters are the architecture's
  // char, its truth values are int, and even "int" is not a primitive name in it.
  EXPECT_EQ (language_string_char_type_of (unknown, le), bt ()->char_type);
  EXPECT_EQ (language_bool_type_of (unknown, le), bt ()->int_type);
  EXPECT_EQ (language_primitive_type_by_name (unknown, le, "int"), nullptr);
  std::string message;
  test_run_caught (
    [&] () { type_lookup_by_name (unknown, le, "frob", nullptr, 0); },
    &message);
  EXPECT_EQ (message, "No type named frob.");
  // The last argument decides what a failed look-up does: with 0 it raised the error above, and
  // with 1 it returns null, which the caller has to check.
  EXPECT_EQ (type_lookup_by_name (unknown, le, "frob", nullptr, 1), nullptr);
}

} // namespace
