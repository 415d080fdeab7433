/* Run control, breakpoints and the execution commands against a scripted
   process: a target whose registers and memory the test holds and whose
   waits return a queue of prepared events, over a hand-built symbol table
   with two functions and a source file.  */

#include "test-arch.h"
#include "test-support.h"
#include "test-target.h"
#include "top.h"
#include "test-symtab.h"
#include "breakpoint.h"
#include "single-step-breakpoints.h"
#include "buildsym.h"
#include "infrun.h"
#include "interps.h"
#include "observers.h"
#include "ui-out.h"
#include "inferior.h"
#include "symfile.h"
#include "program-environment.h"
#include "regcache.h"
#include "target.h"
#include "thread.h"
#include "common/signals.h"
#include "common/thread-identity.h"
#include "common/wait-status-text.h"
#include "exec.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

using test_arch::script;
using test_arch::scripted_frame;

const struct ptid process_thread = { 42, 42, 0 };

/* One frame of a scripted stack: its identity and the pc it stands at
   (for the innermost frame the pc register tells).  */
struct level
{
  struct frame_id id;
  CORE_ADDR pc;
};

/* One event the scripted process reports: its kind and value, where the
   thread then stands, and the stack around it (level 0 first).  */
struct scripted_event
{
  enum target_waitkind kind;
  int value;
  CORE_ADDR pc;
  std::vector<struct level> frames;
  /* The thread that reports it.  */
  struct ptid ptid = process_thread;
  /* The new process of a fork or vfork.  */
  struct ptid related = null_ptid;
  /* The program an exec started.  */
  std::string path = {};
};

/* One resumption the debugger asked for.  */
struct resumption
{
  int step;
  int signal;
  bool
  operator== (const resumption &o) const
  {
    return step == o.step && signal == o.signal;
  }
};

struct process_state
{
  std::map<CORE_ADDR, kez_byte> memory;
  CORE_ADDR pc = 0;
  uint32_t r0 = 0;
  std::deque<scripted_event> events;
  std::vector<resumption> resumes;
  /* Each byte written: (process of the current thread, address).  */
  std::vector<std::pair<int, CORE_ADDR>> writes;
  std::string create_args;
  std::vector<std::string> create_env;
  bool live = false;
  /* Called at each resumption, to look at the program as it runs.  */
  std::function<void ()> on_resume;
};

process_state &
state (void)
{
  static process_state s;
  return s;
}

/* The stack of EVENT as the scripted unwinder sees it, with the
   outermost frame (at pc 0x10, no function) beyond its last level.  */
void
stack_load (const scripted_event &event)
{
  script ().clear ();
  std::vector<struct level> frames = event.frames;
  frames.push_back ({ outer_frame_id, 0x10 });
  for (size_t n = 0; n < frames.size (); n++)
    script ()[(int) n]
      = { frames[n].id, n + 1 < frames.size () ? frames[n + 1].pc : 0, 0 };
}

enum target_xfer_status
process_xfer (struct target_vector *ops, enum target_object object,
	      const char *annex, kez_byte *readbuf, const kez_byte *writebuf,
	      ULONGEST offset, ULONGEST len, ULONGEST *xfered_len)
{
  if (object != TARGET_OBJECT_MEMORY)
    return ops->beneath->to_xfer_partial (ops->beneath, object, annex, readbuf,
					  writebuf, offset, len, xfered_len);
  ULONGEST done = 0;
  for (; done < len; done++)
    {
      auto it = state ().memory.find (offset + done);
      if (it == state ().memory.end ())
	break;
      if (writebuf != nullptr)
	{
	  /* A forked child's memory is a copy: its writes leave the
	     parent's alone.  */
	  state ().writes.push_back ({ inferior_ptid.pid, offset + done });
	  if (inferior_ptid.pid == 0
	      || inferior_ptid.pid == process_thread.pid)
	    it->second = writebuf[done];
	}
      else
	readbuf[done] = it->second;
    }
  if (done == 0)
    return TARGET_XFER_E_IO;
  *xfered_len = done;
  return TARGET_XFER_OK;
}

void
supply_u32 (struct regcache *regcache, int regnum, uint32_t value)
{
  /* Zero-extended to the widest register: a regcache of the host's
     architecture, which the frames of a command's end may ask for, takes
     more than four bytes.  */
  kez_byte buf[16] = { (kez_byte) value, (kez_byte) (value >> 8),
		       (kez_byte) (value >> 16), (kez_byte) (value >> 24) };
  regcache_raw_supply (regcache, regnum, buf);
}

void
process_fetch (struct target_vector *, struct regcache *regcache, int)
{
  for (int r = 0; r < test_arch::NUM_RAW; r++)
    supply_u32 (regcache, r,
		r == test_arch::PC   ? (uint32_t) state ().pc
		: r == test_arch::R0 ? state ().r0
				     : 0);
}

void
process_store (struct target_vector *, struct regcache *regcache, int regnum)
{
  if (regnum == test_arch::PC || regnum == -1)
    {
      kez_byte buf[4];
      regcache_raw_collect (regcache, test_arch::PC, buf);
      state ().pc
	= buf[0] | (buf[1] << 8) | (buf[2] << 16) | ((CORE_ADDR) buf[3] << 24);
    }
}

void
process_prepare (struct target_vector *, struct regcache *)
{
}

void
process_resume (struct target_vector *, struct ptid, int step, int sig)
{
  state ().resumes.push_back ({ step, sig });
  if (state ().on_resume)
    state ().on_resume ();
}

struct ptid
process_wait (struct target_vector *, struct ptid,
	      struct target_waitstatus *status, int)
{
  if (state ().events.empty ())
    {
      status->kind = TARGET_WAITKIND_NO_RESUMED;
      return null_ptid;
    }
  scripted_event event = state ().events.front ();
  state ().events.pop_front ();
  status->kind = event.kind;
  status->value.integer = event.value;
  if (event.kind == TARGET_WAITKIND_FORKED
      || event.kind == TARGET_WAITKIND_VFORKED)
    status->value.related_pid = event.related;
  if (event.kind == TARGET_WAITKIND_EXECD)
    status->value.execd_pathname = mem_strdup (event.path.c_str ());
  if (event.kind != TARGET_WAITKIND_EXITED
      && event.kind != TARGET_WAITKIND_SIGNALLED)
    {
      state ().pc = event.pc;
      stack_load (event);
      invalidate_all_regcaches ();
    }
  return event.ptid;
}

struct target_vector *process_ops (void);

void
process_create (struct target_vector *, const char *, const char *args,
		char **env, int)
{
  state ().create_args = args;
  state ().create_env.clear ();
  for (char **p = env; *p != nullptr; p++)
    state ().create_env.push_back (*p);
  state ().live = true;
  inferior_mark_appeared (inferior_current (), process_thread.pid);
  thread_add_silent (process_thread);
  inferior_ptid = process_thread;
  state ().pc = 0x100;
  stack_load ({ TARGET_WAITKIND_STOPPED,
		0,
		0x100,
		{ { frame_ident_make (0x8000, 0x100), 0 } } });
}

void
process_mourn (struct target_vector *)
{
  state ().live = false;
  inferior_mourn_common ();
}

void
process_kill (struct target_vector *ops)
{
  process_mourn (ops);
}

int
process_has (struct target_vector *)
{
  return state ().live;
}

int
process_has_execution (struct target_vector *, struct ptid ptid)
{
  return state ().live && !thread_id_equal (ptid, null_ptid);
}

int
process_can_run (struct target_vector *)
{
  return 1;
}

int
process_no (struct target_vector *)
{
  return 0;
}

void
process_files_info (struct target_vector *)
{
  stdout_printf_paged ("\tUsing the running image of child process 42.\n");
}

struct target_vector *
process_ops (void)
{
  static struct target_vector t;
  static bool done;
  if (!done)
    {
      done = true;
      t.to_shortname = "scripted";
      t.to_longname = "Scripted process";
      t.to_doc = "A process whose events the test prepares.";
      t.to_stratum = process_stratum;
      t.to_xfer_partial = process_xfer;
      t.to_has_all_memory = process_has;
      t.to_has_memory = process_has;
      t.to_has_stack = process_has;
      t.to_has_registers = process_has;
      t.to_has_execution = process_has_execution;
      t.to_fetch_registers = process_fetch;
      t.to_store_registers = process_store;
      t.to_prepare_to_store = process_prepare;
      t.to_resume = process_resume;
      t.to_wait = process_wait;
      t.to_create_inferior = process_create;
      t.to_mourn_inferior = process_mourn;
      t.to_kill = process_kill;
      t.to_can_run = process_can_run;
      t.to_can_async_p = process_no;
      t.to_supports_non_stop = process_no;
      t.to_files_info = process_files_info;
      t.to_magic = OPS_MAGIC;
      complete_target_initialization (&t);
    }
  return &t;
}

/* The source file of the symbol table.  */
const char *const source_lines[] = {
  "",
  "",
  "",
  "",
  "",
  "",
  "",
  "",
  "",
  "{",		      /* 9 */
  "  int a = f (3);", /* 10 */
  "  return a;",      /* 11 */
  "}",		      /* 12 */
  "",
  "",
  "",
  "",
  "",
  "",
  "{",		     /* 19 */
  "  return x + 2;", /* 20 */
  "}",		     /* 21 */
};

/* The stop reports the console interpreter prints, on the test's
   structured output while a run-control test runs.  */
bool reports_active = false;

void
report_exited_observer (int code)
{
  if (reports_active)
    report_exited (current_uiout, code);
}

void
report_signal_exited_observer (int sig)
{
  if (reports_active)
    report_signal_exited (current_uiout, sig);
}

void
report_signal_received_observer (int sig)
{
  if (reports_active)
    report_signal_received (current_uiout, sig);
}

void
reports_attach_once (void)
{
  static bool attached;
  if (attached)
    return;
  attached = true;
  observer_attach_exited (report_exited_observer);
  observer_attach_signal_exited (report_signal_exited_observer);
  observer_attach_signal_received (report_signal_received_observer);
}

const struct frame_id main_id = { 0x8000, 0x100, 0, FID_STACK_SET, 1, 0, 0 };
const struct frame_id f_id = { 0x7f00, 0x300, 0, FID_STACK_SET, 1, 0, 0 };
/* Stopped in main; stopped in f called from main, returning to 0x10c.  */
const std::vector<struct level> in_main = { { main_id, 0 } };
const std::vector<struct level> in_f = { { f_id, 0 }, { main_id, 0x10c } };

class RunControlTest : public ::testing::Test
{
protected:
  std::unique_ptr<symtab_fixture::test_program_space> ps;
  struct kezarch *arch = nullptr;
  std::string dir;
  struct ui_out *saved_uiout = nullptr;

