/* Loggers, the logger hierarchy, configuration, start-up and modules.
   Only the configurators report errors through GError (domain
   XELTOR_ERROR, code 0); elsewhere misuse gives a GLib critical and a
   neutral return, and runtime problems go to xeltor_log_warn or
   xeltor_log_error.  Loggers belong to their repository: calls that return
   a logger, level or appender array return the owner's object, not a new
   reference, unless said otherwise.  */
#ifndef XELTOR_LOGGER_H
#define XELTOR_LOGGER_H

#include <xehurst/xeltor-core.h>

G_BEGIN_DECLS

/* ---- Repository interface ---------------------------------------------- */

/* A logger (below), named here for the repository's calls. */
typedef struct _XeltorLogger XeltorLogger;

/* The interface that makes loggers by name for a repository (below). */
#define XELTOR_TYPE_LOGGER_FACTORY (xeltor_logger_factory_get_type ())
G_DECLARE_INTERFACE (XeltorLoggerFactory, xeltor_logger_factory, XELTOR, LOGGER_FACTORY, GObject)
struct _XeltorLoggerFactoryInterface {
  GTypeInterface parent_interface;
  XeltorLogger *(*make_new_logger_instance) (XeltorLoggerFactory *self, const char *name);
};
/* Logger factories make the loggers a repository hands out: a new logger
   (one reference, which the repository takes).  The default factory (new
   returns one the caller owns) makes plain loggers.  */
/**
 * xeltor_logger_factory_make_new_logger_instance:
 * @self: a #XeltorLoggerFactory
 * @name: the logger's name
 *
 * A new logger named @name, made by the factory.
 *
 * Returns: (transfer full): the logger
 */
XeltorLogger *xeltor_logger_factory_make_new_logger_instance (XeltorLoggerFactory *self, const char *name);

/* The library's logger factory, which makes plain XeltorLogger objects. */
#define XELTOR_TYPE_DEFAULT_LOGGER_FACTORY (xeltor_default_logger_factory_get_type ())
G_DECLARE_FINAL_TYPE (
    XeltorDefaultLoggerFactory, xeltor_default_logger_factory, XELTOR, DEFAULT_LOGGER_FACTORY, GObject)
/**
 * xeltor_default_logger_factory_new:
 *
 * The library's factory of plain loggers; the caller owns it.
 *
 * Returns: (transfer full): the factory
 */
XeltorLoggerFactory *xeltor_default_logger_factory_new (void);

/* The interface of a hierarchy of named loggers (below). */
#define XELTOR_TYPE_LOGGER_REPOSITORY (xeltor_logger_repository_get_type ())
G_DECLARE_INTERFACE (XeltorLoggerRepository, xeltor_logger_repository, XELTOR, LOGGER_REPOSITORY, GObject)
struct _XeltorLoggerRepositoryInterface {
  GTypeInterface parent_interface;
  XeltorLogger *(*exists) (XeltorLoggerRepository *self, const char *name);
  const GPtrArray *(*get_current_loggers) (XeltorLoggerRepository *self);
  XeltorLogger *(*get_logger) (XeltorLoggerRepository *self, const char *name);
  XeltorLogger *(*get_logger_factory) (
      XeltorLoggerRepository *self, const char *name, XeltorLoggerFactory *factory);
  XeltorLogger *(*get_root_logger) (XeltorLoggerRepository *self);
  XeltorLevel *(*get_threshold) (XeltorLoggerRepository *self);
  gboolean (*is_disabled) (XeltorLoggerRepository *self, int level);
  void (*reset_configuration) (XeltorLoggerRepository *self);
  void (*set_threshold) (XeltorLoggerRepository *self, XeltorLevel *level);
  void (*set_threshold_string) (XeltorLoggerRepository *self, const char *text);
  void (*shutdown) (XeltorLoggerRepository *self);
  void (*emit_no_appender_warning) (XeltorLoggerRepository *self, XeltorLogger *logger);
};

/* Repositories hold the loggers by name.  Each call goes to the
   implementation; the hierarchy's behaviour is described there.  The emit
   calls emit "add-appender" and "remove-appender" (logger, appender), with
   the logger's name as the signal detail.  */
/**
 * xeltor_logger_repository_exists:
 * @self: a #XeltorLoggerRepository
 * @name: the logger's name
 *
 * The logger of @name when it was made already.
 *
 * Returns: (transfer none) (nullable): the logger, or NULL
 */
XeltorLogger *xeltor_logger_repository_exists (XeltorLoggerRepository *self, const char *name);
/**
 * xeltor_logger_repository_get_current_loggers:
 * @self: a #XeltorLoggerRepository
 *
 * The repository's loggers, in an array the repository owns.
 *
 * Returns: (transfer none) (element-type XeltorLogger) (nullable): the
 *   loggers, NULL when there is none
 */
const GPtrArray *xeltor_logger_repository_get_current_loggers (XeltorLoggerRepository *self);
/**
 * xeltor_logger_repository_get_logger:
 * @self: a #XeltorLoggerRepository
 * @name: the logger's name
 *
 * The logger of @name, made on first use; the repository keeps it.
 *
 * Returns: (transfer none): the logger
 */
