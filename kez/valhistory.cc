/* The value history ($1, $2, ...), convenience variables ($foo) and
   convenience functions ($_isvoid), with their commands.  */

#include "defs.h"
#include "init.h"
#include "value.h"
#include "cleanups.h"
#include "cli/cli-args.h"
#include "pager.h"
#include "cli/cli-decode.h"
#include "exceptions.h"
#include "expression.h"
#include "extension.h"
#include "kezarch.h"
#include "keztypes.h"
#include "current-target.h"
#include "trace-state.h"
#include "ui-file.h"
#include "symfile.h"
#include "source.h"
#include "utils.h"
#include "valprint.h"

#include <cctype>
#include <climits>
#include <hashtab.h>

/* ------------------------------------------------------------------ */
/* The value history.  */

enum
{
  VALUE_HISTORY_CHUNK = 60
};

struct history_chunk
{
  struct history_chunk *next;
  struct value *values[VALUE_HISTORY_CHUNK];
};

static struct history_chunk *value_history_head;
static int value_history_count;

/* Where the next "show values +" starts.  */
static int next_history_listing = 1;

int
value_history_record (struct value *val)
{
  if (value_lazy (val))
    value_fetch_lazy (val);
  /* History values are not modifiable: assigning to one must not
     change the history.  */
  value_set_modifiable (val, 0);
  value_release_or_add_ref (val);

  int i = value_history_count % VALUE_HISTORY_CHUNK;
  if (i == 0)
    {
      struct history_chunk *chunk
	= (struct history_chunk *) mem_zalloc_checked (
	  sizeof (struct history_chunk));
      chunk->next = value_history_head;
      value_history_head = chunk;
    }
  value_history_head->values[i] = val;
  return ++value_history_count;
}

void
value_history_clear (void)
{
  while (value_history_head != nullptr)
    {
      struct history_chunk *chunk = value_history_head;
      int used = value_history_count % VALUE_HISTORY_CHUNK;
      if (used == 0)
	used = VALUE_HISTORY_CHUNK;
      for (int i = 0; i < used; i++)
	value_free (chunk->values[i]);
      value_history_count -= used;
      value_history_head = chunk->next;
      mem_free (chunk);
    }
  value_history_count = 0;
  next_history_listing = 1;
}

struct value *
value_history_get (int num)
{
  int absnum = num;

  if (absnum <= 0)
    absnum += value_history_count;

  if (absnum <= 0)
    {
      if (num == 0)
	raise_error ("The history is empty.");
      else
	raise_error ("History does not go back to $$%d.", -num);
    }
  if (absnum > value_history_count)
    raise_error ("History has not yet reached $%d.", absnum);

  absnum--;
  struct history_chunk *chunk = value_history_head;
  for (int i = (value_history_count - 1) / VALUE_HISTORY_CHUNK
	       - absnum / VALUE_HISTORY_CHUNK;
       i > 0; i--)
    chunk = chunk->next;

  return value_duplicate (chunk->values[absnum % VALUE_HISTORY_CHUNK]);
}

struct value *
history_value_from_text (const char *text, const char **endp)
{
  int absolute = 1;

  if (*text != '$')
    return nullptr;
  text++;
  if (*text == '$')
    {
      absolute = 0;
      text++;
    }

  int len = 0;
  while (isdigit ((unsigned char) text[len]))
    len++;

  /* "$1a" or "$_x" begin longer names.  */
  if (text[len] == '_' || isalpha ((unsigned char) text[len]))
    return nullptr;

  if (len == 0)
    {
      *endp = text;
      return value_history_get (absolute ? 0 : -1);
    }

  int num = 0;
  for (int i = 0; i < len; i++)
    {
      if (num > (INT32_MAX - 9) / 10)
	{
	  if (!absolute)
	    raise_error ("History does not go back to $$%.*s.", len, text);
	  raise_error ("History has not yet reached $%.*s.", len, text);
	}
      num = num * 10 + (text[i] - '0');
    }
  *endp = text + len;
  return value_history_get (absolute ? num : -num);
}

/* "show values [IDX | +]".  */
static void
show_values (char *num_exp, int from_tty)
{
  int num;

  if (num_exp != nullptr)
    {
      if (num_exp[0] != '+' || num_exp[1] != '\0')
	num = (int) eval_string_to_long (num_exp) - 5;
      else
	num = next_history_listing;
    }
  else
    num = value_history_count - 9;

  if (num <= 0)
    num = 1;

  struct value_print_options opts;
  print_options_user (&opts);
  int i;
  for (i = num; i < num + 10 && i <= value_history_count; i++)
    {
      stdout_printf_paged ("$%d = ", i);
      value_print_top (value_history_get (i), stdout_stream, &opts);
      stdout_printf_paged ("\n");
    }

  next_history_listing = num + 10;

  /* An empty line repeats the command as "show values +".  */
  if (from_tty && num_exp != nullptr)
    {
      num_exp[0] = '+';
      num_exp[1] = '\0';
    }
}

