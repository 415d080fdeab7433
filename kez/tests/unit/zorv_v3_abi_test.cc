/* The Itanium-style C++ ABI: names, the virtual-table layout, virtual
   base offsets, member-function pointers and passing by reference.  */
#include "test-arch.h"
#include "test-support.h"
#include "cp-abi.h"
#include "language-code.h"
#include "init.h"
#include "keztypes.h"
#include "ui-file.h"
#include "utils.h"
#include "value.h"

#include <gtest/gtest.h>
#include <string>

namespace
{

// Checks what the "zorv-v3" C++ ABI answers for names, base offsets, member-function pointers,
// argument passing, typeid and vtable display. The tests build small types by hand on the test
// architecture and call the generic ABI functions, which reach the code under test because SetUp
// selects that ABI; TearDown goes back to "auto". The architecture is shared by the whole suite
// and set up once. Types take bare pointers to method lists, so the tests keep those lists in
// static storage. Expected bytes and offsets assume 4-byte little-endian pointers.
class CpAbiV3Test : public ::testing::Test
{
protected:
  static inline struct kezarch *arch;

  static void
  SetUpTestSuite ()
  {
    test_arch::setup ();
    arch = test_arch::get ();
    // Registers the ABI when no earlier code in the process has done so, so the suite does not
    // depend on what ran before it.
    if (cp_abi_lookup ("zorv-v3") == nullptr)
      _initialize_zorv_v3_abi ();
  }
  void
  SetUp () override
  {
    // A failed switch is fatal here: the test body would otherwise run against whichever ABI was
    // selected before.
    ASSERT_TRUE (cp_abi_switch_to ("zorv-v3"));
  }
  void
  TearDown () override
  {
    cp_abi_switch_to ("auto");
  }

  /* Gives the class CLS a C++ part whose one method list is LIST.  */
  static void
  set_one_method_list (struct type *cls, struct type_method_list *list)
  {
    // The C++ part has to exist before its fields are set. LIST is stored by address, so it must
    // outlive CLS, and a later change to it shows through the type.
    type_cplus_part_alloc (cls);
    TYPE_CPLUS_SPECIFIC (cls)->nfn_fields = 1;
    TYPE_CPLUS_SPECIFIC (cls)->fn_fieldlists = list;
  }

