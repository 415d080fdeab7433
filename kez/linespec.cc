/* Location specifications: the text by which commands name code, such
   as "*ADDR", "FILE:LINE", "LINE", "+N", "FUNC", "FILE:FUNC" and
   "FUNC:LINE", decoded into source positions.  */

#include "defs.h"
#include "pager.h"
#include "linespec.h"
#include "block.h"
#include "expression.h"
#include "frame.h"
#include "progspace.h"
#include "init.h"
#include "kezarch.h"
#include "language.h"
#include "language-code.h"
#include "minsyms.h"
#include "objfiles.h"
#include "source.h"
#include "symbol.h"
#include "symfile.h"
#include "symtab.h"
#include "current-target.h"
#include "utils.h"
#include "value.h"
#include "cli/cli-args.h"
#include "cli/cli-decode.h"
#include "front-end-access.h"
#include "top-access.h"
#include "ui-out.h"
#include "common/common-utils.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

/* Keywords end a location when met at a token boundary.  */
static const char *const linespec_keywords[] = { "if", "thread", "task" };

static int
keyword_at (const char *p)
{
  for (const char *kw : linespec_keywords)
    {
      size_t len = strlen (kw);
      if (strncmp (p, kw, len) == 0
	  && !(isalnum ((unsigned char) p[len]) || p[len] == '_'))
	return 1;
    }
  return 0;
}

/* One piece of a location: up to a single ":" (a "::" stays inside), a
   top-level ",", or blanks followed by a keyword or the end.  */
static std::string
lex_string (const char **pp)
{
  const char *start = *pp, *p = *pp;
  char quote = 0;
  if (*p == '"' || *p == '\'')
    {
      quote = *p++;
      const char *end = strchr (p, quote);
      if (end == nullptr)
	raise_error ("unmatched quote");
      *pp = end + 1;
      return std::string (p, end - p);
    }
  /* A line number: a sign and digits that end at a blank, ",", ":", a
     quote or the end.  "19 foo" is the number 19 followed by a stray
     word, never a name.  */
  const char *digits = p + (*p == '+' || *p == '-');
  if (isdigit ((unsigned char) *digits) || digits != p)
    {
      const char *q = digits;
      while (isdigit ((unsigned char) *q))
	q++;
      if (*q == '\0' || isspace ((unsigned char) *q) || *q == ',' || *q == ':'
	  || *q == '"' || *q == '\'')
	{
	  *pp = q;
	  return std::string (p, q - p);
	}
    }
  while (*p != '\0')
    {
      if (isspace ((unsigned char) *p))
	{
	  const char *q = skip_blanks_const (p);
	  if (*q == '\0' || keyword_at (q) || *q == ',')
	    break;
	  p = q;
	  continue;
	}
      if (*p == ':')
	{
	  if (p[1] == ':')
	    {
	      p += 2;
	      continue;
	    }
	  /* A drive letter.  */
	  if (p == start + 1 && (p[1] == '/' || p[1] == '\\'))
	    {
	      p++;
	      continue;
	    }
	  break;
	}
      if (*p == ',')
	break;
      /* The ":" of an ABI tag is no separator.  */
      if (size_t tag = abi_tag_length (p))
	{
	  p += tag;
	  continue;
	}
      if (*p == '(' || *p == '<')
	{
	  char open = *p, close = *p == '(' ? ')' : '>';
	  int depth = 0;
	  for (; *p != '\0'; p++)
	    {
	      if (*p == open)
		depth++;
	      else if (*p == close && --depth == 0)
		{
		  p++;
		  break;
		}
	    }
	  continue;
	}
      p++;
    }
  *pp = p;
  return std::string (start, p - start);
}

/* Whether TEXT is a line number, optionally signed.  */
static int
is_number (const std::string &text)
{
  if (text.empty ())
    return 0;
  /* A sign alone is a number too: five lines on, fifteen back.  */
  size_t i = (text[0] == '+' || text[0] == '-') ? 1 : 0;
  for (; i < text.size (); i++)
    if (!isdigit ((unsigned char) text[i]))
      return 0;
  return 1;
}

/* The value of TEXT, a line number as is_number takes it, or the number
   of lines after or before a place with a sign; numbers too large for an
   int are taken as the largest one, which names no line.  */
static int
line_number_value (const std::string &text)
{
  size_t i = (text[0] == '+' || text[0] == '-') ? 1 : 0;
  long long value = 0;
  for (; i < text.size () && isdigit ((unsigned char) text[i]); i++)
    value = std::min (value * 10 + (text[i] - '0'), (long long) INT_MAX);
  return (int) (text[0] == '-' ? -value : value);
}

/* LINE clamped to the lines there can be.  */
static int
line_in_range (long long line)
{
  return (int) std::clamp (line, 1LL, (long long) INT_MAX);
}

[[noreturn]] static void
unexpected_token (const char *kind, const std::string &text)
{
  raise_error ("malformed linespec error: unexpected %s, \"%s\"", kind,
	       text.c_str ());
}

/* Whether MSYM names data rather than code: such a name is no place
   to stop at.  */
static int
minsym_is_data (const struct minimal_symbol *msym)
{
  switch (minsym_kind (msym))
    {
    case MINSYM_SLOT_GOT_PLT:
    case MINSYM_DATA:
    case MINSYM_BSS:
    case MINSYM_ABS:
    case MINSYM_FILE_DATA:
    case MINSYM_FILE_BSS:
      return 1;
    default:
      return 0;
    }
}

/* The unexpected-token error for the token that starts at P.  */
[[noreturn]] static void
unexpected_at (const char *p)
{
  p = skip_blanks_const (p);
  if (*p == '\0')
    raise_error ("malformed linespec error: unexpected end of input");
  if (*p == ':' && p[1] != ':')
    raise_error ("malformed linespec error: unexpected colon");
  if (*p == ',')
    raise_error ("malformed linespec error: unexpected comma");
  const char *q = p;
  std::string token = lex_string (&q);
  unexpected_token (is_number (token) ? "number" : "string", token);
}

/* The address after the prologue of the function at FUNC_ADDR.  */
static CORE_ADDR
skip_prologue_at (struct kezarch *arch, CORE_ADDR func_addr)
{
  CORE_ADDR pc = prologue_end_by_line_table (arch, func_addr);
  if (pc != 0 && pc != func_addr)
    return pc;
  if (arch != nullptr)
    return kezarch_skip_prologue (arch, func_addr);
  return func_addr;
}

