/* The "language" setting: the registration of the languages it chooses
   from, "set language" and "show language", and the built-in "auto",
   "local" and "unknown" languages.  */

#include "defs.h"
#include "init.h"
#include "language-setting.h"

#include "cli/cli-decode.h"
#include "cli/cli-setshow.h"
#include "cp-support.h"
#include "expression.h"
#include "frame-values.h"
#include "keztypes.h"
#include "pager.h"
#include "symtab.h"
#include "typeprint.h"
#include "ui-file.h"
#include "utils.h"
#include "valprint.h"

#include <cctype>
#include <string>

// Keeps the language table and the "language" setting in step: every registration adds a
// descriptor, rebuilds the list of accepted names and the help text, and installs the set and show
// commands again over them. Setting a name then looks it up in the table and either fixes that
// language or goes back to following the selected frame. The announcement code compares
// current_language with expected_language to tell whether the user has yet to hear of a change.
// Three built-in descriptors, made from one macro, are registered first so that a current language
// exists from then on.
static const char **language_names;
// The name as chosen, which may be "auto" or "local" while current_language is a concrete
// language.
static const char *language_setting;
static char *language_set_doc;

/* ------------------------------------------------------------------ */
/* The settings.  */

static void
show_language_command (struct ui_file *file, int, struct cmd_list_element *,
		       const char *)
{
  if (language_mode == language_mode_auto)
    stream_printf (file,
		   "The current source language is \"auto; currently "
		   "%s\".\n",
		   current_language->name);
  else
    stream_printf (file, "The current source language is \"%s\".\n",
		   current_language->name);

  // Only a language fixed by hand is compared with the frame's; a frame whose language is unknown
  // gives no warning.
  if (language_mode == language_mode_manual)
    {
      enum language flang = selected_frame_language ();
      if (flang != language_unknown && flang != current_language->code)
	{
	  stream_printf (file, "%s",
			 "Warning: the current language does "
			 "not match this frame.");
	  stream_printf (file, "\n");
	}
    }
}

static void
set_language_command (char *, int, struct cmd_list_element *)
{
  for (unsigned int i = 0; i < language_table_size (); i++)
    {
      const struct language_descriptor *lang = language_table_entry (i);
      if (strcmp (lang->name, language_setting) != 0)
	continue;
      // The test is on the code, not the name, so "local" takes this branch as well as "auto".
      if (lang->code == language_auto)
	{
	  language_mode = language_mode_auto;
	  enum language flang = selected_frame_language ();
	  // With no known frame language there is nothing to follow, so the initial language is used
	  // instead.
	  if (flang != language_unknown)
	    language_select (flang);
	  else
	    initial_language_set ();
	}
      else
	{
	  language_mode = language_mode_manual;
	  // Assigned directly because language_select goes by code and takes the first descriptor that
	  // has it, which need not be the one named here.
	  current_language = lang;
	  language_checking_refresh ();
	}
      // Marks the new language as already announced, so a brief language_info_print that follows
      // stays silent.
      expected_language = current_language;
      return;
    }
  // The accepted names are built from this same table, so arriving here means the two have
  // diverged.
  raise_internal_error (__FILE__, __LINE__,
			"Couldn't find language `%s' in known languages "
			"list.",
			language_setting);
}

// With BRIEF nonzero, prints only if the language has changed since it was last announced, and
// leaves out the checking settings; with zero, always prints everything.
void
language_info_print (int brief)
{
  if (brief && expected_language == current_language)
    return;
  expected_language = current_language;
  stdout_printf_paged ("Current language:  %s\n", language_setting);
  show_language_command (stdout_stream, 1, nullptr, nullptr);
  if (!brief)
    language_checking_info_print ();
}

/* ------------------------------------------------------------------ */
/* Registration.  */

void
language_register (const struct language_descriptor *descriptor)
{
  language_table_add (descriptor);
  unsigned int languages_size = language_table_size ();

  mem_free (language_names);
  // One extra slot holds the null that ends the list. The strings themselves are borrowed from the
  // descriptors, which must therefore outlive the command.
  language_names = (const char **) mem_alloc_checked ((languages_size + 1)
						      * sizeof (const char *));
  for (unsigned int i = 0; i < languages_size; i++)
    language_names[i] = language_table_entry (i)->name;
  language_names[languages_size] = nullptr;

  std::string doc
    = "Set the current source language.\n"
      "The currently understood settings are:\n\n"
      "local or auto    Automatic setting based on source file\n";
  for (unsigned int i = 0; i < languages_size; i++)
    {
      const struct language_descriptor *lang = language_table_entry (i);
      // Skips codes 0 and 1: "auto" and "local" already have their fixed line above, and "unknown"
      // is left out of the help though it remains an accepted name.
      if (lang->code <= language_auto)
	continue;
      const char *name = lang->name;
      // The name is padded to 16 columns and then repeated with a capital: "pascal" gets ten
      // spaces, then "Use the Pascal language". The cast keeps toupper defined for negative char
      // values.
      char *line
	= format_to_new_string ("%-16s Use the %c%s language\n", name,
				toupper ((unsigned char) name[0]), name + 1);
      doc += line;
      mem_free (line);
    }
  mem_free (language_set_doc);
  language_set_doc = mem_strdup (doc.c_str ());

  // Repeated for each registration, since the name array and the help text have just been
  // reallocated.
  install_setshow_enum_cmd ("language", COMMAND_SUPPORT, language_names,
			    &language_setting, language_set_doc,
			    "Show the current source language.", nullptr,
			    set_language_command, show_language_command,
			    &set_commands, &show_commands);
}

