/* The demangled-name parser: turns the text of a demangled C++ name into
   the demangler library's component tree, so that names can be taken
   apart, rewritten and printed back in one canonical form.

   Names in the tree point into the parsed text, which must outlive the
   tree.  One parse runs at a time: the lexer and the parser keep their
   state in this file.  */

%{

#include "defs.h"
#include "cp-support.h"
#include "utils.h"

#include <cctype>
#include <cstring>
#include <obstack.h>

#define obstack_chunk_alloc mem_alloc_checked
#define obstack_chunk_free mem_free

/* Nodes are taken from blocks of this many.  */
enum { DEMANGLE_BLOCK_NODES = 100 };

struct demangle_info
{
  int used;
  struct demangle_info *next;
  struct demangle_component comps[DEMANGLE_BLOCK_NODES];
};

/* The state of the parse in progress.  */
static const char *lex_cursor;
static const char *lex_previous;
static const char *error_position;
static const char *error_message;
static struct demangle_info *current_block;
static struct demangle_component *parse_root;
/* Where the first impossible combination of integer words stands: it
   makes an empty type, which the printer takes for the end of a list or
   the lack of a return type, or reads through, when it is part of a
   larger name.  */
static const char *empty_type_position;

/* Flags of the integer words.  */
enum
{
  INT_CHAR = 1 << 0,
  INT_SHORT = 1 << 1,
  INT_LONG = 1 << 2,
  INT_LLONG = 1 << 3,
  INT_SIGNED = 1 << 4,
  INT_UNSIGNED = 1 << 5,
};

/* Flags of the qualifier words.  */
enum
{
  QUAL_CONST = 1,
  QUAL_RESTRICT = 2,
  QUAL_VOLATILE = 4,
};

#define d_left(dc) (dc)->u.s_binary.left
#define d_right(dc) (dc)->u.s_binary.right

static struct demangle_info *
allocate_info (void)
{
  struct demangle_info *info
    = (struct demangle_info *) mem_alloc_checked (sizeof *info);
  info->used = 0;
  info->next = nullptr;
  return info;
}

static struct demangle_component *
d_grab (void)
{
  if (current_block->used >= DEMANGLE_BLOCK_NODES)
    {
      if (current_block->next == nullptr)
	current_block->next = allocate_info ();
      current_block = current_block->next;
      current_block->used = 0;
    }
  struct demangle_component *c = &current_block->comps[current_block->used++];
  memset (c, 0, sizeof *c);
  return c;
}

/* A node of kind TYPE whose children are filled in later.  */
static struct demangle_component *
make_empty (enum demangle_component_type type)
{
  struct demangle_component *c = d_grab ();
  c->type = type;
  return c;
}

static struct demangle_component *
fill_comp (enum demangle_component_type type, struct demangle_component *lhs,
	   struct demangle_component *rhs)
{
  struct demangle_component *c = d_grab ();
  int ok = cplus_demangle_fill_component (c, type, lhs, rhs);
  kez_assert (ok);
  (void) ok;
  return c;
}

static struct demangle_component *
make_operator (const char *name, int args)
{
  struct demangle_component *c = d_grab ();
  int ok = cplus_demangle_fill_operator (c, name, args);
  kez_assert (ok);
  (void) ok;
  return c;
}

static struct demangle_component *
make_dtor (enum gnu_v3_dtor_kinds kind, struct demangle_component *name)
{
  struct demangle_component *c = d_grab ();
  int ok = cplus_demangle_fill_dtor (c, kind, name);
  kez_assert (ok);
  (void) ok;
  return c;
}

static struct demangle_component *
make_builtin_type (const char *name)
{
  struct demangle_component *c = d_grab ();
  int ok = cplus_demangle_fill_builtin_type (c, name);
  kez_assert (ok);
  (void) ok;
  return c;
}

static struct demangle_component *
make_name (const char *name, int len)
{
  struct demangle_component *c = d_grab ();
  int ok = cplus_demangle_fill_name (c, name, len);
  kez_assert (ok);
  (void) ok;
  return c;
}

/* Wrap TYPE in the qualifiers of QUALIFIERS that it does not carry yet:
   restrict outermost, then volatile, then const.  IS_METHOD selects the
   "this" kinds of a parameter clause.  */
static struct demangle_component *
d_qualify (struct demangle_component *type, int qualifiers, int is_method)
{
  static const struct
  {
    enum demangle_component_type plain, method;
    int flag;
  } quals[] = {
    { DEMANGLE_COMPONENT_RESTRICT, DEMANGLE_COMPONENT_RESTRICT_THIS,
      QUAL_RESTRICT },
    { DEMANGLE_COMPONENT_VOLATILE, DEMANGLE_COMPONENT_VOLATILE_THIS,
      QUAL_VOLATILE },
    { DEMANGLE_COMPONENT_CONST, DEMANGLE_COMPONENT_CONST_THIS, QUAL_CONST },
  };
  struct demangle_component **inner = &type;

  for (const auto &q : quals)
    {
      bool carried = (*inner != nullptr
		      && ((*inner)->type == q.plain
			  || (*inner)->type == q.method));
      if (carried)
	inner = &d_left (*inner);
      else if (qualifiers & q.flag)
	{
	  *inner = fill_comp (is_method ? q.method : q.plain, *inner, nullptr);
	  inner = &d_left (*inner);
	}
    }
  return type;
}

/* The built-in type of a combination of integer words, or none.  */
static struct demangle_component *
d_int_type (int flags)
{
  const char *name;

  switch (flags)
    {
    case INT_SIGNED | INT_CHAR:
      name = "signed char";
      break;
    case INT_CHAR:
      name = "char";
      break;
    case INT_UNSIGNED | INT_CHAR:
      name = "unsigned char";
      break;
    case 0:
    case INT_SIGNED:
      name = "int";
      break;
    case INT_UNSIGNED:
      name = "unsigned int";
      break;
    case INT_LONG:
    case INT_SIGNED | INT_LONG:
      name = "long";
      break;
    case INT_UNSIGNED | INT_LONG:
      name = "unsigned long";
      break;
    case INT_SHORT:
    case INT_SIGNED | INT_SHORT:
      name = "short";
      break;
    case INT_UNSIGNED | INT_SHORT:
      name = "unsigned short";
      break;
    case INT_LLONG | INT_LONG:
    case INT_SIGNED | INT_LLONG | INT_LONG:
      name = "long long";
      break;
    case INT_UNSIGNED | INT_LLONG | INT_LONG:
      name = "unsigned long long";
      break;
    default:
      return nullptr;
    }
  return make_builtin_type (name);
}

static struct demangle_component *
d_unary (const char *name, struct demangle_component *lhs)
{
  return fill_comp (DEMANGLE_COMPONENT_UNARY, make_operator (name, 1), lhs);
}

static struct demangle_component *
d_binary (const char *name, struct demangle_component *lhs,
	  struct demangle_component *rhs)
{
  return fill_comp (DEMANGLE_COMPONENT_BINARY, make_operator (name, 2),
		    fill_comp (DEMANGLE_COMPONENT_BINARY_ARGS, lhs, rhs));
}

/* A chain of declarator nodes: its top node and the slot that receives
   the type it is completed with.  */
struct nested_decl
{
  struct demangle_component *comp;
  struct demangle_component **last;
};

/* An abstract declarator: the chain, the parameter clause that stays
   apart when the declarator may still become a function, the local part
   after it, and whether the chain was parenthesised.  */
struct abstract_decl
{
  struct demangle_component *comp;
  struct demangle_component **last;
  struct nested_decl fn;
  struct demangle_component *start;
  int fold_flag;
};

/* A scope prefix: the top qualified node and the open innermost one.  */
struct scope_chain
{
  struct demangle_component *comp;
  struct demangle_component *last;
};

static int cpname_lex (void);
static void cpname_error (const char *msg);

%}

