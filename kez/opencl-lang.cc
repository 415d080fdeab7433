/* OpenCL C: the language record "opencl", its scalar and vector types,
   vector component access (lvalues over the components of a vector),
   scalar-to-vector widening, and the element-wise comparison, logical and
   conditional operators.  Parsing and printing are C's.  */

#include "defs.h"
#include "init.h"

#include "c-lang.h"
#include "doublest.h"
#include "expression.h"
#include "findvar.h"
#include "frame-values.h"
#include "kezarch.h"
#include "kezarch-defaults.h"
#include "keztypes.h"
#include "language.h"
#include "language-setting.h"
#include "symtab.h"
#include "ui-file.h"
#include "utils.h"
#include "valprint.h"
#include "value.h"

#include <cstring>
#include <string>
#include <vector>

/* ------------------------------------------------------------------ */
/* The type table.  */

enum
{
  // Each scalar takes a run of six slots, itself and then its vectors of 2, 3, 4, 8 and 16
  // elements, and ten further types follow. That gives 11 * 6 + 10 = 76 entries.
  opencl_scalar_count = 11,
  opencl_vector_kinds = 6,
  opencl_type_count = opencl_scalar_count * opencl_vector_kinds + 10
};

static const struct kezarch_data_key *opencl_type_data;

// Builds one architecture's type table and ends it with a null pointer, which
// opencl_vector_type_find needs in order to stop. The order matters: opencl_primitive_types_fill
// picks char and int by index, so a scalar inserted before int would shift that index.
static void *
opencl_builtin_types_init (struct kezarch *arch)
{
  struct type **types = (struct type **) kezarch_obstack_zalloc (
    arch, (opencl_type_count + 1) * sizeof (struct type *));
  static const struct
  {
    const char *name;
    enum type_code code;
    int bits;
    int is_unsigned;
    const struct floatformat **format;
  } scalars[opencl_scalar_count] = {
    { "char", TYPE_CODE_INT, 8, 0, nullptr },
    { "uchar", TYPE_CODE_INT, 8, 1, nullptr },
    { "short", TYPE_CODE_INT, 16, 0, nullptr },
    { "ushort", TYPE_CODE_INT, 16, 1, nullptr },
    { "int", TYPE_CODE_INT, 32, 0, nullptr },
    { "uint", TYPE_CODE_INT, 32, 1, nullptr },
    { "long", TYPE_CODE_INT, 64, 0, nullptr },
    { "ulong", TYPE_CODE_INT, 64, 1, nullptr },
    { "half", TYPE_CODE_FLT, 16, 0, floatformats_ieee_half },
    { "float", TYPE_CODE_FLT, 32, 0, floatformats_ieee_single },
    { "double", TYPE_CODE_FLT, 64, 0, floatformats_ieee_double },
  };
  // A change to this list needs the same change in opencl_vector_kinds, which is one more than the
  // number of counts.
  static const int counts[] = { 2, 3, 4, 8, 16 };
  int n = 0;
  for (const auto &s : scalars)
    {
      struct type *scalar
	= s.code == TYPE_CODE_INT
	    ? arch_integer_type_new (arch, s.bits, s.is_unsigned, s.name)
	    : arch_float_type (arch, s.bits, s.name, s.format);
      types[n++] = scalar;
      for (int count : counts)
	{
	  struct type *vector = vector_type_new (scalar, count);
	  /* A three-element vector is stored as long as a four-element
	     one.  */
	  if (count == 3)
	    TYPE_LENGTH (vector) = 4 * TYPE_LENGTH (scalar);
	  std::string name = std::string (s.name) + std::to_string (count);
	  // The type keeps the pointer to its name while the std::string dies with this loop pass, so
	  // the name is copied into the architecture's storage. The extra zeroed byte is the
	  // terminator, which the memcpy leaves out.
	  char *copy
	    = (char *) kezarch_obstack_zalloc (arch, name.size () + 1);
	  memcpy (copy, name.c_str (), name.size ());
	  TYPE_NAME (vector) = copy;
	  types[n++] = vector;
	}
    }
  int ptr_bit = kezarch_ptr_bit (arch);
  types[n++] = arch_bool_type_new (arch, 8, 1, "bool");
  types[n++] = arch_integer_type_new (arch, 8, 1, "unsigned char");
  types[n++] = arch_integer_type_new (arch, 16, 1, "unsigned short");
  types[n++] = arch_integer_type_new (arch, 32, 1, "unsigned int");
  types[n++] = arch_integer_type_new (arch, 64, 1, "unsigned long");
  types[n++] = arch_integer_type_new (arch, ptr_bit, 1, "size_t");
  types[n++] = arch_integer_type_new (arch, ptr_bit, 0, "ptrdiff_t");
  types[n++] = arch_integer_type_new (arch, ptr_bit, 0, "intptr_t");
  types[n++] = arch_integer_type_new (arch, ptr_bit, 1, "uintptr_t");
  types[n++] = arch_type_new (arch, TYPE_CODE_VOID, 1, "void");
  kez_assert (n == opencl_type_count);
  types[n] = nullptr;
  return types;
}

