/* The target stack: pushing and unpushing by stratum, the merged view and
   its forwarding to the targets beneath, the dummy target's answers, the
   permission checks of the call wrappers, the look-ups of a target that
   can run, the target commands, the transfer of memory and objects
   through the stack, and what a session without a program is answered.  */
#include "test-arch.h"
#include "test-target.h"
#include "common/thread-identity.h"
#include "inferior.h"
#include "kezarch.h"
#include "objfiles.h"
#include "target.h"
#include "infrun.h"
#include "top.h"
#include "ui-file.h"
#include "utils.h"
#include "windows-nat.h"
#include "cleanups.h"
#include "no-program-fixture.h"
#include "auto-load.h"
#include "breakpoint.h"
#include "corefile.h"
#include "expression.h"
#include "findvar.h"
#include "frame.h"
#include "language-setting.h"
#include "source.h"
#include "symtab.h"
#include "tracepoint.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

/* Closing records the name and whether the view still showed the target
   when it was closed.  */
std::vector<std::string> &
closed (void)
{
  // A function static outlives each test, so names gathered by one test would show up in the next;
  // SetUp empties the list for that reason.
  static std::vector<std::string> names;
  return names;
}

// Walks the live stack from current_target.beneath at the moment of closing, so the recorded name
// also tells the order of unlinking and closing. A target closed after it left the stack gives
// "proc"; one closed while still linked gives "proc (still in view)".
void
record_close (struct target_vector *self)
{
  bool in_view = false;
  for (struct target_vector *t = current_target.beneath; t != nullptr;
       t = t->beneath)
    if (t == self)
      in_view = true;
  closed ().push_back (std::string (self->to_shortname)
		       + (in_view ? " (still in view)" : ""));
}

// Builds a bare target by value. The operation slots left out here are null until the caller sets
// its own and runs complete_target_initialization. The magic number has to be OPS_MAGIC, or
// target_push ends in an internal error.
struct target_vector
make_target (const char *name, int stratum)
{
  struct target_vector t
  {
  };
  t.to_shortname = name;
  t.to_longname = name;
  t.to_doc = "";
  t.to_stratum = stratum;
  t.to_close = record_close;
  t.to_magic = OPS_MAGIC;
  return t;
}

// Gives every test a stack that holds just the dummy target, and undoes the global state the tests
// share: the current thread, the stack, the debug level and the captured output. The may_
// permission flags are not among them, so a test that changes one must put it back itself.
class TargetStackTest : public ::testing::Test
{
protected:
  void
  SetUp () override
  {
    test_arch::setup ();
    test_target::spaces_setup ();
    closed ().clear ();
  }
  void
  TearDown () override
  {
    // With no current thread set, the targets are popped as if nothing were running.
    inferior_ptid = null_ptid;
    pop_all_targets ();
    target_debug_level = 0;
    // The debug level is read when the view is built, so setting it to zero has no effect on the
    // view until this rebuild.
    target_view_rebuild ();
    // Taking the output also empties the capture, which keeps leftover text out of the next test's
    // comparisons.
    test_stdout_take ();
    test_stderr_take ();
  }
};

TEST_F (TargetStackTest, PushKeepsStrataInOrderAndReplacesTheSameStratum)
{
  // The targets are static because the stack links the structures themselves through beneath, and
  // TearDown pops them after the test body has returned. Automatic variables would be gone by
  // then.
  static struct target_vector file1 = make_target ("file1", file_stratum);
  static struct target_vector file2 = make_target ("file2", file_stratum);
  static struct target_vector proc1 = make_target ("proc1", process_stratum);
  static struct target_vector proc2 = make_target ("proc2", process_stratum);
  static struct target_vector rec = make_target ("rec", record_stratum);
  for (struct target_vector *t : { &file1, &file2, &proc1, &proc2, &rec })
    complete_target_initialization (t);

  EXPECT_EQ (test_target::stack_names (), "None");
  target_push (&proc1);
  target_push (&file1);
  /* A file target goes beneath the process target.  */
  EXPECT_EQ (test_target::stack_names (), "proc1 file1 None");
  // The view takes the stratum of the topmost target, so pushing a file target beneath the process
  // target leaves it unchanged.
  EXPECT_EQ (current_target.to_stratum, process_stratum);

  /* A second process target closes the first, which is already out of the
     view, before it takes its place.  */
  target_push (&proc2);
  EXPECT_EQ (test_target::stack_names (), "proc2 file1 None");
  // The suffix shows that a replaced target is closed while the walk from current_target still
  // reaches it. This differs from unpushing and popping, where the name comes without the suffix.
  EXPECT_EQ (closed (), std::vector<std::string>{ "proc1 (still in view)" });

  target_push (&rec);
  EXPECT_EQ (test_target::stack_names (), "rec proc2 file1 None");
  EXPECT_EQ (current_target.to_stratum, record_stratum);
  EXPECT_STREQ (current_target.to_shortname, "rec");
  target_push (&file2);
  EXPECT_EQ (test_target::stack_names (), "rec proc2 file2 None");
  // The look-up wants an exact stratum: file2 has taken the place of file1, and the unused thread
  // stratum gives null rather than the nearest neighbour.
  EXPECT_EQ (target_at_stratum (file_stratum), &file2);
  EXPECT_EQ (target_at_stratum (thread_stratum), nullptr);

  EXPECT_EQ (test_command ("maintenance print target-stack"),
	     "The current target stack is:\n"
	     "  - rec (rec)\n"
	     "  - proc2 (proc2)\n"
	     "  - file2 (file2)\n"
	     "  - None (None)\n");

  /* Popping above the file stratum leaves the file target.  */
  closed ().clear ();
  // The given stratum itself is kept. The targets above it go from the top down, so rec is closed
  // before proc2, and each has left the stack before its close function runs.
  pop_targets_above (file_stratum);
  EXPECT_EQ (test_target::stack_names (), "file2 None");
  EXPECT_EQ (closed (), (std::vector<std::string>{ "rec", "proc2" }));
  EXPECT_TRUE (target_is_pushed (&file2));
  EXPECT_FALSE (target_is_pushed (&proc2));
}

