/* Levels, logging events, diagnostic contexts, and the appender, layout,
 * filter and error-handler base classes of the logging framework. */
#ifndef XELTOR_CORE_H
#define XELTOR_CORE_H

#include <glib-object.h>
#include <stdarg.h>
#include <sys/time.h>

G_BEGIN_DECLS

/* ---- Levels ------------------------------------------------------------ */

#define XELTOR_TYPE_LEVEL (xeltor_level_get_type ())
G_DECLARE_DERIVABLE_TYPE (XeltorLevel, xeltor_level, XELTOR, LEVEL, GObject)

struct _XeltorLevelClass {
  GObjectClass parent_class;
  XeltorLevel *(*string_to_level) (const char *text);
  XeltorLevel *(*string_to_level_default) (
      const char *text, XeltorLevel *fallback);
  XeltorLevel *(*int_to_level) (int value);
  XeltorLevel *(*int_to_level_default) (int value, XeltorLevel *fallback);
  XeltorLevel *ALL, *TRACE, *DEBUG, *INFO, *WARN, *ERROR, *FATAL, *OFF;
};

XeltorLevel *xeltor_level_new (
    int level, const char *name, int syslog_equivalent);
int xeltor_level_to_int (const XeltorLevel *self);
const char *xeltor_level_to_string (const XeltorLevel *self);
int xeltor_level_get_syslog_equivalent (const XeltorLevel *self);
gboolean xeltor_level_equals (
    const XeltorLevel *first, const XeltorLevel *second);
gboolean xeltor_level_is_greater_or_equal (
    const XeltorLevel *first, const XeltorLevel *second);
XeltorLevel *xeltor_level_string_to_level (const char *text);
XeltorLevel *xeltor_level_string_to_level_default (
    const char *text, XeltorLevel *fallback);
XeltorLevel *xeltor_level_int_to_level (int value);
XeltorLevel *xeltor_level_int_to_level_default (
    int value, XeltorLevel *fallback);
XeltorLevel *xeltor_level_ALL (void);
XeltorLevel *xeltor_level_TRACE (void);
XeltorLevel *xeltor_level_DEBUG (void);
XeltorLevel *xeltor_level_INFO (void);
XeltorLevel *xeltor_level_WARN (void);
XeltorLevel *xeltor_level_ERROR (void);
XeltorLevel *xeltor_level_FATAL (void);
XeltorLevel *xeltor_level_OFF (void);

/* ---- Logging events ---------------------------------------------------- */

#define XELTOR_TYPE_LOGGING_EVENT (xeltor_logging_event_get_type ())
G_DECLARE_DERIVABLE_TYPE (
    XeltorLoggingEvent, xeltor_logging_event, XELTOR, LOGGING_EVENT, GObject)

struct _XeltorLoggingEventClass {
  GObjectClass parent_class;
  gint32 start_time;
};

XeltorLoggingEvent *xeltor_logging_event_new (const char *logger_name,
    XeltorLevel *level, const char *function_name, const char *file_name,
    const char *line_number, const char *format, va_list arguments)
    G_GNUC_PRINTF (6, 0);
XeltorLevel *xeltor_logging_event_get_level (XeltorLoggingEvent *self);
const char *xeltor_logging_event_get_logger_name (XeltorLoggingEvent *self);
const char *xeltor_logging_event_get_rendered_message (
    XeltorLoggingEvent *self);
const char *xeltor_logging_event_get_message (XeltorLoggingEvent *self);
const struct timeval *xeltor_logging_event_get_time_stamp (
    XeltorLoggingEvent *self);
const char *xeltor_logging_event_get_function_name (XeltorLoggingEvent *self);
const char *xeltor_logging_event_get_file_name (XeltorLoggingEvent *self);
const char *xeltor_logging_event_get_line_number (XeltorLoggingEvent *self);
const char *xeltor_logging_event_get_full_info (XeltorLoggingEvent *self);
const char *xeltor_logging_event_get_thread_name (XeltorLoggingEvent *self);
const char *xeltor_logging_event_get_ndc (XeltorLoggingEvent *self);
const char *xeltor_logging_event_get_mdc (
    XeltorLoggingEvent *self, const char *key);
