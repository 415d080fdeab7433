/* Start-up and the command-line options.  */
#include "main.h"
#include "initialise-all.h"
#include "top.h"
#include "utils.h"
#include "jit.h"
#include "ui-file.h"
#include "ui-out.h"
#include "interps.h"
#include "extension.h"
#include "maint.h"
#include "event-loop.h"
#include "console-input.h"
#include "terminal.h"
#include "filesystem-kind.h"
#include "serial.h"
#include "target.h"
#include "windows-nat.h"
#include "corefile.h"
#include "inferior.h"
#include "infrun.h"
#include "kezarch.h"
#include "symtab.h"
#include "language.h"
#include "auto-load.h"
#include "objfiles.h"
#include "kez_bfd.h"
#include "cli/cli-decode.h"
#include "cli/cli-cmds.h"
#include "command-execute.h"
#include "command-lines.h"
#include "front-end-access.h"
#include "breakpoint.h"
#include "exec.h"
#include "worker-pool.h"

#include <clocale>
#include <curses.h>
#include <getopt.h>
#include <termios.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <string>
#include <thread>
#include <vector>
#include <libiberty.h>

/* One command-line command item.  */
enum cmdarg_kind
{
  CMDARG_FILE = 0,
  CMDARG_COMMAND = 1,
  // The two INIT kinds run before the program is loaded, the other two after it.
  CMDARG_INIT_FILE = 2,
  CMDARG_INIT_COMMAND = 3,
};

struct cmdarg
{
  enum cmdarg_kind kind;
  // Points into argv, as getopt left it in optarg, so it is not freed with the item.
  char *text;
};

// The search is made on the first call and kept in statics, so later calls give the same answer
// even if the working directory or HOME has changed since. Each result may be null, and the
// strings stay owned by this function. No system-wide file is ever reported.
void
init_files_locate (const char **system_file, const char **home_file,
		   const char **local_file)
{
  static bool located;
  static char *home_init;
  static const char *local_init;

  if (!located)
    {
      located = true;
      struct stat home_stat;
      const char *home = getenv ("HOME");
      if (home != nullptr)
	{
	  char *path = format_to_new_string ("%s/%s", home, ".kezinit");
	  // The path is kept for the life of the process when the file exists, and freed otherwise.
	  if (stat (path, &home_stat) == 0)
	    home_init = path;
	  else
	    mem_free (path);
	}
      struct stat cwd_stat;
      // When the debugger is started in the home directory, both names lead to the same file and
      // the two stat results match; the local one is then dropped so that the file is not read
      // twice. home_stat is compared only if home_init is set, which means that it was filled in.
      if (stat (".kezinit", &cwd_stat) == 0
	  && (home_init == nullptr
	      || memcmp (&home_stat, &cwd_stat, sizeof (struct stat)) != 0))
	local_init = ".kezinit";
    }
  *system_file = nullptr;
  *home_file = home_init;
  *local_file = local_init;
}

/* Run BODY as a guarded start-up step: an error is reported and input is
   given back, and the result says whether BODY completed.  */
static int
run_guarded (function_view<void ()> body)
{
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ALL, [&] () {
    /* A termination signal that came during an earlier step ends the
	 session before the next one.  */
    if (sync_quit_force_pending)
      raise_quit ();
    body ();
  });
  // A negative reason marks an exception; it is consumed here, so the start-up steps that follow
  // still run.
  if (rec.reason < 0)
    {
      exception_report (stderr_stream, rec);
      stdin_async_enable ();
      return 0;
    }
  return 1;
}

// For functions that take a writable string; the const variant below serves the others. Both
// return 1 if FUNCTION completed and 0 if it raised an error, which lets a caller try something
// else.
int
command_call_guarded (void (*function) (char *, int), char *text, int from_tty)
{
  return run_guarded ([&] () { function (text, from_tty); });
}

int
command_call_guarded_const (void (*function) (const char *, int),
			    const char *text, int from_tty)
{
  return run_guarded ([&] () { function (text, from_tty); });
}

// Runs one command loop to its end, then the remaining cleanups, and quits. startup_command_loop
// calls it again if an error gets out of it.
void
command_loop_entry (void)
{
  commands_may_run_async = 1;
  current_interp_command_loop ();
  cleanup_run_to (cleanup_sentinel ());
  quit_cmd (nullptr, input_stream == stdin);
}

// Sets up the debugger's subsystems in a fixed order. Take care when moving a call, since a later
// one may depend on state an earlier one made. The options have been read by then, so the settings
// they name are already in place.
void
debugger_init (const char *)
{
  user_call_depth_init ();
  targets_init ();
  page_info_init ();
  modules_initialise ();
  program_space_init ();
  inferiors_init ();
  current_architecture_init ();
  cli_commands_init ();
  event_queue_init ();
  top_level_init ();
  stdin_serial_init ();
  async_signals_init ();
  foreground_wait_begin_hook = stdin_async_disable;
  language_select (language_c);
  // Taken after language_select, so that the expected and the current language start out equal.
  expected_language = current_language;
  if (late_ui_hook != nullptr)
    late_ui_hook (program_path);
  finish_ext_lang_init ();
}

