/* Writer, console, file, rolling-file, null, asynchronous and syslog
 * appenders, and the quiet writers beneath them.
 *
 * A program calls these functions by linking the module through its
 * pkg-config package (xeinova).  The classes exist once the logging core has
 * loaded the module from its module directory (xeltor_init loads every
 * module there): call them after xeltor_init.  Their type names
 * (g_type_from_name) serve as well. */
#ifndef XELTOR_APPENDERS_H
#define XELTOR_APPENDERS_H

#include <stdio.h>
#include <xehurst/xeltor.h>

G_BEGIN_DECLS

/* Quiet writers */
#define XELTOR_TYPE_QUIET_WRITER (xeltor_quiet_writer_get_type ())
/* Returns the GType of the quiet writer; valid once the module has
 * registered it (xeltor_module_load()). */
GType xeltor_quiet_writer_get_type (void);
/**
 * xeltor_quiet_writer_register:
 * @module: the module
 *
 * Registers the quiet writer type in @module; called by
 * xeltor_module_load().
 */
void xeltor_quiet_writer_register (GTypeModule *module);
#define XELTOR_IS_QUIET_WRITER(o) (G_TYPE_CHECK_INSTANCE_TYPE ((o), XELTOR_TYPE_QUIET_WRITER))
typedef struct _XeltorQuietWriter XeltorQuietWriter;
struct _XeltorQuietWriter {
  GObject parent_instance;
  FILE *stream;
  XeltorErrorHandler *error_handler;
};
typedef struct {
  GObjectClass parent_class;
  void (*write) (XeltorQuietWriter *self, const char *text);
} XeltorQuietWriterClass;

/* A quiet writer writes to a stdio stream and never fails loudly: write,
 * flush and close errors go to its error handler instead. */
/**
 * xeltor_quiet_writer_new:
 * @file: (transfer full): the stream, closed when the writer is closed or
 *   finalised
 * @error: (transfer none): the error handler, which the writer keeps a
 *   reference to
 *
 * A quiet writer that writes to @file; NULL with a critical when @file or
 * @error is NULL or @error is not an error handler.
 *
 * Returns: (transfer full): the writer, to release with g_object_unref()
 */
XeltorQuietWriter *xeltor_quiet_writer_new (FILE *file, XeltorErrorHandler *error);
/**
 * xeltor_quiet_writer_write:
 * @self: a #XeltorQuietWriter
 * @text: (nullable): the text, or NULL for nothing
 *
 * Writes the NUL-terminated @text to the stream (nothing for a NULL @text or
 * a closed writer); a failed write goes to the error handler.
 */
void xeltor_quiet_writer_write (XeltorQuietWriter *self, const char *text);
/**
 * xeltor_quiet_writer_flush:
 * @self: a #XeltorQuietWriter
 *
 * Flushes the stream; a failure goes to the error handler.
 */
void xeltor_quiet_writer_flush (XeltorQuietWriter *self);
/**
 * xeltor_quiet_writer_close:
 * @self: a #XeltorQuietWriter
 *
 * Closes the stream (once; later calls do nothing); a failure goes to the error handler.
 */
void xeltor_quiet_writer_close (XeltorQuietWriter *self);
/**
 * xeltor_quiet_writer_set_error_handler:
 * @self: a #XeltorQuietWriter
 * @error: (transfer none): the error handler, which the writer keeps a
 *   reference to
 *
 * Replaces the error handler, taking a reference on @error; a NULL @error is
 * refused with a warning through xeltor_log_warn.
 */
void xeltor_quiet_writer_set_error_handler (XeltorQuietWriter *self, XeltorErrorHandler *error);
/**
 * xeltor_quiet_writer_set_file:
 * @self: a #XeltorQuietWriter
 * @file: (nullable) (transfer full): the stream, or NULL
 *
 * Makes the writer use @file (which may be NULL: the writer then writes
 * nothing) without closing the previous stream; the writer owns @file from
 * then on.
 */
void xeltor_quiet_writer_set_file (XeltorQuietWriter *self, FILE *file);

