/* The architecture vector: registration, look-up and reuse, data keys,
   validation, the generated accessors and the dump.  */

#include "test-arch.h"
#include "charset.h"
#include "kezarch-defaults.h"
#include "target-descriptions.h"
#include "top.h"
#include "ui-file.h"
#include "utils.h"
#include "no-program-fixture.h"
#include "objfiles.h"
#include "reggroups.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

/* A request for the little-endian test architecture of OS/ABI SVR4.  */
struct kezarch_info
iamcu_request (void)
{
  // The initialiser has to come first: it leaves osabi and byte_order at their "not given" values,
  // and the three assignments after it then name exactly what this request asks for.
  struct kezarch_info info;
  kezarch_info_init (&info);
  info.bfd_arch_info = bfd_lookup_arch (bfd_arch_iamcu, 0);
  info.byte_order = BFD_ENDIAN_LITTLE;
  info.osabi = KEZ_OSABI_SVR4;
  return info;
}

// Architectures made through the look-up stay in the process after a test ends, so a test that
// needs a fresh one must ask for a combination of its own or call kezarch_new directly. The
// fixture resets just the debug level, the refusal switch and the captured output.
class KezarchTest : public ::testing::Test
{
protected:
  void
  SetUp () override
  {
    // Setup runs before the two streams are drained, so whatever it prints is thrown away and a
    // test later reads only its own output.
    test_arch::setup ();
    test_stdout_take ();
    test_stderr_take ();
  }
  void
  TearDown () override
  {
    // Reset here and not at the end of each test, because a failed ASSERT leaves the test body
    // early and would carry the setting into the next test.
    kezarch_debug = 0;
    test_arch::refuse_big_endian () = false;
  }
};

TEST_F (KezarchTest, EqualRequestsShareOneArchitecture)
{
  // The architecture that get () returns without arguments is the little-endian SVR4 one, the same
  // that iamcu_request () describes.
  struct kezarch *first = test_arch::get ();
  ASSERT_NE (first, nullptr);
  EXPECT_TRUE (kezarch_initialized_p (first));

  /* A request that differs only in the BFD, the tdep information or the
     code byte order finds the same architecture.  */
  struct kezarch_info info = iamcu_request ();
  info.byte_order_for_code = BFD_ENDIAN_BIG;
  int tdep_info;
  info.tdep_info = &tdep_info;
  // Pointer equality alone would not show how the architecture was found. The log does: it has to
  // report a previous architecture, and to print the OS/ABI both as number and as name.
  kezarch_debug = 1;
  EXPECT_EQ (kezarch_find_by_info (info), first);
  std::string log = test_stderr_take ();
  EXPECT_NE (log.find ("kezarch_find_by_info: Previous architecture "),
	     std::string::npos)
    << log;
  EXPECT_NE (log.find ("kezarch_find_by_info: info.osabi 1 (SVR4)\n"),
	     std::string::npos)
    << log;
  kezarch_debug = 0;

  /* Another byte order or OS/ABI is another architecture.  */
  struct kezarch *big = test_arch::get (KEZ_OSABI_SVR4, BFD_ENDIAN_BIG);
  ASSERT_NE (big, nullptr);
  EXPECT_NE (big, first);
  EXPECT_EQ (kezarch_byte_order (big), BFD_ENDIAN_BIG);
  EXPECT_EQ (kezarch_bits_big_endian (big), 1);
  EXPECT_EQ (kezarch_bits_big_endian (first), 0);
  EXPECT_NE (test_arch::get (KEZ_OSABI_CYGWIN), first);
  // Making the big-endian and the Cygwin architectures in between must not displace the first one;
  // the default request still leads to it.
  EXPECT_EQ (test_arch::get (), first);
}

// A null result has two causes, told apart by the log: an init function is registered but turns
// the request down, or no init function is registered for the BFD architecture.
TEST_F (KezarchTest, RefusalAndUnknownArchitectureGiveNull)
{
  test_arch::refuse_big_endian () = true;
  kezarch_debug = 1;
  // No other test here asks for this pair of OS/ABI and byte order. The big-endian SVR4 pair would
  // not do, since EqualRequestsShareOneArchitecture may already have made it.
  EXPECT_EQ (test_arch::get (KEZ_OSABI_HPUX_ELF, BFD_ENDIAN_BIG), nullptr);
  EXPECT_NE (test_stderr_take ().find ("kezarch_find_by_info: Target "
				       "rejected architecture\n"),
	     std::string::npos);

  struct kezarch_info info;
  kezarch_info_init (&info);
  info.bfd_arch_info = bfd_lookup_arch (bfd_arch_i386, 0);
  info.byte_order = BFD_ENDIAN_LITTLE;
  /* The i386 architecture may be registered by its own support; only
     check the log when it is not.  */
  if (kezarch_find_by_info (info) == nullptr)
    {
      EXPECT_NE (test_stderr_take ().find ("kezarch_find_by_info: No "
					   "matching architecture\n"),
		 std::string::npos);
    }
}

