/* Ada: encoded names, their decoded forms and the language record.  */
#ifndef KEZ_ADA_LANG_H
#define KEZ_ADA_LANG_H

#include "defs.h"
#include "expression.h"
#include "minsyms.h"
#include "symtab.h"

#include <functional>
#include <string>
#include <vector>

/* One row of the operator name table: the encoded name, the decoded
   name (with its double quotes) and the expression opcode.  */
struct ada_operator_name
{
  const char *encoded;
  const char *decoded;
  enum exp_opcode opcode;
};

/* Ended by a row of nulls.  */
extern const struct ada_operator_name ada_operator_names[];

/* The operations of Ada expressions, after the standard ones.  */
enum ada_exp_opcode : int
{
  BINOP_IN_BOUNDS = 98,
  TERNOP_IN_RANGE = 99,
  OP_ATR_FIRST = 100,
  OP_ATR_LAST = 101,
  OP_ATR_LENGTH = 102,
  OP_ATR_IMAGE = 103,
  OP_ATR_MAX = 104,
  OP_ATR_MIN = 105,
  OP_ATR_MODULUS = 106,
  OP_ATR_POS = 107,
  OP_ATR_SIZE = 108,
  OP_ATR_TAG = 109,
  OP_ATR_VAL = 110,
  UNOP_QUAL = 111,
  UNOP_IN_RANGE = 112,
  OP_AGGREGATE = 113,
  OP_OTHERS = 114,
  OP_CHOICES = 115,
  OP_POSITIONAL = 116,
  OP_DISCRETE_RANGE = 117,
};

/* The Ada expression parser: the language record's parser, and its
   error reporter.  */
int ada_parse (void);
[[noreturn]] void ada_expression_error (const char *message);
/* The folded form of the LEN characters of a name token at TEXT.  */
std::string ada_name_token_fold (const char *text, size_t len);
/* Whether the letters of WORD occur in CANDIDATE in order, ignoring
   case.  */
int ada_letters_in_order (const char *word, const char *candidate);
/* The address type of Ada in ARCH.  */
struct type *ada_address_type_get (struct kezarch *arch);

/* The expression operations of Ada and its operator print table.  */
extern const struct expression_ops ada_expression_ops;

/* How variable objects of Ada values list their children (ada-varobj.cc).  */
extern const struct lang_varobj_ops ada_varobj_ops;
extern const struct op_print ada_operator_table[];

/* Matching symbol names (encoded) against Ada names.  FULL_MATCH: NAME
   and a suffix, or "_ada_", NAME and a suffix; FULL_COMPARE is its
   comparison form (0 on a match).  WILD_MATCH (0 on a match): the simple
   NAME is the last component of SYM_NAME.  NAMES_COMPARE orders names
   case-insensitively, then case-sensitively.  */
int ada_name_full_match (const char *sym_name, const char *name);
int ada_name_full_compare (const char *sym_name, const char *name);
int ada_name_wild_match (const char *sym_name, const char *name);
int ada_names_compare_with_case (const char *a, const char *b, int fold);
int ada_names_compare (const char *a, const char *b);
/* The comparison with which symbol names are matched against NAME.  */
int (*ada_symbol_name_cmp_select (const char *name)) (const char *,
						      const char *);

/* One entity an Ada name can denote, with the block it was found in.  */
struct ada_symbol_candidate
{
  struct symbol *symbol;
  const struct block *block;
};
/* The full search for the encoded NAME in DOMAIN from BLOCK (none: only
   the global and static blocks): the candidates go to *OUT when it is
   given; returns their number.  */
int ada_symbol_candidates (const char *name, const struct block *block,
			   enum domain_enum domain,
			   std::vector<ada_symbol_candidate> *out);
/* The first candidate of a full search (both null without one).  */
void ada_lookup_encoded_symbol (const char *name, const struct block *block,
				enum domain_enum domain,
				ada_symbol_candidate *info);
/* NAME as typed, folded and encoded, then looked up in full.  */
struct symbol *ada_symbol_lookup (const char *name, const struct block *block,
				  enum domain_enum domain,
				  int *is_a_field_of_this);
/* The minimal symbol whose linkage name matches NAME.  */
struct bound_minimal_symbol ada_minsym_lookup (const char *name);
/* A type symbol (or type) of the encoded NAME, or null.  */
struct symbol *ada_type_symbol_find (const char *name);
struct type *ada_type_find (const char *name);

enum ada_renaming_kind
{
  ADA_NOT_RENAMING = 0,
  ADA_OBJECT_RENAMING = 1,
  ADA_EXCEPTION_RENAMING = 2,
  ADA_PACKAGE_RENAMING = 3,
  ADA_SUBPROGRAM_RENAMING = 4,
};
/* What SYM renames: the target entity (*ENTITY, *LEN characters) and
   the renaming expression (*EXPR); outputs may be null.  */
