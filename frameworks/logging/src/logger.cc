// Loggers, the logger hierarchy, repository selectors and the log manager.
#include <xehurst/xeltor-logger.h>

#include <cstring>

// ---- Logger factories -----------------------------------------------------

G_DEFINE_INTERFACE (XeltorLoggerFactory, xeltor_logger_factory, G_TYPE_OBJECT)
static void
xeltor_logger_factory_default_init (XeltorLoggerFactoryInterface *)
{
}

// Dispatches through the interface table. A wrong object type or a factory without the method logs
// a GLib critical and yields null, which h_get_logger_factory takes as "no logger made" and so
// leaves its table unchanged.
XeltorLogger *
xeltor_logger_factory_make_new_logger_instance (XeltorLoggerFactory *self, const char *name)
{
  g_return_val_if_fail (XELTOR_IS_LOGGER_FACTORY (self), nullptr);
  g_return_val_if_fail (XELTOR_LOGGER_FACTORY_GET_IFACE (self)->make_new_logger_instance != NULL, nullptr);
  return XELTOR_LOGGER_FACTORY_GET_IFACE (self)->make_new_logger_instance (self, name);
}

struct _XeltorDefaultLoggerFactory {
  GObject parent_instance;
};
// The new logger has a name but no parent or repository yet; h_get_logger_factory fills in both
// after the factory returns.
static XeltorLogger *
default_factory_make (XeltorLoggerFactory *, const char *name)
{
  return xeltor_logger_new (name);
}
static void
default_factory_iface_init (XeltorLoggerFactoryInterface *iface)
{
  iface->make_new_logger_instance = default_factory_make;
}
G_DEFINE_FINAL_TYPE_WITH_CODE (XeltorDefaultLoggerFactory, xeltor_default_logger_factory, G_TYPE_OBJECT,
    G_IMPLEMENT_INTERFACE (XELTOR_TYPE_LOGGER_FACTORY, default_factory_iface_init))
static void
xeltor_default_logger_factory_class_init (XeltorDefaultLoggerFactoryClass *)
{
}
static void
xeltor_default_logger_factory_init (XeltorDefaultLoggerFactory *)
{
}
XeltorLoggerFactory *
xeltor_default_logger_factory_new (void)
{
  return XELTOR_LOGGER_FACTORY (g_object_new (XELTOR_TYPE_DEFAULT_LOGGER_FACTORY, nullptr));
}

// ---- Repository interface -------------------------------------------------

enum {
  // These values index repository_signals, so N_REPOSITORY_SIGNALS has to stay last to give the
  // array its size.
  SIGNAL_ADD_APPENDER,
  SIGNAL_REMOVE_APPENDER,
  N_REPOSITORY_SIGNALS
};
// Signal ids are assigned at run time by g_signal_new when the interface type is first
// initialised, and hold 0 until then.
static guint repository_signals[N_REPOSITORY_SIGNALS];

G_DEFINE_INTERFACE (XeltorLoggerRepository, xeltor_logger_repository, G_TYPE_OBJECT)
static void
xeltor_logger_repository_default_init (XeltorLoggerRepositoryInterface *iface)
{
  GType type = G_TYPE_FROM_INTERFACE (iface);
  // G_SIGNAL_DETAILED lets a listener connect to one logger alone, for example
  // "add-appender::net.http"; without the flag GLib rejects such a connection.
  GSignalFlags flags = static_cast<GSignalFlags> (G_SIGNAL_RUN_FIRST | G_SIGNAL_DETAILED);
  // The two object arguments are the logger and the appender, in that order. The class offset of 0
  // means there is no default handler, so an implementation of the interface has no slot to fill
  // for this signal.
  repository_signals[SIGNAL_ADD_APPENDER] = g_signal_new ("add-appender", type, flags, 0, nullptr, nullptr,
      nullptr, G_TYPE_NONE, 2, G_TYPE_OBJECT, G_TYPE_OBJECT);
  repository_signals[SIGNAL_REMOVE_APPENDER] = g_signal_new ("remove-appender", type, flags, 0, nullptr,
      nullptr, nullptr, G_TYPE_NONE, 2, G_TYPE_OBJECT, G_TYPE_OBJECT);
}

// The REPO_ macros below expect the enclosing function's repository argument to be named self.
#define REPO_IFACE(o) XELTOR_LOGGER_REPOSITORY_GET_IFACE (o)
#define REPO_CHECK() g_return_if_fail (XELTOR_IS_LOGGER_REPOSITORY (self))
#define REPO_CHECK_VAL(v) g_return_val_if_fail (XELTOR_IS_LOGGER_REPOSITORY (self), v)

XeltorLogger *
xeltor_logger_repository_exists (XeltorLoggerRepository *self, const char *name)
{
  REPO_CHECK_VAL (nullptr);
  g_return_val_if_fail (REPO_IFACE (self)->exists != NULL, NULL);
  return REPO_IFACE (self)->exists (self, name);
}
// The array still belongs to the repository. XeltorHierarchy refills the same array on the next
// call, so a caller that needs the list for longer has to copy it.
const GPtrArray *
xeltor_logger_repository_get_current_loggers (XeltorLoggerRepository *self)
{
  REPO_CHECK_VAL (nullptr);
  g_return_val_if_fail (REPO_IFACE (self)->get_current_loggers != NULL, NULL);
  return REPO_IFACE (self)->get_current_loggers (self);
}
XeltorLogger *
xeltor_logger_repository_get_logger (XeltorLoggerRepository *self, const char *name)
{
  REPO_CHECK_VAL (nullptr);
  g_return_val_if_fail (REPO_IFACE (self)->get_logger != NULL, NULL);
  return REPO_IFACE (self)->get_logger (self, name);
}
// The factory is used just when a logger has to be created; for a name that already has one,
// XeltorHierarchy returns the existing logger and ignores the factory.
XeltorLogger *
xeltor_logger_repository_get_logger_factory (
    XeltorLoggerRepository *self, const char *name, XeltorLoggerFactory *factory)
{
  REPO_CHECK_VAL (nullptr);
  g_return_val_if_fail (REPO_IFACE (self)->get_logger_factory != NULL, NULL);
  return REPO_IFACE (self)->get_logger_factory (self, name, factory);
}
XeltorLogger *
xeltor_logger_repository_get_root_logger (XeltorLoggerRepository *self)
{
  REPO_CHECK_VAL (nullptr);
  g_return_val_if_fail (REPO_IFACE (self)->get_root_logger != NULL, NULL);
  return REPO_IFACE (self)->get_root_logger (self);
}
XeltorLevel *
xeltor_logger_repository_get_threshold (XeltorLoggerRepository *self)
{
  REPO_CHECK_VAL (nullptr);
  g_return_val_if_fail (REPO_IFACE (self)->get_threshold != NULL, NULL);
  return REPO_IFACE (self)->get_threshold (self);
}
gboolean
xeltor_logger_repository_is_disabled (XeltorLoggerRepository *self, int level)
{
  // The two guards answer differently: an invalid repository counts as disabled, while a valid one
  // that lacks the method counts as enabled.
  REPO_CHECK_VAL (TRUE);
  g_return_val_if_fail (REPO_IFACE (self)->is_disabled != NULL, FALSE);
  return REPO_IFACE (self)->is_disabled (self, level);
}
void
xeltor_logger_repository_reset_configuration (XeltorLoggerRepository *self)
{
  REPO_CHECK ();
  g_return_if_fail (REPO_IFACE (self)->reset_configuration != NULL);
  REPO_IFACE (self)->reset_configuration (self);
}
void
xeltor_logger_repository_set_threshold (XeltorLoggerRepository *self, XeltorLevel *level)
{
  REPO_CHECK ();
  g_return_if_fail (REPO_IFACE (self)->set_threshold != NULL);
  REPO_IFACE (self)->set_threshold (self, level);
}
void
xeltor_logger_repository_set_threshold_string (XeltorLoggerRepository *self, const char *text)
{
  REPO_CHECK ();
  g_return_if_fail (REPO_IFACE (self)->set_threshold_string != NULL);
  REPO_IFACE (self)->set_threshold_string (self, text);
}
void
xeltor_logger_repository_shutdown (XeltorLoggerRepository *self)
{
  REPO_CHECK ();
  g_return_if_fail (REPO_IFACE (self)->shutdown != NULL);
  REPO_IFACE (self)->shutdown (self);
}
void
xeltor_logger_repository_emit_no_appender_warning (XeltorLoggerRepository *self, XeltorLogger *logger)
{
  REPO_CHECK ();
  g_return_if_fail (REPO_IFACE (self)->emit_no_appender_warning != NULL);
  REPO_IFACE (self)->emit_no_appender_warning (self, logger);
}
// Shared emitter for both signals. The logger's name becomes the signal detail, so handlers
// connected with that detail run along with those connected without one.
static void
emit_appender_signal (
    XeltorLoggerRepository *self, guint signal, XeltorLogger *logger, XeltorAppender *appender)
{
  // The name is interned as a quark, which GLib keeps for the life of the process, so each
  // distinct logger name that gets here costs a little permanent memory.
  g_signal_emit (self, signal, g_quark_from_string (xeltor_logger_get_name (logger)), logger, appender);
}
void
xeltor_logger_repository_emit_add_appender_signal (
    XeltorLoggerRepository *self, XeltorLogger *logger, XeltorAppender *appender)
{
  REPO_CHECK ();
  emit_appender_signal (self, repository_signals[SIGNAL_ADD_APPENDER], logger, appender);
}
void
xeltor_logger_repository_emit_remove_appender_signal (
    XeltorLoggerRepository *self, XeltorLogger *logger, XeltorAppender *appender)
{
  REPO_CHECK ();
  emit_appender_signal (self, repository_signals[SIGNAL_REMOVE_APPENDER], logger, appender);
}