/* Where FUNC_ADDR's function starts to do its work (past the prologue
   with FUNFIRSTLINE), with its line.  */
static struct symtab_and_line
function_start_sal (CORE_ADDR func_addr, int funfirstline)
{
  CORE_ADDR pc
    = funfirstline ? skip_prologue_at (current_arch (), func_addr) : func_addr;
  struct symtab_and_line sal = find_pc_line (pc, 0);
  sal.pspace = current_program_space;
  sal.pc = pc;
  /* Where the function's work starts the code may belong to an inlined
     call; a stop there shows the caller, at the line of that call.  */
  if (funfirstline)
    sal_at_inlined_call_site (&sal);
  return sal;
}

/* How good a match minimal symbol MSYM is when several share a name:
   0 for global code and data, 1 for file-local ones, 2 for trampolines
   into shared libraries.  */
static int
minsym_match_class (const struct minimal_symbol *msym)
{
  switch (minsym_kind (msym))
    {
    case MINSYM_FILE_TEXT:
    case MINSYM_FILE_DATA:
    case MINSYM_FILE_BSS:
      return 1;
    case MINSYM_SOLIB_TRAMPOLINE:
      return 2;
    default:
      return 0;
    }
}

/* The code address of MSYM: where it names a function descriptor, the
   code the descriptor points to.  */
static CORE_ADDR
minsym_code_address (struct bound_minimal_symbol msym)
{
  CORE_ADDR addr = bound_minsym_address (msym);
  struct kezarch *arch = objfile_arch_if_any (msym.objfile);
  if (arch != nullptr)
    addr
      = kezarch_convert_from_func_ptr_addr (arch, addr, target_current_object);
  return addr;
}

/* Every minimal symbol named NAME in the object files of the current
   program space (by linkage name, or by demangled name ignoring blanks
   and parameters, so that "ns::f" names each overload "ns::f(int)",
   "ns::f(double)"), of the best class among them.  Data is no place to
   stop at and counts only in list mode.  */
static std::vector<struct bound_minimal_symbol>
find_minsyms_named (const std::string &name, int list_mode)
{
  struct collected
  {
    struct objfile *objfile;
    int list_mode;
    std::vector<struct bound_minimal_symbol> found;
  } data;
  data.list_mode = list_mode;
  if (current_program_space == nullptr)
    return data.found;
  std::string wanted = name;
  if (current_language_code () == language_cplus)
    {
      char *canonical
	= language_names_of (language_cplus).canonical_name (name.c_str ());
      if (canonical != nullptr)
	wanted = canonical;
      mem_free (canonical);
    }
  for (struct objfile *objfile = current_program_space->objfiles;
       objfile != nullptr; objfile = objfile->next)
    {
      if (objfile->per_bfd == nullptr)
	continue;
      data.objfile = objfile;
      minsym_iterate_by_name (
	objfile, wanted.c_str (),
	[] (struct minimal_symbol *msym, void *d) {
	  auto *c = static_cast<collected *> (d);
	  struct bound_minimal_symbol bound = { msym, c->objfile };
	  if (!c->list_mode && minsym_is_data (msym)
	      && minsym_code_address (bound) == bound_minsym_address (bound))
	    return;
	  for (const struct bound_minimal_symbol &o : c->found)
	    if (o.minsym == msym)
	      return;
	  c->found.push_back (bound);
	},
	&data);
    }
  std::stable_sort (data.found.begin (), data.found.end (),
		    [] (const struct bound_minimal_symbol &a,
			const struct bound_minimal_symbol &b) {
		      int ca = minsym_match_class (a.minsym);
		      int cb = minsym_match_class (b.minsym);
		      if (ca != cb)
			return ca < cb;
		      return bound_minsym_address (a)
			     < bound_minsym_address (b);
		    });
  if (!data.found.empty ())
    {
      int best = minsym_match_class (data.found.front ().minsym);
      data.found.erase (
	std::find_if (data.found.begin (), data.found.end (),
		      [best] (const struct bound_minimal_symbol &m) {
			return minsym_match_class (m.minsym) != best;
		      }),
	data.found.end ());
    }
  return data.found;
}

static int
symtab_file_matches (struct symtab *symtab,
		     const std::vector<struct symtab *> &files)
{
  if (files.empty ())
    return 1;
  for (struct symtab *f : files)
    if (f == symtab
	|| (f->filename != nullptr && symtab->filename != nullptr
	    && strcmp (f->filename, symtab->filename) == 0
	    && f->objfile == symtab->objfile))
      return 1;
  return 0;
}

static void
add_sal (std::vector<struct symtab_and_line> *out,
	 const struct symtab_and_line &sal)
{
  for (const struct symtab_and_line &s : *out)
    if (s.pspace == sal.pspace && s.pc == sal.pc
	&& (sal.pc != 0 || (s.symtab == sal.symtab && s.line == sal.line)))
      return;
  out->push_back (sal);
}

/* The search of find_functions_named with a name comparison of the
   language's own: the symbol tables whose functions it matches are read
   first.  */
struct function_name_match
{
  const std::string *name;
  symbol_compare_ftype *compare;
};

/* The functions named NAME in FILES (every file when empty): named
   exactly, or, with COMPARE, whose names COMPARE matches with NAME.  */
