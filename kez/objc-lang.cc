/* Objective-C: the language record, method names and their look-up, the
   program's run time (classes, selectors, string objects, message
   dispatch), the message-expression state of the C grammar and the
   commands "info selectors", "info classes" and "print-object".

   Run-time records are read with the 32-bit layout of the classic run
   time: every field a 4-byte word in the program's byte order.  */

#include "defs.h"
#include "init.h"
#include "objc-lang.h"

#include "c-lang.h"
#include "cleanups.h"
#include "complaints.h"
#include "current-target.h"
#include "exceptions.h"
#include "expression.h"
#include "findvar.h"
#include "frame.h"
#include "inferior-list.h"
#include "progspace.h"
#include "kezarch.h"
#include "keztypes.h"
#include "language.h"
#include "language-setting.h"
#include "minsyms.h"
#include "objfiles.h"
#include "pager.h"
#include "language-code.h"
#include "symtab.h"
#include "current-target.h"
#include "ui-file.h"
#include "utils.h"
#include "valprint.h"
#include "value.h"
#include "cli/cli-decode.h"

#include <regex.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

/* ------------------------------------------------------------------ */
/* Method names.  */

char *
objc_demangle_symbol (const char *mangled, int)
{
  // The tests run left to right and stop at the first mismatch, so a name shorter than three
  // characters is never read past its terminator.
  if (mangled == nullptr || mangled[0] != '_'
      || (mangled[1] != 'i' && mangled[1] != 'c') || mangled[2] != '_')
    return nullptr;

  // For example "_i_Foo__setX_y_" gives "-[Foo setX:y:]", and "_c_Foo_Bar_make" gives "+[Foo(Bar)
  // make]". The result is a fresh copy that the caller has to free; a null result means the name
  // does not have this form.
  std::string result = mangled[1] == 'i' ? "-[" : "+[";
  const char *p = mangled + 3;

  /* The class name; underscores at its start belong to it.  */
  const char *class_start = p;
  // Without this skip the search for the closing underscore would stop at once on a class such as
  // "_Foo" and yield an empty class name.
  while (*p == '_')
    p++;
  const char *class_end = strchr (p, '_');
  if (class_end == nullptr)
    return nullptr;
  result.append (class_start, class_end - class_start);
  p = class_end + 1;

  if (*p == '_')
    {
      /* No category: the two underscores become one blank.  */
      result += ' ';
      p++;
    }
  else
    {
      const char *category_end = strchr (p, '_');
      if (category_end == nullptr)
	return nullptr;
      result += '(';
      result.append (p, category_end - p);
      result += ") ";
      p = category_end + 1;
    }

  /* The selector: leading underscores stay, the others are colons.  */
  while (*p == '_')
    result += *p++;
  for (; *p != '\0'; p++)
    result += *p == '_' ? ':' : *p;
  result += ']';
  return mem_strdup (result.c_str ());
}

static char *
skip_blanks (char *p)
{
  while (isspace ((unsigned char) *p))
    p++;
  return p;
}

static int
is_name_char (char c)
{
  return isalnum ((unsigned char) c) || c == '_';
}

// Splits "-[Class(Category) selector]" by editing METHOD in place, so the text must be writable
// and the returned parts live only as long as it does. The sign, the category and surrounding
// quotes are optional: *TYPE is then '\0' and *CATEGORY null. The outputs are stored only on
// success; on failure the result is null, but the text may already have been cut up.
char *
parse_method (char *method, char *type, char **theclass, char **category,
	      char **selector)
{
  kez_assert (type != NULL);
  kez_assert (theclass != NULL);
  kez_assert (category != NULL);
  kez_assert (selector != NULL);

  int found_quote = 0;
  char ntype = '\0';
  char *ncategory = nullptr;

  char *s1 = skip_blanks (method);
  if (*s1 == '\'')
    {
      found_quote = 1;
      s1++;
    }
  s1 = skip_blanks (s1);
  if (*s1 == '+' || *s1 == '-')
    ntype = *s1++;
  s1 = skip_blanks (s1);
  if (*s1 != '[')
    return nullptr;
  s1++;

  char *nclass = s1;
  while (is_name_char (*s1))
    s1++;

  // S1 stays at the end of the class name while S2 looks ahead for a category. The terminator is
  // written through S1 only later, because at this point it could destroy the "(" that S2 has to
  // see.
  char *s2 = skip_blanks (s1);
  if (*s2 == '(')
    {
      s2 = skip_blanks (s2 + 1);
      ncategory = s2;
      while (is_name_char (*s2))
	s2++;
      /* The character after the category ends it, whatever it is; at the
	 end of the text there is nothing more to read.  */
      if (*s2 == '\0')
	return nullptr;
      *s2++ = '\0';
    }

  /* Terminate the class name.  At the end of the text there is no
     selector.  */
  if (*s1 == '\0')
    return nullptr;
  *s1++ = '\0';

  /* Copy the selector in place, dropping blanks.  */
  char *nselector = s2;
  // S1 now becomes the write position and S2 the read position. S1 never gets ahead of S2, so
  // copying within the same buffer is sound: "setX: y:]" becomes "setX:y:". A NUL before the "]"
  // falls into the last branch and fails the parse.
  s1 = s2;
  for (;; s2++)
    {
      if (is_name_char (*s2) || *s2 == ':')
	*s1++ = *s2;
      else if (isspace ((unsigned char) *s2))
	;
      else if (*s2 == ']')
	break;
      else
	return nullptr;
    }
  *s1 = '\0';
  s2 = skip_blanks (s2 + 1);

  if (found_quote)
    {
      // An opening quote demands a closing one here; parse_selector is more lenient and accepts
      // the end of the text instead.
      if (*s2 != '\'')
	return nullptr;
      s2 = skip_blanks (s2 + 1);
    }

  *type = ntype;
  *theclass = nclass;
  *category = ncategory;
  *selector = nselector;
  return s2;
}

/* A bare selector at the start of METHOD, edited in place like
   parse_method; the position after it, or null.  */
