/* Machine-interface output records.  */
#include "mi/mi-out.h"
#include "ui-out.h"
#include "ui-file.h"
#include "pager.h"
#include "utils.h"

#include <cstdio>

// Renders structured results as machine-interface text and wraps free text written to console
// streams into prefixed records. The functions gathered in mi_output_ops append fields, tuples and
// lists to the buffer in mi_output_state, where one flag, skip_separator, decides whether a comma
// comes first. The text stays there until mi_output_flush_to hands it to a stream, or until it is
// cleared, cut back or taken out through a saved position. Console streams are separate: they
// gather text in a buffer of their own and write it to their raw stream when a newline arrives or
// they are flushed.
struct ui_file *mi_raw_output;

struct mi_output_state
{
  // Nonzero just after an opening bracket, when the next item must not be preceded by a comma. The
  // next separator uses it up.
  int skip_separator;
  int version;
  struct ui_file *buffer;
  // The buffer put aside by mi_redirect, null while no redirection is in effect.
  struct ui_file *saved_buffer;
  /* The separator state of the text put aside with SAVED_BUFFER.  */
  int saved_skip_separator;
};

static struct mi_output_state *
mi_state (struct ui_out *uiout)
{
  return (struct mi_output_state *) out_impl_data (uiout);
}

// Every item passes through here exactly once, because the call clears the flag. A new state
// starts with the flag at 0, so a record's first field also gets a comma, as in `,a="1",b="2"`,
// ready to follow text that was put in front of it.
static void
mi_separator (struct mi_output_state *st)
{
  if (st->skip_separator)
    st->skip_separator = 0;
  else
    stream_puts (",", st->buffer);
}

static void
mi_field_separator (struct mi_output_state *st, const char *name)
{
  mi_separator (st);
  if (name != nullptr)
    {
      stream_puts (name, st->buffer);
      stream_puts ("=", st->buffer);
    }
}

static void
mi_open (struct mi_output_state *st, const char *name, enum ui_out_type type)
{
  mi_separator (st);
  // This must come after the separator call: the old flag belongs to the bracket itself, the new
  // one to its first child. Two fields in a tuple t thus give `,t={a="1",b="2"`.
  st->skip_separator = 1;
  if (name != nullptr)
    {
      stream_puts (name, st->buffer);
      stream_puts ("=", st->buffer);
    }
  switch (type)
    {
    case OUT_TUPLE:
      stream_puts ("{", st->buffer);
      break;
    case OUT_LIST:
      stream_puts ("[", st->buffer);
      break;
    default:
      raise_internal_error (__FILE__, __LINE__, "bad switch");
    }
}

static void
mi_close (struct mi_output_state *st, enum ui_out_type type)
{
  switch (type)
    {
    case OUT_TUPLE:
      stream_puts ("}", st->buffer);
      break;
    case OUT_LIST:
      stream_puts ("]", st->buffer);
      break;
    default:
      raise_internal_error (__FILE__, __LINE__, "bad switch");
    }
  // An empty tuple or list leaves the flag set by mi_open, so without this reset the item after
  // `{}` would lose its comma.
  st->skip_separator = 0;
}

static void
mi_field_string (struct ui_out *uiout, int, int, enum ui_align,
		 const char *fldname, const char *string)
{
  struct mi_output_state *st = mi_state (uiout);
  mi_field_separator (st, fldname);
  stream_puts ("\"", st->buffer);
  // A null string still yields a field, with an empty value: `name=""`.
  if (string != nullptr)
    stream_put_escaped (string, '"', st->buffer);
  stream_puts ("\"", st->buffer);
}

// Leaves two levels open, the table's tuple and its "hdr" list, which mi_table_body and
// mi_table_end close. A table T with 2 rows and 1 column starts as
// `,T={nr_rows="2",nr_cols="1",hdr=[`.
static void
mi_table_begin (struct ui_out *uiout, int nr_cols, int nr_rows,
		const char *tblid)
{
  mi_open (mi_state (uiout), tblid, OUT_TUPLE);
  // An int in decimal takes at most 11 characters and the terminator, so 32 bytes are enough.
  char text[32];
  xsnprintf (text, sizeof text, "%d", nr_rows);
  mi_field_string (uiout, 0, 0, OUT_ALIGN_LEFT, "nr_rows", text);
  xsnprintf (text, sizeof text, "%d", nr_cols);
  mi_field_string (uiout, 0, 0, OUT_ALIGN_LEFT, "nr_cols", text);
  mi_open (mi_state (uiout), "hdr", OUT_LIST);
}