/* ------------------------------------------------------------------ */
/* Convenience variables.  */

enum internalvar_kind
{
  INTERNALVAR_KIND_VOID = 0,
  INTERNALVAR_KIND_VALUE = 1,
  INTERNALVAR_KIND_COMPUTED = 2,
  INTERNALVAR_KIND_FUNCTION = 3,
  INTERNALVAR_KIND_INTEGER = 4,
  INTERNALVAR_KIND_STRING = 5,
};

struct internal_function
{
  char *name;
  internal_function_fn *handler;
  void *cookie;
};

union internalvar_data
{
  struct value *value;
  struct
  {
    const struct internalvar_compute_ops *functions;
    void *data;
  } make_value;
  struct
  {
    struct internal_function *function;
    int canonical;
  } fn;
  struct
  {
    struct type *type;
    LONGEST val;
  } integer;
  char *string;
};

struct internalvar
{
  struct internalvar *next;
  char *name;
  enum internalvar_kind kind;
  union internalvar_data u;
};

static struct internalvar *internalvar_list_head;

struct internalvar *
internalvar_lookup (const char *name)
{
  for (struct internalvar *var = internalvar_list_head; var != nullptr;
       var = var->next)
    if (strcmp (var->name, name) == 0)
      return var;
  return nullptr;
}

struct internalvar *
internalvar_create (const char *name)
{
  struct internalvar *var
    = (struct internalvar *) mem_zalloc_checked (sizeof *var);
  var->name = mem_strdup (name);
  var->kind = INTERNALVAR_KIND_VOID;
  var->next = internalvar_list_head;
  internalvar_list_head = var;
  return var;
}

struct internalvar *
internalvar_lookup_or_create (const char *name)
{
  struct internalvar *var = internalvar_lookup (name);
  if (var == nullptr)
    var = internalvar_create (name);
  return var;
}

struct internalvar *
internalvar_lazy_new (const char *name,
		      const struct internalvar_compute_ops *funcs, void *data)
{
  struct internalvar *var = internalvar_create (name);
  var->kind = INTERNALVAR_KIND_COMPUTED;
  var->u.make_value.functions = funcs;
  var->u.make_value.data = data;
  return var;
}

const char *
internalvar_name_of (const struct internalvar *var)
{
  return var->name;
}

char **
internalvar_complete_names (const char *text)
{
  size_t len = strlen (text);
  size_t count = 0;
  for (struct internalvar *var = internalvar_list_head; var != nullptr;
       var = var->next)
    if (strncmp (var->name, text, len) == 0)
      count++;
  if (count == 0)
    return nullptr;

  char **result = (char **) mem_alloc_checked ((count + 1) * sizeof (char *));
  size_t n = 0;
  for (struct internalvar *var = internalvar_list_head; var != nullptr;
       var = var->next)
    if (strncmp (var->name, text, len) == 0)
      result[n++] = mem_strdup (var->name);
  result[n] = nullptr;
  return result;
}

struct value *
internalvar_value (struct kezarch *arch, struct internalvar *var)
{
  struct value *val;

  /* A trace state variable of the same name wins.  */
  struct trace_state_variable *tsv = trace_variable_find (var->name);
  if (tsv != nullptr)
    {
      tsv->value_known
	= target_trace_state_variable_value (tsv->number, &tsv->value);
      if (tsv->value_known)
	return value_from_integer (builtin_type (arch)->int64_type,
				   tsv->value);
      return value_new (builtin_type (arch)->void_type);
    }

  switch (var->kind)
    {
    case INTERNALVAR_KIND_VOID:
      val = value_new (builtin_type (arch)->void_type);
      break;
    case INTERNALVAR_KIND_FUNCTION:
      val = value_new (builtin_type (arch)->internal_function_type);
      break;
    case INTERNALVAR_KIND_INTEGER:
      val = value_from_integer (var->u.integer.type != nullptr
				  ? var->u.integer.type
				  : builtin_type (arch)->int_type,
				var->u.integer.val);
      break;
    case INTERNALVAR_KIND_STRING:
      val = value_from_char_array (var->u.string, strlen (var->u.string),
				   builtin_type (arch)->char_type);
      break;
    case INTERNALVAR_KIND_VALUE:
      val = value_duplicate (var->u.value);
      if (value_lazy (val))
	value_fetch_lazy (val);
      break;
    case INTERNALVAR_KIND_COMPUTED:
      val = var->u.make_value.functions->make_value (arch, var,
						     var->u.make_value.data);
      break;
    default:
      raise_internal_error (__FILE__, __LINE__, "bad kind");
    }

  /* Assigning to the result changes the variable.  */
  if (var->kind != INTERNALVAR_KIND_COMPUTED
      && value_lval_const (val) != lval_computed)
    {
      *value_lval_ref (val) = lval_internalvar;
      *value_internalvar_ref (val) = var;
    }
  return val;
}

