/* The machine-interface command table and its hash look-up.  */
#include "mi/mi-cmds.h"
#include "init.h"
#include "utils.h"

struct mi_suppress_notification_flags mi_suppress_notification;

#define BP (&mi_suppress_notification.breakpoint)
#define PARAM (&mi_suppress_notification.cmd_param_changed)
#define TFRAME (&mi_suppress_notification.traceframe)
#define MEM (&mi_suppress_notification.memory)
#define H(name, fn, flag) { name, nullptr, 0, mi_cmd_##fn, flag },
#define C(name, cli, args, flag) { name, cli, args, nullptr, flag },

/* clang-format off */
static const struct mi_command_entry mi_cmds[] =
{
  H ("ada-task-info", ada_task_info, nullptr)
  H ("add-inferior", add_inferior, nullptr)
  C ("break-after", "ignore", 1, BP)
  C ("break-condition", "cond", 1, BP)
  H ("break-commands", break_commands, BP)
  C ("break-delete", "delete breakpoint", 1, BP)
  C ("break-disable", "disable breakpoint", 1, BP)
  C ("break-enable", "enable breakpoint", 1, BP)
  C ("break-info", "info break", 1, nullptr)
  H ("break-insert", break_insert, BP)
  H ("dprintf-insert", dprintf_insert, BP)
  C ("break-list", "info break", 0, nullptr)
  H ("break-passcount", break_passcount, BP)
  H ("break-watch", break_watch, BP)
  H ("catch-assert", catch_assert, BP)
  H ("catch-exception", catch_exception, BP)
  H ("catch-load", catch_load, BP)
  H ("catch-unload", catch_unload, BP)
  H ("data-disassemble", disassemble, nullptr)
  H ("data-evaluate-expression", data_evaluate_expression, nullptr)
  H ("data-list-changed-registers", data_list_changed_registers, nullptr)
  H ("data-list-register-names", data_list_register_names, nullptr)
  H ("data-list-register-values", data_list_register_values, nullptr)
  H ("data-read-memory", data_read_memory, nullptr)
  H ("data-read-memory-bytes", data_read_memory_bytes, nullptr)
  H ("data-write-memory", data_write_memory, MEM)
  H ("data-write-memory-bytes", data_write_memory_bytes, MEM)
  H ("data-write-register-values", data_write_register_values, nullptr)
  H ("enable-timings", enable_timings, nullptr)
  H ("enable-pretty-printing", enable_pretty_printing, nullptr)
  H ("enable-frame-filters", enable_frame_filters, nullptr)
  H ("environment-cd", env_cd, nullptr)
  H ("environment-directory", env_dir, nullptr)
  H ("environment-path", env_path, nullptr)
  H ("environment-pwd", env_pwd, nullptr)
  C ("exec-arguments", "set args", 1, PARAM)
  H ("exec-continue", exec_continue, nullptr)
  H ("exec-finish", exec_finish, nullptr)
  H ("exec-jump", exec_jump, nullptr)
  H ("exec-interrupt", exec_interrupt, nullptr)
  H ("exec-next", exec_next, nullptr)
  H ("exec-next-instruction", exec_next_instruction, nullptr)
  H ("exec-return", exec_return, nullptr)
  H ("exec-run", exec_run, nullptr)
  H ("exec-step", exec_step, nullptr)
  H ("exec-step-instruction", exec_step_instruction, nullptr)
  C ("exec-until", "until", 1, nullptr)
  C ("file-exec-and-symbols", "file", 1, nullptr)
  C ("file-exec-file", "exec-file", 1, nullptr)
  H ("file-list-exec-source-file", file_list_exec_source_file, nullptr)
  H ("file-list-exec-source-files", file_list_exec_source_files, nullptr)
  C ("file-symbol-file", "symbol-file", 1, nullptr)
  H ("kez-exit", kez_exit, nullptr)
  C ("kez-set", "set", 1, PARAM)
  C ("kez-show", "show", 1, nullptr)
  C ("kez-version", "show version", 0, nullptr)
  H ("inferior-tty-set", inferior_tty_set, nullptr)
  H ("inferior-tty-show", inferior_tty_show, nullptr)
  H ("info-ada-exceptions", info_ada_exceptions, nullptr)
  H ("info-kez-mi-command", info_kez_mi_command, nullptr)
  H ("info-os", info_os, nullptr)
  H ("interpreter-exec", interpreter_exec, nullptr)
  H ("list-features", list_features, nullptr)
  H ("list-target-features", list_target_features, nullptr)
  H ("list-thread-groups", list_thread_groups, nullptr)
  H ("remove-inferior", remove_inferior, nullptr)
  H ("stack-info-depth", stack_info_depth, nullptr)
  H ("stack-info-frame", stack_info_frame, nullptr)
  H ("stack-list-arguments", stack_list_args, nullptr)
  H ("stack-list-frames", stack_list_frames, nullptr)
  H ("stack-list-locals", stack_list_locals, nullptr)
  H ("stack-list-variables", stack_list_variables, nullptr)
  H ("stack-select-frame", stack_select_frame, nullptr)
  H ("symbol-list-lines", symbol_list_lines, nullptr)
  C ("target-attach", "attach", 1, nullptr)
  H ("target-detach", target_detach, nullptr)
  C ("target-disconnect", "disconnect", 0, nullptr)
  C ("target-download", "load", 1, nullptr)
  H ("target-file-delete", target_file_delete, nullptr)
  H ("target-file-get", target_file_get, nullptr)
  H ("target-file-put", target_file_put, nullptr)
  C ("target-select", "target", 1, nullptr)
  H ("thread-info", thread_info, nullptr)
  H ("thread-list-ids", thread_list_ids, nullptr)
  H ("thread-select", thread_select, nullptr)
  H ("trace-define-variable", trace_define_variable, nullptr)
  H ("trace-find", trace_find, TFRAME)
  H ("trace-frame-collected", trace_frame_collected, nullptr)
  H ("trace-list-variables", trace_list_variables, nullptr)
  H ("trace-save", trace_save, nullptr)
  H ("trace-start", trace_start, nullptr)
  H ("trace-status", trace_status, nullptr)
  H ("trace-stop", trace_stop, nullptr)
  H ("var-assign", var_assign, nullptr)
  H ("var-create", var_create, nullptr)
  H ("var-delete", var_delete, nullptr)
  H ("var-evaluate-expression", var_evaluate_expression, nullptr)
  H ("var-info-path-expression", var_info_path_expression, nullptr)
  H ("var-info-expression", var_info_expression, nullptr)
  H ("var-info-num-children", var_info_num_children, nullptr)
  H ("var-info-type", var_info_type, nullptr)
  H ("var-list-children", var_list_children, nullptr)
  H ("var-set-format", var_set_format, nullptr)
  H ("var-set-frozen", var_set_frozen, nullptr)
  H ("var-set-update-range", var_set_update_range, nullptr)
  H ("var-set-visualizer", var_set_visualizer, nullptr)
  H ("var-show-attributes", var_show_attributes, nullptr)
  H ("var-show-format", var_show_format, nullptr)
  H ("var-update", var_update, nullptr)
};
/* clang-format on */

