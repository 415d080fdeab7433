/*
 * Captures what the debugger prints in two memory buffers and turns raised exceptions into return
 * values, so tests can compare both as strings. test_streams_init must run before anything is
 * taken, since it creates the buffers. Each take empties its buffer, so unread text turns up in
 * the next one.
 */
#include "test-support.h"
#include "ui-file.h"
#include "utils.h"
#include "top.h"

static struct ui_file *test_stdout;
static struct ui_file *test_stderr;

void
test_streams_init (void)
{
  test_stdout = membuf_stream_new ();
  test_stderr = membuf_stream_new ();
  stdout_stream = test_stdout;
  stderr_stream = test_stderr;
  stdlog_stream = test_stderr;
  stdtarg_stream = test_stderr;
  stdtargerr_stream = test_stderr;
  /* Questions take their default answer without waiting.  */
  batch_mode = 1;
}

static std::string
take (struct ui_file *stream)
{
  char *text = stream_collect_text (stream, nullptr);
  std::string result (text);
  mem_free (text);
  stream_rewind (stream);
  return result;
}

std::string
test_stdout_take (void)
{
  return take (test_stdout);
}

std::string
test_stderr_take (void)
{
  return take (test_stderr);
}

struct exception_record
test_run_caught (function_view<void ()> body, std::string *message)
{
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ALL, body);
  if (message != nullptr)
    *message = rec.message != nullptr ? rec.message : "";
  return rec;
}

std::string
test_command (const char *command)
{
  std::string line (command);
  std::string message;
  test_run_caught ([&] () { run_command_line (line.data (), 0); }, &message);
  // The error message follows the output; what the command wrote to standard error stays buffered
  // for test_stderr_take.
  return test_stdout_take () + message;
}

std::string
test_error_of (function_view<void ()> body, const char *otherwise)
{
  std::string message;
  struct exception_record rec = test_run_caught (body, &message);
  // Any reason but an error, a normal return included, yields OTHERWISE.
  return rec.reason == EXC_REASON_ERROR ? message : otherwise;
}

void
test_report_on_real_stderr (void)
{
  // Only these two streams move; log and target output still goes where test_streams_init sent it.
  stderr_stream = stderr_stream_create ();
  stdout_stream = stderr_stream;
}