TEST_F (KezarchTest, RegistrationMistakesAreInternalErrors)
{
  // The patterns are regular expressions: each dot beside the name matches the quote mark,
  // whichever is used. The fixture's setup has already registered iamcu, which makes this call the
  // duplicate.
  EXPECT_DEATH_REPORTED (
    register_kezarch_init (bfd_arch_iamcu, test_arch::init),
    "kezarch: Duplicate registration of architecture .iamcu.");
  // BFD declares the enumerator for m68k even when the library is built without support for it.
  // The test depends on such a build, and the message then gives a number in place of a name.
  EXPECT_DEATH_REPORTED (
    register_kezarch_init (bfd_arch_m68k, test_arch::init),
    "kezarch: Attempt to register unknown architecture .[0-9]+.");
}

TEST_F (KezarchTest, ArchitectureNamesListEveryMachine)
{
  const char **names = kezarch_architecture_names ();
  std::vector<std::string> list;
  for (const char **p = names; *p != nullptr; ++p)
    list.push_back (*p);
  // The caller frees the array but not the strings in it. The names were copied into the list
  // above, so the array is no longer needed.
  free (names);
  auto at = std::find (list.begin (), list.end (), "iamcu");
  ASSERT_NE (at, list.end ());
  // Checked before the next line reads the element after "iamcu", which would be past the end if
  // that name came last.
  ASSERT_NE (at + 1, list.end ());
  EXPECT_EQ (*(at + 1), "iamcu:intel");
}

// Validation gathers the missing settings into one message and does not stop at the first. The
// pattern holds six names on consecutive lines, so a change in their order also fails the test.
TEST_F (KezarchTest, ValidationNamesEveryMissingSetting)
{
  /* The test init function leaves an AIX architecture bare.  */
  EXPECT_DEATH_REPORTED (
    test_arch::get (KEZ_OSABI_AIX),
    "verify_kezarch: the following are invalid \\.\\.\\.\n"
    "\tnum_regs\n\tregister_name\n\tskip_prologue\n"
    "\tinner_than\n\tbreakpoint_from_pc\n\tprint_insn\n");

  /* An architecture that was never initialised can be freed.  */
  struct kezarch_info info = iamcu_request ();
  // kezarch_new makes an architecture without the look-up or the init function, so validation does
  // not run on it. The test owns the result and frees it itself.
  kezarch_free (kezarch_new (&info, nullptr));
}

/* Per-architecture data.  */

int pre_init_calls;
// The counters are never set back to zero. Tests compare them with a value saved just before the
// call.
int post_init_calls;
const struct kezarch_data_key *pre_key;
const struct kezarch_data_key *post_key;
// Has to be a global, because recursive_init needs the key of the very slot it is filling and
// receives nothing but the architecture.
const struct kezarch_data_key *recursive_key;

// Returns a static holding 1, where post_init's holds 2, so a test can tell from the value which
// function filled a slot. It gets an obstack and no architecture, as it can run before the
// architecture is complete.
void *
pre_init (struct obstack *)
{
  pre_init_calls++;
  static int slot = 1;
  return &slot;
}

void *
post_init (struct kezarch *)
{
  post_init_calls++;
  static int slot = 2;
  return &slot;
}

// Asks for its own slot while that slot is being filled. Without a check this would recurse until
// the stack ran out; the check turns it into a failed assertion.
void *
recursive_init (struct kezarch *arch)
{
  return kezarch_data (arch, recursive_key);
}

/* Keys must exist before the architectures that use them.  */
struct data_keys
{
  // Two tests each hold a function-local static of this type, so the constructor runs once per
  // test and not once per process. The second run registers three new keys and replaces the
  // globals, which means an architecture made under the earlier keys must not be used with the
  // current ones.
  data_keys ()
  {
    pre_key = kezarch_data_register_pre (pre_init);
    post_key = kezarch_data_register_post (post_init);
    recursive_key = kezarch_data_register_post (recursive_init);
  }
};

