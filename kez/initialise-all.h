/* The start-up phase that runs every module initialiser.  */
#ifndef KEZ_INITIALISE_ALL_H
#define KEZ_INITIALISE_ALL_H

/* Run every module initialiser once, in the order of init-modules.def.  */
void modules_initialise (void);

#endif
