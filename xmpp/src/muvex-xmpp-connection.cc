// MuvexXmppConnection: XMPP stream header, stanzas and stream end over a
// GIOStream, one pending operation per direction.
#include "muvex/muvex-xmpp-connection.h"
#include "muvex/muvex-xmpp-reader.h"
#include "muvex/muvex-xmpp-writer.h"
#include "muvex-internal.h"

#define BUFFER_SIZE 1024
#define TAG(f) (reinterpret_cast<gpointer> (&f))

struct _MuvexXmppConnectionPrivate {
  gboolean dispose_has_run;
  GIOStream *stream;
  MuvexXmppReader *reader;
  MuvexXmppWriter *writer;

  gboolean input_open;
  GTask *input_result;
  GCancellable *input_cancellable;

  gboolean output_open;
  gboolean output_closed;
  GTask *output_result;
  GCancellable *output_cancellable;

  GTask *force_close_result;

  guint8 buffer[BUFFER_SIZE];

  const guint8 *output_data;
  gsize offset;
  gsize length;

  guint last_id;
};

enum {
  PROP_BASE_STREAM = 1,
};

G_DEFINE_TYPE_WITH_PRIVATE (MuvexXmppConnection, muvex_xmpp_connection, G_TYPE_OBJECT)

extern "C" GQuark
muvex_xmpp_connection_error_quark (void)
{
  return g_quark_from_static_string ("muvex-xmpp-connection-error");
}

static void
muvex_xmpp_connection_init (MuvexXmppConnection *self)
{
  self->priv = static_cast<MuvexXmppConnectionPrivate *> (muvex_xmpp_connection_get_instance_private (self));
  self->priv->reader = muvex_xmpp_reader_new ();
  self->priv->writer = muvex_xmpp_writer_new ();
}

static void
muvex_xmpp_connection_set_property (
    GObject *object, guint property_id, const GValue *value, GParamSpec *pspec)
{
  MuvexXmppConnectionPrivate *priv = MUVEX_XMPP_CONNECTION (object)->priv;

  switch (property_id)
    {
    case PROP_BASE_STREAM:
      priv->stream = G_IO_STREAM (g_value_dup_object (value));
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, property_id, pspec);
      break;
    }
}

static void
muvex_xmpp_connection_get_property (GObject *object, guint property_id, GValue *value, GParamSpec *pspec)
{
  MuvexXmppConnectionPrivate *priv = MUVEX_XMPP_CONNECTION (object)->priv;

  switch (property_id)
    {
    case PROP_BASE_STREAM:
      g_value_set_object (value, priv->stream);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, property_id, pspec);
      break;
    }
}

static void
muvex_xmpp_connection_constructed (GObject *object)
{
  G_OBJECT_CLASS (muvex_xmpp_connection_parent_class)->constructed (object);
  _muvex_require_property (object, MUVEX_XMPP_CONNECTION (object)->priv->stream, "base-stream");
}

static void
muvex_xmpp_connection_dispose (GObject *object)
{
  MuvexXmppConnectionPrivate *priv = MUVEX_XMPP_CONNECTION (object)->priv;

  if (priv->dispose_has_run)
    return;
  priv->dispose_has_run = TRUE;

  g_warn_if_fail (priv->input_result == NULL);
  g_warn_if_fail (priv->output_result == NULL);

  g_clear_object (&priv->stream);
  g_clear_object (&priv->reader);
  g_clear_object (&priv->writer);
  g_clear_object (&priv->input_result);
  g_clear_object (&priv->input_cancellable);
  g_clear_object (&priv->output_result);
  g_clear_object (&priv->output_cancellable);
  g_clear_object (&priv->force_close_result);

  G_OBJECT_CLASS (muvex_xmpp_connection_parent_class)->dispose (object);
}

static void
muvex_xmpp_connection_class_init (MuvexXmppConnectionClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);

  object_class->set_property = muvex_xmpp_connection_set_property;
  object_class->get_property = muvex_xmpp_connection_get_property;
  object_class->constructed = muvex_xmpp_connection_constructed;
  object_class->dispose = muvex_xmpp_connection_dispose;

  g_object_class_install_property (object_class, PROP_BASE_STREAM,
      g_param_spec_object ("base-stream", "base stream",
          "the stream that the XMPP connection communicates over", G_TYPE_IO_STREAM,
          static_cast<GParamFlags> (G_PARAM_READWRITE | G_PARAM_CONSTRUCT_ONLY | G_PARAM_STATIC_STRINGS)));
}

