/* Expressions: the writing of "$" names, the parse driver, conversion
   from postfix to prefix order, operator lengths, completion marks, and
   the declarator type stack of the grammars.  */

#include "defs.h"
#include "init.h"
#include "expression.h"
#include "block.h"
#include "cli/cli-decode.h"
#include "exceptions.h"
#include "findvar.h"
#include "frame-values.h"
#include "kezarch.h"
#include "keztypes.h"
#include "language.h"
#include "minsyms.h"
#include "objfiles.h"
#include "regcache.h"
#include "source.h"
#include "symtab.h"
#include "ui-file.h"
#include "symfile.h"
#include "utils.h"
#include "value.h"

#include <cctype>
#include <string>
#include <vector>

/* The parse state shared with the grammars.  */
const char *parse_lex_cursor;
const char *parse_lex_previous;
int parse_paren_depth;
int parse_comma_terminates;
const struct block *parse_context_block;
CORE_ADDR parse_context_pc;
const struct block *parse_innermost_block;
int parse_arglist_len;
int parse_completion;
int parser_debug_flag;

unsigned int expressiondebug_level;
struct parser_state *current_parser_state;
int expout_last_struct = -1;
enum type_code expout_tag_completion_type = TYPE_CODE_UNDEF;
char *expout_completion_name;

void
parse_blocks_forget (void)
{
  parse_context_block = nullptr;
  parse_innermost_block = nullptr;
}

/* Argument counts of the calls that enclose the one being parsed.  */
static std::vector<int> *parse_funcall_chain;

/* The buffer token_to_string returns.  */
static char *namecopy;
static size_t namecopy_size;

/* ------------------------------------------------------------------ */
/* Building.  */

void
expout_write_dollar_variable (struct parser_state *ps, struct stoken str)
{
  int negate = 0;
  int i = 1;

  /* "$$" counts back from the last history entry.  */
  if (str.length >= 2 && str.ptr[1] == '$')
    {
      negate = 1;
      i = 2;
    }
  if (i == str.length)
    {
      expout_write_opcode (ps, OP_LAST);
      expout_write_long (ps, negate ? -1 : 0);
      expout_write_opcode (ps, OP_LAST);
      return;
    }

  int all_digits = 1;
  for (int j = i; j < str.length; j++)
    if (!isdigit ((unsigned char) str.ptr[j]))
      {
	all_digits = 0;
	break;
      }
  if (all_digits)
    {
      /* A number past every history index stays past it: its evaluation
	 reports it out of range.  */
      LONGEST num = 0;
      for (int j = i; j < str.length && num <= INT32_MAX; j++)
	num = num * 10 + (str.ptr[j] - '0');
      expout_write_opcode (ps, OP_LAST);
      expout_write_long (ps, negate ? -num : num);
      expout_write_opcode (ps, OP_LAST);
      return;
    }

  /* A register of the expression's architecture.  */
  int regnum
    = register_number_by_name (ps->expout->arch, str.ptr + 1, str.length - 1);
  if (regnum >= 0)
    {
      struct stoken name = { str.ptr + 1, str.length - 1 };
      expout_write_opcode (ps, OP_REGISTER);
      expout_write_string (ps, name);
      expout_write_opcode (ps, OP_REGISTER);
      return;
    }

  std::string rest (str.ptr + 1, str.length - 1);
  struct internalvar *var = internalvar_lookup (rest.c_str ());
  if (var != nullptr)
    {
      expout_write_opcode (ps, OP_INTERNALVAR);
      expout_write_internalvar (ps, var);
      expout_write_opcode (ps, OP_INTERNALVAR);
      return;
    }

  /* A symbol whose name starts with "$".  */
  std::string whole (str.ptr, str.length);
  struct symbol *sym
    = lookup_symbol (whole.c_str (), nullptr, VAR_DOMAIN, nullptr);
  if (sym != nullptr)
    {
      expout_write_opcode (ps, OP_VAR_VALUE);
      expout_write_block (ps, symbol_lookup_block);
      expout_write_symbol (ps, sym);
      expout_write_opcode (ps, OP_VAR_VALUE);
      return;
    }
  struct bound_minimal_symbol msym = minsym_lookup_name (whole.c_str ());
  if (msym.minsym != nullptr)
    {
      expout_write_minsym (ps, msym.minsym, msym.objfile);
      return;
    }

  /* Anything else names a new convenience variable.  */
  expout_write_opcode (ps, OP_INTERNALVAR);
  expout_write_internalvar (ps, internalvar_lookup_or_create (rest.c_str ()));
  expout_write_opcode (ps, OP_INTERNALVAR);
}

