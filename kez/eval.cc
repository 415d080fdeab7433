/* Evaluating expressions: the three modes, the entry points, the
   dispatch over the opcodes and the operators without operands.  */

#include "defs.h"
#include "expression.h"
#include "cp-abi.h"
#include "cp-support.h"
#include "cleanups.h"
#include "cli/cli-setshow.h"
#include "inferior-list.h"
#include "current-target.h"
#include "print-options.h"
#include "exceptions.h"
#include "findvar.h"
#include "frame.h"
#include "kezarch.h"
#include "block.h"
#include "f-lang.h"
#include "minsyms.h"
#include "keztypes.h"
#include "language.h"
#include "language-code.h"
#include "objc-lang.h"
#include "regcache.h"
#include "symtab.h"
#include "symfile.h"
#include "ui-file.h"
#include "utils.h"
#include "value.h"

#include <demangle.h>

#include <algorithm>
#include <string>
#include <vector>

// Evaluates an expression stored as a flat array of elements, each operator ahead of its operands,
// with a position that moves forward as groups are consumed. Entry points start at element 0 and
// go through subexp_evaluate, which counts nesting and calls the language's evaluator;
// evaluate_subexp_standard handles the leaves and passes operators to evaluate_operator, whose
// operands come back through subexp_evaluate. The mode travels along: normal, type only, or
// skipping, which computes nothing useful but still moves the position past the operand. Operands
// must be consumed in layout order. Overload resolution writes chosen symbols back into the array,
// so evaluation can change the expression.
static struct value *evaluate_operator (struct type *expect_type,
					struct expression *exp, int *pos,
					int pc, enum noside noside);

/* The value operators return in skip mode.  */
static struct value *
skip_result (struct expression *exp)
{
  // The number is a dummy, but it must be a real value: callers still pass it to value_to_long or
  // value_is_false while skipping. Being nonzero, it also makes a skipped condition in TERNOP_COND
  // take the true path.
  return value_from_integer (builtin_type (exp->arch)->int_type, 1);
}

// Raising here means control does not come back, which is what lets the default case of
// evaluate_operator end without returning a value.
[[noreturn]] static void
unsupported_operator (void)
{
  raise_error ("KEZ does not (yet) know how to evaluate that kind of "
	       "expression");
}

/* How deeply subexpressions may nest while they are evaluated: each level
   takes a few frames of the stack, so a long chain of operators would
   otherwise overflow it.  No expression a person writes comes near.  */
static const int max_evaluation_depth = 1000;
// Count of subexp_evaluate calls now active. It is shared by nested evaluations too, for instance
// one started while another is still under way, so it has to be back at its old value whenever a
// call ends.
static int evaluation_depth;

// The common way into a subexpression. On return *POS has moved past the whole subexpression, in
// skip mode too, and EXPECT_TYPE is a hint that may be null. Recursion should go through here and
// not straight to evaluate_subexp_standard, or it escapes both the depth limit and the language's
// own handling.
struct value *
subexp_evaluate (struct type *expect_type, struct expression *exp, int *pos,
		 enum noside noside)
{
  // The test comes before the guard is built, so a refused call leaves the counter as it was. With
  // 1000 calls active the next one is refused.
  if (evaluation_depth >= max_evaluation_depth)
    raise_error ("Expression too complex to evaluate.");
  // Ties the counter to the scope, so a level is given back when the call returns and also when an
  // error unwinds through it. A plain decrement after the call would be missed on an error, and
  // the count would creep up until good expressions were refused.
  struct depth_guard
  {
    depth_guard ()
    {
      evaluation_depth++;
    }
    ~depth_guard ()
    {
      evaluation_depth--;
    }
  } guard;
  // The language decides who evaluates: its table may name evaluate_subexp_standard or a function
  // of its own that handles some opcodes first.
  return exp->language->expression_ops->evaluate_subexp (expect_type, exp, pos,
							 noside);
}

// Evaluates from element 0 with full effects: assignments are carried out and functions are called
// in the program. Callers that want just a type should use expression_evaluate_type_only.
struct value *
expression_evaluate (struct expression *exp)
{
  int pc = 0;
  return subexp_evaluate (nullptr, exp, &pc, eval_normal);
}

// Works out the type without assigning or calling functions in most operators; the value returned
// is often a zero of the right type, so its contents should not be relied on.
struct value *
expression_evaluate_type_only (struct expression *exp)
{
  int pc = 0;
  return subexp_evaluate (nullptr, exp, &pc, eval_no_side_effects);
}

// Parses and evaluates in one step. The parsed expression belongs to this function and is freed
// before it returns, while the value is handed to the caller.
struct value *
parse_and_eval (const char *exp)
{
  struct expression *expr = expression_parse (exp);
  // Registered before evaluating, since evaluation can raise an error and the lines after it would
  // then not run to free the expression.
  struct cleanup *chain = cleanup_push_xfree (expr);
  struct value *val = expression_evaluate (expr);
  cleanup_run_to (chain);
  return val;
}

// The expression is evaluated with full effects, so text containing an assignment or a call
// changes the program even though just a number is wanted.
LONGEST
eval_string_to_long (const char *exp)
{
  return value_to_long (parse_and_eval (exp));
}

// Differs from eval_string_to_long in the last conversion alone: value_to_address treats the
// result as an address, not as a plain integer.
CORE_ADDR
eval_string_to_address (const char *exp)
{
  return value_to_address (parse_and_eval (exp));
}

// Like parse_and_eval, but the text pointer is passed to the parser by address, so that parsing
// can stop before the end of the text and the caller can go on from there.
struct value *
eval_to_comma (const char **expp)
{
  struct expression *expr = expression_parse_prefix (expp, 0, nullptr, 1);
  struct cleanup *chain = cleanup_push_xfree (expr);
  struct value *val = expression_evaluate (expr);
  cleanup_run_to (chain);
  return val;
}

// POS is a copy, so the caller's position stays where it was. That makes this a way to look ahead
// at a type and then evaluate the same subexpression for real.
struct value *
subexp_evaluate_type_only (struct expression *exp, int pos)
{
  return subexp_evaluate (nullptr, exp, &pos, eval_no_side_effects);
}

// For a member access at *POS, returns the member's name and moves *POS past the group, onto the
// object operand. For another opcode it returns null and leaves *POS alone, so the caller can
// still evaluate the subexpression. The name points into the expression and lives as long as it
// does.
char *
subexp_field_name (struct expression *exp, int *pos)
{
  int pc = *pos;
  enum exp_opcode op = exp->elts[pc].opcode;
  if (op != STRUCTOP_STRUCT && op != STRUCTOP_PTR)
    return nullptr;

  // The group is opcode, length, name, length, opcode: four fixed elements plus those that hold
  // the name and its terminating null, hence the 4 and the TEM + 1 in the step.
  int tem = exp_count_checked (exp->elts[pc + 1].longconst);
  *pos += 4 + BYTES_TO_EXP_ELEM (tem + 1);
  return &exp->elts[pc + 2].string[0];
}

