/* The expression parser of Pascal: a hand-written lexer (word operators
   and keywords in any letter case, names looked up as typed, upper-cased
   and capitalised) and an LALR(1) grammar that writes expression elements
   in postfix order.  The parser follows the static type of what it has
   just read, so that a name after "." can be a field of the record on its
   left, "/" on two integers divides as reals, and a subscript of a string
   record subscripts its characters.

   One parse runs at a time; the lexer keeps its state in this file and
   pascal_parse resets it.  */

%{

#include "defs.h"
#include "p-lang.h"

#include "block.h"
#include "cleanups.h"
#include "expression.h"
#include "findvar.h"
#include "kezarch.h"
#include "keztypes.h"
#include "typeprint.h"
#include "language.h"
#include "minsyms.h"
#include "symbol.h"
#include "symtab.h"
#include "utils.h"
#include "valprint.h"
#include "value.h"

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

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

struct p_ttype
{
  struct stoken stoken;
  struct type *type;
};

struct p_symtoken
{
  struct stoken stoken;
  struct symbol *sym;
  int is_a_field_of_this;
};

static int p_yylex (void);
static void p_yyerror (const char *msg);

/* The static type of the subexpression just reduced, or null.  */
static struct type *current_type;
/* An expression and "." were read: the next name is first tried as a
   field of CURRENT_TYPE.  */
static int search_field;
/* The left operand of "/" is integral.  */
static int leftdiv_is_integer;
/* The convenience variable of the last "$" name.  */
static struct internalvar *intvar;
/* The tracked types saved over subscripts and calls.  */
static std::vector<struct type *> *saved_types;

static void
push_current_type (void)
{
  saved_types->push_back (current_type);
  current_type = nullptr;
}

static void
pop_current_type (void)
{
  if (!saved_types->empty ())
    {
      current_type = saved_types->back ();
      saved_types->pop_back ();
    }
}

/* Before an index: a subscript of a string record subscripts its
   characters; the tracked type is saved over the index.  */
static void
start_subscript (void)
{
  const char *arrayname;
  if (current_type != nullptr)
    current_type = check_typedef (current_type);
  int arrayfieldindex
    = pascal_string_record_layout (current_type, nullptr, nullptr, nullptr,
				   nullptr, &arrayname);
  if (arrayfieldindex)
    {
      struct stoken stringsval;
      stringsval.ptr = arrayname;
      stringsval.length = (int) strlen (arrayname);
      current_type = TYPE_FIELD_TYPE (current_type, arrayfieldindex - 1);
      expout_write_opcode (pstate, STRUCTOP_STRUCT);
      expout_write_string (pstate, stringsval);
      expout_write_opcode (pstate, STRUCTOP_STRUCT);
    }
  push_current_type ();
}

/* After an index: the element of the array before it.  */
static void
finish_subscript (void)
{
  pop_current_type ();
  expout_write_opcode (pstate, BINOP_SUBSCRIPT);
  if (current_type)
    current_type = TYPE_TARGET_TYPE (check_typedef (current_type));
}

static void write_pascal_variable (struct p_symtoken token);

%}

%define api.prefix {p_yy}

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
    struct p_ttype tsym;
    struct p_symtoken ssym;
    int voidval;
    const struct block *bval;
    enum exp_opcode opcode;
  }

%{
static int pascal_scan_number (struct parser_state *, const char *, int,
			       int, union P_YYSTYPE *);
%}

%type <voidval> exp exp1 type_exp start normal_start variable qualified_name
%type <voidval> field_exp arglist subscripts subscript_start
%type <tval> type typebase ptype
%type <sval> name
%type <bval> block

%token <typed_val_int> INT
%token <typed_val_float> FLOAT
%token <sval> STRING
%token <sval> FIELDNAME
%token <voidval> COMPLETE
%token <ssym> NAME
%token <tsym> TYPENAME
%type <ssym> name_not_typename
%token <ssym> NAME_OR_INT
%token STRUCT CLASS SIZEOF COLONCOLON
%token ERROR
%token <voidval> VARIABLE
%token THIS
%token <lval> TRUEKEYWORD FALSEKEYWORD

%left ','
%left ABOVE_COMMA
%right ASSIGN
%left NOT
%left OR
%left XOR
%left ANDAND
%left '=' NOTEQUAL
%left '<' '>' LEQ GEQ
%left LSH RSH DIV MOD
%left '@'
%left '+' '-'
%left '*' '/'
%right UNARY INCREMENT DECREMENT
%right ARROW '.' '[' '('
%left '^'
%token <ssym> BLOCKNAME

%%

start   :	{ current_type = nullptr;
		  intvar = nullptr;
		  search_field = 0;
		  leftdiv_is_integer = 0; }
		normal_start {}
	;

