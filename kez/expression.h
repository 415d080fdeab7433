/* Expressions: the element vectors written by the language parsers, their
   building, parsing, evaluation, printing and dumping, and the declarator
   type stack of the parsers.

   The expression record is private to the expression modules; everything
   else uses the functions declared here.  */
#ifndef KEZ_EXPRESSION_H
#define KEZ_EXPRESSION_H

#include "defs.h"
#include "keztypes.h"
#include "value.h"
#include "utils.h"
#include "cli/cli-setshow.h"

/* Operator codes.  Codes from OP_EXTENDED0 on belong to the languages.
   The type is fixed so that any int read from an element (the raw dump
   reads every element as a code) is a value of it.  */
enum exp_opcode : int
{
  OP_NULL = 0,
  BINOP_ADD = 1,
  BINOP_SUB = 2,
  BINOP_MUL = 3,
  BINOP_DIV = 4,
  BINOP_REM = 5,
  BINOP_MOD = 6,
  BINOP_LSH = 7,
  BINOP_RSH = 8,
  BINOP_LOGICAL_AND = 9,
  BINOP_LOGICAL_OR = 10,
  BINOP_BITWISE_AND = 11,
  BINOP_BITWISE_IOR = 12,
  BINOP_BITWISE_XOR = 13,
  BINOP_EQUAL = 14,
  BINOP_NOTEQUAL = 15,
  BINOP_LESS = 16,
  BINOP_GTR = 17,
  BINOP_LEQ = 18,
  BINOP_GEQ = 19,
  BINOP_REPEAT = 20,
  BINOP_ASSIGN = 21,
  BINOP_COMMA = 22,
  BINOP_SUBSCRIPT = 23,
  BINOP_EXP = 24,
  BINOP_MIN = 25,
  BINOP_MAX = 26,
  STRUCTOP_MEMBER = 27,
  STRUCTOP_MPTR = 28,
  TYPE_INSTANCE = 29,
  BINOP_INTDIV = 30,
  BINOP_ASSIGN_MODIFY = 31,
  BINOP_VAL = 32,
  BINOP_CONCAT = 33,
  BINOP_IN = 34,
  BINOP_RANGE = 35,
  BINOP_END = 36,
  TERNOP_COND = 37,
  TERNOP_SLICE = 38,
  MULTI_SUBSCRIPT = 39,
  OP_LONG = 40,
  OP_DOUBLE = 41,
  OP_VAR_VALUE = 42,
  OP_VAR_ENTRY_VALUE = 43,
  OP_LAST = 44,
  OP_REGISTER = 45,
  OP_INTERNALVAR = 46,
  OP_FUNCALL = 47,
  OP_OBJC_MSGCALL = 48,
  OP_F77_UNDETERMINED_ARGLIST = 49,
  OP_COMPLEX = 50,
  OP_STRING = 51,
  OP_ARRAY = 52,
  UNOP_CAST = 53,
  UNOP_CAST_TYPE = 54,
  UNOP_DYNAMIC_CAST = 55,
  UNOP_REINTERPRET_CAST = 56,
  UNOP_MEMVAL = 57,
  UNOP_MEMVAL_TLS = 58,
  UNOP_MEMVAL_TYPE = 59,
  UNOP_NEG = 60,
  UNOP_LOGICAL_NOT = 61,
  UNOP_COMPLEMENT = 62,
  UNOP_IND = 63,
  UNOP_ADDR = 64,
  UNOP_PREINCREMENT = 65,
  UNOP_POSTINCREMENT = 66,
  UNOP_PREDECREMENT = 67,
  UNOP_POSTDECREMENT = 68,
  UNOP_SIZEOF = 69,
  UNOP_PLUS = 70,
  UNOP_CAP = 71,
  UNOP_CHR = 72,
  UNOP_ORD = 73,
  UNOP_ABS = 74,
  UNOP_FLOAT = 75,
  UNOP_HIGH = 76,
  UNOP_MAX = 77,
  UNOP_MIN = 78,
  UNOP_ODD = 79,
  UNOP_TRUNC = 80,
  OP_BOOL = 81,
  OP_M2_STRING = 82,
  STRUCTOP_STRUCT = 83,
  STRUCTOP_PTR = 84,
  OP_THIS = 85,
  OP_OBJC_SELECTOR = 86,
  OP_SCOPE = 87,
  OP_TYPE = 88,
  OP_NAME = 89,
  OP_OBJC_NSSTRING = 90,
  OP_F90_RANGE = 91,
  OP_DECFLOAT = 92,
  OP_ADL_FUNC = 93,
  OP_TYPEOF = 94,
  OP_DECLTYPE = 95,
  OP_TYPEID = 96,
  OP_EXTENDED0 = 97,
};

