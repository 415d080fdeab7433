/* The stabs reader of ELF and COFF files: the ".stab" entries and their
   strings in ".stabstr" become symbol tables with functions, line numbers,
   parameters, locals, globals and the types of the stab type strings.  */

#include "defs.h"
#include "init.h"
#include "language-code.h"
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
#include "utils.h"
#include "value.h"
#include "psymtab.h"
#include "doublest.h"
#include "pager.h"
#include "ui-file.h"

#include <demangle.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <map>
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
  N_BINCL = 0x82,
  N_SOL = 0x84,
  N_PSYM = 0xa0,
  N_EINCL = 0xa2,
  N_LBRAC = 0xc0,
  N_EXCL = 0xc2,
  N_RBRAC = 0xe0,
  N_FNAME = 0x22,
  N_MAIN = 0x2a,
  N_ROSYM = 0x2c,
  N_NSYMS = 0x32,
  N_NOMAP = 0x34,
  N_OBJ = 0x38,
  N_OPT = 0x3c,
  N_DSLINE = 0x46,
  N_BSLINE = 0x48,
  N_DEFD = 0x4a,
  N_SSYM = 0x60,
  N_ENDM = 0x62,
  N_ALIAS = 0x6c,
  N_ENTRY = 0xa4,
  N_PATCH = 0xd0,
  N_BCOMM = 0xe2,
  N_ECOMM = 0xe4,
  N_LENG = 0xfe,
};