enum ada_renaming_kind ada_renaming_decode (struct symbol *sym,
					    const char **entity, int *len,
					    const char **expr);
/* The renaming symbol that stands for SYM seen from BLOCK, or null.  */
struct symbol *ada_renaming_symbol_find (struct symbol *sym,
					 const struct block *block);

/* Note that SUBPROGRAMS are the overloads that NAME, written in the
   expression being parsed, denotes; an empty list forgets every noted
   set.  */
void ada_overloads_note (const char *name,
			 const std::vector<struct symbol *> &subprograms);
/* Records described through name encodings.  Aligners (one component
   "F"), the base type a "___XVS" parallel type names, the aligned type
   and the address of the aligned object.  */
int ada_type_is_aligner (struct type *type);
struct type *ada_type_base_of (struct type *type);
struct type *ada_type_aligned (struct type *type);
CORE_ADDR ada_aligned_offset (struct type *type, CORE_ADDR address);
/* Components: dynamic ("___XVL" pointers) and variant parts.  */
int ada_field_is_dynamic (struct type *type, int field);
int ada_field_is_variant_part (struct type *type, int field);
/* The "___XVE" template of the record TYPE (TYPE itself when it is
   one), or null.  */
struct type *ada_dynamic_template_type (struct type *type);
/* The template TYPE fixed for the object in CONTENTS or at ADDRESS
   (DVAL0, when given, supplies the discriminants); KEEP keeps every
   component, else only those before the first dynamic one.  */
struct type *ada_record_template_fix (struct type *type,
				      const kez_byte *contents,
				      CORE_ADDR address, struct value *dval0,
				      int keep);
/* The approximation of TYPE used when no object is at hand.  */
struct type *ada_type_to_static_fixed (struct type *type);
/* TYPE fixed for the object in CONTENTS or at ADDRESS.  */
struct type *ada_type_to_fixed (struct type *type, const kez_byte *contents,
				CORE_ADDR address, struct value *dval,
				int check_tag);
/* The bounds of a range encoding, XD pointing at its "___XD": whether
   the name spells the low and the high bound (else variables hold
   them), and the text of the spelled bounds that follows.  */
const char *ada_range_encoding_bounds (const char *xd, bool *low_spelled,
				       bool *high_spelled);
/* The variable NAME, found by a full search from the selected block, as
   an integer; *FOUND tells whether exactly one such variable exists.  */
LONGEST ada_int_variable_value (const char *name, bool *found);
/* The range of the "___XD"-encoded RAW_TYPE, its bounds read from the
   name, from the discriminants of DVAL or from the bound variables.  */
struct type *to_fixed_range_type (struct type *raw_type, struct value *dval);
/* The "___XA" parallel record of the array TYPE, whose components
   name its index subtypes (outermost first), or null.  */
struct type *ada_type_index_descriptor (struct type *type);
/* The array TYPE with fixed index ranges ("___XA" descriptors) and
   elements.  */
struct type *ada_array_type_fix (struct type *type, struct value *dval);
/* VALUE seen through its aligners, as its base type; and as the fixed
   type of the object.  */
struct value *ada_value_unwrap (struct value *value);
struct value *ada_value_to_fixed (struct value *value);
/* VALUE in the fixed-size form of its type.  */
struct value *ada_value_fixed_form (struct value *value);
/* Variant records.  The index of TYPE's variant part, -1 without one.  */
int ada_variant_part_index (struct type *type);
/* Whether component FIELD of TYPE wraps components that belong to TYPE
   itself (a parent part or a chosen variant).  */
int ada_field_is_wrapper (struct type *type, int field);
/* Whether the component FIELD_NAME is the one an Ada expression names
   NAME: the same name, or NAME followed by an encoding suffix ("___"
   and more) that does not mark a variant part.  */
int ada_field_name_match (const char *field_name, const char *name);
/* Whether ALTERNATIVE of a variant part takes the other values.  */
int ada_field_is_others (struct type *union_type, int alternative);
/* The name of the discriminant of a variant part (valid until the next
   call).  */
const char *ada_variant_discriminant_name (struct type *union_type);
/* The alternative of UNION_TYPE that the discriminant in the record
   OUTER selects, -1 when none does.  */
int ada_variant_which (struct type *union_type, struct value *outer);
/* TYPE fixed for the object in CONTENTS or at ADDRESS: laid out by its
   "___XVE" template when it has one, its variant part replaced by the
   chosen alternative (named "S", itself fixed) or removed when that is
   empty.  DVAL supplies the discriminants (the object when null).  */
struct type *ada_record_type_fix (struct type *type, const kez_byte *contents,
				  CORE_ADDR address, struct value *dval);

/* The decoded form of an Ada name; it begins with "<" when the name
   cannot be decoded.  Valid until the next call.  */
