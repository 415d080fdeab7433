/* The target stack: pushing and unpushing by stratum, the merged view and
   its forwarding to the targets beneath, the dummy target's answers, the
   permission checks of the call wrappers, the look-ups of a target that
   can run, and the target commands.  */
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
  static std::vector<std::string> names;
  return names;
}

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
    inferior_ptid = null_ptid;
    pop_all_targets ();
    target_debug_level = 0;
    target_view_rebuild ();
    test_stdout_take ();
    test_stderr_take ();
  }
};

TEST_F (TargetStackTest, PushKeepsStrataInOrderAndReplacesTheSameStratum)
{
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
  EXPECT_EQ (current_target.to_stratum, process_stratum);

  /* A second process target closes the first, which is already out of the
     view, before it takes its place.  */
  target_push (&proc2);
  EXPECT_EQ (test_target::stack_names (), "proc2 file1 None");
  EXPECT_EQ (closed (), std::vector<std::string>{ "proc1 (still in view)" });

  target_push (&rec);
  EXPECT_EQ (test_target::stack_names (), "rec proc2 file1 None");
  EXPECT_EQ (current_target.to_stratum, record_stratum);
  EXPECT_STREQ (current_target.to_shortname, "rec");
  target_push (&file2);
  EXPECT_EQ (test_target::stack_names (), "rec proc2 file2 None");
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
  EXPECT_EQ (target_unpush (&proc), 0);
  EXPECT_TRUE (closed ().empty ());
  target_push (&proc);
  EXPECT_EQ (target_unpush (&proc), 1);
  EXPECT_EQ (closed (), std::vector<std::string>{ "proc" });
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
  bad.to_magic = 1234;
  EXPECT_DEATH_REPORTED (target_push (&bad),
			 "Magic number of bad target struct wrong");
}

/* A process target that implements a few operations itself.  */
int
proc_core_of_thread (struct target_vector *, struct ptid ptid)
{
  return ptid.pid + 1;
}

int
proc_thread_alive (struct target_vector *, struct ptid)
{
  return 1;
}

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
  proc.to_core_of_thread = proc_core_of_thread;
  proc.to_thread_alive = proc_thread_alive;
  proc.to_has_thread_control = 1;
  rec.to_thread_alive = rec_thread_alive;
  complete_target_initialization (&proc);
  complete_target_initialization (&rec);

  /* Only the dummy target: its defaults.  */
  EXPECT_EQ (target_core_of_thread (thread_id_from_pid (41)), -1);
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
  EXPECT_EQ (current_target.to_has_thread_control, 1);
  /* A complaint names the top target.  */
  EXPECT_EQ (
    test_error_of ([] () { target_async (inferior_event_callback, nullptr); }),
    "You can't do that when your target is `rec'");
}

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

  EXPECT_EQ (test_command ("monitor reset"),
	     "\"monitor\" command not supported by this target.");
  EXPECT_STREQ (target_ptid_to_string (thread_id_make (42, 5, 0)),
		"process 42");
  EXPECT_EQ (target_insert_mask_watchpoint (0x1000, 0xff, 0), 1);
  EXPECT_EQ (
    current_target.to_insert_watchpoint (&current_target, 0x10, 4, 0, nullptr),
    -1);
  EXPECT_EQ (
    current_target.to_can_use_hw_breakpoint (&current_target, 1, 1, 0), 0);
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
  EXPECT_DEATH_REPORTED (target_follow_fork (1, 0),
			 "could not find a target to follow fork");
  EXPECT_DEATH_REPORTED (target_mourn_inferior (),
			 "could not find a target to follow mourn inferior");
}

int stop_calls;

void
counting_stop (struct target_vector *, struct ptid)
{
  stop_calls++;
}

