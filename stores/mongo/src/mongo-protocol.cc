/*
 * Sends requests over one stream and pairs the replies that come back with the tasks waiting for
 * them. An async call builds a message, and send_request enters its task in the requests table
 * under the request id and writes the bytes at once. Reading is a loop of read_header,
 * process_header, read_body and process_message, which finds the task by the id the reply answers.
 * Finished tasks go through a mutex-guarded queue, drained by a GSource on the default main
 * context. Failures meet in mongo_protocol_fail, which stops the loop, fails the pending tasks and
 * closes the stream.
 */
#include "xedalun/mongo-protocol.h"

#include <string.h>

#include "mongo-private.h"
#include "mongo-wire.h"

using xedalun::Writer;

// The quark's name is the first argument as written.
// clang-format off
G_DEFINE_QUARK (mongo-protocol-error-quark, mongo_protocol_error)
// clang-format on

/* Completion queue.  */

namespace {

/* A queued task with its value or error, or a queued simple result. */
struct Completion {
  // Set for a simple result, and then the other fields stay NULL; the dispatcher tells the two
  // kinds apart by this field.
  GSimpleAsyncResult *simple;
  GTask *task;
  // Used when error is NULL. Both value and error belong to the completion until the task takes
  // them over.
  gpointer value;
  GDestroyNotify value_free;
  GError *error;
};

// The GSource has to come first: GLib allocates the whole struct and hands out a GSource pointer,
// which the callbacks cast back.
struct MongoSource {
  GSource source;
  GMutex mutex;
  GQueue queue;
};

// Serves as the source's check function and, through source_prepare, as the test before polling.
// The lock is needed because completions may be queued from other threads.
gboolean
source_ready (GSource *source)
{
  MongoSource *s = reinterpret_cast<MongoSource *> (source);
  g_mutex_lock (&s->mutex);
  gboolean ready = !g_queue_is_empty (&s->queue);
  g_mutex_unlock (&s->mutex);
  return ready;
}

gboolean
source_prepare (GSource *source, gint *timeout)
{
  *timeout = -1;
  // The timeout of -1 lets the poll sleep without limit, so queue_completion has to wake the
  // context itself.
  return source_ready (source);
}

/* The callers that hand the queue a simple result use the interface GIO
   has since replaced by GTask; completing one is its only use here. */
void
complete_simple (GSimpleAsyncResult *simple)
{
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  g_simple_async_result_complete (simple);
  G_GNUC_END_IGNORE_DEPRECATIONS
}

// Delivers what was queued when it started, first in, first out. Results queued by the callbacks
// it runs land in the emptied queue and wait for the next dispatch.
gboolean
source_dispatch (GSource *source, GSourceFunc callback, gpointer user_data)
{
  MongoSource *s = reinterpret_cast<MongoSource *> (source);
  if (callback)
    callback (user_data);
  g_mutex_lock (&s->mutex);
  // Copying the struct moves the whole list in one step, and the init that follows makes the
  // source's queue forget it. The callbacks then run without the mutex; one that queued another
  // completion while it was held would deadlock.
  GQueue taken = s->queue;
  g_queue_init (&s->queue);
  g_mutex_unlock (&s->mutex);
  while (Completion *c = static_cast<Completion *> (g_queue_pop_head (&taken)))
    {
      if (c->simple)
        {
          complete_simple (c->simple);
          g_object_unref (c->simple);
          g_free (c);
          continue;
        }
      // Both return calls take over what they are given, so the error or value isn't freed here.
      // What remains is the reference taken when the completion was queued.
      if (c->error)
        g_task_return_error (c->task, c->error);
      else
        g_task_return_pointer (c->task, c->value, c->value_free);
      g_object_unref (c->task);
      g_free (c);
    }
  return G_SOURCE_CONTINUE;
}

// Releases what was never delivered without running callbacks. An error or value is still owned by
// its completion at this point, so it is freed here, a value with its own free function if it has
// one.
void
source_finalize (GSource *source)
{
  MongoSource *s = reinterpret_cast<MongoSource *> (source);
  while (Completion *c = static_cast<Completion *> (g_queue_pop_head (&s->queue)))
    {
      if (c->simple)
        {
          g_object_unref (c->simple);
          g_free (c);
          continue;
        }
      if (c->error)
        g_error_free (c->error);
      else if (c->value && c->value_free)
        c->value_free (c->value);
      g_object_unref (c->task);
      g_free (c);
    }
  g_mutex_clear (&s->mutex);
}

GSourceFuncs source_funcs = { source_prepare, source_ready, source_dispatch, source_finalize, NULL, NULL };

} // namespace