/* The size of one entry of a stab section.  */
enum
{
  STAB_ENTRY_SIZE = 12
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
stabs_next_symbol_text (const char *strtab, size_t strtab_size, size_t base,
			unsigned long strx)
{
  if (base > strtab_size || strx >= strtab_size - base)
    return nullptr;
  const char *s = strtab + base + strx;
  if (memchr (s, '\0', strtab_size - base - strx) == nullptr)
    return nullptr;
  return s;
}

/* One version of a header file met through N_BINCL: the types it
   defines, shared by every unit that names it again through N_EXCL.  */
struct stabs_header_file
{
  std::string name;
  unsigned long instance;
  std::map<int, struct type *> types;
};

/* What the stabs reader keeps per object file.  */
struct stabs_objfile_info
{
  std::vector<stabs_header_file> header_files;
  /* The text range given by a reader of another format.  */
  CORE_ADDR text_addr = 0;
  unsigned int text_size = 0;
};

static const struct objfile_registry_key *stabs_objfile_info_key;

static void
stabs_objfile_info_free (struct objfile *, void *arg)
{
  delete (struct stabs_objfile_info *) arg;
}

static struct stabs_objfile_info *
stabs_objfile_info_get (struct objfile *objfile)
{
  auto *info = (struct stabs_objfile_info *) objfile_registry_get (
    objfile, stabs_objfile_info_key);
  if (info == nullptr)
    {
      info = new stabs_objfile_info ();
      objfile_registry_set (objfile, stabs_objfile_info_key, info);
    }
  return info;
}

/* Where a partial table's unit lies in its stab section.  */
struct stabs_psymtab_locator
{
  asection *section;
  uint32_t first_offset;
  uint32_t length;
  uint32_t file_string_offset;
};

/* The reader's state for one unit being expanded.  */
struct stabs_reader
{
  struct objfile *objfile;
  CORE_ADDR text_offset;
  CORE_ADDR data_offset;
  /* Types of the unit's own file (file number 0) by index.  */
  std::map<int, struct type *> types;
  /* File number F > 0 names header file unit_header_files[F] of the
     object file's table; entry 0 stands for the unit's own file.  */
  std::vector<int> unit_header_files{ 0 };
  struct stabs_objfile_info *info;
  /* The entry being read, for complaints.  */
  int symnum = 0;
  /* The nesting of the type being read.  */
  int depth = 0;
  /* The numbered types whose definitions are being read.  */
  std::vector<struct type *> defining;
  /* Stub structures, unions and enums referred to before their
     definition, resolved when the unit ends.  */
  std::vector<struct type *> undefined_types;
  /* The open common block: its name, and the local-symbol list block
     and count current at its N_BCOMM.  */
  std::string common_block_name;
  bool common_block_open = false;
  struct pending *common_block_list = nullptr;
  int common_block_count = 0;
  /* Numbered types referred to before their definition.  */
  std::vector<std::pair<std::pair<int, int>, struct type *>> undefined_numbers;
};

static struct type *read_type (struct stabs_reader *r, const char **pp);

/* "(file,index)" or "index".  */
static bool
stabs_read_type_number (const char **pp, std::pair<int, int> *num)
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

enum
{
  STABS_NUM_BUILTIN_TYPES = 35
};
static struct type **stabs_builtin_type (struct objfile *objfile, int n);

/* The slot that holds the type of NUM; null for a number that names no
   file of the unit (after a complaint).  */
static struct type **
stabs_lookup_type_slot (struct stabs_reader *r, std::pair<int, int> num)
{
  int filenum = num.first;
  if (filenum < 0 || (size_t) filenum >= r->unit_header_files.size ()
      || (filenum > 0 && num.second < 0))
    {
      raise_complaint (&stabs_book,
		       "Invalid symbol data: type number "
		       "(%d,%d) out of range at symtab pos %d.",
		       num.first, num.second, r->symnum);
      return nullptr;
    }
  if (filenum == 0 && num.second < 0)
    {
      if (num.second <= -STABS_NUM_BUILTIN_TYPES)
	{
	  raise_complaint (&stabs_book, "Unknown builtin type %d", num.second);
	  return nullptr;
	}
      return stabs_builtin_type (r->objfile, -num.second);
    }
  if (filenum == 0)
    return &r->types[num.second];
  size_t index = (size_t) r->unit_header_files[filenum];
  if (index >= r->info->header_files.size ())
    {
      emit_warning ("KEZ internal error: bad real_filenum");
      return nullptr;
    }
  return &r->info->header_files[index].types[num.second];
}

/* The type of NUM, made on first use as an empty placeholder.  */
static struct type *
type_slot (struct stabs_reader *r, std::pair<int, int> num)
{
  struct type **slot = stabs_lookup_type_slot (r, num);
  if (slot == nullptr)
    return objfile_builtin_types (r->objfile)->error_type;
  if (*slot == nullptr)
    *slot = alloc_type (r->objfile);
  return *slot;
}

/* The built-in types of negative type numbers, per object file.  */
static const struct objfile_registry_key *stabs_builtin_key;

struct stabs_builtin_desc
{
  const char *name;
  enum type_code code;
  int length;
  bool is_unsigned;
};

static const struct stabs_builtin_desc stabs_builtin_descs[] = {
  { nullptr, TYPE_CODE_UNDEF, 0, false },
  { "int", TYPE_CODE_INT, 4, false },
  { "char", TYPE_CODE_INT, 1, false },
  { "short", TYPE_CODE_INT, 2, false },
  { "long", TYPE_CODE_INT, 4, false },
  { "unsigned char", TYPE_CODE_INT, 1, true },
  { "signed char", TYPE_CODE_INT, 1, false },
  { "unsigned short", TYPE_CODE_INT, 2, true },
  { "unsigned int", TYPE_CODE_INT, 4, true },
  { "unsigned", TYPE_CODE_INT, 4, true },
  { "unsigned long", TYPE_CODE_INT, 4, true },
  { "void", TYPE_CODE_VOID, 1, false },
  { "float", TYPE_CODE_FLT, 4, false },
  { "double", TYPE_CODE_FLT, 8, false },
  { "long double", TYPE_CODE_FLT, 8, false },
  { "integer", TYPE_CODE_INT, 4, false },
  { "boolean", TYPE_CODE_BOOL, 4, true },
  { "short real", TYPE_CODE_FLT, 4, false },
  { "real", TYPE_CODE_FLT, 8, false },
  { "stringptr", TYPE_CODE_ERROR, 0, false },
  { "character", TYPE_CODE_CHAR, 1, true },
  { "logical*1", TYPE_CODE_BOOL, 1, true },
  { "logical*2", TYPE_CODE_BOOL, 2, true },
  { "logical*4", TYPE_CODE_BOOL, 4, true },
  { "logical", TYPE_CODE_BOOL, 4, true },
  { "complex", TYPE_CODE_COMPLEX, 8, false },
  { "double complex", TYPE_CODE_COMPLEX, 16, false },
  { "integer*1", TYPE_CODE_INT, 1, false },
  { "integer*2", TYPE_CODE_INT, 2, false },
  { "integer*4", TYPE_CODE_INT, 4, false },
  { "wchar", TYPE_CODE_CHAR, 2, false },
  { "long long", TYPE_CODE_INT, 8, false },
  { "unsigned long long", TYPE_CODE_INT, 8, true },
  { "logical*8", TYPE_CODE_INT, 8, true },
  { "integer*8", TYPE_CODE_INT, 8, false },
};

/* A floating type of LENGTH bytes of OBJFILE.  */
static struct type *
stabs_float_type (struct objfile *objfile, int length, const char *name)
{
  struct type *t = init_type (TYPE_CODE_FLT, length, 0, name, objfile);
  return t;
}

/* A complex type of LENGTH bytes whose parts are ELEMENT.  */
static struct type *
stabs_complex_type (struct objfile *objfile, int length, const char *name,
		    struct type *element)
{
  struct type *t = init_type (TYPE_CODE_COMPLEX, length, 0, name, objfile);
  TYPE_TARGET_TYPE (t) = element;
  return t;
}

/* The slot of built-in type number -N (1 <= N < 35) of OBJFILE, filled on
   first use.  */
static struct type **
stabs_builtin_type (struct objfile *objfile, int n)
{
  auto *types
    = (struct type **) objfile_registry_get (objfile, stabs_builtin_key);
  if (types == nullptr)
    {
      types = XOBNEWVEC (&objfile->objfile_obstack, struct type *,
			 STABS_NUM_BUILTIN_TYPES);
      memset (types, 0, STABS_NUM_BUILTIN_TYPES * sizeof (struct type *));
      objfile_registry_set (objfile, stabs_builtin_key, types);
    }
  if (types[n] == nullptr)
    {
      const struct stabs_builtin_desc &d = stabs_builtin_descs[n];
      if (d.code == TYPE_CODE_COMPLEX)
	types[n] = stabs_complex_type (
	  objfile, d.length, d.name,
	  stabs_float_type (objfile, d.length / 2,
			    d.length == 8 ? "float" : "double"));
      else
	types[n] = init_type (d.code, d.length,
			      d.is_unsigned ? TYPE_FLAG_UNSIGNED : 0, d.name,
			      objfile);
    }
  return &types[n];
}

/* A number of a type string (`stabs_read_number'): decimal, or octal
   with a leading 0, accumulated in 32 bits; END, when not 0, must follow
   (or the end of the string).  *BITS is 0 when the value fits, the bit
   count of an octal value that does not, and -1 on malformed input.
   TWOS_WIDTH, when positive, is the width of an octal two's-complement
   value.  */
long
stabs_read_number (const char **pp, int end, int *bits, int twos_width)
{
  const char *p = *pp;
  bool negative = false;
  int radix = 10;
  const unsigned long long limit = 2147483647ULL;

  if (*p == '-')
    {
      negative = true;
      p++;
    }
  if (*p == '0')
    {
      radix = 8;
      while (*p == '0')
	p++;
    }
  const char *digits = p;
  int count = 0;
  while (p[count] >= '0' && p[count] < '0' + radix)
    count++;
  if (count == 0 && radix == 10)
    {
      *bits = -1;
      return 0;
    }
  const char *after = p + count;
  if (end != 0)
    {
      if (*after == end)
	after++;
      else if (*after != '\0')
	{
	  *bits = -1;
	  return 0;
	}
    }

  bool twos_complement = false;
  int first_digit_bits = 3;
  if (radix == 8 && twos_width > 0 && count > 0)
    {
      if (count > (twos_width + 2) / 3)
	{
	  *bits = -1;
	  return 0;
	}
      if (count > twos_width / 3
	  || (twos_width % 3 == 0 && count == twos_width / 3))
	{
	  int sign_bit = ((twos_width % 3) + 2) % 3;
	  twos_complement = ((digits[0] - '0') & (1 << sign_bit)) != 0;
	  if (count > twos_width / 3)
	    first_digit_bits = twos_width % 3;
	}
    }

  /* The magnitude (for a two's-complement value, the magnitude less one),
     saturated past 32 bits.  */
  unsigned long long magnitude = 0;
  bool overflow = false;
  int nbits = 0;
  for (int i = 0; i < count; i++)
    {
      unsigned int d = digits[i] - '0';
      if (twos_complement)
	d = (7 - d) & (i == 0 ? (1u << first_digit_bits) - 1 : 7u);
      if (!overflow)
	{
	  magnitude = magnitude * radix + d;
	  if (magnitude > limit + 1)
	    overflow = true;
	}
      if (radix == 8)
	{
	  unsigned int c = digits[i] - '0';
	  if (nbits == 0)
	    nbits = c == 0 ? 0 : c == 1 ? 1 : c <= 3 ? 2 : 3;
	  else
	    nbits += 3;
	}
    }
  if (twos_complement)
    {
      *pp = after;
      if (!overflow && magnitude + 1 <= limit + 1)
	{
	  *bits = 0;
	  return -(long) (magnitude + 1);
	}
      *bits = nbits;
      return 0;
    }
  if (!overflow && magnitude <= limit + (negative ? 1 : 0))
    {
      *pp = after;
      *bits = 0;
      return negative ? -(long) magnitude : (long) magnitude;
    }
  if (radix == 10)
    {
      *bits = -1;
      return 0;
    }
  *pp = after;
  *bits = nbits + (negative ? 1 : 0);
  return 0;
}

/* An integer type of OBJFILE.  */
static struct type *
stabs_int_type (struct objfile *objfile, int length, bool is_unsigned)
{
  return init_type (TYPE_CODE_INT, length,
		    is_unsigned ? TYPE_FLAG_UNSIGNED : 0, nullptr, objfile);
}

/* A range "rINDEX;LOWER;UPPER;": a true range, or one of the basic
   integer, character and floating types it encodes.  TYPE_SIZE is the
   size attribute in bits (-1 when none).  */
static struct type *
read_range_type (struct stabs_reader *r, const char **pp,
		 std::pair<int, int> self, int type_size)
{
  struct objfile *objfile = r->objfile;
  std::pair<int, int> index;
  const char *index_start = *pp;
  if (!stabs_read_type_number (pp, &index))
    return nullptr;
  bool self_range = index == self;
  struct type *index_type = nullptr;
  if (**pp == '=')
    {
      /* The index number is defined here: read it as a full type.  */
      *pp = index_start;
      index_type = read_type (r, pp);
      if (index_type == nullptr)
	return nullptr;
    }
  if (**pp == ';')
    (*pp)++;
  int lo_bits, hi_bits;
  long lo = stabs_read_number (pp, ';', &lo_bits, type_size);
  if (lo_bits < 0)
    return nullptr;
  long hi = stabs_read_number (pp, ';', &hi_bits, type_size);
  if (hi_bits < 0)
    return nullptr;

  if (index_type != nullptr)
    return range_type_new (nullptr, index_type, lo, hi);

  if (lo_bits != 0 || hi_bits != 0)
    {
      /* Bounds too large for 32 bits: the width of the integer.  */
      if (type_size > 0 && lo_bits <= type_size && hi_bits <= type_size)
	return stabs_int_type (objfile, type_size / 8,
			       !(lo_bits == type_size && lo_bits > hi_bits));
      if (lo_bits == 0 && lo == 0 && hi_bits != 0)
	return stabs_int_type (objfile, hi_bits / 8, true);
      if ((lo_bits != 0 && hi_bits != 0 && lo_bits == hi_bits + 1)
	  || (lo_bits == 32 && hi_bits == 0 && hi == 2147483647))
	return stabs_int_type (objfile, lo_bits / 8, false);
      return nullptr;
    }
  if (self_range && lo == 0 && hi == 0)
    return init_type (TYPE_CODE_VOID, 1, 0, nullptr, objfile);
  if (hi == 0 && lo > 0)
    {
      struct type *flt = stabs_float_type (objfile, (int) lo, nullptr);
      if (self_range)
	return stabs_complex_type (objfile, (int) (2 * lo), nullptr, flt);
      return flt;
    }
  if (lo == 0 && hi == -1)
    return stabs_int_type (objfile, type_size > 0 ? type_size / 8 : 4, true);
  if (self_range && lo == 0 && hi == 127)
    return init_type (TYPE_CODE_INT, 1, TYPE_FLAG_NOSIGN, nullptr, objfile);
  if (lo == 0)
    {
      if (hi < 0)
	return stabs_int_type (objfile, (int) -hi, true);
      unsigned long bits = (unsigned long) hi;
      int n = 0;
      while ((bits & 0xff) == 0xff)
	{
	  n++;
	  bits >>= 8;
	}
      if (bits == 0 && (n == 0 || n == 1 || n == 2 || n == 4 || n == 8))
	return stabs_int_type (objfile, n, true);
    }
  if (hi == 0 && lo < 0 && (self_range || -lo == 8))
    return stabs_int_type (objfile, (int) -lo, false);
  if (lo == -hi - 1 && (hi == 127 || hi == 32767 || hi == 2147483647))
    return stabs_int_type (objfile,
			   hi == 127	 ? 1
			   : hi == 32767 ? 2
					 : 4,
			   false);

  /* A true range over the index type.  */
  if (self_range)
    index_type = objfile_builtin_types (objfile)->int_type;
  else
    {
      struct type **slot = stabs_lookup_type_slot (r, index);
      if (slot == nullptr || *slot == nullptr)
	{
	  raise_complaint (&stabs_book,
			   "base type %d of range type is not "
			   "defined",
			   index.second);
	  index_type = objfile_builtin_types (objfile)->int_type;
	}
      else
	index_type = *slot;
    }
  return range_type_new (nullptr, index_type, lo, hi);
}

/* Set bit INDEX of the field bit vector *BITS of TYPE (NFIELDS fields).  */
static void
stabs_set_field_bit (struct objfile *objfile, unsigned char **bits,
		     int nfields, int index)
{
  if (*bits == nullptr)
    *bits
      = (unsigned char *) objfile_type_zalloc (objfile, (nfields + 7) / 8 + 1);
  (*bits)[index >> 3] |= 1 << (index & 7);
}

/* A field of a structure being read and its C++ attributes.  */
struct stabs_field
{
  struct type_field field;
  /* '0' private, '1' protected, '2' public.  */
  char visibility = '2';
  bool is_virtual = false;
};

/* The overloads of one method name of a class being read.  */
struct stabs_method_group
{
  std::string name;
  std::vector<struct type_method> overloads;
};

/* The visibility "/V" of a C++ member, public when absent.  */
static char
stabs_read_visibility (const char **pp)
{
  if (**pp != '/')
    return '2';
  (*pp)++;
  char v = **pp;
  if (v != '\0')
    (*pp)++;
  return v;
}

/* The methods of one name: TYPE ':' PHYSNAME ';' VISIBILITY MODIFIER KIND,
   repeated, the last followed by ';'.  */
static bool
stabs_read_method_group (struct stabs_reader *r, const char **pp,
			 struct type *st, stabs_method_group *group)
{
  struct objfile *objfile = r->objfile;
  do
    {
      struct type_method m;
      memset (&m, 0, sizeof m);
      struct type *mtype = read_type (r, pp);
      if (mtype == nullptr || **pp != ':')
	return false;
      (*pp)++;
      const char *semi = strchr (*pp, ';');
      if (semi == nullptr)
	return false;
      m.physname = obstack_copy_string (
	&objfile->objfile_obstack, std::string (*pp, semi - *pp).c_str ());
      *pp = semi + 1;
      char visibility = **pp;
      if (visibility == '\0')
	return false;
      (*pp)++;
      m.is_private = visibility == '0';
      m.is_protected = visibility == '1';
      switch (**pp)
	{
	case 'A':
	case 'B':
	case 'C':
	case 'D':
	  m.is_const = **pp == 'B' || **pp == 'D';
	  m.is_volatile = **pp == 'C' || **pp == 'D';
	  (*pp)++;
	  break;
	default:
	  /* An older writer gives no modifier.  */
	  break;
	}
      switch (**pp)
	{
	case '*':
	  {
	    /* A virtual method: its slot and the class that holds the
	       table.  */
	    (*pp)++;
	    char *end;
	    long slot = strtol (*pp, &end, 10);
	    if (*end != ';')
	      return false;
	    *pp = end + 1;
	    m.voffset = (unsigned int) (slot + 2);
	    if (**pp == ';' || **pp == '\0')
	      m.fcontext = st;
	    else
	      {
		m.fcontext = read_type (r, pp);
		if (m.fcontext == nullptr || **pp != ';')
		  return false;
		(*pp)++;
	      }
	    break;
	  }
	case '?':
	  (*pp)++;
	  m.voffset = 1;
	  break;
	case '.':
	  (*pp)++;
	  break;
	default:
	  raise_complaint (&stabs_book,
			   "const/volatile indicator missing, "
			   "got '%c'",
			   **pp);
	  break;
	}
      if (TYPE_CODE (mtype) == TYPE_CODE_METHOD)
	{
	  m.type = mtype;
	  if (m.voffset == 1 && TYPE_NFIELDS (mtype) > 0)
	    TYPE_FIELD_ARTIFICIAL (mtype, 0) = 0;
	  /* A stub gets its arguments from the physical name when they are
	     asked for.  */
	  if (TYPE_STUB (mtype))
	    {
	      if (TYPE_VPTR_BASETYPE (mtype) == nullptr)
		TYPE_VPTR_BASETYPE (mtype) = st;
	      m.is_stub = 1;
	    }
	}
      else
	{
	  /* A plain function type: the method of a class with unknown
	     parameters.  */
	  m.type = alloc_type (objfile);
	  type_set_method (m.type, st,
			   TYPE_CODE (mtype) == TYPE_CODE_FUNC
			     ? TYPE_TARGET_TYPE (mtype)
			     : mtype,
			   nullptr, 0, 0);
	  m.is_stub = 1;
	}
      group->overloads.push_back (m);
    }
  while (**pp != ';' && **pp != '\0');
  if (**pp == ';')
    (*pp)++;
  return true;
}

/* A member written as a C++ abbreviation: "$vfTYPE:FIELDTYPE,BITPOS;" for
   the pointer to the virtual-function table of the class TYPE, and
   "$vbTYPE:FIELDTYPE,BITPOS;" for the pointer to the virtual base class
   TYPE ('.' may stand for '$').  False when the member cannot be read.  */
static bool
stabs_read_cpp_abbrev (struct stabs_reader *r, const char **pp, stabs_field *f)
{
  const char *start = *pp;
  if ((*pp)[1] != 'v')
    {
      raise_complaint (&stabs_book, "invalid C++ abbreviation `%s'", start);
      return false;
    }
  *pp += 2;
  char kind = **pp;
  if (kind != '\0')
    (*pp)++;
  struct type *context = read_type (r, pp);
  if (context == nullptr)
    return false;
  const char *context_name = TYPE_TAG_NAME (context) != nullptr
			       ? TYPE_TAG_NAME (context)
			       : TYPE_NAME (context);
  std::string name;
  switch (kind)
    {
    case 'f':
      name = std::string ("_vptr$")
	     + (context_name != nullptr ? context_name : "");
      f->field.artificial = 1;
      break;
    case 'b':
      if (context_name == nullptr)
	{
	  raise_complaint (&stabs_book,
			   "C++ abbreviated type name unknown "
			   "at symtab pos %d",
			   r->symnum);
	  name = "FOO";
	}
      else
	name = std::string ("_vb$") + context_name;
      break;
    default:
      raise_complaint (&stabs_book, "invalid C++ abbreviation `%s'", *pp);
      name = "INVALID_CPLUSPLUS_ABBREV";
      break;
    }
  if (**pp != ':')
    {
      raise_complaint (&stabs_book, "invalid C++ abbreviation `%s'", *pp);
      return false;
    }
  (*pp)++;
  f->field.type = read_type (r, pp);
  if (f->field.type == nullptr || **pp != ',')
    return false;
  (*pp)++;
  char *end;
  long bitpos = strtol (*pp, &end, 10);
  if (*end != ';')
    return false;
  *pp = end + 1;
  f->field.name
    = obstack_copy_string (&r->objfile->objfile_obstack, name.c_str ());
  f->field.loc_kind = FIELD_LOC_BITPOS;
  f->field.loc.bitpos = (int32_t) bitpos;
  f->field.bitsize = 0;
  f->visibility = '0';
  return true;
}

/* A group whose newest method has a mangled physical name takes the
   method's own name from it.  */
static void
stabs_name_group_from_physname (stabs_method_group *group)
{
  if (group->overloads.empty ())
    return;
  const char *physname = group->overloads.back ().physname;
  if (physname == nullptr || strncmp (physname, "_Z", 2) != 0)
    return;
  char *method
    = language_names_of (language_cplus).method_part_of_name (physname);
  if (method == nullptr)
    {
      raise_complaint (&stabs_book, "Method has bad physname %s\n", physname);
      return;
    }
  group->name = method;
  mem_free (method);
}

/* A structure or union "sSIZE" with, for C++, its base classes, members,
   methods and virtual-table holder.  */
static struct type *
read_struct_type (struct stabs_reader *r, const char **pp, bool is_union,
		  struct type *t)
{
  struct objfile *objfile = r->objfile;
  char *end;
  long size = strtol (*pp, &end, 10);
  *pp = end;
  struct type *st = t != nullptr ? t : alloc_type (objfile);
  st->main->code = is_union ? TYPE_CODE_UNION : TYPE_CODE_STRUCT;
  /* A cross reference made it a stub: this is the definition.  */
  TYPE_STUB (st) = 0;
  TYPE_LENGTH (st) = (int) size;
  std::vector<stabs_field> fields;
  std::vector<stabs_method_group> methods;
  int n_baseclasses = 0;

