/* Compiling DWARF location expressions to agent bytecode: the bytecode
   each operation becomes, where the result lives, the joining of pieces,
   jumps, and the refusals for what has no translation.  */

#include "test-arch.h"
#include "ax.h"
#include "ax-kez.h"
#include "dwarf2loc.h"
#include "exceptions.h"
#include "ui-file.h"
#include "utils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using bytes = std::vector<kez_byte>;

class DwarfAgentTest : public ::testing::Test
{
protected:
  void
  SetUp () override
  {
    test_arch::setup ();
    arch = test_find_arch ("i386:x86-64", KEZ_OSABI_CYGWIN);
    ASSERT_NE (arch, nullptr);
  }

  /* The listing of EXPR compiled (without the scope and mask lines), or
     "error: MESSAGE"; *KIND and *REG tell where the value was left.  */
  std::string
  compile (const bytes &expr, int tracing,
	   enum axs_lvalue_kind *kind = nullptr, int *reg = nullptr)
  {
    struct agent_expr *ax = agent_expr_new (0x1000, arch);
    ax->tracing = tracing;
    struct axs_value value
    {
    };
    struct exception_record rec;
    catch_exceptions_run (&rec, EXC_MASK_ALL, [&] () {
      dwarf2_compile_expr_to_ax (ax, &value, arch, 8, expr.data (),
				 expr.data () + expr.size (), nullptr);
    });
    std::string out;
    if (rec.reason != 0)
      out = std::string ("error: ") + rec.message;
    else
      {
	struct ui_file *mem = membuf_stream_new ();
	ax_disassemble (mem, ax);
	char *text = stream_collect_text (mem, nullptr);
	out = text;
	mem_free (text);
	stream_delete (mem);
	out = out.substr (out.find ('\n') + 1);
	out = out.substr (out.find ('\n') + 1);
      }
    if (kind != nullptr)
      *kind = value.kind;
    if (reg != nullptr)
      *reg = value.u.reg;
    agent_expr_free (ax);
    return out;
  }

  struct kezarch *arch = nullptr;
};

TEST_F (DwarfAgentTest, OperationsAndWhereTheValueLives)
{
  struct
  {
    bytes expr;
    enum axs_lvalue_kind kind;
    const char *listing;
  } cases[] = {
    /* DW_OP_breg6 16: the address is the register plus the offset.  */
    { { 0x76, 0x10 },
      axs_lvalue_memory,
      "  0  reg 6\n  3  const8 16\n  5  add\n" },
    /* DW_OP_breg7 0 adds nothing.  */
    { { 0x77, 0x00 }, axs_lvalue_memory, "  0  reg 7\n" },
    /* DW_OP_bregx 16 -8.  */
    { { 0x92, 0x10, 0x78 },
      axs_lvalue_memory,
      "  0  reg 16\n  3  const8 248\n  5  ext 8\n  7  add\n" },
    /* DW_OP_lit1 DW_OP_lit2 DW_OP_plus DW_OP_stack_value.  */
    { { 0x31, 0x32, 0x22, 0x9f },
      axs_rvalue,
      "  0  const8 1\n  2  const8 2\n  4  add\n" },
    /* DW_OP_implicit_value 2 bytes 0x1234.  */
    { { 0x9e, 0x02, 0x34, 0x12 }, axs_rvalue, "  0  const16 4660\n" },
    /* DW_OP_addr 0x401000 with no unit: not relocated.  */
    { { 0x03, 0x00, 0x10, 0x40, 0, 0, 0, 0, 0 },
      axs_lvalue_memory,
      "  0  const32 4198400\n" },
    /* DW_OP_breg5 0 DW_OP_deref_size 4.  */
    { { 0x75, 0x00, 0x94, 0x04 },
      axs_lvalue_memory,
      "  0  reg 5\n  3  ref32\n" },
    /* DW_OP_breg5 0 DW_OP_deref: an address-sized fetch.  */
    { { 0x75, 0x00, 0x06 }, axs_lvalue_memory, "  0  reg 5\n  3  ref64\n" },
    /* DW_OP_lit3 DW_OP_neg DW_OP_stack_value.  */
    { { 0x33, 0x1f, 0x9f },
      axs_rvalue,
      "  0  const8 3\n  2  const8 0\n  4  swap\n  5  sub\n" },
    /* DW_OP_lit7 DW_OP_lit2 DW_OP_div: both sides sign-extended.  */
    { { 0x37, 0x32, 0x1b, 0x9f },
      axs_rvalue,
      "  0  const8 7\n  2  const8 2\n  4  ext 64\n  6  swap\n  7  ext 64\n"
      "  9  swap\n 10  div_signed\n" },
    /* DW_OP_lit1 DW_OP_lit2 DW_OP_gt.  */
    { { 0x31, 0x32, 0x2b, 0x9f },
      axs_rvalue,
      "  0  const8 1\n  2  const8 2\n  4  ext 64\n  6  swap\n  7  ext 64\n"
      "  9  less_signed\n" },
    /* DW_OP_lit1 DW_OP_lit2 DW_OP_ne.  */
    { { 0x31, 0x32, 0x2e, 0x9f },
      axs_rvalue,
      "  0  const8 1\n  2  const8 2\n  4  ext 64\n  6  swap\n  7  ext 64\n"
      "  9  equal\n 10  log_not\n" },
    /* DW_OP_lit5 DW_OP_plus_uconst 0 DW_OP_plus_uconst 300.  */
    { { 0x35, 0x23, 0x00, 0x23, 0xac, 0x02, 0x9f },
      axs_rvalue,
      "  0  const8 5\n  2  const16 300\n  5  add\n" },
    /* DW_OP_lit1 DW_OP_lit2 DW_OP_over DW_OP_pick 2 DW_OP_rot DW_OP_drop
       DW_OP_swap DW_OP_dup DW_OP_nop.  */
    { { 0x31, 0x32, 0x14, 0x15, 0x02, 0x17, 0x13, 0x16, 0x12, 0x96 },
      axs_lvalue_memory,
      "  0  const8 1\n  2  const8 2\n  4  pick 1\n  6  pick 2\n  8  rot\n"
      "  9  pop\n 10  swap\n 11  dup\n" },
    /* DW_OP_lit5 DW_OP_abs.  */
    { { 0x35, 0x19, 0x9f },
      axs_rvalue,
      "  0  const8 5\n  2  ext 64\n  4  dup\n  5  const8 0\n"
      "  7  less_signed\n  8  log_not\n  9  if_goto 16\n 12  const8 0\n"
      " 14  swap\n 15  sub\n" },
  };
  for (const auto &c : cases)
    {
      enum axs_lvalue_kind kind;
      EXPECT_EQ (compile (c.expr, 0, &kind), c.listing);
      EXPECT_EQ (kind, c.kind) << c.listing;
    }
}

