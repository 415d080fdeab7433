/* Printing expressions back as source text, and dumping them element by
   element.  */

#include "defs.h"
#include "expression.h"
#include "block.h"
#include "keztypes.h"
#include "language.h"
#include "objfiles.h"
#include "pager.h"
#include "symtab.h"
#include "current-target.h"
#include "typeprint.h"
#include "ui-file.h"
#include "utils.h"
#include "valprint.h"
#include "value.h"

#include <cctype>
#include <string>

/* The indentation of the tree dump.  */
static int dump_indent;

void
expression_print (struct expression *exp, struct ui_file *stream)
{
  int pc = 0;
  subexp_print (exp, &pc, stream, PREC_NULL);
}

void
subexp_print (struct expression *exp, int *pos, struct ui_file *stream,
	      int prec)
{
  exp->language->expression_ops->print_subexp (exp, pos, stream, prec);
}

/* The row of OPCODE in LANG's operator table, or null.  */
static const struct op_print *
find_operator (const struct language_descriptor *lang, enum exp_opcode opcode)
{
  const struct op_print *table = lang->operator_print_table;
  if (table == nullptr)
    return nullptr;
  for (int i = 0; table[i].opcode != OP_NULL; i++)
    if (table[i].opcode == opcode)
      return &table[i];
  return nullptr;
}

const char *
operator_text_of (enum exp_opcode op)
{
  const struct op_print *row = find_operator (current_language, op);
  return row != nullptr ? row->text : nullptr;
}

/* The string of the counted string at element PC + 2 (its count at
   PC + 1); advances *POS past the group of GROUP_EXTRA + B(n+1)
   elements after the opcode.  */
static const char *
group_string (struct expression *exp, int *pos, int pc, int *len,
	      int group_extra)
{
  *len = exp_count_checked (exp->elts[pc + 1].longconst);
  *pos += group_extra + BYTES_TO_EXP_ELEM (*len + 1);
  return &exp->elts[pc + 2].string[0];
}

void
print_subexp_standard (struct expression *exp, int *pos,
		       struct ui_file *stream, int prec)
{
  unsigned tem;
  const struct op_print *op_print_tab = exp->language->operator_print_table;
  int pc = *pos;
  int nargs;
  const char *op_str;
  int assign_modify = 0;
  enum exp_opcode opcode = exp->elts[pc].opcode;
  int myprec;
  int assoc;
  struct value_print_options opts;

