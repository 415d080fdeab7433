// The APS client: binary notification frames to the gateway over TLS,
// error responses read back from it, and the feedback service's removed
// device tokens.
#include "push-private.h"

#include <glib/gi18n-lib.h>

#include <cstring>

namespace {

// Both services are reached by host name on a fixed port. push_aps_client_set_peers replaces the
// hosts and leaves these ports as they are.
constexpr guint16 gateway_port = 2195;
constexpr guint16 feedback_port = 2196;
constexpr const char *production_gateway = "gateway.push.apple.com";
constexpr const char *production_feedback = "feedback.push.apple.com";
constexpr const char *sandbox_gateway = "gateway.sandbox.push.apple.com";
constexpr const char *sandbox_feedback = "feedback.sandbox.push.apple.com";

// An error response is a command byte, a status byte and the four-byte request id, 1 + 1 + 4 = 6.
// A feedback record is four bytes that are not read here, a two-byte token length and the token, 4
// + 2 + 32 = 38.
constexpr gsize error_response_size = 6;
constexpr gsize feedback_record_size = 38;
constexpr gsize feedback_token_size = 32;

// A new client starts in STATE_0 because its private data is zeroed. An attempt moves it to
// STATE_CONNECTING, then to STATE_CONNECTED on success or back to STATE_0 when the connection
// fails. STATE_SHUTDOWN is set at dispose and not left again; callbacks that arrive later test for
// it.
enum State {
  STATE_0,
  STATE_CONNECTING,
  STATE_CONNECTED,
  STATE_SHUTDOWN
};

// Maps a status byte to its translated text. Deliveries refused before sending use it too, so the
// same fault reads alike whether the client or the gateway found it. A status outside 1 to 8 gets
// the general text, while dispatch_error still keeps the number as the error code.
const char *
status_message (guint8 status)
{
  switch (status)
    {
    case 1:
      return _ ("Processing Error");
    case 2:
      return _ ("Missing Device Token");
    case 3:
      return _ ("Missing Topic");
    case 4:
      return _ ("Missing Payload");
    case 5:
      return _ ("Invalid Token Size");
    case 6:
      return _ ("Invalid Topic Size");
    case 7:
      return _ ("Invalid Payload Size");
    case 8:
      return _ ("Invalid Token");
    default:
      return _ ("An unknown error ocurred during delivery.");
    }
}

// The value of one hex digit: '7' gives 7 and 'c' gives 12. '0' has no branch of its own because
// the last return already yields 0.
guint8
nibble (char c)
{
  if (c >= '1' && c <= '9')
    return guint8 (c - '0');
  if (c >= 'a' && c <= 'f')
    return guint8 (c - 'a' + 10);
  return 0;
}

// Integers go out high byte first whatever the host's order: a token length of 32 becomes the
// bytes 00 20.
void
append_be16 (GByteArray *frame, guint16 value)
{
  guint16 be = GUINT16_TO_BE (value);
  g_byte_array_append (frame, reinterpret_cast<const guint8 *> (&be), 2);
}

// The four-byte form, used for the request id and the expiry: 258 becomes 00 00 01 02.
// push_aps_client_mark_sent reads the id back in this order.
void
append_be32 (GByteArray *frame, guint32 value)
{
  guint32 be = GUINT32_TO_BE (value);
  g_byte_array_append (frame, reinterpret_cast<const guint8 *> (&be), 4);
}

} // namespace

// Pending maps request ids to the GTask of each delivery that has no outcome yet, and frames holds
// encoded requests waiting for a connection. A GTask holds a reference to its source object, so
// each pending entry also keeps the client alive until the entry is taken out.
typedef struct {
  PushApsClientMode mode;
  GTlsCertificate *tls_certificate;
  // Why the certificate files last failed to load. While it is set, deliveries fail at once with a
  // copy of it.
  GError *credential_error;
  gchar *ssl_cert_file;
  gchar *ssl_key_file;
  GIOStream *connection;
  GHashTable *pending;
  guint32 last_request_id;
  guint feedback_interval;
  guint feedback_timer;
  State state;
  GQueue frames;
  // Cancelled at dispose: ends the reads and connection attempts that are
  // still running.
  GCancellable *shutdown;
  // Host overrides, null for the mode's own host. With feedback_period_ms, 0 means that
  // feedback_interval, in minutes, sets the period.
  gchar *gateway;
  gchar *feedback;
  GTlsDatabase *database;
  guint feedback_period_ms;
} PushApsClientPrivate;

G_DEFINE_TYPE_WITH_PRIVATE (PushApsClient, push_aps_client, G_TYPE_OBJECT)

// The quark's name is the first argument as written.
// clang-format off
G_DEFINE_QUARK (push-aps-client-error-quark, push_aps_client_error)
// clang-format on

enum {
  PROP_0,
  PROP_MODE,
  PROP_SSL_CERT_FILE,
  PROP_SSL_KEY_FILE,
  PROP_TLS_CERTIFICATE,
  PROP_FEEDBACK_INTERVAL,
  N_PROPS
};

// Index 0 stays empty, since GObject reserves property id 0.
static GParamSpec *props[N_PROPS];

enum {
  IDENTITY_REMOVED,
  N_SIGNALS
};

static guint signals[N_SIGNALS];

static PushApsClientPrivate *
client_priv (PushApsClient *client)
{
  return static_cast<PushApsClientPrivate *> (push_aps_client_get_instance_private (client));
}

static void push_aps_client_connect_async (PushApsClient *client);
static void push_aps_client_read_gateway (PushApsClient *client);

