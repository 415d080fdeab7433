/* The symbol reader of COFF object files, PE executables and DLLs: the
   COFF symbol table gives minimal symbols and, from its symbolic
   debugging entries, full symbol tables with their types, blocks and
   line numbers; the PE export directory stands in for a missing symbol
   table, and the stabs and DWARF of the file give partial symbol
   tables.  */

#include "defs.h"
#include "init.h"
#include "coff-pe-read.h"
#include "dbxread.h"
#include "block.h"
#include "buildsym.h"
#include "complaints.h"
#include "kez_bfd.h"
#include "kezarch.h"
#include "keztypes.h"
#include "minsyms.h"
#include "objfiles.h"
#include "psymtab.h"
#include "symbol.h"
#include "symfile.h"
#include "symtab.h"
#include "ui-file.h"
#include "utils.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

/* Storage classes.  */
enum
{
  C_NULL = 0,
  C_AUTO = 1,
  C_EXT = 2,
  C_STAT = 3,
  C_REG = 4,
  C_EXTDEF = 5,
  C_LABEL = 6,
  C_ULABEL = 7,
  C_MOS = 8,
  C_ARG = 9,
  C_STRTAG = 10,
  C_MOU = 11,
  C_UNTAG = 12,
  C_TPDEF = 13,
  C_USTATIC = 14,
  C_ENTAG = 15,
  C_MOE = 16,
  C_REGPARM = 17,
  C_FIELD = 18,
  C_BLOCK = 100,
  C_FCN = 101,
  C_EOS = 102,
  C_FILE = 103,
  C_LINE = 104,
  C_ALIAS = 105,
  C_HIDDEN = 106,
  // These two share their numbers with C_LINE and C_ALIAS. The address fix-up in read_coff_symbol,
  // made for PE files, takes 104 and 105 as section-relative, while the switch in coff_symtab_read
  // goes by the other pair and complains about both.
  C_PE_SECTION = 104,
  C_PE_WEAK = 105,
  // The Thumb classes are the plain ones plus 128, as 130 for C_EXT and 134 for C_LABEL; the two
  // function forms add 20 more.
  C_THUMBEXT = 130,
  C_THUMBSTAT = 131,
  C_THUMBLABEL = 134,
  C_THUMBEXTFUNC = 150,
  C_THUMBSTATFUNC = 151,
  C_EFCN = 255,
};

/* The layout of a symbol-table entry, an auxiliary entry, a line-number
   entry and the type word in the x86 and x86-64 COFF files.  */
enum
{
  SYMESZ = 18,
  AUXESZ = 18,
  LINESZ = 6,
  FILNMLEN = 14,
  // A type word holds a basic type in its low four bits and above it two-bit derivations, the
  // outermost lowest. 0x64 has basic type 4 (T_INT), then 2 (DT_FCN), then 1 (DT_PTR): a function
  // returning a pointer to int.
  N_BTMASK = 0xf,
  N_TMASK = 0x30,
  N_BTSHFT = 4,
  N_TSHIFT = 2,
  DT_PTR = 1,
  DT_FCN = 2,
  DT_ARY = 3,
  DIMNUM = 4,
  N_UNDEF = 0,
  N_ABS = -1,
  N_DEBUG = -2,
};

/* Basic types of the type word.  */
enum
{
  T_NULL = 0,
  T_VOID = 1,
  T_CHAR = 2,
  T_SHORT = 3,
  T_INT = 4,
  T_LONG = 5,
  T_FLOAT = 6,
  T_DOUBLE = 7,
  T_STRUCT = 8,
  T_UNION = 9,
  T_ENUM = 10,
  T_MOE = 11,
  T_UCHAR = 12,
  T_USHORT = 13,
  T_UINT = 14,
  T_ULONG = 15,
  T_LNGDBL = 16,
};

/* The number of opaque-type chains.  */
enum
{
  // The result of buildsym_name_hash indexes an array of this size directly, so the count has to
  // cover the range of that hash.
  COFF_OPAQUE_CHAINS = 127,
};

/* One decoded symbol-table entry.  */
struct coff_symbol_entry
{
  std::string name;
  // The position in the raw table, where auxiliary entries count too: symbol 5 with two of them is
  // followed by symbol 8. Tag and end indices in auxiliary entries use the same numbering.
  int number;
  int numaux;
  // For section-relative classes of a PE file this already includes the section's address, added
  // by read_coff_symbol; the objfile's relocation offset is still to be added.
  CORE_ADDR value;
  int secnum;
  unsigned int type;
  int sclass;
};

/* The first auxiliary entry of a symbol, decoded; the array dimensions
   are kept apart so that an array's element type sees them shifted.  */
struct coff_aux_entry
{
  // Kept because a C_FILE entry (a name) and a section symbol's entry (a length) have layouts of
  // their own, which coff_file_name and the ".text" case read from these bytes.
  kez_byte raw[AUXESZ];
  long tagndx;
  // This overlaps lnno and size in the file, as lnnoptr and endndx overlap dimen. The symbol's
  // class and type decide which of them has a meaning.
  unsigned long fsize;
  int lnno;
  int size;
  unsigned long lnnoptr;
  long endndx;
  unsigned short dimen[DIMNUM];
};

/* A minimal symbol waiting to be recorded.  */
struct pending_minsym
{
  std::string name;
  CORE_ADDR address;
  enum minsym_type type;
  int section;
  // Handed to the architecture once the minimal symbol exists, so that it can mark special kinds
  // such as Thumb code.
  int sclass;
};

/* The state of reading one object file.  */
struct coff_reader_state
{
  struct bfd *abfd;
  struct objfile *objfile;
  int pe_file;
  char leading_char;
  // The relocation offset of the text section, or 0 when the objfile has no such section.
  // Addresses of functions, blocks and lines get it when they are entered.
  CORE_ADDR text_offset;
  /* The raw symbol table and the symbol count.  */
  std::vector<kez_byte> symbols;
  int nsyms;
  /* The number of the next symbol to read.  */
  int symnum;
  /* The string table, its length word included.  */
  std::vector<char> strings;
  /* The line numbers, with one zeroed entry after them.  */
  std::vector<kez_byte> linetab;
  // The file position that linetab[0] came from. Line pointers in symbols are file positions, so
  // this is subtracted to index the buffer.
  file_ptr linetab_offset;
  file_ptr linetab_size;
  /* Types by symbol number.  */
  std::vector<struct type *> type_vector;
  // Typedefs of pointers to memberless types, hashed by name and linked through value.chain until
  // patch_opaque_types completes them.
  struct symbol *opaque_chains[COFF_OPAQUE_CHAINS];
  /* The source file of the last C_FILE symbol, and its range.  */
  std::string filestring;
  CORE_ADDR source_start;
  CORE_ADDR source_end;
  // The value of the last C_FILE symbol: the number of the symbol at which the next file, or the
  // global part, begins; -1 before the first one.
  int next_file_symnum;
  /* The function being read.  */
  struct coff_symbol_entry fcn_symbol;
  struct coff_aux_entry fcn_aux;
  // Set at the function's own symbol, whereas the first line and its address come from the ".bf"
  // symbol that follows. The block can be finished at ".ef" because both are kept here.
  CORE_ADDR fcn_start;
  int fcn_first_line;
  CORE_ADDR fcn_first_line_addr;
  unsigned long fcn_line_ptr;
  // The nesting level of ".bb" blocks: 0 for the function's outer block, 1 for the first inner
  // one. It is checked against the context stack at ".eb".
  int depth;
  std::vector<pending_minsym> minsyms;
};

/* The reader state of the object file being read.  */
static struct coff_reader_state *coff_state;

/* The address-class index of register symbols.  */
static int coff_register_index;

/* What the reader finds in one object file while reading it: the file
   range of the line-number entries, the text range, and the sections
   of the stabs kept in it.  */
struct coff_objfile_info
{
  file_ptr min_lineno_offset = 0;
  file_ptr max_lineno_offset = 0;
  CORE_ADDR textaddr = 0;
  unsigned int textsize = 0;
  std::vector<asection *> stabsects;
  asection *stabstrsect = nullptr;
};

static const struct objfile_registry_key *coff_objfile_info_key;

static void
coff_objfile_info_free (struct objfile *, void *arg)
{
  delete (struct coff_objfile_info *) arg;
}

// Makes the record on first use, so callers need no null check and no set order among themselves.
// The registry owns it and has coff_objfile_info_free delete it.
static struct coff_objfile_info *
coff_objfile_info_get (struct objfile *objfile)
{
  auto *info = (struct coff_objfile_info *) objfile_registry_get (
    objfile, coff_objfile_info_key);
  if (info == nullptr)
    {
      info = new coff_objfile_info ();
      objfile_registry_set (objfile, coff_objfile_info_key, info);
    }
  return info;
}

