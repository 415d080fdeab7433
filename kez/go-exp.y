/* The expression parser of Go: a hand-written scanner, a classifier that
   looks ahead to recognise package-qualified names and unsafe.Sizeof, and
   an LALR(1) grammar that writes expression elements in postfix order into
   the parser state of the parse in progress.  Evaluation is C's.

   One parse runs at a time; the lexer keeps its state in this file and
   go_parse resets it.  */

%{

#include "defs.h"
#include "go-lang.h"

#include "block.h"
#include "c-lang.h"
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

#include <obstack.h>

#include <cctype>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#define obstack_chunk_alloc mem_alloc_checked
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

/* A string or character literal: its kind (0 string, 4 character) and
   its text.  */
struct typed_stoken
{
  int type;
  const char *ptr;
  int length;
};

/* The string literals joined by "+", each text in its own allocation.  */
struct stoken_literal_vector
{
  int len;
  struct typed_stoken *tokens;
};

struct symtoken
{
  struct stoken stoken;
  struct symbol *sym;
  int is_a_field_of_this;
};

static int go_yylex (void);
static void go_yyerror (const char *msg);
static int go_parse_number (struct parser_state *par_state, const char *p,
			    int len, int parsed_float,
			    union GO_YYSTYPE *putithere);
static void write_go_variable (struct parser_state *par_state,
			       struct symtoken token);

%}

%define api.prefix {go_yy}

/* The grammar has no conflicts; a new one fails the build.  */
%expect 0

%union
  {
    struct {
      LONGEST val;
      struct type *type;
    } typed_val_int;
    struct {
      double dval;
      struct type *type;
    } typed_val_float;
    struct stoken sval;
    struct symtoken ssym;
    struct type *tval;
    struct typed_stoken tsval;
    struct ttype_ { struct stoken stoken; struct type *type; } tsym;
    int voidval;
    enum exp_opcode opcode;
    struct stoken_literal_vector svec;
    LONGEST lval;
  }

%type <voidval> exp exp1 type_exp start variable lcurly
%type <lval> rcurly
%type <tval> type
%type <svec> string_exp
%type <ssym> name_not_typename

%token <typed_val_int> INT
%token <typed_val_float> FLOAT
%token <tsval> RAW_STRING
%token <tsval> STRING
%token <tsval> CHAR
%token <ssym> NAME
%token <tsym> TYPENAME
%token <voidval> COMPLETE
%token <ssym> NAME_OR_INT
%token TRUE_KEYWORD FALSE_KEYWORD
%token STRUCT_KEYWORD INTERFACE_KEYWORD TYPE_KEYWORD CHAN_KEYWORD
%token SIZEOF_KEYWORD
%token LEN_KEYWORD CAP_KEYWORD
%token NEW_KEYWORD
%token IOTA_KEYWORD NIL_KEYWORD
%token CONST_KEYWORD
%token DOTDOTDOT
%token ENTRY
%token ERROR
%token BYTE_KEYWORD
%token <sval> DOLLAR_VARIABLE
%token <opcode> ASSIGN_MODIFY

%left ','
%left ABOVE_COMMA
%right '=' ASSIGN_MODIFY
%right '?'
%left OROR
%left ANDAND
%left '|'
%left '^'
%left '&'
%left ANDNOT
%left EQUAL NOTEQUAL
%left '<' '>' LEQ GEQ
%left LSH RSH
%left '@'
%left '+' '-'
%left '*' '/' '%'
%right UNARY INCREMENT DECREMENT
%right LEFT_ARROW '.' '[' '('

%%

start   :	exp1
	|	type_exp
	;

type_exp:	type
			{ expout_write_opcode (pstate, OP_TYPE);
			  expout_write_type (pstate, $1);
			  expout_write_opcode (pstate, OP_TYPE); }
	;

exp1	:	exp
	|	exp1 ',' exp
			{ expout_write_opcode (pstate, BINOP_COMMA); }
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

exp	:	'+' exp    %prec UNARY
			{ expout_write_opcode (pstate, UNOP_PLUS); }
	;

