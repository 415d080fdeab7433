/* The stabs reader of ELF and COFF files: the ".stab" entries and their
   strings in ".stabstr" become symbol tables with functions, line numbers,
   parameters, locals, globals and the types of the stab type strings.  */

#include "defs.h"
#include "init.h"
#include "dbxread.h"
#include "block.h"
#include "buildsym.h"
#include "complaints.h"
#include "kez_bfd.h"
#include "kezarch.h"
#include "keztypes.h"
#include "minsyms.h"
#include "objfiles.h"
#include "symfile.h"
#include "symtab.h"
#include "symbol.h"
#include "language.h"
#include "utils.h"

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

/* Stab types.  */
enum
{
  N_UNDF = 0x00,
  N_GSYM = 0x20,
  N_FUN = 0x24,
  N_STSYM = 0x26,
  N_LCSYM = 0x28,
  N_RSYM = 0x40,
  N_SLINE = 0x44,
  N_SO = 0x64,
  N_LSYM = 0x80,
  N_SOL = 0x84,
  N_PSYM = 0xa0,
  N_LBRAC = 0xc0,
  N_RBRAC = 0xe0,
};

static struct complaint_book *stabs_book;

/* One entry of the ".stab" section.  */
struct stab_entry
{
  unsigned long strx;
  int type;
  int desc;
  unsigned long value;
};

/* The string of STRX in the unit whose strings start at BASE, or null
   when it lies outside the string table.  */
const char *
stabs_next_symbol_text (const char *strtab, size_t strtab_size,
			size_t base, unsigned long strx)
{
  if (base > strtab_size || strx >= strtab_size - base)
    return nullptr;
  const char *s = strtab + base + strx;
  if (memchr (s, '\0', strtab_size - base - strx) == nullptr)
    return nullptr;
  return s;
}

/* The reader's state for one object file.  */
struct stabs_reader
{
  struct objfile *objfile;
  CORE_ADDR text_offset;
  CORE_ADDR data_offset;
  /* Types by (file, index) number.  */
  std::map<std::pair<int, int>, struct type *> types;
  /* The nesting of the type being read.  */
  int depth = 0;
};

static struct type *read_type (struct stabs_reader *r, const char **pp);

/* "(file,index)" or "index".  */
static bool
read_type_number (const char **pp, std::pair<int, int> *num)
{
  const char *p = *pp;
  char *end;
  if (*p == '(')
    {
      p++;
      long f = strtol (p, &end, 10);
      if (end == p || *end != ',')
	return false;
      p = end + 1;
      long i = strtol (p, &end, 10);
      if (end == p || *end != ')')
	return false;
      *num = { (int) f, (int) i };
      *pp = end + 1;
      return true;
    }
  long i = strtol (p, &end, 10);
  if (end == p)
    return false;
  *num = { 0, (int) i };
  *pp = end;
  return true;
}

/* The type slot of NUM, made on first use as an opaque placeholder.  */
static struct type *
type_slot (struct stabs_reader *r, std::pair<int, int> num)
{
  auto it = r->types.find (num);
  if (it != r->types.end ())
    return it->second;
  struct type *t = alloc_type (r->objfile);
  r->types[num] = t;
  return t;
}

/* A number of a range bound: decimal, or octal with a leading 0; the
   count of octal digits in *OCTAL_DIGITS (0 for decimal).  */
static LONGEST
read_bound (const char **pp, int *octal_digits, bool *negative)
{
  const char *p = *pp;
  *negative = *p == '-';
  if (*negative)
    p++;
  *octal_digits = 0;
  ULONGEST v = 0;
  if (*p == '0' && p[1] >= '0' && p[1] <= '7')
    {
      const char *start = p;
      while (*p >= '0' && *p <= '7')
	v = v * 8 + (*p++ - '0');
      *octal_digits = (int) (p - start);
    }
  else
    while (*p >= '0' && *p <= '9')
      v = v * 10 + (*p++ - '0');
  *pp = p;
  return *negative ? -(LONGEST) v : (LONGEST) v;
}

