/* libFuzzer harness of the call-frame information: the input's first byte
   chooses the section (bit 0: .debug_frame, else .eh_frame), the object
   file's kind (bit 1: 32-bit i386, else x86-64) and where in each entry's
   range the pcs lie (bits 2-7); the rest is the section's contents.

   The section is written into an executable object file with a .text
   section and a .got (the bases of the text- and data-relative pointer
   encodings), which is added as a symbol file: its entries are decoded
   into the FDE table the way unwinding reads them.  Then for a few pcs
   inside the ranges of the first entries, an innermost frame at that pc
   over a test target (registers pointing into a patterned stack region,
   the only memory there is) has its CIE and FDE programs run, its CFA
   computed, every register unwound and a few callers found.  Every error
   is caught: it is the expected outcome of most inputs.

   With KEZ_FUZZ_ECHO set in the environment, the number of entries and
   each pc's CFA (or the error computing it) are shown on standard error,
   to see what an input does.  */
#include "test-arch.h"
#include "test-support.h"
#include "test-target.h"

#include "dwarf2-frame.h"
#include "exceptions.h"
#include "frame.h"
#include "inferior.h"
#include "init.h"
#include "kez_bfd.h"
#include "objfiles.h"
#include "regcache.h"
#include "symfile.h"
#include "utils.h"
#include "common/thread-identity.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

extern "C" int LLVMFuzzerInitialize (int *argc, char ***argv);
extern "C" int LLVMFuzzerTestOneInput (const uint8_t *data, size_t size);

namespace
{

const struct ptid thread = { 74, 74, 0 };

const CORE_ADDR text_vma = 0x401000;
const CORE_ADDR text_size = 0x1000;
const CORE_ADDR eh_frame_vma = 0x402000;
const CORE_ADDR got_vma = 0x4f0000;

/* The patterned stack region and where the registers point.  */
const CORE_ADDR stack_base = 0x7f0000;
const CORE_ADDR stack_size = 0x2000;

struct kezarch *archs[2];
bool echo;
std::string directory;
unsigned long serial;

/* Write an executable object file of 64-bit x86-64 (else 32-bit i386)
   to PATH with the call-frame section CONTENTS.  */
bool
write_object (const std::string &path, bool is64, bool debug_frame,
	      const kez_byte *contents, size_t size)
{
  bfd *abfd = bfd_openw (path.c_str (), is64 ? "elf64-x86-64" : "elf32-i386");
  if (abfd == nullptr)
    return false;
  bfd_set_format (abfd, bfd_object);
  bfd_set_file_flags (abfd, EXEC_P);
  bfd_set_arch_mach (abfd, bfd_arch_i386,
		     is64 ? bfd_mach_x86_64 : bfd_mach_i386_i386);
  std::vector<kez_byte> text (text_size, 0x90);
  std::vector<kez_byte> got (8, 0);
  asection *text_sect = bfd_make_section_anyway_with_flags (
    abfd, ".text",
    SEC_ALLOC | SEC_LOAD | SEC_CODE | SEC_READONLY | SEC_HAS_CONTENTS);
  bfd_set_section_size (text_sect, text.size ());
  bfd_set_section_vma (text_sect, text_vma);
  asection *frame_sect;
  if (debug_frame)
    frame_sect = bfd_make_section_anyway_with_flags (
      abfd, ".debug_frame", SEC_HAS_CONTENTS | SEC_DEBUGGING | SEC_READONLY);
  else
    {
      frame_sect = bfd_make_section_anyway_with_flags (
	abfd, ".eh_frame",
	SEC_ALLOC | SEC_LOAD | SEC_DATA | SEC_READONLY | SEC_HAS_CONTENTS);
      bfd_set_section_vma (frame_sect, eh_frame_vma);
    }
  bfd_set_section_size (frame_sect, size);
  asection *got_sect = bfd_make_section_anyway_with_flags (
    abfd, ".got", SEC_ALLOC | SEC_LOAD | SEC_DATA | SEC_HAS_CONTENTS);
  bfd_set_section_size (got_sect, got.size ());
  bfd_set_section_vma (got_sect, got_vma);
  bfd_set_section_contents (abfd, text_sect, text.data (), 0, text.size ());
  if (size > 0)
    bfd_set_section_contents (abfd, frame_sect, contents, 0, size);
  bfd_set_section_contents (abfd, got_sect, got.data (), 0, got.size ());
  return bfd_close (abfd);
}

/* The innermost frame of ARCH at PC, every register pointing into the
   stack region.  */
struct stack_frame *
frame_at (struct kezarch *arch, CORE_ADDR pc)
{
  set_target_kezarch (arch);
  reinit_frame_cache ();
  invalidate_regcaches_for_ptid (thread);
  struct regcache *cache = current_thread_regcache ();
  kez_byte buf[64];
  for (int i = 0; i < kezarch_num_regs (arch); i++)
    {
      int size = register_size (arch, i);
      if (size > (int) sizeof buf)
	continue;
      memset (buf, 0, sizeof buf);
      CORE_ADDR v = i == kezarch_pc_regnum (arch)
		      ? pc
		      : stack_base + 0x40 * (CORE_ADDR) (i % 64);
      unsigned_to_bytes (buf, size < 8 ? size : 8, BFD_ENDIAN_LITTLE, v);
      regcache_raw_supply (cache, i, buf);
    }
  return frame_current ();
}

/* Unwind the frame at PC: its cache, its identity, each register of its
   caller, and a few callers.  */
void
unwind_at (struct kezarch *arch, CORE_ADDR pc)
{
  struct stack_frame *frame = nullptr;
  test_run_caught ([&] () { frame = frame_at (arch, pc); });
  if (frame == nullptr)
    return;
  /* The cache is built for the frames the unwinder's sniffer takes,
     those whose pc an entry of the table covers: with overlapping
     entries a pc inside one may be covered by none, and a 32-bit
     frame's pc is the low half of a pc beyond 32 bits.  */
  void *slot = nullptr;
  std::string message = "no entry";
  struct dwarf2_frame_cache *cache = nullptr;
  test_run_caught (
    [&] () {
      CORE_ADDR start = frame_pc_in_block (frame);
      if (dwarf2_frame_find_fde (&start, nullptr) != nullptr)
	cache = dwarf2_frame_cache (frame, &slot);
    },
    &message);
  if (echo)
    fprintf (stderr, "pc %s: %s\n", hex_string ((LONGEST) pc),
	     cache != nullptr ? hex_string ((LONGEST) cache->cfa)
			      : message.c_str ());
  test_run_caught ([&] () { get_frame_id (frame); });
  test_run_caught ([&] () { cfi_frame_cfa (frame); });
  int n = kezarch_num_regs (arch);
  for (int regnum = 0; regnum < n && regnum < 24; regnum++)
    test_run_caught ([&] () { unwound_register_unsigned (frame, regnum); });
  test_run_caught ([&] () {
    struct stack_frame *f = frame;
    for (int level = 0; f != nullptr && level < 4; level++)
      f = get_prev_frame (f);
  });
  reinit_frame_cache ();
}

} // namespace

