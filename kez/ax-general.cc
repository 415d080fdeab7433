/* Agent expressions: the buffer, the emitters, the analysis that checks
   an expression before it is sent, and the text form.  */

#include "defs.h"
#include "ax.h"
#include "cleanups.h"
#include "kezarch.h"
#include "utils.h"
#include "common/print-utils.h"

#include <cstring>
#include <vector>

// Bytecode collects in one growable byte array: emitters make room through ax_grow, store an
// opcode with its operands most significant byte first, and advance len. The table gives the
// operand widths and stack effects by which ax_disassemble and ax_analyse step from one
// instruction to the next. A jump takes two calls, ax_emit_jump and later ax_label, and has to be
// labelled before ax_analyse runs. Emitters raise an error on an operand that does not fit, while
// ax_analyse records what is wrong in the flaw field and returns.
const struct aop_map aop_map[] = {
  { nullptr, 0, 0, 0, 0 },
#define DEFOP(NAME, SIZE, DATA_SIZE, CONSUMED, PRODUCED, VALUE)               \
  { #NAME, SIZE, DATA_SIZE, CONSUMED, PRODUCED },
#include "common/ax-ops.def"
#undef DEFOP
};

// Rows are found by opcode value alone, and DEFOP drops its VALUE argument here, so the entries of
// ax-ops.def must stay in opcode order without gaps. The empty first row takes up value 0, which
// aop_valid refuses.
static_assert (sizeof (aop_map) / sizeof (aop_map[0]) == aop_last,
	       "one row for every opcode");

/* Whether OP names an instruction.  */
static bool
aop_valid (int op)
{
  return op > 0 && op < aop_last;
}

// The zeroed structure starts with no code and with tracing off. The register mask is zeroed too,
// so that no register counts as collected, while buf can stay unset because len is 0. The caller
// owns the result and releases it with agent_expr_free.
struct agent_expr *
agent_expr_new (CORE_ADDR scope, struct kezarch *arch)
{
  struct agent_expr *x
    = (struct agent_expr *) mem_zalloc_checked (sizeof (struct agent_expr));
  x->size = 1;
  x->buf = (kez_byte *) mem_alloc_checked (x->size);
  x->arch = arch;
  x->scope = scope;
  x->reg_mask_len = 1;
  x->reg_mask = (kez_byte *) mem_zalloc_checked (x->reg_mask_len);
  return x;
}

void
agent_expr_free (struct agent_expr *x)
{
  if (x == nullptr)
    return;
  mem_free (x->buf);
  mem_free (x->reg_mask);
  mem_free (x);
}

static void
agent_expr_free_action (void *x)
{
  agent_expr_free ((struct agent_expr *) x);
}

// Puts X on the cleanup chain, so that an error raised while it is being built frees it. The
// caller runs the cleanup when it is done with X, or discards it when X is handed on.
struct cleanup *
agent_expr_free_later (struct agent_expr *x)
{
  return cleanup_push (agent_expr_free_action, x);
}

/* Make room for N more bytes.  */
static void
ax_grow (struct agent_expr *x, int n)
{
  if (x->len + n > x->size)
    {
      // Doubling keeps a run of short appends cheap. Where doubling is not enough, some slack is
      // added: 13 bytes wanted from a one-byte buffer give 13 + 10 = 23. The buffer may move here,
      // so a pointer into it must not be kept across an emitter call.
      long wanted = (long) x->len + n;
      long size = 2L * x->size;
      if (size < wanted)
	size = wanted + 10;
      if (size > INT32_MAX)
	raise_error ("Agent expression too long.");
      x->buf = (kez_byte *) mem_realloc_checked (x->buf, size);
      x->size = (int) size;
    }
}

/* Append the N low bytes of L, most significant first.  */
static void
append_const (struct agent_expr *x, LONGEST l, int n)
{
  ax_grow (x, n);
  for (int i = n - 1; i >= 0; i--)
    {
      x->buf[x->len + i] = (kez_byte) (l & 0xff);
      l >>= 8;
    }
  x->len += n;
}

// The reverse of append_const: the bytes 01 2c read back as 300. The result is unsigned, so a
// caller that wants a negative operand has to extend it itself.
ULONGEST
read_const (struct agent_expr *x, int o, int n)
{
  if (o < 0 || n < 0 || (long) o + n > x->len)
    raise_error ("KEZ bug: ax-general (read_const): incomplete constant");
  ULONGEST accum = 0;
  for (int i = 0; i < n; i++)
    accum = (accum << 8) | x->buf[o + i];
  return accum;
}

void
ax_emit_op (struct agent_expr *x, kez_byte op)
{
  ax_grow (x, 1);
  x->buf[x->len++] = op;
}

// The bit count travels in a single operand byte, which is where the limit of 255 comes from.
static void
generic_ext (struct agent_expr *x, enum agent_op op, int n)
{
  if (n < 0 || n > 255)
    raise_error ("KEZ bug: ax-general (generic_ext): bit count out of range");
  ax_grow (x, 2);
  x->buf[x->len++] = op;
  x->buf[x->len++] = (kez_byte) n;
}

void
ax_emit_sign_ext (struct agent_expr *x, int bits)
{
  generic_ext (x, aop_ext, bits);
}

void
ax_emit_zero_ext (struct agent_expr *x, int bits)
{
  generic_ext (x, aop_zero_ext, bits);
}

void
ax_trace_quick (struct agent_expr *x, int size)
{
  if (size < 0 || size > 255)
    raise_error ("KEZ bug: ax-general (ax_trace_quick): size out of range "
		 "for trace_quick");
  ax_grow (x, 2);
  x->buf[x->len++] = aop_trace_quick;
  x->buf[x->len++] = (kez_byte) size;
}

void
ax_pick (struct agent_expr *x, int depth)
{
  if (depth < 0 || depth > 255)
    raise_error ("KEZ bug: ax-general (ax_pick): stack depth out of range");
  ax_grow (x, 2);
  x->buf[x->len++] = aop_pick;
  x->buf[x->len++] = (kez_byte) depth;
}

// Returns the offset of the two operand bytes, not of the opcode, for ax_label to fill in. With
// len at 10 the opcode goes to 10, the operand to 11 and 12, len becomes 13 and the result is 11.
// The operand holds 0xffff until then.
int
ax_emit_jump (struct agent_expr *x, kez_byte op)
{
  ax_grow (x, 3);
  x->buf[x->len] = op;
  x->buf[x->len + 1] = 0xff;
  x->buf[x->len + 2] = 0xff;
  x->len += 3;
  return x->len - 2;
}

// PATCH is what ax_emit_jump returned. A target of 0xffff is refused because that value marks a
// jump still without a label. TARGET may equal x->len, meaning the next instruction to be emitted;
// one must then follow, or ax_analyse reports a bad jump.
void
ax_label (struct agent_expr *x, int patch, int target)
{
  if (target < 0 || target >= 0xffff)
    raise_error ("KEZ bug: ax-general (ax_label): label target out of "
		 "range");
  kez_assert (patch >= 0 && patch + 2 <= x->len);
  x->buf[patch] = (kez_byte) ((target >> 8) & 0xff);
  x->buf[patch + 1] = (kez_byte) (target & 0xff);
}

// Picks the shortest constant whose signed range holds VALUE. 100 takes const8; 200 is above 127
// and takes const16 with bytes 00 c8; -5 takes const8 with byte fb. A negative value in a short
// form is followed by a sign extension to restore its upper bits, which the eight-byte form does
// not need.
void
ax_const_int (struct agent_expr *x, LONGEST value)
{
  static const enum agent_op ops[] = { aop_const8, aop_const16, aop_const32 };
  int op;
  for (op = 0; op < 3; op++)
    {
      int bits = 8 << op;
      LONGEST lim = (LONGEST) 1 << (bits - 1);
      if (-lim <= value && value < lim)
	break;
    }
  int size = op < 3 ? 1 << op : 8;
  ax_emit_op (x, op < 3 ? ops[op] : aop_const64);
  append_const (x, value, size);
  if (size < 8 && value < 0)
    ax_emit_sign_ext (x, size * 8);
}

void
ax_const_d (struct agent_expr *, LONGEST)
{
  raise_error ("KEZ bug: ax-general (ax_const_d): floating point not "
	       "supported yet");
}

void
ax_reg (struct agent_expr *x, int reg)
{
  // Numbers from kezarch_num_regs upwards are pseudo-registers with no raw number to put in the
  // operand. The architecture emits its own code for them, and a nonzero result from its hook
  // means failure.
  if (x->arch != nullptr && reg >= kezarch_num_regs (x->arch))
    {
      if (!kezarch_ax_pseudo_register_push_stack_p (x->arch))
	raise_error ("'%s' is a pseudo-register; KEZ cannot yet trace its "
		     "contents.",
		     kezarch_register_name (x->arch, reg));
      if (kezarch_ax_pseudo_register_push_stack (x->arch, x, reg))
	raise_error ("Trace '%s' failed.",
		     kezarch_register_name (x->arch, reg));
      return;
    }
  if (reg < 0 || reg >= (1 << 16))
    raise_error ("KEZ bug: ax-general (ax_reg): register number out of "
		 "range");
  ax_grow (x, 3);
  x->buf[x->len] = aop_reg;
  x->buf[x->len + 1] = (kez_byte) ((reg >> 8) & 0xff);
  x->buf[x->len + 2] = (kez_byte) (reg & 0xff);
  x->len += 3;
}

void
ax_collect_register (struct agent_expr *x, int reg)
{
  if (x->arch != nullptr && reg >= kezarch_num_regs (x->arch))
    {
      if (!kezarch_ax_pseudo_register_collect_p (x->arch))
	raise_error ("'%s' is a pseudo-register; KEZ cannot yet trace its "
		     "contents.",
		     kezarch_register_name (x->arch, reg));
      if (kezarch_ax_pseudo_register_collect (x->arch, x, reg))
	raise_error ("Trace '%s' failed.",
		     kezarch_register_name (x->arch, reg));
      return;
    }
  if (reg < 0 || reg >= (1 << 16))
    raise_error ("KEZ bug: ax-general (ax_reg): register number out of "
		 "range");
  // One bit for each register: 19 is bit 3 of byte 2. A one-byte mask then grows to three bytes,
  // and the new ones are cleared because reallocation leaves them undefined.
  int byte = reg / 8;
  if (byte >= x->reg_mask_len)
    {
      int new_len = byte + 1;
      x->reg_mask = (kez_byte *) mem_realloc_checked (x->reg_mask, new_len);
      memset (x->reg_mask + x->reg_mask_len, 0, new_len - x->reg_mask_len);
      x->reg_mask_len = new_len;
    }
  x->reg_mask[byte] |= 1 << (reg % 8);
}

void
ax_tsv (struct agent_expr *x, enum agent_op op, int num)
{
  if (num < 0 || num >= (1 << 16))
    raise_internal_error (__FILE__, __LINE__,
			  "ax-general (ax_tsv): variable number is %d, out "
			  "of range",
			  num);
  ax_grow (x, 3);
  x->buf[x->len] = op;
  x->buf[x->len + 1] = (kez_byte) ((num >> 8) & 0xff);
  x->buf[x->len + 2] = (kez_byte) (num & 0xff);
  x->len += 3;
}

void
ax_string (struct agent_expr *x, const char *str, int slen)
{
  if (slen < 0 || slen > 0xffff)
    raise_internal_error (__FILE__, __LINE__,
			  "ax-general (ax_string): string length is %d, out "
			  "of allowed range",
			  slen);
  // The stored length counts the terminating NUL: "%d" is written as 00 03, then the two
  // characters and a zero byte. STR itself needs no terminator, since SLEN bytes are copied.
  append_const (x, slen + 1, 2);
  ax_grow (x, slen + 1);
  memcpy (x->buf + x->len, str, slen);
  x->buf[x->len + slen] = '\0';
  x->len += slen + 1;
}

/* The bytes that follow the opcode at offset I, counting the variable
   part of printf; -1 when they run past the end.  */
static long
instruction_operand_bytes (struct agent_expr *x, int i)
{
  int op = x->buf[i];
  long operands = aop_map[op].op_size;
  if (op == aop_printf)
    {
      /* The argument count, the string length and the string.  */
      if ((long) i + 4 > x->len)
	return -1;
      // Three fixed bytes come before the string, so a stored length of 3 makes 6 operand bytes
      // and the next instruction starts 7 bytes after the opcode.
      operands = 3 + (long) read_const (x, i + 2, 2);
    }
  if ((long) i + 1 + operands > x->len)
    return -1;
  return operands;
}

// Also prints expressions that ax_analyse would refuse. After an unknown opcode it goes on at the
// next byte, but a truncated instruction ends the listing, since nothing tells where another would
// start.
void
ax_disassemble (struct ui_file *f, struct agent_expr *x)
{
  stream_printf (f, "Scope: %s\n",
		 x->arch != nullptr ? format_target_address (x->arch, x->scope)
				    : address_hex_text (x->scope));
  stream_printf (f, "Reg mask:");
  for (int i = 0; i < x->reg_mask_len; i++)
    stream_printf (f, " %02x", x->reg_mask[i]);
  stream_printf (f, "\n");

  for (int i = 0; i < x->len;)
    {
      int op = x->buf[i];
      if (!aop_valid (op))
	{
	  stream_printf (f, "%3d  <bad opcode %02x>\n", i, op);
	  i++;
	  continue;
	}
      long operands = instruction_operand_bytes (x, i);
      if (operands < 0)
	{
	  stream_printf (f, "%3d  <incomplete opcode %s>\n", i,
			 aop_map[op].name);
	  break;
	}
      stream_printf (f, "%3d  %s", i, aop_map[op].name);
      if (op == aop_printf)
	{
	  int nargs = x->buf[i + 1];
	  int slen = (int) read_const (x, i + 2, 2);
	  std::string format ((const char *) x->buf + i + 4,
			      slen > 0 ? slen - 1 : 0);
	  stream_printf (f, " \"%s\", %d args", format.c_str (), nargs);
	}
      else if (operands > 0)
	stream_printf (
	  f, " %s",
	  plongest ((LONGEST) read_const (x, i + 1, (int) operands)));
      stream_printf (f, "\n");
      i += 1 + (int) operands;
    }
}

// Walks the code once in address order, following the stack height. It stops at the first flaw, so
// the height and size fields then cover just the part already walked, and final_height is written
// only when no flaw is found.
void
ax_analyse (struct agent_expr *x)
{
  std::vector<char> targets (x->len), boundary (x->len);
  std::vector<int> heights (x->len);
  int height = 0;

  x->max_height = x->min_height = 0;
  x->max_data_size = 0;
  x->flaw = agent_flaw_none;

  for (int i = 0; i < x->len;)
    {
      int op = x->buf[i];
      if (!aop_valid (op))
	{
	  x->flaw = agent_flaw_bad_instruction;
	  return;
	}
      const struct aop_map *m = &aop_map[op];
      long operands = instruction_operand_bytes (x, i);
      if (operands < 0)
	{
	  x->flaw = agent_flaw_incomplete_instruction;
	  return;
	}
      if (targets[i] && heights[i] != height)
	{
	  x->flaw = agent_flaw_height_mismatch;
	  return;
	}
      boundary[i] = 1;
      heights[i] = height;

      // Operands are popped before results are pushed, so the low point lies between the two. At
      // height 1, an instruction that consumes two and produces one dips to -1 and ends at 0.
      if (height - m->consumed < x->min_height)
	x->min_height = height - m->consumed;
      height += m->produced - m->consumed;
      if (height > x->max_height)
	x->max_height = height;
      if (m->data_size > x->max_data_size)
	x->max_data_size = m->data_size;

      if (op == aop_goto || op == aop_if_goto)
	{
	  int target = (int) read_const (x, i + 1, 2);
	  if (target >= x->len)
	    {
	      x->flaw = agent_flaw_bad_jump;
	      return;
	    }
	  // Code reached by several paths must find the same height on each of them. A backward target
	  // has been walked already and is compared with its recorded height; a forward one is
	  // compared when the walk gets there.
	  if ((targets[target] || boundary[target])
	      && heights[target] != height)
	    {
	      x->flaw = agent_flaw_height_mismatch;
	      return;
	    }
	  targets[target] = 1;
	  heights[target] = height;
	}

      // Control does not fall through a goto, so the height after its three bytes can come only
      // from an earlier jump to that place. Without one the height is unknown, and the code counts
      // as a hole.
      if (op == aop_goto && i + 3 < x->len)
	{
	  if (!targets[i + 3])
	    {
	      x->flaw = agent_flaw_hole;
	      return;
	    }
	  height = heights[i + 3];
	}

      if (op == aop_reg)
	ax_collect_register (x, (int) read_const (x, i + 1, 2));

      i += 1 + (int) operands;
    }

  // This has to wait until the walk is over: whether a forward target is the start of an
  // instruction or the middle of one is not known before then.
  for (int i = 0; i < x->len; i++)
    if (targets[i] && !boundary[i])
      {
	x->flaw = agent_flaw_bad_jump;
	return;
      }
  x->final_height = height;
}
