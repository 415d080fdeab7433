// Loads a file into a LovaneBuffer: size check, reading in chunks,
// encoding detection over the whole contents, conversion to UTF-8.  The
// file records what was found (encoding, newline type, byte-order mark), so
// that saving the text unchanged gives back the same bytes.
#include "lovane-private.h"

#include <uchardet.h>

#include <cstring>

#define DEFAULT_MAX_SIZE 50000000
#define DEFAULT_CHUNK_SIZE 32768
// Each read allocates its block up front: a larger chunk size is read in
// blocks of this size rather than failing to allocate.
#define MAX_READ_SIZE (64 * 1024 * 1024)

struct _LovaneFileLoaderPrivate {
  LovaneBuffer *buffer;
  LovaneFile *file;
  GFile *location;
  gint64 max_size;
  gint64 chunk_size;
  GTask *task;
};

enum {
  PROP_0,
  PROP_BUFFER,
  PROP_FILE,
  PROP_LOCATION,
  PROP_MAX_SIZE,
  PROP_CHUNK_SIZE,
  N_PROPERTIES
};

static GParamSpec *properties[N_PROPERTIES];

G_DEFINE_TYPE_WITH_PRIVATE (LovaneFileLoader, lovane_file_loader, G_TYPE_OBJECT)

GQuark
lovane_file_loader_error_quark (void)
{
  return g_quark_from_static_string ("lovane-file-loader-error");
}

