/* The native target's speed: a program that loads 50 libraries, run to
   its exit with the library list kept up to date at every load; and
   64 MB of a stopped process's memory read through the target stack
   (MB/s), against the same read straight from /proc/PID/mem.

   Usage: kez_native_bench DIR, where DIR holds the programs and
   libraries the build made for it.  */
#include "defs.h"
#include "common/signals.h"
#include "common/thread-identity.h"
#include "common/wait-status-text.h"
#include "exec.h"
#include "inferior.h"
#include "main.h"
#include "solib.h"
#include "symfile.h"
#include "target.h"
#include "thread.h"
#include "ui-file.h"
#include "windows-nat.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

extern char **environ;

static double
seconds_since (std::chrono::steady_clock::time_point start)
{
  return std::chrono::duration<double> (std::chrono::steady_clock::now ()
					- start).count ();
}

static void
start (const std::string &program, const std::string &args)
{
  exec_file_attach (program.c_str (), 0);
  struct target_vector *run = target_for_run ();
  run->to_create_inferior (run, program.c_str (), args.c_str (), environ, 0);
  solib_load_all (nullptr, 0, &current_target, 1);
}

/* Resume until the program stops or exits, reading the library list at
   each load.  */
static struct target_waitstatus
run_until_event (void)
{
  struct target_waitstatus ws;
  target_resume (minus_one_ptid, 0, 0);
  for (;;)
    {
      inferior_ptid = target_wait (minus_one_ptid, &ws, 0);
      set_executing (minus_one_ptid, 0);
      if (ws.kind == TARGET_WAITKIND_LOADED)
	solib_event_handle ();
      else if (ws.kind != TARGET_WAITKIND_SPURIOUS)
	return ws;
      target_resume (minus_one_ptid, 0, 0);
    }
}

int
main (int argc, char **argv)
{
  if (argc < 2)
    {
      fprintf (stderr, "usage: %s DIR\n", argv[0]);
      return 2;
    }
  std::string dir = argv[1];
  stdout_stream = stdio_stream_wrap (stdout);
  stderr_stream = stderr_stream_create ();
  stdlog_stream = stderr_stream;
  modules_initialise ();
  if (current_program_space == nullptr)
    {
      targets_init ();
      program_space_init ();
      inferiors_init ();
    }

  /* Run to exit with 50 library loads.  */
  std::string libs;
  for (int i = 1; i <= 50; i++)
    libs += dir + "/libbench" + std::to_string (i) + ".so ";
  auto t0 = std::chrono::steady_clock::now ();
  start (dir + "/manylibs", libs);
  struct target_waitstatus ws = run_until_event ();
  double run_time = seconds_since (t0);
  int libraries = 0;
  for (struct so_list *so = solib_list_head (); so != nullptr; so = so->next)
    libraries++;
  if (ws.kind != TARGET_WAITKIND_EXITED || ws.value.integer != 0)
    {
      fprintf (stderr, "manylibs did not exit cleanly\n");
      return 1;
    }
  target_mourn_inferior ();
  printf ("run to exit with 50 library loads: %.3f s "
	  "(%d libraries listed at the end)\n", run_time, libraries);
  solib_clear_all ();

  /* 64 MB of memory.  */
  std::string report = dir + "/bigmem.out";
  start (dir + "/bigmem", report);
  ws = run_until_event ();
  if (ws.kind != TARGET_WAITKIND_STOPPED)
    {
      fprintf (stderr, "bigmem did not stop\n");
      return 1;
    }
  FILE *f = fopen (report.c_str (), "r");
  void *address = nullptr;
  size_t size = 0;
  if (f == nullptr || fscanf (f, "%p %zu", &address, &size) != 2)
    {
      fprintf (stderr, "no report from bigmem\n");
      return 1;
    }
  fclose (f);
  std::vector<kez_byte> buffer (size);
  t0 = std::chrono::steady_clock::now ();
  LONGEST got = target_read_whole (&current_target, TARGET_OBJECT_MEMORY,
				   nullptr, buffer.data (),
				   (ULONGEST) (uintptr_t) address, size);
  double through_target = seconds_since (t0);
  bool right = got == (LONGEST) size;
  for (size_t i = 0; right && i < size; i += 4093)
    right = buffer[i] == (kez_byte) (i * 7);

  std::string mem = "/proc/" + std::to_string (inferior_ptid.pid) + "/mem";
  int fd = open (mem.c_str (), O_RDONLY);
  t0 = std::chrono::steady_clock::now ();
  ssize_t direct = fd >= 0 ? pread (fd, buffer.data (), size,
				    (off_t) (uintptr_t) address) : -1;
  double through_proc = seconds_since (t0);
  if (fd >= 0)
    close (fd);
  double mb = size / 1048576.0;
  printf ("64 MB read through the target stack: %.0f MB/s%s\n",
	  mb / through_target, right ? "" : " (WRONG CONTENTS)");
  printf ("64 MB read straight from %s: %.0f MB/s%s\n", mem.c_str (),
	  mb / through_proc, direct == (ssize_t) size ? "" : " (failed)");
  target_kill ();
  return right ? 0 : 1;
}