static std::vector<struct symbol *>
find_functions_named (const std::string &name,
		      const std::vector<struct symtab *> &files, int list_mode,
		      symbol_compare_ftype *compare = nullptr)
{
  std::vector<struct symbol *> found;
  if (current_program_space == nullptr)
    return found;
  struct function_name_match match = { &name, compare };
  for (struct objfile *objfile = current_program_space->objfiles;
       objfile != nullptr; objfile = objfile->next)
    if (objfile->sf != nullptr && objfile->sf->qf != nullptr)
      {
	if (compare == nullptr)
	  objfile->sf->qf->expand_symtabs_for_function (objfile,
							name.c_str ());
	else if (objfile->sf->qf->expand_symtabs_matching != nullptr)
	  objfile->sf->qf->expand_symtabs_matching (
	    objfile, nullptr,
	    [] (const char *symbol_name, void *data) -> int {
	      const struct function_name_match *m
		= (const struct function_name_match *) data;
	      return m->compare (symbol_name, m->name->c_str ()) == 0;
	    },
	    /* functions */ 1, &match, nullptr);
      }
  for (struct objfile *objfile = current_program_space->objfiles;
       objfile != nullptr; objfile = objfile->next)
    for (struct symtab *s = objfile->symtabs; s != nullptr; s = s->next)
      {
	if (!s->primary || s->blockvector == nullptr)
	  continue;
	/* The static and global blocks, then the local blocks for the
	   copies of inlined functions.  */
	int nblocks = BLOCKVECTOR_NBLOCKS (s->blockvector);
	for (int i = 0; i < nblocks; i++)
	  {
	    int b = i == 0 ? BV_STATIC : i == 1 ? BV_GLOBAL : i;
	    /* Every symbol of the name: overloads share it.  */
	    const struct block *block = BLOCKVECTOR_BLOCK (s->blockvector, b);
	    struct block_iterator iter;
	    for (struct symbol *sym
		 = compare != nullptr
		     ? block_iter_compare_first (block, name.c_str (), compare,
						 &iter)
		     : block_iter_named_first (block, name.c_str (), &iter);
		 sym != nullptr;
		 sym
		 = compare != nullptr
		     ? block_iter_compare_next (name.c_str (), compare, &iter)
		     : block_iter_named_next (name.c_str (), &iter))
	      {
		if (!symbol_domain_matches (SYMBOL_LANGUAGE (sym),
					    SYMBOL_DOMAIN (sym), VAR_DOMAIN))
		  continue;
		if (SYMBOL_CLASS (sym) != LOC_BLOCK
		    && !(list_mode && symbol_line (sym) != 0))
		  continue;
		if (b >= FIRST_LOCAL_BLOCK
		    && !(SYMBOL_CLASS (sym) == LOC_BLOCK
			 && SYMBOL_INLINED (sym)))
		  continue;
		if (!files.empty ()
		    && !symtab_file_matches (symbol_symtab (sym), files))
		  continue;
		if (std::find (found.begin (), found.end (), sym)
		    == found.end ())
		  found.push_back (sym);
	      }
	  }
      }
  return found;
}

/* The name of function FUNC with its parameter types where its code has
   a demangled name: overloads share the function's name.  */
static std::string
function_full_name (struct symbol *func)
{
  CORE_ADDR start = BLOCK_ENTRY_PC (SYMBOL_BLOCK_VALUE (func));
  struct bound_minimal_symbol msym = minsym_lookup_by_pc (start);
  if (msym.minsym != nullptr && minsym_demangled_name (msym.minsym) != nullptr
      && bound_minsym_address (msym) == start)
    return minsym_print_name (msym.minsym);
  return symbol_print_name (func);
}

static std::string
without_blanks (const std::string &text)
{
  std::string out;
  for (char c : text)
    if (!isspace ((unsigned char) c))
      out += c;
  return out;
}

/* Whether the type name QUALIFIED names the class NAME: the same text,
   or NAME after the scopes that hold it ("Square" for "shapes::Square").  */
static bool
class_name_matches (const char *qualified, const std::string &name)
{
  size_t len = strlen (qualified);
  if (len < name.size ()
      || name.compare (0, std::string::npos, qualified + len - name.size ())
	   != 0)
    return false;
  return len == name.size ()
	 || (len > name.size () + 1 && qualified[len - name.size () - 1] == ':'
	     && qualified[len - name.size () - 2] == ':');
}

/* The classes, structures, unions and namespaces named NAME (as written
   or without the scopes around them) in the static and global blocks of
   FILES (every file when empty), each once: first those of the
   structure domain, then the typedefs of the variable domain.  */
static std::vector<struct type *>
classes_named (const std::string &name,
	       const std::vector<struct symtab *> &files)
{
  std::vector<struct type *> classes;
  if (current_program_space == nullptr)
    return classes;
  for (struct objfile *objfile = current_program_space->objfiles;
       objfile != nullptr; objfile = objfile->next)
    if (objfile->sf != nullptr && objfile->sf->qf != nullptr
	&& objfile->sf->qf->expand_symtabs_matching != nullptr)
      objfile->sf->qf->expand_symtabs_matching (
	objfile, nullptr,
	[] (const char *symbol_name, void *data) -> int {
	  return class_name_matches (symbol_name, *(const std::string *) data);
	},
	/* types */ 2, const_cast<std::string *> (&name), nullptr);
  for (domain_enum domain : { STRUCT_DOMAIN, VAR_DOMAIN })
    for (struct objfile *objfile = current_program_space->objfiles;
	 objfile != nullptr; objfile = objfile->next)
      for (struct symtab *s = objfile->symtabs; s != nullptr; s = s->next)
	{
	  if (!s->primary || s->blockvector == nullptr)
	    continue;
	  if (!files.empty () && !symtab_file_matches (s, files))
	    continue;
	  for (int b : { BV_STATIC, BV_GLOBAL })
	    {
	      const struct block *block
		= BLOCKVECTOR_BLOCK (s->blockvector, b);
	      struct block_iterator iter;
	      for (struct symbol *sym = block_iter_first (block, &iter);
		   sym != nullptr; sym = block_iter_next (&iter))
		{
		  if (SYMBOL_CLASS (sym) != LOC_TYPEDEF
		      || SYMBOL_TYPE (sym) == nullptr
		      || !symbol_domain_matches (SYMBOL_LANGUAGE (sym),
						 SYMBOL_DOMAIN (sym), domain)
		      || !class_name_matches (symbol_display_name (sym), name))
		    continue;
		  struct type *t = check_typedef (SYMBOL_TYPE (sym));
		  if ((TYPE_CODE (t) != TYPE_CODE_STRUCT
		       && TYPE_CODE (t) != TYPE_CODE_UNION
		       && TYPE_CODE (t) != TYPE_CODE_NAMESPACE)
		      || std::find (classes.begin (), classes.end (), t)
			   != classes.end ())
		    continue;
		  classes.push_back (t);
		}
	    }
	}
  return classes;
}

/* Class::method: the methods of NAME's last part in the class that the
   text before it names, or, when that class has none of the name, in
   its nearest base classes that do (level by level).  */