/* ---- Credentials ---- */

static void
push_aps_client_try_load_tls (PushApsClient *client)
{
  // Both file setters call this, so the order in which the two paths arrive does not matter: the
  // first call finds the other path missing and returns, the second loads the pair.
  PushApsClientPrivate *priv = client_priv (client);
  if (!priv->ssl_cert_file || !priv->ssl_key_file)
    return;
  GError *error = nullptr;
  GTlsCertificate *certificate
      = g_tls_certificate_new_from_files (priv->ssl_cert_file, priv->ssl_key_file, &error);
  if (!certificate)
    {
      // The error is kept rather than freed, and priv->credential_error now owns it. A certificate
      // that was already set stays in place.
      g_warning (_ ("TLS Certificate Error: %s"), error->message);
      g_clear_error (&priv->credential_error);
      priv->credential_error = error;
      return;
    }
  g_clear_error (&priv->credential_error);
  g_clear_object (&priv->tls_certificate);
  priv->tls_certificate = certificate;
}

/* ---- Sockets ---- */

// At the handshake the TLS connection gets the client certificate (and,
// where one is set, the authorities to check the peer against), both held
// by the socket client itself.
static void
push_aps_client_connect_event_cb (GSocketClient *socket_client, GSocketClientEvent event,
    GSocketConnectable *, GIOStream *connection, gpointer)
{
  // The event signal fires at several stages of a connection. Only at this one is the stream the
  // TLS connection with its handshake still to come, which is the last moment at which a
  // certificate can be offered.
  if (event != G_SOCKET_CLIENT_TLS_HANDSHAKING || !G_IS_TLS_CONNECTION (connection))
    return;
  auto *certificate
      = static_cast<GTlsCertificate *> (g_object_get_data (G_OBJECT (socket_client), "certificate"));
  auto *database = static_cast<GTlsDatabase *> (g_object_get_data (G_OBJECT (socket_client), "database"));
  if (certificate)
    g_tls_connection_set_certificate (G_TLS_CONNECTION (connection), certificate);
  if (database)
    g_tls_connection_set_database (G_TLS_CONNECTION (connection), database);
}

static GSocketClient *
push_aps_client_socket_client (PushApsClient *client)
{
  // Each attempt gets a new socket client, set up from the credentials as they are now. It carries
  // its own references to the certificate and the database, so the event callback needs nothing
  // from the push client, which may be gone by then.
  PushApsClientPrivate *priv = client_priv (client);
  GSocketClient *socket_client = g_socket_client_new ();
  // Only IPv4 addresses of the host are used.
  g_socket_client_set_family (socket_client, G_SOCKET_FAMILY_IPV4);
  g_socket_client_set_protocol (socket_client, G_SOCKET_PROTOCOL_TCP);
  g_socket_client_set_socket_type (socket_client, G_SOCKET_TYPE_STREAM);
  // In seconds, and it applies to I/O on the sockets made here, so it stays in force after the
  // connection is up.
  g_socket_client_set_timeout (socket_client, 60);
  g_socket_client_set_tls (socket_client, TRUE);
  if (priv->tls_certificate)
    g_object_set_data_full (
        G_OBJECT (socket_client), "certificate", g_object_ref (priv->tls_certificate), g_object_unref);
  if (priv->database)
    g_object_set_data_full (
        G_OBJECT (socket_client), "database", g_object_ref (priv->database), g_object_unref);
  g_signal_connect (socket_client, "event", G_CALLBACK (push_aps_client_connect_event_cb), nullptr);
  return socket_client;
}

// The override from push_aps_client_set_peers comes first, then the host of the mode. It is read
// at each attempt, so a change takes effect at the next connection.
static const char *
gateway_host (PushApsClientPrivate *priv)
{
  if (priv->gateway)
    return priv->gateway;
  return priv->mode == PUSH_APS_CLIENT_SANDBOX ? sandbox_gateway : production_gateway;
}

static const char *
feedback_host (PushApsClientPrivate *priv)
{
  if (priv->feedback)
    return priv->feedback;
  return priv->mode == PUSH_APS_CLIENT_SANDBOX ? sandbox_feedback : production_feedback;
}

// The state of an asynchronous socket operation: the client is held weakly,
// so that an operation still running at the client's end finds it gone.
struct SocketOp {
  // A weak reference has to be initialised and cleared in place, so the structure lives on the
  // heap and is passed by pointer from start to callback.
  GWeakRef client;
  // Null while a connection is being made. For a read it holds a reference, which keeps the stream
  // alive until the callback has run.
  GIOStream *connection;
  // Sized for the larger of the two records; a gateway read uses the first 6 bytes. It must
  // outlive the asynchronous read, so the operation is freed in the callback and not before.
  guint8 buffer[feedback_record_size];
};

// Takes a reference of its own to the connection, if there is one. The callback of the operation
// owns the result and ends it with socket_op_free, or hands it on to the next read.
static SocketOp *
socket_op_new (PushApsClient *client, GIOStream *connection)
{
  auto *op = g_new0 (SocketOp, 1);
  g_weak_ref_init (&op->client, client);
  op->connection = connection ? G_IO_STREAM (g_object_ref (connection)) : nullptr;
  return op;
}

static void
socket_op_free (SocketOp *op)
{
  g_weak_ref_clear (&op->client);
  g_clear_object (&op->connection);
  g_free (op);
}

/* ---- Requests ---- */

/* Marks the pending delivery of FRAME (its request id follows the command
 * byte) as sent to the gateway, or keeps why it could not be. */
