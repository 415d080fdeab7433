/* The language registry, the current language and the checking
   settings.  */

#include "defs.h"
#include "init.h"
#include "language.h"

#include "cli/cli-decode.h"
#include "cli/cli-setshow.h"
#include "kezarch.h"
#include "pager.h"
#include "symtab.h"
#include "ui-file.h"
#include "utils.h"

#include <cctype>

// Keeps the table of registered language descriptors and the pointer to the one in force, and
// sends language-dependent work through the function pointers of a descriptor. language_table_add
// fills the table; language_select finds a code in it, switches current_language and refreshes the
// checking values that are in auto mode. The "set check range" and "set case-sensitive" handlers
// turn a setting string into a mode and a value, and the mode decides whether a later switch of
// language overwrites the value. Languages must be registered and one selected before the
// functions that read current_language directly are called. The last functions compare and print
// symbol names with the case setting and the demanglers.
struct cmd_list_element *set_check_commands;
struct cmd_list_element *show_check_commands;

/* Null until the start-up registers the built-in languages and selects
   "auto" (language-setting.cc).  */
const struct language_descriptor *current_language;
// language_select leaves this alone, so it can differ from current_language after a switch;
// language_info_print reports that difference.
const struct language_descriptor *expected_language;
enum language_mode language_mode = language_mode_auto;
// The value in force, which range_error_report acts on. It is kept apart from range_mode, which
// says whether the language or the user chose it, and from range_setting, which holds the word of
// the setting.
enum range_check range_check_mode = range_check_off;
enum case_sensitivity case_sensitivity = case_sensitive_on;

/* Whether range and case checking follow the language.  */
enum checking_mode
{
  checking_mode_auto,
  checking_mode_manual,
};
// In auto mode language_checking_refresh overwrites the value in force at each language switch; in
// manual mode the user's choice survives the switch.
static enum checking_mode range_mode = checking_mode_auto;
static enum checking_mode case_mode = checking_mode_auto;

/* The registered descriptors, in registration order.  */
static const struct language_descriptor **languages;
// Entries in use, while languages_allocsize counts the entries there is room for. The table is
// full when the two are equal, which also holds at the start, when both are 0 and no memory is
// allocated.
static unsigned int languages_size;
static unsigned int languages_allocsize;

// The setting commands store the chosen word here and the set handlers read it back. The handlers
// compare the text, not the pointer.
static const char *range_setting;
static const char *case_setting;

// Each word here needs a branch in set_range_command, which treats a word it does not know as an
// internal error. The null ends the list.
static const char *const range_enums[]
  = { "on", "off", "warn", "auto", nullptr };
static const char *const case_enums[] = { "on", "off", "auto", nullptr };

// Set by language_commands_init; language_arch_info_of needs it to find the table of an
// architecture.
static const struct kezarch_data_key *language_arch_key;

// Works before a language is selected too: a null current_language gives language_unknown, so
// language_select and the cleanup below can ask for the code at any time.
enum language
current_language_code (void)
{
  return current_language != nullptr ? current_language->code
				     : language_unknown;
}

void
language_checking_refresh (void)
{
  // The two modes are independent: after "set check range on" a switch of language still changes
  // case sensitivity, but leaves range checking on.
  if (range_mode == checking_mode_auto)
    range_check_mode = current_language->range_check;
  if (case_mode == checking_mode_auto)
    case_sensitivity = current_language->case_sensitivity;
}

// Returns the code that was current before the call, so that a caller can switch back. A code that
// is not in the table changes nothing, and the return value does not tell the two cases apart;
// where two descriptors share a code, the one registered first is taken.
enum language
language_select (enum language code)
{
  enum language previous = current_language_code ();
  for (unsigned int i = 0; i < languages_size; i++)
    if (languages[i]->code == code)
      {
	current_language = languages[i];
	// Must come after the assignment, since the refresh reads its values from the new
	// current_language.
	language_checking_refresh ();
	break;
      }
  return previous;
}

static void
do_restore_language (void *arg)
{
  language_select ((enum language) (intptr_t) arg);
}

struct cleanup *
cleanup_push_restore_language (void)
{
  // The code itself travels in the pointer argument, so there is no allocation to free. Restoring
  // goes through language_select, which brings the automatic checking values back as well;
  // language_mode is not saved.
  return cleanup_push (do_restore_language,
		       (void *) (intptr_t) current_language_code ());
}

const struct language_descriptor *
language_definition (enum language code)
{
  for (unsigned int i = 0; i < languages_size; i++)
    if (languages[i]->code == code)
      return languages[i];
  return nullptr;
}

