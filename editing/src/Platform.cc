/*
 * Supplies debug output, multi-byte character lengths, elapsed time and messages to an editor
 * window. Lead bytes are tested against fixed ranges for three code pages, while other lengths
 * follow the C library's current locale. Messages go through the operations object held by Window
 * and yield 0 without a window or that object.
 */
#include "Platform.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <sys/time.h>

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
  // A longer message is cut to the buffer and still terminated.
  std::snprintf(buffer, sizeof(buffer), "Assertion [%s] failed at %s %d\r\n", condition, file, line);
  DebugDisplay(buffer);
  std::abort();
}

bool Platform::IsDBCSLeadByte(int codePage, char ch) {
  // Where char is signed, 0x81 would be -127 and miss every range below.
  const unsigned char uch = static_cast<unsigned char>(ch);
  switch (codePage) {
  case 932:
    return (uch >= 0x81 && uch <= 0x9F) || (uch >= 0xE0 && uch <= 0xFC);
  case 936:
  case 950:
    return uch >= 0x81 && uch <= 0xFE;
  default:
    return false;
  }
}

int Platform::DBCSCharLength(int codePage, const char *s) {
  if (codePage == 932 || codePage == 936 || codePage == 950)
    return IsDBCSLeadByte(codePage, s[0]) ? 2 : 1;
  // mblen gives 0 at a terminating zero and -1 for an invalid sequence. Both become 1, so a caller
  // stepping by the result still advances.
  const int bytes = std::mblen(s, MB_CUR_MAX);
  return bytes >= 1 ? bytes : 1;
}

int Platform::DBCSCharMaxLength() {
  return static_cast<int>(MB_CUR_MAX);
}

ElapsedTime::ElapsedTime() {
  timeval curTime;
  gettimeofday(&curTime, nullptr);
  bigBit = curTime.tv_sec;
  littleBit = curTime.tv_usec;
}

double ElapsedTime::Duration(bool reset) {
  timeval curTime;
  gettimeofday(&curTime, nullptr);
  const long endBigBit = curTime.tv_sec;
  const long endLittleBit = curTime.tv_usec;
  // The microsecond difference may be negative: from 10 s 900000 to 12 s 100000 gives 2000000 -
  // 800000, hence 1.2 seconds.
  const double result =
      1000000.0 * static_cast<double>(endBigBit - bigBit) + static_cast<double>(endLittleBit - littleBit);
  if (reset) {
    bigBit = endBigBit;
    littleBit = endLittleBit;
  }
  return result / 1000000.0;
}

long Platform::SendJarnel(WindowID w, unsigned int msg, unsigned long wParam, long lParam) {
  WindowOperations *operations = Window::Operations();
  if (!w || !operations)
    return 0;
  return operations->SendJarnel(w, msg, wParam, lParam);
}

long Platform::SendJarnelPointer(WindowID w, unsigned int msg, unsigned long wParam, void *lParam) {
  return SendJarnel(w, msg, wParam, reinterpret_cast<long>(lParam));
}
