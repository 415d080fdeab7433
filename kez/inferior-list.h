/* The inferiors: the record of each program being debugged, the list of
   them and the current one, their per-inferior data slots, and the
   process an inferior gains and loses.  Run control (inferior.cc) adds
   the commands, the program spaces of new inferiors and the deleting of
   records; the targets report the processes.  */
#ifndef KEZ_INFERIOR_LIST_H
#define KEZ_INFERIOR_LIST_H

#include "defs.h"
#include "registry.h"
#include "thread-list.h"

struct continuation;

/* One program being debugged.  */
struct inferior
{
  struct inferior *next;
  /* The number shown to the user, 1 for the first.  */
  int num;
  /* Process id, 0 when no process runs.  */
  int pid;
  struct address_space *aspace;
  struct program_space *pspace;
  /* The terminal of the next run, or null for the debugger's own.  */
  char *terminal;
  /* Non-zero when the process was attached to rather than started.  */
  int attach_flag;
  /* Continuations, newest first.  */
  struct continuation *continuations;
  /* The target could not report a real process id.  */
  int fake_pid_p;
  /* Run control's stop-quietly state (enum stop_kind).  */
  int stop_soon;
  /* The argument string (owned), and the argument vector (not owned).  */
  char *args;
  int argc;
  char **argv;
  /* Created automatically; may be pruned once it has no process.  */
  int removable;
  /* The environment of the next run (owned).  */
  struct environment_vector *environment;
  struct inferior *vfork_parent;
  struct inferior *vfork_child;
  int pending_detach;
  int waiting_for_vfork_done;
  int detaching;
  /* The target's private data (owned).  */
  void *private_data;
  int has_exit_code;
  LONGEST exit_code;
  /* Flags added to every symbol-file read for this inferior.  */
  int symfile_flags;
  /* The target-description information (owned).  */
  struct target_desc_info *tdesc_info;
  struct kezarch *kezarch;
  /* The per-inferior data slots.  */
  struct registry_fields slots;
};

/* Values of an inferior's stop_soon.  */
enum stop_kind
{
  STOP_SOON_NONE = 0,
  STOP_SOON_QUIETLY = 1,
  STOP_SOON_QUIETLY_REMOTE = 2,
  STOP_SOON_QUIETLY_NO_SIGSTOP = 3,
};

/* The list of inferiors, newest first.  */
extern struct inferior *inferior_list;
/* "set print inferior-events".  */
extern int print_inferior_events;

struct inferior *inferior_current (void);
void set_current_inferior (struct inferior *inf);
/* Call FUNCTION on each inferior in list order until it returns non-zero;
   returns that inferior, or null.  */
struct inferior *
inferiors_iterate (int (*function) (struct inferior *, void *), void *datum);

/* Per-inferior data slots.  */
typedef void inferior_slot_save_ftype (struct inferior *inf, void *data);
typedef void inferior_slot_free_ftype (struct inferior *inf, void *data);
struct inferior_slot_key;
const struct inferior_slot_key *
inferior_slot_register (inferior_slot_save_ftype *save,
			inferior_slot_free_ftype *free_fn);
/* A slot without functions.  */
const struct inferior_slot_key *inferior_slot_register_simple (void);
void *inferior_slot_get (struct inferior *inf,
			 const struct inferior_slot_key *key);
void inferior_slot_set (struct inferior *inf,
			const struct inferior_slot_key *key, void *data);
/* Clear every slot of INF; free them, for a record that goes.  */
void inferior_slots_clear (struct inferior *inf);
void inferior_slots_free (struct inferior *inf);

/* A new inferior for process PID (0 for none) at the head of the list,
   with the next number; inferior_add announces it.  */
struct inferior *inferior_add_silent (int pid);
struct inferior *inferior_add (int pid);
/* The next inferior added is number 1 again.  */
void inferior_numbers_restart (void);
/* INF gains the process PID.  */
void inferior_mark_appeared (struct inferior *inf, int pid);
/* Delete every thread of process PID (nothing for 0).  */
void delete_threads_of_pid (int pid, int silent);
/* The inferior of PID, or of number NUM, loses its process and its
   threads; it stays in the list.  inferior_exit and inferior_detach
   announce it, and tell each thread gone; the silent variants do
   neither.  */
void inferior_exit (int pid);
void inferior_exit_silent (int pid);
void inferior_detach (int pid);
void inferior_exit_by_number_silent (int num);
/* Every inferior loses its process.  */
void inferiors_discard_all (void);

struct inferior *find_inferior_by_number (int num);
/* The inferior of PID, which is not 0, or null.  */
struct inferior *find_inferior_pid (int pid);
int inferior_number_valid (int num);
/* The number of the inferior of PID, 0 when none.  */
int inferior_number_of_pid (int pid);
/* The process of inferior NUM, -1 when there is no such inferior.  */
int inferior_pid_of_number (int num);
int inferior_pid_known (int pid);
int inferiors_count (void);
/* 1 when some inferior has a live process, else 0.  */
int inferiors_any_live (void);
int inferiors_count_live (void);

#endif
