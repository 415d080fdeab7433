/*
 * Keeps one client connection to a MongoDB server and runs queries, writes, commands and cursor
 * kills over it as asynchronous calls. Each call becomes a Request, which is sent at once when a
 * server is accepted and otherwise waits in a first-in, first-out queue. The first request starts
 * the connecting: the MongoManager hands out candidate addresses, a socket is opened, an
 * "ismaster" query decides whether the peer will do, and then the queue is drained. A refusal or a
 * later failure moves on to the next candidate, with a growing pause after each full pass through
 * the list.
 */
#include "xedalun/mongo-connection.h"

#include <string.h>

#include "mongo-private.h"
#include "xedalun/mongo-protocol.h"
#include "xedalun/xedalun-uri.h"

#define MONGO_LOG(level, ...) g_log ("mongo", level, __VA_ARGS__)

// The quark's name is the first argument as written.
// clang-format off
G_DEFINE_QUARK (mongo-connection-error-quark, mongo_connection_error)
// clang-format on

/* Manager.  */

struct _MongoManager {
  // Changed atomically, unlike the lists and counters below, which have no lock of their own.
  gint ref_count;
  // Owns its strings. Seeds come from the connection string or the caller, and are tried before
  // the hosts.
  GPtrArray *seeds;
  // Owns its strings. Besides those a caller adds, these are the members that servers name in
  // their "ismaster" replies.
  GPtrArray *hosts;
  /* The same strings as sets, so that a long host list merges in linear
   * time. */
  GHashTable *seed_set;
  GHashTable *host_set;
  // Position of the next candidate, counted through the seeds and then on through the hosts: with
  // 2 seeds, offset 3 is the second host.
  guint offset;
  // Last pause in milliseconds between two passes, or 0 when the next pause is to be drawn afresh.
  guint delay;
};

// Copying the boxed value takes a reference, so a copy shares its lists and its position with the
// original.
G_DEFINE_BOXED_TYPE (MongoManager, mongo_manager, mongo_manager_ref, mongo_manager_unref)

MongoManager *
mongo_manager_new (void)
{
  MongoManager *manager = g_new0 (MongoManager, 1);
  manager->ref_count = 1;
  manager->seeds = g_ptr_array_new_with_free_func (g_free);
  manager->hosts = g_ptr_array_new_with_free_func (g_free);
  // Neither set gets a key destroy function, because the strings belong to the arrays. Freeing
  // them here too would free them twice.
  manager->seed_set = g_hash_table_new (g_str_hash, g_str_equal);
  manager->host_set = g_hash_table_new (g_str_hash, g_str_equal);
  return manager;
}

MongoManager *
mongo_manager_ref (MongoManager *manager)
{
  g_return_val_if_fail (manager != NULL, NULL);
  g_atomic_int_inc (&manager->ref_count);
  return manager;
}

void
mongo_manager_unref (MongoManager *manager)
{
  g_return_if_fail (manager != NULL);
  // Only the caller that drops the last reference goes on to free the lists.
  if (!g_atomic_int_dec_and_test (&manager->ref_count))
    return;
  g_ptr_array_unref (manager->seeds);
  g_ptr_array_unref (manager->hosts);
  g_hash_table_unref (manager->seed_set);
  g_hash_table_unref (manager->host_set);
  g_free (manager);
}

/* ARRAY keeps the order, SET (whose keys are ARRAY's strings) the
 * membership.  */
static void
add_unique (GPtrArray *array, GHashTable *set, const gchar *text)
{
  // A duplicate is ignored and keeps its first place in the order, so a server named in several
  // replies is tried once per pass.
  if (g_hash_table_contains (set, text))
    return;
  gchar *copy = g_strdup (text);
  g_ptr_array_add (array, copy);
  g_hash_table_add (set, copy);
}

// Takes TEXT out of both containers, and does nothing when it is not a member. The set answers
// that without a scan; the scan finds the index in the array.
static void
remove_first (GPtrArray *array, GHashTable *set, const gchar *text)
{
  // The set must let go of the key first, as removing the array element frees the string that
  // serves as the key.
  if (!g_hash_table_remove (set, text))
    return;
  for (guint i = 0; i < array->len; i++)
    if (g_str_equal (g_ptr_array_index (array, i), text))
      {
        // This keeps the order of the remaining entries, which is the order in which they are
        // tried.
        g_ptr_array_remove_index (array, i);
        return;
      }
}

static void
clear_all (GPtrArray *array, GHashTable *set)
{
  // Emptied before the array for the same reason as in remove_first: shrinking the array frees the
  // strings that are the set's keys.
  g_hash_table_remove_all (set);
  g_ptr_array_set_size (array, 0);
}

static gchar **
copy_array (GPtrArray *array)
{
  // The extra zeroed slot is the terminating NULL, so an empty list gives an array holding just
  // NULL. The caller frees the result with g_strfreev.
  gchar **out = g_new0 (gchar *, array->len + 1);
  for (guint i = 0; i < array->len; i++)
    out[i] = g_strdup (static_cast<const gchar *> (g_ptr_array_index (array, i)));
  return out;
}

void
mongo_manager_add_seed (MongoManager *manager, const gchar *seed)
{
  g_return_if_fail (manager != NULL && seed != NULL);
  add_unique (manager->seeds, manager->seed_set, seed);
}

void
mongo_manager_add_host (MongoManager *manager, const gchar *host)
{
  g_return_if_fail (manager != NULL && host != NULL);
  add_unique (manager->hosts, manager->host_set, host);
}

void
mongo_manager_remove_seed (MongoManager *manager, const gchar *seed)
{
  g_return_if_fail (manager != NULL && seed != NULL);
  remove_first (manager->seeds, manager->seed_set, seed);
}

void
mongo_manager_remove_host (MongoManager *manager, const gchar *host)
{
  g_return_if_fail (manager != NULL && host != NULL);
  remove_first (manager->hosts, manager->host_set, host);
}

void
mongo_manager_clear_seeds (MongoManager *manager)
{
  g_return_if_fail (manager != NULL);
  clear_all (manager->seeds, manager->seed_set);
}

void
mongo_manager_clear_hosts (MongoManager *manager)
{
  g_return_if_fail (manager != NULL);
  clear_all (manager->hosts, manager->host_set);
}

gchar **
mongo_manager_get_seeds (MongoManager *manager)
{
  g_return_val_if_fail (manager != NULL, NULL);
  return copy_array (manager->seeds);
}

gchar **
mongo_manager_get_hosts (MongoManager *manager)
{
  g_return_val_if_fail (manager != NULL, NULL);
  return copy_array (manager->hosts);
}