// Reads LEN little-endian bytes whatever the host's byte order or P's alignment: the bytes 34 12
// give 0x1234. The result is unsigned, so callers with signed fields cast it to the field's width
// first.
static unsigned long
le (const kez_byte *p, int len)
{
  unsigned long v = 0;
  for (int i = len - 1; i >= 0; i--)
    v = (v << 8) | p[i];
  return v;
}

static int
is_external_class (int sclass)
{
  return sclass == C_EXT || sclass == C_THUMBEXT || sclass == C_THUMBEXTFUNC;
}

static int
is_static_class (int sclass)
{
  return sclass == C_STAT || sclass == C_THUMBSTAT
	 || sclass == C_THUMBSTATFUNC;
}

// The classes whose value read_coff_symbol takes as an offset into the section in a PE file.
// Others, such as C_AUTO or C_MOS, hold frame offsets, member offsets or constants, which adding a
// section address would spoil.
static int
is_section_relative_class (int sclass)
{
  switch (sclass)
    {
    case C_EXT:
    case C_STAT:
    case C_LABEL:
    case C_BLOCK:
    case C_FCN:
    case C_EFCN:
    case C_THUMBEXT:
    case C_THUMBSTAT:
    case C_THUMBLABEL:
    case C_THUMBEXTFUNC:
    case C_THUMBSTATFUNC:
    case C_PE_SECTION:
    case C_PE_WEAK:
      return 1;
    default:
      return 0;
    }
}

static int
is_function_type (unsigned int type)
{
  // Tests the outermost derivation alone: 0x24 (function returning int) passes, while 0x94
  // (pointer to such a function) does not.
  return ((type & N_TMASK) >> N_BTSHFT) == DT_FCN;
}

// COFF numbers sections from 1 through target_index. Null means that no section of ABFD has
// SECNUM, which callers have to handle.
static asection *
section_of_number (struct bfd *abfd, int secnum)
{
  for (asection *s = abfd->sections; s != nullptr; s = s->next)
    if (s->target_index == secnum)
      return s;
  return nullptr;
}

/* The objfile section index of the section of symbol CS; the text
   section when it has none.  */
static int
coff_symbol_section (const struct coff_symbol_entry &cs,
		     struct objfile *objfile)
{
  asection *sect
    = cs.secnum > 0 ? section_of_number (objfile->obfd, cs.secnum) : nullptr;
  if (sect != nullptr)
    return kez_bfd_section_index (objfile->obfd, sect);
  // Without a text section there is no index to fall back on, and -1 would later be used to index
  // the section offsets.
  if (objfile->sect_index_text == -1)
    raise_internal_error ("coffread", __LINE__,
			  "sect_index_text not initialized");
  return objfile->sect_index_text;
}

/* Whether NAME is an import fix-up label: "__fu", digits, "__".  */
static int
is_import_fixup_label (const char *name)
{
  if (strncmp (name, "__fu", 4) != 0)
    return 0;
  const char *p = name + 4;
  if (*p < '0' || *p > '9')
    return 0;
  while (*p >= '0' && *p <= '9')
    p++;
  return strncmp (p, "__", 2) == 0;
}

// Queues a minimal symbol in the reader state instead of recording it at once, so that
// coff_reader_read can still change its type after the whole table is known. Names starting with
// '@' are dropped, as are import fix-up labels in code unless the caller knows the symbol to be a
// function.
static void
record_coff_minsym (const std::string &name, CORE_ADDR address,
		    enum minsym_type type, int section, int sclass,
		    int is_function)
{
  if (!name.empty () && name[0] == '@')
    return;
  if ((type == MINSYM_TEXT || type == MINSYM_FILE_TEXT) && !is_function
      && is_import_fixup_label (name.c_str ()))
    return;
  coff_state->minsyms.push_back ({ name, address, type, section, sclass });
}

// Decodes the 18 bytes in every layout at once, without knowing which one applies. A struct's
// entry and an array's entry therefore fill the same fields from overlapping bytes, and the reader
// of a field must know the symbol's kind. The indices are sign-extended from 32 bits, so that a
// corrupt one shows up as negative.
static void
decode_aux (const kez_byte *raw, struct coff_aux_entry *aux)
{
  memcpy (aux->raw, raw, AUXESZ);
  aux->tagndx = (long) (int32_t) le (raw, 4);
  aux->fsize = le (raw + 4, 4);
  aux->lnno = (int) le (raw + 4, 2);
  aux->size = (int) le (raw + 6, 2);
  aux->lnnoptr = le (raw + 8, 4);
  aux->endndx = (long) (int32_t) le (raw + 12, 4);
  for (int i = 0; i < DIMNUM; i++)
    aux->dimen[i] = (unsigned short) le (raw + 8 + 2 * i, 2);
}

/* Read the next symbol into CS and its first auxiliary entry into
   AUX.  */
static void
read_coff_symbol (struct coff_symbol_entry *cs, struct coff_aux_entry *aux)
{
  struct coff_reader_state *r = coff_state;
  if (r->symnum >= r->nsyms)
    raise_error ("%s: error reading symbols", objfile_name (r->objfile));
  // The index is widened before the multiplication because the byte offset is 18 times the symbol
  // number.
  const kez_byte *raw = &r->symbols[(size_t) r->symnum * SYMESZ];
  cs->number = r->symnum;
  cs->numaux = raw[17];
  // The auxiliary entries must lie inside the table too. In a table of 10 symbols, symbol 8 may
  // have one but not two; otherwise decode_aux would read past the buffer.
  if (cs->numaux > r->nsyms - r->symnum - 1)
    raise_error ("%s: error reading symbols", objfile_name (r->objfile));
  // A name of up to eight characters sits in the entry itself, with no terminator when it uses all
  // eight. Four zero bytes instead mean that the next four hold an offset into the string table.
  if (le (raw, 4) != 0)
    cs->name
      = std::string ((const char *) raw, strnlen ((const char *) raw, 8));
  else
    {
      // Offsets count from the table's length word, so those below 4 name nothing. An offset out
      // of range gives an empty name rather than an error.
      unsigned long offset = le (raw + 4, 4);
      cs->name = offset >= 4 && offset < r->strings.size ()
		   ? std::string (r->strings.data () + offset)
		   : std::string ();
    }
  cs->value = le (raw + 8, 4);
  // Section numbers are signed: 0xffff has to become -1 (N_ABS) and 0xfffe -2 (N_DEBUG).
  cs->secnum = (int16_t) le (raw + 12, 2);
  cs->type = (unsigned int) le (raw + 14, 2);
  cs->sclass = raw[16];
  if (cs->numaux > 0)
    decode_aux (raw + SYMESZ, aux);
  else
    memset (aux, 0, sizeof *aux);
  // Steps over the auxiliary entries, so that the next call starts at a real symbol. Struct and
  // enum decoding moves on the same counter, hence their members are not seen again by
  // coff_symtab_read.
  r->symnum += 1 + cs->numaux;

  // PE files store these values relative to the section. Adding the section's address here lets
  // the rest of the reader treat the values of PE and plain COFF files alike.
  if (r->pe_file && is_section_relative_class (cs->sclass) && cs->secnum != 0)
    {
      asection *sect = section_of_number (r->abfd, cs->secnum);
      if (sect != nullptr)
	cs->value += bfd_section_vma (sect);
    }
}

/* The file name of a C_FILE auxiliary entry, reduced to its base
   name.  */
static std::string
coff_file_name (const struct coff_aux_entry &aux)
{
  std::string name;
  // As with symbol names, four zero bytes announce a string-table offset; otherwise up to 14
  // characters stand in the entry itself.
  if (le (aux.raw, 4) == 0)
    {
      unsigned long offset = le (aux.raw + 4, 4);
      const std::vector<char> &strings = coff_state->strings;
      if (offset >= 4 && offset < strings.size ())
	name = strings.data () + offset;
    }
  else
    name = std::string ((const char *) aux.raw,
			strnlen ((const char *) aux.raw, FILNMLEN));
  // Both separators count, so "c:\src/main.c" becomes "main.c".
  size_t slash = name.find_last_of ("/\\");
  if (slash != std::string::npos)
    name = name.substr (slash + 1);
  return name;
}

/* Types.  */

static struct type *decode_coff_type (const struct coff_symbol_entry &cs,
				      unsigned int c_type,
				      const struct coff_aux_entry *aux,
				      struct objfile *objfile);

