/* The expression parser of Java: a hand-written lexer and an LALR(1)
   grammar after the Java expression syntax that write expression elements
   in postfix order.  Dotted names are resolved while parsing: into a
   variable followed by field accesses, or a class and a static member.

   One parse runs at a time; the lexer keeps its state in this file and
   java_parse resets it.  */

%{

#include "defs.h"
#include "jv-lang.h"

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
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#define pstate current_parser_state
#define parse_type(ps) builtin_type ((ps)->expout->arch)
#define parse_arch(ps) ((ps)->expout->arch)

/* Parser stack: 200 entries at first, doubled up to 10000.  */
#define YYINITDEPTH 200
#define YYMAXDEPTH 10000
#define YYSTYPE_IS_TRIVIAL 1
#define YYDEBUG 1
#define YYFPRINTF parser_fprintf

static int java_yylex (void);
static void java_yyerror (const char *msg);
static struct type *java_class_type_by_name (struct stoken name);
static void java_emit_dotted_name (struct stoken name);
static void java_emit_field_chain (const char *name, int length);
static void java_emit_name_before_index (struct stoken name);
static void java_emit_cast_from_parenthesised_type (void);
/* The names built by joining, alive until the parse ends.  */
static std::deque<std::string> *joined_names;

%}

%define api.prefix {java_yy}

/* The grammar has no conflicts; a new one fails the build.  */
%expect 0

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
    struct symbol *sym;
    struct type *tval;
    struct stoken sval;
    int voidval;
    enum exp_opcode opcode;
  }

%{
static int java_scan_number (const char *p, int len, int parsed_float,
			     union JAVA_YYSTYPE *putithere);
%}

%type <lval> rcurly Dims Dims_opt
%type <tval> ClassOrInterfaceType ClassType
%type <tval> IntegralType FloatingPointType NumericType PrimitiveType ArrayType
%type <tval> PrimitiveOrArrayType
%type <sval> Name SimpleName QualifiedName ForcedName

%token <typed_val_int> INTEGER_LITERAL
%token <typed_val_float> FLOATING_POINT_LITERAL

%token <sval> IDENTIFIER
%token <sval> STRING_LITERAL
%token <lval> BOOLEAN_LITERAL
%token <tval> TYPENAME
%token <sval> NAME_OR_INT

%token ERROR

%token LONG SHORT BYTE INT CHAR BOOLEAN DOUBLE FLOAT

%token VARIABLE

%token <opcode> ASSIGN_MODIFY

%token SUPER NEW

%left ','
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
%left '+' '-'
%left '*' '/' '%'
%right INCREMENT DECREMENT
%right '.' '[' '('

%%

start   :	exp1
	|	type_exp
	;

type_exp:	PrimitiveOrArrayType
			{ expout_write_opcode (pstate, OP_TYPE);
			  expout_write_type (pstate, $1);
			  expout_write_opcode (pstate, OP_TYPE); }
	;

PrimitiveOrArrayType:
		PrimitiveType
	|	ArrayType
	;

StringLiteral:
	STRING_LITERAL
			{ expout_write_opcode (pstate, OP_STRING);
			  expout_write_string (pstate, $1);
			  expout_write_opcode (pstate, OP_STRING); }
	;

Literal:
	INTEGER_LITERAL
			{ expout_write_opcode (pstate, OP_LONG);
			  expout_write_type (pstate, $1.type);
			  expout_write_long (pstate, (LONGEST) $1.val);
			  expout_write_opcode (pstate, OP_LONG); }
	|	NAME_OR_INT
			{ union JAVA_YYSTYPE val;
			  java_scan_number ($1.ptr, $1.length, 0, &val);
			  expout_write_opcode (pstate, OP_LONG);
			  expout_write_type (pstate, val.typed_val_int.type);
			  expout_write_long (pstate, val.typed_val_int.val);
			  expout_write_opcode (pstate, OP_LONG); }
	|	FLOATING_POINT_LITERAL
			{ expout_write_opcode (pstate, OP_DOUBLE);
			  expout_write_type (pstate, $1.type);
			  expout_write_double (pstate, $1.dval);
			  expout_write_opcode (pstate, OP_DOUBLE); }
	|	BOOLEAN_LITERAL
			{ expout_write_opcode (pstate, OP_LONG);
			  expout_write_type (pstate,
					     java_builtin_type (parse_arch (pstate),
								java_type_boolean));
			  expout_write_long (pstate, (LONGEST) $1);
			  expout_write_opcode (pstate, OP_LONG); }
	|	StringLiteral
	;