namespace {

struct TaskData {
  GInputStream *input_stream;
  GFileProgressCallback progress_cb;
  gpointer progress_cb_data;
  GDestroyNotify progress_cb_notify;
  gint64 total_bytes_read;
  gint64 total_size;
  GQueue *chunks;
  // The bytes of the text after any byte-order mark, kept until the text
  // is known to encode back to them.
  GBytes *text_bytes;
  gchar *charset;
  guint tried_mount : 1;
  guint bom : 1;
};

void
task_data_free (gpointer data)
{
  TaskData *d = static_cast<TaskData *> (data);
  g_clear_object (&d->input_stream);
  if (d->progress_cb_notify)
    d->progress_cb_notify (d->progress_cb_data);
  g_queue_free_full (d->chunks, (GDestroyNotify) g_bytes_unref);
  if (d->text_bytes)
    g_bytes_unref (d->text_bytes);
  g_free (d->charset);
  g_free (d);
}

LovaneFileLoader *
loader_of (GTask *task)
{
  return LOVANE_FILE_LOADER (g_task_get_source_object (task));
}

TaskData *
data_of (GTask *task)
{
  return static_cast<TaskData *> (g_task_get_task_data (task));
}

void query_size (GTask *task);
void read_chunk (GTask *task);

struct Insertion {
  GtkTextBuffer *buffer;
  GError *error;
};

// Inserts a piece of converted text.  The conversion passes NUL characters
// on, which a text buffer refuses (it would drop the whole piece): the text
// before the first one is inserted and the load fails.
void
insert_text_cb (const gchar *text, gsize length, gpointer user_data)
{
  Insertion *insertion = static_cast<Insertion *> (user_data);
  if (insertion->error)
    return;
  const gchar *end = NULL;
  if (!g_utf8_validate (text, (gssize) length, &end))
    {
      length = end - text;
      g_set_error_literal (&insertion->error, G_IO_ERROR, G_IO_ERROR_INVALID_DATA,
          "The input data contains an invalid sequence.");
    }
  GtkTextBuffer *buffer = insertion->buffer;
  GtkTextIter iter;
  gtk_text_buffer_get_end_iter (buffer, &iter);
  gtk_text_buffer_insert (buffer, &iter, text, (gint) length);
  gtk_text_buffer_get_start_iter (buffer, &iter);
  gtk_text_buffer_place_cursor (buffer, &iter);
}

// With the buffer's implicit trailing newline on, the view shows the last
// line terminator and the saver writes it back, so one is taken out of the
// text.  A text that does not end with a terminator, holds nothing but
// one, or ends with a paragraph separator (which the saver writes as the
// character it is, not as a line end of the file's style), turns the
// setting off instead: saved unchanged, it gets back exactly the bytes it
// came from.
void
adjust_trailing_newline (GtkSourceBuffer *source_buffer)
{
  if (!gtk_source_buffer_get_implicit_trailing_newline (source_buffer))
    return;
  GtkTextBuffer *buffer = GTK_TEXT_BUFFER (source_buffer);
  GtkTextIter start, end;
  gtk_text_buffer_get_end_iter (buffer, &end);
  if (gtk_text_iter_is_start (&end))
    return;
  if (!gtk_text_iter_starts_line (&end))
    {
      gtk_source_buffer_set_implicit_trailing_newline (source_buffer, FALSE);
      return;
    }
  start = end;
  gtk_text_iter_backward_line (&start);
  if (!gtk_text_iter_ends_line (&start))
    gtk_text_iter_forward_to_line_end (&start);
  if (gtk_text_iter_is_start (&start) || gtk_text_iter_get_char (&start) == 0x2029)
    {
      gtk_source_buffer_set_implicit_trailing_newline (source_buffer, FALSE);
      return;
    }
  gtk_text_buffer_delete (buffer, &start, &end);
}

// The first line terminator of the buffer that is a style of line end
// (paragraph separators are passed over), if there is one.
gboolean
first_newline_type (GtkTextBuffer *buffer, LovaneNewlineType *type)
{
  GtkTextIter iter;
  gtk_text_buffer_get_start_iter (buffer, &iter);
  for (;;)
    {
      if (!gtk_text_iter_ends_line (&iter))
        gtk_text_iter_forward_to_line_end (&iter);
      switch (gtk_text_iter_get_char (&iter))
        {
        case '\n':
          *type = LOVANE_NEWLINE_TYPE_LF;
          return TRUE;
        case '\r':
          gtk_text_iter_forward_char (&iter);
          *type = gtk_text_iter_get_char (&iter) == '\n' ? LOVANE_NEWLINE_TYPE_CR_LF : LOVANE_NEWLINE_TYPE_CR;
          return TRUE;
        case 0x2029:
          if (!gtk_text_iter_forward_line (&iter))
            return FALSE;
          break;
        default:
          return FALSE;
        }
    }
}

// Records on the file what the load found.  A text without line terminator
// keeps the newline type the file had.
void
record_format (LovaneFile *file, const GtkSourceEncoding *encoding, TaskData *data, GtkTextBuffer *buffer)
{
  _lovane_file_set_encoding (file, encoding);
  _lovane_file_set_bom (file, data->bom);
  LovaneNewlineType type;
  if (first_newline_type (buffer, &type))
    _lovane_file_set_newline_type (file, type);
}

// The encoding a save of the text writes, if it gives back the bytes the
// text was read from.  A set the encoding table does not list cannot be
// saved in again, and bytes that a set reads but cannot write back the
// same (an incomplete character at the end, a shift sequence written
// another way) would change on a save: the load is refused instead.
const GtkSourceEncoding *
encoding_that_keeps_bytes (TaskData *data, GtkTextBuffer *buffer, GError **error)
{
  const GtkSourceEncoding *encoding = gtk_source_encoding_get_from_charset (data->charset);
  if (!encoding)
    {
      g_set_error (error, G_IO_ERROR, G_IO_ERROR_NOT_SUPPORTED,
          _ ("The file's character encoding %s cannot be saved again."), data->charset);
      return NULL;
    }
  gsize size = 0;
  const gchar *bytes
      = data->text_bytes ? static_cast<const gchar *> (g_bytes_get_data (data->text_bytes, &size)) : NULL;
  // UTF-8 text is kept as it was read, and only valid UTF-8 is: a detector
  // may name UTF-8 for text with a broken or cut-off character, which the
  // conversion would drop.
  if (encoding == gtk_source_encoding_get_utf8 () && (size == 0 || g_utf8_validate_len (bytes, size, NULL)))
    return encoding;
  GtkTextIter start, end;
  gtk_text_buffer_get_bounds (buffer, &start, &end);
  gchar *text = gtk_text_buffer_get_text (buffer, &start, &end, TRUE);
  gsize written = 0;
  gchar *encoded
      = g_convert (text, -1, gtk_source_encoding_get_charset (encoding), "UTF-8", NULL, &written, NULL);
  gboolean same = encoded != NULL && written == size && (size == 0 || memcmp (encoded, bytes, size) == 0);
  g_free (encoded);
  g_free (text);
  if (!same)
    {
      g_set_error (error, G_IO_ERROR, G_IO_ERROR_INVALID_DATA,
          _ ("The file holds bytes that are not text in the character encoding %s: "
             "saving it would change them."),
          data->charset);
      return NULL;
    }
  return encoding;
}

void
convert_and_insert (GTask *task)
{
  LovaneFileLoader *loader = loader_of (task);
  TaskData *data = data_of (task);
  if (!loader->priv->buffer)
    {
      g_task_return_boolean (task, FALSE);
      g_object_unref (task);
      return;
    }
  GtkTextBuffer *buffer = GTK_TEXT_BUFFER (loader->priv->buffer);
  Insertion insertion = { buffer, NULL };
  LovaneEncodingConverter *converter = _lovane_encoding_converter_new ();
  _lovane_encoding_converter_set_callback (converter, insert_text_cb, &insertion);
  GError *error = NULL;
  if (!_lovane_encoding_converter_open (converter, "UTF-8", data->charset, &error))
    {
      g_object_unref (converter);
      g_task_return_error (task, error);
      g_object_unref (task);
      return;
    }
  GBytes *chunk;
  while ((chunk = static_cast<GBytes *> (g_queue_pop_head (data->chunks))))
    {
      gsize size;
      const gchar *bytes = static_cast<const gchar *> (g_bytes_get_data (chunk, &size));
      gboolean ok = _lovane_encoding_converter_feed (converter, bytes, (gssize) size, &error);
      g_bytes_unref (chunk);
      if (!ok || insertion.error)
        {
          // What was converted before the bad sequence reaches the buffer.
          _lovane_encoding_converter_close (converter);
          g_object_unref (converter);
          if (insertion.error)
            {
              g_clear_error (&error);
              error = insertion.error;
            }
          g_task_return_error (task, error);
          g_object_unref (task);
          return;
        }
    }
  _lovane_encoding_converter_close (converter);
  g_object_unref (converter);
  if (insertion.error)
    {
      g_task_return_error (task, insertion.error);
      g_object_unref (task);
      return;
    }

  const GtkSourceEncoding *encoding = encoding_that_keeps_bytes (data, buffer, &error);
  if (!encoding)
    {
      g_task_return_error (task, error);
      g_object_unref (task);
      return;
    }
  if (loader->priv->buffer && loader->priv->file)
    record_format (loader->priv->file, encoding, data, buffer);
  if (loader->priv->buffer)
    adjust_trailing_newline (GTK_SOURCE_BUFFER (loader->priv->buffer));
  g_task_return_boolean (task, TRUE);
  g_object_unref (task);
}

// The whole contents as one block: a character may straddle the blocks as
// they were read.
GBytes *
join_chunks (GQueue *chunks)
{
  if (chunks->length == 1)
    return static_cast<GBytes *> (g_queue_pop_head (chunks));
  gsize total = 0;
  for (GList *l = chunks->head; l; l = l->next)
    total += g_bytes_get_size (static_cast<GBytes *> (l->data));
  guint8 *joined = static_cast<guint8 *> (g_malloc (total ? total : 1));
  gsize offset = 0;
  GBytes *chunk;
  while ((chunk = static_cast<GBytes *> (g_queue_pop_head (chunks))))
    {
      gsize size;
      gconstpointer bytes = g_bytes_get_data (chunk, &size);
      memcpy (joined + offset, bytes, size);
      offset += size;
      g_bytes_unref (chunk);
    }
  return g_bytes_new_take (joined, total);
}

// Byte-order marks, and the set that reads what follows each.
struct ByteOrderMark {
  const char *bytes;
  gsize length;
  const char *charset;
};
const ByteOrderMark byte_order_marks[] = {
  { "\xef\xbb\xbf", 3, "UTF-8" },
  { "\xff\xfe", 2, "UTF-16LE" },
  { "\xfe\xff", 2, "UTF-16BE" },
};

// Text that is valid UTF-8 is UTF-8, whatever else it might also be read
// as; so is what follows a UTF-8 byte-order mark.  After a UTF-16 mark the
// text is UTF-16 of that byte order.  Only the rest is left to the
// detector.  Returns how many bytes of mark precede the text.
gsize
choose_charset (TaskData *data, const guint8 *bytes, gsize size)
{
  for (const ByteOrderMark &mark : byte_order_marks)
    if (size >= mark.length && memcmp (bytes, mark.bytes, mark.length) == 0
        && (strcmp (mark.charset, "UTF-8") != 0
            || g_utf8_validate_len ((const gchar *) bytes + mark.length, size - mark.length, NULL)))
      {
        data->charset = g_strdup (mark.charset);
        data->bom = TRUE;
        return mark.length;
      }
  // No bytes at all are valid UTF-8 too: an empty file opens as an empty
  // text.
  if (g_utf8_validate_len ((const gchar *) bytes, size, NULL))
    {
      data->charset = g_strdup ("UTF-8");
      return 0;
    }
  uchardet_t detector = uchardet_new ();
  uchardet_handle_data (detector, (const char *) bytes, size);
  uchardet_data_end (detector);
  const char *charset = uchardet_get_charset (detector);
  if (charset && charset[0] != '\0')
    data->charset = g_strdup (charset);
  uchardet_delete (detector);
  return 0;
}

void
detect_encoding (GTask *task)
{
  TaskData *data = data_of (task);
  GBytes *contents = join_chunks (data->chunks);
  gsize size;
  const guint8 *bytes = static_cast<const guint8 *> (g_bytes_get_data (contents, &size));
  gsize mark = choose_charset (data, bytes, size);
  data->text_bytes = g_bytes_new_from_bytes (contents, mark, size - mark);
  if (size > mark)
    g_queue_push_tail (data->chunks, g_bytes_ref (data->text_bytes));
  g_bytes_unref (contents);
  if (!data->charset)
    {
      g_task_return_new_error (task, LOVANE_FILE_LOADER_ERROR,
          LOVANE_FILE_LOADER_ERROR_ENCODING_AUTO_DETECTION_FAILED, "%s",
          _ ("It is not possible to detect the character encoding "
             "automatically."));
      g_object_unref (task);
      return;
    }
  convert_and_insert (task);
}

void
return_too_big (GTask *task, gint64 max_size)
{
  gchar *formatted = g_format_size ((guint64) max_size);
  g_task_return_new_error (task, LOVANE_FILE_LOADER_ERROR, LOVANE_FILE_LOADER_ERROR_TOO_BIG,
      _ ("The file is too big. Maximum %s can be loaded."), formatted);
  g_free (formatted);
  g_object_unref (task);
}

void
read_chunk_cb (GObject *source, GAsyncResult *result, gpointer user_data)
{
  GTask *task = G_TASK (user_data);
  LovaneFileLoader *loader = loader_of (task);
  TaskData *data = data_of (task);
  GError *error = NULL;
  GBytes *bytes = g_input_stream_read_bytes_finish (G_INPUT_STREAM (source), result, &error);
  if (!bytes)
    {
      g_task_return_error (task, error);
      g_object_unref (task);
      return;
    }
  gsize size = g_bytes_get_size (bytes);
  if (size == 0)
    {
      g_bytes_unref (bytes);
      detect_encoding (task);
      return;
    }
  g_queue_push_tail (data->chunks, bytes);
  data->total_bytes_read += size;
  // The size asked for up front is not the last word: devices and special
  // files report 0, and a file may grow while it is read.
  const gint64 max_size = loader->priv->max_size;
  if (max_size >= 0 && data->total_bytes_read > max_size)
    {
      return_too_big (task, max_size);
      return;
    }
  read_chunk (task);
  if (data->progress_cb && data->total_size > 0)
    {
      if (data->total_bytes_read > data->total_size)
        data->total_size = data->total_bytes_read;
      data->progress_cb (data->total_bytes_read, data->total_size, data->progress_cb_data);
    }
}

void
read_chunk (GTask *task)
{
  LovaneFileLoader *loader = loader_of (task);
  TaskData *data = data_of (task);
  gint64 size = CLAMP (loader->priv->chunk_size, 1, MAX_READ_SIZE);
  g_input_stream_read_bytes_async (data->input_stream, (gsize) size, g_task_get_priority (task),
      g_task_get_cancellable (task), read_chunk_cb, task);
}

void
open_cb (GObject *source, GAsyncResult *result, gpointer user_data)
{
  GTask *task = G_TASK (user_data);
  TaskData *data = data_of (task);
  GError *error = NULL;
  GFileInputStream *stream = g_file_read_finish (G_FILE (source), result, &error);
  if (!stream)
    {
      g_task_return_error (task, error);
      g_object_unref (task);
      return;
    }
  g_clear_object (&data->input_stream);
  data->input_stream = G_INPUT_STREAM (stream);
  read_chunk (task);
}

void
mount_cb (GObject *source, GAsyncResult *result, gpointer user_data)
{
  GTask *task = G_TASK (user_data);
  GError *error = NULL;
  if (!g_file_mount_enclosing_volume_finish (G_FILE (source), result, &error))
    {
      g_task_return_error (task, error);
      g_object_unref (task);
      return;
    }
  LovaneFileLoader *loader = loader_of (task);
  if (loader->priv->file)
    _lovane_file_set_mounted (loader->priv->file);
  query_size (task);
}

void
query_size_cb (GObject *source, GAsyncResult *result, gpointer user_data)
{
  GTask *task = G_TASK (user_data);
  LovaneFileLoader *loader = loader_of (task);
  TaskData *data = data_of (task);
  GError *error = NULL;
  GFileInfo *info = g_file_query_info_finish (G_FILE (source), result, &error);
  if (error)
    {
      if (g_error_matches (error, G_IO_ERROR, G_IO_ERROR_NOT_MOUNTED) && !data->tried_mount)
        {
          data->tried_mount = TRUE;
          g_clear_error (&error);
          GMountOperation *operation = _lovane_file_create_mount_operation (loader->priv->file);
          g_file_mount_enclosing_volume (loader->priv->location, G_MOUNT_MOUNT_NONE, operation,
              g_task_get_cancellable (task), mount_cb, task);
          if (operation)
            g_object_unref (operation);
          return;
        }
      g_task_return_error (task, error);
      g_object_unref (task);
      return;
    }
  if (g_file_info_has_attribute (info, G_FILE_ATTRIBUTE_STANDARD_SIZE))
    {
      gint64 size = g_file_info_get_size (info);
      data->total_size = size;
      gint64 max_size = loader->priv->max_size;
      if (max_size >= 0 && size > max_size)
        {
          g_object_unref (info);
          return_too_big (task, max_size);
          return;
        }
    }
  g_object_unref (info);
  g_file_read_async (
      loader->priv->location, g_task_get_priority (task), g_task_get_cancellable (task), open_cb, task);
}

void
query_size (GTask *task)
{
  LovaneFileLoader *loader = loader_of (task);
  g_file_query_info_async (loader->priv->location, G_FILE_ATTRIBUTE_STANDARD_SIZE, G_FILE_QUERY_INFO_NONE,
      g_task_get_priority (task), g_task_get_cancellable (task), query_size_cb, task);
}

} // namespace