static struct type *
read_range_type (struct stabs_reader *r, const char **pp,
		 std::pair<int, int> self, struct type *result)
{
  std::pair<int, int> index;
  if (!read_type_number (pp, &index) || **pp != ';')
    return nullptr;
  (*pp)++;
  int oct_lo, oct_hi;
  bool neg_lo, neg_hi;
  LONGEST lo = read_bound (pp, &oct_lo, &neg_lo);
  if (**pp != ';')
    return nullptr;
  (*pp)++;
  LONGEST hi = read_bound (pp, &oct_hi, &neg_hi);
  if (**pp != ';')
    return nullptr;
  (*pp)++;

  struct objfile *objfile = r->objfile;
  enum type_code code = TYPE_CODE_INT;
  int length;
  int flags = 0;
  if (hi == 0 && lo > 0 && !neg_lo)
    {
      /* Floating point of LO bytes.  */
      code = TYPE_CODE_FLT;
      length = (int) lo;
    }
  else if (oct_hi > 0 || oct_lo > 0)
    {
      /* Octal bounds of 64-bit types: 22 digits (the sign bit as its own
	 digit 1 for signed types).  */
      length = 8;
      if (lo == 0)
	flags |= TYPE_FLAG_UNSIGNED;
    }
  else if (self == index && lo == 0 && hi == 127)
    {
      code = TYPE_CODE_INT;
      length = 1;
    }
  else
    {
      ULONGEST span = (ULONGEST) hi - (ULONGEST) lo;
      length = span <= 0xff ? 1 : span <= 0xffff ? 2
	       : span <= 0xffffffffULL ? 4 : 8;
      if (lo >= 0)
	flags |= TYPE_FLAG_UNSIGNED;
    }
  struct type *t = init_type (code, length, flags, nullptr, objfile);
  if (result != nullptr)
    {
      replace_type (result, t);
      return result;
    }
  return t;
}

static struct type *
read_struct_type (struct stabs_reader *r, const char **pp, bool is_union,
		  struct type *t)
{
  char *end;
  long size = strtol (*pp, &end, 10);
  *pp = end;
  struct type *st = t != nullptr ? t : alloc_type (r->objfile);
  st->main->code = is_union ? TYPE_CODE_UNION : TYPE_CODE_STRUCT;
  /* A cross reference made it a stub: this is the definition.  */
  TYPE_STUB (st) = 0;
  TYPE_LENGTH (st) = (int) size;
  std::vector<struct type_field> fields;
  while (**pp != ';' && **pp != '\0')
    {
      const char *colon = strchr (*pp, ':');
      if (colon == nullptr)
	return nullptr;
      std::string name (*pp, colon - *pp);
      *pp = colon + 1;
      struct type *ftype = read_type (r, pp);
      if (ftype == nullptr || **pp != ',')
	return nullptr;
      (*pp)++;
      long bitpos = strtol (*pp, &end, 10);
      if (*end != ',')
	return nullptr;
      *pp = end + 1;
      long bitsize = strtol (*pp, &end, 10);
      if (*end != ';')
	return nullptr;
      *pp = end + 1;
      struct type_field f;
      memset (&f, 0, sizeof f);
      f.name = obstack_copy_string (&r->objfile->objfile_obstack, name.c_str ());
      f.type = ftype;
      f.loc_kind = FIELD_LOC_BITPOS;
      f.loc.bitpos = (int32_t) bitpos;
      /* A field whose size is its type's is not a bit field.  */
      if (ftype != nullptr && TYPE_LENGTH (ftype) * 8 != bitsize)
	f.bitsize = (unsigned int) bitsize;
      fields.push_back (f);
    }
  if (**pp == ';')
    (*pp)++;
  TYPE_NFIELDS (st) = (int) fields.size ();
  TYPE_FIELDS (st) = (struct type_field *)
    objfile_type_zalloc (r->objfile, fields.size () * sizeof (type_field)
				       + 1);
  for (size_t i = 0; i < fields.size (); i++)
    TYPE_FIELDS (st)[i] = fields[i];
  return st;
}