static char *
parse_selector (char *method, char **selector)
{
  kez_assert (selector != NULL);

  int found_quote = 0;
  char *s1 = skip_blanks (method);
  if (*s1 == '\'')
    {
      found_quote = 1;
      s1++;
    }
  s1 = skip_blanks (s1);

  char *nselector = s1;
  char *s2 = s1;
  for (;; s2++)
    {
      // The same in-place squeeze as in parse_method, but a quote or the end of the text stops it,
      // as there is no bracket. Since blanks are dropped, "setX: y:" yields the selector
      // "setX:y:".
      if (is_name_char (*s2) || *s2 == ':')
	*s1++ = *s2;
      else if (isspace ((unsigned char) *s2))
	;
      else if (*s2 == '\0' || *s2 == '\'')
	break;
      else
	return nullptr;
    }
  /* The terminator may overwrite the closing quote: look first.  */
  int closing_quote = *s2 == '\'';
  *s1 = '\0';
  // When no blank was dropped, S1 and S2 met at the quote and it is now a NUL. Stepping over it by
  // the remembered flag keeps the returned position behind the quote in both cases.
  if (closing_quote)
    s2++;
  s2 = skip_blanks (s2);
  if (found_quote && !closing_quote && *s2 == '\'')
    s2 = skip_blanks (s2 + 1);

  *selector = nselector;
  return s2;
}

/* The natural name of MSYM: demangled when it has a demangled name.  */

static int
is_method_name (const char *name)
{
  return name != nullptr && (name[0] == '-' || name[0] == '+')
	 && name[1] == '[';
}

static bool
is_method_name_p (const char *name)
{
  return is_method_name (name);
}

// When set, this supplies the method symbols instead of the object files, for listings and
// searches alike; neither the program space nor the per-file counts are then consulted.
void (*objc_method_symbols_override) (objc_method_symbol_ftype *callback,
				      void *data);

struct minsym_walk
{
  objc_method_symbol_ftype *callback;
  void *data;
};

// Adapts the minimal symbol iterator to callbacks that take names: the first name is the one
// searched and parsed, the second the one shown to the user.
static int
minsym_walk_callback (struct minimal_symbol *msym, void *data)
{
  struct minsym_walk *walk = (struct minsym_walk *) data;
  walk->callback (minsym_search_name (msym), minsym_print_name (msym),
		  walk->data);
  return 0;
}

/* Call CALLBACK with the names of every minimal symbol of OBJFILE.  */
static void
objfile_symbols_walk (struct objfile *objfile,
		      objc_method_symbol_ftype *callback, void *data)
{
  struct minsym_walk walk = { callback, data };
  minsym_iterate_objfile (objfile, minsym_walk_callback, &walk);
}

/* Call CALLBACK with the names of every minimal symbol of the current
   program space.  */
static void
all_symbols_walk (objc_method_symbol_ftype *callback, void *data)
{
  if (objc_method_symbols_override != nullptr)
    {
      objc_method_symbols_override (callback, data);
      return;
    }
  if (current_program_space == nullptr)
    return;
  for (struct objfile *objfile = current_program_space->objfiles;
       objfile != nullptr; objfile = objfile->next)
    objfile_symbols_walk (objfile, callback, data);
}

/* The number of method symbols of each object file, stored as that
   number plus one so that a null slot means "not counted yet".  */
static const struct objfile_registry_key *objc_objfile_data;

/* The request of a method search.  */
struct method_request
{
  char type;
  const char *theclass;
  const char *category;
  const char *selector;
  std::vector<const char *> *symbol_names;
  unsigned int count = 0;
  std::vector<char> buffer;
};

// Tests one symbol against the request. A null part of the request, or a type of '\0', matches
// anything, so a request with only a selector finds that selector in every class and category, for
// both signs.
static void
find_methods_callback (const char *symname, const char *, void *data)
{
  struct method_request *req = (struct method_request *) data;

  QUIT;
  if (!is_method_name (symname))
    return;
  // Counted before any comparison with the request, because find_methods stores the number as a
  // property of the object file. Counting only the matches would make it differ from one search to
  // the next.
  req->count++;

  // parse_method cuts up its input, and SYMNAME must stay whole, so it works on a copy. The buffer
  // is kept in the request and reused: it starts at 1024 bytes and doubles, so a name needing 1500
  // bytes makes it 2048.
  size_t needed = strlen (symname) + 1;
  if (req->buffer.empty ())
    req->buffer.resize (1024);
  while (needed >= req->buffer.size ())
    req->buffer.resize (req->buffer.size () * 2);
  strcpy (req->buffer.data (), symname);

  char ntype;
  char *nclass;
  char *ncategory;
  char *nselector;
  if (parse_method (req->buffer.data (), &ntype, &nclass, &ncategory,
		    &nselector)
      == nullptr)
    return;

  if (req->type != '\0' && ntype != req->type)
    return;
  if (req->theclass != nullptr
      && (nclass == nullptr || strcmp (req->theclass, nclass) != 0))
    return;
  if (req->category != nullptr
      && (ncategory == nullptr || strcmp (req->category, ncategory) != 0))
    return;
  if (req->selector != nullptr
      && (nselector == nullptr || strcmp (req->selector, nselector) != 0))
    return;

  // The pointer itself is stored, not a copy of the text, so the results are valid only while the
  // symbol's name is.
  req->symbol_names->push_back (symname);
}

