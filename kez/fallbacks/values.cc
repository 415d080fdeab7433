/* Stand-ins for the value, type, expression and language services until
   those modules are part of the build.  Each is a weak definition
   (KEZ_FALLBACK) that the real one replaces at link time.  */

#include "defs.h"
#include "utils.h"
#include "fallbacks/fallback.h"

#include "dfp.h"
#include "disassembly.h"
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
static const char disassembly_facility[] = "Disassembly";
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

KEZ_FALLBACK struct value *
value_chain_mark (void)
{
  /* No value is ever made, so the chain stays empty.  */
  return nullptr;
}

KEZ_FALLBACK void
value_free_back_to_mark (struct value *)
{
}

KEZ_FALLBACK struct value *
values_release_after_mark (struct value *)
{
  return nullptr;
}

/* Dropping or keeping a reference is only ever asked of values that exist;
   the cleanups that run them may pass none.  */
KEZ_FALLBACK void
value_free (struct value *)
{
}

KEZ_FALLBACK void
value_add_ref (struct value *)
{
}

KEZ_FALLBACK void
value_detach_from_chain (struct value *)
{
}

KEZ_FALLBACK void
value_release_or_add_ref (struct value *)
{
}

KEZ_FALLBACK int
long_to_int_checked (LONGEST num)
{
  if (num < INT_MIN || num > INT_MAX)
    raise_error ("Value out of range.");
  return (int) num;
}

/* No history value or convenience variable exists to preserve.  */
KEZ_FALLBACK void
values_preserve_from_objfile (struct objfile *)
{
}

/* ------------------------------------------------------------------ */
/* Convenience variables and functions: none exist.  Registrations made
   at start-up are accepted and dropped.  */

KEZ_FALLBACK struct internalvar *
internalvar_lookup (const char *)
{
  return nullptr;
}

KEZ_FALLBACK struct internalvar *
internalvar_lazy_new (const char *, const struct internalvar_compute_ops *,
		      void *)
{
  return nullptr;
}

KEZ_FALLBACK void
internal_function_add (const char *, const char *, internal_function_fn *,
		       void *)
{
}

/* ------------------------------------------------------------------ */
/* Auto-display: no display exists.  */

KEZ_FALLBACK void
displays_show_all (void)
{
}

KEZ_FALLBACK void
displays_clear_all (void)
{
}

KEZ_FALLBACK void
display_disable_current (void)
{
}

KEZ_FALLBACK LONGEST
value_to_long (struct value *)
{
  kez_fallback_unavailable ("Value conversion");
}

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
KEZ_FALLBACK const char *parse_lex_cursor = nullptr;
KEZ_FALLBACK const char *parse_lex_previous = nullptr;
KEZ_FALLBACK int parse_paren_depth = 0;
KEZ_FALLBACK int parse_comma_terminates = 0;
KEZ_FALLBACK const struct block *parse_context_block = nullptr;
KEZ_FALLBACK CORE_ADDR parse_context_pc = 0;
KEZ_FALLBACK const struct block *parse_innermost_block = nullptr;
KEZ_FALLBACK int parse_arglist_len = 0;
KEZ_FALLBACK int parse_completion = 0;
KEZ_FALLBACK int parser_debug_flag = 0;
KEZ_FALLBACK unsigned int input_radix = 10;
KEZ_FALLBACK unsigned int output_radix = 10;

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

KEZ_FALLBACK void
print_options_user (struct value_print_options *opts)
{
  *opts = default_print_options;
}

KEZ_FALLBACK void
print_options_no_pretty (struct value_print_options *opts)
{
  print_options_user (opts);
  opts->pretty_mode = 0;
}

KEZ_FALLBACK void
print_options_formatted (struct value_print_options *opts, char format)
{
  print_options_user (opts);
  opts->format = format;
}

/* ------------------------------------------------------------------ */
/* Languages (language.h).  */

KEZ_FALLBACK const struct language_descriptor *current_language = nullptr;
KEZ_FALLBACK const struct language_descriptor *expected_language = nullptr;
KEZ_FALLBACK enum language_mode language_mode = language_mode_auto;

KEZ_FALLBACK enum language
language_select (enum language)
{
  /* No descriptor is registered: the current language stays "unknown".  */
  return language_unknown;
}

KEZ_FALLBACK enum range_check range_check_mode = range_check_off;
KEZ_FALLBACK enum case_sensitivity case_sensitivity = case_sensitive_on;

KEZ_FALLBACK void
language_info_print (int)
{
}

KEZ_FALLBACK enum language
current_language_code (void)
{
  return language_unknown;
}

/* Language modules registering at start-up find no registry; their
   descriptors are dropped.  */
KEZ_FALLBACK void
language_register (const struct language_descriptor *)
{
}

KEZ_FALLBACK const struct language_descriptor *
language_definition (enum language)
{
  return nullptr;
}

KEZ_FALLBACK const char *
language_name_by_code (enum language)
{
  return "Unknown";
}

KEZ_FALLBACK enum language
language_code_by_name (const char *)
{
  return language_unknown;
}

KEZ_FALLBACK CORE_ADDR
language_skip_trampoline (struct stack_frame *, CORE_ADDR)
{
  return 0;
}

KEZ_FALLBACK char *
language_demangle (const struct language_descriptor *, const char *, int)
{
  return nullptr;
}

