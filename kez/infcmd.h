/* Commands about the program's arguments, environment and registers.  */
#ifndef KEZ_INFCMD_H
#define KEZ_INFCMD_H

#include "defs.h"
#include "inferior-list.h"

/* The environment of the current inferior, taken from the debugger's own
   the first time it is asked for.  */
struct environment_vector *inferior_environment (void);

/* What follows the creation of a program by TARGET (a run, an attach, an
   opened core file): the stop address, breakpoint locations and the
   inferior-created notification.  */
void created_program_setup (struct target_vector *target, int from_tty);

struct kezarch;
struct stack_frame;
struct ui_file;

/* The default "info registers" printer: register REGNUM of FRAME, or with
   REGNUM -1 every register of the general group (of every group when
   ALL), one line each to FILE.  */
void registers_info_print_default (struct kezarch *arch, struct ui_file *file,
				   struct stack_frame *frame, int regnum,
				   int all);
/* The same by ARCH's own printer, or by the default when it has none.  */
void registers_info_print (struct kezarch *arch, struct ui_file *file,
			   struct stack_frame *frame, int regnum, int all);

#endif
