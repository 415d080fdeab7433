/* The stub's agent-expression interpreter and its printf.  */
#include "ax.h"
#include "utils.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

/* Memory the tests' expressions read: 64 bytes at 0x1000.  */
unsigned char test_memory[64];
const CORE_ADDR test_base = 0x1000;

int
read_test_memory (CORE_ADDR addr, unsigned char *buf, int len)
{
  if (addr < test_base || addr + len > test_base + sizeof test_memory)
    return -1;
  memcpy (buf, test_memory + (addr - test_base), len);
  return 0;
}

agent_expr
expr_of (std::vector<unsigned char> bytes)
{
  return agent_expr{ std::move (bytes) };
}

struct recorded : agent_recorder
{
  std::vector<std::pair<CORE_ADDR, ULONGEST>> blocks;
  std::vector<int> traced;
  LONGEST vars[4] = {};
  void
  record_memory (CORE_ADDR a, ULONGEST n) override
  {
    blocks.emplace_back (a, n);
  }
  void
  record_variable (int n) override
  {
    traced.push_back (n);
  }
  LONGEST
  get_variable (int n) override
  {
    return vars[n];
  }
  void
  set_variable (int n, LONGEST v) override
  {
    vars[n] = v;
  }
};

struct eval_case
{
  const char *what;
  std::vector<unsigned char> code;
  eval_result_type result;
  ULONGEST value;
};

TEST (StubAgentTest, EvaluatesATableOfExpressions)
{
  test_memory[0] = 0xfe;
  test_memory[1] = 0xff;
  test_memory[2] = 0x34;
  test_memory[3] = 0x12;
  const eval_case cases[] = {
    { "sum", { 0x22, 5, 0x22, 3, 0x02, 0x27 }, expr_eval_no_error, 8 },
    { "difference", { 0x22, 5, 0x22, 3, 0x03, 0x27 }, expr_eval_no_error, 2 },
    { "top after two pushes",
      { 0x22, 5, 0x22, 3, 0x27 },
      expr_eval_no_error,
      3 },
    { "zero", { 0x22, 0, 0x27 }, expr_eval_no_error, 0 },
    { "only end", { 0x27 }, expr_eval_empty_stack, 0 },
    { "empty", {}, expr_eval_empty_expression, 0 },
    { "division by zero",
      { 0x22, 5, 0x22, 0, 0x05, 0x27 },
      expr_eval_divide_by_zero,
      0 },
    { "signed division",
      { 0x22, 0xf9, 0x16, 8, 0x22, 2, 0x05, 0x27 },
      expr_eval_no_error,
      (ULONGEST) -3 },
    { "unsigned remainder",
      { 0x22, 7, 0x22, 4, 0x08, 0x27 },
      expr_eval_no_error,
      3 },
    { "sign extension",
      { 0x22, 0xff, 0x16, 8, 0x27 },
      expr_eval_no_error,
      (ULONGEST) -1 },
    { "zero extension",
      { 0x23, 0x12, 0x34, 0x2a, 8, 0x27 },
      expr_eval_no_error,
      0x34 },
    { "less signed",
      { 0x22, 0xff, 0x16, 8, 0x22, 1, 0x14, 0x27 },
      expr_eval_no_error,
      1 },
    { "less unsigned",
      { 0x22, 0xff, 0x16, 8, 0x22, 1, 0x15, 0x27 },
      expr_eval_no_error,
      0 },
    { "equal and not",
      { 0x22, 4, 0x22, 4, 0x13, 0x0e, 0x27 },
      expr_eval_no_error,
      0 },
    { "shift uses six bits",
      { 0x22, 1, 0x22, 65, 0x09, 0x27 },
      expr_eval_no_error,
      2 },
    { "ref16 of memory",
      { 0x23, 0x10, 0x00, 0x18, 0x27 },
      expr_eval_no_error,
      0xfffe },
    { "ref32 sign extended",
      { 0x23, 0x10, 0x00, 0x19, 0x16, 32, 0x27 },
      expr_eval_no_error,
      0x1234fffe },
    { "if_goto taken",
      { 0x22, 1, 0x20, 0, 8, 0x22, 7, 0x27, 0x22, 9, 0x27 },
      expr_eval_no_error,
      9 },
    { "if_goto not taken",
      { 0x22, 0, 0x20, 0, 8, 0x22, 7, 0x27, 0x22, 9, 0x27 },
      expr_eval_no_error,
      7 },
    { "swap", { 0x22, 1, 0x22, 2, 0x2b, 0x03, 0x27 }, expr_eval_no_error, 1 },
    { "pick", { 0x22, 1, 0x22, 2, 0x32, 1, 0x27 }, expr_eval_no_error, 1 },
    /* (1, 2, top 3) becomes (3, 1, top 2); the pop leaves 1 on top.  */
    { "rot",
      { 0x22, 1, 0x22, 2, 0x22, 3, 0x33, 0x29, 0x27 },
      expr_eval_no_error,
      1 },
    { "rot then sub",
      { 0x22, 1, 0x22, 2, 0x22, 3, 0x33, 0x03, 0x27 },
      expr_eval_no_error,
      (ULONGEST) -1 },
    { "pop of nothing", { 0x29, 0x27 }, expr_eval_stack_underflow, 0 },
    /* The add consumes the value below the pushed one, which was never
       pushed: nothing is left to return.  */
    { "add of one value", { 0x22, 1, 0x02, 0x27 }, expr_eval_empty_stack, 0 },
    { "opcode 0", { 0x00 }, expr_eval_unrecognized_opcode, 0 },
    { "opcode 0x35", { 0x35 }, expr_eval_unrecognized_opcode, 0 },
    { "invalid2", { 0x31 }, expr_eval_unrecognized_opcode, 0 },
    { "float is not handled", { 0x01, 0x27 }, expr_eval_empty_expression, 0 },
    { "operand past the end",
      { 0x24, 1, 2 },
      expr_eval_unrecognized_opcode,
      0 },
    { "no end", { 0x22, 1 }, expr_eval_unrecognized_opcode, 0 },
  };
  for (const eval_case &c : cases)
    {
      eval_agent_expr_context ctx;
      ctx.read_memory = read_test_memory;
      ULONGEST value = 0;
      EXPECT_EQ (agent_eval (&ctx, expr_of (c.code), &value), c.result)
	<< c.what;
      if (c.result == expr_eval_no_error)
	{
	  EXPECT_EQ (value, c.value) << c.what;
	}
    }
}

