/* The machine interface's line parsing and option reading.  */
#include "mi-parse-fixture.h"
#include "mi/mi-cmds.h"
#include "mi/mi-parse.h"
#include "utils.h"

#include <gtest/gtest.h>
#include <string>

namespace
{

// Parses command lines and checks the token, kind, options and arguments that come out, then tries
// the option reader and the print-values reader on their own. A parse hands back two things to
// free, the token through its second argument and the command as its result, so the tests release
// both before they use the variables again. Lines that must fail go through the fixture's
// parse_error, which turns the exception into its message. The last two tests parse no line: they
// pass in hand-made arguments and catch the errors themselves.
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

  // One blank between the digits and the dash changes the kind: the rest becomes a CLI command and
  // keeps its dash.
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

  // The group id is written with an "i" before the number, so "i1" gives 1; the plain "1" is
  // refused in the Errors test.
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
  // Among the argument cases, text right after a closing quote, a missing closing quote and an
  // escape that yields NUL are refused. Octal 400 is 256, whose low byte is 0.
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
  // Octal 101 is 65, the letter A. The empty quoted string still counts as an argument, which
  // makes three, and a null pointer follows the last.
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
  // Option c returns 7 and takes an argument, x returns 8 and takes none; the entry with a null
  // name ends the table.
  static const struct mi_option opts[]
    = { { "c", 7, 1 }, { "x", 8, 0 }, { nullptr, 0, 0 } };
  char arg0[] = "-c", arg1[] = "cond", arg2[] = "foo";
  char *argv[] = { arg0, arg1, arg2, nullptr };
  int index = 0;
  char *arg = nullptr;
  EXPECT_EQ (mi_getopt_strict ("-p", 3, argv, opts, &index, &arg), 7);
  EXPECT_STREQ (arg, "cond");
  // The first call moved index past "-c" and "cond", from 0 to 2; "foo" is an operand, so the scan
  // ends there and index stays.
  EXPECT_EQ (mi_getopt_strict ("-p", 3, argv, opts, &index, &arg), -1);
  EXPECT_EQ (index, 2);

  char dashdash[] = "--", unknown[] = "-z";
  char *argv2[] = { dashdash, unknown, nullptr };
  index = 0;
  EXPECT_EQ (mi_getopt_strict ("-p", 2, argv2, opts, &index, &arg), -1);
  EXPECT_EQ (index, 1);
  // Index 1 is past the "--", and the new call does not remember it, so "-z" is read as an option.
  // The lenient form returns -1 and leaves index alone, where the strict form below raises an
  // error.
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

} // namespace