const GArray *xeltor_logging_event_get_property_key_set (
    XeltorLoggingEvent *self);
void xeltor_logging_event_get_thread_copy (XeltorLoggingEvent *self);
void xeltor_logging_event_get_ndc_copy (XeltorLoggingEvent *self);
void xeltor_logging_event_get_mdc_copy (XeltorLoggingEvent *self);
gint32 xeltor_logging_event_get_start_time (void);
/* Milliseconds since the event class's start time, the "relative time"
 * that layouts print. */
long xeltor_logging_event_get_relative_time (XeltorLoggingEvent *self);

/* ---- Diagnostic contexts and thread names ------------------------------ */

#define XELTOR_TYPE_MDC (xeltor_mdc_get_type ())
G_DECLARE_FINAL_TYPE (XeltorMDC, xeltor_mdc, XELTOR, MDC, GObject)
#define XELTOR_TYPE_NDC (xeltor_ndc_get_type ())
G_DECLARE_FINAL_TYPE (XeltorNDC, xeltor_ndc, XELTOR, NDC, GObject)
#define XELTOR_TYPE_THREAD (xeltor_thread_get_type ())
G_DECLARE_FINAL_TYPE (XeltorThread, xeltor_thread, XELTOR, THREAD, GObject)

void xeltor_mdc_put (const char *key, const char *format, ...)
    G_GNUC_PRINTF (2, 3);
const char *xeltor_mdc_get (const char *key);
void xeltor_mdc_remove (const char *key);
GHashTable *xeltor_mdc_get_context (void);

void xeltor_ndc_push (const char *format, ...) G_GNUC_PRINTF (1, 2);
const char *xeltor_ndc_pop (void);
const char *xeltor_ndc_peek (void);
const char *xeltor_ndc_get (void);
int xeltor_ndc_size (void);
void xeltor_ndc_clear (void);
/* A deep copy of the calling thread's stack (an opaque array of entries). */
GArray *xeltor_ndc_clone (void);
void xeltor_ndc_inherit (GArray *stack);
void xeltor_ndc_remove (void);
void xeltor_ndc_set_max_depth (int depth);

const char *xeltor_thread_get_name (void);
void xeltor_thread_set_name (const char *name);

/* ---- Internal diagnostics ---------------------------------------------- */

void xeltor_log_debug (const char *format, ...) G_GNUC_PRINTF (1, 2);
void xeltor_log_debugv (const char *format, va_list arguments)
    G_GNUC_PRINTF (1, 0);
void xeltor_log_warn (const char *format, ...) G_GNUC_PRINTF (1, 2);
void xeltor_log_warnv (const char *format, va_list arguments)
    G_GNUC_PRINTF (1, 0);
void xeltor_log_error (const char *format, ...) G_GNUC_PRINTF (1, 2);
void xeltor_log_errorv (const char *format, va_list arguments)
    G_GNUC_PRINTF (1, 0);
void xeltor_set_internal_debugging (gboolean flag);
void xeltor_set_quiet_mode (gboolean flag);

/* ---- Layouts ----------------------------------------------------------- */

#define XELTOR_TYPE_LAYOUT (xeltor_layout_get_type ())
G_DECLARE_DERIVABLE_TYPE (XeltorLayout, xeltor_layout, XELTOR, LAYOUT, GObject)

struct _XeltorLayoutClass {
  GObjectClass parent_class;
  const char *(*format) (XeltorLayout *self, XeltorLoggingEvent *event);
  const char *(*get_content_type) (XeltorLayout *self);
  const char *(*get_header) (XeltorLayout *self);
  const char *(*get_footer) (XeltorLayout *self);
  void (*activate_options) (XeltorLayout *self);
};

const char *xeltor_layout_format (
    XeltorLayout *self, XeltorLoggingEvent *event);
const char *xeltor_layout_get_content_type (XeltorLayout *self);
const char *xeltor_layout_get_header (XeltorLayout *self);
const char *xeltor_layout_get_footer (XeltorLayout *self);
void xeltor_layout_activate_options (XeltorLayout *self);

