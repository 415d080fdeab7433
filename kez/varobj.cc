/* Variable objects: roots and children, their names, value texts and the
   change list of an update.

   A root is known by its expression and the frame it was made in; a child
   by the step that leads to it from its parent (a field, an element, the
   target of a pointer, a base class).  Values are computed afresh from
   those steps whenever they are needed, so that no value outlives the
   stop it was read at; the text of the last value is kept for telling
   changes apart.  */
#include "varobj.h"
#include "init.h"
#include "utils.h"
#include "ui-file.h"
#include "frame.h"
#include "block.h"
#include "common/thread-identity.h"
#include "inferior-list.h"
#include "expression.h"
#include "value.h"
#include "valprint.h"
#include "keztypes.h"
#include "print-options.h"
#include "language.h"
#include "symfile.h"
#include "cli/cli-decode.h"

#include <algorithm>
#include <map>

/* How a child is reached from its parent.  */
enum varobj_step
{
  STEP_ROOT,
  STEP_FIELD,
  STEP_ELEMENT,
  STEP_DEREF,
  STEP_BASE,
  /* A C++ access group ("public", "private", "protected").  */
  STEP_ACCESS,
  /* Child STEP_INDEX as the language's own operations number it.  */
  STEP_LANG,
  /* Child STEP_INDEX of the parent's visualizer.  */
  STEP_DYNAMIC,
};

enum varobj_access
{
  ACCESS_PUBLIC = 0,
  ACCESS_PRIVATE = 1,
  ACCESS_PROTECTED = 2,
};

static const char *const access_names[] = { "public", "private", "protected" };

struct varobj_root
{
  std::string exp;
  /* The expression needs a frame (it names locals).  */
  int needs_frame;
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
  int path_known = 0;
  std::string obj_name;
  int index = -1;
  struct varobj *parent = nullptr;
  std::vector<struct varobj *> children;
  struct varobj_root *root = nullptr;
  enum varobj_step step = STEP_ROOT;
  /* The field, element or base index the step uses; the access group of
     an access child.  */
  LONGEST step_index = 0;
  /* The type, or null for an access child.  */
  struct type *type = nullptr;
  enum varobj_display_format format = FORMAT_NATURAL;
  /* Whether the last install found a value.  */
  int has_value = 0;
  std::string print_value;
  int num_children = -1;
  int frozen = 0;
  /* The value was left unread on creation because the object or one of
     its ancestors was frozen: its text is empty until an update reads
     it, and that update reports it.  */
  int not_fetched = 0;
  int updated = 0;
  int from = -1, to = -1;
  /* The visualizer: the constructor -var-set-visualizer named (null for
     the default printer) and the printer made for the current value.  */
  void *constructor = nullptr;
  void *printer = nullptr;
  /* The front end has listed the children, up to LIST_TO (-1 for all).  */
  int children_requested = 0;
  int list_to = -1;
  /* The printer has more children than those made.  */
  int pending = 0;
};

static std::map<std::string, struct varobj *> varobj_table;
/* Newest first.  */
static std::vector<struct varobj *> varobj_roots;
static int varobj_counter;
static int varobj_pretty_printing;
static const struct varobj_visualizer_ops *visualizer_ops;
static unsigned int varobj_debug;

static bool
is_root (const struct varobj *var)
{
  return var->parent == nullptr;
}

/* Whether VAR belongs to a tree whose root is still valid.  The objects
   of an invalid tree keep their names and texts but no types: those
   belonged to symbol tables that are gone.  */
static bool
tree_valid (const struct varobj *var)
{
  return var->root->is_valid != 0;
}

static bool
is_access_child (const struct varobj *var)
{
  return var->step == STEP_ACCESS;
}

static bool
is_cplus (const struct varobj *var)
{
  return var->root->lang == language_cplus || var->root->lang == language_java;
}

void
varobj_set_visualizer_ops (const struct varobj_visualizer_ops *ops)
{
  visualizer_ops = ops;
}

/* Whether VAR's printer gives its children.  */
static bool
is_dynamic (const struct varobj *var)
{
  return var->printer != nullptr
	 && visualizer_ops->has_children (var->printer);
}

/* Up to LIMIT (all when negative) children of VAR's printer.  */
static std::vector<std::pair<std::string, struct value *>>
dynamic_items (struct varobj *var, int limit)
{
  std::vector<std::pair<std::string, struct value *>> items;
  if (var->printer == nullptr)
    return items;
  visualizer_ops->children (var->printer, limit, &items);
  /* The "array" hint ignores the names the printer gives (they need not
     differ): the elements are known by their positions.  */
  if (visualizer_ops->display_hint (var->printer) == "array")
    for (size_t i = 0; i < items.size (); i++)
      items[i].first = string_printf ("%d", (int) i);
  return items;
}

static void
set_printer (struct varobj *var, void *printer)
{
  if (var->printer != nullptr)
    visualizer_ops->release (var->printer);
  var->printer = printer;
}

static int delete_tree (struct varobj *var, int only_children);
static struct varobj *make_child (struct varobj *parent, int index,
				  const std::string *dyn_name);

/* Make the children of the visualizer object VAR agree with its printer,
   reading at most LIMIT children (all when negative) and one more to know
   whether more follow.  Children made are listed in R when it is given;
   a list that ended early drops the children past its end.  */
static void
fetch_dynamic (struct varobj *var, int limit, struct varobj_update_result *r)
{
  std::vector<std::pair<std::string, struct value *>> items
    = dynamic_items (var, limit < 0 ? -1 : limit + 1);
  int n = (int) items.size ();
  var->pending = limit >= 0 && n > limit;
  if (var->pending)
    n = limit;
  int old = (int) var->children.size ();
  if (!var->pending)
    while ((int) var->children.size () > n)
      {
	if (var->children.back () != nullptr)
	  delete_tree (var->children.back (), 0);
	var->children.pop_back ();
      }
  for (int i = 0; i < n; i++)
    {
      if (i >= (int) var->children.size ())
	var->children.push_back (nullptr);
      if (var->children[i] == nullptr)
	{
	  var->children[i] = make_child (var, i, &items[i].first);
	  if (r != nullptr)
	    r->newobj.push_back (var->children[i]);
	}
    }
  var->num_children = (int) var->children.size ();
  if (r != nullptr && var->num_children != old)
    r->children_changed = 1;
}

