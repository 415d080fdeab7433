#include "Platform.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

void Platform::DebugDisplay(const char *text) {
  std::fputs(text, stderr);
  std::fflush(stderr);
}

void Platform::DebugPrintf(const char *, ...) {}

static bool assertionPopUps = true;

bool Platform::ShowAssertionPopUps(bool assertionPopUps_) {
  const bool previous = assertionPopUps;
  assertionPopUps = assertionPopUps_;
  return previous;
}

void Platform::Assert(const char *condition, const char *file, int line) {
  char buffer[2000];
  std::snprintf(buffer, sizeof(buffer), "Assertion [%s] failed at %s %d\r\n", condition, file, line);
  DebugDisplay(buffer);
  std::abort();
}
