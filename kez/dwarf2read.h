/* The DWARF reader: debug sections, per-object-file reader state, units
   and their DIEs.  The call-frame reader and the location-expression code
   reach their data through the declarations here.  */
#ifndef KEZ_DWARF2READ_H
#define KEZ_DWARF2READ_H

#include "defs.h"
#include "kez_bfd.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct objfile;
struct type;
struct symtab;
struct partial_symtab;
struct htab;
struct dwarf2_cu;
struct dwarf2_per_cu_data;
struct dwo_file;
struct dwp_file;

/* One DWARF section.  A virtual section is a slice of another section
   (the per-unit sections of a split-DWARF package).  */
struct dwarf2_section_info
{
  union
  {
    /* The BFD section, when not virtual.  */
    asection *section;
    /* The containing section, when virtual.  */
    struct dwarf2_section_info *containing_section;
  } s;
  /* The contents once read; null until read and for an empty section.  */
  const kez_byte *buffer;
  ULONGEST size;
  /* For a virtual section, where it starts in the containing section.  */
  ULONGEST virtual_offset;
  /* Set once a read was attempted.  */
  unsigned char readin;
  unsigned char is_virtual;
};

/* The names one section entry is recognised by.  */
struct dwarf2_section_names
{
  const char *normal;
  const char *compressed;
};

/* The section name table of the reader, in its fixed order.  */
struct dwarf2_debug_sections
{
  struct dwarf2_section_names info;
  struct dwarf2_section_names abbrev;
  struct dwarf2_section_names line;
  struct dwarf2_section_names loc;
  struct dwarf2_section_names macinfo;
  struct dwarf2_section_names macro;
  struct dwarf2_section_names str;
  struct dwarf2_section_names ranges;
  struct dwarf2_section_names types;
  struct dwarf2_section_names addr;
  struct dwarf2_section_names frame;
  struct dwarf2_section_names eh_frame;
  struct dwarf2_section_names index_section;
};

/* The alternate debug file named by ".gnu_debugaltlink".  */
struct altlink_file
{
  struct dwarf2_section_info abbrev;
  struct dwarf2_section_info info;
  struct dwarf2_section_info str;
  struct dwarf2_section_info line;
  struct dwarf2_section_info macro;
  struct dwarf2_section_info index_section;
  struct bfd *the_bfd;
};

/* Counters of type-unit processing.  */
struct tu_stats
{
  int nr_uniq_abbrev_tables;
  int nr_symtabs;
  int nr_symtab_sharers;
  int nr_stmt_less_type_units;
  int nr_all_type_units_reallocs;
};

struct signatured_type;
struct type_unit_group;

/* The DWARF reader's state of one object file.  */
struct dwarf2_per_objfile
{
  struct dwarf2_section_info info;
  struct dwarf2_section_info abbrev;
  struct dwarf2_section_info line;
  struct dwarf2_section_info loc;
  struct dwarf2_section_info macinfo;
  struct dwarf2_section_info macro;
  struct dwarf2_section_info str;
  struct dwarf2_section_info ranges;
  struct dwarf2_section_info addr;
  struct dwarf2_section_info frame;
  struct dwarf2_section_info eh_frame;
  struct dwarf2_section_info index_section;

  /* One entry per ".debug_types" section, in section order.  */
  std::vector<struct dwarf2_section_info> type_sections;

  struct objfile *objfile;

  /* All compilation units, sorted by (alternate-file flag, offset).  */
  std::vector<struct dwarf2_per_cu_data *> all_comp_units;
  /* All type units.  */
  std::vector<struct signatured_type *> all_type_units;
  /* Type-unit groups by line-program offset, type units by signature.  */
  std::unordered_map<ULONGEST, struct type_unit_group *> type_unit_groups;
  std::unordered_map<ULONGEST, struct signatured_type *> signatured_types;
  struct tu_stats tu_stats;

  /* Head of the chain of units whose in-memory unit is loaded.  */
  struct dwarf2_per_cu_data *read_in_chain;

  /* Open split-DWARF files by name, and the package file.  */
  std::unordered_map<std::string, struct dwo_file *> dwo_files;
  unsigned char dwp_checked;
  struct dwp_file *dwp_file;

  struct altlink_file *altlink;

