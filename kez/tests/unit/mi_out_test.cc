/* The machine interface's records: their rendering, fields, tables and
   redirection, and the console streams that make one record per line.  */
#include "test-support.h"
#include "mi/mi-out.h"
#include "ui-out.h"
#include "ui-file.h"
#include "pager.h"
#include "utils.h"

#include <gtest/gtest.h>
#include <string>

namespace
{

// Drives a record writer through its field, tuple, list and table calls and compares the exact
// text that results. Output takes two steps: fields gather in uiout until record flushes them to
// the in-memory sink, then collect copies the sink's text and rewinds it, so a comparison sees
// only what came after the previous one. Tuples, lists and tables are closed by running the
// cleanup their opening call returned, inner before outer. The console streams write to the sink
// themselves, so their test reads it with collect alone.
std::string
collect (struct ui_file *stream)
{
  char *t = stream_collect_text (stream, nullptr);
  std::string result (t);
  mem_free (t);
  stream_rewind (stream);
  return result;
}

class MiOutTest : public ::testing::Test
{
protected:
  struct ui_file *sink = nullptr;
  struct ui_out *uiout = nullptr;

  void
  SetUp () override
  {
    test_streams_init ();
    sink = membuf_stream_new ();
    uiout = mi_output_new (2);
  }

  void
  TearDown () override
  {
    // The flag is global and the escaping test changes it; without this reset a later test could
    // get bytes above 0x7f as octal escapes.
    sevenbit_strings = 0;
    out_destroy (uiout);
    stream_delete (sink);
  }

  std::string
  record ()
  {
    mi_output_flush_to (uiout, sink);
    return collect (sink);
  }
};

TEST_F (MiOutTest, FirstFieldHasLeadingCommaAndValuesAreQuoted)
{
  out_field_int (uiout, "numchild", 0);
  out_field_string (uiout, "name", "v");
  EXPECT_EQ (record (), ",numchild=\"0\",name=\"v\"");
}

TEST_F (MiOutTest, NestedTuplesAndListsSeparateTheirItems)
{
  struct cleanup *list = out_list_begin_scoped (uiout, "l");
  for (int i = 0; i < 2; i++)
    {
      struct cleanup *tuple = out_tuple_begin_scoped (uiout, nullptr);
      out_field_int (uiout, "a", i);
      // A skipped field leaves neither a name nor a stray comma, so the expected text runs
      // straight from a to b.
      out_field_skip (uiout, "skipped");
      out_field_string (uiout, "b", "x");
      cleanup_run_to (tuple);
    }
  out_field_string (uiout, nullptr, "bare");
  cleanup_run_to (list);
  EXPECT_EQ (record (), ",l=[{a=\"0\",b=\"x\"},{a=\"1\",b=\"x\"},\"bare\"]");
}

TEST_F (MiOutTest, StringFieldsAreEscapedAsCStrings)
{
  struct
  {
    const char *input;
    int sevenbit;
    const char *expected;
  } cases[] = {
    { "a\tb\"c\\d", 0, ",s=\"a\\tb\\\"c\\\\d\"" },
    { "\x7f\x01\n\x1b", 0, ",s=\"\\177\\001\\n\\e\"" },
    { "\xe9", 1, ",s=\"\\351\"" },
    { "\xe9", 0, ",s=\"\xe9\"" },
  };
  // Byte 0xe9 is octal 351: it is escaped with the flag at 1 and passes through raw at 0, while
  // 0x7f becomes \177 even at 0.
  for (const auto &c : cases)
    {
      sevenbit_strings = c.sevenbit;
      out_field_string (uiout, "s", c.input);
      EXPECT_EQ (record (), c.expected) << c.input;
    }
}

TEST_F (MiOutTest, FormattedFieldIsWrittenUnescaped)
{
  out_field_printf (uiout, "f", "%s", "a\"b");
  EXPECT_EQ (record (), ",f=\"a\"b\"");
}

TEST_F (MiOutTest, TableRendersHeaderAndBody)
{
  struct cleanup *table = out_table_begin_scoped (uiout, 2, 1, "t");
  out_table_header (uiout, 3, OUT_ALIGN_LEFT, "c1", "One");
  out_table_header (uiout, 4, OUT_ALIGN_RIGHT, "c2", "Two");
  out_table_body (uiout);
  struct cleanup *row = out_tuple_begin_scoped (uiout, nullptr);
  out_field_string (uiout, "c1", "x");
  out_field_string (uiout, "c2", "y");
  cleanup_run_to (row);
  cleanup_run_to (table);
  EXPECT_EQ (record (),
	     ",t={nr_rows=\"1\",nr_cols=\"2\",hdr=[{width=\"3\","
	     "alignment=\"-1\",col_name=\"c1\",colhdr=\"One\"},{width=\"4\","
	     "alignment=\"1\",col_name=\"c2\",colhdr=\"Two\"}],"
	     "body=[{c1=\"x\",c2=\"y\"}]}");
}

TEST_F (MiOutTest, RedirectionSendsFieldsElsewhereAndBack)
{
  struct ui_file *other = membuf_stream_new ();
  out_redirect (uiout, other);
  out_field_string (uiout, "a", "1");
  // A null stream ends the redirection. Field a is already in the other stream and needs no flush
  // of the record to get there.
  out_redirect (uiout, nullptr);
  out_field_string (uiout, "b", "2");
  EXPECT_EQ (collect (other), ",a=\"1\"");
  EXPECT_EQ (record (), ",b=\"2\"");
  stream_delete (other);
}

TEST_F (MiOutTest, ConsoleStreamMakesOneRecordPerCompletedLine)
{
  struct ui_file *console = mi_console_file_create (sink, "~", '"');
  stream_puts ("Hello", console);
  EXPECT_EQ (collect (sink), "");
  stream_puts (" there\n", console);
  EXPECT_EQ (collect (sink), "~\"Hello there\\n\"\n");
  // The newline already sent the record, so a flush with nothing pending must not add an empty
  // one.
  stream_flush (console);
  EXPECT_EQ (collect (sink), "");
  stream_puts ("tail", console);
  stream_flush (console);
  EXPECT_EQ (collect (sink), "~\"tail\"\n");
  /* Any byte, NUL and quotes included, stays inside the c-string.  */
  stream_write (console, "a\0\"\\\n", 5);
  EXPECT_EQ (collect (sink), "~\"a\\000\\\"\\\\\\n\"\n");
  stream_delete (console);

  // With a quote character of 0 the text goes out neither quoted nor escaped, and the flush
  // supplies the closing newline.
  struct ui_file *events = mi_console_file_create (sink, "=", 0);
  stream_puts ("thread-created,id=\"1\"", events);
  stream_flush (events);
  EXPECT_EQ (collect (sink), "=thread-created,id=\"1\"\n");
  stream_delete (events);
}

} // namespace
