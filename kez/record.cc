/* The record command family shared by the record targets: starting,
   stopping, saving, deleting and navigating the execution history, the
   history printers and their sizes, and the target methods that take a
   record target off the stack before a detach, disconnect, mourn or
   kill.  */

#include "defs.h"
#include "pager.h"
#include "init.h"
#include "record.h"
#include "corefile.h"
#include "expression.h"
#include "inferior-list.h"
#include "observers.h"
#include "target.h"
#include "top-access.h"
#include "ui-file.h"
#include "utils.h"
#include "cli/cli-decode.h"
#include "cli/cli-setshow.h"
#include "cli/cli-args.h"
#include "kezarch.h"

#include <cctype>
#include <climits>
#include <cstring>
#include <string>

// Non-zero turns on the DEBUG output below; the code here tests only for zero, so higher values
// add nothing. "set debug record" writes it directly.
unsigned int record_debug = 0;

// Heads of the subcommand tables. _initialize_record fills them, and set_record_command and
// show_record_command print from theirs when no subcommand is given.
struct cmd_list_element *record_cmdlist;
struct cmd_list_element *set_record_cmdlist;
struct cmd_list_element *show_record_cmdlist;
struct cmd_list_element *info_record_cmdlist;
static struct cmd_list_element *record_goto_cmdlist;

/* The history sizes: the value "set" writes and the committed one.  */
static unsigned int record_insn_history_size = 10;
// "set" has stored the new value by the time its hook runs, so the hook needs a second copy to
// fall back on. The history commands read only the committed copy. Both start at the same value,
// so a first refused "set" restores 10.
static unsigned int record_insn_history_size_setshow_var = 10;
static unsigned int record_call_history_size = 10;
static unsigned int record_call_history_size_setshow_var = 10;

// The do/while wrapper makes the macro a single statement, so it can be the body of an unbraced
// if, as in record_read_memory. The arguments are evaluated only while record_debug is non-zero,
// so they must not have side effects that the caller relies on.
#define DEBUG(...)                                                            \
  do                                                                          \
    {                                                                         \
      if (record_debug)                                                       \
	stream_printf (stdlog_stream, __VA_ARGS__);                           \
    }                                                                         \
  while (0)

// Returns null when nothing occupies the record stratum. Callers that cannot go on without a
// target use record_require_target instead.
struct target_vector *
record_find_target (void)
{
  return target_at_stratum (record_stratum);
}

// Never returns null: raise_error leaves by a non-local exit, so callers may use the result, or
// ignore it and go on through current_target.
struct target_vector *
record_require_target (void)
{
  struct target_vector *t = record_find_target ();
  if (t == nullptr)
    raise_error ("No record target is currently active.\n"
		 "Use one of the \"target record-<tab><tab>\" commands "
		 "first.");
  return t;
}

// A normal return means that the record stratum is empty; otherwise the error abandons the command
// that was about to start recording.
void
record_preopen (void)
{
  if (record_find_target () != nullptr)
    raise_error ("The process is already being recorded.  Use \"record "
		 "stop\" to stop recording first.");
}

// Passes the result of target_memory_read through unchanged, non-zero meaning failure. A failure
// raises no error and is reported only as debug output, so the caller has to test the result. ARCH
// serves only to format the address in that message.
int
record_read_memory (struct kezarch *arch, CORE_ADDR addr, kez_byte *buffer,
		    ssize_t length)
{
  int ret = target_memory_read (addr, buffer, length);
  if (ret != 0)
    DEBUG ("record: error reading memory at addr %s len = %ld.\n\n",
	   format_target_address (arch, addr), (long) length);
  return ret;
}

// Runs first in the four methods below, before anything is stopped or popped, so a target of
// another stratum causes an internal error while the stack is still intact.
static void
check_record_stratum (struct target_vector *t)
{
  if (t->to_stratum != record_stratum)
    raise_internal_error (__FILE__, __LINE__, "%s",
			  "t->to_stratum == record_stratum");
}

// Ends recording through T's own method but leaves T on the stack; callers follow it with
// record_unpush.
void
record_stop (struct target_vector *t)
{
  DEBUG ("record: stop %s\n", t->to_shortname);
  t->to_stop_recording (t);
}

void
record_unpush (struct target_vector *t)
{
  DEBUG ("record: unpush %s\n", t->to_shortname);
  target_unpush (t);
}

