/* Searching the symbol tables by regular expression: info functions,
   info variables, info types, info sources and rbreak.  */

#include "defs.h"
#include "init.h"
#include "block.h"
#include "cp-support.h"
#include "frame.h"
#include "progspace.h"
#include "kezarch.h"
#include "keztypes.h"
#include "language.h"
#include "minsyms.h"
#include "objfiles.h"
#include "source.h"
#include "symbol.h"
#include "symfile.h"
#include "symtab.h"
#include "common/common-utils.h"
#include "top-access.h"
#include "typeprint.h"
#include "ui-file.h"
#include "utils.h"
#include "cli/cli-decode.h"
#include "common/print-utils.h"

#include <libiberty.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <regex.h>
#include <set>
#include <string>
#include <vector>

enum search_domain
{
  VARIABLES_DOMAIN = 0,
  FUNCTIONS_DOMAIN = 1,
  TYPES_DOMAIN = 2,
  ALL_DOMAIN = 3,
};

struct search_result
{
  int block;
  struct symtab *symtab;
  struct symbol *symbol;
  struct bound_minimal_symbol msymbol;
};

/* TEXT with the spacing that C++ operator names have when it starts
   with "operator" and an operator: one space before a type name
   ("operator int"), none before a symbol ("operator+").  */
static std::string
operator_spacing (const char *text)
{
  if (strncmp (text, "operator", 8) != 0)
    return text;
  const char *after = text + 8;
  if (isalnum ((unsigned char) *after) || *after == '_' || *after == '$'
      || *after == '\0')
    return text;
  const char *p = after;
  while (*p == ' ' || *p == '\t')
    p++;
  if (isalpha ((unsigned char) *p) || *p == '_' || *p == '$')
    {
      if (p - after == 1 && *after == ' ')
	return text;
      return string_printf ("operator %s", p);
    }
  const char *opname = nullptr;
  while (*p != '\0' && opname == nullptr)
    switch (*p)
      {
      case '\\':
	if (p[1] == '*')
	  opname = p;
	else if (p[1] == '[')
	  {
	    if (p[2] == ']')
	      raise_error ("mismatched quoting on brackets, try "
			   "'operator\\[\\]'");
	    if (p[2] != '\\' || p[3] != ']')
	      raise_error ("nothing is allowed between '[' and ']'");
	    opname = p;
	  }
	else
	  /* A needless quote: the character after it decides.  */
	  p++;
	break;
      case '!':
      case '%':
      case '&':
      case '*':
      case '+':
      case ',':
      case '-':
      case '/':
      case '<':
      case '=':
      case '>':
      case '^':
      case '|':
      case '~':
	opname = p;
	break;
      case '(':
	if (p[1] != ')')
	  raise_error ("`operator ()' must be specified without whitespace "
		       "in `()'");
	opname = p;
	break;
      case '?':
	if (p[1] != ':')
	  raise_error ("`operator ?:' must be specified without whitespace "
		       "in `?:'");
	opname = p;
	break;
      case '[':
	if (p[1] != ']')
	  raise_error ("`operator []' must be specified without whitespace "
		       "in `[]'");
	opname = p;
	break;
      default:
	raise_error ("`operator %s' not supported", p);
      }
  if (opname != nullptr && (opname[-1] == ' ' || opname[-1] == '\t'))
    return string_printf ("operator%s", opname);
  return text;
}

/* A compiled expression; no expression matches everything.  */
class search_regex
{
public:
  explicit search_regex (const char *text)
  {
    if (text == nullptr || *text == '\0')
      return;
    int flags = REG_NOSUB;
    if (case_sensitivity == case_sensitive_off)
      flags |= REG_ICASE;
    std::string spaced = operator_spacing (text);
    int code = regex_compile (&m_re, spaced.c_str (), flags);
    if (code != 0)
      {
	std::string msg = regex_error_string (code, &m_re);
	regfree (&m_re);
	raise_error ("Invalid regexp (%s): %s", msg.c_str (), text);
      }
    m_active = true;
    if ((flags & REG_ICASE) == 0)
      m_literal = literal_of (spaced.c_str ());
  }
  ~search_regex ()
  {
    if (m_active)
      regfree (&m_re);
  }
  /* NAME matches with its ABI tags or without them.  */
  bool
  matches (const char *name) const
  {
    if (!m_active)
      return true;
    if (name == nullptr)
      return false;
    switch (m_literal.test (name))
      {
      case literal_test::no:
	/* The name without its tags may hold what the name does not.  */
	if (strchr (name, '[') == nullptr || strstr (name, "[abi:") == nullptr)
	  return false;
	break;
      case literal_test::yes:
	return true;
      case literal_test::maybe:
	if (regexec (&m_re, name, 0, nullptr, 0) == 0)
	  return true;
	break;
      }
    return strstr (name, "[abi:") != nullptr
	   && regexec (&m_re, name_without_abi_tags (name).c_str (), 0,
		       nullptr, 0)
		== 0;
  }
  /* The one name the expression matches, with its ABI tags or without
     them ("^NAME$"), or null.  */
  const char *
  exact_name () const
  {
    return m_active && m_literal.exact ? m_literal.text.c_str () : nullptr;
  }

private:
  enum class literal_test
  {
    no,
    yes,
    maybe,
  };

