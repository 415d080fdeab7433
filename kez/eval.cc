/* Evaluating expressions: the three modes, the entry points, the
   dispatch over the opcodes and the operators without operands.  */

#include "defs.h"
#include "expression.h"
#include "cp-abi.h"
#include "exceptions.h"
#include "findvar.h"
#include "frame.h"
#include "kezarch.h"
#include "keztypes.h"
#include "language.h"
#include "objc-lang.h"
#include "regcache.h"
#include "symtab.h"
#include "utils.h"
#include "value.h"

#include <string>

/* The value operators return in skip mode.  */
static struct value *
skip_result (struct expression *exp)
{
  return value_from_integer (builtin_type (exp->arch)->int_type, 1);
}

[[noreturn]] static void
unsupported_operator (void)
{
  raise_error ("KEZ does not (yet) know how to evaluate that kind of "
	       "expression");
}

struct value *
subexp_evaluate (struct type *expect_type, struct expression *exp, int *pos,
		 enum noside noside)
{
  return exp->language->expression_ops->evaluate_subexp (expect_type, exp,
							 pos, noside);
}

struct value *
expression_evaluate (struct expression *exp)
{
  int pc = 0;
  return subexp_evaluate (nullptr, exp, &pc, eval_normal);
}

struct value *
expression_evaluate_type_only (struct expression *exp)
{
  int pc = 0;
  return subexp_evaluate (nullptr, exp, &pc, eval_no_side_effects);
}

struct value *
subexp_evaluate_type_only (struct expression *exp, int pos)
{
  return subexp_evaluate (nullptr, exp, &pos, eval_no_side_effects);
}

char *
subexp_field_name (struct expression *exp, int *pos)
{
  int pc = *pos;
  enum exp_opcode op = exp->elts[pc].opcode;
  if (op != STRUCTOP_STRUCT && op != STRUCTOP_PTR)
    return nullptr;

  int tem = exp_count_checked (exp->elts[pc + 1].longconst);
  *pos += 4 + BYTES_TO_EXP_ELEM (tem + 1);
  return &exp->elts[pc + 2].string[0];
}

void
subexp_fetch_value (struct expression *exp, int *pc, struct value **valp,
		    struct value **resultp, struct value **val_chain,
		    int preserve_errors)
{
  *valp = nullptr;
  if (resultp != nullptr)
    *resultp = nullptr;
  if (val_chain != nullptr)
    *val_chain = nullptr;

  struct value *mark = value_chain_mark ();
  struct value *result = nullptr;
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ALL, [&] ()
    {
      result = subexp_evaluate (nullptr, exp, pc, eval_normal);
    });
  if (rec.reason < 0)
    {
      /* An unreadable address makes no value, unless asked to keep the
	 error.  */
      if (rec.reason != EXC_REASON_ERROR || rec.error != ERR_MEMORY
	  || preserve_errors)
	exception_raise (rec);
    }

  struct value *new_mark = value_chain_mark ();
  if (new_mark == mark)
    return;

  if (resultp != nullptr)
    *resultp = result;

  if (result != nullptr)
    {
      if (!value_lazy (result))
	*valp = result;
      else
	{
	  struct exception_record fetch;
	  catch_exceptions_run (&fetch, EXC_MASK_ERROR, [&] ()
	    {
	      value_fetch_lazy (result);
	    });
	  if (fetch.reason == 0)
	    *valp = result;
	}
    }

  if (val_chain != nullptr)
    *val_chain = values_release_after_mark (mark);
}

struct type *
eval_type (const char *p, int length)
{
  std::string text = "(";
  text.append (p, length);
  text += ")0";

  struct expression *expr = expression_parse (text.c_str ());
  struct cleanup *chain = cleanup_push_xfree (expr);
  if (expr->elts[0].opcode != UNOP_CAST)
    raise_error ("Internal error in eval_type.");
  struct type *type = expr->elts[1].type;
  cleanup_run_to (chain);
  return type;
}

/* The register group at *POS (after the opcode).  */
static struct value *
evaluate_register (struct expression *exp, int *pos, int pc,
		   enum noside noside)
{
  const char *name = &exp->elts[pc + 2].string[0];
  int len = exp_count_checked (exp->elts[pc + 1].longconst);
  *pos += 3 + BYTES_TO_EXP_ELEM (len + 1);

