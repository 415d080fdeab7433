/* The native child target base: the operations every target of a process
   on this host shares, and the agent setting.  */

#include "native-child.h"
#include "agent.h"

#include "cli/cli-decode.h"
#include "common/thread-identity.h"
#include "exceptions.h"
#include "inferior-list.h"
#include "init.h"
#include "kezarch.h"
#include "regcache.h"
#include "target.h"
#include "terminal.h"
#include "ui-file.h"
#include "utils.h"

#include <cstring>

/* Set by "target native", cleared by close: the target then stays
   pushed after the process ends.  */
static int inf_child_explicitly_opened;

/* The vector that "target native" pushes: the most recently made one.  */
static struct target_vector *inf_child_ops;

// Within this source only inf_child_use_agent writes it, and only after agent_is_loaded has
// answered yes; a refused request leaves the earlier value standing.
int use_agent_flag;

static const char agent_on[] = "on";
static const char agent_off[] = "off";
// The null entry ends the list. agent_setting points at one of these strings and owns nothing, so
// assigning agent_off is enough to turn the setting back.
static const char *const agent_enums[] = { agent_on, agent_off, nullptr };
static const char *agent_setting = agent_off;

static void
inf_child_close (struct target_vector *)
{
  // The flag outlives any one process, so it has to be dropped here; left at 1, it would make
  // inf_child_maybe_unpush_target keep a target that was pushed later without "target native".
  inf_child_explicitly_opened = 0;
}

static void
inf_child_nothing_int (struct target_vector *, int)
{
}

static void
inf_child_nothing_regcache (struct target_vector *, struct regcache *)
{
}

// Discards the write without an error. Registers are written only if the target built on this
// vector puts its own function in to_store_registers.
static void
inf_child_store_nothing (struct target_vector *, struct regcache *, int)
{
}

static void
inf_child_post_startup (struct target_vector *, struct ptid)
{
}

static void
inf_child_disconnect (struct target_vector *, const char *args, int from_tty)
{
  // Checked first, so that a mistaken argument raises the error before target_open_prepare has
  // run.
  if (args != nullptr)
    raise_error ("Argument given to \"disconnect\".");
  target_open_prepare (from_tty);
}

/* Registers of a process this base knows nothing about: unavailable.  */
static void
inf_child_fetch_registers (struct target_vector *, struct regcache *regcache,
			   int regnum)
{
  // -1 asks for the whole register file: with n = 3 the loop supplies registers 0, 1 and 2. The
  // null contents mark a register as unavailable instead of giving it a made-up value.
  if (regnum == -1)
    {
      int n = kezarch_num_regs (regcache_arch_of (regcache));
      for (regnum = 0; regnum < n; regnum++)
	regcache_raw_supply (regcache, regnum, nullptr);
    }
  else
    regcache_raw_supply (regcache, regnum, nullptr);
}

static void
inf_child_terminal_init (struct target_vector *)
{
  terminal_init_noop ();
}

static void
inf_child_terminal_inferior (struct target_vector *)
{
  inferior_terminal_restore ();
}

static void
inf_child_terminal_ours_for_output (struct target_vector *)
{
  terminal_debugger_take_for_output ();
}

static void
inf_child_terminal_ours (struct target_vector *)
{
  terminal_debugger_take ();
}

static void
inf_child_terminal_save_ours (struct target_vector *)
{
  our_terminal_state_save ();
}

static void
inf_child_terminal_info (struct target_vector *, const char *args,
			 int from_tty)
{
  terminal_info_print (args, from_tty);
}

static int
inf_child_follow_fork (struct target_vector *, int, int)
{
  return 0;
}

// Says yes although inf_child_target sets no operation that creates a process; the target built on
// it has to supply one.
static int
inf_child_can_run (struct target_vector *)
{
  return 1;
}

static char *
inf_child_pid_to_exec_file (struct target_vector *, int)
{
  return nullptr;
}

static int
inf_child_zero (struct target_vector *)
{
  return 0;
}

static int
inf_child_use_agent (struct target_vector *, int use)
{
  // Refuses before touching the flag. This holds for a USE of 0 as well, so turning the agent off
  // while none is loaded also returns 0.
  if (!agent_is_loaded ())
    return 0;
  use_agent_flag = use;
  return 1;
}

static int
inf_child_can_use_agent (struct target_vector *)
{
  return agent_is_loaded ();
}

void
inf_child_open (struct target_vector *, const char *, int from_tty)
{
  target_open_prepare (from_tty);
  // The vector passed in is ignored; the recorded one is pushed, so inf_child_target must have run
  // before this can be called.
  target_push (inf_child_ops);
  // Set last: a close run by either call above would clear the flag again, and an error in them
  // leaves it at 0.
  inf_child_explicitly_opened = 1;
  if (from_tty)
    stream_printf (stdout_stream,
		   "Done.  Use the \"run\" command to start a process.\n");
}