TEST (StubAgentTest, StackLimits)
{
  std::vector<unsigned char> code;
  for (int i = 0; i < 98; i++)
    code.insert (code.end (), { 0x22, (unsigned char) i });
  code.push_back (0x27);
  eval_agent_expr_context ctx;
  ULONGEST value = 0;
  EXPECT_EQ (agent_eval (&ctx, expr_of (code), &value), expr_eval_no_error);
  EXPECT_EQ (value, 97u);
  code.back () = 0x22;
  code.insert (code.end (), { 98, 0x27 });
  EXPECT_EQ (agent_eval (&ctx, expr_of (code), &value),
	     expr_eval_stack_overflow);
}

TEST (StubAgentTest, UnreadableMemoryIsAnError)
{
  eval_agent_expr_context ctx;
  ctx.read_memory = read_test_memory;
  bool raised = false;
  try
    {
      agent_eval (&ctx, expr_of ({ 0x22, 8, 0x19, 0x27 }), nullptr);
    }
  catch (const stub_error_exception &e)
    {
      raised = true;
      EXPECT_EQ (e.message, "Cannot access memory at address 0x8");
    }
  EXPECT_TRUE (raised);
}

TEST (StubAgentTest, RecordingAndVariables)
{
  memcpy (test_memory + 8, "abc\0def", 8);
  recorded rec;
  rec.vars[2] = 40;
  eval_agent_expr_context ctx;
  ctx.read_memory = read_test_memory;
  ctx.recorder = &rec;
  /* trace 0x1000,4; trace_quick 2 at 0x1004; tracenz 0x1008 up to 10;
     getv 2 + 2 -> setv 1; tracev 1.  */
  std::vector<unsigned char> code
    = { 0x23, 0x10, 0x00, 0x22, 4,    0x0c, 0x23, 0x10, 0x04, 0x0d, 2,
	0x29, 0x23, 0x10, 0x08, 0x22, 10,   0x2f, 0x2c, 0,    2,    0x22,
	2,    0x02, 0x2d, 0,	1,    0x29, 0x2e, 0,	1,    0x27 };
  EXPECT_EQ (agent_eval (&ctx, expr_of (code), nullptr), expr_eval_no_error);
  ASSERT_EQ (rec.blocks.size (), 3u);
  EXPECT_EQ (rec.blocks[0], std::make_pair ((CORE_ADDR) 0x1000, (ULONGEST) 4));
  EXPECT_EQ (rec.blocks[1], std::make_pair ((CORE_ADDR) 0x1004, (ULONGEST) 2));
  EXPECT_EQ (rec.blocks[2], std::make_pair ((CORE_ADDR) 0x1008, (ULONGEST) 4));
  EXPECT_EQ (rec.vars[1], 42);
  EXPECT_EQ (rec.traced, std::vector<int> ({ 1 }));
}

