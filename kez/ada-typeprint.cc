/* The Ada type printer: types in Ada notation.  */
#include "defs.h"
#include "ada-lang.h"

#include "keztypes.h"
#include "pager.h"
#include "symtab.h"
#include "ui-file.h"
#include "utils.h"

#include <cstring>
#include <string>

// Writes a type in Ada notation to a paged stream. Both entry points, ada_print_type and
// ada_print_typedef, go through ada_type_print_1, which settles for the type's name once show is
// zero or less and otherwise spells out the structure. It first sorts out padding wrappers, packed
// arrays, array descriptors and fixed-point types, then chooses a helper by type code. The helpers
// call it back for element and component types with a lower show, so nesting ends at named types,
// while level carries the indentation column. A null result from ada_type_name means that there is
// no name fit to show, so callers spell the type out or print a placeholder.
const char *
ada_type_name (struct type *type)
{
  if (type == nullptr || TYPE_NAME (type) == nullptr)
    return nullptr;
  /* A name the compiler made up for an anonymous type ("pkg__T12s")
     names nothing the user wrote.  */
  std::string raw (TYPE_NAME (type),
		   (size_t) ada_name_prefix_length (TYPE_NAME (type)));
  // The character after the last "__" decides. "pkg__T12s" has 'T' there and gives null, while
  // "pkg__item" has 'i' and goes on to be decoded. A name without "__", such as "integer", skips
  // the test, and so does one whose only "__" is at its very start.
  size_t last = raw.rfind ("__");
  if (last != std::string::npos && last > 0
      && !islower ((unsigned char) raw.c_str ()[last + 2]))
    return nullptr;
  const char *decoded = ada_name_decode (TYPE_NAME (type));
  /* The verbatim form keeps the encoded name readable.  */
  if (decoded[0] == '<')
    return TYPE_NAME (type);
  return decoded;
}

// Declared ahead because the array and record printers call it for their elements and components,
// while it calls them in turn.
static void ada_type_print_1 (struct type *type, struct ui_file *stream,
			      int show, int level);

static void
ada_print_range (struct type *type, struct ui_file *stream)
{
  LONGEST lo, hi;
  // A negative result means that no bounds could be worked out, so the box "<>" takes their place
  // and lo and hi are not read.
  if (discrete_type_bounds (type, &lo, &hi) < 0)
    {
      stream_printf_paged (stream, "<>");
      return;
    }
  struct type *ctype = check_typedef (type);
  struct type *base = ctype;
  // A range over an enumeration has no literals of its own; they are the fields of its target
  // type, so the search below runs on that.
  if (TYPE_CODE (ctype) == TYPE_CODE_RANGE && TYPE_TARGET_TYPE (ctype))
    base = check_typedef (TYPE_TARGET_TYPE (ctype));
  if (TYPE_CODE (base) == TYPE_CODE_ENUM)
    {
      const char *lo_name = nullptr, *hi_name = nullptr;
      // Literals are matched by value, not by position, because enumeration values may have gaps.
      // If several share a value, the low bound takes the first of them and the high bound the
      // last. When either bound matches no literal, both are printed as numbers.
      for (int i = 0; i < TYPE_NFIELDS (base); i++)
	{
	  if (TYPE_FIELD_ENUMVAL (base, i) == lo && lo_name == nullptr)
	    lo_name = TYPE_FIELD_NAME (base, i);
	  if (TYPE_FIELD_ENUMVAL (base, i) == hi)
	    hi_name = TYPE_FIELD_NAME (base, i);
	}
      if (lo_name != nullptr && hi_name != nullptr)
	{
	  // The low literal is copied into a string before the second call, so the output does not
	  // depend on the first returned text staying valid across it.
	  std::string l = ada_enum_literal_text (lo_name);
	  stream_printf_paged (stream, "%s .. %s", l.c_str (),
			       ada_enum_literal_text (hi_name));
	  return;
	}
    }
  stream_printf_paged (stream, "%s .. %s", plongest (lo), plongest (hi));
}

/* One bound of the "___XD" range encoding at *P: spelled in the name
   (a number, or the name of the discriminant that holds it), or kept in
   the variable PREFIX + VARIABLE_SUFFIX.  */
