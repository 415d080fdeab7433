#include "xedalun/mongo-server.h"

#include <malloc.h>
#include <string.h>
#include <sys/socket.h>

#include <atomic>

#include "xedalun/mongo-protocol.h"

/* A reply on its way to the client: its bytes, how many of them went out,
   and the request it answers, for "request-finished".  */
struct OutgoingReply {
  guint8 *bytes;
  gsize length;
  gsize written;
  MongoMessage *request;
  gsize held; /* what it holds beside the bytes still to write (see outgoing_charge) */
};

struct _MongoClientContext {
  gint ref_count;
  GCancellable *cancellable;
  GIOStream *io_stream;
  GOutputStream *output; /* the connection's own, written without blocking */
  GWeakRef server;
  GByteArray *body;       /* what arrived of the message after its header */
  gsize body_have;        /* bytes of the body read so far */
  GSource *stall_source;  /* drops a client that stops in the middle of a message */
  GQueue outgoing;        /* OutgoingReply, oldest first */
  gsize queued;           /* what the outgoing replies not yet written hold */
  GSource *room_source;   /* waits for room in the socket to write more */
  gboolean writing;       /* the outgoing replies are being written */
  gboolean reading_held;  /* the next request waits until the client reads */
  MongoMessage *handling; /* the request whose handlers run, while they do */
  gboolean answered;      /* a handler wrote the reply to it */
  gboolean failed;
  guint8 header[16];
};

G_DEFINE_BOXED_TYPE (
    MongoClientContext, mongo_client_context, mongo_client_context_ref, mongo_client_context_unref)

typedef struct {
  GHashTable *clients; /* connection -> MongoClientContext */
  guint64 unread;      /* what the replies queued for all clients, not yet written, hold */
  guint64 max_unread;  /* the bound on them: past it the clients holding most are closed */
  gboolean shed_logged;
} MongoServerPrivate;

enum {
  PROP_0,
  PROP_MAX_UNREAD_BYTES,
  PROP_UNREAD_BYTES,
  N_PROPS
};
static GParamSpec *properties[N_PROPS];

G_DEFINE_TYPE_WITH_PRIVATE (MongoServer, mongo_server, G_TYPE_SOCKET_SERVICE)

enum {
  SIGNAL_REQUEST_STARTED,
  SIGNAL_REQUEST_FINISHED,
  SIGNAL_REQUEST_READ,
  SIGNAL_REQUEST_REPLY,
  SIGNAL_REQUEST_MSG,
  SIGNAL_REQUEST_UPDATE,
  SIGNAL_REQUEST_INSERT,
  SIGNAL_REQUEST_QUERY,
  SIGNAL_REQUEST_GETMORE,
  SIGNAL_REQUEST_DELETE,
  SIGNAL_REQUEST_KILL_CURSORS,
  N_SIGNALS
};
static guint signals[N_SIGNALS];

static void read_header (MongoClientContext *client);