/* What FN prints on standard output.  */
template <typename F>
std::string
stdout_of (F fn)
{
  fflush (stdout);
  char path[] = "/tmp/kezstub-ax-XXXXXX";
  int fd = mkstemp (path);
  int saved = dup (1);
  dup2 (fd, 1);
  try
    {
      fn ();
    }
  catch (...)
    {
      fflush (stdout);
      dup2 (saved, 1);
      close (saved);
      close (fd);
      unlink (path);
      throw;
    }
  fflush (stdout);
  dup2 (saved, 1);
  close (saved);
  std::string out;
  char buf[256];
  ssize_t n;
  lseek (fd, 0, SEEK_SET);
  while ((n = read (fd, buf, sizeof buf)) > 0)
    out.append (buf, n);
  close (fd);
  unlink (path);
  return out;
}

TEST (StubAgentTest, PrintfBytecodeFormatsItsArguments)
{
  memcpy (test_memory + 16, "origin", 7);
  eval_agent_expr_context ctx;
  ctx.read_memory = read_test_memory;
  /* Arguments pushed last first: the string, then the number; then the
     channel and function.  */
  std::string format = "n=%d s=%s 100%%\n";
  std::vector<unsigned char> code
    = { 0x23, 0x10, 0x10, 0x22, 0xfb,
	0x16, 8,    0x22, 0,	0x22,
	0,    0x34, 2,	  0,	(unsigned char) (format.size () + 1) };
  code.insert (code.end (), format.begin (), format.end ());
  code.push_back (0);
  code.push_back (0x27);
  EXPECT_EQ (stdout_of ([&] {
	       EXPECT_EQ (agent_eval (&ctx, expr_of (code), nullptr),
			  expr_eval_no_error);
	     }),
	     "n=-5 s=origin 100%\n");

  /* Only the channel and the function: the argument is missing, and
     nothing is printed.  */
  std::string one = "n=%d\n";
  std::vector<unsigned char> missing
    = { 0x22, 0, 0x22, 0, 0x34, 1, 0, (unsigned char) (one.size () + 1) };
  missing.insert (missing.end (), one.begin (), one.end ());
  missing.push_back (0);
  missing.push_back (0x27);
  EXPECT_EQ (stdout_of ([&] {
	       EXPECT_EQ (agent_eval (&ctx, expr_of (missing), nullptr),
			  expr_eval_stack_underflow);
	     }),
	     "");

  ULONGEST args[] = { 1 };
  bool raised = false;
  try
    {
      stdout_of ([&] { agent_printf ("%d %d", 1, args, read_test_memory); });
    }
  catch (const stub_error_exception &e)
    {
      raised = true;
      EXPECT_EQ (e.message,
		 "Wrong number of arguments for specified format-string");
    }
  EXPECT_TRUE (raised);
}

TEST (StubAgentTest, TransferForm)
{
  const char *text = "X3,220527;next";
  agent_expr e;
  ASSERT_TRUE (parse_agent_expression (&text, &e));
  EXPECT_EQ (e.bytes, (std::vector<unsigned char>{ 0x22, 0x05, 0x27 }));
  EXPECT_STREQ (text, ";next");
  for (const char *bad : { "X3,2205", "Xz,00", "X1;00", "Y1,00", "X2,0g00" })
    {
      const char *p = bad;
      EXPECT_FALSE (parse_agent_expression (&p, &e)) << bad;
      EXPECT_EQ (p, bad);
    }
}

} // namespace