normal_start	:
		exp1
	|	type_exp
	;

type_exp:	type
			{ expout_write_opcode (pstate, OP_TYPE);
			  expout_write_type (pstate, $1);
			  expout_write_opcode (pstate, OP_TYPE);
			  current_type = $1; }
	;

exp1	:	exp
	|	exp1 ',' exp
			{ expout_write_opcode (pstate, BINOP_COMMA); }
	;

exp	:	exp '^'   %prec UNARY
			{ expout_write_opcode (pstate, UNOP_IND);
			  if (current_type)
			    current_type
			      = TYPE_TARGET_TYPE (check_typedef (current_type)); }
	;

exp	:	'@' exp    %prec UNARY
			{ expout_write_opcode (pstate, UNOP_ADDR);
			  if (current_type)
			    current_type = TYPE_POINTER_TYPE (current_type); }
	;

exp	:	'-' exp    %prec UNARY
			{ expout_write_opcode (pstate, UNOP_NEG); }
	;

exp	:	NOT exp    %prec UNARY
			{ expout_write_opcode (pstate, UNOP_LOGICAL_NOT); }
	;

exp	:	INCREMENT '(' exp ')'   %prec UNARY
			{ expout_write_opcode (pstate, UNOP_PREINCREMENT); }
	;

exp	:	DECREMENT  '(' exp ')'   %prec UNARY
			{ expout_write_opcode (pstate, UNOP_PREDECREMENT); }
	;

field_exp	:	exp '.'	%prec UNARY
			{ search_field = 1; $$ = 0; }
	;

exp	:	field_exp FIELDNAME
			{ expout_write_opcode (pstate, STRUCTOP_STRUCT);
			  expout_write_string (pstate, $2);
			  expout_write_opcode (pstate, STRUCTOP_STRUCT);
			  search_field = 0;
			  if (current_type)
			    {
			      while (TYPE_CODE (current_type) == TYPE_CODE_PTR)
				current_type = TYPE_TARGET_TYPE (current_type);
			      current_type
				= member_type_lookup (current_type,
						      token_to_string ($2), 0);
			    } }
	;

exp	:	field_exp name
			{ expout_write_opcode (pstate, STRUCTOP_STRUCT);
			  expout_write_string (pstate, $2);
			  expout_write_opcode (pstate, STRUCTOP_STRUCT);
			  search_field = 0;
			  if (current_type)
			    {
			      while (TYPE_CODE (current_type) == TYPE_CODE_PTR)
				current_type = TYPE_TARGET_TYPE (current_type);
			      current_type
				= member_type_lookup (current_type,
						      token_to_string ($2), 0);
			    } }
	;

exp	:	field_exp name COMPLETE
			{ mark_struct_expression (pstate);
			  expout_write_opcode (pstate, STRUCTOP_STRUCT);
			  expout_write_string (pstate, $2);
			  expout_write_opcode (pstate, STRUCTOP_STRUCT); }
	;

exp	:	field_exp COMPLETE
			{ struct stoken s;
			  mark_struct_expression (pstate);
			  expout_write_opcode (pstate, STRUCTOP_STRUCT);
			  s.ptr = "";
			  s.length = 0;
			  expout_write_string (pstate, s);
			  expout_write_opcode (pstate, STRUCTOP_STRUCT); }
	;

exp	:	exp '[' subscripts ']'
	;

/* Pascal has no comma operator: a list of indices subscripts one
   dimension after another, a[i, j] being a[i][j].  */
subscripts	:	subscript_start exp
			{ finish_subscript (); }
	|	subscripts ',' subscript_start exp
			{ finish_subscript (); }
	;

subscript_start	:	/* empty */
			{ start_subscript (); }
	;

exp	:	exp '('
			/* This is to save the value of arglist_len
			   being accumulated by an outer function call.  */
			{ push_current_type ();
			  arglist_begin (); }
		arglist ')'	%prec ARROW
			{ expout_write_opcode (pstate, OP_FUNCALL);
			  expout_write_long (pstate, (LONGEST) arglist_end ());
			  expout_write_opcode (pstate, OP_FUNCALL);
			  pop_current_type ();
			  if (current_type)
			    current_type
			      = TYPE_TARGET_TYPE (check_typedef (current_type)); }
	;

arglist	:
			{ $$ = 0; }
	| exp
			{ parse_arglist_len = 1; $$ = 0; }
	| arglist ',' exp   %prec ABOVE_COMMA
			{ parse_arglist_len++; $$ = 0; }
	;