  void
  SetUp () override
  {
    test_arch::setup ();
    test_target::spaces_setup ();
    arch = test_arch::get (KEZ_OSABI_LINUX);
    ASSERT_NE (arch, nullptr);
    set_target_kezarch (arch);
    language_select (language_c);
    test_breakpoints_reset ();
    state () = process_state ();
    target_push (process_ops ());
    reports_attach_once ();
    reports_active = true;
    saved_uiout = current_uiout;
    current_uiout = cli_out_new (stdout_stream);
    for (CORE_ADDR a = 0; a < 0x400; a++)
      state ().memory[a] = 0x90;

    char tmpl[] = "/tmp/kez-runctl-XXXXXX";
    dir = mkdtemp (tmpl);
    std::ofstream src (dir + "/t.c");
    for (size_t i = 1; i < sizeof source_lines / sizeof *source_lines; i++)
      src << source_lines[i] << "\n";

    ps.reset (new symtab_fixture::test_program_space ());
    struct objfile *prog = ps->add_objfile ("prog");
    ps->pspace ()->exec_filename = (char *) "/bin/prog";
    buildsym_init ();
    struct type *int_type = builtin_type (arch)->int_type;
    symtab_build_start ("t.c", dir.c_str (), 0x100);
    subfile_record_line (current_subfile, 9, 0x100);
    subfile_record_line (current_subfile, 10, 0x104);
    subfile_record_line (current_subfile, 11, 0x150);
    subfile_record_line (current_subfile, 12, 0x180);
    subfile_record_line (current_subfile, 19, 0x300);
    subfile_record_line (current_subfile, 20, 0x304);
    subfile_record_line (current_subfile, 21, 0x320);
    subfile_record_line (current_subfile, 0, 0x340);
    struct symbol *fmain = function (prog, "main", int_type);
    open_scope (fmain, 0x100);
    close_scope (0x200, prog);
    struct symbol *ff = function (prog, "f", int_type);
    open_scope (ff, 0x300);
    close_scope (0x340, prog);
    pending_list_add_symbol (fmain, &global_symbols);
    pending_list_add_symbol (ff, &global_symbols);
    end_symtab (0x340, prog, 0);
    test_stdout_take ();
    test_stderr_take ();
  }

  void
  TearDown () override
  {
    if (state ().live)
      process_mourn (process_ops ());
    target_unpush (process_ops ());
    reports_active = false;
    out_destroy (current_uiout);
    current_uiout = saved_uiout;
    test_breakpoints_reset ();
    buildsym_free_pending ();
    ps.reset ();
    /* The function names cached by address belong to the object files
       just released.  */
    pc_function_cache_clear ();
    script ().clear ();
    inferior_ptid = null_ptid;
    thread_list_clear ();
    signal_stop_update (KEZ_SIGNAL_USR1, 1);
    signal_print_update (KEZ_SIGNAL_USR1, 1);
    signal_program_update (KEZ_SIGNAL_USR1, 1);
    test_arch::software_step_targets ().clear ();
    single_step_breakpoints_cancel ();
    test_arch::displaced_hooks_set (arch, false);
    run ("set displaced-stepping auto");
    run ("set debug displaced off");
    remove_dir ();
  }

  /* The folder of the source file goes with all it holds.  */
  void
  remove_dir ()
  {
    std::error_code error;
    std::filesystem::remove_all (dir, error);
    if (error)
      ADD_FAILURE () << "removing " << dir << ": " << error.message ();
  }

  /* A fresh copy of the test program sets up a folder of its own and ends
     without TearDown: it removes that folder once BODY is done.  */
  void
  test_in_fresh_process (function_view<void ()> body)
  {
    ::test_in_fresh_process ([&] () {
      body ();
      remove_dir ();
    });
  }

  struct symbol *
  function (struct objfile *of, const char *name, struct type *result)
  {
    struct type *ftype = arch_type_new (arch, TYPE_CODE_FUNC, 1, nullptr);
    TYPE_TARGET_TYPE (ftype) = result;
    return symtab_fixture::make_symbol (of, name, VAR_DOMAIN, LOC_BLOCK, ftype,
					language_c);
  }

  void
  open_scope (struct symbol *fn, CORE_ADDR start)
  {
    struct context_stack *c = context_stack_push (context_stack_depth, start);
    c->name = fn;
  }

  void
  close_scope (CORE_ADDR end, struct objfile *of)
  {
    struct context_stack *c = pop_context ();
    block_finish (c->name, &local_symbols, c->old_blocks, c->start_addr, end,
		  of);
    local_symbols = c->locals;
  }

  /* Run LINE as typed at a terminal; its output and error message.  */
  std::string
  typed (const char *line)
  {
    std::string text (line);
    std::string message;
    test_run_caught ([&] () { run_command_line (text.data (), 1); }, &message);
    return test_stdout_take () + test_stderr_take () + message;
  }

  std::string
  run (const char *line)
  {
    std::string out = test_command (line);
    return out + test_stderr_take ();
  }

  void
  queue (enum target_waitkind kind, int value, CORE_ADDR pc,
	 std::vector<struct level> frames)
  {
    state ().events.push_back ({ kind, value, pc, frames });
  }

  void
  queue_trap (CORE_ADDR pc, std::vector<struct level> frames)
  {
    queue (TARGET_WAITKIND_STOPPED, KEZ_SIGNAL_TRAP, pc, frames);
  }

  /* "run" to the first event queued, stopping at breakpoint 1 in main.  */
  void
  start_at_main ()
  {
    ASSERT_EQ (run ("break main"),
	       "Breakpoint 1 at 0x104: file t.c, line 10.\n");
    queue_trap (0x104, in_main);
    ASSERT_EQ (run ("run"),
	       "\nBreakpoint 1, main () at t.c:10\n10\t  int a = f (3);\n");
  }
};

TEST_F (RunControlTest, BreakpointHitThenExitWithCode)
{
  test_in_fresh_process ([&] () {
    start_at_main ();
    EXPECT_EQ (state ().resumes, (std::vector<resumption>{ { 0, 0 } }));
    queue (TARGET_WAITKIND_EXITED, 3, 0, {});
    EXPECT_EQ (run ("continue"),
	       "[Inferior 1 (process 42) exited with code 03]\n");
    /* Continuing from the breakpoint first steps over it with the
         breakpoint out.  */
    ASSERT_EQ (state ().resumes.size (), 2u);
    EXPECT_EQ (state ().resumes[1], (resumption{ 1, 0 }));
    EXPECT_EQ (run ("continue"), "The program is not being run.");
    EXPECT_EQ (run ("info program"),
	       "The program being debugged is not being run.\n");
    EXPECT_EQ (run ("print $_exitcode"), "$1 = 3\n");
  });
}

TEST_F (RunControlTest, ExitCodesPrintInOctalAndZeroIsNormal)
{
  test_in_fresh_process ([&] () {
    struct
    {
      int code;
      const char *text;
    } cases[] = {
      { 0, "[Inferior 1 (process 42) exited normally]\n" },
      { 8, "[Inferior 1 (process 42) exited with code 010]\n" },
    };
    for (const auto &c : cases)
      {
	queue (TARGET_WAITKIND_EXITED, c.code, 0, {});
	EXPECT_EQ (run ("run"), c.text);
      }
  });
}

TEST_F (RunControlTest, SignalStopsAndDeathBySignal)
{
  test_in_fresh_process ([&] () {
    start_at_main ();
    queue (TARGET_WAITKIND_STOPPED, KEZ_SIGNAL_SEGV, 0x150, in_main);
    EXPECT_EQ (run ("continue"),
	       "\nProgram received signal SIGSEGV, Segmentation fault.\n"
	       "main () at t.c:11\n11\t  return a;\n");
    EXPECT_EQ (run ("info program"),
	       "\tUsing the running image of child process 42.\n"
	       "Program stopped at 0x150.\n"
	       "It stopped with signal SIGSEGV, Segmentation fault.\n"
	       "Type \"info stack\" or \"info registers\" for more "
	       "information.\n");
    queue (TARGET_WAITKIND_SIGNALLED, KEZ_SIGNAL_SEGV, 0, {});
    EXPECT_EQ (
      run ("continue"),
      "\nProgram terminated with signal SIGSEGV, Segmentation fault.\n"
      "The program no longer exists.\n");
    /* The signal the program stopped with is passed on.  */
    ASSERT_FALSE (state ().resumes.empty ());
    EXPECT_EQ (state ().resumes.back (), (resumption{ 0, KEZ_SIGNAL_SEGV }));
  });
}

TEST_F (RunControlTest, HandledSignalsPassSilentlyOrAreDropped)
{
  test_in_fresh_process ([&] () {
    EXPECT_EQ (typed ("handle SIGUSR1 nostop noprint pass"),
	       "Signal        Stop\tPrint\tPass to program\tDescription\n"
	       "SIGUSR1       No\tNo\tYes\t\tUser defined signal 1\n");
    start_at_main ();
    queue (TARGET_WAITKIND_STOPPED, KEZ_SIGNAL_USR1, 0x108, in_main);
    queue (TARGET_WAITKIND_EXITED, 0, 0, {});
    EXPECT_EQ (run ("continue"),
	       "[Inferior 1 (process 42) exited normally]\n");
    /* The signal interrupted the step off the breakpoint, which goes on
         with the signal delivered.  */
    ASSERT_FALSE (state ().resumes.empty ());
    EXPECT_EQ (state ().resumes.back (), (resumption{ 1, KEZ_SIGNAL_USR1 }));

    run ("handle SIGUSR1 nopass");
    queue (TARGET_WAITKIND_STOPPED, KEZ_SIGNAL_USR1, 0x108, in_main);
    queue (TARGET_WAITKIND_EXITED, 0, 0, {});
    run ("run");
    ASSERT_FALSE (state ().resumes.empty ());
    EXPECT_EQ (state ().resumes.back (), (resumption{ 0, 0 }));
  });
}

LONGEST
syscall_number_none (struct kezarch *, struct ptid)
{
  return 0;
}

int
syscall_catch_accepted (struct target_vector *, int, int, int, int, int *)
{
  return 0;
}

/* A system call the program enters or returns from stops it only when a
   catchpoint catches that call; the others let it run on.  */
TEST_F (RunControlTest, SystemCallEventsStopAtTheirCatchpoints)
{
  test_in_fresh_process ([&] () {
    set_kezarch_get_syscall_number (arch, syscall_number_none);
    process_ops ()->to_set_syscall_catchpoint = syscall_catch_accepted;
    start_at_main ();
    ASSERT_NE (run ("catch syscall 4").find ("Catchpoint 2 (syscall 4)"),
	       std::string::npos);
    queue (TARGET_WAITKIND_SYSCALL_ENTRY, 1, 0x108, in_main);
    queue (TARGET_WAITKIND_SYSCALL_RETURN, 1, 0x108, in_main);
    queue (TARGET_WAITKIND_SYSCALL_ENTRY, 4, 0x108, in_main);
    EXPECT_EQ (run ("continue"),
	       "\nCatchpoint 2 (call to syscall 4), 0x00000108 in main () at "
	       "t.c:10\n10\t  int a = f (3);\n");
    EXPECT_TRUE (state ().events.empty ());
    /* Off the breakpoint, then on past each call not caught.  */
    EXPECT_EQ (state ().resumes.size (), 4u);
    queue (TARGET_WAITKIND_SYSCALL_RETURN, 4, 0x10c, in_main);
    EXPECT_EQ (
      run ("continue"),
      "\nCatchpoint 2 (returned from syscall 4), 0x0000010c in main () "
      "at t.c:10\n10\t  int a = f (3);\n");
    /* A catchpoint that is disabled catches nothing.  */
    run ("disable 2");
    queue (TARGET_WAITKIND_SYSCALL_ENTRY, 4, 0x10c, in_main);
    queue (TARGET_WAITKIND_EXITED, 0, 0, {});
    EXPECT_EQ (run ("continue"),
	       "[Inferior 1 (process 42) exited normally]\n");
  });
}