// ---- Loggers --------------------------------------------------------------

static void logger_attachable_iface_init (XeltorAppenderAttachableInterface *iface);

// The type stays derivable because XeltorRootLogger subclasses it and overrides the two level
// methods set in class_init.
G_DEFINE_TYPE_WITH_CODE (XeltorLogger, xeltor_logger, G_TYPE_OBJECT,
    G_IMPLEMENT_INTERFACE (XELTOR_TYPE_APPENDER_ATTACHABLE, logger_attachable_iface_init))

static XeltorLevel *
logger_effective_level (XeltorLogger *self)
{
  // Starts at the logger itself and climbs until a level is set. If "a.b.c" and "a.b" have none
  // and "a" has WARN, all three report WARN. Null results when the whole chain has no level, and
  // logger_is_enabled then lets everything through.
  for (XeltorLogger *l = self; l; l = l->parent)
    {
      if (l->level)
        return l->level;
    }
  return nullptr;
}
// A null level is valid here and means "inherit from the parent"; the root class rejects it in
// root_set_level.
static void
logger_set_level (XeltorLogger *self, XeltorLevel *level)
{
  // The new reference is taken before the old one is dropped, so passing the level already stored
  // cannot destroy it in between.
  if (level)
    g_object_ref (level);
  g_clear_object (&self->level);
  self->level = level;
}
// References to other objects are dropped here and plain memory in finalize, because GObject may
// run dispose more than once. g_clear_object nulls each field, which makes a repeated run
// harmless. The repository is not released since the logger holds no reference to it.
static void
logger_dispose (GObject *object)
{
  XeltorLogger *self = XELTOR_LOGGER (object);
  g_clear_object (&self->level);
  g_clear_object (&self->parent);
  g_clear_object (&self->appenders);
  G_OBJECT_CLASS (xeltor_logger_parent_class)->dispose (object);
}
static void
logger_finalize (GObject *object)
{
  XeltorLogger *self = XELTOR_LOGGER (object);
  g_free (self->name);
  g_mutex_clear (&self->lock);
  G_OBJECT_CLASS (xeltor_logger_parent_class)->finalize (object);
}
static void
xeltor_logger_class_init (XeltorLoggerClass *klass)
{
  G_OBJECT_CLASS (klass)->dispose = logger_dispose;
  G_OBJECT_CLASS (klass)->finalize = logger_finalize;
  // Callers reach these two through the class pointer, which is how the root logger substitutes
  // its own rules.
  klass->get_effective_level = logger_effective_level;
  klass->set_level = logger_set_level;
}
static void
xeltor_logger_init (XeltorLogger *self)
{
  // GObject zero-fills the instance, which would mean FALSE, so passing events on to the parent
  // has to be switched on explicitly.
  self->additivity = TRUE;
  g_mutex_init (&self->lock);
}

// The caller owns the returned reference. The logger stands alone until a hierarchy gives it a
// parent and a repository.
XeltorLogger *
xeltor_logger_new (const char *name)
{
  g_return_val_if_fail (name, nullptr);
  XeltorLogger *self = XELTOR_LOGGER (g_object_new (XELTOR_TYPE_LOGGER, nullptr));
  self->name = g_strdup (name);
  return self;
}

#define LOGGER_CHECK() g_return_if_fail (XELTOR_IS_LOGGER (self))
#define LOGGER_CHECK_VAL(v) g_return_val_if_fail (XELTOR_IS_LOGGER (self), v)

// The string belongs to the logger and becomes invalid once xeltor_logger_set_name replaces it.
const char *
xeltor_logger_get_name (XeltorLogger *self)
{
  LOGGER_CHECK_VAL (nullptr);
  return self->name;
}
// This changes the logger's own string and nothing else. The hierarchy keeps a separate copy of
// the name as its table key, so lookups still find the logger under the old name and its parent
// stays the same.
void
xeltor_logger_set_name (XeltorLogger *self, const char *name)
{
  LOGGER_CHECK ();
  g_return_if_fail (name);
  // Copying before freeing allows the argument to be the logger's current name pointer.
  char *copy = g_strdup (name);
  g_free (self->name);
  self->name = copy;
}
XeltorLogger *
xeltor_logger_get_parent (XeltorLogger *self)
{
  LOGGER_CHECK_VAL (nullptr);
  return self->parent;
}
// The child owns a reference to its parent, so the chain above a live logger stays alive. Null
// detaches the logger. As in logger_set_level, the new reference comes first in case both parents
// are the same object.
void
xeltor_logger_set_parent (XeltorLogger *self, XeltorLogger *parent)
{
  LOGGER_CHECK ();
  if (parent)
    g_object_ref (parent);
  g_clear_object (&self->parent);
  self->parent = parent;
}
// Returns the level set on this logger itself, null if it inherits;
// xeltor_logger_get_effective_level resolves the inherited value.
XeltorLevel *
xeltor_logger_get_level (XeltorLogger *self)
{
  LOGGER_CHECK_VAL (nullptr);
  return self->level;
}
void
xeltor_logger_set_level (XeltorLogger *self, XeltorLevel *level)
{
  LOGGER_CHECK ();
  XELTOR_LOGGER_GET_CLASS (self)->set_level (self, level);
}
gboolean
xeltor_logger_get_additivity (XeltorLogger *self)
{
  LOGGER_CHECK_VAL (FALSE);
  return self->additivity;
}
// With FALSE, xeltor_logger_call_appenders stops after this logger's own appenders. Level
// inheritance is unaffected, because logger_effective_level does not look at this flag.
void
xeltor_logger_set_additivity (XeltorLogger *self, gboolean additive)
{
  LOGGER_CHECK ();
  self->additivity = additive;
}
XeltorLoggerRepository *
xeltor_logger_get_logger_repository (XeltorLogger *self)
{
  LOGGER_CHECK_VAL (nullptr);
  return self->repository;
}
void
xeltor_logger_set_logger_repository (XeltorLogger *self, XeltorLoggerRepository *repository)
{
  LOGGER_CHECK ();
  g_return_if_fail (XELTOR_IS_LOGGER_REPOSITORY (repository));
  // A borrowed pointer: the hierarchy's table owns its loggers, so a reference back from each
  // logger would form a cycle and keep both alive.
  self->repository = repository;
}
XeltorLevel *
xeltor_logger_get_effective_level (XeltorLogger *self)
{
  LOGGER_CHECK_VAL (nullptr);
  return XELTOR_LOGGER_GET_CLASS (self)->get_effective_level (self);
}

