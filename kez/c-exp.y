/* The expression parser of the C language family: a hand-written lexer
   and an LALR(1) grammar that write expression elements in postfix order
   into the parser state of the parse in progress.

   One parse runs at a time; the lexer keeps its state in this file and
   c_parse resets it.  */

%{

#include "defs.h"
#include "c-lang.h"

#include "block.h"
#include "cleanups.h"
#include "cp-abi.h"
#include "cp-support.h"
#include "dfp.h"
#include "exceptions.h"
#include "expression.h"
#include "findvar.h"
#include "kezarch.h"
#include "keztypes.h"
#include "language.h"
#include "macrotab.h"
#include "minsyms.h"
#include "objc-lang.h"
#include "symtab.h"
#include "typeprint.h"
#include "ui-file.h"
#include "utils.h"
#include "valprint.h"
#include "value.h"
#include "common/print-utils.h"

#include <obstack.h>

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#define obstack_chunk_alloc xmalloc
#define obstack_chunk_free free

#define pstate current_parser_state
#define parse_type(ps) builtin_type ((ps)->expout->arch)
#define parse_language(ps) ((ps)->expout->language)
#define parse_arch(ps) ((ps)->expout->arch)

/* Parser stack: 200 entries at first, doubled up to 10000.  */
#define YYINITDEPTH 200
#define YYMAXDEPTH 10000
#define YYSTYPE_IS_TRIVIAL 1
#define YYDEBUG 1
#define YYFPRINTF parser_fprintf

/* A string literal of the lexer: its kind and converted text.  */
struct typed_stoken
{
  int type;
  const char *ptr;
  int length;
};

/* A vector of string literals, each text in its own allocation.  */
struct stoken_literal_vector
{
  int len;
  struct typed_stoken *tokens;
};

struct ttype
{
  struct stoken stoken;
  struct type *type;
};

struct symtoken
{
  struct stoken stoken;
  struct symbol *sym;
  int is_a_field_of_this;
};

struct objc_class_str
{
  struct stoken stoken;
  struct type *type;
  CORE_ADDR theclass;
};

static int c_yylex (void);
static void c_yyerror (const char *msg);
static int c_number_to_token (struct parser_state *par_state,
			      const char *buf, int len, int parsed_float,
			      union C_YYSTYPE *putithere);
static struct stoken operator_stoken (const char *op);
static void check_parameter_typelist (struct type_list *list);
static void write_destructor_name (struct parser_state *par_state,
				   struct stoken token);
static void update_innermost_block (void);
static void write_variable_or_minsym (struct parser_state *par_state,
				      const char *name);
static struct type_list *type_list_new (void);
static void type_list_append (struct type_list *list, struct type *type);
static void type_list_free (struct type_list *list);
static struct type_list *type_list_copy (const struct type_list *list);
static void push_function_piece (struct type_list *list);
static void type_list_free_cleanup (void *arg);
static void type_stack_free_cleanup (void *arg);

/* The element count COUNT of an array declarator.  A count past the
   largest signed one reads as negative, which is how an open bound is
   held: no array of that many elements fits in memory anyway.  */
static LONGEST
array_mod_count (LONGEST count)
{
  if (count < 0)
    raise_error ("Array of %s elements is too large.",
		 pulongest ((ULONGEST) count));
  return count;
}
static void text_free_cleanup (void *arg);

%}

%define api.prefix {c_yy}

/* The shift/reduce conflicts the grammar has, each resolved by shifting;
   a new one, or any reduce/reduce conflict, fails the build.  */
%expect 44


%union
  {
    LONGEST lval;
    struct {
      LONGEST val;
      struct type *type;
    } typed_val_int;
    struct {
      double dval;
      struct type *type;
    } typed_val_float;
    struct {
      kez_byte val[16];
      struct type *type;
    } typed_val_decfloat;
    struct type *tval;
    struct stoken sval;
    struct typed_stoken tsval;
    struct ttype tsym;
    struct symtoken ssym;
    int voidval;
    const struct block *bval;
    enum exp_opcode opcode;

    struct stoken_literal_vector svec;
    struct type_list *tvec;

    struct type_stack *type_stack;

    struct objc_class_str theclass;
  }

%type <voidval> exp exp1 type_exp start variable qualified_name lcurly
%type <lval> rcurly
%type <tval> type typebase
%type <tvec> nonempty_typelist func_mod parameter_typelist
/* %type <bval> block */

/* Fancy type parsing.  */
%type <tval> ptype
%type <lval> array_mod
%type <tval> conversion_type_id

%type <type_stack> ptr_operator_ts abs_decl direct_abs_decl

%token <typed_val_int> INT
%token <typed_val_float> FLOAT
%token <typed_val_decfloat> DECFLOAT

/* Both NAME and TYPENAME tokens represent symbols in the input, and both
   convey their data as strings.  But a TYPENAME is a string that happens
   to be defined as a typedef or builtin type name (such as int or char)
   and a NAME is any other symbol.  Contexts where this distinction is not
   important can use the nonterminal "name", which matches either NAME or
   TYPENAME.  */

%token <tsval> STRING
%token <sval> NSSTRING		/* ObjC Foundation "NSString" literal */
%token SELECTOR			/* ObjC "@selector" pseudo-operator   */
%token <tsval> CHAR
%token <ssym> NAME /* BLOCKNAME defined below to give it higher precedence. */
%token <ssym> UNKNOWN_CPP_NAME
%token <voidval> COMPLETE
%token <tsym> TYPENAME
%token <theclass> CLASSNAME	/* ObjC Class name */
%type <sval> name
%type <svec> string_exp
%type <ssym> name_not_typename
%type <tsym> typename

 /* This is like a '[' token, but is only generated when parsing
    Objective C.  This lets us reuse the same parser without erroneously
    parsing ObjC-specific expressions in C.  */
%token OBJC_LBRAC

/* A NAME_OR_INT is a symbol which is not known in the symbol table, but
   which would parse as a valid number in the current input radix.  E.g.
   "c" when input_radix==16.  Depending on the parse, it will be turned
   into a name or into a number.  */

%token <ssym> NAME_OR_INT

%token OPERATOR
%token STRUCT CLASS UNION ENUM SIZEOF UNSIGNED COLONCOLON
%token TEMPLATE
%token ERROR
%token NEW DELETE
%type <sval> operator
%token REINTERPRET_CAST DYNAMIC_CAST STATIC_CAST CONST_CAST
%token ENTRY
%token TYPEOF
%token DECLTYPE
%token TYPEID

/* Special type cases, put in to allow the parser to distinguish different
   legal basetypes.  */
%token SIGNED_KEYWORD LONG SHORT INT_KEYWORD CONST_KEYWORD VOLATILE_KEYWORD DOUBLE_KEYWORD

%token <sval> VARIABLE

%token <opcode> ASSIGN_MODIFY

/* C++ */
%token TRUEKEYWORD
%token FALSEKEYWORD


%left ','
%left ABOVE_COMMA
%right '=' ASSIGN_MODIFY
%right '?'
%left OROR
%left ANDAND
%left '|'
%left '^'
%left '&'
%left EQUAL NOTEQUAL
%left '<' '>' LEQ GEQ
%left LSH RSH
%left '@'
%left '+' '-'
%left '*' '/' '%'
%right UNARY INCREMENT DECREMENT
%right ARROW ARROW_STAR '.' DOT_STAR '[' OBJC_LBRAC '('
%token <ssym> BLOCKNAME
%token <bval> FILENAME
%type <bval> block
%left COLONCOLON

/* "unsigned" or "signed" followed by a type name takes that name as its
   type, also where an Objective-C message could read the name as the
   first part of its selector.  */
%precedence SIGN_WITHOUT_TYPE
%precedence TYPENAME

%token DOTDOTDOT

%printer
  {
    parser_fprintf (yyo, "typed_val_int<%s, %s>",
		    ($$.type != nullptr && TYPE_NAME ($$.type) != nullptr
		     ? TYPE_NAME ($$.type) : "<unnamed type>"),
		    plongest ($$.val));
  } <typed_val_int>

%printer
  {
    std::string copy ($$.ptr, $$.length);
    parser_fprintf (yyo, "tsval<type=%d, %s>", $$.type, copy.c_str ());
  } <tsval>

%printer
  {
    std::string copy ($$.ptr, $$.length);
    parser_fprintf (yyo, "sval<%s>", copy.c_str ());
  } <sval>

%printer
  {
    std::string copy ($$.stoken.ptr, $$.stoken.length);
    parser_fprintf (yyo, "ssym<name=%s, sym=%s, field_of_this=%d>",
		    copy.c_str (),
		    ($$.sym == nullptr ? "(null)"
		     : symbol_print_name ($$.sym)),
		    $$.is_a_field_of_this);
  } <ssym>

%printer
  {
    std::string copy ($$.stoken.ptr, $$.stoken.length);
    parser_fprintf (yyo, "tsym<type=%s, name=%s>",
		    ($$.type != nullptr && TYPE_NAME ($$.type) != nullptr
		     ? TYPE_NAME ($$.type) : "<unnamed type>"),
		    copy.c_str ());
  } <tsym>

%printer
  {
    parser_fprintf (yyo, "bval<%s>", hex_pointer_text ($$));
  } <bval>


%%

start   :	exp1
	|	type_exp
	;

type_exp:	type
			{ expout_write_opcode (pstate, OP_TYPE);
			  expout_write_type (pstate, $1);
			  expout_write_opcode (pstate, OP_TYPE); }
	|	TYPEOF '(' exp ')'
			{ expout_write_opcode (pstate, OP_TYPEOF); }
	|	TYPEOF '(' type ')'
			{ expout_write_opcode (pstate, OP_TYPE);
			  expout_write_type (pstate, $3);
			  expout_write_opcode (pstate, OP_TYPE); }
	|	DECLTYPE '(' exp ')'
			{ expout_write_opcode (pstate, OP_DECLTYPE); }
	;

/* Expressions, including the comma operator.  */
exp1	:	exp
	|	exp1 ',' exp
			{ expout_write_opcode (pstate, BINOP_COMMA); }
	;

/* Expressions, not including the comma operator.  */
exp	:	'*' exp    %prec UNARY
			{ expout_write_opcode (pstate, UNOP_IND); }
	;

exp	:	'&' exp    %prec UNARY
			{ expout_write_opcode (pstate, UNOP_ADDR); }
	;

exp	:	'-' exp    %prec UNARY
			{ expout_write_opcode (pstate, UNOP_NEG); }
	;

exp	:	'+' exp    %prec UNARY
			{ expout_write_opcode (pstate, UNOP_PLUS); }
	;

exp	:	'!' exp    %prec UNARY
			{ expout_write_opcode (pstate, UNOP_LOGICAL_NOT); }
	;

exp	:	'~' exp    %prec UNARY
			{ expout_write_opcode (pstate, UNOP_COMPLEMENT); }
	;

exp	:	INCREMENT exp    %prec UNARY
			{ expout_write_opcode (pstate, UNOP_PREINCREMENT); }
	;

exp	:	DECREMENT exp    %prec UNARY
			{ expout_write_opcode (pstate, UNOP_PREDECREMENT); }
	;

exp	:	exp INCREMENT    %prec UNARY
			{ expout_write_opcode (pstate, UNOP_POSTINCREMENT); }
	;

exp	:	exp DECREMENT    %prec UNARY
			{ expout_write_opcode (pstate, UNOP_POSTDECREMENT); }
	;

exp	:	TYPEID '(' exp ')' %prec UNARY
			{ expout_write_opcode (pstate, OP_TYPEID); }
	;

exp	:	TYPEID '(' type_exp ')' %prec UNARY
			{ expout_write_opcode (pstate, OP_TYPEID); }
	;

exp	:	SIZEOF exp       %prec UNARY
			{ expout_write_opcode (pstate, UNOP_SIZEOF); }
	;

exp	:	exp ARROW name
			{ expout_write_opcode (pstate, STRUCTOP_PTR);
			  expout_write_string (pstate, $3);
			  expout_write_opcode (pstate, STRUCTOP_PTR); }
	;

exp	:	exp ARROW name COMPLETE
			{ mark_struct_expression (pstate);
			  expout_write_opcode (pstate, STRUCTOP_PTR);
			  expout_write_string (pstate, $3);
			  expout_write_opcode (pstate, STRUCTOP_PTR); }
	;