static void
push_aps_client_mark_sent (PushApsClient *client, GByteArray *frame, const GError *error)
{
  PushApsClientPrivate *priv = client_priv (client);
  // Puts the id together from its big-endian bytes: 00 00 01 02 gives 1 << 8 | 2 = 258. The shifts
  // work on any host and need no alignment.
  guint32 id = guint32 (frame->data[1]) << 24 | guint32 (frame->data[2]) << 16 | guint32 (frame->data[3]) << 8
               | frame->data[4];
  auto *task = priv->pending ? static_cast<GTask *> (g_hash_table_lookup (priv->pending, &id)) : nullptr;
  // The request may be finished already, for instance when its timer ran out while the frame
  // waited in the queue.
  if (!task)
    return;
  // The outcome is stored on the task and not returned yet: a written frame can still be refused
  // by the gateway. push_aps_client_complete_result reads both keys when the second is over.
  if (error)
    g_object_set_data_full (
        G_OBJECT (task), "send-error", g_error_copy (error), reinterpret_cast<GDestroyNotify> (g_error_free));
  else
    g_object_set_data (G_OBJECT (task), "sent", GINT_TO_POINTER (TRUE));
}

// Needs a live priv->connection, so it is called only in STATE_CONNECTED. The write is
// synchronous: it returns once the whole frame is out or has failed, so frames cannot mix on the
// stream and the result can be noted at once.
static void
push_aps_client_write (PushApsClient *client, GByteArray *frame)
{
  PushApsClientPrivate *priv = client_priv (client);
  GError *error = nullptr;
  GOutputStream *output = g_io_stream_get_output_stream (priv->connection);
  if (!g_output_stream_write_all (output, frame->data, frame->len, nullptr, nullptr, &error))
    {
      g_warning (_ ("Failed to write to APS stream: %s"), error->message);
      // The task gets a copy of the error, because this function frees its own.
      push_aps_client_mark_sent (client, frame, error);
      g_error_free (error);
      return;
    }
  push_aps_client_mark_sent (client, frame, nullptr);
}

// The queue takes its own reference, so the caller still drops the one it has.
static void
push_aps_client_queue (PushApsClient *client, GByteArray *frame)
{
  g_queue_push_tail (&client_priv (client)->frames, g_byte_array_ref (frame));
}

// Sends the waiting frames in the order they were queued. It runs once the connection is in place;
// each popped frame carries the queue's reference, which is released after the write.
static void
push_aps_client_flush (PushApsClient *client)
{
  PushApsClientPrivate *priv = client_priv (client);
  while (auto *frame = static_cast<GByteArray *> (g_queue_pop_head (&priv->frames)))
    {
      push_aps_client_write (client, frame);
      g_byte_array_unref (frame);
    }
}

// Layout: command, id, expiry, token length, token, payload length, payload. A token of 64 hex
// digits and a payload of 20 bytes give 1 + 4 + 4 + 2 + 32 + 2 + 20 = 65 bytes. The caller must
// have checked that the digits are even in number and that both lengths fit 16 bits. The caller
// owns the returned array.
static GByteArray *
push_aps_client_encode (
    guint32 request_id, GDateTime *expires_at, const char *device_token, const char *payload)
{
  // 64 is only the space reserved at first; the array grows as needed.
  GByteArray *frame = g_byte_array_sized_new (64);
  const guint8 command = 1;
  g_byte_array_append (frame, &command, 1);
  append_be32 (frame, request_id);
  // A message without an expiry date sends 0.
  append_be32 (frame, expires_at ? guint32 (g_date_time_to_unix (expires_at)) : 0);
  gsize token_length = strlen (device_token) / 2;
  append_be16 (frame, guint16 (token_length));
  for (gsize i = 0; i < token_length; i++)
    {
      // Two digits make one byte, the high half first: "a7" gives 10 << 4 | 7 = 0xa7.
      guint8 byte = guint8 (nibble (device_token[2 * i]) << 4 | nibble (device_token[2 * i + 1]));
      g_byte_array_append (frame, &byte, 1);
    }
  // The terminating null is neither counted nor sent.
  gsize payload_length = strlen (payload);
  append_be16 (frame, guint16 (payload_length));
  g_byte_array_append (frame, reinterpret_cast<const guint8 *> (payload), guint (payload_length));
  return frame;
}

// The request's timer: no error response named it within a second.  It
// was delivered only if its frame went out; one that never did fails.
static gboolean
push_aps_client_complete_result (gpointer data)
{
  auto *task = static_cast<GTask *> (data);
  auto *client = PUSH_APS_CLIENT (g_task_get_source_object (task));
  PushApsClientPrivate *priv = client_priv (client);
  guint32 id = GPOINTER_TO_UINT (g_object_get_data (G_OBJECT (task), "request-id"));
  // The id alone is not enough: the entry must still be this very task. If the gateway's answer or
  // dispose took it out first, the delivery has its outcome and the timer has nothing to do.
  if (priv->pending && g_hash_table_lookup (priv->pending, &id) == task)
    {
      // Removing the entry drops the table's reference, so one is taken first for
      // push_task_return_in_idle. The timer's own reference is released by its destroy notify.
      g_object_ref (task);
      g_hash_table_remove (priv->pending, &id);
      GError *error = nullptr;
      // Neither key is set when the frame was still queued; the text then says "no connection". A
      // failed write left its reason under "send-error".
      if (!g_object_get_data (G_OBJECT (task), "sent"))
        {
          auto *why = static_cast<const GError *> (g_object_get_data (G_OBJECT (task), "send-error"));
          error = g_error_new (G_IO_ERROR, G_IO_ERROR_NOT_CONNECTED,
              _ ("Notification not sent to the gateway: %s"), why ? why->message : _ ("no connection"));
        }
      push_task_return_in_idle (task, error);
    }
  return G_SOURCE_REMOVE;
}

