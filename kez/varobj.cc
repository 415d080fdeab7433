/* Variable objects: roots and children, their names, value texts and the
   change list of an update.  Each object is known by an expression that
   yields it from the root's scope; its value is that expression evaluated
   in the root's frame.  */
#include "varobj.h"
#include "init.h"
#include "utils.h"
#include "ui-file.h"
#include "frame.h"
#include "thread.h"
#include "common/thread-identity.h"
#include "inferior.h"
#include "expression.h"
#include "value.h"
#include "valprint.h"
#include "keztypes.h"
#include "typeprint.h"
#include "language.h"
#include "cli/cli-decode.h"
#include "cli/cli-cmds.h"
#include "symfile.h"

#include <cctype>
#include <map>

struct varobj_root
{
  std::string exp;
  int has_frame;
  struct frame_id frame;
  int thread_id;
  int floating;
  int is_valid;
  enum language lang;
};

struct varobj
{
  std::string name;
  std::string path_expr;
  std::string obj_name;
  int index = -1;
  struct varobj *parent = nullptr;
  std::vector<struct varobj *> children;
  int children_made = 0;
  struct varobj_root *root = nullptr;
  enum varobj_display_format format = FORMAT_NATURAL;
  std::string print_value;
  std::string type_text;
  int have_type = 0;
  int aggregate = 0;
  int num_children = -1;
  int frozen = 0;
  int in_scope = 1;
  int from = -1, to = -1;
  int updated = 0;
  /* Pointer dereference child: the parent's expression is a pointer.  */
};

static std::map<std::string, struct varobj *> varobj_table;
static std::vector<struct varobj *> varobj_roots;
static int varobj_counter;
static int varobj_pretty_printing;

char *
varobj_generate_name (void)
{
  return mem_strdup (string_printf ("var%d", ++varobj_counter).c_str ());
}

struct varobj *
varobj_find (const char *name)
{
  auto it = varobj_table.find (name);
  if (it == varobj_table.end ())
    raise_error ("Variable object not found");
  return it->second;
}

/* The text of VAL in FORMAT.  */
static std::string
varobj_format_value (struct value *val, enum varobj_display_format format)
{
  static const char letters[] = { 0, 't', 'd', 'x', 'o' };
  struct value_print_options opts;
  print_options_formatted (&opts, letters[format]);
  opts.deref_refs = 0;
  opts.summary = 0;
  struct ui_file *stb = membuf_stream_new ();
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ERROR, [&] ()
    { value_print_with_language (val, stb, 0, &opts, current_language); });
  char *text = stream_collect_text (stb, nullptr);
  stream_delete (stb);
  std::string result = rec.reason < 0 ? std::string (rec.message != nullptr
						     ? rec.message : "")
				      : std::string (text);
  mem_free (text);
  return result;
}

static std::string
varobj_type_name (struct type *type)
{
  struct ui_file *stb = membuf_stream_new ();
  current_language->print_type (type, "", stb, -1, 0,
				&standard_type_print_flags);
  char *text = stream_collect_text (stb, nullptr);
  stream_delete (stb);
  std::string result = text;
  mem_free (text);
  return result;
}

/* The number of elements of array type TYPE.  */
static int
varobj_array_length (struct type *type)
{
  struct type *range = TYPE_INDEX_TYPE (type);
  if (range == nullptr || TYPE_CODE (range) != TYPE_CODE_RANGE)
    return 0;
  LONGEST low = TYPE_LOW_BOUND (range), high = TYPE_HIGH_BOUND (range);
  return high < low ? 0 : (int) (high - low + 1);
}

/* Evaluate VAR's expression in its root's scope; null when out of
   scope or unreadable (*IN_SCOPE tells which).  */
static struct value *
varobj_evaluate (struct varobj *var, int *in_scope)
{
  struct varobj_root *root = var->root;
  *in_scope = 1;
  struct frame_id saved = null_frame_id;
  bool restore = false;
  if (root->has_frame && !root->floating)
    {
      if (!frames_available ())
	{
	  *in_scope = 0;
	  return nullptr;
	}
      struct stack_frame *fr = frame_find_by_ident (root->frame);
      if (fr == nullptr)
	{
	  *in_scope = 0;
	  return nullptr;
	}
      saved = get_frame_id (get_selected_frame (nullptr));
      restore = true;
      frame_select (fr);
    }
  struct value *val = nullptr;
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ERROR, [&] ()
    {
      val = parse_and_eval (var->path_expr.c_str ());
      if (value_lazy (val))
	value_fetch_lazy (val);
    });
  if (restore)
    {
      struct stack_frame *back = frame_find_by_ident (saved);
      if (back != nullptr)
	frame_select (back);
    }
  if (rec.reason < 0)
    return nullptr;
  return val;
}

