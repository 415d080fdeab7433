/* What the record targets share: the record command family, the history
   sizes, the common target methods and the record debug level.  */
#ifndef KEZ_RECORD_H
#define KEZ_RECORD_H

#include "defs.h"
#include "target.h"

/* "set debug record".  */
extern unsigned int record_debug;

/* The "record", "set record", "show record" and "info record" lists.  */
extern struct cmd_list_element *record_cmdlist;
extern struct cmd_list_element *set_record_cmdlist;
extern struct cmd_list_element *show_record_cmdlist;
extern struct cmd_list_element *info_record_cmdlist;

/* The target at the record stratum, or null; the same or the error that
   no record target is active.  */
struct target_vector *record_find_target (void);
struct target_vector *record_require_target (void);
/* Refuse to open a record target while one is pushed.  */
void record_preopen (void);
/* 0 on success, else non-zero (with a debug line).  */
int record_read_memory (struct kezarch *arch, CORE_ADDR addr, kez_byte *buffer,
			ssize_t length);

/* The common target methods of the record targets.  */
void record_disconnect (struct target_vector *t, const char *args,
			int from_tty);
void record_detach (struct target_vector *t, const char *args, int from_tty);
void record_mourn_inferior (struct target_vector *t);
void record_kill (struct target_vector *t);
void record_stop (struct target_vector *t);
void record_unpush (struct target_vector *t);

/* Move to instruction number ARG (an expression).  */
void record_goto (const char *arg);

/* The committed history sizes as counts for the target.  */
int command_size_to_target_size (unsigned int size);

#endif
