/* Overlays: sections linked to run at one address (their VMA) and stored
   at another (their LMA).  Which overlay is mapped is told by the user or
   read from the program's overlay table; addresses translate between the
   two ranges, and mapped sections win when a pc is mapped to a
   section.  */

#include "defs.h"
#include "init.h"
#include "current-target.h"
#include "kez_bfd.h"
#include "kezarch.h"
#include "minsyms.h"
#include "objfiles.h"
#include "progspace.h"
#include "target-bytes.h"
#include "ui-file.h"
#include "utils.h"
#include "cli/cli-decode.h"

#include <cstring>
#include <vector>

/* 0 off, 1 manual, 2 automatic.  */
enum
{
  ovly_off = 0,
  ovly_on = 1,
  ovly_auto = 2
};
int overlay_debugging = ovly_off;

/* The automatic mode's copy of the program's overlay table.  */
static bool overlay_cache_invalid;
static std::vector<unsigned int> cache_ovly_table;
static CORE_ADDR cache_ovly_table_base;

void
overlay_cache_invalidate (void)
{
  overlay_cache_invalid = true;
}

/* Call FUNC for every section of every object file of the current
   program space until it returns true; that section, or null.  */
template <typename F>
static struct obj_section *
all_sections (F func)
{
  for (struct objfile *objfile = current_program_space->objfiles;
       objfile != nullptr; objfile = objfile->next)
    {
      struct obj_section *osect;
      ALL_OBJFILE_OSECTIONS (objfile, osect)
      {
	if (func (osect))
	  return osect;
      }
    }
  return nullptr;
}

static CORE_ADDR
section_offset (struct obj_section *section)
{
  return obj_section_addr (section)
	 - bfd_section_vma (section->the_bfd_section);
}

static int
section_is_overlay_raw (struct obj_section *section)
{
  if (section == nullptr || section->the_bfd_section == nullptr)
    return 0;
  asection *bsect = section->the_bfd_section;
  return bfd_section_lma (bsect) != 0
	 && bfd_section_lma (bsect) != bfd_section_vma (bsect);
}

int
obj_section_is_overlay (struct obj_section *section)
{
  return overlay_debugging && section_is_overlay_raw (section);
}

int
obj_section_is_mapped (struct obj_section *section)
{
  if (!obj_section_is_overlay (section))
    return 0;
  switch (overlay_debugging)
    {
    case ovly_on:
      return section->overlay_mapped == 1;
    case ovly_auto:
      if (overlay_cache_invalid)
	{
	  all_sections ([] (struct obj_section *s) {
	    if (section_is_overlay_raw (s))
	      s->overlay_mapped = -1;
	    return false;
	  });
	  overlay_cache_invalid = false;
	}
      /* No architecture of this build reads the overlay state by itself;
	 the mapping stays as it was last set.  */
      return section->overlay_mapped == 1;
    default:
      return 0;
    }
}

int
pc_in_overlay_load_range (CORE_ADDR pc, struct obj_section *section)
{
  if (!obj_section_is_overlay (section))
    return 0;
  asection *bsect = section->the_bfd_section;
  CORE_ADDR start = bfd_section_lma (bsect) + section_offset (section);
  return start <= pc && pc < start + bfd_section_size (bsect);
}

static int
pc_in_overlay_mapped_range (CORE_ADDR pc, struct obj_section *section)
{
  if (!obj_section_is_overlay (section))
    return 0;
  CORE_ADDR start = obj_section_addr (section);
  return start <= pc && pc < obj_section_end_address (section);
}

CORE_ADDR
overlay_address_to_load (CORE_ADDR pc, struct obj_section *section)
{
  if (obj_section_is_overlay (section)
      && pc_in_overlay_mapped_range (pc, section))
    {
      asection *bsect = section->the_bfd_section;
      return pc + bfd_section_lma (bsect) - bfd_section_vma (bsect);
    }
  return pc;
}

CORE_ADDR
overlay_address_to_mapped (CORE_ADDR pc, struct obj_section *section)
{
  if (obj_section_is_overlay (section)
      && pc_in_overlay_load_range (pc, section))
    {
      asection *bsect = section->the_bfd_section;
      return pc + bfd_section_vma (bsect) - bfd_section_lma (bsect);
    }
  return pc;
}

CORE_ADDR
overlay_symbol_address (CORE_ADDR addr, struct obj_section *section)
{
  if (obj_section_is_overlay (section) && !obj_section_is_mapped (section))
    return overlay_address_to_load (addr, section);
  return addr;
}

