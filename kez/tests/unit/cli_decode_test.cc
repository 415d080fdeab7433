/* The command tree: look-up, abbreviations, ambiguity, aliases, prefixes,
   help, and set/show value parsing.  */
#include "test-support.h"
#include "test-arch.h"
#include "cli/cli-decode.h"
#include "cli/cli-setshow.h"
#include "ui-file.h"
#include "utils.h"

#include <climits>
#include <gtest/gtest.h>
#include <regex.h>
#include <string>
#include <vector>

namespace
{

// Does nothing. What counts is its address, by which RedefinitionKeepsAliases tells the old
// definition of "help" from the new one made with handler_b.
void
handler_a (char *, int)
{
}
void
handler_b (char *, int)
{
}

/* A small tree of its own, built afresh for each test.  */
class CommandTreeTest : public ::testing::Test
{
protected:
  struct cmd_list_element *list = nullptr;
  // Head of the list of "info" subcommands. install_prefix_cmd gets its address, so commands added
  // here later are found by a look-up that starts in the outer list, such as "info reg".
  struct cmd_list_element *info_list = nullptr;

  void
  SetUp () override
  {
    test_streams_init ();
    install_cmd ("help", COMMAND_SUPPORT, handler_a, "Print list of commands.",
		 &list);
    add_alias_cmd ("h", "help", COMMAND_SUPPORT, 1, &list);
    install_prefix_cmd ("info", COMMAND_STATUS, handler_a,
			"Generic command for showing things.", &info_list,
			"info ", 0, &list);
    install_cmd ("inferior", COMMAND_RUNNING, handler_a,
		 "Use this command to switch between inferiors.", &list);
    // An exact name wins over abbreviations: "inf" also begins "inferior", yet it must lead to
    // "info", while "infer" leads to "inferior".
    add_alias_cmd ("inf", "info", COMMAND_STATUS, 1, &list);
    install_cmd ("registers", COMMAND_NONE, handler_b,
		 "List of integer registers and their contents.", &info_list);
    install_cmd ("frame", COMMAND_NONE, handler_b,
		 "All about the selected stack frame.", &info_list);
    install_cmd ("functions", COMMAND_NONE, handler_b, "All function names.",
		 &info_list);
    install_cmd ("step", COMMAND_RUNNING, handler_a, "Step program.", &list);
    // Shares its first letters with "step" and "stepping". "step" is an exact match and runs,
    // whereas "ste" fits all three and is ambiguous.
    install_cmd ("stepi", COMMAND_RUNNING, handler_a, "Step one instruction.",
		 &list);
    install_cmd ("stepping", COMMAND_RUNNING, handler_a,
		 "Specify single-stepping behavior.", &list);
    // This name needs no blank before its argument: "!ls -l" splits into "!" and "ls -l".
    install_cmd ("!", COMMAND_SUPPORT, handler_b, "Run a shell command.",
		 &list);
  }