// Calls init_files_locate itself, so that the list near the end names the files that exist for
// this user and this directory.
static void
print_kez_help (struct ui_file *stream)
{
  const char *system_file, *home_file, *local_file;
  init_files_locate (&system_file, &home_file, &local_file);

  stream_puts (
    "This is the zorv debugger.  Usage:\n\n"
    "    kez [options] [executable-file [core-file or process-id]]\n"
    "    kez [options] --args executable-file [inferior-arguments ...]\n\n",
    stream);
  stream_puts (
    "Selection of debuggee and its files:\n\n"
    "  --args             Arguments after executable-file are passed to "
    "inferior\n"
    "  --core=COREFILE    Analyze the core dump COREFILE.\n"
    "  --exec=EXECFILE    Use EXECFILE as the executable.\n"
    "  --pid=PID          Attach to running process PID.\n"
    "  --directory=DIR    Search for source files in DIR.\n"
    "  --se=FILE          Use FILE as symbol file and executable file.\n"
    "  --symbols=SYMFILE  Read symbols from SYMFILE.\n"
    "  --readnow          Fully read symbol files on first access.\n"
    "  --write            Set writing into executable and core files.\n\n",
    stream);
  stream_puts (
    "Initial commands and command files:\n\n"
    "  --command=FILE, -x Execute KEZ commands from FILE.\n"
    "  --init-command=FILE, -ix\n"
    "                     Like -x but execute commands before loading "
    "inferior.\n"
    "  --eval-command=COMMAND, -ex\n"
    "                     Execute a single KEZ command.\n"
    "                     May be used multiple times and in conjunction\n"
    "                     with --command.\n"
    "  --init-eval-command=COMMAND, -iex\n"
    "                     Like -ex but before loading inferior.\n"
    "  --nh               Do not read ~/.kezinit.\n"
    "  --nx               Do not read any .kezinit files in any "
    "directory.\n\n",
    stream);
  stream_puts (
    "Output and user interface control:\n\n"
    "  --fullname         Output information used by vedra-KEZ interface.\n"
    "  --interpreter=INTERP\n"
    "                     Select a specific interpreter / user interface\n"
    "  --tty=TTY          Use TTY for input/output by the program being "
    "debugged.\n"
    "  -w                 Use the GUI interface.\n"
    "  --nw               Do not use the GUI interface.\n",
    stream);
  stream_puts ("  --tui              Use a terminal user interface.\n",
	       stream);
  stream_puts (
    "  --dbx              DBX compatibility mode.\n"
    "  --xdb              XDB compatibility mode.\n"
    "  -q, --quiet, --silent\n"
    "                     Do not print version number on startup.\n\n",
    stream);
  stream_puts (
    "Operating modes:\n\n"
    "  --batch            Exit after processing options.\n"
    "  --batch-silent     Like --batch, but suppress all kez stdout output.\n"
    "  --return-child-result\n"
    "                     KEZ exit code will be the child's exit code.\n"
    "  --configuration    Print details about KEZ configuration and then "
    "exit.\n"
    "  --help             Print this message and then exit.\n"
    "  --version          Print version information and then exit.\n\n"
    "Remote debugging options:\n\n"
    "  -b BAUDRATE        Set serial port baud rate used for remote "
    "debugging.\n"
    "  -l TIMEOUT         Set timeout in seconds for remote debugging.\n\n"
    "Other options:\n\n"
    "  --cd=DIR           Change current directory to DIR.\n"
    "  --data-directory=DIR, -D\n"
    "                     Set KEZ's data-directory to DIR.\n",
    stream);
  stream_puts ("\nAt startup, KEZ reads the following init files and "
	       "executes their commands:\n",
	       stream);
  if (system_file != nullptr)
    stream_printf (stream, "   * system-wide init file: %s\n", system_file);
  if (home_file != nullptr)
    stream_printf (stream, "   * user-specific init file: %s\n", home_file);
  if (local_file != nullptr)
    stream_printf (stream,
		   "   * local init file (see also 'set auto-load "
		   "local-kezinit'): ./%s\n",
		   local_file);
  if (system_file == nullptr && home_file == nullptr && local_file == nullptr)
    stream_puts ("   None found.\n", stream);
  stream_puts ("\nFor more information, type \"help\" from within KEZ, or "
	       "consult the\nKEZ manual (available as on-line info or a "
	       "printed manual).\n",
	       stream);
  // The line about reporting bugs is added only when the text goes to the debugger's own output
  // stream.
  if (stream == stdout_stream)
    stream_printf (stream, "Report bugs to \"%s\".\n", KEZ_BUG_REPORT_ADDRESS);
}

// The two dots are printed when a symbol file was named and its loading messages are still to
// come. The flush puts the banner out before anything else is written.
static void
print_banner (bool symbols_follow)
{
  version_banner_print (stdout_stream);
  if (symbols_follow)
    stdout_puts_paged ("..");
  pager_wrap_point ("");
  stdout_puts_paged ("\n");
  stream_flush (stdout_stream);
}

/* Prepare the text screen once for the interpreters that draw on it.  A
   run whose standard input or output is not a terminal skips this, so
   batch use never depends on a terminal description.

   Curses shows what it prepares: it switches to the alternate screen,
   clears it (or fills it with blanks) and switches back.  So the
   preparation runs on a pseudo-terminal that has the console's modes and
   size, whose output is read and dropped; the screen's descriptors are
   then pointed at the console, which keeps its contents and modes.  */
