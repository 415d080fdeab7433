/* The agent-expression interpreter of the stub.  */

#include "ax.h"
#include "format.h"
#include "print-utils.h"
#include "remote-hex.h"
#include "regcache.h"
#include "target.h"
#include "tdesc.h"
#include "utils.h"

#include <cctype>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

bool debug_agent;

namespace
{

enum
{
#define DEFOP(NAME, SIZE, DATA_SIZE, CONSUMED, PRODUCED, VALUE)               \
  op_##NAME = VALUE,
#include "ax-ops.def"
#undef DEFOP
  op_last
};

const char *const op_names[] = {
  "?undef?",
#define DEFOP(NAME, SIZE, DATA_SIZE, CONSUMED, PRODUCED, VALUE) #NAME,
#include "ax-ops.def"
#undef DEFOP
};

/* The operand bytes of each opcode (printf's are variable).  */
const int op_sizes[] = {
  0,
#define DEFOP(NAME, SIZE, DATA_SIZE, CONSUMED, PRODUCED, VALUE) SIZE,
#include "ax-ops.def"
#undef DEFOP
};

/* The stack holds this many values below the cached top.  */
const int stack_size = 100;

void ax_debug (const char *fmt, ...) STUB_PRINTF (1, 2);

void
ax_debug (const char *fmt, ...)
{
  if (!debug_agent)
    return;
  va_list ap;
  va_start (ap, fmt);
  std::string text = "kezstub/ax: ";
  char buf[512];
  vsnprintf (buf, sizeof buf, fmt, ap);
  va_end (ap);
  text += buf;
  fprintf (stderr, "%s\n", text.c_str ());
}

int
read_process_memory (CORE_ADDR addr, unsigned char *buf, int len)
{
  return inferior_memory_read (addr, buf, len);
}

ULONGEST
read_value (agent_memory_reader *read, CORE_ADDR addr, int size)
{
  unsigned char buf[8];
  if (read (addr, buf, size) != 0)
    stub_error ("Cannot access memory at address 0x%s",
		phex_nz (addr, sizeof addr));
  /* The target is little-endian.  */
  ULONGEST v = 0;
  for (int i = size - 1; i >= 0; i--)
    v = (v << 8) | buf[i];
  return v;
}

} // namespace

bool
parse_agent_expression (const char **cursor, agent_expr *out)
{
  const char *p = *cursor;
  if (*p != 'X')
    return false;
  p++;
  char *end;
  errno = 0;
  unsigned long len = strtoul (p, &end, 16);
  if (end == p || *end != ',' || errno != 0 || len > 0x10000)
    return false;
  p = end + 1;
  std::vector<unsigned char> bytes (len);
  for (unsigned long i = 0; i < len; i++)
    {
      if (!isxdigit ((unsigned char) p[0]) || !isxdigit ((unsigned char) p[1]))
	return false;
      bytes[i] = (unsigned char) (hex_digit_value (p[0]) * 16
				  + hex_digit_value (p[1]));
      p += 2;
    }
  out->bytes = std::move (bytes);
  *cursor = p;
  return true;
}

void
agent_printf (const char *format, int nargs, const ULONGEST *args,
	      agent_memory_reader *read)
{
  if (read == nullptr)
    read = read_process_memory;
  ax_debug ("Printf of \"%s\" with %d args", format, nargs);

  const char *cursor = format;
  struct format_piece *pieces = printf_format_parse (&cursor);
  struct free_pieces
  {
    format_piece *p;
    ~free_pieces ()
    {
      owned_pointer_free (p);
    }
  } guard{ pieces };

  int wanted = 0;
  for (format_piece *f = pieces; f->string != nullptr; f++)
    if (f->argclass != literal_piece)
      wanted++;
  if (wanted != nargs)
    stub_error ("Wrong number of arguments for specified format-string");

  int i = 0;
  for (format_piece *f = pieces; f->string != nullptr; f++)
    {
      const char *current = f->string;
      ax_debug ("current substring is '%s', class is %d", current,
		f->argclass);
      switch (f->argclass)
	{
	case literal_piece:
	  /* The piece may hold "%%".  */
	  printf (current, 0);
	  break;
	case int_arg:
	  printf (current, (int) args[i++]);
	  break;
	case long_arg:
	  printf (current, (long) (int) args[i++]);
	  break;
	case string_arg:
	  {
	    std::string text;
	    CORE_ADDR addr = args[i++];
	    for (;;)
	      {
		unsigned char c;
		if (read (addr + text.size (), &c, 1) != 0 || c == 0)
		  break;
		text += (char) c;
		/* A string without an end stops at a sane size.  */
		if (text.size () >= 65536)
		  break;
	      }
	    printf (current, text.c_str ());
	  }
	  break;
	case long_long_arg:
	  stub_error ("long long not supported in agent printf");
	default:
	  stub_error ("Format directive in '%s' not supported in agent "
		      "printf",
		      current);
	}
    }
  fflush (stdout);
}

