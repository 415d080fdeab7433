/* The Java type printer: class types in Java syntax ("class", "extends",
   "implements", access and method modifiers); everything else as in C.  */

#include "defs.h"
#include "jv-lang.h"

#include "c-lang.h"
#include "cp-support.h"
#include "cp-abi.h"
#include "keztypes.h"
#include "language.h"
#include "typeprint.h"
#include "ui-file.h"
#include "utils.h"

#include <demangle.h>

#include <cstring>
#include <string>

// Prints Java types as source-like text. java_type_print writes the type, then an optional
// variable name and the C declarator suffix, while java_type_print_base does the type proper and
// calls back into java_type_print for fields and method results. The show argument steers the
// detail: above zero gives a full class body, zero a header or a name, below zero a bare name.
// Each nested field is printed with show one lower, which keeps member types from expanding
// without end.
static void java_type_print_base (struct type *type, struct ui_file *stream,
				  int show, int level, const void *flags);

// The result ends in a space, so a caller can print the type straight after it. Protected wins if
// both flags are set, and neither flag means public.
static const char *
access_word (int is_protected, int is_private)
{
  return is_protected ? "protected " : is_private ? "private " : "public ";
}

static void
java_type_print_base (struct type *type, struct ui_file *stream, int show,
		      int level, const void *flags)
{
  if (type == nullptr)
    {
      stream_puts_paged ("<type unknown>", stream);
      return;
    }
  // This comes before check_typedef, so a named typedef prints under its own name and not that of
  // the type it stands for.
  if (show <= 0 && TYPE_NAME (type) != nullptr)
    {
      stream_puts_paged (TYPE_NAME (type), stream);
      return;
    }
  type = check_typedef (type);
  // A pointer prints as its target with no star, since Java source writes a reference to a class
  // as the class name alone.
  if (TYPE_CODE (type) == TYPE_CODE_PTR)
    {
      java_type_print_base (TYPE_TARGET_TYPE (type), stream, show, level,
			    flags);
      return;
    }
  if (TYPE_CODE (type) != TYPE_CODE_STRUCT)
    {
      c_type_print_base (type, stream, show, level,
			 (const struct type_print_flags *) flags);
      return;
    }
  const char *tag = TYPE_TAG_NAME (type);
  // A tag that starts with a bracket is an array signature, so "[[I" is printed as "int[][]" and
  // no class body follows.
  if (tag != nullptr && tag[0] == '[')
    {
      stream_puts_paged (
	java_signature_to_display (type_owner_arch (type), tag).c_str (),
	stream);
      return;
    }
  if (show >= 0)
    stream_puts_paged ("class ", stream);
  if (tag != nullptr)
    {
      stream_puts_paged (tag, stream);
      if (show > 0)
	stream_puts_paged (" ", stream);
    }
  if (show < 0)
    {
      if (tag == nullptr)
	stream_puts_paged ("{...}", stream);
      return;
    }
  if (show == 0 && tag != nullptr)
    return;

  int nbases = TYPE_N_BASECLASSES (type);
  for (int i = 0; i < nbases; i++)
    {
      int is_virtual = TYPE_FIELD_VIRTUAL (type, i);
      // Virtual bases stand for interfaces. The keyword is printed only where the kind changes, so
      // a plain base A followed by virtual bases B and C gives " extends A implements B, C".
      int first_of_run
	= i == 0 || TYPE_FIELD_VIRTUAL (type, i - 1) != is_virtual;
      if (first_of_run)
	stream_puts_paged (is_virtual ? " implements " : " extends ", stream);
      else
	stream_puts_paged (", ", stream);
      const char *name = TYPE_NAME (TYPE_BASECLASS (type, i));
      stream_puts_paged (name != nullptr ? name : "(null)", stream);
    }
  if (nbases > 0)
    stream_puts_paged (" ", stream);
  stream_puts_paged ("{\n", stream);

  int nmethods = TYPE_NFN_FIELDS (type);
  // Base classes are counted among the fields, so a class with a superclass but no members of its
  // own gets neither placeholder.
  if (TYPE_NFIELDS (type) == 0 && nmethods == 0)
    stream_printf_paged (stream, "%*s%s", level + 4, "",
			 TYPE_STUB (type) ? "<incomplete type>\n"
					  : "<no data fields>\n");

  // The first nbases field slots hold the base classes already printed in the header, so members
  // start after them.
  for (int i = nbases; i < TYPE_NFIELDS (type); i++)
    {
      QUIT;
      const char *name = TYPE_FIELD_NAME (type, i);
      if (name == nullptr)
	name = "";
      // Hides the compiler's vtable pointer. Reading name[5] stays in bounds because five
      // characters have matched, so it is at worst the terminating null.
      if (strncmp (name, "_vptr", 5) == 0
	  && (name[5] == '$' || name[5] == '.'))
	continue;
      if (strncmp (name, "class", 5) == 0)
	continue;
      stream_printf_paged (stream, "%*s", level + 4, "");
      if (TYPE_HAS_OWN_CPLUS (type))
	stream_puts_paged (access_word (TYPE_FIELD_PROTECTED (type, i),
					TYPE_FIELD_PRIVATE (type, i)),
			   stream);
      if (field_is_static_member (&TYPE_FIELD (type, i)))
	stream_puts_paged ("static ", stream);
      java_type_print (TYPE_FIELD_TYPE (type, i), name, stream, show - 1,
		       level + 4, flags);
      stream_puts_paged (";\n", stream);
    }

  if (nmethods > 0)
    stream_puts_paged ("\n", stream);
  for (int i = 0; i < nmethods; i++)
    {
      struct type_method_list *list = &TYPE_FN_FIELDLISTS (type)[i];
      for (int j = 0; j < list->length; j++)
	{
	  QUIT;
	  struct type_method *m = &list->fn_fields[j];
	  const char *physname = m->physname != nullptr ? m->physname : "";
	  // Whatever follows the last closing parenthesis is cut off: "A.f(int)int" becomes
	  // "A.f(int)".
	  const char *p = strrchr (physname, ')');
	  /* Methods read from the runtime's class objects carry no
	     signature: their name stands for it.  */
	  std::string cut = p != nullptr
			      ? std::string (physname, p + 1 - physname)
			      : std::string (list->name);
	  // Constructors and destructors have no return type to print; any one of these four tests is
	  // enough to leave it out.
	  int is_constructor = (TYPE_NAME (type) != nullptr
				&& strcmp (list->name, TYPE_NAME (type)) == 0)
			       || m->is_constructor
			       || is_constructor_name (cut.c_str ()) != 0
			       || is_destructor_name (cut.c_str ()) != 0;
	  stream_printf_paged (stream, "%*s", level + 4, "");
	  stream_puts_paged (access_word (m->is_protected, m->is_private),
			     stream);
	  if (m->type == nullptr || TYPE_TARGET_TYPE (m->type) == nullptr)
	    {
	      stream_printf_paged (stream, "<undefined type> %s;\n", physname);
	      break;
	    }
	  if (!is_constructor)
	    {
	      java_type_print (TYPE_TARGET_TYPE (m->type), "", stream, -1, 0,
			       flags);
	      stream_puts_paged (" ", stream);
	    }
	  char *demangled = demangle_name (
	    cut.c_str (), DMGL_PARAMS | DMGL_ANSI | DMGL_JAVA);
	  // The string takes its own copy, so the demangler's buffer can be released on the next line.
	  // If demangling fails, the cut name is used as it is.
	  std::string name = demangled != nullptr ? demangled : cut;
	  mem_free (demangled);
	  size_t paren = name.find ('(');
	  // The search for the last dot starts at the parenthesis, so dots inside parameter types are
	  // ignored: "java.util.List.add(java.lang.Object)" prints as "add(java.lang.Object)". Without
	  // a parenthesis the whole name is searched.
	  size_t dot = name.rfind ('.', paren);
	  stream_puts_paged (
	    dot == std::string::npos ? name.c_str () : name.c_str () + dot + 1,
	    stream);
	  stream_puts_paged (";\n", stream);
	}
    }
  stream_printf_paged (stream, "%*s}", level, "");
}

void
java_type_print (struct type *type, const char *varstring,
		 struct ui_file *stream, int show, int level,
		 const void *flags)
{
  java_type_print_base (type, stream, show, level, flags);
  if (varstring != nullptr && *varstring != '\0')
    {
      stream_puts_paged (" ", stream);
      stream_puts_paged (varstring, stream);
    }
  // A parenthesis in the name means it already carries its argument list, which the C suffix
  // printer has to know.
  int demangled_args = varstring != nullptr && strchr (varstring, '(');
  c_type_print_varspec_suffix (type, stream, show, 0, demangled_args,
			       (const struct type_print_flags *) flags);
}
