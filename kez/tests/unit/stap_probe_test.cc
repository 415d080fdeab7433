/* SystemTap probe arguments: argument texts as SDT notes hold them,
   parsed for x86-64 and i386 GNU/Linux, compiled to agent bytecode and
   evaluated with no program running.  */
#include "test-arch.h"
#include "test-support.h"

#include "ax.h"
#include "ax-kez.h"
#include "probe.h"
#include "stap-probe.h"
#include "ui-file.h"
#include "utils.h"
#include "value.h"

#include <gtest/gtest.h>
#include <string>

namespace
{

class StapProbeTest : public ::testing::Test
{
protected:
  static inline struct kezarch *amd64, *i386;
  struct probe *probe = nullptr;

  static void
  SetUpTestSuite ()
  {
    test_arch::setup ();
    amd64 = test_find_arch ("i386:x86-64", KEZ_OSABI_LINUX);
    i386 = test_find_arch ("i386", KEZ_OSABI_LINUX);
  }

  void
  SetUp () override
  {
    test_streams_init ();
    /* No frame stays selected from an earlier test: the arguments read
       their registers from none.  */
    reinit_frame_cache ();
    ASSERT_NE (amd64, nullptr);
    ASSERT_NE (i386, nullptr);
  }

  void
  TearDown () override
  {
    if (probe != nullptr)
      probe->pops->destroy (probe);
    test_stdout_take ();
    test_stderr_take ();
  }

  /* The probe with the argument text ARGS for ARCH; the number of its
     arguments, or the error that parsing them raised.  */
  std::string
  parse (struct kezarch *arch, const std::string &args)
  {
    probe = stap_probe_new (arch, "test", "probe", 0x401000, 0, args.c_str ());
    unsigned count = 0;
    std::string message;
    test_run_caught ([&] () { count = probe_argument_count (probe, nullptr); },
		     &message);
    return message.empty () ? std::to_string (count) : "error: " + message;
  }

  /* The value of argument N, or the error.  */
  std::string
  value_of (unsigned n)
  {
    std::string out;
    std::string message;
    test_run_caught (
      [&] () {
	out = std::to_string (
	  value_to_long (probe_argument_evaluate (probe, n, nullptr)));
      },
      &message);
    return message.empty () ? out : "error: " + message;
  }

  /* The listing of argument N compiled to bytecode, which must pass the
     analysis unflawed.  */
  std::string
  bytecode_of (unsigned n, struct kezarch *arch)
  {
    struct agent_expr *ax = agent_expr_new (0x401000, arch);
    struct ui_file *stream = membuf_stream_new ();
    std::string message;
    test_run_caught (
      [&] () {
	struct axs_value value = {};
	probe->pops->compile_to_ax (probe, ax, &value, n);
	ax_emit_op (ax, aop_end);
	ax_analyse (ax);
	ax_disassemble (stream, ax);
      },
      &message);
    EXPECT_EQ (message, "");
    EXPECT_EQ (ax->flaw, agent_flaw_none);
    EXPECT_GE (ax->min_height, 0);
    char *text = stream_collect_text (stream, nullptr);
    std::string out = text;
    mem_free (text);
    stream_delete (stream);
    agent_expr_free (ax);
    return out;
  }
};

TEST_F (StapProbeTest, NegatedConstantsCompileToTheirValue)
{
  /* Negations of a negated constant fold into one constant, and the
     compiler goes on after all of them.  */
  const struct
  {
    bool i386;
    const char *text;
    const char *value;
    const char *constants;
  } cases[] = {
    { false, "-8@--$2*$3", "6", "const8 2\n  2  const8 3\n  4  mul" },
    { false, "-8@---$5+$1", "-4",
      "const8 251\n  2  ext 8\n  4  const8 1\n  6  add" },
    { true, "-4@--$2-$2", "0", "const8 2\n  2  const8 2\n  4  sub" },
    { true, "-4@--$2*$2", "4", "const8 2\n  2  const8 2\n  4  mul" },
  };
  for (const auto &c : cases)
    {
      SCOPED_TRACE (c.text);
      struct kezarch *arch = c.i386 ? i386 : amd64;
      ASSERT_EQ (parse (arch, c.text), "1");
      EXPECT_EQ (value_of (0), c.value);
      EXPECT_NE (bytecode_of (0, arch).find (c.constants), std::string::npos);
      probe->pops->destroy (probe);
      probe = nullptr;
    }
}

TEST_F (StapProbeTest, DisplacementSumsWrapAsAddresses)
{
  /* A sum of displacements beyond the 64 bits of an address wraps as the
     address does.  */
  ASSERT_EQ (parse (amd64, "-8@9223372036854775807+1+0(%rax) "
			   "-8@-9223372036854775807-2+0(%rax)"),
	     "2");
  EXPECT_NE (bytecode_of (0, amd64).find ("const64 -9223372036854775808\n"),
	     std::string::npos);
  EXPECT_NE (bytecode_of (1, amd64).find ("const64 9223372036854775807\n"),
	     std::string::npos);
  /* The register is read only when the argument is evaluated.  */
  EXPECT_EQ (value_of (0), "error: No registers.");
}

TEST_F (StapProbeTest, DeeplyNestedOperandIsAnError)
{
  /* A note can hold an argument text of any length; operands nested
     deeper than any assembler operand are refused, not followed until the
     stack runs out.  */
  const int depth = 300000;
  for (const std::string &text :
       { "8@" + std::string (depth, '-') + "$1",
	 "8@" + std::string (depth, '~') + "$1",
	 "8@" + std::string (depth, '(') + "$1" + std::string (depth, ')') })
    {
      SCOPED_TRACE (text.substr (0, 8));
      std::string result = parse (amd64, text);
      EXPECT_EQ (result.rfind ("error: Expression nested too deeply on "
			       "expression `",
			       0),
		 0u)
	<< result.substr (0, 80);
      probe->pops->destroy (probe);
      probe = nullptr;
    }
  /* Nesting as deep as operands go is parsed.  */
  ASSERT_EQ (parse (amd64, "8@((--$2))*~~$1"), "1");
  EXPECT_EQ (value_of (0), "2");
}

} // namespace
