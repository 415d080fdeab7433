/* libFuzzer harness of the C++ demangled-name parser and of the name
   utilities built on it, with the symbols of a small C++ program loaded
   (typedefs in namespaces and classes, templates, anonymous types) and no
   process, the current language being C++.  The input's first byte
   chooses what is done with the rest, one C++ name as the demangler or a
   user writes it (its low three bits):
     0  parse it and print the tree back;
     1  canonicalise it, and canonicalise the canonical form;
     2  canonicalise it with typedef substitution, without and with a
	finder that names every type it is given;
     3  find its first component and its scope prefix, which end at the
	end of the text or at a "::";
     4  take it apart: function, method and class name, the name without
	its parameters, and demangle it as a linkage name;
     5  compare it, split at its first tab into two names, with the
	comparisons that ignore white space (an order: each name equals
	itself, and swapping the names turns the sign of the result), and
	hash it as symbol tables do;
     6  look it up as a symbol, as a run-time type and as overloaded
	functions (in the namespace after its first tab, if any);
     7  demangle it as a linkage name, and canonicalise and parse what
	the demangler gives.

   The text is one name of a symbol table or one command argument:
   inputs holding a NUL or a line end are skipped.  Every error the
   debugger raises is caught and is the expected outcome of some inputs.
   With KEZ_FUZZ_ECHO set in the environment, each input and what was
   found are shown on standard error.  */
#include "fuzz-program.h"
#include "test-arch.h"
#include "test-support.h"
#include "test-target.h"

#include "cp-support.h"
#include "dictionary.h"
#include "keztypes.h"
#include "language.h"
#include "minsyms.h"
#include "objfiles.h"
#include "symfile.h"
#include "symtab.h"
#include "ui-file.h"
#include "utils.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerInitialize (int *argc, char ***argv);
extern "C" int LLVMFuzzerTestOneInput (const uint8_t *data, size_t size);

