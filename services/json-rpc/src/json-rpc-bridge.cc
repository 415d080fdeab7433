/* The bridge: reads the transport, cuts it into JSON texts, dispatches
 * requests and notifications to local procedures, writes the replies one at
 * a time, and sends calls of its own whose replies it matches by id. */
#include "json-rpc-private.h"

#include <cstring>

// Starting size in bytes of the receive buffer. A longer message is carried over several reads in
// `pending`, so this sets no limit on message length.
#define DEFAULT_BUFFER_SIZE 4096
// In seconds. It covers both replies waiting to be written and outgoing calls waiting for their
// answer.
#define DEFAULT_TIMEOUT 60
/* The parser descends once per level of nesting on the stack of the thread
 * that runs the bridge: a text nested deeper than this is refused unparsed,
 * so that a peer cannot end the program with a long run of brackets. */
#define MAX_NESTING 1024
/* The longest message a peer may send: past it the connection is given up,
 * so that an unterminated text cannot take memory without end. */
#define DEFAULT_MAX_MESSAGE_SIZE (16ul * 1024 * 1024)
// Opens the JSON object and leaves it open after a comma, so whoever uses it must add at least one
// member and then the closing " }".
#define PREFIX "{ \"jsonrpc\": \"2.0\", "
/* A parse-error reply quotes at most this much of the garbage it answers. */
#define MAX_QUOTED_GARBAGE 64
/* Past this much output waiting for the peer, nothing more is read from it
 * until the peer has taken some: a peer that sends and never reads cannot
 * make the replies pile up without end. */
#define MAX_QUEUED_OUTPUT (1ul << 20)

/* The pending read: freed by the read's completion when the bridge went
 * while it was under way. */
typedef struct {
  // Borrowed, not a reference: a pending read does not keep the bridge alive. Once `stopped` is
  // set this pointer must not be followed.
  JsonRpcBridge *bridge;
  guchar *buffer;
  gsize size;
  // Set by bridge_finalize while a read is under way. From then on read_done owns the record and
  // its buffer and frees both.
  gboolean stopped;
} ReadRecord;

/* One text in the write queue.  A reply logs its failure; an outgoing
 * call's text reports to its call. */
typedef struct _Call Call;

// Selects the wording of the warning when a reply cannot be sent. WRITE_CALL differs from the
// rest: its outcome goes to the waiting call and is not logged here.
typedef enum {
  WRITE_RESULT,
  WRITE_ERROR,
  WRITE_BATCH,
  WRITE_CALL
} WriteKind;

// Owned by the queue from queue_write until write_ended frees it. `bridge` stays NULL while the
// text waits in line; queue_write fills it in when the text's turn comes, so waiting texts hold no
// reference to the bridge.
typedef struct {
  JsonRpcBridge *bridge; /* a reference while the write is under way */
  WriteKind kind;
  gchar *text;
  gsize length;
  // A reply has one of its own, cancelled by its timer. A call's text shares the call's
  // cancellable, so cancelling the call also drops or stops its text.
  GCancellable *cancellable;
  GSource *timer; /* replies only: cancels the write when it fires */
  gboolean timed_out;
  Call *call; /* WRITE_CALL: one reference */
} Write;

// State of one bridge. `input` and `output` are borrowed from `transport` and are valid only as
// long as it is held, so the three change together.
struct _JsonRpcBridgePrivate {
  JsonRpcProcedureTable *procedures;
  JsonRpcProtocolVersion version;
  guint timeout;
  GIOStream *transport;
  GInputStream *input;
  GOutputStream *output;
  GMainContext *context;
  gboolean constructed;

  // TRUE while the read loop is on, including while it is paused for output. It stops
  // begin_receiving from starting a second loop.
  gboolean receiving;
  // Asks start_read to clear the scanner before the next read. The setter does not clear it
  // directly, because it may be called from a handler while a chunk is still being cut.
  gboolean reset_scanner;
  // TRUE just while an asynchronous read is outstanding. Finalization uses it to decide who frees
  // the read record.
  gboolean reading;
  ReadRecord *read;
  GCancellable *read_cancellable;
  gsize buffer_size;
  // A new buffer size waiting for the next read, or 0 when no change is wanted. The buffer in use
  // cannot be replaced while a read fills it or a chunk is being scanned.
  gsize requested_size;
  gulong max_message_size;

  /* scanner */
  gboolean in_string;
  // TRUE when the previous character in a string was a backslash that is itself unescaped, so that
  // the next quote does not close the string.
  gboolean escape;
  // Brackets and braces are counted apart. A text is complete when both counts are back at zero.
  gint brackets;
  gint braces;
  gint deepest; /* the deepest nesting of the message under way */
  // Number of bytes at the end of `pending` that begin a UTF-8 character cut off by the end of a
  // chunk, at most 5. 0 means the last chunk ended on a whole character.
  guint carry;
  gboolean garbage;
  GString *garbage_text;
  gboolean garbage_cut; /* more garbage came than garbage_text quotes */
  // The part of the current text that came in earlier chunks, with any cut-off character at its
  // end. Empty between texts.
  GByteArray *pending;

  // One parser serves every text. The nodes of a text belong to it, so anything kept beyond the
  // dispatch has to be copied.
  JsonParser *parser;

  // Texts waiting for their turn. The one being written is not in here; `busy` stands for it.
  GQueue writes;
  gboolean busy;
  gsize queued_output;  /* bytes of the texts queued or being written */
  gboolean read_paused; /* reading waits for queued_output to go down */

  // Id of the next outgoing request, starting at 1 and raised atomically in rpc_call.
  gint next_id;
};

// GObject property ids start at 1, so PROP_0 only fills the unused slot and leaves props[0] NULL,
// as g_object_class_install_properties expects.
enum {
  PROP_0,
  PROP_BUFFER_SIZE,
  PROP_PROCEDURE_TABLE,
  PROP_TIMEOUT,
  PROP_TRANSPORT,
  PROP_VERSION,
  PROP_MAX_MESSAGE_SIZE,
  N_PROPS
};

enum {
  SIG_REQUEST,
  SIG_NOTIFICATION,
  SIG_RESPONSE,
  SIG_ERROR,
  N_SIGNALS
};

// Filled once in class_init. The setters notify through these specs, which saves looking the
// property up by name.
static GParamSpec *props[N_PROPS];
static guint signals[N_SIGNALS];

G_DEFINE_TYPE_WITH_PRIVATE (JsonRpcBridge, json_rpc_bridge, G_TYPE_OBJECT)

static void start_read (JsonRpcBridge *self);
static void queue_write (JsonRpcBridge *self, Write *write);
static void json_rpc_bridge_set_version (JsonRpcBridge *bridge, JsonRpcProtocolVersion version);

/* ---- Writing ---- */

static void
write_free (Write *write)
{
  // The timer's callback holds a bare pointer to this write, so the source must be destroyed
  // before the memory goes. Destroying a source that has already fired does nothing.
  if (write->timer)
    {
      g_source_destroy (write->timer);
      g_source_unref (write->timer);
    }
  g_clear_object (&write->cancellable);
  g_free (write->text);
  g_free (write);
}

// Runs when a reply has not gone out in time. It frees nothing: a write under way fails through
// its cancellable, and one still queued is dropped when begin_write reaches it.
static gboolean
reply_timed_out (gpointer data)
{
  Write *write = (Write *) data;
  // Lets write_ended tell a timeout from another failure; the stream itself would report just a
  // cancelled operation.
  write->timed_out = TRUE;
  g_cancellable_cancel (write->cancellable);
  return G_SOURCE_REMOVE;
}

/* A reply text with a timer of the bridge's timeout, started now. */
static void
send_reply (JsonRpcBridge *self, WriteKind kind, GString *text)
{
  Write *write = g_new0 (Write, 1);
  write->kind = kind;
  write->length = text->len;
  // Takes the character data over and frees the GString shell, which is why the length is read on
  // the line before.
  write->text = g_string_free (text, FALSE);
  write->cancellable = g_cancellable_new ();
  // The clock starts at queueing, so time spent behind other texts counts too. With a timeout of
  // 60, a reply that waits 50 seconds in line has about 10 left for the write itself.
  write->timer = g_timeout_source_new_seconds (self->priv->timeout);
  g_source_set_callback (write->timer, reply_timed_out, write, NULL);
  g_source_attach (write->timer, self->priv->context);
  queue_write (self, write);
}

static void call_turn (Call *call, Write *write);
static void call_written (Call *call, const GError *error);
static void call_unref (Call *call);

// Hands the turn to the next waiting text. `busy` has to be cleared first, or queue_write would
// put the popped text back at the tail instead of starting it.
static void
next_write (JsonRpcBridge *self)
{
  JsonRpcBridgePrivate *priv = self->priv;
  priv->busy = FALSE;
  Write *write = (Write *) g_queue_pop_head (&priv->writes);
  if (write != NULL)
    {
      /* Counted once, when it was queued. */
      priv->queued_output -= write->length;
      // Adds the length to queued_output again, which balances the subtraction above. With 300
      // bytes queued and a popped text of 100, the sum goes 300, 200, 300.
      queue_write (self, write);
    }
}

