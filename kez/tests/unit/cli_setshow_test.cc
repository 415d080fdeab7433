/* Settings: the kinds and cases the command-tree tests leave out, the set
   handler, escaped display and the show list.  */
#include "test-support.h"
#include "test-arch.h"
#include "cli/cli-decode.h"
#include "cli/cli-setshow.h"
#include "ui-file.h"
#include "ui-out.h"
#include "utils.h"
#include "observers.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

// Raised by count_handler and set to 0 in SetUp, so each test counts from zero.
int handler_calls;

void
count_handler (char *, int, struct cmd_list_element *)
{
  handler_calls++;
}

class SettingsTest : public ::testing::Test
{
protected:
  struct cmd_list_element *set_list = nullptr;
  struct cmd_list_element *show_list = nullptr;

  void
  SetUp () override
  {
    test_streams_init ();
    /* Integer settings evaluate their text for the current
       architecture.  */
    test_arch::use_for_expressions ();
    handler_calls = 0;
  }

  // Finds a setting by its full name, or gives null. Abbreviations are left to the command look-up
  // and do not work here.
  struct cmd_list_element *
  find (struct cmd_list_element *l, const char *n)
  {
    for (struct cmd_list_element *c = l; c != nullptr; c = c->next)
      if (strcmp (c->name, n) == 0)
	return c;
    return nullptr;
  }

  // Runs the set command on a writable copy of TEXT and gives "ok" or the error message. A null
  // TEXT stays null and stands for a command without argument.
  std::string
  set (const char *name, const char *text)
  {
    std::string message;
    char *copy = text != nullptr ? mem_strdup (text) : nullptr;
    struct exception_record rec = test_run_caught (
      [&] () { do_set_command (copy, 0, find (set_list, name)); }, &message);
    mem_free (copy);
    return rec.reason < 0 ? message : "ok";
  }

  std::string
  show (const char *name)
  {
    test_run_caught (
      [&] () { do_show_command (nullptr, 0, find (show_list, name)); });
    return test_stdout_take ();
  }
};

TEST_F (SettingsTest, MoreKinds)
{
  static unsigned int zu = 1;
  static char *raw = nullptr, *opt = nullptr, *file = nullptr;
  // "at" begins both other words, and "att" stands before it in the table. The exact word must
  // still win, while "a" fits all three and is refused as ambiguous.
  static const char at[] = "at", att[] = "att", atx[] = "atx";
  static const char *const words[] = { att, at, atx, nullptr };
  static const char *word = att;

  install_setshow_zuinteger_cmd ("zu", COMMAND_NONE, &zu, "Set zu.",
				 "Show zu.", nullptr, nullptr, nullptr,
				 &set_list, &show_list);
  install_setshow_string_noescape_cmd ("raw", COMMAND_NONE, &raw, "Set raw.",
				       "Show raw.", nullptr, nullptr, nullptr,
				       &set_list, &show_list);
  install_setshow_optional_filename_cmd ("opt", COMMAND_NONE, &opt, "Set opt.",
					 "Show opt.", nullptr, nullptr,
					 nullptr, &set_list, &show_list);
  install_setshow_filename_cmd ("file", COMMAND_NONE, &file, "Set file.",
				"Show file.", nullptr, nullptr, nullptr,
				&set_list, &show_list);
  install_setshow_enum_cmd ("word", COMMAND_NONE, words, &word, "Set word.",
			    "Show word.", nullptr, nullptr, nullptr, &set_list,
			    &show_list);

  // Gives "~" a known meaning, so that "~/x" must become "/home/tester/x". The 1 replaces a value
  // already set, and the change lasts for the rest of the process.
  setenv ("HOME", "/home/tester", 1);
  // "zu" takes the whole unsigned range, so 4294967295 and 0 are plain numbers here. "raw" keeps a
  // backslash and an n as two characters. "raw" and "opt" accept a missing argument, and show then
  // prints nothing. File names lose trailing blanks and tabs.
  const struct
  {
    const char *setting;
    const char *input;
    const char *result;
    const char *shown;
  } cases[] = {
    { "zu", "4294967295", "ok", "Zu is 4294967295.\n" },
    { "zu", "0", "ok", "Zu is 0.\n" },
    { "zu", "-1", "integer -1 out of range", "Zu is 0.\n" },
    { "zu", nullptr, "Argument required (integer to set it to.).",
      "Zu is 0.\n" },
    { "raw", "a\\nb", "ok", "Raw is \"a\\nb\".\n" },
    { "raw", nullptr, "ok", "" },
    { "opt", nullptr, "ok", "" },
    { "opt", "~/x  ", "ok", "Opt is \"/home/tester/x\".\n" },
    { "file", "~/logs/k.txt \t", "ok",
      "File is \"/home/tester/logs/k.txt\".\n" },
    { "word", "at", "ok", "Word is \"at\".\n" },
    { "word", "atx", "ok", "Word is \"atx\".\n" },
    { "word", "a", "Ambiguous item \"a\".", "Word is \"atx\".\n" },
    { "word", "atz more", "Undefined item: \"atz more\".",
      "Word is \"atx\".\n" },
  };
  for (const auto &c : cases)
    {
      EXPECT_EQ (set (c.setting, c.input), c.result)
	<< c.setting << " " << (c.input ? c.input : "(none)");
      EXPECT_EQ (show (c.setting), c.shown)
	<< c.setting << " " << (c.input ? c.input : "(none)");
    }
}

