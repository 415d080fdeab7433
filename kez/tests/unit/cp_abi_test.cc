/* The C++ ABI selection layer: registry, switching, the automatic
   default, the wrappers' fallbacks and the cp-abi commands.  */
#include "test-support.h"
#include "cp-abi.h"
#include "language-code.h"
#include "cli/cli-decode.h"
#include "main.h"
#include "init.h"
#include "top.h"
#include "ui-file.h"
#include "ui-out.h"
#include "utils.h"

#include <gtest/gtest.h>
#include <string>

namespace
{

// Exercises the ABI selection layer with two hand-made records: one whose slots hold stubs that
// count, throw or return a constant, and one with nothing but its texts. The suite registers both,
// each test selects an ABI by function or by command, and the wrappers are then called to see how
// a slot's result or error reaches the caller. TearDown selects "auto" again after each test. The
// suite also replaces the current ui_out and puts the old one back at its end.
int vtable_shown;

// Counts its calls and ignores the value, so tests can pass null; they set the counter to 0 first.
void
test_show_vtable (struct value *)
{
  vtable_shown++;
}

// Throws instead of answering, so that a test can see the wrapper turn the error into a null type.
struct type *
failing_runtime_type (struct value *, int *, int *, int *)
{
  error_throw (ERR_MEMORY, "Cannot access memory at address 0x0");
}

// Throws the one error code whose message baseclass_offset replaces with its own.
int
unavailable_offset (struct type *, int, const kez_byte *, int, CORE_ADDR,
		    const struct value *)
{
  error_throw (ERR_NOT_AVAILABLE, "value is not available");
}

// Its error arrives as ERR_GENERIC, which baseclass_offset must pass on with the text unchanged.
int
generic_error_offset (struct type *, int, const kez_byte *, int, CORE_ADDR,
		      const struct value *)
{
  raise_error ("plain failure");
}

int
fixed_offset (struct type *, int, const kez_byte *, int, CORE_ADDR,
	      const struct value *)
{
  return 24;
}

// Both records have static storage and start zeroed, so each slot that the set-up does not assign
// is null. The empty-slot test depends on that for bare_abi.
struct cp_abi full_abi;
struct cp_abi bare_abi;

std::string
run (const char *line)
{
  char *text = command_run_to_string (line, 0);
  // A null result is treated as empty output; the text is copied because it is freed before the
  // return.
  std::string out = text != nullptr ? text : "";
  mem_free (text);
  return out;
}

class CpAbiTest : public ::testing::Test
{
protected:
  static inline struct ui_out *saved_uiout;

  static void
  TearDownTestSuite ()
  {
    // The ui_out made in SetUpTestSuite is destroyed before the pointer to it is overwritten.
    out_destroy (current_uiout);
    current_uiout = saved_uiout;
  }

  static void
  SetUpTestSuite ()
  {
    test_streams_init ();
    // The old ui_out is saved before it is replaced, and the streams are set up before that
    // because the new one writes to stdout_stream.
    saved_uiout = current_uiout;
    current_uiout = cli_out_new (stdout_stream);
    /* Start the debugger's modules once per test program.  */
    test_debugger_init ();
    full_abi.name = "test-full";
    full_abi.longname = "Test ABI with a vtable printer";
    full_abi.doc = "An ABI for tests";
    full_abi.show_vtable = test_show_vtable;
    full_abi.runtime_type = failing_runtime_type;
    full_abi.baseclass_offset = unavailable_offset;
    bare_abi.name = "a-name-longer-than-14";
    bare_abi.longname = "Bare";
    bare_abi.doc = "Nothing at all";
    /* The registry keeps its records for the life of the program and has
       room for a few only: the suite's records go in once however often
       the suite runs in it.  */
    if (cp_abi_lookup (full_abi.name) == nullptr)
      {
	cp_abi_register (&full_abi);
	cp_abi_register (&bare_abi);
      }
  }