namespace {

/* A body is read in pieces of at most this size and grows only by what
   arrived: a header may claim up to the largest message, and a client that
   sends headers alone must not make us hold that much for each of them.  */
constexpr gsize BODY_CHUNK = 64 * 1024;

/* Seconds a client may pause in the middle of a message before we drop
   it, which frees what it sent so far.  */
constexpr guint STALL_SECONDS = 30;

/* Bytes of replies a client may leave unread before its next request
   waits until it reads: a client that sends and never reads would
   otherwise have us hold every reply it asked for.  Replies go out as the
   socket takes them, never blocking the other clients.  */
constexpr gsize QUEUED_REPLY_LIMIT = 1024 * 1024;

/* What all clients together may leave unread: one reply of the largest
   size and then some.  */
constexpr guint64 DEFAULT_MAX_UNREAD = 64 * 1024 * 1024;

/* What a queued reply holds beside its own bytes and the documents of the
   messages it keeps (counted apart, see held_by_message): its record and
   the objects of the request it answers and of the reply message that
   request keeps (about 850 bytes for a small query, measured; rounded
   up).  Without it a client asking for many small replies would hold
   several times the bytes counted.  */
constexpr gsize HELD_PER_REPLY = 1024;

/* Once the replies dropped with closed clients add up to this much, the
   freed memory goes back to the system, which the allocator would
   otherwise keep for the process.  */
constexpr gsize RELEASE_AFTER_DROP = 4 * 1024 * 1024;

MongoServerPrivate *
server_private (MongoServer *server)
{
  return static_cast<MongoServerPrivate *> (mongo_server_get_instance_private (server));
}

/* Adds CHANGE to the bytes of replies CLIENT has not read, and to its
   server's count of them.  */
void
count_unread (MongoClientContext *client, gint64 change)
{
  client->queued += change;
  MongoServer *server = MONGO_SERVER (g_weak_ref_get (&client->server));
  if (server)
    {
      server_private (server)->unread += change;
      g_object_unref (server);
    }
}

guint32
le32 (const guint8 *p)
{
  guint32 v;
  memcpy (&v, p, 4);
  return GUINT32_FROM_LE (v);
}

void
stop_stall_timer (MongoClientContext *client)
{
  if (client->stall_source)
    {
      g_source_destroy (client->stall_source);
      g_clear_pointer (&client->stall_source, g_source_unref);
    }
}

/* What the documents of MESSAGE hold: twice their lengths, as a document
   grown by appending may have taken up to that.  */
gsize
held_by_message (MongoMessage *message)
{
  gsize length = 0;
  auto add = [&length] (const MongoBson *document) {
    if (document)
      length += document->len;
  };
  if (!message)
    return 0;
  if (MONGO_IS_MESSAGE_REPLY (message))
    for (GList *l = mongo_message_reply_get_documents (MONGO_MESSAGE_REPLY (message)); l; l = l->next)
      add (static_cast<const MongoBson *> (l->data));
  else if (MONGO_IS_MESSAGE_QUERY (message))
    {
      add (mongo_message_query_get_query (MONGO_MESSAGE_QUERY (message)));
      add (mongo_message_query_get_fields (MONGO_MESSAGE_QUERY (message)));
    }
  else if (MONGO_IS_MESSAGE_INSERT (message))
    for (GList *l = mongo_message_insert_get_documents (MONGO_MESSAGE_INSERT (message)); l; l = l->next)
      add (static_cast<const MongoBson *> (l->data));
  return 2 * length;
}

/* What OUT still counts against the limits: its bytes not yet written and,
   until it is written whole, what it holds beside them (the rest of their
   buffer, and the request it answers with the reply attached to it).  */
gsize
outgoing_charge (const OutgoingReply *out)
{
  return out->written < out->length ? out->length - out->written + out->held : 0;
}

void
free_outgoing (gpointer data)
{
  auto *out = static_cast<OutgoingReply *> (data);
  g_free (out->bytes);
  g_object_unref (out->request);
  g_free (out);
}

/* Drops the replies not yet written and stops waiting to write them.  */
void
drop_outgoing (MongoClientContext *client)
{
  if (client->room_source)
    {
      g_source_destroy (client->room_source);
      g_clear_pointer (&client->room_source, g_source_unref);
    }
  gsize dropped = client->queued;
  g_queue_clear_full (&client->outgoing, free_outgoing);
  count_unread (client, -static_cast<gint64> (client->queued));
  static std::atomic<gsize> dropped_since_release{ 0 };
  if (dropped_since_release.fetch_add (dropped) + dropped >= RELEASE_AFTER_DROP)
    {
      dropped_since_release = 0;
      malloc_trim (0);
    }
}

/* Ends a client: its connection is closed and its server forgets it, so
   that what it held goes as soon as its last pending callback is done (a
   server keeps only the clients it still serves).  A read still pending,
   as a stalled client's is, ends with the cancellation, after which the
   stream can close.  */
void
close_client (MongoClientContext *client)
{
  stop_stall_timer (client);
  drop_outgoing (client);
  client->failed = TRUE;
  g_cancellable_cancel (client->cancellable);
  g_io_stream_close (client->io_stream, NULL, NULL);
  MongoServer *server = MONGO_SERVER (g_weak_ref_get (&client->server));
  if (server)
    {
      g_hash_table_remove (server_private (server)->clients, client->io_stream);
      g_object_unref (server);
    }
}

/* While the replies the server's clients have not read are over its bound,
   closes the client holding the most of them (which frees them); the
   first time, says so.  */
void
shed_unread (MongoServer *server)
{
  MongoServerPrivate *priv = server_private (server);
  if (priv->unread <= priv->max_unread)
    return;
  if (!priv->shed_logged)
    g_warning ("Clients left %" G_GUINT64_FORMAT
               " bytes of replies unread, over the bound of %" G_GUINT64_FORMAT
               "; closing the connections holding the most of them",
        priv->unread, priv->max_unread);
  priv->shed_logged = TRUE;
  while (priv->unread > priv->max_unread)
    {
      MongoClientContext *most = NULL;
      GHashTableIter iter;
      gpointer value;
      g_hash_table_iter_init (&iter, priv->clients);
      while (g_hash_table_iter_next (&iter, NULL, &value))
        {
          auto *client = static_cast<MongoClientContext *> (value);
          if (!most || client->queued > most->queued)
            most = client;
        }
      if (!most || most->queued == 0)
        break;
      close_client (most);
    }
}

GType
class_for_operation (guint32 operation)
{
  switch (operation)
    {
    case MONGO_OPERATION_REPLY:
      return MONGO_TYPE_MESSAGE_REPLY;
    case MONGO_OPERATION_MSG:
      return MONGO_TYPE_MESSAGE_MSG;
    case MONGO_OPERATION_UPDATE:
      return MONGO_TYPE_MESSAGE_UPDATE;
    case MONGO_OPERATION_INSERT:
      return MONGO_TYPE_MESSAGE_INSERT;
    case MONGO_OPERATION_QUERY:
      return MONGO_TYPE_MESSAGE_QUERY;
    case MONGO_OPERATION_GETMORE:
      return MONGO_TYPE_MESSAGE_GETMORE;
    case MONGO_OPERATION_DELETE:
      return MONGO_TYPE_MESSAGE_DELETE;
    case MONGO_OPERATION_KILL_CURSORS:
      return MONGO_TYPE_MESSAGE_KILL_CURSORS;
    default:
      return G_TYPE_INVALID;
    }
}

void
handle_body (MongoClientContext *client)
{
  guint32 length = le32 (client->header);
  GType type = class_for_operation (le32 (client->header + 12));
  if (type == G_TYPE_INVALID)
    {
      close_client (client);
      return;
    }
  MongoMessage *message
      = MONGO_MESSAGE (g_object_new (type, "request-id", static_cast<gint> (le32 (client->header + 4)),
          "response-to", static_cast<gint> (le32 (client->header + 8)), NULL));
  g_object_ref_sink (message);
  if (!mongo_message_load_from_data (message, client->body->data, length - 16))
    {
      g_object_unref (message);
      close_client (client);
      return;
    }
  MongoServer *server = MONGO_SERVER (g_weak_ref_get (&client->server));
  client->handling = message;
  client->answered = FALSE;
  if (server)
    {
      gboolean handled = FALSE;
      g_signal_emit (server, signals[SIGNAL_REQUEST_READ], 0, client, message, &handled);
      g_object_unref (server);
    }
  client->handling = NULL;
  /* A handler that wrote the reply itself has answered the request: it is
     not answered again.  */
  if ((type == MONGO_TYPE_MESSAGE_QUERY || type == MONGO_TYPE_MESSAGE_GETMORE)
      && !_mongo_message_get_paused (message) && !client->answered)
    {
      if (!mongo_message_get_reply (message))
        {
          MongoBson *denied = mongo_bson_new_empty ();
          mongo_bson_append_string (denied, "$err", "Your request is denied.");
          mongo_bson_append_int (denied, "code", 0);
          mongo_message_set_reply_bson (message, MONGO_REPLY_QUERY_FAILURE, denied);
          mongo_bson_unref (denied);
        }
      mongo_client_context_write (client, message, mongo_message_get_reply (message));
    }
  g_object_unref (message);
  /* The body of a large request does not stay with the client.  */
  if (client->body->len > BODY_CHUNK)
    {
      g_byte_array_unref (client->body);
      client->body = g_byte_array_new ();
    }
  g_byte_array_set_size (client->body, 0);
  client->body_have = 0;
  memset (client->header, 0, sizeof client->header);
  if (client->queued > QUEUED_REPLY_LIMIT)
    client->reading_held = TRUE;
  else
    read_header (client);
}

void write_outgoing (MongoClientContext *client);

gboolean
on_room (GObject *, gpointer user_data)
{
  MongoClientContext *client = static_cast<MongoClientContext *> (user_data);
  g_clear_pointer (&client->room_source, g_source_unref);
  write_outgoing (client);
  return G_SOURCE_REMOVE;
}

/* Writes what the socket takes of the outgoing replies, oldest first,
   emitting "request-finished" for each one that went out whole; what it
   does not take yet goes out when it has room.  A client whose unread
   replies fell back under the limit has its next request read.  */
void
write_outgoing (MongoClientContext *client)
{
  if (client->writing)
    return;
  client->writing = TRUE;
  mongo_client_context_ref (client);
  GPollableOutputStream *output = G_POLLABLE_OUTPUT_STREAM (client->output);
  OutgoingReply *out;
  while (!client->failed && (out = static_cast<OutgoingReply *> (g_queue_peek_head (&client->outgoing))))
    {
      GError *error = NULL;
      gssize n = g_pollable_output_stream_write_nonblocking (
          output, out->bytes + out->written, out->length - out->written, client->cancellable, &error);
      if (n < 0)
        {
          if (g_error_matches (error, G_IO_ERROR, G_IO_ERROR_WOULD_BLOCK))
            {
              client->room_source = g_pollable_output_stream_create_source (output, client->cancellable);
              g_source_set_callback (client->room_source, G_SOURCE_FUNC (on_room),
                  mongo_client_context_ref (client),
                  reinterpret_cast<GDestroyNotify> (mongo_client_context_unref));
              g_source_attach (client->room_source, g_main_context_get_thread_default ());
            }
          else
            close_client (client);
          g_error_free (error);
          break;
        }
      gsize before = outgoing_charge (out);
      out->written += static_cast<gsize> (n);
      count_unread (client, -static_cast<gint64> (before - outgoing_charge (out)));
      if (out->written < out->length)
        continue;
      g_queue_pop_head (&client->outgoing);
      MongoServer *server = MONGO_SERVER (g_weak_ref_get (&client->server));
      if (server)
        {
          g_signal_emit (server, signals[SIGNAL_REQUEST_FINISHED], 0, client, out->request);
          g_object_unref (server);
        }
      free_outgoing (out);
    }
  client->writing = FALSE;
  if (!client->failed && client->reading_held && client->queued <= QUEUED_REPLY_LIMIT)
    {
      client->reading_held = FALSE;
      read_header (client);
    }
  mongo_client_context_unref (client);
}

gboolean
on_stall (gpointer user_data)
{
  MongoClientContext *client = static_cast<MongoClientContext *> (user_data);
  g_clear_pointer (&client->stall_source, g_source_unref);
  close_client (client);
  return G_SOURCE_REMOVE;
}

/* (Re)starts the stall timer: whenever bytes of a message arrive. */
void
restart_stall_timer (MongoClientContext *client)
{
  stop_stall_timer (client);
  client->stall_source = g_timeout_source_new_seconds (STALL_SECONDS);
  g_source_set_callback (client->stall_source, on_stall, client, NULL);
  g_source_attach (client->stall_source, g_main_context_get_thread_default ());
}

void on_body_read (GObject *source, GAsyncResult *result, gpointer user_data);

void
read_body (MongoClientContext *client)
{
  gsize have = client->body_have;
  gsize chunk = MIN (BODY_CHUNK, le32 (client->header) - 16 - have);
  g_byte_array_set_size (client->body, have + chunk);
  g_input_stream_read_async (g_io_stream_get_input_stream (client->io_stream), client->body->data + have,
      chunk, G_PRIORITY_DEFAULT, client->cancellable, on_body_read, mongo_client_context_ref (client));
}

void
on_body_read (GObject *source, GAsyncResult *result, gpointer user_data)
{
  MongoClientContext *client = static_cast<MongoClientContext *> (user_data);
  gssize got = g_input_stream_read_finish (G_INPUT_STREAM (source), result, NULL);
  if (got <= 0)
    close_client (client);
  else
    {
      client->body_have += got;
      g_byte_array_set_size (client->body, client->body_have);
      if (client->body_have < le32 (client->header) - 16)
        {
          restart_stall_timer (client);
          read_body (client);
        }
      else
        {
          stop_stall_timer (client);
          handle_body (client);
        }
    }
  mongo_client_context_unref (client);
}

void
on_header_read (GObject *source, GAsyncResult *result, gpointer user_data)
{
  MongoClientContext *client = static_cast<MongoClientContext *> (user_data);
  gsize read = 0;
  gboolean ok = g_input_stream_read_all_finish (G_INPUT_STREAM (source), result, &read, NULL);
  guint32 length = le32 (client->header);
  /* A length over the cap would make us allocate whatever a client claims. */
  if (!ok || read != 16 || length <= 16 || length > MONGO_PROTOCOL_MAX_MESSAGE_SIZE)
    close_client (client);
  else
    {
      restart_stall_timer (client);
      read_body (client);
    }
  mongo_client_context_unref (client);
}

} // namespace