exp	:	exp ARROW COMPLETE
			{ struct stoken s;
			  mark_struct_expression (pstate);
			  expout_write_opcode (pstate, STRUCTOP_PTR);
			  s.ptr = "";
			  s.length = 0;
			  expout_write_string (pstate, s);
			  expout_write_opcode (pstate, STRUCTOP_PTR); }
	;

exp	:	exp ARROW '~' name
			{ expout_write_opcode (pstate, STRUCTOP_PTR);
			  write_destructor_name (pstate, $4);
			  expout_write_opcode (pstate, STRUCTOP_PTR); }
	;

exp	:	exp ARROW '~' name COMPLETE
			{ mark_struct_expression (pstate);
			  expout_write_opcode (pstate, STRUCTOP_PTR);
			  write_destructor_name (pstate, $4);
			  expout_write_opcode (pstate, STRUCTOP_PTR); }
	;

exp	:	exp ARROW qualified_name
			{ /* Written as exp->*(&type::name); a static member
			     named this way is not supported.  */
			  expout_write_opcode (pstate, UNOP_ADDR);
			  expout_write_opcode (pstate, STRUCTOP_MPTR); }
	;

exp	:	exp ARROW_STAR exp
			{ expout_write_opcode (pstate, STRUCTOP_MPTR); }
	;

exp	:	exp '.' name
			{ expout_write_opcode (pstate, STRUCTOP_STRUCT);
			  expout_write_string (pstate, $3);
			  expout_write_opcode (pstate, STRUCTOP_STRUCT); }
	;

exp	:	exp '.' name COMPLETE
			{ mark_struct_expression (pstate);
			  expout_write_opcode (pstate, STRUCTOP_STRUCT);
			  expout_write_string (pstate, $3);
			  expout_write_opcode (pstate, STRUCTOP_STRUCT); }
	;

exp	:	exp '.' COMPLETE
			{ struct stoken s;
			  mark_struct_expression (pstate);
			  expout_write_opcode (pstate, STRUCTOP_STRUCT);
			  s.ptr = "";
			  s.length = 0;
			  expout_write_string (pstate, s);
			  expout_write_opcode (pstate, STRUCTOP_STRUCT); }
	;

exp	:	exp '.' '~' name
			{ expout_write_opcode (pstate, STRUCTOP_STRUCT);
			  write_destructor_name (pstate, $4);
			  expout_write_opcode (pstate, STRUCTOP_STRUCT); }
	;

exp	:	exp '.' '~' name COMPLETE
			{ mark_struct_expression (pstate);
			  expout_write_opcode (pstate, STRUCTOP_STRUCT);
			  write_destructor_name (pstate, $4);
			  expout_write_opcode (pstate, STRUCTOP_STRUCT); }
	;

exp	:	exp '.' qualified_name
			{ /* Written as exp.*(&type::name); a static member
			     named this way is not supported.  */
			  expout_write_opcode (pstate, UNOP_ADDR);
			  expout_write_opcode (pstate, STRUCTOP_MEMBER); }
	;

exp	:	exp DOT_STAR exp
			{ expout_write_opcode (pstate, STRUCTOP_MEMBER); }
	;

exp	:	exp '[' exp1 ']'
			{ expout_write_opcode (pstate, BINOP_SUBSCRIPT); }
	;

exp	:	exp OBJC_LBRAC exp1 ']'
			{ expout_write_opcode (pstate, BINOP_SUBSCRIPT); }
	;

exp	:	SELECTOR '(' name ')'
			{
			  expout_write_opcode (pstate, OP_OBJC_SELECTOR);
			  expout_write_string (pstate, $3);
			  expout_write_opcode (pstate, OP_OBJC_SELECTOR); }
	;

/* Objective-C message expressions: the receiver (a class or an
   expression), then the selector and the argument count.  */
exp	:	OBJC_LBRAC TYPENAME
			{
			  std::string name = token_to_string ($2.stoken);
			  CORE_ADDR theclass
			    = objc_class_address_in_inferior (parse_arch (pstate),
							      name.c_str ());
			  if (theclass == 0)
			    raise_error ("%s is not an ObjC Class",
					 name.c_str ());
			  /* The class is an address: a long holds one.  */
			  expout_write_opcode (pstate, OP_LONG);
			  expout_write_type (pstate, parse_type (pstate)->long_type);
			  expout_write_long (pstate, (LONGEST) theclass);
			  expout_write_opcode (pstate, OP_LONG);
			  objc_message_begin ();
			}
		msglist ']'
			{ expout_write_opcode (pstate, OP_OBJC_MSGCALL);
			  objc_message_end (pstate);
			  expout_write_opcode (pstate, OP_OBJC_MSGCALL); }
	;

exp	:	OBJC_LBRAC CLASSNAME
			{
			  expout_write_opcode (pstate, OP_LONG);
			  expout_write_type (pstate, parse_type (pstate)->long_type);
			  expout_write_long (pstate, (LONGEST) $2.theclass);
			  expout_write_opcode (pstate, OP_LONG);
			  objc_message_begin ();
			}
		msglist ']'
			{ expout_write_opcode (pstate, OP_OBJC_MSGCALL);
			  objc_message_end (pstate);
			  expout_write_opcode (pstate, OP_OBJC_MSGCALL); }
	;

exp	:	OBJC_LBRAC exp
			{ objc_message_begin (); }
		msglist ']'
			{ expout_write_opcode (pstate, OP_OBJC_MSGCALL);
			  objc_message_end (pstate);
			  expout_write_opcode (pstate, OP_OBJC_MSGCALL); }
	;

msglist	:	name
			{ objc_message_add_part (&$1, 0); }
	|	msgarglist
	;

msgarglist :	msgarg
	|	msgarglist msgarg
	;

msgarg	:	name ':' exp
			{ objc_message_add_part (&$1, 1); }
	|	':' exp	/* An argument without a name.  */
			{ objc_message_add_part (nullptr, 1); }
	|	',' exp	/* One more of a variable argument list.  */
			{ objc_message_add_part (nullptr, 0); }
	;

exp	:	exp '('
			/* This is to save the value of arglist_len
			   being accumulated by an outer function call.  */
			{ arglist_begin (); }
		arglist ')'	%prec ARROW
			{ expout_write_opcode (pstate, OP_FUNCALL);
			  expout_write_long (pstate, arglist_end ());
			  expout_write_opcode (pstate, OP_FUNCALL); }
	;

exp	:	UNKNOWN_CPP_NAME '('
			{
			  /* This could potentially be a an argument defined
			     lookup function (Koenig).  */
			  expout_write_opcode (pstate, OP_ADL_FUNC);
			  expout_write_block (pstate, parse_context_block);
			  expout_write_symbol (pstate, nullptr);
			  expout_write_string (pstate, $1.stoken);
			  expout_write_opcode (pstate, OP_ADL_FUNC);

			/* This is to save the value of arglist_len
			   being accumulated by an outer function call.  */

			  arglist_begin ();
			}
		arglist ')'	%prec ARROW
			{
			  expout_write_opcode (pstate, OP_FUNCALL);
			  expout_write_long (pstate, arglist_end ());
			  expout_write_opcode (pstate, OP_FUNCALL);
			}
	;

lcurly	:	'{'
			{ arglist_begin (); }
	;

arglist	:
	;

arglist	:	exp
			{ parse_arglist_len = 1; }
	;

arglist	:	arglist ',' exp   %prec ABOVE_COMMA
			{ parse_arglist_len++; }
	;

exp     :       exp '(' parameter_typelist ')' const_or_volatile
			{ int i;
			  struct type_list *type_list = $3;
			  int len = type_list->count;

			  expout_write_opcode (pstate, TYPE_INSTANCE);
			  expout_write_long (pstate, len);
			  for (i = 0; i < len; ++i)
			    expout_write_type (pstate, type_list->types[i]);
			  expout_write_long (pstate, len);
			  expout_write_opcode (pstate, TYPE_INSTANCE);
			}
	;

rcurly	:	'}'
			{ $$ = arglist_end () - 1; }
	;
exp	:	lcurly arglist rcurly	%prec ARROW
			{ expout_write_opcode (pstate, OP_ARRAY);
			  expout_write_long (pstate, (LONGEST) 0);
			  expout_write_long (pstate, (LONGEST) $3);
			  expout_write_opcode (pstate, OP_ARRAY); }
	;

exp	:	lcurly type_exp rcurly exp  %prec UNARY
			{ expout_write_opcode (pstate, UNOP_MEMVAL_TYPE); }
	;

exp	:	'(' type_exp ')' exp  %prec UNARY
			{ expout_write_opcode (pstate, UNOP_CAST_TYPE); }
	;

exp	:	'(' exp1 ')'
			{ }
	;

/* Binary operators in order of decreasing precedence.  */

exp	:	exp '@' exp
			{ expout_write_opcode (pstate, BINOP_REPEAT); }
	;

exp	:	exp '*' exp
			{ expout_write_opcode (pstate, BINOP_MUL); }
	;

exp	:	exp '/' exp
			{ expout_write_opcode (pstate, BINOP_DIV); }
	;

exp	:	exp '%' exp
			{ expout_write_opcode (pstate, BINOP_REM); }
	;

exp	:	exp '+' exp
			{ expout_write_opcode (pstate, BINOP_ADD); }
	;

exp	:	exp '-' exp
			{ expout_write_opcode (pstate, BINOP_SUB); }
	;

exp	:	exp LSH exp
			{ expout_write_opcode (pstate, BINOP_LSH); }
	;

exp	:	exp RSH exp
			{ expout_write_opcode (pstate, BINOP_RSH); }
	;

exp	:	exp EQUAL exp
			{ expout_write_opcode (pstate, BINOP_EQUAL); }
	;

exp	:	exp NOTEQUAL exp
			{ expout_write_opcode (pstate, BINOP_NOTEQUAL); }
	;

exp	:	exp LEQ exp
			{ expout_write_opcode (pstate, BINOP_LEQ); }
	;

exp	:	exp GEQ exp
			{ expout_write_opcode (pstate, BINOP_GEQ); }
	;

exp	:	exp '<' exp
			{ expout_write_opcode (pstate, BINOP_LESS); }
	;

exp	:	exp '>' exp
			{ expout_write_opcode (pstate, BINOP_GTR); }
	;

exp	:	exp '&' exp
			{ expout_write_opcode (pstate, BINOP_BITWISE_AND); }
	;

exp	:	exp '^' exp
			{ expout_write_opcode (pstate, BINOP_BITWISE_XOR); }
	;

exp	:	exp '|' exp
			{ expout_write_opcode (pstate, BINOP_BITWISE_IOR); }
	;

exp	:	exp ANDAND exp
			{ expout_write_opcode (pstate, BINOP_LOGICAL_AND); }
	;

exp	:	exp OROR exp
			{ expout_write_opcode (pstate, BINOP_LOGICAL_OR); }
	;

exp	:	exp '?' exp ':' exp	%prec '?'
			{ expout_write_opcode (pstate, TERNOP_COND); }
	;

exp	:	exp '=' exp
			{ expout_write_opcode (pstate, BINOP_ASSIGN); }
	;

exp	:	exp ASSIGN_MODIFY exp
			{ expout_write_opcode (pstate, BINOP_ASSIGN_MODIFY);
			  expout_write_opcode (pstate, $2);
			  expout_write_opcode (pstate,
					       BINOP_ASSIGN_MODIFY); }
	;

exp	:	INT
			{ expout_write_opcode (pstate, OP_LONG);
			  expout_write_type (pstate, $1.type);
			  expout_write_long (pstate, (LONGEST) ($1.val));
			  expout_write_opcode (pstate, OP_LONG); }
	;

exp	:	CHAR
			{
			  struct stoken_vector vec;
			  struct stoken piece;
			  piece.ptr = $1.ptr;
			  piece.length = $1.length;
			  vec.len = 1;
			  vec.tokens = &piece;
			  expout_write_string_vector (pstate, $1.type, &vec);
			}
	;

exp	:	NAME_OR_INT
			{ union C_YYSTYPE val;
			  c_number_to_token (pstate, $1.stoken.ptr,
					     $1.stoken.length, 0, &val);
			  expout_write_opcode (pstate, OP_LONG);
			  expout_write_type (pstate, val.typed_val_int.type);
			  expout_write_long (pstate,
					     (LONGEST) val.typed_val_int.val);
			  expout_write_opcode (pstate, OP_LONG);
			}
	;