TEST_F (RunControlTest, HandleKeywordsAndNumbers)
{
  test_in_fresh_process ([&] () {
    struct
    {
      const char *command;
      const char *output;
    } cases[] = {
      { "handle 16 stop",
	"Only signals 1-15 are valid as numeric signals.\n"
	"Use \"info signals\" for a list of symbolic signals." },
      { "handle SIGBOGUS stop",
	"Unrecognized or ambiguous flag word: \"SIGBOGUS\"." },
      { "handle SIGUSR1 nostop SIGUSR2 stop",
	"Signal        Stop\tPrint\tPass to program\tDescription\n"
	"SIGUSR1       Yes\tYes\tYes\t\tUser defined signal 1\n"
	"SIGUSR2       Yes\tYes\tYes\t\tUser defined signal 2\n" },
      { "handle", "Argument required (signal to handle)." },
      { "show scheduler-locking",
	"Mode for locking scheduler during execution is \"off\".\n" },
      { "set scheduler-locking on",
	"Target 'scripted' cannot support this command." },
      { "show step-mode", "Mode of the step operation is off.\n" },
      { "set exec-direction reverse",
	"Target does not support this operation." },
      { "show exec-direction", "Forward.\n" },
      { "show stop-on-solib-events",
	"Stopping for shared library events is 0.\n" },
      { "info signals SIGINT",
	"Signal        Stop\tPrint\tPass to program\tDescription\n"
	"SIGINT        Yes\tYes\tNo\t\tInterrupt\n" },
    };
    for (const auto &c : cases)
      EXPECT_EQ (typed (c.command), c.output) << c.command;
  });
}

TEST_F (RunControlTest, TemporaryBreakpointIsDeletedWhenHit)
{
  test_in_fresh_process ([&] () {
    EXPECT_EQ (run ("tbreak f"),
	       "Temporary breakpoint 1 at 0x304: file t.c, line 20.\n");
    queue_trap (0x304, in_f);
    EXPECT_EQ (run ("run"),
	       "\nTemporary breakpoint 1, f () at t.c:20\n20\t  return x + "
	       "2;\n");
    EXPECT_EQ (breakpoint_list, nullptr);
  });
}

TEST_F (RunControlTest, BreakByAddressAndLineAndPending)
{
  test_in_fresh_process ([&] () {
    EXPECT_EQ (run ("break *0x150"),
	       "Breakpoint 1 at 0x150: file t.c, line 11.\n");
    EXPECT_EQ (run ("break t.c:20"),
	       "Breakpoint 2 at 0x304: file t.c, line 20.\n");
    /* A line that is not there may come with a library loaded later.  */
    EXPECT_EQ (run ("break 99"),
	       "Make breakpoint pending on future shared library load? "
	       "(y or [n]) [answered N; input not from terminal]\n"
	       "No line 99 in the current file.\n");
    /* The query goes to standard output, the reason to standard error.  */
    EXPECT_EQ (run ("break nosuch"),
	       "Make breakpoint pending on future shared library load? "
	       "(y or [n]) [answered N; input not from terminal]\n"
	       "Function \"nosuch\" not defined.\n");
    EXPECT_EQ (breakpoint_list->next->next, nullptr);
    EXPECT_EQ (run ("set breakpoint pending on"), "");
    EXPECT_EQ (run ("break nosuch"), "Breakpoint 3 (nosuch) pending.\n"
				     "Function \"nosuch\" not defined.\n");
    /* Blanks not followed by a keyword belong to the location.  */
    EXPECT_EQ (run ("break main junk"),
	       "Breakpoint 4 (main junk) pending.\n"
	       "Function \"main junk\" not defined.\n");
    EXPECT_EQ (run ("break main thread 99"), "Unknown thread 99.");
    run ("set breakpoint pending auto");
  });
}

TEST_F (RunControlTest, LineOffsetsCountFromTheSelectedFrame)
{
  test_in_fresh_process ([&] () {
    start_at_main ();
    EXPECT_EQ (run ("break +1"),
	       "Breakpoint 2 at 0x150: file t.c, line 11.\n");
    EXPECT_EQ (run ("break"), "Breakpoint 3 at 0x104: file t.c, line 10.\n");
  });
}

TEST_F (RunControlTest, ClearDeletesTheBreakpointsAtAPlace)
{
  test_in_fresh_process ([&] () {
    start_at_main ();
    run ("break *0x104");
    run ("break f");
    EXPECT_EQ (typed ("clear 11"), "No breakpoint at 11.");
    /* Two breakpoints at the selected frame's line: reported even when
         not typed.  */
    EXPECT_EQ (run ("clear"), "Deleted breakpoints 1 2 \n");
    EXPECT_EQ (typed ("clear f"), "Deleted breakpoint 3 \n");
    EXPECT_EQ (breakpoint_list, nullptr);
  });
}

TEST_F (RunControlTest, MemoryReadsNeverShowInsertedBreakpoints)
{
  test_in_fresh_process ([&] () {
    start_at_main ();
    /* Stopped: breakpoints are out.  Insert them as a resumption would.  */
    insert_breakpoints ();
    EXPECT_EQ (state ().memory[0x104], 0xcc);
    kez_byte buf[4];
    ASSERT_EQ (target_memory_read (0x102, buf, 4), 0);
    EXPECT_EQ (buf[2], 0x90);
    /* A write over the breakpoint keeps it in place and changes what it
         covers.  */
    kez_byte patch[3] = { 0x11, 0x22, 0x33 };
    ASSERT_EQ (target_memory_write (0x103, patch, 3), 0);
    EXPECT_EQ (state ().memory[0x103], 0x11);
    EXPECT_EQ (state ().memory[0x104], 0xcc);
    EXPECT_EQ (state ().memory[0x105], 0x33);
    ASSERT_EQ (target_memory_read (0x104, buf, 1), 0);
    EXPECT_EQ (buf[0], 0x22);
    ASSERT_EQ (remove_breakpoints (), 0);
    EXPECT_EQ (state ().memory[0x104], 0x22);
  });
}

/* Stepping by software: the architecture places breakpoints where the
   instruction may go and the program runs to one of them.  */
TEST_F (RunControlTest, SoftwareSingleStepRunsToSingleStepBreakpoints)
{
  test_in_fresh_process ([&] () {
    start_at_main ();
    state ().resumes.clear ();
    test_arch::software_step_targets () = { 0x108, 0x300 };
    std::vector<kez_byte> raw, seen;
    state ().on_resume = [&] () {
      for (CORE_ADDR a : { 0x104, 0x108, 0x300 })
	{
	  raw.push_back (state ().memory[a]);
	  kez_byte b = 0;
	  EXPECT_EQ (target_memory_read (a, &b, 1), 0);
	  seen.push_back (b);
	}
      EXPECT_TRUE (single_step_breakpoints_present ());
    };
    queue_trap (0x108, in_main);
    EXPECT_EQ (run ("stepi"), "0x00000108\t10\t  int a = f (3);\n");
    /* The program ran (no hardware step) with breakpoint 1 out while it
         stepped over it and the two single-step breakpoints in, which
         memory reads did not show.  */
    EXPECT_EQ (state ().resumes, (std::vector<resumption>{ { 0, 0 } }));
    EXPECT_EQ (raw, (std::vector<kez_byte>{ 0x90, 0xcc, 0xcc }));
    EXPECT_EQ (seen, (std::vector<kez_byte>{ 0x90, 0x90, 0x90 }));
    EXPECT_FALSE (single_step_breakpoints_present ());
    EXPECT_EQ (state ().memory[0x108], 0x90);
    EXPECT_EQ (state ().memory[0x300], 0x90);
    /* Without targets the architecture inserts nothing and the step is a
         hardware one.  */
    state ().on_resume = nullptr;
    test_arch::software_step_targets ().clear ();
    queue_trap (0x10c, in_main);
    run ("stepi");
    EXPECT_EQ (state ().resumes.back (), (resumption{ 1, 0 }));
  });
}

/* A signal delivered while stepping over a breakpoint by software: the
   handler runs with the breakpoints in and no single-step breakpoint, to
   come back to a step-resume breakpoint at the stepping address.  */
TEST_F (RunControlTest, SignalDuringASoftwareStepOverABreakpoint)
{
  test_in_fresh_process ([&] () {
    start_at_main ();
    state ().resumes.clear ();
    test_arch::software_step_targets () = { 0x108 };
    std::vector<kez_byte> raw;
    bool present = true;
    state ().on_resume = [&] () {
      raw = { state ().memory[0x104], state ().memory[0x108] };
      present = single_step_breakpoints_present ();
    };
    queue (TARGET_WAITKIND_EXITED, 0, 0, {});
    EXPECT_EQ (typed ("signal SIGUSR1"),
	       "Continuing with signal SIGUSR1.\n"
	       "[Inferior 1 (process 42) exited normally]\n");
    EXPECT_EQ (state ().resumes,
	       (std::vector<resumption>{ { 0, KEZ_SIGNAL_USR1 } }));
    EXPECT_EQ (raw, (std::vector<kez_byte>{ 0xcc, 0x90 }));
    EXPECT_FALSE (present);
  });
}

/* An event that resumes at once (a spurious stop) ends the software step
   it cut short before the next one is armed: the program's bytes come
   back whole.  */
TEST_F (RunControlTest, SoftwareStepResumedWithoutAStopLeavesNoBreakpoint)
{
  test_in_fresh_process ([&] () {
    start_at_main ();
    state ().resumes.clear ();
    test_arch::software_step_targets () = { 0x108 };
    queue (TARGET_WAITKIND_SPURIOUS, 0, 0x104, in_main);
    queue_trap (0x108, in_main);
    EXPECT_EQ (run ("stepi"), "0x00000108\t10\t  int a = f (3);\n");
    EXPECT_EQ (state ().resumes,
	       (std::vector<resumption>{ { 0, 0 }, { 0, 0 } }));
    EXPECT_FALSE (single_step_breakpoints_present ());
    EXPECT_EQ (state ().memory[0x108], 0x90);
  });
}

/* Another thread that runs into the single-step breakpoint is not
   stopped for it: the stepping thread steps again.  */
TEST_F (RunControlTest, AnotherThreadAtASingleStepBreakpointGoesOn)
{
  test_in_fresh_process ([&] () {
    start_at_main ();
    state ().resumes.clear ();
    const struct ptid other = { 42, 43, 0 };
    thread_add_silent (other);
    test_arch::software_step_targets () = { 0x108 };
    state ().events.push_back (
      { TARGET_WAITKIND_STOPPED, KEZ_SIGNAL_TRAP, 0x108, in_main, other });
    queue_trap (0x10c, in_main);
    EXPECT_EQ (run ("stepi"), "0x0000010c\t10\t  int a = f (3);\n");
    EXPECT_EQ (state ().resumes,
	       (std::vector<resumption>{ { 0, 0 }, { 0, 0 } }));
    EXPECT_TRUE (thread_id_equal (inferior_ptid, process_thread));
    EXPECT_FALSE (single_step_breakpoints_present ());
    EXPECT_EQ (state ().memory[0x108], 0x90);
  });
}

/* A single-step breakpoint and a user breakpoint at one address share
   one instruction: whichever goes first leaves it for the other.  */