/* ------------------------------------------------------------------ */
/* The "auto", "local" and "unknown" descriptors.  */

static int
unk_lang_parser (void)
{
  // Nonzero is how a yacc-style parser reports failure; unk_lang_error holds the matching message.
  return 1;
}

static void
unk_lang_error (const char *)
{
  raise_error ("Attempted to parse an expression with unknown language");
}

static void
unk_lang_post_parser (struct expression **expp, int void_context)
{
  post_parser_none (expp, void_context);
}

// This and the other printers below raise an error instead of guessing a format, so printing
// through them needs a real language to be chosen first.
static void
unk_lang_printchar (int, struct type *, struct ui_file *)
{
  raise_error ("internal error - unimplemented function unk_lang_printchar "
	       "called.");
}

static void
unk_lang_printstr (struct ui_file *, struct type *, const kez_byte *,
		   unsigned int, const char *, int,
		   const struct value_print_options *)
{
  raise_error ("internal error - unimplemented function unk_lang_printstr "
	       "called.");
}

static void
unk_lang_emit_char (int, struct type *, struct ui_file *, int)
{
  raise_error ("internal error - unimplemented function unk_lang_emit_char "
	       "called.");
}

static void
unk_lang_print_type (struct type *, const char *, struct ui_file *, int, int,
		     const void *)
{
  raise_error ("internal error - unimplemented function unk_lang_print_type "
	       "called.");
}

static void
unk_lang_val_print (struct type *, const kez_byte *, int, CORE_ADDR,
		    struct ui_file *, int, const struct value *,
		    const struct value_print_options *)
{
  raise_error ("internal error - unimplemented function unk_lang_val_print "
	       "called.");
}

static void
unk_lang_value_print (struct value *, struct ui_file *,
		      const struct value_print_options *)
{
  raise_error ("internal error - unimplemented function unk_lang_value_print "
	       "called.");
}

// Unlike printing, reading a variable needs no language rules, so it goes to the general reader.
static struct value *
unk_lang_read_var_value (struct symbol *symbol, struct stack_frame *frame)
{
  return read_var_value (symbol, frame);
}

static CORE_ADDR
unk_lang_trampoline (struct stack_frame *, CORE_ADDR)
{
  return 0;
}

static char *
unk_lang_demangle (const char *mangled, int options)
{
  return demangle_name (mangled, options);
}

static char *
unk_lang_class_name (const char *)
{
  return nullptr;
}

static void
unknown_language_arch_info (struct kezarch *arch,
			    struct language_arch_info *info)
{
  const struct builtin_type *bt = builtin_type (arch);
  // An empty list, just the ending null; static so that the pointer stored in INFO stays valid
  // after the return.
  static struct type *no_primitives[] = { nullptr };
  info->string_char_type = bt->char_type;
  info->bool_type_default = bt->int_type;
  info->primitive_types = no_primitives;
}

static void
unk_lang_get_string (struct value *, kez_byte **, int *, struct type **,
		     const char **)
{
  raise_error ("Getting a string is unsupported in this language.");
}

// The initialisers are positional and must keep the member order of struct language_descriptor.
// The built-in languages differ only in the three arguments.
#define BUILTIN_LANGUAGE(NAME, NATURAL, CODE)                                 \
  {                                                                           \
    NAME, NATURAL, CODE, range_check_off, case_sensitive_on, array_row_major, \
      macro_expansion_no, &expression_ops_standard, unk_lang_parser,          \
      unk_lang_error, unk_lang_post_parser, unk_lang_printchar,               \
      unk_lang_printstr, unk_lang_emit_char, unk_lang_print_type,             \
      default_print_typedef, unk_lang_val_print, unk_lang_value_print,        \
      unk_lang_read_var_value, unk_lang_trampoline, "this",                   \
      language_nonlocal_symbol_search_basic, complete_type_lookup_basic,      \
      unk_lang_demangle, unk_lang_class_name, nullptr, 1, 0,                  \
      default_word_break_chars, symbol_completion_list_default,               \
      unknown_language_arch_info, default_print_array_index,                  \
      language_pass_by_reference_never, unk_lang_get_string, nullptr,         \
      language_symbols_iterate_default, nullptr, LANG_MAGIC                   \
  }

const struct language_descriptor unknown_language_defn
  = BUILTIN_LANGUAGE ("unknown", "Unknown", language_unknown);
static const struct language_descriptor auto_language_defn
  = BUILTIN_LANGUAGE ("auto", "Auto", language_auto);
// Shares the code of "auto", so it behaves the same and differs only in the name shown.
static const struct language_descriptor local_language_defn
  = BUILTIN_LANGUAGE ("local", "Local", language_auto);

void
_initialize_language_setting (void)
{
  // Goes before "local" so that a search by language_auto finds this descriptor first.
  language_register (&auto_language_defn);
  language_register (&local_language_defn);
  language_register (&unknown_language_defn);

  language_setting = "auto";

  // Has to follow the registrations, as it searches the table they fill.
  language_select (language_auto);
}