TEST_F (DwarfAgentTest, RegistersAreRegisterLvalues)
{
  struct
  {
    bytes expr;
    int reg;
  } cases[] = {
    { { 0x55 }, 5 },	    /* DW_OP_reg5 */
    { { 0x50 }, 0 },	    /* DW_OP_reg0 */
    { { 0x90, 0x10 }, 16 }, /* DW_OP_regx 16 */
  };
  for (const auto &c : cases)
    {
      enum axs_lvalue_kind kind;
      int reg = -1;
      EXPECT_EQ (compile (c.expr, 0, &kind, &reg), "");
      EXPECT_EQ (kind, axs_lvalue_register);
      EXPECT_EQ (reg, c.reg);
    }
}

TEST_F (DwarfAgentTest, JumpsLandWhereTheirTargetsWereTranslated)
{
  /* DW_OP_lit0 DW_OP_bra +1 DW_OP_lit1 DW_OP_lit2 DW_OP_stack_value: the
     branch skips DW_OP_lit1 and lands on DW_OP_lit2.  */
  EXPECT_EQ (compile ({ 0x30, 0x28, 0x01, 0x00, 0x31, 0x32, 0x9f }, 0),
	     "  0  const8 0\n  2  zero_ext 64\n  4  if_goto 9\n"
	     "  7  const8 1\n  9  const8 2\n");
  /* DW_OP_skip to the end of the expression.  */
  EXPECT_EQ (compile ({ 0x2f, 0x01, 0x00, 0x31 }, 0),
	     "  0  goto 5\n  3  const8 1\n");
  /* A jump into the middle of an operation has no target.  */
  EXPECT_EQ (compile ({ 0x2f, 0x01, 0x00, 0x0a, 0x01, 0x00 }, 0),
	     "error: invalid label");
  EXPECT_EQ (compile ({ 0x2f, 0xf0, 0xff }, 0), "error: invalid label");
}

TEST_F (DwarfAgentTest, PiecesAreJoinedLowestFirst)
{
  /* DW_OP_reg0 DW_OP_piece 4 DW_OP_reg1 (rdx) DW_OP_piece 4: each register cut
     to its 32 bits, the second shifted above the first.  */
  enum axs_lvalue_kind kind;
  EXPECT_EQ (compile ({ 0x50, 0x93, 0x04, 0x51, 0x93, 0x04 }, 0, &kind),
	     "  0  reg 0\n  3  zero_ext 32\n  5  reg 3\n  8  zero_ext 32\n"
	     " 10  const8 32\n 12  lsh\n 13  bit_or\n");
  EXPECT_EQ (kind, axs_rvalue);
  /* Pieces of different sizes: the second goes above the bits collected
     so far (3), not above its own size.  */
  EXPECT_EQ (
    compile ({ 0x35, 0x9f, 0x9d, 0x03, 0x00, 0x31, 0x9f, 0x9d, 0x05, 0x00 },
	     0),
    "  0  const8 5\n  2  zero_ext 3\n  4  const8 1\n  6  zero_ext 5\n"
    "  8  const8 3\n 10  lsh\n 11  bit_or\n");
  /* A memory piece: DW_OP_breg6 0 DW_OP_piece 2, read and recorded when
     tracing.  */
  EXPECT_EQ (compile ({ 0x76, 0x00, 0x93, 0x02 }, 1),
	     "  0  reg 6\n  3  trace_quick 2\n  5  ref16\n");
  /* A memory bit piece: 12 bits at bit offset 16 of DW_OP_breg6 0.  */
  EXPECT_EQ (compile ({ 0x76, 0x00, 0x9d, 0x0c, 0x10 }, 0),
	     "  0  reg 6\n  3  const8 2\n  5  add\n  6  ref16\n"
	     "  7  zero_ext 12\n");
}