%define api.prefix {cpname_}

/* The grammar has no conflicts; a new one fails the build.  */
%expect 0

%union
{
  struct demangle_component *comp;
  struct nested_decl nested;
  struct scope_chain scope;
  struct abstract_decl abstract;
  int lval;
  const char *opname;
}

%type <comp> entity local_part_opt function_entity special_entity
%type <comp> operator_name conversion_operator plain_unqualified type_name
%type <comp> scoped_simple_name special_name scoped_special_name
%type <comp> scoped_entity_name template_instance template_argument
%type <comp> fundamental_type array_part base_type type_id
%type <comp> argument_expression parenthesised_expression
%type <nested> template_argument_list parameter_list parameter_clause
%type <nested> conversion_operator_name pointer_part declarator_part
%type <nested> direct_declarator_part function_declarator
%type <nested> direct_function_declarator
%type <scope> scope_prefix
%type <abstract> abstract_declarator_part direct_abstract_part
%type <abstract> abstract_function_part
%type <lval> qualifier_list_opt qualifier_list qualifier_word
%type <lval> integer_word integer_words

%token <comp> INT FLOAT NAME GLOBAL_SPECIAL
%token STRUCT CLASS UNION ENUM SIZEOF UNSIGNED COLONCOLON
%token TEMPLATE ERROR NEW DELETE OPERATOR
%token STATIC_CAST REINTERPRET_CAST DYNAMIC_CAST
%token SIGNED_KEYWORD LONG SHORT INT_KEYWORD CONST_KEYWORD VOLATILE_KEYWORD
%token DOUBLE_KEYWORD BOOL ELLIPSIS RESTRICT VOID FLOAT_KEYWORD CHAR WCHAR_T
%token <opname> ASSIGN_MODIFY
%token TRUEKEYWORD FALSEKEYWORD
%token <lval> SPECIAL
%token CONSTRUCTION_VTABLE CONSTRUCTION_IN

/* A name binds less tightly than "::", so that scope prefixes grow
   greedily.  */
%nonassoc NAME
/* "operator new" before "[" "]" reduces to the plain operator.  */
%nonassoc NEW DELETE
/* "(" "void" ")" is preferred to a parameter list.  */
%nonassoc VOID
%nonassoc ')'

%right ','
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
%right ARROW '.' '['
%left COLONCOLON

%%

input:
	entity
		{ parse_root = $1; }
	;

entity:
	type_id
	| special_entity
	| function_entity
	;

local_part_opt:
	%empty
		{ $$ = nullptr; }
	| COLONCOLON entity
		{ $$ = $2; }
	;

function_entity:
	base_type function_declarator
		{ $$ = $2.comp; *$2.last = $1; }
	| base_type parameter_clause local_part_opt
		{
		  $$ = fill_comp (DEMANGLE_COMPONENT_TYPED_NAME, $1, $2.comp);
		  if ($3 != nullptr)
		    $$ = fill_comp (DEMANGLE_COMPONENT_LOCAL_NAME, $$, $3);
		}
	| scoped_special_name parameter_clause local_part_opt
		{
		  $$ = fill_comp (DEMANGLE_COMPONENT_TYPED_NAME, $1, $2.comp);
		  if ($3 != nullptr)
		    $$ = fill_comp (DEMANGLE_COMPONENT_LOCAL_NAME, $$, $3);
		}
	| conversion_operator_name local_part_opt
		{
		  $$ = $1.comp;
		  if ($2 != nullptr)
		    $$ = fill_comp (DEMANGLE_COMPONENT_LOCAL_NAME, $$, $2);
		}
	| conversion_operator_name abstract_function_part
		{
		  if ($2.last != nullptr)
		    {
		      /* The declarator takes the conversion's type, and the
			 conversion the completed declarator.  */
		      *$2.last = *$1.last;
		      *$1.last = $2.comp;
		    }
		  if ($2.fn.comp != nullptr)
		    $$ = fill_comp (DEMANGLE_COMPONENT_TYPED_NAME, $1.comp,
				    $2.fn.comp);
		  else
		    $$ = $1.comp;
		  if ($2.start != nullptr)
		    $$ = fill_comp (DEMANGLE_COMPONENT_LOCAL_NAME, $$, $2.start);
		}
	;

special_entity:
	SPECIAL entity
		{
		  $$ = make_empty ((enum demangle_component_type) $1);
		  d_left ($$) = $2;
		  d_right ($$) = nullptr;
		}
	| GLOBAL_SPECIAL
	| CONSTRUCTION_VTABLE entity CONSTRUCTION_IN entity
		{ $$ = fill_comp (DEMANGLE_COMPONENT_CONSTRUCTION_VTABLE, $2, $4); }
	;

