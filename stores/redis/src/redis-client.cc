/* The Redis client: hiredis's asynchronous interface driven by a GLib event
   source on the default main context.

   Every call into hiredis happens on the thread that runs that context,
   the one that connected: a command sent there (from a callback of the
   context, or between its iterations) is queued on the connection at once,
   and the source writes what was queued when the context next prepares to
   poll, so that nothing needs to wake the context.  A caller on another
   thread formats its command and hands it over; one idle of the context,
   woken once for all the commands handed over before it runs, queues them
   on the connection.  */
#include <xevandor/redis-client.h>

/* The output buffer's functions, which hiredis's headers declare for C
   only: included first, so that they keep C linkage.  */
extern "C" {
#include <hiredis/sds.h>
}

#include <glib/gi18n-lib.h>
#include <hiredis/async.h>
#include <hiredis/hiredis.h>

#include <errno.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

/* Runs the callbacks of the replies the context's reader holds; hiredis
   exports it without declaring it.  */
extern "C" void redisProcessCallbacks (redisAsyncContext *ac);

GQuark
redis_client_error_quark (void)
{
  return g_quark_from_static_string ("redis-client-error-quark");
}

/* What one reply may hold unless the "max-reply-bytes" property says
   otherwise.  */
constexpr guint64 default_max_reply_bytes = 64 * 1024 * 1024;

/* Follows the replies in the bytes read from the server before hiredis
   gets them, to refuse a reply that would hold more than the bound the
   moment it says so: a string as soon as its length is announced, an
   array by the pointer table its count asks for, a line once it has grown
   past the bound.  The lines of a reply (status, error, integer and the
   headers of strings and arrays) are read the way hiredis reads them: up
   to "\r\n", the number up to the first '\r'.  A line that the bytes
   read so far do not end is held here rather than given to hiredis, which
   would search it from its start again at every read.  */
struct ReplyScanner {
  enum State : guint8 {
    TYPE, /* at the type byte of a line */
    LINE, /* in a line */
    BODY  /* in the bytes of a string and their "\r\n" */
  };
  static constexpr int max_depth = 16;
  guint64 bound = default_max_reply_bytes;
  State state = TYPE;
  char type = 0;
  bool cr = false;         /* the line's last byte was '\r' */
  bool number_end = false; /* the line's number ended at a '\r' */
  bool negative = false;
  bool bad_number = false; /* hiredis reads the number as -1 */
  guint64 number = 0;
  guint64 line_length = 0;
  guint64 body_left = 0;
  guint64 reply_bytes = 0; /* what the reply being read holds so far */
  int depth = 0;
  gint64 left[max_depth]; /* the elements still to come of each open array */
  std::string held;       /* the start of a line no read has ended yet */
};

/* The event source: one poll record on the connection's socket.  */
struct RedisSource {
  GSource source;
  GPollFD poll;
  redisAsyncContext *context;
  gushort events;   /* what hiredis waits for */
  bool dispatching; /* hiredis is being run from the source */
  bool full;        /* the socket took less than was queued */
  ReplyScanner *scanner;
};

struct Subscription {
  guint id;
  gchar *channel;
  RedisSubscriptionCallback callback;
  gpointer user_data;
  GDestroyNotify notify;
};

struct Pending;

/* A command formatted on another thread, waiting for the client's context
   to queue it on the connection.  */
struct HandedOver {
  Pending *task;
  redisCallbackFn *callback;
  char *command; /* g_malloc'ed */
  size_t length;
};

/* The commands handed over, and whether an idle of the client's context
   will take them.  */
struct HandOver {
  std::mutex lock;
  std::vector<HandedOver> commands;
  std::atomic<bool> any{ false };
  bool idle_attached = false;
};

typedef struct {
  Pending *pending_connect;
  guint source_id;
  RedisSource *source;
  redisAsyncContext *context;
  GMainContext *main_context;
  guint next_handler_id;
  GHashTable *subscriptions_by_id;
  GHashTable *subscriptions_by_channel;
  gboolean in_callback;
  HandOver *hand_over;
  GThread *home; /* the thread that connected, which runs the context */
  guint64 max_reply_bytes;
} RedisClientPrivate;

G_DEFINE_TYPE_WITH_PRIVATE (RedisClient, redis_client, G_TYPE_OBJECT)

static void forget_connection (RedisClient *client);
static void on_subscription_reply (redisAsyncContext *context, void *r, void *);

static RedisClientPrivate *
client_priv (RedisClient *client)
{
  return static_cast<RedisClientPrivate *> (redis_client_get_instance_private (client));
}

/* An operation waiting for its reply: what its completion calls, and the
   context it completes on (the caller's thread-default context when it
   started, as for any GIO operation).  */
struct Pending {
  RedisClient *client;
  GAsyncReadyCallback callback;
  gpointer user_data;
  gpointer source_tag;
  GMainContext *context;
};

struct RedisResult;
namespace {
struct Completion {
  Pending *pending;
  GVariant *value;
  GError *error;
  gboolean boolean_result;
};

struct CompletionBatch {
  GMainContext *context;
  std::vector<Completion> items;
};

/* What each thread keeps between one operation and the next, so that one
   awaited request after another costs no allocation of its own: an
   emptied result that no callback kept, the record of an operation that
   completed, and the room of the last batch its event source read.  One
   thread-local object, so that a path reaches all of it at the cost of
   one look-up.  */
struct ThreadState {
  /* The completions of the replies that an event source dispatching on
     this thread reads, for its own context, or NULL.  */
  CompletionBatch *reading_batch = NULL;
  RedisResult *spare_result = NULL;
  Pending *spare_pending = NULL;
  std::vector<Completion> spare_items;
  ~ThreadState ()
  {
    if (spare_result)
      g_object_unref (spare_result);
    g_free (spare_pending);
  }
};
thread_local ThreadState here;
} // namespace

static Pending *
pending_new (RedisClient *client, GAsyncReadyCallback callback, gpointer user_data, gpointer source_tag)
{
  ThreadState &t = here;
  Pending *p = t.spare_pending;
  if (p)
    t.spare_pending = NULL;
  else
    p = g_new (Pending, 1);
  p->client = static_cast<RedisClient *> (g_object_ref (client));
  p->callback = callback;
  p->user_data = user_data;
  p->source_tag = source_tag;
  p->context = g_main_context_ref_thread_default ();
  return p;
}

/* The result handed to an operation's callback.  One result serves every
   completion of a burst in turn: filled before its callback, emptied after
   it, and replaced only when a callback kept a reference to it, so that a
   burst of replies does not cost an object each.  */
struct RedisResult {
  GObject parent;
  RedisClient *client;
  gpointer user_data;
  gpointer source_tag;
  GVariant *value;
  GError *error;
  gboolean boolean_result;
};

struct RedisResultClass {
  GObjectClass parent_class;
};

static GType redis_result_get_type (void);
static void redis_result_async_result_init (GAsyncResultIface *iface);

G_DEFINE_TYPE_WITH_CODE (RedisResult, redis_result, G_TYPE_OBJECT,
    G_IMPLEMENT_INTERFACE (G_TYPE_ASYNC_RESULT, redis_result_async_result_init))

static void
redis_result_empty (RedisResult *result)
{
  g_clear_pointer (&result->value, g_variant_unref);
  g_clear_error (&result->error);
  g_clear_object (&result->client);
}

static void
redis_result_finalize (GObject *object)
{
  redis_result_empty (reinterpret_cast<RedisResult *> (object));
  G_OBJECT_CLASS (redis_result_parent_class)->finalize (object);
}

