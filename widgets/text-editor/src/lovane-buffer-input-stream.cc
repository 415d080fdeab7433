// Reads a text buffer as UTF-8 bytes, line by line, writing each line
// terminator in the chosen newline style.
#include "lovane-private.h"

#include <cstring>

// Turns the text of a GtkTextBuffer into a GInputStream, so that a reader pulls the text in blocks
// without a full copy being built first. Each read call runs read_line repeatedly until the block
// is full, a line had to be cut or the text ends, and then appends a last terminator if one was
// asked for. The position between reads is kept as a mark in the buffer, made by the first read
// and deleted by close or dispose. Total size and position are reported in characters of the
// buffer, not in the bytes handed out.
struct _LovaneBufferInputStreamPrivate {
  GtkTextBuffer *buffer;
  // Start of the text not yet handed out. It belongs to the buffer and is valid only while
  // is_initialized is set.
  GtkTextMark *pos;
  // Bytes already handed out of a line that did not fit as a whole; 0 when the last line read was
  // finished. A value other than 0 ends the loop in the read function.
  gint bytes_partial;
  GtkSourceNewlineType newline_type;
  // Set once the trailing terminator is written, so that the read after it returns 0, the end of
  // the stream, instead of writing another.
  guint newline_added : 1;
  guint is_initialized : 1;
  guint add_trailing_newline : 1;
};

enum {
  PROP_0,
  PROP_BUFFER,
  PROP_NEWLINE_TYPE,
  PROP_ADD_TRAILING_NEWLINE
};

G_DEFINE_TYPE_WITH_PRIVATE (LovaneBufferInputStream, _lovane_buffer_input_stream, G_TYPE_INPUT_STREAM)

namespace {

const gunichar PARAGRAPH_SEPARATOR = 0x2029;
#define PARAGRAPH_SEPARATOR_UTF8 "\xe2\x80\xa9"

// Gives the bytes of the chosen line end and stores their number in size. The string is static and
// must not be freed. An unknown style logs a warning and falls back to a line feed.
const gchar *
terminator (LovaneBufferInputStream *stream, gsize *size)
{
  switch (stream->priv->newline_type)
    {
    case GTK_SOURCE_NEWLINE_TYPE_LF:
      *size = 1;
      return "\n";
    case GTK_SOURCE_NEWLINE_TYPE_CR:
      *size = 1;
      return "\r";
    case GTK_SOURCE_NEWLINE_TYPE_CR_LF:
      *size = 2;
      return "\r\n";
    default:
      g_warn_if_reached ();
      *size = 1;
      return "\n";
    }
}

// Copies the rest of the line at the mark, with its terminator, into outbuf and moves the mark
// past what was copied. Returns the number of bytes, which is 0 at the end of the text or when the
// next piece does not fit in space. Neither a character nor a terminator is ever split between two
// calls.
gsize
read_line (LovaneBufferInputStream *stream, gchar *outbuf, gsize space)
{
  LovaneBufferInputStreamPrivate *priv = stream->priv;
  GtkTextIter start, end, next;
  gtk_text_buffer_get_iter_at_mark (priv->buffer, &start, priv->pos);
  if (gtk_text_iter_is_end (&start))
    return 0;
  end = start;
  next = start;
  // From a position already at a line end, forward_to_line_end would go on to the end of the next
  // line, so an empty line, or one with only its terminator left, must skip the call.
  if (!gtk_text_iter_ends_line (&end))
    gtk_text_iter_forward_to_line_end (&end);
  gtk_text_iter_forward_line (&next);

  // A slice holds one character for each buffer offset, hidden text and embedded objects included.
  // The characters counted below can therefore be used to advance the iterator.
  gchar *text = gtk_text_iter_get_slice (&start, &end);
  gsize pending = strlen (text);
  // When the line ends where the buffer ends, there is no terminator to write; a trailing one is
  // left to the read function.
  gboolean is_last = gtk_text_iter_is_end (&end);
  gsize term_size;
  const gchar *term = terminator (stream, &term_size);
  // A paragraph separator ends a line too, but is a character of the text
  // rather than a style of line end: it is written as it is.
  if (!is_last && gtk_text_iter_get_char (&end) == PARAGRAPH_SEPARATOR)
    {
      term = PARAGRAPH_SEPARATOR_UTF8;
      // sizeof also counts the closing NUL, hence 4 - 1 = 3 bytes.
      term_size = sizeof PARAGRAPH_SEPARATOR_UTF8 - 1;
    }
  gsize to_write = pending + (is_last ? 0 : term_size);
  gsize copied;
  if (to_write > space)
    {
      // The line and its terminator do not fit together, so only text is copied and the terminator
      // waits. With "ab", CR LF and 3 bytes of space, 4 > 3, so "ab" goes out and the mark stops
      // at the line end; the next call finds 0 pending bytes and writes just the terminator.
      gsize n = MIN (space, pending);
      const gchar *p = text;
      glong chars = 0;
      // Steps over whole characters only. With "abé" (4 bytes) and 3 bytes of space, a and b end
      // at 1 and 2, but é would end at 4, so copied and chars are both 2 and the next call starts
      // at é.
      while (*p)
        {
          const gchar *q = g_utf8_next_char (p);
          if ((gsize) (q - text) > n)
            break;
          p = q;
          chars++;
        }
      copied = p - text;
      memcpy (outbuf, text, copied);
      gtk_text_iter_forward_chars (&start, chars);
      priv->bytes_partial += copied;
    }
  else
    {
      memcpy (outbuf, text, pending);
      copied = pending;
      if (!is_last)
        {
          memcpy (outbuf + pending, term, term_size);
          copied += term_size;
        }
      // The next line's start lies behind the buffer's own terminator, whatever its style, so that
      // one is replaced rather than copied. On the last line this is the end of the buffer.
      start = next;
      priv->bytes_partial = 0;
    }
  g_free (text);
  gtk_text_buffer_move_mark (priv->buffer, priv->pos, &start);
  return copied;
}

} // namespace