exp	:	FLOAT
			{ expout_write_opcode (pstate, OP_DOUBLE);
			  expout_write_type (pstate, $1.type);
			  expout_write_double (pstate, $1.dval);
			  expout_write_opcode (pstate, OP_DOUBLE); }
	;

exp	:	DECFLOAT
			{ expout_write_opcode (pstate, OP_DECFLOAT);
			  expout_write_type (pstate, $1.type);
			  expout_write_decfloat (pstate, $1.val);
			  expout_write_opcode (pstate, OP_DECFLOAT); }
	;

exp	:	variable
	;

exp	:	VARIABLE
			{
			  expout_write_dollar_variable (pstate, $1);
			}
	;

exp	:	SIZEOF '(' type ')'	%prec UNARY
			{ struct type *type = $3;
			  struct type *int_type
			    = signed_type_lookup_by_name (parse_language (pstate),
							  parse_arch (pstate),
							  "int");
			  expout_write_opcode (pstate, OP_LONG);
			  expout_write_type (pstate, int_type);
			  type = check_typedef (type);

			    /* $5.3.3/2 of the C++ Standard (n3290 draft)
			       says of sizeof:  "When applied to a reference
			       or a reference type, the result is the size of
			       the referenced type."  */
			  if (TYPE_CODE (type) == TYPE_CODE_REF)
			    type = check_typedef (TYPE_TARGET_TYPE (type));
			  sizeof_check_fits (int_type, TYPE_LENGTH (type));
			  expout_write_long (pstate,
					     (LONGEST) TYPE_LENGTH (type));
			  expout_write_opcode (pstate, OP_LONG); }
	;

exp	:	REINTERPRET_CAST '<' type_exp '>' '(' exp ')' %prec UNARY
			{ expout_write_opcode (pstate,
					       UNOP_REINTERPRET_CAST); }
	;

exp	:	STATIC_CAST '<' type_exp '>' '(' exp ')' %prec UNARY
			{ expout_write_opcode (pstate, UNOP_CAST_TYPE); }
	;

exp	:	DYNAMIC_CAST '<' type_exp '>' '(' exp ')' %prec UNARY
			{ expout_write_opcode (pstate, UNOP_DYNAMIC_CAST); }
	;

exp	:	CONST_CAST '<' type_exp '>' '(' exp ')' %prec UNARY
			{ /* We could do more error checking here, but it
			     doesn't seem worthwhile.  */
			  expout_write_opcode (pstate, UNOP_CAST_TYPE); }
	;

string_exp:
		STRING
			{
			  /* We copy the string here, and not in the
			     lexer, to guarantee that we do not leak a
			     string.  Note that we follow the
			     NUL-termination convention of the
			     lexer.  */
			  struct typed_stoken *vec = XNEW (struct typed_stoken);
			  $$.len = 1;
			  $$.tokens = vec;

			  vec->type = $1.type;
			  vec->length = $1.length;
			  vec->ptr = (char *) xmalloc ($1.length + 1);
			  memcpy ((char *) vec->ptr, $1.ptr, $1.length + 1);
			}

	|	string_exp STRING
			{
			  /* Note that we NUL-terminate here, but just
			     for convenience.  */
			  char *p;
			  ++$$.len;
			  $$.tokens = XRESIZEVEC (struct typed_stoken,
						  $$.tokens, $$.len);

			  p = (char *) xmalloc ($2.length + 1);
			  memcpy (p, $2.ptr, $2.length + 1);

			  $$.tokens[$$.len - 1].type = $2.type;
			  $$.tokens[$$.len - 1].length = $2.length;
			  $$.tokens[$$.len - 1].ptr = p;
			}
		;

exp	:	string_exp
			{
			  int i;
			  int type = C_STRING;
			  std::vector<struct stoken> pieces ($1.len);

			  for (i = 0; i < $1.len; ++i)
			    {
			      switch ($1.tokens[i].type)
				{
				case C_STRING:
				  break;
				case C_WIDE_STRING:
				case C_STRING_16:
				case C_STRING_32:
				  if (type != C_STRING
				      && type != $1.tokens[i].type)
				    {
				      for (int j = 0; j < $1.len; ++j)
					free ((char *) $1.tokens[j].ptr);
				      free ($1.tokens);
				      raise_error ("Undefined string concatenation.");
				    }
				  type = $1.tokens[i].type;
				  break;
				default:
				  /* internal error */
				  raise_internal_error (__FILE__, __LINE__,
							"unrecognized type in string concatenation");
				}
			      pieces[i].ptr = $1.tokens[i].ptr;
			      pieces[i].length = $1.tokens[i].length;
			    }

			  struct stoken_vector vec;
			  vec.len = $1.len;
			  vec.tokens = pieces.data ();
			  expout_write_string_vector (pstate, type, &vec);
			  for (i = 0; i < $1.len; ++i)
			    free ((char *) $1.tokens[i].ptr);
			  free ($1.tokens);
			}
	;

exp     :	NSSTRING	/* ObjC NextStep NSString constant
				 * of the form '@' '"' string '"'.
				 */
			{ expout_write_opcode (pstate, OP_OBJC_NSSTRING);
			  expout_write_string (pstate, $1);
			  expout_write_opcode (pstate, OP_OBJC_NSSTRING); }
	;

/* C++.  */
exp     :       TRUEKEYWORD
			{ expout_write_opcode (pstate, OP_LONG);
			  expout_write_type (pstate,
					     parse_type (pstate)->bool_type);
			  expout_write_long (pstate, (LONGEST) 1);
			  expout_write_opcode (pstate, OP_LONG); }
	;

exp     :       FALSEKEYWORD
			{ expout_write_opcode (pstate, OP_LONG);
			  expout_write_type (pstate,
					     parse_type (pstate)->bool_type);
			  expout_write_long (pstate, (LONGEST) 0);
			  expout_write_opcode (pstate, OP_LONG); }
	;

/* end of C++.  */

block	:	BLOCKNAME
			{
			  if ($1.sym != nullptr)
			      $$ = symbol_block_value ($1.sym);
			  else
			    raise_error ("No file or function \"%s\".",
					 token_to_string ($1.stoken));
			}
	|	FILENAME
			{
			  $$ = $1;
			}
	;

block	:	block COLONCOLON name
			{ struct symbol *tem
			    = lookup_symbol (token_to_string ($3), $1,
					     VAR_DOMAIN, nullptr);
			  if (tem == nullptr || symbol_class (tem) != LOC_BLOCK)
			    raise_error ("No function \"%s\" in specified context.",
					 token_to_string ($3));
			  $$ = symbol_block_value (tem); }
	;

variable:	name_not_typename ENTRY
			{ struct symbol *sym = $1.sym;

			  if (sym == nullptr || !symbol_is_argument (sym)
			      || !symbol_read_needs_frame (sym))
			    raise_error ("@entry can be used only for function "
					 "parameters, not for \"%s\"",
					 token_to_string ($1.stoken));

			  expout_write_opcode (pstate, OP_VAR_ENTRY_VALUE);
			  expout_write_symbol (pstate, sym);
			  expout_write_opcode (pstate, OP_VAR_ENTRY_VALUE);
			}
	;

variable:	block COLONCOLON name
			{ struct symbol *sym;
			  sym = lookup_symbol (token_to_string ($3), $1,
					       VAR_DOMAIN, nullptr);
			  if (sym == nullptr)
			    raise_error ("No symbol \"%s\" in specified context.",
					 token_to_string ($3));
			  if (symbol_read_needs_frame (sym))
			    update_innermost_block ();

			  expout_write_opcode (pstate, OP_VAR_VALUE);
			  expout_write_block (pstate, symbol_lookup_block);
			  expout_write_symbol (pstate, sym);
			  expout_write_opcode (pstate, OP_VAR_VALUE); }
	;

qualified_name:	TYPENAME COLONCOLON name
			{
			  struct type *type = $1.type;
			  type = check_typedef (type);
			  if (TYPE_CODE (type) != TYPE_CODE_STRUCT
			      && TYPE_CODE (type) != TYPE_CODE_UNION
			      && TYPE_CODE (type) != TYPE_CODE_NAMESPACE
			      && !(TYPE_CODE (type) == TYPE_CODE_ENUM
				   && TYPE_DECLARED_CLASS (type)))
			    raise_error ("`%s' is not defined as an aggregate type.",
					 TYPE_NAME (type) != nullptr
					 ? TYPE_NAME (type) : "<unnamed type>");

			  expout_write_opcode (pstate, OP_SCOPE);
			  expout_write_type (pstate, type);
			  expout_write_string (pstate, $3);
			  expout_write_opcode (pstate, OP_SCOPE);
			}
	|	TYPENAME COLONCOLON '~' name
			{
			  struct type *type = $1.type;
			  struct stoken tmp_token;
			  char *buf;

			  type = check_typedef (type);
			  if (TYPE_CODE (type) != TYPE_CODE_STRUCT
			      && TYPE_CODE (type) != TYPE_CODE_UNION
			      && TYPE_CODE (type) != TYPE_CODE_NAMESPACE
			      && !(TYPE_CODE (type) == TYPE_CODE_ENUM
				   && TYPE_DECLARED_CLASS (type)))
			    raise_error ("`%s' is not defined as an aggregate type.",
					 TYPE_NAME (type) != nullptr
					 ? TYPE_NAME (type) : "<unnamed type>");
			  buf = (char *) xmalloc ($4.length + 2);
			  cleanup_push (text_free_cleanup, buf);
			  tmp_token.ptr = buf;
			  tmp_token.length = $4.length + 1;
			  buf[0] = '~';
			  memcpy (buf + 1, $4.ptr, $4.length);
			  buf[tmp_token.length] = 0;

			  /* Check for valid destructor name.  */
			  is_destructor_name_of (tmp_token.ptr, $1.type);
			  expout_write_opcode (pstate, OP_SCOPE);
			  expout_write_type (pstate, type);
			  expout_write_string (pstate, tmp_token);
			  expout_write_opcode (pstate, OP_SCOPE);
			}
	|	TYPENAME COLONCOLON name COLONCOLON name
			{
			  std::string copy = token_to_string ($3);
			  raise_error ("No type \"%s\" within class "
				       "or namespace \"%s\".",
				       copy.c_str (),
				       TYPE_NAME ($1.type) != nullptr
				       ? TYPE_NAME ($1.type)
				       : "<unnamed type>");
			}
	;

variable:	qualified_name
	|	COLONCOLON name_not_typename
			{
			  const char *name = token_to_string ($2.stoken);
			  struct symbol *sym;

			  sym = lookup_symbol (name, nullptr, VAR_DOMAIN,
					       nullptr);
			  if (sym != nullptr)
			    {
			      expout_write_opcode (pstate, OP_VAR_VALUE);
			      expout_write_block (pstate, nullptr);
			      expout_write_symbol (pstate, sym);
			      expout_write_opcode (pstate, OP_VAR_VALUE);
			    }
			  else
			    write_variable_or_minsym (pstate, name);
			}
	;

variable:	name_not_typename
			{ struct symbol *sym = $1.sym;

			  if (sym != nullptr)
			    {
			      if (symbol_read_needs_frame (sym))
				update_innermost_block ();

			      expout_write_opcode (pstate, OP_VAR_VALUE);
			      /* We want to use the selected frame, not
				 another more inner frame which happens to
				 be in the same block.  */
			      expout_write_block (pstate, nullptr);
			      expout_write_symbol (pstate, sym);
			      expout_write_opcode (pstate, OP_VAR_VALUE);
			    }
			  else if ($1.is_a_field_of_this)
			    {
			      /* C++: it hangs off of `this'.  Must
				 not inadvertently convert from a method call
				 to data ref.  */
			      update_innermost_block ();
			      expout_write_opcode (pstate, OP_THIS);
			      expout_write_opcode (pstate, OP_THIS);
			      expout_write_opcode (pstate, STRUCTOP_PTR);
			      expout_write_string (pstate, $1.stoken);
			      expout_write_opcode (pstate, STRUCTOP_PTR);
			    }
			  else
			    write_variable_or_minsym
			      (pstate, token_to_string ($1.stoken));
			}
	;

space_identifier : '@' NAME
			{ type_stack_push_address_space
			    (pstate, token_to_string ($2.stoken)); }
	;

const_or_volatile: const_or_volatile_noopt
	|
	;

cv_with_space_id : space_identifier const_or_volatile
	| const_or_volatile_noopt space_identifier const_or_volatile
	;

const_or_volatile_or_space_identifier_noopt: cv_with_space_id
	| const_or_volatile_noopt
	;