// Walks the seeds, then the hosts, one entry per call. At the end of a pass it returns NULL,
// rewinds, and stores in DELAY how long to wait; DELAY is left untouched when an entry is
// returned. The string belongs to the manager and is gone once its entry is removed or the list
// cleared.
const gchar *
mongo_manager_next (MongoManager *manager, guint *delay)
{
  g_return_val_if_fail (manager != NULL, NULL);
  if (manager->offset < manager->seeds->len)
    return static_cast<const gchar *> (g_ptr_array_index (manager->seeds, manager->offset++));
  if (manager->offset - manager->seeds->len < manager->hosts->len)
    return static_cast<const gchar *> (
        g_ptr_array_index (manager->hosts, manager->offset++ - manager->seeds->len));
  // The next call starts again from the first seed. With one seed and one host, the calls give the
  // seed, the host, NULL, and the seed again.
  manager->offset = 0;
  // The first pause is random, from 200 to 999 ms, so that many clients losing one server do not
  // all return at the same moment. Later ones double up to a minute: 300, 600, 1200 and so on to
  // 38400, then 60000 instead of 76800.
  if (manager->delay == 0)
    manager->delay = static_cast<guint> (g_random_int_range (200, 1000));
  else
    manager->delay = MIN (manager->delay * 2, 60000u);
  if (delay)
    *delay = manager->delay;
  return NULL;
}

// Called once a server is accepted, so that the next outage starts with a short pause again. The
// position in the lists is kept.
void
mongo_manager_reset_delay (MongoManager *manager)
{
  g_return_if_fail (manager != NULL);
  manager->delay = 0;
}

/* Connection.  */

typedef enum {
  // The state before the first request. Later it is passed through only for a moment, because the
  // handlers that set it go straight on to start_connecting.
  STATE_DISCONNECTED,
  // Covers the socket attempt, the "ismaster" exchange and the pause between passes. New requests
  // are just queued meanwhile.
  STATE_CONNECTING,
  // The peer was accepted and the protocol's "failed" signal is being watched, so requests go out
  // directly.
  STATE_CONNECTED
} ConnectionState;

namespace {

// One call from the public API, with its own hold on all its arguments, since it may wait in the
// queue long after the caller has returned. At any time it belongs either to the queue or to the
// protocol call it was sent with, and whoever takes it from there frees it.
struct Request {
  MongoOperation operation;
  // Its source object is the connection, so an uncompleted request keeps the connection alive.
  GTask *task; /* NULL once completed */
  GCancellable *cancellable;
  GSource *cancelled; /* fires on the default main context when the cancellable is cancelled */
  gchar *collection;
  guint32 flags;
  MongoBson *first;  /* selector or query */
  MongoBson *second; /* update or field selector */
  GPtrArray *documents;
  guint32 skip;
  // Also the batch size of a getmore.
  guint32 limit;
  guint64 cursor_id;
  // Elements are guint64 cursor ids; set for a kill-cursors request only.
  GArray *cursors;
};

// Detaches the cancel source. This has to happen before the task is cleared or the request freed,
// because on_request_cancelled reads both through a plain pointer. It may be called again, as the
// field is then NULL.
void
forget_cancellable (Request *request)
{
  if (request->cancelled)
    {
      g_source_destroy (request->cancelled);
      g_clear_pointer (&request->cancelled, g_source_unref);
    }
}

// Frees the request without completing its call, so complete_request has to come first whenever a
// caller is still waiting for an answer.
void
request_free (Request *request)
{
  forget_cancellable (request);
  g_clear_object (&request->task);
  g_clear_object (&request->cancellable);
  g_free (request->collection);
  mongo_clear_bson (&request->first);
  mongo_clear_bson (&request->second);
  g_clear_pointer (&request->documents, g_ptr_array_unref);
  g_clear_pointer (&request->cursors, g_array_unref);
  g_free (request);
}

MongoBson *
dup_or_null (const MongoBson *b)
{
  return b ? mongo_bson_dup (b) : NULL;
}

/* Boolean outcomes travel through the completion queue as this value.  */
gpointer const SUCCESS = GINT_TO_POINTER (1);

/* Completes REQUEST's call with VALUE or ERROR, unless it was completed
   already (cancelled), which drops them.  */
void
complete_request (Request *request, gpointer value, GDestroyNotify free_value, GError *error)
{
  // An empty task means that a cancel got here first. The caller already has its answer, so a late
  // reply or error is released here instead of leaking.
  if (!request->task)
    {
      if (value && free_value)
        free_value (value);
      g_clear_error (&error);
      return;
    }
  // From here on a cancel must not reach the request, as its handler looks up the connection
  // through the task that is about to be cleared.
  forget_cancellable (request);
  mongo_task_return_in_idle (request->task, value, free_value, error);
  // With the task cleared, a second completion of the same request falls into the branch above and
  // has no effect on the caller.
  g_clear_object (&request->task);
}

} // namespace

struct _MongoConnection {
  GObject parent_instance;
  GSocketClient *socket_client;
  // NULL unless a socket is open. It is set before the peer has been accepted, so STATE_CONNECTED,
  // not this field, says whether requests may be sent.
  MongoProtocol *protocol;
  // Id of the "failed" signal handler, or 0 while the peer is still being examined.
  gulong failed_handler;
  ConnectionState state;
  // Requests waiting for an accepted server, oldest first.
  GQueue queue;
  // Name that the peer's "setName" is compared with, or NULL for no such check.
  gchar *replica_set;
  gboolean slave_okay;
  // The parsed form of the uri field below; the two are replaced together.
  XedalunUri *uri_record;
  gchar *uri;
  MongoManager *manager;
  // Owns its string keys and holds a reference on each object stored as a value.
  GHashTable *databases;
  GError *failure; /* the last failure of a protocol */
};

G_DEFINE_TYPE (MongoConnection, mongo_connection, G_TYPE_OBJECT)

enum {
  // GObject reserves property id 0, so the real ones start at 1.
  PROP_0,
  PROP_REPLICA_SET,
  PROP_SLAVE_OKAY,
  PROP_URI,
  N_PROPS
};
static GParamSpec *props[N_PROPS];

// Declared early because the attempt and its callbacks form a ring: a failed attempt calls
// start_connecting again.
static void start_connecting (MongoConnection *connection);

/* Whether the host part of a connection string names at least one host
   and no empty one.  */
static bool
has_every_host (const gchar *hosts)
{
  if (!hosts || !*hosts)
    return false;
  // Empty pieces are kept by the split, so "a,,b" and "a," are both refused, while "a,b" passes.
  gchar **pieces = g_strsplit (hosts, ",", -1);
  bool every = true;
  for (gchar **p = pieces; *p; p++)
    every = every && **p;
  g_strfreev (pieces);
  return every;
}