static struct type **
opencl_builtin_types (struct kezarch *arch)
{
  return (struct type **) kezarch_data (arch, opencl_type_data);
}

static void
opencl_primitive_types_fill (struct kezarch *arch,
			     struct language_arch_info *info)
{
  struct type **types = opencl_builtin_types (arch);
  info->primitive_types = types;
  info->string_char_type = types[0];
  info->bool_type_symbol = "int";
  // Scalar k sits at slot k * 6, so 4 * 6 = 24 is int, the type that bool_type_symbol names.
  info->bool_type_default = types[4 * opencl_vector_kinds];
}

/* The table's vector of N elements of the given kind, or null.  */
static struct type *
opencl_vector_type_find (struct kezarch *arch, enum type_code code,
			 unsigned int el_length, int is_unsigned, int n)
{
  // A bad size raises an error, while null is kept for a valid size whose element kind the table
  // lacks. Callers treat that null differently: create_value makes a new type,
  // signed_result_vector raises an error.
  if (n != 2 && n != 3 && n != 4 && n != 8 && n != 16)
    raise_error ("Invalid OpenCL vector size: %d", n);
  /* A three-element vector is as long as a four-element one.  */
  unsigned int length = (n == 3 ? 4 : n) * el_length;
  for (struct type **t = opencl_builtin_types (arch); *t != nullptr; ++t)
    {
      struct type *type = *t;
      LONGEST low, high;
      if (TYPE_CODE (type) != TYPE_CODE_ARRAY || !TYPE_VECTOR (type)
	  || !array_type_bounds (type, &low, &high))
	continue;
      struct type *elt = check_typedef (TYPE_TARGET_TYPE (type));
      // The stored length is compared as well as the element count. For three ints the wanted
      // length is 4 * 4 = 16 bytes, which is what the table's int3 has.
      if (high - low + 1 == n && TYPE_CODE (elt) == code
	  && (int) TYPE_UNSIGNED (elt) == (is_unsigned != 0)
	  && TYPE_LENGTH (elt) == el_length && TYPE_LENGTH (type) == length)
	return type;
    }
  return nullptr;
}

/* ------------------------------------------------------------------ */
/* Component values.  */

struct opencl_component_closure
{
  int refc;
  int n;
  // indices[i] is the element of val that component i stands for; for v.zx the list is 2, 0.
  int *indices;
  // The closure holds its own reference, so the source vector lives at least as long as the
  // component values made from it.
  struct value *val;
};

// The index list is copied because create_value is handed the storage of a std::vector local to
// opencl_component_ref, which is gone by the time the value is read. The initial count of one
// belongs to the value that create_value makes next.
static struct opencl_component_closure *
component_closure_new (int n, const int *indices, struct value *val)
{
  auto *c = (struct opencl_component_closure *) mem_alloc_checked (
    sizeof (struct opencl_component_closure));
  c->refc = 1;
  c->n = n;
  c->indices = (int *) mem_alloc_checked (n * sizeof (int));
  memcpy (c->indices, indices, n * sizeof (int));
  value_add_ref (val);
  c->val = val;
  return c;
}

// Copies of a component value share one closure, so a write through a copy reaches the same source
// elements.
static void *
component_closure_copy (const struct value *v)
{
  auto *c = (struct opencl_component_closure *) value_computed_closure (v);
  ++c->refc;
  return c;
}

static void
component_closure_free (struct value *v)
{
  auto *c = (struct opencl_component_closure *) value_computed_closure (v);
  // The source reference, the index list and the closure go together, and only when the last value
  // sharing them is freed.
  if (--c->refc == 0)
    {
      value_free (c->val);
      mem_free (c->indices);
      mem_free (c);
    }
}

static void
vector_bounds (struct type *type, LONGEST *low, LONGEST *high)
{
  if (!array_type_bounds (type, low, high))
    raise_error ("Could not determine the vector bounds");
}

// Gathers the selected source elements into v. For v.zx on an int4, source bytes 8 to 11 go to
// bytes 0 to 3 of the result, and source bytes 0 to 3 go to bytes 4 to 7.
static void
lval_func_read (struct value *v)
{
  auto *c = (struct opencl_component_closure *) value_computed_closure (v);
  struct type *type = check_typedef (value_type (v));
  struct type *eltype = check_typedef (TYPE_TARGET_TYPE (type));
  LONGEST low, high;
  vector_bounds (type, &low, &high);
  int offset = value_offset (v);
  int elsize = TYPE_LENGTH (eltype);
  // The value's offset is in bytes. Dividing it by the element size gives a position in the index
  // list, which makes sense only on an element boundary.
  kez_assert (offset % elsize == 0);
  int first = offset / elsize;
  int n = first + (int) (high - low + 1);
  kez_assert (n <= c->n);
  const kez_byte *source = value_contents_fetched (c->val);
  kez_byte *dest = value_contents_raw_ptr (v);
  for (int j = 0, i = first; i < n; ++i, ++j)
    memcpy (dest + j * elsize, source + c->indices[i] * elsize, elsize);
}

