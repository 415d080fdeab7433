/* Values: the debugger's model of the program's data, with the value
   chain, value history, convenience variables and functions, value
   arithmetic and value operations.

   The value record is private to the value module; everything else uses
   the accessors declared here.  */
#ifndef KEZ_VALUE_H
#define KEZ_VALUE_H

#include "defs.h"
#include "kez_bfd.h"
#include "frame-id.h"
#include "common/vec.h"

struct agent_expr;
/* A worker of an extension language's method (an xmethod) that a value
   operation may call instead of the program's function (extension.h).  */
struct xmethod_worker;
typedef struct xmethod_worker *xmethod_worker_ptr;
DEF_VEC_P (xmethod_worker_ptr);
struct axs_value;
struct fn_field;
struct xmethod_worker;
struct type_method_list;

/* Location kinds.  */
enum lval_type
{
  not_lval = 0,
  lval_memory = 1,
  lval_register = 2,
  lval_internalvar = 3,
  lval_xcallable = 4,
  lval_internalvar_component = 5,
  lval_computed = 6,
};

/* Evaluation modes.  */
enum noside
{
  eval_normal = 0,
  eval_skip = 1,
  eval_no_side_effects = 2,
};

/* The functions behind a computed location; a null slot selects the
   default behaviour.  */
struct computed_location_ops
{
  void (*read) (struct value *v);
  void (*write) (struct value *toval, struct value *fromval);
  int (*check_validity) (const struct value *v, LONGEST offset,
			 LONGEST length);
  int (*check_any_valid) (const struct value *v);
  struct value *(*indirect) (struct value *value);
  struct value *(*coerce_ref) (const struct value *value);
  int (*check_synthetic_pointer) (const struct value *value, LONGEST offset,
				  LONGEST length);
  void *(*copy_closure) (const struct value *v);
  void (*free_closure) (struct value *v);
};

/* ------------------------------------------------------------------ */
/* Making values.  */

struct value *value_new (struct type *type);
struct value *value_new_lazy (struct type *type);
struct value *value_new_optimized_out (struct type *type);
struct value *value_new_computed (struct type *type,
				  const struct computed_location_ops *funcs,
				  void *closure);
struct value *value_zero_of_type (struct type *type, enum lval_type lv);
struct value *value_duplicate (const struct value *value);
struct value *value_named_by_typedef (struct value *converted,
				      const struct value *original,
				      struct type *type, struct type *rtype);
struct value *value_new_repeated (struct type *type, int count);
struct value *value_to_non_lvalue (struct value *value);
/* The value standing for an xmethod worker (made once per worker), and
   the call of such a value with ARGV[0] as the object.  */
struct value *value_of_xmethod_worker (struct xmethod_worker *worker);
struct value *call_xmethod (struct value *method, int argc,
			    struct value **argv);
void value_allocate_contents (struct value *val);
struct value *value_from_integer (struct type *type, LONGEST num);
struct value *value_from_unsigned (struct type *type, ULONGEST num);
struct value *value_from_pointer (struct type *type, CORE_ADDR addr);
struct value *value_from_float (struct type *type, double num);
struct value *value_from_bytes (struct type *type, const kez_byte *bytes);
struct value *value_from_decimal_bytes (struct type *type,
					const kez_byte *bytes);
struct value *value_from_bitfield (struct type *type, int fieldno,
				   const kez_byte *valaddr,
				   int embedded_offset,
				   const struct value *val);
struct value *value_from_char_array (const char *ptr, int len,
				     struct type *char_type);
struct value *value_from_char_string (const char *ptr, int len,
				      struct type *char_type);
struct value *value_at_address (struct type *type, CORE_ADDR addr);
struct value *value_at_address_lazy (struct type *type, CORE_ADDR addr);
struct value *value_at_with_contents (struct type *type,
				      const kez_byte *contents,
				      CORE_ADDR addr);
struct value *value_memory_from_contents (struct type *type,
					  const kez_byte *contents,
					  CORE_ADDR addr);

/* ------------------------------------------------------------------ */
/* Accessors.  */