/* A write is over: ERROR says why it did not go out (none when it did, or
 * when it was dropped); the call hears of it, a reply's failure is logged,
 * and the next write takes its turn. */
static void
write_ended (Write *write, const GError *error)
{
  JsonRpcBridge *self = write->bridge;
  if (write->kind == WRITE_CALL)
    {
      // The call is told first, and then the queue's reference goes; that reference keeps the Call
      // valid even if the caller's side has already completed it.
      call_written (write->call, error);
      call_unref (write->call);
    }
  else if (error != NULL)
    {
      const char *what = write->kind == WRITE_RESULT  ? "Sending response failed: %s (%d)"
                         : write->kind == WRITE_ERROR ? "Sending error failed: %s (%d)"
                                                      : "Sending batch response failed: %s (%d)";
      if (write->timed_out)
        g_warning (what, "Operation timed out", G_IO_ERROR_TIMED_OUT);
      else
        g_warning (what, error->message, error->code);
    }
  JsonRpcBridgePrivate *priv = self->priv;
  // Subtracted before next_write and before the pause check below, so that both see the output
  // that is really left.
  priv->queued_output -= write->length;
  write_free (write);
  next_write (self);
  // Resumes a loop that read_done paused. If the loop has been switched off meanwhile, the pause
  // flag is cleared and no read starts.
  if (priv->read_paused && priv->queued_output <= MAX_QUEUED_OUTPUT)
    {
      priv->read_paused = FALSE;
      if (priv->receiving)
        start_read (self);
    }
  // Last of all, since this may be the final reference and everything above still uses the bridge.
  g_object_unref (self);
}

static void
write_done (GObject *source, GAsyncResult *res, gpointer data)
{
  GError *error = NULL;
  g_output_stream_write_all_finish (G_OUTPUT_STREAM (source), res, NULL, &error);
  write_ended ((Write *) data, error);
  g_clear_error (&error);
}

/* The write's turn: it goes out whole unless it was cancelled meanwhile (a
 * cancelled call has ended already, at its turn). */
static gboolean
begin_write (gpointer data)
{
  Write *write = (Write *) data;
  JsonRpcBridgePrivate *priv = write->bridge->priv;
  // The call is asked first: if it was cancelled while waiting, call_turn completes it here, and
  // the check below then drops its text unsent.
  if (write->kind == WRITE_CALL)
    call_turn (write->call, write);
  if (g_cancellable_is_cancelled (write->cancellable))
    write_ended (write, NULL);
  else if (priv->output == NULL)
    {
      // The transport may have been removed while the text waited. A call gets this error through
      // its callback; for a reply it is logged.
      GError *error = g_error_new_literal (G_IO_ERROR, G_IO_ERROR_NOT_CONNECTED, _ ("No transport"));
      write_ended (write, error);
      g_error_free (error);
    }
  else
    g_output_stream_write_all_async (
        priv->output, write->text, write->length, G_PRIORITY_DEFAULT, write->cancellable, write_done, write);
  return G_SOURCE_REMOVE;
}

/* Texts go out one at a time, whole, in the order they were queued; each
 * begins from an idle callback on the bridge's context. */
static void
queue_write (JsonRpcBridge *self, Write *write)
{
  JsonRpcBridgePrivate *priv = self->priv;
  // Counts queued texts and the active one alike, as the limit on reading concerns everything the
  // peer has yet to take.
  priv->queued_output += write->length;
  if (priv->busy)
    {
      g_queue_push_tail (&priv->writes, write);
      return;
    }
  priv->busy = TRUE;
  // This reference lasts from the text's turn to the end of write_ended, so the bridge cannot be
  // finalized with a write under way.
  write->bridge = (JsonRpcBridge *) g_object_ref (self);
  GSource *idle = g_idle_source_new ();
  // Idle sources default to a lower priority and would wait until no default-priority source is
  // ready. Raising it keeps a steady flow of input from holding back the writes.
  g_source_set_priority (idle, G_PRIORITY_DEFAULT);
  g_source_set_callback (idle, begin_write, write, NULL);
  g_source_attach (idle, priv->context);
  g_source_unref (idle);
}

// Writes one reply object but leaves it open: the caller closes it with " }" for a single reply,
// or with a separator when more replies of a batch follow.
static void
append_reply (GString *text, JsonRpcResponseData *data, JsonRpcId *id)
{
  g_string_append (text, PREFIX);
  if (data->kind == JSON_RPC_RESPONSE_RESULT)
    {
      // A result that was never given is written as JSON null, so the reply still has its `result`
      // member.
      gchar *result = data->result != NULL ? json_to_string (data->result, FALSE) : g_strdup ("null");
      g_string_append_printf (
          text, "\"result\": %s, \"id\": %s", result, id != NULL ? json_rpc_id_to_string (id) : "null");
      g_free (result);
    }
  else
    {
      g_string_append_printf (text, "\"error\": { \"code\": %d, ", data->error->code);
      g_string_append (text, "\"message\": \"");
      // The message may quote what the peer sent, with quotes or backslashes in it. Escaping keeps
      // the reply valid JSON.
      _json_rpc_append_escaped (text, data->error->message);
      g_string_append (text, "\" }");
      if (id != NULL)
        g_string_append_printf (text, ", \"id\": %s", json_rpc_id_to_string (id));
    }
}

/* An error reply that no response carries (unparsable text, garbage). */
static void
send_error (JsonRpcBridge *self, gint code, const gchar *message)
{
  // Lives on the stack just long enough for append_reply to read it; the error inside is freed
  // once the text is built.
  JsonRpcResponseData data
      = { JSON_RPC_RESPONSE_ERROR, NULL, g_error_new_literal (JSON_RPC_ERROR, code, message) };
  GString *text = g_string_new (NULL);
  append_reply (text, &data, NULL);
  g_string_append (text, " }");
  g_error_free (data.error);
  send_reply (self, WRITE_ERROR, text);
}

/* ---- Responses to incoming calls ---- */

static void
weak_ref_free (gpointer data)
{
  g_weak_ref_clear ((GWeakRef *) data);
  g_free (data);
}

// A response may outlive the bridge, as a procedure can answer much later. The weak reference lets
// the reply find the bridge if it still exists, without keeping it alive. It sits on the heap
// because GLib records the address of a GWeakRef, which must not move.
static GWeakRef *
weak_ref_new (JsonRpcBridge *self)
{
  GWeakRef *ref = g_new0 (GWeakRef, 1);
  g_weak_ref_init (ref, self);
  return ref;
}

static void
response_single_callback (JsonRpcResponse *response, JsonRpcResponseData *data, gpointer user_data)
{
  // Gives a strong reference, or NULL when the bridge is gone. In the second case the answer is
  // discarded, but `data` is still freed below.
  JsonRpcBridge *self = (JsonRpcBridge *) g_weak_ref_get ((GWeakRef *) user_data);
  if (self != NULL)
    {
      GString *text = g_string_new (NULL);
      append_reply (text, data, json_rpc_response_get_id (response));
      g_string_append (text, " }");
      send_reply (self, data->kind == JSON_RPC_RESPONSE_RESULT ? WRITE_RESULT : WRITE_ERROR, text);
      g_object_unref (self);
    }
  _json_rpc_response_data_free (data);
}

/* The replies of one batch, gathered in the order they complete.  Each
 * member's response holds a reference, and a procedure may drop the last
 * one of its response on a thread of its own: the count is atomic. */
typedef struct {
  gint ref_count;
  GWeakRef bridge;
  // The array being built. It starts as "[" with a line break and a tab, and replies are appended
  // to it as they complete.
  GString *text;
  // Replies still to come. Valid notifications are left out from the start, since they get none.
  guint awaited;
} Batch;

// Destroy notify of each member's response, and also used by dispatch for its own reference.
// Whoever drops the last one frees the batch.
static void
batch_unref (gpointer data)
{
  Batch *batch = (Batch *) data;
  if (!g_atomic_int_dec_and_test (&batch->ref_count))
    return;
  g_weak_ref_clear (&batch->bridge);
  g_string_free (batch->text, TRUE);
  g_free (batch);
}

