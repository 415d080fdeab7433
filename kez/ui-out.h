/* Structured output: tables, tuples, lists and named fields, described to
   an output object whose implementation turns them into text or records.

   The generic layer checks that the description is well formed (the level
   stack, the table protocol and the header bookkeeping) and passes each
   event to the implementation's operations.  */
#ifndef KEZ_UI_OUT_H
#define KEZ_UI_OUT_H

#include "defs.h"
#include "exceptions.h"

#include <cstdarg>
#include <string>

/* Flags of an output object.  */
enum ui_out_flags
{
  /* Source lines are printed as text.  */
  OUT_FLAG_SOURCE_LIST = 2,
};

enum ui_align
{
  OUT_ALIGN_LEFT = -1,
  OUT_ALIGN_CENTER = 0,
  OUT_ALIGN_RIGHT = 1,
  OUT_ALIGN_NONE = 2,
};

enum ui_out_type
{
  OUT_TUPLE = 0,
  OUT_LIST = 1,
};

typedef void table_begin_ftype (struct ui_out *uiout, int nbrofcols,
				int nr_rows, const char *tblid);
typedef void table_body_ftype (struct ui_out *uiout);
typedef void table_end_ftype (struct ui_out *uiout);
typedef void table_header_ftype (struct ui_out *uiout, int width,
				 enum ui_align align, const char *col_name,
				 const char *colhdr);
typedef void ui_out_begin_ftype (struct ui_out *uiout, enum ui_out_type type,
				 int level, const char *id);
typedef void ui_out_end_ftype (struct ui_out *uiout, enum ui_out_type type,
			       int level);
typedef void field_int_ftype (struct ui_out *uiout, int fldno, int width,
			      enum ui_align align, const char *fldname,
			      int value);
typedef void field_skip_ftype (struct ui_out *uiout, int fldno, int width,
			       enum ui_align align, const char *fldname);
typedef void field_string_ftype (struct ui_out *uiout, int fldno, int width,
				 enum ui_align align, const char *fldname,
				 const char *string);
typedef void field_fmt_ftype (struct ui_out *uiout, int fldno, int width,
			      enum ui_align align, const char *fldname,
			      const char *format, va_list args)
  ATTRIBUTE_PRINTF (6, 0);
typedef void spaces_ftype (struct ui_out *uiout, int numspaces);
typedef void text_ftype (struct ui_out *uiout, const char *string);
typedef void message_ftype (struct ui_out *uiout, int verbosity,
			    const char *format, va_list args)
  ATTRIBUTE_PRINTF (3, 0);
typedef void wrap_hint_ftype (struct ui_out *uiout, const char *identstring);
typedef void flush_ftype (struct ui_out *uiout);
typedef int redirect_ftype (struct ui_out *uiout, struct ui_file *outstream);
typedef void data_destroy_ftype (struct ui_out *uiout);

/* The operations of an implementation, in slot order; any may be null.  */
struct ui_out_ops
{
  table_begin_ftype *table_begin;
  table_body_ftype *table_body;
  table_end_ftype *table_end;
  table_header_ftype *table_header;
  ui_out_begin_ftype *begin;
  ui_out_end_ftype *end;
  field_int_ftype *field_int;
  field_skip_ftype *field_skip;
  field_string_ftype *field_string;
  field_fmt_ftype *field_fmt;
  spaces_ftype *spaces;
  text_ftype *text;
  message_ftype *message;
  wrap_hint_ftype *wrap_hint;
  flush_ftype *flush;
  redirect_ftype *redirect;
  data_destroy_ftype *data_destroy;
  /* Non-zero for machine-interface implementations.  */
  int is_mi_like_p;
};

/* The object commands print through.  */
extern struct ui_out *current_uiout;

/* Life.  */
struct ui_out *out_new (const struct ui_out_ops *ops, void *data, int flags);
void out_destroy (struct ui_out *uiout);

/* Tables.  */
struct cleanup *out_table_begin_scoped (struct ui_out *uiout, int nbrofcols,
					int nr_rows, const char *tblid);
