/* Variable objects of Ada expressions: array elements named by their
   index images, record components with parent components flattened and
   compiler-made components hidden, and the object an access value or an
   array descriptor designates as "NAME.all".  */
#include "varobj.h"
#include "ada-lang.h"
#include "keztypes.h"
#include "value.h"
#include "utils.h"
#include "exceptions.h"

#include <algorithm>
#include <cstring>

namespace
{

/* A parent as the operations see it: its value (possibly null) and its
   type.  */
struct ada_pair
{
  struct value *value;
  struct type *type;
};

/* What describing a child gives.  */
struct ada_child
{
  std::string name;
  struct value *value = nullptr;
  struct type *type = nullptr;
  // Filled in only when the caller passes a parent path, and empty otherwise.
  std::string path;
};

/* Run FN, turning an error into a false answer.  */
template <typename F>
bool
ada_varobj_try (F fn)
{
  // FN usually assigns to variables it captured by reference, and an assignment made before the
  // error stays in force. Callers therefore either test the answer or start from a value that is
  // still right after a failure. A negative reason stands for a caught error.
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ERROR, fn);
  return rec.reason >= 0;
}

// Brings P to the form the rest of the code expects: references removed, the value in its fixed
// form, constrained packed arrays unpacked. Counting and describing children both start with this
// step, so they look at the same parent.
void
ada_varobj_decode (ada_pair *p)
{
  if (p->value != nullptr)
    {
      struct value *v = p->value;
      if (!ada_varobj_try ([&] () {
	    v = ada_value_fixed_form (value_deref_reference (v));
	    struct type *t = check_typedef (value_type (v));
	    if (ada_type_is_constrained_packed (t)
		&& TYPE_CODE (t) != TYPE_CODE_PTR)
	      v = ada_packed_array_decode (v);
	  }))
	v = nullptr;
      // After an error the value is dropped but the declared type is kept, so the parent can still
      // be described from its type alone.
      p->value = v;
      if (v != nullptr)
	p->type = value_type (v);
    }
  if (p->type != nullptr)
    {
      // With a value, the packed array was already decoded above, so the type is decoded here only
      // when there is no value. A null result leaves the packed type in place.
      struct type *t = check_typedef (p->type);
      if (TYPE_CODE (t) == TYPE_CODE_REF)
	p->type = TYPE_TARGET_TYPE (t);
      else if (p->value == nullptr && ada_type_is_constrained_packed (t)
	       && TYPE_CODE (t) != TYPE_CODE_PTR)
	{
	  struct type *decoded = ada_packed_array_type_decode (t);
	  if (decoded != nullptr)
	    p->type = decoded;
	}
    }
}

bool
is_record (struct type *type)
{
  return TYPE_CODE (type) == TYPE_CODE_STRUCT
	 || TYPE_CODE (type) == TYPE_CODE_UNION;
}

/* Dereference P: the array a descriptor, fat or thin, designates, or
   the target of a pointer (with its value when the pointer is not
   null).  */
ada_pair
ada_varobj_ind (const ada_pair &p)
{
  struct type *type = check_typedef (p.type);
  ada_pair out = { nullptr, nullptr };
  if (ada_is_array_descriptor_type (type))
    {
      struct type *data = ada_is_fat_pointer_type (type)
			    ? check_typedef (TYPE_FIELD_TYPE (type, 0))
			    : ada_thin_data_type (type);
      // The data part may be a pointer to the array or the array type itself; either way the
      // result is the array type. It stands as the answer, with a null value, if there is no
      // object or reading the descriptor fails.
      out.type
	= TYPE_CODE (data) == TYPE_CODE_PTR ? TYPE_TARGET_TYPE (data) : data;
      if (p.value != nullptr)
	{
	  struct value *v = nullptr;
	  if (ada_varobj_try ([&] () { v = ada_descriptor_array (p.value); }))
	    {
	      out.value = v;
	      out.type = value_type (v);
	    }
	}
      return out;
    }
  // The declared target type is the fallback for a null pointer, a missing value or a failed read.
  out.type = TYPE_TARGET_TYPE (type);
  if (p.value != nullptr)
    {
      struct value *v = nullptr;
      if (ada_varobj_try ([&] () {
	    // A null pointer is not an error: v stays null and the child is still shown, with a type
	    // but no value.
	    if (value_to_address (p.value) != 0)
	      {
		v = value_dereference (p.value);
		// The contents are fetched inside the guarded call, so that unreadable memory is caught
		// here instead of raising an error later when the value is used.
		if (value_lazy (v))
		  value_fetch_lazy (v);
	      }
	  })
	  && v != nullptr)
	{
	  out.value = v;
	  out.type = value_type (v);
	}
    }
  return out;
}

