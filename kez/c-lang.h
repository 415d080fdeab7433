/* The C language family: the records "c", "c++", "asm" and "minimal", their
   parser, type printer, value printer, characters and strings.  */
#ifndef KEZ_C_LANG_H
#define KEZ_C_LANG_H

#include "defs.h"
#include "language.h"
#include "value.h"

struct type_print_flags;
struct value_print_options;
struct parser_state;

/* The kind of a string or character literal.  */
enum c_string_type_values
{
  C_STRING = 0,
  C_WIDE_STRING = 1,
  C_STRING_16 = 2,
  C_STRING_32 = 3,
  C_CHAR = 4,
  C_WIDE_CHAR = 5,
  C_CHAR_16 = 6,
  C_CHAR_32 = 7,
};
typedef int c_string_type;

/* Read one escape sequence after a backslash at *PTR, advancing it; the
   characters go to OUTPUT when non-null.  Returns the number of characters
   it stands for.  *PTR stays at the end of a text that ends after the
   backslash.  */
int c_escape_parse (const char **ptr, struct obstack *output);

/* Parse the integer literal P (LEN characters; prefixes "0x", "0b",
   "0t", "0d" and a leading "0" for octal, suffixes "l" and "u") into
   *VALP with the type of ARCH's int, long or long long family it takes.
   Returns 0 for a malformed literal; "Numeric constant too large." for
   one that does not fit.  */
int c_integer_literal_parse (struct kezarch *arch, const char *p, int len,
			     LONGEST *valp, struct type **typep);

/* The parser and its error reporter.  */
int c_parse (void);
void c_expression_error (const char *msg);

/* Characters and strings.  */
const char *c_string_type_charset (c_string_type str_type,
				   struct kezarch *arch);
c_string_type c_classify_char_type (struct type *elttype, struct kezarch *arch,
				    const char **encoding);
void c_put_escaped_char (int c, struct type *type, struct ui_file *stream,
			 int quoter);
void c_print_char_literal (int c, struct type *type, struct ui_file *stream);
void c_print_string_literal (struct ui_file *stream, struct type *type,
			     const kez_byte *string, unsigned int length,
			     const char *user_encoding, int force_ellipses,
			     const struct value_print_options *options);
void c_string_value_read (struct value *value, kez_byte **buffer, int *length,
			  struct type **char_type, const char **charset);
struct value *c_expression_evaluate (struct type *expect_type,
				     struct expression *exp, int *pos,
				     enum noside noside);
void c_languages_register (void);

extern const struct expression_ops c_expression_ops;
/* The entries of an operator table for the binary operators from "," to
   "%", lowest precedence first, that the languages which took C's
   expressions share.  */
/* clang-format off */
#define C_BINARY_OPERATORS                                                   \
  { ",", BINOP_COMMA, PREC_COMMA, 0 },                                       \
  { "=", BINOP_ASSIGN, PREC_ASSIGN, 1 },                                     \
  { "||", BINOP_LOGICAL_OR, PREC_LOGICAL_OR, 0 },                            \
  { "&&", BINOP_LOGICAL_AND, PREC_LOGICAL_AND, 0 },                          \
  { "|", BINOP_BITWISE_IOR, PREC_BITWISE_IOR, 0 },                           \
  { "^", BINOP_BITWISE_XOR, PREC_BITWISE_XOR, 0 },                           \
  { "&", BINOP_BITWISE_AND, PREC_BITWISE_AND, 0 },                           \
  { "==", BINOP_EQUAL, PREC_EQUAL, 0 },                                      \
  { "!=", BINOP_NOTEQUAL, PREC_EQUAL, 0 },                                   \
  { "<=", BINOP_LEQ, PREC_ORDER, 0 },                                        \
  { ">=", BINOP_GEQ, PREC_ORDER, 0 },                                        \
  { ">", BINOP_GTR, PREC_ORDER, 0 },                                         \
  { "<", BINOP_LESS, PREC_ORDER, 0 },                                        \
  { ">>", BINOP_RSH, PREC_SHIFT, 0 },                                        \
  { "<<", BINOP_LSH, PREC_SHIFT, 0 },                                        \
  { "+", BINOP_ADD, PREC_ADD, 0 },                                           \
  { "-", BINOP_SUB, PREC_ADD, 0 },                                           \
  { "*", BINOP_MUL, PREC_MUL, 0 },                                           \
  { "/", BINOP_DIV, PREC_MUL, 0 },                                           \
  { "%", BINOP_REM, PREC_MUL, 0 }