operator_name:
	OPERATOR NEW
		{ $$ = make_operator ("new", 3); }
	| OPERATOR DELETE
		{ $$ = make_operator ("delete ", 1); }
	| OPERATOR NEW '[' ']'
		{ $$ = make_operator ("new[]", 3); }
	| OPERATOR DELETE '[' ']'
		{ $$ = make_operator ("delete[] ", 1); }
	| OPERATOR '+'
		{ $$ = make_operator ("+", 2); }
	| OPERATOR '-'
		{ $$ = make_operator ("-", 2); }
	| OPERATOR '*'
		{ $$ = make_operator ("*", 2); }
	| OPERATOR '/'
		{ $$ = make_operator ("/", 2); }
	| OPERATOR '%'
		{ $$ = make_operator ("%", 2); }
	| OPERATOR '^'
		{ $$ = make_operator ("^", 2); }
	| OPERATOR '&'
		{ $$ = make_operator ("&", 2); }
	| OPERATOR '|'
		{ $$ = make_operator ("|", 2); }
	| OPERATOR '~'
		{ $$ = make_operator ("~", 1); }
	| OPERATOR '!'
		{ $$ = make_operator ("!", 1); }
	| OPERATOR '='
		{ $$ = make_operator ("=", 2); }
	| OPERATOR '<'
		{ $$ = make_operator ("<", 2); }
	| OPERATOR '>'
		{ $$ = make_operator (">", 2); }
	| OPERATOR ASSIGN_MODIFY
		{ $$ = make_operator ($2, 2); }
	| OPERATOR LSH
		{ $$ = make_operator ("<<", 2); }
	| OPERATOR RSH
		{ $$ = make_operator (">>", 2); }
	| OPERATOR EQUAL
		{ $$ = make_operator ("==", 2); }
	| OPERATOR NOTEQUAL
		{ $$ = make_operator ("!=", 2); }
	| OPERATOR LEQ
		{ $$ = make_operator ("<=", 2); }
	| OPERATOR GEQ
		{ $$ = make_operator (">=", 2); }
	| OPERATOR ANDAND
		{ $$ = make_operator ("&&", 2); }
	| OPERATOR OROR
		{ $$ = make_operator ("||", 2); }
	| OPERATOR INCREMENT
		{ $$ = make_operator ("++", 1); }
	| OPERATOR DECREMENT
		{ $$ = make_operator ("--", 1); }
	| OPERATOR ','
		{ $$ = make_operator (",", 2); }
	| OPERATOR ARROW '*'
		{ $$ = make_operator ("->*", 2); }
	| OPERATOR ARROW
		{ $$ = make_operator ("->", 2); }
	| OPERATOR '(' ')'
		{ $$ = make_operator ("()", 2); }
	| OPERATOR '[' ']'
		{ $$ = make_operator ("[]", 2); }
	;

conversion_operator:
	OPERATOR base_type
		{ $$ = fill_comp (DEMANGLE_COMPONENT_CONVERSION, $2, nullptr); }
	;

conversion_operator_name:
	scope_prefix conversion_operator
		{
		  $$.comp = $1.comp;
		  d_right ($1.last) = $2;
		  $$.last = &d_left ($2);
		}
	| conversion_operator
		{ $$.comp = $1; $$.last = &d_left ($1); }
	| COLONCOLON scope_prefix conversion_operator
		{
		  $$.comp = $2.comp;
		  d_right ($2.last) = $3;
		  $$.last = &d_left ($3);
		}
	| COLONCOLON conversion_operator
		{ $$.comp = $2; $$.last = &d_left ($2); }
	;

plain_unqualified:
	operator_name
	| operator_name '<' template_argument_list '>'
		{ $$ = fill_comp (DEMANGLE_COMPONENT_TEMPLATE, $1, $3.comp); }
	| '~' NAME
		{ $$ = make_dtor (gnu_v3_complete_object_dtor, $2); }
	;

type_name:
	scope_prefix NAME %prec NAME
		{ $$ = $1.comp; d_right ($1.last) = $2; }
	| NAME %prec NAME
	| scope_prefix template_instance %prec NAME
		{ $$ = $1.comp; d_right ($1.last) = $2; }
	| template_instance %prec NAME
	;

scoped_simple_name:
	type_name
	| COLONCOLON type_name
		{ $$ = $2; }
	;

special_name:
	scope_prefix plain_unqualified
		{ $$ = $1.comp; d_right ($1.last) = $2; }
	| plain_unqualified
	;

scoped_special_name:
	special_name
	| COLONCOLON special_name
		{ $$ = $2; }
	;

scoped_entity_name:
	scoped_simple_name
	| scoped_special_name
	;

scope_prefix:
	NAME COLONCOLON
		{
		  $$.comp = make_empty (DEMANGLE_COMPONENT_QUAL_NAME);
		  d_left ($$.comp) = $1;
		  d_right ($$.comp) = nullptr;
		  $$.last = $$.comp;
		}
	| scope_prefix NAME COLONCOLON
		{
		  $$.comp = $1.comp;
		  d_right ($1.last) = make_empty (DEMANGLE_COMPONENT_QUAL_NAME);
		  $$.last = d_right ($1.last);
		  d_left ($$.last) = $2;
		  d_right ($$.last) = nullptr;
		}
	| template_instance COLONCOLON
		{
		  $$.comp = make_empty (DEMANGLE_COMPONENT_QUAL_NAME);
		  d_left ($$.comp) = $1;
		  d_right ($$.comp) = nullptr;
		  $$.last = $$.comp;
		}
	| scope_prefix template_instance COLONCOLON
		{
		  $$.comp = $1.comp;
		  d_right ($1.last) = make_empty (DEMANGLE_COMPONENT_QUAL_NAME);
		  $$.last = d_right ($1.last);
		  d_left ($$.last) = $2;
		  d_right ($$.last) = nullptr;
		}
	;

template_instance:
	NAME '<' template_argument_list '>'
		{ $$ = fill_comp (DEMANGLE_COMPONENT_TEMPLATE, $1, $3.comp); }
	;

template_argument_list:
	template_argument
		{
		  $$.comp = fill_comp (DEMANGLE_COMPONENT_TEMPLATE_ARGLIST, $1,
				       nullptr);
		  $$.last = &d_right ($$.comp);
		}
	| template_argument_list ',' template_argument
		{
		  $$.comp = $1.comp;
		  *$1.last = fill_comp (DEMANGLE_COMPONENT_TEMPLATE_ARGLIST, $3,
					nullptr);
		  $$.last = &d_right (*$1.last);
		}
	;

template_argument:
	base_type
	| base_type abstract_declarator_part
		{ $$ = $2.comp; *$2.last = $1; }
	| '&' entity
		{ $$ = d_unary ("&", $2); }
	| '&' '(' entity ')'
		{ $$ = d_unary ("&", $3); }
	| argument_expression
	;

parameter_list:
	base_type
		{
		  $$.comp = fill_comp (DEMANGLE_COMPONENT_ARGLIST, $1, nullptr);
		  $$.last = &d_right ($$.comp);
		}
	| base_type abstract_declarator_part
		{
		  *$2.last = $1;
		  $$.comp = fill_comp (DEMANGLE_COMPONENT_ARGLIST, $2.comp, nullptr);
		  $$.last = &d_right ($$.comp);
		}
	| parameter_list ',' base_type
		{
		  *$1.last = fill_comp (DEMANGLE_COMPONENT_ARGLIST, $3, nullptr);
		  $$.comp = $1.comp;
		  $$.last = &d_right (*$1.last);
		}
	| parameter_list ',' base_type abstract_declarator_part
		{
		  *$4.last = $3;
		  *$1.last = fill_comp (DEMANGLE_COMPONENT_ARGLIST, $4.comp,
					nullptr);
		  $$.comp = $1.comp;
		  $$.last = &d_right (*$1.last);
		}
	| parameter_list ',' ELLIPSIS
		{
		  *$1.last = fill_comp (DEMANGLE_COMPONENT_ARGLIST,
					make_builtin_type ("..."), nullptr);
		  $$.comp = $1.comp;
		  $$.last = &d_right (*$1.last);
		}
	;