// Fills the block with as many lines as fit and returns the byte count, 0 at the end of the text,
// or -1 with error set.
static gssize
_lovane_buffer_input_stream_read (
    GInputStream *input_stream, void *buffer, gsize count, GCancellable *cancellable, GError **error)
{
  LovaneBufferInputStream *stream = LOVANE_BUFFER_INPUT_STREAM (input_stream);
  LovaneBufferInputStreamPrivate *priv = stream->priv;
  // A UTF-8 character takes at most four bytes and a terminator at most three, so with six bytes
  // the first read_line always gets something out. Otherwise a return of 0 could be mistaken for
  // the end of the stream.
  if (count < 6)
    {
      g_set_error_literal (error, G_IO_ERROR, G_IO_ERROR_NO_SPACE, "Not enougth space in destination");
      return -1;
    }
  if (g_cancellable_set_error_if_cancelled (cancellable, error))
    return -1;
  if (!priv->buffer)
    return 0;
  if (!priv->is_initialized)
    {
      GtkTextIter iter;
      gtk_text_buffer_get_start_iter (priv->buffer, &iter);
      // A mark stays valid when the buffer changes between reads, which an iterator does not. With
      // left gravity FALSE, text inserted exactly at the mark ends up before it and is not read.
      priv->pos = gtk_text_buffer_create_mark (priv->buffer, NULL, &iter, FALSE);
      priv->is_initialized = TRUE;
    }
  gchar *out = static_cast<gchar *> (buffer);
  gsize bytes_read = 0, n;
  do
    {
      n = read_line (stream, out + bytes_read, count - bytes_read);
      bytes_read += n;
    }
  while (bytes_read < count && n > 0 && priv->bytes_partial == 0);

  GtkTextIter iter;
  gtk_text_buffer_get_iter_at_mark (priv->buffer, &iter, priv->pos);
  if (!gtk_text_iter_is_end (&iter))
    return bytes_read;
  gsize term_size;
  const gchar *term = terminator (stream, &term_size);
  // An empty buffer gives an empty stream, without a terminator. If the terminator does not fit in
  // this block, the next read finds no text left and writes it then. The text "a\n" with LF comes
  // out as "a\n\n", since its empty last line is terminated too.
  if (gtk_text_iter_is_start (&iter) || !priv->add_trailing_newline || priv->newline_added
      || count - bytes_read < term_size)
    return bytes_read;
  memcpy (out + bytes_read, term, term_size);
  priv->newline_added = TRUE;
  return bytes_read + term_size;
}

// Gives the mark back to the buffer, which would otherwise keep it as long as the buffer lives.
static gboolean
_lovane_buffer_input_stream_close (GInputStream *input_stream, GCancellable *cancellable, GError **error)
{
  (void) cancellable;
  (void) error;
  LovaneBufferInputStreamPrivate *priv = LOVANE_BUFFER_INPUT_STREAM (input_stream)->priv;
  priv->newline_added = FALSE;
  if (priv->is_initialized && priv->buffer)
    {
      gtk_text_buffer_delete_mark (priv->buffer, priv->pos);
      priv->pos = NULL;
      priv->is_initialized = FALSE;
    }
  return TRUE;
}

static void
_lovane_buffer_input_stream_set_property (
    GObject *object, guint prop_id, const GValue *value, GParamSpec *pspec)
{
  LovaneBufferInputStream *stream = LOVANE_BUFFER_INPUT_STREAM (object);
  switch (prop_id)
    {
    case PROP_BUFFER:
      g_assert (stream->priv->buffer == NULL);
      // Takes a reference, which dispose releases. The property is construct-only, so the
      // assertion holds for the one time it is set.
      stream->priv->buffer = GTK_TEXT_BUFFER (g_value_dup_object (value));
      break;
    case PROP_NEWLINE_TYPE:
      stream->priv->newline_type = (GtkSourceNewlineType) g_value_get_enum (value);
      break;
    case PROP_ADD_TRAILING_NEWLINE:
      stream->priv->add_trailing_newline = g_value_get_boolean (value);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, prop_id, pspec);
    }
}

