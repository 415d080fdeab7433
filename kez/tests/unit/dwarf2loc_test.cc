/* The disassembler of DWARF location expressions that "info address" and
   "info scope" print: operands of each kind, nested entry values,
   pieces, and errors (never a crash) on bad or truncated input.  */

#include "test-arch.h"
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

class DwarfDescribeTest : public ::testing::Test
{
protected:
  void
  SetUp () override
  {
    test_arch::setup ();
    arch = test_find_arch ("i386:x86-64", KEZ_OSABI_CYGWIN);
    ASSERT_NE (arch, nullptr);
  }

  /* The disassembly of EXPR, or "error: MESSAGE"; *STOP is where it
     stopped.  */
  std::string
  disassemble (const bytes &expr, int all, size_t *stop)
  {
    struct ui_file *mem = membuf_stream_new ();
    const kez_byte *start = expr.data ();
    const kez_byte *end = start + expr.size ();
    const kez_byte *at = start;
    struct exception_record rec;
    catch_exceptions_run (&rec, EXC_MASK_ERROR, [&] () {
      at = print_dwarf_expression_ops (mem, arch, 8, 4, start, start, end, 0,
				       all, nullptr);
    });
    char *text = stream_collect_text (mem, nullptr);
    std::string out
      = rec.reason != 0 ? std::string ("error: ") + rec.message : text;
    mem_free (text);
    stream_delete (mem);
    *stop = at - start;
    return out;
  }

  struct kezarch *arch = nullptr;
};

TEST_F (DwarfDescribeTest, OperandsOfEachKind)
{
  struct
  {
    bytes expr;
    const char *text;
  } cases[] = {
    { { 0x91, 0x6c }, "     0: DW_OP_fbreg -20\n" },
    { { 0x55 }, "     0: DW_OP_reg5 [$rdi]\n" },
    { { 0x76, 0x10 }, "     0: DW_OP_breg6 16 [$rbp]\n" },
    { { 0x90, 0x10 }, "     0: DW_OP_regx 16 [$rip]\n" },
    { { 0x92, 0x06, 0x78 },
      "     0: DW_OP_bregx register 6 [$rbp] offset -8\n" },
    { { 0x03, 0x00, 0x10, 0x40, 0, 0, 0, 0, 0 },
      "     0: DW_OP_addr 0x401000\n" },
    { { 0x0c, 0xff, 0xff, 0xff, 0xff }, "     0: DW_OP_const4u 4294967295\n" },
    { { 0x0b, 0xfe, 0xff }, "     0: DW_OP_const2s -2\n" },
    { { 0x23, 0x80, 0x01 }, "     0: DW_OP_plus_uconst 128\n" },
    { { 0x94, 0x04 }, "     0: DW_OP_deref_size 4\n" },
    { { 0x30, 0x2f, 0x01, 0x00, 0x31 },
      "     0: DW_OP_lit0\n     1: DW_OP_skip to 5\n     4: DW_OP_lit1\n" },
    { { 0x30, 0x28, 0xfd, 0xff },
      "     0: DW_OP_lit0\n     1: DW_OP_bra 1\n" },
    { { 0x9e, 0x02, 0xaa, 0xbb }, "     0: DW_OP_implicit_value 2\n" },
    { { 0xf3, 0x01, 0x55, 0x9f },
      "     0: DW_OP_GNU_entry_value\n       2: DW_OP_reg5 [$rdi]\n"
      "     3: DW_OP_stack_value\n" },
    { { 0xf7, 0x00 }, "     0: DW_OP_GNU_convert<0>\n" },
  };
  for (const auto &c : cases)
    {
      size_t stop;
      EXPECT_EQ (disassemble (c.expr, 0, &stop), c.text);
      EXPECT_EQ (stop, c.expr.size ()) << c.text;
    }
}

TEST_F (DwarfDescribeTest, PiecesStopTheWalkUnlessAllIsAsked)
{
  bytes expr = { 0x50, 0x93, 0x04, 0x51, 0x9d, 0x08, 0x00 };
  size_t stop;
  EXPECT_EQ (disassemble (expr, 0, &stop), "     0: DW_OP_reg0 [$rax]\n");
  EXPECT_EQ (stop, 1u);
  EXPECT_EQ (disassemble (expr, 1, &stop),
	     "     0: DW_OP_reg0 [$rax]\n     1: DW_OP_piece 4 (bytes)\n"
	     "     3: DW_OP_reg1 [$rdx]\n"
	     "     4: DW_OP_bit_piece size 8 offset 0 (bits)\n");
  EXPECT_EQ (stop, expr.size ());
}

TEST_F (DwarfDescribeTest, BadInputIsAnError)
{
  const bytes cases[] = {
    { 0x01 },		  /* no such opcode */
    { 0x03, 0x00, 0x10 }, /* address cut short */
    { 0x90 },		  /* register number missing */
    { 0x91, 0x80 },	  /* unterminated LEB128 */
    { 0x9e, 0x05, 0x01 }, /* implicit value longer than the rest */
    { 0xf3, 0x09, 0x55 }, /* entry value past the end */
    { 0x2f, 0x01 },	  /* skip offset cut short */
  };
  for (const bytes &expr : cases)
    {
      size_t stop;
      std::string out = disassemble (expr, 1, &stop);
      EXPECT_EQ (out.rfind ("error: ", 0), 0u) << out;
    }
  size_t stop;
  EXPECT_EQ (disassemble ({ 0x01 }, 0, &stop),
	     "error: Unrecognized DWARF opcode 0x01 at 0");
  /* Address indexes need a unit's address table: without a unit they
     are refused, not looked up in no unit.  */
  for (kez_byte op : { (kez_byte) 0xfb, (kez_byte) 0xfc })
    {
      std::string out = disassemble ({ op, 0x01 }, 1, &stop);
      EXPECT_EQ (out, "error: DW_OP_GNU_addr_index is invalid in this "
		      "context")
	<< (int) op;
    }
}

} // namespace