const char *ada_name_decode (const char *encoded);
/* The decoded name of an Ada symbol, computed once.  */
const char *ada_symbol_decoded_name (struct symbol *symbol);
/* A heap copy of the decoded form of NAME; OPTIONS are ignored.  */
char *ada_name_demangle (const char *name, int options);
/* The encoded form of DECODED (null for null); valid until the next
   call.  An unknown quoted operator is an error.  */
const char *ada_name_encode (const char *decoded);
/* NAME as it is searched for: a name in apostrophes is kept as typed,
   any other is folded to lower case.  Valid until the next call.  */
const char *ada_name_fold (const char *name);
/* A heap copy of the name under which the user-typed NAME is looked
   up.  */
char *ada_lookup_name_canonical (const char *name);
/* The length of NAME up to its first "___".  */
int ada_name_prefix_length (const char *name);
/* Whether the text S may follow a matched name without making it
   another entity.  */
int ada_name_is_suffix (const char *s);
/* Shorten *LEN so that the overloading digits, or the protected-object
   "N", of ENCODED are left out.  */
void ada_name_strip_trailing_digits (const char *encoded, int *len);
void ada_name_strip_protected_suffix (const char *encoded, int *len);
/* The decoded operator name of OPCODE, with its quotes.  */
const char *ada_opcode_operator_name (enum exp_opcode opcode);
/* The text shown for the enumeration literal NAME.  Valid until the
   next call.  */
const char *ada_enum_literal_text (const char *name);

/* The completions of the Ada name that ends TEXT (WORD being the part
   the caller replaces); CODE limits them to types of that code.  */
char **ada_make_symbol_completion_list (const char *text, const char *word,
					int code);

/* The characters that end a word during completion of Ada text.  */
const char *ada_word_break_characters (void);

/* Modular types: whether TYPE is one (an unsigned integer, or a range of
   one, as "type Digit is mod 10" reads), and its modulus (0 when it does
   not fit in 64 bits).  */
int ada_type_is_modular (struct type *type);
ULONGEST ada_modulus_of (struct type *type);

/* Fixed-point types: whether TYPE is one, its small and delta (the
   delta is -1 when unknown), and conversions of stored integers.  */
int ada_type_is_fixed_point (struct type *type);
double ada_fixed_point_small (struct type *type);
double ada_fixed_point_delta (struct type *type);
double ada_fixed_to_double (struct type *type, LONGEST stored);
LONGEST ada_double_to_fixed (struct type *type, double x);

/* Array descriptors: whether TYPE is a fat pointer to an unconstrained
   array (a record of P_ARRAY and P_BOUNDS), and the array it designates.  */
int ada_is_fat_pointer_type (struct type *type);
struct value *ada_fat_pointer_array (struct value *fat);

/* Thin pointers: whether TYPE is a pointer or reference to the record
   "...___XUT" that stands for the elements of an unconstrained array
   with its bounds record just before them.  For such a type, or the
   record itself: the record that describes its layout ("___XVE"
   parallel, else the record), the type of its bounds record (null
   without one) and the array type of its elements (bounds unknown).
   The array that a thin pointer, reference or record in memory
   designates; fails on a null pointer.  */
int ada_is_thin_pointer_type (struct type *type);
/* Whether TYPE, resolved, is the record a thin pointer points to: its
   name ends in "___XUT", or in "___XUT___XVE" for the record that
   describes its layout.  */
int ada_type_is_thin_pointer (struct type *type);
struct type *ada_thin_descriptor_type (struct type *type);
struct type *ada_thin_bounds_type (struct type *type);
struct type *ada_thin_data_type (struct type *type);
struct value *ada_thin_pointer_array (struct value *thin);

/* Whether TYPE is an access to an unconstrained array, fat or thin, and
   the array such a descriptor value designates.  */
int ada_is_array_descriptor_type (struct type *type);
struct value *ada_descriptor_array (struct value *desc);

/* Packed arrays encoded by name ("___XP" followed by the element size
   in bits).  Whether TYPE is one (and not a descriptor); the element
   size its name gives (0 when it cannot be read); the array type with
   the real shape, its field 0 holding the element size (null when it
   cannot be found); ARRAY_TYPE rebuilt with elements of *BITS bits,
   *BITS becoming the size of the whole; the packed VALUE seen as that
   array.  */
int ada_type_is_packed_encoded (struct type *type);
int ada_type_is_constrained_packed (struct type *type);
/* Whether type A is preferred over type B when a name denotes both: a
   real type over none or void, a named one over an unnamed one, a
   constrained packed array or a descriptor over another kind, a name
   carrying "___XR" over one without.  */
