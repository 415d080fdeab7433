/* Declarations of every module initialiser (see init-modules.def).  */
#ifndef KEZ_INIT_H
#define KEZ_INIT_H

#define KEZ_INIT(name) void _initialize_##name (void);
#include "init-modules.def"
#undef KEZ_INIT

#endif