TEST_F (TargetStackTest, UnpushChangesTheViewBeforeClosing)
{
  static struct target_vector proc = make_target ("proc", process_stratum);
  complete_target_initialization (&proc);
  // Unpushing a target that is not on the stack returns 0 and does not call its close function;
  // the second call below returns 1 because the target was really there.
  EXPECT_EQ (target_unpush (&proc), 0);
  EXPECT_TRUE (closed ().empty ());
  target_push (&proc);
  EXPECT_EQ (target_unpush (&proc), 1);
  EXPECT_EQ (closed (), std::vector<std::string>{ "proc" });
  // The link is cleared on the way out, so an unpushed target keeps no pointer into the stack and
  // can be pushed again.
  EXPECT_EQ (proc.beneath, nullptr);
  EXPECT_EQ (test_target::stack_names (), "None");
  EXPECT_EQ (test_command ("maintenance print target-stack"),
	     "The current target stack is:\n  - None (None)\n");
}

TEST_F (TargetStackTest, InternalErrorsOfTheStack)
{
  EXPECT_DEATH_REPORTED (target_unpush (&dummy_target),
			 "Attempt to unpush the dummy target");
  static struct target_vector bad = make_target ("bad", process_stratum);
  // Any value other than OPS_MAGIC will do. The check comes at the push, before the structure can
  // join the stack.
  bad.to_magic = 1234;
  EXPECT_DEATH_REPORTED (target_push (&bad),
			 "Magic number of bad target struct wrong");
}

/* A process target that implements a few operations itself.  */
int
proc_core_of_thread (struct target_vector *, struct ptid ptid)
{
  // The answer depends on the thread asked about, so 41 must come back as 42. That cannot be
  // mistaken for the dummy target's -1.
  return ptid.pid + 1;
}

int
proc_thread_alive (struct target_vector *, struct ptid)
{
  return 1;
}

// Calls the slot of the target beneath and passes that target as self, not its own self. An
// operation that builds on a lower target has to do this, or the lower function would work on the
// wrong structure.
int
rec_thread_alive (struct target_vector *self, struct ptid ptid)
{
  /* A record target that asks the target beneath and inverts it.  */
  return !self->beneath->to_thread_alive (self->beneath, ptid);
}

TEST_F (TargetStackTest, EmptySlotsForwardToTheTargetBeneath)
{
  static struct target_vector proc = make_target ("proc", process_stratum);
  static struct target_vector rec = make_target ("rec", record_stratum);
  // The slots are filled before complete_target_initialization runs, as that call deals with the
  // ones still empty.
  proc.to_core_of_thread = proc_core_of_thread;
  proc.to_thread_alive = proc_thread_alive;
  proc.to_has_thread_control = 1;
  rec.to_thread_alive = rec_thread_alive;
  complete_target_initialization (&proc);
  complete_target_initialization (&rec);

  /* Only the dummy target: its defaults.  */
  EXPECT_EQ (target_core_of_thread (thread_id_from_pid (41)), -1);
  // The dummy target says 0 here, and the full stack below says 0 too, but by another path: proc
  // answers 1 and rec inverts it. Had rec been passed over, the answer would be 1.
  EXPECT_EQ (target_thread_alive (thread_id_from_pid (41)), 0);

  target_push (&proc);
  target_push (&rec);
  /* The record target does not implement it: the process target
     answers.  */
  EXPECT_EQ (target_core_of_thread (thread_id_from_pid (41)), 42);
  /* The record target implements it on top of the process target.  */
  EXPECT_EQ (target_thread_alive (thread_id_from_pid (41)), 0);
  /* Neither implements it: the dummy target answers.  */
  EXPECT_EQ (
    current_target.to_get_min_fast_tracepoint_insn_len (&current_target), -1);
  // Only proc sets this flag, and rec sits above it with the flag at zero, so the view has to
  // gather it from below the top.
  EXPECT_EQ (current_target.to_has_thread_control, 1);
  /* A complaint names the top target.  */
  EXPECT_EQ (
    test_error_of ([] () { target_async (inferior_event_callback, nullptr); }),
    "You can't do that when your target is `rec'");
}

// One operation run with nothing but the dummy target on the stack, and the exact error text it
// must raise. The label in what is printed when a row fails, since the calls themselves cannot be
// shown.
struct dummy_answer
{
  const char *what;
  function_view<void ()> call;
  const char *error;
};

TEST_F (TargetStackTest, DummyTargetAnswers)
{
  const struct dummy_answer errors[] = {
    { "kill", [] () { target_kill (); },
      "You can't do that without a process to debug." },
    { "resume", [] () { target_resume (thread_id_from_pid (3), 0, 0); },
      "You can't do that without a process to debug." },
    { "async", [] () { target_async (nullptr, nullptr); },
      "You can't do that when your target is `None'" },
    { "load", [] () { target_load ("x", 0); },
      "You can't do that when your target is `None'" },
    { "rcmd", [] () { target_rcmd ("reset", stdout_stream); },
      "\"monitor\" command not supported by this target." },
    { "memory regions",
      [] () {
	current_target.to_find_memory_regions (&current_target, nullptr,
					       nullptr);
      },
      "Command not implemented for this target." },
    { "corefile notes",
      [] () {
	current_target.to_make_corefile_notes (&current_target, nullptr,
					       nullptr);
      },
      "Command not implemented for this target." },
    { "bookmark",
      [] () { current_target.to_get_bookmark (&current_target, "", 0); },
      "You can't do that when your target is `None'" },
  };
  for (const struct dummy_answer &a : errors)
    EXPECT_EQ (test_error_of (a.call), a.error) << a.what;

  // The same refusal reached through the command line. For a command that fails, the result is the
  // bare error text, without the newline that printed output carries.
  EXPECT_EQ (test_command ("monitor reset"),
	     "\"monitor\" command not supported by this target.");
  // The text names the process alone; the 5 in the second field of the identifier leaves no trace
  // in it.
  EXPECT_STREQ (target_ptid_to_string (thread_id_make (42, 5, 0)),
		"process 42");
  // The mask watchpoint is turned down with 1 and the plain watchpoint below with -1, so code that
  // calls these must not test for one particular non-zero value.
  EXPECT_EQ (target_insert_mask_watchpoint (0x1000, 0xff, 0), 1);
  EXPECT_EQ (
    current_target.to_insert_watchpoint (&current_target, 0x10, 4, 0, nullptr),
    -1);
  EXPECT_EQ (
    current_target.to_can_use_hw_breakpoint (&current_target, 1, 1, 0), 0);
  // The range is half open. Eight bytes from 0x100 end at 0x107, which is inside; 0x108 is the
  // first address outside.
  EXPECT_EQ (current_target.to_watchpoint_addr_within_range (&current_target,
							     0x107, 0x100, 8),
	     1);
  EXPECT_EQ (current_target.to_watchpoint_addr_within_range (&current_target,
							     0x108, 0x100, 8),
	     0);
  EXPECT_EQ (current_target.to_get_section_table (&current_target), nullptr);
  /* Detaching from nothing does nothing.  */
  EXPECT_EQ (test_error_of ([] () { target_detach (nullptr, 0); }),
	     "<no error>");
  target_terminal_info (nullptr, 1);
  EXPECT_EQ (test_stdout_take (), "No saved terminal information.\n");
  EXPECT_EQ (target_has_execution_current (), 0);
  EXPECT_EQ (target_any_has_memory (), 0);
  // These two end in an internal error instead of an ordinary one, so a caller cannot catch them
  // and go on as it can with the table above.
  EXPECT_DEATH_REPORTED (target_follow_fork (1, 0),
			 "could not find a target to follow fork");
  EXPECT_DEATH_REPORTED (target_mourn_inferior (),
			 "could not find a target to follow mourn inferior");
}

