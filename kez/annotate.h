/* Annotations: the marker records printed for front ends at annotation
   level 2 (a newline, two bytes of value 26, the record text).  */
#ifndef KEZ_ANNOTATE_H
#define KEZ_ANNOTATE_H

#include "defs.h"

/* Errors and quits (level above 1 only).  */
void annotate_error_begin (void);
void annotate_error (void);
void annotate_quit (void);

/* Before a prompt: reset the pending frame-change and breakpoint-change
   flags.  */
void annotate_prompt_display (void);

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

/* Arrays.  */
void annotate_array_section_begin (int idx, struct type *elttype);
void annotate_elt_rep (unsigned int repcount);
void annotate_elt_rep_end (void);
void annotate_elt (void);
void annotate_array_section_end (void);

void annotate_frames_invalid (void);
void annotate_new_thread (void);

#endif