static void
response_multi_callback (JsonRpcResponse *response, JsonRpcResponseData *data, gpointer user_data)
{
  Batch *batch = (Batch *) user_data;
  // Once the array has been closed and sent, or when it held nothing but notifications, a further
  // completion adds nothing and its data is just freed.
  if (batch->awaited > 0)
    {
      append_reply (batch->text, data, json_rpc_response_get_id (response));
      // The separator depends on whether others are still to come. With awaited at 2, the first
      // reply ends in " }," and a line break; the second finds 1, ends in " }", and the count of 0
      // then closes the array.
      g_string_append (batch->text, batch->awaited > 1 ? " },\n\t" : " }");
      if (--batch->awaited == 0)
        {
          g_string_append_c (batch->text, ']');
          JsonRpcBridge *self = (JsonRpcBridge *) g_weak_ref_get (&batch->bridge);
          if (self != NULL)
            {
              GString *text = batch->text;
              // The finished text now belongs to send_reply. A fresh empty string takes its place
              // so that batch_unref still has one to free.
              batch->text = g_string_new (NULL);
              send_reply (self, WRITE_BATCH, text);
              g_object_unref (self);
            }
        }
    }
  _json_rpc_response_data_free (data);
}

// The member must be the string "2.0". The bare number 2.0 holds another value type and is
// refused.
static gboolean
is_valid_version (JsonObject *object)
{
  JsonNode *node = json_object_get_member (object, "jsonrpc");
  return node != NULL && JSON_NODE_HOLDS_VALUE (node) && json_node_get_value_type (node) == G_TYPE_STRING
         && g_strcmp0 (json_node_get_string (node), "2.0") == 0;
}

// Answers with the "invalid request" code. The message goes through "%s" so that a percent sign in
// it is never read as a format.
static void
fail (JsonRpcResponse *response, const gchar *message)
{
  json_rpc_response_set_error (response, JSON_RPC_ERROR, JSON_RPC_ERROR_INVALID_REQUEST, "%s", message);
}

/* One request, notification or reply object, answered through R. */
static void
recv_process (JsonRpcBridge *self, JsonObject *object, JsonRpcResponse *response)
{
  // Checked before the id is read, so this failure is answered without the id the peer sent.
  if (!is_valid_version (object))
    {
      fail (response, _ ("Invalid JSON-RPC version"));
      return;
    }
  // NULL means the object had no `id` member, which below separates a notification from a request.
  JsonRpcId *id = NULL;
  JsonNode *id_node = json_object_get_member (object, "id");
  if (id_node != NULL)
    {
      // Arrays, objects and JSON null are not value nodes, so `"id": null` is refused here and is
      // not taken for a missing id.
      if (!JSON_NODE_HOLDS_VALUE (id_node))
        {
          fail (response, _ ("Invalid `id' member type"));
          return;
        }
      // Strings and integers pass. A fraction such as 1.5 parses as a double and a boolean as its
      // own type; both are refused.
      GType type = json_node_get_value_type (id_node);
      if (type == G_TYPE_STRING)
        id = json_rpc_id_new_from_string (json_node_get_string (id_node));
      else if (type == G_TYPE_INT64)
        id = json_rpc_id_new_from_int (json_node_get_int (id_node));
      else
        {
          fail (response, _ ("Invalid `id' node type"));
          return;
        }
    }
  // Set before the members are looked at, so every failure reported from here on carries the id,
  // if there was one.
  json_rpc_response_set_id (response, id);

  JsonNode *member;
  // The first of `method`, `result` and `error` that is present decides what the object is; an
  // object with both a method and a result is handled as a call.
  if ((member = json_object_get_member (object, "method")) != NULL)
    {
      if (!JSON_NODE_HOLDS_VALUE (member) || json_node_get_value_type (member) != G_TYPE_STRING)
        fail (response, _ ("Invalid `method' member type"));
      else
        {
          const gchar *method = json_node_get_string (member);
          // The method name is also the signal detail, so a handler can connect to one method
          // alone, as in "request::name".
          GQuark detail = g_quark_from_string (method);
          JsonNode *params = json_object_get_member (object, "params");
          if (id == NULL)
            g_signal_emit (self, signals[SIG_NOTIFICATION], detail, method, params);
          else
            {
              // Lets real_request, which receives only the id, find the response to answer
              // through. It is cleared right after the emission so that an id kept by a handler
              // does not point to a response that may be gone.
              _json_rpc_id_set_user_data (id, response);
              g_signal_emit (self, signals[SIG_REQUEST], detail, method, params, id);
              _json_rpc_id_set_user_data (id, NULL);
            }
        }
    }
  else if ((member = json_object_get_member (object, "result")) != NULL)
    {
      // Without an id there is no call this result could be matched to.
      if (id == NULL)
        fail (response, _ ("Invalid `id' member on alleged result object"));
      else
        g_signal_emit (self, signals[SIG_RESPONSE], 0, member, id);
    }
  else if ((member = json_object_get_member (object, "error")) != NULL)
    {
      if (!JSON_NODE_HOLDS_OBJECT (member))
        fail (response, _ ("Invalid `error' member type"));
      else
        {
          JsonObject *err = json_node_get_object (member);
          JsonNode *code = json_object_get_member (err, "code");
          JsonNode *message = json_object_get_member (err, "message");
          // Both members must be there and of the right type before a GError is built, as the
          // value getters below rely on it.
          if (code == NULL || message == NULL)
            fail (response, _ ("Missing error `code' or `message' member"));
          else if (!JSON_NODE_HOLDS_VALUE (code) || json_node_get_value_type (code) != G_TYPE_INT64
                   || !JSON_NODE_HOLDS_VALUE (message) || json_node_get_value_type (message) != G_TYPE_STRING)
            fail (response, _ ("Invalid error `code' or `message' member type"));
          else
            {
              GError *error = g_error_new_literal (
                  JSON_RPC_ERROR, (gint) json_node_get_int (code), json_node_get_string (message));
              // The id may be NULL here, unlike for a result: the calls ignore such an error, and
              // real_error still logs it.
              g_signal_emit (self, signals[SIG_ERROR], 0, error, id);
              g_error_free (error);
            }
        }
    }
  else
    fail (response, _ ("Incomprehensible JSON-RPC object"));
  if (id != NULL)
    json_rpc_id_unref (id);
}

// Tells beforehand which batch members get no reply. It has to agree with recv_process: an object
// accepted here must be one for which recv_process emits the notification signal and reports no
// failure.
static gboolean
is_valid_notification (JsonNode *node)
{
  if (!JSON_NODE_HOLDS_OBJECT (node))
    return FALSE;
  JsonObject *object = json_node_get_object (node);
  JsonNode *method = json_object_get_member (object, "method");
  return is_valid_version (object) && method != NULL && JSON_NODE_HOLDS_VALUE (method)
         && json_node_get_value_type (method) == G_TYPE_STRING && !json_object_has_member (object, "id");
}

static void
dispatch (JsonRpcBridge *self, const gchar *text, gsize length)
{
  JsonRpcBridgePrivate *priv = self->priv;
  GError *error = NULL;
  // The text is a slice of the read buffer or of `pending` with no terminating NUL, so its length
  // must be passed along.
  if (!json_parser_load_from_data (priv->parser, text, (gssize) length, &error))
    {
      send_error (self, JSON_RPC_ERROR_PARSE, error->message);
      g_error_free (error);
      return;
    }
  JsonNode *root = json_parser_get_root (priv->parser);
  if (root != NULL && JSON_NODE_HOLDS_OBJECT (root))
    {
      // Made for notifications too, because a malformed one is still answered with an error. The
      // bridge's own reference goes after processing; a procedure that answers later holds its
      // own.
      JsonRpcResponse *response = _json_rpc_response_new (
          priv->context, response_single_callback, weak_ref_new (self), weak_ref_free);
      recv_process (self, json_node_get_object (root), response);
      g_object_unref (response);
    }
  else if (root != NULL && JSON_NODE_HOLDS_ARRAY (root))
    {
      JsonArray *array = json_node_get_array (root);
      guint n = json_array_get_length (array);
      // An empty array has no members to reply to, so it gets one single error object and not an
      // empty array.
      if (n == 0)
        {
          send_error (self, JSON_RPC_ERROR_INVALID_REQUEST, _ ("Empty request array"));
          return;
        }
      Batch *batch = g_new0 (Batch, 1);
      // dispatch's own reference. It keeps the batch alive through the loop below, even if every
      // response made so far has already completed and let go.
      batch->ref_count = 1;
      g_weak_ref_init (&batch->bridge, self);
      batch->text = g_string_new ("[\n\t");
      batch->awaited = n;
      // This count must be final before any member is processed, since a procedure may answer at
      // once. For a request, a notification and a request, awaited goes from 3 to 2, and the array
      // closes after the second reply.
      for (guint i = 0; i < n; i++)
        if (is_valid_notification (json_array_get_element (array, i)))
          batch->awaited--;
      for (guint i = 0; i < n; i++)
        {
          // One reference per response, given back through batch_unref as the response's destroy
          // notify.
          g_atomic_int_inc (&batch->ref_count);
          JsonRpcResponse *response
              = _json_rpc_response_new (priv->context, response_multi_callback, batch, batch_unref);
          JsonNode *element = json_array_get_element (array, i);
          if (!JSON_NODE_HOLDS_OBJECT (element))
            fail (response, _ ("Request is not an object"));
          else
            recv_process (self, json_node_get_object (element), response);
          g_object_unref (response);
        }
      batch_unref (batch);
    }
  else
    send_error (self, JSON_RPC_ERROR_INVALID_REQUEST, _ ("Invalid request type."));
}

