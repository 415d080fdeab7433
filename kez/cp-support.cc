/* C++ name utilities: demangling, taking qualified names apart,
   canonical names with typedef substitution, run-time type look-up and
   the "maintenance cplus" commands.  */

#include "defs.h"
#include "init.h"
#include "cp-support.h"
#include "cp-abi.h"
#include "cli/cli-decode.h"
#include "complaints.h"
#include "expression.h"
#include "exceptions.h"
#include "kez_bfd.h"
#include "keztypes.h"
#include "language-code.h"
#include "symtab.h"
#include "block.h"
#include "findvar.h"
#include "frame-values.h"
#include "progspace.h"
#include "objfiles.h"
#include "symfile.h"
#include "typeprint.h"
#include "ui-file.h"
#include "utils.h"

#include <cctype>
#include <string>
#include <unordered_set>
#include <vector>

#define obstack_chunk_alloc mem_alloc_checked
#define obstack_chunk_free mem_free

#define d_left(dc) (dc)->u.s_binary.left
#define d_right(dc) (dc)->u.s_binary.right

/* Names that are never replaced by what their typedef stands for.  */
static const char *const ignore_typedefs[] = {
  "std::istream",
  "std::iostream",
  "std::ostream",
  "std::string",
};

/* ------------------------------------------------------------------ */
/* Demangling and trees.  */

char *
demangle_name (const char *name, int options)
{
  return bfd_demangle (nullptr, name, options);
}

struct demangle_parse_result *
mangled_name_to_tree (const char *mangled_name, void **memory,
		      char **demangled)
{
  *memory = nullptr;
  *demangled = nullptr;

  if (mangled_name[0] == '_' && mangled_name[1] == 'Z')
    {
      struct demangle_component *tree
	= cplus_demangle_v3_components (mangled_name, DMGL_ANSI, memory);
      if (tree != nullptr)
	{
	  struct demangle_parse_result *result = new demangle_parse_result;
	  result->info = nullptr;
	  result->tree = tree;
	  obstack_init (&result->obstack);
	  return result;
	}
    }

  char *text = demangle_name (mangled_name, DMGL_ANSI);
  if (text == nullptr)
    return nullptr;
  struct demangle_parse_result *result = parse_demangled_name (text, nullptr);
  if (result == nullptr)
    {
      mem_free (text);
      return nullptr;
    }
  *demangled = text;
  return result;
}

/* Release what mangled_name_to_tree handed out.  */
static void
release_tree (struct demangle_parse_result *result, void *memory,
	      char *demangled)
{
  free_demangled_name_parse (result);
  free (memory);
  mem_free (demangled);
}

static bool
is_qualifier_kind (enum demangle_component_type kind)
{
  switch (kind)
    {
    case DEMANGLE_COMPONENT_CONST:
    case DEMANGLE_COMPONENT_VOLATILE:
    case DEMANGLE_COMPONENT_RESTRICT:
    case DEMANGLE_COMPONENT_CONST_THIS:
    case DEMANGLE_COMPONENT_VOLATILE_THIS:
    case DEMANGLE_COMPONENT_RESTRICT_THIS:
    case DEMANGLE_COMPONENT_VENDOR_TYPE_QUAL:
      return true;
    default:
      return false;
    }
}

static bool
is_name_end_kind (enum demangle_component_type kind)
{
  switch (kind)
    {
    case DEMANGLE_COMPONENT_NAME:
    case DEMANGLE_COMPONENT_CTOR:
    case DEMANGLE_COMPONENT_DTOR:
    case DEMANGLE_COMPONENT_OPERATOR:
    case DEMANGLE_COMPONENT_EXTENDED_OPERATOR:
      return true;
    default:
      return false;
    }
}

struct demangle_component *
unqualified_name_from_comp (struct demangle_component *comp)
{
  struct demangle_component *ret_comp = comp;
  /* The outermost template of the name, and the innermost: a template of
     a template's name (box<int><long>) keeps both argument lists.  */
  struct demangle_component *first_template = nullptr;
  struct demangle_component *last_template = nullptr;

  for (;;)
    {
      if (ret_comp == nullptr)
	return nullptr;
      enum demangle_component_type kind = ret_comp->type;
      if (kind == DEMANGLE_COMPONENT_QUAL_NAME
	  || kind == DEMANGLE_COMPONENT_LOCAL_NAME)
	ret_comp = d_right (ret_comp);
      else if (kind == DEMANGLE_COMPONENT_TYPED_NAME
	       || is_qualifier_kind (kind))
	ret_comp = d_left (ret_comp);
      else if (kind == DEMANGLE_COMPONENT_TEMPLATE)
	{
	  if (last_template != nullptr)
	    d_left (last_template) = ret_comp;
	  else
	    first_template = ret_comp;
	  last_template = ret_comp;
	  ret_comp = d_left (ret_comp);
	}
      else if (is_name_end_kind (kind))
	break;
      else
	return nullptr;
    }

  if (last_template != nullptr)
    {
      d_left (last_template) = ret_comp;
      return first_template;
    }
  return ret_comp;
}

