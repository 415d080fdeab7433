// MuvexLoopbackStream: what is written to its output is read back from its
// input, handed out in small pieces so that readers meet partial reads.
#include "muvex/muvex-loopback-stream.h"

#include <cstring>

/* ---- output stream ---- */

typedef struct {
  GOutputStream parent;
  GAsyncQueue *queue;
  gboolean dispose_has_run;
} MuvexLoopbackOutputStream;

typedef struct {
  GOutputStreamClass parent_class;
} MuvexLoopbackOutputStreamClass;

GType muvex_loopback_output_stream_get_type (void);
G_DEFINE_TYPE (MuvexLoopbackOutputStream, muvex_loopback_output_stream, G_TYPE_OUTPUT_STREAM)

#define LOOPBACK_OUTPUT(o) \
  (G_TYPE_CHECK_INSTANCE_CAST ((o), muvex_loopback_output_stream_get_type (), MuvexLoopbackOutputStream))

enum {
  OUTPUT_DATA_WRITTEN,
  OUTPUT_LAST_SIGNAL
};

static guint output_signals[OUTPUT_LAST_SIGNAL] = { 0 };

static void
chunk_free (gpointer data)
{
  g_byte_array_unref (static_cast<GByteArray *> (data));
}

static void
muvex_loopback_output_stream_init (MuvexLoopbackOutputStream *self)
{
  self->queue = g_async_queue_new_full (chunk_free);
}

static gssize
output_write (
    GOutputStream *stream, const void *buffer, gsize count, GCancellable *cancellable, GError **error)
{
  (void) cancellable;
  (void) error;

  MuvexLoopbackOutputStream *self = LOOPBACK_OUTPUT (stream);
  GByteArray *chunk = g_byte_array_sized_new (count);
  g_byte_array_append (chunk, static_cast<const guint8 *> (buffer), count);
  g_async_queue_push (self->queue, chunk);
  g_signal_emit (self, output_signals[OUTPUT_DATA_WRITTEN], 0);
  return count;
}

static void
output_write_async (GOutputStream *stream, const void *buffer, gsize count, int io_priority,
    GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data)
{
  (void) io_priority;

  GTask *task = g_task_new (stream, cancellable, callback, user_data);
  gssize written = output_write (stream, buffer, count, cancellable, NULL);

  /* The task was made in this call, so it completes from an idle. */
  g_task_return_int (task, written);
  g_object_unref (task);
}

static gssize
output_write_finish (GOutputStream *stream, GAsyncResult *result, GError **error)
{
  g_return_val_if_fail (g_task_is_valid (result, stream), -1);
  return g_task_propagate_int (G_TASK (result), error);
}

static void
muvex_loopback_output_stream_dispose (GObject *object)
{
  MuvexLoopbackOutputStream *self = LOOPBACK_OUTPUT (object);

  if (!self->dispose_has_run)
    {
      self->dispose_has_run = TRUE;
      g_async_queue_push (self->queue, g_byte_array_new ());
      g_async_queue_unref (self->queue);
      self->queue = NULL;
    }

  G_OBJECT_CLASS (muvex_loopback_output_stream_parent_class)->dispose (object);
}

static void
muvex_loopback_output_stream_class_init (MuvexLoopbackOutputStreamClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  GOutputStreamClass *stream_class = G_OUTPUT_STREAM_CLASS (klass);

  object_class->dispose = muvex_loopback_output_stream_dispose;
  stream_class->write_fn = output_write;
  stream_class->write_async = output_write_async;
  stream_class->write_finish = output_write_finish;

  output_signals[OUTPUT_DATA_WRITTEN] = g_signal_new ("data-written", G_OBJECT_CLASS_TYPE (klass),
      G_SIGNAL_RUN_LAST, 0, NULL, NULL, g_cclosure_marshal_VOID__VOID, G_TYPE_NONE, 0);
}

/* ---- input stream ---- */

typedef struct {
  GInputStream parent;
  GAsyncQueue *queue;
  GByteArray *out_array;
  gsize offset;
  GTask *read_result;
  void *buffer;
  gsize count;
  GCancellable *read_cancellable;
  gulong read_cancellable_sig_id;
  gboolean completing;
  gboolean cancelling;
  gboolean dispose_has_run;
} MuvexLoopbackInputStream;

typedef struct {
  GInputStreamClass parent_class;
} MuvexLoopbackInputStreamClass;

GType muvex_loopback_input_stream_get_type (void);
G_DEFINE_TYPE (MuvexLoopbackInputStream, muvex_loopback_input_stream, G_TYPE_INPUT_STREAM)

#define LOOPBACK_INPUT(o) \
  (G_TYPE_CHECK_INSTANCE_CAST ((o), muvex_loopback_input_stream_get_type (), MuvexLoopbackInputStream))

static void
muvex_loopback_input_stream_init (MuvexLoopbackInputStream *self)
{
  (void) self;
}