// The appender container is created on first use, so a logger that merely passes events upwards
// carries none.
void
xeltor_logger_add_appender (XeltorLogger *self, XeltorAppender *appender)
{
  LOGGER_CHECK ();
  g_return_if_fail (XELTOR_IS_APPENDER (appender));
  g_mutex_lock (&self->lock);
  if (!self->appenders)
    self->appenders = xeltor_appender_attachable_impl_new ();
  xeltor_appender_attachable_add_appender (self->appenders, appender);
  // The signal goes out after the appender is attached but with the logger's lock still held.
  // GMutex is not recursive, so a handler must not call this logger's appender functions on the
  // same thread.
  if (self->repository)
    xeltor_logger_repository_emit_add_appender_signal (self->repository, self, appender);
  g_mutex_unlock (&self->lock);
}
// Gives null while there is no container, that is before the first add and after
// xeltor_logger_remove_all_appenders. The lock covers fetching the array, not the caller's later
// use of it.
const GPtrArray *
xeltor_logger_get_all_appenders (XeltorLogger *self)
{
  LOGGER_CHECK_VAL (nullptr);
  g_mutex_lock (&self->lock);
  const GPtrArray *all
      = self->appenders ? xeltor_appender_attachable_get_all_appenders (self->appenders) : nullptr;
  g_mutex_unlock (&self->lock);
  return all;
}
XeltorAppender *
xeltor_logger_get_appender (XeltorLogger *self, const char *name)
{
  LOGGER_CHECK_VAL (nullptr);
  g_mutex_lock (&self->lock);
  XeltorAppender *a
      = self->appenders ? xeltor_appender_attachable_get_appender (self->appenders, name) : nullptr;
  g_mutex_unlock (&self->lock);
  return a;
}
gboolean
xeltor_logger_is_attached (XeltorLogger *self, XeltorAppender *appender)
{
  LOGGER_CHECK_VAL (FALSE);
  g_mutex_lock (&self->lock);
  gboolean attached = self->appenders && xeltor_appender_attachable_is_attached (self->appenders, appender);
  g_mutex_unlock (&self->lock);
  return attached;
}
// Detaches everything first and then reports each removal, so a handler for the first appender
// already finds all of them gone from the container.
void
xeltor_logger_remove_all_appenders (XeltorLogger *self)
{
  LOGGER_CHECK ();
  g_mutex_lock (&self->lock);
  if (self->appenders)
    {
      const GPtrArray *all = xeltor_appender_attachable_get_all_appenders (self->appenders);
      // This second list holds its own references. Clearing the container releases its appenders,
      // and without the copies the loop below could emit signals for destroyed objects.
      GPtrArray *held = g_ptr_array_new_with_free_func (g_object_unref);
      for (guint i = 0; all && i < all->len; i++)
        g_ptr_array_add (held, g_object_ref (all->pdata[i]));
      xeltor_appender_attachable_remove_all_appenders (self->appenders);
      // Dropping the container returns the logger to its initial state, and the next add creates a
      // fresh one.
      g_clear_object (&self->appenders);
      for (guint i = 0; i < held->len; i++)
        {
          if (self->repository)
            xeltor_logger_repository_emit_remove_appender_signal (
                self->repository, self, XELTOR_APPENDER (held->pdata[i]));
        }
      g_ptr_array_unref (held);
    }
  g_mutex_unlock (&self->lock);
}
void
xeltor_logger_remove_appender (XeltorLogger *self, XeltorAppender *appender)
{
  LOGGER_CHECK ();
  g_mutex_lock (&self->lock);
  // An appender that is not attached is ignored without a signal, so listeners hear about real
  // removals alone.
  if (self->appenders && appender && xeltor_appender_attachable_is_attached (self->appenders, appender))
    {
      // The container may hold the last reference, so this one keeps the appender alive until the
      // signal has been delivered.
      g_object_ref (appender);
      xeltor_appender_attachable_remove_appender (self->appenders, appender);
      if (self->repository)
        xeltor_logger_repository_emit_remove_appender_signal (self->repository, self, appender);
      g_object_unref (appender);
    }
  g_mutex_unlock (&self->lock);
}
void
xeltor_logger_remove_appender_name (XeltorLogger *self, const char *name)
{
  LOGGER_CHECK ();
  g_mutex_lock (&self->lock);
  if (self->appenders)
    {
      XeltorAppender *a = xeltor_appender_attachable_get_appender (self->appenders, name);
      if (a)
        {
          xeltor_appender_attachable_remove_appender (self->appenders, a);
          if (self->repository)
            xeltor_logger_repository_emit_remove_appender_signal (self->repository, self, a);
          g_object_unref (a);
        }
    }
  g_mutex_unlock (&self->lock);
}
// Closes just those appenders that can hold other appenders themselves; plain ones stay open.
// h_shutdown runs this over all loggers before it detaches anything.
void
xeltor_logger_close_nested_appenders (XeltorLogger *self)
{
  LOGGER_CHECK ();
  g_mutex_lock (&self->lock);
  const GPtrArray *all
      = self->appenders ? xeltor_appender_attachable_get_all_appenders (self->appenders) : nullptr;
  for (guint i = 0; all && i < all->len; i++)
    {
      if (XELTOR_IS_APPENDER_ATTACHABLE (all->pdata[i]))
        xeltor_appender_close (XELTOR_APPENDER (all->pdata[i]));
    }
  g_mutex_unlock (&self->lock);
}

// Delivers one event to this logger's appenders and then to those of its ancestors. For "a.b" with
// a parent "a" below the root, the order is "a.b", "a", root, cut short after the first logger
// whose additivity is FALSE. Levels are not checked again here, so an ancestor's stricter level
// does not stop the event.
void
xeltor_logger_call_appenders (XeltorLogger *self, XeltorLoggingEvent *event)
{
  LOGGER_CHECK ();
  int writes = 0;
  for (XeltorLogger *l = self; l; l = l->parent)
    {
      // Each logger is locked in turn, not the whole chain. Appenders run while that lock is held,
      // so one that logs synchronously to the same logger would block on the non-recursive mutex.
      g_mutex_lock (&l->lock);
      if (l->appenders)
        {
          writes += xeltor_appender_attachable_impl_append_loop_on_appenders (
              XELTOR_APPENDER_ATTACHABLE_IMPL (l->appenders), event);
        }
      // Read under the lock together with the append, so the decision to climb belongs to the same
      // visit.
      gboolean additive = l->additivity;
      g_mutex_unlock (&l->lock);
      if (!additive)
        break;
    }
  // Zero writes over the whole path means the event reached no appender. The warning names the
  // logger first called, not the ancestor where the walk ended.
  if (writes == 0 && self->repository)
    xeltor_logger_repository_emit_no_appender_warning (self->repository, self);
}

