/* Machine-interface environment, file, symbol, information and trace
   commands.  */
#include "mi/mi-main.h"
#include "mi/mi-cmds.h"
#include "mi/mi-out.h"
#include "init.h"
#include "utils.h"
#include "ui-out.h"
#include "inferior.h"
#include "source.h"
#include "symtab.h"
#include "objfiles.h"
#include "program-environment.h"
#include "kezarch.h"
#include "ada-lang.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <unistd.h>

extern char *source_search_path;
static std::string mi_orig_path;

static int
mi_version (void)
{
  return mi_output_version (current_uiout);
}

static void
mi_run_env_command (const char *command, const char *arg)
{
  if (command == nullptr)
    return;
  mi_run_cli_command (command, arg != nullptr, arg);
}

void
mi_cmd_env_pwd (const char *, char **, int argc)
{
  if (argc > 0)
    raise_error ("-environment-pwd: No arguments allowed");
  if (mi_version () < 2)
    {
      mi_run_env_command ("pwd", nullptr);
      return;
    }
  char buf[1024];
  if (getcwd (buf, sizeof buf) == nullptr)
    raise_error ("-environment-pwd: error finding name of working "
		 "directory: %s", strerror (errno));
  out_field_string (current_uiout, "cwd", buf);
}

void
mi_cmd_env_cd (const char *, char **argv, int argc)
{
  if (argc != 1)
    raise_error ("-environment-cd: Usage DIRECTORY");
  mi_run_env_command ("cd", argv[0]);
}

static bool
mi_reset_option (const char *command, char ***argv, int *argc)
{
  static const struct mi_option opts[] = { { "r", 0, 0 },
					   { nullptr, 0, 0 } };
  int index = 0;
  char *arg;
  bool reset = false;
  while (mi_getopt_strict (command, *argc, *argv, opts, &index, &arg) >= 0)
    reset = true;
  *argv += index;
  *argc -= index;
  return reset;
}

void
mi_cmd_env_dir (const char *, char **argv, int argc)
{
  if (mi_version () < 2)
    {
      for (int i = argc - 1; i >= 0; i--)
	mi_run_env_command ("dir", argv[i]);
      return;
    }
  if (mi_reset_option ("-environment-directory", &argv, &argc))
    mi_run_cli_command ("set directories", 1, "");
  for (int i = argc - 1; i >= 0; i--)
    if (*argv[i] != '\0')
      source_directory_add (argv[i], 0);
  out_field_string (current_uiout, "source-path",
		    source_search_path != nullptr ? source_search_path : "");
  source_cache_forget ();
}

void
mi_cmd_env_path (const char *, char **argv, int argc)
{
  if (mi_version () < 2)
    {
      for (int i = argc - 1; i >= 0; i--)
	mi_run_env_command ("path", argv[i]);
      return;
    }
  struct environment_vector *env = inferior_current ()->environment;
  std::string path;
  if (mi_reset_option ("-environment-path", &argv, &argc))
    path = mi_orig_path;
  else
    {
      const char *value = environ_get_value (env, "PATH");
      path = value != nullptr ? value : "";
    }
  for (int i = argc - 1; i >= 0; i--)
    if (*argv[i] != '\0')
      path = path.empty () ? std::string (argv[i])
			   : std::string (argv[i]) + ":" + path;
  environment_set (env, "PATH", path.c_str ());
  const char *value = environ_get_value (env, "PATH");
  out_field_string (current_uiout, "path", value != nullptr ? value : "");
}

void
mi_cmd_inferior_tty_set (const char *, char **argv, int argc)
{
  current_inferior_tty_set (argc > 0 ? argv[0] : nullptr);
}

void
mi_cmd_inferior_tty_show (const char *, char **argv, int argc)
{
  if (!mi_check_no_args ("-inferior-tty-show", argc, argv) || argc > 0)
    raise_error ("-inferior-tty-show: Usage: No args");
  const char *tty = inferior_current ()->terminal;
  if (tty != nullptr)
    out_field_string (current_uiout, "inferior_tty_terminal", tty);
}

void
mi_cmd_file_list_exec_source_file (const char *, char **, int argc)
{
  if (argc != 0)
    raise_error ("-file-list-exec-source-file: Usage: No args");
  struct source_location loc = current_source_location ();
  if (loc.symtab == nullptr)
    {
      default_source_location_select ();
      loc = current_source_location ();
    }
  if (loc.symtab == nullptr)
    raise_error ("-file-list-exec-source-file: No symtab");
  struct ui_out *uiout = current_uiout;
  out_field_int (uiout, "line", loc.line);
  out_field_string (uiout, "file", loc.symtab->filename);
  const char *full = symtab_full_path (loc.symtab);
  out_field_string (uiout, "fullname", full != nullptr ? full : "");
  out_field_int (uiout, "macro-info", loc.symtab->macro_table != nullptr);
}

void
mi_cmd_file_list_exec_source_files (const char *, char **, int argc)
{
  if (argc != 0)
    raise_error ("-file-list-exec-source-files: Usage: No args");
  struct ui_out *uiout = current_uiout;
  struct cleanup *list = out_list_begin_scoped (uiout, "files");
  for (struct objfile *objfile = current_program_space->objfiles;
       objfile != nullptr; objfile = objfile->next)
    for (struct symtab *s = objfile->symtabs; s != nullptr; s = s->next)
      {
	struct cleanup *tuple = out_tuple_begin_scoped (uiout, nullptr);
	out_field_string (uiout, "file", s->filename);
	const char *full = symtab_full_path (s);
	out_field_string (uiout, "fullname", full != nullptr ? full : "");
	cleanup_run_to (tuple);
      }
  cleanup_run_to (list);
}