/* The text of the unqualified name of TREE, or null when it has none.  */
static char *
unqualified_name_text (struct demangle_component *tree)
{
  struct demangle_component *name = unqualified_name_from_comp (tree);
  if (name == nullptr)
    return nullptr;
  return demangle_tree_to_string (name, 10);
}

char *
cxx_function_name_of (const char *full_name)
{
  struct demangle_parse_result *info
    = parse_demangled_name (full_name, nullptr);
  if (info == nullptr)
    return nullptr;
  char *result = unqualified_name_text (info->tree);
  free_demangled_name_parse (info);
  return result;
}

char *
cxx_method_part_of_physname (const char *physname)
{
  void *memory;
  char *demangled;
  struct demangle_parse_result *info
    = mangled_name_to_tree (physname, &memory, &demangled);
  if (info == nullptr)
    return nullptr;
  char *result = unqualified_name_text (info->tree);
  release_tree (info, memory, demangled);
  return result;
}

char *
cxx_class_name_from_physname (const char *physname)
{
  void *memory;
  char *demangled;
  struct demangle_parse_result *info
    = mangled_name_to_tree (physname, &memory, &demangled);
  if (info == nullptr)
    return nullptr;

  struct demangle_component *ret_comp = info->tree;
  while (ret_comp != nullptr && is_qualifier_kind (ret_comp->type))
    ret_comp = d_left (ret_comp);
  if (ret_comp != nullptr && ret_comp->type == DEMANGLE_COMPONENT_TYPED_NAME)
    ret_comp = d_left (ret_comp);
  if (ret_comp != nullptr && ret_comp->type == DEMANGLE_COMPONENT_TEMPLATE)
    ret_comp = d_left (ret_comp);

  struct demangle_component *prev_comp = nullptr;
  struct demangle_component *cur_comp = nullptr;
  for (;;)
    {
      if (ret_comp == nullptr)
	break;
      if (ret_comp->type == DEMANGLE_COMPONENT_QUAL_NAME
	  || ret_comp->type == DEMANGLE_COMPONENT_LOCAL_NAME)
	{
	  prev_comp = ret_comp;
	  ret_comp = d_right (ret_comp);
	  continue;
	}
      if (ret_comp->type == DEMANGLE_COMPONENT_TEMPLATE
	  || is_name_end_kind (ret_comp->type))
	cur_comp = ret_comp;
      break;
    }

  char *result = nullptr;
  if (cur_comp != nullptr && prev_comp != nullptr)
    {
      /* The class is everything before the last component.  */
      *prev_comp = *d_left (prev_comp);
      result = demangle_tree_to_string (info->tree, 10);
    }
  release_tree (info, memory, demangled);
  return result;
}

char *
cxx_strip_parameters (const char *name)
{
  if (name == nullptr)
    return nullptr;
  struct demangle_parse_result *info = parse_demangled_name (name, nullptr);
  if (info == nullptr)
    return nullptr;

  struct demangle_component *ret_comp = info->tree;
  while (ret_comp != nullptr && is_qualifier_kind (ret_comp->type))
    ret_comp = d_left (ret_comp);
  char *result = nullptr;
  if (ret_comp != nullptr && ret_comp->type == DEMANGLE_COMPONENT_TYPED_NAME)
    result = demangle_tree_to_string (d_left (ret_comp), 10);
  free_demangled_name_parse (info);
  return result;
}

/* ------------------------------------------------------------------ */
/* Components of qualified names.  */

/* The name is malformed: the whole of it is the component.  */
static unsigned int
demangled_name_complaint (const char *name)
{
  raise_complaint (&symfile_complaints, "unexpected demangled name '%s'",
		   name);
  return strlen (name);
}

/* The length of the first component of NAME: up to the end or the first
   ":" outside template arguments and parameter lists.  The brackets are
   followed with a stack of the closers expected, not by calling itself,
   as a name can nest them as deeply as it is long.  */