static void
push_aps_client_dispatch_error (PushApsClient *client, guint8 status, guint32 id)
{
  PushApsClientPrivate *priv = client_priv (client);
  gpointer key, value;
  // Stealing takes the entry out without running the table's destroy functions, so the key is
  // freed here and the table's reference to the task passes to push_task_return_in_idle. An id
  // that is not pending, such as one whose timer has run out, is ignored.
  if (!priv->pending || !g_hash_table_steal_extended (priv->pending, &id, &key, &value))
    return;
  g_free (key);
  auto *task = static_cast<GTask *> (value);
  auto *device_token = static_cast<const char *> (g_object_get_data (G_OBJECT (task), "device-token"));
  if (status == PUSH_APS_CLIENT_ERROR_INVALID_TOKEN && device_token)
    {
      // The task keeps the token as text and not the identity it was given, so the handlers get a
      // new identity that lives for the emission. They run here, before the delivery's callback,
      // which waits for an idle turn.
      PushApsIdentity *identity = push_aps_identity_new (device_token);
      g_signal_emit (client, signals[IDENTITY_REMOVED], 0, identity);
      g_object_unref (identity);
    }
  push_task_return_in_idle (
      task, g_error_new_literal (PUSH_APS_CLIENT_ERROR, status, status_message (status)));
}

// The gateway ended the stream: what it did not refuse counts as delivered.
static void
push_aps_client_dispatch (PushApsClient *client)
{
  PushApsClientPrivate *priv = client_priv (client);
  if (!priv->pending)
    return;
  GHashTableIter iter;
  gpointer key, value;
  g_hash_table_iter_init (&iter, priv->pending);
  while (g_hash_table_iter_next (&iter, &key, &value))
    {
      // The iterator's own steal is the way to take entries out during the walk. The callbacks run
      // later from idle, so none of them can change the table while it is being walked.
      g_hash_table_iter_steal (&iter);
      g_free (key);
      push_task_return_in_idle (static_cast<GTask *> (value), nullptr);
    }
}

static void
push_aps_client_read_gateway_cb (GObject *source, GAsyncResult *result, gpointer data)
{
  auto *op = static_cast<SocketOp *> (data);
  gsize length = 0;
  GError *error = nullptr;
  gboolean ok = g_input_stream_read_all_finish (G_INPUT_STREAM (source), result, &length, &error);
  // On success this is a strong reference, which keeps the client alive through the signal
  // handlers; it is dropped at the end.
  auto *client = static_cast<PushApsClient *> (g_weak_ref_get (&op->client));
  // An answer is used only if the client is still running on the same connection. The operation's
  // reference keeps the old stream's address from being reused, so comparing the pointers is
  // reliable.
  if (!client || client_priv (client)->state == STATE_SHUTDOWN
      || client_priv (client)->connection != op->connection)
    ;
  else if (!ok)
    ; // A read error stops the reading; the requests complete by their timers.
  else if (length < error_response_size)
    push_aps_client_dispatch (client);
  else
    {
      guint32 id;
      // The id starts at offset 2, after the command and the status. It is copied out because the
      // buffer gives no alignment for a guint32.
      memcpy (&id, op->buffer + 2, 4);
      // Frames of another command are not error responses; they are skipped.
      if (op->buffer[0] == 8)
        push_aps_client_dispatch_error (client, op->buffer[1], GUINT32_FROM_BE (id));
      push_aps_client_read_gateway (client);
    }
  g_clear_error (&error);
  if (client)
    g_object_unref (client);
  socket_op_free (op);
}

// Waits for the next error response. One read is outstanding at a time: the callback starts the
// next after it has handled a full record. Cancelling priv->shutdown ends the wait.
static void
push_aps_client_read_gateway (PushApsClient *client)
{
  PushApsClientPrivate *priv = client_priv (client);
  SocketOp *op = socket_op_new (client, priv->connection);
  g_input_stream_read_all_async (g_io_stream_get_input_stream (priv->connection), op->buffer,
      error_response_size, G_PRIORITY_DEFAULT, priv->shutdown, push_aps_client_read_gateway_cb, op);
}

/* ---- The feedback service ---- */

static void push_aps_client_read_feedback (SocketOp *op);

static void
push_aps_client_read_feedback_cb (GObject *source, GAsyncResult *result, gpointer data)
{
  auto *op = static_cast<SocketOp *> (data);
  gsize length = 0;
  gboolean ok = g_input_stream_read_all_finish (G_INPUT_STREAM (source), result, &length, nullptr);
  auto *client = static_cast<PushApsClient *> (g_weak_ref_get (&op->client));
  guint16 token_length = 0;
  // The length sits after the first four bytes. It is copied before the result is checked, which
  // does no harm: the buffer began zeroed, and the test below uses the value only for a full
  // record.
  memcpy (&token_length, op->buffer + 4, 2);
  if (client && client_priv (client)->state != STATE_SHUTDOWN && ok && length == feedback_record_size
      && GUINT16_FROM_BE (token_length) == feedback_token_size)
    {
      // Two digits for each byte and the null, 2 * 32 + 1 = 65. Each g_snprintf writes three
      // characters, and the next one overwrites its null; the byte 0x0a becomes "0a".
      gchar token[2 * feedback_token_size + 1];
      for (gsize i = 0; i < feedback_token_size; i++)
        g_snprintf (token + 2 * i, 3, "%02x", op->buffer[6 + i]);
      PushApsIdentity *identity = push_aps_identity_new (token);
      g_signal_emit (client, signals[IDENTITY_REMOVED], 0, identity);
      g_object_unref (identity);
      // The strong reference goes before the next read starts, so a waiting read does not keep the
      // client alive. The same operation, with its buffer and connection, is used again.
      g_object_unref (client);
      push_aps_client_read_feedback (op);
      return;
    }
  if (client)
    g_object_unref (client);
  // The end of the stream, an error, a client that is gone or shut down, and a record with another
  // token length all end here, and the feedback connection is closed.
  g_io_stream_close (op->connection, nullptr, nullptr);
  socket_op_free (op);
}