/* The type of symbol number INDEX, made on first reference.  */
static struct type *
coff_type_of_index (int index)
{
  struct coff_reader_state *r = coff_state;
  // Growing to at least twice INDEX leaves room for it and keeps repeated growth cheap: with 160
  // slots, index 200 gives 400. INDEX must not be negative; callers pass a symbol's own number or
  // a tag index they have checked.
  if ((size_t) index >= r->type_vector.size ())
    r->type_vector.resize (
      std::max (r->type_vector.size () * 2, (size_t) index * 2), nullptr);
  // A reference to a tag that has not been read yet gets an empty type here. When the tag's
  // definition arrives, the same object is filled in, so pointers made earlier see the members
  // without any patching.
  struct type *&slot = r->type_vector[index];
  if (slot == nullptr)
    slot = alloc_type (r->objfile);
  return slot;
}

/* The name of a symbol without the target's leading character.  */
static const char *
coff_symbol_name (const struct coff_symbol_entry &cs)
{
  const char *name = cs.name.c_str ();
  if (coff_state->leading_char != 0 && name[0] == coff_state->leading_char)
    name++;
  return name;
}

// One byte more than the fields need is requested, so that a type without members does not ask for
// zero bytes.
static struct type_field *
coff_fields_alloc (struct objfile *objfile, size_t n)
{
  return (struct type_field *) objfile_type_zalloc (
    objfile, n * sizeof (struct type_field) + 1);
}

/* The structure or union of symbol number INDEX: LENGTH bytes, members
   up to C_EOS or the symbol LASTSYM.  */
static struct type *
coff_read_struct_type (int index, int length, long lastsym,
		       enum type_code code, struct objfile *objfile)
{
  struct coff_reader_state *r = coff_state;
  // This may be the object that earlier references by tag index already use, so it is completed in
  // place and not replaced.
  struct type *type = coff_type_of_index (index);
  type->main->code = code;
  TYPE_LENGTH (type) = length;
  TYPE_STUB (type) = 0;
  std::vector<struct type_field> fields;
  bool done = false;
  // The members follow the tag symbol directly, so reading them moves the shared symbol counter.
  // LASTSYM and the table's end bound the loop when C_EOS is missing.
  while (!done && r->symnum < lastsym && r->symnum < r->nsyms)
    {
      struct coff_symbol_entry ms;
      struct coff_aux_entry aux;
      read_coff_symbol (&ms, &aux);
      struct type_field f = {};
      switch (ms.sclass)
	{
	case C_MOS:
	case C_MOU:
	  f.loc_kind = FIELD_LOC_BITPOS;
	  // Member values are byte offsets, while fields record bits: a member at byte 4 gets bit
	  // position 32.
	  f.loc.bitpos = (int32_t) (ms.value * 8);
	  break;
	case C_FIELD:
	  f.loc_kind = FIELD_LOC_BITPOS;
	  // A bit-field's value is already in bits, and its width stands in the size field of the
	  // auxiliary entry.
	  f.loc.bitpos = (int32_t) ms.value;
	  f.bitsize = (unsigned int) aux.size;
	  break;
	case C_EOS:
	  done = true;
	  continue;
	default:
	  continue;
	}
      f.name = obstack_copy_string (&objfile->objfile_obstack,
				    coff_symbol_name (ms));
      f.type = decode_coff_type (ms, ms.type, ms.numaux > 0 ? &aux : nullptr,
				 objfile);
      // A derivation that decode_coff_type cannot describe falls back to int, so that every field
      // has a type.
      if (f.type == nullptr)
	f.type = objfile_builtin_types (objfile)->int_type;
      fields.push_back (f);
    }
  TYPE_NFIELDS (type) = (int) fields.size ();
  TYPE_FIELDS (type) = coff_fields_alloc (objfile, fields.size ());
  std::copy (fields.begin (), fields.end (), TYPE_FIELDS (type));
  return type;
}

/* The list that symbols of the current scope go to.  */
static struct pending **
coff_scope_list (void)
{
  return within_function ? &local_symbols : &file_symbols;
}

// Allocates a symbol with language and names set; the caller fills in class, domain, type and
// value and puts it on a list. The language is taken from the open subfile, hence C when none is
// open.
static struct symbol *
coff_new_symbol (const char *name, struct objfile *objfile)
{
  struct symbol *sym = symbol_alloc (objfile);
  symbol_set_language (
    sym, current_subfile != nullptr ? current_subfile->language : language_c,
    &objfile->objfile_obstack);
  symbol_store_names (sym, name, (int) strlen (name), 1, objfile);
  return sym;
}

/* The enumeration of symbol number INDEX: LENGTH bytes (the size of int
   when 0), constants up to C_EOS or the symbol LASTSYM.  */
static struct type *
coff_read_enum_type (int index, int length, long lastsym,
		     struct objfile *objfile)
{
  struct coff_reader_state *r = coff_state;
  struct type *type = coff_type_of_index (index);
  struct pending **symlist = coff_scope_list ();
  // The head block and its fill count before any constant is added. They mark where this
  // enumeration's symbols begin, since *symlist moves on when a new block is started.
  struct pending *osyms = *symlist;
  int o_nsyms = osyms != nullptr ? osyms->nsyms : 0;
  bool done = false;
  while (!done && r->symnum < lastsym && r->symnum < r->nsyms)
    {
      struct coff_symbol_entry ms;
      struct coff_aux_entry aux;
      read_coff_symbol (&ms, &aux);
      if (ms.sclass == C_EOS)
	done = true;
      if (ms.sclass != C_MOE)
	continue;
      struct symbol *sym = coff_new_symbol (coff_symbol_name (ms), objfile);
      sym->domain = VAR_DOMAIN;
      sym->aclass_index = LOC_CONST;
      // Constants are 32-bit signed values, so 0xffffffff is entered as -1.
      sym->value.ivalue = (LONGEST) (int32_t) ms.value;
      sym->section = -1;
      pending_list_add_symbol (sym, symlist);
    }

  if (length == 0)
    length = kezarch_int_bit (objfile_architecture (objfile)) / 8;
  type->main->code = TYPE_CODE_ENUM;
  TYPE_LENGTH (type) = length;
  TYPE_STUB (type) = 0;

  /* The constants as the pending list holds them: in definition order
     inside one block of the list, later blocks first.  */
  std::vector<struct symbol *> constants;
  for (struct pending *p = *symlist; p != nullptr; p = p->next)
    {
      // The block that was the head before may hold older symbols of the scope, which have to be
      // skipped. If it held 3 symbols and now has 5, entries 3 and 4 belong to this enumeration.
      // Newer blocks are taken whole.
      for (int j = p == osyms ? o_nsyms : 0; j < p->nsyms; j++)
	constants.push_back (p->symbol[j]);
      if (p == osyms)
	break;
    }
  TYPE_NFIELDS (type) = (int) constants.size ();
  TYPE_FIELDS (type) = coff_fields_alloc (objfile, constants.size ());
  bool negative = false;
  for (size_t i = 0; i < constants.size (); i++)
    {
      struct symbol *sym = constants[i];
      // The constants were entered before the enumeration was complete, so their type is set now,
      // in the pass that makes the fields.
      sym->type = type;
      struct type_field *f = &TYPE_FIELDS (type)[i];
      f->name = sym->linkage_name;
      f->loc_kind = FIELD_LOC_ENUMVAL;
      f->loc.enumval = sym->value.ivalue;
      if (sym->value.ivalue < 0)
	negative = true;
    }
  // Without a negative constant the enumeration is unsigned, so that large values do not print as
  // negative ones.
  if (!negative)
    TYPE_UNSIGNED (type) = 1;
  return type;
}