XeltorLogger *xeltor_logger_repository_get_logger (XeltorLoggerRepository *self, const char *name);
/**
 * xeltor_logger_repository_get_logger_factory:
 * @self: a #XeltorLoggerRepository
 * @name: the logger's name
 * @factory: the factory that makes it on first use
 *
 * The logger of @name, made by @factory on first use; the repository keeps
 * it.
 *
 * Returns: (transfer none): the logger
 */
XeltorLogger *xeltor_logger_repository_get_logger_factory (
    XeltorLoggerRepository *self, const char *name, XeltorLoggerFactory *factory);
/**
 * xeltor_logger_repository_get_root_logger:
 * @self: a #XeltorLoggerRepository
 *
 * The repository's root logger.
 *
 * Returns: (transfer none): the root logger
 */
XeltorLogger *xeltor_logger_repository_get_root_logger (XeltorLoggerRepository *self);
/**
 * xeltor_logger_repository_get_threshold:
 * @self: a #XeltorLoggerRepository
 *
 * The repository's threshold level.
 *
 * Returns: (transfer none): the threshold
 */
XeltorLevel *xeltor_logger_repository_get_threshold (XeltorLoggerRepository *self);
/**
 * xeltor_logger_repository_is_disabled:
 * @self: a #XeltorLoggerRepository
 * @level: a level's number, as xeltor_level_to_int() gives it
 *
 * Whether messages at @level are disabled (for the hierarchy, when @level is below the threshold).
 */
gboolean xeltor_logger_repository_is_disabled (XeltorLoggerRepository *self, int level);
/**
 * xeltor_logger_repository_reset_configuration:
 * @self: a #XeltorLoggerRepository
 *
 * Puts the repository back as it started; the hierarchy removes the appenders and sets the root to
 * DEBUG, the threshold to ALL and every other logger to no level and additive.
 */
void xeltor_logger_repository_reset_configuration (XeltorLoggerRepository *self);
/**
 * xeltor_logger_repository_set_threshold:
 * @self: a #XeltorLoggerRepository
 * @level: (transfer none): the level, which the repository references
 *
 * Sets the threshold level.
 */
void xeltor_logger_repository_set_threshold (XeltorLoggerRepository *self, XeltorLevel *level);
/**
 * xeltor_logger_repository_set_threshold_string:
 * @self: a #XeltorLoggerRepository
 * @text: a level name
 *
 * Sets the threshold level by its name.
 */
void xeltor_logger_repository_set_threshold_string (XeltorLoggerRepository *self, const char *text);
/**
 * xeltor_logger_repository_shutdown:
 * @self: a #XeltorLoggerRepository
 *
 * Shuts the repository down; the hierarchy closes nested appenders and removes every logger's
 * appenders.
 */
void xeltor_logger_repository_shutdown (XeltorLoggerRepository *self);
/**
 * xeltor_logger_repository_emit_no_appender_warning:
 * @self: a #XeltorLoggerRepository
 * @logger: the logger without appenders
 *
 * Warns that @logger has no appenders.
 */
void xeltor_logger_repository_emit_no_appender_warning (XeltorLoggerRepository *self, XeltorLogger *logger);
/**
 * xeltor_logger_repository_emit_add_appender_signal:
 * @self: a #XeltorLoggerRepository
 * @logger: the logger
 * @appender: the appender added
 *
 * Emits "add-appender" with the logger's name as the detail.
 */
void xeltor_logger_repository_emit_add_appender_signal (
    XeltorLoggerRepository *self, XeltorLogger *logger, XeltorAppender *appender);
/**
 * xeltor_logger_repository_emit_remove_appender_signal:
 * @self: a #XeltorLoggerRepository
 * @logger: the logger
 * @appender: the appender removed
 *
 * Emits "remove-appender" with the logger's name as the detail.
 */
void xeltor_logger_repository_emit_remove_appender_signal (
    XeltorLoggerRepository *self, XeltorLogger *logger, XeltorAppender *appender);

/* ---- Loggers ----------------------------------------------------------- */

#define XELTOR_TYPE_LOGGER (xeltor_logger_get_type ())
#define XELTOR_LOGGER(o) (G_TYPE_CHECK_INSTANCE_CAST ((o), XELTOR_TYPE_LOGGER, XeltorLogger))
#define XELTOR_IS_LOGGER(o) (G_TYPE_CHECK_INSTANCE_TYPE ((o), XELTOR_TYPE_LOGGER))
#define XELTOR_LOGGER_GET_CLASS(o) (G_TYPE_INSTANCE_GET_CLASS ((o), XELTOR_TYPE_LOGGER, XeltorLoggerClass))
/* Loggers.  The instance structure is public for the library's modules;
   use the calls below.  */
GType xeltor_logger_get_type (void);
struct _XeltorLogger {
  GObject parent_instance;
  gboolean additivity;
  XeltorLevel *level;
  char *name;
  XeltorLogger *parent;
  XeltorLoggerRepository *repository;
  XeltorAppenderAttachable *appenders;
  GMutex lock;
};

typedef struct {
  GObjectClass parent_class;
  XeltorLevel *(*get_effective_level) (XeltorLogger *self);
  void (*set_level) (XeltorLogger *self, XeltorLevel *level);
} XeltorLoggerClass;

