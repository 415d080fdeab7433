/* Overload ranking: the rank of converting an argument to a parameter,
   the badness vectors of candidates and the class relations they use.  */
#include "defs.h"
#include "overload-ranking.h"
#include "keztypes.h"
#include "ui-file.h"
#include "utils.h"
#include "value.h"

#include <algorithm>
#include <cstring>

// Scores how well a call's arguments fit a candidate function and compares candidates by those
// scores. candidate_badness_vector asks type_conversion_rank about each argument that has a
// parameter, and badness_compare sets two such vectors against each other slot by slot through
// rank_compare. type_conversion_rank tries types_match first, then strips typedefs and references,
// then chooses by the two type codes, with ancestor_distance measuring how far apart classes are.
// A lower rank is a better fit throughout. The caller owns each vector and returns it to
// badness_vector_free.
const struct rank RANK_EXACT = { 0, 0 };
// rank orders the kinds of conversion and subrank breaks ties within a kind. Constants with equal
// numbers tie in rank_compare, whatever their names.
const struct rank RANK_INTEGER_PROMOTION = { 1, 0 };
const struct rank RANK_FLOAT_PROMOTION = { 1, 0 };
const struct rank RANK_BASE_POINTER_CONVERSION = { 1, 0 };
const struct rank RANK_INTEGER_CONVERSION = { 2, 0 };
const struct rank RANK_FLOAT_CONVERSION = { 2, 0 };
const struct rank RANK_INT_FLOAT_CONVERSION = { 2, 0 };
const struct rank RANK_VOID_POINTER_CONVERSION = { 2, 0 };
const struct rank RANK_BASE_CONVERSION = { 2, 0 };
const struct rank RANK_NULL_POINTER_CONVERSION = { 2, 0 };
const struct rank RANK_REFERENCE_CONVERSION = { 2, 0 };
const struct rank RANK_BOOL_CONVERSION = { 3, 0 };
const struct rank RANK_INTEGER_POINTER_CONVERSION = { 3, 0 };
const struct rank RANK_NON_STANDARD_POINTER_CONVERSION = { 10, 0 };
// A reference conversion on top of this adds 2 and gives 102, so an incompatible argument is one
// ranked 100 or more, not exactly 100.
const struct rank RANK_INCOMPATIBLE = { 100, 0 };
const struct rank RANK_LENGTH_MISMATCH = { 100, 0 };
const struct rank RANK_TOO_FEW_PARAMETERS = { 100, 0 };

struct rank
rank_sum (struct rank a, struct rank b)
{
  struct rank c;
  // Adding as unsigned and cutting back to 16 bits makes a sum past 32767 wrap instead of
  // overflowing a signed type.
  c.rank = (int16_t) (uint16_t) ((uint16_t) a.rank + (uint16_t) b.rank);
  c.subrank
    = (int16_t) (uint16_t) ((uint16_t) a.subrank + (uint16_t) b.subrank);
  return c;
}

// Returns 1 when A is the better (lower) rank, -1 when it is the worse and 0 on a tie, the
// opposite sense to strcmp. { 1, 5 } beats { 2, 0 }, as subrank counts only between equal ranks.
int
rank_compare (struct rank a, struct rank b)
{
  if (a.rank == b.rank)
    {
      if (a.subrank == b.subrank)
	return 0;
      return a.subrank < b.subrank ? 1 : -1;
    }
  return a.rank < b.rank ? 1 : -1;
}

// Returns 0 when all slots tie, 2 when A is the better candidate, 3 when B is, and 1 when neither
// can be preferred. Slot ranks 0, 2 against 1, 1 give 1, because each side wins a slot.
int
badness_compare (const struct badness_vector *a,
		 const struct badness_vector *b)
{
  if (a->length != b->length)
    return 1;
  bool found_pos = false, found_neg = false;
  for (int i = 0; i < a->length; i++)
    {
      // B is passed first, so a positive result means B fits this argument better.
      int tmp = rank_compare (b->rank[i], a->rank[i]);
      if (tmp > 0)
	found_pos = true;
      else if (tmp < 0)
	found_neg = true;
    }
  if (found_pos)
    return found_neg ? 1 : 3;
  return found_neg ? 2 : 0;
}