// Counts the stop requests that reach the target. It is a global because a target slot is a plain
// function pointer and cannot capture a local.
int stop_calls;

void
counting_stop (struct target_vector *, struct ptid)
{
  stop_calls++;
}

TEST_F (TargetStackTest, PermissionsAreCheckedByTheWrappers)
{
  // With the permission off, both wrappers warn and return 1 before they use their arguments,
  // which is why null pointers can be passed.
  may_insert_breakpoints = 0;
  EXPECT_EQ (target_insert_breakpoint (nullptr, nullptr), 1);
  EXPECT_EQ (target_remove_breakpoint (nullptr, nullptr), 1);
  may_insert_breakpoints = 1;
  // Taken once and kept, because a second take would find the capture empty and both warnings have
  // to be looked for.
  std::string warnings = test_stderr_take ();
  EXPECT_NE (warnings.find ("warning: May not insert breakpoints\n"),
	     std::string::npos)
    << warnings;
  EXPECT_NE (warnings.find ("warning: May not remove breakpoints\n"),
	     std::string::npos)
    << warnings;

  // Registers are refused by raising an error rather than by a warning and a return value. The
  // null register cache is not touched, since the check comes first.
  may_write_registers = 0;
  EXPECT_EQ (test_error_of ([] () { target_store_registers (nullptr, 3); }),
	     "Writing to registers is not allowed (regno 3)");
  // Restored by hand, as TearDown leaves this flag alone. The checks before it must stay EXPECT: a
  // failing ASSERT would return early and leave writing disabled for later tests.
  may_write_registers = 1;

  static struct target_vector proc = make_target ("proc", process_stratum);
  proc.to_stop = counting_stop;
  complete_target_initialization (&proc);
  target_push (&proc);
  stop_calls = 0;
  may_stop = 0;
  // A stop that is not permitted is dropped with a warning and no error, so the counter stays at
  // 0. The same call with the permission back raises it to 1, which shows that the flag alone held
  // the first one back.
  target_stop (thread_id_from_pid (5));
  may_stop = 1;
  EXPECT_EQ (stop_calls, 0);
  EXPECT_NE (test_stderr_take ().find ("warning: May not interrupt or stop "
				       "the target, ignoring attempt\n"),
	     std::string::npos);
  target_stop (thread_id_from_pid (5));
  EXPECT_EQ (stop_calls, 1);
}

TEST_F (TargetStackTest, PermissionSettingsAreRefusedWhileRunning)
{
  test_target::push ();
  /* A process without frames: the command loop has no frame to look
     at.  */
  test_target::get ().frames = false;
  // A current thread is what makes the setting count as in use by a running inferior. The test
  // clears it further down, with the target still pushed, and the same command is then accepted.
  inferior_ptid = thread_id_make (77, 1, 0);
  EXPECT_EQ (test_command ("set may-interrupt off"),
	     "Cannot change this setting while the inferior is running.");
  // Asks for the setting as well as the flag: a refused change must leave both at their old value,
  // not just the one the wrappers read.
  EXPECT_EQ (test_command ("show may-interrupt"),
	     "Permission to interrupt or signal the target is on.\n");
  EXPECT_EQ (may_stop, 1);
  /* Memory permission has no running check.  */
  EXPECT_EQ (test_command ("set may-write-memory off"), "");
  EXPECT_EQ (may_write_memory, 0);
  test_command ("set may-write-memory on");

  inferior_ptid = null_ptid;
  EXPECT_EQ (test_command ("set may-interrupt off"), "");
  EXPECT_EQ (may_stop, 0);
  test_command ("set may-interrupt on");
  EXPECT_EQ (may_stop, 1);
}

int
can_run_no (struct target_vector *)
{
  return 0;
}

// Also serves as to_has_memory in the test of the target listing, since both slots take a target
// and return a yes or no.
int
can_run_yes (struct target_vector *)
{
  return 1;
}

// Fills both the async and the non-stop slot of the runnable targets.
int
can_async_no (struct target_vector *)
{
  return 0;
}

