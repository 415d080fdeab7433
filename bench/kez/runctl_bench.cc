/* Run control's speed, bound by ptrace round trips: a conditional
   breakpoint in a function called 100,000 times whose condition is
   evaluated at every hit and never holds (hits per second), "stepi"
   (steps per second) and 1000 "next" over the lines of the loop that
   calls it (seconds), each through the built debugger in batch mode,
   against a bare ptrace loop written here that does the same work (a
   breakpoint hit is a trap, a step back over the original instruction
   and a continue; a step is one PTRACE_SINGLESTEP; the lines the nexts
   run, every instruction single-stepped, the function's too).  When
   strace is on PATH, the system calls of the debugger per 1000 "next"
   (ptrace, waits, preads, opens) are counted once, the start-up and
   exit alone taken off.

   Each round runs the debugger's start-up and exit alone (taken off both
   of that round's debugger timings), then the breakpoint on both sides,
   then the steps on both sides; BENCH_ROUNDS rounds (5 by default: a
   round takes about a minute, most of it the debugger's breakpoint hits),
   best and median rates printed with the ratio of ours to the anchor.

   Usage: kez_runctl_bench KEZ PROGRAM [next]  (with "next": that row
   alone)  */
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <signal.h>
#include <sys/ptrace.h>
#include <sys/types.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>

#include "rounds.h"

static double
seconds_since (std::chrono::steady_clock::time_point start)
{
  return std::chrono::duration<double> (std::chrono::steady_clock::now ()
					- start)
    .count ();
}

/* Seconds the debugger takes for COMMANDS on PROGRAM, output discarded.  */
static double
time_kez (const char *kez, const char *program,
	  const std::vector<std::string> &commands)
{
  std::vector<std::string> args = { kez, "-batch", "-nx" };
  for (const std::string &c : commands)
    {
      args.push_back ("-ex");
      args.push_back (c);
    }
  args.push_back (program);
  auto start = std::chrono::steady_clock::now ();
  pid_t pid = fork ();
  if (pid == 0)
    {
      std::vector<char *> argv;
      for (std::string &a : args)
	argv.push_back (a.data ());
      argv.push_back (nullptr);
      if (freopen ("/dev/null", "w", stdout) == nullptr)
	_exit (126);
      execv (kez, argv.data ());
      _exit (127);
    }
  int status = 0;
  waitpid (pid, &status, 0);
  if (!WIFEXITED (status) || WEXITSTATUS (status) != 0)
    fprintf (stderr, "kez ended with status %d\n", status);
  return seconds_since (start);
}

/* Start PROGRAM stopped at its first instruction under ptrace.  */
static pid_t
traced_start (const char *program)
{
  pid_t pid = fork ();
  if (pid == 0)
    {
      ptrace (PTRACE_TRACEME, 0, nullptr, nullptr);
      execl (program, program, (char *) nullptr);
      _exit (127);
    }
  int status;
  waitpid (pid, &status, 0);
  return pid;
}

/* The address of FUNCTION in PROGRAM, from nm.  */
static unsigned long
symbol_address (const char *program, const char *function)
{
  std::string cmd = std::string ("nm ") + program;
  FILE *p = popen (cmd.c_str (), "r");
  char line[512];
  unsigned long addr = 0;
  while (p != nullptr && fgets (line, sizeof line, p) != nullptr)
    {
      unsigned long a;
      char kind, name[256];
      if (sscanf (line, "%lx %c %255s", &a, &kind, name) == 3
	  && strcmp (name, function) == 0)
	addr = a;
    }
  if (p != nullptr)
    pclose (p);
  return addr;
}

/* Bare breakpoint hits: an int3 at ADDR, each hit stepped over and
   continued, until the program exits.  Returns the number of hits.  */