int
internalvar_get_integer (struct internalvar *var, LONGEST *l)
{
  if (var->kind == INTERNALVAR_KIND_INTEGER)
    {
      *l = var->u.integer.val;
      return 1;
    }
  if (var->kind == INTERNALVAR_KIND_VALUE)
    {
      struct type *type = check_typedef (value_type (var->u.value));
      if (TYPE_CODE (type) == TYPE_CODE_INT)
	{
	  *l = value_to_long (var->u.value);
	  return 1;
	}
    }
  return 0;
}

int
internalvar_compile_to_agent (struct internalvar *var, struct agent_expr *expr,
			      struct axs_value *value)
{
  if (var->kind != INTERNALVAR_KIND_COMPUTED
      || var->u.make_value.functions->compile_to_ax == nullptr)
    return 0;
  var->u.make_value.functions->compile_to_ax (var, expr, value,
					      var->u.make_value.data);
  return 1;
}

void
set_internalvar_component (struct internalvar *var, int offset, int bitpos,
			   int bitsize, struct value *newval)
{
  if (var->kind != INTERNALVAR_KIND_VALUE)
    raise_internal_error (__FILE__, __LINE__, "set_internalvar_component");

  kez_byte *addr = value_contents_all (var->u.value) + offset;
  if (bitsize)
    bitfield_store (value_type (var->u.value), addr, value_to_long (newval),
		    bitpos, bitsize);
  else
    memcpy (addr, value_contents_fetched (newval),
	    TYPE_LENGTH (value_type (newval)));
}

void
set_internalvar (struct internalvar *var, struct value *val)
{
  enum internalvar_kind new_kind;
  union internalvar_data new_data;

  memset (&new_data, 0, sizeof new_data);
  if (var->kind == INTERNALVAR_KIND_FUNCTION && var->u.fn.canonical)
    raise_error ("Cannot overwrite convenience function %s", var->name);

  /* Make the new contents complete before the old ones go.  */
  switch (TYPE_CODE (check_typedef (value_type (val))))
    {
    case TYPE_CODE_VOID:
      new_kind = INTERNALVAR_KIND_VOID;
      break;

    case TYPE_CODE_INTERNAL_FUNCTION:
      {
	kez_assert (value_lval_const (val) == lval_internalvar);
	struct internalvar *source = *value_internalvar_ref (val);
	new_kind = INTERNALVAR_KIND_FUNCTION;
	new_data.fn.function = source->kind == INTERNALVAR_KIND_FUNCTION
				 ? source->u.fn.function
				 : nullptr;
	/* Copies are not canonical.  */
	new_data.fn.canonical = 0;
      }
      break;

    default:
      new_kind = INTERNALVAR_KIND_VALUE;
      new_data.value = value_duplicate (val);
      value_set_modifiable (new_data.value, 1);
      if (value_lazy (new_data.value))
	value_fetch_lazy (new_data.value);
      value_detach_from_chain (new_data.value);
      break;
    }

  internalvar_clear (var);
  var->kind = new_kind;
  var->u = new_data;
}

void
internalvar_set_integer (struct internalvar *var, LONGEST l)
{
  internalvar_clear (var);
  var->kind = INTERNALVAR_KIND_INTEGER;
  var->u.integer.type = nullptr;
  var->u.integer.val = l;
}

void
last_line_variable_set (LONGEST line)
{
  internalvar_set_integer (internalvar_lookup_or_create ("_"), line);
}

void
internalvar_set_string (struct internalvar *var, const char *string)
{
  internalvar_clear (var);
  var->kind = INTERNALVAR_KIND_STRING;
  var->u.string = mem_strdup (string);
}

void
internalvar_clear (struct internalvar *var)
{
  switch (var->kind)
    {
    case INTERNALVAR_KIND_COMPUTED:
      if (var->u.make_value.functions->destroy != nullptr)
	var->u.make_value.functions->destroy (var->u.make_value.data);
      break;
    case INTERNALVAR_KIND_STRING:
      mem_free (var->u.string);
      break;
    case INTERNALVAR_KIND_VALUE:
      value_free (var->u.value);
      break;
    default:
      break;
    }
  var->kind = INTERNALVAR_KIND_VOID;
  memset (&var->u, 0, sizeof var->u);
}