// Two gates decide: the repository-wide threshold first, as a cheap integer comparison, then the
// effective level, which may need a walk up the parents. A null or foreign object is simply "not
// enabled", without the GLib critical that LOGGER_CHECK would raise.
static gboolean
logger_is_enabled (XeltorLogger *self, XeltorLevel *level)
{
  if (!XELTOR_IS_LOGGER (self))
    return FALSE;
  if (self->repository
      && xeltor_logger_repository_is_disabled (self->repository, xeltor_level_to_int (level)))
    return FALSE;
  XeltorLevel *effective = xeltor_logger_get_effective_level (self);
  // With an effective level of WARN, ERROR and WARN itself pass while INFO does not. A missing
  // effective level imposes no limit.
  return !effective || xeltor_level_is_greater_or_equal (level, effective);
}
gboolean
xeltor_logger_is_trace_enabled (XeltorLogger *self)
{
  return logger_is_enabled (self, xeltor_level_TRACE ());
}
gboolean
xeltor_logger_is_debug_enabled (XeltorLogger *self)
{
  return logger_is_enabled (self, xeltor_level_DEBUG ());
}
gboolean
xeltor_logger_is_info_enabled (XeltorLogger *self)
{
  return logger_is_enabled (self, xeltor_level_INFO ());
}
gboolean
xeltor_logger_is_warn_enabled (XeltorLogger *self)
{
  return logger_is_enabled (self, xeltor_level_WARN ());
}
gboolean
xeltor_logger_is_error_enabled (XeltorLogger *self)
{
  return logger_is_enabled (self, xeltor_level_ERROR ());
}
gboolean
xeltor_logger_is_fatal_enabled (XeltorLogger *self)
{
  return logger_is_enabled (self, xeltor_level_FATAL ());
}

// Builds and delivers the event without consulting the threshold or the effective level;
// logger_logv is the path that tests them first. The argument list may be consumed here, so the
// caller must not read it again, just call va_end.
void
xeltor_logger_forced_log (XeltorLogger *self, XeltorLevel *level, const char *function, const char *file,
    const char *line, const char *format, va_list arguments)
{
  LOGGER_CHECK ();
  XeltorLoggingEvent *event
      = xeltor_logging_event_new (self->name, level, function, file, line, format, arguments);
  // If no event could be created the message is dropped silently.
  if (!event)
    return;
  xeltor_logger_call_appenders (self, event);
  // Releases the creation reference; an appender that wants the event after its call returns needs
  // a reference of its own.
  g_object_unref (event);
}

// Declared apart from its definition to carry the printf attribute: the format is parameter 6, and
// 0 says the arguments come as a va_list, so the compiler checks just the format string.
static void logger_logv (XeltorLogger *self, XeltorLevel *level, const char *function, const char *file,
    const char *line, const char *format, va_list arguments) G_GNUC_PRINTF (6, 0);
static void
logger_logv (XeltorLogger *self, XeltorLevel *level, const char *function, const char *file, const char *line,
    const char *format, va_list arguments)
{
  // The enabled test comes before any event is built, which keeps disabled log calls cheap. A null
  // logger or level makes the call do nothing.
  if (!self || !level || !logger_is_enabled (self, level))
    return;
  xeltor_logger_forced_log (self, level, function, file, line, format, arguments);
}