// Reads current_language without a null test, so a language must have been selected; the same
// holds for the array style below.
int
current_language_string_lower_bound (void)
{
  return current_language->string_lower_bound;
}

int
current_language_c_style_arrays (void)
{
  return current_language->c_style_arrays;
}

void
language_print_type (const struct language_descriptor *lang, struct type *type,
		     const char *varstring, struct ui_file *stream, int show,
		     int level, const void *flags)
{
  lang->print_type (type, varstring, stream, show, level, flags);
}

const char *
language_name_of_this (const struct language_descriptor *lang)
{
  return lang->name_of_this;
}

// Ask this before language_lookup_symbol_nonlocal, which calls the pointer without testing it.
int
language_has_nonlocal_lookup (const struct language_descriptor *lang)
{
  return lang->lookup_symbol_nonlocal != nullptr;
}

struct symbol *
language_lookup_symbol_nonlocal (const struct language_descriptor *lang,
				 const char *name, const struct block *block,
				 int domain)
{
  return lang->lookup_symbol_nonlocal (name, block, (enum domain_enum) domain);
}

// A true answer is the precondition of current_language_lookup_complete_type, which tests neither
// the language nor its function pointer.
int
current_language_completes_types (void)
{
  return current_language != nullptr
	 && current_language->lookup_complete_type != nullptr;
}

struct type *
current_language_lookup_complete_type (const char *name)
{
  return current_language->lookup_complete_type (name);
}

language_var_reader_ftype *
language_var_reader (const struct language_descriptor *lang)
{
  return lang->read_var_value;
}

const char *
language_name_by_code (enum language code)
{
  const struct language_descriptor *l = language_definition (code);
  return l != nullptr ? l->name : "Unknown";
}

// The match is exact, including case. A name that is not registered gives language_unknown rather
// than an error.
enum language
language_code_by_name (const char *name)
{
  for (unsigned int i = 0; i < languages_size; i++)
    if (strcmp (languages[i]->name, name) == 0)
      return languages[i]->code;
  return language_unknown;
}

unsigned int
language_table_size (void)
{
  return languages_size;
}

// INDEX must be below language_table_size (); it is not checked here.
const struct language_descriptor *
language_table_entry (unsigned int index)
{
  return languages[index];
}

/* ------------------------------------------------------------------ */
/* The settings.  */

static void
show_range_command (struct ui_file *file, int, struct cmd_list_element *,
		    const char *value)
{
  // In auto mode VALUE would be just "auto", so the value in force is spelled out as well, as in
  // "auto; currently off".
  if (range_mode == checking_mode_auto)
    {
      const char *tmp;
      switch (range_check_mode)
	{
	case range_check_on:
	  tmp = "on";
	  break;
	case range_check_off:
	  tmp = "off";
	  break;
	case range_check_warn:
	  tmp = "warn";
	  break;
	default:
	  raise_internal_error (__FILE__, __LINE__,
				"Unrecognized range check setting.");
	}
      stream_printf (file, "Range checking is \"auto; currently %s\".\n", tmp);
    }
  else
    stream_printf (file, "Range checking is \"%s\".\n", value);

  // Tests the value in force, so a manual choice that differs from the language is reported each
  // time the setting is shown.
  if (range_check_mode != current_language->range_check)
    emit_warning ("the current range check setting "
		  "does not match the language.\n");
}

static void
set_range_command (char *, int, struct cmd_list_element *)
{
  if (strcmp (range_setting, "on") == 0)
    {
      range_check_mode = range_check_on;
      range_mode = checking_mode_manual;
    }
  else if (strcmp (range_setting, "warn") == 0)
    {
      range_check_mode = range_check_warn;
      range_mode = checking_mode_manual;
    }
  else if (strcmp (range_setting, "off") == 0)
    {
      range_check_mode = range_check_off;
      range_mode = checking_mode_manual;
    }
  else if (strcmp (range_setting, "auto") == 0)
    {
      range_mode = checking_mode_auto;
      // Takes the language's value at once instead of at the next switch. The two values are then
      // equal, so returning before the mismatch test below loses no warning.
      language_checking_refresh ();
      return;
    }
  else
    raise_internal_error (__FILE__, __LINE__,
			  "Unrecognized range check setting: \"%s\"",
			  range_setting);
  if (range_check_mode != current_language->range_check)
    emit_warning ("the current range check setting "
		  "does not match the language.\n");
}