static void
find_methods (char type, const char *theclass, const char *category,
	      const char *selector, std::vector<const char *> *symbol_names)
{
  kez_assert (symbol_names != NULL);

  struct method_request req;
  req.type = type;
  req.theclass = theclass;
  req.category = category;
  req.selector = selector;
  req.symbol_names = symbol_names;

  if (objc_method_symbols_override != nullptr)
    {
      // No object file is involved on this path, so there is nothing to skip and no count to keep.
      all_symbols_walk (find_methods_callback, &req);
      return;
    }
  if (current_program_space == nullptr)
    return;
  for (struct objfile *objfile = current_program_space->objfiles;
       objfile != nullptr; objfile = objfile->next)
    {
      // The slot holds an integer dressed as a pointer: 0 is "not counted", 1 is "no methods", and
      // 6 would be five methods. No memory belongs to it.
      uintptr_t stored
	= (uintptr_t) objfile_registry_get (objfile, objc_objfile_data);
      /* An object file known to hold no methods is skipped.  */
      if (stored == 1)
	continue;

      // The request is shared by all object files, while the count belongs to one, so it starts
      // again for each file; the matches keep accumulating in symbol_names.
      req.count = 0;
      /* Only the method names get as far as the request; the others are
	 told apart on several threads at once.  */
      struct minsym_walk walk = { find_methods_callback, &req };
      // The predicate runs on several threads and so must not touch shared state. The string "-+"
      // holds the two characters with which is_method_name lets a name begin; the two have to be
      // changed together.
      minsym_iterate_objfile_wanted (objfile, is_method_name_p, "-+",
				     minsym_walk_callback, &walk);
      QUIT;

      // Reached only when the walk has finished: an interruption by QUIT leaves the slot at 0, so
      // a partial count is never stored.
      if (stored == 0)
	objfile_registry_set (objfile, objc_objfile_data,
			      (void *) (uintptr_t) (req.count + 1));
      else
	{
	  /* A second search must count the same methods.  */
	  unsigned int counted = (unsigned int) (stored - 1);
	  const unsigned int *objc_csym = &counted;
	  unsigned int objfile_csym = req.count;
	  kez_assert (*objc_csym == objfile_csym);
	}
    }
}

static bool
string_less (const char *a, const char *b)
{
  return strcmp (a, b) < 0;
}

static bool
string_equal (const char *a, const char *b)
{
  return strcmp (a, b) == 0;
}

// Finds the symbols for a full method name or, failing that, a bare selector, and returns the
// position in METHOD after the part it used. The result is null only when the text has neither
// form; a well-formed name without matches returns a position and adds nothing to SYMBOL_NAMES.
const char *
objc_find_method_symbols (const char *method,
			  std::vector<const char *> *symbol_names)
{
  kez_assert (symbol_names != NULL);

  char type = '\0';
  char *theclass = nullptr;
  char *category = nullptr;
  char *selector = nullptr;
  int selector_case = 0;

  std::vector<char> buf (method, method + strlen (method) + 1);
  char *tmp
    = parse_method (buf.data (), &type, &theclass, &category, &selector);
  if (tmp == nullptr)
    {
      /* The method parse may have edited the copy; start again from the
	 text as given.  */
      std::copy (method, method + strlen (method) + 1, buf.begin ());
      tmp = parse_selector (buf.data (), &selector);
      if (tmp == nullptr)
	return nullptr;
      theclass = nullptr;
      category = nullptr;
      type = '\0';
      selector_case = 1;
    }

  find_methods (type, theclass, category, selector, symbol_names);

  /* A bare selector that names methods may also name a function.  */
  if (selector_case && !symbol_names->empty ())
    {
      struct symbol *sym
	= lookup_symbol (selector, nullptr, VAR_DOMAIN, nullptr);
      if (sym != nullptr)
	symbol_names->push_back (symbol_display_name (sym));
      else
	{
	  // The minimal symbols are asked only when no full symbol has the name, so at most one
	  // function is added.
	  struct bound_minimal_symbol msym = minsym_lookup_name (selector);
	  if (msym.minsym != nullptr)
	    symbol_names->push_back (minsym_search_name (msym.minsym));
	}
    }

  // std::unique drops only neighbours that are equal, hence the sort first. Both compare the text,
  // because the same name can come from two object files at different addresses.
  std::sort (symbol_names->begin (), symbol_names->end (), string_less);
  symbol_names->erase (
    std::unique (symbol_names->begin (), symbol_names->end (), string_equal),
    symbol_names->end ());

  // Both parsers edit the copy in place without moving the read position, so an offset in the copy
  // is also the offset in the caller's text.
  return method + (tmp - buf.data ());
}

/* ------------------------------------------------------------------ */
/* The program's run time.  */

CORE_ADDR (*objc_runtime_lookup_override)
(const char *runtime_function, const char *name);

/* The run-time function NAME of the program, called with ARGS as a
   function returning a data pointer.  */
static CORE_ADDR
runtime_pointer_call (struct kezarch *arch, const char *name,
		      std::vector<struct value *> args)
{
  struct type *pointer = builtin_type (arch)->data_pointer_type;
  struct value *function = inferior_function_value (name, nullptr);
  // A function known only from a minimal symbol carries no return type. Giving it one that returns
  // a data pointer makes the call fetch a full address and not a plain integer, which could be cut
  // short.
  value_set_type (function,
		  pointer_type_to (function_type_returning (pointer)));
  return value_to_address (
    call_function_by_hand (function, (int) args.size (), args.data ()));
}

/* Call the first of the run-time functions PRIMARY and SECONDARY the
   program has with NAME placed in the program; a complaint when it has
   neither.  SELECTOR tells a selector look-up from a class look-up.  */
static CORE_ADDR
runtime_name_lookup (struct kezarch *arch, const char *primary,
		     const char *secondary, bool selector, const char *name)
{
  if (objc_runtime_lookup_override != nullptr)
    return objc_runtime_lookup_override (primary, name);

  // The look-up runs code in the program, so without a process it answers 0. Callers have to treat
  // 0 as "not found", as objc_message_end does.
  if (!target_has_execution_current ())
    return 0;

  const char *function;
  if (minsym_lookup_name (primary).minsym != nullptr)
    function = primary;
  else if (minsym_lookup_name (secondary).minsym != nullptr)
    function = secondary;
  else
    {
      if (selector)
	raise_complaint (&symfile_complaints,
			 "no way to lookup Objective-C selectors");
      else
	raise_complaint (&symfile_complaints,
			 "no way to lookup Objective-C classes");
      return 0;
    }

  struct type *char_type = builtin_type (arch)->char_type;
  struct value *text
    = value_from_char_string (name, strlen (name) + 1, char_type);
  /* The class or selector is an address, whatever the run time's
     symbols (without a type) say.  */
  return runtime_pointer_call (arch, function,
			       { value_array_to_pointer (text) });
}

