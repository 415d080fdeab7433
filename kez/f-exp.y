/* The expression parser of Fortran: a hand-written lexer and an LALR(1)
   grammar that write expression elements in postfix order into the parser
   state of the parse in progress.  Calls and subscripts share one
   undetermined form that the evaluator resolves.

   One parse runs at a time; the lexer keeps its state in this file and
   f_parse resets it.  */

%{

#include "defs.h"
#include "f-lang.h"

#include "block.h"
#include "cleanups.h"
#include "expression.h"
#include "findvar.h"
#include "kezarch.h"
#include "keztypes.h"
#include "language.h"
#include "minsyms.h"
#include "symbol.h"
#include "symtab.h"
#include "utils.h"
#include "valprint.h"
#include "value.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#define pstate current_parser_state
#define parse_type(ps) builtin_type ((ps)->expout->arch)
#define parse_f_type(ps) fortran_types ((ps)->expout->arch)
#define parse_language(ps) ((ps)->expout->language)

/* Parser stack: 200 entries at first, doubled up to 10000.  */
#define YYINITDEPTH 200
#define YYMAXDEPTH 10000
#define YYSTYPE_IS_TRIVIAL 1
#define YYDEBUG 1
#define YYFPRINTF parser_fprintf

struct f_ttype
{
  struct stoken stoken;
  struct type *type;
};

struct f_symtoken
{
  struct stoken stoken;
  struct symbol *sym;
  int is_a_field_of_this;
};

static int f_yylex (void);
static void f_yyerror (const char *msg);
static struct type *f_follow_types (struct type *base);

%}

%define api.prefix {f_yy}

/* The grammar has no conflicts; a new one fails the build.  */
%expect 0

%union
  {
    LONGEST lval;
    struct {
      LONGEST val;
      struct type *type;
    } typed_val;
    double dval;
    struct symbol *sym;
    struct type *tval;
    struct stoken sval;
    struct f_ttype tsym;
    struct f_symtoken ssym;
    int voidval;
    enum exp_opcode opcode;
    int *ivec;
  }

%{
static int fortran_scan_number (struct parser_state *, const char *, int,
				int, union F_YYSTYPE *);
%}

%type <voidval> exp type_exp start variable
%type <tval> type typebase ptype
%type <voidval> abs_decl direct_abs_decl func_mod complexnum subrange arglist
%type <voidval> args arg
%type <voidval> nonempty_typelist

%token <typed_val> INT
%token <dval> FLOAT
%token <sval> STRING_LITERAL
%token <lval> BOOLEAN_LITERAL
%token <ssym> NAME
%token <tsym> TYPENAME
%type <sval> name
%type <ssym> name_not_typename
%token <ssym> NAME_OR_INT
%token SIZEOF
%token ERROR
%token INT_KEYWORD INT_S2_KEYWORD LOGICAL_S1_KEYWORD LOGICAL_S2_KEYWORD
%token LOGICAL_S8_KEYWORD
%token LOGICAL_KEYWORD REAL_KEYWORD REAL_S8_KEYWORD REAL_S16_KEYWORD
%token COMPLEX_S8_KEYWORD COMPLEX_S16_KEYWORD COMPLEX_S32_KEYWORD
%token BOOL_AND BOOL_OR BOOL_NOT
%token <lval> CHARACTER
%token <voidval> VARIABLE
%token <opcode> ASSIGN_MODIFY

%left ','
%left ABOVE_COMMA
%right '=' ASSIGN_MODIFY
%right '?'
%left BOOL_OR
%right BOOL_NOT
%left BOOL_AND
%left '|'
%left '^'
%left '&'
%left EQUAL NOTEQUAL
%left LESSTHAN GREATERTHAN LEQ GEQ
%left LSH RSH
%left '@'
%left '+' '-'
%left '*' '/'
%right STARSTAR
%right '%'
%right UNARY
%left '('

%%

start   :	exp
	|	type_exp
	;

type_exp:	type
			{ expout_write_opcode (pstate, OP_TYPE);
			  expout_write_type (pstate, $1);
			  expout_write_opcode (pstate, OP_TYPE); }
	;

exp     :       '(' exp ')'
			{ }
	;

exp	:	'*' exp    %prec UNARY
			{ expout_write_opcode (pstate, UNOP_IND); }
	;

