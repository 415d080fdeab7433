/* The OS/ABI of 32-bit x86 Windows programs: its sniffer, its handler and
   the reading of 32-bit Windows core files (the thread context section and
   the ".module" sections that list the loaded DLLs).  */

#include "defs.h"
#include "init.h"
#include "i386-tdep.h"
#include "windows-tdep.h"
#include "findvar.h"
#include "kezarch.h"
#include "osabi.h"
#include "regset.h"
#include "current-target.h"
#include "utils.h"
#include "common/byte-buffer.h"

#include <stdlib.h>
#include <string.h>
#include <string>
#include <vector>

/* Offsets of the raw registers in a 32-bit Windows thread context.  */
static const int win32_context_reg_offset[] = {
  176, 172, 168, 164,			  /* eax, ecx, edx, ebx */
  196, 180, 160, 156,			  /* esp, ebp, esi, edi */
  184, 192, 188, 200,			  /* eip, eflags, cs, ss */
  152, 148, 144, 140,			  /* ds, es, fs, gs */
  56,  66,  76,	 86,  96,  106, 116, 126, /* st0-st7 */
  28,  32,  36,	 44,			  /* fctrl, fstat, ftag, fiseg */
  40,  52,  48,	 44,			  /* fioff, foseg, fooff, fop */
  364, 380, 396, 412, 428, 444, 460, 476, /* xmm0-xmm7 */
  228,					  /* mxcsr */
};

/* The size of that context.  */
static const size_t win32_context_size = 716;

static const struct regset *
win32_core_regset (struct kezarch *, const char *sect_name, size_t sect_size)
{
  if (strcmp (sect_name, ".reg") == 0 && sect_size == win32_context_size)
    return &i386_gregset;
  return nullptr;
}

const char *
win32_core_thread_name (struct kezarch *, struct ptid ptid)
{
  static char buf[80];
  if (ptid.lwp != 0)
    {
      /* Thread identifiers are 32-bit unsigned numbers.  */
      xsnprintf (buf, sizeof buf, "Thread 0x%lx",
		 (unsigned long) (uint32_t) ptid.lwp);
      return buf;
    }
  xsnprintf (buf, sizeof buf, "process %d", (int) ptid.pid);
  return buf;
}

static char *
win32_core_pid_to_str (struct kezarch *arch, struct ptid ptid)
{
  return (char *) win32_core_thread_name (arch, ptid);
}

/* The library-list document of the core file ABFD's module sections.  */
std::string
win32_core_library_text (struct kezarch *arch, struct bfd *abfd)
{
  struct byte_buffer buffer;
  buffer_zero (&buffer);
  buffer_grow_str (&buffer, "<library-list>\n");

  enum bfd_endian order = kezarch_byte_order (arch);
  int module_count = 0;
  for (asection *sect = abfd != nullptr ? abfd->sections : nullptr;
       sect != nullptr; sect = sect->next)
    {
      if (strncmp (bfd_section_name (sect), ".module", 7) != 0)
	continue;
      bfd_size_type size = bfd_section_size (sect);
      /* The size comes from the file: one it cannot hold is broken.  */
      ufile_ptr file_size = bfd_get_file_size (abfd);
      if (file_size != 0 && size > file_size)
	continue;
      std::vector<kez_byte> contents (size + 1, 0);
      if (!bfd_get_section_contents (abfd, sect, contents.data (), 0, size))
	continue;
      if (size < 12)
	continue;
      CORE_ADDR base = bytes_to_unsigned (contents.data () + 4, 4, order);
      ULONGEST name_len = bytes_to_unsigned (contents.data () + 8, 4, order);
      if (size < name_len + 12)
	continue;
      /* The first module is the executable itself.  */
      if (module_count != 0)
	{
	  std::string name (
	    (const char *) contents.data () + 12,
	    strnlen ((const char *) contents.data () + 12, name_len));
	  windows_library_element_append (name.c_str (), base, arch, &buffer);
	}
      module_count++;
    }

  buffer_grow_str (&buffer, "</library-list>\n");
  std::string text (buffer.data, buffer.used);
  buffer_free_contents (&buffer);
  return text;
}

static ULONGEST
win32_core_library_list (struct kezarch *arch, kez_byte *readbuf,
			 ULONGEST offset, ULONGEST len)
{
  return library_document_read (win32_core_library_text (arch, core_bfd),
				readbuf, offset, len);
}

static void
win32_arch_setup (struct kezarch_info info, struct kezarch *arch)
{
  struct i386_tdep *tdep = i386_tdep_of (arch);

  windows_arch_setup (info, arch);

  set_kezarch_skip_trampoline_code (
    arch, [] (struct stack_frame *frame, CORE_ADDR pc) {
      return i386_import_thunk_target (frame, pc, nullptr);
    });
  set_kezarch_skip_main_prologue (arch, i386_after_main_call);

  tdep->small_struct_convention = reg_struct_return;

  tdep->gp_set_offsets = win32_context_reg_offset;
  tdep->gp_set_count
    = sizeof win32_context_reg_offset / sizeof win32_context_reg_offset[0];
  tdep->sizeof_gregset = win32_context_size;

  set_kezarch_regset_from_core_section (arch, win32_core_regset);
  set_kezarch_core_xfer_shared_libraries (arch, win32_core_library_list);
  set_kezarch_core_pid_to_str (arch, win32_core_pid_to_str);
}

enum kez_osabi
win32_osabi_sniffer (struct bfd *abfd)
{
  const char *target = bfd_get_target (abfd);
  /* A PE program, 32 or 64 bits, is a Windows one.  */
  if (strcmp (target, "pei-i386") == 0 || strcmp (target, "pei-x86-64") == 0)
    return KEZ_OSABI_CYGWIN;
  if (strcmp (target, "elf32-i386") == 0)
    {
      /* A Windows core file carries a thread context of its own size.  */
      asection *reg = bfd_get_section_by_name (abfd, ".reg");
      if (reg != nullptr && bfd_section_size (reg) == win32_context_size)
	return KEZ_OSABI_CYGWIN;
    }
  return KEZ_OSABI_UNKNOWN;
}

void
_initialize_win32_abi (void)
{
  kezarch_add_osabi_sniffer (bfd_arch_i386, bfd_target_coff_flavour,
			     win32_osabi_sniffer);
  kezarch_add_osabi_sniffer (bfd_arch_i386, bfd_target_elf_flavour,
			     win32_osabi_sniffer);
  kezarch_register_osabi (bfd_arch_i386, 0, KEZ_OSABI_CYGWIN,
			  win32_arch_setup);
}