exp	:	'!' exp    %prec UNARY
			{ expout_write_opcode (pstate, UNOP_LOGICAL_NOT); }
	;

exp	:	'^' exp    %prec UNARY
			{ expout_write_opcode (pstate, UNOP_COMPLEMENT); }
	;

exp	:	exp INCREMENT    %prec UNARY
			{ expout_write_opcode (pstate, UNOP_POSTINCREMENT); }
	;

exp	:	exp DECREMENT    %prec UNARY
			{ expout_write_opcode (pstate, UNOP_POSTDECREMENT); }
	;

exp	:	exp '.' name_not_typename
			{ expout_write_opcode (pstate, STRUCTOP_STRUCT);
			  expout_write_string (pstate, $3.stoken);
			  expout_write_opcode (pstate, STRUCTOP_STRUCT); }
	;

exp	:	exp '.' name_not_typename COMPLETE
			{ mark_struct_expression (pstate);
			  expout_write_opcode (pstate, STRUCTOP_STRUCT);
			  expout_write_string (pstate, $3.stoken);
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

exp	:	exp '[' exp1 ']'
			{ expout_write_opcode (pstate, BINOP_SUBSCRIPT); }
	;

exp	:	exp '('
			/* This is to save the value of arglist_len
			   being accumulated by an outer function call.  */
			{ arglist_begin (); }
		arglist ')'	%prec LEFT_ARROW
			{ expout_write_opcode (pstate, OP_FUNCALL);
			  expout_write_long (pstate, (LONGEST) arglist_end ());
			  expout_write_opcode (pstate, OP_FUNCALL); }
	;

lcurly	:	'{'
			{ arglist_begin (); $$ = 0; }
	;

arglist	:
	;

arglist	:	exp
			{ parse_arglist_len = 1; }
	;

arglist	:	arglist ',' exp   %prec ABOVE_COMMA
			{ parse_arglist_len++; }
	;

rcurly	:	'}'
			{ $$ = arglist_end () - 1; }
	;

exp	:	lcurly type rcurly exp  %prec UNARY
			{ expout_write_opcode (pstate, UNOP_MEMVAL);
			  expout_write_type (pstate, $2);
			  expout_write_opcode (pstate, UNOP_MEMVAL); }
	;

exp	:	type '(' exp ')'  %prec UNARY
			{ expout_write_opcode (pstate, UNOP_CAST);
			  expout_write_type (pstate, $1);
			  expout_write_opcode (pstate, UNOP_CAST); }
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
			  expout_write_opcode (pstate, BINOP_ASSIGN_MODIFY); }
	;

exp	:	INT
			{ expout_write_opcode (pstate, OP_LONG);
			  expout_write_type (pstate, $1.type);
			  expout_write_long (pstate, (LONGEST) ($1.val));
			  expout_write_opcode (pstate, OP_LONG); }
	;

exp	:	CHAR
			{ struct stoken_vector vec;
			  struct stoken s;
			  s.ptr = $1.ptr;
			  s.length = $1.length;
			  vec.len = 1;
			  vec.tokens = &s;
			  expout_write_string_vector (pstate, $1.type, &vec); }
	;

exp	:	NAME_OR_INT
			{ union GO_YYSTYPE val;
			  go_parse_number (pstate, $1.stoken.ptr,
					   $1.stoken.length, 0, &val);
			  expout_write_opcode (pstate, OP_LONG);
			  expout_write_type (pstate, val.typed_val_int.type);
			  expout_write_long (pstate,
					     (LONGEST) val.typed_val_int.val);
			  expout_write_opcode (pstate, OP_LONG); }
	;

exp	:	FLOAT
			{ expout_write_opcode (pstate, OP_DOUBLE);
			  expout_write_type (pstate, $1.type);
			  expout_write_double (pstate, $1.dval);
			  expout_write_opcode (pstate, OP_DOUBLE); }
	;

exp	:	variable
	;

exp	:	DOLLAR_VARIABLE
			{ expout_write_dollar_variable (pstate, $1); }
	;

