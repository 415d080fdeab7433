/* The codes of the source languages, and the name comparison every
   language supplies: what symbol tables, frames and the readers record of
   a language without needing its descriptor.  */
#ifndef KEZ_LANGUAGE_CODE_H
#define KEZ_LANGUAGE_CODE_H

#include <vector>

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

/* The descriptor of one language (language.h).  */
struct language_descriptor;

/* A comparison of two symbol names: zero when they match.  */
typedef int symbol_compare_ftype (const char *string1, const char *string2);

/* What the architectures and frames ask of the languages: the language
   registry (language.cc) answers for the current language, the C++ ABI
   (cp-abi.cc) for its classes.  */
struct type;
/* Nonzero when the C++ ABI passes a value of class TYPE by reference
   (a class it cannot copy bit by bit).  */
int cxx_pass_by_reference (struct type *type);
/* While the language is chosen automatically, make CODE, the language of
   the code of the frame just selected, the current language (nothing for
   language_unknown).  */
void language_follow_frame (enum language code);

/* What the symbol tables, the readers and the values ask of the language
   registry (language.cc), which they reach without its descriptors.  */

/* Case sensitivity of name search.  */
enum case_sensitivity
{
  case_sensitive_on = 0,
  case_sensitive_off = 1,
};

/* The case sensitivity of name search now.  */
extern enum case_sensitivity case_sensitivity;

/* The descriptor in use, and the language last announced to the user.  */
extern const struct language_descriptor *current_language;
extern const struct language_descriptor *expected_language;
/* The code of the current language.  */
enum language current_language_code (void);

/* Make the first registered language with CODE current; returns the code
   of the previous current language.  */
enum language language_select (enum language code);

/* Symbol names compared without white space, under the current case
   sensitivity: 0 when NAME (possibly with a parameter list) names
   CANDIDATE.  */
int names_equal_ignoring_space (const char *name, const char *candidate);

/* Look-ups.  */
const struct language_descriptor *language_definition (enum language code);

/* The lower bound of the arrays that hold the current language's strings
   and repeated values.  */
int current_language_string_lower_bound (void);
/* Nonzero when arrays of the current language decay to pointers.  */
int current_language_c_style_arrays (void);
/* The function with which the language LANG (a registered descriptor)
   reads a variable's value in a frame, or null.  */
struct symbol;
struct stack_frame;
struct value;
typedef struct value *language_var_reader_ftype (struct symbol *var,
						 struct stack_frame *frame);
language_var_reader_ftype *
language_var_reader (const struct language_descriptor *lang);
/* The name of the object of LANG's methods ("this", "self"), or null.  */
const char *language_name_of_this (const struct language_descriptor *lang);
/* Whether LANG has its own rules for the look-up of non-local names, and
   the look-up of NAME from BLOCK in DOMAIN (an enum domain_enum) by
   them.  */
struct block;
int language_has_nonlocal_lookup (const struct language_descriptor *lang);
struct symbol *
language_lookup_symbol_nonlocal (const struct language_descriptor *lang,
				 const char *name, const struct block *block,
				 int domain);
/* Whether the current language completes opaque types itself, and the
   complete type named NAME it finds.  */
int current_language_completes_types (void);
struct type *current_language_lookup_complete_type (const char *name);

/* Print TYPE through LANG's type printer (its print_type), FLAGS being
   the printer's options.  */
struct ui_file;
void language_print_type (const struct language_descriptor *lang,
			  struct type *type, const char *varstring,
			  struct ui_file *stream, int show, int level,
			  const void *flags);

/* The "set check" and "show check" lists.  */
struct cmd_list_element;
extern struct cmd_list_element *set_check_commands;
extern struct cmd_list_element *show_check_commands;

/* The name of CODE's language, or "Unknown".  */
const char *language_name_by_code (enum language code);
/* The code of the language named NAME, or language_unknown.  */
enum language language_code_by_name (const char *name);

struct ui_file;
/* Print TYPE (with VARSTRING as the declared name) through the current
   language's type printer with the standard flags (typeprint.cc).  */
void print_type_in_language (struct type *type, const char *varstring,
			     struct ui_file *stream, int show);
/* A new string with TYPE printed through the current language, or null
   when printing failed (typeprint.cc).  */
char *type_to_text (struct type *type);
/* Print the symbol NAME, demangled for LANGUAGE when demangling is on and
   the language can demangle it.  */
void stream_puts_symbol_name (struct ui_file *stream, const char *name,
			      int language, int demangle_options);