static void
show_case_command (struct ui_file *file, int, struct cmd_list_element *,
		   const char *value)
{
  if (case_mode == checking_mode_auto)
    {
      const char *tmp;
      switch (case_sensitivity)
	{
	case case_sensitive_on:
	  tmp = "on";
	  break;
	case case_sensitive_off:
	  tmp = "off";
	  break;
	default:
	  raise_internal_error (__FILE__, __LINE__,
				"Unrecognized case-sensitive setting.");
	}
      stream_printf (file,
		     "Case sensitivity in name search is \"auto; "
		     "currently %s\".\n",
		     tmp);
    }
  else
    stream_printf (file, "Case sensitivity in name search is \"%s\".\n",
		   value);

  if (case_sensitivity != current_language->case_sensitivity)
    emit_warning ("the current case sensitivity setting does not match "
		  "the language.\n");
}

static void
set_case_command (char *, int, struct cmd_list_element *)
{
  if (strcmp (case_setting, "on") == 0)
    {
      case_sensitivity = case_sensitive_on;
      case_mode = checking_mode_manual;
    }
  else if (strcmp (case_setting, "off") == 0)
    {
      case_sensitivity = case_sensitive_off;
      case_mode = checking_mode_manual;
    }
  else if (strcmp (case_setting, "auto") == 0)
    {
      case_mode = checking_mode_auto;
      // As for range checking, the refresh makes the value agree with the language, so the warning
      // below cannot apply.
      language_checking_refresh ();
      return;
    }
  else
    raise_internal_error (__FILE__, __LINE__,
			  "Unrecognized case-sensitive setting: \"%s\"",
			  case_setting);
  if (case_sensitivity != current_language->case_sensitivity)
    emit_warning ("the current case sensitivity setting does not match "
		  "the language.\n");
}

// Calls the show handlers directly with the stored words, so the mismatch warnings appear in this
// output too.
void
language_checking_info_print (void)
{
  stdout_printf_paged ("Range checking:    %s\n", range_setting);
  show_range_command (stdout_stream, 1, nullptr, range_setting);
  stdout_printf_paged ("Case sensitivity:  %s\n", case_setting);
  show_case_command (stdout_stream, 1, nullptr, case_setting);
}

void
range_error_report (const char *fmt, ...)
{
  va_list args;
  va_start (args, fmt);
  switch (range_check_mode)
    {
    // Off selects the plainest report, not silence: the message goes to the error stream with a
    // newline and execution continues.
    case range_check_off:
      stream_vprintf (stderr_stream, fmt, args);
      stream_printf (stderr_stream, "\n");
      break;
    case range_check_warn:
      emit_warning_va (fmt, args);
      break;
    case range_check_on:
      // There is no break because raise_error_va is relied on not to return; "on" thus abandons
      // the operation that broke the range.
      raise_error_va (fmt, args);
    default:
      raise_internal_error (__FILE__, __LINE__, "bad switch");
    }
  va_end (args);
}

/* ------------------------------------------------------------------ */
/* Registration.  */

void
language_table_add (const struct language_descriptor *descriptor)
{
  // Tested before the table is touched, so a descriptor with a wrong magic number is never stored.
  if (descriptor->magic != LANG_MAGIC)
    {
      stream_printf (stderr_stream,
		     "Magic number of %s language struct "
		     "wrong\n",
		     descriptor->name);
      raise_internal_error (__FILE__, __LINE__,
			    "failed internal consistency check");
    }

  if (languages_size == languages_allocsize)
    {
      // Capacity goes 0, 4, 8, 16: the fifth language finds size and capacity both 4 and doubles
      // the table to 8. The table may move here, so a pointer to one of its slots must not be kept
      // across a registration; the descriptors themselves stay where they are.
      languages_allocsize
	= languages_allocsize == 0 ? 4 : languages_allocsize * 2;
      languages = (const struct language_descriptor **) mem_realloc_checked (
	languages,
	size_mul_checked (languages_allocsize, sizeof (*languages)));
    }
  // Stores the pointer, not a copy, so the descriptor must live as long as the table.
  languages[languages_size++] = descriptor;
}

/* ------------------------------------------------------------------ */
/* Dispatch.  */

CORE_ADDR
language_skip_trampoline (struct stack_frame *frame, CORE_ADDR pc)
{
  // Asks the registered languages in turn, not just the current one, as PC may lie in code of
  // another language. The first nonzero target wins, so registration order matters; 0 means that
  // none recognised a trampoline.
  for (unsigned int i = 0; i < languages_size; i++)
    if (languages[i]->skip_trampoline != nullptr)
      {
	CORE_ADDR real = languages[i]->skip_trampoline (frame, pc);
	if (real != 0)
	  return real;
      }
  return 0;
}