/* The root logger's type. */
#define XELTOR_TYPE_ROOT_LOGGER (xeltor_root_logger_get_type ())
#define XELTOR_IS_ROOT_LOGGER(o) (G_TYPE_CHECK_INSTANCE_TYPE ((o), XELTOR_TYPE_ROOT_LOGGER))
GType xeltor_root_logger_get_type (void);
/* The root logger, named "root": its effective level is its own level,
   which cannot be unset (a NULL level is refused with a warning).  new
   returns one the caller owns.  */
/**
 * xeltor_root_logger_new:
 * @level: (nullable) (transfer none): the root's level, referenced; NULL
 *   for DEBUG
 *
 * A new root logger named "root", whose level is @level, or DEBUG when
 * @level is NULL; the caller owns it.
 *
 * Returns: (transfer full): the root logger
 */
XeltorLogger *xeltor_root_logger_new (XeltorLevel *level);

/* new returns a logger the caller owns (NULL with a critical for a NULL
   NAME), additive and without level or appenders.  Getters return what the
   logger holds, no new reference.  set_name copies NAME; set_parent and
   set_level reference the new object and drop the old one (a NULL level
   inherits); set_logger_repository records REPOSITORY without a reference.
   get_effective_level is the first level set on the logger or its
   ancestors, NULL when none is.  The appender calls are thread-safe and
   behave as the appender-attachable calls (get_appender returns a new
   reference the caller unrefs; get_all_appenders the logger's own array,
   NULL when there is none), emitting the repository's add-appender and
   remove-appender signals.  close_nested_appenders closes those appenders
   that hold appenders themselves.  call_appenders hands EVENT to the
   appenders of the logger and of its ancestors, stopping after the first
   non-additive one, and asks the repository to warn (once) when none was
   found.  */
/**
 * xeltor_logger_new:
 * @name: the logger's name, copied
 *
 * A new logger, additive and without level or appenders; the caller owns
 * it.
 *
 * Returns: (transfer full): the logger
 */
XeltorLogger *xeltor_logger_new (const char *name);
/**
 * xeltor_logger_get_name:
 * @self: a #XeltorLogger
 *
 * The logger's name.
 *
 * Returns: (transfer none): the name
 */
const char *xeltor_logger_get_name (XeltorLogger *self);
/**
 * xeltor_logger_set_name:
 * @self: a #XeltorLogger
 * @name: the name, copied
 *
 * Sets the logger's name.
 */
void xeltor_logger_set_name (XeltorLogger *self, const char *name);
/**
 * xeltor_logger_get_parent:
 * @self: a #XeltorLogger
 *
 * The logger's parent.
 *
 * Returns: (transfer none) (nullable): the parent, NULL for none
 */
XeltorLogger *xeltor_logger_get_parent (XeltorLogger *self);
/**
 * xeltor_logger_set_parent:
 * @self: a #XeltorLogger
 * @parent: (nullable) (transfer none): the parent, referenced; or NULL
 *
 * Sets the logger's parent, dropping the old one.
 */
void xeltor_logger_set_parent (XeltorLogger *self, XeltorLogger *parent);
/**
 * xeltor_logger_get_level:
 * @self: a #XeltorLogger
 *
 * The level set on the logger.
 *
 * Returns: (transfer none) (nullable): the level, NULL when none is set
 */
XeltorLevel *xeltor_logger_get_level (XeltorLogger *self);
/**
 * xeltor_logger_set_level:
 * @self: a #XeltorLogger
 * @level: (nullable) (transfer none): the level, referenced; NULL to inherit
 *
 * Sets the logger's level, dropping the old one.
 */
void xeltor_logger_set_level (XeltorLogger *self, XeltorLevel *level);
/**
 * xeltor_logger_get_additivity:
 * @self: a #XeltorLogger
 *
 * Whether the logger's events also go to its ancestors' appenders.
 */
gboolean xeltor_logger_get_additivity (XeltorLogger *self);
/**
 * xeltor_logger_set_additivity:
 * @self: a #XeltorLogger
 * @additive: whether the logger's events also go to its ancestors' appenders
 *
 * Sets the logger's additivity.
 */
void xeltor_logger_set_additivity (XeltorLogger *self, gboolean additive);
/**
 * xeltor_logger_get_logger_repository:
 * @self: a #XeltorLogger
 *
 * The repository the logger belongs to.
 *
 * Returns: (transfer none) (nullable): the repository, NULL for none
 */
XeltorLoggerRepository *xeltor_logger_get_logger_repository (XeltorLogger *self);
/**
 * xeltor_logger_set_logger_repository:
 * @self: a #XeltorLogger
 * @repository: (transfer none): the repository, recorded without a
 *   reference
 *
 * Records the repository the logger belongs to.
 */
void xeltor_logger_set_logger_repository (XeltorLogger *self, XeltorLoggerRepository *repository);
/**
 * xeltor_logger_get_effective_level:
 * @self: a #XeltorLogger
 *
 * The first level set on the logger or its ancestors.
 *
 * Returns: (transfer none) (nullable): the level, NULL when none is set
 */
