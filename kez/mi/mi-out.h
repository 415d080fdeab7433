/* Machine-interface output: the structured-output implementation that
   renders results as records, and the console streams that turn free text
   into stream records.  */
#ifndef KEZ_MI_MI_OUT_H
#define KEZ_MI_MI_OUT_H

#include "defs.h"

#include <string>

/* The stream every record goes to: the process's standard output, or a
   tee to the log file while logging is on.  */
extern struct ui_file *mi_raw_output;

struct ui_out *mi_output_new (int version);
/* Hand the collected text to STREAM and empty the buffer.  */
void mi_output_flush_to (struct ui_out *uiout, struct ui_file *stream);
/* Empty the buffer without writing.  */
void mi_output_clear (struct ui_out *uiout);
void mi_output_append_text (struct ui_out *uiout, const char *text);

/* How far the collected text of a record has got, to go back to.  */
struct mi_output_position
{
  long length;
  int skip_separator;
};
struct mi_output_position mi_output_position_get (struct ui_out *uiout);
/* Drop what was collected since POSITION was taken (nothing when less
   than that is collected now).  */
void mi_output_position_restore (struct ui_out *uiout,
				 const struct mi_output_position &position);
/* The text collected since POSITION was taken, dropped from UIOUT.  */
std::string mi_output_take_since (struct ui_out *uiout,
				  const struct mi_output_position &position);
int mi_output_version (struct ui_out *uiout);

/* A console stream: text written to it comes out on RAW as records that
   begin with PREFIX; QUOTE is '"' for stream records and 0 for
   notification records.  */
struct ui_file *mi_console_file_create (struct ui_file *raw,
					const char *prefix, char quote);
void mi_console_file_set_raw (struct ui_file *stream, struct ui_file *raw);

#endif
