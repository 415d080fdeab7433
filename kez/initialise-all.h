/* The start-up phases: the tables of operations, then every module
   initialiser.  */
#ifndef KEZ_INITIALISE_ALL_H
#define KEZ_INITIALISE_ALL_H

/* The first start-up phase: install the tables of operations through
   which the lower layers reach the target stack, run control, the top
   level, and the types and languages above the symbol tables.  */
void operation_tables_install (void);

/* Run every module initialiser once, in the order of init-modules.def,
   after operation_tables_install.  */
void modules_initialise (void);

#endif