CORE_ADDR
objc_class_address_in_inferior (struct kezarch *arch, const char *classname)
{
  return runtime_name_lookup (arch, "objc_lookUpClass", "objc_lookup_class",
			      false, classname);
}

CORE_ADDR
objc_selector_in_inferior (struct kezarch *arch, const char *selname)
{
  return runtime_name_lookup (arch, "sel_getUid", "sel_get_any_uid", true,
			      selname);
}

CORE_ADDR
objc_selector_lookup (struct kezarch *arch, const char *selname)
{
  return objc_selector_in_inferior (arch, selname);
}

CORE_ADDR
objc_gnu_class_method (struct kezarch *arch, CORE_ADDR receiver,
		       CORE_ADDR selector)
{
  struct type *pointer = builtin_type (arch)->data_pointer_type;
  /* An object's first word is its class (a class object's, its
     metaclass, which holds the class methods).  */
  CORE_ADDR theclass = memory_read_typed_address (receiver, pointer);
  if (theclass == 0 || selector == 0)
    return 0;
  CORE_ADDR method
    = runtime_pointer_call (arch, "class_getInstanceMethod",
			    { value_from_pointer (pointer, theclass),
			      value_from_pointer (pointer, selector) });
  if (method == 0)
    return 0;
  // The method found is a record and not code; a second call into the program turns it into the
  // address of its implementation.
  return runtime_pointer_call (arch, "method_getImplementation",
			       { value_from_pointer (pointer, method) });
}

// Builds a string object by running one of three functions in the program, tried in order, and
// returns null without a process. The result is given the type of a pointer to NSString, or to
// NXString, or a plain data pointer when neither structure is known.
struct value *
objc_make_nsstring (struct kezarch *arch, const char *ptr, int len)
{
  if (!target_has_execution_current ())
    return nullptr;

  const struct builtin_type *bt = builtin_type (arch);
  struct value *string_value[3];
  // The text goes in slot 2 because the last of the three ways calls a method's implementation,
  // whose first two arguments are the receiver and the selector. The other two pass this slot
  // alone, as a one-element array.
  string_value[2] = value_copy_to_inferior (
    value_from_char_string (ptr, len, bt->char_type));

  struct value *nsstring_value;
  if (minsym_lookup_name ("_NSNewStringFromCString").minsym != nullptr)
    {
      struct value *function
	= inferior_function_value ("_NSNewStringFromCString", nullptr);
      nsstring_value = call_function_by_hand (function, 1, &string_value[2]);
    }
  else if (minsym_lookup_name ("istr").minsym != nullptr)
    {
      struct value *function = inferior_function_value ("istr", nullptr);
      nsstring_value = call_function_by_hand (function, 1, &string_value[2]);
    }
  else if (minsym_lookup_name ("+[NSString stringWithCString:]").minsym
	   != nullptr)
    {
      struct value *function
	= inferior_function_value ("+[NSString stringWithCString:]", nullptr);
      struct type *type = bt->long_type;
      // The class object is the receiver here, since "stringWithCString:" is a class method. Both
      // look-ups call into the program themselves.
      string_value[0] = value_from_integer (
	type, objc_class_address_in_inferior (arch, "NSString"));
      string_value[1] = value_from_integer (
	type, objc_selector_in_inferior (arch, "stringWithCString:"));
      nsstring_value = call_function_by_hand (function, 3, &string_value[0]);
    }
  else
    raise_error ("NSString: internal error -- no way to create new NSString");

  struct symbol *sym = objc_struct_type_named ("NSString", nullptr, 1);
  // NOERR is 1 in both tries, so a program without debug information for these structures still
  // gets its string.
  if (sym == nullptr)
    sym = objc_struct_type_named ("NXString", nullptr, 1);
  struct type *type = sym == nullptr ? bt->data_pointer_type
				     : pointer_type_to (symbol_type (sym));
  value_set_type (nsstring_value, type);
  return nsstring_value;
}

struct value *
objc_nsstring_value (struct kezarch *arch, const char *ptr, int len)
{
  return objc_make_nsstring (arch, ptr, len);
}

struct symbol *
objc_struct_type_named (const char *name, const struct block *block, int noerr)
{
  // NOERR covers two failures: no such name, and a name that is a union, class or enum. With NOERR
  // zero each raises its own message, so a result is then never null.
  struct symbol *sym = lookup_symbol (name, block, STRUCT_DOMAIN, nullptr);
  if (sym == nullptr)
    {
      if (noerr)
	return nullptr;
      raise_error ("No struct type named %s.", name);
    }
  if (TYPE_CODE (symbol_type (sym)) != TYPE_CODE_STRUCT)
    {
      if (noerr)
	return nullptr;
      raise_error ("This context has class, union or enum %s, not a struct.",
		   name);
    }
  return sym;
}

/* ------------------------------------------------------------------ */
/* Following a message through the dispatch functions.  */

static ULONGEST
read_word (struct kezarch *arch, CORE_ADDR addr)
{
  return memory_read_unsigned (addr, 4, kezarch_byte_order (arch));
}

/* The implementation of selector SEL for objects of class THECLASS: the
   methods of the class and then of its super classes.  */
static CORE_ADDR
implementation_from_class (struct kezarch *arch, CORE_ADDR theclass,
			   CORE_ADDR sel)
{
  // The word at offset 4 of a class record is its super class, and 0 ends the chain. The nearest
  // class is searched first, so an overriding method wins over the inherited one.
  for (CORE_ADDR subclass = theclass; subclass != 0;
       subclass = read_word (arch, subclass + 4))
    {
      CORE_ADDR methods = read_word (arch, subclass + 28);
      // The word at offset 28 points to an array of method list addresses ended by a 0 word;
      // within one class the lists are searched in array order and the first match is taken.
      for (unsigned int mlistnum = 0;; mlistnum++)
	{
	  CORE_ADDR mlist = read_word (arch, methods + 4 * mlistnum);
	  if (mlist == 0)
	    break;
	  ULONGEST nmethods = read_word (arch, mlist + 4);
	  // A list has its count at offset 4 and its entries from offset 8, each 12 bytes: the
	  // selector first, the implementation at offset 8. Entry 2 thus starts at MLIST + 32 and its
	  // code address is at MLIST + 40.
	  for (ULONGEST i = 0; i < nmethods; i++)
	    {
	      CORE_ADDR method = mlist + 8 + 12 * i;
	      // Selectors are compared by address and not by text, so SEL has to be the program's own
	      // value, as taken from the call's arguments.
	      if (read_word (arch, method) == sel)
		return read_word (arch, method + 8);
	    }
	}
    }
  return 0;
}