  /* Base classes: "!COUNT," then VIRTUAL VISIBILITY OFFSET ',' TYPE ';'
     for each.  */
  if (**pp == '!')
    {
      (*pp)++;
      long count = strtol (*pp, &end, 10);
      if (*end != ',' || count < 0)
	return nullptr;
      *pp = end + 1;
      for (long i = 0; i < count; i++)
	{
	  stabs_field f;
	  memset (&f.field, 0, sizeof f.field);
	  if (**pp == '\0')
	    return nullptr;
	  if (**pp != '0' && **pp != '1')
	    raise_complaint (&stabs_book,
			     "Unknown virtual character `%c' "
			     "for baseclass",
			     **pp);
	  f.is_virtual = **pp == '1';
	  (*pp)++;
	  if (**pp == '\0')
	    return nullptr;
	  f.visibility = **pp;
	  if (f.visibility != '0' && f.visibility != '1'
	      && f.visibility != '2')
	    {
	      raise_complaint (&stabs_book,
			       "Unknown visibility `%c' for "
			       "baseclass",
			       f.visibility);
	      f.visibility = '2';
	    }
	  (*pp)++;
	  long offset = strtol (*pp, &end, 10);
	  if (*end != ',')
	    return nullptr;
	  *pp = end + 1;
	  f.field.type = read_type (r, pp);
	  if (f.field.type == nullptr || **pp != ';')
	    return nullptr;
	  (*pp)++;
	  f.field.loc_kind = FIELD_LOC_BITPOS;
	  f.field.loc.bitpos = (int32_t) offset;
	  /* Named after the base class once its name is known.  */
	  f.field.name = TYPE_TAG_NAME (f.field.type) != nullptr
			   ? TYPE_TAG_NAME (f.field.type)
			 : TYPE_NAME (f.field.type) != nullptr
			   ? TYPE_NAME (f.field.type)
			   : "";
	  fields.push_back (f);
	}
      n_baseclasses = (int) count;
    }

  while (**pp != ';' && **pp != '\0')
    {
      if ((**pp == '$' || **pp == '.') && (*pp)[1] != '_')
	{
	  stabs_field f;
	  memset (&f.field, 0, sizeof f.field);
	  if (!stabs_read_cpp_abbrev (r, pp, &f))
	    return nullptr;
	  fields.push_back (f);
	  continue;
	}
      const char *colon = strchr (*pp, ':');
      if (colon == nullptr)
	return nullptr;
      std::string name (*pp, colon - *pp);
      *pp = colon + 1;
      if (**pp == ':')
	{
	  /* "NAME::" introduces the methods of that name.  */
	  (*pp)++;
	  stabs_method_group group;
	  if (name.compare (0, 5, "__ct_") == 0
	      || name.compare (0, 5, "__dt_") == 0)
	    {
	      /* Constructors and destructors are written once per variant;
		 the complete-object one stands for them all.  */
	      bool base_variant = name.compare (5, 4, "base") == 0;
	      const char *tag
		= TYPE_TAG_NAME (st) != nullptr ? TYPE_TAG_NAME (st) : "";
	      group.name = name[2] == 'c' ? tag : std::string ("~") + tag;
	      if (!stabs_read_method_group (r, pp, st, &group))
		return nullptr;
	      if (base_variant)
		continue;
	    }
	  else
	    {
	      group.name = name;
	      if (!stabs_read_method_group (r, pp, st, &group))
		return nullptr;
	      stabs_name_group_from_physname (&group);
	    }
	  auto it = methods.begin ();
	  while (it != methods.end () && it->name != group.name)
	    ++it;
	  if (it == methods.end ())
	    methods.push_back (group);
	  else
	    it->overloads.insert (it->overloads.end (),
				  group.overloads.begin (),
				  group.overloads.end ());
	  continue;
	}

      stabs_field f;
      memset (&f.field, 0, sizeof f.field);
      f.visibility = stabs_read_visibility (pp);
      struct type *ftype = read_type (r, pp);
      if (ftype == nullptr)
	return nullptr;
      f.field.name
	= obstack_copy_string (&objfile->objfile_obstack, name.c_str ());
      f.field.type = ftype;
      if (**pp == ':')
	{
	  /* A static member: "NAME:/V TYPE:PHYSNAME;".  */
	  (*pp)++;
	  const char *semi = strchr (*pp, ';');
	  if (semi == nullptr)
	    return nullptr;
	  f.field.loc_kind = FIELD_LOC_PHYSNAME;
	  f.field.loc.physname = obstack_copy_string (
	    &objfile->objfile_obstack, std::string (*pp, semi - *pp).c_str ());
	  *pp = semi + 1;
	  fields.push_back (f);
	  continue;
	}
      if (**pp != ',')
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
      f.field.loc_kind = FIELD_LOC_BITPOS;
      f.field.loc.bitpos = (int32_t) bitpos;
      /* A field whose size is its type's is not a bit field.  */
      if (TYPE_LENGTH (ftype) * 8 != (unsigned long) bitsize)
	f.field.bitsize = (unsigned int) bitsize;
      if (name.compare (0, 5, "_vptr") == 0 || name.compare (0, 3, "$vf") == 0)
	{
	  f.field.artificial = 1;
	  f.field.bitsize = 0;
	}
      fields.push_back (f);
    }
  if (**pp == ';')
    (*pp)++;

  /* "~%TYPE;": the class whose table holds the virtual functions.  */
  struct type *vptr_basetype = nullptr;
  if (**pp == '~')
    {
      (*pp)++;
      /* Flags of old compilers for constructors and destructors.  */
      if (**pp == '=' || **pp == '+' || **pp == '-')
	(*pp)++;
      if (**pp == '%')
	{
	  (*pp)++;
	  vptr_basetype = read_type (r, pp);
	  if (vptr_basetype == nullptr || **pp != ';')
	    return nullptr;
	  (*pp)++;
	}
      else if (**pp == ';')
	(*pp)++;
    }

  int nfields = (int) fields.size ();
  TYPE_NFIELDS (st) = nfields;
  TYPE_FIELDS (st) = (struct type_field *) objfile_type_zalloc (
    objfile, fields.size () * sizeof (type_field) + 1);
  for (int i = 0; i < nfields; i++)
    TYPE_FIELDS (st)[i] = fields[i].field;
  TYPE_VPTR_FIELDNO (st) = -1;

  bool need_cplus
    = n_baseclasses > 0 || !methods.empty () || vptr_basetype != nullptr;
  for (const stabs_field &f : fields)
    need_cplus |= f.visibility != '2' || f.field.artificial;
  if (!need_cplus)
    return st;

  type_cplus_part_alloc (st);
  struct type_cplus_part *cp = TYPE_CPLUS_SPECIFIC (st);
  cp->n_baseclasses = (int16_t) n_baseclasses;
  for (int i = 0; i < nfields; i++)
    {
      char v = fields[i].visibility;
      if (v != '0' && v != '1' && v != '2' && v != '9')
	raise_complaint (&stabs_book, "Unknown visibility `%c' for field", v);
      if (fields[i].visibility == '0' || fields[i].field.artificial)
	stabs_set_field_bit (objfile, &cp->private_field_bits, nfields, i);
      else if (fields[i].visibility == '1')
	stabs_set_field_bit (objfile, &cp->protected_field_bits, nfields, i);
      if (fields[i].is_virtual)
	stabs_set_field_bit (objfile, &cp->virtual_field_bits, nfields, i);
    }
  if (!methods.empty ())
    {
      cp->nfn_fields = (int16_t) methods.size ();
      cp->fn_fieldlists = (struct type_method_list *) objfile_type_zalloc (
	objfile, methods.size () * sizeof (struct type_method_list));
      for (size_t k = 0; k < methods.size (); k++)
	{
	  struct type_method_list *list = &cp->fn_fieldlists[k];
	  list->name = obstack_copy_string (&objfile->objfile_obstack,
					    methods[k].name.c_str ());
	  list->length = (int32_t) methods[k].overloads.size ();
	  list->fn_fields = (struct type_method *) objfile_type_zalloc (
	    objfile, list->length * sizeof (struct type_method));
	  memcpy (list->fn_fields, methods[k].overloads.data (),
		  list->length * sizeof (struct type_method));
	}
    }
  if (vptr_basetype != nullptr)
    {
      TYPE_VPTR_BASETYPE (st) = vptr_basetype;
      if (vptr_basetype == st)
	{
	  int fieldno = -1;
	  for (int i = nfields - 1; i >= 0; i--)
	    if (fields[i].field.artificial)
	      {
		fieldno = i;
		break;
	      }
	  TYPE_VPTR_FIELDNO (st) = fieldno;
	  if (fieldno < 0)
	    raise_complaint (&stabs_book,
			     "virtual function table pointer "
			     "not found when defining class `%s'",
			     TYPE_TAG_NAME (st) != nullptr ? TYPE_TAG_NAME (st)
							   : "");
	}
      else
	TYPE_VPTR_FIELDNO (st) = TYPE_VPTR_FIELDNO (vptr_basetype);
    }
  return st;
}

/* Read the enumeration body at *PP ("NAME:VALUE," pairs up to ';', after
   an optional "-...:" part) into T, or a new type of the reader's object
   file when T is null, and advance *PP past it.  Each enumerator also
   becomes a constant symbol of the file's symbols, in the current
   subfile's language; an enumeration without negative values is unsigned.
   Returns the type, or null (*PP where the fault is) for a pair that
   cannot be read.  */
static struct type *
read_enum_type (struct stabs_reader *r, const char **pp, struct type *t)
{
  struct type *et = t != nullptr ? t : alloc_type (r->objfile);
  et->main->code = TYPE_CODE_ENUM;
  TYPE_STUB (et) = 0;
  TYPE_LENGTH (et) = 4;
  std::vector<struct type_field> fields;
  std::vector<struct symbol *> constants;
  bool negative = false;
  /* A leading type part "-...:" is skipped.  */
  if (**pp == '-')
    {
      const char *colon = strchr (*pp, ':');
      if (colon == nullptr)
	return nullptr;
      *pp = colon + 1;
    }
  while (**pp != ';' && **pp != '\0' && **pp != ',')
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
      f.name
	= obstack_copy_string (&r->objfile->objfile_obstack, name.c_str ());
      f.loc_kind = FIELD_LOC_ENUMVAL;
      f.loc.enumval = value;
      negative |= value < 0;
      fields.push_back (f);
      /* Each enumerator is a constant of the unit.  */
      struct symbol *sym = symbol_alloc (r->objfile);
      symbol_set_language (sym,
			   current_subfile != nullptr
			       && current_subfile->language != language_unknown
			     ? current_subfile->language
			     : language_c,
			   &r->objfile->objfile_obstack);
      symbol_store_names (sym, f.name, strlen (f.name), 0, r->objfile);
      sym->aclass_index = LOC_CONST;
      sym->domain = VAR_DOMAIN;
      sym->value.ivalue = value;
      constants.push_back (sym);
    }
  if (**pp == ';')
    (*pp)++;
  for (struct symbol *sym : constants)
    {
      sym->type = et;
      pending_list_add_symbol (sym, &file_symbols);
    }
  TYPE_NFIELDS (et) = (int) fields.size ();
  TYPE_FIELDS (et) = (struct type_field *) objfile_type_zalloc (
    r->objfile, fields.size () * sizeof (type_field) + 1);
  for (size_t i = 0; i < fields.size (); i++)
    TYPE_FIELDS (et)[i] = fields[i];
  if (!negative)
    TYPE_UNSIGNED (et) = 1;
  return et;
}

/* The complaint about a second definition of TYPE
   (`stabs_complain_redefinition').  */