struct type *value_type (const struct value *value);
void value_set_type (struct value *value, struct type *type);
struct type *value_enclosing_type_of (const struct value *value);
/* Grows the contents (keeping them) when NEW_TYPE is longer.  */
void value_set_enclosing_type (struct value *val, struct type *new_type);
void value_set_embedded_offset (struct value *value, int offset);
int value_pointed_to_offset_of (const struct value *value);
void value_set_pointed_to_offset (struct value *value, int offset);
struct value *value_parent_of (const struct value *value);
struct internalvar **value_internalvar_ref (struct value *value);
int value_stack_flag (const struct value *value);
void value_set_modifiable (struct value *value, int val);
const struct computed_location_ops *
value_computed_funcs (const struct value *v);
int value_offset (const struct value *value);
void value_set_offset (struct value *value, int offset);
int value_bitpos_of (const struct value *value);
void value_set_bitpos (struct value *value, int bit);
int value_bitsize_of (const struct value *value);
void value_set_bitsize (struct value *value, int bit);
int value_embedded_offset_of (const struct value *value);
void value_set_parent (struct value *value, struct value *parent);
enum lval_type value_lval_const (const struct value *value);
enum lval_type *value_lval_ref (struct value *value);
short *value_regnum_ref (struct value *value);
struct frame_id *value_frame_id_ref (struct value *value);
int value_lazy (const struct value *value);
void value_set_lazy (struct value *value, int val);
void value_set_stack (struct value *value, int val);
int value_is_initialized (const struct value *value);
void value_set_initialized (struct value *value, int status);
int value_is_modifiable (const struct value *value);
int value_optimized_out_flag (const struct value *value);
void value_set_optimized_out (struct value *value, int val);
struct value *value_next_of (const struct value *value);
void *value_computed_closure (const struct value *v);

/* The target address of a memory value.  */
CORE_ADDR value_location_address (const struct value *value);
/* The first location word as an address, without the offset.  */
CORE_ADDR value_raw_location (const struct value *value);
void set_value_address (struct value *value, CORE_ADDR addr);
void set_value_component_location (struct value *component,
				   const struct value *whole);

/* Contents.  */
kez_byte *value_contents_raw_ptr (struct value *value);
kez_byte *value_contents_all_raw_ptr (struct value *value);
kez_byte *value_contents_all (struct value *value);
const kez_byte *value_contents_fetched (struct value *value);
/* Raises "value is not available" when any part is unavailable.  */
const kez_byte *value_contents_available (struct value *value);
const kez_byte *value_contents_for_display (struct value *value);
const kez_byte *value_contents_for_printing_const (const struct value *value);
/* Offsets count from the start of the whole contents; both values must be
   fetched, and unavailable ranges are copied along.  */
void value_contents_copy_raw (struct value *dst, int dst_offset,
			      struct value *src, int src_offset, int length);
void value_contents_copy_fetched (struct value *dst, int dst_offset,
				  struct value *src, int src_offset,
				  int length);
int value_contents_same (struct value *val1, struct value *val2);
void value_fetch_lazy (struct value *val);

void value_read_memory (struct value *val, int embedded_offset, int stack,
			CORE_ADDR memaddr, kez_byte *buffer, size_t length);

/* Availability and validity.  */
int value_optimized_out (struct value *value);
int value_wholly_optimized_out (struct value *value);
int value_fully_available (struct value *value);
int value_wholly_unavailable (struct value *value);
int value_bits_available (const struct value *value, LONGEST offset,
			  LONGEST length);
int value_bytes_available (const struct value *value, LONGEST offset,
			   LONGEST length);
void value_mark_bytes_unavailable (struct value *value, LONGEST offset,
				   LONGEST length);
void value_mark_bits_unavailable (struct value *value, LONGEST offset,
				  LONGEST length);
int value_available_bytes_eq (const struct value *val1, LONGEST offset1,
			      const struct value *val2, LONGEST offset2,
			      LONGEST length);
int value_available_contents_bits_eq (const struct value *val1,
				      LONGEST offset1,
				      const struct value *val2,
				      LONGEST offset2, LONGEST length);
/* Compare LENGTH_BITS bits at two bit offsets (equal modulo 8; bits are
   numbered from the most significant bit of each byte): 0 when equal.  */
int memcmp_with_bit_offsets (const kez_byte *ptr1, size_t offset1_bits,
			     const kez_byte *ptr2, size_t offset2_bits,
			     size_t length_bits);
int value_bits_are_valid (const struct value *value, LONGEST offset,
			  LONGEST length);
int value_bits_are_synthetic_pointer (const struct value *value,
				      LONGEST offset, LONGEST length);