static void
lovane_file_loader_set_property (GObject *object, guint prop_id, const GValue *value, GParamSpec *pspec)
{
  LovaneFileLoaderPrivate *priv = LOVANE_FILE_LOADER (object)->priv;
  switch (prop_id)
    {
    case PROP_BUFFER:
      _lovane_utils_set_weak ((GObject **) &priv->buffer, g_value_get_object (value));
      break;
    case PROP_FILE:
      _lovane_utils_set_weak ((GObject **) &priv->file, g_value_get_object (value));
      break;
    case PROP_LOCATION:
      g_assert (priv->location == NULL);
      priv->location = G_FILE (g_value_dup_object (value));
      break;
    case PROP_MAX_SIZE:
      lovane_file_loader_set_max_size (LOVANE_FILE_LOADER (object), g_value_get_int64 (value));
      break;
    case PROP_CHUNK_SIZE:
      lovane_file_loader_set_chunk_size (LOVANE_FILE_LOADER (object), g_value_get_int64 (value));
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, prop_id, pspec);
    }
}

static void
lovane_file_loader_get_property (GObject *object, guint prop_id, GValue *value, GParamSpec *pspec)
{
  LovaneFileLoaderPrivate *priv = LOVANE_FILE_LOADER (object)->priv;
  switch (prop_id)
    {
    case PROP_BUFFER:
      g_value_set_object (value, priv->buffer);
      break;
    case PROP_FILE:
      g_value_set_object (value, priv->file);
      break;
    case PROP_LOCATION:
      g_value_set_object (value, priv->location);
      break;
    case PROP_MAX_SIZE:
      g_value_set_int64 (value, priv->max_size);
      break;
    case PROP_CHUNK_SIZE:
      g_value_set_int64 (value, priv->chunk_size);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, prop_id, pspec);
    }
}

