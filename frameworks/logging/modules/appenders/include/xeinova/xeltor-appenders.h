/* Writer, console, file, rolling-file, null, asynchronous and syslog
 * appenders, and the quiet writers beneath them. */
#ifndef XELTOR_APPENDERS_H
#define XELTOR_APPENDERS_H

#include <stdio.h>
#include <xehurst/xeltor.h>

G_BEGIN_DECLS

/* Quiet writers */
#define XELTOR_TYPE_QUIET_WRITER (xeltor_quiet_writer_get_type ())
GType xeltor_quiet_writer_get_type (void);
void xeltor_quiet_writer_register (GTypeModule *module);
#define XELTOR_IS_QUIET_WRITER(o)                                             \
  (G_TYPE_CHECK_INSTANCE_TYPE ((o), XELTOR_TYPE_QUIET_WRITER))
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

XeltorQuietWriter *xeltor_quiet_writer_new (
    FILE *file, XeltorErrorHandler *error);
void xeltor_quiet_writer_write (XeltorQuietWriter *self, const char *text);
void xeltor_quiet_writer_flush (XeltorQuietWriter *self);
void xeltor_quiet_writer_close (XeltorQuietWriter *self);
void xeltor_quiet_writer_set_error_handler (
    XeltorQuietWriter *self, XeltorErrorHandler *error);
void xeltor_quiet_writer_set_file (XeltorQuietWriter *self, FILE *file);

#define XELTOR_TYPE_COUNTING_QUIET_WRITER                                     \
  (xeltor_counting_quiet_writer_get_type ())
GType xeltor_counting_quiet_writer_get_type (void);
void xeltor_counting_quiet_writer_register (GTypeModule *module);
XeltorQuietWriter *xeltor_counting_quiet_writer_new (
    FILE *file, XeltorErrorHandler *error);
guint32 xeltor_counting_quiet_writer_get_count (XeltorQuietWriter *base);
void xeltor_counting_quiet_writer_set_count (
    XeltorQuietWriter *base, guint32 count);

/* Writer appender */
#define XELTOR_TYPE_WRITER_APPENDER (xeltor_writer_appender_get_type ())
GType xeltor_writer_appender_get_type (void);
void xeltor_writer_appender_register (GTypeModule *module);
typedef struct {
  XeltorAppenderClass parent_class;
  void (*sub_append) (XeltorAppender *self, XeltorLoggingEvent *event);
  void (*close_writer) (XeltorAppender *self);
  void (*reset) (XeltorAppender *self);
} XeltorWriterAppenderClass;

gboolean xeltor_writer_appender_check_entry_conditions (XeltorAppender *base);
void xeltor_writer_appender_set_writer (XeltorAppender *base, FILE *file);
void xeltor_writer_appender_close_writer (XeltorAppender *base);
void xeltor_writer_appender_sub_append (
    XeltorAppender *base, XeltorLoggingEvent *event);
void xeltor_writer_appender_reset (XeltorAppender *base);
void xeltor_writer_appender_write_header (XeltorAppender *base);
void xeltor_writer_appender_write_footer (XeltorAppender *base);
XeltorQuietWriter *xeltor_writer_appender_get_quiet_writer (
    XeltorAppender *base);
void xeltor_writer_appender_set_quiet_writer (
    XeltorAppender *base, XeltorQuietWriter *writer);

#define XELTOR_TYPE_CONSOLE_APPENDER (xeltor_console_appender_get_type ())
GType xeltor_console_appender_get_type (void);
void xeltor_console_appender_register (GTypeModule *module);

/* File appenders */
#define XELTOR_TYPE_FILE_APPENDER (xeltor_file_appender_get_type ())
GType xeltor_file_appender_get_type (void);
void xeltor_file_appender_register (GTypeModule *module);
typedef struct {
  XeltorWriterAppenderClass parent_class;
  void (*set_file_full) (XeltorAppender *self, const char *file,
      gboolean append, gboolean buffered_io, guint buffer_size);
  void (*set_qw_for_files) (XeltorAppender *self, FILE *file);
} XeltorFileAppenderClass;

void xeltor_file_appender_set_file_full (XeltorAppender *base,
    const char *file, gboolean append, gboolean buffered_io,
    guint buffer_size);
void xeltor_file_appender_set_qw_for_files (XeltorAppender *base, FILE *file);
void xeltor_file_appender_close_file (XeltorAppender *base);
const char *xeltor_file_appender_get_file (XeltorAppender *base);
gboolean xeltor_file_appender_get_buffered_io (XeltorAppender *base);
guint xeltor_file_appender_get_buffer_size (XeltorAppender *base);

#define XELTOR_TYPE_ROLLING_FILE_APPENDER                                     \
  (xeltor_rolling_file_appender_get_type ())
GType xeltor_rolling_file_appender_get_type (void);
void xeltor_rolling_file_appender_register (GTypeModule *module);
void xeltor_rolling_file_appender_roll_over (XeltorAppender *base);

#define XELTOR_TYPE_NULL_APPENDER (xeltor_null_appender_get_type ())
GType xeltor_null_appender_get_type (void);
void xeltor_null_appender_register (GTypeModule *module);

/* Asynchronous appender */
#define XELTOR_TYPE_ASYNC_APPENDER (xeltor_async_appender_get_type ())
GType xeltor_async_appender_get_type (void);
void xeltor_async_appender_register (GTypeModule *module);
void xeltor_async_appender_add_appender (
    XeltorAppender *base, XeltorAppender *appender);
const GPtrArray *xeltor_async_appender_get_all_appenders (
    XeltorAppender *base);
XeltorAppender *xeltor_async_appender_get_appender (
    XeltorAppender *base, const char *name);
gboolean xeltor_async_appender_is_attached (
    XeltorAppender *base, XeltorAppender *appender);
void xeltor_async_appender_remove_all_appenders (XeltorAppender *base);
void xeltor_async_appender_remove_appender (
    XeltorAppender *base, XeltorAppender *appender);
void xeltor_async_appender_remove_appender_name (
    XeltorAppender *base, const char *name);

/* Syslog appender */
#define XELTOR_TYPE_SYSLOG_APPENDER (xeltor_syslog_appender_get_type ())
GType xeltor_syslog_appender_get_type (void);
void xeltor_syslog_appender_register (GTypeModule *module);

void xeltor_module_load (GTypeModule *module);

G_END_DECLS

#endif
