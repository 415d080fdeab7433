/* The Pascal type printer: declarations as "name : type", pointers with
   "^", arrays as "array [low..high] of", sets, records and classes with
   their access sections, procedure and function headers, enumerations and
   subranges.  */

#include "defs.h"
#include "p-lang.h"

#include "keztypes.h"
#include "language.h"
#include "symtab.h"
#include "typeprint.h"
#include "ui-file.h"
#include "utils.h"
#include "valprint.h"
#include "value.h"
#include "common/print-utils.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

// Prints a Pascal type in three passes: a prefix for what stands before the base type ("^", "array
// [..] of", "procedure"), a body for the base type itself, and a suffix for argument lists, result
// types and closing parentheses. pascal_declaration_print runs the passes in that order and places
// the variable's name among them; the body printer calls back into it for array elements, record
// fields and set bases. The show value governs the depth: above zero a named type is expanded, at
// zero or below printing stops at the name, and below zero untagged records and enumerations are
// shortened as well. No state is kept between calls.
static void pascal_type_print_varspec_prefix (struct type *type,
					      struct ui_file *stream, int show,
					      int through_pointer,
					      const void *flags);
static void pascal_type_print_varspec_suffix (struct type *type,
					      struct ui_file *stream, int show,
					      int through_pointer,
					      int args_demangled,
					      const void *flags);

// A variable x of type pointer to Integer comes out as the name "x", then " : ", the prefix "^"
// and the body "Integer", with an empty suffix. A function f puts its prefix first: "function  ",
// then "f", an empty body, and the suffix "(Integer) : Char".
void
pascal_declaration_print (struct type *type, const char *varstring,
			  struct ui_file *stream, int show, int level,
			  const void *flags)
{
  // The code is read before check_typedef, so an alias of a function type is laid out as a
  // variable, "name : type", and not as a header. A null type counts as TYPE_CODE_UNDEF here, and
  // the body printer later writes "<type unknown>" for it.
  enum type_code code = type != nullptr ? TYPE_CODE (type) : TYPE_CODE_UNDEF;
  if (show > 0 && type != nullptr)
    type = check_typedef (type);
  if (code == TYPE_CODE_FUNC || code == TYPE_CODE_METHOD)
    pascal_type_print_varspec_prefix (type, stream, show, 0, flags);
  if (varstring != nullptr)
    stream_puts_paged (varstring, stream);
  if (code != TYPE_CODE_FUNC && code != TYPE_CODE_METHOD)
    {
      // Arguments and set bases come with an empty name and array elements with a null one; both
      // leave out the separator.
      if (varstring != nullptr && *varstring != '\0')
	stream_puts_paged (" : ", stream);
      pascal_type_print_varspec_prefix (type, stream, show, 0, flags);
    }
  pascal_type_body_print (type, stream, show, level, flags);
  // A name that contains "(" already shows its arguments, as in "foo(int)", so the suffix is told
  // not to print them a second time.
  int demangled_args = varstring != nullptr && strchr (varstring, '(');
  pascal_type_print_varspec_suffix (type, stream, show, 0, demangled_args,
				    flags);
}

void
pascal_typedef_print (struct type *type, struct symbol *new_symbol,
		      struct ui_file *stream)
{
  // Strip the alias first: with show 0 the Pascal printer stops at the first name it meets, so an
  // unresolved alias would print as its own definition.
  type = check_typedef (type);
  stream_puts_paged ("type ", stream);
  stream_printf_paged (stream, "%s = ", symbol_print_name (new_symbol));
  print_type_in_language (type, "", stream, 0);
  stream_puts_paged (";\n", stream);
}

