// The interpreter: programs run against handlers of the test, the default
// handlers on redirected standard streams, failures and hostile programs.
#include "lonbir-test.h"

#include <gtest/gtest.h>

#include <stdio.h>
#include <unistd.h>

#include <deque>
#include <string>
#include <vector>

namespace {

/* An interpreter whose output and debug dumps the test collects and whose
 * console input it supplies, one line per input call. */
struct Session {
  // The session owns the one reference that lonbir_interpreter_new() returns, and the destructor
  // drops it. All programs run through one Session share this interpreter, so cells written by one
  // run are still there for the next; tests that need a clean cell begin the later text with [-].
  LonbirInterpreter *interpreter = lonbir_interpreter_new ();
  std::string output;
  int debug_calls = 0;
  std::deque<const char *> lines; // NULL: the end of input
  // Counts how often the interpreter asked for a line, not how many bytes it read. Tests use it to
  // tell the program's own input, which leaves it at 0, from console input.
  int input_calls = 0;

  // The three handlers receive the address of this object as their data, so a Session must stay
  // where it was built. A copy or a move would leave the interpreter calling back into the old
  // object.
  Session ()
  {
    lonbir_interpreter_set_output_handler (interpreter, collect, this);
    lonbir_interpreter_set_input_handler (interpreter, supply, this);
    lonbir_interpreter_set_debug_handler (interpreter, count_debug, this);
  }
  ~Session ()
  {
    g_object_unref (interpreter);
  }

  // Appends the byte as it is. A std::string keeps NUL and 0xff bytes, so expected outputs that
  // hold them have to be built with an explicit length.
  static gboolean
  collect (LonbirInterpreter *, gchar c, gpointer self, GError **)
  {
    static_cast<Session *> (self)->output += c;
    return TRUE;
  }
  // Feeds one queued line per call. A queue that has run empty feeds NULL just as a queued NULL
  // does, so a test gets the end of input without listing it. The end is not a failure, hence TRUE
  // in both cases.
  static gboolean
  supply (LonbirInterpreter *interpreter, gpointer data, GError **)
  {
    Session *self = static_cast<Session *> (data);
    self->input_calls++;
    const char *line = nullptr;
    if (!self->lines.empty ())
      {
        line = self->lines.front ();
        self->lines.pop_front ();
      }
    lonbir_interpreter_feed (interpreter, line);
    return TRUE;
  }
  static gboolean
  count_debug (LonbirInterpreter *, gpointer self, GError **)
  {
    static_cast<Session *> (self)->debug_calls++;
    return TRUE;
  }

