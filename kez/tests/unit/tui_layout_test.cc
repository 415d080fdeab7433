/* The text user interface's layouts, window look-up, line texts, status
   line, streams and commands, without a terminal.  */
#include "test-support.h"
#include "tui/tui-data.h"
#include "cli/cli-decode.h"
#include "main.h"
#include "init.h"
#include "target.h"
#include "top.h"
#include "ui-file.h"
#include "utils.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <string>

namespace
{

class TuiTest : public ::testing::Test
{
protected:
  static void
  SetUpTestSuite ()
  {
    test_streams_init ();
    test_debugger_init ();
  }

  void
  SetUp () override
  {
    saved_layout = tui_current_layout;
    saved_tab = tui_tab_width;
    test_stdout_take ();
    test_stderr_take ();
  }

  void
  TearDown () override
  {
    tui_current_layout = saved_layout;
    tui_tab_width = saved_tab;
  }

  enum tui_layout_type saved_layout;
  int saved_tab;
};

TEST_F (TuiTest, LayoutNamesAndTheirNeighbours)
{
  static const struct
  {
    enum tui_layout_type current;
    const char *name;
    enum tui_layout_type expected;
    int regs_type;
  } cases[] = {
    { SRC_COMMAND, "src", SRC_COMMAND, TUI_UNDEFINED_REGS },
    { DISASSEM_COMMAND, "sr", SRC_COMMAND, TUI_UNDEFINED_REGS },
    { SRC_COMMAND, "ASM", DISASSEM_COMMAND, TUI_UNDEFINED_REGS },
    { SRC_COMMAND, "split", SRC_DISASSEM_COMMAND, TUI_UNDEFINED_REGS },
    { SRC_COMMAND, "regs", SRC_DATA_COMMAND, TUI_UNDEFINED_REGS },
    { SRC_DISASSEM_COMMAND, "regs", DISASSEM_DATA_COMMAND,
      TUI_UNDEFINED_REGS },
    { DISASSEM_COMMAND, "$regs", DISASSEM_DATA_COMMAND,
      TUI_GENERAL_AND_SPECIAL_REGS },
    { SRC_DATA_COMMAND, "$gregs", SRC_DATA_COMMAND, TUI_GENERAL_REGS },
    { SRC_COMMAND, "$sregs", SRC_DATA_COMMAND, TUI_SPECIAL_REGS },
    { SRC_COMMAND, "$fregs", SRC_DATA_COMMAND, TUI_SFLOAT_REGS },
    { DISASSEM_DATA_COMMAND, "next", SRC_COMMAND, TUI_UNDEFINED_REGS },
    { UNDEFINED_LAYOUT, "next", SRC_COMMAND, TUI_UNDEFINED_REGS },
    { SRC_DISASSEM_COMMAND, "next", SRC_DATA_COMMAND, TUI_UNDEFINED_REGS },
    { SRC_COMMAND, "prev", DISASSEM_DATA_COMMAND, TUI_UNDEFINED_REGS },
    { UNDEFINED_LAYOUT, "prev", DISASSEM_DATA_COMMAND, TUI_UNDEFINED_REGS },
    { SRC_DATA_COMMAND, "prev", SRC_DISASSEM_COMMAND, TUI_UNDEFINED_REGS },
    { SRC_COMMAND, "srcx", UNDEFINED_LAYOUT, TUI_UNDEFINED_REGS },
    { SRC_COMMAND, "bogus", UNDEFINED_LAYOUT, TUI_UNDEFINED_REGS },
  };
  for (const auto &c : cases)
    {
      SCOPED_TRACE (c.name);
      tui_current_layout = c.current;
      int regs_type = -1;
      EXPECT_EQ (tui_layout_for_name (c.name, &regs_type), c.expected);
      EXPECT_EQ (regs_type, c.regs_type);
    }
  EXPECT_EQ (test_stderr_take (), "");
}

TEST_F (TuiTest, OneLetterOfSeveralNamesIsAmbiguous)
{
  for (const char *name : { "s", "$" })
    {
      int regs_type;
      EXPECT_EQ (tui_layout_for_name (name, &regs_type), UNDEFINED_LAYOUT);
      EXPECT_NE (test_stderr_take ().find ("Ambiguous command input."),
		 std::string::npos);
    }
}

TEST_F (TuiTest, SourceLinesExpandTabsAndControlCharacters)
{
  tui_tab_width = 8;
  static const struct
  {
    const char *prefix;
    const char *text;
    int width, offset;
    const char *expected;
  } cases[] = {
    /* The line number is padded to the next tab stop.  */
    { "12      ", "int x;", 40, 0, "12      int x;" },
    { "12      ", "\tx", 40, 0, "12              x" },
    { "12      ", "a\tb", 40, 0, "12      a       b" },
    { "1       ", "\001\177", 40, 0, "1       ^A^?" },
    /* At most width - 2 characters before the offset is applied.  */
    { "1       ", "abcdefghijklmnop", 12, 0, "1       ab" },
    { "1       ", "abcdefghij", 40, 9, "bcdefghij" },
    { "1       ", "ab", 40, 20, "" },
  };
  for (const auto &c : cases)
    {
      SCOPED_TRACE (c.text);
      EXPECT_EQ (tui_expand_line (c.prefix, c.text, c.width, c.offset),
		 c.expected);
    }
}

TEST_F (TuiTest, MarginMarksShowBreakpointsAndTheExecutionPoint)
{
  static const struct
  {
    int mode, exec;
    const char *expected;
  } cases[] = {
    { 0, 0, "   " },
    { 0, 1, "  >" },
    { TUI_BP_ENABLED, 0, "b+ " },
    { TUI_BP_ENABLED | TUI_BP_HIT, 1, "B+>" },
    { TUI_BP_DISABLED | TUI_BP_HARDWARE, 0,
      "h-"
      " " },
    { TUI_BP_ENABLED | TUI_BP_HIT | TUI_BP_HARDWARE, 0, "H+ " },
    /* A hardware flag alone marks nothing.  */
    { TUI_BP_HARDWARE, 0, "   " },
  };
  for (const auto &c : cases)
    {
      SCOPED_TRACE (c.expected);
      EXPECT_EQ (tui_margin_text (c.mode, c.exec), c.expected);
    }
}

TEST_F (TuiTest, StatusLineFitsTheTerminalAndCutsLongNames)
{
  int saved_width = tui_term_width;
  struct tui_locator_element saved = tui_locator.locator;
  tui_term_width = 80;
  tui_locator.locator = tui_locator_element ();
  tui_locator.locator.proc_name = "short_name";
  tui_locator.locator.line_no = 12;
  std::string text = tui_status_line_text ();
  EXPECT_EQ (text.size (), 80u);
  EXPECT_NE (text.find ("No process"), std::string::npos) << text;
  EXPECT_NE (text.find ("In: short_name "), std::string::npos) << text;
  EXPECT_NE (text.find ("Line: 12   PC: ??"), std::string::npos) << text;

  tui_locator.locator.proc_name = std::string (100, 'f');
  text = tui_status_line_text ();
  EXPECT_EQ (text.size (), 80u);
  size_t star = text.find ("f* Line: 12");
  EXPECT_NE (star, std::string::npos) << text;

  tui_locator.locator.line_no = 0;
  EXPECT_NE (tui_status_line_text ().find ("Line: ??"), std::string::npos);

  /* A narrow terminal drops parts instead of overflowing.  */
  tui_term_width = 20;
  EXPECT_EQ (tui_status_line_text ().size (), 20u);

  /* The pc is given up only when dropping the target and the process
     still leaves no room for the name: with exactly the least room (12)
     every part stays, one column less drops the target name alone.  */
  tui_locator.locator.proc_name = "short_name";
  tui_locator.locator.line_no = 12;
  std::string target = target_shortname_current ();
  int fixed = (int) std::min<size_t> (target.size (), 10)
	      + (int) strlen ("No process") + 4 + (int) strlen ("??") + 19;
  tui_term_width = fixed + 12;
  text = tui_status_line_text ();
  EXPECT_EQ (text.size (), (size_t) tui_term_width);
  EXPECT_NE (text.find ("Line: 12   PC: ??"), std::string::npos) << text;
  std::string head
    = target.empty () ? "No process" : target.substr (0, 10) + " No process";
  EXPECT_EQ (text.find (head), 0u) << text;
  tui_term_width = fixed + 11;
  text = tui_status_line_text ();
  EXPECT_EQ (text.find ("No process In: short_name"), 0u) << text;
  EXPECT_NE (text.find ("PC: ??"), std::string::npos) << text;
  tui_term_width = saved_width;
  tui_locator.locator = saved;
}

TEST_F (TuiTest, TwoWindowLayoutOnATerminalOf24Lines)
{
  /* The windows a layout makes stay for good: a process that laid none
     out before.  */
  test_in_fresh_process ([&] () {
    int saved_height = tui_term_height, saved_width = tui_term_width;
    tui_term_height = 24;
    tui_term_width = 80;
    ASSERT_EQ (TUI_CMD_WINDOW, nullptr);
    tui_current_layout = UNDEFINED_LAYOUT;
    EXPECT_EQ (tui_layout_set (SRC_COMMAND, TUI_UNDEFINED_REGS), 0);
    ASSERT_NE (TUI_SRC_WINDOW, nullptr);
    ASSERT_NE (TUI_CMD_WINDOW, nullptr);
    EXPECT_EQ (TUI_CMD_WINDOW->height, 8);
    EXPECT_EQ (TUI_CMD_WINDOW->origin_y, 16);
    EXPECT_EQ (TUI_SRC_WINDOW->height, 15);
    EXPECT_EQ (TUI_SRC_WINDOW->viewport_height, 13);
    EXPECT_EQ (TUI_SRC_WINDOW->origin_x, 3);
    EXPECT_EQ (TUI_SRC_WINDOW->width, 77);
    EXPECT_EQ (tui_src_margin.width, 3);
    EXPECT_EQ (tui_locator.origin_y, 15);

    /* Split: the two windows share a border line.  */
    /* Without a program there is no address to disassemble from; the
       windows are laid out before that is looked for.  */
    test_run_caught (
      [] () { tui_layout_set (SRC_DISASSEM_COMMAND, TUI_UNDEFINED_REGS); });
    EXPECT_EQ (tui_current_layout, SRC_DISASSEM_COMMAND);
    ASSERT_NE (TUI_DISASM_WINDOW, nullptr);
    EXPECT_EQ (TUI_SRC_WINDOW->height, 8);
    EXPECT_EQ (TUI_DISASM_WINDOW->origin_y, 7);
    EXPECT_EQ (TUI_DISASM_WINDOW->height, 8);
    EXPECT_EQ (tui_locator.origin_y, 15);
    ASSERT_EQ (tui_source_windows.size (), 2u);
    EXPECT_EQ (tui_source_windows[0], TUI_SRC_WINDOW);

    /* Window names, look-up by prefix and the cyclic order.  */
    EXPECT_STREQ (tui_window_name (TUI_DISASM_WINDOW), "ASM");
    EXPECT_EQ (tui_window_by_prefix (""), TUI_SRC_WINDOW);
    EXPECT_EQ (tui_window_by_prefix ("A"), TUI_DISASM_WINDOW);
    EXPECT_EQ (tui_window_by_prefix ("CMDX"), nullptr);
    EXPECT_EQ (tui_window_by_prefix ("cmd"), nullptr);
    /* Without a terminal only the command window counts as shown.  */
    EXPECT_EQ (tui_window_next_visible (TUI_CMD_WINDOW), nullptr);
    EXPECT_EQ (tui_window_prev_visible (TUI_CMD_WINDOW), nullptr);

    tui_term_height = saved_height;
    tui_term_width = saved_width;
  });
}

TEST_F (TuiTest, StringStreamsGrowAndRewind)
{
  struct ui_file *s = tui_stream_new_string (0);
  EXPECT_STREQ (tui_stream_text (s), "");
  stream_puts ("abc", s);
  stream_puts (std::string (300, 'x').c_str (), s);
  EXPECT_EQ (std::string (tui_stream_text (s)),
	     "abc" + std::string (300, 'x'));
  EXPECT_FALSE (stream_is_tty (s));
  stream_rewind (s);
  EXPECT_STREQ (tui_stream_text (s), "");
  stream_delete (s);
}

TEST_F (TuiTest, CommandsOutsideATerminal)
{
  EXPECT_EQ (test_command_output ("layout src"),
	     "error: TUI mode not allowed");
  EXPECT_EQ (test_command_output ("focus src"), "error: TUI mode not allowed");
  EXPECT_NE (test_command_output ("tui").find (
	       "\"tui\" must be followed by the name of a tui command."),
	     std::string::npos);
  EXPECT_NE (test_command_output ("tui reg").find (
	       "\"tui reg\" must be followed by the name of a tui reg "
	       "command."),
	     std::string::npos);
  EXPECT_EQ (test_command_output ("show tui border-kind"),
	     "The kind of border for TUI windows is \"acs\".\n");
  test_command_output ("set tui active-border-mode reverse");
  EXPECT_EQ (test_command_output ("show tui active-border-mode"),
	     "The attribute mode to use for the active TUI window border is "
	     "\"reverse\".\n");
  test_command_output ("set tui active-border-mode bold-standout");
}

} // namespace
