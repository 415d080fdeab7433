/* "generate-core-file" (alias "gcore"): the state of the debugged process
   written as a core file through BFD, with a note section from the
   architecture or the target and one loadable section per memory
   region.  */

#include "defs.h"
#include "init.h"
#include "gcore.h"
#include "corefile.h"
#include "exec.h"
#include "frame.h"
#include "inferior-list.h"
#include "progspace.h"
#include "kez_bfd.h"
#include "kezarch.h"
#include "keztypes.h"
#include "minsyms.h"
#include "objfiles.h"
#include "target.h"
#include "ui-file.h"
#include "utils.h"
#include "value.h"
#include "cli/cli-decode.h"
#include "common/thread-identity.h"

#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>
#include <readline/tilde.h>

/* The largest piece of memory copied at once.  */
enum
{
  MAX_COPY_BYTES = 1024 * 1024
};

/* The BFD target the core file is written in.  */
static const char *
default_gcore_target (void)
{
  struct kezarch *arch = target_kezarch ();
  if (arch != nullptr && kezarch_gcore_bfd_target_p (arch))
    return kezarch_gcore_bfd_target (arch);
  if (current_program_space->ebfd != nullptr)
    return bfd_get_target (current_program_space->ebfd);
  return nullptr;
}

/* The BFD architecture the core file is written for.  */
static void
default_gcore_arch (enum bfd_architecture *arch, unsigned long *mach)
{
  struct kezarch *kezarch = target_kezarch ();
  const struct bfd_arch_info *info
    = kezarch != nullptr ? kezarch_bfd_arch_info (kezarch) : nullptr;
  if (info != nullptr)
    {
      *arch = info->arch;
      *mach = info->mach;
      return;
    }
  if (current_program_space->ebfd == nullptr)
    raise_error ("Can't find bfd architecture for corefile (need "
		 "execfile).");
  *arch = bfd_get_arch (current_program_space->ebfd);
  *mach = bfd_get_mach (current_program_space->ebfd);
}

struct bfd *
create_gcore_bfd (const char *filename)
{
  struct bfd *obfd = kez_bfd_open_write (filename, default_gcore_target ());
  if (obfd == nullptr)
    raise_error ("Failed to open '%s' for output.", filename);
  struct cleanup *chain = cleanup_push_bfd_release (obfd);
  bfd_set_format (obfd, bfd_core);
  enum bfd_architecture arch;
  unsigned long mach;
  default_gcore_arch (&arch, &mach);
  bfd_set_arch_mach (obfd, arch, mach);
  cleanup_discard_to (chain);
  return obfd;
}

/* Whether the region [START, START + SIZE) can be taken from a section
   of an object file on disk.  */
static bool
region_backed_by_file (CORE_ADDR start, unsigned long size)
{
  for (struct objfile *objfile = current_program_space->objfiles;
       objfile != nullptr; objfile = objfile->next)
    {
      if (objfile->separate_debug_objfile_backlink != nullptr
	  || (objfile->flags & OBJF_NOT_FILENAME) != 0)
	continue;
      struct obj_section *osect;
      ALL_OBJFILE_OSECTIONS (objfile, osect)
      {
	asection *asec = osect->the_bfd_section;
	CORE_ADDR align = (CORE_ADDR) 1 << bfd_section_alignment (asec);
	CORE_ADDR sec_start = obj_section_addr (osect) & -align;
	CORE_ADDR sec_end
	  = (obj_section_end_address (osect) + align - 1) & -align;
	if ((start >= sec_start && start + size <= sec_end)
	    || (start <= sec_start && start + size >= sec_end))
	  return true;
      }
    }
  return false;
}

int
gcore_create_callback (CORE_ADDR vaddr, unsigned long size, int read,
		       int write, int exec, int modified, void *data)
{
  struct bfd *obfd = (struct bfd *) data;

  if (!read && !write && !exec && !modified)
    {
      if (verbose_messages)
	stdout_printf ("Ignore segment, %s bytes at %s\n",
		       plongest ((LONGEST) size),
		       format_target_address (target_kezarch (), vaddr));
      return 0;
    }

  flagword flags = SEC_ALLOC | SEC_HAS_CONTENTS | SEC_LOAD;
  if (!write && !modified && region_backed_by_file (vaddr, size))
    flags &= ~(SEC_LOAD | SEC_HAS_CONTENTS);
  if (!write)
    flags |= SEC_READONLY;
  flags |= exec ? SEC_CODE : SEC_DATA;

  asection *osec = bfd_make_section_anyway_with_flags (obfd, "load", flags);
  if (osec == nullptr)
    {
      emit_warning ("Couldn't make gcore segment: %s",
		    bfd_errmsg (bfd_get_error ()));
      return 1;
    }
  if (verbose_messages)
    stdout_printf ("Save segment, %s bytes at %s\n", plongest ((LONGEST) size),
		   format_target_address (target_kezarch (), vaddr));
  bfd_set_section_size (osec, size);
  bfd_set_section_vma (osec, vaddr);
  bfd_set_section_lma (osec, 0);
  return 0;
}