/* ---- Reading and cutting the stream into texts ---- */

static void
scanner_reset (JsonRpcBridgePrivate *priv, gboolean keep_garbage)
{
  priv->in_string = FALSE;
  priv->escape = FALSE;
  priv->brackets = 0;
  priv->braces = 0;
  priv->deepest = 0;
  priv->carry = 0;
  g_byte_array_set_size (priv->pending, 0);
  if (!keep_garbage)
    {
      priv->garbage = FALSE;
      priv->garbage_cut = FALSE;
      g_string_truncate (priv->garbage_text, 0);
    }
}

/* Ends a run of garbage: the peer hears what it sent. */
static void
end_garbage (JsonRpcBridge *self)
{
  JsonRpcBridgePrivate *priv = self->priv;
  // Nothing to report; without this check an empty parse error would go out.
  if (!priv->garbage)
    return;
  priv->garbage = FALSE;
  if (priv->garbage_cut)
    g_string_append (priv->garbage_text, "...");
  priv->garbage_cut = FALSE;
  // Copied out first, because the buffer is emptied for the next run before the reply is built.
  gchar *text = g_strndup (priv->garbage_text->str, priv->garbage_text->len);
  g_string_truncate (priv->garbage_text, 0);
  send_error (self, JSON_RPC_ERROR_PARSE, text);
  g_free (text);
}

// Records one stray character and gives up whatever message was under way, including the bytes of
// it kept from earlier chunks.
static void
take_garbage (JsonRpcBridgePrivate *priv, const guchar *bytes, gsize length)
{
  // Once a run has been cut nothing more is added to it, even if a shorter character would still
  // fit. With 63 bytes held, a two-byte character would make 65, so it sets garbage_cut and the
  // quote ends in "...".
  priv->garbage = TRUE;
  /* Whole characters only: the quote stays valid text. */
  if (!priv->garbage_cut && priv->garbage_text->len + length <= MAX_QUOTED_GARBAGE)
    g_string_append_len (priv->garbage_text, (const gchar *) bytes, (gssize) length);
  else
    priv->garbage_cut = TRUE;
  // Also brings back to zero a depth that a stray closing bracket had pushed to -1.
  scanner_reset (priv, TRUE);
}

typedef enum {
  CHAR_PART, /* belongs to the message under way (or is white space) */
  CHAR_GARBAGE,
  CHAR_COMPLETE /* closes a message */
} CharKind;

// Advances the scanner by one character. It finds only where a text ends; whether the text is
// correct JSON is left to the parser.
static CharKind
classify (JsonRpcBridgePrivate *priv, gunichar c)
{
  // Brackets and braces inside a string do not count, so everything up to the closing quote is
  // simply part of the message.
  if (priv->in_string)
    {
      if (c == '"' && !priv->escape)
        priv->in_string = FALSE;
      else if (c == '\\')
        {
          // Toggled, not set: in a string ending with two backslashes the first sets the flag and
          // the second clears it, so the quote after them closes the string.
          priv->escape = !priv->escape;
          return CHAR_PART;
        }
      // Any other character uses up the escape, so a backslash affects exactly the one character
      // after it.
      priv->escape = FALSE;
      return CHAR_PART;
    }
  // Whether a message is under way. Outside one, a quote, letter or digit is garbage, so a bare
  // top-level string or number never reaches the parser.
  gboolean open = priv->brackets > 0 || priv->braces > 0;
  switch (c)
    {
    case '\t':
    case '\n':
    case '\r':
    case ' ':
    // A NUL outside a string is passed over like white space; is_space has to list the same
    // characters.
    case 0:
      return CHAR_PART;
    case '{':
    case '[':
      (c == '{' ? priv->braces : priv->brackets)++;
      // Remembers the peak, since the depth is back at zero by the time the text is complete and
      // its nesting is judged.
      priv->deepest = MAX (priv->deepest, priv->braces + priv->brackets);
      return CHAR_PART;
    case '}':
      case ']': {
        gint *depth = c == '}' ? &priv->braces : &priv->brackets;
        // Below zero means a closer with no opener of its kind. The two counts do not check the
        // order of closing: "{[}]" counts as complete after the last character, and the parser is
        // then the one to reject it.
        if (--*depth < 0)
          return CHAR_GARBAGE;
        return priv->braces == 0 && priv->brackets == 0 ? CHAR_COMPLETE : CHAR_PART;
      }
    case '"':
      if (!open)
        return CHAR_GARBAGE;
      priv->in_string = TRUE;
      return CHAR_PART;
    // Outside a string no JSON text contains a backslash, so it is garbage even within an open
    // message.
    case '\\':
      return CHAR_GARBAGE;
    default:
      return open ? CHAR_PART : CHAR_GARBAGE;
    }
}

static gboolean
is_space (gunichar c)
{
  return c == '\t' || c == '\n' || c == '\r' || c == ' ' || c == 0;
}

/* One pass over a chunk: complete texts are dispatched straight from the
 * chunk (with what earlier chunks began of them), the rest of a text under
 * way is kept for the next chunk. */
static void
recv_prelim (JsonRpcBridge *self, const guchar *chunk, gsize n)
{
  JsonRpcBridgePrivate *priv = self->priv;
  // `seg` is where the current text starts in this chunk and `i` the character being looked at.
  // For the chunks `{"a":` and `1}{}`, the first leaves 5 bytes in `pending`; the second completes
  // that text with its bytes 0 and 1, then sets seg to 2 and dispatches `{}` from the chunk
  // itself.
  gsize seg = 0, i = 0;

  // Finishes the character that the last chunk cut in two. If 0xC3 was kept and this chunk starts
  // with 0xA9, then have is 1, need is 2 and take is 1, which yields U+00E9 and lets the scan go
  // on at i = 1.
  if (priv->carry > 0)
    {
      // Room enough: at most 5 bytes are carried, and `need` is capped at 6.
      guchar head[8];
      guint have = priv->carry;
      memcpy (head, priv->pending->data + priv->pending->len - have, have);
      guint need = (guint) g_utf8_skip[head[0]];
      if (need > 6)
        need = 6;
      gsize take = MIN (need > have ? need - have : 0, n);
      memcpy (head + have, chunk, take);
      gunichar c = g_utf8_get_char_validated ((const gchar *) head, (gssize) (have + take));
      // Still incomplete and the chunk is used up, as happens with very small buffers: all of it
      // joins the carried bytes and the next chunk tries again.
      if (c == (gunichar) -2 && take == n)
        {
          g_byte_array_append (priv->pending, chunk, (guint) n);
          priv->carry = have + (guint) n;
          return;
        }
      if (c == (gunichar) -1 || c == (gunichar) -2)
        {
          scanner_reset (priv, FALSE);
          return;
        }
      priv->carry = 0;
      // `seg` stays at 0 on purpose. The first bytes of the character are already in `pending`,
      // and the ones just taken must follow them when this chunk is appended.
      i = take;
      CharKind kind = classify (priv, c);
      if (kind == CHAR_GARBAGE)
        {
          // Garbage empties `pending`, so here `seg` has to move past the character, which no
          // longer belongs to any message.
          take_garbage (priv, head, have + take);
          seg = i;
        }
    }

  while (i < n)
    {
      gunichar c;
      gsize len;
      // ASCII needs no validation; every bracket, quote and backslash the scanner reacts to is
      // found here.
      if (chunk[i] < 0x80)
        {
          c = chunk[i];
          len = 1;
        }
      else
        {
          c = g_utf8_get_char_validated ((const gchar *) chunk + i, (gssize) (n - i));
          if (c == (gunichar) -2)
            {
              gsize left = n - i;
              // A cut-off character can have at most 5 bytes so far. The check keeps `carry`
              // within what the `head` buffer above can hold.
              if (left > 5)
                {
                  scanner_reset (priv, FALSE);
                  return;
                }
              priv->carry = (guint) left;
              break;
            }
          if (c == (gunichar) -1)
            {
              // Invalid UTF-8 gives up the message under way and the rest of this chunk; scanning
              // starts afresh with the next one.
              scanner_reset (priv, FALSE);
              return;
            }
          len = (gsize) g_utf8_skip[chunk[i]];
        }
      if (priv->garbage)
        {
          /* A run of garbage leaves the scanner outside any message, where
           * only white space and an opening bracket or brace are not
           * garbage. */
          if (is_space (c) || c == '{' || c == '[')
            {
              // The run is reported before the character that ended it is handled. In `abc {}` the
              // space ends the run, the error quoting `abc` goes out, and then the object is
              // dispatched as usual.
              end_garbage (self);
              seg = i;
            }
        }
      CharKind kind = classify (priv, c);
      if (kind == CHAR_GARBAGE)
        take_garbage (priv, chunk + i, len);
      else if (kind == CHAR_COMPLETE)
        {
          // One past the closing character, so the text is the bytes from seg up to end.
          gsize end = i + len;
          // Judged before parsing, because the parser's recursion is what the limit guards. A
          // depth of exactly 1024 is still accepted.
          gboolean too_deep = priv->deepest > MAX_NESTING;
          priv->deepest = 0;
          if (too_deep)
            {
              g_byte_array_set_size (priv->pending, 0);
              send_error (self, JSON_RPC_ERROR_PARSE, _ ("Nesting too deep"));
            }
          else if (priv->pending->len == 0)
            dispatch (self, (const gchar *) chunk + seg, end - seg);
          else
            {
              // The start of this text came earlier, so its end is joined to it and the whole is
              // dispatched as one piece.
              g_byte_array_append (priv->pending, chunk + seg, (guint) (end - seg));
              GByteArray *text = priv->pending;
              // A fresh array goes in before the dispatch, so `pending` is already empty for the
              // next text while handlers run, and the bytes being dispatched stay in an array of
              // their own.
              priv->pending = g_byte_array_new ();
              dispatch (self, (const gchar *) text->data, text->len);
              g_byte_array_unref (text);
            }
          seg = end;
        }
      i += len;
    }

  // Garbage is not carried across chunks: a run that goes on in the next chunk gives another error
  // reply there.
  if (priv->garbage)
    {
      end_garbage (self);
      // A character cut off at the end belongs to no run yet. It stays in front of `seg` and is
      // kept below; the next chunk decides what it is.
      seg = priv->carry > 0 ? n - priv->carry : n;
    }
  // Keeps the start of an unfinished text or character. Otherwise what is left is at most white
  // space between texts, which is dropped.
  if (priv->brackets > 0 || priv->braces > 0 || priv->carry > 0)
    g_byte_array_append (priv->pending, chunk + seg, (guint) (n - seg));
}