static void
lval_func_write (struct value *v, struct value *fromval)
{
  // The loop makes two temporary values per component; freeing back to this mark keeps them from
  // piling up on the value chain.
  struct value *mark = value_chain_mark ();
  auto *c = (struct opencl_component_closure *) value_computed_closure (v);
  struct type *type = check_typedef (value_type (v));
  struct type *eltype = check_typedef (TYPE_TARGET_TYPE (type));
  LONGEST low, high;
  vector_bounds (type, &low, &high);
  int offset = value_offset (v);
  int elsize = TYPE_LENGTH (eltype);
  kez_assert (offset % elsize == 0);
  int first = offset / elsize;
  int n = first + (int) (high - low + 1);
  // Reading asserts this bound, but writing stops at it: components beyond the index list are not
  // stored.
  if (n > c->n)
    n = c->n;
  const kez_byte *contents = value_contents_fetched (fromval);
  for (int i = first, j = 0; i < n; ++i, ++j)
    {
      struct value *from_elt = value_new (eltype);
      memcpy (value_contents_raw_ptr (from_elt), contents + j * elsize,
	      elsize);
      struct value *to_elt = value_subscript_checked (c->val, c->indices[i]);
      value_assign (to_elt, from_elt);
    }
  value_free_back_to_mark (mark);
}

/* Whether every component that the bit range covers passes TEST on the
   source vector.  */
static int
components_check (const struct value *v, LONGEST offset, LONGEST length,
		  int (*test) (const struct value *, LONGEST, LONGEST))
{
  auto *c = (struct opencl_component_closure *) value_computed_closure (v);
  struct type *eltype
    = check_typedef (TYPE_TARGET_TYPE (check_typedef (value_type (v))));
  // Offset and length are in bits, so the element size is too. With 32-bit elements, offset 32 and
  // length 64 give start 1 and end 3, that is components 1 and 2.
  LONGEST elsize = (LONGEST) TYPE_LENGTH (eltype) * 8;
  LONGEST startrest = offset % elsize;
  LONGEST start = offset / elsize;
  LONGEST endrest = (offset + length) % elsize;
  LONGEST end = (offset + length) / elsize;
  // A range that ends inside a component still includes it: offset 32 and length 40 end at bit 72,
  // so end goes from 2 to 3.
  if (endrest)
    end++;
  // A range reaching past the last component fails here, before indices could be read out of
  // bounds.
  if (end > c->n)
    return 0;
  for (LONGEST i = start; i < end; i++)
    {
      LONGEST comp_offset = (i == start) ? startrest : 0;
      LONGEST comp_length = (i == end) ? endrest : elsize;
      // Neighbouring components need not be neighbours in the source, so each is translated and
      // tested by itself. Component 0 of v.zx on an int4 starts at source bit 64.
      if (!test (c->val, c->indices[i] * elsize + comp_offset, comp_length))
	return 0;
    }
  return 1;
}

static int
opencl_component_bits_valid (const struct value *v, LONGEST offset,
			     LONGEST length)
{
  return components_check (v, offset, length, value_bits_are_valid);
}

static int
opencl_component_synthetic_pointer_test (const struct value *v, LONGEST offset,
					 LONGEST length)
{
  return components_check (v, offset, length,
			   value_bits_are_synthetic_pointer);
}

// One component with valid bits is enough here, whereas components_check fails on the first one
// that does not pass.
static int
opencl_component_any_valid (const struct value *v)
{
  auto *c = (struct opencl_component_closure *) value_computed_closure (v);
  struct type *eltype
    = check_typedef (TYPE_TARGET_TYPE (check_typedef (value_type (v))));
  int elsize = TYPE_LENGTH (eltype) * 8;
  for (int i = 0; i < c->n; i++)
    if (value_bits_are_valid (c->val, c->indices[i] * elsize, elsize))
      return 1;
  return 0;
}

static const struct computed_location_ops opencl_value_funcs
  = { lval_func_read,
      lval_func_write,
      opencl_component_bits_valid,
      opencl_component_any_valid,
      nullptr,
      nullptr,
      opencl_component_synthetic_pointer_test,
      component_closure_copy,
      component_closure_free };