/* ------------------------------------------------------------------ */
/* Helpers for the grammars.  */

void
arglist_begin (void)
{
  if (parse_funcall_chain == nullptr)
    parse_funcall_chain = new std::vector<int>;
  parse_funcall_chain->push_back (parse_arglist_len);
  parse_arglist_len = 0;
}

int
arglist_end (void)
{
  int val = parse_arglist_len;
  if (parse_funcall_chain != nullptr && !parse_funcall_chain->empty ())
    {
      parse_arglist_len = parse_funcall_chain->back ();
      parse_funcall_chain->pop_back ();
    }
  return val;
}

static void
funcall_chain_free (void *)
{
  if (parse_funcall_chain != nullptr)
    parse_funcall_chain->clear ();
}

void
mark_struct_expression (struct parser_state *ps)
{
  kez_assert (parse_completion
	      && expout_tag_completion_type == TYPE_CODE_UNDEF);
  expout_last_struct = (int) ps->expout_ptr;
}

void
mark_completion_tag (enum type_code tag, const char *ptr, int length)
{
  kez_assert (parse_completion && expout_tag_completion_type == TYPE_CODE_UNDEF
	      && expout_completion_name == NULL && expout_last_struct == -1);
  kez_assert (tag == TYPE_CODE_UNION || tag == TYPE_CODE_STRUCT
	      || tag == TYPE_CODE_CLASS || tag == TYPE_CODE_ENUM);
  expout_tag_completion_type = tag;
  expout_completion_name = string_copy_n (ptr, length);
}

const char *
token_to_string (struct stoken token)
{
  size_t needed = (size_t) token.length + 1;
  if (namecopy_size < needed)
    {
      namecopy = (char *) mem_realloc_checked (namecopy, needed);
      namecopy_size = needed;
    }
  memcpy (namecopy, token.ptr, token.length);
  namecopy[token.length] = 0;
  return namecopy;
}

const char *
template_name_end (const char *text)
{
  if (text == nullptr || *text != '<')
    return nullptr;

  int depth = 1;
  int colons = 0;
  char prev = '<';

  for (text++;; text++)
    {
      char c = *text;
      switch (c)
	{
	case '\0':
	case '\'':
	case '"':
	case '{':
	case '}':
	  return nullptr;
	case '<':
	  if (prev == ':' || prev == '>')
	    return nullptr;
	  depth++;
	  break;
	case '>':
	  if (prev == ':' || prev == '>')
	    return nullptr;
	  if (depth == 1)
	    return text + 1;
	  depth--;
	  break;
	case ':':
	  if (colons >= 2)
	    return nullptr;
	  break;
	case ' ':
	case '\t':
	case '\n':
	  break;
	default:
	  if (!isalnum ((unsigned char) c)
	      && strchr ("_,&*()[]", c) == nullptr)
	    return nullptr;
	  break;
	}
      colons = c == ':' ? colons + 1 : 0;
      prev = c;
    }
}

int
parse_float_text (const char *p, int len, double *d, const char **suffix)
{
  std::string copy (p, len);
  int consumed = 0;
  double value;
  if (sscanf (copy.c_str (), "%lg%n", &value, &consumed) < 1)
    return 0;
  *d = value;
  *suffix = p + consumed;
  return 1;
}

int
parse_float_with_suffix (struct kezarch *arch, const char *p, int len,
			 double *d, struct type **t)
{
  const char *suffix;
  if (!parse_float_text (p, len, d, &suffix))
    return 0;

  int suffix_len = p + len - suffix;
  const struct builtin_type *types = builtin_type (arch);
  if (suffix_len == 0)
    *t = types->double_type;
  else if (suffix_len == 1 && (*suffix == 'f' || *suffix == 'F'))
    *t = types->float_type;
  else if (suffix_len == 1 && (*suffix == 'l' || *suffix == 'L'))
    *t = types->long_double_type;
  else
    return 0;
  return 1;
}

void
parser_fprintf (FILE *x, const char *y, ...)
{
  va_list args;
  va_start (args, y);
  if (x != stderr)
    stream_puts (" Unknown FILE used.\n", stderr_stream);
  stream_vprintf (stderr_stream, y, args);
  va_end (args);
}