  /* Text that every name the expression matches holds, as far as the
     expression's text shows it plainly: a search over many names tells
     most of them apart by it without running the expression.  */
  struct literal
  {
    std::string text;
    /* At the start of the name (the expression starts with "^").  */
    bool at_start = false;
    /* Holding the text (where said) is all the expression asks.  */
    bool whole = false;
    /* The name is the text and nothing more ("^TEXT$").  */
    bool exact = false;

    literal_test
    test (const char *name) const
    {
      if (text.empty ())
	return literal_test::maybe;
      bool held;
      if (exact)
	held = text == name;
      else if (at_start)
	held = strncmp (name, text.c_str (), text.size ()) == 0;
      else
	held = strstr (name, text.c_str ()) != nullptr;
      if (!held)
	return literal_test::no;
      return whole ? literal_test::yes : literal_test::maybe;
    }
  };

  /* The literal of the basic expression PATTERN: the ordinary characters
     it starts with (after a "^"), which it matches only as they are.  An
     expression with alternatives, or that starts otherwise, has none.  */
  static literal
  literal_of (const char *pattern)
  {
    literal lit;
    if (strstr (pattern, "\\|") != nullptr)
      return lit;
    const char *p = pattern;
    if (*p == '^')
      {
	lit.at_start = true;
	p++;
      }
    auto ordinary = [] (char c) {
      return isascii ((unsigned char) c)
	     && (isalnum ((unsigned char) c) || strchr ("_:~ <>,=-!%&/@#", c));
    };
    while (*p != '\0' && ordinary (*p))
      {
	/* A character that may repeat, or be left out, stops the text
	   before it.  */
	if (p[1] == '*'
	    || (p[1] == '\\' && (p[2] == '+' || p[2] == '?' || p[2] == '{')))
	  return lit;
	lit.text += *p++;
      }
    if (*p == '\0')
      lit.whole = true;
    else if (lit.at_start && strcmp (p, "$") == 0)
      lit.whole = lit.exact = true;
    return lit;
  }

  regex_t m_re;
  bool m_active = false;
  literal m_literal;
};

static int
minsym_kind_in_domain (enum minsym_type kind, enum search_domain domain)
{
  switch (domain)
    {
    case VARIABLES_DOMAIN:
      return kind == MINSYM_DATA || kind == MINSYM_BSS
	     || kind == MINSYM_FILE_DATA || kind == MINSYM_FILE_BSS;
    case FUNCTIONS_DOMAIN:
      return kind == MINSYM_TEXT || kind == MINSYM_FILE_TEXT
	     || kind == MINSYM_SOLIB_TRAMPOLINE
	     || kind == MINSYM_TEXT_INDIRECT;
    case TYPES_DOMAIN:
      return kind == MINSYM_ABS;
    default:
      return 0;
    }
}

static int
symbol_in_domain (struct symbol *sym, enum search_domain domain)
{
  enum address_class cls = SYMBOL_CLASS (sym);
  switch (domain)
    {
    case VARIABLES_DOMAIN:
      return cls != LOC_TYPEDEF && cls != LOC_BLOCK && cls != LOC_UNRESOLVED
	     && !(cls == LOC_CONST && SYMBOL_TYPE (sym) != nullptr
		  && TYPE_CODE (SYMBOL_TYPE (sym)) == TYPE_CODE_ENUM);
    case FUNCTIONS_DOMAIN:
      return cls == LOC_BLOCK;
    case TYPES_DOMAIN:
      return cls == LOC_TYPEDEF;
    default:
      return 0;
    }
}

/* Whether FILE matches one of FILES as a search name, each reduced to
   its base name when BASENAMES.  */
static int
name_matches_any (const char *file, const std::vector<std::string> &files,
		  int basenames)
{
  for (const std::string &f : files)
    if (filename_matches_search_tail (file, basenames ? lbasename (f.c_str ())
						      : f.c_str ()))
      return 1;
  return 0;
}

/* Whether the symtab S is of one of FILES (every file when none is
   given): by its recorded name, else by its full name, which is worked
   out only when the base names agree (or may differ).  */
static int
file_matches (struct symtab *s, const std::vector<std::string> &files)
{
  if (files.empty ())
    return 1;
  if (name_matches_any (s->filename, files, 0))
    return 1;
  if (!basenames_may_differ
      && !name_matches_any (lbasename (s->filename), files, 1))
    return 0;
  const char *full = symtab_full_path (s);
  return full != nullptr && name_matches_any (full, files, 0);
}

static int
name_matcher (const char *name, void *data)
{
  return static_cast<const search_regex *> (data)->matches (name);
}

/* Calls FN (bound minimal symbol) on every minimal symbol of the current
   program space that the debugger did not make itself, whose kind counts
   for DOMAIN and whose display name (demangled whatever "set print
   demangle" says) RE matches.  */