static void
redis_result_class_init (RedisResultClass *klass)
{
  G_OBJECT_CLASS (klass)->finalize = redis_result_finalize;
}

static void
redis_result_init (RedisResult *)
{
}

static gpointer
redis_result_get_user_data (GAsyncResult *result)
{
  return reinterpret_cast<RedisResult *> (result)->user_data;
}

static GObject *
redis_result_get_source_object (GAsyncResult *result)
{
  RedisClient *client = reinterpret_cast<RedisResult *> (result)->client;
  return client ? G_OBJECT (g_object_ref (client)) : NULL;
}

static gboolean
redis_result_is_tagged (GAsyncResult *result, gpointer source_tag)
{
  return reinterpret_cast<RedisResult *> (result)->source_tag == source_tag;
}

static void
redis_result_async_result_init (GAsyncResultIface *iface)
{
  iface->get_user_data = redis_result_get_user_data;
  iface->get_source_object = redis_result_get_source_object;
  iface->is_tagged = redis_result_is_tagged;
}

/* The result of CLIENT's operation, or NULL.  */
static RedisResult *
result_of (RedisClient *client, GAsyncResult *result)
{
  if (!G_TYPE_CHECK_INSTANCE_TYPE (result, redis_result_get_type ()))
    return NULL;
  auto *r = reinterpret_cast<RedisResult *> (result);
  return r->client == client ? r : NULL;
}

/* Completion runs from a callback of the caller's main context, never
   from within the call that started the operation: from an idle of that
   context, or, for the replies that the client's event source reads for
   callers on its own context, from that source once it is done reading.
   Completions that come while one idle of their context is still waiting
   join it, in the order they came, so that a burst of replies costs one
   idle source rather than one each; the replies an event source read go
   behind them too, rather than before.  */
namespace {
std::mutex batches_lock;
/* The batches whose idle has not started yet, one at most per context,
   and how many there are, which a reader may look at without the lock.  */
std::vector<CompletionBatch *> open_batches;
std::atomic<size_t> open_count{ 0 };

void
run_completions (CompletionBatch *batch)
{
  ThreadState &t = here;
  RedisResult *result = t.spare_result;
  t.spare_result = NULL;
  for (Completion &c : batch->items)
    {
      Pending *p = c.pending;
      if (p->callback)
        {
          if (!result)
            result = static_cast<RedisResult *> (g_object_new (redis_result_get_type (), NULL));
          result->client = p->client;
          result->user_data = p->user_data;
          result->source_tag = p->source_tag;
          result->value = c.value;
          result->error = c.error;
          result->boolean_result = c.boolean_result;
          /* Both are known to be what they are cast to.  */
          p->callback (reinterpret_cast<GObject *> (p->client), reinterpret_cast<GAsyncResult *> (result),
              p->user_data);
          if (reinterpret_cast<GObject *> (result)->ref_count == 1)
            redis_result_empty (result);
          else
            {
              /* The callback kept the result: it keeps what it holds.  */
              g_object_unref (result);
              result = NULL;
            }
        }
      else
        {
          if (c.value)
            g_variant_unref (c.value);
          if (c.error)
            g_error_free (c.error);
          g_object_unref (p->client);
        }
      g_main_context_unref (p->context);
      if (!t.spare_pending)
        t.spare_pending = p;
      else
        g_free (p);
    }
  if (result && !t.spare_result)
    t.spare_result = result;
  else if (result)
    g_object_unref (result);
}

gboolean
run_batch (gpointer data)
{
  auto *batch = static_cast<CompletionBatch *> (data);
  {
    std::lock_guard<std::mutex> hold (batches_lock);
    std::erase (open_batches, batch);
    open_count.store (open_batches.size (), std::memory_order_release);
  }
  run_completions (batch);
  delete batch;
  return G_SOURCE_REMOVE;
}

/* Runs the completions an event source collected while it read, unless an
   idle of their context still waits with earlier ones, which they then
   join.  */
void
run_read_completions (CompletionBatch *read)
{
  if (read->items.empty ())
    return;
  /* A batch another thread opens for this context while this one runs
     comes after it, as it would had it come a moment later.  */
  if (open_count.load (std::memory_order_acquire))
    {
      std::lock_guard<std::mutex> hold (batches_lock);
      for (CompletionBatch *open : open_batches)
        if (open->context == read->context)
          {
            open->items.insert (open->items.end (), read->items.begin (), read->items.end ());
            return;
          }
    }
  run_completions (read);
}
} // namespace

static void
return_in_idle (Pending *pending, GVariant *value, GError *error, gboolean boolean_result)
{
  GMainContext *context = pending->context;
  const Completion completion = { pending, value, error, boolean_result };
  CompletionBatch *reading = here.reading_batch;
  if (reading && reading->context == context)
    {
      reading->items.push_back (completion);
      return;
    }
  {
    std::lock_guard<std::mutex> hold (batches_lock);
    for (CompletionBatch *open : open_batches)
      if (open->context == context)
        {
          open->items.push_back (completion);
          return;
        }
  }
  auto *batch = new CompletionBatch{ context, { completion } };
  {
    std::lock_guard<std::mutex> hold (batches_lock);
    open_batches.push_back (batch);
    open_count.store (open_batches.size (), std::memory_order_release);
  }
  GSource *idle = g_idle_source_new ();
  g_source_set_callback (idle, run_batch, batch, NULL);
  g_source_attach (idle, context);
  g_source_unref (idle);
}

static void
redis_client_finalize (GObject *object)
{
  RedisClient *client = REDIS_CLIENT (object);
  RedisClientPrivate *priv = client_priv (client);
  if (priv->context)
    {
      /* Closing the connection answers every command still waiting with no
         reply and destroys the event source.  */
      redisAsyncContext *context = priv->context;
      context->data = NULL;
      forget_connection (client);
      redisAsyncFree (context);
    }
  g_hash_table_unref (priv->subscriptions_by_channel);
  g_hash_table_unref (priv->subscriptions_by_id);
  /* An idle that takes handed-over commands holds the client, and so does
     each of their operations: none is left.  */
  delete priv->hand_over;
  G_OBJECT_CLASS (redis_client_parent_class)->finalize (object);
}

enum {
  PROP_0,
  PROP_MAX_REPLY_BYTES,
  N_PROPS
};

