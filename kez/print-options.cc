/* The user's value printing options.  */
#include "print-options.h"

struct value_print_options user_print_options = {
  .pretty_mode = 2,
  .pretty_arrays = 0,
  .pretty_structs = 0,
  .vtbl_print = 0,
  .union_print = 1,
  .address_print = 1,
  .object_print = 0,
  .elements_limit = 200,
  .repeats_threshold = 10,
  .output_format = 0,
  .format = 0,
  .null_stop = 0,
  .array_indexes = 0,
  .deref_refs = 0,
  .static_members = 1,
  .pascal_static_members = 1,
  .raw = 0,
  .summary = 0,
  .symbol_print = 1,
};

const struct type_print_flags raw_type_print_flags
  = { 1, 1, 1, nullptr, nullptr, nullptr };

struct type_print_flags standard_type_print_flags
  = { 0, 1, 1, nullptr, nullptr, nullptr };