/* The argument list of an old-style method from its physical name.  */
static void
pascal_method_args_print (const char *physname, const char *methodname,
			  struct ui_file *stream)
{
  // What follows a constructor or destructor mark is a run of length-prefixed type names.
  // "__ct__7Integer4Char" with method name "Init" gives "Init (Integer, Char)". If nothing is left
  // after the mark, the name is printed without parentheses.
  if (strncmp (physname, "__ct__", 6) == 0
      || strncmp (physname, "__dt__", 6) == 0)
    physname += 6;
  stream_puts_paged (methodname, stream);
  if (*physname == '\0')
    return;
  stream_puts_paged (" (", stream);
  // Each round consumes at least one digit, so the loop ends. It stops at the first character
  // after a name that is not a digit.
  while (isdigit ((unsigned char) *physname))
    {
      char *end;
      long len = strtol (physname, &end, 0);
      physname = end;
      size_t avail = strlen (physname);
      // The length comes from the symbol text and may exceed what is left: "9abc" is cut to 3. The
      // clamp also covers strtol's LONG_MAX on overflow, and keeps both the copy and the advance
      // of physname inside the string.
      if (len < 0 || (size_t) len > avail)
	len = (long) avail;
      std::string arg (physname, len);
      stream_puts_paged (arg.c_str (), stream);
      physname += len;
      if (*physname != '\0')
	stream_puts_paged (", ", stream);
    }
  stream_puts_paged (")", stream);
}

// A null or void target means there is no result, hence a procedure. Both keywords are padded to
// ten characters so that the names after them line up.
static void
print_function_keyword (struct type *type, struct ui_file *stream)
{
  struct type *target = TYPE_TARGET_TYPE (type);
  if (target == nullptr || TYPE_CODE (target) == TYPE_CODE_VOID)
    stream_puts_paged ("procedure ", stream);
  else
    stream_puts_paged ("function  ", stream);
}

// Prefix and suffix share this test so that they stop at the same level of the type. If they
// differed, a "(" opened by the prefix could lack its ")" from the suffix.
static int
stops_at_name (struct type *type, int show)
{
  return type == nullptr || (TYPE_NAME (type) != nullptr && show <= 0);
}

// Works from the outside in: a pointer writes "^" and then recurses into its target. The recursion
// passes show 0, so a named target ends it, and through_pointer 1, so an array or function below
// opens a parenthesis that the suffix printer closes.
static void
pascal_type_print_varspec_prefix (struct type *type, struct ui_file *stream,
				  int show, int through_pointer,
				  const void *flags)
{
  if (stops_at_name (type, show))
    return;
  QUIT;
  switch (TYPE_CODE (type))
    {
    case TYPE_CODE_PTR:
      stream_puts_paged ("^", stream);
      pascal_type_print_varspec_prefix (TYPE_TARGET_TYPE (type), stream, 0, 1,
					flags);
      break;
    case TYPE_CODE_METHOD:
      if (through_pointer)
	stream_puts_paged ("(", stream);
      print_function_keyword (type, stream);
      if (through_pointer)
	{
	  stream_puts_paged (" ", stream);
	  pascal_type_body_print (TYPE_DOMAIN_TYPE (type), stream, 0,
				  through_pointer, flags);
	  stream_puts_paged ("::", stream);
	}
      break;
    case TYPE_CODE_REF:
      // Unlike "^", the "&" is written after the target's own prefix.
      pascal_type_print_varspec_prefix (TYPE_TARGET_TYPE (type), stream, 0, 1,
					flags);
      stream_puts_paged ("&", stream);
      break;
    case TYPE_CODE_FUNC:
      if (through_pointer)
	stream_puts_paged ("(", stream);
      print_function_keyword (type, stream);
      break;
    case TYPE_CODE_ARRAY:
      {
	if (through_pointer)
	  stream_puts_paged ("(", stream);
	stream_puts_paged ("array ", stream);
	struct type *range = TYPE_INDEX_TYPE (type);
	// Bounds are shown just for elements of nonzero size and a constant high bound; otherwise the
	// text is plain "array of ". The element type is left to the body printer, which is how nested
	// arrays become "array [1..2] of array [1..3] of Char".
	if (TYPE_LENGTH (check_typedef (TYPE_TARGET_TYPE (type))) > 0
	    && TYPE_HIGH_BOUND_KIND (range) == BOUND_CONST)
	  stream_printf_paged (stream, "[%s..%s] ",
			       plongest (TYPE_LOW_BOUND (range)),
			       plongest (TYPE_HIGH_BOUND (range)));
	stream_puts_paged ("of ", stream);
      }
      break;
    case TYPE_CODE_FLAGS:
    case TYPE_CODE_METHODPTR:
    case TYPE_CODE_MEMBERPTR:
      raise_error ("type not handled in pascal_type_print_varspec_prefix()");
    default:
      if (TYPE_CODE (type) > TYPE_CODE_XMETHOD)
	raise_error ("type not handled in "
		     "pascal_type_print_varspec_prefix()");
      break;
    }
}