XeltorLevel *xeltor_logger_get_effective_level (XeltorLogger *self);
/**
 * xeltor_logger_add_appender:
 * @self: a #XeltorLogger
 * @appender: (transfer none): the appender, referenced
 *
 * Attaches @appender, emitting the repository's "add-appender".
 */
void xeltor_logger_add_appender (XeltorLogger *self, XeltorAppender *appender);
/**
 * xeltor_logger_get_all_appenders:
 * @self: a #XeltorLogger
 *
 * The logger's own array of appenders.
 *
 * Returns: (transfer none) (element-type XeltorAppender) (nullable): the
 *   appenders, NULL when there is none
 */
const GPtrArray *xeltor_logger_get_all_appenders (XeltorLogger *self);
/**
 * xeltor_logger_get_appender:
 * @self: a #XeltorLogger
 * @name: the appender's name
 *
 * The appender named @name, with a new reference the caller unrefs.
 *
 * Returns: (transfer full) (nullable): the appender, or NULL
 */
XeltorAppender *xeltor_logger_get_appender (XeltorLogger *self, const char *name);
/**
 * xeltor_logger_is_attached:
 * @self: a #XeltorLogger
 * @appender: the appender
 *
 * Whether @appender is attached to the logger.
 */
gboolean xeltor_logger_is_attached (XeltorLogger *self, XeltorAppender *appender);
/**
 * xeltor_logger_remove_all_appenders:
 * @self: a #XeltorLogger
 *
 * Detaches every appender, emitting the repository's "remove-appender" for each.
 */
void xeltor_logger_remove_all_appenders (XeltorLogger *self);
/**
 * xeltor_logger_remove_appender:
 * @self: a #XeltorLogger
 * @appender: (nullable): the appender
 *
 * Detaches @appender, emitting the repository's "remove-appender".
 */
void xeltor_logger_remove_appender (XeltorLogger *self, XeltorAppender *appender);
/**
 * xeltor_logger_remove_appender_name:
 * @self: a #XeltorLogger
 * @name: the appender's name
 *
 * Detaches the appender named @name, emitting the repository's
 * "remove-appender".
 */
void xeltor_logger_remove_appender_name (XeltorLogger *self, const char *name);
/**
 * xeltor_logger_close_nested_appenders:
 * @self: a #XeltorLogger
 *
 * Closes those of the logger's appenders that hold appenders themselves.
 */
void xeltor_logger_close_nested_appenders (XeltorLogger *self);
/**
 * xeltor_logger_call_appenders:
 * @self: a #XeltorLogger
 * @event: the event
 *
 * Hands @event to the appenders of the logger and of its ancestors,
 * stopping after the first non-additive one, and asks the repository to
 * warn (once) when none was found.
 */
void xeltor_logger_call_appenders (XeltorLogger *self, XeltorLoggingEvent *event);
/* Whether a message at that level would be logged: not below the
   repository's threshold and at or above the effective level (any level
   when there is none).  FALSE for something that is not a logger.  */
/**
 * xeltor_logger_is_trace_enabled:
 * @self: a #XeltorLogger
 *
 * Whether a message at TRACE would be logged.
 */
gboolean xeltor_logger_is_trace_enabled (XeltorLogger *self);
/**
 * xeltor_logger_is_debug_enabled:
 * @self: a #XeltorLogger
 *
 * Whether a message at DEBUG would be logged.
 */
gboolean xeltor_logger_is_debug_enabled (XeltorLogger *self);
/**
 * xeltor_logger_is_info_enabled:
 * @self: a #XeltorLogger
 *
 * Whether a message at INFO would be logged.
 */
gboolean xeltor_logger_is_info_enabled (XeltorLogger *self);
/**
 * xeltor_logger_is_warn_enabled:
 * @self: a #XeltorLogger
 *
 * Whether a message at WARN would be logged.
 */
gboolean xeltor_logger_is_warn_enabled (XeltorLogger *self);
/**
 * xeltor_logger_is_error_enabled:
 * @self: a #XeltorLogger
 *
 * Whether a message at ERROR would be logged.
 */
gboolean xeltor_logger_is_error_enabled (XeltorLogger *self);
/**
 * xeltor_logger_is_fatal_enabled:
 * @self: a #XeltorLogger
 *
 * Whether a message at FATAL would be logged.
 */
gboolean xeltor_logger_is_fatal_enabled (XeltorLogger *self);
/* forced_log makes an event (see xeltor_logging_event_new: FUNCTION, FILE
   and LINE are kept, not copied) and calls the appenders, whatever the
   levels.  The _xeltor_logger_* entries, normally called through the
   macros below, log only when the level is enabled (and do nothing for a
   NULL logger or level); _xeltor_logger_assert logs at ERROR when
   CONDITION is FALSE.  get_logger and get_root_logger are the log
   manager's calls.  */
/**
 * xeltor_logger_forced_log: (skip)
 * @self: a #XeltorLogger
 * @level: the event's level
 * @function: the calling function, kept, not copied
 * @file: the calling file, kept, not copied
 * @line: the calling line, kept, not copied
 * @format: the message's printf format
 * @arguments: the arguments of @format
 *
 * Makes an event and calls the appenders, whatever the levels.
 */
void xeltor_logger_forced_log (XeltorLogger *self, XeltorLevel *level, const char *function, const char *file,
    const char *line, const char *format, va_list arguments) G_GNUC_PRINTF (6, 0);
