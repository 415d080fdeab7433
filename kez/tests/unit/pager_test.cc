/* The pager: wrap points, tabs, bypasses, huge widths, tabular output and
   escaped characters.  The continue prompt is exercised on a terminal by
   the end-to-end tests.  */
#include "test-support.h"
#include "pager.h"
#include "interps.h"
#include "ui-file.h"
#include "ui-out.h"
#include "utils.h"

#include <climits>
#include <gtest/gtest.h>
#include <string>

namespace
{

// Creates one output object on a memory stream at the first call and returns the same one
// afterwards. The fixture's interpreter reaches it through the table below; its output is not read
// by the tests.
struct ui_out *
pager_test_ui_out (struct interp *)
{
  static struct ui_out *uiout;
  static struct ui_file *sink;
  if (uiout == nullptr)
    {
      sink = membuf_stream_new ();
      uiout = cli_out_new (sink);
    }
  return uiout;
}

void
pager_test_loop (void *)
{
}

// The entries are matched to the table's fields by position, so a change in the order of those
// fields must be followed here. Fields after the last entry are null.
const struct interp_proc_table pager_test_procs = {
  nullptr,	     nullptr, nullptr,	       nullptr,
  pager_test_ui_out, nullptr, pager_test_loop,
};

/* Paging is done only under a top-level interpreter, outside batch mode;
   each test sets the page size it needs.  */
class PagerTest : public ::testing::Test
{
protected:
  // The page size found by SetUp, put back by TearDown.
  unsigned int saved_height = 0, saved_width = 0;

  void
  SetUp () override
  {
    test_streams_init ();
    // The interpreter is made only when there is none at top level, so later tests in the same
    // process reuse the first one.
    if (interp_top_level () == nullptr)
      {
	// Kept across the creation and selection of the interpreter, so that current_uiout is the same
	// object before and after.
	struct ui_out *saved = current_uiout;
	struct interp *interp = interp_new ("pager-test", &pager_test_procs);
	interp_add (interp);
	interp_set (interp, 1);
	current_uiout = saved;
      }
    saved_height = page_height;
    saved_width = page_width;
    batch_mode = 0;
    pagination_enabled = 1;
    // No limit on the height, so the tests do not stop at a continue prompt. The width of 20 is
    // what the wrapping tests count against.
    page_height = UINT_MAX;
    page_width = 20;
    // Needed after each change of page_width, since the wrap buffer has to fit the new width.
    wrap_buffer_resize ();
    pager_reset ();
  }