const_or_volatile_or_space_identifier:
		const_or_volatile_or_space_identifier_noopt
	|
	;

ptr_operator:
		ptr_operator '*'
			{ insert_type (tp_pointer); }
		const_or_volatile_or_space_identifier
	|	'*'
			{ insert_type (tp_pointer); }
		const_or_volatile_or_space_identifier
	|	'&'
			{ insert_type (tp_reference); }
	|	'&' ptr_operator
			{ insert_type (tp_reference); }
	|	ANDAND
			{ insert_type (tp_rvalue_reference); }
	|	ANDAND ptr_operator
			{ insert_type (tp_rvalue_reference); }
	;

ptr_operator_ts: ptr_operator
			{
			  $$ = type_stack_take ();
			  cleanup_push (type_stack_free_cleanup, $$);
			}
	;

abs_decl:	ptr_operator_ts direct_abs_decl
			{ $$ = type_stack_append ($2, $1); }
	|	ptr_operator_ts
	|	direct_abs_decl
	;

direct_abs_decl: '(' abs_decl ')'
			{ $$ = $2; }
	|	direct_abs_decl array_mod
			{
			  type_stack_push_stack ($1);
			  type_stack_push_int ($2);
			  type_stack_push_op (tp_array);
			  $$ = type_stack_take ();
			  cleanup_push (type_stack_free_cleanup, $$);
			}
	|	array_mod
			{
			  type_stack_push_int ($1);
			  type_stack_push_op (tp_array);
			  $$ = type_stack_take ();
			  cleanup_push (type_stack_free_cleanup, $$);
			}

	| 	direct_abs_decl func_mod
			{
			  type_stack_push_stack ($1);
			  push_function_piece ($2);
			  $$ = type_stack_take ();
			  cleanup_push (type_stack_free_cleanup, $$);
			}
	|	func_mod
			{
			  push_function_piece ($1);
			  $$ = type_stack_take ();
			  cleanup_push (type_stack_free_cleanup, $$);
			}
	;

array_mod:	'[' ']'
			{ $$ = -1; }
	|	OBJC_LBRAC ']'
			{ $$ = -1; }
	|	'[' INT ']'
			{ $$ = array_mod_count ($2.val); }
	|	OBJC_LBRAC INT ']'
			{ $$ = array_mod_count ($2.val); }
	;

func_mod:	'(' ')'
			{ $$ = nullptr; }
	|	'(' parameter_typelist ')'
			{ $$ = $2; }
	;

/* We used to try to recognize pointer to member types here, but that
   didn't work (shift/reduce conflicts meant that these rules never got
   executed).  The problem is that
     int (foo::bar::baz::bizzle)
   is a function type but
     int (foo::bar::baz::bizzle::*)
   is a pointer to member type.  Stroustrup loses again!  */

type	:	ptype
	;

typebase
	:	TYPENAME
			{ $$ = $1.type; }
	|	INT_KEYWORD
			{ $$ = signed_type_lookup_by_name (parse_language (pstate),
							   parse_arch (pstate),
							   "int"); }
	|	LONG
			{ $$ = signed_type_lookup_by_name (parse_language (pstate),
							   parse_arch (pstate),
							   "long"); }
	|	SHORT
			{ $$ = signed_type_lookup_by_name (parse_language (pstate),
							   parse_arch (pstate),
							   "short"); }
	|	LONG INT_KEYWORD
			{ $$ = signed_type_lookup_by_name (parse_language (pstate),
							   parse_arch (pstate),
							   "long"); }
	|	LONG SIGNED_KEYWORD INT_KEYWORD
			{ $$ = signed_type_lookup_by_name (parse_language (pstate),
							   parse_arch (pstate),
							   "long"); }
	|	LONG SIGNED_KEYWORD
			{ $$ = signed_type_lookup_by_name (parse_language (pstate),
							   parse_arch (pstate),
							   "long"); }
	|	SIGNED_KEYWORD LONG INT_KEYWORD
			{ $$ = signed_type_lookup_by_name (parse_language (pstate),
							   parse_arch (pstate),
							   "long"); }
	|	UNSIGNED LONG INT_KEYWORD
			{ $$ = unsigned_type_lookup_by_name (parse_language (pstate),
							     parse_arch (pstate),
							     "long"); }
	|	LONG UNSIGNED INT_KEYWORD
			{ $$ = unsigned_type_lookup_by_name (parse_language (pstate),
							     parse_arch (pstate),
							     "long"); }
	|	LONG UNSIGNED
			{ $$ = unsigned_type_lookup_by_name (parse_language (pstate),
							     parse_arch (pstate),
							     "long"); }
	|	LONG LONG
			{ $$ = signed_type_lookup_by_name (parse_language (pstate),
							   parse_arch (pstate),
							   "long long"); }
	|	LONG LONG INT_KEYWORD
			{ $$ = signed_type_lookup_by_name (parse_language (pstate),
							   parse_arch (pstate),
							   "long long"); }
	|	LONG LONG SIGNED_KEYWORD INT_KEYWORD
			{ $$ = signed_type_lookup_by_name (parse_language (pstate),
							   parse_arch (pstate),
							   "long long"); }
	|	LONG LONG SIGNED_KEYWORD
			{ $$ = signed_type_lookup_by_name (parse_language (pstate),
							   parse_arch (pstate),
							   "long long"); }
	|	SIGNED_KEYWORD LONG LONG
			{ $$ = signed_type_lookup_by_name (parse_language (pstate),
							   parse_arch (pstate),
							   "long long"); }
	|	SIGNED_KEYWORD LONG LONG INT_KEYWORD
			{ $$ = signed_type_lookup_by_name (parse_language (pstate),
							   parse_arch (pstate),
							   "long long"); }
	|	UNSIGNED LONG LONG
			{ $$ = unsigned_type_lookup_by_name (parse_language (pstate),
							     parse_arch (pstate),
							     "long long"); }
	|	UNSIGNED LONG LONG INT_KEYWORD
			{ $$ = unsigned_type_lookup_by_name (parse_language (pstate),
							     parse_arch (pstate),
							     "long long"); }
	|	LONG LONG UNSIGNED
			{ $$ = unsigned_type_lookup_by_name (parse_language (pstate),
							     parse_arch (pstate),
							     "long long"); }
	|	LONG LONG UNSIGNED INT_KEYWORD
			{ $$ = unsigned_type_lookup_by_name (parse_language (pstate),
							     parse_arch (pstate),
							     "long long"); }
	|	SHORT INT_KEYWORD
			{ $$ = signed_type_lookup_by_name (parse_language (pstate),
							   parse_arch (pstate),
							   "short"); }
	|	SHORT SIGNED_KEYWORD INT_KEYWORD
			{ $$ = signed_type_lookup_by_name (parse_language (pstate),
							   parse_arch (pstate),
							   "short"); }
	|	SHORT SIGNED_KEYWORD
			{ $$ = signed_type_lookup_by_name (parse_language (pstate),
							   parse_arch (pstate),
							   "short"); }
	|	UNSIGNED SHORT INT_KEYWORD
			{ $$ = unsigned_type_lookup_by_name (parse_language (pstate),
							     parse_arch (pstate),
							     "short"); }
	|	SHORT UNSIGNED
			{ $$ = unsigned_type_lookup_by_name (parse_language (pstate),
							     parse_arch (pstate),
							     "short"); }
	|	SHORT UNSIGNED INT_KEYWORD
			{ $$ = unsigned_type_lookup_by_name (parse_language (pstate),
							     parse_arch (pstate),
							     "short"); }
	|	DOUBLE_KEYWORD
			{ $$ = type_lookup_by_name (parse_language (pstate),
						    parse_arch (pstate),
						    "double", nullptr, 0); }
	|	LONG DOUBLE_KEYWORD
			{ $$ = type_lookup_by_name (parse_language (pstate),
						    parse_arch (pstate),
						    "long double", nullptr, 0); }
	|	STRUCT name
			{ $$ = struct_type_lookup (token_to_string ($2),
						   parse_context_block); }
	|	STRUCT COMPLETE
			{
			  mark_completion_tag (TYPE_CODE_STRUCT, "", 0);
			  $$ = nullptr;
			}
	|	STRUCT name COMPLETE
			{
			  mark_completion_tag (TYPE_CODE_STRUCT, $2.ptr,
					       $2.length);
			  $$ = nullptr;
			}
	|	CLASS name
			{ $$ = struct_type_lookup (token_to_string ($2),
						   parse_context_block); }
	|	CLASS COMPLETE
			{
			  mark_completion_tag (TYPE_CODE_CLASS, "", 0);
			  $$ = nullptr;
			}
	|	CLASS name COMPLETE
			{
			  mark_completion_tag (TYPE_CODE_CLASS, $2.ptr,
					       $2.length);
			  $$ = nullptr;
			}
	|	UNION name
			{ $$ = union_type_lookup (token_to_string ($2),
						  parse_context_block); }
	|	UNION COMPLETE
			{
			  mark_completion_tag (TYPE_CODE_UNION, "", 0);
			  $$ = nullptr;
			}
	|	UNION name COMPLETE
			{
			  mark_completion_tag (TYPE_CODE_UNION, $2.ptr,
					       $2.length);
			  $$ = nullptr;
			}
	|	ENUM name
			{ $$ = enum_type_lookup (token_to_string ($2),
						 parse_context_block); }
	|	ENUM COMPLETE
			{
			  mark_completion_tag (TYPE_CODE_ENUM, "", 0);
			  $$ = nullptr;
			}
	|	ENUM name COMPLETE
			{
			  mark_completion_tag (TYPE_CODE_ENUM, $2.ptr,
					       $2.length);
			  $$ = nullptr;
			}
	|	UNSIGNED typename
			{ $$ = unsigned_type_lookup_by_name
			    (parse_language (pstate), parse_arch (pstate),
			     TYPE_NAME ($2.type)); }
	|	UNSIGNED	%prec SIGN_WITHOUT_TYPE
			{ $$ = unsigned_type_lookup_by_name (parse_language (pstate),
							     parse_arch (pstate),
							     "int"); }
	|	SIGNED_KEYWORD typename
			{ $$ = signed_type_lookup_by_name
			    (parse_language (pstate), parse_arch (pstate),
			     TYPE_NAME ($2.type)); }
	|	SIGNED_KEYWORD	%prec SIGN_WITHOUT_TYPE
			{ $$ = signed_type_lookup_by_name (parse_language (pstate),
							   parse_arch (pstate),
							   "int"); }
		/* It appears that this rule for templates is never
		   reduced; template recognition happens by lookahead
		   in the token processing code in yylex.  */
	|	TEMPLATE name '<' type '>'
			{ $$ = template_type_lookup (token_to_string ($2), $4,
						     parse_context_block);
			}
	| const_or_volatile_or_space_identifier_noopt typebase
			{ $$ = follow_types ($2); }
	| typebase const_or_volatile_or_space_identifier_noopt
			{ $$ = follow_types ($1); }
	;

typename:	TYPENAME
	|	INT_KEYWORD
		{
		  $$.stoken.ptr = "int";
		  $$.stoken.length = 3;
		  $$.type = signed_type_lookup_by_name (parse_language (pstate),
							parse_arch (pstate),
							"int");
		}
	|	LONG
		{
		  $$.stoken.ptr = "long";
		  $$.stoken.length = 4;
		  $$.type = signed_type_lookup_by_name (parse_language (pstate),
							parse_arch (pstate),
							"long");
		}
	|	SHORT
		{
		  $$.stoken.ptr = "short";
		  $$.stoken.length = 5;
		  $$.type = signed_type_lookup_by_name (parse_language (pstate),
							parse_arch (pstate),
							"short");
		}
	;

parameter_typelist:
		nonempty_typelist
			{ check_parameter_typelist ($1); }
	|	nonempty_typelist ',' DOTDOTDOT
			{
			  type_list_append ($1, nullptr);
			  check_parameter_typelist ($1);
			  $$ = $1;
			}
	;

nonempty_typelist
	:	type
		{
		  struct type_list *typelist = type_list_new ();
		  cleanup_push (type_list_free_cleanup, typelist);
		  type_list_append (typelist, $1);
		  $$ = typelist;
		}
	|	nonempty_typelist ',' type
		{
		  type_list_append ($1, $3);
		  $$ = $1;
		}
	;

ptype	:	typebase
	|	ptype abs_decl
		{
		  type_stack_push_stack ($2);
		  $$ = follow_types ($1);
		}
	;

