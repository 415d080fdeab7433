// Levels, logging events, the mapped and nested diagnostic contexts and
// per-thread names.
#include <xehurst/xeltor-core.h>

#include <climits>
#include <cstdio>

// ---- Levels ---------------------------------------------------------------

typedef struct {
  int level;
  char *name;
  int syslog_equivalent;
} XeltorLevelPrivate;

G_DEFINE_TYPE_WITH_PRIVATE (XeltorLevel, xeltor_level, G_TYPE_OBJECT)

#define LEVEL_PRIV(o) \
  static_cast<XeltorLevelPrivate *> (xeltor_level_get_instance_private (const_cast<XeltorLevel *> (o)))

static XeltorLevelClass *
level_class ()
{
  static XeltorLevelClass *klass;
  if (g_once_init_enter (&klass))
    {
      g_once_init_leave (&klass, static_cast<XeltorLevelClass *> (g_type_class_ref (XELTOR_TYPE_LEVEL)));
    }
  return klass;
}

static XeltorLevel *
make_level (int level, const char *name, int syslog_equivalent)
{
  XeltorLevel *self = XELTOR_LEVEL (g_object_new (XELTOR_TYPE_LEVEL, nullptr));
  XeltorLevelPrivate *priv = LEVEL_PRIV (self);
  priv->level = level;
  priv->name = g_strdup (name);
  priv->syslog_equivalent = syslog_equivalent;
  return self;
}

static XeltorLevel *
level_string_to_level_default (const char *text, XeltorLevel *fallback)
{
  XeltorLevelClass *k = level_class ();
  if (!text)
    return fallback;
  XeltorLevel *order[] = { k->ALL, k->DEBUG, k->INFO, k->WARN, k->ERROR, k->FATAL, k->OFF, k->TRACE };
  for (XeltorLevel *l : order)
    {
      if (g_ascii_strcasecmp (text, LEVEL_PRIV (l)->name) == 0)
        return l;
    }
  return fallback;
}

static XeltorLevel *
level_string_to_level (const char *text)
{
  return level_string_to_level_default (text, level_class ()->DEBUG);
}

static XeltorLevel *
level_int_to_level_default (int value, XeltorLevel *fallback)
{
  XeltorLevelClass *k = level_class ();
  XeltorLevel *order[] = { k->ALL, k->TRACE, k->DEBUG, k->INFO, k->WARN, k->ERROR, k->FATAL, k->OFF };
  for (XeltorLevel *l : order)
    {
      if (LEVEL_PRIV (l)->level == value)
        return l;
    }
  return fallback;
}

static XeltorLevel *
level_int_to_level (int value)
{
  return level_int_to_level_default (value, level_class ()->DEBUG);
}

static void
xeltor_level_finalize (GObject *object)
{
  g_free (LEVEL_PRIV (XELTOR_LEVEL (object))->name);
  G_OBJECT_CLASS (xeltor_level_parent_class)->finalize (object);
}

static void
xeltor_level_class_init (XeltorLevelClass *klass)
{
  G_OBJECT_CLASS (klass)->finalize = xeltor_level_finalize;
  klass->string_to_level = level_string_to_level;
  klass->string_to_level_default = level_string_to_level_default;
  klass->int_to_level = level_int_to_level;
  klass->int_to_level_default = level_int_to_level_default;
  if (G_TYPE_FROM_CLASS (klass) == XELTOR_TYPE_LEVEL)
    {
      klass->ALL = make_level (INT_MIN, "ALL", 7);
      klass->TRACE = make_level (5000, "TRACE", 7);
      klass->DEBUG = make_level (10000, "DEBUG", 7);
      klass->INFO = make_level (20000, "INFO", 6);
      klass->WARN = make_level (30000, "WARN", 4);
      klass->ERROR = make_level (40000, "ERROR", 3);
      klass->FATAL = make_level (50000, "FATAL", 0);
      klass->OFF = make_level (INT_MAX, "OFF", 0);
    }
  else
    {
      XeltorLevelClass *base = level_class ();
      klass->ALL = base->ALL;
      klass->TRACE = base->TRACE;
      klass->DEBUG = base->DEBUG;
      klass->INFO = base->INFO;
      klass->WARN = base->WARN;
      klass->ERROR = base->ERROR;
      klass->FATAL = base->FATAL;
      klass->OFF = base->OFF;
    }
}

