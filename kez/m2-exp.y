/* The expression parser of Modula-2: a hand-written lexer (upper-case
   keywords and standard procedures, number suffixes H, B and C) and an
   LALR(1) grammar that writes expression elements in postfix order.
   Literals are CARDINAL except directly under a unary minus.

   One parse runs at a time; the lexer keeps its state in this file and
   m2_parse resets it.  */

%{

#include "defs.h"
#include "m2-lang.h"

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
#define parse_m2_type(ps) modula2_types ((ps)->expout->arch)
#define parse_language(ps) ((ps)->expout->language)
#define parse_arch(ps) ((ps)->expout->arch)

/* Parser stack: 200 entries at first, doubled up to 10000.  */
#define YYINITDEPTH 200
#define YYMAXDEPTH 10000
#define YYSTYPE_IS_TRIVIAL 1
#define YYDEBUG 1
#define YYFPRINTF parser_fprintf

static int m2_yylex (void);
static void m2_yyerror (const char *msg);

/* -1 while the operand of a unary minus is read, else 1.  */
static int number_sign = 1;

%}

%define api.prefix {m2_yy}

/* The grammar has no conflicts; a new one fails the build.  */
%expect 0

%union
  {
    LONGEST lval;
    ULONGEST ulval;
    double dval;
    struct symbol *sym;
    struct type *tval;
    struct stoken sval;
    int voidval;
    const struct block *bval;
    enum exp_opcode opcode;
  }

%type <voidval> exp type_exp start set
%type <voidval> variable
%type <tval> type
%type <bval> block
%type <sym> fblock
%type <voidval> arglist not_exp

%token <lval> INT HEX ERROR
%token <ulval> UINT M2_TRUE M2_FALSE CHAR
%token <dval> FLOAT

%token <sval> STRING
%token <sval> NAME BLOCKNAME IDENT VARNAME
%token <sval> TYPENAME

%token SIZE CAP ORD HIGH ABS MIN_FUNC MAX_FUNC FLOAT_FUNC VAL CHR ODD TRUNC
%token TSIZE
%token INC DEC INCL EXCL

%token COLONCOLON
%token <sval> INTERNAL_VAR

%left ','
%left ABOVE_COMMA
%nonassoc ASSIGN
%left '<' '>' LEQ GEQ '=' NOTEQUAL '#' IN
%left OROR
%left LOGICAL_AND '&'
%left '@'
%left '+' '-'
%left '*' '/' DIV MOD
%right UNARY
%right '^' DOT '[' '('
%right NOT '~'
%left COLONCOLON QID
%token <lval> QID

%%

start   :	exp
	|	type_exp
	;

type_exp:	type
			{ expout_write_opcode (pstate, OP_TYPE);
			  expout_write_type (pstate, $1);
			  expout_write_opcode (pstate, OP_TYPE); }
	;

/* Expressions */

exp     :       exp '^'
			{ expout_write_opcode (pstate, UNOP_IND); }
	;

exp	:	'-'
			{ number_sign = -1; }
		exp    %prec UNARY
			{ number_sign = 1;
			  expout_write_opcode (pstate, UNOP_NEG); }
	;

exp	:	'+' exp    %prec UNARY
			{ expout_write_opcode (pstate, UNOP_PLUS); }
	;

exp	:	not_exp exp %prec UNARY
			{ expout_write_opcode (pstate, UNOP_LOGICAL_NOT); }
	;

not_exp	:	NOT
			{ $$ = 0; }
	|	'~'
			{ $$ = 0; }
	;

exp	:	CAP '(' exp ')'
			{ expout_write_opcode (pstate, UNOP_CAP); }
	;

exp	:	ORD '(' exp ')'
			{ expout_write_opcode (pstate, UNOP_ORD); }
	;

exp	:	ABS '(' exp ')'
			{ expout_write_opcode (pstate, UNOP_ABS); }
	;