static void
text_screen_prepare (void)
{
  if (!isatty (STDIN_FILENO) || !isatty (STDOUT_FILENO))
    return;
  // The console's modes are read now and given to the pseudo-terminal below, so that curses starts
  // from the modes the user really has.
  struct termios console;
  if (tcgetattr (STDIN_FILENO, &console) != 0)
    return;

  int master = posix_openpt (O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0)
    return;
  // The terminal side can be opened only after grantpt and unlockpt have succeeded, and its name
  // is asked for only then.
  const char *slave_name
    = (grantpt (master) == 0 && unlockpt (master) == 0 ? ptsname (master)
						       : nullptr);
  int slave
    = (slave_name != nullptr ? open (slave_name, O_RDWR | O_NOCTTY | O_CLOEXEC)
			     : -1);
  // Nothing but the master is open at this point, so closing it is the whole cleanup.
  if (slave < 0)
    {
      close (master);
      return;
    }
  tcsetattr (slave, TCSANOW, &console);
  struct winsize size;
  // If the console's size cannot be read, the pseudo-terminal keeps its own.
  if (ioctl (STDOUT_FILENO, TIOCGWINSZ, &size) == 0)
    ioctl (slave, TIOCSWINSZ, &size);

  /* Reads until the last descriptor of the pseudo-terminal is closed.  */
  std::thread drain = [master] () {
    helper_thread_signals blocked;
    return std::thread ([master] () {
      char buffer[4096];
      for (;;)
	{
	  ssize_t n = read (master, buffer, sizeof buffer);
	  // A read that a signal interrupted is tried again; end of file or another error ends the
	  // thread. On Linux the master gives such an error once the other side has no open descriptor
	  // left, so each copy of SLAVE has to be closed or redirected before the join.
	  if (n <= 0 && !(n < 0 && errno == EINTR))
	    break;
	}
    });
  }();

  // Duplicates numbered 3 or higher, so that they cannot land on a standard descriptor that
  // happens to be closed. Input and output get one each because each FILE closes its own.
  int out_fd = fcntl (slave, F_DUPFD_CLOEXEC, 3);
  int in_fd = fcntl (slave, F_DUPFD_CLOEXEC, 3);
  FILE *out = out_fd >= 0 ? fdopen (out_fd, "w") : nullptr;
  FILE *in = in_fd >= 0 ? fdopen (in_fd, "r") : nullptr;
  SCREEN *screen
    = (out != nullptr && in != nullptr ? newterm (nullptr, out, in) : nullptr);
  // The output curses produces from here to endwin goes to the pseudo-terminal, where the thread
  // reads it. Without a reader, a full terminal buffer could block these calls.
  if (screen != nullptr)
    {
      cbreak ();
      noecho ();
      nodelay (stdscr, FALSE);
      nl ();
      keypad (stdscr, TRUE);
      def_prog_mode ();
      refresh ();
      def_shell_mode ();
      // The console never received what curses believes it has drawn, so the next refresh must
      // repaint the whole screen.
      clearok (stdscr, TRUE);
      endwin ();
      // Has to come before the dup2 calls, or the bytes still buffered in OUT would appear on the
      // console.
      fflush (out);
      /* From here on the screen draws on the console.  */
      dup2 (STDOUT_FILENO, out_fd);
      // Both dup2 calls also close the pseudo-terminal descriptors they replace. The FILE objects
      // and the screen stay in use and are not closed here.
      dup2 (STDIN_FILENO, in_fd);
    }
  else
    {
      // fclose closes the descriptor too, so a bare close is for a descriptor that fdopen did not
      // take over.
      if (out != nullptr)
	fclose (out);
      else if (out_fd >= 0)
	close (out_fd);
      if (in != nullptr)
	fclose (in);
      else if (in_fd >= 0)
	close (in_fd);
    }
  // This closes the last descriptor of the terminal side, which lets the thread finish. With the
  // join first, the two would wait for each other; the master stays open until the thread has
  // stopped reading it.
  close (slave);
  drain.join ();
  close (master);
}

// Run once auto-loading has its saved value back, for the object files that were loaded while it
// was turned off.
static void
auto_load_objfiles_of_current_program_space (void)
{
  if (current_program_space == nullptr)
    return;
  for (struct objfile *objfile = current_program_space->objfiles;
       objfile != nullptr; objfile = objfile->next)
    objfile_auto_load_scripts (objfile);
}

// A cleanup with the signature cleanup_push expects. The texts in the items belong to argv and are
// not released.
static void
free_cmdarg_vector (void *arg)
{
  delete (std::vector<cmdarg> *) arg;
}

/* Source a file given on the command line or as an init file.  */
static void
source_file_cmd (const char *file, int from_tty)
{
  script_file_source (file, from_tty);
}

/* Run a command given on the command line as a line of a command file
   runs: the command lists of the breakpoints it stopped at follow it.  */
static void
execute_command_text (char *text, int from_tty)
{
  /* As for a line typed at the prompt: an interrupt that came before the
     command (one that the command before did not act on as it ended, the
     second of two that made one stop) has nothing to end.  */
  if (!sync_quit_force_pending)
    quit_flag_clear ();
  run_command_line (text, from_tty);
  run_breakpoint_commands ();
}