static struct type *
read_enum_type (struct stabs_reader *r, const char **pp, struct type *t)
{
  struct type *et = t != nullptr ? t : alloc_type (r->objfile);
  et->main->code = TYPE_CODE_ENUM;
  TYPE_STUB (et) = 0;
  TYPE_LENGTH (et) = 4;
  std::vector<struct type_field> fields;
  bool negative = false;
  while (**pp != ';' && **pp != '\0')
    {
      const char *colon = strchr (*pp, ':');
      if (colon == nullptr)
	return nullptr;
      std::string name (*pp, colon - *pp);
      char *end;
      long value = strtol (colon + 1, &end, 10);
      if (*end != ',')
	return nullptr;
      *pp = end + 1;
      struct type_field f;
      memset (&f, 0, sizeof f);
      f.name = obstack_copy_string (&r->objfile->objfile_obstack, name.c_str ());
      f.loc_kind = FIELD_LOC_ENUMVAL;
      f.loc.enumval = value;
      negative |= value < 0;
      fields.push_back (f);
    }
  if (**pp == ';')
    (*pp)++;
  TYPE_NFIELDS (et) = (int) fields.size ();
  TYPE_FIELDS (et) = (struct type_field *)
    objfile_type_zalloc (r->objfile, fields.size () * sizeof (type_field)
				       + 1);
  for (size_t i = 0; i < fields.size (); i++)
    TYPE_FIELDS (et)[i] = fields[i];
  if (!negative)
    TYPE_UNSIGNED (et) = 1;
  return et;
}

/* The deepest nesting of type definitions read; crafted strings nest
   without end.  */
enum { MAX_TYPE_DEPTH = 1000 };

static struct type *read_type_1 (struct stabs_reader *r, const char **pp);

/* A type reference, with its definition when "=" follows.  */
static struct type *
read_type (struct stabs_reader *r, const char **pp)
{
  if (r->depth >= MAX_TYPE_DEPTH)
    {
      raise_complaint (&stabs_book, "type definitions nested too deeply");
      return nullptr;
    }
  r->depth++;
  struct type *t = read_type_1 (r, pp);
  r->depth--;
  return t;
}