template <typename Fn>
static void
matching_minsyms_iterate (enum search_domain domain, const search_regex &re,
			  Fn fn)
{
  struct scan
  {
    struct objfile *objfile;
    enum search_domain domain;
    const search_regex *re;
    Fn *fn;
  };
  for (struct objfile *objfile = current_program_space->objfiles;
       objfile != nullptr; objfile = objfile->next)
    {
      struct scan data = { objfile, domain, &re, &fn };
      auto visit = [] (struct minimal_symbol *msym, void *p) -> int {
	struct scan *d = static_cast<struct scan *> (p);
	if (!minsym_kind_in_domain (minsym_kind (msym), d->domain)
	    || minsym_created_by_debugger (msym))
	  return 0;
	/* Between the names matched, those of other kinds being passed
	     over at once.  */
	QUIT;
	if (!d->re->matches (minsym_search_name (msym)))
	  return 0;
	(*d->fn) (bound_minimal_symbol{ msym, d->objfile });
	return 0;
      };
      /* An expression of one name need not read the names that cannot
	 be it.  */
      if (const char *name = re.exact_name ())
	minsym_iterate_objfile_named (objfile, name, visit, &data);
      else
	minsym_iterate_objfile (objfile, visit, &data);
    }
}

/* Answers whether symtab_for_pc finds a symtab for an address, for many
   addresses: symtab_for_pc looks at every expanded symtab for each, which
   a search of every function of a large program would do hundreds of
   thousands of times.  The expanded symtabs of when the table is made are
   kept in the order of their addresses; an address none of them holds is
   left to symtab_for_pc itself (symtabs are only added meanwhile).  */
class pc_symtab_finder
{
public:
  pc_symtab_finder ()
  {
    if (current_program_space == nullptr)
      return;
    for (struct objfile *objfile = current_program_space->objfiles;
	 objfile != nullptr; objfile = objfile->next)
      for (struct symtab *s = objfile->symtabs; s != nullptr; s = s->next)
	if (s->primary)
	  {
	    const struct block *b
	      = BLOCKVECTOR_BLOCK (s->blockvector, BV_GLOBAL);
	    m_spans.push_back (
	      { BLOCK_START (b), BLOCK_END (b), s->blockvector, 0 });
	  }
    std::sort (
      m_spans.begin (), m_spans.end (),
      [] (const span &a, const span &b) { return a.start < b.start; });
    CORE_ADDR end = 0;
    for (span &sp : m_spans)
      {
	end = std::max (end, sp.end);
	sp.max_end = end;
      }
  }

  /* Whether symtab_for_pc (PC) is not null.  */
  bool
  found (CORE_ADDR pc) const
  {
    auto after = std::upper_bound (
      m_spans.begin (), m_spans.end (), pc,
      [] (CORE_ADDR addr, const span &sp) { return addr < sp.start; });
    for (auto it = after; it != m_spans.begin ();)
      {
	--it;
	if (it->max_end <= pc)
	  break;
	if (it->end > pc
	    && (BLOCKVECTOR_MAP (it->bv) == nullptr
		|| find_block_in_blockvector (it->bv, pc) != nullptr))
	  return true;
      }
    return symtab_for_pc (pc) != nullptr;
  }

private:
  struct span
  {
    CORE_ADDR start;
    CORE_ADDR end;
    const struct blockvector *bv;
    /* The greatest end of this span and those before it.  */
    CORE_ADDR max_end;
  };
  std::vector<span> m_spans;
};

/* The comparison of file names that orders the results.  */
static int
result_file_compare (const search_result &a, const search_result &b)
{
  if (a.symtab->filename == b.symtab->filename)
    return 0;
  return file_name_compare (a.symtab->filename, b.symtab->filename);
}

/* Sorts FOUND by file name (file_name_compare), block and print name,
   and drops the repeats.  The results of a large program share a few
   hundred file names that the sort would compare millions of times, so
   each distinct name is ranked once first: without a backslash in any of
   them, file_name_compare is a plain ordering of the names (case folded),
   and comparing the ranks gives the same answers as comparing the names,
   hence the same order.  The sort permutes indices, which the results
   then follow in place.  */