/* Raise "value has been optimized out".  */
[[noreturn]] void raise_value_optimized_out (void);
/* Raise "register has not been saved in frame" or "value has been
   optimized out" when VALUE is optimized out.  */
void value_require_not_optimized_out (const struct value *value);
struct value *computed_reference_target (const struct value *value);

/* ------------------------------------------------------------------ */
/* The chain of values made while a command runs.  */

struct value *value_chain_mark (void);
/* Free the values made after MARK.  */
void value_free_back_to_mark (struct value *mark);
/* The same, under the name the core uses.  */
static inline void
value_free_to_mark (struct value *mark)
{
  value_free_back_to_mark (mark);
}
/* Take the values made after MARK off the chain and return them.  */
struct value *values_release_after_mark (struct value *mark);
void value_add_ref (struct value *value);
void value_free (struct value *val);
struct cleanup *cleanup_push_value_free_to_mark (struct value *mark);
struct cleanup *cleanup_push_value_free (struct value *val);
void value_detach_from_chain (struct value *val);
void value_release_or_add_ref (struct value *val);

/* ------------------------------------------------------------------ */
/* Conversions.  */

LONGEST value_to_long (struct value *val);
CORE_ADDR value_to_address (struct value *val);
double value_to_double (struct value *val);
LONGEST typed_bytes_to_long (struct type *type, const kez_byte *bytes);
/* D truncated toward zero; NaN and values outside the signed 64-bit range
   give INT64_MIN.  */
LONGEST double_to_longest (double d);
double typed_bytes_as_double (struct type *type, const kez_byte *bytes,
			      int *invalid);
CORE_ADDR typed_bytes_to_address (struct type *type, const kez_byte *bytes);
void long_to_typed_bytes (kez_byte *bytes, struct type *type, LONGEST num);
/* Narrow NUM to int; raises "Value out of range." when it does not
   fit.  */
int long_to_int_checked (LONGEST num);
int value_is_false (struct value *value);
int value_is_true (struct value *value);

/* Fields and bit-fields.  */
struct value *value_field_at (struct value *value, int fieldno);
struct value *value_field_extract (struct value *value, int offset,
				   int fieldno, struct type *arg_type);
struct value *value_static_field (struct type *type, int fieldno);
/* The function value of method J of LIST in class TYPE, or null when its
   code cannot be found; *ARG1P (when given) becomes the object as TYPE.  */
struct value *value_of_method_field (struct value **arg1p,
				     struct type_method_list *list, int j,
				     struct type *type);
LONGEST field_bits_to_long (struct type *type, const kez_byte *valaddr,
			    int fieldno);
int unpack_value_field_as_long (struct type *type, const kez_byte *valaddr,
				int embedded_offset, int fieldno,
				const struct value *val, LONGEST *result);
int unpack_value_bits_as_long (struct type *field_type,
			       const kez_byte *valaddr, int embedded_offset,
			       int bitpos, int bitsize,
			       const struct value *val, LONGEST *result);
void bitfield_store (struct type *type, kez_byte *addr, LONGEST fieldval,
		     int bitpos, int bitsize);

/* ------------------------------------------------------------------ */
/* Arithmetic.  The binary operators take expression opcodes.  */

struct value *value_scalar_binop (struct value *arg1, struct value *arg2,
				  int op);
struct value *value_number_binop (struct value *arg1, struct value *arg2,
				  int op);
int is_number_type (struct type *type);
struct value *value_x_binop (struct value *arg1, struct value *arg2, int op,
			     int otherop, enum noside noside);
int binop_needs_user_operator (int op, struct type *type1, struct type *type2);
int binop_needs_user_operator_values (int op, struct value *arg1,
				      struct value *arg2);
int value_equals (struct value *arg1, struct value *arg2);
int value_less_than (struct value *arg1, struct value *arg2);
struct value *value_negate (struct value *arg1);
struct value *value_bitwise_complement (struct value *arg1);
struct value *value_number_negate (struct value *arg1);
struct value *value_integer_complement (struct value *arg1);
struct value *value_pointer_add (struct value *arg1, LONGEST arg2);
LONGEST value_ptrdiff (struct value *arg1, struct value *arg2);
/* The size of one element for pointer arithmetic on PTR_TYPE.  */
LONGEST find_size_for_pointer_math (struct type *ptr_type);
struct value *value_subscript_checked (struct value *array, LONGEST index);
struct value *value_vector_widen (struct value *scalar_value,
				  struct type *vector_type);