// Creates the source on first use, from whichever thread comes first. Attaching it to NULL means
// the default main context, so completions are delivered by the thread that runs that context. The
// pointer returned is borrowed: the one reference is kept in the static variable.
GSource *
mongo_source_get_source (void)
{
  static gsize once = 0;
  static GSource *source;
  if (g_once_init_enter (&once))
    {
      source = g_source_new (&source_funcs, sizeof (MongoSource));
      MongoSource *s = reinterpret_cast<MongoSource *> (source);
      g_mutex_init (&s->mutex);
      g_queue_init (&s->queue);
      g_source_set_name (source, "MongoSource");
      g_source_attach (source, NULL);
      // Comes last, so that no other thread gets past the once check before the source is fully
      // set up and attached.
      g_once_init_leave (&once, 1);
    }
  return source;
}

namespace {

void
queue_completion (Completion *c)
{
  GSource *source = mongo_source_get_source ();
  MongoSource *s = reinterpret_cast<MongoSource *> (source);
  g_mutex_lock (&s->mutex);
  g_queue_push_tail (&s->queue, c);
  g_mutex_unlock (&s->mutex);
  // The context may be asleep in a poll without timeout on another thread. The push comes before
  // the wakeup so that the woken context finds the queue non-empty.
  g_main_context_wakeup (g_source_get_context (source));
}

} // namespace

void
mongo_task_return_in_idle (GTask *task, gpointer value, GDestroyNotify value_free, GError *error)
{
  g_return_if_fail (G_IS_TASK (task));
  Completion *c = g_new0 (Completion, 1);
  // The queue holds a reference of its own, so callers may drop theirs right after.
  // process_message and mongo_protocol_fail rely on this when they remove the task from the table.
  c->task = G_TASK (g_object_ref (task));
  c->value = value;
  c->value_free = value_free;
  c->error = error;
  queue_completion (c);
}

void
mongo_simple_async_result_complete_in_idle (GSimpleAsyncResult *result)
{
  g_return_if_fail (G_IS_SIMPLE_ASYNC_RESULT (result));
  Completion *c = g_new0 (Completion, 1);
  c->simple = G_SIMPLE_ASYNC_RESULT (g_object_ref (result));
  queue_completion (c);
}

/* Protocol.  */

struct _MongoProtocol {
  GObject parent_instance;
  GIOStream *io_stream;
  // Buffers over the two halves of io_stream. They are made in constructed and stay NULL if the
  // protocol was built without a stream.
  GBufferedInputStream *input;
  GBufferedOutputStream *output;
  // The id given out last; next_request_id adds one before use.
  guint32 last_request_id;
  GCancellable *shutdown;
  // Owns one reference to each task in it. An entry leaves when its reply arrives or when the
  // protocol fails.
  GHashTable *requests; /* request id -> GTask */
  // Set once and never cleared. A fill that ends after this drops its result, and no new one is
  // started.
  gboolean reading_stopped;
  // Size of the message being read, with its 16 header bytes counted in.
  gsize message_length;
};

G_DEFINE_TYPE (MongoProtocol, mongo_protocol, G_TYPE_OBJECT)

enum {
  PROP_0,
  PROP_IO_STREAM,
  N_PROPS
};
static GParamSpec *props[N_PROPS];
enum {
  SIGNAL_FAILED,
  N_SIGNALS
};
static guint signals[N_SIGNALS];

static void read_header (MongoProtocol *protocol);