// The order matters. T stops recording while it is still on the stack, then it is popped, and only
// then is the request issued again, so that it goes to the targets that remain rather than back to
// T. record_detach follows the same steps.
void
record_disconnect (struct target_vector *t, const char *args, int from_tty)
{
  check_record_stratum (t);
  DEBUG ("record: disconnect %s\n", t->to_shortname);
  record_stop (t);
  record_unpush (t);
  target_disconnect (args, from_tty);
}

void
record_detach (struct target_vector *t, const char *args, int from_tty)
{
  check_record_stratum (t);
  DEBUG ("record: detach %s\n", t->to_shortname);
  record_stop (t);
  record_unpush (t);
  target_detach (args, from_tty);
}

// Unlike record_disconnect and record_detach, this does not call to_stop_recording; it pops T and
// hands the event on to the remaining targets. record_kill does the same.
void
record_mourn_inferior (struct target_vector *t)
{
  check_record_stratum (t);
  DEBUG ("record: mourn inferior %s\n", t->to_shortname);
  record_unpush (t);
  target_mourn_inferior ();
}

void
record_kill (struct target_vector *t)
{
  check_record_stratum (t);
  DEBUG ("record: kill %s\n", t->to_shortname);
  record_unpush (t);
  target_kill ();
}

// Serves "record goto N". A null or empty argument is refused before evaluation, and a missing
// record target is reported only after the argument has been evaluated.
void
record_goto (const char *arg)
{
  if (arg == nullptr || *arg == '\0')
    raise_error ("Command requires an argument (insn number to go to).");
  // The text is evaluated as an expression, unlike the numbers of the history commands, which
  // get_insn_number restricts to plain decimal digits.
  ULONGEST insn = (ULONGEST) eval_string_to_long (arg);
  record_require_target ();
  current_target.to_goto_record (&current_target, insn);
}

// Converts a committed history size to the signed count that the target methods take. 10 stays 10,
// and UINT_MAX, which stands for "unlimited", becomes INT_MAX. The result is never negative, and
// history_command can negate it for "-" without overflow, since -INT_MAX fits in an int.
int
command_size_to_target_size (unsigned int size)
{
  // Has to precede the range check, which would otherwise reject UINT_MAX as too large.
  if (size == UINT_MAX)
    return INT_MAX;
  // commit_history_size lets no such value through, so getting here means an internal
  // inconsistency rather than bad user input.
  if (size > (unsigned int) INT_MAX)
    raise_internal_error (__FILE__, __LINE__, "%s", "size <= INT_MAX");
  return (int) size;
}

/* Commands.  */

static void
cmd_record_start (char *args, int from_tty)
{
  (void) args;
  // Plain "record" is shorthand for this command; ARGS is not passed on. The array gives the
  // command line writable storage, which a string literal would not.
  char line[] = "target record-full";
  top_level->run_command_line (line, from_tty);
}

static void
set_record_command (char *, int)
{
  stdout_printf ("\"set record\" must be followed by an apporpriate "
		 "subcommand.\n");
  print_cmd_help_list (set_record_cmdlist, "set record ", -1, stdout_stream);
}

static void
show_record_command (char *, int from_tty)
{
  print_show_list (show_record_cmdlist, from_tty, "");
}

static void
info_record_command (char *, int)
{
  struct target_vector *t = record_find_target ();
  if (t == nullptr)
    {
      stdout_printf ("No record target is currently active.\n");
      return;
    }
  stdout_printf ("Active record target: %s\n", t->to_shortname);
  // Start at the record target and go down the stack until a target supplies to_info_record; the
  // break keeps targets further down from printing as well. The name printed above is that of the
  // record target, even if a lower one supplies the details.
  for (; t != nullptr; t = t->beneath)
    if (t->to_info_record != nullptr)
      {
	t->to_info_record (t);
	break;
      }
}

static void
cmd_record_save (char *args, int)
{
  record_require_target ();
  // NAME has to outlive the inner block, because buf is gone by the time to_save_record reads the
  // string.
  std::string name;
  if (args != nullptr && *args != '\0')
    name = args;
  else
    {
      // The prefix takes 11 characters and a 32-bit pid at most 11 more, so 40 bytes are enough.
      // Process 4242 gives "kez_record.4242".
      char buf[40];
      xsnprintf (buf, sizeof buf, "kez_record.%d", inferior_ptid.pid);
      name = buf;
    }
  current_target.to_save_record (&current_target, name.c_str ());
}