/* The components INDICES (N of them) of the vector VAL.  */
static struct value *
create_value (struct kezarch *arch, struct value *val, enum noside noside,
	      const int *indices, int n)
{
  struct type *type = check_typedef (value_type (val));
  struct type *elm_type = TYPE_TARGET_TYPE (type);

  /* One component: the element itself.  */
  if (n == 1)
    {
      // Only the type is wanted in this mode, so a zero of the element type stands in and the
      // source is not read.
      if (noside == eval_no_side_effects)
	return value_zero_of_type (elm_type, not_lval);
      return value_subscript_checked (val, indices[0]);
    }

  // The table's type is preferred because it has a name, so two components of a float4 have the
  // type float2. Element kinds the table lacks, such as enums, get a new unnamed vector type.
  struct type *dst_type
    = opencl_vector_type_find (arch, TYPE_CODE (check_typedef (elm_type)),
			       TYPE_LENGTH (check_typedef (elm_type)),
			       TYPE_UNSIGNED (check_typedef (elm_type)), n);
  if (dst_type == nullptr)
    dst_type = vector_type_new (elm_type, n);
  dst_type = make_cv_type (TYPE_CONST (type), TYPE_VOLATILE (type), dst_type,
			   nullptr);

  if (noside == eval_no_side_effects)
    return value_new (dst_type);

  // With a repeated index, as in v.xx, a write would have two values for one element. Such a
  // selection therefore becomes a plain copy, like one from a source that is not an lvalue, and
  // has no link back to the vector.
  bool repeated = false;
  for (int i = 0; i < n && !repeated; i++)
    for (int j = i + 1; j < n; j++)
      if (indices[i] == indices[j])
	{
	  repeated = true;
	  break;
	}

  if (value_lval_const (val) != not_lval && !repeated)
    {
      auto *c = component_closure_new (n, indices, val);
      return value_new_computed (dst_type, &opencl_value_funcs, c);
    }

  struct value *ret = value_new (dst_type);
  int elsize = TYPE_LENGTH (check_typedef (elm_type));
  const kez_byte *src = value_contents_fetched (val);
  for (int i = 0; i < n; i++)
    memcpy (value_contents_raw_ptr (ret) + i * elsize,
	    src + indices[i] * elsize, elsize);
  return ret;
}

