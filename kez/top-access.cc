/* The state of the top level that the layers below it read: the top level
   (top.cc, console-input.cc, maint.cc) sets it.  */
#include "top-access.h"

int server_command_active;
FILE *input_stream;
char *repeat_line_buffer;
int repeat_line_size;
int no_repeat_suppressed;
int running_user_command;
int commands_may_run_async;
int annotation_level;
int exec_done_display;
int foreground_execution;
int64_t prompt_wait_time;
int watchdog;

const struct top_level_ops *top_level;