  (*pos)++;
  switch (opcode)
    {
    case OP_SCOPE:
      {
	int len;
	myprec = PREC_PREFIX;
	struct type *type = exp->elts[pc + 1].type;
	len = exp_count_checked (exp->elts[pc + 2].longconst);
	*pos += 4 + BYTES_TO_EXP_ELEM (len + 1);
	stream_puts_paged (type_display_name (type), stream);
	stream_puts_paged ("::", stream);
	stream_puts_paged (&exp->elts[pc + 3].string[0], stream);
	return;
      }

    case OP_LONG:
      *pos += 3;
      print_options_no_pretty (&opts);
      value_print_top (value_from_integer (exp->elts[pc + 1].type,
					   exp->elts[pc + 2].longconst),
		       stream, &opts);
      return;

    case OP_DOUBLE:
      *pos += 3;
      print_options_no_pretty (&opts);
      value_print_top (value_from_float (exp->elts[pc + 1].type,
					 exp->elts[pc + 2].doubleconst),
		       stream, &opts);
      return;

    case OP_VAR_VALUE:
      {
	const struct block *b = exp->elts[pc + 1].block;
	*pos += 3;
	if (b != nullptr && b->function != nullptr
	    && symbol_print_name (b->function) != nullptr)
	  {
	    stream_puts_paged (symbol_print_name (b->function), stream);
	    stream_puts_paged ("::", stream);
	  }
	stream_puts_paged (symbol_print_name (exp->elts[pc + 2].symbol),
			   stream);
	return;
      }

    case OP_VAR_ENTRY_VALUE:
      *pos += 2;
      stream_printf_paged (stream, "%s@entry",
			   symbol_print_name (exp->elts[pc + 1].symbol));
      return;

    case OP_LAST:
      *pos += 2;
      stream_printf_paged (stream, "$%d",
			   exp_count_checked (exp->elts[pc + 1].longconst));
      return;

    case OP_REGISTER:
      {
	int len;
	const char *name = group_string (exp, pos, pc, &len, 3);
	stream_printf_paged (stream, "$%s", name);
	return;
      }

    case OP_BOOL:
      *pos += 2;
      stream_printf_paged (stream, "%s",
			   exp->elts[pc + 1].longconst ? "TRUE" : "FALSE");
      return;

    case OP_INTERNALVAR:
      *pos += 2;
      stream_printf_paged (
	stream, "$%s", internalvar_name_of (exp->elts[pc + 1].internalvar));
      return;

    case OP_FUNCALL:
      nargs = exp_count_checked (exp->elts[pc + 1].longconst);
      *pos += 2;
      subexp_print (exp, pos, stream, PREC_SUFFIX);
      stream_puts_paged (" (", stream);
      for (int i = 0; i < nargs; i++)
	{
	  if (i != 0)
	    stream_puts_paged (", ", stream);
	  subexp_print (exp, pos, stream, PREC_ABOVE_COMMA);
	}
      stream_puts_paged (")", stream);
      return;

    case OP_NAME:
      {
	int len;
	stream_puts_paged (group_string (exp, pos, pc, &len, 3), stream);
	return;
      }

    case OP_STRING:
      {
	int len;
	const char *s = group_string (exp, pos, pc, &len, 3);
	print_options_user (&opts);
	exp->language->print_string (
	  stream, builtin_type (exp->arch)->char_type, (const kez_byte *) s,
	  len, nullptr, 0, &opts);
	return;
      }

    case OP_OBJC_NSSTRING:
      {
	int len;
	const char *s = group_string (exp, pos, pc, &len, 3);
	stream_puts_paged ("@\"", stream);
	print_options_user (&opts);
	exp->language->print_string (
	  stream, builtin_type (exp->arch)->char_type, (const kez_byte *) s,
	  len, nullptr, 0, &opts);
	stream_puts_paged ("\"", stream);
	return;
      }

    case OP_OBJC_MSGCALL:
      {
	CORE_ADDR selector = (CORE_ADDR) exp->elts[pc + 1].longconst;
	nargs = exp_count_checked (exp->elts[pc + 2].longconst);
	*pos += 3;

	stream_puts ("[", stream);
	subexp_print (exp, pos, stream, PREC_SUFFIX);
	char *selname = nullptr;
	if (target_read_string (selector, &selname, 1024, nullptr) == 0)
	  raise_error ("bad selector");
	struct cleanup *chain = cleanup_push_xfree (selname);
	if (nargs)
	  {
	    std::string copy = selname;
	    char *s = &copy[0];
	    for (int i = 0; i < nargs; i++)
	      {
		char *next = strchr (s, ':');
		kez_assert (next);
		*next = '\0';
		stream_printf (stream, " %s: ", s);
		s = next + 1;
		subexp_print (exp, pos, stream, PREC_ABOVE_COMMA);
	      }
	  }
	else
	  stream_printf (stream, " %s", selname);
	stream_puts ("]", stream);
	cleanup_run_to (chain);
	return;
      }

    case OP_ARRAY:
      {
	int tem_low, tem_high;
	tem_low = exp_count_checked (exp->elts[pc + 1].longconst);
	tem_high = exp_count_checked (exp->elts[pc + 2].longconst);
	nargs = tem_high - tem_low + 1;
	*pos += 3;

	struct type *char_type = builtin_type (exp->arch)->char_type;
	if (exp->elts[pc + 4].opcode == OP_LONG
	    && exp->elts[pc + 5].type == char_type
	    && exp->language->code == language_c)
	  {
	    /* A string in array form.  */
	    std::string chars;
	    int ok = 1;
	    int p = *pos;
	    for (int i = 0; i < nargs; i++)
	      {
		if (exp->elts[p].opcode != OP_LONG
		    || exp->elts[p + 1].type != char_type)
		  {
		    ok = 0;
		    break;
		  }
		chars.push_back (
		  (char) exp_count_checked (exp->elts[p + 2].longconst));
		p += 4;
	      }
	    if (ok)
	      {
		*pos = p;
		print_options_user (&opts);
		exp->language->print_string (stream, char_type,
					     (const kez_byte *) chars.data (),
					     nargs - 1, nullptr, 0, &opts);
		return;
	      }
	  }
	stream_puts_paged (" {", stream);
	for (int i = 0; i < nargs; i++)
	  {
	    if (i != 0)
	      stream_puts_paged (", ", stream);
	    subexp_print (exp, pos, stream, PREC_ABOVE_COMMA);
	  }
	stream_puts_paged ("}", stream);
	return;
      }

    case TERNOP_COND:
      if ((int) prec > (int) PREC_COMMA)
	stream_puts_paged ("(", stream);
      subexp_print (exp, pos, stream, PREC_HYPER);
      stream_puts_paged (" ? ", stream);
      subexp_print (exp, pos, stream, PREC_HYPER);
      stream_puts_paged (" : ", stream);
      subexp_print (exp, pos, stream, PREC_HYPER);
      if ((int) prec > (int) PREC_COMMA)
	stream_puts_paged (")", stream);
      return;

    case TERNOP_SLICE:
      subexp_print (exp, pos, stream, PREC_SUFFIX);
      stream_puts_paged ("(", stream);
      subexp_print (exp, pos, stream, PREC_ABOVE_COMMA);
      stream_puts_paged (" : ", stream);
      subexp_print (exp, pos, stream, PREC_ABOVE_COMMA);
      stream_puts_paged (")", stream);
      return;

    case STRUCTOP_STRUCT:
    case STRUCTOP_PTR:
      {
	int len;
	const char *name = group_string (exp, pos, pc, &len, 3);
	subexp_print (exp, pos, stream, PREC_SUFFIX);
	stream_puts_paged (opcode == STRUCTOP_STRUCT ? "." : "->", stream);
	stream_puts_paged (name, stream);
	return;
      }

    case STRUCTOP_MEMBER:
    case STRUCTOP_MPTR:
      subexp_print (exp, pos, stream, PREC_SUFFIX);
      stream_puts_paged (opcode == STRUCTOP_MEMBER ? ".*" : "->*", stream);
      subexp_print (exp, pos, stream, PREC_SUFFIX);
      return;

    case BINOP_SUBSCRIPT:
      subexp_print (exp, pos, stream, PREC_SUFFIX);
      stream_puts_paged ("[", stream);
      subexp_print (exp, pos, stream, PREC_ABOVE_COMMA);
      stream_puts_paged ("]", stream);
      return;

    case UNOP_POSTINCREMENT:
      subexp_print (exp, pos, stream, PREC_SUFFIX);
      stream_puts_paged ("++", stream);
      return;

    case UNOP_POSTDECREMENT:
      subexp_print (exp, pos, stream, PREC_SUFFIX);
      stream_puts_paged ("--", stream);
      return;

    case UNOP_CAST:
      *pos += 2;
      if ((int) prec > (int) PREC_PREFIX)
	stream_puts_paged ("(", stream);
      stream_puts_paged ("(", stream);
      print_type_in_language (exp->elts[pc + 1].type, "", stream, 0);
      stream_puts_paged (") ", stream);
      subexp_print (exp, pos, stream, PREC_PREFIX);
      if ((int) prec > (int) PREC_PREFIX)
	stream_puts_paged (")", stream);
      return;

    case UNOP_CAST_TYPE:
      if ((int) prec > (int) PREC_PREFIX)
	stream_puts_paged ("(", stream);
      stream_puts_paged ("(", stream);
      subexp_print (exp, pos, stream, PREC_PREFIX);
      stream_puts_paged (") ", stream);
      subexp_print (exp, pos, stream, PREC_PREFIX);
      if ((int) prec > (int) PREC_PREFIX)
	stream_puts_paged (")", stream);
      return;

    case UNOP_DYNAMIC_CAST:
    case UNOP_REINTERPRET_CAST:
      stream_puts_paged (opcode == UNOP_DYNAMIC_CAST ? "dynamic_cast"
						     : "reinterpret_cast",
			 stream);
      stream_puts_paged ("<", stream);
      subexp_print (exp, pos, stream, PREC_PREFIX);
      stream_puts_paged ("> (", stream);
      subexp_print (exp, pos, stream, PREC_PREFIX);
      stream_puts_paged (")", stream);
      return;

    case UNOP_MEMVAL:
      *pos += 2;
      if ((int) prec > (int) PREC_PREFIX)
	stream_puts_paged ("(", stream);
      if (TYPE_CODE (exp->elts[pc + 1].type) == TYPE_CODE_FUNC
	  && exp->elts[pc + 3].opcode == OP_LONG)
	{
	  /* A function known only from the minimal symbols.  */
	  struct value *val = value_at_address_lazy (
	    exp->elts[pc + 1].type, (CORE_ADDR) exp->elts[pc + 5].longconst);
	  print_options_no_pretty (&opts);
	  value_print_top (val, stream, &opts);
	  *pos += 4;
	}
      else
	{
	  stream_puts_paged ("{", stream);
	  print_type_in_language (exp->elts[pc + 1].type, "", stream, 0);
	  stream_puts_paged ("} ", stream);
	  subexp_print (exp, pos, stream, PREC_PREFIX);
	}
      if ((int) prec > (int) PREC_PREFIX)
	stream_puts_paged (")", stream);
      return;

    case UNOP_MEMVAL_TLS:
      *pos += 3;
      if ((int) prec > (int) PREC_PREFIX)
	stream_puts_paged ("(", stream);
      stream_puts_paged ("{", stream);
      print_type_in_language (exp->elts[pc + 2].type, "", stream, 0);
      stream_puts_paged ("} ", stream);
      subexp_print (exp, pos, stream, PREC_PREFIX);
      if ((int) prec > (int) PREC_PREFIX)
	stream_puts_paged (")", stream);
      return;

    case UNOP_MEMVAL_TYPE:
      if ((int) prec > (int) PREC_PREFIX)
	stream_puts_paged ("(", stream);
      stream_puts_paged ("{", stream);
      subexp_print (exp, pos, stream, PREC_PREFIX);
      stream_puts_paged ("} ", stream);
      subexp_print (exp, pos, stream, PREC_PREFIX);
      if ((int) prec > (int) PREC_PREFIX)
	stream_puts_paged (")", stream);
      return;

    case BINOP_ASSIGN_MODIFY:
      opcode = exp->elts[pc + 1].opcode;
      *pos += 2;
      myprec = PREC_ASSIGN;
      assoc = 1;
      assign_modify = 1;
      op_str = "???";
      if (opcode != OP_NULL)
	{
	  const struct op_print *row = find_operator (exp->language, opcode);
	  if (row == nullptr)
	    raise_error ("Invalid expression");
	  op_str = row->text;
	}
      break;

    case OP_THIS:
      ++(*pos);
      if (exp->language->name_of_this != nullptr)
	stream_puts_paged (exp->language->name_of_this, stream);
      else
	stream_printf_paged (stream, "<language %s has no 'this'>",
			     exp->language->name);
      return;

    case MULTI_SUBSCRIPT:
      (*pos) += 2;
      nargs = exp_count_checked (exp->elts[pc + 1].longconst);
      subexp_print (exp, pos, stream, PREC_SUFFIX);
      stream_printf (stream, " [");
      for (tem = 0; tem < (unsigned) nargs; tem++)
	{
	  if (tem != 0)
	    stream_printf (stream, ", ");
	  subexp_print (exp, pos, stream, PREC_ABOVE_COMMA);
	}
      stream_printf (stream, "]");
      return;

    case BINOP_VAL:
      (*pos) += 2;
      stream_printf (stream, "VAL(");
      print_type_in_language (exp->elts[pc + 1].type, "", stream, 0);
      stream_printf (stream, ",");
      subexp_print (exp, pos, stream, PREC_PREFIX);
      stream_printf (stream, ")");
      return;

    case TYPE_INSTANCE:
      {
	LONGEST count = exp->elts[pc + 1].longconst;
	stream_printf (stream, "TypesInstance(");
	for (LONGEST i = 0; i < count; i++)
	  {
	    if (i != 0)
	      stream_printf (stream, ",");
	    print_type_in_language (exp->elts[pc + 2 + i].type, "", stream, 0);
	  }
	stream_printf (stream, ",");
	*pos += exp_count_checked (count) + 3;
	subexp_print (exp, pos, stream, PREC_PREFIX);
	stream_printf (stream, ")");
	return;
      }

    default:
      {
	op_str = "???";
	myprec = PREC_NULL;
	assoc = 0;
	const struct op_print *row = nullptr;
	if (op_print_tab != nullptr)
	  for (int i = 0; op_print_tab[i].opcode != OP_NULL; i++)
	    if (op_print_tab[i].opcode == opcode)
	      {
		row = &op_print_tab[i];
		break;
	      }
	if (row != nullptr)
	  {
	    op_str = row->text;
	    myprec = row->precedence;
	    assoc = row->right_assoc;
	  }
	else if (opcode != OP_NULL)
	  raise_error ("Invalid expression");
      }
      break;
    }