// This and the next few functions adapt a command to the function type the guarded callers take.
static void
attach_process_text (const char *text, int from_tty)
{
  process_attach_cmd (text, from_tty);
}

static void
open_core_text (const char *text, int from_tty)
{
  core_file_command (text, from_tty);
}

static void
exec_file_text (const char *text, int from_tty)
{
  exec_file_attach (text, from_tty);
}

static void
symbol_file_text (const char *text, int from_tty)
{
  main_symbol_file_load (text, from_tty);
}

// Takes a writable string, so it goes through command_call_guarded instead of the const variant.
static void
cd_text (char *text, int from_tty)
{
  directory_change_cmd (text, from_tty);
}

// Runs the items of the two given kinds in command-line order and passes over the rest. For -ex A
// -ix f -x g -iex B, the call with the INIT kinds runs f and B, and the later call runs A and g.
// An error in one item does not stop the next, and batch mode makes them run as not typed by a
// user.
static void
run_cmdargs (std::vector<cmdarg> &items, enum cmdarg_kind file_kind,
	     enum cmdarg_kind command_kind)
{
  for (cmdarg &item : items)
    {
      if (item.kind == file_kind)
	command_call_guarded_const (source_file_cmd, item.text, !batch_mode);
      else if (item.kind == command_kind)
	command_call_guarded (execute_command_text, item.text, !batch_mode);
    }
}

/* The standard streams made at start-up, released when the process exits
   so that a leak check of a whole run is clean.  A stream that is still
   one of the standard ones then is unset first.  */
static struct ui_file *standard_streams[3];

static void
standard_streams_release (void)
{
  // One stream can stand behind several of these variables: the log and target streams begin as
  // the error stream. All of them are checked, so none is left pointing to a deleted stream.
  struct ui_file **uses[]
    = { &stdout_stream,	 &stderr_stream,     &stdlog_stream,
	&stdtarg_stream, &stdtargerr_stream, &stdin_stream };
  for (struct ui_file *&stream : standard_streams)
    {
      if (stream == nullptr)
	continue;
      // Flushed while the stream is still in place, so that pending output is not lost with it.
      stream_flush (stream);
      for (struct ui_file **use : uses)
	if (*use == stream)
	  *use = nullptr;
      stream_delete (stream);
      // Cleared so that a second call would find nothing to delete.
      stream = nullptr;
    }
}

/* What the command line asks for, besides the settings its options set
   directly.  */
struct startup_options
{
  /* The -x, -ex, -ix and -iex items in their order.  */
  std::vector<cmdarg> *cmdargs;
  /* The -d directories.  */
  std::vector<char *> dirarg;
  const char *symarg = nullptr, *execarg = nullptr, *corearg = nullptr;
  // The third is a bare second argument that may be either a process id or a core file; it is
  // taken only when neither -p nor -c was given.
  const char *pidarg = nullptr, *pid_or_core_arg = nullptr;
  const char *cdarg = nullptr, *ttyarg = nullptr;
  // These are ints because getopt stores the 1 through an int pointer.
  int help_request = 0, version_request = 0, configuration_request = 0;
};

/* The process's locale and the standard streams.  */
static void
startup_streams_open (void)
{
  // The character type category alone follows the user's locale; numbers keep the "C" format, with
  // a point for decimals.
  setlocale (LC_CTYPE, "");
  kez_bfd_init ();
  open_fds_notice ();

  quit_flag_clear ();

  // The repeat buffer starts as an empty string in 100 bytes; the size variable must stay in step
  // with the allocation.
  repeat_line_size = 100;
  repeat_line_buffer = (char *) mem_alloc_checked (repeat_line_size);
  repeat_line_buffer[0] = '\0';
  input_stream = stdin;

  // setvbuf has to be called before anything is written to the stream. Error text then appears at
  // once, and the size given is ignored for an unbuffered stream.
  setvbuf (stderr, nullptr, _IONBF, BUFSIZ);

  stdout_stream = stdio_stream_wrap (stdout);
  stderr_stream = stderr_stream_create ();
  stdlog_stream = stderr_stream;
  stdtarg_stream = stderr_stream;
  stdtargerr_stream = stderr_stream;
  stdin_stream = stdio_stream_wrap (stdin);
  // Remembered apart from the variables, so that the wrapper of stdout is still released when
  // --batch-silent has put another stream in stdout_stream.
  standard_streams[0] = stdout_stream;
  standard_streams[1] = stderr_stream;
  standard_streams[2] = stdin_stream;
  atexit (standard_streams_release);
}

/* The debugger's own path, the working directory and the installed
   directories, relocated to where the debugger runs from.  */
static void
startup_paths_locate (const char *argv0)
{
  program_path = program_path_absolute (argv0);

  // A failure is reported and start-up goes on.
  if (getcwd (working_directory, sizeof working_directory) == nullptr)
    stream_printf (stderr_stream,
		   "%s: warning: error finding working directory: %s\n", argv0,
		   describe_errno (errno));

  sysroot_path = install_dir_relocate (KEZ_CONFIGURED_SYSROOT, 0);
  separate_debug_directory
    = install_dir_relocate (KEZ_CONFIGURED_DEBUG_DIRECTORY, 1);
  data_directory = install_dir_relocate (KEZ_CONFIGURED_DATA_DIRECTORY, 1);
  {
    std::string python_lib = KEZ_CONFIGURED_PYTHON_HOME;
    python_lib += "/lib";
    python_library_directory = install_dir_relocate (python_lib.c_str (), 0);
  }
}

