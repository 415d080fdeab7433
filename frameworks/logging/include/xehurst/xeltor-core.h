/* Levels, logging events, diagnostic contexts, and the appender, layout,
 * filter and error-handler base classes of the logging framework.
 * Nothing here returns a GError: misuse (a NULL or wrong-typed object)
 * gives a GLib critical and a neutral return (NULL, 0, FALSE), and runtime
 * problems go to the framework's own diagnostics (xeltor_log_error) or an
 * appender's error handler.  Getters return what the object owns (no new
 * reference, no copy) unless said otherwise.  */
#ifndef XELTOR_CORE_H
#define XELTOR_CORE_H

#include <glib-object.h>
#include <stdarg.h>
#include <sys/time.h>

G_BEGIN_DECLS

/* ---- Levels ------------------------------------------------------------ */

/* The level class holds the conversions a subclass may replace and the
   eight standard levels, made once by the base class, shared by every
   subclass and owned by the class (never unref them). */
#define XELTOR_TYPE_LEVEL (xeltor_level_get_type ())
G_DECLARE_DERIVABLE_TYPE (XeltorLevel, xeltor_level, XELTOR, LEVEL, GObject)

struct _XeltorLevelClass {
  GObjectClass parent_class;
  XeltorLevel *(*string_to_level) (const char *text);
  XeltorLevel *(*string_to_level_default) (const char *text, XeltorLevel *fallback);
  XeltorLevel *(*int_to_level) (int value);
  XeltorLevel *(*int_to_level_default) (int value, XeltorLevel *fallback);
  XeltorLevel *ALL, *TRACE, *DEBUG, *INFO, *WARN, *ERROR, *FATAL, *OFF;
};

/* Levels: a number, a name and a syslog severity.  The eight standard
   levels (xeltor_level_ALL () ... xeltor_level_OFF (), from INT_MIN through
   5000, 10000, ... 50000 to INT_MAX) belong to the level class and live as
   long as the process: the caller does not own them.  new returns a new
   level the caller owns.  equals and is_greater_or_equal compare numbers.
   string_to_level finds a standard level by name, ignoring case, and
   int_to_level by number; both return a standard level (not a new
   reference), DEBUG when nothing matches (or NULL TEXT), or FALLBACK for
   the _default variants (returned as given).  */
/**
 * xeltor_level_new:
 * @level: the level's number
 * @name: (nullable): the level's name, copied
 * @syslog_equivalent: its syslog severity
 *
 * A new level; the caller owns it.
 *
 * Returns: (transfer full): the level
 */
XeltorLevel *xeltor_level_new (int level, const char *name, int syslog_equivalent);
/**
 * xeltor_level_to_int:
 * @self: a #XeltorLevel
 *
 * The level's number.
 */
int xeltor_level_to_int (const XeltorLevel *self);
/**
 * xeltor_level_to_string:
 * @self: a #XeltorLevel
 *
 * The level's name, owned by the level.
 *
 * Returns: (transfer none) (nullable): the name, NULL for a level made
 *   without one
 */
const char *xeltor_level_to_string (const XeltorLevel *self);
/**
 * xeltor_level_get_syslog_equivalent:
 * @self: a #XeltorLevel
 *
 * The level's syslog severity.
 */
int xeltor_level_get_syslog_equivalent (const XeltorLevel *self);
/**
 * xeltor_level_equals:
 * @first: a level
 * @second: the other level
 *
 * Whether both levels have the same number.
 */
gboolean xeltor_level_equals (const XeltorLevel *first, const XeltorLevel *second);
/**
 * xeltor_level_is_greater_or_equal:
 * @first: the level compared against @second
 * @second: the other level
 *
 * Whether the first level's number is at or above the second's.
 */
gboolean xeltor_level_is_greater_or_equal (const XeltorLevel *first, const XeltorLevel *second);
/**
 * xeltor_level_string_to_level:
 * @text: (nullable): a level name, or NULL
 *
 * The standard level named @text, ignoring case; DEBUG when nothing
 * matches.
 *
 * Returns: (transfer none): the level
 */
XeltorLevel *xeltor_level_string_to_level (const char *text);
/**
 * xeltor_level_string_to_level_default:
 * @text: (nullable): a level name, or NULL
 * @fallback: (nullable) (transfer none): what to return when nothing matches
 *
 * The standard level named @text, ignoring case; @fallback (as given)
 * when nothing matches.
 *
 * Returns: (transfer none) (nullable): the level, or @fallback
 */
XeltorLevel *xeltor_level_string_to_level_default (const char *text, XeltorLevel *fallback);
/**
 * xeltor_level_int_to_level:
 * @value: a level number
 *
 * The standard level of @value; DEBUG when nothing matches.
 *
 * Returns: (transfer none): the level
 */
XeltorLevel *xeltor_level_int_to_level (int value);
/**
 * xeltor_level_int_to_level_default:
 * @value: a level number
 * @fallback: (nullable) (transfer none): what to return when nothing matches
 *
 * The standard level of @value; @fallback (as given) when nothing matches.
 *
 * Returns: (transfer none) (nullable): the level, or @fallback
 */
