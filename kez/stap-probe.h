/* SystemTap probes: making a probe from what its note holds.  */

#ifndef KEZ_STAP_PROBE_H
#define KEZ_STAP_PROBE_H

#include "defs.h"
#include "stap-parse.h"

struct kezarch;
struct probe;
struct type;
struct value;

/* A probe of the SystemTap kind, as its note describes it: PROVIDER and
   NAME (which must outlive it), its ADDRESS and semaphore address
   SEM_ADDR (0 for none) in the object file, and its argument text ARGS,
   parsed for ARCH when the arguments are first asked for.  Its kind's
   destroy operation frees it.  */
struct probe *stap_probe_new (struct kezarch *arch, const char *provider,
			      const char *name, CORE_ADDR address,
			      CORE_ADDR sem_addr, const char *args);

#endif
