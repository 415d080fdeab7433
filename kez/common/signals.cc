/* The debugger's signal numbers.  */
#include "signals.h"
#include "common-utils.h"

#include <csignal>
#include <cstring>

// Translates between the debugger's fixed signal numbers, their texts and the host's numbers. The
// text lookups index a table expanded from signals.def directly by signal number, so its rows must
// stand in number order from 0 without gaps. The host mapping searches a second table of pairs
// from the top, in either direction, and then falls back to arithmetic on the real-time ranges.
// Both tables are constant, so the functions need no order of calls.
struct signal_row
{
  const char *symbol;
  const char *name;
  const char *description;
};

// The number argument is dropped here, so position alone ties a row to the enum value that
// signals.h builds from the same list.
static const struct signal_row signal_table[] = {
#define SET(symbol, number, name, description) { #symbol, name, description },
#include "signals.def"
#undef SET
};

static int
in_range (int sig)
{
  return sig >= KEZ_SIGNAL_FIRST && sig <= KEZ_SIGNAL_LAST;
}

const char *
kez_signal_to_symbol_string (int sig)
{
  common_assert_named (in_range (sig), "kez_signal_to_symbol_string",
		       "(int) sig >= KEZ_SIGNAL_FIRST "
		       "&& (int) sig <= KEZ_SIGNAL_LAST");
  return signal_table[sig].symbol;
}

const char *
signal_description (int sig)
{
  if (!in_range (sig))
    return "Unknown signal";
  return signal_table[sig].description;
}

const char *
signal_name (int sig)
{
  // The range test comes first because it guards the table access.
  if (!in_range (sig) || signal_table[sig].name == nullptr)
    return "?";
  return signal_table[sig].name;
}

int
signal_by_name (const char *name)
{
  // Row 0 is never matched, and rows without a name are skipped because strcmp needs a string.
  for (int sig = 1; sig <= KEZ_EXC_BREAKPOINT; sig++)
    if (signal_table[sig].name != nullptr
	&& strcmp (name, signal_table[sig].name) == 0)
      return sig;
  return KEZ_SIGNAL_UNKNOWN;
}

/* The host's signals with a debugger equivalent.  The real-time signals
   follow below.  */
static const struct
{
  int kez;
  int host;
} host_signals[] = {
  { KEZ_SIGNAL_0, 0 },
  { KEZ_SIGNAL_HUP, SIGHUP },
  { KEZ_SIGNAL_INT, SIGINT },
  { KEZ_SIGNAL_QUIT, SIGQUIT },
  { KEZ_SIGNAL_ILL, SIGILL },
  { KEZ_SIGNAL_TRAP, SIGTRAP },
  { KEZ_SIGNAL_ABRT, SIGABRT },
  { KEZ_SIGNAL_FPE, SIGFPE },
  { KEZ_SIGNAL_KILL, SIGKILL },
  { KEZ_SIGNAL_BUS, SIGBUS },
  { KEZ_SIGNAL_SEGV, SIGSEGV },
  { KEZ_SIGNAL_SYS, SIGSYS },
  { KEZ_SIGNAL_PIPE, SIGPIPE },
  { KEZ_SIGNAL_ALRM, SIGALRM },
  { KEZ_SIGNAL_TERM, SIGTERM },
  { KEZ_SIGNAL_URG, SIGURG },
  { KEZ_SIGNAL_STOP, SIGSTOP },
  { KEZ_SIGNAL_TSTP, SIGTSTP },
  { KEZ_SIGNAL_CONT, SIGCONT },
  { KEZ_SIGNAL_CHLD, SIGCHLD },
  { KEZ_SIGNAL_TTIN, SIGTTIN },
  { KEZ_SIGNAL_TTOU, SIGTTOU },
  { KEZ_SIGNAL_IO, SIGIO },
  { KEZ_SIGNAL_XCPU, SIGXCPU },
  { KEZ_SIGNAL_XFSZ, SIGXFSZ },
  { KEZ_SIGNAL_VTALRM, SIGVTALRM },
  { KEZ_SIGNAL_PROF, SIGPROF },
  { KEZ_SIGNAL_WINCH, SIGWINCH },
  { KEZ_SIGNAL_USR1, SIGUSR1 },
  { KEZ_SIGNAL_USR2, SIGUSR2 },
  { KEZ_SIGNAL_PWR, SIGPWR },
  /* SIGPOLL is SIGIO here; the host number goes back to SIGIO.  */
  { KEZ_SIGNAL_POLL, SIGPOLL },
};

/* The kernel's real-time signals, 32 to 64 (the C library reserves the
   first few for itself, but they are still signals a program can
   receive).  */
enum
{
  HOST_REALTIME_LOW = 32,
  HOST_REALTIME_HIGH = 64
};

static int
realtime_row (int n)
{
  // 32 is a case of its own, so its row need not be next to that of 33. Host signal 40 becomes
  // KEZ_SIGNAL_REALTIME_33 + 7.
  if (n == 32)
    return KEZ_SIGNAL_REALTIME_32;
  if (n >= 33 && n <= 63)
    return KEZ_SIGNAL_REALTIME_33 + (n - 33);
  if (n >= 64 && n <= 127)
    return KEZ_SIGNAL_REALTIME_64 + (n - 64);
  return -1;
}

/* The real-time number of row SIG, or -1.  */
static int
realtime_number (int sig)
{
  if (sig == KEZ_SIGNAL_REALTIME_32)
    return 32;
  if (sig >= KEZ_SIGNAL_REALTIME_33 && sig <= KEZ_SIGNAL_REALTIME_63)
    return 33 + (sig - KEZ_SIGNAL_REALTIME_33);
  if (sig >= KEZ_SIGNAL_REALTIME_64 && sig <= KEZ_SIGNAL_REALTIME_127)
    return 64 + (sig - KEZ_SIGNAL_REALTIME_64);
  return -1;
}

int
signal_from_host (int hostsig)
{
  // The first match wins: with SIGPOLL equal to SIGIO, the KEZ_SIGNAL_IO row is found before
  // KEZ_SIGNAL_POLL.
  for (const auto &entry : host_signals)
    if (entry.host == hostsig)
      return entry.kez;
  // These bounds lie inside the cases of realtime_row, so its -1 is never returned from here.
  if (hostsig >= HOST_REALTIME_LOW && hostsig <= HOST_REALTIME_HIGH)
    return realtime_row (hostsig);
  return KEZ_SIGNAL_UNKNOWN;
}

/* The host number of SIG, or -1 when it has none.  */
static int
signal_to_host (int sig)
{
  for (const auto &entry : host_signals)
    if (entry.kez == sig)
      return entry.host;
  int n = realtime_number (sig);
  // There are real-time rows up to 127 but the host stops at 64, so the row for 65 ends as -1.
  if (n >= HOST_REALTIME_LOW && n <= HOST_REALTIME_HIGH)
    return n;
  return -1;
}

int
signal_has_host_equivalent (int sig)
{
  // Host number 0 counts as an equivalent, so KEZ_SIGNAL_0 passes.
  return signal_to_host (sig) >= 0;
}

int
signal_to_host_checked (int sig)
{
  int host = signal_to_host (sig);
  if (host < 0)
    {
      common_warning ("Signal %s does not exist on this system.",
		      signal_name (sig));
      // KEZ_SIGNAL_0 also gives 0, but without the warning.
      return 0;
    }
  return host;
}