XeltorLevel *xeltor_level_int_to_level_default (int value, XeltorLevel *fallback);
/**
 * xeltor_level_ALL:
 *
 * The standard level ALL, owned by the level class.
 *
 * Returns: (transfer none): the level
 */
XeltorLevel *xeltor_level_ALL (void);
/**
 * xeltor_level_TRACE:
 *
 * The standard level TRACE, owned by the level class.
 *
 * Returns: (transfer none): the level
 */
XeltorLevel *xeltor_level_TRACE (void);
/**
 * xeltor_level_DEBUG:
 *
 * The standard level DEBUG, owned by the level class.
 *
 * Returns: (transfer none): the level
 */
XeltorLevel *xeltor_level_DEBUG (void);
/**
 * xeltor_level_INFO:
 *
 * The standard level INFO, owned by the level class.
 *
 * Returns: (transfer none): the level
 */
XeltorLevel *xeltor_level_INFO (void);
/**
 * xeltor_level_WARN:
 *
 * The standard level WARN, owned by the level class.
 *
 * Returns: (transfer none): the level
 */
XeltorLevel *xeltor_level_WARN (void);
/**
 * xeltor_level_ERROR:
 *
 * The standard level ERROR, owned by the level class.
 *
 * Returns: (transfer none): the level
 */
XeltorLevel *xeltor_level_ERROR (void);
/**
 * xeltor_level_FATAL:
 *
 * The standard level FATAL, owned by the level class.
 *
 * Returns: (transfer none): the level
 */
XeltorLevel *xeltor_level_FATAL (void);
/**
 * xeltor_level_OFF:
 *
 * The standard level OFF, owned by the level class.
 *
 * Returns: (transfer none): the level
 */
XeltorLevel *xeltor_level_OFF (void);

/* ---- Logging events ---------------------------------------------------- */

/* The event class keeps, in @start_time, the wall-clock milliseconds of
   its first use: the start that relative times count from. */
#define XELTOR_TYPE_LOGGING_EVENT (xeltor_logging_event_get_type ())
G_DECLARE_DERIVABLE_TYPE (XeltorLoggingEvent, xeltor_logging_event, XELTOR, LOGGING_EVENT, GObject)

struct _XeltorLoggingEventClass {
  GObjectClass parent_class;
  gint32 start_time;
};

/* Logging events: one message of one logger at one level.  new returns an
   event the caller owns (NULL when the message cannot be formatted); it
   copies LOGGER_NAME, references LEVEL (may be NULL) and formats FORMAT
   with ARGUMENTS (NULL FORMAT: no message), but keeps FUNCTION_NAME,
   FILE_NAME and LINE_NUMBER as given, so they must outlive the event
   (string literals, normally).  The time stamp is taken at creation.  */
/**
 * xeltor_logging_event_new: (skip)
 * @logger_name: (nullable): the logger's name, copied
 * @level: (nullable) (transfer none): the level, referenced; or NULL
 * @function_name: (nullable): the calling function, kept as given
 * @file_name: (nullable): the calling file, kept as given
 * @line_number: (nullable): the calling line, kept as given
 * @format: (nullable): the message's printf format, NULL for no message
 * @arguments: the arguments of @format
 *
 * A new event, with the time stamp taken now; the caller owns it.
 *
 * Returns: (transfer full) (nullable): the event, NULL when the message
 *   cannot be formatted
 */
XeltorLoggingEvent *xeltor_logging_event_new (const char *logger_name, XeltorLevel *level,
    const char *function_name, const char *file_name, const char *line_number, const char *format,
    va_list arguments) G_GNUC_PRINTF (6, 0);
/* Getters return what the event owns.  get_message is the same as
   get_rendered_message (NULL without a message).  get_function_name,
   get_file_name and get_line_number return "?" when not given;
   get_full_info is "FUNCTION(FILE:LINE)".  get_thread_name, get_ndc and
   get_mdc return the copies taken by the get_*_copy calls, or else the
   calling thread's current values (strings the thread's context owns,
   valid until that context changes).  get_property_key_set returns an
   array of the MDC keys (char *) that the event owns, replaced by the next
   call unless the MDC was copied; NULL when the MDC is empty.  get_*_copy
   take a copy of the calling thread's name, NDC or MDC into the event
   (once), for events handed to another thread.  get_start_time is the
   event class's start time in milliseconds (wrapping 32-bit).  */
/**
 * xeltor_logging_event_get_level:
 * @self: a #XeltorLoggingEvent
 *
 * The event's level.
 *
 * Returns: (transfer none) (nullable): the level, NULL when none was given
 */
XeltorLevel *xeltor_logging_event_get_level (XeltorLoggingEvent *self);
/**
 * xeltor_logging_event_get_logger_name:
 * @self: a #XeltorLoggingEvent
 *
 * The event's logger name.
 *
 * Returns: (transfer none) (nullable): the name
 */
const char *xeltor_logging_event_get_logger_name (XeltorLoggingEvent *self);
/**
 * xeltor_logging_event_get_rendered_message:
 * @self: a #XeltorLoggingEvent
 *
 * The formatted message.
 *
 * Returns: (transfer none) (nullable): the message, NULL without one
 */
const char *xeltor_logging_event_get_rendered_message (XeltorLoggingEvent *self);
/**
 * xeltor_logging_event_get_message:
 * @self: a #XeltorLoggingEvent
 *
 * The same as xeltor_logging_event_get_rendered_message().
 *
 * Returns: (transfer none) (nullable): the message, NULL without one
 */