exp	:	'&' exp    %prec UNARY
			{ expout_write_opcode (pstate, UNOP_ADDR); }
	;

exp	:	'-' exp    %prec UNARY
			{ expout_write_opcode (pstate, UNOP_NEG); }
	;

exp	:	BOOL_NOT exp    %prec UNARY
			{ expout_write_opcode (pstate, UNOP_LOGICAL_NOT); }
	;

exp	:	'~' exp    %prec UNARY
			{ expout_write_opcode (pstate, UNOP_COMPLEMENT); }
	;

exp	:	SIZEOF exp       %prec UNARY
			{ expout_write_opcode (pstate, UNOP_SIZEOF); }
	;

exp	:	exp '('
			{ arglist_begin (); }
		arglist ')'
			{ expout_write_opcode (pstate,
					       OP_F77_UNDETERMINED_ARGLIST);
			  expout_write_long (pstate, (LONGEST) arglist_end ());
			  expout_write_opcode (pstate,
					       OP_F77_UNDETERMINED_ARGLIST); }
	;

arglist	:
			{ $$ = 0; }
	;

arglist	:	args
	;

/* A subscript or a section of one dimension, in any position.  */
args	:	arg
			{ parse_arglist_len = 1; }
	;

args	:	args ',' arg   %prec ABOVE_COMMA
			{ parse_arglist_len++; }
	;

arg	:	exp
	|	subrange
	;

subrange:	exp ':' exp	%prec ABOVE_COMMA
			{ expout_write_opcode (pstate, OP_F90_RANGE);
			  expout_write_long (pstate, 3);
			  expout_write_opcode (pstate, OP_F90_RANGE); }
	;

subrange:	exp ':'	%prec ABOVE_COMMA
			{ expout_write_opcode (pstate, OP_F90_RANGE);
			  expout_write_long (pstate, 2);
			  expout_write_opcode (pstate, OP_F90_RANGE); }
	;

subrange:	':' exp	%prec ABOVE_COMMA
			{ expout_write_opcode (pstate, OP_F90_RANGE);
			  expout_write_long (pstate, 1);
			  expout_write_opcode (pstate, OP_F90_RANGE); }
	;

subrange:	':'	%prec ABOVE_COMMA
			{ expout_write_opcode (pstate, OP_F90_RANGE);
			  expout_write_long (pstate, 0);
			  expout_write_opcode (pstate, OP_F90_RANGE); }
	;

complexnum:     exp ',' exp
			{ }
	;

exp	:	'(' complexnum ')'
			{ expout_write_opcode (pstate, OP_COMPLEX);
			  expout_write_type (pstate,
					     parse_f_type (pstate)->complex_s16);
			  expout_write_opcode (pstate, OP_COMPLEX); }
	;

exp	:	'(' type ')' exp  %prec UNARY
			{ expout_write_opcode (pstate, UNOP_CAST);
			  expout_write_type (pstate, $2);
			  expout_write_opcode (pstate, UNOP_CAST); }
	;

exp     :       exp '%' name
			{ expout_write_opcode (pstate, STRUCTOP_STRUCT);
			  expout_write_string (pstate, $3);
			  expout_write_opcode (pstate, STRUCTOP_STRUCT); }
	;

/* Binary operators in order of decreasing precedence.  */

exp	:	exp '@' exp
			{ expout_write_opcode (pstate, BINOP_REPEAT); }
	;

exp	:	exp STARSTAR exp
			{ expout_write_opcode (pstate, BINOP_EXP); }
	;

exp	:	exp '*' exp
			{ expout_write_opcode (pstate, BINOP_MUL); }
	;

exp	:	exp '/' exp
			{ expout_write_opcode (pstate, BINOP_DIV); }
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

exp	:	exp LESSTHAN exp
			{ expout_write_opcode (pstate, BINOP_LESS); }
	;

exp	:	exp GREATERTHAN exp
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

exp     :       exp BOOL_AND exp
			{ expout_write_opcode (pstate, BINOP_LOGICAL_AND); }
	;

exp	:	exp BOOL_OR exp
			{ expout_write_opcode (pstate, BINOP_LOGICAL_OR); }
	;

exp	:	exp '=' exp
			{ expout_write_opcode (pstate, BINOP_ASSIGN); }
	;