#define XELTOR_TYPE_COUNTING_QUIET_WRITER (xeltor_counting_quiet_writer_get_type ())
/* A counting quiet writer is a quiet writer that also adds up the bytes
 * handed to it (the rolling-file appender uses it for the file's size).
 * get_type and register work as for the quiet writer (register also
 * registers the parent type); new works as xeltor_quiet_writer_new(). */
GType xeltor_counting_quiet_writer_get_type (void);
/**
 * xeltor_counting_quiet_writer_register:
 * @module: the module
 *
 * Registers the counting quiet writer and its parent types in @module; called by
 * xeltor_module_load().
 */
void xeltor_counting_quiet_writer_register (GTypeModule *module);
/**
 * xeltor_counting_quiet_writer_new:
 * @file: (transfer full): the stream
 * @error: (transfer none): the error handler
 *
 * A counting quiet writer, made as xeltor_quiet_writer_new() makes one.
 *
 * Returns: (transfer full): the writer
 */
XeltorQuietWriter *xeltor_counting_quiet_writer_new (FILE *file, XeltorErrorHandler *error);
/* Byte count of a counting quiet writer: the getter returns it, the setter
 * replaces it (e.g. with the size of a file being continued).  A writer of
 * another type gives a critical (and 0 from the getter). */
/**
 * xeltor_counting_quiet_writer_get_count:
 * @base: a counting quiet writer
 *
 * The byte count; a writer of another type gives a critical and 0.
 */
guint32 xeltor_counting_quiet_writer_get_count (XeltorQuietWriter *base);
/**
 * xeltor_counting_quiet_writer_set_count:
 * @base: a counting quiet writer
 * @count: the new count
 *
 * Replaces the byte count (e.g. with the size of a file being continued); a
 * writer of another type gives a critical.
 */
void xeltor_counting_quiet_writer_set_count (XeltorQuietWriter *base, guint32 count);

/* Writer appender */
#define XELTOR_TYPE_WRITER_APPENDER (xeltor_writer_appender_get_type ())
/* Writer appender: formats each event with its layout and writes it through
 * a quiet writer, flushing after each event while "immediate-flush" (the
 * default) is set.  Events, a new stream and close are serialised by the
 * appender's own lock, so several threads may log through it.
 * get_type and register work as for the quiet writer. */
GType xeltor_writer_appender_get_type (void);
/**
 * xeltor_writer_appender_register:
 * @module: the module
 *
 * Registers the writer appender type in @module; called by
 * xeltor_module_load().
 */
void xeltor_writer_appender_register (GTypeModule *module);
typedef struct {
  XeltorAppenderClass parent_class;
  void (*sub_append) (XeltorAppender *self, XeltorLoggingEvent *event);
  void (*close_writer) (XeltorAppender *self);
  void (*reset) (XeltorAppender *self);
} XeltorWriterAppenderClass;

/**
 * xeltor_writer_appender_check_entry_conditions:
 * @base: a writer appender
 *
 * Returns TRUE when an event may be written: the appender is open, has a
 * quiet writer and has a layout.  Otherwise FALSE, with a warning through
 * xeltor_log_warn (closed) or a report to the appender's error handler.
 */
gboolean xeltor_writer_appender_check_entry_conditions (XeltorAppender *base);
/**
 * xeltor_writer_appender_set_writer:
 * @base: a writer appender
 * @file: (nullable) (transfer full): the stream, or NULL
 *
 * Sets the "writer" property: under the appender's lock, the current writer
 * is reset (closed and dropped) and, when @file is not NULL, a new quiet
 * writer takes over @file and the layout's header is written to it.
 */
void xeltor_writer_appender_set_writer (XeltorAppender *base, FILE *file);
/* Class hooks, each run through the appender's class: close_writer closes
 * the quiet writer's stream (a console appender that follows the process's
 * stream only lets go of it); sub_append formats @event and writes it,
 * without the entry checks or the lock (subclasses chain to it); reset
 * closes the writer's stream and drops the writer.  An appender of another
 * type gives a critical and nothing is done. */
