/* The set-up shared by the harnesses of the remote client: the debugger
   started as main starts it, without a terminal, with the remote settings
   that keep the host's files out of reach; and what each input leaves
   behind forgotten again.  */
#ifndef KEZ_TESTS_FUZZ_FUZZ_REMOTE_H
#define KEZ_TESTS_FUZZ_FUZZ_REMOTE_H

#include "test-support.h"

#include "cli/cli-cmds.h"
#include "cli/cli-script.h"
#include "command-execute.h"
#include "common/thread-identity.h"
#include "event-loop.h"
#include "inferior.h"
#include "initialise-all.h"
#include "kezarch.h"
#include "language.h"
#include "main.h"
#include "maint.h"
#include "remote.h"
#include "remote-internal.h"
#include "serial.h"
#include "target.h"
#include "target-descriptions.h"
#include "top.h"
#include "tracepoint.h"
#include "ui-file.h"
#include "ui-out.h"
#include "utils.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

/* The x86-64 and i386 GNU/Linux architectures, set by
   fuzz_remote_setup.  */
inline struct kezarch *fuzz_remote_archs[2];

inline void
fuzz_remote_setup ()
{
  test_streams_init ();
  user_call_depth_init ();
  targets_init ();
  page_info_init ();
  modules_initialise ();
  program_space_init ();
  inferiors_init ();
  current_architecture_init ();
  cli_commands_init ();
  event_queue_init ();
  top_level_init ();
  language_select (language_c);
  current_uiout = cli_out_new (stdout_stream);
  fuzz_remote_archs[0] = test_find_arch ("i386:x86-64", KEZ_OSABI_LINUX);
  fuzz_remote_archs[1] = test_find_arch ("i386", KEZ_OSABI_LINUX);
  if (fuzz_remote_archs[0] == nullptr || fuzz_remote_archs[1] == nullptr)
    abort ();
  signal (SIGPIPE, SIG_IGN);

  /* The program's console input: an empty pipe, never the terminal.  */
  int fds[2];
  if (pipe (fds) != 0 || dup2 (fds[0], 0) < 0)
    abort ();
  close (fds[0]);
  close (fds[1]);

  /* Libraries the stub names are looked for on its side only, and the
     program's File-I/O requests reach no host file.  */
  test_command_output ("set sysroot remote:");
  test_command_output ("set confirm off");
  test_command_output ("set remote file-io off");
  test_command_output ("set remote system-call-allowed 0");
  test_stdout_take ();
  test_stderr_take ();
}

/* Forget everything one input did: targets, breakpoints, trace state,
   the connection's state and the description.  */
inline void
fuzz_remote_forget ()
{
  std::string message;
  test_run_caught ([] { pop_targets_above (file_stratum); }, &message);
  test_run_caught (
    [] {
      test_command_output ("delete");
      test_command_output ("delete tvariable");
    },
    &message);
  reset_trace_frame_context ();
  remote_connection_reset ();
  remote_fileio_reset ();
  remote_state.finished_object.clear ();
  remote_state.finished_annex.clear ();
  remote_state.finished_offset = 0;
  remote_state.general_thread = minus_one_ptid;
  remote_state.continue_thread = minus_one_ptid;
  remote_state.remote_traceframe_number = -1;
  test_run_caught ([] { tdesc_discard_current (); }, &message);
  non_stop = 0;
  remote_debug = 0;
  test_stdout_take ();
  test_stderr_take ();
}

/* After an input: forget what it did, close the connection's device DEV
   unless the target closed it, and check that no thread of the gone
   target is still current (it would be taken for the next
   connection's).  */
inline void
fuzz_remote_end_input (struct serial_device *dev)
{
  fuzz_remote_forget ();
  if (serial_is_still_open (dev))
    {
      if (remote_state.remote_desc == dev)
	remote_connection_detach_device ();
      serial_close_device (dev);
    }
  serial_release (dev);
  if (!thread_id_equal (inferior_ptid, null_ptid))
    {
      fprintf (stderr,
	       "a thread (%d.%ld) is still current after the remote "
	       "target is gone\n",
	       inferior_ptid.pid, (long) inferior_ptid.lwp);
      abort ();
    }
}

#endif
