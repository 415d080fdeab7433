/* The DWARF expression evaluator: every operation with its stack effect
   and its errors, pieces, the whole-expression patterns, and mutated
   expressions that must end in an error.  */

#include "test-arch.h"
#include "dwarf2expr.h"
#include "cleanups.h"
#include "exceptions.h"
#include "findvar.h"
#include "keztypes.h"
#include "utils.h"
#include "value.h"

#include <gtest/gtest.h>

#include <ctime>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace
{

typedef std::vector<kez_byte> bytes;

#define LIT(n) ((kez_byte) (DW_OP_lit0 + (n)))
#define REG(n) ((kez_byte) (DW_OP_reg0 + (n)))
#define BREG(n) ((kez_byte) (DW_OP_breg0 + (n)))

/* A client over a recorded register file and memory image.  */
struct test_client
{
  std::map<int, ULONGEST> regs;
  std::map<CORE_ADDR, kez_byte> memory;
  bytes frame_base;
  CORE_ADDR cfa = 0;
  std::vector<CORE_ADDR> tls_offsets;
  std::vector<std::pair<int, ULONGEST>> entry_values;
  std::map<ULONGEST, bytes> dies;
  struct kezarch *arch = nullptr;
};

CORE_ADDR
client_reg_address (void *baton, int regnum)
{
  test_client *c = (test_client *) baton;
  auto it = c->regs.find (regnum);
  if (it == c->regs.end ())
    error_throw (ERR_NOT_AVAILABLE, "register %d is not available", regnum);
  return it->second;
}

struct value *
client_reg_value (void *baton, struct type *type, int regnum)
{
  return value_from_integer (type,
			     (LONGEST) client_reg_address (baton, regnum));
}

void
client_memory (void *baton, kez_byte *buf, CORE_ADDR addr, size_t len)
{
  test_client *c = (test_client *) baton;
  for (size_t i = 0; i < len; i++)
    {
      auto it = c->memory.find (addr + i);
      if (it == c->memory.end ())
	error_throw (ERR_MEMORY, "Cannot access memory at address %s",
		     hex_string ((LONGEST) (addr + i)));
      buf[i] = it->second;
    }
}

void
client_frame_base (void *baton, const kez_byte **start, size_t *len)
{
  test_client *c = (test_client *) baton;
  *start = c->frame_base.data ();
  *len = c->frame_base.size ();
}

CORE_ADDR
client_cfa (void *baton)
{
  return ((test_client *) baton)->cfa;
}

CORE_ADDR
client_tls (void *baton, CORE_ADDR offset)
{
  ((test_client *) baton)->tls_offsets.push_back (offset);
  return 0x700000 + offset;
}

void
client_call (struct dwarf_expr_state *ctx, ULONGEST die)
{
  test_client *c = (test_client *) ctx->baton;
  auto it = c->dies.find (die);
  if (it == c->dies.end ())
    raise_error ("no DIE");
  dwarf_expr_eval (ctx, it->second.data (), it->second.size ());
}

void
client_entry (struct dwarf_expr_state *ctx, int kind, ULONGEST reg, int deref)
{
  test_client *c = (test_client *) ctx->baton;
  c->entry_values.push_back ({ kind * 1000 + deref, reg });
  expr_stack_push_address (ctx, 0xe0 + reg, 0);
}

CORE_ADDR
client_addr_index (void *, unsigned int index)
{
  return 0x1000 * (index + 1);
}

const struct dwarf_expr_client_ops test_ops = {
  client_reg_address, client_reg_value,	 client_memory,
  client_frame_base,  client_cfa,	 reject_frame_pc,
  client_tls,	      client_call,	 nullptr,
  client_entry,	      client_addr_index,
};

/* What an evaluation left.  */
struct outcome
{
  std::string error;
  int error_code = 0;
  std::vector<LONGEST> stack; /* top first */
  std::vector<int> flags;
  enum dwarf_value_location location = LOCATION_MEMORY;
  int initialized = 1;
  std::vector<struct dwarf_location_piece> pieces;
};

class DwarfExprTest : public ::testing::Test
{
protected:
  void
  SetUp () override
  {
    test_arch::setup ();
    arch = test_find_arch ("i386:x86-64", KEZ_OSABI_CYGWIN);
    ASSERT_NE (arch, nullptr);
    client.arch = arch;
    client.regs[6] = 0x8000;
    client.regs[7] = 0x7ff0;
    for (int i = 0; i < 16; i++)
      client.memory[0x8000 + i] = (kez_byte) (0x10 + i);
  }

  outcome
  run (const bytes &expr, int addr_size = 8,
       const struct dwarf_expr_client_ops *ops = &test_ops)
  {
    outcome out;
    struct value *mark = value_chain_mark ();
    struct dwarf_expr_state *ctx = expr_context_new ();
    ctx->arch = arch;
    ctx->addr_size = addr_size;
    ctx->ref_addr_size = 4;
    ctx->offset = 0x10000;
    ctx->baton = &client;
    ctx->funcs = ops;
    std::string message;
    struct exception_record rec = test_run_caught (
      [&] () {
	dwarf_expr_eval (ctx, expr.data (), expr.size ());
	for (int i = 0; i < ctx->stack_len; i++)
	  {
	    struct value *v = expr_stack_fetch (ctx, i);
	    out.stack.push_back (value_to_long (v));
	    out.flags.push_back (expr_stack_fetch_flag (ctx, i));
	  }
      },
      &message);
    out.error = message;
    out.error_code = rec.reason != 0 ? rec.error : 0;
    out.location = ctx->location;
    out.initialized = ctx->initialized;
    out.pieces.assign (ctx->pieces, ctx->pieces + ctx->num_pieces);
    expr_context_free (ctx);
    value_free_to_mark (mark);
    return out;
  }

  struct kezarch *arch = nullptr;
  test_client client;
};

/* Little-endian operand bytes.  */
bytes
le (ULONGEST v, int n)
{
  bytes b;
  for (int i = 0; i < n; i++)
    b.push_back ((kez_byte) (v >> (8 * i)));
  return b;
}

bytes
cat (std::initializer_list<bytes> parts)
{
  bytes r;
  for (const bytes &p : parts)
    r.insert (r.end (), p.begin (), p.end ());
  return r;
}

struct op_case
{
  const char *what;
  bytes expr;
  /* Expected stack, top first, when no error.  */
  std::vector<LONGEST> stack;
  /* Expected error text, or empty.  */
  const char *error;
};

TEST_F (DwarfExprTest, OperationTable)
{
  const op_case cases[] = {
    { "empty", {}, {}, "" },
    { "lit0", { DW_OP_lit0 }, { 0 }, "" },
    { "lit31", { DW_OP_lit31 }, { 31 }, "" },
    { "addr relocated",
      cat ({ { DW_OP_addr }, le (0x400000, 8) }),
      { 0x410000 },
      "" },
    { "addr short",
      { DW_OP_addr, 1, 2 },
      {},
      "DWARF expression error: ran off end of buffer reading 8-byte "
      "operand" },
    { "const1u", { DW_OP_const1u, 0xff }, { 255 }, "" },
    { "const1s", { DW_OP_const1s, 0xff }, { -1 }, "" },
    { "const2u", { DW_OP_const2u, 0x34, 0x12 }, { 0x1234 }, "" },
    { "const2s", { DW_OP_const2s, 0x00, 0x80 }, { -32768 }, "" },
    { "const4u",
      cat ({ { DW_OP_const4u }, le (0xfffffffe, 4) }),
      { 0xfffffffe },
      "" },
    { "const4s", cat ({ { DW_OP_const4s }, le (0xfffffffe, 4) }), { -2 }, "" },
    { "const8u",
      cat ({ { DW_OP_const8u }, le (0x123456789a, 8) }),
      { 0x123456789a },
      "" },
    { "const8s short",
      { DW_OP_const8s, 1 },
      {},
      "DWARF expression error: ran off end of buffer reading 8-byte "
      "operand" },
    { "constu", { DW_OP_constu, 0xe5, 0x8e, 0x26 }, { 624485 }, "" },
    { "consts", { DW_OP_consts, 0x7f }, { -1 }, "" },
    { "constu cut",
      { DW_OP_constu, 0x80 },
      {},
      "DWARF expression error: ran off end of buffer reading uleb128 "
      "value" },
    { "consts cut",
      { DW_OP_consts, 0x80 },
      {},
      "DWARF expression error: ran off end of buffer reading sleb128 "
      "value" },
    { "dup", { DW_OP_lit1, DW_OP_dup }, { 1, 1 }, "" },
    { "dup empty",
      { DW_OP_dup },
      {},
      "Asked for position 0 of stack, stack only has 0 elements on it." },
    { "drop", { DW_OP_lit1, LIT (2), DW_OP_drop }, { 1 }, "" },
    { "drop empty", { DW_OP_drop }, {}, "dwarf expression stack underflow" },
    { "over", { DW_OP_lit1, LIT (2), DW_OP_over }, { 1, 2, 1 }, "" },
    { "over short",
      { DW_OP_lit1, DW_OP_over },
      {},
      "Asked for position 1 of stack, stack only has 1 elements on it." },
    { "pick",
      { DW_OP_lit1, LIT (2), LIT (3), DW_OP_pick, 2 },
      { 1, 3, 2, 1 },
      "" },
    { "pick 5 of 3",
      { DW_OP_lit1, LIT (2), LIT (3), DW_OP_pick, 5 },
      {},
      "Asked for position 5 of stack, stack only has 3 elements on it." },
    { "pick no operand",
      { DW_OP_lit1, DW_OP_pick },
      {},
      "DWARF expression error: ran off end of buffer reading 1-byte "
      "operand" },
    { "swap", { DW_OP_lit1, LIT (2), DW_OP_swap }, { 1, 2 }, "" },
    { "swap short",
      { DW_OP_lit1, DW_OP_swap },
      {},
      "Not enough elements for DW_OP_swap.  Need 2, have 1." },
    { "rot", { DW_OP_lit1, LIT (2), LIT (3), DW_OP_rot }, { 2, 1, 3 }, "" },
    { "rot short",
      { DW_OP_lit1, LIT (2), DW_OP_rot },
      {},
      "Not enough elements for DW_OP_rot.  Need 3, have 2." },
    { "deref",
      cat ({ { DW_OP_const2u }, le (0x8000, 2), { DW_OP_deref } }),
      { 0x1716151413121110 },
      "" },
    { "deref_size 2",
      cat ({ { DW_OP_const2u }, le (0x8000, 2), { DW_OP_deref_size, 2 } }),
      { 0x1110 },
      "" },
    { "deref unreadable",
      { DW_OP_lit1, DW_OP_deref },
      {},
      "Cannot access memory at address 0x1" },
    { "deref empty",
      { DW_OP_deref },
      {},
      "Asked for position 0 of stack, stack only has 0 elements on it." },
    { "abs", { LIT (3), DW_OP_neg, DW_OP_abs }, { 3 }, "" },
    { "abs positive", { LIT (3), DW_OP_abs }, { 3 }, "" },
    { "neg", { LIT (3), DW_OP_neg }, { -3 }, "" },
    { "not", { DW_OP_lit0, DW_OP_not }, { -1 }, "" },
    { "plus_uconst", { LIT (3), DW_OP_plus_uconst, 0x80, 0x01 }, { 131 }, "" },
    { "plus_uconst empty",
      { DW_OP_plus_uconst, 1 },
      {},
      "Asked for position 0 of stack, stack only has 0 elements on it." },
    { "plus", { LIT (3), LIT (4), DW_OP_plus }, { 7 }, "" },
    { "minus", { DW_OP_lit1, LIT (2), DW_OP_minus }, { -1 }, "" },
    { "mul", { LIT (3), LIT (4), DW_OP_mul }, { 12 }, "" },
    { "div", { LIT (3), DW_OP_neg, LIT (2), DW_OP_div }, { -1 }, "" },
    { "div by zero",
      { LIT (3), DW_OP_lit0, DW_OP_div },
      {},
      "Division by zero" },
    { "mod unsigned",
      { DW_OP_lit1, DW_OP_neg, LIT (3), DW_OP_mod },
      { 0 },
      "" },
    { "mod", { LIT (7), LIT (3), DW_OP_mod }, { 1 }, "" },
    { "and", { LIT (7), LIT (12), DW_OP_and }, { 4 }, "" },
    { "or", { LIT (5), LIT (10), DW_OP_or }, { 15 }, "" },
    { "xor", { LIT (7), LIT (5), DW_OP_xor }, { 2 }, "" },
    { "shl", { DW_OP_lit1, LIT (4), DW_OP_shl }, { 16 }, "" },
    { "shr logical",
      { DW_OP_lit1, DW_OP_neg, DW_OP_const1u, 60, DW_OP_shr },
      { 15 },
      "" },
    { "shra", { LIT (16), DW_OP_neg, LIT (2), DW_OP_shra }, { -4 }, "" },
    { "plus underflow",
      { DW_OP_lit1, DW_OP_plus },
      {},
      "Asked for position 0 of stack, stack only has 0 elements on it." },
    { "eq", { LIT (2), LIT (2), DW_OP_eq }, { 1 }, "" },
    { "ne", { LIT (2), LIT (2), DW_OP_ne }, { 0 }, "" },
    { "lt signed",
      { DW_OP_lit1, DW_OP_neg, DW_OP_lit0, DW_OP_lt },
      { 1 },
      "" },
    { "gt", { DW_OP_lit1, DW_OP_lit0, DW_OP_gt }, { 1 }, "" },
    { "le", { DW_OP_lit1, DW_OP_lit1, DW_OP_le }, { 1 }, "" },
    { "ge", { DW_OP_lit0, DW_OP_lit1, DW_OP_ge }, { 0 }, "" },
    { "skip", { DW_OP_skip, 1, 0, DW_OP_lit1, LIT (2) }, { 2 }, "" },
    { "skip to end", { LIT (3), DW_OP_skip, 0, 0 }, { 3 }, "" },
    { "skip outside",
      { DW_OP_skip, 5, 0 },
      {},
      "DWARF expression error: branch target outside the expression" },
    { "skip before start",
      { DW_OP_skip, 0xf0, 0xff },
      {},
      "DWARF expression error: branch target outside the expression" },
    { "bra taken",
      { DW_OP_lit1, DW_OP_bra, 1, 0, LIT (5), LIT (6) },
      { 6 },
      "" },
    { "bra not taken",
      { DW_OP_lit0, DW_OP_bra, 1, 0, LIT (5), LIT (6) },
      { 6, 5 },
      "" },
    { "bra empty",
      { DW_OP_bra, 0, 0 },
      {},
      "Asked for position 0 of stack, stack only has 0 elements on it." },
    { "skip loops",
      { DW_OP_skip, 0xfd, 0xff },
      {},
      "DWARF expression error: more than 100000 operations executed; the "
      "expression loops" },
    { "nop", { DW_OP_nop, DW_OP_lit1, DW_OP_nop }, { 1 }, "" },
    { "breg", { BREG (6), 0x78 }, { 0x7ff8 }, "" },
    { "bregx", { DW_OP_bregx, 7, 0x10 }, { 0x8000 }, "" },
    { "breg unavailable",
      { DW_OP_breg0 + 3, 0 },
      {},
      "register 3 is not available" },
    { "call_frame_cfa", { DW_OP_call_frame_cfa }, { 0x9000 }, "" },
    { "call2", { DW_OP_call2, 0x20, 0, DW_OP_lit1, DW_OP_plus }, { 8 }, "" },
    { "call4 missing", { DW_OP_call4, 0x21, 0, 0, 0 }, {}, "no DIE" },
    { "call2 short",
      { DW_OP_call2, 0x20 },
      {},
      "DWARF expression error: ran off end of buffer reading 2-byte "
      "operand" },
    { "addr_index", { DW_OP_GNU_addr_index, 1 }, { 0x12000 }, "" },
    { "const_index", { DW_OP_GNU_const_index, 1 }, { 0x2000 }, "" },
    { "tls",
      cat ({ { DW_OP_addr }, le (0x10, 8), { DW_OP_GNU_push_tls_address } }),
      { 0x700010 },
      "" },
    { "const_type untyped",
      { DW_OP_GNU_const_type, 1, 4, 0x78, 0x56, 0x34, 0x12 },
      { 0x12345678 },
      "" },
    { "const_type short",
      { DW_OP_GNU_const_type, 1, 4, 0x78 },
      {},
      "DWARF expression error: ran off end of buffer reading 4-byte "
      "operand" },
    { "regval_type", { DW_OP_GNU_regval_type, 6, 1 }, { 0x8000 }, "" },
    { "convert to address type",
      { LIT (3), DW_OP_GNU_convert, 0 },
      { 3 },
      "" },
    { "reinterpret same type",
      { LIT (3), DW_OP_GNU_reinterpret, 0 },
      { 3 },
      "" },
    { "unknown opcode",
      { 0xff },
      {},
      "Unhandled dwarf expression opcode 0xff" },
    { "xderef refused",
      { DW_OP_lit0, DW_OP_xderef },
      {},
      "Unhandled dwarf expression opcode 0x18" },
    { "call_ref refused",
      { DW_OP_call_ref },
      {},
      "Unhandled dwarf expression opcode 0x9a" },
    { "reg not alone",
      { DW_OP_reg0, DW_OP_lit1 },
      {},
      "DWARF-2 expression error: DW_OP_reg operations must be used either "
      "alone or in conjunction with DW_OP_piece or DW_OP_bit_piece." },
    { "regx not alone",
      { DW_OP_regx, 3, DW_OP_GNU_uninit },
      {},
      "DWARF-2 expression error: `DW_OP_regx' operations must be used "
      "either alone or in conjunction with DW_OP_piece or "
      "DW_OP_bit_piece." },
    { "stack_value not last",
      { DW_OP_lit1, DW_OP_stack_value, DW_OP_lit1 },
      {},
      "DWARF-2 expression error: `DW_OP_stack_value' operations must be "
      "used either alone or in conjunction with DW_OP_piece or "
      "DW_OP_bit_piece." },
    { "uninit not last",
      { DW_OP_lit1, DW_OP_GNU_uninit, DW_OP_nop },
      {},
      "DWARF-2 expression error: DW_OP_GNU_uninit must always be the very "
      "last op." },
    { "implicit_value short",
      { DW_OP_implicit_value, 4, 1, 2 },
      {},
      "DW_OP_implicit_value: too few bytes available." },
    { "entry_value short",
      { DW_OP_GNU_entry_value, 4, DW_OP_reg0 },
      {},
      "DW_OP_GNU_entry_value: too few bytes available." },
    { "entry_value of a constant",
      { DW_OP_GNU_entry_value, 1, DW_OP_lit0 },
      {},
      "DWARF-2 expression error: DW_OP_GNU_entry_value is supported only "
      "for single DW_OP_reg* or for DW_OP_breg*(0)+DW_OP_deref*" },
    { "fbreg", { DW_OP_fbreg, 0x70 }, { 0x7ff0 }, "" },
  };
  client.frame_base = { BREG (6), 0 };
  client.cfa = 0x9000;
  client.dies[0x20] = { LIT (7) };
  for (const op_case &c : cases)
    {
      outcome out = run (c.expr);
      EXPECT_EQ (out.error, c.error) << c.what;
      if (c.error[0] == '\0')
	{
	  EXPECT_EQ (out.stack, c.stack) << c.what;
	}
    }
}

TEST_F (DwarfExprTest, StackMemoryFlagsAndLocations)
{
  client.frame_base = { BREG (7), 0 };
  client.cfa = 0x9000;
  outcome out = run ({ DW_OP_fbreg, 8, DW_OP_dup, DW_OP_lit1, DW_OP_over,
		       DW_OP_call_frame_cfa, DW_OP_pick, 3 });
  ASSERT_EQ (out.error, "");
  EXPECT_EQ (out.stack, (std::vector<LONGEST>{ 0x7ff8, 0x9000, 0x7ff8, 1,
					       0x7ff8, 0x7ff8 }));
  EXPECT_EQ (out.flags, (std::vector<int>{ 1, 1, 1, 0, 1, 1 }));
  EXPECT_EQ (out.location, LOCATION_MEMORY);

  /* A frame base in a register.  */
  client.frame_base = { REG (6) };
  out = run ({ DW_OP_fbreg, 4 });
  EXPECT_EQ (out.stack, (std::vector<LONGEST>{ 0x8004 }));
  client.frame_base = { DW_OP_lit1, DW_OP_stack_value };
  out = run ({ DW_OP_fbreg, 4 });
  EXPECT_EQ (out.error, "Not implemented: computing frame base using "
			"explicit value operator");

  out = run ({ REG (3) });
  EXPECT_EQ (out.location, LOCATION_REGISTER);
  EXPECT_EQ (out.stack, (std::vector<LONGEST>{ 3 }));
  out = run ({ REG (3), DW_OP_GNU_uninit });
  EXPECT_EQ (out.error, "");
  EXPECT_EQ (out.initialized, 0);
  out = run ({ DW_OP_regx, 0x21 });
  EXPECT_EQ (out.location, LOCATION_REGISTER);
  EXPECT_EQ (out.stack, (std::vector<LONGEST>{ 33 }));
  out = run ({ LIT (5), DW_OP_stack_value });
  EXPECT_EQ (out.location, LOCATION_STACK);
  out = run ({ DW_OP_implicit_value, 2, 0xaa, 0xbb });
  EXPECT_EQ (out.location, LOCATION_LITERAL);
  EXPECT_EQ (out.stack.size (), 0u);
}

TEST_F (DwarfExprTest, AddressSizesAndTypes)
{
  /* lit1 lit2 minus is -1 of the signed address type.  */
  outcome out = run ({ DW_OP_lit1, LIT (2), DW_OP_minus }, 4);
  EXPECT_EQ (out.stack, (std::vector<LONGEST>{ -1 }));
  out = run (cat ({ { DW_OP_addr }, le (0xfffffff0, 4) }), 4);
  EXPECT_EQ (out.stack, (std::vector<LONGEST>{ 0xfff0 }));
  out = run ({ DW_OP_lit1 }, 3);
  EXPECT_EQ (out.error, "Unsupported address size in DWARF expressions: 24 "
			"bits");
  EXPECT_EQ (expr_address_type (arch, 8), expr_address_type (arch, 8));
  EXPECT_STREQ (TYPE_NAME (expr_address_type (arch, 2)),
		"<signed DWARF address type>");
  EXPECT_EQ (TYPE_LENGTH (expr_address_type (arch, 2)), 2);
  EXPECT_FALSE (TYPE_UNSIGNED (expr_address_type (arch, 4)));

  /* Types differ after a conversion to a typed value.  */
  struct dwarf_expr_client_ops typed = test_ops;
  typed.base_type =
    [](struct dwarf_expr_state * ctx, ULONGEST die) -> struct type *
  {
    if (die == 1)
      return builtin_type (ctx->arch)->uint32_type;
    if (die == 2)
      return builtin_type (ctx->arch)->int16_type;
    return nullptr;
  };
  out = run ({ DW_OP_lit1, DW_OP_GNU_convert, 1, DW_OP_lit1, DW_OP_plus }, 8,
	     &typed);
  EXPECT_EQ (out.error, "Incompatible types on DWARF stack");
  out = run ({ DW_OP_lit1, DW_OP_neg, DW_OP_GNU_convert, 1, DW_OP_lit1,
	       DW_OP_GNU_convert, 1, DW_OP_plus },
	     8, &typed);
  EXPECT_EQ (out.stack, (std::vector<LONGEST>{ 0 }));
  out = run ({ DW_OP_lit1, DW_OP_GNU_reinterpret, 1 }, 8, &typed);
  EXPECT_EQ (out.error, "DW_OP_GNU_reinterpret has wrong size");
  out = run ({ DW_OP_GNU_const_type, 2, 2, 0xff, 0xff }, 8, &typed);
  EXPECT_EQ (out.stack, (std::vector<LONGEST>{ -1 }));
  out = run ({ DW_OP_GNU_const_type, 2, 4, 0, 0, 0, 0 }, 8, &typed);
  EXPECT_EQ (out.error,
	     "DW_OP_GNU_const_type has different sizes for type and data");
  out = run ({ DW_OP_GNU_const_type, 3, 2, 0, 0 }, 8, &typed);
  EXPECT_EQ (out.error, "Could not find type for DW_OP_GNU_const_type");
  out = run ({ DW_OP_lit1, DW_OP_GNU_convert, 1, DW_OP_lit1, DW_OP_GNU_convert,
	       1, DW_OP_neg, LIT (2), DW_OP_GNU_convert, 1, DW_OP_shra },
	     8, &typed);
  /* An unsigned first operand shifts as signed and keeps its type.  */
  EXPECT_EQ (out.stack, (std::vector<LONGEST>{ 0xffffffff, 1 }));
  out = run (
    cat (
      { { DW_OP_const2u }, le (0x8000, 2), { DW_OP_GNU_deref_type, 2, 2 } }),
    8, &typed);
  EXPECT_EQ (out.stack, (std::vector<LONGEST>{ 0x1110 }));

  /* A type-less context refuses typed DWARF where asked.  */
  struct dwarf_expr_client_ops refusing = test_ops;
  refusing.base_type = reject_base_type;
  out = run ({ DW_OP_lit1, DW_OP_GNU_convert, 1 }, 8, &refusing);
  EXPECT_EQ (out.error,
	     "Support for typed DWARF is not supported in this context");
  out = run ({ DW_OP_lit1, DW_OP_not }, 8, &typed);
  EXPECT_EQ (out.stack, (std::vector<LONGEST>{ -2 }));
}

TEST_F (DwarfExprTest, ConversionsBetweenBaseTypes)
{
  struct dwarf_expr_client_ops typed = test_ops;
  typed.base_type =
    [](struct dwarf_expr_state * ctx, ULONGEST die) -> struct type *
  {
    const struct builtin_type *bt = builtin_type (ctx->arch);
    switch (die)
      {
      case 1:
	return bt->double_type;
      case 2:
	return bt->int32_type;
      case 3:
	return bt->uint8_type;
      case 4:
	return pointer_type_to (bt->void_type);
      case 5:
	return pointer_type_to (bt->char_type);
      case 6:
	return bt->bool_type;
      default:
	return nullptr;
      }
  };
  const op_case cases[] = {
    { "double quotient truncated to an int",
      { LIT (7), DW_OP_GNU_convert, 1, LIT (2), DW_OP_GNU_convert, 1,
	DW_OP_div, DW_OP_GNU_convert, 2 },
      { 3 },
      "" },
    { "double negated",
      { LIT (5), DW_OP_GNU_convert, 1, DW_OP_neg, DW_OP_GNU_convert, 2 },
      { -5 },
      "" },
    { "doubles compared",
      { DW_OP_lit1, DW_OP_GNU_convert, 1, LIT (2), DW_OP_GNU_convert, 1,
	DW_OP_lt },
      { 1 },
      "" },
    { "double abs",
      { LIT (9), DW_OP_GNU_convert, 1, DW_OP_neg, DW_OP_abs, DW_OP_GNU_convert,
	2 },
      { 9 },
      "" },
    { "truncated to a byte",
      cat ({ { DW_OP_const2u }, le (0x1ff, 2), { DW_OP_GNU_convert, 3 } }),
      { 0xff },
      "" },
    { "to a boolean",
      cat ({ { DW_OP_const2u }, le (0x100, 2), { DW_OP_GNU_convert, 6 } }),
      { 1 },
      "" },
    { "integer to an address and between addresses",
      cat ({ { DW_OP_const4u },
	     le (0x12345678, 4),
	     { DW_OP_GNU_convert, 4, DW_OP_GNU_convert, 5 } }),
      { 0x12345678 },
      "" },
    { "address back to an integer",
      cat ({ { DW_OP_const4u },
	     le (0x12345678, 4),
	     { DW_OP_GNU_convert, 5, DW_OP_GNU_convert, 2 } }),
      { 0x12345678 },
      "" },
  };
  for (const op_case &c : cases)
    {
      outcome out = run (c.expr, 8, &typed);
      EXPECT_EQ (out.error, c.error) << c.what;
      if (c.error[0] == '\0')
	{
	  EXPECT_EQ (out.stack, c.stack) << c.what;
	}
    }
}

TEST_F (DwarfExprTest, Pieces)
{
  /* The literal piece points into the expression: it must outlive the
     pieces.  */
  const bytes expr = { DW_OP_reg0,
		       DW_OP_piece,
		       4,
		       BREG (6),
		       0,
		       DW_OP_piece,
		       4,
		       LIT (5),
		       DW_OP_stack_value,
		       DW_OP_bit_piece,
		       3,
		       1,
		       DW_OP_implicit_value,
		       1,
		       0x42,
		       DW_OP_piece,
		       1,
		       DW_OP_piece,
		       2 };
  outcome out = run (expr);
  ASSERT_EQ (out.error, "");
  ASSERT_EQ (out.pieces.size (), 5u);
  EXPECT_EQ (out.pieces[0].location, LOCATION_REGISTER);
  EXPECT_EQ (out.pieces[0].v.regno, 0);
  EXPECT_EQ (out.pieces[0].size, 32u);
  EXPECT_EQ (out.pieces[1].location, LOCATION_MEMORY);
  EXPECT_EQ (out.pieces[1].v.mem.addr, 0x8000u);
  EXPECT_EQ (out.pieces[2].location, LOCATION_STACK);
  EXPECT_EQ (out.pieces[2].size, 3u);
  EXPECT_EQ (out.pieces[2].offset, 1u);
  EXPECT_EQ (out.pieces[3].location, LOCATION_LITERAL);
  EXPECT_EQ (out.pieces[3].v.literal.length, 1u);
  EXPECT_EQ (out.pieces[3].v.literal.data[0], 0x42);
  EXPECT_EQ (out.pieces[4].location, LOCATION_OPTIMIZED_OUT);
  EXPECT_TRUE (out.stack.empty ());

  /* An implicit pointer alone is one piece of a pointer's size.  */
  out = run ({ DW_OP_GNU_implicit_pointer, 0x34, 0x12, 0, 0, 0x7c });
  ASSERT_EQ (out.error, "");
  ASSERT_EQ (out.pieces.size (), 1u);
  EXPECT_EQ (out.pieces[0].location, LOCATION_IMPLICIT_POINTER);
  EXPECT_EQ (out.pieces[0].size, 64u);
  EXPECT_EQ (out.pieces[0].v.ptr.die, 0x1234u);
  EXPECT_EQ (out.pieces[0].v.ptr.offset, -4);

  /* The address before the TLS operation is not relocated.  */
  client.tls_offsets.clear ();
  run (cat ({ { DW_OP_addr }, le (0x20, 8), { DW_OP_GNU_push_tls_address } }));
  EXPECT_EQ (client.tls_offsets, (std::vector<CORE_ADDR>{ 0x20 }));
}

TEST_F (DwarfExprTest, EntryValuesAndRefusals)
{
  client.entry_values.clear ();
  outcome out
    = run ({ DW_OP_GNU_entry_value, 1, REG (5), DW_OP_GNU_entry_value, 3,
	     BREG (3), 0, DW_OP_deref, DW_OP_GNU_entry_value, 4, DW_OP_bregx,
	     4, 0, DW_OP_deref_size, /* missing size */
	     DW_OP_nop });
  EXPECT_NE (out.error, "");
  client.entry_values.clear ();
  out = run ({ DW_OP_GNU_entry_value,
	       1,
	       REG (5),
	       DW_OP_GNU_entry_value,
	       3,
	       BREG (3),
	       0,
	       DW_OP_deref,
	       DW_OP_GNU_entry_value,
	       5,
	       DW_OP_bregx,
	       4,
	       0,
	       DW_OP_deref_size,
	       2,
	       DW_OP_GNU_parameter_ref,
	       9,
	       0,
	       0,
	       0 });
  ASSERT_EQ (out.error, "");
  EXPECT_EQ (out.stack, (std::vector<LONGEST>{ 0xe9, 0xe4, 0xe3, 0xe5 }));
  EXPECT_EQ (client.entry_values,
	     (std::vector<std::pair<int, ULONGEST>>{
	       { -1, 5 }, { 8, 3 }, { 2, 4 }, { 1999, 9 } }));

  out = run ({ DW_OP_GNU_implicit_pointer, 0, 0, 0, 0, 0 }, 8, &test_ops);
  EXPECT_EQ (out.error, "");
  struct dwarf_expr_client_ops frame_ctx = test_ops;
  frame_ctx.frame_base_expression = reject_frame_base;
  frame_ctx.frame_cfa = reject_frame_cfa;
  frame_ctx.tls_address = reject_tls_address;
  frame_ctx.call_die = reject_dwarf_call;
  frame_ctx.address_at_index = reject_addr_index;
  const std::pair<bytes, const char *> refused[] = {
    { { DW_OP_fbreg, 0 }, "DW_OP_fbreg is invalid in this context" },
    { { DW_OP_call_frame_cfa },
      "DW_OP_call_frame_cfa is invalid in this context" },
    { { DW_OP_lit0, DW_OP_GNU_push_tls_address },
      "DW_OP_GNU_push_tls_address is invalid in this context" },
    { { DW_OP_call2, 0, 0 }, "DW_OP_call* is invalid in this context" },
    { { DW_OP_GNU_addr_index, 0 },
      "DW_OP_GNU_addr_index is invalid in this context" },
  };
  for (const auto &r : refused)
    EXPECT_EQ (run (r.first, 8, &frame_ctx).error, r.second);
}

/* Loops that push on every round or add a piece on every round end at
   the bound on operations with every piece they added, in time linear in
   the operations run: the stack and the pieces grow by more than a
   constant each time (by a constant, an allocator that copies on every
   growth took minutes).  */
TEST_F (DwarfExprTest, LoopsThatGrowEndAtTheBoundOnOperations)
{
  const struct
  {
    const char *what;
    bytes expr;
    size_t pieces;
  } loops[] = {
    { "push", { DW_OP_lit1, DW_OP_skip, 0xfc, 0xff }, 0 },
    { "piece", { DW_OP_lit0, DW_OP_piece, 1, DW_OP_skip, 0xfa, 0xff }, 33333 },
    { "piece of nothing", { DW_OP_piece, 1, DW_OP_skip, 0xfb, 0xff }, 50000 },
  };
  for (const auto &loop : loops)
    {
      outcome out = run (loop.expr);
      EXPECT_EQ (out.error, "DWARF expression error: more than 100000 "
			    "operations executed; the expression loops")
	<< loop.what;
      ASSERT_EQ (out.pieces.size (), loop.pieces) << loop.what;
      for (const struct dwarf_location_piece &p : out.pieces)
	EXPECT_EQ (p.size, 8u) << loop.what;
    }
}

TEST_F (DwarfExprTest, SelfCallIsALoop)
{
  client.dies[0x30] = { DW_OP_call2, 0x30, 0 };
  outcome out = run ({ DW_OP_call2, 0x30, 0 });
  EXPECT_EQ (out.error, "DWARF-2 expression error: Loop detected (257).");
}

TEST_F (DwarfExprTest, WholeExpressionPatterns)
{
  const bytes reg5 = { REG (5) };
  const bytes regx = { DW_OP_regx, 0x81, 0x01 };
  const bytes regval = { DW_OP_GNU_regval_type, 3, 0x20 };
  const bytes breg_deref = { BREG (3), 0, DW_OP_deref };
  const bytes bregx_size = { DW_OP_bregx, 4, 0, DW_OP_deref_size, 4 };
  const bytes breg_offset = { BREG (3), 1, DW_OP_deref };
  const bytes fbreg = { DW_OP_fbreg, 0x70 };
  const bytes sp = { BREG (7), 0x10 };
  auto e = [] (const bytes &b) { return b.data () + b.size (); };
  EXPECT_EQ (block_as_single_register (reg5.data (), e (reg5)), 5);
  EXPECT_EQ (block_as_single_register (regx.data (), e (regx)), 129);
  EXPECT_EQ (block_as_single_register (regval.data (), e (regval)), 3);
  EXPECT_EQ (block_as_single_register (fbreg.data (), e (fbreg)), -1);
  EXPECT_EQ (block_as_single_register (regx.data (), e (regx) - 1), -1);
  LONGEST size = 0;
  EXPECT_EQ (
    block_as_register_deref (breg_deref.data (), e (breg_deref), &size), 3);
  EXPECT_EQ (size, -1);
  EXPECT_EQ (
    block_as_register_deref (bregx_size.data (), e (bregx_size), &size), 4);
  EXPECT_EQ (size, 4);
  EXPECT_EQ (
    block_as_register_deref (breg_offset.data (), e (breg_offset), &size), -1);
  EXPECT_EQ (
    block_as_register_deref (bregx_size.data (), e (bregx_size) - 1, &size),
    -1);
  LONGEST off = 0;
  EXPECT_EQ (block_as_frame_base_offset (fbreg.data (), e (fbreg), &off), 1);
  EXPECT_EQ (off, -16);
  EXPECT_EQ (block_as_frame_base_offset (sp.data (), e (sp), &off), 0);
  EXPECT_EQ (block_as_sp_offset (arch, sp.data (), e (sp), &off), 1);
  EXPECT_EQ (off, 16);
  EXPECT_EQ (
    block_as_sp_offset (arch, breg_deref.data (), e (breg_deref), &off), 0);
}

TEST_F (DwarfExprTest, SkippingACutOffLeb128IsAnError)
{
  const bytes cut = { 0x80, 0x7f };
  EXPECT_EQ (skip_leb128_checked (cut.data (), cut.data () + 2),
	     cut.data () + 2);
  std::string message;
  test_run_caught (
    [&] () { skip_leb128_checked (cut.data (), cut.data () + 1); }, &message);
  EXPECT_EQ (message, "DWARF expression error: ran off end of buffer "
		      "reading leb128 value");
}

/* Random changes to real expressions end in a result or an error.  */
TEST_F (DwarfExprTest, MutatedExpressionsEndInAnError)
{
  const bytes seeds[] = {
    { DW_OP_fbreg, 0x70 },
    { BREG (6), 0x10, DW_OP_deref, LIT (3), DW_OP_plus, DW_OP_stack_value },
    { DW_OP_reg0, DW_OP_piece, 4, BREG (7), 8, DW_OP_piece, 4 },
    { DW_OP_lit1, DW_OP_bra, 2, 0, LIT (2), DW_OP_skip, 1, 0, LIT (3),
      DW_OP_GNU_entry_value, 1, REG (5), DW_OP_plus },
    { DW_OP_GNU_const_type, 1, 4, 1, 2, 3, 4, DW_OP_GNU_convert, 0,
      DW_OP_GNU_regval_type, 6, 1, DW_OP_GNU_implicit_pointer, 1, 2, 3, 4, 5 },
  };
  client.frame_base = { BREG (6), 0 };
  client.dies[0x20] = { DW_OP_call2, 0x20, 0 };
  std::mt19937 rng (27);
  int errors = 0;
  for (int round = 0; round < 3000; round++)
    {
      bytes e = seeds[round % 5];
      int changes = 1 + rng () % 3;
      for (int i = 0; i < changes; i++)
	{
	  int what = rng () % 3;
	  size_t at = e.empty () ? 0 : rng () % e.size ();
	  if (what == 0 && !e.empty ())
	    e[at] = (kez_byte) rng ();
	  else if (what == 1)
	    e.insert (e.begin () + at, (kez_byte) rng ());
	  else if (!e.empty ())
	    e.resize (at);
	}
      outcome out = run (e);
      if (!out.error.empty ())
	{
	  errors++;
	  EXPECT_NE (out.error.find_first_not_of (' '), std::string::npos);
	}
    }
  EXPECT_GT (errors, 0);
}

} // namespace