namespace {

GError *
unexpected_error ()
{
  return g_error_new_literal (
      MONGO_PROTOCOL_ERROR, MONGO_PROTOCOL_ERROR_UNEXPECTED, "An unexpected failure occurred.");
}

// Takes over ERROR, which may be NULL for the generic one. mongo_protocol_fail works on a copy, so
// it is freed here and callers must not touch it afterwards.
void
fail_with (MongoProtocol *protocol, GError *error)
{
  mongo_protocol_fail (protocol, error);
  g_clear_error (&error);
}

// Goes through memcpy because P may be unaligned. The bytes 24 00 00 00 (hex) give 36 on a machine
// of either byte order.
guint32
read_le32 (const guint8 *p)
{
  guint32 v;
  memcpy (&v, p, 4);
  return GUINT32_FROM_LE (v);
}

// Counts in unsigned arithmetic, where overflow is defined: after 0xffffffff comes 0. Ids with the
// top bit set appear as negative numbers, which is harmless as they are just compared for
// equality.
gint32
next_request_id (MongoProtocol *protocol)
{
  protocol->last_request_id += 1;
  return static_cast<gint32> (protocol->last_request_id);
}

// The task holds a reference to the protocol, so a pending request keeps the protocol alive. TAG
// is the address of the public async function, which the matching finish function checks.
GTask *
new_task (MongoProtocol *protocol, GCancellable *cancellable, GAsyncReadyCallback callback,
    gpointer user_data, gpointer tag)
{
  GTask *task = g_task_new (protocol, cancellable, callback, user_data);
  g_task_set_source_tag (task, tag);
  /* The cancellable is accepted but requests are not cancelled.  */
  g_task_set_check_cancellable (task, FALSE);
  return task;
}

/* Enters TASK as pending under REQUEST_ID, then writes the whole buffer with
   one write and one flush.  */
void
send_request (MongoProtocol *protocol, GTask *task, gint32 request_id, Writer &writer)
{
  gsize length = 0;
  guint8 *bytes = writer.finish (&length);
  // Entered before the write, so that if writing fails, mongo_protocol_fail finds this task too
  // and its callback gets the error.
  g_hash_table_insert (protocol->requests, GINT_TO_POINTER (request_id), task);
  GError *error = NULL;
  if (!g_output_stream_write_all (G_OUTPUT_STREAM (protocol->output), bytes, length, NULL, NULL, &error)
      || !g_output_stream_flush (G_OUTPUT_STREAM (protocol->output), NULL, &error))
    fail_with (protocol, error);
  g_free (bytes);
}

/* Appends the acknowledgement of a write and sends both together.  */
void
send_acknowledged (MongoProtocol *protocol, GTask *task, Writer &writer)
{
  gint32 id = next_request_id (protocol);
  writer.next_message (id, MONGO_OPERATION_QUERY);
  // The same field order as in mongo_protocol_query_async: flags, collection, skip, limit, then
  // the document.
  writer.i32 (0);
  writer.text ("admin.$cmd");
  writer.i32 (0);
  writer.i32 (0);
  MongoBson *command = mongo_bson_new_empty ();
  mongo_bson_append_int (command, "getlasterror", 1);
  // Asks the server to answer after the write has reached its journal.
  mongo_bson_append_boolean (command, "j", TRUE);
  writer.doc (command);
  mongo_bson_unref (command);
  send_request (protocol, task, id, writer);
}

} // namespace

// Called by read_body when the whole message is buffered. Takes exactly that message out of the
// buffer, so bytes of a following one stay there for the next round.
static void
process_message (MongoProtocol *protocol)
{
  gsize length = protocol->message_length;
  guint8 *bytes = static_cast<guint8 *> (g_malloc (length));
  gsize got = 0;
  GError *error = NULL;
  /* Every byte is buffered already: this read does not wait.  */
  if (!g_input_stream_read_all (G_INPUT_STREAM (protocol->input), bytes, length, &got, NULL, &error)
      || got != length)
    {
      g_free (bytes);
      fail_with (protocol, error ? error : unexpected_error ());
      return;
    }
  // The header holds four 32-bit numbers: length at 0, request id at 4, the id answered at 8 and
  // the operation at 12.
  gint32 request_id = static_cast<gint32> (read_le32 (bytes + 4));
  gint32 response_to = static_cast<gint32> (read_le32 (bytes + 8));
  MongoMessage *reply = MONGO_MESSAGE (
      g_object_new (MONGO_TYPE_MESSAGE_REPLY, "request-id", request_id, "response-to", response_to, NULL));
  g_object_ref_sink (reply);
  // The loader gets what follows the header. process_header has made sure that length is at least
  // 36, so the subtraction can't wrap.
  gboolean loaded = mongo_message_load_from_data (reply, bytes + 16, length - 16);
  g_free (bytes);
  if (!loaded)
    {
      g_object_unref (reply);
      fail_with (protocol, unexpected_error ());
      return;
    }
  gpointer key = GINT_TO_POINTER (response_to);
  GTask *task = static_cast<GTask *> (g_hash_table_lookup (protocol->requests, key));
  if (task)
    {
      // The reply's reference goes to the completion. Queueing comes before the removal because
      // removing drops the table's reference to the task.
      mongo_task_return_in_idle (task, reply, g_object_unref, NULL);
      g_hash_table_remove (protocol->requests, key);
    }
  else
    g_object_unref (reply);
  // Starts on the next message, also when this reply matched no pending request. One that is
  // already buffered is handled right away, without another fill.
  read_header (protocol);
}

