/* Macro scopes, the standard macro look-up and the macro commands.  */

#include "defs.h"
#include "macrotab.h"
#include "cli/cli-decode.h"
#include "complaints.h"
#include "frame.h"
#include "linespec.h"
#include "source.h"
#include "symtab.h"
#include "init.h"
#include "ui-file.h"
#include "utils.h"

#include <cctype>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

/* ------------------------------------------------------------------ */
/* Scopes.  */

static struct macro_scope *
new_scope (struct macro_source *file, int line)
{
  // The allocation is raw memory, so both fields must be set before it is returned. It has to be
  // released with mem_free, which is what scope_deleter does.
  struct macro_scope *ms
    = (struct macro_scope *) mem_alloc_checked (sizeof *ms);
  ms->file = file;
  ms->line = line;
  return ms;
}

// Returns a new scope owned by the caller, or null when there is no symtab or it has no macro
// table. A file that the table does not cover still yields a scope, so null means "no macro data
// here" rather than "file not found".
struct macro_scope *
macro_scope_at_location (struct symtab *symtab, int line)
{
  if (symtab == nullptr || symtab->macro_table == nullptr)
    return nullptr;
  struct macro_source *main = macro_main (symtab->macro_table);
  struct macro_source *file = macro_inclusion_lookup (main, symtab->filename);
  if (file != nullptr)
    return new_scope (file, line);
  raise_complaint (
    &symfile_complaints,
    "symtab found for `%s', but that file\n"
    "is not covered in the compilation unit's macro information",
    symtab_display_filename (symtab));
  // After the complaint, fall back to the main source file with line -1, so that callers still
  // have a file to search from.
  return new_scope (main, -1);
}

struct macro_scope *
macro_scope_user (void)
{
  return new_scope (macro_main (macro_user_table), -1);
}

// Picks the scope from the selected frame's pc, or from the current source location when no pc is
// available. A frame whose symtab has no macro table goes straight to the user scope; the source
// location is not tried as a second choice. Callers own the result and can rely on getting a scope
// even without macro data.
struct macro_scope *
macro_scope_default (void)
{
  struct macro_scope *ms = nullptr;
  struct stack_frame *frame = frame_selected_if_any ();
  CORE_ADDR pc;
  if (frame != nullptr && get_frame_pc_if_available (frame, &pc))
    {
      struct symtab_and_line sal = find_pc_line (pc, 0);
      ms = macro_scope_at_location (sal.symtab, sal.line);
    }
  else
    {
      struct source_location cursal = current_source_location ();
      ms = macro_scope_at_location (cursal.symtab, cursal.line);
    }
  if (ms == nullptr)
    ms = macro_scope_user ();
  return ms;
}

// The look-up callback handed to macro_expand, with the scope travelling as the untyped baton. The
// user table is searched first, so a `macro define` hides a definition of the same name in the
// program. A null result makes the expander copy the identifier unchanged.
struct macro_definition *
macro_standard_lookup (const char *name, void *scope)
{
  struct macro_scope *ms = (struct macro_scope *) scope;
  struct macro_definition *def
    = macro_lookup_definition (macro_main (macro_user_table), -1, name);
  if (def == nullptr && ms != nullptr)
    def = macro_lookup_definition (ms->file, ms->line, name);
  return def;
}

/* ------------------------------------------------------------------ */
/* Commands.  */

static struct cmd_list_element *macro_commands;

// Scopes come from mem_alloc_checked, so the default delete of unique_ptr would be the wrong way
// to release them.
struct scope_deleter
{
  void
  operator() (struct macro_scope *ms) const
  {
    mem_free (ms);
  }
};
typedef std::unique_ptr<struct macro_scope, scope_deleter> scope_up;

// Does the same for text such as the result of macro_expand, which is made by mem_strdup.
struct text_deleter
{
  void
  operator() (char *text) const
  {
    mem_free (text);
  }
};
typedef std::unique_ptr<char, text_deleter> text_up;

static void
macro_command (char *, int)
{
  stdout_printf_paged ("\"macro\" must be followed by the name of a macro "
		       "command.\n");
  print_cmd_help_list (macro_commands, "macro ", COMMAND_ALL_CLASSES,
		       stdout_stream);
}

static void
macro_expand_command (char *exp, int)
{
  if (exp == nullptr || *exp == '\0')
    raise_error ("You must follow the `macro expand' command with the "
		 "expression you\nwant to expand.");
  // The scope must outlive the expansion, since the callback reads it for each identifier it looks
  // up. Holding it in a scope_up also frees it when the expander raises an error, for instance on
  // an unmatched quote.
  scope_up ms (macro_scope_default ());
  text_up expanded (macro_expand (exp, macro_standard_lookup, ms.get ()));
  stdout_puts_paged ("expands to: ");
  stdout_puts_paged (expanded.get ());
  stdout_puts_paged ("\n");
}

