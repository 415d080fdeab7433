/* Agent expressions: bytecode programs that a target evaluates on the
   debugger's behalf, their emitters, analysis and text form.  */
#ifndef KEZ_AX_H
#define KEZ_AX_H

#include "defs.h"

struct kezarch;
struct ui_file;
struct cleanup;
struct expression;
struct type;

/* The opcodes.  */
enum agent_op
{
#define DEFOP(NAME, SIZE, DATA_SIZE, CONSUMED, PRODUCED, VALUE)               \
  aop_##NAME = VALUE,
#include "common/ax-ops.def"
#undef DEFOP
  aop_last
};

/* One compiled expression.  */
struct agent_expr
{
  kez_byte *buf;
  int len;
  int size;
  struct kezarch *arch;
  CORE_ADDR scope;

  /* Filled by ax_analyse.  */
  int flaw;
  int final_height;
  int max_height;
  int min_height;
  int max_data_size;

  int reg_mask_len;
  kez_byte *reg_mask;

  unsigned int tracing : 1;
  int trace_string;
};

/* What the analysis found wrong; 0 when the expression is sound.  */
enum agent_flaws
{
  agent_flaw_none = 0,
  agent_flaw_bad_instruction = 1,
  agent_flaw_incomplete_instruction = 2,
  agent_flaw_bad_jump = 3,
  agent_flaw_height_mismatch = 4,
  agent_flaw_hole = 5
};

/* One row of the opcode table.  */
struct aop_map
{
  const char *name;
  int op_size;
  int data_size;
  int consumed;
  int produced;
};

/* Indexed by opcode; the row of an invalid opcode has a null name.  */
extern const struct aop_map aop_map[];

struct agent_expr *agent_expr_new (CORE_ADDR scope, struct kezarch *arch);
void agent_expr_free (struct agent_expr *x);
struct cleanup *agent_expr_free_later (struct agent_expr *x);

void ax_emit_op (struct agent_expr *x, kez_byte op);
void ax_const_int (struct agent_expr *x, LONGEST value);
[[noreturn]] void ax_const_d (struct agent_expr *x, LONGEST d);
void ax_emit_sign_ext (struct agent_expr *x, int bits);
void ax_emit_zero_ext (struct agent_expr *x, int bits);
void ax_trace_quick (struct agent_expr *x, int size);
void ax_pick (struct agent_expr *x, int depth);
int ax_emit_jump (struct agent_expr *x, kez_byte op);
void ax_label (struct agent_expr *x, int patch, int target);
void ax_reg (struct agent_expr *x, int reg);
void ax_collect_register (struct agent_expr *x, int reg);
void ax_tsv (struct agent_expr *x, enum agent_op op, int num);
void ax_string (struct agent_expr *x, const char *str, int slen);
ULONGEST read_const (struct agent_expr *x, int o, int n);

void ax_analyse (struct agent_expr *x);
void ax_disassemble (struct ui_file *f, struct agent_expr *x);

/* Where a compiled fragment left its value.  */
enum axs_lvalue_kind
{
  axs_rvalue,	      /* the value is on the stack */
  axs_lvalue_memory,  /* its address is on the stack */
  axs_lvalue_register /* it lives in register u.reg */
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

/* What the layers below the expression compiler ask of it (ax-kez.cc
   defines them; ax-kez.h declares the rest).  */
/* An expression that evaluates EXPR at SCOPE, its value left on the
   stack.  */
struct agent_expr *ax_compile_eval_expr (CORE_ADDR scope,
					 struct expression *expr);
/* The steps that the compilers of probe arguments reach: compile the
   node at *PC of EXP into AX, and turn VALUE into an rvalue.  */
void ax_compile_node (struct expression *exp, int *pc, struct agent_expr *ax,
		      struct axs_value *value);
void ax_value_to_rvalue (struct agent_expr *ax, struct axs_value *value);

#endif