static CORE_ADDR
implementation_of_object (struct kezarch *arch, CORE_ADDR object,
			  CORE_ADDR sel)
{
  // A message to nil runs no method, so there is no target; the check also avoids reading a class
  // from address 0.
  if (object == 0)
    return 0;
  CORE_ADDR isa = read_word (arch, object);
  if (isa == 0)
    return 0;
  return implementation_from_class (arch, isa, sel);
}

/* The receiver (or super-call record) and selector arguments of the
   current frame.  */
static void
dispatch_arguments (int receiver_arg, struct kezarch **arch,
		    CORE_ADDR *receiver, CORE_ADDR *sel)
{
  // The arguments are fetched by the calling convention of the current frame, so this gives the
  // right values only while that frame stands at the entry of a dispatch function, before its code
  // has reused the argument places.
  struct stack_frame *frame = frame_current ();
  *arch = frame_get_arch (frame);
  struct type *ptr_type = builtin_type (*arch)->data_pointer_type;
  *receiver
    = kezarch_fetch_pointer_argument (*arch, frame, receiver_arg, ptr_type);
  *sel = kezarch_fetch_pointer_argument (*arch, frame, receiver_arg + 1,
					 ptr_type);
}

/* Resolvers: 0 when the target was found (in *NEW_PC), 1 when not.  */

static int
resolve_send (int receiver_arg, CORE_ADDR *new_pc)
{
  struct kezarch *arch;
  CORE_ADDR object, sel;
  dispatch_arguments (receiver_arg, &arch, &object, &sel);
  CORE_ADDR res = implementation_of_object (arch, object, sel);
  *new_pc = res;
  return res == 0;
}

static int
resolve_super_send (int record_arg, CORE_ADDR *new_pc)
{
  struct kezarch *arch;
  CORE_ADDR record, sel;
  dispatch_arguments (record_arg, &arch, &record, &sel);
  // The first argument is a record, and its second word is the class where the search begins. The
  // receiver's own class is not used: it would find the very override that a call to super means
  // to bypass.
  CORE_ADDR theclass = read_word (arch, record + 4);
  if (theclass == 0)
    return 1;
  CORE_ADDR res = implementation_from_class (arch, theclass, sel);
  *new_pc = res;
  return res == 0;
}

static int
resolve_msgsend (CORE_ADDR *new_pc)
{
  return resolve_send (0, new_pc);
}

static int
resolve_msgsend_stret (CORE_ADDR *new_pc)
{
  // A function that returns a structure takes the address for the result as argument 0, which
  // moves the receiver to argument 1 and the selector to argument 2.
  return resolve_send (1, new_pc);
}

static int
resolve_msgsend_super (CORE_ADDR *new_pc)
{
  return resolve_super_send (0, new_pc);
}

static int
resolve_msgsend_super_stret (CORE_ADDR *new_pc)
{
  return resolve_super_send (1, new_pc);
}

// One dispatch function with its code range [START, END). A null resolver marks a function that is
// recognised but sends no message, so there is no method to follow.
struct objc_dispatch_function
{
  const char *name;
  int (*resolver) (CORE_ADDR *new_pc);
  CORE_ADDR start;
  CORE_ADDR end;
};

static struct objc_dispatch_function objc_dispatch_functions[] = {
  { "_objc_msgSend", resolve_msgsend, 0, 0 },
  { "_objc_msgSend_stret", resolve_msgsend_stret, 0, 0 },
  { "_objc_msgSendSuper", resolve_msgsend_super, 0, 0 },
  { "_objc_msgSendSuper_stret", resolve_msgsend_super_stret, 0, 0 },
  { "_objc_getClass", nullptr, 0, 0 },
  { "_objc_getMetaClass", nullptr, 0, 0 },
};

/* Find the address ranges of the dispatch functions again.  */
static void
dispatch_functions_refresh (void)
{
  for (struct objc_dispatch_function &f : objc_dispatch_functions)
    {
      struct bound_minimal_symbol func = minsym_lookup_name (f.name);
      // Platforms differ in whether a C symbol has a leading underscore, so "_objc_msgSend" is
      // tried first and then "objc_msgSend".
      if (func.minsym == nullptr && f.name[0] == '_')
	func = minsym_lookup_name (f.name + 1);
      if (func.minsym == nullptr)
	{
	  // An empty range contains no pc, so a function the program lacks is passed over by
	  // objc_dispatch_target, and no range from an earlier program lingers.
	  f.start = 0;
	  f.end = 0;
	  continue;
	}
      f.start = bound_minsym_address (func);
      f.end = minimal_symbol_upper_bound (func);
    }
}

// Finds the method that the dispatch function at PC is about to call. The result 0 covers both
// "found" and "PC is not in a function that sends messages"; only *NEW_PC, zero in the latter
// case, tells them apart. The result 1 means a message whose target could not be found.
int
objc_dispatch_target (CORE_ADDR pc, CORE_ADDR *new_pc)
{
  // Done on each call, so the ranges follow object files that were loaded or moved since the last
  // one.
  dispatch_functions_refresh ();
  *new_pc = 0;

  for (const struct objc_dispatch_function &f : objc_dispatch_functions)
    {
      if (pc < f.start || pc >= f.end)
	continue;
      if (f.resolver == nullptr)
	return 0;

      // The resolvers read the program's memory, which may hold a bad receiver or half-built
      // records. An error there is printed and turned into "not found", so that a step in progress
      // is not broken off.
      int not_found = 1;
      struct exception_record rec;
      catch_exceptions_run (&rec, EXC_MASK_ALL,
			    [&] () { not_found = f.resolver (new_pc); });
      if (rec.reason < 0)
	{
	  exception_fprintf (stderr_stream, rec,
			     "Unable to determine target of Objective-C "
			     "method call (ignoring):\n");
	  *new_pc = 0;
	  return 1;
	}
      return not_found ? 1 : 0;
    }
  return 0;
}

