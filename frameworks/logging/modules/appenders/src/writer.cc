// Quiet writers and the stream appenders: writer, console, file,
// rolling-file and null.
#include <xeinova/xeltor-appenders.h>

#include <glib/gstdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

// Writes formatted events to stdio streams and rolls log files over by size. A quiet writer owns a
// FILE and sends failures to an error handler instead of returning them; its counting variant also
// adds up bytes. The writer appender checks and writes an event under its recursive lock through
// class slots (sub_append, close_writer, reset), which the console, file and rolling appenders
// override. Setting a stream or activating a file installs a new quiet writer and writes the
// layout's header; closing writes the footer before the writer is dropped. The null appender
// stands apart as one shared object that ignores events.
#define WRITE_ONLY static_cast<GParamFlags> (G_PARAM_WRITABLE | G_PARAM_STATIC_STRINGS)

// ---- Quiet writers --------------------------------------------------------

G_DEFINE_DYNAMIC_TYPE (XeltorQuietWriter, xeltor_quiet_writer, G_TYPE_OBJECT)

static void
qw_report (XeltorQuietWriter *self, const char *format, const char *a, const char *b = nullptr)
{
  if (self->error_handler)
    xeltor_error_handler_error (self->error_handler, nullptr, format, a, b);
}

// Without a stream, as after a close, or without text this does nothing. On a buffered stream a
// failure may first show up in a later flush or close.
static void
qw_write (XeltorQuietWriter *self, const char *text)
{
  if (!self->stream || !text)
    return;
  if (fputs (text, self->stream) == EOF)
    qw_report (self, "failed to write [%s]: %s", text, g_strerror (errno));
}
static void
qw_dispose (GObject *object)
{
  g_clear_object (&reinterpret_cast<XeltorQuietWriter *> (object)->error_handler);
  G_OBJECT_CLASS (xeltor_quiet_writer_parent_class)->dispose (object);
}
// Closes a stream that is still held, so dropping the last reference is enough to release the
// file. A stream that must stay open has to be detached with set_file first.
static void
qw_finalize (GObject *object)
{
  XeltorQuietWriter *self = reinterpret_cast<XeltorQuietWriter *> (object);
  if (self->stream)
    fclose (self->stream);
  G_OBJECT_CLASS (xeltor_quiet_writer_parent_class)->finalize (object);
}
static void
xeltor_quiet_writer_class_init (XeltorQuietWriterClass *klass)
{
  G_OBJECT_CLASS (klass)->dispose = qw_dispose;
  G_OBJECT_CLASS (klass)->finalize = qw_finalize;
  klass->write = qw_write;
}
static void
xeltor_quiet_writer_class_finalize (XeltorQuietWriterClass *)
{
}
static void
xeltor_quiet_writer_init (XeltorQuietWriter *)
{
}

void
xeltor_quiet_writer_register (GTypeModule *module)
{
  xeltor_quiet_writer_register_type (module);
}

// Looks up the class of the actual object, so that xeltor_quiet_writer_write reaches cqw_write for
// a counting writer.
#define QW_CLASS(o) (G_TYPE_INSTANCE_GET_CLASS ((o), XELTOR_TYPE_QUIET_WRITER, XeltorQuietWriterClass))

// Shared by both writer types. On success the new object owns file and holds its own reference to
// error. When a check fails it returns null and the stream still belongs to the caller.
static XeltorQuietWriter *
qw_new (GType type, FILE *file, XeltorErrorHandler *error)
{
  g_return_val_if_fail (file, nullptr);
  g_return_val_if_fail (error, nullptr);
  g_return_val_if_fail (XELTOR_IS_ERROR_HANDLER (error), nullptr);
  XeltorQuietWriter *self = static_cast<XeltorQuietWriter *> (g_object_new (type, nullptr));
  self->stream = file;
  self->error_handler = XELTOR_ERROR_HANDLER (g_object_ref (error));
  return self;
}
XeltorQuietWriter *
xeltor_quiet_writer_new (FILE *file, XeltorErrorHandler *error)
{
  return qw_new (XELTOR_TYPE_QUIET_WRITER, file, error);
}
void
xeltor_quiet_writer_write (XeltorQuietWriter *self, const char *text)
{
  g_return_if_fail (XELTOR_IS_QUIET_WRITER (self));
  QW_CLASS (self)->write (self, text);
}
void
xeltor_quiet_writer_flush (XeltorQuietWriter *self)
{
  g_return_if_fail (XELTOR_IS_QUIET_WRITER (self));
  if (self->stream && fflush (self->stream) == EOF)
    qw_report (self, "failed to flush writer: %s", g_strerror (errno));
}
// Closes the stream but leaves the object usable: later writes and flushes find no stream and do
// nothing.
void
xeltor_quiet_writer_close (XeltorQuietWriter *self)
{
  g_return_if_fail (XELTOR_IS_QUIET_WRITER (self));
  if (!self->stream)
    return;
  FILE *stream = self->stream;
  // Cleared before fclose, because the stream is gone even when fclose reports an error. A second
  // close or the finalizer then cannot close it again.
  self->stream = nullptr;
  if (fclose (stream) == EOF)
    qw_report (self, "failed to close writer: %s", g_strerror (errno));
}
void
xeltor_quiet_writer_set_error_handler (XeltorQuietWriter *self, XeltorErrorHandler *error)
{
  g_return_if_fail (XELTOR_IS_QUIET_WRITER (self));
  if (!error)
    {
      xeltor_log_warn ("attempted to set NULL error handler");
      return;
    }
  // Referenced before the old handler is released, so setting the handler already in use does not
  // destroy it.
  g_object_ref (error);
  g_clear_object (&self->error_handler);
  self->error_handler = error;
}
// Swaps the pointer without closing the previous stream. The console appender relies on this: it
// passes null to let go of stdout or stderr without closing them.
void
xeltor_quiet_writer_set_file (XeltorQuietWriter *self, FILE *file)
{
  g_return_if_fail (XELTOR_IS_QUIET_WRITER (self));
  self->stream = file;
}

