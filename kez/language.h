/* The language registry: the language descriptors, the current source
   language, the language mode, the checking settings and the dispatch to
   the current language.  */
#ifndef KEZ_LANGUAGE_H
#define KEZ_LANGUAGE_H

#include "defs.h"
#include "language-code.h"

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

enum array_ordering
{
  array_row_major = 0,
  array_column_major = 1,
};

enum macro_expansion
{
  macro_expansion_no = 0,
  macro_expansion_c = 1,
};

struct expression_ops;
struct op_print;
struct lang_varobj_ops;
struct language_arch_info;
/* Domains are the values of enum domain_enum (symtab.h).  */
typedef int language_symbol_found_ftype (struct symbol *sym, void *data);

/* One source language: its properties and operations.  */
struct language_descriptor
{
  const char *name;
  const char *natural_name;
  enum language code;
  enum range_check range_check;
  enum case_sensitivity case_sensitivity;
  enum array_ordering array_ordering;
  enum macro_expansion macro_expansion;
  const struct expression_ops *expression_ops;
  int (*parser) (void);
  void (*parse_error) (const char *message);
  void (*post_parser) (struct expression **expp, int void_context_p);
  void (*print_char) (int ch, struct type *chtype, struct ui_file *stream);
  void (*print_string) (struct ui_file *stream, struct type *elttype,
			const kez_byte *string, unsigned int length,
			const char *encoding, int force_ellipses,
			const struct value_print_options *options);
  void (*emit_char) (int ch, struct type *chtype, struct ui_file *stream,
		     int quoter);
  void (*print_type) (struct type *type, const char *varstring,
		      struct ui_file *stream, int show, int level,
		      const void *flags);
  void (*print_typedef) (struct type *type, struct symbol *new_symbol,
			 struct ui_file *stream);
  void (*val_print) (struct type *type, const kez_byte *valaddr,
		     int embedded_offset, CORE_ADDR address,
		     struct ui_file *stream, int recurse,
		     const struct value *val,
		     const struct value_print_options *options);
  void (*value_print) (struct value *val, struct ui_file *stream,
		       const struct value_print_options *options);
  struct value *(*read_var_value) (struct symbol *symbol,
				   struct stack_frame *frame);
  CORE_ADDR (*skip_trampoline) (struct stack_frame *frame, CORE_ADDR pc);
  const char *name_of_this;
  struct symbol *(*lookup_symbol_nonlocal) (const char *name,
					    const struct block *block,
					    int domain);
  struct type *(*lookup_complete_type) (const char *name);
  char *(*demangle) (const char *mangled, int options);
  char *(*class_name_from_physname) (const char *physname);
  const struct op_print *operator_print_table;
  char c_style_arrays;
  char string_lower_bound;
  const char *(*word_break_characters) (void);
  char **(*make_symbol_completion_list) (const char *text, const char *word,
					 int code);
  void (*arch_info) (struct kezarch *arch, struct language_arch_info *info);
  void (*print_array_index) (struct value *index_value, struct ui_file *stream,
			     const struct value_print_options *options);
  int (*pass_by_reference) (struct type *type);
  void (*get_string) (struct value *value, kez_byte **buffer, int *length,
		      struct type **char_type, const char **charset);
  symbol_compare_ftype *(*symbol_name_compare) (const char *lookup_name);
  void (*iterate_over_symbols) (const struct block *block, const char *name,
				int domain,
				language_symbol_found_ftype *callback,
				void *data);
  /* How variable objects of this language list their children; null
     for the C rules, which most languages share.  */
  const struct lang_varobj_ops *varobj_ops;
  uint64_t magic;
};

#define LANG_MAGIC 910823

/* The per-architecture types of one language.  */
struct language_arch_info
{
  struct type **primitive_types;
  struct type *string_char_type;
  const char *bool_type_symbol;
  struct type *bool_type_default;
};

/* The start-up initialiser of the registry.  */
void language_commands_init (void);

extern enum language_mode language_mode;
extern enum range_check range_check_mode;

/* Add DESCRIPTOR to the table of languages, after those added before it;
   a wrong magic number is an internal error.  The languages register
   through language_register (language-setting.h), which also offers the
   new language to "set language".  */
void language_table_add (const struct language_descriptor *descriptor);
/* The number of languages in the table, and the one added INDEXth (from
   0).  */
unsigned int language_table_size (void);
const struct language_descriptor *language_table_entry (unsigned int index);

/* Follow the current language where checking is automatic.  */
void language_checking_refresh (void);

/* Entries of a language record that most languages share.  No value is
   passed by reference.  */
int language_pass_by_reference_never (struct type *type);
/* The symbols of BLOCK named NAME in DOMAIN, as the blocks hold them.  */
void language_symbols_iterate_default (const struct block *block,
				       const char *name, int domain,
				       language_symbol_found_ftype *callback,
				       void *data);
/* A name the blocks do not hold: the static block, then the global ones.  */
struct symbol *
language_nonlocal_symbol_search_basic (const char *name,
				       const struct block *block, int domain);

/* Select the current language again when the cleanup runs.  */
struct cleanup *cleanup_push_restore_language (void);

/* Print the settings of range checking and case sensitivity, as the
   language state shows them (language_info_print).  */
void language_checking_info_print (void);

/* Report a range violation according to range checking.  */
void range_error_report (const char *fmt, ...) ATTRIBUTE_PRINTF (1, 2);

/* Dispatch to the languages.  */
CORE_ADDR language_skip_trampoline (struct stack_frame *frame, CORE_ADDR pc);
char *language_demangle (const struct language_descriptor *current_language,
			 const char *mangled, int options);
char *language_class_name_of_physname (const struct language_descriptor *lang,
				       const char *physname);

/* Per-architecture types of a language: all of them, and the type of its
   string characters.  */
struct language_arch_info *
language_arch_info_of (const struct language_descriptor *la,
		       struct kezarch *arch);
struct type *
language_string_char_type_of (const struct language_descriptor *la,
			      struct kezarch *arch);

/* " \t\n!@#$%^&*()+=|~`}{[]\"';:?/>.<,-".  */
const char *default_word_break_chars (void);

/* The characters that quote a word being completed, and those that break
   words in the current language.  */
const char *completer_quote_characters (void);
const char *language_word_break_characters (void);
/* The end of the word at TEXT, stepping over the parts quoted by one of
   QUOTES and stopping at one of BREAKS (null: the two above).  */
const char *quoted_word_end (const char *text, const char *quotes,
			     const char *breaks);
/* The end of the word at TEXT, stepping over quoted parts.  */
const char *skip_quoted_word (const char *text);

#endif
