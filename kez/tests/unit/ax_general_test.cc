/* Agent expressions: emitters, analysis and the text form.  */
#include "test-support.h"
#include "ax.h"
#include "ui-file.h"
#include "utils.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

std::vector<int>
bytes_of (struct agent_expr *x)
{
  return std::vector<int> (x->buf, x->buf + x->len);
}

std::string
listing_of (struct agent_expr *x)
{
  struct ui_file *s = membuf_stream_new ();
  ax_disassemble (s, x);
  long length = -1;
  char *text = stream_collect_text (s, &length);
  std::string result (text, length);
  mem_free (text);
  stream_delete (s);
  /* The scope line depends on how addresses print; the rest is ours.  */
  return result.substr (result.find ('\n') + 1);
}

struct const_case
{
  LONGEST value;
  std::vector<int> bytes;
};

TEST (AgentExprTest, ConstantsPickTheSmallestSignedWidth)
{
  const const_case cases[] = {
    { 0, { 0x22, 0x00 } },
    { 127, { 0x22, 0x7f } },
    { 128, { 0x23, 0x00, 0x80 } },
    { -1, { 0x22, 0xff, 0x16, 8 } },
    { -128, { 0x22, 0x80, 0x16, 8 } },
    { -129, { 0x23, 0xff, 0x7f, 0x16, 16 } },
    { 32767, { 0x23, 0x7f, 0xff } },
    { 65536, { 0x24, 0x00, 0x01, 0x00, 0x00 } },
    { (LONGEST) 1 << 31, { 0x25, 0, 0, 0, 0, 0x80, 0, 0, 0 } },
    { -((LONGEST) 1 << 31), { 0x24, 0x80, 0, 0, 0, 0x16, 32 } },
    { INT64_MIN, { 0x25, 0x80, 0, 0, 0, 0, 0, 0, 0 } },
  };
  for (const const_case &c : cases)
    {
      struct agent_expr *x = agent_expr_new (0, nullptr);
      ax_const_int (x, c.value);
      EXPECT_EQ (bytes_of (x), c.bytes) << c.value;
      agent_expr_free (x);
    }
}

TEST (AgentExprTest, EmittersRefuseOutOfRangeOperands)
{
  struct agent_expr *x = agent_expr_new (0, nullptr);
  EXPECT_EQ (test_error_of ([&] { ax_emit_sign_ext (x, 256); }),
	     "KEZ bug: ax-general (generic_ext): bit count out of range");
  EXPECT_EQ (test_error_of ([&] { ax_trace_quick (x, 256); }),
	     "KEZ bug: ax-general (ax_trace_quick): size out of range for "
	     "trace_quick");
  EXPECT_EQ (test_error_of ([&] { ax_pick (x, 256); }),
	     "KEZ bug: ax-general (ax_pick): stack depth out of range");
  EXPECT_EQ (test_error_of ([&] { ax_const_d (x, 0); }),
	     "KEZ bug: ax-general (ax_const_d): floating point not "
	     "supported yet");
  EXPECT_EQ (test_error_of ([&] { ax_reg (x, 65536); }),
	     "KEZ bug: ax-general (ax_reg): register number out of range");
  int patch = ax_emit_jump (x, aop_goto);
  EXPECT_EQ (test_error_of ([&] { ax_label (x, patch, 65535); }),
	     "KEZ bug: ax-general (ax_label): label target out of range");
  EXPECT_EQ (test_error_of ([&] { ax_label (x, patch, 65534); }),
	     "<no error>");
  EXPECT_EQ (x->buf[patch], 0xff);
  EXPECT_EQ (x->buf[patch + 1], 0xfe);
  EXPECT_EQ (test_error_of ([&] { read_const (x, x->len - 1, 2); }),
	     "KEZ bug: ax-general (read_const): incomplete constant");
  agent_expr_free (x);
}

TEST (AgentExprTest, CollectedRegistersGrowTheMask)
{
  struct agent_expr *x = agent_expr_new (0, nullptr);
  ax_collect_register (x, 17);
  ASSERT_EQ (x->reg_mask_len, 3);
  EXPECT_EQ (x->reg_mask[0], 0);
  EXPECT_EQ (x->reg_mask[1], 0);
  EXPECT_EQ (x->reg_mask[2], 2);
  ax_emit_op (x, aop_end);
  EXPECT_EQ (listing_of (x), "Reg mask: 00 00 02\n  0  end\n");
  agent_expr_free (x);
}