static std::vector<struct symbol *>
find_class_methods (const std::string &name,
		    const std::vector<struct symtab *> &files, int list_mode)
{
  std::vector<struct symbol *> found;
  size_t params = name.find ('(');
  size_t colons = name.rfind ("::", params);
  if (colons == std::string::npos || colons == 0)
    return found;
  std::string class_name
    = name_without_abi_tags (name.substr (0, colons).c_str ());
  std::string method = name.substr (colons + 2);
  std::string method_name
    = name_without_abi_tags (method.substr (0, method.find ('(')).c_str ());
  /* Parameter types written without the ABI tags of the function's name
     pick the overload without them.  */
  bool tags_written = method.find ("[abi:") != std::string::npos;
  std::vector<struct type *> level = classes_named (class_name, files);
  std::vector<struct type *> visited;
  while (!level.empty () && found.empty ())
    {
      std::vector<struct type *> next;
      for (struct type *t : level)
	{
	  t = check_typedef (t);
	  if ((TYPE_CODE (t) != TYPE_CODE_STRUCT
	       && TYPE_CODE (t) != TYPE_CODE_UNION)
	      || std::find (visited.begin (), visited.end (), t)
		   != visited.end ())
	    continue;
	  visited.push_back (t);
	  const char *owner
	    = TYPE_NAME (t) != nullptr ? TYPE_NAME (t) : TYPE_TAG_NAME (t);
	  for (int i = 0; owner != nullptr && i < TYPE_NFN_FIELDS (t); i++)
	    {
	      const char *listed = TYPE_FN_FIELDLISTS (t)[i].name;
	      if (listed == nullptr || method_name != listed)
		continue;
	      /* With parameter types, only the overload they name.  */
	      std::string wanted
		= without_blanks (std::string (owner) + "::" + method);
	      for (struct symbol *m : find_functions_named (
		     std::string (owner) + "::" + method_name, files,
		     list_mode))
		{
		  if (std::find (found.begin (), found.end (), m)
		      != found.end ())
		    continue;
		  bool matches = SYMBOL_CLASS (m) != LOC_BLOCK;
		  std::string full = function_full_name (m);
		  if (!tags_written)
		    {
		      full = name_without_abi_tags (full.c_str ());
		      wanted = name_without_abi_tags (wanted.c_str ());
		    }
		  if (method.find ('(') != std::string::npos)
		    matches = matches || without_blanks (full) == wanted;
		  else
		    /* Tags written must be the function's.  */
		    matches
		      = matches || !tags_written
			|| names_equal_ignoring_space (
			     full.c_str (),
			     (std::string (owner) + "::" + method).c_str ())
			     == 0;
		  if (matches)
		    found.push_back (m);
		}
	    }
	  for (int i = 0; i < TYPE_N_BASECLASSES (t); i++)
	    next.push_back (TYPE_BASECLASS (t, i));
	}
      level = next;
    }
  return found;
}

/* The functions named NAME.  An Ada name is looked up under its encoded
   form, with the overloads that the compiler numbered.  */
static std::vector<struct symbol *>
find_functions (const std::string &name,
		const std::vector<struct symtab *> &files, int list_mode)
{
  if (current_language_code () != language_ada)
    {
      std::vector<struct symbol *> found
	= find_functions_named (name, files, list_mode);
      if (found.empty ())
	found = find_class_methods (name, files, list_mode);
      return found;
    }
  char *canonical
    = language_names_of (language_ada).canonical_name (name.c_str ());
  std::string encoded = canonical;
  mem_free (canonical);
  std::vector<struct symbol *> found
    = find_functions_named (encoded, files, list_mode);
  for (int n = 2;; n++)
    {
      std::vector<struct symbol *> more = find_functions_named (
	encoded + "__" + std::to_string (n), files, list_mode);
      if (more.empty ())
	break;
      found.insert (found.end (), more.begin (), more.end ());
    }
  /* A simple name also names the subprograms of that name in every
     package and subprogram.  */
  if (encoded.find ("__") == std::string::npos
      && name.find ('.') == std::string::npos)
    for (struct symbol *sym : find_functions_named (
	   encoded, files, list_mode,
	   current_language->symbol_name_compare (encoded.c_str ())))
      if (std::find (found.begin (), found.end (), sym) == found.end ())
	found.push_back (sym);
  return found;
}

/* The positions of line LINE in SYMTABS: where a symtab has code for
   the line exactly, those; otherwise the best (lowest) later line with
   code across them.  Each position names the line its code belongs to
   (LINE, that later line, or past a prologue the line there).  In list
   mode a line needs no code.  */
static void
line_sals (const std::vector<struct symtab *> &symtabs, int line,
	   int funfirstline, int list_mode,
	   std::vector<struct symtab_and_line> *out)
{
  if (list_mode)
    {
      std::vector<struct symtab *> pieces;
      for (struct symtab *s : symtabs)
	{
	  /* The pieces of one unit are one file, named once.  */
	  if (s->unit_piece)
	    {
	      if (std::any_of (pieces.begin (), pieces.end (),
			       [&] (struct symtab *p) {
				 return p->objfile == s->objfile
					&& p->filename == s->filename;
			       }))
		continue;
	      pieces.push_back (s);
	    }
	  struct symtab_and_line sal;
	  symtab_and_line_init (&sal);
	  sal.pspace = current_program_space;
	  sal.symtab = s;
	  sal.line = line;
	  add_sal (out, sal);
	}
      return;
    }
  int best_line = 0;
  for (struct symtab *s : symtabs)
    {
      struct linetable *table = s->linetable;
      if (table == nullptr)
	continue;
      for (int i = 0; i < table->nitems; i++)
	{
	  int l = table->item[i].line;
	  if (l >= line && l != 0 && (best_line == 0 || l < best_line))
	    best_line = l;
	}
    }
  if (best_line == 0)
    return;
  for (struct symtab *s : symtabs)
    {
      struct linetable *table = s->linetable;
      if (table == nullptr)
	continue;
      /* The lowest address of the line within each innermost block (a
	 line split into several ranges of one block is one place, but
	 each inlined copy of it is a place of its own), else within each
	 function.  */
      struct place
      {
	const struct block *block;
	CORE_ADDR first, second;
      };
      std::vector<place> seen;
      for (int i = 0; i < table->nitems; i++)
	{
	  if (table->item[i].line != best_line)
	    continue;
	  CORE_ADDR pc = table->item[i].pc;
	  CORE_ADDR start = 0;
	  pc_function_bounds (pc, nullptr, &start, nullptr);
	  const struct block *block = block_at_pc (pc);
	  int dup = 0;
	  for (place &p : seen)
	    if (block != nullptr ? p.block == block
				 : p.block == nullptr && p.first == start)
	      {
		if (pc < p.second)
		  p.second = pc;
		dup = 1;
	      }
	  if (!dup)
	    seen.push_back ({ block, start, pc });
	}
      for (place &p : seen)
	{
	  struct symtab_and_line sal;
	  symtab_and_line_init (&sal);
	  sal.pspace = current_program_space;
	  sal.symtab = s;
	  sal.line = best_line;
	  sal.pc = p.second;
	  sal.explicit_line = 1;
	  /* A line at the very start of a function stops after its
	     prologue, on the line whose code is there.  */
	  if (funfirstline && p.first == p.second && p.first != 0)
	    {
	      sal.pc = skip_prologue_at (current_arch (), sal.pc);
	      struct symtab_and_line at = find_pc_line (sal.pc, 0);
	      if (at.symtab == s && at.line != 0)
		sal.line = at.line;
	    }
	  add_sal (out, sal);
	}
    }
}