struct obj_section *
overlay_section_for_pc (CORE_ADDR pc)
{
  if (!overlay_debugging)
    return nullptr;
  struct obj_section *best = nullptr;
  struct obj_section *found = all_sections ([&] (struct obj_section *s) {
    if (!section_is_overlay_raw (s))
      return false;
    if (pc_in_overlay_mapped_range (pc, s))
      {
	if (obj_section_is_mapped (s))
	  return true;
	best = s;
      }
    else if (pc_in_overlay_load_range (pc, s))
      best = s;
    return false;
  });
  return found != nullptr ? found : best;
}

struct obj_section *
overlay_mapped_section_for_pc (CORE_ADDR pc)
{
  if (!overlay_debugging)
    return nullptr;
  return all_sections ([&] (struct obj_section *s) {
    return pc_in_overlay_mapped_range (pc, s) && obj_section_is_mapped (s);
  });
}

/* The default reader of the program's overlay table.  */

static void
read_target_long_array (CORE_ADDR memaddr, unsigned int *myaddr, int len,
			int size, enum bfd_endian byte_order)
{
  std::vector<kez_byte> buf (size);
  for (int i = 0; i < len; i++)
    {
      memory_read_checked (memaddr + i * size, buf.data (), size);
      myaddr[i]
	= (unsigned int) bytes_to_unsigned (buf.data (), size, byte_order);
    }
}

static struct bound_minimal_symbol
overlay_symbol_required (const char *name, const char *what)
{
  struct bound_minimal_symbol msym = minsym_lookup_name (name);
  if (msym.minsym == nullptr)
    raise_error ("Error reading inferior's overlay table: couldn't find "
		 "`%s' %s\nin inferior.  Use `overlay manual' mode.",
		 name, what);
  return msym;
}

void
overlay_table_refresh_default (struct obj_section *section)
{
  struct kezarch *arch = target_kezarch ();
  int word_size = kezarch_long_bit (arch) / 8;
  enum bfd_endian byte_order = kezarch_byte_order (arch);

  if (section != nullptr && !cache_ovly_table.empty ())
    {
      struct bound_minimal_symbol table
	= overlay_symbol_required ("_ovly_table", "array");
      if (cache_ovly_table_base == bound_minsym_address (table))
	{
	  asection *bsect = section->the_bfd_section;
	  CORE_ADDR vma = bfd_section_vma (bsect);
	  CORE_ADDR lma = bfd_section_lma (bsect);
	  for (size_t i = 0; i + 3 < cache_ovly_table.size (); i += 4)
	    if (cache_ovly_table[i] == vma && cache_ovly_table[i + 2] == lma)
	      {
		read_target_long_array (cache_ovly_table_base + i * word_size,
					&cache_ovly_table[i], 4, word_size,
					byte_order);
		if (cache_ovly_table[i] == vma
		    && cache_ovly_table[i + 2] == lma)
		  {
		    section->overlay_mapped = (int) cache_ovly_table[i + 3];
		    return;
		  }
		break;
	      }
	}
    }

  cache_ovly_table.clear ();
  struct bound_minimal_symbol novlys
    = overlay_symbol_required ("_novlys", "variable");
  struct bound_minimal_symbol table
    = overlay_symbol_required ("_ovly_table", "array");
  LONGEST count
    = memory_read_signed (bound_minsym_address (novlys), 4, byte_order);
  if (count < 0)
    count = 0;
  cache_ovly_table.resize (count * 4);
  cache_ovly_table_base = bound_minsym_address (table);
  read_target_long_array (cache_ovly_table_base, cache_ovly_table.data (),
			  (int) count * 4, word_size, byte_order);

  all_sections ([] (struct obj_section *s) {
    if (!section_is_overlay_raw (s))
      return false;
    asection *bsect = s->the_bfd_section;
    for (size_t i = 0; i + 3 < cache_ovly_table.size (); i += 4)
      if (cache_ovly_table[i] == bfd_section_vma (bsect)
	  && cache_ovly_table[i + 2] == bfd_section_lma (bsect))
	{
	  s->overlay_mapped = (int) cache_ovly_table[i + 3];
	  break;
	}
    return false;
  });
}

/* Commands.  */

static struct cmd_list_element *overlay_cmdlist;

static void
require_overlay_debugging (const char *args)
{
  if (!overlay_debugging)
    raise_error ("Overlay debugging not enabled.  Use either the 'overlay "
		 "auto' or\nthe 'overlay manual' command.");
  if (args == nullptr || *args == '\0')
    raise_error ("Argument required: name of an overlay section");
}

