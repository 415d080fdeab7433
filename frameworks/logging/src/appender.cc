// Internal diagnostics and the appender, layout, filter and error-handler
// base classes.
#include <xehurst/xeltor-core.h>

#include <cstdio>

// ---- Internal diagnostics -------------------------------------------------

static gint internal_debugging;
static gint quiet_mode;

void
xeltor_set_internal_debugging (gboolean flag)
{
  g_atomic_int_set (&internal_debugging, flag ? 1 : 0);
}
void
xeltor_set_quiet_mode (gboolean flag)
{
  g_atomic_int_set (&quiet_mode, flag ? 1 : 0);
}

static void
diagnostic (FILE *stream, const char *prefix, const char *format, va_list arguments)
{
  if (g_atomic_int_get (&quiet_mode))
    return;
  char *text = g_strdup_vprintf (format, arguments);
  fprintf (stream, "%s%s\n", prefix, text);
  fflush (stream);
  g_free (text);
}

void
xeltor_log_debugv (const char *format, va_list arguments)
{
  if (!g_atomic_int_get (&internal_debugging))
    return;
  diagnostic (stdout, "xeltor: ", format, arguments);
}
void
xeltor_log_warnv (const char *format, va_list arguments)
{
  diagnostic (stderr, "xeltor:WARN ", format, arguments);
}
void
xeltor_log_errorv (const char *format, va_list arguments)
{
  diagnostic (stderr, "xeltor:ERROR ", format, arguments);
}
void
xeltor_log_debug (const char *format, ...)
{
  va_list ap;
  va_start (ap, format);
  xeltor_log_debugv (format, ap);
  va_end (ap);
}
void
xeltor_log_warn (const char *format, ...)
{
  va_list ap;
  va_start (ap, format);
  xeltor_log_warnv (format, ap);
  va_end (ap);
}
void
xeltor_log_error (const char *format, ...)
{
  va_list ap;
  va_start (ap, format);
  xeltor_log_errorv (format, ap);
  va_end (ap);
}

// ---- Layouts --------------------------------------------------------------

G_DEFINE_ABSTRACT_TYPE (XeltorLayout, xeltor_layout, G_TYPE_OBJECT)

static const char *
layout_content_type (XeltorLayout *)
{
  return "text/plain";
}
static const char *
layout_no_text (XeltorLayout *)
{
  return nullptr;
}
static void
layout_activate (XeltorLayout *)
{
}

static void
xeltor_layout_class_init (XeltorLayoutClass *klass)
{
  klass->get_content_type = layout_content_type;
  klass->get_header = layout_no_text;
  klass->get_footer = layout_no_text;
  klass->activate_options = layout_activate;
}
static void
xeltor_layout_init (XeltorLayout *)
{
}

const char *
xeltor_layout_format (XeltorLayout *self, XeltorLoggingEvent *event)
{
  g_return_val_if_fail (XELTOR_IS_LAYOUT (self), nullptr);
  XeltorLayoutClass *klass = XELTOR_LAYOUT_GET_CLASS (self);
  return klass->format ? klass->format (self, event) : nullptr;
}
const char *
xeltor_layout_get_content_type (XeltorLayout *self)
{
  g_return_val_if_fail (XELTOR_IS_LAYOUT (self), nullptr);
  return XELTOR_LAYOUT_GET_CLASS (self)->get_content_type (self);
}
const char *
xeltor_layout_get_header (XeltorLayout *self)
{
  g_return_val_if_fail (XELTOR_IS_LAYOUT (self), nullptr);
  return XELTOR_LAYOUT_GET_CLASS (self)->get_header (self);
}
const char *
xeltor_layout_get_footer (XeltorLayout *self)
{
  g_return_val_if_fail (XELTOR_IS_LAYOUT (self), nullptr);
  return XELTOR_LAYOUT_GET_CLASS (self)->get_footer (self);
}
void
xeltor_layout_activate_options (XeltorLayout *self)
{
  g_return_if_fail (XELTOR_IS_LAYOUT (self));
  XELTOR_LAYOUT_GET_CLASS (self)->activate_options (self);
}

// ---- Filters --------------------------------------------------------------