exp	: 	HIGH '(' exp ')'
			{ expout_write_opcode (pstate, UNOP_HIGH); }
	;

exp 	:	MIN_FUNC '(' type ')'
			{ expout_write_opcode (pstate, UNOP_MIN);
			  expout_write_type (pstate, $3);
			  expout_write_opcode (pstate, UNOP_MIN); }
	;

exp	: 	MAX_FUNC '(' type ')'
			{ expout_write_opcode (pstate, UNOP_MAX);
			  expout_write_type (pstate, $3);
			  expout_write_opcode (pstate, UNOP_MAX); }
	;

exp	:	FLOAT_FUNC '(' exp ')'
			{ expout_write_opcode (pstate, UNOP_FLOAT); }
	;

exp	:	VAL '(' type ',' exp ')'
			{ expout_write_opcode (pstate, BINOP_VAL);
			  expout_write_type (pstate, $3);
			  expout_write_opcode (pstate, BINOP_VAL); }
	;

exp	:	CHR '(' exp ')'
			{ expout_write_opcode (pstate, UNOP_CHR); }
	;

exp	:	ODD '(' exp ')'
			{ expout_write_opcode (pstate, UNOP_ODD); }
	;

exp	:	TRUNC '(' exp ')'
			{ expout_write_opcode (pstate, UNOP_TRUNC); }
	;

exp	:	TSIZE '(' exp ')'
			{ expout_write_opcode (pstate, UNOP_SIZEOF); }
	;

exp	:	SIZE exp       %prec UNARY
			{ expout_write_opcode (pstate, UNOP_SIZEOF); }
	;

exp	:	INC '(' exp ')'
			{ expout_write_opcode (pstate, UNOP_PREINCREMENT); }
	;

exp	:	INC '(' exp ',' exp ')'
			{ expout_write_opcode (pstate, BINOP_ASSIGN_MODIFY);
			  expout_write_opcode (pstate, BINOP_ADD);
			  expout_write_opcode (pstate, BINOP_ASSIGN_MODIFY); }
	;

exp	:	DEC '(' exp ')'
			{ expout_write_opcode (pstate, UNOP_PREDECREMENT);}
	;

exp	:	DEC '(' exp ',' exp ')'
			{ expout_write_opcode (pstate, BINOP_ASSIGN_MODIFY);
			  expout_write_opcode (pstate, BINOP_SUB);
			  expout_write_opcode (pstate, BINOP_ASSIGN_MODIFY); }
	;

exp	:	exp DOT NAME
			{ expout_write_opcode (pstate, STRUCTOP_STRUCT);
			  expout_write_string (pstate, $3);
			  expout_write_opcode (pstate, STRUCTOP_STRUCT); }
	;

exp	:	set
	;

exp	:	exp IN set
			{ raise_error ("Sets are not implemented."); }
	;

exp	:	INCL '(' exp ',' exp ')'
			{ raise_error ("Sets are not implemented."); }
	;

exp	:	EXCL '(' exp ',' exp ')'
			{ raise_error ("Sets are not implemented."); }
	;

set	:	'{' arglist '}'
			{ raise_error ("Sets are not implemented."); }
	|	type '{' arglist '}'
			{ raise_error ("Sets are not implemented."); }
	;


/* Modula-2 array subscript notation [a,b,c...].  Brackets take exactly
   one expression.  */
exp     :       exp '[' exp ']'
			{ expout_write_opcode (pstate, BINOP_SUBSCRIPT); }
	;

exp	:	exp '('
			/* This is to save the value of arglist_len
			   being accumulated by an outer function call.  */
			{ arglist_begin (); }
		arglist ')'	%prec DOT
			{ expout_write_opcode (pstate, OP_FUNCALL);
			  expout_write_long (pstate, (LONGEST) arglist_end ());
			  expout_write_opcode (pstate, OP_FUNCALL); }
	;

arglist	:
			{ $$ = 0; }
	;