const char *xeltor_logging_event_get_message (XeltorLoggingEvent *self);
/**
 * xeltor_logging_event_get_time_stamp:
 * @self: a #XeltorLoggingEvent
 *
 * The time the event was made.
 *
 * Returns: (transfer none): the time stamp
 */
const struct timeval *xeltor_logging_event_get_time_stamp (XeltorLoggingEvent *self);
/**
 * xeltor_logging_event_get_function_name:
 * @self: a #XeltorLoggingEvent
 *
 * The calling function, "?" when not given.
 *
 * Returns: (transfer none): the calling function
 */
const char *xeltor_logging_event_get_function_name (XeltorLoggingEvent *self);
/**
 * xeltor_logging_event_get_file_name:
 * @self: a #XeltorLoggingEvent
 *
 * The calling file, "?" when not given.
 *
 * Returns: (transfer none): the calling file
 */
const char *xeltor_logging_event_get_file_name (XeltorLoggingEvent *self);
/**
 * xeltor_logging_event_get_line_number:
 * @self: a #XeltorLoggingEvent
 *
 * The calling line, "?" when not given.
 *
 * Returns: (transfer none): the calling line
 */
const char *xeltor_logging_event_get_line_number (XeltorLoggingEvent *self);
/**
 * xeltor_logging_event_get_full_info:
 * @self: a #XeltorLoggingEvent
 *
 * "FUNCTION(FILE:LINE)".
 *
 * Returns: (transfer none): the location
 */
const char *xeltor_logging_event_get_full_info (XeltorLoggingEvent *self);
/**
 * xeltor_logging_event_get_thread_name:
 * @self: a #XeltorLoggingEvent
 *
 * The copy taken by xeltor_logging_event_get_thread_copy(), or else the
 * calling thread's name.
 *
 * Returns: (transfer none) (nullable): the thread's name
 */
const char *xeltor_logging_event_get_thread_name (XeltorLoggingEvent *self);
/**
 * xeltor_logging_event_get_ndc:
 * @self: a #XeltorLoggingEvent
 *
 * The copy taken by xeltor_logging_event_get_ndc_copy(), or else the
 * calling thread's NDC.
 *
 * Returns: (transfer none) (nullable): the NDC, NULL when empty
 */
const char *xeltor_logging_event_get_ndc (XeltorLoggingEvent *self);
/**
 * xeltor_logging_event_get_mdc:
 * @self: a #XeltorLoggingEvent
 * @key: the key
 *
 * The value of @key in the copy taken by
 * xeltor_logging_event_get_mdc_copy(), or else in the calling thread's MDC.
 *
 * Returns: (transfer none) (nullable): the value, or NULL
 */
const char *xeltor_logging_event_get_mdc (XeltorLoggingEvent *self, const char *key);
/**
 * xeltor_logging_event_get_property_key_set:
 * @self: a #XeltorLoggingEvent
 *
 * The MDC keys, owned by the event and replaced by the next call unless
 * the MDC was copied.
 *
 * Returns: (transfer none) (element-type utf8) (nullable): the keys, NULL
 *   when the MDC is empty
 */
const GArray *xeltor_logging_event_get_property_key_set (XeltorLoggingEvent *self);
/**
 * xeltor_logging_event_get_thread_copy:
 * @self: an event to hand to another thread
 *
 * Copies the calling thread's name into the event, once; later calls keep the first copy.
 */
void xeltor_logging_event_get_thread_copy (XeltorLoggingEvent *self);
/**
 * xeltor_logging_event_get_ndc_copy:
 * @self: an event to hand to another thread
 *
 * Copies the calling thread's NDC into the event, once.
 */
void xeltor_logging_event_get_ndc_copy (XeltorLoggingEvent *self);
/**
 * xeltor_logging_event_get_mdc_copy:
 * @self: an event to hand to another thread
 *
 * Copies the calling thread's MDC into the event, once.
 */
void xeltor_logging_event_get_mdc_copy (XeltorLoggingEvent *self);
gint32 xeltor_logging_event_get_start_time (void);
/**
 * xeltor_logging_event_get_relative_time:
 * @self: a #XeltorLoggingEvent
 *
 * Milliseconds since the event class's start time, the "relative time" that layouts print.
 */
long xeltor_logging_event_get_relative_time (XeltorLoggingEvent *self);

/* ---- Diagnostic contexts and thread names ------------------------------ */

#define XELTOR_TYPE_MDC (xeltor_mdc_get_type ())
G_DECLARE_FINAL_TYPE (XeltorMDC, xeltor_mdc, XELTOR, MDC, GObject)
#define XELTOR_TYPE_NDC (xeltor_ndc_get_type ())
G_DECLARE_FINAL_TYPE (XeltorNDC, xeltor_ndc, XELTOR, NDC, GObject)
#define XELTOR_TYPE_THREAD (xeltor_thread_get_type ())
G_DECLARE_FINAL_TYPE (XeltorThread, xeltor_thread, XELTOR, THREAD, GObject)