conversion_type_id: typebase conversion_declarator
		{ $$ = follow_types ($1); }
	;

conversion_declarator:  /* Nothing.  */
	| conversion_ptr_operator conversion_declarator_rest
	;

/* The declarator operators of a conversion operator's type: no "&&",
   which after "operator TYPE" is the logical and.  */
conversion_ptr_operator:
		conversion_ptr_operator '*'
			{ insert_type (tp_pointer); }
		const_or_volatile_or_space_identifier
	|	'*'
			{ insert_type (tp_pointer); }
		const_or_volatile_or_space_identifier
	|	'&'
			{ insert_type (tp_reference); }
	|	'&' conversion_ptr_operator
			{ insert_type (tp_reference); }
	;

/* After a piece of the declarator a '*' extends that piece, so only a
   reference starts another one.  */
conversion_declarator_rest:  /* Nothing.  */
	| conversion_declarator_rest conversion_reference
	;

conversion_reference: '&'
			{ insert_type (tp_reference); }
	|	'&' conversion_ptr_operator
			{ insert_type (tp_reference); }
	;

const_and_volatile: 	CONST_KEYWORD VOLATILE_KEYWORD
	| 		VOLATILE_KEYWORD CONST_KEYWORD
	;

const_or_volatile_noopt:  	const_and_volatile
			{ insert_type (tp_const);
			  insert_type (tp_volatile);
			}
	| 		CONST_KEYWORD
			{ insert_type (tp_const); }
	| 		VOLATILE_KEYWORD
			{ insert_type (tp_volatile); }
	;

operator:	OPERATOR NEW
			{ $$ = operator_stoken (" new"); }
	|	OPERATOR DELETE
			{ $$ = operator_stoken (" delete"); }
	|	OPERATOR NEW '[' ']'
			{ $$ = operator_stoken (" new[]"); }
	|	OPERATOR DELETE '[' ']'
			{ $$ = operator_stoken (" delete[]"); }
	|	OPERATOR NEW OBJC_LBRAC ']'
			{ $$ = operator_stoken (" new[]"); }
	|	OPERATOR DELETE OBJC_LBRAC ']'
			{ $$ = operator_stoken (" delete[]"); }
	|	OPERATOR '+'
			{ $$ = operator_stoken ("+"); }
	|	OPERATOR '-'
			{ $$ = operator_stoken ("-"); }
	|	OPERATOR '*'
			{ $$ = operator_stoken ("*"); }
	|	OPERATOR '/'
			{ $$ = operator_stoken ("/"); }
	|	OPERATOR '%'
			{ $$ = operator_stoken ("%"); }
	|	OPERATOR '^'
			{ $$ = operator_stoken ("^"); }
	|	OPERATOR '&'
			{ $$ = operator_stoken ("&"); }
	|	OPERATOR '|'
			{ $$ = operator_stoken ("|"); }
	|	OPERATOR '~'
			{ $$ = operator_stoken ("~"); }
	|	OPERATOR '!'
			{ $$ = operator_stoken ("!"); }
	|	OPERATOR '='
			{ $$ = operator_stoken ("="); }
	|	OPERATOR '<'
			{ $$ = operator_stoken ("<"); }
	|	OPERATOR '>'
			{ $$ = operator_stoken (">"); }
	|	OPERATOR ASSIGN_MODIFY
			{ const char *op = "unknown";
			  switch ($2)
			    {
			    case BINOP_RSH:
			      op = ">>=";
			      break;
			    case BINOP_LSH:
			      op = "<<=";
			      break;
			    case BINOP_ADD:
			      op = "+=";
			      break;
			    case BINOP_SUB:
			      op = "-=";
			      break;
			    case BINOP_MUL:
			      op = "*=";
			      break;
			    case BINOP_DIV:
			      op = "/=";
			      break;
			    case BINOP_REM:
			      op = "%=";
			      break;
			    case BINOP_BITWISE_IOR:
			      op = "|=";
			      break;
			    case BINOP_BITWISE_AND:
			      op = "&=";
			      break;
			    case BINOP_BITWISE_XOR:
			      op = "^=";
			      break;
			    default:
			      break;
			    }

			  $$ = operator_stoken (op);
			}
	|	OPERATOR LSH
			{ $$ = operator_stoken ("<<"); }
	|	OPERATOR RSH
			{ $$ = operator_stoken (">>"); }
	|	OPERATOR EQUAL
			{ $$ = operator_stoken ("=="); }
	|	OPERATOR NOTEQUAL
			{ $$ = operator_stoken ("!="); }
	|	OPERATOR LEQ
			{ $$ = operator_stoken ("<="); }
	|	OPERATOR GEQ
			{ $$ = operator_stoken (">="); }
	|	OPERATOR ANDAND
			{ $$ = operator_stoken ("&&"); }
	|	OPERATOR OROR
			{ $$ = operator_stoken ("||"); }
	|	OPERATOR INCREMENT
			{ $$ = operator_stoken ("++"); }
	|	OPERATOR DECREMENT
			{ $$ = operator_stoken ("--"); }
	|	OPERATOR ','
			{ $$ = operator_stoken (","); }
	|	OPERATOR ARROW_STAR
			{ $$ = operator_stoken ("->*"); }
	|	OPERATOR ARROW
			{ $$ = operator_stoken ("->"); }
	|	OPERATOR '(' ')'
			{ $$ = operator_stoken ("()"); }
	|	OPERATOR '[' ']'
			{ $$ = operator_stoken ("[]"); }
	|	OPERATOR OBJC_LBRAC ']'
			{ $$ = operator_stoken ("[]"); }
	|	OPERATOR conversion_type_id
			{ struct ui_file *buf = membuf_stream_new ();
			  long length;
			  char *text;

			  c_print_declaration ($2, nullptr, buf, -1, 0,
					       &raw_type_print_flags);
			  text = stream_collect_text (buf, &length);
			  stream_delete (buf);
			  std::string spaced = std::string (" ") + text;
			  mem_free (text);
			  $$ = operator_stoken (spaced.c_str ());
			}
	;



name	:	NAME { $$ = $1.stoken; }
	|	BLOCKNAME { $$ = $1.stoken; }
	|	TYPENAME { $$ = $1.stoken; }
	|	NAME_OR_INT  { $$ = $1.stoken; }
	|	UNKNOWN_CPP_NAME  { $$ = $1.stoken; }
	|	operator { $$ = $1; }
	;

name_not_typename :	NAME
	|	BLOCKNAME
/* These would be useful if name_not_typename was useful, but it is just
   a fake for "variable", so these cause reduce/reduce conflicts because
   the parser can't tell whether NAME_OR_INT is a name_not_typename (=
   variable, =exp) or just an exp.  If name_not_typename was ever used in
   an lvalue context where only a name could occur, this might be
   useful.
  	|	NAME_OR_INT
 */
	|	operator
			{
			  struct field_of_this_result is_a_field_of_this;

			  memset (&is_a_field_of_this, 0,
				  sizeof is_a_field_of_this);
			  $$.stoken = $1;
			  $$.sym = lookup_symbol (token_to_string ($1),
						  parse_context_block,
						  VAR_DOMAIN,
						  &is_a_field_of_this);
			  $$.is_a_field_of_this
			    = is_a_field_of_this.type != nullptr;
			}
	|	UNKNOWN_CPP_NAME
	;

%%

/* ------------------------------------------------------------------ */
/* Helpers of the grammar.  */

static void
text_free_cleanup (void *arg)
{
  free (arg);
}

static struct type_list *
type_list_new (void)
{
  struct type_list *list = XNEW (struct type_list);
  list->count = 0;
  list->types = nullptr;
  return list;
}

static void
type_list_append (struct type_list *list, struct type *type)
{
  list->types = XRESIZEVEC (struct type *, list->types, list->count + 1);
  list->types[list->count++] = type;
}

static void
type_list_free (struct type_list *list)
{
  if (list == nullptr)
    return;
  free (list->types);
  free (list);
}

/* A copy of LIST (null for none) for the type stack, which frees the
   lists pushed on it when it applies them.  */
static struct type_list *
type_list_copy (const struct type_list *list)
{
  if (list == nullptr)
    return nullptr;
  struct type_list *copy
    = (struct type_list *) mem_alloc_checked (sizeof (struct type_list));
  copy->count = list->count;
  copy->types = (struct type **)
    mem_alloc_checked ((list->count > 0 ? list->count : 1)
		       * sizeof (struct type *));
  if (list->count > 0)
    memcpy (copy->types, list->types, list->count * sizeof (struct type *));
  return copy;
}

/* Push a function piece: without a parameter list for "()", else with a
   copy of LIST.  */
static void
push_function_piece (struct type_list *list)
{
  if (list == nullptr)
    type_stack_push_op (tp_function);
  else
    type_stack_push_typelist (type_list_copy (list));
}

static void
type_list_free_cleanup (void *arg)
{
  type_list_free ((struct type_list *) arg);
}

static void
type_stack_free_cleanup (void *arg)
{
  type_stack_free ((struct type_stack *) arg);
}

/* Make an operator name for the grammar: "operator" followed by OP,
   allocated for the rest of the parse.  */
static struct stoken
operator_stoken (const char *op)
{
  static const char *operator_string = "operator";
  struct stoken st = { nullptr, 0 };
  char *buf;

  st.length = strlen (operator_string) + strlen (op);
  buf = (char *) xmalloc (st.length + 1);
  strcpy (buf, operator_string);
  strcat (buf, op);
  st.ptr = buf;

  /* The toplevel (c_parse) will free the memory allocated here.  */
  cleanup_push (text_free_cleanup, buf);
  return st;
}

/* Refuse "void" anywhere but as the only parameter type.  */
static void
check_parameter_typelist (struct type_list *list)
{
  int ix;

  for (ix = 0; ix < list->count; ++ix)
    {
      struct type *type = list->types[ix];
      if (type != nullptr && TYPE_CODE (check_typedef (type)) == TYPE_CODE_VOID)
	{
	  if (ix == 0)
	    {
	      if (list->count == 1)
		break;
	      raise_error ("parameter types following 'void'");
	    }
	  else
	    raise_error ("'void' invalid as parameter type");
	}
    }
}

static void
write_destructor_name (struct parser_state *par_state, struct stoken token)
{
  std::string text = std::string ("~") + std::string (token.ptr,
						      token.length);
  struct stoken tmp;
  tmp.ptr = text.c_str ();
  tmp.length = (int) text.size ();
  expout_write_string (par_state, tmp);
}

/* The innermost block becomes the block of the last look-up when that
   lies within it.  */
static void
update_innermost_block (void)
{
  if (parse_innermost_block == nullptr
      || block_contains (symbol_lookup_block, parse_innermost_block))
    parse_innermost_block = symbol_lookup_block;
}

/* NAME has no symbol: use its minimal symbol, or report it.  */
static void
write_variable_or_minsym (struct parser_state *par_state, const char *name)
{
  struct bound_minimal_symbol msymbol = minsym_lookup_name (name);
  if (msymbol.minsym != nullptr)
    expout_write_minsym (par_state, msymbol.minsym, msymbol.objfile);
  else if (!any_objfile_has_full_symbols ()
	   && !any_objfile_has_partial_symbols ())
    raise_error ("No symbol table is loaded.  Use the \"file\" command.");
  else
    raise_error ("No symbol \"%s\" in current context.", name);
}

/* ------------------------------------------------------------------ */
/* The lexer.  */

static int
parse_language_is (enum language code)
{
  return parse_language (pstate)->code == code;
}

/* Take care of parsing a number (anything that starts with a digit).  Set
   PUTITHERE to the value and return its token kind, or ERROR.  */