static void
read_done (GObject *source, GAsyncResult *res, gpointer data)
{
  ReadRecord *record = (ReadRecord *) data;
  GError *error = NULL;
  gssize n = g_input_stream_read_finish (G_INPUT_STREAM (source), res, &error);
  // The bridge is already gone, so nothing but the record may be touched here.
  if (record->stopped)
    {
      g_clear_error (&error);
      g_free (record->buffer);
      g_free (record);
      return;
    }
  // Handlers called while the chunk is cut may drop the last outside reference; this one keeps the
  // bridge until the function ends.
  JsonRpcBridge *self = (JsonRpcBridge *) g_object_ref (record->bridge);
  JsonRpcBridgePrivate *priv = self->priv;
  priv->reading = FALSE;
  if (n < 0)
    {
      g_warning ("recv loop: %s", error->message);
      g_error_free (error);
      priv->receiving = FALSE;
    }
  else if (n == 0)
    priv->receiving = FALSE;
  else
    {
      // Every complete text is dispatched before start_read is called again, because the next read
      // overwrites this same buffer.
      recv_prelim (self, record->buffer, (gsize) n);
      // `pending` now holds what is left of an unfinished text; texts completed by this chunk have
      // been dispatched and no longer count.
      if (priv->pending->len > priv->max_message_size)
        {
          /* The peer hears why, and nothing more is read from it. */
          gchar *why = g_strdup_printf (_ ("Message longer than %lu bytes"), priv->max_message_size);
          g_warning ("Closing the connection: %s", why);
          // Lets go of the oversized text before the reply is built.
          scanner_reset (priv, FALSE);
          send_error (self, JSON_RPC_ERROR_PARSE, why);
          g_free (why);
          priv->receiving = FALSE;
        }
      else if (priv->queued_output > MAX_QUEUED_OUTPUT)
        priv->read_paused = TRUE;
      else
        start_read (self);
    }
  g_object_unref (self);
}

// Issues the next read. Changes asked for in the meantime, a new transport or a new buffer size,
// take effect here, where no read is outstanding and no chunk is being scanned.
static void
start_read (JsonRpcBridge *self)
{
  JsonRpcBridgePrivate *priv = self->priv;
  // The transport was removed or closed since the last read. The loop goes off, and setting
  // another transport turns it on again.
  if (priv->transport == NULL || g_io_stream_is_closed (priv->transport))
    {
      priv->receiving = FALSE;
      return;
    }
  if (priv->reset_scanner)
    {
      scanner_reset (priv, FALSE);
      priv->reset_scanner = FALSE;
    }
  ReadRecord *record = priv->read;
  if (priv->requested_size != 0 || record->buffer == NULL)
    {
      // The first read allocates the buffer, and later ones reuse it until another size is asked
      // for.
      gsize size = priv->requested_size != 0 ? priv->requested_size : priv->buffer_size;
      g_free (record->buffer);
      record->buffer = (guchar *) g_malloc (size);
      record->size = size;
      priv->buffer_size = size;
      priv->requested_size = 0;
    }
  priv->reading = TRUE;
  g_input_stream_read_async (priv->input, record->buffer, record->size, G_PRIORITY_DEFAULT,
      priv->read_cancellable, read_done, record);
}

static void
begin_receiving (JsonRpcBridge *self)
{
  JsonRpcBridgePrivate *priv = self->priv;
  // Called both from construction and from the transport setter; a loop already running picks up
  // the new transport by itself at its next read.
  if (priv->receiving || priv->transport == NULL)
    return;
  priv->receiving = TRUE;
  if (priv->read == NULL)
    {
      priv->read = g_new0 (ReadRecord, 1);
      priv->read->bridge = self;
    }
  start_read (self);
}

/* ---- Outgoing calls ---- */

struct _Call {
  // Two to begin with: one for the call until it completes, and one for its text until that leaves
  // the queue. Either can end first.
  gint ref_count;
  // Holds a reference to the bridge, so an unfinished call keeps the bridge alive. NULL once the
  // call is complete.
  GTask *task;
  gboolean is_request;
  // Set for requests only; a notification has no id and no signal handlers.
  JsonRpcId *id;
  GCancellable *cancellable;
  GSource *timer;
  gulong response_handler;
  gulong error_handler;
  gboolean written;
  gboolean done;
};

// Frees just the struct. What it points to has been released by call_complete, which also gives up
// the call's own reference.
static void
call_unref (Call *call)
{
  if (--call->ref_count > 0)
    return;
  g_free (call);
}

/* Completes the call once: its handlers and timer go, the caller's callback
 * runs, and the call drops its id, result and cancellable. */
static void
call_complete (Call *call, JsonNode *result, GError *error)
{
  // Takes over RESULT and ERROR in either case, so on a call that has already ended they must be
  // freed here.
  if (call->done)
    {
      if (result)
        json_node_unref (result);
      if (error)
        g_error_free (error);
      return;
    }
  // Set before the caller's callback can run, so that nothing it triggers completes the call a
  // second time.
  call->done = TRUE;
  GObject *bridge = (GObject *) g_task_get_source_object (call->task);
  // The handlers carry a bare pointer to the call and must go before it is freed. The bridge is
  // still valid here, as the task has not been released.
  if (call->response_handler)
    g_signal_handler_disconnect (bridge, call->response_handler);
  if (call->error_handler)
    g_signal_handler_disconnect (bridge, call->error_handler);
  call->response_handler = call->error_handler = 0;
  if (call->timer)
    {
      g_source_destroy (call->timer);
      g_source_unref (call->timer);
      call->timer = NULL;
    }
  GTask *task = call->task;
  // Detached from the call before returning, because the task may run the caller's callback from
  // within the return.
  call->task = NULL;
  // With neither a result nor an error the task returns NULL without an error; that is how a sent
  // notification ends, and a call found cancelled.
  if (error != NULL)
    g_task_return_error (task, error);
  else
    g_task_return_pointer (task, result, (GDestroyNotify) json_node_unref);
  g_object_unref (task);
  if (call->id)
    json_rpc_id_unref (call->id);
  call->id = NULL;
  g_clear_object (&call->cancellable);
  // The call's own reference. The struct may be gone after this, so callers must not touch the
  // call again unless they hold another reference.
  call_unref (call);
}

/* The call's text gets its turn: a cancelled call ends here. */
static void
call_turn (Call *call, Write *)
{
  if (!call->done && g_cancellable_is_cancelled (call->cancellable))
    call_complete (call, NULL, NULL);
}

// The text has left the queue. A call that ended before that, say by timing out, ignores the news.
static void
call_written (Call *call, const GError *error)
{
  if (call->done)
    return;
  if (error != NULL)
    call_complete (call, NULL, g_error_copy (error));
  else if (!call->is_request || g_cancellable_is_cancelled (call->cancellable))
    call_complete (call, NULL, NULL);
  else
    call->written = TRUE;
}