/* Give VAR the printer of its new value VAL: the one its constructor
   makes, else the default one when pretty printing is on.  */
static void
install_visualizer (struct varobj *var, struct value *val)
{
  if (visualizer_ops == nullptr || val == nullptr)
    return;
  void *printer = nullptr;
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ERROR, [&] () {
    if (var->constructor != nullptr)
      printer = visualizer_ops->construct (var->constructor, val);
    else if (varobj_pretty_printing && var->step != STEP_ACCESS)
      printer = visualizer_ops->printer_for_value (val);
  });
  if (rec.reason < 0 && rec.message != nullptr)
    stream_printf (stderr_stream, "%s\n", rec.message);
  bool had = is_dynamic (var);
  set_printer (var, printer);
  if (had != is_dynamic (var) && var->num_children >= 0)
    {
      /* The children now come from elsewhere.  */
      delete_tree (var, 1);
      var->num_children = -1;
      var->from = var->to = -1;
    }
}

/* The language's own child operations for VAR, or null for the C
   rules.  */
static const struct lang_varobj_ops *
lang_ops (const struct varobj *var)
{
  const struct language_descriptor *lang
    = language_definition (var->root->lang);
  return lang != nullptr ? lang->varobj_ops : nullptr;
}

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

/* TYPE with typedefs and one reference stripped.  */
static struct type *
strip_type (struct type *type)
{
  if (type == nullptr)
    return nullptr;
  type = check_typedef (type);
  if (TYPE_CODE (type) == TYPE_CODE_REF)
    type = check_typedef (TYPE_TARGET_TYPE (type));
  return type;
}

static bool
is_aggregate (struct type *type)
{
  type = strip_type (type);
  return type != nullptr
	 && (TYPE_CODE (type) == TYPE_CODE_ARRAY
	     || TYPE_CODE (type) == TYPE_CODE_STRUCT
	     || TYPE_CODE (type) == TYPE_CODE_UNION);
}

/* Whether the object's value is compared by its text.  */
static bool
changeable_p (const struct varobj *var)
{
  if (var->printer != nullptr)
    return !is_dynamic (var);
  if (const struct lang_varobj_ops *ops = lang_ops (var))
    return ops->value_is_changeable_p (var->type) != 0;
  return !is_access_child (var) && var->type != nullptr
	 && !is_aggregate (var->type);
}

/* The structure a child step looks into: TYPE itself, or the structure a
   pointer TYPE points to (*THROUGH_POINTER is then set).  */
static struct type *
adjust_type (struct type *type, int *through_pointer)
{
  *through_pointer = 0;
  type = strip_type (type);
  if (type != nullptr && TYPE_CODE (type) == TYPE_CODE_PTR)
    {
      struct type *target = check_typedef (TYPE_TARGET_TYPE (type));
      if (TYPE_CODE (target) == TYPE_CODE_STRUCT
	  || TYPE_CODE (target) == TYPE_CODE_UNION)
	{
	  *through_pointer = 1;
	  return target;
	}
    }
  return type;
}

/* The object whose value and type an access child's fields come from.  */
static struct varobj *
value_owner (struct varobj *var)
{
  return is_access_child (var) ? var->parent : var;
}

static enum varobj_access
field_access (struct type *type, int i)
{
  if (TYPE_FIELD_PROTECTED (type, i))
    return ACCESS_PROTECTED;
  if (TYPE_FIELD_PRIVATE (type, i))
    return ACCESS_PRIVATE;
  return ACCESS_PUBLIC;
}

/* Whether field I of class TYPE is listed among its members.  */
static bool
member_listed (struct type *type, int i)
{
  if (TYPE_FIELD_ARTIFICIAL (type, i))
    return false;
  if (TYPE_VPTR_BASETYPE (type) == type && TYPE_VPTR_FIELDNO (type) == i)
    return false;
  return true;
}

/* The indexes of the listed members of TYPE with access ACCESS.  */
static std::vector<int>
members_of_access (struct type *type, enum varobj_access access)
{
  std::vector<int> out;
  for (int i = TYPE_N_BASECLASSES (type); i < TYPE_NFIELDS (type); i++)
    if (member_listed (type, i) && field_access (type, i) == access)
      out.push_back (i);
  return out;
}

/* The access groups of class TYPE that have members, in order.  */
static std::vector<enum varobj_access>
access_groups (struct type *type)
{
  std::vector<enum varobj_access> out;
  for (enum varobj_access a :
       { ACCESS_PUBLIC, ACCESS_PRIVATE, ACCESS_PROTECTED })
    if (!members_of_access (type, a).empty ())
      out.push_back (a);
  return out;
}

static struct value *value_of (struct varobj *var, int *in_scope,
			       struct exception_record *failure = nullptr);