static void
read_header (MongoClientContext *client)
{
  if (client->failed)
    return;
  g_input_stream_read_all_async (g_io_stream_get_input_stream (client->io_stream), client->header, 16,
      G_PRIORITY_DEFAULT, client->cancellable, on_header_read, mongo_client_context_ref (client));
}

MongoClientContext *
mongo_client_context_ref (MongoClientContext *client)
{
  g_return_val_if_fail (client != NULL, NULL);
  g_return_val_if_fail (client->ref_count > 0, NULL);
  g_atomic_int_inc (&client->ref_count);
  return client;
}

void
mongo_client_context_unref (MongoClientContext *client)
{
  g_return_if_fail (client != NULL);
  g_return_if_fail (client->ref_count > 0);
  if (!g_atomic_int_dec_and_test (&client->ref_count))
    return;
  g_queue_clear_full (&client->outgoing, free_outgoing);
  g_object_unref (client->cancellable);
  g_object_unref (client->io_stream);
  g_object_unref (client->output);
  g_weak_ref_clear (&client->server);
  stop_stall_timer (client);
  g_byte_array_unref (client->body);
  g_free (client);
}

gchar *
mongo_client_context_get_uri (MongoClientContext *client)
{
  g_return_val_if_fail (client != NULL, NULL);
  if (!G_IS_SOCKET_CONNECTION (client->io_stream))
    return NULL;
  GSocketAddress *address
      = g_socket_connection_get_remote_address (G_SOCKET_CONNECTION (client->io_stream), NULL);
  if (!G_IS_INET_SOCKET_ADDRESS (address))
    {
      g_clear_object (&address);
      return NULL;
    }
  GInetSocketAddress *inet = G_INET_SOCKET_ADDRESS (address);
  gchar *host = g_inet_address_to_string (g_inet_socket_address_get_address (inet));
  gchar *uri = g_strdup_printf ("%s:%u", host, g_inet_socket_address_get_port (inet));
  g_free (host);
  g_object_unref (address);
  return uri;
}