static void
sort_search_results (std::vector<search_result> &found)
{
  std::vector<const char *> names;
  for (const search_result &r : found)
    if (names.empty () || names.back () != r.symtab->filename)
      names.push_back (r.symtab->filename);
  std::sort (names.begin (), names.end ());
  names.erase (std::unique (names.begin (), names.end ()), names.end ());
  bool plain = true;
  for (const char *name : names)
    if (strchr (name, '\\') != nullptr)
      plain = false;

  std::vector<unsigned int> rank;
  if (plain)
    {
      std::vector<const char *> order (names);
      std::sort (order.begin (), order.end (),
		 [] (const char *a, const char *b) {
		   return file_name_compare (a, b) < 0;
		 });
      /* Names the comparison finds equal share their rank.  */
      std::vector<std::pair<const char *, unsigned int>> ranks;
      unsigned int next = 0;
      for (size_t i = 0; i < order.size (); i++)
	{
	  if (i > 0 && file_name_compare (order[i - 1], order[i]) != 0)
	    next++;
	  ranks.emplace_back (order[i], next);
	}
      std::sort (ranks.begin (), ranks.end ());
      rank.reserve (found.size ());
      for (const search_result &r : found)
	rank.push_back (
	  std::lower_bound (ranks.begin (), ranks.end (),
			    std::make_pair (r.symtab->filename, 0u))
	    ->second);
    }

  std::vector<unsigned int> index (found.size ());
  for (size_t i = 0; i < index.size (); i++)
    index[i] = (unsigned int) i;
  std::sort (
    index.begin (), index.end (), [&] (unsigned int i, unsigned int j) {
      const search_result &a = found[i], &b = found[j];
      int c = (plain ? (rank[i] == rank[j] ? 0 : (rank[i] < rank[j] ? -1 : 1))
		     : result_file_compare (a, b));
      if (c != 0)
	return c < 0;
      if (a.block != b.block)
	return a.block < b.block;
      int n
	= strcmp (symbol_print_name (a.symbol), symbol_print_name (b.symbol));
      if (n != 0)
	return n < 0;
      /* Of a typedef and a tag of one name, which the repeats drop below
	 count as one, the typedef is kept, whatever order the blocks'
	 dictionaries gave them.  */
      return (SYMBOL_DOMAIN (a.symbol) != STRUCT_DOMAIN)
	     > (SYMBOL_DOMAIN (b.symbol) != STRUCT_DOMAIN);
    });
  rank = std::vector<unsigned int> ();

  /* Position K takes the result at INDEX[K]: follow each cycle.  */
  for (size_t k = 0; k < index.size (); k++)
    {
      if (index[k] == k)
	continue;
      search_result moved = found[k];
      size_t at = k;
      while (index[at] != k)
	{
	  size_t from = index[at];
	  found[at] = found[from];
	  index[at] = (unsigned int) at;
	  at = from;
	}
      found[at] = moved;
      index[at] = (unsigned int) at;
    }

  found.erase (
    std::unique (found.begin (), found.end (),
		 [] (const search_result &a, const search_result &b) {
		   return result_file_compare (a, b) == 0 && a.block == b.block
			  && strcmp (symbol_print_name (a.symbol),
				     symbol_print_name (b.symbol))
			       == 0;
		 }),
    found.end ());
}

static std::vector<search_result>
search_symbols (const char *regexp, enum search_domain domain,
		const std::vector<std::string> &files)
{
  kez_assert_as (domain <= TYPES_DOMAIN, __func__, "kind <= TYPES_DOMAIN");
  search_regex re (regexp);
  std::vector<search_result> found;
  if (current_program_space == nullptr)
    return found;

  for (struct objfile *objfile = current_program_space->objfiles;
       objfile != nullptr; objfile = objfile->next)
    if (objfile->sf != nullptr && objfile->sf->qf != nullptr
	&& objfile->sf->qf->expand_symtabs_matching != nullptr)
      objfile->sf->qf->expand_symtabs_matching (
	objfile, nullptr, name_matcher, domain,
	const_cast<search_regex *> (&re), re.exact_name ());

  /* Whether some matching minimal symbol has no debug information.  The
     look-up of a function's symtab by its address also reads in the unit
     that holds it, so that the walk below finds its symbol.  */
  bool found_misc = false;
  /* Those minimal symbols, in the order of the walk: the only ones the
     walk after the symbols can take, since what has debug information
     now keeps it.  */
  std::vector<struct bound_minimal_symbol> misc;
  bool misc_known = false;
  std::unique_ptr<pc_symtab_finder> finder;
  /* A look-up of each of many names in the symtabs expanded above.  */
  expanded_lookup_index_scope lookup_index;
  if (domain == FUNCTIONS_DOMAIN)
    finder.reset (new pc_symtab_finder ());
  if (files.empty ()
      && (domain == VARIABLES_DOMAIN || domain == FUNCTIONS_DOMAIN))
    {
      matching_minsyms_iterate (
	domain, re, [&] (struct bound_minimal_symbol bound) {
	  if (domain == FUNCTIONS_DOMAIN
		? !finder->found (bound_minsym_address (bound))
		: objfile_lookup_linkage_name (
		    bound.objfile, minsym_linkage_name (bound.minsym))
		    == nullptr)
	    {
	      found_misc = true;
	      misc.push_back (bound);
	    }
	});
      misc_known = true;
    }

  file_level_symbols_iterate ([&] (int b, struct symbol *sym) {
    QUIT;
    struct symtab *own = symbol_symtab (sym);
    if (own == nullptr || !file_matches (own, files)
	|| !re.matches (symbol_display_name (sym))
	|| !symbol_in_domain (sym, domain))
      return;
    search_result r = {};
    r.block = b;
    r.symtab = own;
    r.symbol = sym;
    found.push_back (r);
  });

  sort_search_results (found);

  /* Minimal symbols without debug information, after the symbols.  The
     absolute ones stand for types: no minimal symbol is a type.  */
  auto add_misc = [&] (struct bound_minimal_symbol bound) {
    if (domain == FUNCTIONS_DOMAIN
	&& finder->found (bound_minsym_address (bound)))
      return;
    if (objfile_lookup_linkage_name (bound.objfile,
				     minsym_linkage_name (bound.minsym))
	!= nullptr)
      return;
    search_result r = {};
    r.msymbol = bound;
    found.push_back (r);
  };
  if (misc_known)
    for (const struct bound_minimal_symbol &bound : misc)
      {
	QUIT;
	add_misc (bound);
      }
  else if (found_misc || (files.empty () && domain != FUNCTIONS_DOMAIN))
    matching_minsyms_iterate (domain, re, add_misc);
  return found;
}

