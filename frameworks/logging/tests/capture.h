// A test appender that keeps what reaches it, and helpers shared by the
// logging tests.
#ifndef XELTOR_TEST_CAPTURE_H
#define XELTOR_TEST_CAPTURE_H

#include <xehurst/xeltor.h>

#include <cstdarg>
#include <string>
#include <vector>

struct CaptureAppender {
  XeltorAppender parent_instance;
  std::vector<std::string> *lines;
};

GType capture_appender_get_type ();

// A new capture appender; formatted text when it has a layout, else the
// level name, a blank and the message.
XeltorAppender *capture_appender_new (const char *name = nullptr);
std::vector<std::string> &capture_lines (XeltorAppender *appender);

// An event built the way the loggers build them.
XeltorLoggingEvent *make_event (const char *logger, XeltorLevel *level, const char *format, ...)
    G_GNUC_PRINTF (3, 4);

// An object of a class registered by a module, with properties set.
GObject *make_object (const char *type_name, const char *first_property = nullptr, ...);

#endif