  /* Look TEXT up; returns the element's name and the argument left, or
     the error message.  */
  std::string
  lookup (const char *text, int allow_unknown = 0)
  {
    std::string result;
    std::string message;
    struct exception_record rec = test_run_caught (
      [&] () {
	// The look-up advances this cursor past the words it uses and the blanks behind them, so what
	// remains is the argument. "step 3" therefore gives "step|3".
	const char *cursor = text;
	struct cmd_list_element *c
	  = find_cmd_or_error (&cursor, list, "", allow_unknown, 1);
	// A null element is expected just for an unknown word with allow_unknown set; otherwise such a
	// word raises an error and this line is not reached.
	if (c == nullptr)
	  result = "<none>";
	else
	  result = std::string (c->name) + "|" + cursor;
      },
      &message);
    // A negative reason marks an error. RESULT is then still empty, so the message is returned in
    // its place.
    return rec.reason < 0 ? "error: " + message : result;
  }
};

// Serves two tables: in LookUp the text is a command line, in DocFirstLine it is a doc string and
// EXPECTED is the line printed for it.
struct lookup_case
{
  const char *text;
  const char *expected;
};

TEST_F (CommandTreeTest, LookUp)
{
  // Names match without regard to case. After a prefix the name returned is that of the subcommand
  // alone, so "info reg" gives "registers". Ambiguous candidates appear in the sorted order of the
  // list, and the alias "inf" is among them.
  const lookup_case cases[] = {
    { "help", "help|" },
    { "h", "help|" },
    { "info", "info|" },
    { "inf", "info|" },
    { "INFO", "info|" },
    { "iNFo", "info|" },
    { "infer", "inferior|" },
    { "info reg", "registers|" },
    { "i", "error: Ambiguous command \"i\": inf, inferior, info." },
    { "step 3", "step|3" },
    { "stepi", "stepi|" },
    { "!ls -l", "!|ls -l" },
    { "ste", "error: Ambiguous command \"ste\": step, stepi, stepping." },
    { "info f", "error: Ambiguous info command \"f\": frame, functions." },
    { "xyz", "error: Undefined command: \"xyz\".  Try \"help\"." },
    { "info bogus",
      "error: Undefined info command: \"bogus\".  Try \"help info\"." },
    /* After a prefix the message quotes every word left; a top-level
       word is quoted alone.  */
    { "info bogus more words",
      "error: Undefined info command: \"bogus more words\".  "
      "Try \"help info\"." },
    { "info bogus/x",
      "error: Undefined info command: \"bogus/x\".  Try \"help info\"." },
    { "xyz more words", "error: Undefined command: \"xyz\".  Try \"help\"." },
    { "", "error: Undefined command: \"\".  Try \"help\"." },
  };
  for (const lookup_case &c : cases)
    EXPECT_EQ (lookup (c.text), c.expected) << "for \"" << c.text << "\"";
}

TEST_F (CommandTreeTest, UnknownWordWithAllowUnknown)
{
  // The same word is an error in the LookUp table; with allow_unknown set it gives a null element
  // and no message.
  EXPECT_EQ (lookup ("xyz", 1), "<none>");
}

TEST_F (CommandTreeTest, NullCursorLacksCommand)
{
  std::string message;
  test_run_caught (
    [&] () {
      const char *cursor = nullptr;
      // The message names the kind of command that is lacking, taken from the prefix "info "
      // passed here.
      find_cmd_or_error (&cursor, list, "info ", 0, 1);
    },
    &message);
  EXPECT_EQ (message, "Lack of needed info command");
}

TEST_F (CommandTreeTest, LongAmbiguityListIsCut)
{
  // install_cmd is handed pointers into these strings, so they are static to outlive the test
  // body. All of them are made before the first pointer is taken, because growing the vector can
  // move them.
  static std::vector<std::string> names;
  // A static vector keeps its contents if the test runs again in the same process.
  names.clear ();
  // Counting from 100 gives every name three digits, so sorted order is also numeric order and the
  // first five are known.
  for (int i = 0; i < 30; i++)
    names.push_back ("zz-long-name-" + std::to_string (100 + i));
  for (const std::string &n : names)
    install_cmd (n.c_str (), COMMAND_NONE, handler_a, "Doc.", &list);
  std::string out = lookup ("zz");
  // Of the thirty matches five are named, 88 characters with their separators, and the dots follow
  // the last one without a comma.
  std::string expected
    = "error: Ambiguous command \"zz\": zz-long-name-100, "
      "zz-long-name-101, zz-long-name-102, zz-long-name-103, "
      "zz-long-name-104...";
  EXPECT_EQ (out, expected);
}

TEST_F (CommandTreeTest, ListIsSorted)
{
  std::vector<std::string> names;
  // SetUp installs "help" before "h" and "step" before "!", so the order seen here must come from
  // inserting each element in its place.
  for (struct cmd_list_element *c = list; c != nullptr; c = c->next)
    names.push_back (c->name);
  EXPECT_TRUE (std::is_sorted (names.begin (), names.end ()));
}

TEST_F (CommandTreeTest, RedefinitionKeepsAliases)
{
  // Installing a name again replaces its element. The alias "h" must then lead to the new one,
  // which the comparison of pointers below checks; an alias still tied to the old element would
  // fail it.
  struct cmd_list_element *c
    = install_cmd ("help", COMMAND_SUPPORT, handler_b, "New help.", &list);
  const char *cursor = "h";
  struct cmd_list_element *found
    = find_cmd_in_list (&cursor, list, nullptr, 1);
  EXPECT_EQ (found, c);
  EXPECT_TRUE (cmd_handler_is (found, handler_b));
  // Counts the entries of that name, as a replaced element left in the list would show up as a
  // second "help".
  int count = 0;
  for (struct cmd_list_element *e = list; e != nullptr; e = e->next)
    if (strcmp (e->name, "help") == 0)
      count++;
  EXPECT_EQ (count, 1);
}

TEST_F (CommandTreeTest, DeprecatedAliasWarnsOnce)
{
  /* Warnings resolve through the top-level list.  */
  install_cmd ("old-thing", COMMAND_NONE, handler_a, "Old.", &top_commands);
  struct cmd_list_element *alias
    = add_alias_cmd ("ot", "old-thing", COMMAND_NONE, 0, &top_commands);
  // The replacement named here supplies the "Use 'old-thing'." line of the warning.
  deprecate_cmd (alias, "old-thing");
  const char *cursor = "ot";
  find_cmd_in_list (&cursor, top_commands, nullptr, 1);
  EXPECT_EQ (test_stdout_take (),
	     "Warning: 'ot', an alias for the command 'old-thing' is "
	     "deprecated.\nUse 'old-thing'.\n\n");
  // The first look-up moved the cursor, so it is set back. The output was emptied by the take
  // above, so an empty result now means that no second warning was printed.
  cursor = "ot";
  find_cmd_in_list (&cursor, top_commands, nullptr, 1);
  EXPECT_EQ (test_stdout_take (), "");
}

TEST_F (CommandTreeTest, HelpClassEntryHasNoDispatch)
{
  // A null handler makes an entry that groups help text and cannot be run. invoke_cmd must report
  // this and not call through the null pointer.
  struct cmd_list_element *c
    = install_cmd ("data", COMMAND_DATA, nullptr, "Examining data.", &list);
  EXPECT_FALSE (cmd_has_dispatch (c));
  std::string message;
  test_run_caught ([&] () { invoke_cmd (c, nullptr, 0); }, &message);
  EXPECT_EQ (message, "Invalid command");
}

TEST_F (CommandTreeTest, DocFirstLine)
{
  // The text ends at a newline or a comma, and a closing period is dropped. A period inside a word
  // ends nothing, as "1.2" and ".kezinit" show. The first letter is raised to upper case, and an
  // empty doc prints nothing.
  const lookup_case cases[] = {
    { "Read commands from .kezinit files.",
      "Read commands from .kezinit files" },
    { "summary, then more", "Summary" },
    { "Two lines.\nSecond.", "Two lines" },
    { "Version 1.2 is here", "Version 1.2 is here" },
    { "", "" },
  };
  for (const lookup_case &c : cases)
    {
      print_doc_first_line (stdout_stream, c.text);
      EXPECT_EQ (test_stdout_take (), c.expected);
    }
}

TEST_F (CommandTreeTest, HelpOnPrefixListsSubcommands)
{
  // The prefix "info " is used twice: in front of each subcommand and, without its blank, in the
  // heading and the closing hint.
  print_cmd_help_list (info_list, "info ", COMMAND_NONE, stdout_stream);
  std::string out = test_stdout_take ();
  // rfind with position 0 can match just at the very start, so this checks what the output begins
  // with. The checks below accept their line anywhere.
  EXPECT_EQ (out.rfind ("List of info subcommands:\n\n", 0), 0u) << out;
  EXPECT_NE (out.find ("info frame -- All about the selected stack frame\n"),
	     std::string::npos)
    << out;
  EXPECT_NE (out.find ("info registers -- List of integer registers and "
		       "their contents\n"),
	     std::string::npos)
    << out;
  EXPECT_NE (out.find ("Type \"help info\" followed by info subcommand name "
		       "for full documentation.\n"),
	     std::string::npos)
    << out;
}

TEST_F (CommandTreeTest, AproposMatchesNamesAndDocs)
{
  regex_t rx;
  // "stack" occurs in no command name, just in the doc of "frame". The single hit thus proves that
  // docs are searched and that the search, begun at the outer list, goes down into "info".
  ASSERT_EQ (regcomp (&rx, "stack", REG_ICASE | REG_NOSUB), 0);
  apropos_search (stdout_stream, list, &rx, "");
  regfree (&rx);
  EXPECT_EQ (test_stdout_take (),
	     "info frame -- All about the selected stack frame\n");
}

TEST_F (CommandTreeTest, CompletionRelativeToWord)
{
  const char *line = "ste";
  // The result is an array ended by a null pointer. The strings and the array are separate
  // allocations, so each string is freed in the loop and the array after it.
  char **m = complete_from_cmd_list (list, line, line, 1);
  ASSERT_NE (m, nullptr);
  std::vector<std::string> got;
  for (char **p = m; *p != nullptr; p++)
    {
      got.push_back (*p);
      mem_free (*p);
    }
  mem_free (m);
  EXPECT_EQ (got, (std::vector<std::string>{ "step", "stepi", "stepping" }));

  /* The word starts two characters into the text.  */
  m = complete_from_cmd_list (list, line, line + 2, 1);
  ASSERT_NE (m, nullptr);
  EXPECT_STREQ (m[0], "ep");
}

TEST (ValidUserCommandName, Words)
{
  // Letters, digits, dashes and underscores may be mixed; an empty name, a blank or a dot makes
  // the name invalid.
  EXPECT_EQ (is_valid_user_cmd_name ("my-cmd_2"), 1);
  EXPECT_EQ (is_valid_user_cmd_name (""), 0);
  EXPECT_EQ (is_valid_user_cmd_name ("a b"), 0);
  EXPECT_EQ (is_valid_user_cmd_name ("a.b"), 0);
}

/* set/show value parsing.  */

class SetShowTest : public ::testing::Test
{
protected:
  // Each install call in these tests adds one element here and its counterpart to show_list. Both
  // start out null for every test, as gtest builds a new fixture object each time.
  struct cmd_list_element *set_list = nullptr;
  struct cmd_list_element *show_list = nullptr;

