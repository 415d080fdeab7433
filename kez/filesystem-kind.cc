/* Target file-system kind; the debugger's side of the shared signal and
   close-on-exec helpers.  */
#include "filesystem-kind.h"
#include "init.h"
#include "utils.h"
#include "ui-file.h"
#include "kezarch.h"
#include "cli/cli-decode.h"
#include "common/common-utils.h"

#include <libiberty.h>

/* The shared helpers report their failures through the debugger's own
   error functions.  */

static void ATTRIBUTE_PRINTF (1, 0)
  common_error_to_kez (const char *fmt, va_list ap)
{
  raise_error_va (fmt, ap);
}

static void ATTRIBUTE_PRINTF (3, 0)
  common_internal_error_to_kez (const char *file, int line, const char *fmt,
				va_list ap)
{
  raise_internal_error_va (file, line, fmt, ap);
}

static void ATTRIBUTE_PRINTF (1, 0)
  common_warning_to_kez (const char *fmt, va_list ap)
{
  emit_warning_va (fmt, ap);
}

void
common_hooks_install (void)
{
  common_error_hook = common_error_to_kez;
  common_internal_error_hook = common_internal_error_to_kez;
  common_warning_hook = common_warning_to_kez;
}

/* The file-system kind.  */

const char file_system_kind_auto[] = "auto";
const char file_system_kind_unix[] = "unix";
const char file_system_kind_dos_based[] = "dos-based";

static const char *const file_system_kind_names[]
  = { file_system_kind_auto, file_system_kind_unix, file_system_kind_dos_based,
      nullptr };

const char *target_file_system_kind_setting = file_system_kind_auto;

const char *
target_file_system_kind (void)
{
  if (target_file_system_kind_setting == file_system_kind_auto)
    {
      /* Without an architecture yet, the target is taken as a Unix
	 one.  */
      int dos_based = 0;
      struct exception_record rec;
      catch_exceptions_run (&rec, EXC_MASK_ERROR, [&] () {
	dos_based = kezarch_has_dos_based_file_system (target_kezarch ());
      });
      if (rec.reason == 0 && dos_based)
	return file_system_kind_dos_based;
      return file_system_kind_unix;
    }
  return target_file_system_kind_setting;
}

const char *
target_path_basename (const char *kind, const char *path)
{
  if (strcmp (kind, file_system_kind_dos_based) == 0)
    return dos_lbasename (path);
  return unix_lbasename (path);
}

static void
show_target_file_system_kind (struct ui_file *file, int,
			      struct cmd_list_element *, const char *value)
{
  if (target_file_system_kind_setting == file_system_kind_auto)
    stream_printf_paged (file,
			 "The assumed file system kind for target "
			 "reported file names is \"%s\" (currently \"%s\").\n",
			 value, target_file_system_kind ());
  else
    stream_printf_paged (file,
			 "The assumed file system kind for target "
			 "reported file names is \"%s\".\n",
			 value);
}

void
_initialize_filesystem_kind (void)
{
  install_setshow_enum_cmd (
    "target-file-system-kind", COMMAND_FILES, file_system_kind_names,
    &target_file_system_kind_setting,
    "Set assumed file system kind for target reported file names",
    "Show assumed file system kind for target reported file names",
    "If `unix', target file names (e.g., loaded shared library file names)\n"
    "starting the forward slash (`/') character are considered absolute,\n"
    "and the directory separator character is the forward slash (`/').  If\n"
    "`dos-based', target file names starting with a drive letter followed\n"
    "by a colon (e.g., `c:'), are also considered absolute, and the\n"
    "backslash (`\\') is also considered a directory separator.  Set to\n"
    "`auto' (which is the default), to let KEZ decide, based on its\n"
    "knowledge of the target operating system.",
    nullptr, show_target_file_system_kind, &set_commands, &show_commands);
}
