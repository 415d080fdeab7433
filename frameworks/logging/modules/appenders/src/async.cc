// The asynchronous appender: one worker thread delivers queued events to the
// attached appenders.
#include <xeinova/xeltor-appenders.h>

// Moves log output off the calling thread: async_append puts a referenced event into the queue of
// a one-thread pool, and worker passes it to the attached appenders in queue order. When the queue
// is full the caller waits or, with blocking off, the event is dropped and counted per logger
// name, and worker reports the counts after a later delivery. pool_lock covers queuing and
// closing, appenders_lock covers delivery and the attached list, summaries_lock covers the counts.
// summaries_lock is the inner one wherever two are held. The worker never takes pool_lock, so a
// caller waiting for room cannot stop it.
typedef struct {
  XeltorLoggingEvent *event;
  int count;
} DiscardSummary;

typedef struct {
  XeltorAppender parent_instance;
  // Owned container of the attached appenders, created in init and released in dispose.
  XeltorAppenderAttachable *appenders;
  // Maps a logger name to its DiscardSummary. It is null until blocking is set to FALSE and null
  // again once blocking is set to TRUE, so code that uses it tests it first.
  GHashTable *discard_summaries;
  // Null after close, which async_append takes as the sign to ignore the event.
  GThreadPool *pool;
  // Read and written with atomic operations, because async_append looks at it without holding
  // summaries_lock.
  gint blocking;
  // Limit on the events waiting in the pool. In blocking mode 0 means no limit.
  int buffer_size;
  GMutex appenders_lock;
  GMutex summaries_lock;
  // Held while an event is queued and while the pool is taken away, so that
  // a close on another thread never frees the pool under a caller.
  GMutex pool_lock;
} XeltorAsyncAppender;
typedef XeltorAppenderClass XeltorAsyncAppenderClass;

static void async_attachable_init (XeltorAppenderAttachableInterface *iface);
G_DEFINE_DYNAMIC_TYPE_EXTENDED (XeltorAsyncAppender, xeltor_async_appender, XELTOR_TYPE_APPENDER, 0,
    G_IMPLEMENT_INTERFACE_DYNAMIC (XELTOR_TYPE_APPENDER_ATTACHABLE, async_attachable_init))
#define XELTOR_IS_ASYNC_APPENDER(o) (G_TYPE_CHECK_INSTANCE_TYPE ((o), XELTOR_TYPE_ASYNC_APPENDER))
#define ASYNC(o) reinterpret_cast<XeltorAsyncAppender *> (o)

enum {
  // GObject reserves property id 0, so the real ids start at 1.
  ASYNC_PROP_0,
  ASYNC_PROP_BLOCKING,
  ASYNC_PROP_BUFFER_SIZE
};

static void
summary_free (gpointer data)
{
  DiscardSummary *summary = static_cast<DiscardSummary *> (data);
  g_object_unref (summary->event);
  g_free (summary);
}

// The table owns both sides of an entry: removing one frees the copied name and, through
// summary_free, drops the reference to the sample event.
static GHashTable *
summaries_new ()
{
  return g_hash_table_new_full (g_str_hash, g_str_equal, g_free, summary_free);
}

static void
deliver (XeltorAsyncAppender *self, XeltorLoggingEvent *event)
{
  xeltor_appender_attachable_impl_append_loop_on_appenders (
      XELTOR_APPENDER_ATTACHABLE_IMPL (self->appenders), event);
}

// The variable arguments become the va_list for the format, so they must be an int and a string,
// in that order. Logger name and level come from the event kept last. Five drops whose last
// message was "disk slow" give "Discarded 5 messages due to full event buffer including: disk
// slow".
static XeltorLoggingEvent *
summary_event (DiscardSummary *summary, ...)
{
  va_list ap;
  va_start (ap, summary);
  XeltorLoggingEvent *event = xeltor_logging_event_new (xeltor_logging_event_get_logger_name (summary->event),
      xeltor_logging_event_get_level (summary->event), nullptr, nullptr, nullptr,
      "Discarded %d messages due to full event buffer including: %s", ap);
  va_end (ap);
  return event;
}

