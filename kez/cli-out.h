/* The console implementation of the structured output.  Its operations
   are shared with the text user interface's implementation.  */
#ifndef KEZ_CLI_OUT_H
#define KEZ_CLI_OUT_H

#include "ui-out.h"

#include <vector>

/* The console object's data.  */
struct cli_out_data
{
  /* The stream stack; the last one is the current stream.  */
  std::vector<struct ui_file *> streams;
  int suppress_output;
};

void cli_out_data_ctor (struct cli_out_data *data, struct ui_file *stream);

/* The console object's operations, for implementations that override
   some of them.  */
extern const struct ui_out_ops cli_ui_out_ops;

void cli_table_body (struct ui_out *uiout);
void cli_field_int (struct ui_out *uiout, int fldno, int width,
		    enum ui_align align, const char *fldname, int value);
void cli_field_string (struct ui_out *uiout, int fldno, int width,
		       enum ui_align align, const char *fldname,
		       const char *string);
void cli_field_fmt (struct ui_out *uiout, int fldno, int width,
		    enum ui_align align, const char *fldname,
		    const char *format, va_list args) ATTRIBUTE_PRINTF (6, 0);
void cli_spaces (struct ui_out *uiout, int numspaces);
void cli_text (struct ui_out *uiout, const char *string);
void cli_message (struct ui_out *uiout, int verbosity, const char *format,
		  va_list args) ATTRIBUTE_PRINTF (3, 0);
void cli_flush (struct ui_out *uiout);
int cli_redirect (struct ui_out *uiout, struct ui_file *outstream);

/* The steps the field operations share.  */
void cli_field_separator (struct ui_out *uiout);
void cli_field_text_out (struct ui_out *uiout, const char *string);

#endif