TEST_F (TargetStackTest, TargetsThatCanRun)
{
  /* The native target of this build stays out of the choice while the
     test registers runnable targets of its own.  */
  int (*native_can_run) (struct target_vector *) = windows_ops->to_can_run;
  // The native target is a shared structure, so its slot is saved above and put back on the last
  // line of the test. Until then the test must not return early.
  windows_ops->to_can_run = can_run_no;
  int saved = auto_connect_native_target;
  // With automatic connection off and the native target claiming it cannot run, target_for_run
  // finds no candidate and has to raise its error.
  auto_connect_native_target = 0;
  EXPECT_EQ (test_error_of ([] () { target_for_run (); }),
	     "Don't know how to run.  Try \"help target\".");
  // The argument is the action named in the error text. Null asks for a quiet look-up: the same
  // lack of a candidate gives null instead of an error.
  EXPECT_EQ (default_run_target (nullptr), nullptr);
  auto_connect_native_target = saved;

  /* The targets stay registered once the test made them; they claim to
     run only while it runs.  */
  static bool registered;
  static struct target_vector first = make_target ("first", process_stratum);
  static struct target_vector second = make_target ("second", process_stratum);
  // Set on every run, not just the first, because the end of the test turns the slot to
  // can_run_no.
  first.to_can_run = can_run_yes;
  first.to_can_async_p = can_async_no;
  first.to_supports_non_stop = can_async_no;
  first.to_doc = "The first runnable target.";
  if (!registered)
    target_register (&first);
  // A single runnable target is chosen without being named. Once second is registered as well, the
  // choice is ambiguous, and the look-up fails with the same message it gives when there is none.
  EXPECT_EQ (default_run_target ("run"), &first);
  // Registering made the short name a subcommand of "target", whose help text is the to_doc string
  // set before the registration.
  EXPECT_EQ (test_command ("help target first"),
	     "The first runnable target.\n");

  second.to_can_run = can_run_yes;
  second.to_can_async_p = can_async_no;
  second.to_supports_non_stop = can_async_no;
  if (!registered)
    target_register (&second);
  registered = true;
  EXPECT_EQ (test_error_of ([] () { default_run_target ("attach"); }),
	     "Don't know how to attach.  Try \"help target\".");

  // The topmost process target now decides, and the message names it; the two registered targets
  // that could run do not make up for it.
  test_target::push ();
  EXPECT_EQ (test_error_of ([] () { target_check_can_run (); }),
	     "The \"test\" target does not support \"run\".  "
	     "Try \"help target\" or \"continue\".");
  EXPECT_EQ (test_command ("target"),
	     "Argument required (target name).  Try `help target'\n");
  // The registered targets cannot be taken back here, so they are made to refuse. Otherwise a
  // later look-up for a runnable target could pick one of them.
  first.to_can_run = can_run_no;
  second.to_can_run = can_run_no;
  windows_ops->to_can_run = native_can_run;
}

/* The error code the thread-local look-up of the test target raises.  */
enum errors &
tls_error (void)
{
  // Carries the code from the test loop into tls_address_fails, which has the fixed signature of a
  // target slot and no room for an extra argument.
  static enum errors code;
  return code;
}

// Raises instead of returning, so the wrapper has to turn the error into a message. The text "no
// storage here" shows up in the result just where the wrapper keeps the original text.
CORE_ADDR
tls_address_fails (struct target_vector *, struct ptid, CORE_ADDR, CORE_ADDR)
{
  error_throw (tls_error (), "no storage here");
}

CORE_ADDR
tls_load_module (struct objfile *)
{
  return 0x1000;
}

// An error code and the object file's flags, with the full message they must lead to.
struct tls_case
{
  enum errors code;
  unsigned short flags;
  const char *message;
};

TEST_F (TargetStackTest, ThreadLocalErrorsNameTheKindOfObjectFile)
{
  static struct target_vector tls = make_target ("tls", process_stratum);
  tls.to_get_thread_local_address = tls_address_fails;
  complete_target_initialization (&tls);
  target_push (&tls);
  // The look-up goes through the target's architecture to find the load module, so the
  // architecture and its hook must be in place before the loop. Without them the target's own
  // function would not be what is tested.
  set_target_kezarch (test_arch::get ());
  struct kezarch *arch = target_kezarch ();
  set_kezarch_fetch_tls_load_module_address (arch, tls_load_module);
  inferior_ptid = thread_id_make (7, 0, 0);

  /* An object file that is neither the main symbol file nor a shared
     library counts as the executable.  */
  struct objfile objfile
  {
  };
  objfile.given_name = "prog.o";
  // The flags change only the wording, "executable" against "shared library". ERR_TLS_OTHER adds
  // the original text after its own, ERR_TLS_NO_SUPPORT drops it, and ERR_GENERIC passes through
  // untouched even though a shared library is set.
  const struct tls_case cases[] = {
    { ERR_TLS_NO_SUPPORT, 0,
      "Cannot find thread-local variables in this thread library." },
    { ERR_TLS_NO_MODULE, 0,
      "Cannot find executable file `prog.o' in dynamic linker's load "
      "module list" },
    { ERR_TLS_NO_MODULE, OBJF_SHARED_LIBRARY,
      "Cannot find shared library `prog.o' in dynamic linker's load "
      "module list" },
    { ERR_TLS_NOT_ALLOCATED, 0,
      "The inferior has not yet allocated storage for thread-local "
      "variables in\nthe executable `prog.o'\nfor process 7" },
    { ERR_TLS_NOT_ALLOCATED, OBJF_SHARED_LIBRARY,
      "The inferior has not yet allocated storage for thread-local "
      "variables in\nthe shared library `prog.o'\nfor process 7" },
    { ERR_TLS_OTHER, 0,
      "Cannot find thread-local storage for process 7, executable file "
      "prog.o:\nno storage here" },
    { ERR_TLS_OTHER, OBJF_SHARED_LIBRARY,
      "Cannot find thread-local storage for process 7, shared library "
      "prog.o:\nno storage here" },
    { ERR_GENERIC, OBJF_SHARED_LIBRARY, "no storage here" },
  };
  for (const struct tls_case &c : cases)
    {
      // The code must be set before the call, because the failing look-up reads it at the moment
      // it raises.
      tls_error () = c.code;
      objfile.flags = c.flags;
      EXPECT_EQ (
	test_error_of ([&] () { target_tls_variable_address (&objfile, 8); }),
	c.message)
	<< c.code << " " << c.flags;
    }
  // The hook belongs to the architecture, which TearDown does not reset, so it is cleared here.
  set_kezarch_fetch_tls_load_module_address (arch, nullptr);
}