static void
macro_expand_once_command (char *exp, int)
{
  if (exp == nullptr || *exp == '\0')
    raise_error ("You must follow the `macro expand-once' command with the "
		 "expression\nyou want to expand.");
  scope_up ms (macro_scope_default ());
  text_up expanded (macro_expand_once (exp, macro_standard_lookup, ms.get ()));
  stdout_puts_paged ("expands to: ");
  stdout_puts_paged (expanded.get ());
  stdout_puts_paged ("\n");
}

static void
show_pp_source_pos (struct macro_source *file, int line)
{
  text_up full (macro_source_fullname (file));
  stdout_printf_paged ("%s:%d\n", full.get (), line);
  while (file->includer != nullptr)
    {
      // Read the line before moving up: include_line is stored in the included file but counts
      // lines in its includer.
      line = file->include_line;
      file = file->includer;
      text_up inc (macro_source_fullname (file));
      stdout_printf_paged ("  included at %s:%d\n", inc.get (), line);
    }
}

static void
print_macro_definition (const char *name, const struct macro_definition *d,
			struct macro_source *file, int line)
{
  stdout_puts_paged ("Defined at ");
  show_pp_source_pos (file, line);
  if (line != 0)
    stdout_printf_paged ("#define %s", name);
  else
    stdout_printf_paged ("-D%s", name);
  if (d->kind == MACRO_FUNCTION_LIKE)
    {
      stdout_puts_paged ("(");
      for (int i = 0; i < d->argc; i++)
	{
	  if (i > 0)
	    stdout_puts_paged (", ");
	  stdout_puts_paged (d->argv[i]);
	}
      stdout_puts_paged (")");
    }
  if (line != 0)
    stdout_printf_paged (" %s\n", d->replacement);
  else
    stdout_printf_paged ("=%s\n", d->replacement);
}

static void
print_definition_callback (const char *name, const struct macro_definition *d,
			   struct macro_source *file, int line, void *)
{
  print_macro_definition (name, d, file, line);
}

// Carries the wanted name through the void pointer of macro_table_for_each. The string is
// borrowed, so its owner must live until the walk ends.
struct all_definitions_of
{
  const char *name;
};

static void
print_named_definition_callback (const char *name,
				 const struct macro_definition *d,
				 struct macro_source *file, int line,
				 void *data)
{
  if (strcmp (name, ((all_definitions_of *) data)->name) == 0)
    print_macro_definition (name, d, file, line);
}

static void
no_macro_information (void)
{
  stdout_puts_paged ("KEZ has no preprocessor macro information for that "
		     "code.\n");
}

static void
info_macro_command (char *args, int)
{
  bool show_all = false;
  const char *name = args != nullptr ? args : "";

  while (*name == '-')
    {
      // Cut off one word and step over the blanks after it before judging it. For "-a -- FOO", the
      // first pass sets show_all, the second meets "--" and leaves the loop with name already at
      // "FOO". A macro name cannot start with '-', so a word without one ends the options as well.
      const char *word_end = name;
      while (*word_end != '\0' && !isspace ((unsigned char) *word_end))
	word_end++;
      std::string word (name, word_end - name);
      name = word_end;
      while (isspace ((unsigned char) *name))
	name++;
      if (word == "-" || word == "-a" || word == "-al" || word == "-all")
	show_all = true;
      else if (word == "--")
	break;
      else
	raise_error ("Unrecognized option '%s' to info macro command.  Try "
		     "\"help info macro\".",
		     word.c_str ());
    }

  // Trailing blanks would make the exact name comparison fail, so trim them. The emptiness test
  // comes afterwards and thus also catches input that held only options, such as "-a".
  std::string macro_name (name);
  while (!macro_name.empty () && isspace ((unsigned char) macro_name.back ()))
    macro_name.pop_back ();
  if (macro_name.empty ())
    raise_error ("You must follow the `info macro' command with the name of "
		 "the macro\nwhose definition you want to see.");

  scope_up ms (macro_scope_default ());
  if (ms == nullptr)
    {
      no_macro_information ();
      return;
    }
  if (show_all)
    {
      // This walk covers the whole table and ignores the line of the scope, while the look-up
      // further down finds the one definition in force at that line.
      all_definitions_of data = { macro_name.c_str () };
      macro_table_for_each (ms->file->table, print_named_definition_callback,
			    &data);
      return;
    }
  struct macro_definition *d
    = macro_lookup_definition (ms->file, ms->line, macro_name.c_str ());
  if (d != nullptr)
    {
      // Filled in by macro_definition_location, which is called only once the look-up has shown
      // that a definition exists.
      int line;
      struct macro_source *file = macro_definition_location (
	ms->file, ms->line, macro_name.c_str (), &line);
      print_macro_definition (macro_name.c_str (), d, file, line);
    }
  else
    {
      stdout_printf_paged ("The symbol `%s' has no definition as a C/C++ "
			   "preprocessor macro\nat ",
			   macro_name.c_str ());
      show_pp_source_pos (ms->file, ms->line);
    }
}

