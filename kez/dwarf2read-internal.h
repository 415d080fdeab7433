/* What the parts of the DWARF reader share among themselves: the records
   of units, DIEs and line programs, the reader's private tables of an
   object file, and the functions of the unit reader that the index
   reader and writer call (dwarf2-index.cc defines the index's).  */
#ifndef KEZ_DWARF2READ_INTERNAL_H
#define KEZ_DWARF2READ_INTERNAL_H

#include "defs.h"
#include "dwarf2read.h"
#include "exceptions.h"
#include "language-code.h"
#include "utils.h"
#include "common/leb128.h"

#include <hashtab.h>
#include <obstack.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

struct pending;

/* ------------------------------------------------------------------ */
/* Unit records.  */

/* Facts of one unit header.  */
struct comp_unit_head
{
  ULONGEST length;
  short version;
  unsigned char addr_size;
  unsigned char signed_addr_p;
  ULONGEST abbrev_offset;
  unsigned int offset_size;
  unsigned int initial_length_size;
  /* Section offset of the header.  */
  ULONGEST offset;
  /* Unit-relative offset of the first DIE.  */
  ULONGEST first_die_offset;
  ULONGEST signature;
  ULONGEST type_offset_in_tu;
};

struct dwo_unit;

/* One compilation or type unit.  */
/* A stretch of the top-level DIEs of a large C unit.  Such a unit gets a
   partial symtab for each of its pieces, and a piece is read and expanded
   to a symtab of its own when a look-up needs it; the DIEs of the other
   pieces are read as references reach them.  */
/* Pieces of a unit tied to one of its pieces under the name of a function
   of that piece: they hold instances of the function, read with the
   piece when the function is looked up by name.  */
struct piece_tie
{
  /* The hash of the function's name (piece_tie_hash), 0 for any name.  */
  uint64_t name_hash = 0;
  std::vector<unsigned int> pieces;
  /* Whether the pieces were read for a look-up.  */
  bool read = false;
};

/* Where a run of a unit's line program may resume: the decoder's state
   just after a row of a statement (one of every few hundred), which is
   the same whatever the run keeps, and what the run did before it that
   counts after it.  The rows since the point before are one stretch.  */
struct line_resume_point
{
  /* The operation after the row, from the start of the program.  */
  uint32_t offset;
  /* The end, in line_resume_table::first_selections, of the files first
     made current in the stretch.  */
  uint32_t selections_end;
  /* The row's address, without the text offset of the object file.  */
  CORE_ADDR address;
  /* The lowest and highest address of the stretch's rows of statements,
     without the text offset; LOW above HIGH when it has none.  */
  CORE_ADDR low, high;
  unsigned int file;
  /* The file last made current, 0 for none.  */
  unsigned int selected;
  unsigned int op_index;
  int line;
  bool is_stmt;
};

/* The points where a run of a line program that keeps the rows of a piece
   of its unit may skip what holds none of them, found by the run at the
   scan of the unit.  Empty when that run met anything out of the
   ordinary (a complaint, a file defined in the program).  */
struct line_resume_table
{
  /* The program's start, as an offset in its section.  */
  ULONGEST program;
  std::vector<struct line_resume_point> points;
  /* The files in the order the program first makes each current.  */
  std::vector<unsigned int> first_selections;
};

struct unit_piece
{
  /* Section offsets of its first top-level DIE and past its last.  */
  ULONGEST start;
  ULONGEST end;
  struct partial_symtab *psymtab;
  /* The code ranges [first, second] of its functions, before the text
     offset of the object file is added.  */
  std::vector<std::pair<CORE_ADDR, CORE_ADDR>> ranges;
  /* The pieces tied to it.  */
  std::vector<struct piece_tie> ties;
  /* The offsets of its top-level DIEs from START.  */
  std::vector<uint32_t> tops;
};

