/* The options of value printing and the user's "set print" settings, which
   more than the value printers consult (the auxiliary vector's listing, for
   one), and the options record every language's type printer receives.  */
#ifndef KEZ_PRINT_OPTIONS_H
#define KEZ_PRINT_OPTIONS_H

#include "defs.h"

/* Options of value printing.  Callers work on copies; the user's record
   holds the "set print" settings.  */
struct value_print_options
{
  int pretty_mode;
  int pretty_arrays;
  int pretty_structs;
  int vtbl_print;
  int union_print;
  int address_print;
  int object_print;
  unsigned int elements_limit;
  unsigned int repeats_threshold;
  int output_format;
  int format;
  int null_stop;
  int array_indexes;
  int deref_refs;
  int static_members;
  int pascal_static_members;
  int raw;
  int summary;
  int symbol_print;
};

/* The user's options: the "set print" settings write into its fields.  */
extern struct value_print_options user_print_options;

struct ui_file;
struct value;

/* Copies of the user's options, plain, without pretty printing and
   with FORMAT.  */
void print_options_user (struct value_print_options *opts);
void print_options_no_pretty (struct value_print_options *opts);
void print_options_formatted (struct value_print_options *opts, char format);

/* Markers.  */
void print_optimized_out_text (const struct value *val,
			       struct ui_file *stream);
void print_unavailable_text (struct ui_file *stream);
void print_not_saved_text (struct ui_file *stream);
void print_invalid_address_text (struct ui_file *stream);

struct typedef_name_hash;
struct ext_lang_type_printers;

/* The options handed to a language's print_type slot.  */
struct type_print_flags
{
  /* Print without typedef substitution.  */
  unsigned int raw_form : 1;
  /* List methods in class bodies.  */
  unsigned int show_methods : 1;
  /* List typedef members in class bodies.  */
  unsigned int show_typedefs : 1;
  /* The typedefs of the classes being printed, or null.  */
  struct typedef_name_hash *class_typedefs;
  /* Names found by the extension-language type printers, or null.  */
  struct typedef_name_hash *global_typedefs;
  /* The extension-language type-printer state, or null.  */
  struct ext_lang_type_printers *global_printers;
};

/* Raw printing: no substitution, methods and typedefs shown.  */
extern const struct type_print_flags raw_type_print_flags;
/* The flags of the "set print type" settings.  */
extern struct type_print_flags standard_type_print_flags;

#endif