typedef struct {
  XeltorFilter *next;
} XeltorFilterPrivate;

G_DEFINE_ABSTRACT_TYPE_WITH_PRIVATE (XeltorFilter, xeltor_filter, G_TYPE_OBJECT)

#define FILTER_PRIV(o) static_cast<XeltorFilterPrivate *> (xeltor_filter_get_instance_private (o))

static void
filter_dispose (GObject *object)
{
  g_clear_object (&FILTER_PRIV (XELTOR_FILTER (object))->next);
  G_OBJECT_CLASS (xeltor_filter_parent_class)->dispose (object);
}
static void
filter_activate (XeltorFilter *)
{
}
static void
xeltor_filter_class_init (XeltorFilterClass *klass)
{
  G_OBJECT_CLASS (klass)->dispose = filter_dispose;
  klass->activate_options = filter_activate;
}
static void
xeltor_filter_init (XeltorFilter *)
{
}

int
xeltor_filter_decide (XeltorFilter *self, XeltorLoggingEvent *event)
{
  g_return_val_if_fail (XELTOR_IS_FILTER (self), XELTOR_FILTER_NEUTRAL);
  XeltorFilterClass *klass = XELTOR_FILTER_GET_CLASS (self);
  return klass->decide ? klass->decide (self, event) : XELTOR_FILTER_NEUTRAL;
}
void
xeltor_filter_activate_options (XeltorFilter *self)
{
  g_return_if_fail (XELTOR_IS_FILTER (self));
  XELTOR_FILTER_GET_CLASS (self)->activate_options (self);
}
XeltorFilter *
xeltor_filter_get_next (XeltorFilter *self)
{
  g_return_val_if_fail (XELTOR_IS_FILTER (self), nullptr);
  return FILTER_PRIV (self)->next;
}
void
xeltor_filter_set_next (XeltorFilter *self, XeltorFilter *filter)
{
  g_return_if_fail (XELTOR_IS_FILTER (self));
  XeltorFilterPrivate *priv = FILTER_PRIV (self);
  if (filter)
    g_object_ref (filter);
  g_clear_object (&priv->next);
  priv->next = filter;
}

// ---- Error handlers -------------------------------------------------------

G_DEFINE_INTERFACE (XeltorErrorHandler, xeltor_error_handler, G_TYPE_OBJECT)
static void
xeltor_error_handler_default_init (XeltorErrorHandlerInterface *)
{
}

void
xeltor_error_handler_set_logger (XeltorErrorHandler *self, GObject *logger)
{
  g_return_if_fail (XELTOR_IS_ERROR_HANDLER (self));
  XeltorErrorHandlerInterface *iface = XELTOR_ERROR_HANDLER_GET_IFACE (self);
  if (iface->set_logger)
    iface->set_logger (self, logger);
}
void
xeltor_error_handler_error (XeltorErrorHandler *self, XeltorLoggingEvent *event, const char *format, ...)
{
  g_return_if_fail (XELTOR_IS_ERROR_HANDLER (self));
  XeltorErrorHandlerInterface *iface = XELTOR_ERROR_HANDLER_GET_IFACE (self);
  if (!iface->error)
    return;
  va_list ap;
  va_start (ap, format);
  iface->error (self, event, format, ap);
  va_end (ap);
}
void
xeltor_error_handler_set_appender (XeltorErrorHandler *self, GObject *appender)
{
  g_return_if_fail (XELTOR_IS_ERROR_HANDLER (self));
  XeltorErrorHandlerInterface *iface = XELTOR_ERROR_HANDLER_GET_IFACE (self);
  if (iface->set_appender)
    iface->set_appender (self, appender);
}
void
xeltor_error_handler_set_backup_appender (XeltorErrorHandler *self, GObject *appender)
{
  g_return_if_fail (XELTOR_IS_ERROR_HANDLER (self));
  XeltorErrorHandlerInterface *iface = XELTOR_ERROR_HANDLER_GET_IFACE (self);
  if (iface->set_backup_appender)
    iface->set_backup_appender (self, appender);
}

struct _XeltorOnlyOnceErrorHandler {
  GObject parent_instance;
  gboolean first_time;
};

