/* Thread identities: (process, light-weight process, thread).  */
#ifndef KEZ_COMMON_THREAD_IDENTITY_H
#define KEZ_COMMON_THREAD_IDENTITY_H

#include "common-types.h"

/* Names no thread.  */
extern const struct ptid null_ptid;
/* Names every thread of every process.  */
extern const struct ptid minus_one_ptid;

struct ptid thread_id_make (int pid, int lwp, int tid);
struct ptid thread_id_from_pid (int pid);
int thread_id_pid (struct ptid ptid);
int thread_id_lwp (struct ptid ptid);
int thread_id_tid (struct ptid ptid);
int thread_id_equal (struct ptid a, struct ptid b);
int thread_id_is_pid_only (struct ptid ptid);
int thread_id_has_lwp (struct ptid ptid);
int thread_id_has_tid (struct ptid ptid);
int thread_id_matches (struct ptid ptid, struct ptid filter);

#endif
