// Every test program of the tree that has GLib in its process logs through
// one writer of ours: a critical or a warning that nobody expected fails
// the test that is running, as GLib's own test harness makes them fatal.
//
// A test expects a message in one of three ways:
// - it takes the messages of the domain with a LogCapture (a handler of
//   that domain: what a handler takes never reaches the writer);
// - it holds an ExpectedLog naming the level and a part of the text for as
//   long as the message may come;
// - a writer of its own installed with set_log_sink () answers
//   G_LOG_WRITER_HANDLED for it.
#ifndef TESTING_LOG_GUARD_H
#define TESTING_LOG_GUARD_H

#include <glib.h>

#include <string>

namespace test_support {

// Gives every message first to FUNC (with DATA), until it is set again;
// nullptr takes it away.  What FUNC answers G_LOG_WRITER_HANDLED for is
// neither judged nor shown.
void set_log_sink (GLogWriterFunc func, gpointer data);

// While it lives, messages at one of LEVELS whose text holds NEEDLE (any
// text when empty), from any thread, are expected: they are shown but fail
// nothing.
class ExpectedLog {
public:
  ExpectedLog (GLogLevelFlags levels, std::string needle);
  ~ExpectedLog ();
  ExpectedLog (const ExpectedLog &) = delete;
  ExpectedLog &operator= (const ExpectedLog &) = delete;

  // How many messages it covered so far.
  int seen () const;

private:
  friend struct LogGuard;
  GLogLevelFlags levels_;
  std::string needle_;
  int seen_ = 0;
};

} // namespace test_support

#endif