// Ends the header list and starts the rows, writing `],body=[`. The headers must therefore all
// have been written before this call.
static void
mi_table_body (struct ui_out *uiout)
{
  mi_close (mi_state (uiout), OUT_LIST);
  mi_open (mi_state (uiout), "body", OUT_LIST);
}

static void
mi_table_end (struct ui_out *uiout)
{
  // The order mirrors the opening: first the "body" list, then the tuple from mi_table_begin,
  // giving `]}`.
  mi_close (mi_state (uiout), OUT_LIST);
  mi_close (mi_state (uiout), OUT_TUPLE);
}

static void
mi_table_header (struct ui_out *uiout, int width, enum ui_align alignment,
		 const char *col_name, const char *colhdr)
{
  struct mi_output_state *st = mi_state (uiout);
  // Header entries are list elements, so the tuple has no name.
  mi_open (st, nullptr, OUT_TUPLE);
  char text[32];
  xsnprintf (text, sizeof text, "%d", width);
  mi_field_string (uiout, 0, 0, OUT_ALIGN_LEFT, "width", text);
  xsnprintf (text, sizeof text, "%d", (int) alignment);
  mi_field_string (uiout, 0, 0, OUT_ALIGN_LEFT, "alignment", text);
  mi_field_string (uiout, 0, 0, OUT_ALIGN_LEFT, "col_name", col_name);
  mi_field_string (uiout, 0, 0, OUT_ALIGN_LEFT, "colhdr", colhdr);
  mi_close (st, OUT_TUPLE);
}

static void
mi_begin (struct ui_out *uiout, enum ui_out_type type, int, const char *id)
{
  mi_open (mi_state (uiout), id, type);
}

static void
mi_end (struct ui_out *uiout, enum ui_out_type type, int)
{
  mi_close (mi_state (uiout), type);
}

static void
mi_field_int (struct ui_out *uiout, int fldno, int width,
	      enum ui_align alignment, const char *fldname, int value)
{
  char text[32];
  xsnprintf (text, sizeof text, "%d", value);
  mi_field_string (uiout, fldno, width, alignment, fldname, text);
}

// Writes nothing, not even a separator, so a skipped field is absent from the record and its
// neighbours are still parted by one comma.
static void
mi_field_skip (struct ui_out *, int, int, enum ui_align, const char *)
{
}

static void
mi_field_fmt (struct ui_out *uiout, int, int, enum ui_align,
	      const char *fldname, const char *format, va_list args)
{
  struct mi_output_state *st = mi_state (uiout);
  mi_separator (st);
  if (fldname != nullptr)
    {
      stream_puts (fldname, st->buffer);
      stream_puts ("=\"", st->buffer);
    }
  else
    stream_puts ("\"", st->buffer);
  stream_vprintf (st->buffer, format, args);
  stream_puts ("\"", st->buffer);
}

static void
mi_wrap_hint (struct ui_out *, const char *)
{
  pager_wrap_point (nullptr);
}

static void
mi_flush (struct ui_out *uiout)
{
  stream_flush (mi_state (uiout)->buffer);
}

// A null OUTSTREAM ends the redirection and does nothing if none is in effect. There is one place
// to save to, so a redirection has to be ended before the next one begins.
static int
mi_redirect (struct ui_out *uiout, struct ui_file *outstream)
{
  struct mi_output_state *st = mi_state (uiout);
  /* The redirected fields start afresh, each after a separator, and the
     text put aside goes on as it was: a notification written in the
     middle of a command's results neither loses its first separator nor
     takes one from them.  */
  if (outstream != nullptr)
    {
      st->saved_buffer = st->buffer;
      st->saved_skip_separator = st->skip_separator;
      st->skip_separator = 0;
      st->buffer = outstream;
    }
  else if (st->saved_buffer != nullptr)
    {
      st->buffer = st->saved_buffer;
      st->saved_buffer = nullptr;
      st->skip_separator = st->saved_skip_separator;
    }
  return 0;
}