// Parses the connection string and replaces the candidates and the options with what it gives. A
// string that is refused returns before anything is changed, which leaves the seed from
// mongo_connection_init in use and the uri NULL. The property is construct-only, so this runs
// during construction, ahead of ordinary properties such as "replica-set", whose values are
// therefore not wiped by the resets below.
static void
set_uri (MongoConnection *connection, const gchar *uri)
{
  if (!uri)
    uri = "mongodb://127.0.0.1:27017/";
  if (!g_str_has_prefix (uri, "mongodb://"))
    {
      MONGO_LOG (G_LOG_LEVEL_WARNING, "\"uri\" must start with mongodb://");
      return;
    }
  GError *error = NULL;
  XedalunUri *record = xedalun_uri_new (uri, XEDALUN_URI_NON_DNS, &error);
  /* A string without a host, or with an empty one in its list, would leave
     the connection retrying candidates that name nothing.  */
  if (record && !has_every_host (record->host))
    {
      g_set_error (
          &error, XEDALUN_URI_ERROR, XEDALUN_URI_ERROR_BAD_HOST, "URI '%s' has no host component", uri);
      g_clear_pointer (&record, xedalun_uri_free);
    }
  if (!record)
    {
      MONGO_LOG (G_LOG_LEVEL_WARNING, "Invalid uri: %s", error->message);
      g_error_free (error);
      return;
    }
  // The new record has passed every check by now, so the old state can be let go.
  g_clear_pointer (&connection->uri_record, xedalun_uri_free);
  connection->uri_record = record;
  g_free (connection->uri);
  connection->uri = g_strdup (uri);
  // Removes the default seed as well; otherwise the local host would be tried before the servers
  // named in the string.
  mongo_manager_clear_seeds (connection->manager);
  mongo_manager_clear_hosts (connection->manager);
  if (record->host)
    {
      // The one parsed port applies to every name in the list: host "a,b" with port 27018 gives
      // the seeds "a:27018" and "b:27018". Without a port the bare names are stored, and
      // start_connecting supplies 27017.
      gchar **pieces = g_strsplit (record->host, ",", -1);
      for (gchar **p = pieces; *p; p++)
        {
          if (!record->port)
            mongo_manager_add_seed (connection->manager, *p);
          else
            {
              /* The parsed host has no port of its own; a colon in it is
                 an IPv6 literal's, which goes back into brackets.  */
              gchar *seed = strchr (*p, ':') ? g_strdup_printf ("[%s]:%u", *p, record->port)
                                             : g_strdup_printf ("%s:%u", *p, record->port);
              mongo_manager_add_seed (connection->manager, seed);
              g_free (seed);
            }
        }
      g_strfreev (pieces);
    }
  g_clear_pointer (&connection->replica_set, g_free);
  connection->slave_okay = FALSE;
  /* The options are read from the query as written: decoded first, an
     escaped "&" or "=" in a value would split it.  */
  gchar *raw_query = NULL;
  xedalun_uri_split (uri, FALSE, NULL, NULL, NULL, NULL, NULL, &raw_query, NULL);
  // Lower-casing makes the option names match however they were written, so "replicaSet" is found
  // as "replicaset". It lower-cases the values too, which on_ismaster allows for when it compares
  // set names.
  gchar *query = g_utf8_strdown (raw_query ? raw_query : "", -1);
  g_free (raw_query);
  GHashTable *params = xedalun_uri_parse_params (query, -1, '&', TRUE);
  if (params)
    {
      const gchar *value = static_cast<const gchar *> (g_hash_table_lookup (params, "replicaset"));
      if (value)
        connection->replica_set = g_strdup (value);
      value = static_cast<const gchar *> (g_hash_table_lookup (params, "slaveok"));
      // Any value but "false" turns the option on; without the option it stays off.
      if (value)
        connection->slave_okay = g_strcmp0 (value, "false") != 0;
      g_hash_table_unref (params);
    }
  g_free (query);
}

/* A copy of the current string value's readable part: the document keeps
   a text with a byte that is not UTF-8 as it came, and only the length the
   iterator gives marks where its valid part ends.  */
static gchar *
dup_string_value (MongoBsonIter *iter)
{
  gsize length = 0;
  const gchar *text = mongo_bson_iter_get_value_string (iter, &length);
  return text ? g_strndup (text, length) : NULL;
}

/* Adds the host that the current string value names (its readable
   part) to the manager's list.  */
static void
add_host_value (MongoManager *manager, MongoBsonIter *iter)
{
  gchar *host = dup_string_value (iter);
  mongo_manager_add_host (manager, host);
  g_free (host);
}

/* The "WHAT failed: TEXT" error of the text field KEY of DOC, or NULL
   when DOC has no text there.  */
static GError *
failure_named_in (MongoBson *doc, const gchar *key, const gchar *what)
{
  MongoBsonIter iter;
  if (!mongo_bson_iter_init_find (&iter, doc, key)
      || mongo_bson_iter_get_value_type (&iter) != MONGO_BSON_UTF8)
    return NULL;
  gsize length = 0;
  const gchar *text = mongo_bson_iter_get_value_string (&iter, &length);
  // The length bounds the text, so only its valid part gets into the message. A reply with "err"
  // set to "duplicate key" gives "Command failed: duplicate key".
  return g_error_new (MONGO_CONNECTION_ERROR, MONGO_CONNECTION_ERROR_COMMAND_FAILED, "%s failed: %.*s", what,
      static_cast<int> (length), text);
}

/* The error a getlasterror reply gives for the write before it: its "err"
   text (a string only when the write failed), or a refused or failed
   command.  */
static GError *
write_failure (MongoMessageReply *reply)
{
  // The reply flags come first: a refused command is marked there and need not carry the fields
  // read below.
  GError *error = _mongo_reply_get_failure (reply, "Command");
  if (error)
    return error;
  // A reply without documents names no failure and counts as success.
  GList *documents = mongo_message_reply_get_documents (reply);
  if (!documents)
    return NULL;
  MongoBson *doc = static_cast<MongoBson *> (documents->data);
  // Tested before "ok", because getlasterror itself succeeds when it reports a failed write: a
  // reply with "ok" 1 and a text in "err" is a failure. A null "err" is not text, so it falls
  // through.
  if ((error = failure_named_in (doc, "err", "Command")))
    return error;
  MongoBsonIter iter;
  if (mongo_bson_iter_init_find (&iter, doc, "ok") && !mongo_bson_iter_get_value_boolean (&iter))
    {
      if ((error = failure_named_in (doc, "errmsg", "Command")))
        return error;
      return g_error_new_literal (
          MONGO_CONNECTION_ERROR, MONGO_CONNECTION_ERROR_COMMAND_FAILED, "Command failed.");
    }
  return NULL;
}