/* Look through a pointer to a record, and take a tagged record as the
   type its tag names.  */
void
ada_varobj_adjust (ada_pair *p)
{
  // An access to a record thus shows the components directly, without an intermediate ".all"
  // level. Array descriptors are themselves laid out as records, so without the two exclusions a
  // pointer to one would be opened up into the descriptor's own fields.
  struct type *type = check_typedef (p->type);
  if (TYPE_CODE (type) == TYPE_CODE_PTR
      && is_record (check_typedef (TYPE_TARGET_TYPE (type)))
      && !ada_is_fat_pointer_type (check_typedef (TYPE_TARGET_TYPE (type)))
      && !ada_type_is_thin_pointer (TYPE_TARGET_TYPE (type)))
    *p = ada_varobj_ind (*p);
  // The tag is stored in the object, so this needs a value. If the lookup fails, the declared view
  // is kept.
  if (p->value != nullptr && ada_is_tagged_record (p->type))
    {
      struct value *v = p->value;
      if (ada_varobj_try ([&] () { v = ada_tag_actual_value (v); }))
	{
	  p->value = v;
	  p->type = value_type (v);
	}
    }
}

/* Fields that are not shown: compiler-made ones ("_tag", "_controller",
   ...) and static members.  */
bool
ada_is_ignored_field (struct type *type, int i)
{
  const char *name = TYPE_FIELD_NAME (type, i);
  if (name == nullptr || *name == '\0')
    return true;
  if (field_is_static_member (&TYPE_FIELD (type, i)))
    return true;
  // The parent part also starts with an underscore but has to pass, because its components are
  // spliced into those of the extension.
  return name[0] == '_' && strcmp (name, "_parent") != 0;
}

/* A field whose components stand in for it: the parent part of a type
   extension.  */
bool
ada_is_wrapper_field (struct type *type, int i)
{
  // The name goes to strcmp unchecked, so callers must first rule out unnamed fields with
  // ada_is_ignored_field, as both record loops do.
  return strcmp (TYPE_FIELD_NAME (type, i), "_parent") == 0;
}

/* A variant part: a union of the alternatives of a record.  */
bool
ada_is_variant_part (struct type *type, int i)
{
  // Only the type of the field decides, not its name. Both record loops pass over such a field
  // without using up an index.
  return TYPE_CODE (check_typedef (TYPE_FIELD_TYPE (type, i)))
	 == TYPE_CODE_UNION;
}

// Declared early because the two counting functions call each other: a record asks for the count
// of its parent part, and that part may be a record again.
int ada_varobj_get_number_of_children (ada_pair p);

/* Whether the bounds of the array TYPE are constants (those of an
   unconstrained array seen without an object are not).  */
bool
ada_bounds_known (struct type *type)
{
  struct type *range = TYPE_INDEX_TYPE (type);
  if (range == nullptr)
    return false;
  // An index type that is not a range, such as an enumeration, carries its own fixed set of
  // values, so its bounds count as known.
  range = check_typedef (range);
  if (TYPE_CODE (range) != TYPE_CODE_RANGE)
    return true;
  return TYPE_LOW_BOUND_KIND (range) == BOUND_CONST
	 && TYPE_HIGH_BOUND_KIND (range) == BOUND_CONST;
}