TEST_F (KezarchTest, DataSlotsAreMadeOnFirstUse)
{
  static data_keys keys;
  /* A fresh architecture (the data keys above are newer than the
     others), also when the test runs again: a target description of its
     own tells it apart from the ones made before.  */
  struct kezarch_info info = iamcu_request ();
  info.osabi = KEZ_OSABI_NETBSD_ELF;
  // The new description is part of the request, so the look-up cannot match an architecture from
  // an earlier run, which would already have its slots filled and would spoil the call counts
  // below.
  info.target_desc = allocate_target_description ();
  struct kezarch *arch = kezarch_find_by_info (info);
  ASSERT_NE (arch, nullptr);

  // Saved because LateInitialisedSlotIsEmptyWhileBuilding also runs pre_init, as does an earlier
  // run of this test; only the increase by one is meaningful.
  int pre_before = pre_init_calls;
  void *pre = kezarch_data (arch, pre_key);
  EXPECT_EQ (*(int *) pre, 1);
  // The second request must give the same pointer, and the count checked next shows that it came
  // from the slot and not from another run of pre_init.
  EXPECT_EQ (kezarch_data (arch, pre_key), pre);
  EXPECT_EQ (pre_init_calls, pre_before + 1);

  int post_before = post_init_calls;
  void *post = kezarch_data (arch, post_key);
  EXPECT_EQ (*(int *) post, 2);
  kezarch_data (arch, post_key);
  EXPECT_EQ (post_init_calls, post_before + 1);

  EXPECT_DEATH_REPORTED (kezarch_data (arch, recursive_key),
			 "Assertion .data->init_p. failed");

  /* A key registered after the architecture was made cannot be used
     with it.  */
  const struct kezarch_data_key *late = kezarch_data_register_post (post_init);
  // The number of slots was fixed when arch was made, so the index of the late key lies beyond its
  // end and the bounds assertion fires before any slot is read.
  EXPECT_DEATH_REPORTED (kezarch_data (arch, late),
			 "data->index < kezarch->nr_data");
}

// An architecture straight from kezarch_new counts as still being built. Asking for a post-init
// slot then gives null and does not call post_init, which might look at settings that are not
// there yet, while a pre-init slot is filled at once.
TEST_F (KezarchTest, LateInitialisedSlotIsEmptyWhileBuilding)
{
  struct kezarch_info info = iamcu_request ();
  static data_keys keys;
  struct kezarch *building = kezarch_new (&info, nullptr);
  EXPECT_EQ (kezarch_data (building, post_key), nullptr);
  EXPECT_NE (kezarch_data (building, pre_key), nullptr);
  int slot = 7;
  // Fills the slot by hand. The pointer itself is stored, so the next look-up returns the address
  // of the local variable and not the static of post_init.
  deprecated_set_kezarch_data (building, post_key, &slot);
  EXPECT_EQ (kezarch_data (building, post_key), &slot);
  kezarch_free (building);
}

/* The generated accessors: defaults, late defaults, checks and
   predicates.  */