// Ends a request that went to the protocol: turns the result into a value or an error, completes
// the call and frees the request. It runs for cancelled requests too, where complete_request
// merely releases the outcome.
static void
on_protocol_done (GObject *source, GAsyncResult *result, gpointer user_data)
{
  Request *request = static_cast<Request *> (user_data);
  MongoProtocol *protocol = MONGO_PROTOCOL (source);
  GError *error = NULL;
  gpointer value = NULL;
  GDestroyNotify free_value = NULL;
  switch (request->operation)
    {
    case MONGO_OPERATION_QUERY:
      value = mongo_protocol_query_finish (protocol, result, &error);
      free_value = g_object_unref;
      break;
    case MONGO_OPERATION_GETMORE:
      value = mongo_protocol_getmore_finish (protocol, result, &error);
      free_value = g_object_unref;
      break;
    case MONGO_OPERATION_INSERT:
    case MONGO_OPERATION_UPDATE:
      case MONGO_OPERATION_DELETE: {
        // A write comes back with the reply to its getlasterror, so a write that was delivered can
        // still fail here, by what that reply says.
        MongoMessageReply *reply = _mongo_protocol_write_finish (protocol, result, &error);
        if (reply)
          {
            error = write_failure (reply);
            value = error ? NULL : SUCCESS;
            g_object_unref (reply);
          }
        break;
      }
    default:
      break;
    }
  complete_request (request, error ? NULL : value, error ? NULL : free_value, error);
  request_free (request);
}

// The request was completed and freed when the message was sent. This only collects the result and
// drops any error.
static void
on_kill_cursors_sent (GObject *source, GAsyncResult *result, gpointer)
{
  mongo_protocol_kill_cursors_finish (MONGO_PROTOCOL (source), result, NULL);
}

// Hands REQUEST to the current protocol and gives up ownership: on_protocol_done frees it for the
// operations that have a reply, and the kill-cursors branch frees it itself. Call it only in
// STATE_CONNECTED, with a protocol in place.
static void
send_request (MongoConnection *connection, Request *request)
{
  MongoProtocol *protocol = connection->protocol;
  switch (request->operation)
    {
    case MONGO_OPERATION_QUERY:
      mongo_protocol_query_async (protocol, request->collection,
          static_cast<MongoQueryFlags> (request->flags), request->skip, request->limit, request->first,
          request->second, request->cancellable, on_protocol_done, request);
      break;
    case MONGO_OPERATION_GETMORE:
      mongo_protocol_getmore_async (protocol, request->collection, request->limit, request->cursor_id,
          request->cancellable, on_protocol_done, request);
      break;
    case MONGO_OPERATION_INSERT:
      mongo_protocol_insert_async (protocol, request->collection,
          static_cast<MongoInsertFlags> (request->flags),
          reinterpret_cast<MongoBson **> (request->documents->pdata), request->documents->len,
          request->cancellable, on_protocol_done, request);
      break;
    case MONGO_OPERATION_UPDATE:
      mongo_protocol_update_async (protocol, request->collection,
          static_cast<MongoUpdateFlags> (request->flags), request->first, request->second,
          request->cancellable, on_protocol_done, request);
      break;
    case MONGO_OPERATION_DELETE:
      mongo_protocol_delete_async (protocol, request->collection,
          static_cast<MongoDeleteFlags> (request->flags), request->first, request->cancellable,
          on_protocol_done, request);
      break;
      case MONGO_OPERATION_KILL_CURSORS: {
        /* The server answers no kill-cursors message, so the request is done
           once written.  Waiting for the protocol's completion would keep
           the request, and with it the connection, alive for as long as the
           connection lasts, which is forever, as the connection owns the
           protocol.  */
        g_clear_error (&connection->failure);
        mongo_protocol_kill_cursors_async (protocol, reinterpret_cast<guint64 *> (request->cursors->data),
            request->cursors->len, NULL, on_kill_cursors_sent, NULL);
        // If the protocol emits "failed" during the call, on_protocol_failed stores the error and
        // leaves the state at STATE_CONNECTING. The state therefore tells whether the message went
        // out.
        if (connection->state == STATE_CONNECTED)
          complete_request (request, SUCCESS, NULL, NULL);
        else
          complete_request (request, NULL, NULL,
              connection->failure ? g_error_copy (connection->failure)
                                  : g_error_new_literal (MONGO_PROTOCOL_ERROR,
                                      MONGO_PROTOCOL_ERROR_UNEXPECTED, "An unexpected failure occurred."));
        request_free (request);
        break;
      }
    default:
      request_free (request);
      break;
    }
}

// Takes ownership of REQUEST and sends or queues it by state. Only the disconnected case starts an
// attempt; doing so while connecting would run two attempts side by side for one connection.
static void
submit (MongoConnection *connection, Request *request)
{
  switch (connection->state)
    {
    case STATE_DISCONNECTED:
      g_queue_push_tail (&connection->queue, request);
      start_connecting (connection);
      break;
    case STATE_CONNECTING:
      g_queue_push_tail (&connection->queue, request);
      break;
    case STATE_CONNECTED:
      send_request (connection, request);
      break;
    }
}

// Lets go of the current protocol, if there is one. The signal handler goes first, because others
// may still hold the protocol, and a late "failed" from it would otherwise upset the connection's
// next attempt.
static void
drop_protocol (MongoConnection *connection)
{
  if (!connection->protocol)
    return;
  if (connection->failed_handler)
    g_signal_handler_disconnect (connection->protocol, connection->failed_handler);
  connection->failed_handler = 0;
  g_clear_object (&connection->protocol);
}

// Runs when an accepted server is lost. It keeps a copy of the error for the kill-cursors branch
// of send_request, then goes on to the next candidate. Requests still in the queue stay there for
// the next accepted server.
static void
on_protocol_failed (MongoProtocol *, GError *error, gpointer user_data)
{
  MongoConnection *connection = MONGO_CONNECTION (user_data);
  g_clear_error (&connection->failure);
  connection->failure = g_error_copy (error);
  connection->state = STATE_DISCONNECTED;
  drop_protocol (connection);
  start_connecting (connection);
}

// Gives up a peer that on_ismaster has refused and tries the next candidate. The "failed" handler
// is connected only on acceptance, so failing the protocol here does not also run
// on_protocol_failed and start a second attempt.
static void
server_failed (MongoConnection *connection)
{
  if (connection->protocol)
    mongo_protocol_fail (connection->protocol, NULL);
  drop_protocol (connection);
  connection->state = STATE_DISCONNECTED;
  start_connecting (connection);
}