exp	:	exp ASSIGN_MODIFY exp
			{ expout_write_opcode (pstate, BINOP_ASSIGN_MODIFY);
			  expout_write_opcode (pstate, $2);
			  expout_write_opcode (pstate, BINOP_ASSIGN_MODIFY); }
	;

exp	:	INT
			{ expout_write_opcode (pstate, OP_LONG);
			  expout_write_type (pstate, $1.type);
			  expout_write_long (pstate, (LONGEST) ($1.val));
			  expout_write_opcode (pstate, OP_LONG); }
	;

exp	:	NAME_OR_INT
			{ union F_YYSTYPE val;
			  fortran_scan_number (pstate, $1.stoken.ptr,
					       $1.stoken.length, 0, &val);
			  expout_write_opcode (pstate, OP_LONG);
			  expout_write_type (pstate, val.typed_val.type);
			  expout_write_long (pstate, val.typed_val.val);
			  expout_write_opcode (pstate, OP_LONG); }
	;

exp	:	FLOAT
			{ expout_write_opcode (pstate, OP_DOUBLE);
			  expout_write_type (pstate,
					     parse_f_type (pstate)->real_s8);
			  expout_write_double (pstate, $1);
			  expout_write_opcode (pstate, OP_DOUBLE); }
	;

exp	:	variable
	;

exp	:	VARIABLE
	;

exp	:	SIZEOF '(' type ')'	%prec UNARY
			{ expout_write_opcode (pstate, OP_LONG);
			  expout_write_type (pstate,
					     parse_f_type (pstate)->integer);
			  expout_write_long (pstate,
					     (LONGEST) TYPE_LENGTH (check_typedef ($3)));
			  expout_write_opcode (pstate, OP_LONG); }
	;

exp     :       BOOLEAN_LITERAL
			{ expout_write_opcode (pstate, OP_BOOL);
			  expout_write_long (pstate, (LONGEST) $1);
			  expout_write_opcode (pstate, OP_BOOL); }
	;

exp	:	STRING_LITERAL
			{ expout_write_opcode (pstate, OP_STRING);
			  expout_write_string (pstate, $1);
			  expout_write_opcode (pstate, OP_STRING); }
	;

variable:	name_not_typename
			{ struct symbol *sym = $1.sym;
			  if (sym != nullptr)
			    {
			      if (symbol_read_needs_frame (sym))
				{
				  if (parse_innermost_block == nullptr
				      || block_contains (symbol_lookup_block,
							 parse_innermost_block))
				    parse_innermost_block = symbol_lookup_block;
				}
			      expout_write_opcode (pstate, OP_VAR_VALUE);
			      expout_write_block (pstate, nullptr);
			      expout_write_symbol (pstate, sym);
			      expout_write_opcode (pstate, OP_VAR_VALUE);
			    }
			  else
			    {
			  std::string arg = token_to_string ($1.stoken);
			  struct bound_minimal_symbol msymbol
			    = minsym_lookup_name (arg.c_str ());
			  if (msymbol.minsym != nullptr)
			    expout_write_minsym (pstate, msymbol.minsym,
						 msymbol.objfile);
			  else if (!any_objfile_has_full_symbols ()
				   && !any_objfile_has_partial_symbols ())
			    raise_error ("No symbol table is loaded.  "
					 "Use the \"file\" command.");
			  else
			    raise_error ("No symbol \"%s\" in current context.",
					 arg.c_str ());
			    }
			}
	;


type    :       ptype
	;

ptype	:	typebase
	|	typebase abs_decl
			{ $$ = f_follow_types ($1); }
	;

abs_decl:	'*'
			{ type_stack_push_op (tp_pointer); $$ = 0; }
	|	'*' abs_decl
			{ type_stack_push_op (tp_pointer); $$ = $2; }
	|	'&'
			{ type_stack_push_op (tp_reference); $$ = 0; }
	|	'&' abs_decl
			{ type_stack_push_op (tp_reference); $$ = $2; }
	|	direct_abs_decl
	;

direct_abs_decl: '(' abs_decl ')'
			{ $$ = $2; }
	| 	direct_abs_decl func_mod
			{ type_stack_push_op (tp_function); }
	|	func_mod
			{ type_stack_push_op (tp_function); }
	;

