/* The native child target base and the agent setting.  */
#ifndef KEZ_NATIVE_CHILD_H
#define KEZ_NATIVE_CHILD_H

#include "defs.h"

struct target_vector;

/* A new vector with the operations every target of a process on this
   host shares; the target built on it fills in process control.  */
struct target_vector *inf_child_target (void);
/* "target native": push the most recently made vector.  */
void inf_child_open (struct target_vector *target, const char *args,
		     int from_tty);
/* The common mourning, then unpush unless still needed.  */
void inf_child_mourn_inferior (struct target_vector *target);
/* Unpush TARGET unless it was opened explicitly or processes remain.  */
void inf_child_maybe_unpush_target (struct target_vector *target);

/* The agent use flag that the "use agent" target operation sets.  */
extern int use_agent_flag;

#endif