exp	:	SIZEOF_KEYWORD '(' type ')'  %prec UNARY
			{ struct type *t = check_typedef ($3);
			  expout_write_opcode (pstate, OP_LONG);
			  expout_write_type (pstate,
					     parse_type (pstate)->unsigned_int_type);
			  expout_write_long (pstate, (LONGEST) TYPE_LENGTH (t));
			  expout_write_opcode (pstate, OP_LONG); }
	;

exp	:	SIZEOF_KEYWORD '(' exp ')'  %prec UNARY
			{ expout_write_opcode (pstate, UNOP_SIZEOF); }
	;

string_exp:
		STRING
			{ $$.tokens = (struct typed_stoken *)
			    mem_alloc_checked (sizeof (struct typed_stoken));
			  $$.tokens[0].type = $1.type;
			  $$.tokens[0].length = $1.length;
			  $$.tokens[0].ptr = (const char *) mem_alloc_checked ($1.length
								    + 1);
			  memcpy ((char *) $$.tokens[0].ptr, $1.ptr, $1.length);
			  $$.len = 1; }

	|	string_exp '+' STRING
			{ $$ = $1;
			  $$.tokens = (struct typed_stoken *)
			    mem_realloc_checked ($$.tokens,
						 ($$.len + 1)
						 * sizeof (struct typed_stoken));
			  struct typed_stoken *t = &$$.tokens[$$.len];
			  t->type = $3.type;
			  t->length = $3.length;
			  t->ptr = (const char *) mem_alloc_checked ($3.length + 1);
			  memcpy ((char *) t->ptr, $3.ptr, $3.length);
			  ++$$.len; }
	;

exp	:	string_exp  %prec ABOVE_COMMA
			{ std::vector<struct stoken> parts ($1.len);
			  for (int i = 0; i < $1.len; ++i)
			    {
			      parts[i].ptr = $1.tokens[i].ptr;
			      parts[i].length = $1.tokens[i].length;
			    }
			  struct stoken_vector vec;
			  vec.len = $1.len;
			  vec.tokens = parts.data ();
			  expout_write_string_vector (pstate, 0, &vec);
			  for (int i = 0; i < $1.len; ++i)
			    mem_free ((void *) $1.tokens[i].ptr);
			  mem_free ($1.tokens); }
	;

exp	:	TRUE_KEYWORD
			{ expout_write_opcode (pstate, OP_BOOL);
			  expout_write_long (pstate, 1);
			  expout_write_opcode (pstate, OP_BOOL); }
	;

exp	:	FALSE_KEYWORD
			{ expout_write_opcode (pstate, OP_BOOL);
			  expout_write_long (pstate, 0);
			  expout_write_opcode (pstate, OP_BOOL); }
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
			  expout_write_opcode (pstate, OP_VAR_ENTRY_VALUE); }
	;

variable:	name_not_typename
			{ write_go_variable (pstate, $1); }
	;

type	:	'*' type  %prec UNARY
			{ $$ = pointer_type_to ($2); }
	|	TYPENAME
			{ $$ = $1.type; }
	|	BYTE_KEYWORD
			{ $$ = go_builtin_type (parse_arch (pstate),
						go_type_uint8); }
	;

name_not_typename
	:	NAME
	;

%%

/* ------------------------------------------------------------------ */
/* Variables.  */

static void
write_go_variable (struct parser_state *par_state, struct symtoken token)
{
  struct symbol *sym = token.sym;
  if (sym != nullptr)
    {
      if (symbol_read_needs_frame (sym))
	{
	  if (parse_innermost_block == nullptr
	      || block_contains (symbol_lookup_block, parse_innermost_block))
	    parse_innermost_block = symbol_lookup_block;
	}
      expout_write_opcode (par_state, OP_VAR_VALUE);
      expout_write_block (par_state, nullptr);
      expout_write_symbol (par_state, sym);
      expout_write_opcode (par_state, OP_VAR_VALUE);
      return;
    }
  if (token.is_a_field_of_this)
    raise_internal_error (__FILE__, __LINE__, "%s: %s", "go_parse_internal",
		    "go with `this' field");
  std::string name (token.stoken.ptr, token.stoken.length);
  struct bound_minimal_symbol msymbol = minsym_lookup_name (name.c_str ());
  if (msymbol.minsym != nullptr)
    expout_write_minsym (par_state, msymbol.minsym, msymbol.objfile);
  else if (!any_objfile_has_full_symbols ()
	   && !any_objfile_has_partial_symbols ())
    raise_error ("No symbol table is loaded.  Use the \"file\" command.");
  else
    raise_error ("No symbol \"%s\" in current context.", name.c_str ());
}