static int
c_number_to_token (struct parser_state *par_state, const char *buf, int len,
		   int parsed_float, union C_YYSTYPE *putithere)
{
  struct kezarch *arch = parse_arch (par_state);
  std::string text (buf, len);
  const char *p = text.c_str ();

  if (parsed_float)
    {
      /* Handle suffixes for decimal floating-point: "df", "dd" or "dl".  */
      if (len >= 2 && p[len - 2] == 'd' && p[len - 1] == 'f')
	{
	  putithere->typed_val_decfloat.type = parse_type (par_state)->decimal32_type;
	  std::string digits (p, len - 2);
	  if (!decimal_from_text (putithere->typed_val_decfloat.val, 4,
				  kezarch_byte_order (arch), digits.c_str ()))
	    return ERROR;
	  return DECFLOAT;
	}

      if (len >= 2 && p[len - 2] == 'd' && p[len - 1] == 'd')
	{
	  putithere->typed_val_decfloat.type = parse_type (par_state)->decimal64_type;
	  std::string digits (p, len - 2);
	  if (!decimal_from_text (putithere->typed_val_decfloat.val, 8,
				  kezarch_byte_order (arch), digits.c_str ()))
	    return ERROR;
	  return DECFLOAT;
	}

      if (len >= 2 && p[len - 2] == 'd' && p[len - 1] == 'l')
	{
	  putithere->typed_val_decfloat.type = parse_type (par_state)->decimal128_type;
	  std::string digits (p, len - 2);
	  if (!decimal_from_text (putithere->typed_val_decfloat.val, 16,
				  kezarch_byte_order (arch), digits.c_str ()))
	    return ERROR;
	  return DECFLOAT;
	}

      if (!parse_float_with_suffix (arch, p, len,
				    &putithere->typed_val_float.dval,
				    &putithere->typed_val_float.type))
	return ERROR;
      return FLOAT;
    }

  LONGEST value;
  if (!c_integer_literal_parse (arch, p, len, &value,
				&putithere->typed_val_int.type))
    return ERROR;
  putithere->typed_val_int.val = value;
  return INT;
}

/* The text of the last string or character literal.  */
static struct obstack literal_text_buffer;
static int literal_text_buffer_live;

/* Scan a string or character literal at *STRINGPTR (its prefix and quote
   included).  Returns the token kind and fills VALUE; for a quoted name
   sets *HOST_CHARS to the count and returns NAME-scanning marker.  */
static int
parse_string_or_char (const char *tokptr, const char **outptr,
		      struct typed_stoken *value, int *host_chars)
{
  int quote;
  int type;
  int is_objc = 0;

  /* Collect the literal's bytes in the literal text buffer.  Its length,
     not a terminating NUL, marks the end, so a literal may hold NUL bytes;
     the NUL written after it only makes the buffer printable.  */

  if (literal_text_buffer_live)
    obstack_free (&literal_text_buffer, nullptr);
  obstack_init (&literal_text_buffer);
  literal_text_buffer_live = 1;

  /* Record the string type.  */
  if (*tokptr == 'L')
    {
      type = C_WIDE_STRING;
      ++tokptr;
    }
  else if (*tokptr == 'u')
    {
      type = C_STRING_16;
      ++tokptr;
    }
  else if (*tokptr == 'U')
    {
      type = C_STRING_32;
      ++tokptr;
    }
  else if (*tokptr == '@')
    {
      /* An Objective C string.  */
      is_objc = 1;
      type = C_STRING;
      ++tokptr;
    }
  else
    type = C_STRING;

  /* Skip the quote.  */
  quote = *tokptr;
  if (quote == '\'')
    type |= C_CHAR;
  ++tokptr;

  *host_chars = 0;

  while (*tokptr)
    {
      char c = *tokptr;
      if (c == '\\')
	{
	  ++tokptr;
	  *host_chars += c_escape_parse (&tokptr, &literal_text_buffer);
	}
      else if (c == quote)
	break;
      else
	{
	  obstack_1grow (&literal_text_buffer, c);
	  ++tokptr;
	  /* Each byte counts as one host character; multi-byte host
	     characters are not recognised here.  */
	  ++*host_chars;
	}
    }

  if (*tokptr != quote)
    {
      if (quote == '"')
	raise_error ("Unterminated string in expression.");
      else
	raise_error ("Unmatched single quote.");
    }
  ++tokptr;

  value->type = type;
  value->ptr = (const char *) obstack_base (&literal_text_buffer);
  value->length = obstack_object_size (&literal_text_buffer);

  *outptr = tokptr;

  return quote == '"' ? (is_objc ? NSSTRING : STRING) : CHAR;
}

/* This is used to associate some attributes with a token.  */

enum token_flag
{
  /* If this bit is set, the token is C++-only.  */
  FLAG_CXX = 1,

  /* If this bit is set, the token is conditional: if there is a symbol of
     the same name, then the token is a symbol; otherwise, the token is a
     keyword.  */
  FLAG_SHADOW = 2
};

struct token
{
  const char *oper;
  int token;
  enum exp_opcode opcode;
  int flags;
};

static const struct token tokentab3[] =
  {
    {">>=", ASSIGN_MODIFY, BINOP_RSH, 0},
    {"<<=", ASSIGN_MODIFY, BINOP_LSH, 0},
    {"->*", ARROW_STAR, BINOP_END, FLAG_CXX},
    {"...", DOTDOTDOT, BINOP_END, 0}
  };

static const struct token tokentab2[] =
  {
    {"+=", ASSIGN_MODIFY, BINOP_ADD, 0},
    {"-=", ASSIGN_MODIFY, BINOP_SUB, 0},
    {"*=", ASSIGN_MODIFY, BINOP_MUL, 0},
    {"/=", ASSIGN_MODIFY, BINOP_DIV, 0},
    {"%=", ASSIGN_MODIFY, BINOP_REM, 0},
    {"|=", ASSIGN_MODIFY, BINOP_BITWISE_IOR, 0},
    {"&=", ASSIGN_MODIFY, BINOP_BITWISE_AND, 0},
    {"^=", ASSIGN_MODIFY, BINOP_BITWISE_XOR, 0},
    {"++", INCREMENT, BINOP_END, 0},
    {"--", DECREMENT, BINOP_END, 0},
    {"->", ARROW, BINOP_END, 0},
    {"&&", ANDAND, BINOP_END, 0},
    {"||", OROR, BINOP_END, 0},
    /* "::" is more than C++ scope: it also joins 'file'::name and
       function::variable.  */
    {"::", COLONCOLON, BINOP_END, 0},
    {"<<", LSH, BINOP_END, 0},
    {">>", RSH, BINOP_END, 0},
    {"==", EQUAL, BINOP_END, 0},
    {"!=", NOTEQUAL, BINOP_END, 0},
    {"<=", LEQ, BINOP_END, 0},
    {">=", GEQ, BINOP_END, 0},
    {".*", DOT_STAR, BINOP_END, FLAG_CXX}
  };

/* Identifier-like tokens.  */
static const struct token ident_tokens[] =
  {
    {"unsigned", UNSIGNED, OP_NULL, 0},
    {"template", TEMPLATE, OP_NULL, FLAG_CXX},
    {"volatile", VOLATILE_KEYWORD, OP_NULL, 0},
    {"struct", STRUCT, OP_NULL, 0},
    {"signed", SIGNED_KEYWORD, OP_NULL, 0},
    {"sizeof", SIZEOF, OP_NULL, 0},
    {"double", DOUBLE_KEYWORD, OP_NULL, 0},
    {"false", FALSEKEYWORD, OP_NULL, FLAG_CXX},
    {"class", CLASS, OP_NULL, FLAG_CXX},
    {"union", UNION, OP_NULL, 0},
    {"short", SHORT, OP_NULL, 0},
    {"const", CONST_KEYWORD, OP_NULL, 0},
    {"enum", ENUM, OP_NULL, 0},
    {"long", LONG, OP_NULL, 0},
    {"true", TRUEKEYWORD, OP_NULL, FLAG_CXX},
    {"int", INT_KEYWORD, OP_NULL, 0},
    {"new", NEW, OP_NULL, FLAG_CXX},
    {"delete", DELETE, OP_NULL, FLAG_CXX},
    {"operator", OPERATOR, OP_NULL, FLAG_CXX},

    {"and", ANDAND, BINOP_END, FLAG_CXX},
    {"and_eq", ASSIGN_MODIFY, BINOP_BITWISE_AND, FLAG_CXX},
    {"bitand", '&', OP_NULL, FLAG_CXX},
    {"bitor", '|', OP_NULL, FLAG_CXX},
    {"compl", '~', OP_NULL, FLAG_CXX},
    {"not", '!', OP_NULL, FLAG_CXX},
    {"not_eq", NOTEQUAL, BINOP_END, FLAG_CXX},
    {"or", OROR, BINOP_END, FLAG_CXX},
    {"or_eq", ASSIGN_MODIFY, BINOP_BITWISE_IOR, FLAG_CXX},
    {"xor", '^', OP_NULL, FLAG_CXX},
    {"xor_eq", ASSIGN_MODIFY, BINOP_BITWISE_XOR, FLAG_CXX},

    {"const_cast", CONST_CAST, OP_NULL, FLAG_CXX },
    {"dynamic_cast", DYNAMIC_CAST, OP_NULL, FLAG_CXX },
    {"static_cast", STATIC_CAST, OP_NULL, FLAG_CXX },
    {"reinterpret_cast", REINTERPRET_CAST, OP_NULL, FLAG_CXX },

    {"__typeof__", TYPEOF, OP_TYPEOF, 0 },
    {"__typeof", TYPEOF, OP_TYPEOF, 0 },
    {"typeof", TYPEOF, OP_TYPEOF, FLAG_SHADOW },
    {"__decltype", DECLTYPE, OP_DECLTYPE, FLAG_CXX },
    {"decltype", DECLTYPE, OP_DECLTYPE, FLAG_CXX | FLAG_SHADOW },

    {"typeid", TYPEID, OP_TYPEID, FLAG_CXX}
  };

/* Macro expansion: the text store of the parse, the macro scope and the
   position to return to at the end of an expansion.  */
static struct obstack expansion_text_store;
static int expansion_text_store_live;
static struct macro_scope *parse_macro_scope;
static const char *macro_original_text;

static void
scan_macro_expansion (char *expansion)
{
  char *copy;

  /* We'd better not be trying to push the stack twice.  */
  kez_assert (! macro_original_text);

  /* Copy to the obstack, and then free the intermediate expansion.  */
  copy = (char *) obstack_copy0 (&expansion_text_store, expansion,
				 strlen (expansion));
  mem_free (expansion);

  /* Save the old lexptr value, so we can return to it when we're done
     parsing the expanded text.  */
  macro_original_text = parse_lex_cursor;
  parse_lex_cursor = copy;
}

static int
scanning_macro_expansion (void)
{
  return macro_original_text != 0;
}

static void
finished_macro_expansion (void)
{
  /* There'd better be something to pop back to.  */
  kez_assert (macro_original_text);

  /* Pop back to the original text.  */
  parse_lex_cursor = macro_original_text;
  macro_original_text = 0;
}

static void
expansion_store_cleanup (void *)
{
  if (macro_original_text)
    finished_macro_expansion ();
  if (expansion_text_store_live)
    obstack_free (&expansion_text_store, nullptr);
  expansion_text_store_live = 0;
}

/* Return true iff the token represents a C++ cast operator.  */
static int
is_cast_operator (const char *token, int len)
{
  return (! strncmp (token, "dynamic_cast", len)
	  || ! strncmp (token, "static_cast", len)
	  || ! strncmp (token, "reinterpret_cast", len)
	  || ! strncmp (token, "const_cast", len));
}

/* The lexing state of one parse.  */
static int after_member_operator;
static int name_at_end_seen;

