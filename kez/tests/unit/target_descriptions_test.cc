/* Target descriptions: building and querying the model, the built-in x86
   descriptions, and installing described registers into an
   architecture.  */

#include "test-arch.h"
#include "i386-tdep.h"
#include "keztypes.h"
#include "reggroups.h"
#include "target-descriptions.h"

#include "ui-file.h"

#include <gtest/gtest.h>

#include <functional>

#include <string>
#include <vector>

namespace
{

// Called inside the EXPECT_DEATH statement, because the death test matches its pattern against
// what the child process writes to stderr. Both streams are replaced in the child only, so the
// parent's streams stay as they were.
void
report_on_real_stderr (void)
{
  stderr_stream = stderr_stream_create ();
  stdout_stream = stderr_stream;
}

class TdescTest : public ::testing::Test
{
protected:
  void
  SetUp () override
  {
    // GoogleTest builds a new fixture and runs SetUp before each test, so this must tolerate being
    // called repeatedly in one process.
    test_arch::setup ();
  }
};

// Copies the names in the order the feature stores its registers, which lets a test check
// positions as well as presence.
std::vector<std::string>
register_names (const struct tdesc_feature *feature)
{
  std::vector<std::string> names;
  for (const struct tdesc_reg *reg : feature->registers)
    names.push_back (reg->name);
  return names;
}

TEST_F (TdescTest, NamedTypesSearchTheFeatureThenThePredefinedOnes)
{
  struct target_desc *desc = allocate_target_description ();
  struct tdesc_feature *feature = tdesc_create_feature (desc, "f");
  // The feature has defined no types yet, so this name and the next can come only from the
  // predefined ones.
  EXPECT_EQ (tdesc_named_type (feature, "int32")->kind, TDESC_TYPE_INT32);
  EXPECT_EQ (tdesc_named_type (feature, "i387_ext")->kind,
	     TDESC_TYPE_I387_EXT);
  EXPECT_EQ (tdesc_named_type (feature, "Int32"), nullptr);
  // "int" is accepted as a register's type string, as in the core feature's fctrl, but it is not a
  // named type. It gets a concrete type only once the registers are installed in an architecture.
  EXPECT_EQ (tdesc_named_type (feature, "int"), nullptr);

  struct tdesc_type *v = tdesc_create_vector (
    feature, "v2", tdesc_named_type (feature, "int8"), 2);
  EXPECT_EQ (tdesc_named_type (feature, "v2"), v);
  /* Registers resolve their type when they are made.  */
  tdesc_create_reg (feature, "a", 7, 0, "vector", 16, "v2");
  // A null type is stored as the text "<unknown>" with no resolved type, and a null group as an
  // empty string, so code reading these fields sees strings in both cases.
  tdesc_create_reg (feature, "b", 8, 1, nullptr, 32, nullptr);
  EXPECT_EQ (feature->registers[0]->tdesc_type, v);
  EXPECT_EQ (feature->registers[1]->type, "<unknown>");
  EXPECT_EQ (feature->registers[1]->tdesc_type, nullptr);
  EXPECT_EQ (feature->registers[1]->group, "");

  EXPECT_EQ (tdesc_feature_by_name (desc, "f"), feature);
  EXPECT_EQ (tdesc_feature_by_name (desc, "F"), nullptr);
  EXPECT_TRUE (tdesc_has_registers (desc));
  // A null description is a valid argument and counts as having no registers.
  EXPECT_FALSE (tdesc_has_registers (nullptr));

  set_tdesc_property (desc, "key", "value");
  EXPECT_STREQ (tdesc_property_value (desc, "key"), "value");
  EXPECT_EQ (tdesc_property_value (desc, "other"), nullptr);
  target_description_free (desc);
}

TEST_F (TdescTest, BuildersRefuseTheWrongKindOfType)
{
  struct target_desc *desc = allocate_target_description ();
  struct tdesc_feature *feature = tdesc_create_feature (desc, "f");
  struct tdesc_type *flags = tdesc_create_flags (feature, "fl", 4);
  struct tdesc_type *un = tdesc_create_union (feature, "u");
  struct tdesc_type *st = tdesc_create_struct (feature, "s");

  struct row
  {
    // Each lambda has its own type, so std::function is what lets them share one table. They
    // capture by reference and must run before desc is freed.
    std::function<void ()> body;
    // A regular expression, not plain text. The dots match any character, so ".." can stand for an
    // "||" that would otherwise mean alternation, and ".k." covers the quotes around a name.
    const char *message;
  };
  const row rows[] = {
    { [&] () { tdesc_add_bitfield (un, "x", 0, 1); },
      "type->kind == TDESC_TYPE_STRUCT" },
    { [&] () { tdesc_set_struct_size (flags, 4); },
      "type->kind == TDESC_TYPE_STRUCT" },
    { [&] () { tdesc_add_field (flags, "x", st); },
      "type->kind == TDESC_TYPE_UNION .. type->kind == TDESC_TYPE_STRUCT" },
    { [&] () { tdesc_add_flag (st, 0, "x"); },
      "type->kind == TDESC_TYPE_FLAGS" },
    { [&] () {
       // The first call has to succeed and the second has to die. Both run in the child, so the
       // parent's desc never receives the property.
       set_tdesc_property (desc, "k", "1");
       set_tdesc_property (desc, "k", "2");
     },
      "Attempted to add duplicate property .k." },
    { [&] () {
       tdesc_add_compatible (desc, bfd_scan_arch ("i386"));
       tdesc_add_compatible (desc, bfd_scan_arch ("i386"));
     },
      "Attempted to add duplicate compatible architecture .i386." },
  };
  // Every row gets a child process of its own, so a builder that aborts ends neither the loop nor
  // the test.
  for (const row &r : rows)
    EXPECT_DEATH (
      {
	report_on_real_stderr ();
	r.body ();
      },
      r.message);
  /* None is ignored.  */
  tdesc_add_compatible (desc, nullptr);
  // This also relies on the duplicate-architecture row having run in a child: the i386 entry it
  // added there is absent from this process's list.
  EXPECT_TRUE (desc->compatible.empty ());
  target_description_free (desc);
}

TEST_F (TdescTest, CompatibilityUsesTheListAndTheArchitecturesOwnTest)
{
  struct target_desc *desc = allocate_target_description ();
  const struct bfd_arch_info *i386 = bfd_scan_arch ("i386");
  const struct bfd_arch_info *intel = bfd_scan_arch ("i386:intel");
  const struct bfd_arch_info *iamcu = bfd_lookup_arch (bfd_arch_iamcu, 0);
  // An empty list is compatible with nothing; it does not mean "any architecture".
  EXPECT_FALSE (tdesc_compatible_with (desc, i386));
  tdesc_add_compatible (desc, i386);
  EXPECT_TRUE (tdesc_compatible_with (desc, i386));
  // intel was not added to the list. It is accepted because the listed i386 entry's own
  // compatibility test allows it, while the same test turns iamcu down.
  EXPECT_TRUE (tdesc_compatible_with (desc, intel));
  EXPECT_FALSE (tdesc_compatible_with (desc, iamcu));
  target_description_free (desc);
}

/* ------------------------------------------------------------------ */
/* The built-in x86 descriptions.  */

TEST_F (TdescTest, BuiltInDescriptionsHoldTheirFeaturePrefixes)
{
  struct row
  {
    const struct target_desc *desc;
    const char *arch;
    std::vector<const char *> features;
    // Total over all the features of the description. The SSE feature accounts for the difference
    // between the rows: 41 - 32 = 9, eight xmm registers and mxcsr.
    size_t registers;
  };
  // Built inside the test body, so the description pointers are read after SetUp has run. A table
  // at namespace scope would copy them during static initialization.
  const row rows[] = {
    { x86_desc_i386,
      "i386",
      { "org.zorv.kez.i386.core", "org.zorv.kez.i386.sse" },
      41 },
    { x86_desc_i386_mmx, "i386", { "org.zorv.kez.i386.core" }, 32 },
  };
  for (const row &r : rows)
    {
      ASSERT_NE (r.desc, nullptr);
      EXPECT_STREQ (r.desc->arch->printable_name, r.arch);
      EXPECT_EQ (r.desc->osabi, KEZ_OSABI_UNKNOWN);
      // Must stop the test on a mismatch, since the loop below indexes both vectors with the same
      // i.
      ASSERT_EQ (r.desc->features.size (), r.features.size ());
      size_t count = 0;
      for (size_t i = 0; i < r.features.size (); i++)
	{
	  EXPECT_EQ (r.desc->features[i]->name, r.features[i]);
	  count += r.desc->features[i]->registers.size ();
	}
      EXPECT_EQ (count, r.registers);
    }

  struct target_desc *amd64 = x86_desc_create (1, X86_FEATURES_SSE);
  EXPECT_STREQ (amd64->arch->printable_name, "i386:x86-64");
  std::vector<std::string> core = register_names (amd64->features[0]);
  ASSERT_EQ (core.size (), 40u);
  // The 64-bit order is not the 32-bit one with longer names: index 1 is rbx here but ecx in the
  // i386 core, and rbp and rsp sit at 6 and 7 instead of 5 and 4.
  EXPECT_EQ (core[0], "rax");
  EXPECT_EQ (core[1], "rbx");
  EXPECT_EQ (core[6], "rbp");
  EXPECT_EQ (core[7], "rsp");
  EXPECT_EQ (core[16], "rip");
  EXPECT_EQ (amd64->features[1]->registers.back ()->name, "mxcsr");
  // The 40 core registers take numbers 0 to 39 and the sixteen xmm registers 40 to 55, which
  // leaves 56 for mxcsr.
  EXPECT_EQ (amd64->features[1]->registers.back ()->target_regnum, 56);
  // A description made by x86_desc_create belongs to the caller, unlike the shared x86_desc_i386
  // ones, which the tests leave alone.
  target_description_free (amd64);
}

TEST_F (TdescTest, CoreFeatureRegistersAndTypes)
{
  const struct tdesc_feature *core = x86_desc_i386->features[0];
  struct row
  {
    int regnum;
    const char *name;
    int bits;
    const char *type;
    const char *group;
  };
  const row rows[] = {
    { 0, "eax", 32, "int32", "" },
    { 1, "ecx", 32, "int32", "" },
    { 3, "ebx", 32, "int32", "" },
    { 4, "esp", 32, "data_ptr", "" },
    { 5, "ebp", 32, "data_ptr", "" },
    { 8, "eip", 32, "code_ptr", "" },
    { 9, "eflags", 32, "i386_eflags", "" },
    { 10, "cs", 32, "int32", "" },
    { 16, "st0", 80, "i387_ext", "" },
    { 24, "fctrl", 32, "int", "float" },
    { 31, "fop", 32, "int", "float" },
  };
  for (const row &r : rows)
    {
      // Uses the register number as an index, which works because the core feature comes first and
      // is stored in number order from 0. The target_regnum check below confirms it for each row.
      const struct tdesc_reg *reg = core->registers[r.regnum];
      EXPECT_EQ (reg->name, r.name);
      EXPECT_EQ (reg->target_regnum, r.regnum);
      EXPECT_EQ (reg->bitsize, r.bits) << r.name;
      EXPECT_EQ (reg->type, r.type) << r.name;
      EXPECT_EQ (reg->group, r.group) << r.name;
      EXPECT_EQ (reg->save_restore, 1);
    }

  const struct tdesc_type *eflags = tdesc_named_type (core, "i386_eflags");
  ASSERT_EQ (eflags->kind, TDESC_TYPE_FLAGS);
  EXPECT_EQ (eflags->size, 4);
  // Flags run from bit 0 to bit 21, 22 positions, and the five absent bits listed below bring that
  // to 17.
  ASSERT_EQ (eflags->flags.size (), 17u);
  EXPECT_EQ (eflags->flags[1].start, 1);
  // Bit 1 is present but has an empty name, which differs from the absent bits: those have no
  // entry at all.
  EXPECT_EQ (eflags->flags[1].name, "");
  for (const struct tdesc_type_flag &f : eflags->flags)
    for (int absent : { 3, 5, 12, 13, 15 })
      EXPECT_NE (f.start, absent);
  EXPECT_EQ (eflags->flags.back ().name, "ID");
  EXPECT_EQ (eflags->flags.back ().start, 21);
}

TEST_F (TdescTest, SseFeatureDefinesVec128AndMxcsr)
{
  const struct tdesc_feature *sse = x86_desc_i386->features[1];
  const struct tdesc_type *vec128 = tdesc_named_type (sse, "vec128");
  ASSERT_EQ (vec128->kind, TDESC_TYPE_UNION);
  const char *const fields[] = {
    "v4_float", "v2_double", "v16_int8", "v8_int16",
    "v4_int32", "v2_int64",  "uint128",
  };
  // Guards the indexing in the loop and the fields[6] access below.
  ASSERT_EQ (vec128->fields.size (), 7u);
  for (int i = 0; i < 7; i++)
    EXPECT_EQ (vec128->fields[i].name, fields[i]);
  EXPECT_EQ (vec128->fields[6].type->kind, TDESC_TYPE_UINT128);
  EXPECT_EQ (vec128->fields[0].type->element_type->kind,
	     TDESC_TYPE_IEEE_SINGLE);
  // Four single-precision elements of 32 bits fill the 128-bit register.
  EXPECT_EQ (vec128->fields[0].type->count, 4);

  const struct tdesc_type *mxcsr = tdesc_named_type (sse, "i386_mxcsr");
  // Fourteen flags ending at bit 15 leave two of the sixteen positions without an entry, so a
  // flag's index is not always its bit number.
  ASSERT_EQ (mxcsr->flags.size (), 14u);
  EXPECT_EQ (mxcsr->flags.back ().name, "FZ");
  EXPECT_EQ (mxcsr->flags.back ().start, 15);

  const struct tdesc_reg *mxcsr_reg = sse->registers.back ();
  EXPECT_EQ (mxcsr_reg->name, "mxcsr");
  // The eight xmm registers take 32 to 39, after the 32 core registers.
  EXPECT_EQ (mxcsr_reg->target_regnum, 40);
  EXPECT_EQ (mxcsr_reg->group, "vector");
}

// Runs the same checks on both widths. The types keep their size of 8 bytes in either case; only
// the end of the widest field moves, to bit 31 or bit 63.
TEST_F (TdescTest, MpxBitFieldsEndAtTheRegisterWidth)
{
  for (int is_64bit : { 0, 1 })
    {
      struct target_desc *desc
	= x86_desc_create (is_64bit, X86_FEATURES_AVX512);
      ASSERT_EQ (desc->features.size (), 5u);
      const struct tdesc_feature *mpx = desc->features[3];
      EXPECT_EQ (mpx->name, "org.zorv.kez.i386.mpx");
      const struct tdesc_type *status = tdesc_named_type (mpx, "_bndstatus");
      EXPECT_EQ (status->size, 8);
      EXPECT_EQ (status->fields[0].name, "bde");
      EXPECT_EQ (status->fields[0].start, 2);
      EXPECT_EQ (status->fields[0].end, is_64bit ? 63 : 31);
      const struct tdesc_type *cfgu = tdesc_named_type (mpx, "_bndcfgu");
      EXPECT_EQ (cfgu->fields[0].end, is_64bit ? 63 : 31);
      EXPECT_EQ (cfgu->fields[3].name, "enabled");
      EXPECT_EQ (cfgu->fields[3].start, 0);
      // Field ends are inclusive, so a start and end of 0 describe a field one bit wide.
      EXPECT_EQ (cfgu->fields[3].end, 0);

      const struct tdesc_feature *avx512 = desc->features[4];
      /* The 64-bit feature repeats the SSE types for xmm16 and up.  */
      EXPECT_EQ (tdesc_named_type (avx512, "vec128") != nullptr
		   && tdesc_named_type (avx512, "vec128")
			!= tdesc_named_type (desc->features[1], "vec128"),
		 is_64bit != 0);
      // 64-bit mode has 32 zmm registers and 32-bit mode has 8, hence the different last names and
      // numbers.
      EXPECT_EQ (avx512->registers.back ()->name,
		 is_64bit ? "zmm31h" : "zmm7h");
      EXPECT_EQ (avx512->registers.back ()->target_regnum,
		 is_64bit ? 150 : 70);
      target_description_free (desc);
    }
}

/* ------------------------------------------------------------------ */
/* Installing registers into an architecture.  */

/* A fresh architecture of the test kind (one per OS/ABI) with TOTAL raw
   registers of its own.  */
struct kezarch *
bare_arch (enum kez_osabi osabi, int total)
{
  // Since there is one architecture per OS/ABI, each installing test passes a different value. Two
  // tests sharing one would see each other's registers.
  struct kezarch *arch = test_arch::get (osabi);
  set_kezarch_num_regs (arch, total);
  set_kezarch_num_pseudo_regs (arch, 0);
  return arch;
}

TEST_F (TdescTest, UnnumberedRegistersFollowTheArchitecturesOwn)
{
  struct target_desc *desc = allocate_target_description ();
  struct tdesc_feature *one = tdesc_create_feature (desc, "one");
  tdesc_create_reg (one, "alpha", 0, 1, nullptr, 32, "int32");
  tdesc_create_reg (one, "beta", 1, 0, "general", 32, "int");
  struct tdesc_feature *two = tdesc_create_feature (desc, "two");
  tdesc_create_reg (two, "gamma", 2, 1, "float", 64, "ieee_double");
  tdesc_create_reg (two, "delta", 3, 1, nullptr, 8, "uint8");

  // The architecture owns numbers 0 to 3. Only gamma is assigned one of them, so the other three
  // registers are appended in description order: alpha 4, beta 5, delta 6, for a total of 7.
  struct kezarch *arch = bare_arch (KEZ_OSABI_DARWIN, 4);
  struct tdesc_arch_registers *data = tdesc_arch_registers_new ();
  /* Names match without regard to case.  */
  EXPECT_TRUE (tdesc_assign_register_number (two, data, 1, "GAMMA"));
  // The lookup covers only the feature passed in. alpha belongs to the other feature, so number 2
  // stays without a register.
  EXPECT_FALSE (tdesc_assign_register_number (two, data, 2, "alpha"));
  // Explicit assignments have to be made before this call, because it hands out numbers to
  // whatever is still unassigned.
  tdesc_use_registers (arch, desc, data);

  ASSERT_EQ (kezarch_num_regs (arch), 7);
  const char *const names[]
    = { "", "gamma", "", "", "alpha", "beta", "delta" };
  // An unassigned number gives an empty name, not null, and gamma keeps the description's spelling
  // although it was assigned as "GAMMA".
  for (int i = 0; i < 7; i++)
    EXPECT_STREQ (tdesc_register_name (arch, i), names[i]) << i;

  EXPECT_EQ (TYPE_CODE (tdesc_register_type (arch, 1)), TYPE_CODE_FLT);
  EXPECT_EQ (TYPE_LENGTH (tdesc_register_type (arch, 1)), 8u);
  /* Absent registers have no misleading size.  */
  EXPECT_EQ (TYPE_LENGTH (tdesc_register_type (arch, 0)), 0u);
  /* "int" of 32 bits is the architecture's long.  */
  EXPECT_EQ (tdesc_register_type (arch, 5), builtin_type (arch)->long_type);
  EXPECT_EQ (tdesc_register_type (arch, 6), builtin_type (arch)->uint8_type);
  // Maps back to the number given in the description: alpha is 4 here but was created as 0. A
  // number with no described register gives -1.
  EXPECT_EQ (tdesc_target_register_number (arch, 4), 0);
  EXPECT_EQ (tdesc_target_register_number (arch, 2), -1);

  EXPECT_TRUE (tdesc_register_group_member (arch, 1, float_reggroup));
  EXPECT_TRUE (tdesc_register_group_member (arch, 5, general_reggroup));
  EXPECT_FALSE (tdesc_register_group_member (arch, 1, general_reggroup));
  // Save and restore membership follows the save_restore argument, 1 for alpha and 0 for beta,
  // while the float and general checks above follow the group string.
  EXPECT_TRUE (tdesc_register_group_member (arch, 4, save_reggroup));
  EXPECT_FALSE (tdesc_register_group_member (arch, 5, restore_reggroup));
  target_description_free (desc);
}

TEST_F (TdescTest, CompositeTypesBecomeDebuggerTypes)
{
  struct target_desc *desc = allocate_target_description ();
  struct tdesc_feature *f = tdesc_create_feature (desc, "f");
  // Four 16-bit elements make 64 bits, the same size as the uint64 member and the registers that
  // use the union.
  struct tdesc_type *v
    = tdesc_create_vector (f, "v4", tdesc_named_type (f, "int16"), 4);
  struct tdesc_type *u = tdesc_create_union (f, "u");
  tdesc_add_field (u, "whole", tdesc_named_type (f, "uint64"));
  tdesc_add_field (u, "parts", v);
  struct tdesc_type *s = tdesc_create_struct (f, "s");
  tdesc_set_struct_size (s, 4);
  tdesc_add_bitfield (s, "low", 0, 3);
  tdesc_add_bitfield (s, "high", 28, 31);
  struct tdesc_type *fl = tdesc_create_flags (f, "fl", 2);
  tdesc_add_flag (fl, 0, "A");
  // A flag with an empty name at bit 9; its converted field ends up with bit position -1, so it is
  // not shown as a set flag.
  tdesc_add_flag (fl, 9, "");
  tdesc_create_reg (f, "ru", 0, 1, nullptr, 64, "u");
  tdesc_create_reg (f, "rs", 1, 1, nullptr, 32, "s");
  tdesc_create_reg (f, "rf", 2, 1, nullptr, 16, "fl");
  tdesc_create_reg (f, "ru2", 3, 1, nullptr, 64, "u");

  // With no registers of its own, the architecture gives the described ones numbers 0 to 3 in
  // creation order, which the lookups below use.
  struct kezarch *arch = bare_arch (KEZ_OSABI_DICOS, 0);
  tdesc_use_registers (arch, desc, tdesc_arch_registers_new ());

  struct type *tu = tdesc_register_type (arch, 0);
  EXPECT_EQ (TYPE_CODE (tu), TYPE_CODE_UNION);
  EXPECT_STREQ (TYPE_TAG_NAME (tu), "u");
  /* A union holding a vector shows as a vector.  */
  EXPECT_TRUE (TYPE_VECTOR (tu));
  EXPECT_EQ (TYPE_LENGTH (tu), 8u);
  EXPECT_STREQ (TYPE_NAME (TYPE_FIELD_TYPE (tu, 1)), "v4");
  /* The second register of the same type reuses the first's.  */
  EXPECT_EQ (tdesc_register_type (arch, 3), tu);

  struct type *ts = tdesc_register_type (arch, 1);
  EXPECT_EQ (TYPE_LENGTH (ts), 4u);
  EXPECT_EQ (TYPE_FIELD_BITPOS (ts, 1), 28);
  // The inclusive range 28 to 31 becomes a width of 31 - 28 + 1 = 4 bits.
  EXPECT_EQ (TYPE_FIELD_BITSIZE (ts, 1), 4);
  // Bit-fields were added without a type; in a struct of 4 bytes they take the 32-bit unsigned
  // type.
  EXPECT_EQ (TYPE_FIELD_TYPE (ts, 0), builtin_type (arch)->uint32_type);

  struct type *tf = tdesc_register_type (arch, 2);
  EXPECT_EQ (TYPE_CODE (tf), TYPE_CODE_FLAGS);
  EXPECT_STREQ (TYPE_FIELD_NAME (tf, 0), "A");
  EXPECT_EQ (TYPE_FIELD_BITPOS (tf, 9), -1);
  target_description_free (desc);
}

} // namespace
