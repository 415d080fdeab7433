/* The older C++ ABI: its names and the offsets of virtual base classes
   found through hidden pointer fields.  */
#include "test-arch.h"
#include "test-support.h"
#include "cp-abi.h"
#include "init.h"
#include "keztypes.h"
#include "utils.h"
#include "value.h"

#include <gtest/gtest.h>
#include <string>

namespace
{

// Tests the ABI registered as "zorv-v2": its descriptive texts, its classification of symbol
// names, the errors given for operations it leaves empty, and the base class offsets it computes.
// The suite registers the ABI if needed, SetUp selects it for each test, and TearDown returns to
// "auto" so that later suites do not inherit the choice. The offset test builds its type and
// object bytes by hand and so needs no program.
class CpAbiV2Test : public ::testing::Test
{
protected:
  static inline struct kezarch *arch;

  static void
  SetUpTestSuite ()
  {
    test_arch::setup ();
    arch = test_arch::get ();
    // Registration is skipped when the name is already known, so the suite can run after other
    // code has registered the ABI.
    if (cp_abi_lookup ("zorv-v2") == nullptr)
      _initialize_zorv_v2_abi ();
  }
  void
  SetUp () override
  {
    // A fatal failure here makes the framework skip the test body, so no test runs against another
    // ABI.
    ASSERT_TRUE (cp_abi_switch_to ("zorv-v2"));
  }
  void
  TearDown () override
  {
    cp_abi_switch_to ("auto");
  }
};

TEST_F (CpAbiV2Test, RecordTexts)
{
  struct cp_abi *abi = cp_abi_lookup ("zorv-v2");
  ASSERT_NE (abi, nullptr);
  EXPECT_STREQ (abi->longname, "ZORV Fabrel++ Version 2 ABI");
  EXPECT_STREQ (abi->doc, "Fabrel++ Version 2 ABI");
}

TEST_F (CpAbiV2Test, NameKinds)
{
  // All four classifiers run on each name, so a row also shows that the others reject it. "_vtFoo"
  // lacks the separator found in "_vt$Foo" and "_vt.Foo" and is no vtable.
  struct
  {
    const char *name;
    int ctor, dtor, vtable, op;
  } cases[] = {
    { "__ct__3Foo", 1, 0, 0, 0 },
    { "__3Foo", 1, 0, 0, 0 },
    { "__Q23Foo3Bar", 1, 0, 0, 0 },
    { "__t3Foo1Zi", 1, 0, 0, 0 },
    { "__dt__3Foo", 0, 2, 0, 0 },
    { "_$_3Foo", 0, 2, 0, 0 },
    { "_._3Foo", 0, 2, 0, 0 },
    { "_vt$Foo", 0, 0, 1, 0 },
    { "_vt.Foo", 0, 0, 1, 0 },
    { "_VT$Foo", 0, 0, 1, 0 },
    { "__vt_3Foo", 0, 0, 1, 0 },
    { "_vtFoo", 0, 0, 0, 0 },
    { "operator+", 0, 0, 0, 1 },
    { "foo", 0, 0, 0, 0 },
    /* Two underscores and nothing after them name no constructor.  */
    { "__", 0, 0, 0, 0 },
  };
  for (const auto &c : cases)
    {
      SCOPED_TRACE (c.name);
      // Constructor and destructor answers are compared by value, so a destructor must give
      // exactly 2; for vtables and operators only zero or nonzero counts.
      EXPECT_EQ ((int) is_constructor_name (c.name), c.ctor);
      EXPECT_EQ ((int) is_destructor_name (c.name), c.dtor);
      EXPECT_EQ (is_vtable_name (c.name) != 0, c.vtable != 0);
      EXPECT_EQ (is_operator_name (c.name) != 0, c.op != 0);
    }
}

TEST_F (CpAbiV2Test, EmptySlotsKeepTheirFallbacks)
{
  std::string msg;
  test_run_caught ([] () { cxx_method_pointer_size (nullptr); }, &msg);
  EXPECT_EQ (msg, "KEZ does not support pointers to methods on this target");
  test_run_caught ([] () { cxx_typeid_of (nullptr); }, &msg);
  EXPECT_EQ (msg, "KEZ cannot find the typeid on this target");
}

/* A class "Derived" with one virtual base "Base" and a hidden pointer
   "_vb$Base" to it at byte 8.  */
struct type *
derived_type (struct kezarch *arch, const char *vb_name, bool virtual_base)
{
  struct type *base = arch_composite_type (arch, "Base", TYPE_CODE_STRUCT);
  struct type *ptr = pointer_type_to (base);
  struct type *derived
    = arch_composite_type (arch, "Derived", TYPE_CODE_STRUCT);
  TYPE_LENGTH (derived) = 16;
  // This must come before the writes through TYPE_CPLUS_SPECIFIC below, which fill in the part
  // allocated here.
  type_cplus_part_alloc (derived);
  TYPE_NFIELDS (derived) = 2;
  TYPE_FIELDS (derived) = (struct type_field *) mem_zalloc_checked (
    2 * sizeof (struct type_field));
  TYPE_FIELD_TYPE (derived, 0) = base;
  TYPE_FIELD_NAME (derived, 0) = "Base";
  // Bit 32 is byte 4, the offset expected when the base is not virtual. A virtual base must be
  // found through the pointer field instead.
  TYPE_FIELD_BITPOS (derived, 0) = 32;
  TYPE_FIELD_TYPE (derived, 1) = ptr;
  TYPE_FIELD_NAME (derived, 1) = vb_name;
  TYPE_FIELD_BITPOS (derived, 1) = 64;
  // Only field 0 is a base class; the pointer in field 1 is an ordinary member, found by its name.
  TYPE_CPLUS_SPECIFIC (derived)->n_baseclasses = 1;
  // The type keeps a pointer to these bits after the function returns, hence the static storage.
  // Each call overwrites them, so only the type built last can be relied on.
  static unsigned char virtual_bits[1];
  virtual_bits[0] = virtual_base ? 1 : 0;
  TYPE_CPLUS_SPECIFIC (derived)->virtual_field_bits = virtual_bits;
  return derived;
}

TEST_F (CpAbiV2Test, BaseclassOffsets)
{
  const CORE_ADDR address = 0x10000;
  // The pointer holds 0x11000 and the object is at 0x10000, which gives 4096; an object 8 bytes
  // into its enclosing one gives 4096 + 8 = 4104. "_vbBase" has no separator, so no field matches
  // and the look-up fails. The last row is not virtual and gives 32 / 8 = 4.
  struct
  {
    const char *vb_name;
    bool is_virtual;
    int embedded;
    int expected;
    const char *error;
  } cases[] = {
    { "_vb$Base", true, 0, 4096, nullptr },
    { "_vb.Base", true, 8, 4104, nullptr },
    { "__vb_4Base", true, 0, 4096, nullptr },
    { "_vbBase", true, 0, 0, "Baseclass offset not found" },
    { "_vb$Base", false, 0, 4, nullptr },
  };
  for (const auto &c : cases)
    {
      SCOPED_TRACE (c.vb_name);
      struct type *derived = derived_type (arch, c.vb_name, c.is_virtual);
      kez_byte contents[32] = {};
      /* The hidden pointer holds the base's address, 4096 bytes above
	 the object.  */
      CORE_ADDR base_addr = address + 4096;
      // The pointer field is at byte 8 of Derived, so it fills bytes 8 to 15 of the contents, or
      // 16 to 23 when the object is embedded at 8.
      memcpy (contents + c.embedded + 8, &base_addr, 8);
      /* The object sits C.EMBEDDED bytes into an enclosing one.  */
      struct type *outer
	= arch_composite_type (arch, "Outer", TYPE_CODE_STRUCT);
      TYPE_LENGTH (outer) = sizeof contents;
      struct value *val = value_from_bytes (outer, contents);
      // No row expects -1, so a result that was never assigned cannot pass.
      int result = -1;
      std::string msg;
      struct exception_record rec = test_run_caught (
	[&] () {
	  result = baseclass_offset (derived, 0, contents, c.embedded, address,
				     val);
	},
	&msg);
      if (c.error != nullptr)
	{
	  EXPECT_EQ (rec.reason, EXC_REASON_ERROR);
	  EXPECT_EQ (msg, c.error);
	}
      else
	{
	  EXPECT_EQ (rec.reason, 0) << msg;
	  EXPECT_EQ (result, c.expected);
	}
    }
}

} // namespace
