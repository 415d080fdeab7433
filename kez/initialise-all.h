/* The start-up phases: the tables of operations, then every module
   initialiser.  */
#ifndef KEZ_INITIALISE_ALL_H
#define KEZ_INITIALISE_ALL_H

/* Register each language's table of name functions (language-code.h),
   which the symbol tables, the readers and the values call through; a
   part of operation_tables_install.  */
void language_names_install (void);

/* The first start-up phase: make the shared helpers of common/ report
   through the debugger, register the languages' name functions, and
   install the tables of operations through which the lower layers reach
   the target stack, run control, the top level, and the types and
   languages above the symbol tables.  */
void operation_tables_install (void);

/* Run every module initialiser once, in the order of init-modules.def,
   after operation_tables_install.  */
void modules_initialise (void);

#endif