// Walks the type in a loop where the prefix printer recurses. A pointer or reference moves on to
// its target, and a function moves on to its result, whose own suffix may still be due.
static void
pascal_type_print_varspec_suffix (struct type *type, struct ui_file *stream,
				  int show, int through_pointer,
				  int args_demangled, const void *flags)
{
  while (!stops_at_name (type, show))
    {
      QUIT;
      switch (TYPE_CODE (type))
	{
	// The element's suffix has already been written, because the body printer sends the element
	// through pascal_declaration_print. Going on to the element here would print it twice.
	case TYPE_CODE_ARRAY:
	  if (through_pointer)
	    stream_puts_paged (")", stream);
	  return;
	case TYPE_CODE_PTR:
	case TYPE_CODE_REF:
	  // From here on the type is seen through a pointer: the name given to the declaration no
	  // longer describes it, so args_demangled is cleared, and show drops to 0 so that a named
	  // target ends the walk.
	  type = TYPE_TARGET_TYPE (type);
	  show = 0;
	  through_pointer = 1;
	  args_demangled = 0;
	  continue;
	case TYPE_CODE_METHOD:
	case TYPE_CODE_FUNC:
	  {
	    if (through_pointer)
	      stream_puts_paged (")", stream);
	    if (TYPE_CODE (type) == TYPE_CODE_FUNC && !args_demangled
		&& TYPE_NFIELDS (type) > 0)
	      {
		stream_puts_paged ("(", stream);
		for (int i = 0; i < TYPE_NFIELDS (type); i++)
		  {
		    if (i > 0)
		      stream_puts_paged (", ", stream);
		    // Arguments have no names here, just types. Show -1 keeps them short: an untagged
		    // record argument appears with "{...}" in place of its fields.
		    pascal_declaration_print (TYPE_FIELD_TYPE (type, i), "",
					      stream, -1, 0, flags);
		  }
		stream_puts_paged (")", stream);
	      }
	    struct type *result = TYPE_TARGET_TYPE (type);
	    if (result == nullptr || TYPE_CODE (result) == TYPE_CODE_VOID)
	      return;
	    stream_puts_paged (" : ", stream);
	    // The result needs all three passes as well. Prefix and body are printed here, and the
	    // next round of the loop supplies the suffix.
	    pascal_type_print_varspec_prefix (result, stream, 0, 0, flags);
	    pascal_type_body_print (result, stream, show, 0, flags);
	    type = result;
	    show = 0;
	    args_demangled = 0;
	    continue;
	  }
	case TYPE_CODE_FLAGS:
	case TYPE_CODE_METHODPTR:
	case TYPE_CODE_MEMBERPTR:
	  raise_error ("type not handled in "
		       "pascal_type_print_varspec_suffix()");
	default:
	  if (TYPE_CODE (type) > TYPE_CODE_XMETHOD)
	    raise_error ("type not handled in "
			 "pascal_type_print_varspec_suffix()");
	  return;
	}
    }
}

/* The access section of a member; prints the section line when it
   changes.  */