TEST_F (KezarchTest, LateDefaultsFollowThePointerWidth)
{
  struct kezarch *arch = test_arch::get ();
  ASSERT_NE (arch, nullptr);
  // Every value is held as an int so that one loop can compare them all, and the name says which
  // row failed. The rows belong together: a 32-bit pointer goes with 32-bit addresses and with a
  // dwarf2_addr_size of 32 / 8 = 4 bytes.
  struct row
  {
    const char *name;
    int value;
    int expected;
  } rows[] = {
    { "short_bit", kezarch_short_bit (arch), 16 },
    { "int_bit", kezarch_int_bit (arch), 32 },
    { "long_bit", kezarch_long_bit (arch), 32 },
    { "long_long_bit", kezarch_long_long_bit (arch), 64 },
    { "ptr_bit", kezarch_ptr_bit (arch), 32 },
    { "addr_bit", kezarch_addr_bit (arch), 32 },
    { "dwarf2_addr_size", kezarch_dwarf2_addr_size (arch), 4 },
    { "char_signed", kezarch_char_signed (arch), 1 },
    { "num_regs", kezarch_num_regs (arch), 10 },
    { "num_pseudo_regs", kezarch_num_pseudo_regs (arch), 2 },
    { "pc_regnum", kezarch_pc_regnum (arch), 9 },
    { "ps_regnum", kezarch_ps_regnum (arch), -1 },
    { "call_dummy_location", kezarch_call_dummy_location (arch),
      AT_ENTRY_POINT },
    { "read_pc_p", kezarch_read_pc_p (arch), 0 },
    { "register_type_p", kezarch_register_type_p (arch), 1 },
    { "max_insn_length_p", kezarch_max_insn_length_p (arch), 0 },
    { "gcore_bfd_target_p", kezarch_gcore_bfd_target_p (arch), 0 },
    { "stab_reg_to_regnum (7)", kezarch_stab_reg_to_regnum (arch, 7), 7 },
    { "in_function_epilogue_p", kezarch_in_function_epilogue_p (arch, 4), 0 },
    { "displaced_step_hw_singlestep",
      kezarch_displaced_step_hw_singlestep (arch, nullptr), 1 },
    { "register_sim_regno (3)", kezarch_register_sim_regno (arch, 3), 3 },
    { "register_sim_regno (unnamed)",
      kezarch_register_sim_regno (arch, test_arch::R5_UNNAMED), -2 },
  };
  for (const row &r : rows)
    EXPECT_EQ (r.value, r.expected) << r.name;

  EXPECT_EQ (kezarch_float_format (arch), floatformats_ieee_single);
  EXPECT_EQ (kezarch_double_format (arch), floatformats_ieee_double);
  EXPECT_EQ (kezarch_half_format (arch), floatformats_ieee_half);
  EXPECT_EQ (kezarch_long_double_format (arch), floatformats_i387_ext);
  /* The program's strings are read in the host's set.  */
  EXPECT_STREQ (kezarch_auto_charset (arch), default_auto_charset ());
  EXPECT_EQ (kezarch_addr_bits_remove (arch, 0x1234), (CORE_ADDR) 0x1234);

  // Starts as a non-null string so that the null checked below proves the default method cleared
  // it.
  char *msg = (char *) "unchanged";
  EXPECT_EQ (kezarch_fast_tracepoint_valid_at (arch, 0, nullptr, &msg), 1);
  EXPECT_EQ (msg, nullptr);

  // A missing method is reported as an ordinary error that can be caught, unlike the internal
  // errors in GettersCheckTheirSettings.
  EXPECT_EQ (
    test_error_of (
      [&] () { kezarch_gen_return_address (arch, nullptr, nullptr, 0); }, ""),
    "This architecture has no method to collect a return address.");

  int regnum;
  // Starts at 5, so the zero expected below can only come from the call.
  LONGEST offset = 5;
  kezarch_virtual_frame_pointer (arch, 0, &regnum, &offset);
  EXPECT_EQ (regnum, test_arch::SP);
  EXPECT_EQ (offset, 0);
}

/* Methods whose default needs a layer above the vector start unset; the
   module that calls each applies its own default unless the architecture
   sets a method of its own.  */

CORE_ADDR
pointer_read_backwards (struct kezarch *, struct type *, const kez_byte *buf)
{
  // Takes the first byte as the most significant, the opposite of the test architecture's order.
  // Each byte is widened before the shift, because a byte of 0x80 or more shifted left by 24 would
  // not fit in an int.
  return ((CORE_ADDR) buf[0] << 24) | ((CORE_ADDR) buf[1] << 16)
	 | ((CORE_ADDR) buf[2] << 8) | buf[3];
}

int
every_register_in_every_group (struct kezarch *, int, struct reggroup *)
{
  return 1;
}

// Calls back once, for the current objfile, even when that is null. The callback must therefore
// accept a null objfile.
void
search_current_objfile_only (
  struct kezarch *, iterate_over_objfiles_in_search_order_cb_ftype *cb,
  void *cb_data, struct objfile *current_objfile)
{
  cb (current_objfile, cb_data);
}

// Counts calls and never looks at the objfile, which lets it work with the null current objfile
// that search_current_objfile_only hands on.
int
count_objfile (struct objfile *, void *data)
{
  ++*(int *) data;
  return 0;
}