  /* Some loadable section lies at address 0.  */
  unsigned char has_section_at_zero;
  /* The index section (or a faked one) serves as the lazy index.  */
  unsigned char using_index;
  /* Partial symbols are being built.  */
  unsigned char reading_partial_symbols;

  /* Types built for DIEs: key (unit, offset).  */
  std::unordered_map<ULONGEST, struct type *> *die_type_hash;

  /* Units read during the current expansion.  */
  std::vector<struct dwarf2_per_cu_data *> just_read_cus;
};

/* The state of the object file whose debug information is read now.  */
extern struct dwarf2_per_objfile *dwarf2_per_objfile;

/* The state of OBJFILE, or null when it has none.  */
struct dwarf2_per_objfile *dwarf2_per_objfile_get (struct objfile *objfile);

/* Sections.  */
int section_name_matches (const char *name,
			  const struct dwarf2_section_names *names);
void dwarf2_read_section (struct objfile *objfile,
			  struct dwarf2_section_info *info);
int dwarf2_section_is_empty (const struct dwarf2_section_info *info);
asection *get_section_bfd_section (const struct dwarf2_section_info *info);
struct bfd *get_section_bfd_owner (const struct dwarf2_section_info *info);
const char *get_section_name (const struct dwarf2_section_info *info);
int get_section_flags (const struct dwarf2_section_info *info);
struct dwarf2_section_info *
get_containing_section (const struct dwarf2_section_info *info);
const char *get_section_file_name (const struct dwarf2_section_info *info);

/* Which 0: ".debug_frame", 1: ".eh_frame".  The section is read first;
   without DWARF state all three results are empty.  */
enum dwarf2_section_enum
{
  DWARF2_DEBUG_FRAME = 0,
  DWARF2_EH_FRAME = 1,
};
void dwarf2_get_section_info (struct objfile *objfile,
			      enum dwarf2_section_enum which, asection **sectp,
			      const kez_byte **bufp, bfd_size_type *sizep);

/* The alternate file of the current object file, or null.  */
struct altlink_file *open_altlink_file (void);

/* The lazy symbol index over the index section (or, for an object file
   read in full at once, over every unit).  */
extern const struct quick_symbol_ops dwarf2_index_functions;

/* Make OBJFILE's state current (it must have one).  */
void dw2_setup (struct objfile *objfile);

/* Release the cached units and the index's file-name tables of
   OBJFILE.  */
void release_per_objfile_caches (struct objfile *objfile);

/* Reading fixed-size and variable-size values from a buffer.  */
unsigned int read_1_byte (struct bfd *abfd, const kez_byte *buf);
unsigned int read_2_bytes (struct bfd *abfd, const kez_byte *buf);
unsigned int read_4_bytes (struct bfd *abfd, const kez_byte *buf);
ULONGEST read_8_bytes (struct bfd *abfd, const kez_byte *buf);

/* The 64-bit signature a type unit is known by, and its unit.  */
struct dwarf2_per_cu_data *dwarf2_per_cu_of_signature (struct objfile *objfile,
						       ULONGEST signature);

/* Facts of a unit that location expressions and call-frame code need.  */
struct objfile *dwarf2_per_cu_objfile (struct dwarf2_per_cu_data *per_cu);
int dwarf2_per_cu_addr_size (struct dwarf2_per_cu_data *per_cu);
int dwarf2_per_cu_ref_addr_size (struct dwarf2_per_cu_data *per_cu);
int dwarf2_per_cu_offset_size (struct dwarf2_per_cu_data *per_cu);
/* The relocation of the unit's object file's text section.  */
CORE_ADDR dwarf2_per_cu_text_offset (struct dwarf2_per_cu_data *per_cu);
/* The type of the DIE at unit-relative offset DIE_OFFSET of PER_CU,
   reading the unit when needed; null when no DIE is there.  */
struct type *dwarf2_get_die_type (ULONGEST die_offset,
				  struct dwarf2_per_cu_data *per_cu);
/* The address of index INDEX of the unit's ".debug_addr" slice.  */
CORE_ADDR dwarf2_read_addr_index (struct dwarf2_per_cu_data *per_cu,
				  unsigned int addr_index);

