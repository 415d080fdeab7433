// Helpers shared by the tape-language tests.
#ifndef XEABRIM_TESTS_LONBIR_TEST_H
#define XEABRIM_TESTS_LONBIR_TEST_H

#include <xeabrim/lonbir.h>

#include "log-capture.h"

#include <string>

/* Keeps what the library logs while in scope. */
struct LogCatcher : LogCapture {
  LogCatcher () : LogCapture ("Lonbir", static_cast<GLogLevelFlags> (G_LOG_LEVEL_MASK))
  {
  }
};

#endif