/* Fill VAR's type, child count and value text from VAL.  */
static void
varobj_install (struct varobj *var, struct value *val)
{
  if (val == nullptr)
    {
      var->print_value = "";
      return;
    }
  struct type *type = value_type (val);
  var->have_type = 1;
  var->type_text = varobj_type_name (type);
  struct type *real = check_typedef (type);
  var->aggregate = TYPE_CODE (real) == TYPE_CODE_ARRAY
		   || TYPE_CODE (real) == TYPE_CODE_STRUCT
		   || TYPE_CODE (real) == TYPE_CODE_UNION;
  switch (TYPE_CODE (real))
    {
    case TYPE_CODE_STRUCT:
    case TYPE_CODE_UNION:
      var->num_children = TYPE_NFIELDS (real);
      var->print_value = "{...}";
      break;
    case TYPE_CODE_ARRAY:
      var->num_children = varobj_array_length (real);
      var->print_value = string_printf ("[%d]", var->num_children);
      break;
    case TYPE_CODE_PTR:
      {
	struct type *target = check_typedef (TYPE_TARGET_TYPE (real));
	if (TYPE_CODE (target) == TYPE_CODE_STRUCT
	    || TYPE_CODE (target) == TYPE_CODE_UNION)
	  var->num_children = TYPE_NFIELDS (target);
	else if (TYPE_CODE (target) == TYPE_CODE_VOID
		 || TYPE_CODE (target) == TYPE_CODE_FUNC)
	  var->num_children = 0;
	else
	  var->num_children = 1;
	var->print_value = varobj_format_value (val, var->format);
      }
      break;
    default:
      var->num_children = 0;
      var->print_value = varobj_format_value (val, var->format);
      break;
    }
}

static void
varobj_register (struct varobj *var)
{
  if (varobj_table.count (var->obj_name) != 0)
    raise_error ("Duplicate variable object name");
  varobj_table[var->obj_name] = var;
}

struct varobj *
varobj_create_root (const char *obj_name, const char *expression,
		    CORE_ADDR frame_address, enum varobj_type kind)
{
  struct varobj_root *root = new varobj_root;
  root->exp = expression;
  root->has_frame = 0;
  root->frame = null_frame_id;
  root->thread_id = 0;
  root->floating = kind == USE_SELECTED_FRAME;
  root->is_valid = 1;
  root->lang = current_language_code ();

  if (frames_available ())
    {
      struct stack_frame *fr = nullptr;
      if (kind == USE_SPECIFIED_FRAME)
	{
	  for (struct stack_frame *f = frame_current (); f != nullptr;
	       f = get_prev_frame (f))
	    if (frame_address != 0
		&& get_frame_id (f).stack_addr == frame_address)
	      {
		fr = f;
		break;
	      }
	}
      else
	fr = get_selected_frame (nullptr);
      if (fr != nullptr)
	{
	  root->has_frame = 1;
	  root->frame = get_frame_id (fr);
	}
      if (!thread_id_equal (inferior_ptid, null_ptid))
	root->thread_id = inferior_thread ()->num;
    }

  /* The expression must parse in the chosen scope.  */
  struct varobj *var = new varobj;
  var->name = expression;
  var->path_expr = expression;
  var->root = root;
  int in_scope;
  {
    struct frame_id saved = null_frame_id;
    bool restore = false;
    if (root->has_frame)
      {
	saved = get_frame_id (get_selected_frame (nullptr));
	restore = true;
	frame_select (frame_find_by_ident (root->frame));
      }
    struct exception_record rec;
    catch_exceptions_run (&rec, EXC_MASK_ERROR, [&] ()
      {
	struct expression *exp = expression_parse (expression);
	mem_free (exp);
      });
    if (restore)
      {
	struct stack_frame *back = frame_find_by_ident (saved);
	if (back != nullptr)
	  frame_select (back);
      }
    if (rec.reason < 0)
      {
	delete var;
	delete root;
	return nullptr;
      }
  }
  struct value *val = varobj_evaluate (var, &in_scope);
  varobj_install (var, val);
  var->in_scope = in_scope;
  var->obj_name = obj_name != nullptr ? obj_name : "";
  if (obj_name == nullptr)
    {
      char *generated = varobj_generate_name ();
      var->obj_name = generated;
      mem_free (generated);
    }
  try
    {
      varobj_register (var);
    }
  catch (...)
    {
      delete var;
      delete root;
      throw;
    }
  varobj_roots.insert (varobj_roots.begin (), var);
  return var;
}