static void
redis_client_get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  RedisClientPrivate *priv = client_priv (REDIS_CLIENT (object));
  switch (id)
    {
    case PROP_MAX_REPLY_BYTES:
      g_value_set_uint64 (value, priv->max_reply_bytes);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
redis_client_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  RedisClientPrivate *priv = client_priv (REDIS_CLIENT (object));
  switch (id)
    {
    case PROP_MAX_REPLY_BYTES:
      priv->max_reply_bytes = g_value_get_uint64 (value);
      if (priv->source)
        priv->source->scanner->bound = priv->max_reply_bytes;
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
redis_client_class_init (RedisClientClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->finalize = redis_client_finalize;
  object_class->get_property = redis_client_get_property;
  object_class->set_property = redis_client_set_property;
  g_object_class_install_property (object_class, PROP_MAX_REPLY_BYTES,
      g_param_spec_uint64 ("max-reply-bytes", "Maximum reply bytes",
          "The most bytes one reply may hold: the sum of its strings' lengths, of its lines' "
          "lengths and of a pointer per element of its arrays.  A reply that would hold more "
          "closes the connection and fails the waiting commands, as soon as the server "
          "announces it.",
          1, G_MAXUINT64, default_max_reply_bytes,
          static_cast<GParamFlags> (G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS | G_PARAM_EXPLICIT_NOTIFY)));
}

static void
free_subscription (gpointer data)
{
  auto *s = static_cast<Subscription *> (data);
  if (s->notify)
    s->notify (s->user_data);
  g_free (s->channel);
  g_free (s);
}

static void
redis_client_init (RedisClient *client)
{
  RedisClientPrivate *priv = client_priv (client);
  priv->next_handler_id = 1;
  priv->max_reply_bytes = default_max_reply_bytes;
  priv->subscriptions_by_id = g_hash_table_new_full (g_direct_hash, g_direct_equal, NULL, free_subscription);
  priv->subscriptions_by_channel
      = g_hash_table_new_full (g_str_hash, g_str_equal, g_free, (GDestroyNotify) g_list_free);
  priv->hand_over = new HandOver;
}

RedisClient *
redis_client_new (void)
{
  return static_cast<RedisClient *> (g_object_new (REDIS_TYPE_CLIENT, NULL));
}

/* The event source.  */

/* The most room the connection's output buffer keeps once its commands
   went out.  */
constexpr size_t kept_output_room = 16 * 1024;

/* Writes the commands queued on the connection, as hiredis's own write
   does, but keeps the room of a small output buffer for the next ones
   rather than freeing it and making it again for each command.  A larger
   buffer, an error of the connection or one still being made go to
   hiredis.  */
static void
write_queued (RedisSource *rs)
{
  redisAsyncContext *ac = rs->context;
  redisContext *c = &ac->c;
  const size_t length = sdslen (c->obuf);
  if (!(c->flags & REDIS_CONNECTED) || c->err || length == 0 || sdsalloc (c->obuf) > kept_output_room)
    {
      redisAsyncHandleWrite (ac);
      return;
    }
  const ssize_t n = write (c->fd, c->obuf, length);
  if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
    {
      /* The error as hiredis records it; its write then closes the
         connection.  */
      c->err = REDIS_ERR_IO;
      const char *text = strerror_r (errno, c->errstr, sizeof c->errstr);
      if (text != c->errstr)
        g_strlcpy (c->errstr, text, sizeof c->errstr);
      redisAsyncHandleWrite (ac);
      return;
    }
  if (n == ssize_t (length))
    sdsclear (c->obuf);
  else if (n > 0)
    sdsrange (c->obuf, int (n), -1);
  /* What is left waits for room; the replies are read.  */
  if (sdslen (c->obuf))
    rs->events |= G_IO_OUT | G_IO_IN;
  else
    rs->events = (rs->events | G_IO_IN) & ~G_IO_OUT;
}

/* Before the context polls, the commands queued since it last did go out
   (the socket almost always has room for them): the poll then waits for
   their replies rather than for room to write, and no caller has to wake
   the context to have its command written.  A connection still being made
   waits for the poll to say it is.

   The source may recurse, so that GLib does not take its socket out of
   the poll and put it back (each a wake-up of the context) around every
   dispatch; instead, a main loop run from within one of its dispatches
   (by a subscription callback) polls nothing for it and never dispatches
   it again.  */
static gboolean
redis_source_prepare (GSource *source, gint *timeout)
{
  auto *rs = reinterpret_cast<RedisSource *> (source);
  *timeout = -1;
  if (rs->dispatching)
    {
      rs->poll.events = 0;
      return FALSE;
    }
  if (rs->context && (rs->events & G_IO_OUT) && !rs->full && (rs->context->c.flags & REDIS_CONNECTED))
    {
      write_queued (rs);
      /* What the socket did not take waits for the poll to say it has
         room.  */
      rs->full = rs->context && (rs->events & G_IO_OUT);
    }
  rs->poll.events = rs->events;
  return (rs->poll.revents & rs->poll.events) != 0;
}

static gboolean
redis_source_check (GSource *source)
{
  auto *rs = reinterpret_cast<RedisSource *> (source);
  return !rs->dispatching && (rs->poll.revents & rs->poll.events) != 0;
}

/* Replies nobody asked for.  hiredis gives each reply to the oldest
   command waiting for one and, on a connection that subscribes to
   nothing, ends the program on a reply that finds none; on one that
   subscribes, on a message that is not the array of texts a subscription
   sends.  Its reader makes every reply through these functions, which
   refuse such a reply before hiredis sees it: the reader then fails, and
   hiredis closes the connection and fails what still waits.  */
static const redisReplyObjectFunctions *plain_functions;

/* Whether the reply TASK starts would reach no waiting command.  */
static bool
unasked (const redisReadTask *task, bool *subscribed)
{
  const auto *ac = static_cast<const redisAsyncContext *> (task->privdata);
  *subscribed = ac->c.flags & REDIS_SUBSCRIBED;
  return ac->replies.head == NULL && !(ac->c.flags & REDIS_MONITORING);
}

/* Whether TASK, of type TYPE (an array of ELEMENTS), is a part that a
   reply may not have.  */
static bool
refused (const redisReadTask *task, int type, long long elements)
{
  const redisReadTask *parent = task->parent;
  if (parent && parent->parent)
    return false;
  bool subscribed;
  const redisReadTask *root = parent ? parent : task;
  if (!unasked (root, &subscribed))
    return false;
  if (!subscribed)
    return true;
  if (!parent)
    /* A message is "message", channel, payload; "pmessage" has a pattern
       before the channel; the other kinds confirm with a count.  */
    return type == REDIS_REPLY_ARRAY && elements < 3;
  if (task->idx < 2)
    return type != REDIS_REPLY_STRING;
  const auto *array = static_cast<const redisReply *> (parent->obj);
  const char *kind = array->element[0]->str;
  return task->idx == 2
         && (g_ascii_strcasecmp (kind, "unsubscribe") == 0 || g_ascii_strcasecmp (kind, "punsubscribe") == 0)
         && type != REDIS_REPLY_INTEGER;
}

/* The status "OK" that most commands answer, when it is a whole reply:
   one reply object shared by every such reply, never freed, so that the
   commonest reply costs the reader no object of its own.  Only a whole
   reply may be it: hiredis frees the elements of an array itself, and
   only a whole reply goes through guarded_free().  Nothing writes to a
   reply once it is made.  */
static char ok_text[] = "OK";
static redisReply ok_reply
    = { .type = REDIS_REPLY_STATUS, .integer = 0, .len = 2, .str = ok_text, .elements = 0, .element = NULL };

static void *
guarded_string (const redisReadTask *task, char *text, size_t length)
{
  if (refused (task, task->type, 0))
    return NULL;
  if (task->type == REDIS_REPLY_STATUS && task->parent == NULL && length == 2 && text[0] == 'O'
      && text[1] == 'K')
    return &ok_reply;
  return plain_functions->createString (task, text, length);
}

static void *
guarded_array (const redisReadTask *task, int elements)
{
  return refused (task, REDIS_REPLY_ARRAY, elements) ? NULL : plain_functions->createArray (task, elements);
}

static void *
guarded_integer (const redisReadTask *task, long long value)
{
  return refused (task, REDIS_REPLY_INTEGER, 0) ? NULL : plain_functions->createInteger (task, value);
}

static void *
guarded_nil (const redisReadTask *task)
{
  return refused (task, REDIS_REPLY_NIL, 0) ? NULL : plain_functions->createNil (task);
}

static void
guarded_free (void *reply)
{
  if (reply != &ok_reply)
    plain_functions->freeObject (reply);
}

/* Makes the reader of CONTEXT refuse the replies nobody asked for.  */
static void
guard_replies (redisAsyncContext *context)
{
  static redisReplyObjectFunctions guarded;
  static gsize once;
  if (g_once_init_enter (&once))
    {
      plain_functions = context->c.reader->fn;
      guarded = { guarded_string, guarded_array, guarded_integer, guarded_nil, guarded_free };
      g_once_init_leave (&once, 1);
    }
  context->c.reader->fn = &guarded;
  context->c.reader->privdata = context;
}

/* The bytes a slice of reading makes hiredis's reader take.  */
static void
feed (redisAsyncContext *context, const char *bytes, size_t length)
{
  if (length)
    redisReaderFeed (context->c.reader, bytes, length);
}

/* What the reply being scanned may still hold.  */
static guint64
scanner_room (const ReplyScanner *s)
{
  return s->reply_bytes < s->bound ? s->bound - s->reply_bytes : 0;
}

/* One element of the reply being scanned is complete; so is the reply when
   it was the last of the outermost array, or no array's.  */
static void
element_done (ReplyScanner *s)
{
  s->state = ReplyScanner::TYPE;
  while (s->depth > 0)
    {
      if (--s->left[s->depth - 1] > 0)
        return;
      s->depth--;
    }
  s->reply_bytes = 0;
}

/* Ends the line just scanned: false when it announces more than the
   reply may hold.  */
static bool
line_done (ReplyScanner *s)
{
  const gint64 value = s->bad_number || s->number > G_MAXINT64
                           ? -1
                           : (s->negative ? -gint64 (s->number) : gint64 (s->number));
  const guint64 room = scanner_room (s);
  if (s->type == '$' && value >= 0)
    {
      if (guint64 (value) > room)
        return false;
      s->reply_bytes += value;
      s->body_left = value + 2;
      s->state = ReplyScanner::BODY;
      return true;
    }
  if (s->type == '*' && value > 0)
    {
      if (guint64 (value) > room / sizeof (void *) || s->depth == ReplyScanner::max_depth)
        return false;
      s->reply_bytes += value * sizeof (void *);
      s->left[s->depth++] = value;
      s->state = ReplyScanner::TYPE;
      return true;
    }
  if (s->type != '$' && s->type != '*')
    s->reply_bytes += s->line_length;
  element_done (s);
  return true;
}

/* Gives the N bytes of BUFFER, just read, to hiredis's reader, with the
   line held from earlier reads, and runs the callbacks of the replies they
   complete; a reply that would hold more than the bound fails the reader
   instead, which makes hiredis close the connection.  */
static void
take_bytes (RedisSource *rs, const char *buffer, size_t n)
{
  redisAsyncContext *context = rs->context;
  ReplyScanner *s = rs->scanner;
  const char *const end = buffer + n;
  const char *fed = buffer; /* where the bytes not yet given start */
  const char *line = NULL;  /* where the line being read starts, when in BUFFER */
  bool too_big = false;
  const char *p = buffer;
  while (p < end && !too_big)
    switch (s->state)
      {
        case ReplyScanner::BODY: {
          const size_t take = std::min<guint64> (s->body_left, end - p);
          p += take;
          s->body_left -= take;
          if (!s->body_left)
            element_done (s);
          break;
        }
      case ReplyScanner::TYPE:
        line = p;
        s->type = *p++;
        s->state = ReplyScanner::LINE;
        s->cr = s->number_end = s->negative = s->bad_number = false;
        s->number = s->line_length = 0;
        break;
        case ReplyScanner::LINE: {
          bool ended = false;
          const guint64 room = scanner_room (s);
          while (p < end)
            {
              const char c = *p++;
              if (c == '\n' && s->cr)
                {
                  ended = true;
                  break;
                }
              s->cr = c == '\r';
              if (s->cr)
                s->number_end = true;
              else if (!s->number_end)
                {
                  if (c >= '0' && c <= '9')
                    s->number = s->number > G_MAXUINT64 / 10 ? G_MAXUINT64 : s->number * 10 + (c - '0');
                  else if (s->line_length == 0 && (c == '-' || c == '+'))
                    s->negative = c == '-';
                  else
                    s->bad_number = true;
                }
              /* The line's '\r' counts too, until the line ends.  */
              if (++s->line_length > room)
                {
                  too_big = true;
                  break;
                }
            }
          if (too_big || !ended)
            break;
          s->line_length--;
          if (!line_done (s))
            {
              too_big = true;
              break;
            }
          if (!s->held.empty ())
            {
              /* The held line ended here: it goes before this read's
                 bytes.  */
              feed (context, s->held.data (), s->held.size ());
              s->held.clear ();
            }
          break;
        }
      }
  if (too_big)
    {
      /* The replies before this one are delivered, then the reader fails. */
      feed (context, fed, (line ? line : fed) - fed);
      s->held.clear ();
      redisProcessCallbacks (context);
      if (!rs->context)
        return;
      redisReader *reader = context->c.reader;
      reader->err = REDIS_ERR_PROTOCOL;
      g_snprintf (reader->errstr, sizeof reader->errstr,
          _ ("A reply of the server would hold more than the %" G_GUINT64_FORMAT " bytes allowed."),
          s->bound);
    }
  else if (s->state == ReplyScanner::LINE)
    {
      if (line)
        {
          feed (context, fed, line - fed);
          s->held.assign (line, end - line);
        }
      else
        s->held.append (buffer, n);
    }
  else
    feed (context, fed, end - fed);
  redisProcessCallbacks (context);
}

/* Reads what the server sent, one slice at a time so that the main loop
   runs between slices, and hands it to hiredis.  */
static void
read_slice (RedisSource *rs)
{
  redisAsyncContext *context = rs->context;
  if (!(context->c.flags & REDIS_CONNECTED) || context->c.err)
    {
      redisAsyncHandleRead (context);
      return;
    }
  char buffer[16 * 1024];
  const ssize_t n = read (context->c.fd, buffer, sizeof buffer);
  if (n > 0)
    take_bytes (rs, buffer, n);
  else if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
    /* hiredis reads the end or the error again, and closes.  */
    redisAsyncHandleRead (context);
}

/* Lets hiredis write and read; the operations whose replies it read for
   callers on this context complete once it is done, from here (the
   source may then be dispatched again, by a main loop that a callback
   runs).  */
static gboolean
redis_source_dispatch (GSource *source, GSourceFunc, gpointer)
{
  auto *rs = reinterpret_cast<RedisSource *> (source);
  ThreadState &t = here;
  /* The batch takes the room the last one left, if no other dispatch on
     this thread holds it.  */
  CompletionBatch read{ g_source_get_context (source), {} };
  read.items.swap (t.spare_items);
  CompletionBatch *outer = t.reading_batch;
  t.reading_batch = &read;
  rs->dispatching = true;
  if (rs->context && (rs->poll.revents & G_IO_OUT))
    {
      rs->poll.revents &= ~G_IO_OUT;
      rs->full = false;
      write_queued (rs);
    }
  if (rs->context && (rs->poll.revents & (G_IO_IN | G_IO_HUP | G_IO_ERR)))
    {
      rs->poll.revents &= ~(G_IO_IN | G_IO_HUP | G_IO_ERR);
      read_slice (rs);
    }
  rs->dispatching = false;
  t.reading_batch = outer;
  run_read_completions (&read);
  /* The room of a long pipeline's batch is not kept.  */
  if (t.spare_items.capacity () == 0 && read.items.capacity () <= 1024)
    {
      read.items.clear ();
      read.items.swap (t.spare_items);
    }
  return G_SOURCE_CONTINUE;
}

static void
redis_source_finalize (GSource *source)
{
  auto *rs = reinterpret_cast<RedisSource *> (source);
  if (rs->poll.fd >= 0)
    {
      g_source_remove_poll (source, &rs->poll);
      rs->poll.fd = -1;
    }
  delete rs->scanner;
}

static GSourceFuncs redis_source_funcs
    = { redis_source_prepare, redis_source_check, redis_source_dispatch, redis_source_finalize, NULL, NULL };

/* hiredis is called only by the thread that holds the source's context,
   which takes the events anew when it next prepares to poll: a change
   needs no wake-up.  */
static void
wanted (void *data, gushort add, gushort remove)
{
  auto *rs = static_cast<RedisSource *> (data);
  rs->events = (rs->events | add) & ~remove;
}

/* hiredis is done with the connection: the source goes with it (GLib keeps
   it alive until a dispatch in progress returns).  */
static void
source_cleanup (void *data)
{
  auto *rs = static_cast<RedisSource *> (data);
  rs->events = 0;
  rs->poll.events = 0;
  rs->context = NULL;
  if (rs->poll.fd >= 0)
    {
      g_source_remove_poll (&rs->source, &rs->poll);
      rs->poll.fd = -1;
    }
  g_source_destroy (&rs->source);
}

static RedisSource *
redis_source_new (redisAsyncContext *context)
{
  auto *rs = reinterpret_cast<RedisSource *> (g_source_new (&redis_source_funcs, sizeof (RedisSource)));
  rs->context = context;
  rs->poll.fd = context->c.fd;
  rs->poll.events = 0;
  rs->poll.revents = 0;
  rs->events = 0;
  rs->dispatching = false;
  rs->full = false;
  rs->scanner = new ReplyScanner;
  guard_replies (context);
  g_source_add_poll (&rs->source, &rs->poll);
  g_source_set_can_recurse (&rs->source, TRUE);
  context->ev.data = rs;
  context->ev.addRead = [] (void *d) { wanted (d, G_IO_IN, 0); };
  context->ev.delRead = [] (void *d) { wanted (d, 0, G_IO_IN); };
  context->ev.addWrite = [] (void *d) { wanted (d, G_IO_OUT, 0); };
  context->ev.delWrite = [] (void *d) { wanted (d, 0, G_IO_OUT); };
  context->ev.cleanup = source_cleanup;
  return rs;
}

/* Forgets the connection and its event source, which hiredis frees, so
   that the client may connect again.  */
static void
forget_connection (RedisClient *client)
{
  RedisClientPrivate *priv = client_priv (client);
  priv->context = NULL;
  priv->source_id = 0;
  priv->source = NULL;
}

static void
on_connect (const redisAsyncContext *context, int status)
{
  auto *client = static_cast<RedisClient *> (context->data);
  if (!client)
    return;
  RedisClientPrivate *priv = client_priv (client);
  Pending *task = priv->pending_connect;
  priv->pending_connect = NULL;
  if (status != REDIS_OK)
    {
      GError *error = g_error_new (REDIS_CLIENT_ERROR, REDIS_CLIENT_ERROR_HIREDIS, "%s", context->errstr);
      /* hiredis frees a context whose connection failed.  */
      forget_connection (client);
      if (task)
        return_in_idle (task, NULL, error, FALSE);
      else
        g_error_free (error);
      return;
    }
  if (task)
    return_in_idle (task, NULL, NULL, TRUE);
}

static void
on_disconnect (const redisAsyncContext *context, int)
{
  g_debug ("redis_client_disconnect_cb");
  auto *client = static_cast<RedisClient *> (context->data);
  if (client)
    forget_connection (client);
}

void
redis_client_connect_async (RedisClient *client, const gchar *hostname, guint16 port,
    GAsyncReadyCallback callback, gpointer user_data)
{
  g_return_if_fail (REDIS_IS_CLIENT (client));
  g_return_if_fail (hostname);
  g_return_if_fail (callback);
  RedisClientPrivate *priv = client_priv (client);
  Pending *task = pending_new (client, callback, user_data, (gpointer) redis_client_connect_async);
  if (priv->context)
    {
      return_in_idle (task, NULL,
          g_error_new (REDIS_CLIENT_ERROR, REDIS_CLIENT_ERROR_INVALID_STATE,
              _ ("%s() has already been called."), "redis_client_connect_async"),
          FALSE);
      return;
    }
  if (port == 0)
    port = 6379;
  redisAsyncContext *context = redisAsyncConnect (hostname, port);
  if (!context || context->err)
    {
      GError *error = g_error_new (REDIS_CLIENT_ERROR, REDIS_CLIENT_ERROR_HIREDIS, "%s",
          context ? context->errstr : "Cannot allocate a connection.");
      if (context)
        redisAsyncFree (context);
      return_in_idle (task, NULL, error, FALSE);
      return;
    }
  priv->context = context;
  g_atomic_pointer_set (&priv->home, g_thread_self ());
  priv->pending_connect = task;
  context->data = client;
  priv->source = redis_source_new (context);
  priv->source->scanner->bound = priv->max_reply_bytes;
  redisAsyncSetConnectCallback (context, on_connect);
  redisAsyncSetDisconnectCallback (context, on_disconnect);
  /* Channels subscribed to before this connection (none made yet, or the
     last one lost) are subscribed to on it, so that their subscriptions
     receive again.  */
  GHashTableIter iter;
  gpointer channel;
  g_hash_table_iter_init (&iter, priv->subscriptions_by_channel);
  while (g_hash_table_iter_next (&iter, &channel, NULL))
    redisAsyncCommand (
        context, on_subscription_reply, NULL, "SUBSCRIBE %s", static_cast<const gchar *> (channel));
  priv->source_id = g_source_attach (&priv->source->source, priv->main_context);
  g_source_unref (&priv->source->source);
}

/* The boolean of an operation's RESULT, or FALSE with its error.  */
static gboolean
propagate_boolean (RedisResult *result, GError **error)
{
  if (result->error)
    {
      g_propagate_error (error, result->error);
      result->error = NULL;
      return FALSE;
    }
  return result->boolean_result;
}

gboolean
redis_client_connect_finish (RedisClient *client, GAsyncResult *result, GError **error)
{
  g_return_val_if_fail (REDIS_IS_CLIENT (client), FALSE);
  RedisResult *ours = result_of (client, result);
  g_return_val_if_fail (ours, FALSE);
  return propagate_boolean (ours, error);
}

/* Replies.  */

/* The value of the status most replies are, made once and shared: a
   value never changes, so every holder of a reference to it sees the one
   that it would have made itself.  Unlike the other values made here it
   is no floating reference: the callers take the one they get with
   g_variant_take_ref(), which keeps either kind as one reference.  */
static GVariant *
ok_status (void)
{
  static gsize ok;
  if (g_once_init_enter (&ok))
    g_once_init_leave (&ok, reinterpret_cast<gsize> (g_variant_ref_sink (g_variant_new_string ("OK"))));
  return g_variant_ref (reinterpret_cast<GVariant *> (ok));
}

static GVariant *
reply_to_variant (redisReply *reply, GError **error)
{
  switch (reply->type)
    {
    case REDIS_REPLY_STRING:
      /* An array of bytes, made straight from a copy of the reply's bytes
         under the fixed type rather than through a type built for each
         reply.  */
      {
        gpointer bytes = g_memdup2 (reply->str, reply->len);
        return g_variant_new_from_data (G_VARIANT_TYPE_BYTESTRING, bytes, reply->len, TRUE, g_free, bytes);
      }
      case REDIS_REPLY_ARRAY: {
        std::vector<GVariant *> items;
        for (size_t i = 0; i < reply->elements; i++)
          {
            GVariant *item = reply_to_variant (reply->element[i], error);
            if (!item)
              {
                for (GVariant *v : items)
                  g_variant_unref (v);
                return NULL;
              }
            items.push_back (g_variant_take_ref (item));
          }
        bool same = !items.empty ();
        for (GVariant *v : items)
          same = same && g_variant_type_equal (g_variant_get_type (v), g_variant_get_type (items[0]));
        GVariant *array;
        if (same)
          array = g_variant_new_array (NULL, items.data (), items.size ());
        else
          {
            /* An empty array, or one of mixed elements, has no element
               type of its own: its elements go into variants.  */
            GVariantBuilder b;
            g_variant_builder_init (&b, G_VARIANT_TYPE ("av"));
            for (GVariant *v : items)
              g_variant_builder_add (&b, "v", v);
            array = g_variant_builder_end (&b);
          }
        for (GVariant *v : items)
          g_variant_unref (v);
        return array;
      }
    case REDIS_REPLY_INTEGER:
      return g_variant_new_int64 (reply->integer);
    case REDIS_REPLY_NIL:
      return g_variant_new_maybe (G_VARIANT_TYPE_STRING, NULL);
    case REDIS_REPLY_STATUS:
      if (reply->len == 2 && memcmp (reply->str, "OK", 2) == 0)
        return ok_status ();
      // A status line is text: one that is not UTF-8 is no valid reply.
      if (!g_utf8_validate (reply->str, reply->len, NULL))
        {
          g_set_error_literal (
              error, REDIS_CLIENT_ERROR, REDIS_CLIENT_ERROR_HIREDIS, _ ("Invalid reply from redis."));
          return NULL;
        }
      return g_variant_new_string (reply->str);
    case REDIS_REPLY_ERROR:
      g_set_error (error, REDIS_CLIENT_ERROR, REDIS_CLIENT_ERROR_HIREDIS, "%s", reply->str);
      return NULL;
    default:
      g_set_error_literal (
          error, REDIS_CLIENT_ERROR, REDIS_CLIENT_ERROR_HIREDIS, _ ("Invalid reply from redis."));
      return NULL;
    }
}

/* The error of a command that CONTEXT closed before its reply came: what
   was wrong with the server's replies, when that closed it.  */
static GError *
missing_reply (const redisAsyncContext *context)
{
  if (context && context->c.err == REDIS_ERR_PROTOCOL)
    return g_error_new (REDIS_CLIENT_ERROR, REDIS_CLIENT_ERROR_HIREDIS, "%s", context->c.errstr);
  return g_error_new_literal (
      REDIS_CLIENT_ERROR, REDIS_CLIENT_ERROR_HIREDIS, _ ("Missing reply from redis."));
}

static void
on_command_reply (redisAsyncContext *context, void *r, void *data)
{
  auto *task = static_cast<Pending *> (data);
  auto *reply = static_cast<redisReply *> (r);
  if (!reply)
    {
      return_in_idle (task, NULL, missing_reply (context), FALSE);
      return;
    }
  GError *error = NULL;
  GVariant *value = reply_to_variant (reply, &error);
  if (value)
    g_variant_take_ref (value);
  return_in_idle (task, value, error, FALSE);
}

/* The connection, or NULL after completing TASK with an error when the
   client has none.  */
static redisAsyncContext *
connection_for (RedisClient *client, Pending *task)
{
  redisAsyncContext *context = client_priv (client)->context;
  if (!context)
    return_in_idle (task, NULL,
        g_error_new_literal (REDIS_CLIENT_ERROR, REDIS_CLIENT_ERROR_HIREDIS, _ ("Not connected to redis.")),
        FALSE);
  return context;
}

/* Commands.  */

/* The length modifier of an integer conversion.  */
enum class IntSize {
  CHAR,
  SHORT,
  INT,
  LONG,
  LONG_LONG
};

/* Reads the length modifier and conversion of an integer conversion
   without flags, width or precision ("%d", "%lu", "%hhi", ...) starting
   at SPEC, just after its percent sign.  Returns where the conversion
   character is, or NULL when SPEC is not one.  */
static const gchar *
int_conversion (const gchar *spec, IntSize *size)
{
  *size = IntSize::INT;
  if (spec[0] == 'h')
    {
      *size = spec[1] == 'h' ? IntSize::CHAR : IntSize::SHORT;
      spec += spec[1] == 'h' ? 2 : 1;
    }
  else if (spec[0] == 'l')
    {
      *size = spec[1] == 'l' ? IntSize::LONG_LONG : IntSize::LONG;
      spec += spec[1] == 'l' ? 2 : 1;
    }
  return *spec == 'd' || *spec == 'i' || *spec == 'u' ? spec : NULL;
}

/* One run of bytes of a plain command: a stretch of the format's own
   text or the value of a conversion.  */
struct Piece {
  const char *data;
  size_t length;
  /* The piece starts an argument of its own.  */
  bool starts_word;
};

/* The decimal digits of N, written backwards from END; returns where they
   start.  */
static char *
write_decimal (char *end, size_t n)
{
  do
    {
      *--end = static_cast<char> ('0' + n % 10);
      n /= 10;
    }
  while (n);
  return end;
}

/* The decimal text of the integer argument of a conversion of SIZE,
   signed unless UNSIGNED_VALUE, taken from VALUES and written backwards
   from END, as printf writes it; returns where it starts.  */
static char *
write_int_argument (char *end, va_list *values, IntSize size, bool unsigned_value)
{
  unsigned long long magnitude;
  bool negative = false;
  if (unsigned_value)
    {
      switch (size)
        {
        case IntSize::CHAR:
          magnitude = static_cast<unsigned char> (va_arg (*values, unsigned int));
          break;
        case IntSize::SHORT:
          magnitude = static_cast<unsigned short> (va_arg (*values, unsigned int));
          break;
        case IntSize::INT:
          magnitude = va_arg (*values, unsigned int);
          break;
        case IntSize::LONG:
          magnitude = va_arg (*values, unsigned long);
          break;
        default:
          magnitude = va_arg (*values, unsigned long long);
          break;
        }
    }
  else
    {
      long long value;
      switch (size)
        {
        case IntSize::CHAR:
          value = static_cast<signed char> (va_arg (*values, int));
          break;
        case IntSize::SHORT:
          value = static_cast<short> (va_arg (*values, int));
          break;
        case IntSize::INT:
          value = va_arg (*values, int);
          break;
        case IntSize::LONG:
          value = va_arg (*values, long);
          break;
        default:
          value = va_arg (*values, long long);
          break;
        }
      negative = value < 0;
      /* Negated as unsigned, so that the smallest value has its
         magnitude too.  */
      magnitude = negative ? 0ull - static_cast<unsigned long long> (value)
                           : static_cast<unsigned long long> (value);
    }
  char *start = end;
  do
    {
      *--start = static_cast<char> ('0' + magnitude % 10);
      magnitude /= 10;
    }
  while (magnitude);
  if (negative)
    *--start = '-';
  return start;
}

/* Appends "<prefix><n>\r\n" at OUT and returns the end.  */
static char *
write_count (char *out, char prefix, size_t n)
{
  char digits[24];
  char *const end = digits + sizeof digits;
  const char *start = write_decimal (end, n);
  *out++ = prefix;
  memcpy (out, start, end - start);
  out += end - start;
  *out++ = '\r';
  *out++ = '\n';
  return out;
}

/* Formats the command of a plain FORMAT, one that converts nothing but
   "%s", "%b", "%%" and plain decimal integers (see int_conversion), into STACK
   when it fits in STACK_SIZE bytes, else into a new buffer (g_free), and
   gives back where it is and its LENGTH.  hiredis reads such a format as
   words split at spaces, each conversion adding to the word it is in (an
   empty "%s" still makes a word), "%%" a percent sign, an integer conversion its
   decimal text as printf writes it; the command goes out in the
   protocol's form, each word as a counted string.  Written here in one
   pass into one buffer, it costs a fraction of hiredis's general
   formatting, which builds each word and then the command as strings of
   their own.  Returns false, with nothing formatted and ARGS untouched,
   for a format that is not plain or a command of more pieces than it
   keeps track of.  */
static bool
format_plain (
    const gchar *format, va_list args, char *stack, size_t stack_size, char **command, size_t *length)
{
  constexpr int max_pieces = 32;
  Piece pieces[max_pieces];
  /* The text of integer conversions, each piece's at its own place.  */
  constexpr size_t int_width = 24;
  char numbers[max_pieces][int_width];
  int n = 0;
  bool in_word = false;
  va_list values;
  va_copy (values, args);
  for (const gchar *c = format; *c; c++)
    {
      if (*c == ' ')
        {
          in_word = false;
          continue;
        }
      if (n == max_pieces)
        {
          va_end (values);
          return false;
        }
      Piece &piece = pieces[n++];
      piece.starts_word = !in_word;
      in_word = true;
      if (*c != '%')
        {
          const gchar *run = c;
          while (c[1] && c[1] != ' ' && c[1] != '%')
            c++;
          piece.data = run;
          piece.length = c - run + 1;
          continue;
        }
      c++;
      if (*c == 's')
        {
          piece.data = va_arg (values, const char *);
          piece.length = strlen (piece.data);
        }
      else if (*c == 'b')
        {
          piece.data = va_arg (values, const char *);
          piece.length = va_arg (values, size_t);
        }
      else if (*c == '%')
        {
          piece.data = c;
          piece.length = 1;
        }
      else
        {
          IntSize size;
          c = int_conversion (c, &size);
          if (!c)
            {
              va_end (values);
              return false;
            }
          char *const end = numbers[n - 1] + int_width;
          piece.data = write_int_argument (end, &values, size, *c == 'u');
          piece.length = end - piece.data;
        }
    }
  va_end (values);
  /* The words' lengths, each kept in the piece that starts it.  */
  size_t words = 0, size = 0;
  size_t word_length[max_pieces];
  for (int i = 0, word = -1; i < n; i++)
    {
      if (pieces[i].starts_word)
        {
          word = i;
          word_length[i] = 0;
          words++;
        }
      word_length[word] += pieces[i].length;
      size += pieces[i].length;
    }
  /* "*<words>\r\n", then "$<length>\r\n<bytes>\r\n" for each word.  */
  size += 24 + words * (24 + 4);
  char *const buffer = size <= stack_size ? stack : static_cast<char *> (g_malloc (size));
  char *out = write_count (buffer, '*', words);
  for (int i = 0; i < n; i++)
    {
      if (pieces[i].starts_word)
        {
          if (i > 0)
            {
              *out++ = '\r';
              *out++ = '\n';
            }
          out = write_count (out, '$', word_length[i]);
        }
      if (pieces[i].length)
        memcpy (out, pieces[i].data, pieces[i].length);
      out += pieces[i].length;
    }
  if (words)
    {
      *out++ = '\r';
      *out++ = '\n';
    }
  /* hiredis reads a command it queues as a string: one byte past its end,
     to see whether another word follows, and, for a SUBSCRIBE, up to the
     next '$'.  The size reckoned above leaves room for the end.  */
  *out = '\0';
  *command = buffer;
  *length = out - buffer;
  return true;
}

/* Queues the command of FORMAT and ARGS on CONTEXT for CALLBACK.  */
static int
queue_command (
    redisAsyncContext *context, redisCallbackFn *callback, void *data, const gchar *format, va_list args)
{
  char stack[1024];
  char *command;
  size_t length;
  if (format_plain (format, args, stack, sizeof stack, &command, &length))
    {
      const int queued = redisAsyncFormattedCommand (context, callback, data, command, length);
      if (command != stack)
        g_free (command);
      return queued;
    }
  return redisvAsyncCommand (context, callback, data, format, args);
}

/* The command of FORMAT and ARGS in the protocol's form, in a new buffer
   (g_free) of LENGTH bytes and a zero byte after them, or NULL for a
   format hiredis refuses.  */
static char *
format_command (const gchar *format, va_list args, size_t *length)
{
  char stack[1024];
  char *command;
  if (format_plain (format, args, stack, sizeof stack, &command, length))
    return command == stack ? static_cast<char *> (g_memdup2 (stack, *length + 1)) : command;
  char *formatted = NULL;
  const int size = redisvFormatCommand (&formatted, format, args);
  if (size < 0)
    return NULL;
  command = static_cast<char *> (g_memdup2 (formatted, size + 1));
  redisFreeCommand (formatted);
  *length = size;
  return command;
}

/* Completes TASK with the error of a command CONTEXT did not queue.  */
static void
fail_unqueued (Pending *task, redisAsyncContext *context)
{
  return_in_idle (task, NULL,
      g_error_new (REDIS_CLIENT_ERROR, REDIS_CLIENT_ERROR_HIREDIS, "%s",
          context && context->errstr[0] ? context->errstr : _ ("Missing reply from redis.")),
      FALSE);
}

/* Queues the commands handed over to the client's context on its
   connection, after whatever was queued before them, in the order they
   were handed over.  Called on the thread holding that context.  */
static void
take_handed_over (RedisClient *client, bool from_idle)
{
  HandOver *h = client_priv (client)->hand_over;
  if (!from_idle && !h->any.load (std::memory_order_acquire))
    return;
  std::vector<HandedOver> commands;
  {
    std::lock_guard<std::mutex> hold (h->lock);
    commands.swap (h->commands);
    h->any.store (false, std::memory_order_relaxed);
    if (from_idle)
      h->idle_attached = false;
  }
  for (HandedOver &c : commands)
    {
      redisAsyncContext *context = connection_for (client, c.task);
      if (context
          && redisAsyncFormattedCommand (context, c.callback, c.task, c.command, c.length) != REDIS_OK)
        fail_unqueued (c.task, context);
      g_free (c.command);
    }
}

static gboolean
take_in_idle (gpointer data)
{
  take_handed_over (static_cast<RedisClient *> (data), true);
  return G_SOURCE_REMOVE;
}

/* Sends the command of FORMAT and ARGS for TASK, whose reply CALLBACK
   takes: queued on the connection at once by the thread that runs the
   client's context, or by the thread that connected while no other thread
   runs it, otherwise handed over to the context.  The first command handed
   over while no idle of the context waits for one attaches such an idle,
   which wakes the context; later ones join it.  */
static void
send_command (
    RedisClient *client, Pending *task, redisCallbackFn *callback, const gchar *format, va_list args)
{
  RedisClientPrivate *priv = client_priv (client);
  GMainContext *owner = priv->main_context ? priv->main_context : g_main_context_default ();
  const bool home = g_thread_self () == g_atomic_pointer_get (&priv->home);
  if (home ? g_main_context_acquire (owner) : g_main_context_is_owner (owner))
    {
      take_handed_over (client, false);
      redisAsyncContext *context = connection_for (client, task);
      if (context && queue_command (context, callback, task, format, args) != REDIS_OK)
        fail_unqueued (task, context);
      if (home)
        g_main_context_release (owner);
      return;
    }
  size_t length = 0;
  char *command = format_command (format, args, &length);
  if (!command)
    {
      fail_unqueued (task, NULL);
      return;
    }
  HandOver *h = priv->hand_over;
  bool attach;
  {
    std::lock_guard<std::mutex> hold (h->lock);
    h->commands.push_back (HandedOver{ task, callback, command, length });
    h->any.store (true, std::memory_order_release);
    attach = !h->idle_attached;
    h->idle_attached = true;
  }
  if (attach)
    {
      GSource *idle = g_idle_source_new ();
      g_source_set_priority (idle, G_PRIORITY_DEFAULT);
      g_source_set_callback (idle, take_in_idle, g_object_ref (client), g_object_unref);
      g_source_attach (idle, owner);
      g_source_unref (idle);
    }
}

static void
send_commandf (RedisClient *client, Pending *task, redisCallbackFn *callback, const gchar *format, ...)
{
  va_list args;
  va_start (args, format);
  send_command (client, task, callback, format, args);
  va_end (args);
}

void
redis_client_command_asyncv (
    RedisClient *client, GAsyncReadyCallback callback, gpointer user_data, const gchar *format, va_list args)
{
  g_return_if_fail (REDIS_IS_CLIENT (client));
  g_return_if_fail (callback);
  g_return_if_fail (format);
  Pending *task = pending_new (client, callback, user_data, (gpointer) redis_client_command_async);
  send_command (client, task, on_command_reply, format, args);
}

void
redis_client_command_async (
    RedisClient *client, GAsyncReadyCallback callback, gpointer user_data, const gchar *format, ...)
{
  va_list args;
  va_start (args, format);
  redis_client_command_asyncv (client, callback, user_data, format, args);
  va_end (args);
}

GVariant *
redis_client_command_finish (RedisClient *client, GAsyncResult *result, GError **error)
{
  g_return_val_if_fail (REDIS_IS_CLIENT (client), NULL);
  RedisResult *ours = result_of (client, result);
  g_return_val_if_fail (ours, NULL);
  if (ours->error)
    {
      g_propagate_error (error, ours->error);
      ours->error = NULL;
      return NULL;
    }
  GVariant *value = ours->value;
  ours->value = NULL;
  return value;
}

/* A publish succeeds with the server's count of receivers; an error reply
   (a client that subscribes may not publish on its connection) or a lost
   connection fails it.  */
static void
on_publish_reply (redisAsyncContext *context, void *r, void *data)
{
  auto *task = static_cast<Pending *> (data);
  auto *reply = static_cast<redisReply *> (r);
  GError *error = NULL;
  if (!reply)
    error = missing_reply (context);
  else if (reply->type == REDIS_REPLY_ERROR)
    error = g_error_new (REDIS_CLIENT_ERROR, REDIS_CLIENT_ERROR_HIREDIS, "%s", reply->str);
  return_in_idle (task, NULL, error, TRUE);
}

void
redis_client_publish_async (RedisClient *client, const gchar *channel, const gchar *message, gssize length,
    GAsyncReadyCallback callback, gpointer user_data)
{
  g_return_if_fail (REDIS_IS_CLIENT (client));
  g_return_if_fail (channel);
  g_return_if_fail (message);
  g_return_if_fail (length >= -1);
  if (length < 0)
    length = strlen (message);
  Pending *task = pending_new (client, callback, user_data, (gpointer) redis_client_publish_async);
  send_commandf (client, task, on_publish_reply, "PUBLISH %s %b", channel, message, (size_t) length);
}

gboolean
redis_client_publish_finish (RedisClient *client, GAsyncResult *result, GError **error)
{
  g_return_val_if_fail (REDIS_IS_CLIENT (client), FALSE);
  RedisResult *ours = result_of (client, result);
  g_return_val_if_fail (ours, FALSE);
  return propagate_boolean (ours, error);
}

/* Subscriptions.  */

static void
on_subscription_reply (redisAsyncContext *context, void *r, void *)
{
  auto *client = static_cast<RedisClient *> (context->data);
  auto *reply = static_cast<redisReply *> (r);
  if (!client || !reply || reply->type != REDIS_REPLY_ARRAY || reply->elements != 3)
    return;
  redisReply *kind = reply->element[0], *channel = reply->element[1];
  if (kind->type != REDIS_REPLY_STRING || g_strcmp0 (kind->str, "message") != 0
      || channel->type != REDIS_REPLY_STRING || !channel->str)
    return;
  GVariant *value = reply_to_variant (reply->element[2], NULL);
  if (!value)
    return;
  g_variant_take_ref (value);
  /* A callback may drop the last reference to the client: the client and
     its subscriptions stay until every callback of the channel has run.  */
  g_object_ref (client);
  RedisClientPrivate *priv = client_priv (client);
  auto *list = static_cast<GList *> (g_hash_table_lookup (priv->subscriptions_by_channel, channel->str));
  priv->in_callback = TRUE;
  for (GList *l = list; l; l = l->next)
    {
      auto *s = static_cast<Subscription *> (l->data);
      s->callback (client, value, s->user_data);
    }
  priv->in_callback = FALSE;
  g_variant_unref (value);
  g_object_unref (client);
}

guint
redis_client_subscribe (RedisClient *client, const gchar *channel, RedisSubscriptionCallback callback,
    gpointer user_data, GDestroyNotify notify)
{
  g_return_val_if_fail (REDIS_IS_CLIENT (client), 0);
  g_return_val_if_fail (channel, 0);
  g_return_val_if_fail (g_utf8_validate (channel, -1, NULL), 0);
  g_return_val_if_fail (callback, 0);
  RedisClientPrivate *priv = client_priv (client);
  auto *s = g_new0 (Subscription, 1);
  s->id = priv->next_handler_id++;
  s->channel = g_strdup (channel);
  s->callback = callback;
  s->user_data = user_data;
  s->notify = notify;
  g_hash_table_insert (priv->subscriptions_by_id, GUINT_TO_POINTER (s->id), s);

  gpointer key, existing;
  if (g_hash_table_lookup_extended (priv->subscriptions_by_channel, channel, &key, &existing))
    {
      g_hash_table_steal (priv->subscriptions_by_channel, channel);
      g_hash_table_insert (
          priv->subscriptions_by_channel, key, g_list_append (static_cast<GList *> (existing), s));
    }
  else
    {
      g_hash_table_insert (priv->subscriptions_by_channel, g_strdup (channel), g_list_append (NULL, s));
      if (priv->context)
        redisAsyncCommand (priv->context, on_subscription_reply, NULL, "SUBSCRIBE %s", channel);
    }
  return s->id;
}

void
redis_client_unsubscribe (RedisClient *client, guint handler_id)
{
  g_return_if_fail (REDIS_IS_CLIENT (client));
  g_return_if_fail (handler_id > 0);
  RedisClientPrivate *priv = client_priv (client);
  if (priv->in_callback)
    {
      g_warning ("Request to unsubscribe from subscription callback! "
                 "Re-entrancy is not allowed. Ignoring request.");
      return;
    }
  auto *s = static_cast<Subscription *> (
      g_hash_table_lookup (priv->subscriptions_by_id, GUINT_TO_POINTER (handler_id)));
  if (!s)
    {
      g_warning ("No subscription matching %u found.", handler_id);
      return;
    }
  gpointer key, existing;
  if (g_hash_table_lookup_extended (priv->subscriptions_by_channel, s->channel, &key, &existing))
    {
      g_hash_table_steal (priv->subscriptions_by_channel, s->channel);
      GList *list = g_list_remove (static_cast<GList *> (existing), s);
      if (list)
        g_hash_table_insert (priv->subscriptions_by_channel, key, list);
      else
        {
          if (priv->context)
            redisAsyncCommand (priv->context, NULL, NULL, "UNSUBSCRIBE %s", s->channel);
          g_free (key);
        }
    }
  g_hash_table_remove (priv->subscriptions_by_id, GUINT_TO_POINTER (handler_id));
}