static void
make_output_phdrs (bfd *obfd, asection *osec, void *)
{
  int p_flags = 4;
  if ((bfd_section_flags (osec) & SEC_READONLY) == 0)
    p_flags |= 2;
  if ((bfd_section_flags (osec) & SEC_CODE) != 0)
    p_flags |= 1;
  int p_type = 0;
  const char *name = bfd_section_name (osec);
  if (strncmp (name, "load", 4) == 0)
    p_type = 1;
  else if (strncmp (name, "note", 4) == 0)
    p_type = 4;
  bfd_record_phdr (obfd, p_type, true, p_flags, false, 0, false, false, 1,
		   &osec);
}

static void
gcore_copy_callback (bfd *obfd, asection *osec, void *)
{
  if ((bfd_section_flags (osec) & SEC_LOAD) == 0
      || strncmp ("load", bfd_section_name (osec), 4) != 0)
    return;
  bfd_size_type size = bfd_section_size (osec);
  if (size == 0)
    return;
  const bfd_size_type max_copy = MAX_COPY_BYTES;
  std::vector<kez_byte> buffer (size < max_copy ? size : max_copy);
  file_ptr offset = 0;
  while (size > 0)
    {
      bfd_size_type piece = size < max_copy ? size : max_copy;
      if (target_memory_read (bfd_section_vma (osec) + offset, buffer.data (),
			      piece)
	  != 0)
	{
	  emit_warning (
	    "Memory read failed for corefile section, %s bytes "
	    "at %s.",
	    plongest ((LONGEST) piece),
	    format_target_address (target_kezarch (), bfd_section_vma (osec)));
	  break;
	}
      if (!bfd_set_section_contents (obfd, osec, buffer.data (), offset,
				     piece))
	{
	  emit_warning ("Failed to write corefile contents (%s).",
			bfd_errmsg (bfd_get_error ()));
	  break;
	}
      offset += piece;
      size -= piece;
    }
}

void
write_gcore_file (struct bfd *obfd)
{
  struct kezarch *arch = target_kezarch ();
  char *note_data = nullptr;
  int note_size = 0;
  if (arch != nullptr && kezarch_make_corefile_notes_p (arch))
    note_data = kezarch_make_corefile_notes (arch, obfd, &note_size);
  else
    note_data = current_target.to_make_corefile_notes (&current_target, obfd,
						       &note_size);
  struct cleanup *chain = cleanup_push (mem_free, note_data);
  if (note_data == nullptr || note_size == 0)
    raise_error ("Target does not support core file generation.");

  asection *note_sec = bfd_make_section_anyway_with_flags (
    obfd, "note0", SEC_HAS_CONTENTS | SEC_READONLY | SEC_ALLOC);
  if (note_sec == nullptr)
    raise_error ("Failed to create 'note' section for corefile: %s",
		 bfd_errmsg (bfd_get_error ()));
  bfd_set_section_vma (note_sec, 0);
  bfd_set_section_alignment (note_sec, 0);
  bfd_set_section_size (note_sec, note_size);

  if ((arch == nullptr || !kezarch_find_memory_regions_p (arch)
       || kezarch_find_memory_regions (arch, gcore_create_callback, obfd) != 0)
      && current_target.to_find_memory_regions (&current_target,
						gcore_create_callback, obfd)
	   != 0)
    raise_error ("gcore: failed to get corefile memory sections from "
		 "target.");

  bfd_map_over_sections (obfd, make_output_phdrs, nullptr);
  bfd_map_over_sections (obfd, gcore_copy_callback, nullptr);

  if (!bfd_set_section_contents (obfd, note_sec, note_data, 0, note_size))
    emit_warning ("writing note section (%s)", bfd_errmsg (bfd_get_error ()));
  cleanup_run_to (chain);
}

/* Release the output BFD and delete the unfinished file.  */
struct unfinished_core
{
  struct bfd *obfd;
  std::string name;
};

static void
unfinished_core_discard (void *arg)
{
  struct unfinished_core *core = (struct unfinished_core *) arg;
  kez_bfd_unref (core->obfd);
  unlink (core->name.c_str ());
}

static void
gcore_command (char *args, int from_tty)
{
  (void) from_tty;
  if (!target_has_execution_current ())
    raise_no_process ();

  std::string name;
  if (args != nullptr && *args != '\0')
    {
      char *expanded = tilde_expand (args);
      name = expanded;
      mem_free (expanded);
    }
  else
    name = "core." + std::to_string (inferior_current ()->pid);

  if (verbose_messages)
    stdout_printf ("Opening corefile '%s' for output.\n", name.c_str ());

  struct unfinished_core core;
  core.obfd = create_gcore_bfd (name.c_str ());
  core.name = name;
  struct cleanup *chain = cleanup_push (unfinished_core_discard, &core);
  write_gcore_file (core.obfd);
  cleanup_discard_to (chain);

  /* Closing the BFD writes the file.  */
  kez_bfd_unref (core.obfd);
  stdout_printf ("Saved corefile %s\n", name.c_str ());
}