static struct type *
read_type_1 (struct stabs_reader *r, const char **pp)
{
  std::pair<int, int> num;
  if (!read_type_number (pp, &num))
    {
      /* An anonymous definition.  */
      num = { -1, -1 };
    }
  else if (**pp != '=')
    return type_slot (r, num);
  else
    (*pp)++;

  struct type *slot = num.first >= 0 ? type_slot (r, num) : nullptr;
  /* Type attributes: "@s64;" and the like.  */
  while (**pp == '@')
    {
      const char *semi = strchr (*pp, ';');
      if (semi == nullptr)
	return nullptr;
      *pp = semi + 1;
    }

  char kind = **pp;
  struct type *result = nullptr;
  switch (kind)
    {
    case '(':
    case '0': case '1': case '2': case '3': case '4':
    case '5': case '6': case '7': case '8': case '9':
      {
	std::pair<int, int> other;
	const char *save = *pp;
	if (read_type_number (pp, &other) && other == num)
	  {
	    /* "t=t": void.  */
	    result = init_type (TYPE_CODE_VOID, 1, 0, nullptr, r->objfile);
	    break;
	  }
	*pp = save;
	result = read_type (r, pp);
	break;
      }
    case 'r':
      (*pp)++;
      result = read_range_type (r, pp, num, nullptr);
      break;
    case '*':
      (*pp)++;
      result = read_type (r, pp);
      if (result != nullptr)
	result = pointer_type_to (result);
      break;
    case 'k':
    case 'B':
      (*pp)++;
      result = read_type (r, pp);
      if (result != nullptr)
	result = make_cv_type (kind == 'k', kind == 'B', result, nullptr);
      break;
    case 'f':
      (*pp)++;
      result = read_type (r, pp);
      if (result != nullptr)
	result = function_type_returning (result);
      break;
    case 's':
    case 'u':
      (*pp)++;
      result = read_struct_type (r, pp, kind == 'u', slot);
      if (result != nullptr && slot != nullptr)
	return slot;
      break;
    case 'e':
      (*pp)++;
      result = read_enum_type (r, pp, slot);
      if (result != nullptr && slot != nullptr)
	return slot;
      break;
    case 'a':
      {
	(*pp)++;
	if (**pp != 'r')
	  return nullptr;
	(*pp)++;
	std::pair<int, int> index;
	if (!read_type_number (pp, &index) || **pp != ';')
	  return nullptr;
	(*pp)++;
	char *end;
	long lo = strtol (*pp, &end, 10);
	if (*end != ';')
	  return nullptr;
	long hi = strtol (end + 1, &end, 10);
	if (*end != ';')
	  return nullptr;
	*pp = end + 1;
	struct type *elem = read_type (r, pp);
	if (elem == nullptr)
	  return nullptr;
	result = array_type_for_range (elem, lo, hi);
	break;
      }
    case 'x':
      {
	/* A cross reference "xsNAME:" to a structure, union or enum.  */
	(*pp)++;
	char which = **pp;
	(*pp)++;
	const char *colon = strchr (*pp, ':');
	if (colon == nullptr)
	  return nullptr;
	std::string name (*pp, colon - *pp);
	*pp = colon + 1;
	struct type *t = slot != nullptr ? slot : alloc_type (r->objfile);
	t->main->code = which == 'u' ? TYPE_CODE_UNION
			: which == 'e' ? TYPE_CODE_ENUM : TYPE_CODE_STRUCT;
	TYPE_TAG_NAME (t) = obstack_copy_string (&r->objfile->objfile_obstack,
					    name.c_str ());
	TYPE_STUB (t) = 1;
	return t;
      }
    default:
      return nullptr;
    }
  if (result == nullptr)
    return nullptr;
  if (slot != nullptr && slot != result)
    {
      replace_type (slot, result);
      return slot;
    }
  return result;
}

/* Register symbols: the stab's register number in the architecture's
   numbering.  */
static int
stab_register_number (struct symbol *sym, struct kezarch *arch)
{
  int regno = kezarch_stab_reg_to_regnum (arch, (int) sym->value.ivalue);
  if (regno < 0 || regno >= kezarch_num_regs (arch)
			       + kezarch_num_pseudo_regs (arch))
    {
      raise_complaint (&stabs_book, "bad register number %d (max %d) in "
		       "symbol %s", regno,
		       kezarch_num_regs (arch) + kezarch_num_pseudo_regs (arch),
		       symbol_print_name (sym));
      regno = kezarch_sp_regnum (arch);
    }
  return regno;
}

static const struct symbol_regnum_ops stab_register_funcs = {
  stab_register_number
};

/* The symbol class index of register symbols, made once.  */
static int
stab_register_index (void)
{
  static int index = -1;
  if (index < 0)
    index = register_symbol_register_impl (LOC_REGISTER,
					   &stab_register_funcs);
  return index;
}