static int
same_source_file (struct symtab *a, struct symtab *b)
{
  if (a->filename == nullptr || b->filename == nullptr
      || strcmp (a->filename, b->filename) != 0)
    return 0;
  if (a->dirname == nullptr || b->dirname == nullptr)
    return a->dirname == b->dirname;
  return strcmp (a->dirname, b->dirname) == 0;
}

static int
collect_symtab (struct symtab *symtab, void *data)
{
  auto *v = static_cast<std::vector<struct symtab *> *> (data);
  if (std::find (v->begin (), v->end (), symtab) == v->end ())
    v->push_back (symtab);
  return 0;
}

static int
any_symbols_loaded (void)
{
  if (current_program_space == nullptr)
    return 0;
  for (struct objfile *objfile = current_program_space->objfiles;
       objfile != nullptr; objfile = objfile->next)
    if (objfile_has_any_symbols (objfile))
      return 1;
  return 0;
}

/* The positions of the labels named NAME in the blocks of the functions
   FUNCS, each once; false when none has one.  */
static bool
label_sals (const std::vector<struct symbol *> &funcs, const std::string &name,
	    std::vector<struct symtab_and_line> *out)
{
  bool found = false;
  for (struct symbol *func : funcs)
    {
      if (SYMBOL_CLASS (func) != LOC_BLOCK)
	continue;
      struct symbol *label = block_find_symbol (SYMBOL_BLOCK_VALUE (func),
						name.c_str (), LABEL_DOMAIN);
      if (label == nullptr || SYMBOL_CLASS (label) != LOC_LABEL)
	continue;
      found = true;
      CORE_ADDR pc = SYMBOL_VALUE_ADDRESS (label);
      if (pc == 0)
	continue;
      struct symtab_and_line sal = find_pc_line (pc, 0);
      sal.pspace = current_program_space;
      sal.pc = pc;
      sal.explicit_pc = 1;
      sal.symtab = symbol_symtab (label);
      sal.line = symbol_line (label);
      bool seen = false;
      for (const struct symtab_and_line &o : *out)
	if (o.pspace == sal.pspace && o.pc == sal.pc)
	  seen = true;
      if (!seen)
	out->push_back (sal);
    }
  return found;
}

/* Whether the function of the selected frame has a label NAME; its
   positions go to OUT when OUT is given.  */
static bool
frame_label_sals (const std::string &name,
		  std::vector<struct symtab_and_line> *out,
		  struct symbol **function = nullptr)
{
  const struct block *b = selected_frame_block (nullptr);
  while (b != nullptr && BLOCK_FUNCTION (b) == nullptr)
    b = BLOCK_SUPERBLOCK (b);
  if (b == nullptr)
    return false;
  std::vector<struct symtab_and_line> found;
  if (!label_sals ({ BLOCK_FUNCTION (b) }, name, &found))
    return false;
  if (out != nullptr)
    out->insert (out->end (), found.begin (), found.end ());
  if (function != nullptr)
    *function = BLOCK_FUNCTION (b);
  return true;
}

/* After a label at P: an optional ":LINE" moves each of LABELS to that
   line of the label's file, or with a sign to that many lines after or
   before the label.  Returns the text after what was read.  */
static const char *
label_line_offset (const char *p,
		   const std::vector<struct symtab_and_line> &labels,
		   int funfirstline, int list_mode,
		   std::vector<struct symtab_and_line> *out,
		   std::string *offset_text)
{
  const char *after = skip_blanks_const (p);
  if (*after != ':' || after[1] == ':')
    {
      for (const struct symtab_and_line &sal : labels)
	add_sal (out, sal);
      return p;
    }
  const char *q = skip_blanks_const (after + 1);
  if (*q == '\0' || *q == ',')
    raise_error ("malformed linespec error: unexpected end of input");
  std::string text = lex_string (&q);
  if (!is_number (text))
    unexpected_token ("string", text);
  *offset_text = text;
  long long offset = line_number_value (text);
  for (const struct symtab_and_line &label : labels)
    {
      if (label.symtab == nullptr)
	continue;
      int line = line_in_range (
	text[0] == '+' || text[0] == '-' ? label.line + offset : offset);
      size_t before = out->size ();
      line_sals ({ label.symtab }, line, funfirstline, list_mode, out);
      if (out->size () == before)
	error_throw (ERR_NOT_FOUND, "No line %d in file \"%s\".", line,
		     label.symtab->filename);
    }
  return q;
}

/* The line that the variable NAME ("$N", "$$N" for history values, or
   "$name") holds; false when NAME is no known variable.  */
static bool
variable_line (const std::string &name, int *line)
{
  size_t digits = name.size () > 1 && name[1] == '$' ? 2 : 1;
  if (name.find_first_not_of ("0123456789", digits) == std::string::npos)
    {
      const char *end = nullptr;
      struct value *val = history_value_from_text (name.c_str (), &end);
      if (val == nullptr
	  || TYPE_CODE (check_typedef (value_type (val))) != TYPE_CODE_INT)
	raise_error ("History values used in line specs must have integer "
		     "values.");
      *line = (int) value_to_long (val);
      return true;
    }
  struct internalvar *var = internalvar_lookup (name.c_str () + 1);
  if (var == nullptr)
    return false;
  LONGEST value;
  if (!internalvar_get_integer (var, &value))
    raise_error ("Convenience variables used in line specs must have "
		 "integer values.");
  *line = (int) value;
  return true;
}

/* The location text that names the same places again wherever the
   program stopped: each part as typed, joined by ":", with the function
   of a bare label added.  */
static std::string
canonical_text (const std::string &file_name, const std::string &function,
		const std::string &label, const std::string &offset)
{
  std::string text;
  for (const std::string *part : { &file_name, &function, &label, &offset })
    if (!part->empty ())
      text += (text.empty () ? "" : ":") + *part;
  return text;
}