static void
stabs_complain_redefinition (struct type *type)
{
  const char *kind = TYPE_CODE (type) == TYPE_CODE_STRUCT  ? "struct "
		     : TYPE_CODE (type) == TYPE_CODE_UNION ? "union "
		     : TYPE_CODE (type) == TYPE_CODE_ENUM  ? "enum "
							   : "";
  const char *name = TYPE_TAG_NAME (type);
  if (name == nullptr)
    {
      kind = "";
      name = TYPE_NAME (type) != nullptr ? TYPE_NAME (type) : "<unknown>";
    }
  raise_complaint (&stabs_book,
		   "struct/union type gets multiply defined: "
		   "%s%s",
		   kind, name);
}

/* The deepest nesting of type definitions read; crafted strings nest
   without end.  */
enum
{
  MAX_TYPE_DEPTH = 1000
};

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

/* Read the type at *PP ("NUMBER", "NUMBER=DEFINITION" or an anonymous
   definition) and advance *PP past it.  A number alone gives its slot
   (remembered for later when still undefined); a definition fills the
   number's slot with the type its kind letter describes (ranges, Sun
   integers and floats, functions, pointers, qualifiers, references,
   methods, members, structures, unions, enumerations, arrays and cross
   references), "@s" size attributes setting its length.  Returns the type,
   or null for a string it cannot read, for a number defined again inside
   its own definition (with the complaint "couldn't parse type; debugger
   out of date?") and for a definition that leads back to itself.  */
static struct type *
read_type_1 (struct stabs_reader *r, const char **pp)
{
  std::pair<int, int> num;
  if (!stabs_read_type_number (pp, &num))
    {
      /* An anonymous definition.  */
      num = { -1, -1 };
    }
  else if (**pp != '=')
    {
      struct type *t = type_slot (r, num);
      if (TYPE_CODE (t) == TYPE_CODE_UNDEF)
	r->undefined_numbers.push_back ({ num, t });
      return t;
    }
  else
    (*pp)++;

  struct type *slot = nullptr;
  struct type **where = nullptr;
  if (num.first >= 0)
    {
      where = stabs_lookup_type_slot (r, num);
      if (where != nullptr)
	{
	  if (*where == nullptr)
	    *where = alloc_type (r->objfile);
	  slot = *where;
	}
    }
  /* A number defined again inside its own definition would make the
     type part of itself.  */
  if (slot != nullptr)
    for (struct type *t : r->defining)
      if (t == slot)
	{
	  raise_complaint (&stabs_book, "couldn't parse type; debugger out "
					"of date?");
	  return nullptr;
	}
  struct defining_guard
  {
    std::vector<struct type *> &v;
    bool pushed;
    ~defining_guard ()
    {
      if (pushed)
	v.pop_back ();
    }
  } guard{ r->defining, slot != nullptr };
  if (slot != nullptr)
    r->defining.push_back (slot);

  /* Type attributes: "@s64;" gives the size in bits; others are
     skipped.  */
  int type_size = -1;
  while (**pp == '@' && ((*pp)[1] < '0' || (*pp)[1] > '9') && (*pp)[1] != '('
	 && (*pp)[1] != '-')
    {
      const char *semi = strchr (*pp, ';');
      if (semi == nullptr)
	return nullptr;
      if ((*pp)[1] == 's')
	{
	  long size = strtol (*pp + 2, nullptr, 10);
	  if (size > 0)
	    type_size = (int) size;
	}
      *pp = semi + 1;
    }

  char kind = **pp;
  struct type *result = nullptr;
  switch (kind)
    {
    case '(':
    case '-':
    case '0':
    case '1':
    case '2':
    case '3':
    case '4':
    case '5':
    case '6':
    case '7':
    case '8':
    case '9':
      {
	std::pair<int, int> other;
	const char *save = *pp;
	if (stabs_read_type_number (pp, &other) && other == num)
	  {
	    /* "t=t": void.  */
	    result = init_type (TYPE_CODE_VOID, 1, 0, nullptr, r->objfile);
	    break;
	  }
	*pp = save;
	result = read_type (r, pp);
	/* A built-in number in a definition ends with ';'.  */
	if (kind == '-' && **pp == ';')
	  (*pp)++;
	break;
      }
    case 'r':
      (*pp)++;
      result = read_range_type (r, pp, num, type_size);
      break;
    case 'S':
      (*pp)++;
      result = read_type (r, pp);
      if (result != nullptr)
	result = set_type_create (nullptr, result);
      break;
    case 'b':
      {
	/* A Sun integer: "bs" or "bu", an optional 'c' or 'b', then the
	   byte count, an offset and the bit count.  */
	(*pp)++;
	char sign = **pp;
	if (sign != 's' && sign != 'u')
	  return nullptr;
	(*pp)++;
	bool boolean = false;
	if (**pp == 'c')
	  (*pp)++;
	else if (**pp == 'b')
	  {
	    boolean = true;
	    (*pp)++;
	  }
	int bits;
	stabs_read_number (pp, ';', &bits, 0);
	if (bits != 0)
	  return nullptr;
	stabs_read_number (pp, ';', &bits, 0);
	if (bits != 0)
	  return nullptr;
	long nbits = stabs_read_number (pp, 0, &bits, 0);
	if (bits != 0)
	  return nullptr;
	if (**pp == ';')
	  (*pp)++;
	if (nbits == 0)
	  result = init_type (TYPE_CODE_VOID, 1, 0, nullptr, r->objfile);
	else
	  result = init_type (
	    boolean ? TYPE_CODE_BOOL : TYPE_CODE_INT, (int) (nbits + 7) / 8,
	    sign == 'u' ? TYPE_FLAG_UNSIGNED : 0, nullptr, r->objfile);
	break;
      }
    case 'R':
      {
	/* A Sun floating type: "RDETAILS;BYTES;".  */
	(*pp)++;
	int bits;
	long details = stabs_read_number (pp, ';', &bits, 0);
	if (bits != 0)
	  return nullptr;
	long bytes = stabs_read_number (pp, ';', &bits, 0);
	if (bits != 0 || bytes <= 0)
	  return nullptr;
	if (details == 3 || details == 4 || details == 5)
	  result = stabs_complex_type (
	    r->objfile, (int) bytes, nullptr,
	    stabs_float_type (r->objfile, (int) bytes / 2, nullptr));
	else
	  result = stabs_float_type (r->objfile, (int) bytes, nullptr);
	break;
      }
    case 'g':
      {
	/* A prototyped function: the return type, then the argument types
	   up to '#'.  */
	(*pp)++;
	struct type *ret = read_type (r, pp);
	if (ret == nullptr)
	  return nullptr;
	std::vector<struct type *> args;
	while (**pp != '#' && **pp != '\0')
	  {
	    struct type *arg = read_type (r, pp);
	    if (arg == nullptr)
	      return nullptr;
	    args.push_back (arg);
	  }
	if (**pp == '#')
	  (*pp)++;
	else
	  raise_complaint (&stabs_book,
			   "Prototyped function type didn't "
			   "end arguments with `#':\n%s",
			   *pp);
	if (args.size () == 1 && TYPE_CODE (args[0]) == TYPE_CODE_VOID)
	  args.clear ();
	result = lookup_function_type_with_arguments (ret, (int) args.size (),
						      args.data ());
	break;
      }
    case '*':
      (*pp)++;
      result = read_type (r, pp);
      if (result != nullptr)
	result = pointer_type_to (result);
      break;
    case 'k':
    case 'B':
      {
	(*pp)++;
	struct type *target = read_type (r, pp);
	if (target == nullptr)
	  return nullptr;
	/* A placeholder nobody defined yet becomes the variant itself.  */
	struct type *storage = slot != nullptr && slot != target
				   && TYPE_CODE (slot) == TYPE_CODE_UNDEF
				   && TYPE_CHAIN (slot) == slot
				 ? slot
				 : nullptr;
	result = make_cv_type (kind == 'k' || TYPE_CONST (target),
			       kind == 'B' || TYPE_VOLATILE (target), target,
			       storage != nullptr ? &storage : nullptr);
	break;
      }
    case '&':
      (*pp)++;
      result = read_type (r, pp);
      if (result != nullptr)
	result = reference_type_to (result);
      break;
    case '#':
      {
	/* A method type: "#DOMAIN,RETURN{,ARG};" or "##RETURN;".  */
	(*pp)++;
	struct type *domain = nullptr, *ret;
	std::vector<struct type *> args;
	if (**pp == '#')
	  {
	    (*pp)++;
	    ret = read_type (r, pp);
	  }
	else
	  {
	    domain = read_type (r, pp);
	    if (domain == nullptr || **pp != ',')
	      return nullptr;
	    (*pp)++;
	    ret = read_type (r, pp);
	    while (ret != nullptr && **pp == ',')
	      {
		(*pp)++;
		struct type *arg = read_type (r, pp);
		if (arg == nullptr)
		  return nullptr;
		args.push_back (arg);
	      }
	  }
	if (ret == nullptr || **pp != ';')
	  return nullptr;
	(*pp)++;
	/* A list that ends in void takes no more arguments.  */
	bool varargs = true;
	if (!args.empty () && TYPE_CODE (args.back ()) == TYPE_CODE_VOID)
	  {
	    args.pop_back ();
	    varargs = false;
	  }
	if (args.empty () && domain == nullptr)
	  varargs = false;
	struct type_field *fields = (struct type_field *) objfile_type_zalloc (
	  r->objfile, (args.size () + 1) * sizeof (type_field));
	for (size_t i = 0; i < args.size (); i++)
	  {
	    fields[i].type = args[i];
	    /* The first argument is the object the method works on.  */
	    fields[i].artificial = i == 0 && domain != nullptr;
	  }
	result = alloc_type (r->objfile);
	type_set_method (result, domain, ret, fields, (int) args.size (),
			 varargs);
	/* "##RETURN;" leaves the class and the arguments to the method's
	   physical name.  */
	if (domain == nullptr)
	  TYPE_STUB (result) = 1;
	break;
      }
    case '@':
      {
	/* A pointer to member: "@DOMAIN,MEMBER".  */
	(*pp)++;
	struct type *domain = read_type (r, pp);
	if (domain == nullptr || **pp != ',')
	  return nullptr;
	(*pp)++;
	struct type *member = read_type (r, pp);
	if (member == nullptr)
	  return nullptr;
	result = TYPE_CODE (member) == TYPE_CODE_METHOD
		   ? method_pointer_type_to (member)
		   : member_pointer_type_to (member, domain);
	break;
      }
    case 'f':
      (*pp)++;
      result = read_type (r, pp);
      if (result != nullptr)
	result = function_type_returning (result);
      break;
    case 's':
    case 'u':
      (*pp)++;
      if (slot != nullptr && TYPE_CODE (slot) != TYPE_CODE_UNDEF
	  && !TYPE_STUB (slot))
	{
	  /* The number already names a complete type: keep it, and read
	     past the second definition.  */
	  stabs_complain_redefinition (slot);
	  if (read_struct_type (r, pp, kind == 'u', nullptr) == nullptr)
	    return nullptr;
	  return slot;
	}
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
	if (!stabs_read_type_number (pp, &index) || **pp != ';')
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
	if (which == '\0')
	  return nullptr;
	if (which != 's' && which != 'u' && which != 'e')
	  raise_complaint (&stabs_book,
			   "Unrecognized cross-reference type "
			   "`%c'",
			   which);
	(*pp)++;
	const char *colon = strchr (*pp, ':');
	if (colon == nullptr)
	  return nullptr;
	std::string name (*pp, colon - *pp);
	*pp = colon + 1;
	struct type *t = slot != nullptr ? slot : alloc_type (r->objfile);
	t->main->code = which == 'u'   ? TYPE_CODE_UNION
			: which == 'e' ? TYPE_CODE_ENUM
				       : TYPE_CODE_STRUCT;
	TYPE_TAG_NAME (t)
	  = obstack_copy_string (&r->objfile->objfile_obstack, name.c_str ());
	TYPE_STUB (t) = 1;
	r->undefined_types.push_back (t);
	return t;
      }
    default:
      return nullptr;
    }
  if (result == nullptr)
    return nullptr;
  if (slot != nullptr && slot != result)
    {
      /* A type that leads back to the number being defined ("1=*1")
	 would have no end: crafted strings do that.  */
      struct type *t = result;
      for (int steps = 0; t != nullptr && steps < MAX_TYPE_DEPTH; steps++)
	{
	  if (t == slot || t->main == slot->main)
	    return nullptr;
	  t = TYPE_TARGET_TYPE (t);
	}
    }
  if (type_size > 0 && slot != nullptr
      && TYPE_INSTANCE_FLAGS (slot) == TYPE_INSTANCE_FLAGS (result))
    {
      /* The size attribute overrides the length of the definition.  */
      if (slot != result)
	{
	  replace_type (slot, result);
	  /* A sized copy of another type is a type of its own.  */
	  TYPE_NAME (slot) = nullptr;
	  TYPE_TAG_NAME (slot) = nullptr;
	}
      TYPE_LENGTH (slot) = (type_size + 7) / 8;
      return slot;
    }
  if (slot != nullptr && slot != result)
    {
      if (TYPE_INSTANCE_FLAGS (slot) != TYPE_INSTANCE_FLAGS (result))
	{
	  /* A qualified variant cannot take over the placeholder's shared
	     part: the number names the variant itself.  */
	  if (TYPE_CODE (slot) == TYPE_CODE_UNDEF)
	    *where = result;
	  return result;
	}
      replace_type (slot, result);
      return slot;
    }
  return result;
}