func_mod:	'(' ')'
			{ $$ = 0; }
	|	'(' nonempty_typelist ')'
			{ $$ = 0; }
	;

typebase
	:	TYPENAME
			{ $$ = $1.type; }
	|	INT_KEYWORD
			{ $$ = parse_f_type (pstate)->integer; }
	|	INT_S2_KEYWORD
			{ $$ = parse_f_type (pstate)->integer_s2; }
	|	CHARACTER
			{ $$ = parse_f_type (pstate)->character; }
	|	LOGICAL_S8_KEYWORD
			{ $$ = parse_f_type (pstate)->logical_s8; }
	|	LOGICAL_KEYWORD
			{ $$ = parse_f_type (pstate)->logical_s4; }
	|	LOGICAL_S2_KEYWORD
			{ $$ = parse_f_type (pstate)->logical_s2; }
	|	LOGICAL_S1_KEYWORD
			{ $$ = parse_f_type (pstate)->logical_s1; }
	|	REAL_KEYWORD
			{ $$ = parse_f_type (pstate)->real; }
	|	REAL_S8_KEYWORD
			{ $$ = parse_f_type (pstate)->real_s8; }
	|	REAL_S16_KEYWORD
			{ $$ = parse_f_type (pstate)->real_s16; }
	|	COMPLEX_S8_KEYWORD
			{ $$ = parse_f_type (pstate)->complex_s8; }
	|	COMPLEX_S16_KEYWORD
			{ $$ = parse_f_type (pstate)->complex_s16; }
	|	COMPLEX_S32_KEYWORD
			{ $$ = parse_f_type (pstate)->complex_s32; }
	;

nonempty_typelist
	:	type
			{ $$ = 0; }
	|	nonempty_typelist ',' type
			{ $$ = 0; }
	;

name	:	NAME
			{ $$ = $1.stoken; }
	;

name_not_typename :	NAME
	;

%%

/* The type-modifier stack applied to BASE; an array of unknown size is a
   pointer.  */
static struct type *
f_follow_types (struct type *base)
{
  struct type *follow = base;
  for (;;)
    switch (type_stack_pop_op ())
      {
      case tp_end:
	return follow;
      case tp_pointer:
	follow = pointer_type_to (follow);
	break;
      case tp_reference:
	follow = reference_type_to (follow);
	break;
      case tp_array:
	{
	  LONGEST n = type_stack_pop_int ();
	  if (n != -1)
	    follow = array_type_create (nullptr, follow,
					range_type_new (nullptr,
							parse_f_type (pstate)
							  ->integer,
							0, n - 1));
	  else
	    follow = pointer_type_to (follow);
	}
	break;
      case tp_function:
	follow = function_type_returning (follow);
	break;
      default:
	break;
      }
}

/* ------------------------------------------------------------------ */
/* Numbers.  */

