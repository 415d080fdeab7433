/* Thread identities.  */
#include "thread-identity.h"

// Builds, takes apart and compares thread identities, which are passed by value as three numbers.
// The two constants are reserved values: the predicates answer 0 for them, and thread_id_matches
// treats minus_one_ptid as a wildcard.
const struct ptid null_ptid = { 0, 0, 0 };
const struct ptid minus_one_ptid = { -1, 0, 0 };

struct ptid
thread_id_make (int pid, int lwp, int tid)
{
  struct ptid p = { pid, lwp, tid };
  return p;
}

struct ptid
thread_id_from_pid (int pid)
{
  return thread_id_make (pid, 0, 0);
}

int
thread_id_pid (struct ptid ptid)
{
  return ptid.pid;
}
int
thread_id_lwp (struct ptid ptid)
{
  return ptid.lwp;
}
int
thread_id_tid (struct ptid ptid)
{
  return ptid.tid;
}

int
thread_id_equal (struct ptid a, struct ptid b)
{
  return a.pid == b.pid && a.lwp == b.lwp && a.tid == b.tid;
}

static int
is_constant (struct ptid ptid)
{
  return thread_id_equal (ptid, null_ptid)
	 || thread_id_equal (ptid, minus_one_ptid);
}

int
thread_id_is_pid_only (struct ptid ptid)
{
  // Both constants have zero lwp and tid, so without this test they would pass as whole processes.
  if (is_constant (ptid))
    return 0;
  return ptid.lwp == 0 && ptid.tid == 0;
}

int
thread_id_has_lwp (struct ptid ptid)
{
  return !is_constant (ptid) && ptid.lwp != 0;
}

int
thread_id_has_tid (struct ptid ptid)
{
  return !is_constant (ptid) && ptid.tid != 0;
}

int
thread_id_matches (struct ptid ptid, struct ptid filter)
{
  if (thread_id_equal (filter, minus_one_ptid))
    return 1;
  // Filter {42, 0, 0} accepts {42, 7, 0}; null_ptid is not pid-only and so matches just itself.
  if (thread_id_is_pid_only (filter))
    return ptid.pid == filter.pid;
  return thread_id_equal (ptid, filter);
}