/* Mapped diagnostic context: the calling thread's map of keys to strings.
   put stores a copy of KEY and the formatted value, replacing any old one.
   get returns the map's own string (valid until the key is changed), or
   NULL.  remove drops KEY.  get_context returns the thread's own hash
   table (not a copy).  */
/**
 * xeltor_mdc_put: (skip)
 * @key: the key, copied
 * @format: the value's printf format
 * @...: the arguments of @format
 *
 * Stores @key and the formatted value, replacing any old one.
 */
void xeltor_mdc_put (const char *key, const char *format, ...) G_GNUC_PRINTF (2, 3);
/**
 * xeltor_mdc_get:
 * @key: the key
 *
 * The map's own string of @key, valid until the key is changed.
 *
 * Returns: (transfer none) (nullable): the value, or NULL
 */
const char *xeltor_mdc_get (const char *key);
/**
 * xeltor_mdc_remove:
 * @key: the key
 *
 * Drops @key.
 */
void xeltor_mdc_remove (const char *key);
/**
 * xeltor_mdc_get_context:
 *
 * The calling thread's own hash table (not a copy).
 *
 * Returns: (transfer none) (element-type utf8 utf8): the map
 */
GHashTable *xeltor_mdc_get_context (void);

/* Nested diagnostic context: the calling thread's stack of messages.
   push adds the formatted message; pop removes the top and returns it,
   valid until the next pop in the thread (NULL when empty); peek returns
   the top message and get all messages joined by spaces, both owned by
   the stack (NULL when empty).  size is the depth; clear empties the stack
   and set_max_depth cuts it down to DEPTH.  clone returns a copy the caller
   owns (g_array_unref), to hand to another thread's inherit, which takes
   ownership of STACK.  remove drops the thread's stack altogether.  */
/**
 * xeltor_ndc_push: (skip)
 * @format: the message's printf format
 * @...: the arguments of @format
 *
 * Pushes the formatted message.
 */
void xeltor_ndc_push (const char *format, ...) G_GNUC_PRINTF (1, 2);
/**
 * xeltor_ndc_pop:
 *
 * Removes the top message and returns it, valid until the next pop in the
 * thread.
 *
 * Returns: (transfer none) (nullable): the message, NULL when empty
 */
const char *xeltor_ndc_pop (void);
/**
 * xeltor_ndc_peek:
 *
 * The top message, owned by the stack.
 *
 * Returns: (transfer none) (nullable): the message, NULL when empty
 */
const char *xeltor_ndc_peek (void);
/**
 * xeltor_ndc_get:
 *
 * All messages joined by spaces, owned by the stack.
 *
 * Returns: (transfer none) (nullable): the messages, NULL when empty
 */
const char *xeltor_ndc_get (void);
int xeltor_ndc_size (void);
void xeltor_ndc_clear (void);
/**
 * xeltor_ndc_clone: (skip)
 *
 * A deep copy of the calling thread's stack (an opaque array of entries)
 * the caller owns (g_array_unref), for another thread's
 * xeltor_ndc_inherit().
 *
 * Returns: (transfer full): the copy
 */
GArray *xeltor_ndc_clone (void);
/**
 * xeltor_ndc_inherit: (skip)
 * @stack: (transfer full): a stack from xeltor_ndc_clone()
 *
 * Makes @stack the calling thread's stack, taking ownership of it.
 */
void xeltor_ndc_inherit (GArray *stack);
void xeltor_ndc_remove (void);
/**
 * xeltor_ndc_set_max_depth:
 * @depth: the most messages to keep; a deeper stack loses its top ones, a negative depth changes
 *   nothing
 *
 * Cuts the calling thread's stack down to @depth messages.
 */
void xeltor_ndc_set_max_depth (int depth);

/* The calling thread's name for the logs: the name set, else "threadN"
   given on first use; returned as the thread's own string.  set_name
   stores a copy.  */
/**
 * xeltor_thread_get_name:
 *
 * The calling thread's name, the thread's own string.
 *
 * Returns: (transfer none): the name
 */
const char *xeltor_thread_get_name (void);
/**
 * xeltor_thread_set_name:
 * @name: (nullable): the name, copied
 *
 * Sets the calling thread's name.
 */
void xeltor_thread_set_name (const char *name);

/* ---- Internal diagnostics ---------------------------------------------- */

/* The framework's own diagnostics.  log_debug writes "xeltor: TEXT" to
   standard output only with internal debugging on; log_warn and log_error
   write "xeltor:WARN TEXT" and "xeltor:ERROR TEXT" to standard error.
   Quiet mode silences all three.  Both switches are process-wide.  */
/**
 * xeltor_log_debug: (skip)
 * @format: the printf format
 * @...: the arguments of @format
 *
 * Writes the framework's own debugging diagnostic.
 */
void xeltor_log_debug (const char *format, ...) G_GNUC_PRINTF (1, 2);
/**
 * xeltor_log_debugv: (skip)
 * @format: the printf format
 * @arguments: the arguments of @format
 *
 * Writes the framework's own debugging diagnostic.
 */
void xeltor_log_debugv (const char *format, va_list arguments) G_GNUC_PRINTF (1, 0);
/**
 * xeltor_log_warn: (skip)
 * @format: the printf format
 * @...: the arguments of @format
 *
 * Writes the framework's own warning.
 */