/* Read the options of ARGV into OPTIONS and the settings they name;
   INTERPRETER is the one used unless they name another.  */
static void
startup_options_parse (int argc, char **argv, const char *interpreter,
		       struct startup_options *options)
{
  // A heap copy, because the options that choose another interpreter free this string before they
  // replace it. When several of them are given, the last one wins: --tui --nw ends with "console".
  interpreter_name = mem_strdup (interpreter);

  enum opts
  {
    // Starts at 1 because getopt returns 0 for the options that set a flag themselves. The last
    // value is 26; the range must stay below '?', which is 63 in ASCII and is what getopt returns
    // for an unknown option.
    OPT_TUI = 1,
    OPT_NOWINDOWS,
    OPT_WINDOWS,
    OPT_IX,
    OPT_IEX,
    OPT_READNOW,
    OPT_STATISTICS,
    OPT_ARGS,
    OPT_SE,
    OPT_SYMBOLS,
    OPT_EXEC,
    OPT_CORE,
    OPT_PID,
    OPT_COMMAND,
    OPT_EVAL_COMMAND,
    OPT_INTERPRETER,
    OPT_DIRECTORY,
    OPT_DATA_DIRECTORY,
    OPT_CD,
    OPT_TTY,
    OPT_BAUD,
    OPT_L,
    OPT_ANNOTATE,
    OPT_FULLNAME,
    OPT_BATCH_SILENT,
    OPT_WRITE,
  };
  static int flag_dummy;
  // Not static, since it holds addresses inside *OPTIONS, which differ from call to call. The
  // entries with a flag address store 1 there without reaching the switch.
  const struct option long_options[]
    = { { "tui", no_argument, nullptr, OPT_TUI },
	{ "xdb", no_argument, &xdb_mode, 1 },
	{ "dbx", no_argument, &dbx_mode, 1 },
	{ "readnow", no_argument, nullptr, OPT_READNOW },
	{ "r", no_argument, nullptr, OPT_READNOW },
	{ "quiet", no_argument, &quiet_startup, 1 },
	{ "q", no_argument, &quiet_startup, 1 },
	{ "silent", no_argument, &quiet_startup, 1 },
	{ "nh", no_argument, &skip_home_init_file, 1 },
	{ "nx", no_argument, &skip_init_files, 1 },
	{ "n", no_argument, &skip_init_files, 1 },
	{ "batch-silent", no_argument, nullptr, OPT_BATCH_SILENT },
	{ "batch", no_argument, &batch_mode, 1 },
	{ "fullname", no_argument, nullptr, OPT_FULLNAME },
	{ "f", no_argument, nullptr, OPT_FULLNAME },
	{ "annotate", required_argument, nullptr, OPT_ANNOTATE },
	{ "help", no_argument, &options->help_request, 1 },
	{ "se", required_argument, nullptr, OPT_SE },
	{ "symbols", required_argument, nullptr, OPT_SYMBOLS },
	{ "s", required_argument, nullptr, OPT_SYMBOLS },
	{ "exec", required_argument, nullptr, OPT_EXEC },
	{ "e", required_argument, nullptr, OPT_EXEC },
	{ "core", required_argument, nullptr, OPT_CORE },
	{ "c", required_argument, nullptr, OPT_CORE },
	{ "pid", required_argument, nullptr, OPT_PID },
	{ "p", required_argument, nullptr, OPT_PID },
	{ "command", required_argument, nullptr, OPT_COMMAND },
	{ "eval-command", required_argument, nullptr, OPT_EVAL_COMMAND },
	{ "version", no_argument, &options->version_request, 1 },
	{ "configuration", no_argument, &options->configuration_request, 1 },
	{ "x", required_argument, nullptr, OPT_COMMAND },
	{ "ex", required_argument, nullptr, OPT_EVAL_COMMAND },
	{ "init-command", required_argument, nullptr, OPT_IX },
	{ "init-eval-command", required_argument, nullptr, OPT_IEX },
	{ "ix", required_argument, nullptr, OPT_IX },
	{ "iex", required_argument, nullptr, OPT_IEX },
	{ "ui", required_argument, nullptr, OPT_INTERPRETER },
	{ "interpreter", required_argument, nullptr, OPT_INTERPRETER },
	{ "i", required_argument, nullptr, OPT_INTERPRETER },
	{ "directory", required_argument, nullptr, OPT_DIRECTORY },
	{ "d", required_argument, nullptr, OPT_DIRECTORY },
	{ "data-directory", required_argument, nullptr, OPT_DATA_DIRECTORY },
	{ "D", required_argument, nullptr, OPT_DATA_DIRECTORY },
	{ "cd", required_argument, nullptr, OPT_CD },
	{ "tty", required_argument, nullptr, OPT_TTY },
	{ "baud", required_argument, nullptr, OPT_BAUD },
	{ "b", required_argument, nullptr, OPT_BAUD },
	{ "nw", no_argument, nullptr, OPT_NOWINDOWS },
	{ "nowindows", no_argument, nullptr, OPT_NOWINDOWS },
	{ "w", no_argument, nullptr, OPT_WINDOWS },
	{ "windows", no_argument, nullptr, OPT_WINDOWS },
	{ "statistics", no_argument, nullptr, OPT_STATISTICS },
	{ "write", no_argument, nullptr, OPT_WRITE },
	{ "args", no_argument, nullptr, OPT_ARGS },
	{ "l", required_argument, nullptr, OPT_L },
	{ "return-child-result", no_argument, &return_child_result, 1 },
	{ nullptr, no_argument, nullptr, 0 } };
  (void) flag_dummy;

