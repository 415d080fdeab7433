// Platform services used by the document model: assertion reports, debug
// output and small integer helpers.
#ifndef JARNEL_PLATFORM_H
#define JARNEL_PLATFORM_H

#include "Surface.h"
#include "Window.h"

class Platform {
public:
  Platform() = delete;

  // Writes the text to the standard error stream.
  static void DebugDisplay(const char *text);
  // Debug trace output; deliberately prints nothing.
  static void DebugPrintf(const char *format, ...) __attribute__((format(printf, 1, 2)));
  // Stores the flag and returns the previous one; it has no other effect.
  static bool ShowAssertionPopUps(bool assertionPopUps);
  // Reports a violated internal precondition and ends the process.
  [[noreturn]] static void Assert(const char *condition, const char *file, int line);

  // The margin colour and its highlight.
  static ColourDesired Chrome() { return ColourDesired(0xe0, 0xe0, 0xe0); }
  static ColourDesired ChromeHighlight() { return ColourDesired(0xff, 0xff, 0xff); }
  static const char *DefaultFont() { return "Lucida Console"; }
  static int DefaultFontSize() { return 10; }

  static int DoubleClickTime() { return 500; }
  static bool MouseButtonBounce() { return true; }
  static bool IsKeyDown(int) { return false; }

  // Sends a message to the editor widget w through the installed window
  // operations and answers its result; 0 when w is null or no operations
  // are installed.
  static long SendJarnel(WindowID w, unsigned int msg, unsigned long wParam = 0, long lParam = 0);
  static long SendJarnelPointer(WindowID w, unsigned int msg, unsigned long wParam, void *lParam);

  // Double-byte character rules of the East Asian code pages.
  static bool IsDBCSLeadByte(int codePage, char ch);
  static int DBCSCharLength(int codePage, const char *s);
  static int DBCSCharMaxLength();

  static int Minimum(int a, int b) { return a < b ? a : b; }
  static int Maximum(int a, int b) { return a > b ? a : b; }
  // Limits value to high first, then raises it to low: low wins when low > high.
  static int Clamp(int value, int low, int high) {
    const int limited = value > high ? high : value;
    return limited < low ? low : limited;
  }
};

// Measures time since it was made or last reset.
class ElapsedTime {
  long bigBit;
  long littleBit;

public:
  ElapsedTime();
  // Seconds since the start; restarts the measure when reset is true.
  double Duration(bool reset = false);
};

#define PLATFORM_ASSERT(c) ((c) ? (void)0 : Platform::Assert(#c, __FILE__, __LINE__))

#endif