static int
number_of_children (struct varobj *var)
{
  if (!tree_valid (var))
    return (int) var->children.size ();
  if (is_dynamic (var))
    {
      /* Only whether there is a first child is read.  */
      fetch_dynamic (var, 0, nullptr);
      return var->num_children;
    }
  if (const struct lang_varobj_ops *ops = lang_ops (var))
    {
      if (var->type == nullptr)
	return 0;
      int in_scope;
      struct value *val = value_of (var, &in_scope);
      return ops->number_of_children (val, var->type);
    }
  if (is_access_child (var))
    {
      int through;
      struct type *type = adjust_type (var->parent->type, &through);
      return (int) members_of_access (type,
				      (enum varobj_access) var->step_index)
	.size ();
    }
  if (var->type == nullptr)
    return 0;
  int through;
  struct type *type = adjust_type (var->type, &through);
  switch (TYPE_CODE (type))
    {
    case TYPE_CODE_ARRAY:
      {
	struct type *target = type_target_resolved (type);
	struct type *range = TYPE_INDEX_TYPE (type);
	if (TYPE_LENGTH (type) > 0 && TYPE_LENGTH (target) > 0
	    && range != nullptr && TYPE_CODE (range) == TYPE_CODE_RANGE
	    && TYPE_HIGH_BOUND_KIND (range) != BOUND_UNDEFINED)
	  return (int) (TYPE_LENGTH (type) / TYPE_LENGTH (target));
	return 0;
      }
    case TYPE_CODE_STRUCT:
    case TYPE_CODE_UNION:
      if (is_cplus (var))
	return TYPE_N_BASECLASSES (type) + (int) access_groups (type).size ();
      return TYPE_NFIELDS (type);
    case TYPE_CODE_PTR:
      {
	struct type *target = type_target_resolved (type);
	if (TYPE_CODE (target) == TYPE_CODE_VOID
	    || TYPE_CODE (target) == TYPE_CODE_FUNC)
	  return 0;
	return 1;
      }
    default:
      return 0;
    }
}

/* The path of the nearest ancestor from VAR up that can stand in an
   expression.  */
static std::string varobj_path (struct varobj *var);

static struct varobj *
path_expr_parent (struct varobj *var)
{
  struct varobj *p = var->parent;
  while (!is_root (p))
    {
      bool anonymous
	= p->step == STEP_FIELD && p->path_known && p->path_expr.empty ();
      if (!is_access_child (p) && !anonymous)
	break;
      p = p->parent;
    }
  return p;
}

/* Describe child INDEX of VAR: the step that reaches it, its name, type
   and path expression.  */
static void
describe_child (struct varobj *var, int index, struct varobj *child)
{
  int through;
  struct varobj *owner = value_owner (var);
  struct type *type = adjust_type (owner->type, &through);
  child->index = index;
  child->path_known = 1;
  std::string parent_path;
  auto parent_path_text
    = [&] () -> std::string { return varobj_path (path_expr_parent (child)); };
  if (const struct lang_varobj_ops *ops = lang_ops (var))
    {
      int in_scope;
      struct value *val = value_of (var, &in_scope);
      child->step = STEP_LANG;
      child->step_index = index;
      child->name = ops->name_of_child (val, var->type, var->name, index);
      child->type = ops->type_of_child (val, var->type, var->name, index);
      child->path_expr = ops->path_expr_of_child (val, var->type, var->name,
						  varobj_path (var), index);
      return;
    }
  if (is_access_child (var))
    {
      std::vector<int> members
	= members_of_access (type, (enum varobj_access) var->step_index);
      int field = members[index];
      child->step = STEP_FIELD;
      child->step_index = field;
      child->type = TYPE_FIELD_TYPE (type, field);
      const char *fname = TYPE_FIELD_NAME (type, field);
      if (fname == nullptr || *fname == '\0')
	{
	  child->name
	    = TYPE_CODE (check_typedef (child->type)) == TYPE_CODE_STRUCT
		? "<anonymous struct>"
		: "<anonymous union>";
	  child->path_expr = "";
	}
      else
	{
	  child->name = fname;
	  child->path_expr = "((" + parent_path_text () + ")"
			     + (through ? "->" : ".") + fname + ")";
	}
      return;
    }
  switch (TYPE_CODE (type))
    {
    case TYPE_CODE_ARRAY:
      {
	struct type *range = TYPE_INDEX_TYPE (type);
	LONGEST low = range != nullptr && TYPE_CODE (range) == TYPE_CODE_RANGE
			? TYPE_LOW_BOUND (range)
			: 0;
	child->step = STEP_ELEMENT;
	child->step_index = low + index;
	child->type = TYPE_TARGET_TYPE (type);
	child->name = string_printf ("%lld", (long long) (low + index));
	child->path_expr
	  = "(" + parent_path_text () + ")[" + child->name + "]";
      }
      return;
    case TYPE_CODE_STRUCT:
    case TYPE_CODE_UNION:
      if (is_cplus (var))
	{
	  int nbases = TYPE_N_BASECLASSES (type);
	  if (index < nbases)
	    {
	      child->step = STEP_BASE;
	      child->step_index = index;
	      child->type = TYPE_BASECLASS (type, index);
	      const char *bname = TYPE_FIELD_NAME (type, index);
	      child->name = bname != nullptr ? bname : "";
	      const char *star = through ? "*" : "";
	      child->path_expr = string_printf ("(%s(class %s%s) %s)", star,
						child->name.c_str (), star,
						parent_path_text ().c_str ());
	      return;
	    }
	  std::vector<enum varobj_access> groups = access_groups (type);
	  int g = index - nbases;
	  if (g < 0 || g >= (int) groups.size ())
	    raise_internal_error (__FILE__, __LINE__, "access");
	  child->step = STEP_ACCESS;
	  child->step_index = groups[g];
	  child->type = nullptr;
	  child->name = access_names[groups[g]];
	  child->path_known = 0;
	  return;
	}
      {
	child->step = STEP_FIELD;
	child->step_index = index;
	child->type = TYPE_FIELD_TYPE (type, index);
	const char *fname = TYPE_FIELD_NAME (type, index);
	if (fname == nullptr || *fname == '\0')
	  {
	    child->name
	      = TYPE_CODE (check_typedef (child->type)) == TYPE_CODE_STRUCT
		  ? "<anonymous struct>"
		  : "<anonymous union>";
	    child->path_expr = "";
	  }
	else
	  {
	    child->name = fname;
	    child->path_expr = "(" + parent_path_text () + ")"
			       + (through ? "->" : ".") + fname;
	  }
      }
      return;
    case TYPE_CODE_PTR:
      child->step = STEP_DEREF;
      child->type = TYPE_TARGET_TYPE (type);
      child->name = "*" + var->name;
      child->path_expr = "*(" + parent_path_text () + ")";
      return;
    default:
      child->step = STEP_FIELD;
      child->name = "???";
      child->path_expr = "???";
      child->type = nullptr;
      return;
    }
}