static void
search_result_print (enum search_domain domain, const search_result &r,
		     struct symtab **last)
{
  /* The pieces of one unit are one file.  */
  if (last != nullptr && r.symtab != *last
      && !(*last != nullptr && r.symtab != nullptr && r.symtab->unit_piece
	   && (*last)->unit_piece && r.symtab->objfile == (*last)->objfile
	   && r.symtab->filename == (*last)->filename))
    {
      stdout_printf_paged ("\nFile %s:\n", symtab_display_filename (r.symtab));
      *last = r.symtab;
    }
  if (r.block == BV_STATIC && domain != TYPES_DOMAIN)
    stdout_printf_paged ("static ");
  struct symbol *sym = r.symbol;
  if (domain == TYPES_DOMAIN && SYMBOL_DOMAIN (sym) != STRUCT_DOMAIN)
    {
      print_typedef_declaration (SYMBOL_TYPE (sym), sym, stdout_stream);
      return;
    }
  print_type_in_language (
    SYMBOL_TYPE (sym),
    SYMBOL_CLASS (sym) == LOC_TYPEDEF ? "" : symbol_print_name (sym),
    stdout_stream, 0);
  stdout_printf_paged (";\n");
}

static void
print_msymbol_result (const search_result &r)
{
  struct kezarch *arch = objfile_architecture (r.msymbol.objfile);
  CORE_ADDR addr = bound_minsym_address (r.msymbol);
  const char *text = kezarch_addr_bit (arch) <= 32
		       ? hex_string_custom (addr & 0xffffffff, 8)
		       : hex_string_custom (addr, 16);
  stdout_printf_paged ("%s  %s\n", text, minsym_print_name (r.msymbol.minsym));
}

static void
symtab_symbol_info (const char *regexp, enum search_domain domain)
{
  static const char *const names[] = { "variable", "function", "type" };
  /* The search, and printing a type, look up a name for each of many
     results.  */
  expanded_lookup_index_scope lookup_index;
  std::vector<search_result> results
    = search_symbols (regexp, domain, std::vector<std::string> ());
  cp_lookup_once_scope lookup_once;
  if (regexp != nullptr && *regexp != '\0')
    stdout_printf_paged ("All %ss matching regular expression \"%s\":\n",
			 names[domain], regexp);
  else
    stdout_printf_paged ("All defined %ss:\n", names[domain]);
  struct symtab *last = nullptr;
  int first_msym = 1;
  for (const search_result &r : results)
    {
      QUIT;
      if (r.symbol != nullptr)
	search_result_print (domain, r, &last);
      else
	{
	  if (first_msym)
	    stdout_printf_paged ("\nNon-debugging symbols:\n");
	  first_msym = 0;
	  print_msymbol_result (r);
	}
    }
}

static void
info_variables_command (char *regexp, int)
{
  symtab_symbol_info (regexp, VARIABLES_DOMAIN);
}

static void
info_functions_command (char *regexp, int)
{
  symtab_symbol_info (regexp, FUNCTIONS_DOMAIN);
}

static void
info_types_command (char *regexp, int)
{
  symtab_symbol_info (regexp, TYPES_DOMAIN);
}

static void
rbreak_command (char *regexp, int from_tty)
{
  std::vector<std::string> files;
  std::string expr = regexp != nullptr ? regexp : "";
  size_t colon = expr.find (':');
  if (colon != std::string::npos && expr.compare (colon, 2, "::") != 0)
    {
      std::string file = expr.substr (0, colon);
      while (!file.empty () && isspace ((unsigned char) file.back ()))
	file.pop_back ();
      size_t start = colon + 1;
      while (start < expr.size () && isspace ((unsigned char) expr[start]))
	start++;
      files.push_back (file);
      expr = expr.substr (start);
    }
  std::vector<search_result> results
    = search_symbols (expr.c_str (), FUNCTIONS_DOMAIN, files);
  for (const search_result &r : results)
    {
      std::string command;
      if (r.symbol != nullptr)
	command = string_printf ("break %s:'%s'", symtab_full_path (r.symtab),
				 symbol_linkage_name (r.symbol));
      else
	command = string_printf ("break '%s'",
				 minsym_linkage_name (r.msymbol.minsym));
      std::vector<char> line (command.begin (), command.end ());
      line.push_back ('\0');
      top_level->run_command_line (line.data (), from_tty);
      if (r.symbol != nullptr)
	search_result_print (FUNCTIONS_DOMAIN, r, nullptr);
      else
	stdout_printf_paged ("<function, no debug info> %s;\n",
			     minsym_print_name (r.msymbol.minsym));
    }
}