// Slot 0 ranks the argument count and slot i ranks argument i - 1. With 2 parameters and 3
// arguments, slot 0 is RANK_LENGTH_MISMATCH, slots 1 and 2 hold conversion ranks and slot 3 is
// RANK_TOO_FEW_PARAMETERS. Parameters without an argument show only in slot 0.
struct badness_vector *
candidate_badness_vector (struct type **parms, int nparms, struct value **args,
			  int nargs)
{
  auto *bv = (struct badness_vector *) mem_zalloc_checked (
    sizeof (struct badness_vector));
  bv->length = nargs + 1;
  bv->rank = (struct rank *) mem_zalloc_checked (
    size_mul_checked (bv->length, sizeof (struct rank)));
  bv->rank[0] = nargs == nparms ? RANK_EXACT : RANK_LENGTH_MISMATCH;
  int n = std::min (nparms, nargs);
  for (int i = 1; i <= n; i++)
    bv->rank[i] = type_conversion_rank (parms[i - 1], value_type (args[i - 1]),
					args[i - 1]);
  for (int i = n + 1; i <= nargs; i++)
    bv->rank[i] = RANK_TOO_FEW_PARAMETERS;
  return bv;
}

void
badness_vector_free (struct badness_vector *v)
{
  if (v == nullptr)
    return;
  // The array goes first because its address is stored in the vector.
  mem_free (v->rank);
  mem_free (v);
}

// The first of the words short, long and char found in either name decides. "long" and "unsigned
// long" match, "int" and "short" do not. "int" and "unsigned int" match too, having none of the
// words, so callers must compare signedness themselves.
int
integer_type_names_match (const char *first, const char *second)
{
  static const char *const words[] = { "short", "long", "char" };
  for (const char *w : words)
    {
      bool a = strstr (first, w) != nullptr;
      bool b = strstr (second, w) != nullptr;
      if (a && b)
	return 1;
      if (a != b)
	return 0;
    }
  return 1;
}

/* Whether A and B are the same type for overload resolution: the same
   record, after typedefs, pointers and references followed in step, types
   of the same code and name, or function types whose return and parameter
   types match in turn.  Returns 1 or 0.  */
int
types_match (struct type *a, struct type *b)
{
  for (;;)
    {
      if (a == b)
	return 1;
      if (TYPE_CODE (a) == TYPE_CODE_TYPEDEF)
	a = check_typedef (a);
      if (TYPE_CODE (b) == TYPE_CODE_TYPEDEF)
	b = check_typedef (b);
      if (TYPE_CODE (a) != TYPE_CODE (b))
	return 0;
      if (TYPE_CODE (a) == TYPE_CODE_PTR || TYPE_CODE (a) == TYPE_CODE_REF)
	{
	  // Both sides drop one level together, so int ** and int * part on the next pass, where the
	  // codes differ.
	  a = TYPE_TARGET_TYPE (a);
	  b = TYPE_TARGET_TYPE (b);
	  continue;
	}
      // An equal name is enough: sizes, fields and, for functions, parameters are not looked at. A
      // nameless type cannot match here.
      if (TYPE_NAME (a) != nullptr && TYPE_NAME (b) != nullptr
	  && strcmp (TYPE_NAME (a), TYPE_NAME (b)) == 0)
	return 1;
      // Stripping typedefs can lead both sides to one nameless record, which the test at the top
      // of the loop could not see.
      if (a == b)
	return 1;
      if (TYPE_CODE (a) == TYPE_CODE_FUNC)
	{
	  if (TYPE_NFIELDS (a) != TYPE_NFIELDS (b))
	    return 0;
	  if (!types_match (TYPE_TARGET_TYPE (a), TYPE_TARGET_TYPE (b)))
	    return 0;
	  for (int i = 0; i < TYPE_NFIELDS (a); i++)
	    if (!types_match (TYPE_FIELD_TYPE (a, i), TYPE_FIELD_TYPE (b, i)))
	      return 0;
	  return 1;
	}
      return 0;
    }
}