void xeltor_log_warn (const char *format, ...) G_GNUC_PRINTF (1, 2);
/**
 * xeltor_log_warnv: (skip)
 * @format: the printf format
 * @arguments: the arguments of @format
 *
 * Writes the framework's own warning.
 */
void xeltor_log_warnv (const char *format, va_list arguments) G_GNUC_PRINTF (1, 0);
/**
 * xeltor_log_error: (skip)
 * @format: the printf format
 * @...: the arguments of @format
 *
 * Writes the framework's own error.
 */
void xeltor_log_error (const char *format, ...) G_GNUC_PRINTF (1, 2);
/**
 * xeltor_log_errorv: (skip)
 * @format: the printf format
 * @arguments: the arguments of @format
 *
 * Writes the framework's own error.
 */
void xeltor_log_errorv (const char *format, va_list arguments) G_GNUC_PRINTF (1, 0);
/**
 * xeltor_set_internal_debugging:
 * @flag: whether xeltor_log_debug() writes its diagnostics, for the whole process
 *
 * Turns the framework's debugging diagnostics on or off.
 */
void xeltor_set_internal_debugging (gboolean flag);
/**
 * xeltor_set_quiet_mode:
 * @flag: whether the framework's own diagnostics are all silenced, for the whole process
 *
 * Turns quiet mode on or off.
 */
void xeltor_set_quiet_mode (gboolean flag);

/* ---- Layouts ----------------------------------------------------------- */

/* The layout class: a subclass implements format and may give a content
   type, a header, a footer and options. */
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

/* Layouts turn events into text.  format returns text the layout owns,
   valid until the next call on it (NULL when the class has no format).
   The base class's content type is "text/plain" and it has no header or
   footer (NULL); activate_options does nothing.  */
/**
 * xeltor_layout_format:
 * @self: a #XeltorLayout
 * @event: the event
 *
 * The event's text, owned by the layout, valid until the next call on it.
 *
 * Returns: (transfer none) (nullable): the text, NULL when the class has no
 *   format
 */
const char *xeltor_layout_format (XeltorLayout *self, XeltorLoggingEvent *event);
/**
 * xeltor_layout_get_content_type:
 * @self: a #XeltorLayout
 *
 * The layout's content type, "text/plain" for the base class.
 *
 * Returns: (transfer none) (nullable): the content type
 */
const char *xeltor_layout_get_content_type (XeltorLayout *self);
/**
 * xeltor_layout_get_header:
 * @self: a #XeltorLayout
 *
 * The layout's header.
 *
 * Returns: (transfer none) (nullable): the header, NULL when none
 */
const char *xeltor_layout_get_header (XeltorLayout *self);
/**
 * xeltor_layout_get_footer:
 * @self: a #XeltorLayout
 *
 * The layout's footer.
 *
 * Returns: (transfer none) (nullable): the footer, NULL when none
 */
const char *xeltor_layout_get_footer (XeltorLayout *self);
/**
 * xeltor_layout_activate_options:
 * @self: a #XeltorLayout
 *
 * Applies the options set on the layout; the base class does nothing.
 */
void xeltor_layout_activate_options (XeltorLayout *self);

/* ---- Filters ----------------------------------------------------------- */

#define XELTOR_FILTER_DENY (-1)
#define XELTOR_FILTER_NEUTRAL 0
#define XELTOR_FILTER_ACCEPT 1

/* The filter class: a subclass implements decide (one of the three
   values above) and may take options. */
#define XELTOR_TYPE_FILTER (xeltor_filter_get_type ())
G_DECLARE_DERIVABLE_TYPE (XeltorFilter, xeltor_filter, XELTOR, FILTER, GObject)

struct _XeltorFilterClass {
  GObjectClass parent_class;
  int (*decide) (XeltorFilter *self, XeltorLoggingEvent *event);
  void (*activate_options) (XeltorFilter *self);
};

/* Filters form a chain; each decides DENY, NEUTRAL (ask the next) or
   ACCEPT for an event.  decide calls the class's method (NEUTRAL without
   one).  set_next references FILTER (NULL ends the chain) and drops the
   previous next filter; get_next returns it without a new reference.  */
/**
 * xeltor_filter_decide:
 * @self: a #XeltorFilter
 * @event: the event
 *
 * The class's decision on @event, NEUTRAL without a method.
 */
int xeltor_filter_decide (XeltorFilter *self, XeltorLoggingEvent *event);
/**
 * xeltor_filter_activate_options:
 * @self: a #XeltorFilter
 *
 * Applies the options set on the filter through the class's method.
 */
void xeltor_filter_activate_options (XeltorFilter *self);
/**
 * xeltor_filter_get_next:
 * @self: a #XeltorFilter
 *
 * The next filter, without a new reference.
 *
 * Returns: (transfer none) (nullable): the filter, NULL at the end
 */
XeltorFilter *xeltor_filter_get_next (XeltorFilter *self);
/**
 * xeltor_filter_set_next:
 * @self: a #XeltorFilter
 * @filter: (nullable) (transfer none): the next filter, referenced; NULL
 *   ends the chain
 *
 * Sets the next filter, dropping the previous one.
 */
void xeltor_filter_set_next (XeltorFilter *self, XeltorFilter *filter);

