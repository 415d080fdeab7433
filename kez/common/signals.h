/* The debugger's own signal numbers: a fixed table, independent of host
   and target, with names, descriptions and the mapping to the host's
   signal numbers.  */
#ifndef KEZ_COMMON_SIGNALS_H
#define KEZ_COMMON_SIGNALS_H

enum kez_signal
{
#define SET(symbol, number, name, description) symbol = number,
#include "signals.def"
#undef SET
  KEZ_SIGNAL_FIRST = 0,
};

/* The special signal number "keep the thread's own signal", and the size
   of a table indexed by signal number.  */
enum
{
  KEZ_SIGNAL_DEFAULT_SIGNAL = KEZ_SIGNAL_DEFAULT,
  KEZ_SIGNAL_COUNT = KEZ_SIGNAL_LAST
};

/* "KEZ_SIGNAL_INT"; an out-of-range number is an internal error.  */
const char *kez_signal_to_symbol_string (int sig);
/* "Interrupt"; "Unknown signal" when out of range.  */
const char *signal_description (int sig);
/* "SIGINT"; "?" when out of range or the row has no name.  */
const char *signal_name (int sig);
/* The first row from 1 to 150 named exactly NAME, else
   KEZ_SIGNAL_UNKNOWN.  */
int signal_by_name (const char *name);

/* The debugger's number for host signal HOSTSIG (KEZ_SIGNAL_UNKNOWN when
   it has none).  */
int signal_from_host (int hostsig);
int signal_has_host_equivalent (int sig);
/* The host number; warns "Signal %s does not exist on this system." and
   returns 0 when there is none.  */
int signal_to_host_checked (int sig);

#endif
