/* The native target's speed, each side against its anchor in interleaved
   rounds (BENCH_ROUNDS, 7 by default), best and median printed with the
   ratio of ours to the anchor:
   - a program that loads 50 libraries, run to its exit under the target
     with the library list kept up to date at every load (seconds),
     against the same program run without the debugger (fork, exec, wait);
   - 64 MB of a stopped process's memory read through the target stack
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
#include "initialise-all.h"
#include "solib.h"
#include "symfile.h"
#include "target.h"
#include "thread.h"
#include "ui-file.h"
#include "windows-nat.h"

#include "rounds.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

static double
seconds_since (std::chrono::steady_clock::time_point start)
{
  return std::chrono::duration<double> (std::chrono::steady_clock::now ()
					- start)
    .count ();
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

/* Seconds to run PROGRAM with ARGV to its exit under the native target;
   the libraries listed at the end go to *LIBRARIES.  Negative when it
   did not exit cleanly.  */
static double
run_under_target (const std::string &program, const std::string &args,
		  int *libraries)
{
  auto t0 = std::chrono::steady_clock::now ();
  start (program, args);
  struct target_waitstatus ws = run_until_event ();
  double spent = seconds_since (t0);
  *libraries = 0;
  for (struct so_list *so = solib_list_head (); so != nullptr; so = so->next)
    (*libraries)++;
  bool clean = ws.kind == TARGET_WAITKIND_EXITED && ws.value.integer == 0;
  if (ws.kind == TARGET_WAITKIND_EXITED)
    target_mourn_inferior ();
  solib_clear_all ();
  return clean ? spent : -1;
}

/* Seconds to run ARGV to its exit without the debugger; negative when it
   did not exit cleanly.  */
static double
run_plain (std::vector<std::string> &argv)
{
  std::vector<char *> args;
  for (std::string &a : argv)
    args.push_back (a.data ());
  args.push_back (nullptr);
  auto t0 = std::chrono::steady_clock::now ();
  pid_t pid = fork ();
  if (pid == 0)
    {
      execv (args[0], args.data ());
      _exit (127);
    }
  int status = 0;
  waitpid (pid, &status, 0);
  double spent = seconds_since (t0);
  return WIFEXITED (status) && WEXITSTATUS (status) == 0 ? spent : -1;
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
  const int rounds = bench_rounds (BENCH_DEFAULT_ROUNDS);

  /* Run to exit with 50 library loads.  */
  std::string program = dir + "/manylibs";
  std::string libs;
  std::vector<std::string> plain_argv = { program };
  for (int i = 1; i <= 50; i++)
    {
      std::string lib = dir + "/libbench" + std::to_string (i) + ".so";
      libs += lib + " ";
      plain_argv.push_back (lib);
    }
  BenchSamples run_ours = BENCH_SAMPLES_INIT, run_anchor = BENCH_SAMPLES_INIT;
  int libraries = 0;
  for (int r = 0; r < rounds; r++)
    {
      double t = run_under_target (program, libs, &libraries);
      double p = run_plain (plain_argv);
      if (t < 0 || p < 0)
	{
	  fprintf (stderr, "manylibs did not exit cleanly%s\n",
		   t < 0 ? " under the target" : "");
	  return 1;
	}
      bench_samples_add (&run_ours, t);
      bench_samples_add (&run_anchor, p);
    }
  printf ("%d rounds; %d libraries listed at the end of a run under the "
	  "target\n\n",
	  rounds, libraries);
  printf ("run to exit with 50 library loads; anchor (a floor, not a "
	  "peer: no other debugger runs here): the program run without the "
	  "debugger\n");
  bench_print_header (stdout, "s");
  bench_print_row (stdout, "run to exit", &run_ours, &run_anchor,
		   BENCH_LOWER_IS_BETTER);

  /* 64 MB of memory.  */
  std::string report = dir + "/bigmem.out";
  start (dir + "/bigmem", report);
  struct target_waitstatus ws = run_until_event ();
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
  /* Touched once, so that neither side pays for first faults.  */
  std::vector<kez_byte> buffer (size, 1);
  std::string mem = "/proc/" + std::to_string (inferior_ptid.pid) + "/mem";
  int fd = open (mem.c_str (), O_RDONLY);
  if (fd < 0)
    {
      fprintf (stderr, "cannot open %s\n", mem.c_str ());
      return 1;
    }
  double mb = size / 1048576.0;
  bool right = true, direct_right = true;
  BenchSamples read_ours = BENCH_SAMPLES_INIT;
  BenchSamples read_anchor = BENCH_SAMPLES_INIT;
  for (int r = 0; r < rounds; r++)
    {
      auto t0 = std::chrono::steady_clock::now ();
      LONGEST got = target_read_whole (&current_target, TARGET_OBJECT_MEMORY,
				       nullptr, buffer.data (),
				       (ULONGEST) (uintptr_t) address, size);
      bench_samples_add (&read_ours, mb / seconds_since (t0));
      right = right && got == (LONGEST) size;
      for (size_t i = 0; right && i < size; i += 4093)
	right = buffer[i] == (kez_byte) (i * 7);

      t0 = std::chrono::steady_clock::now ();
      ssize_t direct
	= pread (fd, buffer.data (), size, (off_t) (uintptr_t) address);
      bench_samples_add (&read_anchor, mb / seconds_since (t0));
      direct_right = direct_right && direct == (ssize_t) size;
    }
  close (fd);
  printf ("\n64 MB read%s; anchor (a floor): the same read straight from "
	  "/proc/PID/mem%s\n",
	  right ? "" : " (WRONG CONTENTS)", direct_right ? "" : " (failed)");
  bench_print_header (stdout, "MB/s");
  bench_print_row (stdout, "read through the target", &read_ours, &read_anchor,
		   BENCH_HIGHER_IS_BETTER);
  target_kill ();
  return right && direct_right ? 0 : 1;
}