static void
ada_print_encoded_bound (const char **p, bool spelled,
			 const std::string &prefix,
			 const char *variable_suffix, struct type *base,
			 struct ui_file *stream)
{
  // The bound is kept in a variable named after the type: with the prefix "pkg__t" and the suffix
  // "___L" the lookup is for "pkg__t___L". If there is no such variable a "?" is printed, so the
  // other bound still appears. *P does not move on this path.
  if (!spelled)
    {
      bool found = false;
      LONGEST v
	= ada_int_variable_value ((prefix + variable_suffix).c_str (), &found);
      if (found)
	ada_print_scalar (base, v, stream);
      else
	stream_printf_paged (stream, "?");
      return;
    }
  // The bound's text runs to the next "__" or to the end of the name, and *P is moved past both.
  // For "1__10" the first call takes "1" and leaves *P at "10" for the second call.
  const char *end = strstr (*p, "__");
  size_t len = end != nullptr ? (size_t) (end - *p) : strlen (*p);
  std::string text (*p, len);
  *p += len + (end != nullptr ? 2 : 0);
  size_t digits = 0;
  while (digits < text.size () && isdigit ((unsigned char) text[digits]))
    digits++;
  // A minus sign is encoded as a trailing 'm' after the digits: "5m" is -5. Text that is neither
  // all digits nor digits and one final 'm' is taken for a discriminant's name and printed as
  // spelled.
  bool negative
    = digits > 0 && digits + 1 == text.size () && text[digits] == 'm';
  if (digits > 0 && (digits == text.size () || negative))
    {
      // The conversion stops at the 'm', so the sign is put back by hand. A negative value is
      // printed with a null type, which makes ada_print_scalar write it as a plain signed number.
      LONGEST v = (LONGEST) strtoull (text.c_str (), nullptr, 10);
      ada_print_scalar (negative ? nullptr : base, negative ? -v : v, stream);
    }
  else
    stream_printf_paged (stream, "%s", text.c_str ());
}

/* The range RAW, whose bounds an "___XD" encoding of its name may give
   (as numbers, discriminant names or variables).  */
static void
ada_print_range_type (struct type *raw, struct ui_file *stream)
{
  // The encoded name is read here rather than the one from ada_type_name, since the bounds are in
  // the suffix after "___XD".
  const char *name = TYPE_NAME (raw);
  const char *xd = name != nullptr ? strstr (name, "___XD") : nullptr;
  if (xd == nullptr)
    {
      ada_print_range (raw, stream);
      return;
    }
  // Spelled or stored bounds are printed as values of the range's target type, so a range over an
  // enumeration shows literals instead of numbers.
  struct type *base = raw;
  if (TYPE_CODE (raw) == TYPE_CODE_RANGE && TYPE_TARGET_TYPE (raw) != nullptr)
    base = TYPE_TARGET_TYPE (raw);
  std::string prefix (name, xd - name);
  bool low_spelled, high_spelled;
  // The low bound has to be printed before the high one, because both calls share p and the first
  // leaves it at the text of the second.
  const char *p = ada_range_encoding_bounds (xd, &low_spelled, &high_spelled);
  ada_print_encoded_bound (&p, low_spelled, prefix, "___L", base, stream);
  stream_printf_paged (stream, " .. ");
  ada_print_encoded_bound (&p, high_spelled, prefix, "___U", base, stream);
}