static std::string
varobj_path (struct varobj *var)
{
  if (is_root (var))
    return var->root->exp;
  return var->path_expr;
}

/* Select the root's frame for the duration of an evaluation.  */
class root_frame_scope
{
public:
  explicit root_frame_scope (struct varobj_root *root)
  {
    if (!frames_available ())
      return;
    m_saved = get_frame_id (get_selected_frame (nullptr));
    m_restore = true;
    if (root->needs_frame && !root->floating)
      {
	struct stack_frame *fr = frame_find_by_ident (root->frame);
	if (fr == nullptr)
	  m_in_scope = false;
	else
	  frame_select (fr);
      }
  }
  ~root_frame_scope ()
  {
    if (!m_restore)
      return;
    struct stack_frame *back = frame_find_by_ident (m_saved);
    if (back != nullptr)
      frame_select (back);
  }
  bool
  in_scope () const
  {
    return m_in_scope;
  }
  /* Leave the selection where it is now.  */
  void
  keep_selection ()
  {
    m_restore = false;
  }

private:
  struct frame_id m_saved = null_frame_id;
  bool m_restore = false;
  bool m_in_scope = true;
};

/* VAR's value as its expression or child step gives it, or null;
   *IN_SCOPE tells whether its root was in scope.  When the expression of
   a root fails to evaluate, FAILURE (unless null) gets the error.  */
static struct value *
value_of_declared (struct varobj *var, int *in_scope,
		   struct exception_record *failure = nullptr)
{
  *in_scope = 1;
  if (is_access_child (var) || !tree_valid (var))
    return nullptr;
  if (is_root (var))
    {
      struct varobj_root *root = var->root;
      if (root->needs_frame && !root->floating)
	{
	  if (root->thread_id > 0
	      && thread_by_number (root->thread_id) == nullptr)
	    {
	      *in_scope = 0;
	      return nullptr;
	    }
	  if (!frames_available ()
	      || frame_find_by_ident (root->frame) == nullptr)
	    {
	      *in_scope = 0;
	      return nullptr;
	    }
	}
      root_frame_scope scope (root);
      if (!scope.in_scope ())
	{
	  *in_scope = 0;
	  return nullptr;
	}
      struct ptid thread = inferior_ptid;
      bool had_frames = frames_available ();
      struct frame_id innermost
	= had_frames ? get_frame_id (frame_current ()) : null_frame_id;
      struct value *val = nullptr;
      struct exception_record rec;
      catch_exceptions_run (&rec, EXC_MASK_ERROR, [&] () {
	val = parse_and_eval (root->exp.c_str ());
      });
      if (rec.reason < 0 && had_frames
	  && (!thread_id_equal (inferior_ptid, thread) || !frames_available ()
	      || !frame_id_eq (get_frame_id (frame_current ()), innermost)))
	{
	  /* A function the expression called did not come back: the
	     program stopped elsewhere (or ended), and the stop is where
	     the user now is.  That is the command's failure, not a value
	     that cannot be read.  */
	  scope.keep_selection ();
	  exception_raise (rec);
	}
      if (rec.reason < 0 && failure != nullptr)
	*failure = rec;
      return rec.reason < 0 ? nullptr : val;
    }

  if (var->step == STEP_DYNAMIC)
    {
      /* Through the printer of the parent's current value.  */
      int index = (int) var->step_index;
      std::vector<std::pair<std::string, struct value *>> items
	= dynamic_items (var->parent, index + 1);
      return index < (int) items.size () ? items[index].second : nullptr;
    }
  struct varobj *owner = value_owner (var->parent);
  struct value *parent = value_of (owner, in_scope);
  if (parent == nullptr)
    return nullptr;
  struct value *val = nullptr;
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ERROR, [&] () {
    struct value *v = parent;
    struct type *type = check_typedef (value_type (v));
    if (TYPE_CODE (type) == TYPE_CODE_REF)
      {
	v = value_deref_reference (v);
	type = check_typedef (value_type (v));
      }
    switch (var->step)
      {
      case STEP_FIELD:
      case STEP_BASE:
	if (TYPE_CODE (type) == TYPE_CODE_PTR)
	  {
	    v = value_dereference (v);
	    type = check_typedef (value_type (v));
	  }
	if (var->step == STEP_FIELD
	    && field_is_static_member (&TYPE_FIELD (type, var->step_index)))
	  val = value_static_field (type, (int) var->step_index);
	else
	  val = value_field_at (v, (int) var->step_index);
	break;
      case STEP_ELEMENT:
	val = value_subscript_checked (v, var->step_index);
	break;
      case STEP_DEREF:
	val = value_dereference (v);
	break;
      case STEP_LANG:
	val = lang_ops (var)->value_of_child (
	  v, var->parent->type, var->parent->name, (int) var->step_index);
	break;
      default:
	break;
      }
    if (val != nullptr && value_lazy (val))
      value_fetch_lazy (val);
  });
  return rec.reason < 0 ? nullptr : val;
}

/* VAR's value, or null; *IN_SCOPE tells whether its root was in scope.
   With "print object" on, a pointer or reference to a class is cast to
   the class of the object it really points to, so that the object's
   type and children follow the object's own class.  */
static struct value *
value_of (struct varobj *var, int *in_scope, struct exception_record *failure)
{
  struct value *val = value_of_declared (var, in_scope, failure);
  if (val == nullptr)
    return nullptr;
  struct value *cast = val;
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ERROR, [&] () {
    int found = 0;
    struct type *real = value_runtime_type (val, 0, &found);
    if (found && real != nullptr && real != value_type (val))
      cast = value_cast (real, val);
  });
  return rec.reason < 0 ? val : cast;
}