parameter_clause:
	'(' parameter_list ')' qualifier_list_opt %prec NAME
		{
		  $$.comp = fill_comp (DEMANGLE_COMPONENT_FUNCTION_TYPE, nullptr,
				       $2.comp);
		  $$.last = &d_left ($$.comp);
		  $$.comp = d_qualify ($$.comp, $4, 1);
		}
	| '(' VOID ')' qualifier_list_opt
		{
		  $$.comp = fill_comp (DEMANGLE_COMPONENT_FUNCTION_TYPE, nullptr,
				       nullptr);
		  $$.last = &d_left ($$.comp);
		  $$.comp = d_qualify ($$.comp, $4, 1);
		}
	| '(' ')' qualifier_list_opt
		{
		  $$.comp = fill_comp (DEMANGLE_COMPONENT_FUNCTION_TYPE, nullptr,
				       nullptr);
		  $$.last = &d_left ($$.comp);
		  $$.comp = d_qualify ($$.comp, $3, 1);
		}
	;

qualifier_list_opt:
	%empty
		{ $$ = 0; }
	| qualifier_list
	;

qualifier_word:
	RESTRICT
		{ $$ = QUAL_RESTRICT; }
	| VOLATILE_KEYWORD
		{ $$ = QUAL_VOLATILE; }
	| CONST_KEYWORD
		{ $$ = QUAL_CONST; }
	;

qualifier_list:
	qualifier_word
	| qualifier_word qualifier_list
		{ $$ = $1 | $2; }
	;

integer_word:
	INT_KEYWORD
		{ $$ = 0; }
	| SIGNED_KEYWORD
		{ $$ = INT_SIGNED; }
	| UNSIGNED
		{ $$ = INT_UNSIGNED; }
	| CHAR
		{ $$ = INT_CHAR; }
	| LONG
		{ $$ = INT_LONG; }
	| SHORT
		{ $$ = INT_SHORT; }
	;

integer_words:
	integer_word
	| integer_words integer_word
		{
		  $$ = $1 | $2;
		  if ($1 & $2 & INT_LONG)
		    $$ = $1 | INT_LLONG;
		}
	;

fundamental_type:
	integer_words
		{
		  $$ = d_int_type ($1);
		  if ($$ == nullptr && empty_type_position == nullptr)
		    empty_type_position = lex_previous;
		}
	| FLOAT_KEYWORD
		{ $$ = make_builtin_type ("float"); }
	| DOUBLE_KEYWORD
		{ $$ = make_builtin_type ("double"); }
	| LONG DOUBLE_KEYWORD
		{ $$ = make_builtin_type ("long double"); }
	| BOOL
		{ $$ = make_builtin_type ("bool"); }
	| WCHAR_T
		{ $$ = make_builtin_type ("wchar_t"); }
	| VOID
		{ $$ = make_builtin_type ("void"); }
	;

pointer_part:
	'*' qualifier_list_opt
		{
		  $$.comp = make_empty (DEMANGLE_COMPONENT_POINTER);
		  $$.last = &d_left ($$.comp);
		  $$.comp = d_qualify ($$.comp, $2, 0);
		}
	| '&'
		{
		  $$.comp = make_empty (DEMANGLE_COMPONENT_REFERENCE);
		  $$.last = &d_left ($$.comp);
		}
	| ANDAND
		{
		  $$.comp = make_empty (DEMANGLE_COMPONENT_RVALUE_REFERENCE);
		  $$.last = &d_left ($$.comp);
		}
	| scope_prefix '*' qualifier_list_opt
		{
		  $$.comp = make_empty (DEMANGLE_COMPONENT_PTRMEM_TYPE);
		  d_left ($$.comp) = $1.comp;
		  /* The open qualified node gives way to its own name.  */
		  *$1.last = *d_left ($1.last);
		  $$.last = &d_right ($$.comp);
		  $$.comp = d_qualify ($$.comp, $3, 0);
		}
	| COLONCOLON scope_prefix '*' qualifier_list_opt
		{
		  $$.comp = make_empty (DEMANGLE_COMPONENT_PTRMEM_TYPE);
		  d_left ($$.comp) = $2.comp;
		  *$2.last = *d_left ($2.last);
		  $$.last = &d_right ($$.comp);
		  $$.comp = d_qualify ($$.comp, $4, 0);
		}
	;

array_part:
	'[' ']'
		{ $$ = make_empty (DEMANGLE_COMPONENT_ARRAY_TYPE); }
	| '[' INT ']'
		{
		  $$ = make_empty (DEMANGLE_COMPONENT_ARRAY_TYPE);
		  d_left ($$) = $2;
		}
	;

base_type:
	fundamental_type qualifier_list
		{ $$ = d_qualify ($1, $2, 0); }
	| fundamental_type
	| qualifier_list fundamental_type qualifier_list
		{ $$ = d_qualify ($2, $1 | $3, 0); }
	| qualifier_list fundamental_type
		{ $$ = d_qualify ($2, $1, 0); }
	| type_name qualifier_list
		{ $$ = d_qualify ($1, $2, 0); }
	| type_name
	| qualifier_list type_name qualifier_list
		{ $$ = d_qualify ($2, $1 | $3, 0); }
	| qualifier_list type_name
		{ $$ = d_qualify ($2, $1, 0); }
	| COLONCOLON type_name qualifier_list
		{ $$ = d_qualify ($2, $3, 0); }
	| COLONCOLON type_name
		{ $$ = $2; }
	| qualifier_list COLONCOLON type_name qualifier_list
		{ $$ = d_qualify ($3, $1 | $4, 0); }
	| qualifier_list COLONCOLON type_name
		{ $$ = d_qualify ($3, $1, 0); }
	;

abstract_declarator_part:
	pointer_part
		{
		  $$.comp = $1.comp;
		  $$.last = $1.last;
		  $$.fn.comp = nullptr;
		  $$.fn.last = nullptr;
		  $$.start = nullptr;
		  $$.fold_flag = 0;
		}
	| pointer_part abstract_declarator_part
		{
		  $$ = $2;
		  $$.fn.comp = nullptr;
		  $$.fn.last = nullptr;
		  if ($2.fn.comp != nullptr)
		    {
		      $$.last = $2.fn.last;
		      *$2.last = $2.fn.comp;
		    }
		  *$$.last = $1.comp;
		  $$.last = $1.last;
		}
	| direct_abstract_part
		{
		  $$ = $1;
		  $$.fn.comp = nullptr;
		  $$.fn.last = nullptr;
		  if ($1.fn.comp != nullptr)
		    {
		      $$.last = $1.fn.last;
		      *$1.last = $1.fn.comp;
		    }
		}
	;