/* Register symbols: the stab's register number in the architecture's
   numbering (`stabs_register_number').  */
static int
stab_register_number (struct symbol *sym, struct kezarch *arch)
{
  int regno = kezarch_stab_reg_to_regnum (arch, (int) sym->value.ivalue);
  int count = kezarch_num_regs (arch) + kezarch_num_pseudo_regs (arch);
  if (regno < 0 || regno >= count)
    {
      raise_complaint (&stabs_book,
		       "register number %d too large (max %d) "
		       "in symbol %s",
		       regno, count - 1, symbol_print_name (sym));
      regno = kezarch_sp_regnum (arch);
    }
  return regno;
}

static const struct symbol_regnum_ops stab_register_funcs
  = { stab_register_number };

/* The symbol class indexes of register variables and of parameters whose
   address is in a register, made once.  */
static int stab_register_class = -1;
static int stab_regparm_addr_class = -1;

static int
stab_register_index (void)
{
  if (stab_register_class < 0)
    stab_register_class
      = register_symbol_register_impl (LOC_REGISTER, &stab_register_funcs);
  return stab_register_class;
}

static int
stab_regparm_addr_index (void)
{
  if (stab_regparm_addr_class < 0)
    stab_regparm_addr_class
      = register_symbol_register_impl (LOC_REGPARM_ADDR, &stab_register_funcs);
  return stab_regparm_addr_class;
}

/* The error type of a type string that cannot be read.  */
static struct type *
stabs_error_type (struct objfile *objfile)
{
  raise_complaint (&stabs_book, "couldn't parse type; debugger out of "
				"date?");
  return objfile_builtin_types (objfile)->error_type;
}

/* The value of a constant stab "NAME:c=..." at P into SYM; false when it
   is malformed.  */
static bool
stabs_read_constant (struct stabs_reader *r, const char *p, struct symbol *sym)
{
  struct objfile *objfile = r->objfile;
  const struct objfile_builtin_type_set *bt = objfile_builtin_types (objfile);
  if (*p != '=')
    return false;
  p++;
  char kind = *p++;
  switch (kind)
    {
    case 'r':
      {
	/* A real, in the target format of `double'.  */
	double d = strtod (p, nullptr);
	struct type *dbl = bt->double_type;
	kez_byte *bytes = (kez_byte *) obstack_alloc (
	  &objfile->objfile_obstack, TYPE_LENGTH (dbl));
	double_to_typed_bytes (bytes, dbl, d);
	sym->type = dbl;
	sym->value.bytes = bytes;
	sym->aclass_index = LOC_CONST_BYTES;
	return true;
      }
    case 'i':
    case 'c':
      sym->type = kind == 'i' ? bt->long_type : bt->char_type;
      sym->value.ivalue = strtol (p, nullptr, 10);
      sym->aclass_index = LOC_CONST;
      return true;
    case 'e':
      {
	/* An enumerator "e TYPE , VALUE".  */
	struct type *t = read_type (r, &p);
	if (t == nullptr || *p != ',')
	  return false;
	sym->type = t;
	sym->value.ivalue = strtol (p + 1, nullptr, 10);
	sym->aclass_index = LOC_CONST;
	return true;
      }
    case 's':
      {
	/* A quoted string; a backslash before the quote stands for the
	   quote.  */
	char quote = *p++;
	if (quote != '\'' && quote != '"')
	  return false;
	std::string text;
	while (*p != quote)
	  {
	    if (*p == '\0')
	      return false;
	    if (*p == '\\' && p[1] == quote)
	      p++;
	    text += *p++;
	  }
	kez_byte *bytes = (kez_byte *) obstack_alloc (
	  &objfile->objfile_obstack, text.size () + 1);
	memcpy (bytes, text.c_str (), text.size () + 1);
	sym->type = array_type_for_range (bt->char_type, 0,
					  (LONGEST) text.size () - 1);
	sym->value.bytes = bytes;
	sym->aclass_index = LOC_CONST_BYTES;
	return true;
      }
    default:
      return false;
    }
}

/* The parameter types ";TYPE;TYPE..." of a function stab after its
   return type at *PP: the prototyped function type, or null when there
   are none.  */
static struct type *
stabs_read_function_parameters (struct stabs_reader *r, const char **pp,
				struct type *return_type)
{
  if (**pp != ';')
    return nullptr;
  std::vector<struct type *> params;
  bool varargs = false;
  while (**pp == ';')
    {
      (*pp)++;
      if ((*pp)[0] == '0' && (*pp)[1] == '\0')
	{
	  varargs = true;
	  break;
	}
      struct type *t = read_type (r, pp);
      if (t == nullptr)
	break;
      if (TYPE_CODE (t) == TYPE_CODE_VOID)
	t = objfile_builtin_types (r->objfile)->int_type;
      params.push_back (t);
    }
  struct type *ftype = lookup_function_type_with_arguments (
    return_type, (int) params.size (), params.data ());
  TYPE_PROTOTYPED (ftype) = 1;
  if (varargs)
    TYPE_VARARGS (ftype) = 1;
  return ftype;
}

/* Make the symbol of a stab string "NAME:DESCRIPTOR TYPE"
   (`stabs_define_symbol').  */
static struct symbol *
define_symbol (struct stabs_reader *r, const char *string, CORE_ADDR value,
	       int stab_type, struct pending **)
{
  const char *colon = strchr (string, ':');
  /* C++ qualified names hold "::" pairs before the descriptor's ':'.  */
  while (colon != nullptr && colon[1] == ':')
    {
      colon = strchr (colon + 2, ':');
      if (colon == nullptr)
	{
	  raise_complaint (&stabs_book, "Bad stabs string '%s'", string);
	  return nullptr;
	}
    }
  if (colon == nullptr)
    return nullptr;
  bool nameless = colon == string || (colon == string + 1 && *string == ' ');
  std::string name (string, colon - string);
  const char *p = colon + 1;
  char desc = *p;
  if ((desc >= '0' && desc <= '9') || desc == '(' || desc == '-')
    desc = 'l';
  else if (desc != '\0')
    p++;

  struct objfile *objfile = r->objfile;
  struct symbol *sym = symbol_alloc (objfile);
  enum language language = current_subfile != nullptr
			       && current_subfile->language != language_unknown
			     ? current_subfile->language
			     : language_c;
  symbol_set_language (sym, language, &objfile->objfile_obstack);
  if (nameless)
    name.clear ();
  /* Names the C++ compilers of old made with their marker characters.  */
  if (!name.empty () && (name[0] == '$' || name[0] == '.'))
    switch (string[1])
      {
      case 't':
	name = "this";
	break;
      case 'e':
	name = "eh_throw";
	break;
      case 'v':
      case '_':
	break;
      default:
	raise_complaint (&stabs_book, "Unknown C++ symbol name `%s'", string);
	break;
      }
  symbol_store_names (sym, name.c_str (), name.size (), 1, objfile);
  sym->domain = VAR_DOMAIN;

  /* Read the symbol's type, the error type when it cannot be read.  */
  auto read_symbol_type = [&] () {
    struct type *t = read_type (r, &p);
    return t != nullptr ? t : stabs_error_type (objfile);
  };

  switch (desc)
    {
    case 'c':
      if (!stabs_read_constant (r, p, sym))
	{
	  sym->type = stabs_error_type (objfile);
	  sym->aclass_index = LOC_CONST;
	  sym->value.ivalue = 0;
	}
      pending_list_add_symbol (sym, &file_symbols);
      return sym;

    case 'F':
    case 'f':
      /* Only a function entry opens the block a function symbol needs.  */
      if (stab_type != N_FUN)
	{
	  raise_complaint (&stabs_book,
			   "function stab \"%s\" outside a "
			   "function entry",
			   string);
	  return nullptr;
	}
      {
	struct type *type = read_symbol_type ();
	struct type *ftype = stabs_read_function_parameters (r, &p, type);
	if (ftype == nullptr)
	  ftype = TYPE_CODE (type) == TYPE_CODE_FUNC
		    ? type
		    : function_type_returning (type);
	sym->type = ftype;
	sym->aclass_index = LOC_BLOCK;
	sym->value.address = value;
	sym->section = objfile->sect_index_text;
	pending_list_add_symbol (sym, desc == 'F' ? &global_symbols
						  : &file_symbols);
	return sym;
      }

    case 'p':
      {
	bool pointer_to_function = *p == 'F';
	if (pointer_to_function)
	  p++;
	struct type *type = read_symbol_type ();
	sym->type = pointer_to_function
		      ? pointer_type_to (function_type_returning (type))
		      : type;
	sym->aclass_index = LOC_ARG;
	sym->is_argument = 1;
	sym->value.ivalue = (LONGEST) (int32_t) value;
	pending_list_add_symbol (sym, &local_symbols);
	return sym;
      }

    case 'P':
      if (stab_type == N_FUN)
	{
	  /* A prototype: its types are read, nothing is filed.  */
	  read_symbol_type ();
	  return nullptr;
	}
      /* Fall through.  */
    case 'R':
    case 'r':
      sym->type = read_symbol_type ();
      sym->aclass_index = stab_register_index ();
      sym->is_argument = desc != 'r';
      sym->value.ivalue = (LONGEST) value;
      pending_list_add_symbol (
	sym, desc != 'r' || within_function ? &local_symbols : &file_symbols);
      return sym;

    case 'a':
      sym->type = read_symbol_type ();
      sym->aclass_index = stab_regparm_addr_index ();
      sym->is_argument = 1;
      sym->value.ivalue = (LONGEST) value;
      pending_list_add_symbol (sym, &local_symbols);
      return sym;

    case 'v':
      sym->type = read_symbol_type ();
      sym->aclass_index = LOC_REF_ARG;
      sym->is_argument = 1;
      sym->value.ivalue = (LONGEST) (int32_t) value;
      pending_list_add_symbol (sym, &local_symbols);
      return sym;

    case 'C':
      sym->type = read_symbol_type ();
      sym->aclass_index = LOC_LABEL;
      sym->value.address = value + r->text_offset;
      pending_list_add_symbol (sym, &local_symbols);
      return sym;

    case 'l':
    case 's':
    case 'X':
      sym->type = read_symbol_type ();
      sym->aclass_index = LOC_LOCAL;
      sym->value.ivalue = (LONGEST) (int32_t) value;
      pending_list_add_symbol (sym, &local_symbols);
      return sym;

    case 'G':
      {
	sym->type = read_symbol_type ();
	sym->aclass_index = LOC_STATIC;
	struct bound_minimal_symbol msym
	  = minsym_lookup_by_name (name.c_str (), nullptr, objfile);
	if (msym.minsym != nullptr)
	  sym->value.address = bound_minsym_address (msym);
	else
	  /* Looked up by name when it is used.  */
	  sym->aclass_index = LOC_UNRESOLVED;
	pending_list_add_symbol (sym, &global_symbols);
	return sym;
      }

    case 'S':
    case 'V':
      sym->type = read_symbol_type ();
      sym->aclass_index = LOC_STATIC;
      sym->value.address = value + r->data_offset;
      pending_list_add_symbol (
	sym, desc == 'V' && within_function ? &local_symbols : &file_symbols);
      return sym;

    case 't':
    case 'T':
      {
	bool tag_and_typedef = desc == 'T' && *p == 't';
	if (tag_and_typedef)
	  p++;
	struct type *type = read_symbol_type ();
	/* A nameless type definition only numbers its type.  */
	if (nameless)
	  return nullptr;
	sym->type = type;
	sym->aclass_index = LOC_TYPEDEF;
	if (desc == 'T')
	  {
	    sym->domain = STRUCT_DOMAIN;
	    if (TYPE_TAG_NAME (type) == nullptr)
	      TYPE_TAG_NAME (type) = sym->linkage_name;
	  }
	else if (TYPE_NAME (type) == nullptr
		 && ((TYPE_CODE (type) != TYPE_CODE_PTR
		      || name == "__vtbl_ptr_type")
		     && TYPE_CODE (type) != TYPE_CODE_FUNC))
	  TYPE_NAME (type) = sym->linkage_name;
	if (desc == 'T' && TYPE_HAS_OWN_CPLUS (type))
	  {
	    /* Base classes are named after their types.  */
	    for (int i = 0; i < TYPE_N_BASECLASSES (type); i++)
	      if (*TYPE_FIELD_NAME (type, i) == '\0')
		{
		  struct type *base = TYPE_FIELD_TYPE (type, i);
		  if (TYPE_TAG_NAME (base) != nullptr)
		    TYPE_FIELD_NAME (type, i) = TYPE_TAG_NAME (base);
		  else if (TYPE_NAME (base) != nullptr)
		    TYPE_FIELD_NAME (type, i) = TYPE_NAME (base);
		}
	  }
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
      }

    default:
      raise_complaint (&stabs_book, "unknown symbol descriptor `%c'", desc);
      sym->type = stabs_error_type (objfile);
      sym->aclass_index = LOC_CONST;
      sym->value.ivalue = 0;
      pending_list_add_symbol (sym, &file_symbols);
      return sym;
    }
}