std::string
varobj_formatted_value_text (struct value *val,
			     enum varobj_display_format format)
{
  static const char letters[] = { 0, 't', 'd', 'x', 'o' };
  struct value_print_options opts;
  print_options_formatted (&opts, letters[format]);
  opts.raw = 1;
  opts.deref_refs = 0;
  struct ui_file *stb = membuf_stream_new ();
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ERROR, [&] () {
    value_print_with_language (val, stb, 0, &opts, current_language);
  });
  char *text = stream_collect_text (stb, nullptr);
  stream_delete (stb);
  std::string result
    = rec.reason < 0 ? std::string (rec.message != nullptr ? rec.message : "")
		     : std::string (text);
  mem_free (text);
  return result;
}

/* The text of VAR's value VAL in FORMAT.  */
static std::string
value_text (struct varobj *var, struct value *val,
	    enum varobj_display_format format)
{
  if (is_access_child (var) || !tree_valid (var))
    return "";
  if (var->printer != nullptr && val != nullptr)
    return visualizer_ops->string_form (var->printer, val, format);
  if (const struct lang_varobj_ops *ops = lang_ops (var))
    return ops->value_of_variable (val, var->type, format);
  struct type *type = strip_type (var->type);
  if (type != nullptr)
    {
      if (TYPE_CODE (type) == TYPE_CODE_STRUCT
	  || TYPE_CODE (type) == TYPE_CODE_UNION)
	return "{...}";
      if (TYPE_CODE (type) == TYPE_CODE_ARRAY)
	return string_printf ("[%d]", varobj_child_count (var));
    }
  if (val == nullptr)
    return "";
  return varobj_formatted_value_text (val, format);
}

/* Whether VAR or one of its ancestors is frozen.  */
static bool
frozen_here (const struct varobj *var)
{
  for (; var != nullptr; var = var->parent)
    if (var->frozen)
      return true;
  return false;
}

/* VAL as VAR keeps it: a reference followed, and read when VAR compares
   it by its text or it is a union (whose members are read from one
   copy), for such a value must be readable to count as a value at all.
   Null when that fails; FAILURE (unless null) gets the error.  */
static struct value *
readable_value (struct varobj *var, struct value *val,
		struct exception_record *failure = nullptr)
{
  struct exception_record rec = exception_none;
  if (val != nullptr
      && TYPE_CODE (check_typedef (value_type (val))) == TYPE_CODE_REF)
    {
      catch_exceptions_run (&rec, EXC_MASK_ERROR,
			    [&] () { val = value_deref_reference (val); });
      if (rec.reason < 0)
	val = nullptr;
    }
  if (val != nullptr && value_lazy (val)
      && (changeable_p (var)
	  || (var->type != nullptr
	      && TYPE_CODE (strip_type (var->type)) == TYPE_CODE_UNION)))
    {
      catch_exceptions_run (&rec, EXC_MASK_ERROR,
			    [&] () { value_fetch_lazy (val); });
      if (rec.reason < 0)
	val = nullptr;
    }
  if (val == nullptr && rec.reason < 0 && failure != nullptr)
    *failure = rec;
  return val;
}

/* Store VAL as VAR's value; returns whether that counts as a change.  */
static int
install_new_value (struct varobj *var, struct value *val, int initial)
{
  val = readable_value (var, val);
  install_visualizer (var, val);
  if (initial && val != nullptr && var->printer == nullptr
      && changeable_p (var) && frozen_here (var))
    {
      var->has_value = 1;
      var->not_fetched = 1;
      var->updated = 0;
      var->print_value.clear ();
      return 0;
    }
  std::string text = value_text (var, val, var->format);
  int had_value = var->has_value;
  int changed = 0;
  if (!initial)
    {
      if (changeable_p (var))
	{
	  if (var->updated)
	    changed = 1;
	  else if (var->not_fetched && var->printer == nullptr)
	    changed = 1;
	  else if (!had_value && val == nullptr)
	    changed = 0;
	  else if (!had_value || val == nullptr)
	    changed = 1;
	  else
	    changed = var->print_value != text;
	}
      else
	changed = (!had_value) != (val == nullptr);
    }
  var->has_value = val != nullptr;
  var->not_fetched = 0;
  var->updated = 0;
  var->print_value = text;
  return changed;
}

static void
varobj_register (struct varobj *var)
{
  if (varobj_table.count (var->obj_name) != 0)
    raise_error ("Duplicate variable object name");
  varobj_table[var->obj_name] = var;
}

static std::string
type_text_of (struct type *type)
{
  if (type == nullptr)
    return "";
  struct ui_file *stb = membuf_stream_new ();
  current_language->print_type (type, "", stb, -1, 0,
				&standard_type_print_flags);
  char *text = stream_collect_text (stb, nullptr);
  stream_delete (stb);
  std::string result = text;
  mem_free (text);
  return result;
}

/* Make a root object for EXPRESSION (without a name); null when the
   expression does not parse.  With STRICT, an expression that fails to
   evaluate, or a value that must be read and cannot be, is an error
   with the evaluation's reason; otherwise the object has no value.  */
static struct varobj *
make_root (const char *expression, CORE_ADDR frame_address,
	   enum varobj_type kind, bool strict)
{
  struct varobj_root *root = new varobj_root;
  root->exp = expression;
  root->needs_frame = 0;
  root->frame = null_frame_id;
  root->thread_id = 0;
  root->floating = kind == USE_SELECTED_FRAME;
  root->is_valid = 1;
  root->lang = current_language_code ();

  struct stack_frame *fr = nullptr;
  if (frames_available ())
    {
      if (kind == USE_SPECIFIED_FRAME)
	{
	  if (frame_address != 0)
	    for (struct stack_frame *f = frame_current (); f != nullptr;
		 f = get_prev_frame (f))
	      if (get_frame_id (f).stack_addr == frame_address)
		{
		  fr = f;
		  break;
		}
	}
      else
	fr = get_selected_frame (nullptr);
    }