// Evaluates at *PC and reports separately the readable value, the raw result and the chain of
// values made on the way. RESULTP and VAL_CHAIN may be null when not wanted; VALP may not. A
// memory error leaves *VALP null and is otherwise silent unless PRESERVE_ERRORS is set, while
// other errors are raised again.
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

  // Taken before evaluation starts, so that values created later can be told from those that were
  // already on the chain.
  struct value *mark = value_chain_mark ();
  struct value *result = nullptr;
  struct exception_record rec;
  // All kinds of exception are caught here and sorted out below. After an error RESULT is still
  // null, since the assignment in the function did not happen.
  catch_exceptions_run (&rec, EXC_MASK_ALL, [&] () {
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

  // An unmoved mark means evaluation created no values at all; the outputs then stay null as set
  // at the start.
  struct value *new_mark = value_chain_mark ();
  if (new_mark == mark)
    return;

  // Stored before the fetch below, so a result whose memory cannot be read still reaches the
  // caller here even though *VALP stays null.
  if (resultp != nullptr)
    *resultp = result;

  if (result != nullptr)
    {
      // A lazy value has not read its contents yet, so success so far says nothing about whether
      // its memory is readable. It is fetched now and reported in *VALP after the fetch has
      // worked.
      if (!value_lazy (result))
	*valp = result;
      else
	{
	  struct exception_record fetch;
	  // Errors alone are caught, so another kind of exception, such as an interruption by the
	  // user, passes through and ends the whole operation.
	  catch_exceptions_run (&fetch, EXC_MASK_ERROR,
				[&] () { value_fetch_lazy (result); });
	  if (fetch.reason == 0)
	    *valp = result;
	}
    }

  // Hands over the values made since the mark, including those made before a memory error stopped
  // the evaluation. Without VAL_CHAIN they are left on the common chain.
  if (val_chain != nullptr)
    *val_chain = values_release_after_mark (mark);
}

// Parses LENGTH characters at P as a type name by wrapping them in a cast of zero. The text need
// not end in a null, since the length bounds the copy.
struct type *
eval_type (const char *p, int length)
{
  // For the text "char *" the parser sees "(char *)0", and the first element of the result is the
  // cast that carries the type.
  std::string text = "(";
  text.append (p, length);
  text += ")0";

  struct expression *expr = expression_parse (text.c_str ());
  struct cleanup *chain = cleanup_push_xfree (expr);
  // Guards the read of the type below: elts is an array of unions, and with another opcode in
  // front element 1 would hold something else.
  if (expr->elts[0].opcode != UNOP_CAST)
    raise_error ("Internal error in eval_type.");
  // The type must be read before the cleanup frees the expression. The type itself is not freed
  // with it.
  struct type *type = expr->elts[1].type;
  cleanup_run_to (chain);
  return type;
}

// Parses a type and falls back to void when that fails, so one unknown argument type does not stop
// method_stub_check from completing the remaining ones.
struct type *
type_parse_safely (struct kezarch *arch, const char *text, int length)
{
  struct ui_file *saved = stderr_stream;
  struct ui_file *null_stream = stream_new ();
  // Messages written to the error stream while parsing go to a throwaway stream. The variable is
  // global, so it must be put back before this function ends.
  stderr_stream = null_stream;
  struct type *result = nullptr;
  struct exception_record rec;
  // Catching everything is what guarantees that the stream is restored below; an exception that
  // got past this point would leave the global pointing at the throwaway stream.
  catch_exceptions_run (&rec, EXC_MASK_ALL,
			[&] () { result = eval_type (text, length); });
  // The old stream goes back first and the temporary one is deleted second, so the global does not
  // point at a deleted stream in between.
  stderr_stream = saved;
  stream_delete (null_stream);
  if (rec.reason < 0 || result == nullptr)
    result = builtin_type (arch)->void_type;
  return result;
}

/* Complete the stub signatures of method METHOD_ID of TYPE from their
   mangled names: each stub's name is demangled, its argument list split at
   top-level commas and each argument type parsed (after a "this" pointer
   unless the method is static), "..." making it variadic; the physical
   name becomes the mangled one and the stub marks are cleared.  A name
   that does not demangle to an argument list raises "Internal: Cannot
   demangle mangled name `NAME'.".  */
void
method_stub_check (struct type *type, int method_id)
{
  struct type_method_list *list = &TYPE_FN_FIELDLISTS (type)[method_id];
  struct kezarch *arch = type_owner_arch (type);
  for (int j = 0; j < list->length; j++)
    {
      struct type_method *m = &list->fn_fields[j];
      // Completed methods are left alone, which makes repeated calls on the same list harmless:
      // the mark is cleared at the end of the loop body.
      if (!m->is_stub)
	continue;
      char *mangled = cplus_method_mangle_name (type, method_id, j);
      // The parameter list is asked for explicitly, because the argument types are read out of the
      // demangled text. The result may be null and is checked next.
      char *demangled = language_names_of (language_cplus)
			  .demangle (mangled, DMGL_PARAMS | DMGL_ANSI);
      const char *p = demangled != nullptr ? strchr (demangled, '(') : nullptr;
      if (p == nullptr)
	{
	  // The error message needs the name, but raising the error does not come back here to free
	  // it. So the text is copied to a string and both buffers are freed first.
	  std::string copy = mangled;
	  mem_free (demangled);
	  mem_free (mangled);
	  raise_error ("Internal: Cannot demangle mangled name `%s'.",
		       copy.c_str ());
	}
      p++;
      // Counts top-level commas to size the array. In "f(int, pair<a, b>)" the comma inside the
      // angle brackets is at depth 1 and is not counted, so ARGCOUNT is 2.
      int argcount = 1;
      int depth = 0;
      for (const char *q = p; *q != '\0'; q++)
	{
	  if (*q == '(' || *q == '<')
	    depth++;
	  else if (*q == ')' || *q == '>')
	    depth--;
	  else if (*q == ',' && depth == 0)
	    argcount++;
	}
      // One slot more than the counted arguments leaves room for the "this" pointer. The memory is
      // allocated for TYPE, as it stays in use in the method's type after this function ends.
      struct type_field *args = (struct type_field *) type_zalloc (
	type, size_mul_checked (argcount + 1, sizeof (struct type_field)));
      // Counts the slots really filled. It can end below ARGCOUNT, because "void" and "..." take
      // part in the comma count but add no argument type.
      int nargs = 0;
      if (m->voffset != 1)
	args[nargs++].type = pointer_type_to (type);
      // An argument list of "()" has nothing to parse, and the array then holds at most the "this"
      // pointer.
      if (*p != ')')
	{
	  depth = 0;
	  const char *start = p;
	  for (const char *q = p; *q != '\0'; q++)
	    {
	      // Openings raise the depth before the test for an end of argument, closings lower it
	      // after that test. So the parenthesis closing a nested list is still seen at depth 1 and
	      // does not end the argument.
	      if (*q == '(' || *q == '<')
		depth++;
	      else if ((*q == ',' || *q == ')') && depth <= 0)
		{
		  size_t len = q - start;
		  bool skip
		    = len == 0
		      || (len <= 3 && strncmp (start, "...", len) == 0)
		      || (len <= 4 && strncmp (start, "void", len) == 0);
		  if (!skip && nargs <= argcount)
		    args[nargs++].type
		      = type_parse_safely (arch, start, (int) len);
		  // The next argument starts after the separator, whether or not this one was stored. At
		  // the closing parenthesis of the list the loop ends, so a trailing "const" is not read
		  // as a type.
		  start = q + 1;
		  if (*q == ')')
		    break;
		}
	      if (*q == ')' || *q == '>')
		depth--;
	    }
	}
      // The name is copied into memory that belongs with TYPE, since the buffer MANGLED is freed
      // at the end of this pass.
      m->physname = type_strdup (type, mangled);
      struct type *mtype = m->type;
      mtype->main->vptr_basetype = type;
      mtype->main->flds.fields = args;
      mtype->main->nfields = nargs;
      size_t dlen = strlen (demangled);
      // A variadic list ends in "...)", so the last character but one is a dot, as in "f(int,
      // ...)". The length test keeps the index from going below zero.
      if (dlen >= 2 && demangled[dlen - 2] == '.')
	mtype->main->flag_varargs = 1;
      // Cleared last, once the fields, count and name are in place, so that a type marked complete
      // really is.
      mtype->main->flag_stub = 0;
      m->is_stub = 0;
      mem_free (demangled);
      mem_free (mangled);
    }
}

/* The register group at *POS (after the opcode).  */
static struct value *
evaluate_register (struct expression *exp, int *pos, int pc,
		   enum noside noside)
{
  const char *name = &exp->elts[pc + 2].string[0];
  int len = exp_count_checked (exp->elts[pc + 1].longconst);
  *pos += 3 + BYTES_TO_EXP_ELEM (len + 1);

  // The lookup is given the length as well as the name. The result -1 means that this architecture
  // knows no such register.
  int regno = register_number_by_name (exp->arch, name, len);
  if (regno == -1)
    raise_error ("Register $%s not available.", name);

  struct value *val;
  // For a numbered raw or pseudo register the type is known without a frame, so asking for the
  // type works even with no program running. Register names numbered beyond that range have to be
  // read to learn their type.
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

// The standard evaluator for leaves and a few control operators. PC keeps the place of the opcode
// while *POS moves on, so operands stored inside the group are read relative to PC. A case has to
// step over its whole group before it evaluates a subexpression.
struct value *
evaluate_subexp_standard (struct type *expect_type, struct expression *exp,
			  int *pos, enum noside noside)
{
  int pc = *pos;
  int tem;
  enum exp_opcode op = exp->elts[pc].opcode;

  (*pos)++;
  switch (op)
    {
    // The group is opcode, type, constant, opcode. One element was stepped over above and three
    // more are here, leaving *POS on what follows. Leaves without side effects need no skip test,
    // as building the value does no harm.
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
      return value_from_integer (
	language_bool_type_of (exp->language, exp->arch),
	exp->elts[pc + 1].longconst);

    // Both hold a block at PC + 1 and a symbol at PC + 2, so they share the reading code. They
    // differ in length: the argument-dependent form also carries the function's name, with its own
    // length, after the symbol.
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
	// The read may fail, for example for a variable that has been optimized out or has no frame.
	// The error is held back until the mode is known.
	catch_exceptions_run (&rec, EXC_MASK_ERROR, [&] () {
	  ret = variable_value_in_block (sym, exp->elts[pc + 1].block);
	});
	if (rec.reason < 0)
	  {
	    // When just the type is wanted, the symbol already supplies it, so a failed read turns
	    // into a zero value of that type instead of an error.
	    if (noside == eval_no_side_effects)
	      ret = value_zero_of_type (symbol_type (sym), not_lval);
	    else
	      exception_raise (rec);
	  }
	return ret;
      }

    // The value a parameter had when its function was entered. For a type the symbol is enough,
    // and in that mode the test for support below is not reached.
    case OP_VAR_ENTRY_VALUE:
      {
	(*pos) += 2;
	if (noside == eval_skip)
	  return skip_result (exp);

	struct symbol *sym = exp->elts[pc + 1].symbol;
	if (noside == eval_no_side_effects)
	  return value_zero_of_type (symbol_type (sym), not_lval);

	// Not every symbol has computed location operations, and those that do need not support
	// reading at entry, so both pointers are tested before the call.
	const struct symbol_location_ops *ops = symbol_computed_ops (sym);
	if (ops == nullptr || ops->read_variable_at_entry == nullptr)
	  raise_error ("Symbol \"%s\" does not have any specific entry value",
		       symbol_display_name (sym));
	return ops->read_variable_at_entry (sym, get_selected_frame (nullptr));
      }

    case OP_LAST:
      (*pos) += 2;
      return value_history_get (
	exp_count_checked (exp->elts[pc + 1].longconst));

    case OP_REGISTER:
      return evaluate_register (exp, pos, pc, noside);

    case OP_INTERNALVAR:
      (*pos) += 2;
      return internalvar_value (exp->arch, exp->elts[pc + 1].internalvar);

    // The length is stored apart from the characters and passed on with them, so a string with a
    // null byte inside keeps its full length. The element type is the language's character type.
    case OP_STRING:
      tem = exp_count_checked (exp->elts[pc + 1].longconst);
      (*pos) += 3 + BYTES_TO_EXP_ELEM (tem + 1);
      if (noside == eval_skip)
	return skip_result (exp);
      return value_from_char_string (
	&exp->elts[pc + 2].string[0], tem,
	language_string_char_type_of (exp->language, exp->arch));

    case OP_OBJC_SELECTOR:
      {
	tem = exp_count_checked (exp->elts[pc + 1].longconst);
	(*pos) += 3 + BYTES_TO_EXP_ELEM (tem + 1);
	if (noside == eval_skip)
	  return skip_result (exp);
	char *sel = &exp->elts[pc + 2].string[0];
	// Writes the terminator into the expression's own storage, because the lookup below takes no
	// length. There is room for it: the group reserves TEM + 1 bytes.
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
	struct value *nsstring = objc_nsstring_value (
	  exp->arch, &exp->elts[pc + 2].string[0], tem + 1);
	/* Without a running program there is no string object to make;
	   a null value must not reach the callers.  */
	if (nsstring == nullptr)
	  raise_error ("evaluation of this expression requires the target "
		       "program to be active");
	return nsstring;
      }

    // The left operand is evaluated for its effects and its value dropped. Both calls pass the
    // mode on, so in skip mode two operands are still stepped over.
    case BINOP_COMMA:
      subexp_evaluate (nullptr, exp, pos, noside);
      return subexp_evaluate (nullptr, exp, pos, noside);

    // Runs one branch in the caller's mode and skips the other, yet consumes all three operands on
    // either path. When the whole expression is being skipped, the condition comes back as the
    // nonzero dummy, so the second path below steps over both branches.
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

    // A type name has no value, so it is accepted when just a type is asked for and raises an
    // error in normal mode. Operators taking a type operand must therefore evaluate it in
    // type-only mode.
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

    // Valid where a type is wanted, like OP_TYPE, but the type comes from an operand expression.
    // That operand is evaluated in type-only mode, so a call inside it is not made.
    case OP_TYPEOF:
    case OP_DECLTYPE:
      if (noside == eval_skip)
	{
	  subexp_evaluate (nullptr, exp, pos, eval_skip);
	  return skip_result (exp);
	}
      else if (noside == eval_no_side_effects)
	{
	  // The operand's opcode is noted first, because evaluating it moves *POS past it.
	  enum exp_opcode sub_op = exp->elts[*pos].opcode;
	  struct value *result = subexp_evaluate (nullptr, exp, pos, noside);

	  // In C++, decltype of an lvalue expression gives a reference type. So for an int pointer p,
	  // decltype(*p) becomes int &, while typeof leaves it as int. A type that is already a
	  // reference is not wrapped a second time.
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

    // Accepts a type or an expression. The kind is read from the opcode ahead of evaluation, since
    // a type operand would raise an error in normal mode.
    case OP_TYPEID:
      {
	enum exp_opcode sub_op = exp->elts[*pos].opcode;
	struct value *result;
	if (sub_op == OP_TYPE || sub_op == OP_DECLTYPE || sub_op == OP_TYPEOF)
	  result = subexp_evaluate (nullptr, exp, pos, eval_no_side_effects);
	else
	  result = subexp_evaluate (nullptr, exp, pos, noside);

	// Outside normal mode the type of the result is known without looking up type information for
	// the operand. The operand has been consumed by now in both cases.
	if (noside != eval_normal)
	  return value_new (cxx_typeid_type (exp->arch));
	return cxx_typeid_value (result);
      }

    case OP_THIS:
      (*pos) += 1;
      return value_of_this_object (exp->language);

    default:
      // PC is passed along because *POS has already moved off the opcode, and evaluate_operator
      // reads the opcode and the rest of the group relative to PC.
      return evaluate_operator (expect_type, exp, pos, pc, noside);
    }
}

/* ------------------------------------------------------------------ */
/* Operators with operands.  */

/* Whether LANG is C, C++ or Objective-C.  */
static int
c_family_language (const struct language_descriptor *lang)
{
  return lang->code == language_c || lang->code == language_cplus
	 || lang->code == language_objc;
}

static int
is_integral_value (struct value *val)
{
  return is_integral_type (check_typedef (value_type (val)));
}

// Evaluates an operand with C's conversion of arrays to pointers. For a variable declared int
// a[10], it yields an int pointer to the first element without reading the array's contents. Other
// operands, and other languages, take the ordinary path.
struct value *
subexp_evaluate_with_coercion (struct expression *exp, int *pos,
			       enum noside noside)
{
  int pc = *pos;
  if (exp->elts[pc].opcode == OP_VAR_VALUE
      && c_family_language (exp->language))
    {
      struct symbol *var = exp->elts[pc + 2].symbol;
      struct type *type = check_typedef (symbol_type (var));
      // Vectors are values in their own right in C, so they are passed and computed with as a
      // whole and do not turn into pointers.
      if (TYPE_CODE (type) == TYPE_CODE_ARRAY && !TYPE_VECTOR (type))
	{
	  (*pos) += 4;
	  struct value *val
	    = address_of_variable (var, exp->elts[pc + 1].block);
	  // The variable's address has the type pointer to array, so it is cast to pointer to element;
	  // otherwise adding 1 would step over the entire array.
	  return value_cast (pointer_type_to (TYPE_TARGET_TYPE (type)), val);
	}
    }
  return subexp_evaluate (nullptr, exp, pos, noside);
}

// Tells whether adding an integer to TYPE moves an address. References are looked through,
// functions count as pointers, and arrays count just in languages where an array name stands for
// its address.
int
is_pointer_arith_type (const struct language_descriptor *lang,
		       struct type *type)
{
  type = check_typedef (type);
  if (TYPE_CODE (type) == TYPE_CODE_REF)
    type = check_typedef (TYPE_TARGET_TYPE (type));
  switch (TYPE_CODE (type))
    {
    case TYPE_CODE_PTR:
    case TYPE_CODE_FUNC:
      return 1;
    case TYPE_CODE_ARRAY:
      return !TYPE_VECTOR (type) && lang->c_style_arrays;
    default:
      return 0;
    }
}

// Applies C's integer promotion to one operand, replacing *ARG1. With a 4-byte int, a 1-byte char
// of 97 becomes an int 97; an 8-byte long stays as it is. References are read first even when no
// promotion follows.
void
unary_operand_promote (const struct language_descriptor *language,
		       struct kezarch *arch, struct value **arg1)
{
  (void) language;
  *arg1 = value_deref_reference (*arg1);
  struct type *type1 = check_typedef (value_type (*arg1));
  if (is_integral_type (type1))
    {
      struct type *int_type = builtin_type (arch)->int_type;
      if (type1->length < int_type->length)
	*arg1 = value_cast (int_type, *arg1);
    }
}

// Brings two operands to a common type, replacing both. Non-numeric and decimal operands are just
// dereferenced and left to the operator that follows. Callers must test for user-defined operators
// beforehand, because the original types, references included, are lost here.
void
binary_operands_promote (const struct language_descriptor *language,
			 struct kezarch *arch, struct value **arg1,
			 struct value **arg2)
{
  const struct builtin_type *builtin = builtin_type (arch);
  *arg1 = value_deref_reference (*arg1);
  *arg2 = value_deref_reference (*arg2);
  struct type *type1 = check_typedef (value_type (*arg1));
  struct type *type2 = check_typedef (value_type (*arg2));

  auto numeric = [] (struct type *t) {
    return TYPE_CODE (t) == TYPE_CODE_FLT
	   || TYPE_CODE (t) == TYPE_CODE_DECFLOAT || is_integral_type (t);
  };
  // Pointers, structures and the like have no common arithmetic type, so they are returned without
  // a cast and without an error.
  if (!numeric (type1) || !numeric (type2))
    return;
  if (TYPE_CODE (type1) == TYPE_CODE_DECFLOAT
      || TYPE_CODE (type2) == TYPE_CODE_DECFLOAT)
    return;

  struct type *promoted_type = nullptr;
  enum language code = language->code;
  // Floating point operands are left uncast for the C family and OpenCL. In other languages both
  // become double, or long double if one of them, an integer included, is wider than double.
  if (TYPE_CODE (type1) == TYPE_CODE_FLT || TYPE_CODE (type2) == TYPE_CODE_FLT)
    {
      switch (code)
	{
	case language_c:
	case language_cplus:
	case language_asm:
	case language_objc:
	case language_opencl:
	  return;
	default:
	  if ((int) type1->length * 8 > kezarch_double_bit (arch)
	      || (int) type2->length * 8 > kezarch_double_bit (arch))
	    promoted_type = builtin->long_double_type;
	  else
	    promoted_type = builtin->double_type;
	  break;
	}
    }
  else if (TYPE_CODE (type1) == TYPE_CODE_BOOL
	   && TYPE_CODE (type2) == TYPE_CODE_BOOL)
    return;
  else
    {
      unsigned int int_len = builtin->int_type->length;
      unsigned int promoted_len1 = type1->length;
      unsigned int promoted_len2 = type2->length;
      int is_unsigned1 = TYPE_UNSIGNED (type1);
      int is_unsigned2 = TYPE_UNSIGNED (type2);
      // A type shorter than int counts as a signed int, whatever its own sign. So with a 4-byte
      // int, unsigned short and int give int and not unsigned int.
      if (promoted_len1 < int_len)
	{
	  is_unsigned1 = 0;
	  promoted_len1 = int_len;
	}
      if (promoted_len2 < int_len)
	{
	  is_unsigned2 = 0;
	  promoted_len2 = int_len;
	}
      unsigned int result_len;
      int unsigned_operation;
      // The longer type decides the sign; at equal length unsigned wins. With 4-byte int and
      // 8-byte long, unsigned int with long gives long, while int with unsigned int gives unsigned
      // int.
      if (promoted_len1 > promoted_len2)
	{
	  unsigned_operation = is_unsigned1;
	  result_len = promoted_len1;
	}
      else if (promoted_len2 > promoted_len1)
	{
	  unsigned_operation = is_unsigned2;
	  result_len = promoted_len2;
	}
      else
	{
	  unsigned_operation = is_unsigned1 || is_unsigned2;
	  result_len = promoted_len1;
	}

      switch (code)
	{
	case language_c:
	case language_cplus:
	case language_asm:
	case language_objc:
	  // Picks the first of int, long and long long that holds RESULT_LEN. Where long is as short
	  // as int, an 8-byte operand therefore ends up as long long.
	  if (result_len <= builtin->int_type->length)
	    promoted_type = unsigned_operation ? builtin->unsigned_int_type
					       : builtin->int_type;
	  else if (result_len <= builtin->long_type->length)
	    promoted_type = unsigned_operation ? builtin->unsigned_long_type
					       : builtin->long_type;
	  else
	    promoted_type = unsigned_operation
			      ? builtin->unsigned_long_long_type
			      : builtin->long_long_type;
	  break;
	// OpenCL fixes the sizes of its own int and long, which may differ from those of the target's
	// C compiler, so the types are looked up by name in the language. If neither fits, the
	// operands stay uncast.
	case language_opencl:
	  {
	    struct type *int_t = language_primitive_type_by_name (
	      language, arch, unsigned_operation ? "unsigned int" : "int");
	    struct type *long_t = language_primitive_type_by_name (
	      language, arch, unsigned_operation ? "unsigned long" : "long");
	    if (int_t != nullptr && result_len <= int_t->length)
	      promoted_type = int_t;
	    else if (long_t != nullptr && result_len <= long_t->length)
	      promoted_type = long_t;
	  }
	  break;
	// Other languages compute in long at least, so two 4-byte integers are widened to long where
	// long has 8 bytes.
	default:
	  if (result_len > builtin->long_type->length)
	    promoted_type = unsigned_operation
			      ? builtin->unsigned_long_long_type
			      : builtin->long_long_type;
	  else
	    promoted_type = unsigned_operation ? builtin->unsigned_long_type
					       : builtin->long_type;
	  break;
	}
    }

  // Null here means that the operands are to stay as they are. Otherwise both are cast, so the
  // operator sees two values of the same type.
  if (promoted_type != nullptr)
    {
      *arg1 = value_cast (promoted_type, *arg1);
      *arg2 = value_cast (promoted_type, *arg2);
    }
}

/* Promote ARG1 and ARG2 for the arithmetic operator OP and apply it.  */
static struct value *
promoted_binop (struct expression *exp, struct value *arg1, struct value *arg2,
		enum exp_opcode op)
{
  // For a shift or a power with an integral right operand, the left operand alone sets the type of
  // the result. An int shifted by a long count thus stays int instead of becoming long.
  if ((op == BINOP_LSH || op == BINOP_RSH || op == BINOP_EXP)
      && is_integral_value (arg2))
    unary_operand_promote (exp->language, exp->arch, &arg1);
  else
    binary_operands_promote (exp->language, exp->arch, &arg1, &arg2);
  return value_scalar_binop (arg1, arg2, op);
}

/* -N for a count of pointer arithmetic, wrapping as the address does.  */
static LONGEST
negated_count (LONGEST n)
{
  // The subtraction is done unsigned, where wrapping is defined. Negating the most negative
  // LONGEST directly would overflow, which the language leaves undefined; a count of 3 simply
  // gives -3.
  return (LONGEST) (0 - (ULONGEST) n);
}

// Gives a truth value the type the language uses for comparisons, so the same expression can yield
// an int in one language and a boolean in another.
static struct value *
bool_result (struct expression *exp, int truth)
{
  return value_from_integer (language_bool_type_of (exp->language, exp->arch),
			     truth);
}

// Does not return, so callers may go on as if the type had been right. Types without a name get
// their own message, since TYPE_NAME may be null.
[[noreturn]] static void
cannot_subscript (struct type *type)
{
  if (TYPE_NAME (type) != nullptr)
    raise_error ("cannot subscript something of type `%s'", TYPE_NAME (type));
  raise_error ("cannot subscript requested type");
}

/* Apply the user-defined unary operator -> of ARG1 as long as its type
   has one.  */
static struct value *
apply_user_arrow (struct value *arg1, enum noside noside)
{
  /* The operator chosen depends only on the class, so a class met a
     second time would repeat the chain for ever.  */
  std::vector<struct type *> classes;
  // Follows C++ rules: the result of operator -> is itself subjected to -> until something without
  // the operator, usually a plain pointer, is left. A value that has no such operator comes back
  // unchanged.
  while (unop_needs_user_operator (STRUCTOP_PTR, arg1))
    {
      // References are stripped so that a class and a reference to it compare as the same entry;
      // otherwise a chain through references could go round once more.
      struct type *cls = check_typedef (value_type (arg1));
      if (TYPE_CODE (cls) == TYPE_CODE_REF)
	cls = check_typedef (TYPE_TARGET_TYPE (cls));
      if (std::find (classes.begin (), classes.end (), cls) != classes.end ())
	{
	  const char *name = type_display_name (cls);
	  raise_error ("operator-> of `%s' leads back to the same class.",
		       name != nullptr ? name : "<unnamed type>");
	}
      classes.push_back (cls);
      struct value *value = nullptr;
      struct exception_record rec;
      catch_exceptions_run (&rec, EXC_MASK_ERROR, [&] () {
	value = value_x_unop (arg1, STRUCTOP_PTR, noside);
      });
      if (rec.reason < 0)
	{
	  // The class may turn out to have no operator -> after all. The last value is then the
	  // result, and looking up the member in it is left to the caller. Other errors go on to the
	  // user.
	  if (rec.error == ERR_NOT_FOUND)
	    break;
	  exception_raise (rec);
	}
      arg1 = value;
    }
  return arg1;
}

// Evaluates the operand of & to an address without first reading the object. Cases that already
// have a pointer return directly; the others put a value in X, whose address is taken at the end.
// Nothing here tests for skip mode, so UNOP_ADDR deals with that before calling.
struct value *
subexp_evaluate_for_address (struct expression *exp, int *pos,
			     enum noside noside)
{
  int pc = *pos;
  enum exp_opcode op = exp->elts[pc].opcode;
  struct value *x;
  int tem;

  switch (op)
    {
    case UNOP_IND:
      (*pos)++;
      x = subexp_evaluate (nullptr, exp, pos, noside);
      // The address of *p is p itself, so the pointer is returned without being followed. With an
      // overloaded * the operator must run, and the address of its result is taken below.
      if (!unop_needs_user_operator (UNOP_IND, x))
	return value_coerce_array_or_function (x);
      x = value_x_unop (x, UNOP_IND, noside);
      break;

    case UNOP_MEMVAL:
      (*pos) += 3;
      return value_cast (pointer_type_to (exp->elts[pc + 1].type),
			 subexp_evaluate (nullptr, exp, pos, noside));

    case UNOP_MEMVAL_TYPE:
      {
	(*pos) += 1;
	// The group's first operand is a type and its second an address. The type is evaluated in
	// type-only mode because a type name raises an error in normal mode.
	x = subexp_evaluate (nullptr, exp, pos, eval_no_side_effects);
	struct type *type = value_type (x);
	return value_cast (pointer_type_to (type),
			   subexp_evaluate (nullptr, exp, pos, noside));
      }

    case OP_VAR_VALUE:
      {
	struct symbol *var = exp->elts[pc + 2].symbol;
	// A reference variable is excluded, since its address means that of the object it refers to.
	// It is evaluated as a value, and the end of the function finds the target.
	if (TYPE_CODE (check_typedef (symbol_type (var))) != TYPE_CODE_REF)
	  {
	    (*pos) += 4;
	    if (noside == eval_no_side_effects)
	      {
		struct type *type = pointer_type_to (symbol_type (var));
		enum address_class sym_class = symbol_class (var);
		// In type-only mode no address is computed that could fail, so storage classes that have
		// no address are refused explicitly here.
		if (sym_class == LOC_CONST || sym_class == LOC_CONST_BYTES
		    || sym_class == LOC_REGISTER)
		  raise_error ("Attempt to take address of register or "
			       "constant.");
		return value_zero_of_type (type, not_lval);
	      }
	    return address_of_variable (var, exp->elts[pc + 1].block);
	  }
	x = subexp_evaluate (nullptr, exp, pos, noside);
	break;
      }

    case OP_SCOPE:
      tem = exp_count_checked (exp->elts[pc + 2].longconst);
      (*pos) += 5 + BYTES_TO_EXP_ELEM (tem + 1);
      // The 1 asks for the member's address form, where the plain OP_SCOPE case in
      // evaluate_operator passes 0. A null result means the name was not found.
      x = value_aggregate_elt (exp->elts[pc + 1].type,
			       &exp->elts[pc + 3].string[0], nullptr, 1,
			       noside);
      if (x == nullptr)
	raise_error ("There is no field named %s",
		     &exp->elts[pc + 3].string[0]);
      return x;

    default:
      x = subexp_evaluate (nullptr, exp, pos, noside);
      break;
    }

  // With just a type wanted, the result is a zero pointer of the right type. The operand must
  // still be something that could have an address, or the error is raised as in normal mode.
  if (noside == eval_no_side_effects)
    {
      struct type *type = check_typedef (value_type (x));
      if (TYPE_CODE (type) == TYPE_CODE_REF)
	return value_zero_of_type (pointer_type_to (TYPE_TARGET_TYPE (type)),
				   not_lval);
      if (value_lval_const (x) == lval_memory || value_needs_target_copy (x))
	return value_zero_of_type (pointer_type_to (value_type (x)), not_lval);
      raise_error ("Attempt to take address of value not located in "
		   "memory.");
    }
  return value_address_of (x);
}

// Raises an error when LENGTH is too big for SIZE_TYPE, so a huge array does not show up with a
// wrapped or negative size.
void
sizeof_check_fits (struct type *size_type, ULONGEST length)
{
  // One bit is set aside for the sign. A signed 4-byte type has 31 bits, so 2147483647 passes and
  // 2147483648 is refused. At 64 bits every length fits, and the shift would be undefined, hence
  // the first test.
  int bits = 8 * TYPE_LENGTH (size_type) - (TYPE_UNSIGNED (size_type) ? 0 : 1);
  if (bits < 64 && length >= ((ULONGEST) 1 << bits))
    raise_error ("Size of %s bytes does not fit in type %s.",
		 pulongest (length), TYPE_NAME (size_type));
}

/* The result of sizeof: LENGTH in SIZE_TYPE.  */
static struct value *
sizeof_value (struct type *size_type, ULONGEST length)
{
  sizeof_check_fits (size_type, length);
  return value_from_integer (size_type, (LONGEST) length);
}

/* The length of the operand of sizeof at *POS.  */
static struct value *
evaluate_subexp_for_sizeof (struct expression *exp, int *pos,
			    enum noside noside)
{
  struct type *size_type = builtin_type (exp->arch)->int_type;
  int pc = *pos;
  enum exp_opcode op = exp->elts[pc].opcode;
  struct type *type;
  struct value *val;

  switch (op)
    {
    case UNOP_IND:
      (*pos)++;
      // The pointer is evaluated for its type alone, so sizeof *p works even when p is null or
      // points nowhere.
      val = subexp_evaluate (nullptr, exp, pos, eval_no_side_effects);
      type = check_typedef (value_type (val));
      if (TYPE_CODE (type) != TYPE_CODE_PTR
	  && TYPE_CODE (type) != TYPE_CODE_REF
	  && TYPE_CODE (type) != TYPE_CODE_ARRAY)
	raise_error ("Attempt to take contents of a non-pointer value.");
      type = TYPE_TARGET_TYPE (type);
      if (type_is_dynamic (type))
	type = value_type (value_dereference (val));
      return sizeof_value (size_type, check_typedef (type)->length);

    case UNOP_MEMVAL:
      (*pos) += 3;
      type = exp->elts[pc + 1].type;
      // The address operand does not affect the size, but it must be stepped over, or *POS would
      // be left on it and the next operand read from the wrong place.
      subexp_evaluate (nullptr, exp, pos, eval_skip);
      break;

    case UNOP_MEMVAL_TYPE:
      (*pos) += 1;
      val = subexp_evaluate (nullptr, exp, pos, eval_no_side_effects);
      type = value_type (val);
      subexp_evaluate (nullptr, exp, pos, eval_skip);
      break;

    case OP_VAR_VALUE:
      type = symbol_type (exp->elts[pc + 2].symbol);
      // A dynamic type, such as that of a variable-length array, has no fixed length in the
      // symbol. The variable is evaluated for real to get a type whose length is settled.
      if (type_is_dynamic (type))
	{
	  val = subexp_evaluate (nullptr, exp, pos, eval_normal);
	  type = value_type (val);
	}
      else
	(*pos) += 4;
      break;

    case BINOP_SUBSCRIPT:
      if (noside == eval_normal)
	{
	  // A separate position just past the subscript opcode lets the array operand be examined
	  // while *POS stays put, so the whole subscript can be evaluated again from its start.
	  int npc = *pos + 1;
	  val = subexp_evaluate (nullptr, exp, &npc, eval_no_side_effects);
	  type = check_typedef (value_type (val));
	  if (TYPE_CODE (type) == TYPE_CODE_ARRAY)
	    {
	      type = check_typedef (TYPE_TARGET_TYPE (type));
	      // The element is itself an array with a bound known at run time, so its length requires
	      // real evaluation, index included. In the remaining cases control falls to the type-only
	      // evaluation.
	      if (TYPE_CODE (type) == TYPE_CODE_ARRAY
		  && type_is_dynamic (TYPE_INDEX_TYPE (type)))
		{
		  val = subexp_evaluate (nullptr, exp, pos, eval_normal);
		  return sizeof_value (
		    size_type, check_typedef (value_type (val))->length);
		}
	    }
	}
      /* Fall through.  */
    default:
      val = subexp_evaluate (nullptr, exp, pos, eval_no_side_effects);
      type = value_type (val);
      break;
    }

  type = check_typedef (type);
  // In C++, sizeof of a reference gives the size of what it refers to. This is applied once, after
  // all cases that set TYPE have met here.
  if (exp->language->code == language_cplus
      && TYPE_CODE (type) == TYPE_CODE_REF)
    type = check_typedef (TYPE_TARGET_TYPE (type));
  return sizeof_value (size_type, type->length);
}

/* Store ELEMENT into ARRAY at the index given at *POS (a plain
   index, a range, or a comma of several); the index after which
   the next unlabelled element goes.  */
static LONGEST
array_tuple_element_init (struct value *array, struct value *element,
			  struct expression *exp, int *pos, enum noside noside,
			  LONGEST low_bound, LONGEST high_bound,
			  int element_size)
{
  LONGEST index;
  kez_byte *contents = value_contents_raw_ptr (array);
  // Several labels for one element: each side of the comma is handled by a call of its own, left
  // first, and both store the same ELEMENT. The right side's result is the one returned.
  if (exp->elts[*pos].opcode == BINOP_COMMA)
    {
      (*pos)++;
      array_tuple_element_init (array, element, exp, pos, noside, low_bound,
				high_bound, element_size);
      return array_tuple_element_init (array, element, exp, pos, noside,
				       low_bound, high_bound, element_size);
    }
  if (exp->elts[*pos].opcode == BINOP_RANGE)
    {
      (*pos)++;
      LONGEST low
	= value_to_long (subexp_evaluate (nullptr, exp, pos, noside));
      LONGEST high
	= value_to_long (subexp_evaluate (nullptr, exp, pos, noside));
      // The bounds are tested before the loop starts, so a range that reaches outside the array
      // raises an error without having written part of it.
      if (low < low_bound || high > high_bound)
	raise_error ("tuple range index out of range");
      for (index = low; index <= high; index++)
	memcpy (contents + (index - low_bound) * element_size,
		value_contents_available (element), element_size);
      return index;
    }
  index = value_to_long (subexp_evaluate (nullptr, exp, pos, noside));
  if (index < low_bound || index > high_bound)
    raise_error ("tuple index out of range");
  // The label is a logical index and the storage starts at LOW_BOUND. With bounds 5 to 9 and
  // 4-byte elements, index 7 is written at byte offset 8.
  memcpy (contents + (index - low_bound) * element_size,
	  value_contents_available (element), element_size);
  return index;
}

/* An aggregate of the NARGS elements at *POS, with bounds LOW and
   HIGH.  */
static struct value *
evaluate_aggregate (struct type *expect_type, struct expression *exp, int *pos,
		    enum noside noside, int low, int high)
{
  // Bounds are inclusive, so 0 and 2 stand for three elements. Each of the branches below consumes
  // exactly this count of elements from *POS.
  int nargs = high - low + 1;
  struct type *type
    = expect_type != nullptr ? check_typedef (expect_type) : nullptr;
  /* An array of unknown size ("(int[]) {1, 2}") takes its size from the
     elements given.  */
  if (type != nullptr && noside != eval_skip && array_bound_is_open (type))
    expect_type = type = array_type_with_count (type, nargs);

  if (type != nullptr && noside != eval_skip
      && TYPE_CODE (type) == TYPE_CODE_STRUCT)
    {
      // Starts from zeroes, so members for which no initializer is given stay zero. The value
      // keeps EXPECT_TYPE, typedef and all, while TYPE is the stripped form used to walk the
      // fields.
      struct value *rec = value_zero_of_type (expect_type, not_lval);
      int fieldno = -1;
      for (int idx = 0; idx < nargs; idx++)
	{
	  fieldno++;
	  // Static members are not stored in the object, so they take no initializer. The loop can run
	  // to the end of the fields, which is why the count is tested after it.
	  while (fieldno < TYPE_NFIELDS (type)
		 && field_is_static_member (&TYPE_FIELD (type, fieldno)))
	    fieldno++;
	  if (fieldno >= TYPE_NFIELDS (type))
	    raise_error ("too many initializers");
	  struct type *field_type = TYPE_FIELD_TYPE (type, fieldno);
	  const char *fname = TYPE_FIELD_NAME (type, fieldno);
	  if (TYPE_CODE (field_type) == TYPE_CODE_UNION && fname != nullptr
	      && fname[0] == '0')
	    raise_error ("don't know which variant you want to set");

	  // The field's type is passed as the expected type, which is how a nested brace list knows
	  // whether it is to build a structure, an array or a set.
	  struct value *val = subexp_evaluate (field_type, exp, pos, noside);
	  if (value_type (val) != field_type)
	    val = value_cast (field_type, val);
	  int bitsize = TYPE_FIELD_BITSIZE (type, fieldno);
	  int bitpos = TYPE_FIELD_BITPOS (type, fieldno);
	  // The position is kept in bits. A field at bit 35 starts in byte 4 at bit 3; the byte goes
	  // into ADDR and the remainder to bitfield_store.
	  kez_byte *addr = value_contents_raw_ptr (rec) + bitpos / 8;
	  // A nonzero size marks a bit-field, which must be merged into bytes it shares with its
	  // neighbours; copying whole bytes would wipe them out.
	  if (bitsize != 0)
	    bitfield_store (field_type, addr, value_to_long (val), bitpos % 8,
			    bitsize);
	  else
	    memcpy (addr, value_contents_available (val),
		    check_typedef (value_type (val))->length);
	}
      return rec;
    }

  if (type != nullptr && noside != eval_skip
      && TYPE_CODE (type) == TYPE_CODE_ARRAY)
    {
      struct type *range_type = TYPE_INDEX_TYPE (type);
      struct type *element_type = TYPE_TARGET_TYPE (type);
      struct value *array = value_zero_of_type (expect_type, not_lval);
      int element_size = check_typedef (element_type)->length;
      LONGEST low_bound, high_bound;
      // When the index type has no usable bounds, they are worked out from the size: 12 bytes of
      // 4-byte elements give 0 to 2. A zero element size gives a high bound of -1, an empty array,
      // and avoids dividing by zero.
      if (discrete_type_bounds (range_type, &low_bound, &high_bound) < 0)
	{
	  low_bound = 0;
	  high_bound = element_size != 0
			 ? (LONGEST) type->length / element_size - 1
			 : -1;
	}
      LONGEST index = low_bound;
      for (int idx = 0; idx < nargs; idx++)
	{
	  struct value *element;
	  // Here the group is a label followed by its element. The element is needed before the label
	  // can be used, though it comes after it.
	  if (exp->elts[*pos].opcode == BINOP_RANGE)
	    {
	      (*pos)++;
	      // The label is stepped over, the element evaluated, and then *POS goes back here to
	      // evaluate the label and store. Afterwards it jumps to CONTINUE_PC; without that the
	      // element would be read again as the next item.
	      int index_pc = *pos;
	      subexp_evaluate (nullptr, exp, pos, eval_skip);
	      element = subexp_evaluate (element_type, exp, pos, noside);
	      if (value_type (element) != element_type)
		element = value_cast (element_type, element);
	      int continue_pc = *pos;
	      *pos = index_pc;
	      index = array_tuple_element_init (array, element, exp, pos,
						noside, low_bound, high_bound,
						element_size);
	      *pos = continue_pc;
	    }
	  else
	    {
	      element = subexp_evaluate (element_type, exp, pos, noside);
	      if (value_type (element) != element_type)
		element = value_cast (element_type, element);
	      // An unlabelled element goes to the running index, which may have been moved by a label.
	      // The test precedes the copy, so nothing is written past the array.
	      if (index > high_bound)
		raise_error ("Too many array elements");
	      memcpy (value_contents_raw_ptr (array)
			+ (index - low_bound) * element_size,
		      value_contents_available (element), element_size);
	    }
	  index++;
	}
      return array;
    }

  if (type != nullptr && noside != eval_skip
      && TYPE_CODE (type) == TYPE_CODE_SET)
    {
      struct value *set = value_zero_of_type (expect_type, not_lval);
      kez_byte *valaddr = value_contents_raw_ptr (set);
      struct type *element_type = TYPE_INDEX_TYPE (type);
      struct type *check_type = element_type;
      LONGEST low_bound, high_bound;
      // Strips ranges and typedefs down to the base type, since elements are compared with it by
      // kind. ELEMENT_TYPE keeps the range, which is what supplies the bounds.
      while (TYPE_CODE (check_type) == TYPE_CODE_RANGE
	     || TYPE_CODE (check_type) == TYPE_CODE_TYPEDEF)
	check_type = TYPE_TARGET_TYPE (check_type);
      if (discrete_type_bounds (element_type, &low_bound, &high_bound) < 0)
	raise_error ("(power)set type with unknown size");
      for (int idx = 0; idx < nargs; idx++)
	{
	  struct value *elem_val;
	  LONGEST range_low, range_high;
	  struct type *range_low_type, *range_high_type;
	  if (exp->elts[*pos].opcode == BINOP_RANGE)
	    {
	      (*pos)++;
	      elem_val = subexp_evaluate (element_type, exp, pos, noside);
	      range_low_type = value_type (elem_val);
	      range_low = value_to_long (elem_val);
	      elem_val = subexp_evaluate (element_type, exp, pos, noside);
	      range_high_type = value_type (elem_val);
	      range_high = value_to_long (elem_val);
	    }
	  else
	    {
	      // A single element is treated as a range whose two ends are equal, so the checks and the
	      // loop below serve both forms.
	      elem_val = subexp_evaluate (element_type, exp, pos, noside);
	      range_low_type = range_high_type = value_type (elem_val);
	      range_low = range_high = value_to_long (elem_val);
	    }
	  if (TYPE_CODE (range_low_type) == TYPE_CODE_RANGE)
	    range_low_type = TYPE_TARGET_TYPE (range_low_type);
	  if (TYPE_CODE (range_high_type) == TYPE_CODE_RANGE)
	    range_high_type = TYPE_TARGET_TYPE (range_high_type);
	  // The kinds must agree, and two enumerations must be the very same type: members of
	  // different enumerations may share numbers and would otherwise mix unnoticed.
	  if (TYPE_CODE (range_low_type) != TYPE_CODE (range_high_type)
	      || (TYPE_CODE (range_low_type) == TYPE_CODE_ENUM
		  && range_low_type != range_high_type))
	    raise_error ("POWERSET tuple elements of different mode");
	  if (TYPE_CODE (check_type) != TYPE_CODE (range_low_type)
	      || (TYPE_CODE (check_type) == TYPE_CODE_ENUM
		  && range_low_type != check_type))
	    raise_error ("incompatible POWERSET tuple elements");
	  // A range such as 5 to 3 adds nothing and is reported as a warning, so the rest of the set
	  // is still built.
	  if (range_low > range_high)
	    {
	      emit_warning ("empty POWERSET tuple range");
	      continue;
	    }
	  if (range_low < low_bound || range_high > high_bound)
	    raise_error ("POWERSET tuple element out of range");
	  // Bits are numbered from the low bound. With a low bound of 5, element 15 becomes 10, which
	  // is byte 1, bit 2.
	  range_low -= low_bound;
	  range_high -= low_bound;
	  for (; range_low <= range_high; range_low++)
	    {
	      int bit_index = (unsigned) range_low % 8;
	      // On targets that number bits from the top of the byte the index is mirrored, so bit 2
	      // becomes bit 5. This keeps the set readable by the program's own code.
	      if (kezarch_bits_big_endian (exp->arch))
		bit_index = 7 - bit_index;
	      valaddr[(unsigned) range_low / 8] |= 1 << bit_index;
	    }
	}
      return set;
    }

  // Reached without an expected structure, array or set, and also in skip mode. The loop runs even
  // when skipping, because the elements have to be consumed before the dummy result is returned.
  std::vector<struct value *> argvec (nargs);
  for (int tem = 0; tem < nargs; tem++)
    argvec[tem] = subexp_evaluate_with_coercion (exp, pos, noside);
  if (noside == eval_skip)
    return skip_result (exp);
  return value_array_of (low, high, argvec.data ());
}

/* Call ARGS[0] with the NARGS arguments after it, or in
   eval_no_side_effects make a value of its return type.  */
static struct value *
evaluate_call_result (struct expression *exp, struct value **args, int nargs,
		      enum noside noside)
{
  if (noside == eval_skip)
    return skip_result (exp);
  // No callee value can exist for a function that has no code of its own, so null is turned into
  // an error before its type is read.
  if (args[0] == nullptr)
    raise_error ("Cannot evaluate function -- may be inlined");
  if (noside == eval_no_side_effects)
    {
      struct type *ftype = value_type (args[0]);
      // KEZ's internal functions have no target type to read a return type from, so int is
      // reported for them.
      if (TYPE_CODE (ftype) == TYPE_CODE_INTERNAL_FUNCTION)
	return value_zero_of_type (builtin_type (exp->arch)->int_type,
				   not_lval);
      // An indirect function resolves to another function, so the return type sits one target type
      // deeper than for a normal one.
      if (TYPE_GNU_IFUNC (ftype))
	return value_new (TYPE_TARGET_TYPE (TYPE_TARGET_TYPE (ftype)));
      if (TYPE_TARGET_TYPE (ftype) != nullptr)
	return value_new (TYPE_TARGET_TYPE (ftype));
      raise_error ("Expression of type other than \"Function returning ...\" "
		   "used as function");
    }
  // Internal functions and xmethods are run by KEZ itself; the rest are called in the program
  // being debugged. ARGS + 1 drops the callee, leaving the NARGS arguments.
  switch (TYPE_CODE (value_type (args[0])))
    {
    case TYPE_CODE_INTERNAL_FUNCTION:
      return call_internal_function (exp->arch, exp->language, args[0], nargs,
				     args + 1);
    case TYPE_CODE_XMETHOD:
      return call_xmethod (args[0], nargs, args + 1);
    default:
      return call_function_by_hand (args[0], nargs, args + 1);
    }
}

/* A call: the OP_FUNCALL group at PC, *POS just after its opcode.  */
static struct value *
evaluate_funcall (struct type *expect_type, struct expression *exp, int *pos,
		  int pc, enum noside noside)
{
  (void) expect_type;
  // The callee is examined in its unevaluated form, since a member call needs its object and an
  // overloaded name needs the argument types before it can be evaluated. Each branch sets TEM to
  // the first slot still to be filled; the resolution steps after the argument loop then supply
  // ARGS[0].
  int is_cplus = exp->language->code == language_cplus;
  (*pos) += 2;
  int nargs = exp_count_checked (exp->elts[pc + 1].longconst);
  // NARGS grows when an object is added as a hidden argument, but the expression still holds the
  // original count of operands, which is what skipping must step over.
  int orig_nargs = nargs;
  /* The callee, the arguments, an object and the terminating null.  */
  std::vector<struct value *> argvec (nargs + 3, nullptr);
  int tem = 1;
  enum exp_opcode op = exp->elts[*pos].opcode;
  struct value *arg1, *arg2 = nullptr;
  const char *tstr = nullptr;
  struct symbol *function = nullptr;
  const char *function_name = nullptr;
  int save_pos1 = 0;
  int static_memfuncp = 0;
  struct type *type;

  auto skip_all = [&] (int count) {
    for (int i = 0; i < count; i++)
      subexp_evaluate (nullptr, exp, pos, eval_skip);
    return skip_result (exp);
  };

  if (op == STRUCTOP_MEMBER || op == STRUCTOP_MPTR)
    {
      (*pos)++;
      // The added 2 covers the object and the pointer to member, which precede the arguments.
      if (noside == eval_skip)
	return skip_all (orig_nargs + 2);
      if (op == STRUCTOP_MEMBER)
	arg2 = subexp_evaluate_for_address (exp, pos, noside);
      else
	arg2 = subexp_evaluate (nullptr, exp, pos, noside);
      arg1 = subexp_evaluate (nullptr, exp, pos, noside);
      type = check_typedef (value_type (arg1));
      // The object becomes argument 1. For f(a, b) through such a pointer NARGS goes from 2 to 3,
      // with the explicit arguments in slots 2 and 3. The lookup gets the address of ARG2, so it
      // can adjust the object.
      if (TYPE_CODE (type) == TYPE_CODE_METHODPTR)
	{
	  if (noside == eval_no_side_effects)
	    arg1 = value_zero_of_type (TYPE_TARGET_TYPE (type), not_lval);
	  else
	    arg1 = cxx_method_pointer_value (&arg2, arg1);
	  nargs++;
	  argvec[1] = arg2;
	  tem = 2;
	}
      else if (TYPE_CODE (type) == TYPE_CODE_MEMBERPTR)
	{
	  struct type *type_ptr = pointer_type_to (TYPE_DOMAIN_TYPE (type));
	  struct type *target_type_ptr
	    = pointer_type_to (TYPE_TARGET_TYPE (type));
	  arg2 = value_cast (type_ptr, arg2);
	  // A data member that itself holds a function pointer. Its offset is added to the object's
	  // address and the member is read there; an object at 0x1000 and an offset of 8 give 0x1008.
	  // The object is not passed on, so NARGS stays.
	  int mem_offset = (int) value_to_long (arg1);
	  arg1 = value_from_pointer (target_type_ptr,
				     value_to_address (arg2) + mem_offset);
	  arg1 = value_dereference (arg1);
	  tem = 1;
	}
      else
	raise_error ("Non-pointer-to-member value used in pointer-to-member "
		     "construct");
      argvec[0] = arg1;
    }
  else if (op == STRUCTOP_STRUCT || op == STRUCTOP_PTR)
    {
      nargs++;
      int len = exp_count_checked (exp->elts[*pos + 1].longconst);
      // The method's name is kept for the lookup after the arguments have been evaluated, because
      // choosing an overload requires their types.
      tstr = &exp->elts[*pos + 2].string[0];
      (*pos) += 4 + BYTES_TO_EXP_ELEM (len + 1);
      if (noside == eval_skip)
	return skip_all (orig_nargs + 1);
      if (op == STRUCTOP_STRUCT)
	arg2 = subexp_evaluate_for_address (exp, pos, noside);
      else
	{
	  arg2 = subexp_evaluate (nullptr, exp, pos, noside);
	  arg2 = apply_user_arrow (arg2, noside);
	}
      argvec[1] = arg2;
      tem = 2;
    }
  else if (op == OP_SCOPE && overload_resolution && is_cplus)
    {
      int local_tem = exp_count_checked (exp->elts[*pos + 2].longconst);
      type = exp->elts[*pos + 1].type;
      const char *name = &exp->elts[*pos + 3].string[0];
      (*pos) += 5 + BYTES_TO_EXP_ELEM (local_tem + 1);
      if (TYPE_CODE (type) == TYPE_CODE_NAMESPACE)
	{
	  const char *ns
	    = TYPE_TAG_NAME (type) != nullptr ? TYPE_TAG_NAME (type) : "";
	  // A name in a namespace is an ordinary function: no object is added, and the symbol found
	  // serves as the starting point for overload matching.
	  function = cxx_lookup_in_namespace (
	    ns, name, selected_frame_block (nullptr), VAR_DOMAIN);
	  if (function == nullptr)
	    raise_error ("No symbol \"%s\" in namespace \"%s\".", name, ns);
	  tem = 1;
	}
      else
	{
	  kez_assert_as (TYPE_CODE (type) == TYPE_CODE_STRUCT
			   || TYPE_CODE (type) == TYPE_CODE_UNION,
			 "evaluate_subexp_standard",
			 "TYPE_CODE (type) == TYPE_CODE_STRUCT || "
			 "TYPE_CODE (type) == TYPE_CODE_UNION");
	  function_name = name;
	  tstr = name;
	  // A dummy object of the class takes the place of "this" so that matching can proceed. Unless
	  // the method chosen is static, the call is refused further down.
	  arg2 = value_zero_of_type (type, lval_memory);
	  nargs++;
	  argvec[1] = arg2;
	  tem = 2;
	}
    }
  else if (op == OP_ADL_FUNC)
    {
      // The position of the function group is remembered, as it is evaluated after the arguments,
      // once the overload has been chosen.
      save_pos1 = *pos;
      tem = 1;
      int len = exp_count_checked (exp->elts[*pos + 3].longconst);
      (*pos) += 6 + BYTES_TO_EXP_ELEM (len + 1);
    }
  else
    {
      save_pos1 = *pos;
      tem = 1;
      // With overloading on, the symbol is just stepped over, since it may not be the overload
      // meant. Otherwise the callee is evaluated now and its parameter types are known in time for
      // the arguments.
      if (op == OP_VAR_VALUE && overload_resolution && is_cplus)
	(*pos) += 4;
      else
	{
	  argvec[0] = subexp_evaluate_with_coercion (exp, pos, noside);
	  type = check_typedef (value_type (argvec[0]));
	  if (TYPE_CODE (type) == TYPE_CODE_PTR)
	    type = check_typedef (TYPE_TARGET_TYPE (type));
	  if (TYPE_CODE (type) == TYPE_CODE_FUNC)
	    for (; tem <= nargs && tem <= TYPE_NFIELDS (type); tem++)
	      argvec[tem] = subexp_evaluate (TYPE_FIELD_TYPE (type, tem - 1),
					     exp, pos, noside);
	}
    }

  for (; tem <= nargs; tem++)
    argvec[tem] = subexp_evaluate_with_coercion (exp, pos, noside);
  argvec[tem] = nullptr;

  if (noside == eval_skip)
    return skip_result (exp);

  struct value **args = argvec.data ();
  if (op == OP_ADL_FUNC)
    {
      struct symbol *symp = nullptr;
      std::string func_name (&exp->elts[save_pos1 + 4].string[0]);
      find_overload_match (&args[1], nargs, func_name.c_str (), NON_METHOD,
			   nullptr, nullptr, nullptr, &symp, nullptr, 0);
      // The chosen symbol is stored in the expression itself and the group is then evaluated as if
      // it had been written that way. The symbol slot was of no use before this, so this must come
      // ahead of evaluating it.
      exp->elts[save_pos1 + 2].symbol = symp;
      args[0] = subexp_evaluate_with_coercion (exp, &save_pos1, noside);
    }

  if (op == STRUCTOP_STRUCT || op == STRUCTOP_PTR
      || (op == OP_SCOPE && function_name != nullptr))
    {
      if (overload_resolution && is_cplus)
	{
	  struct value *valp = nullptr;
	  // The match may change the object, for instance to reach a base class, so ARG2 is passed by
	  // address and put back into the argument list afterwards.
	  find_overload_match (&args[1], nargs, tstr, METHOD, &arg2, nullptr,
			       &valp, nullptr, &static_memfuncp, 0);
	  if (op == OP_SCOPE && !static_memfuncp)
	    raise_error ("Call to overloaded function %s requires `this' "
			 "pointer",
			 tstr);
	  args[1] = arg2;
	  args[0] = valp;
	}
      else
	{
	  struct value *temp = arg2;
	  args[0] = value_struct_member (
	    &temp, args + 1, tstr, &static_memfuncp,
	    op == STRUCTOP_STRUCT ? "structure" : "structure pointer");
	  // The lookup may have moved TEMP to a base class part, so "this" is rebuilt from its address
	  // plus its embedded offset. With an object at 0x2000 and an offset of 16, the method
	  // receives 0x2010.
	  arg2 = value_from_integer (pointer_type_to (value_type (temp)),
				     value_location_address (temp)
				       + value_embedded_offset_of (temp));
	  args[1] = arg2;
	}
      // A static method takes no object. The callee is copied over the object's slot and the array
      // start moves up one: {f, obj, a, b} turns into {f, a, b}, and NARGS drops from 3 to 2.
      if (static_memfuncp)
	{
	  args[1] = args[0];
	  nargs--;
	  args++;
	}
    }
  else if (op == OP_VAR_VALUE || (op == OP_SCOPE && function != nullptr))
    {
      if (overload_resolution && is_cplus)
	{
	  struct symbol *symp = nullptr;
	  int no_adl = op == OP_SCOPE;
	  if (op == OP_VAR_VALUE)
	    function = exp->elts[save_pos1 + 2].symbol;
	  // NO_ADL is set for a name qualified with a namespace, because argument-dependent lookup
	  // applies to unqualified names alone.
	  find_overload_match (&args[1], nargs, nullptr, NON_METHOD, nullptr,
			       function, nullptr, &symp, nullptr, no_adl);
	  if (op == OP_VAR_VALUE)
	    {
	      // As for the argument-dependent form, the overload replaces the symbol in the
	      // expression. A later evaluation of the same expression therefore starts its matching
	      // from this symbol.
	      exp->elts[save_pos1 + 2].symbol = symp;
	      args[0]
		= subexp_evaluate_with_coercion (exp, &save_pos1, noside);
	    }
	  else
	    args[0]
	      = variable_value_in_block (symp, selected_frame_block (nullptr));
	}
    }

  return evaluate_call_result (exp, args, nargs, noside);
}

/* The operand of a template instance, with a parameter list of the
   group's types as expected type.  */
static struct value *
evaluate_type_instance (struct expression *exp, int *pos, int pc,
			enum noside noside)
{
  int nargs = exp_count_checked (exp->elts[pc + 1].longconst);
  (*pos) += 3 + nargs;
  std::vector<struct type_field> params;
  int varargs = 0;
  int num_types = nargs;
  // A null last type stands for "..." and is not a parameter. So the list {int, null} gives one
  // parameter and the variadic flag.
  if (num_types > 0 && exp->elts[pc + 2 + num_types - 1].type == nullptr)
    {
      varargs = 1;
      num_types--;
    }
  else if (num_types > 0
	   && TYPE_CODE (
		check_typedef (exp->elts[pc + 2 + num_types - 1].type))
		== TYPE_CODE_VOID)
    {
      /* An empty prototyped list.  */
      num_types--;
      kez_assert_as (num_types == 0, "make_params", "num_types == 0");
    }
  for (int i = 0; i < num_types; i++)
    {
      struct type_field f
      {
      };
      f.type = exp->elts[pc + 2 + i].type;
      params.push_back (f);
    }

  // The type is assembled on the stack with just enough filled in to describe a parameter list. It
  // points into PARAMS and is valid until this function returns, so the operand's evaluation must
  // not keep it.
  struct type_main main_part
  {
  };
  struct type method_type
  {
  };
  main_part.code = TYPE_CODE_METHOD;
  main_part.vptr_fieldno = -1;
  main_part.flag_varargs = varargs;
  main_part.flag_prototyped = 1;
  main_part.nfields = num_types;
  main_part.flds.fields = params.empty () ? nullptr : params.data ();
  method_type.length = 1;
  method_type.main = &main_part;
  // The chain links the type to itself, as the single variant of its main part.
  method_type.type_chain = &method_type;
  // This goes to the standard evaluator directly, with the made-up method type as the expected
  // type, which lets the operand pick the overload with these parameters.
  return evaluate_subexp_standard (&method_type, exp, pos, noside);
}

/* Step over COUNT subexpressions at *POS.  */
static void
skip_operands (struct expression *exp, int *pos, int count)
{
  for (int i = 0; i < count; i++)
    subexp_evaluate (nullptr, exp, pos, eval_skip);
}

/* The Objective-C message send at PC: the receiver and the arguments
   follow the group.  */
static struct value *
evaluate_objc_msgcall (struct type *expect_type, struct expression *exp,
		       int *pos, int pc, enum noside noside)
{
  const struct builtin_type *builtin = builtin_type (exp->arch);
  struct type *long_type = builtin->long_type;
  struct type *selector_type = builtin->data_pointer_type;
  CORE_ADDR selector = (CORE_ADDR) exp->elts[pc + 1].longconst;
  int nargs = exp_count_checked (exp->elts[pc + 2].longconst);
  (*pos) += 3;

  if (noside == eval_skip)
    {
      skip_operands (exp, pos, nargs + 1);
      return skip_result (exp);
    }

  /* Finding the method needs the program even for its type.  */
  enum noside sub_no_side
    = noside == eval_no_side_effects ? eval_normal : noside;
  // The receiver is evaluated for real even when just the type is wanted, as its class determines
  // which method, and so which return type, applies.
  struct value *target
    = subexp_evaluate (selector_type, exp, pos, sub_no_side);
  // A message to nil yields 0 in Objective-C. The arguments are stepped over without being
  // evaluated, so their side effects do not happen in this case.
  if (value_to_address (target) == 0)
    {
      /* A message to nil: nothing is called.  */
      skip_operands (exp, pos, nargs);
      return value_from_integer (long_type, 0);
    }

  // The GNU run time is recognised by its lookup function being present in the program; its
  // absence means the objc_msgSend family is used.
  int gnu_runtime
    = minsym_lookup_by_name ("objc_msg_lookup", nullptr, nullptr).minsym
      != nullptr;
  struct value *msg_send, *msg_send_stret;
  if (gnu_runtime)
    {
      // The GNU function does not send the message: it returns the method's address, which is then
      // called. Its value gets a type saying so, because the call needs to know that the result is
      // a function pointer.
      struct type *type = pointer_type_to (function_type_returning (
	pointer_type_to (function_type_returning (selector_type))));
      msg_send = inferior_function_value ("objc_msg_lookup", nullptr);
      value_set_type (msg_send, type);
      msg_send_stret = inferior_function_value ("objc_msg_lookup", nullptr);
      value_set_type (msg_send_stret, type);
    }
  else
    {
      msg_send = inferior_function_value ("objc_msgSend", nullptr);
      msg_send_stret = inferior_function_value ("objc_msgSend_stret", nullptr);
    }

  CORE_ADDR responds_selector
    = objc_selector_lookup (exp->arch, "respondsToSelector:");
  // The older spelling of the question is tried when the usual one is not registered. A selector
  // of 0 stands for one that was not found.
  if (responds_selector == 0)
    responds_selector = objc_selector_lookup (exp->arch, "respondsTo:");
  if (responds_selector == 0)
    raise_error ("no 'respondsTo:' or 'respondsToSelector:' method");
  CORE_ADDR method_selector
    = objc_selector_lookup (exp->arch, "methodForSelector:");
  if (method_selector == 0)
    method_selector = objc_selector_lookup (exp->arch, "methodFor:");
  if (method_selector == 0)
    raise_error ("no 'methodFor:' or 'methodForSelector:' method");

  /* Ask the runtime with the receiver, a selector and the message's
     selector.  */
  auto ask = [&] (CORE_ADDR question) {
    struct value *argv[4];
    argv[0] = msg_send;
    argv[1] = target;
    argv[2] = value_from_integer (long_type, (LONGEST) question);
    argv[3] = value_from_integer (long_type, (LONGEST) selector);
    struct value *ret = call_function_by_hand (argv[0], 3, argv + 1);
    // The first call returned the implementation; calling it with the same receiver and selectors
    // gives the answer. With the other run time one call does both.
    if (gnu_runtime)
      ret = call_function_by_hand (ret, 3, argv + 1);
    return ret;
  };
  /* The GNU run time's root class implements neither question, and a
     message it does not implement reaches the forwarding fallback: the
     receiver is asked only when its class implements both, else its
     class's method is looked up directly.  */
  CORE_ADDR receiver = value_to_address (target);
  CORE_ADDR addr;
  if (!gnu_runtime
      || (objc_gnu_class_method (exp->arch, receiver, responds_selector) != 0
	  && objc_gnu_class_method (exp->arch, receiver, method_selector)
	       != 0))
    {
      // Asked before the method's address is requested, so a message the receiver does not
      // understand stops here with an error and is not sent.
      if (value_to_long (ask (responds_selector)) == 0)
	raise_error ("Target does not respond to this message selector.");
      addr = (CORE_ADDR) value_to_long (ask (method_selector));
    }
  else
    {
      addr = objc_gnu_class_method (exp->arch, receiver, selector);
      if (addr == 0)
	raise_error ("Target does not respond to this message selector.");
    }
  struct value *method = nullptr;
  if (addr != 0)
    {
      // On some targets a function pointer leads to a descriptor and not to code. It is converted
      // first, since the symbol lookup needs an address inside the function.
      addr = kezarch_convert_from_func_ptr_addr (exp->arch, addr,
						 target_current_object);
      struct symbol *sym = function_symbol_at_pc (addr);
      if (sym != nullptr)
	method = variable_value_in_block (sym, nullptr);
    }

  // Where a structure is returned in memory, the run time has a separate entry with different
  // argument handling. The method's own return type decides; EXPECT_TYPE fills in when there is no
  // debug information for it.
  int struct_return = 0;
  if (method != nullptr)
    {
      struct type *val_type = nullptr;
      CORE_ADDR funaddr = infcall_function_address (method, &val_type);
      block_at_pc (funaddr);
      if (val_type != nullptr)
	val_type = check_typedef (val_type);
      if ((val_type == nullptr || TYPE_CODE (val_type) == TYPE_CODE_ERROR)
	  && expect_type != nullptr)
	val_type = expect_type;
      if (val_type != nullptr)
	struct_return = returns_struct_in_memory (exp->arch, method, val_type);
    }
  else if (expect_type != nullptr)
    struct_return = returns_struct_in_memory (exp->arch, nullptr,
					      check_typedef (expect_type));

  struct value *called_method;
  if (method != nullptr)
    {
      if (TYPE_CODE (value_type (method)) != TYPE_CODE_FUNC)
	raise_error ("method address has symbol information with "
		     "non-function type; skipping");
      struct value *dispatcher = struct_return ? msg_send_stret : msg_send;
      // Combines the method's type with the dispatcher's address: the arguments and the result are
      // treated as the method declares them, while the call still goes through the run time.
      called_method = value_from_pointer (
	pointer_type_to (value_type (method)), value_to_address (dispatcher));
    }
  else
    called_method = struct_return ? msg_send_stret : msg_send;

  // Nothing more is called for a type. The pointer is followed to the function type and that to
  // its return type; an unknown return type gives way to EXPECT_TYPE when there is one.
  if (noside == eval_no_side_effects)
    {
      skip_operands (exp, pos, nargs);
      struct type *type = value_type (called_method);
      if (type != nullptr && TYPE_CODE (type) == TYPE_CODE_PTR)
	type = TYPE_TARGET_TYPE (type);
      type = type != nullptr ? TYPE_TARGET_TYPE (type) : nullptr;
      if (type == nullptr)
	raise_error ("Expression of type other than \"method returning ...\" "
		     "used as a method");
      if (TYPE_CODE (type) == TYPE_CODE_ERROR && expect_type != nullptr)
	return value_new (expect_type);
      return value_new (type);
    }

  // Slot 0 holds the callee, 1 the receiver and 2 the selector, so explicit arguments start at 3
  // and the call passes NARGS + 2. One slot stays null at the end.
  std::vector<struct value *> argvec (nargs + 4, nullptr);
  argvec[0] = called_method;
  argvec[1] = target;
  argvec[2] = value_from_integer (long_type, (LONGEST) selector);
  for (int tem = 0; tem < nargs; tem++)
    argvec[tem + 3] = subexp_evaluate_with_coercion (exp, pos, noside);

  if (gnu_runtime && method != nullptr)
    {
      // The dispatcher returns a method pointer, so its type is wrapped in one more function
      // level. The first call fetches the method into slot 0, and the call below runs it with the
      // same arguments.
      value_set_type (argvec[0], pointer_type_to (function_type_returning (
				   value_type (argvec[0]))));
      argvec[0]
	= call_function_by_hand (argvec[0], nargs + 2, argvec.data () + 1);
    }
  return call_function_by_hand (argvec[0], nargs + 2, argvec.data () + 1);
}

/* The bounds of the OP_F90_RANGE group at *POS over the index range
   RANGE: a bound the group leaves out is RANGE's.  */
static void
fortran_range_bounds (struct type *range, struct expression *exp, int *pos,
		      enum noside noside, LONGEST *low, LONGEST *high)
{
  int pc = *pos;
  LONGEST kind = exp->elts[pc + 1].longconst;
  (*pos) += 3;
  // The kind tells which bounds are left out: 0 both, 1 the low one, 2 the high one, another value
  // neither. Operands are present for the given bounds alone, low first, so evaluating one that is
  // absent would consume something else.
  if (kind == 1 || kind == 0)
    *low = TYPE_LOW_BOUND (range);
  else
    *low = long_to_int_checked (
      value_to_long (subexp_evaluate (nullptr, exp, pos, noside)));
  if (kind == 2 || kind == 0)
    *high = TYPE_HIGH_BOUND (range);
  else
    *high = long_to_int_checked (
      value_to_long (subexp_evaluate (nullptr, exp, pos, noside)));
}

/* The section of ARRAY named by the OP_F90_RANGE group at *POS.  */
static struct value *
fortran_subarray_value (struct value *array, struct expression *exp, int *pos,
			enum noside noside)
{
  struct type *range = TYPE_INDEX_TYPE (check_typedef (value_type (array)));
  LONGEST low_bound, high_bound;
  fortran_range_bounds (range, exp, pos, noside, &low_bound, &high_bound);
  // Both ends belong to the section, so 2:5 has 5 - 2 + 1 = 4 elements.
  return value_slice_of (array, (int) low_bound,
			 long_to_int_checked (high_bound - low_bound + 1));
}

/* The maximum count of subscripts of a Fortran array element.  */
enum
{
  MAX_FORTRAN_DIMS = 7
};

/* A Fortran argument list at PC whose meaning depends on its first
   operand: a subscript, a substring or a call.  */
static struct value *
evaluate_f77_arglist (struct expression *exp, int *pos, int pc,
		      enum noside noside)
{
  (*pos) += 2;
  int nargs = exp_count_checked (exp->elts[pc + 1].longconst);
  // Fortran writes subscripts and calls alike, as name(list), so the operand has to be evaluated
  // before the form can be known from its type.
  struct value *arg1 = subexp_evaluate (nullptr, exp, pos, noside);
  struct type *type = check_typedef (value_type (arg1));
  if (TYPE_CODE (type) == TYPE_CODE_PTR)
    {
      // A pointer to an array, string or function is followed, so that it can be used here as if
      // the object itself had been named.
      struct type *target = check_typedef (TYPE_TARGET_TYPE (type));
      if (TYPE_CODE (target) == TYPE_CODE_ARRAY
	  || TYPE_CODE (target) == TYPE_CODE_STRING
	  || TYPE_CODE (target) == TYPE_CODE_FUNC)
	{
	  arg1 = value_dereference (arg1);
	  type = check_typedef (value_type (arg1));
	}
    }

  switch (TYPE_CODE (type))
    {
    case TYPE_CODE_ARRAY:
      {
	// A lone range on an array is a plain slice and takes the short way. Ranges among several
	// subscripts are dealt with below.
	if (nargs == 1 && exp->elts[*pos].opcode == OP_F90_RANGE)
	  return fortran_subarray_value (arg1, exp, pos, noside);
	// Tested first because the arrays below have a fixed size of MAX_FORTRAN_DIMS.
	if (nargs > MAX_FORTRAN_DIMS)
	  raise_error ("Too many subscripts for F77 (%d Max)",
		       MAX_FORTRAN_DIMS);
	if (nargs != array_dimension_count (type))
	  raise_error ("Wrong number of subscripts");
	kez_assert_as (nargs > 0, "evaluate_subexp_standard", "nargs > 0");
	/* The outermost array type holds the last dimension: the index
	   range of dimension I is that of the array type NARGS - 1 - I
	   levels in.  */
	struct type *dimension_types[MAX_FORTRAN_DIMS];
	struct type *level = type;
	// For A(i,j), the outer type goes into slot 1 for j and its element type into slot 0 for i.
	for (int i = nargs - 1; i >= 0; i--)
	  {
	    dimension_types[i] = level;
	    level = check_typedef (TYPE_TARGET_TYPE (level));
	  }
	LONGEST subscripts[MAX_FORTRAN_DIMS];
	int section_dimension = -1;
	LONGEST section_low = 0, section_high = 0;
	for (int i = 0; i < nargs; i++)
	  if (exp->elts[*pos].opcode == OP_F90_RANGE)
	    {
	      // One dimension at most may vary, since the result built below is a one-dimensional list
	      // of elements. Its number is noted, and its slot in SUBSCRIPTS is filled in later.
	      if (section_dimension >= 0)
		raise_error ("A section may take a range in one dimension "
			     "only");
	      section_dimension = i;
	      fortran_range_bounds (TYPE_INDEX_TYPE (dimension_types[i]), exp,
				    pos, noside, &section_low, &section_high);
	    }
	  else
	    subscripts[i] = value_to_long (
	      subexp_evaluate_with_coercion (exp, pos, noside));
	// Peels the array from the outermost type inward, so the last subscript is applied first. For
	// A(2,3) column 3 is taken and then element 2 of it.
	auto element = [&] () {
	  struct value *array = arg1;
	  for (int i = nargs - 1; i >= 0; i--)
	    {
	      struct type *array_type = check_typedef (value_type (array));
	      array = value_element_of_rvalue (
		array, subscripts[i], fortran_array_lower_bound (array_type));
	    }
	  return array;
	};
	if (section_dimension < 0)
	  return element ();
	/* A section along one dimension: its elements, one from each
	   index of the range, the others fixed.  */
	LONGEST count = section_high - section_low + 1;
	// An empty or reversed range is refused before the list is built.
	if (count <= 0)
	  raise_error ("slice out of range");
	std::vector<struct value *> elements;
	// For A(2:4,3) this collects A(2,3), A(3,3) and A(4,3). The result keeps 2 to 4 as its bounds,
	// so its elements are indexed as in the original.
	for (LONGEST index = section_low; index <= section_high; index++)
	  {
	    subscripts[section_dimension] = index;
	    elements.push_back (element ());
	  }
	return value_array_of ((int) section_low, (int) section_high,
			       elements.data ());
      }

    case TYPE_CODE_STRING:
      {
	if (exp->elts[*pos].opcode == OP_F90_RANGE)
	  return fortran_subarray_value (arg1, exp, pos, noside);
	struct value *arg2 = subexp_evaluate_with_coercion (exp, pos, noside);
	return value_subscript_checked (arg1, value_to_long (arg2));
      }

    case TYPE_CODE_PTR:
    case TYPE_CODE_FUNC:
      {
	std::vector<struct value *> argvec (nargs + 2, nullptr);
	argvec[0] = arg1;
	for (int tem = 1; tem <= nargs; tem++)
	  argvec[tem] = subexp_evaluate_with_coercion (exp, pos, noside);
	// A call through this path shares the rules of evaluate_call_result, so in type-only mode
	// nothing is called in the program.
	return evaluate_call_result (exp, argvec.data (), nargs, noside);
      }

    default:
      raise_error ("Cannot perform substring on this type");
    }
}

// Handles operators that have operands. The usual order is to evaluate the operands, leave if
// skipping, try a user-defined operator, and then promote and apply the built-in one. Promotion
// has to stay after the user-defined test, because it discards the original operand types.
static struct value *
evaluate_operator (struct type *expect_type, struct expression *exp, int *pos,
		   int pc, enum noside noside)
{
  enum exp_opcode op = exp->elts[pc].opcode;
  struct value *arg1, *arg2, *arg3;
  struct type *type;
  int tem;

  switch (op)
    {
    case BINOP_ADD:
    case BINOP_SUB:
      // Coercion turns a C array variable into a pointer here, so adding to it moves an address
      // without reading the array.
      arg1 = subexp_evaluate_with_coercion (exp, pos, noside);
      arg2 = subexp_evaluate_with_coercion (exp, pos, noside);
      if (noside == eval_skip)
	return skip_result (exp);
      if (binop_needs_user_operator_values (op, arg1, arg2))
	return value_x_binop (arg1, arg2, op, OP_NULL, noside);
      if (op == BINOP_ADD)
	{
	  // Addition takes the pointer on either side. The integer operand is used as a count of
	  // elements and is not promoted, as its type does not affect the result.
	  if (is_pointer_arith_type (exp->language, value_type (arg1))
	      && is_integral_value (arg2))
	    return value_pointer_add (arg1, value_to_long (arg2));
	  if (is_pointer_arith_type (exp->language, value_type (arg2))
	      && is_integral_value (arg1))
	    return value_pointer_add (arg2, value_to_long (arg1));
	}
      else
	{
	  // Two pointers are tried first, giving a distance as a long; pointer minus integer comes
	  // next. An integer minus a pointer matches neither and falls through to plain arithmetic.
	  if (is_pointer_arith_type (exp->language, value_type (arg1))
	      && is_pointer_arith_type (exp->language, value_type (arg2)))
	    return value_from_integer (builtin_type (exp->arch)->long_type,
				       value_ptrdiff (arg1, arg2));
	  if (is_pointer_arith_type (exp->language, value_type (arg1))
	      && is_integral_value (arg2))
	    return value_pointer_add (arg1,
				      negated_count (value_to_long (arg2)));
	}
      binary_operands_promote (exp->language, exp->arch, &arg1, &arg2);
      return value_scalar_binop (arg1, arg2, op);

    case BINOP_EXP:
    case BINOP_MUL:
    case BINOP_DIV:
    case BINOP_INTDIV:
    case BINOP_REM:
    case BINOP_MOD:
    case BINOP_LSH:
    case BINOP_RSH:
    case BINOP_BITWISE_AND:
    case BINOP_BITWISE_IOR:
    case BINOP_BITWISE_XOR:
      arg1 = subexp_evaluate (nullptr, exp, pos, noside);
      arg2 = subexp_evaluate (nullptr, exp, pos, noside);
      if (noside == eval_skip)
	return skip_result (exp);
      if (binop_needs_user_operator_values (op, arg1, arg2))
	return value_x_binop (arg1, arg2, op, OP_NULL, noside);
      // In type-only mode operands are often zero values, so a division could fail although its
      // type is well defined. A zero divisor is replaced by one, which leaves the type of the
      // result alone.
      if (noside == eval_no_side_effects
	  && (op == BINOP_DIV || op == BINOP_INTDIV || op == BINOP_REM
	      || op == BINOP_MOD)
	  && value_is_false (arg2))
	arg2 = value_one (value_type (arg2));
      return promoted_binop (exp, arg1, arg2, op);

    case BINOP_EQUAL:
    case BINOP_NOTEQUAL:
    case BINOP_LESS:
    case BINOP_GTR:
    case BINOP_LEQ:
    case BINOP_GEQ:
      arg1 = subexp_evaluate (nullptr, exp, pos, noside);
      // The left operand's type is the expected type of the right, so a brace list on the right
      // can be built as a value of that type.
      arg2 = subexp_evaluate (value_type (arg1), exp, pos, noside);
      if (noside == eval_skip)
	return skip_result (exp);
      if (binop_needs_user_operator_values (op, arg1, arg2))
	return value_x_binop (arg1, arg2, op, OP_NULL, noside);
      binary_operands_promote (exp->language, exp->arch, &arg1, &arg2);
      switch (op)
	{
	case BINOP_EQUAL:
	  tem = value_equals (arg1, arg2);
	  break;
	case BINOP_NOTEQUAL:
	  tem = !value_equals (arg1, arg2);
	  break;
	case BINOP_LESS:
	  tem = value_less_than (arg1, arg2);
	  break;
	case BINOP_GTR:
	  tem = value_less_than (arg2, arg1);
	  break;
	// Built from less-than and equality instead of negating the opposite test, so operands for
	// which neither holds, such as a NaN, give false.
	case BINOP_LEQ:
	  tem = value_less_than (arg1, arg2) || value_equals (arg1, arg2);
	  break;
	default:
	  tem = value_less_than (arg2, arg1) || value_equals (arg1, arg2);
	  break;
	}
      return bool_result (exp, tem);

    case BINOP_LOGICAL_AND:
    case BINOP_LOGICAL_OR:
      {
	arg1 = subexp_evaluate (nullptr, exp, pos, noside);
	if (noside == eval_skip)
	  {
	    subexp_evaluate (nullptr, exp, pos, eval_skip);
	    return skip_result (exp);
	  }
	int oldpos = *pos;
	// The right operand is first evaluated for its type alone, to see whether a user-defined
	// operator applies, and the position is then wound back. Evaluating it for real here would
	// defeat short-circuiting.
	arg2 = subexp_evaluate (nullptr, exp, pos, eval_no_side_effects);
	*pos = oldpos;
	if (binop_needs_user_operator_values (op, arg1, arg2))
	  {
	    // An overloaded && or || is a function call in C++, so both operands are evaluated
	    // whatever the left one holds.
	    arg2 = subexp_evaluate (nullptr, exp, pos, noside);
	    return value_x_binop (arg1, arg2, op, OP_NULL, noside);
	  }
	int left_false = value_is_false (arg1);
	if (op == BINOP_LOGICAL_AND)
	  {
	    if (left_false)
	      {
		// The left operand settles the result, but the right one still has to be stepped over,
		// without its side effects.
		subexp_evaluate (nullptr, exp, pos, eval_skip);
		return bool_result (exp, 0);
	      }
	  }
	else if (!left_false)
	  {
	    subexp_evaluate (nullptr, exp, pos, eval_skip);
	    return bool_result (exp, 1);
	  }
	arg2 = subexp_evaluate (nullptr, exp, pos, noside);
	return bool_result (exp, !value_is_false (arg2));
      }

    case BINOP_REPEAT:
      {
	arg1 = subexp_evaluate (nullptr, exp, pos, noside);
	arg2 = subexp_evaluate (nullptr, exp, pos, noside);
	if (noside == eval_skip)
	  return skip_result (exp);
	type = check_typedef (value_type (arg2));
	if (TYPE_CODE (type) != TYPE_CODE_INT)
	  raise_error ("Non-integral right operand for \"@\" operator.");
	int count = long_to_int_checked (value_to_long (arg2));
	// For a type, an array of COUNT elements is made without reading memory. In normal mode the
	// elements are read starting at the place of the left operand, which therefore has to live in
	// memory.
	if (noside == eval_no_side_effects)
	  return value_new_repeated (value_type (arg1), count);
	return value_repeat_from_memory (arg1, count);
      }

    case BINOP_ASSIGN:
      arg1 = subexp_evaluate (nullptr, exp, pos, noside);
      arg2 = subexp_evaluate (value_type (arg1), exp, pos, noside);
      // In type-only mode the left operand supplies the type, and the return comes before the
      // store, so nothing is written.
      if (noside == eval_skip || noside == eval_no_side_effects)
	return arg1;
      if (binop_needs_user_operator_values (op, arg1, arg2))
	return value_x_binop (arg1, arg2, op, OP_NULL, noside);
      return value_assign (arg1, arg2);

    case BINOP_ASSIGN_MODIFY:
      {
	(*pos) += 2;
	// The inner operator, the + of +=, is stored in the group after the opcode. It selects the
	// arithmetic below, while OP itself is what user-defined operators are looked up by.
	enum exp_opcode op2 = exp->elts[pc + 1].opcode;
	arg1 = subexp_evaluate (nullptr, exp, pos, noside);
	arg2 = subexp_evaluate (value_type (arg1), exp, pos, noside);
	if (noside == eval_skip || noside == eval_no_side_effects)
	  return arg1;
	if (binop_needs_user_operator_values (op, arg1, arg2))
	  return value_x_binop (arg1, arg2, BINOP_ASSIGN_MODIFY, op2, noside);
	if ((op2 == BINOP_ADD || op2 == BINOP_SUB)
	    && is_pointer_arith_type (exp->language, value_type (arg1))
	    && is_integral_value (arg2))
	  {
	    LONGEST n = value_to_long (arg2);
	    // The result goes to ARG2 so that ARG1 remains the place to assign to. Pointers are
	    // stepped in elements, not bytes.
	    arg2 = value_pointer_add (
	      arg1, op2 == BINOP_ADD ? n : negated_count (n));
	  }
	else
	  arg2 = promoted_binop (exp, arg1, arg2, op2);
	return value_assign (arg1, arg2);
      }

    case UNOP_PREINCREMENT:
    case UNOP_PREDECREMENT:
    case UNOP_POSTINCREMENT:
    case UNOP_POSTDECREMENT:
      {
	arg1 = subexp_evaluate (expect_type, exp, pos, noside);
	if (noside == eval_skip || noside == eval_no_side_effects)
	  return arg1;
	if (unop_needs_user_operator (op, arg1))
	  return value_x_unop (arg1, op, noside);
	int up = op == UNOP_PREINCREMENT || op == UNOP_POSTINCREMENT;
	struct value *old = nullptr;
	// The post forms return the value from before the change. It is taken as a non-lvalue ahead of
	// the assignment, so it does not refer to the location about to be overwritten.
	if (op == UNOP_POSTINCREMENT || op == UNOP_POSTDECREMENT)
	  old = value_to_non_lvalue (arg1);
	if (is_pointer_arith_type (exp->language, value_type (arg1)))
	  arg2 = value_pointer_add (arg1, up ? 1 : -1);
	else
	  {
	    // Promotion replaces its arguments, so it works on a copy of the pointer to the value.
	    // ARG1 must stay the original lvalue for the assignment; for a char the sum is computed as
	    // int and stored back into the char.
	    struct value *tmp = arg1;
	    arg2 = value_one (value_type (arg1));
	    binary_operands_promote (exp->language, exp->arch, &tmp, &arg2);
	    arg2 = value_scalar_binop (tmp, arg2, up ? BINOP_ADD : BINOP_SUB);
	  }
	arg3 = value_assign (arg1, arg2);
	return old != nullptr ? old : arg3;
      }

    case UNOP_NEG:
    case UNOP_COMPLEMENT:
    case UNOP_PLUS:
      arg1 = subexp_evaluate (nullptr, exp, pos, noside);
      if (noside == eval_skip)
	return skip_result (exp);
      if (unop_needs_user_operator (op, arg1))
	return value_x_unop (arg1, op, noside);
      unary_operand_promote (exp->language, exp->arch, &arg1);
      if (op == UNOP_NEG)
	return value_negate (arg1);
      if (op == UNOP_COMPLEMENT)
	return value_bitwise_complement (arg1);
      return value_unary_plus (arg1);

    case UNOP_LOGICAL_NOT:
      arg1 = subexp_evaluate (nullptr, exp, pos, noside);
      if (noside == eval_skip)
	return skip_result (exp);
      if (unop_needs_user_operator (op, arg1))
	return value_x_unop (arg1, op, noside);
      return bool_result (exp, value_is_false (arg1));

    case BINOP_SUBSCRIPT:
      arg1 = subexp_evaluate (nullptr, exp, pos, noside);
      arg2 = subexp_evaluate (nullptr, exp, pos, noside);
      if (noside == eval_skip)
	return skip_result (exp);
      if (binop_needs_user_operator_values (op, arg1, arg2))
	return value_x_binop (arg1, arg2, op, OP_NULL, noside);
      arg1 = value_deref_reference (arg1);
      type = check_typedef (value_type (arg1));
      if (TYPE_CODE (type) != TYPE_CODE_ARRAY
	  && TYPE_CODE (type) != TYPE_CODE_PTR)
	cannot_subscript (type);
      // For a type the index is not applied, so an index outside the bounds raises no error in
      // that mode. The element keeps the array's kind of location, so its address can still be
      // asked for.
      if (noside == eval_no_side_effects)
	return value_zero_of_type (TYPE_TARGET_TYPE (type),
				   value_lval_const (arg1));
      return value_subscript_checked (arg1, value_to_long (arg2));

    case MULTI_SUBSCRIPT:
      {
	(*pos) += 2;
	int nargs = exp_count_checked (exp->elts[pc + 1].longconst);
	// MODE is a copy that may change to skipping inside the loop, while NOSIDE keeps the caller's
	// mode for the test after it. Subscripts still to come are consumed in either case.
	enum noside mode = noside;
	arg1 = subexp_evaluate_with_coercion (exp, pos, noside);
	while (nargs-- > 0)
	  {
	    arg2 = subexp_evaluate_with_coercion (exp, pos, mode);
	    if (mode == eval_skip)
	      continue;
	    if (mode == eval_no_side_effects)
	      {
		type = check_typedef (value_type (arg1));
		if (TYPE_TARGET_TYPE (type) == nullptr)
		  cannot_subscript (type);
		arg1 = value_zero_of_type (TYPE_TARGET_TYPE (type),
					   value_lval_const (arg1));
		mode = eval_skip;
		continue;
	      }
	    // Tested anew for each subscript, because the element reached so far may be of a class
	    // with its own operator.
	    if (binop_needs_user_operator_values (BINOP_SUBSCRIPT, arg1, arg2))
	      {
		arg1
		  = value_x_binop (arg1, arg2, BINOP_SUBSCRIPT, OP_NULL, mode);
		continue;
	      }
	    arg1 = value_deref_reference (arg1);
	    type = check_typedef (value_type (arg1));
	    if (TYPE_CODE (type) != TYPE_CODE_PTR
		&& TYPE_CODE (type) != TYPE_CODE_ARRAY
		&& TYPE_CODE (type) != TYPE_CODE_STRING)
	      cannot_subscript (type);
	    arg1 = value_subscript_checked (arg1, value_to_long (arg2));
	  }
	if (noside == eval_skip)
	  return skip_result (exp);
	return arg1;
      }

    case TERNOP_SLICE:
      {
	struct value *array = subexp_evaluate (nullptr, exp, pos, noside);
	LONGEST lowbound
	  = value_to_long (subexp_evaluate (nullptr, exp, pos, noside));
	LONGEST upper
	  = value_to_long (subexp_evaluate (nullptr, exp, pos, noside));
	if (noside == eval_skip)
	  return skip_result (exp);
	// The upper bound is included, so bounds 2 and 5 ask for four elements. Both numbers are
	// narrowed to int with a check rather than cut off silently.
	return value_slice_of (array, long_to_int_checked (lowbound),
			       long_to_int_checked (upper - lowbound + 1));
      }

    // A range has meaning just inside constructs that look for its opcode themselves, such as
    // labels in evaluate_aggregate. Reaching it here means it was used elsewhere, though when
    // skipping it is simply passed over.
    case BINOP_RANGE:
      subexp_evaluate (nullptr, exp, pos, noside);
      subexp_evaluate (nullptr, exp, pos, noside);
      if (noside == eval_skip)
	return skip_result (exp);
      raise_error ("':' operator used in invalid context");

    case BINOP_CONCAT:
      arg1 = subexp_evaluate_with_coercion (exp, pos, noside);
      arg2 = subexp_evaluate_with_coercion (exp, pos, noside);
      if (noside == eval_skip)
	return skip_result (exp);
      if (binop_needs_user_operator_values (op, arg1, arg2))
	return value_x_binop (arg1, arg2, op, OP_NULL, noside);
      return value_concatenate (arg1, arg2);

    case BINOP_IN:
      arg1 = subexp_evaluate_with_coercion (exp, pos, noside);
      arg2 = subexp_evaluate_with_coercion (exp, pos, noside);
      if (noside == eval_skip)
	return skip_result (exp);
      return bool_result (exp, value_set_contains (arg1, arg2));

    case UNOP_IND:
      {
	struct type *sub_expect = nullptr;
	// An expected pointer type is handed down as the type it points to; another expected type is
	// dropped, as it says nothing useful about the operand.
	if (expect_type != nullptr
	    && TYPE_CODE (check_typedef (expect_type)) == TYPE_CODE_PTR)
	  sub_expect
	    = check_typedef (TYPE_TARGET_TYPE (check_typedef (expect_type)));
	arg1 = subexp_evaluate (sub_expect, exp, pos, noside);
	type = check_typedef (value_type (arg1));
	if (TYPE_CODE (type) == TYPE_CODE_METHODPTR
	    || TYPE_CODE (type) == TYPE_CODE_MEMBERPTR)
	  raise_error ("Attempt to dereference pointer to member without an "
		       "object");
	if (noside == eval_skip)
	  return skip_result (exp);
	if (unop_needs_user_operator (op, arg1))
	  return value_x_unop (arg1, op, noside);
	if (noside == eval_no_side_effects)
	  {
	    // The type is checked here because normal dereferencing, which would raise the error, does
	    // not take place in this mode. The zero result is marked as in memory, so that taking its
	    // address is accepted.
	    type = check_typedef (value_type (arg1));
	    if (TYPE_CODE (type) == TYPE_CODE_PTR
		|| TYPE_CODE (type) == TYPE_CODE_REF
		|| TYPE_CODE (type) == TYPE_CODE_ARRAY)
	      return value_zero_of_type (TYPE_TARGET_TYPE (type), lval_memory);
	    if (TYPE_CODE (type) == TYPE_CODE_INT)
	      return value_zero_of_type (builtin_type (exp->arch)->int_type,
					 lval_memory);
	    raise_error ("Attempt to take contents of a non-pointer value.");
	  }
	// KEZ lets a plain integer be dereferenced as the address of an int, which C does not. The
	// value is lazy, so its memory is read when the contents are needed.
	if (TYPE_CODE (type) == TYPE_CODE_INT)
	  return value_at_address_lazy (builtin_type (exp->arch)->int_type,
					value_to_address (arg1));
	return value_dereference (arg1);
      }

    case UNOP_ADDR:
      // The helper does not handle skipping, so the operand is stepped over here. The same is done
      // for sizeof below.
      if (noside == eval_skip)
	{
	  subexp_evaluate (nullptr, exp, pos, eval_skip);
	  return skip_result (exp);
	}
      return subexp_evaluate_for_address (exp, pos, noside);

    case UNOP_SIZEOF:
      if (noside == eval_skip)
	{
	  subexp_evaluate (nullptr, exp, pos, eval_skip);
	  return skip_result (exp);
	}
      return evaluate_subexp_for_sizeof (exp, pos, noside);

    case STRUCTOP_STRUCT:
    case STRUCTOP_PTR:
      {
	tem = exp_count_checked (exp->elts[pc + 1].longconst);
	(*pos) += 3 + BYTES_TO_EXP_ELEM (tem + 1);
	const char *name = &exp->elts[pc + 2].string[0];
	arg1 = subexp_evaluate (nullptr, exp, pos, noside);
	if (noside == eval_skip)
	  return skip_result (exp);
	if (op == STRUCTOP_PTR)
	  {
	    // Done before the member lookup, so that for a class acting as a pointer the member is
	    // sought in what it points to.
	    arg1 = apply_user_arrow (arg1, noside);
	    if (user_print_options.object_print)
	      {
		type = check_typedef (value_type (arg1));
		if (TYPE_CODE (type) == TYPE_CODE_PTR
		    && TYPE_CODE (check_typedef (TYPE_TARGET_TYPE (type)))
			 == TYPE_CODE_STRUCT)
		  {
		    int full, top, using_enc;
		    struct type *real_type
		      = value_rtti_target_type (arg1, &full, &top, &using_enc);
		    // With object printing on, the pointer is cast to the object's run-time type, which
		    // makes members of the derived class reachable through a base pointer. Without such
		    // information the declared type stands.
		    if (real_type != nullptr)
		      arg1 = value_cast (real_type, arg1);
		  }
	      }
	  }
	arg3 = value_struct_member (
	  &arg1, nullptr, name, nullptr,
	  op == STRUCTOP_STRUCT ? "structure" : "structure pointer");
	// The lookup is done in this mode too, since it is what yields the member's type; its value is
	// then replaced by a zero that is not an lvalue.
	if (noside == eval_no_side_effects)
	  arg3 = value_zero_of_type (value_type (arg3), not_lval);
	return arg3;
      }

    case OP_SCOPE:
      tem = exp_count_checked (exp->elts[pc + 2].longconst);
      (*pos) += 4 + BYTES_TO_EXP_ELEM (tem + 1);
      arg1 = value_aggregate_elt (exp->elts[pc + 1].type,
				  &exp->elts[pc + 3].string[0], expect_type, 0,
				  noside);
      if (arg1 == nullptr)
	raise_error ("There is no field named %s",
		     &exp->elts[pc + 3].string[0]);
      return arg1;

    case STRUCTOP_MEMBER:
    case STRUCTOP_MPTR:
      // For the dot form the object's address is taken, while the arrow form already has a
      // pointer. From here on ARG1 is a pointer in both cases.
      if (op == STRUCTOP_MEMBER)
	arg1 = subexp_evaluate_for_address (exp, pos, noside);
      else
	arg1 = subexp_evaluate (nullptr, exp, pos, noside);
      arg2 = subexp_evaluate (nullptr, exp, pos, noside);
      if (noside == eval_skip)
	return skip_result (exp);
      type = check_typedef (value_type (arg2));
      switch (TYPE_CODE (type))
	{
	case TYPE_CODE_METHODPTR:
	  if (noside == eval_no_side_effects)
	    return value_zero_of_type (TYPE_TARGET_TYPE (type), not_lval);
	  // The object is passed by address because choosing the method may require adjusting it. The
	  // result must be a function pointer, and following it gives the function.
	  arg2 = cxx_method_pointer_value (&arg1, arg2);
	  kez_assert_as (TYPE_CODE (value_type (arg2)) == TYPE_CODE_PTR,
			 "evaluate_subexp_standard",
			 "TYPE_CODE (value_type (arg2)) == TYPE_CODE_PTR");
	  return value_dereference (arg2);

	case TYPE_CODE_MEMBERPTR:
	  {
	    // The object is first converted to the class the member belongs to, since the offset
	    // counts from the start of that class and not from the start of a derived object.
	    arg1 = value_cast_pointers (
	      pointer_type_to (TYPE_DOMAIN_TYPE (type)), arg1, 1);
	    int mem_offset = (int) value_to_long (arg2);
	    arg3
	      = value_from_pointer (pointer_type_to (TYPE_TARGET_TYPE (type)),
				    value_to_address (arg1) + mem_offset);
	    return value_dereference (arg3);
	  }

	default:
	  raise_error ("non-pointer-to-member value used in "
		       "pointer-to-member construct");
	}

    case UNOP_CAST:
      (*pos) += 2;
      type = exp->elts[pc + 1].type;
      // The target type is passed as the expected type, so a brace list after the cast is built
      // directly as that type. The cast that follows is needed just when the operand came back
      // with another type.
      arg1 = subexp_evaluate (type, exp, pos, noside);
      if (noside == eval_skip)
	return skip_result (exp);
      if (type != value_type (arg1))
	arg1 = value_cast (type, arg1);
      return arg1;

    case UNOP_CAST_TYPE:
    case UNOP_DYNAMIC_CAST:
    case UNOP_REINTERPRET_CAST:
      /* A type named as written is taken as it stands: evaluating it
	 would strip a typedef, as "whatis" of a type name does.  */
      if (exp->elts[*pos].opcode == OP_TYPE)
	{
	  type = exp->elts[*pos + 1].type;
	  (*pos) += 3;
	}
      else
	{
	  // The type is given by an expression such as decltype, so it is evaluated in type-only mode
	  // and its operand has no effects.
	  arg1 = subexp_evaluate (nullptr, exp, pos, eval_no_side_effects);
	  type = value_type (arg1);
	}
      arg1 = subexp_evaluate (type, exp, pos, noside);
      if (noside == eval_skip)
	return skip_result (exp);
      if (op == UNOP_DYNAMIC_CAST)
	return value_dynamic_cast_to (type, arg1);
      if (op == UNOP_REINTERPRET_CAST)
	return value_reinterpret_as (type, arg1);
      if (type != value_type (arg1))
	arg1 = value_cast (type, arg1);
      return arg1;

    case UNOP_MEMVAL:
    case UNOP_MEMVAL_TLS:
    case UNOP_MEMVAL_TYPE:
      {
	// Stays null for the two forms that do not deal with thread-local storage; the third uses it
	// to find the module a variable belongs to.
	struct objfile *objfile = nullptr;
	if (op == UNOP_MEMVAL)
	  {
	    (*pos) += 2;
	    type = exp->elts[pc + 1].type;
	  }
	else if (op == UNOP_MEMVAL_TLS)
	  {
	    (*pos) += 3;
	    objfile = exp->elts[pc + 1].objfile;
	    type = exp->elts[pc + 2].type;
	  }
	else
	  {
	    arg1 = subexp_evaluate (nullptr, exp, pos, eval_no_side_effects);
	    type = value_type (arg1);
	  }
	arg1 = subexp_evaluate (expect_type, exp, pos, noside);
	if (noside == eval_skip)
	  return skip_result (exp);
	// Returns before the address is used, so no thread-local lookup is made and an invalid address
	// does no harm when just the type is asked for.
	if (noside == eval_no_side_effects)
	  return value_zero_of_type (type, lval_memory);
	CORE_ADDR addr = value_to_address (arg1);
	// For thread-local storage the operand is an offset, which the target turns into the address
	// for the current thread.
	if (op == UNOP_MEMVAL_TLS)
	  addr = target_tls_variable_address (objfile, addr);
	return value_at_address_lazy (type, addr);
      }

    case OP_COMPLEX:
      {
	(*pos) += 2;
	type = exp->elts[pc + 1].type;
	// The real part is stored ahead of the imaginary one, so they need separate statements: as
	// arguments of one call their order of evaluation would not be fixed.
	struct value *real = subexp_evaluate (nullptr, exp, pos, noside);
	struct value *imag = subexp_evaluate (nullptr, exp, pos, noside);
	return value_complex_from_parts (real, imag, type);
      }

    case OP_ARRAY:
      {
	(*pos) += 3;
	// Both bounds come from the group and are inclusive. EXPECT_TYPE is passed on, because it
	// decides whether the elements become a structure, an array or a set.
	int low = exp_count_checked (exp->elts[pc + 1].longconst);
	int high = exp_count_checked (exp->elts[pc + 2].longconst);
	return evaluate_aggregate (expect_type, exp, pos, noside, low, high);
      }

    case OP_FUNCALL:
      return evaluate_funcall (expect_type, exp, pos, pc, noside);

    case TYPE_INSTANCE:
      return evaluate_type_instance (exp, pos, pc, noside);

    case OP_OBJC_MSGCALL:
      return evaluate_objc_msgcall (expect_type, exp, pos, pc, noside);

    case OP_F77_UNDETERMINED_ARGLIST:
      return evaluate_f77_arglist (exp, pos, pc, noside);

    default:
      /* The codes no standard operator evaluates: the languages that use
	 them evaluate them themselves.  */
      unsupported_operator ();
    }
}