static void read_body (MongoProtocol *protocol);

// Checks reading_stopped first: once the protocol has failed, its tasks have had their error, and
// a late result must not report a second failure.
static void
on_body_filled (GObject *source, GAsyncResult *result, gpointer user_data)
{
  MongoProtocol *protocol = MONGO_PROTOCOL (user_data);
  GError *error = NULL;
  gssize n = g_buffered_input_stream_fill_finish (G_BUFFERED_INPUT_STREAM (source), result, &error);
  if (protocol->reading_stopped)
    g_clear_error (&error);
  else if (n < 0)
    fail_with (protocol, error);
  else if (n == 0)
    fail_with (protocol,
        g_error_new_literal (G_IO_ERROR, G_IO_ERROR_PARTIAL_INPUT, "The stream ended inside a message."));
  else
    read_body (protocol);
  g_object_unref (protocol);
}

// The header was peeked at, not consumed, so it counts in both numbers: for a message of 100 bytes
// with 16 buffered, 84 more are asked for.
static void
read_body (MongoProtocol *protocol)
{
  gsize available = g_buffered_input_stream_get_available (protocol->input);
  if (available >= protocol->message_length)
    {
      process_message (protocol);
      return;
    }
  g_buffered_input_stream_fill_async (protocol->input,
      static_cast<gssize> (protocol->message_length - available), G_PRIORITY_DEFAULT, protocol->shutdown,
      on_body_filled, g_object_ref (protocol));
}

static void
process_header (MongoProtocol *protocol)
{
  guint8 header[16];
  // Peeking leaves the header in the buffer, where process_message later reads it together with
  // the body. The caller has checked that 16 bytes are there.
  g_buffered_input_stream_peek (protocol->input, header, 0, 16);
  guint32 length = read_le32 (header);
  guint32 operation = read_le32 (header + 12);
  /* A reply is at least its header and its fixed fields; a length over the
     cap would let a peer make us buffer without bound.  */
  if (operation != MONGO_OPERATION_REPLY || length < 36 || length > MONGO_PROTOCOL_MAX_MESSAGE_SIZE)
    {
      fail_with (protocol, unexpected_error ());
      return;
    }
  protocol->message_length = length;
  // A fill can't go beyond the buffer's size, so without growing it a longer message would never
  // be complete. The buffer isn't shrunk again afterwards.
  if (g_buffered_input_stream_get_buffer_size (protocol->input) < length)
    g_buffered_input_stream_set_buffer_size (protocol->input, length);
  read_body (protocol);
}

// Differs from on_body_filled in what it reports: a read error is replaced by the generic one, and
// the end of the stream counts as a closed connection, not as a cut-off message.
static void
on_header_filled (GObject *source, GAsyncResult *result, gpointer user_data)
{
  MongoProtocol *protocol = MONGO_PROTOCOL (user_data);
  GError *error = NULL;
  gssize n = g_buffered_input_stream_fill_finish (G_BUFFERED_INPUT_STREAM (source), result, &error);
  if (protocol->reading_stopped)
    g_clear_error (&error);
  else if (n < 0)
    {
      g_clear_error (&error);
      fail_with (protocol, unexpected_error ());
    }
  else if (n == 0)
    /* The peer ended the stream: nothing more will answer the pending
       requests.  */
    fail_with (protocol,
        g_error_new_literal (G_IO_ERROR, G_IO_ERROR_CONNECTION_CLOSED, "The peer closed the connection."));
  else
    read_header (protocol);
  g_object_unref (protocol);
}