  /* Parse in the frame's scope and learn whether the expression needs
     one.  */
  struct frame_id saved = null_frame_id;
  bool restore = false;
  if (fr != nullptr)
    {
      saved = get_frame_id (get_selected_frame (nullptr));
      restore = true;
      frame_select (fr);
    }
  bool is_type = false;
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ERROR, [&] () {
    parse_innermost_block = nullptr;
    struct expression *exp = expression_parse (expression);
    root->needs_frame = parse_innermost_block != nullptr;
    enum exp_opcode top = exp->elts[0].opcode;
    is_type = top == OP_TYPE || top == OP_TYPEOF || top == OP_DECLTYPE;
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
      delete root;
      /* A new object tells why its expression does not parse.  */
      if (strict)
	exception_raise (rec);
      return nullptr;
    }
  if (is_type)
    {
      stream_puts ("Attempt to use a type name as an expression.\n",
		   stderr_stream);
      delete root;
      return nullptr;
    }
  if (root->needs_frame)
    {
      if (fr == nullptr)
	{
	  delete root;
	  raise_error ("Failed to find the specified frame");
	}
      root->frame = get_frame_id (fr);
      if (!thread_id_equal (inferior_ptid, null_ptid))
	root->thread_id = inferior_thread ()->num;
    }

  struct varobj *var = new varobj;
  var->name = expression;
  var->path_expr = expression;
  var->path_known = 1;
  var->root = root;
  int in_scope;
  struct value *val;
  struct exception_record failure = exception_none;
  try
    {
      val = value_of (var, &in_scope, &failure);
      if (val != nullptr)
	{
	  var->type = value_type (val);
	  if (strict)
	    val = readable_value (var, val, &failure);
	}
    }
  catch (...)
    {
      delete root;
      delete var;
      throw;
    }
  if (strict && failure.reason < 0)
    {
      std::string reason = failure.message != nullptr ? failure.message : "";
      delete root;
      delete var;
      error_throw (failure.error, "%s", reason.c_str ());
    }
  if (val == nullptr)
    {
      /* The static type of the expression.  */
      root_frame_scope scope (root);
      catch_exceptions_run (&rec, EXC_MASK_ERROR, [&] () {
	struct expression *exp = expression_parse (expression);
	struct cleanup *mark = cleanup_push_xfree (exp);
	var->type = value_type (expression_evaluate_type_only (exp));
	cleanup_run_to (mark);
      });
    }
  install_new_value (var, val, 1);
  return var;
}

struct varobj *
varobj_create_root (const char *obj_name, const char *expression,
		    CORE_ADDR frame_address, enum varobj_type kind)
{
  struct varobj *var = make_root (expression, frame_address, kind, true);
  if (var == nullptr)
    return nullptr;
  if (obj_name != nullptr)
    var->obj_name = obj_name;
  else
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
      delete var->root;
      delete var;
      throw;
    }
  varobj_roots.insert (varobj_roots.begin (), var);
  return var;
}

static struct varobj *
make_child (struct varobj *parent, int index, const std::string *dyn_name)
{
  struct varobj *child = new varobj;
  child->parent = parent;
  child->root = parent->root;
  child->format = FORMAT_NATURAL;
  if (dyn_name != nullptr)
    {
      child->index = index;
      child->step = STEP_DYNAMIC;
      child->step_index = index;
      child->name = *dyn_name;
    }
  else
    describe_child (parent, index, child);
  if (child->name == "<anonymous struct>"
      || child->name == "<anonymous union>")
    child->obj_name
      = string_printf ("%s.%d_anonymous", parent->obj_name.c_str (), index);
  else
    child->obj_name = parent->obj_name + "." + child->name;
  int in_scope;
  struct value *val = value_of (child, &in_scope);
  if (val != nullptr)
    child->type = value_type (val);
  install_new_value (child, val, 1);
  try
    {
      varobj_register (child);
    }
  catch (...)
    {
      delete child;
      throw;
    }
  return child;
}

std::vector<struct varobj *>
varobj_list_children_range (struct varobj *var, int *from, int *to)
{
  var->children_requested = 1;
  if (!tree_valid (var))
    {
      /* No new children can be described without the types.  */
      int n = (int) var->children.size ();
      if (*from < 0 || *to < 0)
	{
	  *from = 0;
	  *to = n;
	}
      else
	{
	  *to = std::min (*to, n);
	  *from = std::min (*from, *to);
	}
      return var->children;
    }
  if (is_dynamic (var))
    {
      var->list_to = *to;
      fetch_dynamic (var, *to, nullptr);
    }
  if (var->num_children < 0)
    var->num_children = number_of_children (var);
  int n = var->num_children < 0 ? 0 : var->num_children;
  if ((int) var->children.size () < n)
    var->children.resize (n, nullptr);
  for (int i = 0; i < n; i++)
    if (var->children[i] == nullptr)
      var->children[i] = make_child (var, i, nullptr);
  if (*from < 0 || *to < 0)
    {
      *from = 0;
      *to = n;
    }
  else
    {
      *to = std::min (*to, n);
      *from = std::min (*from, *to);
    }
  return var->children;
}

int
varobj_child_count (struct varobj *var)
{
  if (var->num_children < 0)
    var->num_children = number_of_children (var);
  return var->num_children < 0 ? 0 : var->num_children;
}

int
varobj_has_more_children (struct varobj *var, int to)
{
  int n = (int) var->children.size ();
  if (to >= 0 && to < n)
    return 1;
  if (to != -1 && to != n)
    return 0;
  return var->pending;
}