/* ---- the pending operation of each direction ---- */

/* Where one direction keeps its pending operation (at most one at a
 * time): the task and the cancellable it runs with, and the word its
 * "pending" error uses. */
typedef struct {
  GTask **result;
  GCancellable **cancellable;
  const gchar *verb;
} Direction;

static Direction
output_of (MuvexXmppConnection *self)
{
  return { &self->priv->output_result, &self->priv->output_cancellable, "send" };
}

static Direction
input_of (MuvexXmppConnection *self)
{
  return { &self->priv->input_result, &self->priv->input_cancellable, "receive" };
}

/* Whether an operation of @d is pending; if so the operation @tag fails
 * with that, from an idle callback. */
static gboolean
pending (
    MuvexXmppConnection *self, Direction d, GAsyncReadyCallback callback, gpointer user_data, gpointer tag)
{
  if (*d.result == NULL)
    return FALSE;

  g_task_report_new_error (self, callback, user_data, tag, G_IO_ERROR, G_IO_ERROR_PENDING,
      "Another %s operation is pending", d.verb);
  return TRUE;
}

/* Makes the operation @tag the pending one of @d. */
static void
start (MuvexXmppConnection *self, Direction d, GCancellable *cancellable, GAsyncReadyCallback callback,
    gpointer user_data, gpointer tag)
{
  g_assert (*d.result == NULL);
  g_assert (*d.cancellable == NULL);

  *d.result = g_task_new (self, NULL, callback, user_data);
  g_task_set_source_tag (*d.result, tag);
  if (cancellable != NULL)
    *d.cancellable = G_CANCELLABLE (g_object_ref (cancellable));
}

/* Ends the pending operation of @d with @error (taken), or with success;
 * its callback may start the next one. */
static void
complete (Direction d, GError *error)
{
  GTask *task = *d.result;

  *d.result = NULL;
  g_clear_object (d.cancellable);

  if (error != NULL)
    g_task_return_error (task, error);
  else
    g_task_return_boolean (task, TRUE);
  g_object_unref (task);
}

/* Whether the pending operation of @d goes on after a read or write that
 * moved @length bytes; a failure (@error, taken) or the end of the stream
 * completes it instead. */
static gboolean
moved (Direction d, gssize length, GError *error)
{
  if (length > 0)
    return TRUE;
  complete (d, length < 0 ? error
                          : g_error_new_literal (MUVEX_XMPP_CONNECTION_ERROR,
                              MUVEX_XMPP_CONNECTION_ERROR_DISCONNECTED, "Connection got disconnected"));
  return FALSE;
}

/* ---- output ---- */

static void do_write (MuvexXmppConnection *self);

static void
write_cb (GObject *source, GAsyncResult *res, gpointer user_data)
{
  MuvexXmppConnection *self = MUVEX_XMPP_CONNECTION (user_data);
  MuvexXmppConnectionPrivate *priv = self->priv;
  GError *error = NULL;

  gssize written = g_output_stream_write_finish (G_OUTPUT_STREAM (source), res, &error);
  if (!moved (output_of (self), written, error))
    return;

  priv->offset += written;
  if (priv->offset == priv->length)
    complete (output_of (self), NULL);
  else
    do_write (self);
}

static void
do_write (MuvexXmppConnection *self)
{
  MuvexXmppConnectionPrivate *priv = self->priv;

  g_assert (priv->length != priv->offset);

  g_output_stream_write_async (g_io_stream_get_output_stream (priv->stream), priv->output_data + priv->offset,
      priv->length - priv->offset, G_PRIORITY_DEFAULT, priv->output_cancellable, write_cb, self);
}

/* Writes all of the output data that the pending send has set. */
static void
write_output (MuvexXmppConnection *self)
{
  self->priv->offset = 0;
  do_write (self);
}

static void
report_error (MuvexXmppConnection *self, GAsyncReadyCallback callback, gpointer user_data, gpointer tag,
    gint code, const gchar *message)
{
  g_task_report_new_error (self, callback, user_data, tag, MUVEX_XMPP_CONNECTION_ERROR, code, "%s", message);
}