struct dwarf2_per_cu_data
{
  ULONGEST offset;
  ULONGEST length;
  unsigned char queued;
  unsigned char load_all_dies;
  unsigned char is_debug_types;
  unsigned char is_dwz;
  /* Set once the header was read.  */
  unsigned char header_known;
  /* Set when reading the unit's full symbols failed: it is not tried
     again, and no table claims it was read.  */
  unsigned char expand_failed;
  unsigned char addr_size;
  unsigned char offset_size;
  unsigned char version;
  struct dwarf2_section_info *section;
  struct objfile *objfile;
  struct dwarf2_cu *cu;
  struct partial_symtab *psymtab;
  std::vector<struct dwarf2_per_cu_data *> imported_symtabs;
  /* The split unit of a skeleton, once found.  */
  struct dwo_unit *dwo_unit;
  /* What the index section's lazy operations know of the unit; null
     unless the object file uses the index.  */
  struct dwarf2_per_cu_quick_data *quick;
  /* The pieces of a unit read by pieces, in the order of their DIEs;
     empty for a unit read whole.  */
  std::vector<struct unit_piece> pieces;
  /* Of a unit read by pieces, where the runs of its line program for a
     piece may resume.  */
  struct line_resume_table line_resume;
};

/* A type unit.  */
struct signatured_type
{
  struct dwarf2_per_cu_data per_cu;
  ULONGEST signature;
  ULONGEST type_offset_in_tu;
  ULONGEST type_offset_in_section;
  struct type *type;
  struct type_unit_group *type_unit_group;
  struct dwo_unit *dwo_unit;
};

/* The type units sharing one line program.  */
struct type_unit_group
{
  struct dwarf2_per_cu_data per_cu;
  ULONGEST line_offset;
  std::vector<struct signatured_type *> tus;
  struct symtab *primary_symtab;
  std::vector<struct symtab *> symtabs;
};

/* A unit inside a split-DWARF file.  */
struct dwo_unit
{
  struct dwo_file *dwo_file;
  ULONGEST signature;
  struct dwarf2_section_info *section;
  ULONGEST offset;
  ULONGEST length;
  ULONGEST type_offset_in_tu;
};

/* An open split-DWARF file.  */
struct dwo_file
{
  std::string dwo_name;
  struct bfd *dbfd;
  /* The units of a package share its BFD, held by the package.  */
  bool owns_bfd = true;
  struct dwarf2_section_info abbrev;
  struct dwarf2_section_info info;
  struct dwarf2_section_info line;
  struct dwarf2_section_info loc;
  struct dwarf2_section_info str;
  struct dwarf2_section_info str_offsets;
  struct dwarf2_section_info macinfo;
  std::vector<struct dwarf2_section_info> types;
  /* The ".debug_macro.dwo" sections in file order: the compiler puts the
     unit's own macros first and each imported part in one more.  A unit
     of a package has only its own slice.  */
  std::vector<struct dwarf2_section_info> macro;
  std::unordered_map<ULONGEST, struct dwo_unit *> cus;
  std::unordered_map<ULONGEST, struct dwo_unit *> tus;
  std::vector<std::unique_ptr<struct dwo_unit>> units;
};

/* One attribute of an abbreviation.  */
struct attr_abbrev
{
  unsigned int name;
  unsigned int form;
};

/* One abbreviation: its attributes are COUNT entries of its table's
   ATTRS from FIRST.  */
struct abbrev_info
{
  unsigned int tag;
  unsigned char has_children;
  /* Whether the code has an abbreviation (an entry of the table's dense
     part may have none).  */
  unsigned char defined;
  unsigned short count;
  unsigned int first;
};

/* The abbreviations of a table are kept for as long as the object file's
   reader: they lie in two arrays, an abbreviation's attributes side by
   side in one, the codes of a table mostly numbering it from 1.  */
struct abbrev_table
{
  /* The abbreviation of code C at C - 1, for the codes up to its size.  */
  std::vector<struct abbrev_info> dense;
  /* Those of the other codes.  */
  std::unordered_map<unsigned int, struct abbrev_info> sparse;
  std::vector<struct attr_abbrev> attrs;
  /* The constant of each attribute of ATTRS of the form
     DW_FORM_implicit_const, by its index there.  */
  std::unordered_map<unsigned int, LONGEST> implicit_consts;

  /* The abbreviation of CODE, or null.  */
  const struct abbrev_info *
  find (unsigned int code) const
  {
    if (code - 1 < dense.size ())
      return dense[code - 1].defined ? &dense[code - 1] : nullptr;
    auto found = sparse.find (code);
    return found != sparse.end () ? &found->second : nullptr;
  }
};

