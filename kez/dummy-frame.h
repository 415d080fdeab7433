/* The dummy frames that calls into the program leave on its stack: the
   stack of them, newest first, each with the stop state its caller had,
   and the unwinder that gives the frame outside one the caller's
   registers.  */
#ifndef KEZ_DUMMY_FRAME_H
#define KEZ_DUMMY_FRAME_H

#include "defs.h"
#include "common/thread-identity.h"
#include "frame-id.h"

struct regcache;

/* The stop state of the current thread saved before a call into the
   program: the signal it was to get, the stop pc and its registers.  */
struct call_stop_snapshot
{
  int thread_signal;
  CORE_ADDR stop_pc;
  struct regcache *registers;
};

void call_stop_snapshot_discard (struct call_stop_snapshot *s);
struct regcache *call_stop_snapshot_registers (struct call_stop_snapshot *s);

/* The stack of dummy frames made by calls into the program, newest
   first: push with the caller's saved stop state (which the stack then
   owns), drop (forgetting it).  */
void dummy_frame_add (struct call_stop_snapshot *caller, struct frame_id id);
void dummy_frame_drop (struct frame_id id);
int dummy_frame_present (struct frame_id id);
/* The caller's stop state saved with the dummy frame ID, which must be on
   the stack; once that state is put back (and so discarded),
   dummy_frame_caller_restored leaves the frame on the stack without it,
   and the unwinder no longer claims it.  */
struct call_stop_snapshot *dummy_frame_caller (struct frame_id id);
void dummy_frame_caller_restored (struct frame_id id);
/* The newest dummy frame made by a live thread of process PID, in *ID
   and the thread in *PTID, after dropping the newer ones of that process
   whose thread is gone or has exited; zero when there is none.  */
int dummy_frame_newest_of_process (int pid, struct frame_id *id,
				   struct ptid *ptid);

#endif
