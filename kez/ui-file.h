/* Output streams.  A stream is a record of ten replaceable operations and
   the private data of its implementation.  */
#ifndef KEZ_UI_FILE_H
#define KEZ_UI_FILE_H

#include "defs.h"

typedef void ui_file_flush_ftype (struct ui_file *stream);
typedef void ui_file_write_ftype (struct ui_file *stream, const char *bytes,
				  long length);
typedef void ui_file_write_async_safe_ftype (struct ui_file *stream,
					     const char *bytes, long length);
typedef void ui_file_fputs_ftype (const char *text, struct ui_file *stream);
typedef long ui_file_read_ftype (struct ui_file *stream, char *buffer,
				 long length);
typedef void ui_file_delete_ftype (struct ui_file *stream);
typedef int ui_file_isatty_ftype (struct ui_file *stream);
typedef void ui_file_rewind_ftype (struct ui_file *stream);
typedef void ui_file_put_method_ftype (void *destination, const char *bytes,
				       long length);
typedef void ui_file_put_ftype (struct ui_file *stream,
				ui_file_put_method_ftype *write_function,
				void *destination);
typedef int ui_file_seek_ftype (struct ui_file *stream, long offset,
				int whence);

struct ui_file
{
  const int *magic;
  ui_file_flush_ftype *to_flush;
  ui_file_write_ftype *to_write;
  ui_file_write_async_safe_ftype *to_write_async_safe;
  ui_file_fputs_ftype *to_fputs;
  ui_file_read_ftype *to_read;
  ui_file_delete_ftype *to_delete;
  ui_file_isatty_ftype *to_isatty;
  ui_file_rewind_ftype *to_rewind;
  ui_file_put_ftype *to_put;
  ui_file_seek_ftype *to_fseek;
  void *to_data;
};

/* The global streams.  */
extern struct ui_file *stdout_stream;
extern struct ui_file *stderr_stream;
extern struct ui_file *stdlog_stream;
extern struct ui_file *stdtarg_stream;
extern struct ui_file *stdtargerr_stream;
extern struct ui_file *stdin_stream;

struct ui_file *stream_new (void);
void stream_delete (struct ui_file *stream);
void *ui_file_data (struct ui_file *stream);
void stream_set_data (struct ui_file *stream, void *data,
		      ui_file_delete_ftype *delete_operation);
void stream_set_flush (struct ui_file *stream, ui_file_flush_ftype *op);
void stream_set_write (struct ui_file *stream, ui_file_write_ftype *op);
void stream_set_write_async_safe (struct ui_file *stream,
				  ui_file_write_async_safe_ftype *op);
void stream_set_fputs (struct ui_file *stream, ui_file_fputs_ftype *op);
void stream_set_read (struct ui_file *stream, ui_file_read_ftype *op);
void stream_set_isatty (struct ui_file *stream, ui_file_isatty_ftype *op);
void stream_set_rewind (struct ui_file *stream, ui_file_rewind_ftype *op);
void stream_set_put (struct ui_file *stream, ui_file_put_ftype *op);
void stream_set_seek (struct ui_file *stream, ui_file_seek_ftype *op);

void stream_flush (struct ui_file *stream);
/* Flush the global output streams and every stream of the C runtime, so
   that a child that writes where the debugger does (a shell command, an
   editor) comes after what the debugger printed before it.  */
void output_streams_flush (void);
void stream_write (struct ui_file *stream, const char *b, long length);
void stream_write_async_safe (struct ui_file *stream, const char *b,
			      long length);
void stream_puts (const char *t, struct ui_file *stream);
long stream_read (struct ui_file *stream, char *b, long length);
int stream_is_tty (struct ui_file *stream);
void stream_rewind (struct ui_file *stream);
void stream_put_contents (struct ui_file *stream, ui_file_put_method_ftype *w,
			  void *dest);
int stream_seek (struct ui_file *stream, long offset, int whence);

/* Everything the stream's put operation hands over, as a new
   NUL-terminated string; LENGTH_OUT (if not null) gets its length.  */
char *stream_collect_text (struct ui_file *stream, long *length_out);
char *stream_text_to_obstack (struct ui_file *stream, struct obstack *ob,
			      long *length_out);

struct ui_file *membuf_stream_new (void);
struct ui_file *stdio_stream_new (FILE *file, int close_on_delete);
struct ui_file *stdio_stream_wrap (FILE *file);
struct ui_file *stderr_stream_create (void);
struct ui_file *stream_open_file (const char *path, const char *mode);
struct ui_file *tee_stream_new (struct ui_file *first, int delete_first,
				struct ui_file *second, int delete_second);

#endif