  /* A binary or unary operator of the table.  */
  if ((int) myprec < (int) prec)
    stream_puts_paged ("(", stream);
  if ((int) opcode > (int) BINOP_END)
    {
      if (assoc)
	{
	  /* Written after its operand.  */
	  subexp_print (exp, pos, stream, PREC_SUFFIX);
	  stream_puts_paged (op_str, stream);
	}
      else
	{
	  stream_puts_paged (op_str, stream);
	  if (myprec == PREC_BUILTIN_FUNCTION)
	    stream_puts_paged ("(", stream);
	  subexp_print (exp, pos, stream, PREC_PREFIX);
	  if (myprec == PREC_BUILTIN_FUNCTION)
	    stream_puts_paged (")", stream);
	}
    }
  else
    {
      /* Left-associative operators raise the right side's level,
	 right-associative ones the left side's.  */
      subexp_print (exp, pos, stream, myprec + assoc);
      if (assign_modify)
	stream_printf_paged (stream, " %s= ", op_str);
      else if (op_str[0] == ',')
	stream_printf_paged (stream, "%s ", op_str);
      else
	stream_printf_paged (stream, " %s ", op_str);
      subexp_print (exp, pos, stream, myprec + 1 - assoc);
    }
  if ((int) myprec < (int) prec)
    stream_puts_paged (")", stream);
}