static long
bare_breakpoint_hits (const char *program, unsigned long addr)
{
  pid_t pid = traced_start (program);
  long word = ptrace (PTRACE_PEEKTEXT, pid, (void *) addr, nullptr);
  long trap = (word & ~0xffL) | 0xcc;
  ptrace (PTRACE_POKETEXT, pid, (void *) addr, (void *) trap);
  long hits = 0;
  int status;
  for (;;)
    {
      ptrace (PTRACE_CONT, pid, nullptr, nullptr);
      waitpid (pid, &status, 0);
      if (!WIFSTOPPED (status))
	break;
      hits++;
      struct user_regs_struct regs;
      ptrace (PTRACE_GETREGS, pid, nullptr, &regs);
      regs.rip = addr;
      ptrace (PTRACE_SETREGS, pid, nullptr, &regs);
      ptrace (PTRACE_POKETEXT, pid, (void *) addr, (void *) word);
      ptrace (PTRACE_SINGLESTEP, pid, nullptr, nullptr);
      waitpid (pid, &status, 0);
      ptrace (PTRACE_POKETEXT, pid, (void *) addr, (void *) trap);
    }
  return hits;
}

/* Seconds of bare single steps from the first call of F through CALLS
   calls of it: the lines of 2 * CALLS "next" over the loop that calls it,
   with every instruction stepped.  */
static double
time_bare_lines (const char *program, unsigned long f, long calls)
{
  auto start = std::chrono::steady_clock::now ();
  pid_t pid = traced_start (program);
  int status;
  long word = ptrace (PTRACE_PEEKTEXT, pid, (void *) f, nullptr);
  ptrace (PTRACE_POKETEXT, pid, (void *) f, (void *) ((word & ~0xffL) | 0xcc));
  ptrace (PTRACE_CONT, pid, nullptr, nullptr);
  waitpid (pid, &status, 0);
  struct user_regs_struct regs;
  ptrace (PTRACE_GETREGS, pid, nullptr, &regs);
  regs.rip = f;
  ptrace (PTRACE_SETREGS, pid, nullptr, &regs);
  ptrace (PTRACE_POKETEXT, pid, (void *) f, (void *) word);
  for (long seen = 0; seen < calls;)
    {
      ptrace (PTRACE_SINGLESTEP, pid, nullptr, nullptr);
      waitpid (pid, &status, 0);
      if (!WIFSTOPPED (status))
	return seconds_since (start);
      ptrace (PTRACE_GETREGS, pid, nullptr, &regs);
      if (regs.rip == f)
	seen++;
    }
  double t = seconds_since (start);
  kill (pid, SIGKILL);
  waitpid (pid, &status, 0);
  return t;
}

/* The system calls of the debugger running COMMANDS on PROGRAM, counted by
   strace into the file OUT: ptrace, wait4, pread64 and openat, in that
   order; false when strace cannot run.  */
static bool
count_calls (const char *kez, const char *program,
	     const std::vector<std::string> &commands, const char *out,
	     long counts[4])
{
  std::string cmd
    = std::string ("strace -c -o ") + out + " " + kez + " -batch -nx";
  for (const std::string &c : commands)
    cmd += " -ex '" + c + "'";
  cmd += std::string (" ") + program + " >/dev/null 2>&1";
  if (system (cmd.c_str ()) != 0)
    return false;
  FILE *f = fopen (out, "r");
  if (f == nullptr)
    return false;
  static const char *const names[4]
    = { "ptrace", "wait4", "pread64", "openat" };
  for (int i = 0; i < 4; i++)
    counts[i] = 0;
  char line[512];
  while (fgets (line, sizeof line, f) != nullptr)
    {
      double pct, secs;
      long usecs, calls, errors;
      char name[64];
      int n = sscanf (line, "%lf %lf %ld %ld %ld %63s", &pct, &secs, &usecs,
		      &calls, &errors, name);
      if (n != 6)
	n = sscanf (line, "%lf %lf %ld %ld %63s", &pct, &secs, &usecs, &calls,
		    name)
		== 5
	      ? 6
	      : 0;
      if (n != 6)
	continue;
      for (int i = 0; i < 4; i++)
	if (strcmp (name, names[i]) == 0)
	  counts[i] = calls;
    }
  fclose (f);
  return true;
}

/* Bare single steps: COUNT PTRACE_SINGLESTEP round trips.  */
static void
bare_steps (const char *program, long count)
{
  pid_t pid = traced_start (program);
  int status;
  for (long i = 0; i < count; i++)
    {
      ptrace (PTRACE_SINGLESTEP, pid, nullptr, nullptr);
      waitpid (pid, &status, 0);
      if (!WIFSTOPPED (status))
	return;
    }
  kill (pid, SIGKILL);
  waitpid (pid, &status, 0);
}