/* A location that starts with an Objective-C method ("-[Class sel:]",
   "+[Class(Category) sel]") or a selector naming methods: the positions
   of every method it names, with *ARGPTR past it.  False when the text
   names no method.  */
static bool
linespec_objc_decode (std::vector<struct symtab_and_line> *out,
		      const char **argptr, int funfirstline, int list_mode,
		      struct linespec_canonical *canonical)
{
  const char *p = skip_blanks_const (*argptr);
  std::vector<const char *> names;
  const char *after
    = language_names_of (language_objc).find_method_names (p, &names);
  if (after == nullptr || names.empty ())
    return false;
  std::vector<struct symtab_and_line> found;
  std::vector<struct symtab *> every_file;
  for (const char *name : names)
    {
      std::vector<struct symbol *> funcs
	= find_functions_named (name, every_file, list_mode);
      for (struct symbol *sym : funcs)
	if (SYMBOL_CLASS (sym) == LOC_BLOCK)
	  add_sal (&found,
		   function_start_sal (
		     BLOCK_ENTRY_PC (SYMBOL_BLOCK_VALUE (sym)), funfirstline));
      if (funcs.empty ())
	for (const struct bound_minimal_symbol &msym :
	     find_minsyms_named (name, list_mode))
	  add_sal (&found, function_start_sal (minsym_code_address (msym),
					       funfirstline));
    }
  if (found.empty ())
    return false;
  out->insert (out->end (), found.begin (), found.end ());
  std::string text (p, after - p);
  while (!text.empty () && isspace ((unsigned char) text.back ()))
    text.pop_back ();
  if (canonical != nullptr)
    canonical->text = text;
  *argptr = after;
  return true;
}

static void
decode_line_2 (std::vector<struct symtab_and_line> *out, const char **argptr,
	       int flags, struct symtab *default_symtab, int default_line,
	       struct linespec_canonical *canonical)
{
  int funfirstline = (flags & DECODE_LINE_FUNFIRSTLINE) != 0;
  int list_mode = (flags & DECODE_LINE_LIST_MODE) != 0;
  const char *p = skip_blanks_const (*argptr);

  /* A location wrapped whole in quotes ("'a.c:14'") reads as the text
     inside them.  An Ada operator keeps its double quotes.  */
  if ((*p == '\'' || *p == '"')
      && !(*p == '"' && current_language_code () == language_ada))
    {
      const char *close = strchr (p + 1, *p);
      if (close != nullptr && close > p + 1)
	{
	  const char *after = skip_blanks_const (close + 1);
	  if (*after == '\0' || keyword_at (after))
	    {
	      std::string inner (p + 1, close - (p + 1));
	      const char *ip = inner.c_str ();
	      decode_line_2 (out, &ip, flags, default_symtab, default_line,
			     canonical);
	      ip = skip_blanks_const (ip);
	      if (*ip != '\0')
		unexpected_token ("string", ip);
	      if (canonical != nullptr)
		{
		  if (canonical->text.empty ())
		    {
		      canonical->text = inner;
		      while (
			!canonical->text.empty ()
			&& isspace ((unsigned char) canonical->text.back ()))
			canonical->text.pop_back ();
		      canonical->text.erase (
			0, skip_blanks_const (canonical->text.c_str ())
			     - canonical->text.c_str ());
		    }
		  canonical->unquoted = 1;
		}
	      *argptr = close + 1;
	      return;
	    }
	}
    }

  if (*p == '*')
    {
      const char *end = p + 1;
      struct expression *expr = expression_parse_prefix (&end, 0, nullptr, 1);
      mem_free (expr);
      std::string expr_text (p + 1, end - (p + 1));
      CORE_ADDR addr = eval_string_to_address (expr_text.c_str ());
      struct symtab_and_line sal = find_pc_line (addr, 0);
      sal.pspace = current_program_space;
      sal.pc = addr;
      sal.explicit_pc = 1;
      out->push_back (sal);
      if (canonical != nullptr)
	canonical->text = "*" + expr_text;
      *argptr = end;
      return;
    }

  if (*p == '\0' || *p == ',')
    unexpected_token ("end of input", "");
  if (current_program_space == nullptr)
    raise_error ("No symbol table is loaded.  Use the \"file\" command.");
  if (linespec_objc_decode (out, argptr, funfirstline, list_mode, canonical))
    return;
  std::string first = lex_string (&p);
  if (first.empty ())
    unexpected_at (p);

  std::vector<struct symtab *> files;
  std::string file_name;
  std::string item = first;
  if (*p == ':' && p[1] != ':')
    {
      /* FIRST names a source file.  */
      file_name = first;
      iterate_over_symtabs (first.c_str (), collect_symtab, &files);
      if (files.empty () && !find_functions (first, files, list_mode).empty ())
	{
	  /* FUNC:LINE: FIRST names a function, not a file.  */
	  file_name.clear ();
	}
      else if (files.empty () && frame_label_sals (first, nullptr))
	{
	  /* LABEL:LINE, LABEL a label of the selected frame's function.  */
	  file_name.clear ();
	}
      else if (files.empty ())
	{
	  if (!any_symbols_loaded ())
	    error_throw (ERR_NOT_FOUND, "No symbol table is loaded.  Use the "
					"\"file\" command.");
	  error_throw (ERR_NOT_FOUND, "No source file named %s.",
		       first.c_str ());
	}
      if (!file_name.empty ())
	{
	  p++;
	  p = skip_blanks_const (p);
	  item = lex_string (&p);
	  if (item.empty ())
	    raise_error ("malformed linespec error: unexpected end of "
			 "input");
	}
    }

  int variable_value;
  if (item[0] == '$' && variable_line (item, &variable_value))
    item = std::to_string (std::max (variable_value, 1));