static void
lovane_file_loader_constructed (GObject *object)
{
  G_OBJECT_CLASS (lovane_file_loader_parent_class)->constructed (object);
  LovaneFileLoaderPrivate *priv = LOVANE_FILE_LOADER (object)->priv;
  if (priv->file && !priv->location)
    {
      GFile *location = lovane_file_get_location (priv->file);
      if (location)
        priv->location = G_FILE (g_object_ref (location));
      else
        g_warning ("LovaneFileLoader: the LovaneFile location is NULL. Call "
                   "lovane_file_set_location() before creating the "
                   "FileLoader.");
    }
}

static void
lovane_file_loader_dispose (GObject *object)
{
  LovaneFileLoaderPrivate *priv = LOVANE_FILE_LOADER (object)->priv;
  _lovane_utils_clear_weak ((GObject **) &priv->buffer);
  _lovane_utils_clear_weak ((GObject **) &priv->file);
  g_clear_object (&priv->location);
  g_clear_object (&priv->task);
  G_OBJECT_CLASS (lovane_file_loader_parent_class)->dispose (object);
}

static void
lovane_file_loader_class_init (LovaneFileLoaderClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->set_property = lovane_file_loader_set_property;
  object_class->get_property = lovane_file_loader_get_property;
  object_class->constructed = lovane_file_loader_constructed;
  object_class->dispose = lovane_file_loader_dispose;
  GParamFlags once = (GParamFlags) (G_PARAM_READWRITE | G_PARAM_CONSTRUCT_ONLY | G_PARAM_STATIC_STRINGS);
  GParamFlags construct = (GParamFlags) (G_PARAM_READWRITE | G_PARAM_CONSTRUCT | G_PARAM_STATIC_STRINGS);
  properties[PROP_BUFFER]
      = g_param_spec_object ("buffer", "LovaneBuffer", "The buffer to load", LOVANE_TYPE_BUFFER, once);
  properties[PROP_FILE]
      = g_param_spec_object ("file", "LovaneFile", "The document's file", LOVANE_TYPE_FILE, once);
  properties[PROP_LOCATION] = g_param_spec_object ("location", "Location", "What is read", G_TYPE_FILE, once);
  properties[PROP_MAX_SIZE] = g_param_spec_int64 ("max-size", "Max Size",
      "The largest loadable size in bytes", -1, G_MAXINT64, DEFAULT_MAX_SIZE, construct);
  properties[PROP_CHUNK_SIZE] = g_param_spec_int64 ("chunk-size", "Chunk Size",
      "The bytes requested per read", 1, G_MAXINT64, DEFAULT_CHUNK_SIZE, construct);
  g_object_class_install_properties (object_class, N_PROPERTIES, properties);
}

