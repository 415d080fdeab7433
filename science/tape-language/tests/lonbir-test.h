// Helpers shared by the tape-language tests.
#ifndef XEABRIM_TESTS_LONBIR_TEST_H
#define XEABRIM_TESTS_LONBIR_TEST_H

#include <xeabrim/lonbir.h>

#include <string>

/* Keeps the last message the library logged. */
struct LogCatcher {
  std::string last;
  guint id;
  LogCatcher ()
  {
    id = g_log_set_handler (
        "Lonbir", static_cast<GLogLevelFlags> (G_LOG_LEVEL_MASK),
        [] (const gchar *, GLogLevelFlags, const gchar *msg, gpointer self) {
          static_cast<LogCatcher *> (self)->last = msg;
        },
        this);
  }
  ~LogCatcher ()
  {
    g_log_remove_handler ("Lonbir", id);
  }
  /* Whether the last message was the failed check @condition; forgets it. */
  bool
  saw (const char *condition)
  {
    const bool found = last.find (std::string ("'") + condition + "' failed")
                       != std::string::npos;
    last.clear ();
    return found;
  }
};

#endif