static void
ada_print_array_type (struct type *type, struct ui_file *stream, int show,
		      int level)
{
  stream_printf_paged (stream, "array (");
  struct type *t = check_typedef (type);
  int first = 1;
  int bitsize = 0;
  struct type *index_desc = ada_type_index_descriptor (t);
  if (index_desc != nullptr)
    {
      /* The index subtypes, with bounds that may depend on
	 discriminants.  */
      for (int i = 0; i < TYPE_NFIELDS (index_desc); i++)
	{
	  if (i > 0)
	    stream_printf_paged (stream, ", ");
	  ada_print_range_type (TYPE_FIELD_TYPE (index_desc, i), stream);
	  // The array type is walked down in step with the descriptor's fields, one dimension for
	  // each. After the last field the target is taken without check_typedef, which keeps the
	  // element type's own name for printing.
	  if (TYPE_CODE (t) == TYPE_CODE_ARRAY)
	    {
	      if (TYPE_NFIELDS (t) > 0 && TYPE_FIELD_BITSIZE (t, 0) > 0)
		bitsize = TYPE_FIELD_BITSIZE (t, 0);
	      t = i + 1 < TYPE_NFIELDS (index_desc)
		    ? check_typedef (TYPE_TARGET_TYPE (t))
		    : TYPE_TARGET_TYPE (t);
	    }
	}
    }
  // Without a descriptor the dimensions come from the nested array types themselves: an unnamed
  // array of an unnamed array prints as one array with two index ranges.
  while (index_desc == nullptr && TYPE_CODE (t) == TYPE_CODE_ARRAY)
    {
      if (!first)
	stream_printf_paged (stream, ", ");
      first = 0;
      if (TYPE_NFIELDS (t) > 0)
	bitsize = TYPE_FIELD_BITSIZE (t, 0);
      ada_print_range (TYPE_INDEX_TYPE (t), stream);
      struct type *next = check_typedef (TYPE_TARGET_TYPE (t));
      /* A named element array type ends the dimensions of this one.  */
      if (TYPE_NAME (TYPE_TARGET_TYPE (t)) != nullptr)
	{
	  t = TYPE_TARGET_TYPE (t);
	  break;
	}
      t = next;
    }
  stream_printf_paged (stream, ") of ");
  // The element type gets one level of detail less, and a show of 0 stays 0. With show 1 a named
  // element type is therefore printed by name.
  ada_type_print_1 (t, stream, show == 0 ? 0 : show - 1, level + 4);
  if (bitsize > 0)
    stream_printf_paged (stream, " <packed: %d-bit elements>", bitsize);
}

/* The array type whose fat pointer is FAT: its bounds are known only
   from a value.  */
static void
ada_print_unconstrained_array_type (struct type *fat, struct ui_file *stream,
				    int show, int level)
{
  // Field 0 of the descriptor points to the elements and field 1 to a record of bounds.
  struct type *bounds
    = TYPE_TARGET_TYPE (check_typedef (TYPE_FIELD_TYPE (fat, 1)));
  struct type *elt
    = TYPE_TARGET_TYPE (check_typedef (TYPE_FIELD_TYPE (fat, 0)));
  // The bounds record has a low and a high field for each dimension, so four fields mean two
  // dimensions. With no usable bounds record one dimension is assumed, which keeps at least one
  // "<>" between the parentheses.
  int ndims
    = bounds != nullptr ? TYPE_NFIELDS (check_typedef (bounds)) / 2 : 0;
  if (ndims < 1)
    ndims = 1;
  if (elt != nullptr)
    elt = check_typedef (elt);
  stream_printf_paged (stream, "array (");
  for (int i = 0; i < ndims; i++)
    {
      stream_printf_paged (stream, i > 0 ? ", <>" : "<>");
      // One array layer is removed for each dimension, so that elt ends as the element type. The
      // last step skips check_typedef to keep a typedef's name.
      if (elt != nullptr && TYPE_CODE (elt) == TYPE_CODE_ARRAY)
	elt = i + 1 < ndims ? check_typedef (TYPE_TARGET_TYPE (elt))
			    : TYPE_TARGET_TYPE (elt);
    }
  stream_printf_paged (stream, ") of ");
  ada_type_print_1 (elt, stream, show == 0 ? 0 : show - 1, level + 4);
}

static void
ada_print_enum_type (struct type *type, struct ui_file *stream)
{
  stream_printf_paged (stream, "(");
  // A value is written out where it breaks the count from the literal before it. With values 0, 5
  // and 6 the output is "(a, b => 5, c)": b was expected to be 1, and c follows 5 as expected.
  LONGEST expected = 0;
  for (int i = 0; i < TYPE_NFIELDS (type); i++)
    {
      if (i > 0)
	stream_printf_paged (stream, ", ");
      stream_printf_paged (stream, "%s",
			   ada_enum_literal_text (TYPE_FIELD_NAME (type, i)));
      if (TYPE_FIELD_ENUMVAL (type, i) != expected)
	stream_printf_paged (stream, " => %s",
			     plongest (TYPE_FIELD_ENUMVAL (type, i)));
      expected = TYPE_FIELD_ENUMVAL (type, i) + 1;
    }
  stream_printf_paged (stream, ")");
}