void
post_parser_none (struct expression **, int)
{
}

/* ------------------------------------------------------------------ */
/* Lengths and the prefix conversion.  */

/* A count read from an element, which must fit in 32 bits.  */
static int
element_count (LONGEST value)
{
  return exp_count_checked (value);
}

void
operator_length_of (const struct expression *expr, int endpos, int *oplenp,
		    int *argsp)
{
  expr->language->expression_ops->operator_length (expr, endpos, oplenp,
						   argsp);
}

void
operator_length_standard (const struct expression *expr, int endpos,
			  int *oplenp, int *argsp)
{
  int oplen = 1;
  int args = 0;
  int i;

  if (endpos < 1)
    raise_error ("?error in operator_length_standard");

  const union exp_element *e = expr->elts;
  switch (e[endpos - 1].opcode)
    {
    case OP_LONG:
    case OP_DOUBLE:
    case OP_DECFLOAT:
    case OP_VAR_VALUE:
      oplen = 4;
      break;

    case OP_SCOPE:
      oplen = element_count (e[endpos - 2].longconst);
      oplen = 5 + BYTES_TO_EXP_ELEM (oplen + 1);
      break;

    case OP_TYPE:
    case OP_BOOL:
    case OP_LAST:
    case OP_INTERNALVAR:
    case OP_VAR_ENTRY_VALUE:
      oplen = 3;
      break;

    case OP_COMPLEX:
      oplen = 3;
      args = 2;
      break;

    case OP_FUNCALL:
    case OP_F77_UNDETERMINED_ARGLIST:
      oplen = 3;
      args = 1 + element_count (e[endpos - 2].longconst);
      break;

    case TYPE_INSTANCE:
      oplen = 4 + element_count (e[endpos - 2].longconst);
      args = 1;
      break;

    case OP_OBJC_MSGCALL:
      oplen = 4;
      args = 1 + element_count (e[endpos - 2].longconst);
      break;

    case UNOP_MAX:
    case UNOP_MIN:
      oplen = 3;
      break;

    case BINOP_VAL:
    case UNOP_CAST:
    case UNOP_MEMVAL:
      oplen = 3;
      args = 1;
      break;

    case UNOP_MEMVAL_TLS:
      oplen = 4;
      args = 1;
      break;

    /* A type expression and the operand.  */
    case UNOP_CAST_TYPE:
    case UNOP_DYNAMIC_CAST:
    case UNOP_REINTERPRET_CAST:
    case UNOP_MEMVAL_TYPE:
      oplen = 1;
      args = 2;
      break;

    case UNOP_ABS:
    case UNOP_CAP:
    case UNOP_CHR:
    case UNOP_FLOAT:
    case UNOP_HIGH:
    case UNOP_ODD:
    case UNOP_ORD:
    case UNOP_TRUNC:
    case OP_TYPEOF:
    case OP_DECLTYPE:
    case OP_TYPEID:
      oplen = 1;
      args = 1;
      break;

    case OP_ADL_FUNC:
      oplen = element_count (e[endpos - 2].longconst);
      oplen = 6 + BYTES_TO_EXP_ELEM (oplen + 1);
      break;

    case STRUCTOP_STRUCT:
    case STRUCTOP_PTR:
      args = 1;
      /* Fall through.  */
    case OP_REGISTER:
    case OP_M2_STRING:
    case OP_STRING:
    case OP_OBJC_NSSTRING:
    case OP_OBJC_SELECTOR:
    case OP_NAME:
      oplen = element_count (e[endpos - 2].longconst);
      oplen = 4 + BYTES_TO_EXP_ELEM (oplen + 1);
      break;

    case OP_ARRAY:
      oplen = 4;
      args = element_count (e[endpos - 2].longconst);
      args -= element_count (e[endpos - 3].longconst);
      args += 1;
      break;

    case TERNOP_COND:
    case TERNOP_SLICE:
      args = 3;
      break;

    case BINOP_ASSIGN_MODIFY:
      oplen = 3;
      args = 2;
      break;

    case MULTI_SUBSCRIPT:
      oplen = 3;
      args = 1 + element_count (e[endpos - 2].longconst);
      break;

    case OP_THIS:
      oplen = 2;
      break;

    case OP_F90_RANGE:
      oplen = 3;
      switch (e[endpos - 2].longconst)
	{
	case 1:
	case 2:
	  args = 1;
	  break;
	case 3:
	  args = 2;
	  break;
	default:
	  args = 0;
	  break;
	}
      break;

    default:
      i = (int) e[endpos - 1].opcode;
      if (i >= UNOP_NEG && i <= UNOP_PLUS)
	args = 1;
      else if (i == BINOP_END)
	args = 1;
      else if (i < BINOP_END)
	args = 2;
      else
	args = 0;
      break;
    }

  *oplenp = oplen;
  *argsp = args;
}

