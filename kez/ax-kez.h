/* Compiling expressions to agent bytecode (ax.h declares what the layers
   below the compiler reach of it).  */
#ifndef KEZ_AX_KEZ_H
#define KEZ_AX_KEZ_H

#include "defs.h"
#include "ax.h"

struct agent_expr;
struct expression;
struct kezarch;
struct symbol;
struct type;
struct format_piece;

struct agent_expr *ax_compile_trace_expr (CORE_ADDR scope,
					  struct expression *expr,
					  int trace_string);
struct agent_expr *ax_compile_trace_var (CORE_ADDR scope, struct kezarch *arch,
					 struct symbol *var, int trace_string);
struct agent_expr *ax_compile_trace_return_address (CORE_ADDR scope,
						    struct kezarch *arch,
						    int trace_string);
struct agent_expr *ax_compile_printf (CORE_ADDR scope, struct kezarch *arch,
				      CORE_ADDR function, LONGEST channel,
				      const char *format, int fmtlen,
				      struct format_piece *frags, int nargs,
				      struct expression **exprs);

/* Steps other compilers reach (ax.h declares the rest).  */
void ax_traced_pop (struct agent_expr *ax, struct axs_value *value);

#endif