/**
 * xeltor_writer_appender_close_writer:
 * @base: a writer appender
 *
 * Class hook: closes the quiet writer's stream (a console appender that
 * follows the process's stream only lets go of it).
 */
void xeltor_writer_appender_close_writer (XeltorAppender *base);
/**
 * xeltor_writer_appender_sub_append:
 * @base: a writer appender
 * @event: the event
 *
 * Class hook: formats @event and writes it, without the entry checks or
 * the lock (subclasses chain to it).
 */
void xeltor_writer_appender_sub_append (XeltorAppender *base, XeltorLoggingEvent *event);
/**
 * xeltor_writer_appender_reset:
 * @base: a writer appender
 *
 * Class hook: closes the writer's stream and drops the writer.
 */
void xeltor_writer_appender_reset (XeltorAppender *base);
/* Write the layout's header, or its footer followed by a flush, to the
 * quiet writer; nothing when there is no layout, no writer or no such text. */
/**
 * xeltor_writer_appender_write_header:
 * @base: a writer appender
 *
 * Writes the layout's header to the quiet writer; nothing when there is no
 * layout, no writer or no header.
 */
void xeltor_writer_appender_write_header (XeltorAppender *base);
/**
 * xeltor_writer_appender_write_footer:
 * @base: a writer appender
 *
 * Writes the layout's footer followed by a flush to the quiet writer;
 * nothing when there is no layout, no writer or no footer.
 */
void xeltor_writer_appender_write_footer (XeltorAppender *base);
/* Quiet writer.  The getter returns it (transfer none; NULL when there is
 * none or, with a critical, for another type); the setter takes a
 * reference on @writer (may be NULL) and drops the previous writer without
 * closing it. */
/**
 * xeltor_writer_appender_get_quiet_writer:
 * @base: a writer appender
 *
 * The quiet writer; NULL when there is none or, with a critical, for
 * another type.
 *
 * Returns: (transfer none) (nullable): the writer
 */
XeltorQuietWriter *xeltor_writer_appender_get_quiet_writer (XeltorAppender *base);
/**
 * xeltor_writer_appender_set_quiet_writer:
 * @base: a writer appender
 * @writer: (nullable) (transfer none): the writer, or NULL
 *
 * Takes a reference on @writer and drops the previous writer without
 * closing it.
 */
void xeltor_writer_appender_set_quiet_writer (XeltorAppender *base, XeltorQuietWriter *writer);

#define XELTOR_TYPE_CONSOLE_APPENDER (xeltor_console_appender_get_type ())
/* Console appender: a writer appender on stdout or stderr ("target"); with
 * "follow" set it writes to the process's own stream and never closes it,
 * otherwise to a duplicate of it made on activation.  get_type and register
 * work as for the quiet writer. */
GType xeltor_console_appender_get_type (void);
/**
 * xeltor_console_appender_register:
 * @module: the module
 *
 * Registers the console appender type in @module; called by
 * xeltor_module_load().
 */
void xeltor_console_appender_register (GTypeModule *module);

/* File appenders */
#define XELTOR_TYPE_FILE_APPENDER (xeltor_file_appender_get_type ())
/* File appender: a writer appender on a file, opened on activation
 * (failures go to xeltor_log_warn / xeltor_log_error and leave the appender
 * without a writer).  An appender dropped without being closed is closed on
 * dispose, footer included.  get_type and register work as for the quiet
 * writer (register also registers the writer appender). */
GType xeltor_file_appender_get_type (void);
/**
 * xeltor_file_appender_register:
 * @module: the module
 *
 * Registers the file appender and the writer appender types in @module; called by
 * xeltor_module_load().
 */
void xeltor_file_appender_register (GTypeModule *module);
typedef struct {
  XeltorWriterAppenderClass parent_class;
  void (*set_file_full) (
      XeltorAppender *self, const char *file, gboolean append, gboolean buffered_io, guint buffer_size);
  void (*set_qw_for_files) (XeltorAppender *self, FILE *file);
} XeltorFileAppenderClass;