/* Make the symbol of a stab string "NAME:DESCRIPTOR TYPE".  */
static struct symbol *
define_symbol (struct stabs_reader *r, const char *string, CORE_ADDR value,
	       int stab_type, struct pending **list)
{
  const char *colon = strchr (string, ':');
  if (colon == nullptr || colon == string)
    return nullptr;
  std::string name (string, colon - string);
  const char *p = colon + 1;
  char desc = *p;
  if ((desc >= 'a' && desc <= 'z') || (desc >= 'A' && desc <= 'Z'))
    p++;
  else
    desc = 'l';
  bool tag_and_typedef = desc == 'T' && *p == 't';
  if (tag_and_typedef)
    p++;

  struct type *type = read_type (r, &p);
  if (type == nullptr)
    {
      raise_complaint (&stabs_book, "bad type in stab \"%s\"", string);
      return nullptr;
    }

  struct objfile *objfile = r->objfile;
  struct symbol *sym = symbol_alloc (objfile);
  symbol_set_language (sym, current_subfile != nullptr
			      ? language_c : language_c,
		       &objfile->objfile_obstack);
  symbol_store_names (sym, name.c_str (), name.size (), 1, objfile);
  sym->domain = VAR_DOMAIN;
  sym->type = type;
  switch (desc)
    {
    case 'F':
    case 'f':
      /* Only a function entry opens the block a function symbol needs.  */
      if (stab_type != N_FUN)
	{
	  raise_complaint (&stabs_book, "function stab \"%s\" outside a "
			   "function entry", string);
	  return nullptr;
	}
      sym->aclass_index = LOC_BLOCK;
      sym->type = function_type_returning (type);
      sym->value.address = value;
      sym->section = objfile->sect_index_text;
      pending_list_add_symbol (sym, desc == 'F' ? &global_symbols
						: &file_symbols);
      return sym;
    case 'p':
      sym->aclass_index = LOC_ARG;
      sym->is_argument = 1;
      sym->value.ivalue = (LONGEST) (int32_t) value;
      pending_list_add_symbol (sym, &local_symbols);
      return sym;
    case 'r':
    case 'P':
    case 'R':
      sym->aclass_index = stab_register_index ();
      sym->is_argument = desc != 'r';
      sym->value.ivalue = (LONGEST) value;
      pending_list_add_symbol (sym, &local_symbols);
      return sym;
    case 'l':
      sym->aclass_index = LOC_LOCAL;
      sym->value.ivalue = (LONGEST) (int32_t) value;
      pending_list_add_symbol (sym, &local_symbols);
      return sym;
    case 'G':
      {
	sym->aclass_index = LOC_STATIC;
	struct bound_minimal_symbol msym
	  = minsym_lookup_by_name (name.c_str (), nullptr, objfile);
	sym->value.address = msym.minsym != nullptr
			       ? bound_minsym_address (msym) : 0;
	pending_list_add_symbol (sym, &global_symbols);
	return sym;
      }
    case 'S':
    case 'V':
      sym->aclass_index = LOC_STATIC;
      sym->value.address = value + r->data_offset;
      pending_list_add_symbol (sym, desc == 'V' && within_function
				      ? &local_symbols : &file_symbols);
      return sym;
    case 't':
    case 'T':
      sym->aclass_index = LOC_TYPEDEF;
      if (desc == 'T')
	{
	  sym->domain = STRUCT_DOMAIN;
	  if (TYPE_TAG_NAME (type) == nullptr)
	    TYPE_TAG_NAME (type) = sym->linkage_name;
	}
      else if (TYPE_NAME (type) == nullptr)
	TYPE_NAME (type) = sym->linkage_name;
      pending_list_add_symbol (sym, &file_symbols);
      if (tag_and_typedef)
	{
	  struct symbol *td = symbol_alloc (objfile);
	  *td = *sym;
	  td->domain = VAR_DOMAIN;
	  if (TYPE_NAME (type) == nullptr)
	    TYPE_NAME (type) = sym->linkage_name;
	  pending_list_add_symbol (td, &file_symbols);
	}
      return sym;
    default:
      /* Register variables and other kinds are not read.  */
      (void) stab_type;
      (void) list;
      return nullptr;
    }
}

/* The state of the stab entries of one object file read in order: the
   open unit, the open function and the directory of the next unit.  */
struct stabs_unit_reader
{
  struct stabs_reader r;
  bool blocks_absolute = false;
  bool unit_open = false;
  struct symbol *function = nullptr;
  CORE_ADDR function_start = 0;
  std::string directory;

  /* Close the open function at END: its block gets the locals and blocks
     collected since it started.  Stabs without an end-of-function entry
     end a function where the next one or the unit starts.  */
  void finish_function (CORE_ADDR end);
};

