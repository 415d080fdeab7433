/* Terminal ownership and interactive mode.  */
#include "terminal.h"
#include "init.h"
#include "serial.h"
#include "utils.h"
#include "top-access.h"
#include "ui-file.h"
#include "inferior-list.h"
#include "target.h"
#include "observers.h"
#include "cli/cli-decode.h"
#include "common/thread-identity.h"

#include <cerrno>
#include <csignal>
#include <unistd.h>

/* Per-inferior terminal record.  */
struct inferior_terminal_record
{
  // Owned by the record. While it is non-null, both hand-over directions leave the terminal modes
  // and the SIGINT handler alone and only flip debugger_terminal_active.
  char *terminal_name;
  // Owned by the record; null in a new record, and inferior_terminal_restore then applies no
  // modes.
  serial_ttystate saved_state;
  int descriptor_flags;
};

static struct serial_device *stdin_device;
static serial_ttystate our_terminal_state;
/* 2: not examined yet; 0: yes; 1: no.  */
static int has_terminal_state = 2;
static enum auto_boolean interactive_mode_setting = AUTO_BOOLEAN_AUTO;
// Non-zero while the debugger holds the terminal. Each hand-over direction tests it first, so
// asking twice in a row does nothing the second time.
static int debugger_terminal_active;
/* The interrupt handler the debugger had before the program was given
   the terminal, installed again when the debugger takes it back.  */
static struct sigaction saved_sigint_action;
// Guards saved_sigint_action, which holds no real handler until the first successful installation.
static int sigint_action_saved;
/* Whether the terminal's own interrupt reaches the program too: it runs
   in the debugger's process group.  */
static volatile sig_atomic_t program_takes_terminal_interrupt;
static const struct inferior_slot_key *terminal_record_key;

int
job_control_available (void)
{
  return 0;
}

// An explicit "on" or "off" wins without touching the cached probe, so going back to "auto" finds
// the earlier answer again. In auto mode the device is probed once and the answer kept.
int
debugger_has_terminal (void)
{
  if (interactive_mode_setting == AUTO_BOOLEAN_TRUE)
    return 1;
  if (interactive_mode_setting == AUTO_BOOLEAN_FALSE)
    return 0;
  if (has_terminal_state == 2)
    {
      if (stdin_device == nullptr)
	has_terminal_state = 1;
      else
	{
	  // The probe also records the debugger's own modes, which later hand-overs copy and restore.
	  our_terminal_state = serial_tty_state_get (stdin_device);
	  has_terminal_state = our_terminal_state != nullptr ? 0 : 1;
	}
    }
  return has_terminal_state == 0;
}

// Must run before the first auto-mode query: debugger_has_terminal remembers a missing device as
// "no terminal" and does not probe again.
void
stdin_serial_init (void)
{
  stdin_device = serial_adopt_fd (0);
}

// Creates the record on first use, zero-filled, so its pointers start out null. Returns null
// without an inferior or before _initialize_terminal has registered the key, so callers must
// check.
static struct inferior_terminal_record *
terminal_record_get (struct inferior *inf)
{
  if (inf == nullptr || terminal_record_key == nullptr)
    return nullptr;
  struct inferior_terminal_record *rec
    = (struct inferior_terminal_record *) inferior_slot_get (
      inf, terminal_record_key);
  if (rec == nullptr)
    {
      rec
	= (struct inferior_terminal_record *) mem_zalloc_checked (sizeof *rec);
      inferior_slot_set (inf, terminal_record_key, rec);
    }
  return rec;
}

static void
terminal_record_free (struct inferior *, void *data)
{
  struct inferior_terminal_record *rec
    = (struct inferior_terminal_record *) data;
  // Records are made on demand, so an inferior may end without one.
  if (rec == nullptr)
    return;
  mem_free (rec->terminal_name);
  serial_tty_state_free (rec->saved_state);
  mem_free (rec);
}

static void
terminal_record_on_inferior_exit (struct inferior *inf)
{
  if (terminal_record_key == nullptr)
    return;
  terminal_record_free (inf, inferior_slot_get (inf, terminal_record_key));
  // Clearing the slot keeps the freed record from being found again; a later lookup allocates a
  // new one.
  inferior_slot_set (inf, terminal_record_key, nullptr);
}

void
terminal_init_noop (void)
{
}