/* ---- Filters ----------------------------------------------------------- */

#define XELTOR_FILTER_DENY (-1)
#define XELTOR_FILTER_NEUTRAL 0
#define XELTOR_FILTER_ACCEPT 1

#define XELTOR_TYPE_FILTER (xeltor_filter_get_type ())
G_DECLARE_DERIVABLE_TYPE (XeltorFilter, xeltor_filter, XELTOR, FILTER, GObject)

struct _XeltorFilterClass {
  GObjectClass parent_class;
  int (*decide) (XeltorFilter *self, XeltorLoggingEvent *event);
  void (*activate_options) (XeltorFilter *self);
};

int xeltor_filter_decide (XeltorFilter *self, XeltorLoggingEvent *event);
void xeltor_filter_activate_options (XeltorFilter *self);
XeltorFilter *xeltor_filter_get_next (XeltorFilter *self);
void xeltor_filter_set_next (XeltorFilter *self, XeltorFilter *filter);

/* ---- Error handlers ---------------------------------------------------- */

#define XELTOR_TYPE_ERROR_HANDLER (xeltor_error_handler_get_type ())
G_DECLARE_INTERFACE (
    XeltorErrorHandler, xeltor_error_handler, XELTOR, ERROR_HANDLER, GObject)

struct _XeltorErrorHandlerInterface {
  GTypeInterface parent_interface;
  void (*set_logger) (XeltorErrorHandler *self, GObject *logger);
  void (*error) (XeltorErrorHandler *self, XeltorLoggingEvent *event,
      const char *format, va_list arguments);
  void (*set_appender) (XeltorErrorHandler *self, GObject *appender);
  void (*set_backup_appender) (XeltorErrorHandler *self, GObject *appender);
};

void xeltor_error_handler_set_logger (
    XeltorErrorHandler *self, GObject *logger);
void xeltor_error_handler_error (XeltorErrorHandler *self,
    XeltorLoggingEvent *event, const char *format, ...) G_GNUC_PRINTF (3, 4);
void xeltor_error_handler_set_appender (
    XeltorErrorHandler *self, GObject *appender);
void xeltor_error_handler_set_backup_appender (
    XeltorErrorHandler *self, GObject *appender);

#define XELTOR_TYPE_ONLY_ONCE_ERROR_HANDLER                                   \
  (xeltor_only_once_error_handler_get_type ())
G_DECLARE_FINAL_TYPE (XeltorOnlyOnceErrorHandler,
    xeltor_only_once_error_handler, XELTOR, ONLY_ONCE_ERROR_HANDLER, GObject)
XeltorErrorHandler *xeltor_only_once_error_handler_new (void);

/* ---- Appenders --------------------------------------------------------- */

#define XELTOR_TYPE_APPENDER (xeltor_appender_get_type ())
G_DECLARE_DERIVABLE_TYPE (
    XeltorAppender, xeltor_appender, XELTOR, APPENDER, GObject)

struct _XeltorAppenderClass {
  GObjectClass parent_class;
  void (*add_filter) (XeltorAppender *self, XeltorFilter *filter);
  XeltorFilter *(*get_filter) (XeltorAppender *self);
  void (*close) (XeltorAppender *self);
  void (*append) (XeltorAppender *self, XeltorLoggingEvent *event);
  void (*do_append) (XeltorAppender *self, XeltorLoggingEvent *event);
  void (*set_name) (XeltorAppender *self, const char *name);
  const char *(*get_name) (XeltorAppender *self);
  void (*set_error_handler) (
      XeltorAppender *self, XeltorErrorHandler *handler);
  XeltorErrorHandler *(*get_error_handler) (XeltorAppender *self);
  void (*set_layout) (XeltorAppender *self, XeltorLayout *layout);
  XeltorLayout *(*get_layout) (XeltorAppender *self);
  gboolean (*requires_layout) (XeltorAppender *self);
  void (*activate_options) (XeltorAppender *self);
};