/* One element of an expression: 16 bytes holding one of the members.  */
union exp_element
{
  enum exp_opcode opcode;
  struct symbol *symbol;
  LONGEST longconst;
  double doubleconst;
  kez_byte decfloatconst[16];
  const struct block *block;
  struct type *type;
  struct internalvar *internalvar;
  struct objfile *objfile;
  char string[16];
};

/* An expression: a header and the element vector, in one heap block
   released with one mem_free.  */
struct expression
{
  const struct language_descriptor *language;
  struct kezarch *arch;
  int32_t nelts;
  union exp_element elts[1];
};

/* A length or count read from an element: it must fit in 32 bits.  */
static inline int
exp_count_checked (LONGEST value)
{
  if (value != (LONGEST) (int) value)
    raise_error ("Value out of range.");
  return (int) value;
}

/* Elements occupied by BYTES bytes, and the bytes of N elements.  */
#define BYTES_TO_EXP_ELEM(bytes)                                              \
  (((bytes) + sizeof (union exp_element) - 1) / sizeof (union exp_element))
#define EXP_ELEM_TO_BYTES(elements) ((elements) * sizeof (union exp_element))

/* The operations of a language on its expressions.  */
struct expression_ops
{
  void (*print_subexp) (struct expression *exp, int *pos,
			struct ui_file *stream, int prec);
  void (*operator_length) (const struct expression *exp, int pc, int *oplen,
			   int *args);
  int (*operator_check) (struct expression *exp, int pos,
			 int (*objfile_func) (struct objfile *objfile,
					      void *data),
			 void *data);
  const char *(*opcode_name) (enum exp_opcode opcode);
  int (*subexp_dump_body) (struct expression *exp, struct ui_file *stream,
			   int elt);
  struct value *(*evaluate_subexp) (struct type *expect_type,
				    struct expression *exp, int *pos,
				    enum noside noside);
};

extern const struct expression_ops expression_ops_standard;

/* One row of a language's operator table; the table ends with a row
   whose opcode is OP_NULL.  */
struct op_print
{
  const char *text;
  enum exp_opcode opcode;
  int precedence;
  int right_assoc;
};

/* Precedence levels of the operator tables.  */
enum precedence
{
  PREC_NULL = 0,
  PREC_COMMA = 1,
  PREC_ABOVE_COMMA = 2,
  PREC_ASSIGN = 3,
  PREC_LOGICAL_OR = 4,
  PREC_LOGICAL_AND = 5,
  PREC_BITWISE_IOR = 6,
  PREC_BITWISE_AND = 7,
  PREC_BITWISE_XOR = 8,
  PREC_EQUAL = 9,
  PREC_ORDER = 10,
  PREC_SHIFT = 11,
  PREC_ADD = 12,
  PREC_MUL = 13,
  PREC_REPEAT = 14,
  PREC_HYPER = 15,
  PREC_PREFIX = 16,
  PREC_SUFFIX = 17,
  PREC_BUILTIN_FUNCTION = 18,
};

/* The expression under construction.  */
struct parser_state
{
  struct expression *expout;
  size_t expout_size;
  size_t expout_ptr;
};

/* A token: text and length.  */
struct stoken
{
  const char *ptr;
  int length;
};

/* A counted vector of tokens.  */
struct stoken_vector
{
  int len;
  struct stoken *tokens;
};

/* ------------------------------------------------------------------ */
/* Parse state, valid during one parse.  */

extern const char *parse_lex_cursor;
extern const char *parse_lex_previous;
extern int parse_paren_depth;
extern int parse_comma_terminates;
extern const struct block *parse_context_block;
extern CORE_ADDR parse_context_pc;
extern const struct block *parse_innermost_block;
extern int parse_arglist_len;
extern int parse_completion;
/* "set debug parser".  */
extern int parser_debug_flag;
/* "set debug expression".  */
extern unsigned int expressiondebug_level;
/* The expression being built by the parse in progress, for the language
   parsers (whose operation takes no argument).  */
extern struct parser_state *current_parser_state;
/* Completion marks.  */
extern int expout_last_struct;
extern enum type_code expout_tag_completion_type;
extern char *expout_completion_name;

/* ------------------------------------------------------------------ */
/* Building.  */

void parser_state_init (struct parser_state *ps, size_t initial_size,
			const struct language_descriptor *lang,
			struct kezarch *arch);
void expout_finalize (struct parser_state *ps);
/* Forget the blocks of the last parse, whose object file goes away.  */
void parse_blocks_forget (void);
void expout_reserve (struct parser_state *ps, size_t n);
void expout_write_element (struct parser_state *ps, union exp_element *elt);
void expout_write_opcode (struct parser_state *ps, enum exp_opcode op);
void expout_write_long (struct parser_state *ps, LONGEST value);
void expout_write_double (struct parser_state *ps, double value);
void expout_write_decfloat (struct parser_state *ps, const kez_byte value[16]);
void expout_write_symbol (struct parser_state *ps, struct symbol *sym);
void expout_write_block (struct parser_state *ps, const struct block *b);
void expout_write_type (struct parser_state *ps, struct type *type);
void expout_write_internalvar (struct parser_state *ps,
			       struct internalvar *var);
