/* The options of value printing and the user's "set print" settings, which
   more than the value printers consult (the auxiliary vector's listing, for
   one).  */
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

#endif