int set_type_bit_at (struct type *type, const kez_byte *valaddr,
		     LONGEST index);
void unary_operand_promote (const struct language_descriptor *language,
			    struct kezarch *arch, struct value **arg1);
void binary_operands_promote (const struct language_descriptor *language,
			      struct kezarch *arch, struct value **arg1,
			      struct value **arg2);
struct value *value_vector_binop (struct value *val1, struct value *val2,
				  int op);
/* Both operands as decimal bytes: at least one is a decimal float, the
   other (when integral) takes its length and byte order.  */
void value_args_as_decimal (struct value *arg1, struct value *arg2,
			    kez_byte *x, int *len_x,
			    enum bfd_endian *byte_order_x, kez_byte *y,
			    int *len_y, enum bfd_endian *byte_order_y);
/* -1, 0 or 1 comparing the contents as unsigned bytes.  */
int value_string_compare (struct value *arg1, struct value *arg2);
struct value *value_unary_plus (struct value *arg1);
/* Element INDEX of ARRAY whose lower bound is LOWERBOUND, without
   going through memory.  */
struct value *value_element_of_rvalue (struct value *array, LONGEST index,
				       LONGEST lowerbound);
/* Strings and characters joined, or repeated by an integer count.  */
struct value *value_concatenate (struct value *arg1, struct value *arg2);
int value_set_contains (struct value *element, struct value *set);
void valarith_init (void);

/* User-defined operators of class objects.  */
int unop_needs_user_operator (int op, struct value *arg1);
struct value *value_x_unop (struct value *arg1, int op, enum noside noside);
struct value *find_user_operator_cpp (struct value **args, int nargs,
				      const char *oper, int *static_memfuncp);

/* ------------------------------------------------------------------ */
/* Operations: casts, dereference, assignment, memory values.  */

struct value *value_cast (struct type *type, struct value *arg2);
struct value *value_cast_number (struct type *type, struct value *arg2);
/* The struct or union ARG2 as TYPE through the class hierarchy, or null
   when no such conversion applies.  */
struct value *value_cast_structs (struct type *type, struct value *arg2);
struct value *value_cast_pointers (struct type *type, struct value *arg2,
				   int subclass_check);
struct value *value_reinterpret_as (struct type *type, struct value *arg);
struct value *value_dynamic_cast_to (struct type *type, struct value *arg);
struct value *value_deref_reference (struct value *arg);
struct value *value_readjust_referenced_type (struct value *value,
					      struct type *enc_type,
					      struct type *original_type,
					      struct value *original_value);
struct value *value_function_to_pointer (struct value *arg1);
struct value *value_dereference (struct value *arg1);
struct value *value_address_of (struct value *arg1);
struct value *value_make_reference (struct value *arg1);
struct value *value_array_to_pointer (struct value *arg1);
struct value *value_coerce_array_or_function (struct value *arg);
struct value *value_assign (struct value *toval, struct value *fromval);
/* memory_write_checked, then the memory_changed notification.  */
void memory_write_notify (CORE_ADDR addr, const kez_byte *buffer,
			  ssize_t length);
struct value *value_slice_of (struct value *array, int lowbound, int length);
struct value *value_array_of (int lowbound, int highbound,
			      struct value **elemvec);
struct value *value_complex_from_parts (struct value *real,
					struct value *imaginary,
					struct type *type);
/* COUNT objects from ARG1's address on (the "@" operator).  */
struct value *value_repeat_from_memory (struct value *arg1, int count);
struct value *value_one (struct type *type);
struct value *address_of_variable (struct symbol *var, const struct block *b);
struct value *value_copy_to_inferior (struct value *arg);
/* Whether VAL lives in the debugger only and must be copied into the
   program before its address can be taken.  */
int value_needs_target_copy (struct value *val);
struct value *value_full_object_of (struct value *argp, struct type *rtype,
				    int xfull, int xtop, int xusing_enc);
struct type *value_rtti_target_type (struct value *v, int *full, int *top,
				     int *using_enc);
struct type *value_runtime_type (struct value *value, int resolve_simple,
				 int *real_type_found);
struct value *value_struct_member (struct value **argp, struct value **args,
				   const char *name, int *static_memfuncp,
				   const char *err);