// Generates one variadic function per level. LOGGER_ENTRY (warn, WARN) yields _xeltor_logger_warn,
// which passes xeltor_level_WARN () to logger_logv; the va_list is opened and closed in the same
// function, as C requires.
#define LOGGER_ENTRY(name, LEVEL)                                                                            \
  void _xeltor_logger_##name (                                                                               \
      XeltorLogger *self, const char *function, const char *file, const char *line, const char *format, ...) \
  {                                                                                                          \
    va_list ap;                                                                                              \
    va_start (ap, format);                                                                                   \
    logger_logv (self, xeltor_level_##LEVEL (), function, file, line, format, ap);                           \
    va_end (ap);                                                                                             \
  }
LOGGER_ENTRY (trace, TRACE)
LOGGER_ENTRY (debug, DEBUG)
LOGGER_ENTRY (info, INFO)
LOGGER_ENTRY (warn, WARN)
LOGGER_ENTRY (error, ERROR)
LOGGER_ENTRY (fatal, FATAL)

void
_xeltor_logger_log (XeltorLogger *self, XeltorLevel *level, const char *function, const char *file,
    const char *line, const char *format, ...)
{
  va_list ap;
  va_start (ap, format);
  logger_logv (self, level, function, file, line, format, ap);
  va_end (ap);
}
// A false condition logs at ERROR and then returns normally, so the program goes on. The message
// still has to pass the usual level checks.
void
_xeltor_logger_assert (XeltorLogger *self, gboolean condition, const char *function, const char *file,
    const char *line, const char *format, ...)
{
  if (condition)
    return;
  va_list ap;
  va_start (ap, format);
  logger_logv (self, xeltor_level_ERROR (), function, file, line, format, ap);
  va_end (ap);
}

// This and the next two functions are shortcuts to the log manager, so the first call may create
// the manager and load its modules.
XeltorLogger *
xeltor_logger_get_logger (const char *name)
{
  return xeltor_log_manager_get_logger (name);
}
XeltorLogger *
xeltor_logger_get_root_logger (void)
{
  return xeltor_log_manager_get_root_logger ();
}
XeltorLogger *
xeltor_logger_get_logger_factory (const char *name, XeltorLoggerFactory *factory)
{
  g_return_val_if_fail (XELTOR_IS_LOGGER_FACTORY (factory), nullptr);
  return xeltor_log_manager_get_logger_factory (name, factory);
}

// Attachable interface of loggers: the logger's own appender operations.
static void
la_add (XeltorAppenderAttachable *s, XeltorAppender *a)
{
  xeltor_logger_add_appender (XELTOR_LOGGER (s), a);
}
static const GPtrArray *
la_all (XeltorAppenderAttachable *s)
{
  return xeltor_logger_get_all_appenders (XELTOR_LOGGER (s));
}
static XeltorAppender *
la_get (XeltorAppenderAttachable *s, const char *n)
{
  return xeltor_logger_get_appender (XELTOR_LOGGER (s), n);
}
static gboolean
la_is (XeltorAppenderAttachable *s, XeltorAppender *a)
{
  return xeltor_logger_is_attached (XELTOR_LOGGER (s), a);
}
static void
la_remove_all (XeltorAppenderAttachable *s)
{
  xeltor_logger_remove_all_appenders (XELTOR_LOGGER (s));
}
static void
la_remove (XeltorAppenderAttachable *s, XeltorAppender *a)
{
  xeltor_logger_remove_appender (XELTOR_LOGGER (s), a);
}
static void
la_remove_name (XeltorAppenderAttachable *s, const char *n)
{
  xeltor_logger_remove_appender_name (XELTOR_LOGGER (s), n);
}
// Code that knows a logger merely as an attachable goes through these forwards, so it gets the
// same locking and the same signals as direct callers.
static void
logger_attachable_iface_init (XeltorAppenderAttachableInterface *iface)
{
  iface->add_appender = la_add;
  iface->get_all_appenders = la_all;
  iface->get_appender = la_get;
  iface->is_attached = la_is;
  iface->remove_all_appenders = la_remove_all;
  iface->remove_appender = la_remove;
  iface->remove_appender_name = la_remove_name;
}

// ---- Root logger ----------------------------------------------------------

typedef XeltorLogger XeltorRootLogger;
// The root logger adds no fields, so it shares both structs with XeltorLogger and differs in its
// class methods alone.
typedef XeltorLoggerClass XeltorRootLoggerClass;
G_DEFINE_TYPE (XeltorRootLogger, xeltor_root_logger, XELTOR_TYPE_LOGGER)

static XeltorLevel *
root_effective_level (XeltorLogger *self)
{
  // Answers from its own level without climbing, since the root is meant to be the end of the
  // chain. That is why root_set_level has to refuse null.
  return self->level;
}
static void
root_set_level (XeltorLogger *self, XeltorLevel *level)
{
  // Null would mean "inherit", and the root has nothing to inherit from. The current level stays
  // in force after the warning.
  if (!level)
    {
      xeltor_log_warn ("you have tried to set a NULL level to root");
      return;
    }
  // Chains up to logger_set_level for the reference handling. The parent class variable is an
  // untyped pointer, hence the cast.
  static_cast<XeltorLoggerClass *> (xeltor_root_logger_parent_class)->set_level (self, level);
}
static void
xeltor_root_logger_class_init (XeltorRootLoggerClass *klass)
{
  klass->get_effective_level = root_effective_level;
  klass->set_level = root_set_level;
}
static void
xeltor_root_logger_init (XeltorRootLogger *)
{
}

// Sets the name directly and the level through the virtual setter. The caller owns the result;
// xeltor_hierarchy_new takes its own reference.
XeltorLogger *
xeltor_root_logger_new (XeltorLevel *level)
{
  XeltorLogger *self = XELTOR_LOGGER (g_object_new (XELTOR_TYPE_ROOT_LOGGER, nullptr));
  self->name = g_strdup ("root");
  // The root always has a level: without one it takes the default, DEBUG.
  xeltor_logger_set_level (self, level ? level : xeltor_level_DEBUG ());
  return self;
}

// ---- Provision nodes ------------------------------------------------------

struct _XeltorProvisionNode {
  GObject parent_instance;
  // Loggers created below a name that has no logger of its own yet. After asking for "a.b.c"
  // first, the nodes for "a.b" and "a" both list it. The list owns a reference to each entry.
  GPtrArray *loggers;
};
G_DEFINE_FINAL_TYPE (XeltorProvisionNode, xeltor_provision_node, G_TYPE_OBJECT)
static void
provision_finalize (GObject *object)
{
  g_ptr_array_unref (XELTOR_PROVISION_NODE (object)->loggers);
  G_OBJECT_CLASS (xeltor_provision_node_parent_class)->finalize (object);
}
static void
xeltor_provision_node_class_init (XeltorProvisionNodeClass *klass)
{
  G_OBJECT_CLASS (klass)->finalize = provision_finalize;
}
static void
xeltor_provision_node_init (XeltorProvisionNode *self)
{
  self->loggers = g_ptr_array_new_with_free_func (g_object_unref);
}
// Returned as a plain GObject because the hierarchy keeps nodes and loggers side by side in one
// table. A null logger gives an empty node.
GObject *
xeltor_provision_node_new (XeltorLogger *logger)
{
  GObject *self = G_OBJECT (g_object_new (XELTOR_TYPE_PROVISION_NODE, nullptr));
  if (logger)
    xeltor_provision_node_add_element (self, logger);
  return self;
}
// Appends without looking for duplicates. update_parents calls it once per node for each newly
// created logger.
void
xeltor_provision_node_add_element (GObject *self, XeltorLogger *logger)
{
  g_return_if_fail (G_IS_OBJECT (self) && XELTOR_IS_PROVISION_NODE (self));
  g_return_if_fail (XELTOR_IS_LOGGER (logger));
  g_ptr_array_add (XELTOR_PROVISION_NODE (self)->loggers, g_object_ref (logger));
}
guint
xeltor_provision_node_size (GObject *self)
{
  g_return_val_if_fail (G_IS_OBJECT (self) && XELTOR_IS_PROVISION_NODE (self), 0);
  return XELTOR_PROVISION_NODE (self)->loggers->len;
}
// An index past the end gives null instead of reading outside the array; the result is borrowed
// from the node.
XeltorLogger *
xeltor_provision_node_element_at (GObject *self, guint index)
{
  g_return_val_if_fail (G_IS_OBJECT (self) && XELTOR_IS_PROVISION_NODE (self), nullptr);
  GPtrArray *a = XELTOR_PROVISION_NODE (self)->loggers;
  return index < a->len ? XELTOR_LOGGER (a->pdata[index]) : nullptr;
}

// ---- Hierarchy ------------------------------------------------------------

struct _XeltorHierarchy {
  GObject parent_instance;
  // Top of the tree and fallback parent. It is not stored in the table, so a lookup of "root" does
  // not find it and lists of current loggers leave it out.
  XeltorLogger *root;
  // Maps a full dotted name to either a XeltorLogger or a XeltorProvisionNode, so every reader has
  // to test the type of the value. The table owns its keys and one reference to each value.
  GHashTable *table;
  XeltorLoggerFactory *factory;
  XeltorLevel *threshold;
  // Integer form of threshold, kept so that h_is_disabled needs a single comparison per log call.
  // h_set_threshold updates both fields together.
  int threshold_int;
  gboolean no_appender_warning_emitted;
  // Reused result buffer of h_current. It has no free function, so its entries are borrowed from
  // the table.
  GPtrArray *current_loggers;
  // Recursive because h_shutdown and h_reset hold it while calling h_current, which takes it
  // again.
  GRecMutex lock;
};

static void hierarchy_iface_init (XeltorLoggerRepositoryInterface *iface);
G_DEFINE_FINAL_TYPE_WITH_CODE (XeltorHierarchy, xeltor_hierarchy, G_TYPE_OBJECT,
    G_IMPLEMENT_INTERFACE (XELTOR_TYPE_LOGGER_REPOSITORY, hierarchy_iface_init))

static void
hierarchy_dispose (GObject *object)
{
  XeltorHierarchy *self = XELTOR_HIERARCHY (object);
  // The table is emptied here to release the loggers, but the table itself lives on until
  // finalize, so a lookup between the two steps finds an empty table and not a freed one.
  if (self->table)
    g_hash_table_remove_all (self->table);
  g_clear_object (&self->root);
  g_clear_object (&self->factory);
  g_clear_object (&self->threshold);
  G_OBJECT_CLASS (xeltor_hierarchy_parent_class)->dispose (object);
}
static void
hierarchy_finalize (GObject *object)
{
  XeltorHierarchy *self = XELTOR_HIERARCHY (object);
  g_hash_table_destroy (self->table);
  g_ptr_array_unref (self->current_loggers);
  g_rec_mutex_clear (&self->lock);
  G_OBJECT_CLASS (xeltor_hierarchy_parent_class)->finalize (object);
}
static void
xeltor_hierarchy_class_init (XeltorHierarchyClass *klass)
{
  G_OBJECT_CLASS (klass)->dispose = hierarchy_dispose;
  G_OBJECT_CLASS (klass)->finalize = hierarchy_finalize;
}
static void
xeltor_hierarchy_init (XeltorHierarchy *self)
{
  // The free functions make insertion a handover: the table takes over the key string and the
  // reference passed as the value.
  self->table = g_hash_table_new_full (g_str_hash, g_str_equal, g_free, g_object_unref);
  self->factory = xeltor_default_logger_factory_new ();
  self->current_loggers = g_ptr_array_new ();
  g_rec_mutex_init (&self->lock);
}

static XeltorHierarchy *
hier (XeltorLoggerRepository *r)
{
  return XELTOR_HIERARCHY (r);
}

// A provision node does not count as a logger. After creating "a.b" alone, asking for "a" gives
// null although the table has an entry for it. A null name also gives null.
static XeltorLogger *
h_exists (XeltorLoggerRepository *r, const char *name)
{
  XeltorHierarchy *self = hier (r);
  g_rec_mutex_lock (&self->lock);
  gpointer v = name ? g_hash_table_lookup (self->table, name) : nullptr;
  g_rec_mutex_unlock (&self->lock);
  return v && XELTOR_IS_LOGGER (v) ? XELTOR_LOGGER (v) : nullptr;
}

// Rebuilds the shared buffer from the table, leaving out provision nodes. The order is that of the
// hash table and so unspecified. An empty table gives null, not an empty array, which is why the
// loops using it test the pointer first.
static const GPtrArray *
h_current (XeltorLoggerRepository *r)
{
  XeltorHierarchy *self = hier (r);
  g_rec_mutex_lock (&self->lock);
  const GPtrArray *result = nullptr;
  if (g_hash_table_size (self->table) > 0)
    {
      // Shrinking to zero keeps the allocated storage but invalidates what an earlier caller still
      // reads from this array.
      g_ptr_array_set_size (self->current_loggers, 0);
      GHashTableIter iter;
      gpointer value;
      g_hash_table_iter_init (&iter, self->table);
      while (g_hash_table_iter_next (&iter, nullptr, &value))
        {
          if (XELTOR_IS_LOGGER (value))
            g_ptr_array_add (self->current_loggers, value);
        }
      result = self->current_loggers;
    }
  g_rec_mutex_unlock (&self->lock);
  return result;
}

// Links a new logger to its nearest existing ancestor, recording it in the
// provision nodes of the missing ones.
static void
update_parents (XeltorHierarchy *self, XeltorLogger *logger)
{
  const char *name = logger->name;
  gboolean found = FALSE;
  // Visits the prefixes from longest to shortest: "a.b.c" tries "a.b" and then "a". A name without
  // a dot skips the loop, and so does one whose sole dot comes first, such as ".a", because its
  // prefix would be empty.
  for (const char *dot = strrchr (name, '.'); dot && dot > name;)
    {
      char *prefix = g_strndup (name, dot - name);
      gpointer entry = g_hash_table_lookup (self->table, prefix);
      if (!entry)
        {
          // The missing ancestor gets a node that remembers this logger, so update_children can
          // relink it if the ancestor is created later.
          g_hash_table_insert (self->table, prefix, xeltor_provision_node_new (logger));
          // The table now owns the string; nulling the variable turns the g_free below into a
          // no-op for it.
          prefix = nullptr;
        }
      else if (XELTOR_IS_PROVISION_NODE (entry))
        {
          xeltor_provision_node_add_element (G_OBJECT (entry), logger);
        }
      else if (XELTOR_IS_LOGGER (entry))
        {
          // The nearest real logger ends the search. Shorter prefixes need no record of this
          // logger, since it reaches them through that parent.
          xeltor_logger_set_parent (logger, XELTOR_LOGGER (entry));
          found = TRUE;
        }
      else
        {
          xeltor_log_warn ("internal error: unexpected object type");
        }
      g_free (prefix);
      if (found)
        break;
      // next shorter prefix
      const char *p = dot - 1;
      // Scans back to the previous dot. For "a.b.c" with dot at index 3, p stops at index 1 and
      // the next prefix is "a"; from there p reaches the start of the name, finds no dot and the
      // loop ends.
      while (p > name && *p != '.')
        p--;
      dot = (*p == '.') ? p : nullptr;
    }
  if (!found)
    xeltor_logger_set_parent (logger, self->root);
}

// The loggers recorded below a name that now gets its own logger take it as
// parent unless their parent already lies below that name.
static void
update_children (GObject *node, XeltorLogger *logger)
{
  // The trailing dot restricts the match to true descendants: with "a.b." a parent named "a.b.x"
  // matches, while "a.bc" does not.
  char *below = g_strconcat (logger->name, ".", nullptr);
  for (guint i = 0; i < xeltor_provision_node_size (node); i++)
    {
      XeltorLogger *child = xeltor_provision_node_element_at (node, i);
      XeltorLogger *parent = child->parent;
      // Suppose "a.b.c" came first, then "a.b", and now "a". The node for "a" lists both. "a.b.c"
      // already has the parent "a.b", which starts with "a.", so it is left alone; "a.b" still
      // hangs on the root and moves to "a". The root test covers a root logger whose own name
      // happens to match the prefix.
      if (!parent || !g_str_has_prefix (parent->name, below) || XELTOR_IS_ROOT_LOGGER (parent))
        xeltor_logger_set_parent (child, logger);
    }
  g_free (below);
}

// Finds or creates the logger for a name. The whole sequence runs under the lock, so two threads
// asking for the same new name get the same object. The result is borrowed: the table holds the
// owning reference.
static XeltorLogger *
h_get_logger_factory (XeltorLoggerRepository *r, const char *name, XeltorLoggerFactory *factory)
{
  XeltorHierarchy *self = hier (r);
  // Checked before the lock is taken, because this macro returns at once and would otherwise leave
  // the mutex locked.
  g_return_val_if_fail (name, nullptr);
  g_rec_mutex_lock (&self->lock);
  gpointer entry = g_hash_table_lookup (self->table, name);
  XeltorLogger *logger = nullptr;
  if (entry && XELTOR_IS_LOGGER (entry))
    {
      logger = XELTOR_LOGGER (entry);
    }
  else
    {
      logger = xeltor_logger_factory_make_new_logger_instance (factory, name);
      if (logger)
        {
          xeltor_logger_set_logger_repository (logger, r);
          // An entry that is not a logger is the node left by longer names created earlier. This
          // extra reference keeps it valid regardless of the table, whose own reference goes away
          // in the replacement below.
          GObject *node = entry ? G_OBJECT (g_object_ref (entry)) : nullptr;
          update_parents (self, logger);
          if (node)
            update_children (node, logger);
          // Takes over the reference the factory returned, so there is no ref or unref for the
          // logger here. Replacing also frees the old key and releases the provision node, if
          // there was one.
          g_hash_table_replace (self->table, g_strdup (name), logger);
          if (node)
            g_object_unref (node);
        }
    }
  g_rec_mutex_unlock (&self->lock);
  return logger;
}

static XeltorLogger *
h_get_logger (XeltorLoggerRepository *r, const char *name)
{
  return h_get_logger_factory (r, name, hier (r)->factory);
}
static XeltorLogger *
h_root (XeltorLoggerRepository *r)
{
  return hier (r)->root;
}
static XeltorLevel *
h_threshold (XeltorLoggerRepository *r)
{
  return hier (r)->threshold;
}
// A level equal to the threshold passes: with threshold_int at 30, a level of 20 is disabled and
// 30 is not. This runs without the lock.
static gboolean
h_is_disabled (XeltorLoggerRepository *r, int level)
{
  return level < hier (r)->threshold_int;
}
static void
h_set_threshold (XeltorLoggerRepository *r, XeltorLevel *level)
{
  XeltorHierarchy *self = hier (r);
  // A null level is ignored and the previous threshold stays, so threshold is not null once
  // xeltor_hierarchy_new has set it.
  if (!level)
    return;
  g_object_ref (level);
  g_clear_object (&self->threshold);
  self->threshold = level;
  self->threshold_int = xeltor_level_to_int (level);
}
// Text that does not convert to a level produces a warning and leaves the threshold as it was.
static void
h_set_threshold_string (XeltorLoggerRepository *r, const char *text)
{
  XeltorLevel *level = xeltor_level_string_to_level (text);
  if (!level)
    {
      xeltor_log_warn ("could not convert [%s] to level.", text);
      return;
    }
  h_set_threshold (r, level);
}
// Works in two passes: nested appenders are closed on every logger first, then all appenders are
// detached. Detaching first would leave the closing pass with nothing to find. The loggers
// themselves stay in the table, so pointers held by callers remain usable.
static void
h_shutdown (XeltorLoggerRepository *r)
{
  XeltorHierarchy *self = hier (r);
  xeltor_logger_close_nested_appenders (self->root);
  g_rec_mutex_lock (&self->lock);
  const GPtrArray *loggers = h_current (r);
  for (guint i = 0; loggers && i < loggers->len; i++)
    xeltor_logger_close_nested_appenders (XELTOR_LOGGER (loggers->pdata[i]));
  xeltor_logger_remove_all_appenders (self->root);
  // Fetched again because h_current hands out a shared buffer; this call refills the same array
  // from the table.
  loggers = h_current (r);
  for (guint i = 0; loggers && i < loggers->len; i++)
    xeltor_logger_remove_all_appenders (XELTOR_LOGGER (loggers->pdata[i]));
  g_rec_mutex_unlock (&self->lock);
}
// Restores the defaults without removing any logger: the root at DEBUG, the threshold at ALL, no
// appenders, and all other loggers inheriting their level and passing events upwards.
static void
h_reset (XeltorLoggerRepository *r)
{
  XeltorHierarchy *self = hier (r);
  xeltor_logger_set_level (self->root, xeltor_level_DEBUG ());
  h_set_threshold (r, xeltor_level_ALL ());
  h_shutdown (r);
  g_rec_mutex_lock (&self->lock);
  const GPtrArray *loggers = h_current (r);
  for (guint i = 0; loggers && i < loggers->len; i++)
    {
      XeltorLogger *l = XELTOR_LOGGER (loggers->pdata[i]);
      // Null removes the logger's own level, so after the reset it resolves to the DEBUG just
      // given to the root.
      xeltor_logger_set_level (l, nullptr);
      xeltor_logger_set_additivity (l, TRUE);
    }
  g_rec_mutex_unlock (&self->lock);
}
static void
h_no_appender_warning (XeltorLoggerRepository *r, XeltorLogger *logger)
{
  XeltorHierarchy *self = hier (r);
  // Warns once per hierarchy. Nothing clears the flag, not even a reset, so later events without
  // an appender are dropped quietly.
  if (self->no_appender_warning_emitted)
    return;
  xeltor_log_warn ("no appenders could be found for logger (%s)", xeltor_logger_get_name (logger));
  xeltor_log_warn ("please initialize the xeltor system properly");
  self->no_appender_warning_emitted = TRUE;
}

static void
hierarchy_iface_init (XeltorLoggerRepositoryInterface *iface)
{
  iface->exists = h_exists;
  iface->get_current_loggers = h_current;
  iface->get_logger = h_get_logger;
  iface->get_logger_factory = h_get_logger_factory;
  iface->get_root_logger = h_root;
  iface->get_threshold = h_threshold;
  iface->is_disabled = h_is_disabled;
  iface->reset_configuration = h_reset;
  iface->set_threshold = h_set_threshold;
  iface->set_threshold_string = h_set_threshold_string;
  iface->shutdown = h_shutdown;
  iface->emit_no_appender_warning = h_no_appender_warning;
}

// Takes its own reference to the root, so the caller still has to release the one it holds. The
// threshold starts at ALL, leaving the decision to the levels of the loggers.
XeltorLoggerRepository *
xeltor_hierarchy_new (XeltorLogger *root)
{
  g_return_val_if_fail (XELTOR_IS_LOGGER (root), nullptr);
  XeltorHierarchy *self = XELTOR_HIERARCHY (g_object_new (XELTOR_TYPE_HIERARCHY, nullptr));
  self->root = XELTOR_LOGGER (g_object_ref (root));
  h_set_threshold (XELTOR_LOGGER_REPOSITORY (self), xeltor_level_ALL ());
  xeltor_logger_set_logger_repository (root, XELTOR_LOGGER_REPOSITORY (self));
  return XELTOR_LOGGER_REPOSITORY (self);
}

// Forgets all loggers and provision nodes but keeps the root. A logger that somebody else still
// references survives outside the table, and asking for its name again creates a different object.
void
xeltor_hierarchy_clear (XeltorLoggerRepository *object)
{
  g_return_if_fail (XELTOR_IS_HIERARCHY (object));
  XeltorHierarchy *self = hier (object);
  g_rec_mutex_lock (&self->lock);
  g_hash_table_remove_all (self->table);
  g_rec_mutex_unlock (&self->lock);
}

// ---- Repository selectors -------------------------------------------------

G_DEFINE_INTERFACE (XeltorRepositorySelector, xeltor_repository_selector, G_TYPE_OBJECT)
static void
xeltor_repository_selector_default_init (XeltorRepositorySelectorInterface *)
{
}
XeltorLoggerRepository *
xeltor_repository_selector_get_logger_repository (XeltorRepositorySelector *self)
{
  g_return_val_if_fail (XELTOR_IS_REPOSITORY_SELECTOR (self), nullptr);
  g_return_val_if_fail (XELTOR_REPOSITORY_SELECTOR_GET_IFACE (self)->get_logger_repository != NULL, nullptr);
  return XELTOR_REPOSITORY_SELECTOR_GET_IFACE (self)->get_logger_repository (self);
}

// Hands out one fixed repository and owns a reference to it, so the repository lives at least as
// long as the selector.
struct _XeltorDefaultRepositorySelector {
  GObject parent_instance;
  XeltorLoggerRepository *repository;
};
// Returns the selector's own pointer without adding a reference, so callers must not unref it.
static XeltorLoggerRepository *
drs_get (XeltorRepositorySelector *self)
{
  return XELTOR_DEFAULT_REPOSITORY_SELECTOR (self)->repository;
}
static void
drs_iface_init (XeltorRepositorySelectorInterface *iface)
{
  iface->get_logger_repository = drs_get;
}
G_DEFINE_FINAL_TYPE_WITH_CODE (XeltorDefaultRepositorySelector, xeltor_default_repository_selector,
    G_TYPE_OBJECT, G_IMPLEMENT_INTERFACE (XELTOR_TYPE_REPOSITORY_SELECTOR, drs_iface_init))
static void
drs_dispose (GObject *object)
{
  g_clear_object (&XELTOR_DEFAULT_REPOSITORY_SELECTOR (object)->repository);
  G_OBJECT_CLASS (xeltor_default_repository_selector_parent_class)->dispose (object);
}
static void
xeltor_default_repository_selector_class_init (XeltorDefaultRepositorySelectorClass *klass)
{
  G_OBJECT_CLASS (klass)->dispose = drs_dispose;
}
static void
xeltor_default_repository_selector_init (XeltorDefaultRepositorySelector *)
{
}
XeltorRepositorySelector *
xeltor_default_repository_selector_new (XeltorLoggerRepository *repository)
{
  g_return_val_if_fail (XELTOR_IS_LOGGER_REPOSITORY (repository), nullptr);
  XeltorDefaultRepositorySelector *self
      = XELTOR_DEFAULT_REPOSITORY_SELECTOR (g_object_new (XELTOR_TYPE_DEFAULT_REPOSITORY_SELECTOR, nullptr));
  self->repository = XELTOR_LOGGER_REPOSITORY (g_object_ref (repository));
  return XELTOR_REPOSITORY_SELECTOR (self);
}

// ---- Log manager ----------------------------------------------------------

#define XELTOR_TYPE_LOG_MANAGER (xeltor_log_manager_get_type ())
G_DECLARE_FINAL_TYPE (XeltorLogManager, xeltor_log_manager, XELTOR, LOG_MANAGER, GObject)
struct _XeltorLogManager {
  GObject parent_instance;
  // The hierarchy built at start-up. It stays referenced after another selector is installed, so
  // loggers fetched from it earlier remain valid.
  XeltorLoggerRepository *repository;
  // Source of the repository for all the public functions below; they do not read the repository
  // field directly.
  XeltorRepositorySelector *selector;
  XeltorModuleLoader *module_loader;
  // An opaque token that is compared by address and neither dereferenced nor freed.
  gpointer guard;
};
G_DEFINE_FINAL_TYPE (XeltorLogManager, xeltor_log_manager, G_TYPE_OBJECT)

static XeltorLogManager *log_manager_instance;
// Protects creating and detaching the singleton, not the fields inside it.
static GMutex log_manager_lock;

static void
log_manager_dispose (GObject *object)
{
  XeltorLogManager *self = XELTOR_LOG_MANAGER (object);
  g_clear_object (&self->selector);
  g_clear_object (&self->repository);
  g_clear_object (&self->module_loader);
  G_OBJECT_CLASS (xeltor_log_manager_parent_class)->dispose (object);
}
static void
xeltor_log_manager_class_init (XeltorLogManagerClass *klass)
{
  G_OBJECT_CLASS (klass)->dispose = log_manager_dispose;
}
static void
xeltor_log_manager_init (XeltorLogManager *)
{
}

// Creates the singleton on first use with double-checked locking: the atomic read handles the
// common case without the mutex, and the second test under the mutex stops two threads from both
// building one.
static XeltorLogManager *
log_manager ()
{
  XeltorLogManager *self = static_cast<XeltorLogManager *> (g_atomic_pointer_get (&log_manager_instance));
  if (self)
    return self;
  g_mutex_lock (&log_manager_lock);
  if (!log_manager_instance)
    {
      self = XELTOR_LOG_MANAGER (g_object_new (XELTOR_TYPE_LOG_MANAGER, nullptr));
      self->module_loader = xeltor_default_module_loader_new ();
      // Modules are loaded with log_manager_lock held and before the instance is published.
      // Loading code must therefore not call the log manager on this thread, as it would wait for
      // the lock it already holds.
      xeltor_module_loader_load_modules (self->module_loader);
      XeltorLogger *root = xeltor_root_logger_new (xeltor_level_DEBUG ());
      self->repository = xeltor_hierarchy_new (root);
      // The hierarchy has its own reference by now, so the one from construction is given back.
      g_object_unref (root);
      self->selector = xeltor_default_repository_selector_new (self->repository);
      // Published last, so a thread that takes the fast path sees a manager with its repository
      // and selector in place.
      g_atomic_pointer_set (&log_manager_instance, self);
    }
  self = log_manager_instance;
  g_mutex_unlock (&log_manager_lock);
  return self;
}

// The result is borrowed. The selector is asked on each call, so a replacement selector takes
// effect for the next lookup, while loggers obtained before stay with their old repository.
XeltorLoggerRepository *
xeltor_log_manager_get_logger_repository (void)
{
  XeltorLogManager *self = log_manager ();
  return self->selector ? xeltor_repository_selector_get_logger_repository (self->selector) : nullptr;
}
XeltorLogger *
xeltor_log_manager_get_root_logger (void)
{
  XeltorLoggerRepository *r = xeltor_log_manager_get_logger_repository ();
  return r ? xeltor_logger_repository_get_root_logger (r) : nullptr;
}
XeltorLogger *
xeltor_log_manager_get_logger (const char *name)
{
  XeltorLoggerRepository *r = xeltor_log_manager_get_logger_repository ();
  return r ? xeltor_logger_repository_get_logger (r, name) : nullptr;
}
XeltorLogger *
xeltor_log_manager_get_logger_factory (const char *name, XeltorLoggerFactory *factory)
{
  XeltorLoggerRepository *r = xeltor_log_manager_get_logger_repository ();
  return r ? xeltor_logger_repository_get_logger_factory (r, name, factory) : nullptr;
}
XeltorLogger *
xeltor_log_manager_exists (const char *name)
{
  XeltorLoggerRepository *r = xeltor_log_manager_get_logger_repository ();
  return r ? xeltor_logger_repository_exists (r, name) : nullptr;
}
const GPtrArray *
xeltor_log_manager_get_current_loggers (void)
{
  XeltorLoggerRepository *r = xeltor_log_manager_get_logger_repository ();
  return r ? xeltor_logger_repository_get_current_loggers (r) : nullptr;
}
// Acts on the repository the current selector supplies. As a side effect it creates the manager
// when none exists yet.
void
xeltor_log_manager_shutdown (void)
{
  XeltorLoggerRepository *r = xeltor_log_manager_get_logger_repository ();
  if (r)
    xeltor_logger_repository_shutdown (r);
}
void
xeltor_log_manager_reset_configuration (void)
{
  XeltorLoggerRepository *r = xeltor_log_manager_get_logger_repository ();
  if (r)
    xeltor_logger_repository_reset_configuration (r);
}
// The first non-null guard claims the manager, and later calls have to pass the same pointer.
// After a call with guard G, another with H is refused with an error and changes nothing. A null
// guard leaves the selector open for anyone to replace.
void
xeltor_log_manager_set_repository_selector (XeltorRepositorySelector *selector, void *guard)
{
  g_return_if_fail (selector);
  XeltorLogManager *self = log_manager ();
  if (self->guard && self->guard != guard)
    {
      xeltor_log_error ("attempted to reset the XeltorRepositorySelector "
                        "without possessing the guard");
      return;
    }
  self->guard = guard;
  // Referenced before the old selector is released, so installing the current selector again does
  // not destroy it.
  g_object_ref (selector);
  g_clear_object (&self->selector);
  self->selector = selector;
}
// Detaches the instance under the lock and releases it after unlocking, so dispose handlers do not
// run with the mutex held. The next call that needs a manager builds a new one, with the default
// selector and no guard; loggers obtained earlier do not carry over.
void
xeltor_log_manager_remove_instance (void)
{
  g_mutex_lock (&log_manager_lock);
  XeltorLogManager *self = log_manager_instance;
  g_atomic_pointer_set (&log_manager_instance, nullptr);
  g_mutex_unlock (&log_manager_lock);
  if (self)
    g_object_unref (self);
}