static unsigned int
first_component_scan (const char *name)
{
  std::vector<char> closers;
  int operator_possible = 1;

  for (unsigned int index = 0;; ++index)
    {
      switch (name[index])
	{
	case '<':
	case '(':
	  closers.push_back (name[index] == '<' ? '>' : ')');
	  operator_possible = 1;
	  break;
	case '>':
	case ')':
	  if (closers.empty () || closers.back () != name[index])
	    return demangled_name_complaint (name);
	  closers.pop_back ();
	  operator_possible = 1;
	  break;
	case ':':
	  if (closers.empty ())
	    return index;
	  /* Only a "::" goes on inside the brackets; a lone colon is
	     malformed.  */
	  if (name[index + 1] != ':')
	    return demangled_name_complaint (name);
	  index++;
	  operator_possible = 1;
	  break;
	case '\0':
	  if (closers.empty ())
	    return index;
	  return demangled_name_complaint (name);
	case ' ':
	case '&':
	case '*':
	case ',':
	case '.':
	  operator_possible = 1;
	  break;
	case 'o':
	  if (operator_possible && strncmp (name + index, "operator", 8) == 0)
	    {
	      index += 8;
	      while (isspace ((unsigned char) name[index]))
		index++;
	      /* Step to the last character of the operator's symbol; the
		 loop steps past it.  */
	      switch (name[index])
		{
		case '\0':
		  if (closers.empty ())
		    return index;
		  return demangled_name_complaint (name);
		case '<':
		  if (name[index + 1] == '<')
		    index++;
		  break;
		case '>':
		case '-':
		  if (name[index + 1] == '>')
		    index++;
		  break;
		case '(':
		  if (name[index + 1] != '\0')
		    index++;
		  break;
		default:
		  index--;
		  break;
		}
	    }
	  operator_possible = 0;
	  break;
	default:
	  operator_possible = 0;
	  break;
	}
    }
}

unsigned int
cxx_first_component_len (const char *name)
{
  return first_component_scan (name);
}

unsigned int
cxx_find_first_component (const char *name)
{
  return cxx_first_component_len (name);
}

unsigned int
cp_entire_prefix_len (const char *name)
{
  unsigned int current_len = cxx_first_component_len (name);
  unsigned int previous_len = 0;

  while (name[current_len] != '\0')
    {
      kez_assert (name[current_len] == ':');
      /* A lone colon is no scope operator; stepping over two characters
	 here could step past the end of the name.  */
      if (name[current_len + 1] != ':')
	break;
      previous_len = current_len;
      current_len += 2;
      current_len += cxx_first_component_len (name + current_len);
    }
  return previous_len;
}

/* ------------------------------------------------------------------ */
/* Canonical names.  */

static bool
is_ident_start (int c)
{
  return isalpha (c) || c == '_';
}

static bool
is_ident_char (int c)
{
  return isalnum (c) || c == '_';
}

char *
cxx_canonical_name (const char *name)
{
  /* A plain identifier is canonical already.  */
  if (is_ident_start ((unsigned char) name[0]))
    {
      const char *p = name;
      while (is_ident_char ((unsigned char) *p))
	p++;
      if (*p == '\0' && strcmp (name, "signed") != 0
	  && strcmp (name, "unsigned") != 0)
	return nullptr;
    }

  struct demangle_parse_result *info = parse_demangled_name (name, nullptr);
  if (info == nullptr)
    return nullptr;
  char *result = demangle_tree_to_string (info->tree, 2 * strlen (name));
  free_demangled_name_parse (info);

  if (result == nullptr)
    {
      emit_warning ("internal error: string \"%s\" failed to be canonicalized",
		    name);
      return nullptr;
    }
  if (strcmp (result, name) == 0)
    {
      free (result);
      return nullptr;
    }
  return result;
}

static void replace_typedefs (struct demangle_parse_result *info,
			      struct demangle_component *ret_comp,
			      canonicalization_ftype *finder, void *data);

static const char *
obstack_text (struct obstack *ob, const char *text, size_t len)
{
  return (const char *) obstack_copy0 (ob, text, len);
}

/* Look NAME up in VAR_DOMAIN; errors and interrupts count as not
   found.  */
static struct symbol *
quiet_lookup (const char *name)
{
  struct symbol *sym = nullptr;
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ALL, [&] () {
    sym = lookup_symbol (name, nullptr, VAR_DOMAIN, nullptr);
  });
  return rec.reason != 0 ? nullptr : sym;
}

/* The names looked up for finders that name no type while a
   cp_lookup_once_scope lives, else null.  */
static std::unordered_set<std::string> *looked_up_names;

/* Whether the finder of the canonicalisation under way names no type.  */
static bool finder_names_nothing_now;

cp_lookup_once_scope::cp_lookup_once_scope () : m_outer (looked_up_names)
{
  looked_up_names = &m_names;
}

cp_lookup_once_scope::~cp_lookup_once_scope ()
{
  looked_up_names = m_outer;
}

/* quiet_lookup for the finder of the canonicalisation under way; null for
   a name looked up before when the finder names no type, since it would
   not use the answer.  */
static struct symbol *
finder_lookup (const char *name)
{
  if (finder_names_nothing_now && looked_up_names != nullptr
      && !looked_up_names->insert (name).second)
    return nullptr;
  return quiet_lookup (name);
}