KEZ_FALLBACK char *
language_class_name_of_physname (const struct language_descriptor *,
				 const char *)
{
  return nullptr;
}

KEZ_FALLBACK int
language_passes_by_reference (struct type *)
{
  return 0;
}

KEZ_FALLBACK const char *
default_word_break_chars (void)
{
  return " \t\n!@#$%^&*()+=|~`}{[]\"';:?/>.<,-";
}

KEZ_FALLBACK void
range_error_report (const char *fmt, ...)
{
  va_list args;
  va_start (args, fmt);
  switch (range_check_mode)
    {
    case range_check_off:
      stream_vprintf (stderr_stream, fmt, args);
      stream_printf (stderr_stream, "\n");
      break;
    case range_check_warn:
      emit_warning_va (fmt, args);
      break;
    case range_check_on:
      raise_error_va (fmt, args);
    default:
      raise_internal_error (__FILE__, __LINE__, "bad switch");
    }
  va_end (args);
}

/* ------------------------------------------------------------------ */
/* Everything else raises: no value can be given without the facility.  */

/* ------------------------------------------------------------------ */
/* Raising stand-ins of value.h.  */

KEZ_FALLBACK struct value *
value_new (struct type *)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK struct value *
value_new_lazy (struct type *)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK struct value *
value_new_optimized_out (struct type *)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK struct value *
value_new_computed (struct type *, const struct computed_location_ops *,
		    void *)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK struct value *
value_zero_of_type (struct type *, enum lval_type)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK struct value *
value_duplicate (const struct value *)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK struct value *
value_from_integer (struct type *, LONGEST)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK struct value *
value_from_unsigned (struct type *, ULONGEST)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK struct value *
value_from_pointer (struct type *, CORE_ADDR)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK struct value *
value_from_float (struct type *, double)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK struct value *
value_from_bytes (struct type *, const kez_byte *)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK struct value *
value_from_bitfield (struct type *, int, const kez_byte *, int,
		     const struct value *)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK struct value *
value_from_char_array (const char *, int, struct type *)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK struct value *
value_from_char_string (const char *, int, struct type *)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK struct value *
value_at_address (struct type *, CORE_ADDR)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK struct value *
value_at_address_lazy (struct type *, CORE_ADDR)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK struct value *
value_at_with_contents (struct type *, const kez_byte *, CORE_ADDR)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK struct value *
value_memory_from_contents (struct type *, const kez_byte *, CORE_ADDR)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK struct type *
value_type (const struct value *)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK void
value_set_type (struct value *, struct type *)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK struct type *
value_enclosing_type_of (const struct value *)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK int
value_offset (const struct value *)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK void
value_set_offset (struct value *, int)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK int
value_bitpos_of (const struct value *)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK void
value_set_bitpos (struct value *, int)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK int
value_bitsize_of (const struct value *)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK void
value_set_bitsize (struct value *, int)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK int
value_embedded_offset_of (const struct value *)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK void
value_set_parent (struct value *, struct value *)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK enum lval_type
value_lval_const (const struct value *)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK enum lval_type *
value_lval_ref (struct value *)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK short *
value_regnum_ref (struct value *)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK struct frame_id *
value_frame_id_ref (struct value *)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK int
value_lazy (const struct value *)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK void
value_set_lazy (struct value *, int)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK void
value_set_stack (struct value *, int)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK int
value_is_initialized (const struct value *)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK void
value_set_initialized (struct value *, int)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK int
value_is_modifiable (const struct value *)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK int
value_optimized_out_flag (const struct value *)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK void
value_set_optimized_out (struct value *, int)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK struct value *
value_next_of (const struct value *)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK void *
value_computed_closure (const struct value *)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK CORE_ADDR
value_location_address (const struct value *)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK void
set_value_address (struct value *, CORE_ADDR)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK void
set_value_component_location (struct value *, const struct value *)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK kez_byte *
value_contents_raw_ptr (struct value *)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK kez_byte *
value_contents_all_raw_ptr (struct value *)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK kez_byte *
value_contents_all (struct value *)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK const kez_byte *
value_contents_fetched (struct value *)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK const kez_byte *
value_contents_available (struct value *)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK const kez_byte *
value_contents_for_display (struct value *)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK const kez_byte *
value_contents_for_printing_const (const struct value *)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK void
value_contents_copy_fetched (struct value *, int, struct value *, int, int)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK int
value_contents_same (struct value *, struct value *)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK void
value_fetch_lazy (struct value *)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK void
value_read_memory (struct value *, int, int, CORE_ADDR, kez_byte *, size_t)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK int
value_optimized_out (struct value *)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK int
value_wholly_optimized_out (struct value *)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK int
value_fully_available (struct value *)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK int
value_wholly_unavailable (struct value *)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK int
value_bytes_available (const struct value *, int, int)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK void
value_mark_bytes_unavailable (struct value *, int, int)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK void
value_mark_bits_unavailable (struct value *, int, int)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK int
value_available_bytes_eq (const struct value *, int, const struct value *, int,
			  int)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK int
value_bits_are_valid (const struct value *, int, int)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK int
value_bits_are_synthetic_pointer (const struct value *, int, int)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK void
raise_value_optimized_out (void)
{
  error_throw (ERR_OPTIMIZED_OUT, "value has been optimized out");
}