  void
  SetUp () override
  {
    test_streams_init ();
    /* Integer settings evaluate their text for the current
       architecture.  */
    test_arch::use_for_expressions ();
  }

  // Compares whole names and takes no abbreviations, so a test reaches exactly the setting it
  // names. Gives null if there is none.
  struct cmd_list_element *
  find (struct cmd_list_element *l, const char *n)
  {
    for (struct cmd_list_element *c = l; c != nullptr; c = c->next)
      if (strcmp (c->name, n) == 0)
	return c;
    return nullptr;
  }

  /* Set NAME from TEXT; return "ok" or the error text.  */
  std::string
  set (const char *name, const char *text)
  {
    std::string message;
    // The command takes a writable string, so the literal is copied. Null is passed on as null,
    // because a missing argument is a case of its own: it turns a boolean on but is an error for
    // an integer.
    char *copy = text != nullptr ? mem_strdup (text) : nullptr;
    struct exception_record rec = test_run_caught (
      [&] () { do_set_command (copy, 0, find (set_list, name)); }, &message);
    mem_free (copy);
    return rec.reason < 0 ? message : "ok";
  }

  // Returns what the show command printed. Taking the output also empties it, so the next row
  // starts clean.
  std::string
  show (const char *name)
  {
    test_run_caught (
      [&] () { do_show_command (nullptr, 0, find (show_list, name)); });
    return test_stdout_take ();
  }
};

struct set_case
{
  const char *setting;
  const char *input;
  const char *result;
  // Checked after a refused input too, where it must still be the value set by an earlier row.
  const char *shown;
};

TEST_F (SetShowTest, ParseTable)
{
  // The settings are given the addresses of these variables, and static storage keeps those valid
  // after the test body returns.
  static unsigned int u = 5;
  static int i = 5, zu = 5, b = 0, zi = 0;
  static enum auto_boolean ab = AUTO_BOOLEAN_AUTO;
  static char *str = nullptr, *file = nullptr;
  static const char att[] = "att", intel[] = "intel";
  // The table holds the same array objects that flavour points to, so the initial value is one of
  // its entries. A null pointer ends it.
  static const char *const flavours[] = { att, intel, nullptr };
  static const char *flavour = att;

  install_setshow_uinteger_cmd ("u", COMMAND_NONE, &u, "Set u.", "Show u.",
				nullptr, nullptr, nullptr, &set_list,
				&show_list);
  install_setshow_integer_cmd ("i", COMMAND_NONE, &i, "Set i.", "Show i.",
			       nullptr, nullptr, nullptr, &set_list,
			       &show_list);
  install_setshow_zuinteger_unlimited_cmd ("zu", COMMAND_NONE, &zu, "Set zu.",
					   "Show zu.", nullptr, nullptr,
					   nullptr, &set_list, &show_list);
  install_setshow_zinteger_cmd ("zi", COMMAND_NONE, &zi, "Set zi.", "Show zi.",
				nullptr, nullptr, nullptr, &set_list,
				&show_list);
  install_setshow_boolean_cmd ("b", COMMAND_NONE, &b, "Set b.", "Show b.",
			       nullptr, nullptr, nullptr, &set_list,
			       &show_list);
  install_setshow_auto_boolean_cmd ("ab", COMMAND_NONE, &ab, "Set ab.",
				    "Show ab.", nullptr, nullptr, nullptr,
				    &set_list, &show_list);
  install_setshow_string_cmd ("str", COMMAND_NONE, &str, "Set str.",
			      "Show str.", nullptr, nullptr, nullptr,
			      &set_list, &show_list);
  install_setshow_filename_cmd ("file", COMMAND_NONE, &file, "Set file.",
				"Show file.", nullptr, nullptr, nullptr,
				&set_list, &show_list);
  install_setshow_enum_cmd ("flavour", COMMAND_NONE, flavours, &flavour,
			    "Set flavour.", "Show flavour.", nullptr, nullptr,
			    nullptr, &set_list, &show_list);

  // The rows depend on their order. For "u" and "i" 0 means unlimited, while for "zu" -1 does and
  // 0 is a plain zero. In "str" the two characters \t become a tab that is shown as \t again, a
  // lone backslash at the end is dropped, and \000 ends the string early.
  const set_case cases[] = {
    { "u", "unlimited", "ok", "U is unlimited.\n" },
    { "u", "  unlimited", "ok", "U is unlimited.\n" },
    { "u", "7", "ok", "U is 7.\n" },
    { "u", "0", "ok", "U is unlimited.\n" },
    { "u", "4294967295", "integer 4294967295 out of range",
      "U is unlimited.\n" },
    { "u", "-1", "integer -1 out of range", "U is unlimited.\n" },
    { "u", nullptr,
      "Argument required (integer to set it to, or \"unlimited\".).",
      "U is unlimited.\n" },
    { "i", "2147483646", "ok", "I is 2147483646.\n" },
    { "i", "2147483647", "integer 2147483647 out of range",
      "I is 2147483646.\n" },
    { "i", "0", "ok", "I is unlimited.\n" },
    { "zu", "-1", "ok", "Zu is unlimited.\n" },
    { "zu", "unlimited", "ok", "Zu is unlimited.\n" },
    { "zu", "-2", "only -1 is allowed to set as unlimited",
      "Zu is unlimited.\n" },
    { "zu", "0", "ok", "Zu is 0.\n" },
    { "zi", "-5", "ok", "Zi is -5.\n" },
    { "zi", nullptr, "Argument required (integer to set it to.).",
      "Zi is -5.\n" },
    { "b", "on", "ok", "B is on.\n" },
    { "b", "of", "ok", "B is off.\n" },
    { "b", "ye", "ok", "B is on.\n" },
    { "b", "n", "ok", "B is off.\n" },
    { "b", nullptr, "ok", "B is on.\n" },
    { "b", "maybe", "\"on\" or \"off\" expected.", "B is on.\n" },
    { "ab", "-1", "ok", "Ab is auto.\n" },
    { "ab", "off", "ok", "Ab is off.\n" },
    { "ab", "a", "ok", "Ab is auto.\n" },
    { "ab", "-", "\"on\", \"off\" or \"auto\" expected.", "Ab is auto.\n" },
    { "str", "a\\tb\\", "ok", "Str is \"a\\tb\".\n" },
    { "str", "ends\\000here", "ok", "Str is \"ends\".\n" },
    { "file", "/tmp/x.log   ", "ok", "File is \"/tmp/x.log\".\n" },
    { "file", nullptr, "Argument required (filename to set it to.).",
      "File is \"/tmp/x.log\".\n" },
    { "flavour", "i", "ok", "Flavour is \"intel\".\n" },
    { "flavour", "att", "ok", "Flavour is \"att\".\n" },
    { "flavour", "x", "Undefined item: \"x\".", "Flavour is \"att\".\n" },
    { "flavour", nullptr,
      "Requires an argument. Valid arguments are att, intel.",
      "Flavour is \"att\".\n" },
  };
  for (const set_case &c : cases)
    {
      // The set must come before the show. A null input is replaced in the failure note, as a null
      // char pointer must not be streamed.
      EXPECT_EQ (set (c.setting, c.input), c.result)
	<< c.setting << " " << (c.input ? c.input : "(none)");
      EXPECT_EQ (show (c.setting), c.shown)
	<< c.setting << " " << (c.input ? c.input : "(none)");
    }
}

TEST (ParseBooleanWord, Abbreviations)
{
  // 1 is on, 0 is off and -1 is neither. No text at all counts as on, and so does "o", although it
  // begins both "on" and "off".
  const struct
  {
    const char *text;
    int expected;
  } cases[] = {
    { nullptr, 1 }, { "", 1 },	{ "  ", 1 },   { "o", 1 },   { "on", 1 },
    { "1", 1 },	    { "y", 1 }, { "e", 1 },    { "off", 0 }, { "n", 0 },
    { "d", 0 },	    { "0", 0 }, { "onx", -1 }, { "x", -1 },
  };
  for (const auto &c : cases)
    EXPECT_EQ (parse_boolean_word (c.text), c.expected)
      << (c.text ? c.text : "(null)");
}

TEST (UnlimitedWord, Recognised)
{
  EXPECT_TRUE (is_unlimited_word ("unlimited"));
  // Blanks on either side are ignored, but the word must be complete: unlike the boolean words it
  // has no short form.
  EXPECT_TRUE (is_unlimited_word ("  unlimited  "));
  EXPECT_FALSE (is_unlimited_word ("unlimitedx"));
  EXPECT_FALSE (is_unlimited_word ("unlim"));
}

}