CORE_ADDR
objc_skip_dispatch (struct stack_frame *frame, CORE_ADDR pc)
{
  struct kezarch *arch = frame_get_arch (frame);
  // PC may stand in a linker stub that jumps to the dispatch function; the stub has to be followed
  // first, or no dispatch range would contain the address.
  CORE_ADDR real_stop_pc = kezarch_skip_trampoline_code (arch, frame, pc);
  CORE_ADDR method_stop_pc;

  objc_dispatch_target (real_stop_pc != 0 ? real_stop_pc : pc,
			&method_stop_pc);
  if (method_stop_pc != 0)
    {
      // The method itself may be reached through another stub, so the result is followed once
      // more; 0 from this call means the method address is already the final one.
      real_stop_pc
	= kezarch_skip_trampoline_code (arch, frame, method_stop_pc);
      if (real_stop_pc == 0)
	real_stop_pc = method_stop_pc;
    }
  // Without a message this is the stub's target, or 0 when PC was neither in a stub nor in a
  // dispatch function.
  return real_stop_pc;
}

/* ------------------------------------------------------------------ */
/* Message expressions of the parser.  */

struct objc_message_level
{
  std::string selector;
  int argument_count;
};

// One level for each message expression being parsed. Messages nest, as in "[[a b] c: d]", so
// parts are added to the innermost level, at the back, while the outer ones wait.
static std::vector<objc_message_level> objc_message_stack;

/* Drop the levels above the depth ARG (an error left them behind).  */
static void
objc_message_stack_truncate (void *arg)
{
  size_t depth = (size_t) (uintptr_t) arg;
  if (objc_message_stack.size () > depth)
    objc_message_stack.resize (depth);
}

void
objc_message_begin (void)
{
  // The depth is taken before the new level goes on, so an error during the parse drops this level
  // and the ones inside it. After a normal objc_message_end the stack is already at that depth,
  // and the cleanup does nothing.
  cleanup_push (objc_message_stack_truncate,
		(void *) (uintptr_t) objc_message_stack.size ());
  objc_message_stack.push_back (objc_message_level{ std::string (), 0 });
}

// Collects the selector piece by piece: "setX" with a colon and "y" with a colon give "setX:y:"
// and two arguments, while "count" without a colon gives "count" and none. A null NAME with
// ADDCOLON set adds an unnamed part, a lone ":".
void
objc_message_add_part (struct stoken *name, int addcolon)
{
  kez_assert (!objc_message_stack.empty ());
  objc_message_level &level = objc_message_stack.back ();

  if (name == nullptr && !addcolon)
    {
      /* One more argument of a variable argument list.  */
      level.argument_count++;
      return;
    }
  if (name != nullptr)
    level.selector.append (name->ptr, name->length);
  if (addcolon)
    {
      level.selector += ':';
      level.argument_count++;
    }
}

int
objc_message_end (struct parser_state *ps)
{
  kez_assert (!objc_message_stack.empty ());
  // Copied before the pop, which destroys the element. Popping ahead of the look-up also keeps the
  // stack balanced when the look-up raises an error.
  objc_message_level level = objc_message_stack.back ();
  objc_message_stack.pop_back ();

  CORE_ADDR selid
    = objc_selector_in_inferior (ps->expout->arch, level.selector.c_str ());
  if (selid == 0)
    raise_error ("Can't find selector \"%s\"", level.selector.c_str ());
  // The expression receives the selector's address in the running program and not its text, so it
  // fits only the process it was parsed in. Without a process the look-up gives 0 and the parse
  // ends with the error above.
  expout_write_long (ps, (LONGEST) selid);
  expout_write_long (ps, level.argument_count);
  return level.argument_count;
}

/* ------------------------------------------------------------------ */
/* Commands.  */

/* Compare two names up to a blank, "]" or the end; a shorter name comes
   first.  */
static int
specialcmp (const char *a, const char *b)
{
  // A blank and "]" count as the same end, so "NSString init]" equals "NSString". list_names
  // relies on this to compare the rest of a method name with a name already cut out.
  while (*a != '\0' && *a != ' ' && *a != ']' && *b != '\0' && *b != ' '
	 && *b != ']')
    {
      if (*a != *b)
	return *a - *b;
      a++;
      b++;
    }
  if (*a != '\0' && *a != ' ' && *a != ']')
    return 1;
  if (*b != '\0' && *b != ' ' && *b != ']')
    return -1;
  return 0;
}

/* A method symbol met by a listing.  */
struct method_symbol
{
  const char *natural_name;
  const char *print_name;
};

static bool
classes_less (const method_symbol &a, const method_symbol &b)
{
  const char *aname = a.print_name;
  const char *bname = b.print_name;
  if (aname == nullptr || bname == nullptr)
    raise_error ("internal: compare_classes(1)");
  // Adding 1 skips the sign, so the "+" and "-" methods of a class sort together. The "[" left at
  // the front is the same on both sides and does not affect the order.
  return specialcmp (aname + 1, bname + 1) < 0;
}

static bool
selectors_less (const method_symbol &a, const method_symbol &b)
{
  const char *aname = a.print_name;
  const char *bname = b.print_name;
  if (aname == nullptr || bname == nullptr)
    raise_error ("internal: compare_selectors(1)");
  // The selector starts after the blank, so methods of different classes with the same selector
  // become neighbours, as list_names needs to drop the repeats.
  aname = strchr (aname, ' ');
  bname = strchr (bname, ' ');
  if (aname == nullptr || bname == nullptr)
    raise_error ("internal: compare_selectors(2)");
  return specialcmp (aname + 1, bname + 1) < 0;
}

/* The longest accepted REGEXP.  */
static const size_t regexp_max_length = 2044;