/* The basic type BT of symbol CS.  */
static struct type *
decode_base_type (const struct coff_symbol_entry &cs, unsigned int bt,
		  const struct coff_aux_entry *aux, struct objfile *objfile)
{
  const struct objfile_builtin_type_set *ot = objfile_builtin_types (objfile);
  struct kezarch *arch = objfile_architecture (objfile);
  // The auxiliary size of a bit-field is its width in bits. A 40-bit field declared with a 32-bit
  // long must really be of the long long type.
  bool wide_field = cs.sclass == C_FIELD && aux != nullptr
		    && aux->size > kezarch_long_bit (arch);
  // A definition is recognised by exactly one auxiliary entry. Callers withhold the entry, or
  // clear numaux in a copy of the symbol, when it describes something else such as array bounds.
  bool one_aux = aux != nullptr && cs.numaux == 1;
  switch (bt)
    {
    case T_NULL:
    case T_VOID:
      return ot->void_type;
    case T_CHAR:
      return ot->char_type;
    case T_SHORT:
      return ot->short_type;
    case T_INT:
      return ot->int_type;
    case T_LONG:
      return wide_field ? ot->long_long_type : ot->long_type;
    case T_FLOAT:
      return ot->float_type;
    case T_DOUBLE:
      return ot->double_type;
    case T_STRUCT:
    case T_UNION:
      {
	enum type_code code
	  = bt == T_STRUCT ? TYPE_CODE_STRUCT : TYPE_CODE_UNION;
	if (!one_aux)
	  {
	    /* An anonymous type of this symbol's number.  */
	    struct type *type = coff_type_of_index (cs.number);
	    type->main->code = code;
	    TYPE_LENGTH (type) = 0;
	    TYPE_NFIELDS (type) = 0;
	    TYPE_FIELDS (type) = nullptr;
	    return type;
	  }
	// The type goes under the symbol's own number, because that is the number later symbols give
	// as their tag index. Decoding a tag symbol thus reads its whole member list as a side effect.
	return coff_read_struct_type (cs.number, aux->size, aux->endndx, code,
				      objfile);
      }
    case T_ENUM:
      if (!one_aux)
	{
	  struct type *type = coff_type_of_index (cs.number);
	  type->main->code = TYPE_CODE_ENUM;
	  TYPE_LENGTH (type) = 0;
	  TYPE_NFIELDS (type) = 0;
	  TYPE_FIELDS (type) = nullptr;
	  return type;
	}
      return coff_read_enum_type (cs.number, aux->size, aux->endndx, objfile);
    case T_UCHAR:
      return ot->unsigned_char_type;
    case T_USHORT:
      return ot->unsigned_short_type;
    case T_UINT:
      return ot->unsigned_int_type;
    case T_ULONG:
      return wide_field ? ot->unsigned_long_long_type : ot->unsigned_long_type;
    case T_LNGDBL:
      return ot->long_double_type;
    default:
      raise_complaint (&symfile_complaints, "Unexpected type for symbol %s",
		       cs.name.c_str ());
      return ot->void_type;
    }
}

/* The type that the type word C_TYPE of symbol CS describes, with its
   auxiliary entry AUX (null when there is none or it is ignored).  */
static struct type *
decode_coff_type (const struct coff_symbol_entry &cs, unsigned int c_type,
		  const struct coff_aux_entry *aux, struct objfile *objfile)
{
  if (c_type & ~N_BTMASK)
    {
      // Drops the outermost derivation and keeps the basic type: 0x64 becomes 0x14, so a function
      // returning pointer to int leaves pointer to int. Each recursive call removes one
      // derivation, so the recursion ends at the plain basic type.
      unsigned int new_c_type
	= ((c_type >> N_TSHIFT) & ~N_BTMASK) | (c_type & N_BTMASK);
      switch ((c_type & N_TMASK) >> N_BTSHFT)
	{
	case DT_PTR:
	  {
	    struct type *target
	      = decode_coff_type (cs, new_c_type, aux, objfile);
	    /* A derivation the reader cannot describe leaves no type.  */
	    if (target == nullptr)
	      return nullptr;
	    return pointer_type_to (target);
	  }
	case DT_FCN:
	  {
	    struct type *target
	      = decode_coff_type (cs, new_c_type, aux, objfile);
	    if (target == nullptr)
	      return nullptr;
	    return function_type_returning (target);
	  }
	case DT_ARY:
	  {
	    /* The first dimension is this array's; the element sees the
	       others.  Without a tag index the entry only describes the
	       dimensions, not the element's structure.  */
	    struct coff_aux_entry rest = {};
	    // For int a[2][3] the dimensions are {2, 3, 0, 0}. The outer array takes 2 and the element
	    // is decoded with {3, 0, 0, 0}. A dimension of 0, or a missing entry, gives an upper bound
	    // of -1, an array of no known length.
	    int dim = 0;
	    // A copy is changed so that the caller's symbol keeps its count. With numaux 0 the element
	    // can be neither looked up by tag nor taken for a definition whose members follow.
	    struct coff_symbol_entry element_cs = cs;
	    if (aux != nullptr)
	      {
		rest = *aux;
		dim = aux->dimen[0];
		for (int i = 0; i < DIMNUM - 1; i++)
		  rest.dimen[i] = aux->dimen[i + 1];
		rest.dimen[DIMNUM - 1] = 0;
		if (aux->tagndx == 0)
		  element_cs.numaux = 0;
	      }
	    else
	      element_cs.numaux = 0;
	    struct type *element
	      = decode_coff_type (element_cs, new_c_type, &rest, objfile);
	    if (element == nullptr)
	      return nullptr;
	    struct type *index = objfile_builtin_types (objfile)->int_type;
	    struct type *range = range_type_new (nullptr, index, 0, dim - 1);
	    return array_type_create (nullptr, element, range);
	  }
	default:
	  return nullptr;
	}
    }

  // A reference to a struct, union or enum defined by another symbol is resolved by its number.
  // Tag symbols are excluded because they define the type themselves; a bad index is reported and
  // the basic type used instead.
  if (aux != nullptr && cs.numaux > 0 && aux->tagndx != 0)
    {
      /* The index names a symbol of this file: one beyond them is as bad
	 as a negative one, and would size the type table by it.  */
      if (cs.sclass != C_STRTAG && cs.sclass != C_UNTAG && cs.sclass != C_ENTAG
	  && aux->tagndx >= 0 && aux->tagndx < coff_state->nsyms)
	return coff_type_of_index ((int) aux->tagndx);
      raise_complaint (&symfile_complaints,
		       "Symbol table entry for %s has bad tagndx value",
		       cs.name.c_str ());
    }
  return decode_base_type (cs, c_type & N_BTMASK, aux, objfile);
}

/* Full symbols.  */

static int
coff_register_number (struct symbol *sym, struct kezarch *arch)
{
  // The symbol keeps the register number as the file gives it. Translation to the debugger's
  // numbering waits until the symbol is used, through the ops table below.
  return kezarch_sdb_reg_to_regnum (arch, (int) sym->value.ivalue);
}

static const struct symbol_regnum_ops coff_register_funcs
  = { coff_register_number };

/* The full symbol of CS with its first auxiliary entry AUX.  */
static struct symbol *
make_coff_full_symbol (const struct coff_symbol_entry &cs,
		       const struct coff_aux_entry *aux,
		       struct objfile *objfile)
{
  struct coff_reader_state *r = coff_state;
  struct symbol *sym = coff_new_symbol (coff_symbol_name (cs), objfile);
  // Frame offsets can be negative: 0xfffffffc is stored as -4. Classes that hold an address
  // replace this value below.
  sym->value.ivalue = (LONGEST) (int32_t) cs.value;
  sym->domain = VAR_DOMAIN;
  sym->section = coff_symbol_section (cs, objfile);
  const struct coff_aux_entry *type_aux = cs.numaux > 0 ? aux : nullptr;

  if (is_function_type (cs.type))
    {
      sym->value.address = cs.value + r->text_offset;
      unsigned int rest
	= ((cs.type >> N_TSHIFT) & ~N_BTMASK) | (cs.type & N_BTMASK);
      // A function's auxiliary entry normally gives its size and line pointer, in the same bytes
      // as a struct's size and end index. It is passed on only when it carries a tag index for the
      // return type; otherwise a function returning a struct would be taken for a struct
      // definition.
      struct type *ret = decode_coff_type (
	cs, rest,
	type_aux != nullptr && type_aux->tagndx != 0 ? type_aux : nullptr,
	objfile);
      if (ret == nullptr)
	ret = objfile_builtin_types (objfile)->int_type;
      sym->type = function_type_returning (ret);
      sym->aclass_index = LOC_BLOCK;
      // A function of another class is returned but put on no list.
      if (is_static_class (cs.sclass))
	pending_list_add_symbol (sym, &file_symbols);
      else if (is_external_class (cs.sclass))
	pending_list_add_symbol (sym, &global_symbols);
      return sym;
    }