// Counts children from the type alone. The rules for skipping and splicing must stay the same as
// in ada_varobj_describe_struct_child, or an index below this count could miss its child. Example:
// a record with _parent (holding _tag, x and y) and z gives 2 + 1 = 3.
int
ada_varobj_struct_children (struct type *type)
{
  type = check_typedef (type);
  kez_assert_as (is_record (type), nullptr,
		 "TYPE_CODE (parent_type) == TYPE_CODE_STRUCT "
		 "|| TYPE_CODE (parent_type) == TYPE_CODE_UNION");
  int n = 0;
  for (int i = 0; i < TYPE_NFIELDS (type); i++)
    {
      if (ada_is_ignored_field (type, i))
	continue;
      struct type *ft = TYPE_FIELD_TYPE (type, i);
      if (ada_is_wrapper_field (type, i))
	n += ada_is_tagged_record (ft)
	       ? ada_varobj_struct_children (ft)
	       : ada_varobj_get_number_of_children ({ nullptr, ft });
      else if (!ada_is_variant_part (type, i))
	n++;
    }
  return n;
}

// Decodes and adjusts its own copy of P, then decides by kind: one child for a descriptor or
// pointer, one per element for an array, the visible components for a record, and none for scalars
// or a parent without a type.
int
ada_varobj_get_number_of_children (ada_pair p)
{
  ada_varobj_decode (&p);
  if (p.type == nullptr)
    return 0;
  ada_varobj_adjust (&p);
  struct type *type = check_typedef (p.type);
  // Has to come before the switch: a fat pointer is laid out as a record and would otherwise be
  // counted by its fields.
  if (ada_is_fat_pointer_type (type))
    return 1;
  switch (TYPE_CODE (type))
    {
    case TYPE_CODE_ARRAY:
      {
	LONGEST lo, hi;
	// Bounds that are not constant are rejected before they are read. The array then counts as
	// empty, and a warning is given.
	if (!ada_bounds_known (type) || !array_type_bounds (type, &lo, &hi))
	  {
	    emit_warning ("unable to get bounds of array, assuming null "
			  "array");
	    return 0;
	  }
	// Bounds 3 .. 7 give 5 children; 1 .. 0, the usual null range, gives 0.
	return hi < lo ? 0 : (int) (hi - lo + 1);
      }
    case TYPE_CODE_STRUCT:
    case TYPE_CODE_UNION:
      return ada_varobj_struct_children (type);
    case TYPE_CODE_PTR:
      {
	// Pointers to records were mostly replaced by the record in ada_varobj_adjust. What is left
	// has the single child ".all", unless the target is void or a function and has no contents to
	// show.
	struct type *target = check_typedef (TYPE_TARGET_TYPE (type));
	if (TYPE_CODE (target) == TYPE_CODE_VOID
	    || TYPE_CODE (target) == TYPE_CODE_FUNC)
	  return 0;
	return 1;
      }
    default:
      return 0;
    }
}

/* The image of VAL as a value of the discrete type TYPE: enumeration
   literals by name.  */
std::string
ada_index_image (struct type *type, LONGEST val)
{
  // A subrange holds bounds but no literals, so the type it was derived from is used. An
  // enumeration value that matches no literal falls through to the plain decimal form at the end.
  type = check_typedef (type);
  if (TYPE_CODE (type) == TYPE_CODE_RANGE && TYPE_TARGET_TYPE (type))
    type = check_typedef (TYPE_TARGET_TYPE (type));
  if (TYPE_CODE (type) == TYPE_CODE_ENUM)
    for (int i = 0; i < TYPE_NFIELDS (type); i++)
      if (TYPE_FIELD_ENUMVAL (type, i) == val)
	return ada_enum_literal_text (TYPE_FIELD_NAME (type, i));
  if (TYPE_CODE (type) == TYPE_CODE_BOOL)
    return val != 0 ? "true" : "false";
  // For example 65 gives 'A', quotes included.
  if (TYPE_CODE (type) == TYPE_CODE_CHAR)
    return string_printf ("'%c'", (int) val);
  return plongest (val);
}