void
mongo_client_context_write (MongoClientContext *client, MongoMessage *request, MongoMessage *reply)
{
  g_return_if_fail (client != NULL);
  g_return_if_fail (MONGO_IS_MESSAGE (request));
  g_return_if_fail (MONGO_IS_MESSAGE (reply));
  if (client->failed)
    return;
  gsize length = 0;
  guint8 *bytes = mongo_message_save_to_data (reply, &length);
  if (!bytes)
    {
      close_client (client);
      return;
    }
  if (request == client->handling)
    client->answered = TRUE;
  auto *out = g_new0 (OutgoingReply, 1);
  out->bytes = bytes;
  out->length = length;
  out->request = MONGO_MESSAGE (g_object_ref (request));
  out->held = malloc_usable_size (bytes) - length + HELD_PER_REPLY + held_by_message (request)
              + held_by_message (mongo_message_get_reply (request));
  g_queue_push_tail (&client->outgoing, out);
  count_unread (client, static_cast<gint64> (outgoing_charge (out)));
  /* Replies queued behind one that waits for room go out after it.  */
  if (!client->room_source)
    write_outgoing (client);
  MongoServer *server = MONGO_SERVER (g_weak_ref_get (&client->server));
  if (server)
    {
      shed_unread (server);
      g_object_unref (server);
    }
}