int
class_types_same (struct type *a, struct type *b)
{
  a = check_typedef (a);
  b = check_typedef (b);
  // Records that share a main record are one class. Nameless classes can match only this way.
  if (a->main == b->main)
    return 1;
  return TYPE_NAME (a) != nullptr && TYPE_NAME (b) != nullptr
	 && strcmp (TYPE_NAME (a), TYPE_NAME (b)) == 0;
}

/* How many levels of derivation lie between the class DERIVED and its
   ancestor BASE (0: the same class, by record or by name), searching the
   base classes depth first and, with PUBLIC_ONLY, only the public ones; -1
   when BASE is no ancestor.  */
int
ancestor_distance (struct type *base, struct type *derived, int public_only)
{
  base = check_typedef (base);
  derived = check_typedef (derived);
  if (class_types_same (base, derived))
    return 0;
  for (int i = 0; i < TYPE_N_BASECLASSES (derived); i++)
    {
      // Skipping a base also hides its own bases on this path, so every step up to BASE has to be
      // public.
      if (public_only
	  && (TYPE_FIELD_PRIVATE (derived, i)
	      || TYPE_FIELD_PROTECTED (derived, i)))
	continue;
      int d
	= ancestor_distance (base, TYPE_BASECLASS (derived, i), public_only);
      // Each return adds the level just crossed: with C derived from B and B from A, the search
      // for A yields 0 at A, 1 at B and 2 at C. The first path found in declaration order wins.
      if (d >= 0)
	return d + 1;
    }
  return -1;
}

int
is_ancestor_class (struct type *base, struct type *derived)
{
  return ancestor_distance (base, derived, 0) >= 0;
}

int
is_public_ancestor_class (struct type *base, struct type *derived)
{
  return ancestor_distance (base, derived, 1) >= 0;
}

/* Count the distinct offsets of BASE inside the object of type DCLASS at
   EMBEDDED_OFFSET of VAL's contents; stop once more than one is seen.  */
static int
unique_ancestor_count (struct type *base, struct type *dclass,
		       const kez_byte *valaddr, int embedded_offset,
		       CORE_ADDR address, struct value *val, int *offset,
		       bool *found)
{
  int count = 0;
  base = check_typedef (base);
  dclass = check_typedef (dclass);
  for (int i = 0; i < TYPE_N_BASECLASSES (dclass) && count < 2; i++)
    {
      struct type *iter = check_typedef (TYPE_BASECLASS (dclass, i));
      // This offset is relative to the DCLASS object; embedded_offset is added below so that hits
      // at different depths can be compared.
      int this_offset = value_program->baseclass_offset (
	dclass, i, valaddr, embedded_offset, address, val);
      if (class_types_same (base, iter))
	{
	  // found and offset are shared by the whole recursion. A later hit counts only at a different
	  // offset, so a virtual base reached twice at 16 counts once, while copies at 0 and 16 count
	  // as two.
	  if (!*found)
	    {
	      *found = true;
	      *offset = this_offset + embedded_offset;
	      count++;
	    }
	  else if (this_offset + embedded_offset != *offset)
	    count++;
	}
      else
	count += unique_ancestor_count (base, iter, valaddr,
					embedded_offset + this_offset, address,
					val, offset, found);
    }
  return count;
}

// True when VAL's class contains exactly one BASE subobject. Only the bases are compared, so VAL's
// class itself is not a hit.
int
is_unique_ancestor_class (struct type *base, struct value *val)
{
  int offset = -1;
  bool found = false;
  return unique_ancestor_count (
	   base, value_type (val), value_contents_for_display (val),
	   value_embedded_offset_of (val), value_location_address (val), val,
	   &offset, &found)
	 == 1;
}

