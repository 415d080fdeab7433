/* The command language's own commands.  */
#include "cli/cli-cmds.h"
#include "init.h"
#include "cli/cli-decode.h"
#include "cli/cli-setshow.h"
#include "cli/cli-script.h"
#include "command-execute.h"
#include "top.h"
#include "utils.h"
#include "extension.h"
#include "kezarch.h"
#include "ui-file.h"
#include "symtab.h"
#include "tracepoint.h"
#include "source.h"
#include "linespec.h"
#include "inferior.h"
#include "objfiles.h"
#include "symbol.h"
#include "symfile.h"
#include "completer.h"
#include "pager.h"
#include "valprint.h"
#include "value.h"
#include "expression.h"
#include "frame.h"
#include "disassembly.h"
#include "ui-out.h"
#include "cli/cli-args.h"
#include "common/print-utils.h"
#include "common/filestuff.h"
#include "interps.h"

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <vector>
#include <libiberty.h>
#include <readline/readline.h>

#include <climits>
#include <regex.h>
#include <string>
#include <unistd.h>
#include <readline/tilde.h>

// Implements general commands of the command line: help, quit, cd, echo, source, shell, alias,
// edit, list and disassemble, along with settings. The two functions at the end register the
// handlers in the command lists, and the command interpreter then calls them with the argument
// text, which is null when none was typed. Handlers stop by raising an error, so resources are put
// on the cleanup stack before a step that can fail and are released by running back to a mark. The
// handlers share the working directory, the echo flag, the nesting depth of sourced files and the
// default source position.
static const char script_ext_off[] = "off";
static const char script_ext_soft[] = "soft";
static const char script_ext_strict[] = "strict";
// The mode is compared by address, not by text, in source_script_from_stream. It must therefore
// always point at one of these arrays, and an equal string from elsewhere would not be recognised.
static const char *const script_ext_enums[]
  = { script_ext_off, script_ext_soft, script_ext_strict, nullptr };
static const char *script_extension_mode = script_ext_soft;

int
is_complete_command_path (const char *text)
{
  const char *p = text;
  // The lookup moves P past the words it resolved, so anything but blanks left over means that
  // some word named no command. alias_command uses this both ways: the target must be complete,
  // and the new alias must not be.
  struct cmd_list_element *c = find_cmd_in_list (&p, top_commands, nullptr, 1);
  if (c == nullptr || c == CMD_LIST_AMBIGUOUS)
    return 0;
  while (*p == ' ' || *p == '\t')
    p++;
  return *p == '\0';
}

static void
help_command_run (char *args, int)
{
  print_cmd_help (args, stdout_stream);
}

static void
apropos_command_run (char *args, int)
{
  if (args == nullptr)
    raise_error ("REGEXP string is empty");
  regex_t pattern;
  // REG_NOSUB is enough because only a yes or no is wanted for each text searched, and REG_ICASE
  // makes the search ignore case.
  int code = regex_compile (&pattern, args, REG_ICASE | REG_NOSUB);
  if (code != 0)
    {
      char *err = regex_error_text (code, &pattern);
      // The message text is handed to the cleanup stack before the error is raised, since
      // raise_error does not come back and the string is still needed while the error is
      // formatted.
      cleanup_push_xfree (err);
      raise_error ("Error in regular expression: %s", err);
    }
  struct cleanup *mark = cleanup_push_regex_free (&pattern);
  apropos_search (stdout_stream, top_commands, &pattern, "");
  cleanup_run_to (mark);
}

void
quit_cmd (char *args, int from_tty)
{
  // Confirmation comes before anything is torn down, so a refusal leaves the session as it was.
  // debugger_exit_forced asks nothing of this function afterwards and must stay last.
  if (!quit_confirm_ask ())
    raise_error ("Not confirmed.");
  query_disconnect_tracing (from_tty);
  debugger_exit_forced (args, from_tty);
}

static void
info_command_run (char *, int)
{
  stdout_printf ("\"info\" must be followed by the name of an info "
		 "command.\n");
  print_cmd_help_list (info_commands, "info ", COMMAND_NONE, stdout_stream);
}

static void
show_command_run (char *, int from_tty)
{
  print_show_list (show_commands, from_tty, "");
}

static void
set_command_run (char *args, int from_tty)
{
  // Reached for text such as "x = 3" that is no subcommand of "set"; the whole text is then
  // evaluated as an assignment. With no text there is nothing to evaluate.
  if (args == nullptr)
    error_argument_required ("expression to compute");
  set_assignment_command (args, from_tty);
}

static void
set_debug_command_run (char *, int)
{
  stdout_printf ("\"set debug\" must be followed by the name of a debug "
		 "subcommand.\n");
  print_cmd_help_list (set_debug_commands, "set debug ", COMMAND_NONE,
		       stdout_stream);
}

static void
show_debug_command_run (char *, int from_tty)
{
  print_show_list (show_debug_commands, from_tty, "");
}

static void
show_version_run (char *, int)
{
  version_banner_print (stdout_stream);
  stdout_puts_paged ("\n");
}

static void
show_configuration_run (char *, int)
{
  configuration_print (stdout_stream);
}

static void
echo_command_run (char *text, int)
{
  if (text != nullptr)
    {
      const char *p = text;
      while (*p != '\0')
	{
	  char c = *p++;
	  if (c == '\\')
	    {
	      /* A backslash at the end protects trailing white space.  */
	      if (*p == '\0')
		return;
	      // The parser moves P past the characters of the escape, so the loop resumes after it. A
	      // negative result means that the escape stands for no character, and nothing is written
	      // for it.
	      int parsed
		= escape_sequence_parse (target_kezarch_if_any (), &p);
	      if (parsed >= 0)
		stream_putc_paged (parsed, stdout_stream);
	    }
	  else
	    stream_putc_paged (c, stdout_stream);
	}
    }
  pager_wrap_point ("");
  stream_flush (stdout_stream);
}

// Scratch space shared by "pwd" and "cd". Each call overwrites it, so its contents must be used
// before the other command runs; directory_change_cmd calls pwd_command_run only once it has
// finished with the buffer.
static char cwd_buffer[1024];

static void
pwd_command_run (char *args, int)
{
  if (args != nullptr)
    raise_error ("The \"pwd\" command does not take an argument: %s", args);
  if (getcwd (cwd_buffer, sizeof cwd_buffer) == nullptr)
    raise_error ("Error finding name of working directory: %s",
		 describe_errno (errno));
  // working_directory is the name the debugger keeps, while getcwd gives the system's own name for
  // the current directory. Both are shown when the spellings differ, for example when the kept
  // name goes through a symbolic link.
  if (strcmp (cwd_buffer, working_directory) != 0)
    stdout_printf ("Working directory %s\n (canonically %s).\n",
		   working_directory, cwd_buffer);
  else
    stdout_printf ("Working directory %s.\n", working_directory);
}

static bool
is_separator (char c)
{
  // Both slash styles count, so that names with a drive letter, such as "C:\src", are handled by
  // the same code as "/src".
  return c == '/' || c == '\\';
}

