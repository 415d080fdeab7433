/* The linkage names of Go: the unpacking and demangling of its symbol
   names.  */
#include "test-support.h"
#include "go-lang.h"
#include "utils.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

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
      EXPECT_EQ (test_take_text (go_demangle_name (c.mangled, 0)), c.demangled)
	<< c.mangled;
    }
  EXPECT_EQ (go_demangle_name (nullptr, 0), nullptr);
}

} // namespace