/* The length of the subexpression ending before ENDPOS: operator groups
   are taken from the end, each standing for itself and asking for its
   operands before it, until no operand is missing.  Linear and without
   recursion, so that a long chain of operators costs no stack.  */
int
subexp_length (const struct expression *expr, int endpos)
{
  int pos = endpos;
  long missing = 1;
  while (missing > 0)
    {
      int oplen, args;
      operator_length_of (expr, pos, &oplen, &args);
      if (oplen <= 0 || oplen > pos)
	raise_error ("?error in operator_length_standard");
      pos -= oplen;
      missing += args - 1;
    }
  return endpos - pos;
}

/* Copy the expression INEXPR, written with each operator group after its
   operands, to OUTEXPR with each group before its operands.  Returns the
   position in OUTEXPR of the group that started at LAST_STRUCT in INEXPR
   (the completed member access), or -1.

   One pass from the end finds every group; a stack over the groups in
   written order finds each one's operands; the output is then written
   from an explicit stack.  Everything is linear in the expression's
   length, whatever its shape.  */
static int
subexp_prefixify (struct expression *inexpr, struct expression *outexpr,
		  int inend, int outbeg, int last_struct)
{
  struct group
  {
    int pos;
    int oplen;
    int args;
    /* The operands' groups: ARGS entries of OPERANDS from FIRST.  */
    size_t first;
  };

  /* The groups, last written first.  */
  std::vector<group> groups;
  for (int endpos = inend; endpos > 0;)
    {
      int oplen, args;
      operator_length_of (inexpr, endpos, &oplen, &args);
      if (oplen <= 0 || oplen > endpos || args < 0)
	raise_error ("?error in operator_length_standard");
      endpos -= oplen;
      groups.push_back ({ endpos, oplen, args, 0 });
    }

  std::vector<size_t> operands;
  std::vector<size_t> pending;
  for (size_t g = groups.size (); g-- > 0;)
    {
      group &grp = groups[g];
      size_t args = (size_t) grp.args;
      if (args > pending.size ())
	raise_error ("?error in operator_length_standard");
      grp.first = operands.size ();
      operands.insert (operands.end (), pending.end () - args, pending.end ());
      pending.resize (pending.size () - args);
      pending.push_back (g);
    }

  int result = -1;
  std::vector<size_t> todo (pending.rbegin (), pending.rend ());
  while (!todo.empty ())
    {
      const group &grp = groups[todo.back ()];
      todo.pop_back ();
      if (grp.pos == last_struct)
	result = outbeg;
      memcpy (&outexpr->elts[outbeg], &inexpr->elts[grp.pos],
	      EXP_ELEM_TO_BYTES (grp.oplen));
      outbeg += grp.oplen;
      for (size_t i = (size_t) grp.args; i-- > 0;)
	todo.push_back (operands[grp.first + i]);
    }
  return result;
}

int
expression_prefixify (struct expression *expr)
{
  int len
    = (int) (sizeof (struct expression) + EXP_ELEM_TO_BYTES (expr->nelts));
  struct expression *temp = (struct expression *) mem_alloc_checked (len);
  memcpy (temp, expr, len);
  int result
    = subexp_prefixify (temp, expr, temp->nelts, 0, expout_last_struct);
  mem_free (temp);
  return result;
}