// The start of each round of the loop. A short fill leads back here through on_header_filled until
// 16 bytes are buffered.
static void
read_header (MongoProtocol *protocol)
{
  if (protocol->reading_stopped)
    return;
  if (g_buffered_input_stream_get_available (protocol->input) >= 16)
    {
      process_header (protocol);
      return;
    }
  g_buffered_input_stream_fill_async (
      protocol->input, 16, G_PRIORITY_DEFAULT, protocol->shutdown, on_header_filled, g_object_ref (protocol));
}

// Runs after the construct-only stream property is set. Without a stream there is nothing to read,
// and output stays NULL, which makes CHECK_PROTOCOL turn requests away.
static void
mongo_protocol_constructed (GObject *object)
{
  G_OBJECT_CLASS (mongo_protocol_parent_class)->constructed (object);
  MongoProtocol *protocol = MONGO_PROTOCOL (object);
  if (!protocol->io_stream)
    {
      g_critical ("MongoProtocol needs an \"io-stream\".");
      protocol->reading_stopped = TRUE;
      return;
    }
  protocol->input = G_BUFFERED_INPUT_STREAM (
      g_buffered_input_stream_new (g_io_stream_get_input_stream (protocol->io_stream)));
  protocol->output = G_BUFFERED_OUTPUT_STREAM (
      g_buffered_output_stream_new (g_io_stream_get_output_stream (protocol->io_stream)));
  // Lets the buffer grow to hold a message of whatever size until the flush, instead of passing it
  // on in pieces.
  g_buffered_output_stream_set_auto_grow (protocol->output, TRUE);
  read_header (protocol);
}

// A pending task refers to its protocol, so no request is waiting by the time this runs. The
// streams may be NULL if construction found no io-stream.
static void
mongo_protocol_finalize (GObject *object)
{
  MongoProtocol *protocol = MONGO_PROTOCOL (object);
  g_cancellable_cancel (protocol->shutdown);
  g_hash_table_unref (protocol->requests);
  g_object_unref (protocol->shutdown);
  g_clear_object (&protocol->input);
  g_clear_object (&protocol->output);
  g_clear_object (&protocol->io_stream);
  G_OBJECT_CLASS (mongo_protocol_parent_class)->finalize (object);
}

static void
mongo_protocol_get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  if (id == PROP_IO_STREAM)
    g_value_set_object (value, MONGO_PROTOCOL (object)->io_stream);
  else
    G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
}

static void
mongo_protocol_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  // Takes a reference of its own, dropped in finalize. As the property is construct-only, the
  // stream can't be replaced later.
  if (id == PROP_IO_STREAM)
    MONGO_PROTOCOL (object)->io_stream = G_IO_STREAM (g_value_dup_object (value));
  else
    G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
}

static void
mongo_protocol_class_init (MongoProtocolClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->constructed = mongo_protocol_constructed;
  object_class->finalize = mongo_protocol_finalize;
  object_class->get_property = mongo_protocol_get_property;
  object_class->set_property = mongo_protocol_set_property;
  props[PROP_IO_STREAM]
      = g_param_spec_object ("io-stream", "I/O Stream", "I/O stream to communicate over.", G_TYPE_IO_STREAM,
          static_cast<GParamFlags> (G_PARAM_READWRITE | G_PARAM_CONSTRUCT_ONLY | G_PARAM_STATIC_STRINGS));
  g_object_class_install_properties (object_class, N_PROPS, props);
  signals[SIGNAL_FAILED] = g_signal_new (
      "failed", MONGO_TYPE_PROTOCOL, G_SIGNAL_RUN_FIRST, 0, NULL, NULL, NULL, G_TYPE_NONE, 1, G_TYPE_ERROR);
}

// Runs before properties are set, so the table and the cancellable exist even if no stream is
// given. Ids start at a random number. Keys are plain numbers stored as pointers and need no free
// function; values are tasks, unreferenced on removal.
static void
mongo_protocol_init (MongoProtocol *protocol)
{
  protocol->last_request_id = g_random_int ();
  protocol->shutdown = g_cancellable_new ();
  protocol->requests = g_hash_table_new_full (g_direct_hash, g_direct_equal, NULL, g_object_unref);
}