/* ------------------------------------------------------------------ */
/* Dumping.  */

const char *
opcode_name_via_language (struct expression *exp, enum exp_opcode opcode)
{
  return exp->language->expression_ops->opcode_name (opcode);
}

const char *
opcode_name_default (enum exp_opcode opcode)
{
  static char buf[30];

  switch (opcode)
    {
/* clang-format off */
#define CASE(X) case X: return #X;
      CASE (OP_NULL) CASE (BINOP_ADD) CASE (BINOP_SUB) CASE (BINOP_MUL)
      CASE (BINOP_DIV) CASE (BINOP_REM) CASE (BINOP_MOD) CASE (BINOP_LSH)
      CASE (BINOP_RSH) CASE (BINOP_LOGICAL_AND) CASE (BINOP_LOGICAL_OR)
      CASE (BINOP_BITWISE_AND) CASE (BINOP_BITWISE_IOR)
      CASE (BINOP_BITWISE_XOR) CASE (BINOP_EQUAL) CASE (BINOP_NOTEQUAL)
      CASE (BINOP_LESS) CASE (BINOP_GTR) CASE (BINOP_LEQ) CASE (BINOP_GEQ)
      CASE (BINOP_REPEAT) CASE (BINOP_ASSIGN) CASE (BINOP_COMMA)
      CASE (BINOP_SUBSCRIPT) CASE (BINOP_EXP) CASE (BINOP_MIN)
      CASE (BINOP_MAX) CASE (STRUCTOP_MEMBER) CASE (STRUCTOP_MPTR)
      CASE (TYPE_INSTANCE) CASE (BINOP_INTDIV) CASE (BINOP_ASSIGN_MODIFY)
      CASE (BINOP_VAL) CASE (BINOP_CONCAT) CASE (BINOP_IN) CASE (BINOP_RANGE)
      CASE (BINOP_END) CASE (TERNOP_COND) CASE (TERNOP_SLICE)
      CASE (MULTI_SUBSCRIPT) CASE (OP_LONG) CASE (OP_DOUBLE)
      CASE (OP_VAR_VALUE) CASE (OP_VAR_ENTRY_VALUE) CASE (OP_LAST)
      CASE (OP_REGISTER) CASE (OP_INTERNALVAR) CASE (OP_FUNCALL)
      CASE (OP_OBJC_MSGCALL) CASE (OP_F77_UNDETERMINED_ARGLIST)
      CASE (OP_COMPLEX) CASE (OP_STRING) CASE (OP_ARRAY) CASE (UNOP_CAST)
      CASE (UNOP_CAST_TYPE) CASE (UNOP_DYNAMIC_CAST)
      CASE (UNOP_REINTERPRET_CAST) CASE (UNOP_MEMVAL) CASE (UNOP_MEMVAL_TLS)
      CASE (UNOP_MEMVAL_TYPE) CASE (UNOP_NEG) CASE (UNOP_LOGICAL_NOT)
      CASE (UNOP_COMPLEMENT) CASE (UNOP_IND) CASE (UNOP_ADDR)
      CASE (UNOP_PREINCREMENT) CASE (UNOP_POSTINCREMENT)
      CASE (UNOP_PREDECREMENT) CASE (UNOP_POSTDECREMENT) CASE (UNOP_SIZEOF)
      CASE (UNOP_PLUS) CASE (UNOP_CAP) CASE (UNOP_CHR) CASE (UNOP_ORD)
      CASE (UNOP_ABS) CASE (UNOP_FLOAT) CASE (UNOP_HIGH) CASE (UNOP_MAX)
      CASE (UNOP_MIN) CASE (UNOP_ODD) CASE (UNOP_TRUNC) CASE (OP_BOOL)
      CASE (OP_M2_STRING) CASE (STRUCTOP_STRUCT) CASE (STRUCTOP_PTR)
      CASE (OP_THIS) CASE (OP_OBJC_SELECTOR) CASE (OP_SCOPE) CASE (OP_TYPE)
      CASE (OP_NAME) CASE (OP_OBJC_NSSTRING) CASE (OP_F90_RANGE)
      CASE (OP_DECFLOAT) CASE (OP_ADL_FUNC) CASE (OP_TYPEOF)
      CASE (OP_DECLTYPE) CASE (OP_TYPEID)
#undef CASE
	/* clang-format on */
	default : xsnprintf (buf, sizeof buf, "<unknown %d>", (int) opcode);
      return buf;
    }
}

