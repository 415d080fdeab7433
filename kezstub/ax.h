/* Agent expressions in the stub: the interpreter that evaluates the
   conditions, commands and tracepoint actions the debugger sends as
   bytecode, and the formatted output of their printf operation.  */
#ifndef KEZSTUB_AX_H
#define KEZSTUB_AX_H

#include "common-types.h"
#include "mem-break.h"

#include <cstdint>

struct regcache;

/* What evaluation returns.  */
enum eval_result_type
{
  expr_eval_no_error = 0,
  expr_eval_empty_expression = 1,
  expr_eval_empty_stack = 2,
  expr_eval_stack_overflow = 3,
  expr_eval_stack_underflow = 4,
  expr_eval_unhandled_opcode = 5,
  expr_eval_unrecognized_opcode = 6,
  expr_eval_divide_by_zero = 7,
  expr_eval_invalid_goto = 8
};

/* Where recording operations put what they record, and where trace
   state variables live.  Without one nothing is recorded and variables
   read as 0.  */
struct agent_recorder
{
  virtual ~agent_recorder () = default;
  virtual void record_memory (CORE_ADDR addr, ULONGEST length) = 0;
  virtual void record_variable (int num) = 0;
  virtual LONGEST get_variable (int num) = 0;
  virtual void set_variable (int num, LONGEST value) = 0;
};

/* Reads LEN bytes at ADDR into BUF: 0 on success.  */
typedef int agent_memory_reader (CORE_ADDR addr, unsigned char *buf, int len);

struct eval_agent_expr_context
{
  /* For "reg"; may be null when the expression reads no register.  */
  struct regcache *regs = nullptr;
  agent_recorder *recorder = nullptr;
  /* Null: the process's memory with breakpoints hidden.  */
  agent_memory_reader *read_memory = nullptr;
};

/* The "X" LEN "," HEX form at *CURSOR; false when it does not parse.  */
bool parse_agent_expression (const char **cursor, agent_expr *out);

/* Evaluate EXPR; the value left on the stack goes to *RESULT when RESULT
   is not null.  Memory that cannot be read raises a stub error.  */
enum eval_result_type agent_eval (eval_agent_expr_context *ctx,
				  const agent_expr &expr, ULONGEST *result);

/* Print FORMAT with NARGS ARGS on standard output; a string directive
   reads its text from memory through READ (null: the process).  */
void agent_printf (const char *format, int nargs, const ULONGEST *args,
		   agent_memory_reader *read = nullptr);

/* Debug output of the interpreter ("set debug-agent" of the stub).  */
extern bool debug_agent;

#endif