static void
push_aps_client_read_feedback (SocketOp *op)
{
  auto *client = static_cast<PushApsClient *> (g_weak_ref_get (&op->client));
  // The cancellable is held on its own, because dropping the client reference may end the client
  // before the read starts. If the client is already gone, the read runs without one and its
  // callback closes the connection.
  GCancellable *cancellable
      = client ? G_CANCELLABLE (g_object_ref (client_priv (client)->shutdown)) : nullptr;
  if (client)
    g_object_unref (client);
  g_input_stream_read_all_async (g_io_stream_get_input_stream (op->connection), op->buffer,
      feedback_record_size, G_PRIORITY_DEFAULT, cancellable, push_aps_client_read_feedback_cb, op);
  if (cancellable)
    g_object_unref (cancellable);
}

static void
push_aps_client_connect_feedback_cb (GObject *source, GAsyncResult *result, gpointer data)
{
  auto *op = static_cast<SocketOp *> (data);
  GError *error = nullptr;
  GSocketConnection *connection
      = g_socket_client_connect_to_host_finish (G_SOCKET_CLIENT (source), result, &error);
  auto *client = static_cast<PushApsClient *> (g_weak_ref_get (&op->client));
  if (!connection)
    {
      // Dispose cancels running attempts, so a failure after shutdown is expected and gives no
      // warning.
      if (client && client_priv (client)->state != STATE_SHUTDOWN)
        g_warning (_ ("Failed to connect to APS feedback: %s"), error->message);
      g_error_free (error);
      socket_op_free (op);
    }
  else if (!client)
    {
      g_object_unref (connection);
      socket_op_free (op);
    }
  else
    {
      // The operation takes over the connection's reference and becomes the reading operation.
      op->connection = G_IO_STREAM (connection);
      push_aps_client_read_feedback (op);
    }
  if (client)
    g_object_unref (client);
}

// Each tick makes a feedback connection of its own, apart from the gateway's. The timer holds no
// reference to the client, so dispose has to remove it. The first tick comes one full period after
// the gateway connection is made.
static gboolean
push_aps_client_feedback_cb (gpointer data)
{
  auto *client = PUSH_APS_CLIENT (data);
  PushApsClientPrivate *priv = client_priv (client);
  GSocketClient *socket_client = push_aps_client_socket_client (client);
  g_socket_client_connect_to_host_async (socket_client, feedback_host (priv), feedback_port, priv->shutdown,
      push_aps_client_connect_feedback_cb, socket_op_new (client, nullptr));
  g_object_unref (socket_client);
  return G_SOURCE_CONTINUE;
}

/* ---- The gateway connection ---- */

// Runs after every connection attempt: an idle client tries again.
static void
push_aps_client_connect_finish (PushApsClient *client, GError *error)
{
  // Takes ownership of the error, which may be null, and frees it without reporting it.
  g_clear_error (&error);
  if (client_priv (client)->state == STATE_0)
    push_aps_client_connect_async (client);
}

static void
push_aps_client_connect_cb (GObject *source, GAsyncResult *result, gpointer data)
{
  auto *op = static_cast<SocketOp *> (data);
  GError *error = nullptr;
  GSocketConnection *connection
      = g_socket_client_connect_to_host_finish (G_SOCKET_CLIENT (source), result, &error);
  auto *client = static_cast<PushApsClient *> (g_weak_ref_get (&op->client));
  // The operation carried only the weak reference to this callback. It is freed here once, so none
  // of the paths below has to do it.
  socket_op_free (op);
  if (!client)
    {
      g_clear_object (&connection);
      g_clear_error (&error);
      return;
    }
  PushApsClientPrivate *priv = client_priv (client);
  if (!connection)
    {
      // STATE_0 is what makes push_aps_client_connect_finish start another attempt. After shutdown
      // the state must stay as it is, or the client would connect again.
      if (priv->state != STATE_SHUTDOWN)
        priv->state = STATE_0;
    }
  else if (priv->state == STATE_SHUTDOWN)
    g_object_unref (connection);
  else
    {
      priv->state = STATE_CONNECTED;
      g_clear_object (&priv->connection);
      priv->connection = G_IO_STREAM (connection);
      // Reading starts before the queue is flushed, so the answer to a refused first frame already
      // has a reader.
      push_aps_client_read_gateway (client);
      // The timer is made once and kept. Without a period in milliseconds the interval counts in
      // minutes: the default of 10 gives 600 seconds.
      if (!priv->feedback_timer)
        priv->feedback_timer
            = priv->feedback_period_ms
                  ? g_timeout_add (priv->feedback_period_ms, push_aps_client_feedback_cb, client)
                  : g_timeout_add_seconds (priv->feedback_interval * 60, push_aps_client_feedback_cb, client);
      // The connection and the state must be set by now, because the queued frames are written
      // straight to priv->connection.
      push_aps_client_flush (client);
    }
  push_aps_client_connect_finish (client, error);
  g_object_unref (client);
}

