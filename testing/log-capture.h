// Records what a library logs in one log domain while a test runs, so that
// the test can check the critical warnings and warnings it expects.
#ifndef TESTING_LOG_CAPTURE_H
#define TESTING_LOG_CAPTURE_H

#include <glib.h>

#include "log-guard.h"

#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace test_support {

class LogCapture {
public:
  explicit LogCapture (const char *domain,
      GLogLevelFlags wanted
      = (GLogLevelFlags) (G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING | G_LOG_LEVEL_MESSAGE))
      : domain_ (domain)
  {
    handler_ = g_log_set_handler (domain, wanted, record, this);
  }
  ~LogCapture ()
  {
    g_log_remove_handler (domain_, handler_);
  }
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

  // Whether a message at one of the levels WANTED holding NEEDLE was
  // logged.
  bool
  has (GLogLevelFlags wanted, const std::string &needle) const
  {
    for (size_t i = 0; i < lines.size (); i++)
      if ((levels[i] & wanted) != 0 && lines[i].find (needle) != std::string::npos)
        return true;
    return false;
  }

  // Whether the last message is the failed check of CONDITION, as
  // g_return_if_fail () words it; forgets what was recorded.
  bool
  saw_failed_check (const std::string &condition)
  {
    const bool found
        = !lines.empty () && lines.back ().find ("'" + condition + "' failed") != std::string::npos;
    clear ();
    return found;
  }

  void
  clear ()
  {
    lines.clear ();
    levels.clear ();
  }

  // Whether anything was logged at one of the levels WANTED.
  bool
  any_at (GLogLevelFlags wanted) const
  {
    for (GLogLevelFlags level : levels)
      if ((level & wanted) != 0)
        return true;
    return false;
  }

  // The messages in order, and the level of each (without the flags).
  std::vector<std::string> lines;
  std::vector<GLogLevelFlags> levels;

private:
  static void
  record (const gchar *, GLogLevelFlags level, const gchar *message, gpointer data)
  {
    LogCapture *self = static_cast<LogCapture *> (data);
    self->lines.push_back (message != nullptr ? message : "");
    self->levels.push_back (GLogLevelFlags (level & G_LOG_LEVEL_MASK));
  }
  const char *domain_;
  guint handler_;
};

// Records every message the process logs, from every domain and every
// thread, through the sink of the tests' log writer: installed once and kept
// until the end.  Messages are shown on the standard streams when their
// level is in SHOWN, and all of them when the environment variable VERBOSE
// (if given) is set.  A critical or a warning is recorded and still judged:
// a test that provokes one holds an ExpectedLog for it.
class LogRecorder {
public:
  struct Entry {
    std::string domain;
    GLogLevelFlags level;
    std::string text;
  };

  static LogRecorder &
  install (const char *verbose = nullptr, GLogLevelFlags shown = GLogLevelFlags (0))
  {
    // Never destroyed: a thread may still log while the program exits.
    static LogRecorder *const recorder = new LogRecorder (verbose, shown);
    return *recorder;
  }

  // Forgets what was recorded so far.
  void
  clear ()
  {
    std::lock_guard<std::mutex> hold (lock_);
    entries_.clear ();
  }

  std::vector<Entry>
  entries () const
  {
    std::lock_guard<std::mutex> hold (lock_);
    return entries_;
  }

  // Whether a message holding NEEDLE was logged, at any level or at one of
  // LEVELS.
  bool
  has (const std::string &needle) const
  {
    return count (GLogLevelFlags (0), needle) > 0;
  }

  bool
  has (GLogLevelFlags levels, const std::string &needle) const
  {
    return levels != 0 && count (levels, needle) > 0;
  }

  // How many messages at one of LEVELS (any when 0) hold NEEDLE.
  int
  count (GLogLevelFlags levels, const std::string &needle = std::string ()) const
  {
    std::lock_guard<std::mutex> hold (lock_);
    int n = 0;
    for (const Entry &e : entries_)
      if ((levels == 0 || (e.level & levels)) && e.text.find (needle) != std::string::npos)
        n++;
    return n;
  }

private:
  LogRecorder (const char *verbose, GLogLevelFlags shown)
      : verbose_ (verbose != nullptr && g_getenv (verbose) != nullptr), shown_ (shown)
  {
    set_log_sink (write, this);
  }

  static GLogWriterOutput
  write (GLogLevelFlags level, const GLogField *fields, gsize n_fields, gpointer data)
  {
    LogRecorder *self = static_cast<LogRecorder *> (data);
    Entry entry{ std::string (), level, std::string () };
    for (gsize i = 0; i < n_fields; i++)
      {
        const char *value = static_cast<const char *> (fields[i].value);
        if (value == nullptr)
          continue;
        std::string *to = strcmp (fields[i].key, "GLIB_DOMAIN") == 0 ? &entry.domain
                          : strcmp (fields[i].key, "MESSAGE") == 0   ? &entry.text
                                                                     : nullptr;
        if (to != nullptr)
          to->assign (value, fields[i].length < 0 ? strlen (value) : size_t (fields[i].length));
      }
    {
      std::lock_guard<std::mutex> hold (self->lock_);
      self->entries_.push_back (std::move (entry));
    }
    // The tests' writer shows these itself, after judging them.
    if ((level & (G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING)) != 0)
      return G_LOG_WRITER_UNHANDLED;
    if (self->verbose_ || (level & self->shown_))
      return g_log_writer_standard_streams (level, fields, n_fields, nullptr);
    return G_LOG_WRITER_HANDLED;
  }

  const bool verbose_;
  const GLogLevelFlags shown_;
  mutable std::mutex lock_;
  std::vector<Entry> entries_;
};

} // namespace test_support

using test_support::LogCapture;

#endif