namespace
{

bool echo;

[[noreturn]] void
broken (const char *what, const std::string &text, const char *result)
{
  fprintf (stderr, "%s\n  name: \"%s\"\n  result: \"%s\"\n", what,
	   text.c_str (), result != nullptr ? result : "(none)");
  abort ();
}

/* TEXT, or "(none)", freeing it with FREE_FN.  */
std::string
take (char *text, void (*free_fn) (void *) = free)
{
  std::string out = text != nullptr ? text : "(none)";
  free_fn (text);
  return out;
}

std::string
parse_and_print (const std::string &text)
{
  const char *err = nullptr;
  struct demangle_parse_result *r = parse_demangled_name (text.c_str (), &err);
  if (r == nullptr)
    return std::string ("fails: ") + (err != nullptr ? err : "");
  std::string out = take (demangle_tree_to_string (r->tree, 1));
  free_demangled_name_parse (r);
  return out;
}

/* The canonical form of TEXT, and what canonicalising that gives.  The
   second need not be nothing: the printed form of some trees reads back
   as another tree (a static_cast of a literal prints as the cast
   notation, which reads back as a literal of the type).  */
std::string
canonical (const std::string &text)
{
  char *c = cxx_canonical_name (text.c_str ());
  if (c == nullptr)
    return "(none)";
  std::string out = c;
  out += "\n" + take (cxx_canonical_name (c));
  free (c);
  return out;
}

/* The finder of typedef substitution: every type goes by its name.  */
const char *
name_of_type (struct type *type, void *)
{
  return type != nullptr ? TYPE_NAME (type) : nullptr;
}

std::string
substitute (const std::string &text)
{
  std::string out;
  std::string message;
  test_run_caught (
    [&] () {
      out = take (cxx_canonical_name_no_typedefs (text.c_str ())) + "\n";
      out += take (
	cp_canonicalize_string_full (text.c_str (), name_of_type, nullptr));
    },
    &message);
  return message.empty () ? out : out + "error: " + message;
}

std::string
components (const std::string &text)
{
  const char *name = text.c_str ();
  unsigned int first = cxx_first_component_len (name);
  unsigned int prefix = cp_entire_prefix_len (name);
  if (first > text.size ())
    broken ("the first component ends beyond the name", text,
	    std::to_string (first).c_str ());
  if (prefix > text.size ()
      || (prefix != 0 && (name[prefix] != ':' || name[prefix + 1] != ':')))
    broken ("the scope prefix does not end at a \"::\"", text,
	    std::to_string (prefix).c_str ());
  return std::to_string (first) + " " + std::to_string (prefix);
}

std::string
parts (const std::string &text)
{
  const char *name = text.c_str ();
  std::string out = take (cxx_function_name_of (name)) + "\n";
  out += take (cxx_method_part_of_physname (name)) + "\n";
  out += take (cxx_class_name_from_physname (name)) + "\n";
  out += take (cxx_strip_parameters (name)) + "\n";
  out += take (demangle_name (name, DMGL_PARAMS | DMGL_ANSI));
  return out;
}

int
sign (int v)
{
  return v < 0 ? -1 : v > 0;
}

/* TEXT split at its first tab; the second part is TEXT itself without a
   tab.  */
void
split_at_tab (const std::string &text, std::string *a, std::string *b)
{
  size_t tab = text.find ('\t');
  *a = text.substr (0, tab);
  *b = tab == std::string::npos ? text : text.substr (tab + 1);
}

std::string
compare (const std::string &text)
{
  std::string a, b;
  split_at_tab (text, &a, &b);
  if (names_compare_ignoring_space (a.c_str (), a.c_str ()) != 0
      || names_equal_ignoring_space (a.c_str (), a.c_str ()) != 0)
    broken ("a name does not equal itself", a, nullptr);
  int ab = names_compare_ignoring_space (a.c_str (), b.c_str ());
  int ba = names_compare_ignoring_space (b.c_str (), a.c_str ());
  if (sign (ab) != -sign (ba))
    broken ("comparing the other way does not turn the sign", text,
	    (std::to_string (ab) + " " + std::to_string (ba)).c_str ());
  return std::to_string (ab) + " "
	 + std::to_string (names_equal_ignoring_space (a.c_str (), b.c_str ()))
	 + " " + std::to_string (dict_name_hash (a.c_str ())) + " "
	 + std::to_string (minsym_hash_ignoring_space (a.c_str ()));
}

std::string
look_up (const std::string &text)
{
  std::string name, the_namespace;
  split_at_tab (text, &name, &the_namespace);
  if (the_namespace == text)
    the_namespace.clear ();
  std::string out;
  std::string message;
  test_run_caught (
    [&] () {
      struct symbol *sym
	= lookup_symbol (name.c_str (), nullptr, VAR_DOMAIN, nullptr);
      out += sym != nullptr ? symbol_display_name (sym) : "(none)";
      out += "\n";
    },
    &message);
  test_run_caught (
    [&] () {
      struct type *t = cxx_lookup_rtti_type (name.c_str (), nullptr);
      out
	+= t != nullptr && TYPE_NAME (t) != nullptr ? TYPE_NAME (t) : "(none)";
      out += "\n";
    },
    &message);
  test_run_caught (
    [&] () {
      struct symbol **list
	= overload_candidates_for_name (name.c_str (), the_namespace.c_str ());
      for (struct symbol **s = list; *s != nullptr; s++)
	out += std::string (symbol_display_name (*s)) + "\n";
      mem_free (list);
    },
    &message);
  return message.empty () ? out : out + "error: " + message;
}

std::string
demangled_canonical (const std::string &text)
{
  char *d = demangle_name (text.c_str (), DMGL_PARAMS | DMGL_ANSI);
  if (d == nullptr)
    return "(none)";
  std::string demangled = d;
  free (d);
  return demangled + "\n" + canonical (demangled) + "\n"
	 + parse_and_print (demangled);
}

} // namespace

extern "C" int
LLVMFuzzerInitialize (int *, char ***)
{
  fuzz_program_setup (language_cplus);
  fuzz_load_program (KEZ_FUZZ_CXX_PROGRAM);
  if (lookup_symbol ("geo::inner::thing", nullptr, VAR_DOMAIN, nullptr)
      == nullptr)
    {
      fprintf (stderr, "%s holds no geo::inner::thing\n",
	       KEZ_FUZZ_CXX_PROGRAM);
      abort ();
    }
  test_stdout_take ();
  test_stderr_take ();
  echo = getenv ("KEZ_FUZZ_ECHO") != nullptr;
  return 0;
}

extern "C" int
LLVMFuzzerTestOneInput (const uint8_t *data, size_t size)
{
  unsigned selector;
  std::string text;
  if (!test_fuzz_line (data, size, &selector, &text))
    return 0;

  std::string out;
  switch (selector & 7)
    {
    case 0:
      out = parse_and_print (text);
      break;
    case 1:
      out = canonical (text);
      break;
    case 2:
      out = substitute (text);
      break;
    case 3:
      out = components (text);
      break;
    case 4:
      out = parts (text);
      break;
    case 5:
      out = compare (text);
      break;
    case 6:
      out = look_up (text);
      break;
    case 7:
      out = demangled_canonical (text);
      break;
    }

  std::string err = test_stderr_take ();
  test_stdout_take ();
  if (echo)
    fprintf (stderr, "%u: %s\n%s\n%s", selector & 7, text.c_str (),
	     out.c_str (), err.c_str ());
  return 0;
}
