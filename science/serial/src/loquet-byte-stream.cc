// The byte stream: received bytes delivered singly or in groups.
#include <xenorbit/loquet-byte-stream.h>

struct _LoquetByteStreamPrivate {
  LoquetSerialConnection *serial_connection;
  gulong handler;
  GByteArray *buffer;
  guint8 *data;
  gsize data_length;
  gint count;
  gint read_length;
};

namespace {

enum {
  PROP_0,
  PROP_READ_LENGTH,
  N_PROPS
};

GParamSpec *props[N_PROPS];
guint new_data_signal;

void
deliver (LoquetByteStream *self, const guint8 *data, gsize length)
{
  LoquetByteStreamPrivate *priv = self->priv;
  g_free (priv->data);
  priv->data = static_cast<guint8 *> (g_memdup2 (data, length));
  priv->data_length = length;
  g_signal_emit (self, new_data_signal, 0);
}

void
on_new_data (LoquetSerialConnection *connection, gpointer data)
{
  LoquetByteStream *self = LOQUET_BYTE_STREAM (data);
  LoquetByteStreamPrivate *priv = self->priv;
  guint8 byte;
  if (loquet_serial_connection_read (connection, &byte, 1) == 0)
    return;
  if (priv->read_length == 1)
    {
      deliver (self, &byte, 1);
      return;
    }
  g_byte_array_append (priv->buffer, &byte, 1);
  priv->count++;
  /* A group size lowered while a group was filling completes it now. */
  if (priv->read_length > 0 && priv->count >= priv->read_length)
    loquet_byte_stream_flush_buffer (self);
}

} // namespace

G_DEFINE_TYPE_WITH_PRIVATE (LoquetByteStream, loquet_byte_stream, G_TYPE_OBJECT)

static void
loquet_byte_stream_init (LoquetByteStream *self)
{
  self->priv = static_cast<LoquetByteStreamPrivate *> (loquet_byte_stream_get_instance_private (self));
  self->priv->buffer = g_byte_array_new ();
  self->priv->read_length = 1;
}

static void
loquet_byte_stream_dispose (GObject *object)
{
  LoquetByteStreamPrivate *priv = LOQUET_BYTE_STREAM (object)->priv;
  if (priv->serial_connection)
    {
      g_signal_handler_disconnect (priv->serial_connection, priv->handler);
      g_clear_object (&priv->serial_connection);
    }
  G_OBJECT_CLASS (loquet_byte_stream_parent_class)->dispose (object);
}

static void
loquet_byte_stream_finalize (GObject *object)
{
  LoquetByteStreamPrivate *priv = LOQUET_BYTE_STREAM (object)->priv;
  g_byte_array_unref (priv->buffer);
  g_free (priv->data);
  G_OBJECT_CLASS (loquet_byte_stream_parent_class)->finalize (object);
}

static void
loquet_byte_stream_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  switch (id)
    {
    case PROP_READ_LENGTH:
      loquet_byte_stream_set_read_length (LOQUET_BYTE_STREAM (object), g_value_get_int (value));
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
loquet_byte_stream_get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  switch (id)
    {
    case PROP_READ_LENGTH:
      g_value_set_int (value, LOQUET_BYTE_STREAM (object)->priv->read_length);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
loquet_byte_stream_class_init (LoquetByteStreamClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->dispose = loquet_byte_stream_dispose;
  object_class->finalize = loquet_byte_stream_finalize;
  object_class->set_property = loquet_byte_stream_set_property;
  object_class->get_property = loquet_byte_stream_get_property;
  props[PROP_READ_LENGTH] = g_param_spec_int ("read-length", "read-length", "read-length", G_MININT, G_MAXINT,
      1, static_cast<GParamFlags> (G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS));
  g_object_class_install_properties (object_class, N_PROPS, props);
  new_data_signal = g_signal_new (
      "new-data", G_TYPE_FROM_CLASS (klass), G_SIGNAL_RUN_LAST, 0, NULL, NULL, NULL, G_TYPE_NONE, 0);
}

LoquetByteStream *
loquet_byte_stream_construct (GType object_type, LoquetSerialConnection *serial_connection)
{
  g_return_val_if_fail (serial_connection != NULL, NULL);
  LoquetByteStream *self = LOQUET_BYTE_STREAM (g_object_new (object_type, NULL));
  self->priv->serial_connection = LOQUET_SERIAL_CONNECTION (g_object_ref (serial_connection));
  self->priv->handler = g_signal_connect (serial_connection, "new-data", G_CALLBACK (on_new_data), self);
  return self;
}

LoquetByteStream *
loquet_byte_stream_new (LoquetSerialConnection *serial_connection)
{
  return loquet_byte_stream_construct (LOQUET_TYPE_BYTE_STREAM, serial_connection);
}

guint8
loquet_byte_stream_read_byte (LoquetByteStream *self)
{
  g_return_val_if_fail (self != NULL, 0);
  return self->priv->data_length ? self->priv->data[0] : 0;
}

guint8 *
loquet_byte_stream_read_bytes (LoquetByteStream *self, gsize *length)
{
  if (length)
    *length = 0;
  g_return_val_if_fail (self != NULL, NULL);
  if (length)
    *length = self->priv->data_length;
  return static_cast<guint8 *> (g_memdup2 (self->priv->data, self->priv->data_length));
}

void
loquet_byte_stream_write_byte (LoquetByteStream *self, guint8 byte)
{
  g_return_if_fail (self != NULL);
  if (self->priv->serial_connection)
    loquet_serial_connection_write (self->priv->serial_connection, &byte, 1);
}

void
loquet_byte_stream_write_bytes (LoquetByteStream *self, const guint8 *data, gsize length)
{
  g_return_if_fail (self != NULL);
  if (self->priv->serial_connection)
    loquet_serial_connection_write (self->priv->serial_connection, data, length);
}

void
loquet_byte_stream_flush_buffer (LoquetByteStream *self)
{
  g_return_if_fail (self != NULL);
  LoquetByteStreamPrivate *priv = self->priv;
  if (priv->buffer->len == 0)
    return;
  GByteArray *group = priv->buffer;
  priv->buffer = g_byte_array_new ();
  priv->count = 0;
  deliver (self, group->data, group->len);
  g_byte_array_unref (group);
}

gint
loquet_byte_stream_get_read_length (LoquetByteStream *self)
{
  g_return_val_if_fail (self != NULL, 0);
  return self->priv->read_length;
}

void
loquet_byte_stream_set_read_length (LoquetByteStream *self, gint read_length)
{
  g_return_if_fail (self != NULL);
  if (self->priv->read_length == read_length)
    return;
  self->priv->read_length = read_length;
  g_object_notify_by_pspec (G_OBJECT (self), props[PROP_READ_LENGTH]);
}