arglist	:	exp
			{ parse_arglist_len = 1; $$ = 0; }
	;

arglist	:	arglist ',' exp   %prec ABOVE_COMMA
			{ parse_arglist_len++; $$ = 0; }
	;

/* The debugger's own construct */
exp	:	'{' type '}' exp  %prec UNARY
			{ expout_write_opcode (pstate, UNOP_MEMVAL);
			  expout_write_type (pstate, $2);
			  expout_write_opcode (pstate, UNOP_MEMVAL); }
	;

exp     :       type '(' exp ')' %prec UNARY
			{ expout_write_opcode (pstate, UNOP_CAST);
			  expout_write_type (pstate, $1);
			  expout_write_opcode (pstate, UNOP_CAST); }
	;

exp	:	'(' exp ')'
			{ }
	;

/* Binary operators in order of decreasing precedence.  Note that some
   of these operators are overloaded!  (ie. sets) */

/* The debugger's own construct */
exp	:	exp '@' exp
			{ expout_write_opcode (pstate, BINOP_REPEAT); }
	;

exp	:	exp '*' exp
			{ expout_write_opcode (pstate, BINOP_MUL); }
	;

exp	:	exp '/' exp
			{ expout_write_opcode (pstate, BINOP_DIV); }
	;

exp     :       exp DIV exp
			{ expout_write_opcode (pstate, BINOP_INTDIV); }
	;

exp	:	exp MOD exp
			{ expout_write_opcode (pstate, BINOP_REM); }
	;

exp	:	exp '+' exp
			{ expout_write_opcode (pstate, BINOP_ADD); }
	;

exp	:	exp '-' exp
			{ expout_write_opcode (pstate, BINOP_SUB); }
	;

exp	:	exp '=' exp
			{ expout_write_opcode (pstate, BINOP_EQUAL); }
	;

exp	:	exp NOTEQUAL exp
			{ expout_write_opcode (pstate, BINOP_NOTEQUAL); }
	|       exp '#' exp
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

exp	:	exp LOGICAL_AND exp
			{ expout_write_opcode (pstate, BINOP_LOGICAL_AND); }
	;

exp	:	exp OROR exp
			{ expout_write_opcode (pstate, BINOP_LOGICAL_OR); }
	;

exp	:	exp ASSIGN exp
			{ expout_write_opcode (pstate, BINOP_ASSIGN); }
	;


/* Constants */

exp	:	M2_TRUE
			{ expout_write_opcode (pstate, OP_BOOL);
			  expout_write_long (pstate, (LONGEST) $1);
			  expout_write_opcode (pstate, OP_BOOL); }
	;

exp	:	M2_FALSE
			{ expout_write_opcode (pstate, OP_BOOL);
			  expout_write_long (pstate, (LONGEST) $1);
			  expout_write_opcode (pstate, OP_BOOL); }
	;

exp	:	INT
			{ expout_write_opcode (pstate, OP_LONG);
			  expout_write_type (pstate, parse_m2_type (pstate)->integer);
			  expout_write_long (pstate, (LONGEST) $1);
			  expout_write_opcode (pstate, OP_LONG); }
	;

exp	:	UINT
			{ expout_write_opcode (pstate, OP_LONG);
			  expout_write_type (pstate,
					     parse_m2_type (pstate)->cardinal);
			  expout_write_long (pstate, (LONGEST) $1);
			  expout_write_opcode (pstate, OP_LONG); }
	;

exp	:	CHAR
			{ expout_write_opcode (pstate, OP_LONG);
			  expout_write_type (pstate,
					     parse_m2_type (pstate)->char_type);
			  expout_write_long (pstate, (LONGEST) $1);
			  expout_write_opcode (pstate, OP_LONG); }
	;


exp	:	FLOAT
			{ expout_write_opcode (pstate, OP_DOUBLE);
			  expout_write_type (pstate, parse_m2_type (pstate)->real);
			  expout_write_double (pstate, $1);
			  expout_write_opcode (pstate, OP_DOUBLE); }
	;