TEST_F (RunControlTest, SingleStepAndUserBreakpointsShareAnInstruction)
{
  test_in_fresh_process ([&] () {
    start_at_main ();
    struct address_space *aspace = current_program_space->aspace;
    kez_byte b = 0;

    /* The user breakpoint first.  */
    insert_breakpoints ();
    ASSERT_EQ (state ().memory[0x104], 0xcc);
    insert_single_step_breakpoint (arch, aspace, 0x104);
    EXPECT_TRUE (single_step_breakpoint_at (aspace, 0x104));
    EXPECT_TRUE (software_breakpoint_inserted_at (aspace, 0x104));
    ASSERT_EQ (target_memory_read (0x104, &b, 1), 0);
    EXPECT_EQ (b, 0x90);
    remove_single_step_breakpoints ();
    EXPECT_EQ (state ().memory[0x104], 0xcc);
    EXPECT_FALSE (single_step_breakpoints_present ());
    ASSERT_EQ (remove_breakpoints (), 0);
    EXPECT_EQ (state ().memory[0x104], 0x90);

    /* The single-step breakpoint first; a write over it keeps it.  */
    insert_single_step_breakpoint (arch, aspace, 0x150);
    EXPECT_EQ (state ().memory[0x150], 0xcc);
    EXPECT_FALSE (software_breakpoint_inserted_at (aspace, 0x154));
    EXPECT_TRUE (any_breakpoint_inserted_at (aspace, 0x150));
    kez_byte patch = 0x42;
    ASSERT_EQ (target_memory_write (0x150, &patch, 1), 0);
    EXPECT_EQ (state ().memory[0x150], 0xcc);
    ASSERT_EQ (run ("break *0x150"),
	       "Breakpoint 2 at 0x150: file t.c, line 11.\n");
    insert_breakpoints ();
    ASSERT_EQ (target_memory_read (0x150, &b, 1), 0);
    EXPECT_EQ (b, 0x42);
    ASSERT_EQ (remove_breakpoints (), 0);
    EXPECT_EQ (state ().memory[0x150], 0xcc);
    remove_single_step_breakpoints ();
    EXPECT_EQ (state ().memory[0x150], 0x42);
  });
}

TEST_F (RunControlTest, RawBreakpointsAndTheSlotsLimits)
{
  start_at_main ();
  struct address_space *aspace = current_program_space->aspace;
  insert_breakpoints ();
  struct bp_location *bl = breakpoint_list->loc;

  /* An unconditional user breakpoint lends its placement: the program's
     own byte is what the raw breakpoint saved.  */
  struct bp_target_info *raw = raw_breakpoint_insert (arch, aspace, 0x104);
  ASSERT_NE (raw, nullptr);
  EXPECT_EQ (raw->shadow_contents[0], 0x90);
  EXPECT_EQ (raw_breakpoint_remove (arch, raw), 0);
  EXPECT_EQ (state ().memory[0x104], 0xcc);

  /* One the target evaluates a condition for is placed again, so that
     the target gets its condition back, and stays.  */
  static struct agent_expr *fake_condition
    = reinterpret_cast<struct agent_expr *> (&fake_condition);
  bl->target_info.condition = fake_condition;
  raw = raw_breakpoint_insert (arch, aspace, 0x104);
  ASSERT_NE (raw, nullptr);
  EXPECT_EQ (raw->shadow_contents[0], 0xcc);
  EXPECT_EQ (raw_breakpoint_remove (arch, raw), 0);
  EXPECT_EQ (state ().memory[0x104], 0xcc);
  bl->target_info.condition = nullptr;
  ASSERT_EQ (remove_breakpoints (), 0);
  EXPECT_EQ (state ().memory[0x104], 0x90);

  /* Memory the target cannot write refuses the breakpoint; the slot
     stays free.  */
  std::string message;
  test_run_caught (
    [&] () { insert_single_step_breakpoint (arch, aspace, 0x5000); },
    &message);
  EXPECT_EQ (message, "Could not insert single-step breakpoint at 0x5000");
  EXPECT_FALSE (single_step_breakpoints_present ());
  EXPECT_EQ (raw_breakpoint_insert (arch, aspace, 0x5000), nullptr);

  /* Two slots and no more.  */
  insert_single_step_breakpoint (arch, aspace, 0x200);
  insert_single_step_breakpoint (arch, aspace, 0x204);
  EXPECT_DEATH_REPORTED (insert_single_step_breakpoint (arch, aspace, 0x208),
			 "Assertion .single_step_breakpoints\\[1\\] == NULL. "
			 "failed");
  /* Cancelling forgets them and leaves the program as it is.  */
  single_step_breakpoints_cancel ();
  EXPECT_FALSE (single_step_breakpoints_present ());
  EXPECT_EQ (state ().memory[0x200], 0xcc);
  EXPECT_DEATH_REPORTED (remove_single_step_breakpoints (),
			 "Assertion .single_step_breakpoints\\[0\\] != NULL. "
			 "failed");
}

TEST_F (RunControlTest, NextStepsOverACallAndStopsAtTheNextLine)
{
  test_in_fresh_process ([&] () {
    start_at_main ();
    state ().resumes.clear ();
    /* One instruction inside the line, then into f, then back at the
         return address, then the start of line 11.  */
    queue_trap (0x108, in_main);
    queue_trap (0x300, in_f);
    queue_trap (0x10c, in_main);
    queue_trap (0x150, in_main);
    EXPECT_EQ (run ("next"), "11\t  return a;\n");
    EXPECT_EQ (state ().resumes, (std::vector<resumption>{
				   { 1, 0 }, { 1, 0 }, { 0, 0 }, { 1, 0 } }));
    /* The step-resume breakpoint is gone.  */
    EXPECT_EQ (breakpoint_list->next, nullptr);
  });
}

TEST_F (RunControlTest, StepEntersAFunctionPastItsPrologue)
{
  test_in_fresh_process ([&] () {
    start_at_main ();
    queue_trap (0x108, in_main);
    queue_trap (0x300, in_f);
    queue_trap (0x304, in_f);
    EXPECT_EQ (run ("step"), "f () at t.c:20\n20\t  return x + 2;\n");
    EXPECT_EQ (run ("info program"),
	       "\tUsing the running image of child process 42.\n"
	       "Program stopped at 0x304.\n"
	       "It stopped after being stepped.\n"
	       "Type \"info stack\" or \"info registers\" for more "
	       "information.\n");
  });
}

TEST_F (RunControlTest, StepiReportsTheAddressInsideALine)
{
  test_in_fresh_process ([&] () {
    start_at_main ();
    queue_trap (0x108, in_main);
    EXPECT_EQ (run ("stepi"), "0x00000108\t10\t  int a = f (3);\n");
    queue_trap (0x150, in_main);
    EXPECT_EQ (run ("nexti"), "11\t  return a;\n");
  });
}

TEST_F (RunControlTest, FinishPrintsTheReturnedValue)
{
  test_in_fresh_process ([&] () {
    EXPECT_EQ (run ("break f"), "Breakpoint 1 at 0x304: file t.c, line 20.\n");
    queue_trap (0x304, in_f);
    run ("run");
    state ().r0 = 5;
    queue_trap (0x10c, in_main);
    EXPECT_EQ (typed ("finish"),
	       "Run till exit from #0  f () at t.c:20\n"
	       "0x0000010c in main () at t.c:10\n10\t  int a = f (3);\n"
	       "Value returned is $1 = 5\n");
    EXPECT_EQ (run ("print $"), "$2 = 5\n");
    /* The finish breakpoint is gone.  */
    EXPECT_EQ (breakpoint_list->next, nullptr);
  });
}

TEST_F (RunControlTest, UntilAndAdvanceStopAtTheLocation)
{
  test_in_fresh_process ([&] () {
    start_at_main ();
    queue_trap (0x180, in_main);
    EXPECT_EQ (run ("advance 12"), "main () at t.c:12\n12\t}\n");
    /* Both momentary breakpoints are gone.  */
    EXPECT_EQ (breakpoint_list->next, nullptr);
    EXPECT_EQ (run ("advance"), "Argument required (a location).");
  });
}

TEST_F (RunControlTest, ConditionsAndIgnoreCounts)
{
  test_in_fresh_process ([&] () {
    run ("set $go = 0");
    EXPECT_EQ (run ("break f if $go == 1"),
	       "Breakpoint 1 at 0x304: file t.c, line 20.\n");
    /* A false condition lets the program go on.  */
    queue_trap (0x304, in_f);
    queue_trap (0x308, in_f);
    queue (TARGET_WAITKIND_EXITED, 0, 0, {});
    EXPECT_EQ (run ("run"), "[Inferior 1 (process 42) exited normally]\n");
    run ("set $go = 1");
    queue_trap (0x304, in_f);
    EXPECT_EQ (run ("run"),
	       "\nBreakpoint 1, f () at t.c:20\n20\t  return x + 2;\n");
    /* Two more hits are ignored but counted; each continuation first steps
         off the breakpoint.  */
    for (int i = 0; i < 3; i++)
      {
	queue_trap (0x308, in_f);
	queue_trap (0x304, in_f);
      }
    EXPECT_EQ (typed ("continue 3"),
	       "Will ignore next 2 crossings of breakpoint 1.  Continuing.\n"
	       "\nBreakpoint 1, f () at t.c:20\n20\t  return x + 2;\n");
    EXPECT_EQ (breakpoint_list->hit_count, 4);
  });
}

TEST_F (RunControlTest, IgnoreAndConditionCommands)
{
  test_in_fresh_process ([&] () {
    run ("break f");
    struct
    {
      const char *command;
      const char *output;
    } cases[] = {
      { "ignore", "Argument required (a breakpoint number)." },
      { "ignore 0 1", "bad breakpoint number: '0 1'" },
      { "ignore 1", "Second argument (specified ignore-count) is missing." },
      { "ignore 7 1", "No breakpoint number 7." },
      { "ignore 1 -5", "Will stop next time breakpoint 1 is reached.\n" },
      { "ignore 1 1", "Will ignore next crossing of breakpoint 1.\n" },
      { "ignore 1 3", "Will ignore next 3 crossings of breakpoint 1.\n" },
      { "condition", "Argument required (breakpoint number)." },
      { "condition 7 1", "No breakpoint number 7." },
      { "condition 1 1 2", "A syntax error in expression, near `2'." },
      { "condition 1", "Breakpoint 1 now unconditional.\n" },
      { "condition 1 $go == 3", "" },
    };
    for (const auto &c : cases)
      EXPECT_EQ (typed (c.command), c.output) << c.command;
    EXPECT_EQ (breakpoint_list->ignore_count, 3);
    EXPECT_STREQ (breakpoint_list->condition_text, "$go == 3");
  });
}

TEST_F (RunControlTest, ArgumentsAndEnvironmentReachTheProgram)
{
  test_in_fresh_process ([&] () {
    run ("set args one \"two words\"");
    run ("set environment KEZ_TEST_VAR = some value");
    run ("unset environment HOME");
    queue (TARGET_WAITKIND_EXITED, 0, 0, {});
    run ("run");
    EXPECT_EQ (state ().create_args, "one \"two words\"");
    bool found = false;
    for (const std::string &e : state ().create_env)
      {
	if (e == "KEZ_TEST_VAR=some value")
	  found = true;
	EXPECT_NE (e.rfind ("HOME=", 0), 0u);
      }
    EXPECT_TRUE (found);
    EXPECT_EQ (run ("show environment KEZ_TEST_VAR"),
	       "KEZ_TEST_VAR = some value\n");
    EXPECT_EQ (run ("set environment EMPTY"),
	       "Setting environment variable \"EMPTY\" to null value.\n");
    EXPECT_EQ (run ("show environment NOPE_NOT_SET"),
	       "Environment variable \"NOPE_NOT_SET\" not defined.\n");
  });
}