TEST_F (TargetStackTest, DebugLevelTakesEffectAtTheNextPush)
{
  test_target::push ();
  // The target was pushed at level 0, so raising the level now prints nothing. The same call
  // prints its trace line once the view has been rebuilt.
  target_debug_level = 1;
  target_terminal_ours ();
  EXPECT_EQ (test_stderr_take (), "");
  target_view_rebuild ();
  target_terminal_ours ();
  EXPECT_EQ (test_stderr_take (), "target_terminal_ours ()\n");
  kez_byte buf[2];
  // Two bytes counting up from 0xab, which the trace line has to show as "ab ac".
  test_target::fill (0x10, 2, 0xab);
  ULONGEST moved = 0;
  EXPECT_EQ (target_xfer_partial (target_current_object,
				  TARGET_OBJECT_RAW_MEMORY, nullptr, buf,
				  nullptr, 0x10, 2, &moved),
	     TARGET_XFER_OK);
  std::string line = test_stderr_take ();
  // The line holds the address of a local buffer, which differs from run to run, so fixed pieces
  // around it are compared. In the second piece, "= 1, 2" is the returned status followed by the
  // two bytes moved.
  EXPECT_EQ (line.rfind ("test:target_xfer_partial (3, (null), 0x", 0), 0u)
    << line;
  EXPECT_NE (line.find (", 0x10, 2) = 1, 2, bytes ="), std::string::npos)
    << line;
  EXPECT_NE (line.find (" ab ac\n"), std::string::npos) << line;
  target_debug_level = 0;
}

/* A file target whose memory listing is one line.  */
void
file_info (struct target_vector *)
{
  stdout_printf_paged ("\tfile contents\n");
}

TEST_F (TargetStackTest, InfoTargetListsTargetsWithMemory)
{
  // The dummy target has no memory, so a stack with nothing else on it lists nothing at all.
  EXPECT_EQ (test_command ("info target"), "");
  static struct target_vector file = make_target ("file", file_stratum);
  file.to_longname = "Local file";
  file.to_has_memory = can_run_yes;
  file.to_files_info = file_info;
  complete_target_initialization (&file);
  target_push (&file);
  EXPECT_EQ (test_command ("info files"), "Local file:\n\tfile contents\n");
  // With a process above the file target the listing runs from the top down, and the sentence
  // about memory access stands between the two. It was absent when the file target stood alone.
  test_target::push ();
  EXPECT_EQ (test_command ("info target"),
	     "Test process:\n"
	     "\tprocess memory\n"
	     "\tWhile running this, KEZ does not access memory from...\n"
	     "Local file:\n\tfile contents\n");
}

} // namespace

/* Memory and object transfer through the target stack, over a test
   process whose memory the tests lay out: partial transfers, whole-buffer
   helpers, strings, the robust reader, the pattern search and
   verification.  */
namespace
{

// Starts each test with the test process pushed, so that its memory map and its list of received
// requests can be set up and examined directly. Write permission is restored in TearDown, as one
// test turns it off.
class MemoryTransferTest : public ::testing::Test
{
protected:
  void
  SetUp () override
  {
    test_arch::setup ();
    test_target::spaces_setup ();
    test_target::push ();
  }
  void
  TearDown () override
  {
    may_write_memory = 1;
    pop_all_targets ();
    test_stderr_take ();
  }

