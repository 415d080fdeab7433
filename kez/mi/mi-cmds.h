/* The machine-interface command table and the handlers it names.  */
#ifndef KEZ_MI_MI_CMDS_H
#define KEZ_MI_MI_CMDS_H

#include "defs.h"

typedef void mi_cmd_argv_ftype (const char *command, char **argv, int argc);

struct mi_command_entry
{
  const char *name;
  const char *cli_command;
  int cli_takes_args;
  mi_cmd_argv_ftype *handler;
  int *suppress_flag;
};

/* Notification-suppression flags, set while a command naming them runs.  */
struct mi_suppress_notification_flags
{
  int breakpoint;
  int cmd_param_changed;
  int traceframe;
  int memory;
};
extern struct mi_suppress_notification_flags mi_suppress_notification;

const struct mi_command_entry *mi_command_lookup (const char *name);
void mi_command_table_build (void);

/* clang-format off */
#define MI_HANDLERS(X)							\
  X (ada_task_info) X (add_inferior) X (break_commands)			\
  X (break_insert) X (dprintf_insert) X (break_passcount)		\
  X (break_watch) X (catch_assert) X (catch_exception) X (catch_load)	\
  X (catch_unload) X (disassemble) X (data_evaluate_expression)		\
  X (data_list_changed_registers) X (data_list_register_names)		\
  X (data_list_register_values) X (data_read_memory)			\
  X (data_read_memory_bytes) X (data_write_memory)			\
  X (data_write_memory_bytes) X (data_write_register_values)		\
  X (enable_timings) X (enable_pretty_printing) X (enable_frame_filters) \
  X (env_cd) X (env_dir) X (env_path) X (env_pwd) X (exec_continue)	\
  X (exec_finish) X (exec_jump) X (exec_interrupt) X (exec_next)	\
  X (exec_next_instruction) X (exec_return) X (exec_run) X (exec_step)	\
  X (exec_step_instruction) X (file_list_exec_source_file)		\
  X (file_list_exec_source_files) X (kez_exit) X (inferior_tty_set)	\
  X (inferior_tty_show) X (info_ada_exceptions) X (info_kez_mi_command) \
  X (info_os) X (interpreter_exec) X (list_features)			\
  X (list_target_features) X (list_thread_groups) X (remove_inferior)	\
  X (stack_info_depth) X (stack_info_frame) X (stack_list_args)		\
  X (stack_list_frames) X (stack_list_locals) X (stack_list_variables)	\
  X (stack_select_frame) X (symbol_list_lines) X (target_detach)	\
  X (target_file_delete) X (target_file_get) X (target_file_put)	\
  X (thread_info) X (thread_list_ids) X (thread_select)			\
  X (trace_define_variable) X (trace_find) X (trace_frame_collected)	\
  X (trace_list_variables) X (trace_save) X (trace_start)		\
  X (trace_status) X (trace_stop) X (var_assign) X (var_create)		\
  X (var_delete) X (var_evaluate_expression)				\
  X (var_info_path_expression) X (var_info_expression)			\
  X (var_info_num_children) X (var_info_type) X (var_list_children)	\
  X (var_set_format) X (var_set_frozen) X (var_set_update_range)	\
  X (var_set_visualizer) X (var_show_attributes) X (var_show_format)	\
  X (var_update)
/* clang-format on */

#define MI_DECLARE_HANDLER(name) mi_cmd_argv_ftype mi_cmd_##name;
MI_HANDLERS (MI_DECLARE_HANDLER)
#undef MI_DECLARE_HANDLER

#endif