// For each method the test first sees the caller's default at work, then sets a method and sees it
// take over, then sets null to bring the default back. The last step matters because
// test_arch::get () returns an architecture that other tests share.
TEST_F (KezarchTest, UnsetMethodsFallBackOnTheCallersDefaults)
{
  struct kezarch *arch = test_arch::get ();
  ASSERT_NE (arch, nullptr);
  struct row
  {
    const char *name;
    int set;
  } rows[] = {
    { "print_registers_info", kezarch_print_registers_info_p (arch) },
    { "value_from_register", kezarch_value_from_register_p (arch) },
    { "pointer_to_address", kezarch_pointer_to_address_p (arch) },
    { "address_to_pointer", kezarch_address_to_pointer_p (arch) },
    { "memory_insert_breakpoint", kezarch_memory_insert_breakpoint_p (arch) },
    { "memory_remove_breakpoint", kezarch_memory_remove_breakpoint_p (arch) },
    { "iterate_over_objfiles_in_search_order",
      kezarch_iterate_over_objfiles_in_search_order_p (arch) },
    { "register_reggroup_p", kezarch_register_reggroup_p_p (arch) },
  };
  for (const row &r : rows)
    EXPECT_EQ (r.set, 0) << r.name;

  /* Pointers: unsigned integers in the architecture's byte order.  */
  struct type *ptr = builtin_type (arch)->data_pointer_type;
  // Four bytes, the size of a pointer on this 32-bit architecture.
  kez_byte buf[4];
  arch_address_to_pointer (arch, ptr, buf, 0x12345678);
  EXPECT_EQ (buf[0], 0x78);
  EXPECT_EQ (buf[3], 0x12);
  EXPECT_EQ (arch_pointer_to_address (arch, ptr, buf), (CORE_ADDR) 0x12345678);
  set_kezarch_pointer_to_address (arch, pointer_read_backwards);
  // The buffer holds 78 56 34 12; read from the most significant byte first, that is 0x78563412,
  // which shows that the architecture's method was used.
  EXPECT_EQ (arch_pointer_to_address (arch, ptr, buf), (CORE_ADDR) 0x78563412);
  set_kezarch_pointer_to_address (arch, nullptr);

  /* Register groups: an unnamed register is in none.  */
  EXPECT_EQ (register_in_group (arch, test_arch::R0, all_reggroup), 1);
  EXPECT_EQ (register_in_group (arch, test_arch::R5_UNNAMED, all_reggroup), 0);
  set_kezarch_register_reggroup_p (arch, every_register_in_every_group);
  EXPECT_EQ (register_in_group (arch, test_arch::R5_UNNAMED, all_reggroup), 1);
  set_kezarch_register_reggroup_p (arch, nullptr);

  /* The search order: every objfile of the program space, also for no
     architecture, unless the architecture has an order of its own.  */
  int seen = 0;
  // The number of objfiles depends on the program space, so it is not checked by itself; it only
  // has to agree with the count made without an architecture.
  iterate_over_objfiles_in_search_order (arch, count_objfile, &seen, nullptr);
  int seen_without_arch = 0;
  iterate_over_objfiles_in_search_order (nullptr, count_objfile,
					 &seen_without_arch, nullptr);
  EXPECT_EQ (seen_without_arch, seen);
  set_kezarch_iterate_over_objfiles_in_search_order (
    arch, search_current_objfile_only);
  seen = 0;
  iterate_over_objfiles_in_search_order (arch, count_objfile, &seen, nullptr);
  // Exactly one call, for the null current objfile, however many objfiles the program space has.
  EXPECT_EQ (seen, 1);
  set_kezarch_iterate_over_objfiles_in_search_order (arch, nullptr);
}

// A setting whose predicate is 0 must not be read: max_insn_length and read_pc are both unset in
// this architecture, as the predicates in LateDefaultsFollowThePointerWidth show. Each getter
// stops with an assertion instead of returning 0 or calling through null.
TEST_F (KezarchTest, GettersCheckTheirSettings)
{
  struct kezarch *arch = test_arch::get ();
  EXPECT_DEATH_REPORTED (kezarch_max_insn_length (arch),
			 "kezarch\\.cc:[0-9]+: internal-error: "
			 "kezarch_max_insn_length: Assertion "
			 ".kezarch->max_insn_length != 0. failed");
  EXPECT_DEATH_REPORTED (kezarch_read_pc (arch, nullptr),
			 "Assertion .kezarch->read_pc != NULL. failed");
  EXPECT_DEATH_REPORTED (kezarch_num_regs (nullptr),
			 "Assertion .kezarch != NULL. failed");
}