/* The choices of a variant alternative named NAME, as " when"
   continues them, with values of the discriminant type DISCR_TYPE; false
   when the name is not understood.  */
static bool
ada_print_choices (const char *name, struct type *discr_type,
		   struct ui_file *stream)
{
  std::string text;
  const char *p = name;
  auto number = [&] (LONGEST *value) -> bool {
    if (!isdigit ((unsigned char) *p))
      return false;
    // Reads decimal digits and leaves p after them; a following 'm' is consumed too and negates
    // the value, so "3m" gives -3.
    ULONGEST v = 0;
    while (isdigit ((unsigned char) *p))
      v = v * 10 + (*p++ - '0');
    *value = *p == 'm' ? (p++, -(LONGEST) v) : (LONGEST) v;
    return true;
  };
  auto scalar = [&] (LONGEST value) {
    struct type *d
      = discr_type != nullptr ? check_typedef (discr_type) : nullptr;
    // A value of an enumeration discriminant becomes its literal. Without a discriminant type, or
    // with no literal of that value, the number is used.
    if (d != nullptr && TYPE_CODE (d) == TYPE_CODE_ENUM)
      for (int i = 0; i < TYPE_NFIELDS (d); i++)
	if (TYPE_FIELD_ENUMVAL (d, i) == value)
	  {
	    text += ada_enum_literal_text (TYPE_FIELD_NAME (d, i));
	    return;
	  }
    text += plongest (value);
  };
  // A leading 'V' and its number are read over and leave no trace in the output.
  if (*p == 'V')
    {
      p++;
      LONGEST skip;
      if (!number (&skip))
	return false;
    }
  bool first = true;
  for (;;)
    {
      if (*p == '\0' || *p == '_')
	{
	  stream_printf_paged (stream, "%s =>", text.c_str ());
	  return true;
	}
      // Each choice starts with its kind: 'S' and one value, 'R' and two values joined by 'T', or
      // 'O' for others. "S1R3T5" becomes "1 | 3 .. 5 =>". The end of the name or an underscore
      // closes the list.
      if (*p != 'S' && *p != 'R' && *p != 'O')
	return false;
      if (!first)
	text += " | ";
      first = false;
      char kind = *p++;
      LONGEST low, high;
      if (kind == 'O')
	text += "others";
      else if (kind == 'S')
	{
	  if (!number (&low))
	    return false;
	  scalar (low);
	}
      else
	{
	  if (!number (&low) || *p++ != 'T' || !number (&high))
	    return false;
	  scalar (low);
	  text += " .. ";
	  scalar (high);
	}
    }
}

/* The type of the component NAME of the record TYPE (through parent and
   wrapper components), or null.  */
static struct type *
ada_component_type (struct type *type, const char *name)
{
  type = check_typedef (type);
  if (TYPE_CODE (type) != TYPE_CODE_STRUCT)
    return nullptr;
  for (int i = 0; i < TYPE_NFIELDS (type); i++)
    {
      const char *field = TYPE_FIELD_NAME (type, i);
      if (field == nullptr)
	continue;
      if (strcmp (field, name) == 0)
	return TYPE_FIELD_TYPE (type, i);
      // The search goes into the parent and wrapper components in field order, so the first match
      // found that way wins. A component that is not a record ends its branch with null.
      if (strcmp (field, "_parent") == 0 || ada_field_is_wrapper (type, i))
	{
	  struct type *found
	    = ada_component_type (TYPE_FIELD_TYPE (type, i), name);
	  if (found != nullptr)
	    return found;
	}
    }
  return nullptr;
}

/* The lines of the components of TYPE from field FIRST on, inside the
   record OUTER; the number of lines printed.  */
