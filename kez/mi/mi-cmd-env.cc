/* Machine-interface environment, file, symbol, information and trace
   commands.  */
#include "mi/mi-main.h"
#include "mi/mi-cmds.h"
#include "mi/mi-out.h"
#include "init.h"
#include "utils.h"
#include "ui-out.h"
#include "inferior.h"
#include "infcmd.h"
#include "source.h"
#include "symtab.h"
#include "objfiles.h"
#include "program-environment.h"
#include "kezarch.h"
#include "ada-lang.h"
#include "expression.h"
#include "frame.h"
#include "linespec.h"
#include "stack.h"
#include "tracepoint.h"
#include "value.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <unistd.h>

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
		 "directory: %s",
		 strerror (errno));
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
  static const struct mi_option opts[] = { { "r", 0, 0 }, { nullptr, 0, 0 } };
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
  /* "directory" without an argument resets the path as the setting
     does, without announcing a changed setting.  */
  if (mi_reset_option ("-environment-directory", &argv, &argc))
    mi_run_cli_command ("directory", 0, nullptr);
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
  struct environment_vector *env = inferior_environment ();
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
  struct symtab *symtab;
  int line;
  /* A stopped program is where its selected frame is: a front end draws
     its current line from the answer, and the source last listed or the
     default one (around main) may be a place no thread is.  */
  if (frames_available ())
    {
      struct symtab_and_line sal
	= find_frame_sal (get_selected_frame (nullptr));
      symtab = sal.symtab;
      line = sal.line;
    }
  else
    {
      struct source_location loc = current_source_location ();
      if (loc.symtab == nullptr)
	{
	  default_source_location_select ();
	  loc = current_source_location ();
	}
      symtab = loc.symtab;
      line = loc.line;
    }
  if (symtab == nullptr)
    raise_error ("-file-list-exec-source-file: No symtab");
  struct ui_out *uiout = current_uiout;
  out_field_int (uiout, "line", line);
  out_field_string (uiout, "file", symtab->filename);
  const char *full = symtab_full_path (symtab);
  out_field_string (uiout, "fullname", full != nullptr ? full : "");
  out_field_int (uiout, "macro-info", symtab->macro_table != nullptr);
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
  struct kezarch *arch
    = s->objfile != nullptr ? objfile_arch (s->objfile) : current_arch ();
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
  struct cleanup *table
    = out_table_begin_scoped (uiout, 2, 0, "ada-exceptions");
  out_table_header (uiout, 1, OUT_ALIGN_LEFT, "name", "Name");
  out_table_header (uiout, 1, OUT_ALIGN_LEFT, "address", "Address");
  out_table_body (uiout);
  for (const ada_exc_info &info :
       ada_exception_names_collect (argc == 1 ? argv[0] : nullptr))
    {
      struct cleanup *row = out_tuple_begin_scoped (uiout, nullptr);
      out_field_string (uiout, "name", info.name);
      out_field_address (uiout, "address", current_arch (), info.address);
      cleanup_run_to (row);
    }
  cleanup_run_to (table);
}

void
mi_cmd_trace_define_variable (const char *, char **argv, int argc)
{
  if (argc != 1 && argc != 2)
    raise_error ("Usage: -trace-define-variable VARIABLE [VALUE]");
  if (argv[0][0] != '$')
    raise_error ("Name of trace variable should start with '$'");
  const char *name = argv[0] + 1;
  trace_variable_name_check (name);
  LONGEST initval = 0;
  if (argc == 2)
    initval = value_to_long (parse_and_eval (argv[1]));
  struct trace_state_variable *tsv = trace_variable_find (name);
  if (tsv == nullptr)
    tsv = trace_variable_create (name);
  tsv->initial_value = initval;
}

void
mi_cmd_trace_list_variables (const char *, char **, int argc)
{
  if (argc != 0)
    raise_error ("-trace-list-variables: no arguments allowed");
  tvariables_info_command (nullptr, 0);
}

void
mi_cmd_trace_start (const char *, char **, int)
{
  start_tracing (nullptr);
}

void
mi_cmd_trace_stop (const char *, char **, int)
{
  trace_stop_run (nullptr);
  trace_status_mi (1);
}

void
mi_cmd_trace_status (const char *, char **, int)
{
  trace_status_mi (0);
}

void
mi_cmd_trace_save (const char *, char **argv, int argc)
{
  int target_saves = 0, ctf = 0;
  int i = 0;
  while (i < argc
	 && (strcmp (argv[i], "-r") == 0 || strcmp (argv[i], "-ctf") == 0))
    {
      if (strcmp (argv[i], "-r") == 0)
	target_saves = 1;
      else
	ctf = 1;
      i++;
    }
  if (i + 1 != argc)
    raise_error ("Exactly one argument required (file name)");
  if (ctf)
    trace_save_ctf (argv[i], target_saves);
  else
    trace_save_tfile (argv[i], target_saves);
}

void
mi_cmd_trace_find (const char *, char **argv, int argc)
{
  if (argc == 0)
    raise_error ("trace selection mode is required");
  const char *mode = argv[0];
  if (strcmp (mode, "none") == 0)
    {
      trace_find_frame (0, -1, 0, 0, 0);
      return;
    }
  trace_frames_allowed_check ();
  auto need = [&] (int n, const char *message) {
    if (argc < n)
      raise_error ("%s", message);
  };
  if (strcmp (mode, "frame-number") == 0)
    {
      need (2, "frame number is required");
      trace_find_frame (0, atoi (argv[1]), 0, 0, 0);
    }
  else if (strcmp (mode, "tracepoint-number") == 0)
    {
      need (2, "tracepoint number is required");
      trace_find_frame (2, atoi (argv[1]), 0, 0, 0);
    }
  else if (strcmp (mode, "pc") == 0)
    {
      need (2, "PC is required");
      trace_find_frame (1, 0, value_to_address (parse_and_eval (argv[1])), 0,
			0);
    }
  else if (strcmp (mode, "pc-inside-range") == 0
	   || strcmp (mode, "pc-outside-range") == 0)
    {
      need (3, "Start and end PC are required");
      CORE_ADDR start = value_to_address (parse_and_eval (argv[1]));
      CORE_ADDR end = value_to_address (parse_and_eval (argv[2]));
      trace_find_frame (strcmp (mode, "pc-inside-range") == 0 ? 3 : 4, 0,
			start, end, 0);
    }
  else if (strcmp (mode, "line") == 0)
    {
      need (2, "Line is required");
      struct symtabs_and_lines sals
	= decode_line_at_current_source (argv[1], DECODE_LINE_FUNFIRSTLINE);
      struct symtab_and_line sal = {};
      if (sals.nelts > 0)
	sal = sals.sals[0];
      mem_free (sals.sals);
      CORE_ADDR start = 0, end = 0;
      if (sal.symtab == nullptr || sal.line <= 0
	  || !symtab_line_pc_range (sal, &start, &end))
	raise_error ("Could not find the specified line");
      trace_find_frame (3, 0, start, end - 1, 0);
    }
  else
    raise_error ("Invalid mode '%s'", mode);
  if (frames_available () || current_traceframe_number () >= 0)
    frame_and_source_print (get_selected_frame (nullptr), 1, LOC_AND_ADDRESS,
			    1, 1);
}

void
_initialize_mi_cmd_env (void)
{
  const char *path = getenv ("PATH");
  mi_orig_path = path != nullptr ? path : "";
}