/* A compiled pattern, freed with the object.  */
struct compiled_pattern
{
  regex_t rx;
  bool live = false;

  ~compiled_pattern ()
  {
    if (live)
      regfree (&rx);
  }

  void
  compile (const std::string &pattern, const char *regexp)
  {
    int code = regex_compile (&rx, pattern.c_str (), REG_NOSUB);
    if (code != 0)
      {
	std::string text = regex_error_string (code, &rx);
	regfree (&rx);
	raise_error ("Invalid regexp (%s): %s", text.c_str (), regexp);
      }
    // Set only after success, so the destructor does not free a pattern that the failure path has
    // already freed.
    live = true;
  }

  bool
  matches (const char *text) const
  {
    // A pattern that was never compiled matches every text.
    return !live || regexec (&rx, text, 0, nullptr, 0) == 0;
  }
};

/* What "info selectors" and "info classes" list: the part of each
   method name from START up to the character END.  */
struct name_listing
{
  /* "selectors" or "classes", and its heading form.  */
  const char *what;
  const char *heading;
  const char *(*start) (const char *natural_name);
  char end;
  bool (*less) (const method_symbol &a, const method_symbol &b);
};

static const char *
selector_start (const char *natural_name)
{
  // Requires a blank in the name. selectors_collect guarantees it by leaving out names without
  // one; otherwise this would step on from a null pointer.
  return strchr (natural_name, ' ') + 1;
}

static const char *
class_start (const char *natural_name)
{
  // Skips the sign and the "[". A category has no blank before it, so it stays in the listed name:
  // "-[Foo(Bar) make]" is listed as "Foo(Bar)".
  return natural_name + 2;
}

static const struct name_listing selector_listing = {
  "selectors", "Selectors", selector_start, ']', selectors_less,
};

/* In a method name the class name ends at the blank.  */
static const struct name_listing class_listing = {
  "classes", "Classes", class_start, ' ', classes_less,
};

/* Compile into RX the pattern of the names LISTING lists that match
   REGEXP (every name when it is null).  */
static void
compile_name_pattern (compiled_pattern *rx, const char *regexp,
		      const struct name_listing &listing)
{
  // The text matched runs on past the name, so the pattern must end in the character that closes
  // it. For selectors "init" becomes "init.*]", and "init$" becomes "init]", which rejects
  // "initWithX:]". For classes the blank keeps a match from lying in the selector that follows.
  std::string pattern;
  if (regexp == nullptr)
    pattern = std::string (".*") + listing.end;
  else
    {
      if (strlen (regexp) > regexp_max_length)
	raise_error ("Regexp is too long: %s", regexp);
      pattern = regexp;
      // back () needs a character to look at, so REGEXP must not be empty; both commands turn an
      // empty argument into null first.
      if (pattern.back () == '$')
	pattern.back () = listing.end;
      else
	pattern += std::string (".*") + listing.end;
    }
  rx->compile (pattern, regexp != nullptr ? regexp : "*");
}

/* Print the distinct names of FOUND that LISTING lists, sorted, in
   columns MAXLEN + 1 wide, under the heading of REGEXP.  */
static void
list_names (std::vector<method_symbol> &found, size_t maxlen,
	    const char *regexp, const struct name_listing &listing)
{
  if (found.empty ())
    {
      stdout_printf_paged ("No %s matching \"%s\"\n", listing.what,
			   regexp != nullptr ? regexp : "*");
      return;
    }

  stdout_printf_paged ("%s matching \"%s\":\n\n", listing.heading,
		       regexp != nullptr ? regexp : "*");
  std::sort (found.begin (), found.end (), listing.less);

  std::string previous;
  for (const method_symbol &msym : found)
    {
      QUIT;
      const char *name = listing.start (msym.natural_name);
      // Only the name printed last is remembered, which is enough because the sort has put equal
      // names next to each other. The empty string stands for "nothing printed yet".
      if (!previous.empty () && specialcmp (name, previous.c_str ()) == 0)
	continue;
      const char *end = name;
      while (*end != '\0' && *end != listing.end)
	end++;
      previous.assign (name, end - name);
      puts_filtered_tabular (previous.c_str (), (int) maxlen + 1, 0);
    }
  start_fresh_line ();
}

// State of one "info selectors" run, handed through the symbol walk. A plusminus of 0 takes both
// kinds of method; maxlen grows to the longest selector found and sets the column width.
struct selector_search
{
  int plusminus;
  const compiled_pattern *pattern;
  std::vector<method_symbol> found;
  size_t maxlen;
};

static void
selectors_collect (const char *name, const char *print_name, void *data)
{
  struct selector_search *search = (struct selector_search *) data;

  QUIT;
  if (!is_method_name (name))
    return;
  if (search->plusminus != 0 && name[0] != search->plusminus)
    return;
  // The search begins after the sign and the bracket. A name without a blank has no selector;
  // dropping it here is what lets selector_start and selectors_less assume there is one.
  const char *sel = strchr (name + 2, ' ');
  if (sel == nullptr)
    {
      raise_complaint (&symfile_complaints, "Bad method name '%s'",
		       print_name);
      return;
    }
  sel++;
  if (!search->pattern->matches (sel))
    return;
  const char *end = strchr (sel, ']');
  if (end != nullptr && (size_t) (end - sel) > search->maxlen)
    search->maxlen = end - sel;
  search->found.push_back (method_symbol{ name, print_name });
}

static void
info_selectors_command (char *args, int)
{
  const char *regexp = args;
  int plusminus = 0;

  if (regexp != nullptr)
    {
      // A leading sign limits the list to class or instance methods and is not part of the
      // pattern: "+ init" gives plusminus '+' and the pattern "init". A lone "-" leaves no pattern
      // and so lists every instance method selector.
      if (*regexp == '+' || *regexp == '-')
	{
	  plusminus = *regexp++;
	  while (*regexp == ' ' || *regexp == '\t')
	    regexp++;
	}
      if (*regexp == '\0')
	regexp = nullptr;
    }

  compiled_pattern rx;
  compile_name_pattern (&rx, regexp, selector_listing);

  struct selector_search search;
  search.plusminus = plusminus;
  search.pattern = &rx;
  search.maxlen = 0;
  all_symbols_walk (selectors_collect, &search);
  list_names (search.found, search.maxlen, regexp, selector_listing);
}