int
operator_check_standard (struct expression *exp, int pos,
			 int (*objfile_func) (struct objfile *objfile,
					      void *data),
			 void *data)
{
  const union exp_element *const elts = exp->elts;
  struct type *type = nullptr;
  struct objfile *objfile = nullptr;

  kez_assert (elts[pos].opcode < OP_EXTENDED0);

  switch (elts[pos].opcode)
    {
    case BINOP_VAL:
    case OP_COMPLEX:
    case OP_DECFLOAT:
    case OP_DOUBLE:
    case OP_LONG:
    case OP_SCOPE:
    case OP_TYPE:
    case UNOP_CAST:
    case UNOP_MAX:
    case UNOP_MEMVAL:
    case UNOP_MIN:
      type = elts[pos + 1].type;
      break;

    case TYPE_INSTANCE:
      {
	LONGEST len = elts[pos + 1].longconst;
	for (LONGEST arg = 0; arg < len; arg++)
	  {
	    struct type *inst = elts[pos + 2 + arg].type;
	    if (inst != nullptr && TYPE_OBJFILE (inst) != nullptr
		&& (*objfile_func) (TYPE_OBJFILE (inst), data))
	      return 1;
	  }
      }
      break;

    case UNOP_MEMVAL_TLS:
      objfile = elts[pos + 1].objfile;
      type = elts[pos + 2].type;
      break;

    case OP_VAR_VALUE:
      {
	const struct block *const block = elts[pos + 1].block;
	const struct symbol *const symbol = elts[pos + 2].symbol;

	/* The object file of the symbol's table comes first.  */
	struct symtab *symtab = symbol_symtab (symbol);
	if (symtab != nullptr && symtab->objfile != nullptr
	    && (*objfile_func) (symtab->objfile, data))
	  return 1;
	type = symbol_type (symbol);
	if (type != nullptr && TYPE_OBJFILE (type) != nullptr
	    && (*objfile_func) (TYPE_OBJFILE (type), data))
	  return 1;
	type = nullptr;
	if (block != nullptr)
	  objfile = objfile_of_block (block);
      }
      break;

    default:
      break;
    }

  if (objfile != nullptr && (*objfile_func) (objfile, data))
    return 1;
  if (type != nullptr && TYPE_OBJFILE (type) != nullptr
      && (*objfile_func) (TYPE_OBJFILE (type), data))
    return 1;
  return 0;
}

/* Call FUNC for every operator group of EXP, last first; 1 as soon as
   one call returns non-zero.  */
static int
exp_iterate (struct expression *exp,
	     int (*objfile_func) (struct objfile *objfile, void *data),
	     void *data)
{
  int endpos;

  for (endpos = exp->nelts; endpos > 0;)
    {
      int pos, args, oplen = 0;

      operator_length_of (exp, endpos, &oplen, &args);
      kez_assert (oplen > 0);

      pos = endpos - oplen;
      if (exp->language->expression_ops->operator_check (exp, pos,
							 objfile_func, data))
	return 1;

      endpos = pos;
    }
  return 0;
}

static int
exp_objfile_matches (struct objfile *objfile, void *objfile_voidp)
{
  /* Object files found through blocks are already the owners of
     separate debug files.  */
  return objfile == (struct objfile *) objfile_voidp;
}

int
exp_uses_objfile (struct expression *exp, struct objfile *objfile)
{
  return exp_iterate (exp, exp_objfile_matches, objfile);
}

const struct expression_ops expression_ops_standard = {
  print_subexp_standard, operator_length_standard, operator_check_standard,
  opcode_name_default,	 subexp_dump_body_default, evaluate_subexp_standard,
};

/* ------------------------------------------------------------------ */
/* The parse driver.  */

static void
restore_current_language (void *lang)
{
  current_language = (const struct language_descriptor *) lang;
}