extern "C" int
LLVMFuzzerInitialize (int *, char ***)
{
  test_arch::setup ();
  test_target::spaces_setup ();
  test_target::push ();
  for (CORE_ADDR a = stack_base; a < stack_base + stack_size; a++)
    test_target::get ().memory[a] = (kez_byte) (a * 7 + 1);
  inferior_ptid = thread;
  archs[0] = test_find_arch ("i386:x86-64", KEZ_OSABI_CYGWIN);
  archs[1] = test_find_arch ("i386", KEZ_OSABI_CYGWIN);
  if (archs[0] == nullptr || archs[1] == nullptr)
    abort ();
  set_target_kezarch (archs[0]);
  echo = getenv ("KEZ_FUZZ_ECHO") != nullptr;
  char templ[] = "/tmp/kez-cfi-fuzz.XXXXXX";
  if (mkdtemp (templ) == nullptr)
    abort ();
  directory = templ;
  atexit ([] () { rmdir (directory.c_str ()); });
  return 0;
}

extern "C" int
LLVMFuzzerTestOneInput (const uint8_t *data, size_t size)
{
  if (size < 1)
    return 0;
  bool debug_frame = (data[0] & 1) != 0;
  bool is64 = (data[0] & 2) == 0;
  unsigned where = data[0] >> 2;
  struct kezarch *arch = archs[is64 ? 0 : 1];

  /* A new name for every input: the BFD cache knows files by name and
     modification time.  */
  std::string path = directory + "/input" + std::to_string (serial++);
  if (!write_object (path, is64, debug_frame, data + 1, size - 1))
    abort ();

  struct objfile *objfile = nullptr;
  const struct fde_table *table = nullptr;
  test_run_caught ([&] () {
    objfile = symbol_file_add_by_name (path.c_str (), 0, nullptr, 0);
    objfile->per_bfd->arch = arch;
    table = cfi_objfile_fde_table (objfile);
  });

  if (echo)
    fprintf (stderr, "%d entries\n",
	     table != nullptr ? table->num_entries : -1);
  if (table != nullptr && table->num_entries > 0)
    {
      std::vector<CORE_ADDR> pcs;
      for (int k = 0; k < 4 && k < table->num_entries; k++)
	{
	  const struct frame_fde *fde
	    = table->entries[k * table->num_entries / 4];
	  CORE_ADDR start = fde->initial_location;
	  CORE_ADDR range = fde->address_range;
	  pcs.push_back (start);
	  pcs.push_back (start + where % range);
	  pcs.push_back (start + range - 1);
	}
      for (CORE_ADDR pc : pcs)
	unwind_at (arch, pc);
    }

  reinit_frame_cache ();
  invalidate_all_regcaches ();
  if (objfile != nullptr)
    free_objfile (objfile);
  unlink (path.c_str ());
  test_stdout_take ();
  test_stderr_take ();
  return 0;
}
