/* Output streams: the null stream, memory, stdio and tee streams.  */
#include "ui-file.h"
#include "utils.h"
#include "common/filestuff.h"

#include <poll.h>
#include <unistd.h>

struct ui_file *stdout_stream;
struct ui_file *stderr_stream;
struct ui_file *stdlog_stream;
struct ui_file *stdtarg_stream;
struct ui_file *stdtargerr_stream;
struct ui_file *stdin_stream;

static const int ui_file_magic = 0;

static void
null_file_flush (struct ui_file *)
{
}
static void null_file_write (struct ui_file *, const char *, long);
static void
null_file_write_async_safe (struct ui_file *, const char *, long)
{
}
static void null_file_fputs (const char *, struct ui_file *);
static long
null_file_read (struct ui_file *, char *, long)
{
  errno = EBADF;
  return 0;
}
static void
null_file_delete (struct ui_file *)
{
}
static int
null_file_isatty (struct ui_file *)
{
  return 0;
}
static void
null_file_rewind (struct ui_file *)
{
}
static void
null_file_put (struct ui_file *, ui_file_put_method_ftype *, void *)
{
}
static int
null_file_fseek (struct ui_file *, long, int)
{
  errno = EBADF;
  return -1;
}

static void
null_file_write (struct ui_file *file, const char *bytes, long length)
{
  if (file->to_fputs == null_file_fputs)
    return;
  /* The stream has fputs only: hand it one character at a time.  */
  char b[2];
  b[1] = '\0';
  for (long i = 0; i < length; i++)
    {
      b[0] = bytes[i];
      file->to_fputs (b, file);
    }
}

static void
null_file_fputs (const char *text, struct ui_file *file)
{
  if (file->to_write == null_file_write)
    return;
  file->to_write (file, text, strlen (text));
}

struct ui_file *
stream_new (void)
{
  struct ui_file *file
    = (struct ui_file *) mem_alloc_checked (sizeof (struct ui_file));
  file->magic = &ui_file_magic;
  file->to_flush = null_file_flush;
  file->to_write = null_file_write;
  file->to_write_async_safe = null_file_write_async_safe;
  file->to_fputs = null_file_fputs;
  file->to_read = null_file_read;
  file->to_delete = null_file_delete;
  file->to_isatty = null_file_isatty;
  file->to_rewind = null_file_rewind;
  file->to_put = null_file_put;
  file->to_fseek = null_file_fseek;
  file->to_data = nullptr;
  return file;
}

void
stream_delete (struct ui_file *stream)
{
  stream->to_delete (stream);
  mem_free (stream);
}

void *
ui_file_data (struct ui_file *stream)
{
  if (stream->magic != &ui_file_magic)
    raise_internal_error (__FILE__, __LINE__,
			  "ui_file_data: bad magic number");
  return stream->to_data;
}

void
stream_set_data (struct ui_file *stream, void *data,
		 ui_file_delete_ftype *delete_operation)
{
  stream->to_data = data;
  stream->to_delete = delete_operation;
}

void
stream_set_flush (struct ui_file *stream, ui_file_flush_ftype *op)
{
  stream->to_flush = op;
}
void
stream_set_write (struct ui_file *stream, ui_file_write_ftype *op)
{
  stream->to_write = op;
}
void
stream_set_write_async_safe (struct ui_file *stream,
			     ui_file_write_async_safe_ftype *op)
{
  stream->to_write_async_safe = op;
}
void
stream_set_fputs (struct ui_file *stream, ui_file_fputs_ftype *op)
{
  stream->to_fputs = op;
}
void
stream_set_read (struct ui_file *stream, ui_file_read_ftype *op)
{
  stream->to_read = op;
}
void
stream_set_isatty (struct ui_file *stream, ui_file_isatty_ftype *op)
{
  stream->to_isatty = op;
}
void
stream_set_rewind (struct ui_file *stream, ui_file_rewind_ftype *op)
{
  stream->to_rewind = op;
}
void
stream_set_put (struct ui_file *stream, ui_file_put_ftype *op)
{
  stream->to_put = op;
}
void
stream_set_seek (struct ui_file *stream, ui_file_seek_ftype *op)
{
  stream->to_fseek = op;
}