// Changes the process directory first and then rebuilds working_directory from what getcwd
// reports. If chdir fails, the error leaves working_directory unchanged. With no argument it goes
// to the home directory through "~".
void
directory_change_cmd (char *args, int from_tty)
{
  command_no_repeat ();
  if (args == nullptr)
    args = (char *) "~";
  char *expanded_raw = tilde_expand (args);
  // readline allocates the expanded name with malloc, so it is given back with free. The copy
  // comes from the debugger's own allocator and can go on the cleanup stack, which releases it if
  // one of the errors below is raised.
  char *expanded = mem_strdup (expanded_raw);
  free (expanded_raw);
  struct cleanup *mark = cleanup_push_xfree (expanded);

  if (chdir (expanded) < 0)
    raise_system_error (expanded);

  if (getcwd (cwd_buffer, sizeof cwd_buffer) == nullptr)
    raise_system_error ("getcwd");
  size_t len = strlen (cwd_buffer);
  // A trailing separator is dropped so that names compare and join evenly, but not where it is the
  // root itself: "/" has length 1, and "C:\" has length 3 with a colon in second place.
  if (len > 1 && is_separator (cwd_buffer[len - 1])
      && !(len == 3 && cwd_buffer[1] == ':'))
    cwd_buffer[--len] = '\0';

  std::string wd;
  // A leading separator or a drive letter makes the name absolute. Otherwise it is joined to the
  // old working_directory, with a separator added only if that does not already end in one.
  if (is_separator (cwd_buffer[0]) || (len > 1 && cwd_buffer[1] == ':'))
    wd = cwd_buffer;
  else
    {
      wd = working_directory;
      if (wd.empty () || !is_separator (wd.back ()))
	wd += '/';
      wd += cwd_buffer;
    }

  /* Fold "." and ".." components.  */
  bool found_real_path = false;
  size_t i = 0;
  while (i < wd.size ())
    {
      // The index stays put after the erase because the text that moved up has to be examined as
      // well: "/a/././b" loses "/." twice at index 2 and becomes "/a/b".
      if (is_separator (wd[i]) && i + 1 < wd.size () && wd[i + 1] == '.'
	  && (i + 2 == wd.size () || is_separator (wd[i + 2])))
	wd.erase (i, 2);
      else if (is_separator (wd[i]) && i + 2 < wd.size () && wd[i + 1] == '.'
	       && wd[i + 2] == '.'
	       && (i + 3 == wd.size () || is_separator (wd[i + 3])))
	{
	  // A ".." can cancel only a component that precedes it. Leading ones, as in "/../a", are
	  // stepped over and kept until an ordinary character has been seen.
	  if (found_real_path)
	    {
	      size_t q = i;
	      while (q > 0 && !is_separator (wd[q - 1]))
		q--;
	      // No separator stands before the component, as with the drive in "C:/..". There is
	      // nothing to fold it into, so the text is kept and the scan moves on.
	      if (q == 0)
		i++;
	      else
		{
		  wd.erase (q - 1, i + 3 - (q - 1));
		  i = q - 1;
		}
	    }
	  else
	    i += 3;
	}
      else
	{
	  found_real_path = true;
	  i++;
	}
    }
  xsnprintf (working_directory, sizeof working_directory, "%s", wd.c_str ());

  // Source files may have been located relative to the directory just left, so what was remembered
  // about them is dropped once the new directory is in place.
  source_cache_forget ();
  cleanup_run_to (mark);
  if (from_tty)
    pwd_command_run (nullptr, 1);
}

static void
show_script_extension (struct ui_file *file, int, struct cmd_list_element *,
		       const char *value)
{
  stream_printf_paged (file,
		       "Script filename extension recognition is "
		       "\"%s\".\n",
		       value);
}

static void
show_verbose (struct ui_file *file, int, struct cmd_list_element *,
	      const char *value)
{
  // The setting decides the wording as well as the value shown: the long sentence appears only
  // while verbose_messages is on.
  if (verbose_messages)
    stream_printf_paged (file,
			 "Verbose printing of informational messages "
			 "is %s.\n",
			 value);
  else
    stream_printf_paged (file, "Verbosity is %s.\n", value);
}

static void
show_history_expansion (struct ui_file *file, int, struct cmd_list_element *,
			const char *value)
{
  stream_printf_paged (file, "History expansion on command input is %s.\n",
		       value);
}

static void
show_remote_debug (struct ui_file *file, int, struct cmd_list_element *,
		   const char *value)
{
  stream_printf_paged (file, "Debugging of remote protocol is %s.\n", value);
}

static void
show_remote_timeout (struct ui_file *file, int, struct cmd_list_element *,
		     const char *value)
{
  stream_printf_paged (file,
		       "Timeout limit to wait for target to respond "
		       "is %s.\n",
		       value);
}

static void
show_max_user_call_depth (struct ui_file *file, int, struct cmd_list_element *,
			  const char *value)
{
  stream_printf_paged (file,
		       "The max call depth for user-defined commands "
		       "is %s.\n",
		       value);
}

// A signed copy of remote_timeout for the setting command, in which a negative value means no
// limit. set_remote_timeout carries it over to the unsigned variable, and _initialize_cli_cmds
// fills it from there before registering the command, so the 2 here does not last.
static int remote_timeout_setting = 2;

static void
set_remote_timeout (char *, int, struct cmd_list_element *)
{
  // An unlimited setting becomes UINT_MAX, the largest wait the unsigned variable can hold. The
  // start-up code maps values above INT_MAX back to -1, so the two conversions must be kept in
  // step.
  remote_timeout
    = remote_timeout_setting < 0 ? UINT_MAX : remote_timeout_setting;
}

// On success returns 1 and gives the caller both the stream to close and the path to free. On
// failure returns 0 with errno telling why and leaves both outputs unset, so callers must not
// touch them then.
int
script_find_and_open (const char *name, int search_path, FILE **streamp,
		      char **full_pathp)
{
  char *expanded_raw = tilde_expand (name);
  std::string expanded (expanded_raw);
  free (expanded_raw);

  /* The name as given is tried first (from the current directory); the
     source path, when there is one, is searched for a bare name, or for
     any name when asked to.  */
  char *full_path = nullptr;
  int fd = open (expanded.c_str (), O_RDONLY | O_CLOEXEC);
  struct stat st;
  if (fd >= 0 && fstat (fd, &st) == 0 && S_ISDIR (st.st_mode))
    {
      /* A directory opens, but reads as an empty script.  */
      close (fd);
      fd = -1;
      errno = EISDIR;
    }
  if (fd >= 0)
    {
      // realpath allocates with malloc and may fail even though the file is open; the expanded
      // name then serves as the path. The result is copied so that FULL_PATH comes from the
      // debugger's allocator in this branch too.
      char *real = realpath (expanded.c_str (), nullptr);
      full_path = mem_strdup (real != nullptr ? real : expanded.c_str ());
      free (real);
    }
  else if (source_search_path != nullptr
	   && (search_path || strpbrk (expanded.c_str (), "/\\") == nullptr))
    {
      int opts = OPF_TRY_CWD_FIRST | OPF_RETURN_REALPATH;
      if (search_path)
	opts |= OPF_SEARCH_IN_PATH;
      // Saved because openp may change errno. If "./x" exists but cannot be read, the first open
      // gives EACCES; that is worth reporting, while the search might only say that nothing was
      // found. ENOENT gives way to the search's own reason.
      int direct_errno = errno;
      fd = openp (source_search_path, opts, expanded.c_str (), O_RDONLY,
		  &full_path);
      /* The search passes over what is not a regular file; report why
	 the name itself failed.  */
      if (fd < 0 && direct_errno != ENOENT)
	errno = direct_errno;
    }
  if (fd < 0)
    return 0;

  FILE *stream = fdopen (fd, "r");
  if (stream == nullptr)
    {
      // Closing and freeing can change errno, and the caller builds its message from it, so the
      // reason fdopen failed is put back last.
      int saved_errno = errno;
      close (fd);
      mem_free (full_path);
      errno = saved_errno;
      return 0;
    }
  *streamp = stream;
  *full_pathp = full_path;
  return 1;
}