// Judges the peer by its "ismaster" reply. It is refused for having no document, a false "ok", a
// different set name or a false "ismaster". On acceptance the queue is drained; otherwise
// server_failed moves on. The reference taken when the query was sent is released on both ways
// out.
static void
on_ismaster (GObject *source, GAsyncResult *result, gpointer user_data)
{
  MongoConnection *connection = MONGO_CONNECTION (user_data);
  GError *error = NULL;
  MongoMessageReply *reply = mongo_protocol_query_finish (MONGO_PROTOCOL (source), result, &error);
  if (MONGO_PROTOCOL (source) != connection->protocol)
    {
      /* A reply from a protocol we have already let go.  */
      g_clear_error (&error);
      g_clear_object (&reply);
      g_object_unref (connection);
      return;
    }
  GList *documents = reply ? mongo_message_reply_get_documents (reply) : NULL;
  bool accepted = documents != NULL;
  if (!reply)
    {
      MONGO_LOG (G_LOG_LEVEL_MESSAGE, "%s", error->message);
      /* What came back was no reply at all: the requests waiting for this
         server fail with that rather than wait for it for ever.  */
      if (error->domain == MONGO_PROTOCOL_ERROR
          || g_error_matches (error, G_IO_ERROR, G_IO_ERROR_PARTIAL_INPUT))
        while (Request *request = static_cast<Request *> (g_queue_pop_head (&connection->queue)))
          {
            // Each request takes over its error, so each needs a copy of its own.
            complete_request (request, NULL, NULL, g_error_copy (error));
            request_free (request);
          }
      g_error_free (error);
    }
  // The document belongs to the reply, which is why the reply is released only after the last
  // field has been read.
  MongoBson *doc = documents ? static_cast<MongoBson *> (documents->data) : NULL;
  MongoBsonIter iter;
  // Only an "ok" that is present and false refuses the peer.
  if (accepted && mongo_bson_iter_init_find (&iter, doc, "ok") && !mongo_bson_iter_get_value_boolean (&iter))
    accepted = false;
  if (accepted && connection->replica_set && mongo_bson_iter_init_find (&iter, doc, "setName")
      && mongo_bson_iter_get_value_type (&iter) == MONGO_BSON_UTF8)
    {
      gchar *name = dup_string_value (&iter);
      /* The connection string is read lower-cased, so the name it gives
         has lost its case: the names are compared without it.  */
      gchar *folded = g_utf8_casefold (name, -1);
      gchar *wanted = g_utf8_casefold (connection->replica_set, -1);
      bool same = g_str_equal (folded, wanted);
      g_free (folded);
      g_free (wanted);
      if (!same)
        {
          MONGO_LOG (G_LOG_LEVEL_MESSAGE, "Peer replicaSet does not match: %s", name);
          accepted = false;
        }
      g_free (name);
    }
  if (accepted)
    {
      // Hosts are gathered before "ismaster" is looked at, so that a secondary still points the
      // way to its primary. Say the only seed "a" was just tried, making the offset 1, and it
      // names "b" as primary: "b" becomes the first host, "a" is refused, and the next candidate
      // is host 1 - 1 = 0, "b", with no pause.
      if (mongo_bson_iter_init_find (&iter, doc, "primary")
          && mongo_bson_iter_get_value_type (&iter) == MONGO_BSON_UTF8)
        add_host_value (connection->manager, &iter);
      MongoBsonIter child;
      if (mongo_bson_iter_init_find (&iter, doc, "hosts")
          && mongo_bson_iter_get_value_type (&iter) == MONGO_BSON_ARRAY
          && mongo_bson_iter_recurse (&iter, &child))
        while (mongo_bson_iter_next (&child))
          if (mongo_bson_iter_get_value_type (&child) == MONGO_BSON_UTF8)
            add_host_value (connection->manager, &child);
      if (mongo_bson_iter_init_find (&iter, doc, "ismaster")
          && mongo_bson_iter_get_value_type (&iter) == MONGO_BSON_BOOLEAN
          && !mongo_bson_iter_get_value_boolean (&iter))
        accepted = false;
    }
  g_clear_object (&reply);
  if (accepted)
    {
      // Done on acceptance and not on a mere socket connection; otherwise a reachable peer that
      // keeps being refused would be retried without the growing pause.
      mongo_manager_reset_delay (connection->manager);
      connection->state = STATE_CONNECTED;
      connection->failed_handler
          = g_signal_connect (connection->protocol, "failed", G_CALLBACK (on_protocol_failed), connection);
      // The state is tested on every turn, because sending may end in on_protocol_failed, which
      // drops the protocol. What is left in the queue then waits for the next server.
      while (connection->state == STATE_CONNECTED && !g_queue_is_empty (&connection->queue))
        send_request (connection, static_cast<Request *> (g_queue_pop_head (&connection->queue)));
    }
  else
    server_failed (connection);
  // Released last, as this may be the reference that keeps the connection alive during the calls
  // above.
  g_object_unref (connection);
}

// Ends the socket attempt. A failure goes on to the next candidate; a success wraps the stream in
// a protocol and asks the peer about itself. The state stays STATE_CONNECTING until on_ismaster
// has decided.
static void
on_socket_connected (GObject *source, GAsyncResult *result, gpointer user_data)
{
  MongoConnection *connection = MONGO_CONNECTION (user_data);
  GError *error = NULL;
  GSocketConnection *socket
      = g_socket_client_connect_to_host_finish (G_SOCKET_CLIENT (source), result, &error);
  if (!socket)
    {
      MONGO_LOG (G_LOG_LEVEL_MESSAGE, "Failed to connect to host: %s", error->message);
      g_error_free (error);
      connection->state = STATE_DISCONNECTED;
      // The new attempt takes its own reference before this one's is dropped.
      start_connecting (connection);
      g_object_unref (connection);
      return;
    }
  connection->protocol = MONGO_PROTOCOL (g_object_new (MONGO_TYPE_PROTOCOL, "io-stream", socket, NULL));
  // Drops the reference from the connect call, leaving the stream to the protocol.
  g_object_unref (socket);
  MongoBson *ismaster = mongo_bson_new_empty ();
  mongo_bson_append_int (ismaster, "ismaster", 1);
  // Sent directly on the protocol: submit would put it in the queue, which is not drained until
  // this very query has been answered. The callback gets a separate reference on the connection.
  mongo_protocol_query_async (connection->protocol, "admin.$cmd", MONGO_QUERY_EXHAUST, 0, 1, ismaster, NULL,
      NULL, on_ismaster, g_object_ref (connection));
  mongo_bson_unref (ismaster);
  g_object_unref (connection);
}

// Starts the next pass after a pause. The timer's reference is released by its destroy function,
// so it is not dropped here.
static gboolean
on_delay_over (gpointer user_data)
{
  start_connecting (MONGO_CONNECTION (user_data));
  return G_SOURCE_REMOVE;
}