/* UNUSED:
Type:
		PrimitiveType
	|	ReferenceType
;
*/

PrimitiveType:
		NumericType
	|	BOOLEAN
			{ $$ = java_builtin_type (parse_arch (pstate),
						  java_type_boolean); }
	;

NumericType:
		IntegralType
	|	FloatingPointType
	;

IntegralType:
		BYTE
			{ $$ = java_builtin_type (parse_arch (pstate),
						  java_type_byte); }
	|	SHORT
			{ $$ = java_builtin_type (parse_arch (pstate),
						  java_type_short); }
	|	INT
			{ $$ = java_builtin_type (parse_arch (pstate),
						  java_type_int); }
	|	LONG
			{ $$ = java_builtin_type (parse_arch (pstate),
						  java_type_long); }
	|	CHAR
			{ $$ = java_builtin_type (parse_arch (pstate),
						  java_type_char); }
	;

FloatingPointType:
		FLOAT
			{ $$ = java_builtin_type (parse_arch (pstate),
						  java_type_float); }
	|	DOUBLE
			{ $$ = java_builtin_type (parse_arch (pstate),
						  java_type_double); }
	;

ClassOrInterfaceType:
		Name
			{ $$ = java_class_type_by_name ($1); }
	;

ClassType:
		ClassOrInterfaceType
	;

ArrayType:
		PrimitiveType Dims
			{ $$ = java_array_type_of_rank ($1, $2); }
	|	Name Dims
			{ $$ = java_array_type_of_rank (java_class_type_by_name ($1),
							$2); }
	;

Name:
		IDENTIFIER
	|	QualifiedName
	;

ForcedName:
		SimpleName
	|	QualifiedName
	;

SimpleName:
		IDENTIFIER
	|	NAME_OR_INT
	;

QualifiedName:
		Name '.' SimpleName
			{ $$.length = $1.length + $3.length + 1;
			  if ($1.ptr + $1.length + 1 == $3.ptr
			      && $1.ptr[$1.length] == '.')
			    $$.ptr = $1.ptr;  /* Optimization.  */
			  else
			    {
			      joined_names->push_back (std::string ($1.ptr,
								    $1.length)
						       + "."
						       + std::string ($3.ptr,
								      $3.length));
			      $$.ptr = joined_names->back ().c_str ();
			    } }
	;

/* UNUSED:
ReferenceType:
		ClassOrInterfaceType
	|	ArrayType
;
*/

exp1:
		Expression
	|	exp1 ',' Expression
			{ expout_write_opcode (pstate, BINOP_COMMA); }
	;

Primary:
		PrimaryNoNewArray
	|	ArrayCreationExpression
	;

PrimaryNoNewArray:
		Literal
	|	'(' Expression ')'
	|	ClassInstanceCreationExpression
	|	FieldAccess
	|	MethodInvocation
	|	ArrayAccess
	|	lcurly ArgumentList rcurly
			{ expout_write_opcode (pstate, OP_ARRAY);
			  expout_write_long (pstate, (LONGEST) 0);
			  expout_write_long (pstate, (LONGEST) $3);
			  expout_write_opcode (pstate, OP_ARRAY); }
	;

lcurly:
		'{'
			{ arglist_begin (); }
	;

rcurly:
		'}'
			{ $$ = arglist_end () - 1; }
	;

ClassInstanceCreationExpression:
		NEW ClassType '(' ArgumentList_opt ')'
			{ raise_error ("Creating class instances is not "
				       "implemented."); }
	;

ArgumentList:
		Expression
			{ parse_arglist_len = 1; }
	|	ArgumentList ',' Expression
			{ parse_arglist_len++; }
	;

ArgumentList_opt:
		/* EMPTY */
			{ parse_arglist_len = 0; }
	| ArgumentList
	;

ArrayCreationExpression:
		NEW PrimitiveType DimExprs Dims_opt
			{ raise_error ("Creating arrays is not implemented."); }
	|	NEW ClassOrInterfaceType DimExprs Dims_opt
			{ raise_error ("Creating arrays is not implemented."); }
	;

DimExprs:
		DimExpr
	|	DimExprs DimExpr
	;

DimExpr:
		'[' Expression ']'
	;