exp	:	type '(' exp ')' %prec UNARY
			{ if (current_type)
			    {
			      /* Allow automatic dereference of classes; the
				 types are compared under their names.  */
			      struct type *from = check_typedef (current_type);
			      if (TYPE_CODE (from) == TYPE_CODE_PTR
				  && (TYPE_CODE (check_typedef
						   (TYPE_TARGET_TYPE (from)))
				      == TYPE_CODE_STRUCT)
				  && (TYPE_CODE (check_typedef ($1))
				      == TYPE_CODE_STRUCT))
				expout_write_opcode (pstate, UNOP_IND);
			    }
			  expout_write_opcode (pstate, UNOP_CAST);
			  expout_write_type (pstate, $1);
			  expout_write_opcode (pstate, UNOP_CAST);
			  current_type = $1; }
	;

exp	:	'(' exp1 ')'
			{ }
	;

/* Binary operators in order of decreasing precedence.  */

exp	:	exp '*' exp
			{ expout_write_opcode (pstate, BINOP_MUL); }
	;

exp	:	exp '/'
			{ if (current_type && is_integral_type (current_type))
			    leftdiv_is_integer = 1; }
		exp
			{ if (leftdiv_is_integer && current_type
			      && is_integral_type (current_type))
			    {
			      expout_write_opcode (pstate, UNOP_CAST);
			      expout_write_type (pstate,
						 parse_type (pstate)
						   ->long_double_type);
			      current_type = parse_type (pstate)->long_double_type;
			      expout_write_opcode (pstate, UNOP_CAST);
			      leftdiv_is_integer = 0;
			    }
			  expout_write_opcode (pstate, BINOP_DIV); }
	;

exp	:	exp DIV exp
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

exp	:	exp LSH exp
			{ expout_write_opcode (pstate, BINOP_LSH); }
	;

exp	:	exp RSH exp
			{ expout_write_opcode (pstate, BINOP_RSH); }
	;

exp	:	exp '=' exp
			{ expout_write_opcode (pstate, BINOP_EQUAL);
			  current_type = parse_type (pstate)->bool_type; }
	;

exp	:	exp NOTEQUAL exp
			{ expout_write_opcode (pstate, BINOP_NOTEQUAL);
			  current_type = parse_type (pstate)->bool_type; }
	;

exp	:	exp LEQ exp
			{ expout_write_opcode (pstate, BINOP_LEQ);
			  current_type = parse_type (pstate)->bool_type; }
	;

exp	:	exp GEQ exp
			{ expout_write_opcode (pstate, BINOP_GEQ);
			  current_type = parse_type (pstate)->bool_type; }
	;

exp	:	exp '<' exp
			{ expout_write_opcode (pstate, BINOP_LESS);
			  current_type = parse_type (pstate)->bool_type; }
	;

exp	:	exp '>' exp
			{ expout_write_opcode (pstate, BINOP_GTR);
			  current_type = parse_type (pstate)->bool_type; }
	;

exp	:	exp ANDAND exp
			{ expout_write_opcode (pstate, BINOP_BITWISE_AND); }
	;

exp	:	exp XOR exp
			{ expout_write_opcode (pstate, BINOP_BITWISE_XOR); }
	;

exp	:	exp OR exp
			{ expout_write_opcode (pstate, BINOP_BITWISE_IOR); }
	;

exp	:	exp ASSIGN exp
			{ expout_write_opcode (pstate, BINOP_ASSIGN); }
	;

exp	:	TRUEKEYWORD
			{ expout_write_opcode (pstate, OP_BOOL);
			  expout_write_long (pstate, (LONGEST) $1);
			  current_type = parse_type (pstate)->bool_type;
			  expout_write_opcode (pstate, OP_BOOL); }
	;

exp	:	FALSEKEYWORD
			{ expout_write_opcode (pstate, OP_BOOL);
			  expout_write_long (pstate, (LONGEST) $1);
			  current_type = parse_type (pstate)->bool_type;
			  expout_write_opcode (pstate, OP_BOOL); }
	;

exp	:	INT
			{ expout_write_opcode (pstate, OP_LONG);
			  expout_write_type (pstate, $1.type);
			  current_type = $1.type;
			  expout_write_long (pstate, (LONGEST)($1.val));
			  expout_write_opcode (pstate, OP_LONG); }
	;

exp	:	NAME_OR_INT
			{ union P_YYSTYPE val;
			  pascal_scan_number (pstate, $1.stoken.ptr,
					      $1.stoken.length, 0, &val);
			  expout_write_opcode (pstate, OP_LONG);
			  expout_write_type (pstate, val.typed_val_int.type);
			  current_type = val.typed_val_int.type;
			  expout_write_long (pstate,
					     (LONGEST) val.typed_val_int.val);
			  expout_write_opcode (pstate, OP_LONG); }
	;


exp	:	FLOAT
			{ expout_write_opcode (pstate, OP_DOUBLE);
			  expout_write_type (pstate, $1.type);
			  current_type = $1.type;
			  expout_write_double (pstate, $1.dval);
			  expout_write_opcode (pstate, OP_DOUBLE); }
	;