static void
info_sources_command (char *, int)
{
  int any = 0;
  for (struct objfile *objfile = current_program_space != nullptr
				   ? current_program_space->objfiles
				   : nullptr;
       objfile != nullptr; objfile = objfile->next)
    if (objfile_has_any_symbols (objfile))
      any = 1;
  if (!any)
    raise_error ("No symbol table is loaded.  Use the \"file\" command.");

  stdout_printf_paged ("Source files for which symbols have been read in:"
		       "\n\n");
  std::set<std::string> seen;
  /* A file of a unit read by pieces, some of them read, is read in.  */
  std::set<std::string> pieces_read;
  int first = 1;
  for (struct objfile *objfile = current_program_space->objfiles;
       objfile != nullptr; objfile = objfile->next)
    for (struct symtab *s = objfile->symtabs; s != nullptr; s = s->next)
      {
	const char *full = symtab_full_path (s);
	if (s->unit_piece)
	  pieces_read.insert (full);
	if (!seen.insert (full).second)
	  continue;
	stdout_printf_paged ("%s%s", first ? "" : ", ", full);
	first = 0;
      }
  stdout_printf_paged ("\n\n");
  stdout_printf_paged ("Source files for which symbols will be read in on "
		       "demand:\n\n");
  struct names
  {
    std::set<std::string> seen;
    int first = 1;
  } data;
  data.seen = pieces_read;
  for (struct objfile *objfile = current_program_space->objfiles;
       objfile != nullptr; objfile = objfile->next)
    if (objfile->sf != nullptr && objfile->sf->qf != nullptr
	&& objfile->sf->qf->map_symbol_filenames != nullptr)
      objfile->sf->qf->map_symbol_filenames (
	objfile,
	[] (const char *filename, const char *fullname, void *p) {
	  struct names *d = static_cast<struct names *> (p);
	  const char *name = fullname != nullptr ? fullname : filename;
	  if (!d->seen.insert (name).second)
	    return;
	  stdout_printf_paged ("%s%s", d->first ? "" : ", ", name);
	  d->first = 0;
	},
	&data, 1);
  stdout_printf_paged ("\n");
}

void
_initialize_symtab_search (void)
{
  install_info_cmd ("variables", info_variables_command,
		    "All global and static variable names, or those matching "
		    "REGEXP.");
  if (dbx_mode)
    install_info_cmd ("whereis", info_variables_command,
		      "All global and static variable names, or those "
		      "matching REGEXP.");
  install_info_cmd ("functions", info_functions_command,
		    "All function names, or those matching REGEXP.");
  install_info_cmd ("types", info_types_command,
		    "All type names, or those matching REGEXP.");
  install_info_cmd ("sources", info_sources_command,
		    "Source files in the program.");
  install_top_cmd ("rbreak", COMMAND_BREAKPOINTS, rbreak_command,
		   "Set a breakpoint for all functions matching REGEXP.");
}

/* ------------------------------------------------------------------ */
/* Completion of symbol and file names.  */

namespace
{

/* Collects completion entries for the text being completed.  */
class completion_collector
{
public:
  completion_collector (const char *sym_text, size_t sym_len, const char *word)
      : m_sym_text (sym_text), m_sym_len (sym_len), m_word (word)
  {
  }

  void
  add (const char *name)
  {
    if (name == nullptr || !matches (name))
      return;
    std::string entry;
    if (m_word == m_sym_text)
      entry = name;
    else if (m_word > m_sym_text)
      entry = name + std::min (strlen (name), (size_t) (m_word - m_sym_text));
    else
      entry = std::string (m_word, m_sym_text - m_word) + name;
    m_entries.push_back (entry);
  }

  char **
  finish ()
  {
    if (m_entries.empty ())
      return nullptr;
    char **list = static_cast<char **> (
      common_xzalloc (sizeof (char *) * (m_entries.size () + 1)));
    for (size_t i = 0; i < m_entries.size (); i++)
      list[i] = mem_strdup (m_entries[i].c_str ());
    return list;
  }

private:
  bool
  matches (const char *name) const
  {
    if (case_sensitivity == case_sensitive_off)
      return strncasecmp (name, m_sym_text, m_sym_len) == 0;
    return strncmp (name, m_sym_text, m_sym_len) == 0;
  }

  const char *m_sym_text;
  size_t m_sym_len;
  const char *m_word;
  std::vector<std::string> m_entries;
};

/* Where the symbol to complete starts in TEXT, whose names may also hold
   the characters of NAME_CHARS; null when nothing can be completed
   (inside a double-quoted string).  */
const char *
symbol_text_start (const char *text, const char *name_chars = "")
{
  char quote = 0;
  const char *quote_pos = nullptr;
  for (const char *p = text; *p != '\0'; p++)
    {
      if (quote != 0)
	{
	  if (*p == '\\' && p[1] == quote)
	    p++;
	  else if (*p == quote)
	    quote = 0;
	}
      else if (*p == '\'' || *p == '"')
	{
	  quote = *p;
	  quote_pos = p;
	}
    }
  if (quote == '\'')
    return quote_pos + 1;
  if (quote == '"')
    return nullptr;
  const char *p = text + strlen (text);
  while (p > text)
    {
      if (isalnum ((unsigned char) p[-1]) || p[-1] == '_' || p[-1] == ':'
	  || p[-1] == '$' || strchr (name_chars, p[-1]) != nullptr)
	p--;
      else if (p[-1] == '['
	       && strncmp (p - 1,
			   "[abi:", std::min<size_t> (strlen (p - 1), 5))
		    == 0)
	/* An ABI tag begun.  */
	p--;
      else if (p[-1] == ']')
	{
	  /* A whole ABI tag.  */
	  const char *open = p - 1;
	  while (open > text && *open != '[')
	    open--;
	  if (abi_tag_length (open) != (size_t) (p - open))
	    break;
	  p = open;
	}
      else
	break;
    }
  return p;
}

void
add_block_symbols (completion_collector *c, const struct block *block,
		   int code)
{
  struct block_iterator iter;
  for (struct symbol *sym = block_iter_first (block, &iter); sym != nullptr;
       sym = block_iter_next (&iter))
    {
      if (code != 0
	  && (SYMBOL_DOMAIN (sym) != STRUCT_DOMAIN
	      || TYPE_CODE (SYMBOL_TYPE (sym)) != code))
	continue;
      c->add (symbol_display_name (sym));
    }
}

} // namespace