static void
xeltor_level_init (XeltorLevel *self)
{
  XeltorLevelPrivate *priv = LEVEL_PRIV (self);
  priv->level = 10000;
  priv->syslog_equivalent = 7;
}

XeltorLevel *
xeltor_level_new (int level, const char *name, int syslog_equivalent)
{
  return make_level (level, name, syslog_equivalent);
}

int
xeltor_level_to_int (const XeltorLevel *self)
{
  g_return_val_if_fail (XELTOR_IS_LEVEL (const_cast<XeltorLevel *> (self)), 0);
  return LEVEL_PRIV (self)->level;
}

const char *
xeltor_level_to_string (const XeltorLevel *self)
{
  g_return_val_if_fail (XELTOR_IS_LEVEL (const_cast<XeltorLevel *> (self)), nullptr);
  return LEVEL_PRIV (self)->name;
}

int
xeltor_level_get_syslog_equivalent (const XeltorLevel *self)
{
  g_return_val_if_fail (XELTOR_IS_LEVEL (const_cast<XeltorLevel *> (self)), 0);
  return LEVEL_PRIV (self)->syslog_equivalent;
}

gboolean
xeltor_level_equals (const XeltorLevel *first, const XeltorLevel *second)
{
  g_return_val_if_fail (XELTOR_IS_LEVEL (const_cast<XeltorLevel *> (first)), FALSE);
  g_return_val_if_fail (XELTOR_IS_LEVEL (const_cast<XeltorLevel *> (second)), FALSE);
  return LEVEL_PRIV (first)->level == LEVEL_PRIV (second)->level;
}

gboolean
xeltor_level_is_greater_or_equal (const XeltorLevel *first, const XeltorLevel *second)
{
  g_return_val_if_fail (XELTOR_IS_LEVEL (const_cast<XeltorLevel *> (first)), FALSE);
  g_return_val_if_fail (XELTOR_IS_LEVEL (const_cast<XeltorLevel *> (second)), FALSE);
  return LEVEL_PRIV (first)->level >= LEVEL_PRIV (second)->level;
}

XeltorLevel *
xeltor_level_string_to_level (const char *text)
{
  return level_string_to_level (text);
}
XeltorLevel *
xeltor_level_string_to_level_default (const char *text, XeltorLevel *fallback)
{
  return level_string_to_level_default (text, fallback);
}
XeltorLevel *
xeltor_level_int_to_level (int value)
{
  return level_int_to_level (value);
}
XeltorLevel *
xeltor_level_int_to_level_default (int value, XeltorLevel *fallback)
{
  return level_int_to_level_default (value, fallback);
}

XeltorLevel *
xeltor_level_ALL (void)
{
  return level_class ()->ALL;
}
XeltorLevel *
xeltor_level_TRACE (void)
{
  return level_class ()->TRACE;
}
XeltorLevel *
xeltor_level_DEBUG (void)
{
  return level_class ()->DEBUG;
}
XeltorLevel *
xeltor_level_INFO (void)
{
  return level_class ()->INFO;
}
XeltorLevel *
xeltor_level_WARN (void)
{
  return level_class ()->WARN;
}
XeltorLevel *
xeltor_level_ERROR (void)
{
  return level_class ()->ERROR;
}
XeltorLevel *
xeltor_level_FATAL (void)
{
  return level_class ()->FATAL;
}
XeltorLevel *
xeltor_level_OFF (void)
{
  return level_class ()->OFF;
}

// ---- Per-thread instances -------------------------------------------------

struct _XeltorMDC {
  GObject parent_instance;
  GHashTable *map;
};
G_DEFINE_FINAL_TYPE (XeltorMDC, xeltor_mdc, G_TYPE_OBJECT)