static gboolean
mongo_server_incoming (GSocketService *service, GSocketConnection *connection, GObject *)
{
  MongoServerPrivate *priv = server_private (MONGO_SERVER (service));
  MongoClientContext *client = g_new0 (MongoClientContext, 1);
  client->ref_count = 1;
  client->body = g_byte_array_new ();
  client->cancellable = g_cancellable_new ();
  client->io_stream = G_IO_STREAM (g_object_ref (connection));
  client->output = G_OUTPUT_STREAM (g_object_ref (g_io_stream_get_output_stream (client->io_stream)));
  g_queue_init (&client->outgoing);
  g_weak_ref_init (&client->server, service);
  g_hash_table_insert (priv->clients, g_object_ref (connection), client);
  read_header (client);
  return TRUE;
}

static gboolean
mongo_server_real_request_read (MongoServer *server, MongoClientContext *client, MongoMessage *message)
{
  g_return_val_if_fail (MONGO_IS_MESSAGE (message), FALSE);
  guint id;
  switch (MONGO_MESSAGE_GET_CLASS (message)->operation)
    {
    case MONGO_OPERATION_REPLY:
      id = SIGNAL_REQUEST_REPLY;
      break;
    case MONGO_OPERATION_MSG:
      id = SIGNAL_REQUEST_MSG;
      break;
    case MONGO_OPERATION_UPDATE:
      id = SIGNAL_REQUEST_UPDATE;
      break;
    case MONGO_OPERATION_INSERT:
      id = SIGNAL_REQUEST_INSERT;
      break;
    case MONGO_OPERATION_QUERY:
      id = SIGNAL_REQUEST_QUERY;
      break;
    case MONGO_OPERATION_GETMORE:
      id = SIGNAL_REQUEST_GETMORE;
      break;
    case MONGO_OPERATION_DELETE:
      id = SIGNAL_REQUEST_DELETE;
      break;
    case MONGO_OPERATION_KILL_CURSORS:
      id = SIGNAL_REQUEST_KILL_CURSORS;
      break;
    default:
      return FALSE;
    }
  gboolean handled = FALSE;
  g_signal_emit (server, signals[id], 0, client, message, &handled);
  return handled;
}