/* The location of a computed symbol: one expression ...  */
struct locexpr_baton
{
  const kez_byte *data;
  ULONGEST size;
  struct dwarf2_per_cu_data *per_cu;
};

/* ... or a location list (the rest of the location section from DATA).
   BASE_ADDRESS is the unit's, not yet relocated.  */
struct loclist_baton
{
  CORE_ADDR base_address;
  const kez_byte *data;
  ULONGEST size;
  struct dwarf2_per_cu_data *per_cu;
  unsigned char from_dwo;
};

/* The baton of a type property (such as a bound) given by a location:
   the type of the object whose address the location gives (null when
   the location gives the property itself) and the location.  */
struct dwarf2_property_baton
{
  struct type *referenced_type;
  union
  {
    struct locexpr_baton locexpr;
    struct loclist_baton loclist;
  };
};


/* The location expression of a DIE: its data and size (none and 0 when
   the DIE has no location), and the unit where the DIE was found.  */
struct dwarf2_die_location
{
  const kez_byte *data;
  size_t size;
  struct dwarf2_per_cu_data *per_cu;
};

/* The location of the DIE at section OFFSET (looked for from PER_CU's
   unit); a location list is searched at the pc GET_PC gives.  */
struct dwarf2_die_location
dwarf2_fetch_die_location_at_offset (ULONGEST offset,
				     struct dwarf2_per_cu_data *per_cu,
				     CORE_ADDR (*get_pc) (void *baton),
				     void *baton);

/* The same for the DIE at DIE_OFFSET from the start of PER_CU's unit.  */
struct dwarf2_die_location
dwarf2_fetch_die_location_in_unit (ULONGEST die_offset,
				   struct dwarf2_per_cu_data *per_cu,
				   CORE_ADDR (*get_pc) (void *baton),
				   void *baton);

/* The bytes of the DW_AT_const_value of the DIE at section OFFSET, on
   OBSTACK when they had to be made, with their count in *LEN; none
   without a constant.  */
const kez_byte *dwarf2_fetch_die_constant_bytes (
  ULONGEST offset, struct dwarf2_per_cu_data *per_cu,
  struct obstack *obstack, LONGEST *len);

struct symbol_location_ops;
struct symbol_frame_base_ops;

/* The operations of computed-location symbols and of function frame
   bases, for expressions and for lists; the reader registers them as
   address-class implementations at start-up.  */
extern const struct symbol_location_ops locexpr_symbol_ops;
extern const struct symbol_location_ops loclist_symbol_ops;
extern const struct symbol_frame_base_ops locexpr_block_ops;
extern const struct symbol_frame_base_ops loclist_block_ops;

/* The kinds of call-site parameter locations.  */
enum call_site_parameter_kind
{
  /* A DWARF register number.  */
  CALL_SITE_PARAMETER_DWARF_REG = 0,
  /* An offset from the stack pointer at the call.  */
  CALL_SITE_PARAMETER_FB_OFFSET = 1,
  /* The unit-relative offset of the callee's formal parameter DIE.  */
  CALL_SITE_PARAMETER_PARAM_OFFSET = 2,
};

struct call_site_parameter
{
  enum call_site_parameter_kind kind;
  union
  {
    int dwarf_reg;
    CORE_ADDR fb_offset;
    ULONGEST param_offset;
  } u;
  const kez_byte *value;
  size_t value_size;
  const kez_byte *data_value;
  size_t data_value_size;
};

/* How the target of a call site is known.  */
enum call_site_target_kind
{
  CALL_SITE_TARGET_PHYSADDR,
  CALL_SITE_TARGET_PHYSNAME,
  CALL_SITE_TARGET_DWARF_BLOCK,
};

/* One DW_TAG_GNU_call_site: a call at PC (the return address) with the
   values of its parameters at the call.  The record is followed by room
   for its parameters.  */
struct call_site
{
  /* The key of the symtab's call-site table: it comes first.  */
  CORE_ADDR pc;
  struct call_site *tail_call_next;
  enum call_site_target_kind target_kind;
  union
  {
    CORE_ADDR physaddr;
    const char *physname;
    /* Null when the target is not known.  */
    struct locexpr_baton *dwarf_block;
  } target;
  int parameter_count;
  struct dwarf2_per_cu_data *per_cu;
  struct call_site_parameter parameter[1];
};

#endif