// Accepts both letter cases and returns -1 for other characters, which the caller rejects together
// with indices that are too large.
static int
hex_digit_value (char c)
{
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

/* The vector component access COMPS of VAL.  */
static struct value *
opencl_component_ref (struct expression *exp, struct value *val,
		      const char *comps, enum noside noside)
{
  LONGEST lowb, highb;
  vector_bounds (check_typedef (value_type (val)), &lowb, &highb);
  int src_len = (int) (highb - lowb + 1);
  if (src_len != 2 && src_len != 3 && src_len != 4 && src_len != 8
      && src_len != 16)
    raise_error ("Invalid OpenCL vector size");

  std::vector<int> indices;
  // Half of a three-element vector counts as two, as if it had four elements. So hi selects 2 and
  // 3, and odd selects 1 and 3; index 3 is the padding element, which the four-element storage of
  // the table's three-element types covers.
  int half = src_len == 3 ? 2 : src_len / 2;
  if (strcmp (comps, "lo") == 0)
    for (int i = 0; i < half; i++)
      indices.push_back (i);
  else if (strcmp (comps, "hi") == 0)
    for (int i = 0; i < half; i++)
      indices.push_back (half + i);
  else if (strcmp (comps, "even") == 0)
    for (int i = 0; i < half; i++)
      indices.push_back (i * 2);
  else if (strcmp (comps, "odd") == 0)
    for (int i = 0; i < half; i++)
      indices.push_back (i * 2 + 1);
  else if (comps[0] == 's' || comps[0] == 'S')
    {
      // Each character after the s is one hex digit naming an element: s3A on a 16-element vector
      // selects 3 and 10. On an 8-element vector it raises an error, since 10 is not below 8.
      for (const char *p = comps + 1; *p != '\0'; ++p)
	{
	  int index = hex_digit_value (*p);
	  if (index < 0 || index >= src_len)
	    raise_error ("Invalid OpenCL vector component accessor %s", comps);
	  indices.push_back (index);
	}
    }
  else
    {
      for (const char *p = comps; *p != '\0'; ++p)
	{
	  int index;
	  // Letters may come in any order and may repeat. x and y need no size check, as the shortest
	  // vector accepted above has two elements.
	  switch (*p)
	    {
	    case 'x':
	      index = 0;
	      break;
	    case 'y':
	      index = 1;
	      break;
	    case 'z':
	      index = src_len >= 3 ? 2 : -1;
	      break;
	    case 'w':
	      index = src_len >= 4 ? 3 : -1;
	      break;
	    default:
	      index = -1;
	      break;
	    }
	  if (index < 0)
	    raise_error ("Invalid OpenCL vector component accessor %s", comps);
	  indices.push_back (index);
	}
    }

  int dst_len = (int) indices.size ();
  // The selection must itself be a single element or a valid vector size. Five letters such as
  // xyzwx fail, and so does a lone s, which selects nothing.
  if (dst_len != 1 && dst_len != 2 && dst_len != 3 && dst_len != 4
      && dst_len != 8 && dst_len != 16)
    raise_error ("Invalid OpenCL vector component accessor %s", comps);

  return create_value (exp->arch, val, noside, indices.data (), dst_len);
}

/* ------------------------------------------------------------------ */
/* Operators.  */

static int
is_widenable_scalar (struct type *type)
{
  switch (TYPE_CODE (type))
    {
    case TYPE_CODE_INT:
    case TYPE_CODE_BOOL:
    case TYPE_CODE_CHAR:
    case TYPE_CODE_FLT:
    case TYPE_CODE_DECFLOAT:
    case TYPE_CODE_ENUM:
    case TYPE_CODE_RANGE:
      return 1;
    default:
      return 0;
    }
}

// Adds one rule to C's cast: a scalar cast to a vector type is repeated in each element, so 1 cast
// to float4 gives 1, 1, 1, 1. Assignment, mixed comparisons and the vector conditional rely on
// this for widening.
static struct value *
opencl_cast_value (struct type *type, struct value *arg)
{
  if (value_type (arg) == type)
    return arg;
  struct type *to_type = check_typedef (type);
  struct type *from_type = check_typedef (value_type (arg));
  if (TYPE_CODE (from_type) == TYPE_CODE_REF)
    from_type = check_typedef (TYPE_TARGET_TYPE (from_type));
  if (TYPE_CODE (to_type) == TYPE_CODE_ARRAY && TYPE_VECTOR (to_type)
      && is_widenable_scalar (from_type))
    {
      struct type *eltype = check_typedef (TYPE_TARGET_TYPE (to_type));
      // Casting to the element type first leaves the widening no conversion to do: 2.7 cast to
      // int4 becomes 2, then 2, 2, 2, 2.
      arg = value_cast (eltype, arg);
      return value_vector_widen (arg, type);
    }
  return value_cast (type, arg);
}

static int
opencl_scalar_compare (struct value *a, struct value *b, enum exp_opcode op)
{
  switch (op)
    {
    case BINOP_EQUAL:
      return value_equals (a, b);
    case BINOP_NOTEQUAL:
      return !value_equals (a, b);
    case BINOP_LESS:
      return value_less_than (a, b);
    case BINOP_GTR:
      return value_less_than (b, a);
    case BINOP_GEQ:
      // Built from less-than and equality, not as the negation of less-than. With a NaN operand
      // both of these tests are false under IEEE rules, while the negation would be true.
      return value_less_than (b, a) || value_equals (a, b);
    case BINOP_LEQ:
      return value_less_than (a, b) || value_equals (a, b);
    // Both operands have been evaluated by now. Short-circuiting of scalars is the work of
    // opencl_evaluate_subexp.
    case BINOP_LOGICAL_AND:
      return !value_is_false (a) && !value_is_false (b);
    case BINOP_LOGICAL_OR:
      return !value_is_false (a) || !value_is_false (b);
    default:
      raise_error ("Attempt to perform an unsupported operation");
    }
}

static int
is_vector (struct type *type)
{
  return TYPE_CODE (type) == TYPE_CODE_ARRAY && TYPE_VECTOR (type);
}

/* Whether two vector types agree in element kind and bounds.  */
static void
vectors_must_agree (struct type *t1, struct type *t2, LONGEST *low,
		    LONGEST *high)
{
  LONGEST low1, high1, low2, high2;
  if (!array_type_bounds (t1, &low1, &high1)
      || !array_type_bounds (t2, &low2, &high2))
    raise_error ("Could not determine the vector bounds");
  struct type *e1 = check_typedef (TYPE_TARGET_TYPE (t1));
  struct type *e2 = check_typedef (TYPE_TARGET_TYPE (t2));
  // No conversion is tried: int4 against uint4 is an error although the lengths agree. The bounds
  // are handed back only on success.
  if (TYPE_CODE (e1) != TYPE_CODE (e2) || TYPE_LENGTH (e1) != TYPE_LENGTH (e2)
      || TYPE_UNSIGNED (e1) != TYPE_UNSIGNED (e2) || low1 != low2
      || high1 != high2)
    raise_error ("Cannot perform operation on vectors with different types");
  *low = low1;
  *high = high1;
}

/* The signed integer vector type with elements as long as those of
   VECTOR_TYPE and as many.  */
static struct type *
signed_result_vector (struct kezarch *arch, struct type *vector_type)
{
  LONGEST low, high;
  vector_bounds (vector_type, &low, &high);
  struct type *elt = check_typedef (TYPE_TARGET_TYPE (vector_type));
  // Signedness is asked for as 0 whatever the source has: float4 and uint4 both give int4, and
  // double2 gives long2.
  struct type *result = opencl_vector_type_find (
    arch, TYPE_CODE_INT, TYPE_LENGTH (elt), 0, (int) (high - low + 1));
  if (result == nullptr)
    raise_error ("Could not determine the vector bounds");
  return result;
}

static struct value *
opencl_vector_compare (struct expression *exp, struct value *val1,
		       struct value *val2, enum exp_opcode op)
{
  struct type *type1 = check_typedef (value_type (val1));
  struct type *type2 = check_typedef (value_type (val2));
  if (!is_vector (type1) || !is_vector (type2))
    raise_error ("Vector operations are not supported on scalar types");
  LONGEST low, high;
  vectors_must_agree (type1, type2, &low, &high);
  struct type *rettype = signed_result_vector (exp->arch, type1);
  struct value *ret = value_new (rettype);
  struct type *eltype = check_typedef (TYPE_TARGET_TYPE (rettype));
  int elsize = TYPE_LENGTH (eltype);
  for (LONGEST i = 0; i <= high - low; i++)
    {
      struct value *a = value_subscript_checked (val1, i);
      struct value *b = value_subscript_checked (val2, i);
      // True is -1, all bits set, and false is 0, unlike the 1 and 0 of scalar results. For 1, 5,
      // 3, 0 less than 2, 2, 3, 1 the result is -1, 0, 0, -1.
      LONGEST r = opencl_scalar_compare (a, b, op) ? -1 : 0;
      struct value *elt = value_from_integer (eltype, r);
      memcpy (value_contents_raw_ptr (ret) + i * elsize,
	      value_contents_fetched (elt), elsize);
    }
  return ret;
}

static struct value *
opencl_compare (struct expression *exp, struct value *arg1, struct value *arg2,
		enum exp_opcode op)
{
  struct type *type1 = check_typedef (value_type (arg1));
  struct type *type2 = check_typedef (value_type (arg2));
  int t1_is_vec = is_vector (type1);
  int t2_is_vec = is_vector (type2);
  if (!t1_is_vec && !t2_is_vec)
    {
      int tmp = opencl_scalar_compare (arg1, arg2, op);
      return value_from_integer (
	language_bool_type_of (exp->language, exp->arch), tmp);
    }
  if (t1_is_vec && t2_is_vec)
    return opencl_vector_compare (exp, arg1, arg2, op);
  /* One operand is a vector: widen the scalar.  */
  struct type *scalar_type = t1_is_vec ? type2 : type1;
  if (TYPE_CODE (scalar_type) != TYPE_CODE_FLT
      && !is_integral_type (scalar_type))
    raise_error ("Argument to operation not a number or boolean.");
  // The scalar takes the vector's element type, not the other way round. Comparing an int4 with
  // 2.5 therefore compares each element with 2.
  if (t1_is_vec)
    arg2 = opencl_cast_value (value_type (arg1), arg2);
  else
    arg1 = opencl_cast_value (value_type (arg2), arg1);
  return opencl_vector_compare (exp, arg1, arg2, op);
}

// A placeholder for eval_skip, where operands are walked only to move pos past them and the result
// does not matter.
static struct value *
skipped_result (struct expression *exp)
{
  return value_from_integer (builtin_type (exp->arch)->int_type, 1);
}

// Takes over the operators that treat vectors specially and leaves the others to C's evaluator.
// That evaluator reads the opcode itself, so the default path must leave pos untouched. A handled
// case has to move pos past its operands in each mode, even those it does not need, or the next
// subexpression would be read from the wrong place.
static struct value *
opencl_evaluate_subexp (struct type *expect_type, struct expression *exp,
			int *pos, enum noside noside)
{
  enum exp_opcode op = exp->elts[*pos].opcode;
  struct value *arg1, *arg2, *arg3;
  struct type *type1, *type2;

  switch (op)
    {
    case BINOP_ASSIGN:
      (*pos)++;
      arg1 = subexp_evaluate (nullptr, exp, pos, noside);
      arg2 = subexp_evaluate (value_type (arg1), exp, pos, noside);
      if (noside == eval_skip || noside == eval_no_side_effects)
	return arg1;
      // The cast is left out for lval_internalvar, so such a target receives the right side in its
      // own type. Elsewhere it is what makes assigning 1 to a vector fill each element.
      if (value_is_modifiable (arg1)
	  && value_lval_const (arg1) != lval_internalvar)
	arg2 = opencl_cast_value (value_type (arg1), arg2);
      return value_assign (arg1, arg2);

    case UNOP_CAST:
      {
	struct type *type = exp->elts[*pos + 1].type;
	(*pos) += 2;
	arg1 = subexp_evaluate (type, exp, pos, noside);
	if (noside == eval_skip)
	  return skipped_result (exp);
	return opencl_cast_value (type, arg1);
      }

    case UNOP_CAST_TYPE:
      {
	(*pos)++;
	// The first operand serves only for its type, so it is evaluated without side effects whatever
	// the mode; the second is the value to cast.
	arg1 = subexp_evaluate (nullptr, exp, pos, eval_no_side_effects);
	struct type *type = value_type (arg1);
	arg1 = subexp_evaluate (type, exp, pos, noside);
	if (noside == eval_skip)
	  return skipped_result (exp);
	return opencl_cast_value (type, arg1);
      }

    case BINOP_EQUAL:
    case BINOP_NOTEQUAL:
    case BINOP_LESS:
    case BINOP_GTR:
    case BINOP_GEQ:
    case BINOP_LEQ:
      (*pos)++;
      arg1 = subexp_evaluate (nullptr, exp, pos, noside);
      arg2 = subexp_evaluate (value_type (arg1), exp, pos, noside);
      if (noside == eval_skip)
	return skipped_result (exp);
      return opencl_compare (exp, arg1, arg2, op);

    case UNOP_LOGICAL_NOT:
      (*pos)++;
      arg1 = subexp_evaluate (nullptr, exp, pos, noside);
      if (noside == eval_skip)
	return skipped_result (exp);
      type1 = check_typedef (value_type (arg1));
      if (is_vector (type1))
	{
	  LONGEST low, high;
	  vector_bounds (type1, &low, &high);
	  // Negation follows the vector convention of -1 for true, in the signed type of equal element
	  // length: a float2 holding 0, 3 gives an int2 holding -1, 0.
	  struct type *rettype = signed_result_vector (exp->arch, type1);
	  struct type *eltype = check_typedef (TYPE_TARGET_TYPE (rettype));
	  int elsize = TYPE_LENGTH (eltype);
	  struct value *ret = value_new (rettype);
	  for (LONGEST i = 0; i <= high - low; i++)
	    {
	      struct value *elt = value_subscript_checked (arg1, i);
	      struct value *r
		= value_from_integer (eltype, value_is_false (elt) ? -1 : 0);
	      memcpy (value_contents_raw_ptr (ret) + i * elsize,
		      value_contents_fetched (r), elsize);
	    }
	  return ret;
	}
      return value_from_integer (
	language_bool_type_of (exp->language, exp->arch),
	value_is_false (arg1) ? 1 : 0);

    case BINOP_LOGICAL_AND:
    case BINOP_LOGICAL_OR:
      {
	(*pos)++;
	arg1 = subexp_evaluate (nullptr, exp, pos, noside);
	if (noside == eval_skip)
	  {
	    subexp_evaluate (nullptr, exp, pos, noside);
	    return skipped_result (exp);
	  }
	/* The right side's type, without its side effects.  */
	int oldpos = *pos;
	// A vector on either side means that both operands are needed, and this is known only once the
	// right side's type is. After this trial pos goes back, so that the operand can be evaluated
	// properly or skipped.
	arg2 = subexp_evaluate (nullptr, exp, pos, eval_no_side_effects);
	*pos = oldpos;
	type1 = check_typedef (value_type (arg1));
	type2 = check_typedef (value_type (arg2));
	if (is_vector (type1) || is_vector (type2))
	  {
	    arg2 = subexp_evaluate (nullptr, exp, pos, noside);
	    return opencl_compare (exp, arg1, arg2, op);
	  }
	int res;
	int tmp = value_is_false (arg1);
	// The left side settles the result when it is false for AND or true for OR. With 0 on the
	// left, AND skips the right side and yields 0, while OR evaluates it and yields its truth as 1
	// or 0.
	if (op == BINOP_LOGICAL_AND ? tmp : !tmp)
	  {
	    subexp_evaluate (nullptr, exp, pos, eval_skip);
	    res = op == BINOP_LOGICAL_AND ? 0 : 1;
	  }
	else
	  {
	    arg2 = subexp_evaluate (nullptr, exp, pos, noside);
	    res = !value_is_false (arg2);
	  }
	return value_from_integer (
	  language_bool_type_of (exp->language, exp->arch), res);
      }

    case TERNOP_COND:
      {
	(*pos)++;
	arg1 = subexp_evaluate (nullptr, exp, pos, noside);
	type1 = check_typedef (value_type (arg1));
	if (is_vector (type1))
	  {
	    // A vector condition chooses per element, so both operands are evaluated and the side
	    // effects of both take place.
	    arg2 = subexp_evaluate (nullptr, exp, pos, noside);
	    arg3 = subexp_evaluate (nullptr, exp, pos, noside);
	    if (noside == eval_skip)
	      return skipped_result (exp);
	    type2 = check_typedef (value_type (arg2));
	    struct type *type3 = check_typedef (value_type (arg3));
	    // If only the third operand is a vector, the second is widened to its type. Otherwise the
	    // third is cast to the type of the second.
	    if (is_vector (type2) || !is_vector (type3))
	      {
		arg3 = opencl_cast_value (value_type (arg2), arg3);
		type3 = check_typedef (value_type (arg3));
	      }
	    else
	      {
		arg2 = opencl_cast_value (value_type (arg3), arg2);
		type2 = check_typedef (value_type (arg2));
	      }
	    LONGEST lowb1, highb1, lowb2, highb2;
	    if (!array_type_bounds (type1, &lowb1, &highb1))
	      raise_error ("Could not determine the vector bounds");
	    vectors_must_agree (type2, type3, &lowb2, &highb2);
	    // The condition has to match in bounds only, not in element kind, so an int4 may choose
	    // between two float4 values.
	    if (lowb1 != lowb2 || highb1 != highb2)
	      raise_error ("Cannot perform conditional operation on vectors "
			   "with different sizes");
	    struct value *ret = value_new (value_type (arg2));
	    struct type *eltype = check_typedef (TYPE_TARGET_TYPE (type2));
	    int elsize = TYPE_LENGTH (eltype);
	    for (LONGEST i = 0; i <= highb1 - lowb1; i++)
	      {
		struct value *c = value_subscript_checked (arg1, i);
		// With the condition -1, 0 and the operands 1, 2 and 3, 4, the result is 1, 4.
		struct value *pick = value_subscript_checked (
		  value_is_false (c) ? arg3 : arg2, i);
		memcpy (value_contents_raw_ptr (ret) + i * elsize,
			value_contents_fetched (pick), elsize);
	      }
	    return ret;
	  }
	// A scalar condition evaluates one branch only. The other is walked with eval_skip, so that
	// pos ends behind the whole expression whichever branch is taken.
	if (value_is_false (arg1))
	  {
	    subexp_evaluate (nullptr, exp, pos, eval_skip);
	    return subexp_evaluate (nullptr, exp, pos, noside);
	  }
	arg2 = subexp_evaluate (nullptr, exp, pos, noside);
	subexp_evaluate (nullptr, exp, pos, eval_skip);
	return arg2;
      }

    case STRUCTOP_STRUCT:
      {
	int pc = (*pos)++;
	// The member name is stored in the expression's own elements, and its length decides how many
	// of them to step over to reach the object operand.
	int tem = (int) exp->elts[pc + 1].longconst;
	(*pos) += 3 + BYTES_TO_EXP_ELEM (tem + 1);
	const char *name = &exp->elts[pc + 2].string[0];
	arg1 = subexp_evaluate (nullptr, exp, pos, noside);
	if (noside == eval_skip)
	  return skipped_result (exp);
	type1 = check_typedef (value_type (arg1));
	if (is_vector (type1))
	  return opencl_component_ref (exp, arg1, name, noside);
	struct value *v
	  = value_struct_member (&arg1, nullptr, name, nullptr, "structure");
	// The member is looked up even in this mode because its type is needed; only its value is
	// replaced by a zero.
	if (noside == eval_no_side_effects)
	  v = value_zero_of_type (value_type (v), not_lval);
	return v;
      }

    default:
      break;
    }

  return c_expression_evaluate (expect_type, exp, pos, noside);
}

/* ------------------------------------------------------------------ */
/* Type printing and the record.  */

static void
opencl_type_print (struct type *type, const char *varstring,
		   struct ui_file *stream, int show, int level,
		   const void *flags)
{
  /* A named vector type prints by its name, without its structure.  */
  if (show > 0)
    {
      type = check_typedef (type);
      if (is_vector (type) && TYPE_NAME (type) != nullptr)
	show = 0;
    }
  c_print_type (type, varstring, stream, show, level, flags);
}

static const struct expression_ops opencl_expression_ops = {
  print_subexp_standard, operator_length_standard, operator_check_standard,
  opcode_name_default,	 subexp_dump_body_default, opencl_evaluate_subexp
};

// Initialised by position, so entries must stay in the order of the descriptor's members. The
// handlers defined in this code are the expression table, the type printer and the primitive type
// function.
const struct language_descriptor opencl_language_defn
  = { "opencl",
      "OpenCL C",
      language_opencl,
      range_check_off,
      case_sensitive_on,
      array_row_major,
      macro_expansion_c,
      &opencl_expression_ops,
      c_parse,
      c_expression_error,
      post_parser_none,
      c_print_char_literal,
      c_print_string_literal,
      c_put_escaped_char,
      opencl_type_print,
      c_print_typedef_decl,
      c_print_contents,
      c_print_value_top,
      default_read_var_value,
      nullptr,
      nullptr,
      language_nonlocal_symbol_search_basic,
      complete_type_lookup_basic,
      nullptr,
      nullptr,
      c_operator_table,
      1,
      0,
      default_word_break_chars,
      symbol_completion_list_default,
      opencl_primitive_types_fill,
      default_print_array_index,
      language_pass_by_reference_never,
      c_string_value_read,
      nullptr,
      language_symbols_iterate_default,
      nullptr,
      LANG_MAGIC };

void
_initialize_opencl_lang (void)
{
  // The key has to be set before the language is used, since opencl_builtin_types finds the table
  // through it.
  opencl_type_data = kezarch_data_register_post (opencl_builtin_types_init);
  language_register (&opencl_language_defn);
}