void
stream_flush (struct ui_file *stream)
{
  stream->to_flush (stream);
}
void
output_streams_flush (void)
{
  for (struct ui_file *stream : { stdout_stream, stderr_stream, stdlog_stream,
				  stdtarg_stream, stdtargerr_stream })
    if (stream != nullptr)
      stream_flush (stream);
  fflush (nullptr);
}
void
stream_write (struct ui_file *stream, const char *b, long length)
{
  stream->to_write (stream, b, length);
}
void
stream_write_async_safe (struct ui_file *stream, const char *b, long length)
{
  stream->to_write_async_safe (stream, b, length);
}
void
stream_puts (const char *t, struct ui_file *stream)
{
  stream->to_fputs (t, stream);
}
long
stream_read (struct ui_file *stream, char *b, long length)
{
  return stream->to_read (stream, b, length);
}
int
stream_is_tty (struct ui_file *stream)
{
  return stream->to_isatty (stream);
}
void
stream_rewind (struct ui_file *stream)
{
  stream->to_rewind (stream);
}
void
stream_put_contents (struct ui_file *stream, ui_file_put_method_ftype *w,
		     void *dest)
{
  stream->to_put (stream, w, dest);
}
int
stream_seek (struct ui_file *stream, long offset, int whence)
{
  return stream->to_fseek (stream, offset, whence);
}

/* Collecting text.  */

struct accumulated_text
{
  char *text;
  long length;
};

static void
do_ui_file_xstrdup (void *context, const char *buffer, long length)
{
  struct accumulated_text *acc = (struct accumulated_text *) context;
  size_t size = size_add_checked (size_add_checked (acc->length, length), 1);
  acc->text = (char *) mem_realloc_checked (acc->text, size);
  memcpy (acc->text + acc->length, buffer, length);
  acc->length += length;
  acc->text[acc->length] = '\0';
}

char *
stream_collect_text (struct ui_file *stream, long *length_out)
{
  struct accumulated_text acc = { nullptr, 0 };
  stream_put_contents (stream, do_ui_file_xstrdup, &acc);
  if (acc.text == nullptr)
    acc.text = mem_strdup ("");
  if (length_out != nullptr)
    *length_out = acc.length;
  return acc.text;
}

/* Memory streams.  The buffer grows geometrically, so a long run of small
   writes costs amortised constant time each.  */

static const int mem_file_magic = 0;

struct mem_file
{
  const int *magic;
  char *buffer;
  long capacity;
  long length;
};

static struct mem_file *
mem_file_data (struct ui_file *file, const char *operation)
{
  struct mem_file *data = (struct mem_file *) ui_file_data (file);
  if (data == nullptr || data->magic != &mem_file_magic)
    raise_internal_error (__FILE__, __LINE__, "%s: bad magic number",
			  operation);
  return data;
}

static void
mem_file_write (struct ui_file *file, const char *bytes, long length)
{
  struct mem_file *data = mem_file_data (file, "mem_file_write");
  size_t needed = size_add_checked (data->length, length);
  if (needed > (size_t) data->capacity || data->buffer == nullptr)
    {
      size_t capacity = data->capacity > 0 ? data->capacity : 64;
      while (capacity < needed)
	capacity = size_mul_checked (capacity, 2);
      data->buffer = (char *) mem_realloc_checked (data->buffer, capacity);
      data->capacity = capacity;
    }
  memcpy (data->buffer + data->length, bytes, length);
  data->length = needed;
}

static void
mem_file_put (struct ui_file *file, ui_file_put_method_ftype *write,
	      void *dest)
{
  struct mem_file *data = mem_file_data (file, "mem_file_put");
  if (data->length > 0)
    write (dest, data->buffer, data->length);
}

static void
mem_file_rewind (struct ui_file *file)
{
  mem_file_data (file, "mem_file_rewind")->length = 0;
}