static void
cmd_record_delete (char *, int from_tty)
{
  record_require_target ();
  // When not replaying, the position is already the live end of the log, so nothing lies ahead of
  // it to delete. This is tested before target support, so a target without the operation gives
  // this message too when it is not replaying.
  if (!current_target.to_record_is_replaying (&current_target))
    {
      stdout_printf ("Already at end of record list.\n");
      return;
    }
  if (!target_supports_delete_record ())
    {
      stdout_printf ("The current record target does not support this "
		     "operation.\n");
      return;
    }
  // The question is put only to an interactive user; with FROM_TTY zero the || short-circuits and
  // the log is deleted without asking.
  if (!from_tty
      || ask_user ("Delete the log from this point forward and begin to "
		   "record the running message at current PC?"))
    current_target.to_delete_record (&current_target);
}

static void
cmd_record_stop (char *, int)
{
  struct target_vector *t = record_require_target ();
  // Stop before unpush, as in record_detach, but the request ends here: the process stays under
  // the debugger's control.
  record_stop (t);
  record_unpush (t);
  stdout_printf ("Process record is stopped and all execution logs are "
		 "deleted.\n");
  // Sent last, so observers that look at the target stack find the record target already gone. The
  // 0 tells them that recording is now off.
  observer_notify_record_changed (inferior_current (), 0);
}

static void
cmd_record_goto (char *arg, int)
{
  record_goto (arg);
}

static void
cmd_record_goto_begin (char *arg, int)
{
  // The begin and end forms take no operand, so "record goto begin 5" is an error rather than
  // having the 5 ignored.
  if (arg != nullptr && *arg != '\0')
    raise_error ("Junk after argument: %s.", arg);
  record_require_target ();
  current_target.to_goto_record_begin (&current_target);
}

static void
cmd_record_goto_end (char *arg, int)
{
  if (arg != nullptr && *arg != '\0')
    raise_error ("Junk after argument: %s.", arg);
  record_require_target ();
  current_target.to_goto_record_end (&current_target);
}

/* The modifiers of a history command: letters after '/' mapped to flags
   by LETTERS/FLAGS.  *ARG moves past them.  */
static int
get_modifiers (const char **arg, const char *letters, const int *flags)
{
  // Works on a copy, so *ARG changes only on success. A null argument yields 0 and leaves *ARG
  // null, which history_command accepts.
  const char *args = *arg;
  int modifiers = 0;
  if (args == nullptr)
    return 0;
  // The outer loop takes groups separated by blanks, the inner one letters and slashes that run
  // together. For the instruction history "/mr", "/m/r" and "/m /r" all give 9 | 2 = 11.
  while (*args == '/')
    {
      ++args;
      if (*args == '\0')
	raise_error ("Missing modifier.");
      // The cast to unsigned char is needed because isspace is undefined for negative values other
      // than EOF, which a plain char can hold.
      for (; *args != '\0' && !isspace ((unsigned char) *args); ++args)
	{
	  if (*args == '/')
	    continue;
	  const char *p = strchr (letters, *args);
	  if (p == nullptr)
	    raise_error ("Invalid modifier: %c.", *args);
	  // The position of the letter in LETTERS is the index into FLAGS, so the two arrays must keep
	  // the same order and length.
	  modifiers |= flags[p - letters];
	}
      while (isspace ((unsigned char) *args))
	args++;
    }
  *arg = args;
  return modifiers;
}

/* A number that must start with a digit.  */
static ULONGEST
get_insn_number (const char **arg)
{
  const char *begin = *arg;
  while (isspace ((unsigned char) *begin))
    begin++;
  // strtoull by itself would accept a sign and turn "-5" into a huge unsigned number, so the first
  // character is checked here.
  if (!isdigit ((unsigned char) *begin))
    raise_error ("Expected positive number, got: %s.", begin);
  char *end;
  // Parsing stops at the first character that is not a digit. "12,+5" returns 12 and leaves *ARG
  // at ",+5", where history_command looks for the comma.
  ULONGEST number = strtoull (begin, &end, 10);
  *arg = end;
  return number;
}

// Reads the N of "+N" or "-N" after history_command has consumed the sign. Blanks before the
// digits are skipped, so "5,+ 3" works, while a second sign as in "5,+-3" is refused.
static int
get_context_size (const char **arg)
{
  const char *pos = *arg;
  while (isspace ((unsigned char) *pos))
    pos++;
  if (!isdigit ((unsigned char) *pos))
    raise_error ("Expected positive number, got: %s.", pos);
  char *end;
  long size = strtol (pos, &end, 10);
  *arg = end;
  return (int) size;
}