static void
print_section (int is_protected, int is_private, int *section,
	       struct ui_file *stream, int level)
{
  // Protected wins if both flags are set. The values 0, 1 and 2 index names below, and the
  // caller's starting value of -1 matches none of them, which forces a heading before the first
  // member.
  int wanted = is_protected ? 2 : is_private ? 1 : 0;
  if (wanted == *section)
    return;
  *section = wanted;
  static const char *const names[]
    = { "public\n", "private\n", "protected\n" };
  stream_printf_paged (stream, "%*s%s", level + 2, "", names[wanted]);
}

// Writes bases, fields, methods and the closing "end"; the caller has already written the tag and
// the keyword. Fields are printed with show - 1, so from show 0 an untagged record is expanded
// once, and an untagged record inside it becomes "{...}".
static void
pascal_record_body_print (struct type *type, struct ui_file *stream, int show,
			  int level, const void *flags)
{
  if (show < 0)
    {
      if (TYPE_TAG_NAME (type) == nullptr)
	stream_puts_paged ("{...}", stream);
      return;
    }
  if (show == 0 && TYPE_TAG_NAME (type) != nullptr)
    return;

  // The base classes occupy the first nbases field slots. They are listed in the heading, and the
  // field loop below therefore starts at nbases.
  int nbases = TYPE_N_BASECLASSES (type);
  for (int i = 0; i < nbases; i++)
    {
      stream_puts_paged (i == 0 ? ": " : ", ", stream);
      const char *access
	= (TYPE_FIELD_PRIVATE (type, i) || TYPE_FIELD_PROTECTED (type, i))
	    ? "private"
	    : "public";
      stream_printf_paged (stream, "%s%s ", access,
			   TYPE_FIELD_VIRTUAL (type, i) ? " virtual" : "");
      const char *name = type_display_name (TYPE_BASECLASS (type, i));
      stream_puts_paged (name != nullptr ? name : "(null)", stream);
    }
  if (nbases > 0)
    stream_puts_paged (" ", stream);
  stream_puts_paged ("\n", stream);

  int nmethods = TYPE_NFN_FIELDS (type);
  if (TYPE_NFIELDS (type) == 0 && nmethods == 0)
    {
      stream_printf_paged (stream, "%*s%s", level + 4, "",
			   TYPE_STUB (type) ? "<incomplete type>\n"
					    : "<no data fields>\n");
    }

  int has_cplus = TYPE_HAS_OWN_CPLUS (type);
  // A plain record starts in section 0, public, so its public members get no heading; a class
  // starts at -1 and gets one even for public.
  int section = has_cplus ? -1 : 0;
  int printed_section = 0;
  for (int i = nbases; i < TYPE_NFIELDS (type); i++)
    {
      QUIT;
      const char *fname = TYPE_FIELD_NAME (type, i);
      // Leave out the virtual table pointer, a member that the source did not declare. Reading
      // fname[5] stays within the string, since five matching characters put at least the
      // terminator there.
      if (fname != nullptr && strncmp (fname, "_vptr", 5) == 0
	  && (fname[5] == '$' || fname[5] == '.'))
	continue;
      if (has_cplus)
	{
	  int before = section;
	  print_section (TYPE_FIELD_PROTECTED (type, i),
			 TYPE_FIELD_PRIVATE (type, i), &section, stream,
			 level);
	  if (section != before)
	    printed_section = 1;
	}
      stream_printf_paged (stream, "%*s", level + 4, "");
      int is_static = field_is_static_member (&TYPE_FIELD (type, i));
      if (is_static)
	stream_puts_paged ("static ", stream);
      pascal_declaration_print (TYPE_FIELD_TYPE (type, i),
				fname != nullptr ? fname : "", stream,
				show - 1, level + 4, flags);
      // The bit width follows the type, as in "x : Integer : 3;".
      if (!is_static && TYPE_FIELD_PACKED (type, i))
	stream_printf_paged (stream, " : %d", TYPE_FIELD_BITSIZE (type, i));
      stream_puts_paged (";\n", stream);
    }

  if (printed_section && nmethods > 0)
    stream_puts_paged ("\n", stream);

  for (int i = 0; i < nmethods; i++)
    {
      struct type_method_list *list = &TYPE_FN_FIELDLISTS (type)[i];
      for (int j = 0; j < list->length; j++)
	{
	  QUIT;
	  struct type_method *m = &list->fn_fields[j];
	  print_section (m->is_protected, m->is_private, &section, stream,
			 level);
	  stream_printf_paged (stream, "%*s", level + 4, "");
	  // A voffset of 1 marks a static method and anything above 1 a virtual one; 0 prints neither
	  // word.
	  if (m->voffset == 1)
	    stream_puts_paged ("static ", stream);
	  if (m->type == nullptr || TYPE_TARGET_TYPE (m->type) == nullptr)
	    {
	      stream_printf_paged (stream, "<undefined type> %s;\n",
				   m->physname != nullptr ? m->physname : "");
	      // This leaves the inner loop, so the other overloads under the same name are passed over
	      // and listing goes on with the next name.
	      break;
	    }
	  const char *physname = m->physname != nullptr ? m->physname : "";
	  struct type *result = TYPE_TARGET_TYPE (m->type);
	  // Constructors and destructors are known by their physical name and must be tested before
	  // the result type, which would otherwise label them procedure or function.
	  if (strncmp (physname, "__ct__", 6) == 0)
	    stream_puts_paged ("constructor ", stream);
	  else if (strncmp (physname, "__dt__", 6) == 0)
	    stream_puts_paged ("destructor  ", stream);
	  else if (TYPE_CODE (result) == TYPE_CODE_VOID)
	    stream_puts_paged ("procedure ", stream);
	  else
	    stream_puts_paged ("function  ", stream);
	  pascal_method_args_print (physname, list->name, stream);
	  if (TYPE_CODE (result) != TYPE_CODE_VOID)
	    {
	      stream_puts_paged (" : ", stream);
	      print_type_in_language (result, "", stream, -1);
	    }
	  if (m->voffset > 1)
	    stream_puts_paged ("; virtual", stream);
	  stream_puts_paged (";\n", stream);
	}
    }
  // The format is "%*s" followed by the word "end": level columns of padding, then the keyword.
  // The ";" is left to the caller.
  stream_printf_paged (stream, "%*send", level, "");
}