void out_table_header (struct ui_out *uiout, int width, enum ui_align align,
		       const char *col_name, const char *colhdr);
void out_table_body (struct ui_out *uiout);
void out_table_end (struct ui_out *uiout);

/* Tuples and lists.  */
void out_begin (struct ui_out *uiout, enum ui_out_type type, const char *id);
void out_end (struct ui_out *uiout, enum ui_out_type type);
struct cleanup *out_tuple_begin_scoped (struct ui_out *uiout, const char *id);
struct cleanup *out_list_begin_scoped (struct ui_out *uiout, const char *id);
/* Unscoped forms of the tuple pair.  */
void out_tuple_begin (struct ui_out *uiout, const char *id);
void out_tuple_end (struct ui_out *uiout);

/* Fields.  */
void out_field_int (struct ui_out *uiout, const char *fldname, int value);
void out_field_int_aligned (struct ui_out *uiout, int input_width,
			    enum ui_align input_align, const char *fldname,
			    int value);
void out_field_skip (struct ui_out *uiout, const char *fldname);
void out_field_string (struct ui_out *uiout, const char *fldname,
		       const char *string);
void out_field_printf (struct ui_out *uiout, const char *fldname,
		       const char *format, ...) ATTRIBUTE_PRINTF (3, 4);
void out_field_stream (struct ui_out *uiout, const char *fldname,
		       struct ui_file *stream);

/* Free output.  */
void out_text (struct ui_out *uiout, const char *string);
void out_spaces (struct ui_out *uiout, int numspaces);
void out_message (struct ui_out *uiout, int verbosity, const char *format, ...)
  ATTRIBUTE_PRINTF (3, 4);
void out_wrap_hint (struct ui_out *uiout, const char *identstring);
void out_flush (struct ui_out *uiout);
/* Send the output to STREAM until out_redirect (UIOUT, NULL); returns -1
   when the implementation cannot redirect.  */
int out_redirect (struct ui_out *uiout, struct ui_file *outstream);
/* Undo the redirection when the cleanup runs.  */
struct cleanup *cleanup_push_out_redirect_pop (struct ui_out *uiout);

/* Catchers that keep the current structured output.  */
/* Run FUNCTION (UIOUT, DATA) under a catcher, with UIOUT as the current
   structured output.  Returns the function's result, or the (negative)
   reason of what it threw, after printing it on the error stream.  With
   MESSAGE_COPY, a new copy of the thrown message is stored there.  */
typedef int catch_exceptions_ftype (struct ui_out *uiout, void *data);
int catch_exceptions_with_msg (struct ui_out *uiout,
			       catch_exceptions_ftype *function, void *data,
			       char **message_copy, return_mask mask);
int catch_exceptions_call (struct ui_out *uiout,
			   catch_exceptions_ftype *function, void *data,
			   return_mask mask);

/* Run FUNCTION (DATA) under a catcher; on a throw print PREFIX and the
   message on the error stream and return 0, else the function's
   result.  */
typedef int catch_errors_ftype (void *data);
int catch_errors_call (catch_errors_ftype *function, void *data,
		       const char *prefix, return_mask mask);

/* Flags and queries.  */
int out_flags_set (struct ui_out *uiout, int mask);
int out_flags_clear (struct ui_out *uiout, int mask);
int out_flags_test (struct ui_out *uiout, int mask);
int out_verbosity_level (struct ui_out *uiout);
int ui_out_is_mi_like_p (struct ui_out *uiout);
/* The structured output of the top-level interpreter, null before there
   is one (interps.cc, the top level).  */
struct ui_out *top_level_output (void);
void *out_impl_data (struct ui_out *uiout);
int out_query_column (struct ui_out *uiout, int colno, int *width,
		      int *alignment, const char **col_name);

/* The console implementation (cli-out.cc).  */
struct ui_out *cli_out_new (struct ui_file *stream);
/* Point the console object at STREAM; returns the previous stream.  */
struct ui_file *cli_out_swap_stream (struct ui_out *uiout,
				     struct ui_file *stream);

#endif