void
stabs_unit_reader::finish_function (CORE_ADDR end)
{
  if (function == nullptr)
    return;
  while (context_stack_depth > 1)
    pop_context ();
  if (context_stack_depth == 1)
    {
      struct context_stack *ctx = pop_context ();
      if (end <= ctx->start_addr)
	end = ctx->start_addr + 1;
      block_finish (ctx->name, &local_symbols, ctx->old_blocks,
		    ctx->start_addr, end, r.objfile);
      local_symbols = ctx->locals;
    }
  function = nullptr;
  within_function = 0;
}

struct stabs_unit_reader *
stabs_unit_reader_new (struct objfile *objfile, bool blocks_absolute)
{
  auto *u = new stabs_unit_reader ();
  u->r.objfile = objfile;
  u->r.text_offset = objfile->sect_index_text >= 0
		       ? objfile_section_offset (objfile,
						 objfile->sect_index_text)
		       : 0;
  u->r.data_offset = objfile->sect_index_data >= 0
		       ? objfile_section_offset (objfile,
						 objfile->sect_index_data)
		       : 0;
  u->blocks_absolute = blocks_absolute;
  return u;
}

void
stabs_unit_reader_free (struct stabs_unit_reader *u)
{
  delete u;
}

bool
stabs_unit_is_open (const struct stabs_unit_reader *u)
{
  return u->unit_open;
}

struct symtab *
stabs_unit_reader_finish (struct stabs_unit_reader *u, CORE_ADDR end)
{
  u->finish_function (end);
  if (!u->unit_open)
    return nullptr;
  u->unit_open = false;
  return end_symtab (end, u->r.objfile, u->r.objfile->sect_index_text);
}

struct symbol *
stabs_process_one_symbol (struct stabs_unit_reader *u, int type, int desc,
			  CORE_ADDR value, const char *name)
{
  struct stabs_reader &r = u->r;
  struct objfile *objfile = r.objfile;
  struct symbol *defined = nullptr;
  switch (type)
    {
    case N_SO:
      u->finish_function (value + r.text_offset);
      if (*name == '\0')
	{
	  if (u->unit_open)
	    {
	      end_symtab (value + r.text_offset, objfile,
			  objfile->sect_index_text);
	      u->unit_open = false;
	    }
	  u->directory.clear ();
	  break;
	}
      if (name[strlen (name) - 1] == '/')
	{
	  u->directory = name;
	  break;
	}
      if (u->unit_open)
	end_symtab (value + r.text_offset, objfile, objfile->sect_index_text);
      buildsym_init ();
      symtab_build_start (name, u->directory.empty () ? nullptr
						      : u->directory.c_str (),
			  value + r.text_offset);
      subfile_set_debug_format ("stabs");
      u->unit_open = true;
      r.types.clear ();
      break;
    case N_SOL:
      if (u->unit_open)
	subfile_start (name, u->directory.empty () ? nullptr
						   : u->directory.c_str ());
      break;
    case N_FUN:
      if (!u->unit_open)
	break;
      if (*name == '\0')
	{
	  /* The end of the function: its size.  */
	  u->finish_function (u->function_start + value);
	  break;
	}
      u->finish_function (value + r.text_offset);
      u->function_start = value + r.text_offset;
      u->function = define_symbol (&r, name, u->function_start, type,
				   nullptr);
      if (u->function != nullptr)
	{
	  struct context_stack *ctx = context_stack_push (0,
							  u->function_start);
	  ctx->name = u->function;
	  within_function = 1;
	  defined = u->function;
	}
      break;
    case N_LBRAC:
      if (u->unit_open && u->function != nullptr)
	context_stack_push (desc, u->blocks_absolute
				    ? value + r.text_offset
				    : u->function_start + value);
      break;
    case N_RBRAC:
      {
	if (!u->unit_open || u->function == nullptr
	    || context_stack_depth <= 1)
	  {
	    raise_complaint (&stabs_book, "N_RBRAC without matching "
			     "N_LBRAC");
	    break;
	  }
	struct context_stack *ctx = pop_context ();
	/* The compiler puts a block's variables before its N_LBRAC: they
	   are the ones the context saved.  */
	if (local_symbols != nullptr)
	  raise_complaint (&stabs_book, "misplaced N_LBRAC entry; "
			   "discarding local symbols which have no "
			   "enclosing block");
	local_symbols = ctx->locals;
	if (context_stack_depth > 1 && local_symbols != nullptr)
	  {
	    block_finish (nullptr, &local_symbols, ctx->old_blocks,
			  ctx->start_addr,
			  u->blocks_absolute ? value + r.text_offset
					     : u->function_start + value,
			  objfile);
	    local_symbols = nullptr;
	  }
	break;
      }
    case N_SLINE:
      if (u->unit_open && current_subfile != nullptr)
	subfile_record_line (current_subfile, desc,
			     u->function != nullptr
			       ? u->function_start + value
			       : value + r.text_offset);
      break;
    case N_PSYM:
    case N_RSYM:
    case N_LSYM:
    case N_GSYM:
    case N_STSYM:
    case N_LCSYM:
      if (u->unit_open)
	define_symbol (&r, name, value, type, nullptr);
      break;
    default:
      break;
    }
  return defined;
}