typedef struct {
  char *message;
  char *full;
} NdcEntry;

struct _XeltorNDC {
  GObject parent_instance;
  GArray *stack;
  char *last_popped;
};
G_DEFINE_FINAL_TYPE (XeltorNDC, xeltor_ndc, G_TYPE_OBJECT)

struct _XeltorThread {
  GObject parent_instance;
  char *name;
};
G_DEFINE_FINAL_TYPE (XeltorThread, xeltor_thread, G_TYPE_OBJECT)

static GPrivate mdc_slot = G_PRIVATE_INIT (g_object_unref);
static GPrivate ndc_slot = G_PRIVATE_INIT (g_object_unref);
static GPrivate thread_slot = G_PRIVATE_INIT (g_object_unref);

// The per-thread constructors hand out the calling thread's instance.
static GObject *
per_thread_constructor (
    GPrivate *slot, GObjectClass *parent, GType type, guint n, GObjectConstructParam *params)
{
  GObject *existing = static_cast<GObject *> (g_private_get (slot));
  if (existing)
    return G_OBJECT (g_object_ref (existing));
  GObject *object = parent->constructor (type, n, params);
  g_private_set (slot, g_object_ref (object));
  return object;
}

static GObject *
mdc_constructor (GType type, guint n, GObjectConstructParam *params)
{
  return per_thread_constructor (&mdc_slot, G_OBJECT_CLASS (xeltor_mdc_parent_class), type, n, params);
}
static GObject *
ndc_constructor (GType type, guint n, GObjectConstructParam *params)
{
  return per_thread_constructor (&ndc_slot, G_OBJECT_CLASS (xeltor_ndc_parent_class), type, n, params);
}
static GObject *
thread_constructor (GType type, guint n, GObjectConstructParam *params)
{
  return per_thread_constructor (&thread_slot, G_OBJECT_CLASS (xeltor_thread_parent_class), type, n, params);
}

static void
mdc_finalize (GObject *object)
{
  g_hash_table_destroy (XELTOR_MDC (object)->map);
  G_OBJECT_CLASS (xeltor_mdc_parent_class)->finalize (object);
}
static void
xeltor_mdc_class_init (XeltorMDCClass *klass)
{
  G_OBJECT_CLASS (klass)->constructor = mdc_constructor;
  G_OBJECT_CLASS (klass)->finalize = mdc_finalize;
}
static void
xeltor_mdc_init (XeltorMDC *self)
{
  self->map = g_hash_table_new_full (g_str_hash, g_str_equal, g_free, g_free);
}

static void
ndc_entry_clear (gpointer data)
{
  NdcEntry *entry = static_cast<NdcEntry *> (data);
  g_free (entry->message);
  g_free (entry->full);
}
static GArray *
ndc_stack_new ()
{
  GArray *stack = g_array_new (FALSE, FALSE, sizeof (NdcEntry));
  g_array_set_clear_func (stack, ndc_entry_clear);
  return stack;
}
static void
ndc_finalize (GObject *object)
{
  XeltorNDC *self = XELTOR_NDC (object);
  if (self->stack)
    g_array_unref (self->stack);
  g_free (self->last_popped);
  G_OBJECT_CLASS (xeltor_ndc_parent_class)->finalize (object);
}
static void
xeltor_ndc_class_init (XeltorNDCClass *klass)
{
  G_OBJECT_CLASS (klass)->constructor = ndc_constructor;
  G_OBJECT_CLASS (klass)->finalize = ndc_finalize;
}
static void
xeltor_ndc_init (XeltorNDC *self)
{
  self->stack = ndc_stack_new ();
}

static void
thread_finalize (GObject *object)
{
  g_free (XELTOR_THREAD (object)->name);
  G_OBJECT_CLASS (xeltor_thread_parent_class)->finalize (object);
}
static void
xeltor_thread_class_init (XeltorThreadClass *klass)
{
  G_OBJECT_CLASS (klass)->constructor = thread_constructor;
  G_OBJECT_CLASS (klass)->finalize = thread_finalize;
}
static void
xeltor_thread_init (XeltorThread *)
{
}

