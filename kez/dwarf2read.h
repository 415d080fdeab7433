/* The DWARF reader: debug sections, per-object-file reader state, units
   and their DIEs.  The call-frame reader and the location-expression code
   reach their data through the declarations of dwarf2loc.h, which the
   reader defines.  */
#ifndef KEZ_DWARF2READ_H
#define KEZ_DWARF2READ_H

#include "defs.h"
#include "kez_bfd.h"
#include "dwarf2loc.h"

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

#endif