exp	:	variable
	;

exp	:	VARIABLE
			/* Already written by p_yylex.  */
			{ if (intvar)
			    {
			      struct value *mark = value_chain_mark ();
			      struct value *val
				= internalvar_value (parse_arch (pstate),
						     intvar);
			      current_type = value_type (val);
			      value_free_back_to_mark (mark);
			    } }
	;

exp	:	SIZEOF '(' type ')'	%prec UNARY
			{ expout_write_opcode (pstate, OP_LONG);
			  expout_write_type (pstate, parse_type (pstate)->int_type);
			  current_type = parse_type (pstate)->int_type;
			  expout_write_long (pstate,
					     (LONGEST) TYPE_LENGTH (check_typedef ($3)));
			  expout_write_opcode (pstate, OP_LONG); }
	;

exp	:	SIZEOF  '(' exp ')'      %prec UNARY
			{ expout_write_opcode (pstate, UNOP_SIZEOF);
			  current_type = parse_type (pstate)->int_type; }
	;

exp	:	STRING
			{ /* A string: an array of its characters and a
			     terminating zero.  */
			  const char *sp = $1.ptr; int count = $1.length;
			  while (count-- > 0)
			    {
			      expout_write_opcode (pstate, OP_LONG);
			      expout_write_type (pstate,
						 parse_type (pstate)->char_type);
			      expout_write_long (pstate,
						 (LONGEST) (signed char) *sp++);
			      expout_write_opcode (pstate, OP_LONG);
			    }
			  expout_write_opcode (pstate, OP_LONG);
			  expout_write_type (pstate,
					     parse_type (pstate)->char_type);
			  expout_write_long (pstate, (LONGEST) '\0');
			  expout_write_opcode (pstate, OP_LONG);
			  expout_write_opcode (pstate, OP_ARRAY);
			  expout_write_long (pstate, (LONGEST) 0);
			  expout_write_long (pstate, (LONGEST) ($1.length));
			  expout_write_opcode (pstate, OP_ARRAY); }
	;

/* Object pascal  */
exp	:	THIS
			{ struct value * this_val;
			  struct type * this_type;
			  expout_write_opcode (pstate, OP_THIS);
			  expout_write_opcode (pstate, OP_THIS);
			  /* We need type of this.  */
			  this_val = this_value_quiet (parse_language (pstate));
			  if (this_val)
			    this_type = value_type (this_val);
			  else
			    this_type = nullptr;
			  if (this_type)
			    {
			      if (TYPE_CODE (this_type) == TYPE_CODE_PTR)
				{
				  this_type = TYPE_TARGET_TYPE (this_type);
				  expout_write_opcode (pstate, UNOP_IND);
				}
			    }
			  current_type = this_type; }
	;

/* end of object pascal.  */

block	:	BLOCKNAME
			{ if ($1.sym != nullptr
			      && SYMBOL_CLASS ($1.sym) == LOC_BLOCK)
			      $$ = symbol_block_value ($1.sym);
			  else
			    {
			      std::string copy = token_to_string ($1.stoken);
			      struct symtab *tem
				= symtab_lookup_by_name (copy.c_str ());
			      if (tem)
				$$ = block_static_block
				       (BLOCKVECTOR_BLOCK (tem->blockvector, 0));
			      else
				raise_error ("No file or function \"%s\".",
					     copy.c_str ());
			    } }
	;

block	:	block COLONCOLON name
			{ std::string copy = token_to_string ($3);
			  struct symbol *tem
			    = lookup_symbol (copy.c_str (), $1, VAR_DOMAIN,
					     nullptr);
			  if (!tem || SYMBOL_CLASS (tem) != LOC_BLOCK)
			    raise_error ("No function \"%s\" in specified "
					 "context.", copy.c_str ());
			  $$ = symbol_block_value (tem); }
	;

variable:	block COLONCOLON name
			{ std::string copy = token_to_string ($3);
			  struct symbol *sym
			    = lookup_symbol (copy.c_str (), $1, VAR_DOMAIN,
					     nullptr);
			  if (sym == nullptr)
			    raise_error ("No symbol \"%s\" in specified "
					 "context.", copy.c_str ());
			  expout_write_opcode (pstate, OP_VAR_VALUE);
			  expout_write_block (pstate, symbol_lookup_block);
			  expout_write_symbol (pstate, sym);
			  expout_write_opcode (pstate, OP_VAR_VALUE); }
	;