  sym->type = decode_coff_type (cs, cs.type, type_aux, objfile);
  if (sym->type == nullptr)
    sym->type = objfile_builtin_types (objfile)->int_type;
  switch (cs.sclass)
    {
    case C_AUTO:
      sym->aclass_index = LOC_LOCAL;
      pending_list_add_symbol (sym, &local_symbols);
      break;
    case C_EXT:
    case C_THUMBEXT:
    case C_THUMBEXTFUNC:
      sym->aclass_index = LOC_STATIC;
      sym->value.address = cs.value + r->text_offset;
      pending_list_add_symbol (sym, &global_symbols);
      break;
    case C_STAT:
    case C_THUMBSTAT:
    case C_THUMBSTATFUNC:
      sym->aclass_index = LOC_STATIC;
      sym->value.address = cs.value + r->text_offset;
      // A static variable inside a function belongs to the current block, outside one to the file.
      pending_list_add_symbol (sym, within_function ? &local_symbols
						    : &file_symbols);
      break;
    case C_REG:
      sym->aclass_index = coff_register_index;
      pending_list_add_symbol (sym, &local_symbols);
      break;
    case C_ARG:
      sym->aclass_index = LOC_ARG;
      sym->is_argument = 1;
      pending_list_add_symbol (sym, &local_symbols);
      break;
    case C_REGPARM:
      sym->aclass_index = coff_register_index;
      sym->is_argument = 1;
      pending_list_add_symbol (sym, &local_symbols);
      break;
    case C_TPDEF:
      {
	sym->aclass_index = LOC_TYPEDEF;
	struct type *type = sym->type;
	// Pointers and functions stay unnamed, because otherwise the typedef's name would be printed
	// in place of their derivation. A type that already has a name keeps it, so the first typedef
	// wins.
	if (TYPE_NAME (type) == nullptr && TYPE_CODE (type) != TYPE_CODE_PTR
	    && TYPE_CODE (type) != TYPE_CODE_FUNC)
	  TYPE_NAME (type) = sym->linkage_name;
	/* A pointer to a structure without members may be completed by a
	   structure of the same name in another file.  */
	if (TYPE_CODE (type) == TYPE_CODE_PTR
	    && TYPE_LENGTH (TYPE_TARGET_TYPE (type)) == 0
	    && TYPE_CODE (TYPE_TARGET_TYPE (type)) != TYPE_CODE_UNDEF)
	  {
	    int i = buildsym_name_hash (sym->linkage_name);
	    sym->value.chain = r->opaque_chains[i];
	    r->opaque_chains[i] = sym;
	  }
	pending_list_add_symbol (sym, &file_symbols);
      }
      break;
    case C_STRTAG:
    case C_UNTAG:
    case C_ENTAG:
      {
	sym->aclass_index = LOC_TYPEDEF;
	sym->domain = STRUCT_DOMAIN;
	struct type *type = sym->type;
	const char *name = sym->linkage_name;
	// Tags beginning with '~' or '.' are taken as made-up names for untagged types and are not
	// shown as the tag.
	if (TYPE_TAG_NAME (type) == nullptr && name[0] != '~'
	    && name[0] != '.')
	  TYPE_TAG_NAME (type) = name;
	pending_list_add_symbol (sym, &file_symbols);
      }
      break;
    // Symbols of other classes are returned without being listed, so lookups through the pending
    // lists do not find them.
    default:
      break;
    }
  return sym;
}

/* Fill the pointed-to types of the typedefs chained as opaque from the
   complete typedefs of the same name in the static blocks of
   OBJFILE.  */
static void
patch_opaque_types (struct objfile *objfile)
{
  struct coff_reader_state *r = coff_state;
  for (struct symtab *s = objfile->symtabs; s != nullptr; s = s->next)
    {
      // One blockvector may serve several symtabs; the primary one stands for all of them, so its
      // typedefs are gone through once.
      if (!s->primary || s->blockvector == nullptr)
	continue;
      const struct block *b = BLOCKVECTOR_BLOCK (s->blockvector, BV_STATIC);
      struct dict_iterator iter;
      for (struct symbol *real = dict_iter_all_first (b->dict, &iter);
	   real != nullptr; real = dict_iter_all_next (&iter))
	{
	  // A candidate is a typedef of a pointer whose target has a length, the counterpart of the
	  // incomplete ones that make_coff_full_symbol chained.
	  if (SYMBOL_CLASS (real) != LOC_TYPEDEF
	      || SYMBOL_DOMAIN (real) != VAR_DOMAIN
	      || TYPE_CODE (real->type) != TYPE_CODE_PTR
	      || TYPE_LENGTH (TYPE_TARGET_TYPE (real->type)) == 0)
	    continue;
	  const char *name = real->linkage_name;
	  int hash = buildsym_name_hash (name);
	  // LINK points at the pointer that leads to the current entry, so an entry can be unlinked
	  // without a special case for the head. After a match LINK stays put, since it then leads to
	  // the next entry.
	  struct symbol **link = &r->opaque_chains[hash];
	  while (*link != nullptr)
	    {
	      struct symbol *sym = *link;
	      if (sym == real || strcmp (sym->linkage_name, name) != 0)
		{
		  link = &sym->value.chain;
		  continue;
		}
	      *link = sym->value.chain;
	      // The target type is completed in place, because other symbols may already refer to it.
	      // Its fields go into an array of its own, although the member types in them are shared
	      // with the complete type.
	      struct type *to = TYPE_TARGET_TYPE (sym->type);
	      struct type *from = TYPE_TARGET_TYPE (real->type);
	      TYPE_LENGTH (to) = TYPE_LENGTH (from);
	      TYPE_NFIELDS (to) = TYPE_NFIELDS (from);
	      TYPE_FIELDS (to)
		= coff_fields_alloc (objfile, TYPE_NFIELDS (from));
	      if (TYPE_NFIELDS (from) > 0)
		memcpy (TYPE_FIELDS (to), TYPE_FIELDS (from),
			TYPE_NFIELDS (from) * sizeof (struct type_field));
	      TYPE_NAME (to) = TYPE_NAME (from);
	    }
	}
    }
}

/* Symbol tables and line numbers.  */

static void
coff_start_symtab (const char *name)
{
  symtab_build_start (name, nullptr, 0);
  subfile_set_debug_format ("COFF");
}

// Closes the open symbol table at the recorded end of the source range, so that range must not be
// reset before this call. A null last source file afterwards tells the reader that no file with
// contents is open.
static void
coff_end_symtab (struct objfile *objfile)
{
  end_symtab (coff_state->source_end, objfile, objfile->sect_index_text);
  last_source_file_set (nullptr);
}

/* Make NAME the open source file, covering START for SIZE bytes.  */
static void
complete_symtab (const char *name, CORE_ADDR start, unsigned int size)
{
  last_source_file_set (name);
  coff_state->source_start = start;
  coff_state->source_end = start + size;
}

/* Enter the line numbers of the function whose entries start at
   FILE_OFFSET, lines FIRST_LINE to LAST_LINE.  */
static void
enter_linenos (long file_offset, int first_line, int last_line,
	       struct objfile *objfile)
{
  struct coff_reader_state *r = coff_state;
  if (r->linetab.empty ())
    return;
  // A pointer below the table is taken as relative to the table's start, provided it is no larger
  // than the table; otherwise the function gets no lines.
  if (file_offset < r->linetab_offset)
    {
      raise_complaint (&symfile_complaints,
		       "Line number pointer %ld lower than start of line "
		       "numbers",
		       file_offset);
      if (file_offset > r->linetab_size)
	return;
      file_offset += r->linetab_offset;
    }
  struct kezarch *arch = objfile_architecture (objfile);
  /* The first entry is the function's own.  */
  file_ptr pos = file_offset - r->linetab_offset + LINESZ;
  first_line--;
  while (pos >= 0 && pos + LINESZ <= (file_ptr) r->linetab.size ())
    {
      const kez_byte *entry = &r->linetab[pos];
      pos += LINESZ;
      int lnno = (int) le (entry + 4, 2);
      // The next function's leading entry has line number 0, and so has the zeroed entry after the
      // table; either one ends this function's lines.
      if (lnno == 0 || lnno > last_line)
	break;
      CORE_ADDR addr = le (entry, 4) + r->text_offset;
      subfile_record_line (current_subfile, first_line + lnno,
			   kezarch_addr_bits_remove (arch, addr));
    }
}

/* The minimal symbol and, for a typed symbol, the full symbol of an
   external or static symbol CS.  */