/* ------------------------------------------------------------------ */
/* Convenience functions.  */

static struct cmd_list_element *function_commands;

static void
function_command (char *, int)
{
}

static void
function_help_destroyer (struct cmd_list_element *c, void *)
{
  mem_free ((char *) c->name);
  mem_free ((char *) c->doc);
}

void
internal_function_add (const char *name, const char *doc,
		       internal_function_fn *handler, void *cookie)
{
  struct internal_function *ifn
    = (struct internal_function *) mem_alloc_checked (sizeof *ifn);
  ifn->name = mem_strdup (name);
  ifn->handler = handler;
  ifn->cookie = cookie;

  struct internalvar *var = internalvar_lookup_or_create (name);
  internalvar_clear (var);
  var->kind = INTERNALVAR_KIND_FUNCTION;
  var->u.fn.function = ifn;
  var->u.fn.canonical = 1;

  struct cmd_list_element *cmd
    = install_cmd (mem_strdup (name), COMMAND_NONE, function_command,
		   mem_strdup (doc), &function_commands);
  cmd->destroyer = function_help_destroyer;
}

/* The convenience function a value of internal-function type stands
   for.  */
static struct internal_function *
function_of_value (struct value *function)
{
  kez_assert (value_lval_const (function) == lval_internalvar);
  struct internalvar *ivar = *value_internalvar_ref (function);
  kez_assert (ivar->kind == INTERNALVAR_KIND_FUNCTION);
  return ivar->u.fn.function;
}

struct value *
call_internal_function (struct kezarch *arch,
			const struct language_descriptor *language,
			struct value *function, int argc, struct value **argv)
{
  struct internal_function *ifn = function_of_value (function);
  return ifn->handler (arch, language, ifn->cookie, argc, argv);
}

const char *
value_internal_function_name (struct value *function)
{
  return function_of_value (function)->name;
}

static struct value *
isvoid_internal_fn (struct kezarch *arch, const struct language_descriptor *,
		    void *, int argc, struct value **argv)
{
  if (argc != 1)
    raise_error ("You must provide one argument for $_isvoid.");

  int ret = TYPE_CODE (value_type (argv[0])) == TYPE_CODE_VOID;
  return value_from_integer (builtin_type (arch)->int_type, ret);
}

/* ------------------------------------------------------------------ */
/* Object files going away.  */

void
value_preserve_types (struct value *value, struct objfile *objfile,
		      void *copied_types)
{
  struct htab *table = (struct htab *) copied_types;
  struct type *type = value_type (value);
  if (TYPE_OBJFILE (type) == objfile)
    value_set_type (value, copy_type_recursive (objfile, type, table));

  struct type *enclosing = value_enclosing_type_of (value);
  if (TYPE_OBJFILE (enclosing) == objfile)
    value_set_enclosing_type (value,
			      copy_type_recursive (objfile, enclosing, table));
}

void
values_preserve_from_objfile (struct objfile *objfile)
{
  struct htab *copied_types = copied_types_table_new (objfile);

  for (struct history_chunk *chunk = value_history_head; chunk != nullptr;
       chunk = chunk->next)
    for (int i = 0; i < VALUE_HISTORY_CHUNK; i++)
      if (chunk->values[i] != nullptr)
	value_preserve_types (chunk->values[i], objfile, copied_types);

  for (struct internalvar *var = internalvar_list_head; var != nullptr;
       var = var->next)
    {
      if (var->kind == INTERNALVAR_KIND_VALUE)
	value_preserve_types (var->u.value, objfile, copied_types);
      else if (var->kind == INTERNALVAR_KIND_INTEGER
	       && var->u.integer.type != nullptr
	       && TYPE_OBJFILE (var->u.integer.type) == objfile)
	var->u.integer.type
	  = copy_type_recursive (objfile, var->u.integer.type, copied_types);
    }

  ext_lang_preserve_values (objfile, copied_types);
  /* The table belongs to the object file's type storage, which releases
     it with the object file.  */
}

/* ------------------------------------------------------------------ */
/* Commands.  */

