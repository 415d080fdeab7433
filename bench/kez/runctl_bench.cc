/* Run control's speed, bound by ptrace round trips: a conditional
   breakpoint in a function called 100,000 times whose condition is
   evaluated at every hit and never holds (hits per second), and "stepi"
   (steps per second), each through the built debugger in batch mode,
   against a bare ptrace loop written here that does the same work (a
   breakpoint hit is a trap, a step back over the original instruction
   and a continue; a step is one PTRACE_SINGLESTEP).

   Each round runs the debugger's start-up and exit alone (taken off both
   of that round's debugger timings), then the breakpoint on both sides,
   then the steps on both sides; BENCH_ROUNDS rounds (5 by default: a
   round takes about a minute, most of it the debugger's breakpoint hits),
   best and median rates printed with the ratio of ours to the anchor.

   Usage: kez_runctl_bench KEZ PROGRAM  */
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
  if (argc != 3)
    {
      fprintf (stderr, "Usage: %s KEZ PROGRAM\n", argv[0]);
      return 2;
    }
  const char *kez = argv[1];
  const char *program = argv[2];
  const long hits = 100000;
  const long steps = 20000;

  const unsigned long f_address = symbol_address (program, "f");
  const int rounds = bench_rounds (5);
  BenchSamples kez_hits = BENCH_SAMPLES_INIT, bare_hits = BENCH_SAMPLES_INIT;
  BenchSamples kez_steps = BENCH_SAMPLES_INIT;
  BenchSamples bare_steps_rate = BENCH_SAMPLES_INIT;
  long bare_count = 0;
  for (int r = 0; r < rounds; r++)
    {
      /* The start-up and exit alone.  */
      double base = time_kez (kez, program, { "run" });

      double t = time_kez (
	kez, program, { "set $stop = 0", "break f if $stop == 1", "run" });
      bench_samples_add (&kez_hits, hits / (t - base));

      auto start = std::chrono::steady_clock::now ();
      bare_count = bare_breakpoint_hits (program, f_address);
      bench_samples_add (&bare_hits, bare_count / seconds_since (start));

      t = time_kez (
	kez, program,
	{ "break main", "run", "stepi " + std::to_string (steps), "kill" });
      bench_samples_add (&kez_steps, steps / (t - base));

      start = std::chrono::steady_clock::now ();
      bare_steps (program, steps);
      bench_samples_add (&bare_steps_rate, steps / seconds_since (start));
    }

  printf ("%d rounds; anchor (a floor, not a peer: no other debugger runs "
	  "here): a bare ptrace loop (%ld breakpoint hits, %ld steps)\n",
	  rounds, bare_count, steps);
  bench_print_header (stdout, "per second");
  bench_print_row (stdout, "conditional breakpoint hits", &kez_hits,
		   &bare_hits, BENCH_HIGHER_IS_BETTER);
  bench_print_row (stdout, "stepi steps", &kez_steps, &bare_steps_rate,
		   BENCH_HIGHER_IS_BETTER);
  return 0;
}
