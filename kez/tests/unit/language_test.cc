/* The language registry: registration, look-ups, the language, range
   and case settings and their interplay.  */
#include "test-support.h"
#include "test-arch.h"

#include "cli/cli-decode.h"
#include "keztypes.h"
#include "language.h"
#include "language-setting.h"
#include "main.h"
#include "init.h"
#include "top.h"
#include "ui-file.h"
#include "ui-out.h"
#include "utils.h"
#include "no-program-fixture.h"
#include "names-paths-fixture.h"

#include <gtest/gtest.h>
#include <string>

namespace
{

// Drives the language registry through debugger commands given as text, then checks both the
// printed answer and the globals behind the settings. A command line goes to the interpreter, its
// captured output comes back as a string, and the C buffer is freed once copied; a null result
// becomes an empty string. The suite set-up builds the architecture, the output streams and two
// stand-alone descriptors once. Language, range and case settings are process-wide, so the main
// fixture resets them before and after its tests. Range errors and name comparison are also called
// directly, under two other fixtures.
std::string
run (const char *line)
{
  char *text = command_run_to_string (line, 0);
  std::string out = text != nullptr ? text : "";
  mem_free (text);
  return out;
}

/* Two test languages in the place of the language modules: one with C's
   defaults and one with Fortran's.  */
struct language_descriptor test_c_language;
struct language_descriptor test_fortran_language;

// The expensive state is made once for the suite, while SetUp and TearDown run for each test and
// deal only with the settings. A new test may thus change language, range or case settings freely,
// but must put back anything else it changes.
class LanguageTest : public ::testing::Test
{
protected:
  // The output builder that was current before the suite. It is static because the suite-level
  // functions that save and restore it have no test object.
  static inline struct ui_out *saved_uiout;

  static void
  SetUpTestSuite ()
  {
    test_streams_init ();
    /* Settings that take expressions evaluate them for the current
       architecture.  */
    test_arch::setup ();
    set_target_kezarch (test_arch::get ());
    saved_uiout = current_uiout;
    // The new builder belongs to this suite: TearDownTestSuite destroys it. It is in place before
    // test_debugger_init runs.
    current_uiout = cli_out_new (stdout_stream);
    test_debugger_init ();
    const struct language_descriptor *unknown
      = language_definition (language_unknown);
    // Copying the whole unknown descriptor first gives the new one a valid magic number and a
    // function in each slot that the unknown one fills. Only the fields that identify the language
    // are then replaced.
    test_c_language = *unknown;
    test_c_language.name = "c";
    test_c_language.natural_name = "C";
    test_c_language.code = language_c;
    test_fortran_language = *unknown;
    test_fortran_language.name = "fortran";
    test_fortran_language.natural_name = "Fortran";
    test_fortran_language.code = language_fortran;
    // These two defaults differ from C's, which is what makes the auto settings testable: going
    // from C to Fortran must turn range checking from off to on and case sensitivity to off.
    test_fortran_language.range_check = range_check_on;
    test_fortran_language.case_sensitivity = case_sensitive_off;
    // A language that already has a descriptor in this process keeps it. The copy is registered
    // only when the code is still free, so running beside real language modules does not register
    // a code twice.
    if (language_definition (language_c) == nullptr)
      language_register (&test_c_language);
    if (language_definition (language_fortran) == nullptr)
      language_register (&test_fortran_language);
  }

  static void
  TearDownTestSuite ()
  {
    // Destroy before restoring: current_uiout still names the suite's own builder here, and after
    // the assignment the pointer to it would be lost.
    out_destroy (current_uiout);
    current_uiout = saved_uiout;
  }

  void
  SetUp () override
  {
    test_streams_init ();
    // With range and case on auto, their values follow the language, so a value forced by an
    // earlier test cannot carry over into this one.
    run ("set language auto");
    run ("set check range auto");
    run ("set case-sensitive auto");
    language_select (language_auto);
    // Drops what the commands above wrote, so that the first test_stderr_take in a test sees only
    // that test's own output.
    test_stderr_take ();
  }