qualified_name:	typebase COLONCOLON name
			{ struct type *type = $1;
			  if (TYPE_CODE (type) != TYPE_CODE_STRUCT
			      && TYPE_CODE (type) != TYPE_CODE_UNION)
			    raise_error ("`%s' is not defined as an aggregate "
					 "type.", TYPE_NAME (type));
			  expout_write_opcode (pstate, OP_SCOPE);
			  expout_write_type (pstate, type);
			  expout_write_string (pstate, $3);
			  expout_write_opcode (pstate, OP_SCOPE); }
	;

variable:	qualified_name
	|	COLONCOLON name
			{ std::string name = token_to_string ($2);
			  struct symbol *sym
			    = lookup_symbol (name.c_str (), nullptr,
					     VAR_DOMAIN, nullptr);
			  if (sym)
			    {
			      expout_write_opcode (pstate, OP_VAR_VALUE);
			      expout_write_block (pstate, nullptr);
			      expout_write_symbol (pstate, sym);
			      expout_write_opcode (pstate, OP_VAR_VALUE);
			    }
			  else
			    {
			      struct p_symtoken t;
			      t.stoken = $2;
			      t.sym = nullptr;
			      t.is_a_field_of_this = 0;
			      write_pascal_variable (t);
			    } }
	;

variable:	name_not_typename
			{ write_pascal_variable ($1); }
	;

ptype	:	typebase
	;

type	:	ptype
	;

typebase /* Implements (approximately): type-qualifier* type-specifier */
	:	'^' typebase
			{ $$ = pointer_type_to ($2); }
	|	TYPENAME
			{ $$ = $1.type; }
	|	STRUCT name
			{ $$ = struct_type_lookup (token_to_string ($2),
						   parse_context_block); }
	|	CLASS name
			{ $$ = struct_type_lookup (token_to_string ($2),
						   parse_context_block); }
	;

name	:	NAME { $$ = $1.stoken; }
	|	BLOCKNAME { $$ = $1.stoken; }
	|	TYPENAME { $$ = $1.stoken; }
	|	NAME_OR_INT  { $$ = $1.stoken; }
	;

name_not_typename :	NAME
	|	BLOCKNAME
	;

%%

static void
write_pascal_variable (struct p_symtoken token)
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
      expout_write_opcode (pstate, OP_VAR_VALUE);
      expout_write_block (pstate, nullptr);
      expout_write_symbol (pstate, sym);
      expout_write_opcode (pstate, OP_VAR_VALUE);
      current_type = SYMBOL_TYPE (sym);
      return;
    }
  if (token.is_a_field_of_this)
    {
      if (parse_innermost_block == nullptr
	  || block_contains (symbol_lookup_block, parse_innermost_block))
	parse_innermost_block = symbol_lookup_block;
      expout_write_opcode (pstate, OP_THIS);
      expout_write_opcode (pstate, OP_THIS);
      expout_write_opcode (pstate, STRUCTOP_PTR);
      expout_write_string (pstate, token.stoken);
      expout_write_opcode (pstate, STRUCTOP_PTR);
      struct value *this_val = this_value_quiet (parse_language (pstate));
      if (this_val)
	current_type = member_type_lookup (value_type (this_val),
					   token_to_string (token.stoken), 0);
      else
	current_type = nullptr;
      return;
    }
  std::string arg = token_to_string (token.stoken);
  struct bound_minimal_symbol msymbol = minsym_lookup_name (arg.c_str ());
  if (msymbol.minsym != nullptr)
    expout_write_minsym (pstate, msymbol.minsym, msymbol.objfile);
  else if (!any_objfile_has_full_symbols ()
	   && !any_objfile_has_partial_symbols ())
    raise_error ("No symbol table is loaded.  Use the \"file\" command.");
  else
    raise_error ("No symbol \"%s\" in current context.", arg.c_str ());
}

/* ------------------------------------------------------------------ */
/* Numbers.  */