/* How many command files are being sourced, one inside the other.  */
static unsigned int source_depth;

// Runs as a cleanup, so the depth goes down on a normal return and also when an error leaves a
// nested script. Its argument is unused.
static void
source_depth_lower (void *)
{
  source_depth--;
}

// Opens FILE and hands it either to the language its extension selects or to the debugger's own
// command reader. Every path after the depth count is raised goes back through DEPTH_MARK or an
// error, which keeps source_depth equal to the files really open.
void
source_script_from_stream (const char *file, int from_tty, int search_path)
{
  if (file == nullptr || *file == '\0')
    raise_error ("source command requires file name of file to source.");

  /* A file that sources itself, directly or through others, would
     otherwise recurse until the stack runs out.  The bound is the one
     on nested user commands.  */
  if (source_depth >= max_user_call_depth)
    raise_error ("Max user call depth exceeded -- command aborted.");
  source_depth++;
  // This is the lowest mark of the function. The path and the stream are pushed above it later, so
  // one cleanup_run_to (depth_mark) closes the file, frees the path and lowers the depth.
  struct cleanup *depth_mark = cleanup_push (source_depth_lower, nullptr);

  FILE *stream;
  char *full_path;
  if (!script_find_and_open (file, search_path, &stream, &full_path))
    {
      // A missing file is an error for someone at the terminal. For a script it is a warning, so
      // that the commands after the one that sourced the file still run.
      if (from_tty)
	raise_system_error (file);
      warn_system_error (file);
      cleanup_run_to (depth_mark);
      return;
    }

  cleanup_push_xfree (full_path);
  cleanup_push_file_close (stream);
  // With a path search the name typed may not say where the file was found, so the full path is
  // used from here on. FILE then points into memory owned by the cleanup, which must not run until
  // the script is done.
  if (search_path)
    file = full_path;

  if (script_extension_mode != script_ext_off)
    {
      const struct extension_language_defn *extlang = ext_lang_of_file (file);
      if (extlang != nullptr)
	{
	  // What happens to a file whose extension belongs to a language this build lacks depends on
	  // the mode: "soft" falls through and reads it as debugger commands, while "strict" raises an
	  // error. With "off" the extension is not looked at.
	  if (ext_lang_present (extlang))
	    {
	      script_sourcer_func *sourcer = ext_lang_script_sourcer (extlang);
	      kez_assert (sourcer != NULL);
	      sourcer (extlang, stream, file);
	      cleanup_run_to (depth_mark);
	      return;
	    }
	  if (script_extension_mode == script_ext_strict)
	    raise_ext_lang_unsupported (extlang);
	}
    }

  command_file_run (stream, file);
  cleanup_run_to (depth_mark);
}

void
script_file_source (const char *file, int from_tty)
{
  source_script_from_stream (file, from_tty, 0);
}

static void
source_echo_restore (void *arg)
{
  // The old value travels inside the pointer itself, so the cleanup has no memory to manage. The
  // cast through intptr_t keeps the conversion between int and pointer well defined.
  source_echo = (int) (intptr_t) arg;
}

static void
source_command_run (char *args, int from_tty)
{
  // Echoing is saved before the options are read, so "-v" lasts for this file and the files it
  // sources, even if an error ends them. Without "-v" the value in force is inherited, not
  // switched off.
  struct cleanup *mark
    = cleanup_push (source_echo_restore, (void *) (intptr_t) source_echo);
  int search_path = 0;
  const char *file = args;

  if (file != nullptr)
    {
      for (;;)
	{
	  while (isspace ((unsigned char) *file))
	    file++;
	  if (file[0] != '-')
	    break;
	  // An option counts only when a blank follows its letter. "-s -v init" sets both flags and
	  // leaves "init", whereas "-very" is taken as a file name, as is a lone "-v" at the end.
	  if (file[1] == 'v' && isspace ((unsigned char) file[2]))
	    {
	      source_echo = 1;
	      file += 3;
	    }
	  else if (file[1] == 's' && isspace ((unsigned char) file[2]))
	    {
	      search_path = 1;
	      file += 3;
	    }
	  else
	    break;
	}
      while (isspace ((unsigned char) *file))
	file++;
    }

  // FILE may still be null or empty here; the callee rejects both with its own message, and the
  // error restores source_echo.
  source_script_from_stream (file, from_tty, search_path);
  cleanup_run_to (mark);
}

/* "shell", "!" and "make".  */

static void
shell_escape (const char *arg, int)
{
  /* What the command writes comes after what was printed before it.  */
  output_streams_flush ();
  int rc = system (arg != nullptr ? arg : "");
  const char *name = arg != nullptr ? arg : "inferior shell";
  if (rc == -1)
    {
      stream_printf (stderr_stream, "Cannot execute %s: %s\n", name,
		     describe_errno (errno));
      stream_flush (stderr_stream);
    }
  else if (rc != 0)
    {
      // system returns a wait status, not an exit code. A command ending with exit 3 commonly
      // gives 768, from which WEXITSTATUS takes 3. A command that ended otherwise, for instance by
      // a signal, has no exit code, so the raw status is shown.
      int status = WIFEXITED (rc) ? WEXITSTATUS (rc) : rc;
      stream_printf (stderr_stream, "%s exited with status %d\n", name,
		     status);
      stream_flush (stderr_stream);
    }
}

static void
shell_command_run (char *arg, int from_tty)
{
  shell_escape (arg, from_tty);
}

static void
make_command_run (char *arg, int from_tty)
{
  // The arguments are appended unquoted and the whole line goes to the shell, so "-k all > log"
  // runs as "make -k all > log" with the redirection in effect.
  std::string command ("make");
  if (arg != nullptr)
    {
      command += ' ';
      command += arg;
    }
  shell_escape (command.c_str (), from_tty);
}

/* "show user".  */

static void
show_user_command_run (char *args, int)
{
  if (args != nullptr)
    {
      const char *comname = args;
      struct cmd_list_element *c
	= find_cmd_or_error (&comname, top_commands, "", 0, 1);
      // The class alone does not prove a definition: the "user-defined" help heading is installed
      // with COMMAND_USER as well. A body in user_commands is required too.
      if (c->command_class != COMMAND_USER || c->user_commands == nullptr)
	raise_error ("Not a user command.");
      print_user_command_definitions (c, "", args, stdout_stream);
    }
  else
    {
      // Prefix commands are passed on whatever their class, since user commands may sit below
      // them. Aliases are skipped so that a definition is not shown a second time under another
      // name.
      for (struct cmd_list_element *c = top_commands; c != nullptr;
	   c = c->next)
	if ((c->command_class == COMMAND_USER || c->prefixlist != nullptr)
	    && c->alias_target == nullptr)
	  print_user_command_definitions (c, "", c->name, stdout_stream);
    }
}

/* "alias".  */