enum eval_result_type
agent_eval (eval_agent_expr_context *ctx, const agent_expr &expr,
	    ULONGEST *result)
{
  const std::vector<unsigned char> &b = expr.bytes;
  const size_t len = b.size ();
  agent_memory_reader *read
    = ctx->read_memory != nullptr ? ctx->read_memory : read_process_memory;
  ULONGEST stack[stack_size];
  ULONGEST top = 0;
  int sp = 0;
  size_t pc = 0;

  if (len == 0)
    {
      ax_debug ("empty agent expression");
      return expr_eval_empty_expression;
    }

  /* Operands; an expression whose operand runs past its end stops as
     an unrecognised instruction.  */
  auto operand = [&] (size_t n, ULONGEST *out) -> bool {
    if (pc + n > len)
      return false;
    ULONGEST v = 0;
    for (size_t i = 0; i < n; i++)
      v = (v << 8) | b[pc + i];
    pc += n;
    *out = v;
    return true;
  };
  auto pop_next = [&] () -> ULONGEST {
    sp--;
    return sp >= 0 ? stack[sp] : 0;
  };
  auto push_top = [&] (ULONGEST v) {
    if (sp >= 0 && sp < stack_size)
      stack[sp] = top;
    sp++;
    top = v;
  };

  for (;;)
    {
      if (pc >= len)
	{
	  ax_debug ("Agent expression ran off its end");
	  return expr_eval_unrecognized_opcode;
	}
      int op = b[pc++];
      ax_debug ("About to interpret byte 0x%x", op);
      ULONGEST arg = 0;
      ULONGEST next;

      if (op == 0 || op >= op_last || op == op_invalid2)
	{
	  ax_debug ("Agent expression op 0x%x not recognized", op);
	  return expr_eval_unrecognized_opcode;
	}
      if (op != op_printf && op_sizes[op] > 0 && !operand (op_sizes[op], &arg))
	{
	  ax_debug ("Agent expression op 0x%x not recognized", op);
	  return expr_eval_unrecognized_opcode;
	}

      switch (op)
	{
	case op_add:
	  next = pop_next ();
	  top = next + top;
	  break;
	case op_sub:
	  next = pop_next ();
	  top = next - top;
	  break;
	case op_mul:
	  next = pop_next ();
	  top = next * top;
	  break;
	case op_div_signed:
	case op_div_unsigned:
	case op_rem_signed:
	case op_rem_unsigned:
	  if (top == 0)
	    {
	      ax_debug ("Attempted to divide by zero");
	      return expr_eval_divide_by_zero;
	    }
	  next = pop_next ();
	  if (op == op_div_signed)
	    top = ((LONGEST) next == INT64_MIN && (LONGEST) top == -1)
		    ? next
		    : (ULONGEST) ((LONGEST) next / (LONGEST) top);
	  else if (op == op_div_unsigned)
	    top = next / top;
	  else if (op == op_rem_signed)
	    top = (LONGEST) top == -1
		    ? 0
		    : (ULONGEST) ((LONGEST) next % (LONGEST) top);
	  else
	    top = next % top;
	  break;
	case op_lsh:
	  next = pop_next ();
	  top = next << (top & 63);
	  break;
	case op_rsh_signed:
	  next = pop_next ();
	  top = (ULONGEST) ((LONGEST) next >> (top & 63));
	  break;
	case op_rsh_unsigned:
	  next = pop_next ();
	  top = next >> (top & 63);
	  break;
	case op_trace:
	  next = pop_next ();
	  if (ctx->recorder != nullptr)
	    ctx->recorder->record_memory (next, top);
	  top = pop_next ();
	  break;
	case op_trace_quick:
	  if (ctx->recorder != nullptr)
	    ctx->recorder->record_memory (top, arg);
	  break;
	case op_tracenz:
	  {
	    next = pop_next ();
	    if (ctx->recorder != nullptr)
	      {
		ULONGEST n = 0;
		unsigned char c = 1;
		while (n < top && read (next + n, &c, 1) == 0)
		  {
		    n++;
		    if (c == 0)
		      break;
		  }
		ctx->recorder->record_memory (next, n);
	      }
	    top = pop_next ();
	  }
	  break;
	case op_log_not:
	  top = !top;
	  break;
	case op_bit_and:
	  next = pop_next ();
	  top &= next;
	  break;
	case op_bit_or:
	  next = pop_next ();
	  top |= next;
	  break;
	case op_bit_xor:
	  next = pop_next ();
	  top ^= next;
	  break;
	case op_bit_not:
	  top = ~top;
	  break;
	case op_equal:
	  next = pop_next ();
	  top = next == top;
	  break;
	case op_less_signed:
	  next = pop_next ();
	  top = (LONGEST) next < (LONGEST) top;
	  break;
	case op_less_unsigned:
	  next = pop_next ();
	  top = next < top;
	  break;
	case op_ext:
	  /* No bits to extend from leave nothing.  */
	  if (arg == 0)
	    top = 0;
	  else if (arg < 64)
	    {
	      ULONGEST mask = (ULONGEST) 1 << (arg - 1);
	      top &= ((ULONGEST) 1 << arg) - 1;
	      top = (top ^ mask) - mask;
	    }
	  break;
	case op_zero_ext:
	  if (arg < 64)
	    top &= ((ULONGEST) 1 << arg) - 1;
	  break;
	case op_ref8:
	  top = read_value (read, top, 1);
	  break;
	case op_ref16:
	  top = read_value (read, top, 2);
	  break;
	case op_ref32:
	  top = read_value (read, top, 4);
	  break;
	case op_ref64:
	  top = read_value (read, top, 8);
	  break;
	case op_if_goto:
	  next = top;
	  top = pop_next ();
	  if (next != 0)
	    pc = arg;
	  break;
	case op_goto:
	  pc = arg;
	  break;
	case op_const8:
	  push_top ((ULONGEST) (uint8_t) arg);
	  break;
	case op_const16:
	  push_top ((ULONGEST) (uint16_t) arg);
	  break;
	case op_const32:
	  push_top ((ULONGEST) (uint32_t) arg);
	  break;
	case op_const64:
	  push_top (arg);
	  break;
	case op_reg:
	  {
	    if (ctx->regs == nullptr
		|| (int) arg >= ctx->regs->tdesc->num_registers ())
	      stub_error ("Register %d is not available to agent "
			  "expressions",
			  (int) arg);
	    int size = ctx->regs->tdesc->reg_defs[arg].size / 8;
	    unsigned char buf[8] = {};
	    if (size != 1 && size != 2 && size != 4 && size != 8)
	      stub_internal_error (__FILE__, __LINE__,
				   "unhandled register size");
	    fetch_register_value (ctx->regs, (int) arg, buf);
	    ULONGEST v = 0;
	    for (int i = size - 1; i >= 0; i--)
	      v = (v << 8) | buf[i];
	    push_top (v);
	  }
	  break;
	case op_end:
	  ax_debug ("At end of expression, sp=%d, stack top cache=0x%s", sp,
		    phex_nz (top, 8));
	  if (result != nullptr)
	    {
	      if (sp <= 0)
		{
		  ax_debug ("Stack is empty, nothing to return");
		  return expr_eval_empty_stack;
		}
	      *result = top;
	    }
	  return expr_eval_no_error;
	case op_dup:
	  push_top (top);
	  break;
	case op_pop:
	  top = pop_next ();
	  break;
	case op_pick:
	  if ((int) arg > sp - 1 && arg != 0)
	    {
	      ax_debug ("Expression stack underflow");
	      return expr_eval_stack_underflow;
	    }
	  push_top (arg == 0 ? top : stack[sp - arg]);
	  break;
	case op_rot:
	  {
	    if (sp < 2)
	      {
		ax_debug ("Expression stack underflow");
		return expr_eval_stack_underflow;
	      }
	    ULONGEST z = top, y = stack[sp - 1], x = stack[sp - 2];
	    /* (x, y, top z) becomes (z, x, top y).  */
	    stack[sp - 2] = z;
	    stack[sp - 1] = x;
	    top = y;
	  }
	  break;
	case op_swap:
	  if (sp >= 1)
	    {
	      next = stack[sp - 1];
	      stack[sp - 1] = top;
	      top = next;
	    }
	  else
	    sp = -1;
	  break;
	case op_getv:
	  push_top (ctx->recorder != nullptr
		      ? (ULONGEST) ctx->recorder->get_variable ((int) arg)
		      : 0);
	  break;
	case op_setv:
	  if (ctx->recorder != nullptr)
	    ctx->recorder->set_variable ((int) arg, (LONGEST) top);
	  break;
	case op_tracev:
	  if (ctx->recorder != nullptr)
	    ctx->recorder->record_variable ((int) arg);
	  break;
	case op_printf:
	  {
	    ULONGEST nargs, slen;
	    if (!operand (1, &nargs) || !operand (2, &slen) || pc + slen > len)
	      {
		ax_debug ("Agent expression op 0x%x not recognized", op);
		return expr_eval_unrecognized_opcode;
	      }
	    std::string format ((const char *) b.data () + pc, slen);
	    pc += slen;
	    if (slen == 0 || format.back () != '\0')
	      stub_error ("Unterminated format string in printf bytecode");
	    /* The function and the channel.  */
	    top = pop_next ();
	    top = pop_next ();
	    std::vector<ULONGEST> args (nargs);
	    for (ULONGEST i = 0; i < nargs; i++)
	      {
		args[i] = top;
		top = pop_next ();
	      }
	    /* Arguments that were never pushed: nothing is printed.  */
	    if (sp < 0)
	      {
		ax_debug ("Expression stack underflow");
		return expr_eval_stack_underflow;
	      }
	    agent_printf (format.c_str (), (int) nargs, args.data (), read);
	  }
	  break;
	default:
	  ax_debug ("Agent expression op 0x%x valid, but not handled", op);
	  return expr_eval_empty_expression;
	}

      if (sp > stack_size - 2)
	{
	  ax_debug ("Expression stack overflow");
	  return expr_eval_stack_overflow;
	}
      if (sp < 0)
	{
	  ax_debug ("Expression stack underflow");
	  return expr_eval_stack_underflow;
	}
      ax_debug ("Op %s -> sp=%d, top=0x%s", op_names[op], sp,
		phex_nz (top, 8));
    }
}