static int
pascal_scan_number (struct parser_state *par_state, const char *p, int len,
		    int parsed_float, union P_YYSTYPE *putithere)
{
  if (parsed_float)
    {
      if (!parse_float_with_suffix (parse_arch (par_state), p, len,
				    &putithere->typed_val_float.dval,
				    &putithere->typed_val_float.type))
	return ERROR;
      return FLOAT;
    }

  ULONGEST n = 0;
  ULONGEST prevn = 0;
  int base = input_radix;
  int unsigned_p = 0;
  int long_p = 0;
  int found_suffix = 0;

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
      if (c >= 'A' && c <= 'Z')
	c += 'a' - 'A';
      int i;
      if (c >= '0' && c <= '9')
	i = c - '0';
      else if (base > 10 && c >= 'a' && c <= 'f')
	i = c - 'a' + 10;
      else if (c == 'l')
	{
	  ++long_p;
	  found_suffix = 1;
	  continue;
	}
      else if (c == 'u')
	{
	  unsigned_p = 1;
	  found_suffix = 1;
	  continue;
	}
      else
	return ERROR;
      if (found_suffix || i >= base)
	return ERROR;
      n = n * base + i;

      /* A value that did not grow has wrapped.  */
      if (n != 0 && (LONGEST) n <= (LONGEST) prevn)
	unsigned_p = 1;
      if (unsigned_p && n <= prevn && n != 0)
	raise_error ("Numeric constant too large.");
      prevn = n;
    }

  struct kezarch *arch = parse_arch (par_state);
  ULONGEST un = n >> 2;
  ULONGEST high_bit;
  struct type *unsigned_type, *signed_type;
  if (long_p == 0 && (un >> (kezarch_int_bit (arch) - 2)) == 0)
    {
      high_bit = ((ULONGEST) 1) << (kezarch_int_bit (arch) - 1);
      unsigned_type = parse_type (par_state)->unsigned_int_type;
      signed_type = parse_type (par_state)->int_type;
    }
  else if (long_p <= 1 && (un >> (kezarch_long_bit (arch) - 2)) == 0)
    {
      high_bit = ((ULONGEST) 1) << (kezarch_long_bit (arch) - 1);
      unsigned_type = parse_type (par_state)->unsigned_long_type;
      signed_type = parse_type (par_state)->long_type;
    }
  else
    {
      int shift = kezarch_long_long_bit (arch) - 1;
      if (shift > 63)
	shift = 63;
      high_bit = ((ULONGEST) 1) << shift;
      unsigned_type = parse_type (par_state)->unsigned_long_long_type;
      signed_type = parse_type (par_state)->long_long_type;
    }
  putithere->typed_val_int.val = (LONGEST) n;
  putithere->typed_val_int.type
    = (unsigned_p || (n & high_bit)) ? unsigned_type : signed_type;
  return INT;
}

/* ------------------------------------------------------------------ */
/* The lexer.  */

struct token
{
  const char *oper;
  int token;
};

static const struct token tokentab3[] =
{
  {"shr", RSH},
  {"shl", LSH},
  {"and", ANDAND},
  {"div", DIV},
  {"not", NOT},
  {"mod", MOD},
  {"inc", INCREMENT},
  {"dec", DECREMENT},
  {"xor", XOR},
};

static const struct token tokentab2[] =
{
  {"or", OR},
  {"<>", NOTEQUAL},
  {"<=", LEQ},
  {">=", GEQ},
  {":=", ASSIGN},
  {"::", COLONCOLON},
};

/* The text of the last string literal or field name.  */
static std::string token_text;

static int
is_name_char (int c)
{
  return isalnum (c) || c == '_';
}

/* Match one of TABLE's operators of LEN characters at the input.  */
static int
match_operator (const struct token *table, size_t count, size_t len,
		size_t remaining)
{
  const char *tokstart = parse_lex_cursor;
  for (size_t i = 0; i < count; i++)
    {
      if (strncasecmp (tokstart, table[i].oper, len) != 0)
	continue;
      if (isalpha ((unsigned char) table[i].oper[0])
	  && remaining > len && is_name_char ((unsigned char) tokstart[len]))
	continue;
      parse_lex_cursor += len;
      p_yylval.opcode = BINOP_END;
      return table[i].token;
    }
  return 0;
}