/* ------------------------------------------------------------------ */
/* Numbers.  */

static int
go_parse_number (struct parser_state *par_state, const char *p, int len,
		 int parsed_float, union GO_YYSTYPE *putithere)
{
  struct kezarch *arch = parse_arch (par_state);
  if (parsed_float)
    {
      if (!parse_float_with_suffix (arch, p, len,
				    &putithere->typed_val_float.dval,
				    &putithere->typed_val_float.type))
	return ERROR;
      if (putithere->typed_val_float.type == parse_type (par_state)->float_type)
	putithere->typed_val_float.type = go_builtin_type (arch,
							   go_type_float32);
      else if (putithere->typed_val_float.type
	       == parse_type (par_state)->double_type)
	putithere->typed_val_float.type = go_builtin_type (arch,
							   go_type_float64);
      return FLOAT;
    }
  LONGEST value;
  if (!c_integer_literal_parse (arch, p, len, &value,
				&putithere->typed_val_int.type))
    return ERROR;
  putithere->typed_val_int.val = value;
  return INT;
}

/* ------------------------------------------------------------------ */
/* The scanner.  */

struct token_entry
{
  const char *oper;
  int token;
  enum exp_opcode opcode;
};

static const struct token_entry tokentab3[] =
{
  {">>=", ASSIGN_MODIFY, BINOP_RSH},
  {"<<=", ASSIGN_MODIFY, BINOP_LSH},
  {"...", DOTDOTDOT, OP_NULL},
};

static const struct token_entry tokentab2[] =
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
  {"<-", LEFT_ARROW, BINOP_END},
  {"&&", ANDAND, BINOP_END},
  {"||", OROR, BINOP_END},
  {"<<", LSH, BINOP_END},
  {">>", RSH, BINOP_END},
  {"==", EQUAL, BINOP_END},
  {"!=", NOTEQUAL, BINOP_END},
  {"<=", LEQ, BINOP_END},
  {">=", GEQ, BINOP_END},
};

static const struct token_entry ident_tokens[] =
{
  {"true", TRUE_KEYWORD, OP_NULL},
  {"false", FALSE_KEYWORD, OP_NULL},
  {"nil", NIL_KEYWORD, OP_NULL},
  {"const", CONST_KEYWORD, OP_NULL},
  {"struct", STRUCT_KEYWORD, OP_NULL},
  {"type", TYPE_KEYWORD, OP_NULL},
  {"interface", INTERFACE_KEYWORD, OP_NULL},
  {"chan", CHAN_KEYWORD, OP_NULL},
  {"byte", BYTE_KEYWORD, OP_NULL},
  {"len", LEN_KEYWORD, OP_NULL},
  {"cap", CAP_KEYWORD, OP_NULL},
  {"new", NEW_KEYWORD, OP_NULL},
  {"iota", IOTA_KEYWORD, OP_NULL},
};

/* Completion flags and the text of the last literal.  */
static int last_was_structop;
static int saw_name_at_eof;
static std::string literal_text;

/* The pending tokens of the classifier.  */
struct token_and_value
{
  int token;
  union GO_YYSTYPE value;
};
static std::deque<token_and_value> *token_fifo;
static int popping;
/* The names built for package-qualified look-ups; they live until the
   parse ends.  */
static std::deque<std::string> *name_buffer;