struct dwarf_block
{
  size_t size;
  const kez_byte *data;
};

/* One attribute value.  References hold section offsets.  */
struct attribute
{
  unsigned int name : 16;
  unsigned int form : 16;
  /* Set once a name string was replaced by its canonical (or demangled)
     form, so that it is worked out only once.  */
  unsigned int string_is_canonical : 1;
  union
  {
    const char *str;
    struct dwarf_block *blk;
    ULONGEST unsnd;
    LONGEST snd;
    CORE_ADDR addr;
    ULONGEST signature;
  } u;
};

/* One DIE of a fully read unit.  */
struct die_info
{
  unsigned short tag;
  unsigned char has_children;
  unsigned char in_process;
  /* Set while the qualified name of the DIE is being built: a template
     parameter type defined inside its own template meets it.  */
  unsigned char naming_in_progress;
  /* Abbreviations allow 16-bit attribute counts.  */
  unsigned short num_attrs;
  unsigned int abbrev;
  ULONGEST offset;
  struct die_info *child;
  struct die_info *sibling;
  struct die_info *parent;
  struct attribute *attrs;
};

struct line_header;

/* The DIEs of a unit by their section offsets.  A unit is mostly read in
   the order of its offsets, so the table is a vector in that order,
   searched by bisection: a node of a hash table for each DIE would cost
   more than reading it.  The DIEs recorded out of that order (a unit read
   by pieces reads the top-level DIEs that references need, wherever they
   are) wait in a map, merged into the vector once they number an eighth
   of it.  */
class die_offset_table
{
public:
  /* Record DIE at OFFSET; a later DIE at the same offset replaces it.  */
  void
  set (ULONGEST offset, struct die_info *die)
  {
    if (m_pending.empty ()
	&& (m_entries.empty () || m_entries.back ().first < offset))
      m_entries.emplace_back (offset, die);
    else
      m_pending[offset] = die;
  }

  /* The DIE at OFFSET, or null.  */
  struct die_info *
  find (ULONGEST offset)
  {
    if (!m_pending.empty ())
      {
	if (m_pending.size () * 8 > m_entries.size ())
	  merge ();
	else
	  {
	    auto found = m_pending.find (offset);
	    if (found != m_pending.end ())
	      return found->second;
	  }
      }
    auto it = std::lower_bound (
      m_entries.begin (), m_entries.end (), offset,
      [] (const entry &e, ULONGEST off) { return e.first < off; });
    if (it == m_entries.end () || it->first != offset)
      return nullptr;
    return it->second;
  }

  void
  clear ()
  {
    std::vector<entry> ().swap (m_entries);
    m_pending.clear ();
  }

private:
  typedef std::pair<ULONGEST, struct die_info *> entry;

  /* Merge the waiting DIEs into the vector, each replacing one recorded
     before at its offset.  */
  void
  merge ()
  {
    std::vector<entry> merged;
    merged.reserve (m_entries.size () + m_pending.size ());
    auto next = m_pending.begin ();
    for (const entry &e : m_entries)
      {
	for (; next != m_pending.end () && next->first < e.first; ++next)
	  merged.emplace_back (next->first, next->second);
	if (next != m_pending.end () && next->first == e.first)
	  continue;
	merged.push_back (e);
      }
    for (; next != m_pending.end (); ++next)
      merged.emplace_back (next->first, next->second);
    m_entries.swap (merged);
    m_pending.clear ();
  }

  std::vector<entry> m_entries;
  std::map<ULONGEST, struct die_info *> m_pending;
};