static void
lovane_file_loader_init (LovaneFileLoader *loader)
{
  loader->priv = static_cast<LovaneFileLoaderPrivate *> (lovane_file_loader_get_instance_private (loader));
  loader->priv->max_size = DEFAULT_MAX_SIZE;
  loader->priv->chunk_size = DEFAULT_CHUNK_SIZE;
}

LovaneFileLoader *
lovane_file_loader_new (LovaneBuffer *buffer, LovaneFile *file)
{
  g_return_val_if_fail (LOVANE_IS_BUFFER (buffer), NULL);
  g_return_val_if_fail (LOVANE_IS_FILE (file), NULL);
  return LOVANE_FILE_LOADER (g_object_new (LOVANE_TYPE_FILE_LOADER, "buffer", buffer, "file", file, NULL));
}

LovaneBuffer *
lovane_file_loader_get_buffer (LovaneFileLoader *loader)
{
  g_return_val_if_fail (LOVANE_IS_FILE_LOADER (loader), NULL);
  return loader->priv->buffer;
}

LovaneFile *
lovane_file_loader_get_file (LovaneFileLoader *loader)
{
  g_return_val_if_fail (LOVANE_IS_FILE_LOADER (loader), NULL);
  return loader->priv->file;
}

GFile *
lovane_file_loader_get_location (LovaneFileLoader *loader)
{
  g_return_val_if_fail (LOVANE_IS_FILE_LOADER (loader), NULL);
  return loader->priv->location;
}

