/* The thread list: every known thread of every inferior, with its number
   and its state.  inferior-access.h declares the list and its queries for
   the layers below run control; this header adds the restorer of the
   current thread.  */
#ifndef KEZ_THREAD_H
#define KEZ_THREAD_H

#include "defs.h"
#include "inferior.h"
#include "frame.h"

/* Puts the current thread and its selected frame back when a command
   that switches threads ends, however it ends.  */
class current_thread_restorer
{
public:
  current_thread_restorer ();
  ~current_thread_restorer ();
  current_thread_restorer (const current_thread_restorer &) = delete;
  current_thread_restorer &operator= (const current_thread_restorer &)
    = delete;

private:
  struct ptid m_ptid;
  struct thread_record *m_thread = nullptr;
  struct frame_id m_frame_id;
  int m_level = -1;
};

struct thread_record *thread_add_with_private (struct ptid ptid,
					       void *private_data);
void thread_delete_silent (struct ptid ptid);
void threads_prune (void);
struct ptid thread_ptid_by_number (int num);
struct thread_record *thread_live_of_pid (int pid);
int thread_step_range_contains (CORE_ADDR pc, struct thread_record *tp);
int is_stopped (struct ptid ptid);
int is_running (struct ptid ptid);
int threads_any_running (void);
void set_stop_requested (struct ptid ptid, int stop);
void finish_thread_state (struct ptid ptid);
void finish_thread_state_cleanup (void *ptid);

#endif