/* A unit read into memory.  */
struct dwarf2_cu
{
  struct objfile *objfile{};
  struct comp_unit_head header
  {
  };
  CORE_ADDR base_address{};
  int base_known{};
  enum language language
  {
  };
  const char *producer{};
  /* The language the unit's DW_AT_language names: array bounds default
     by it even where the producer tells the real language.  */
  enum language declared_language
  {
  };
  struct dwarf2_per_cu_data *per_cu{};
  const struct abbrev_table *abbrev_table{};
  die_offset_table die_hash;
  struct die_info *dies{};
  struct line_header *line_header{};
  struct obstack comp_unit_obstack;
  /* The split file the DIEs come from, or null.  */
  struct dwo_file *dwo_file{};
  ULONGEST addr_base{};
  ULONGEST ranges_base{};
  /* The section the DIEs were read from.  */
  struct dwarf2_section_info *die_section{};
  int has_loclist{};
  int processing_has_namespace_info{};
  int checked_producer{};
  int producer_gcc_before_4_6{};
  int producer_gcc_before_4_3{};
  int producer_is_intel{};
  int producer_gcc_minor{};
  struct pending **list_in_scope{};
  int last_used{};
  std::vector<struct dwarf2_per_cu_data *> dependencies;
  /* The call sites of the unit by pc, on the object file's storage.  */
  htab_t call_site_htab{};
  /* For a unit read by pieces (its unit DIE alone first): the first
     top-level DIE of each piece read so far, null for the others, and
     whether each was read.  */
  std::vector<struct die_info *> piece_dies;
  std::vector<bool> pieces_read;
  /* The top-level DIEs of pieces not read yet that a reference read, by
     their section offsets.  */
  std::unordered_map<ULONGEST, struct die_info *> piece_tops_read;
  /* While a C unit is scanned for its partial symtab: the section
     offsets of the functions its inlined instances and out-of-line
     copies name as their abstract origin, each with the offset of the
     top-level DIE that holds the instance (the copy itself for a
     copy).  */
  struct inline_origin
  {
    ULONGEST origin;
    ULONGEST holder;
    bool copy;
  };
  std::vector<inline_origin> inline_origins;
  /* While the line program of one piece is read: the relocated code
     ranges [first, second] of that piece, in the order of their
     addresses; only their rows are recorded.  */
  const std::vector<std::pair<CORE_ADDR, CORE_ADDR>> *line_ranges{};

  dwarf2_cu ();
  ~dwarf2_cu ();

  /* Free the DIEs, keeping the facts of the unit and of its header.  */
  void forget_dies ();
};

/* ------------------------------------------------------------------ */
/* Line-number programs.  */

struct line_file_entry
{
  const char *name;
  unsigned int dir_index;
  unsigned int mod_time;
  unsigned int length;
  int included_p;
  struct symtab *symtab;
};

struct line_header
{
  ULONGEST total_length;
  unsigned short version;
  unsigned char minimum_instruction_length;
  unsigned char maximum_ops_per_instruction;
  unsigned char default_is_stmt;
  int line_base;
  unsigned char line_range;
  unsigned char opcode_base;
  std::vector<unsigned char> standard_opcode_lengths;
  std::vector<const char *> include_dirs;
  std::vector<struct line_file_entry> file_names;
  const kez_byte *statement_program_start;
  const kez_byte *statement_program_end;
  struct dwarf2_section_info *section;
};

/* ------------------------------------------------------------------ */
/* The reader's private tables.  */

/* The index section as read: the areas inside the section's contents.  */
struct index_map
{
  int version;
  ULONGEST total_size;
  const kez_byte *address_table;
  ULONGEST address_table_size;
  /* Pairs of 32-bit (name, CU vector) constant-pool offsets.  */
  const kez_byte *symbol_table;
  ULONGEST symbol_table_slots;
  const kez_byte *constant_pool;
  ULONGEST constant_pool_size;
};

/* The full names of the files of a line program, shared by the units
   that use it; the absolute names are made on first need.  */
struct unit_file_names
{
  std::vector<std::string> file_names;
  std::vector<char *> resolved_names;
  ~unit_file_names ()
  {
    for (char *name : resolved_names)
      mem_free (name);
  }
};

struct dwarf2_per_cu_quick_data
{
  struct unit_file_names *file_names;
  struct symtab *symtab;
  /* Set once the unit was expanded (its symtab may still be none).  */
  unsigned char readin;
  unsigned char mark;
  unsigned char no_file_data;
};

