/* The state of the SystemTap probe argument parser that architectures
   see through their special-token hook, and the writes a hook makes to
   the expression being built.  */

#ifndef KEZ_STAP_PARSE_H
#define KEZ_STAP_PARSE_H

#include "defs.h"

struct kezarch;
struct type;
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