  void
  TearDown () override
  {
    // Height and width return to the saved values; the two switches are set to 1 instead of being
    // restored.
    page_height = saved_height;
    page_width = saved_width;
    wrap_buffer_resize ();
    /* A test may end inside a line: later ones start at its beginning.  */
    pager_reset ();
    pagination_enabled = 1;
    batch_mode = 1;
  }
};

// A wrap point only marks a possible break. The column is 10 there, and the break is made once the
// following letters bring the line to the width of 20.
TEST_F (PagerTest, WrapPointBreaksTheLineAndIndents)
{
  stdout_puts_paged ("0123456789");
  pager_wrap_point ("    ");
  stdout_puts_paged ("abcdefghijklmno");
  /* The continuation carries the ten held-back characters after the
     indent, so the column is 14; without a wrap point the next full line
     is left to the terminal.  */
  stdout_puts_paged ("XYZ");
  stdout_puts_paged ("\n");
  EXPECT_EQ (test_stdout_take (), "0123456789\n    abcdefghijklmnoXYZ\n");
}

TEST_F (PagerTest, WithoutWrapPointTheTerminalWraps)
{
  // The 45 characters are more than two full widths, yet no newline may be added.
  std::string line (45, 'a');
  stdout_puts_paged ((line + "\n").c_str ());
  EXPECT_EQ (test_stdout_take (), line + "\n");
}

TEST_F (PagerTest, TabsAdvanceToTheNextMultipleOfEight)
{
  page_width = 10;
  wrap_buffer_resize ();
  // The tab moves the column from 5 to 8, so "abc" reaches the width of 10 and breaks at the wrap
  // point. Counted as a single column, the tab would leave room for it.
  stdout_puts_paged ("12345\t");
  pager_wrap_point ("");
  stdout_puts_paged ("abc\n");
  EXPECT_EQ (test_stdout_take (), "12345\t\nabc\n");

  // The tab takes the column from 8 to 16, past the width, with no wrap point set. The line then
  // counts as wrapped by the terminal and the column is back at 0, so start_fresh_line has nothing
  // to end.
  stdout_puts_paged ("12345678\t");
  EXPECT_EQ (test_stdout_take (), "12345678\t");
  start_fresh_line ();
  EXPECT_EQ (test_stdout_take (), "");
}

TEST_F (PagerTest, StartFreshLineOnlyAfterText)
{
  start_fresh_line ();
  EXPECT_EQ (test_stdout_take (), "");
  stdout_puts_paged ("x");
  start_fresh_line ();
  // The newline from the call before put the column at 0, so this second call writes nothing.
  start_fresh_line ();
  EXPECT_EQ (test_stdout_take (), "x\n");
}

// Sends 200 characters, ten times the width, by three routes that must not wrap: paging switched
// off, the error stream, and a memory stream.
TEST_F (PagerTest, BypassesWriteTextUnchanged)
{
  std::string line (200, 'b');

  pagination_enabled = 0;
  stdout_puts_paged (line.c_str ());
  pager_wrap_point ("  ");
  stdout_puts_paged (line.c_str ());
  EXPECT_EQ (test_stdout_take (), line + line);
  // Paging is on again for the next two routes, so that the stream alone is the reason they are
  // not wrapped.
  pagination_enabled = 1;

  stream_puts_paged (line.c_str (), stderr_stream);
  EXPECT_EQ (test_stderr_take (), line);

  struct ui_file *mem = membuf_stream_new ();
  stream_puts_paged (line.c_str (), mem);
  char *text = stream_collect_text (mem, nullptr);
  EXPECT_EQ (std::string (text), line);
  // The collected text belongs to the caller and is freed apart from the stream.
  mem_free (text);
  stream_delete (mem);
}

TEST_F (PagerTest, HugeAndUnlimitedWidthsNeverWrap)
{
  std::string line (300, 'c');
  // The first width is one below UINT_MAX and would be -2 as a signed int, so a signed comparison
  // would wrap at once. The wrap point at column 1 gives such a mistake a place to show.
  for (unsigned int width : { 4294967294u, (unsigned int) INT_MAX, UINT_MAX })
    {
      page_width = width;
      wrap_buffer_resize ();
      stdout_puts_paged ("x");
      pager_wrap_point ("    ");
      stdout_puts_paged (line.c_str ());
      stdout_puts_paged ("\n");
      EXPECT_EQ (test_stdout_take (), "x" + line + "\n") << width;
    }
}

// The width goes from 40 to unlimited while a wrap point is pending. The "abc" written before it
// must still come out, and the 100 characters after it stay on the same line.
TEST_F (PagerTest, NarrowingTheWidthDropsTheWrapPoint)
{
  page_width = 40;
  wrap_buffer_resize ();
  stdout_puts_paged ("abc");
  pager_wrap_point ("  ");
  page_width = UINT_MAX;
  wrap_buffer_resize ();
  std::string line (100, 'd');
  stdout_puts_paged (line.c_str ());
  EXPECT_EQ (test_stdout_take (), "abc" + line);
}

TEST_F (PagerTest, Tabular)
{
  page_width = 80;
  wrap_buffer_resize ();
  puts_filtered_tabular ("abc", 10, 0);
  puts_filtered_tabular ("de", 10, 0);
  puts_filtered_tabular ("f", 10, 1);
  // Each field is ten columns wide and a last argument of 1 aligns to the right. "de" leaves 8
  // blanks after it and "f" has 9 before it, which makes the 17.
  EXPECT_EQ (test_stdout_take (), "abc" + std::string (7, ' ') + "de"
				    + std::string (17, ' ') + "f");
  // Ends the line and discards the output, so the next part starts at column 0.
  stdout_puts_paged ("\n");
  test_stdout_take ();

  // With an unlimited width there are no columns to fill, and each text gets its own line.
  page_width = UINT_MAX;
  wrap_buffer_resize ();
  puts_filtered_tabular ("a", 10, 0);
  puts_filtered_tabular ("b", 10, 0);
  EXPECT_EQ (test_stdout_take (), "a\nb\n");
}

TEST_F (PagerTest, BatchModeLiftsThePageLimitsUntilTheCleanup)
{
  page_height = 30;
  page_width = 50;
  wrap_buffer_resize ();
  // Sets batch mode and lifts both limits at once. The old values come back only when the cleanups
  // are run down to the returned mark.
  struct cleanup *mark = batch_flag_set_and_restore_page_info ();
  EXPECT_EQ (batch_mode, 1);
  EXPECT_EQ (page_height, UINT_MAX);
  EXPECT_EQ (page_width, UINT_MAX);
  cleanup_run_to (mark);
  EXPECT_EQ (batch_mode, 0);
  EXPECT_EQ (page_height, 30u);
  EXPECT_EQ (page_width, 50u);
  /* The wrap buffer fits the restored width again.  */
  stdout_puts_paged (std::string (45, 'e').c_str ());
  pager_wrap_point ("  ");
  // Five of these digits bring the column from 45 to 50, so the line breaks at the wrap point and
  // the digits move behind the two-blank indent.
  stdout_puts_paged ("0123456789");
  EXPECT_EQ (test_stdout_take (), std::string (45, 'e') + "\n  0123456789");
}

TEST (CharPrintEscaped, Table)
{
  test_streams_init ();
  const struct
  {
    // 200 is octal 310: it is escaped under sevenbit and written raw without it. 150 is escaped as
    // \226 even without sevenbit.
    int c;
    // The delimiter of the surrounding text, or 0 for none. It decides the escaping: a backslash
    // is doubled only when there is a delimiter, and a quote is escaped only when it is that
    // delimiter.
    int quote;
    int sevenbit;
    const char *expected;
  } cases[] = {
    { 200, 0, 1, "\\310" },   { 200, 0, 0, "\xc8" },  { 11, 0, 0, "\\013" },
    { 7, 0, 0, "\\a" },	      { 27, '"', 0, "\\e" },  { 10, 0, 0, "\\n" },
    { 127, 0, 0, "\\177" },   { 150, 0, 0, "\\226" }, { '"', '"', 0, "\\\"" },
    { '\\', '"', 0, "\\\\" }, { '"', 0, 0, "\"" },    { '\\', 0, 0, "\\" },
    { '\'', '"', 0, "'" },    { 'x', 0, 0, "x" },
  };
  for (const auto &c : cases)
    {
      sevenbit_strings = c.sevenbit;
      char_print_escaped (c.c, c.quote, stdout_stream, 0);
      EXPECT_EQ (test_stdout_take (), c.expected) << c.c;
    }
  // The flag is global, so it must not keep the value of the last row.
  sevenbit_strings = 0;

  // The count of 3 carries the text past its NUL, which is written with three octal digits so that
  // the "b" after it stays separate.
  stream_put_escaped_n ("a\0b", 3, '\'', stdout_stream);
  EXPECT_EQ (test_stdout_take (), "a\\000b");
}

// The lengths go down as well as up: asking for 2 after 10 must not return the longer text.
TEST (SpacesText, Lengths)
{
  EXPECT_STREQ (spaces_text (3), "   ");
  EXPECT_STREQ (spaces_text (0), "");
  EXPECT_STREQ (spaces_text (10), "          ");
  EXPECT_STREQ (spaces_text (2), "  ");
}

}