struct value *value_struct_member_at_bitpos (struct value **argp, int bitpos,
					     struct type *ftype,
					     const char *err);
/* 1 when NAME ("~" and the class name) names TYPE's destructor, 0 for
   names without the "~".  */
int is_destructor_name_of (const char *name, struct type *type);

/* Member look-up through a scope and overload resolution.  */
struct value *value_aggregate_elt (struct type *curtype, const char *name,
				   struct type *expect_type, int want_address,
				   enum noside noside);
struct value *value_struct_elt_for_reference (
  struct type *domain, int offset, struct type *curtype, const char *name,
  struct type *intype, int want_address, enum noside noside);
struct value *value_namespace_member (struct type *curtype, const char *name,
				      int want_address, enum noside noside);
/* The language's `this' in the selected frame; raises when there is
   none.  */
struct value *value_of_this_object (const struct language_descriptor *lang);
/* Search kinds of find_overload_match.  */
enum oload_search_type
{
  NON_METHOD = 0,
  METHOD = 1,
  BOTH = 2,
};
/* The best of the functions and methods named NAME for the NARGS
   arguments ARGS; 10 for a non-standard match, 0 otherwise.  */
int find_overload_match (struct value **args, int nargs, const char *name,
			 int method, struct value **objp, struct symbol *fsym,
			 struct value **valp, struct symbol **symp,
			 int *staticp, const int no_adl);
/* "set overload-resolution".  */
extern int overload_resolution;
/* The index of the best of NUM_FNS candidates (exactly one of FNS_PTR,
   XM_WORKER_VEC and OLOAD_SYMS is given) for ARGS, its badness vector in
   *OLOAD_CHAMP_BV; -1 when there is none.  */
int find_oload_champ (struct value **args, int nargs, int num_fns,
		      struct type_method *fns_ptr,
		      VEC (xmethod_worker_ptr) * xm_worker_vec,
		      struct symbol **oload_syms,
		      struct badness_vector **oload_champ_bv);
void valops_settings_init (void);
struct value *variable_value_in_block (struct symbol *var,
				       const struct block *b);
/* A value of the program's function NAME (its object file in *OBJF_P when
   non-null).  */
struct value *inferior_function_value (const char *name,
				       struct objfile **objf_p);
/* LEN bytes allocated in the program by its "malloc".  */
struct value *inferior_allocate_space (int len);

/* ------------------------------------------------------------------ */
/* Value history.  */

int value_history_record (struct value *val);
struct value *value_history_get (int num);
/* Forget every value of the history, so that one process can run many
   independent command sequences (the harnesses of the tests do) without
   keeping what each printed.  */
void value_history_clear (void);
/* The history value TEXT refers to ("$", "$$", "$N", "$$N"), advancing
   *ENDP past it; null when TEXT is no history reference.  */
struct value *history_value_from_text (const char *text, const char **endp);

/* Copy the types of history values and convenience variables that
   belong to OBJFILE, before it is freed.  */
void values_preserve_from_objfile (struct objfile *objfile);
/* Copy VALUE's types that belong to OBJFILE out of it.  */
void value_preserve_types (struct value *value, struct objfile *objfile,
			   void *copied_types);

/* ------------------------------------------------------------------ */
/* Convenience variables and functions.  */

struct internalvar_compute_ops
{
  struct value *(*make_value) (struct kezarch *arch, struct internalvar *var,
			       void *data);
  int (*compile_to_ax) (struct internalvar *var, struct agent_expr *expr,
			struct axs_value *value, void *data);
  void (*destroy) (void *data);
};

struct internalvar *internalvar_lookup (const char *name);
struct internalvar *internalvar_create (const char *name);
struct internalvar *internalvar_lookup_or_create (const char *name);
/* New copies of the names starting with TEXT, null-ended, or null.  */
char **internalvar_complete_names (const char *text);
void set_internalvar_component (struct internalvar *var, int offset,
				int bitpos, int bitsize, struct value *newval);
const char *value_internal_function_name (struct value *function);
void value_commands_init (void);
struct internalvar *
internalvar_lazy_new (const char *name,
		      const struct internalvar_compute_ops *funcs, void *data);
const char *internalvar_name_of (const struct internalvar *var);
struct value *internalvar_value (struct kezarch *arch,
				 struct internalvar *var);