// Makes the distance the subrank, so a nearer ancestor wins: { 1, 1 } beats { 1, 2 }. The 1 and 2
// passed as RANK repeat the numbers of RANK_BASE_POINTER_CONVERSION and RANK_BASE_CONVERSION.
static struct rank
rank_with_distance (int rank, int d)
{
  if (d < 0)
    return RANK_INCOMPATIBLE;
  struct rank r = { (int16_t) rank, (int16_t) d };
  return r;
}

static int
scoped_enum (struct type *t)
{
  // A C++ enum class has no implicit conversions, so callers turn a hit into RANK_INCOMPATIBLE.
  return TYPE_CODE (t) == TYPE_CODE_ENUM && TYPE_DECLARED_CLASS (t);
}

static int
plain_signed (struct type *t)
{
  return !TYPE_UNSIGNED (t) && !TYPE_NOSIGN (t);
}

/* The rank of converting an argument of type ARG to a parameter of type
   PARM, as overload resolution orders candidates: exact matches,
   promotions and the standard conversions of each pair of type codes
   (references ranked through their targets, class pointers and classes by
   the distance to the ancestor, a null pointer constant when VALUE, the
   argument's value when known, is an integer zero), or incompatible.  With
   "set debug overload" the pair is printed.  */
struct rank
type_conversion_rank (struct type *parm, struct type *arg, struct value *value)
{
  // Tried before references come off, so a reference passed to the same reference type does not
  // pay for RANK_REFERENCE_CONVERSION.
  if (types_match (parm, arg))
    return RANK_EXACT;

  if (TYPE_CODE (parm) == TYPE_CODE_TYPEDEF)
    parm = check_typedef (parm);
  if (TYPE_CODE (arg) == TYPE_CODE_TYPEDEF)
    arg = check_typedef (arg);

  // The argument's reference comes off first, the parameter's in the recursive call, and each adds
  // 2. Derived & to its direct Base & gives { 2, 1 } + { 2, 0 } + { 2, 0 } = { 6, 1 }. The value
  // is dropped, so a zero behind a reference is no null pointer constant.
  if (TYPE_CODE (arg) == TYPE_CODE_REF)
    return rank_sum (
      type_conversion_rank (parm, TYPE_TARGET_TYPE (arg), nullptr),
      RANK_REFERENCE_CONVERSION);
  if (TYPE_CODE (parm) == TYPE_CODE_REF)
    return rank_sum (
      type_conversion_rank (TYPE_TARGET_TYPE (parm), arg, nullptr),
      RANK_REFERENCE_CONVERSION);

  // Coming after the early returns, this skips exact matches and shows a reference pair only once
  // its references are gone.
  if (overload_debug)
    stream_printf (
      stderr_stream, "------ Arg is %s [%d], parm is %s [%d]\n",
      TYPE_NAME (arg) ? TYPE_NAME (arg) : "(null)", (int) TYPE_CODE (arg),
      TYPE_NAME (parm) ? TYPE_NAME (parm) : "(null)", (int) TYPE_CODE (parm));

  enum type_code ac = TYPE_CODE (arg);
  switch (TYPE_CODE (parm))
    {
    case TYPE_CODE_PTR:
      switch (ac)
	{
	case TYPE_CODE_PTR:
	  if (TYPE_CODE (TYPE_TARGET_TYPE (parm)) == TYPE_CODE_VOID)
	    return RANK_VOID_POINTER_CONVERSION;
	  return rank_with_distance (
	    1, ancestor_distance (TYPE_TARGET_TYPE (parm),
				  TYPE_TARGET_TYPE (arg), 0));
	// The array decays to a pointer at no cost, but the element types must match; a derived
	// element type is not accepted.
	case TYPE_CODE_ARRAY:
	  return types_match (TYPE_TARGET_TYPE (parm), TYPE_TARGET_TYPE (arg))
		   ? RANK_EXACT
		   : RANK_INCOMPATIBLE;
	case TYPE_CODE_FUNC:
	  return type_conversion_rank (TYPE_TARGET_TYPE (parm), arg, nullptr);
	case TYPE_CODE_INT:
	  // Without a value the integer cannot be shown to be zero, so it is incompatible. A known
	  // zero ranks 2, another integer 3, or 100 under strict type checking.
	  if (value != nullptr
	      && TYPE_CODE (check_typedef (value_type (value)))
		   == TYPE_CODE_INT)
	    {
	      if (value_to_long (value) == 0)
		return RANK_NULL_POINTER_CONVERSION;
	      return strict_type_checking ? RANK_INCOMPATIBLE
					  : RANK_INTEGER_POINTER_CONVERSION;
	    }
	  return RANK_INCOMPATIBLE;
	default:
	  return RANK_INCOMPATIBLE;
	}
    case TYPE_CODE_ARRAY:
      if (ac == TYPE_CODE_PTR || ac == TYPE_CODE_ARRAY)
	return type_conversion_rank (TYPE_TARGET_TYPE (parm),
				     TYPE_TARGET_TYPE (arg), nullptr);
      return RANK_INCOMPATIBLE;
    case TYPE_CODE_FUNC:
      if (ac == TYPE_CODE_PTR)
	return type_conversion_rank (parm, TYPE_TARGET_TYPE (arg), nullptr);
      return RANK_INCOMPATIBLE;
    case TYPE_CODE_INT:
      switch (ac)
	{
	case TYPE_CODE_INT:
	  if (arg->length == parm->length)
	    {
	      // Sign is settled before the names, since integer_type_names_match ignores it.
	      if (TYPE_NOSIGN (parm))
		return TYPE_NOSIGN (arg) ? RANK_EXACT
					 : RANK_INTEGER_CONVERSION;
	      if (TYPE_UNSIGNED (parm))
		{
		  if (!TYPE_UNSIGNED (arg))
		    return RANK_INTEGER_CONVERSION;
		}
	      else if (TYPE_UNSIGNED (arg) || TYPE_NOSIGN (arg))
		return RANK_INTEGER_CONVERSION;
	      const char *pn = TYPE_NAME (parm) ? TYPE_NAME (parm) : "";
	      const char *an = TYPE_NAME (arg) ? TYPE_NAME (arg) : "";
	      if (integer_type_names_match (pn, an))
		return RANK_EXACT;
	      // Matters where int and long have the same size, say 4 bytes: int to long is a
	      // promotion, while long to int falls through to a conversion.
	      if (integer_type_names_match (an, "int")
		  && integer_type_names_match (pn, "long"))
		return RANK_INTEGER_PROMOTION;
	      return RANK_INTEGER_CONVERSION;
	    }
	  return arg->length < parm->length ? RANK_INTEGER_PROMOTION
					    : RANK_INTEGER_CONVERSION;
	case TYPE_CODE_ENUM:
	case TYPE_CODE_FLAGS:
	case TYPE_CODE_CHAR:
	case TYPE_CODE_RANGE:
	case TYPE_CODE_BOOL:
	  return scoped_enum (arg) ? RANK_INCOMPATIBLE
				   : RANK_INTEGER_PROMOTION;
	case TYPE_CODE_FLT:
	  return RANK_INT_FLOAT_CONVERSION;
	case TYPE_CODE_PTR:
	  return RANK_NON_STANDARD_POINTER_CONVERSION;
	default:
	  return RANK_INCOMPATIBLE;
	}
    case TYPE_CODE_CHAR:
      switch (ac)
	{
	case TYPE_CODE_RANGE:
	case TYPE_CODE_BOOL:
	case TYPE_CODE_ENUM:
	  return scoped_enum (arg) ? RANK_INCOMPATIBLE
				   : RANK_INTEGER_CONVERSION;
	case TYPE_CODE_FLT:
	  return RANK_INT_FLOAT_CONVERSION;
	case TYPE_CODE_INT:
	  // An integer of the same size as the char goes on to the sign rules below.
	  if (arg->length > parm->length)
	    return RANK_INTEGER_CONVERSION;
	  if (arg->length < parm->length)
	    return RANK_INTEGER_PROMOTION;
	  /* Fall through.  */
	case TYPE_CODE_CHAR:
	  if (TYPE_NOSIGN (parm))
	    return TYPE_NOSIGN (arg) ? RANK_EXACT : RANK_INTEGER_CONVERSION;
	  if (TYPE_UNSIGNED (parm))
	    return TYPE_UNSIGNED (arg) ? RANK_EXACT : RANK_INTEGER_PROMOTION;
	  return plain_signed (arg) ? RANK_EXACT : RANK_INTEGER_CONVERSION;
	default:
	  return RANK_INCOMPATIBLE;
	}
    case TYPE_CODE_ENUM:
      switch (ac)
	{
	// Enums that types_match accepted have already returned as exact, so an enum argument here is
	// one that did not match.
	case TYPE_CODE_INT:
	case TYPE_CODE_CHAR:
	case TYPE_CODE_RANGE:
	case TYPE_CODE_BOOL:
	case TYPE_CODE_ENUM:
	  return scoped_enum (parm) || scoped_enum (arg)
		   ? RANK_INCOMPATIBLE
		   : RANK_INTEGER_CONVERSION;
	case TYPE_CODE_FLT:
	  return RANK_INT_FLOAT_CONVERSION;
	default:
	  return RANK_INCOMPATIBLE;
	}
    case TYPE_CODE_RANGE:
      switch (ac)
	{
	case TYPE_CODE_INT:
	case TYPE_CODE_CHAR:
	case TYPE_CODE_RANGE:
	case TYPE_CODE_BOOL:
	case TYPE_CODE_ENUM:
	  return RANK_INTEGER_CONVERSION;
	case TYPE_CODE_FLT:
	  return RANK_INT_FLOAT_CONVERSION;
	default:
	  return RANK_INCOMPATIBLE;
	}
    case TYPE_CODE_BOOL:
      switch (ac)
	{
	case TYPE_CODE_INT:
	case TYPE_CODE_CHAR:
	case TYPE_CODE_ENUM:
	case TYPE_CODE_FLT:
	case TYPE_CODE_MEMBERPTR:
	case TYPE_CODE_PTR:
	  // At 3, a bool parameter loses to one reached by an integer conversion at 2.
	  return RANK_BOOL_CONVERSION;
	case TYPE_CODE_BOOL:
	  return RANK_EXACT;
	default:
	  return RANK_INCOMPATIBLE;
	}
    case TYPE_CODE_FLT:
      switch (ac)
	{
	case TYPE_CODE_INT:
	case TYPE_CODE_CHAR:
	case TYPE_CODE_RANGE:
	case TYPE_CODE_BOOL:
	case TYPE_CODE_ENUM:
	  return RANK_INT_FLOAT_CONVERSION;
	case TYPE_CODE_FLT:
	  if (arg->length < parm->length)
	    return RANK_FLOAT_PROMOTION;
	  if (arg->length == parm->length)
	    return RANK_EXACT;
	  return RANK_FLOAT_CONVERSION;
	default:
	  return RANK_INCOMPATIBLE;
	}
    case TYPE_CODE_COMPLEX:
      if (ac == TYPE_CODE_FLT)
	return RANK_FLOAT_PROMOTION;
      // Lengths are not compared here, unlike for two floats.
      if (ac == TYPE_CODE_COMPLEX)
	return RANK_EXACT;
      return RANK_INCOMPATIBLE;
    case TYPE_CODE_STRUCT:
      // A class passed to its direct base gives { 2, 1 }, behind the { 1, 1 } of the matching
      // pointers.
      if (ac == TYPE_CODE_STRUCT)
	return rank_with_distance (2, ancestor_distance (parm, arg, 0));
      return RANK_INCOMPATIBLE;
    case TYPE_CODE_SET:
      if (ac == TYPE_CODE_SET)
	return type_conversion_rank (TYPE_FIELD_TYPE (parm, 0),
				     TYPE_FIELD_TYPE (arg, 0), nullptr);
      return RANK_INCOMPATIBLE;
    default:
      // A parameter of a code not listed can be matched only by the types_match test at the top.
      return RANK_INCOMPATIBLE;
    }
}