int
main (int argc, char **argv)
{
  if (argc != 3 && !(argc == 4 && strcmp (argv[3], "next") == 0))
    {
      fprintf (stderr, "Usage: %s KEZ PROGRAM [next]\n", argv[0]);
      return 2;
    }
  const bool next_alone = argc == 4;
  const char *kez = argv[1];
  const char *program = argv[2];
  const long hits = 100000;
  const long steps = 20000;
  const long nexts = 1000;
  const std::string no_debug_files = "set debug-file-directory /nonexistent";
  const std::vector<std::string> next_base
    = { no_debug_files, "break main", "run", "kill" };
  const std::vector<std::string> next_run
    = { no_debug_files, "break main", "run", "next " + std::to_string (nexts),
	"kill" };

  const unsigned long f_address = symbol_address (program, "f");
  const int rounds = bench_rounds (5);
  BenchSamples kez_hits = BENCH_SAMPLES_INIT, bare_hits = BENCH_SAMPLES_INIT;
  BenchSamples kez_steps = BENCH_SAMPLES_INIT;
  BenchSamples bare_steps_rate = BENCH_SAMPLES_INIT;
  BenchSamples kez_nexts = BENCH_SAMPLES_INIT, bare_nexts = BENCH_SAMPLES_INIT;
  long bare_count = 0;
  for (int r = 0; r < rounds; r++)
    {
      if (!next_alone)
	{
	  /* The start-up and exit alone.  */
	  double base = time_kez (kez, program, { "run" });

	  double t = time_kez (
	    kez, program, { "set $stop = 0", "break f if $stop == 1", "run" });
	  bench_samples_add (&kez_hits, hits / (t - base));

	  auto start = std::chrono::steady_clock::now ();
	  bare_count = bare_breakpoint_hits (program, f_address);
	  bench_samples_add (&bare_hits, bare_count / seconds_since (start));

	  t = time_kez (kez, program,
			{ "break main", "run",
			  "stepi " + std::to_string (steps), "kill" });
	  bench_samples_add (&kez_steps, steps / (t - base));

	  start = std::chrono::steady_clock::now ();
	  bare_steps (program, steps);
	  bench_samples_add (&bare_steps_rate, steps / seconds_since (start));
	}

      /* The nexts, the two sides in an order that alternates from round
	 to round; the start-up, the run to main and the exit alone taken
	 off.  */
      double bare = 0;
      if (r % 2 == 1)
	bare = time_bare_lines (program, f_address, nexts / 2);
      double base = time_kez (kez, program, next_base);
      bench_samples_add (&kez_nexts, time_kez (kez, program, next_run) - base);
      if (r % 2 == 0)
	bare = time_bare_lines (program, f_address, nexts / 2);
      bench_samples_add (&bare_nexts, bare);
    }

  printf ("%d rounds; anchor (a floor, not a peer: no other debugger runs "
	  "here): a bare ptrace loop",
	  rounds);
  if (!next_alone)
    printf (" (%ld breakpoint hits, %ld steps)", bare_count, steps);
  printf ("\n");
  if (!next_alone)
    {
      bench_print_header (stdout, "per second");
      bench_print_row (stdout, "conditional breakpoint hits", &kez_hits,
		       &bare_hits, BENCH_HIGHER_IS_BETTER);
      bench_print_row (stdout, "stepi steps", &kez_steps, &bare_steps_rate,
		       BENCH_HIGHER_IS_BETTER);
    }
  bench_print_header (stdout, "s");
  bench_print_row (stdout, "1000 next", &kez_nexts, &bare_nexts,
		   BENCH_LOWER_IS_BETTER);

  long with[4], without[4];
  char out[] = "/tmp/kez-runctl-bench-XXXXXX";
  int fd = mkstemp (out);
  if (fd >= 0)
    close (fd);
  if (fd >= 0 && count_calls (kez, program, next_run, out, with)
      && count_calls (kez, program, next_base, out, without))
    printf ("system calls per %ld next: ptrace %ld, wait4 %ld, pread64 %ld, "
	    "openat %ld\n",
	    nexts, with[0] - without[0], with[1] - without[1],
	    with[2] - without[2], with[3] - without[3]);
  else
    printf ("system calls per %ld next: not counted (no strace)\n", nexts);
  if (fd >= 0)
    unlink (out);
  return 0;
}