/* The sbrk argument 0 as an int of ARCH.  */
static struct value *
sbrk_argument (struct kezarch *arch)
{
  struct type *int_type = builtin_type (arch)->int_type;
  if (int_type == nullptr)
    raise_internal_error (__FILE__, __LINE__, "target_sbrk_arg");
  return value_from_integer (int_type, 0);
}

/* The heap region: from the end of the executable's data to the
   program's current break.  */
static int
heap_region (find_memory_region_ftype *func, void *data)
{
  if (!target_has_execution_current ()
      || current_program_space->ebfd == nullptr)
    return 0;
  struct bfd *abfd = current_program_space->ebfd;
  CORE_ADDR top_of_data = 0;
  for (asection *s = abfd->sections; s != nullptr; s = s->next)
    if ((bfd_section_flags (s) & SEC_DATA) != 0
	|| strcmp (".bss", bfd_section_name (s)) == 0)
      {
	CORE_ADDR end = bfd_section_vma (s) + bfd_section_size (s);
	if (end > top_of_data)
	  top_of_data = end;
      }

  const char *sbrk_name = "sbrk";
  struct bound_minimal_symbol msym
    = minsym_lookup_by_name (sbrk_name, nullptr, nullptr);
  if (msym.minsym == nullptr)
    {
      sbrk_name = "_sbrk";
      msym = minsym_lookup_by_name (sbrk_name, nullptr, nullptr);
      if (msym.minsym == nullptr)
	return 0;
    }
  struct objfile *objfile = nullptr;
  struct value *function = inferior_function_value (sbrk_name, &objfile);
  struct kezarch *arch = objfile != nullptr && objfile->obfd != nullptr
			   ? kezarch_for_bfd (objfile->obfd)
			   : target_kezarch ();
  if (arch == nullptr)
    arch = target_kezarch ();
  struct value *arg = sbrk_argument (arch);
  struct value *result = call_function_by_hand (function, 1, &arg);
  LONGEST top = value_to_long (result);
  if (top > 0 && (ULONGEST) top != 0xffffffff && (CORE_ADDR) top > top_of_data)
    return func (top_of_data, (CORE_ADDR) top - top_of_data, 1, 1, 0, 1, data);
  return 0;
}

int
objfile_find_memory_regions (struct target_vector *,
			     find_memory_region_ftype *func, void *data)
{
  for (struct objfile *objfile = current_program_space->objfiles;
       objfile != nullptr; objfile = objfile->next)
    {
      if (objfile->separate_debug_objfile_backlink != nullptr)
	continue;
      struct obj_section *osect;
      ALL_OBJFILE_OSECTIONS (objfile, osect)
      {
	asection *isec = osect->the_bfd_section;
	flagword flags = bfd_section_flags (isec);
	if ((flags & (SEC_ALLOC | SEC_LOAD)) == 0)
	  continue;
	int ret = func (obj_section_addr (osect), bfd_section_size (isec), 1,
			(flags & SEC_READONLY) == 0, (flags & SEC_CODE) != 0,
			1, data);
	if (ret != 0)
	  return ret;
      }
    }

  if (target_any_has_stack () && target_any_has_registers ()
      && frames_available ())
    {
      struct stack_frame *frame = frame_current ();
      CORE_ADDR top = frame_base_address (frame);
      CORE_ADDR sp = frame_sp (frame);
      if (kezarch_inner_than (target_kezarch (), sp, top))
	top = sp;
      struct stack_frame *outer = frame;
      for (struct stack_frame *prev = get_prev_frame (outer); prev != nullptr;
	   prev = get_prev_frame (outer))
	outer = prev;
      CORE_ADDR bottom = frame_base_address (outer);
      if (bottom > top)
	std::swap (bottom, top);
      int ret = func (bottom, top - bottom, 1, 1, 0, 1, data);
      if (ret != 0)
	return ret;
    }

  return heap_region (func, data);
}

void
_initialize_gcore (void)
{
  struct cmd_list_element *c = install_cmd (
    "generate-core-file", COMMAND_FILES, gcore_command,
    "Save a core file with the current state of the debugged process.\n"
    "Argument is optional filename.  Default filename is "
    "'core.<process_id>'.",
    &top_commands);
  cmd_set_completer (c, file_name_completer);
  add_alias_cmd ("gcore", "generate-core-file", COMMAND_FILES, 1,
		 &top_commands);
}