// The parameter hides the global of the same name: the language used is the one passed in, which
// may be null. A null result means there is no demangled form to use; otherwise the caller frees
// the string, as stream_puts_symbol_name does.
char *
language_demangle (const struct language_descriptor *current_language,
		   const char *mangled, int options)
{
  if (current_language != nullptr && current_language->demangle != nullptr)
    return current_language->demangle (mangled, options);
  return nullptr;
}

char *
language_class_name_of_physname (const struct language_descriptor *lang,
				 const char *physname)
{
  if (lang != nullptr && lang->class_name_from_physname != nullptr)
    return lang->class_name_from_physname (physname);
  return nullptr;
}

// A frame whose language is unknown keeps the current language, and in manual mode the user's
// choice stands. The return value of language_select is dropped, so nothing here restores the
// earlier language.
void
language_follow_frame (enum language code)
{
  if (language_mode == language_mode_auto && code != current_language_code ()
      && code != language_unknown)
    language_select (code);
}

const char *
default_word_break_chars (void)
{
  return " \t\n!@#$%^&*()+=|~`}{[]\"';:?/>.<,-";
}

/* Words of the current language.  */

const char *
completer_quote_characters (void)
{
  return "'";
}

const char *
language_word_break_characters (void)
{
  if (current_language != nullptr
      && current_language->word_break_characters != nullptr)
    return current_language->word_break_characters ();
  return default_word_break_chars ();
}

// Returns a pointer into TEXT. "foo bar" stops at the blank; "'a b' c" steps over the quoted blank
// and returns just past the closing quote. A quote that is never closed runs to the terminating
// null.
const char *
quoted_word_end (const char *text, const char *quotes, const char *breaks)
{
  if (quotes == nullptr)
    quotes = completer_quote_characters ();
  if (breaks == nullptr)
    breaks = language_word_break_characters ();
  char quote = '\0';
  const char *p;
  for (p = text; *p != '\0'; p++)
    {
      if (quote != '\0')
	{
	  // Inside quotes only the same character closes the part, and the word ends right there: for
	  // "x'a b'y" the result points at "y".
	  if (*p == quote)
	    return p + 1;
	}
      else if (strchr (quotes, *p) != nullptr)
	quote = *p;
      else if (strchr (breaks, *p) != nullptr)
	break;
    }
  return p;
}

const char *
skip_quoted_word (const char *text)
{
  return quoted_word_end (text, nullptr, nullptr);
}

/* ------------------------------------------------------------------ */
/* Per-architecture types.  */

static void *
language_arch_info_build (struct kezarch *arch)
{
  // One slot per language code, indexed by code and not by place in the table. The memory must
  // start zeroed, because languages without an arch_info function leave their slot untouched, as
  // do languages registered after this has run.
  auto *infos = (struct language_arch_info *) kezarch_obstack_zalloc (
    arch, nr_languages * sizeof (struct language_arch_info));
  for (unsigned int i = 0; i < languages_size; i++)
    if (languages[i]->arch_info != nullptr)
      languages[i]->arch_info (arch, &infos[languages[i]->code]);
  return infos;
}

// Returns a pointer into the table shared by the architecture, not a copy, so callers must not
// free it.
struct language_arch_info *
language_arch_info_of (const struct language_descriptor *la,
		       struct kezarch *arch)
{
  auto *infos
    = (struct language_arch_info *) kezarch_data (arch, language_arch_key);
  return &infos[la->code];
}

struct type *
language_string_char_type_of (const struct language_descriptor *la,
			      struct kezarch *arch)
{
  return language_arch_info_of (la, arch)->string_char_type;
}

/* ------------------------------------------------------------------ */
/* Entries of a language record that most languages share.  */

struct symbol *
language_nonlocal_symbol_search_basic (const char *name,
				       const struct block *block, int domain)
{
  // The record's function type takes the domain as an int, since language.h does not need enum
  // domain_enum; the cast turns it back for the symbol tables.
  return symbol_lookup_nonlocal_basic (name, block, (enum domain_enum) domain);
}

int
language_pass_by_reference_never (struct type *)
{
  return 0;
}

void
language_symbols_iterate_default (const struct block *block, const char *name,
				  int domain,
				  language_symbol_found_ftype *callback,
				  void *data)
{
  symbols_iterate_default (block, name, (enum domain_enum) domain, callback,
			   data);
}

/* ------------------------------------------------------------------ */
/* Start-up.  */

static void
set_check_command (char *, int)
{
  stdout_printf_paged ("\"set check\" must be followed by the name of a "
		       "check subcommand.\n");
  print_cmd_help_list (set_check_commands, "set check ", COMMAND_NONE,
		       stdout_stream);
}

static void
show_check_command (char *, int from_tty)
{
  print_show_list (show_check_commands, from_tty, "");
}