void ada_varobj_describe_child (ada_pair p, const std::string &parent_name,
				const std::string *parent_path, int index,
				ada_child *out);

/* Child INDEX of the record P; *COUNTED collects the children of the
   fields passed.  Returns whether the child was found.  */
bool
ada_varobj_describe_struct_child (ada_pair p, const std::string &parent_name,
				  const std::string *parent_path, int index,
				  ada_child *out)
{
  struct type *type = check_typedef (p.type);
  kez_assert_as (is_record (type), nullptr,
		 "TYPE_CODE (parent_type) == TYPE_CODE_STRUCT");
  // Holds the number of children supplied by the fields before field i, so the current field
  // begins at that index.
  int counted = 0;
  for (int i = 0; i < TYPE_NFIELDS (type); i++)
    {
      if (ada_is_ignored_field (type, i))
	continue;
      struct type *ft = TYPE_FIELD_TYPE (type, i);
      if (ada_is_wrapper_field (type, i))
	{
	  // Starts without a value, so if the parent part cannot be read its components are still
	  // described from the type.
	  ada_pair inner = { nullptr, ft };
	  if (p.value != nullptr)
	    ada_varobj_try ([&] () {
	      inner.value = value_field_at (p.value, i);
	      inner.type = value_type (inner.value);
	    });
	  bool tagged = ada_is_tagged_record (ft);
	  int n = tagged ? ada_varobj_struct_children (ft)
			 : ada_varobj_get_number_of_children (inner);
	  // The parent part covers indexes counted up to counted + n - 1. With n = 2 and index 3, the
	  // part is passed, counted becomes 2, and the second plain field after it is chosen.
	  if (index < counted + n)
	    {
	      // A tagged parent part must not go through ada_varobj_describe_child. That would adjust
	      // it by its tag, which names the type of the whole object, and the walk would start over
	      // from the full record. Name and path are passed on unchanged, so inherited components
	      // appear to belong directly to the extension.
	      if (tagged)
		return ada_varobj_describe_struct_child (
		  inner, parent_name, parent_path, index - counted, out);
	      ada_varobj_describe_child (inner, parent_name, parent_path,
					 index - counted, out);
	      return true;
	    }
	  counted += n;
	  continue;
	}
      if (ada_is_variant_part (type, i))
	continue;
      if (counted == index)
	{
	  const char *fname = TYPE_FIELD_NAME (type, i);
	  // Only the leading part of the field name is shown, and the path below uses the same length,
	  // so both agree.
	  int len = ada_name_prefix_length (fname);
	  out->name.assign (fname, len);
	  out->type = ft;
	  if (p.value != nullptr)
	    ada_varobj_try ([&] () {
	      out->value = value_field_at (p.value, i);
	      if (value_lazy (out->value))
		value_fetch_lazy (out->value);
	      // Once the component has been read, the type of its value replaces the declared one.
	      out->type = value_type (out->value);
	    });
	  // The parent path is put in parentheses so that any expression can stand there: parent "r"
	  // and field "x" give "(r).x".
	  if (parent_path != nullptr)
	    out->path
	      = string_printf ("(%s).%.*s", parent_path->c_str (), len, fname);
	  return true;
	}
      counted++;
    }
  // Reached when INDEX is not below the number of children, so callers have to stay within the
  // count.
  raise_internal_error (__FILE__, __LINE__, "%s: %s",
			"ada_varobj_describe_struct_child",
			"unexpected code path");
}