/* Turn NODE into a plain name holding TEXT (which must outlive it).  */
static void
make_plain_name (struct demangle_component *node, const char *text)
{
  node->type = DEMANGLE_COMPONENT_NAME;
  node->u.s_name.s = text;
  node->u.s_name.len = strlen (text);
}

/* The names whose typedef targets are being substituted, innermost
   last.  */
static std::vector<std::string> substituting_names;

namespace
{

/* Marks a name as being substituted for the life of the object.  */
struct substitution_in_progress
{
  explicit substitution_in_progress (const char *name)
  {
    substituting_names.push_back (name);
  }
  ~substitution_in_progress ()
  {
    substituting_names.pop_back ();
  }
  substitution_in_progress (const substitution_in_progress &) = delete;
  substitution_in_progress &operator= (const substitution_in_progress &)
    = delete;
};

} // namespace

/* Substitute the plain name RET_COMP when it names a typedef; returns
   non-zero when it changed.  */
static int
inspect_type (struct demangle_parse_result *info,
	      struct demangle_component *ret_comp,
	      canonicalization_ftype *finder, void *data)
{
  const char *name = obstack_text (&info->obstack, ret_comp->u.s_name.s,
				   ret_comp->u.s_name.len);

  for (const char *ignored : ignore_typedefs)
    if (strcmp (name, ignored) == 0)
      return 0;
  for (const std::string &outer : substituting_names)
    if (outer == name)
      return 0;

  struct symbol *sym
    = finder != nullptr ? finder_lookup (name) : quiet_lookup (name);
  if (sym == nullptr)
    return 0;

  struct type *otype = symbol_type (sym);
  if (finder != nullptr)
    {
      const char *new_name = finder (otype, data);
      if (new_name == nullptr)
	return 0;
      make_plain_name (ret_comp, new_name);
      return 1;
    }

  /* Only typedefs and namespace aliases stand for something else: a
     class is a type symbol too, but its name is its own.  */
  if (otype == nullptr
      || !((symbol_class (sym) == LOC_TYPEDEF
	    && TYPE_CODE (otype) == TYPE_CODE_TYPEDEF)
	   || TYPE_CODE (otype) == TYPE_CODE_NAMESPACE))
    return 0;

  struct type *type = otype;
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ALL,
			[&] () { type = check_typedef (otype); });
  if (rec.reason != 0)
    return 0;

  if (TYPE_CODE (type) == TYPE_CODE_NAMESPACE && TYPE_NAME (type) != nullptr
      && strcmp (TYPE_NAME (type), name) == 0)
    return 0;

  int is_anon = (TYPE_TAG_NAME (type) == nullptr
		 && (TYPE_CODE (type) == TYPE_CODE_ENUM
		     || TYPE_CODE (type) == TYPE_CODE_STRUCT
		     || TYPE_CODE (type) == TYPE_CODE_UNION));
  if (is_anon)
    {
      /* An anonymous type goes by the last typedef of its chain; a single
	 typedef is the name already.  */
      struct type *last = otype;
      while (TYPE_TARGET_TYPE (last) != nullptr
	     && TYPE_CODE (TYPE_TARGET_TYPE (last)) == TYPE_CODE_TYPEDEF)
	last = TYPE_TARGET_TYPE (last);
      if (last == otype)
	return 0;
      type = last;
    }

  char *printed = nullptr;
  struct ui_file *buf = membuf_stream_new ();
  catch_exceptions_run (&rec, EXC_MASK_ALL, [&] () {
    print_type_in_language (type, "", buf, -1);
    printed = stream_collect_text (buf, nullptr);
  });
  stream_delete (buf);
  if (rec.reason != 0 || printed == nullptr)
    {
      mem_free (printed);
      return 0;
    }

  const char *text = obstack_text (&info->obstack, printed, strlen (printed));
  mem_free (printed);

  struct demangle_parse_result *sub = parse_demangled_name (text, nullptr);
  if (sub != nullptr && sub->tree != nullptr)
    {
      graft_parse_result (info, ret_comp, sub);
      if (!is_anon)
	{
	  /* Typedefs of different files can name each other's targets
	     ("typedef B A;" in one, "typedef A B;" in another, or a
	     typedef of a class of the same name): a name being
	     substituted is left as it is inside its own substitution.  */
	  substitution_in_progress guard (name);
	  replace_typedefs (info, ret_comp, nullptr, nullptr);
	}
    }
  else
    {
      free_demangled_name_parse (sub);
      char *canon = cxx_canonical_name_no_typedefs (text);
      if (canon != nullptr)
	{
	  const char *copy
	    = obstack_text (&info->obstack, canon, strlen (canon));
	  free (canon);
	  text = copy;
	}
      make_plain_name (ret_comp, text);
    }
  return 1;
}