static void
push_aps_client_connect_async (PushApsClient *client)
{
  PushApsClientPrivate *priv = client_priv (client);
  if (priv->state != STATE_0)
    {
      g_return_if_fail_warning (G_LOG_DOMAIN, G_STRFUNC, "client->priv->state == STATE_0");
      return;
    }
  // Set before the checks below: push_aps_client_connect_finish starts over when it finds STATE_0,
  // so a missing certificate would otherwise recurse without end.
  priv->state = STATE_CONNECTING;
  if (priv->credential_error)
    {
      push_aps_client_connect_finish (client, g_error_copy (priv->credential_error));
      return;
    }
  if (!priv->tls_certificate)
    {
      push_aps_client_connect_finish (
          client, g_error_new_literal (PUSH_APS_CLIENT_ERROR, PUSH_APS_CLIENT_ERROR_TLS_NOT_AVAILABLE,
                      _ ("TLS has not yet been configured.")));
      return;
    }
  if (priv->connection)
    {
      push_aps_client_connect_finish (
          client, g_error_new_literal (PUSH_APS_CLIENT_ERROR, PUSH_APS_CLIENT_ERROR_ALREADY_CONNECTED,
                      _ ("The client is already connected.")));
      return;
    }
  GSocketClient *socket_client = push_aps_client_socket_client (client);
  g_socket_client_connect_to_host_async (socket_client, gateway_host (priv), gateway_port, priv->shutdown,
      push_aps_client_connect_cb, socket_op_new (client, nullptr));
  // The running operation keeps its own reference to the socket client, which comes back as the
  // callback's source.
  g_object_unref (socket_client);
}

/* ---- The object ---- */

static void
push_aps_client_dispose (GObject *object)
{
  PushApsClient *client = PUSH_APS_CLIENT (object);
  PushApsClientPrivate *priv = client_priv (client);
  // The state changes before anything is cancelled or closed, so callbacks that this sets off find
  // the client shut down. Dispose can run more than once; what is released here is also cleared,
  // so a second run finds nothing left to do.
  priv->state = STATE_SHUTDOWN;
  g_cancellable_cancel (priv->shutdown);
  if (priv->connection)
    {
      g_io_stream_close (priv->connection, nullptr, nullptr);
      g_clear_object (&priv->connection);
    }
  g_queue_clear_full (&priv->frames, (GDestroyNotify) g_byte_array_unref);
  if (priv->pending)
    {
      GHashTable *pending = priv->pending;
      // The field is cleared before the tasks are completed, so timers that fire later find no
      // table and leave the tasks alone.
      priv->pending = nullptr;
      GHashTableIter iter;
      gpointer key, value;
      g_hash_table_iter_init (&iter, pending);
      while (g_hash_table_iter_next (&iter, &key, &value))
        {
          g_hash_table_iter_steal (&iter);
          g_free (key);
          // Each task takes the table's stolen reference along and fails from idle with the
          // shutdown error, whether or not its frame was sent.
          push_task_return_in_idle (static_cast<GTask *> (value),
              g_error_new_literal (PUSH_APS_CLIENT_ERROR, PUSH_APS_CLIENT_ERROR_SHUTDOWN,
                  _ ("Request was cancelled due to shutting down.")));
        }
      g_hash_table_unref (pending);
    }
  if (priv->feedback_timer)
    {
      g_source_remove (priv->feedback_timer);
      priv->feedback_timer = 0;
    }
  g_clear_object (&priv->tls_certificate);
  g_clear_object (&priv->database);
  G_OBJECT_CLASS (push_aps_client_parent_class)->dispose (object);
}

static void
push_aps_client_finalize (GObject *object)
{
  PushApsClientPrivate *priv = client_priv (PUSH_APS_CLIENT (object));
  g_free (priv->ssl_cert_file);
  g_free (priv->ssl_key_file);
  g_clear_error (&priv->credential_error);
  // The cancellable is kept until here, because a second dispose cancels it again.
  g_clear_object (&priv->shutdown);
  g_free (priv->gateway);
  g_free (priv->feedback);
  G_OBJECT_CLASS (push_aps_client_parent_class)->finalize (object);
}