static int
delete_tree (struct varobj *var, int only_children)
{
  int count = 0;
  for (size_t i = 0; i < var->children.size (); i++)
    if (var->children[i] != nullptr)
      {
	count += delete_tree (var->children[i], 0);
	var->children[i] = nullptr;
      }
  var->children.clear ();
  if (only_children)
    return count;
  if (varobj_debug)
    stream_printf (stdlog_stream, "Deleting %s\n", var->obj_name.c_str ());
  if (varobj_table.erase (var->obj_name) == 0)
    emit_warning ("Assertion failed: Could not find variable object \"%s\" "
		  "to delete",
		  var->obj_name.c_str ());
  set_printer (var, nullptr);
  if (var->constructor != nullptr)
    visualizer_ops->release (var->constructor);
  if (is_root (var))
    {
      auto it = std::find (varobj_roots.begin (), varobj_roots.end (), var);
      if (it == varobj_roots.end ())
	emit_warning ("Assertion failed: Could not find varobj \"%s\" in "
		      "root list",
		      var->obj_name.c_str ());
      else
	varobj_roots.erase (it);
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
  return delete_tree (var, only_children);
}

const char *
varobj_obj_name (struct varobj *var)
{
  return var->obj_name.c_str ();
}

std::string
varobj_value_text (struct varobj *var)
{
  if (!tree_valid (var))
    return "";
  return var->print_value;
}

std::string
varobj_value_text_in_format (struct varobj *var,
			     enum varobj_display_format format)
{
  if (!tree_valid (var))
    return "";
  /* A printer's text is always in the object's own format.  */
  if (format == var->format || !changeable_p (var) || var->printer != nullptr
      || var->not_fetched)
    return var->print_value;
  if (!var->has_value)
    return value_text (var, nullptr, format);
  int in_scope;
  struct value *val = value_of (var, &in_scope);
  return value_text (var, val, format);
}

std::string
varobj_type_text (struct varobj *var)
{
  if (!tree_valid (var))
    return "";
  return type_text_of (var->type);
}

int
varobj_type_known (struct varobj *var)
{
  return var->type != nullptr;
}

int
varobj_type_is_aggregate (struct varobj *var)
{
  return var->type != nullptr && is_aggregate (var->type);
}

std::string
varobj_get_path_expr (struct varobj *var)
{
  return varobj_path (var);
}

std::string
varobj_expression_text (struct varobj *var)
{
  std::string name = var->name;
  if (var->root->lang == language_java)
    std::replace (name.begin (), name.end (), '-', '.');
  return name;
}

const char *
varobj_language_name (struct varobj *var)
{
  const char *name = language_name_by_code (var->root->lang);
  if (var->root->lang == language_cplus)
    return "C++";
  if (var->root->lang == language_java)
    return "Java";
  if (var->root->lang == language_ada)
    return "Ada";
  if (name == nullptr || strcmp (name, "c") == 0)
    return "C";
  return name;
}

int
varobj_editable_p (struct varobj *var)
{
  if (!tree_valid (var))
    return 0;
  if (!var->has_value || var->type == nullptr)
    return 0;
  struct type *type = strip_type (var->type);
  switch (TYPE_CODE (type))
    {
    case TYPE_CODE_ARRAY:
    case TYPE_CODE_STRUCT:
    case TYPE_CODE_UNION:
    case TYPE_CODE_FUNC:
    case TYPE_CODE_METHOD:
      return 0;
    default:
      break;
    }
  int in_scope;
  struct value *val = value_of_declared (var, &in_scope);
  return val != nullptr && value_lval_const (val) != not_lval;
}

int
varobj_set_value (struct varobj *var, const char *expression)
{
  int in_scope;
  struct value *target = value_of_declared (var, &in_scope);
  if (target == nullptr)
    return 0;
  root_frame_scope scope (var->root);
  struct value *result = nullptr;
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ERROR, [&] () {
    unsigned int saved_radix = input_radix;
    input_radix = 10;
    try
      {
	struct value *val = parse_and_eval (expression);
	input_radix = saved_radix;
	if (TYPE_CODE (check_typedef (value_type (val))) == TYPE_CODE_ARRAY)
	  val = value_coerce_array_or_function (val);
	result = value_assign (target, val);
      }
    catch (...)
      {
	input_radix = saved_radix;
	throw;
      }
  });
  if (rec.reason < 0 || result == nullptr)
    return 0;
  int changed = install_new_value (var, result, 0);
  var->updated = changed;
  return 1;
}