  // Stops as soon as --args is seen, so what follows is left for the program: for "kez --args ls
  // -l", optind is 2 and -l is not read as an option of the debugger.
  while (!args_follow)
    {
      int option_index;
      // The _only form accepts long names after a single dash too, and unambiguous prefixes of
      // them. Exact names win, so -e means the executable although other names begin with e.
      int c = getopt_long_only (argc, argv, "", long_options, &option_index);
      if (c == EOF)
	break;
      if (c == 0 && long_options[option_index].flag != nullptr)
	continue;

      switch (c)
	{
	case 0:
	  break;
	case OPT_TUI:
	  mem_free (interpreter_name);
	  interpreter_name = mem_strdup ("tui");
	  break;
	case OPT_READNOW:
	  read_symbols_now = 1;
	  break;
	case OPT_BATCH_SILENT:
	  batch_mode = 1;
	  batch_silent = 1;
	  stdout_stream = stream_new ();
	  break;
	case OPT_FULLNAME:
	  annotation_level = 1;
	  break;
	case OPT_ANNOTATE:
	  annotation_level = atoi (optarg);
	  break;
	case OPT_SE:
	  // One pointer serves as both names, which startup_program_load recognizes as a single file
	  // to load.
	  options->symarg = optarg;
	  options->execarg = optarg;
	  break;
	case OPT_SYMBOLS:
	  options->symarg = optarg;
	  break;
	case OPT_EXEC:
	  options->execarg = optarg;
	  break;
	case OPT_CORE:
	  options->corearg = optarg;
	  break;
	case OPT_PID:
	  options->pidarg = optarg;
	  break;
	case OPT_COMMAND:
	  // Items of the four kinds go into one list, which keeps their order relative to each other.
	  options->cmdargs->push_back ({ CMDARG_FILE, optarg });
	  break;
	case OPT_EVAL_COMMAND:
	  options->cmdargs->push_back ({ CMDARG_COMMAND, optarg });
	  break;
	case OPT_IX:
	  options->cmdargs->push_back ({ CMDARG_INIT_FILE, optarg });
	  break;
	case OPT_IEX:
	  options->cmdargs->push_back ({ CMDARG_INIT_COMMAND, optarg });
	  break;
	case OPT_INTERPRETER:
	  mem_free (interpreter_name);
	  interpreter_name = mem_strdup (optarg);
	  break;
	case OPT_DIRECTORY:
	  options->dirarg.push_back (optarg);
	  break;
	case OPT_DATA_DIRECTORY:
	  // An empty path is refused here, before it could replace the directory found at start-up.
	  if (*optarg == '\0')
	    {
	      stream_printf (stderr_stream,
			     "%s: empty path for `--data-directory'\n",
			     argv[0]);
	      exit (1);
	    }
	  data_directory_set (optarg);
	  data_directory_given = 1;
	  break;
	case OPT_CD:
	  options->cdarg = optarg;
	  break;
	case OPT_TTY:
	  options->ttyarg = optarg;
	  break;
	case OPT_BAUD:
	  {
	    char *end;
	    // Base 0 accepts decimal, octal and hexadecimal, so 0x2580 gives 9600.
	    long rate = strtol (optarg, &end, 0);
	    // Zero alone does not mean failure: "0" moves END past the digit and is accepted, while
	    // "abc" leaves END at the start and draws the warning. Trailing text is not checked, so
	    // "9600x" counts as 9600.
	    if (rate == 0 && end == optarg)
	      emit_warning ("could not set baud rate to `%s'.", optarg);
	    else
	      serial_baud_rate = rate;
	  }
	  break;
	case OPT_L:
	  {
	    char *end;
	    long timeout = strtol (optarg, &end, 0);
	    // The same test as for the baud rate: only text without any leading number is rejected,
	    // and the old timeout then stays.
	    if (timeout == 0 && end == optarg)
	      emit_warning ("could not set timeout limit to `%s'.", optarg);
	    else
	      remote_timeout = timeout;
	  }
	  break;
	case OPT_NOWINDOWS:
	  mem_free (interpreter_name);
	  interpreter_name = mem_strdup ("console");
	  break;
	case OPT_WINDOWS:
	  break;
	case OPT_STATISTICS:
	  per_command_time_set (1);
	  per_command_space_set (1);
	  break;
	case OPT_WRITE:
	  write_files = 1;
	  break;
	case OPT_ARGS:
	  args_follow = 1;
	  break;
	case '?':
	default:
	  // getopt has already printed what was wrong with the option, so this adds just the hint.
	  stream_printf (stderr_stream,
			 "Use `%s --help' for a complete list of options.\n",
			 argv[0]);
	  exit (1);
	}
    }

