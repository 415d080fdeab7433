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

#endif
