/* The machine interface's ground: record rendering, console streams,
   line parsing, option reading and the command table.  */
#include "test-support.h"
#include "test-arch.h"
#include "test-target.h"
#include "mi/mi-out.h"
#include "mi/mi-parse.h"
#include "mi/mi-cmds.h"
#include "target.h"
#include "ui-out.h"
#include "ui-file.h"
#include "pager.h"
#include "utils.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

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
  stream_flush (console);
  EXPECT_EQ (collect (sink), "");
  stream_puts ("tail", console);
  stream_flush (console);
  EXPECT_EQ (collect (sink), "~\"tail\"\n");
  /* Any byte, NUL and quotes included, stays inside the c-string.  */
  stream_write (console, "a\0\"\\\n", 5);
  EXPECT_EQ (collect (sink), "~\"a\\000\\\"\\\\\\n\"\n");
  stream_delete (console);

  struct ui_file *events = mi_console_file_create (sink, "=", 0);
  stream_puts ("thread-created,id=\"1\"", events);
  stream_flush (events);
  EXPECT_EQ (collect (sink), "=thread-created,id=\"1\"\n");
  stream_delete (events);
}

class MiParseTest : public ::testing::Test
{
protected:
  void
  SetUp () override
  {
    test_streams_init ();
    mi_command_table_build ();
  }

  /* The error message of parsing LINE, or "" when it parses.  */
  std::string
  parse_error (const char *line)
  {
    char *token = nullptr;
    struct mi_parsed_command *cmd = nullptr;
    struct exception_record rec;
    catch_exceptions_run (&rec, EXC_MASK_ALL,
			  [&] () { cmd = mi_parse_line (line, &token); });
    mem_free (token);
    mi_parsed_command_free (cmd);
    return rec.reason < 0 ? std::string (rec.message) : std::string ();
  }
};

TEST_F (MiParseTest, TokenCommandAndKind)
{
  char *token = nullptr;
  struct mi_parsed_command *cmd = mi_parse_line ("123-break-list", &token);
  EXPECT_STREQ (token, "123");
  EXPECT_EQ (cmd->kind, MI_COMMAND);
  EXPECT_STREQ (cmd->command, "break-list");
  EXPECT_STREQ (cmd->token, "123");
  mi_parsed_command_free (cmd);
  mem_free (token);

  cmd = mi_parse_line ("123 -break-list", &token);
  EXPECT_EQ (cmd->kind, CLI_COMMAND);
  EXPECT_STREQ (cmd->command, "-break-list");
  mi_parsed_command_free (cmd);
  mem_free (token);
}

TEST_F (MiParseTest, GlobalOptions)
{
  char *token = nullptr;
  struct mi_parsed_command *cmd
    = mi_parse_line ("-exec-next --thread 2 --frame 0", &token);
  EXPECT_EQ (cmd->thread, 2);
  EXPECT_EQ (cmd->frame, 0);
  EXPECT_EQ (cmd->argc, 0);
  mi_parsed_command_free (cmd);
  mem_free (token);

  cmd = mi_parse_line ("-exec-run --all --thread-group i1", &token);
  EXPECT_EQ (cmd->all, 1);
  EXPECT_EQ (cmd->thread_group, 1);
  mi_parsed_command_free (cmd);
  mem_free (token);

  cmd = mi_parse_line ("-exec-interrupt --all", &token);
  EXPECT_EQ (cmd->all, 1);
  mi_parsed_command_free (cmd);
  mem_free (token);
}

TEST_F (MiParseTest, Errors)
{
  struct
  {
    const char *line;
    const char *message;
  } cases[] = {
    { "12-foo", "Undefined MI command: foo" },
    { "-exec-next --thread 2x", "Invalid value for the '--thread' option" },
    { "-exec-next --thread 1 --thread 2", "Duplicate '--thread' option" },
    { "-exec-run --thread-group 1", "Invalid thread group id" },
    { "-exec-run --language klingon", "Invalid --language argument: klingon" },
    { "-var-create a \"x\"y",
      "Problem parsing arguments: var-create a \"x\"y" },
    { "-var-create a \"x", "Problem parsing arguments: var-create a \"x" },
    { "-var-create a \"\\0\"",
      "Problem parsing arguments: var-create a \"\\0\"" },
    /* An octal escape is a byte: one of 0 in three digits is a NUL too.  */
    { "-var-create a \"\\400\"",
      "Problem parsing arguments: var-create a \"\\400\"" },
  };
  for (const auto &c : cases)
    EXPECT_EQ (parse_error (c.line), c.message) << c.line;
}

