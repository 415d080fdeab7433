#include "xedalun/mongo-bson-stream.h"

#include <string.h>

// The quark's name is the first argument as written.
// clang-format off
G_DEFINE_QUARK (mongo-bson-stream-error-quark, mongo_bson_stream_error)
// clang-format on

struct _MongoBsonStream {
  GObject parent_instance;
  GInputStream *input;
  GIOChannel *channel;
};

G_DEFINE_TYPE (MongoBsonStream, mongo_bson_stream, G_TYPE_OBJECT)

/* The largest document the stream reads.  */
static const gint32 max_document_size = 16 * 1024 * 1024;

static void
mongo_bson_stream_finalize (GObject *object)
{
  MongoBsonStream *stream = MONGO_BSON_STREAM (object);
  g_clear_object (&stream->input);
  g_clear_pointer (&stream->channel, g_io_channel_unref);
  G_OBJECT_CLASS (mongo_bson_stream_parent_class)->finalize (object);
}

static void
mongo_bson_stream_class_init (MongoBsonStreamClass *klass)
{
  G_OBJECT_CLASS (klass)->finalize = mongo_bson_stream_finalize;
}

static void
mongo_bson_stream_init (MongoBsonStream *)
{
}

MongoBsonStream *
mongo_bson_stream_new (void)
{
  return MONGO_BSON_STREAM (g_object_new (MONGO_TYPE_BSON_STREAM, NULL));
}

static gboolean
already_loaded (MongoBsonStream *stream, GError **error)
{
  if (!stream->input && !stream->channel)
    return FALSE;
  g_set_error_literal (error, MONGO_BSON_STREAM_ERROR, MONGO_BSON_STREAM_ERROR_ALREADY_LOADED,
      "Cannot load stream, one is already loaded.");
  return TRUE;
}

gboolean
mongo_bson_stream_load_from_file (
    MongoBsonStream *stream, GFile *file, GCancellable *cancellable, GError **error)
{
  g_return_val_if_fail (MONGO_IS_BSON_STREAM (stream), FALSE);
  g_return_val_if_fail (G_IS_FILE (file), FALSE);
  if (already_loaded (stream, error))
    return FALSE;
  GFileInputStream *input = g_file_read (file, cancellable, error);
  if (!input)
    return FALSE;
  stream->input = G_INPUT_STREAM (input);
  return TRUE;
}

gboolean
mongo_bson_stream_load_from_channel (MongoBsonStream *stream, GIOChannel *channel, GError **error)
{
  g_return_val_if_fail (MONGO_IS_BSON_STREAM (stream), FALSE);
  g_return_val_if_fail (channel != NULL, FALSE);
  if (already_loaded (stream, error))
    return FALSE;
  stream->channel = g_io_channel_ref (channel);
  return TRUE;
}

static gboolean
read_exactly (MongoBsonStream *stream, guint8 *buffer, gsize count)
{
  gsize done = 0;
  while (done < count)
    {
      if (stream->input)
        {
          gssize n = g_input_stream_read (stream->input, buffer + done, count - done, NULL, NULL);
          if (n <= 0)
            return FALSE;
          done += static_cast<gsize> (n);
        }
      else if (stream->channel)
        {
          gsize n = 0;
          GIOStatus status = g_io_channel_read_chars (
              stream->channel, reinterpret_cast<gchar *> (buffer + done), count - done, &n, NULL);
          if (status == G_IO_STATUS_NORMAL)
            done += n;
          else if (status != G_IO_STATUS_AGAIN)
            return FALSE;
        }
      else
        return FALSE;
    }
  return TRUE;
}

MongoBson *
mongo_bson_stream_next (MongoBsonStream *stream)
{
  g_return_val_if_fail (MONGO_IS_BSON_STREAM (stream), NULL);
  guint8 word[4];
  if (!read_exactly (stream, word, 4))
    return NULL;
  guint32 raw;
  memcpy (&raw, word, 4);
  gint32 length = static_cast<gint32> (GUINT32_FROM_LE (raw));
  if (length < 6 || length > max_document_size)
    return NULL;
  guint8 *data = static_cast<guint8 *> (g_malloc (static_cast<gsize> (length)));
  memcpy (data, word, 4);
  if (!read_exactly (stream, data + 4, static_cast<gsize> (length) - 4))
    {
      g_free (data);
      return NULL;
    }
  MongoBson *bson = mongo_bson_new_take_data (data, static_cast<gsize> (length));
  if (!bson)
    g_free (data);
  return bson;
}
