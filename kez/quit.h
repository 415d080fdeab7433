/* Interrupts: whether one is pending (extension.cc asks the extension
   languages too), leaving the running command after one (quit.cc, which
   asks the top level through the ground floor) and the handler of the
   interrupt signal (console-input.cc).
   The layers below the top level poll them in long operations.  */
#ifndef KEZ_QUIT_H
#define KEZ_QUIT_H

#include "defs.h"

#include <atomic>

/* Whether an interrupt is pending (the answer consumes it); long
   operations poll it.  */
int quit_requested (void);
void quit_flag_set (void);
void quit_flag_clear (void);

/* Set by a termination request to the signal that made it (SIGTERM, or
   SIGHUP when the terminal went away); the next quit check exits.  */
extern int sync_quit_force_pending;

/* Set once the session's exit has begun.  From then on the interrupt flag
   is the debugger's own alone: no extension language, which the exit
   finalises, is told of a signal; and the exit ends with the status of a
   termination request that came at any moment.  */
extern std::atomic<int> session_exiting;

/* The interrupts the debugger took since the program was last resumed
   for a command, counted by each handler that takes one: the interrupt
   signal's and a native target's console handler while it waits for the
   program.  A front end that cannot ask whether to give up lets an
   interrupt after the first do nothing.  */
extern std::atomic<int> interrupts_since_resume;

/* Non-zero while the stop of the program is reported to the user
   (all-stop): an interrupt meanwhile is answered by that stop and does
   nothing.  Held by a stop_report_guard.  */
extern std::atomic<int> stop_report_depth;

struct stop_report_guard
{
  stop_report_guard ();
  ~stop_report_guard ();
  stop_report_guard (const stop_report_guard &) = delete;
  stop_report_guard &operator= (const stop_report_guard &) = delete;
};

/* Non-zero while run control handles an event of the running program
   (all-stop): an interrupt meanwhile sets interrupt_held instead of the
   quit flag, and is passed on to the program when it runs on, or
   answered by the stop the event ends in.  */
extern std::atomic<int> event_handling_depth;
extern std::atomic<int> interrupt_held;

/* Leave the running command after an interrupt (QUIT).  */
[[noreturn]] void raise_quit (void);

/* The debugger's handler of the interrupt signal (console-input.cc).  */
void sigint_handler (int sig);

#endif