  // Also covers --batch-silent, which sets batch_mode above.
  if (batch_mode)
    quiet_startup = 1;
}

/* The arguments after the options: the program, and a core file or
   process id, or the program's own arguments after --args.  */
static void
startup_program_args_take (int argc, char **argv,
			   struct startup_options *options)
{
  // optind is the index of the first argument the option loop left over. A program named here
  // replaces one given by --se, --exec or --symbols.
  if (args_follow)
    {
      if (optind >= argc)
	{
	  stream_printf (stderr_stream,
			 "%s: `--args' specified but no program specified\n",
			 argv[0]);
	  exit (1);
	}
      options->symarg = argv[optind];
      options->execarg = argv[optind];
      ++optind;
      // The rest of argv goes to the program unchanged; the count is zero when the program is the
      // last argument.
      inferior_args_set_vector (argc - optind, &argv[optind]);
    }
  else
    {
      if (optind < argc)
	{
	  options->symarg = argv[optind];
	  options->execarg = argv[optind];
	  optind++;
	}
      // In "kez prog 1234" the second argument is kept for startup_program_load to sort out. With
      // -c or -p also given it is not taken and counts as excess.
      if (optind < argc && options->corearg == nullptr
	  && options->pidarg == nullptr)
	{
	  options->pid_or_core_arg = argv[optind];
	  optind++;
	}
      if (optind < argc)
	stream_printf (stderr_stream,
		       "Excess command line arguments ignored. (%s%s)\n",
		       argv[optind], (optind == argc - 1) ? "" : " ...");
    }
}

/* Answer --version, --help and --configuration, each of which ends the
   run.  */
static void
startup_requests_answer (const struct startup_options *options)
{
  // The requests are tested in this order and the first one ends the run, so --version together
  // with --help prints the version alone. exit also runs standard_streams_release.
  if (options->version_request)
    {
      version_banner_print (stdout_stream);
      pager_wrap_point ("");
      stdout_puts_paged ("\n");
      stream_flush (stdout_stream);
      exit (0);
    }
  if (options->help_request)
    {
      print_kez_help (stdout_stream);
      stream_puts ("\n", stdout_stream);
      stream_flush (stdout_stream);
      exit (0);
    }
  if (options->configuration_request)
    {
      configuration_print (stdout_stream);
      pager_wrap_point ("");
      stdout_puts_paged ("\n");
      stream_flush (stdout_stream);
      exit (0);
    }
}

/* Start the interpreter the options name, with the banner before or
   after it.  */
static void
startup_interpreter_start (const struct startup_options *options)
{
  // For this interpreter the banner is printed before it takes over the output, for the others
  // after it has started. The two tests exclude each other when the named interpreter becomes the
  // current one, so the banner appears once.
  if (!quiet_startup && strcmp (interpreter_name, "mi1") == 0)
    print_banner (options->symarg != nullptr);

  // Comes before interp_set, because an interpreter that draws on the text screen needs it to be
  // ready.
  text_screen_prepare ();

  {
    struct interp *interp = interp_lookup (interpreter_name);
    // Not a guarded step: the error leaves startup_sequence and ends in debugger_run, so no
    // command loop starts.
    if (interp == nullptr)
      raise_error ("Interpreter `%s' unrecognized", interpreter_name);
    if (!interp_set (interp, 1))
      {
	stream_printf (stderr_stream,
		       "Interpreter `%s' failed to initialize.\n",
		       interpreter_name);
	exit (1);
      }
  }

  if (!quiet_startup && !interp_current_is ("mi1"))
    print_banner (options->symarg != nullptr);
}

/* The home init file, the -ix and -iex items, --cd and the -d
   directories.  */
static void
startup_init_files_run (const struct startup_options *options,
			const char *home_init)
{
  // Either --nh or --nx skips the home file, but the items of -ix and -iex below run regardless.
  if (!skip_init_files && !skip_home_init_file && home_init != nullptr)
    command_call_guarded_const (source_file_cmd, home_init, 0);

  run_cmdargs (*options->cmdargs, CMDARG_INIT_FILE, CMDARG_INIT_COMMAND);

  // Comes after the init items and before the source directories and the program are handled, so
  // the init items still run in the starting directory.
  if (options->cdarg != nullptr)
    command_call_guarded (cd_text, (char *) options->cdarg, 0);

  for (char *dir : options->dirarg)
    command_call_guarded_const (source_directory_add, dir, 0);
}