/**
 * xeltor_file_appender_set_file_full:
 * @base: a file appender
 * @file: the file name, copied
 * @append: whether to append rather than truncate
 * @buffered_io: whether to buffer
 * @buffer_size: the buffer's size in bytes
 *
 * Switches to the file @file (copied) under the appender's lock: the current
 * writer is reset, the options stored and the file opened again in append or
 * truncate mode, with a buffer of @buffer_size bytes when @buffered_io is
 * set (otherwise unbuffered); events of other threads wait for the switch.
 */
void xeltor_file_appender_set_file_full (
    XeltorAppender *base, const char *file, gboolean append, gboolean buffered_io, guint buffer_size);
/**
 * xeltor_file_appender_set_qw_for_files:
 * @base: a file appender
 * @file: (transfer full): the stream
 *
 * Class hook run on activation: gives the appender a new quiet writer that
 * takes over @file (a counting one for the rolling-file appender).
 */
void xeltor_file_appender_set_qw_for_files (XeltorAppender *base, FILE *file);
/**
 * xeltor_file_appender_close_file:
 * @base: a file appender
 *
 * Closes the quiet writer's stream, keeping the writer.
 */
void xeltor_file_appender_close_file (XeltorAppender *base);
/* Option getters.  get_file returns the file name (transfer none: the
 * appender's copy, valid until the next switch or reset; NULL when unset);
 * the others return the buffering options.  An appender of another type
 * gives a critical and NULL, FALSE or 0. */
/**
 * xeltor_file_appender_get_file:
 * @base: a file appender
 *
 * The file name: the appender's copy, valid until the next switch or
 * reset; NULL when unset or, with a critical, for another type.
 *
 * Returns: (transfer none) (nullable): the file name
 */
const char *xeltor_file_appender_get_file (XeltorAppender *base);
/**
 * xeltor_file_appender_get_buffered_io:
 * @base: a file appender
 *
 * Whether the file is buffered; FALSE with a critical for another type.
 */
gboolean xeltor_file_appender_get_buffered_io (XeltorAppender *base);
/**
 * xeltor_file_appender_get_buffer_size:
 * @base: a file appender
 *
 * The buffer's size; 0 with a critical for another type.
 */
guint xeltor_file_appender_get_buffer_size (XeltorAppender *base);

#define XELTOR_TYPE_ROLLING_FILE_APPENDER (xeltor_rolling_file_appender_get_type ())
/* Rolling-file appender: a file appender that rolls the file over once the
 * bytes written (counted from the file's size when appending) reach
 * "maximum-file-size".  get_type and register work as for the quiet writer. */
GType xeltor_rolling_file_appender_get_type (void);
/**
 * xeltor_rolling_file_appender_register:
 * @module: the module
 *
 * Registers the rolling-file appender type in @module; called by
 * xeltor_module_load().
 */
void xeltor_rolling_file_appender_register (GTypeModule *module);
/**
 * xeltor_rolling_file_appender_roll_over:
 * @base: a rolling-file appender
 *
 * Rolls the file over now: the existing backups FILE.1, FILE.2, ... move up
 * one place (the one at "max-backup-index" is replaced), FILE becomes FILE.1
 * and a new FILE is opened; with a maximum backup index of 0 the file is just
 * truncated.  Nothing happens without a maximum size or a file.  Runs under
 * the appender's lock when called for an event.
 */
void xeltor_rolling_file_appender_roll_over (XeltorAppender *base);

#define XELTOR_TYPE_NULL_APPENDER (xeltor_null_appender_get_type ())
/* Null appender: takes every event and drops it, needs no layout.  There is
 * one instance per process: g_object_new() returns a new reference to it.
 * get_type and register work as for the quiet writer. */
GType xeltor_null_appender_get_type (void);
/**
 * xeltor_null_appender_register:
 * @module: the module
 *
 * Registers the null appender type in @module; called by
 * xeltor_module_load().
 */
