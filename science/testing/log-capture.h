// Records the messages a library logs under its log domain while a test
// case runs, so that warnings and criticals can be checked instead of
// aborting the test program.
#ifndef SCIENCE_TESTING_LOG_CAPTURE_H
#define SCIENCE_TESTING_LOG_CAPTURE_H

#include <glib.h>

#include <string>
#include <vector>

class LogCapture {
public:
  struct Entry {
    GLogLevelFlags level;
    std::string message;
  };

  explicit LogCapture (const char *domain) : domain_ (domain)
  {
    id_ = g_log_set_handler (domain_.c_str (),
        static_cast<GLogLevelFlags> (
            G_LOG_LEVEL_MASK | G_LOG_FLAG_FATAL | G_LOG_FLAG_RECURSION),
        record, this);
  }
  ~LogCapture ()
  {
    g_log_remove_handler (domain_.c_str (), id_);
  }
  LogCapture (const LogCapture &) = delete;
  LogCapture &operator= (const LogCapture &) = delete;

  const std::vector<Entry> &
  entries () const
  {
    return entries_;
  }
  // Whether a message of LEVEL containing TEXT was logged.
  bool
  has (GLogLevelFlags level, const std::string &text) const
  {
    for (const Entry &e : entries_)
      if ((e.level & level) && e.message.find (text) != std::string::npos)
        return true;
    return false;
  }
  void
  clear ()
  {
    entries_.clear ();
  }

private:
  static void
  record (
      const gchar *, GLogLevelFlags level, const gchar *message, gpointer self)
  {
    static_cast<LogCapture *> (self)->entries_.push_back (
        { static_cast<GLogLevelFlags> (level & G_LOG_LEVEL_MASK),
            message ? message : "" });
  }

  std::string domain_;
  guint id_;
  std::vector<Entry> entries_;
};

#endif