int ada_type_prefer (struct type *a, struct type *b);
int decode_packed_array_bitsize (struct type *type);
struct type *ada_packed_array_type_decode (struct type *type);
struct type *ada_packed_array_type_build (struct type *type, int *bits);
struct value *ada_packed_array_decode (struct value *value);
/* A value of TYPE made of the BIT_SIZE bits that start BIT_OFFSET
   (0 to 7) bits into byte OFFSET of BYTES (the contents of OBJ when it
   is given), sign-extended when TYPE has negative values.  */
struct value *ada_packed_value_extract (struct value *obj,
					const kez_byte *bytes, long offset,
					int bit_offset, int bit_size,
					struct type *type);
/* The element at INDEX of the simple array ARRAY; an element of a
   packed array is unpacked from its bits and stays a part of ARRAY.  */
struct value *ada_element_at (struct value *array, LONGEST index);
/* Warnings about broken packed types: at most two per expression.  */
void ada_limited_warning (const char *message);
void ada_limited_warnings_reset (void);

/* Whether TYPE is a record with a tag.  */
bool ada_is_tagged_record (struct type *type);
/* The object VALUE of a tagged type, as its actual type when the tag
   names a type of the program; VALUE itself otherwise or on any
   failure to read the tag.  */
struct value *ada_tag_actual_value (struct value *value);
/* The printers of the language record.  */
void ada_print_type (struct type *type, const char *varstring,
		     struct ui_file *stream, int show, int level,
		     const void *flags);
void ada_print_typedef (struct type *type, struct symbol *new_symbol,
			struct ui_file *stream);
void ada_value_contents_print (struct type *type, const kez_byte *valaddr,
			       int offset, CORE_ADDR address,
			       struct ui_file *stream, int recurse,
			       const struct value *val,
			       const struct value_print_options *options);
void ada_value_top_print (struct value *val, struct ui_file *stream,
			  const struct value_print_options *options);
/* The discrete VALUE of TYPE in Ada notation (in decimal without a
   type).  */
void ada_print_scalar (struct type *type, LONGEST value,
		       struct ui_file *stream);
void ada_char_print (int ch, struct type *type, struct ui_file *stream);
void ada_char_emit_1 (int ch, struct type *type, struct ui_file *stream,
		      int quoter);
void ada_string_print (struct ui_file *stream, struct type *elttype,
		       const kez_byte *string, unsigned int length,
		       const char *encoding, int force_ellipses,
		       const struct value_print_options *options);
void ada_print_array_index (struct value *index_value, struct ui_file *stream,
			    const struct value_print_options *options);
/* The Ada name of TYPE, decoded.  */
const char *ada_type_name (struct type *type);

/* One Ada exception of the program: its name and the address of its
   record.  */
struct ada_exc_info
{
  const char *name;
  CORE_ADDR address;
};
/* The program's Ada exceptions whose names match REGEXP (all of them
   for null), the standard ones first, then the others by name.  */
std::vector<ada_exc_info> ada_exception_names_collect (const char *regexp);
/* Let the user choose at most MAX of CANDIDATES (after the
   "multiple-symbols" setting, which may take them all or refuse); the
   chosen ones move to the front in menu order.  Returns their number.  */
int ada_symbols_user_select (std::vector<struct symbol *> &candidates,
			     int max);
/* The name of the Ada main subprogram that the binder recorded in the
   program, or null.  Valid until the next call.  */
const char *ada_main_name (void);
/* Select the first frame from FRAME outward that is user code.  */
void ada_user_frame_select (struct stack_frame *frame);

/* Ada tasks.  The number of known tasks (an error without a running
   program); whether NUM names one; the number of the task that PTID or
   the control block at TASK_ID of INF runs, 0 when none; the table of
   "info tasks" (ARG selecting one task, or null).  */
int ada_task_list_build (void);
/* One known task: its thread (the null ptid once terminated or without
   execution), the address of its control block, name, run-time state
   (2: terminated, 5: waiting on an entry call), base priority, and the
   control blocks of its parent, of the task whose entry it calls and of
   its caller in a rendezvous (0 when none).  */
struct ada_task_info_s
{
  struct ptid ptid;
  CORE_ADDR task_id;
  char name[257];
  int state;
  int priority;
  CORE_ADDR parent;
  CORE_ADDR called_task;
  CORE_ADDR caller_task;
};
/* Call CALLBACK with each known task that has not terminated.  */
void ada_live_tasks_iterate (
  const std::function<void (const ada_task_info_s &)> &callback);
int ada_task_number_valid (int num);
int ada_get_task_number (struct ptid ptid);
int ada_task_number_of_id (CORE_ADDR task_id, struct inferior *inf);
void print_ada_task_info (struct ui_out *uiout, const char *arg,
			  struct inferior *inf);

/* The Ada language record.  */
extern const struct language_descriptor ada_language_defn;

/* The name functions of Ada (language-code.h), which the start-up
   phase language_names_install registers.  */
extern const struct language_name_functions ada_language_names;

#endif