TEST_F (RunControlTest, CommandsNeedALiveProcess)
{
  test_in_fresh_process ([&] () {
    for (const char *command : { "next", "step", "stepi", "finish", "until",
				 "jump 11", "signal SIGINT", "kill" })
      EXPECT_EQ (run (command), "The program is not being run.") << command;
  });
}

TEST_F (RunControlTest, CommandArgumentsAreChecked)
{
  test_in_fresh_process ([&] () {
    start_at_main ();
    state ().resumes.clear ();
    struct
    {
      const char *command;
      const char *output;
    } cases[] = {
      { "continue &", "Asynchronous execution not supported on this target." },
      { "next &", "Asynchronous execution not supported on this target." },
      { "continue -a", "`-a' is meaningless in all-stop mode." },
      { "finish 1", "The \"finish\" command does not take any arguments." },
      { "jump", "Argument required (starting address)." },
      { "signal", "Argument required (signal number)." },
      { "signal 16", "Only signals 1-15 are valid as numeric signals.\n"
		     "Use \"info signals\" for a list of symbolic signals." },
    };
    for (const auto &c : cases)
      EXPECT_EQ (run (c.command), c.output) << c.command;
    /* None of them resumed the program.  */
    EXPECT_TRUE (state ().resumes.empty ());
  });
}

TEST_F (RunControlTest, NoResumedThreadEndsTheCommand)
{
  test_in_fresh_process ([&] () {
    start_at_main ();
    /* The scripted process reports no resumed thread when its queue is
         empty.  */
    EXPECT_EQ (run ("continue"), "No unwaited-for children left.\n");
  });
}

TEST_F (RunControlTest, KillEndsTheProcess)
{
  test_in_fresh_process ([&] () {
    start_at_main ();
    EXPECT_EQ (run ("kill"), "Kill the program being debugged? (y or n) "
			     "[answered Y; input not from terminal]\n");
    EXPECT_FALSE (state ().live);
    EXPECT_EQ (run ("info program"),
	       "The program being debugged is not being run.\n");
  });
}

TEST_F (RunControlTest, SignalCommandDeliversOrDiscards)
{
  test_in_fresh_process ([&] () {
    start_at_main ();
    queue (TARGET_WAITKIND_EXITED, 0, 0, {});
    EXPECT_EQ (typed ("signal SIGUSR1"),
	       "Continuing with signal SIGUSR1.\n"
	       "[Inferior 1 (process 42) exited normally]\n");
    ASSERT_FALSE (state ().resumes.empty ());
    EXPECT_EQ (state ().resumes.back (), (resumption{ 1, KEZ_SIGNAL_USR1 }));
  });
}

/* The decision of a stop by the types of the breakpoints that explain
   it.  */
TEST (StopDecisionTest, LargestActionWins)
{
  struct
  {
    std::vector<std::pair<enum bptype, int>> entries;
    int action;
    int call_dummy;
  } cases[] = {
    { { { bp_breakpoint, 1 } }, BPSTAT_WHAT_STOP_NOISY, 0 },
    { { { bp_breakpoint, 0 } }, BPSTAT_WHAT_SINGLE, 0 },
    { { { bp_step_resume, 1 } }, BPSTAT_WHAT_STEP_RESUME, 0 },
    { { { bp_step_resume, 0 } }, BPSTAT_WHAT_SINGLE, 0 },
    { { { bp_breakpoint, 1 }, { bp_step_resume, 1 } },
      BPSTAT_WHAT_STOP_NOISY,
      0 },
    { { { bp_breakpoint, 1 }, { bp_hp_step_resume, 1 } },
      BPSTAT_WHAT_HP_STEP_RESUME,
      0 },
    { { { bp_watchpoint, 0 } }, BPSTAT_WHAT_KEEP_CHECKING, 0 },
    { { { bp_longjmp, 0 } }, BPSTAT_WHAT_SET_LONGJMP_RESUME, 0 },
    { { { bp_longjmp_resume, 1 } }, BPSTAT_WHAT_CLEAR_LONGJMP_RESUME, 0 },
    { { { bp_call_dummy, 1 } }, BPSTAT_WHAT_STOP_SILENT, 1 },
    { { { bp_std_terminate, 0 } }, BPSTAT_WHAT_STOP_SILENT, 2 },
    { { { bp_dprintf, 1 } }, BPSTAT_WHAT_STOP_SILENT, 0 },
    { { { bp_thread_event, 1 } }, BPSTAT_WHAT_SINGLE, 0 },
  };
  for (const auto &c : cases)
    {
      std::vector<breakpoint> bps (c.entries.size ());
      std::vector<bpstat> chain (c.entries.size ());
      for (size_t i = 0; i < c.entries.size (); i++)
	{
	  bps[i].type = c.entries[i].first;
	  chain[i].breakpoint_at = &bps[i];
	  chain[i].stop = c.entries[i].second;
	  chain[i].print = 1;
	  chain[i].next = i + 1 < chain.size () ? &chain[i + 1] : nullptr;
	}
      struct bpstat_what_result what = bpstat_what (&chain[0]);
      EXPECT_EQ (what.main_action, c.action) << c.entries[0].first;
      EXPECT_EQ (what.call_dummy, c.call_dummy) << c.entries[0].first;
    }
}

TEST (StopDecisionTest, SilentStopOfAQuietBreakpoint)
{
  breakpoint b = {};
  b.type = bp_breakpoint;
  bpstat bs = {};
  bs.breakpoint_at = &b;
  bs.stop = 1;
  bs.print = 0;
  EXPECT_EQ (bpstat_what (&bs).main_action, BPSTAT_WHAT_STOP_SILENT);
}

TEST (EnvironmentTest, SetReplacesAndUnsetRemoves)
{
  struct environment_vector *env = environment_new ();
  for (int i = 0; i < 25; i++)
    environment_set (env, ("V" + std::to_string (i)).c_str (), "x");
  environment_set (env, "V3", "new");
  EXPECT_STREQ (environ_get_value (env, "V3"), "new");
  environment_unset (env, "V0");
  EXPECT_EQ (environ_get_value (env, "V0"), nullptr);
  EXPECT_STREQ (environ_get_value (env, "V24"), "x");
  int count = 0;
  for (char **p = environment_strings (env); *p != nullptr; p++)
    count++;
  EXPECT_EQ (count, 24);
  EXPECT_EQ (environ_get_value (env, "V"), nullptr);
  environment_free (env);
}

} // namespace

/* Displaced stepping on the test architecture: the instruction under
   breakpoint 1 (0x42 at 0x104) runs from the scratch pad at 0x380 (0x77
   there), with the breakpoint left in memory.  */
class DisplacedSteppingTest : public RunControlTest
{
protected:
  struct seen
  {
    CORE_ADDR pc;
    kez_byte at_home;
    kez_byte at_pad;
    bool
    operator== (const seen &o) const
    {
      return pc == o.pc && at_home == o.at_home && at_pad == o.at_pad;
    }
  };
  std::vector<seen> seen_at_resume;

  void
  SetUp () override
  {
    RunControlTest::SetUp ();
    test_arch::displaced_hooks_set (arch, true);
    state ().memory[0x104] = 0x42;
    state ().memory[test_arch::DISPLACED_PAD] = 0x77;
    state ().on_resume = [this] () {
      seen_at_resume.push_back ({ state ().pc, state ().memory[0x104],
				  state ().memory[test_arch::DISPLACED_PAD] });
    };
  }

  void
  stopped_at_main ()
  {
    start_at_main ();
    state ().resumes.clear ();
    seen_at_resume.clear ();
  }

  void
  continue_steps_in_place ()
  {
    stopped_at_main ();
    queue_trap (0x105, in_main);
    queue (TARGET_WAITKIND_EXITED, 0, 0, {});
    EXPECT_EQ (run ("continue"),
	       "[Inferior 1 (process 42) exited normally]\n");
    EXPECT_EQ (state ().resumes,
	       (std::vector<resumption>{ { 1, 0 }, { 0, 0 } }));
    EXPECT_EQ (seen_at_resume, (std::vector<seen>{ { 0x104, 0x42, 0x77 },
						   { 0x105, 0xcc, 0x77 } }));
  }

  /* Thread 42.43 asks for the pad while the main thread has it; the
     main thread's copy then completes.  The scripted threads share one
     pc, so the second thread stands after the first one's instruction,
     at 0x105, where WITH_BREAKPOINT puts a breakpoint.  The trace of
     the finish.  */
  std::string
  second_thread_queued (bool with_breakpoint)
  {
    const struct ptid other = { 42, 43, 0 };
    run ("set displaced-stepping on");
    stopped_at_main ();
    thread_add_silent (other);
    if (with_breakpoint)
      run ("break *0x105");
    EXPECT_EQ (displaced_step_prepare (process_thread), 1);
    EXPECT_EQ (state ().pc, 0x380u);
    run ("set debug displaced on");
    EXPECT_EQ (displaced_step_prepare (other), 0);
    EXPECT_EQ (test_stderr_take (),
	       "displaced: defering step of process 42\n");
    EXPECT_TRUE (displaced_step_in_progress (42));
    state ().pc = 0x381;
    invalidate_all_regcaches ();
    displaced_step_finish (process_thread, KEZ_SIGNAL_TRAP);
    EXPECT_TRUE (thread_id_equal (inferior_ptid, other));
    return test_stderr_take ();
  }
};

TEST_F (DisplacedSteppingTest, ContinueStepsTheCopyInTheScratchPad)
{
  test_in_fresh_process ([&] () {
    EXPECT_EQ (run ("set displaced-stepping on"), "");
    stopped_at_main ();
    /* The copy stops after its one byte; the fix-up puts the thread after
         the original.  */
    queue_trap (test_arch::DISPLACED_PAD + 1, in_main);
    queue (TARGET_WAITKIND_EXITED, 0, 0, {});
    EXPECT_EQ (run ("continue"),
	       "[Inferior 1 (process 42) exited normally]\n");
    EXPECT_EQ (state ().resumes,
	       (std::vector<resumption>{ { 1, 0 }, { 0, 0 } }));
    /* Stepping the copy: the breakpoint stays in, the pad holds the
         original instruction (not the breakpoint); then the pad has its own
         byte back and the thread runs on from 0x105.  */
    EXPECT_EQ (seen_at_resume, (std::vector<seen>{ { 0x380, 0xcc, 0x42 },
						   { 0x105, 0xcc, 0x77 } }));
  });
}

/* Without displaced stepping ("off", and "auto" in all-stop mode) the
   breakpoint comes out for an ordinary step in place.  */
TEST_F (DisplacedSteppingTest, OffStepsInPlace)
{
  test_in_fresh_process ([&] () {
    run ("set displaced-stepping off");
    continue_steps_in_place ();
  });
}

TEST_F (DisplacedSteppingTest, AutoInAllStopStepsInPlace)
{
  test_in_fresh_process ([&] () { continue_steps_in_place (); });
}

