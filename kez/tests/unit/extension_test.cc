/* The extension-language registry, its hooks and the interrupt flag.  */
#include "test-support.h"
#include "utils.h"
#include "ui-file.h"
#include "extension.h"
#include "console-input.h"
#include "cli/cli-script.h"

#include <csignal>
#include <gtest/gtest.h>
#include <string>

namespace
{

/* The tests of the languages before any starts run in a fresh process:
   once another test has started the debugger's modules, Python is
   running.  */
class ExtensionTest : public ::testing::Test
{
protected:
  void
  SetUp () override
  {
    test_streams_init ();
    quit_flag_clear ();
  }
};

TEST_F (ExtensionTest, LanguageOfFile)
{
  struct file_case
  {
    const char *file;
    const char *language;
  };
  static const file_case cases[] = {
    { "x.py", "python" }, { "dir/pretty.py", "python" },
    { ".py", nullptr },	  { "x.scm", "quillon" },
    { "x.kez", nullptr }, { "x.pyc", nullptr },
  };
  for (const auto &c : cases)
    {
      const struct extension_language_defn *lang = ext_lang_of_file (c.file);
      if (c.language == nullptr)
	EXPECT_EQ (lang, nullptr) << c.file;
      else
	{
	  ASSERT_NE (lang, nullptr) << c.file;
	  EXPECT_STREQ (ext_lang_name (lang), c.language) << c.file;
	}
    }
}

TEST_F (ExtensionTest, Definitions)
{
  test_in_fresh_process ([] () {
    const struct extension_language_defn *kez
      = get_ext_lang_defn (EXT_LANG_KEZ);
    EXPECT_STREQ (ext_lang_capital_name (kez), "KEZ");
    EXPECT_STREQ (ext_lang_script_suffix (kez), ".kez");
    EXPECT_STREQ (ext_lang_auto_load_suffix (kez), "-kez.kez");
    EXPECT_TRUE (ext_lang_present (kez));
    EXPECT_NE (ext_lang_script_sourcer (kez), nullptr);
    EXPECT_EQ (ext_lang_active (), kez);

    const struct extension_language_defn *quillon
      = get_ext_lang_defn (EXT_LANG_QUILLON);
    EXPECT_STREQ (ext_lang_auto_load_suffix (quillon), "-kez.scm");
    EXPECT_FALSE (ext_lang_present (quillon));
    EXPECT_EQ (ext_lang_script_sourcer (quillon), nullptr);
    EXPECT_EQ (ext_lang_auto_load_enabled (quillon), 0);
    EXPECT_EQ (ext_lang_initialized_p (quillon), 0);

    const struct extension_language_defn *python
      = get_ext_lang_defn (EXT_LANG_PYTHON);
    EXPECT_STREQ (ext_lang_capital_name (python), "Python");
    EXPECT_TRUE (ext_lang_present (python));
    EXPECT_NE (ext_lang_script_sourcer (python), nullptr);
    /* The interpreter starts with the module initialisers only.  */
    EXPECT_EQ (ext_lang_initialized_p (python), 0);
  });
}

TEST_F (ExtensionTest, UnsupportedLanguages)
{
  std::string message;
  struct command_line cmd
  {
  };
  cmd.kind = control_quillon;
  test_run_caught ([&] () { eval_ext_lang_from_control_command (&cmd); },
		   &message);
  EXPECT_EQ (message, "Scripting in the \"Quillon\" language is not "
		      "supported in this copy of KEZ.");
}

TEST_F (ExtensionTest, HooksWithoutLanguages)
{
  test_in_fresh_process ([] () {
    EXPECT_EQ (apply_ext_lang_val_pretty_printer (nullptr, nullptr, 0, 0,
						  nullptr, 0, nullptr, nullptr,
						  nullptr),
	       0);
    struct ext_lang_type_printers *printers = ext_lang_type_printers_start ();
    EXPECT_EQ (apply_ext_lang_type_printers (printers, nullptr), nullptr);
    ext_lang_type_printers_free (printers);
    EXPECT_EQ (ext_lang_apply_frame_filter (nullptr, 0, 0, nullptr, 0, -1),
	       EXT_LANG_BT_NO_FILTERS);
    EXPECT_NE (breakpoint_ext_lang_cond_says_stop (nullptr), 0);
    EXPECT_EQ (ext_lang_with_bp_condition (nullptr, EXT_LANG_NONE), nullptr);
    EXPECT_EQ (ext_lang_matching_xmethod_workers (nullptr, "m"), nullptr);
    ext_lang_before_prompt ("(kez) ");
  });
}

TEST_F (ExtensionTest, QuitFlagIsConsumed)
{
  EXPECT_EQ (quit_requested (), 0);
  quit_flag_set ();
  EXPECT_EQ (quit_requested (), 1);
  EXPECT_EQ (quit_requested (), 0);
  quit_flag_set ();
  quit_flag_clear ();
  EXPECT_EQ (quit_requested (), 0);
}

void
other_handler (int)
{
}

TEST_F (ExtensionTest, ActivationSavesTheInterruptHandler)
{
  const struct extension_language_defn *kez = get_ext_lang_defn (EXT_LANG_KEZ);
  void (*before) (int) = signal (SIGINT, other_handler);

  /* A foreign handler is replaced and put back.  */
  struct active_ext_lang_state *state = ext_lang_activate (kez);
  EXPECT_EQ (signal (SIGINT, sigint_handler), sigint_handler);
  ext_lang_restore_previous (state);
  EXPECT_EQ (signal (SIGINT, SIG_DFL), other_handler);

  /* With the debugger's own handler in place nothing is put back.  */
  signal (SIGINT, sigint_handler);
  state = ext_lang_activate (kez);
  signal (SIGINT, SIG_DFL);
  ext_lang_restore_previous (state);
  EXPECT_EQ (signal (SIGINT, before), SIG_DFL);

  /* A pending interrupt stays pending across activation.  */
  quit_flag_set ();
  state = ext_lang_activate (kez);
  ext_lang_restore_previous (state);
  EXPECT_EQ (quit_requested (), 1);
}

}
