/* The target installed at start-up.  The debugging target of this
   platform is not part of the program yet: every operation that needs a
   process refuses, so the stub serves a debugger without one.  */
#include "native-target.h"

#include "target.h"
#include "utils.h"

namespace {

int
no_create_process (char **argv)
{
  stub_error ("Cannot start \"%s\": no debugging target on this platform",
	      argv[0] != nullptr ? argv[0] : "");
}

int
no_attach (unsigned long)
{
  return -1;
}

int
no_process (int)
{
  return -1;
}

int
no_thread_alive (ptid)
{
  return 0;
}

void
no_resume (thread_resume *, size_t)
{
}

ptid
no_wait (ptid, target_waitstatus *status, int)
{
  status->kind = TARGET_WAITKIND_NO_RESUMED;
  status->value.integer = 0;
  return null_ptid;
}

int
no_read_memory (CORE_ADDR, unsigned char *, int)
{
  return -1;
}

int
no_write_memory (CORE_ADDR, const unsigned char *, int)
{
  return -1;
}

target_ops make_table ()
{
  target_ops t {};
  t.create_process = no_create_process;
  t.attach = no_attach;
  t.kill = no_process;
  t.detach = no_process;
  t.thread_alive = no_thread_alive;
  t.resume = no_resume;
  t.wait = no_wait;
  t.read_memory = no_read_memory;
  t.write_memory = no_write_memory;
  return t;
}

} // namespace

const target_ops *
native_target ()
{
  static const target_ops table = make_table ();
  return &table;
}
