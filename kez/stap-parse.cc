/* The writes that the SystemTap probe-argument parser and the
   architectures' special-token hooks make to the expression of a probe
   argument: registers, integers and loads through an address.  */

#include "defs.h"
#include "stap-parse.h"

#include <cctype>
#include <string>

#include "exceptions.h"
#include "expression.h"
#include "kezarch.h"
#include "keztypes.h"
#include "regcache.h"

void
stap_write_register (struct stap_parse_info *p, const char *name, size_t len)
{
  struct kezarch *arch = p->kezarch;
  std::string reg (name, len);
  const char *kez_prefix = kezarch_stap_kez_register_prefix (arch);
  const char *kez_suffix = kezarch_stap_kez_register_suffix (arch);
  if (kez_prefix != nullptr && !reg.empty ()
      && isdigit ((unsigned char) reg[0]))
    reg = std::string (kez_prefix) + reg
	  + (kez_suffix != nullptr ? kez_suffix : "");
  if (reg.empty ()
      || register_number_by_name (arch, reg.c_str (), (int) reg.size ()) < 0)
    raise_error ("Invalid register name `%s' on expression `%s'.",
		 reg.c_str (), p->saved_arg);
  struct stoken token = { reg.c_str (), (int) reg.size () };
  expout_write_opcode (p->pstate, OP_REGISTER);
  expout_write_string (p->pstate, token);
  expout_write_opcode (p->pstate, OP_REGISTER);
  /* Registers that hold addresses have pointer types: the operand's
     arithmetic is on plain integers.  */
  expout_write_opcode (p->pstate, UNOP_CAST);
  expout_write_type (p->pstate, builtin_type (arch)->long_type);
  expout_write_opcode (p->pstate, UNOP_CAST);
}

void
stap_write_long (struct stap_parse_info *p, LONGEST value)
{
  expout_write_opcode (p->pstate, OP_LONG);
  expout_write_type (p->pstate, builtin_type (p->kezarch)->long_type);
  expout_write_long (p->pstate, value);
  expout_write_opcode (p->pstate, OP_LONG);
}

void
stap_write_indirection (struct stap_parse_info *p)
{
  expout_write_opcode (p->pstate, UNOP_CAST);
  expout_write_type (p->pstate, pointer_type_make (p->arg_type, nullptr));
  expout_write_opcode (p->pstate, UNOP_CAST);
  expout_write_opcode (p->pstate, UNOP_IND);
}