TEST_F (KezarchTest, OnlyGettersLogAtLevelTwo)
{
  struct kezarch *arch = test_arch::get ();
  kezarch_debug = 1;
  kezarch_num_regs (arch);
  EXPECT_EQ (test_stderr_take (), "");
  // At this level num_regs and skip_prologue each write a line, in the order of the calls. The
  // predicate called between them writes none, so the expected text has two lines for three calls.
  kezarch_debug = 2;
  kezarch_num_regs (arch);
  kezarch_read_pc_p (arch);
  kezarch_skip_prologue (arch, 0x10);
  EXPECT_EQ (test_stderr_take (),
	     "kezarch_num_regs called\nkezarch_skip_prologue called\n");
}

/* The dump.  */

std::vector<std::string>
dump_lines (struct kezarch *arch)
{
  // The dump goes to a stream in memory. The collected text is a separate allocation, so the
  // stream can be deleted first and the text freed as soon as the string has copied it.
  struct ui_file *file = membuf_stream_new ();
  kezarch_dump (arch, file);
  char *text = stream_collect_text (file, nullptr);
  stream_delete (file);
  std::vector<std::string> lines;
  std::string all (text);
  free (text);
  size_t start = 0;
  while (start < all.size ())
    {
      size_t end = all.find ('\n', start);
      lines.push_back (all.substr (start, end - start));
      start = end + 1;
    }
  return lines;
}

// Returns the first line that starts with PREFIX, or an empty string when there is none; the last
// check of the dump test uses that to show that a line is absent.
std::string
line_for (const std::vector<std::string> &lines, const std::string &prefix)
{
  for (const std::string &line : lines)
    if (line.compare (0, prefix.size (), prefix) == 0)
      return line;
  return "";
}

// Uses kezarch_new and not the look-up, so settings that are not made here stay unset and appear
// in the dump as null or 0.
TEST_F (KezarchTest, DumpListsSettingsInNameOrder)
{
  // Both lists end in a null pointer. A list holding nothing but that pointer is empty, which is
  // not the same as no list: below, the first prints nothing after the equals sign and the second
  // prints "(null)".
  static const char *const two[] = { "$", "#", nullptr };
  static const char *const none[] = { nullptr };
  struct kezarch_info info = iamcu_request ();
  struct kezarch *arch = kezarch_new (&info, nullptr);
  set_kezarch_stap_integer_prefixes (arch, two);
  set_kezarch_stap_register_prefixes (arch, none);
  set_kezarch_decr_pc_after_break (arch, 1);
  set_kezarch_num_regs (arch, 3);

  std::vector<std::string> lines = dump_lines (arch);
  kezarch_free (arch);

  // An ASSERT, because the code below indexes lines[0] and would read past the end of an empty
  // vector.
  ASSERT_GT (lines.size (), 150u);
  EXPECT_EQ (lines[0], "kezarch_dump: KEZ_NM_FILE = <not-defined>");
  for (size_t i = 2; i < lines.size (); i++)
    {
      /* Predicate lines sort with their setting.  */
      std::string a = lines[i - 1].substr (14), b = lines[i].substr (14);
      // A pair that begins with a predicate line is skipped. "read_pc_p()" would sort after a
      // following "read_pc =", because the underscore is above the space in ASCII.
      if (a.compare (0, 8, "kezarch_") == 0)
	continue;
      // On the right-hand side the prefix is cut off instead, so "kezarch_read_pc_p()" is compared
      // as "read_pc_p()" with the setting before it.
      if (b.compare (0, 8, "kezarch_") == 0)
	b = b.substr (8);
      EXPECT_LT (a, b) << "line " << i;
    }
  EXPECT_EQ (line_for (lines, "kezarch_dump: stap_integer_prefixes ="),
	     "kezarch_dump: stap_integer_prefixes = $, #");
  EXPECT_EQ (line_for (lines, "kezarch_dump: stap_register_prefixes ="),
	     "kezarch_dump: stap_register_prefixes = ");
  EXPECT_EQ (line_for (lines, "kezarch_dump: stap_integer_suffixes ="),
	     "kezarch_dump: stap_integer_suffixes = (null)");
  EXPECT_EQ (line_for (lines, "kezarch_dump: decr_pc_after_break ="),
	     "kezarch_dump: decr_pc_after_break = 0x0000000000000001");
  EXPECT_EQ (line_for (lines, "kezarch_dump: num_regs ="),
	     "kezarch_dump: num_regs = 3");
  EXPECT_EQ (line_for (lines, "kezarch_dump: bfd_arch_info ="),
	     "kezarch_dump: bfd_arch_info = iamcu");
  EXPECT_EQ (line_for (lines, "kezarch_dump: float_format ="),
	     "kezarch_dump: float_format = (null)");
  EXPECT_EQ (line_for (lines, "kezarch_dump: kezarch_read_pc_p() ="),
	     "kezarch_dump: kezarch_read_pc_p() = 0");
  EXPECT_EQ (line_for (lines, "kezarch_dump: gcore_bfd_target ="),
	     "kezarch_dump: gcore_bfd_target = (null)");
  EXPECT_EQ (line_for (lines, "kezarch_dump: tdep"), "");
}

} // namespace

