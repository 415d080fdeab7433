/* The linkage names of D and Go: the D demangler (with the back
   references of the compiler on this system) and the unpacking and
   demangling of Go symbol names.  */
#include "d-lang.h"
#include "go-lang.h"
#include "utils.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

std::string
owned (char *text)
{
  if (text == nullptr)
    return "<none>";
  std::string result (text);
  mem_free (text);
  return result;
}

TEST (DDemangle, Table)
{
  static const struct
  {
    const char *mangled;
    const char *demangled;
  } cases[] = {
    { "_Dmain", "D main" },
    { "main", "<none>" },
    { "", "<none>" },
    { "_D", "<none>" },
    { "_D4test3fooFiZv", "test.foo(int)" },
    { "_D3Foo6__ctorMFiZC3Foo", "Foo.this(int)" },
    { "_D3Foo6__dtorMFZv", "Foo.~this()" },
    { "_D3Foo10__postblitMFZv", "Foo.this(this)()" },
    { "_D3Foo6__initZ", "Foo.init$" },
    { "_D3Foo7__ClassZ", "Foo.classinfo$" },
    { "_D3Foo6__vtblZ", "Foo.vtbl$" },
    { "_D3Foo12__ModuleInfoZ", "Foo.moduleinfo$" },
    /* The variable's own type is not shown.  */
    { "_D7langs_d6dsliceAi", "langs_d.dslice" },
    { "_D7langs_d4dstrAya", "langs_d.dstr" },
    /* Parameters of each kind.  */
    { "_D1a1fFAiPxaHiaG4kZv", "a.f(int[], const(char)*, char[int], uint[4])" },
    { "_D1a1fFJiKlLbMmZv", "a.f(out int, ref long, lazy bool, scope ulong)" },
    { "_D1a1fFiXv", "a.f(int...)" },
    { "_D1a1fFiYv", "a.f(int, ...)" },
    { "_D1a1fFNaNbNfiZv", "a.f(int)" },
    { "_D1a1fFDFiZvZv", "a.f(void(int) delegate)" },
    { "_D1a1fFPFZiZv", "a.f(int() function*)" },
    { "_D1a1fFOyNgwZv", "a.f(shared(immutable(inout(dchar))))" },
    /* Back references to an identifier, as this system's compiler
       writes them.  */
    { "_D7langs_d5dfuncFiSQr5PointZi", "langs_d.dfunc(int, langs_d.Point)" },
    /* Template instances, tuples and unknown letters are not shown.  */
    { "_D3foo8__T3barZ3bazFZv", "<none>" },
    { "_D1a1fFBZv", "<none>" },
    { "_D1a1fFzZv", "<none>" },
    /* Broken lengths.  */
    { "_D9short", "<none>" },
    { "_D0x", "<none>" },
    /* A back reference before the start.  */
    { "_D1a1fFQzZv", "<none>" },
  };
  for (const auto &c : cases)
    EXPECT_EQ (owned (d_demangle_name (c.mangled, 0)), c.demangled)
      << c.mangled;
}

TEST (GoNames, UnpackAndDemangle)
{
  static const struct
  {
    const char *mangled;
    const char *demangled;
    const char *package;
    const char *object;
    const char *receiver_package;
    const char *receiver;
    int pointer;
  } cases[] = {
    { "go.main.foo", "main.foo", "main", "foo", nullptr, nullptr, 0 },
    { "main.main", "main.main", "main", "main", nullptr, nullptr, 0 },
    { "__go_init_main", "main.init", "main", "init", nullptr, nullptr, 0 },
    { "libgo_fmt.fmt.Println", "fmt.Println", "fmt", "Println", nullptr,
      nullptr, 0 },
    { "go.mypkg.Get.N12_mypkg.Client", "mypkg.Client.Get", "mypkg", "Get",
      "mypkg", "Client", 0 },
    { "go.mypkg.Get.pN12_mypkg.Client", "(*mypkg.Client).Get", "mypkg", "Get",
      "mypkg", "Client", 1 },
    /* A receiver number that is not the length of what follows is no
       receiver.  */
    { "go.mypkg.Get.N11_mypkg.Client", "N11_mypkg.Client", "N11_mypkg",
      "Client", nullptr, nullptr, 0 },
    { "go.foo", nullptr, nullptr, nullptr, nullptr, nullptr, 0 },
    { "go.a..b", nullptr, nullptr, nullptr, nullptr, nullptr, 0 },
    { "go.a.b@plt", nullptr, nullptr, nullptr, nullptr, nullptr, 0 },
    { "go.a.b.", nullptr, nullptr, nullptr, nullptr, nullptr, 0 },
    { "main.gofunc", nullptr, nullptr, nullptr, nullptr, nullptr, 0 },
  };
  for (const auto &c : cases)
    {
      const char *package, *object, *rpackage, *receiver;
      int pointer;
      char *buf = unpack_mangled_go_symbol (c.mangled, &package, &object,
					    &rpackage, &receiver, &pointer);
      if (c.demangled == nullptr)
	{
	  EXPECT_EQ (buf, nullptr) << c.mangled;
	  EXPECT_EQ (go_demangle_name (c.mangled, 0), nullptr) << c.mangled;
	  continue;
	}
      ASSERT_NE (buf, nullptr) << c.mangled;
      EXPECT_STREQ (package, c.package) << c.mangled;
      EXPECT_STREQ (object, c.object) << c.mangled;
      if (c.receiver == nullptr)
	EXPECT_EQ (receiver, nullptr) << c.mangled;
      else
	{
	  EXPECT_STREQ (rpackage, c.receiver_package) << c.mangled;
	  EXPECT_STREQ (receiver, c.receiver) << c.mangled;
	}
      EXPECT_EQ (pointer, c.pointer) << c.mangled;
      mem_free (buf);
      EXPECT_EQ (owned (go_demangle_name (c.mangled, 0)), c.demangled)
	<< c.mangled;
    }
  EXPECT_EQ (go_demangle_name (nullptr, 0), nullptr);
}

} // namespace
