/* The termination request that the next quit check acts on.  */
#include "quit.h"

int sync_quit_force_pending;