/* The stab section SECT of OBJFILE with its relocations applied (kept in
   BUF) or mapped as it stands; null when it cannot be read.  */
static const kez_byte *
stabs_section_contents (struct objfile *objfile, asection *sect,
			std::vector<kez_byte> &buf, bfd_size_type *size)
{
  *size = bfd_section_size (sect);
  if (*size == 0)
    return nullptr;
  if ((bfd_section_flags (sect) & SEC_RELOC) != 0)
    {
      /* A damaged file's section can claim more bytes than the file
	 holds; relocating writes as much as the section's allocation
	 size.  */
      bfd *abfd = objfile->obfd;
      const bfd_size_type room = std::max<bfd_size_type> (
	*size, bfd_get_section_alloc_size (abfd, sect));
      const ufile_ptr file_size = bfd_get_file_size (abfd);
      if (file_size != 0 && room > file_size)
	return nullptr;
      buf.resize (room);
      if (symfile_relocate_debug_section (objfile, sect, buf.data ())
	    == nullptr
	  && !bfd_get_section_contents (objfile->obfd, sect, buf.data (), 0,
					*size))
	return nullptr;
      return buf.data ();
    }
  return kez_bfd_map_section (sect, size);
}

/* The ".stabstr" strings of OBJFILE; raises an error when there are
   none.  */
static const char *
stabs_string_table (struct objfile *objfile, bfd_size_type *size)
{
  asection *strsect = bfd_get_section_by_name (objfile->obfd, ".stabstr");
  if (strsect == nullptr)
    raise_error ("The debugging information in `%s' is corrupted.\nThe "
		 "file has a `.stabs' section, but no `.stabstr' section.",
		 objfile_name (objfile));
  *size = bfd_section_size (strsect);
  if (*size == 0)
    return nullptr;
  return (const char *) kez_bfd_map_section (strsect, size);
}

static struct stab_entry
stabs_decode_entry (bfd *abfd, const kez_byte *e)
{
  struct stab_entry s;
  s.strx = bfd_get_32 (abfd, e);
  s.type = e[4];
  s.desc = (int) bfd_get_16 (abfd, e + 6);
  s.value = bfd_get_32 (abfd, e + 8);
  return s;
}

static CORE_ADDR
stabs_text_offset (struct objfile *objfile)
{
  return objfile->sect_index_text >= 0
	   ? objfile_section_offset (objfile, objfile->sect_index_text)
	   : 0;
}

static CORE_ADDR
stabs_data_offset (struct objfile *objfile)
{
  return objfile->sect_index_data >= 0
	   ? objfile_section_offset (objfile, objfile->sect_index_data)
	   : 0;
}

/* The state of the second pass over one unit: the open function and
   the directory of the unit.  */
struct stabs_unit_state
{
  bool unit_open = false;
  struct symbol *function = nullptr;
  CORE_ADDR function_start = 0;
  std::string directory;
  int previous_type = -1;
  /* Whether the open function has line entries.  */
  bool line_seen = false;
  /* The N_BINCL entries not yet closed by N_EINCL.  */
  int include_depth = 0;
  /* Block addresses are addresses, not offsets from their function (the
     stabs that ECOFF symbolic information encapsulates).  */
  bool blocks_absolute = false;
};

/* Where a block boundary of VALUE lies.  */
static CORE_ADDR
stabs_block_address (const struct stabs_reader *r,
		     const struct stabs_unit_state *u, CORE_ADDR value)
{
  return u->blocks_absolute ? value + r->text_offset
			    : u->function_start + value;
}

/* Structures, unions and enums still stubs at the end of a unit take the
   definition of the same tag among the unit's file-level symbols.  */
static void
stabs_fix_up_undefined_types (struct stabs_reader *r)
{
  for (struct type *t : r->undefined_types)
    {
      if (!TYPE_STUB (t))
	continue;
      const char *tag = TYPE_TAG_NAME (t);
      if (tag == nullptr)
	{
	  raise_complaint (&stabs_book, "need a type name");
	  continue;
	}
      for (struct pending *p = file_symbols; p != nullptr; p = p->next)
	for (int i = 0; i < p->nsyms; i++)
	  {
	    struct symbol *sym = p->symbol[i];
	    if (sym->aclass_index != LOC_TYPEDEF
		|| sym->domain != STRUCT_DOMAIN)
	      continue;
	    struct type *def = sym->type;
	    if (def == t || TYPE_STUB (def) || TYPE_CODE (def) != TYPE_CODE (t)
		|| TYPE_TAG_NAME (def) == nullptr
		|| strcmp (TYPE_TAG_NAME (def), tag) != 0)
	      continue;
	    replace_type (t, def);
	  }
    }
  r->undefined_types.clear ();

  /* Numbers whose slot now holds another type than the one handed out
     before the definition.  */
  for (auto &pending : r->undefined_numbers)
    {
      struct type **slot = stabs_lookup_type_slot (r, pending.first);
      struct type *t = pending.second;
      if (slot == nullptr || *slot == nullptr || *slot == t
	  || TYPE_CODE (*slot) == TYPE_CODE_UNDEF
	  || TYPE_CODE (t) != TYPE_CODE_UNDEF)
	continue;
      t->instance_flags = (*slot)->instance_flags;
      *t->main = *(*slot)->main;
      t->length = (*slot)->length;
    }
  r->undefined_numbers.clear ();
}

/* Close the open function at END: its block gets the locals and blocks
   collected since it started.  Stabs without an end-of-function entry
   end a function where the next one or the unit starts.  */
static void
stabs_finish_function (struct stabs_reader *r, struct stabs_unit_state *u,
		       CORE_ADDR end)
{
  if (u->function == nullptr)
    return;
  while (context_stack_depth > 1)
    pop_context ();
  if (context_stack_depth == 1)
    {
      struct context_stack *ctx = pop_context ();
      if (end <= ctx->start_addr)
	end = ctx->start_addr + 1;
      block_finish (ctx->name, &local_symbols, ctx->old_blocks,
		    ctx->start_addr, end, r->objfile);
      local_symbols = ctx->locals;
    }
  u->function = nullptr;
  within_function = 0;
}

/* N_BCOMM: a common block NAME starts; its members follow
   (`stabs_common_block_start').  */
static void
stabs_common_block_start (struct stabs_reader *r, const char *name)
{
  if (r->common_block_open)
    raise_complaint (&stabs_book, "Invalid symbol data: common block "
				  "within common block");
  r->common_block_open = true;
  r->common_block_name = name;
  r->common_block_list = local_symbols;
  r->common_block_count = local_symbols != nullptr ? local_symbols->nsyms : 0;
}

/* N_ECOMM: the members filed since N_BCOMM hold offsets into the block,
   which become addresses from the block's minimal symbol
   (`stabs_common_block_end').  */
static void
stabs_common_block_end (struct stabs_reader *r)
{
  if (!r->common_block_open)
    {
      raise_complaint (&stabs_book, "ECOMM symbol unmatched by BCOMM");
      return;
    }
  r->common_block_open = false;
  std::vector<struct symbol *> members;
  for (struct pending *p = local_symbols; p != nullptr; p = p->next)
    {
      int first = p == r->common_block_list ? r->common_block_count : 0;
      for (int i = first; i < p->nsyms; i++)
	members.push_back (p->symbol[i]);
      if (p == r->common_block_list)
	break;
    }
  struct bound_minimal_symbol msym = minsym_lookup_by_name (
    r->common_block_name.c_str (), nullptr, r->objfile);
  for (struct symbol *sym : members)
    {
      if (sym->aclass_index != LOC_STATIC)
	continue;
      if (msym.minsym == nullptr)
	{
	  raise_complaint (&stabs_book,
			   "%s: common block `%s' from "
			   "global_sym_chain unresolved",
			   objfile_name (r->objfile),
			   r->common_block_name.c_str ());
	  sym->aclass_index = LOC_UNRESOLVED;
	  continue;
	}
      /* The member's value is its offset in the block.  */
      sym->value.address
	= bound_minsym_address (msym) + (sym->value.address - r->data_offset);
    }
}

/* Hand one debugging entry of the unit being expanded to the symtab
   builder.  */
