/* The JIT code interface: what the rest of the debugger tells it.  */
#ifndef KEZ_JIT_H
#define KEZ_JIT_H

/* A program was started or replaced its image: look for the JIT
   registration interface in it.  */
void jit_inferior_created_hook (void);

/* The directory CONFIGURED, moved along with the executable when
   RELOCATABLE (start-up's install_dir_relocate, installed when the program
   starts).  */
extern char *(*install_dir_relocate_hook) (const char *configured,
					   int relocatable);

#endif