static void
mongo_server_finalize (GObject *object)
{
  MongoServerPrivate *priv = server_private (MONGO_SERVER (object));
  /* The clients go with their server: a client's pending read would
     otherwise keep its connection open, and answered, for as long as the
     peer keeps it.  */
  GHashTableIter iter;
  gpointer client;
  g_hash_table_iter_init (&iter, priv->clients);
  while (g_hash_table_iter_next (&iter, NULL, &client))
    {
      MongoClientContext *context = static_cast<MongoClientContext *> (client);
      g_cancellable_cancel (context->cancellable);
      close_client (context);
    }
  g_hash_table_unref (priv->clients);
  G_OBJECT_CLASS (mongo_server_parent_class)->finalize (object);
}

static guint
request_signal (const char *name, guint offset)
{
  return g_signal_new (name, MONGO_TYPE_SERVER, G_SIGNAL_RUN_LAST, offset, g_signal_accumulator_true_handled,
      NULL, NULL, G_TYPE_BOOLEAN, 2, MONGO_TYPE_CLIENT_CONTEXT, MONGO_TYPE_MESSAGE);
}

/* A burst of clients waits in the kernel's queue until it is accepted
   rather than having its connections retried a second later; the kernel
   holds the queue to its own maximum.  The listener sets its default at
   construction, so this comes after. */
static void
mongo_server_constructed (GObject *object)
{
  G_OBJECT_CLASS (mongo_server_parent_class)->constructed (object);
  g_socket_listener_set_backlog (G_SOCKET_LISTENER (object), SOMAXCONN);
}