static void
mem_file_delete (struct ui_file *file)
{
  struct mem_file *data = mem_file_data (file, "mem_file_delete");
  mem_free (data->buffer);
  mem_free (data);
}

struct ui_file *
membuf_stream_new (void)
{
  struct ui_file *file = stream_new ();
  struct mem_file *data
    = (struct mem_file *) mem_zalloc_checked (sizeof (struct mem_file));
  data->magic = &mem_file_magic;
  stream_set_data (file, data, mem_file_delete);
  stream_set_write (file, mem_file_write);
  stream_set_put (file, mem_file_put);
  stream_set_rewind (file, mem_file_rewind);
  return file;
}

/* Streams over a C FILE.  */

static const int stdio_file_magic = 0;

struct stdio_file
{
  const int *magic;
  FILE *file;
  int fd;
  int close_on_delete;
};

static struct stdio_file *
stdio_file_data (struct ui_file *file, const char *operation)
{
  struct stdio_file *data = (struct stdio_file *) ui_file_data (file);
  if (data == nullptr || data->magic != &stdio_file_magic)
    raise_internal_error (__FILE__, __LINE__, "%s: bad magic number",
			  operation);
  return data;
}

static void
stdio_file_flush (struct ui_file *file)
{
  fflush (stdio_file_data (file, "stdio_file_flush")->file);
}

static void
stdio_file_write (struct ui_file *file, const char *bytes, long length)
{
  struct stdio_file *data = stdio_file_data (file, "stdio_file_write");
  if (length > 0)
    fwrite (bytes, length, 1, data->file);
}

static void
stdio_file_write_async_safe (struct ui_file *file, const char *bytes,
			     long length)
{
  /* May run in a signal handler: no reporting, no allocation.  */
  if (file->magic != &ui_file_magic)
    return;
  struct stdio_file *data = (struct stdio_file *) file->to_data;
  if (data == nullptr || data->magic != &stdio_file_magic)
    return;
  ssize_t ignored = write (data->fd, bytes, length);
  (void) ignored;
}

static void
stdio_file_fputs (const char *text, struct ui_file *file)
{
  fputs (text, stdio_file_data (file, "stdio_file_fputs")->file);
}

static long
stdio_file_read (struct ui_file *file, char *buffer, long length)
{
  struct stdio_file *data = stdio_file_data (file, "stdio_file_read");
  struct pollfd pfd = { data->fd, POLLIN, 0 };
  int ret;
  do
    ret = poll (&pfd, 1, -1);
  while (ret < 0 && errno == EINTR);
  if (ret < 0)
    return -1;
  return read (data->fd, buffer, length);
}

static int
stdio_file_isatty (struct ui_file *file)
{
  return isatty (stdio_file_data (file, "stdio_file_isatty")->fd);
}

static int
stdio_file_fseek (struct ui_file *file, long offset, int whence)
{
  return fseek (stdio_file_data (file, "stdio_file_fseek")->file, offset,
		whence);
}

static void
stdio_file_delete (struct ui_file *file)
{
  struct stdio_file *data = stdio_file_data (file, "stdio_file_delete");
  if (data->close_on_delete)
    fclose (data->file);
  mem_free (data);
}

struct ui_file *
stdio_stream_new (FILE *file, int close_on_delete)
{
  struct ui_file *ui_file = stream_new ();
  struct stdio_file *data
    = (struct stdio_file *) mem_alloc_checked (sizeof (struct stdio_file));
  data->magic = &stdio_file_magic;
  data->file = file;
  data->fd = fileno (file);
  data->close_on_delete = close_on_delete;
  stream_set_data (ui_file, data, stdio_file_delete);
  stream_set_flush (ui_file, stdio_file_flush);
  stream_set_write (ui_file, stdio_file_write);
  stream_set_write_async_safe (ui_file, stdio_file_write_async_safe);
  stream_set_fputs (ui_file, stdio_file_fputs);
  stream_set_read (ui_file, stdio_file_read);
  stream_set_isatty (ui_file, stdio_file_isatty);
  stream_set_seek (ui_file, stdio_file_fseek);
  return ui_file;
}