TEST_F (TargetStackTest, PermissionsAreCheckedByTheWrappers)
{
  may_insert_breakpoints = 0;
  EXPECT_EQ (target_insert_breakpoint (nullptr, nullptr), 1);
  EXPECT_EQ (target_remove_breakpoint (nullptr, nullptr), 1);
  may_insert_breakpoints = 1;
  std::string warnings = test_stderr_take ();
  EXPECT_NE (warnings.find ("warning: May not insert breakpoints\n"),
	     std::string::npos)
    << warnings;
  EXPECT_NE (warnings.find ("warning: May not remove breakpoints\n"),
	     std::string::npos)
    << warnings;

  may_write_registers = 0;
  EXPECT_EQ (test_error_of ([] () { target_store_registers (nullptr, 3); }),
	     "Writing to registers is not allowed (regno 3)");
  may_write_registers = 1;

  static struct target_vector proc = make_target ("proc", process_stratum);
  proc.to_stop = counting_stop;
  complete_target_initialization (&proc);
  target_push (&proc);
  stop_calls = 0;
  may_stop = 0;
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
  inferior_ptid = thread_id_make (77, 1, 0);
  EXPECT_EQ (test_command ("set may-interrupt off"),
	     "Cannot change this setting while the inferior is running.");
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

int
can_run_yes (struct target_vector *)
{
  return 1;
}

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
  windows_ops->to_can_run = can_run_no;
  int saved = auto_connect_native_target;
  auto_connect_native_target = 0;
  EXPECT_EQ (test_error_of ([] () { target_for_run (); }),
	     "Don't know how to run.  Try \"help target\".");
  EXPECT_EQ (default_run_target (nullptr), nullptr);
  auto_connect_native_target = saved;

  /* The targets stay registered once the test made them; they claim to
     run only while it runs.  */
  static bool registered;
  static struct target_vector first = make_target ("first", process_stratum);
  static struct target_vector second = make_target ("second", process_stratum);
  first.to_can_run = can_run_yes;
  first.to_can_async_p = can_async_no;
  first.to_supports_non_stop = can_async_no;
  first.to_doc = "The first runnable target.";
  if (!registered)
    target_register (&first);
  EXPECT_EQ (default_run_target ("run"), &first);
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

  test_target::push ();
  EXPECT_EQ (test_error_of ([] () { target_check_can_run (); }),
	     "The \"test\" target does not support \"run\".  "
	     "Try \"help target\" or \"continue\".");
  EXPECT_EQ (test_command ("target"),
	     "Argument required (target name).  Try `help target'\n");
  first.to_can_run = can_run_no;
  second.to_can_run = can_run_no;
  windows_ops->to_can_run = native_can_run;
}

/* The error code the thread-local look-up of the test target raises.  */
enum errors &
tls_error (void)
{
  static enum errors code;
  return code;
}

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
      tls_error () = c.code;
      objfile.flags = c.flags;
      EXPECT_EQ (
	test_error_of ([&] () { target_tls_variable_address (&objfile, 8); }),
	c.message)
	<< c.code << " " << c.flags;
    }
  set_kezarch_fetch_tls_load_module_address (arch, nullptr);
}

TEST_F (TargetStackTest, DebugLevelTakesEffectAtTheNextPush)
{
  test_target::push ();
  target_debug_level = 1;
  target_terminal_ours ();
  EXPECT_EQ (test_stderr_take (), "");
  target_view_rebuild ();
  target_terminal_ours ();
  EXPECT_EQ (test_stderr_take (), "target_terminal_ours ()\n");
  kez_byte buf[2];
  test_target::fill (0x10, 2, 0xab);
  ULONGEST moved = 0;
  EXPECT_EQ (target_xfer_partial (target_current_object,
				  TARGET_OBJECT_RAW_MEMORY, nullptr, buf,
				  nullptr, 0x10, 2, &moved),
	     TARGET_XFER_OK);
  std::string line = test_stderr_take ();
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
  EXPECT_EQ (test_command ("info target"), "");
  static struct target_vector file = make_target ("file", file_stratum);
  file.to_longname = "Local file";
  file.to_has_memory = can_run_yes;
  file.to_files_info = file_info;
  complete_target_initialization (&file);
  target_push (&file);
  EXPECT_EQ (test_command ("info files"), "Local file:\n\tfile contents\n");
  test_target::push ();
  EXPECT_EQ (test_command ("info target"),
	     "Test process:\n"
	     "\tprocess memory\n"
	     "\tWhile running this, KEZ does not access memory from...\n"
	     "Local file:\n\tfile contents\n");
}

} // namespace
