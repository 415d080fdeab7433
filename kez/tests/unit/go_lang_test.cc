/* The linkage names of Go, their unpacking and demangling, and the
   printing of Go strings by the shape of their type.  */
#include "langs-print-fixture.h"
#include "test-support.h"
#include "go-lang.h"
#include "utils.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// Checks Go symbol names and Go string printing with two tables of cases. The name test unpacks
// each symbol into package, object and receiver, then demangles the same symbol separately and
// compares the text. The printing test builds a struct from each row, stores its fields by hand
// and prints it with Go as the current language. A struct is shown as a string only when its tag
// and its field types both fit.
TEST (GoNames, UnpackAndDemangle)
{
  static const struct
  {
    const char *mangled;
    // Null marks a name that both functions must refuse; the remaining columns of such a row are
    // not looked at.
    const char *demangled;
    const char *package;
    const char *object;
    // The receiver follows its length: in "N12_mypkg.Client" the 12 counts "mypkg.Client", which
    // is 5 + 1 + 6 characters. With 11 the count fails, and the last two dotted parts become
    // package and object.
    const char *receiver_package;
    const char *receiver;
    // 1 when a "p" stands before the "N", which demangles to the "(*type)" form.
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
      // The parts have no release of their own, so they are compared before the buffer goes.
      mem_free (buf);
      EXPECT_EQ (test_take_text (go_demangle_name (c.mangled, 0)), c.demangled)
	<< c.mangled;
    }
  EXPECT_EQ (go_demangle_name (nullptr, 0), nullptr);
}

} // namespace

namespace
{

TEST_F (LangsPrintTest, GoStringsByShape)
{
  language_select (language_go);
  struct type *text = pointer_type_to (char_type ());
  static const struct
  {
    const char *tag;
    // Chooses a character pointer or an int as the first field, which separates the string shape
    // from a struct that merely has the tag.
    bool text_first;
    int fields;
    LONGEST first;
    // Used only when the row has two fields.
    LONGEST second;
    const char *expected;
  } cases[] = {
    /* A string of the other compiler's shape with a bad length.  */
    { "string", true, 2, 0, -1, "0x0 <invalid length: -1>" },
    { "string", true, 2, 0, 0, "0x0 \"\"" },
    /* Structs named "string" that hold no address and count are
       printed as structs.  */
    { "string", false, 1, 5, 0, "{only = 5}" },
    { "string", false, 2, 1, 2, "{only = 1, more = 2}" },
    { "other", true, 2, 0, -1, "{only = 0x0, more = -1}" },
  };
  for (const auto &c : cases)
    {
      std::vector<std::pair<const char *, struct type *>> fields;
      fields.emplace_back ("only", c.text_first ? text : int_type ());
      if (c.fields > 1)
	fields.emplace_back ("more", int_type ());
      struct type *t = record (c.tag, fields);
      struct value *v = value_new (t);
      kez_byte *contents = value_contents_raw_ptr (v);
      // Clears padding as well, since the stores below write just the fields.
      memset (contents, 0, TYPE_LENGTH (t));
      // Taking the width from the field's type lets one store serve both the pointer and the int.
      signed_to_bytes (contents, TYPE_LENGTH (TYPE_FIELD_TYPE (t, 0)),
		       kezarch_byte_order (arch), c.first);
      // The bit position divided by 8 gives the byte offset of the second field, wherever
      // alignment put it.
      if (c.fields > 1)
	signed_to_bytes (contents + TYPE_FIELD_BITPOS (t, 1) / 8,
			 TYPE_LENGTH (int_type ()), kezarch_byte_order (arch),
			 c.second);
      EXPECT_EQ (print_value (v), c.expected) << c.tag << " " << c.fields;
    }
}

} // namespace