static void
process_one_symbol (struct stabs_reader *r, struct stabs_unit_state *u,
		    const struct stab_entry &s, const char *name)
{
  struct objfile *objfile = r->objfile;
  switch (s.type)
    {
    case N_SO:
      stabs_finish_function (r, u, s.value + r->text_offset);
      if (*name == '\0')
	{
	  if (u->unit_open)
	    {
	      stabs_fix_up_undefined_types (r);
	      end_symtab (s.value + r->text_offset, objfile,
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
	{
	  stabs_fix_up_undefined_types (r);
	  end_symtab (s.value + r->text_offset, objfile,
		      objfile->sect_index_text);
	}
      buildsym_init ();
      symtab_build_start (
	name, u->directory.empty () ? nullptr : u->directory.c_str (),
	s.value + r->text_offset);
      subfile_set_debug_format ("stabs");
      u->unit_open = true;
      u->include_depth = 0;
      r->types.clear ();
      r->unit_header_files.assign (1, 0);
      break;

    case N_SOL:
      if (u->unit_open)
	{
	  subfile_start (name, u->directory.empty () ? nullptr
						     : u->directory.c_str ());
	  subfile_set_debug_format ("stabs");
	}
      break;

    case N_BINCL:
      if (!u->unit_open || current_subfile == nullptr)
	break;
      subfile_stack_push ();
      u->include_depth++;
      r->info->header_files.push_back ({ name, s.value, {} });
      r->unit_header_files.push_back ((int) r->info->header_files.size () - 1);
      subfile_start (name,
		     u->directory.empty () ? nullptr : u->directory.c_str ());
      subfile_set_debug_format ("stabs");
      break;

    case N_EINCL:
      if (u->include_depth == 0)
	raise_complaint (&stabs_book,
			 "N_EINCL without N_BINCL at symtab "
			 "pos %d",
			 r->symnum);
      else if (u->unit_open)
	{
	  u->include_depth--;
	  char *previous = subfile_stack_pop ();
	  if (previous != nullptr)
	    subfile_start (previous, u->directory.empty ()
				       ? nullptr
				       : u->directory.c_str ());
	}
      break;

    case N_EXCL:
      {
	if (!u->unit_open)
	  break;
	/* The newest version of the header with this name and
	   instance.  */
	std::vector<stabs_header_file> &headers = r->info->header_files;
	size_t i = headers.size ();
	while (i > 0
	       && !(headers[i - 1].instance == s.value
		    && headers[i - 1].name == name))
	  i--;
	if (i == 0)
	  {
	    raise_complaint (&stabs_book,
			     "\"repeated\" header file %s not "
			     "previously seen, at symtab pos %d",
			     name, r->symnum);
	    /* Keep the file numbers of later headers in step.  */
	    headers.push_back ({ name, s.value, {} });
	    i = headers.size ();
	  }
	r->unit_header_files.push_back ((int) i - 1);
	break;
      }

    case N_FUN:
      if (!u->unit_open)
	break;
      if (*name == '\0')
	{
	  /* The end of the function: its size.  A line 0 ends the range
	     of its last line.  */
	  if (u->line_seen && current_subfile != nullptr)
	    subfile_record_line (current_subfile, 0,
				 u->function_start + s.value);
	  u->line_seen = false;
	  stabs_finish_function (r, u, u->function_start + s.value);
	  break;
	}
      u->line_seen = false;
      if (u->function != nullptr && context_stack_depth > 1)
	raise_complaint (&stabs_book,
			 "unmatched N_LBRAC before symtab pos "
			 "%d",
			 r->symnum);
      stabs_finish_function (r, u, s.value + r->text_offset);
      u->function_start = s.value + r->text_offset;
      u->function
	= define_symbol (r, name, u->function_start, s.type, nullptr);
      if (u->function != nullptr)
	{
	  struct context_stack *ctx
	    = context_stack_push (0, u->function_start);
	  ctx->name = u->function;
	  within_function = 1;
	}
      break;

    case N_LBRAC:
      if (u->unit_open && u->function != nullptr)
	context_stack_push (s.desc, stabs_block_address (r, u, s.value));
      break;

    case N_RBRAC:
      {
	if (!u->unit_open || u->function == nullptr
	    || context_stack_depth <= 1)
	  {
	    raise_complaint (&stabs_book,
			     "N_LBRAC/N_RBRAC symbol mismatch "
			     "at symtab pos %d",
			     r->symnum);
	    break;
	  }
	struct context_stack *ctx = pop_context ();
	if (ctx->depth != s.desc)
	  raise_complaint (&stabs_book,
			   "N_LBRAC/N_RBRAC symbol mismatch "
			   "at symtab pos %d",
			   r->symnum);
	/* The compiler puts a block's variables before its N_LBRAC: they
	   are the ones the context saved.  */
	if (local_symbols != nullptr)
	  raise_complaint (&stabs_book,
			   "misplaced N_LBRAC entry; "
			   "discarding local symbols which have no "
			   "enclosing block");
	local_symbols = ctx->locals;
	if (context_stack_depth > 1 && local_symbols != nullptr)
	  {
	    CORE_ADDR end = stabs_block_address (r, u, s.value);
	    CORE_ADDR start = ctx->start_addr;
	    if (start > end)
	      {
		raise_complaint (&stabs_book, "block start larger than block "
					      "end");
		start = end;
	      }
	    block_finish (nullptr, &local_symbols, ctx->old_blocks, start, end,
			  objfile);
	    local_symbols = nullptr;
	  }
	break;
      }

    case N_SLINE:
      if (u->unit_open && current_subfile != nullptr)
	{
	  subfile_record_line (current_subfile, s.desc,
			       u->function != nullptr
				 ? u->function_start + s.value
				 : s.value + r->text_offset);
	  u->line_seen |= u->function != nullptr;
	}
      break;

    case N_STSYM:
    case N_LCSYM:
    case N_ROSYM:
    case N_DSLINE:
    case N_BSLINE:
      /* Statics: the sections move together in the files read here.  */
      if (u->unit_open)
	define_symbol (r, name, s.value, s.type, nullptr);
      break;

    case N_ENTRY:
      if (u->unit_open)
	define_symbol (r, name, s.value + r->text_offset, s.type, nullptr);
      break;

    case N_MAIN:
      if (*name != '\0')
	objfile_main_name_set (objfile, name, language_unknown);
      break;

    case N_BCOMM:
      if (u->unit_open)
	stabs_common_block_start (r, name);
      break;

    case N_ECOMM:
      if (u->unit_open)
	stabs_common_block_end (r);
      break;

    case N_OPT:
    case N_OBJ:
    case N_PATCH:
    case N_ENDM:
    case N_ALIAS:
    case N_FNAME:
      break;

    case N_PSYM:
    case N_RSYM:
    case N_LSYM:
    case N_GSYM:
    case N_NSYMS:
    case N_NOMAP:
    case N_DEFD:
    case N_SSYM:
    case N_LENG:
      if (u->unit_open)
	define_symbol (r, name, s.value, s.type, nullptr);
      break;

    default:
      raise_complaint (&stabs_book, "unknown symbol type %s",
		       hex_string (s.type));
      if (u->unit_open && strchr (name, ':') != nullptr)
	define_symbol (r, name, s.value, s.type, nullptr);
      break;
    }
  u->previous_type = s.type;
}

/* ------------------------------------------------------------------ */
/* The first pass: one partial symbol table per unit.  */

/* A header file met through N_BINCL in the first pass and the table of
   the unit that holds its stabs.  */
struct bincl_record
{
  std::string name;
  unsigned long instance;
  struct partial_symtab *pst;
};

static void stabs_read_psymtab (struct partial_symtab *pst,
				struct objfile *objfile);

static struct stabs_psymtab_locator *
stabs_locator_new (struct objfile *objfile)
{
  auto *loc
    = XOBNEWVEC (&objfile->objfile_obstack, struct stabs_psymtab_locator, 1);
  memset (loc, 0, sizeof *loc);
  return loc;
}

/* Close the partial table PST whose entries end at CAPPING_OFFSET and
   whose text ends at CAPPING_TEXT; the table, or null when it was empty
   and is discarded.  */
static struct partial_symtab *
stabs_end_psymtab (struct objfile *objfile, struct partial_symtab *pst,
		   const std::vector<std::string> &includes,
		   uint32_t capping_offset, CORE_ADDR capping_text,
		   const std::vector<struct partial_symtab *> &dependencies,
		   bool has_line_numbers)
{
  auto *loc = (struct stabs_psymtab_locator *) pst->read_symtab_private;
  loc->length = capping_offset - loc->first_offset;
  if (capping_text > pst->texthigh)
    pst->texthigh = capping_text;
  pst->n_global_syms
    = (int) (objfile->global_psymbols.next
	     - (objfile->global_psymbols.list + pst->globals_offset));
  pst->n_static_syms
    = (int) (objfile->static_psymbols.next
	     - (objfile->static_psymbols.list + pst->statics_offset));
  pst->number_of_dependencies = (int) dependencies.size ();
  if (!dependencies.empty ())
    {
      pst->dependencies
	= XOBNEWVEC (&objfile->objfile_obstack, struct partial_symtab *,
		     dependencies.size ());
      for (size_t i = 0; i < dependencies.size (); i++)
	pst->dependencies[i] = dependencies[i];
    }
  for (const std::string &name : includes)
    {
      struct partial_symtab *sub = psymtab_new (name.c_str (), objfile);
      sub->section_offsets = pst->section_offsets;
      sub->read_symtab_private = stabs_locator_new (objfile);
      sub->dependencies
	= XOBNEWVEC (&objfile->objfile_obstack, struct partial_symtab *, 1);
      sub->dependencies[0] = pst;
      sub->number_of_dependencies = 1;
      sub->read_symtab = pst->read_symtab;
    }
  psymtab_sort_globals (objfile, pst);
  if (includes.empty () && dependencies.empty () && pst->n_global_syms == 0
      && pst->n_static_syms == 0 && !has_line_numbers)
    {
      psymtab_discard (objfile, pst);
      return nullptr;
    }
  return pst;
}

/* Add the enumerators of an enumeration type string at P (after the
   descriptor of a 't' or 'T' stab) as constants.  */
static void
stabs_scan_enumerators (struct objfile *objfile, const char *p,
			enum language language)
{
  while ((*p >= '0' && *p <= '9') || *p == '(' || *p == ',' || *p == ')'
	 || *p == '=')
    p++;
  if (*p != 'e')
    return;
  p++;
  if (*p == '-')
    {
      const char *colon = strchr (p, ':');
      if (colon == nullptr)
	return;
      p = colon + 1;
    }
  while (*p != '\0' && *p != ';' && *p != ',')
    {
      const char *colon = strchr (p, ':');
      if (colon == nullptr)
	return;
      psymbol_list_add (p, (int) (colon - p), 1, VAR_DOMAIN, LOC_CONST,
			&objfile->static_psymbols, 0, 0, language, objfile);
      const char *comma = strchr (colon, ',');
      if (comma == nullptr)
	return;
      p = comma + 1;
    }
}

/* Walk every entry of the stab section SECT and cut them into partial
   symbol tables, one per unit.  The units' strings start at
   *NEXT_BASE_IO when given (the sections of a chain share one string
   table), which is left past the last unit's strings.  */
static void
stabs_scan_symbols (struct objfile *objfile, asection *sect,
		    size_t *next_base_io = nullptr)
{
  bfd *abfd = objfile->obfd;
  std::vector<kez_byte> buf;
  bfd_size_type stabsize, strsize;
  const kez_byte *stabs
    = stabs_section_contents (objfile, sect, buf, &stabsize);
  const char *strtab = stabs_string_table (objfile, &strsize);
  if (stabs == nullptr || strtab == nullptr)
    return;

  CORE_ADDR text_offset = stabs_text_offset (objfile);
  CORE_ADDR data_offset = stabs_data_offset (objfile);
  size_t base = 0, next_base = next_base_io != nullptr ? *next_base_io : 0;
  struct partial_symtab *pst = nullptr;
  std::vector<std::string> includes;
  std::vector<struct partial_symtab *> dependencies;
  std::vector<bincl_record> bincls;
  std::string directory;
  bool has_line_numbers = false;
  long prev_so = -10, first_so = 0;
  CORE_ADDR last_function_start = 0;
  enum language language = language_c;

  auto close = [&] (uint32_t capping_offset, CORE_ADDR capping_text) {
    if (pst == nullptr)
      return;
    stabs_end_psymtab (objfile, pst, includes, capping_offset, capping_text,
		       dependencies, has_line_numbers);
    pst = nullptr;
    includes.clear ();
    dependencies.clear ();
    has_line_numbers = false;
  };

  long count = (long) (stabsize / STAB_ENTRY_SIZE);
  for (long symnum = 0; symnum < count; symnum++)
    {
      const kez_byte *e = stabs + symnum * STAB_ENTRY_SIZE;
      if (e[4] == N_SLINE)
	{
	  has_line_numbers = true;
	  continue;
	}
      struct stab_entry s = stabs_decode_entry (abfd, e);
      if (s.type == N_UNDF)
	{
	  /* A unit header: its strings follow those of the previous
	     unit.  */
	  base = next_base;
	  next_base = base + s.value;
	  continue;
	}
      switch (s.type)
	{
	case N_SO:
	case N_BINCL:
	case N_SOL:
	case N_EXCL:
	case N_FUN:
	case N_GSYM:
	case N_STSYM:
	case N_LCSYM:
	case N_LSYM:
	  break;
	default:
	  continue;
	}
      const char *name
	= stabs_next_symbol_text (strtab, strsize, base, s.strx);
      if (name == nullptr)
	{
	  raise_complaint (&stabs_book,
			   "bad string table offset in symbol "
			   "%d",
			   (int) symnum);
	  continue;
	}

      switch (s.type)
	{
	case N_SO:
	  {
	    CORE_ADDR value = s.value + text_offset;
	    if (prev_so != symnum - 1)
	      {
		first_so = symnum;
		close ((uint32_t) (symnum * STAB_ENTRY_SIZE),
		       pst != nullptr && value > pst->texthigh
			 ? value
			 : (pst != nullptr ? pst->texthigh : 0));
	      }
	    prev_so = symnum;
	    if (*name == '\0')
	      break;
	    if (name[strlen (name) - 1] == '/')
	      {
		directory = name;
		break;
	      }
	    if (pst != nullptr)
	      break;
	    pst = psymtab_start (objfile, objfile->section_offsets, name,
				 value, objfile->global_psymbols.next,
				 objfile->static_psymbols.next);
	    auto *loc = stabs_locator_new (objfile);
	    loc->section = sect;
	    loc->first_offset = (uint32_t) (first_so * STAB_ENTRY_SIZE);
	    loc->file_string_offset = (uint32_t) base;
	    pst->read_symtab_private = loc;
	    pst->read_symtab = stabs_read_psymtab;
	    if (!directory.empty ())
	      pst->dirname = obstack_copy_string (&objfile->objfile_obstack,
						  directory.c_str ());
	    directory.clear ();
	    language = language_from_file_name (name);
	    if (language == language_unknown)
	      language = language_c;
	    break;
	  }

	case N_BINCL:
	case N_SOL:
	  {
	    enum language l = language_from_file_name (name);
	    if (l != language_unknown
		&& !(l == language_c && language == language_cplus))
	      language = l;
	    if (s.type == N_BINCL)
	      {
		if (pst == nullptr)
		  {
		    raise_complaint (&stabs_book,
				     "N_BINCL %s not in entries "
				     "for any file, at symtab pos %d",
				     name, (int) symnum);
		    break;
		  }
		bincls.push_back ({ name, s.value, pst });
		includes.push_back (name);
		break;
	      }
	    if (pst == nullptr || strcmp (name, pst->filename) == 0)
	      break;
	    bool seen = false;
	    for (const std::string &inc : includes)
	      seen |= inc == name;
	    if (!seen)
	      includes.push_back (name);
	    break;
	  }

	case N_EXCL:
	  {
	    struct partial_symtab *owner = nullptr;
	    for (const bincl_record &b : bincls)
	      if (b.instance == s.value && b.name == name)
		{
		  owner = b.pst;
		  break;
		}
	    if (owner == nullptr)
	      {
		raise_complaint (&stabs_book,
				 "\"repeated\" header file %s "
				 "not previously seen, at symtab pos %d",
				 name, (int) symnum);
		break;
	      }
	    if (owner == pst)
	      break;
	    bool known = false;
	    for (struct partial_symtab *d : dependencies)
	      known |= d == owner;
	    if (!known)
	      dependencies.push_back (owner);
	    break;
	  }

	default:
	  {
	    if (s.type == N_FUN && *name == '\0')
	      {
		/* The end of a function: its size.  */
		if (pst != nullptr
		    && (pst->texthigh == 0
			|| pst->texthigh < last_function_start + s.value))
		  pst->texthigh = last_function_start + s.value;
		break;
	      }
	    const char *colon = strchr (name, ':');
	    if (colon == nullptr || colon == name)
	      break;
	    int namelen = (int) (colon - name);
	    char desc = colon[1];
	    /* C++ symbols are looked up by their demangled names.  */
	    std::string demangled;
	    if (language == language_cplus && name[0] == '_' && name[1] == 'Z')
	      {
		char *text = language_names_of (language_cplus)
			       .demangle (std::string (name, namelen).c_str (),
					  DMGL_ANSI);
		if (text != nullptr)
		  {
		    demangled = text;
		    mem_free (text);
		    name = demangled.c_str ();
		    namelen = (int) demangled.size ();
		  }
	      }
	    switch (desc)
	      {
	      case 'S':
		if (pst != nullptr)
		  psymbol_list_add (name, namelen, 1, VAR_DOMAIN, LOC_STATIC,
				    &objfile->static_psymbols, 0,
				    s.value + data_offset, language, objfile);
		break;
	      case 'G':
		if (pst != nullptr)
		  psymbol_list_add (name, namelen, 1, VAR_DOMAIN, LOC_STATIC,
				    &objfile->global_psymbols, 0,
				    s.value + data_offset, language, objfile);
		break;
	      case 'T':
		if (pst == nullptr)
		  break;
		if (namelen >= 2 || (namelen == 1 && name[0] != ' '))
		  {
		    psymbol_list_add (name, namelen, 1, STRUCT_DOMAIN,
				      LOC_TYPEDEF, &objfile->static_psymbols,
				      0, 0, language, objfile);
		    if (colon[2] == 't')
		      psymbol_list_add (name, namelen, 1, VAR_DOMAIN,
					LOC_TYPEDEF, &objfile->static_psymbols,
					0, 0, language, objfile);
		  }
		stabs_scan_enumerators (objfile, colon + 2, language);
		break;
	      case 't':
		if (pst == nullptr)
		  break;
		psymbol_list_add (name, namelen, 1, VAR_DOMAIN, LOC_TYPEDEF,
				  &objfile->static_psymbols, 0, 0, language,
				  objfile);
		stabs_scan_enumerators (objfile, colon + 2, language);
		break;
	      case 'c':
		if (pst != nullptr)
		  psymbol_list_add (name, namelen, 1, VAR_DOMAIN, LOC_CONST,
				    &objfile->static_psymbols, 0, 0, language,
				    objfile);
		break;
	      case 'f':
	      case 'F':
		{
		  if (pst == nullptr)
		    {
		      raise_complaint (&stabs_book,
				       "function `%.*s' appears "
				       "to be defined outside of all "
				       "compilation units",
				       namelen, name);
		      break;
		    }
		  CORE_ADDR value = s.value + text_offset;
		  if (value < pst->textlow && value != text_offset)
		    pst->textlow = value;
		  last_function_start = value;
		  psymbol_list_add (name, namelen, 1, VAR_DOMAIN, LOC_BLOCK,
				    desc == 'F' ? &objfile->global_psymbols
						: &objfile->static_psymbols,
				    0, value, language, objfile);
		  break;
		}
	      default:
		break;
	      }
	    break;
	  }
	}
    }
  close ((uint32_t) (count * STAB_ENTRY_SIZE),
	 pst != nullptr ? pst->texthigh : 0);
  if (next_base_io != nullptr)
    *next_base_io = next_base;
}

/* ------------------------------------------------------------------ */
/* The second pass: expanding one partial table.  */

/* Whether the stab string NAME goes on in the next entry's string.  */
static bool
stabs_string_continues (const char *name)
{
  size_t len = strlen (name);
  return len > 0 && (name[len - 1] == '\\' || name[len - 1] == '?');
}

/* Read the entries of the unit of PST into a full symbol table.  */
static void
stabs_expand_partial_table (struct objfile *objfile,
			    struct partial_symtab *pst, int depth)
{
  if (pst->readin || depth > 64)
    return;
  pst->readin = 1;
  for (int i = 0; i < pst->number_of_dependencies; i++)
    if (!pst->dependencies[i]->readin)
      {
	psymtab_announce_dependency (pst->dependencies[i]);
	stabs_expand_partial_table (objfile, pst->dependencies[i], depth + 1);
      }

  auto *loc = (struct stabs_psymtab_locator *) pst->read_symtab_private;
  if (loc == nullptr || loc->length == 0)
    return;

  bfd *abfd = objfile->obfd;
  std::vector<kez_byte> buf;
  bfd_size_type stabsize, strsize;
  const kez_byte *stabs
    = stabs_section_contents (objfile, loc->section, buf, &stabsize);
  const char *strtab = stabs_string_table (objfile, &strsize);
  if (stabs == nullptr || strtab == nullptr || loc->first_offset > stabsize
      || loc->length > stabsize - loc->first_offset)
    return;

  struct stabs_reader r;
  r.objfile = objfile;
  r.text_offset = stabs_text_offset (objfile);
  r.data_offset = stabs_data_offset (objfile);
  r.info = stabs_objfile_info_get (objfile);
  struct stabs_unit_state u;

  buildsym_init ();
  uint32_t end = loc->first_offset + loc->length;
  for (uint32_t off = loc->first_offset; off + STAB_ENTRY_SIZE <= end;
       off += STAB_ENTRY_SIZE)
    {
      r.symnum = (int) (off / STAB_ENTRY_SIZE);
      struct stab_entry s = stabs_decode_entry (abfd, stabs + off);
      /* Only the debugging entries: linker symbols went into the minimal
	 symbols.  */
      if ((s.type & 0xe0) == 0)
	continue;
      const char *name = stabs_next_symbol_text (
	strtab, strsize, loc->file_string_offset, s.strx);
      if (name == nullptr)
	{
	  raise_complaint (&stabs_book,
			   "bad string table offset in symbol "
			   "%d",
			   r.symnum);
	  continue;
	}
      /* A string ending in '\\' (or a last '?') goes on in the string
	 of the next entry.  */
      std::string joined;
      while (stabs_string_continues (name) && off + 2 * STAB_ENTRY_SIZE <= end)
	{
	  if (joined.empty ())
	    joined = name;
	  joined.pop_back ();
	  off += STAB_ENTRY_SIZE;
	  struct stab_entry next = stabs_decode_entry (abfd, stabs + off);
	  const char *more = stabs_next_symbol_text (
	    strtab, strsize, loc->file_string_offset, next.strx);
	  if (more == nullptr)
	    break;
	  joined += more;
	  name = joined.c_str ();
	}
      process_one_symbol (&r, &u, s, name);
    }
  stabs_finish_function (&r, &u, pst->texthigh);
  if (u.unit_open)
    {
      stabs_fix_up_undefined_types (&r);
      pst->symtab
	= end_symtab (pst->texthigh, objfile, objfile->sect_index_text);
    }
}

/* The read-symtab callback of the stabs partial tables.  */
static void
stabs_read_psymtab (struct partial_symtab *pst, struct objfile *objfile)
{
  if (pst->readin)
    {
      stream_printf (stderr_stream,
		     "Psymtab for %s already read in.  "
		     "Shouldn't happen.\n",
		     pst->filename);
      return;
    }
  if (verbose_messages)
    {
      stdout_printf ("Reading in symbols for %s...", pst->filename);
      stream_flush (stdout_stream);
    }
  stabs_expand_partial_table (objfile, pst, 0);
  if (verbose_messages)
    stdout_printf ("done.\n");
}

/* Stab entries read one at a time by another reader.  */
struct stabs_unit_reader
{
  struct stabs_reader r;
  struct stabs_unit_state u;
};

struct stabs_unit_reader *
stabs_unit_reader_new (struct objfile *objfile, bool blocks_absolute)
{
  auto *u = new stabs_unit_reader ();
  u->r.objfile = objfile;
  u->r.text_offset = stabs_text_offset (objfile);
  u->r.data_offset = stabs_data_offset (objfile);
  u->r.info = stabs_objfile_info_get (objfile);
  u->u.blocks_absolute = blocks_absolute;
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
  return u->u.unit_open;
}

struct symtab *
stabs_unit_reader_finish (struct stabs_unit_reader *u, CORE_ADDR end)
{
  stabs_finish_function (&u->r, &u->u, end);
  if (!u->u.unit_open)
    return nullptr;
  u->u.unit_open = false;
  stabs_fix_up_undefined_types (&u->r);
  return end_symtab (end, u->r.objfile, u->r.objfile->sect_index_text);
}

struct symbol *
stabs_process_one_symbol (struct stabs_unit_reader *u, int type, int desc,
			  CORE_ADDR value, const char *name)
{
  struct stab_entry s
  {
  };
  s.type = type;
  s.desc = desc;
  s.value = value;
  struct symbol *before = u->u.function;
  process_one_symbol (&u->r, &u->u, s, name);
  return u->u.function != before ? u->u.function : nullptr;
}

/* The number of entries that the stab sections SECTS of OBJFILE can
   hold, which sizes the first partial symbol arrays: a damaged file's
   section can claim more bytes than the file holds.  */
static int
stabs_entry_estimate (struct objfile *objfile,
		      const std::vector<asection *> &sects)
{
  const ufile_ptr file_size = bfd_get_file_size (objfile->obfd);
  bfd_size_type count = 0;
  for (asection *sect : sects)
    {
      bfd_size_type bytes = bfd_section_size (sect);
      if (file_size != 0 && bytes > file_size)
	bytes = file_size;
      count
	= std::min<bfd_size_type> (count + bytes / STAB_ENTRY_SIZE, INT_MAX);
    }
  return (int) count;
}

/* Read the stabs of OBJFILE's section STABSECT: the partial symbol
   tables of its units, expanded on demand.  */
void
elfstab_read (struct objfile *objfile, asection *stabsect)
{
  if (objfile->global_psymbols.size == 0)
    psymbol_arrays_init (objfile,
			 stabs_entry_estimate (objfile, { stabsect }));
  stabs_scan_symbols (objfile, stabsect);
}

/* Read the stabs of OBJFILE's sections STABSECTS, one stream of entries
   whose string table of STABSTRSIZE bytes lies at STABSTROFFSET in the
   file, into partial symbol tables; TEXTADDR and TEXTSIZE give the text
   section the units' addresses lie in.  A string table that does not fit
   in the file raises "ridiculous string table size: N bytes".  */
void
stabs_build_from_coff (struct objfile *objfile, CORE_ADDR textaddr,
		       unsigned int textsize,
		       const std::vector<asection *> &stabsects,
		       file_ptr stabstroffset, unsigned int stabstrsize)
{
  ufile_ptr file_size = bfd_get_file_size (objfile->obfd);
  if (stabstroffset < 0
      || (file_size != 0
	  && (ufile_ptr) stabstroffset + stabstrsize > file_size))
    raise_error ("ridiculous string table size: %d bytes", stabstrsize);
  struct stabs_objfile_info *info = stabs_objfile_info_get (objfile);
  info->text_addr = textaddr;
  info->text_size = textsize;
  if (objfile->global_psymbols.size == 0)
    psymbol_arrays_init (objfile, stabs_entry_estimate (objfile, stabsects));
  /* One stream of entries through the chain: each section's units take
     their strings where the previous section's left off.  A unit ends
     with the section that holds it.  */
  size_t next_base = 0;
  for (asection *sect : stabsects)
    stabs_scan_symbols (objfile, sect, &next_base);
}

void
_initialize_dbxread (void)
{
  stabs_objfile_info_key
    = objfile_registry_key_new (nullptr, stabs_objfile_info_free);
  stabs_builtin_key = objfile_registry_key_new_simple ();
}