void
pascal_type_body_print (struct type *type, struct ui_file *stream, int show,
			int level, const void *flags)
{
  if (type == nullptr)
    {
      stream_puts_paged ("<type unknown>", stream);
      return;
    }
  /* A pointer to void.  */
  if (TYPE_CODE (type) == TYPE_CODE_PTR && TYPE_TARGET_TYPE (type) != nullptr
      && TYPE_CODE (TYPE_TARGET_TYPE (type)) == TYPE_CODE_VOID)
    {
      stream_puts_paged (
	TYPE_NAME (type) != nullptr ? TYPE_NAME (type) : "pointer", stream);
      return;
    }
  // The same condition as in stops_at_name, tested before check_typedef so that an alias prints
  // under its own name and not that of its target.
  if (show <= 0 && TYPE_NAME (type) != nullptr)
    {
      stream_puts_paged (TYPE_NAME (type), stream);
      return;
    }
  type = check_typedef (type);

  switch (TYPE_CODE (type))
    {
    case TYPE_CODE_TYPEDEF:
    case TYPE_CODE_PTR:
    case TYPE_CODE_REF:
      // The prefix printer has already written the "^" or "&", so just the target remains.
      pascal_type_body_print (TYPE_TARGET_TYPE (type), stream, show, level,
			      flags);
      break;
    case TYPE_CODE_ARRAY:
      pascal_declaration_print (TYPE_TARGET_TYPE (type), nullptr, stream, 0, 0,
				flags);
      break;
    case TYPE_CODE_FUNC:
    // Prefix and suffix between them write the whole header.
    case TYPE_CODE_METHOD:
      break;
    case TYPE_CODE_STRUCT:
      if (TYPE_TAG_NAME (type) != nullptr)
	{
	  stream_puts_paged (TYPE_TAG_NAME (type), stream);
	  stream_puts_paged (" = ", stream);
	}
      stream_puts_paged (TYPE_HAS_OWN_CPLUS (type) ? "class " : "record ",
			 stream);
      pascal_record_body_print (type, stream, show, level, flags);
      break;
    case TYPE_CODE_UNION:
      if (TYPE_TAG_NAME (type) != nullptr)
	{
	  stream_puts_paged (TYPE_TAG_NAME (type), stream);
	  stream_puts_paged (" = ", stream);
	}
      stream_puts_paged ("case <?> of ", stream);
      pascal_record_body_print (type, stream, show, level, flags);
      break;
    case TYPE_CODE_ENUM:
      {
	if (TYPE_TAG_NAME (type) != nullptr)
	  {
	    stream_puts_paged (TYPE_TAG_NAME (type), stream);
	    if (show > 0)
	      stream_puts_paged (" ", stream);
	  }
	stream_puts_paged (" = ", stream);
	if (show < 0)
	  {
	    if (TYPE_TAG_NAME (type) == nullptr)
	      stream_puts_paged ("(...)", stream);
	  }
	else if (show > 0 || TYPE_TAG_NAME (type) == nullptr)
	  {
	    stream_puts_paged ("(", stream);
	    // lastval is the value an element would have by plain counting, and ":=" appears where the
	    // real value departs from it. Values 0, 1, 5, 6 print as "(a, b, c := 5, d)": at c the
	    // count is 2, so 5 is written and counting resumes at 6.
	    LONGEST lastval = 0;
	    for (int i = 0; i < TYPE_NFIELDS (type); i++)
	      {
		QUIT;
		if (i > 0)
		  stream_puts_paged (", ", stream);
		stream_puts_paged (TYPE_FIELD_NAME (type, i), stream);
		if (lastval != TYPE_FIELD_ENUMVAL (type, i))
		  {
		    stream_printf_paged (
		      stream, " := %s",
		      plongest (TYPE_FIELD_ENUMVAL (type, i)));
		    lastval = TYPE_FIELD_ENUMVAL (type, i);
		  }
		lastval++;
	      }
	    stream_puts_paged (")", stream);
	  }
      }
      break;
    case TYPE_CODE_VOID:
      stream_puts_paged ("void", stream);
      break;
    case TYPE_CODE_UNDEF:
      stream_puts_paged ("record <unknown>", stream);
      break;
    case TYPE_CODE_SET:
      stream_puts_paged ("set of ", stream);
      pascal_declaration_print (TYPE_INDEX_TYPE (type), "", stream, show - 1,
				level, flags);
      break;
    case TYPE_CODE_RANGE:
      {
	struct type *target = TYPE_TARGET_TYPE (type);
	// Without a target type the bounds are formatted by the range type itself.
	if (target == nullptr)
	  target = type;
	print_type_scalar (target, TYPE_LOW_BOUND (type), stream);
	stream_puts_paged ("..", stream);
	print_type_scalar (target, TYPE_HIGH_BOUND (type), stream);
      }
      break;
    case TYPE_CODE_STRING:
      stream_puts_paged ("String", stream);
      break;
    case TYPE_CODE_ERROR:
      stream_puts_paged (TYPE_NAME (type) != nullptr ? TYPE_NAME (type)
						     : "<error type>",
			 stream);
      break;
    default:
      if (TYPE_NAME (type) != nullptr)
	stream_puts_paged (TYPE_NAME (type), stream);
      else
	stream_printf_paged (stream, "<invalid unnamed pascal type code %d>",
			     (int) TYPE_CODE (type));
      break;
    }
}