KEZ_FALLBACK struct value *
computed_reference_target (const struct value *)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK CORE_ADDR
value_to_address (struct value *)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK double
value_to_double (struct value *)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK LONGEST
typed_bytes_to_long (struct type *, const kez_byte *)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK CORE_ADDR
typed_bytes_to_address (struct type *, const kez_byte *)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK void
long_to_typed_bytes (kez_byte *, struct type *, LONGEST)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK int
value_is_false (struct value *)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK int
value_is_true (struct value *)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK struct value *
value_field_at (struct value *, int)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK struct value *
value_field_extract (struct value *, int, int, struct type *)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK struct value *
value_static_field (struct type *, int)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK LONGEST
field_bits_to_long (struct type *, const kez_byte *, int)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK int
unpack_value_field_as_long (struct type *, const kez_byte *, int, int,
			    const struct value *, LONGEST *)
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
value_cast (struct type *, struct value *)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK struct value *
value_cast_pointers (struct type *, struct value *, int)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK struct value *
value_reinterpret_as (struct type *, struct value *)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK struct value *
value_dynamic_cast_to (struct type *, struct value *)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK struct value *
value_deref_reference (struct value *)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK struct value *
value_dereference (struct value *)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK struct value *
value_address_of (struct value *)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK struct value *
value_make_reference (struct value *)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK struct value *
value_array_to_pointer (struct value *)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK struct value *
value_coerce_array_or_function (struct value *)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK struct value *
value_assign (struct value *, struct value *)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK struct value *
value_slice_of (struct value *, int, int)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK struct value *
value_copy_to_inferior (struct value *)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK struct value *
value_full_object_of (struct value *, struct type *, int, int, int)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK struct type *
value_rtti_target_type (struct value *, int *, int *, int *)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK struct type *
value_runtime_type (struct value *, int, int *)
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

KEZ_FALLBACK struct value *
variable_value_in_block (struct symbol *, const struct block *)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK struct value *
inferior_function_value (const char *, struct objfile **)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK struct value *
inferior_allocate_space (int)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK int
value_history_record (struct value *)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK struct value *
history_value_from_text (const char *, const char **)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK struct value *
value_history_get (int)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK void
value_preserve_types (struct value *, struct objfile *, void *)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK struct internalvar *
internalvar_lookup_or_create (const char *)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK const char *
internalvar_name_of (const struct internalvar *)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK struct value *
internalvar_value (struct kezarch *, struct internalvar *)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK void
set_internalvar (struct internalvar *, struct value *)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK void
internalvar_set_integer (struct internalvar *, LONGEST)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK void
internalvar_set_string (struct internalvar *, const char *)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK void
internalvar_clear (struct internalvar *)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK int
internalvar_get_integer (struct internalvar *, LONGEST *)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK int
internalvar_compile_to_agent (struct internalvar *, struct agent_expr *,
			      struct axs_value *)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK struct value *
call_internal_function (struct kezarch *, const struct language_descriptor *,
			struct value *, int, struct value **)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK void
next_examine_address_set (struct kezarch *, CORE_ADDR)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK void
output_expression_command (const char *, int)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK void
print_code_address (struct kezarch *, CORE_ADDR, struct ui_file *)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK int
print_address_symbolic_form (struct kezarch *, CORE_ADDR, struct ui_file *,
			     int, const char *)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK void
variable_print_with_value (const char *, struct symbol *, struct stack_frame *,
			   struct ui_file *, int)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK int
return_value_convention (struct kezarch *, struct value *, struct type *)
{
  kez_fallback_unavailable (values_facility);
}

KEZ_FALLBACK int
returns_struct_in_memory (struct kezarch *, struct value *, struct type *)
{
  kez_fallback_unavailable (values_facility);
}

/* ------------------------------------------------------------------ */
/* Raising stand-ins of keztypes.h.  */

KEZ_FALLBACK struct type *
alloc_type (struct objfile *)
{
  kez_fallback_unavailable (types_facility);
}

KEZ_FALLBACK struct type *
alloc_type_arch (struct kezarch *)
{
  kez_fallback_unavailable (types_facility);
}

KEZ_FALLBACK struct type *
type_alloc_same_owner (const struct type *)
{
  kez_fallback_unavailable (types_facility);
}

KEZ_FALLBACK struct kezarch *
type_owner_arch (const struct type *)
{
  kez_fallback_unavailable (types_facility);
}

KEZ_FALLBACK struct type *
init_type (enum type_code, int, int, const char *, struct objfile *)
{
  kez_fallback_unavailable (types_facility);
}

KEZ_FALLBACK struct type *
copy_type (const struct type *)
{
  kez_fallback_unavailable (types_facility);
}

KEZ_FALLBACK void
replace_type (struct type *, struct type *)
{
  kez_fallback_unavailable (types_facility);
}

KEZ_FALLBACK void
type_cplus_part_alloc (struct type *)
{
  kez_fallback_unavailable (types_facility);
}

KEZ_FALLBACK void
type_faldor_part_alloc (struct type *)
{
  kez_fallback_unavailable (types_facility);
}

KEZ_FALLBACK struct type *
make_cv_type (int, int, struct type *, struct type **)
{
  kez_fallback_unavailable (types_facility);
}

KEZ_FALLBACK struct type *
type_with_restrict (struct type *)
{
  kez_fallback_unavailable (types_facility);
}