static void
map_overlay_command (char *args, int)
{
  require_overlay_debugging (args);
  struct obj_section *sec = all_sections ([&] (struct obj_section *s) {
    return section_is_overlay_raw (s)
	   && strcmp (bfd_section_name (s->the_bfd_section), args) == 0;
  });
  if (sec == nullptr)
    raise_error ("No overlay section called %s", args);
  sec->overlay_mapped = 1;
  CORE_ADDR start = obj_section_addr (sec);
  CORE_ADDR end = obj_section_end_address (sec);
  all_sections ([&] (struct obj_section *s) {
    if (s != sec && s->overlay_mapped != 0 && obj_section_addr (s) < end
	&& start < obj_section_end_address (s))
      {
	if (verbose_messages)
	  stdout_printf ("Note: section %s unmapped by overlap\n",
			 bfd_section_name (s->the_bfd_section));
	s->overlay_mapped = 0;
      }
    return false;
  });
}

static void
unmap_overlay_command (char *args, int)
{
  require_overlay_debugging (args);
  struct obj_section *sec = all_sections ([&] (struct obj_section *s) {
    return strcmp (bfd_section_name (s->the_bfd_section), args) == 0;
  });
  if (sec == nullptr)
    raise_error ("No overlay section called %s", args);
  if (!sec->overlay_mapped)
    raise_error ("Section %s is not mapped", args);
  sec->overlay_mapped = 0;
}

static void
list_overlays_command (char *, int)
{
  int nmapped = 0;
  if (overlay_debugging)
    all_sections ([&] (struct obj_section *s) {
      if (!obj_section_is_mapped (s))
	return false;
      asection *bsect = s->the_bfd_section;
      struct kezarch *arch = objfile_arch (s->objfile);
      bfd_size_type size = bfd_section_size (bsect);
      CORE_ADDR lma = bfd_section_lma (bsect);
      CORE_ADDR vma = bfd_section_vma (bsect);
      stdout_printf ("Section %s, loaded at %s - %s, mapped at %s - %s\n",
		     bfd_section_name (bsect),
		     format_target_address (arch, lma),
		     format_target_address (arch, lma + size),
		     format_target_address (arch, vma),
		     format_target_address (arch, vma + size));
      nmapped++;
      return false;
    });
  if (nmapped == 0)
    stdout_printf ("No sections are mapped.\n");
}

static void
overlay_auto_command (char *, int)
{
  overlay_debugging = ovly_auto;
  if (verbose_messages)
    stdout_printf ("Automatic overlay debugging enabled.");
}

static void
overlay_manual_command (char *, int)
{
  overlay_debugging = ovly_on;
  if (verbose_messages)
    stdout_printf ("Overlay debugging enabled.");
}

static void
overlay_off_command (char *, int)
{
  overlay_debugging = ovly_off;
  if (verbose_messages)
    stdout_printf ("Overlay debugging disabled.");
}

static void
overlay_load_command (char *, int)
{
  /* No architecture of this build reads its overlay state.  */
  raise_error ("This target does not know how to read its overlay state.");
}

static void
overlay_command (char *, int)
{
  stdout_printf ("\"overlay\" must be followed by the name of an overlay "
		 "command.\n");
  print_cmd_help_list (overlay_cmdlist, "overlay ", -1, stdout_stream);
}

void
_initialize_overlay (void)
{
  install_prefix_cmd ("overlay", COMMAND_SUPPORT, overlay_command,
		      "Commands for debugging overlays.", &overlay_cmdlist,
		      "overlay ", 0, &top_commands);
  install_top_alias ("ovly", "overlay", COMMAND_SUPPORT, 1);
  install_top_alias ("ov", "overlay", COMMAND_SUPPORT, 1);

  install_cmd ("map-overlay", COMMAND_SUPPORT, map_overlay_command,
	       "Assert that an overlay section is mapped.", &overlay_cmdlist);
  install_cmd ("unmap-overlay", COMMAND_SUPPORT, unmap_overlay_command,
	       "Assert that an overlay section is unmapped.",
	       &overlay_cmdlist);
  install_cmd ("list-overlays", COMMAND_SUPPORT, list_overlays_command,
	       "List mappings of overlay sections.", &overlay_cmdlist);
  install_cmd ("manual", COMMAND_SUPPORT, overlay_manual_command,
	       "Enable overlay debugging.", &overlay_cmdlist);
  install_cmd ("off", COMMAND_SUPPORT, overlay_off_command,
	       "Disable overlay debugging.", &overlay_cmdlist);
  install_cmd ("auto", COMMAND_SUPPORT, overlay_auto_command,
	       "Enable automatic overlay debugging.", &overlay_cmdlist);
  install_cmd ("load-target", COMMAND_SUPPORT, overlay_load_command,
	       "Read the overlay mapping state from the target.",
	       &overlay_cmdlist);
}