void expout_write_objfile (struct parser_state *ps, struct objfile *objf);
void expout_write_string (struct parser_state *ps, struct stoken str);
void expout_write_string_vector (struct parser_state *ps, int kind,
				 struct stoken_vector *vec);
void expout_write_minsym (struct parser_state *ps, struct minimal_symbol *msym,
			  struct objfile *objfile);
void expout_write_dollar_variable (struct parser_state *ps, struct stoken str);
void expout_write_bitstring (struct parser_state *ps, struct stoken str);

/* Helpers for the grammars.  */
void arglist_begin (void);
int arglist_end (void);
void mark_struct_expression (struct parser_state *ps);
void mark_completion_tag (enum type_code tag, const char *ptr, int length);
const char *token_to_string (struct stoken token);
const char *template_name_end (const char *text);
int parse_float_text (const char *p, int len, double *d, const char **suffix);
int parse_float_with_suffix (struct kezarch *arch, const char *p, int len,
			     double *d, struct type **t);
void parser_fprintf (FILE *x, const char *y, ...) ATTRIBUTE_PRINTF (2, 3);
void post_parser_none (struct expression **expp, int void_context_p);

/* ------------------------------------------------------------------ */
/* Parsing.  */

struct expression *expression_parse (const char *string);
struct expression *expression_parse_prefix (const char **stringptr,
					    CORE_ADDR pc,
					    const struct block *block,
					    int comma);
struct expression *expression_parse_in_context (const char **stringptr,
						CORE_ADDR pc,
						const struct block *block,
						int comma, int *subexp);
int expression_prefixify (struct expression *expr);
/* Parse TEXT for completion: the type of the struct operand whose member
   name is being completed, with the partial name in *NAME (a new string);
   or null, with *CODE and *NAME telling the tag kind and partial tag name
   when a tag is being completed.  */
struct type *expression_parse_for_completion (const char *text, char **name,
					      enum type_code *code);

/* Lengths and walks.  */
void operator_length_of (const struct expression *expr, int endpos,
			 int *oplenp, int *argsp);
void operator_length_standard (const struct expression *expr, int endpos,
			       int *oplenp, int *argsp);
int subexp_length (const struct expression *expr, int endpos);
int operator_check_standard (struct expression *exp, int pos,
			     int (*objfile_func) (struct objfile *objfile,
						  void *data),
			     void *data);
/* Whether any operator of EXP refers to OBJFILE.  */
int exp_uses_objfile (struct expression *exp, struct objfile *objfile);

/* ------------------------------------------------------------------ */
/* Evaluation.  */

/* Evaluate the whole of EXP, a parsed expression, in the selected frame
   with its side effects (assignments, calls into the program); returns
   its value, which may be lazy.  Raises what the evaluation raises: a
   memory or register error, an operator of no meaning for its operands,
   "Expression too complex to evaluate." past 1,000 nested levels.  */
struct value *expression_evaluate (struct expression *exp);
/* As expression_evaluate, but without side effects: the result has the
   type EXP would have, its contents only where they are known without
   running or writing to the program (for ptype, whatis, sizeof).
   Raises as expression_evaluate.  */
struct value *expression_evaluate_type_only (struct expression *exp);
/* The evaluator shared by the languages: evaluate the subexpression of
   EXP at *POS, advancing *POS past it, under NOSIDE (eval_normal,
   eval_skip to step over it, eval_no_side_effects for the type alone),
   with EXPECT_TYPE, when non-null, the type the context wants (of an
   aggregate's elements, a cast's operand).  Returns its value (in skip
   mode a dummy int); raises on an operator it does not know and what
   the operation raises.  */
struct value *evaluate_subexp_standard (struct type *expect_type,
					struct expression *exp, int *pos,
					enum noside noside);
/* Evaluate the subexpression of EXP at *POS, advancing *POS past it,
   under NOSIDE and EXPECT_TYPE as evaluate_subexp_standard does, through
   the evaluator of EXP's language.  Returns its value; raises
   "Expression too complex to evaluate." past 1,000 nested levels and
   what the evaluation raises.  */
struct value *subexp_evaluate (struct type *expect_type,
			       struct expression *exp, int *pos,
			       enum noside noside);
/* As subexp_evaluate, but an array variable of a C-family language (not
   a vector) is the pointer to its first element rather than its
   contents, which are not read.  Advances *POS; returns the value;
   raises as subexp_evaluate.  */
struct value *subexp_evaluate_with_coercion (struct expression *exp, int *pos,
					     enum noside noside);