// Every waiting request hears every response and picks out its own by id, so replies may arrive in
// any order. One that matches no waiting call is ignored here.
static void
call_on_response (JsonRpcBridge *, JsonNode *result, JsonRpcId *id, gpointer data)
{
  Call *call = (Call *) data;
  if (call->done || id == NULL || !json_rpc_id_equal (id, call->id))
    return;
  if (g_cancellable_is_cancelled (call->cancellable))
    call_complete (call, NULL, NULL);
  else
    call_complete (call, json_node_copy (result), NULL);
}

static void
call_on_error (JsonRpcBridge *, const GError *error, JsonRpcId *id, gpointer data)
{
  Call *call = (Call *) data;
  if (call->done || id == NULL || !json_rpc_id_equal (id, call->id))
    return;
  if (g_cancellable_is_cancelled (call->cancellable))
    call_complete (call, NULL, NULL);
  else
    call_complete (call, NULL, g_error_copy (error));
}

static gboolean
call_timed_out (gpointer data)
{
  Call *call = (Call *) data;
  // Dropped here so that call_complete does not destroy the source whose callback is running;
  // returning G_SOURCE_REMOVE removes it.
  g_source_unref (call->timer);
  call->timer = NULL;
  if (call->done)
    return G_SOURCE_REMOVE;
  if (g_cancellable_is_cancelled (call->cancellable))
    {
      call_complete (call, NULL, NULL);
      return G_SOURCE_REMOVE;
    }
  GError *error = call->is_request
                      ? g_error_new (G_IO_ERROR, G_IO_ERROR_TIMED_OUT, _ ("Request `%s' timed out."),
                          json_rpc_id_to_string (call->id))
                      : g_error_new_literal (G_IO_ERROR, G_IO_ERROR_TIMED_OUT, _ ("Notification timed out."));
  // call_complete clears the call's pointer and may free the call, so a separate reference is
  // needed for the cancel below.
  GCancellable *cancellable = (GCancellable *) g_object_ref (call->cancellable);
  // Completed before the cancel, so that the caller receives the timeout error. The cancel then
  // stops the text if it is being written, or has it dropped at its turn. When the caller passed a
  // cancellable, that is the object being cancelled.
  call_complete (call, NULL, error);
  g_cancellable_cancel (cancellable);
  g_object_unref (cancellable);
  return G_SOURCE_REMOVE;
}

// Common path of all the outgoing calls. It builds the text, connects the handlers, starts the
// timer and only then queues, so the call is fully set up before anything is sent. PARAMS must
// already be JSON, as it is pasted in unchanged.
static void
rpc_call (JsonRpcBridge *self, gboolean is_request, const gchar *method, const gchar *params,
    GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data, gpointer tag)
{
  JsonRpcBridgePrivate *priv = self->priv;
  Call *call = g_new0 (Call, 1);
  call->ref_count = 2; /* the call itself, and its text in the write queue */
  call->is_request = is_request;
  call->task = g_task_new (self, NULL, callback, user_data);
  g_task_set_source_tag (call->task, tag);
  // The task must not replace the outcome with a cancellation error of its own; call_complete
  // alone decides how a call ends.
  g_task_set_check_cancellable (call->task, FALSE);

  GString *text = g_string_new (PREFIX);
  g_string_append (text, "\"method\": \"");
  // With method add and params [1,2] the text reads { "jsonrpc": "2.0", "method": "add", "params":
  // [1,2] } for a notification; a request gets an `id` member before the closing brace.
  _json_rpc_append_escaped (text, method);
  g_string_append_c (text, '"');
  if (params != NULL)
    g_string_append_printf (text, ", \"params\": %s", params);
  if (is_request)
    {
      // g_atomic_int_add returns the value before the addition, so the first request gets id 1 and
      // the next one 2.
      call->id = json_rpc_id_new_from_int (g_atomic_int_add (&priv->next_id, 1));
      g_string_append_printf (text, ", \"id\": %s", json_rpc_id_to_string (call->id));
      call->response_handler = g_signal_connect (self, "response", G_CALLBACK (call_on_response), call);
      call->error_handler = g_signal_connect (self, "error", G_CALLBACK (call_on_error), call);
    }
  g_string_append (text, " }");

  // Without a cancellable from the caller the call makes its own, since the timer and the write
  // queue both rely on having one.
  call->cancellable
      = cancellable != NULL ? (GCancellable *) g_object_ref (cancellable) : g_cancellable_new ();
  // Runs from the moment of the call, so it covers the wait in the queue, the write and the wait
  // for the answer together.
  call->timer = g_timeout_source_new_seconds (priv->timeout);
  g_source_set_callback (call->timer, call_timed_out, call, NULL);
  g_source_attach (call->timer, priv->context);

  Write *write = g_new0 (Write, 1);
  write->kind = WRITE_CALL;
  write->length = text->len;
  write->text = g_string_free (text, FALSE);
  write->cancellable = (GCancellable *) g_object_ref (call->cancellable);
  write->call = call;
  queue_write (self, write);
}

// Hands the result over to the caller. NULL without an error is a regular outcome: a notification
// that was sent, or a call found cancelled.
static JsonNode *
rpc_request_finish (JsonRpcBridge *bridge, GAsyncResult *result, gpointer tag, GError **error)
{
  // clang-format off
  g_return_val_if_fail (JSON_RPC_IS_BRIDGE(bridge), NULL);
  // clang-format on
  if (!g_task_is_valid (result, bridge) || g_task_get_source_tag (G_TASK (result)) != tag)
    {
      g_return_if_fail_warning (
          G_LOG_DOMAIN, G_STRFUNC, "g_simple_async_result_is_valid(result, (GObject *)bridge, source_tag)");
      return NULL;
    }
  return (JsonNode *) g_task_propagate_pointer (G_TASK (result), error);
}

// Wraps the array in a temporary node to print it. The node takes its own reference, so the
// caller's array survives the unref; the returned string is the caller's to free.
static gchar *
array_text (JsonArray *array)
{
  JsonNode *node = json_node_alloc ();
  json_node_init_array (node, array);
  gchar *text = json_to_string (node, FALSE);
  json_node_unref (node);
  return text;
}

static gchar *
object_text (JsonObject *object)
{
  JsonNode *node = json_node_alloc ();
  json_node_init_object (node, object);
  gchar *text = json_to_string (node, FALSE);
  json_node_unref (node);
  return text;
}

