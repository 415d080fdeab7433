/* libFuzzer harness of the expression parsers and of constant evaluation,
   with no program loaded: the input's first byte chooses the source
   language (its low four bits, modulo the number of languages), what is
   done with the text (bits 4 to 6, modulo the number of actions: "print",
   "ptype", "whatis", "output", or parsing the expression and printing it
   back) and the architecture (bit 7: x86-64 or i386 GNU/Linux); the rest
   of the input is the expression text a user types after the command.
   The architectures are real ones, as with no program loaded: the unit
   tests' small architecture builds its register types by hand, without
   the architecture that owns every type of a real one.

   The text is the argument of one command line and nothing else: inputs
   holding a NUL or a line end (which would end the line) are skipped,
   and the command is run as a single line, which the command interpreter
   never splits into several.  Every error the debugger raises is caught
   and is the expected outcome of most inputs.

   With KEZ_FUZZ_ECHO set in the environment, each command and what it
   wrote are shown on standard error, to see what an input does.  */
#include "test-arch.h"
#include "test-support.h"

#include "expression.h"
#include "language.h"
#include "top.h"
#include "ui-file.h"
#include "utils.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerInitialize (int *argc, char ***argv);
extern "C" int LLVMFuzzerTestOneInput (const uint8_t *data, size_t size);

namespace
{

const enum language languages[] = {
  language_c,	    language_cplus,  language_objc,   language_go,
  language_fortran, language_pascal, language_m2,     language_java,
  language_ada,	    language_d,	     language_opencl,
};
const size_t n_languages = sizeof (languages) / sizeof (languages[0]);

const char *const commands[] = { "print ", "ptype ", "whatis ", "output " };
const size_t n_commands = sizeof (commands) / sizeof (commands[0]);

/* What is done with the expression: one of the commands, or parsing it
   and printing it back in the language's syntax.  */
const size_t reprint_action = n_commands;
const size_t n_actions = n_commands + 1;

struct kezarch *archs[2];
bool echo;

/* Parse TEXT in the current language and print the expression back; what
   was printed, or "error: " and the message of the error raised.  */
std::string
reprint (const std::string &text)
{
  struct ui_file *stream = membuf_stream_new ();
  std::string message;
  struct exception_record rec = test_run_caught (
    [&] () {
      struct expression *expr = expression_parse (text.c_str ());
      struct cleanup *chain = cleanup_push_xfree (expr);
      expression_print (expr, stream);
      cleanup_run_to (chain);
    },
    &message);
  char *printed = stream_collect_text (stream, nullptr);
  std::string out = rec.reason != 0 ? "error: " + message : printed;
  mem_free (printed);
  stream_delete (stream);
  return out;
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
  set_target_kezarch (archs[selector >> 7]);
  language_select (languages[(selector & 0xf) % n_languages]);
  size_t action = ((selector >> 4) & 7) % n_actions;

  std::string out;
  if (action == reprint_action)
    out = reprint (text);
  else
    out = test_command_output (commands[action] + text);

  std::string err = test_stderr_take ();
  test_stdout_take ();
  value_history_clear ();
  if (echo)
    fprintf (stderr, "%s, %s%s\n%s\n%s",
	     language_name_by_code (current_language_code ()),
	     action == reprint_action ? "parsed: " : commands[action],
	     text.c_str (), out.c_str (), err.c_str ());
  return 0;
}