// The calling thread's instance without an added reference (the slot keeps it).
template <typename T>
static T *
current (GPrivate *slot, GType type)
{
  T *self = static_cast<T *> (g_private_get (slot));
  if (!self)
    {
      self = static_cast<T *> (g_object_new (type, nullptr));
      g_object_unref (self);
    }
  return self;
}
static XeltorMDC *
mdc_current ()
{
  return current<XeltorMDC> (&mdc_slot, XELTOR_TYPE_MDC);
}
static XeltorNDC *
ndc_current ()
{
  return current<XeltorNDC> (&ndc_slot, XELTOR_TYPE_NDC);
}
static XeltorThread *
thread_current ()
{
  return current<XeltorThread> (&thread_slot, XELTOR_TYPE_THREAD);
}

void
xeltor_mdc_put (const char *key, const char *format, ...)
{
  g_return_if_fail (key != nullptr);
  g_return_if_fail (format != nullptr);
  va_list ap;
  va_start (ap, format);
  char *value = g_strdup_vprintf (format, ap);
  va_end (ap);
  g_hash_table_replace (mdc_current ()->map, g_strdup (key), value);
}

const char *
xeltor_mdc_get (const char *key)
{
  g_return_val_if_fail (key != nullptr, nullptr);
  XeltorMDC *self = static_cast<XeltorMDC *> (g_private_get (&mdc_slot));
  if (!self)
    return nullptr;
  return static_cast<const char *> (g_hash_table_lookup (self->map, key));
}

void
xeltor_mdc_remove (const char *key)
{
  g_return_if_fail (key != nullptr);
  XeltorMDC *self = static_cast<XeltorMDC *> (g_private_get (&mdc_slot));
  if (self)
    g_hash_table_remove (self->map, key);
}

GHashTable *
xeltor_mdc_get_context (void)
{
  return mdc_current ()->map;
}

void
xeltor_ndc_push (const char *format, ...)
{
  g_return_if_fail (format != nullptr);
  XeltorNDC *self = ndc_current ();
  va_list ap;
  va_start (ap, format);
  NdcEntry entry;
  entry.message = g_strdup_vprintf (format, ap);
  va_end (ap);
  if (self->stack->len == 0)
    {
      entry.full = g_strdup (entry.message);
    }
  else
    {
      NdcEntry *top = &g_array_index (self->stack, NdcEntry, self->stack->len - 1);
      entry.full = g_strconcat (top->full, " ", entry.message, nullptr);
    }
  g_array_append_val (self->stack, entry);
}

const char *
xeltor_ndc_pop (void)
{
  XeltorNDC *self = ndc_current ();
  if (self->stack->len == 0)
    return nullptr;
  NdcEntry *top = &g_array_index (self->stack, NdcEntry, self->stack->len - 1);
  g_free (self->last_popped);
  self->last_popped = top->message;
  top->message = nullptr;
  g_array_remove_index (self->stack, self->stack->len - 1);
  return self->last_popped;
}

static NdcEntry *
ndc_top ()
{
  XeltorNDC *self = static_cast<XeltorNDC *> (g_private_get (&ndc_slot));
  if (!self || !self->stack || self->stack->len == 0)
    return nullptr;
  return &g_array_index (self->stack, NdcEntry, self->stack->len - 1);
}

const char *
xeltor_ndc_peek (void)
{
  NdcEntry *top = ndc_top ();
  return top ? top->message : nullptr;
}

const char *
xeltor_ndc_get (void)
{
  NdcEntry *top = ndc_top ();
  return top ? top->full : nullptr;
}

int
xeltor_ndc_size (void)
{
  XeltorNDC *self = static_cast<XeltorNDC *> (g_private_get (&ndc_slot));
  return self && self->stack ? static_cast<int> (self->stack->len) : 0;
}

void
xeltor_ndc_clear (void)
{
  XeltorNDC *self = ndc_current ();
  g_array_set_size (self->stack, 0);
}

