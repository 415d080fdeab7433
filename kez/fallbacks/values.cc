/* Stand-ins for the value, type, expression and language services until
   those modules are part of the build.  Each is a weak definition
   (KEZ_FALLBACK) that the real one replaces at link time.  */

#include "defs.h"
#include "utils.h"
#include "fallbacks/fallback.h"

#include "dfp.h"
#include "expression.h"
#include "keztypes.h"
#include "language.h"
#include "macrotab.h"
#include "ui-file.h"
#include "valprint.h"
#include "value.h"

#include <climits>

static const char values_facility[] = "Values";
static const char types_facility[] = "Types";
static const char expressions_facility[] = "Expressions";
static const char printing_facility[] = "Value printing";
static const char macros_facility[] = "Preprocessor macros";
static const char dfp_facility[] = "Decimal floating point";
static const char languages_facility[] = "The language registry";

/* Without the evaluator only plain integer literals can be given a
   meaning.  */
static LONGEST
integer_literal_or_error (const char *exp)
{
  LONGEST result;
  if (kez_fallback_parse_integer (exp, &result))
    return result;
  raise_error ("Expression evaluation is not available for \"%s\".",
	       exp != nullptr ? exp : "");
}

/* ------------------------------------------------------------------ */
/* Values (value.h).  */

KEZ_FALLBACK int
long_to_int_checked (LONGEST num)
{
  if (num < INT_MIN || num > INT_MAX)
    raise_error ("Value out of range.");
  return (int) num;
}

/* ------------------------------------------------------------------ */
/* Auto-display: no display exists.  */

KEZ_FALLBACK struct value *
parse_and_eval (const char *exp)
{
  /* Even an integer literal needs a value object to be returned.  */
  raise_error ("Expression evaluation is not available for \"%s\".",
	       exp != nullptr ? exp : "");
}

/* ------------------------------------------------------------------ */
/* Expressions (expression.h).  */

KEZ_FALLBACK LONGEST
eval_string_to_long (const char *exp)
{
  return integer_literal_or_error (exp);
}

KEZ_FALLBACK CORE_ADDR
eval_string_to_address (const char *exp)
{
  return (CORE_ADDR) integer_literal_or_error (exp);
}

/* The parse state.  */

/* ------------------------------------------------------------------ */
/* Print options: the defaults of the "set print" settings.  */

static const struct value_print_options default_print_options = {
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

/* ------------------------------------------------------------------ */
/* Raising stand-ins of value.h.  */

KEZ_FALLBACK int
value_is_false (struct value *)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK void
bitfield_store (kez_byte *, LONGEST, int, int)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK struct value *
value_scalar_binop (struct value *, struct value *, int)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK struct value *
value_x_binop (struct value *, struct value *, int, int, enum noside)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK int
binop_needs_user_operator (int, struct type *, struct type *)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK int
binop_needs_user_operator_values (int, struct value *, struct value *)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK int
value_equals (struct value *, struct value *)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK int
value_less_than (struct value *, struct value *)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK struct value *
value_negate (struct value *)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK struct value *
value_bitwise_complement (struct value *)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK struct value *
value_pointer_add (struct value *, LONGEST)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK LONGEST
value_ptrdiff (struct value *, struct value *)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK LONGEST
find_size_for_pointer_math (struct type *)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK struct value *
value_subscript_checked (struct value *, LONGEST)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK struct value *
value_vector_widen (struct value *, struct type *)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK int
set_type_bit_at (struct type *, const kez_byte *, LONGEST)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK void
unary_operand_promote (const struct language_descriptor *, struct kezarch *,
		       struct value **)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK void
binary_operands_promote (const struct language_descriptor *, struct kezarch *,
			 struct value **, struct value **)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK struct value *
value_struct_member (struct value **, struct value **, const char *, int *,
		     const char *)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK struct value *
value_struct_member_at_bitpos (struct value **, int, struct type *,
			       const char *)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK int
is_destructor_name_of (const char *, struct type *)
{
  kez_fallback_unavailable (values_facility);
}

/* ------------------------------------------------------------------ */
/* Raising stand-ins of expression.h.  */

KEZ_FALLBACK struct value *
subexp_evaluate_with_coercion (struct expression *, int *, enum noside)
{
  kez_fallback_unavailable (expressions_facility);
}

KEZ_FALLBACK struct value *
eval_to_comma (const char **)
{
  kez_fallback_unavailable (expressions_facility);
}

KEZ_FALLBACK struct value *
this_value_quiet (const struct language_descriptor *)
{
  kez_fallback_unavailable (expressions_facility);
}

/* ------------------------------------------------------------------ */
/* Raising stand-ins of macrotab.h.  */

KEZ_FALLBACK struct macro_table *
macro_table_new (struct obstack *, struct bcache *, const char *)
{
  kez_fallback_unavailable (macros_facility);
}

KEZ_FALLBACK struct macro_source *
macro_set_main (struct macro_table *, const char *)
{
  kez_fallback_unavailable (macros_facility);
}

KEZ_FALLBACK void
macro_define_special_names (struct macro_table *)
{
  kez_fallback_unavailable (macros_facility);
}

KEZ_FALLBACK struct macro_source *
macro_include_add (struct macro_source *, int, const char *)
{
  kez_fallback_unavailable (macros_facility);
}

KEZ_FALLBACK void
macro_define_object_like (struct macro_source *, int, const char *,
			  const char *)
{
  kez_fallback_unavailable (macros_facility);
}

KEZ_FALLBACK void
macro_define_function_like (struct macro_source *, int, const char *, int,
			    const char **, const char *)
{
  kez_fallback_unavailable (macros_facility);
}

KEZ_FALLBACK void
macro_undefine (struct macro_source *, int, const char *)
{
  kez_fallback_unavailable (macros_facility);
}

KEZ_FALLBACK void
macro_table_for_each (struct macro_table *, macro_callback_fn *, void *)
{
  kez_fallback_unavailable (macros_facility);
}

KEZ_FALLBACK void
macro_table_for_each_in_scope (struct macro_source *, int, macro_callback_fn *,
			       void *)
{
  kez_fallback_unavailable (macros_facility);
}

KEZ_FALLBACK struct macro_scope *
macro_scope_at_location (struct symtab *, int)
{
  kez_fallback_unavailable (macros_facility);
}

KEZ_FALLBACK struct macro_scope *
macro_scope_user (void)
{
  kez_fallback_unavailable (macros_facility);
}

KEZ_FALLBACK struct macro_scope *
macro_scope_default (void)
{
  kez_fallback_unavailable (macros_facility);
}

KEZ_FALLBACK struct macro_definition *
macro_standard_lookup (const char *, void *)
{
  kez_fallback_unavailable (macros_facility);
}

KEZ_FALLBACK char *
macro_expand_next_token (const char **, macro_lookup_ftype *, void *)
{
  kez_fallback_unavailable (macros_facility);
}