typedef struct {
  XeltorQuietWriter parent_instance;
  // Bytes handed to the writer since the count was last set. The rolling appender compares it with
  // its size limit.
  guint32 count;
} XeltorCountingQuietWriter;
typedef XeltorQuietWriterClass XeltorCountingQuietWriterClass;
G_DEFINE_DYNAMIC_TYPE (XeltorCountingQuietWriter, xeltor_counting_quiet_writer, XELTOR_TYPE_QUIET_WRITER)
#define XELTOR_IS_COUNTING_QUIET_WRITER(o) \
  (G_TYPE_CHECK_INSTANCE_TYPE ((o), XELTOR_TYPE_COUNTING_QUIET_WRITER))

static void
cqw_write (XeltorQuietWriter *self, const char *text)
{
  // Adds the length of the text whether or not the write succeeded. strlen gives bytes, not
  // characters, which suits a limit on file size.
  qw_write (self, text);
  if (text)
    reinterpret_cast<XeltorCountingQuietWriter *> (self)->count += strlen (text);
}
static void
xeltor_counting_quiet_writer_class_init (XeltorCountingQuietWriterClass *klass)
{
  klass->write = cqw_write;
}
static void
xeltor_counting_quiet_writer_class_finalize (XeltorCountingQuietWriterClass *)
{
}
static void
xeltor_counting_quiet_writer_init (XeltorCountingQuietWriter *)
{
}
// The parent type must exist before the derived one. Registering a type again with the same module
// just refreshes its entry, so callers need not keep track.
void
xeltor_counting_quiet_writer_register (GTypeModule *module)
{
  xeltor_quiet_writer_register (module);
  xeltor_counting_quiet_writer_register_type (module);
}
XeltorQuietWriter *
xeltor_counting_quiet_writer_new (FILE *file, XeltorErrorHandler *error)
{
  return qw_new (XELTOR_TYPE_COUNTING_QUIET_WRITER, file, error);
}
guint32
xeltor_counting_quiet_writer_get_count (XeltorQuietWriter *base)
{
  g_return_val_if_fail (XELTOR_IS_COUNTING_QUIET_WRITER (base), 0);
  return reinterpret_cast<XeltorCountingQuietWriter *> (base)->count;
}
void
xeltor_counting_quiet_writer_set_count (XeltorQuietWriter *base, guint32 count)
{
  g_return_if_fail (XELTOR_IS_COUNTING_QUIET_WRITER (base));
  reinterpret_cast<XeltorCountingQuietWriter *> (base)->count = count;
}

// ---- Writer appender ------------------------------------------------------

typedef struct {
  XeltorAppender parent_instance;
  // When TRUE, the stream is flushed after each event. Buffered file output turns it off.
  gboolean immediate_flush;
  // Owned reference, null when no stream is set. The console, file and rolling appenders reach
  // their output through it.
  XeltorQuietWriter *quiet_writer;
  // Recursive because code that holds it calls back into code that takes it: an append can trigger
  // a roll-over, which opens a file and locks again on the same thread.
  GRecMutex lock;
} XeltorWriterAppender;

G_DEFINE_DYNAMIC_TYPE (XeltorWriterAppender, xeltor_writer_appender, XELTOR_TYPE_APPENDER)
#define XELTOR_IS_WRITER_APPENDER(o) (G_TYPE_CHECK_INSTANCE_TYPE ((o), XELTOR_TYPE_WRITER_APPENDER))
#define WRITER(o) reinterpret_cast<XeltorWriterAppender *> (o)
#define WRITER_CLASS(o) \
  (G_TYPE_INSTANCE_GET_CLASS ((o), XELTOR_TYPE_WRITER_APPENDER, XeltorWriterAppenderClass))

enum {
  WRITER_PROP_0,
  WRITER_PROP_IMMEDIATE_FLUSH,
  WRITER_PROP_WRITER
};

