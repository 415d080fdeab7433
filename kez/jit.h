/* The JIT code interface: what the rest of the debugger tells it.  */
#ifndef KEZ_JIT_H
#define KEZ_JIT_H

/* A program was started or replaced its image: look for the JIT
   registration interface in it.  */
void jit_inferior_created_hook (void);

#endif