GIOStream *
mongo_protocol_get_io_stream (MongoProtocol *protocol)
{
  g_return_val_if_fail (MONGO_IS_PROTOCOL (protocol), NULL);
  return protocol->io_stream;
}

// Ends the protocol: stops reading, fails the pending requests, emits "failed" and closes the
// stream, in that order, so signal handlers run before this function closes it. ERROR stays the
// caller's and may be NULL for the generic error.
void
mongo_protocol_fail (MongoProtocol *protocol, const GError *error)
{
  g_return_if_fail (MONGO_IS_PROTOCOL (protocol));
  // A signal handler may drop the last outside reference; this one keeps the protocol valid to the
  // end of the function.
  g_object_ref (protocol);
  GError *failure = error ? g_error_copy (error) : unexpected_error ();
  protocol->reading_stopped = TRUE;
  GHashTableIter iter;
  gpointer task;
  g_hash_table_iter_init (&iter, protocol->requests);
  // Queueing runs no callback here, so the table can't change during the walk. The queue takes
  // over its error, hence one copy per task.
  while (g_hash_table_iter_next (&iter, NULL, &task))
    mongo_task_return_in_idle (G_TASK (task), NULL, NULL, g_error_copy (failure));
  g_hash_table_remove_all (protocol->requests);
  g_signal_emit (protocol, signals[SIGNAL_FAILED], 0, failure);
  g_error_free (failure);
  if (protocol->io_stream && !g_io_stream_is_closed (protocol->io_stream))
    g_io_stream_close (protocol->io_stream, NULL, NULL);
  g_object_unref (protocol);
}

gboolean
mongo_protocol_flush_sync (MongoProtocol *protocol)
{
  g_return_val_if_fail (MONGO_IS_PROTOCOL (protocol), FALSE);
  // A stream allows one operation at a time, so a flush now would be refused. TRUE here means that
  // nothing was tried, not that the output is out.
  if (g_output_stream_has_pending (G_OUTPUT_STREAM (protocol->output)))
    return TRUE;
  return g_output_stream_flush (G_OUTPUT_STREAM (protocol->output), NULL, NULL);
}

// Returns from the function it is used in, which must be void. It comes before the task is made,
// so after a failed check the callback is never called.
#define CHECK_PROTOCOL(protocol) g_return_if_fail (MONGO_IS_PROTOCOL (protocol) && (protocol)->output)

void
mongo_protocol_query_async (MongoProtocol *protocol, const gchar *db_and_collection, MongoQueryFlags flags,
    guint32 skip, guint32 limit, const MongoBson *query, const MongoBson *field_selector,
    GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data)
{
  CHECK_PROTOCOL (protocol);
  g_return_if_fail (db_and_collection != NULL);
  g_return_if_fail (query != NULL);
  GTask *task = new_task (
      protocol, cancellable, callback, user_data, reinterpret_cast<gpointer> (mongo_protocol_query_async));
  // Kept in a variable because it is needed twice: in the message header and as the key under
  // which the reply finds the task.
  gint32 id = next_request_id (protocol);
  Writer w (id, 0, MONGO_OPERATION_QUERY);
  w.i32 (flags);
  w.text (db_and_collection);
  w.i32 (static_cast<gint32> (skip));
  w.i32 (static_cast<gint32> (limit));
  w.doc (query);
  // An absent selector is left out of the message altogether, not sent as an empty document.
  if (field_selector)
    w.doc (field_selector);
  send_request (protocol, task, id, w);
}

// Shared end of the finish functions. Comparing tags catches a result passed to the finish of a
// different call. The reply moves to the caller, so a result can be finished once.
static MongoMessageReply *
finish_reply (MongoProtocol *protocol, GAsyncResult *result, gpointer tag, GError **error)
{
  g_return_val_if_fail (MONGO_IS_PROTOCOL (protocol), NULL);
  g_return_val_if_fail (g_task_is_valid (result, protocol), NULL);
  g_return_val_if_fail (g_task_get_source_tag (G_TASK (result)) == tag, NULL);
  return static_cast<MongoMessageReply *> (g_task_propagate_pointer (G_TASK (result), error));
}