// Called once the last number is parsed and before the target method runs, so a malformed command
// prints no history. Trailing blanks are accepted.
static void
no_chunk (const char *arg)
{
  while (isspace ((unsigned char) *arg))
    arg++;
  if (*arg != '\0')
    raise_error ("Junk after argument: %s.", arg);
}

/* The argument forms shared by both history commands.  */
struct history_ops
{
  // The sign of SIZE gives the direction: positive goes forward, negative backward. "range" takes
  // two explicit numbers and therefore no size.
  void (*plain) (int size, int flags);
  void (*from) (ULONGEST from, int size, int flags);
  void (*range) (ULONGEST begin, ULONGEST end, int flags);
};

// Picks the operation from the form of ARG, what follows any modifiers. With SIZE 10, an empty
// argument or "+" calls plain (10), "-" calls plain (-10), "5" calls from (5, 10), "5,+3" calls
// from (5, 3), "5,-3" calls from (5, -3) and "5,9" calls range (5, 9).
static void
history_command (const char *arg, int flags, int size,
		 const struct history_ops &ops)
{
  // The null test must come first, since strcmp cannot take a null pointer. "+" and "-" count only
  // when they are the whole argument.
  if (arg == nullptr || *arg == '\0' || strcmp (arg, "+") == 0)
    ops.plain (size, flags);
  else if (strcmp (arg, "-") == 0)
    ops.plain (-size, flags);
  else
    {
      ULONGEST begin = get_insn_number (&arg);
      // The comma must directly follow the first number. In "5 ,9" the blank sends control to the
      // last branch, where no_chunk rejects the rest.
      if (*arg == ',')
	{
	  // Skipping blanks here allows "5, +3" as well as "5,+3".
	  arg = skip_blanks_const (arg + 1);
	  if (*arg == '+')
	    {
	      arg += 1;
	      int n = get_context_size (&arg);
	      no_chunk (arg);
	      ops.from (begin, n, flags);
	    }
	  else if (*arg == '-')
	    {
	      arg += 1;
	      int n = get_context_size (&arg);
	      no_chunk (arg);
	      ops.from (begin, -n, flags);
	    }
	  else
	    {
	      ULONGEST end = get_insn_number (&arg);
	      no_chunk (arg);
	      ops.range (begin, end, flags);
	    }
	}
      else
	{
	  no_chunk (arg);
	  ops.from (begin, size, flags);
	}
      // Only commands with explicit numbers reach this. The plain forms stay repeatable, so
      // repeating one can carry on from the previous output.
      command_no_repeat ();
    }
}

// Modifiers are parsed before the target is required, so a bad letter is reported even when
// nothing is being recorded. The letter m sets two bits, 1 | 8 = 9; the others set one each.
static void
cmd_record_insn_history (char *arg, int)
{
  static const char letters[] = "mrfp";
  static const int flags[] = { 1 | 8, 2, 4, 16 };
  const char *text = arg;
  int modifiers = get_modifiers (&text, letters, flags);
  record_require_target ();
  // The lambdas capture nothing, which is what lets them convert to the plain function pointers of
  // history_ops; size and flags therefore arrive as parameters. current_target is consulted at
  // each call, so the static table holds no stale target.
  static const struct history_ops ops = {
    [] (int size, int f) {
      current_target.to_insn_history (&current_target, size, f);
    },
    [] (ULONGEST from, int size, int f) {
      current_target.to_insn_history_from (&current_target, from, size, f);
    },
    [] (ULONGEST begin, ULONGEST end, int f) {
      current_target.to_insn_history_range (&current_target, begin, end, f);
    },
  };
  history_command (text, modifiers,
		   command_size_to_target_size (record_insn_history_size),
		   ops);
}