static void
writer_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  XeltorWriterAppender *self = WRITER (object);
  XeltorAppender *base = XELTOR_APPENDER (object);
  switch (id)
    {
    case WRITER_PROP_IMMEDIATE_FLUSH:
      self->immediate_flush = g_value_get_boolean (value);
      break;
      case WRITER_PROP_WRITER: {
        g_rec_mutex_lock (&self->lock);
        // The old output is closed through the class slot before the new stream is installed. For
        // a file appender this also forgets the file name, so it no longer counts as writing to a
        // named file.
        WRITER_CLASS (base)->reset (base);
        FILE *stream = static_cast<FILE *> (g_value_get_pointer (value));
        // A null stream leaves the appender without a writer, and later events are refused by the
        // entry check.
        if (stream)
          {
            self->quiet_writer = xeltor_quiet_writer_new (stream, xeltor_appender_get_error_handler (base));
            xeltor_writer_appender_write_header (base);
          }
        g_rec_mutex_unlock (&self->lock);
        break;
      }
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

// Expects the lock to be held and the entry check to have passed, since it uses layout and writer
// without testing them. A null text from the layout writes nothing.
static void
writer_sub_append (XeltorAppender *base, XeltorLoggingEvent *event)
{
  XeltorWriterAppender *self = WRITER (base);
  const char *text = xeltor_layout_format (xeltor_appender_get_layout (base), event);
  xeltor_quiet_writer_write (self->quiet_writer, text);
  if (self->immediate_flush)
    xeltor_quiet_writer_flush (self->quiet_writer);
}
// Under the lock that close and a new stream take, so that an appender
// closed by another thread meanwhile refuses the event instead of writing
// it after the footer, to a writer that is gone.
static void
writer_append (XeltorAppender *base, XeltorLoggingEvent *event)
{
  XeltorWriterAppender *self = WRITER (base);
  g_rec_mutex_lock (&self->lock);
  if (xeltor_writer_appender_check_entry_conditions (base))
    WRITER_CLASS (base)->sub_append (base, event);
  g_rec_mutex_unlock (&self->lock);
}
// Closes the stream and keeps the quiet writer object; writer_reset is what drops the object.
static void
writer_close_writer (XeltorAppender *base)
{
  XeltorWriterAppender *self = WRITER (base);
  if (self->quiet_writer)
    xeltor_quiet_writer_close (self->quiet_writer);
}
// Goes through the close_writer slot, so that a console appender following the process's stream
// can detach it instead of closing it. Does nothing when there is no writer.
static void
writer_reset (XeltorAppender *base)
{
  XeltorWriterAppender *self = WRITER (base);
  if (self->quiet_writer)
    {
      WRITER_CLASS (base)->close_writer (base);
      g_clear_object (&self->quiet_writer);
    }
}
static void
writer_close (XeltorAppender *base)
{
  XeltorWriterAppender *self = WRITER (base);
  if (xeltor_appender_get_closed (base))
    return;
  g_rec_mutex_lock (&self->lock);
  // The flag is set inside the lock, so an append that waited for it sees a closed appender. The
  // footer must come before reset, which takes the writer away.
  xeltor_appender_set_closed (base, TRUE);
  xeltor_writer_appender_write_footer (base);
  WRITER_CLASS (base)->reset (base);
  g_rec_mutex_unlock (&self->lock);
}
static gboolean
writer_requires_layout (XeltorAppender *)
{
  return TRUE;
}

// Console and file appenders have closed themselves in their own dispose by the time this runs. A
// writer still held here is released, and closes its stream if this was the last reference.
static void
writer_dispose (GObject *object)
{
  g_clear_object (&WRITER (object)->quiet_writer);
  G_OBJECT_CLASS (xeltor_writer_appender_parent_class)->dispose (object);
}
static void
writer_finalize (GObject *object)
{
  g_rec_mutex_clear (&WRITER (object)->lock);
  G_OBJECT_CLASS (xeltor_writer_appender_parent_class)->finalize (object);
}

// Fills the slots with the stream versions; derived classes start from a copy of these and replace
// the ones they need.
static void
xeltor_writer_appender_class_init (XeltorWriterAppenderClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  XeltorAppenderClass *appender_class = XELTOR_APPENDER_CLASS (klass);
  object_class->set_property = writer_set_property;
  object_class->dispose = writer_dispose;
  object_class->finalize = writer_finalize;
  appender_class->append = writer_append;
  appender_class->close = writer_close;
  appender_class->requires_layout = writer_requires_layout;
  klass->sub_append = writer_sub_append;
  klass->close_writer = writer_close_writer;
  klass->reset = writer_reset;
  g_object_class_install_property (object_class, WRITER_PROP_IMMEDIATE_FLUSH,
      g_param_spec_boolean (
          "immediate-flush", "Immediate Flush", "Flush immediately after writing", TRUE, WRITE_ONLY));
  g_object_class_install_property (object_class, WRITER_PROP_WRITER,
      g_param_spec_pointer ("writer", "Writer", "Set the stdio(3) stream to use", WRITE_ONLY));
}
static void
xeltor_writer_appender_class_finalize (XeltorWriterAppenderClass *)
{
}
// Repeats the TRUE given as the property default, which GObject does not apply by itself. The
// writer stays null until a stream is set.
static void
xeltor_writer_appender_init (XeltorWriterAppender *self)
{
  self->immediate_flush = TRUE;
  g_rec_mutex_init (&self->lock);
}
void
xeltor_writer_appender_register (GTypeModule *module)
{
  xeltor_writer_appender_register_type (module);
}

#define WRITER_CHECK() g_return_if_fail (XELTOR_IS_WRITER_APPENDER (base))

// Decides whether an event may be written; FALSE means it is dropped. The closed state is tested
// first, because a closed appender has normally lost its writer too and would otherwise be
// reported as having no output. That case is a warning, while a missing stream or layout goes to
// the error handler.
gboolean
xeltor_writer_appender_check_entry_conditions (XeltorAppender *base)
{
  g_return_val_if_fail (XELTOR_IS_WRITER_APPENDER (base), FALSE);
  XeltorErrorHandler *handler = xeltor_appender_get_error_handler (base);
  if (xeltor_appender_get_closed (base))
    {
      xeltor_log_warn ("not allowed to write to a closed appender");
      return FALSE;
    }
  if (!WRITER (base)->quiet_writer)
    {
      xeltor_error_handler_error (handler, nullptr,
          "no output stream or file set for the appender named [%s]", xeltor_appender_get_name (base));
      return FALSE;
    }
  if (!xeltor_appender_get_layout (base))
    {
      xeltor_error_handler_error (
          handler, nullptr, "no layout set for the appender named [%s]", xeltor_appender_get_name (base));
      return FALSE;
    }
  return TRUE;
}
// Goes through the property, so the call gets the lock, the reset of the old output and the header
// for the new one.
void
xeltor_writer_appender_set_writer (XeltorAppender *base, FILE *file)
{
  WRITER_CHECK ();
  g_object_set (base, "writer", file, nullptr);
}
void
xeltor_writer_appender_close_writer (XeltorAppender *base)
{
  WRITER_CHECK ();
  WRITER_CLASS (base)->close_writer (base);
}
void
xeltor_writer_appender_sub_append (XeltorAppender *base, XeltorLoggingEvent *event)
{
  WRITER_CHECK ();
  WRITER_CLASS (base)->sub_append (base, event);
}
void
xeltor_writer_appender_reset (XeltorAppender *base)
{
  WRITER_CHECK ();
  WRITER_CLASS (base)->reset (base);
}
// Does nothing until both layout and writer are there, so it has to follow the installation of a
// writer. A layout set later does not bring the header after the fact.
void
xeltor_writer_appender_write_header (XeltorAppender *base)
{
  WRITER_CHECK ();
  XeltorLayout *layout = xeltor_appender_get_layout (base);
  XeltorQuietWriter *qw = WRITER (base)->quiet_writer;
  if (!layout || !qw)
    return;
  const char *header = xeltor_layout_get_header (layout);
  if (header)
    xeltor_quiet_writer_write (qw, header);
}
// Flushes even when immediate_flush is off, as the footer is normally the last text before the
// stream is closed or detached.
void
xeltor_writer_appender_write_footer (XeltorAppender *base)
{
  WRITER_CHECK ();
  XeltorLayout *layout = xeltor_appender_get_layout (base);
  XeltorQuietWriter *qw = WRITER (base)->quiet_writer;
  if (!layout || !qw)
    return;
  const char *footer = xeltor_layout_get_footer (layout);
  if (footer)
    {
      xeltor_quiet_writer_write (qw, footer);
      xeltor_quiet_writer_flush (qw);
    }
}
// The returned writer is borrowed: the appender keeps its reference and may drop it at the next
// reset.
XeltorQuietWriter *
xeltor_writer_appender_get_quiet_writer (XeltorAppender *base)
{
  g_return_val_if_fail (XELTOR_IS_WRITER_APPENDER (base), nullptr);
  return WRITER (base)->quiet_writer;
}
// Takes a reference of its own, so the caller still has to release the one it holds. The new
// writer is referenced before the old one is dropped, which makes passing the current writer
// harmless. Unlike the "writer" property, it writes no header and does not call reset.
void
xeltor_writer_appender_set_quiet_writer (XeltorAppender *base, XeltorQuietWriter *writer)
{
  WRITER_CHECK ();
  if (writer)
    g_object_ref (writer);
  g_clear_object (&WRITER (base)->quiet_writer);
  WRITER (base)->quiet_writer = writer;
}

// ---- Console appender -----------------------------------------------------

typedef struct {
  XeltorWriterAppender parent_instance;
  // Points to a string literal, so it is never freed.
  const char *target;
  // When TRUE, the appender writes to the process's own FILE and must never close it; when FALSE,
  // it owns a stream on a duplicated descriptor.
  gboolean follow;
} XeltorConsoleAppender;
typedef XeltorWriterAppenderClass XeltorConsoleAppenderClass;
G_DEFINE_DYNAMIC_TYPE (XeltorConsoleAppender, xeltor_console_appender, XELTOR_TYPE_WRITER_APPENDER)
#define CONSOLE(o) reinterpret_cast<XeltorConsoleAppender *> (o)

enum {
  CONSOLE_PROP_0,
  CONSOLE_PROP_TARGET,
  CONSOLE_PROP_FOLLOW
};

static void
console_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  XeltorConsoleAppender *self = CONSOLE (object);
  switch (id)
    {
      case CONSOLE_PROP_TARGET: {
        // A null value becomes a fresh empty string, so the strip and the compare have something
        // to work on and g_free below is right in both cases. Spaces and letter case do not
        // matter: " StdErr " selects stderr.
        char *text = g_strstrip (g_value_dup_string (value) ?: g_strdup (""));
        if (g_ascii_strcasecmp (text, "stdout") == 0)
          {
            self->target = "stdout";
          }
        else if (g_ascii_strcasecmp (text, "stderr") == 0)
          {
            self->target = "stderr";
          }
        else
          {
            // An unknown name changes nothing: after "stderr" and then "printer", the target is
            // still stderr.
            xeltor_log_warn ("[%s] should be %s or %s", text, "stdout", "stderr");
            xeltor_log_warn ("using previously set target, %s by default", "stdout");
          }
        g_free (text);
        break;
      }
    case CONSOLE_PROP_FOLLOW:
      self->follow = g_value_get_boolean (value);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}
// Installs the stream chosen by target and follow; changes to either take effect here and not when
// the property is set. Using the process's own FILE lets the output go along with a later
// freopen().
static void
console_activate (XeltorAppender *base)
{
  XeltorConsoleAppender *self = CONSOLE (base);
  FILE *process_stream = strcmp (self->target, "stderr") == 0 ? stderr : stdout;
  FILE *stream = process_stream;
  if (!self->follow)
    {
      // Text the process has already buffered must go out first, or it would appear after lines
      // written through the duplicate.
      fflush (process_stream);
      // With a descriptor of its own, the appender can close its stream while the process's stdout
      // or stderr stays open.
      int fd = dup (fileno (process_stream));
      stream = fd >= 0 ? fdopen (fd, "w") : nullptr;
      if (!stream)
        {
          // When fdopen fails, the duplicate belongs to no FILE yet and has to be closed by hand.
          if (fd >= 0)
            close (fd);
          xeltor_log_error ("%s: %s", self->target, g_strerror (errno));
          return;
        }
    }
  xeltor_writer_appender_set_writer (base, stream);
}
// With follow set, the footer is written and the stream is detached while the quiet writer object
// stays. Otherwise the writer appender's close does the work and also closes the duplicated
// stream.
static void
console_close (XeltorAppender *base)
{
  if (CONSOLE (base)->follow)
    {
      // The process's own stream stays open; the appender only stops.
      if (!xeltor_appender_get_closed (base))
        {
          xeltor_appender_set_closed (base, TRUE);
          xeltor_writer_appender_write_footer (base);
          if (WRITER (base)->quiet_writer)
            xeltor_quiet_writer_set_file (WRITER (base)->quiet_writer, nullptr);
        }
      return;
    }
  XELTOR_APPENDER_CLASS (xeltor_console_appender_parent_class)->close (base);
}
// Called by reset, for example when a new stream replaces the old one. With follow set, it gives
// up the pointer so that releasing the quiet writer does not close the process's stream.
static void
console_close_writer (XeltorAppender *base)
{
  if (CONSOLE (base)->follow)
    {
      if (WRITER (base)->quiet_writer)
        xeltor_quiet_writer_set_file (WRITER (base)->quiet_writer, nullptr);
      return;
    }
  writer_close_writer (base);
}
// Closed before the writer appender drops its quiet writer: a writer left
// holding the process's stream would close it.
static void
console_dispose (GObject *object)
{
  xeltor_appender_close (XELTOR_APPENDER (object));
  G_OBJECT_CLASS (xeltor_console_appender_parent_class)->dispose (object);
}
static void
xeltor_console_appender_class_init (XeltorConsoleAppenderClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->set_property = console_set_property;
  object_class->dispose = console_dispose;
  XELTOR_APPENDER_CLASS (klass)->activate_options = console_activate;
  XELTOR_APPENDER_CLASS (klass)->close = console_close;
  klass->close_writer = console_close_writer;
  g_object_class_install_property (object_class, CONSOLE_PROP_TARGET,
      g_param_spec_string (
          "target", "Target", "Output target (\"stdout\" or \"stderr\")", "stdout", WRITE_ONLY));
  g_object_class_install_property (object_class, CONSOLE_PROP_FOLLOW,
      g_param_spec_boolean ("follow", "Follow", "Output follows freopen()", FALSE, WRITE_ONLY));
}
static void
xeltor_console_appender_class_finalize (XeltorConsoleAppenderClass *)
{
}
static void
xeltor_console_appender_init (XeltorConsoleAppender *self)
{
  self->target = "stdout";
}
// Registers the writer appender first, because the parent type must be known before a type derived
// from it.
void
xeltor_console_appender_register (GTypeModule *module)
{
  xeltor_writer_appender_register (module);
  xeltor_console_appender_register_type (module);
}

// ---- File appender --------------------------------------------------------

typedef struct {
  XeltorWriterAppender parent_instance;
  gboolean append;
  // Owned copy of the name with outer spaces removed. It is null when no file is set and again
  // after a reset, so also after a close.
  char *file;
  gboolean buffered_io;
  // Passed to setvbuf, and used there when buffered_io is on.
  guint32 buffer_size;
  FILE *stream;
  // Where both locks are held, the writer appender's lock is taken first and this one second. Keep
  // that order, or two threads could block each other.
  GRecMutex lock;
} XeltorFileAppender;
G_DEFINE_DYNAMIC_TYPE (XeltorFileAppender, xeltor_file_appender, XELTOR_TYPE_WRITER_APPENDER)
#define XELTOR_IS_FILE_APPENDER(o) (G_TYPE_CHECK_INSTANCE_TYPE ((o), XELTOR_TYPE_FILE_APPENDER))
#define FILEAPP(o) reinterpret_cast<XeltorFileAppender *> (o)
#define FILE_CLASS(o) (G_TYPE_INSTANCE_GET_CLASS ((o), XELTOR_TYPE_FILE_APPENDER, XeltorFileAppenderClass))

enum {
  FILE_PROP_0,
  FILE_PROP_FILE,
  FILE_PROP_APPEND,
  FILE_PROP_BUFFERED_IO,
  FILE_PROP_BUFFER_SIZE
};

static void
file_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  XeltorFileAppender *self = FILEAPP (object);
  switch (id)
    {
      case FILE_PROP_FILE: {
        const char *text = g_value_get_string (value);
        g_free (self->file);
        // The copy is stripped in place, as the string held by the GValue must not be changed.
        // Setting the name opens nothing; activation does that.
        self->file = text ? g_strstrip (g_strdup (text)) : nullptr;
        break;
      }
    case FILE_PROP_APPEND:
      self->append = g_value_get_boolean (value);
      break;
    case FILE_PROP_BUFFERED_IO:
      self->buffered_io = g_value_get_boolean (value);
      // A flush after each event would defeat the buffer. Setting buffered-io back to FALSE does
      // not turn immediate_flush on again.
      if (self->buffered_io)
        WRITER (object)->immediate_flush = FALSE;
      break;
    case FILE_PROP_BUFFER_SIZE:
      self->buffer_size = g_value_get_uint (value);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

// Under the writer appender's lock as well, which every event takes: the
// writer it replaces may be in use on another thread.
static void
file_activate (XeltorAppender *base)
{
  XeltorFileAppender *self = FILEAPP (base);
  g_rec_mutex_lock (&WRITER (base)->lock);
  g_rec_mutex_lock (&self->lock);
  if (!self->file)
    {
      xeltor_log_warn ("file option not set for appender [%s]", xeltor_appender_get_name (base));
      xeltor_log_warn ("are you using FileAppender instead of ConsoleAppender?");
      g_rec_mutex_unlock (&self->lock);
      g_rec_mutex_unlock (&WRITER (base)->lock);
      return;
    }
  FILE *stream = g_fopen (self->file, self->append ? "a" : "w");
  if (!stream)
    {
      xeltor_log_error ("%s: %s", self->file, g_strerror (errno));
      g_rec_mutex_unlock (&self->lock);
      g_rec_mutex_unlock (&WRITER (base)->lock);
      return;
    }
  // Must come before the first output, because setvbuf is allowed only on a stream that has not
  // been used yet. A failure is logged and the file is used all the same.
  int rc = self->buffered_io ? setvbuf (stream, nullptr, _IOFBF, self->buffer_size)
                             : setvbuf (stream, nullptr, _IONBF, 0);
  if (rc != 0)
    xeltor_log_error ("%s: %s", self->file, g_strerror (errno));
  // A class slot, so the rolling appender can install a counting writer. The header follows, which
  // means a counting writer counts its bytes too.
  FILE_CLASS (base)->set_qw_for_files (base, stream);
  xeltor_writer_appender_write_header (base);
  g_rec_mutex_unlock (&self->lock);
  g_rec_mutex_unlock (&WRITER (base)->lock);
}

static void
file_set_qw_for_files (XeltorAppender *base, FILE *stream)
{
  XeltorQuietWriter *qw = xeltor_quiet_writer_new (stream, xeltor_appender_get_error_handler (base));
  xeltor_writer_appender_set_quiet_writer (base, qw);
  // The appender has taken its own reference by now, so the one from the constructor is released
  // here.
  g_object_unref (qw);
}

// The switch is made under the writer appender's lock, so that events of
// other threads wait for the new file instead of finding no writer, or one
// being closed.
static void
file_set_file_full (
    XeltorAppender *base, const char *file, gboolean append, gboolean buffered_io, guint buffer_size)
{
  XeltorFileAppender *self = FILEAPP (base);
  g_rec_mutex_lock (&WRITER (base)->lock);
  if (self->buffered_io)
    g_object_set (base, "immediate-flush", FALSE, nullptr);
  // Reset clears the file name, so it has to run before the new name is set. It also frees the old
  // name: a caller must pass its own copy and not the pointer from xeltor_file_appender_get_file.
  WRITER_CLASS (base)->reset (base);
  g_object_set (base, "file", file, nullptr);
  g_rec_mutex_lock (&self->lock);
  self->append = append;
  self->buffered_io = buffered_io;
  self->buffer_size = buffer_size;
  g_rec_mutex_unlock (&self->lock);
  // Called through the class, so that a rolling appender runs its own activation and picks up the
  // size of the file.
  XELTOR_APPENDER_GET_CLASS (base)->activate_options (base);
  g_rec_mutex_unlock (&WRITER (base)->lock);
}

// Closes the stream, forgets the name and drops the quiet writer. The close inside writer_reset
// then finds no stream and does nothing. Activation needs a new file name after this.
static void
file_reset (XeltorAppender *base)
{
  XeltorFileAppender *self = FILEAPP (base);
  xeltor_file_appender_close_file (base);
  g_clear_pointer (&self->file, g_free);
  writer_reset (base);
}

/* An appender dropped without being closed is closed here, while its writer
 * is still there to take the layout's footer. */
static void
file_dispose (GObject *object)
{
  xeltor_appender_close (XELTOR_APPENDER (object));
  G_OBJECT_CLASS (xeltor_file_appender_parent_class)->dispose (object);
}

static void
file_finalize (GObject *object)
{
  XeltorFileAppender *self = FILEAPP (object);
  g_free (self->file);
  g_rec_mutex_clear (&self->lock);
  G_OBJECT_CLASS (xeltor_file_appender_parent_class)->finalize (object);
}

// Replacing reset in the parent's part of the class makes the writer appender's close and its
// "writer" property clear the file name as well.
static void
xeltor_file_appender_class_init (XeltorFileAppenderClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->set_property = file_set_property;
  object_class->dispose = file_dispose;
  object_class->finalize = file_finalize;
  XELTOR_APPENDER_CLASS (klass)->activate_options = file_activate;
  reinterpret_cast<XeltorWriterAppenderClass *> (klass)->reset = file_reset;
  klass->set_file_full = file_set_file_full;
  klass->set_qw_for_files = file_set_qw_for_files;
  g_object_class_install_property (object_class, FILE_PROP_FILE,
      g_param_spec_string ("file", "File", "Output file name", nullptr, WRITE_ONLY));
  g_object_class_install_property (object_class, FILE_PROP_APPEND,
      g_param_spec_boolean ("append", "Append", "Append or overwrite file", TRUE, WRITE_ONLY));
  g_object_class_install_property (object_class, FILE_PROP_BUFFERED_IO,
      g_param_spec_boolean ("buffered-io", "Buffered I/O", "Buffer log output", FALSE, WRITE_ONLY));
  g_object_class_install_property (object_class, FILE_PROP_BUFFER_SIZE,
      g_param_spec_uint (
          "buffer-size", "Buffer Size", "Size of the output buffer", 0, G_MAXUINT32, 8192, WRITE_ONLY));
}
static void
xeltor_file_appender_class_finalize (XeltorFileAppenderClass *)
{
}
// Repeats the property defaults, which GObject does not apply by itself; buffered_io is FALSE
// because new instances are zeroed.
static void
xeltor_file_appender_init (XeltorFileAppender *self)
{
  self->append = TRUE;
  self->buffer_size = 8192;
  g_rec_mutex_init (&self->lock);
}
void
xeltor_file_appender_register (GTypeModule *module)
{
  xeltor_writer_appender_register (module);
  xeltor_file_appender_register_type (module);
}

#define FILE_CHECK() g_return_if_fail (XELTOR_IS_FILE_APPENDER (base))
void
xeltor_file_appender_set_file_full (
    XeltorAppender *base, const char *file, gboolean append, gboolean buffered_io, guint buffer_size)
{
  FILE_CHECK ();
  FILE_CLASS (base)->set_file_full (base, file, append, buffered_io, buffer_size);
}
void
xeltor_file_appender_set_qw_for_files (XeltorAppender *base, FILE *file)
{
  FILE_CHECK ();
  FILE_CLASS (base)->set_qw_for_files (base, file);
}
// Leaves the quiet writer in place without a stream, so what is written to it afterwards goes
// nowhere until another file or stream is set.
void
xeltor_file_appender_close_file (XeltorAppender *base)
{
  FILE_CHECK ();
  XeltorQuietWriter *qw = WRITER (base)->quiet_writer;
  if (qw)
    xeltor_quiet_writer_close (qw);
}
// Borrowed string, valid until the name is set again or the appender is reset or closed.
const char *
xeltor_file_appender_get_file (XeltorAppender *base)
{
  g_return_val_if_fail (XELTOR_IS_FILE_APPENDER (base), nullptr);
  return FILEAPP (base)->file;
}
gboolean
xeltor_file_appender_get_buffered_io (XeltorAppender *base)
{
  g_return_val_if_fail (XELTOR_IS_FILE_APPENDER (base), FALSE);
  return FILEAPP (base)->buffered_io;
}
guint
xeltor_file_appender_get_buffer_size (XeltorAppender *base)
{
  g_return_val_if_fail (XELTOR_IS_FILE_APPENDER (base), 0);
  return FILEAPP (base)->buffer_size;
}

// ---- Rolling file appender ------------------------------------------------

typedef struct {
  XeltorFileAppender parent_instance;
  // Highest number a backup may get, and so how many are kept: 3 allows "log.1" to "log.3", and 0
  // keeps none.
  guint32 max_backup_index;
  // Size in bytes at which the file is rolled over; 0 turns rolling off.
  guint32 maximum_file_size;
} XeltorRollingFileAppender;
typedef struct {
  XeltorFileAppenderClass parent_class;
  void (*roll_over) (XeltorAppender *self);
} XeltorRollingFileAppenderClass;
G_DEFINE_DYNAMIC_TYPE (XeltorRollingFileAppender, xeltor_rolling_file_appender, XELTOR_TYPE_FILE_APPENDER)
#define XELTOR_IS_ROLLING_FILE_APPENDER(o) \
  (G_TYPE_CHECK_INSTANCE_TYPE ((o), XELTOR_TYPE_ROLLING_FILE_APPENDER))
#define ROLLING(o) reinterpret_cast<XeltorRollingFileAppender *> (o)
#define ROLLING_CLASS(o) \
  (G_TYPE_INSTANCE_GET_CLASS ((o), XELTOR_TYPE_ROLLING_FILE_APPENDER, XeltorRollingFileAppenderClass))

enum {
  ROLLING_PROP_0,
  ROLLING_PROP_MAX_BACKUP_INDEX,
  ROLLING_PROP_MAXIMUM_FILE_SIZE
};

static void
rolling_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  XeltorRollingFileAppender *self = ROLLING (object);
  switch (id)
    {
    case ROLLING_PROP_MAX_BACKUP_INDEX:
      self->max_backup_index = g_value_get_uint (value);
      break;
    case ROLLING_PROP_MAXIMUM_FILE_SIZE:
      // The property is limited to 2147483647, so the value fits into 32 bits.
      self->maximum_file_size = static_cast<guint32> (g_value_get_ulong (value));
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

// Same steps as file_set_qw_for_files, but with a counting writer, which rolling_sub_append needs
// for its size test.
static void
rolling_set_qw_for_files (XeltorAppender *base, FILE *stream)
{
  XeltorQuietWriter *qw = xeltor_counting_quiet_writer_new (stream, xeltor_appender_get_error_handler (base));
  xeltor_writer_appender_set_quiet_writer (base, qw);
  g_object_unref (qw);
}

// The writer's count starts from the size of a file opened for appending.
static void
rolling_count_existing (XeltorAppender *base)
{
  XeltorFileAppender *file = FILEAPP (base);
  XeltorQuietWriter *qw = WRITER (base)->quiet_writer;
  // A file opened for overwriting starts empty, so the writer's own count is already right.
  if (!file->append || !file->file || !qw)
    return;
  GStatBuf st;
  if (g_stat (file->file, &st) == 0)
    {
      // Replaces the count instead of adding to it. A continued file of 9000000 bytes with the
      // limit 10485760 has room for 1485760 more before it rolls.
      xeltor_counting_quiet_writer_set_count (qw, static_cast<guint32> (st.st_size));
    }
  else if (errno != ENOENT)
    {
      xeltor_log_error ("g_stat(): %s", g_strerror (errno));
    }
}

static void
rolling_set_file_full (
    XeltorAppender *base, const char *file, gboolean append, gboolean buffered_io, guint buffer_size)
{
  // Activation (rolling_activate) takes the size of a continued file.
  reinterpret_cast<XeltorFileAppenderClass *> (xeltor_rolling_file_appender_parent_class)
      ->set_file_full (base, file, append, buffered_io, buffer_size);
}

static void
rolling_activate (XeltorAppender *base)
{
  // Held across both steps, so no event is written and counted between opening the file and
  // setting the count. The parent's activation takes the same lock again, which a recursive mutex
  // allows.
  g_rec_mutex_lock (&WRITER (base)->lock);
  XELTOR_APPENDER_CLASS (xeltor_rolling_file_appender_parent_class)->activate_options (base);
  rolling_count_existing (base);
  g_rec_mutex_unlock (&WRITER (base)->lock);
}

// Moves the backups up by one, renames the current file to number 1 and starts a new file under
// the old name. With a maximum of 3 and "log", "log.1" and "log.2" present, "log.2" becomes
// "log.3", "log.1" becomes "log.2" and "log" becomes "log.1".
static void
rolling_roll_over (XeltorAppender *base)
{
  XeltorRollingFileAppender *self = ROLLING (base);
  XeltorFileAppender *file = FILEAPP (base);
  if (self->maximum_file_size == 0 || !file->file)
    return;
  // Copied because set_file_full resets the appender, which frees file->file while the name is
  // still needed.
  char *path = g_strdup (file->file);
  if (self->max_backup_index == 0)
    {
      // Nothing is kept: the log starts again from empty.
      xeltor_file_appender_set_file_full (base, path, FALSE, file->buffered_io, file->buffer_size);
      // The FALSE passed above was meant for emptying the file this once; with TRUE a later
      // activation continues the log instead of truncating it.
      file->append = TRUE;
      g_free (path);
      return;
    }
  // Only the backups that are there move up one place, so a large index
  // costs no more than the files kept: from the one below the first missing
  // index (or the last one kept, which the next replaces) down to the first.
  guint32 last = 1;
  // Stops at the first gap or at the maximum. With "log.1" and "log.3" present and a maximum of 5,
  // last is 2, so "log.1" moves into the gap and "log.3" stays where it is.
  while (last < self->max_backup_index)
    {
      char *name = g_strdup_printf ("%s.%u", path, last);
      gboolean there = g_file_test (name, G_FILE_TEST_EXISTS);
      g_free (name);
      if (!there)
        break;
      last++;
    }
  // Goes from high to low, so a backup has moved away before the one below takes its name. With
  // last equal to 1, n starts at 0 and the loop is skipped; counting down also ends at 0, before
  // the unsigned value could wrap.
  for (guint32 n = last - 1; n >= 1; n--)
    {
      char *from = g_strdup_printf ("%s.%u", path, n);
      char *to = g_strdup_printf ("%s.%u", path, n + 1);
      g_rename (from, to);
      g_free (from);
      g_free (to);
    }
  char *first = g_strdup_printf ("%s.%u", path, 1u);
  // Flush what is buffered before the file changes its name.
  if (WRITER (base)->quiet_writer)
    xeltor_quiet_writer_flush (WRITER (base)->quiet_writer);
  // A new file is opened only once the old one has its backup name. Opening for append creates the
  // file, since the path is free now, and activation then takes its size as the starting count.
  if (g_rename (path, first) == 0)
    xeltor_file_appender_set_file_full (base, path, TRUE, file->buffered_io, file->buffer_size);
  g_free (first);
  g_free (path);
}

// Writes the event in full and tests the size afterwards, so a file can end up larger than the
// limit by part of one event. With a limit of 100 and a count of 95, an event of 20 bytes brings
// 115 and then the roll-over. Called from writer_append, it runs under the writer appender's lock.
static void
rolling_sub_append (XeltorAppender *base, XeltorLoggingEvent *event)
{
  XeltorRollingFileAppender *self = ROLLING (base);
  writer_sub_append (base, event);
  XeltorQuietWriter *qw = WRITER (base)->quiet_writer;
  // The file name is tested first: it is null when a stream was set directly, and then the writer
  // is a plain one without a count. With a limit of 0 the test holds for any count, and roll_over
  // returns at once.
  if (FILEAPP (base)->file && qw && xeltor_counting_quiet_writer_get_count (qw) >= self->maximum_file_size)
    ROLLING_CLASS (base)->roll_over (base);
}

static void
xeltor_rolling_file_appender_class_init (XeltorRollingFileAppenderClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->set_property = rolling_set_property;
  XELTOR_APPENDER_CLASS (klass)->activate_options = rolling_activate;
  reinterpret_cast<XeltorWriterAppenderClass *> (klass)->sub_append = rolling_sub_append;
  reinterpret_cast<XeltorFileAppenderClass *> (klass)->set_file_full = rolling_set_file_full;
  reinterpret_cast<XeltorFileAppenderClass *> (klass)->set_qw_for_files = rolling_set_qw_for_files;
  klass->roll_over = rolling_roll_over;
  g_object_class_install_property (object_class, ROLLING_PROP_MAX_BACKUP_INDEX,
      g_param_spec_uint ("max-backup-index", "Maximum Backup Index", "Maximum number of backup files", 0,
          G_MAXUINT32, 1, WRITE_ONLY));
  g_object_class_install_property (object_class, ROLLING_PROP_MAXIMUM_FILE_SIZE,
      g_param_spec_ulong ("maximum-file-size", "Maximum File Size", "Maximum size a log file may grow to", 0,
          2147483647, 10485760, WRITE_ONLY));
}
static void
xeltor_rolling_file_appender_class_finalize (XeltorRollingFileAppenderClass *)
{
}
// Must match the defaults in class_init: one backup and 10485760 bytes, which is 10 MiB.
static void
xeltor_rolling_file_appender_init (XeltorRollingFileAppender *self)
{
  self->max_backup_index = 1;
  self->maximum_file_size = 10485760;
}
void
xeltor_rolling_file_appender_register (GTypeModule *module)
{
  xeltor_file_appender_register (module);
  xeltor_rolling_file_appender_register_type (module);
}
// Rolls over whatever the current count is. It goes through the class slot, so a derived class can
// supply its own way of rolling.
void
xeltor_rolling_file_appender_roll_over (XeltorAppender *base)
{
  g_return_if_fail (XELTOR_IS_ROLLING_FILE_APPENDER (base));
  ROLLING_CLASS (base)->roll_over (base);
}

// ---- Null appender --------------------------------------------------------

typedef struct {
  XeltorAppender parent_instance;
} XeltorNullAppender;
typedef XeltorAppenderClass XeltorNullAppenderClass;
G_DEFINE_DYNAMIC_TYPE (XeltorNullAppender, xeltor_null_appender, XELTOR_TYPE_APPENDER)

static GObject *null_instance;
// A static GMutex starts out zeroed, which is a valid unlocked state, so it needs no g_mutex_init.
static GMutex null_lock;

// Makes g_object_new return the same object each time. The first call builds it and adds a second
// reference beside the caller's; later calls add one for their caller. Callers can therefore unref
// as usual without destroying it, and the properties passed for construction count in the first
// call alone.
static GObject *
null_constructor (GType type, guint n, GObjectConstructParam *params)
{
  g_mutex_lock (&null_lock);
  if (!null_instance)
    {
      null_instance = G_OBJECT_CLASS (xeltor_null_appender_parent_class)->constructor (type, n, params);
      // The process keeps one reference for the lifetime of the process.
      g_object_ref (null_instance);
    }
  else
    {
      g_object_ref (null_instance);
    }
  // Read while the lock is still held, so the pointer returned is the one this call has
  // referenced.
  GObject *result = null_instance;
  g_mutex_unlock (&null_lock);
  return result;
}
static void
null_noop_event (XeltorAppender *, XeltorLoggingEvent *)
{
}
static void
null_noop (XeltorAppender *)
{
}
static gboolean
null_requires_layout (XeltorAppender *)
{
  return FALSE;
}
// Replaces do_append as well as append, so an event is ignored at the entry point, before the
// parent class does any work on it. The empty close means the shared object cannot be closed by
// one of its users.
static void
xeltor_null_appender_class_init (XeltorNullAppenderClass *klass)
{
  G_OBJECT_CLASS (klass)->constructor = null_constructor;
  klass->do_append = null_noop_event;
  klass->append = null_noop_event;
  klass->close = null_noop;
  klass->activate_options = null_noop;
  klass->requires_layout = null_requires_layout;
}
static void
xeltor_null_appender_class_finalize (XeltorNullAppenderClass *)
{
}
static void
xeltor_null_appender_init (XeltorNullAppender *)
{
}
void
xeltor_null_appender_register (GTypeModule *module)
{
  xeltor_null_appender_register_type (module);
}