/* The reader's private tables of one object file.  */
struct dwarf2_reader_private
{
  std::vector<std::unique_ptr<struct dwarf2_per_cu_data>> cu_storage;
  std::vector<std::unique_ptr<struct signatured_type>> tu_storage;
  std::vector<std::unique_ptr<struct type_unit_group>> group_storage;
  std::map<std::pair<const struct dwarf2_section_info *, ULONGEST>,
	   std::unique_ptr<struct abbrev_table>>
    abbrev_cache;
  std::map<std::pair<const struct dwarf2_per_cu_data *, ULONGEST>,
	   struct type *>
    die_types;
  std::vector<std::unique_ptr<struct dwo_file>> dwo_storage;
  /* The type units found in a split-DWARF package when a signature
     asked for them; they stay out of all_type_units, whose order the
     index section numbers.  */
  std::vector<struct signatured_type *> package_type_units;
  /* Those of them that were expanded: they have no partial symtab to
     say so.  */
  std::unordered_set<const struct dwarf2_per_cu_data *> expanded_package_units;
  int units_built;
  /* The index section in use, none for a faked index.  */
  std::unique_ptr<struct index_map> index_table;
  std::vector<std::unique_ptr<struct dwarf2_per_cu_quick_data>> quick_storage;
  /* The file names of units by (split file, line-program offset).  */
  std::map<std::pair<const void *, ULONGEST>,
	   std::unique_ptr<struct unit_file_names>>
    file_names_table;
};

/* The private tables of the current object file, made on first use.  */
struct dwarf2_reader_private *reader_private (void);

/* "set debug dwarf2-read".  */
extern unsigned int dwarf2_read_debug;
/* "set use-deprecated-index-sections".  */
extern int use_deprecated_index_sections;

/* The name of the current object file, for messages.  */
const char *objfile_module_name (void);

/* Run BODY under a catcher of errors; false with the message in *ERROR
   when it raised one.  Quits pass through.  */
template <typename Body>
bool
dwarf2_try (Body body, std::string *error)
{
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ERROR, [&] () { body (); });
  if (rec.reason >= 0)
    return true;
  if (error != nullptr)
    *error = rec.message != nullptr ? rec.message : "";
  return false;
}

/* ------------------------------------------------------------------ */
/* What the index reader and writer call of the unit reader.  */

/* The unit list of the current object file, from its sections.  */
void build_comp_unit_list (void);
/* The type units of SECTIONS (of DWO, or of the object file when null).  */
void create_debug_types_hash_table (
  std::vector<struct dwarf2_section_info> &sections, struct dwo_file *dwo);

/* Read PER_CU's DIEs into memory.  */
struct dwarf2_cu *load_full_comp_unit (struct dwarf2_per_cu_data *per_cu,
				       enum language default_language);
/* Build the full symtab of a compilation unit and of a type unit.  */
struct symtab *process_full_comp_unit (struct dwarf2_per_cu_data *per_cu,
				       int piece = -1);
struct symtab *process_full_type_unit (struct dwarf2_per_cu_data *per_cu);

/* The cache of units read into memory.  */
void free_cached_unit (struct dwarf2_per_cu_data *per_cu);
void age_cached_comp_units (struct dwarf2_per_cu_data *keep);
void free_all_cached_comp_units (void);

/* The attribute NAME of DIE itself, not following DW_AT_specification or
   DW_AT_abstract_origin; null when it has none.  */
struct attribute *dwarf2_attr_no_follow (struct die_info *die,
					 unsigned int name);
/* The compilation directory of the unit whose DIE is DIE.  */
const char *unit_comp_dir (struct die_info *die, struct dwarf2_cu *cu);

/* The line-program header at OFFSET of SECTION (by default the unit's
   line section); null when there is none.  */
struct line_header *
dwarf_decode_line_header (ULONGEST offset, struct dwarf2_cu *cu,
			  struct dwarf2_section_info *section = nullptr);
/* The directory of file FE of LH, or null.  */
const char *line_file_dir (const struct line_header *lh,
			   const struct line_file_entry *fe);
int dwarf_is_absolute (const char *name);

/* The offset of OBJFILE's text section.  */
CORE_ADDR text_offset (struct objfile *objfile);

/* ------------------------------------------------------------------ */
/* Bounded reading, and what the split-DWARF reader calls of the unit
   reader (dwarf2read.cc).  */

/* Error: the debug info runs off the end of SECTION (.debug_info when
   null).  */
[[noreturn]] void dwarf2_runs_off (const struct dwarf2_section_info *section);

/* A position in a section's contents that checks, before every read, the
   end of its buffer: a read past END errors through dwarf2_runs_off.  */
struct dwarf_cursor
{
  const kez_byte *p;
  const kez_byte *end;
  const struct dwarf2_section_info *section;
  struct bfd *abfd;