/* One start check of a send: the send fails with @code and @message when
 * the flag @flag of the connection is @fails_when. */
struct SendCheck {
  gboolean MuvexXmppConnectionPrivate::*flag;
  gboolean fails_when;
  gint code;
  const gchar *message;
};

/* The start checks of the send @tag, after the one for a pending send:
 * TRUE when one failed, which the send reports. */
static gboolean
refuse_send (MuvexXmppConnection *self, const SendCheck (&checks)[2], GAsyncReadyCallback callback,
    gpointer user_data, gpointer tag)
{
  if (pending (self, output_of (self), callback, user_data, tag))
    return TRUE;
  for (const SendCheck &check : checks)
    if ((self->priv->*check.flag != FALSE) == check.fails_when)
      {
        report_error (self, callback, user_data, tag, check.code, check.message);
        return TRUE;
      }
  return FALSE;
}

/* The checks of a send on the open stream: a stanza, a white-space ping. */
static const SendCheck stream_send_checks[] = {
  { &MuvexXmppConnectionPrivate::output_open, FALSE, MUVEX_XMPP_CONNECTION_ERROR_NOT_OPENED,
      "Connections hasn't been opened for sending" },
  { &MuvexXmppConnectionPrivate::output_closed, TRUE, MUVEX_XMPP_CONNECTION_ERROR_ALREADY_CLOSED,
      "Connections has been closed for sending" },
};

static gboolean
finish_boolean (MuvexXmppConnection *connection, GAsyncResult *result, gpointer tag, GError **error)
{
  g_return_val_if_fail (g_task_is_valid (result, connection), FALSE);
  g_return_val_if_fail (g_task_get_source_tag (G_TASK (result)) == tag, FALSE);
  return g_task_propagate_boolean (G_TASK (result), error);
}