// The initialisers go by position, so their order has to match the members of ui_out_ops. The null
// entries are operations this output does not provide.
static const struct ui_out_ops mi_output_ops = {
  mi_table_begin,
  mi_table_body,
  mi_table_end,
  mi_table_header,
  mi_begin,
  mi_end,
  mi_field_int,
  mi_field_skip,
  mi_field_string,
  mi_field_fmt,
  nullptr, /* spaces */
  nullptr, /* text */
  nullptr, /* message */
  mi_wrap_hint,
  mi_flush,
  mi_redirect,
  nullptr, /* data_destroy */
  1,
};

struct ui_out *
mi_output_new (int version)
{
  struct mi_output_state *st = new mi_output_state;
  st->skip_separator = 0;
  st->version = version;
  st->buffer = membuf_stream_new ();
  st->saved_buffer = nullptr;
  st->saved_skip_separator = 0;
  return out_new (&mi_output_ops, st, 0);
}

// Adapts stream_write to the callback form that stream_put_contents takes; DESTINATION is the
// ui_file to write to.
static void
mi_put_to_stream (void *destination, const char *bytes, long length)
{
  stream_write ((struct ui_file *) destination, bytes, length);
}

void
mi_output_flush_to (struct ui_out *uiout, struct ui_file *stream)
{
  struct mi_output_state *st = mi_state (uiout);
  stream_put_contents (st->buffer, mi_put_to_stream, stream);
  // The text has to be handed over before the buffer is emptied. The separator flag is not
  // touched.
  stream_rewind (st->buffer);
}

void
mi_output_clear (struct ui_out *uiout)
{
  stream_rewind (mi_state (uiout)->buffer);
}

// Adds TEXT as it is, without comma, quotes or escaping, and leaves the separator flag alone.
void
mi_output_append_text (struct ui_out *uiout, const char *text)
{
  stream_puts (text, mi_state (uiout)->buffer);
}

struct mi_output_position
mi_output_position_get (struct ui_out *uiout)
{
  struct mi_output_state *st = mi_state (uiout);
  long length = 0;
  // The length is found by collecting the whole text, which is then freed here.
  char *text = stream_collect_text (st->buffer, &length);
  mem_free (text);
  return { length, st->skip_separator };
}

void
mi_output_position_restore (struct ui_out *uiout,
			    const struct mi_output_position &position)
{
  struct mi_output_state *st = mi_state (uiout);
  long length = 0;
  char *text = stream_collect_text (st->buffer, &length);
  if (length >= position.length)
    {
      // The buffer is shortened by emptying it and writing the kept part back. With position 10
      // and 25 bytes collected, the first 10 return. The flag goes back too, or the next field
      // would have a comma too many or too few. A position is only meaningful for the buffer it
      // was taken from.
      stream_rewind (st->buffer);
      stream_write (st->buffer, text, position.length);
      st->skip_separator = position.skip_separator;
    }
  mem_free (text);
}

std::string
mi_output_take_since (struct ui_out *uiout,
		      const struct mi_output_position &position)
{
  long length = 0;
  char *text = stream_collect_text (mi_state (uiout)->buffer, &length);
  std::string taken;
  // With position 10 and 25 bytes collected, the 15 bytes from offset 10 are copied. This must
  // happen before the restore below drops them from the buffer. If nothing was added, the result
  // is empty.
  if (length > position.length)
    taken.assign (text + position.length, length - position.length);
  mem_free (text);
  mi_output_position_restore (uiout, position);
  return taken;
}

int
mi_output_version (struct ui_out *uiout)
{
  return mi_state (uiout)->version;
}

/* Console streams.  */

static int mi_console_file_magic;