static void
only_once_error (XeltorErrorHandler *handler, XeltorLoggingEvent *, const char *format, va_list arguments)
{
  XeltorOnlyOnceErrorHandler *self = XELTOR_ONLY_ONCE_ERROR_HANDLER (handler);
  if (!self->first_time)
    return;
  self->first_time = FALSE;
  xeltor_log_errorv (format, arguments);
}
static void
only_once_iface_init (XeltorErrorHandlerInterface *iface)
{
  iface->error = only_once_error;
}
G_DEFINE_FINAL_TYPE_WITH_CODE (XeltorOnlyOnceErrorHandler, xeltor_only_once_error_handler, G_TYPE_OBJECT,
    G_IMPLEMENT_INTERFACE (XELTOR_TYPE_ERROR_HANDLER, only_once_iface_init))
static void
xeltor_only_once_error_handler_class_init (XeltorOnlyOnceErrorHandlerClass *)
{
}
static void
xeltor_only_once_error_handler_init (XeltorOnlyOnceErrorHandler *self)
{
  self->first_time = TRUE;
}
XeltorErrorHandler *
xeltor_only_once_error_handler_new (void)
{
  return XELTOR_ERROR_HANDLER (g_object_new (XELTOR_TYPE_ONLY_ONCE_ERROR_HANDLER, nullptr));
}

// ---- Appenders ------------------------------------------------------------

typedef struct {
  XeltorLayout *layout;
  char *name;
  XeltorLevel *threshold;
  XeltorErrorHandler *error_handler;
  XeltorFilter *head_filter;
  XeltorFilter *tail_filter;
  gboolean closed;
  GMutex lock;
} XeltorAppenderPrivate;

G_DEFINE_ABSTRACT_TYPE_WITH_PRIVATE (XeltorAppender, xeltor_appender, G_TYPE_OBJECT)

#define APPENDER_PRIV(o) static_cast<XeltorAppenderPrivate *> (xeltor_appender_get_instance_private (o))

enum {
  APPENDER_PROP_0,
  APPENDER_PROP_THRESHOLD
};