/* A signal stops the copy before it ran: the thread goes back to the
   same offset from the original, here the breakpoint address itself.  */
TEST_F (DisplacedSteppingTest, SignalInThePadMovesThePcBack)
{
  test_in_fresh_process ([&] () {
    run ("set displaced-stepping on");
    stopped_at_main ();
    queue (TARGET_WAITKIND_STOPPED, KEZ_SIGNAL_USR1, test_arch::DISPLACED_PAD,
	   in_main);
    EXPECT_EQ (run ("continue"),
	       "\nProgram received signal SIGUSR1, User defined signal 1.\n"
	       "main () at t.c:10\n10\t  int a = f (3);\n");
    EXPECT_EQ (state ().pc, 0x104u);
    EXPECT_EQ (state ().memory[test_arch::DISPLACED_PAD], 0x77);
  });
}

TEST_F (DisplacedSteppingTest, DebugLinesTraceTheStep)
{
  test_in_fresh_process ([&] () {
    run ("set displaced-stepping on");
    stopped_at_main ();
    EXPECT_EQ (run ("set debug displaced on"), "");
    queue_trap (test_arch::DISPLACED_PAD + 1, in_main);
    queue (TARGET_WAITKIND_EXITED, 0, 0, {});
    std::string line = "continue";
    test_run_caught ([&] () { run_command_line (line.data (), 0); });
    EXPECT_EQ (test_stdout_take (),
	       "[Inferior 1 (process 42) exited normally]\n");
    std::string ptid = target_ptid_to_string (process_thread);
    EXPECT_EQ (test_stderr_take (), "displaced: stepping " + ptid
				      + " now\n"
					"displaced: saved 0x380: 77 \n"
					"displaced: copy 0x104->0x380: 42 \n"
					"displaced: displaced pc to 0x380\n"
					"displaced: run "
				      + ptid
				      + ": 42 90 90 90 \n"
					"displaced: restored "
				      + ptid + " 0x380\n");
  });
}

/* One pad per process: a second thread waits for it, and when the first
   is done it steps over its breakpoint through the pad, or just runs
   when there is no breakpoint where it stands any more.  */
TEST_F (DisplacedSteppingTest, QueuedThreadStepsThroughThePadNext)
{
  test_in_fresh_process ([&] () {
    std::string log = second_thread_queued (true);
    EXPECT_EQ (log, "displaced: restored process 42 0x380\n"
		    "displaced: stepping queued process 42 now\n"
		    "displaced: stepping process 42 now\n"
		    "displaced: saved 0x380: 77 \n"
		    "displaced: copy 0x105->0x380: 90 \n"
		    "displaced: displaced pc to 0x380\n"
		    "displaced: run process 42: 90 90 90 90 \n");
    EXPECT_EQ (state ().resumes, (std::vector<resumption>{ { 1, 0 } }));
    EXPECT_EQ (state ().pc, 0x380u);
    EXPECT_TRUE (displaced_step_in_progress (42));
    /* The state goes with the process.  */
    process_mourn (process_ops ());
    EXPECT_FALSE (displaced_step_in_progress (42));
  });
}

TEST_F (DisplacedSteppingTest, QueuedThreadWithoutBreakpointJustRuns)
{
  test_in_fresh_process ([&] () {
    std::string log = second_thread_queued (false);
    EXPECT_EQ (log, "displaced: restored process 42 0x380\n"
		    "displaced: breakpoint is gone: process 42, step(0)\n");
    EXPECT_EQ (state ().resumes, (std::vector<resumption>{ { 0, 0 } }));
    EXPECT_EQ (state ().pc, 0x105u);
    EXPECT_FALSE (displaced_step_in_progress (42));
  });
}

/* A thread asked to stop gives up its turn for the pad.  */
TEST_F (DisplacedSteppingTest, StopRequestLeavesTheQueue)
{
  test_in_fresh_process ([&] () {
    const struct ptid other = { 42, 43, 0 };
    run ("set displaced-stepping on");
    stopped_at_main ();
    thread_add_silent (other);
    run ("break *0x105");
    ASSERT_EQ (displaced_step_prepare (process_thread), 1);
    ASSERT_EQ (displaced_step_prepare (other), 0);
    observer_notify_thread_stop_requested (other);
    state ().pc = 0x381;
    invalidate_all_regcaches ();
    displaced_step_finish (process_thread, KEZ_SIGNAL_TRAP);
    EXPECT_TRUE (state ().resumes.empty ());
    EXPECT_FALSE (displaced_step_in_progress (42));
    EXPECT_EQ (state ().pc, 0x105u);
  });
}

/* Detaching waits for a displaced step under way to finish, so that the
   program goes on from its own code and not from the scratch pad.  */
TEST_F (DisplacedSteppingTest, DetachFinishesTheStepFirst)
{
  test_in_fresh_process ([&] () {
    run ("set displaced-stepping on");
    stopped_at_main ();
    thread_control (inferior_thread ())->trap_expected = 1;
    ASSERT_EQ (displaced_step_prepare (process_thread), 1);
    queue_trap (test_arch::DISPLACED_PAD + 1, in_main);
    std::string message;
    test_run_caught ([] () { detach_prepare (); }, &message);
    EXPECT_EQ (message, "");
    EXPECT_FALSE (displaced_step_in_progress (42));
    EXPECT_EQ (state ().pc, 0x105u);
    EXPECT_EQ (state ().memory[test_arch::DISPLACED_PAD], 0x77);
    EXPECT_EQ (inferior_current ()->detaching, 0);
  });
}

TEST_F (DisplacedSteppingTest, ProgramExitingWhileDetachingFailsTheDetach)
{
  test_in_fresh_process ([&] () {
    run ("set displaced-stepping on");
    stopped_at_main ();
    thread_control (inferior_thread ())->trap_expected = 1;
    ASSERT_EQ (displaced_step_prepare (process_thread), 1);
    queue (TARGET_WAITKIND_EXITED, 0, 0, {});
    std::string message;
    test_run_caught ([] () { detach_prepare (); }, &message);
    EXPECT_EQ (message, "Program exited while detaching");
    EXPECT_FALSE (displaced_step_in_progress (42));
  });
}

TEST_F (DisplacedSteppingTest, SettingTexts)
{
  test_in_fresh_process ([&] () {
    struct
    {
      const char *command;
      const char *output;
    } cases[] = {
      { "show displaced-stepping",
	"Debugger's willingness to use displaced stepping to step over "
	"breakpoints is auto (currently off).\n" },
      { "set displaced-stepping on", "" },
      { "show displaced-stepping",
	"Debugger's willingness to use displaced stepping to step over "
	"breakpoints is on.\n" },
      { "show debug displaced", "Displace stepping debugging is off.\n" },
      { "set debug displaced on", "" },
      { "show debug displaced", "Displace stepping debugging is on.\n" },
    };
    for (const auto &c : cases)
      EXPECT_EQ (typed (c.command), c.output) << c.command;
  });
}

/* Forks and vforks of the scripted process.  Its target follows a fork
   as a process target does: the child kept gets an inferior (sharing the
   parent's spaces after a vfork) and a thread; the process not kept is
   detached.  */
namespace
{

const struct ptid child_thread = { 43, 43, 0 };

struct fork_follow_state
{
  /* Each follow asked for: (follow child, detach).  */
  std::vector<std::pair<int, int>> follows;
  /* The processes detached, in order.  */
  std::vector<int> detached;
  /* The target refuses to follow.  */
  bool decline = false;
  /* How often the fork and vfork catchpoints were armed.  */
  int fork_catches = 0;
  int vfork_catches = 0;
};

fork_follow_state &
forks (void)
{
  static fork_follow_state s;
  return s;
}

void
fork_detach_process (int pid)
{
  forks ().detached.push_back (pid);
  inferior_detach (pid);
}

int
fork_follow (struct target_vector *, int follow_child, int detach)
{
  forks ().follows.push_back ({ follow_child, detach });
  if (forks ().decline)
    return 1;
  struct inferior *parent = inferior_current ();
  const struct target_waitstatus &ws
    = thread_control (inferior_thread ())->pending_follow;
  bool vfork = ws.kind == TARGET_WAITKIND_VFORKED;
  struct ptid child = ws.value.related_pid;
  if (!follow_child && detach)
    {
      stdout_printf ("Detaching after fork from child process %d.\n",
		     child.pid);
      forks ().detached.push_back (child.pid);
      /* The parent runs without breakpoints until the child leaves the
	 memory they share.  */
      parent->waiting_for_vfork_done = vfork;
      parent->pspace->breakpoints_not_allowed = vfork;
      return 0;
    }
  /* The scripted processes have one symbol table: a forked child sees
     the parent's program space too.  */
  struct inferior *inf = inferior_add (child.pid);
  inf->kezarch = parent->kezarch;
  inf->pspace = parent->pspace;
  inf->aspace = parent->aspace;
  if (vfork)
    {
      inf->vfork_parent = parent;
      parent->vfork_child = inf;
      parent->pending_detach = follow_child && detach;
    }
  thread_add_silent (child);
  if (follow_child)
    set_current_inferior (inf);
  if (follow_child && detach && !vfork)
    fork_detach_process (parent->pid);
  return 0;
}

void
fork_target_detach (struct target_vector *, const char *, int)
{
  int pid = inferior_ptid.pid;
  inferior_ptid = null_ptid;
  fork_detach_process (pid);
}

int
fork_catch_insert (struct target_vector *, int)
{
  forks ().fork_catches++;
  return 0;
}

int
catch_disarm (struct target_vector *, int)
{
  return 0;
}

int
vfork_catch_insert (struct target_vector *, int)
{
  forks ().vfork_catches++;
  return 0;
}

/* A fork child not yet followed has a copy of its parent's memory.  */
struct address_space *
fork_thread_address_space (struct target_vector *, struct ptid ptid)
{
  struct inferior *inf = find_inferior_pid (ptid.pid);
  if (inf == nullptr)
    inf = find_inferior_pid (process_thread.pid);
  return inf->aspace;
}

} // namespace

const char *const at_line_11_stop
  = "\nBreakpoint 2, main () at t.c:11\n11\t  return a;\n";

class ForkFollowTest : public RunControlTest
{
protected:
  struct target_vector saved_ops;
  struct program_space *saved_pspace = nullptr;
  /* Breakpoint 2's byte at each resumption.  */
  std::vector<kez_byte> at_line_11;

  void
  SetUp () override
  {
    RunControlTest::SetUp ();
    forks () = fork_follow_state ();
    /* Inferior 1 runs in the program space of the symbol table.  */
    saved_pspace = inferior_current ()->pspace;
    inferior_current ()->pspace = current_program_space;
    struct target_vector *t = process_ops ();
    saved_ops = *t;
    target_unpush (t);
    t->to_follow_fork = fork_follow;
    t->to_detach = fork_target_detach;
    t->to_thread_address_space = fork_thread_address_space;
    t->to_insert_fork_catchpoint = fork_catch_insert;
    t->to_remove_fork_catchpoint = catch_disarm;
    t->to_insert_vfork_catchpoint = vfork_catch_insert;
    t->to_remove_vfork_catchpoint = catch_disarm;
    t->to_insert_exec_catchpoint = catch_disarm;
    t->to_remove_exec_catchpoint = catch_disarm;
    target_push (t);
    state ().on_resume
      = [this] () { at_line_11.push_back (state ().memory[0x150]); };
  }