void
inf_child_maybe_unpush_target (struct target_vector *target)
{
  if (!inf_child_explicitly_opened && !inferiors_any_live ())
    target_unpush (target);
}

void
inf_child_mourn_inferior (struct target_vector *target)
{
  // The common mourning has to come first, since the next call asks whether any process is still
  // live and the one that just ended should no longer count.
  inferior_mourn_common ();
  inf_child_maybe_unpush_target (target);
}

/* A native process has no note maker of its own: core files cannot be
   written of it.  */
static char *
inf_child_no_corefile_notes (struct target_vector *, struct bfd *,
			     int *note_size)
{
  *note_size = 0;
  return nullptr;
}

struct target_vector *
inf_child_target (void)
{
  struct target_vector *t = new target_vector ();
  t->to_shortname = "native";
  t->to_longname = "Native process";
  t->to_doc = "Native process (started by the \"run\" command).";
  t->to_open = inf_child_open;
  t->to_close = inf_child_close;
  t->to_post_attach = inf_child_nothing_int;
  t->to_fetch_registers = inf_child_fetch_registers;
  t->to_store_registers = inf_child_store_nothing;
  t->to_prepare_to_store = inf_child_nothing_regcache;
  t->to_insert_breakpoint = target_memory_insert_breakpoint;
  t->to_remove_breakpoint = target_memory_remove_breakpoint;
  t->to_disconnect = inf_child_disconnect;
  t->to_terminal_init = inf_child_terminal_init;
  t->to_terminal_inferior = inf_child_terminal_inferior;
  t->to_terminal_ours_for_output = inf_child_terminal_ours_for_output;
  t->to_terminal_ours = inf_child_terminal_ours;
  t->to_terminal_save_ours = inf_child_terminal_save_ours;
  t->to_terminal_info = inf_child_terminal_info;
  t->to_post_startup_inferior = inf_child_post_startup;
  t->to_follow_fork = inf_child_follow_fork;
  t->to_can_run = inf_child_can_run;
  t->to_pid_to_exec_file = inf_child_pid_to_exec_file;
  t->to_can_async_p = inf_child_zero;
  t->to_supports_non_stop = inf_child_zero;
  t->to_has_all_memory = process_has_all_memory;
  t->to_has_memory = process_has_memory;
  t->to_has_stack = process_has_stack;
  t->to_has_registers = process_has_registers;
  t->to_has_execution = process_has_execution;
  t->to_use_agent = inf_child_use_agent;
  t->to_make_corefile_notes = inf_child_no_corefile_notes;
  t->to_can_use_agent = inf_child_can_use_agent;
  t->to_stratum = process_stratum;
  t->to_magic = OPS_MAGIC;
  // Records the pointer, not a copy: operations the caller fills in afterwards are seen by "target
  // native" too. The vector must therefore stay allocated as long as inf_child_open can push it.
  inf_child_ops = t;
  return t;
}

/* Hand the new value to the target stack; a refusal turns the setting
   back off.  */
static void
set_agent_setting (char *, int, struct cmd_list_element *)
{
  // The set command has already stored the user's choice in agent_setting when this runs, so the
  // choice is read from there and not from the arguments.
  int want = strcmp (agent_setting, agent_on) == 0;
  struct exception_record rec;
  int accepted = 0;
  // An error is held back here so that the setting can be corrected before the error goes on to
  // the user.
  catch_exceptions_run (&rec, EXC_MASK_ALL, [&] () {
    accepted = current_target.to_use_agent (&current_target, want);
  });
  // A refusal without an error is silent. With no agent loaded, "set agent on" gets 0 from
  // inf_child_use_agent and the setting simply reads "off" afterwards.
  if (rec.reason != 0 || !accepted)
    agent_setting = agent_off;
  if (rec.reason != 0)
    exception_raise (rec);
}

static void
show_agent_setting (struct ui_file *file, int, struct cmd_list_element *,
		    const char *value)
{
  stream_printf (file,
		 "Debugger's willingness to use agent in inferior "
		 "as a helper is %s.\n",
		 value);
}

void
_initialize_agent (void)
{
  install_setshow_enum_cmd (
    "agent", COMMAND_RUNNING, agent_enums, &agent_setting,
    "Set debugger's willingness to use agent as a "
    "helper.",
    "Show debugger's willingness to use agent as a "
    "helper.",
    "If on, KEZ will delegate some of the debugging "
    "operations to the\nagent, if the target supports "
    "it.  This will speed up those\noperations that "
    "are supported by the agent.\nIf off, KEZ will "
    "not use agent, even if such is supported by the\n"
    "target.",
    set_agent_setting, show_agent_setting, &set_commands, &show_commands);
}
