/* The interrupt flag and the hooks that extension languages share.  */
#ifndef KEZ_EXTENSION_H
#define KEZ_EXTENSION_H

#include "defs.h"

/* Whether an interrupt is pending; long operations poll it.  */
int quit_requested (void);
void quit_flag_set (void);
void quit_flag_clear (void);

/* Throw a quit when an interrupt is pending.  */
#define QUIT do { if (quit_requested ()) raise_quit (); } while (0)

/* Lets every extension language finish its set-up, at the end of the
   start-up.  */
void finish_ext_lang_init (void);

#endif