char *
argv_to_dyn_string (char **argv, int n)
{
  kez_assert_in ("./cli/cli-cmds.c", argv != nullptr, __func__,
		 "argv != NULL");
  kez_assert_in ("./cli/cli-cmds.c", n >= 0 && n <= countargv (argv), __func__,
		 "n >= 0 && n <= countargv (argv)");
  // Joins the first N words with single blanks, so the spacing and quotes of the original text are
  // not kept. N may be less than the full count, which is how alias_command gets a prefix; 0 gives
  // an empty string. The caller frees the result.
  std::string result;
  for (int i = 0; i < n; i++)
    {
      if (i > 0)
	result += ' ';
      result += argv[i];
    }
  return mem_strdup (result.c_str ());
}

[[noreturn]] static void
alias_usage_error (void)
{
  raise_error ("Usage: alias [-a] [--] ALIAS = COMMAND");
}

// Checks both sides completely before adding anything, so a rejected alias leaves the command
// lists untouched. A one-word alias goes to the top level; a longer one is added under the prefix
// it shares with the command.
static void
alias_command (char *args, int)
{
  if (args == nullptr || strchr (args, '=') == nullptr)
    alias_usage_error ();

  std::string copy (args);
  // The first '=' divides the text. "spe = set print elements" gives "spe " and " set print
  // elements", and splitting into words then removes the blanks around them.
  size_t equals = copy.find ('=');
  std::string alias_text = copy.substr (0, equals);
  std::string command_text = copy.substr (equals + 1);

  char **alias_argv = split_args_checked (alias_text.c_str ());
  // MARK is the first thing pushed; the second word list and all the joined strings come above it,
  // so the one call at the end releases them together, as does an error in between.
  struct cleanup *mark = cleanup_push_argv_free (alias_argv);
  char **command_argv = split_args_checked (command_text.c_str ());
  cleanup_push_argv_free (command_argv);

  int abbrev_flag = 0;
  // ALIAS_WORDS moves past the options while ALIAS_ARGV keeps the start of the array, which is
  // what the cleanup has to free. "--" ends the options, so a name after it is not taken for one.
  char **alias_words = alias_argv;
  while (alias_words != nullptr && *alias_words != nullptr)
    {
      if (strcmp (*alias_words, "-a") == 0)
	abbrev_flag = 1;
      else if (strcmp (*alias_words, "--") == 0)
	{
	  alias_words++;
	  break;
	}
      else
	break;
      alias_words++;
    }

  if (alias_words == nullptr || alias_words[0] == nullptr
      || command_argv == nullptr || command_argv[0] == nullptr
      || *alias_words[0] == '\0' || *command_argv[0] == '\0')
    alias_usage_error ();

  for (int i = 0; alias_words[i] != nullptr; i++)
    if (!is_valid_user_cmd_name (alias_words[i]))
      {
	if (i == 0)
	  raise_error ("Invalid command name: %s", alias_words[i]);
	raise_error ("Invalid command element name: %s", alias_words[i]);
      }

  int alias_argc = countargv (alias_words);
  int command_argc = countargv (command_argv);

  char *command = argv_to_dyn_string (command_argv, command_argc);
  cleanup_push_xfree (command);
  // The target has to resolve to an existing command with no words left over, and the alias must
  // not resolve to one. The second test keeps a new alias from hiding something already in use.
  if (!is_complete_command_path (command))
    raise_error ("Invalid command to alias to: %s", command);
  char *alias = argv_to_dyn_string (alias_words, alias_argc);
  cleanup_push_xfree (alias);
  if (is_complete_command_path (alias))
    raise_error ("Alias already exists: %s", alias);

  if (alias_argc == 1)
    install_top_alias (mem_strdup (alias_words[0]), command, COMMAND_ALIASES,
		       abbrev_flag);
  else
    {
      // Only the last word may be new. In "set print elms = set print elements" both sides have
      // three words; "set print" must name the same prefix on each side, and "elms" then stands
      // for "elements". Equal counts also ensure that the command has at least one prefix word.
      if (alias_argc != command_argc)
	raise_error ("Mismatched command length between ALIAS and COMMAND.");

      char *command_prefix
	= argv_to_dyn_string (command_argv, command_argc - 1);
      cleanup_push_xfree (command_prefix);
      const char *cursor = command_prefix;
      struct cmd_list_element *c_command
	= find_cmd_in_list (&cursor, top_commands, nullptr, 1);
      kez_assert_in ("./cli/cli-cmds.c",
		     c_command != nullptr && c_command != CMD_LIST_AMBIGUOUS,
		     __func__,
		     "c_command != NULL && c_command != (struct "
		     "cmd_list_element *) -1");
      // The full command was found above, so the words before its last one must lead to a prefix
      // command. These checks guard the use of prefixlist when the alias is added.
      kez_assert_in ("./cli/cli-cmds.c", c_command->prefixlist != nullptr,
		     __func__, "c_command->prefixlist != NULL");

      char *alias_prefix = argv_to_dyn_string (alias_words, alias_argc - 1);
      cleanup_push_xfree (alias_prefix);
      cursor = alias_prefix;
      struct cmd_list_element *c_alias
	= find_cmd_in_list (&cursor, top_commands, nullptr, 1);
      // The entries found are compared, not their text, so two spellings of one prefix are
      // accepted. An alias prefix that is unknown or ambiguous differs from C_COMMAND and ends in
      // the same error.
      if (c_alias != c_command)
	raise_error ("ALIAS and COMMAND prefixes do not match.");

      add_alias_cmd (mem_strdup (alias_words[alias_argc - 1]),
		     command_argv[command_argc - 1], COMMAND_ALIASES,
		     abbrev_flag, c_command->prefixlist);
    }
  cleanup_run_to (mark);
}

/* The source-listing and disassembly commands come with their own
   facility; until then they say so.  */

/* The locations of LOCS in the current program space with a symtab,
   sorted, neighbours that compare equal dropped.  */
static int
location_order (const struct symtab_and_line &a,
		const struct symtab_and_line &b)
{
  // A location without a directory sorts before one that has it. When both lack one, they tie here
  // and the file name decides, then the line. Zero means the same place for the user, even if the
  // symtab objects are different.
  const char *da = a.symtab->dirname, *db = b.symtab->dirname;
  if (da == nullptr || db == nullptr)
    {
      if (da != db)
	return da == nullptr ? -1 : 1;
    }
  else if (int c = file_name_compare (da, db))
    return c;
  if (int c = file_name_compare (a.symtab->filename, b.symtab->filename))
    return c;
  return a.line - b.line;
}

static std::vector<struct symtab_and_line>
filter_locations (struct symtabs_and_lines sals)
{
  // Takes over the array in SALS: the entries wanted are copied out, and then the array is freed,
  // so the caller must not use it again.
  std::vector<struct symtab_and_line> out;
  for (int i = 0; i < sals.nelts; i++)
    if (sals.sals[i].pspace == current_program_space
	&& sals.sals[i].symtab != nullptr)
      out.push_back (sals.sals[i]);
  mem_free (sals.sals);
  std::sort (
    out.begin (), out.end (),
    [] (const struct symtab_and_line &a, const struct symtab_and_line &b) {
      return location_order (a, b) < 0;
    });
  // std::unique drops only neighbours, so it relies on the sort just done and on both using
  // location_order. Without this, one line reached through two symtabs would be reported as
  // ambiguous.
  out.erase (std::unique (out.begin (), out.end (),
			  [] (const struct symtab_and_line &a,
			      const struct symtab_and_line &b) {
			    return location_order (a, b) == 0;
			  }),
	     out.end ());
  return out;
}