Dims:
		'[' ']'
			{ $$ = 1; }
	|	Dims '[' ']'
			{ $$ = $1 + 1; }
	;

Dims_opt:
		Dims
	|	/* EMPTY */
			{ $$ = 0; }
	;

FieldAccess:
		Primary '.' SimpleName
			{ java_emit_field_chain ($3.ptr, $3.length); }
	|	VARIABLE '.' SimpleName
			{ java_emit_field_chain ($3.ptr, $3.length); }
	/* Don't bother supporting super.fieldname.  */
	;

FuncStart:
		Name '('
			{ java_emit_dotted_name ($1); }
	;

MethodInvocation:
		FuncStart
			{ arglist_begin (); }
		ArgumentList_opt ')'
			{ expout_write_opcode (pstate, OP_FUNCALL);
			  expout_write_long (pstate, (LONGEST) arglist_end ());
			  expout_write_opcode (pstate, OP_FUNCALL); }
	|	Primary '.' SimpleName '(' ArgumentList_opt ')'
			{ raise_error ("Form of method invocation not "
				       "implemented"); }
	|	SUPER '.' SimpleName '(' ArgumentList_opt ')'
			{ raise_error ("Form of method invocation not "
				       "implemented"); }
	;

ArrayAccess:
		Name '[' Expression ']'
			{ java_emit_name_before_index ($1);
			  expout_write_opcode (pstate, BINOP_SUBSCRIPT); }
	|	VARIABLE '[' Expression ']'
			{ expout_write_opcode (pstate, BINOP_SUBSCRIPT); }
	|	PrimaryNoNewArray '[' Expression ']'
			{ expout_write_opcode (pstate, BINOP_SUBSCRIPT); }
	;

PostfixExpression:
		Primary
	|	Name
			{ java_emit_dotted_name ($1); }
	|	VARIABLE
		/* Already written by java_yylex.  */
	|	PostIncrementExpression
	|	PostDecrementExpression
	;

PostIncrementExpression:
		PostfixExpression INCREMENT
			{ expout_write_opcode (pstate, UNOP_POSTINCREMENT); }
	;

PostDecrementExpression:
		PostfixExpression DECREMENT
			{ expout_write_opcode (pstate, UNOP_POSTDECREMENT); }
	;

UnaryExpression:
		PreIncrementExpression
	|	PreDecrementExpression
	|	'+' UnaryExpression
	|	'-' UnaryExpression
			{ expout_write_opcode (pstate, UNOP_NEG); }
	|	'*' UnaryExpression
			{ expout_write_opcode (pstate, UNOP_IND); }
	|	UnaryExpressionNotPlusMinus
	;

PreIncrementExpression:
		INCREMENT UnaryExpression
			{ expout_write_opcode (pstate, UNOP_PREINCREMENT); }
	;

PreDecrementExpression:
		DECREMENT UnaryExpression
			{ expout_write_opcode (pstate, UNOP_PREDECREMENT); }
	;

UnaryExpressionNotPlusMinus:
		PostfixExpression
	|	'~' UnaryExpression
			{ expout_write_opcode (pstate, UNOP_COMPLEMENT); }
	|	'!' UnaryExpression
			{ expout_write_opcode (pstate, UNOP_LOGICAL_NOT); }
	|	CastExpression
	;

CastExpression:
		'(' PrimitiveType Dims_opt ')' UnaryExpression
			{ expout_write_opcode (pstate, UNOP_CAST);
			  expout_write_type (pstate,
					     java_array_type_of_rank ($2, $3));
			  expout_write_opcode (pstate, UNOP_CAST); }
	|	'(' Expression ')' UnaryExpressionNotPlusMinus
			{ java_emit_cast_from_parenthesised_type (); }
	|	'(' Name Dims ')' UnaryExpressionNotPlusMinus
			{ expout_write_opcode (pstate, UNOP_CAST);
			  expout_write_type (pstate,
					     java_array_type_of_rank
					       (java_class_type_by_name ($2), $3));
			  expout_write_opcode (pstate, UNOP_CAST); }
	;


MultiplicativeExpression:
		UnaryExpression
	|	MultiplicativeExpression '*' UnaryExpression
			{ expout_write_opcode (pstate, BINOP_MUL); }
	|	MultiplicativeExpression '/' UnaryExpression
			{ expout_write_opcode (pstate, BINOP_DIV); }
	|	MultiplicativeExpression '%' UnaryExpression
			{ expout_write_opcode (pstate, BINOP_REM); }
	;