static void
appender_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  XeltorAppenderPrivate *priv = APPENDER_PRIV (XELTOR_APPENDER (object));
  switch (id)
    {
      case APPENDER_PROP_THRESHOLD: {
        const char *text = g_value_get_string (value);
        g_clear_object (&priv->threshold);
        if (text)
          priv->threshold = XELTOR_LEVEL (g_object_ref (xeltor_level_string_to_level (text)));
        break;
      }
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
appender_add_filter (XeltorAppender *self, XeltorFilter *filter)
{
  XeltorAppenderPrivate *priv = APPENDER_PRIV (self);
  if (!priv->head_filter)
    {
      priv->head_filter = XELTOR_FILTER (g_object_ref (filter));
      priv->tail_filter = filter;
    }
  else
    {
      xeltor_filter_set_next (priv->tail_filter, filter);
      priv->tail_filter = filter;
    }
}
static XeltorFilter *
appender_get_filter (XeltorAppender *self)
{
  return APPENDER_PRIV (self)->head_filter;
}
static void
appender_do_append (XeltorAppender *self, XeltorLoggingEvent *event)
{
  XeltorAppenderPrivate *priv = APPENDER_PRIV (self);
  g_mutex_lock (&priv->lock);
  if (g_atomic_int_get (&priv->closed))
    {
      xeltor_log_error ("attempted to append to closed appender named [%s]", priv->name);
    }
  else if (xeltor_appender_is_as_severe_as (self, xeltor_logging_event_get_level (event)))
    {
      gboolean drop = FALSE;
      for (XeltorFilter *f = priv->head_filter; f; f = xeltor_filter_get_next (f))
        {
          int decision = xeltor_filter_decide (f, event);
          if (decision == XELTOR_FILTER_DENY)
            {
              drop = TRUE;
              break;
            }
          if (decision == XELTOR_FILTER_ACCEPT)
            break;
        }
      if (!drop)
        xeltor_appender_append (self, event);
    }
  g_mutex_unlock (&priv->lock);
}
static void
appender_set_name (XeltorAppender *self, const char *name)
{
  XeltorAppenderPrivate *priv = APPENDER_PRIV (self);
  char *copy = g_strdup (name);
  g_free (priv->name);
  priv->name = copy;
}
static const char *
appender_get_name (XeltorAppender *self)
{
  return APPENDER_PRIV (self)->name;
}
static void
appender_set_error_handler (XeltorAppender *self, XeltorErrorHandler *handler)
{
  XeltorAppenderPrivate *priv = APPENDER_PRIV (self);
  if (!handler)
    {
      xeltor_log_warn ("you have tried to set a NULL error-handler");
      return;
    }
  g_mutex_lock (&priv->lock);
  g_object_ref (handler);
  g_clear_object (&priv->error_handler);
  priv->error_handler = handler;
  g_mutex_unlock (&priv->lock);
}
static XeltorErrorHandler *
appender_get_error_handler (XeltorAppender *self)
{
  return APPENDER_PRIV (self)->error_handler;
}
static void
appender_set_layout (XeltorAppender *self, XeltorLayout *layout)
{
  XeltorAppenderPrivate *priv = APPENDER_PRIV (self);
  if (layout)
    g_object_ref (layout);
  g_clear_object (&priv->layout);
  priv->layout = layout;
}
static XeltorLayout *
appender_get_layout (XeltorAppender *self)
{
  return APPENDER_PRIV (self)->layout;
}
static void
appender_activate (XeltorAppender *)
{
}

static void
appender_dispose (GObject *object)
{
  XeltorAppenderPrivate *priv = APPENDER_PRIV (XELTOR_APPENDER (object));
  g_clear_object (&priv->layout);
  g_clear_object (&priv->threshold);
  g_clear_object (&priv->error_handler);
  g_clear_object (&priv->head_filter);
  priv->tail_filter = nullptr;
  G_OBJECT_CLASS (xeltor_appender_parent_class)->dispose (object);
}
static void
appender_finalize (GObject *object)
{
  XeltorAppenderPrivate *priv = APPENDER_PRIV (XELTOR_APPENDER (object));
  g_free (priv->name);
  g_mutex_clear (&priv->lock);
  G_OBJECT_CLASS (xeltor_appender_parent_class)->finalize (object);
}

static void
xeltor_appender_class_init (XeltorAppenderClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->set_property = appender_set_property;
  object_class->dispose = appender_dispose;
  object_class->finalize = appender_finalize;
  klass->add_filter = appender_add_filter;
  klass->get_filter = appender_get_filter;
  klass->do_append = appender_do_append;
  klass->set_name = appender_set_name;
  klass->get_name = appender_get_name;
  klass->set_error_handler = appender_set_error_handler;
  klass->get_error_handler = appender_get_error_handler;
  klass->set_layout = appender_set_layout;
  klass->get_layout = appender_get_layout;
  klass->activate_options = appender_activate;
  g_object_class_install_property (object_class, APPENDER_PROP_THRESHOLD,
      g_param_spec_string ("threshold", "Threshold", "Threshold for this appender", nullptr,
          static_cast<GParamFlags> (G_PARAM_WRITABLE | G_PARAM_STATIC_STRINGS)));
}
static void
xeltor_appender_init (XeltorAppender *self)
{
  XeltorAppenderPrivate *priv = APPENDER_PRIV (self);
  priv->error_handler = xeltor_only_once_error_handler_new ();
  g_mutex_init (&priv->lock);
}

#define APPENDER_CHECK() g_return_if_fail (XELTOR_IS_APPENDER (self))
#define APPENDER_CHECK_VAL(v) g_return_val_if_fail (XELTOR_IS_APPENDER (self), v)

void
xeltor_appender_add_filter (XeltorAppender *self, XeltorFilter *filter)
{
  APPENDER_CHECK ();
  g_return_if_fail (XELTOR_IS_FILTER (filter));
  XELTOR_APPENDER_GET_CLASS (self)->add_filter (self, filter);
}
XeltorFilter *
xeltor_appender_get_filter (XeltorAppender *self)
{
  APPENDER_CHECK_VAL (nullptr);
  return XELTOR_APPENDER_GET_CLASS (self)->get_filter (self);
}
void
xeltor_appender_close (XeltorAppender *self)
{
  APPENDER_CHECK ();
  XeltorAppenderClass *klass = XELTOR_APPENDER_GET_CLASS (self);
  if (klass->close)
    klass->close (self);
}
void
xeltor_appender_append (XeltorAppender *self, XeltorLoggingEvent *event)
{
  APPENDER_CHECK ();
  XeltorAppenderClass *klass = XELTOR_APPENDER_GET_CLASS (self);
  if (klass->append)
    klass->append (self, event);
}
void
xeltor_appender_do_append (XeltorAppender *self, XeltorLoggingEvent *event)
{
  APPENDER_CHECK ();
  XELTOR_APPENDER_GET_CLASS (self)->do_append (self, event);
}
void
xeltor_appender_set_name (XeltorAppender *self, const char *name)
{
  APPENDER_CHECK ();
  XELTOR_APPENDER_GET_CLASS (self)->set_name (self, name);
}
const char *
xeltor_appender_get_name (XeltorAppender *self)
{
  APPENDER_CHECK_VAL (nullptr);
  return XELTOR_APPENDER_GET_CLASS (self)->get_name (self);
}
void
xeltor_appender_set_error_handler (XeltorAppender *self, XeltorErrorHandler *handler)
{
  APPENDER_CHECK ();
  g_return_if_fail (handler == nullptr || XELTOR_IS_ERROR_HANDLER (handler));
  XELTOR_APPENDER_GET_CLASS (self)->set_error_handler (self, handler);
}
XeltorErrorHandler *
xeltor_appender_get_error_handler (XeltorAppender *self)
{
  APPENDER_CHECK_VAL (nullptr);
  return XELTOR_APPENDER_GET_CLASS (self)->get_error_handler (self);
}
void
xeltor_appender_set_layout (XeltorAppender *self, XeltorLayout *layout)
{
  APPENDER_CHECK ();
  XELTOR_APPENDER_GET_CLASS (self)->set_layout (self, layout);
}
XeltorLayout *
xeltor_appender_get_layout (XeltorAppender *self)
{
  APPENDER_CHECK_VAL (nullptr);
  return XELTOR_APPENDER_GET_CLASS (self)->get_layout (self);
}
gboolean
xeltor_appender_requires_layout (XeltorAppender *self)
{
  APPENDER_CHECK_VAL (FALSE);
  XeltorAppenderClass *klass = XELTOR_APPENDER_GET_CLASS (self);
  return klass->requires_layout ? klass->requires_layout (self) : FALSE;
}
void
xeltor_appender_activate_options (XeltorAppender *self)
{
  APPENDER_CHECK ();
  XELTOR_APPENDER_GET_CLASS (self)->activate_options (self);
}
void
xeltor_appender_clear_filters (XeltorAppender *self)
{
  APPENDER_CHECK ();
  XeltorAppenderPrivate *priv = APPENDER_PRIV (self);
  g_clear_object (&priv->head_filter);
  priv->tail_filter = nullptr;
}
XeltorFilter *
xeltor_appender_get_first_filter (XeltorAppender *self)
{
  APPENDER_CHECK_VAL (nullptr);
  return APPENDER_PRIV (self)->head_filter;
}
gboolean
xeltor_appender_is_as_severe_as (XeltorAppender *self, XeltorLevel *level)
{
  APPENDER_CHECK_VAL (FALSE);
  XeltorAppenderPrivate *priv = APPENDER_PRIV (self);
  if (!priv->threshold)
    return TRUE;
  return level && xeltor_level_is_greater_or_equal (level, priv->threshold);
}
void
xeltor_appender_set_threshold (XeltorAppender *self, const char *threshold)
{
  APPENDER_CHECK ();
  g_object_set (self, "threshold", threshold, nullptr);
}
XeltorLevel *
xeltor_appender_get_threshold (XeltorAppender *self)
{
  APPENDER_CHECK_VAL (nullptr);
  return APPENDER_PRIV (self)->threshold;
}
gboolean
xeltor_appender_get_closed (XeltorAppender *self)
{
  APPENDER_CHECK_VAL (TRUE);
  return g_atomic_int_get (&APPENDER_PRIV (self)->closed);
}
void
xeltor_appender_set_closed (XeltorAppender *self, gboolean closed)
{
  APPENDER_CHECK ();
  g_atomic_int_set (&APPENDER_PRIV (self)->closed, closed);
}

// ---- Objects that hold appenders ------------------------------------------

G_DEFINE_INTERFACE (XeltorAppenderAttachable, xeltor_appender_attachable, G_TYPE_OBJECT)
static void
xeltor_appender_attachable_default_init (XeltorAppenderAttachableInterface *)
{
}

#define ATT_IFACE(o) XELTOR_APPENDER_ATTACHABLE_GET_IFACE (o)
#define ATT_CHECK() g_return_if_fail (XELTOR_IS_APPENDER_ATTACHABLE (self))
#define ATT_CHECK_VAL(v) g_return_val_if_fail (XELTOR_IS_APPENDER_ATTACHABLE (self), v)

void
xeltor_appender_attachable_add_appender (XeltorAppenderAttachable *self, XeltorAppender *appender)
{
  ATT_CHECK ();
  g_return_if_fail (ATT_IFACE (self)->add_appender != NULL);
  ATT_IFACE (self)->add_appender (self, appender);
}
const GPtrArray *
xeltor_appender_attachable_get_all_appenders (XeltorAppenderAttachable *self)
{
  ATT_CHECK_VAL (nullptr);
  g_return_val_if_fail (ATT_IFACE (self)->get_all_appenders != NULL, NULL);
  return ATT_IFACE (self)->get_all_appenders (self);
}
XeltorAppender *
xeltor_appender_attachable_get_appender (XeltorAppenderAttachable *self, const char *name)
{
  ATT_CHECK_VAL (nullptr);
  g_return_val_if_fail (ATT_IFACE (self)->get_appender != NULL, NULL);
  return ATT_IFACE (self)->get_appender (self, name);
}
gboolean
xeltor_appender_attachable_is_attached (XeltorAppenderAttachable *self, XeltorAppender *appender)
{
  ATT_CHECK_VAL (FALSE);
  g_return_val_if_fail (ATT_IFACE (self)->is_attached != NULL, FALSE);
  return ATT_IFACE (self)->is_attached (self, appender);
}
void
xeltor_appender_attachable_remove_all_appenders (XeltorAppenderAttachable *self)
{
  ATT_CHECK ();
  g_return_if_fail (ATT_IFACE (self)->remove_all_appenders != NULL);
  ATT_IFACE (self)->remove_all_appenders (self);
}
void
xeltor_appender_attachable_remove_appender (XeltorAppenderAttachable *self, XeltorAppender *appender)
{
  ATT_CHECK ();
  g_return_if_fail (ATT_IFACE (self)->remove_appender != NULL);
  ATT_IFACE (self)->remove_appender (self, appender);
}
void
xeltor_appender_attachable_remove_appender_name (XeltorAppenderAttachable *self, const char *name)
{
  ATT_CHECK ();
  g_return_if_fail (ATT_IFACE (self)->remove_appender_name != NULL);
  ATT_IFACE (self)->remove_appender_name (self, name);
}

struct _XeltorAppenderAttachableImpl {
  GObject parent_instance;
  GPtrArray *appenders;
};

static XeltorAppenderAttachableImpl *
impl_of (XeltorAppenderAttachable *self)
{
  return XELTOR_APPENDER_ATTACHABLE_IMPL (self);
}
static void
impl_add (XeltorAppenderAttachable *base, XeltorAppender *appender)
{
  g_return_if_fail (appender);
  XeltorAppenderAttachableImpl *self = impl_of (base);
  if (!self->appenders)
    self->appenders = g_ptr_array_new_full (1, g_object_unref);
  g_ptr_array_add (self->appenders, g_object_ref (appender));
}
static const GPtrArray *
impl_get_all (XeltorAppenderAttachable *base)
{
  return impl_of (base)->appenders;
}
static XeltorAppender *
impl_get (XeltorAppenderAttachable *base, const char *name)
{
  XeltorAppenderAttachableImpl *self = impl_of (base);
  if (!self->appenders || !name)
    return nullptr;
  for (guint i = 0; i < self->appenders->len; i++)
    {
      XeltorAppender *a = XELTOR_APPENDER (g_ptr_array_index (self->appenders, i));
      if (g_strcmp0 (xeltor_appender_get_name (a), name) == 0)
        return XELTOR_APPENDER (g_object_ref (a));
    }
  return nullptr;
}
static gboolean
impl_is_attached (XeltorAppenderAttachable *base, XeltorAppender *appender)
{
  XeltorAppenderAttachableImpl *self = impl_of (base);
  if (!self->appenders || !appender)
    return FALSE;
  for (guint i = 0; i < self->appenders->len; i++)
    {
      if (g_ptr_array_index (self->appenders, i) == appender)
        return TRUE;
    }
  return FALSE;
}
static void
impl_remove_all (XeltorAppenderAttachable *base)
{
  XeltorAppenderAttachableImpl *self = impl_of (base);
  if (self->appenders)
    {
      g_ptr_array_unref (self->appenders);
      self->appenders = nullptr;
    }
}
static void
impl_remove (XeltorAppenderAttachable *base, XeltorAppender *appender)
{
  XeltorAppenderAttachableImpl *self = impl_of (base);
  if (self->appenders && appender)
    g_ptr_array_remove (self->appenders, appender);
}
static void
impl_remove_name (XeltorAppenderAttachable *base, const char *name)
{
  XeltorAppenderAttachableImpl *self = impl_of (base);
  if (!self->appenders || !name)
    return;
  for (guint i = 0; i < self->appenders->len; i++)
    {
      XeltorAppender *a = XELTOR_APPENDER (g_ptr_array_index (self->appenders, i));
      if (g_strcmp0 (xeltor_appender_get_name (a), name) == 0)
        {
          g_ptr_array_remove_index (self->appenders, i);
          return;
        }
    }
}
static void
impl_iface_init (XeltorAppenderAttachableInterface *iface)
{
  iface->add_appender = impl_add;
  iface->get_all_appenders = impl_get_all;
  iface->get_appender = impl_get;
  iface->is_attached = impl_is_attached;
  iface->remove_all_appenders = impl_remove_all;
  iface->remove_appender = impl_remove;
  iface->remove_appender_name = impl_remove_name;
}
G_DEFINE_FINAL_TYPE_WITH_CODE (XeltorAppenderAttachableImpl, xeltor_appender_attachable_impl, G_TYPE_OBJECT,
    G_IMPLEMENT_INTERFACE (XELTOR_TYPE_APPENDER_ATTACHABLE, impl_iface_init))
static void
impl_dispose (GObject *object)
{
  impl_remove_all (XELTOR_APPENDER_ATTACHABLE (object));
  G_OBJECT_CLASS (xeltor_appender_attachable_impl_parent_class)->dispose (object);
}
static void
xeltor_appender_attachable_impl_class_init (XeltorAppenderAttachableImplClass *klass)
{
  G_OBJECT_CLASS (klass)->dispose = impl_dispose;
}
static void
xeltor_appender_attachable_impl_init (XeltorAppenderAttachableImpl *)
{
}

XeltorAppenderAttachable *
xeltor_appender_attachable_impl_new (void)
{
  return XELTOR_APPENDER_ATTACHABLE (g_object_new (XELTOR_TYPE_APPENDER_ATTACHABLE_IMPL, nullptr));
}

int
xeltor_appender_attachable_impl_append_loop_on_appenders (
    XeltorAppenderAttachableImpl *self, XeltorLoggingEvent *event)
{
  g_return_val_if_fail (XELTOR_IS_APPENDER_ATTACHABLE_IMPL (self), 0);
  if (!self->appenders)
    return 0;
  for (guint i = 0; i < self->appenders->len; i++)
    {
      xeltor_appender_do_append (XELTOR_APPENDER (g_ptr_array_index (self->appenders, i)), event);
    }
  return static_cast<int> (self->appenders->len);
}