GArray *
xeltor_ndc_clone (void)
{
  XeltorNDC *self = ndc_current ();
  GArray *copy = ndc_stack_new ();
  for (guint i = 0; i < self->stack->len; i++)
    {
      NdcEntry *entry = &g_array_index (self->stack, NdcEntry, i);
      NdcEntry dup = { g_strdup (entry->message), g_strdup (entry->full) };
      g_array_append_val (copy, dup);
    }
  return copy;
}

void
xeltor_ndc_inherit (GArray *stack)
{
  g_return_if_fail (stack != nullptr);
  XeltorNDC *self = ndc_current ();
  g_array_unref (self->stack);
  self->stack = stack;
}

void
xeltor_ndc_remove (void)
{
  g_private_replace (&ndc_slot, nullptr);
}

void
xeltor_ndc_set_max_depth (int depth)
{
  XeltorNDC *self = ndc_current ();
  if (depth >= 0 && self->stack->len > static_cast<guint> (depth))
    {
      g_array_set_size (self->stack, depth);
    }
}

const char *
xeltor_thread_get_name (void)
{
  static gint counter;
  XeltorThread *self = thread_current ();
  if (!self->name)
    self->name = g_strdup_printf ("thread%d", g_atomic_int_add (&counter, 1) + 1);
  return self->name;
}

void
xeltor_thread_set_name (const char *name)
{
  XeltorThread *self = thread_current ();
  g_free (self->name);
  self->name = g_strdup (name);
}

// ---- Logging events -------------------------------------------------------

typedef struct {
  char *logger_name;
  XeltorLevel *level;
  char *message;
  struct timeval time_stamp;
  gboolean thread_lookup_required;
  char *thread_name;
  gboolean ndc_lookup_required;
  char *ndc;
  gboolean mdc_lookup_required;
  GHashTable *mdc;
  const char *function_name;
  const char *file_name;
  const char *line_number;
  char *full_info;
  GArray *property_key_set;
} XeltorLoggingEventPrivate;

G_DEFINE_TYPE_WITH_PRIVATE (XeltorLoggingEvent, xeltor_logging_event, G_TYPE_OBJECT)

#define EVENT_PRIV(o) static_cast<XeltorLoggingEventPrivate *> (xeltor_logging_event_get_instance_private (o))

static gint32
milliseconds_of (const struct timeval *tv)
{
  guint32 ms = static_cast<guint32> (tv->tv_sec) * 1000u + static_cast<guint32> (tv->tv_usec / 1000);
  return static_cast<gint32> (ms);
}

static void
event_finalize (GObject *object)
{
  XeltorLoggingEventPrivate *priv = EVENT_PRIV (XELTOR_LOGGING_EVENT (object));
  g_free (priv->logger_name);
  g_clear_object (&priv->level);
  g_free (priv->message);
  g_free (priv->thread_name);
  g_free (priv->ndc);
  if (priv->mdc)
    g_hash_table_destroy (priv->mdc);
  g_free (priv->full_info);
  if (priv->property_key_set)
    g_array_unref (priv->property_key_set);
  G_OBJECT_CLASS (xeltor_logging_event_parent_class)->finalize (object);
}

static void
xeltor_logging_event_class_init (XeltorLoggingEventClass *klass)
{
  G_OBJECT_CLASS (klass)->finalize = event_finalize;
  struct timeval now;
  gettimeofday (&now, nullptr);
  klass->start_time = milliseconds_of (&now);
}

static void
xeltor_logging_event_init (XeltorLoggingEvent *self)
{
  XeltorLoggingEventPrivate *priv = EVENT_PRIV (self);
  priv->thread_lookup_required = TRUE;
  priv->ndc_lookup_required = TRUE;
  priv->mdc_lookup_required = TRUE;
}