/* Describe child INDEX of PARENT: its name and path expression.  */
static void
varobj_child_names (struct varobj *parent, int index, std::string *name,
		    std::string *path)
{
  int in_scope;
  struct value *val = varobj_evaluate (parent, &in_scope);
  if (val == nullptr)
    raise_error ("Cannot access the children of an unavailable value");
  struct type *real = check_typedef (value_type (val));
  const std::string &pp = parent->path_expr;
  switch (TYPE_CODE (real))
    {
    case TYPE_CODE_STRUCT:
    case TYPE_CODE_UNION:
      *name = TYPE_FIELD_NAME (real, index) != nullptr
	      ? TYPE_FIELD_NAME (real, index) : "";
      *path = "(" + pp + ")." + *name;
      break;
    case TYPE_CODE_ARRAY:
      {
	struct type *range = TYPE_INDEX_TYPE (real);
	LONGEST low = range != nullptr ? TYPE_LOW_BOUND (range) : 0;
	*name = string_printf ("%lld", (long long) (low + index));
	*path = "(" + pp + ")[" + *name + "]";
      }
      break;
    case TYPE_CODE_PTR:
      {
	struct type *target = check_typedef (TYPE_TARGET_TYPE (real));
	if (TYPE_CODE (target) == TYPE_CODE_STRUCT
	    || TYPE_CODE (target) == TYPE_CODE_UNION)
	  {
	    *name = TYPE_FIELD_NAME (target, index) != nullptr
		    ? TYPE_FIELD_NAME (target, index) : "";
	    *path = "(" + pp + ")->" + *name;
	  }
	else
	  {
	    *name = "*" + parent->name;
	    *path = "*(" + pp + ")";
	  }
      }
      break;
    default:
      raise_error ("Variable object has no children");
    }
}

static void
varobj_make_children (struct varobj *var)
{
  int count = var->num_children < 0 ? 0 : var->num_children;
  while ((int) var->children.size () < count)
    {
      int index = (int) var->children.size ();
      struct varobj *child = new varobj;
      varobj_child_names (var, index, &child->name, &child->path_expr);
      child->index = index;
      child->parent = var;
      child->root = var->root;
      child->format = var->format;
      child->obj_name = var->obj_name + "." + child->name;
      int in_scope;
      varobj_install (child, varobj_evaluate (child, &in_scope));
      child->in_scope = in_scope;
      varobj_register (child);
      var->children.push_back (child);
    }
}

std::vector<struct varobj *>
varobj_list_children_range (struct varobj *var, int *from, int *to)
{
  varobj_make_children (var);
  int n = (int) var->children.size ();
  if (*from < 0 || *to < 0)
    {
      *from = 0;
      *to = n;
    }
  else
    {
      if (*from > n)
	*from = n;
      if (*to > n)
	*to = n;
      if (*from > *to)
	*from = *to;
    }
  return var->children;
}

int
varobj_child_count (struct varobj *var)
{
  return var->num_children < 0 ? 0 : var->num_children;
}

int
varobj_has_more_children (struct varobj *var, int to)
{
  return to != -1 && to < varobj_child_count (var);
}

static int
varobj_delete_1 (struct varobj *var, int only_children)
{
  int count = 0;
  for (struct varobj *child : var->children)
    if (child != nullptr)
      count += varobj_delete_1 (child, 0);
  var->children.clear ();
  if (only_children)
    return count;
  varobj_table.erase (var->obj_name);
  if (var->parent == nullptr)
    {
      for (auto it = varobj_roots.begin (); it != varobj_roots.end (); ++it)
	if (*it == var)
	  {
	    varobj_roots.erase (it);
	    break;
	  }
      delete var->root;
    }
  delete var;
  return count + 1;
}

int
varobj_delete (struct varobj *var, int only_children)
{
  if (!only_children && var->parent != nullptr)
    for (struct varobj *&slot : var->parent->children)
      if (slot == var)
	slot = nullptr;
  return varobj_delete_1 (var, only_children);
}

const char *
varobj_obj_name (struct varobj *var)
{
  return var->obj_name.c_str ();
}

std::string
varobj_value_text (struct varobj *var)
{
  return var->print_value;
}

std::string
varobj_value_text_in_format (struct varobj *var,
			     enum varobj_display_format format)
{
  if (var->aggregate)
    return var->print_value;
  int in_scope;
  struct value *val = varobj_evaluate (var, &in_scope);
  if (val == nullptr)
    return "";
  return varobj_format_value (val, format);
}

std::string
varobj_type_text (struct varobj *var)
{
  return var->type_text;
}

int
varobj_type_known (struct varobj *var)
{
  return var->have_type;
}

int
varobj_type_is_aggregate (struct varobj *var)
{
  return var->have_type && var->aggregate;
}

std::string
varobj_get_path_expr (struct varobj *var)
{
  return var->path_expr;
}

std::string
varobj_expression_text (struct varobj *var)
{
  return var->name;
}

