/* Reads of the stack, addresses as text, executable and core-file
   helpers, and the BFD target setting.  */
#include "corefile.h"
#include "init.h"
#include "utils.h"
#include "ui-out.h"
#include "ui-file.h"
#include "target.h"
#include "inferior-list.h"
#include "exec.h"
#include "progspace.h"
#include "kezarch.h"
#include "keztypes.h"
#include "findvar.h"
#include "observers.h"
#include "cli/cli-decode.h"

#include <cctype>
#include <sys/stat.h>

void
stack_read_checked (CORE_ADDR addr, kez_byte *buffer, ssize_t length)
{
  if (target_stack_read (addr, buffer, length) != 0)
    raise_memory_error (TARGET_XFER_E_IO, addr);
}

/* Executable and core file.  */

const char *
exec_file_name_required (int err)
{
  if (current_program_space != nullptr
      && current_program_space->exec_filename != nullptr)
    return current_program_space->exec_filename;
  if (!err)
    return nullptr;
  raise_error ("No executable file specified.\n"
	       "Use the \"file\" or \"exec-file\" command.");
}

void
exec_file_refresh (void)
{
  if (current_program_space == nullptr
      || current_program_space->ebfd == nullptr)
    return;
  struct bfd *ebfd = current_program_space->ebfd;
  char *name = mem_strdup (bfd_get_filename (ebfd));
  struct cleanup *mark = cleanup_push_xfree (name);

  struct stat st;
  int have_time = stat (name, &st) == 0;
  if (have_time && current_program_space->ebfd_mtime != 0
      && current_program_space->ebfd_mtime != (int32_t) st.st_mtime)
    exec_file_attach (name, 0);
  else
    /* Do not keep the executable open.  */
    bfd_cache_close_all ();
  cleanup_run_to (mark);
}

void
core_exec_files_check (void)
{
  if (current_program_space == nullptr
      || current_program_space->ebfd == nullptr || core_bfd == nullptr)
    return;
  struct bfd *ebfd = current_program_space->ebfd;
  if (!core_file_matches_executable_p (core_bfd, ebfd))
    emit_warning ("core file may not match specified executable file.");
  else if (bfd_get_mtime (ebfd) > bfd_get_mtime (core_bfd))
    emit_warning ("exec file is newer than core file.");
}

exec_file_hook_ftype *exec_file_display_hook;

static exec_file_hook_ftype **exec_file_extra_hooks;
static int exec_file_hook_count;

static void
call_extra_exec_file_hooks (const char *filename)
{
  for (int i = 0; i < exec_file_hook_count; i++)
    exec_file_extra_hooks[i](filename);
}

void
exec_file_hook_add (exec_file_hook_ftype *hook)
{
  if (exec_file_display_hook == nullptr)
    {
      exec_file_display_hook = hook;
      return;
    }
  if (exec_file_hook_count == 0)
    {
      exec_file_extra_hooks = (exec_file_hook_ftype **) mem_alloc_checked (
	sizeof (exec_file_hook_ftype *));
      exec_file_extra_hooks[0] = exec_file_display_hook;
      exec_file_display_hook = call_extra_exec_file_hooks;
      exec_file_hook_count = 1;
    }
  exec_file_hook_count++;
  exec_file_extra_hooks = (exec_file_hook_ftype **) mem_realloc_checked (
    exec_file_extra_hooks,
    exec_file_hook_count * sizeof (exec_file_hook_ftype *));
  exec_file_extra_hooks[exec_file_hook_count - 1] = hook;
}

/* "core-file": opening and detaching go through the core-file target.  */

static void
core_file_cmd (char *args, int from_tty)
{
  command_no_repeat ();
  core_file_command (args, from_tty);
}

/* The BFD target.  */

static char *zorvtarget_string;

static void
set_zorvtarget (char *, int, struct cmd_list_element *)
{
  if (zorvtarget_string == nullptr)
    zorvtarget_string = mem_strdup ("auto");
  size_t n = strlen (zorvtarget_string);
  while (n > 0 && isspace ((unsigned char) zorvtarget_string[n - 1]))
    zorvtarget_string[--n] = '\0';
  if (strcmp (zorvtarget_string, "auto") == 0)
    zorvtarget = nullptr;
  else
    zorvtarget = zorvtarget_string;
}

void
zorvtarget_set (const char *text)
{
  mem_free (zorvtarget_string);
  zorvtarget_string = mem_strdup (text);
  set_zorvtarget (nullptr, 0, nullptr);
}

static void
show_zorvtarget (struct ui_file *file, int, struct cmd_list_element *,
		 const char *value)
{
  stream_printf_paged (file, "The current BFD target is \"%s\".\n", value);
}

/* The BFD target names and "auto", built on first use.  */
static const char **bfd_target_names;

static char **
complete_set_zorvtarget (struct cmd_list_element *, const char *text,
			 const char *word)
{
  if (bfd_target_names == nullptr)
    {
      const char **list = bfd_target_list ();
      int count = 0;
      while (list[count] != nullptr)
	count++;
      bfd_target_names = (const char **) mem_alloc_checked (
	(count + 2) * sizeof (const char *));
      for (int i = 0; i < count; i++)
	bfd_target_names[i] = list[i];
      bfd_target_names[count] = "auto";
      bfd_target_names[count + 1] = nullptr;
      free (list);
    }
  return complete_from_enum_list (bfd_target_names, text, word);
}

void
_initialize_corefile (void)
{
  struct cmd_list_element *c = install_cmd (
    "core-file", COMMAND_FILES, core_file_cmd,
    "Use FILE as core dump for examining memory and registers.\n"
    "No arg means have no core file.  This command has been superseded by "
    "the\n`target core' and `detach' commands.",
    &top_commands);
  cmd_set_completer (c, file_name_completer);

  struct cmd_list_element *set_cmd = install_setshow_string_noescape_cmd (
    "zorvtarget", COMMAND_FILES, &zorvtarget_string,
    "Set the current BFD target.", "Show the current BFD target.",
    "Use `set zorvtarget auto' to specify automatic detection.",
    set_zorvtarget, show_zorvtarget, &set_commands, &show_commands);
  cmd_set_completer (set_cmd, complete_set_zorvtarget);
  add_alias_cmd ("g", "zorvtarget", COMMAND_FILES, 1, &set_commands);

  const char *env = getenv ("ZORVTARGET");
  zorvtarget_set (env != nullptr ? env : "auto");
}