static void
coff_external_symbol (const struct coff_symbol_entry &cs,
		      const struct coff_aux_entry &aux,
		      struct objfile *objfile)
{
  struct coff_reader_state *r = coff_state;
  if (cs.secnum == N_UNDEF)
    /* A common symbol.  */
    return;
  CORE_ADDR address = cs.value;
  CORE_ADDR offset = 0;
  int section;
  if (cs.secnum == N_ABS)
    {
      /* An absolute symbol has no section of its own: it takes the text
	 section, as every user of a minimal symbol's address needs one.  */
      section = coff_symbol_section (cs, objfile);
      // The symbol's value is recorded as it stands, since a relocation offset does not apply to
      // an absolute symbol.
      record_coff_minsym (cs.name, address, MINSYM_ABS, section, cs.sclass, 0);
    }
  else
    {
      asection *sect = section_of_number (r->abfd, cs.secnum);
      if (sect == nullptr)
	return;
      section = kez_bfd_section_index (r->abfd, sect);
      // OFFSET goes into the full symbol below and not into the minimal one, which is recorded
      // without it.
      if (is_external_class (cs.sclass) || (r->pe_file && cs.sclass == C_STAT))
	offset = objfile->section_offsets[section];
      int external = is_external_class (cs.sclass);
      flagword flags = bfd_section_flags (sect);
      enum minsym_type type;
      CORE_ADDR maddr = address;
      if (flags & SEC_CODE)
	{
	  // The section's flags decide the kind: code, loaded data, or space that is allocated but not
	  // loaded. The class then decides between the external and the file-local variant.
	  type = external ? MINSYM_TEXT : MINSYM_FILE_TEXT;
	  maddr
	    = kezarch_addr_bits_remove (objfile_architecture (objfile), maddr);
	}
      else if ((flags & SEC_ALLOC) && (flags & SEC_LOAD))
	type = cs.sclass == C_EXT || cs.sclass == C_THUMBEXT
		 ? MINSYM_DATA
		 : MINSYM_FILE_DATA;
      else if (flags & SEC_ALLOC)
	type = cs.sclass == C_EXT || cs.sclass == C_THUMBEXT ? MINSYM_BSS
							     : MINSYM_FILE_BSS;
      else
	type = MINSYM_UNKNOWN;
      record_coff_minsym (cs.name, maddr, type, section, cs.sclass, 0);
    }
  if (cs.type != 0)
    {
      // A symbol without type information ends as a minimal symbol. For a typed one, the address
      // is set again afterwards, because make_coff_full_symbol used the text offset whereas this
      // symbol may lie in another section.
      struct symbol *sym = make_coff_full_symbol (cs, &aux, objfile);
      sym->value.address = address + offset;
      sym->section = section;
    }
}

static const char *const coff_local_label_prefixes[]
  = { "LI%", "LF%", "LC%", "LP%", "LPB%", "LBB%", "LBE%", "LPBX%" };

/* Read the symbol table of the object file into minimal symbols and
   full symbol tables.  */
static void
coff_symtab_read (struct objfile *objfile, file_ptr symtab_offset)
{
  struct coff_reader_state *r = coff_state;
  struct bfd *abfd = r->abfd;
  if (bfd_seek (abfd, 0, SEEK_SET) != 0
      || bfd_seek (abfd, symtab_offset, SEEK_SET) != 0)
    raise_system_error (objfile_name (objfile));

  last_source_file_set (nullptr);
  memset (r->opaque_chains, 0, sizeof r->opaque_chains);
  r->type_vector.assign (160, nullptr);
  r->filestring.clear ();
  r->next_file_symnum = -1;
  r->source_start = r->source_end = 0;
  within_function = 0;
  // Opens a symbol table without a name before the first symbol, so that there is a current
  // subfile to record into. The first file that has contents gives it its name through
  // complete_symtab.
  coff_start_symtab ("");

  bool in_source_file = false;
  r->symnum = 0;
  while (r->symnum < r->nsyms)
    {
      QUIT;
      struct coff_symbol_entry cs;
      struct coff_aux_entry aux;
      read_coff_symbol (&cs, &aux);

      // The last C_FILE symbol points past the files, to a symbol of another class. The symbols
      // from there on belong to no source file and are gathered in one table named "_globals_".
      if (cs.number == r->next_file_symnum && cs.sclass != C_FILE)
	{
	  /* The files are over: what follows is global.  */
	  if (last_source_file_get () != nullptr)
	    coff_end_symtab (objfile);
	  coff_start_symtab ("_globals_");
	  current_subfile->language = language_minimal;
	  complete_symtab ("_globals_", 0, 0);
	}

      // A typed debugging symbol shows that the file has contents even if no ".text" symbol has
      // been seen yet. The file is opened with an empty range, which a later ".text" symbol can
      // replace.
      if (last_source_file_get () == nullptr && cs.type != 0
	  && cs.secnum == N_DEBUG)
	complete_symtab (r->filestring.c_str (), 0, 0);

      if (is_function_type (cs.type) && cs.sclass != C_TPDEF)
	{
	  enum minsym_type type
	    = is_external_class (cs.sclass) ? MINSYM_TEXT : MINSYM_FILE_TEXT;
	  int section = cs.secnum > 0 ? coff_symbol_section (cs, objfile)
				      : objfile->sect_index_text;
	  record_coff_minsym (cs.name, cs.value, type, section, cs.sclass, 1);
	  // The full symbol has to wait for ".bf", so the function symbol and its entry are kept. A
	  // function without a ".bf" is left with its minimal symbol.
	  r->fcn_symbol = cs;
	  r->fcn_aux = aux;
	  r->fcn_start = cs.value;
	  r->fcn_line_ptr = cs.numaux > 0 ? aux.lnnoptr : 0;
	  continue;
	}

      switch (cs.sclass)
	{
	case C_EFCN:
	case C_EXTDEF:
	case C_ULABEL:
	case C_USTATIC:
	case C_LINE:
	case C_ALIAS:
	case C_HIDDEN:
	  raise_complaint (&symfile_complaints, "Bad n_sclass for symbol %s",
			   cs.name.c_str ());
	  break;

	case C_FILE:
	  r->next_file_symnum = (int) cs.value;
	  r->filestring = cs.numaux > 0 ? coff_file_name (aux) : "";
	  // The finished table is closed first, while the source range still describes it. If no file
	  // is open, the current table has received nothing and is used for the new file.
	  if (last_source_file_get () != nullptr)
	    {
	      coff_end_symtab (objfile);
	      coff_start_symtab (r->filestring.c_str ());
	    }
	  /* The file covers no code until its ".text" symbol says so.  */
	  r->source_start = r->source_end = 0;
	  in_source_file = true;
	  break;

	case C_LABEL:
	  // Inside a function a label is local and needs no symbol; elsewhere it is handled like a
	  // static.
	  if (within_function)
	    break;
	  [[fallthrough]];
	case C_STAT:
	case C_THUMBLABEL:
	case C_THUMBSTAT:
	case C_THUMBSTATFUNC:
	  // Names starting with '.' are section symbols. Of these ".text" matters: its value and the
	  // length in its auxiliary entry give the range of code of the source file. Later ".text"
	  // symbols of the same file are ignored, as the flag is then cleared.
	  if (!cs.name.empty () && cs.name[0] == '.')
	    {
	      if (cs.name == ".text")
		{
		  if (in_source_file)
		    complete_symtab (
		      r->filestring.c_str (), cs.value + r->text_offset,
		      cs.numaux > 0 ? (unsigned int) le (aux.raw, 4) : 0);
		  in_source_file = false;
		}
	      break;
	    }
	  // Labels made by the compiler for lines and blocks carry no type and would crowd the minimal
	  // symbols. A typed symbol with such a name is kept.
	  if (cs.type == 0)
	    {
	      bool local = false;
	      for (const char *p : coff_local_label_prefixes)
		if (strncmp (cs.name.c_str (), p, strlen (p)) == 0)
		  local = true;
	      if (local)
		break;
	    }
	  [[fallthrough]];
	case C_EXT:
	case C_THUMBEXT:
	case C_THUMBEXTFUNC:
	  coff_external_symbol (cs, aux, objfile);
	  break;

	case C_FCN:
	  if (cs.name == ".bf")
	    {
	      within_function = 1;
	      if (cs.numaux != 1)
		raise_complaint (&symfile_complaints,
				 "`.bf' symbol %d has no aux entry",
				 cs.number);
	      // This is 0 when the entry is missing, since read_coff_symbol then clears the whole
	      // structure.
	      r->fcn_first_line = aux.lnno;
	      r->fcn_first_line_addr = cs.value;
	      r->depth = 0;
	      struct context_stack *ctx
		= context_stack_push (r->depth, r->fcn_start + r->text_offset);
	      // Making the full symbol here, after the context is pushed, puts it on the file or
	      // global list while its parameters and locals, read next, gather for the new block.
	      ctx->name
		= make_coff_full_symbol (r->fcn_symbol, &r->fcn_aux, objfile);
	    }
	  else if (cs.name == ".ef")
	    {
	      if (!within_function)
		raise_error ("Bad coff function information.");
	      if (context_stack_depth <= 0)
		{
		  raise_complaint (&symfile_complaints,
				   "`.ef' symbol without matching `.bf' "
				   "symbol ignored starting at symnum %d",
				   cs.number);
		  within_function = 0;
		  break;
		}
	      struct context_stack *ctx = pop_context ();
	      // The function's own context must be the last one on the stack. One left over means a
	      // ".bb" without its ".eb", and the function's block is then not built.
	      if (context_stack_depth > 0 || ctx == nullptr)
		{
		  raise_complaint (&symfile_complaints,
				   "Unmatched .ef symbol(s) ignored starting "
				   "at symnum %d",
				   cs.number);
		  within_function = 0;
		  break;
		}
	      int last_line;
	      if (cs.numaux == 1)
		last_line = aux.lnno;
	      else
		{
		  raise_complaint (&symfile_complaints,
				   "`.ef' symbol %d has no aux entry",
				   cs.number);
		  // Without a known last line, the lines run up to the next entry numbered 0.
		  last_line = INT_MAX;
		}
	      // The line of the opening brace is normally left out, as it would pass for the
	      // function's first statement. In a one-line function it is the only line there is, so it
	      // is recorded.
	      if (last_line == 1)
		subfile_record_line (
		  current_subfile, r->fcn_first_line,
		  kezarch_addr_bits_remove (objfile_architecture (objfile),
					    r->fcn_first_line_addr));
	      else
		enter_linenos ((long) r->fcn_line_ptr, r->fcn_first_line,
			       last_line, objfile);
	      // The block ends at the function's start plus the size from its auxiliary entry: 0x1000
	      // with size 0x40 ends at 0x1040, plus the text offset.
	      block_finish (
		ctx->name, &local_symbols, ctx->old_blocks, ctx->start_addr,
		r->fcn_symbol.value + r->fcn_aux.fsize + r->text_offset,
		objfile);
	      local_symbols = ctx->locals;
	      within_function = 0;
	    }
	  break;

	case C_BLOCK:
	  if (cs.name == ".bb")
	    context_stack_push (++r->depth, cs.value + r->text_offset);
	  else if (cs.name == ".eb")
	    {
	      // Checked before the pop, because there is no context to take from an empty stack.
	      if (context_stack_depth <= 0)
		{
		  raise_complaint (&symfile_complaints,
				   "`.eb' symbol without matching `.bb' "
				   "symbol ignored starting at symnum %d",
				   cs.number);
		  break;
		}
	      struct context_stack *ctx = pop_context ();
	      // The level is lowered whether or not it matches, so one bad block does not shift the
	      // check for those that follow.
	      if (r->depth-- != ctx->depth)
		{
		  raise_complaint (&symfile_complaints,
				   "Mismatched .eb symbol ignored starting at "
				   "symnum %d",
				   cs.number);
		  break;
		}
	      // A block without symbols of its own gives no scope to the debugger and is not built.
	      // The enclosing block's symbols are restored in either case.
	      if (local_symbols != nullptr && context_stack_depth > 0)
		block_finish (nullptr, &local_symbols, ctx->old_blocks,
			      ctx->start_addr, cs.value + r->text_offset,
			      objfile);
	      local_symbols = ctx->locals;
	    }
	  break;

	default:
	  // Variables, parameters, typedefs and tags come here. For a tag the call also reads the
	  // members that follow, so the loop resumes after them.
	  make_coff_full_symbol (cs, &aux, objfile);
	  break;
	}
    }

  if (last_source_file_get () != nullptr)
    coff_end_symtab (objfile);
  // This has to come after the last table is closed, since it searches the finished static blocks
  // of the objfile for the complete types.
  patch_opaque_types (objfile);
}