  int regno = register_number_by_name (exp->arch, name, len);
  if (regno == -1)
    raise_error ("Register $%s not available.", name);

  struct value *val;
  if (noside == eval_no_side_effects
      && regno < kezarch_num_regs (exp->arch)
		 + kezarch_num_pseudo_regs (exp->arch))
    val = value_zero_of_type (register_type (exp->arch, regno), not_lval);
  else
    val = value_of_frame_register (regno, get_selected_frame (nullptr));
  if (val == nullptr)
    raise_error ("Value of register %s not available.", name);
  return val;
}

struct value *
evaluate_subexp_standard (struct type *expect_type, struct expression *exp,
			  int *pos, enum noside noside)
{
  (void) expect_type;
  int pc = *pos;
  int tem;
  enum exp_opcode op = exp->elts[pc].opcode;

  (*pos)++;
  switch (op)
    {
    case OP_LONG:
      (*pos) += 3;
      return value_from_integer (exp->elts[pc + 1].type,
				 exp->elts[pc + 2].longconst);

    case OP_DOUBLE:
      (*pos) += 3;
      return value_from_float (exp->elts[pc + 1].type,
			       exp->elts[pc + 2].doubleconst);

    case OP_DECFLOAT:
      (*pos) += 3;
      return value_from_decimal_bytes (exp->elts[pc + 1].type,
				       exp->elts[pc + 2].decfloatconst);

    case OP_BOOL:
      (*pos) += 2;
      return value_from_integer (language_bool_type_of (exp->language,
							exp->arch),
				 exp->elts[pc + 1].longconst);

    case OP_ADL_FUNC:
    case OP_VAR_VALUE:
      {
	if (op == OP_ADL_FUNC)
	  {
	    tem = exp_count_checked (exp->elts[pc + 3].longconst);
	    (*pos) += 5 + BYTES_TO_EXP_ELEM (tem + 1);
	  }
	else
	  (*pos) += 3;
	if (noside == eval_skip)
	  return skip_result (exp);

	struct symbol *sym = exp->elts[pc + 2].symbol;
	struct value *ret = nullptr;
	struct exception_record rec;
	catch_exceptions_run (&rec, EXC_MASK_ERROR, [&] ()
	  {
	    ret = variable_value_in_block (sym, exp->elts[pc + 1].block);
	  });
	if (rec.reason < 0)
	  {
	    if (noside == eval_no_side_effects)
	      ret = value_zero_of_type (symbol_type (sym), not_lval);
	    else
	      exception_raise (rec);
	  }
	return ret;
      }

    case OP_VAR_ENTRY_VALUE:
      {
	(*pos) += 2;
	if (noside == eval_skip)
	  return skip_result (exp);

	struct symbol *sym = exp->elts[pc + 1].symbol;
	if (noside == eval_no_side_effects)
	  return value_zero_of_type (symbol_type (sym), not_lval);

	const struct symbol_location_ops *ops = symbol_computed_ops (sym);
	if (ops == nullptr || ops->read_variable_at_entry == nullptr)
	  raise_error ("Symbol \"%s\" does not have any specific entry value",
		       symbol_display_name (sym));
	return ops->read_variable_at_entry (sym, get_selected_frame (nullptr));
      }

    case OP_LAST:
      (*pos) += 2;
      return value_history_get (exp_count_checked
				(exp->elts[pc + 1].longconst));

    case OP_REGISTER:
      return evaluate_register (exp, pos, pc, noside);

    case OP_INTERNALVAR:
      (*pos) += 2;
      return internalvar_value (exp->arch, exp->elts[pc + 1].internalvar);

    case OP_STRING:
      tem = exp_count_checked (exp->elts[pc + 1].longconst);
      (*pos) += 3 + BYTES_TO_EXP_ELEM (tem + 1);
      if (noside == eval_skip)
	return skip_result (exp);
      return value_from_char_string (&exp->elts[pc + 2].string[0], tem,
				     language_string_char_type_of
				     (exp->language, exp->arch));

    case OP_OBJC_SELECTOR:
      {
	tem = exp_count_checked (exp->elts[pc + 1].longconst);
	(*pos) += 3 + BYTES_TO_EXP_ELEM (tem + 1);
	if (noside == eval_skip)
	  return skip_result (exp);
	char *sel = &exp->elts[pc + 2].string[0];
	sel[tem] = '\0';
	return value_from_integer (builtin_type (exp->arch)->data_pointer_type,
				   objc_selector_lookup (exp->arch, sel));
      }

    case OP_OBJC_NSSTRING:
      {
	tem = exp_count_checked (exp->elts[pc + 1].longconst);
	(*pos) += 3 + BYTES_TO_EXP_ELEM (tem + 1);
	if (noside == eval_skip)
	  return skip_result (exp);
	struct value *nsstring
	  = objc_nsstring_value (exp->arch, &exp->elts[pc + 2].string[0],
				 tem + 1);
	/* Without a running program there is no string object to make;
	   a null value must not reach the callers.  */
	if (nsstring == nullptr)
	  raise_error ("evaluation of this expression requires the target "
		       "program to be active");
	return nsstring;
      }

    case BINOP_COMMA:
      subexp_evaluate (nullptr, exp, pos, noside);
      return subexp_evaluate (nullptr, exp, pos, noside);

    case TERNOP_COND:
      {
	struct value *cond = subexp_evaluate (nullptr, exp, pos, noside);
	if (value_is_false (cond))
	  {
	    subexp_evaluate (nullptr, exp, pos, eval_skip);
	    return subexp_evaluate (nullptr, exp, pos, noside);
	  }
	struct value *then = subexp_evaluate (nullptr, exp, pos, noside);
	subexp_evaluate (nullptr, exp, pos, eval_skip);
	return then;
      }

    case OP_TYPE:
      (*pos) += 2;
      if (noside == eval_skip)
	return skip_result (exp);
      if (noside == eval_no_side_effects)
	{
	  struct type *type = exp->elts[pc + 1].type;
	  /* Resolve stubs, but strip only one level of typedef.  */
	  check_typedef (type);
	  if (TYPE_CODE (type) == TYPE_CODE_TYPEDEF)
	    type = TYPE_TARGET_TYPE (type);
	  return value_new (type);
	}
      raise_error ("Attempt to use a type name as an expression");

    case OP_TYPEOF:
    case OP_DECLTYPE:
      if (noside == eval_skip)
	{
	  subexp_evaluate (nullptr, exp, pos, eval_skip);
	  return skip_result (exp);
	}
      else if (noside == eval_no_side_effects)
	{
	  enum exp_opcode sub_op = exp->elts[*pos].opcode;
	  struct value *result = subexp_evaluate (nullptr, exp, pos, noside);

	  if (op == OP_DECLTYPE
	      && (sub_op == BINOP_SUBSCRIPT || sub_op == STRUCTOP_MEMBER
		  || sub_op == STRUCTOP_MPTR || sub_op == UNOP_IND
		  || sub_op == STRUCTOP_STRUCT || sub_op == STRUCTOP_PTR
		  || sub_op == OP_SCOPE))
	    {
	      struct type *type = value_type (result);
	      if (TYPE_CODE (check_typedef (type)) != TYPE_CODE_REF)
		result = value_new (reference_type_to (type));
	    }
	  return result;
	}
      else
	raise_error ("Attempt to use a type as an expression");

    case OP_TYPEID:
      {
	enum exp_opcode sub_op = exp->elts[*pos].opcode;
	struct value *result;
	if (sub_op == OP_TYPE || sub_op == OP_DECLTYPE || sub_op == OP_TYPEOF)
	  result = subexp_evaluate (nullptr, exp, pos, eval_no_side_effects);
	else
	  result = subexp_evaluate (nullptr, exp, pos, noside);

	if (noside != eval_normal)
	  return value_new (cxx_typeid_type (exp->arch));
	return cxx_typeid_value (result);
      }

    default:
      /* The operators with operands, calls, aggregates and the
	 Objective-C operators are not part of this evaluator yet; the
	 codes no standard operator evaluates come here as well.  */
      unsupported_operator ();
    }
}