TEST_F (MiParseTest, CStringArguments)
{
  char *token = nullptr;
  struct mi_parsed_command *cmd
    = mi_parse_line ("-var-create \"a\\tb\" \"\" \"q\\\"\\101\"", &token);
  ASSERT_EQ (cmd->argc, 3);
  EXPECT_STREQ (cmd->argv[0], "a\tb");
  EXPECT_STREQ (cmd->argv[1], "");
  EXPECT_STREQ (cmd->argv[2], "q\"A");
  EXPECT_EQ (cmd->argv[3], nullptr);
  mi_parsed_command_free (cmd);
  mem_free (token);
}

TEST_F (MiParseTest, GetoptReadsOptionsUntilTheFirstOperand)
{
  static const struct mi_option opts[]
    = { { "c", 7, 1 }, { "x", 8, 0 }, { nullptr, 0, 0 } };
  char arg0[] = "-c", arg1[] = "cond", arg2[] = "foo";
  char *argv[] = { arg0, arg1, arg2, nullptr };
  int index = 0;
  char *arg = nullptr;
  EXPECT_EQ (mi_getopt_strict ("-p", 3, argv, opts, &index, &arg), 7);
  EXPECT_STREQ (arg, "cond");
  EXPECT_EQ (mi_getopt_strict ("-p", 3, argv, opts, &index, &arg), -1);
  EXPECT_EQ (index, 2);

  char dashdash[] = "--", unknown[] = "-z";
  char *argv2[] = { dashdash, unknown, nullptr };
  index = 0;
  EXPECT_EQ (mi_getopt_strict ("-p", 2, argv2, opts, &index, &arg), -1);
  EXPECT_EQ (index, 1);
  EXPECT_EQ (mi_getopt_lenient ("-p", 2, argv2, opts, &index, &arg), -1);
  EXPECT_EQ (index, 1);
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ALL, [&] () {
    mi_getopt_strict ("-p", 2, argv2, opts, &index, &arg);
  });
  EXPECT_STREQ (rec.message, "-p: Unknown option ``z''");

  char *argv3[] = { arg0, nullptr };
  index = 0;
  catch_exceptions_run (&rec, EXC_MASK_ALL, [&] () {
    mi_getopt_strict ("-p", 1, argv3, opts, &index, &arg);
  });
  EXPECT_STREQ (rec.message, "-p: Option -c requires an argument");
}

TEST_F (MiParseTest, PrintValuesArgument)
{
  EXPECT_EQ (mi_parse_print_values_arg ("0"), PRINT_NO_VALUES);
  EXPECT_EQ (mi_parse_print_values_arg ("--all-values"), PRINT_ALL_VALUES);
  EXPECT_EQ (mi_parse_print_values_arg ("2"), PRINT_SIMPLE_VALUES);
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ALL,
			[&] () { mi_parse_print_values_arg ("3"); });
  EXPECT_STREQ (
    rec.message,
    "Unknown value for PRINT_VALUES: must be: 0 or \"--no-values\","
    " 1 or \"--all-values\", 2 or \"--simple-values\"");
}

TEST_F (MiParseTest, CommandTableFindsEveryCommandAndNothingElse)
{
  for (const char *name :
       { "ada-task-info", "var-update", "break-list", "kez-version",
	 "data-read-memory-bytes", "thread-select" })
    EXPECT_NE (mi_command_lookup (name), nullptr) << name;
  for (const char *name : { "", "foo", "var-updat", "-var-update" })
    EXPECT_EQ (mi_command_lookup (name), nullptr) << name;
  const struct mi_command_entry *e = mi_command_lookup ("break-list");
  EXPECT_STREQ (e->cli_command, "info break");
  EXPECT_EQ (e->cli_takes_args, 0);
  EXPECT_EQ (e->handler, nullptr);
  EXPECT_EQ (mi_command_lookup ("break-insert")->suppress_flag,
	     &mi_suppress_notification.breakpoint);
}

} // namespace