void set_internalvar (struct internalvar *var, struct value *val);
void internalvar_set_integer (struct internalvar *var, LONGEST l);
void internalvar_set_string (struct internalvar *var, const char *string);
void internalvar_clear (struct internalvar *var);
int internalvar_get_integer (struct internalvar *var, LONGEST *l);
int internalvar_compile_to_agent (struct internalvar *var,
				  struct agent_expr *expr,
				  struct axs_value *value);

typedef struct value *
internal_function_fn (struct kezarch *arch,
		      const struct language_descriptor *language, void *cookie,
		      int argc, struct value **argv);
void internal_function_add (const char *name, const char *doc,
			    internal_function_fn *handler, void *cookie);
struct value *
call_internal_function (struct kezarch *arch,
			const struct language_descriptor *language,
			struct value *function, int argc, struct value **argv);

/* ------------------------------------------------------------------ */
/* Auto-display and the printing commands.  */

void displays_show_all (void);
void displays_clear_all (void);
void display_disable_current (void);
/* Set the default address of the next examine command and "$_".  */
void next_examine_address_set (struct kezarch *arch, CORE_ADDR addr);
/* The "output" command.  */
void output_expression_command (const char *exp, int from_tty);
/* Print NAME " = " and SYMBOL's value in FRAME on one line, indented by
   2 * INDENT blanks.  */
void variable_print_with_value (const char *name, struct symbol *var,
				struct stack_frame *frame,
				struct ui_file *stream, int indent);

/* The architecture's return-value convention for FUNCTION returning
   TYPE.  */
int return_value_convention (struct kezarch *arch, struct value *function,
			     struct type *value_type);
int returns_struct_in_memory (struct kezarch *arch, struct value *function,
			      struct type *value_type);

/* Calls into the program, which run control makes (infcall.cc, through
   value_program below).  Call FUNCTION in the program with NARGS arguments ARGS; returns its result.  */
struct value *call_function_by_hand (struct value *function, int nargs,
				     struct value **args);
/* The code address of FUNCTION and, in *RETVAL_TYPE, its return type (null
   when unknown).  */
CORE_ADDR infcall_function_address (struct value *function,
				    struct type **retval_type);

/* Make TYPE a pointer to the method type METHOD_TYPE, of the size the C++
   ABI gives such pointers.  */
void type_set_method_pointer (struct type *type, struct type *method_type);
/* A new pointer to the method type TO_TYPE, owned as TO_TYPE is.  */
struct type *method_pointer_type_to (struct type *to_type);

/* The start-up phase that installs the operations of the languages'
   commands for the symbol tables (symbol_languages of symtab.h).  */
void symbol_language_ops_install (void);
/* "$_" as the line number LINE, for the source listings (valhistory.cc).  */
void last_line_variable_set (LONGEST line);

/* What the values ask of the frames above them (frame.cc): the contents
   of VAL, a lazy value of a register in the frame its identity names,
   which must exist, read through the frames (past the registers the
   register was saved in) and told in the "frame" debug output, or VAL
   marked optimized out when the register is.  */
void frame_register_value_fetch (struct value *val);

/* What the values ask of the C++ ABI and of the calls into the program
   above them: one table that the calls into the program install
   in the start-up phase value_program_ops_install (below).  */
struct value_program_ops
{
  /* Run control's call_function_in_program and the code address of a
     function with its return type, as call_function_by_hand and
     infcall_function_address (below) answer.  */
  struct value *(*call_function_by_hand) (struct value *function, int nargs,
					  struct value **args);
  CORE_ADDR (*infcall_function_address)
  (struct value *function, struct type **retval_type);
  /* Byte offset of base class INDEX of TYPE inside the object (the ABI's
     baseclass_offset).  */
  int (*baseclass_offset) (struct type *type, int index,
			   const kez_byte *valaddr, int embedded_offset,
			   CORE_ADDR address, const struct value *val);
  /* The size of a pointer to a method of TYPE (cxx_method_pointer_size).  */
  int (*method_pointer_size) (struct type *type);
};

/* The operations of the C++ ABI and the calls into the program for the
   values.  */
extern const struct value_program_ops *value_program;

/* The start-up phase that installs what the values ask of the C++ ABI
   and the calls into the program (value_program above; infcall.cc defines
   it).  */
void value_program_ops_install (void);

#endif