TEST (AgentExprTest, StringsAndTraceVariables)
{
  struct agent_expr *x = agent_expr_new (0, nullptr);
  ax_tsv (x, aop_getv, 258);
  ax_string (x, "ab", 2);
  EXPECT_EQ (bytes_of (x),
	     (std::vector<int>{ 0x2c, 1, 2, 0, 3, 'a', 'b', 0 }));
  agent_expr_free (x);
}

struct flaw_case
{
  const char *what;
  std::vector<int> code;
  int flaw;
  int final_height;
};

TEST (AgentExprTest, AnalysisFindsEachFlaw)
{
  const flaw_case cases[] = {
    { "sound", { 0x22, 1, 0x22, 2, 0x02, 0x27 }, agent_flaw_none, 1 },
    { "opcode 0", { 0x22, 1, 0x00 }, agent_flaw_bad_instruction, 0 },
    { "opcode 53", { 0x35 }, agent_flaw_bad_instruction, 0 },
    { "short operand", { 0x24, 1, 2 }, agent_flaw_incomplete_instruction, 0 },
    { "jump past the end", { 0x21, 0, 9 }, agent_flaw_bad_jump, 0 },
    { "jump into an instruction",
      { 0x22, 1, 0x20, 0, 6, 0x22, 5, 0x27 },
      agent_flaw_bad_jump,
      0 },
    { "backward jump at another height",
      { 0x22, 1, 0x21, 0, 0 },
      agent_flaw_height_mismatch,
      0 },
    { "forward join at two heights",
      { 0x22, 1, 0x20, 0, 8, 0x22, 5, 0x29, 0x22, 3, 0x27 },
      agent_flaw_none,
      1 },
    { "join with an extra value",
      { 0x22, 1, 0x20, 0, 7, 0x22, 5, 0x22, 3, 0x27 },
      agent_flaw_height_mismatch,
      0 },
    { "code after goto that nothing reaches",
      { 0x21, 0, 4, 0x29, 0x27 },
      agent_flaw_hole,
      0 },
  };
  for (const flaw_case &c : cases)
    {
      struct agent_expr *x = agent_expr_new (0, nullptr);
      for (int b : c.code)
	ax_emit_op (x, (kez_byte) b);
      ax_analyse (x);
      EXPECT_EQ (x->flaw, c.flaw) << c.what;
      if (c.flaw == agent_flaw_none)
	{
	  EXPECT_EQ (x->final_height, c.final_height) << c.what;
	}
      agent_expr_free (x);
    }
}

TEST (AgentExprTest, AnalysisTracksHeightsSizesAndRegisters)
{
  struct agent_expr *x = agent_expr_new (0, nullptr);
  ax_reg (x, 9);
  ax_const_int (x, 300);
  ax_emit_op (x, aop_add);
  ax_emit_op (x, aop_ref32);
  ax_emit_op (x, aop_pop);
  ax_emit_op (x, aop_pop);
  ax_emit_op (x, aop_end);
  ax_analyse (x);
  EXPECT_EQ (x->flaw, agent_flaw_none);
  EXPECT_EQ (x->max_height, 2);
  EXPECT_EQ (x->min_height, -1);
  EXPECT_EQ (x->final_height, -1);
  EXPECT_EQ (x->max_data_size, 32);
  ASSERT_EQ (x->reg_mask_len, 2);
  EXPECT_EQ (x->reg_mask[1], 2);
  agent_expr_free (x);
}

TEST (AgentExprTest, ListingShowsOperandsPrintfAndDamage)
{
  struct agent_expr *x = agent_expr_new (0, nullptr);
  ax_const_int (x, -1);
  ax_emit_op (x, aop_printf);
  ax_emit_op (x, 2);
  ax_string (x, "x=%d\n", 5);
  ax_emit_op (x, 0x40);
  ax_emit_op (x, aop_const32);
  ax_emit_op (x, 1);
  EXPECT_EQ (listing_of (x), "Reg mask: 00\n"
			     "  0  const8 255\n"
			     "  2  ext 8\n"
			     "  4  printf \"x=%d\n\", 2 args\n"
			     " 14  <bad opcode 40>\n"
			     " 15  <incomplete opcode const32>\n");
  agent_expr_free (x);
}

} // namespace