  /* Back to the debugger's own state for the tests that follow in the
     same process: C, with the settings that follow it.  */
  void
  TearDown () override
  {
    // The order matters: naming C first makes it the current language, and the return to auto then
    // leaves the mode automatic with C in force.
    run ("set language c");
    run ("set language auto");
    run ("set check range auto");
    run ("set case-sensitive auto");
    test_stdout_take ();
    test_stderr_take ();
  }
};

TEST_F (LanguageTest, LookUpsByCodeAndName)
{
  EXPECT_EQ (language_code_by_name ("c"), language_c);
  EXPECT_EQ (language_code_by_name ("fortran"), language_fortran);
  // An unknown name is no error; it maps to language_unknown, so callers have to compare against
  // that code.
  EXPECT_EQ (language_code_by_name ("no-such"), language_unknown);
  // The two look-ups by code treat a bad code differently: the name falls back to "Unknown", while
  // the descriptor look-up below gives a null pointer that callers must test.
  EXPECT_STREQ (language_name_by_code ((enum language) 99), "Unknown");
  EXPECT_STREQ (language_name_by_code (language_auto), "auto");
  EXPECT_STREQ (language_definition (language_auto)->name, "auto");
  EXPECT_EQ (language_definition ((enum language) nr_languages), nullptr);
}

TEST_F (LanguageTest, SetAndShowLanguage)
{
  // SetUp left the mode on auto and selected language_auto, hence "auto" both as the setting and
  // as the language in force.
  EXPECT_EQ (run ("show language"),
	     "The current source language is \"auto; currently auto\".\n");
  run ("set language c");
  EXPECT_EQ (language_mode, language_mode_manual);
  EXPECT_EQ (current_language_code (), language_c);
  // A manual setting moves the expected language along with the current one, so the two do not
  // count as a mismatch afterwards.
  EXPECT_EQ (expected_language, current_language);
  EXPECT_EQ (run ("show language"), "The current source language is \"c\".\n");
  // The return value is the language in force before the call, which lets a caller save and
  // restore it: going from C to Fortran returns language_c.
  EXPECT_EQ (language_select (language_fortran), language_c);
  EXPECT_EQ (current_language_code (), language_fortran);
  /* Selecting a code nobody registered changes nothing.  */
  EXPECT_EQ (language_select ((enum language) nr_languages), language_fortran);
  EXPECT_EQ (current_language_code (), language_fortran);
}

TEST_F (LanguageTest, DocumentationListsTheRealLanguages)
{
  std::string help = run ("help set language");
  EXPECT_NE (help.find ("Set the current source language.\n"
			"The currently understood settings are:\n\n"
			"local or auto    Automatic setting based on source "
			"file\n"),
	     std::string::npos)
    << help;
  EXPECT_NE (help.find ("c                Use the C language\n"),
	     std::string::npos)
    << help;
  EXPECT_NE (help.find ("fortran          Use the Fortran language\n"),
	     std::string::npos)
    << help;
  // The unknown and auto descriptors can be looked up like real languages but must not be offered
  // as such; automatic choice has its own "local or auto" line.
  EXPECT_EQ (help.find ("Use the Unknown language"), std::string::npos);
  EXPECT_EQ (help.find ("Use the Auto language"), std::string::npos);
}

TEST_F (LanguageTest, RangeCheckingFollowsTheLanguageUntilSet)
{
  run ("set language c");
  // Range checking is on auto here, so it takes the default of C, which is off.
  EXPECT_EQ (range_check_mode, range_check_off);
  const char *mismatch = "\nwarning: the current range check setting does "
			 "not match the language.\n\n";
  // The warning comes out at once because "warn" differs from C's "off". The value is still
  // accepted, as the next check shows.
  EXPECT_EQ (run ("set check range warn"), mismatch);
  EXPECT_EQ (range_check_mode, range_check_warn);
  // A value set by hand survives a change of language. It differs from Fortran's "on" too, so
  // "show" adds the same warning after its own line.
  run ("set language fortran");
  EXPECT_EQ (range_check_mode, range_check_warn);
  EXPECT_EQ (run ("show check range"),
	     std::string ("Range checking is \"warn\".\n") + mismatch);
  // Going back to auto recomputes the mode from the current language at once, without another "set
  // language": warn becomes Fortran's on.
  run ("set check range auto");
  EXPECT_EQ (range_check_mode, range_check_on);
  EXPECT_EQ (run ("show check range"),
	     "Range checking is \"auto; currently on\".\n");
}

TEST_F (LanguageTest, CaseSensitivityFollowsTheLanguage)
{
  run ("set language fortran");
  EXPECT_EQ (case_sensitivity, case_sensitive_off);
  EXPECT_EQ (run ("show case-sensitive"),
	     "Case sensitivity in name search is \"auto; currently off\".\n");
  // "on" contradicts Fortran's "off", so the command warns but still takes effect; auto then
  // brings back "off".
  EXPECT_NE (run ("set case-sensitive on")
	       .find ("the current case sensitivity setting does not match "
		      "the language."),
	     std::string::npos);
  EXPECT_EQ (case_sensitivity, case_sensitive_on);
  run ("set case-sensitive auto");
  EXPECT_EQ (case_sensitivity, case_sensitive_off);
}

TEST_F (LanguageTest, InfoPrintsOnlyWhenTheLanguageChanged)
{
  run ("set language c");
  // With 1 the function speaks only if the language has moved away from the one last set. Right
  // after "set language c" nothing has, so the output is empty.
  language_info_print (1);
  EXPECT_EQ (test_stdout_take (), "");
  // language_select changes the language in force behind the manual setting. The report therefore
  // names both: c as set, fortran as current.
  language_select (language_fortran);
  language_info_print (1);
  EXPECT_EQ (test_stdout_take (),
	     "Current language:  c\n"
	     "The current source language is \"fortran\".\n");
  // With 0 the report is printed regardless of a change, and it includes the range and case
  // settings.
  language_info_print (0);
  std::string full = test_stdout_take ();
  EXPECT_NE (full.find ("Range checking:    auto\n"), std::string::npos);
  EXPECT_NE (full.find ("Case sensitivity:  auto\n"), std::string::npos);
}

TEST_F (LanguageTest, RangeErrorsFollowRangeChecking)
{
  // The mode is written directly, past the command and its mismatch warning. TearDown's "set check
  // range auto" computes it afresh.
  range_check_mode = range_check_off;
  range_error_report ("index %d", 5);
  EXPECT_EQ (test_stderr_take (), "index 5\n");
  range_check_mode = range_check_warn;
  range_error_report ("index %d", 6);
  EXPECT_NE (test_stderr_take ().find ("index 6"), std::string::npos);
  // With checking on, the same call does not return but raises an error. The message then has no
  // trailing newline, unlike the line printed when checking is off.
  range_check_mode = range_check_on;
  std::string message;
  struct exception_record rec = test_run_caught (
    [] () { range_error_report ("index %d", 7); }, &message);
  EXPECT_EQ (rec.reason, EXC_REASON_ERROR);
  EXPECT_EQ (message, "index 7");
}

TEST_F (LanguageTest, RegistryDescriptorsRefuseToPrint)
{
  const struct language_descriptor *unknown
    = language_definition (language_unknown);
  std::string message;
  // The registry's placeholder functions raise an error instead of printing, so the call must run
  // under a catcher that hands back the message.
  test_run_caught (
    [&] () { unknown->print_char ('a', nullptr, stdout_stream); }, &message);
  EXPECT_EQ (message, "internal error - unimplemented function "
		      "unk_lang_printchar called.");
  test_run_caught ([&] () { unknown->parse_error ("x"); }, &message);
  EXPECT_EQ (message, "Attempted to parse an expression with unknown "
		      "language");
  // The parser slot reports failure by its value, 1, as yacc parsers do, and raises nothing; it is
  // parse_error that raises.
  EXPECT_EQ (unknown->parser (), 1);
  EXPECT_EQ (unknown->pass_by_reference (nullptr), 0);
  EXPECT_EQ (unknown->magic, (uint64_t) LANG_MAGIC);
}

TEST_F (LanguageTest, TypeSettings)
{
  /* "set debug overload" evaluates its argument.  */
  language_select (language_c);
  EXPECT_EQ (run ("show check type"), "Strict type checking is on.\n");
  run ("set check type off");
  EXPECT_EQ (strict_type_checking, 0);
  run ("set check type on");
  EXPECT_EQ (run ("show opaque-type-resolution"),
	     "Resolution of opaque struct/class/union types (if set before "
	     "loading symbols) is on.\n");
  // The argument is an expression, evaluated in the current language and architecture, not just a
  // string of digits.
  run ("set debug overload 2");
  EXPECT_EQ (overload_debug, 2u);
  EXPECT_EQ (run ("show debug overload"),
	     "Debugging of C++ overloading is 2.\n");
  // TearDown does not reset this setting, so the test puts it back to 0 itself.
  run ("set debug overload 0");
  std::string help = run ("help set check");
  EXPECT_NE (help.find ("set check range"), std::string::npos) << help;
  EXPECT_NE (help.find ("set check type"), std::string::npos) << help;
}

TEST_F (LanguageTest, WrongMagicIsAnInternalError)
{
  // In this style the child process starts the test program anew and runs just this test, which
  // works even if the parent has threads.
  GTEST_FLAG_SET (death_test_style, "threadsafe");
  static struct language_descriptor bad;
  bad = test_c_language;
  bad.name = "bad";
  bad.magic = 1;
  // The statement runs in the child only, so the failed registration never touches this process's
  // registry, and the name stays unknown here.
  EXPECT_DEATH (language_register (&bad), "");
  EXPECT_EQ (language_code_by_name ("bad"), language_unknown);
}

} // namespace