exp	:	variable
	;

exp	:	SIZE '(' type ')'	%prec UNARY
			{ expout_write_opcode (pstate, OP_LONG);
			  expout_write_type (pstate, parse_type (pstate)->int_type);
			  expout_write_long (pstate, (LONGEST) TYPE_LENGTH ($3));
			  expout_write_opcode (pstate, OP_LONG); }
	;

exp	:	STRING
			{ expout_write_opcode (pstate, OP_M2_STRING);
			  expout_write_string (pstate, $1);
			  expout_write_opcode (pstate, OP_M2_STRING); }
	;

/* This will be used for extensions later.  Like adding modules.  */
block	:	fblock
			{ $$ = symbol_block_value ($1); }
	;

fblock	:	BLOCKNAME
			{ struct symbol *sym
			    = lookup_symbol (token_to_string ($1),
					     parse_context_block, VAR_DOMAIN,
					     nullptr);
			  $$ = sym; }
	;


/* The debugger's scope operator */
fblock	:	block COLONCOLON BLOCKNAME
			{ struct symbol *tem
			    = lookup_symbol (token_to_string ($3), $1,
					     VAR_DOMAIN, nullptr);
			  if (!tem || SYMBOL_CLASS (tem) != LOC_BLOCK)
			    raise_error ("No function \"%s\" in specified "
					 "context.", token_to_string ($3));
			  $$ = tem; }
	;

/* Useful for assigning to PROCEDURE variables */
variable:	fblock
			{ expout_write_opcode (pstate, OP_VAR_VALUE);
			  expout_write_block (pstate, nullptr);
			  expout_write_symbol (pstate, $1);
			  expout_write_opcode (pstate, OP_VAR_VALUE); }
	;

/* A convenience ($foo) variable */
variable:	INTERNAL_VAR
			{ $$ = 0; }
	;

/* The debugger's scope operator */
variable:	block COLONCOLON NAME
			{ struct symbol *sym;
			  sym = lookup_symbol (token_to_string ($3), $1,
					       VAR_DOMAIN, nullptr);
			  if (sym == nullptr)
			    raise_error ("No symbol \"%s\" in specified "
					 "context.", token_to_string ($3));
			  if (symbol_read_needs_frame (sym))
			    {
			      if (parse_innermost_block == nullptr
				  || block_contains (symbol_lookup_block,
						     parse_innermost_block))
				parse_innermost_block = symbol_lookup_block;
			    }
			  expout_write_opcode (pstate, OP_VAR_VALUE);
			  expout_write_block (pstate, symbol_lookup_block);
			  expout_write_symbol (pstate, sym);
			  expout_write_opcode (pstate, OP_VAR_VALUE); }
	;

/* Base case for variables.  */
variable:	NAME
			{ struct symbol *sym;
			  struct field_of_this_result is_a_field_of_this;
			  memset (&is_a_field_of_this, 0,
				  sizeof is_a_field_of_this);
			  std::string name = token_to_string ($1);
			  sym = lookup_symbol (name.c_str (),
					       parse_context_block,
					       VAR_DOMAIN,
					       &is_a_field_of_this);
			  if (sym)
			    {
			      if (symbol_read_needs_frame (sym))
				{
				  if (parse_innermost_block == nullptr
				      || block_contains (symbol_lookup_block,
							 parse_innermost_block))
				    parse_innermost_block
				      = symbol_lookup_block;
				}
			      expout_write_opcode (pstate, OP_VAR_VALUE);
			      expout_write_block (pstate, nullptr);
			      expout_write_symbol (pstate, sym);
			      expout_write_opcode (pstate, OP_VAR_VALUE);
			    }
			  else
			    {
			      struct bound_minimal_symbol msymbol
				= minsym_lookup_name (name.c_str ());
			      if (msymbol.minsym != nullptr)
				expout_write_minsym (pstate, msymbol.minsym,
						     msymbol.objfile);
			      else if (!any_objfile_has_full_symbols ()
				       && !any_objfile_has_partial_symbols ())
				raise_error ("No symbol table is loaded.  "
					     "Use the \"symbol-file\" "
					     "command.");
			      else
				raise_error ("No symbol \"%s\" in current "
					     "context.", name.c_str ());
			    }
			}
	;