KEZ_FALLBACK struct type *
type_with_address_space (struct type *, int)
{
  kez_fallback_unavailable (types_facility);
}

KEZ_FALLBACK int
address_space_from_name (struct kezarch *, const char *)
{
  kez_fallback_unavailable (types_facility);
}

KEZ_FALLBACK const char *
address_space_name_of (struct kezarch *, int)
{
  kez_fallback_unavailable (types_facility);
}

KEZ_FALLBACK struct type *
pointer_type_make (struct type *, struct type **)
{
  kez_fallback_unavailable (types_facility);
}

KEZ_FALLBACK struct type *
pointer_type_to (struct type *)
{
  kez_fallback_unavailable (types_facility);
}

KEZ_FALLBACK struct type *
reference_type_make (struct type *, struct type **)
{
  kez_fallback_unavailable (types_facility);
}

KEZ_FALLBACK struct type *
reference_type_to (struct type *)
{
  kez_fallback_unavailable (types_facility);
}

KEZ_FALLBACK struct type *
function_type_make (struct type *, struct type **)
{
  kez_fallback_unavailable (types_facility);
}

KEZ_FALLBACK struct type *
function_type_returning (struct type *)
{
  kez_fallback_unavailable (types_facility);
}

KEZ_FALLBACK struct type *
method_type_stub_new (struct type *)
{
  kez_fallback_unavailable (types_facility);
}

KEZ_FALLBACK void
type_set_method (struct type *, struct type *, struct type *,
		 struct type_field *, int, int)
{
  kez_fallback_unavailable (types_facility);
}

KEZ_FALLBACK void
type_set_method_pointer (struct type *, struct type *)
{
  kez_fallback_unavailable (types_facility);
}

KEZ_FALLBACK struct type *
method_pointer_type_to (struct type *)
{
  kez_fallback_unavailable (types_facility);
}

KEZ_FALLBACK void
type_set_member_pointer (struct type *, struct type *, struct type *)
{
  kez_fallback_unavailable (types_facility);
}

KEZ_FALLBACK struct type *
member_pointer_type_to (struct type *, struct type *)
{
  kez_fallback_unavailable (types_facility);
}

KEZ_FALLBACK int
field_is_static_member (const struct type_field *)
{
  kez_fallback_unavailable (types_facility);
}

KEZ_FALLBACK struct type *
range_type_create_with_bounds (struct type *, struct type *,
			       const struct dynamic_prop *,
			       const struct dynamic_prop *)
{
  kez_fallback_unavailable (types_facility);
}

KEZ_FALLBACK struct type *
range_type_new (struct type *, struct type *, LONGEST, LONGEST)
{
  kez_fallback_unavailable (types_facility);
}

KEZ_FALLBACK struct type *
array_type_create (struct type *, struct type *, struct type *)
{
  kez_fallback_unavailable (types_facility);
}

KEZ_FALLBACK struct type *
array_type_create_with_stride (struct type *, struct type *, struct type *,
			       unsigned int)
{
  kez_fallback_unavailable (types_facility);
}

KEZ_FALLBACK struct type *
array_type_for_range (struct type *, LONGEST, LONGEST)
{
  kez_fallback_unavailable (types_facility);
}

KEZ_FALLBACK struct type *
string_type_create (struct type *, struct type *, struct type *)
{
  kez_fallback_unavailable (types_facility);
}

KEZ_FALLBACK struct type *
set_type_create (struct type *, struct type *)
{
  kez_fallback_unavailable (types_facility);
}

KEZ_FALLBACK struct type *
vector_type_new (struct type *, int)
{
  kez_fallback_unavailable (types_facility);
}

KEZ_FALLBACK void
type_mark_vector (struct type *)
{
  kez_fallback_unavailable (types_facility);
}

KEZ_FALLBACK struct type *
arch_type_new (struct kezarch *, enum type_code, int, const char *)
{
  kez_fallback_unavailable (types_facility);
}

KEZ_FALLBACK struct type *
arch_integer_type_new (struct kezarch *, int, int, const char *)
{
  kez_fallback_unavailable (types_facility);
}

KEZ_FALLBACK struct type *
arch_char_type_new (struct kezarch *, int, int, const char *)
{
  kez_fallback_unavailable (types_facility);
}

KEZ_FALLBACK struct type *
arch_bool_type_new (struct kezarch *, int, int, const char *)
{
  kez_fallback_unavailable (types_facility);
}

KEZ_FALLBACK struct type *
arch_float_type (struct kezarch *, int, const char *,
		 const struct floatformat **)
{
  kez_fallback_unavailable (types_facility);
}

KEZ_FALLBACK struct type *
arch_complex_type_new (struct kezarch *, const char *, struct type *)
{
  kez_fallback_unavailable (types_facility);
}

KEZ_FALLBACK struct type *
arch_flags_type_new (struct kezarch *, const char *, int)
{
  kez_fallback_unavailable (types_facility);
}

KEZ_FALLBACK void
append_flags_type_flag (struct type *, int, const char *)
{
  kez_fallback_unavailable (types_facility);
}

KEZ_FALLBACK struct type *
arch_composite_type (struct kezarch *, const char *, enum type_code)
{
  kez_fallback_unavailable (types_facility);
}

KEZ_FALLBACK struct type_field *
composite_type_append_raw_field (struct type *, const char *, struct type *)
{
  kez_fallback_unavailable (types_facility);
}

