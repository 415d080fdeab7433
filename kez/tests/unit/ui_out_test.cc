/* The structured output layer and its console implementation: table
   protocol, alignment, redirection and misuse.  */
#include "test-support.h"
#include "ui-out.h"
#include "ui-file.h"
#include "utils.h"

#include <gtest/gtest.h>
#include <string>

namespace
{

// Drives the console implementation of the output layer and compares the characters it leaves in a
// memory stream. The fixture makes a stream and a uiout writing to it for each test; text () hands
// over what was written since its last call and empties the stream, so successive expectations in
// a test see their own output alone. A table is built in a fixed order: begin, one header per
// column, body, rows, end. The scoped begin calls return a cleanup mark, and running the cleanups
// down to it closes the table or row. Misuse of that order is checked in child processes, by the
// message they die with.
class UiOutTest : public ::testing::Test
{
protected:
  struct ui_file *stream = nullptr;
  struct ui_out *uiout = nullptr;

  void
  SetUp () override
  {
    test_streams_init ();
    stream = membuf_stream_new ();
    uiout = cli_out_new (stream);
  }

  void
  TearDown () override
  {
    // The uiout does not own the stream, which is deleted separately, and it goes first so that it
    // does not outlive the stream it writes to.
    out_destroy (uiout);
    stream_delete (stream);
  }