namespace
{

/* The memory-reading commands over a test process whose memory the
   tests lay out.  */
class MiDataReadTest : public ::testing::Test
{
protected:
  struct ui_out *uiout = nullptr;
  struct ui_out *saved = nullptr;
  struct ui_file *sink = nullptr;

  void
  SetUp () override
  {
    test_arch::use_for_expressions ();
    test_target::spaces_setup ();
    test_target::push ();
    uiout = mi_output_new (2);
    sink = membuf_stream_new ();
    saved = current_uiout;
    current_uiout = uiout;
  }

  void
  TearDown () override
  {
    current_uiout = saved;
    out_destroy (uiout);
    stream_delete (sink);
    pop_all_targets ();
  }

  /* The fields the command HANDLER wrote for the arguments ARGS, or the
     message of its error.  */
  std::string
  run (mi_cmd_argv_ftype *handler, std::vector<std::string> args)
  {
    std::vector<char *> argv;
    for (std::string &a : args)
      argv.push_back (a.data ());
    argv.push_back (nullptr);
    std::string message;
    struct exception_record rec = test_run_caught (
      [&] () { handler ("", argv.data (), (int) args.size ()); }, &message);
    mi_output_flush_to (uiout, sink);
    char *text = stream_collect_text (sink, nullptr);
    std::string fields (text);
    mem_free (text);
    stream_rewind (sink);
    return rec.reason < 0 ? message : fields;
  }
};

TEST_F (MiDataReadTest, ReadMemoryHoldsWhatReadsAndRefusesOverflowingSizes)
{
  test_target::fill (0x4000, 4, 0x41);
  EXPECT_EQ (
    run (mi_cmd_data_read_memory, { "0x4000", "x", "1", "2", "3", "." }),
    ",addr=\"0x00004000\",nr-bytes=\"4\",total-bytes=\"6\","
    "next-row=\"0x00004003\",prev-row=\"0x00003ffd\","
    "next-page=\"0x00004006\",prev-page=\"0x00003ffa\","
    "memory=[{addr=\"0x00004000\",data=[\"0x41\",\"0x42\",\"0x43\"],"
    "ascii=\"ABC\"},{addr=\"0x00004003\",data=[\"0x44\",\"N/A\","
    "\"N/A\"],ascii=\"DXX\"}]");
  const struct
  {
    std::vector<std::string> args;
    const char *message;
  } cases[] = {
    /* Products beyond the address space.  */
    { { "0", "x", "1000000000000000000", "1000000000", "1000" },
      "-data-read-memory: invalid word size." },
    { { "0", "x", "4", "4611686018427387904", "4" },
      "-data-read-memory: invalid word size." },
    /* 2^62 bytes asked for, none readable.  */
    { { "0x9000", "x", "8", "536870912", "1073741824" },
      "Unable to read memory." },
    /* Readable memory, but more words than a record can count.  */
    { { "0x4000", "x", "8", "536870912", "1073741824" },
      "-data-read-memory: invalid word size." },
    { { "0x4000", "x", "1", "65536", "32768" },
      "-data-read-memory: invalid word size." },
    { { "0", "x", "-4", "1", "1" }, "-data-read-memory: invalid word size." },
  };
  for (const auto &c : cases)
    EXPECT_EQ (run (mi_cmd_data_read_memory, c.args), c.message)
      << c.args[2] << " " << c.args[3] << " " << c.args[4];
}

TEST_F (MiDataReadTest, ReadMemoryBytesOfAHugeLengthKeepsWhatReads)
{
  test_target::fill (0x4000, 3, 0xa0);
  EXPECT_EQ (
    run (mi_cmd_data_read_memory_bytes, { "0x4000", "100000000000000" }),
    ",memory=[{begin=\"0x00004000\",offset=\"0x00000000\","
    "end=\"0x00004003\",contents=\"a0a1a2\"}]");
  EXPECT_EQ (
    run (mi_cmd_data_read_memory_bytes, { "0x8000", "100000000000000" }),
    "Unable to read memory.");
}

} // namespace