KEZ_FALLBACK void
composite_type_append_field (struct type *, const char *, struct type *)
{
  kez_fallback_unavailable (types_facility);
}

KEZ_FALLBACK struct htab *
copied_types_table_new (struct objfile *)
{
  kez_fallback_unavailable (types_facility);
}

KEZ_FALLBACK struct type *
copy_type_recursive (struct objfile *, struct type *, struct htab *)
{
  kez_fallback_unavailable (types_facility);
}

KEZ_FALLBACK int
type_is_dynamic (struct type *)
{
  kez_fallback_unavailable (types_facility);
}

KEZ_FALLBACK struct type *
type_resolve_dynamic (struct type *, CORE_ADDR)
{
  kez_fallback_unavailable (types_facility);
}

KEZ_FALLBACK struct type *
check_typedef (struct type *)
{
  kez_fallback_unavailable (types_facility);
}

KEZ_FALLBACK struct type *
type_target_resolved (struct type *)
{
  kez_fallback_unavailable (types_facility);
}

KEZ_FALLBACK const char *
type_display_name (const struct type *)
{
  kez_fallback_unavailable (types_facility);
}

KEZ_FALLBACK const char *
type_name_or_error (struct type *)
{
  kez_fallback_unavailable (types_facility);
}

KEZ_FALLBACK struct type *
type_lookup_by_name (const struct language_descriptor *, struct kezarch *,
		     const char *, const struct block *, int)
{
  kez_fallback_unavailable (types_facility);
}

KEZ_FALLBACK struct type *
unsigned_type_lookup_by_name (const struct language_descriptor *,
			      struct kezarch *, const char *)
{
  kez_fallback_unavailable (types_facility);
}

KEZ_FALLBACK struct type *
signed_type_lookup_by_name (const struct language_descriptor *,
			    struct kezarch *, const char *)
{
  kez_fallback_unavailable (types_facility);
}

KEZ_FALLBACK struct type *
struct_type_lookup (const char *, const struct block *)
{
  kez_fallback_unavailable (types_facility);
}

KEZ_FALLBACK struct type *
union_type_lookup (const char *, const struct block *)
{
  kez_fallback_unavailable (types_facility);
}

KEZ_FALLBACK struct type *
enum_type_lookup (const char *, const struct block *)
{
  kez_fallback_unavailable (types_facility);
}

KEZ_FALLBACK struct type *
template_type_lookup (const char *, struct type *, const struct block *)
{
  kez_fallback_unavailable (types_facility);
}

KEZ_FALLBACK struct type *
member_type_lookup (struct type *, const char *, int)
{
  kez_fallback_unavailable (types_facility);
}

KEZ_FALLBACK int
vptr_field_index (struct type *, struct type **)
{
  kez_fallback_unavailable (types_facility);
}

KEZ_FALLBACK int
discrete_type_bounds (struct type *, LONGEST *, LONGEST *)
{
  kez_fallback_unavailable (types_facility);
}

KEZ_FALLBACK int
array_type_bounds (struct type *, LONGEST *, LONGEST *)
{
  kez_fallback_unavailable (types_facility);
}

KEZ_FALLBACK int
array_dimension_count (struct type *)
{
  kez_fallback_unavailable (types_facility);
}

KEZ_FALLBACK int
is_integral_type (struct type *)
{
  kez_fallback_unavailable (types_facility);
}

KEZ_FALLBACK int
type_is_non_void_pointer (struct type *)
{
  kez_fallback_unavailable (types_facility);
}

KEZ_FALLBACK int
type_is_scalar_recursive (struct type *)
{
  kez_fallback_unavailable (types_facility);
}

KEZ_FALLBACK int
type_is_pointer_or_ref (const struct type *)
{
  kez_fallback_unavailable (types_facility);
}

KEZ_FALLBACK void
method_stub_check (struct type *, int)
{
  kez_fallback_unavailable (types_facility);
}

KEZ_FALLBACK int
types_match (struct type *, struct type *)
{
  kez_fallback_unavailable (types_facility);
}

KEZ_FALLBACK int
types_deeply_equal (struct type *, struct type *)
{
  kez_fallback_unavailable (types_facility);
}

KEZ_FALLBACK const struct builtin_type *
builtin_type (struct kezarch *)
{
  kez_fallback_unavailable (types_facility);
}

KEZ_FALLBACK const struct objfile_builtin_type_set *
objfile_builtin_types (struct objfile *)
{
  kez_fallback_unavailable (types_facility);
}

KEZ_FALLBACK void
type_dump_recursive (struct type *, int)
{
  kez_fallback_unavailable (types_facility);
}

/* ------------------------------------------------------------------ */
/* Raising stand-ins of expression.h.  */

KEZ_FALLBACK void
parser_state_init (struct parser_state *, size_t,
		   const struct language_descriptor *, struct kezarch *)
{
  kez_fallback_unavailable (expressions_facility);
}

KEZ_FALLBACK void
expout_finalize (struct parser_state *)
{
  kez_fallback_unavailable (expressions_facility);
}

KEZ_FALLBACK void
expout_reserve (struct parser_state *, size_t)
{
  kez_fallback_unavailable (expressions_facility);
}

KEZ_FALLBACK void
expout_write_opcode (struct parser_state *, enum exp_opcode)
{
  kez_fallback_unavailable (expressions_facility);
}

