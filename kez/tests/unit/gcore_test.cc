/* The core dump writer on a test process: the note section, one loadable
   section per memory region with the region's bytes, skipped and
   unreadable regions, and the refusal without notes.  readelf's program
   headers are the oracle for the written layout.  */
#include "test-support.h"
#include "test-arch.h"
#include "test-target.h"
#include "gcore.h"
#include "inferior.h"
#include "kez_bfd.h"
#include "kezarch.h"
#include "osabi.h"
#include "target.h"
#include "top.h"
#include "ui-file.h"
#include "utils.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace
{

// Scripts a process out of three parts: a note block, a list of memory regions and the test
// target's filled memory. The fixture pushes a target whose two hooks serve the notes and the
// regions, and write () runs the core writer over it into a temporary file. The tests then parse
// readelf's output for the layout and read the segment bytes back at the offsets it reports. The
// hooks read the globals regions and give_notes, so a test must set these before it calls write
// ().
const char note_bytes[] = "test-notes-0123456789";

struct region
{
  CORE_ADDR start;
  unsigned long size;
  int read, write, exec, modified;
};

// The hooks receive no fixture pointer, so the script lives in globals; SetUp resets both of them
// for the next test.
std::vector<region> regions;
bool give_notes = true;

// Hands out a freshly allocated copy of the notes on each call. The size is 22, as it counts the
// terminating null, and a null result with size 0 stands for a target without notes.
char *
make_notes (struct target_vector *, struct bfd *, int *size)
{
  if (!give_notes)
    {
      *size = 0;
      return nullptr;
    }
  *size = sizeof note_bytes;
  char *data = (char *) mem_alloc_checked (sizeof note_bytes);
  memcpy (data, note_bytes, sizeof note_bytes);
  return data;
}

// Passes the regions to func in list order. The first nonzero result ends the walk and is
// returned, and 0 means that the walk reached the end.
int
find_regions (struct target_vector *, find_memory_region_ftype *func,
	      void *data)
{
  for (const region &r : regions)
    if (int ret
	= func (r.start, r.size, r.read, r.write, r.exec, r.modified, data))
      return ret;
  return 0;
}

// The vector is static because the pushed pointer has to outlive this call. Copying the base
// operations anew each time also discards a hook that an earlier test replaced in it; the two
// overrides must follow the copy.
struct target_vector *
gcore_test_ops (void)
{
  static struct target_vector t;
  t = *test_target::ops ();
  t.to_make_corefile_notes = make_notes;
  t.to_find_memory_regions = find_regions;
  return &t;
}

struct phdr
{
  std::string type;
  unsigned long offset, vaddr, filesz, memsz;
  std::string flags;
};

// Runs readelf with wide output, so that each header stays on one line, and keeps the NOTE and
// LOAD rows in file order. The pattern skips the physical address between vaddr and filesz, and
// takes the flags as exactly three characters, blanks included, as in "R E".
std::vector<phdr>
readelf_phdrs (const std::string &path)
{
  std::string command = "readelf -lW " + path;
  FILE *p = popen (command.c_str (), "r");
  std::string text;
  char buf[4096];
  size_t n;
  while ((n = fread (buf, 1, sizeof buf, p)) > 0)
    text.append (buf, n);
  pclose (p);
  std::vector<phdr> result;
  std::regex row (R"(^\s+(NOTE|LOAD)\s+0x([0-9a-f]+)\s+0x([0-9a-f]+)\s+)"
		  R"(0x[0-9a-f]+\s+0x([0-9a-f]+)\s+0x([0-9a-f]+)\s+(.{3}))");
  std::istringstream in (text);
  std::string line;
  while (std::getline (in, line))
    {
      std::smatch m;
      if (std::regex_search (line, m, row))
	result.push_back ({ m[1], std::stoul (m[2], nullptr, 16),
			    std::stoul (m[3], nullptr, 16),
			    std::stoul (m[4], nullptr, 16),
			    std::stoul (m[5], nullptr, 16), m[6] });
    }
  return result;
}

std::string
file_bytes (const std::string &path, unsigned long offset, size_t len)
{
  std::ifstream in (path, std::ios::binary);
  in.seekg (offset);
  // The string starts as len zero bytes, so a file that ends early gives a zero tail instead of a
  // shorter string.
  std::string bytes (len, '\0');
  in.read (&bytes[0], len);
  return bytes;
}

class GcoreTest : public ::testing::Test
{
protected:
  std::string path;

  void
  SetUp () override
  {
    test_streams_init ();
    test_arch::setup ();
    test_target::spaces_setup ();
    struct kezarch *arch = test_find_arch ("i386:x86-64", KEZ_OSABI_LINUX);
    ASSERT_NE (arch, nullptr);
    set_target_kezarch (arch);
    test_target::reset ();
    target_push (gcore_test_ops ());
    regions.clear ();
    give_notes = true;
    // The process id keeps test processes that run at the same time from writing to one file.
    path = "/tmp/kez-gcore-test-" + std::to_string (getpid ());
  }
  void
  TearDown () override
  {
    pop_all_targets ();
    unlink (path.c_str ());
  }

  /* Write the core file; the error message, or "" on success.  */
  std::string
  write ()
  {
    std::string message;
    struct exception_record rec = test_run_caught (
      [this] () {
	struct bfd *obfd = create_gcore_bfd (path.c_str ());
	// Covers an error thrown by the writer. On success the cleanup is discarded first, so that the
	// explicit release below is the only one.
	struct cleanup *chain = cleanup_push_bfd_release (obfd);
	write_gcore_file (obfd);
	cleanup_discard_to (chain);
	kez_bfd_unref (obfd);
      },
      &message);
    return rec.reason == 0 ? "" : message;
  }
};

TEST_F (GcoreTest, RegionsBecomeLoadableSegmentsWithTheirBytes)
{
  test_target::fill (0x10000, 0x2000, 1);
  test_target::fill (0x40000, 0x100, 7);
  regions = {
    { 0x10000, 0x2000, 1, 1, 0, 1 },
    /* No flag at all: skipped.  */
    { 0x30000, 0x1000, 0, 0, 0, 0 },
    { 0x40000, 0x100, 1, 0, 1, 1 },
  };
  ASSERT_EQ (write (), "");
  std::vector<phdr> phdrs = readelf_phdrs (path);
  // One note header and two loads; a fourth header would mean that the region without flags had
  // been written.
  ASSERT_EQ (phdrs.size (), 3u);
  EXPECT_EQ (phdrs[0].type, "NOTE");
  EXPECT_EQ (file_bytes (path, phdrs[0].offset, sizeof note_bytes),
	     std::string (note_bytes, sizeof note_bytes));
  EXPECT_EQ (phdrs[1].type, "LOAD");
  EXPECT_EQ (phdrs[1].vaddr, 0x10000u);
  EXPECT_EQ (phdrs[1].filesz, 0x2000u);
  EXPECT_EQ (phdrs[1].flags, "RW ");
  EXPECT_EQ (phdrs[2].vaddr, 0x40000u);
  EXPECT_EQ (phdrs[2].flags, "R E");
  std::string expected;
  // Repeats the fill pattern, which starts at 1 and wraps at a byte: index 254 gives 255 and index
  // 255 gives 0.
  for (int i = 0; i < 0x2000; i++)
    expected.push_back ((char) (kez_byte) (1 + i));
  EXPECT_EQ (file_bytes (path, phdrs[1].offset, 0x2000), expected);
  EXPECT_EQ (file_bytes (path, phdrs[2].offset, 3),
	     std::string ("\x07\x08\x09"));
}

TEST_F (GcoreTest, UnreadableMemoryWarnsAndTheFileIsStillWritten)
{
  /* Only the first half of the region can be read.  */
  test_target::fill (0x10000, 0x800, 0);
  regions = { { 0x10000, 0x1000, 1, 1, 0, 1 } };
  ASSERT_EQ (write (), "");
  EXPECT_NE (test_stderr_take ().find ("warning: Memory read failed for "
				       "corefile section, 4096 bytes at "
				       "0x10000."),
	     std::string::npos);
  std::vector<phdr> phdrs = readelf_phdrs (path);
  ASSERT_EQ (phdrs.size (), 2u);
  // The header still spans the whole region although 0x800 of its 0x1000 bytes could not be read.
  EXPECT_EQ (phdrs[1].memsz, 0x1000u);
}

TEST_F (GcoreTest, NoNotesOrNoRegionsRefuse)
{
  give_notes = false;
  EXPECT_EQ (write (), "Target does not support core file generation.");

  // With notes available again, the second refusal can only come from the region walk.
  give_notes = true;
  /* The test target is on top of the stack.  */
  struct target_vector *t = target_stack;
  t->to_find_memory_regions
    = [] (struct target_vector *, find_memory_region_ftype *, void *) {
	return 1;
      };
  // The hook was assigned directly in the vector, so the view is rebuilt for the change to take
  // effect.
  target_view_rebuild ();
  EXPECT_EQ (write (), "gcore: failed to get corefile memory sections from "
		       "target.");
}

} // namespace