/* Load the program, its symbols and a core file or a process.  */
static void
startup_program_load (const struct startup_options *options)
{
  // One file for both purposes: the symbols are read only if it could be opened as a program, so a
  // missing file is reported once and not twice. Two different names are tried independently of
  // each other.
  if (options->execarg != nullptr && options->symarg != nullptr
      && strcmp (options->execarg, options->symarg) == 0)
    {
      if (command_call_guarded_const (exec_file_text, options->execarg,
				      !batch_mode))
	command_call_guarded_const (symbol_file_text, options->symarg,
				    !batch_mode);
    }
  else
    {
      if (options->execarg != nullptr)
	command_call_guarded_const (exec_file_text, options->execarg,
				    !batch_mode);
      if (options->symarg != nullptr)
	command_call_guarded_const (symbol_file_text, options->symarg,
				    !batch_mode);
    }

  // Raised outside the guarded calls, so this ends the start-up instead of one step of it.
  if (options->corearg != nullptr && options->pidarg != nullptr)
    raise_error ("Can't attach to process and specify a core file at the "
		 "same time.");
  if (options->pidarg != nullptr)
    command_call_guarded_const (attach_process_text, options->pidarg,
				!batch_mode);
  else if (options->corearg != nullptr)
    command_call_guarded_const (open_core_text, options->corearg, !batch_mode);
  else if (options->pid_or_core_arg != nullptr)
    {
      // A name that starts with a digit is tried as a process id first and as a core file if that
      // fails: "2024.core" is opened by the second attempt, after the error of the first has been
      // reported. "core.5" goes straight to the core file.
      if (isdigit ((unsigned char) options->pid_or_core_arg[0]))
	{
	  if (!command_call_guarded_const (
		attach_process_text, options->pid_or_core_arg, !batch_mode))
	    command_call_guarded_const (open_core_text,
					options->pid_or_core_arg, !batch_mode);
	}
      else
	command_call_guarded_const (open_core_text, options->pid_or_core_arg,
				    !batch_mode);
    }

  if (options->ttyarg != nullptr)
    current_inferior_tty_set (options->ttyarg);
}

/* The init file of the working directory, when auto-loading allows it.  */
static void
startup_local_init_file_run (const char *local_init)
{
  // LOCAL_INIT is null when there is no such file or when it is the home file, which has been
  // dealt with already.
  if (local_init != nullptr)
    {
      char *full = path_full_copy (local_init);
      // Recorded even if the file is not read in the end.
      auto_load_local_file_set (full);
      // The check that takes the message comes last, so it is not made when the file would be
      // skipped anyway.
      if (!skip_init_files && auto_load_local_kezinit
	  && auto_load_file_is_safe (
	    local_init, "auto-load: Loading .kezinit file \"%s\".\n",
	    local_init))
	{
	  // Set before the file is read, so an error inside it does not undo the mark.
	  auto_load_local_kezinit_loaded = 1;
	  command_call_guarded_const (source_file_cmd, local_init, 0);
	}
    }
}

/* The command loop: an error ends one command, never the loop.  */
[[noreturn]] static void
startup_command_loop (void)
{
  // An error that gets out of the command loop is caught here and the loop is entered again;
  // leaving takes an exit of the process.
  for (;;)
    catch_errors_call (
      [] (void *) -> int {
	command_loop_entry ();
	return 0;
      },
      nullptr, "", EXC_MASK_ALL);
}

/* The start-up proper; leaves only through the command loop or an
   exit.  */
static int
startup_sequence (void *data)
{
  struct startup_args *context = (struct startup_args *) data;
  int argc = context->argc;
  char **argv = context->argv;

  // Marks the place in the cleanup chain down to which everything is undone once start-up is
  // finished.
  struct cleanup *stats_mark = command_stats_push (0);

  struct startup_options options;
  options.cmdargs = new std::vector<cmdarg> ();
  // From here the cleanup owns the vector, not OPTIONS, so it is released if an error ends the
  // start-up as well.
  cleanup_push (free_cmdarg_vector, options.cmdargs);

  // The order of these steps matters: the paths need the error stream for a warning, the options
  // may override the paths, and debugger_init runs with the settings the options made.
  startup_streams_open ();
  startup_paths_locate (argv[0]);
  startup_options_parse (argc, argv, context->interpreter_name, &options);

  debugger_init (program_path);

  startup_program_args_take (argc, argv, &options);

  const char *system_init, *home_init, *local_init;
  // Looked up before --cd can change the working directory.
  init_files_locate (&system_init, &home_init, &local_init);

  startup_requests_answer (&options);
  startup_interpreter_start (&options);

  // While files are loading, a message may have left its line unfinished, so warnings begin with a
  // newline. The plain prefix is put back after the load.
  warning_prefix = "\nwarning: ";
  startup_init_files_run (&options, home_init);

  // Auto-loading is held back while the program is loaded and the local init file is read. The
  // scripts of the loaded files then run after that file, in one pass, once the saved value is
  // back.
  int saved_auto_load = auto_load_global;
  auto_load_global = 0;
  startup_program_load (&options);
  warning_prefix = "warning: ";
  startup_local_init_file_run (local_init);
  auto_load_global = saved_auto_load;
  auto_load_objfiles_of_current_program_space ();

  // The -x and -ex items come after the scripts, so they can use what those defined and find the
  // program loaded.
  run_cmdargs (*options.cmdargs, CMDARG_FILE, CMDARG_COMMAND);

  history_init ();

  // Batch mode ends the process here, after the commands and before a prompt could appear.
  if (batch_mode)
    debugger_exit_forced (nullptr, 0);

  // Releases the vector of command items too, so options.cmdargs must not be used after this
  // point.
  cleanup_run_to (stats_mark);

  // Does not return, which is why the function needs no return statement.
  startup_command_loop ();
}

// A result means that an error ended the start-up, as the normal way out is an exit from inside
// startup_sequence; hence the fixed value of 1.
int
debugger_run (struct startup_args *args)
{
  catch_errors_call (startup_sequence, args, "", EXC_MASK_ALL);
  return 1;
}