// Takes the next candidate and opens a socket to it, or sets a timer when the pass is over. Both
// hold a reference, so the connection is not finalized while either is pending.
static void
start_connecting (MongoConnection *connection)
{
  // Set before the candidate is looked up, so that it also holds during a pause; a request made
  // then is queued and does not start a second attempt.
  connection->state = STATE_CONNECTING;
  guint delay = 0;
  const gchar *candidate = mongo_manager_next (connection->manager, &delay);
  if (!candidate)
    {
      MONGO_LOG (G_LOG_LEVEL_MESSAGE, "No more hosts, delaying for %u milliseconds.", delay);
      g_timeout_add_full (
          G_PRIORITY_DEFAULT, delay, on_delay_over, g_object_ref (connection), g_object_unref);
      return;
    }
  /* Servers are reached over IPv4, except those written as IPv6 address
     literals ("[::1]:27017", or "::1" without a port), which it cannot
     reach.  */
  bool ipv6_literal = candidate[0] == '[' || strchr (candidate, ':') != strrchr (candidate, ':');
  g_socket_client_set_family (
      connection->socket_client, ipv6_literal ? G_SOCKET_FAMILY_IPV6 : G_SOCKET_FAMILY_IPV4);
  // The 27017 is used only when the candidate carries no port of its own.
  g_socket_client_connect_to_host_async (
      connection->socket_client, candidate, 27017, NULL, on_socket_connected, g_object_ref (connection));
}

static void
mongo_connection_finalize (GObject *object)
{
  MongoConnection *connection = MONGO_CONNECTION (object);
  g_hash_table_unref (connection->databases);
  g_queue_clear_full (&connection->queue, reinterpret_cast<GDestroyNotify> (request_free));
  /* Nothing is pending (every request holds the connection), so the
     stream can go: its reader would otherwise keep the protocol alive.  */
  if (connection->protocol)
    g_io_stream_close (mongo_protocol_get_io_stream (connection->protocol), NULL, NULL);
  drop_protocol (connection);
  g_object_unref (connection->socket_client);
  mongo_manager_unref (connection->manager);
  g_free (connection->replica_set);
  g_clear_pointer (&connection->uri_record, xedalun_uri_free);
  g_free (connection->uri);
  g_clear_error (&connection->failure);
  G_OBJECT_CLASS (mongo_connection_parent_class)->finalize (object);
}