/* Classify the name at TOKSTART (NAMELEN characters).  */
static int
classify_name (const char *tokstart, int namelen)
{
  std::string uptokstart (tokstart, namelen);
  for (char &ch : uptokstart)
    if (ch >= 'a' && ch <= 'z')
      ch -= 'a' - 'A';

  if (uptokstart == "OBJECT" || uptokstart == "CLASS")
    return CLASS;
  if (uptokstart == "RECORD")
    return STRUCT;
  if (uptokstart == "SIZEOF")
    return SIZEOF;
  if (uptokstart == "TRUE")
    {
      p_yylval.lval = 1;
      return TRUEKEYWORD;
    }
  if (uptokstart == "FALSE")
    {
      p_yylval.lval = 0;
      return FALSEKEYWORD;
    }
  if (uptokstart == "SELF")
    {
      if (lookup_symbol ("this", parse_context_block, VAR_DOMAIN, nullptr)
	  != nullptr)
	return THIS;
    }

  p_yylval.sval.ptr = tokstart;
  p_yylval.sval.length = namelen;

  if (*tokstart == '$')
    {
      expout_write_dollar_variable (pstate, p_yylval.sval);
      std::string name (tokstart + 1, namelen - 1);
      intvar = internalvar_lookup (name.c_str ());
      return VARIABLE;
    }

  /* The name as typed, upper-cased and capitalised.  */
  std::string tmp (tokstart, namelen);
  std::string forms[3];
  forms[0] = tmp;
  forms[1] = uptokstart;
  forms[2] = tmp;
  for (size_t i = 0; i < forms[2].size (); i++)
    forms[2][i] = i == 0 ? toupper ((unsigned char) forms[2][i])
			 : tolower ((unsigned char) forms[2][i]);

  struct symbol *sym = nullptr;
  int is_a_field_of_this = 0;
  int is_a_field = 0;
  std::string found_form = tmp;
  for (const std::string &form : forms)
    {
      if (search_field && current_type != nullptr)
	is_a_field = member_type_lookup (current_type, form.c_str (), 1)
		     != nullptr;
      if (is_a_field)
	{
	  found_form = form;
	  break;
	}
      struct field_of_this_result fot;
      memset (&fot, 0, sizeof fot);
      sym = lookup_symbol (form.c_str (), parse_context_block, VAR_DOMAIN,
			   &fot);
      is_a_field_of_this = fot.type != nullptr;
      if (sym != nullptr || is_a_field_of_this)
	{
	  found_form = form;
	  break;
	}
    }

  if (is_a_field)
    {
      token_text = found_form;
      p_yylval.sval.ptr = token_text.c_str ();
      p_yylval.sval.length = (int) token_text.size ();
      return FIELDNAME;
    }

  if ((sym != nullptr && SYMBOL_CLASS (sym) == LOC_BLOCK)
      || symtab_lookup_by_name (tmp.c_str ()) != nullptr)
    {
      p_yylval.ssym.sym = sym;
      p_yylval.ssym.is_a_field_of_this = is_a_field_of_this;
      return BLOCKNAME;
    }
  if (sym != nullptr && SYMBOL_CLASS (sym) == LOC_TYPEDEF)
    {
      /* A qualified type name: "::" and further names, as long as each
	 longer name is a type too.  */
      std::string qualified = found_form;
      const char *p = parse_lex_cursor;
      for (;;)
	{
	  while (*p == ' ' || *p == '\t' || *p == '\n')
	    p++;
	  if (p[0] != ':' || p[1] != ':')
	    break;
	  p += 2;
	  while (*p == ' ' || *p == '\t' || *p == '\n')
	    p++;
	  const char *start = p;
	  while (isalnum ((unsigned char) *p) || *p == '$' || *p == '_')
	    p++;
	  if (p == start)
	    break;
	  std::string candidate = qualified + "::" + std::string (start,
								 p - start);
	  struct symbol *inner = lookup_symbol (candidate.c_str (),
						parse_context_block,
						VAR_DOMAIN, nullptr);
	  if (inner == nullptr || SYMBOL_CLASS (inner) != LOC_TYPEDEF)
	    break;
	  sym = inner;
	  qualified = candidate;
	  parse_lex_cursor = p;
	}
      p_yylval.tsym.type = SYMBOL_TYPE (sym);
      return TYPENAME;
    }
  for (const std::string &form : forms)
    {
      struct type *prim
	= language_primitive_type_by_name (parse_language (pstate),
					   parse_arch (pstate), form.c_str ());
      if (prim != nullptr)
	{
	  p_yylval.tsym.type = prim;
	  return TYPENAME;
	}
    }

  /* Input names that aren't symbols but ARE valid hex numbers, when the
     input radix permits them, can be names or numbers depending on the
     parse.  */
  if (sym == nullptr
      && ((tokstart[0] >= 'a' && tokstart[0] < 'a' + (int) input_radix - 10)
	  || (tokstart[0] >= 'A'
	      && tokstart[0] < 'A' + (int) input_radix - 10)))
    {
      union P_YYSTYPE newlval;
      if (pascal_scan_number (pstate, tokstart, namelen, 0, &newlval) == INT)
	{
	  p_yylval.ssym.sym = nullptr;
	  p_yylval.ssym.is_a_field_of_this = is_a_field_of_this;
	  return NAME_OR_INT;
	}
    }

  p_yylval.ssym.sym = sym;
  p_yylval.ssym.is_a_field_of_this = is_a_field_of_this;
  return NAME;
}