AdditiveExpression:
		MultiplicativeExpression
	|	AdditiveExpression '+' MultiplicativeExpression
			{ expout_write_opcode (pstate, BINOP_ADD); }
	|	AdditiveExpression '-' MultiplicativeExpression
			{ expout_write_opcode (pstate, BINOP_SUB); }
	;

ShiftExpression:
		AdditiveExpression
	|	ShiftExpression LSH AdditiveExpression
			{ expout_write_opcode (pstate, BINOP_LSH); }
	|	ShiftExpression RSH AdditiveExpression
			{ expout_write_opcode (pstate, BINOP_RSH); }
	/* |	ShiftExpression >>> AdditiveExpression { FIXME } */
	;

RelationalExpression:
		ShiftExpression
	|	RelationalExpression '<' ShiftExpression
			{ expout_write_opcode (pstate, BINOP_LESS); }
	|	RelationalExpression '>' ShiftExpression
			{ expout_write_opcode (pstate, BINOP_GTR); }
	|	RelationalExpression LEQ ShiftExpression
			{ expout_write_opcode (pstate, BINOP_LEQ); }
	|	RelationalExpression GEQ ShiftExpression
			{ expout_write_opcode (pstate, BINOP_GEQ); }
	/* | RelationalExpresion INSTANCEOF ReferenceType { FIXME } */
	;

EqualityExpression:
		RelationalExpression
	|	EqualityExpression EQUAL RelationalExpression
			{ expout_write_opcode (pstate, BINOP_EQUAL); }
	|	EqualityExpression NOTEQUAL RelationalExpression
			{ expout_write_opcode (pstate, BINOP_NOTEQUAL); }
	;

AndExpression:
		EqualityExpression
	|	AndExpression '&' EqualityExpression
			{ expout_write_opcode (pstate, BINOP_BITWISE_AND); }
	;

ExclusiveOrExpression:
		AndExpression
	|	ExclusiveOrExpression '^' AndExpression
			{ expout_write_opcode (pstate, BINOP_BITWISE_XOR); }
	;
InclusiveOrExpression:
		ExclusiveOrExpression
	|	InclusiveOrExpression '|' ExclusiveOrExpression
			{ expout_write_opcode (pstate, BINOP_BITWISE_IOR); }
	;

ConditionalAndExpression:
		InclusiveOrExpression
	|	ConditionalAndExpression ANDAND InclusiveOrExpression
			{ expout_write_opcode (pstate, BINOP_LOGICAL_AND); }
	;

ConditionalOrExpression:
		ConditionalAndExpression
	|	ConditionalOrExpression OROR ConditionalAndExpression
			{ expout_write_opcode (pstate, BINOP_LOGICAL_OR); }
	;

ConditionalExpression:
		ConditionalOrExpression
	|	ConditionalOrExpression '?' Expression ':' ConditionalExpression
			{ expout_write_opcode (pstate, TERNOP_COND); }
	;

AssignmentExpression:
		ConditionalExpression
	|	Assignment
	;

Assignment:
		LeftHandSide '=' ConditionalExpression
			{ expout_write_opcode (pstate, BINOP_ASSIGN); }
	|	LeftHandSide ASSIGN_MODIFY ConditionalExpression
			{ expout_write_opcode (pstate, BINOP_ASSIGN_MODIFY);
			  expout_write_opcode (pstate, $2);
			  expout_write_opcode (pstate, BINOP_ASSIGN_MODIFY); }
	;

LeftHandSide:
		ForcedName
			{ java_emit_dotted_name ($1); }
	|	VARIABLE
		/* Already written by java_yylex.  */
	|	FieldAccess
	|	ArrayAccess
	;


Expression:
		AssignmentExpression
	;

%%

/* ------------------------------------------------------------------ */
/* Numbers.  */

static int
java_scan_number (const char *p, int len, int parsed_float,
		  union JAVA_YYSTYPE *putithere)
{
  struct kezarch *arch = parse_arch (pstate);
  if (parsed_float)
    {
      const char *suffix;
      if (!parse_float_text (p, len, &putithere->typed_val_float.dval,
			     &suffix))
	return ERROR;
      int suffix_len = (int) (p + len - suffix);
      if (suffix_len == 0)
	putithere->typed_val_float.type = parse_type (pstate)->double_type;
      else if (suffix_len == 1)
	{
	  if (tolower ((unsigned char) *suffix) == 'f')
	    putithere->typed_val_float.type = parse_type (pstate)->float_type;
	  else if (tolower ((unsigned char) *suffix) == 'd')
	    putithere->typed_val_float.type
	      = parse_type (pstate)->double_type;
	  else
	    return ERROR;
	}
      else
	return ERROR;
      return FLOATING_POINT_LITERAL;
    }