static void
info_macros_command (char *args, int)
{
  // Stays null when the given location resolves to nothing or has no macro table. Unlike the case
  // without an argument, there is then no fallback to the user table, and the message below is
  // printed.
  scope_up ms;
  if (args == nullptr || *args == '\0')
    ms.reset (macro_scope_default ());
  else
    {
      struct symtabs_and_lines sals = decode_line_at_current_source (args, 0);
      if (sals.nelts > 0)
	ms.reset (
	  macro_scope_at_location (sals.sals[0].symtab, sals.sals[0].line));
      // The scope holds a file pointer and a copy of the line, nothing inside this array, so the
      // array can go now.
      mem_free (sals.sals);
    }
  if (ms == nullptr || ms->file == nullptr || ms->file->table == nullptr)
    {
      no_macro_information ();
      return;
    }
  macro_table_for_each_in_scope (ms->file, ms->line, print_definition_callback,
				 nullptr);
}

// Callers convert to unsigned char first, because the ctype functions are undefined for negative
// values other than EOF. Digits are refused in first position, so "x9" is an identifier and "9x"
// is not.
static bool
identifier_char (int c, bool first)
{
  return c == '_' || isalpha (c) || (!first && isdigit (c));
}

/* Read an identifier at *P; empty when there is none.  */
static std::string
read_identifier (const char *&p)
{
  // The reference advances only past what was accepted. On failure it is left in place, and
  // callers detect this by the empty string.
  const char *start = p;
  if (!identifier_char ((unsigned char) *p, true))
    return "";
  while (identifier_char ((unsigned char) *p, false))
    p++;
  return std::string (start, p - start);
}

// Parses NAME, an optional parameter list and the replacement, then stores the macro in the user
// table. Errors are raised while parsing, before the table is touched, so bad input leaves
// existing definitions alone.
static void
macro_define_command (char *exp, int)
{
  if (exp == nullptr)
    raise_error ("usage: macro define NAME[(ARGUMENT-LIST)] "
		 "[REPLACEMENT-LIST]");
  const char *p = exp;
  while (isspace ((unsigned char) *p))
    p++;
  std::string name = read_identifier (p);
  if (name.empty ())
    raise_error ("Invalid macro name.");

  // The parenthesis must follow the name directly, as in C. "F(x) x" defines a function-like macro
  // with one parameter, while "F (x) x" defines an object-like macro whose replacement is "(x) x".
  if (*p == '(')
    {
      std::vector<std::string> params;
      params.reserve (5);
      p++;
      while (isspace ((unsigned char) *p))
	p++;
      // An immediate ')' gives an empty list, which still makes a function-like macro. Once a
      // parameter has been read, ')' no longer ends the loop here: in "F(x,)" the body runs again,
      // finds no identifier and reports a missing argument.
      while (*p != ')' || !params.empty ())
	{
	  std::string param;
	  if (strncmp (p, "...", 3) == 0)
	    {
	      // The dots are stored as the parameter's own name. The expander recognizes them and lets
	      // the replacement refer to the arguments as __VA_ARGS__.
	      param = "...";
	      p += 3;
	    }
	  else
	    {
	      param = read_identifier (p);
	      if (param.empty ())
		raise_error ("Macro is missing an argument.");
	      if (strncmp (p, "...", 3) == 0)
		{
		  // Keep the dots as a suffix: the expander takes "args..." as variadic and strips the
		  // last three characters to get the name "args".
		  param += "...";
		  p += 3;
		}
	    }
	  for (const std::string &earlier : params)
	    if (earlier == param)
	      raise_error ("Two macro arguments with identical names.");
	  params.push_back (param);
	  while (isspace ((unsigned char) *p))
	    p++;
	  if (*p == ')')
	    break;
	  // This also catches a list that is never closed, since the terminating null is neither ','
	  // nor ')'.
	  if (*p != ',')
	    raise_error ("',' or ')' expected at end of macro arguments.");
	  p++;
	  while (isspace ((unsigned char) *p))
	    p++;
	}
      p++;
      while (isspace ((unsigned char) *p))
	p++;
      // These pointers refer into the strings of params, so params must not be changed or
      // destroyed before the call below.
      std::vector<const char *> argv;
      for (const std::string &param : params)
	argv.push_back (param.c_str ());
      macro_define_function_like (macro_main (macro_user_table), -1,
				  name.c_str (), argv.size (), argv.data (),
				  p);
    }
  else
    {
      while (isspace ((unsigned char) *p))
	p++;
      macro_define_object_like (macro_main (macro_user_table), -1,
				name.c_str (), p);
    }
}