/* Substitute typedefs in the qualified name RET_COMP, scope by scope.  */
static void
replace_typedefs_qualified_name (struct demangle_parse_result *info,
				 struct demangle_component *ret_comp,
				 canonicalization_ftype *finder, void *data)
{
  std::string buf;
  struct demangle_component *comp = ret_comp;
  /* The scopes that substitution has replaced so far: a substitution
     that gives one of them back (a finder that names a type by the name
     it was looked up with, or typedefs that name each other) would make
     the walk go round for ever, and is not made.  */
  std::vector<std::string> replaced;

  while (comp->type == DEMANGLE_COMPONENT_QUAL_NAME)
    {
      struct demangle_component *left = d_left (comp);
      if (left->type == DEMANGLE_COMPONENT_NAME)
	{
	  struct demangle_component newobj;
	  memset (&newobj, 0, sizeof newobj);
	  buf.append (left->u.s_name.s, left->u.s_name.len);
	  make_plain_name (
	    &newobj, obstack_text (&info->obstack, buf.data (), buf.size ()));
	  if (inspect_type (info, &newobj, finder, data))
	    {
	      char *n = demangle_tree_to_string (&newobj, 100);
	      if (n == nullptr)
		return;
	      replaced.push_back (buf);
	      bool again = false;
	      for (const std::string &r : replaced)
		again = again || r == n;
	      if (!again)
		{
		  const char *s = obstack_text (&info->obstack, n, strlen (n));
		  free (n);
		  buf.clear ();
		  make_plain_name (d_left (ret_comp), s);
		  d_right (ret_comp) = d_right (comp);
		  comp = ret_comp;
		  continue;
		}
	      free (n);
	    }
	}
      else
	{
	  replace_typedefs (info, left, finder, data);
	  char *n = demangle_tree_to_string (left, 100);
	  if (n == nullptr)
	    return;
	  buf.append (n);
	  free (n);
	}
      buf.append ("::");
      comp = d_right (comp);
    }

  if (comp->type == DEMANGLE_COMPONENT_NAME)
    {
      buf.append (comp->u.s_name.s, comp->u.s_name.len);
      make_plain_name (
	ret_comp, obstack_text (&info->obstack, buf.data (), buf.size ()));
      inspect_type (info, ret_comp, finder, data);
    }
  else
    replace_typedefs (info, comp, finder, data);
}

/* Substitute typedefs throughout the tree RET_COMP.  Lists (parameters,
   template arguments) chain their elements through right children, as
   long as the name is: the walk goes down right children in a loop, and
   calls itself only for left children, whose depth the parser's stack
   bounds.  */
static void
replace_typedefs (struct demangle_parse_result *info,
		  struct demangle_component *ret_comp,
		  canonicalization_ftype *finder, void *data)
{
  while (ret_comp != nullptr)
    {
      if (finder != nullptr
	  && (ret_comp->type == DEMANGLE_COMPONENT_NAME
	      || ret_comp->type == DEMANGLE_COMPONENT_QUAL_NAME
	      || ret_comp->type == DEMANGLE_COMPONENT_TEMPLATE
	      || ret_comp->type == DEMANGLE_COMPONENT_BUILTIN_TYPE))
	{
	  char *local_name = demangle_tree_to_string (ret_comp, 10);
	  if (local_name != nullptr)
	    {
	      struct symbol *sym = finder_lookup (local_name);
	      free (local_name);
	      if (sym != nullptr)
		{
		  const char *new_name = finder (symbol_type (sym), data);
		  if (new_name != nullptr)
		    {
		      make_plain_name (ret_comp, new_name);
		      return;
		    }
		}
	    }
	}

      switch (ret_comp->type)
	{
	case DEMANGLE_COMPONENT_ARGLIST:
	  {
	    /* Parameters compare without their top-level qualifiers.  */
	    struct demangle_component **arg = &d_left (ret_comp);
	    while (*arg != nullptr
		   && ((*arg)->type == DEMANGLE_COMPONENT_CONST
		       || (*arg)->type == DEMANGLE_COMPONENT_VOLATILE))
	      *arg = d_left (*arg);
	  }
	  /* Fall through.  */
	case DEMANGLE_COMPONENT_TYPED_NAME:
	case DEMANGLE_COMPONENT_TEMPLATE:
	case DEMANGLE_COMPONENT_TEMPLATE_ARGLIST:
	case DEMANGLE_COMPONENT_FUNCTION_TYPE:
	  replace_typedefs (info, d_left (ret_comp), finder, data);
	  ret_comp = d_right (ret_comp);
	  break;

	case DEMANGLE_COMPONENT_NAME:
	  inspect_type (info, ret_comp, finder, data);
	  return;

	case DEMANGLE_COMPONENT_QUAL_NAME:
	  replace_typedefs_qualified_name (info, ret_comp, finder, data);
	  return;

	case DEMANGLE_COMPONENT_LOCAL_NAME:
	case DEMANGLE_COMPONENT_ARRAY_TYPE:
	case DEMANGLE_COMPONENT_PTRMEM_TYPE:
	  ret_comp = d_right (ret_comp);
	  break;

	case DEMANGLE_COMPONENT_CTOR:
	  ret_comp = ret_comp->u.s_ctor.name;
	  break;

	case DEMANGLE_COMPONENT_CONST:
	case DEMANGLE_COMPONENT_RESTRICT:
	case DEMANGLE_COMPONENT_VOLATILE:
	case DEMANGLE_COMPONENT_VOLATILE_THIS:
	case DEMANGLE_COMPONENT_CONST_THIS:
	case DEMANGLE_COMPONENT_RESTRICT_THIS:
	case DEMANGLE_COMPONENT_POINTER:
	case DEMANGLE_COMPONENT_REFERENCE:
	  ret_comp = d_left (ret_comp);
	  break;

	default:
	  return;
	}
    }
}