static void
mongo_server_get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  MongoServerPrivate *priv = server_private (MONGO_SERVER (object));
  switch (id)
    {
    case PROP_MAX_UNREAD_BYTES:
      g_value_set_uint64 (value, priv->max_unread);
      break;
    case PROP_UNREAD_BYTES:
      g_value_set_uint64 (value, priv->unread);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
mongo_server_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  switch (id)
    {
    case PROP_MAX_UNREAD_BYTES:
      server_private (MONGO_SERVER (object))->max_unread = g_value_get_uint64 (value);
      shed_unread (MONGO_SERVER (object));
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
mongo_server_class_init (MongoServerClass *klass)
{
  G_OBJECT_CLASS (klass)->constructed = mongo_server_constructed;
  G_OBJECT_CLASS (klass)->finalize = mongo_server_finalize;
  G_OBJECT_CLASS (klass)->get_property = mongo_server_get_property;
  G_OBJECT_CLASS (klass)->set_property = mongo_server_set_property;
  properties[PROP_MAX_UNREAD_BYTES] = g_param_spec_uint64 ("max-unread-bytes", "Max unread bytes",
      "Memory all clients together may hold in replies they have not read before those holding the most are "
      "closed: each reply's bytes not yet written and, until it is written whole, the rest of their buffer, "
      "the "
      "request it answers and the reply attached to that request (twice the length of their documents) and a "
      "kibibyte for their objects",
      0, G_MAXUINT64, DEFAULT_MAX_UNREAD, GParamFlags (G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS));
  properties[PROP_UNREAD_BYTES] = g_param_spec_uint64 ("unread-bytes", "Unread bytes",
      "Memory the replies the clients have not read yet hold", 0, G_MAXUINT64, 0,
      GParamFlags (G_PARAM_READABLE | G_PARAM_STATIC_STRINGS));
  g_object_class_install_properties (G_OBJECT_CLASS (klass), N_PROPS, properties);
  G_SOCKET_SERVICE_CLASS (klass)->incoming = mongo_server_incoming;
  klass->request_read = mongo_server_real_request_read;
  signals[SIGNAL_REQUEST_STARTED] = g_signal_new ("request-started", MONGO_TYPE_SERVER, G_SIGNAL_RUN_LAST,
      G_STRUCT_OFFSET (MongoServerClass, request_started), NULL, NULL, NULL, G_TYPE_NONE, 2,
      MONGO_TYPE_CLIENT_CONTEXT, MONGO_TYPE_MESSAGE);
  signals[SIGNAL_REQUEST_FINISHED] = g_signal_new ("request-finished", MONGO_TYPE_SERVER, G_SIGNAL_RUN_LAST,
      G_STRUCT_OFFSET (MongoServerClass, request_finished), NULL, NULL, NULL, G_TYPE_NONE, 2,
      MONGO_TYPE_CLIENT_CONTEXT, MONGO_TYPE_MESSAGE);
  signals[SIGNAL_REQUEST_READ]
      = request_signal ("request-read", G_STRUCT_OFFSET (MongoServerClass, request_read));
  signals[SIGNAL_REQUEST_REPLY]
      = request_signal ("request-reply", G_STRUCT_OFFSET (MongoServerClass, request_reply));
  signals[SIGNAL_REQUEST_MSG]
      = request_signal ("request-msg", G_STRUCT_OFFSET (MongoServerClass, request_msg));
  signals[SIGNAL_REQUEST_UPDATE]
      = request_signal ("request-update", G_STRUCT_OFFSET (MongoServerClass, request_update));
  signals[SIGNAL_REQUEST_INSERT]
      = request_signal ("request-insert", G_STRUCT_OFFSET (MongoServerClass, request_insert));
  signals[SIGNAL_REQUEST_QUERY]
      = request_signal ("request-query", G_STRUCT_OFFSET (MongoServerClass, request_query));
  signals[SIGNAL_REQUEST_GETMORE]
      = request_signal ("request-getmore", G_STRUCT_OFFSET (MongoServerClass, request_getmore));
  signals[SIGNAL_REQUEST_DELETE]
      = request_signal ("request-delete", G_STRUCT_OFFSET (MongoServerClass, request_delete));
  signals[SIGNAL_REQUEST_KILL_CURSORS]
      = request_signal ("request-kill_cursors", G_STRUCT_OFFSET (MongoServerClass, request_kill_cursors));
}

static void
mongo_server_init (MongoServer *server)
{
  MongoServerPrivate *priv = server_private (server);
  priv->max_unread = DEFAULT_MAX_UNREAD;
  priv->clients = g_hash_table_new_full (g_direct_hash, g_direct_equal, g_object_unref,
      reinterpret_cast<GDestroyNotify> (mongo_client_context_unref));
}

MongoServer *
mongo_server_new (void)
{
  return MONGO_SERVER (g_object_new (MONGO_TYPE_SERVER, NULL));
}