TEST_F (SettingsTest, StringsShowWithEscapes)
{
  static char *str = nullptr;
  install_setshow_string_cmd ("str", COMMAND_NONE, &str, "Set str.",
			      "Show str.", nullptr, nullptr, nullptr,
			      &set_list, &show_list);
  EXPECT_EQ (set ("str", "a\\001\"q\\\\"), "ok");
  // The octal escape has become the byte 1 and the doubled backslash a single one. The show below
  // turns both back into escapes and also puts a backslash before the quote.
  EXPECT_STREQ (str, "a\001\"q\\");
  EXPECT_EQ (show ("str"), "Str is \"a\\001\\\"q\\\\\".\n");
}

TEST_F (SettingsTest, HandlerRunsEvenWithoutChange)
{
  static int flag = 0;
  // count_handler takes the place of the set handler, which must run after each accepted value,
  // even when the second "on" changes nothing.
  install_setshow_boolean_cmd ("flag", COMMAND_NONE, &flag, "Set flag.",
			       "Show flag.", nullptr, count_handler, nullptr,
			       &set_list, &show_list);
  EXPECT_EQ (set ("flag", "on"), "ok");
  EXPECT_EQ (set ("flag", "on"), "ok");
  EXPECT_EQ (handler_calls, 2);
  /* A refused value does not reach the handler.  */
  EXPECT_EQ (set ("flag", "perhaps"), "\"on\" or \"off\" expected.");
  EXPECT_EQ (handler_calls, 2);
  EXPECT_EQ (flag, 1);
}

// Does nothing; it fills the handler argument of the prefixes and of "version", which these tests
// never run.
void
prefix_handler (char *, int)
{
}

TEST_F (SettingsTest, ShowListDescendsIntoPrefixes)
{
  static int a = 1, b = 0;
  static struct cmd_list_element *sub_set = nullptr, *sub_show = nullptr;
  install_setshow_boolean_cmd ("alpha", COMMAND_NONE, &a, "Set alpha.",
			       "Show state of alpha.", nullptr, nullptr,
			       nullptr, &set_list, &show_list);
  // sub_show is still empty at this point. The prefix keeps the address of the list head, so
  // "beta", added next, is found through it.
  install_prefix_cmd ("inner", COMMAND_NONE, prefix_handler, "Inner.",
		      &sub_show, "show inner ", 0, &show_list);
  install_setshow_boolean_cmd ("beta", COMMAND_NONE, &b, "Set beta.",
			       "Show beta.", nullptr, nullptr, nullptr,
			       &sub_set, &sub_show);
  // A command in the show list that is no setting; the output expected below has no line for it.
  install_cmd ("version", COMMAND_NO_SET, prefix_handler, "Version.",
	       &show_list);

  struct ui_out *saved = current_uiout;
  // print_show_list writes through the global current_uiout, so that is pointed at the captured
  // stream for the call. The new object is destroyed before the old pointer is put back, while it
  // can still be reached.
  current_uiout = cli_out_new (stdout_stream);
  print_show_list (show_list, 0, "");
  out_destroy (current_uiout);
  current_uiout = saved;
  // The name in front leaves out "show " but keeps the inner prefix, as in "inner beta". The
  // sentence comes from the doc: "Show state of alpha." turns into "State of alpha is on."
  EXPECT_EQ (test_stdout_take (), "alpha:  State of alpha is on.\n"
				  "inner beta:  Beta is off.\n");
}

}