gint64
lovane_file_loader_get_max_size (LovaneFileLoader *loader)
{
  g_return_val_if_fail (LOVANE_IS_FILE_LOADER (loader), DEFAULT_MAX_SIZE);
  return loader->priv->max_size;
}

void
lovane_file_loader_set_max_size (LovaneFileLoader *loader, gint64 max_size)
{
  g_return_if_fail (LOVANE_IS_FILE_LOADER (loader));
  g_return_if_fail (max_size >= -1);
  LovaneFileLoaderPrivate *priv = loader->priv;
  g_return_if_fail (priv->task == NULL);
  if (priv->max_size != max_size)
    {
      priv->max_size = max_size;
      g_object_notify_by_pspec (G_OBJECT (loader), properties[PROP_MAX_SIZE]);
    }
}

gint64
lovane_file_loader_get_chunk_size (LovaneFileLoader *loader)
{
  g_return_val_if_fail (LOVANE_IS_FILE_LOADER (loader), DEFAULT_CHUNK_SIZE);
  return loader->priv->chunk_size;
}

void
lovane_file_loader_set_chunk_size (LovaneFileLoader *loader, gint64 chunk_size)
{
  g_return_if_fail (LOVANE_IS_FILE_LOADER (loader));
  g_return_if_fail (chunk_size >= 1);
  if (loader->priv->chunk_size != chunk_size)
    {
      loader->priv->chunk_size = chunk_size;
      g_object_notify_by_pspec (G_OBJECT (loader), properties[PROP_CHUNK_SIZE]);
    }
}