/* Read the line numbers of every section into R's buffer.  */
static void
coff_read_linenos (struct coff_reader_state *r)
{
  // One buffer spans the entries of all sections, gaps included. Ten entries at 0x400 end at 0x43c
  // and two at 0x500 end at 0x50c, so 0x400 to 0x50c is read: 268 bytes.
  file_ptr lowest = 0, highest = 0;
  bool any = false;
  for (asection *s = r->abfd->sections; s != nullptr; s = s->next)
    {
      if (s->lineno_count == 0 || s->line_filepos == 0)
	continue;
      file_ptr end = s->line_filepos + (file_ptr) s->lineno_count * LINESZ;
      if (!any || s->line_filepos < lowest)
	lowest = s->line_filepos;
      if (!any || end > highest)
	highest = end;
      any = true;
    }
  r->linetab.clear ();
  r->linetab_offset = lowest;
  r->linetab_size = 0;
  struct coff_objfile_info *info = coff_objfile_info_get (r->objfile);
  info->min_lineno_offset = lowest;
  info->max_lineno_offset = highest;
  if (!any || highest <= lowest)
    return;
  file_ptr size = highest - lowest;
  ufile_ptr file_size = bfd_get_file_size (r->abfd);
  std::vector<kez_byte> buffer;
  // Compared with the file's size before the buffer is allocated, so a corrupt count cannot ask
  // for a huge one. A size of 0 means that the size is unknown.
  if (file_size != 0 && (ufile_ptr) highest > file_size)
    raise_error ("\"%s\": error reading line numbers.",
		 objfile_name (r->objfile));
  // The extra zeroed entry has line number 0 and so stops enter_linenos after the last function.
  buffer.assign ((size_t) size + LINESZ, 0);
  if (bfd_seek (r->abfd, lowest, SEEK_SET) != 0
      || bfd_bread (buffer.data (), size, r->abfd) != (bfd_size_type) size)
    raise_error ("\"%s\": error reading line numbers.",
		 objfile_name (r->objfile));
  r->linetab = std::move (buffer);
  r->linetab_size = size;
}

/* Read the symbols and the string table of R's file; the position of
   the symbol table, 0 when the file has no symbols.  */
static file_ptr
coff_read_symbols_and_strings (struct coff_reader_state *r)
{
  struct bfd *abfd = r->abfd;
  struct objfile *objfile = r->objfile;

  /* The COFF file header: after the PE signature in an image, at the
     start of an object.  */
  kez_byte head[64];
  file_ptr coff_header = 0;
  // An image starts with "MZ" and keeps the position of the PE signature at 0x3c; the COFF header
  // follows the four signature bytes. With 0x80 stored there, the header is at 0x84.
  if (bfd_seek (abfd, 0, SEEK_SET) == 0 && bfd_bread (head, 64, abfd) == 64
      && head[0] == 'M' && head[1] == 'Z')
    coff_header = (file_ptr) le (head + 0x3c, 4) + 4;
  kez_byte fh[20];
  if (bfd_seek (abfd, coff_header, SEEK_SET) != 0
      || bfd_bread (fh, 20, abfd) != 20)
    return 0;
  file_ptr symptr = (file_ptr) le (fh + 8, 4);
  unsigned long nsyms = le (fh + 12, 4);
  if (symptr == 0 || nsyms == 0)
    return 0;

  ufile_ptr file_size = bfd_get_file_size (abfd);
  // Dividing the remaining space avoids an overflow that multiplying the count could cause. The
  // last test keeps the table's size in bytes within an int, which allows at most 119304647
  // symbols.
  if ((file_size != 0
       && ((ufile_ptr) symptr > file_size
	   || nsyms > (file_size - symptr) / SYMESZ))
      || nsyms > (unsigned long) INT_MAX / SYMESZ)
    raise_error ("%s: error reading symbols", objfile_name (objfile));

  r->symbols.assign (nsyms * SYMESZ, 0);
  r->nsyms = (int) nsyms;
  if (bfd_seek (abfd, symptr, SEEK_SET) != 0)
    raise_system_error (objfile_name (objfile));
  if (bfd_bread (r->symbols.data (), r->symbols.size (), abfd)
      != r->symbols.size ())
    raise_error ("%s: error reading symbols", objfile_name (objfile));

  /* The string table follows the symbols.  */
  r->strings.clear ();
  // No seek is needed, because the symbols were just read up to this point. If no length word can
  // be read, or it is below 4, the table stays empty and long names come out empty.
  kez_byte lenbuf[4];
  if (bfd_bread (lenbuf, 4, abfd) == 4)
    {
      unsigned long length = le (lenbuf, 4);
      if (length >= 4)
	{
	  if (file_size != 0 && length - 4 > file_size)
	    raise_error ("\"%s\": can't get string table",
			 objfile_name (objfile));
	  r->strings.assign (length, '\0');
	  memcpy (r->strings.data (), lenbuf, 4);
	  // The last byte must be a terminator: names are read from an offset up to the next zero
	  // byte, so this keeps each of them inside the table.
	  if (bfd_bread (r->strings.data () + 4, length - 4, abfd)
		!= length - 4
	      || (length > 4 && r->strings[length - 1] != '\0'))
	    raise_error ("\"%s\": can't get string table",
			 objfile_name (objfile));
	}
    }
  return symptr;
}

