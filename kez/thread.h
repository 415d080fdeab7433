/* The thread list: every known thread of every inferior, with its number
   and its state.  */
#ifndef KEZ_THREAD_H
#define KEZ_THREAD_H

#include "defs.h"
#include "inferior.h"
#include "frame.h"

enum thread_state
{
  THREAD_STATE_STOPPED = 0,
  THREAD_STATE_RUNNING = 1,
  THREAD_EXITED = 2,
};

/* The list, newest first.  */
extern struct thread_record *thread_list;
/* "set print thread-events".  */
extern int print_thread_events;

void thread_list_clear (void);
struct thread_record *thread_add_silent (struct ptid ptid);
struct thread_record *thread_add_with_private (struct ptid ptid,
					       void *private_data);
struct thread_record *thread_add (struct ptid ptid);
void thread_delete (struct ptid ptid);
void thread_delete_silent (struct ptid ptid);
void threads_prune (void);
void thread_list_update (void);
void thread_ptid_change (struct ptid old_ptid, struct ptid new_ptid);

struct thread_record *thread_by_number (int num);
struct thread_record *thread_by_ptid (struct ptid ptid);
/* The record of inferior_ptid; it must exist.  */
struct thread_record *inferior_thread (void);
int threads_total (void);
int thread_number_valid (int num);
int thread_number_for_ptid (struct ptid ptid);
struct ptid thread_ptid_by_number (int num);
int ptid_in_thread_list (struct ptid ptid);
struct thread_record *thread_lowest_of_pid (int pid);
struct thread_record *thread_live_of_pid (int pid);
int thread_alive (struct thread_record *tp);
int thread_step_range_contains (CORE_ADDR pc, struct thread_record *tp);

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

int is_stopped (struct ptid ptid);
int is_exited (struct ptid ptid);
int is_running (struct ptid ptid);
int is_executing (struct ptid ptid);
int threads_any_running (void);
void set_running (struct ptid ptid, int running);
void set_executing (struct ptid ptid, int executing);
void set_stop_requested (struct ptid ptid, int stop);
void finish_thread_state (struct ptid ptid);
void finish_thread_state_cleanup (void *ptid);

#endif