  ULONGEST n = 0;
  ULONGEST limit, limit_div_base;
  int c;
  int base = input_radix;
  struct type *type;

  /* Handle base-switching prefixes 0x, 0t, 0d, 0.  */
  if (p[0] == '0' && len > 2)
    switch (p[1])
      {
      case 'x':
      case 'X':
	p += 2;
	base = 16;
	len -= 2;
	break;
      case 't':
      case 'T':
      case 'd':
      case 'D':
	p += 2;
	base = 10;
	len -= 2;
	break;
      default:
	base = 8;
	break;
      }
  else if (p[0] == '0' && len > 1)
    base = 8;

  c = p[len - 1];
  limit = (ULONGEST) 0xffffffffffffffffULL;
  if (c == 'l' || c == 'L')
    {
      type = java_builtin_type (arch, java_type_long);
      len--;
    }
  else
    type = java_builtin_type (arch, java_type_int);
  limit_div_base = limit / (ULONGEST) base;

  while (--len >= 0)
    {
      c = *p++;
      if (c >= '0' && c <= '9')
	c -= '0';
      else if (c >= 'A' && c <= 'Z')
	c -= 'A' - 10;
      else if (c >= 'a' && c <= 'z')
	c -= 'a' - 10;
      else
	return ERROR;	/* Char not a digit.  */
      if (c >= base)
	return ERROR;
      if (n > limit_div_base
	  || (n *= base) > limit - c)
	raise_error ("Numeric constant too large");
      n += c;
    }

  /* If the type is bigger than a 32-bit signed integer can be, implicitly
     promote to the unsigned 64-bit type.  */
  if (type == java_builtin_type (arch, java_type_int)
      && n > (ULONGEST) 0x80000000)
    type = parse_type (pstate)->uint64_type;

  putithere->typed_val_int.val = (LONGEST) n;
  putithere->typed_val_int.type = type;
  return INTEGER_LITERAL;
}

/* ------------------------------------------------------------------ */
/* The lexer.  */

struct token
{
  const char *oper;
  int token;
  enum exp_opcode opcode;
};

static const struct token tokentab3[] =
{
  {">>=", ASSIGN_MODIFY, BINOP_RSH},
  {"<<=", ASSIGN_MODIFY, BINOP_LSH},
};

static const struct token tokentab2[] =
{
  {"+=", ASSIGN_MODIFY, BINOP_ADD},
  {"-=", ASSIGN_MODIFY, BINOP_SUB},
  {"*=", ASSIGN_MODIFY, BINOP_MUL},
  {"/=", ASSIGN_MODIFY, BINOP_DIV},
  {"%=", ASSIGN_MODIFY, BINOP_REM},
  {"|=", ASSIGN_MODIFY, BINOP_BITWISE_IOR},
  {"&=", ASSIGN_MODIFY, BINOP_BITWISE_AND},
  {"^=", ASSIGN_MODIFY, BINOP_BITWISE_XOR},
  {"++", INCREMENT, BINOP_END},
  {"--", DECREMENT, BINOP_END},
  {"&&", ANDAND, BINOP_END},
  {"||", OROR, BINOP_END},
  {"<<", LSH, BINOP_END},
  {">>", RSH, BINOP_END},
  {"==", EQUAL, BINOP_END},
  {"!=", NOTEQUAL, BINOP_END},
  {"<=", LEQ, BINOP_END},
  {">=", GEQ, BINOP_END},
};

/* The text of the last string literal.  */
static std::string string_text;