void xeltor_null_appender_register (GTypeModule *module);

/* Asynchronous appender */
#define XELTOR_TYPE_ASYNC_APPENDER (xeltor_async_appender_get_type ())
/* Asynchronous appender: queues each event to one worker thread, which hands
 * it to the attached appenders.  get_type and register work as for the quiet
 * writer. */
GType xeltor_async_appender_get_type (void);
/**
 * xeltor_async_appender_register:
 * @module: the module
 *
 * Registers the asynchronous appender type in @module; called by
 * xeltor_module_load().
 */
void xeltor_async_appender_register (GTypeModule *module);
/* Attached appenders, each call under the appender's own lock so that any
 * thread may use it.  add takes a reference on @appender; get_all returns
 * the array of attached appenders (transfer none: owned by the appender,
 * NULL when none, not to be kept across a change); get_appender returns the
 * first one named @name with a new reference (transfer full, g_object_unref;
 * NULL when none); the remove calls drop the appender's references.  An
 * appender of another type gives a critical and a neutral return. */
/**
 * xeltor_async_appender_add_appender:
 * @base: an asynchronous appender
 * @appender: (transfer none): the appender, which @base keeps a reference to
 *
 * Attaches @appender.
 */
void xeltor_async_appender_add_appender (XeltorAppender *base, XeltorAppender *appender);
/**
 * xeltor_async_appender_get_all_appenders:
 * @base: an asynchronous appender
 *
 * The attached appenders, owned by the appender, not to be kept across a
 * change.
 *
 * Returns: (transfer none) (element-type XeltorAppender) (nullable): the
 *   array, NULL when none is attached
 */
const GPtrArray *xeltor_async_appender_get_all_appenders (XeltorAppender *base);
/**
 * xeltor_async_appender_get_appender:
 * @base: an asynchronous appender
 * @name: the name
 *
 * The first attached appender named @name, with a new reference
 * (g_object_unref).
 *
 * Returns: (transfer full) (nullable): the appender, NULL when none
 */
XeltorAppender *xeltor_async_appender_get_appender (XeltorAppender *base, const char *name);
/**
 * xeltor_async_appender_is_attached:
 * @base: an asynchronous appender
 * @appender: the appender
 *
 * Whether @appender is attached.
 */
gboolean xeltor_async_appender_is_attached (XeltorAppender *base, XeltorAppender *appender);
/**
 * xeltor_async_appender_remove_all_appenders:
 * @base: an asynchronous appender
 *
 * Detaches every appender, dropping their references.
 */
void xeltor_async_appender_remove_all_appenders (XeltorAppender *base);
/**
 * xeltor_async_appender_remove_appender:
 * @base: an asynchronous appender
 * @appender: the appender
 *
 * Detaches @appender, dropping its reference.
 */
void xeltor_async_appender_remove_appender (XeltorAppender *base, XeltorAppender *appender);
/**
 * xeltor_async_appender_remove_appender_name:
 * @base: an asynchronous appender
 * @name: the name
 *
 * Detaches the appender named @name, dropping its reference.
 */
void xeltor_async_appender_remove_appender_name (XeltorAppender *base, const char *name);

/* Syslog appender */
#define XELTOR_TYPE_SYSLOG_APPENDER (xeltor_syslog_appender_get_type ())
/* Syslog appender: each formatted event goes out as one UDP datagram to the
 * host named in the user's "syslog.host" file, over a connection the
 * process shares between all syslog appenders.  get_type and register work
 * as for the quiet writer. */
GType xeltor_syslog_appender_get_type (void);
/**
 * xeltor_syslog_appender_register:
 * @module: the module
 *
 * Registers the syslog appender type in @module; called by
 * xeltor_module_load().
 */
void xeltor_syslog_appender_register (GTypeModule *module);

/**
 * xeltor_module_load:
 * @module: the module
 *
 * Entry point of the appenders module: names @module "core-appenders" and
 * registers every type above in it.
 */
void xeltor_module_load (GTypeModule *module);

G_END_DECLS

#endif