namespace
{

TEST_F (NoProgramTest, RangeErrorsFollowTheCheckingMode)
{
  // The mode is a global that outlives the test, so it is saved here and put back at the end.
  enum range_check saved = range_check_mode;
  range_check_mode = range_check_off;
  range_error_report ("index %d out of bounds", 7);
  EXPECT_EQ (test_stderr_take (), "index 7 out of bounds\n");
  range_check_mode = range_check_on;
  EXPECT_EQ (error_of ([] () { range_error_report ("index %d", 8); }),
	     "index 8");
  range_check_mode = saved;
}

} // namespace

/* Names equal but for blanks, and their case.  */
namespace
{

TEST_F (NamesPathsTest, NamesIgnoringSpace)
{
  // The result is 0 for a match, as with strcmp. The comparison is not symmetric: an argument list
  // left over in the first name is ignored, one left over in the second is a difference.
  EXPECT_EQ (names_equal_ignoring_space ("foo (int)", "foo"), 0);
  EXPECT_NE (names_equal_ignoring_space ("foo", "foo (int)"), 0);
  EXPECT_EQ (names_equal_ignoring_space ("a :: b", "a::b"), 0);
  EXPECT_NE (names_equal_ignoring_space ("ab", "abc"), 0);
  EXPECT_NE (names_equal_ignoring_space ("abc", "ab"), 0);
  EXPECT_NE (names_equal_ignoring_space ("Foo", "foo"), 0);
  // The function reads this global on each call, so the same pair "Foo" and "foo" goes from
  // different to equal with no other change.
  case_sensitivity = case_sensitive_off;
  EXPECT_EQ (names_equal_ignoring_space ("Foo", "foo"), 0);
}

} // namespace