// TRUE says that a reply arrived. Its contents aren't looked at; callers who need them for a write
// use _mongo_protocol_write_finish.
static gboolean
finish_acknowledged (MongoProtocol *protocol, GAsyncResult *result, gpointer tag, GError **error)
{
  MongoMessageReply *reply = finish_reply (protocol, result, tag, error);
  if (!reply)
    return FALSE;
  g_object_unref (reply);
  return TRUE;
}

// Takes the tag from the result itself and accepts any of the three write calls, so one function
// can finish them all.
MongoMessageReply *
_mongo_protocol_write_finish (MongoProtocol *protocol, GAsyncResult *result, GError **error)
{
  g_return_val_if_fail (MONGO_IS_PROTOCOL (protocol), NULL);
  g_return_val_if_fail (g_task_is_valid (result, protocol), NULL);
  gpointer tag = g_task_get_source_tag (G_TASK (result));
  g_return_val_if_fail (tag == reinterpret_cast<gpointer> (mongo_protocol_insert_async)
                            || tag == reinterpret_cast<gpointer> (mongo_protocol_update_async)
                            || tag == reinterpret_cast<gpointer> (mongo_protocol_delete_async),
      NULL);
  return static_cast<MongoMessageReply *> (g_task_propagate_pointer (G_TASK (result), error));
}

MongoMessageReply *
mongo_protocol_query_finish (MongoProtocol *protocol, GAsyncResult *result, GError **error)
{
  return finish_reply (protocol, result, reinterpret_cast<gpointer> (mongo_protocol_query_async), error);
}

void
mongo_protocol_getmore_async (MongoProtocol *protocol, const gchar *db_and_collection, guint32 limit,
    guint64 cursor_id, GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data)
{
  CHECK_PROTOCOL (protocol);
  g_return_if_fail (db_and_collection != NULL);
  GTask *task = new_task (
      protocol, cancellable, callback, user_data, reinterpret_cast<gpointer> (mongo_protocol_getmore_async));
  gint32 id = next_request_id (protocol);
  Writer w (id, 0, MONGO_OPERATION_GETMORE);
  // A reserved field that is zero in the wire format; update, delete and kill-cursors messages
  // begin with it as well.
  w.i32 (0);
  w.text (db_and_collection);
  w.i32 (static_cast<gint32> (limit));
  w.u64 (cursor_id);
  send_request (protocol, task, id, w);
}

MongoMessageReply *
mongo_protocol_getmore_finish (MongoProtocol *protocol, GAsyncResult *result, GError **error)
{
  return finish_reply (protocol, result, reinterpret_cast<gpointer> (mongo_protocol_getmore_async), error);
}

void
mongo_protocol_insert_async (MongoProtocol *protocol, const gchar *db_and_collection, MongoInsertFlags flags,
    MongoBson **documents, gsize n_documents, GCancellable *cancellable, GAsyncReadyCallback callback,
    gpointer user_data)
{
  CHECK_PROTOCOL (protocol);
  g_return_if_fail (db_and_collection != NULL);
  g_return_if_fail (documents != NULL);
  // At least one document is required; they are written one after the other with no count before
  // them.
  g_return_if_fail (n_documents > 0);
  GTask *task = new_task (
      protocol, cancellable, callback, user_data, reinterpret_cast<gpointer> (mongo_protocol_insert_async));
  // The insert's own id isn't kept, since no reply will name it: the task waits under the id that
  // send_acknowledged draws next.
  Writer w (next_request_id (protocol), 0, MONGO_OPERATION_INSERT);
  w.i32 (flags);
  w.text (db_and_collection);
  for (gsize i = 0; i < n_documents; i++)
    w.doc (documents[i]);
  send_acknowledged (protocol, task, w);
}

gboolean
mongo_protocol_insert_finish (MongoProtocol *protocol, GAsyncResult *result, GError **error)
{
  return finish_acknowledged (
      protocol, result, reinterpret_cast<gpointer> (mongo_protocol_insert_async), error);
}