void
ada_varobj_describe_child (ada_pair p, const std::string &parent_name,
			   const std::string *parent_path, int index,
			   ada_child *out)
{
  ada_varobj_decode (&p);
  out->name = "???";
  if (p.type == nullptr)
    return;
  ada_varobj_adjust (&p);
  struct type *type = check_typedef (p.type);
  if (ada_is_fat_pointer_type (type) || TYPE_CODE (type) == TYPE_CODE_PTR)
    {
      // There is just one child here, so INDEX is not consulted. Parent "p" gives the name "p.all"
      // and the path "(p).all".
      ada_pair target = ada_varobj_ind (p);
      out->name = parent_name + ".all";
      out->value = target.value;
      out->type = target.type;
      if (parent_path != nullptr)
	out->path = string_printf ("(%s).all", parent_path->c_str ());
      return;
    }
  if (TYPE_CODE (type) == TYPE_CODE_ARRAY)
    {
      struct type *index_type = TYPE_INDEX_TYPE (type);
      LONGEST lo = 0, hi = 0;
      if (index_type != nullptr)
	discrete_type_bounds (index_type, &lo, &hi);
      // INDEX counts from zero whereas the array starts at its own lower bound: for 3 .. 7, child
      // 0 is named "3" and child 4 is named "7".
      LONGEST real = lo + index;
      out->name = ada_index_image (index_type, real);
      out->type = TYPE_TARGET_TYPE (type);
      if (p.value != nullptr)
	ada_varobj_try ([&] () {
	  out->value = ada_element_at (p.value, real);
	  if (value_lazy (out->value))
	    value_fetch_lazy (out->value);
	  out->type = value_type (out->value);
	});
      if (parent_path != nullptr)
	{
	  // Subranges may be nested and may have no name of their own, so all range layers are removed
	  // to reach a type that can be named in the path.
	  struct type *base = index_type;
	  while (base != nullptr
		 && TYPE_CODE (check_typedef (base)) == TYPE_CODE_RANGE
		 && TYPE_TARGET_TYPE (check_typedef (base)) != nullptr)
	    base = TYPE_TARGET_TYPE (check_typedef (base));
	  struct type *cbase
	    = base != nullptr ? check_typedef (base) : nullptr;
	  const char *tname = cbase != nullptr ? TYPE_NAME (cbase) : nullptr;
	  // An enumeration literal can belong to several types in Ada, so it is qualified with its
	  // type to keep the expression unambiguous, as in "(a)(color'(red))". Other indexes are
	  // written plainly, as in "(a)(3)".
	  if (cbase != nullptr && tname != nullptr
	      && (TYPE_CODE (cbase) == TYPE_CODE_ENUM
		  || TYPE_CODE (cbase) == TYPE_CODE_BOOL))
	    {
	      std::string decoded = ada_name_decode (tname);
	      int len = ada_name_prefix_length (decoded.c_str ());
	      out->path
		= string_printf ("(%s)(%.*s'(%s))", parent_path->c_str (), len,
				 decoded.c_str (), out->name.c_str ());
	    }
	  else
	    out->path = string_printf ("(%s)(%s)", parent_path->c_str (),
				       out->name.c_str ());
	}
      return;
    }
  if (TYPE_CODE (type) == TYPE_CODE_STRUCT)
    {
      ada_varobj_describe_struct_child (p, parent_name, parent_path, index,
					out);
      return;
    }
}

// The child operations below all go through this function and pick one member of the result, so
// each call describes the child afresh. A null PARENT_PATH skips building the path.
ada_child
describe (struct value *value, struct type *type,
	  const std::string &parent_name, const std::string *parent_path,
	  int index)
{
  ada_child out;
  ada_varobj_describe_child ({ value, type }, parent_name, parent_path, index,
			     &out);
  return out;
}

/* Whether TYPE is an array of characters.  */
bool
ada_is_string_type (struct type *type)
{
  type = check_typedef (type);
  if (TYPE_CODE (type) != TYPE_CODE_ARRAY)
    return false;
  struct type *elt = check_typedef (TYPE_TARGET_TYPE (type));
  return TYPE_CODE (elt) == TYPE_CODE_CHAR;
}

int
ada_number_of_children (struct value *value, struct type *type)
{
  return ada_varobj_get_number_of_children ({ value, type });
}

std::string
ada_name_of_variable (const std::string &name)
{
  return name;
}