  // Makes one partial transfer, which may move less than was asked. The status says whether
  // anything moved and moved says how much, so both have to be looked at.
  enum target_xfer_status
  xfer_read (ULONGEST addr, kez_byte *buf, ULONGEST len, ULONGEST *moved)
  {
    return target_xfer_partial (target_current_object, TARGET_OBJECT_MEMORY,
				nullptr, buf, nullptr, addr, len, moved);
  }
};

TEST_F (MemoryTransferTest, ZeroLengthNeedsNoTargetNorPermission)
{
  may_write_memory = 0;
  kez_byte byte = 1;
  ULONGEST moved = 7;
  EXPECT_EQ (target_xfer_partial (target_current_object, TARGET_OBJECT_MEMORY,
				  nullptr, nullptr, &byte, 0x1000, 0, &moved),
	     TARGET_XFER_EOF);
  // The empty write neither reached the target nor failed on the missing permission, so the length
  // is checked before both. One byte more, and the same call raises the permission error.
  EXPECT_TRUE (test_target::get ().requests.empty ());
  EXPECT_EQ (test_error_of ([&] () {
	       target_xfer_partial (target_current_object,
				    TARGET_OBJECT_MEMORY, nullptr, nullptr,
				    &byte, 0x1000, 1, &moved);
	     }),
	     "Writing to memory is not allowed (addr 0x1000, len 1)");
  /* Any kind of object.  */
  EXPECT_EQ (test_error_of ([&] () {
	       target_xfer_partial (target_current_object, TARGET_OBJECT_FLASH,
				    nullptr, nullptr, &byte, 0x20, 3, &moved);
	     }),
	     "Writing to memory is not allowed (addr 0x20, len 3)");
  // Refused writes are stopped before the target sees them, for flash as for memory.
  EXPECT_TRUE (test_target::get ().requests.empty ());
}

TEST_F (MemoryTransferTest, ReadsStopWhereMemoryEnds)
{
  test_target::fill (0x1000, 16, 0x40);
  kez_byte buf[32];
  ULONGEST moved = 0;
  // A partial transfer counts as a success when it moves something: 16 of the 32 bytes exist, and
  // byte 15 holds 0x40 + 15 = 0x4f. Starting at 0x1010, where nothing exists, it is an input
  // error.
  EXPECT_EQ (xfer_read (0x1000, buf, 32, &moved), TARGET_XFER_OK);
  EXPECT_EQ (moved, 16u);
  EXPECT_EQ (buf[15], 0x4f);
  EXPECT_EQ (xfer_read (0x1010, buf, 16, &moved), TARGET_XFER_E_IO);
  // The whole-buffer helper accepts no short result. From 0x1008, 8 bytes end exactly where memory
  // ends; the ninth does not exist, so the answer is -1 and not 8.
  EXPECT_EQ (target_read_whole (target_current_object, TARGET_OBJECT_MEMORY,
				nullptr, buf, 0x1008, 8),
	     8);
  EXPECT_EQ (target_read_whole (target_current_object, TARGET_OBJECT_MEMORY,
				nullptr, buf, 0x1008, 9),
	     -1);
  // Unlike the helper above, this one returns 0 for success and not a byte count.
  EXPECT_EQ (target_memory_read (0x1000, buf, 16), 0);
  EXPECT_EQ (target_memory_read (0x1000, buf, 17), -1);
  /* Raw memory goes straight to the target.  */
  EXPECT_EQ (target_raw_memory_read (0x1004, buf, 4), 0);
  EXPECT_EQ (buf[0], 0x44);
}

TEST_F (MemoryTransferTest, LongWritesArriveInChunksOfAtMost4096)
{
  test_target::fill (0x10000, 10000);
  std::vector<kez_byte> data (10000);
  for (size_t i = 0; i < data.size (); i++)
    data[i] = (kez_byte) (i * 7);
  std::vector<ULONGEST> chunks;
  // The progress function is a plain function pointer, so the vector reaches it through the
  // context argument and the lambda captures nothing.
  LONGEST written = target_write_with_progress (
    target_current_object, TARGET_OBJECT_MEMORY, nullptr, data.data (),
    0x10000, data.size (),
    [] (ULONGEST bytes, void *context) {
      ((std::vector<ULONGEST> *) context)->push_back (bytes);
    },
    &chunks);
  EXPECT_EQ (written, 10000);
  // The first report, 0, comes before anything is written. The others are the sizes of the single
  // chunks, not running totals: 4096 + 4096 + 1808 = 10000.
  EXPECT_EQ (chunks, (std::vector<ULONGEST>{ 0, 4096, 4096, 1808 }));
  for (const auto &r : test_target::get ().requests)
    {
      EXPECT_TRUE (r.write);
      EXPECT_LE (r.len, 4096u);
    }
  EXPECT_EQ (test_target::get ().memory[0x10000 + 9999], data[9999]);

  /* A write that runs into memory the target refuses comes back short.  */
  test_target::get ().read_only[0x10000 + 50] = true;
  EXPECT_EQ (target_memory_write (0x10000, data.data (), 100), -1);
  // Byte 50 is the refused one, so a write of exactly 50 bytes, offsets 0 to 49, still succeeds,
  // while the write of 100 above fails as a whole.
  EXPECT_EQ (target_write_whole (target_current_object, TARGET_OBJECT_MEMORY,
				 nullptr, data.data (), 0x10000, 50),
	     50);
}

// One call of target_read_string. The expected count includes the terminating zero when one was
// read, while the expected text leaves it out.
struct string_case
{
  const char *what;
  CORE_ADDR start;
  int limit;
  int expected_count;
  const char *expected_text;
  int expected_error;
};

TEST_F (MemoryTransferTest, ReadStringEndsAtZeroLimitOrUnreadableMemory)
{
  /* "abcdefghijklm" and its zero end two bytes before unreadable
     memory.  */
  const char text[] = "abcdefghijklm";
  // The size of the array takes in the zero, so 14 bytes are stored, at 0x2000 to 0x200d.
  for (size_t i = 0; i < sizeof text; i++)
    test_target::get ().memory[0x2000 + i] = text[i];
  test_target::get ().memory[0x2000 + sizeof text] = 'x';
  test_target::get ().memory[0x2000 + sizeof text + 1] = 'y';
  /* A string that runs into unreadable memory.  */
  for (int i = 0; i < 6; i++)
    test_target::get ().memory[0x3000 + i] = 'z';

  // From 0x2003 there remain ten letters and the zero, hence 11. A limit of 5 gives five letters
  // with no zero and no error. Running into unreadable memory keeps the six bytes read so far and
  // reports -1.
  const struct string_case cases[] = {
    { "whole string", 0x2000, 100, 14, "abcdefghijklm", 0 },
    { "unaligned start", 0x2003, 100, 11, "defghijklm", 0 },
    { "limit", 0x2001, 5, 5, "bcdef", 0 },
    { "unreadable end", 0x3000, 100, 6, "zzzzzz", -1 },
    { "nothing readable", 0x5000, 10, 0, "", -1 },
  };
  for (const struct string_case &c : cases)
    {
      char *result = nullptr;
      // A value the function does not give, so a row expecting 0 also proves that the error was
      // stored.
      int err = 99;
      int count = target_read_string (c.start, &result, c.limit, &err);
      // A buffer comes back even when nothing could be read, and the caller has to free it.
      ASSERT_NE (result, nullptr) << c.what;
      EXPECT_EQ (count, c.expected_count) << c.what;
      // The count bounds the copy, because a string cut by the limit or by unreadable memory has
      // no zero at its end. Going through c_str then drops the zero that a complete string does
      // carry.
      EXPECT_EQ (std::string (result, count).c_str (),
		 std::string (c.expected_text))
	<< c.what;
      EXPECT_EQ (err, c.expected_error) << c.what;
      mem_free (result);
    }
}

TEST_F (MemoryTransferTest, RobustReadFindsTheReadableHalf)
{
  test_target::fill (0x4000, 0x80, 1);
  struct memory_read_result_vector *v
    = read_memory_robust (target_current_object, 0x4000, 0x100);
  // Half of the 0x100 bytes read, and the result is one block that ends exactly at the last
  // readable byte. Filling started at 1, so offset 0x7f holds 0x80.
  ASSERT_EQ (v->count, 1u);
  EXPECT_EQ (v->items[0].begin, 0x4000u);
  EXPECT_EQ (v->items[0].end, 0x4080u);
  EXPECT_EQ (v->items[0].data[0x7f], 0x80);
  memory_read_results_free (v);

  /* Only the end of the range reads: the search goes backward.  */
  test_target::get ().memory.clear ();
  // The readable part begins at an odd offset and runs to the end of the request, 0x5100, so the
  // search has to find 0x5033 to the byte and not just to some power of two.
  test_target::fill (0x5033, 0x100 - 0x33, 9);
  v = read_memory_robust (target_current_object, 0x5000, 0x100);
  ASSERT_EQ (v->count, 1u);
  EXPECT_EQ (v->items[0].begin, 0x5033u);
  EXPECT_EQ (v->items[0].end, 0x5100u);
  EXPECT_EQ (v->items[0].data[0], 9);
  memory_read_results_free (v);

  /* Nothing reads at either end.  */
  v = read_memory_robust (target_current_object, 0x7000, 0x40);
  EXPECT_EQ (v->count, 0u);
  memory_read_results_free (v);
}

TEST_F (MemoryTransferTest, RobustReadKeepsWhatReadsNotWhatWasAsked)
{
  /* Requests far longer than any memory: what is kept is what read, in
     one block across the reader's chunks, and nothing is held for the
     rest of the length.  */
  const ULONGEST huge = (ULONGEST) 1 << 40;
  // Each row gives what is filled and what is asked for. The second row places 0x21234 bytes so
  // that they end exactly at from + len, since a readable part touching neither end would not be
  // found.
  const struct
  {
    CORE_ADDR filled;
    ULONGEST filled_len;
    CORE_ADDR from;
    ULONGEST len;
  } cases[] = {
    /* Readable start, whole chunks and a part of one.  */
    { 0x10000, 0x24321, 0x10000, huge },
    /* Readable end only, found going backward.  */
    { 0x10000 + huge - 0x21234, 0x21234, 0x10000, huge },
    /* All of a long request reads.  */
    { 0x10000, 0x30000, 0x10000, 0x30000 },
    /* Nothing reads.  */
    { 0, 0, 0x10000, huge },
  };
  for (const auto &c : cases)
    {
      test_target::get ().memory.clear ();
      test_target::fill (c.filled, c.filled_len, 5);
      struct memory_read_result_vector *v
	= read_memory_robust (target_current_object, c.from, c.len);
      if (c.filled_len == 0)
	EXPECT_EQ (v->count, 0u);
      else
	{
	  ASSERT_EQ (v->count, 1u) << std::hex << c.filled;
	  EXPECT_EQ (v->items[0].begin, c.filled);
	  EXPECT_EQ (v->items[0].end, c.filled + c.filled_len);
	  bool same = true;
	  // The filled bytes count up from 5 and wrap at 256, so a block joined from chunks with a gap
	  // or an overlap would normally break the sequence.
	  for (ULONGEST i = 0; i < c.filled_len; i++)
	    same = same && v->items[0].data[i] == (kez_byte) (5 + i);
	  EXPECT_TRUE (same) << std::hex << c.filled;
	}
      memory_read_results_free (v);
    }
}

TEST_F (MemoryTransferTest, SearchFindsAPatternAcrossTheChunkBoundary)
{
  const CORE_ADDR start = 0x100000;
  for (CORE_ADDR a = start; a < start + 40000; a++)
    test_target::get ().memory[a] = 0;
  const kez_byte pattern[] = { 'K', 'E', 'Z', '!' };
  // The pattern takes up offsets 15998 to 16001, so its two halves lie on either side of offset
  // 16000.
  for (int i = 0; i < 4; i++)
    test_target::get ().memory[start + 15998 + i] = pattern[i];

  CORE_ADDR found = 0;
  // The result is 1 for found, 0 for not found and -1 for unreadable memory; the address is
  // meaningful only with 1.
  EXPECT_EQ (target_search_memory (start, 40000, pattern, 4, &found), 1);
  EXPECT_EQ (found, start + 15998);
  /* Searching on from one byte after it finds nothing more.  */
  EXPECT_EQ (
    target_search_memory (found + 1, 40000 - 15999, pattern, 4, &found), 0);
  /* A space shorter than the pattern.  */
  EXPECT_EQ (
    simple_search_memory (target_current_object, start, 3, pattern, 4, &found),
    0);
  /* Unreadable memory halts the search.  */
  EXPECT_EQ (target_search_memory (start + 39000, 2000, pattern, 4, &found),
	     -1);
  EXPECT_NE (test_stderr_take ().find ("Unable to access 2000 bytes of "
				       "target memory at 0x109858, halting "
				       "search."),
	     std::string::npos);
}

TEST_F (MemoryTransferTest, VerifyComparesWithMemory)
{
  // The copy holds the same bytes the fill produces, counting up from 5 and wrapping at 256.
  test_target::fill (0x6000, 3000, 5);
  std::vector<kez_byte> copy (3000);
  for (int i = 0; i < 3000; i++)
    copy[i] = (kez_byte) (5 + i);
  EXPECT_EQ (target_verify_memory (copy.data (), 0x6000, 3000), 1);
  copy[2500] ^= 1;
  EXPECT_EQ (target_verify_memory (copy.data (), 0x6000, 3000), 0);
  // The bytes repeat every 256, so moving the start by 0x100 does not by itself make a difference.
  // What does is the byte changed at 2500, and the range also runs past the filled memory, which
  // ends at 0x6bb8.
  EXPECT_EQ (target_verify_memory (copy.data (), 0x6100, 3000), 0);
}

TEST_F (MemoryTransferTest, WholeObjectsOfUnstatedSize)
{
  std::string blob (10000, 'q');
  blob[9999] = 'e';
  test_target::get ().object = blob;
  // At 700 bytes a time the object takes fourteen full transfers and one of 200, so the reader has
  // to enlarge its buffer and go on until the end. The differing last byte shows that the tail
  // arrived.
  test_target::get ().max_chunk = 700;
  kez_byte *buf = nullptr;
  EXPECT_EQ (target_read_alloc (target_current_object, TARGET_OBJECT_OSDATA,
				"processes", &buf),
	     10000);
  ASSERT_NE (buf, nullptr);
  EXPECT_EQ (std::string ((char *) buf, 10000), blob);
  mem_free (buf);

  test_target::get ().object = "";
  // Not a real buffer, just a non-null value, so that the check for null below proves the pointer
  // was overwritten for an empty object.
  buf = (kez_byte *) 1;
  EXPECT_EQ (target_read_alloc (target_current_object, TARGET_OBJECT_OSDATA,
				nullptr, &buf),
	     0);
  EXPECT_EQ (buf, nullptr);
  char *text = target_read_object_text (target_current_object,
					TARGET_OBJECT_OSDATA, nullptr);
  // An empty object gives an empty string that must be freed, while a failing one gives null.
  // Callers can tell the two apart.
  EXPECT_STREQ (text, "");
  mem_free (text);

  test_target::get ().object = std::string ("ab\0cd", 5);
  text = target_read_object_text (target_current_object,
				  TARGET_OBJECT_LIBRARIES, nullptr);
  EXPECT_STREQ (text, "ab");
  // Reading as text stops at the first zero, but the bytes behind it are still there. Six bytes
  // are compared: the five of the object and the zero added after them.
  EXPECT_EQ (memcmp (text, "ab\0cd", 6), 0);
  mem_free (text);
  EXPECT_NE (test_stderr_take ().find ("warning: target object 12, annex "
				       "(none), contained unexpected null "
				       "characters"),
	     std::string::npos);

  /* A failing object gives nothing.  */
  EXPECT_EQ (target_read_object_text (target_current_object,
				      TARGET_OBJECT_AUXV, nullptr),
	     nullptr);
  // Memory has no end that would stop a read of unstated size, so asking for it this way is
  // treated as an internal error.
  EXPECT_DEATH_REPORTED (target_read_alloc (target_current_object,
					    TARGET_OBJECT_MEMORY, nullptr,
					    &buf),
			 "object != TARGET_OBJECT_MEMORY");
}

TEST_F (MemoryTransferTest, StatusTexts)
{
  EXPECT_STREQ (xfer_status_text (TARGET_XFER_E_IO), "TARGET_XFER_E_IO");
  EXPECT_STREQ (xfer_status_text (TARGET_XFER_UNAVAILABLE),
		"TARGET_XFER_UNAVAILABLE");
  // Only the error statuses have a text; success and end of object are answered as unknown.
  EXPECT_STREQ (xfer_status_text (TARGET_XFER_OK), "<unknown>");
  EXPECT_STREQ (xfer_status_text (TARGET_XFER_EOF), "<unknown>");
}

TEST_F (MemoryTransferTest, ShowMemoryBreakpointsIsRestoredByItsCleanup)
{
  // Returns the cleanup that holds the earlier value, so the setting stays changed until that
  // cleanup is run.
  struct cleanup *old = show_memory_breakpoints_set (1);
  EXPECT_EQ (show_memory_breakpoints, 1);
  cleanup_run_to (old);
  EXPECT_EQ (show_memory_breakpoints, 0);
}

} // namespace

