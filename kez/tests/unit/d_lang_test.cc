/* The linkage names of D: the demangler, with the back references of the
   compiler on this system.  */
#include "test-support.h"
#include "d-lang.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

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
    EXPECT_EQ (test_take_text (d_demangle_name (c.mangled, 0)), c.demangled)
      << c.mangled;
}

} // namespace
