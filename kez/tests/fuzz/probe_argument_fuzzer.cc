/* libFuzzer harness of the SystemTap probe argument parser: the input's
   first byte chooses the architecture (bit 0: x86-64 or i386 GNU/Linux,
   whose assembler syntax the parser follows); the rest is the argument
   text of one probe as its note holds it, for example
   "-4@-4(%rbp) 8@%rax 4@$5".  The probe is made as the note reader makes
   it, its arguments are parsed as on their first use, and each argument
   is compiled to agent bytecode, which must pass the static analysis
   that tracepoint actions require of every bytecode they send, and
   evaluated with no program running (registers and memory then raise
   errors).

   The text is one zero-terminated string of a note: inputs holding a NUL
   or a line end are skipped.  Every error the debugger raises is caught
   and is the expected outcome of most inputs.

   With KEZ_FUZZ_ECHO set in the environment, each argument's bytecode
   and value are shown on standard error.  */
#include "test-arch.h"
#include "test-support.h"

#include "ax.h"
#include "ax-kez.h"
#include "probe.h"
#include "stap-probe.h"
#include "ui-file.h"
#include "utils.h"
#include "value.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerInitialize (int *argc, char ***argv);
extern "C" int LLVMFuzzerTestOneInput (const uint8_t *data, size_t size);

namespace
{

struct kezarch *archs[2];
bool echo;

/* The probe's address: bytecode is compiled for this scope.  */
const CORE_ADDR probe_address = 0x401000;

/* Compile argument N of PROBE to bytecode and analyse it; its
   disassembly, or the error.  */
std::string
compile (struct probe *probe, unsigned n, struct kezarch *arch)
{
  struct agent_expr *ax = agent_expr_new (probe_address, arch);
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
  /* What the compiler emits must pass the analysis that tracepoint
     actions insist on.  */
  if (message.empty () && (ax->flaw != agent_flaw_none || ax->min_height < 0))
    {
      fprintf (stderr, "malformed bytecode for argument %u\n", n);
      abort ();
    }
  char *text = stream_collect_text (stream, nullptr);
  std::string out = message.empty () ? text : "error: " + message;
  mem_free (text);
  stream_delete (stream);
  agent_expr_free (ax);
  return out;
}

/* The value of argument N of PROBE, or the error.  */
std::string
evaluate (struct probe *probe, unsigned n)
{
  std::string out;
  std::string message;
  /* The values made on the way go, as at the end of a command.  */
  struct value *mark = value_chain_mark ();
  test_run_caught (
    [&] () {
      struct value *v = probe_argument_evaluate (probe, n, nullptr);
      out = std::to_string (value_to_long (v));
    },
    &message);
  value_free_to_mark (mark);
  return message.empty () ? out : "error: " + message;
}

} // namespace

extern "C" int
LLVMFuzzerInitialize (int *, char ***)
{
  test_arch::setup ();
  archs[0] = test_find_arch ("i386:x86-64", KEZ_OSABI_LINUX);
  archs[1] = test_find_arch ("i386", KEZ_OSABI_LINUX);
  if (archs[0] == nullptr || archs[1] == nullptr)
    abort ();
  echo = getenv ("KEZ_FUZZ_ECHO") != nullptr;
  return 0;
}

extern "C" int
LLVMFuzzerTestOneInput (const uint8_t *data, size_t size)
{
  unsigned selector;
  std::string text;
  if (!test_fuzz_line (data, size, &selector, &text))
    return 0;
  struct kezarch *arch = archs[selector & 1];

  struct probe *probe = stap_probe_new (arch, "fuzz", "argument",
					probe_address, 0, text.c_str ());
  unsigned count = 0;
  std::string message;
  test_run_caught ([&] () { count = probe_argument_count (probe, nullptr); },
		   &message);
  std::string out = std::to_string (count) + " arguments"
		    + (message.empty () ? "" : ", error: " + message) + "\n";
  for (unsigned n = 0; n < count; n++)
    out += compile (probe, n, arch) + evaluate (probe, n) + "\n";
  probe->pops->destroy (probe);

  std::string err = test_stderr_take ();
  test_stdout_take ();
  if (echo)
    fprintf (stderr, "%s: %s\n%s%s", selector & 1 ? "i386" : "x86-64",
	     text.c_str (), out.c_str (), err.c_str ());
  return 0;
}