/**
 * _xeltor_logger_trace:
 * @self: (nullable): the logger, or NULL for nothing
 * @function: the calling function
 * @file: the calling file
 * @line: the calling line
 * @format: the message's printf format
 * @...: the arguments of @format
 *
 * Logs at TRACE when that level is enabled for @self.
 */
void _xeltor_logger_trace (XeltorLogger *self, const char *function, const char *file, const char *line,
    const char *format, ...) G_GNUC_PRINTF (5, 6);
/**
 * _xeltor_logger_debug:
 * @self: (nullable): the logger, or NULL for nothing
 * @function: the calling function
 * @file: the calling file
 * @line: the calling line
 * @format: the message's printf format
 * @...: the arguments of @format
 *
 * Logs at DEBUG when that level is enabled for @self.
 */
void _xeltor_logger_debug (XeltorLogger *self, const char *function, const char *file, const char *line,
    const char *format, ...) G_GNUC_PRINTF (5, 6);
/**
 * _xeltor_logger_info:
 * @self: (nullable): the logger, or NULL for nothing
 * @function: the calling function
 * @file: the calling file
 * @line: the calling line
 * @format: the message's printf format
 * @...: the arguments of @format
 *
 * Logs at INFO when that level is enabled for @self.
 */
void _xeltor_logger_info (XeltorLogger *self, const char *function, const char *file, const char *line,
    const char *format, ...) G_GNUC_PRINTF (5, 6);
/**
 * _xeltor_logger_warn:
 * @self: (nullable): the logger, or NULL for nothing
 * @function: the calling function
 * @file: the calling file
 * @line: the calling line
 * @format: the message's printf format
 * @...: the arguments of @format
 *
 * Logs at WARN when that level is enabled for @self.
 */
void _xeltor_logger_warn (XeltorLogger *self, const char *function, const char *file, const char *line,
    const char *format, ...) G_GNUC_PRINTF (5, 6);
/**
 * _xeltor_logger_error:
 * @self: (nullable): the logger, or NULL for nothing
 * @function: the calling function
 * @file: the calling file
 * @line: the calling line
 * @format: the message's printf format
 * @...: the arguments of @format
 *
 * Logs at ERROR when that level is enabled for @self.
 */
void _xeltor_logger_error (XeltorLogger *self, const char *function, const char *file, const char *line,
    const char *format, ...) G_GNUC_PRINTF (5, 6);
/**
 * _xeltor_logger_fatal:
 * @self: (nullable): the logger, or NULL for nothing
 * @function: the calling function
 * @file: the calling file
 * @line: the calling line
 * @format: the message's printf format
 * @...: the arguments of @format
 *
 * Logs at FATAL when that level is enabled for @self.
 */
void _xeltor_logger_fatal (XeltorLogger *self, const char *function, const char *file, const char *line,
    const char *format, ...) G_GNUC_PRINTF (5, 6);
/**
 * _xeltor_logger_log:
 * @self: (nullable): the logger, or NULL for nothing
 * @level: (nullable): the level, or NULL for nothing
 * @function: the calling function
 * @file: the calling file
 * @line: the calling line
 * @format: the message's printf format
 * @...: the arguments of @format
 *
 * Logs at @level when it is enabled for @self.
 */
void _xeltor_logger_log (XeltorLogger *self, XeltorLevel *level, const char *function, const char *file,
    const char *line, const char *format, ...) G_GNUC_PRINTF (6, 7);
/**
 * _xeltor_logger_assert:
 * @self: (nullable): the logger, or NULL for nothing
 * @condition: what must hold
 * @function: the calling function
 * @file: the calling file
 * @line: the calling line
 * @format: the message's printf format
 * @...: the arguments of @format
 *
 * Logs at ERROR when @condition is FALSE.
 */
void _xeltor_logger_assert (XeltorLogger *self, gboolean condition, const char *function, const char *file,
    const char *line, const char *format, ...) G_GNUC_PRINTF (6, 7);
/**
 * xeltor_logger_get_logger:
 * @name: the logger's name
 *
 * The log manager's logger of @name.
 *
 * Returns: (transfer none) (nullable): the logger
 */
XeltorLogger *xeltor_logger_get_logger (const char *name);
/**
 * xeltor_logger_get_root_logger:
 *
 * The log manager's root logger.
 *
 * Returns: (transfer none) (nullable): the root logger
 */
XeltorLogger *xeltor_logger_get_root_logger (void);
/**
 * xeltor_logger_get_logger_factory:
 * @name: the logger's name
 * @factory: the factory that makes it on first use
 *
 * The log manager's logger of @name, made by @factory on first use.
 *
 * Returns: (transfer none) (nullable): the logger
 */
XeltorLogger *xeltor_logger_get_logger_factory (const char *name, XeltorLoggerFactory *factory);

#define XELTOR_LOCATION_LINE_(l) #l
#define XELTOR_LOCATION_LINE(l) XELTOR_LOCATION_LINE_ (l)
#define xeltor_logger_trace(logger, ...) \
  _xeltor_logger_trace (logger, G_STRFUNC, __FILE__, XELTOR_LOCATION_LINE (__LINE__), __VA_ARGS__)