XeltorLoggingEvent *
xeltor_logging_event_new (const char *logger_name, XeltorLevel *level, const char *function_name,
    const char *file_name, const char *line_number, const char *format, va_list arguments)
{
  XeltorLoggingEvent *self = XELTOR_LOGGING_EVENT (g_object_new (XELTOR_TYPE_LOGGING_EVENT, nullptr));
  XeltorLoggingEventPrivate *priv = EVENT_PRIV (self);
  priv->logger_name = g_strdup (logger_name);
  if (level)
    priv->level = XELTOR_LEVEL (g_object_ref (level));
  if (format)
    {
      priv->message = g_strdup_vprintf (format, arguments);
      if (!priv->message)
        {
          g_object_unref (self);
          return nullptr;
        }
    }
  priv->function_name = function_name;
  priv->file_name = file_name;
  priv->line_number = line_number;
  gettimeofday (&priv->time_stamp, nullptr);
  return self;
}

#define EVENT_CHECK(rv) g_return_val_if_fail (XELTOR_IS_LOGGING_EVENT (self), rv)

XeltorLevel *
xeltor_logging_event_get_level (XeltorLoggingEvent *self)
{
  EVENT_CHECK (nullptr);
  return EVENT_PRIV (self)->level;
}
const char *
xeltor_logging_event_get_logger_name (XeltorLoggingEvent *self)
{
  EVENT_CHECK (nullptr);
  return EVENT_PRIV (self)->logger_name;
}
const char *
xeltor_logging_event_get_rendered_message (XeltorLoggingEvent *self)
{
  EVENT_CHECK (nullptr);
  return EVENT_PRIV (self)->message;
}
const char *
xeltor_logging_event_get_message (XeltorLoggingEvent *self)
{
  return xeltor_logging_event_get_rendered_message (self);
}
const struct timeval *
xeltor_logging_event_get_time_stamp (XeltorLoggingEvent *self)
{
  EVENT_CHECK (nullptr);
  return &EVENT_PRIV (self)->time_stamp;
}
const char *
xeltor_logging_event_get_function_name (XeltorLoggingEvent *self)
{
  EVENT_CHECK (nullptr);
  const char *v = EVENT_PRIV (self)->function_name;
  return v ? v : "?";
}
const char *
xeltor_logging_event_get_file_name (XeltorLoggingEvent *self)
{
  EVENT_CHECK (nullptr);
  const char *v = EVENT_PRIV (self)->file_name;
  return v ? v : "?";
}
const char *
xeltor_logging_event_get_line_number (XeltorLoggingEvent *self)
{
  EVENT_CHECK (nullptr);
  const char *v = EVENT_PRIV (self)->line_number;
  return v ? v : "?";
}
const char *
xeltor_logging_event_get_full_info (XeltorLoggingEvent *self)
{
  EVENT_CHECK (nullptr);
  XeltorLoggingEventPrivate *priv = EVENT_PRIV (self);
  if (!priv->full_info)
    {
      priv->full_info = g_strdup_printf ("%s(%s:%s)", xeltor_logging_event_get_function_name (self),
          xeltor_logging_event_get_file_name (self), xeltor_logging_event_get_line_number (self));
    }
  return priv->full_info;
}
const char *
xeltor_logging_event_get_thread_name (XeltorLoggingEvent *self)
{
  EVENT_CHECK (nullptr);
  XeltorLoggingEventPrivate *priv = EVENT_PRIV (self);
  if (priv->thread_name)
    return priv->thread_name;
  return priv->thread_lookup_required ? xeltor_thread_get_name () : nullptr;
}
const char *
xeltor_logging_event_get_ndc (XeltorLoggingEvent *self)
{
  EVENT_CHECK (nullptr);
  XeltorLoggingEventPrivate *priv = EVENT_PRIV (self);
  if (priv->ndc)
    return priv->ndc;
  return priv->ndc_lookup_required ? xeltor_ndc_get () : nullptr;
}
const char *
xeltor_logging_event_get_mdc (XeltorLoggingEvent *self, const char *key)
{
  EVENT_CHECK (nullptr);
  g_return_val_if_fail (key != nullptr, nullptr);
  XeltorLoggingEventPrivate *priv = EVENT_PRIV (self);
  if (priv->mdc)
    {
      const char *v = static_cast<const char *> (g_hash_table_lookup (priv->mdc, key));
      if (v)
        return v;
    }
  return priv->mdc_lookup_required ? xeltor_mdc_get (key) : nullptr;
}