void
inferior_terminal_init (void)
{
  if (!debugger_has_terminal ())
    return;
  struct inferior_terminal_record *rec
    = terminal_record_get (inferior_current ());
  if (rec == nullptr)
    return;
  serial_tty_state_free (rec->saved_state);
  // The program starts from a copy of the debugger's modes. The copy belongs to the record, which
  // frees it separately from our_terminal_state.
  rec->saved_state = serial_tty_state_copy (stdin_device, our_terminal_state);
  debugger_terminal_active = 1;
}

/* The interrupt signal while the program has the terminal.  The
   terminal's Ctrl-C also reached a program in the debugger's process
   group, whose stop answers it: the debugger leaves it to the program.
   Any other interrupt (one sent to the debugger alone, or the terminal's
   while the program runs in a group of its own, as an attached one does)
   reached nobody else: the debugger's own handler takes it, as a pending
   interrupt that the target passes on to the program once it waits for
   it.  */
static void sigint_while_program_has_terminal (int sig, siginfo_t *info,
					       void *context);

static int
program_sigint_action_set (struct sigaction *previous)
{
  struct sigaction ours = {};
  ours.sa_sigaction = sigint_while_program_has_terminal;
  ours.sa_flags = SA_SIGINFO | SA_RESTART;
  sigemptyset (&ours.sa_mask);
  return sigaction (SIGINT, &ours, previous);
}

static void
sigint_while_program_has_terminal (int sig, siginfo_t *info, void *context)
{
  // SI_KERNEL marks a signal raised by the kernel, as for Ctrl-C at the terminal; one sent with
  // kill carries another code and goes on to the debugger's handler.
  if (info != nullptr && info->si_code == SI_KERNEL
      && program_takes_terminal_interrupt)
    return;
  // The handler may interrupt code that is about to read errno, and the calls below can change it.
  int saved_errno = errno;
  const struct sigaction &saved = saved_sigint_action;
  // sa_handler and sa_sigaction may share storage, so the flag decides which one is valid. A saved
  // SIG_IGN or SIG_DFL is not callable and is passed over.
  if (saved.sa_flags & SA_SIGINFO)
    {
      if (saved.sa_sigaction != nullptr)
	saved.sa_sigaction (sig, info, context);
    }
  else if (saved.sa_handler != SIG_IGN && saved.sa_handler != SIG_DFL)
    saved.sa_handler (sig);
  /* The debugger's handler installs itself again; the terminal is still
     the program's.  */
  program_sigint_action_set (nullptr);
  errno = saved_errno;
}

static void
program_sigint_handler_install (struct inferior *inf)
{
  // Worked out before the handler goes in, since the handler reads it. The pid test matters
  // because getpgid (0) asks about the caller: a pid of 0 would always match the debugger's own
  // group.
  program_takes_terminal_interrupt
    = inf != nullptr && inf->pid > 0 && getpgid (inf->pid) == getpgrp ();
  struct sigaction previous;
  if (program_sigint_action_set (&previous) != 0)
    return;
  /* Given the terminal again without taking it back between: the handler
     to go back to stays the debugger's.  */
  if (!(previous.sa_flags & SA_SIGINFO)
      || previous.sa_sigaction != sigint_while_program_has_terminal)
    saved_sigint_action = previous;
  sigint_action_saved = 1;
}

void
inferior_terminal_restore (void)
{
  if (!debugger_terminal_active)
    return;
  struct inferior_terminal_record *rec
    = terminal_record_get (inferior_current ());
  if (debugger_has_terminal () && rec != nullptr && rec->saved_state != nullptr
      && rec->terminal_name == nullptr)
    {
      // A failure is only reported; the hand-over still completes.
      if (serial_tty_state_set (stdin_device, rec->saved_state) == -1)
	stream_printf (stderr_stream, "[%s failed in terminal_inferior: %s]\n",
		       "setting tty state", describe_errno (errno));
      program_sigint_handler_install (inferior_current ());
    }
  debugger_terminal_active = 0;
}

static void
terminal_debugger_restore (void)
{
  if (debugger_terminal_active)
    return;
  // Set before the checks below, so ownership is recorded even when there are no modes to switch.
  debugger_terminal_active = 1;
  struct inferior_terminal_record *rec
    = terminal_record_get (inferior_current ());
  if (rec == nullptr || rec->terminal_name != nullptr
      || !debugger_has_terminal ())
    return;
  // The program's modes must be read before the debugger's replace them, or the next
  // inferior_terminal_restore could not bring them back.
  serial_tty_state_free (rec->saved_state);
  rec->saved_state = serial_tty_state_get (stdin_device);
  serial_tty_state_set_noflush (stdin_device, our_terminal_state,
				rec->saved_state);
  if (sigint_action_saved)
    sigaction (SIGINT, &saved_sigint_action, nullptr);
}