static int
go_scan_token (void)
{
  int c;
  int namelen;
  const char *tokstart;
  int saw_structop = last_was_structop;

  last_was_structop = 0;

retry:
  parse_lex_previous = parse_lex_cursor;
  tokstart = parse_lex_cursor;

  for (const auto &t : tokentab3)
    if (strncmp (tokstart, t.oper, 3) == 0)
      {
	parse_lex_cursor += 3;
	go_yylval.opcode = t.opcode;
	return t.token;
      }
  for (const auto &t : tokentab2)
    if (strncmp (tokstart, t.oper, 2) == 0)
      {
	parse_lex_cursor += 2;
	go_yylval.opcode = t.opcode;
	return t.token;
      }

  switch (c = *tokstart)
    {
    case 0:
      if (saw_name_at_eof)
	{
	  saw_name_at_eof = 0;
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
      return c;

    case ']':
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
	{
	  if (parse_completion)
	    last_was_structop = 1;
	  goto symbol;		/* Nope, must be a symbol.  */
	}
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
	    /* We will take any letters or digits.  go_parse_number will
	       complain if past the radix, or if L or U are not final.  */
	    else if ((*p < '0' || *p > '9')
		     && ((*p < 'a' || *p > 'z')
			 && (*p < 'A' || *p > 'Z')))
	      break;
	  }
	toktype = go_parse_number (pstate, tokstart, p - tokstart,
				   got_dot | got_e, &go_yylval);
	if (toktype == ERROR)
	  {
	    std::string err (tokstart, p - tokstart);
	    raise_error ("Invalid number \"%s\".", err.c_str ());
	  }
	parse_lex_cursor = p;
	return toktype;
      }

    case '@':
      {
	const char *p = &tokstart[1];
	size_t len = strlen ("entry");

	while (isspace ((unsigned char) *p))
	  p++;
	if (strncmp (p, "entry", len) == 0 && !isalnum ((unsigned char) p[len])
	    && p[len] != '_')
	  {
	    parse_lex_cursor = &p[len];
	    return ENTRY;
	  }
      }
      /* FALLTHRU */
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

    case '\'':
    case '"':
    case '`':
      {
	int quote = c;
	int host_len = 0;
	const char *p = tokstart + 1;
	literal_text.clear ();
	struct obstack output;
	obstack_init (&output);
	while (*p != '\0' && *p != quote)
	  {
	    if (*p == '\\')
	      {
		++p;
		host_len += c_escape_parse (&p, &output);
	      }
	    else
	      {
		obstack_1grow (&output, *p);
		++p;
		++host_len;
	      }
	  }
	literal_text.assign ((const char *) obstack_base (&output),
			     obstack_object_size (&output));
	obstack_free (&output, nullptr);
	if (*p != quote)
	  {
	    if (quote == '"')
	      raise_error ("Unterminated string in expression.");
	    raise_error ("Unmatched single quote.");
	  }
	++p;
	parse_lex_cursor = p;
	go_yylval.tsval.ptr = literal_text.c_str ();
	go_yylval.tsval.length = (int) literal_text.size ();
	if (quote != '\'')
	  {
	    go_yylval.tsval.type = 0;
	    return STRING;
	  }
	go_yylval.tsval.type = 4;
	if (host_len == 0)
	  raise_error ("Empty character constant.");
	if (host_len == 1)
	  return CHAR;
	if (host_len == 2)
	  raise_error ("Invalid character constant.");
	/* A longer quoted text is a name.  */
	tokstart++;
	namelen = (int) (p - 1 - tokstart);
	goto name_token;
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
	|| (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'));)
    c = tokstart[++namelen];

  /* The token "if" terminates the expression and is NOT removed from the
     input stream.  It doesn't count if it appears in the expansion of a
     macro.  */
  if (namelen == 2 && tokstart[0] == 'i' && tokstart[1] == 'f')
    return 0;

  /* For the same reason (breakpoint conditions), "thread N" terminates
     the expression.  */
  if (namelen >= 1 && namelen <= 6
      && strncmp (tokstart, "thread", namelen) == 0
      && (tokstart[namelen] == ' ' || tokstart[namelen] == '\t'))
    {
      const char *p = tokstart + namelen + 1;
      while (*p == ' ' || *p == '\t')
	p++;
      if (*p >= '0' && *p <= '9')
	return 0;
    }

  parse_lex_cursor += namelen;

name_token:
  go_yylval.sval.ptr = tokstart;
  go_yylval.sval.length = namelen;

  for (const auto &t : ident_tokens)
    if (strlen (t.oper) == (size_t) namelen
	&& strncmp (tokstart, t.oper, namelen) == 0)
      {
	/* NOTE: This assumes that yylval.opcode is not used by keywords.  */
	go_yylval.opcode = t.opcode;
	return t.token;
      }

  if (*tokstart == '$')
    return DOLLAR_VARIABLE;

  if (parse_completion && *parse_lex_cursor == '\0')
    saw_name_at_eof = 1;
  return NAME;
}

/* Whether NAME is a type definition of a module, that is a package.  */
static int
package_name_p (const char *name, const struct block *block)
{
  struct symbol *sym = lookup_symbol (name, block, STRUCT_DOMAIN, nullptr);
  return (sym != nullptr && SYMBOL_CLASS (sym) == LOC_TYPEDEF
	  && TYPE_CODE (SYMBOL_TYPE (sym)) == TYPE_CODE_MODULE);
}

/* Look NAME up in the variable domain of BLOCK and fill VALUE.  */
static int
classify_lookup (const char *name, int length, const struct block *block,
		 union GO_YYSTYPE *value)
{
  struct field_of_this_result is_a_field_of_this;
  memset (&is_a_field_of_this, 0, sizeof is_a_field_of_this);
  std::string copy (name, length);
  struct symbol *sym = lookup_symbol (copy.c_str (), block, VAR_DOMAIN,
				      &is_a_field_of_this);
  value->ssym.sym = sym;
  value->ssym.is_a_field_of_this = is_a_field_of_this.type != nullptr;
  return sym != nullptr;
}

/* Classify the name of VALUE: a type, a variable, a name of the block's
   package, a number, or a plain name.  */
static int
classify_name (struct parser_state *par_state, const struct block *block,
	       union GO_YYSTYPE *value)
{
  std::string copy (value->sval.ptr, value->sval.length);
  struct stoken name = value->sval;

  struct type *type
    = language_primitive_type_by_name (parse_language (par_state),
				       parse_arch (par_state), copy.c_str ());
  if (type != nullptr)
    {
      value->tsym.stoken = name;
      value->tsym.type = type;
      return TYPENAME;
    }

  value->ssym.stoken = name;
  if (classify_lookup (name.ptr, name.length, block, value))
    return NAME;

  /* A name in the package of the current function.  */
  char *package = go_package_of_block (block);
  if (package != nullptr)
    {
      name_buffer->push_back (std::string (package) + "." + copy);
      mem_free (package);
      const std::string &full = name_buffer->back ();
      union GO_YYSTYPE found;
      if (classify_lookup (full.c_str (), (int) full.size (), block, &found))
	{
	  value->ssym.stoken.ptr = full.c_str ();
	  value->ssym.stoken.length = (int) full.size ();
	  value->ssym.sym = found.ssym.sym;
	  value->ssym.is_a_field_of_this = found.ssym.is_a_field_of_this;
	  return NAME;
	}
    }

  /* A name that is a number in the input radix.  */
  if ((copy[0] >= 'a' && copy[0] < 'a' + (int) input_radix - 10)
      || (copy[0] >= 'A' && copy[0] < 'A' + (int) input_radix - 10))
    {
      union GO_YYSTYPE newlval;
      if (go_parse_number (par_state, copy.c_str (), (int) copy.size (), 0,
			   &newlval) == INT)
	{
	  value->ssym.stoken = name;
	  value->ssym.sym = nullptr;
	  value->ssym.is_a_field_of_this = 0;
	  return NAME_OR_INT;
	}
    }

  value->ssym.sym = nullptr;
  value->ssym.is_a_field_of_this = 0;
  return NAME;
}

static int
go_yylex (void)
{
  if (popping && !token_fifo->empty ())
    {
      token_and_value next = token_fifo->front ();
      token_fifo->pop_front ();
      go_yylval = next.value;
      return next.token;
    }
  popping = 0;

  int token = go_scan_token ();
  if (token != NAME)
    return token;

  token_and_value current;
  current.token = token;
  current.value = go_yylval;
  std::string first (current.value.sval.ptr, current.value.sval.length);

  token_and_value next;
  next.token = go_scan_token ();
  next.value = go_yylval;
  if (next.token == '.')
    {
      token_and_value name2;
      name2.token = go_scan_token ();
      name2.value = go_yylval;
      if (name2.token == NAME)
	{
	  std::string second (name2.value.sval.ptr, name2.value.sval.length);
	  if (first == "unsafe")
	    {
	      if (second != "Sizeof")
		raise_error ("Unknown function in `unsafe' package: %s",
			     second.c_str ());
	      popping = 1;
	      return SIZEOF_KEYWORD;
	    }
	  /* A package: one the debug information describes as a module, or
	     (as the compiler here writes it, without module entries) one
	     whose qualified name is a variable or function.  */
	  std::string joined = first + "." + second;
	  union GO_YYSTYPE probe;
	  if (package_name_p (first.c_str (), parse_context_block)
	      || (classify_lookup (first.c_str (), (int) first.size (),
				   parse_context_block, &probe) == 0
		  && classify_lookup (joined.c_str (), (int) joined.size (),
				      parse_context_block, &probe))
	      || (probe.ssym.sym != nullptr
		  && SYMBOL_CLASS (probe.ssym.sym) == LOC_BLOCK
		  && classify_lookup (joined.c_str (), (int) joined.size (),
				      parse_context_block, &probe)))
	    {
	      popping = 1;
	      name_buffer->push_back (first + "." + second);
	      const std::string &full = name_buffer->back ();
	      go_yylval.ssym.stoken.ptr = full.c_str ();
	      go_yylval.ssym.stoken.length = (int) full.size ();
	      classify_lookup (full.c_str (), (int) full.size (),
			       parse_context_block, &go_yylval);
	      go_yylval.ssym.stoken.ptr = full.c_str ();
	      go_yylval.ssym.stoken.length = (int) full.size ();
	      return NAME;
	    }
	}
      token_fifo->push_back (next);
      token_fifo->push_back (name2);
    }
  else
    token_fifo->push_back (next);

  popping = 1;
  go_yylval = current.value;
  return classify_name (pstate, parse_context_block, &go_yylval);
}

/* ------------------------------------------------------------------ */
/* The entry points.  */

static void
parse_state_cleanup (void *)
{
  delete token_fifo;
  token_fifo = nullptr;
  delete name_buffer;
  name_buffer = nullptr;
  popping = 0;
}

static void
restore_debug_flag (void *arg)
{
  go_yydebug = (int) (intptr_t) arg;
}

int
go_parse (void)
{
  struct parser_state *par_state = current_parser_state;
  kez_assert (par_state != NULL);
  struct cleanup *back_to = cleanup_push_zero_pointer (&current_parser_state);
  cleanup_push (restore_debug_flag, (void *) (intptr_t) go_yydebug);
  go_yydebug = parser_debug_flag;

  last_was_structop = 0;
  saw_name_at_eof = 0;
  delete token_fifo;
  token_fifo = new std::deque<token_and_value> ();
  popping = 0;
  delete name_buffer;
  name_buffer = new std::deque<std::string> ();
  cleanup_push (parse_state_cleanup, nullptr);

  int result = go_yyparse ();
  cleanup_run_to (back_to);
  return result;
}

void
go_parse_error (const char *message)
{
  if (parse_lex_previous)
    parse_lex_cursor = parse_lex_previous;
  raise_error ("A %s in expression, near `%s'.",
	       (message ? message : "error"), parse_lex_cursor);
}

static void
go_yyerror (const char *msg)
{
  go_parse_error (msg);
}