static int
p_yylex (void)
{
  int c;
  int namelen;
  const char *tokstart;

retry:
  parse_lex_previous = parse_lex_cursor;
  tokstart = parse_lex_cursor;
  size_t remaining = strlen (tokstart);

  if (remaining >= 3)
    {
      int token = match_operator (tokentab3,
				  sizeof tokentab3 / sizeof tokentab3[0], 3,
				  remaining);
      if (token != 0)
	return token;
    }
  if (remaining >= 2)
    {
      int token = match_operator (tokentab2,
				  sizeof tokentab2 / sizeof tokentab2[0], 2,
				  remaining);
      if (token != 0)
	return token;
    }

  switch (c = *tokstart)
    {
    case 0:
      if (search_field && parse_completion)
	return COMPLETE;
      return 0;

    case ' ':
    case '\t':
    case '\n':
      parse_lex_cursor++;
      goto retry;

    case '\'':
      {
	/* A character constant, or a quoted name.  */
	const char *p = tokstart + 1;
	int value;
	if (*p == '\\')
	  {
	    p++;
	    value = escape_sequence_parse (parse_arch (pstate), &p);
	  }
	else if (*p == '\'')
	  raise_error ("Empty character constant.");
	else if (*p == '\0')
	  raise_error ("Unmatched single quote.");
	else
	  value = (unsigned char) *p++;
	if (*p == '\'')
	  {
	    parse_lex_cursor = p + 1;
	    p_yylval.typed_val_int.val = value;
	    p_yylval.typed_val_int.type = parse_type (pstate)->char_type;
	    return INT;
	  }
	const char *end = skip_quoted_word (tokstart);
	if (end - tokstart <= 2)
	  raise_error ("Invalid character constant.");
	if (end[-1] != '\'')
	  raise_error ("Unmatched single quote.");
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
	    /* We will take any letters or digits.  pascal_scan_number
	       will complain if past the radix, or if L or U are not
	       final.  */
	    else if ((*p < '0' || *p > '9')
		     && ((*p < 'a' || *p > 'z')
			 && (*p < 'A' || *p > 'Z')))
	      break;
	  }
	toktype = pascal_scan_number (pstate, tokstart, p - tokstart,
				      got_dot | got_e, &p_yylval);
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

    case '"':
      {
	/* A string: the characters up to the closing quote, escapes
	   read.  */
	const char *p = tokstart + 1;
	token_text.clear ();
	for (;;)
	  {
	    c = *p;
	    if (c == '\\')
	      {
		p++;
		int value = escape_sequence_parse (parse_arch (pstate), &p);
		if (value != -1)
		  token_text += (char) value;
	      }
	    else if (c == '\0')
	      raise_error ("Unterminated string in expression.");
	    else if (c == '"')
	      break;
	    else
	      {
		token_text += (char) c;
		p++;
	      }
	  }
	parse_lex_cursor = p + 1;
	p_yylval.sval.ptr = token_text.c_str ();
	p_yylval.sval.length = (int) token_text.size ();
	return STRING;
      }
    }

  if (!(c == '_' || c == '$' || (c >= 'a' && c <= 'z')
	|| (c >= 'A' && c <= 'Z')))
    /* We must have come across a bad character (e.g. ';').  */
    raise_error ("Invalid character '%c' in expression.", c);

  /* It's a name.  See how long it is.  */
  namelen = 0;
  for (c = tokstart[namelen];
       (c == '_' || c == '$' || (c >= '0' && c <= '9')
	|| (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '<');)
    {
      /* Template parameter lists are part of the name.  */
      if (c == '<')
	{
	  int i = namelen;
	  int nesting_level = 1;
	  while (tokstart[++i])
	    {
	      if (tokstart[i] == '<')
		nesting_level++;
	      else if (tokstart[i] == '>')
		{
		  if (--nesting_level == 0)
		    break;
		}
	    }
	  if (tokstart[i] == '>')
	    namelen = i;
	  else
	    break;
	}

      /* do NOT uppercase internals because of registers !!!  */
      c = tokstart[++namelen];
    }

  std::string upper (tokstart, namelen);
  for (char &ch : upper)
    ch = toupper ((unsigned char) ch);
  /* The token "if" terminates the expression and is NOT removed from the
     input stream.  */
  if (upper == "IF")
    return 0;

  parse_lex_cursor += namelen;
  return classify_name (tokstart, namelen);
}

/* ------------------------------------------------------------------ */
/* The entry points.  */

static void
parse_state_cleanup (void *)
{
  delete saved_types;
  saved_types = nullptr;
}

static void
restore_debug_flag (void *arg)
{
  p_yydebug = (int) (intptr_t) arg;
}

int
pascal_parse (void)
{
  struct parser_state *par_state = current_parser_state;
  kez_assert (par_state != NULL);
  struct cleanup *back_to = cleanup_push_zero_pointer (&current_parser_state);
  cleanup_push (restore_debug_flag, (void *) (intptr_t) p_yydebug);
  p_yydebug = parser_debug_flag;
  delete saved_types;
  saved_types = new std::vector<struct type *> ();
  cleanup_push (parse_state_cleanup, nullptr);
  int result = p_yyparse ();
  cleanup_run_to (back_to);
  return result;
}

void
pascal_syntax_error (const char *message)
{
  if (parse_lex_previous)
    parse_lex_cursor = parse_lex_previous;
  raise_error ("A %s in expression, near `%s'.",
	       (message ? message : "error"), parse_lex_cursor);
}

static void
p_yyerror (const char *msg)
{
  pascal_syntax_error (msg);
}