direct_abstract_part:
	'(' abstract_declarator_part ')'
		{
		  $$ = $2;
		  $$.fn.comp = nullptr;
		  $$.fn.last = nullptr;
		  $$.fold_flag = 1;
		  if ($2.fn.comp != nullptr)
		    {
		      $$.last = $2.fn.last;
		      *$2.last = $2.fn.comp;
		    }
		}
	| direct_abstract_part parameter_clause
		{
		  $$ = $1;
		  $$.fold_flag = 0;
		  if ($1.fn.comp != nullptr)
		    {
		      $$.last = $1.fn.last;
		      *$1.last = $1.fn.comp;
		    }
		  if ($1.fold_flag)
		    {
		      *$$.last = $2.comp;
		      $$.last = $2.last;
		      $$.fn.comp = nullptr;
		      $$.fn.last = nullptr;
		    }
		  else
		    $$.fn = $2;
		}
	| direct_abstract_part array_part
		{
		  $$ = $1;
		  $$.fn.comp = nullptr;
		  $$.fn.last = nullptr;
		  $$.fold_flag = 0;
		  if ($1.fn.comp != nullptr)
		    {
		      $$.last = $1.fn.last;
		      *$1.last = $1.fn.comp;
		    }
		  *$$.last = $2;
		  $$.last = &d_right ($2);
		}
	| array_part
		{
		  $$.fn.comp = nullptr;
		  $$.fn.last = nullptr;
		  $$.fold_flag = 0;
		  $$.start = nullptr;
		  $$.comp = $1;
		  $$.last = &d_right ($1);
		}
	;

abstract_function_part:
	pointer_part
		{
		  $$.comp = $1.comp;
		  $$.last = $1.last;
		  $$.fn.comp = nullptr;
		  $$.fn.last = nullptr;
		  $$.start = nullptr;
		  $$.fold_flag = 0;
		}
	| pointer_part abstract_function_part
		{
		  $$ = $2;
		  if ($2.last != nullptr)
		    *$$.last = $1.comp;
		  else
		    $$.comp = $1.comp;
		  $$.last = $1.last;
		}
	| direct_abstract_part
		{
		  $$ = $1;
		  $$.start = nullptr;
		}
	| direct_abstract_part parameter_clause COLONCOLON entity
		{
		  $$ = $1;
		  $$.start = $4;
		  if ($1.fn.comp != nullptr)
		    {
		      $$.last = $1.fn.last;
		      *$1.last = $1.fn.comp;
		    }
		  if ($1.fold_flag)
		    {
		      *$$.last = $2.comp;
		      $$.last = $2.last;
		      $$.fn.comp = nullptr;
		      $$.fn.last = nullptr;
		    }
		  else
		    $$.fn = $2;
		}
	| parameter_clause local_part_opt
		{
		  $$.fn = $1;
		  $$.start = $2;
		  $$.comp = nullptr;
		  $$.last = nullptr;
		  $$.fold_flag = 0;
		}
	;

type_id:
	base_type
	| base_type abstract_declarator_part
		{ $$ = $2.comp; *$2.last = $1; }
	;

declarator_part:
	pointer_part declarator_part
		{
		  $$.comp = $2.comp;
		  $$.last = $1.last;
		  *$2.last = $1.comp;
		}
	| direct_declarator_part
	;

direct_declarator_part:
	'(' declarator_part ')'
		{ $$ = $2; }
	| direct_declarator_part parameter_clause
		{
		  $$.comp = $1.comp;
		  *$1.last = $2.comp;
		  $$.last = $2.last;
		}
	| direct_declarator_part array_part
		{
		  $$.comp = $1.comp;
		  *$1.last = $2;
		  $$.last = &d_right ($2);
		}
	| scoped_entity_name
		{
		  $$.comp = make_empty (DEMANGLE_COMPONENT_TYPED_NAME);
		  d_left ($$.comp) = $1;
		  $$.last = &d_right ($$.comp);
		}
	;

function_declarator:
	pointer_part function_declarator
		{
		  $$.comp = $2.comp;
		  $$.last = $1.last;
		  *$2.last = $1.comp;
		}
	| scoped_entity_name
		{
		  $$.comp = make_empty (DEMANGLE_COMPONENT_TYPED_NAME);
		  d_left ($$.comp) = $1;
		  $$.last = &d_right ($$.comp);
		}
	| direct_function_declarator
	| scoped_entity_name parameter_clause COLONCOLON entity
		{
		  $$.comp = fill_comp (DEMANGLE_COMPONENT_TYPED_NAME, $1, $2.comp);
		  $$.last = $2.last;
		  $$.comp = fill_comp (DEMANGLE_COMPONENT_LOCAL_NAME, $$.comp, $4);
		}
	| direct_function_declarator parameter_clause COLONCOLON entity
		{
		  $$.comp = $1.comp;
		  *$1.last = $2.comp;
		  $$.last = $2.last;
		  $$.comp = fill_comp (DEMANGLE_COMPONENT_LOCAL_NAME, $$.comp, $4);
		}
	;

direct_function_declarator:
	'(' pointer_part declarator_part ')'
		{
		  $$.comp = $3.comp;
		  $$.last = $2.last;
		  *$3.last = $2.comp;
		}
	| direct_function_declarator parameter_clause
		{
		  $$.comp = $1.comp;
		  *$1.last = $2.comp;
		  $$.last = $2.last;
		}
	| direct_function_declarator array_part
		{
		  $$.comp = $1.comp;
		  *$1.last = $2;
		  $$.last = &d_right ($2);
		}
	| scoped_entity_name parameter_clause
		{
		  $$.comp = fill_comp (DEMANGLE_COMPONENT_TYPED_NAME, $1, $2.comp);
		  $$.last = $2.last;
		}
	| scoped_entity_name array_part
		{
		  $$.comp = fill_comp (DEMANGLE_COMPONENT_TYPED_NAME, $1, $2);
		  $$.last = &d_right ($2);
		}
	;