static void
coff_reader_read (struct objfile *objfile, int add_flags)
{
  struct bfd *abfd = objfile->obfd;
  const char *target = bfd_get_target (abfd);

  struct coff_reader_state state;
  state.abfd = abfd;
  state.objfile = objfile;
  state.pe_file
    = strncmp (target, "pe", 2) == 0 || strcmp (target, "epoc-pe") == 0;
  state.leading_char = bfd_get_symbol_leading_char (abfd);
  state.text_offset = objfile->sect_index_text >= 0
			? objfile->section_offsets[objfile->sect_index_text]
			: 0;
  state.nsyms = 0;
  state.symnum = 0;
  state.linetab_offset = state.linetab_size = 0;
  state.depth = 0;
  state.fcn_start = state.fcn_first_line_addr = 0;
  state.fcn_first_line = 0;
  state.fcn_line_ptr = 0;
  state.fcn_symbol = {};
  memset (&state.fcn_aux, 0, sizeof state.fcn_aux);

  // The state lives in this call's frame, and the global pointer to it is put back on every way
  // out, whether reading succeeds or throws.
  struct coff_reader_state *saved_state = coff_state;
  coff_state = &state;

  minsym_collection_open ();
  // Until the symbols are installed, an error makes this cleanup drop the collected ones. It is
  // cancelled after minsym_install.
  struct cleanup *back_to = minsym_collection_discard_cleanup ();

  file_ptr symptr = 0;
  try
    {
      symptr = coff_read_symbols_and_strings (&state);
      if (symptr != 0)
	{
	  // The line numbers come first because coff_symtab_read enters them at each ".ef"; buildsym
	  // has to be ready before the first table is started.
	  coff_read_linenos (&state);
	  buildsym_init ();
	  coff_symtab_read (objfile, symptr);
	}
    }
  catch (...)
    {
      // Half-built lists and an open source file would otherwise leak into the next file that is
      // read.
      buildsym_free_pending ();
      last_source_file_set (nullptr);
      coff_state = saved_state;
      throw;
    }
  coff_state = saved_state;
  int has_symbols = symptr != 0;

  /* Import slots "__imp_X" make the text symbol X a trampoline.  */
  std::vector<pending_minsym> &pending = state.minsyms;
  if (state.pe_file)
    for (const pending_minsym &slot : pending)
      {
	if (slot.type != MINSYM_DATA && slot.type != MINSYM_FILE_DATA)
	  continue;
	const char *name = slot.name.c_str ();
	size_t skip;
	if (strncmp (name, "__imp_", 6) == 0)
	  skip = 7;
	else if (strncmp (name, "_imp_", 5) == 0)
	  skip = 6;
	else
	  continue;
	if (name[1] != '_')
	  skip--;
	if (slot.name.size () < skip)
	  continue;
	for (pending_minsym &m : pending)
	  if ((m.type == MINSYM_TEXT || m.type == MINSYM_FILE_TEXT)
	      && m.name == name + skip)
	    m.type = MINSYM_SOLIB_TRAMPOLINE;
      }

  struct kezarch *arch = objfile_arch (objfile);
  for (const pending_minsym &m : pending)
    {
      struct minimal_symbol *msym
	= minsym_record_full (m.name.c_str (), (int) m.name.size (), 1,
			      m.address, m.type, m.section, objfile);
      // The architecture sees the storage class here, the last point at which it is known, as
      // minimal symbols do not keep it.
      if (msym != nullptr && arch != nullptr)
	kezarch_coff_make_msymbol_special (arch, m.sclass, msym);
    }

  // This has to come before minsym_install, so that the exports are part of the same collection.
  if (state.pe_file && !has_symbols)
    read_pe_exports (objfile);

  minsym_install (objfile);
  cleanup_discard_to (back_to);

  /* Locate the text range and the stab sections: ".stab" followed by
     nothing or digits (several when linked with split relocations),
     with their strings in ".stabstr".  */
  struct coff_objfile_info *info = coff_objfile_info_get (objfile);
  // The record stays with the objfile, so values from an earlier read are cleared before sizes are
  // summed and sections appended.
  info->textaddr = 0;
  info->textsize = 0;
  info->stabsects.clear ();
  info->stabstrsect = nullptr;
  for (asection *sect = abfd->sections; sect != nullptr; sect = sect->next)
    {
      const char *name = bfd_section_name (sect);
      if (strcmp (name, ".text") == 0)
	{
	  // The address comes from ".text" itself, the size from all sections whose names start with
	  // it: 0x2000 bytes of ".text" and 0x300 of ".text.hot" give 0x2300.
	  info->textaddr = bfd_section_vma (sect);
	  info->textsize += bfd_section_size (sect);
	}
      else if (strncmp (name, ".text", 5) == 0)
	info->textsize += bfd_section_size (sect);
      else if (strcmp (name, ".stabstr") == 0)
	info->stabstrsect = sect;
      else if (strncmp (name, ".stab", 5) == 0)
	{
	  const char *p = name + 5;
	  while (*p >= '0' && *p <= '9')
	    p++;
	  // ".stab" and ".stab12" qualify, ".stab.index" does not. ".stabstr" was matched earlier in
	  // the chain, as it shares the prefix.
	  if (*p == '\0')
	    info->stabsects.push_back (sect);
	}
    }
  if (!info->stabsects.empty ())
    {
      if (info->stabstrsect == nullptr)
	raise_error ("The debugging information in `%s' is corrupted.\nThe "
		     "file has a `.stabs' section, but no `.stabstr' section.",
		     objfile_name (objfile));
      stabs_build_from_coff (
	objfile, info->textaddr, info->textsize, info->stabsects,
	info->stabstrsect->filepos,
	(unsigned int) bfd_section_size (info->stabstrsect));
    }

  /* DWARF gives the partial symbols, read on demand.  */
  if (dwarf2_objfile_has_info (objfile))
    return;

  // A separate debug file is looked for when the file has no partial symbols and is not already
  // linked to another objfile in either direction. The backlink test keeps a debug file from
  // searching for one of its own.
  if (!objfile_has_partial_table (objfile)
      && objfile->separate_debug_objfile == nullptr
      && objfile->separate_debug_objfile_backlink == nullptr)
    {
      char *debugfile = debug_file_find_by_debuglink (objfile);
      if (debugfile != nullptr)
	{
	  // The name and the BFD are both used by the call below, so they are released together after
	  // it, or by the cleanup if it throws.
	  struct cleanup *cleanup = cleanup_push_xfree (debugfile);
	  struct bfd *abfd_debug = symbol_bfd_open (debugfile);
	  cleanup_push_bfd_release (abfd_debug);
	  symbol_file_add_debug_companion (abfd_debug, debugfile, add_flags,
					   objfile);
	  cleanup_run_to (cleanup);
	}
    }
}

// The second half of reading: coff_reader_read stops once it sees DWARF and leaves the partial
// tables to this call.
static void
coff_reader_read_psymbols (struct objfile *objfile)
{
  if (dwarf2_objfile_has_info (objfile))
    dwarf2_psymtabs_build (objfile);
}

// Nothing needs clearing between programs, because coff_reader_read sets up its state afresh for
// each objfile.
static void
coff_new_init (struct objfile *)
{
}

static void
coff_reader_init (struct objfile *objfile)
{
  coff_objfile_info_get (objfile);
  objfile->flags |= OBJF_OUT_OF_ORDER;
}

static void
coff_reader_finish (struct objfile *objfile)
{
  dwarf2_caches_release (objfile);
}

static const struct sym_fns coff_sym_fns = {
  coff_new_init,
  coff_reader_init,
  coff_reader_read,
  coff_reader_read_psymbols,
  coff_reader_finish,
  symfile_offsets_default,
  symfile_segments_default,
  nullptr,
  symfile_relocate_default,
  nullptr,
  &psym_functions,
};

void
_initialize_coffread (void)
{
  sym_fns_register (bfd_target_coff_flavour, &coff_sym_fns);
  // The key has to exist before an objfile is read, since coff_objfile_info_get looks records up
  // by it.
  coff_objfile_info_key
    = objfile_registry_key_new (nullptr, coff_objfile_info_free);
  coff_register_index
    = register_symbol_register_impl (LOC_REGISTER, &coff_register_funcs);
}