struct expression *
expression_parse_in_context (const char **stringptr, CORE_ADDR pc,
			     const struct block *block, int comma, int *subexp)
{
  expout_last_struct = -1;
  parse_lex_previous = nullptr;
  parse_lex_cursor = stringptr != nullptr ? *stringptr : nullptr;
  parse_paren_depth = 0;
  type_stack_reset ();
  expout_tag_completion_type = TYPE_CODE_UNDEF;
  mem_free (expout_completion_name);
  expout_completion_name = nullptr;
  parse_comma_terminates = comma;

  if (parse_lex_cursor == nullptr || *parse_lex_cursor == '\0')
    error_argument_required ("expression to compute");

  struct cleanup *old_chain = cleanup_push (funcall_chain_free, nullptr);
  if (parse_funcall_chain != nullptr)
    parse_funcall_chain->clear ();

  /* The scope names are resolved in.  */
  parse_context_block = block;
  if (block != nullptr)
    parse_context_pc = pc != 0 ? pc : block->startaddr;
  else
    {
      CORE_ADDR frame_pc = 0;
      parse_context_block = selected_frame_block (&frame_pc);
      parse_context_pc = frame_pc;
      if (parse_context_block == nullptr)
	{
	  struct source_location cursal = current_source_location ();
	  if (cursal.symtab != nullptr
	      && cursal.symtab->blockvector != nullptr)
	    {
	      parse_context_block
		= cursal.symtab->blockvector->block[BV_STATIC];
	      parse_context_pc = parse_context_block->startaddr;
	    }
	}
    }

  const struct language_descriptor *lang = nullptr;
  if (language_mode == language_mode_auto && block != nullptr)
    {
      struct symbol *func = block_enclosing_function (block);
      if (func != nullptr && symbol_language (func) != language_unknown)
	lang = language_definition (symbol_language (func));
    }
  if (lang == nullptr)
    lang = current_language;

  struct parser_state ps;
  parser_state_init (&ps, 10, lang, current_arch ());

  /* Symbol look-ups made by the grammar follow the parse's language.  */
  struct cleanup *lang_mark
    = cleanup_push (restore_current_language, (void *) current_language);
  current_language = lang;

  struct parser_state *saved_state = current_parser_state;
  current_parser_state = &ps;
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ALL, [&] () {
    if (lang->parser () != 0)
      lang->parse_error (nullptr);
  });
  current_parser_state = saved_state;

  if (rec.reason < 0)
    {
      if (!parse_completion)
	{
	  mem_free (ps.expout);
	  exception_raise (rec);
	}
    }

  expout_finalize (&ps);
  if (expressiondebug_level)
    expression_dump_raw (ps.expout, stdlog_stream,
			 "before conversion to prefix form");

  int position = expression_prefixify (ps.expout);
  if (subexp != nullptr)
    *subexp = position;

  lang->post_parser (&ps.expout, 0);

  if (expressiondebug_level)
    expression_dump_prefix (ps.expout, stdlog_stream);

  cleanup_run_to (lang_mark);
  cleanup_discard_to (old_chain);
  if (stringptr != nullptr)
    *stringptr = parse_lex_cursor;
  return ps.expout;
}

struct expression *
expression_parse_prefix (const char **stringptr, CORE_ADDR pc,
			 const struct block *block, int comma)
{
  return expression_parse_in_context (stringptr, pc, block, comma, nullptr);
}

struct expression *
expression_parse (const char *string)
{
  struct expression *exp = expression_parse_prefix (&string, 0, nullptr, 0);
  if (*string != '\0')
    {
      mem_free (exp);
      raise_error ("Junk after end of expression.");
    }
  return exp;
}

struct type *
expression_parse_for_completion (const char *text, char **name,
				 enum type_code *code)
{
  struct expression *exp = nullptr;
  int subexp = -1;
  struct exception_record rec;

  parse_completion = 1;
  catch_exceptions_run (&rec, EXC_MASK_ERROR, [&] () {
    exp = expression_parse_in_context (&text, 0, nullptr, 0, &subexp);
  });
  parse_completion = 0;
  *name = nullptr;
  if (rec.reason < 0 || exp == nullptr)
    return nullptr;

  if (expout_tag_completion_type != TYPE_CODE_UNDEF)
    {
      *code = expout_tag_completion_type;
      *name = expout_completion_name;
      expout_completion_name = nullptr;
      mem_free (exp);
      return nullptr;
    }

  if (expout_last_struct == -1)
    {
      mem_free (exp);
      return nullptr;
    }

  char *fieldname = subexp_field_name (exp, &subexp);
  if (fieldname == nullptr)
    {
      mem_free (exp);
      return nullptr;
    }

  struct cleanup *chain = cleanup_push_xfree (exp);
  struct value *val = subexp_evaluate_type_only (exp, subexp);
  *name = mem_strdup (fieldname);
  cleanup_run_to (chain);
  return value_type (val);
}

/* ------------------------------------------------------------------ */
/* The declarator type stack.  */

union type_stack_elt
{
  enum type_pieces piece;
  /* Wide enough for an array size of any count a type can hold.  */
  LONGEST int_val;
  struct type_stack *stack_val;
  struct type_list *typelist_val;
};

struct type_stack
{
  union type_stack_elt *elements;
  int depth;
  int size;
};

/* The stack of the parse in progress.  */
static struct type_stack type_stack;

void
type_stack_reset (void)
{
  type_stack.depth = 0;
}

static void
check_type_stack_depth (void)
{
  if (type_stack.depth + 1 >= type_stack.size)
    {
      type_stack.size = type_stack.size == 0 ? 1 : type_stack.size * 2;
      type_stack.elements = (union type_stack_elt *) mem_realloc_checked (
	type_stack.elements,
	size_mul_checked (type_stack.size, sizeof (union type_stack_elt)));
    }
}