argument_expression:
	'(' parenthesised_expression ')'
		{ $$ = $2; }
	| '-' argument_expression %prec UNARY
		{ $$ = d_unary ("-", $2); }
	| '!' argument_expression %prec UNARY
		{ $$ = d_unary ("!", $2); }
	| '~' argument_expression %prec UNARY
		{ $$ = d_unary ("~", $2); }
	| '(' type_id ')' argument_expression %prec UNARY
		{
		  if ($4->type == DEMANGLE_COMPONENT_LITERAL
		      || $4->type == DEMANGLE_COMPONENT_LITERAL_NEG)
		    {
		      $$ = $4;
		      d_left ($4) = $2;
		    }
		  else
		    $$ = fill_comp (DEMANGLE_COMPONENT_UNARY,
				    fill_comp (DEMANGLE_COMPONENT_CAST, $2,
					       nullptr),
				    $4);
		}
	| STATIC_CAST '<' type_id '>' '(' parenthesised_expression ')' %prec UNARY
		{
		  $$ = fill_comp (DEMANGLE_COMPONENT_UNARY,
				  fill_comp (DEMANGLE_COMPONENT_CAST, $3, nullptr),
				  $6);
		}
	| DYNAMIC_CAST '<' type_id '>' '(' parenthesised_expression ')' %prec UNARY
		{
		  $$ = fill_comp (DEMANGLE_COMPONENT_UNARY,
				  fill_comp (DEMANGLE_COMPONENT_CAST, $3, nullptr),
				  $6);
		}
	| REINTERPRET_CAST '<' type_id '>' '(' parenthesised_expression ')' %prec UNARY
		{
		  $$ = fill_comp (DEMANGLE_COMPONENT_UNARY,
				  fill_comp (DEMANGLE_COMPONENT_CAST, $3, nullptr),
				  $6);
		}
	| argument_expression '*' argument_expression
		{ $$ = d_binary ("*", $1, $3); }
	| argument_expression '/' argument_expression
		{ $$ = d_binary ("/", $1, $3); }
	| argument_expression '%' argument_expression
		{ $$ = d_binary ("%", $1, $3); }
	| argument_expression '+' argument_expression
		{ $$ = d_binary ("+", $1, $3); }
	| argument_expression '-' argument_expression
		{ $$ = d_binary ("-", $1, $3); }
	| argument_expression LSH argument_expression
		{ $$ = d_binary ("<<", $1, $3); }
	| argument_expression RSH argument_expression
		{ $$ = d_binary (">>", $1, $3); }
	| argument_expression EQUAL argument_expression
		{ $$ = d_binary ("==", $1, $3); }
	| argument_expression NOTEQUAL argument_expression
		{ $$ = d_binary ("!=", $1, $3); }
	| argument_expression LEQ argument_expression
		{ $$ = d_binary ("<=", $1, $3); }
	| argument_expression GEQ argument_expression
		{ $$ = d_binary (">=", $1, $3); }
	| argument_expression '<' argument_expression
		{ $$ = d_binary ("<", $1, $3); }
	| argument_expression '&' argument_expression
		{ $$ = d_binary ("&", $1, $3); }
	| argument_expression '^' argument_expression
		{ $$ = d_binary ("^", $1, $3); }
	| argument_expression '|' argument_expression
		{ $$ = d_binary ("|", $1, $3); }
	| argument_expression ANDAND argument_expression
		{ $$ = d_binary ("&&", $1, $3); }
	| argument_expression OROR argument_expression
		{ $$ = d_binary ("||", $1, $3); }
	| argument_expression ARROW NAME
		{ $$ = d_binary ("->", $1, $3); }
	| argument_expression '.' NAME
		{ $$ = d_binary (".", $1, $3); }
	| argument_expression '?' argument_expression ':' argument_expression %prec '?'
		{
		  $$ = fill_comp (DEMANGLE_COMPONENT_TRINARY,
				  make_operator ("?", 3),
				  fill_comp (DEMANGLE_COMPONENT_TRINARY_ARG1, $1,
					     fill_comp (DEMANGLE_COMPONENT_TRINARY_ARG2,
							$3, $5)));
		}
	| INT
	| FLOAT
	| SIZEOF '(' type_id ')' %prec UNARY
		{ $$ = d_unary ("sizeof ", $3); }
	| TRUEKEYWORD
		{
		  $$ = fill_comp (DEMANGLE_COMPONENT_LITERAL,
				  make_builtin_type ("bool"), make_name ("1", 1));
		}
	| FALSEKEYWORD
		{
		  $$ = fill_comp (DEMANGLE_COMPONENT_LITERAL,
				  make_builtin_type ("bool"), make_name ("0", 1));
		}
	;

/* A ">" comparison is accepted only inside parentheses, where it cannot
   close a template argument list.  */
parenthesised_expression:
	argument_expression
	| parenthesised_expression '>' parenthesised_expression
		{ $$ = d_binary (">", $1, $3); }
	| '&' entity
		{ $$ = d_unary ("&", $2); }
	| '&' '(' entity ')'
		{ $$ = d_unary ("&", $3); }
	;

%%

/* ------------------------------------------------------------------ */
/* The lexer.  */

static int
is_ident_start (int c)
{
  return isalpha (c) || c == '_' || c == '$';
}

static int
is_ident_char (int c)
{
  return isalnum (c) || c == '_' || c == '$';
}

/* A literal node of the built-in type TYPE_NAME with the text P/LEN.  */
static struct demangle_component *
make_literal (const char *type_name, const char *p, int len, int negative)
{
  return fill_comp (negative ? DEMANGLE_COMPONENT_LITERAL_NEG
			     : DEMANGLE_COMPONENT_LITERAL,
		    make_builtin_type (type_name), make_name (p, len));
}

/* Scan the number at P (LEN characters, after any "-"), setting the token
   value.  */
static int
parse_number (const char *p, int len, int parsed_float, int negative)
{
  if (parsed_float)
    {
      const char *type_name = "double";
      char last = p[len - 1];

      if (last == 'f' || last == 'F')
	{
	  type_name = "float";
	  len--;
	}
      else if (last == 'l' || last == 'L')
	{
	  type_name = "long double";
	  len--;
	}
      else if (!isdigit ((unsigned char) last) && last != '.')
	{
	  cpname_error ("invalid number");
	  return ERROR;
	}
      cpname_lval.comp = make_literal (type_name, p, len, negative);
      return FLOAT;
    }

  int long_count = 0;
  int unsigned_p = 0;
  while (len > 0)
    {
      char c = p[len - 1];
      if (c == 'l' || c == 'L')
	long_count++;
      else if (c == 'u' || c == 'U')
	unsigned_p = 1;
      else
	break;
      len--;
    }

  const char *type_name;
  if (long_count == 0)
    type_name = unsigned_p ? "unsigned int" : "int";
  else if (long_count == 1)
    type_name = unsigned_p ? "unsigned long" : "long";
  else
    type_name = unsigned_p ? "unsigned long long" : "long long";

  cpname_lval.comp = make_literal (type_name, p, len, negative);
  return INT;
}

/* The character of the escape sequence after the backslash at *P.  */
static int
lex_escape (const char **p)
{
  int c = *(*p)++;

  switch (c)
    {
    case 'a':
      return '\a';
    case 'b':
      return '\b';
    case 'e':
      return 033;
    case 'f':
      return '\f';
    case 'n':
      return '\n';
    case 'r':
      return '\r';
    case 't':
      return '\t';
    case 'v':
      return '\v';
    case '0': case '1': case '2': case '3':
    case '4': case '5': case '6': case '7':
      {
	int value = c - '0';
	for (int i = 0; i < 2 && **p >= '0' && **p <= '7'; i++)
	  value = value * 8 + (*(*p)++ - '0');
	return value;
      }
    case '^':
      {
	/* The text may end after the "^": the end is no character to
	   step over.  */
	int ctl = **p;
	if (ctl == '\0')
	  return c;
	(*p)++;
	if (ctl == '?')
	  return 0177;
	return ctl & 037;
      }
    default:
      return c;
    }
}