/* Read the stabs of one ELF file.  */
void
elfstab_read (struct objfile *objfile, asection *stabsect)
{
  struct bfd *abfd = objfile->obfd;
  asection *strsect = bfd_get_section_by_name (abfd, ".stabstr");
  if (strsect == nullptr)
    raise_error ("The debugging information in `%s' is corrupted.\nThe "
		 "file has a `.stabs' section, but no `.stabstr' section.",
		 objfile_name (objfile));
  bfd_size_type stabsize = bfd_section_size (stabsect), strsize;
  /* The entries of a relocatable file get their relocations applied.  */
  std::vector<kez_byte> relocated;
  const kez_byte *stabs;
  if ((bfd_section_flags (stabsect) & SEC_RELOC) != 0)
    {
      relocated.resize (stabsize);
      if (symfile_relocate_debug_section (objfile, stabsect,
					  relocated.data ()) == nullptr
	  && !bfd_get_section_contents (abfd, stabsect, relocated.data (), 0,
					stabsize))
	return;
      stabs = relocated.data ();
    }
  else
    stabs = kez_bfd_map_section (stabsect, &stabsize);
  const kez_byte *strtab_raw = kez_bfd_map_section (strsect, &strsize);
  if (stabs == nullptr || strtab_raw == nullptr)
    return;
  const char *strtab = (const char *) strtab_raw;
  std::unique_ptr<stabs_unit_reader, void (*) (stabs_unit_reader *)> u (
    stabs_unit_reader_new (objfile, false), stabs_unit_reader_free);
  size_t base = 0, next_base = 0;
  for (bfd_size_type off = 0; off + 12 <= stabsize; off += 12)
    {
      const kez_byte *e = stabs + off;
      struct stab_entry s;
      s.strx = bfd_get_32 (abfd, e);
      s.type = e[4];
      s.desc = (int) bfd_get_16 (abfd, e + 6);
      s.value = bfd_get_32 (abfd, e + 8);
      if (s.type == N_UNDF)
	{
	  /* A unit header: its strings follow those of the previous
	     unit.  */
	  base = next_base;
	  next_base = base + s.value;
	  continue;
	}
      const char *name = stabs_next_symbol_text (strtab, strsize, base,
						 s.strx);
      if (name == nullptr)
	{
	  raise_complaint (&stabs_book, "bad string table offset in symbol "
			   "%d", (int) (off / 12));
	  continue;
	}
      stabs_process_one_symbol (u.get (), s.type, s.desc, s.value, name);
    }
  u->finish_function (u->function_start);
  if (u->unit_open)
    end_symtab (0, objfile, objfile->sect_index_text);
}