enum
{
  MI_TABLE_SIZE = 227
};
static const struct mi_command_entry **mi_table;

static unsigned
mi_hash (const char *name)
{
  unsigned h = 0;
  for (const char *p = name; *p != '\0'; p++)
    h = ((unsigned char) *p + h * 64) % MI_TABLE_SIZE;
  return h;
}

void
mi_command_table_build (void)
{
  if (mi_table != nullptr)
    return;
  mi_table = (const struct mi_command_entry **) mem_zalloc_checked (
    MI_TABLE_SIZE * sizeof *mi_table);
  for (const struct mi_command_entry &e : mi_cmds)
    {
      unsigned slot = mi_hash (e.name);
      while (mi_table[slot] != nullptr)
	{
	  if (strcmp (mi_table[slot]->name, e.name) == 0)
	    raise_internal_error (__FILE__, __LINE__,
				  "command `%s' appears to be duplicated",
				  e.name);
	  slot = (slot + 1) % MI_TABLE_SIZE;
	}
      mi_table[slot] = &e;
    }
}

const struct mi_command_entry *
mi_command_lookup (const char *name)
{
  if (mi_table == nullptr)
    return nullptr;
  unsigned slot = mi_hash (name);
  while (mi_table[slot] != nullptr)
    {
      if (strcmp (mi_table[slot]->name, name) == 0)
	return mi_table[slot];
      slot = (slot + 1) % MI_TABLE_SIZE;
    }
  return nullptr;
}

void
_initialize_mi_cmds (void)
{
  mi_command_table_build ();
}