char *
cp_canonicalize_string_full (const char *name, canonicalization_ftype *finder,
			     void *data, bool finder_names_nothing)
{
  struct demangle_parse_result *info = parse_demangled_name (name, nullptr);
  if (info == nullptr)
    return nullptr;

  size_t estimated_len = strlen (name) * 2;
  {
    struct restore_flag
    {
      bool outer = finder_names_nothing_now;
      ~restore_flag ()
      {
	finder_names_nothing_now = outer;
      }
    } restore;
    finder_names_nothing_now = finder != nullptr && finder_names_nothing;
    replace_typedefs (info, info->tree, finder, data);
  }
  char *result = demangle_tree_to_string (info->tree, estimated_len);
  free_demangled_name_parse (info);
  /* A name can parse into a tree that the printer refuses (an impossible
     combination of integer words leaves its type empty): it has no
     canonical form, as a name that does not parse.  */
  if (result == nullptr)
    {
      emit_warning ("internal error: string \"%s\" failed to be "
		    "canonicalized",
		    name);
      return nullptr;
    }

  if (strcmp (result, name) == 0)
    {
      free (result);
      return nullptr;
    }
  return result;
}

char *
cxx_canonical_name_no_typedefs (const char *name)
{
  return cp_canonicalize_string_full (name, nullptr, nullptr);
}

/* ------------------------------------------------------------------ */
/* Overload candidates.  */

/* The candidate list being built: null-terminated, with its count and
   capacity (-1 until the first list is started).  */
static struct symbol **sym_return_val;
static int sym_return_val_size = -1;
static int sym_return_val_index;

/* Add SYM to the list when it has a type, is not there yet and its name
   without parameters is FUNC_NAME.  */
static void
overload_list_add_symbol (struct symbol *sym, const char *func_name)
{
  if (symbol_type (sym) == nullptr)
    return;

  for (int i = 0; i < sym_return_val_index; ++i)
    if (strcmp (symbol_linkage_name (sym),
		symbol_linkage_name (sym_return_val[i]))
	== 0)
      return;

  char *sym_name = cxx_strip_parameters (symbol_display_name (sym));
  if (sym_name == nullptr)
    return;
  int same = strcmp (sym_name, func_name) == 0;
  free (sym_name);
  if (!same)
    return;

  if (sym_return_val_index + 2 >= sym_return_val_size)
    {
      sym_return_val_size *= 2;
      sym_return_val = (struct symbol **) mem_realloc_checked (
	sym_return_val, sym_return_val_size * sizeof (struct symbol *));
    }
  sym_return_val[sym_return_val_index++] = sym;
  sym_return_val[sym_return_val_index] = nullptr;
}

static void
overload_list_search_block (const char *name, const struct block *block)
{
  if (block == nullptr)
    return;
  struct block_iterator iter;
  for (struct symbol *sym = block_iter_named_first (block, name, &iter);
       sym != nullptr; sym = block_iter_named_next (name, &iter))
    overload_list_add_symbol (sym, name);
}

/* FUNC_NAME qualified by THE_NAMESPACE, or alone when THE_NAMESPACE is
   empty.  */
static std::string
name_in_namespace (const char *func_name, const char *the_namespace)
{
  if (the_namespace[0] == '\0')
    return func_name;
  return std::string (the_namespace) + "::" + func_name;
}

/* FUNC_NAME in THE_NAMESPACE: the static and global blocks of the
   selected block.  */