  if (is_number (item))
    {
      int line;
      std::vector<struct symtab *> symtabs = files;
      int offset = std::abs (line_number_value (item));
      if (symtabs.empty ())
	{
	  if (default_symtab == nullptr)
	    {
	      default_source_location_select ();
	      struct source_location loc = current_source_location ();
	      default_symtab = loc.symtab;
	      default_line = loc.line;
	    }
	  if (default_symtab == nullptr)
	    raise_error ("No symbol table is loaded.  Use the \"file\" "
			 "command.");
	  /* Every symtab of the default file (several units may include
	     it).  */
	  symtabs.push_back (default_symtab);
	  for (struct objfile *objfile = current_program_space->objfiles;
	       objfile != nullptr; objfile = objfile->next)
	    for (struct symtab *s = objfile->symtabs; s != nullptr;
		 s = s->next)
	      if (s != default_symtab && same_source_file (s, default_symtab))
		symtabs.push_back (s);
	}
      long long base = files.empty () ? default_line : 0;
      if (item[0] == '+')
	line = line_in_range (base + (offset == 0 ? 5 : offset));
      else if (item[0] == '-')
	line = line_in_range (base - (offset == 0 ? 15 : offset));
      else
	line = line_in_range (offset);
      line_sals (symtabs, line, funfirstline, list_mode, out);
      if (out->empty () && file_name.empty ())
	error_throw (ERR_NOT_FOUND, "No line %d in the current file.", line);
      if (out->empty ())
	error_throw (ERR_NOT_FOUND, "No line %d in file \"%s\".", line,
		     file_name.c_str ());
    }
  else
    {
      std::vector<struct symbol *> funcs
	= find_functions (item, files, list_mode);
      std::vector<struct symtab_and_line> labels;
      struct symbol *func = nullptr;
      if (funcs.empty () && files.empty ()
	  && frame_label_sals (item, &labels, &func))
	{
	  /* Not a function: a label of the selected frame's function.  */
	  std::string offset;
	  p = label_line_offset (p, labels, funfirstline, list_mode, out,
				 &offset);
	  if (canonical != nullptr)
	    {
	      canonical->text
		= canonical_text ("", symbol_print_name (func), item, offset);
	      canonical->label = 1;
	    }
	  const char *rest = skip_blanks_const (p);
	  if (*rest != '\0' && *rest != ',' && !keyword_at (rest))
	    unexpected_at (rest);
	  *argptr = p;
	  return;
	}
      int line_offset = 0;
      const char *after = skip_blanks_const (p);
      if (*after == ':' && after[1] != ':')
	{
	  const char *q = skip_blanks_const (after + 1);
	  std::string next = lex_string (&q);
	  if (!is_number (next))
	    {
	      if (funcs.empty ())
		error_throw (ERR_NOT_FOUND, "Function \"%s\" not defined.",
			     item.c_str ());
	      std::vector<struct symtab_and_line> in_funcs;
	      if (!label_sals (funcs, next, &in_funcs))
		error_throw (ERR_NOT_FOUND,
			     "No label \"%s\" defined in function \"%s\".",
			     next.c_str (), item.c_str ());
	      std::string offset;
	      p = label_line_offset (q, in_funcs, funfirstline, list_mode, out,
				     &offset);
	      if (canonical != nullptr)
		{
		  canonical->text
		    = canonical_text (file_name, item, next, offset);
		  canonical->label = 1;
		}
	      const char *rest = skip_blanks_const (p);
	      if (*rest != '\0' && *rest != ',' && !keyword_at (rest))
		unexpected_at (rest);
	      *argptr = p;
	      return;
	    }
	  line_offset = line_number_value (next);
	  if (canonical != nullptr)
	    canonical->text = canonical_text (file_name, item, "", next);
	  p = q;
	}
      for (struct symbol *sym : funcs)
	{
	  if (SYMBOL_CLASS (sym) != LOC_BLOCK)
	    {
	      struct symtab_and_line sal;
	      symtab_and_line_init (&sal);
	      sal.pspace = current_program_space;
	      sal.symtab = symbol_symtab (sym);
	      sal.line = symbol_line (sym);
	      add_sal (out, sal);
	      continue;
	    }
	  if (line_offset != 0)
	    {
	      std::vector<struct symtab *> one = { symbol_symtab (sym) };
	      line_sals (one, line_offset, funfirstline, list_mode, out);
	      continue;
	    }
	  /* An inlined copy has no prologue: its first instruction, where
	     the inline-frame logic knows it begins.  */
	  const struct block *body = SYMBOL_BLOCK_VALUE (sym);
	  struct symtab_and_line sal = function_start_sal (
	    SYMBOL_INLINED (sym) ? BLOCK_START (body) : BLOCK_ENTRY_PC (body),
	    funfirstline && !SYMBOL_INLINED (sym));
	  if (list_mode && sal.symtab == nullptr)
	    {
	      sal.symtab = symbol_symtab (sym);
	      sal.line = symbol_line (sym);
	    }
	  add_sal (out, sal);
	}
      /* With no file named, the minimal symbols of the name count too,
	 also beside functions with debug information: a function of the
	 name in a library read without it is a place of its own, while
	 the minimal symbol of a function found above gives the same
	 address and adds nothing.  A line after the name belongs to the
	 debugged functions only.  */
      if (files.empty () && (line_offset == 0 || funcs.empty ()))
	for (const struct bound_minimal_symbol &msym :
	     find_minsyms_named (item, list_mode))
	  add_sal (out, function_start_sal (minsym_code_address (msym),
					    funfirstline));
      if (out->empty ())
	{
	  if (!any_symbols_loaded () && !any_objfile_has_minimal_symbols ())
	    error_throw (ERR_NOT_FOUND, "No symbol table is loaded.  Use the "
					"\"file\" command.");
	  const char *what = item[0] == '$'
			       ? "Undefined convenience variable or function"
			       : "Function";
	  if (!file_name.empty ())
	    error_throw (ERR_NOT_FOUND, "%s \"%s\" not defined in \"%s\".",
			 what, item.c_str (), file_name.c_str ());
	  error_throw (ERR_NOT_FOUND, "%s \"%s\" not defined.", what,
		       item.c_str ());
	}
    }

  const char *rest = skip_blanks_const (p);
  if (*rest != '\0' && *rest != ',' && !keyword_at (rest))
    unexpected_at (rest);
  *argptr = p;
}

void
decode_line_with_default (struct symtabs_and_lines *result,
			  const char **argptr, int flags,
			  struct symtab *default_symtab, int default_line,
			  struct linespec_canonical *canonical)
{
  std::vector<struct symtab_and_line> out;
  if (canonical != nullptr)
    *canonical = linespec_canonical ();
  decode_line_2 (&out, argptr, flags, default_symtab, default_line, canonical);
  result->nelts = (int) out.size ();
  result->sals = static_cast<struct symtab_and_line *> (
    common_xzalloc (sizeof (struct symtab_and_line) * (out.size () + 1)));
  std::copy (out.begin (), out.end (), result->sals);
}