/* clang-format on */

extern const struct op_print c_operator_table[];
/* C's operators without its unary plus (D, Objective-C).  */
extern const struct op_print c_operator_table_without_plus[];
/* A name the blocks do not hold, looked up through the namespaces that
   enclose BLOCK's function as C++ does (also Fortran's modules).  */
struct symbol *cxx_nonlocal_symbol_search (const char *name,
					   const struct block *block,
					   int domain);
void c_primitive_types_setup (struct kezarch *arch,
			      struct language_arch_info *info);
void cxx_primitive_types_setup (struct kezarch *arch,
				struct language_arch_info *info);

/* Type printing.  */
void c_print_type (struct type *type, const char *varstring,
		   struct ui_file *stream, int show, int level,
		   const void *flags);
void c_print_declaration (struct type *type, const char *varstring,
			  struct ui_file *stream, int show, int level,
			  const struct type_print_flags *flags);
void c_print_typedef_decl (struct type *type, struct symbol *new_symbol,
			   struct ui_file *stream);
void c_type_print_base (struct type *type, struct ui_file *stream, int show,
			int level, const struct type_print_flags *flags);
void c_type_print_varspec_prefix (struct type *type, struct ui_file *stream,
				  int show, int passed_a_ptr,
				  int need_post_space,
				  const struct type_print_flags *flags);
void c_type_print_varspec_suffix (struct type *type, struct ui_file *stream,
				  int show, int passed_a_ptr,
				  int demangled_args,
				  const struct type_print_flags *flags);
void c_type_print_params (struct type *type, struct ui_file *stream,
			  int linkage_name, enum language language,
			  const struct type_print_flags *flags);
void c_type_print_qualifiers (struct type *type, struct ui_file *stream,
			      int need_pre_space, int need_post_space);
void c_print_name_canonical (const char *name,
			     const struct type_print_flags *flags,
			     struct ui_file *stream);
const char *c_strip_scope_prefix (const char *name);

/* Value printing.  */
int c_is_text_element_type (struct type *type, char format);
void c_print_contents (struct type *type, const kez_byte *valaddr,
		       int embedded_offset, CORE_ADDR address,
		       struct ui_file *stream, int recurse,
		       const struct value *original_value,
		       const struct value_print_options *options);
void c_print_value_top (struct value *val, struct ui_file *stream,
			const struct value_print_options *options);

/* C++ objects.  */
void cxx_print_object_members (struct type *type, struct type *real_type,
			       const kez_byte *valaddr, int offset,
			       CORE_ADDR address, struct ui_file *stream,
			       int recurse, const struct value *val,
			       const struct value_print_options *options,
			       struct type **dont_print_vb,
			       int statics_untracked);
void cxx_print_object_members_dynamic (
  struct type *type, const kez_byte *valaddr, int offset, CORE_ADDR address,
  struct ui_file *stream, int recurse, const struct value *val,
  const struct value_print_options *options, struct type **dont_print_vb,
  int statics_untracked);
void cxx_print_member_pointer (const kez_byte *valaddr, struct type *type,
			       struct ui_file *stream, const char *prefix);
int cxx_is_vtable_entry_type (struct type *type);
int cxx_points_to_vtable (struct type *type);
void cxx_value_print_setup (void);

/* The name functions of C (language-code.h), which the start-up
   phase language_names_install registers.  */
extern const struct language_name_functions c_language_names;

#endif