// Runs on the pool's thread and owns the reference that async_append took for the queue. Reports
// go straight to the attached appenders and not through the queue, so a full queue cannot drop
// them.
static void
worker (gpointer data, gpointer user_data)
{
  XeltorLoggingEvent *event = XELTOR_LOGGING_EVENT (data);
  XeltorAsyncAppender *self = ASYNC (user_data);
  g_mutex_lock (&self->appenders_lock);
  deliver (self, event);
  g_object_unref (event);
  // Held from the size test until the table is emptied. A drop on another thread is therefore
  // counted either in this round or in the next, and never falls between report and removal.
  g_mutex_lock (&self->summaries_lock);
  if (self->discard_summaries && g_hash_table_size (self->discard_summaries) > 0)
    {
      GHashTableIter iter;
      gpointer value;
      g_hash_table_iter_init (&iter, self->discard_summaries);
      while (g_hash_table_iter_next (&iter, nullptr, &value))
        {
          DiscardSummary *summary = static_cast<DiscardSummary *> (value);
          XeltorLoggingEvent *report = summary_event (
              summary, summary->count, xeltor_logging_event_get_rendered_message (summary->event));
          if (report)
            {
              deliver (self, report);
              g_object_unref (report);
            }
        }
      // Emptied after the loop, since changing a GHashTable while iterating over it invalidates
      // the iterator. The counts then start afresh.
      g_hash_table_remove_all (self->discard_summaries);
    }
  g_mutex_unlock (&self->summaries_lock);
  g_mutex_unlock (&self->appenders_lock);
}

// Folds a dropped event into the summary of its logger: the count grows and the newest event
// replaces the older sample. Without a table the drop goes uncounted.
static void
discard (XeltorAsyncAppender *self, XeltorLoggingEvent *event)
{
  g_mutex_lock (&self->summaries_lock);
  if (self->discard_summaries)
    {
      const char *name = xeltor_logging_event_get_logger_name (event);
      // g_str_hash cannot take a null key, so events without a logger name share one entry.
      if (!name)
        name = "";
      DiscardSummary *summary
          = static_cast<DiscardSummary *> (g_hash_table_lookup (self->discard_summaries, name));
      if (summary)
        {
          // The new event is referenced before the old one is released, so it survives even if
          // both are the same object.
          g_object_ref (event);
          g_object_unref (summary->event);
          summary->event = event;
          summary->count++;
        }
      else
        {
          summary = g_new0 (DiscardSummary, 1);
          summary->event = XELTOR_LOGGING_EVENT (g_object_ref (event));
          summary->count = 1;
          g_hash_table_insert (self->discard_summaries, g_strdup (name), summary);
        }
    }
  g_mutex_unlock (&self->summaries_lock);
}

static void
async_append (XeltorAppender *base, XeltorLoggingEvent *event)
{
  XeltorAsyncAppender *self = ASYNC (base);
  g_mutex_lock (&self->pool_lock);
  if (!self->pool)
    {
      g_mutex_unlock (&self->pool_lock);
      return;
    }
  // These calls belong on the calling thread, before the push: the worker runs on a thread of its
  // own, where anything bound to the current thread would be the worker's.
  xeltor_logging_event_get_thread_copy (event);
  xeltor_logging_event_get_ndc_copy (event);
  xeltor_logging_event_get_mdc_copy (event);
  if (g_atomic_int_get (&self->blocking))
    {
      // Polls every 5 ms with pool_lock held, so other callers and a close line up behind this
      // one. With buffer_size 128 the wait ends once 127 or fewer events are unprocessed.
      while (g_thread_pool_unprocessed (self->pool) >= static_cast<guint> (self->buffer_size)
             && self->buffer_size > 0)
        g_usleep (5000);
    }
  else if (g_thread_pool_unprocessed (self->pool) > static_cast<guint> (self->buffer_size))
    {
      // Reached when more than buffer_size events wait: with 128, an event that finds 128 waiting
      // is still queued, and one that finds 129 is dropped.
      discard (self, event);
      g_mutex_unlock (&self->pool_lock);
      return;
    }
  GError *error = nullptr;
  // The queue needs a reference of its own, as the caller may release the event before the worker
  // gets to it. The worker drops this one after delivery.
  g_object_ref (event);
  if (!g_thread_pool_push (self->pool, event, &error))
    {
      xeltor_log_error ("g_thread_pool_push(): %s", error ? error->message : "");
      g_clear_error (&error);
      g_object_unref (event);
      discard (self, event);
    }
  g_mutex_unlock (&self->pool_lock);
}