  void
  need (size_t n) const
  {
    if (p > end || (size_t) (end - p) < n)
      dwarf2_runs_off (section);
  }
  unsigned int
  u8 ()
  {
    need (1);
    return *p++;
  }
  unsigned int
  u16 ()
  {
    need (2);
    unsigned int v = bfd_get_16 (abfd, p);
    p += 2;
    return v;
  }
  unsigned int
  u32 ()
  {
    need (4);
    unsigned int v = bfd_get_32 (abfd, p);
    p += 4;
    return v;
  }
  ULONGEST
  u64 ()
  {
    need (8);
    ULONGEST v = bfd_get_64 (abfd, p);
    p += 8;
    return v;
  }
  ULONGEST
  uleb ()
  {
    ULONGEST result;
    const kez_byte *after
      = p <= end ? leb128_decode_unsigned (p, end, &result) : nullptr;
    if (after == nullptr)
      dwarf2_runs_off (section);
    p = after;
    return result;
  }
  LONGEST
  sleb ()
  {
    LONGEST result;
    const kez_byte *after
      = p <= end ? leb128_decode_signed (p, end, &result) : nullptr;
    if (after == nullptr)
      dwarf2_runs_off (section);
    p = after;
    return result;
  }
  ULONGEST
  offset (unsigned int size)
  {
    return size == 4 ? u32 () : u64 ();
  }
  ULONGEST
  address (unsigned int size)
  {
    switch (size)
      {
      case 1:
	return u8 ();
      case 2:
	return u16 ();
      case 4:
	return u32 ();
      case 8:
	return u64 ();
      default:
	raise_error ("read_address: bad switch, unsigned [in module %s]",
		     objfile_module_name ());
      }
  }
  const char *
  cstring ()
  {
    const kez_byte *start = p;
    while (true)
      {
	need (1);
	if (*p++ == '\0')
	  break;
      }
    return (const char *) start;
  }
  void
  skip (ULONGEST n)
  {
    need (n);
    p += n;
  }
};

/* Fill HEADER from the unit header at OFFSET of SECTION (a type unit's
   with IS_DEBUG_TYPES), reading SECTION and ABBREV_SECTION if need be.
   Errors on a bad length, an unread version, an abbreviation offset past
   ABBREV_SECTION or a bad address size.  */
void read_comp_unit_head (struct comp_unit_head *header,
			  struct dwarf2_section_info *section, ULONGEST offset,
			  struct dwarf2_section_info *abbrev_section,
			  int is_debug_types);
/* The abbreviation table at OFFSET of SECTION, read on first use and then
   owned by the cache of the reader's private state; safe on the helper
   threads.  The first definition of a code wins.  */
const struct abbrev_table *
abbrev_table_read (struct dwarf2_section_info *section, ULONGEST offset);
/* Read the DIE at CUR; a DIE read only to be dropped (not KEEP) is not
   recorded by its offset.  */
struct die_info *read_one_die (struct dwarf_cursor &cur, struct dwarf2_cu *cu,
			       int *is_null, bool keep = true);
/* The string of ATTR, or null when ATTR is null or not of a string
   form.  */
const char *attr_string (const struct attribute *attr);

/* ------------------------------------------------------------------ */
/* What the unit reader calls of the split-DWARF reader
   (dwarf2read-dwo.cc).  */

/* The split unit of the skeleton unit die COMP_UNIT_DIE, or null with a
   warning when its file cannot be found.  */
struct dwo_unit *lookup_dwo_unit (struct dwarf2_cu *cu,
				  struct die_info *comp_unit_die);
/* The type unit of SIG in the object file's split-DWARF package, made
   the first time a signature asks for it; null when the package has
   none.  */
struct signatured_type *lookup_package_type_unit (ULONGEST sig);
/* Close the package DWP (null for none) and free it.  */
void dwp_file_free (struct dwp_file *dwp);

/* ------------------------------------------------------------------ */
/* What the unit reader calls of the index (dwarf2-index.cc).  */

/* A new record of what the index knows of a unit, owned by the current
   object file.  */
struct dwarf2_per_cu_quick_data *new_quick_data (void);

/* "save kez-index DIRECTORY".  */
void save_kez_index_command (char *arg, int from_tty);

#endif
