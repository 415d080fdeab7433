// The log writer of every test program (see log-guard.h).  It is built into
// each test program, also those without GLib: the GLib calls are looked up
// in the process when it starts, and where GLib is not there the writer is
// not installed.
#include "log-guard.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

namespace test_support {

struct LogGuard {
  using SetWriter = void (*) (GLogWriterFunc, gpointer, GDestroyNotify);
  using Writer = GLogWriterOutput (*) (GLogLevelFlags, const GLogField *, gsize, gpointer);

  std::mutex lock;
  GLogWriterFunc sink = nullptr;
  gpointer sink_data = nullptr;
  std::vector<ExpectedLog *> expected;
  Writer write_default = nullptr;

  static LogGuard &
  get ()
  {
    // Never destroyed: a thread may still log while the program exits.
    static LogGuard *const guard = new LogGuard;
    return *guard;
  }

  // Installs the writer when GLib is in the process.
  void
  install ()
  {
    SetWriter set_writer = reinterpret_cast<SetWriter> (dlsym (RTLD_DEFAULT, "g_log_set_writer_func"));
    write_default = reinterpret_cast<Writer> (dlsym (RTLD_DEFAULT, "g_log_writer_default"));
    if (set_writer != nullptr && write_default != nullptr)
      set_writer (write, this, nullptr);
  }

  static std::string
  field (const GLogField *fields, gsize n_fields, const char *key)
  {
    for (gsize i = 0; i < n_fields; i++)
      if (strcmp (fields[i].key, key) == 0 && fields[i].value != nullptr)
        {
          const char *value = static_cast<const char *> (fields[i].value);
          return std::string (value, fields[i].length < 0 ? strlen (value) : size_t (fields[i].length));
        }
    return std::string ();
  }

  static GLogWriterOutput
  write (GLogLevelFlags level, const GLogField *fields, gsize n_fields, gpointer data)
  {
    LogGuard *self = static_cast<LogGuard *> (data);
    GLogWriterFunc sink;
    gpointer sink_data;
    {
      std::lock_guard<std::mutex> hold (self->lock);
      sink = self->sink;
      sink_data = self->sink_data;
    }
    if (sink != nullptr && sink (level, fields, n_fields, sink_data) == G_LOG_WRITER_HANDLED)
      return G_LOG_WRITER_HANDLED;
    if ((level & (G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING)) != 0)
      {
        const std::string text = field (fields, n_fields, "MESSAGE");
        bool covered = false;
        {
          std::lock_guard<std::mutex> hold (self->lock);
          for (ExpectedLog *e : self->expected)
            if ((e->levels_ & level) != 0 && text.find (e->needle_) != std::string::npos)
              {
                e->seen_++;
                covered = true;
                break;
              }
        }
        if (!covered)
          ADD_FAILURE () << "unexpected " << ((level & G_LOG_LEVEL_CRITICAL) ? "critical" : "warning")
                         << " from " << field (fields, n_fields, "GLIB_DOMAIN") << ": " << text;
      }
    return self->write_default (level, fields, n_fields, nullptr);
  }
};

namespace {
// Installed before the tests run, so before the first message of a library.
struct Installer {
  Installer ()
  {
    LogGuard::get ().install ();
  }
} installer;
} // namespace

void
set_log_sink (GLogWriterFunc func, gpointer data)
{
  LogGuard &guard = LogGuard::get ();
  std::lock_guard<std::mutex> hold (guard.lock);
  guard.sink = func;
  guard.sink_data = data;
}

ExpectedLog::ExpectedLog (GLogLevelFlags levels, std::string needle)
    : levels_ (levels), needle_ (std::move (needle))
{
  LogGuard &guard = LogGuard::get ();
  std::lock_guard<std::mutex> hold (guard.lock);
  guard.expected.push_back (this);
}

ExpectedLog::~ExpectedLog ()
{
  LogGuard &guard = LogGuard::get ();
  std::lock_guard<std::mutex> hold (guard.lock);
  guard.expected.erase (std::find (guard.expected.begin (), guard.expected.end (), this));
}

int
ExpectedLog::seen () const
{
  LogGuard &guard = LogGuard::get ();
  std::lock_guard<std::mutex> hold (guard.lock);
  return seen_;
}

} // namespace test_support