static int
ada_print_component_lines (struct type *type, struct type *outer, int first,
			   struct ui_file *stream, int show, int level)
{
  // Callers compare the returned count with zero, to tell whether " null;" is needed in place of
  // component lines.
  type = check_typedef (type);
  int printed = 0;
  for (int i = first; i < TYPE_NFIELDS (type); i++)
    {
      const char *name = TYPE_FIELD_NAME (type, i);
      if (name == nullptr || strcmp (name, "_tag") == 0
	  || strcmp (name, "_parent") == 0)
	continue;
      struct type *ftype = check_typedef (TYPE_FIELD_TYPE (type, i));
      if (TYPE_CODE (ftype) == TYPE_CODE_UNION)
	{
	  /* A variant part.  */
	  const char *discr = ada_variant_discriminant_name (ftype);
	  std::string discr_name = discr;
	  stream_printf_paged (stream, "\n");
	  stream_put_spaces (level + 4, stream);
	  stream_printf_paged (stream, "case %s is", discr_name.c_str ());
	  // The discriminant is looked up from the outermost record, since a variant part can sit
	  // inside a wrapper that does not hold it. Its type lets the choices print as literals.
	  struct type *discr_type
	    = ada_component_type (outer, discr_name.c_str ());
	  for (int k = 0; k < TYPE_NFIELDS (ftype); k++)
	    {
	      stream_printf_paged (stream, "\n");
	      stream_put_spaces (level + 8, stream);
	      stream_printf_paged (stream, "when ");
	      const char *alt = TYPE_FIELD_NAME (ftype, k);
	      if (alt != nullptr
		  && ada_print_choices (alt, discr_type, stream))
		{
		  // Starting from level 0, "case" is at column 4, "when" at column 8 and the alternative's
		  // components at column 12. An alternative that prints no component gets " null;" on the
		  // "when" line.
		  if (ada_print_component_lines (TYPE_FIELD_TYPE (ftype, k),
						 outer, 0, stream, show,
						 level + 8)
		      == 0)
		    stream_printf_paged (stream, " null;");
		}
	      else
		{
		  stream_printf_paged (stream, "?? =>");
		  stream_printf_paged (stream, "\n");
		  stream_put_spaces (level + 12, stream);
		  ada_type_print_1 (TYPE_FIELD_TYPE (ftype, k), stream,
				    show - 1, level + 12);
		  stream_printf_paged (stream, ";");
		}
	    }
	  stream_printf_paged (stream, "\n");
	  stream_put_spaces (level + 4, stream);
	  stream_printf_paged (stream, "end case;");
	  // A variant part counts as output even when no component came before it; otherwise the
	  // record would be closed with " null;" after its "end case;".
	  printed = printed > 0 ? printed : 1;
	  continue;
	}
      if (ada_field_is_wrapper (type, i)
	  && TYPE_CODE (ftype) == TYPE_CODE_STRUCT)
	{
	  // A wrapper's components belong to the record itself, so they keep its level and add to its
	  // count.
	  printed += ada_print_component_lines (ftype, outer, 0, stream, show,
						level);
	  continue;
	}
      stream_printf_paged (stream, "\n");
      stream_put_spaces (level + 4, stream);
      stream_printf_paged (stream, "%s: ", name);
      // With show 1 the components are printed with show 0, so named types appear by name. This
      // also ends the recursion for a record with a component that leads back to the record's own
      // name.
      ada_type_print_1 (TYPE_FIELD_TYPE (type, i), stream, show - 1,
			level + 4);
      stream_printf_paged (stream, ";");
      printed++;
    }
  return printed;
}

static void
ada_print_record_type (struct type *type, struct ui_file *stream, int show,
		       int level)
{
  type = check_typedef (type);
  int first_field = 0;
  if (TYPE_NFIELDS (type) > 0 && TYPE_FIELD_NAME (type, 0) != nullptr
      && strcmp (TYPE_FIELD_NAME (type, 0), "_parent") == 0)
    {
      // The parent part is shown as a derivation and not as a component. If its type has no name
      // to show, "<parent>" stands for it.
      stream_printf_paged (stream, "new %s with ",
			   ada_type_name (TYPE_FIELD_TYPE (type, 0)) != nullptr
			     ? ada_type_name (TYPE_FIELD_TYPE (type, 0))
			     : "<parent>");
      first_field = 1;
    }
  // A negative show, as used for the type prefix of access values, keeps an unnamed record on one
  // line.
  if (show < 0)
    {
      stream_printf_paged (stream, "record ... end record");
      return;
    }
  stream_printf_paged (stream, "record");
  int printed
    = ada_print_component_lines (type, type, first_field, stream, show, level);
  if (printed == 0)
    stream_printf_paged (stream, " null; end record");
  else
    {
      stream_printf_paged (stream, "\n");
      stream_put_spaces (level, stream);
      stream_printf_paged (stream, "end record");
    }
}

