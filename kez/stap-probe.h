/* SystemTap probes: making a probe from what its note holds, and the
   state of the argument parser that architectures see through their
   special-token hook.  */

#ifndef KEZ_STAP_PROBE_H
#define KEZ_STAP_PROBE_H

#include "defs.h"

struct kezarch;
struct probe;
struct type;
struct value;

struct parser_state;

struct stap_parse_info
{
  /* The current position in the operand text; a hook that accepts the
     operand advances it past what it consumed.  */
  const char *arg;
  /* The whole operand text, for messages.  */
  const char *saved_arg;
  /* The type the probe declares for the argument.  */
  struct type *arg_type;
  struct kezarch *kezarch;
  int inside_paren_p;
  /* The expression being built, in postfix order: a hook that accepts
     an operand writes it here.  */
  struct parser_state *pstate;
};

/* A probe of the SystemTap kind, as its note describes it: PROVIDER and
   NAME (which must outlive it), its ADDRESS and semaphore address
   SEM_ADDR (0 for none) in the object file, and its argument text ARGS,
   parsed for ARCH when the arguments are first asked for.  Its kind's
   destroy operation frees it.  */
struct probe *stap_probe_new (struct kezarch *arch, const char *provider,
			      const char *name, CORE_ADDR address,
			      CORE_ADDR sem_addr, const char *args);

/* Write to P's expression the register NAME (LEN characters), once the
   probe's debugger register prefix and suffix are applied, as a long
   integer; an unknown name raises "Invalid register name" naming the
   whole operand.  */
void stap_write_register (struct stap_parse_info *p, const char *name,
			  size_t len);
/* Write the integer VALUE, of the architecture's long type.  */
void stap_write_long (struct stap_parse_info *p, LONGEST value);
/* Write the load of an argument of P's type from the address just
   written.  */
void stap_write_indirection (struct stap_parse_info *p);

#endif