/* Insert ELEMENT at SLOT, moving the cells at and above it up.  */
static void
insert_into_type_stack (int slot, union type_stack_elt element)
{
  check_type_stack_depth ();
  if (slot < type_stack.depth)
    memmove (&type_stack.elements[slot + 1], &type_stack.elements[slot],
	     (type_stack.depth - slot) * sizeof (union type_stack_elt));
  type_stack.elements[slot] = element;
  type_stack.depth++;
}

void
insert_type (enum type_pieces tp)
{
  kez_assert (tp == tp_pointer || tp == tp_reference
	      || tp == tp_rvalue_reference || tp == tp_const
	      || tp == tp_volatile);

  /* A qualifier goes just above the bottom cell, so that it qualifies
     the pointer or reference already there.  */
  int slot = 0;
  if (type_stack.depth && (tp == tp_const || tp == tp_volatile))
    slot = 1;

  union type_stack_elt element;
  element.piece = tp;
  insert_into_type_stack (slot, element);
}

void
type_stack_push_op (enum type_pieces tp)
{
  check_type_stack_depth ();
  type_stack.elements[type_stack.depth++].piece = tp;
}

void
type_stack_push_int (LONGEST n)
{
  check_type_stack_depth ();
  type_stack.elements[type_stack.depth++].int_val = n;
}

void
type_stack_push_address_space (struct parser_state *ps, const char *name)
{
  int slot = type_stack.depth ? 1 : 0;
  union type_stack_elt element;

  /* The flag goes in second at the same slot, so that it ends up below
     the piece: popping yields the piece first and then its flag.  */
  int flag = address_space_from_name (ps->expout->arch, name);
  element.piece = tp_address_space;
  insert_into_type_stack (slot, element);
  element.int_val = flag;
  insert_into_type_stack (slot, element);
}

void
type_stack_push_stack (struct type_stack *stack)
{
  check_type_stack_depth ();
  type_stack.elements[type_stack.depth++].stack_val = stack;
  type_stack_push_op (tp_nested_stack);
}

void
type_stack_push_typelist (struct type_list *list)
{
  check_type_stack_depth ();
  type_stack.elements[type_stack.depth++].typelist_val = list;
  type_stack_push_op (tp_function_params);
}

enum type_pieces
type_stack_pop_op (void)
{
  if (type_stack.depth)
    return type_stack.elements[--type_stack.depth].piece;
  return tp_end;
}

LONGEST
type_stack_pop_int (void)
{
  if (type_stack.depth)
    return type_stack.elements[--type_stack.depth].int_val;
  return 0;
}

static struct type_list *
pop_typelist (void)
{
  kez_assert (type_stack.depth);
  return type_stack.elements[--type_stack.depth].typelist_val;
}

static struct type_stack *
pop_type_stack (void)
{
  kez_assert (type_stack.depth);
  return type_stack.elements[--type_stack.depth].stack_val;
}

struct type_stack *
type_stack_take (void)
{
  struct type_stack *result
    = (struct type_stack *) mem_alloc_checked (sizeof *result);
  *result = type_stack;
  type_stack.elements = nullptr;
  type_stack.depth = 0;
  type_stack.size = 0;
  return result;
}

void
type_stack_free (struct type_stack *stack)
{
  if (stack == nullptr)
    return;
  mem_free (stack->elements);
  mem_free (stack);
}

struct type_stack *
type_stack_append (struct type_stack *to, struct type_stack *from)
{
  if (to->depth + from->depth > to->size)
    {
      int doubled = to->size * 2;
      int wanted = to->depth + from->depth;
      to->size = doubled > wanted ? doubled : wanted;
      to->elements = (union type_stack_elt *) mem_realloc_checked (
	to->elements,
	size_mul_checked (to->size, sizeof (union type_stack_elt)));
    }
  memcpy (&to->elements[to->depth], from->elements,
	  from->depth * sizeof (union type_stack_elt));
  to->depth += from->depth;
  return to;
}