static void
print_ambiguous_locations (const std::vector<struct symtab_and_line> &v)
{
  // The choices are only shown; the user has to repeat the command with one of them, as
  // decode_one_for_listing then gives up.
  for (const struct symtab_and_line &sal : v)
    stdout_printf_paged ("file: \"%s\", line number: %d\n",
			 symtab_display_filename (sal.symtab), sal.line);
}

/* Decode one location at *CURSOR for list and edit; 0 when the command
   should end silently (nothing found, or an ambiguity was shown).  */
static int
decode_one_for_listing (const char **cursor, struct symtab *dflt,
			int dflt_line, struct symtab_and_line *result)
{
  struct symtabs_and_lines sals;
  // Moves *CURSOR past the location, which lets callers look for a comma or junk after it. DFLT
  // and DFLT_LINE are the context for text that names no file of its own.
  decode_line_with_default (&sals, cursor, DECODE_LINE_LIST_MODE, dflt,
			    dflt_line);
  std::vector<struct symtab_and_line> v = filter_locations (sals);
  // Candidates from other program spaces or without a symtab are gone by now. Whatever is stored
  // in *RESULT therefore has a symtab and belongs to the current program space.
  if (v.empty ())
    return 0;
  if (v.size () > 1)
    {
      print_ambiguous_locations (v);
      return 0;
    }
  *result = v[0];
  return 1;
}

/* "ADDR is in FUNC (FILE:LINE)." for an address argument.  */
static void
describe_address (const struct symtab_and_line &sal)
{
  struct kezarch *arch = current_arch ();
  if (sal.symtab == nullptr)
    raise_error ("No source file for address %s.",
		 format_target_address (arch, sal.pc));
  struct symbol *sym = function_symbol_at_pc (sal.pc);
  // An address may have line information but no known function; the message then gives just the
  // file and line.
  if (sym != nullptr)
    stdout_printf_paged (
      "%s is in %s (%s:%d).\n", format_target_address (arch, sal.pc),
      symbol_print_name (sym), symtab_display_filename (sal.symtab), sal.line);
  else
    stdout_printf_paged ("%s is at %s:%d.\n",
			 format_target_address (arch, sal.pc),
			 symtab_display_filename (sal.symtab), sal.line);
}

static int
any_symbols_loaded (void)
{
  if (current_program_space == nullptr)
    return 0;
  // One object file with either kind of table is enough. Partial tables count because they show
  // that symbols are available even if the full ones have not been read.
  for (struct objfile *objfile = current_program_space->objfiles;
       objfile != nullptr; objfile = objfile->next)
    if (objfile_has_partial_table (objfile)
	|| objfile_has_full_symtabs (objfile))
      return 1;
  return 0;
}

// Works out a file and line, then runs the editor as a child process and waits for it. The
// debugger does nothing else until the editor exits, so the two do not compete for the terminal.
static void
edit_command_run (char *arg, int)
{
  struct symtab_and_line sal;
  symtab_and_line_init (&sal);
  if (arg == nullptr || *arg == '\0')
    {
      default_source_location_select ();
      struct source_location loc = current_source_location ();
      if (loc.symtab == nullptr)
	raise_error ("No default source file yet.");
      sal.symtab = loc.symtab;
      sal.line = loc.line + source_lines_to_list () / 2;
    }
  else
    {
      const char *cursor = arg;
      if (!decode_one_for_listing (&cursor, nullptr, 0, &sal))
	return;
      if (*skip_blanks_const (cursor) != '\0')
	raise_error ("Junk at end of linespec.");
      if (*arg == '*')
	describe_address (sal);
      else if (sal.symtab == nullptr)
	raise_error ("No line number known for %s.", arg);
    }

  const char *editor = getenv ("EDITOR");
  if (editor == nullptr)
    editor = "/bin/ex";
  /* The editor gets the line and the file as arguments of their own:
     names from debug information never pass through a shell.  */
  std::string line_arg = string_printf ("+%d", sal.line);
  std::string file = symtab_full_path (sal.symtab);
  // Output still buffered at the fork would exist in both processes, and it could also appear
  // after the editor has taken over the screen.
  output_streams_flush ();
  pid_t pid = fork ();
  if (pid < 0)
    raise_system_error ("fork");
  if (pid == 0)
    {
      // The arguments are built before the fork, leaving the child little to do but start the
      // editor. execlp searches PATH for the name and returns only if it fails.
      execlp (editor, editor, line_arg.c_str (), file.c_str (),
	      (char *) nullptr);
      fprintf (stderr, "Cannot execute %s: %s\n", editor, strerror (errno));
      // _exit skips the exit handlers and stream flushing of the debugger, which belong to the
      // parent and must not run a second time in the child.
      _exit (127);
    }
  int status;
  // A signal can interrupt the wait while the editor is still running. Waiting again on EINTR
  // keeps the debugger from carrying on too early and leaving the child uncollected.
  while (waitpid (pid, &status, 0) < 0)
    if (errno != EINTR)
      raise_system_error ("waitpid");
}

/* The line COUNT lines after LINE, or the largest line there can be.  */
static int
line_after (int line, int count)
{
  // The sum is made in long long because adding in int could overflow near INT_MAX, which is
  // undefined. Callers use the result as the line just past the last one printed.
  return (int) std::min ((long long) line + count, (long long) INT_MAX);
}