/* ---- Error handlers ---------------------------------------------------- */

/* The interface that the library's appenders report their own failures
   to. */
#define XELTOR_TYPE_ERROR_HANDLER (xeltor_error_handler_get_type ())
G_DECLARE_INTERFACE (XeltorErrorHandler, xeltor_error_handler, XELTOR, ERROR_HANDLER, GObject)

struct _XeltorErrorHandlerInterface {
  GTypeInterface parent_interface;
  void (*set_logger) (XeltorErrorHandler *self, GObject *logger);
  void (*error) (XeltorErrorHandler *self, XeltorLoggingEvent *event, const char *format, va_list arguments);
  void (*set_appender) (XeltorErrorHandler *self, GObject *appender);
  void (*set_backup_appender) (XeltorErrorHandler *self, GObject *appender);
};

/* Error handlers report an appender's failures.  Each call goes to the
   implementation and does nothing when it lacks the method.  The
   only-once handler (new returns one the caller owns) writes the first
   error with xeltor_log_error and ignores the rest.  */
/**
 * xeltor_error_handler_set_logger:
 * @self: a #XeltorErrorHandler
 * @logger: the logger
 *
 * Tells the handler the logger it serves.
 */
void xeltor_error_handler_set_logger (XeltorErrorHandler *self, GObject *logger);
/**
 * xeltor_error_handler_error: (skip)
 * @self: a #XeltorErrorHandler
 * @event: (nullable): the event that failed, or NULL
 * @format: the message's printf format
 * @...: the arguments of @format
 *
 * Reports a failure.
 */
void xeltor_error_handler_error (XeltorErrorHandler *self, XeltorLoggingEvent *event, const char *format, ...)
    G_GNUC_PRINTF (3, 4);
/**
 * xeltor_error_handler_set_appender:
 * @self: a #XeltorErrorHandler
 * @appender: the appender
 *
 * Tells the handler the appender it serves.
 */
void xeltor_error_handler_set_appender (XeltorErrorHandler *self, GObject *appender);
/**
 * xeltor_error_handler_set_backup_appender:
 * @self: a #XeltorErrorHandler
 * @appender: the appender
 *
 * Tells the handler an appender to fall back on.
 */
void xeltor_error_handler_set_backup_appender (XeltorErrorHandler *self, GObject *appender);

/* The error handler every appender starts with: it prints the first
   error it is given to the library's own error output and ignores every
   later one.  new returns a handler the caller owns. */
#define XELTOR_TYPE_ONLY_ONCE_ERROR_HANDLER (xeltor_only_once_error_handler_get_type ())
G_DECLARE_FINAL_TYPE (
    XeltorOnlyOnceErrorHandler, xeltor_only_once_error_handler, XELTOR, ONLY_ONCE_ERROR_HANDLER, GObject)
/**
 * xeltor_only_once_error_handler_new:
 *
 * A new only-once handler; the caller owns it.
 *
 * Returns: (transfer full): the handler
 */
XeltorErrorHandler *xeltor_only_once_error_handler_new (void);

/* ---- Appenders --------------------------------------------------------- */

/* The appender class; what each method does is told below, with the
   calls that dispatch to them. */
#define XELTOR_TYPE_APPENDER (xeltor_appender_get_type ())
G_DECLARE_DERIVABLE_TYPE (XeltorAppender, xeltor_appender, XELTOR, APPENDER, GObject)

struct _XeltorAppenderClass {
  GObjectClass parent_class;
  void (*add_filter) (XeltorAppender *self, XeltorFilter *filter);
  XeltorFilter *(*get_filter) (XeltorAppender *self);
  void (*close) (XeltorAppender *self);
  void (*append) (XeltorAppender *self, XeltorLoggingEvent *event);
  void (*do_append) (XeltorAppender *self, XeltorLoggingEvent *event);
  void (*set_name) (XeltorAppender *self, const char *name);
  const char *(*get_name) (XeltorAppender *self);
  void (*set_error_handler) (XeltorAppender *self, XeltorErrorHandler *handler);
  XeltorErrorHandler *(*get_error_handler) (XeltorAppender *self);
  void (*set_layout) (XeltorAppender *self, XeltorLayout *layout);
  XeltorLayout *(*get_layout) (XeltorAppender *self);
  gboolean (*requires_layout) (XeltorAppender *self);
  void (*activate_options) (XeltorAppender *self);
};

/* Appenders write events somewhere.  The public calls dispatch to the
   class methods; the base class provides all but append, close and
   requires_layout (which do nothing or return FALSE until a subclass
   implements them).  do_append, thread-safe, logs an error and drops the
   event when the appender is closed, drops events below the threshold,
   runs the filter chain (a DENY drops, an ACCEPT stops the chain) and then
   calls append.  add_filter appends FILTER to the chain (the chain
   references it); get_filter and get_first_filter return the first filter
   without a new reference; clear_filters drops the chain.  set_name
   copies NAME.  set_layout and set_error_handler reference the new object
   and drop the old one (a NULL handler is refused with a warning; each
   appender starts with an only-once handler); their getters return no new
   reference.  set_threshold takes a level name (as
   xeltor_level_string_to_level; NULL: no threshold) and get_threshold
   returns the level, NULL when none.  is_as_severe_as is TRUE without a
   threshold, else for a LEVEL at or above it.  get_closed and set_closed
   read and set the closed flag that subclasses' close sets.  */