char **
symbol_completion_list_default (const char *text, const char *word, int code)
{
  return completion_list_with_name_chars (text, word, "", code);
}

char **
completion_list_with_name_chars (const char *text, const char *word,
				 const char *name_chars, int code)
{
  const char *sym_text = symbol_text_start (text, name_chars);
  if (sym_text == nullptr || current_program_space == nullptr)
    return nullptr;
  size_t sym_len = strlen (sym_text);
  if (const char *paren = strchr (sym_text, '('))
    sym_len = paren - sym_text;
  completion_collector c (sym_text, sym_len, word);

  std::string prefix (sym_text, sym_len);
  for (struct objfile *objfile = current_program_space->objfiles;
       objfile != nullptr; objfile = objfile->next)
    if (objfile->sf != nullptr && objfile->sf->qf != nullptr
	&& objfile->sf->qf->expand_symtabs_matching != nullptr)
      objfile->sf->qf->expand_symtabs_matching (
	objfile, nullptr,
	[] (const char *name, void *p) -> int {
	  const std::string *pre = static_cast<const std::string *> (p);
	  return strncmp (name, pre->c_str (), pre->size ()) == 0;
	},
	ALL_DOMAIN, &prefix, nullptr);

  if (code == 0)
    for (struct objfile *objfile = current_program_space->objfiles;
	 objfile != nullptr; objfile = objfile->next)
      minsym_iterate_objfile (
	objfile,
	[] (struct minimal_symbol *msym, void *p) -> int {
	  static_cast<completion_collector *> (p)->add (
	    minsym_search_name (msym));
	  return 0;
	},
	&c);

  /* The scopes of the selected frame, out to its file's block.  */
  for (const struct block *b = selected_frame_block (nullptr);
       b != nullptr && BLOCK_SUPERBLOCK (b) != nullptr;
       b = BLOCK_SUPERBLOCK (b))
    {
      QUIT;
      add_block_symbols (&c, b, code);
      if (BLOCK_FUNCTION (b) != nullptr && block_is_inlined (b))
	break;
    }

  for (struct objfile *objfile = current_program_space->objfiles;
       objfile != nullptr; objfile = objfile->next)
    for (struct symtab *s = objfile->symtabs; s != nullptr; s = s->next)
      if (s->primary && s->blockvector != nullptr)
	for (int b : { BV_GLOBAL, BV_STATIC })
	  add_block_symbols (&c, BLOCKVECTOR_BLOCK (s->blockvector, b), code);
  return c.finish ();
}

char **
symbol_completion_list (const char *text, const char *word)
{
  if (current_language->make_symbol_completion_list != nullptr)
    return current_language->make_symbol_completion_list (text, word, 0);
  return symbol_completion_list_default (text, word, 0);
}

char **
symbol_completion_list_of_type_code (const char *text, const char *word,
				     int code)
{
  kez_assert_as (code == TYPE_CODE_UNION || code == TYPE_CODE_STRUCT
		   || code == TYPE_CODE_ENUM,
		 __func__,
		 "code == TYPE_CODE_UNION || code == TYPE_CODE_STRUCT || "
		 "code == TYPE_CODE_CLASS || code == TYPE_CODE_ENUM");
  return current_language->make_symbol_completion_list (text, word, code);
}

/* Locations: a file, a symbol, or a symbol of a file after "FILE:".  */

static void
list_append (std::vector<char *> &v, char **list)
{
  if (list == nullptr)
    return;
  for (char **p = list; *p != nullptr; p++)
    v.push_back (*p);
  mem_free (list);
}