extern "C" {

MuvexXmppConnection *
muvex_xmpp_connection_new (GIOStream *stream)
{
  return MUVEX_XMPP_CONNECTION (g_object_new (MUVEX_TYPE_XMPP_CONNECTION, "base-stream", stream, NULL));
}

void
muvex_xmpp_connection_send_open_async (MuvexXmppConnection *connection, const gchar *to, const gchar *from,
    const gchar *version, const gchar *lang, const gchar *id, GCancellable *cancellable,
    GAsyncReadyCallback callback, gpointer user_data)
{
  g_return_if_fail (MUVEX_IS_XMPP_CONNECTION (connection));
  g_return_if_fail (connection->priv->stream != NULL);
  MuvexXmppConnectionPrivate *priv = connection->priv;
  gpointer tag = TAG (muvex_xmpp_connection_send_open_async);

  static const SendCheck checks[] = {
    { &MuvexXmppConnectionPrivate::output_closed, TRUE, MUVEX_XMPP_CONNECTION_ERROR_ALREADY_CLOSED,
        "Connection is closed for sending" },
    { &MuvexXmppConnectionPrivate::output_open, TRUE, MUVEX_XMPP_CONNECTION_ERROR_ALREADY_OPEN,
        "Connection is already open" },
  };

  if (refuse_send (connection, checks, callback, user_data, tag))
    return;

  start (connection, output_of (connection), cancellable, callback, user_data, tag);
  muvex_xmpp_writer_stream_open (
      priv->writer, to, from, version, lang, id, &priv->output_data, &priv->length);
  write_output (connection);
}

gboolean
muvex_xmpp_connection_send_open_finish (MuvexXmppConnection *connection, GAsyncResult *result, GError **error)
{
  if (!finish_boolean (connection, result, TAG (muvex_xmpp_connection_send_open_async), error))
    return FALSE;
  connection->priv->output_open = TRUE;
  return TRUE;
}

void
muvex_xmpp_connection_send_stanza_async (MuvexXmppConnection *connection, MuvexStanza *stanza,
    GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data)
{
  g_return_if_fail (MUVEX_IS_XMPP_CONNECTION (connection));
  g_return_if_fail (connection->priv->stream != NULL);
  MuvexXmppConnectionPrivate *priv = connection->priv;
  gpointer tag = TAG (muvex_xmpp_connection_send_stanza_async);

  if (refuse_send (connection, stream_send_checks, callback, user_data, tag))
    return;

  start (connection, output_of (connection), cancellable, callback, user_data, tag);
  muvex_xmpp_writer_write_stanza (priv->writer, stanza, &priv->output_data, &priv->length);
  write_output (connection);
}

gboolean
muvex_xmpp_connection_send_stanza_finish (
    MuvexXmppConnection *connection, GAsyncResult *result, GError **error)
{
  return finish_boolean (connection, result, TAG (muvex_xmpp_connection_send_stanza_async), error);
}

void
muvex_xmpp_connection_send_close_async (MuvexXmppConnection *connection, GCancellable *cancellable,
    GAsyncReadyCallback callback, gpointer user_data)
{
  g_return_if_fail (MUVEX_IS_XMPP_CONNECTION (connection));
  g_return_if_fail (connection->priv->stream != NULL);
  MuvexXmppConnectionPrivate *priv = connection->priv;
  gpointer tag = TAG (muvex_xmpp_connection_send_close_async);

  static const SendCheck checks[] = {
    { &MuvexXmppConnectionPrivate::output_closed, TRUE, MUVEX_XMPP_CONNECTION_ERROR_ALREADY_CLOSED,
        "Connections has been closed sending" },
    { &MuvexXmppConnectionPrivate::output_open, FALSE, MUVEX_XMPP_CONNECTION_ERROR_NOT_OPENED,
        "Connections hasn't been opened for sending" },
  };

  if (refuse_send (connection, checks, callback, user_data, tag))
    return;

  start (connection, output_of (connection), cancellable, callback, user_data, tag);
  muvex_xmpp_writer_stream_close (priv->writer, &priv->output_data, &priv->length);
  write_output (connection);
}

gboolean
muvex_xmpp_connection_send_close_finish (
    MuvexXmppConnection *connection, GAsyncResult *result, GError **error)
{
  if (!finish_boolean (connection, result, TAG (muvex_xmpp_connection_send_close_async), error))
    return FALSE;
  connection->priv->output_closed = TRUE;
  return TRUE;
}

void
muvex_xmpp_connection_send_whitespace_ping_async (MuvexXmppConnection *connection, GCancellable *cancellable,
    GAsyncReadyCallback callback, gpointer user_data)
{
  g_return_if_fail (MUVEX_IS_XMPP_CONNECTION (connection));
  g_return_if_fail (connection->priv->stream != NULL);
  MuvexXmppConnectionPrivate *priv = connection->priv;
  gpointer tag = TAG (muvex_xmpp_connection_send_whitespace_ping_async);
  static const guint8 space[] = " ";

  if (refuse_send (connection, stream_send_checks, callback, user_data, tag))
    return;

  start (connection, output_of (connection), cancellable, callback, user_data, tag);
  priv->output_data = space;
  priv->length = 1;
  write_output (connection);
}

gboolean
muvex_xmpp_connection_send_whitespace_ping_finish (
    MuvexXmppConnection *connection, GAsyncResult *result, GError **error)
{
  return finish_boolean (connection, result, TAG (muvex_xmpp_connection_send_whitespace_ping_async), error);
}

} // extern "C"

/* ---- input ---- */

static void do_read (MuvexXmppConnection *self);

static void
read_cb (GObject *source, GAsyncResult *res, gpointer user_data)
{
  MuvexXmppConnection *self = MUVEX_XMPP_CONNECTION (user_data);
  MuvexXmppConnectionPrivate *priv = self->priv;
  GError *error = NULL;

  gssize len = g_input_stream_read_finish (G_INPUT_STREAM (source), res, &error);
  if (!moved (input_of (self), len, error))
    return;

  muvex_xmpp_reader_push (priv->reader, priv->buffer, len);
  MuvexXmppReaderState state = muvex_xmpp_reader_get_state (priv->reader);

  if (!priv->input_open)
    {
      /* waiting for the peer's stream header */
      if (state == MUVEX_XMPP_READER_STATE_ERROR)
        complete (input_of (self), muvex_xmpp_reader_get_error (priv->reader));
      else if (state != MUVEX_XMPP_READER_STATE_INITIAL)
        {
          priv->input_open = TRUE;
          complete (input_of (self), NULL);
        }
      else
        do_read (self);
      return;
    }

  if (muvex_xmpp_reader_peek_stanza (priv->reader) != NULL || state == MUVEX_XMPP_READER_STATE_CLOSED
      || state == MUVEX_XMPP_READER_STATE_ERROR)
    complete (input_of (self), NULL);
  else
    do_read (self);
}