/* Classify the name TOKSTART of NAMELEN characters.  */
static int
classify_name (const char *tokstart, int namelen)
{
  static const struct
  {
    const char *name;
    int token;
    int value;
  } keywords[] = {
    {"int", INT, 0}, {"new", NEW, 0}, {"long", LONG, 0}, {"byte", BYTE, 0},
    {"char", CHAR, 0}, {"true", BOOLEAN_LITERAL, 1}, {"short", SHORT, 0},
    {"false", BOOLEAN_LITERAL, 0}, {"super", SUPER, 0}, {"float", FLOAT, 0},
    {"double", DOUBLE, 0}, {"boolean", BOOLEAN, 0},
  };
  for (const auto &k : keywords)
    if ((int) strlen (k.name) == namelen
	&& strncmp (tokstart, k.name, namelen) == 0)
      {
	java_yylval.lval = k.value;
	return k.token;
      }

  java_yylval.sval.ptr = tokstart;
  java_yylval.sval.length = namelen;

  if (*tokstart == '$')
    {
      expout_write_dollar_variable (pstate, java_yylval.sval);
      return VARIABLE;
    }

  /* Input names that aren't symbols but ARE valid hex numbers, when the
     input radix permits them, can be names or numbers depending on the
     parse.  Note we support radixes > 16 here.  */
  if (((tokstart[0] >= 'a' && tokstart[0] < 'a' + (int) input_radix - 10)
       || (tokstart[0] >= 'A'
	   && tokstart[0] < 'A' + (int) input_radix - 10)))
    {
      union JAVA_YYSTYPE newlval;
      if (java_scan_number (tokstart, namelen, 0, &newlval)
	  == INTEGER_LITERAL)
	return NAME_OR_INT;
    }
  return IDENTIFIER;
}