// Works like cmd_record_insn_history with its own letters, size setting and target methods; the
// same bits mean different things here. "/lc" gives 1 | 4 = 5.
static void
cmd_record_call_history (char *arg, int)
{
  static const char letters[] = "lic";
  static const int flags[] = { 1, 2, 4 };
  const char *text = arg;
  int modifiers = get_modifiers (&text, letters, flags);
  record_require_target ();
  static const struct history_ops ops = {
    [] (int size, int f) {
      current_target.to_call_history (&current_target, size, f);
    },
    [] (ULONGEST from, int size, int f) {
      current_target.to_call_history_from (&current_target, from, size, f);
    },
    [] (ULONGEST begin, ULONGEST end, int f) {
      current_target.to_call_history_range (&current_target, begin, end, f);
    },
  };
  history_command (text, modifiers,
		   command_size_to_target_size (record_call_history_size),
		   ops);
}

/* Commit a written history size, or refuse it and keep the old one.  */
static void
commit_history_size (unsigned int *written, unsigned int *committed)
{
  // Accepts 0 to INT_MAX, plus UINT_MAX for "unlimited", which is exactly what
  // command_size_to_target_size can convert. With 10 committed, 3000000000 is refused and both
  // copies stay at 10.
  if (*written > (unsigned int) INT_MAX && *written != UINT_MAX)
    {
      // Saved for the message, because the next statement overwrites *WRITTEN. The restore has to
      // come before raise_error, which does not return.
      unsigned int refused = *written;
      *written = *committed;
      raise_error ("integer %u out of range", refused);
    }
  *committed = *written;
}

static void
set_record_insn_history_size (char *, int, struct cmd_list_element *)
{
  commit_history_size (&record_insn_history_size_setshow_var,
		       &record_insn_history_size);
}

static void
set_record_call_history_size (char *, int, struct cmd_list_element *)
{
  commit_history_size (&record_call_history_size_setshow_var,
		       &record_call_history_size);
}

static void
show_record_debug (struct ui_file *file, int, struct cmd_list_element *,
		   const char *value)
{
  stream_printf (file, "Debugging of process record target is %s.\n", value);
}

