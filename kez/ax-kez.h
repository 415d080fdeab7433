/* Compiling expressions to agent bytecode.  */
#ifndef KEZ_AX_KEZ_H
#define KEZ_AX_KEZ_H

#include "defs.h"

struct agent_expr;
struct expression;
struct kezarch;
struct symbol;
struct type;
struct format_piece;

/* Where a compiled fragment left its value.  */
enum axs_lvalue_kind
{
  axs_rvalue,		/* the value is on the stack */
  axs_lvalue_memory,	/* its address is on the stack */
  axs_lvalue_register	/* it lives in register u.reg */
};

/* What a compiled fragment left behind.  */
struct axs_value
{
  enum axs_lvalue_kind kind;
  unsigned int optimized_out : 1;
  struct type *type;
  union
  {
    int reg;
  } u;
};

using ax_operand = axs_value;

struct agent_expr *ax_compile_eval_expr (CORE_ADDR scope,
					 struct expression *expr);
struct agent_expr *ax_compile_trace_expr (CORE_ADDR scope,
					  struct expression *expr,
					  int trace_string);
struct agent_expr *ax_compile_trace_var (CORE_ADDR scope,
					 struct kezarch *arch,
					 struct symbol *var, int trace_string);
struct agent_expr *ax_compile_trace_return_address (CORE_ADDR scope,
						    struct kezarch *arch,
						    int trace_string);
struct agent_expr *ax_compile_printf (CORE_ADDR scope, struct kezarch *arch,
				      CORE_ADDR function, LONGEST channel,
				      const char *format, int fmtlen,
				      struct format_piece *frags, int nargs,
				      struct expression **exprs);

/* Steps other compilers reach.  */
void ax_compile_node (struct expression *exp, int *pc, struct agent_expr *ax,
		      struct axs_value *value);
void ax_value_to_rvalue (struct agent_expr *ax, struct axs_value *value);
void ax_traced_pop (struct agent_expr *ax, struct axs_value *value);

#endif