/* The value, without side effects, of the subexpression of EXP at POS
   (its type, as expression_evaluate_type_only gives it).  Raises as
   subexp_evaluate.  */
struct value *subexp_evaluate_type_only (struct expression *exp, int pos);
/* Raises an error when LENGTH, a result of sizeof, does not fit in
   SIZE_TYPE: a size is never shown wrapped.  */
void sizeof_check_fits (struct type *size_type, ULONGEST length);
/* The address of the operand at *POS (the operand of unary &).  */
struct value *subexp_evaluate_for_address (struct expression *exp, int *pos,
					   enum noside noside);
/* Whether TYPE takes part in pointer arithmetic in LANG.  */
int is_pointer_arith_type (const struct language_descriptor *lang,
			   struct type *type);
/* The member name of the STRUCTOP_STRUCT or STRUCTOP_PTR group at *POS
   (moving *POS to its operand), or null.  */
char *subexp_field_name (struct expression *exp, int *pos);
/* The type named by the LENGTH characters at P.  */
struct type *eval_type (const char *p, int length);
/* The type named by the LENGTH characters at TEXT, or void of ARCH when
   they name none; what goes wrong prints nothing.  */
struct type *type_parse_safely (struct kezarch *arch, const char *text,
				int length);
/* Complete the stub signatures of method METHOD_ID of TYPE from their
   mangled names (parsing each argument type).  */
void method_stub_check (struct type *type, int method_id);
/* Evaluate the subexpression at *POS under a catcher: on a memory error
   *VALP stays lazy or null instead of raising.  */
void subexp_fetch_value (struct expression *exp, int *pc, struct value **valp,
			 struct value **resultp, struct value **val_chain,
			 int preserve_errors);

/* Parse the text EXP as an expression of the current language in the
   selected frame's scope and evaluate it with its side effects; returns
   its value.  Raises a syntax error, an unknown symbol, or what the
   evaluation raises; the parsed expression is freed either way.  */
struct value *parse_and_eval (const char *exp);
/* The value of the expression EXP (parsed and evaluated as
   parse_and_eval does) as a target address: a pointer's value or an
   integer's.  Raises as parse_and_eval, and when the value does not
   convert to an address.  */
CORE_ADDR eval_string_to_address (const char *exp);
/* Parse the expression at *EXPP up to a top-level comma or its end,
   advancing *EXPP to that comma, and evaluate it with its side effects;
   returns its value.  Raises as parse_and_eval.  */
struct value *eval_to_comma (const char **expp);
/* The value of the language's `this' in the selected frame, or null.  */
struct value *this_value_quiet (const struct language_descriptor *lang);

/* ------------------------------------------------------------------ */
/* Printing and dumping.  */

void expression_print (struct expression *exp, struct ui_file *stream);
void print_subexp_standard (struct expression *exp, int *pos,
			    struct ui_file *stream, int prec);
void subexp_print (struct expression *exp, int *pos, struct ui_file *stream,
		   int prec);
const char *operator_text_of (enum exp_opcode op);
const char *opcode_name_via_language (struct expression *exp,
				      enum exp_opcode opcode);
const char *opcode_name_default (enum exp_opcode opcode);
void expression_dump_raw (struct expression *exp, struct ui_file *stream,
			  const char *note);
void expression_dump_prefix (struct expression *exp, struct ui_file *stream);
int subexp_dump (struct expression *exp, struct ui_file *stream, int elt);
int subexp_dump_body_default (struct expression *exp, struct ui_file *stream,
			      int elt);

/* ------------------------------------------------------------------ */
/* The declarator type stack.  */

enum type_pieces
{
  tp_end = -1,
  tp_pointer = 0,
  tp_reference = 1,
  tp_array = 2,
  tp_function = 3,
  tp_function_params = 4,
  tp_const = 5,
  tp_volatile = 6,
  tp_address_space = 7,
  tp_nested_stack = 8,
  tp_rvalue_reference = 9,
};

struct type_stack;

/* A counted vector of parameter types.  */
struct type_list
{
  int count;
  struct type **types;
};

/* Empty the stack at the start of a parse.  */
void type_stack_reset (void);
void type_stack_push_op (enum type_pieces tp);
void type_stack_push_int (LONGEST n);
void type_stack_push_address_space (struct parser_state *ps, const char *name);
void type_stack_push_stack (struct type_stack *stack);
void type_stack_push_typelist (struct type_list *list);
void insert_type (enum type_pieces tp);
enum type_pieces type_stack_pop_op (void);
LONGEST type_stack_pop_int (void);
struct type_stack *type_stack_take (void);
void type_stack_free (struct type_stack *stack);
struct type_stack *type_stack_append (struct type_stack *to,
				      struct type_stack *from);
struct type *follow_types (struct type *follow_type);

#endif