  /* A class with one base of BASE_TYPE at bit position BITPOS.  */
  static struct type *
  class_with_base (struct type *base_type, int bitpos, bool is_virtual)
  {
    // The base is field 0, and n_baseclasses = 1 is what marks that field as a base rather than a
    // data member. BITPOS counts bits, so 64 means byte 8.
    struct type *t = arch_composite_type (arch, "Derived", TYPE_CODE_STRUCT);
    TYPE_LENGTH (t) = 16;
    type_cplus_part_alloc (t);
    TYPE_NFIELDS (t) = 1;
    TYPE_FIELDS (t)
      = (struct type_field *) mem_zalloc_checked (sizeof (struct type_field));
    TYPE_FIELD_TYPE (t, 0) = base_type;
    TYPE_FIELD_NAME (t, 0) = "Base";
    TYPE_FIELD_BITPOS (t, 0) = bitpos;
    TYPE_CPLUS_SPECIFIC (t)->n_baseclasses = 1;
    unsigned char *bits = (unsigned char *) mem_zalloc_checked (1);
    // One bit per field, lowest first: bit 0 of the byte belongs to field 0, the base.
    bits[0] = is_virtual ? 1 : 0;
    TYPE_CPLUS_SPECIFIC (t)->virtual_field_bits = bits;
    return t;
  }
};

TEST_F (CpAbiV3Test, IsTheAutomaticDefault)
{
  struct cp_abi *abi = cp_abi_lookup ("zorv-v3");
  ASSERT_NE (abi, nullptr);
  EXPECT_STREQ (abi->longname, "ZORV Fabrel++ Version 3 ABI");
  // The "auto" entry names its current choice in its long name, so this text shows which ABI
  // automatic selection settled on.
  EXPECT_STREQ (cp_abi_lookup ("auto")->longname, "currently \"zorv-v3\"");
}

TEST_F (CpAbiV3Test, NameKinds)
{
  // The answers are compared as integers, where any nonzero value means yes. C1 and C2 are two
  // variants of a constructor in the mangling, and both must be recognized.
  EXPECT_NE ((int) is_constructor_name ("_ZN3FooC1Ev"), 0);
  EXPECT_NE ((int) is_constructor_name ("_ZN3FooC2Ev"), 0);
  EXPECT_EQ ((int) is_constructor_name ("_ZN3Foo3barEv"), 0);
  EXPECT_NE ((int) is_destructor_name ("_ZN3FooD0Ev"), 0);
  EXPECT_EQ ((int) is_destructor_name ("_ZN3FooC1Ev"), 0);
  EXPECT_TRUE (is_vtable_name ("_ZTV3Foo"));
  // _ZTI mangles type information and _ZTV a virtual table, so the shared _ZT prefix is not
  // enough.
  EXPECT_FALSE (is_vtable_name ("_ZTI3Foo"));
  EXPECT_TRUE (is_operator_name ("operator=="));
  EXPECT_FALSE (is_operator_name ("operat"));
}

TEST_F (CpAbiV3Test, VirtualBaseOffsetChecks)
{
  /* The test architecture has 4-byte pointers: the address point is 8
     bytes into the table.  */
  struct type *base = arch_composite_type (arch, "Base", TYPE_CODE_STRUCT);
  struct
  {
    // Bits, as stored in the field. For a virtual base this gives the place of the offset entry
    // relative to the address point: -64 is byte -8, exactly the table's start, and -32 is byte
    // -4, inside the header, so both are refused. -80 is byte -10, before the table but not a
    // multiple of 4. The nonvirtual 64 is plain byte 8.
    int bitpos;
    bool is_virtual;
    int expected;
    const char *error;
  } cases[] = {
    { 64, false, 8, nullptr },
    { -64, true, 0, "Expected a negative vbase offset (old compiler?)" },
    { -32, true, 0, "Expected a negative vbase offset (old compiler?)" },
    { -80, true, 0, "Misaligned vbase offset." },
  };
  for (const auto &c : cases)
    {
      SCOPED_TRACE (c.bitpos);
      struct type *t = class_with_base (base, c.bitpos, c.is_virtual);
      // A value no row expects, so a call that leaves the result unset cannot pass.
      int result = -1;
      std::string msg;
      struct exception_record rec = test_run_caught (
	[&] () {
	  result = baseclass_offset (t, 0, nullptr, 0, 0x1000, nullptr);
	},
	&msg);
      // A row with an error checks the message alone, since the call never delivers a result.
      if (c.error != nullptr)
	EXPECT_EQ (msg, c.error);
      else
	{
	  EXPECT_EQ (rec.reason, 0) << msg;
	  EXPECT_EQ (result, c.expected);
	}
    }
}

TEST_F (CpAbiV3Test, MethodPointers)
{
  struct type *t = arch_type_new (arch, TYPE_CODE_METHODPTR, 8, "MP");
  // Two 4-byte words: the function address or table offset, then the adjustment of this.
  EXPECT_EQ (cxx_method_pointer_size (t), 8);

  kez_byte contents[8];
  cxx_make_method_pointer (t, contents, 16, 1);
  // For a virtual function the first word is the table offset plus 1: 16 becomes 17. The low bit
  // thus tells a virtual offset from a code address.
  const kez_byte virtual_slot[8] = { 17, 0, 0, 0, 0, 0, 0, 0 };
  EXPECT_EQ (memcmp (contents, virtual_slot, 8), 0);

  cxx_make_method_pointer (t, contents, 0x12345678, 0);
  // A nonvirtual address is stored unchanged in little-endian order, with a zero adjustment after
  // it.
  const kez_byte address[8] = { 0x78, 0x56, 0x34, 0x12, 0, 0, 0, 0 };
  EXPECT_EQ (memcmp (contents, address, 8), 0);
}

TEST_F (CpAbiV3Test, PassByReference)
{
  /* A class with a user-declared destructor.  */
  struct type *with_dtor = arch_composite_type (arch, "D", TYPE_CODE_STRUCT);
  // Static storage starts zeroed, so the variant counts as neither artificial, defaulted nor
  // virtual until a field is set.
  static struct type_method dtor_variant;
  dtor_variant.physname = "_ZN1DD1Ev";
  static struct type_method_list dtor_list = { "~D", 1, &dtor_variant };
  set_one_method_list (with_dtor, &dtor_list);

  /* A class whose only member is of that class.  */
  struct type *holder = arch_composite_type (arch, "H", TYPE_CODE_STRUCT);
  composite_type_append_field (holder, "d", with_dtor);

  /* A class of plain data.  */
  struct type *plain = arch_composite_type (arch, "P", TYPE_CODE_STRUCT);
  composite_type_append_field (plain, "i", builtin_type (arch)->int_type);

  EXPECT_EQ (cxx_pass_by_reference (with_dtor), 1);
  // The holder declares no destructor itself; the answer must come from looking into the type of
  // its member.
  EXPECT_EQ (cxx_pass_by_reference (holder), 1);
  EXPECT_EQ (cxx_pass_by_reference (plain), 0);
  EXPECT_EQ (cxx_pass_by_reference (builtin_type (arch)->int_type), 0);

  /* An artificial destructor does not count.  */
  dtor_variant.is_artificial = 1;
  EXPECT_EQ (cxx_pass_by_reference (with_dtor), 0);
  // The static variant survives the test, so the flag is put back for a repeated run in the same
  // process.
  dtor_variant.is_artificial = 0;
}

TEST_F (CpAbiV3Test, DestructorsDefaultedInTheClassAreTrivial)
{
  /* A class whose one destructor is defaulted (DW_DEFAULTED_ code), maybe
     virtual, with a member of plain data or of a class whose destructor
     the user wrote.  */
  struct type *written = arch_composite_type (arch, "W", TYPE_CODE_STRUCT);
  static struct type_method written_dtor;
  written_dtor.physname = "_ZN1WD1Ev";
  static struct type_method_list written_list = { "~W", 1, &written_dtor };
  set_one_method_list (written, &written_list);
  struct
  {
    const char *what;
    // 1 means defaulted inside the class, 2 defaulted outside it. A nonzero voffset marks a
    // virtual method and is stored as the slot plus 2, so 2 is slot 0.
    unsigned int defaulted, voffset;
    struct type *member;
    // Only the first row is trivial. The others each break one condition: defaulted too late,
    // virtual, or a member whose own destructor has work to do.
    int expected;
  } cases[] = {
    { "~C () = default", 1, 0, builtin_type (arch)->int_type, 0 },
    { "~C (); C::~C () = default", 2, 0, builtin_type (arch)->int_type, 1 },
    { "virtual ~C () = default", 1, 2, builtin_type (arch)->int_type, 1 },
    { "~C () = default, W member", 1, 0, written, 1 },
  };
  for (const auto &c : cases)
    {
      struct type *cls = arch_composite_type (arch, "C", TYPE_CODE_STRUCT);
      composite_type_append_field (cls, "m", c.member);
      static struct type_method dtor;
      // The variant is shared by the rows, so it is cleared to keep one row's settings out of the
      // next. The class of the previous row sees the change too, but is no longer used.
      dtor = {};
      dtor.physname = "_ZN1CD1Ev";
      dtor.defaulted = c.defaulted;
      dtor.voffset = c.voffset;
      static struct type_method_list list;
      list = { "~C", 1, &dtor };
      set_one_method_list (cls, &list);
      EXPECT_EQ (cxx_pass_by_reference (cls), c.expected) << c.what;
    }
}

TEST_F (CpAbiV3Test, UserCopyConstructorsPassByReference)
{
  /* A class whose one user-declared constructor takes a reference to
     the parameter type: a copy constructor when that is the class
     itself, const or not (the const variant is a type of its own), a
     converting constructor otherwise; maybe defaulted.  */
  struct type *other = arch_composite_type (arch, "O", TYPE_CODE_STRUCT);
  struct
  {
    const char *what;
    int to_self, is_const;
    unsigned int defaulted;
    int expected;
  } cases[] = {
    { "C (const C &)", 1, 1, 0, 1 },
    { "C (C &)", 1, 0, 0, 1 },
    { "C (const O &)", 0, 1, 0, 0 },
    /* Defaulted in the class it is trivial; out of it, the user's.  */
    { "C (const C &) = default", 1, 1, 1, 0 },
    { "C (const C &); C::C (const C &) = default", 1, 1, 2, 1 },
  };
  for (const auto &c : cases)
    {
      struct type *cls = arch_composite_type (arch, "C", TYPE_CODE_STRUCT);
      composite_type_append_field (cls, "i", builtin_type (arch)->int_type);
      // Decides copy or converting constructor: a reference to the class itself or to the
      // unrelated O.
      struct type *param = c.to_self ? cls : other;
      if (c.is_const)
	param = make_cv_type (1, 0, param, nullptr);
      // The first parameter is the implicit this pointer; the declared reference comes second.
      struct type *params[2]
	= { pointer_type_to (cls), reference_type_to (param) };
      static struct type_method ctor;
      ctor = {};
      // The same mangled name serves each row, even the one taking an O, so the differing results
      // have to come from the parameter types and the defaulted code.
      ctor.physname = "_ZN1CC1ERKS_";
      ctor.defaulted = c.defaulted;
      ctor.type = lookup_function_type_with_arguments (
	builtin_type (arch)->void_type, 2, params);
      static struct type_method_list list;
      list = { "C", 1, &ctor };
      set_one_method_list (cls, &list);
      EXPECT_EQ (cxx_pass_by_reference (cls), c.expected) << c.what;
    }
}

TEST_F (CpAbiV3Test, PrintMethodPointers)
{
  /* A class with a virtual method in slot 2 (stored as 4).  */
  struct type *cls = arch_composite_type (arch, "K", TYPE_CODE_STRUCT);
  static struct type_method variant;
  variant.physname = "_ZN1K1fEv";
  // Slot 2 plus 2; zero is left to mean not virtual.
  variant.voffset = 4;
  static struct type_method_list list = { "f", 1, &variant };
  set_one_method_list (cls, &list);

  struct type *mp = arch_type_new (arch, TYPE_CODE_METHODPTR, 8, "MP");
  // The class whose methods are searched for the slot; without it the pointer could not be printed
  // as K::f.
  TYPE_DOMAIN_TYPE (mp) = cls;

  struct
  {
    // The low bytes of the two words. 9 is offset 8 plus the virtual bit, and 8 / 4 is slot 2,
    // which is f. 17 is offset 16, slot 4, where K has no method, so the raw offset is printed,
    // followed by the adjustment when it is not zero.
    kez_byte word1, word2;
    const char *printed;
  } cases[] = {
    { 0, 0, "NULL" },
    /* 4-byte slots: 9 is slot 2, 17 slot 4.  */
    { 9, 0, "&virtual K::f()" },
    { 17, 0, "&virtual table offset 16" },
    { 17, 4, "&virtual table offset 16, this adjustment 4" },
  };
  for (const auto &c : cases)
    {
      SCOPED_TRACE (c.printed);
      kez_byte contents[8] = { c.word1, 0, 0, 0, c.word2, 0, 0, 0 };
      struct ui_file *mem = membuf_stream_new ();
      std::string msg;
      test_run_caught (
	[&] () { cxx_print_method_pointer (contents, mp, mem); }, &msg);
      char *text = stream_collect_text (mem, nullptr);
      // Any error text is appended to the output, so an unexpected error shows up as a mismatch
      // instead of being lost.
      EXPECT_EQ (std::string (text) + msg, c.printed);
      mem_free (text);
      stream_delete (mem);
    }
}

TEST_F (CpAbiV3Test, FallbackTypeInfoType)
{
  struct type *t = cxx_type_of_typeid (arch);
  ASSERT_NE (t, nullptr);
  // Fatal, because the checks below index both fields.
  ASSERT_EQ (TYPE_NFIELDS (t), 2);
  EXPECT_STREQ (TYPE_TAG_NAME (t), "kez_zorv_v3_type_info");
  EXPECT_STREQ (TYPE_FIELD_NAME (t, 0), "_vptr.type_info");
  EXPECT_STREQ (TYPE_FIELD_NAME (t, 1), "__name");
  // Bit 32 is right behind one 4-byte pointer; with the name pointer the type is 8 bytes long.
  EXPECT_EQ (TYPE_FIELD_BITPOS (t, 1), 32);
  EXPECT_EQ (TYPE_LENGTH (t), 8);
}

TEST_F (CpAbiV3Test, InfoVtblWithoutVirtualTable)
{
  struct type *plain = arch_composite_type (arch, "P", TYPE_CODE_STRUCT);
  composite_type_append_field (plain, "i", builtin_type (arch)->int_type);
  kez_byte contents[16] = {};
  struct value *val = value_from_bytes (plain, contents);
  // Discards output left by earlier code, so the later take returns just what this call prints.
  test_stdout_take ();
  std::string msg;
  test_run_caught ([&] () { cxx_show_vtables (val); }, &msg);
  // A class without a virtual table is reported as ordinary output, not raised as an error.
  EXPECT_EQ (msg, "");
  EXPECT_EQ (test_stdout_take (),
	     "This object does not have a virtual function table\n");
}

} // namespace