#define xeltor_logger_debug(logger, ...) \
  _xeltor_logger_debug (logger, G_STRFUNC, __FILE__, XELTOR_LOCATION_LINE (__LINE__), __VA_ARGS__)
#define xeltor_logger_info(logger, ...) \
  _xeltor_logger_info (logger, G_STRFUNC, __FILE__, XELTOR_LOCATION_LINE (__LINE__), __VA_ARGS__)
#define xeltor_logger_warn(logger, ...) \
  _xeltor_logger_warn (logger, G_STRFUNC, __FILE__, XELTOR_LOCATION_LINE (__LINE__), __VA_ARGS__)
#define xeltor_logger_error(logger, ...) \
  _xeltor_logger_error (logger, G_STRFUNC, __FILE__, XELTOR_LOCATION_LINE (__LINE__), __VA_ARGS__)
#define xeltor_logger_fatal(logger, ...) \
  _xeltor_logger_fatal (logger, G_STRFUNC, __FILE__, XELTOR_LOCATION_LINE (__LINE__), __VA_ARGS__)

/* ---- Hierarchy --------------------------------------------------------- */

#define XELTOR_TYPE_HIERARCHY (xeltor_hierarchy_get_type ())
G_DECLARE_FINAL_TYPE (XeltorHierarchy, xeltor_hierarchy, XELTOR, HIERARCHY, GObject)
/* Hierarchy: the standard repository, loggers named with dots ("a.b" is
   below "a").  new references ROOT, sets the threshold to ALL and returns a
   repository the caller owns.  get_logger returns the logger of NAME, made
   by the factory and linked to its nearest ancestor on first use; the
   hierarchy keeps it (no new reference).  exists returns it only when it
   was made already.  get_current_loggers returns an array that the
   hierarchy owns, rebuilt on each call, NULL when there is no logger.
   is_disabled is TRUE for levels below the threshold.  set_threshold
   references LEVEL (NULL is ignored); set_threshold_string takes a level
   name.  shutdown closes nested appenders and removes every logger's
   appenders; reset_configuration also sets the root level to DEBUG, the
   threshold to ALL, and every other logger back to no level and additive.
   The no-appender warning is given once.  clear forgets every logger.  */
/**
 * xeltor_hierarchy_new:
 * @root: (transfer none): the root logger, referenced
 *
 * A new hierarchy with the threshold ALL; the caller owns it.
 *
 * Returns: (transfer full): the hierarchy
 */
XeltorLoggerRepository *xeltor_hierarchy_new (XeltorLogger *root);
/**
 * xeltor_hierarchy_clear:
 * @object: a hierarchy
 *
 * Forgets every logger.
 */
void xeltor_hierarchy_clear (XeltorLoggerRepository *object);

#define XELTOR_TYPE_PROVISION_NODE (xeltor_provision_node_get_type ())
G_DECLARE_FINAL_TYPE (XeltorProvisionNode, xeltor_provision_node, XELTOR, PROVISION_NODE, GObject)
/* Provision node: the hierarchy's placeholder for a name that has no
   logger yet, listing the loggers below it.  new returns a node the caller
   owns, holding LOGGER when given; add_element references LOGGER;
   element_at returns the node's logger (no new reference), NULL past the
   end.  */
/**
 * xeltor_provision_node_new:
 * @logger: (nullable) (transfer none): the first logger, referenced; or
 *   NULL
 *
 * A new provision node; the caller owns it.
 *
 * Returns: (transfer full): the node
 */
GObject *xeltor_provision_node_new (XeltorLogger *logger);
/**
 * xeltor_provision_node_add_element:
 * @self: a provision node
 * @logger: (transfer none): the logger, referenced
 *
 * Adds @logger to the node.
 */
void xeltor_provision_node_add_element (GObject *self, XeltorLogger *logger);
/**
 * xeltor_provision_node_size:
 * @self: a provision node
 *
 * The number of loggers of the node.
 */
guint xeltor_provision_node_size (GObject *self);
/**
 * xeltor_provision_node_element_at:
 * @self: a provision node
 * @index: the position
 *
 * The node's logger at @index.
 *
 * Returns: (transfer none) (nullable): the logger, NULL past the end
 */
XeltorLogger *xeltor_provision_node_element_at (GObject *self, guint index);

/* The interface that picks the repository the log manager uses (below). */
#define XELTOR_TYPE_REPOSITORY_SELECTOR (xeltor_repository_selector_get_type ())
G_DECLARE_INTERFACE (
    XeltorRepositorySelector, xeltor_repository_selector, XELTOR, REPOSITORY_SELECTOR, GObject)
struct _XeltorRepositorySelectorInterface {
  GTypeInterface parent_interface;
  XeltorLoggerRepository *(*get_logger_repository) (XeltorRepositorySelector *self);
};
/* Repository selectors pick the repository the log manager uses.  The
   default one (new references REPOSITORY and returns a selector the caller
   owns) always gives REPOSITORY, without a new reference.  */
/**
 * xeltor_repository_selector_get_logger_repository:
 * @self: a #XeltorRepositorySelector
 *
 * The repository the selector picks.
 *
 * Returns: (transfer none): the repository
 */