/**
 * xeltor_appender_add_filter:
 * @self: a #XeltorAppender
 * @filter: (transfer none): the filter, referenced by the chain
 *
 * Appends @filter to the chain.
 */
void xeltor_appender_add_filter (XeltorAppender *self, XeltorFilter *filter);
/**
 * xeltor_appender_get_filter:
 * @self: a #XeltorAppender
 *
 * The first filter, without a new reference.
 *
 * Returns: (transfer none) (nullable): the filter, NULL when none
 */
XeltorFilter *xeltor_appender_get_filter (XeltorAppender *self);
/**
 * xeltor_appender_close:
 * @self: a #XeltorAppender
 *
 * Closes the appender through the class's method; the base class has none.
 */
void xeltor_appender_close (XeltorAppender *self);
/**
 * xeltor_appender_append:
 * @self: a #XeltorAppender
 * @event: the event
 *
 * Class method: writes @event, without the checks.
 */
void xeltor_appender_append (XeltorAppender *self, XeltorLoggingEvent *event);
/**
 * xeltor_appender_do_append:
 * @self: a #XeltorAppender
 * @event: the event
 *
 * Writes @event after the closed, threshold and filter checks.
 */
void xeltor_appender_do_append (XeltorAppender *self, XeltorLoggingEvent *event);
/**
 * xeltor_appender_set_name:
 * @self: a #XeltorAppender
 * @name: (nullable): the name, copied
 *
 * Sets the appender's name.
 */
void xeltor_appender_set_name (XeltorAppender *self, const char *name);
/**
 * xeltor_appender_get_name:
 * @self: a #XeltorAppender
 *
 * The appender's name.
 *
 * Returns: (transfer none) (nullable): the name, NULL when none is set
 */
const char *xeltor_appender_get_name (XeltorAppender *self);
/**
 * xeltor_appender_set_error_handler:
 * @self: a #XeltorAppender
 * @handler: (transfer none): the handler, referenced
 *
 * Replaces the error handler.
 */
void xeltor_appender_set_error_handler (XeltorAppender *self, XeltorErrorHandler *handler);
/**
 * xeltor_appender_get_error_handler:
 * @self: a #XeltorAppender
 *
 * The error handler, without a new reference.
 *
 * Returns: (transfer none): the handler
 */
XeltorErrorHandler *xeltor_appender_get_error_handler (XeltorAppender *self);
/**
 * xeltor_appender_set_layout:
 * @self: a #XeltorAppender
 * @layout: (nullable) (transfer none): the layout, referenced; or NULL
 *
 * Replaces the layout.
 */
void xeltor_appender_set_layout (XeltorAppender *self, XeltorLayout *layout);
/**
 * xeltor_appender_get_layout:
 * @self: a #XeltorAppender
 *
 * The layout, without a new reference.
 *
 * Returns: (transfer none) (nullable): the layout, NULL when none is set
 */
XeltorLayout *xeltor_appender_get_layout (XeltorAppender *self);
/**
 * xeltor_appender_requires_layout:
 * @self: a #XeltorAppender
 *
 * Whether the appender needs a layout; FALSE unless a subclass says otherwise.
 */
gboolean xeltor_appender_requires_layout (XeltorAppender *self);
/**
 * xeltor_appender_activate_options:
 * @self: a #XeltorAppender
 *
 * Applies the options set on the appender.
 */
void xeltor_appender_activate_options (XeltorAppender *self);
/**
 * xeltor_appender_clear_filters:
 * @self: a #XeltorAppender
 *
 * Drops the appender's filter chain.
 */
void xeltor_appender_clear_filters (XeltorAppender *self);
/**
 * xeltor_appender_get_first_filter:
 * @self: a #XeltorAppender
 *
 * The first filter, without a new reference.
 *
 * Returns: (transfer none) (nullable): the filter, NULL when none
 */
XeltorFilter *xeltor_appender_get_first_filter (XeltorAppender *self);
/**
 * xeltor_appender_is_as_severe_as:
 * @self: a #XeltorAppender
 * @level: (nullable): the level
 *
 * TRUE without a threshold, else for a @level at or above it.
 */
gboolean xeltor_appender_is_as_severe_as (XeltorAppender *self, XeltorLevel *level);
/**
 * xeltor_appender_set_threshold:
 * @self: a #XeltorAppender
 * @threshold: (nullable): a level name, or NULL for no threshold
 *
 * Sets the threshold by name.
 */
void xeltor_appender_set_threshold (XeltorAppender *self, const char *threshold);
/**
 * xeltor_appender_get_threshold:
 * @self: a #XeltorAppender
 *
 * The threshold level.
 *
 * Returns: (transfer none) (nullable): the level, NULL when none
 */
XeltorLevel *xeltor_appender_get_threshold (XeltorAppender *self);
/**
 * xeltor_appender_get_closed:
 * @self: a #XeltorAppender
 *
 * Whether the appender is closed.
 */
gboolean xeltor_appender_get_closed (XeltorAppender *self);
/**
 * xeltor_appender_set_closed:
 * @self: a #XeltorAppender
 * @closed: whether the appender is closed; a closed one drops events with an error
 *
 * Sets the closed flag.
 */