type
	:	TYPENAME
			{ $$ = type_lookup_by_name (parse_language (pstate),
						    parse_arch (pstate),
						    token_to_string ($1),
						    parse_context_block, 0); }

	;

%%

/* ------------------------------------------------------------------ */
/* Numbers.  */

/* Take care of parsing a number (anything that starts with a digit).
   Set the token value and return its kind.  */
static int
parse_number (const char *p, int olen)
{
  const char *end = p + olen;
  LONGEST n = 0;
  LONGEST prevn = 0;
  int len = olen;
  int unsigned_p = number_sign == 1 ? 1 : 0;
  int c;
  int base = input_radix;

  int ischar = 0;
  switch (p[len - 1])
    {
    case 'H':
      base = 16;
      len--;
      break;
    case 'B':
      base = 8;
      len--;
      break;
    case 'C':
      base = 8;
      ischar = 1;
      len--;
      break;
    default:
      break;
    }

  /* A "." anywhere makes the token a floating constant.  */
  for (c = 0; c < len; c++)
    if (p[c] == '.')
      {
	if (base == 10)
	  {
	    std::string text (p, olen);
	    m2_yylval.dval = atof (text.c_str ());
	    return FLOAT;
	  }
	raise_error ("Floating point numbers must be base 10.");
      }
  if (base == 10)
    for (c = 0; c < len; c++)
      if (!isdigit ((unsigned char) p[c]))
	raise_error ("Invalid digit '%c' in number.", p[c]);

  while (len-- > 0)
    {
      c = *p++;
      int i;
      if (c >= '0' && c <= '9')
	i = c - '0';
      else if (base == 16 && c >= 'A' && c <= 'F')
	i = c - 'A' + 10;
      else
	{
	  std::string text (end - olen, olen);
	  raise_error ("Invalid number \"%s\".", text.c_str ());
	}
      if (base == 8 && (c == '8' || c == '9'))
	raise_error ("Invalid digit '%c' in octal number.", c);
      if (i >= base)
	{
	  std::string text (end - olen, olen);
	  raise_error ("Invalid number \"%s\".", text.c_str ());
	}
      n = (LONGEST) ((ULONGEST) n * base + i);
      if (range_check_mode != range_check_off && i != 0
	  && (ULONGEST) prevn * base != 0)
	{
	  if (unsigned_p)
	    {
	      if ((uint32_t) prevn >= (uint32_t) n)
		range_error_report ("Overflow on numeric constant.");
	    }
	  else if (-prevn <= -n)
	    range_error_report ("Overflow on numeric constant.");
	}
      prevn = n;
    }

  if (ischar)
    {
      m2_yylval.ulval = n;
      return CHAR;
    }
  if (unsigned_p)
    {
      m2_yylval.ulval = n;
      return UINT;
    }
  m2_yylval.lval = n;
  return INT;
}

/* ------------------------------------------------------------------ */
/* The lexer.  */

struct token
{
  const char *name;
  int token;
};

static const struct token tokentab2[] =
{
  { "<>", NOTEQUAL },
  { ":=", ASSIGN },
  { "<=", LEQ },
  { ">=", GEQ },
  { "::", COLONCOLON },
};