static void
push_aps_client_get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  PushApsClientPrivate *priv = client_priv (PUSH_APS_CLIENT (object));
  switch (id)
    {
    case PROP_MODE:
      g_value_set_enum (value, priv->mode);
      break;
    case PROP_SSL_CERT_FILE:
      g_value_set_string (value, priv->ssl_cert_file);
      break;
    case PROP_SSL_KEY_FILE:
      g_value_set_string (value, priv->ssl_key_file);
      break;
    case PROP_TLS_CERTIFICATE:
      g_value_set_object (value, priv->tls_certificate);
      break;
    case PROP_FEEDBACK_INTERVAL:
      g_value_set_uint (value, priv->feedback_interval);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

// Every property is construct-only, so this runs while the object is being made, with the default
// for each property the application left out.
static void
push_aps_client_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  PushApsClient *client = PUSH_APS_CLIENT (object);
  PushApsClientPrivate *priv = client_priv (client);
  switch (id)
    {
      case PROP_MODE: {
        auto mode = PushApsClientMode (g_value_get_enum (value));
        g_return_if_fail ((mode == PUSH_APS_CLIENT_PRODUCTION) || (mode == PUSH_APS_CLIENT_SANDBOX));
        priv->mode = mode;
        break;
      }
    case PROP_SSL_CERT_FILE:
      g_free (priv->ssl_cert_file);
      priv->ssl_cert_file = g_value_dup_string (value);
      push_aps_client_try_load_tls (client);
      break;
    case PROP_SSL_KEY_FILE:
      g_free (priv->ssl_key_file);
      priv->ssl_key_file = g_value_dup_string (value);
      push_aps_client_try_load_tls (client);
      break;
    case PROP_TLS_CERTIFICATE:
      // Null is ignored. The default null also arrives here when only the files were given, and it
      // must not drop the certificate loaded from them.
      if (auto *certificate = static_cast<GTlsCertificate *> (g_value_get_object (value)))
        {
          g_object_ref (certificate);
          g_clear_object (&priv->tls_certificate);
          priv->tls_certificate = certificate;
        }
      break;
      case PROP_FEEDBACK_INTERVAL: {
        guint feedback_interval = g_value_get_uint (value);
        g_return_if_fail (feedback_interval > 0);
        priv->feedback_interval = feedback_interval;
        break;
      }
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
push_aps_client_class_init (PushApsClientClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->dispose = push_aps_client_dispose;
  object_class->finalize = push_aps_client_finalize;
  object_class->get_property = push_aps_client_get_property;
  object_class->set_property = push_aps_client_set_property;
  auto flags = GParamFlags (G_PARAM_READWRITE | G_PARAM_CONSTRUCT_ONLY | G_PARAM_STATIC_STRINGS);
  // The defaults agree with those in push_aps_client_init. The range of the interval starts at 1,
  // so the period of the feedback timer is not zero.
  props[PROP_MODE] = g_param_spec_enum ("mode", _ ("Mode"), _ ("The mode of the client."),
      PUSH_TYPE_APS_CLIENT_MODE, PUSH_APS_CLIENT_PRODUCTION, flags);
  props[PROP_SSL_CERT_FILE] = g_param_spec_string (
      "ssl-cert-file", _ ("SSL Certificate File"), _ ("Path to SSL certificate file."), nullptr, flags);
  props[PROP_SSL_KEY_FILE]
      = g_param_spec_string ("ssl-key-file", _ ("SSL Key File"), _ ("Path to SSL key file."), nullptr, flags);
  props[PROP_TLS_CERTIFICATE] = g_param_spec_object ("tls-certificate", _ ("TLS Certificate"),
      _ ("A TLS certificate to communicate with."), G_TYPE_TLS_CERTIFICATE, flags);
  props[PROP_FEEDBACK_INTERVAL] = g_param_spec_uint ("feedback-interval", _ ("Feedback Interval"),
      _ ("The interval minutes between feedback connections."), 1, G_MAXUINT, 10, flags);
  g_object_class_install_properties (object_class, N_PROPS, props);
  // The one argument is the removed identity. The signal comes from two places: a gateway answer
  // that refuses a token, and each accepted record of the feedback service.
  signals[IDENTITY_REMOVED] = g_signal_new ("identity-removed", G_TYPE_FROM_CLASS (klass), G_SIGNAL_RUN_FIRST,
      0, nullptr, nullptr, nullptr, G_TYPE_NONE, 1, PUSH_TYPE_APS_IDENTITY);
}

static void
push_aps_client_init (PushApsClient *client)
{
  PushApsClientPrivate *priv = client_priv (client);
  priv->mode = PUSH_APS_CLIENT_PRODUCTION;
  priv->feedback_interval = 10;
  // Keys are heap copies of the 32-bit id. The table owns them and one reference to each task, so
  // code that hands a task on either steals the entry or takes a reference before removing it.
  priv->pending = g_hash_table_new_full (g_int_hash, g_int_equal, g_free, g_object_unref);
  // Ids count up from a random start. They are unsigned, so after 0xffffffff comes 0.
  priv->last_request_id = g_random_int ();
  priv->shutdown = g_cancellable_new ();
  g_queue_init (&priv->frames);
}

// Redirects the client to other hosts, authorities and feedback period. A null host goes back to
// the mode's own, and a period of 0 to the interval property. A connection or timer that already
// exists is not changed.
void
push_aps_client_set_peers (PushApsClient *client, const gchar *gateway, const gchar *feedback,
    GTlsDatabase *database, guint feedback_period_ms)
{
  PushApsClientPrivate *priv = client_priv (client);
  g_free (priv->gateway);
  priv->gateway = g_strdup (gateway);
  g_free (priv->feedback);
  priv->feedback = g_strdup (feedback);
  // The new reference is taken before the old one is dropped, so passing the database already in
  // use does not free it.
  if (database)
    g_object_ref (database);
  g_clear_object (&priv->database);
  priv->database = database;
  priv->feedback_period_ms = feedback_period_ms;
}

PushApsClientMode
push_aps_client_get_mode (PushApsClient *client)
{
  // clang-format off
  g_return_val_if_fail (PUSH_IS_APS_CLIENT(client), PushApsClientMode (0));
  // clang-format on
  return client_priv (client)->mode;
}

// The string belongs to the client; the caller must not free it.
const gchar *
push_aps_client_get_ssl_cert_file (PushApsClient *client)
{
  // clang-format off
  g_return_val_if_fail (PUSH_IS_APS_CLIENT(client), nullptr);
  // clang-format on
  return client_priv (client)->ssl_cert_file;
}

const gchar *
push_aps_client_get_ssl_key_file (PushApsClient *client)
{
  // clang-format off
  g_return_val_if_fail (PUSH_IS_APS_CLIENT(client), nullptr);
  // clang-format on
  return client_priv (client)->ssl_key_file;
}

// Null until a certificate has been set or loaded, and again after dispose. The caller gets no
// reference of its own.
GTlsCertificate *
push_aps_client_get_tls_certificate (PushApsClient *client)
{
  // clang-format off
  g_return_val_if_fail (PUSH_IS_APS_CLIENT(client), nullptr);
  // clang-format on
  return client_priv (client)->tls_certificate;
}

guint
push_aps_client_get_feedback_interval (PushApsClient *client)
{
  // clang-format off
  g_return_val_if_fail (PUSH_IS_APS_CLIENT(client), 0);
  // clang-format on
  return client_priv (client)->feedback_interval;
}

// Checks the request, registers it as pending and then writes or queues its frame. The outcome
// comes from whichever is first: an error response, the end of the stream, the one-second timer or
// dispose. The cancellable goes to the task and does not hold back a frame. A callback is
// required.
void
push_aps_client_deliver_async (PushApsClient *client, PushApsIdentity *identity, PushApsMessage *message,
    GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data)
{
  // clang-format off
  g_return_if_fail (PUSH_IS_APS_CLIENT(client));
  // clang-format on
  // clang-format off
  g_return_if_fail (PUSH_IS_APS_IDENTITY(identity));
  // clang-format on
  // clang-format off
  g_return_if_fail (PUSH_IS_APS_MESSAGE(message));
  // clang-format on
  // clang-format off
  g_return_if_fail (!cancellable || G_IS_CANCELLABLE(cancellable));
  // clang-format on
  g_return_if_fail (callback);

  PushApsClientPrivate *priv = client_priv (client);
  GTask *task = g_task_new (client, cancellable, callback, user_data);
  g_task_set_source_tag (task, reinterpret_cast<gpointer> (push_aps_client_deliver_async));
  if (priv->credential_error)
    {
      // Failures found here also complete from idle, so the callback does not run before this
      // function has returned.
      push_task_return_in_idle (task, g_error_copy (priv->credential_error));
      return;
    }
  const gchar *device_token = push_aps_identity_get_device_token (identity);
  // Two hex digits make one byte, so an odd number of them cannot be a token.
  if (!device_token || strlen (device_token) % 2)
    {
      g_return_if_fail_warning (G_LOG_DOMAIN, G_STRFUNC, "device_token");
      push_task_return_in_idle (
          task, g_error_new_literal (PUSH_APS_CLIENT_ERROR, PUSH_APS_CLIENT_ERROR_INVALID_TOKEN_SIZE,
                    status_message (PUSH_APS_CLIENT_ERROR_INVALID_TOKEN_SIZE)));
      return;
    }
  // Lengths travel in 16 bits: a longer token or payload cannot be framed.
  const gchar *payload = push_aps_message_get_json (message);
  // The token counts in bytes after decoding: 131072 digits are 65536 bytes, one more than fits.
  // If both are too long, the payload's error is reported.
  if (strlen (device_token) / 2 > G_MAXUINT16 || strlen (payload) > G_MAXUINT16)
    {
      PushApsClientError code = strlen (payload) > G_MAXUINT16 ? PUSH_APS_CLIENT_ERROR_INVALID_PAYLOAD_SIZE
                                                               : PUSH_APS_CLIENT_ERROR_INVALID_TOKEN_SIZE;
      push_task_return_in_idle (
          task, g_error_new_literal (PUSH_APS_CLIENT_ERROR, code, status_message (code)));
      return;
    }

  // The first delivery opens the connection; making a client does not.
  if (priv->state == STATE_0)
    push_aps_client_connect_async (client);

  guint32 request_id = ++priv->last_request_id;
  // A copy, since the identity may change or go away before the gateway answers.
  // push_aps_client_dispatch_error builds the removed identity from it.
  g_object_set_data_full (G_OBJECT (task), "device-token", g_strdup (device_token), g_free);
  g_object_set_data (G_OBJECT (task), "request-id", GUINT_TO_POINTER (request_id));
  GByteArray *frame
      = push_aps_client_encode (request_id, push_aps_message_get_expires_at (message), device_token, payload);
  if (priv->pending)
    {
      // The key has to be copied to the heap, as request_id ends with this call. The table and the
      // timer each take a reference to the task.
      g_hash_table_replace (priv->pending, g_memdup2 (&request_id, sizeof request_id), g_object_ref (task));
      // The second counts from this call and not from the write, so a frame still waiting for its
      // connection by then is reported as not sent.
      g_timeout_add_full (
          G_PRIORITY_DEFAULT, 1000, push_aps_client_complete_result, g_object_ref (task), g_object_unref);
    }
  if (priv->state == STATE_CONNECTED)
    push_aps_client_write (client, frame);
  else if (priv->state != STATE_SHUTDOWN)
    push_aps_client_queue (client, frame);
  // The queue, the table and the timer hold what they need; these two calls drop this function's
  // own references.
  g_byte_array_unref (frame);
  g_object_unref (task);
}

gboolean
push_aps_client_deliver_finish (PushApsClient *client, GAsyncResult *result, GError **error)
{
  // clang-format off
  g_return_val_if_fail (PUSH_IS_APS_CLIENT(client), FALSE);
  // clang-format on
  g_return_val_if_fail (g_task_is_valid (result, client), FALSE);
  // Returns TRUE, or FALSE and moves the error to the caller. It may be a PUSH_APS_CLIENT_ERROR,
  // G_IO_ERROR_NOT_CONNECTED for a frame that was not sent, or the error from loading the
  // certificate files.
  return g_task_propagate_boolean (G_TASK (result), error);
}