void xeltor_appender_set_closed (XeltorAppender *self, gboolean closed);

/* ---- Objects that hold appenders --------------------------------------- */

/* The interface of objects that hold appenders: loggers, and the
   holder below that appenders passing events on are built with. */
#define XELTOR_TYPE_APPENDER_ATTACHABLE (xeltor_appender_attachable_get_type ())
G_DECLARE_INTERFACE (
    XeltorAppenderAttachable, xeltor_appender_attachable, XELTOR, APPENDER_ATTACHABLE, GObject)

struct _XeltorAppenderAttachableInterface {
  GTypeInterface parent_interface;
  void (*add_appender) (XeltorAppenderAttachable *self, XeltorAppender *appender);
  const GPtrArray *(*get_all_appenders) (XeltorAppenderAttachable *self);
  XeltorAppender *(*get_appender) (XeltorAppenderAttachable *self, const char *name);
  gboolean (*is_attached) (XeltorAppenderAttachable *self, XeltorAppender *appender);
  void (*remove_all_appenders) (XeltorAppenderAttachable *self);
  void (*remove_appender) (XeltorAppenderAttachable *self, XeltorAppender *appender);
  void (*remove_appender_name) (XeltorAppenderAttachable *self, const char *name);
};

/* Objects that hold appenders.  Each call goes to the implementation.  In
   the library's implementations add_appender references APPENDER (adding
   it again attaches it twice), get_all_appenders returns the holder's own
   array (NULL when empty), get_appender returns a new reference to the
   first appender of that name (the caller unrefs it) or NULL, and the
   remove calls drop the holder's references.  */
/**
 * xeltor_appender_attachable_add_appender:
 * @self: a #XeltorAppenderAttachable
 * @appender: (transfer none): the appender, referenced
 *
 * Attaches @appender (adding it again attaches it twice).
 */
void xeltor_appender_attachable_add_appender (XeltorAppenderAttachable *self, XeltorAppender *appender);
/**
 * xeltor_appender_attachable_get_all_appenders:
 * @self: a #XeltorAppenderAttachable
 *
 * The holder's own array of appenders.
 *
 * Returns: (transfer none) (element-type XeltorAppender) (nullable): the
 *   appenders, NULL when empty
 */
const GPtrArray *xeltor_appender_attachable_get_all_appenders (XeltorAppenderAttachable *self);
/**
 * xeltor_appender_attachable_get_appender:
 * @self: a #XeltorAppenderAttachable
 * @name: the appender's name
 *
 * The first appender named @name, with a new reference the caller unrefs.
 *
 * Returns: (transfer full) (nullable): the appender, or NULL
 */
XeltorAppender *xeltor_appender_attachable_get_appender (XeltorAppenderAttachable *self, const char *name);
/**
 * xeltor_appender_attachable_is_attached:
 * @self: a #XeltorAppenderAttachable
 * @appender: the appender
 *
 * Whether @appender is attached.
 */
gboolean xeltor_appender_attachable_is_attached (XeltorAppenderAttachable *self, XeltorAppender *appender);
/**
 * xeltor_appender_attachable_remove_all_appenders:
 * @self: a #XeltorAppenderAttachable
 *
 * Detaches every appender, dropping the holder's references.
 */
void xeltor_appender_attachable_remove_all_appenders (XeltorAppenderAttachable *self);
/**
 * xeltor_appender_attachable_remove_appender:
 * @self: a #XeltorAppenderAttachable
 * @appender: the appender
 *
 * Detaches @appender, dropping the holder's reference.
 */
void xeltor_appender_attachable_remove_appender (XeltorAppenderAttachable *self, XeltorAppender *appender);
/**
 * xeltor_appender_attachable_remove_appender_name:
 * @self: a #XeltorAppenderAttachable
 * @name: the appender's name
 *
 * Detaches the appender named @name, dropping the holder's reference.
 */
void xeltor_appender_attachable_remove_appender_name (XeltorAppenderAttachable *self, const char *name);

#define XELTOR_TYPE_APPENDER_ATTACHABLE_IMPL (xeltor_appender_attachable_impl_get_type ())
G_DECLARE_FINAL_TYPE (
    XeltorAppenderAttachableImpl, xeltor_appender_attachable_impl, XELTOR, APPENDER_ATTACHABLE_IMPL, GObject)
/* The plain holder: new returns one the caller owns; append_loop_on_appenders
   calls xeltor_appender_do_append on each appender in order and returns
   how many there are.  */
/**
 * xeltor_appender_attachable_impl_new:
 *
 * A new plain holder; the caller owns it.
 *
 * Returns: (transfer full): the holder
 */
XeltorAppenderAttachable *xeltor_appender_attachable_impl_new (void);
/**
 * xeltor_appender_attachable_impl_append_loop_on_appenders:
 * @self: a #XeltorAppenderAttachableImpl
 * @event: the event
 *
 * Calls xeltor_appender_do_append() on each appender in order and returns
 * how many there are.
 */
int xeltor_appender_attachable_impl_append_loop_on_appenders (
    XeltorAppenderAttachableImpl *self, XeltorLoggingEvent *event);

G_END_DECLS

#endif