static void
do_read (MuvexXmppConnection *self)
{
  MuvexXmppConnectionPrivate *priv = self->priv;

  g_input_stream_read_async (g_io_stream_get_input_stream (priv->stream), priv->buffer, BUFFER_SIZE,
      G_PRIORITY_DEFAULT, priv->input_cancellable, read_cb, self);
}

static gboolean
reader_ended (MuvexXmppConnection *self)
{
  MuvexXmppReaderState state = muvex_xmpp_reader_get_state (self->priv->reader);
  return state == MUVEX_XMPP_READER_STATE_CLOSED || state == MUVEX_XMPP_READER_STATE_ERROR;
}

extern "C" {

void
muvex_xmpp_connection_recv_open_async (MuvexXmppConnection *connection, GCancellable *cancellable,
    GAsyncReadyCallback callback, gpointer user_data)
{
  g_return_if_fail (MUVEX_IS_XMPP_CONNECTION (connection));
  g_return_if_fail (connection->priv->stream != NULL);
  gpointer tag = TAG (muvex_xmpp_connection_recv_open_async);

  if (pending (connection, input_of (connection), callback, user_data, tag))
    return;
  if (reader_ended (connection))
    {
      report_error (connection, callback, user_data, tag, MUVEX_XMPP_CONNECTION_ERROR_ALREADY_CLOSED,
          "Connection is closed for receiving");
      return;
    }
  if (connection->priv->input_open)
    {
      report_error (connection, callback, user_data, tag, MUVEX_XMPP_CONNECTION_ERROR_ALREADY_OPEN,
          "Connection has already received open");
      return;
    }

  start (connection, input_of (connection), cancellable, callback, user_data, tag);
  do_read (connection);
}

gboolean
muvex_xmpp_connection_recv_open_finish (MuvexXmppConnection *connection, GAsyncResult *result, gchar **to,
    gchar **from, gchar **version, gchar **lang, gchar **id, GError **error)
{
  if (!finish_boolean (connection, result, TAG (muvex_xmpp_connection_recv_open_async), error))
    return FALSE;

  MuvexXmppConnectionPrivate *priv = connection->priv;
  priv->input_open = TRUE;

  if (to != NULL)
    g_object_get (priv->reader, "to", to, NULL);
  if (from != NULL)
    g_object_get (priv->reader, "from", from, NULL);
  if (version != NULL)
    g_object_get (priv->reader, "version", version, NULL);
  if (lang != NULL)
    g_object_get (priv->reader, "lang", lang, NULL);
  if (id != NULL)
    g_object_get (priv->reader, "id", id, NULL);

  return TRUE;
}

void
muvex_xmpp_connection_recv_stanza_async (MuvexXmppConnection *connection, GCancellable *cancellable,
    GAsyncReadyCallback callback, gpointer user_data)
{
  g_return_if_fail (MUVEX_IS_XMPP_CONNECTION (connection));
  g_return_if_fail (connection->priv->stream != NULL);
  MuvexXmppConnectionPrivate *priv = connection->priv;
  gpointer tag = TAG (muvex_xmpp_connection_recv_stanza_async);

  if (pending (connection, input_of (connection), callback, user_data, tag))
    return;
  if (!priv->input_open)
    {
      report_error (connection, callback, user_data, tag, MUVEX_XMPP_CONNECTION_ERROR_NOT_OPENED,
          "Connection hasn't been opened for reading stanzas");
      return;
    }
  if (reader_ended (connection))
    {
      report_error (connection, callback, user_data, tag, MUVEX_XMPP_CONNECTION_ERROR_ALREADY_CLOSED,
          "Connection has been closed for reading stanzas");
      return;
    }

  start (connection, input_of (connection), cancellable, callback, user_data, tag);

  if (muvex_xmpp_reader_peek_stanza (priv->reader) != NULL)
    {
      /* A stanza is already queued: the task completes from an idle. */
      complete (input_of (connection), NULL);
      return;
    }

  do_read (connection);
}

MuvexStanza *
muvex_xmpp_connection_recv_stanza_finish (
    MuvexXmppConnection *connection, GAsyncResult *result, GError **error)
{
  if (!finish_boolean (connection, result, TAG (muvex_xmpp_connection_recv_stanza_async), error))
    return NULL;

  MuvexXmppConnectionPrivate *priv = connection->priv;

  switch (muvex_xmpp_reader_get_state (priv->reader))
    {
    case MUVEX_XMPP_READER_STATE_OPENED:
      return muvex_xmpp_reader_pop_stanza (priv->reader);
    case MUVEX_XMPP_READER_STATE_CLOSED:
      g_set_error_literal (
          error, MUVEX_XMPP_CONNECTION_ERROR, MUVEX_XMPP_CONNECTION_ERROR_STREAM_CLOSED, "Stream closed");
      return NULL;
      case MUVEX_XMPP_READER_STATE_ERROR: {
        GError *e = muvex_xmpp_reader_get_error (priv->reader);
        g_assert (e != NULL);
        g_propagate_error (error, e);
        return NULL;
      }
    default:
      g_assert_not_reached ();
    }
  return NULL;
}

} // extern "C"