static gssize
input_read (GInputStream *stream, void *buffer, gsize count, GCancellable *cancellable, GError **error)
{
  (void) cancellable;
  (void) error;

  MuvexLoopbackInputStream *self = LOOPBACK_INPUT (stream);
  guint8 *out = static_cast<guint8 *> (buffer);
  gsize written = 0;

  if (self->out_array == NULL)
    {
      self->out_array = static_cast<GByteArray *> (g_async_queue_pop (self->queue));
      self->offset = 0;
    }

  while (self->out_array != NULL && written < count)
    {
      GByteArray *chunk = self->out_array;

      /* The empty end-of-stream marker stays current for good. */
      if (chunk->len == 0)
        break;

      gsize piece;
      if (self->offset > 0)
        piece = chunk->len - self->offset;
      else
        piece = chunk->len >= 4 ? chunk->len / 2 : 1;
      piece = MIN (piece, count - written);

      memcpy (out + written, chunk->data + self->offset, piece);
      written += piece;
      self->offset += piece;

      if (self->offset < chunk->len)
        break;

      g_byte_array_unref (chunk);
      self->out_array = static_cast<GByteArray *> (g_async_queue_try_pop (self->queue));
      self->offset = 0;
    }

  return written;
}

static void
disconnect_cancellable (MuvexLoopbackInputStream *self)
{
  if (self->read_cancellable == NULL)
    return;
  g_cancellable_disconnect (self->read_cancellable, self->read_cancellable_sig_id);
  self->read_cancellable_sig_id = 0;
  g_clear_object (&self->read_cancellable);
}

static gboolean
complete_read_in_idle (gpointer user_data)
{
  MuvexLoopbackInputStream *self = LOOPBACK_INPUT (user_data);
  GTask *task = self->read_result;

  self->completing = FALSE;
  self->read_result = NULL;
  if (task != NULL)
    {
      g_task_return_boolean (task, TRUE);
      g_object_unref (task);
    }
  return G_SOURCE_REMOVE;
}

static gboolean
cancel_read_in_idle (gpointer user_data)
{
  MuvexLoopbackInputStream *self = LOOPBACK_INPUT (user_data);
  GTask *task = self->read_result;

  self->cancelling = FALSE;
  if (task == NULL)
    return G_SOURCE_REMOVE;

  disconnect_cancellable (self);
  self->read_result = NULL;
  self->buffer = NULL;
  g_task_return_new_error (task, G_IO_ERROR, G_IO_ERROR_CANCELLED, "Reading cancelled");
  g_object_unref (task);
  return G_SOURCE_REMOVE;
}

static void
schedule_idle (MuvexLoopbackInputStream *self, GSourceFunc func)
{
  GSource *source = g_idle_source_new ();
  g_source_set_callback (source, func, g_object_ref (self), g_object_unref);
  g_source_attach (source, g_task_get_context (self->read_result));
  g_source_unref (source);
}

static void
read_cancelled_cb (GCancellable *cancellable, gpointer user_data)
{
  (void) cancellable;
  MuvexLoopbackInputStream *self = LOOPBACK_INPUT (user_data);

  /* Disconnecting is not allowed from inside the "cancelled" emission,
   * so the read fails from an idle instead. */
  if (self->read_result == NULL || self->completing || self->cancelling)
    return;
  self->cancelling = TRUE;
  schedule_idle (self, cancel_read_in_idle);
}

static void
try_complete (MuvexLoopbackInputStream *self)
{
  if (self->read_result == NULL || self->completing || self->cancelling)
    return;
  if (self->out_array == NULL && g_async_queue_length (self->queue) <= 0)
    return;

  disconnect_cancellable (self);
  self->completing = TRUE;
  schedule_idle (self, complete_read_in_idle);
}

static void
data_written_cb (GObject *output, gpointer user_data)
{
  (void) output;
  try_complete (LOOPBACK_INPUT (user_data));
}

static void
input_read_async (GInputStream *stream, void *buffer, gsize count, int io_priority, GCancellable *cancellable,
    GAsyncReadyCallback callback, gpointer user_data)
{
  (void) io_priority;
  MuvexLoopbackInputStream *self = LOOPBACK_INPUT (stream);

  g_assert (self->buffer == NULL);
  g_assert (self->read_result == NULL);
  g_assert (self->read_cancellable == NULL);

  self->buffer = buffer;
  self->count = count;
  self->read_result = g_task_new (stream, NULL, callback, user_data);

  if (cancellable != NULL)
    {
      self->read_cancellable = G_CANCELLABLE (g_object_ref (cancellable));
      self->read_cancellable_sig_id
          = g_cancellable_connect (cancellable, G_CALLBACK (read_cancelled_cb), self, NULL);
    }

  try_complete (self);
}

static gssize
input_read_finish (GInputStream *stream, GAsyncResult *result, GError **error)
{
  MuvexLoopbackInputStream *self = LOOPBACK_INPUT (stream);

  g_return_val_if_fail (g_task_is_valid (result, stream), -1);

  if (!g_task_propagate_boolean (G_TASK (result), error))
    {
      self->buffer = NULL;
      return -1;
    }

  void *buffer = self->buffer;
  self->buffer = NULL;
  return input_read (stream, buffer, self->count, NULL, NULL);
}

