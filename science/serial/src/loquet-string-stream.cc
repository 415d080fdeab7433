// The string stream: received text delivered line by line.
#include <xenorbit/loquet-string-stream.h>

#include <string.h>

struct _LoquetStringStreamPrivate {
  LoquetSerialConnection *serial_connection;
  gulong handler;
  GString *buffer;
  gchar *line;
  gchar *read_line_end;
  gchar *write_line_end;
};

namespace {

enum {
  PROP_0,
  PROP_READ_LINE_END,
  PROP_WRITE_LINE_END,
  N_PROPS
};

GParamSpec *props[N_PROPS];
guint new_line_signal;

void
flush_line (LoquetStringStream *self)
{
  LoquetStringStreamPrivate *priv = self->priv;
  if (priv->buffer->len == 0)
    return;
  g_free (priv->line);
  priv->line = g_strndup (priv->buffer->str, priv->buffer->len);
  g_string_truncate (priv->buffer, 0);
  g_signal_emit (self, new_line_signal, 0);
}

void
on_new_data (LoquetSerialConnection *connection, gpointer data)
{
  LoquetStringStream *self = LOQUET_STRING_STREAM (data);
  LoquetStringStreamPrivate *priv = self->priv;
  guint8 byte;
  if (loquet_serial_connection_read (connection, &byte, 1) == 0)
    return;
  if (byte == 0)
    {
      flush_line (self);
      return;
    }
  g_string_append_c (priv->buffer, static_cast<gchar> (byte));
  if (priv->read_line_end && g_str_has_suffix (priv->buffer->str, priv->read_line_end))
    {
      g_string_truncate (priv->buffer, priv->buffer->len - strlen (priv->read_line_end));
      flush_line (self);
    }
}

void
replace_text (LoquetStringStream *self, gchar **slot, const gchar *text, GParamSpec *pspec)
{
  if (g_strcmp0 (*slot, text) == 0)
    return;
  gchar *copy = g_strdup (text);
  g_free (*slot);
  *slot = copy;
  g_object_notify_by_pspec (G_OBJECT (self), pspec);
}

} // namespace

G_DEFINE_TYPE_WITH_PRIVATE (LoquetStringStream, loquet_string_stream, G_TYPE_OBJECT)

static void
loquet_string_stream_init (LoquetStringStream *self)
{
  self->priv = static_cast<LoquetStringStreamPrivate *> (loquet_string_stream_get_instance_private (self));
  self->priv->buffer = g_string_new (NULL);
}

static void
loquet_string_stream_dispose (GObject *object)
{
  LoquetStringStreamPrivate *priv = LOQUET_STRING_STREAM (object)->priv;
  if (priv->serial_connection)
    {
      g_signal_handler_disconnect (priv->serial_connection, priv->handler);
      g_clear_object (&priv->serial_connection);
    }
  G_OBJECT_CLASS (loquet_string_stream_parent_class)->dispose (object);
}

static void
loquet_string_stream_finalize (GObject *object)
{
  LoquetStringStreamPrivate *priv = LOQUET_STRING_STREAM (object)->priv;
  g_string_free (priv->buffer, TRUE);
  g_free (priv->line);
  g_free (priv->read_line_end);
  g_free (priv->write_line_end);
  G_OBJECT_CLASS (loquet_string_stream_parent_class)->finalize (object);
}

static void
loquet_string_stream_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  LoquetStringStream *self = LOQUET_STRING_STREAM (object);
  switch (id)
    {
    case PROP_READ_LINE_END:
      loquet_string_stream_set_read_line_end (self, g_value_get_string (value));
      break;
    case PROP_WRITE_LINE_END:
      loquet_string_stream_set_write_line_end (self, g_value_get_string (value));
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
loquet_string_stream_get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  LoquetStringStreamPrivate *priv = LOQUET_STRING_STREAM (object)->priv;
  switch (id)
    {
    case PROP_READ_LINE_END:
      g_value_set_string (value, priv->read_line_end);
      break;
    case PROP_WRITE_LINE_END:
      g_value_set_string (value, priv->write_line_end);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
loquet_string_stream_class_init (LoquetStringStreamClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->dispose = loquet_string_stream_dispose;
  object_class->finalize = loquet_string_stream_finalize;
  object_class->set_property = loquet_string_stream_set_property;
  object_class->get_property = loquet_string_stream_get_property;
  const GParamFlags flags = static_cast<GParamFlags> (G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS);
  props[PROP_READ_LINE_END]
      = g_param_spec_string ("read-line-end", "read-line-end", "read-line-end", NULL, flags);
  props[PROP_WRITE_LINE_END]
      = g_param_spec_string ("write-line-end", "write-line-end", "write-line-end", NULL, flags);
  g_object_class_install_properties (object_class, N_PROPS, props);
  new_line_signal = g_signal_new (
      "new-line", G_TYPE_FROM_CLASS (klass), G_SIGNAL_RUN_LAST, 0, NULL, NULL, NULL, G_TYPE_NONE, 0);
}

LoquetStringStream *
loquet_string_stream_construct (GType object_type, LoquetSerialConnection *serial_connection)
{
  g_return_val_if_fail (serial_connection != NULL, NULL);
  LoquetStringStream *self = LOQUET_STRING_STREAM (g_object_new (object_type, NULL));
  self->priv->serial_connection = LOQUET_SERIAL_CONNECTION (g_object_ref (serial_connection));
  self->priv->handler = g_signal_connect (serial_connection, "new-data", G_CALLBACK (on_new_data), self);
  return self;
}

LoquetStringStream *
loquet_string_stream_new (LoquetSerialConnection *serial_connection)
{
  return loquet_string_stream_construct (LOQUET_TYPE_STRING_STREAM, serial_connection);
}

gchar *
loquet_string_stream_read_line (LoquetStringStream *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  return g_strdup (self->priv->line);
}

void
loquet_string_stream_write_line (LoquetStringStream *self, const gchar *line)
{
  g_return_if_fail (self != NULL);
  g_return_if_fail (line != NULL);
  LoquetStringStreamPrivate *priv = self->priv;
  if (!priv->serial_connection || !loquet_serial_connection_get_is_opened (priv->serial_connection) || !*line)
    return;
  loquet_serial_connection_write (
      priv->serial_connection, reinterpret_cast<const guint8 *> (line), strlen (line));
  if (!priv->write_line_end)
    {
      const guint8 zero = 0;
      loquet_serial_connection_write (priv->serial_connection, &zero, 1);
    }
  else if (*priv->write_line_end)
    loquet_serial_connection_write (priv->serial_connection,
        reinterpret_cast<const guint8 *> (priv->write_line_end), strlen (priv->write_line_end));
}

const gchar *
loquet_string_stream_get_read_line_end (LoquetStringStream *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  return self->priv->read_line_end;
}

void
loquet_string_stream_set_read_line_end (LoquetStringStream *self, const gchar *read_line_end)
{
  g_return_if_fail (self != NULL);
  replace_text (self, &self->priv->read_line_end, read_line_end, props[PROP_READ_LINE_END]);
}

const gchar *
loquet_string_stream_get_write_line_end (LoquetStringStream *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  return self->priv->write_line_end;
}

void
loquet_string_stream_set_write_line_end (LoquetStringStream *self, const gchar *write_line_end)
{
  g_return_if_fail (self != NULL);
  replace_text (self, &self->priv->write_line_end, write_line_end, props[PROP_WRITE_LINE_END]);
}