struct keyword_entry
{
  const char *text;
  int token;
};

static const keyword_entry keywords[] = {
  { "int", INT_KEYWORD }, { "new", NEW }, { "void", VOID },
  { "bool", BOOL }, { "char", CHAR }, { "enum", ENUM }, { "long", LONG },
  { "true", TRUEKEYWORD }, { "false", FALSEKEYWORD }, { "class", CLASS },
  { "union", UNION }, { "float", FLOAT_KEYWORD }, { "short", SHORT },
  { "const", CONST_KEYWORD }, { "delete", DELETE }, { "struct", STRUCT },
  { "signed", SIGNED_KEYWORD }, { "sizeof", SIZEOF },
  { "double", DOUBLE_KEYWORD }, { "wchar_t", WCHAR_T },
  { "operator", OPERATOR }, { "restrict", RESTRICT },
  { "unsigned", UNSIGNED }, { "volatile", VOLATILE_KEYWORD },
  { "template", TEMPLATE }, { "static_cast", STATIC_CAST },
  { "dynamic_cast", DYNAMIC_CAST },
  { "reinterpret_cast", REINTERPRET_CAST },
};

struct special_entry
{
  const char *text;
  int kind;
};

static const special_entry specials[] = {
  { "vtable for ", DEMANGLE_COMPONENT_VTABLE },
  { "VTT for ", DEMANGLE_COMPONENT_VTT },
  { "typeinfo for ", DEMANGLE_COMPONENT_TYPEINFO },
  { "typeinfo name for ", DEMANGLE_COMPONENT_TYPEINFO_NAME },
  { "typeinfo fn for ", DEMANGLE_COMPONENT_TYPEINFO_FN },
  { "non-virtual thunk to ", DEMANGLE_COMPONENT_THUNK },
  { "virtual thunk to ", DEMANGLE_COMPONENT_VIRTUAL_THUNK },
  { "covariant return thunk to ", DEMANGLE_COMPONENT_COVARIANT_THUNK },
  { "guard variable for ", DEMANGLE_COMPONENT_GUARD },
  { "reference temporary for ", DEMANGLE_COMPONENT_REFTEMP },
};

static int
lex_one_token (void)
{
  const char *p;

 retry:
  lex_previous = lex_cursor;
  p = lex_cursor;

  switch (*p)
    {
    case ' ':
    case '\t':
    case '\n':
      lex_cursor++;
      goto retry;

    case '\0':
      return 0;

    case '\'':
      {
	const char *start = p;
	p++;
	if (*p == '\'')
	  {
	    cpname_error ("empty character constant");
	    return ERROR;
	  }
	/* The escape is decoded only to find where the literal ends.  */
	if (*p == '\\' && p[1] != '\0')
	  {
	    p++;
	    lex_escape (&p);
	  }
	else if (*p != '\0')
	  p++;
	if (p == start + 1 || *p != '\'')
	  {
	    cpname_error ("invalid character constant");
	    return ERROR;
	  }
	p++;
	/* The literal keeps its own spelling, quotes included.  */
	cpname_lval.comp = make_literal ("char", start, p - start, 0);
	lex_cursor = p;
	return INT;
      }

    case '(':
      if (strncmp (p, "(anonymous namespace)", 21) == 0)
	{
	  lex_cursor += 21;
	  cpname_lval.comp = make_name ("(anonymous namespace)", 21);
	  return NAME;
	}
      lex_cursor++;
      return '(';

    case ')':
    case ',':
    case '[':
    case ']':
    case '?':
    case '@':
    case '{':
    case '}':
      lex_cursor++;
      return *p;

    case '.':
      if (p[1] == '.' && p[2] == '.')
	{
	  lex_cursor += 3;
	  return ELLIPSIS;
	}
      if (!isdigit ((unsigned char) p[1]))
	{
	  lex_cursor++;
	  return '.';
	}
      goto number;

    case '-':
      if (p[1] == '=')
	{
	  lex_cursor += 2;
	  cpname_lval.opname = "-=";
	  return ASSIGN_MODIFY;
	}
      if (p[1] == '-')
	{
	  lex_cursor += 2;
	  return DECREMENT;
	}
      if (p[1] == '>')
	{
	  lex_cursor += 2;
	  return ARROW;
	}
      if (isdigit ((unsigned char) p[1])
	  || (p[1] == '.' && isdigit ((unsigned char) p[2])))
	goto number;
      lex_cursor++;
      return '-';

    case '+':
      if (p[1] == '=')
	{
	  lex_cursor += 2;
	  cpname_lval.opname = "+=";
	  return ASSIGN_MODIFY;
	}
      if (p[1] == '+')
	{
	  lex_cursor += 2;
	  return INCREMENT;
	}
      lex_cursor++;
      return '+';

    case '*':
    case '/':
    case '%':
    case '^':
    case '!':
    case '=':
      if (p[1] == '=')
	{
	  lex_cursor += 2;
	  switch (*p)
	    {
	    case '*':
	      cpname_lval.opname = "*=";
	      return ASSIGN_MODIFY;
	    case '/':
	      cpname_lval.opname = "/=";
	      return ASSIGN_MODIFY;
	    case '%':
	      cpname_lval.opname = "%=";
	      return ASSIGN_MODIFY;
	    case '^':
	      cpname_lval.opname = "^=";
	      return ASSIGN_MODIFY;
	    case '!':
	      return NOTEQUAL;
	    default:
	      return EQUAL;
	    }
	}
      lex_cursor++;
      return *p;

    case '&':
    case '|':
      if (p[1] == '=')
	{
	  lex_cursor += 2;
	  cpname_lval.opname = *p == '&' ? "&=" : "|=";
	  return ASSIGN_MODIFY;
	}
      if (p[1] == *p)
	{
	  lex_cursor += 2;
	  return *p == '&' ? ANDAND : OROR;
	}
      lex_cursor++;
      return *p;

    case '<':
    case '>':
      if (p[1] == *p)
	{
	  if (p[2] == '=')
	    {
	      lex_cursor += 3;
	      cpname_lval.opname = *p == '<' ? "<<=" : ">>=";
	      return ASSIGN_MODIFY;
	    }
	  lex_cursor += 2;
	  return *p == '<' ? LSH : RSH;
	}
      if (p[1] == '=')
	{
	  lex_cursor += 2;
	  return *p == '<' ? LEQ : GEQ;
	}
      lex_cursor++;
      return *p;

    case ':':
      if (p[1] == ':')
	{
	  lex_cursor += 2;
	  return COLONCOLON;
	}
      lex_cursor++;
      return ':';

    case '~':
      lex_cursor++;
      return '~';

    case '"':
      cpname_error ("unexpected string literal");
      return ERROR;

    case '0': case '1': case '2': case '3': case '4':
    case '5': case '6': case '7': case '8': case '9':
    number:
      {
	int negative = 0;
	int got_dot = 0, got_e = 0, hex = 0;

	if (*p == '-')
	  {
	    negative = 1;
	    p++;
	  }
	const char *start = p;
	if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X'))
	  {
	    p += 2;
	    hex = 1;
	  }
	else if (p[0] == '0'
		 && (p[1] == 't' || p[1] == 'T' || p[1] == 'd' || p[1] == 'D'))
	  p += 2;

	for (;; p++)
	  {
	    if (!hex && !got_e && (*p == 'e' || *p == 'E'))
	      got_dot = got_e = 1;
	    else if (!got_dot && *p == '.')
	      got_dot = 1;
	    else if (got_e && (p[-1] == 'e' || p[-1] == 'E')
		     && (*p == '-' || *p == '+'))
	      continue;
	    else if (!isalnum ((unsigned char) *p))
	      break;
	  }
	int token = parse_number (start, p - start, got_dot | got_e,
				  negative);
	if (token == ERROR)
	  return ERROR;
	lex_cursor = p;
	return token;
      }

    default:
      break;
    }

  unsigned char c = *p;
  if (!is_ident_start (c))
    {
      cpname_error ("invalid character");
      return ERROR;
    }

  int namelen = 0;
  while (is_ident_char ((unsigned char) p[namelen]))
    namelen++;

  /* The prefixes of the names the demangler gives to special objects.  */
  for (const auto &s : specials)
    {
      size_t n = strlen (s.text);
      if (strncmp (p, s.text, n) == 0)
	{
	  size_t first_word = 0;
	  while (is_ident_char ((unsigned char) s.text[first_word]))
	    first_word++;
	  if ((size_t) namelen == first_word)
	    {
	      lex_cursor += n;
	      cpname_lval.lval = s.kind;
	      return SPECIAL;
	    }
	}
    }
  if (namelen == 12 && strncmp (p, "construction vtable for ", 24) == 0)
    {
      lex_cursor += 24;
      return CONSTRUCTION_VTABLE;
    }
  if (namelen == 6
      && (strncmp (p, "global constructors keyed to ", 29) == 0
	  || strncmp (p, "global destructors keyed to ", 28) == 0))
    {
      int ctors = p[7] == 'c';
      const char *sym = p + (ctors ? 29 : 28);
      const char *end = sym;
      while (isalnum ((unsigned char) *end) || *end == '$' || *end == '.'
	     || *end == '_')
	end++;
      /* Without the name of a symbol the words are ordinary names.  */
      if (end != sym)
	{
	  struct demangle_component *node
	    = make_empty (ctors ? DEMANGLE_COMPONENT_GLOBAL_CONSTRUCTORS
				: DEMANGLE_COMPONENT_GLOBAL_DESTRUCTORS);
	  d_left (node) = make_name (sym, end - sym);
	  d_right (node) = nullptr;
	  cpname_lval.comp = node;
	  lex_cursor = end;
	  return GLOBAL_SPECIAL;
	}
    }
  for (const auto &k : keywords)
    if ((size_t) namelen == strlen (k.text)
	&& strncmp (p, k.text, namelen) == 0)
      {
	lex_cursor += namelen;
	return k.token;
      }

  cpname_lval.comp = make_name (p, namelen);
  lex_cursor += namelen;
  return NAME;
}