void
expression_dump_raw (struct expression *exp, struct ui_file *stream,
		     const char *note)
{
  stream_printf_paged (stream, "Dump of expression @ ");
  stream_print_pointer (exp, stream);
  if (note != nullptr)
    stream_printf_paged (stream, ", %s:", note);
  stream_printf_paged (
    stream, "\n\tLanguage %s, %d elements, %ld bytes each.\n",
    exp->language->name, exp->nelts, (long) sizeof (union exp_element));
  stream_printf_paged (stream, "\t%5s  %20s  %16s  %s\n", "Index", "Opcode",
		       "Hex Value", "String Value");
  for (int elt = 0; elt < exp->nelts; elt++)
    {
      stream_printf_paged (stream, "\t%5d  ", elt);
      const char *opcode_name
	= opcode_name_via_language (exp, exp->elts[elt].opcode);
      stream_printf_paged (stream, "%20s  ", opcode_name);
      stream_puts_paged (plongest (exp->elts[elt].longconst), stream);
      stream_printf_paged (stream, "  ");

      const char *eltscan = (const char *) &exp->elts[elt];
      for (size_t eltsize = sizeof (union exp_element); eltsize-- > 0;
	   eltscan++)
	stream_printf_paged (
	  stream, "%c", isprint ((unsigned char) *eltscan) ? (*eltscan) : '.');
      stream_printf_paged (stream, "\n");
    }
}

