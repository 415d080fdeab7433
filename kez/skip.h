/* The step-skip list: functions and source files that "step" never
   enters.  */
#ifndef KEZ_SKIP_H
#define KEZ_SKIP_H

struct symtab_and_line;

/* Whether stepping must not enter the function FUNCTION_NAME (null when
   unknown) whose start is at SAL.  */
int step_skip_matches (const char *function_name,
		       const struct symtab_and_line &sal);

#endif