XeltorLoggerRepository *xeltor_repository_selector_get_logger_repository (XeltorRepositorySelector *self);

/* The library's selector, which holds one repository (below). */
#define XELTOR_TYPE_DEFAULT_REPOSITORY_SELECTOR (xeltor_default_repository_selector_get_type ())
G_DECLARE_FINAL_TYPE (XeltorDefaultRepositorySelector, xeltor_default_repository_selector, XELTOR,
    DEFAULT_REPOSITORY_SELECTOR, GObject)
/**
 * xeltor_default_repository_selector_new:
 * @repository: (transfer none): the repository, referenced
 *
 * A selector that always gives @repository; the caller owns it.
 *
 * Returns: (transfer full): the selector
 */
XeltorRepositorySelector *xeltor_default_repository_selector_new (XeltorLoggerRepository *repository);

/* ---- Log manager ------------------------------------------------------- */

/* Log manager: the process-wide entry.  On first use it loads the modules
   and makes a hierarchy with a root logger at DEBUG.  Its calls forward to
   the selected repository and return what it returns (no new reference).
   set_repository_selector references SELECTOR and makes it current; once
   a GUARD was given, only the same GUARD may change it again (otherwise an
   error is logged).  remove_instance drops the manager; the next call
   makes a new one.  */
/**
 * xeltor_log_manager_get_logger_repository:
 *
 * The selected repository.
 *
 * Returns: (transfer none) (nullable): the repository
 */
XeltorLoggerRepository *xeltor_log_manager_get_logger_repository (void);
/**
 * xeltor_log_manager_get_root_logger:
 *
 * The selected repository's root logger.
 *
 * Returns: (transfer none) (nullable): the root logger
 */
XeltorLogger *xeltor_log_manager_get_root_logger (void);
/**
 * xeltor_log_manager_get_logger:
 * @name: the logger's name
 *
 * The selected repository's logger of @name.
 *
 * Returns: (transfer none) (nullable): the logger
 */
XeltorLogger *xeltor_log_manager_get_logger (const char *name);
/**
 * xeltor_log_manager_get_logger_factory:
 * @name: the logger's name
 * @factory: the factory that makes it on first use
 *
 * The selected repository's logger of @name, made by @factory on first use.
 *
 * Returns: (transfer none) (nullable): the logger
 */
XeltorLogger *xeltor_log_manager_get_logger_factory (const char *name, XeltorLoggerFactory *factory);
/**
 * xeltor_log_manager_exists:
 * @name: the logger's name
 *
 * The selected repository's logger of @name when it was made already.
 *
 * Returns: (transfer none) (nullable): the logger, or NULL
 */
XeltorLogger *xeltor_log_manager_exists (const char *name);
/**
 * xeltor_log_manager_get_current_loggers:
 *
 * The selected repository's loggers.
 *
 * Returns: (transfer none) (element-type XeltorLogger) (nullable): the
 *   loggers, or NULL
 */
const GPtrArray *xeltor_log_manager_get_current_loggers (void);
void xeltor_log_manager_shutdown (void);
void xeltor_log_manager_reset_configuration (void);
/**
 * xeltor_log_manager_set_repository_selector:
 * @selector: (transfer none): the selector, referenced
 * @guard: (nullable): the guard, or NULL
 *
 * Makes @selector current.
 */
void xeltor_log_manager_set_repository_selector (XeltorRepositorySelector *selector, void *guard);
void xeltor_log_manager_remove_instance (void);

/* ---- Configuration ----------------------------------------------------- */

/* The domain of configuration errors: code 0, with a message saying what
   is wrong with the file.  */
#define XELTOR_ERROR (xeltor_error_quark ())
GQuark xeltor_error_quark (void);

/* The configurator interface and the DOM configurator (below). */
#define XELTOR_TYPE_CONFIGURATOR (xeltor_configurator_get_type ())
G_DECLARE_INTERFACE (XeltorConfigurator, xeltor_configurator, XELTOR, CONFIGURATOR, GObject)
struct _XeltorConfiguratorInterface {
  GTypeInterface parent_interface;
  gboolean (*do_configure) (
      XeltorConfigurator *self, const char *file, XeltorLoggerRepository *repository, GError **error);
};
/* Configurators set up a repository from a file.  do_configure returns
   TRUE, or FALSE with *ERROR set.  The DOM configurator (new returns one
   the caller owns) reads an XML file whose root is <configuration>: it
   fails when the file cannot be parsed (the parser's messages are logged
   as warnings), is empty or has another root; problems in single elements
   are logged and the element skipped, and the call still returns TRUE.
   dom_configurator_configure applies a file to the log manager's
   repository.  */
/**
 * xeltor_configurator_do_configure:
 * @self: a #XeltorConfigurator
 * @file: the file
 * @repository: the repository set up
 * @error: where the error is put, or NULL
 *
 * Sets @repository up from @file.
 */
gboolean xeltor_configurator_do_configure (
    XeltorConfigurator *self, const char *file, XeltorLoggerRepository *repository, GError **error);