// clang-format off
#define CALL_FUNCTIONS(name, is_request, ptype, required, to_text, free_text)                             \
  void json_rpc_bridge_##name##_async (JsonRpcBridge *bridge, const gchar *method, ptype params,          \
      GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data)                        \
  {                                                                                                       \
    g_return_if_fail (JSON_RPC_IS_BRIDGE(bridge));                                                        \
    g_return_if_fail (method != NULL);                                                                    \
    if (required)                                                                                         \
      g_return_if_fail (params != NULL);                                                                  \
    gchar *text = to_text;                                                                                \
    rpc_call (bridge, is_request, method, text, cancellable, callback, user_data,                         \
        (gpointer) json_rpc_bridge_##name##_async);                                                       \
    free_text;                                                                                            \
  }                                                                                                       \
  JsonNode *json_rpc_bridge_##name##_finish (JsonRpcBridge *bridge, GAsyncResult *result, GError **error) \
  {                                                                                                       \
    return rpc_request_finish (bridge, result, (gpointer) json_rpc_bridge_##name##_async, error);         \
  }
// clang-format on

#define PARAMS_TEXT (params != NULL ? (gchar *) json_rpc_parameters_to_string (params) : NULL)

// Each line defines an _async and _finish pair. The columns say whether an answer is expected, the
// type of params, whether params may be NULL, how they become JSON text, and how that text is
// released once rpc_call has copied it into the message.
CALL_FUNCTIONS (notify, FALSE, JsonRpcParameters *, FALSE, PARAMS_TEXT, (void) 0)
CALL_FUNCTIONS (notify_with_array, FALSE, JsonArray *, TRUE, array_text (params), g_free (text))
CALL_FUNCTIONS (notify_with_object, FALSE, JsonObject *, TRUE, object_text (params), g_free (text))
CALL_FUNCTIONS (notify_verbatim, FALSE, const gchar *, TRUE, (gchar *) params, (void) 0)
CALL_FUNCTIONS (request, TRUE, JsonRpcParameters *, FALSE, PARAMS_TEXT, (void) 0)
CALL_FUNCTIONS (request_with_array, TRUE, JsonArray *, TRUE, array_text (params), g_free (text))
CALL_FUNCTIONS (request_with_object, TRUE, JsonObject *, TRUE, object_text (params), g_free (text))
CALL_FUNCTIONS (request_verbatim, TRUE, const gchar *, TRUE, (gchar *) params, (void) 0)

/* ---- Default signal handlers ---- */

static void
real_request (JsonRpcBridge *self, const gchar *method, JsonNode *params, JsonRpcId *id)
{
  JsonRpcResponse *response = (JsonRpcResponse *) _json_rpc_id_get_user_data (id);
  // No response is attached when the signal was not emitted by recv_process, so there is nothing
  // to answer through.
  if (response == NULL)
    return;
  gpointer data = NULL;
  JsonRpcProcedure procedure = self->priv->procedures != NULL
                                   ? json_rpc_procedure_table_find (self->priv->procedures, method, &data)
                                   : NULL;
  if (procedure != NULL)
    procedure (params, (JsonRpcResponse *) g_object_ref (response), data);
  else
    json_rpc_response_set_error (
        response, JSON_RPC_ERROR, JSON_RPC_ERROR_METHOD_NOT_FOUND, _ ("Method `%s' not found."), method);
}

static void
real_notification (JsonRpcBridge *self, const gchar *method, JsonNode *params)
{
  gpointer data = NULL;
  JsonRpcProcedure procedure = self->priv->procedures != NULL
                                   ? json_rpc_procedure_table_find (self->priv->procedures, method, &data)
                                   : NULL;
  // The NULL response tells the procedure that no answer is wanted. An unknown method is passed
  // over in silence, as a notification gets no reply.
  if (procedure != NULL)
    procedure (params, NULL, data);
}

// Default handler of "error". It runs last, so an error is logged even when a waiting call has
// already taken it as its outcome.
static void
real_error (JsonRpcBridge *, const GError *error, JsonRpcId *id)
{
  g_return_if_fail (error != NULL);
  if (id != NULL)
    g_warning ("Received error `%s' (code %d) for request id `%s'", error->message, error->code,
        json_rpc_id_to_string (id));
  else
    g_warning ("Received error `%s' (code %d)", error->message, error->code);
}

/* ---- Object ---- */

static void
bridge_constructed (GObject *object)
{
  G_OBJECT_CLASS (json_rpc_bridge_parent_class)->constructed (object);
  JsonRpcBridge *self = JSON_RPC_BRIDGE (object);
  // The construct properties are all set by now, so the procedure table is in place before the
  // first message can arrive. Until this flag is set, the transport setter leaves the start to
  // this function.
  self->priv->constructed = TRUE;
  begin_receiving (self);
}

static void
bridge_dispose (GObject *object)
{
  JsonRpcBridgePrivate *priv = JSON_RPC_BRIDGE (object)->priv;
  g_clear_object (&priv->procedures);
  // Borrowed from the transport, so they are cleared before it is released. A text whose turn
  // comes after this finds no output and ends with "No transport".
  priv->input = NULL;
  priv->output = NULL;
  g_clear_object (&priv->transport);
  G_OBJECT_CLASS (json_rpc_bridge_parent_class)->dispose (object);
}

static void
bridge_finalize (GObject *object)
{
  JsonRpcBridgePrivate *priv = JSON_RPC_BRIDGE (object)->priv;
  if (priv->read != NULL)
    {
      // The pending read still uses the buffer. It is marked and cancelled, and read_done frees
      // the record when the cancelled read comes back.
      if (priv->reading)
        {
          priv->read->stopped = TRUE;
          g_cancellable_cancel (priv->read_cancellable);
        }
      else
        {
          g_free (priv->read->buffer);
          g_free (priv->read);
        }
    }
  g_object_unref (priv->read_cancellable);
  g_byte_array_unref (priv->pending);
  g_string_free (priv->garbage_text, TRUE);
  g_object_unref (priv->parser);
  Write *write;
  while ((write = (Write *) g_queue_pop_head (&priv->writes)) != NULL)
    {
      // The queue's reference to the call goes along with the unsent text.
      if (write->kind == WRITE_CALL)
        call_unref (write->call);
      write_free (write);
    }
  g_main_context_unref (priv->context);
  G_OBJECT_CLASS (json_rpc_bridge_parent_class)->finalize (object);
}

static void
bridge_get_property (GObject *object, guint prop_id, GValue *value, GParamSpec *pspec)
{
  JsonRpcBridge *self = JSON_RPC_BRIDGE (object);
  switch (prop_id)
    {
    case PROP_BUFFER_SIZE:
      g_value_set_ulong (value, json_rpc_bridge_get_buffer_size (self));
      break;
    case PROP_PROCEDURE_TABLE:
      g_value_set_object (value, self->priv->procedures);
      break;
    case PROP_TIMEOUT:
      g_value_set_uint (value, self->priv->timeout);
      break;
    case PROP_TRANSPORT:
      g_value_set_object (value, self->priv->transport);
      break;
    case PROP_VERSION:
      g_value_set_enum (value, self->priv->version);
      break;
    case PROP_MAX_MESSAGE_SIZE:
      g_value_set_ulong (value, self->priv->max_message_size);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, prop_id, pspec);
    }
}

static void
bridge_set_property (GObject *object, guint prop_id, const GValue *value, GParamSpec *pspec)
{
  JsonRpcBridge *self = JSON_RPC_BRIDGE (object);
  switch (prop_id)
    {
    case PROP_BUFFER_SIZE:
      // As a construct property this is set on every new bridge, so even the default size goes
      // through requested_size and is applied by the first read.
      json_rpc_bridge_set_buffer_size (self, g_value_get_ulong (value));
      break;
    case PROP_PROCEDURE_TABLE:
      json_rpc_bridge_set_procedure_table (self, (JsonRpcProcedureTable *) g_value_get_object (value));
      break;
    case PROP_TIMEOUT:
      json_rpc_bridge_set_timeout (self, g_value_get_uint (value));
      break;
    case PROP_TRANSPORT:
      json_rpc_bridge_set_transport (self, (GIOStream *) g_value_get_object (value));
      break;
    case PROP_VERSION:
      json_rpc_bridge_set_version (self, (JsonRpcProtocolVersion) g_value_get_enum (value));
      break;
    case PROP_MAX_MESSAGE_SIZE:
      self->priv->max_message_size = g_value_get_ulong (value);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, prop_id, pspec);
    }
}

static void
json_rpc_bridge_class_init (JsonRpcBridgeClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->constructed = bridge_constructed;
  object_class->dispose = bridge_dispose;
  object_class->finalize = bridge_finalize;
  object_class->get_property = bridge_get_property;
  object_class->set_property = bridge_set_property;
  klass->request = real_request;
  klass->notification = real_notification;
  klass->error = real_error;

  // Name, nick and blurb are declared static, so GObject keeps the pointers without copying the
  // strings.
  const GParamFlags rw = (GParamFlags) (G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS);
  props[PROP_BUFFER_SIZE]
      = g_param_spec_ulong ("buffer-size", _ ("Buffer size"), _ ("Size of the receiving buffer"), 2,
          G_MAXULONG, DEFAULT_BUFFER_SIZE, (GParamFlags) (rw | G_PARAM_CONSTRUCT));
  props[PROP_PROCEDURE_TABLE] = g_param_spec_object ("procedure-table", _ ("Procedure table"),
      _ ("Lookup table for procedures called locally"), JSON_RPC_TYPE_PROCEDURE_TABLE,
      (GParamFlags) (rw | G_PARAM_CONSTRUCT));
  // Not a construct property, unlike its neighbours: the default comes from json_rpc_bridge_init,
  // which must use the same DEFAULT_TIMEOUT.
  props[PROP_TIMEOUT] = g_param_spec_uint ("timeout", _ ("Transport timeout"),
      _ ("Timeout in seconds for remote procedure calls"), 0, G_MAXUINT, DEFAULT_TIMEOUT, rw);
  props[PROP_TRANSPORT] = g_param_spec_object ("transport", _ ("Transport layer"),
      _ ("Transport layer for sending/receiving data"), G_TYPE_IO_STREAM,
      (GParamFlags) (rw | G_PARAM_CONSTRUCT));
  props[PROP_VERSION] = g_param_spec_enum ("version", _ ("JSON-RPC version"), _ ("JSON-RPC protocol version"),
      JSON_RPC_TYPE_PROTOCOL_VERSION, JSON_RPC_PROTOCOL_VERSION_2_0,
      (GParamFlags) (rw | G_PARAM_CONSTRUCT_ONLY));
  props[PROP_MAX_MESSAGE_SIZE] = g_param_spec_ulong ("max-message-size", _ ("Maximum message size"),
      _ ("Longest message, in bytes, taken from the peer"), 2, G_MAXULONG, DEFAULT_MAX_MESSAGE_SIZE,
      (GParamFlags) (rw | G_PARAM_CONSTRUCT));
  g_object_class_install_properties (object_class, N_PROPS, props);

  /* The arguments stay the bridge's: handlers that keep one copy it. */
  signals[SIG_REQUEST] = g_signal_new ("request", G_TYPE_FROM_CLASS (klass),
      (GSignalFlags) (G_SIGNAL_RUN_LAST | G_SIGNAL_DETAILED), G_STRUCT_OFFSET (JsonRpcBridgeClass, request),
      NULL, NULL, NULL, G_TYPE_NONE, 3, G_TYPE_STRING | G_SIGNAL_TYPE_STATIC_SCOPE,
      JSON_TYPE_NODE | G_SIGNAL_TYPE_STATIC_SCOPE, JSON_RPC_TYPE_ID | G_SIGNAL_TYPE_STATIC_SCOPE);
  signals[SIG_NOTIFICATION] = g_signal_new ("notification", G_TYPE_FROM_CLASS (klass),
      (GSignalFlags) (G_SIGNAL_RUN_LAST | G_SIGNAL_DETAILED),
      G_STRUCT_OFFSET (JsonRpcBridgeClass, notification), NULL, NULL, NULL, G_TYPE_NONE, 2,
      G_TYPE_STRING | G_SIGNAL_TYPE_STATIC_SCOPE, JSON_TYPE_NODE | G_SIGNAL_TYPE_STATIC_SCOPE);
  // The waiting calls connect to this signal and to "error" below to receive their answers.
  // real_error is the default for "error", while no default is installed here for "response".
  signals[SIG_RESPONSE] = g_signal_new ("response", G_TYPE_FROM_CLASS (klass), G_SIGNAL_RUN_LAST,
      G_STRUCT_OFFSET (JsonRpcBridgeClass, response), NULL, NULL, NULL, G_TYPE_NONE, 2,
      JSON_TYPE_NODE | G_SIGNAL_TYPE_STATIC_SCOPE, JSON_RPC_TYPE_ID | G_SIGNAL_TYPE_STATIC_SCOPE);
  signals[SIG_ERROR] = g_signal_new ("error", G_TYPE_FROM_CLASS (klass), G_SIGNAL_RUN_LAST,
      G_STRUCT_OFFSET (JsonRpcBridgeClass, error), NULL, NULL, NULL, G_TYPE_NONE, 2,
      G_TYPE_ERROR | G_SIGNAL_TYPE_STATIC_SCOPE, JSON_RPC_TYPE_ID | G_SIGNAL_TYPE_STATIC_SCOPE);
}