void
terminal_debugger_take (void)
{
  terminal_debugger_restore ();
}

void
terminal_debugger_take_for_output (void)
{
  terminal_debugger_restore ();
}

void
our_terminal_state_save (void)
{
  if (!debugger_has_terminal ())
    return;
  // Replaces the modes that later hand-overs copy for a new program and restore for the debugger.
  serial_tty_state_free (our_terminal_state);
  our_terminal_state = serial_tty_state_get (stdin_device);
}

void
terminal_info_print (const char *, int)
{
  if (!debugger_has_terminal ())
    {
      stdout_printf_paged ("This KEZ does not control a terminal.\n");
      return;
    }
  if (thread_id_equal (inferior_ptid, null_ptid))
    return;

  struct inferior_terminal_record *rec
    = terminal_record_get (inferior_current ());
  int flags = rec != nullptr ? rec->descriptor_flags : 0;
  stdout_printf_paged ("Inferior's terminal status (currently saved by "
		       "KEZ):\n");
  stdout_printf_paged ("File descriptor flags = ");
  // The low two bits select the access mode. Each further flag is printed and cleared from the
  // rest, and what remains is shown in hex: 0x809 gives "O_WRONLY | O_APPEND | 0x800".
  switch (flags & 3)
    {
    case 0:
      stdout_printf_paged ("O_RDONLY");
      break;
    case 1:
      stdout_printf_paged ("O_WRONLY");
      break;
    case 2:
      stdout_printf_paged ("O_RDWR");
      break;
    default:
      break;
    }
  int rest = flags & ~3;
  if (rest & 0x8)
    stdout_printf_paged (" | O_APPEND");
  rest &= ~0x8;
  if (rest & 0x8000)
    stdout_printf_paged (" | O_BINARY");
  rest &= ~0x8000;
  if (rest != 0)
    stdout_printf_paged (" | 0x%x", rest);
  stdout_printf_paged ("\n");
  if (rec != nullptr)
    serial_tty_state_print (stdin_device, rec->saved_state, stdout_stream);
}

static void
terminal_info_cmd (char *args, int from_tty)
{
  target_terminal_info (args, from_tty);
}

static void
interactive_mode_show (struct ui_file *file, int, struct cmd_list_element *,
		       const char *value)
{
  // "auto" alone does not tell which mode is in effect, so the probed answer is added.
  if (interactive_mode_setting == AUTO_BOOLEAN_AUTO)
    stream_printf_paged (file,
			 "Debugger's interactive mode is %s "
			 "(currently %s).\n",
			 value, debugger_has_terminal () ? "on" : "off");
  else
    stream_printf_paged (file, "Debugger's interactive mode is %s.\n", value);
}

void
_initialize_terminal (void)
{
  install_info_cmd ("terminal", terminal_info_cmd,
		    "Print inferior's saved terminal status.");
  install_setshow_auto_boolean_cmd (
    "interactive-mode", COMMAND_SUPPORT, &interactive_mode_setting,
    "Set whether KEZ's standard input is a terminal.",
    "Show whether KEZ's standard input is a terminal.",
    "If on, KEZ assumes that standard input is a terminal.  In practice, "
    "it\nmeans that KEZ should wait for the user to answer queries "
    "associated to\ncommands entered at the command prompt.  If off, KEZ "
    "assumes that standard\ninput is not a terminal, and uses the default "
    "answer to all queries.\nIf auto (the default), determine which mode "
    "to use based on the standard\ninput settings.",
    nullptr, interactive_mode_show, &set_commands, &show_commands);
  // The debugger starts as owner; otherwise the first inferior_terminal_restore would return at
  // once.
  debugger_terminal_active = 1;
  observer_attach_inferior_exit (terminal_record_on_inferior_exit);
  terminal_record_key = inferior_slot_register (nullptr, terminal_record_free);
}

int
input_is_interactive (void)
{
  if (batch_mode)
    return 0;
  // Commands read from another stream, such as a script, fail this test even at a terminal.
  if (debugger_has_terminal () && input_stream == stdin)
    return 1;
  // With no input stream the terminal is not consulted; only a running user-defined command
  // prevents the question.
  if (input_stream == nullptr && !running_user_command)
    return 1;
  return 0;
}