void
mongo_protocol_update_async (MongoProtocol *protocol, const gchar *db_and_collection, MongoUpdateFlags flags,
    const MongoBson *selector, const MongoBson *update, GCancellable *cancellable,
    GAsyncReadyCallback callback, gpointer user_data)
{
  CHECK_PROTOCOL (protocol);
  g_return_if_fail (db_and_collection != NULL);
  g_return_if_fail (selector != NULL);
  g_return_if_fail (update != NULL);
  GTask *task = new_task (
      protocol, cancellable, callback, user_data, reinterpret_cast<gpointer> (mongo_protocol_update_async));
  Writer w (next_request_id (protocol), 0, MONGO_OPERATION_UPDATE);
  // Here and in a delete the flags follow the collection name, while a query or an insert begins
  // with them. The selector has to precede the update document.
  w.i32 (0);
  w.text (db_and_collection);
  w.i32 (flags);
  w.doc (selector);
  w.doc (update);
  send_acknowledged (protocol, task, w);
}

gboolean
mongo_protocol_update_finish (MongoProtocol *protocol, GAsyncResult *result, GError **error)
{
  return finish_acknowledged (
      protocol, result, reinterpret_cast<gpointer> (mongo_protocol_update_async), error);
}

void
mongo_protocol_delete_async (MongoProtocol *protocol, const gchar *db_and_collection, MongoDeleteFlags flags,
    const MongoBson *selector, GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data)
{
  CHECK_PROTOCOL (protocol);
  g_return_if_fail (db_and_collection != NULL);
  g_return_if_fail (selector != NULL);
  GTask *task = new_task (
      protocol, cancellable, callback, user_data, reinterpret_cast<gpointer> (mongo_protocol_delete_async));
  Writer w (next_request_id (protocol), 0, MONGO_OPERATION_DELETE);
  w.i32 (0);
  w.text (db_and_collection);
  w.i32 (flags);
  w.doc (selector);
  send_acknowledged (protocol, task, w);
}

gboolean
mongo_protocol_delete_finish (MongoProtocol *protocol, GAsyncResult *result, GError **error)
{
  return finish_acknowledged (
      protocol, result, reinterpret_cast<gpointer> (mongo_protocol_delete_async), error);
}

void
mongo_protocol_kill_cursors_async (MongoProtocol *protocol, const guint64 *cursors, gsize n_cursors,
    GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data)
{
  CHECK_PROTOCOL (protocol);
  // A NULL array is fine as long as the count is zero.
  g_return_if_fail (cursors != NULL || n_cursors == 0);
  // The count travels as a signed 32-bit number, so a larger one couldn't be written.
  g_return_if_fail (n_cursors <= G_MAXINT32);
  GTask *task = new_task (protocol, cancellable, callback, user_data,
      reinterpret_cast<gpointer> (mongo_protocol_kill_cursors_async));
  gint32 id = next_request_id (protocol);
  Writer w (id, 0, MONGO_OPERATION_KILL_CURSORS);
  w.i32 (0);
  w.i32 (static_cast<gint32> (n_cursors));
  for (gsize i = 0; i < n_cursors; i++)
    w.u64 (cursors[i]);
  send_request (protocol, task, id, w);
}

gboolean
mongo_protocol_kill_cursors_finish (MongoProtocol *protocol, GAsyncResult *result, GError **error)
{
  return finish_acknowledged (
      protocol, result, reinterpret_cast<gpointer> (mongo_protocol_kill_cursors_async), error);
}

void
mongo_protocol_msg_async (MongoProtocol *protocol, const gchar *message, GCancellable *cancellable,
    GAsyncReadyCallback callback, gpointer user_data)
{
  CHECK_PROTOCOL (protocol);
  g_return_if_fail (message != NULL);
  GTask *task = new_task (
      protocol, cancellable, callback, user_data, reinterpret_cast<gpointer> (mongo_protocol_msg_async));
  gint32 id = next_request_id (protocol);
  Writer w (id, 0, MONGO_OPERATION_MSG);
  // The text is the whole body: no flags or collection name come before it.
  w.text (message);
  send_request (protocol, task, id, w);
}

gboolean
mongo_protocol_msg_finish (MongoProtocol *protocol, GAsyncResult *result, GError **error)
{
  return finish_acknowledged (protocol, result, reinterpret_cast<gpointer> (mongo_protocol_msg_async), error);
}