static int
cpname_lex (void)
{
  /* "-in-" separates the types of a construction vtable; it is the only
     place where a "-" is followed by a letter in a demangled name.  */
  const char *p = lex_cursor;
  while (*p == ' ')
    p++;
  if (strncmp (p, "-in-", 4) == 0)
    {
      lex_previous = p;
      lex_cursor = p + 4;
      return CONSTRUCTION_IN;
    }
  return lex_one_token ();
}

static void
cpname_error (const char *msg)
{
  /* Only the first error of a parse counts.  */
  if (error_position != nullptr)
    return;
  error_position = lex_previous;
  error_message = msg;
}

/* ------------------------------------------------------------------ */
/* The parse results.  */

char *
demangle_tree_to_string (struct demangle_component *tree, int estimated_len)
{
  size_t allocated;
  return cplus_demangle_print (DMGL_PARAMS | DMGL_ANSI, tree, estimated_len,
			       &allocated);
}

void
free_demangled_name_parse (struct demangle_parse_result *result)
{
  if (result == nullptr)
    return;
  struct demangle_info *info = result->info;
  while (info != nullptr)
    {
      struct demangle_info *next = info->next;
      mem_free (info);
      info = next;
    }
  obstack_free (&result->obstack, nullptr);
  delete result;
}

void
graft_parse_result (struct demangle_parse_result *target,
		    struct demangle_component *node,
		    struct demangle_parse_result *source)
{
  *node = *source->tree;

  /* The source's blocks go in after the target's first one: finding the
     end of the target's list would take as long as the target has had
     grafts, over and over when a name is substituted piece by piece.  */
  struct demangle_info *tail = source->info;
  while (tail->next != nullptr)
    tail = tail->next;
  tail->next = target->info->next;
  target->info->next = source->info;
  source->info = nullptr;
  free_demangled_name_parse (source);
}

struct demangle_parse_result *
parse_demangled_name (const char *text, const char **errmsg)
{
  static char errbuf[60];

  if (text == nullptr)
    return nullptr;

  struct demangle_parse_result *result = new demangle_parse_result;
  result->info = allocate_info ();
  result->tree = nullptr;
  obstack_init (&result->obstack);

  lex_cursor = text;
  lex_previous = text;
  error_position = nullptr;
  error_message = nullptr;
  current_block = result->info;
  parse_root = nullptr;
  empty_type_position = nullptr;

  int failed = cpname_parse ();
  /* An empty type is a name only on its own.  */
  if (!failed && empty_type_position != nullptr && parse_root != nullptr)
    {
      lex_previous = empty_type_position;
      cpname_error ("invalid integer type");
    }
  if (failed || error_position != nullptr)
    {
      if (errmsg != nullptr && error_message != nullptr)
	{
	  /* At most 57 characters before the closing quote.  */
	  snprintf (errbuf, sizeof errbuf - 2, "%s, near `%s", error_message,
		    error_position);
	  strcat (errbuf, "'");
	  *errmsg = errbuf;
	}
      free_demangled_name_parse (result);
      return nullptr;
    }

  result->tree = parse_root;
  return result;
}