// State behind one console stream. The buffer belongs to it and is deleted with it; the raw stream
// is only borrowed, and the prefix pointer is kept without a copy, so both must outlive their use
// here.
struct mi_console_file
{
  // Holds the address of mi_console_file_magic. The address is the mark that is compared; the
  // value of that variable plays no part.
  int *magic;
  struct ui_file *raw;
  struct ui_file *buffer;
  const char *prefix;
  char quote;
};

static struct mi_console_file *
mi_console_data (struct ui_file *file, const char *operation)
{
  struct mi_console_file *mi = (struct mi_console_file *) ui_file_data (file);
  if (mi == nullptr || mi->magic != &mi_console_file_magic)
    raise_internal_error (__FILE__, __LINE__, "%s: bad magic number",
			  operation);
  return mi;
}

static void
mi_console_file_delete (struct ui_file *file)
{
  struct mi_console_file *mi
    = mi_console_data (file, "mi_console_file_delete");
  stream_delete (mi->buffer);
  delete mi;
}

// Writes one record and its newline: with prefix `~` and a double quote as QUOTE, the text hi
// becomes `~"hi"`. Empty text gives no record, so flushing an idle stream prints nothing.
static void
mi_console_raw_packet (void *data, const char *bytes, long length)
{
  struct mi_console_file *mi = (struct mi_console_file *) data;
  if (mi->magic != &mi_console_file_magic)
    raise_internal_error (__FILE__, __LINE__, "%s: bad magic number",
			  "mi_console_raw_packet");
  if (length == 0)
    return;
  stream_puts (mi->prefix, mi->raw);
  if (mi->quote != 0)
    {
      // stream_puts takes a terminated string, so the single quote character is made into one.
      char q[2] = { mi->quote, '\0' };
      stream_puts (q, mi->raw);
      stream_put_escaped_n (bytes, (int) length, mi->quote, mi->raw);
      stream_puts (q, mi->raw);
    }
  else
    stream_put_escaped_n (bytes, (int) length, 0, mi->raw);
  stream_puts ("\n", mi->raw);
  stream_flush (mi->raw);
}

static void
mi_console_file_flush (struct ui_file *file)
{
  struct mi_console_file *mi = mi_console_data (file, "mi_console_file_flush");
  stream_put_contents (mi->buffer, mi_console_raw_packet, mi);
  stream_rewind (mi->buffer);
}

static void
mi_console_file_fputs (const char *text, struct ui_file *file)
{
  struct mi_console_file *mi = mi_console_data (file, "mi_console_file_fputs");
  stream_puts (text, mi->buffer);
  // A newline sends out the whole buffer, including what follows the newline, so "a\nb" is not
  // split at it. Text without a newline waits for a later one or for a flush.
  if (strchr (text, '\n') != nullptr)
    mi_console_file_flush (file);
}

static void
mi_console_file_write (struct ui_file *file, const char *bytes, long length)
{
  struct mi_console_file *mi = mi_console_data (file, "mi_console_file_fputs");
  stream_write (mi->buffer, bytes, length);
  // BYTES is counted by LENGTH and need not be terminated, hence memchr rather than strchr.
  if (memchr (bytes, '\n', length) != nullptr)
    mi_console_file_flush (file);
}

struct ui_file *
mi_console_file_create (struct ui_file *raw, const char *prefix, char quote)
{
  struct ui_file *file = stream_new ();
  struct mi_console_file *mi = new mi_console_file;
  mi->magic = &mi_console_file_magic;
  mi->raw = raw;
  mi->buffer = membuf_stream_new ();
  mi->prefix = prefix;
  mi->quote = quote;
  // Ties the state to the stream, so that deleting the stream runs mi_console_file_delete and
  // frees both the state and its buffer.
  stream_set_data (file, mi, mi_console_file_delete);
  stream_set_fputs (file, mi_console_file_fputs);
  stream_set_write (file, mi_console_file_write);
  stream_set_flush (file, mi_console_file_flush);
  return file;
}

void
mi_console_file_set_raw (struct ui_file *stream, struct ui_file *raw)
{
  struct mi_console_file *mi
    = mi_console_data (stream, "mi_console_file_set_raw");
  // Text still waiting in the buffer is not flushed first, so it will come out on the new stream.
  // The old one is not deleted.
  mi->raw = raw;
}
