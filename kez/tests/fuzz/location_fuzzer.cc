/* libFuzzer harness of the text parsers of commands that name places and
   format output, with the symbols of a small program loaded (the stack
   fixture, built with -gdwarf-4: a chain of functions, and a function
   with labels) and no process: location specifications ("FILE:LINE",
   "*ADDR", "+N", "FUNC:LABEL", quoted names, ...), printf and echo
   text, the number, word and number-list readers of command arguments,
   and the value parsers of settings.

   The input's first byte chooses what is done with the rest (its low
   three bits):
     0  decode the text as a location with the flags of bits 3 and 4
	(first line of functions, list mode), in the default file of the
	fixture at line 40 or (bit 5) with no default;
     1  decode it relative to the current source position, as the
	commands with a location argument do;
     2  run "info line", "list" or "info scope" on it (bits 3 and 4,
	modulo three): commands that resolve a location and only print;
     3  run "printf" on it (the format string and the arguments);
     4  run "echo" on it;
     5  split it as a printf format string alone;
     6  read it with the argument readers: words, option words, numbers
	and number lists;
     7  give it to "set" and then "show" of one of a private set of
	settings, one of each kind (bits 3 to 6, modulo their number).
   Commands print into memory only; the current source position is put
   back before each input, so that every input does the same.

   The text is the argument of one command line: inputs holding a NUL or
   a line end are skipped.  Every error the debugger raises is caught and
   is the expected outcome of most inputs.  With KEZ_FUZZ_ECHO set in the
   environment, each input and what it wrote are shown on standard
   error.  */
#include "fuzz-program.h"
#include "test-arch.h"
#include "test-support.h"
#include "test-target.h"

#include "cli-out.h"
#include "cli/cli-args.h"
#include "cli/cli-decode.h"
#include "cli/cli-setshow.h"
#include "common/format.h"
#include "language.h"
#include "linespec.h"
#include "objfiles.h"
#include "source.h"
#include "symfile.h"
#include "symtab.h"
#include "top.h"
#include "ui-file.h"
#include "utils.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#ifndef KEZ_FUZZ_LOCATION_PROGRAM
#error "KEZ_FUZZ_LOCATION_PROGRAM names the fixture program"
#endif

extern "C" int LLVMFuzzerInitialize (int *argc, char ***argv);
extern "C" int LLVMFuzzerTestOneInput (const uint8_t *data, size_t size);