static const struct token keytab[] =
{
  {"OR", OROR},
  {"IN", IN},
  {"AND", LOGICAL_AND},
  {"ABS", ABS},
  {"CHR", CHR},
  {"DEC", DEC},
  {"NOT", NOT},
  {"DIV", DIV},
  {"INC", INC},
  {"MAX", MAX_FUNC},
  {"MIN", MIN_FUNC},
  {"MOD", MOD},
  {"ODD", ODD},
  {"CAP", CAP},
  {"ORD", ORD},
  {"VAL", VAL},
  {"EXCL", EXCL},
  {"HIGH", HIGH},
  {"INCL", INCL},
  {"SIZE", SIZE},
  {"FLOAT", FLOAT_FUNC},
  {"TRUNC", TRUNC},
  {"TSIZE", SIZE},
};

/* The text of the last string literal.  */
static std::string string_text;

static int
m2_yylex (void)
{
  int c;
  int namelen;
  const char *tokstart;
  char quote;

retry:
  parse_lex_previous = parse_lex_cursor;
  tokstart = parse_lex_cursor;

  for (const auto &t : tokentab2)
    if (strncmp (t.name, tokstart, 2) == 0)
      {
	parse_lex_cursor += 2;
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
      if (parse_lex_cursor[1] >= '0' && parse_lex_cursor[1] <= '9')
	break;			/* Falls into number code.  */
      parse_lex_cursor++;
      return DOT;

    /* These are character tokens that appear as-is in the YACC
       grammar.  */
    case '+':
    case '-':
    case '*':
    case '/':
    case '^':
    case '<':
    case '>':
    case '[':
    case ']':
    case '=':
    case '{':
    case '}':
    case '#':
    case '@':
    case '~':
    case '&':
      parse_lex_cursor++;
      return c;

    case '\'':
    case '"':
      {
	quote = c;
	for (namelen = 1; (c = tokstart[namelen]) != quote && c != '\0';
	     namelen++)
	  if (c == '\\' && tokstart[namelen + 1] != '\0')
	    {
	      /* The backslash keeps the character after it, or up to three
		 digits, from ending the text.  */
	      namelen++;
	      for (int digits = 1;
		   digits < 3 && isdigit ((unsigned char) tokstart[namelen])
		   && isdigit ((unsigned char) tokstart[namelen + 1]);
		   digits++)
		namelen++;
	    }
	if (c != quote)
	  raise_error ("Unterminated string or character constant.");
	m2_yylval.sval.ptr = tokstart + 1;
	m2_yylval.sval.length = namelen - 1;
	parse_lex_cursor += namelen + 1;

	if (namelen == 2)	/* Single character.  */
	  {
	    m2_yylval.ulval = (ULONGEST) (LONGEST) (signed char) tokstart[1];
	    return CHAR;
	  }
	string_text.assign (tokstart + 1, namelen - 1);
	m2_yylval.sval.ptr = string_text.c_str ();
	m2_yylval.sval.length = namelen - 1;
	return STRING;
      }
    }

  /* Is it a number?  A '.' reaches here only when a digit follows it
     (see case '.' above): it starts a floating constant.  */
  if ((c >= '0' && c <= '9') || c == '.')
    {
      /* It's a number.  */
      int got_dot = c == '.', got_e = 0;
      const char *p = tokstart;
      int toktype;

      for (++p;; ++p)
	{
	  if (!got_e && (*p == 'e' || *p == 'E'))
	    got_dot = got_e = 1;
	  else if (!got_dot && *p == '.')
	    got_dot = 1;
	  else if (got_e && (p[-1] == 'e' || p[-1] == 'E')
		   && (*p == '-' || *p == '+'))
	    /* This is the sign of the exponent, not the end of the
	       number.  */
	    continue;
	  else if ((*p < '0' || *p > '9') && (*p < 'A' || *p > 'F')
		   && *p != 'H')
	    break;
	}
      toktype = parse_number (tokstart, p - tokstart);
      if (toktype == ERROR)
	{
	  std::string err (tokstart, p - tokstart);
	  raise_error ("Invalid number \"%s\".", err.c_str ());
	}
      parse_lex_cursor = p;
      return toktype;
    }

  if (!(c == '_' || c == '$' || (c >= 'a' && c <= 'z')
	|| (c >= 'A' && c <= 'Z')))
    /* We must have come across a bad character (e.g. ';').  */
    raise_error ("Invalid character '%c' in expression.", c);

  /* It's a name.  See how long it is.  */
  namelen = 0;
  for (c = tokstart[namelen];
       (c == '_' || c == '$' || (c >= '0' && c <= '9')
	|| (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'));
       c = tokstart[++namelen])
    ;

  /* The token "if" terminates the expression and is NOT removed from the
     input stream.  */
  if (namelen == 2 && tokstart[0] == 'i' && tokstart[1] == 'f')
    return 0;

  parse_lex_cursor += namelen;

  /*  Lookup special keywords.  */
  for (const auto &k : keytab)
    if ((int) strlen (k.name) == namelen
	&& strncmp (tokstart, k.name, namelen) == 0)
      return k.token;

  m2_yylval.sval.ptr = tokstart;
  m2_yylval.sval.length = namelen;

  if (*tokstart == '$')
    {
      expout_write_dollar_variable (pstate, m2_yylval.sval);
      return INTERNAL_VAR;
    }

  /* Use token-type BLOCKNAME for symbols that happen to be defined as
     functions.  If this is not so, then ...  Use token-type TYPENAME for
     symbols that happen to be defined currently as names of types; NAME
     for other symbols.  */
  std::string tmp = token_to_string (m2_yylval.sval);
  if (symtab_lookup_by_name (tmp.c_str ()) != nullptr)
    return BLOCKNAME;
  struct symbol *sym = lookup_symbol (tmp.c_str (), parse_context_block,
				      VAR_DOMAIN, nullptr);
  if (sym && SYMBOL_CLASS (sym) == LOC_BLOCK)
    return BLOCKNAME;
  if (type_lookup_by_name (parse_language (pstate), parse_arch (pstate),
			   tmp.c_str (), parse_context_block, 1) != nullptr)
    return TYPENAME;

  if (sym)
    {
      switch (SYMBOL_CLASS (sym))
	{
	case LOC_TYPEDEF:
	  return TYPENAME;
	case LOC_UNDEF:
	  raise_error ("internal:  Undefined class in m2lex()");
	case LOC_LABEL:
	case LOC_UNRESOLVED:
	  raise_error ("internal:  Unforseen case in m2lex()");
	default:
	  if (SYMBOL_CLASS (sym) > LOC_COMPUTED)
	    raise_error ("unhandled token in m2lex()");
	  return NAME;
	}
    }

  /* Built-in BOOLEAN type.  This is sort of a hack.  */
  if (strncmp (tokstart, "TRUE", 4) == 0)
    {
      m2_yylval.ulval = 1;
      return M2_TRUE;
    }
  if (strncmp (tokstart, "FALSE", 5) == 0)
    {
      m2_yylval.ulval = 0;
      return M2_FALSE;
    }

  /* Must be another type of name...  */
  return NAME;
}

/* ------------------------------------------------------------------ */
/* The entry points.  */

static void
restore_debug_flag (void *arg)
{
  m2_yydebug = (int) (intptr_t) arg;
}

int
m2_parse (void)
{
  struct parser_state *par_state = current_parser_state;
  kez_assert (par_state != NULL);
  struct cleanup *back_to = cleanup_push_zero_pointer (&current_parser_state);
  cleanup_push (restore_debug_flag, (void *) (intptr_t) m2_yydebug);
  m2_yydebug = parser_debug_flag;
  number_sign = 1;
  int result = m2_yyparse ();
  cleanup_run_to (back_to);
  return result;
}

void
modula2_syntax_error (const char *message)
{
  if (parse_lex_previous)
    parse_lex_cursor = parse_lex_previous;
  raise_error ("A %s in expression, near `%s'.",
	       (message ? message : "error"), parse_lex_cursor);
}

static void
m2_yyerror (const char *msg)
{
  modula2_syntax_error (msg);
}