/* The name functions of the languages, which the symbol tables, the
   readers and the values call without the languages' modules: each
   language's support defines its own table, which the start-up phase
   language_names_install (initialise-all.h) registers; a function a
   language lacks stays null.  */
struct symbol;
struct block;
struct objfile;
struct obstack;
struct type_print_flags;
struct language_name_functions
{
  /* A new demangled string of MANGLED under the demangler's OPTIONS, or
     null when it is no mangled name of the language.  */
  char *(*demangle) (const char *mangled, int options) = nullptr;
  /* The canonical form of the name NAME as a new string, or null when
     it has none other.  */
  char *(*canonical_name) (const char *name) = nullptr;
  /* The decoded form of the encoded name ENCODED (storage the language
     keeps), or null.  */
  const char *(*decode) (const char *encoded) = nullptr;
  /* The decoded name of SYMBOL, whose language's names are decoded on
     demand.  */
  const char *(*symbol_decoded_name) (struct symbol *symbol) = nullptr;
  /* The name of the program's main subprogram when the language can
     tell it, or null.  */
  const char *(*main_name) (void) = nullptr;
  /* The method part of the physical name PHYSNAME ("f" of "A::f(int)")
     as a new string, or null.  */
  char *(*method_part_of_name) (const char *physname) = nullptr;
  /* NAME without its parameter list as a new string, or null when it has
     none.  */
  char *(*strip_parameters) (const char *name) = nullptr;
  /* Add the linkage names of the methods that the method pattern METHOD
     names to *SYMBOL_NAMES; returns the text after the pattern.  */
  const char *(*find_method_names) (const char *method,
				    std::vector<const char *> *symbol_names)
    = nullptr;
  /* NAME among the template parameters and the imported namespaces of
     SCOPE seen from BLOCK, in DOMAIN (an enum domain_enum), or null.  */
  /* The kind of constructor or destructor that the physical name NAME
     names, or 0 when it names none.  */
  int (*constructor_kind) (const char *name) = nullptr;
  int (*destructor_kind) (const char *name) = nullptr;
  /* Nonzero when NAME names an operator ("operator+").  */
  int (*is_operator_name) (const char *name) = nullptr;
  struct symbol *(*lookup_in_scope) (const char *scope, const char *name,
				     const struct block *block, int domain)
    = nullptr;
  /* The class part of the physical name PHYSNAME ("A" of "A::f(int)") as
     a new string, or null.  */
  char *(*class_name_from_physname) (const char *physname) = nullptr;
  /* Record that the scope DESTINATION imports SOURCE (under ALIAS when
     non-null, only DECLARATION of it when non-null, without the null-
     ended names EXCLUDES), copying the names onto OBSTACK when
     COPY_NAMES.  */
  void (*record_using_directive) (const char *destination, const char *source,
				  const char *alias, const char *declaration,
				  const char *const *excludes, int copy_names,
				  struct obstack *obstack)
    = nullptr;
  /* Record the directives that the anonymous namespaces in the name of
     SYMBOL of OBJFILE imply.  */
  void (*record_anonymous_namespaces) (const struct symbol *symbol,
				       struct objfile *objfile)
    = nullptr;
  /* The readers' use of the language's type and value printers, FLAGS
     being the type printer's options: print TYPE as a declaration of
     VARSTRING, the character C of TYPE as a literal, and the parameter
     list of the function type TYPE as LANGUAGE writes it (with the
     linkage name's form when LINKAGE_NAME).  */
  void (*print_declaration) (struct type *type, const char *varstring,
			     struct ui_file *stream, int show, int level,
			     const struct type_print_flags *flags)
    = nullptr;
  void (*print_char_literal) (int c, struct type *type, struct ui_file *stream)
    = nullptr;
  void (*print_params) (struct type *type, struct ui_file *stream,
			int linkage_name, enum language language,
			const struct type_print_flags *flags)
    = nullptr;
};

/* The name C++ gives an anonymous namespace, and its length.  */
#define CP_ANONYMOUS_NAMESPACE_STR "(anonymous namespace)"
#define CP_ANONYMOUS_NAMESPACE_LEN 21

/* Record FUNCTIONS as the name functions of CODE's language.  */
void language_names_register (enum language code,
			      const struct language_name_functions &functions);

/* The name functions of CODE's language (all null for a language that
   registered none).  */
const struct language_name_functions &language_names_of (enum language code);

#endif