namespace
{

TEST_F (NoProgramTest, MemoryOfTheDummyTargetIsUnreadable)
{
  kez_byte buf[4];
  EXPECT_NE (target_memory_read (0x1000, buf, sizeof buf), 0);
  EXPECT_EQ (target_stack_read (0x1000, buf, sizeof buf), -1);
  // Starts at 99 so that the 0 below shows the failed transfer itself reset the count.
  ULONGEST moved = 99;
  EXPECT_EQ (target_xfer_partial (target_current_object, TARGET_OBJECT_MEMORY,
				  nullptr, buf, nullptr, 0x1000, 4, &moved),
	     TARGET_XFER_E_IO);
  EXPECT_EQ (moved, 0u);
  char *text = nullptr;
  int err = 0;
  // The failure shows in err and not in the count, which is 0 as for an empty result. The text is
  // allocated all the same and has to be freed.
  EXPECT_EQ (target_read_string (0x1000, &text, 10, &err), 0);
  EXPECT_NE (text, nullptr);
  EXPECT_NE (err, 0);
  mem_free (text);
}

TEST_F (NoProgramTest, WhatNeedsAProgramRaisesOrdinaryErrors)
{
  test_in_fresh_process ([&] () {
    EXPECT_EQ (error_of ([] () { current_arch (); }),
	       "No architecture is selected.");
    EXPECT_EQ (error_of ([] () { default_source_location_select (); }),
	       "No symbol table is loaded.  Use the \"file\" command.");
    EXPECT_EQ (error_of ([] () { raise_no_process (); }),
	       "You can't do that without a process to debug.");
    EXPECT_EQ (error_of ([] () { get_selected_frame ("No frame selected."); }),
	       "No frame selected.");
    /* The dummy target's answers.  */
    EXPECT_EQ (error_of ([] () { target_kill (); }),
	       "You can't do that without a process to debug.");
    EXPECT_EQ (
      error_of ([] () { target_async (inferior_event_callback, nullptr); }),
      "You can't do that when your target is `None'");

    std::string message;
    struct exception_record rec
      = test_run_caught ([] () { raise_value_optimized_out (); }, &message);
    // The code is checked beside the text because callers can tell this error from others by its
    // code.
    EXPECT_EQ (rec.error, ERR_OPTIMIZED_OUT);
    EXPECT_EQ (message, "value has been optimized out");
  });
}

TEST_F (NoProgramTest, StartUpServicesAnswerAsWithoutAProgram)
{
  // The calls share one catch, so the first to raise would skip those after it. A reason of 0
  // therefore means that the whole list ran through.
  struct exception_record rec = test_run_caught ([] () {
    current_architecture_init ();
    target_terminal_ours ();
    run_breakpoint_commands ();
    query_disconnect_tracing (1);
    reset_trace_frame_context ();
    target_command_log ("print 1");
    target_detach (nullptr, 0);
    /* Detaching a missing core file is no error.  */
    core_file_command (nullptr, 0);
    expected_language = current_language;
    language_select (language_c);
    language_info_print (1);
    source_cache_forget ();
    source_directory_add ("/usr/src", 0);
  });
  EXPECT_EQ (rec.reason, 0);
  // The calls must be silent as well as free of errors. This is why target_terminal_info, which
  // prints a line, comes after these checks.
  EXPECT_EQ (test_stdout_take (), "");
  EXPECT_EQ (test_stderr_take (), "");
  target_terminal_info (nullptr, 1);
  EXPECT_EQ (test_stdout_take (), "No saved terminal information.\n");

  EXPECT_EQ (inferiors_count_live (), 0);
  EXPECT_EQ (target_has_execution_current (), 0);
  EXPECT_EQ (target_terminal_ours_available (), 0);
  EXPECT_EQ (frames_available (), 0);
  EXPECT_EQ (selected_frame_language (), language_unknown);
  EXPECT_EQ (child_exit_code, -1);
  EXPECT_EQ (non_stop, 0);
  EXPECT_EQ (auto_load_global, 1);
  EXPECT_EQ (auto_load_local_kezinit, 1);
  /* The default safe path holds only the debug and data directories.  */
  EXPECT_EQ (auto_load_file_is_safe ("/tmp/.kezinit", "%s", "x"), 0);
  // A declined file is not passed over in silence: besides the answer 0 there is a warning that
  // names it.
  EXPECT_NE (test_stderr_take ().find ("File \"/tmp/.kezinit\" auto-loading "
				       "has been declined"),
	     std::string::npos);
  test_stdout_take ();
  EXPECT_STREQ (target_pid_to_str (4242), "process 4242");
  // With no values made, the chain is empty and its mark is null, and freeing back to a null mark
  // has to be accepted.
  EXPECT_EQ (value_chain_mark (), nullptr);
  value_free_to_mark (nullptr);
}

} // namespace
