/* Readers of the oracles of the x86 test programs the build compiles:
   objdump's listing of their code and readelf's reading of their
   call-frame information.  */
#ifndef KEZ_TESTS_X86_FIXTURE_H
#define KEZ_TESTS_X86_FIXTURE_H

#include "defs.h"
#include "frame.h"
#include "inferior.h"
#include "kez_bfd.h"
#include "objfiles.h"
#include "regcache.h"
#include "symfile.h"
#include "test-support.h"
#include "test-target.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace x86_fixture
{

/* The path of the test program NAME (or of its oracles, with their
   suffixes).  */
inline std::string
fixture_path (const char *name)
{
  return std::string (KEZ_X86_FIXTURES) + "/" + name;
}

/* One instruction of objdump's listing.  */
struct listed_insn
{
  CORE_ADDR addr;
  std::vector<kez_byte> bytes;
  std::string mnemonic;
  std::string text;
  /* The address in a direct operand or in the "# address" comment, 0
     when there is none.  */
  CORE_ADDR target;
};

/* The instructions of objdump's listing in FIXTURE.dump.  */
inline std::vector<listed_insn>
listing (const std::string &fixture)
{
  static const std::set<std::string> prefixes = {
    "cs",     "ds",	"ss",	   "es",  "fs",	  "gs",
    "data16", "addr32", "lock",	   "rep", "repz", "repnz",
    "repe",   "repne",	"notrack", "bnd", "rex",  "rex.W",
  };
  std::ifstream in (fixture_path (fixture.c_str ()) + ".dump");
  std::vector<listed_insn> result;
  std::string line;
  static const std::regex row (R"(^\s*([0-9a-f]+):\t([0-9a-f ]+)\t(.*)$)");
  static const std::regex direct (R"(^\S+\s+([0-9a-f]+) <)");
  static const std::regex comment (R"(# ([0-9a-f]+))");
  while (std::getline (in, line))
    {
      std::smatch m;
      if (!std::regex_match (line, m, row))
	continue;
      listed_insn insn;
      insn.addr = std::stoull (m[1], nullptr, 16);
      std::istringstream bytes (m[2]);
      std::string b;
      while (bytes >> b)
	insn.bytes.push_back ((kez_byte) std::stoul (b, nullptr, 16));
      insn.text = m[3];
      std::istringstream words (insn.text);
      while (words >> insn.mnemonic)
	if (prefixes.count (insn.mnemonic) == 0)
	  break;
      insn.target = 0;
      std::smatch t;
      std::string rest = insn.text.substr (insn.text.find (insn.mnemonic));
      if (std::regex_search (rest, t, direct))
	insn.target = std::stoull (t[1], nullptr, 16);
      else if (std::regex_search (insn.text, t, comment))
	insn.target = std::stoull (t[1], nullptr, 16);
      result.push_back (insn);
    }
  return result;
}

/* One row of readelf's interpreted call-frame table.  */
struct cfi_row
{
  CORE_ADDR loc;
  std::string cfa;
  std::map<std::string, std::string> regs;
};

struct cfi_fde
{
  CORE_ADDR start, end;
  std::vector<cfi_row> rows;
};

inline std::vector<cfi_fde>
frame_table (const char *fixture)
{
  std::ifstream in (fixture_path (fixture) + ".frames");
  std::vector<cfi_fde> fdes;
  std::vector<std::string> columns;
  static const std::regex fde (R"(FDE cie=\S+ pc=([0-9a-f]+)\.\.([0-9a-f]+))");
  std::string line;
  bool in_fde = false;
  while (std::getline (in, line))
    {
      std::smatch m;
      if (std::regex_search (line, m, fde))
	{
	  fdes.push_back ({ std::stoull (m[1], nullptr, 16),
			    std::stoull (m[2], nullptr, 16),
			    {} });
	  in_fde = true;
	  continue;
	}
      if (line.find ("CIE") != std::string::npos)
	in_fde = false;
      std::istringstream words (line);
      std::string first;
      if (!(words >> first) || !in_fde)
	continue;
      if (first == "LOC")
	{
	  columns.clear ();
	  std::string w;
	  while (words >> w)
	    columns.push_back (w);
	  continue;
	}
      cfi_row row;
      row.loc = std::stoull (first, nullptr, 16);
      std::vector<std::string> values;
      std::string w;
      while (words >> w)
	values.push_back (w);
      if (values.size () != columns.size ())
	continue;
      row.cfa = values[0];
      for (size_t i = 1; i < columns.size (); i++)
	row.regs[columns[i]] = values[i];
      fdes.back ().rows.push_back (row);
    }
  return fdes;
}

/* Copy the loaded sections of ABFD into the test target's memory at
   their addresses, as the process would have them.  */
inline bool
place_image (struct bfd *abfd)
{
  for (asection *s = abfd->sections; s != nullptr; s = s->next)
    {
      if ((s->flags & SEC_ALLOC) == 0 || (s->flags & SEC_HAS_CONTENTS) == 0)
	continue;
      std::vector<kez_byte> bytes (bfd_section_size (s));
      if (!bfd_get_section_contents (abfd, s, bytes.data (), 0, bytes.size ()))
	return false;
      for (size_t i = 0; i < bytes.size (); i++)
	test_target::get ().memory[bfd_section_vma (s) + i] = bytes[i];
    }
  return true;
}

/* The same for the test program FIXTURE.  */
inline bool
place_image (const char *fixture)
{
  struct bfd *abfd = bfd_openr (fixture_path (fixture).c_str (), nullptr);
  if (abfd == nullptr)
    return false;
  bool ok = bfd_check_format (abfd, bfd_object) && place_image (abfd);
  bfd_close (abfd);
  return ok;
}

/* Load the test program FIXTURE for the frame tests into *OBJFILE: its
   image in the test target's memory, LENGTH bytes of stack from
   STACK_LOW filled, ARCH the target's architecture and THREAD the
   current thread, with an empty frame cache.  A file that does not load
   fails the test (the caller's SetUp ends with it).  */
inline void
frames_program_load (const char *fixture, CORE_ADDR stack_low, size_t length,
		     struct kezarch *arch, struct ptid thread,
		     struct objfile **objfile)
{
  std::string message;
  test_run_caught (
    [&] () {
      *objfile = symbol_file_add_by_name (fixture_path (fixture).c_str (), 0,
					  nullptr, 0);
    },
    &message);
  ASSERT_EQ (message, "");
  ASSERT_NE (*objfile, nullptr);
  ASSERT_TRUE (place_image ((*objfile)->obfd));
  test_target::fill (stack_low, length);
  set_target_kezarch (arch);
  inferior_ptid = thread;
  reinit_frame_cache ();
}

/* Undo frames_program_load: free OBJFILE (null: none was loaded) and
   forget the frames, registers and thread.  */
inline void
frames_program_unload (struct objfile *objfile)
{
  if (objfile != nullptr)
    free_objfile (objfile);
  reinit_frame_cache ();
  invalidate_all_regcaches ();
  inferior_ptid = null_ptid;
}

} // namespace x86_fixture

#endif