static void
muvex_loopback_input_stream_dispose (GObject *object)
{
  MuvexLoopbackInputStream *self = LOOPBACK_INPUT (object);

  if (!self->dispose_has_run)
    {
      self->dispose_has_run = TRUE;

      g_warn_if_fail (self->read_result == NULL);
      g_warn_if_fail (self->read_cancellable == NULL);
      disconnect_cancellable (self);
      g_clear_object (&self->read_result);

      if (self->out_array != NULL)
        g_byte_array_unref (self->out_array);
      self->out_array = NULL;
      if (self->queue != NULL)
        g_async_queue_unref (self->queue);
      self->queue = NULL;
    }

  G_OBJECT_CLASS (muvex_loopback_input_stream_parent_class)->dispose (object);
}

static void
muvex_loopback_input_stream_class_init (MuvexLoopbackInputStreamClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  GInputStreamClass *stream_class = G_INPUT_STREAM_CLASS (klass);

  object_class->dispose = muvex_loopback_input_stream_dispose;
  stream_class->read_fn = input_read;
  stream_class->read_async = input_read_async;
  stream_class->read_finish = input_read_finish;
}

/* ---- the stream pair ---- */

struct _MuvexLoopbackStreamPrivate {
  GInputStream *input;
  GOutputStream *output;
};

enum {
  PROP_INPUT_STREAM = 1,
  PROP_OUTPUT_STREAM,
};

G_DEFINE_TYPE_WITH_PRIVATE (MuvexLoopbackStream, muvex_loopback_stream, G_TYPE_IO_STREAM)

static void
muvex_loopback_stream_init (MuvexLoopbackStream *self)
{
  MuvexLoopbackStreamPrivate *priv
      = static_cast<MuvexLoopbackStreamPrivate *> (muvex_loopback_stream_get_instance_private (self));
  self->priv = priv;

  priv->output = G_OUTPUT_STREAM (g_object_new (muvex_loopback_output_stream_get_type (), NULL));
  priv->input = G_INPUT_STREAM (g_object_new (muvex_loopback_input_stream_get_type (), NULL));

  LOOPBACK_INPUT (priv->input)->queue = g_async_queue_ref (LOOPBACK_OUTPUT (priv->output)->queue);

  g_signal_connect_object (priv->output, "data-written", G_CALLBACK (data_written_cb), priv->input,
      static_cast<GConnectFlags> (0));
}

static void
muvex_loopback_stream_get_property (GObject *object, guint property_id, GValue *value, GParamSpec *pspec)
{
  MuvexLoopbackStreamPrivate *priv = MUVEX_LOOPBACK_STREAM (object)->priv;

  switch (property_id)
    {
    case PROP_INPUT_STREAM:
      g_value_set_object (value, priv->input);
      break;
    case PROP_OUTPUT_STREAM:
      g_value_set_object (value, priv->output);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, property_id, pspec);
      break;
    }
}

static void
muvex_loopback_stream_dispose (GObject *object)
{
  MuvexLoopbackStreamPrivate *priv = MUVEX_LOOPBACK_STREAM (object)->priv;

  G_OBJECT_CLASS (muvex_loopback_stream_parent_class)->dispose (object);

  g_clear_object (&priv->input);
  g_clear_object (&priv->output);
}

static GInputStream *
loopback_get_input_stream (GIOStream *stream)
{
  return MUVEX_LOOPBACK_STREAM (stream)->priv->input;
}

static GOutputStream *
loopback_get_output_stream (GIOStream *stream)
{
  return MUVEX_LOOPBACK_STREAM (stream)->priv->output;
}

static void
muvex_loopback_stream_class_init (MuvexLoopbackStreamClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  GIOStreamClass *stream_class = G_IO_STREAM_CLASS (klass);

  object_class->get_property = muvex_loopback_stream_get_property;
  object_class->dispose = muvex_loopback_stream_dispose;
  stream_class->get_input_stream = loopback_get_input_stream;
  stream_class->get_output_stream = loopback_get_output_stream;

  g_object_class_install_property (object_class, PROP_INPUT_STREAM,
      g_param_spec_object ("input-stream", "Input stream", "the input stream", G_TYPE_INPUT_STREAM,
          static_cast<GParamFlags> (G_PARAM_READABLE | G_PARAM_STATIC_STRINGS)));
  g_object_class_install_property (object_class, PROP_OUTPUT_STREAM,
      g_param_spec_object ("output-stream", "Output stream", "the output stream", G_TYPE_OUTPUT_STREAM,
          static_cast<GParamFlags> (G_PARAM_READABLE | G_PARAM_STATIC_STRINGS)));
}

extern "C" GIOStream *
muvex_loopback_stream_new (void)
{
  return G_IO_STREAM (g_object_new (MUVEX_TYPE_LOOPBACK_STREAM, NULL));
}
