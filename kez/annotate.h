/* Annotations: the marker records printed for front ends that run the
   debugger in a sub-process (a newline, two bytes of value 26, the record
   text), at the annotation level the "annotate" setting holds.  */
#ifndef KEZ_ANNOTATE_H
#define KEZ_ANNOTATE_H

#include "defs.h"

struct symtab;

/* Errors and quits (level above 1 only).  */
void annotate_error_begin (void);
void annotate_error (void);
void annotate_quit (void);

/* Before a prompt: reset the pending frame-change and breakpoint-change
   flags.  */
void annotate_prompt_display (void);

/* Stops and resumptions.  */
void annotate_breakpoint (int num);
void annotate_catchpoint (int num);
void annotate_watchpoint (int num);
void annotate_starting (void);
void annotate_stopped (void);
void annotate_exited (int exitstatus);
void annotate_signalled (void);
void annotate_signal_name (void);
void annotate_signal_name_end (void);
void annotate_signal_string (void);
void annotate_signal_string_end (void);
void annotate_signal (void);

/* The breakpoint table.  */
void annotate_breakpoints_headers (void);
void annotate_field (int num);
void annotate_breakpoints_table (void);
void annotate_record (void);
void annotate_breakpoints_table_end (void);

/* Threads.  */
void annotate_new_thread (void);
void annotate_thread_changed (void);

/* Structure fields.  */
void annotate_field_begin (struct type *type);
void annotate_field_name_end (void);
void annotate_field_value (void);
void annotate_field_end (void);

/* Value history and values.  */
void annotate_value_history_begin (int histindex, struct type *type);
void annotate_value_begin (struct type *type);
void annotate_value_history_value (void);
void annotate_value_history_end (void);
void annotate_value_end (void);

/* Auto-display.  */
void annotate_display_begin (void);
void annotate_display_number_end (void);
void annotate_display_format (void);
void annotate_display_expression (void);
void annotate_display_expression_end (void);
void annotate_display_value (void);
void annotate_display_end (void);

/* Frames and their arguments.  */
void annotate_arg_begin (void);
void annotate_arg_name_end (void);
void annotate_arg_value (struct type *type);
void annotate_arg_end (void);
void annotate_frame_begin (int level, struct kezarch *arch, CORE_ADDR pc);
void annotate_function_call (void);
void annotate_signal_handler_caller (void);
void annotate_frame_address (void);
void annotate_frame_address_end (void);
void annotate_frame_function_name (void);
void annotate_frame_args (void);
void annotate_frame_source_begin (void);
void annotate_frame_source_file (void);
void annotate_frame_source_file_end (void);
void annotate_frame_source_line (void);
void annotate_frame_source_end (void);
void annotate_frame_where (void);
void annotate_frame_end (void);

/* Arrays.  */
void annotate_array_section_begin (int idx, struct type *elttype);
void annotate_elt_rep (unsigned int repcount);
void annotate_elt_rep_end (void);
void annotate_elt (void);
void annotate_array_section_end (void);

void annotate_frames_invalid (void);
void annotate_breakpoints_invalid (void);

/* The source-position marker for LINE of SYMTAB at PC; MID_STATEMENT when
   PC is inside the line's code.  Returns 1 when it was written (the source
   text itself is then not printed).  */
int annotate_source_line (struct symtab *symtab, int line, int mid_statement,
			  CORE_ADDR pc);

#endif