  void
  TearDown () override
  {
    run ("set follow-fork-mode parent");
    run ("set detach-on-fork on");
    run ("set debug infrun 0");
    /* Only inferior 1 stays, current and without a process.  */
    struct inferior *first = find_inferior_by_number (1);
    set_current_inferior (first);
    first->pspace->breakpoints_not_allowed = 0;
    /* Inferior 1 takes its own program space back before the spaces
       no inferior holds are released: while it held the symbol table's,
       its own was one of them.  */
    first->pspace = saved_pspace;
    for (struct inferior *inf = inferior_list; inf != nullptr; inf = inf->next)
      if (inf != first)
	{
	  if (inf->pid != 0)
	    inferior_exit_silent (inf->pid);
	  inf->removable = 1;
	  inf->pspace = first->pspace;
	  inf->aspace = first->aspace;
	}
    first->waiting_for_vfork_done = 0;
    first->pending_detach = 0;
    inferiors_prune ();
    RunControlTest::TearDown ();
    struct target_vector *t = process_ops ();
    *t = saved_ops;
  }

  /* Stopped at breakpoint 1 in main, with breakpoint 2 at line 11.  */
  void
  stopped_in_main ()
  {
    start_at_main ();
    ASSERT_EQ (run ("break 11"),
	       "Breakpoint 2 at 0x150: file t.c, line 11.\n");
    state ().resumes.clear ();
    state ().writes.clear ();
    at_line_11.clear ();
  }

  void
  queue_fork (enum target_waitkind kind, CORE_ADDR pc,
	      struct ptid ptid = process_thread)
  {
    scripted_event e{ kind, 0, pc, in_main };
    e.ptid = ptid;
    e.related = child_thread;
    state ().events.push_back (e);
  }

  void
  queue_trap_of (struct ptid ptid, CORE_ADDR pc)
  {
    scripted_event e{ TARGET_WAITKIND_STOPPED, KEZ_SIGNAL_TRAP, pc, in_main };
    e.ptid = ptid;
    state ().events.push_back (e);
  }

  /* A fork with "detach-on-fork" off and the given mode: FOLLOWED
     stops at breakpoint 2 and both processes stay.  */
  void
  both_processes_stay (const char *mode, struct ptid followed)
  {
    stopped_in_main ();
    run ((std::string ("set follow-fork-mode ") + mode).c_str ());
    run ("set detach-on-fork off");
    queue_fork (TARGET_WAITKIND_FORKED, 0x108);
    queue_trap_of (followed, 0x150);
    EXPECT_NE (run ("continue").find (at_line_11_stop), std::string::npos);
    EXPECT_TRUE (forks ().detached.empty ());
    EXPECT_TRUE (thread_id_equal (inferior_ptid, followed));
    EXPECT_EQ (inferior_current ()->pid, followed.pid);
    EXPECT_NE (find_inferior_pid (42), nullptr);
    EXPECT_NE (find_inferior_pid (43), nullptr);
    EXPECT_NE (thread_by_ptid (child_thread), nullptr);
  }

  bool
  written_in (int pid, CORE_ADDR addr)
  {
    for (const auto &w : state ().writes)
      if (w.first == pid && w.second == addr)
	return true;
    return false;
  }
};

TEST_F (ForkFollowTest, ParentIsFollowedAndTheChildDetached)
{
  test_in_fresh_process ([&] () {
    stopped_in_main ();
    queue_fork (TARGET_WAITKIND_FORKED, 0x108);
    queue_trap (0x150, in_main);
    EXPECT_EQ (run ("continue"),
	       std::string ("Detaching after fork from child process 43.\n")
		 + at_line_11_stop);
    EXPECT_EQ (forks ().follows,
	       (std::vector<std::pair<int, int>>{ { 0, 1 } }));
    EXPECT_EQ (forks ().detached, std::vector<int>{ 43 });
    /* The child's copy of breakpoint 2 came out before it was let go; the
         parent went on with the breakpoint in.  */
    EXPECT_TRUE (written_in (43, 0x150));
    ASSERT_EQ (at_line_11.size (), 2u);
    EXPECT_EQ (at_line_11[1], 0xcc);
    EXPECT_TRUE (thread_id_equal (inferior_ptid, process_thread));
    EXPECT_EQ (thread_control (inferior_thread ())->pending_follow.kind,
	       TARGET_WAITKIND_SPURIOUS);
    EXPECT_EQ (inferiors_count (), 1);
  });
}

TEST_F (ForkFollowTest, ChildIsFollowedAndTheParentDetached)
{
  test_in_fresh_process ([&] () {
    stopped_in_main ();
    run ("set follow-fork-mode child");
    queue_fork (TARGET_WAITKIND_FORKED, 0x108);
    queue_trap_of (child_thread, 0x150);
    EXPECT_EQ (run ("continue"),
	       std::string ("[Switching to process 43]\n") + at_line_11_stop);
    EXPECT_EQ (forks ().follows,
	       (std::vector<std::pair<int, int>>{ { 1, 1 } }));
    EXPECT_EQ (forks ().detached, std::vector<int>{ 42 });
    EXPECT_TRUE (thread_id_equal (inferior_ptid, child_thread));
    EXPECT_EQ (inferior_current ()->pid, 43);
  });
}

TEST_F (ForkFollowTest, WithoutDetachTheParentIsFollowedAndBothStay)
{
  test_in_fresh_process (
    [&] () { both_processes_stay ("parent", process_thread); });
}

TEST_F (ForkFollowTest, WithoutDetachTheChildIsFollowedAndBothStay)
{
  test_in_fresh_process (
    [&] () { both_processes_stay ("child", child_thread); });
}

TEST_F (ForkFollowTest, InfoInferiorsListsTheKeptChild)
{
  test_in_fresh_process ([&] () {
    stopped_in_main ();
    run ("set detach-on-fork off");
    queue_fork (TARGET_WAITKIND_FORKED, 0x108);
    queue_trap (0x150, in_main);
    run ("continue");
    std::string listing = run ("info inferiors");
    EXPECT_NE (listing.find ("  2    process 43"), std::string::npos)
      << listing;
    EXPECT_NE (listing.find ("* 1    process 42"), std::string::npos)
      << listing;
  });
}

TEST_F (ForkFollowTest, NextOverAForkGoesOnSteppingInTheChild)
{
  test_in_fresh_process ([&] () {
    stopped_in_main ();
    run ("delete 2");
    run ("set follow-fork-mode child");
    run ("set detach-on-fork off");
    queue_fork (TARGET_WAITKIND_FORKED, 0x108);
    struct thread_record *parent = inferior_thread ();
    std::vector<CORE_ADDR> child_range;
    state ().on_resume = [&] () {
      if (thread_id_equal (inferior_ptid, child_thread))
	child_range.push_back (inferior_thread ()->step_range_end);
    };
    queue_trap_of (child_thread, 0x10c);
    queue_trap_of (child_thread, 0x150);
    EXPECT_EQ (run ("next"), "[Switching to process 43]\n11\t  return a;\n");
    /* The child stepped the rest of line 10 as the parent would have; the
         parent has no step left.  */
    EXPECT_EQ (child_range, (std::vector<CORE_ADDR>{ 0x150, 0x150 }));
    EXPECT_EQ (parent->step_range_end, 0u);
    ASSERT_GE (state ().resumes.size (), 3u);
    EXPECT_EQ (state ().resumes[1].step, 1);
  });
}

TEST_F (ForkFollowTest, ForkCatchpointStopsAndTheForkIsFollowedLater)
{
  test_in_fresh_process ([&] () {
    stopped_in_main ();
    EXPECT_EQ (run ("catch fork"), "Catchpoint 3 (fork)\n");
    EXPECT_EQ (run ("catch vfork"), "Catchpoint 4 (vfork)\n");
    queue_fork (TARGET_WAITKIND_FORKED, 0x150);
    EXPECT_EQ (run ("continue"),
	       "\nCatchpoint 3 (forked process 43), main () at t.c:11\n"
	       "11\t  return a;\n");
    EXPECT_GT (forks ().fork_catches, 0);
    EXPECT_GT (forks ().vfork_catches, 0);
    EXPECT_TRUE (forks ().follows.empty ());
    std::string listing = run ("info breakpoints");
    EXPECT_NE (listing.find ("catchpoint     keep y              "
			     "fork, process 43 \n"),
	       std::string::npos)
      << listing;
    EXPECT_NE (listing.find ("vfork\n"), std::string::npos) << listing;
    /* Continuing follows the fork first.  */
    queue (TARGET_WAITKIND_EXITED, 0, 0, {});
    EXPECT_EQ (run ("continue"),
	       "Detaching after fork from child process 43.\n"
	       "[Inferior 1 (process 42) exited normally]\n");
    EXPECT_EQ (forks ().follows,
	       (std::vector<std::pair<int, int>>{ { 0, 1 } }));
  });
}

TEST_F (ForkFollowTest, VforkCatchpointIgnoresForks)
{
  test_in_fresh_process ([&] () {
    stopped_in_main ();
    run ("catch vfork");
    queue_fork (TARGET_WAITKIND_FORKED, 0x108);
    queue_fork (TARGET_WAITKIND_VFORKED, 0x10c);
    EXPECT_EQ (run ("continue"),
	       "Detaching after fork from child process 43.\n"
	       "\nCatchpoint 3 (vforked process 43), 0x0000010c in main () "
	       "at t.c:10\n10\t  int a = f (3);\n");
  });
}

TEST_F (ForkFollowTest,
	SwitchingThreadsAfterACaughtForkFollowsItWithoutResuming)
{
  test_in_fresh_process ([&] () {
    const struct ptid other = { 42, 44, 0 };
    stopped_in_main ();
    thread_add_silent (other);
    run ("catch fork");
    queue_fork (TARGET_WAITKIND_FORKED, 0x150);
    run ("continue");
    switch_to_thread (other);
    run ("set follow-fork-mode child");
    size_t resumes = state ().resumes.size ();
    std::string out = run ("continue");
    EXPECT_NE (out.find ("Not resuming: switched threads before following "
			 "fork child.\n"),
	       std::string::npos)
      << out;
    EXPECT_EQ (state ().resumes.size (), resumes);
    EXPECT_EQ (forks ().follows,
	       (std::vector<std::pair<int, int>>{ { 1, 1 } }));
    EXPECT_TRUE (thread_id_equal (inferior_ptid, child_thread));
  });
}

TEST_F (ForkFollowTest, TargetDecliningTheFollowStopsTheCommand)
{
  test_in_fresh_process ([&] () {
    stopped_in_main ();
    forks ().decline = true;
    queue_fork (TARGET_WAITKIND_FORKED, 0x150);
    run ("continue");
    EXPECT_EQ (state ().resumes.size (), 1u);
    EXPECT_TRUE (thread_id_equal (inferior_ptid, process_thread));
    EXPECT_EQ (thread_control (inferior_thread ())->pending_follow.kind,
	       TARGET_WAITKIND_FORKED);
  });
}