struct class_search
{
  const compiled_pattern *pattern;
  std::vector<method_symbol> found;
  size_t maxlen;
};

static void
classes_collect (const char *name, const char *print_name, void *data)
{
  struct class_search *search = (struct class_search *) data;

  QUIT;
  // Matching starts at the class name, so a "^" in the pattern anchors there and not at the sign.
  if (!is_method_name (name) || !search->pattern->matches (name + 2))
    return;
  const char *start = name + 2;
  const char *end = strchr (start, ' ');
  if (end != nullptr && (size_t) (end - start) > search->maxlen)
    search->maxlen = end - start;
  search->found.push_back (method_symbol{ name, print_name });
}

static void
info_classes_command (char *args, int)
{
  const char *regexp = args != nullptr && *args != '\0' ? args : nullptr;

  compiled_pattern rx;
  compile_name_pattern (&rx, regexp, class_listing);

  struct class_search search;
  search.pattern = &rx;
  search.maxlen = 0;
  all_symbols_walk (classes_collect, &search);
  list_names (search.found, search.maxlen, regexp, class_listing);
}

static void
print_object_command (char *args, int)
{
  if (args == nullptr || *args == '\0')
    raise_error ("The 'print-object' command requires an argument (an "
		 "Objective-C object)");

  struct value *object;
  {
    struct expression *expr = expression_parse (args);
    // The cleanup frees the expression if the evaluation raises an error; on success
    // cleanup_run_to frees it. The value is used afterwards, the expression is not.
    struct cleanup *old_chain = cleanup_push (mem_free, expr);
    int pc = 0;
    object = subexp_evaluate (builtin_type (expr->arch)->data_pointer_type,
			      expr, &pc, eval_normal);
    cleanup_run_to (old_chain);
  }

  /* The object must be readable.  */
  CORE_ADDR object_addr = (CORE_ADDR) value_to_long (object);
  kez_byte c = 0;
  // The byte read is not used. Reading it makes a bad address fail here, before a function in the
  // program is called with it.
  memory_read_checked (object_addr, &c, 1);

  // Either a full or a minimal symbol is enough, so the command also works in a program without
  // debug information for this function.
  if (lookup_symbol ("_NSPrintForDebugger", nullptr, VAR_DOMAIN, nullptr)
	== nullptr
      && minsym_lookup_name ("_NSPrintForDebugger").minsym == nullptr)
    raise_error ("Unable to locate _NSPrintForDebugger in child process");
  struct value *function
    = inferior_function_value ("_NSPrintForDebugger", nullptr);
  struct value *description = call_function_by_hand (function, 1, &object);

  CORE_ADDR string_addr = (CORE_ADDR) value_to_long (description);
  if (string_addr == 0)
    raise_error ("object returns null description");

  // The description is a NUL-terminated string in the program's memory. It is read a byte at a
  // time because its length is unknown, so no byte after the NUL is touched; the first byte is
  // read ahead to tell an empty text apart.
  int i = 0;
  memory_read_checked (string_addr + i++, &c, 1);
  if (c != 0)
    do
      {
	QUIT;
	stdout_printf_paged ("%c", c);
	memory_read_checked (string_addr + i++, &c, 1);
      }
    while (c != 0);
  else
    stdout_printf_paged ("<object returns empty description>");
  stdout_printf_paged ("\n");
}

/* ------------------------------------------------------------------ */
/* The language record.  */

static struct value *
objc_read_var_value (struct symbol *symbol, struct stack_frame *frame)
{
  return default_read_var_value (symbol, frame);
}

static void
objc_string_read (struct value *, kez_byte **, int *, struct type **,
		  const char **)
{
  // Raises in every case, so the output arguments are never filled in.
  raise_error ("Getting a string is unsupported in this language.");
}

// The values are matched to the fields by position, so a change in the order of
// language_descriptor has to be repeated here. Parsing and printing are those of C; the
// differences lie mainly in the demangler and in objc_skip_dispatch, which lets a step pass
// through the dispatch functions into the method.
const struct language_descriptor objc_language_defn
  = { "objective-c",
      "Objective-C",
      language_objc,
      range_check_off,
      case_sensitive_on,
      array_row_major,
      macro_expansion_c,
      &c_expression_ops,
      c_parse,
      c_expression_error,
      post_parser_none,
      c_print_char_literal,
      c_print_string_literal,
      c_put_escaped_char,
      c_print_type,
      c_print_typedef_decl,
      c_print_contents,
      c_print_value_top,
      objc_read_var_value,
      objc_skip_dispatch,
      "self",
      language_nonlocal_symbol_search_basic,
      complete_type_lookup_basic,
      objc_demangle_symbol,
      nullptr,
      c_operator_table_without_plus,
      1,
      0,
      default_word_break_chars,
      symbol_completion_list_default,
      c_primitive_types_setup,
      default_print_array_index,
      language_pass_by_reference_never,
      objc_string_read,
      nullptr,
      language_symbols_iterate_default,
      nullptr,
      LANG_MAGIC };

const struct language_name_functions objc_language_names
  = { .demangle = objc_demangle_symbol,
      .find_method_names = objc_find_method_symbols };

void
_initialize_objc_lang (void)
{
  // find_methods looks up its counts by this key, so the key has to exist before the first method
  // search.
  objc_objfile_data = objfile_registry_key_new_simple ();
  language_register (&objc_language_defn);

  install_cmd ("selectors", COMMAND_STATUS, info_selectors_command,
	       "All Objective-C selectors, or those matching REGEXP.",
	       &info_commands);
  install_cmd ("classes", COMMAND_STATUS, info_classes_command,
	       "All Objective-C classes, or those matching REGEXP.",
	       &info_commands);
  install_top_cmd ("print-object", COMMAND_DATA, print_object_command,
		   "Ask an Objective-C object to print itself.");
  install_top_alias ("po", "print-object", COMMAND_DATA, 1);
}
