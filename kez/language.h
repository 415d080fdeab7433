/* The language registry: the current source language, the language mode,
   the checking settings and the dispatch to the current language.

   The language descriptor is private to the registry; other modules use
   the functions declared here.  */
#ifndef KEZ_LANGUAGE_H
#define KEZ_LANGUAGE_H

#include "defs.h"

/* Language codes.  "auto" and "local" share code 1.  */
enum language
{
  language_unknown = 0,
  language_auto = 1,
  language_c = 2,
  language_cplus = 3,
  language_d = 4,
  language_go = 5,
  language_objc = 6,
  language_java = 7,
  language_fortran = 8,
  language_m2 = 9,
  language_asm = 10,
  language_pascal = 11,
  language_ada = 12,
  language_opencl = 13,
  language_minimal = 14,
  nr_languages = 15,
};

/* Whether the current language follows the selected frame.  */
enum language_mode
{
  language_mode_auto,
  language_mode_manual,
};

/* Range checking: off, warn, on.  */
enum range_check
{
  range_check_off = 0,
  range_check_warn = 1,
  range_check_on = 2,
};

/* Case sensitivity of name search.  */
enum case_sensitivity
{
  case_sensitive_on = 0,
  case_sensitive_off = 1,
};

/* The descriptor in use, and the language last announced to the user.  */
extern const struct language_descriptor *current_language;
extern const struct language_descriptor *expected_language;
extern enum language_mode language_mode;
extern enum range_check range_check_mode;
extern enum case_sensitivity case_sensitivity;

/* The code of the current language.  */
enum language current_language_code (void);

/* Register DESCRIPTOR; a wrong magic number is an internal error.  */
void language_register (const struct language_descriptor *descriptor);

/* Make the first registered language with CODE current; returns the code
   of the previous current language.  */
enum language language_select (enum language code);

/* Print the language state; with BRIEF, nothing unless the current
   language differs from the expected one.  */
void language_info_print (int brief);

/* Look-ups.  */
const struct language_descriptor *language_definition (enum language code);
/* The name of CODE's language, or "Unknown".  */
const char *language_name_by_code (enum language code);
/* The code of the language named NAME, or language_unknown.  */
enum language language_code_by_name (const char *name);

/* Report a range violation according to range checking.  */
void range_error_report (const char *fmt, ...) ATTRIBUTE_PRINTF (1, 2);

/* Dispatch to the languages.  */
CORE_ADDR language_skip_trampoline (struct stack_frame *frame, CORE_ADDR pc);
char *language_demangle (const struct language_descriptor *current_language,
			 const char *mangled, int options);
char *language_class_name_of_physname (const struct language_descriptor
				       *lang,
				       const char *physname);
int language_passes_by_reference (struct type *type);

/* Per-architecture types of a language.  */
struct type *language_string_char_type_of (const struct language_descriptor
					   *la,
					   struct kezarch *arch);
struct type *language_bool_type_of (const struct language_descriptor *la,
				    struct kezarch *arch);
struct type *
language_primitive_type_by_name (const struct language_descriptor *la,
				 struct kezarch *arch, const char *name);

/* " \t\n!@#$%^&*()+=|~`}{[]\"';:?/>.<,-".  */
const char *default_word_break_chars (void);

#endif