void xeltor_appender_add_filter (XeltorAppender *self, XeltorFilter *filter);
XeltorFilter *xeltor_appender_get_filter (XeltorAppender *self);
void xeltor_appender_close (XeltorAppender *self);
void xeltor_appender_append (XeltorAppender *self, XeltorLoggingEvent *event);
void xeltor_appender_do_append (
    XeltorAppender *self, XeltorLoggingEvent *event);
void xeltor_appender_set_name (XeltorAppender *self, const char *name);
const char *xeltor_appender_get_name (XeltorAppender *self);
void xeltor_appender_set_error_handler (
    XeltorAppender *self, XeltorErrorHandler *handler);
XeltorErrorHandler *xeltor_appender_get_error_handler (XeltorAppender *self);
void xeltor_appender_set_layout (XeltorAppender *self, XeltorLayout *layout);
XeltorLayout *xeltor_appender_get_layout (XeltorAppender *self);
gboolean xeltor_appender_requires_layout (XeltorAppender *self);
void xeltor_appender_activate_options (XeltorAppender *self);
void xeltor_appender_clear_filters (XeltorAppender *self);
XeltorFilter *xeltor_appender_get_first_filter (XeltorAppender *self);
gboolean xeltor_appender_is_as_severe_as (
    XeltorAppender *self, XeltorLevel *level);
void xeltor_appender_set_threshold (
    XeltorAppender *self, const char *threshold);
XeltorLevel *xeltor_appender_get_threshold (XeltorAppender *self);
gboolean xeltor_appender_get_closed (XeltorAppender *self);
void xeltor_appender_set_closed (XeltorAppender *self, gboolean closed);

/* ---- Objects that hold appenders --------------------------------------- */

#define XELTOR_TYPE_APPENDER_ATTACHABLE                                       \
  (xeltor_appender_attachable_get_type ())
G_DECLARE_INTERFACE (XeltorAppenderAttachable, xeltor_appender_attachable,
    XELTOR, APPENDER_ATTACHABLE, GObject)

struct _XeltorAppenderAttachableInterface {
  GTypeInterface parent_interface;
  void (*add_appender) (
      XeltorAppenderAttachable *self, XeltorAppender *appender);
  const GPtrArray *(*get_all_appenders) (XeltorAppenderAttachable *self);
  XeltorAppender *(*get_appender) (
      XeltorAppenderAttachable *self, const char *name);
  gboolean (*is_attached) (
      XeltorAppenderAttachable *self, XeltorAppender *appender);
  void (*remove_all_appenders) (XeltorAppenderAttachable *self);
  void (*remove_appender) (
      XeltorAppenderAttachable *self, XeltorAppender *appender);
  void (*remove_appender_name) (
      XeltorAppenderAttachable *self, const char *name);
};

void xeltor_appender_attachable_add_appender (
    XeltorAppenderAttachable *self, XeltorAppender *appender);
const GPtrArray *xeltor_appender_attachable_get_all_appenders (
    XeltorAppenderAttachable *self);
XeltorAppender *xeltor_appender_attachable_get_appender (
    XeltorAppenderAttachable *self, const char *name);
gboolean xeltor_appender_attachable_is_attached (
    XeltorAppenderAttachable *self, XeltorAppender *appender);
void xeltor_appender_attachable_remove_all_appenders (
    XeltorAppenderAttachable *self);
void xeltor_appender_attachable_remove_appender (
    XeltorAppenderAttachable *self, XeltorAppender *appender);
void xeltor_appender_attachable_remove_appender_name (
    XeltorAppenderAttachable *self, const char *name);

#define XELTOR_TYPE_APPENDER_ATTACHABLE_IMPL                                  \
  (xeltor_appender_attachable_impl_get_type ())
G_DECLARE_FINAL_TYPE (XeltorAppenderAttachableImpl,
    xeltor_appender_attachable_impl, XELTOR, APPENDER_ATTACHABLE_IMPL, GObject)
XeltorAppenderAttachable *xeltor_appender_attachable_impl_new (void);
int xeltor_appender_attachable_impl_append_loop_on_appenders (
    XeltorAppenderAttachableImpl *self, XeltorLoggingEvent *event);

G_END_DECLS

#endif