const char *
varobj_language_name (struct varobj *var)
{
  switch (var->root->lang)
    {
    case language_cplus:
      return "C++";
    case language_java:
      return "Java";
    case language_ada:
      return "Ada";
    default:
      return "C";
    }
}

int
varobj_editable_p (struct varobj *var)
{
  if (!var->have_type || var->aggregate || !var->in_scope)
    return 0;
  return 1;
}

int
varobj_set_value (struct varobj *var, const char *expression)
{
  std::string assignment = "(" + var->path_expr + ") = (" + expression + ")";
  int in_scope;
  struct varobj tmp;
  tmp.root = var->root;
  tmp.path_expr = assignment;
  struct value *val = varobj_evaluate (&tmp, &in_scope);
  if (val == nullptr)
    return 0;
  varobj_install (var, varobj_evaluate (var, &in_scope));
  var->updated = 1;
  return 1;
}

enum varobj_display_format
varobj_set_display_format (struct varobj *var,
			   enum varobj_display_format format)
{
  var->format = format;
  if (!var->aggregate)
    {
      int in_scope;
      struct value *val = varobj_evaluate (var, &in_scope);
      if (val != nullptr)
	var->print_value = varobj_format_value (val, format);
    }
  return format;
}

enum varobj_display_format
varobj_display_format (struct varobj *var)
{
  return var->format;
}

void
varobj_set_frozen (struct varobj *var, int frozen)
{
  var->frozen = frozen;
}

int
varobj_frozen (struct varobj *var)
{
  return var->frozen;
}

void
varobj_set_child_range (struct varobj *var, int from, int to)
{
  var->from = from;
  var->to = to;
}

int
varobj_floating_p (struct varobj *var)
{
  return var->root->floating;
}

int
varobj_thread_number (struct varobj *var)
{
  return var->root->thread_id > 0 ? var->root->thread_id : -1;
}

static void
varobj_update_one (struct varobj *var, int is_explicit,
		   std::vector<struct varobj_update_result> &out)
{
  if (var->frozen && !is_explicit)
    return;
  struct varobj_update_result r;
  r.varobj = var;
  r.type_changed = 0;
  r.children_changed = 0;
  r.changed = 0;
  r.status = VAROBJ_IN_SCOPE;
  int in_scope;
  std::string old_value = var->print_value;
  std::string old_type = var->type_text;
  int old_children = var->num_children;
  struct value *val = varobj_evaluate (var, &in_scope);
  if (!in_scope)
    {
      if (var->in_scope)
	{
	  var->in_scope = 0;
	  r.status = VAROBJ_NOT_IN_SCOPE;
	  out.push_back (r);
	}
      return;
    }
  bool came_back = !var->in_scope;
  var->in_scope = 1;
  varobj_install (var, val);
  if (var->parent == nullptr && old_type != var->type_text)
    {
      r.type_changed = 1;
      varobj_delete_1 (var, 1);
    }
  if (old_children != var->num_children)
    r.children_changed = 1;
  r.changed = var->updated || came_back || old_value != var->print_value;
  var->updated = 0;
  if (r.changed || r.type_changed)
    out.push_back (r);
  for (struct varobj *child : var->children)
    if (child != nullptr)
      varobj_update_one (child, 0, out);
}

std::vector<struct varobj_update_result>
varobj_update_tree (struct varobj *var, int is_explicit)
{
  std::vector<struct varobj_update_result> out;
  if (!var->root->is_valid)
    {
      struct varobj_update_result r;
      r.varobj = var;
      r.type_changed = 0;
      r.children_changed = 0;
      r.changed = 0;
      r.status = VAROBJ_INVALID;
      out.push_back (r);
      return out;
    }
  varobj_update_one (var, is_explicit, out);
  return out;
}

void
varobj_for_each_root (void (*function) (struct varobj *, void *), void *data)
{
  std::vector<struct varobj *> roots = varobj_roots;
  for (struct varobj *v : roots)
    function (v, data);
}

void
varobj_enable_pretty_printing (void)
{
  varobj_pretty_printing = 1;
}

void
varobj_invalidate_all (void)
{
  for (struct varobj *v : varobj_roots)
    if (v->root->has_frame && !v->root->floating)
      v->root->is_valid = 0;
}

/* Called when the symbol tables are reset.  */
void
varobjs_invalidate (void)
{
  varobj_invalidate_all ();
}

static unsigned int varobj_debug;

void
_initialize_varobj (void)
{
  install_setshow_zuinteger_cmd ("varobj", COMMAND_MAINTENANCE, &varobj_debug,
				 "Set varobj debugging.",
				 "Show varobj debugging.",
				 "When non-zero, varobj debugging is enabled.",
				 nullptr, nullptr, &set_debug_commands,
				 &show_debug_commands);
}
