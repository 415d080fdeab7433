/* The fixture of the tests of the machine interface's line parsing and its
   command table: fresh output streams, the table built, and the error of
   parsing a line.  */
#ifndef KEZ_TESTS_MI_PARSE_FIXTURE_H
#define KEZ_TESTS_MI_PARSE_FIXTURE_H

#include "test-support.h"
#include "exceptions.h"
#include "mi/mi-cmds.h"
#include "mi/mi-parse.h"
#include "utils.h"

#include <gtest/gtest.h>

#include <string>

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

#endif