void
mi_cmd_symbol_list_lines (const char *, char **argv, int argc)
{
  if (argc != 1)
    raise_error ("-symbol-list-lines: Usage: SOURCE_FILENAME");
  struct symtab *s = lookup_symtab (argv[0]);
  if (s == nullptr)
    raise_error ("-symbol-list-lines: Unknown source file name.");
  struct ui_out *uiout = current_uiout;
  struct kezarch *arch = s->objfile != nullptr
			 ? objfile_arch (s->objfile) : current_arch ();
  struct cleanup *list = out_list_begin_scoped (uiout, "lines");
  if (s->linetable != nullptr)
    for (int i = 0; i < s->linetable->nitems; i++)
      {
	struct cleanup *tuple = out_tuple_begin_scoped (uiout, nullptr);
	out_field_address (uiout, "pc", arch, s->linetable->item[i].pc);
	out_field_int (uiout, "line", s->linetable->item[i].line);
	cleanup_run_to (tuple);
      }
  cleanup_run_to (list);
}

void
mi_cmd_info_ada_exceptions (const char *, char **argv, int argc)
{
  if (argc > 1)
    raise_error ("Usage: -info-ada-exceptions [REGEXP]");
  struct ui_out *uiout = current_uiout;
  struct cleanup *table = out_table_begin_scoped (uiout, 2, 0,
						  "ada-exceptions");
  out_table_header (uiout, 1, OUT_ALIGN_LEFT, "name", "Name");
  out_table_header (uiout, 1, OUT_ALIGN_LEFT, "address", "Address");
  out_table_body (uiout);
  for (const ada_exc_info &info
       : ada_exception_names_collect (argc == 1 ? argv[0] : nullptr))
    {
      struct cleanup *row = out_tuple_begin_scoped (uiout, nullptr);
      out_field_string (uiout, "name", info.name);
      out_field_address (uiout, "address", current_arch (), info.address);
      cleanup_run_to (row);
    }
  cleanup_run_to (table);
}

/* Trace experiments need a target that runs them; this one does not.  */

[[noreturn]] static void
mi_no_trace (void)
{
  raise_error ("Target does not support this command.");
}

void
mi_cmd_trace_define_variable (const char *, char **argv, int argc)
{
  if (argc != 1 && argc != 2)
    raise_error ("Usage: -trace-define-variable VARIABLE [VALUE]");
  if (argv[0][0] != '$')
    raise_error ("Name of trace variable should start with '$'");
  if (argv[0][1] == '\0')
    raise_error ("Must supply a non-empty variable name");
  mi_no_trace ();
}

void
mi_cmd_trace_list_variables (const char *, char **, int argc)
{
  if (argc != 0)
    raise_error ("-trace-list-variables: no arguments allowed");
  struct ui_out *uiout = current_uiout;
  struct cleanup *table = out_table_begin_scoped (uiout, 3, 0,
						  "trace-variables");
  out_table_header (uiout, 15, OUT_ALIGN_LEFT, "name", "Name");
  out_table_header (uiout, 11, OUT_ALIGN_LEFT, "initial", "Initial");
  out_table_header (uiout, 11, OUT_ALIGN_LEFT, "current", "Current");
  out_table_body (uiout);
  cleanup_run_to (table);
}

void
mi_cmd_trace_start (const char *, char **, int)
{
  mi_no_trace ();
}

void
mi_cmd_trace_stop (const char *, char **, int)
{
  mi_no_trace ();
}

void
mi_cmd_trace_status (const char *, char **, int)
{
  out_field_string (current_uiout, "supported", "0");
}

void
mi_cmd_trace_save (const char *, char **argv, int argc)
{
  int i = 0;
  while (i < argc && (strcmp (argv[i], "-r") == 0
		      || strcmp (argv[i], "-ctf") == 0))
    i++;
  if (i + 1 != argc)
    raise_error ("Exactly one argument required (file name)");
  mi_no_trace ();
}

void
mi_cmd_trace_find (const char *, char **argv, int argc)
{
  if (argc == 0)
    raise_error ("trace selection mode is required");
  if (strcmp (argv[0], "none") == 0)
    return;
  static const char *const modes[][2] =
    { { "frame-number", "frame number is required" },
      { "tracepoint-number", "tracepoint number is required" },
      { "pc", "PC is required" },
      { "pc-inside-range", "Start and end PC are required" },
      { "pc-outside-range", "Start and end PC are required" },
      { "line", "Line is required" } };
  for (const auto &m : modes)
    if (strcmp (argv[0], m[0]) == 0)
      {
	int needed = strstr (m[0], "range") != nullptr ? 3 : 2;
	if (argc < needed)
	  raise_error ("%s", m[1]);
	raise_error ("No trace frame found.");
      }
  raise_error ("Invalid mode '%s'", argv[0]);
}

void
mi_cmd_trace_frame_collected (const char *, char **, int)
{
  raise_error ("No trace frame selected.");
}

void
_initialize_mi_cmd_env (void)
{
  const char *path = getenv ("PATH");
  mi_orig_path = path != nullptr ? path : "";
}