static int
fortran_scan_number (struct parser_state *par_state, const char *p, int len,
		     int parsed_float, union F_YYSTYPE *putithere)
{
  if (parsed_float)
    {
      std::string copy (p, len);
      for (char &c : copy)
	if (c == 'd' || c == 'D')
	  c = 'e';
      putithere->dval = atof (copy.c_str ());
      return FLOAT;
    }

  LONGEST n = 0;
  LONGEST prevn = 0;
  int base = input_radix;
  int unsigned_p = 0;
  int long_p = 0;

  if (p[0] == '0' && len > 1)
    switch (p[1])
      {
      case 'x':
      case 'X':
	if (len >= 3)
	  {
	    p += 2;
	    base = 16;
	    len -= 2;
	  }
	break;
      case 't':
      case 'T':
      case 'd':
      case 'D':
	if (len >= 3)
	  {
	    p += 2;
	    base = 10;
	    len -= 2;
	  }
	break;
      default:
	base = 8;
	break;
      }

  while (len-- > 0)
    {
      int c = *p++;
      if (isupper (c))
	c = tolower (c);
      if (len == 0 && c == 'l')
	long_p = 1;
      else if (len == 0 && c == 'u')
	unsigned_p = 1;
      else
	{
	  int i;
	  if (c >= '0' && c <= '9')
	    i = c - '0';
	  else if (c >= 'a' && c <= 'f')
	    i = c - 'a' + 10;
	  else
	    return ERROR;
	  if (i >= base)
	    return ERROR;
	  n = (LONGEST) ((ULONGEST) n * base + i);
	}

      /* A value that did not grow has wrapped: it is unsigned from here,
	 and an overflow when checking ranges.  */
      if (n != 0 && n <= prevn)
	{
	  unsigned_p = 1;
	  if (range_check_mode != range_check_off
	      && (((ULONGEST) prevn & 0xffffffffu)
		  >= ((ULONGEST) n & 0xffffffffu)))
	    range_error_report ("Overflow on numeric constant.");
	}
      prevn = n;
    }

  struct kezarch *arch = par_state->expout->arch;
  struct type *signed_type, *unsigned_type;
  int bits;
  if (long_p
      || (kezarch_int_bit (arch) != kezarch_long_bit (arch)
	  && (((ULONGEST) n >> 2) >> (kezarch_int_bit (arch) - 2)) != 0))
    {
      bits = kezarch_long_bit (arch);
      unsigned_type = parse_type (par_state)->unsigned_long_type;
      signed_type = parse_type (par_state)->long_type;
    }
  else
    {
      bits = kezarch_int_bit (arch);
      unsigned_type = parse_type (par_state)->unsigned_int_type;
      signed_type = parse_type (par_state)->int_type;
    }
  ULONGEST high_bit = ((ULONGEST) 1) << (bits - 1);
  putithere->typed_val.val = n;
  putithere->typed_val.type
    = (unsigned_p || ((ULONGEST) n & high_bit)) ? unsigned_type : signed_type;
  return INT;
}

/* ------------------------------------------------------------------ */
/* The lexer.  */

struct token
{
  const char *oper;
  int token;
  int value;
};

static const struct token dot_ops[] =
{
  { ".and.", BOOL_AND, 0 },
  { ".AND.", BOOL_AND, 0 },
  { ".or.", BOOL_OR, 0 },
  { ".OR.", BOOL_OR, 0 },
  { ".not.", BOOL_NOT, 0 },
  { ".NOT.", BOOL_NOT, 0 },
  { ".eq.", EQUAL, 0 },
  { ".EQ.", EQUAL, 0 },
  { ".eqv.", EQUAL, 0 },
  { ".NEQV.", NOTEQUAL, 0 },
  { ".neqv.", NOTEQUAL, 0 },
  { ".EQV.", EQUAL, 0 },
  { ".ne.", NOTEQUAL, 0 },
  { ".NE.", NOTEQUAL, 0 },
  { ".le.", LEQ, 0 },
  { ".LE.", LEQ, 0 },
  { ".ge.", GEQ, 0 },
  { ".GE.", GEQ, 0 },
  { ".gt.", GREATERTHAN, 0 },
  { ".GT.", GREATERTHAN, 0 },
  { ".lt.", LESSTHAN, 0 },
  { ".LT.", LESSTHAN, 0 },
};

static const struct token boolean_values[] =
{
  { ".true.", BOOLEAN_LITERAL, 1 },
  { ".TRUE.", BOOLEAN_LITERAL, 1 },
  { ".false.", BOOLEAN_LITERAL, 0 },
  { ".FALSE.", BOOLEAN_LITERAL, 0 },
};

static const struct token type_keywords[] =
{
  { "complex_16", COMPLEX_S16_KEYWORD, 0 },
  { "complex_32", COMPLEX_S32_KEYWORD, 0 },
  { "character", CHARACTER, 0 },
  { "integer_2", INT_S2_KEYWORD, 0 },
  { "logical_1", LOGICAL_S1_KEYWORD, 0 },
  { "logical_2", LOGICAL_S2_KEYWORD, 0 },
  { "logical_8", LOGICAL_S8_KEYWORD, 0 },
  { "complex_8", COMPLEX_S8_KEYWORD, 0 },
  { "integer", INT_KEYWORD, 0 },
  { "logical", LOGICAL_KEYWORD, 0 },
  { "real_16", REAL_S16_KEYWORD, 0 },
  { "complex", COMPLEX_S8_KEYWORD, 0 },
  { "sizeof", SIZEOF, 0 },
  { "real_8", REAL_S8_KEYWORD, 0 },
  { "real", REAL_KEYWORD, 0 },
};

/* The text of the last string literal.  */
static std::string string_literal;