static void
macro_undef_command (char *exp, int)
{
  if (exp == nullptr)
    raise_error ("usage: macro undef NAME");
  const char *p = exp;
  while (isspace ((unsigned char) *p))
    p++;
  std::string name = read_identifier (p);
  if (name.empty ())
    raise_error ("Invalid macro name.");
  // Uses the same file and line -1 as the define command, so that it addresses the definition made
  // there.
  macro_undefine (macro_main (macro_user_table), -1, name.c_str ());
}

// Writes the macro as a `macro define` command that can be entered again. Variadic dots need no
// special care, as they are part of the stored parameter names.
static void
print_user_macro (const char *name, const struct macro_definition *d,
		  struct macro_source *, int, void *)
{
  stdout_printf_paged ("macro define %s", name);
  if (d->kind == MACRO_FUNCTION_LIKE)
    {
      stdout_puts_paged ("(");
      for (int i = 0; i < d->argc; i++)
	{
	  if (i > 0)
	    stdout_puts_paged (", ");
	  stdout_puts_paged (d->argv[i]);
	}
      stdout_puts_paged (")");
    }
  stdout_printf_paged (" %s\n", d->replacement);
}

static void
macro_list_command (char *, int)
{
  macro_table_for_each (macro_user_table, print_user_macro, nullptr);
}

void
_initialize_macro_commands (void)
{
  // The prefix is tied to macro_commands, the list that the subcommands below join and that
  // macro_command prints as help when no subcommand is given.
  install_prefix_cmd ("macro", COMMAND_STATUS, macro_command,
		      "Prefix for commands dealing with C preprocessor "
		      "macros.",
		      &macro_commands, "macro ", 0, &top_commands);

  install_cmd ("expand", COMMAND_NONE, macro_expand_command,
	       "Fully expand any C/C++ preprocessor macro invocations in "
	       "EXPRESSION.\nShow the expanded expression.",
	       &macro_commands);
  add_alias_cmd ("exp", "expand", COMMAND_NONE, 1, &macro_commands);
  install_cmd ("expand-once", COMMAND_NONE, macro_expand_once_command,
	       "Expand C/C++ preprocessor macro invocations appearing "
	       "directly in EXPRESSION.\nShow the expanded expression.\n\n"
	       "This command differs from `macro expand' in that it only "
	       "expands macro\ninvocations that appear directly in "
	       "EXPRESSION; if expanding a macro\nintroduces further macro "
	       "invocations, those are left unexpanded.\n\n`macro "
	       "expand-once' helps you see how a particular macro expands,\n"
	       "whereas `macro expand' shows you how all the macros involved "
	       "in an\nexpression work together to yield a pre-processed "
	       "expression.",
	       &macro_commands);
  add_alias_cmd ("exp1", "expand-once", COMMAND_NONE, 1, &macro_commands);

  // These two are installed under `info` and so do not appear in macro_commands.
  install_info_cmd ("macro", info_macro_command,
		    "Show the definition of MACRO, and it's source location.\n"
		    "Usage: info macro [-a|-all] [--] MACRO\nOptions: \n"
		    "  -a, --all    Output all definitions of MACRO in the "
		    "current compilation unit.\n"
		    "  --           Specify the end of arguments and the "
		    "beginning of the MACRO.");
  install_info_cmd ("macros", info_macros_command,
		    "Show the definitions of all macros at LINESPEC, or the "
		    "current source location.\nUsage: info macros [LINESPEC]");

  install_cmd ("define", COMMAND_NONE, macro_define_command,
	       "Define a new C/C++ preprocessor macro.\n"
	       "The KEZ command `macro define DEFINITION' is equivalent to "
	       "placing a\npreprocessor directive of the form `#define "
	       "DEFINITION' such that the\ndefinition is visible in all the "
	       "inferior's source files.\nFor example:\n"
	       "  (kez) macro define PI (3.1415926)\n"
	       "  (kez) macro define MIN(x,y) ((x) < (y) ? (x) : (y))",
	       &macro_commands);
  install_cmd (
    "undef", COMMAND_NONE, macro_undef_command,
    "Remove the definition of the C/C++ preprocessor macro with the "
    "given name.",
    &macro_commands);
  install_cmd ("list", COMMAND_NONE, macro_list_command,
	       "List all the macros defined using the `macro define' command.",
	       &macro_commands);
}