static int
java_yylex (void)
{
  int c;
  int namelen;
  const char *tokstart;

retry:
  parse_lex_previous = parse_lex_cursor;
  tokstart = parse_lex_cursor;

  for (const auto &t : tokentab3)
    if (strncmp (tokstart, t.oper, 3) == 0)
      {
	parse_lex_cursor += 3;
	java_yylval.opcode = t.opcode;
	return t.token;
      }
  for (const auto &t : tokentab2)
    if (strncmp (tokstart, t.oper, 2) == 0)
      {
	parse_lex_cursor += 2;
	java_yylval.opcode = t.opcode;
	return t.token;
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
	/* We either have a character constant ('0' or '\177' for
	   example) or we have a quoted symbol reference ('foo(int,int)'
	   in C++ for example).  */
	const char *p = tokstart + 1;
	if (*p == '\\')
	  {
	    p++;
	    c = escape_sequence_parse (parse_arch (pstate), &p);
	  }
	else if (*p == '\'')
	  raise_error ("Empty character constant");
	else if (*p == '\0')
	  raise_error ("Unmatched single quote");
	else
	  c = (unsigned char) *p++;
	java_yylval.typed_val_int.val = c;
	java_yylval.typed_val_int.type
	  = java_builtin_type (parse_arch (pstate), java_type_char);
	if (*p == '\'')
	  {
	    parse_lex_cursor = p + 1;
	    return INTEGER_LITERAL;
	  }
	const char *end = skip_quoted_word (tokstart);
	if (end - tokstart < 3)
	  raise_error ("Invalid character constant");
	if (end[-1] != '\'')
	  raise_error ("Unmatched single quote");
	parse_lex_cursor = end;
	return classify_name (tokstart + 1, (int) (end - tokstart) - 2);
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
	int got_dot = 0, got_e = 0, toktype;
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
	    /* This test includes !hex because 'e' is a valid hex digit
	       and thus does not indicate a floating point number when
	       the radix is hex.  */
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
	    /* We will take any letters or digits.  java_scan_number will
	       complain if past the radix, or if L or U are not final.  */
	    else if ((*p < '0' || *p > '9')
		     && ((*p < 'a' || *p > 'z')
			 && (*p < 'A' || *p > 'Z')))
	      break;
	  }
	toktype = java_scan_number (tokstart, p - tokstart,
				    got_dot | got_e, &java_yylval);
	if (toktype == ERROR)
	  {
	    std::string err (tokstart, p - tokstart);
	    raise_error ("Invalid number \"%s\"", err.c_str ());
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

    case '"':
      {
	/* Build the debugger's internal form of the input string in
	   string_text.  */
	const char *p = tokstart + 1;
	string_text.clear ();
	for (;;)
	  {
	    c = *p;
	    if (c == '\\')
	      {
		p++;
		c = escape_sequence_parse (parse_arch (pstate), &p);
		if (c != -1)
		  string_text += (char) c;
	      }
	    else if (c == '\0')
	      raise_error ("Unterminated string in expression");
	    else if (c == '"')
	      break;
	    else
	      {
		string_text += (char) c;
		p++;
	      }
	  }
	parse_lex_cursor = p + 1;
	java_yylval.sval.ptr = string_text.c_str ();
	java_yylval.sval.length = (int) string_text.size ();
	return STRING_LITERAL;
      }
    }

  if (!(c == '_' || c == '$' || (c >= 'a' && c <= 'z')
	|| (c >= 'A' && c <= 'Z')))
    /* We must have come across a bad character (e.g. ';').  */
    raise_error ("Invalid character '%c' in expression", c);

  /* It's a name.  See how long it is.  */
  namelen = 0;
  for (c = tokstart[namelen];
       (c == '_' || c == '$' || (c >= '0' && c <= '9')
	|| (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '<');)
    {
      if (c == '<')
	{
	  int i = namelen;
	  while (tokstart[++i] && tokstart[i] != '>');
	  if (tokstart[i] == '>')
	    namelen = i;
	}
      c = tokstart[++namelen];
    }

  /* The token "if" terminates the expression and is NOT removed from the
     input stream.  */
  if (namelen == 2 && tokstart[0] == 'i' && tokstart[1] == 'f')
    return 0;

  parse_lex_cursor += namelen;
  return classify_name (tokstart, namelen);
}

/* ------------------------------------------------------------------ */
/* Names.  */

static struct type *
java_class_type_by_name (struct stoken name)
{
  std::string tmp (name.ptr, name.length);
  struct type *type = java_class_lookup (tmp.c_str (), parse_context_block);
  if (type == nullptr || TYPE_CODE (type) != TYPE_CODE_STRUCT)
    raise_error ("No class named `%s'", tmp.c_str ());
  return type;
}

/* Write NAME as a variable when it names one; 1 when it did.  */
static int
java_emit_variable (const char *name, int length)
{
  std::string tmp (name, length);
  struct symbol *sym = lookup_symbol (tmp.c_str (), parse_context_block,
				      VAR_DOMAIN, nullptr);
  if (sym != nullptr && SYMBOL_CLASS (sym) != LOC_TYPEDEF)
    {
      if (symbol_read_needs_frame (sym))
	{
	  if (parse_innermost_block == nullptr
	      || block_contains (symbol_lookup_block, parse_innermost_block))
	    parse_innermost_block = symbol_lookup_block;
	}
      expout_write_opcode (pstate, OP_VAR_VALUE);
      expout_write_block (pstate, nullptr);
      expout_write_symbol (pstate, sym);
      expout_write_opcode (pstate, OP_VAR_VALUE);
      return 1;
    }
  return 0;
}

static void
java_emit_field_chain (const char *name, int length)
{
  const char *end = name + length;
  while (name < end)
    {
      const char *dot = (const char *) memchr (name, '.', end - name);
      const char *stop = dot != nullptr ? dot : end;
      struct stoken token;
      token.ptr = name;
      token.length = (int) (stop - name);
      expout_write_opcode (pstate, STRUCTOP_PTR);
      expout_write_string (pstate, token);
      expout_write_opcode (pstate, STRUCTOP_PTR);
      name = stop + (dot != nullptr ? 1 : 0);
    }
}

static void
java_emit_dotted_name (struct stoken name)
{
  const char *dot = (const char *) memchr (name.ptr, '.', name.length);
  if (dot == nullptr)
    {
      if (java_emit_variable (name.ptr, name.length))
	return;
      std::string tmp (name.ptr, name.length);
      struct type *type = java_class_lookup (tmp.c_str (),
					     parse_context_block);
      if (type != nullptr)
	{
	  expout_write_opcode (pstate, OP_TYPE);
	  expout_write_type (pstate, type);
	  expout_write_opcode (pstate, OP_TYPE);
	  return;
	}
      struct bound_minimal_symbol msymbol = minsym_lookup_name (tmp.c_str ());
      if (msymbol.minsym != nullptr)
	expout_write_minsym (pstate, msymbol.minsym, msymbol.objfile);
      else if (!any_objfile_has_full_symbols ()
	       && !any_objfile_has_partial_symbols ())
	raise_error ("No symbol table is loaded.  Use the \"file\" command");
      else
	raise_error ("No symbol \"%s\" in current context.", tmp.c_str ());
      return;
    }

  /* A variable followed by fields.  */
  if (java_emit_variable (name.ptr, (int) (dot - name.ptr)))
    {
      java_emit_field_chain (dot + 1, name.length
				      - (int) (dot - name.ptr) - 1);
      return;
    }

  /* The longest... no: successively longer prefixes as class names.  */
  const char *end = name.ptr + name.length;
  const char *p = dot;
  struct type *type = nullptr;
  for (;;)
    {
      std::string prefix (name.ptr, p - name.ptr);
      type = java_class_lookup (prefix.c_str (), parse_context_block);
      if (type != nullptr)
	break;
      if (p == end)
	break;
      const char *next = (const char *) memchr (p + 1, '.', end - p - 1);
      p = next != nullptr ? next : end;
    }
  if (type == nullptr)
    raise_error ("unknown type `%.*s'", name.length, name.ptr);
  if (p == end)
    {
      expout_write_opcode (pstate, OP_TYPE);
      expout_write_type (pstate, type);
      expout_write_opcode (pstate, OP_TYPE);
      return;
    }
  /* A static member of the class, then fields.  */
  const char *member = p + 1;
  const char *member_end = (const char *) memchr (member, '.', end - member);
  if (member_end == nullptr)
    member_end = end;
  struct stoken token;
  token.ptr = member;
  token.length = (int) (member_end - member);
  expout_write_opcode (pstate, OP_SCOPE);
  expout_write_type (pstate, type);
  expout_write_string (pstate, token);
  expout_write_opcode (pstate, OP_SCOPE);
  if (member_end != end)
    java_emit_field_chain (member_end + 1, (int) (end - member_end - 1));
}

/* The index is already written: write NAME in front of it.  */
static void
java_emit_name_before_index (struct stoken name)
{
  struct expression *expr = pstate->expout;
  int end = (int) pstate->expout_ptr;
  expr->nelts = end;
  int index_len = subexp_length (expr, end);
  std::vector<union exp_element> index (expr->elts + end - index_len,
					expr->elts + end);
  pstate->expout_ptr = end - index_len;
  java_emit_dotted_name (name);
  expout_reserve (pstate, index_len);
  for (union exp_element &e : index)
    expout_write_element (pstate, &e);
}

/* "(" Expression ")" operand: the expression must be a type.  */
static void
java_emit_cast_from_parenthesised_type (void)
{
  struct expression *expr = pstate->expout;
  int end = (int) pstate->expout_ptr;
  expr->nelts = end;
  int operand_len = subexp_length (expr, end);
  int type_end = end - operand_len;
  if (type_end < 3 || expr->elts[type_end - 1].opcode != OP_TYPE
      || expr->elts[type_end - 3].opcode != OP_TYPE)
    raise_error ("Invalid cast expression");
  struct type *type = expr->elts[type_end - 2].type;
  std::vector<union exp_element> operand (expr->elts + type_end,
					  expr->elts + end);
  pstate->expout_ptr = type_end - 3;
  for (union exp_element &e : operand)
    expout_write_element (pstate, &e);
  if (TYPE_CODE (type) == TYPE_CODE_STRUCT)
    type = pointer_type_to (type);
  expout_write_opcode (pstate, UNOP_CAST);
  expout_write_type (pstate, type);
  expout_write_opcode (pstate, UNOP_CAST);
}

/* ------------------------------------------------------------------ */
/* The entry points.  */

static void
parse_state_cleanup (void *)
{
  delete joined_names;
  joined_names = nullptr;
}

static void
restore_debug_flag (void *arg)
{
  java_yydebug = (int) (intptr_t) arg;
}

int
java_parse (void)
{
  struct parser_state *par_state = current_parser_state;
  kez_assert (par_state != NULL);
  struct cleanup *back_to = cleanup_push_zero_pointer (&current_parser_state);
  cleanup_push (restore_debug_flag, (void *) (intptr_t) java_yydebug);
  java_yydebug = parser_debug_flag;
  delete joined_names;
  joined_names = new std::deque<std::string> ();
  cleanup_push (parse_state_cleanup, nullptr);
  int result = java_yyparse ();
  cleanup_run_to (back_to);
  return result;
}

void
java_parse_error (const char *message)
{
  if (parse_lex_previous)
    parse_lex_cursor = parse_lex_previous;
  if (message != nullptr)
    raise_error ("%s: near `%s'", message, parse_lex_cursor);
  raise_error ("error in expression, near `%s'", parse_lex_cursor);
}

static void
java_yyerror (const char *msg)
{
  java_parse_error (msg);
}