static void
show_convenience (char *, int)
{
  struct kezarch *arch = current_arch ();
  int varseen = 0;
  struct value_print_options opts;

  print_options_user (&opts);
  for (struct internalvar *var = internalvar_list_head; var != nullptr;
       var = var->next)
    {
      varseen = 1;
      stdout_printf_paged ("$%s = ", var->name);

      struct exception_record rec;
      catch_exceptions_run (&rec, EXC_MASK_ERROR, [&] () {
	struct value *val = internalvar_value (arch, var);
	value_print_top (val, stdout_stream, &opts);
      });
      if (rec.reason < 0)
	stdout_printf_paged ("<error: %s>", rec.message);
      stdout_printf_paged ("\n");
    }
  if (!varseen)
    stdout_printf ("No debugger convenience variables now defined.\n"
		   "Convenience variables have names starting with \"$\";\n"
		   "use \"set\" as in \"set $foo = 5\" to define them.\n");
}

static void
init_if_undefined_command (char *args, int)
{
  struct expression *expr = expression_parse (args);
  struct cleanup *chain = cleanup_push_xfree (expr);

  if (expr->nelts == 0 || expr->elts[0].opcode != BINOP_ASSIGN)
    raise_error ("Init-if-undefined requires an assignment expression.");

  if (expr->elts[1].opcode != OP_INTERNALVAR)
    raise_error ("The first parameter to init-if-undefined should be a KEZ "
		 "variable.");
  struct internalvar *intvar = expr->elts[2].internalvar;

  /* Only an empty variable is initialised.  */
  if (intvar->kind == INTERNALVAR_KIND_VOID)
    expression_evaluate (expr);

  cleanup_run_to (chain);
}

void
value_commands_init (void)
{
  install_cmd ("convenience", COMMAND_NONE, show_convenience,
	       "Debugger convenience (\"$foo\") variables and functions.\n"
	       "Convenience variables are created when you assign them "
	       "values;\nthus, \"set $foo=1\" gives \"$foo\" the value 1.  "
	       "Values may be any type.\n\n"
	       "A few convenience variables are given values automatically:\n"
	       "\"$_\"holds the last address examined with \"x\" or \"info "
	       "lines\",\n"
	       "\"$__\" holds the contents of the last address examined with "
	       "\"x\".\n\n"
	       "Convenience functions are defined via the Python API.",
	       &show_commands);
  add_alias_cmd ("conv", "convenience", COMMAND_NONE, 1, &show_commands);

  install_cmd ("values", COMMAND_NO_SET, show_values,
	       "Elements of value history around item number IDX (or last "
	       "ten).",
	       &show_commands);

  install_top_cmd ("init-if-undefined", COMMAND_DATA,
		   init_if_undefined_command,
		   "Initialize a convenience variable if necessary.\n"
		   "init-if-undefined VARIABLE = EXPRESSION\n"
		   "Set an internal VARIABLE to the result of the EXPRESSION "
		   "if it does not\nexist or does not contain a value.  The "
		   "EXPRESSION is not evaluated if the\nVARIABLE is already "
		   "initialized.");

  install_prefix_cmd ("function", COMMAND_NONE, function_command,
		      "Placeholder command for showing help on convenience "
		      "functions.",
		      &function_commands, "function ", 0, &top_commands);

  internal_function_add ("_isvoid",
			 "Check whether an expression is void.\n"
			 "Usage: $_isvoid (expression)\n"
			 "Return 1 if the expression is void, zero otherwise.",
			 isvoid_internal_fn, nullptr);
}

void
_initialize_values (void)
{
  value_commands_init ();
}

/* VALUE as an int; 0, which no command takes for a number, when it does
   not fit.  */
static int
int_or_zero (LONGEST value)
{
  return value < INT_MIN || value > INT_MAX ? 0 : (int) value;
}

static bool
is_name_char (char c)
{
  return isalnum ((unsigned char) c) || c == '_';
}

int
dollar_number_parse (const char **cursor)
{
  const char *p = *cursor;
  const char *end = p;
  struct value *val = history_value_from_text (p, &end);
  if (val != nullptr)
    {
      *cursor = end;
      if (TYPE_CODE (value_type (val)) == TYPE_CODE_INT)
	return int_or_zero (value_to_long (val));
      stdout_printf_paged ("History value must have integer type.\n");
      return 0;
    }

  const char *start = p + 1;
  const char *q = start;
  while (is_name_char (*q))
    q++;
  char *name = string_copy_n (start, q - start);
  struct cleanup *mark = cleanup_push_xfree (name);
  struct internalvar *var = internalvar_lookup_or_create (name);
  cleanup_run_to (mark);
  *cursor = q;

  LONGEST result;
  if (internalvar_get_integer (var, &result))
    return int_or_zero (result);
  stdout_printf_paged ("Convenience variable must have integer value.\n");
  return 0;
}
