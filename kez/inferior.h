/* Inferiors and threads, switching program spaces (progspace.h holds the
   program spaces themselves), and the execution-control services the core
   calls (attach, core files, executable files, stop handling).  The
   records themselves and their lists are in inferior-list.h and
   thread-list.h.  */
#ifndef KEZ_INFERIOR_H
#define KEZ_INFERIOR_H

#include "defs.h"
#include "registry.h"
#include "progspace.h"
#include "inferior-list.h"
#include "frame-id.h"

/* Start-up: create inferior 1 on the first program space and register the
   inferior commands.  */
void inferiors_init (void);
/* Start-up, after every module initialiser: register "info
   program-spaces" and create the first program space.  */
void program_space_init (void);

/* Store a copy of TERMINAL (or clear it with null) as the terminal of the
   current inferior's next run.  */
void current_inferior_tty_set (const char *terminal);
/* Store the words as the current inferior's argument vector.  */
void inferior_args_set_vector (int count, char **words);
/* The current inferior's argument text ("" when none), built from the
   argument vector the first time; replace it (a copy, or none).  */
const char *inferior_args_get (void);
void inferior_args_set (const char *text);

/* The attach command.  */
void process_attach_cmd (const char *args, int from_tty);

/* stop_actions_clear on the cleanup chain.  */
struct cleanup *cleanup_push_clear_stop_actions (void);

/* so_record_free on the cleanup chain.  */
struct cleanup *cleanup_push_free_so (struct so_list *so);

/* The run-control state and the stop state of the current thread, saved
   around a call into the program.  */
struct call_control_snapshot;
struct call_stop_snapshot;
struct call_control_snapshot *call_control_snapshot_save (void);
void call_control_snapshot_restore (struct call_control_snapshot *s);
void call_control_snapshot_discard (struct call_control_snapshot *s);
struct call_stop_snapshot *call_stop_snapshot_save (void);
void call_stop_snapshot_restore (struct call_stop_snapshot *s);

/* Pops the dummy frame ID: puts back the stop state its caller had and
   deletes the breakpoints of the call, then forgets every frame.  */
void dummy_frame_pop (struct frame_id id);
/* Undoes every call of a function of the program that was abandoned in a
   thread of process PID, innermost first: each thread gets back the
   registers it had before its first such call, so that a program left to
   run on (detached) never returns into a frame that only the debugger
   made.  The selected thread stays selected.  */
void dummy_frames_undo (int pid);

/* Stop reports on a structured output object.  */
void report_end_stepping_range (struct ui_out *uiout);
void report_signal_received (struct ui_out *uiout, int siggnal);
void report_signal_exited (struct ui_out *uiout, int siggnal);
void report_exited (struct ui_out *uiout, int exitstatus);
void report_no_history (struct ui_out *uiout);

/* ------------------------------------------------------------------ */
/* The inferior list.  */

struct inferior *add_inferior_with_spaces (void);
void inferior_delete (int pid);
void inferior_delete_silent (int pid);
void inferior_list_reset (void);
void inferiors_prune (void);
struct inferior *find_inferior_for_pspace (struct program_space *pspace);
/* "<null>" for 0, else the target's text for the process.  */
const char *inferior_pid_text (int pid);
struct cleanup *cleanup_push_restore_inferior (void);

/* ------------------------------------------------------------------ */
/* Program spaces and address spaces.  */

struct address_space *address_space_maybe_new (void);
void set_current_program_space (struct program_space *pspace);
struct cleanup *cleanup_push_restore_program_space (void);
struct cleanup *cleanup_push_restore_space_and_thread (void);
void pspace_switch_with_thread (struct program_space *pspace);
void program_space_clone (struct program_space *dest,
			  struct program_space *src);
void address_spaces_update (void);
void program_spaces_prune (void);

/* ------------------------------------------------------------------ */
/* Services of run control, breakpoints and shared libraries that the
   inferior and target modules call.  */

/* Run the "detach" command.  */
void detach_command_run (const char *args, int from_tty);
/* Print the selected frame with source and location.  */
void frame_print_selected_guarded (void);

#endif