void
_initialize_record (void)
{
  install_setshow_zuinteger_cmd (
    "record", COMMAND_MAINTENANCE, &record_debug,
    "Set debugging of record/replay feature.",
    "Show debugging of record/replay feature.",
    "When enabled, debugging output for record/replay feature is "
    "displayed.",
    nullptr, show_record_debug, &set_debug_commands, &show_debug_commands);

  // The command is tied to the setshow variable, not the committed one; the set hook copies the
  // value across once it has passed the range check.
  install_setshow_uinteger_cmd (
    "instruction-history-size", COMMAND_SUPPORT,
    &record_insn_history_size_setshow_var,
    "Set number of instructions to print in \"record "
    "instruction-history\".",
    "Show number of instructions to print in \"record "
    "instruction-history\".",
    "A size of \"unlimited\" means unlimited instructions.  The default "
    "is 10.",
    set_record_insn_history_size, nullptr, &set_record_cmdlist,
    &show_record_cmdlist);
  install_setshow_uinteger_cmd (
    "function-call-history-size", COMMAND_SUPPORT,
    &record_call_history_size_setshow_var,
    "Set number of function to print in \"record "
    "function-call-history\".",
    "Show number of functions to print in \"record "
    "function-call-history\".",
    "A size of \"unlimited\" means unlimited lines.  The default is 10.",
    set_record_call_history_size, nullptr, &set_record_cmdlist,
    &show_record_cmdlist);

  struct cmd_list_element *c = install_prefix_cmd (
    "record", COMMAND_OBSCURE, cmd_record_start, "Start recording.",
    &record_cmdlist, "record ", 0, &top_commands);
  cmd_set_completer (c, file_name_completer);
  install_top_alias ("rec", "record", COMMAND_OBSCURE, 1);

  install_prefix_cmd ("record", COMMAND_SUPPORT, set_record_command,
		      "Set record options", &set_record_cmdlist, "set record ",
		      0, &set_commands);
  add_alias_cmd ("rec", "record", COMMAND_OBSCURE, 1, &set_commands);
  install_prefix_cmd ("record", COMMAND_SUPPORT, show_record_command,
		      "Show record options", &show_record_cmdlist,
		      "show record ", 0, &show_commands);
  add_alias_cmd ("rec", "record", COMMAND_OBSCURE, 1, &show_commands);
  install_prefix_cmd ("record", COMMAND_SUPPORT, info_record_command,
		      "Info record options", &info_record_cmdlist,
		      "info record ", 0, &info_commands);
  add_alias_cmd ("rec", "record", COMMAND_OBSCURE, 1, &info_commands);

  c = install_cmd ("save", COMMAND_OBSCURE, cmd_record_save,
		   "Save the execution log to a file.\n"
		   "Argument is optional filename.\n"
		   "Default filename is 'kez_record.<process_id>'.",
		   &record_cmdlist);
  cmd_set_completer (c, file_name_completer);

  install_cmd ("delete", COMMAND_OBSCURE, cmd_record_delete,
	       "Delete the rest of execution log and start recording it "
	       "anew.",
	       &record_cmdlist);
  add_alias_cmd ("d", "delete", COMMAND_OBSCURE, 1, &record_cmdlist);
  add_alias_cmd ("del", "delete", COMMAND_OBSCURE, 1, &record_cmdlist);

  install_cmd ("stop", COMMAND_OBSCURE, cmd_record_stop,
	       "Stop the record/replay target.", &record_cmdlist);
  // "save" and "stop" both begin with s, so this alias settles that "record s" means stop.
  add_alias_cmd ("s", "stop", COMMAND_OBSCURE, 1, &record_cmdlist);

  // The 1, where the other prefixes pass 0, lets text that names no subcommand reach the handler:
  // "record goto 42" runs cmd_record_goto with "42", while "begin" and "end" go to their own
  // commands.
  install_prefix_cmd ("goto", COMMAND_OBSCURE, cmd_record_goto,
		      "Restore the program to its state at instruction "
		      "number N.\nArgument is instruction number, as shown by "
		      "'info record'.",
		      &record_goto_cmdlist, "record goto ", 1,
		      &record_cmdlist);
  install_cmd ("begin", COMMAND_OBSCURE, cmd_record_goto_begin,
	       "Go to the beginning of the execution log.",
	       &record_goto_cmdlist);
  add_alias_cmd ("start", "begin", COMMAND_OBSCURE, 1, &record_goto_cmdlist);
  install_cmd ("end", COMMAND_OBSCURE, cmd_record_goto_end,
	       "Go to the end of the execution log.", &record_goto_cmdlist);

  // The modifiers described here must match the letters in cmd_record_insn_history, since
  // get_modifiers rejects all others. The "ten" in the text is the default size.
  install_cmd ("instruction-history", COMMAND_OBSCURE, cmd_record_insn_history,
	       "Print disassembled instructions stored in the execution "
	       "log.\n"
	       "With a /m modifier, source lines are included (if "
	       "available).\n"
	       "With a /r modifier, raw instructions in hex are included.\n"
	       "With a /f modifier, function names are omitted.\n"
	       "With a /p modifier, current position markers are omitted.\n"
	       "With no argument, disassembles ten more instructions after "
	       "the previous disassembly.\n"
	       "\"record instruction-history -\" disassembles ten "
	       "instructions before a previous disassembly.\n"
	       "One argument specifies an instruction number as shown by "
	       "'info record', and ten instructions are disassembled after "
	       "that instruction.\n"
	       "Two arguments with comma between them specify starting and "
	       "ending instruction numbers to disassemble.\n"
	       "If the second argument is preceded by '+' or '-', it "
	       "specifies the distance from the first argument.\n"
	       "The number of instructions to disassemble can be defined with "
	       "\"set record instruction-history-size\".",
	       &record_cmdlist);

  // The modifiers l, i and c correspond to the letters in cmd_record_call_history, and a change to
  // either needs the same change in the other.
  install_cmd ("function-call-history", COMMAND_OBSCURE,
	       cmd_record_call_history,
	       "Prints the execution history at function granularity.\n"
	       "It prints one line for each sequence of instructions that "
	       "belong to the same function.\n"
	       "Without modifiers, it prints the function name.\n"
	       "With a /l modifier, the source file and line number range is "
	       "included.\n"
	       "With a /i modifier, the instruction number range is "
	       "included.\n"
	       "With a /c modifier, the output is indented based on the call "
	       "stack depth.\n"
	       "With no argument, prints ten more lines after the previous "
	       "ten-line print.\n"
	       "\"record function-call-history -\" prints ten lines before a "
	       "previous ten-line print.\n"
	       "One argument specifies a function number as shown by 'info "
	       "record', and ten lines are printed after that function.\n"
	       "Two arguments with comma between them specify a range of "
	       "functions to print.\n"
	       "If the second argument is preceded by '+' or '-', it "
	       "specifies the distance from the first argument.\n"
	       "The number of functions to print can be defined with \"set "
	       "record function-call-history-size\".",
	       &record_cmdlist);
}