struct ui_file *
stdio_stream_wrap (FILE *file)
{
  return stdio_stream_new (file, 0);
}

/* Standard error: pending normal output goes out first, so error text
   never overtakes it.  */

static void
stderr_file_write (struct ui_file *file, const char *bytes, long length)
{
  if (stdout_stream != nullptr && stdout_stream != file)
    stream_flush (stdout_stream);
  stdio_file_write (file, bytes, length);
}

static void
stderr_file_fputs (const char *text, struct ui_file *file)
{
  if (stdout_stream != nullptr && stdout_stream != file)
    stream_flush (stdout_stream);
  stdio_file_fputs (text, file);
}

struct ui_file *
stderr_stream_create (void)
{
  struct ui_file *file = stdio_stream_wrap (stderr);
  stream_set_write (file, stderr_file_write);
  stream_set_fputs (file, stderr_file_fputs);
  return file;
}

struct ui_file *
stream_open_file (const char *path, const char *mode)
{
  FILE *f = fopen_cloexec (path, mode);
  if (f == nullptr)
    return nullptr;
  return stdio_stream_new (f, 1);
}

/* Tees.  */

static const int tee_file_magic = 0;

struct tee_file
{
  const int *magic;
  struct ui_file *first;
  struct ui_file *second;
  int delete_first;
  int delete_second;
};

static struct tee_file *
tee_file_data (struct ui_file *file, const char *operation)
{
  struct tee_file *data = (struct tee_file *) ui_file_data (file);
  if (data == nullptr || data->magic != &tee_file_magic)
    raise_internal_error (__FILE__, __LINE__, "%s: bad magic number",
			  operation);
  return data;
}

static void
tee_file_flush (struct ui_file *file)
{
  struct tee_file *data = tee_file_data (file, "tee_file_flush");
  stream_flush (data->first);
  stream_flush (data->second);
}

static void
tee_file_write (struct ui_file *file, const char *bytes, long length)
{
  struct tee_file *data = tee_file_data (file, "tee_file_write");
  stream_write (data->first, bytes, length);
  stream_write (data->second, bytes, length);
}

static void
tee_file_fputs (const char *text, struct ui_file *file)
{
  struct tee_file *data = tee_file_data (file, "tee_file_fputs");
  stream_puts (text, data->first);
  stream_puts (text, data->second);
}

static int
tee_file_isatty (struct ui_file *file)
{
  return stream_is_tty (tee_file_data (file, "tee_file_isatty")->first);
}

static void
tee_file_delete (struct ui_file *file)
{
  struct tee_file *data = tee_file_data (file, "tee_file_delete");
  if (data->delete_first)
    stream_delete (data->first);
  if (data->delete_second)
    stream_delete (data->second);
  mem_free (data);
}

struct ui_file *
tee_stream_new (struct ui_file *first, int delete_first,
		struct ui_file *second, int delete_second)
{
  struct ui_file *file = stream_new ();
  struct tee_file *data
    = (struct tee_file *) mem_alloc_checked (sizeof (struct tee_file));
  data->magic = &tee_file_magic;
  data->first = first;
  data->second = second;
  data->delete_first = delete_first;
  data->delete_second = delete_second;
  stream_set_data (file, data, tee_file_delete);
  stream_set_flush (file, tee_file_flush);
  stream_set_write (file, tee_file_write);
  stream_set_fputs (file, tee_file_fputs);
  stream_set_isatty (file, tee_file_isatty);
  return file;
}

/* Collecting into an obstack.  */

#include <obstack.h>

static void
do_ui_file_obstack_grow (void *context, const char *buffer, long length)
{
  obstack_grow ((struct obstack *) context, buffer, length);
}

char *
stream_text_to_obstack (struct ui_file *stream, struct obstack *ob,
			long *length_out)
{
  stream_put_contents (stream, do_ui_file_obstack_grow, ob);
  long length = obstack_object_size (ob);
  obstack_1grow (ob, '\0');
  if (length_out != nullptr)
    *length_out = length;
  return (char *) obstack_finish (ob);
}