/* Read one token, getting characters through lexptr.  */
static int
c_scan_token (struct parser_state *par_state, int *is_quoted_name)
{
  int c;
  int namelen;
  unsigned int i;
  const char *tokstart;
  int saw_structop = after_member_operator;
  struct typed_stoken str_value;

  *is_quoted_name = 0;

 retry:

  /* Check if this is a macro invocation that we need to expand.  */
  if (! scanning_macro_expansion () && parse_macro_scope != nullptr)
    {
      char *expanded = macro_expand_next_token (&parse_lex_cursor,
						macro_standard_lookup,
						parse_macro_scope);

      if (expanded)
	scan_macro_expansion (expanded);
    }

  parse_lex_previous = parse_lex_cursor;

  tokstart = parse_lex_cursor;
  /* See if it is a special token of length 3.  */
  for (i = 0; i < sizeof tokentab3 / sizeof tokentab3[0]; i++)
    if (strncmp (tokstart, tokentab3[i].oper, 3) == 0)
      {
	if ((tokentab3[i].flags & FLAG_CXX) != 0
	    && !parse_language_is (language_cplus))
	  break;

	parse_lex_cursor += 3;
	c_yylval.opcode = tokentab3[i].opcode;
	after_member_operator = 0;
	return tokentab3[i].token;
      }

  /* See if it is a special token of length 2.  */
  for (i = 0; i < sizeof tokentab2 / sizeof tokentab2[0]; i++)
    if (strncmp (tokstart, tokentab2[i].oper, 2) == 0)
      {
	if ((tokentab2[i].flags & FLAG_CXX) != 0
	    && !parse_language_is (language_cplus))
	  break;

	parse_lex_cursor += 2;
	c_yylval.opcode = tokentab2[i].opcode;
	after_member_operator = 0;
	if (parse_completion && tokentab2[i].token == ARROW)
	  after_member_operator = 1;
	return tokentab2[i].token;
      }

  after_member_operator = 0;

  switch (c = *tokstart)
    {
    case 0:
      /* If we were just scanning the result of a macro expansion, then we
	 need to resume scanning the original text.  If we're parsing for
	 field name completion, and the previous token allows such
	 completion, return a COMPLETE token.  Otherwise, we were already
	 scanning the original text, and we're really done.  */
      if (scanning_macro_expansion ())
	{
	  finished_macro_expansion ();
	  goto retry;
	}
      else if (name_at_end_seen)
	{
	  name_at_end_seen = 0;
	  return COMPLETE;
	}
      else if (saw_structop)
	return COMPLETE;
      else
	return 0;

    case ' ':
    case '\t':
    case '\n':
      parse_lex_cursor++;
      goto retry;

    case '[':
    case '(':
      parse_paren_depth++;
      parse_lex_cursor++;
      if (parse_language_is (language_objc) && c == '[')
	return OBJC_LBRAC;
      return c;

    case ']':
    case ')':
      if (parse_paren_depth == 0)
	return 0;
      parse_paren_depth--;
      parse_lex_cursor++;
      return c;

    case ',':
      if (parse_comma_terminates
	  && parse_paren_depth == 0
	  && ! scanning_macro_expansion ())
	return 0;
      parse_lex_cursor++;
      return c;

    case '.':
      /* Might be a floating point number.  */
      if (parse_lex_cursor[1] < '0' || parse_lex_cursor[1] > '9')
	{
	  if (parse_completion)
	    after_member_operator = 1;
	  goto symbol;		/* Nope, must be a symbol.  */
	}
      /* FALL THRU into number case.  */
      [[fallthrough]];

    case '0':
    case '1':
    case '2':
    case '3':
    case '4':
    case '5':
    case '6':
    case '7':
    case '8':
    case '9':
      {
	/* It's a number.  */
	int got_dot = 0, got_e = 0, toktype;
	const char *p = tokstart;
	int hex = input_radix > 10;

	if (c == '0' && (p[1] == 'x' || p[1] == 'X'))
	  {
	    p += 2;
	    hex = 1;
	  }
	else if (c == '0' && (p[1]=='t' || p[1]=='T'
			      || p[1]=='d' || p[1]=='D'))
	  {
	    p += 2;
	    hex = 0;
	  }

	for (;; ++p)
	  {
	    /* This test includes !hex because 'e' is a valid hex digit and
	       thus does not indicate a floating point number when the radix
	       is hex.  */
	    if (!hex && !got_e && (*p == 'e' || *p == 'E'))
	      got_dot = got_e = 1;
	    /* This test does not include !hex, because a '.' always
	       indicates a decimal floating point number regardless of the
	       radix.  */
	    else if (!got_dot && *p == '.')
	      got_dot = 1;
	    else if (got_e && (p[-1] == 'e' || p[-1] == 'E')
		     && (*p == '-' || *p == '+'))
	      /* This is the sign of the exponent, not the end of the
		 number.  */
	      continue;
	    /* We will take any letters or digits.  parse_number will
	       complain if past the radix, or if L or U are not final.  */
	    else if ((*p < '0' || *p > '9')
		     && ((*p < 'a' || *p > 'z')
				  && (*p < 'A' || *p > 'Z')))
	      break;
	  }
	toktype = c_number_to_token (par_state, tokstart, p - tokstart,
				     got_dot|got_e, &c_yylval);
	if (toktype == ERROR)
	  {
	    std::string err_copy (tokstart, p - tokstart);
	    raise_error ("Invalid number \"%s\".", err_copy.c_str ());
	  }
	parse_lex_cursor = p;
	return toktype;
      }

    case '@':
      {
	const char *p = &tokstart[1];
	size_t len = strlen ("entry");

	if (parse_language_is (language_objc))
	  {
	    size_t len2 = strlen ("selector");

	    if (strncmp (p, "selector", len2) == 0
		&& (p[len2] == '\0' || isspace ((unsigned char) p[len2])))
	      {
		parse_lex_cursor = p + len2;
		return SELECTOR;
	      }
	    else if (*p == '"')
	      goto parse_string;
	  }

	while (isspace ((unsigned char) *p))
	  p++;
	if (strncmp (p, "entry", len) == 0
	    && !isalnum ((unsigned char) p[len]) && p[len] != '_')
	  {
	    parse_lex_cursor = &p[len];
	    return ENTRY;
	  }
      }
      [[fallthrough]];
    case '+':
    case '-':
    case '*':
    case '/':
    case '%':
    case '|':
    case '&':
    case '^':
    case '~':
    case '!':
    case '<':
    case '>':
    case '?':
    case ':':
    case '=':
    case '{':
    case '}':
    symbol:
      parse_lex_cursor++;
      return c;

    case 'L':
    case 'u':
    case 'U':
      if (tokstart[1] != '"' && tokstart[1] != '\'')
	break;
      [[fallthrough]];
    case '\'':
    case '"':

    parse_string:
      {
	int host_len;
	const char *after;
	int result = parse_string_or_char (tokstart, &after, &str_value,
					   &host_len);
	parse_lex_cursor = after;
	if (result == CHAR)
	  {
	    if (host_len == 0)
	      raise_error ("Empty character constant.");
	    else if (host_len > 2 && c == '\'')
	      {
		++tokstart;
		namelen = parse_lex_cursor - tokstart - 1;
		*is_quoted_name = 1;

		goto tryname;
	      }
	    else if (host_len > 1)
	      raise_error ("Invalid character constant.");
	  }
	parse_lex_cursor = after;
	if (result == NSSTRING)
	  {
	    c_yylval.sval.ptr = str_value.ptr;
	    c_yylval.sval.length = str_value.length;
	  }
	else
	  c_yylval.tsval = str_value;
	return result;
      }
    }

  if (!(c == '_' || c == '$'
	|| (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
    /* We must have come across a bad character (e.g. ';').  */
    raise_error ("Invalid character '%c' in expression.", c);

  /* It's a name.  See how long it is.  */
  namelen = 0;
  for (c = tokstart[namelen];
       (c == '_' || c == '$' || (c >= '0' && c <= '9')
	|| (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '<');)
    {
      /* A template argument list is part of the name (which also takes
	 the '<' of an expression such as $a<4&&$a>3 for one).  */

      if (c == '<')
	{
	  if (! is_cast_operator (tokstart, namelen))
	    {
	      /* Look ahead to the end of the template argument list, but
		 only when the '<' follows the name directly: a comparison
		 such as "a < b > c" has blanks before the '<'.  */
	      const char *p = template_name_end (tokstart + namelen);

	      if (p)
		namelen = p - tokstart;
	    }
	  break;
	}
      c = tokstart[++namelen];
    }

  /* The token "if" terminates the expression and is NOT removed from the
     input stream.  It doesn't count if it appears in the expansion of a
     macro.  */
  if (namelen == 2
      && tokstart[0] == 'i'
      && tokstart[1] == 'f'
      && ! scanning_macro_expansion ())
    {
      return 0;
    }

  /* For the same reason (breakpoint conditions), "thread N" terminates
     the expression.  "thread" could be an identifier, but an identifier
     is never followed by a number without intervening punctuation.
     "task" is similar.  Handle abbreviations of these, as
     parse_location_tail in breakpoint.cc does.  */
  if (namelen >= 1
      && (strncmp (tokstart, "thread", namelen) == 0
	  || strncmp (tokstart, "task", namelen) == 0)
      && (tokstart[namelen] == ' ' || tokstart[namelen] == '\t')
      && ! scanning_macro_expansion ())
    {
      const char *p = tokstart + namelen + 1;

      while (*p == ' ' || *p == '\t')
	p++;
      if (*p >= '0' && *p <= '9')
	return 0;
    }

  parse_lex_cursor += namelen;

  tryname:

  c_yylval.sval.ptr = tokstart;
  c_yylval.sval.length = namelen;

  /* Catch specific keywords.  */
  {
    std::string copy (tokstart, namelen);
    for (i = 0; i < sizeof ident_tokens / sizeof ident_tokens[0]; i++)
      if (strcmp (copy.c_str (), ident_tokens[i].oper) == 0)
	{
	  if ((ident_tokens[i].flags & FLAG_CXX) != 0
	      && !parse_language_is (language_cplus))
	    break;

	  if ((ident_tokens[i].flags & FLAG_SHADOW) != 0)
	    {
	      struct field_of_this_result is_a_field_of_this;

	      memset (&is_a_field_of_this, 0, sizeof is_a_field_of_this);
	      if (lookup_symbol (copy.c_str (), parse_context_block,
				 VAR_DOMAIN,
				 (parse_language_is (language_cplus)
				  ? &is_a_field_of_this
				  : nullptr))
		  != nullptr)
		{
		  /* The keyword is shadowed.  */
		  break;
		}
	    }

	  /* It is ok to always set this, even though we don't always
	     strictly need to.  */
	  c_yylval.opcode = ident_tokens[i].opcode;
	  return ident_tokens[i].token;
	}
  }

  if (*tokstart == '$')
    return VARIABLE;

  if (parse_completion && *parse_lex_cursor == '\0')
    name_at_end_seen = 1;

  c_yylval.ssym.stoken = c_yylval.sval;
  c_yylval.ssym.sym = nullptr;
  c_yylval.ssym.is_a_field_of_this = 0;
  return NAME;
}

/* An object of this type is pushed on a FIFO by the "outer" lexer.  */
struct token_and_value
{
  int token;
  union C_YYSTYPE value;
};

/* A FIFO of tokens that have been read but not yet returned to the
   parser.  */
static std::vector<token_and_value> *lookahead_tokens;

/* Non-zero if the lexer should return tokens from the FIFO.  */
static int replaying_lookahead;

/* Temporary storage for c_lex; this holds symbol names as they are
   built up.  */
static struct obstack qualified_name_buffer;
static int qualified_name_buffer_live;

/* Classify a NAME token.  The contents of the token are in c_yylval.
   Updates c_yylval and returns the new token type.  BLOCK is the block in
   which lookups start; this can be NULL to mean the global scope.
   IS_QUOTED_NAME is non-zero if the name token was originally quoted in
   single quotes.  */
static int
c_name_token_kind (struct parser_state *par_state, const struct block *block,
		   int is_quoted_name)
{
  struct symbol *sym;
  struct field_of_this_result is_a_field_of_this;

  std::string copy = token_to_string (c_yylval.sval);

  /* Initialize this in case we *don't* use it in this call; that way we
     can refer to it unconditionally below.  */
  memset (&is_a_field_of_this, 0, sizeof (is_a_field_of_this));

  sym = lookup_symbol (copy.c_str (), block, VAR_DOMAIN,
		       parse_language (par_state)->name_of_this != nullptr
		       ? &is_a_field_of_this : nullptr);

  if (sym != nullptr && symbol_class (sym) == LOC_BLOCK)
    {
      c_yylval.ssym.sym = sym;
      c_yylval.ssym.is_a_field_of_this = is_a_field_of_this.type != nullptr;
      return BLOCKNAME;
    }
  else if (sym == nullptr)
    {
      /* If we found a field of 'this', we might have erroneously found a
	 constructor where we wanted a type name.  Handle this case by
	 noticing that we found a constructor and then look up the type
	 tag instead.  */
      if (is_a_field_of_this.type != nullptr
	  && is_a_field_of_this.fn_field != nullptr)
	{
	  const struct type_method_list *methods
	    = (const struct type_method_list *) is_a_field_of_this.fn_field;
	  if (methods->length > 0 && methods->fn_fields[0].is_constructor)
	    {
	      struct symbol *tag = lookup_symbol (copy.c_str (), block,
						  STRUCT_DOMAIN, nullptr);
	      if (tag != nullptr)
		{
		  c_yylval.tsym.type = symbol_type (tag);
		  return TYPENAME;
		}
	    }
	}

      /* A source file name: its static block.  */
      if (is_a_field_of_this.type == nullptr || is_quoted_name)
	{
	  struct symtab *symtab = symtab_lookup_by_name (copy.c_str ());
	  if (symtab != nullptr)
	    {
	      c_yylval.bval = BLOCKVECTOR_BLOCK (symtab->blockvector,
						 BV_STATIC);
	      return FILENAME;
	    }
	}
    }

  if (sym != nullptr && symbol_class (sym) == LOC_TYPEDEF)
    {
      c_yylval.tsym.type = symbol_type (sym);
      return TYPENAME;
    }

  c_yylval.tsym.type
    = language_primitive_type_by_name (parse_language (par_state),
				       parse_arch (par_state), copy.c_str ());
  if (c_yylval.tsym.type != nullptr)
    return TYPENAME;

  /* See if it's an ObjC classname.  */
  if (parse_language_is (language_objc) && sym == nullptr)
    {
      CORE_ADDR theclass
	= objc_class_address_in_inferior (parse_arch (par_state),
					  copy.c_str ());
      if (theclass != 0)
	{
	  c_yylval.theclass.theclass = theclass;
	  c_yylval.theclass.type = nullptr;
	  struct symbol *tag = objc_struct_type_named (copy.c_str (), block,
						       1);
	  if (tag != nullptr)
	    c_yylval.theclass.type = symbol_type (tag);
	  return CLASSNAME;
	}
    }

  /* Input names that aren't symbols but ARE valid hex numbers, when the
     input radix permits them, can be names or numbers depending on the
     parse.  Note we support radixes > 16 here.  */
  if (sym == nullptr
      && ((copy[0] >= 'a' && copy[0] < 'a' + (int) input_radix - 10)
	  || (copy[0] >= 'A' && copy[0] < 'A' + (int) input_radix - 10)))
    {
      union C_YYSTYPE newlval;	/* Its value is ignored.  */
      int hextype = c_number_to_token (par_state, copy.c_str (),
				       (int) copy.size (), 0, &newlval);
      if (hextype == INT)
	{
	  c_yylval.ssym.sym = sym;
	  c_yylval.ssym.is_a_field_of_this
	    = is_a_field_of_this.type != nullptr;
	  return NAME_OR_INT;
	}
    }

  /* Any other kind of symbol.  */
  c_yylval.ssym.sym = sym;
  c_yylval.ssym.is_a_field_of_this = is_a_field_of_this.type != nullptr;

  if (sym == nullptr
      && parse_language_is (language_cplus)
      && is_a_field_of_this.type == nullptr
      && minsym_lookup_name (copy.c_str ()).minsym == nullptr)
    return UNKNOWN_CPP_NAME;

  return NAME;
}

/* Like c_name_token_kind, but used by the inner loop of the lexer, when a
   name might have already been seen.  CONTEXT is the context type, or
   NULL if this is the first component of a name.  */
static int
c_scoped_name_token_kind (struct parser_state *par_state,
			  const struct block *block, struct type *context)
{
  struct type *type;
  struct symbol *sym;

  if (context == nullptr)
    return c_name_token_kind (par_state, block, 0);

  type = check_typedef (context);
  if (TYPE_CODE (type) != TYPE_CODE_STRUCT
      && TYPE_CODE (type) != TYPE_CODE_UNION
      && TYPE_CODE (type) != TYPE_CODE_NAMESPACE
      && !(TYPE_CODE (type) == TYPE_CODE_ENUM && TYPE_DECLARED_CLASS (type)))
    return ERROR;

  std::string copy = token_to_string (c_yylval.ssym.stoken);
  sym = cp_lookup_nested_symbol (type, copy.c_str (), block);

  /* If no symbol was found, search for a matching base class named COPY.
     This will allow users to enter qualified names of class members
     relative to the `this' pointer.  */
  if (sym == nullptr || symbol_class (sym) == LOC_BLOCK
      || symbol_class (sym) == LOC_LABEL)
    {
      struct type *base_type = cxx_find_base_class_by_name (type,
							   copy.c_str ());

      if (base_type != nullptr)
	{
	  c_yylval.tsym.type = base_type;
	  return TYPENAME;
	}

      return ERROR;
    }

  switch (symbol_class (sym))
    {
    case LOC_TYPEDEF:
      c_yylval.tsym.type = symbol_type (sym);
      return TYPENAME;

    default:
      c_yylval.ssym.sym = sym;
      c_yylval.ssym.is_a_field_of_this = 0;
      return NAME;
    }
}

/* The outer level of a two-level lexer.  This calls the inner lexer to
   return tokens.  It then either returns these tokens, or aggregates
   them into a larger token.  This lets us work around a problem in our
   parsing approach, where the parser could not distinguish between
   qualified names and qualified types at the right point.

   Template types are still mishandled: c_scan_token takes a template
   argument list that follows a name into the name's text, whether or
   not the name is a template.  */
static int
c_lex (void)
{
  token_and_value current;
  int first_was_coloncolon, last_was_coloncolon;
  struct type *context_type = nullptr;
  int last_to_examine, next_to_examine, checkpoint;
  const struct block *search_block;
  int is_quoted_name;

  if (replaying_lookahead && !lookahead_tokens->empty ())
    goto do_pop;
  replaying_lookahead = 0;

  /* Read the first token and decide what to do.  Most of the subsequent
     code is C++-only; but also depends on seeing a "::" or name-like
     token.  */
  current.token = c_scan_token (pstate, &is_quoted_name);
  if (current.token == NAME)
    current.token = c_name_token_kind (pstate, parse_context_block,
				       is_quoted_name);
  if (!parse_language_is (language_cplus)
      || (current.token != TYPENAME && current.token != COLONCOLON
	  && current.token != FILENAME))
    return current.token;

  /* Read any sequence of alternating "::" and name-like tokens into the
     token FIFO.  */
  current.value = c_yylval;
  lookahead_tokens->push_back (current);
  last_was_coloncolon = current.token == COLONCOLON;
  while (1)
    {
      int ignore;

      /* We ignore quoted names other than the very first one.
	 Subsequent ones do not have any special meaning.  */
      current.token = c_scan_token (pstate, &ignore);
      current.value = c_yylval;
      lookahead_tokens->push_back (current);

      if ((last_was_coloncolon && current.token != NAME)
	  || (!last_was_coloncolon && current.token != COLONCOLON))
	break;
      last_was_coloncolon = !last_was_coloncolon;
    }
  replaying_lookahead = 1;

  /* We always read one extra token, so compute the number of tokens to
     examine accordingly.  */
  last_to_examine = (int) lookahead_tokens->size () - 2;
  next_to_examine = 0;

  current = (*lookahead_tokens)[next_to_examine];
  ++next_to_examine;

  obstack_free (&qualified_name_buffer, obstack_base (&qualified_name_buffer));
  checkpoint = 0;
  if (current.token == FILENAME)
    search_block = current.value.bval;
  else if (current.token == COLONCOLON)
    search_block = nullptr;
  else
    {
      kez_assert (current.token == TYPENAME);
      search_block = parse_context_block;
      obstack_grow (&qualified_name_buffer, current.value.sval.ptr,
		    current.value.sval.length);
      context_type = current.value.tsym.type;
      checkpoint = 1;
    }

  first_was_coloncolon = current.token == COLONCOLON;
  last_was_coloncolon = first_was_coloncolon;

  while (next_to_examine <= last_to_examine)
    {
      token_and_value next = (*lookahead_tokens)[next_to_examine];
      ++next_to_examine;

      if (next.token == NAME && last_was_coloncolon)
	{
	  int classification;

	  c_yylval = next.value;
	  classification = c_scoped_name_token_kind (pstate, search_block,
						     context_type);
	  /* We keep going until we either run out of names, or until we
	     have a qualified name which is not a type.  */
	  if (classification != TYPENAME && classification != NAME)
	    break;

	  /* Accept up to this token.  */
	  checkpoint = next_to_examine;

	  /* Update the partial name we are constructing.  */
	  if (context_type != nullptr)
	    {
	      /* We don't want to put a leading "::" into the name.  */
	      obstack_grow (&qualified_name_buffer, "::", 2);
	    }
	  obstack_grow (&qualified_name_buffer, next.value.sval.ptr,
			next.value.sval.length);

	  c_yylval.sval.ptr
	    = (const char *) obstack_base (&qualified_name_buffer);
	  c_yylval.sval.length
	    = obstack_object_size (&qualified_name_buffer);
	  current.value = c_yylval;
	  current.token = classification;

	  last_was_coloncolon = 0;

	  if (classification == NAME)
	    break;

	  context_type = c_yylval.tsym.type;
	}
      else if (next.token == COLONCOLON && !last_was_coloncolon)
	last_was_coloncolon = 1;
      else
	{
	  /* We've reached the end of the name.  */
	  break;
	}
    }

  /* If we have a replacement token, install it as the first token in the
     FIFO, and then push the name's contents into the expansion store so
     that they outlive this buffer.  */
  if (checkpoint > 0)
    {
      current.value.sval.ptr
	= (const char *) obstack_copy0 (&expansion_text_store,
					current.value.sval.ptr,
					current.value.sval.length);

      (*lookahead_tokens)[0] = current;
      if (checkpoint > 1)
	lookahead_tokens->erase (lookahead_tokens->begin () + 1,
				 lookahead_tokens->begin () + checkpoint);
    }

 do_pop:
  current = lookahead_tokens->front ();
  lookahead_tokens->erase (lookahead_tokens->begin ());
  c_yylval = current.value;
  return current.token;
}

static int
c_yylex (void)
{
  return c_lex ();
}

/* ------------------------------------------------------------------ */
/* The entry points.  */

static void
parse_state_cleanup (void *)
{
  delete lookahead_tokens;
  lookahead_tokens = nullptr;
  replaying_lookahead = 0;
  if (qualified_name_buffer_live)
    obstack_free (&qualified_name_buffer, nullptr);
  qualified_name_buffer_live = 0;
  if (literal_text_buffer_live)
    obstack_free (&literal_text_buffer, nullptr);
  literal_text_buffer_live = 0;
}

static void
macro_scope_cleanup (void *arg)
{
  mem_free (arg);
  parse_macro_scope = nullptr;
}

static void
restore_parser_state (void *arg)
{
  current_parser_state = (struct parser_state *) arg;
}

static void
restore_debug_flag (void *arg)
{
  c_yydebug = (int) (intptr_t) arg;
}

int
c_parse (void)
{
  struct parser_state *par_state = current_parser_state;
  struct cleanup *back_to;
  int result;

  kez_assert (par_state != NULL);
  back_to = cleanup_push (restore_parser_state, par_state);

  /* Without the macro tables (a build without preprocessor macro support)
     the text is parsed as written.  */
  parse_macro_scope = nullptr;
  struct exception_record macro_rec;
  catch_exceptions_run (&macro_rec, EXC_MASK_ERROR, [&] ()
    {
      struct macro_scope *scope = nullptr;
      if (parse_context_block != nullptr)
	{
	  struct symtab_and_line sal = find_pc_line (parse_context_pc, 0);
	  if (sal.symtab != nullptr)
	    scope = macro_scope_at_location (sal.symtab, sal.line);
	}
      else
	scope = macro_scope_default ();
      if (scope == nullptr)
	scope = macro_scope_user ();
      parse_macro_scope = scope;
    });
  cleanup_push (macro_scope_cleanup, parse_macro_scope);

  kez_assert (! macro_original_text);
  obstack_init (&expansion_text_store);
  expansion_text_store_live = 1;
  cleanup_push (expansion_store_cleanup, nullptr);

  cleanup_push (restore_debug_flag, (void *) (intptr_t) c_yydebug);
  c_yydebug = parser_debug_flag;

  /* Initialize some state used by the lexer.  */
  after_member_operator = 0;
  name_at_end_seen = 0;

  delete lookahead_tokens;
  lookahead_tokens = new std::vector<token_and_value> ();
  replaying_lookahead = 0;
  obstack_init (&qualified_name_buffer);
  qualified_name_buffer_live = 1;
  cleanup_push (parse_state_cleanup, nullptr);

  result = c_yyparse ();
  cleanup_run_to (back_to);

  return result;
}

void
c_expression_error (const char *msg)
{
  if (parse_lex_previous)
    parse_lex_cursor = parse_lex_previous;

  raise_error ("A %s in expression, near `%s'.",
	       (msg ? msg : "error"), parse_lex_cursor);
}

static void
c_yyerror (const char *msg)
{
  c_expression_error (msg);
}