static void
ada_type_print_1 (struct type *type, struct ui_file *stream, int show,
		  int level)
{
  if (type == nullptr)
    {
      stream_printf_paged (stream, "<null type?>");
      return;
    }
  if (ada_type_is_aligner (type))
    {
      /* A padding wrapper stands for the type it holds.  */
      ada_type_print_1 (ada_type_aligned (type), stream, show, level);
      return;
    }
  const char *name = ada_type_name (type);
  if (show <= 0 && name != nullptr)
    {
      stream_printf_paged (stream, "%s", name);
      return;
    }
  /* A constrained subtype of a record is shown as the record it
     constrains.  */
  struct type *ctype = check_typedef (ada_type_base_of (type));
  // These checks must come before the switch: packed arrays, descriptors and fixed-point types use
  // ordinary type codes for their storage, and the switch would print the storage instead of the
  // Ada type.
  if (ada_type_is_constrained_packed (ctype)
      && TYPE_CODE (ctype) != TYPE_CODE_PTR)
    {
      /* The raw bits of a packed array: the array they hold.  */
      struct type *decoded = ada_packed_array_type_decode (ctype);
      if (decoded == nullptr)
	stream_printf_paged (stream, "array (<undecipherable array type>");
      else
	ada_print_array_type (decoded, stream, show, level);
      return;
    }
  /* The descriptor of an unconstrained array stands for the array type
     itself unless an access type names it.  */
  if (ada_is_fat_pointer_type (ctype) && TYPE_CODE (type) != TYPE_CODE_TYPEDEF)
    {
      ada_print_unconstrained_array_type (ctype, stream, show, level);
      return;
    }
  if (ada_is_array_descriptor_type (ctype))
    {
      // A fat pointer that gets this far was reached through a typedef, so it prints as an access
      // type. Its array comes from the target of field 0, while a thin pointer's comes from
      // ada_thin_data_type.
      struct type *array = ada_is_fat_pointer_type (ctype)
			     ? TYPE_TARGET_TYPE (TYPE_FIELD_TYPE (ctype, 0))
			     : ada_thin_data_type (ctype);
      stream_printf_paged (stream, "access ");
      const char *aname = array != nullptr ? TYPE_NAME (array) : nullptr;
      if (aname != nullptr)
	{
	  /* The array of a descriptor carries the "___XUA" suffix.  */
	  std::string base (aname, (size_t) ada_name_prefix_length (aname));
	  stream_printf_paged (stream, "%s", ada_name_decode (base.c_str ()));
	}
      else
	stream_printf_paged (stream, "array (<>) of ...");
      return;
    }
  if ((TYPE_CODE (ctype) == TYPE_CODE_INT
       || TYPE_CODE (ctype) == TYPE_CODE_RANGE)
      && ada_type_is_fixed_point (type))
    {
      // Delta and small are taken from TYPE, not from the stripped ctype. The small is added when
      // it differs: a delta of 0.1 with a small of 0.0625 prints as "delta 0.1 <'small = 0.0625>".
      double delta = ada_fixed_point_delta (type);
      double small = ada_fixed_point_small (type);
      if (delta < 0)
	stream_printf_paged (stream, "delta ??");
      else
	{
	  stream_printf_paged (stream, "delta %g", delta);
	  if (delta != small)
	    stream_printf_paged (stream, " <'small = %g>", small);
	}
      return;
    }

  switch (TYPE_CODE (ctype))
    {
    case TYPE_CODE_PTR:
    case TYPE_CODE_REF:
      stream_printf_paged (stream, "access ");
      // Show is passed on unchanged, so an access type printed with show 1 spells out its target
      // rather than naming it.
      ada_type_print_1 (TYPE_TARGET_TYPE (ctype), stream, show, level);
      break;
    case TYPE_CODE_ARRAY:
      ada_print_array_type (ctype, stream, show, level);
      break;
    case TYPE_CODE_ENUM:
      if (show < 0 && name != nullptr)
	stream_printf_paged (stream, "%s", name);
      else
	ada_print_enum_type (ctype, stream);
      break;
    case TYPE_CODE_STRUCT:
      ada_print_record_type (ctype, stream, show, level);
      break;
    case TYPE_CODE_UNION:
      stream_printf_paged (stream, "record (?) is case ... end case; "
				   "end record");
      break;
    case TYPE_CODE_RANGE:
      {
	// The base decides the form: a range over an enumeration names it before the bounds, a modular
	// type prints as "mod 256" for a modulus of 256, and anything else prints as "range" and its
	// bounds.
	struct type *base = TYPE_TARGET_TYPE (ctype);
	if (base != nullptr
	    && TYPE_CODE (check_typedef (base)) == TYPE_CODE_ENUM)
	  {
	    stream_printf_paged (stream, "%s range ",
				 ada_type_name (base) != nullptr
				   ? ada_type_name (base)
				   : "<enum>");
	    ada_print_range (ctype, stream);
	  }
	else if (ada_type_is_modular (ctype) && ada_modulus_of (ctype) != 0)
	  stream_printf_paged (stream, "mod %s",
			       pulongest (ada_modulus_of (ctype)));
	else
	  {
	    stream_printf_paged (stream, "range ");
	    ada_print_range (ctype, stream);
	  }
	break;
      }
    case TYPE_CODE_INT:
      if (TYPE_UNSIGNED (ctype) && name != nullptr && show > 0
	  && ada_modulus_of (ctype) != 0)
	stream_printf_paged (stream, "mod %s",
			     pulongest (ada_modulus_of (ctype)));
      else if (name != nullptr)
	stream_printf_paged (stream, "%s", name);
      else
	stream_printf_paged (stream, "<%d-byte integer>",
			     (int) TYPE_LENGTH (ctype));
      break;
    case TYPE_CODE_FUNC:
      {
	struct type *ret = TYPE_TARGET_TYPE (ctype);
	// A function type with no target or a void one is a procedure, and then the "return" part is
	// left out too.
	bool is_proc = ret == nullptr
		       || TYPE_CODE (check_typedef (ret)) == TYPE_CODE_VOID;
	stream_printf_paged (stream, is_proc ? "procedure" : "function");
	if (TYPE_NFIELDS (ctype) > 0)
	  {
	    stream_printf_paged (stream, " (");
	    for (int i = 0; i < TYPE_NFIELDS (ctype); i++)
	      {
		if (i > 0)
		  stream_printf_paged (stream, "; ");
		// Parameters are numbered from 1 in place of names, and their types are printed with show
		// 0 so that named ones stay short.
		stream_printf_paged (stream, "a%d: ", i + 1);
		ada_type_print_1 (TYPE_FIELD_TYPE (ctype, i), stream, 0,
				  level);
	      }
	    stream_printf_paged (stream, ")");
	  }
	if (!is_proc)
	  {
	    stream_printf_paged (stream, " return ");
	    ada_type_print_1 (ret, stream, 0, level);
	  }
	break;
      }
    case TYPE_CODE_VOID:
      stream_printf_paged (stream, "void");
      break;
    default:
      if (name != nullptr)
	stream_printf_paged (stream, "%s", name);
      else
	stream_printf_paged (stream, "<%d-byte type>",
			     (int) TYPE_LENGTH (ctype));
      break;
    }
}

void
ada_print_type (struct type *type, const char *varstring,
		struct ui_file *stream, int show, int level, const void *)
{
  ada_type_print_1 (type, stream, show, level);
  if (varstring != nullptr && *varstring != '\0')
    stream_printf_paged (stream, " %s", varstring);
}

void
ada_print_typedef (struct type *type, struct symbol *new_symbol,
		   struct ui_file *stream)
{
  stream_printf_paged (stream, "type %s is ",
		       symbol_display_name (new_symbol));
  // Show 1 makes the definition appear after "is"; with 0 a named type would print just its own
  // name there.
  ada_type_print_1 (type, stream, 1, 0);
  stream_printf_paged (stream, ";\n");
}