void
language_commands_init (void)
{
  // Registers the builder that language_arch_info_of depends on; the key must exist before the
  // first request for a language's types.
  language_arch_key = kezarch_data_register_post (language_arch_info_build);

  install_prefix_cmd ("check", COMMAND_NONE, set_check_command,
		      "Set the status of the type/range checker.",
		      &set_check_commands, "set check ", 0, &set_commands);
  // Exact aliases settle the abbreviation: "case-sensitive", installed in the same list below,
  // also begins with "c".
  add_alias_cmd ("c", "check", COMMAND_NONE, 1, &set_commands);
  add_alias_cmd ("ch", "check", COMMAND_NONE, 1, &set_commands);
  install_prefix_cmd ("check", COMMAND_NONE, show_check_command,
		      "Show the status of the type/range checker.",
		      &show_check_commands, "show check ", 0, &show_commands);
  add_alias_cmd ("c", "check", COMMAND_NONE, 1, &show_commands);
  add_alias_cmd ("ch", "check", COMMAND_NONE, 1, &show_commands);

  install_setshow_enum_cmd (
    "range", COMMAND_SUPPORT, range_enums, &range_setting,
    "Set range checking.  (on/warn/off/auto)",
    "Show range checking.  (on/warn/off/auto)", nullptr, set_range_command,
    show_range_command, &set_check_commands, &show_check_commands);
  install_setshow_enum_cmd (
    "case-sensitive", COMMAND_SUPPORT, case_enums, &case_setting,
    "Set case sensitivity in name search.  "
    "(on/off/auto)",
    "Show case sensitivity in name search.  "
    "(on/off/auto)",
    "For Fortran the default is off; for other "
    "languages the default is on.",
    set_case_command, show_case_command, &set_commands, &show_commands);

  // These words match the initial auto modes above. They are assigned directly, without running
  // the set handlers, which may read current_language while it is still null.
  range_setting = "auto";
  case_setting = "auto";
}

/* Symbol names compared without white space.  */

static int
name_char_equal (char a, char b)
{
  // The casts matter: tolower is undefined for negative values other than EOF, which a plain char
  // can hold for bytes above 127.
  if (case_sensitivity == case_sensitive_off)
    return tolower ((unsigned char) a) == tolower ((unsigned char) b);
  return a == b;
}

// Returns 0 for a match and 1 otherwise, in the manner of strcmp and despite the name. Blanks are
// dropped wherever they stand, so "unsigned int" matches "unsignedint". The arguments are not
// interchangeable: NAME may carry a parameter list that CANDIDATE lacks, but not the reverse.
int
names_equal_ignoring_space (const char *name, const char *candidate)
{
  for (;;)
    {
      while (isspace ((unsigned char) *name))
	name++;
      while (isspace ((unsigned char) *candidate))
	candidate++;
      /* An ABI tag that only one of the names has is passed over; where
	 both have one, the tags must be the same.  */
      size_t tag;
      // With "f[abi:x](int)" against "f(int)", the tag is skipped once "f" has matched and the
      // comparison resumes at "(". When both stand at "[", neither test applies and the tags are
      // compared character by character.
      if (*candidate != '[' && (tag = abi_tag_length (name)) != 0)
	{
	  name += tag;
	  continue;
	}
      if (*name != '[' && (tag = abi_tag_length (candidate)) != 0)
	{
	  candidate += tag;
	  continue;
	}
      if (*name == '\0' || *candidate == '\0')
	break;
      if (!name_char_equal (*name, *candidate))
	break;
      name++;
      candidate++;
    }
  // CANDIDATE must be used up, while NAME may stop at "(". "foo (int)" against "foo" gives 0;
  // "foo" against "foo(int)" gives 1, because "(int)" is left over in CANDIDATE.
  return (*candidate != '\0' || (*name != '\0' && *name != '(')) ? 1 : 0;
}

/* Symbol names in output.  */

void
stream_puts_symbol_name (struct ui_file *stream, const char *name,
			 int language, int demangle_options)
{
  if (name == nullptr)
    return;
  if (demangle)
    {
      // An unregistered language gives a null descriptor, which language_demangle accepts by
      // returning null; the name is then printed as it stands.
      char *demangled
	= language_demangle (language_definition ((enum language) language),
			     name, demangle_options);
      if (demangled != nullptr)
	{
	  stream_puts_paged (demangled, stream);
	  free (demangled);
	  return;
	}
    }
  stream_puts_paged (name, stream);
}

void
_initialize_language (void)
{
  // Sets up the commands and the architecture key; the languages themselves are added separately
  // through language_table_add.
  language_commands_init ();
}