// The forms with no argument, "+" and "-" go on from the previous listing and return early. All
// else is parsed as START, START, or ,END or START,END. source_lines_print takes the line after
// the last as its end, so an inclusive END has 1 added.
static void
list_command_run (char *arg, int from_tty)
{
  int lines = source_lines_to_list ();
  if (arg == nullptr || *arg == '\0' || *arg == '+' || *arg == '-')
    {
      // Only a bare "+" or "-" moves through the listing. Text such as "+5" is an offset and goes
      // on to the location decoder below.
      int plain = arg == nullptr || *arg == '\0' || strcmp (arg, "+") == 0
		  || strcmp (arg, "-") == 0;
      if (plain)
	{
	  default_source_location_select ();
	  struct source_location loc = current_source_location ();
	  if (source_first_line_listed () == 0)
	    {
	      int first = loc.line - lines / 2;
	      if (first < 1)
		first = 1;
	      if (arg != nullptr && *arg == '-' && lines == 1 && first > 1)
		first--;
	      source_lines_print (loc.symtab, first, line_after (first, lines),
				  0);
	      return;
	    }
	  if (arg == nullptr || *arg != '-')
	    {
	      // The current position is where the last listing left off, so printing from there
	      // continues it without repeating lines.
	      source_lines_print (loc.symtab, loc.line,
				  line_after (loc.line, lines), 0);
	      return;
	    }
	  // The new window ends just before the first line shown last time. If that was 15 and ten
	  // lines are wanted, 5 to 14 are printed; if it was 4, only 1 to 3 are.
	  int last = source_first_line_listed ();
	  int first = last - lines < 1 ? 1 : last - lines;
	  if (first == last && last == 1)
	    raise_error ("Already at the start of %s.",
			 symtab_display_filename (loc.symtab));
	  source_lines_print (loc.symtab, first, last, 0);
	  return;
	}
    }

  // Without symbols a location cannot be resolved, so this message comes before decoding, where
  // the failure would be harder to understand.
  if (!any_symbols_loaded ())
    raise_error ("No symbol table is loaded.  Use the \"file\" command.");

  const char *cursor = arg;
  struct symtab_and_line start, end;
  symtab_and_line_init (&start);
  symtab_and_line_init (&end);
  int have_start = 0, have_end = 0, single = 1, start_digits = 1;
  if (*cursor != ',')
    {
      const char *before = cursor;
      if (!decode_one_for_listing (&cursor, nullptr, 0, &start))
	return;
      have_start = 1;
      // START_DIGITS stays 1 only if the text consumed is digits and blanks. It separates a plain
      // line number from a named place, which gets a message quoting the argument when it has no
      // line.
      for (const char *p = before; p < cursor; p++)
	if (!isdigit ((unsigned char) *p) && !isspace ((unsigned char) *p))
	  start_digits = 0;
    }
  cursor = skip_blanks_const (cursor);
  if (*cursor == ',')
    {
      single = 0;
      cursor = skip_blanks_const (cursor + 1);
      if (*cursor != '\0')
	{
	  // The start supplies the context for the end, so in "foo.c:10,20" the 20 is looked up with
	  // the file of the first part as its default. After a leading comma there is no such context.
	  if (!decode_one_for_listing (&cursor,
				       have_start ? start.symtab : nullptr,
				       have_start ? start.line : 0, &end))
	    return;
	  have_end = 1;
	}
    }
  if (*skip_blanks_const (cursor) != '\0')
    raise_error ("Junk at end of linespec.");
  // A range is a run of lines in one symtab; printing from one file to a line number of another
  // would have no meaning.
  if (have_start && have_end && start.symtab != end.symtab)
    raise_error ("Specified start and end are in different files.");
  if (!have_start && !have_end)
    raise_error ("Two empty args do not say what lines to list.");
  if (*arg == '*')
    describe_address (start);
  if (have_start && !start_digits && start.symtab == nullptr)
    raise_error ("No line number known for %s.", arg);
  // Cuts the text in the caller's own buffer. Whoever uses that buffer again finds an empty
  // argument, which this command takes as a request to continue the listing. CURSOR points into
  // the same text, so all parsing has to be finished by now.
  if (from_tty)
    *arg = '\0';

  if (!have_start)
    {
      if (end.symtab == nullptr)
	raise_error ("No default source file yet.  Do \"help list\".");
      // Only the end is given, so the window is counted back from it: ",20" with ten lines starts
      // at 11 and passes 21 as the end, which prints 11 to 20.
      int first = end.line - (lines - 1);
      source_lines_print (end.symtab, first < 1 ? 1 : first,
			  line_after (end.line, 1), 0);
    }
  else if (start.symtab == nullptr)
    raise_error ("No default source file yet.  Do \"help list\".");
  else if (single)
    {
      int first = start.line - lines / 2;
      if (first < 1)
	first = 1;
      source_lines_print (start.symtab, first, line_after (first, lines), 0);
    }
  else if (!have_end)
    source_lines_print (start.symtab, start.line,
			line_after (start.line, lines), 0);
  else
    source_lines_print (start.symtab, start.line, line_after (end.line, 1), 0);
}

void
print_disassembly_range (struct kezarch *arch, const char *name, CORE_ADDR low,
			 CORE_ADDR high, int flags)
{
  // The window front end gets the first chance. When it reports that it has shown the address, no
  // text is printed, so callers must not count on output in the stream.
  if (window_front_end != nullptr
      && window_front_end->disassembly_show_at (arch, low))
    return;

  stdout_printf_paged ("Dump of assembler code ");
  // NAME is null for an explicit address range, and the heading then gives the two bounds instead
  // of a function.
  if (name != nullptr)
    stdout_printf_paged ("for function %s:\n", name);
  else
    stdout_printf_paged ("from %s to %s:\n", format_target_address (arch, low),
			 format_target_address (arch, high));

  disassembly_print (arch, current_uiout, nullptr, flags, -1, low, high);

  stdout_printf_paged ("End of assembler dump.\n");
  stream_flush (stdout_stream);
}

// Settles the architecture, the bounds and the flags from the argument, then leaves the printing
// to print_disassembly_range. With no address it uses the function of the selected frame, with one
// the function around it, and with two exactly that range.
static void
disassemble_command_run (char *arg, int)
{
  struct kezarch *arch;
  const char *name = nullptr;
  CORE_ADDR low, high, pc;
  int flags = 0;
  const char *p = arg;

  if (p != nullptr && *p == '/')
    {
      ++p;
      if (*p == '\0')
	raise_error ("Missing modifier.");
      // Letters may be combined in one group: "/mr" sets both flags. The group ends at the first
      // blank, and an unknown letter is refused before anything is evaluated.
      while (*p != '\0' && !isspace ((unsigned char) *p))
	{
	  switch (*p++)
	    {
	    case 'm':
	      flags |= DISASSEMBLY_SOURCE;
	      break;
	    case 'r':
	      flags |= DISASSEMBLY_RAW_INSN;
	      break;
	    default:
	      raise_error ("Invalid disassembly modifier.");
	    }
	}
      p = skip_blanks_const (p);
    }

  if (p == nullptr || *p == '\0')
    {
      // The whole dump lies in one function that the heading names, so the name is left off the
      // instruction lines.
      flags |= DISASSEMBLY_OMIT_FNAME;
      struct stack_frame *frame = get_selected_frame ("No frame selected.");
      arch = frame_get_arch (frame);
      pc = frame_pc_in_block (frame);
      if (!pc_function_bounds (pc, &name, &low, &high))
	raise_error ("No function contains program counter for selected "
		     "frame.");
    }
  else
    {
      arch = current_arch ();
      // Evaluation stops at a comma outside the expression, leaving P there to show whether a
      // second argument follows. "start," with nothing behind the comma is treated as a single
      // argument.
      pc = value_to_address (eval_to_comma (&p));
      if (*p == ',')
	++p;
      if (*p == '\0')
	{
	  /* One argument: the function around it.  */
	  if (!pc_function_bounds (pc, &name, &low, &high))
	    raise_error ("No function contains specified address.");
	  flags |= DISASSEMBLY_OMIT_FNAME;
	}
      else
	{
	  /* Two arguments: "start,end" or "start,+length".  */
	  int length_given = 0;
	  low = pc;
	  p = skip_blanks_const (p);
	  if (*p == '+')
	    {
	      ++p;
	      length_given = 1;
	    }
	  // After a "+" the value is a length and is added to the start: "0x1000,+0x20" gives a high
	  // bound of 0x1020. Without it the value is the bound itself.
	  high = eval_string_to_address (p);
	  if (length_given)
	    high += low;
	  print_disassembly_range (arch, nullptr, low, high, flags);
	  return;
	}
    }

  // The front end receives LOW by address and may choose another starting point. The
  // architecture's offset is added afterwards so that it applies to whichever start was settled
  // on.
  if (window_front_end != nullptr)
    window_front_end->disassembly_start_address (arch, &low, pc);
  low += kezarch_deprecated_function_start_offset (arch);
  print_disassembly_range (arch, name, low, high, flags);
}