  std::string
  text ()
  {
    char *t = stream_collect_text (stream, nullptr);
    // The collected text is memory of its own, to be freed with mem_free, so it is copied before
    // that.
    std::string result (t);
    mem_free (t);
    stream_rewind (stream);
    return result;
  }
};

TEST_F (UiOutTest, TableRowsTakeTheColumnsWidthAndAlignment)
{
  // Two columns and one row. The header line comes from widths 5 and 3: "Num" gets two spaces
  // before it, "Ty" one after it, and each column ends in a separator.
  struct cleanup *mark = out_table_begin_scoped (uiout, 2, 1, "t");
  out_table_header (uiout, 5, OUT_ALIGN_RIGHT, "a", "Num");
  out_table_header (uiout, 3, OUT_ALIGN_LEFT, "b", "Ty");
  out_table_body (uiout);
  struct cleanup *row = out_tuple_begin_scoped (uiout, "row");
  out_field_string (uiout, "a", "ab");
  out_field_string (uiout, "b", "cd");
  cleanup_run_to (row);
  cleanup_run_to (mark);
  /* Header line, then the row: three spaces, the text, a separator; the
     second text, one padding space and a separator.  */
  EXPECT_EQ (text (), "  Num Ty  \n   ab cd  ");
}

TEST_F (UiOutTest, EmptyTablePrintsNothingAndTheNextOnePrints)
{
  // A row count of 0 silences the whole table, its header and even plain text, until the table is
  // closed. The second table shows that the silence ends there.
  struct cleanup *mark = out_table_begin_scoped (uiout, 1, 0, "empty");
  out_table_header (uiout, 4, OUT_ALIGN_LEFT, "x", "X");
  out_table_body (uiout);
  out_text (uiout, "hidden");
  cleanup_run_to (mark);
  EXPECT_EQ (text (), "");

  mark = out_table_begin_scoped (uiout, 1, 1, "full");
  out_table_header (uiout, 2, OUT_ALIGN_LEFT, "x", "X");
  out_table_body (uiout);
  out_tuple_begin (uiout, nullptr);
  out_field_int (uiout, "x", 7);
  out_tuple_end (uiout);
  cleanup_run_to (mark);
  EXPECT_EQ (text (), "X  \n7  ");
}

TEST_F (UiOutTest, FieldAlignment)
{
  const struct
  {
    int width;
    enum ui_align align;
    const char *value;
    const char *expected;
  } cases[] = {
    { 6, OUT_ALIGN_CENTER, "ab", "  ab   " },
    { 7, OUT_ALIGN_CENTER, "ab", "   ab   " },
    { 4, OUT_ALIGN_RIGHT, "ab", "  ab " },
    { 4, OUT_ALIGN_LEFT, "ab", "ab   " },
    { 1, OUT_ALIGN_LEFT, "abc", "abc " },
    { 4, OUT_ALIGN_NONE, "ab", "ab" },
  };
  // Width 6 leaves 4 spaces around "ab" when centred, 2 on each side, and the separator makes the
  // last 2 into 3. Width 7 leaves 5, and the odd one goes in front. A value wider than its column
  // is printed whole, and OUT_ALIGN_NONE drops both padding and separator.
  for (const auto &c : cases)
    {
      struct cleanup *mark = out_table_begin_scoped (uiout, 1, 1, nullptr);
      out_table_header (uiout, c.width, c.align, "f", "");
      out_table_body (uiout);
      // Drops the header line, so that the comparison below sees the field alone.
      text ();
      out_tuple_begin (uiout, nullptr);
      out_field_string (uiout, "f", c.value);
      out_tuple_end (uiout);
      cleanup_run_to (mark);
      EXPECT_EQ (text (), c.expected) << c.width << " " << c.align;
    }
}

TEST_F (UiOutTest, IntegersAndStreamsAsFields)
{
  // Outside a table a field has no column, hence no padding and no separator.
  out_field_int (uiout, "n", -42);
  EXPECT_EQ (text (), "-42");

  struct ui_file *mem = membuf_stream_new ();
  stream_puts ("from a stream", mem);
  out_field_stream (uiout, "s", mem);
  EXPECT_EQ (text (), "from a stream");
  /* The stream was rewound: now it is empty and gives a skipped field.  */
  out_field_stream (uiout, "s", mem);
  EXPECT_EQ (text (), "");
  out_field_int_aligned (uiout, 3, OUT_ALIGN_LEFT, "n", 5);
  EXPECT_EQ (text (), "5   ");
  stream_delete (mem);
}

TEST_F (UiOutTest, RedirectionStacks)
{
  struct ui_file *other = membuf_stream_new ();
  EXPECT_EQ (out_redirect (uiout, other), 0);
  out_text (uiout, "elsewhere");
  // A null stream takes the redirection back, and output goes to the first stream again.
  EXPECT_EQ (out_redirect (uiout, nullptr), 0);
  out_text (uiout, "here");
  EXPECT_EQ (text (), "here");
  char *t = stream_collect_text (other, nullptr);
  EXPECT_STREQ (t, "elsewhere");
  mem_free (t);
  stream_delete (other);

  // Swapping returns the stream used until now. The variable is free for a new stream, as the
  // earlier one was deleted above.
  struct ui_file *old
    = cli_out_swap_stream (uiout, other = membuf_stream_new ());
  EXPECT_EQ (old, stream);
  out_text (uiout, "swapped");
  EXPECT_EQ (text (), "");
  // The fixture's stream is put back before the other one is deleted, so that the uiout is not
  // left with a deleted stream.
  cli_out_swap_stream (uiout, stream);
  stream_delete (other);
}

TEST_F (UiOutTest, MessagesBelowTheVerbosityLevelOnly)
{
  // The verbosity level is 0 here, so a message of level 1 is dropped and one of level 0 is
  // printed.
  out_message (uiout, 1, "%s", "quiet");
  EXPECT_EQ (text (), "");
  out_message (uiout, 0, "%s %d", "loud", 3);
  EXPECT_EQ (text (), "loud 3");
}

TEST_F (UiOutTest, FlagsAndColumns)
{
  // The test returns the flag's own bits rather than 1, and this flag is set from the start.
  EXPECT_EQ (out_flags_test (uiout, OUT_FLAG_SOURCE_LIST),
	     OUT_FLAG_SOURCE_LIST);
  out_flags_clear (uiout, OUT_FLAG_SOURCE_LIST);
  EXPECT_EQ (out_flags_test (uiout, OUT_FLAG_SOURCE_LIST), 0);
  EXPECT_EQ (ui_out_is_mi_like_p (uiout), 0);
  EXPECT_EQ (out_verbosity_level (uiout), 0);

  int width = 0, align = 0;
  const char *name = nullptr;
  EXPECT_EQ (out_query_column (uiout, 1, &width, &align, &name), 0);
  struct cleanup *mark = out_table_begin_scoped (uiout, 1, 1, nullptr);
  out_table_header (uiout, 9, OUT_ALIGN_RIGHT, nullptr, "Hdr");
  // Columns count from 1 and can be asked for as soon as their header is given. The name returned
  // is the header text, not the column's id, which is null here.
  EXPECT_EQ (out_query_column (uiout, 1, &width, &align, &name), 1);
  EXPECT_EQ (width, 9);
  EXPECT_EQ (align, OUT_ALIGN_RIGHT);
  EXPECT_STREQ (name, "Hdr");
  EXPECT_EQ (out_query_column (uiout, 2, &width, &align, &name), 0);
  out_table_body (uiout);
  cleanup_run_to (mark);
}

TEST_F (UiOutTest, ObjectWithoutRedirectRefuses)
{
  // With no operation filled in, output calls do nothing, while redirection reports -1.
  static const struct ui_out_ops no_ops = {};
  struct ui_out *silent = out_new (&no_ops, nullptr, 0);
  EXPECT_EQ (out_redirect (silent, stream), -1);
  out_text (silent, "nothing");
  out_field_string (silent, "x", "nothing");
  EXPECT_EQ (text (), "");
  out_destroy (silent);
}

/* Misuse of the protocol is an internal error, which ends the program
   when it cannot ask whether to go on.  */
using UiOutDeathTest = UiOutTest;

static void
misuse_expect (struct ui_out *uiout, void (*misuse) (struct ui_out *),
	       const char *message)
{
  // The streams are set to stderr inside the child, because the death test matches MESSAGE, a
  // regular expression, against what the child writes there. The parent's streams stay as they
  // are.
  EXPECT_DEATH (
    {
      stderr_stream = stdio_stream_wrap (stderr);
      stdout_stream = stderr_stream;
      misuse (uiout);
    },
    message);
}

TEST_F (UiOutDeathTest, ProtocolMisuse)
{
  // In this style the child starts the test program anew and runs the fixture's SetUp again before
  // it reaches the statement.
  GTEST_FLAG_SET (death_test_style, "threadsafe");
  // Three columns are announced but two headers given, which is noticed when the body begins.
  misuse_expect (
    uiout,
    [] (struct ui_out *u) {
      out_table_begin_scoped (u, 3, 1, nullptr);
      out_table_header (u, 1, OUT_ALIGN_LEFT, "a", "a");
      out_table_header (u, 1, OUT_ALIGN_LEFT, "b", "b");
      out_table_body (u);
    },
    "number of headers differ from number of table columns\\.");
  misuse_expect (
    uiout,
    [] (struct ui_out *u) {
      out_table_begin_scoped (u, 1, 1, nullptr);
      out_field_int (u, "a", 1);
    },
    "table_body missing; table fields must be specified after "
    "table_body and inside a list\\.");
  // The innermost open level is a list, so it cannot be closed as a tuple.
  misuse_expect (
    uiout,
    [] (struct ui_out *u) {
      out_begin (u, OUT_LIST, nullptr);
      out_end (u, OUT_TUPLE);
    },
    "current_level \\(uiout\\)->type == type");
  misuse_expect (
    uiout, [] (struct ui_out *u) { out_end (u, OUT_TUPLE); },
    "uiout->level > 0");
  misuse_expect (
    uiout,
    [] (struct ui_out *u) {
      out_table_begin_scoped (u, 0, 1, nullptr);
      out_table_begin_scoped (u, 0, 1, nullptr);
    },
    "tables cannot be nested");
  misuse_expect (
    uiout, [] (struct ui_out *u) { out_table_end (u); },
    "misplaced table_end or missing table_begin\\.");
}

}