enum varobj_display_format
varobj_set_display_format (struct varobj *var,
			   enum varobj_display_format format)
{
  if ((int) format < 0 || (int) format > 4)
    format = FORMAT_NATURAL;
  var->format = format;
  if (tree_valid (var) && changeable_p (var) && var->has_value
      && !var->not_fetched)
    {
      int in_scope;
      struct value *val = value_of (var, &in_scope);
      if (val != nullptr)
	var->print_value = value_text (var, val, format);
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

void
varobj_child_range (struct varobj *var, int *from, int *to)
{
  *from = var->from;
  *to = var->to;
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

static struct varobj_update_result
result_for (struct varobj *var)
{
  struct varobj_update_result r;
  r.varobj = var;
  r.type_changed = 0;
  r.children_changed = 0;
  r.changed = 0;
  r.status = VAROBJ_IN_SCOPE;
  return r;
}

/* Whether VAR's language finds that VAL, of NEW_TYPE, has another shape
   than the children VAR has (a record whose variant changed).  */
static bool
lang_mutated (struct varobj *var, struct value *val, struct type *new_type)
{
  const struct lang_varobj_ops *ops = lang_ops (var);
  if (ops == nullptr || ops->value_has_mutated == nullptr
      || var->num_children < 0)
    return false;
  std::vector<const std::string *> names;
  for (struct varobj *c : var->children)
    names.push_back (c != nullptr ? &c->name : nullptr);
  return ops->value_has_mutated (var->name, var->num_children, names, val,
				 new_type)
	 != 0;
}

/* Refresh the children of the visualizer object VAR within the range
   the front end asked for.  */
static void
refresh_dynamic (struct varobj *var, struct varobj_update_result *r)
{
  if (!is_dynamic (var) || !var->children_requested || var->num_children < 0)
    return;
  fetch_dynamic (var, var->to >= 0 ? var->to : var->list_to, r);
}

/* Update the children of VAR (not VAR itself), depth first.  */
static void
update_children (struct varobj *var,
		 std::vector<struct varobj_update_result> &out)
{
  for (struct varobj *child : var->children)
    {
      if (child == nullptr || child->frozen)
	continue;
      struct varobj_update_result r = result_for (child);
      int in_scope;
      struct value *val = value_of (child, &in_scope);
      if (!is_access_child (child))
	{
	  std::string old_type = type_text_of (child->type);
	  struct type *new_type
	    = val != nullptr ? value_type (val) : child->type;
	  if (type_text_of (new_type) != old_type
	      || lang_mutated (child, val, new_type))
	    {
	      delete_tree (child, 1);
	      child->num_children = -1;
	      child->from = child->to = -1;
	      r.type_changed = 1;
	    }
	  child->type = new_type;
	}
      r.changed = install_new_value (child, val, r.type_changed);
      refresh_dynamic (child, &r);
      if (r.changed || r.type_changed || r.children_changed)
	out.push_back (r);
      update_children (child, out);
    }
}

std::vector<struct varobj_update_result>
varobj_update_tree (struct varobj *var, int is_explicit)
{
  std::vector<struct varobj_update_result> out;
  if (var->frozen && !is_explicit)
    return out;
  if (!tree_valid (var))
    {
      struct varobj_update_result r = result_for (var);
      r.status = VAROBJ_INVALID;
      out.push_back (r);
      return out;
    }
  if (!is_root (var))
    {
      /* An explicit update of a child: itself, then its children.  */
      struct varobj_update_result r = result_for (var);
      int in_scope;
      struct value *val = value_of (var, &in_scope);
      r.changed = install_new_value (var, val, 0);
      if (r.changed)
	out.push_back (r);
      update_children (var, out);
      return out;
    }

  struct varobj_update_result r = result_for (var);
  std::string old_type = type_text_of (var->type);
  int in_scope;
  struct value *val = value_of (var, &in_scope);
  if (val != nullptr)
    {
      struct type *new_type = value_type (val);
      if (var->has_value
	  && (type_text_of (new_type) != old_type
	      || lang_mutated (var, val, new_type)))
	{
	  r.type_changed = 1;
	  delete_tree (var, 1);
	  var->num_children = -1;
	  var->from = var->to = -1;
	}
      var->type = new_type;
    }
  r.changed = install_new_value (var, val, r.type_changed);
  refresh_dynamic (var, &r);
  /* A root without a value counts as out of scope, whether its frame is
     gone or its expression could not be evaluated or read.  */
  if (!in_scope || !var->has_value)
    r.status = VAROBJ_NOT_IN_SCOPE;
  if (r.status == VAROBJ_NOT_IN_SCOPE)
    {
      if (r.changed || r.type_changed)
	out.push_back (r);
      return out;
    }
  if (r.changed || r.type_changed || r.children_changed)
    out.push_back (r);
  update_children (var, out);
  return out;
}

void
varobj_for_each_root (void (*function) (struct varobj *, void *), void *data)
{
  std::vector<struct varobj *> roots = varobj_roots;
  for (struct varobj *v : roots)
    function (v, data);
}

int
varobj_is_dynamic_p (struct varobj *var)
{
  return var->printer != nullptr;
}

std::string
varobj_display_hint_text (struct varobj *var)
{
  return var->printer != nullptr ? visualizer_ops->display_hint (var->printer)
				 : std::string ();
}

void
varobj_set_visualizer_expr (struct varobj *var, const char *text)
{
  if (visualizer_ops == nullptr)
    return;
  void *constructor = visualizer_ops->evaluate_constructor (text);
  if (constructor == nullptr)
    return;
  if (var->constructor != nullptr)
    visualizer_ops->release (var->constructor);
  var->constructor = constructor;
  delete_tree (var, 1);
  var->num_children = -1;
  var->from = var->to = -1;
  set_printer (var, nullptr);
  int in_scope;
  struct value *val = value_of (var, &in_scope);
  install_new_value (var, val, 1);
}

void
varobj_enable_pretty_printing (void)
{
  varobj_pretty_printing = 1;
}

/* Forget the types of VAR's tree, which belong to symbol tables that
   are being thrown away.  */
static void
forget_types (struct varobj *var)
{
  var->type = nullptr;
  for (struct varobj *child : var->children)
    if (child != nullptr)
      forget_types (child);
}

void
varobj_invalidate_all (void)
{
  std::vector<struct varobj *> roots = varobj_roots;
  for (struct varobj *var : roots)
    {
      if (var->root->floating || !var->root->needs_frame)
	{
	  struct varobj *fresh = nullptr;
	  struct exception_record rec;
	  catch_exceptions_run (&rec, EXC_MASK_ERROR, [&] () {
	    fresh = make_root (var->root->exp.c_str (), 0, USE_CURRENT_FRAME,
			       false);
	  });
	  if (fresh != nullptr)
	    {
	      fresh->obj_name = var->obj_name;
	      fresh->root->floating = var->root->floating;
	      fresh->format = var->format;
	      varobj_delete (var, 0);
	      varobj_table[fresh->obj_name] = fresh;
	      varobj_roots.insert (varobj_roots.begin (), fresh);
	      continue;
	    }
	}
      var->root->is_valid = 0;
      forget_types (var);
    }
}

/* Called when the symbol tables are reset.  */
void
varobjs_invalidate (void)
{
  varobj_invalidate_all ();
}

int
varobj_debug_enabled (void)
{
  return varobj_debug != 0;
}

static void
show_varobj_debug (struct ui_file *file, int, struct cmd_list_element *,
		   const char *value)
{
  stream_printf (file, "Varobj debugging is %s.\n", value);
}

void
_initialize_varobj (void)
{
  (void) varobj_pretty_printing;
  install_setshow_zuinteger_cmd (
    "varobj", COMMAND_MAINTENANCE, &varobj_debug, "Set varobj debugging.",
    "Show varobj debugging.", "When non-zero, varobj debugging is enabled.",
    nullptr, show_varobj_debug, &set_debug_commands, &show_debug_commands);
}
