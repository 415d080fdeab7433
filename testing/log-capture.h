// Records what a library logs in one log domain while a test runs, so that
// the test can check the critical warnings and warnings it expects.
#ifndef TESTING_LOG_CAPTURE_H
#define TESTING_LOG_CAPTURE_H

#include <glib.h>

#include <string>
#include <vector>

namespace test_support {

class LogCapture
{
public:
  explicit LogCapture (const char *domain,
                       GLogLevelFlags levels = (GLogLevelFlags) (G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING | G_LOG_LEVEL_MESSAGE))
      : domain_ (domain)
  {
    handler_ = g_log_set_handler (domain, levels, record, this);
  }
  ~LogCapture () { g_log_remove_handler (domain_, handler_); }
  LogCapture (const LogCapture &) = delete;
  LogCapture &operator= (const LogCapture &) = delete;

  bool
  has (const std::string &needle) const
  {
    for (const std::string &l : lines)
      if (l.find (needle) != std::string::npos)
        return true;
    return false;
  }

  std::vector<std::string> lines;

private:
  static void
  record (const gchar *, GLogLevelFlags, const gchar *message, gpointer self)
  {
    static_cast<LogCapture *> (self)->lines.push_back (message);
  }
  const char *domain_;
  guint handler_;
};

} // namespace test_support

using test_support::LogCapture;

#endif