/* ---- forced close, reset and ids ---- */

static void
close_cb (GObject *source, GAsyncResult *res, gpointer user_data)
{
  MuvexXmppConnection *self = MUVEX_XMPP_CONNECTION (user_data);
  MuvexXmppConnectionPrivate *priv = self->priv;
  GError *error = NULL;
  GTask *task = priv->force_close_result;

  priv->force_close_result = NULL;

  if (!g_io_stream_close_finish (G_IO_STREAM (source), res, &error))
    g_task_return_error (task, error);
  else
    g_task_return_boolean (task, TRUE);
  g_object_unref (task);
}

extern "C" {

void
muvex_xmpp_connection_force_close_async (MuvexXmppConnection *connection, GCancellable *cancellable,
    GAsyncReadyCallback callback, gpointer user_data)
{
  g_return_if_fail (MUVEX_IS_XMPP_CONNECTION (connection));
  g_return_if_fail (connection->priv->stream != NULL);
  MuvexXmppConnectionPrivate *priv = connection->priv;
  gpointer tag = TAG (muvex_xmpp_connection_force_close_async);

  if (priv->force_close_result != NULL)
    {
      g_task_report_new_error (connection, callback, user_data, tag, G_IO_ERROR, G_IO_ERROR_PENDING,
          "Another close operation is pending");
      return;
    }

  priv->force_close_result = g_task_new (connection, NULL, callback, user_data);
  g_task_set_source_tag (priv->force_close_result, tag);
  g_io_stream_close_async (priv->stream, G_PRIORITY_HIGH, cancellable, close_cb, connection);
}

gboolean
muvex_xmpp_connection_force_close_finish (
    MuvexXmppConnection *connection, GAsyncResult *result, GError **error)
{
  return finish_boolean (connection, result, TAG (muvex_xmpp_connection_force_close_async), error);
}

void
muvex_xmpp_connection_reset (MuvexXmppConnection *connection)
{
  g_return_if_fail (MUVEX_IS_XMPP_CONNECTION (connection));
  g_return_if_fail (connection->priv->stream != NULL);
  MuvexXmppConnectionPrivate *priv = connection->priv;

  g_return_if_fail (priv->input_result == NULL);
  g_return_if_fail (priv->output_result == NULL);

  priv->input_open = FALSE;
  priv->output_open = FALSE;
  priv->output_closed = FALSE;

  muvex_xmpp_reader_reset (priv->reader);
}

gboolean
_muvex_xmpp_connection_get_input_open (MuvexXmppConnection *connection)
{
  return connection->priv->input_open;
}

gchar *
muvex_xmpp_connection_new_id (MuvexXmppConnection *self)
{
  g_return_val_if_fail (MUVEX_IS_XMPP_CONNECTION (self), NULL);
  gint64 now = g_get_real_time ();
  glong sec = static_cast<glong> (now / G_USEC_PER_SEC);
  glong usec = static_cast<glong> (now % G_USEC_PER_SEC);

  gchar *id = g_strdup_printf ("%ld%ld", (sec & usec) + self->priv->last_id, usec);
  self->priv->last_id++;
  return id;
}

} // extern "C"