void
lovane_file_loader_load_async (LovaneFileLoader *loader, gint io_priority, GCancellable *cancellable,
    GFileProgressCallback progress_callback, gpointer progress_callback_data,
    GDestroyNotify progress_callback_notify, GAsyncReadyCallback callback, gpointer user_data)
{
  g_return_if_fail (LOVANE_IS_FILE_LOADER (loader));
  g_return_if_fail (cancellable == NULL || G_IS_CANCELLABLE (cancellable));
  LovaneFileLoaderPrivate *priv = loader->priv;
  if (priv->task)
    {
      g_warning ("Several load operations in parallel with the same "
                 "LovaneFileLoader is not possible and doesn't make sense.");
      return;
    }
  g_return_if_fail (priv->location != NULL);

  GTask *task = g_task_new (loader, cancellable, callback, user_data);
  g_task_set_priority (task, io_priority);
  TaskData *data = g_new0 (TaskData, 1);
  data->chunks = g_queue_new ();
  data->progress_cb = progress_callback;
  data->progress_cb_data = progress_callback_data;
  data->progress_cb_notify = progress_callback_notify;
  g_task_set_task_data (task, data, task_data_free);
  priv->task = G_TASK (g_object_ref (task));

  if (!priv->buffer)
    {
      g_task_return_boolean (task, FALSE);
      g_object_unref (task);
      return;
    }
  GtkTextBuffer *buffer = GTK_TEXT_BUFFER (priv->buffer);
  gtk_source_buffer_begin_not_undoable_action (GTK_SOURCE_BUFFER (buffer));
  gtk_text_buffer_begin_user_action (buffer);
  gtk_text_buffer_set_text (buffer, "", 0);
  query_size (task);
}

gboolean
lovane_file_loader_load_finish (LovaneFileLoader *loader, GAsyncResult *result, GError **error)
{
  g_return_val_if_fail (LOVANE_IS_FILE_LOADER (loader), FALSE);
  g_return_val_if_fail (g_task_is_valid (result, loader), FALSE);
  LovaneFileLoaderPrivate *priv = loader->priv;
  g_return_val_if_fail (G_TASK (result) == priv->task, FALSE);
  if (priv->buffer)
    {
      GtkTextBuffer *buffer = GTK_TEXT_BUFFER (priv->buffer);
      GtkTextIter start;
      gtk_text_buffer_get_start_iter (buffer, &start);
      gtk_text_buffer_place_cursor (buffer, &start);
      gtk_text_buffer_end_user_action (buffer);
      gtk_source_buffer_end_not_undoable_action (GTK_SOURCE_BUFFER (buffer));
      gtk_text_buffer_set_modified (buffer, FALSE);
    }
  gboolean ok = g_task_propagate_boolean (G_TASK (result), error);
  g_clear_object (&priv->task);
  return ok;
}