KEZ_FALLBACK void
expout_write_long (struct parser_state *, LONGEST)
{
  kez_fallback_unavailable (expressions_facility);
}

KEZ_FALLBACK void
expout_write_double (struct parser_state *, double)
{
  kez_fallback_unavailable (expressions_facility);
}

KEZ_FALLBACK void
expout_write_decfloat (struct parser_state *, const kez_byte [16])
{
  kez_fallback_unavailable (expressions_facility);
}

KEZ_FALLBACK void
expout_write_symbol (struct parser_state *, struct symbol *)
{
  kez_fallback_unavailable (expressions_facility);
}

KEZ_FALLBACK void
expout_write_block (struct parser_state *, const struct block *)
{
  kez_fallback_unavailable (expressions_facility);
}

KEZ_FALLBACK void
expout_write_type (struct parser_state *, struct type *)
{
  kez_fallback_unavailable (expressions_facility);
}

KEZ_FALLBACK void
expout_write_internalvar (struct parser_state *, struct internalvar *)
{
  kez_fallback_unavailable (expressions_facility);
}

KEZ_FALLBACK void
expout_write_objfile (struct parser_state *, struct objfile *)
{
  kez_fallback_unavailable (expressions_facility);
}

KEZ_FALLBACK void
expout_write_string (struct parser_state *, struct stoken)
{
  kez_fallback_unavailable (expressions_facility);
}

KEZ_FALLBACK void
expout_write_string_vector (struct parser_state *, int, struct stoken_vector *)
{
  kez_fallback_unavailable (expressions_facility);
}

KEZ_FALLBACK void
expout_write_minsym (struct parser_state *, struct minimal_symbol *,
		     struct objfile *)
{
  kez_fallback_unavailable (expressions_facility);
}

KEZ_FALLBACK void
expout_write_dollar_variable (struct parser_state *, struct stoken)
{
  kez_fallback_unavailable (expressions_facility);
}

KEZ_FALLBACK void
arglist_begin (void)
{
  kez_fallback_unavailable (expressions_facility);
}

KEZ_FALLBACK int
arglist_end (void)
{
  kez_fallback_unavailable (expressions_facility);
}

KEZ_FALLBACK void
mark_struct_expression (struct parser_state *)
{
  kez_fallback_unavailable (expressions_facility);
}

KEZ_FALLBACK void
mark_completion_tag (enum type_code, const char *, int)
{
  kez_fallback_unavailable (expressions_facility);
}

KEZ_FALLBACK const char *
token_to_string (struct stoken)
{
  kez_fallback_unavailable (expressions_facility);
}

KEZ_FALLBACK const char *
template_name_end (const char *)
{
  kez_fallback_unavailable (expressions_facility);
}

KEZ_FALLBACK int
parse_float_text (const char *, int, double *, const char **)
{
  kez_fallback_unavailable (expressions_facility);
}

KEZ_FALLBACK int
parse_float_with_suffix (struct kezarch *, const char *, int, double *,
			 struct type **)
{
  kez_fallback_unavailable (expressions_facility);
}

KEZ_FALLBACK void
parser_fprintf (FILE *, const char *, ...)
{
  kez_fallback_unavailable (expressions_facility);
}

KEZ_FALLBACK void
post_parser_none (struct expression **, int)
{
  kez_fallback_unavailable (expressions_facility);
}

KEZ_FALLBACK struct expression *
expression_parse (const char *)
{
  kez_fallback_unavailable (expressions_facility);
}

KEZ_FALLBACK struct expression *
expression_parse_prefix (const char **, CORE_ADDR, const struct block *, int)
{
  kez_fallback_unavailable (expressions_facility);
}

KEZ_FALLBACK struct type *
expression_parse_for_completion (const char *, char **, enum type_code *)
{
  kez_fallback_unavailable (expressions_facility);
}

KEZ_FALLBACK int
expression_prefixify (struct expression *)
{
  kez_fallback_unavailable (expressions_facility);
}

KEZ_FALLBACK void
operator_length_of (const struct expression *, int, int *, int *)
{
  kez_fallback_unavailable (expressions_facility);
}

KEZ_FALLBACK void
operator_length_standard (const struct expression *, int, int *, int *)
{
  kez_fallback_unavailable (expressions_facility);
}

KEZ_FALLBACK int
subexp_length (const struct expression *, int)
{
  kez_fallback_unavailable (expressions_facility);
}

KEZ_FALLBACK int
operator_check_standard (struct expression *, int,
			 int (*) (struct objfile *objfile, void *data), void *)
{
  kez_fallback_unavailable (expressions_facility);
}

KEZ_FALLBACK struct value *
expression_evaluate (struct expression *)
{
  kez_fallback_unavailable (expressions_facility);
}

KEZ_FALLBACK struct value *
expression_evaluate_type_only (struct expression *)
{
  kez_fallback_unavailable (expressions_facility);
}

KEZ_FALLBACK struct value *
evaluate_subexp_standard (struct type *, struct expression *, int *,
			  enum noside)
{
  kez_fallback_unavailable (expressions_facility);
}

KEZ_FALLBACK struct value *
subexp_evaluate (struct type *, struct expression *, int *, enum noside)
{
  kez_fallback_unavailable (expressions_facility);
}