static void
overload_list_search_namespace (const char *func_name,
				const char *the_namespace)
{
  std::string name = name_in_namespace (func_name, the_namespace);

  const struct block *block = selected_frame_block (nullptr);
  if (block == nullptr)
    return;
  overload_list_search_block (name.c_str (), block_enclosing_static (block));
  overload_list_search_block (name.c_str (), block_outermost_global (block));
}

/* The namespaces that using directives bring into THE_NAMESPACE, then
   THE_NAMESPACE itself.  */
static void
overload_list_search_using (const char *func_name, const char *the_namespace)
{
  for (const struct block *block = selected_frame_block (nullptr);
       block != nullptr; block = block->superblock)
    for (struct using_directive *current = block_using_directives (block);
	 current != nullptr; current = current->next_directive)
      {
	if (current->in_search)
	  continue;
	/* Aliases and single declarations are not followed here.  */
	if (current->alias_name != nullptr
	    || current->imported_declaration != nullptr)
	  continue;
	if (strcmp (the_namespace, current->destination) != 0)
	  continue;

	current->in_search = 1;
	try
	  {
	    overload_list_search_using (func_name, current->source);
	  }
	catch (...)
	  {
	    current->in_search = 0;
	    throw;
	  }
	current->in_search = 0;
      }

  overload_list_search_namespace (func_name, the_namespace);
}

/* FUNC_NAME, fully qualified, in every block that can see it.  */
static void
overload_list_search_qualified (const char *func_name)
{
  if (current_program_space == nullptr)
    return;

  for (struct objfile *objfile = current_program_space->objfiles;
       objfile != nullptr; objfile = objfile->next)
    if (objfile->sf != nullptr && objfile->sf->qf != nullptr)
      objfile->sf->qf->expand_symtabs_for_function (objfile, func_name);

  const struct block *selected = selected_frame_block (nullptr);
  for (const struct block *b = selected; b != nullptr; b = b->superblock)
    overload_list_search_block (func_name, b);

  const struct block *surrounding_static_block
    = block_enclosing_static (selected);

  for (struct objfile *objfile = current_program_space->objfiles;
       objfile != nullptr; objfile = objfile->next)
    for (struct symtab *s = objfile->symtabs; s != nullptr; s = s->next)
      if (s->primary)
	overload_list_search_block (
	  func_name, BLOCKVECTOR_BLOCK (s->blockvector, BV_GLOBAL));

  for (struct objfile *objfile = current_program_space->objfiles;
       objfile != nullptr; objfile = objfile->next)
    for (struct symtab *s = objfile->symtabs; s != nullptr; s = s->next)
      if (s->primary)
	{
	  const struct block *b
	    = BLOCKVECTOR_BLOCK (s->blockvector, BV_STATIC);
	  if (b == surrounding_static_block)
	    continue;
	  overload_list_search_block (func_name, b);
	}
}

struct symbol **
overload_candidates_for_name (const char *func_name,
			      const char *namespace_name)
{
  sym_return_val_size = 100;
  sym_return_val_index = 0;
  sym_return_val = (struct symbol **) mem_alloc_checked (
    (sym_return_val_size + 1) * sizeof (struct symbol *));
  sym_return_val[0] = nullptr;

  try
    {
      overload_list_search_using (func_name, namespace_name);

      std::string name = name_in_namespace (func_name, namespace_name);
      overload_list_search_qualified (name.c_str ());
    }
  catch (...)
    {
      mem_free (sym_return_val);
      sym_return_val = nullptr;
      throw;
    }
  return sym_return_val;
}

struct symbol **
symbol_overload_list_in_namespace (const char *func_name,
				   const char *namespace_name)
{
  return overload_candidates_for_name (func_name, namespace_name);
}

/* The namespace of TYPE and of its public base classes.  */
static void
overload_list_adl_namespace (struct type *type, const char *func_name)
{
  while (TYPE_CODE (type) == TYPE_CODE_PTR || TYPE_CODE (type) == TYPE_CODE_REF
	 || TYPE_CODE (type) == TYPE_CODE_ARRAY
	 || TYPE_CODE (type) == TYPE_CODE_TYPEDEF)
    {
      if (TYPE_CODE (type) == TYPE_CODE_TYPEDEF)
	type = check_typedef (type);
      else
	type = TYPE_TARGET_TYPE (type);
    }

  const char *type_name = TYPE_NAME (type);
  if (type_name == nullptr)
    return;

  unsigned int prefix_len = cp_entire_prefix_len (type_name);
  if (prefix_len != 0)
    {
      std::string the_namespace (type_name, prefix_len);
      overload_list_search_namespace (func_name, the_namespace.c_str ());
    }

  if (TYPE_CODE (type) == TYPE_CODE_STRUCT)
    for (int i = 0; i < TYPE_N_BASECLASSES (type); i++)
      if (!TYPE_FIELD_PRIVATE (type, i) && !TYPE_FIELD_PROTECTED (type, i))
	overload_list_adl_namespace (TYPE_BASECLASS (type, i), func_name);
}