char **
location_name_completer (struct cmd_list_element *, const char *text,
			 const char *word)
{
  const char *breaks = language_word_break_characters ();
  const char *symbol_start = text;
  const char *colon = nullptr;
  char quote_found = '\0';
  bool quoted = false;

  for (const char *p = text; *p != '\0'; p++)
    {
      if (*p == '\\' && p[1] == '\'')
	{
	  p++;
	  continue;
	}
      if (*p == '\'' || *p == '"')
	{
	  quote_found = *p;
	  quoted = true;
	  const char *q = p + 1;
	  while (*q != '\0' && *q != quote_found)
	    {
	      if (*q == '\\' && q[1] == quote_found)
		q++;
	      q++;
	    }
	  if (*q == '\0')
	    break;
	  p = q;
	  continue;
	}
      /* An ABI tag, whole or begun, is part of the name, its colon
	 too.  */
      if (*p == '[')
	{
	  size_t rest = strlen (p);
	  if (strncmp (p, "[abi:", rest < 5 ? rest : 5) == 0)
	    {
	      const char *close = strchr (p, ']');
	      if (close == nullptr)
		break;
	      p = close;
	      continue;
	    }
	}
      /* Where a language's names hold colons (a C++ scope, a Fortran
	 module entity), "::" joins the parts of one name.  */
      if (*p == ':' && p[1] == ':'
	  && (strchr (breaks, ':') == nullptr
	      || (current_language != nullptr
		  && current_language->code == language_cplus)))
	{
	  p++;
	  continue;
	}
      if (*p == ':' && colon == nullptr)
	{
	  /* A drive letter's colon is not the file-and-symbol separator.  */
	  size_t offset = p - text;
	  if (offset == 1 || (quoted && offset == 2 && text[0] == quote_found))
	    continue;
	  colon = p;
	  symbol_start = p + 1;
	  continue;
	}
      if (strchr (breaks, *p) != nullptr)
	symbol_start = p + 1;
    }

  const char *start = text;
  if (*start == '\'' || *start == '"')
    start++;

  std::vector<char *> v;
  if (colon != nullptr)
    {
      std::string file (start, colon - start);
      while (!file.empty ()
	     && (file.back () == ':' || file.back () == '\''
		 || file.back () == '"'))
	file.pop_back ();
      list_append (
	v, file_symbol_completion_list (symbol_start, word, file.c_str ()));
      return completion_vector (v);
    }

  list_append (v, symbol_completion_list (symbol_start, word));
  size_t symbols = v.size ();
  if (strpbrk (text, file_name_break_characters) == nullptr)
    {
      char **files = source_file_completion_list (text, text);
      if (files != nullptr)
	{
	  for (char **f = files; *f != nullptr; f++)
	    {
	      if (symbols == 0 && word > text)
		{
		  char *cut = mem_strdup (
		    *f + std::min (strlen (*f), (size_t) (word - text)));
		  mem_free (*f);
		  v.push_back (cut);
		}
	      else
		v.push_back (*f);
	    }
	  mem_free (files);
	}
    }
  if (v.empty ())
    list_append (v, symbol_completion_list (text, word));
  return completion_vector (v);
}

char **
symbol_completer (struct cmd_list_element *, const char *text,
		  const char *word)
{
  return symbol_completion_list (text, word);
}

char **
file_symbol_completion_list (const char *text, const char *word,
			     const char *srcfile)
{
  const char *sym_text = symbol_text_start (text);
  if (sym_text == nullptr)
    return nullptr;
  struct symtab *s = lookup_symtab (srcfile);
  if (s == nullptr)
    {
      const char *base = strrchr (srcfile, '/');
      if (base != nullptr)
	s = lookup_symtab (base + 1);
    }
  if (s == nullptr || s->blockvector == nullptr)
    return nullptr;
  completion_collector c (sym_text, strlen (sym_text), word);
  for (int b : { BV_GLOBAL, BV_STATIC })
    add_block_symbols (&c, BLOCKVECTOR_BLOCK (s->blockvector, b), 0);
  return c.finish ();
}

char **
source_file_completion_list (const char *text, const char *word)
{
  if (current_program_space == nullptr)
    return nullptr;
  std::set<std::string> seen;
  std::vector<std::string> out;
  size_t len = strlen (text);
  auto consider = [&] (const char *name) {
    if (name == nullptr || strcmp (name, "_globals_") == 0)
      return;
    const char *base = strrchr (name, '/');
    base = base != nullptr ? base + 1 : name;
    for (const char *cand : { name, base })
      if (strncmp (cand, text, len) == 0 && seen.insert (cand).second)
	{
	  out.push_back (
	    word == text
	      ? std::string (cand)
	      : std::string (
		cand + std::min (strlen (cand), (size_t) (word - text))));
	  break;
	}
  };
  for (struct objfile *objfile = current_program_space->objfiles;
       objfile != nullptr; objfile = objfile->next)
    {
      for (struct symtab *s = objfile->symtabs; s != nullptr; s = s->next)
	consider (s->filename);
      if (objfile->sf != nullptr && objfile->sf->qf != nullptr
	  && objfile->sf->qf->map_symbol_filenames != nullptr)
	{
	  std::vector<std::string> names;
	  objfile->sf->qf->map_symbol_filenames (
	    objfile,
	    [] (const char *filename, const char *, void *p) {
	      static_cast<std::vector<std::string> *> (p)->push_back (
		filename);
	    },
	    &names, 0);
	  for (const std::string &n : names)
	    consider (n.c_str ());
	}
    }
  if (out.empty ())
    return nullptr;
  char **list = static_cast<char **> (
    common_xzalloc (sizeof (char *) * (out.size () + 1)));
  for (size_t i = 0; i < out.size (); i++)
    list[i] = mem_strdup (out[i].c_str ());
  return list;
}