KEZ_FALLBACK struct value *
subexp_evaluate_with_coercion (struct expression *, int *, enum noside)
{
  kez_fallback_unavailable (expressions_facility);
}

KEZ_FALLBACK void
subexp_fetch_value (struct expression *, int *, struct value **,
		    struct value **, struct value **, int)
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

KEZ_FALLBACK void
expression_print (struct expression *, struct ui_file *)
{
  kez_fallback_unavailable (expressions_facility);
}

KEZ_FALLBACK void
print_subexp_standard (struct expression *, int *, struct ui_file *, int)
{
  kez_fallback_unavailable (expressions_facility);
}

KEZ_FALLBACK void
subexp_print (struct expression *, int *, struct ui_file *, int)
{
  kez_fallback_unavailable (expressions_facility);
}

KEZ_FALLBACK const char *
operator_text_of (enum exp_opcode)
{
  kez_fallback_unavailable (expressions_facility);
}

KEZ_FALLBACK const char *
opcode_name_via_language (struct expression *, enum exp_opcode)
{
  kez_fallback_unavailable (expressions_facility);
}

KEZ_FALLBACK const char *
opcode_name_default (enum exp_opcode)
{
  kez_fallback_unavailable (expressions_facility);
}

KEZ_FALLBACK void
expression_dump_raw (struct expression *, struct ui_file *, const char *)
{
  kez_fallback_unavailable (expressions_facility);
}

KEZ_FALLBACK void
expression_dump_prefix (struct expression *, struct ui_file *)
{
  kez_fallback_unavailable (expressions_facility);
}

KEZ_FALLBACK int
subexp_dump (struct expression *, struct ui_file *, int)
{
  kez_fallback_unavailable (expressions_facility);
}

KEZ_FALLBACK int
subexp_dump_body_default (struct expression *, struct ui_file *, int)
{
  kez_fallback_unavailable (expressions_facility);
}

KEZ_FALLBACK void
type_stack_push_op (enum type_pieces)
{
  kez_fallback_unavailable (expressions_facility);
}

KEZ_FALLBACK void
type_stack_push_int (int)
{
  kez_fallback_unavailable (expressions_facility);
}

KEZ_FALLBACK void
type_stack_push_address_space (struct parser_state *, const char *)
{
  kez_fallback_unavailable (expressions_facility);
}

KEZ_FALLBACK void
type_stack_push_stack (struct type_stack *)
{
  kez_fallback_unavailable (expressions_facility);
}

KEZ_FALLBACK void
type_stack_push_typelist (struct type_list *)
{
  kez_fallback_unavailable (expressions_facility);
}

KEZ_FALLBACK void
insert_type (enum type_pieces)
{
  kez_fallback_unavailable (expressions_facility);
}

KEZ_FALLBACK enum type_pieces
type_stack_pop_op (void)
{
  kez_fallback_unavailable (expressions_facility);
}

KEZ_FALLBACK int
type_stack_pop_int (void)
{
  kez_fallback_unavailable (expressions_facility);
}

KEZ_FALLBACK struct type_stack *
type_stack_take (void)
{
  kez_fallback_unavailable (expressions_facility);
}

KEZ_FALLBACK void
type_stack_free (struct type_stack *)
{
  kez_fallback_unavailable (expressions_facility);
}

KEZ_FALLBACK struct type_stack *
type_stack_append (struct type_stack *, struct type_stack *)
{
  kez_fallback_unavailable (expressions_facility);
}

KEZ_FALLBACK struct type *
follow_types (struct type *)
{
  kez_fallback_unavailable (expressions_facility);
}

/* ------------------------------------------------------------------ */
/* Raising stand-ins of valprint.h.  */

KEZ_FALLBACK void
value_print_top (struct value *, struct ui_file *,
		 const struct value_print_options *)
{
  kez_fallback_unavailable (printing_facility);
}

KEZ_FALLBACK void
value_print_with_language (struct value *, struct ui_file *, int,
			   const struct value_print_options *,
			   const struct language_descriptor *)
{
  kez_fallback_unavailable (printing_facility);
}

KEZ_FALLBACK void
value_contents_print (struct type *, const kez_byte *, int, CORE_ADDR,
		      struct ui_file *, int, const struct value *,
		      const struct value_print_options *,
		      const struct language_descriptor *)
{
  kez_fallback_unavailable (printing_facility);
}

KEZ_FALLBACK int
value_check_printable (struct value *, struct ui_file *,
		       const struct value_print_options *)
{
  kez_fallback_unavailable (printing_facility);
}

KEZ_FALLBACK int
print_validity_check (struct ui_file *, struct type *, int,
		      const struct value *)
{
  kez_fallback_unavailable (printing_facility);
}

KEZ_FALLBACK int
type_is_scalar_for_printing (struct type *)
{
  kez_fallback_unavailable (printing_facility);
}

KEZ_FALLBACK void
generic_val_print (struct type *, const kez_byte *, int, CORE_ADDR,
		   struct ui_file *, int, const struct value *,
		   const struct value_print_options *,
		   const struct print_decorations *)
{
  kez_fallback_unavailable (printing_facility);
}

KEZ_FALLBACK void
val_print_scalar_formatted (struct type *, const kez_byte *, int,
			    const struct value *,
			    const struct value_print_options *, int,
			    struct ui_file *)
{
  kez_fallback_unavailable (printing_facility);
}

