/* What the layers below the front ends read of them: the installed window
   front end and the command language's settings of the remote protocol,
   which the front ends set.  */
#include "front-end-access.h"

const struct window_front_end_ops *window_front_end;
unsigned int remote_timeout = 2;
int remote_debug;
