/* The user's value and type printing options, copies of them, and the
   texts that stand for values that are not there.  */
#include "print-options.h"
#include "utils.h"
#include "value.h"

// The copy functions below take the whole record as it stands when called, so a later change to a
// setting does not reach a copy already made.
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

// The initializers are positional: three one-bit flags, then three pointers, in field order. The
// header's extern declaration gives this const object external linkage.
const struct type_print_flags raw_type_print_flags
  = { 1, 1, 1, nullptr, nullptr, nullptr };

struct type_print_flags standard_type_print_flags
  = { 0, 1, 1, nullptr, nullptr, nullptr };

/* ------------------------------------------------------------------ */
/* Copies of the user's options.  */

void
print_options_user (struct value_print_options *opts)
{
  *opts = user_print_options;
}

void
print_options_no_pretty (struct value_print_options *opts)
{
  *opts = user_print_options;
  // Only this field is overridden; pretty_arrays and pretty_structs keep the user's values.
  opts->pretty_mode = 0;
}

void
print_options_formatted (struct value_print_options *opts, char format)
{
  *opts = user_print_options;
  // With a FORMAT of 0, print_formatted prints the value as its language does.
  opts->format = format;
}

/* ------------------------------------------------------------------ */
/* Markers.  */

void
print_optimized_out_text (const struct value *val, struct ui_file *stream)
{
  // A null VAL gets the "<optimized out>" text; a value whose lval is lval_register counts as a
  // register that was not saved.
  if (val != nullptr && value_lval_const (val) == lval_register)
    print_not_saved_text (stream);
  else
    stream_puts_paged ("<optimized out>", stream);
}

void
print_unavailable_text (struct ui_file *stream)
{
  stream_puts_paged ("<unavailable>", stream);
}

void
print_not_saved_text (struct ui_file *stream)
{
  stream_puts_paged ("<not saved>", stream);
}

void
print_invalid_address_text (struct ui_file *stream)
{
  stream_puts_paged ("<invalid address>", stream);
}