namespace
{

// Lives outside the test because the observer is a plain function and cannot capture a local.
std::vector<std::string> announcements;

void
record_param_changed (const char *param, const char *value)
{
  announcements.push_back (std::string (param) + "=" + value);
}

TEST_F (SettingsTest, ChangesAreAnnouncedUnderTheFullName)
{
  static unsigned int width;
  static int secret, inner;
  static struct cmd_list_element *sub_set = nullptr, *sub_show = nullptr;
  static struct cmd_list_element *top = nullptr;
  // Assigned here and not in the declarations, since a static initializer runs just once and a
  // repeated test would start from the values left behind.
  width = 3;
  secret = 0;
  inner = 0;
  install_setshow_uinteger_cmd ("cmdlang-width", COMMAND_NONE, &width,
				"Set width.", "Show width.", nullptr, nullptr,
				nullptr, &set_commands, &show_list);
  // The maintenance class matters: this setting does change from 0 to 1 below, yet no announcement
  // is expected for it.
  install_setshow_boolean_cmd ("cmdlang-secret", COMMAND_MAINTENANCE, &secret,
			       "Set secret.", "Show secret.", nullptr, nullptr,
			       nullptr, &set_commands, &show_list);
  install_setshow_boolean_cmd ("inner", COMMAND_NONE, &inner, "Set inner.",
			       "Show inner.", nullptr, nullptr, nullptr,
			       &sub_set, &sub_show);
  // Ties sub_set to its prefix. The announced name "cmdlang-sub inner" is made from this prefix,
  // without the leading "set ".
  install_prefix_cmd ("cmdlang-sub", COMMAND_NONE, prefix_handler, "Sub.",
		      &sub_set, "set cmdlang-sub ", 0, &set_commands);
  install_prefix_cmd ("set", COMMAND_NONE, prefix_handler, "Set.",
		      &set_commands, "set ", 1, &top);

  struct observer *obs
    = observer_attach_command_param_changed (record_param_changed);
  announcements.clear ();
  auto set_in
    = [] (struct cmd_list_element *list, const char *name, const char *value) {
	for (struct cmd_list_element *c = list; c != nullptr; c = c->next)
	  if (strcmp (c->name, name) == 0)
	    {
	      char *copy = mem_strdup (value);
	      test_run_caught ([&] () { do_set_command (copy, 0, c); });
	      mem_free (copy);
	    }
      };
  // Unlimited is stored as 4294967295, which differs from 3 and is announced. The 0 on the next
  // line means the same value, so nothing changes and nothing is announced.
  set_in (set_commands, "cmdlang-width", "unlimited");
  set_in (set_commands, "cmdlang-width", "0");
  set_in (set_commands, "cmdlang-secret", "on");
  // inner is already 0, so "off" is no change; just the "on" that follows is announced.
  set_in (sub_set, "inner", "off");
  set_in (sub_set, "inner", "on");
  // Detached so that settings changed by later tests no longer reach the recorder.
  observer_detach_command_param_changed (obs);

  EXPECT_EQ (announcements,
	     (std::vector<std::string>{ "cmdlang-width=4294967295",
					"cmdlang-sub inner=on" }));
}

}