KEZ_FALLBACK void
print_scalar_formatted (const kez_byte *, struct type *,
			const struct value_print_options *, int,
			struct ui_file *)
{
  kez_fallback_unavailable (printing_facility);
}

KEZ_FALLBACK void
print_array_elements (struct type *, const kez_byte *, int, CORE_ADDR,
		      struct ui_file *, int, const struct value *,
		      const struct value_print_options *, unsigned int)
{
  kez_fallback_unavailable (printing_facility);
}

KEZ_FALLBACK void
print_array_index_if_enabled (struct type *, LONGEST, struct ui_file *,
			      const struct value_print_options *)
{
  kez_fallback_unavailable (printing_facility);
}

KEZ_FALLBACK void
default_print_array_index (struct value *, struct ui_file *,
			   const struct value_print_options *)
{
  kez_fallback_unavailable (printing_facility);
}

KEZ_FALLBACK void
print_func_ptr_address (const struct value_print_options *, struct kezarch *,
			CORE_ADDR, struct ui_file *)
{
  kez_fallback_unavailable (printing_facility);
}

KEZ_FALLBACK int
print_address_with_options (const struct value_print_options *,
			    struct kezarch *, CORE_ADDR, struct ui_file *, int)
{
  kez_fallback_unavailable (printing_facility);
}

KEZ_FALLBACK void
print_optimized_out_text (const struct value *, struct ui_file *)
{
  kez_fallback_unavailable (printing_facility);
}

KEZ_FALLBACK void
print_unavailable_text (struct ui_file *)
{
  kez_fallback_unavailable (printing_facility);
}

KEZ_FALLBACK void
print_not_saved_text (struct ui_file *)
{
  kez_fallback_unavailable (printing_facility);
}

KEZ_FALLBACK void
print_invalid_address_text (struct ui_file *)
{
  kez_fallback_unavailable (printing_facility);
}

KEZ_FALLBACK void
print_longest_formatted (struct ui_file *, int, int, LONGEST)
{
  kez_fallback_unavailable (printing_facility);
}

KEZ_FALLBACK void
print_int_bytes (struct type *, const kez_byte *, struct ui_file *)
{
  kez_fallback_unavailable (printing_facility);
}

KEZ_FALLBACK void
print_float_bytes (const kez_byte *, struct type *, struct ui_file *)
{
  kez_fallback_unavailable (printing_facility);
}

KEZ_FALLBACK void
print_bytes_as_hex (struct ui_file *, const kez_byte *, unsigned,
		    enum bfd_endian)
{
  kez_fallback_unavailable (printing_facility);
}

KEZ_FALLBACK void
emit_char_generic (int, struct type *, struct ui_file *, int, const char *)
{
  kez_fallback_unavailable (printing_facility);
}

KEZ_FALLBACK void
print_string_generic (struct ui_file *, struct type *, const kez_byte *,
		      unsigned int, const char *, int, int, int,
		      const struct value_print_options *)
{
  kez_fallback_unavailable (printing_facility);
}

KEZ_FALLBACK int
string_read_from_memory (CORE_ADDR, int, int, unsigned int, enum bfd_endian,
			 kez_byte **, int *)
{
  kez_fallback_unavailable (printing_facility);
}

KEZ_FALLBACK int
print_string_from_memory (struct type *, const char *, CORE_ADDR, int,
			  struct ui_file *, const struct value_print_options *)
{
  kez_fallback_unavailable (printing_facility);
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

/* ------------------------------------------------------------------ */
/* Raising stand-ins of disassembly.h.  */

KEZ_FALLBACK void
disassembly_print (struct kezarch *, struct ui_out *, const char *, int, int,
		   CORE_ADDR, CORE_ADDR)
{
  kez_fallback_unavailable (disassembly_facility);
}

KEZ_FALLBACK int
insn_print_one (struct kezarch *, CORE_ADDR, struct ui_file *, int *)
{
  kez_fallback_unavailable (disassembly_facility);
}

KEZ_FALLBACK int
insn_length (struct kezarch *, CORE_ADDR)
{
  kez_fallback_unavailable (disassembly_facility);
}

KEZ_FALLBACK int
insn_length_from_buffer (struct kezarch *, const kez_byte *, int, CORE_ADDR)
{
  kez_fallback_unavailable (disassembly_facility);
}

/* ------------------------------------------------------------------ */
/* Raising stand-ins of dfp.h.  */

KEZ_FALLBACK int
decimal_from_text (kez_byte *, int, enum bfd_endian, const char *)
{
  kez_fallback_unavailable (dfp_facility);
}

KEZ_FALLBACK int
decimal_is_zero_value (const kez_byte *, int, enum bfd_endian)
{
  kez_fallback_unavailable (dfp_facility);
}

/* ------------------------------------------------------------------ */
/* Raising stand-ins of language.h.  */

KEZ_FALLBACK struct type *
language_string_char_type_of (const struct language_descriptor *,
			      struct kezarch *)
{
  kez_fallback_unavailable (languages_facility);
}

KEZ_FALLBACK struct type *
language_bool_type_of (const struct language_descriptor *, struct kezarch *)
{
  kez_fallback_unavailable (languages_facility);
}

KEZ_FALLBACK struct type *
language_primitive_type_by_name (const struct language_descriptor *,
				 struct kezarch *, const char *)
{
  kez_fallback_unavailable (languages_facility);
}