static void
json_rpc_bridge_init (JsonRpcBridge *self)
{
  JsonRpcBridgePrivate *priv = (JsonRpcBridgePrivate *) json_rpc_bridge_get_instance_private (self);
  self->priv = priv;
  priv->version = JSON_RPC_PROTOCOL_VERSION_2_0;
  priv->timeout = DEFAULT_TIMEOUT;
  priv->buffer_size = DEFAULT_BUFFER_SIZE;
  priv->max_message_size = DEFAULT_MAX_MESSAGE_SIZE;
  // The timers and the write idles are attached to the context that is the thread default when the
  // bridge is created. That context has to be running for texts to go out and timeouts to fire.
  priv->context = g_main_context_ref_thread_default ();
  priv->read_cancellable = g_cancellable_new ();
  priv->pending = g_byte_array_new ();
  priv->garbage_text = g_string_new (NULL);
  priv->parser = json_parser_new ();
  g_queue_init (&priv->writes);
  priv->next_id = 1;
}

JsonRpcBridge *
json_rpc_bridge_new (GIOStream *transport, JsonRpcProtocolVersion version)
{
  return (JsonRpcBridge *) g_object_new (
      JSON_RPC_TYPE_BRIDGE, "transport", transport, "version", version, NULL);
}

JsonRpcBridge *
json_rpc_bridge_new_with_procedures (
    GIOStream *transport, JsonRpcProcedureTable *procedures, JsonRpcProtocolVersion version)
{
  return (JsonRpcBridge *) g_object_new (
      JSON_RPC_TYPE_BRIDGE, "transport", transport, "procedure-table", procedures, "version", version, NULL);
}

// Reports a size that was asked for even while the buffer still has the old one, so a get after a
// set returns what was set.
gulong
json_rpc_bridge_get_buffer_size (JsonRpcBridge *bridge)
{
  // clang-format off
  g_return_val_if_fail (JSON_RPC_IS_BRIDGE(bridge), 0);
  // clang-format on
  JsonRpcBridgePrivate *priv = bridge->priv;
  return priv->requested_size != 0 ? priv->requested_size : priv->buffer_size;
}

void
json_rpc_bridge_set_buffer_size (JsonRpcBridge *bridge, gulong size)
{
  // clang-format off
  g_return_if_fail (JSON_RPC_IS_BRIDGE(bridge));
  // clang-format on
  g_return_if_fail (size >= 2);
  // Applied by the next start_read; a read under way finishes with the old buffer.
  bridge->priv->requested_size = size;
  g_object_notify_by_pspec (G_OBJECT (bridge), props[PROP_BUFFER_SIZE]);
}

// The table is borrowed: a caller who wants to keep it takes a reference.
JsonRpcProcedureTable *
json_rpc_bridge_get_procedure_table (JsonRpcBridge *bridge)
{
  // clang-format off
  g_return_val_if_fail (JSON_RPC_IS_BRIDGE(bridge), NULL);
  // clang-format on
  return bridge->priv->procedures;
}

void
json_rpc_bridge_set_procedure_table (JsonRpcBridge *bridge, JsonRpcProcedureTable *procedures)
{
  // clang-format off
  g_return_if_fail (JSON_RPC_IS_BRIDGE(bridge));
  // clang-format on
  g_return_if_fail (procedures == NULL || JSON_RPC_IS_PROCEDURE_TABLE (procedures));
  JsonRpcBridgePrivate *priv = bridge->priv;
  if (priv->procedures == procedures)
    return;
  // The new table is referenced before the old one is released, so the bridge never holds a
  // pointer to a table it does not own.
  if (procedures)
    g_object_ref (procedures);
  if (priv->procedures)
    g_object_unref (priv->procedures);
  priv->procedures = procedures;
  g_object_notify_by_pspec (G_OBJECT (bridge), props[PROP_PROCEDURE_TABLE]);
}

guint
json_rpc_bridge_get_timeout (JsonRpcBridge *bridge)
{
  // clang-format off
  g_return_val_if_fail (JSON_RPC_IS_BRIDGE(bridge), 0);
  // clang-format on
  return bridge->priv->timeout;
}

void
json_rpc_bridge_set_timeout (JsonRpcBridge *bridge, guint timeout)
{
  // clang-format off
  g_return_if_fail (JSON_RPC_IS_BRIDGE(bridge));
  // clang-format on
  if (bridge->priv->timeout == timeout)
    return;
  // Affects replies and calls begun from now on; timers already running keep the time they were
  // given.
  bridge->priv->timeout = timeout;
  g_object_notify_by_pspec (G_OBJECT (bridge), props[PROP_TIMEOUT]);
}

// The stream is borrowed, and NULL when no transport is set.
GIOStream *
json_rpc_bridge_get_transport (JsonRpcBridge *bridge)
{
  // clang-format off
  g_return_val_if_fail (JSON_RPC_IS_BRIDGE(bridge), NULL);
  // clang-format on
  return bridge->priv->transport;
}

// Replaces the transport. Texts still queued go to whichever transport is set when their turn
// comes. A NULL transport makes the read loop stop at its next start_read.
void
json_rpc_bridge_set_transport (JsonRpcBridge *bridge, GIOStream *transport)
{
  // clang-format off
  g_return_if_fail (JSON_RPC_IS_BRIDGE(bridge));
  // clang-format on
  g_return_if_fail (transport == NULL || G_IS_IO_STREAM (transport));
  JsonRpcBridgePrivate *priv = bridge->priv;
  if (priv->transport == transport)
    return;
  if (transport)
    g_object_ref (transport);
  if (priv->transport)
    g_object_unref (priv->transport);
  priv->transport = transport;
  priv->input = transport ? g_io_stream_get_input_stream (transport) : NULL;
  priv->output = transport ? g_io_stream_get_output_stream (transport) : NULL;
  if (transport)
    {
      // The unfinished text of the old peer must not be joined to the first bytes of the new one.
      priv->reset_scanner = TRUE;
      if (priv->constructed)
        begin_receiving (bridge);
    }
  g_object_notify_by_pspec (G_OBJECT (bridge), props[PROP_TRANSPORT]);
}

JsonRpcProtocolVersion
json_rpc_bridge_get_version (JsonRpcBridge *bridge)
{
  // clang-format off
  g_return_val_if_fail (JSON_RPC_IS_BRIDGE(bridge), JSON_RPC_PROTOCOL_VERSION_2_0);
  // clang-format on
  return bridge->priv->version;
}

// Reached through the construct-only property; any version other than 2.0 is refused with a
// warning and the current one stays.
static void
json_rpc_bridge_set_version (JsonRpcBridge *bridge, JsonRpcProtocolVersion version)
{
  g_return_if_fail (version == JSON_RPC_PROTOCOL_VERSION_2_0);
  bridge->priv->version = version;
}
