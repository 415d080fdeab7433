/* "interpreter-exec" puts the interpreter in use and both quiet flags back
   whatever way the switch or the command fails.  */
#include "test-support.h"
#include "interps.h"
#include "init.h"
#include "top.h"
#include "ui-file.h"
#include "ui-out.h"
#include "utils.h"

#include <gtest/gtest.h>
#include <string>

namespace
{

struct ui_out *
test_ui_out (struct interp *)
{
  // The argument is ignored and one memory-backed output object is built on the first call, so the
  // three interpreters share it and switching between them leaves no private output behind.
  static struct ui_out *uiout;
  if (uiout == nullptr)
    uiout = cli_out_new (membuf_stream_new ());
  return uiout;
}

void
test_loop (void *)
{
}

int
refuse_suspend (void *)
{
  // Zero is the refusal: leaving "rv-stubborn" through "interpreter-exec" fails here, before the
  // new interpreter runs anything.
  return 0;
}

struct exception_record
exec_ok (void *, const char *)
{
  return exception_none;
}

struct exception_record
exec_throws (void *, const char *command)
{
  // Control leaves by the error, so nothing is returned. The command is put in the message to show
  // which one stopped the run: "boom" in the second row, with "never" not reached.
  raise_error ("thrown by %s", command);
}

const struct interp_proc_table home_procs = {
  nullptr, nullptr, nullptr, exec_ok, test_ui_out, nullptr, test_loop,
};
const struct interp_proc_table stubborn_procs = {
  nullptr, nullptr, refuse_suspend, exec_ok, test_ui_out, nullptr, test_loop,
};
const struct interp_proc_table thrower_procs = {
  nullptr, nullptr, nullptr, exec_throws, test_ui_out, nullptr, test_loop,
};

class InterpreterExecTest : public ::testing::Test
{
protected:
  struct interp *home = nullptr;

  static struct interp *
  add (const char *name, const struct interp_proc_table *procs)
  {
    // The name is looked up first, so a further SetUp in the same process reuses the entry instead
    // of registering the name twice.
    struct interp *interp = interp_lookup (name);
    if (interp == nullptr)
      {
	interp = interp_new (name, procs);
	interp_add (interp);
      }
    return interp;
  }

  void
  SetUp () override
  {
    test_streams_init ();
    test_debugger_init ();
    home = add ("rv-home", &home_procs);
    add ("rv-stubborn", &stubborn_procs);
    add ("rv-thrower", &thrower_procs);
    if (interp_top_level () == nullptr)
      {
	// Installing the interpreter may replace current_uiout, so the value in use beforehand is put
	// back.
	struct ui_out *saved = current_uiout;
	interp_set (home, 1);
	current_uiout = saved;
      }
  }

  std::string
  run (const char *command)
  {
    // The command line is passed as writable characters, so the literal is copied first.
    std::string line (command);
    std::string message;
    test_run_caught ([&] () { run_command_line (line.data (), 0); }, &message);
    return message;
  }
};

TEST_F (InterpreterExecTest, FailingSwitchOrCommandRestoresState)
{
  struct case_row
  {
    const char *current;
    const char *command;
    const char *error;
  };
  // The rows fail in the old interpreter's suspend, fail in the new one's exec, and succeed, in
  // that order. An empty error means that nothing was thrown.
  const case_row cases[] = {
    { "rv-stubborn", "interpreter-exec rv-home \"x\"",
      "Could not suspend interpreter \"rv-stubborn\"." },
    { "rv-home", "interpreter-exec rv-thrower \"boom\" \"never\"",
      "thrown by boom" },
    { "rv-home", "interpreter-exec rv-home \"fine\"", "" },
  };
  for (const case_row &row : cases)
    {
      SCOPED_TRACE (row.command);
      interp_switch_temporarily (row.current);
      EXPECT_EQ (run (row.command), row.error);
      EXPECT_TRUE (interp_current_is (row.current));
      // All three are checked, since a switch touches the quiet flags of both the old and the new
      // interpreter.
      for (const char *name : { "rv-home", "rv-stubborn", "rv-thrower" })
	EXPECT_EQ (interp_is_quiet (interp_lookup (name)), 0) << name;
    }
  interp_switch_temporarily ("rv-home");
}

} // namespace