/* A string literal at TOKSTART (its opening quote): 0 when there is none
   (unterminated or empty).  */
static int
scan_string (const char *tokstart)
{
  string_literal.clear ();
  const char *p = tokstart + 1;
  for (;;)
    {
      if (*p == '\0')
	return 0;
      if (*p == '\'')
	{
	  if (p[1] == '\'')
	    {
	      string_literal += '\'';
	      p += 2;
	      continue;
	    }
	  break;
	}
      string_literal += *p++;
    }
  if (string_literal.empty ())
    return 0;
  parse_lex_cursor = p + 1;
  f_yylval.sval.ptr = string_literal.c_str ();
  f_yylval.sval.length = (int) string_literal.size ();
  return STRING_LITERAL;
}

static int
f_yylex (void)
{
  int c;
  int namelen;
  const char *tokstart;

retry:
  parse_lex_previous = parse_lex_cursor;
  tokstart = parse_lex_cursor;

  if (*parse_lex_cursor == '.')
    {
      for (const auto &b : boolean_values)
	if (strncmp (tokstart, b.oper, strlen (b.oper)) == 0)
	  {
	    parse_lex_cursor += strlen (b.oper);
	    f_yylval.lval = b.value;
	    return BOOLEAN_LITERAL;
	  }
      for (const auto &d : dot_ops)
	if (strncmp (tokstart, d.oper, strlen (d.oper)) == 0)
	  {
	    parse_lex_cursor += strlen (d.oper);
	    return d.token;
	  }
    }

  if (strncmp (tokstart, "**", 2) == 0)
    {
      parse_lex_cursor += 2;
      f_yylval.opcode = BINOP_EXP;
      return STARSTAR;
    }

  switch (c = *tokstart)
    {
    case 0:
      return 0;

    case ' ':
    case '\t':
    case '\n':
      parse_lex_cursor++;
      goto retry;

    case '\'':
      {
	int token = scan_string (tokstart);
	if (token != 0)
	  return token;
	break;
      }

    case '(':
      parse_paren_depth++;
      parse_lex_cursor++;
      return c;

    case ')':
      if (parse_paren_depth == 0)
	return 0;
      parse_paren_depth--;
      parse_lex_cursor++;
      return c;

    case ',':
      if (parse_comma_terminates && parse_paren_depth == 0)
	return 0;
      parse_lex_cursor++;
      return c;

    case '.':
      /* Might be a floating point number.  */
      if (parse_lex_cursor[1] < '0' || parse_lex_cursor[1] > '9')
	goto symbol;		/* Nope, must be a symbol.  */
      /* FALL THRU.  */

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
	int got_dot = 0, got_e = 0, got_d = 0, toktype;
	const char *p = tokstart;
	int hex = input_radix > 10;

	if (c == '0' && (p[1] == 'x' || p[1] == 'X'))
	  {
	    p += 2;
	    hex = 1;
	  }
	else if (c == '0' && (p[1] == 't' || p[1] == 'T' || p[1] == 'd'
			      || p[1] == 'D'))
	  {
	    p += 2;
	    hex = 0;
	  }

	for (;; ++p)
	  {
	    if (!hex && !got_e && (*p == 'e' || *p == 'E'))
	      got_dot = got_e = 1;
	    else if (!hex && !got_d && (*p == 'd' || *p == 'D'))
	      got_dot = got_d = 1;
	    else if (!hex && !got_dot && *p == '.')
	      got_dot = 1;
	    else if (((got_e && (p[-1] == 'e' || p[-1] == 'E'))
		      || (got_d && (p[-1] == 'd' || p[-1] == 'D')))
		     && (*p == '-' || *p == '+'))
	      /* This is the sign of the exponent, not the end of the
		 number.  */
	      continue;
	    /* We will take any letters or digits.  fortran_scan_number
	       will complain if past the radix, or if L or U are not
	       final.  */
	    else if ((*p < '0' || *p > '9')
		     && ((*p < 'a' || *p > 'z')
			 && (*p < 'A' || *p > 'Z')))
	      break;
	  }
	toktype = fortran_scan_number (pstate, tokstart, p - tokstart,
				       got_dot | got_e | got_d, &f_yylval);
	if (toktype == ERROR)
	  {
	    std::string err (tokstart, p - tokstart);
	    raise_error ("Invalid number \"%s\".", err.c_str ());
	  }
	parse_lex_cursor = p;
	return toktype;
      }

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
    case '@':
    case '<':
    case '>':
    case '[':
    case ']':
    case '?':
    case ':':
    case '=':
    case '{':
    case '}':
    symbol:
      parse_lex_cursor++;
      return c;
    }

  if (!(c == '_' || c == '$' || (c >= 'a' && c <= 'z')
	|| (c >= 'A' && c <= 'Z')))
    /* We must have come across a bad character (e.g. ';').  */
    raise_error ("Invalid character '%c' in expression.", c);

  namelen = 0;
  for (c = tokstart[namelen];
       (c == '_' || c == '$' || c == ':' || (c >= '0' && c <= '9')
	|| (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'));
       c = tokstart[++namelen]);

  /* The token "if" terminates the expression and is NOT removed from the
     input stream.  */
  if (namelen == 2 && tokstart[0] == 'i' && tokstart[1] == 'f')
    return 0;

  parse_lex_cursor += namelen;

  for (const auto &k : type_keywords)
    if (strlen (k.oper) == (size_t) namelen
	&& strncmp (tokstart, k.oper, namelen) == 0)
      return k.token;

  f_yylval.sval.ptr = tokstart;
  f_yylval.sval.length = namelen;

  if (*tokstart == '$')
    {
      expout_write_dollar_variable (pstate, f_yylval.sval);
      return VARIABLE;
    }

  /* Use token-type TYPENAME for symbols that happen to be defined
     currently as names of types; NAME for other symbols.  */
  std::string tmp = token_to_string (f_yylval.sval);
  struct symbol *sym = nullptr;
  static const enum domain_enum domains[] = {STRUCT_DOMAIN, VAR_DOMAIN};
  for (enum domain_enum domain : domains)
    {
      sym = lookup_symbol (tmp.c_str (), parse_context_block, domain,
			   nullptr);
      if (sym != nullptr && SYMBOL_CLASS (sym) == LOC_TYPEDEF)
	{
	  f_yylval.tsym.type = SYMBOL_TYPE (sym);
	  return TYPENAME;
	}
      if (sym != nullptr)
	break;
    }

  struct type *prim
    = language_primitive_type_by_name (parse_language (pstate),
				       pstate->expout->arch, tmp.c_str ());
  if (prim != nullptr)
    {
      f_yylval.tsym.type = prim;
      return TYPENAME;
    }

  /* Input names that aren't symbols but ARE valid hex numbers, when the
     input radix permits them, can be names or numbers depending on the
     parse.  Note we support radixes > 16 here.  */
  if (sym == nullptr
      && ((tokstart[0] >= 'a' && tokstart[0] < 'a' + (int) input_radix - 10)
	  || (tokstart[0] >= 'A'
	      && tokstart[0] < 'A' + (int) input_radix - 10)))
    {
      union F_YYSTYPE newlval;
      if (fortran_scan_number (pstate, tmp.c_str (), namelen, 0, &newlval)
	  == INT)
	{
	  f_yylval.ssym.sym = sym;
	  f_yylval.ssym.is_a_field_of_this = 0;
	  return NAME_OR_INT;
	}
    }

  f_yylval.ssym.sym = sym;
  f_yylval.ssym.is_a_field_of_this = 0;
  return NAME;
}

/* ------------------------------------------------------------------ */
/* The entry points.  */

static void
restore_debug_flag (void *arg)
{
  f_yydebug = (int) (intptr_t) arg;
}

int
f_parse (void)
{
  struct parser_state *par_state = current_parser_state;
  kez_assert (par_state != NULL);
  struct cleanup *back_to = cleanup_push_zero_pointer (&current_parser_state);
  cleanup_push (restore_debug_flag, (void *) (intptr_t) f_yydebug);
  f_yydebug = parser_debug_flag;
  int result = f_yyparse ();
  cleanup_run_to (back_to);
  return result;
}

void
fortran_syntax_error (const char *message)
{
  if (parse_lex_previous)
    parse_lex_cursor = parse_lex_previous;
  raise_error ("A %s in expression, near `%s'.",
	       (message ? message : "error"), parse_lex_cursor);
}

static void
f_yyerror (const char *msg)
{
  fortran_syntax_error (msg);
}
