/* The termination request that the next quit check acts on, and leaving
   the running command after an interrupt.  */
#include "quit.h"
#include "utils.h"

int sync_quit_force_pending;
std::atomic<int> session_exiting;
std::atomic<int> interrupts_since_resume;
std::atomic<int> stop_report_depth;
std::atomic<int> event_handling_depth;
std::atomic<int> interrupt_held;

stop_report_guard::stop_report_guard ()
{
  stop_report_depth++;
}

stop_report_guard::~stop_report_guard ()
{
  stop_report_depth--;
}

void
raise_quit (void)
{
  /* The top level decides between exiting on a termination request and a
     quit whose wording depends on the terminal; before start-up a quit is
     a plain one.  */
  if (ground_floor != nullptr)
    ground_floor->raise_quit ();
  raise_fatal ("Quit");
}