TEST_F (DwarfAgentTest, RefusalsNameWhatCannotBeTranslated)
{
  struct
  {
    bytes expr;
    const char *message;
  } cases[] = {
    { { 0x93, 0x04 }, "Cannot translate empty pieces to agent expressions" },
    { { 0x50, 0x93, 0x04, 0x93, 0x04 },
      "Cannot translate empty pieces to agent expressions" },
    { { 0x75, 0x00, 0x94, 0x03 }, "Unsupported size 3 in DW_OP_deref_size" },
    { { 0x03, 0, 0, 0, 0, 0, 0, 0, 0, 0xe0 },
      "DWARF operator DW_OP_GNU_push_tls_address cannot be translated to an "
      "agent expression" },
    { { 0xf3, 0x01, 0x55, 0x9f },
      "DWARF operator DW_OP_GNU_entry_value cannot be translated to an "
      "agent expression" },
    { { 0x99, 0x10, 0x00, 0x00, 0x00 },
      "DWARF operator DW_OP_call4 cannot be translated to an agent "
      "expression" },
    { { 0xff },
      "Unknown DWARF operator 0xff cannot be translated to an "
      "agent expression" },
    { { 0x9e, 0x09, 1, 2, 3, 4, 5, 6, 7, 8, 9 },
      "Cannot translate DW_OP_implicit_value of 9 bytes" },
    { { 0x9e, 0x04, 1, 2 }, "DW_OP_implicit_value: too few bytes available." },
    { { 0x50, 0x93, 0x08, 0x51, 0x93, 0x01 },
      "Expression pieces exceed word size" },
    /* Memory pieces of no bits: DW_OP_breg6 0 DW_OP_piece 0 and
       DW_OP_bit_piece 0 0 have nothing to fetch.  */
    { { 0x76, 0x00, 0x93, 0x00 },
      "Cannot translate empty pieces to agent expressions" },
    { { 0x76, 0x00, 0x9d, 0x00, 0x00 },
      "Cannot translate empty pieces to agent expressions" },
    /* DW_OP_piece of 2^61 bytes: its size in bits is no small number.  */
    { { 0x76, 0x00, 0x93, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80,
	0x20 },
      "Expression pieces exceed word size" },
    { { 0x50, 0x31 },
      "DWARF-2 expression error: `DW_OP_regx' operations must be used "
      "either alone or in conjunction with DW_OP_piece or DW_OP_bit_piece." },
    { { 0x31, 0x9f, 0x31 },
      "DWARF-2 expression error: `DW_OP_stack_value' operations must be used "
      "either alone or in conjunction with DW_OP_piece or DW_OP_bit_piece." },
    { { 0x90, 0xff, 0x7f }, "Unable to access DWARF register number 16383" },
    /* Truncated operands.  */
    { { 0x03, 0x00, 0x10 }, "Corrupted DWARF expression." },
    { { 0x0e, 0x01, 0x02 }, "Corrupted DWARF expression." },
  };
  for (const auto &c : cases)
    EXPECT_EQ (compile (c.expr, 0), std::string ("error: ") + c.message);
}

TEST_F (DwarfAgentTest, MemoryAccessOfEachWidth)
{
  struct
  {
    int bits;
    int tracing;
    const char *listing;
  } cases[] = {
    { 8, 0, "  0  ref8\n" },
    { 16, 1, "  0  trace_quick 2\n  2  ref16\n" },
    /* Three bytes are read with ref32; the fourth is dropped.  */
    { 24, 0, "  0  ref32\n  1  zero_ext 24\n" },
    { 24, 1, "  0  trace_quick 4\n  2  ref32\n  3  zero_ext 24\n" },
    { 64, 0, "  0  ref64\n" },
    { 5, 0, "  0  ref8\n  1  zero_ext 5\n" },
  };
  for (const auto &c : cases)
    {
      struct agent_expr *ax = agent_expr_new (0, arch);
      ax->tracing = c.tracing;
      access_memory (arch, ax, c.bits);
      struct ui_file *mem = membuf_stream_new ();
      ax_disassemble (mem, ax);
      char *text = stream_collect_text (mem, nullptr);
      std::string out = text;
      mem_free (text);
      stream_delete (mem);
      out = out.substr (out.find ('\n') + 1);
      EXPECT_EQ (out.substr (out.find ('\n') + 1), c.listing);
      agent_expr_free (ax);
    }
}

} // namespace
