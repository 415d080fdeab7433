/* The text of a wait status.  */
#include "wait-status-text.h"
#include "common-utils.h"
#include "signals.h"

#include <cstdio>

// Formats a wait status as one line in a local buffer and returns a heap copy that the caller must
// free. The kind decides which union member is read.
char *
waitstatus_text (const struct target_waitstatus *ws)
{
  // Indexed by kind minus TARGET_WAITKIND_LOADED, so the order must follow the enum:
  // TARGET_WAITKIND_SPURIOUS is 10 - 3 = 7, "spurious".
  static const char *const kind_texts[] = {
    "loaded",	  "forked",	     "vforked",	       "execd",
    "vfork-done", "entered syscall", "exited syscall", "spurious",
    "ignore",	  "no-history",	     "no-resumed",
  };
  char text[256];
  const char *prefix = "status->kind = ";
  switch (ws->kind)
    {
    case TARGET_WAITKIND_EXITED:
      snprintf (text, sizeof text, "%sexited, status = %d", prefix,
		ws->value.integer);
      break;
    case TARGET_WAITKIND_STOPPED:
      // A signal number out of range is an internal error here, not a text.
      snprintf (text, sizeof text, "%sstopped, signal = %s", prefix,
		kez_signal_to_symbol_string (ws->value.sig));
      break;
    case TARGET_WAITKIND_SIGNALLED:
      snprintf (text, sizeof text, "%ssignalled, signal = %s", prefix,
		kez_signal_to_symbol_string (ws->value.sig));
      break;
    default:
      if (ws->kind >= TARGET_WAITKIND_LOADED
	  && ws->kind <= TARGET_WAITKIND_NO_RESUMED)
	snprintf (text, sizeof text, "%s%s", prefix,
		  kind_texts[ws->kind - TARGET_WAITKIND_LOADED]);
      else
	snprintf (text, sizeof text, "%sunknown???", prefix);
      break;
    }
  return common_xstrdup (text);
}