  // The getter hands out a reference of its own, which is dropped here so that callers need not
  // release anything. The pointer is therefore borrowed and good for as long as the interpreter
  // holds this program; tape() and configuration() follow the same rule.
  LonbirProgram *
  program ()
  {
    LonbirProgram *p = lonbir_interpreter_get_program (interpreter);
    g_object_unref (p); // the interpreter keeps it
    return p;
  }
  LonbirTape *
  tape ()
  {
    LonbirTape *t = lonbir_interpreter_get_tape (interpreter);
    g_object_unref (t);
    return t;
  }
  LonbirConfiguration *
  configuration ()
  {
    LonbirConfiguration *c = lonbir_interpreter_get_configuration (interpreter);
    g_object_unref (c);
    return c;
  }
  /* Loads @text and runs it; the error's message, or "" on success. */
  std::string
  operator() (const char *text)
  {
    // One error variable serves both calls. When loading fails the || skips the run, so a refused
    // text does not execute whatever program was there before, and error is still NULL when the
    // run starts, as the library demands.
    GError *error = nullptr;
    if (!lonbir_program_load (program (), text, &error) || !lonbir_interpreter_run (interpreter, &error))
      {
        std::string message = error->message;
        g_error_free (error);
        return message;
      }
    return "";
  }
  // The value comes back as a number, so a cell at EOF reads as -1 and stays distinct from 127,
  // the largest seven-bit value.
  gint
  cell ()
  {
    return lonbir_tape_get_current_value (tape ());
  }
};

TEST (Interpreter, RunsProgramsToTheirOutput)
{
  struct Case {
    const char *text;
    std::string output;
  };
  // The first text computes 8 * 8 + 1 = 65, which is A. In ",,,,.!abc" three reads use up a, b and
  // c, and the fourth meets the end and stores zero, the default. In the last text "+[+]" counts
  // from 1 past 127 back to 0, which ends the loop, and the signs after it count up to 65.
  const std::vector<Case> cases = {
    { "++++++++[>++++++++<-]>+.", "A" },
    { ",.!abc", "a" },
    { ",,,,.!abc", std::string (1, '\0') },
    { ",.,.,.!xyz", "xyz" },
    { "+++...", "\3\3\3" },
    { "++++++++[>++++[>++>+++>+++>+<<<<-]>+>+>->>+[<]<-]>>.>---.+++++++..+++.>"
      ">.<-.<.+++.------.--------.>>+.>++.",
        "Hello World!\n" },
    // The cells hold seven bits: 128 increments are none.
    { "+[+]+++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++.", "A" },
  };
  for (const Case &c : cases)
    {
      // A new session for each case gives a zeroed tape; with a shared one the cells left by one
      // text would shift the results of the next.
      Session run;
      EXPECT_EQ (run (c.text), "") << c.text;
      EXPECT_EQ (run.output, c.output) << c.text;
      EXPECT_EQ (run.input_calls, 0) << "the program's own input is read, not the console";
    }
}

TEST (Interpreter, ConsoleInputAndItsEnd)
{
  {
    Session run;
    // Call 1 feeds "ab" for two reads, call 2 feeds "c", and call 3 finds the queue empty and
    // feeds NULL. The fifth read remembers the end and makes no call, so five reads cost three
    // calls.
    run.lines = { "ab", "c" };
    EXPECT_EQ (run (",.,.,.,.,."), "");
    // The end of each line is the end of the input.
    // A line used up asks for the next; the end of input gives zeros.
    EXPECT_EQ (run.output, std::string ("abc") + '\0' + '\0');
    EXPECT_EQ (run.input_calls, 3);
  }
  struct Case {
    LonbirOnEOFAction action;
    gint stored;
  };
  for (const Case &c : std::vector<Case>{ { LONBIR_ON_EOF_STORE_ZERO, 0 }, { LONBIR_ON_EOF_STORE_EOF, -1 },
           { LONBIR_ON_EOF_DO_NOTHING, 5 } })
    {
      Session run;
      run.lines = { nullptr };
      lonbir_configuration_set_on_eof_action (run.configuration (), c.action);
      // The cell holds 5 before the read so that the three actions can be told apart: 0 and -1
      // overwrite it, while doing nothing leaves the 5.
      EXPECT_EQ (run ("+++++,"), "");
      EXPECT_EQ (run.cell (), c.stored) << c.action;
      // The end of input stays for later runs and asks the console no more.
      EXPECT_EQ (run ("[-]+++++,,"), "");
      EXPECT_EQ (run.cell (), c.stored);
      EXPECT_EQ (run.input_calls, 1);
    }
  {
    // An EOF cell prints as -1 and counts as non-zero in a loop test.
    Session run;
    run.lines = { nullptr };
    lonbir_configuration_set_on_eof_action (run.configuration (), LONBIR_ON_EOF_STORE_EOF);
    // The EOF cell is -1, printed as the byte 0xff. Being non-zero it enters the loop, where +
    // turns it into 0, which is printed and ends the loop. The expected string needs its length of
    // 2 because it contains a NUL.
    EXPECT_EQ (run (",.[+.]"), "");
    EXPECT_EQ (run.output, std::string ("\xff\0", 2));
  }
  {
    // The program's input of one run does not carry over to the next.
    Session run;
    // The queued line waits through the first run, which reads a from the text after the "!". The
    // second text has no input part, so its read goes to the console and gets z. Had the first
    // run's input been kept, z would not appear.
    run.lines = { "z" };
    EXPECT_EQ (run (",!a"), "");
    EXPECT_EQ (run.cell (), 'a');
    EXPECT_EQ (run (",."), "");
    EXPECT_EQ (run.output, "z");
  }
}

TEST (Interpreter, DebugDumpsOnlyWhenEnabled)
{
  Session run;
  EXPECT_EQ (run ("+##"), "");
  EXPECT_EQ (run.debug_calls, 0);
  // The switch is read from the interpreter's live configuration, so changing it between runs is
  // enough. The text has two # signs and the handler is called twice.
  lonbir_configuration_set_debug_is_enabled (run.configuration (), TRUE);
  EXPECT_EQ (run ("+##"), "");
  EXPECT_EQ (run.debug_calls, 2);
}

/* Runs @text with the default handlers, standard input read from @input
 * and standard output and error written to files; returns both. */
struct Console {
  // Both streams are captured as raw bytes. The message stays empty when loading and running
  // succeed, so a caller can check it the same way as the result of a Session.
  std::string out, err;
  std::string message;
};

Console
run_on_console (const char *text, const char *input, bool debug)
{
  // Text already buffered by the test program must leave before the descriptors change, or it
  // would be written to the temporary files and mixed with the interpreter's output.
  fflush (stdout);
  fflush (stderr);
  FILE *in = tmpfile (), *out = tmpfile (), *err = tmpfile ();
  // The duplicated descriptor shares its file offset with this stream. rewind() writes out the
  // buffered text and moves the offset back to the start; without it standard input would begin at
  // the end of the file.
  fputs (input, in);
  rewind (in);
  // The duplicates keep the real streams open while 0, 1 and 2 point at the temporary files, and
  // are the only way back to them afterwards.
  const int saved[3] = { dup (0), dup (1), dup (2) };
  dup2 (fileno (in), 0);
  dup2 (fileno (out), 1);
  dup2 (fileno (err), 2);
  // An earlier call may have read standard input to its end. The end-of-file flag lives in the
  // stdin object, not in the descriptor, so it has to be cleared or reads could report the end at
  // once.
  clearerr (stdin);

  LonbirInterpreter *interpreter = lonbir_interpreter_new ();
  LonbirConfiguration *configuration = lonbir_interpreter_get_configuration (interpreter);
  lonbir_configuration_set_debug_is_enabled (configuration, debug);
  g_object_unref (configuration);
  LonbirProgram *program = lonbir_interpreter_get_program (interpreter);
  GError *error = nullptr;
  Console result;
  if (!lonbir_program_load (program, text, &error) || !lonbir_interpreter_run (interpreter, &error))
    {
      result.message = error->message;
      g_error_free (error);
    }
  g_object_unref (program);
  g_object_unref (interpreter);

  // This flush has to come before the descriptors are restored. Output still held in the stdio
  // buffers would otherwise go to the real streams and be absent from the result.
  fflush (stdout);
  fflush (stderr);
  for (int fd = 0; fd < 3; fd++)
    {
      dup2 (saved[fd], fd);
      close (saved[fd]);
    }
  clearerr (stdin);
  // The interpreter wrote through descriptors that share their offsets with these files, so both
  // stand at their ends and are rewound before reading. Inside the loop, text is the string to
  // fill and hides the parameter of the same name. Appending by count keeps NUL bytes.
  for (auto [file, text] : { std::pair{ out, &result.out }, std::pair{ err, &result.err } })
    {
      rewind (file);
      char buffer[4096];
      size_t n;
      while ((n = fread (buffer, 1, sizeof buffer, file)) > 0)
        text->append (buffer, n);
      fclose (file);
    }
  fclose (in);
  return result;
}

TEST (Interpreter, DefaultHandlersUseTheStandardStreams)
{
  struct Case {
    const char *text, *input;
    bool debug;
    std::string out, err;
  };
  // A cell of 3 has no printable character and is dumped in hexadecimal. The third text builds 8 *
  // 9 = 72 for H, then adds 11 * 3 = 33 to reach 105 for i. Four reads of "ab\ncd\n" give a, b,
  // the newline and c, so line ends are delivered as input. ",[.,]" stops because the end of input
  // stores zero by default.
  const std::vector<Case> cases = {
    { "+++#", "", true, "", "[<0x3>]\n" },
    { "+++#", "", false, "", "" },
    { "++++++++[>+++++++++<-]>.<+++++++++++[>+++<-]>.", "", false, "Hi", "" },
    // Lines of up to 255 bytes, read one after the other; then the end.
    { ",.,.,.,.", "ab\ncd\n", false, "ab\nc", "" },
    { ",[.,]", "line one\nline two\n", false, "line one\nline two\n", "" },
    // The used tape with the current cell marked; spaces and EOF as numbers.
    { ">>++++++++[<++++>-]<#", "", true, "", "[0x0 <0x20> 0x0]\n" },
  };
  for (const Case &c : cases)
    {
      Console console = run_on_console (c.text, c.input, c.debug);
      EXPECT_EQ (console.message, "") << c.text;
      EXPECT_EQ (console.out, c.out) << c.text;
      EXPECT_EQ (console.err, c.err) << c.text;
    }
}

TEST (Interpreter, DebugDumpMarksTheCurrentCell)
{
  fflush (stderr);
  FILE *err = tmpfile ();
  const int saved = dup (2);
  dup2 (fileno (err), 2);
  // Each tape is dumped as the program leaves it, then with its current
  // cell at EOF, which prints as a signed char in hexadecimal.
  struct Case {
    std::vector<gint> cells; // set from the start, the last one current
    const char *text;
  };
  // Seven dumps are expected: two for each of the first two tapes and three for the last, whose
  // text holds two # signs. 72 and 105 are H and i, shown as characters. Decrementing a fresh cell
  // wraps 0 to 127, hence 0x7F. Moving back left keeps all four cells in the dump and shifts only
  // the mark.
  const std::vector<Case> cases = {
    { { 72, 105 }, "#" },
    { {}, "-#" },
    { {}, ">>>#<<<#" },
  };
  for (const Case &c : cases)
    {
      LonbirInterpreter *interpreter = lonbir_interpreter_new ();
      LonbirConfiguration *configuration = lonbir_interpreter_get_configuration (interpreter);
      lonbir_configuration_set_debug_is_enabled (configuration, TRUE);
      g_object_unref (configuration);
      LonbirTape *tape = lonbir_interpreter_get_tape (interpreter);
      for (size_t i = 0; i < c.cells.size (); i++)
        {
          // Moving before each cell except the first leaves the last one current. A move after
          // every cell would add an empty cell to the dump.
          if (i > 0)
            lonbir_tape_move_right (tape);
          lonbir_tape_set_current_value (tape, c.cells[i]);
        }
      LonbirProgram *program = lonbir_interpreter_get_program (interpreter);
      ASSERT_TRUE (lonbir_program_load (program, c.text, nullptr));
      EXPECT_TRUE (lonbir_interpreter_run (interpreter, nullptr)) << c.text;
      lonbir_tape_set_current_value (tape, EOF);
      // A text of just # dumps the tape without changing it. The tape belongs to the interpreter
      // rather than to the program, so loading a new text leaves the cells alone.
      ASSERT_TRUE (lonbir_program_load (program, "#", nullptr));
      EXPECT_TRUE (lonbir_interpreter_run (interpreter, nullptr));
      g_object_unref (program);
      g_object_unref (tape);
      g_object_unref (interpreter);
    }
  // Flush while descriptor 2 still points at the file, then restore it, then read. In another
  // order buffered dumps could miss the file.
  fflush (stderr);
  dup2 (saved, 2);
  close (saved);
  rewind (err);
  std::string text;
  char buffer[4096];
  size_t n;
  while ((n = fread (buffer, 1, sizeof buffer, err)) > 0)
    text.append (buffer, n);
  fclose (err);
  EXPECT_EQ (text, "[H <i>]\n[H <0xFFFFFFFF>]\n"
                   "[<0x7F>]\n[<0xFFFFFFFF>]\n"
                   "[0x0 0x0 0x0 <0x0>]\n[<0x0> 0x0 0x0 0x0]\n[<0xFFFFFFFF> "
                   "0x0 0x0 0x0]\n");
}

// Reports failure without saying why, which leaves the interpreter to supply its own message,
// "Unknown I/O error".
gboolean
fail_quietly (LonbirInterpreter *, gchar, gpointer, GError **)
{
  return FALSE;
}

// Sets an error and still returns TRUE. The run is expected to fail with this error, so a set
// error counts as failure whatever the return value says.
gboolean
fail_with_error_but_true (LonbirInterpreter *, gchar, gpointer, GError **error)
{
  g_set_error_literal (error, G_FILE_ERROR, G_FILE_ERROR_PIPE, "peer went away");
  return TRUE;
}

gboolean
input_fails (LonbirInterpreter *, gpointer, GError **)
{
  return FALSE;
}

// Supplies the same text at every call and so has no end of input; a program reading from it stops
// only through an error or by its own course.
gboolean
feed_bytes (LonbirInterpreter *interpreter, gpointer text, GError **)
{
  lonbir_interpreter_feed (interpreter, static_cast<const char *> (text));
  return TRUE;
}

TEST (Interpreter, FailuresStopTheRunWithTheirErrors)
{
  struct Case {
    const char *text;
    std::string message;
    gint cell; // where the tape was left
  };
  {
    Session run;
    lonbir_interpreter_set_output_handler (run.interpreter, fail_quietly, nullptr);
    // The run stops at the failing output, so the last + is not executed and the cell stays at 2
    // instead of 3. The tape survives the failure, which is why the next text clears the cell
    // first.
    EXPECT_EQ (run ("++.+"), "Unknown I/O error");
    EXPECT_EQ (run.cell (), 2);
    lonbir_interpreter_set_output_handler (run.interpreter, fail_with_error_but_true, nullptr);
    EXPECT_EQ (run ("[-]+.+"), "peer went away");
    EXPECT_EQ (run.cell (), 1);
  }
  {
    Session run;
    lonbir_interpreter_set_input_handler (run.interpreter, input_fails, nullptr);
    EXPECT_EQ (run ("+,"), "Unknown I/O error");
  }
  // In the first text 0xc3 announces a second byte that "(" cannot be, so it is not UTF-8. The
  // second is well-formed, but its last character lies outside ASCII. Five reads are enough to get
  // past c, a and f and reach it.
  const std::vector<std::pair<const char *, std::string>> inputs = {
    { "\xc3(", "Invalid UTF-8 input" },
    { "caf\xc3\xa9", "Non-ASCII input is not supported" },
  };
  for (const auto &[bytes, message] : inputs)
    {
      Session run;
      lonbir_interpreter_set_input_handler (run.interpreter, feed_bytes, const_cast<char *> (bytes));
      EXPECT_EQ (run (",,,,,"), message) << bytes;
    }
  {
    Session run;
    // Three reads succeed and f is printed before the fourth read meets the non-ASCII character.
    // The characters ahead of it are usable, and the failed read leaves the cell as it was.
    EXPECT_EQ (run (",,,.,!caf\xc3\xa9"), "Non-ASCII input is not supported");
    EXPECT_EQ (run.output, "f");
    EXPECT_EQ (run.cell (), 'f');
  }
  {
    Session run;
    GError *error = nullptr;
    // A "]" outside any loop ends the program text and what follows becomes input, so this loads.
    // The stray bracket is an error only when the run comes to it.
    ASSERT_TRUE (lonbir_program_load (run.program (), "+][", &error));
    EXPECT_FALSE (lonbir_interpreter_run (run.interpreter, &error));
    EXPECT_TRUE (g_error_matches (error, LONBIR_ERROR, LONBIR_ERROR_UNBALANCED_BRACKETS));
    g_clear_error (&error);
    // A loop whose body never closes, built by hand.
    LonbirInstruction *begin = lonbir_instruction_new ();
    lonbir_instruction_set_value (begin, LONBIR_INSTRUCTION_LOOP_BEGIN);
    LonbirInstruction *body = lonbir_instruction_new ();
    lonbir_instruction_set_value (body, LONBIR_INSTRUCTION_PRINT);
    // The loop takes a reference of its own, so the local one can be dropped next. The body has
    // neither a successor nor a closing instruction, a tree the parser would not produce.
    lonbir_instruction_set_loop (begin, body);
    g_object_unref (body);
    lonbir_program_set_instructions (run.program (), begin);
    g_object_unref (begin);
    // The loop is entered only with a non-zero cell; at zero the missing end might go unnoticed.
    // The body then prints one byte of value 1 before the error.
    lonbir_tape_set_current_value (run.tape (), 1);
    EXPECT_FALSE (lonbir_interpreter_run (run.interpreter, &error));
    EXPECT_TRUE (g_error_matches (error, LONBIR_ERROR, LONBIR_ERROR_UNBALANCED_BRACKETS));
    EXPECT_STREQ (error->message, "Unbalanced brackets");
    g_clear_error (&error);
    EXPECT_EQ (run.output, std::string (1, '\1'));
  }
}

/* A program that walks off in one direction for ever ends with an error
 * once its tape would pass the limit, instead of taking all memory. */
TEST (Interpreter, RunawayTapesEndInAnError)
{
  // Both directions are tried, with single steps and with long runs that move many cells by one
  // instruction, since a long move can cross the limit from some way inside it.
  for (const char *text :
      { "+[>+]", "+[<+]", "+[>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>+]", "+[<<<<<<<<<<<<<<<<<<<<<<<<<+]" })
    {
      Session run;
      GError *error = nullptr;
      ASSERT_TRUE (lonbir_program_load (run.program (), text, nullptr));
      EXPECT_FALSE (lonbir_interpreter_run (run.interpreter, &error)) << text;
      ASSERT_NE (error, nullptr);
      EXPECT_TRUE (g_error_matches (error, LONBIR_ERROR, LONBIR_ERROR_TAPE_LIMIT)) << text;
      g_error_free (error);
      // Each cell the program stops on is raised from 0 to 1. A move that does not fit leaves the
      // position alone; a move carried out in part would end on a cell still at 0.
      EXPECT_EQ (run.cell (), 1) << "the tape keeps where it was left";
    }
  // Up to the limit a program may go, and move inside what it used.
  Session run;
  // This run fills the tape with 127 (0 minus 1, wrapped) and fails at the limit. The next run
  // starts from where it stopped, goes five cells left and four right, and needs no new cell, so
  // it succeeds and prints 0x7f twice.
  EXPECT_EQ (run ("-[>-]"), "The tape cannot grow past 1048576 cells");
  EXPECT_EQ (run ("<<<<<.>>>>."), "");
  EXPECT_EQ (run.output, "\x7f\x7f");
}

struct Reloader {
  LonbirProgram *program;
  int calls = 0;
};

gboolean
reload_while_running (LonbirInterpreter *, gchar, gpointer data, GError **)
{
  Reloader *r = static_cast<Reloader *> (data);
  // Only the first output call replaces the program, in the middle of the outer loop. The
  // replacement prints nothing, so further calls can come only from the old instructions.
  if (r->calls++ == 0)
    lonbir_program_load (r->program, "-", nullptr);
  return TRUE;
}

TEST (Interpreter, AProgramReplacedDuringARunFinishesTheOldTree)
{
  Session run;
  Reloader reloader{ run.program () };
  lonbir_interpreter_set_output_handler (run.interpreter, reload_while_running, &reloader);
  // The outer loop runs once and prints once, the inner loop prints three times while counting
  // down from 3, and the last "." prints once more: five calls. The running tree has to stay alive
  // although the program object has let go of it.
  EXPECT_EQ (run ("+[.>+++[.-]<-]."), "");
  EXPECT_EQ (reloader.calls, 5);
}

TEST (Interpreter, ObjectsArePropertiesAndRefusalsNameTheirConditions)
{
  LonbirInterpreter *interpreter = lonbir_interpreter_new ();
  LonbirTape *tape = lonbir_tape_new ();
  LonbirConfiguration *configuration = lonbir_configuration_new ();
  LonbirProgram *program = lonbir_program_new ();
  g_object_set (interpreter, "tape", tape, "configuration", configuration, "program", program, nullptr);
  // One reference is the test's and one the interpreter's; setting a property does not take over
  // the caller's reference.
  EXPECT_EQ (G_OBJECT (tape)->ref_count, 2u);
  LonbirTape *t = nullptr;
  LonbirConfiguration *c = nullptr;
  LonbirProgram *p = nullptr;
  g_object_get (interpreter, "tape", &t, "configuration", &c, "program", &p, nullptr);
  EXPECT_EQ (t, tape);
  EXPECT_EQ (c, configuration);
  EXPECT_EQ (p, program);
  g_object_unref (t);
  g_object_unref (c);
  g_object_unref (p);
  // Setting the tape the interpreter already has must not release it for good. The getter's
  // reference is not dropped in this call, which makes three, and the unref below brings the count
  // back to two.
  lonbir_interpreter_set_tape (interpreter, lonbir_interpreter_get_tape (interpreter));
  EXPECT_EQ (G_OBJECT (tape)->ref_count, 3u) << "the getter's reference is the caller's";
  g_object_unref (tape);

  g_object_set (configuration, "on-eof-action", LONBIR_ON_EOF_DO_NOTHING, "debug-is-enabled", TRUE, nullptr);
  EXPECT_EQ (lonbir_configuration_get_on_eof_action (configuration), LONBIR_ON_EOF_DO_NOTHING);
  EXPECT_TRUE (lonbir_configuration_get_debug_is_enabled (configuration));

  // From here on each refused call is expected to log the text of its failed condition and change
  // nothing. The wrong-type cases pass a real GObject of another class, so the type check has a
  // valid instance to look at.
  LogCatcher log;
  lonbir_interpreter_set_tape (interpreter, nullptr);
  EXPECT_TRUE (log.saw_failed_check ("LONBIR_IS_TAPE (tape)"));
  lonbir_interpreter_set_program (interpreter, reinterpret_cast<LonbirProgram *> (tape));
  EXPECT_TRUE (log.saw_failed_check ("LONBIR_IS_PROGRAM (program)"));
  lonbir_interpreter_set_configuration (interpreter, nullptr);
  EXPECT_TRUE (log.saw_failed_check ("LONBIR_IS_CONFIGURATION (configuration)"));
  lonbir_configuration_set_on_eof_action (configuration, static_cast<LonbirOnEOFAction> (3));
  EXPECT_TRUE (log.saw_failed_check ("enum_value != NULL"));
  EXPECT_FALSE (lonbir_interpreter_run (reinterpret_cast<LonbirInterpreter *> (tape), nullptr));
  EXPECT_TRUE (log.saw_failed_check ("LONBIR_IS_INTERPRETER (self)"));
  EXPECT_FALSE (lonbir_configuration_get_debug_is_enabled (reinterpret_cast<LonbirConfiguration *> (tape)));
  EXPECT_TRUE (log.saw_failed_check ("LONBIR_IS_CONFIGURATION (self)"));
  GError *error = g_error_new_literal (LONBIR_ERROR, LONBIR_ERROR_IO, "earlier");
  EXPECT_FALSE (lonbir_interpreter_run (interpreter, &error));
  EXPECT_TRUE (log.saw_failed_check ("error == NULL || *error == NULL"));
  g_error_free (error);
  // Dispose makes the interpreter drop its tape, configuration and program, while the test's own
  // reference keeps its memory valid for the refused run that follows. The tape is then back to a
  // count of 1.
  g_object_run_dispose (G_OBJECT (interpreter));
  EXPECT_FALSE (lonbir_interpreter_run (interpreter, nullptr));
  EXPECT_TRUE (log.saw_failed_check ("!self->priv->disposed"));
  EXPECT_EQ (G_OBJECT (tape)->ref_count, 1u);
  g_object_unref (interpreter);
  g_object_unref (tape);
  g_object_unref (configuration);
  g_object_unref (program);
}

// Records the order in which the arguments arrive. Returning whether the character is y ties the
// result to the argument, so TRUE shows that both the character and the return value were passed
// through.
gboolean
on_char (gpointer first, gchar c, gpointer arg, gpointer last)
{
  *static_cast<std::string *> (arg)
      += std::string (static_cast<const char *> (first)) + c + static_cast<const char *> (last);
  return c == 'y';
}

gboolean
on_pointer (gpointer first, gpointer arg, gpointer last)
{
  *static_cast<std::string *> (arg)
      += std::string (static_cast<const char *> (first)) + static_cast<const char *> (last);
  return TRUE;
}

TEST (Marshal, BooleanCallbacksGetTheirArguments)
{
  // The instance comes first and the closure's data last, or the other
  // way round for a swapped closure.
  char instance[] = "I", data[] = "D";
  for (bool swap : { false, true })
    {
      std::string seen;
      GValue params[3] = { G_VALUE_INIT, G_VALUE_INIT, G_VALUE_INIT };
      g_value_init (&params[0], G_TYPE_POINTER);
      g_value_set_pointer (&params[0], instance);
      g_value_init (&params[1], G_TYPE_CHAR);
      g_value_set_schar (&params[1], 'y');
      g_value_init (&params[2], G_TYPE_POINTER);
      g_value_set_pointer (&params[2], &seen);
      GValue result = G_VALUE_INIT;
      g_value_init (&result, G_TYPE_BOOLEAN);

      GClosure *closure = swap ? g_cclosure_new_swap (G_CALLBACK (on_char), data, nullptr)
                               : g_cclosure_new (G_CALLBACK (on_char), data, nullptr);
      g_closure_set_marshal (closure, lonbir_marshal_BOOLEAN__CHAR_POINTER);
      g_closure_invoke (closure, &result, 3, params, nullptr);
      EXPECT_TRUE (g_value_get_boolean (&result));
      EXPECT_EQ (seen, swap ? "DyI" : "IyD");
      g_closure_unref (closure);

      seen.clear ();
      // The first call left TRUE in the value. Resetting it makes sure that the TRUE checked below
      // was stored by the second marshaller.
      g_value_set_boolean (&result, FALSE);
      GValue two[2] = { G_VALUE_INIT, G_VALUE_INIT };
      g_value_init (&two[0], G_TYPE_POINTER);
      g_value_set_pointer (&two[0], instance);
      g_value_init (&two[1], G_TYPE_POINTER);
      g_value_set_pointer (&two[1], &seen);
      closure = swap ? g_cclosure_new_swap (G_CALLBACK (on_pointer), data, nullptr)
                     : g_cclosure_new (G_CALLBACK (on_pointer), data, nullptr);
      g_closure_set_marshal (closure, lonbir_marshal_BOOLEAN__POINTER);
      g_closure_invoke (closure, &result, 2, two, nullptr);
      EXPECT_TRUE (g_value_get_boolean (&result));
      EXPECT_EQ (seen, swap ? "DI" : "ID");
      g_closure_unref (closure);
    }
}

} // namespace