static void
mongo_connection_get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  MongoConnection *connection = MONGO_CONNECTION (object);
  switch (id)
    {
    case PROP_REPLICA_SET:
      g_value_set_string (value, connection->replica_set);
      break;
    case PROP_SLAVE_OKAY:
      g_value_set_boolean (value, connection->slave_okay);
      break;
    case PROP_URI:
      g_value_set_string (value, connection->uri);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
mongo_connection_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  MongoConnection *connection = MONGO_CONNECTION (object);
  switch (id)
    {
    case PROP_REPLICA_SET:
      mongo_connection_set_replica_set (connection, g_value_get_string (value));
      break;
    case PROP_SLAVE_OKAY:
      mongo_connection_set_slave_okay (connection, g_value_get_boolean (value));
      break;
    case PROP_URI:
      set_uri (connection, g_value_get_string (value));
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
mongo_connection_class_init (MongoConnectionClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->finalize = mongo_connection_finalize;
  object_class->get_property = mongo_connection_get_property;
  object_class->set_property = mongo_connection_set_property;
  GParamFlags rw = static_cast<GParamFlags> (G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS);
  props[PROP_REPLICA_SET] = g_param_spec_string (
      "replica-set", "Replica Set", "The replica set to enforce connecting to.", NULL, rw);
  props[PROP_SLAVE_OKAY]
      = g_param_spec_boolean ("slave-okay", "Slave Okay", "If it is okay to query a Mongo slave.", FALSE, rw);
  // Construct-only, so set_uri also runs when no uri is given, then with the default string shown
  // here.
  props[PROP_URI] = g_param_spec_string ("uri", "URI", "The connection URI.", "mongodb://127.0.0.1:27017/",
      static_cast<GParamFlags> (rw | G_PARAM_CONSTRUCT_ONLY));
  g_object_class_install_properties (object_class, N_PROPS, props);
}

static void
mongo_connection_init (MongoConnection *connection)
{
  connection->databases = g_hash_table_new_full (g_str_hash, g_str_equal, g_free, g_object_unref);
  connection->manager = mongo_manager_new ();
  // The fallback candidate, which remains in use only if set_uri refuses its string.
  mongo_manager_add_seed (connection->manager, "127.0.0.1:27017");
  g_queue_init (&connection->queue);
  // A timeout of 0 sets no limit on socket operations. The family is only a starting value, as
  // start_connecting sets it for each candidate.
  connection->socket_client = G_SOCKET_CLIENT (g_object_new (G_TYPE_SOCKET_CLIENT, "timeout", 0u, "family",
      G_SOCKET_FAMILY_IPV4, "protocol", G_SOCKET_PROTOCOL_TCP, "type", G_SOCKET_TYPE_STREAM, NULL));
}

MongoConnection *
mongo_connection_new (void)
{
  return MONGO_CONNECTION (g_object_new (MONGO_TYPE_CONNECTION, NULL));
}

MongoConnection *
mongo_connection_new_from_uri (const gchar *uri)
{
  return MONGO_CONNECTION (g_object_new (MONGO_TYPE_CONNECTION, "uri", uri, NULL));
}

// Returns NULL when the string given at construction was refused. The connection owns the result.
const gchar *
mongo_connection_get_uri (MongoConnection *connection)
{
  g_return_val_if_fail (MONGO_IS_CONNECTION (connection), NULL);
  return connection->uri;
}

const gchar *
mongo_connection_get_replica_set (MongoConnection *connection)
{
  g_return_val_if_fail (MONGO_IS_CONNECTION (connection), NULL);
  return connection->replica_set;
}

// Takes effect with the next "ismaster" reply; a server already accepted is not examined again.
// NULL turns the name check off.
void
mongo_connection_set_replica_set (MongoConnection *connection, const gchar *replica_set)
{
  g_return_if_fail (MONGO_IS_CONNECTION (connection));
  // Copied before the old value is freed, so the string returned by the getter may be passed back
  // in.
  gchar *copy = g_strdup (replica_set);
  g_free (connection->replica_set);
  connection->replica_set = copy;
  g_object_notify_by_pspec (G_OBJECT (connection), props[PROP_REPLICA_SET]);
}

gboolean
mongo_connection_get_slave_okay (MongoConnection *connection)
{
  g_return_val_if_fail (MONGO_IS_CONNECTION (connection), FALSE);
  return connection->slave_okay;
}

// Read when a query is created, so requests already made keep the flag they started with.
void
mongo_connection_set_slave_okay (MongoConnection *connection, gboolean slave_okay)
{
  g_return_if_fail (MONGO_IS_CONNECTION (connection));
  connection->slave_okay = slave_okay;
  g_object_notify_by_pspec (G_OBJECT (connection), props[PROP_SLAVE_OKAY]);
}

// The manager is returned without a new reference; take one with mongo_manager_ref to keep it
// longer than the connection. Hosts added to it are seen by the next candidate lookup.
MongoManager *
mongo_connection_get_manager (MongoConnection *connection)
{
  g_return_val_if_fail (MONGO_IS_CONNECTION (connection), NULL);
  return connection->manager;
}

/* A cancel completes the call at once: a request still queued goes, one
   already sent is left to its reply, which then completes nothing.  */
static gboolean
on_request_cancelled (GCancellable *, gpointer data)
{
  Request *request = static_cast<Request *> (data);
  // Read before completing, which clears the task. The source is detached on completion, so a
  // request seen here still has its task.
  MongoConnection *connection = MONGO_CONNECTION (g_task_get_source_object (request->task));
  // Searched before completing too, as the task's reference may be the last one on the connection.
  // Being found also means that no protocol callback will free the request, so that is done here.
  const bool queued = g_queue_remove (&connection->queue, request);
  complete_request (
      request, NULL, NULL, g_error_new_literal (G_IO_ERROR, G_IO_ERROR_CANCELLED, "Operation was cancelled"));
  if (queued)
    request_free (request);
  return G_SOURCE_REMOVE;
}

// Builds the part that all operations share; the caller then adds its own arguments and passes the
// request to submit. COLLECTION is NULL for kill-cursors. TAG is the address of the public start
// function, by which finish recognises the result.
static Request *
new_request (MongoConnection *connection, MongoOperation operation, const gchar *collection, guint32 flags,
    GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data, gpointer tag)
{
  Request *request = g_new0 (Request, 1);
  request->operation = operation;
  request->task = g_task_new (connection, cancellable, callback, user_data);
  g_task_set_source_tag (request->task, tag);
  request->cancellable = cancellable ? G_CANCELLABLE (g_object_ref (cancellable)) : NULL;
  if (cancellable)
    {
      // The request keeps a reference on the source so that it can be detached later. The callback
      // gets the bare request pointer, so the source must never outlive the request.
      request->cancelled = g_cancellable_source_new (cancellable);
      g_source_set_callback (request->cancelled, G_SOURCE_FUNC (on_request_cancelled), request, NULL);
      g_source_attach (request->cancelled, NULL);
    }
  request->collection = g_strdup (collection);
  request->flags = flags;
  return request;
}

// Shared end of all calls. It checks that RESULT belongs to this connection and was started by the
// matching function, then passes the value to the caller, who owns it. A mismatch logs a critical
// message and returns NULL without setting ERROR.
static gpointer
finish (MongoConnection *connection, GAsyncResult *result, gpointer tag, GError **error)
{
  g_return_val_if_fail (MONGO_IS_CONNECTION (connection), NULL);
  g_return_val_if_fail (g_task_is_valid (result, connection), NULL);
  g_return_val_if_fail (g_task_get_source_tag (G_TASK (result)) == tag, NULL);
  return g_task_propagate_pointer (G_TASK (result), error);
}

#define TAG(f) reinterpret_cast<gpointer> (f)

void
mongo_connection_query_async (MongoConnection *connection, const gchar *db_and_collection,
    MongoQueryFlags flags, guint32 skip, guint32 limit, const MongoBson *query,
    const MongoBson *field_selector, GCancellable *cancellable, GAsyncReadyCallback callback,
    gpointer user_data)
{
  g_return_if_fail (MONGO_IS_CONNECTION (connection));
  g_return_if_fail (db_and_collection != NULL);
  // The connection-wide setting is added to the caller's flags and never takes a flag away.
  guint32 wire_flags = flags | (connection->slave_okay ? MONGO_QUERY_SLAVE_OK : 0);
  Request *r = new_request (connection, MONGO_OPERATION_QUERY, db_and_collection, wire_flags, cancellable,
      callback, user_data, TAG (mongo_connection_query_async));
  r->skip = skip;
  r->limit = limit;
  // No query becomes an empty document, which matches everything. The field selector, by contrast,
  // stays NULL when not given.
  r->first = query ? mongo_bson_dup (query) : mongo_bson_new_empty ();
  r->second = dup_or_null (field_selector);
  submit (connection, r);
}

MongoMessageReply *
mongo_connection_query_finish (MongoConnection *connection, GAsyncResult *result, GError **error)
{
  return static_cast<MongoMessageReply *> (
      finish (connection, result, TAG (mongo_connection_query_async), error));
}

void
mongo_connection_getmore_async (MongoConnection *connection, const gchar *db_and_collection, guint32 limit,
    guint64 cursor_id, GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data)
{
  g_return_if_fail (MONGO_IS_CONNECTION (connection));
  g_return_if_fail (db_and_collection != NULL);
  Request *r = new_request (connection, MONGO_OPERATION_GETMORE, db_and_collection, 0, cancellable, callback,
      user_data, TAG (mongo_connection_getmore_async));
  r->limit = limit;
  r->cursor_id = cursor_id;
  submit (connection, r);
}

MongoMessageReply *
mongo_connection_getmore_finish (MongoConnection *connection, GAsyncResult *result, GError **error)
{
  return static_cast<MongoMessageReply *> (
      finish (connection, result, TAG (mongo_connection_getmore_async), error));
}

void
mongo_connection_insert_async (MongoConnection *connection, const gchar *db_and_collection,
    MongoInsertFlags flags, MongoBson **documents, gsize n_documents, GCancellable *cancellable,
    GAsyncReadyCallback callback, gpointer user_data)
{
  g_return_if_fail (MONGO_IS_CONNECTION (connection));
  g_return_if_fail (db_and_collection != NULL);
  g_return_if_fail (documents != NULL && n_documents > 0);
  Request *r = new_request (connection, MONGO_OPERATION_INSERT, db_and_collection, flags, cancellable,
      callback, user_data, TAG (mongo_connection_insert_async));
  r->documents = g_ptr_array_new_with_free_func (reinterpret_cast<GDestroyNotify> (mongo_bson_unref));
  // Taken one by one, so that the caller may free the array as soon as this returns.
  for (gsize i = 0; i < n_documents; i++)
    g_ptr_array_add (r->documents, mongo_bson_dup (documents[i]));
  submit (connection, r);
}

gboolean
mongo_connection_insert_finish (MongoConnection *connection, GAsyncResult *result, GError **error)
{
  return finish (connection, result, TAG (mongo_connection_insert_async), error) != NULL;
}

void
mongo_connection_update_async (MongoConnection *connection, const gchar *db_and_collection,
    MongoUpdateFlags flags, const MongoBson *selector, const MongoBson *update, GCancellable *cancellable,
    GAsyncReadyCallback callback, gpointer user_data)
{
  g_return_if_fail (MONGO_IS_CONNECTION (connection));
  g_return_if_fail (db_and_collection != NULL && selector != NULL && update != NULL);
  Request *r = new_request (connection, MONGO_OPERATION_UPDATE, db_and_collection, flags, cancellable,
      callback, user_data, TAG (mongo_connection_update_async));
  r->first = mongo_bson_dup (selector);
  r->second = mongo_bson_dup (update);
  submit (connection, r);
}

gboolean
mongo_connection_update_finish (MongoConnection *connection, GAsyncResult *result, GError **error)
{
  return finish (connection, result, TAG (mongo_connection_update_async), error) != NULL;
}

void
mongo_connection_delete_async (MongoConnection *connection, const gchar *db_and_collection,
    MongoDeleteFlags flags, const MongoBson *selector, GCancellable *cancellable,
    GAsyncReadyCallback callback, gpointer user_data)
{
  g_return_if_fail (MONGO_IS_CONNECTION (connection));
  g_return_if_fail (db_and_collection != NULL && selector != NULL);
  Request *r = new_request (connection, MONGO_OPERATION_DELETE, db_and_collection, flags, cancellable,
      callback, user_data, TAG (mongo_connection_delete_async));
  r->first = mongo_bson_dup (selector);
  submit (connection, r);
}

gboolean
mongo_connection_delete_finish (MongoConnection *connection, GAsyncResult *result, GError **error)
{
  return finish (connection, result, TAG (mongo_connection_delete_async), error) != NULL;
}

void
mongo_connection_kill_cursors_async (MongoConnection *connection, const guint64 *cursors, gsize n_cursors,
    GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data)
{
  g_return_if_fail (MONGO_IS_CONNECTION (connection));
  // An empty list may be given as a NULL pointer.
  g_return_if_fail (cursors != NULL || n_cursors == 0);
  Request *r = new_request (connection, MONGO_OPERATION_KILL_CURSORS, NULL, 0, cancellable, callback,
      user_data, TAG (mongo_connection_kill_cursors_async));
  r->cursors = g_array_sized_new (FALSE, FALSE, sizeof (guint64), static_cast<guint> (n_cursors));
  g_array_append_vals (r->cursors, cursors, static_cast<guint> (n_cursors));
  submit (connection, r);
}

gboolean
mongo_connection_kill_cursors_finish (MongoConnection *connection, GAsyncResult *result, GError **error)
{
  return finish (connection, result, TAG (mongo_connection_kill_cursors_async), error) != NULL;
}

// Returns the error that the flags of REPLY report, or NULL when they report none. WHAT opens the
// message, as in "Command failed: not master". It looks at the flags alone, so callers must check
// an "ok" field themselves.
GError *
_mongo_reply_get_failure (MongoMessageReply *reply, const gchar *what)
{
  MongoReplyFlags flags = mongo_message_reply_get_flags (reply);
  if (flags & MONGO_REPLY_CURSOR_NOT_FOUND)
    return g_error_new_literal (MONGO_CONNECTION_ERROR, MONGO_CONNECTION_ERROR_COMMAND_FAILED,
        "The server no longer knows the cursor.");
  if (!(flags & MONGO_REPLY_QUERY_FAILURE))
    return NULL;
  GList *documents = mongo_message_reply_get_documents (reply);
  // The server's own text is used when the first document has one; otherwise the general message
  // below is given.
  GError *error
      = documents ? failure_named_in (static_cast<MongoBson *> (documents->data), "$err", what) : NULL;
  if (error)
    return error;
  return g_error_new (MONGO_CONNECTION_ERROR, MONGO_CONNECTION_ERROR_COMMAND_FAILED, "%s failed.", what);
}

// Turns the reply of the inner query into the result of the command's task. A reply that reports a
// failure is dropped and replaced by an error, so the task receives one or the other. The task
// reference handed over by mongo_connection_command_async is released here.
static void
on_command_reply (GObject *source, GAsyncResult *result, gpointer user_data)
{
  GTask *task = G_TASK (user_data);
  GError *error = NULL;
  MongoMessageReply *reply = mongo_connection_query_finish (MONGO_CONNECTION (source), result, &error);
  /* A refused command carries no "ok": its reply flags say it failed.  */
  if (reply && (error = _mongo_reply_get_failure (reply, "Command")))
    g_clear_object (&reply);
  if (reply)
    {
      GList *documents = mongo_message_reply_get_documents (reply);
      MongoBsonIter iter;
      // As in on_ismaster, a missing "ok" is not taken as a failure; only a false one is.
      if (documents && mongo_bson_iter_init_find (&iter, static_cast<MongoBson *> (documents->data), "ok")
          && !mongo_bson_iter_get_value_boolean (&iter))
        {
          if (mongo_bson_iter_init_find (&iter, static_cast<MongoBson *> (documents->data), "errmsg")
              && mongo_bson_iter_get_value_type (&iter) == MONGO_BSON_UTF8)
            {
              gchar *message = dup_string_value (&iter);
              error = g_error_new (MONGO_CONNECTION_ERROR, MONGO_CONNECTION_ERROR_COMMAND_FAILED,
                  "Command failed: %s", message);
              g_free (message);
            }
          else
            error = g_error_new_literal (
                MONGO_CONNECTION_ERROR, MONGO_CONNECTION_ERROR_COMMAND_FAILED, "Command failed.");
          g_clear_object (&reply);
        }
    }
  mongo_task_return_in_idle (task, reply, reply ? g_object_unref : NULL, error);
  g_object_unref (task);
}

// Runs COMMAND as a query for one document on the database's "$cmd" collection, so "test" becomes
// "test.$cmd". It thereby shares the queueing, cancelling and slave-okay handling of ordinary
// queries. A cancel ends the inner query, and on_command_reply passes that error on.
void
mongo_connection_command_async (MongoConnection *connection, const gchar *db, const MongoBson *command,
    GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data)
{
  g_return_if_fail (MONGO_IS_CONNECTION (connection));
  g_return_if_fail (db != NULL);
  g_return_if_fail (command != NULL);
  GTask *task = g_task_new (connection, cancellable, callback, user_data);
  g_task_set_source_tag (task, TAG (mongo_connection_command_async));
  gchar *ns = g_strdup_printf ("%s.$cmd", db);
  mongo_connection_query_async (
      connection, ns, MONGO_QUERY_EXHAUST, 0, 1, command, NULL, cancellable, on_command_reply, task);
  g_free (ns);
}

MongoMessageReply *
mongo_connection_command_finish (MongoConnection *connection, GAsyncResult *result, GError **error)
{
  return static_cast<MongoMessageReply *> (
      finish (connection, result, TAG (mongo_connection_command_async), error));
}

// Gives the connection's own table, with no reference added for the caller.
GHashTable *
_mongo_connection_get_databases (MongoConnection *connection)
{
  return connection->databases;
}