std::string
ada_name_of_child (struct value *value, struct type *type,
		   const std::string &parent_name, int index)
{
  return describe (value, type, parent_name, nullptr, index).name;
}

std::string
ada_path_expr_of_child (struct value *value, struct type *type,
			const std::string &parent_name,
			const std::string &parent_path, int index)
{
  return describe (value, type, parent_name, &parent_path, index).path;
}

struct value *
ada_value_of_child (struct value *value, struct type *type,
		    const std::string &parent_name, int index)
{
  return describe (value, type, parent_name, nullptr, index).value;
}

struct type *
ada_type_of_child (struct value *value, struct type *type,
		   const std::string &parent_name, int index)
{
  return describe (value, type, parent_name, nullptr, index).type;
}

// Composite values give a summary instead of their contents: "{...}" for a record and the element
// count for an array. A string in the natural format has its text added after the count.
std::string
ada_value_of_variable (struct value *value, struct type *type,
		       enum varobj_display_format format)
{
  ada_pair p = { value, type };
  ada_varobj_decode (&p);
  if (p.type == nullptr)
    return "";
  struct type *t = check_typedef (p.type);
  // A fat pointer is laid out as a record but is shown as an access value, so it has to get past
  // this test.
  if (is_record (t) && !ada_is_fat_pointer_type (t))
    return "{...}";
  if (TYPE_CODE (t) == TYPE_CODE_ARRAY)
    {
      int n = ada_varobj_get_number_of_children (p);
      if (p.value != nullptr && ada_is_string_type (t)
	  && format == FORMAT_NATURAL)
	return string_printf (
	  "[%d] %s", n,
	  varobj_formatted_value_text (p.value, format).c_str ());
      return string_printf ("[%d]", n);
    }
  // Without a value a scalar or pointer has nothing to format, unlike the summaries above, which
  // need only the type.
  if (p.value == nullptr)
    return "";
  return varobj_formatted_value_text (p.value, format);
}

int
ada_value_is_changeable_p (struct type *type)
{
  if (type == nullptr)
    return 0;
  struct type *t = check_typedef (type);
  if (TYPE_CODE (t) == TYPE_CODE_REF)
    t = check_typedef (TYPE_TARGET_TYPE (t));
  // Fat pointers and strings are tested first because the last line would reject them as a record
  // and an array. Their text can change while their children stay the same, whereas other
  // composites show only a summary.
  if (ada_is_fat_pointer_type (t) || ada_is_string_type (t))
    return 1;
  return !(is_record (t) || TYPE_CODE (t) == TYPE_CODE_ARRAY);
}

// The children must be rebuilt if their number or any compared name differs. Names catch what the
// count misses: an array going from 1 .. 3 to 2 .. 4 still has three children, but the first is
// now "2" instead of "1".
int
ada_value_has_mutated (const std::string &name, int known_count,
		       const std::vector<const std::string *> &child_names,
		       struct value *new_value, struct type *new_type)
{
  // Comparing the counts first also guarantees that the indexes used below exist in the new value;
  // describing a record child out of range is an internal error.
  if (ada_varobj_get_number_of_children ({ new_value, new_type })
      != known_count)
    return 1;
  // The list of names may be shorter than the count, and a null entry in it is skipped instead of
  // compared.
  int n = std::min<int> (known_count, (int) child_names.size ());
  for (int i = 0; i < n; i++)
    if (child_names[i] != nullptr
	&& describe (new_value, new_type, name, nullptr, i).name
	     != *child_names[i])
      return 1;
  return 0;
}

} // namespace

// The entries are matched by position, so their order must follow the members of struct
// lang_varobj_ops.
const struct lang_varobj_ops ada_varobj_ops = {
  ada_number_of_children, ada_name_of_variable,	     ada_name_of_child,
  ada_path_expr_of_child, ada_value_of_child,	     ada_type_of_child,
  ada_value_of_variable,  ada_value_is_changeable_p, ada_value_has_mutated,
};