// A second call returns at once, which lets dispose call it after an explicit close. The pool is
// freed with immediate FALSE and wait TRUE, so the events already queued are delivered before this
// returns.
static void
async_close (XeltorAppender *base)
{
  XeltorAsyncAppender *self = ASYNC (base);
  if (xeltor_appender_get_closed (base))
    return;
  xeltor_appender_set_closed (base, TRUE);
  g_mutex_lock (&self->pool_lock);
  GThreadPool *pool = self->pool;
  self->pool = nullptr;
  g_mutex_unlock (&self->pool_lock);
  // Waits for the queued events, without the lock: a caller waiting for
  // room in the queue holds it until the worker makes that room.
  if (pool)
    g_thread_pool_free (pool, FALSE, TRUE);
}
// No layout is needed because this appender formats nothing itself and just passes events on.
static gboolean
async_requires_layout (XeltorAppender *)
{
  return FALSE;
}

static void
async_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  XeltorAsyncAppender *self = ASYNC (object);
  switch (id)
    {
      case ASYNC_PROP_BLOCKING: {
        gboolean blocking = g_value_get_boolean (value);
        g_mutex_lock (&self->summaries_lock);
        // The table is made before the flag changes to 0, so a caller that sees non-blocking mode
        // finds a place for its drops.
        if (!blocking && !self->discard_summaries)
          {
            self->discard_summaries = summaries_new ();
          }
        else if (blocking && self->discard_summaries)
          {
            // Counts not yet reported go away with the table.
            g_hash_table_destroy (self->discard_summaries);
            self->discard_summaries = nullptr;
          }
        g_atomic_int_set (&self->blocking, blocking ? 1 : 0);
        g_mutex_unlock (&self->summaries_lock);
        break;
      }
    case ASYNC_PROP_BUFFER_SIZE:
      self->buffer_size = g_value_get_int (value);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

// Closing comes first, as the worker uses the attached appenders until the queue has run empty.
// Dispose can run more than once, so the fields it releases are left null.
static void
async_dispose (GObject *object)
{
  XeltorAsyncAppender *self = ASYNC (object);
  async_close (XELTOR_APPENDER (object));
  g_mutex_lock (&self->summaries_lock);
  if (self->discard_summaries)
    {
      g_hash_table_destroy (self->discard_summaries);
      self->discard_summaries = nullptr;
    }
  g_mutex_unlock (&self->summaries_lock);
  g_clear_object (&self->appenders);
  G_OBJECT_CLASS (xeltor_async_appender_parent_class)->dispose (object);
}
static void
async_finalize (GObject *object)
{
  XeltorAsyncAppender *self = ASYNC (object);
  g_mutex_clear (&self->appenders_lock);
  g_mutex_clear (&self->summaries_lock);
  g_mutex_clear (&self->pool_lock);
  G_OBJECT_CLASS (xeltor_async_appender_parent_class)->finalize (object);
}

static void
xeltor_async_appender_class_init (XeltorAsyncAppenderClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->set_property = async_set_property;
  object_class->dispose = async_dispose;
  object_class->finalize = async_finalize;
  klass->append = async_append;
  klass->close = async_close;
  klass->requires_layout = async_requires_layout;
  GParamFlags flags = static_cast<GParamFlags> (G_PARAM_WRITABLE | G_PARAM_STATIC_STRINGS);
  g_object_class_install_property (object_class, ASYNC_PROP_BLOCKING,
      g_param_spec_boolean ("blocking", "Blocking", "Toggle whether the caller blocks", TRUE, flags));
  g_object_class_install_property (object_class, ASYNC_PROP_BUFFER_SIZE,
      g_param_spec_int (
          "buffer-size", "Buffer Size", "The size of the logging event queue", 0, G_MAXINT32, 128, flags));
}
static void
xeltor_async_appender_class_finalize (XeltorAsyncAppenderClass *)
{
}
// GObject does not apply the defaults of properties that are not construct properties, so the
// values given in class_init (TRUE and 128) are repeated here and must be kept in step.
static void
xeltor_async_appender_init (XeltorAsyncAppender *self)
{
  self->appenders = xeltor_appender_attachable_impl_new ();
  self->blocking = 1;
  self->buffer_size = 128;
  g_mutex_init (&self->appenders_lock);
  g_mutex_init (&self->summaries_lock);
  g_mutex_init (&self->pool_lock);
  GError *error = nullptr;
  // The single thread keeps events in order, and the exclusive flag gives the pool that thread for
  // itself. The worker gets self without a reference, so the pool must be drained before self goes
  // away.
  self->pool = g_thread_pool_new (worker, self, 1, TRUE, &error);
  if (!self->pool)
    {
      xeltor_log_warn ("g_thread_pool_new(): %s", error ? error->message : "");
      g_clear_error (&error);
    }
}
void
xeltor_async_appender_register (GTypeModule *module)
{
  xeltor_async_appender_register_type (module);
}

// Attached appenders, guarded by the delivery lock.
#define ASYNC_CHECK() g_return_if_fail (XELTOR_IS_ASYNC_APPENDER (base))
#define ASYNC_CHECK_VAL(v) g_return_val_if_fail (XELTOR_IS_ASYNC_APPENDER (base), v)
// Expands to several statements and expects a variable named base, so it must not be the body of
// an if without braces. GMutex is not recursive: code running inside a delivery must not come back
// here for the same appender.
#define LOCKED(expr)                            \
  g_mutex_lock (&ASYNC (base)->appenders_lock); \
  expr;                                         \
  g_mutex_unlock (&ASYNC (base)->appenders_lock)

// Waits for a delivery in progress to end, so the attached list does not change while the worker
// walks it.
void
xeltor_async_appender_add_appender (XeltorAppender *base, XeltorAppender *appender)
{
  ASYNC_CHECK ();
  LOCKED (xeltor_appender_attachable_add_appender (ASYNC (base)->appenders, appender));
}
const GPtrArray *
xeltor_async_appender_get_all_appenders (XeltorAppender *base)
{
  ASYNC_CHECK_VAL (nullptr);
  const GPtrArray *all;
  LOCKED (all = xeltor_appender_attachable_get_all_appenders (ASYNC (base)->appenders));
  return all;
}
XeltorAppender *
xeltor_async_appender_get_appender (XeltorAppender *base, const char *name)
{
  ASYNC_CHECK_VAL (nullptr);
  XeltorAppender *a;
  LOCKED (a = xeltor_appender_attachable_get_appender (ASYNC (base)->appenders, name));
  return a;
}
gboolean
xeltor_async_appender_is_attached (XeltorAppender *base, XeltorAppender *appender)
{
  ASYNC_CHECK_VAL (FALSE);
  gboolean attached;
  LOCKED (attached = xeltor_appender_attachable_is_attached (ASYNC (base)->appenders, appender));
  return attached;
}
void
xeltor_async_appender_remove_all_appenders (XeltorAppender *base)
{
  ASYNC_CHECK ();
  LOCKED (xeltor_appender_attachable_remove_all_appenders (ASYNC (base)->appenders));
}
void
xeltor_async_appender_remove_appender (XeltorAppender *base, XeltorAppender *appender)
{
  ASYNC_CHECK ();
  LOCKED (xeltor_appender_attachable_remove_appender (ASYNC (base)->appenders, appender));
}
void
xeltor_async_appender_remove_appender_name (XeltorAppender *base, const char *name)
{
  ASYNC_CHECK ();
  LOCKED (xeltor_appender_attachable_remove_appender_name (ASYNC (base)->appenders, name));
}

// The lambdas capture nothing and so convert to the plain function pointers of the interface. They
// forward to the public functions, which gives interface callers the same type check and locking.
static void
async_attachable_init (XeltorAppenderAttachableInterface *iface)
{
  iface->add_appender = [] (XeltorAppenderAttachable *s, XeltorAppender *a) {
    xeltor_async_appender_add_appender (XELTOR_APPENDER (s), a);
  };
  iface->get_all_appenders = [] (XeltorAppenderAttachable *s) {
    return xeltor_async_appender_get_all_appenders (XELTOR_APPENDER (s));
  };
  iface->get_appender = [] (XeltorAppenderAttachable *s, const char *n) {
    return xeltor_async_appender_get_appender (XELTOR_APPENDER (s), n);
  };
  iface->is_attached = [] (XeltorAppenderAttachable *s, XeltorAppender *a) {
    return xeltor_async_appender_is_attached (XELTOR_APPENDER (s), a);
  };
  iface->remove_all_appenders = [] (XeltorAppenderAttachable *s) {
    xeltor_async_appender_remove_all_appenders (XELTOR_APPENDER (s));
  };
  iface->remove_appender = [] (XeltorAppenderAttachable *s, XeltorAppender *a) {
    xeltor_async_appender_remove_appender (XELTOR_APPENDER (s), a);
  };
  iface->remove_appender_name = [] (XeltorAppenderAttachable *s, const char *n) {
    xeltor_async_appender_remove_appender_name (XELTOR_APPENDER (s), n);
  };
}
