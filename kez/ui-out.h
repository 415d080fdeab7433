/* Structured output: tables, tuples, lists and named fields, printed by
   the current interpreter's output object.  */
#ifndef KEZ_UI_OUT_H
#define KEZ_UI_OUT_H

#include "defs.h"

/* The output object commands print through.  */
extern struct ui_out *current_uiout;

void out_text (struct ui_out *uiout, const char *text);
void out_field_string (struct ui_out *uiout, const char *field,
		       const char *text);
void out_field_stream (struct ui_out *uiout, const char *field,
		       struct ui_file *stream);
void out_flush (struct ui_out *uiout);
/* Send the output to STREAM until out_redirect (UIOUT, NULL); returns -1
   when the object cannot redirect.  */
int out_redirect (struct ui_out *uiout, struct ui_file *stream);
int ui_out_is_mi_like_p (struct ui_out *uiout);
void out_tuple_begin (struct ui_out *uiout, const char *id);
void out_tuple_end (struct ui_out *uiout);

/* The console's output object.  */
struct ui_out *cli_out_new (struct ui_file *stream);
/* Point the console output object at STREAM; returns the old stream.  */
struct ui_file *cli_out_swap_stream (struct ui_out *uiout,
				     struct ui_file *stream);

#endif
