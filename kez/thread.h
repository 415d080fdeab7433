/* The thread commands over the thread list (thread-list.h): the restorer
   of the current thread, and the threads checked against the target.  */
#ifndef KEZ_THREAD_H
#define KEZ_THREAD_H

#include "defs.h"
#include "inferior.h"
#include "target-threads.h"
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

#endif
