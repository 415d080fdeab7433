/* The state of the static-probe argument parser that architectures see
   through their special-token hook.  */

#ifndef KEZ_STAP_PROBE_H
#define KEZ_STAP_PROBE_H

#include "defs.h"

struct kezarch;
struct type;
struct value;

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
  /* The operand's value, read in the selected frame, once a hook has
     accepted it.  */
  struct value *result;
};

/* The value of register NAME (LEN characters) in the selected frame, once
   the probe's register prefix and suffix are applied; an unknown name
   raises "Invalid register name" naming WHOLE.  */
LONGEST stap_register_value (struct kezarch *arch, const char *name,
			     size_t len, const char *whole);

#endif