struct symtabs_and_lines
decode_line_at_current_source (const char *text, int flags)
{
  if (text == nullptr)
    raise_error ("Empty linespec.");
  struct source_location loc = current_source_location ();
  struct symtabs_and_lines result;
  const char *p = text;
  decode_line_with_default (&result, &p, flags, loc.symtab, loc.line);
  p = skip_blanks_const (p);
  if (*p != '\0')
    {
      mem_free (result.sals);
      raise_error ("Junk at end of linespec: %s", p);
    }
  return result;
}

/* What to do when a location names several places.  */
static const char multiple_symbols_ask[] = "ask";
static const char multiple_symbols_all[] = "all";
static const char multiple_symbols_cancel[] = "cancel";
static const char *const multiple_symbols_modes[]
  = { multiple_symbols_ask, multiple_symbols_all, multiple_symbols_cancel,
      nullptr };
static const char *multiple_symbols_mode = multiple_symbols_all;

const char *
multiple_symbols_select_mode (void)
{
  return multiple_symbols_mode;
}

/* One place of an ambiguous location as the menu names it.  */
struct place_choice
{
  std::string full;
  std::string display;
};

/* The name of SAL after its file: the function holding it (and the
   line, for Ada), else its line.  */
static std::string
place_suffix (const struct symtab_and_line &sal)
{
  if (sal.pc != 0)
    {
      const struct block *block = block_at_pc (sal.pc);
      struct symbol *func
	= block != nullptr ? block_nearest_function (block) : nullptr;
      /* Overloaded Ada subprograms share their name: the line tells
	 them apart.  */
      if (func != nullptr && SYMBOL_LANGUAGE (func) == language_ada
	  && sal.line != 0)
	return string_printf ("%s:%d", function_full_name (func).c_str (),
			      sal.line);
      if (func != nullptr)
	return function_full_name (func);
      /* Code known by its minimal symbol alone: its demangled name when
	 it has one, whatever names are printed.  */
      struct bound_minimal_symbol msym = minsym_lookup_by_pc (sal.pc);
      if (msym.minsym != nullptr)
	return minsym_demangled_name (msym.minsym) != nullptr
		 ? minsym_demangled_name (msym.minsym)
		 : minsym_linkage_name (msym.minsym);
      const char *name = nullptr;
      if (pc_function_bounds (sal.pc, &name, nullptr, nullptr)
	  && name != nullptr)
	return name;
    }
  return std::to_string (sal.line);
}

static place_choice
place_choice_of (const struct symtab_and_line &sal)
{
  std::string suffix = place_suffix (sal);
  if (sal.symtab == nullptr)
    return { suffix, suffix };
  return { std::string (symtab_full_path (sal.symtab)) + ":" + suffix,
	   std::string (symtab_display_filename (sal.symtab)) + ":" + suffix };
}

void
decode_line_select (struct symtabs_and_lines *result, std::string *chosen_text)
{
  if (result->nelts <= 1)
    return;
  struct ui_out *top = top_level_output ();
  if (multiple_symbols_mode == multiple_symbols_all
      || (top != nullptr && ui_out_is_mi_like_p (top)))
    return;

  std::vector<place_choice> items;
  for (int i = 0; i < result->nelts; i++)
    items.push_back (place_choice_of (result->sals[i]));
  std::sort (items.begin (), items.end (),
	     [] (const place_choice &a, const place_choice &b) {
	       return a.display != b.display ? a.display < b.display
					     : a.full < b.full;
	     });
  items.erase (std::unique (items.begin (), items.end (),
			    [] (const place_choice &a, const place_choice &b) {
			      return a.full == b.full;
			    }),
	       items.end ());
  if (items.size () <= 1)
    return;
  if (multiple_symbols_mode == multiple_symbols_cancel)
    raise_error ("canceled because the command is ambiguous\n"
		 "See set/show multiple-symbol.");

  stdout_printf ("[0] cancel\n[1] all\n");
  for (size_t i = 0; i < items.size (); i++)
    stdout_printf ("[%d] %s\n", (int) i + 2, items[i].display.c_str ());
  const char *prompt = getenv ("PS2");
  const char *answer = top_level->command_line_read (
    prompt != nullptr ? prompt : "> ", 0, "overload-choice");
  std::string text = answer != nullptr ? answer : "";
  if (*skip_blanks_const (text.c_str ()) == '\0')
    error_argument_required ("one or more choice numbers");

  std::vector<std::string> chosen;
  std::vector<int> seen;
  struct number_range_state range;
  start_number_range (&range, text.c_str ());
  while (!range.finished)
    {
      const char *before = range.cursor;
      int n = next_number_in_range (&range);
      if (n == 0)
	raise_error ("canceled");
      if (n == 1)
	return;
      if (n < 0 || n - 2 >= (int) items.size ())
	{
	  stdout_printf ("No choice number %d.\n", n);
	  continue;
	}
      if (std::find (seen.begin (), seen.end (), n) != seen.end ())
	{
	  stdout_printf ("duplicate request for %d ignored.\n", n);
	  continue;
	}
      seen.push_back (n);
      chosen.push_back (items[n - 2].full);
      if (range.cursor == before && !range.in_range)
	break;
    }

  int kept = 0;
  for (const std::string &full : chosen)
    for (int i = 0; i < result->nelts; i++)
      if (place_choice_of (result->sals[i]).full == full)
	{
	  struct symtab_and_line sal = result->sals[i];
	  bool dup = false;
	  for (int j = 0; j < kept; j++)
	    if (result->sals[j].pc == sal.pc
		&& result->sals[j].symtab == sal.symtab
		&& result->sals[j].line == sal.line)
	      dup = true;
	  if (dup)
	    continue;
	  /* Move the chosen place into the kept prefix.  */
	  std::swap (result->sals[kept], result->sals[i]);
	  kept++;
	}
  if (kept == 0)
    raise_error ("canceled");
  result->nelts = kept;
  if (chosen_text != nullptr && chosen.size () == 1)
    *chosen_text = chosen[0];
}

void
_initialize_linespec (void)
{
  install_setshow_enum_cmd ("multiple-symbols", COMMAND_SUPPORT,
			    multiple_symbols_modes, &multiple_symbols_mode,
			    "Set the debugger behavior when more than one "
			    "symbol are possible matches\nin an expression.",
			    "Show how the debugger handles ambiguities in "
			    "expressions.",
			    "Valid values are \"ask\", \"all\", \"cancel\", "
			    "and the default is \"all\".",
			    nullptr, nullptr, &set_commands, &show_commands);
}