static void
_lovane_buffer_input_stream_get_property (GObject *object, guint prop_id, GValue *value, GParamSpec *pspec)
{
  LovaneBufferInputStream *stream = LOVANE_BUFFER_INPUT_STREAM (object);
  switch (prop_id)
    {
    case PROP_BUFFER:
      g_value_set_object (value, stream->priv->buffer);
      break;
    case PROP_NEWLINE_TYPE:
      g_value_set_enum (value, stream->priv->newline_type);
      break;
    case PROP_ADD_TRAILING_NEWLINE:
      g_value_set_boolean (value, stream->priv->add_trailing_newline);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, prop_id, pspec);
    }
}

// May run more than once, so each step leaves a state that the next run skips. The mark has to go
// before the buffer reference does. The parent's dispose closes a stream that is still open, and
// the close function then finds is_initialized cleared and leaves the mark alone.
static void
_lovane_buffer_input_stream_dispose (GObject *object)
{
  LovaneBufferInputStreamPrivate *priv = LOVANE_BUFFER_INPUT_STREAM (object)->priv;
  if (priv->is_initialized && priv->buffer && priv->pos)
    gtk_text_buffer_delete_mark (priv->buffer, priv->pos);
  priv->pos = NULL;
  priv->is_initialized = FALSE;
  g_clear_object (&priv->buffer);
  G_OBJECT_CLASS (_lovane_buffer_input_stream_parent_class)->dispose (object);
}

static void
_lovane_buffer_input_stream_class_init (LovaneBufferInputStreamClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  GInputStreamClass *stream_class = G_INPUT_STREAM_CLASS (klass);
  object_class->set_property = _lovane_buffer_input_stream_set_property;
  object_class->get_property = _lovane_buffer_input_stream_get_property;
  object_class->dispose = _lovane_buffer_input_stream_dispose;
  stream_class->read_fn = _lovane_buffer_input_stream_read;
  stream_class->close_fn = _lovane_buffer_input_stream_close;
  // Construct-only, so neither the buffer nor the line end can change halfway through a stream.
  GParamFlags flags = (GParamFlags) (G_PARAM_READWRITE | G_PARAM_CONSTRUCT_ONLY | G_PARAM_STATIC_STRINGS);
  g_object_class_install_property (object_class, PROP_BUFFER,
      g_param_spec_object ("buffer", "GtkTextBuffer", "The text buffer", GTK_TYPE_TEXT_BUFFER, flags));
  g_object_class_install_property (object_class, PROP_NEWLINE_TYPE,
      g_param_spec_enum ("newline-type", "Newline type", "The line terminator written",
          GTK_SOURCE_TYPE_NEWLINE_TYPE, GTK_SOURCE_NEWLINE_TYPE_LF, flags));
  g_object_class_install_property (object_class, PROP_ADD_TRAILING_NEWLINE,
      g_param_spec_boolean ("add-trailing-newline", "Add trailing newline",
          "Write a terminator after the last line", TRUE, flags));
}

static void
_lovane_buffer_input_stream_init (LovaneBufferInputStream *stream)
{
  stream->priv = static_cast<LovaneBufferInputStreamPrivate *> (
      _lovane_buffer_input_stream_get_instance_private (stream));
}

LovaneBufferInputStream *
_lovane_buffer_input_stream_new (
    GtkTextBuffer *buffer, GtkSourceNewlineType type, gboolean add_trailing_newline)
{
  g_return_val_if_fail (GTK_IS_TEXT_BUFFER (buffer), NULL);
  return LOVANE_BUFFER_INPUT_STREAM (g_object_new (LOVANE_TYPE_BUFFER_INPUT_STREAM, "buffer", buffer,
      "newline-type", type, "add-trailing-newline", add_trailing_newline, NULL));
}

// The buffer's length in characters, the same unit as the position below, so the two can be
// compared for progress. The number of bytes read can differ: "é" counts as 1 but is read as 2,
// and a trailing terminator is not counted.
gint64
_lovane_buffer_input_stream_get_total_size (LovaneBufferInputStream *stream)
{
  g_return_val_if_fail (LOVANE_IS_BUFFER_INPUT_STREAM (stream), 0);
  if (!stream->priv->buffer)
    return 0;
  return gtk_text_buffer_get_char_count (stream->priv->buffer);
}

// The mark's character offset; 0 before the first read and after close, when there is no mark.
gint64
_lovane_buffer_input_stream_tell (LovaneBufferInputStream *stream)
{
  g_return_val_if_fail (LOVANE_IS_BUFFER_INPUT_STREAM (stream), 0);
  if (!stream->priv->buffer || !stream->priv->is_initialized)
    return 0;
  GtkTextIter iter;
  gtk_text_buffer_get_iter_at_mark (stream->priv->buffer, &iter, stream->priv->pos);
  return gtk_text_iter_get_offset (&iter);
}