  void
  TearDown () override
  {
    cp_abi_switch_to ("auto");
  }
};

TEST_F (CpAbiTest, ListsRegisteredAbisWithPadding)
{
  std::string out = run ("set cp-abi");
  EXPECT_NE (out.find ("The available C++ ABIs are:\n"), std::string::npos);
  EXPECT_NE (out.find ("  auto          "), std::string::npos) << out;
  // Names are padded to 14 columns: "test-full" has 9 characters and gets 5 blanks.
  EXPECT_NE (out.find ("  test-full     An ABI for tests\n"),
	     std::string::npos)
    << out;
  // This name has 21 characters, more than the column holds, so it is neither cut nor padded and
  // the description follows with no blank between.
  EXPECT_NE (out.find ("  a-name-longer-than-14Nothing at all\n"),
	     std::string::npos)
    << out;
  EXPECT_LT (out.find ("auto"), out.find ("test-full"));
}

TEST_F (CpAbiTest, SwitchAndShow)
{
  run ("set cp-abi test-full");
  EXPECT_EQ (run ("show cp-abi"),
	     "The currently selected C++ ABI is \"test-full\" "
	     "(Test ABI with a vtable printer).\n");
  EXPECT_STREQ (current_cp_abi.name, "test-full");
}

TEST_F (CpAbiTest, UnknownNameIsCaseSensitiveError)
{
  std::string msg;
  struct exception_record rec = test_run_caught (
    [] () {
      char line[] = "set cp-abi AUTO";
      run_command_line (line, 0);
    },
    &msg);
  EXPECT_EQ (rec.reason, EXC_REASON_ERROR);
  EXPECT_EQ (msg, "Could not find \"AUTO\" in ABI list");
  // A failed switch leaves the earlier selection in place.
  EXPECT_STREQ (current_cp_abi.name, "auto");
}

TEST_F (CpAbiTest, EmptySlotsGiveFixedAnswers)
{
  ASSERT_TRUE (cp_abi_switch_to ("a-name-longer-than-14"));
  // The selected ABI has no operations, so each wrapper has to raise its own message, and the null
  // arguments are never used by an ABI function.
  struct
  {
    const char *message;
    void (*call) ();
  } cases[] = {
    { "KEZ cannot print the vtable on this target",
      [] () { cxx_show_vtables (nullptr); } },
    { "KEZ does not support pointers to methods on this target",
      [] () { cxx_method_pointer_size (nullptr); } },
    { "KEZ does not support pointers to methods on this target",
      [] () { cxx_method_pointer_to_value (nullptr, nullptr); } },
    { "KEZ cannot find the typeid on this target",
      [] () { cxx_typeid_of (nullptr); } },
    { "KEZ cannot find the type for 'typeid' on this target",
      [] () { cxx_type_of_typeid (nullptr); } },
    { "KEZ cannot find the type from a std::type_info on this target",
      [] () { cxx_type_of_type_info (nullptr); } },
    { "KEZ cannot find the type name from a std::type_info on this target",
      [] () { cxx_type_name_of_type_info (nullptr); } },
    { "ABI doesn't define required function is_constructor_name",
      [] () { is_constructor_name ("x"); } },
    { "ABI doesn't define required function is_vtable_name",
      [] () { is_vtable_name ("x"); } },
  };
  for (const auto &c : cases)
    {
      std::string msg;
      struct exception_record rec = test_run_caught (c.call, &msg);
      EXPECT_EQ (rec.reason, EXC_REASON_ERROR);
      EXPECT_EQ (msg, c.message);
    }
  // These four wrappers do not treat an empty slot as an error: they answer null or 0.
  EXPECT_EQ (cxx_virtual_fn_field (nullptr, nullptr, 0, nullptr, 0), nullptr);
  EXPECT_EQ (cxx_value_rtti_type (nullptr, nullptr, nullptr, nullptr),
	     nullptr);
  EXPECT_EQ (cxx_skip_trampoline (nullptr, 0x1000), 0u);
  EXPECT_EQ (cxx_pass_by_reference (nullptr), 0);
}

TEST_F (CpAbiTest, RuntimeTypeErrorsGiveNoType)
{
  ASSERT_TRUE (cp_abi_switch_to ("test-full"));
  // The slot throws ERR_MEMORY, yet the caller gets a null type and no exception.
  EXPECT_EQ (cxx_value_rtti_type (nullptr, nullptr, nullptr, nullptr),
	     nullptr);
  vtable_shown = 0;
  cxx_show_vtables (nullptr);
  EXPECT_EQ (vtable_shown, 1);
}

TEST_F (CpAbiTest, BaseclassOffsetRewordsUnavailable)
{
  struct
  {
    int (*slot) (struct type *, int, const kez_byte *, int, CORE_ADDR,
		 const struct value *);
    int reason;
    enum errors error;
    const char *message;
  } cases[] = {
    { unavailable_offset, EXC_REASON_ERROR, ERR_NOT_AVAILABLE,
      "Cannot determine virtual baseclass offset of incomplete object" },
    { generic_error_offset, EXC_REASON_ERROR, ERR_GENERIC, "plain failure" },
    { fixed_offset, 0, ERR_NONE, nullptr },
  };
  for (const auto &c : cases)
    {
      // The slot is changed before the switch because current_cp_abi is a copy of the selected
      // record; a change made afterwards would leave the old function in that copy.
      full_abi.baseclass_offset = c.slot;
      ASSERT_TRUE (cp_abi_switch_to ("test-full"));
      int result = -1;
      std::string msg;
      struct exception_record rec = test_run_caught (
	[&] () {
	  result = baseclass_offset (nullptr, 0, nullptr, 0, 0, nullptr);
	},
	&msg);
      EXPECT_EQ (rec.reason, c.reason);
      // A row without a message expects the call to succeed and return the stub's 24 in place of
      // the initial -1.
      if (c.message != nullptr)
	{
	  // Rewording changes the text only: the code is still ERR_NOT_AVAILABLE, so callers can go on
	  // testing for it.
	  EXPECT_EQ (rec.error, c.error);
	  EXPECT_EQ (msg, c.message);
	}
      else
	EXPECT_EQ (result, 24);
    }
  // The record is shared by the whole suite, so the slot gets back the function assigned at
  // set-up.
  full_abi.baseclass_offset = unavailable_offset;
}

TEST_F (CpAbiTest, AutoDefaultFollowsTheNamedAbi)
{
  const char *saved_longname = cp_abi_lookup ("auto")->longname;
  std::string saved = saved_longname != nullptr ? saved_longname : "";
  // The long name has the form currently "NAME". The 11 characters up to and including the opening
  // quote are skipped, and 12 are taken off the length to drop the closing quote too: for
  // "test-full" the size is 21, which leaves 9.
  std::string saved_target
    = saved.empty () ? "" : saved.substr (11, saved.size () - 12);

  // "auto" has to be the current ABI here, so that the new default shows up in current_cp_abi
  // without another switch.
  cp_abi_switch_to ("auto");
  cp_abi_set_auto_default ("test-full");
  EXPECT_STREQ (current_cp_abi.longname, "currently \"test-full\"");
  EXPECT_STREQ (current_cp_abi.doc,
		"Automatically selected; currently \"test-full\"");
  // The selection keeps the name "auto"; just its texts and operations follow the default.
  EXPECT_STREQ (current_cp_abi.name, "auto");
  /* The current copy picked up the new operations.  */
  vtable_shown = 0;
  cxx_show_vtables (nullptr);
  EXPECT_EQ (vtable_shown, 1);

  // TearDown selects "auto" but does not change what it stands for, so the earlier default is put
  // back here.
  if (!saved_target.empty ())
    cp_abi_set_auto_default (saved_target.c_str ());
}

} // namespace