// Fills the command lists. Prefix commands are installed with the list that their subcommands
// join, as "history" is before "expansion" and "debug" before "remote". dbx_mode and xdb_mode are
// read only while this runs, so changing them later does not alter the names installed here.
void
_initialize_cli_cmds (void)
{
  // The entries with a null function cannot be run. They are headings that give a command class
  // its name and description in the help.
  install_cmd (
    "internals", COMMAND_MAINTENANCE, nullptr,
    "Maintenance commands.\nSome kez commands are provided just for "
    "use by kez maintainers.\nThese commands are subject to "
    "frequent change, and may not be as\nwell documented as user "
    "commands.",
    &top_commands);
  install_cmd ("obscure", COMMAND_OBSCURE, nullptr, "Obscure features.",
	       &top_commands);
  install_cmd ("aliases", COMMAND_ALIASES, nullptr,
	       "Aliases of other commands.", &top_commands);
  install_cmd ("user-defined", COMMAND_USER, nullptr,
	       "User-defined commands.\nThe commands in this class are those "
	       "defined by the user.\nUse the \"define\" command to define a "
	       "command.",
	       &top_commands);
  install_cmd ("support", COMMAND_SUPPORT, nullptr, "Support facilities.",
	       &top_commands);
  if (!dbx_mode)
    install_cmd ("status", COMMAND_STATUS, nullptr, "Status inquiries.",
		 &top_commands);
  install_cmd ("files", COMMAND_FILES, nullptr,
	       "Specifying and examining files.", &top_commands);
  install_cmd ("breakpoints", COMMAND_BREAKPOINTS, nullptr,
	       "Making program stop at certain points.", &top_commands);
  install_cmd ("data", COMMAND_DATA, nullptr, "Examining data.",
	       &top_commands);
  install_cmd (
    "stack", COMMAND_STACK, nullptr,
    "Examining the stack.\nThe stack is made up of stack frames.  "
    "Kez assigns numbers to stack frames\ncounting from zero for "
    "the innermost (currently executing) frame.\n\nAt any time kez "
    "identifies one frame as the \"selected\" frame.\nVariable "
    "lookups are done with respect to the selected frame.\nWhen the "
    "program being debugged stops, kez selects the innermost "
    "frame.\nThe commands below can be used to select other frames "
    "by number or address.",
    &top_commands);
  install_cmd ("running", COMMAND_RUNNING, nullptr, "Running the program.",
	       &top_commands);

  struct cmd_list_element *c;
  install_top_cmd ("pwd", COMMAND_FILES, pwd_command_run,
		   "Print working directory.  This is used for your program "
		   "as well.");
  c = install_top_cmd ("cd", COMMAND_FILES, directory_change_cmd,
		       "Set working directory to DIR for debugger and program "
		       "being debugged.\nThe change does not take effect for "
		       "the program being debugged\nuntil the next time it is "
		       "started.");
  cmd_set_completer (c, file_name_completer);
  install_top_cmd ("echo", COMMAND_SUPPORT, echo_command_run,
		   "Print a constant string.  Give string as argument.\nC "
		   "escape sequences may be used in the argument.\nNo newline "
		   "is added at the end of the argument;\nuse \"\\n\" if you "
		   "want a newline to be printed.\nSince leading and trailing "
		   "whitespace are ignored in command arguments,\nif you want "
		   "to print some you must use \"\\\" before leading "
		   "whitespace\nto be printed or after trailing whitespace.");
  // The table limits the values to the three mode strings. The setting stores into
  // script_extension_mode, whose pointer the source command compares.
  install_setshow_enum_cmd (
    "script-extension", COMMAND_SUPPORT, script_ext_enums,
    &script_extension_mode,
    "Set mode for script filename extension "
    "recognition.",
    "Show mode for script filename extension "
    "recognition.",
    "off  == no filename extension recognition (all "
    "sourced files are KEZ scripts)\nsoft == evaluate "
    "script according to filename extension, fallback "
    "to KEZ script\nstrict == evaluate script according "
    "to filename extension, error if not supported",
    nullptr, show_script_extension, &set_commands, &show_commands);
  install_top_cmd ("quit", COMMAND_SUPPORT, quit_cmd,
		   "Exit kez.\nUsage: quit [EXPR]\nThe optional expression "
		   "EXPR, if present, is evaluated and the result\nused as "
		   "KEZ's exit code.  The default is zero.");
  c = install_top_cmd ("help", COMMAND_SUPPORT, help_command_run,
		       "Print list of commands.");
  cmd_set_completer (c, command_name_completer);
  // Aliases give their command by name, so each one here is installed after the command it refers
  // to.
  install_top_alias ("q", "quit", COMMAND_SUPPORT, 1);
  install_top_alias ("h", "help", COMMAND_SUPPORT, 1);

  install_setshow_boolean_cmd ("verbose", COMMAND_SUPPORT, &verbose_messages,
			       "Set verbosity.", "Show verbosity.", nullptr,
			       set_verbose, show_verbose, &set_commands,
			       &show_commands);

  install_prefix_cmd ("history", COMMAND_SUPPORT, history_prefix_set_cmd,
		      "Generic command for setting command history "
		      "parameters.",
		      &set_history_commands, "set history ", 0, &set_commands);
  install_prefix_cmd ("history", COMMAND_SUPPORT, history_prefix_show_cmd,
		      "Generic command for showing command history "
		      "parameters.",
		      &show_history_commands, "show history ", 0,
		      &show_commands);
  install_setshow_boolean_cmd ("expansion", COMMAND_NONE,
			       &history_expansion_enabled,
			       "Set history expansion on command input.",
			       "Show history expansion on command input.",
			       "Without an argument, history expansion is "
			       "enabled.",
			       nullptr, show_history_expansion,
			       &set_history_commands, &show_history_commands);

  install_prefix_cmd ("info", COMMAND_STATUS, info_command_run,
		      "Generic command for showing things about the program "
		      "being debugged.",
		      &info_commands, "info ", 0, &top_commands);
  install_top_alias ("i", "info", COMMAND_STATUS, 1);
  install_top_alias ("inf", "info", COMMAND_STATUS, 1);

  install_top_cmd ("complete", COMMAND_OBSCURE, complete_command_run,
		   "List the completions for the rest of the line as a "
		   "command.");
  install_prefix_cmd ("show", COMMAND_STATUS, show_command_run,
		      "Generic command for showing things about the "
		      "debugger.",
		      &show_commands, "show ", 0, &top_commands);
  // Unlike the other prefixes in this function, "set" passes 1 for the flag before the list, and
  // its handler accepts text that is not a subcommand, treating it as an assignment.
  install_prefix_cmd (
    "set", COMMAND_DATA, set_command_run,
    "Evaluate expression EXP and assign result to variable "
    "VAR, using assignment\nsyntax appropriate for the "
    "current language (VAR = EXP or VAR := EXP for\nexample)."
    "  VAR may be a debugger \"convenience\" variable (names "
    "starting\nwith $), a register (a few standard names "
    "starting with $), or an actual\nvariable in the program "
    "being debugged.  EXP is any valid expression.\nUse "
    "\"set variable\" for variables with names identical to "
    "set subcommands.\n\nWith a subcommand, this command "
    "modifies parts of the kez environment.\nYou can see "
    "these environment settings with the \"show\" command.",
    &set_commands, "set ", 1, &top_commands);
  // Shares its handler with "show", so both print the same list of settings.
  install_info_cmd ("set", show_command_run, "Show all KEZ settings.");

  install_cmd ("commands", COMMAND_NO_SET, commands_history_show,
	       "Show the history of commands you typed.\nYou can supply a "
	       "command number to start with, or a `+' to list\nthe ten "
	       "commands following the last ones shown.",
	       &show_commands);
  install_cmd ("version", COMMAND_NO_SET, show_version_run,
	       "Show what version of KEZ this is.", &show_commands);
  install_cmd ("configuration", COMMAND_NO_SET, show_configuration_run,
	       "Show how KEZ was configured at build time.", &show_commands);

  install_prefix_cmd ("debug", COMMAND_NONE, set_debug_command_run,
		      "Generic command for setting kez debugging flags",
		      &set_debug_commands, "set debug ", 0, &set_commands);
  install_prefix_cmd ("debug", COMMAND_NONE, show_debug_command_run,
		      "Generic command for showing kez debugging flags",
		      &show_debug_commands, "show debug ", 0, &show_commands);
  install_setshow_zinteger_cmd (
    "remote", COMMAND_NONE, &remote_debug, "Set debugging of remote protocol.",
    "Show debugging of remote protocol.",
    "When enabled, each packet sent or received "
    "with the remote target\nis displayed.",
    nullptr, show_remote_debug, &set_debug_commands, &show_debug_commands);
  /* The start-up options (-l) may have set the time-out already.  */
  remote_timeout_setting
    = remote_timeout > (unsigned int) INT_MAX ? -1 : (int) remote_timeout;
  // The command writes to the signed copy, and set_remote_timeout then updates the value actually
  // used. The copy is filled first, so "show remotetimeout" agrees with a limit given at start-up.
  install_setshow_zuinteger_unlimited_cmd (
    "remotetimeout", COMMAND_NONE, &remote_timeout_setting,
    "Set timeout limit to wait for "
    "target to respond.",
    "Show timeout limit to wait for "
    "target to respond.",
    "This value is used to set the time "
    "limit for kez to wait for a "
    "response\nfrom the target.",
    set_remote_timeout, show_remote_timeout, &set_commands, &show_commands);

  c = install_top_cmd ("shell", COMMAND_SUPPORT, shell_command_run,
		       "Execute the rest of the line as a shell command.\n"
		       "With no arguments, run an inferior shell.");
  cmd_set_completer (c, file_name_completer);

  c = install_top_cmd ("edit", COMMAND_FILES, edit_command_run,
		       "Edit specified file or function.\n"
		       "With no argument, edits file containing most recent "
		       "line listed.\n"
		       "Editing targets can be specified in these ways:\n"
		       "  FILE:LINENUM, to edit at that line in that file,\n"
		       "  FUNCTION, to edit at the beginning of that "
		       "function,\n"
		       "  FILE:FUNCTION, to distinguish among like-named "
		       "static functions.\n"
		       "  *ADDRESS, to edit at the line containing that "
		       "address.\n"
		       "Uses EDITOR environment variable contents as "
		       "editor (or ex as default).");
  cmd_set_completer (c, location_name_completer);

  c = install_top_cmd ("list", COMMAND_FILES, list_command_run,
		       "List specified function or line.\n"
		       "With no argument, lists ten more lines after or "
		       "around previous listing.\n"
		       "\"list -\" lists the ten lines before a previous "
		       "ten-line listing.\n"
		       "One argument specifies a line, and ten lines are "
		       "listed around that line.\n"
		       "Two arguments with comma between specify starting "
		       "and ending lines to list.");
  cmd_set_completer (c, location_name_completer);
  // "file" is made a name for "list" only in dbx mode. Below, the short form is "v" in xdb mode
  // and "l" otherwise, so just one of those two exists.
  if (dbx_mode)
    install_top_alias ("file", "list", COMMAND_FILES, 0);
  if (xdb_mode)
    install_top_alias ("v", "list", COMMAND_FILES, 1);
  else
    install_top_alias ("l", "list", COMMAND_FILES, 1);

  c = install_top_cmd ("disassemble", COMMAND_DATA, disassemble_command_run,
		       "Disassemble a specified section of memory.\n"
		       "Default is the function surrounding the pc of the "
		       "selected frame.\n"
		       "With a /m modifier, source lines are included (if "
		       "available).\n"
		       "With a /r modifier, raw instructions in hex are "
		       "included.\n"
		       "With a single argument, the function surrounding "
		       "that address is dumped.\n"
		       "Two arguments (separated by a comma) are taken as a "
		       "range of memory to dump,\n"
		       "  in the form of \"start,end\", or \"start,+length"
		       "\".");
  cmd_set_completer (c, location_name_completer);
  if (xdb_mode)
    install_top_alias ("va", "disassemble", COMMAND_XDB, 0);

  install_top_alias ("!", "shell", COMMAND_SUPPORT, 0);

  c = install_top_cmd ("make", COMMAND_SUPPORT, make_command_run,
		       "Run the ``make'' program using the rest of the line "
		       "as arguments.");
  cmd_set_completer (c, file_name_completer);

  install_cmd ("user", COMMAND_NONE, show_user_command_run,
	       "Show definitions of non-python/scheme user defined "
	       "commands.\n"
	       "Argument is the name of the user defined command.\n"
	       "With no argument, show definitions of all user defined "
	       "commands.",
	       &show_commands);

  c = install_top_cmd ("apropos", COMMAND_SUPPORT, apropos_command_run,
		       "Search for commands matching a REGEXP\nUsage: apropos "
		       "REGEXP");
  // The same limit also bounds how deeply command files may source one another, so lowering it
  // affects "source" as well as user-defined commands.
  install_setshow_uinteger_cmd (
    "max-user-call-depth", COMMAND_NONE, &max_user_call_depth,
    "Set the max call depth for non-python/scheme "
    "user-defined commands.",
    "Show the max call depth for non-python/scheme "
    "user-defined commands.",
    nullptr, nullptr, show_max_user_call_depth, &set_commands, &show_commands);
  install_setshow_boolean_cmd ("trace-commands", COMMAND_NONE, &trace_commands,
			       "Set tracing of KEZ CLI commands.",
			       "Show state of KEZ CLI command tracing.",
			       "When 'on', each command is displayed as it is "
			       "executed.",
			       nullptr, nullptr, &set_commands,
			       &show_commands);

  install_top_cmd ("alias", COMMAND_SUPPORT, alias_command,
		   "Define a new command that is an alias of an existing "
		   "command.\n"
		   "Usage: alias [-a] [--] ALIAS = COMMAND\n"
		   "ALIAS is the name of the alias command to create.\n"
		   "COMMAND is the command being aliased to.\n"
		   "If \"-a\" is specified, the command is an abbreviation,\n"
		   "and will not appear in help command list output.\n"
		   "\n"
		   "Examples:\n"
		   "Make \"spe\" an alias of \"set print elements\":\n"
		   "  alias spe = set print elements\n"
		   "Make \"elms\" an alias of \"elements\" in the \"set "
		   "print\" command:\n"
		   "  alias -a set print elms = set print elements");
}

void
cli_commands_init (void)
{
  // "source" is registered apart from the commands of _initialize_cli_cmds, so that function alone
  // does not make it available.
  struct cmd_list_element *c = install_top_cmd (
    "source", COMMAND_SUPPORT, source_command_run,
    "Read commands from a file named FILE.\n\nUsage: source "
    "[-s] [-v] FILE\n-s: search for the script in the "
    "source search path,\n    even if FILE contains "
    "directories.\n-v: each command in FILE is echoed as it "
    "is executed.\n\nNote that the file \".kezinit\" is read "
    "automatically in this way\nwhen KEZ is started.");
  cmd_set_completer (c, file_name_completer);
}