struct symbol **
make_symbol_overload_list_adl (struct type **arg_types, int nargs,
			       const char *func_name)
{
  kez_assert (sym_return_val_size != -1);
  for (int i = 1; i <= nargs; i++)
    overload_list_adl_namespace (arg_types[i - 1], func_name);
  return sym_return_val;
}

/* ------------------------------------------------------------------ */
/* Run-time types.  */

struct type *
cxx_lookup_rtti_type (const char *name, const struct block *block)
{
  struct symbol *rtti_sym
    = lookup_symbol (name, block, STRUCT_DOMAIN, nullptr);
  if (rtti_sym == nullptr)
    {
      emit_warning ("RTTI symbol not found for class '%s'", name);
      return nullptr;
    }
  if (symbol_class (rtti_sym) != LOC_TYPEDEF)
    {
      emit_warning ("RTTI symbol for class '%s' is not a type", name);
      return nullptr;
    }

  struct type *rtti_type = symbol_type (rtti_sym);
  switch (TYPE_CODE (rtti_type))
    {
    case TYPE_CODE_STRUCT:
      return rtti_type;
    case TYPE_CODE_NAMESPACE:
      emit_warning ("RTTI symbol for class '%s' is a namespace", name);
      return nullptr;
    default:
      emit_warning ("RTTI symbol for class '%s' has bad type", name);
      return nullptr;
    }
}

/* ------------------------------------------------------------------ */
/* Commands.  */

static struct cmd_list_element *maint_cplus_commands;

static void
maint_cplus_command (char *, int)
{
  stdout_printf ("\"maintenance cplus\" must be followed by the name of a "
		 "command.\n");
  print_cmd_help_list (maint_cplus_commands, "maintenance cplus ",
		       COMMAND_NONE, stdout_stream);
}

static void
first_component_command (char *arg, int)
{
  if (arg == nullptr)
    return;
  unsigned int len = cxx_first_component_len (arg);
  std::string prefix (arg, len);
  stdout_printf ("%s\n", prefix.c_str ());
}

static void
info_vtbl_command (char *arg, int)
{
  struct value *value = parse_and_eval (arg);
  cxx_show_vtables (value);
}

/* The C++ names, for the symbol tables and the readers.  */
static struct symbol *
cxx_lookup_in_scope (const char *scope, const char *name,
		     const struct block *block, int domain)
{
  return cxx_lookup_template_params_then_imports (scope, name, block,
						  (enum domain_enum) domain);
}

static int
cxx_constructor_kind (const char *name)
{
  return (int) is_constructor_name (name);
}

static int
cxx_destructor_kind (const char *name)
{
  return (int) is_destructor_name (name);
}

const struct language_name_functions cplus_language_names
  = { .demangle = demangle_name,
      .canonical_name = cxx_canonical_name,
      .method_part_of_name = cxx_method_part_of_physname,
      .strip_parameters = cxx_strip_parameters,
      .constructor_kind = cxx_constructor_kind,
      .destructor_kind = cxx_destructor_kind,
      .is_operator_name = is_operator_name,
      .lookup_in_scope = cxx_lookup_in_scope,
      .class_name_from_physname = cxx_class_name_from_physname,
      .record_using_directive = cxx_record_using_directive,
      .record_anonymous_namespaces = cxx_record_anonymous_namespaces };

void
_initialize_cp_support (void)
{
  /* The "maintenance" prefix belongs to the maintenance module; the
     C++ commands join it when it is there.  */
  const char *word = "maintenance";
  struct cmd_list_element *maint
    = find_cmd_in_list (&word, top_commands, nullptr, 1);
  if (maint != nullptr && maint != CMD_LIST_AMBIGUOUS
      && maint->prefixlist != nullptr)
    {
      install_prefix_cmd ("cplus", COMMAND_MAINTENANCE, maint_cplus_command,
			  "C++ maintenance commands.", &maint_cplus_commands,
			  "maintenance cplus ", 0, maint->prefixlist);
      add_alias_cmd ("cp", "cplus", COMMAND_MAINTENANCE, 1, maint->prefixlist);
      install_cmd ("first_component", COMMAND_MAINTENANCE,
		   first_component_command,
		   "Print the first class/namespace component of NAME.",
		   &maint_cplus_commands);
    }

  install_info_cmd ("vtbl", info_vtbl_command,
		    "Show the virtual function table for a C++ object.\n"
		    "Usage: info vtbl EXPRESSION\n"
		    "Evaluate EXPRESSION and display the virtual function "
		    "table for the\nresulting object.");
}