/* Apply the pending qualifiers to TYPE.  */
static struct type *
apply_pending_qualifiers (struct type *type, int *make_const,
			  int *make_volatile, int *make_addr_space)
{
  if (*make_const)
    type = make_cv_type (*make_const, TYPE_VOLATILE (type), type, nullptr);
  if (*make_volatile)
    type = make_cv_type (TYPE_CONST (type), *make_volatile, type, nullptr);
  if (*make_addr_space)
    type = type_with_address_space (type, *make_addr_space);
  *make_const = *make_volatile = 0;
  *make_addr_space = 0;
  return type;
}

struct type *
follow_types (struct type *follow_type)
{
  int done = 0;
  int make_const = 0;
  int make_volatile = 0;
  int make_addr_space = 0;
  LONGEST array_size;

  while (!done)
    switch (type_stack_pop_op ())
      {
      case tp_end:
	done = 1;
	follow_type = apply_pending_qualifiers (
	  follow_type, &make_const, &make_volatile, &make_addr_space);
	break;
      case tp_const:
	make_const = 1;
	break;
      case tp_volatile:
	make_volatile = 1;
	break;
      case tp_address_space:
	make_addr_space = (int) type_stack_pop_int ();
	break;
      case tp_pointer:
	follow_type = pointer_type_to (follow_type);
	follow_type = apply_pending_qualifiers (
	  follow_type, &make_const, &make_volatile, &make_addr_space);
	break;
      case tp_reference:
	follow_type = reference_type_to (follow_type);
	follow_type = apply_pending_qualifiers (
	  follow_type, &make_const, &make_volatile, &make_addr_space);
	break;
      case tp_rvalue_reference:
	follow_type = rvalue_reference_type_to (follow_type);
	follow_type = apply_pending_qualifiers (
	  follow_type, &make_const, &make_volatile, &make_addr_space);
	break;
      case tp_array:
	array_size = type_stack_pop_int ();
	/* An unknown size is written as -1.  */
	follow_type = array_type_for_range (
	  follow_type, 0, array_size >= 0 ? array_size - 1 : 0);
	if (array_size < 0)
	  TYPE_HIGH_BOUND_KIND (TYPE_INDEX_TYPE (follow_type))
	    = BOUND_UNDEFINED;
	break;
      case tp_function:
	follow_type = function_type_returning (follow_type);
	break;
      case tp_function_params:
	{
	  struct type_list *list = pop_typelist ();
	  follow_type = lookup_function_type_with_arguments (
	    follow_type, list->count, list->types);
	  mem_free (list->types);
	  mem_free (list);
	}
	break;
      case tp_nested_stack:
	{
	  /* The nested stack is lent to the global one.  When its types
	     raise an error (an array too large), its owner's clean-up has
	     already freed it by the time the error unwinds this frame, so
	     only the outer stack is put back then.  */
	  struct type_stack *stack = pop_type_stack ();
	  struct lend
	  {
	    struct type_stack outer;
	    ~lend ()
	    {
	      type_stack = outer;
	    }
	  } lent{ type_stack };
	  type_stack = *stack;
	  follow_type = follow_types (follow_type);
	  kez_assert (type_stack.depth == 0);
	  *stack = type_stack;
	}
	break;
      default:
	raise_internal_error (__FILE__, __LINE__, "%s: %s", "follow_types",
			      "unrecognized tp_ value in follow_types");
      }
  return follow_type;
}

/* ------------------------------------------------------------------ */
/* Settings.  */

static void
show_expressiondebug (struct ui_file *file, int, struct cmd_list_element *,
		      const char *value)
{
  stream_printf_paged (file, "Expression debugging is %s.\n", value);
}

static void
show_parserdebug (struct ui_file *file, int, struct cmd_list_element *,
		  const char *value)
{
  stream_printf_paged (file, "Parser debugging is %s.\n", value);
}

void
_initialize_parse (void)
{
  type_stack.size = 0;
  type_stack.depth = 0;
  type_stack.elements = nullptr;

  install_setshow_zuinteger_cmd (
    "expression", COMMAND_MAINTENANCE, &expressiondebug_level,
    "Set expression debugging.", "Show expression debugging.",
    "When non-zero, the internal representation "
    "of expressions will be printed.",
    nullptr, show_expressiondebug, &set_debug_commands, &show_debug_commands);
  install_setshow_boolean_cmd (
    "parser", COMMAND_MAINTENANCE, &parser_debug_flag, "Set parser debugging.",
    "Show parser debugging.",
    "When non-zero, expression parser tracing will "
    "be enabled.",
    nullptr, show_parserdebug, &set_debug_commands, &show_debug_commands);
}