namespace
{

const char *const location_commands[]
  = { "info line ", "list ", "info scope " };

struct symtab *default_symtab;
const int default_line = 40;
bool echo;

/* The private settings, one of each kind, and their lists.  */
struct cmd_list_element *set_list;
struct cmd_list_element *show_list;
std::vector<struct cmd_list_element *> settings;

int boolean_value;
enum auto_boolean auto_boolean_value = AUTO_BOOLEAN_AUTO;
unsigned int uinteger_value;
int integer_value;
int zinteger_value;
unsigned int zuinteger_value;
int zuinteger_unlimited_value;
char *string_value;
char *noescape_value;
char *filename_value;
char *optional_filename_value;
const char enum_at[] = "at", enum_att[] = "att", enum_atx[] = "atx";
const char *const enum_words[] = { enum_att, enum_at, enum_atx, nullptr };
const char *enum_value = enum_att;

void
install_settings (void)
{
#define SETTING(installer, name, var)                                         \
  installer (name, COMMAND_NONE, var, "Set " name ".", "Show " name ".",      \
	     nullptr, nullptr, nullptr, &set_list, &show_list)
  SETTING (install_setshow_boolean_cmd, "boolean", &boolean_value);
  SETTING (install_setshow_auto_boolean_cmd, "auto-boolean",
	   &auto_boolean_value);
  SETTING (install_setshow_uinteger_cmd, "uinteger", &uinteger_value);
  SETTING (install_setshow_integer_cmd, "integer", &integer_value);
  SETTING (install_setshow_zinteger_cmd, "zinteger", &zinteger_value);
  SETTING (install_setshow_zuinteger_cmd, "zuinteger", &zuinteger_value);
  SETTING (install_setshow_zuinteger_unlimited_cmd, "zuinteger-unlimited",
	   &zuinteger_unlimited_value);
  SETTING (install_setshow_string_cmd, "string", &string_value);
  SETTING (install_setshow_string_noescape_cmd, "noescape", &noescape_value);
  SETTING (install_setshow_filename_cmd, "filename", &filename_value);
  SETTING (install_setshow_optional_filename_cmd, "optional-filename",
	   &optional_filename_value);
#undef SETTING
  install_setshow_enum_cmd ("enum", COMMAND_NONE, enum_words, &enum_value,
			    "Set enum.", "Show enum.", nullptr, nullptr,
			    nullptr, &set_list, &show_list);
  /* In the order of installation, whatever order the list keeps.  */
  for (const char *name :
       { "boolean", "auto-boolean", "uinteger", "integer", "zinteger",
	 "zuinteger", "zuinteger-unlimited", "string", "noescape", "filename",
	 "optional-filename", "enum" })
    for (struct cmd_list_element *c = set_list; c != nullptr; c = c->next)
      if (strcmp (c->name, name) == 0)
	settings.push_back (c);
  if (settings.size () != 12)
    abort ();
}

struct cmd_list_element *
show_of (struct cmd_list_element *set)
{
  for (struct cmd_list_element *c = show_list; c != nullptr; c = c->next)
    if (strcmp (c->name, set->name) == 0)
      return c;
  abort ();
}

/* Decode TEXT as a location; what was found, or the error.  */
std::string
decode (const std::string &text, int flags, bool with_default, bool at_current)
{
  std::string message;
  std::string out;
  test_run_caught (
    [&] () {
      struct symtabs_and_lines sals;
      struct linespec_canonical canonical;
      if (at_current)
	sals = decode_line_at_current_source (text.c_str (), flags);
      else
	{
	  const char *p = text.c_str ();
	  decode_line_with_default (
	    &sals, &p, flags, with_default ? default_symtab : nullptr,
	    with_default ? default_line : 0, &canonical);
	  out = "rest: " + std::string (p) + "\ncanonical: " + canonical.text
		+ "\n";
	}
      for (int i = 0; i < sals.nelts; i++)
	out += string_printf (
	  "%s:%d 0x%lx\n",
	  sals.sals[i].symtab != nullptr ? sals.sals[i].symtab->filename : "?",
	  sals.sals[i].line, (unsigned long) sals.sals[i].pc);
      mem_free (sals.sals);
    },
    &message);
  return message.empty () ? out : out + "error: " + message;
}

/* Split TEXT as a printf format; the pieces, or the error.  */
std::string
format_pieces (const std::string &text)
{
  std::string message;
  std::string out;
  test_run_caught (
    [&] () {
      const char *p = text.c_str ();
      struct format_piece *pieces = printf_format_parse (&p);
      for (struct format_piece *f = pieces; f->string != nullptr; f++)
	out += string_printf ("%d [%s]\n", f->argclass, f->string);
      owned_pointer_free (pieces);
      out += "rest: " + std::string (p) + "\n";
    },
    &message);
  return message.empty () ? out : out + "error: " + message;
}

/* Read TEXT with each of the argument readers.  */
std::string
read_arguments (const std::string &text)
{
  std::string out;
  std::string message;
  test_run_caught (
    [&] () {
      const char *p = text.c_str ();
      char *word;
      while ((word = arg_extract_next (&p)) != nullptr)
	{
	  out += std::string ("[") + word + "]";
	  mem_free (word);
	}
      out += "\n";
    },
    &message);
  test_run_caught (
    [&] () {
      const char *p = text.c_str ();
      out += std::to_string (match_option_word (&p, "-force", 2)) + p + "\n";
      for (int i = 0; i < 64 && *skip_blanks_const (p) != '\0'; i++)
	out += std::to_string (parse_number_arg (&p)) + " ";
      out += "\n";
    },
    &message);
  test_run_caught (
    [&] () {
      struct number_range_state state;
      start_number_range (&state, text.c_str ());
      /* A range walks its numbers one by one: its length is the user's
	 choice, so the walk stops after a while.  */
      for (int i = 0; i < 4096 && !state.finished; i++)
	out += std::to_string (next_number_in_range (&state)) + " ";
      out += "\n";
    },
    &message);
  test_run_caught (
    [&] () {
      out += std::to_string (list_contains_number (text.c_str (), 3));
    },
    &message);
  return message.empty () ? out : out + "error: " + message;
}

/* "set" and "show" of the private setting SET with TEXT.  */
std::string
set_and_show (struct cmd_list_element *set, const std::string &text)
{
  std::string message;
  char *copy = mem_strdup (text.c_str ());
  test_run_caught ([&] () { do_set_command (copy, 0, set); }, &message);
  mem_free (copy);
  test_run_caught ([&] () { do_show_command (nullptr, 0, show_of (set)); });
  return test_stdout_take () + (message.empty () ? "" : "error: " + message);
}

} // namespace

extern "C" int
LLVMFuzzerInitialize (int *, char ***)
{
  fuzz_program_setup (language_c);
  confirm_enabled = 0;
  /* Commands print their fields as the command line shows them.  */
  current_uiout = cli_out_new (stdout_stream);
  fuzz_load_program (KEZ_FUZZ_LOCATION_PROGRAM);
  default_symtab = lookup_symtab ("stack.c");
  if (default_symtab == nullptr)
    {
      fprintf (stderr, "%s holds no stack.c\n", KEZ_FUZZ_LOCATION_PROGRAM);
      abort ();
    }
  install_settings ();
  test_stdout_take ();
  test_stderr_take ();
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
  unsigned detail = selector >> 3;
  current_source_location_set (default_symtab, default_line);

  std::string out;
  switch (selector & 7)
    {
    case 0:
      out = decode (text, detail & 3, (detail & 4) == 0, false);
      break;
    case 1:
      out = decode (text, detail & 3, true, true);
      break;
    case 2:
      out = test_command_output (location_commands[(detail & 3) % 3] + text);
      break;
    case 3:
      out = test_command_output ("printf " + text);
      break;
    case 4:
      out = test_command_output ("echo " + text);
      break;
    case 5:
      out = format_pieces (text);
      break;
    case 6:
      out = read_arguments (text);
      break;
    case 7:
      out = set_and_show (settings[detail % settings.size ()], text);
      break;
    }

  std::string err = test_stderr_take ();
  test_stdout_take ();
  if (echo)
    fprintf (stderr, "%u: %s\n%s\n%s", selector & 7, text.c_str (),
	     out.c_str (), err.c_str ());
  return 0;
}