TEST_F (ForkFollowTest, VforkParentRunsWithoutBreakpointsUntilVforkDone)
{
  test_in_fresh_process ([&] () {
    stopped_in_main ();
    run ("set debug infrun 1");
    queue_trap (0x105, in_main);
    queue_fork (TARGET_WAITKIND_VFORKED, 0x108);
    queue (TARGET_WAITKIND_VFORK_DONE, 0, 0x10c, in_main);
    queue_trap (0x150, in_main);
    std::string out = run ("continue");
    run ("set debug infrun 0");
    EXPECT_EQ (out.find ("Detaching after fork from child process 43.\n"), 0u)
      << out;
    EXPECT_NE (out.find (at_line_11_stop), std::string::npos) << out;
    /* The parent sharing the child's memory may not step over anything.  */
    EXPECT_NE (out.find ("infrun: resume : clear step\n"), std::string::npos)
      << out;
    /* The step over breakpoint 1 and its end, the parent sharing the
         child's memory, and the parent once the child left it.  */
    EXPECT_EQ (at_line_11, (std::vector<kez_byte>{ 0xcc, 0xcc, 0x90, 0xcc }));
    EXPECT_EQ (inferior_current ()->waiting_for_vfork_done, 0);
    EXPECT_EQ (current_program_space->breakpoints_not_allowed, 0);
  });
}

TEST_F (ForkFollowTest, VforkChildIsFollowedAndItsExitDetachesTheParent)
{
  test_in_fresh_process ([&] () {
    stopped_in_main ();
    /* The exiting child gets a copy of the spaces it shared; the scripted
         program has no file to copy.  */
    ps->pspace ()->exec_filename = nullptr;
    run ("set follow-fork-mode child");
    queue_fork (TARGET_WAITKIND_VFORKED, 0x108);
    queue_trap_of (child_thread, 0x150);
    run ("continue");
    ASSERT_EQ (inferior_current ()->pid, 43);
    std::string listing = run ("info inferiors");
    EXPECT_NE (listing.find ("is vfork child of inferior 1"),
	       std::string::npos)
      << listing;
    EXPECT_TRUE (forks ().detached.empty ());
    run ("set debug infrun 1");
    scripted_event exit_event{ TARGET_WAITKIND_EXITED, 0, 0, {} };
    exit_event.ptid = { 43, 0, 0 };
    state ().events.push_back (exit_event);
    std::string out = run ("continue");
    EXPECT_NE (out.find ("Detaching vfork parent process 42 after child "
			 "exit.\n"),
	       std::string::npos)
      << out;
    EXPECT_EQ (forks ().detached, std::vector<int>{ 42 });
    struct inferior *parent = find_inferior_by_number (1);
    struct inferior *child = find_inferior_by_number (2);
    ASSERT_NE (child, nullptr);
    EXPECT_EQ (child->vfork_parent, nullptr);
    EXPECT_EQ (parent->vfork_child, nullptr);
  });
}

TEST_F (ForkFollowTest, ForkDuringADisplacedStepFinishesItInBothProcesses)
{
  test_in_fresh_process ([&] () {
    test_arch::displaced_hooks_set (arch, true);
    run ("set displaced-stepping on");
    state ().memory[0x104] = 0x42;
    state ().memory[test_arch::DISPLACED_PAD] = 0x77;
    stopped_in_main ();
    run ("set debug displaced on");
    /* The copy of the instruction at 0x104 forks in the pad; the step
         over the breakpoint, cut short, ends with one more instruction.  */
    queue_fork (TARGET_WAITKIND_FORKED, test_arch::DISPLACED_PAD + 1);
    queue_trap (test_arch::DISPLACED_PAD + 1, in_main);
    queue_trap (0x150, in_main);
    std::string out = run ("continue");
    /* The scripted threads share one pc: the child's was the parent's
         already.  */
    EXPECT_NE (out.find ("displaced: restored process 42 0x380\n"
			 "displaced: restored process 43 0x380\n"
			 "displaced: write child pc from 0x105 to 0x105\n"),
	       std::string::npos)
      << out;
    /* The child got the pad's own bytes back too.  */
    EXPECT_TRUE (written_in (43, test_arch::DISPLACED_PAD));
    EXPECT_EQ (state ().memory[test_arch::DISPLACED_PAD], 0x77);
    EXPECT_FALSE (displaced_step_in_progress (42));
    EXPECT_NE (out.find (at_line_11_stop), std::string::npos) << out;
  });
}

TEST_F (ForkFollowTest, SettingTexts)
{
  test_in_fresh_process ([&] () {
    struct
    {
      const char *command;
      const char *output;
    } cases[] = {
      { "show follow-fork-mode",
	"Debugger response to a program call of fork or vfork is "
	"\"parent\".\n" },
      { "set follow-fork-mode child", "" },
      { "show follow-fork-mode",
	"Debugger response to a program call of fork or vfork is "
	"\"child\".\n" },
      { "show follow-exec-mode", "Follow exec mode is \"same\".\n" },
    };
    for (const auto &c : cases)
      EXPECT_EQ (typed (c.command), c.output) << c.command;
  });
}

/* Execs of the scripted process, into a real program: the program space
   is the inferior's own, without the hand-built symbol table.  */
class ExecFollowTest : public ForkFollowTest
{
protected:
  void
  SetUp () override
  {
    ForkFollowTest::SetUp ();
    inferior_current ()->pspace = saved_pspace;
    ps.reset ();
    char *env[] = { nullptr };
    process_create (process_ops (), "", "", env, 0);
    state ().resumes.clear ();
    /* The new program's architecture is the scripted one; so is the
       process's, which no program gives now.  */
    run ("set osabi ZORV/Linux");
    set_target_kezarch (arch);
  }

  void
  TearDown () override
  {
    /* Without the scripted frames of the process.  */
    if (state ().live)
      process_mourn (process_ops ());
    run ("set osabi auto");
    ForkFollowTest::TearDown ();
  }

  void
  queue_exec (struct ptid ptid = process_thread)
  {
    scripted_event e{ TARGET_WAITKIND_EXECD, 0, 0x100, in_main };
    e.ptid = ptid;
    e.path = exec_path;
    state ().events.push_back (e);
  }

  void
  queue_segv (struct ptid ptid = process_thread)
  {
    scripted_event e{ TARGET_WAITKIND_STOPPED, KEZ_SIGNAL_SEGV, 0x100,
		      in_main };
    e.ptid = ptid;
    state ().events.push_back (e);
  }

  const char *exec_path = EXEC_SAMPLE_ELF;
  std::string
  executing (int pid)
  {
    return "process " + std::to_string (pid)
	   + " is executing new program: " + exec_path + "\n";
  }
};

TEST_F (ExecFollowTest, SameInferiorTakesTheNewProgram)
{
  test_in_fresh_process ([&] () {
    EXPECT_EQ (run ("catch exec"), "Catchpoint 1 (exec)\n");
    queue_exec ();
    std::string out = run ("continue");
    EXPECT_EQ (out.find (executing (42)), 0u) << out;
    EXPECT_NE (
      out.find (std::string ("\nCatchpoint 1 (exec'd ") + exec_path + "), "),
      std::string::npos)
      << out;
    EXPECT_EQ (inferiors_count (), 1);
    EXPECT_STREQ (current_program_space->exec_filename, exec_path);
    std::string listing = run ("info breakpoints");
    EXPECT_NE (
      listing.find (std::string ("exec, program \"") + exec_path + "\" \n"),
      std::string::npos)
      << listing;
  });
}

TEST_F (ExecFollowTest, NewInferiorTakesTheProcess)
{
  test_in_fresh_process ([&] () {
    run ("set follow-exec-mode new");
    queue_exec ();
    queue_segv ();
    std::string out = run ("continue");
    run ("set follow-exec-mode same");
    EXPECT_EQ (out.find (executing (42)), 0u) << out;
    EXPECT_NE (out.find ("Program received signal SIGSEGV"), std::string::npos)
      << out;
    ASSERT_EQ (inferiors_count (), 2);
    EXPECT_EQ (inferior_current ()->num, 2);
    EXPECT_EQ (inferior_current ()->pid, 42);
    EXPECT_EQ (find_inferior_by_number (1)->pid, 0);
    EXPECT_NE (find_inferior_by_number (1)->pspace, current_program_space);
    std::string listing = run ("info inferiors");
    EXPECT_NE (
      listing.find (std::string ("* 2    process 42        ") + exec_path),
      std::string::npos)
      << listing;
    EXPECT_NE (listing.find ("  1    <null>"), std::string::npos) << listing;
  });
}

TEST_F (ExecFollowTest, FollowedVforkChildExecDetachesItsParent)
{
  test_in_fresh_process ([&] () {
    run ("set follow-fork-mode child");
    run ("set debug infrun 1");
    queue_fork (TARGET_WAITKIND_VFORKED, 0x100);
    queue_exec (child_thread);
    queue_segv (child_thread);
    std::string out = run ("continue");
    run ("set debug infrun 0");
    EXPECT_NE (out.find ("Detaching vfork parent process 42 after child "
			 "exec.\n"),
	       std::string::npos)
      << out;
    EXPECT_NE (out.find (executing (43)), std::string::npos) << out;
    EXPECT_EQ (forks ().detached, std::vector<int>{ 42 });
    EXPECT_EQ (inferior_current ()->pid, 43);
    EXPECT_EQ (inferior_current ()->vfork_parent, nullptr);
    EXPECT_EQ (find_inferior_by_number (1)->vfork_child, nullptr);
  });
}

TEST_F (ExecFollowTest, KeptVforkChildExecGetsSpacesOfItsOwn)
{
  test_in_fresh_process ([&] () {
    run ("set detach-on-fork off");
    queue_fork (TARGET_WAITKIND_VFORKED, 0x100);
    queue_exec (child_thread);
    queue_segv (child_thread);
    run ("continue");
    struct inferior *parent = find_inferior_pid (42);
    struct inferior *child = find_inferior_pid (43);
    ASSERT_NE (child, nullptr);
    ASSERT_NE (parent, nullptr);
    EXPECT_TRUE (forks ().detached.empty ());
    EXPECT_NE (child->pspace, parent->pspace);
    EXPECT_EQ (child->removable, 1);
    EXPECT_EQ (child->vfork_parent, nullptr);
    EXPECT_EQ (parent->vfork_child, nullptr);
    EXPECT_STREQ (child->pspace->exec_filename, exec_path);
    EXPECT_EQ (parent->pspace->exec_filename, nullptr);
  });
}

TEST_F (ExecFollowTest, BreakpointsAreSetInTheNewImageBeforeItRuns)
{
  test_in_fresh_process ([&] () {
    const CORE_ADDR first = 0x08049000;
    exec_file_attach (exec_path, 0);
    main_symbol_file_add (exec_path, 0);
    EXPECT_EQ (run ("break first"), "Breakpoint 1 at 0x8049000\n");
    state ().memory[first] = 0x55;
    queue_exec ();
    queue_trap (first, in_main);
    run ("set debug target 1");
    std::string out = run ("continue");
    run ("set debug target 0");
    EXPECT_NE (out.find ("\nBreakpoint 1, 0x08049000 in first ()\n"),
	       std::string::npos)
      << out;
    /* After the exec, the breakpoint goes into the new image before the
         program runs on.  */
    size_t exec = out.find ("status->kind = execd");
    ASSERT_NE (exec, std::string::npos) << out;
    size_t insert
      = out.find ("target_insert_breakpoint (0x8049000, xxx) = 0", exec);
    ASSERT_NE (insert, std::string::npos) << out;
    EXPECT_LT (insert, out.find ("target_resume", exec)) << out;
  });
}
