/*
 * Keeps log events as plain strings in memory so a test can read them back, and builds the events
 * and objects the logging tests start from. GObject runs init, which creates the vector, append
 * adds to it, and finalize deletes it, so the reference capture_lines hands out lasts only as long
 * as the appender does.
 */
#include "capture.h"

typedef XeltorAppenderClass CaptureAppenderClass;
G_DEFINE_TYPE (CaptureAppender, capture_appender, XELTOR_TYPE_APPENDER)

static void
capture_append (XeltorAppender *base, XeltorLoggingEvent *event)
{
  auto *self = reinterpret_cast<CaptureAppender *> (base);
  XeltorLayout *layout = xeltor_appender_get_layout (base);
  if (layout)
    {
      const char *text = xeltor_layout_format (layout, event);
      // A null text is kept as an empty string: building a std::string from a null pointer is
      // undefined, and this way each event still adds one entry.
      self->lines->push_back (text ? text : "");
    }
  else
    {
      XeltorLevel *level = xeltor_logging_event_get_level (event);
      std::string line = level ? xeltor_level_to_string (level) : "?";
      line += " ";
      const char *message = xeltor_logging_event_get_rendered_message (event);
      line += message ? message : "";
      self->lines->push_back (line);
    }
}
static gboolean
capture_requires_layout (XeltorAppender *)
{
  return FALSE;
}
static void
capture_close (XeltorAppender *base)
{
  xeltor_appender_set_closed (base, TRUE);
}
static void
capture_finalize (GObject *object)
{
  delete reinterpret_cast<CaptureAppender *> (object)->lines;
  G_OBJECT_CLASS (capture_appender_parent_class)->finalize (object);
}
static void
capture_appender_class_init (CaptureAppenderClass *klass)
{
  G_OBJECT_CLASS (klass)->finalize = capture_finalize;
  klass->append = capture_append;
  klass->requires_layout = capture_requires_layout;
  klass->close = capture_close;
}
static void
capture_appender_init (CaptureAppender *self)
{
  // GObject allocates the instance as raw zeroed memory and runs no C++ constructor, so the vector
  // has to be created here and held by pointer.
  self->lines = new std::vector<std::string>;
}

XeltorAppender *
capture_appender_new (const char *name)
{
  auto *a = XELTOR_APPENDER (g_object_new (capture_appender_get_type (), nullptr));
  if (name)
    xeltor_appender_set_name (a, name);
  return a;
}

std::vector<std::string> &
capture_lines (XeltorAppender *appender)
{
  return *reinterpret_cast<CaptureAppender *> (appender)->lines;
}

XeltorLoggingEvent *
make_event (const char *logger, XeltorLevel *level, const char *format, ...)
{
  va_list ap;
  va_start (ap, format);
  XeltorLoggingEvent *event = xeltor_logging_event_new (logger, level, "func", "file.c", "42", format, ap);
  va_end (ap);
  return event;
}

GObject *
make_object (const char *type_name, const char *first_property, ...)
{
  // Creating the log manager loads the modules.
  xeltor_log_manager_get_logger_repository ();
  // The lookup finds only types already registered, which is why the modules must be loaded first;
  // an unknown name gives null.
  GType type = g_type_from_name (type_name);
  if (!type)
    return nullptr;
  va_list ap;
  va_start (ap, first_property);
  GObject *object = g_object_new_valist (type, first_property, ap);
  va_end (ap);
  return object;
}