int
subexp_dump (struct expression *exp, struct ui_file *stream, int elt)
{
  /* Groups that carry more than their opcode (compound assignment and
     the like) are dumped by operand count, which can run past the last
     element; there is nothing more to show then.  */
  if (elt >= exp->nelts)
    return exp->nelts;

  stream_printf_paged (stream, "\n");
  stream_printf_paged (stream, "\t%5d  ", elt);

  for (int i = 1; i <= dump_indent; i++)
    stream_printf_paged (stream, " ");
  dump_indent += 2;

  stream_printf_paged (stream, "%-20s  ",
		       opcode_name_via_language (exp, exp->elts[elt].opcode));
  elt = exp->language->expression_ops->subexp_dump_body (exp, stream, elt);

  dump_indent -= 2;
  return elt;
}

/* "Type @ADDRESS (TYPE)".  */
static void
dump_type_reference (struct ui_file *stream, struct type *type)
{
  stream_printf_paged (stream, "Type @");
  stream_print_pointer (type, stream);
  stream_printf_paged (stream, " (");
  print_type_in_language (type, nullptr, stream, 0);
  stream_printf_paged (stream, ")");
}

int
subexp_dump_body_default (struct expression *exp, struct ui_file *stream,
			  int elt)
{
  int i;
  int len;

  switch (exp->elts[elt++].opcode)
    {
    case TERNOP_COND:
    case TERNOP_SLICE:
      elt = subexp_dump (exp, stream, elt);
      /* Fall through.  */
    case BINOP_ADD:
    case BINOP_SUB:
    case BINOP_MUL:
    case BINOP_DIV:
    case BINOP_REM:
    case BINOP_MOD:
    case BINOP_LSH:
    case BINOP_RSH:
    case BINOP_LOGICAL_AND:
    case BINOP_LOGICAL_OR:
    case BINOP_BITWISE_AND:
    case BINOP_BITWISE_IOR:
    case BINOP_BITWISE_XOR:
    case BINOP_EQUAL:
    case BINOP_NOTEQUAL:
    case BINOP_LESS:
    case BINOP_GTR:
    case BINOP_LEQ:
    case BINOP_GEQ:
    case BINOP_REPEAT:
    case BINOP_ASSIGN:
    case BINOP_COMMA:
    case BINOP_SUBSCRIPT:
    case BINOP_EXP:
    case BINOP_MIN:
    case BINOP_MAX:
    case BINOP_INTDIV:
    case BINOP_ASSIGN_MODIFY:
    case BINOP_VAL:
    case BINOP_CONCAT:
    case BINOP_IN:
    case BINOP_RANGE:
    case BINOP_END:
    case STRUCTOP_MEMBER:
    case STRUCTOP_MPTR:
      elt = subexp_dump (exp, stream, elt);
      /* Fall through.  */
    case UNOP_NEG:
    case UNOP_LOGICAL_NOT:
    case UNOP_COMPLEMENT:
    case UNOP_IND:
    case UNOP_ADDR:
    case UNOP_PREINCREMENT:
    case UNOP_POSTINCREMENT:
    case UNOP_PREDECREMENT:
    case UNOP_POSTDECREMENT:
    case UNOP_SIZEOF:
    case UNOP_PLUS:
    case UNOP_CAP:
    case UNOP_CHR:
    case UNOP_ORD:
    case UNOP_ABS:
    case UNOP_FLOAT:
    case UNOP_HIGH:
    case UNOP_MAX:
    case UNOP_MIN:
    case UNOP_ODD:
    case UNOP_TRUNC:
      elt = subexp_dump (exp, stream, elt);
      break;
    case OP_LONG:
      dump_type_reference (stream, exp->elts[elt].type);
      stream_printf_paged (stream, ", value %ld (0x%lx)",
			   (long) (int32_t) exp->elts[elt + 1].longconst,
			   (long) (int32_t) exp->elts[elt + 1].longconst);
      elt += 3;
      break;
    case OP_DOUBLE:
      dump_type_reference (stream, exp->elts[elt].type);
      stream_printf_paged (stream, ", value %g",
			   exp->elts[elt + 1].doubleconst);
      elt += 3;
      break;
    case OP_VAR_VALUE:
      stream_printf_paged (stream, "Block @");
      stream_print_pointer (exp->elts[elt].block, stream);
      stream_printf_paged (stream, ", symbol @");
      stream_print_pointer (exp->elts[elt + 1].symbol, stream);
      stream_printf_paged (stream, " (%s)",
			   symbol_print_name (exp->elts[elt + 1].symbol));
      elt += 3;
      break;
    case OP_VAR_ENTRY_VALUE:
      stream_printf_paged (stream, "Entry value of symbol @");
      stream_print_pointer (exp->elts[elt].symbol, stream);
      stream_printf_paged (stream, " (%s)",
			   symbol_print_name (exp->elts[elt].symbol));
      elt += 2;
      break;
    case OP_LAST:
      stream_printf_paged (stream, "History element %ld",
			   (long) (int32_t) exp->elts[elt].longconst);
      elt += 2;
      break;
    case OP_REGISTER:
      stream_printf_paged (stream, "Register $%s",
			   &exp->elts[elt + 1].string[0]);
      elt += 3
	     + BYTES_TO_EXP_ELEM (exp_count_checked (exp->elts[elt].longconst)
				  + 1);
      break;
    case OP_INTERNALVAR:
      stream_printf_paged (stream, "Internal var @");
      stream_print_pointer (exp->elts[elt].internalvar, stream);
      stream_printf_paged (stream, " (%s)",
			   internalvar_name_of (exp->elts[elt].internalvar));
      elt += 2;
      break;
    case OP_FUNCALL:
      {
	int nargs = exp_count_checked (exp->elts[elt].longconst);
	stream_printf_paged (stream, "Number of args: %d", nargs);
	elt += 2;
	for (i = 1; i <= nargs + 1; i++)
	  elt = subexp_dump (exp, stream, elt);
      }
      break;
    case OP_ARRAY:
      {
	int lower = exp_count_checked (exp->elts[elt].longconst);
	int upper = exp_count_checked (exp->elts[elt + 1].longconst);
	stream_printf_paged (stream, "Bounds [%d:%d]", lower, upper);
	elt += 3;
	for (i = 1; i <= upper - lower + 1; i++)
	  elt = subexp_dump (exp, stream, elt);
      }
      break;
    case UNOP_CAST:
    case UNOP_MEMVAL:
      dump_type_reference (stream, exp->elts[elt].type);
      elt = subexp_dump (exp, stream, elt + 2);
      break;
    case UNOP_CAST_TYPE:
    case UNOP_DYNAMIC_CAST:
    case UNOP_REINTERPRET_CAST:
    case UNOP_MEMVAL_TYPE:
      stream_printf_paged (stream, " (");
      elt = subexp_dump (exp, stream, elt);
      stream_printf_paged (stream, ")");
      elt = subexp_dump (exp, stream, elt);
      break;
    case UNOP_MEMVAL_TLS:
      {
	struct objfile *objf = exp->elts[elt].objfile;
	stream_printf_paged (stream, "TLS type @");
	stream_print_pointer (exp->elts[elt + 1].type, stream);
	stream_printf_paged (stream, " (__thread /* \"%s\" */ ",
			     objf != nullptr ? objfile_name (objf) : "(null)");
	print_type_in_language (exp->elts[elt + 1].type, nullptr, stream, 0);
	stream_printf_paged (stream, ")");
	elt = subexp_dump (exp, stream, elt + 3);
      }
      break;
    case OP_TYPE:
      dump_type_reference (stream, exp->elts[elt].type);
      elt += 2;
      break;
    case OP_TYPEOF:
    case OP_DECLTYPE:
      stream_printf_paged (stream, "Typeof (");
      elt = subexp_dump (exp, stream, elt);
      stream_printf_paged (stream, ")");
      break;
    case OP_TYPEID:
      stream_printf_paged (stream, "typeid (");
      elt = subexp_dump (exp, stream, elt);
      stream_printf_paged (stream, ")");
      break;
    case STRUCTOP_STRUCT:
    case STRUCTOP_PTR:
      {
	len = exp_count_checked (exp->elts[elt].longconst);
	const char *elem_name = &exp->elts[elt + 1].string[0];
	stream_printf_paged (stream, "Element name: `%.*s'", len, elem_name);
	elt = subexp_dump (exp, stream, elt + 3 + BYTES_TO_EXP_ELEM (len + 1));
      }
      break;
    case OP_SCOPE:
      {
	struct type *type = exp->elts[elt].type;
	dump_type_reference (stream, type);
	stream_printf_paged (stream, " ");
	len = exp_count_checked (exp->elts[elt + 1].longconst);
	const char *elem_name = &exp->elts[elt + 2].string[0];
	stream_printf_paged (stream, "Field name: `%.*s'", len, elem_name);
	elt += 4 + BYTES_TO_EXP_ELEM (len + 1);
      }
      break;
    case TYPE_INSTANCE:
      {
	LONGEST type_count = exp->elts[elt].longconst;
	stream_printf_paged (stream,
			     "%s TypeInstance: ", plongest (type_count));
	for (LONGEST j = 0; j < type_count; j++)
	  {
	    if (j != 0)
	      stream_printf_paged (stream, ", ");
	    dump_type_reference (stream, exp->elts[elt + 1 + j].type);
	  }
	elt += exp_count_checked (type_count) + 3;
	elt = subexp_dump (exp, stream, elt);
      }
      break;
    default:
      stream_printf_paged (stream, "Unknown format");
      break;
    }
  /* Never step outside the vector, whatever the groups held.  */
  if (elt > exp->nelts)
    elt = exp->nelts;
  return elt;
}

void
expression_dump_prefix (struct expression *exp, struct ui_file *stream)
{
  stream_printf_paged (stream, "Dump of expression @ ");
  stream_print_pointer (exp, stream);
  stream_puts_paged (", after conversion to prefix form:\nExpression: `",
		     stream);
  expression_print (exp, stream);
  stream_printf_paged (
    stream, "'\n\tLanguage %s, %d elements, %ld bytes each.\n",
    exp->language->name, exp->nelts, (long) sizeof (union exp_element));
  stream_puts_paged ("\n", stream);

  for (int elt = 0; elt < exp->nelts;)
    elt = subexp_dump (exp, stream, elt);
  stream_puts_paged ("\n", stream);
}