const GArray *
xeltor_logging_event_get_property_key_set (XeltorLoggingEvent *self)
{
  EVENT_CHECK (nullptr);
  XeltorLoggingEventPrivate *priv = EVENT_PRIV (self);
  GHashTable *map = priv->mdc;
  if (map)
    {
      if (priv->property_key_set)
        return priv->property_key_set;
    }
  else
    {
      XeltorMDC *mdc = static_cast<XeltorMDC *> (g_private_get (&mdc_slot));
      if (!mdc)
        return nullptr;
      map = mdc->map;
      if (priv->property_key_set)
        {
          g_array_unref (priv->property_key_set);
          priv->property_key_set = nullptr;
        }
    }
  if (g_hash_table_size (map) == 0)
    return nullptr;
  // Keys are copied so that the array stays valid when the map changes.
  priv->property_key_set = g_array_new (FALSE, FALSE, sizeof (char *));
  g_array_set_clear_func (priv->property_key_set, [] (gpointer p) { g_free (*static_cast<char **> (p)); });
  GHashTableIter iter;
  gpointer key;
  g_hash_table_iter_init (&iter, map);
  while (g_hash_table_iter_next (&iter, &key, nullptr))
    {
      char *copy = g_strdup (static_cast<const char *> (key));
      g_array_append_val (priv->property_key_set, copy);
    }
  return priv->property_key_set;
}

void
xeltor_logging_event_get_thread_copy (XeltorLoggingEvent *self)
{
  g_return_if_fail (XELTOR_IS_LOGGING_EVENT (self));
  XeltorLoggingEventPrivate *priv = EVENT_PRIV (self);
  if (!priv->thread_lookup_required)
    return;
  priv->thread_lookup_required = FALSE;
  priv->thread_name = g_strdup (xeltor_thread_get_name ());
}

void
xeltor_logging_event_get_ndc_copy (XeltorLoggingEvent *self)
{
  g_return_if_fail (XELTOR_IS_LOGGING_EVENT (self));
  XeltorLoggingEventPrivate *priv = EVENT_PRIV (self);
  if (!priv->ndc_lookup_required)
    return;
  priv->ndc_lookup_required = FALSE;
  priv->ndc = g_strdup (xeltor_ndc_get ());
}

void
xeltor_logging_event_get_mdc_copy (XeltorLoggingEvent *self)
{
  g_return_if_fail (XELTOR_IS_LOGGING_EVENT (self));
  XeltorLoggingEventPrivate *priv = EVENT_PRIV (self);
  if (!priv->mdc_lookup_required)
    return;
  priv->mdc_lookup_required = FALSE;
  XeltorMDC *mdc = static_cast<XeltorMDC *> (g_private_get (&mdc_slot));
  if (!mdc)
    return;
  priv->mdc = g_hash_table_new_full (g_str_hash, g_str_equal, g_free, g_free);
  GHashTableIter iter;
  gpointer key, value;
  g_hash_table_iter_init (&iter, mdc->map);
  while (g_hash_table_iter_next (&iter, &key, &value))
    {
      g_hash_table_insert (priv->mdc, g_strdup (static_cast<const char *> (key)),
          g_strdup (static_cast<const char *> (value)));
    }
}

gint32
xeltor_logging_event_get_start_time (void)
{
  static XeltorLoggingEventClass *klass;
  if (g_once_init_enter (&klass))
    {
      g_once_init_leave (
          &klass, static_cast<XeltorLoggingEventClass *> (g_type_class_ref (XELTOR_TYPE_LOGGING_EVENT)));
    }
  return klass->start_time;
}

long
xeltor_logging_event_get_relative_time (XeltorLoggingEvent *self)
{
  EVENT_CHECK (0);
  return static_cast<long> (
      milliseconds_of (&EVENT_PRIV (self)->time_stamp) - xeltor_logging_event_get_start_time ());
}