namespace
{

// Needs an x86-64 Linux host, since the defaults it expects are those of the machine on which the
// tests run.
TEST_F (KezarchTest, RequestsAreCompletedFromTheDefaults)
{
  struct kezarch_info info;
  kezarch_info_init (&info);
  EXPECT_EQ (info.osabi, KEZ_OSABI_UNINITIALIZED);
  EXPECT_EQ (info.byte_order, BFD_ENDIAN_UNKNOWN);
  kezarch_info_fill (&info);
  ASSERT_NE (info.bfd_arch_info, nullptr);
  /* The host's architecture.  */
  EXPECT_STREQ (info.bfd_arch_info->printable_name, "i386:x86-64");
  EXPECT_EQ (info.byte_order, BFD_ENDIAN_LITTLE);
  EXPECT_EQ (info.byte_order_for_code, BFD_ENDIAN_LITTLE);
  /* This host's programs' OS/ABI.  */
  EXPECT_EQ (info.osabi, KEZ_OSABI_LINUX);

  /* A request that names its OS/ABI is not sniffed again; "none" still
     falls back to the default.  */
  kezarch_info_init (&info);
  info.osabi = KEZ_OSABI_SOLARIS;
  info.byte_order = BFD_ENDIAN_BIG;
  kezarch_info_fill (&info);
  EXPECT_EQ (info.osabi, KEZ_OSABI_SOLARIS);
  // byte_order_for_code was not given, so it follows the big-endian byte_order of the request and
  // not the little-endian default.
  EXPECT_EQ (info.byte_order_for_code, BFD_ENDIAN_BIG);
  kezarch_info_init (&info);
  info.osabi = KEZ_OSABI_UNKNOWN;
  kezarch_info_fill (&info);
  EXPECT_EQ (info.osabi, KEZ_OSABI_LINUX);
}

TEST_F (KezarchTest, UpdateSelectsAndKeepsTheArchitecture)
{
  struct kezarch_info info;
  kezarch_info_init (&info);
  info.bfd_arch_info = bfd_lookup_arch (bfd_arch_iamcu, 0);
  info.osabi = KEZ_OSABI_SVR4;
  ASSERT_EQ (kezarch_update_p (info), 1);
  struct kezarch *arch = target_kezarch ();
  // The request left byte_order out. Completing it gives little-endian, so the selected
  // architecture is the one the default request returns.
  EXPECT_EQ (arch, test_arch::get ());
  kezarch_debug = 1;
  EXPECT_EQ (kezarch_update_p (info), 1);
  EXPECT_NE (test_stderr_take ().find ("kezarch_update_p: Architecture "),
	     std::string::npos);
  EXPECT_EQ (target_kezarch (), arch);

  /* No init function accepts this one: the current architecture stays.  */
  test_arch::refuse_big_endian () = true;
  info.byte_order = BFD_ENDIAN_BIG;
  // Another OS/ABI that no other test here asks for, so that an architecture made earlier cannot
  // answer the request.
  info.osabi = KEZ_OSABI_QNXNTO;
  EXPECT_EQ (kezarch_update_p (info), 0);
  EXPECT_EQ (target_kezarch (), arch);
}

} // namespace

namespace
{

// The keys are only compared and never used to fetch data, so a null init function is enough here.
TEST_F (NoProgramTest, RegistrationKeysAreDistinct)
{
  const kezarch_data_key *a = kezarch_data_register_post (nullptr);
  const kezarch_data_key *b = kezarch_data_register_post (nullptr);
  EXPECT_NE (a, nullptr);
  EXPECT_NE (a, b);
  EXPECT_NE (objfile_registry_key_new_simple (),
	     objfile_registry_key_new_simple ());
}

} // namespace