/* The configurator of XML files (above). */
#define XELTOR_TYPE_DOM_CONFIGURATOR (xeltor_dom_configurator_get_type ())
G_DECLARE_FINAL_TYPE (XeltorDOMConfigurator, xeltor_dom_configurator, XELTOR, DOM_CONFIGURATOR, GObject)
/**
 * xeltor_dom_configurator_new:
 *
 * A new configurator of XML files; the caller owns it.
 *
 * Returns: (transfer full): the configurator
 */
XeltorConfigurator *xeltor_dom_configurator_new (void);
/**
 * xeltor_dom_configurator_configure:
 * @file: the file
 * @error: where the error is put, or NULL
 *
 * Applies @file with a new DOM configurator to the log manager's repository
 * and returns what do_configure returns; FALSE with the error (domain
 * XELTOR_ERROR, code 0) as well when the configurator or the repository
 * cannot be had.
 */
gboolean xeltor_dom_configurator_configure (const char *file, GError **error);

/* basic_configurator_configure adds a console appender with the TTCC
   layout to the root logger; FALSE with *ERROR set when the root logger or
   the layout cannot be made or when either type is not registered (then a
   warning is logged as well).  configure_appender adds
   APPENDER (referenced) to the root logger.  reset_configuration is the
   log manager's.  */
/**
 * xeltor_basic_configurator_configure:
 * @error: where the error is put, or NULL
 *
 * Adds a console appender with the TTCC layout to the root logger.
 */
gboolean xeltor_basic_configurator_configure (GError **error);
/**
 * xeltor_basic_configurator_configure_appender:
 * @appender: (transfer none): the appender, referenced
 *
 * Adds @appender to the root logger.
 */
void xeltor_basic_configurator_configure_appender (XeltorAppender *appender);
void xeltor_basic_configurator_reset_configuration (void);

/* ---- Start-up and modules ---------------------------------------------- */

/* Start-up.  init (once; later calls do nothing) parses and removes the
   framework's options from ARGC and ARGV (both may be NULL; unknown options
   stay): --xeltor-configuration=FILE.xml, --xeltor-flags=FLAGS ("quiet"
   silences the diagnostics; "debug" is accepted but has no effect) and --xeltor-main-thread=NAME, also read from XELTOR_CONFIGURATION
   and XELTOR_DEBUG.  It names the calling thread ("main" by default) and
   configures from FILE, falling back to the basic configurator (problems
   are logged as warnings).  get_option_group returns a new group that the
   caller hands to its own option context (which takes it) to do the same
   while parsing.  finalize shuts the repository down and drops the log
   manager.  */
/**
 * xeltor_init:
 * @argc: (inout) (optional): the number of arguments, or NULL
 * @argv: (inout) (optional) (nullable) (array length=argc): the arguments, or NULL
 *
 * Starts the framework up, parsing and removing its options from @argc and
 * @argv.
 */
void xeltor_init (int *argc, char ***argv);
/**
 * xeltor_get_option_group:
 *
 * A new group of the framework's options, for the caller's option context
 * (which takes it).
 *
 * Returns: (transfer full): the group
 */
GOptionGroup *xeltor_get_option_group (void);
void xeltor_finalize (void);

/* The interface that loads the library's modules (below). */
#define XELTOR_TYPE_MODULE_LOADER (xeltor_module_loader_get_type ())
G_DECLARE_INTERFACE (XeltorModuleLoader, xeltor_module_loader, XELTOR, MODULE_LOADER, GObject)
struct _XeltorModuleLoaderInterface {
  GTypeInterface parent_interface;
  void (*load_modules) (XeltorModuleLoader *self);
};
/* Module loaders load the framework's plug-in modules.  The default one
   (new returns one the caller owns) loads, once, every module library in
   the installation's lib/xeltor-1.0 folder in name order, logging an error
   for each one that fails; loaded modules stay loaded.  */
/**
 * xeltor_module_loader_load_modules:
 * @self: a #XeltorModuleLoader
 *
 * Loads the framework's plug-in modules.
 */
void xeltor_module_loader_load_modules (XeltorModuleLoader *self);

/* The library's module loader (below). */
#define XELTOR_TYPE_DEFAULT_MODULE_LOADER (xeltor_default_module_loader_get_type ())
G_DECLARE_FINAL_TYPE (
    XeltorDefaultModuleLoader, xeltor_default_module_loader, XELTOR, DEFAULT_MODULE_LOADER, GObject)
/**
 * xeltor_default_module_loader_new:
 *
 * The library's module loader; the caller owns it.
 *
 * Returns: (transfer full): the loader
 */
XeltorModuleLoader *xeltor_default_module_loader_new (void);

#define XELTOR_TYPE_MODULE (xeltor_module_get_type ())
G_DECLARE_FINAL_TYPE (XeltorModule, xeltor_module, XELTOR, MODULE, GTypeModule)
/* A module library, loaded through the type-module calls: loading opens
   FILENAME and calls its xeltor_module_load; failures are logged and make
   g_type_module_use return FALSE.  new returns a module the caller owns.  */
/**
 * xeltor_module_new:
 * @filename: the module library's file
 *
 * A new module of @filename; the caller owns it.
 *
 * Returns: (transfer full): the module
 */
XeltorModule *xeltor_module_new (const char *filename);

/* Entry point every module library exports. */
typedef void (*XeltorModuleLoadFunc) (GTypeModule *module);

G_END_DECLS

#endif
