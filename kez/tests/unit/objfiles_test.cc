/* Object files, the shared BFD cache, symbol-file loading, section offsets
   and minimal symbols, over fixture programs that the build compiles; the
   minimal symbols are checked against nm's listing.  */
#include "test-support.h"
#include "test-target.h"
#include "bcache.h"
#include "block.h"
#include "complaints.h"
#include "corefile.h"
#include "elfread.h"
#include "inferior.h"
#include "init.h"
#include "kez_bfd.h"
#include "minsyms.h"
#include "objfiles.h"
#include "psymtab.h"
#include "symfile.h"
#include "symbol.h"
#include "symtab.h"
#include "top.h"
#include "ui-file.h"
#include "utils.h"

#include <gtest/gtest.h>
#include <libiberty.h>

#include <elf.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>
#include <malloc.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{

std::string
fixture (const char *name)
{
  return std::string (KEZ_OBJFILE_FIXTURES) + "/" + name;
}

/* One line of "nm -S --defined-only".  */
struct nm_entry
{
  CORE_ADDR address;
  unsigned long size;
  bool has_size;
  char kind;
  std::string name;
};

std::vector<nm_entry>
nm_listing (const std::string &file, const char *options = "")
{
  std::string command = std::string (KEZ_FIXTURE_NM) + " -S --defined-only "
			+ options + " '" + file + "'";
  FILE *pipe = popen (command.c_str (), "r");
  std::vector<nm_entry> result;
  if (pipe == nullptr)
    return result;
  char line[1024];
  while (fgets (line, sizeof line, pipe) != nullptr)
    {
      std::istringstream in (line);
      std::vector<std::string> words;
      std::string w;
      while (in >> w)
	words.push_back (w);
      nm_entry e{};
      if (words.size () == 4)
	{
	  e.address = std::stoull (words[0], nullptr, 16);
	  e.size = std::stoul (words[1], nullptr, 16);
	  e.has_size = true;
	  e.kind = words[2][0];
	  e.name = words[3];
	}
      else if (words.size () == 3)
	{
	  e.address = std::stoull (words[0], nullptr, 16);
	  e.kind = words[1][0];
	  e.name = words[2];
	}
      else
	continue;
      result.push_back (e);
    }
  pclose (pipe);
  return result;
}

void
collect_symbol (struct minimal_symbol *msym, void *data)
{
  ((std::vector<struct minimal_symbol *> *) data)->push_back (msym);
}

/* Every minimal symbol of OBJFILE with exactly NAME.  */
std::vector<struct minimal_symbol *>
symbols_named (struct objfile *objfile, const char *name)
{
  std::vector<struct minimal_symbol *> found;
  minsym_iterate_by_name (objfile, name, collect_symbol, &found);
  std::vector<struct minimal_symbol *> exact;
  for (auto *m : found)
    if (strcmp (minsym_linkage_name (m), name) == 0)
      exact.push_back (m);
  return exact;
}

/* Date the file PATH SECONDS after the epoch.  */
void
set_file_time (const std::string &path, time_t seconds)
{
  struct timeval times[2] = { { seconds, 0 }, { seconds, 0 } };
  ASSERT_EQ (utimes (path.c_str (), times), 0);
}

/* Make the directory of the template DIR and copy the "prog" fixture
   into it as *COPY, dated 1000000 seconds after the epoch.  */
void
copy_prog_into (char *dir, std::string *copy)
{
  ASSERT_NE (mkdtemp (dir), nullptr);
  *copy = std::string (dir) + "/prog";
  {
    std::ifstream in (fixture ("prog"), std::ios::binary);
    std::ofstream out (*copy, std::ios::binary);
    out << in.rdbuf ();
  }
  ASSERT_NO_FATAL_FAILURE (set_file_time (*copy, 1000000));
}

/* A copy of the "prog" fixture without its debugging information, in a
   new directory made from the template DIR: loading it as the main
   program reads no DWARF.  */
std::string
stripped_prog (char *dir)
{
  if (mkdtemp (dir) == nullptr)
    return "";
  std::string copy = std::string (dir) + "/prog";
  std::string command
    = "objcopy --strip-debug " + fixture ("prog") + " " + copy;
  if (system (command.c_str ()) != 0)
    return "";
  return copy;
}

/* A program space of its own for each test, made once the modules are
   started (once per program: a module started a second time registers its
   data keys anew, and what was made before has no room for them), so that
   it has a slot for every key the modules registered.  */
static struct program_space &
test_program_space (void)
{
  test_streams_init ();
  bfd_init ();
  test_debugger_init ();
  /* The one the test's is swapped for, and given back to be released.  */
  test_target::spaces_setup ();
  return *program_space_add (address_space_new ());
}

class ObjfilesTest : public ::testing::Test
{
protected:
  struct program_space &pspace = test_program_space ();
  struct program_space *saved_pspace = nullptr;

  void
  SetUp () override
  {
    test_streams_init ();
    saved_pspace = current_program_space;
    current_program_space = &pspace;
  }

  void
  TearDown () override
  {
    while (pspace.objfiles != nullptr)
      free_objfile (pspace.objfiles);
    /* Make the empty map current for the next test's program space.  */
    find_pc_section (0);
    current_program_space = saved_pspace;
    program_spaces_prune ();
    test_stdout_take ();
    test_stderr_take ();
  }

  /* Add the symbol file PATH with FLAGS; the object file, or null with
     the error message in *MESSAGE ("" when none).  */
  static struct objfile *
  load_path (const std::string &path, std::string *message, int flags = 0)
  {
    struct objfile *result = nullptr;
    test_run_caught (
      [&] () {
	result = symbol_file_add_by_name (path.c_str (), 0, nullptr, flags);
      },
      message);
    return result;
  }

  struct objfile *
  load (const char *name, int flags = 0)
  {
    std::string message;
    struct objfile *result = load_path (fixture (name), &message, flags);
    EXPECT_EQ (message, "");
    return result;
  }
};

/* ------------------------------------------------------------------ */
/* The shared BFD cache.  */

TEST_F (ObjfilesTest, OpeningAFileTwiceSharesOneReferenceCountedBfd)
{
  test_in_fresh_process ([&] () {
    std::string path = fixture ("prog");
    struct bfd *a = kez_bfd_open (path.c_str (), nullptr, -1);
    ASSERT_NE (a, nullptr);
    struct bfd *b = kez_bfd_open (path.c_str (), nullptr, -1);
    EXPECT_EQ (a, b);
    EXPECT_EQ (kez_bfd_refcount (a), 2);
    kez_bfd_unref (b);
    EXPECT_EQ (kez_bfd_refcount (a), 1);
    kez_bfd_unref (a);
    /* Closed: a new open makes a new record.  */
    struct bfd *c = kez_bfd_open (path.c_str (), nullptr, -1);
    EXPECT_EQ (kez_bfd_refcount (c), 1);
    kez_bfd_unref (c);
  });
}

TEST_F (ObjfilesTest, ChangedFileIsOpenedAnew)
{
  test_in_fresh_process ([&] () {
    char dir[] = "/tmp/kez-objf-XXXXXX";
    std::string copy;
    ASSERT_NO_FATAL_FAILURE (copy_prog_into (dir, &copy));
    struct bfd *a = kez_bfd_open (copy.c_str (), nullptr, -1);
    ASSERT_NE (a, nullptr);
    ASSERT_NO_FATAL_FAILURE (set_file_time (copy, 2000000));
    struct bfd *b = kez_bfd_open (copy.c_str (), nullptr, -1);
    ASSERT_NE (b, nullptr);
    EXPECT_NE (a, b);
    EXPECT_EQ (kez_bfd_refcount (a), 1);
    EXPECT_EQ (kez_bfd_refcount (b), 1);
    kez_bfd_unref (a);
    kez_bfd_unref (b);
    unlink (copy.c_str ());
    rmdir (dir);
  });
}

TEST_F (ObjfilesTest, SectionNumberingCountsTheFourSpecialSections)
{
  test_in_fresh_process ([&] () {
    std::string path = fixture ("prog");
    struct bfd *abfd = kez_bfd_open (path.c_str (), nullptr, -1);
    ASSERT_NE (abfd, nullptr);
    ASSERT_TRUE (bfd_check_format (abfd, bfd_object));
    int n = bfd_count_sections (abfd);
    EXPECT_EQ (kez_bfd_count_sections (abfd), n + 4);
    EXPECT_EQ (kez_bfd_section_index (abfd, bfd_com_section_ptr), n);
    EXPECT_EQ (kez_bfd_section_index (abfd, bfd_und_section_ptr), n + 1);
    EXPECT_EQ (kez_bfd_section_index (abfd, bfd_abs_section_ptr), n + 2);
    EXPECT_EQ (kez_bfd_section_index (abfd, bfd_ind_section_ptr),
	       kez_bfd_count_sections (abfd) - 1);
    EXPECT_EQ (kez_bfd_section_index (abfd, nullptr), -1);
    asection *text = bfd_get_section_by_name (abfd, ".text");
    EXPECT_EQ (kez_bfd_section_index (abfd, text), text->index);

    /* Contents are read once and kept.  */
    bfd_size_type size1, size2;
    const kez_byte *c1 = kez_bfd_map_section (text, &size1);
    const kez_byte *c2 = kez_bfd_map_section (text, &size2);
    EXPECT_EQ (c1, c2);
    EXPECT_EQ (size1, bfd_section_size (text));

    unsigned long crc1 = 0, crc2 = 1;
    EXPECT_TRUE (kez_bfd_crc (abfd, &crc1));
    EXPECT_TRUE (kez_bfd_crc (abfd, &crc2));
    EXPECT_EQ (crc1, crc2);
    EXPECT_FALSE (kez_bfd_requires_relocation (abfd));
    kez_bfd_unref (abfd);
  });
}

/* ------------------------------------------------------------------ */
/* Minimal symbols against nm.  */

/* The minimal-symbol kinds that nm's letters stand for.  */
enum minsym_type
expected_kind (char nm_kind)
{
  switch (nm_kind)
    {
    case 'T':
      return MINSYM_TEXT;
    case 't':
      return MINSYM_FILE_TEXT;
    case 'i':
      return MINSYM_TEXT_INDIRECT;
    case 'D':
    case 'R':
    case 'V':
    case 'W':
      return MINSYM_DATA;
    case 'd':
    case 'r':
      return MINSYM_FILE_DATA;
    case 'B':
      return MINSYM_BSS;
    case 'b':
      return MINSYM_FILE_BSS;
    case 'A':
    case 'a':
      return MINSYM_ABS;
    default:
      return MINSYM_UNKNOWN;
    }
}

void
check_against_nm (struct objfile *objfile, const std::string &file,
		  const char *nm_options, int min_checked = 10)
{
  std::vector<nm_entry> listing = nm_listing (file, nm_options);
  ASSERT_FALSE (listing.empty ());
  int checked = 0;
  for (const nm_entry &e : listing)
    {
      if (expected_kind (e.kind) == MINSYM_UNKNOWN || e.name[0] == '.')
	continue;
      std::vector<struct minimal_symbol *> found
	= symbols_named (objfile, e.name.c_str ());
      bool matched = false;
      for (auto *m : found)
	{
	  if (minsym_raw_address (m) != e.address)
	    continue;
	  matched = true;
	  enum minsym_type want = expected_kind (e.kind);
	  /* nm marks every indirect function 'i'; a file-local one is a
	     file-text symbol.  */
	  if (e.kind == 'i' && minsym_kind (m) == MINSYM_FILE_TEXT)
	    want = MINSYM_FILE_TEXT;
	  /* A weak symbol's kind follows its section.  */
	  if ((e.kind == 'W' || e.kind == 'V')
	      && minsym_kind (m) != MINSYM_BSS)
	    want = minsym_kind (m) == MINSYM_TEXT ? MINSYM_TEXT : MINSYM_DATA;
	  EXPECT_EQ (minsym_kind (m), want) << e.name;
	  if (e.has_size)
	    {
	      EXPECT_EQ (minsym_size (m), e.size) << e.name;
	    }
	}
      EXPECT_TRUE (matched) << e.name << " at " << std::hex << e.address;
      checked++;
    }
  EXPECT_GE (checked, min_checked);
}

TEST_F (ObjfilesTest, MinimalSymbolsOfAProgramMatchNm)
{
  test_in_fresh_process ([&] () {
    struct objfile *objfile = load ("prog");
    ASSERT_NE (objfile, nullptr);
    EXPECT_TRUE (objfile->per_bfd->minsyms_read);
    EXPECT_NE (objfile->flags & OBJF_OUT_OF_ORDER, 0);
    check_against_nm (objfile, fixture ("prog"), "");

    /* The installed array is sorted by address.  */
    int count = objfile->per_bfd->minsym_count;
    for (int i = 1; i < count; i++)
      EXPECT_LE (minsym_raw_address (objfile_minsym_at (objfile, i - 1)),
		 minsym_raw_address (objfile_minsym_at (objfile, i)));
    /* The terminator has no name.  */
    EXPECT_EQ (minsym_linkage_name (objfile_minsym_at (objfile, count)),
	       nullptr);
  });
}

TEST_F (ObjfilesTest, MinimalSymbolsOfAPositionIndependentProgramMatchNm)
{
  test_in_fresh_process ([&] () {
    struct objfile *objfile = load ("prog-pie");
    ASSERT_NE (objfile, nullptr);
    check_against_nm (objfile, fixture ("prog-pie"), "");
  });
}

TEST_F (ObjfilesTest, LargeTableIsSortedAndHashedAsNmListsIt)
{
  /* Large enough to be sorted and hashed on several threads.  */
  test_in_fresh_process ([&] () {
    struct objfile *objfile = load ("many");
    ASSERT_NE (objfile, nullptr);
    check_against_nm (objfile, fixture ("many"), "", 48000);
    /* By address, and the names of one address in order.  */
    int count = objfile->per_bfd->minsym_count;
    EXPECT_GE (count, 48000);
    int ties = 0;
    for (int i = 1; i < count; i++)
      {
	struct minimal_symbol *a = objfile_minsym_at (objfile, i - 1);
	struct minimal_symbol *b = objfile_minsym_at (objfile, i);
	ASSERT_LE (minsym_raw_address (a), minsym_raw_address (b)) << i;
	if (minsym_raw_address (a) == minsym_raw_address (b))
	  {
	    ties++;
	    ASSERT_LT (
	      strcmp (minsym_linkage_name (a), minsym_linkage_name (b)), 0)
	      << i;
	  }
      }
    EXPECT_GE (ties, 24000);
  });
}

/* The file position and size of the string table of the regular symbol
   table of the 64-bit ELF file PATH; false when it has none.  */
bool
regular_string_table (const std::string &path, uint64_t *offset,
		      uint64_t *size)
{
  std::ifstream in (path, std::ios::binary);
  std::string image ((std::istreambuf_iterator<char> (in)),
		     std::istreambuf_iterator<char> ());
  if (image.size () < sizeof (Elf64_Ehdr))
    return false;
  Elf64_Ehdr eh;
  memcpy (&eh, image.data (), sizeof eh);
  for (unsigned i = 0; i < eh.e_shnum; i++)
    {
      Elf64_Shdr sh;
      memcpy (&sh, image.data () + eh.e_shoff + i * sizeof sh, sizeof sh);
      if (sh.sh_type != SHT_SYMTAB)
	continue;
      Elf64_Shdr str;
      memcpy (&str, image.data () + eh.e_shoff + sh.sh_link * sizeof str,
	      sizeof str);
      *offset = str.sh_offset;
      *size = str.sh_size;
      return true;
    }
  return false;
}

TEST_F (ObjfilesTest, NamesOfTheRegularTableAreUsedWhereTheyLieInTheFile)
{
  /* Read on the main thread alone and on helpers: a name without a
     demangled form is not copied but points into the string table mapped
     with the file, whose pages were given back once the table was
     installed; the others are copies.  */
  for (const char *name : { "prog", "many" })
    test_in_fresh_process ([&] () {
      SCOPED_TRACE (name);
      struct objfile *objfile = load (name);
      ASSERT_NE (objfile, nullptr);
      uint64_t offset = 0, size = 0;
      ASSERT_TRUE (regular_string_table (fixture (name), &offset, &size));
      const char *strings
	= kez_bfd_map_file_range (objfile->obfd, (file_ptr) offset, size);
      ASSERT_NE (strings, nullptr);
      int in_place = 0, copied = 0;
      for (int i = 0; i < objfile->per_bfd->minsym_count; i++)
	{
	  struct minimal_symbol *m = objfile_minsym_at (objfile, i);
	  const char *linkage = minsym_linkage_name (m);
	  bool lies_in = linkage >= strings && linkage < strings + size;
	  if (lies_in)
	    {
	      in_place++;
	      EXPECT_EQ (minsym_demangled_name (m), nullptr) << linkage;
	    }
	  else
	    copied++;
	}
      EXPECT_GT (in_place, objfile->per_bfd->minsym_count / 2);
      /* Among the copies: the plain name of a default version, made by the
	 reader.  */
      if (strcmp (name, "prog") == 0)
	{
	  EXPECT_GT (copied, 0);
	}
      std::vector<struct minimal_symbol *> main_symbol
	= symbols_named (objfile, "main");
      ASSERT_EQ (main_symbol.size (), 1u);
      EXPECT_GE (minsym_linkage_name (main_symbol[0]), strings);
      EXPECT_LT (minsym_linkage_name (main_symbol[0]), strings + size);
      check_against_nm (objfile, fixture (name), "");
    });
}

TEST_F (ObjfilesTest, StrippedLibraryTakesItsSymbolsFromTheDynamicTable)
{
  test_in_fresh_process ([&] () {
    struct objfile *objfile = load ("libfix-stripped.so");
    ASSERT_NE (objfile, nullptr);
    EXPECT_TRUE (nm_listing (fixture ("libfix-stripped.so")).empty ());
    check_against_nm (objfile, fixture ("libfix-stripped.so"), "-D", 2);
    std::vector<struct minimal_symbol *> f
      = symbols_named (objfile, "lib_function");
    ASSERT_EQ (f.size (), 1u);
    EXPECT_EQ (minsym_kind (f[0]), MINSYM_TEXT);
  });
}

TEST_F (ObjfilesTest, UnstrippedLibraryIgnoresTheDynamicTable)
{
  test_in_fresh_process ([&] () {
    struct objfile *objfile = load ("libfix.so");
    ASSERT_NE (objfile, nullptr);
    check_against_nm (objfile, fixture ("libfix.so"), "");
    /* One lib_function, not one per table.  */
    EXPECT_EQ (symbols_named (objfile, "lib_function").size (), 1u);
  });
}

TEST_F (ObjfilesTest, VersionsTrampolinesAndGotSlots)
{
  test_in_fresh_process ([&] () {
    struct objfile *objfile = load ("prog");
    ASSERT_NE (objfile, nullptr);

    /* A default version is also recorded under the plain name.  */
    std::vector<struct minimal_symbol *> impl
      = symbols_named (objfile, "versioned_impl");
    std::vector<struct minimal_symbol *> plain
      = symbols_named (objfile, "versioned_name");
    ASSERT_EQ (impl.size (), 1u);
    ASSERT_EQ (plain.size (), 1u);
    EXPECT_EQ (minsym_raw_address (plain[0]), minsym_raw_address (impl[0]));
    EXPECT_EQ (symbols_named (objfile, "versioned_name@@VERS_1").size (), 1u);

    /* "puts@plt" is text, and "puts" a trampoline of the same size.  */
    struct bound_minimal_symbol tramp
      = minsym_lookup_trampoline ("puts", objfile);
    ASSERT_NE (tramp.minsym, nullptr);
    EXPECT_TRUE (minsym_created_by_debugger (tramp.minsym));
    std::vector<struct minimal_symbol *> plt
      = symbols_named (objfile, "puts@plt");
    ASSERT_EQ (plt.size (), 1u);
    EXPECT_EQ (minsym_kind (plt[0]), MINSYM_TEXT);
    EXPECT_EQ (minsym_raw_address (plt[0]), minsym_raw_address (tramp.minsym));
    EXPECT_EQ (minsym_size (plt[0]), minsym_size (tramp.minsym));

    /* One pointer-sized .got.plt slot per imported function.  */
    asection *got = bfd_get_section_by_name (objfile->obfd, ".got.plt");
    ASSERT_NE (got, nullptr);
    for (const char *name :
	 { "puts@got.plt", "printf@got.plt", "strcpy@got.plt" })
      {
	std::vector<struct minimal_symbol *> slot
	  = symbols_named (objfile, name);
	ASSERT_EQ (slot.size (), 1u) << name;
	EXPECT_EQ (minsym_kind (slot[0]), MINSYM_SLOT_GOT_PLT);
	EXPECT_EQ (minsym_size (slot[0]), 8u);
	EXPECT_GE (minsym_raw_address (slot[0]), bfd_section_vma (got));
	EXPECT_LT (minsym_raw_address (slot[0]),
		   bfd_section_vma (got) + bfd_section_size (got));
      }

    /* Look-ups by name: external symbols, and the text-only look-up.  */
    struct bound_minimal_symbol gf = minsym_lookup_name ("global_function");
    ASSERT_NE (gf.minsym, nullptr);
    EXPECT_EQ (gf.objfile, objfile);
    EXPECT_EQ (minsym_lookup_text ("global_counter", nullptr).minsym, nullptr);
    EXPECT_EQ (minsym_lookup_text ("global_function", nullptr).minsym,
	       gf.minsym);
    EXPECT_EQ (minsym_lookup_by_pc_and_name (bound_minsym_address (gf),
					     "global_function", nullptr),
	       gf.minsym);
    EXPECT_EQ (minsym_lookup_name ("no_such_symbol").minsym, nullptr);
    EXPECT_EQ (minsym_lookup_any_objfile ("file_local_helper").objfile,
	       objfile);
    /* A file-local symbol limited to its source file, and to another.  */
    EXPECT_NE (
      minsym_lookup_by_name ("file_local_helper", "dir/prog.c", nullptr)
	.minsym,
      nullptr);
    EXPECT_EQ (
      minsym_lookup_by_name ("file_local_helper", "other.c", nullptr).minsym,
      nullptr);
  });
}

TEST_F (ObjfilesTest, LookupByPcFindsTheEnclosingSymbolAndItsEnd)
{
  test_in_fresh_process ([&] () {
    struct objfile *objfile = load ("prog");
    ASSERT_NE (objfile, nullptr);
    int checked = 0;
    for (const nm_entry &e : nm_listing (fixture ("prog")))
      {
	if ((e.kind != 'T' && e.kind != 't') || !e.has_size || e.size < 2)
	  continue;
	struct bound_minimal_symbol found
	  = minsym_lookup_by_pc (e.address + e.size / 2);
	ASSERT_NE (found.minsym, nullptr) << e.name;
	EXPECT_EQ (bound_minsym_address (found), e.address) << e.name;
	EXPECT_EQ (minimal_symbol_upper_bound (found), e.address + e.size);
	checked++;
      }
    EXPECT_GT (checked, 3);
    EXPECT_EQ (minsym_lookup_by_pc (0x10).minsym, nullptr);

    struct bound_minimal_symbol chooser = minsym_lookup_name ("chooser");
    ASSERT_NE (chooser.minsym, nullptr);
    EXPECT_EQ (minsym_kind (chooser.minsym), MINSYM_TEXT_INDIRECT);
  });
}

/* ------------------------------------------------------------------ */
/* Recording, installing and searching synthetic symbols.  */

class MinsymTableTest : public ObjfilesTest
{
protected:
  struct bfd *abfd = nullptr;
  struct objfile *objfile = nullptr;
  CORE_ADDR text = 0;
  int text_index = 0;

  void
  SetUp () override
  {
    ObjfilesTest::SetUp ();
    std::string path = fixture ("prog");
    abfd = kez_bfd_open (path.c_str (), nullptr, -1);
    ASSERT_TRUE (bfd_check_format (abfd, bfd_object));
    /* A relocatable copy's storage is private, so the symbols of one test
       never reach another's.  */
    objfile = allocate_objfile (abfd, path.c_str (), 0);
    objfile->per_bfd = objfile_per_bfd_get (objfile, nullptr);
    minsym_table_terminate (objfile);
    struct section_addr_info *none = section_addr_info_alloc (0);
    symfile_offsets_default (objfile, none);
    section_addr_info_free (none);
    asection *sect = bfd_get_section_by_name (abfd, ".text");
    text = bfd_section_vma (sect);
    text_index = sect->index;
    minsym_collection_open ();
  }

  void
  TearDown () override
  {
    ObjfilesTest::TearDown ();
    kez_bfd_unref (abfd);
  }

  struct minimal_symbol *
  add (const char *name, CORE_ADDR offset, long size,
       enum minsym_type type = MINSYM_TEXT)
  {
    struct minimal_symbol *m
      = minsym_record (name, text + offset, type, text_index, objfile);
    if (size >= 0)
      minsym_size_set (m, size);
    return m;
  }

  const char *
  name_at (CORE_ADDR offset, int want_trampoline = 0)
  {
    struct obj_section *s = &objfile->sections[text_index];
    struct bound_minimal_symbol b = lookup_minimal_symbol_by_pc_section_1 (
      text + offset, s, want_trampoline);
    return b.minsym != nullptr ? minsym_linkage_name (b.minsym) : "";
  }
};

TEST_F (MinsymTableTest, DuplicatesMergeKeepingTheKnownKind)
{
  add ("twice", 0x10, 4, MINSYM_DATA);
  add ("twice", 0x10, 4, MINSYM_UNKNOWN);
  add ("other", 0x20, 4);
  minsym_install (objfile);
  ASSERT_EQ (objfile->per_bfd->minsym_count, 2);
  std::vector<struct minimal_symbol *> t = symbols_named (objfile, "twice");
  ASSERT_EQ (t.size (), 1u);
  EXPECT_EQ (minsym_kind (t[0]), MINSYM_DATA);
}

/* Merging keeps the later of two equal records (with the earlier one's kind
   when its own is unknown), so the install order of equal records must be
   the order they were recorded in, also in a table too big to be sorted by
   insertion.  */
TEST_F (MinsymTableTest, EqualRecordsKeepTheirOrderInALargeTable)
{
  const int pairs = 300;
  std::vector<int> slots (pairs);
  for (int i = 0; i < pairs; i++)
    slots[i] = (i * 7919) % pairs;
  for (int i : slots)
    {
      std::string name = "dup" + std::to_string (i);
      std::string single = "single" + std::to_string (i);
      add (single.c_str (), 0x1000 + i * 0x20 + 0x10, 4);
      add (name.c_str (), 0x1000 + i * 0x20, 4, MINSYM_DATA);
      add (name.c_str (), 0x1000 + i * 0x20, 8, MINSYM_UNKNOWN);
    }
  minsym_install (objfile);
  ASSERT_EQ (objfile->per_bfd->minsym_count, 2 * pairs);
  for (int i = 0; i < pairs; i++)
    {
      std::string name = "dup" + std::to_string (i);
      std::vector<struct minimal_symbol *> t
	= symbols_named (objfile, name.c_str ());
      ASSERT_EQ (t.size (), 1u) << name;
      EXPECT_EQ (minsym_kind (t[0]), MINSYM_DATA) << name;
      EXPECT_EQ (minsym_size (t[0]), 8u) << name;
    }
  for (int i = 1; i < objfile->per_bfd->minsym_count; i++)
    EXPECT_LE (minsym_raw_address (objfile_minsym_at (objfile, i - 1)),
	       minsym_raw_address (objfile_minsym_at (objfile, i)));
}

/* Every name of a table far larger than the fewest buckets of its name
   tables is found by name, names differing only in case (which share a
   chain) each as itself, an external symbol before a file-local one of
   the same name, and a name not in the table not at all.  */
TEST_F (MinsymTableTest, LookupByNameInALargeTable)
{
  const int n = 50000;
  for (int i = 0; i < n; i++)
    {
      std::string name = "fn_" + std::to_string (i);
      add (name.c_str (), 0x1000 + i * 0x10, 4);
    }
  add ("Mixed", 0x100, 4);
  add ("mixed", 0x110, 4, MINSYM_DATA);
  add ("shared_name", 0x120, 4, MINSYM_FILE_TEXT);
  add ("shared_name", 0x130, 4);
  minsym_install (objfile);
  ASSERT_EQ (objfile->per_bfd->minsym_count, n + 4);

  for (int i = 0; i < n; i += 7)
    {
      std::string name = "fn_" + std::to_string (i);
      struct bound_minimal_symbol b = minsym_lookup_name (name.c_str ());
      ASSERT_NE (b.minsym, nullptr) << name;
      EXPECT_STREQ (minsym_linkage_name (b.minsym), name.c_str ());
      EXPECT_EQ (minsym_raw_address (b.minsym), text + 0x1000 + i * 0x10);
    }
  struct bound_minimal_symbol upper = minsym_lookup_name ("Mixed");
  struct bound_minimal_symbol lower = minsym_lookup_name ("mixed");
  ASSERT_NE (upper.minsym, nullptr);
  ASSERT_NE (lower.minsym, nullptr);
  EXPECT_STREQ (minsym_linkage_name (upper.minsym), "Mixed");
  EXPECT_STREQ (minsym_linkage_name (lower.minsym), "mixed");
  struct bound_minimal_symbol shared = minsym_lookup_name ("shared_name");
  ASSERT_NE (shared.minsym, nullptr);
  EXPECT_EQ (minsym_kind (shared.minsym), MINSYM_TEXT);
  EXPECT_EQ (symbols_named (objfile, "shared_name").size (), 2u);
  EXPECT_EQ (minsym_lookup_name ("fn_50000").minsym, nullptr);
  EXPECT_EQ (minsym_lookup_name ("FN_1").minsym, nullptr);

  /* Without case sensitivity a name is found whatever the case of the
     letters asked for: the chains tell names apart by a byte of a hash
     of the letters folded.  */
  enum case_sensitivity saved = case_sensitivity;
  case_sensitivity = case_sensitive_off;
  struct bound_minimal_symbol folded = minsym_lookup_name ("FN_1");
  std::vector<struct minimal_symbol *> all_cases;
  minsym_iterate_by_name (objfile, "MIXED", collect_symbol, &all_cases);
  case_sensitivity = saved;
  ASSERT_NE (folded.minsym, nullptr);
  EXPECT_STREQ (minsym_linkage_name (folded.minsym), "fn_1");
  EXPECT_EQ (all_cases.size (), 2u);
}

/* In a table where only some names are mangled, each of those is found
   by its demangled name, and nothing by one that no entry has.  */
TEST_F (MinsymTableTest, DemangledNamesInALargeTable)
{
  const int n = 30000;
  auto mangled = [] (int i) {
    std::string base = "fn_" + std::to_string (i);
    return "_Z" + std::to_string (base.size ()) + base + "i";
  };
  for (int i = 0; i < n; i++)
    {
      std::string name
	= i % 3 == 0 ? mangled (i) : "plain_" + std::to_string (i);
      add (name.c_str (), 0x1000 + i * 0x10, 4);
    }
  minsym_install (objfile);
  ASSERT_EQ (objfile->per_bfd->minsym_count, n);

  for (int i = 0; i < n; i += 3 * 7)
    {
      std::string demangled = "fn_" + std::to_string (i) + "(int)";
      struct bound_minimal_symbol b = minsym_lookup_name (demangled.c_str ());
      ASSERT_NE (b.minsym, nullptr) << demangled;
      EXPECT_STREQ (minsym_linkage_name (b.minsym), mangled (i).c_str ());
      std::vector<struct minimal_symbol *> found;
      minsym_iterate_by_name (objfile, demangled.c_str (), collect_symbol,
			      &found);
      ASSERT_EQ (found.size (), 1u) << demangled;
      EXPECT_EQ (found[0], b.minsym);
    }
  EXPECT_EQ (minsym_lookup_name ("fn_1(int)").minsym, nullptr);
  EXPECT_NE (minsym_lookup_name ("plain_1").minsym, nullptr);
}

/* A size is kept when it fits the record's 32 bits; a larger one is not
   known rather than cut short.  */
TEST_F (MinsymTableTest, SizesTooLargeForTheRecordAreNotKnown)
{
  struct case_row
  {
    const char *name;
    long size;
    bool known;
  };
  static const case_row rows[] = {
    { "small", 0x10, true },
    { "largest", 0xffffffffL, true },
    { "too_large", 0x100000000L, false },
    { "far_too_large", 0x500000010L, false },
  };
  CORE_ADDR at = 0x100;
  for (const case_row &row : rows)
    add (row.name, at += 0x100, row.size, MINSYM_DATA);
  minsym_install (objfile);
  for (const case_row &row : rows)
    {
      std::vector<struct minimal_symbol *> m
	= symbols_named (objfile, row.name);
      ASSERT_EQ (m.size (), 1u) << row.name;
      EXPECT_EQ (minsym_has_size (m[0]) != 0, row.known) << row.name;
      EXPECT_EQ (minsym_size (m[0]), row.known ? (unsigned long) row.size : 0)
	<< row.name;
    }
}

/* Names are stored back to back in blocks of growing size, a demangled
   name right after its linkage name: names of every length (some longer
   than a whole block) keep both, their languages and their file names,
   whether they are recorded here one by one or in a batch whose room
   for names runs out.  */
TEST_F (MinsymTableTest, NamesOfEveryLengthKeepTheirDemangledNames)
{
  struct case_row
  {
    size_t length;
    bool mangled;
    bool batch;
  };
  /* Long plain names, and enough mangled ones of a demangler's usual
     lengths, to fill several blocks.  */
  std::vector<case_row> rows = {
    { 1, false, false },      { 4095, false, false }, { 70000, false, false },
    { 300000, false, false }, { 2, true, true },      { 9000, false, true },
    { 300000, false, true },
  };
  for (size_t i = 0; i < 400; i++)
    rows.push_back ({ 60 + i % 200, true, i % 3 == 0 });
  auto base_of = [] (size_t i, size_t length) {
    std::string base = "n" + std::to_string (i) + "_";
    base.resize (length, 'x');
    return base;
  };
  auto linkage_of = [&] (size_t i) {
    std::string base = base_of (i, rows[i].length);
    return rows[i].mangled ? "_Z" + std::to_string (base.size ()) + base + "i"
			   : base;
  };
  /* Two file names of the same text at different places are one file.  */
  std::string file_a = "dir/a.c", file_b = "dir/b.c", file_a_again = file_a;
  struct minsym_batch *batch = minsym_batch_new ();
  minsym_batch_reserve_names (batch, 16);
  std::vector<const char *> files = { file_a.c_str (), file_b.c_str () };
  for (size_t i = 0; i < rows.size (); i++)
    {
      std::string name = linkage_of (i);
      CORE_ADDR at = text + 0x100 + i * 0x10;
      if (rows[i].batch)
	ASSERT_TRUE (minsym_batch_record (
	  batch, name.c_str (), (int) name.size (), at, MINSYM_FILE_TEXT,
	  text_index, true, 4, (int) (i % 2), objfile));
      else
	{
	  /* Not ended by a zero where its length ends.  */
	  std::string longer = name + "@@V1";
	  struct minimal_symbol *m
	    = minsym_record_full (longer.c_str (), (int) name.size (), 1, at,
				  MINSYM_FILE_TEXT, text_index, objfile);
	  ASSERT_NE (m, nullptr);
	  minsym_filename_set (m, i % 2 == 0 ? file_a_again.c_str ()
					     : file_b.c_str ());
	}
    }
  minsym_batch_append (batch, files.data (), nullptr, objfile);
  minsym_batch_free (batch);
  minsym_install (objfile);
  ASSERT_EQ (objfile->per_bfd->minsym_count, (int) rows.size ());
  for (size_t i = 0; i < rows.size (); i++)
    {
      SCOPED_TRACE ("row " + std::to_string (i));
      std::string name = linkage_of (i);
      std::vector<struct minimal_symbol *> m
	= symbols_named (objfile, name.c_str ());
      ASSERT_EQ (m.size (), 1u);
      EXPECT_EQ (minsym_linkage_name (m[0]), name);
      EXPECT_EQ (minsym_raw_address (m[0]), text + 0x100 + i * 0x10);
      const char *file = minsym_filename (m[0]);
      ASSERT_NE (file, nullptr);
      EXPECT_STREQ (file, i % 2 == 0 ? "dir/a.c" : "dir/b.c");
      if (rows[i].mangled)
	{
	  std::string demangled = base_of (i, rows[i].length) + "(int)";
	  ASSERT_NE (minsym_demangled_name (m[0]), nullptr);
	  EXPECT_EQ (minsym_demangled_name (m[0]), demangled);
	  EXPECT_EQ (minsym_search_name (m[0]), demangled);
	  EXPECT_EQ (minsym_language (m[0]), language_cplus);
	  struct bound_minimal_symbol b
	    = minsym_lookup_name (demangled.c_str ());
	  EXPECT_EQ (b.minsym, m[0]);
	}
      else
	{
	  EXPECT_EQ (minsym_demangled_name (m[0]), nullptr);
	  EXPECT_EQ (minsym_search_name (m[0]), name);
	  EXPECT_EQ (minsym_language (m[0]), language_auto);
	}
    }
}

static bool
wanted_w_name (const char *name)
{
  return name[0] == 'w' && name[1] == '_';
}

/* The symbols of a table large enough to be looked at on several threads
   reach the callback in the order of the table, only the wanted ones,
   until it asks to stop.  */
TEST_F (MinsymTableTest, WantedSymbolsComeInTheOrderOfTheTable)
{
  const int n = 40000;
  for (int i = 0; i < n; i++)
    {
      std::string name = (i % 97 == 5 ? "w_" : "s_") + std::to_string (i);
      add (name.c_str (), (CORE_ADDR) ((i * 7919) % n), 1);
    }
  minsym_install (objfile);
  ASSERT_EQ (objfile->per_bfd->minsym_count, n);
  struct seen
  {
    std::vector<std::string> names;
    size_t stop_after = 0;
  };
  auto note = [] (struct minimal_symbol *msym, void *data) -> int {
    struct seen *s = (struct seen *) data;
    s->names.push_back (minsym_linkage_name (msym));
    return s->names.size () == s->stop_after;
  };
  struct seen all, wanted;
  minsym_iterate_objfile (objfile, note, &all);
  minsym_iterate_objfile_wanted (objfile, wanted_w_name, nullptr, note,
				 &wanted);
  std::vector<std::string> expected;
  for (const std::string &name : all.names)
    if (wanted_w_name (name.c_str ()))
      expected.push_back (name);
  EXPECT_EQ (expected.size (), (size_t) (n / 97 + 1));
  EXPECT_EQ (wanted.names, expected);
  struct seen first;
  first.stop_after = 3;
  minsym_iterate_objfile_wanted (objfile, wanted_w_name, nullptr, note,
				 &first);
  EXPECT_EQ (first.names, std::vector<std::string> (expected.begin (),
						    expected.begin () + 3));

  /* The first bytes of the names, known from the installation, tell a
     table with none of the wanted ones apart without a name read; a
     table with some gives them as before.  */
  static std::atomic<int> asked;
  auto counting_w_name = [] (const char *name) -> bool {
    asked++;
    return wanted_w_name (name);
  };
  struct seen by_start, none;
  asked = 0;
  minsym_iterate_objfile_wanted (objfile, counting_w_name, "vw", note,
				 &by_start);
  EXPECT_EQ (by_start.names, expected);
  EXPECT_EQ (asked.load (), n);
  asked = 0;
  minsym_iterate_objfile_wanted (objfile, counting_w_name, "-+", note, &none);
  EXPECT_TRUE (none.names.empty ());
  EXPECT_EQ (asked.load (), 0);
}

/* The walk for one name reaches, in the order of the table, every symbol
   whose search name is that name (in any case, or with tags), those with a
   demangled name, and few others; all of them once a plain linkage name
   has a bracket.  */
TEST_F (MinsymTableTest, NamedWalkReachesEverySymbolOfTheName)
{
  const int n = 20000;
  for (int i = 0; i < n; i++)
    add (("s_" + std::to_string (i)).c_str (), (CORE_ADDR) ((i * 7919) % n),
	 1);
  /* Twice the name, once in another case, and mangled names, one of
     them with a tag.  */
  add ("s_77", 3, 1);
  add ("S_77", 5, 1);
  add ("_Z4s_77i", 7, 1);
  add ("_Z4s_77B5cxx11v", 9, 1);
  add ("_Z5otheri", 11, 1);
  minsym_install (objfile);
  struct seen
  {
    std::vector<std::string> names;
    int visited = 0;
  };
  auto note = [] (struct minimal_symbol *msym, void *data) -> int {
    struct seen *s = (struct seen *) data;
    s->visited++;
    s->names.push_back (minsym_search_name (msym));
    return 0;
  };
  struct seen all, named;
  minsym_iterate_objfile (objfile, note, &all);
  minsym_iterate_objfile_named (objfile, "s_77", note, &named);
  auto of_name = [] (const std::vector<std::string> &names) {
    std::vector<std::string> kept;
    for (const std::string &name : names)
      if (strcasecmp (name.c_str (), "s_77") == 0
	  || name.rfind ("s_77(", 0) == 0 || name.rfind ("s_77[", 0) == 0)
	kept.push_back (name);
    return kept;
  };
  std::vector<std::string> expected = of_name (all.names);
  EXPECT_EQ (expected.size (), 5u);
  EXPECT_EQ (of_name (named.names), expected);
  for (const char *demangled :
       { "s_77(int)", "s_77[abi:cxx11]()", "other(int)" })
    EXPECT_NE (std::find (named.names.begin (), named.names.end (), demangled),
	       named.names.end ())
      << demangled;
  EXPECT_LT (named.visited, 100);

  /* A plain name with a bracket: every symbol.  */
  minsym_collection_open ();
  add ("-[Plain name]", 13, 1);
  minsym_install (objfile);
  struct seen all_now, named_now;
  minsym_iterate_objfile (objfile, note, &all_now);
  minsym_iterate_objfile_named (objfile, "s_77", note, &named_now);
  EXPECT_EQ (named_now.names, all_now.names);
}

TEST_F (MinsymTableTest, ZeroSizedAndSizedSymbolsByPc)
{
  struct case_row
  {
    CORE_ADDR pc;
    const char *expected;
  };
  /* All within the fixture's .text section.  */
  add ("sized", 0x10, 0x80);
  add ("zero_a", 0x50, 0);
  add ("zero_b", 0x60, 0);
  add ("small", 0xa0, 0x10);
  add ("after_gap", 0xe0, 0x10);
  minsym_install (objfile);

  static const case_row rows[] = {
    { 0x70, "zero_b" },
    { 0x20, "sized" },
    /* A sized symbol that contains the pc wins over a zero-sized one
       after it.  */
    { 0x55, "sized" },
    { 0xa5, "small" },
    /* Past a sized symbol with no zero-sized one before it.  */
    { 0xd0, "" },
    { 0xe1, "after_gap" },
  };
  for (const case_row &row : rows)
    EXPECT_STREQ (name_at (row.pc), row.expected) << std::hex << row.pc;
}

TEST_F (MinsymTableTest, IndirectFunctionByPc)
{
  add ("ifn", 0x100, 0x10, MINSYM_TEXT_INDIRECT);
  add ("plain", 0x110, 0x10, MINSYM_TEXT);
  minsym_install (objfile);
  EXPECT_TRUE (minsym_pc_in_indirect_function (text + 0x104));
  EXPECT_FALSE (minsym_pc_in_indirect_function (text + 0x114));
}

TEST_F (MinsymTableTest, TextWinsOverTrampolineUnlessWanted)
{
  add ("func", 0x180, 0x10, MINSYM_TEXT);
  add ("func_tramp", 0x180, 0x10, MINSYM_SOLIB_TRAMPOLINE);
  minsym_install (objfile);
  EXPECT_STREQ (name_at (0x184), "func");
  EXPECT_STREQ (name_at (0x184, 1), "func_tramp");
}

TEST_F (MinsymTableTest, UpperBoundOfASectionIndexPastTheTableIsItsAddress)
{
  /* A symbol copied into a separate debug file keeps the section index
     of its parent, which the debug file's table may not reach.  */
  struct objfile *debug
    = allocate_objfile (nullptr, "debug", OBJF_NOT_FILENAME);
  debug->num_sections = 1;
  debug->section_offsets = XOBNEWVEC (&debug->objfile_obstack, LONGEST, 1);
  debug->section_offsets[0] = 0;
  /* The table holds one empty section; the entry behind it is a real
     one that the bound must not read.  */
  struct obj_section *table
    = XOBNEWVEC (&debug->objfile_obstack, struct obj_section, 2);
  memset (table, 0, 2 * sizeof (struct obj_section));
  table[1] = objfile->sections[text_index];
  debug->sections = table;
  debug->sections_end = table + 1;

  minsym_collection_open ();
  minsym_record ("copied", text + 0x40, MINSYM_TEXT, 1, debug);
  minsym_record ("copied_next", text + 0x80, MINSYM_TEXT, 1, debug);
  minsym_install (debug);

  std::vector<struct minimal_symbol *> copied
    = symbols_named (debug, "copied");
  ASSERT_EQ (copied.size (), 1u);
  struct bound_minimal_symbol b = { copied[0], debug };
  EXPECT_EQ (minimal_symbol_upper_bound (b), text + 0x40);
}

TEST_F (MinsymTableTest, ExternalSymbolWinsOverFileLocalOne)
{
  add ("dup", 0x300, 4, MINSYM_FILE_TEXT);
  minsym_install (objfile);

  /* A second object file after the first holds the external one.  */
  struct objfile *second
    = allocate_objfile (nullptr, "second", OBJF_NOT_FILENAME);
  second->num_sections = 1;
  second->section_offsets = XOBNEWVEC (&second->objfile_obstack, LONGEST, 1);
  second->section_offsets[0] = 0;
  minsym_collection_open ();
  minsym_record ("dup", 0x999, MINSYM_TEXT, 0, second);
  minsym_install (second);

  struct bound_minimal_symbol b = minsym_lookup_name ("dup");
  ASSERT_NE (b.minsym, nullptr);
  EXPECT_EQ (b.objfile, second);
  EXPECT_EQ (minsym_kind (b.minsym), MINSYM_TEXT);
  EXPECT_STREQ (second->given_name, "second");
}

TEST_F (MinsymTableTest, RecordByTypeTakesTheSectionOfTheKind)
{
  int idx_text = objfile->sect_index_text;
  int idx_data = objfile->sect_index_data;
  ASSERT_GE (idx_text, 0);
  ASSERT_GE (idx_data, 0);
  struct minimal_symbol *t
    = minsym_record_by_type ("t", 1, MINSYM_FILE_TEXT, objfile);
  struct minimal_symbol *d
    = minsym_record_by_type ("d", 2, MINSYM_DATA, objfile);
  struct minimal_symbol *a
    = minsym_record_by_type ("a", 3, MINSYM_ABS, objfile);
  EXPECT_EQ (minsym_section_index (t), idx_text);
  EXPECT_EQ (minsym_section_index (d), idx_data);
  EXPECT_EQ (minsym_section_index (a), -1);
  /* Names beginning with the compiler's marker are dropped.  */
  EXPECT_EQ (
    minsym_record ("fabrel_compiled.", 4, MINSYM_FILE_TEXT, 0, objfile),
    nullptr);
  minsym_install (objfile);
}

/* ------------------------------------------------------------------ */
/* Object files, sections and relocation.  */

TEST_F (ObjfilesTest, SectionMapFindsSectionsAndFollowsRelocation)
{
  test_in_fresh_process ([&] () {
    struct objfile *objfile = load ("prog");
    ASSERT_NE (objfile, nullptr);
    struct bound_minimal_symbol m = minsym_lookup_name ("global_function");
    ASSERT_NE (m.minsym, nullptr);
    CORE_ADDR addr = bound_minsym_address (m);
    struct obj_section *s = find_pc_section (addr);
    ASSERT_NE (s, nullptr);
    EXPECT_STREQ (bfd_section_name (s->the_bfd_section), ".text");
    EXPECT_TRUE (pc_in_named_section (addr, ".text"));
    EXPECT_FALSE (pc_in_named_section (addr, ".data"));
    EXPECT_TRUE (obj_section_contains_address (addr, objfile));

    CORE_ADDR entry = 0;
    ASSERT_TRUE (objfile_entry_point_query (&entry)
		 || symfile_objfile_of (current_program_space) == nullptr);

    /* Relocating by the current offsets changes nothing.  */
    std::vector<LONGEST> same (objfile->section_offsets,
			       objfile->section_offsets
				 + objfile->num_sections);
    objfile_relocate (objfile, same.data ());
    EXPECT_EQ (bound_minsym_address (m), addr);

    objfile_shift (objfile, 0x100000);
    EXPECT_EQ (bound_minsym_address (m), addr + 0x100000);
    EXPECT_EQ (find_pc_section (addr), nullptr);
    s = find_pc_section (addr + 0x100000);
    ASSERT_NE (s, nullptr);
    EXPECT_EQ (minsym_lookup_by_pc (addr + 0x100000).minsym, m.minsym);
  });
}

/* Both overlays of the overlay program run at 0x500000 and are stored at
   0x600000 and 0x601000 (its linker script).  A pc belongs to an overlay
   section only where the overlay runs and only while it is mapped; a pc
   in the stored copy of an overlay is the same place as in its run-time
   copy for its line.  */
TEST_F (ObjfilesTest, OverlaySectionsHoldOnlyTheirMappedRange)
{
  test_in_fresh_process ([&] () {
    std::string message;
    ASSERT_NE (load_path (KEZ_OVERLAY_PROGRAM, &message), nullptr) << message;
    const CORE_ADDR run = 0x500000, stored1 = 0x600000, stored2 = 0x601000;
    auto section_name = [] (struct obj_section *s) -> std::string {
      return s == nullptr ? "none" : bfd_section_name (s->the_bfd_section);
    };
    auto function_at = [] (CORE_ADDR pc) -> std::string {
      const struct block *b = block_at_pc (pc);
      while (b != nullptr && BLOCK_FUNCTION (b) == nullptr)
	b = BLOCK_SUPERBLOCK (b);
      return b == nullptr ? "none" : symbol_print_name (BLOCK_FUNCTION (b));
    };
    struct
    {
      const char *command;
      const char *at_run, *at_stored1, *at_stored2;
      const char *function;
    } cases[] = {
      { "overlay map-overlay .ov1", ".ov1", "none", "none", "first_overlay" },
      { "overlay map-overlay .ov2", ".ov2", "none", "none", "second_overlay" },
      { "overlay unmap-overlay .ov2", "none", "none", "none", nullptr },
    };
    EXPECT_EQ (test_command ("overlay manual"), "");
    for (const auto &c : cases)
      {
	SCOPED_TRACE (c.command);
	EXPECT_EQ (test_command (c.command), "");
	EXPECT_EQ (section_name (find_pc_section (run)), c.at_run);
	EXPECT_EQ (section_name (find_pc_section (stored1)), c.at_stored1);
	EXPECT_EQ (section_name (find_pc_section (stored2)), c.at_stored2);
	EXPECT_EQ (section_name (overlay_mapped_section_for_pc (run)),
		   c.at_run);
	if (c.function != nullptr)
	  {
	    EXPECT_EQ (function_at (run), c.function);
	  }
	for (CORE_ADDR stored : { stored1, stored2 })
	  {
	    CORE_ADDR start = 0, end = 0;
	    EXPECT_EQ (pc_line_range (stored, &start, &end), 1);
	    EXPECT_EQ (start, run);
	    EXPECT_GT (end, run);
	  }
      }
    EXPECT_EQ (test_command ("overlay off"), "");
  });
}

TEST_F (ObjfilesTest, MainSymbolFileKnowsItsEntryPoint)
{
  test_in_fresh_process ([&] () {
    char dir[] = "/tmp/kez-objf-XXXXXX";
    std::string path = stripped_prog (dir);
    ASSERT_NE (path, "");
    std::string message;
    test_run_caught ([&] () { symbol_file_add_program (path.c_str (), 0, 0); },
		     &message);
    ASSERT_EQ (message, "");
    struct objfile *main_file = symfile_objfile_of (current_program_space);
    ASSERT_NE (main_file, nullptr);
    EXPECT_NE (main_file->flags & OBJF_MAIN_PROGRAM, 0);
    CORE_ADDR entry = 0;
    ASSERT_TRUE (objfile_entry_point_query (&entry));
    EXPECT_EQ (entry, bfd_get_start_address (main_file->obfd));
    EXPECT_EQ (entry_point_address_or_error (), entry);

    /* A second main file replaces the first.  */
    test_run_caught ([&] () { symbol_file_add_program (path.c_str (), 0, 0); },
		     &message);
    ASSERT_EQ (message, "");
    int count = 0;
    for (struct objfile *o = pspace.objfiles; o != nullptr; o = o->next)
      count++;
    EXPECT_EQ (count, 1);

    symbol_file_clear (0);
    EXPECT_EQ (pspace.objfiles, nullptr);
    test_run_caught ([] () { entry_point_address_or_error (); }, &message);
    EXPECT_EQ (message, "Entry point address is not known.");
    unlink (path.c_str ());
    rmdir (dir);
  });
}

TEST_F (ObjfilesTest, MainFilesTakeTheInferiorsDefaultAddFlags)
{
  test_in_fresh_process ([&] () {
    /* Lives as long as the program: it may stay current after the test.  */
    static struct inferior inf
    {
    };
    struct inferior *saved = inferior_current ();
    set_current_inferior (&inf);
    inf.symfile_flags = SYMFILE_ADD_VERBOSE;

    char dir[] = "/tmp/kez-objf-XXXXXX";
    std::string path = stripped_prog (dir);
    ASSERT_NE (path, "");
    std::string message;
    test_run_caught ([&] () { symbol_file_add_program (path.c_str (), 0, 0); },
		     &message);
    inf.symfile_flags = 0;
    if (saved != nullptr)
      set_current_inferior (saved);
    EXPECT_EQ (message, "");
    /* Verbose as if asked from a terminal, though it was not.  */
    EXPECT_EQ (test_stdout_take (),
	       "Reading symbols from " + path
		 + "...(no debugging symbols found)...done.\n");
    EXPECT_NE (symfile_objfile_of (current_program_space), nullptr);
    unlink (path.c_str ());
    rmdir (dir);
  });
}

TEST_F (ObjfilesTest, SeparateDebugFilesShareSectionsAndGoFirst)
{
  test_in_fresh_process ([&] () {
    std::string path = fixture ("prog");
    struct bfd *abfd = symbol_bfd_open (path.c_str ());
    struct objfile *parent
      = symbol_file_add_bfd (abfd, path.c_str (), 0, nullptr, 0, nullptr);
    struct objfile *debug1 = nullptr, *debug2 = nullptr;
    std::string message;
    test_run_caught (
      [&] () {
	symbol_file_add_debug_companion (abfd, path.c_str (), 0, parent);
      },
      &message);
    ASSERT_EQ (message, "");
    debug1 = parent->separate_debug_objfile;
    ASSERT_NE (debug1, nullptr);
    EXPECT_EQ (debug1->separate_debug_objfile_backlink, parent);
    /* The debug file comes before its parent.  */
    EXPECT_EQ (pspace.objfiles, debug1);
    EXPECT_EQ (debug1->next, parent);

    /* Identical addresses: the map keeps the main file's sections.  */
    struct bound_minimal_symbol m = minsym_lookup_name ("main");
    ASSERT_NE (m.minsym, nullptr);
    struct obj_section *s = find_pc_section (bound_minsym_address (m));
    ASSERT_NE (s, nullptr);
    EXPECT_EQ (s->objfile, parent);

    test_run_caught (
      [&] () {
	symbol_file_add_debug_companion (abfd, path.c_str (), 0, parent);
      },
      &message);
    debug2 = parent->separate_debug_objfile;
    ASSERT_NE (debug2, debug1);
    EXPECT_EQ (objfile_separate_debug_iterate (parent, parent), debug2);
    EXPECT_EQ (objfile_separate_debug_iterate (parent, debug2), debug1);
    EXPECT_EQ (objfile_separate_debug_iterate (parent, debug1), nullptr);

    /* Freeing the parent frees both debug files first.  */
    CORE_ADDR main_address = bound_minsym_address (m);
    free_objfile (parent);
    EXPECT_EQ (pspace.objfiles, nullptr);
    EXPECT_EQ (find_pc_section (main_address), nullptr);
    kez_bfd_unref (abfd);
  });
}

TEST_F (ObjfilesTest, OverlappingFilesKeepTheFirstWithOneComplaint)
{
  test_in_fresh_process ([&] () {
    struct objfile *first = load ("prog");
    struct objfile *second = load ("prog");
    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);
    EXPECT_EQ (first->per_bfd, second->per_bfd);
    test_stderr_take ();
    int saved_whining = stop_whining;
    stop_whining = 10;
    complaints_clear (&symfile_complaints, 0, 0);
    struct bound_minimal_symbol m = minsym_lookup_name ("main");
    struct obj_section *s = find_pc_section (bound_minsym_address (m));
    stop_whining = saved_whining;
    ASSERT_NE (s, nullptr);
    EXPECT_EQ (s->objfile, first);
    std::string complaints = test_stdout_take () + test_stderr_take ();
    EXPECT_NE (complaints.find ("unexpected overlap between:"),
	       std::string::npos)
      << complaints;
  });
}

TEST_F (ObjfilesTest, FileWithoutReaderHasZeroOffsets)
{
  test_in_fresh_process ([&] () {
    struct objfile *objfile = load ("prog.srec");
    ASSERT_NE (objfile, nullptr);
    EXPECT_EQ (objfile->sf, nullptr);
    EXPECT_EQ (objfile->num_sections, kez_bfd_count_sections (objfile->obfd));
    for (int i = 0; i < objfile->num_sections; i++)
      EXPECT_EQ (objfile->section_offsets[i], 0);
    EXPECT_FALSE (objfile_has_any_symbols (objfile));
  });
}

TEST_F (ObjfilesTest, AnonymousImageAndListOrder)
{
  struct objfile *anon
    = allocate_objfile (nullptr, nullptr, OBJF_NOT_FILENAME);
  EXPECT_STREQ (anon->given_name, "<<anonymous objfile>>");
  EXPECT_STREQ (objfile_name (anon), "<<anonymous objfile>>");
  struct objfile *named = allocate_objfile (nullptr, "relative/name", 0);
  EXPECT_EQ (named->given_name[0], '/');
  EXPECT_EQ (pspace.objfiles, anon);
  put_objfile_before (named, anon);
  EXPECT_EQ (pspace.objfiles, named);
  EXPECT_EQ (named->next, anon);
  EXPECT_EQ (anon->sect_index_text, -1);

  EXPECT_DEATH_REPORTED (allocate_objfile (nullptr, nullptr, 0),
			 "Assertion `\\(flags & OBJF_NOT_FILENAME\\) != 0' "
			 "failed");

  char *s = obstack_concat (&anon->objfile_obstack, "ns", "::", "name",
			    (char *) nullptr);
  EXPECT_STREQ (s, "ns::name");
}

TEST_F (ObjfilesTest, ChangedFilesAreReadAgainInPlace)
{
  test_in_fresh_process ([&] () {
    char dir[] = "/tmp/kez-objf-XXXXXX";
    std::string copy;
    ASSERT_NO_FATAL_FAILURE (copy_prog_into (dir, &copy));

    std::string message;
    struct objfile *objfile = load_path (copy, &message);
    ASSERT_EQ (message, "");
    ASSERT_NE (objfile, nullptr);
    struct bfd *old_bfd = objfile->obfd;

    /* Unchanged: nothing happens.  */
    reread_changed_symbol_files ();
    EXPECT_EQ (test_stdout_take (), "");
    EXPECT_EQ (objfile->obfd, old_bfd);

    ASSERT_NO_FATAL_FAILURE (set_file_time (copy, 2000000));
    test_run_caught ([] () { reread_changed_symbol_files (); }, &message);
    EXPECT_EQ (message, "");
    EXPECT_EQ (test_stdout_take (),
	       "`" + copy + "' has changed; re-reading symbols.\n");
    /* The same record, a new image and its symbols.  */
    EXPECT_EQ (pspace.objfiles, objfile);
    EXPECT_EQ (objfile->file_time, 2000000);
    struct bound_minimal_symbol m = minsym_lookup_name ("global_function");
    ASSERT_NE (m.minsym, nullptr);
    EXPECT_EQ (m.objfile, objfile);
    EXPECT_NE (find_pc_section (bound_minsym_address (m)), nullptr);

    unlink (copy.c_str ());
    reread_changed_symbol_files ();
    EXPECT_EQ (test_stdout_take (),
	       "`" + copy + "' has disappeared; keeping its symbols.\n");
    EXPECT_EQ (minsym_lookup_name ("global_function").minsym, m.minsym);
    rmdir (dir);
  });
}

TEST_F (ObjfilesTest, ChangedFilesAreReadAgainInTheChosenFormat)
{
  test_in_fresh_process ([&] () {
    char dir[] = "/tmp/kez-objf-XXXXXX";
    std::string copy;
    ASSERT_NO_FATAL_FAILURE (copy_prog_into (dir, &copy));
    std::string message;
    struct objfile *objfile = load_path (copy, &message);
    ASSERT_EQ (message, "");
    ASSERT_NE (objfile, nullptr);

    /* Read again in the format the user chose, the file is a raw image
         that no symbol reader knows.  */
    zorvtarget_set ("binary");
    ASSERT_NO_FATAL_FAILURE (set_file_time (copy, 2000000));
    test_run_caught ([] () { reread_changed_symbol_files (); }, &message);
    zorvtarget_set ("auto");
    EXPECT_EQ (message, "Symbol format `binary' unknown.");
    EXPECT_EQ (pspace.objfiles, nullptr);
    test_stdout_take ();

    unlink (copy.c_str ());
    rmdir (dir);
  });
}

TEST_F (ObjfilesTest, DebugSectionsOfARelocatableObjectAreRelocated)
{
  test_in_fresh_process ([&] () {
    struct objfile *objfile = load ("reloc.o");
    ASSERT_NE (objfile, nullptr);
    asection *info = bfd_get_section_by_name (objfile->obfd, ".debug_info");
    ASSERT_NE (info, nullptr);
    ASSERT_NE (info->flags & SEC_RELOC, 0u);
    kez_byte *contents
      = symfile_relocate_debug_section (objfile, info, nullptr);
    ASSERT_NE (contents, nullptr);
    free (contents);
    asection *comment = bfd_get_section_by_name (objfile->obfd, ".comment");
    ASSERT_NE (comment, nullptr);
    EXPECT_EQ (symfile_relocate_default (objfile, comment, nullptr), nullptr);
  });
}

TEST_F (ObjfilesTest, IndirectFunctionCacheKeepsTheLatestResolution)
{
  test_in_fresh_process ([&] () {
    struct objfile *objfile = load ("prog");
    ASSERT_NE (objfile, nullptr);
    CORE_ADDR impl
      = bound_minsym_address (minsym_lookup_name ("versioned_impl"));
    CORE_ADDR other
      = bound_minsym_address (minsym_lookup_name ("global_function"));
    CORE_ADDR found = 0;
    EXPECT_FALSE (elf_zorv_ifunc_resolve_name ("chooser", &found));

    /* Only the start of a function outside the PLT is final.  */
    EXPECT_FALSE (elf_zorv_ifunc_record_cache ("chooser", impl + 1));
    struct bound_minimal_symbol plt
      = minsym_lookup_trampoline ("puts", objfile);
    EXPECT_FALSE (
      elf_zorv_ifunc_record_cache ("chooser", bound_minsym_address (plt)));

    EXPECT_TRUE (elf_zorv_ifunc_record_cache ("chooser", impl));
    EXPECT_TRUE (elf_zorv_ifunc_resolve_name ("chooser", &found));
    EXPECT_EQ (found, impl);
    test_stderr_take ();
    EXPECT_TRUE (elf_zorv_ifunc_record_cache ("chooser", other));
    std::string warnings = test_stderr_take () + test_stdout_take ();
    EXPECT_NE (warnings.find ("gnu-indirect-function \"chooser\" has changed "
			      "its resolved function_address from "
			      + std::string (hex_text (impl)) + " to "
			      + hex_text (other)),
	       std::string::npos)
      << warnings;
    EXPECT_TRUE (elf_zorv_ifunc_resolve_name ("chooser", &found));
    EXPECT_EQ (found, other);
  });
}

TEST_F (ObjfilesTest, InhibitedSectionMapWaitsForResume)
{
  test_in_fresh_process ([&] () {
    section_map_updates_inhibit (&pspace);
    struct objfile *objfile = load ("prog");
    ASSERT_NE (objfile, nullptr);
    CORE_ADDR addr = bound_minsym_address (minsym_lookup_name ("main"));
    EXPECT_EQ (find_pc_section (addr), nullptr);
    section_map_updates_resume (&pspace);
    EXPECT_NE (find_pc_section (addr), nullptr);
  });
}

TEST_F (ObjfilesTest, SecondFileOfOneImageReusesItsMinimalSymbols)
{
  test_in_fresh_process ([&] () {
    unsigned int saved = symtab_create_debug;
    symtab_create_debug = 1;
    struct objfile *first = load ("prog");
    std::string log = test_stderr_take ();
    EXPECT_NE (log.find ("Reading minimal symbols of objfile "
			 + fixture ("prog") + " ...\n"),
	       std::string::npos)
      << log;
    EXPECT_NE (log.find ("Installing "), std::string::npos) << log;
    EXPECT_NE (log.find ("Done reading minimal symbols.\n"), std::string::npos)
      << log;
    struct objfile *second = load ("prog");
    log = test_stderr_take ();
    symtab_create_debug = saved;
    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);
    EXPECT_EQ (first->per_bfd, second->per_bfd);
    EXPECT_NE (log.find ("... minimal symbols previously read\n"),
	       std::string::npos)
      << log;
    EXPECT_EQ (log.find ("Installing "), std::string::npos) << log;
  });
}

TEST_F (ObjfilesTest, SymbolTableChunksOnHelperThreadsGiveTheSameTable)
{
  /* The regular table classified a few entries at a time on helpers
     gives the table (and the messages) of one thread reading it whole:
     file symbols, the locals after them and the versioned names fall at
     every place of a chunk.  */
  struct settings_back
  {
    int threads = elf_symbol_threads;
    unsigned int chunk = elf_symbol_chunk;
    ~settings_back ()
    {
      elf_symbol_threads = threads;
      elf_symbol_chunk = chunk;
    }
  } back;
  for (const char *name : { "prog", "libfix.so" })
    {
      std::string reference;
      for (const char *settings :
	   { "1 4096", "1 3", "4 1", "4 2", "4 3", "3 7" })
	{
	  SCOPED_TRACE (std::string (name) + " threads, chunk: " + settings);
	  int threads = 0, chunk = 0;
	  ASSERT_EQ (sscanf (settings, "%d %d", &threads, &chunk), 2);
	  elf_symbol_threads = threads;
	  elf_symbol_chunk = chunk;
	  test_stdout_take ();
	  test_stderr_take ();
	  struct objfile *objfile = load (name);
	  ASSERT_NE (objfile, nullptr);
	  EXPECT_GT (objfile->per_bfd->minsym_count, 20);
	  std::string messages = test_stdout_take () + test_stderr_take ();
	  std::string text;
	  for (int i = 0; i <= objfile->per_bfd->minsym_count; i++)
	    {
	      /* The terminator too.  */
	      struct minimal_symbol *m = objfile_minsym_at (objfile, i);
	      const char *linkage = minsym_linkage_name (m);
	      const char *file = minsym_filename (m);
	      text += string_printf (
		"%s %s %d %d %lu %d %s %d\n", linkage ? linkage : "<null>",
		hex_text (minsym_raw_address (m)), minsym_section_index (m),
		(int) minsym_kind (m), minsym_size (m), minsym_has_size (m),
		file != nullptr ? (*file != '\0' ? file : "<empty>")
				: "<null>",
		(int) minsym_language (m));
	    }
	  text += "recorded "
		  + std::to_string (objfile->per_bfd->minsyms_recorded) + "\n";
	  free_objfile (objfile);
	  text += messages;
	  if (reference.empty ())
	    {
	      reference = text;
	      /* The program has versioned names.  */
	      if (strcmp (name, "prog") == 0)
		{
		  EXPECT_NE (text.find ("@@"), std::string::npos);
		}
	    }
	  else
	    EXPECT_EQ (text, reference);
	}
    }
}

TEST_F (ObjfilesTest, PurgeDropsOnlyLibrariesTheUserDidNotAdd)
{
  test_in_fresh_process ([&] () {
    struct objfile *main_file = load ("prog");
    struct objfile *auto_lib = load ("libfix.so", OBJF_SHARED_LIBRARY);
    struct objfile *user_lib
      = load ("libfix-stripped.so", OBJF_SHARED_LIBRARY | OBJF_USER_ADDED);
    ASSERT_NE (auto_lib, nullptr);
    objfile_purge_shared ();
    std::vector<struct objfile *> left;
    for (struct objfile *o = pspace.objfiles; o != nullptr; o = o->next)
      left.push_back (o);
    EXPECT_EQ (left, (std::vector<struct objfile *>{ main_file, user_lib }));
    CORE_ADDR text
      = bound_minsym_address (minsym_lookup_name ("global_function"));
    EXPECT_FALSE (shared_objfile_contains_address (&pspace, text));
    EXPECT_TRUE (any_objfile_has_minimal_symbols ());
  });
}

/* ------------------------------------------------------------------ */
/* Section address lists and offsets.  */

TEST_F (ObjfilesTest, RelativeAddressesTakeTheRunningOffset)
{
  test_in_fresh_process ([&] () {
    std::string path = fixture ("prog");
    struct bfd *abfd = symbol_bfd_open (path.c_str ());
    asection *text = bfd_get_section_by_name (abfd, ".text");
    asection *data = bfd_get_section_by_name (abfd, ".data");

    struct section_addr_info *addrs = section_addr_info_alloc (3);
    addrs->other[0]
      = { bfd_section_vma (text) + 0x1000, mem_strdup (".text"), -1 };
    addrs->other[1] = { 0, mem_strdup (".data"), -1 };
    addrs->other[2] = { 0x5000, mem_strdup (".nosuch"), -1 };
    addr_info_make_relative (addrs, abfd);
    EXPECT_EQ (addrs->other[0].addr, 0x1000u);
    EXPECT_EQ (addrs->other[0].sectindex, text->index);
    EXPECT_EQ (addrs->other[1].addr, 0x1000u);
    EXPECT_EQ (addrs->other[1].sectindex, data->index);
    EXPECT_EQ (addrs->other[2].addr, 0u);
    EXPECT_EQ (addrs->other[2].sectindex, -1);
    std::string warnings = test_stderr_take () + test_stdout_take ();
    EXPECT_NE (warnings.find ("section .nosuch not found in " + path),
	       std::string::npos)
      << warnings;

    std::vector<LONGEST> offsets (kez_bfd_count_sections (abfd), 7);
    section_offsets_from_relative_addrs (offsets.data (),
					 (int) offsets.size (), addrs);
    EXPECT_EQ (offsets[text->index], 0x1000);
    EXPECT_EQ (offsets[data->index], 0x1000);
    asection *bss = bfd_get_section_by_name (abfd, ".bss");
    EXPECT_EQ (offsets[bss->index], 0);
    section_addr_info_free (addrs);

    /* Loading at those addresses moves the symbols of those sections.  */
    struct section_addr_info *load_at = section_addr_info_alloc (1);
    load_at->other[0]
      = { bfd_section_vma (text) + 0x1000, mem_strdup (".text"), -1 };
    struct objfile *objfile = symbol_file_add_bfd (
      abfd, path.c_str (), 0, load_at, OBJF_SHARED_LIBRARY, nullptr);
    section_addr_info_free (load_at);
    struct bound_minimal_symbol m = minsym_lookup_name ("global_function");
    ASSERT_NE (m.minsym, nullptr);
    EXPECT_EQ (m.objfile, objfile);
    EXPECT_EQ (bound_minsym_address (m),
	       minsym_raw_address (m.minsym) + 0x1000);
    kez_bfd_unref (abfd);
  });
}

TEST_F (ObjfilesTest, RelocatableObjectSectionsArePlacedApart)
{
  test_in_fresh_process ([&] () {
    struct objfile *objfile = load ("reloc.o");
    ASSERT_NE (objfile, nullptr);
    struct bfd *abfd = objfile->obfd;
    std::vector<std::pair<CORE_ADDR, CORE_ADDR>> ranges;
    CORE_ADDR lowest = ~(CORE_ADDR) 0;
    for (asection *s = abfd->sections; s != nullptr; s = s->next)
      {
	if ((bfd_section_flags (s) & SEC_ALLOC) == 0
	    || bfd_section_size (s) == 0)
	  continue;
	CORE_ADDR start = bfd_section_vma (s);
	EXPECT_EQ (start % ((CORE_ADDR) 1 << bfd_section_alignment (s)), 0u)
	  << bfd_section_name (s);
	EXPECT_EQ (objfile->section_offsets[s->index], 0);
	for (const auto &r : ranges)
	  EXPECT_TRUE (start + bfd_section_size (s) <= r.first
		       || r.second <= start)
	    << bfd_section_name (s);
	ranges.emplace_back (start, start + bfd_section_size (s));
	lowest = std::min (lowest, start);
      }
    EXPECT_GE (ranges.size (), 2u);
    EXPECT_EQ (lowest, 0u);
    struct bound_minimal_symbol m = minsym_lookup_name ("lib_function");
    ASSERT_NE (m.minsym, nullptr);
    EXPECT_EQ (bound_minsym_address (m),
	       bfd_section_vma (bfd_get_section_by_name (abfd, ".text")));
  });
}

TEST_F (ObjfilesTest, SegmentsOfAProgramAndMappingOffsetsToThem)
{
  test_in_fresh_process ([&] () {
    std::string path = fixture ("prog");
    struct bfd *abfd = symbol_bfd_open (path.c_str ());
    struct symfile_segment_data *data = symfile_segment_data_get (abfd);
    ASSERT_NE (data, nullptr);
    EXPECT_GE (data->num_segments, 2);
    asection *text = bfd_get_section_by_name (abfd, ".text");
    int text_segment = data->segment_info[text->index];
    ASSERT_GT (text_segment, 0);
    EXPECT_LE (data->segment_bases[text_segment - 1], bfd_section_vma (text));

    /* Two bases for more segments: later segments take the last base.  */
    std::vector<LONGEST> offsets (bfd_count_sections (abfd), 0);
    CORE_ADDR bases[2]
      = { data->segment_bases[0] + 0x10000, data->segment_bases[1] + 0x20000 };
    EXPECT_EQ (
      symfile_map_offsets_to_segments (abfd, data, offsets.data (), 2, bases),
      1);
    int i = 0;
    for (asection *s = abfd->sections; s != nullptr; s = s->next, i++)
      {
	int which = data->segment_info[i];
	if (which == 0)
	  EXPECT_EQ (offsets[i], 0);
	else if (which == 1)
	  EXPECT_EQ (offsets[i], 0x10000);
	else
	  EXPECT_EQ (offsets[i], 0x20000) << bfd_section_name (s);
      }
    symfile_segment_data_free (data);

    struct symfile_segment_data *one = symfile_segments_default (abfd);
    ASSERT_NE (one, nullptr);
    EXPECT_EQ (one->num_segments, 1);
    EXPECT_EQ (one->segment_info[text->index], 1);
    symfile_segment_data_free (one);
    kez_bfd_unref (abfd);
  });
}

/* ------------------------------------------------------------------ */
/* Damaged files.  */

/* A copy of the 64-bit ELF file PATH in a new directory, with the
   WIDTH-byte field at FIELD_OFFSET of the header of section SECTION (null:
   of the file header) set to VALUE; empty when the file cannot be
   read.  */
std::string
patched_copy (const std::string &path, const char *section, int field_offset,
	      uint64_t value, int width = 8)
{
  std::ifstream in (path, std::ios::binary);
  std::vector<char> image ((std::istreambuf_iterator<char> (in)),
			   std::istreambuf_iterator<char> ());
  auto u16 = [&] (size_t off) {
    uint16_t v;
    memcpy (&v, &image[off], 2);
    return (uint64_t) v;
  };
  auto u32 = [&] (size_t off) {
    uint32_t v;
    memcpy (&v, &image[off], 4);
    return (uint64_t) v;
  };
  auto u64 = [&] (size_t off) {
    uint64_t v;
    memcpy (&v, &image[off], 8);
    return v;
  };
  if (image.size () < 64)
    return "";
  auto write_copy = [&] () -> std::string {
    char dir[] = "/tmp/kez-objf-XXXXXX";
    if (mkdtemp (dir) == nullptr)
      return "";
    std::string copy
      = std::string (dir) + path.substr (path.find_last_of ('/'));
    std::ofstream out (copy, std::ios::binary);
    out.write (image.data (), image.size ());
    return copy;
  };
  if (section == nullptr)
    {
      memcpy (&image[field_offset], &value, width);
      return write_copy ();
    }
  uint64_t shoff = u64 (0x28);
  uint64_t shnum = u16 (0x3c);
  uint64_t shstrndx = u16 (0x3e);
  uint64_t strtab = u64 (shoff + shstrndx * 64 + 24);
  for (uint64_t i = 0; i < shnum; i++)
    {
      size_t header = shoff + i * 64;
      if (strcmp (&image[strtab + u32 (header)], section) == 0)
	{
	  memcpy (&image[header + field_offset], &value, width);
	  return write_copy ();
	}
    }
  return "";
}

/* Remove COPY, made by patched_copy, and its directory.  */
void
remove_copy (const std::string &copy)
{
  unlink (copy.c_str ());
  rmdir (copy.substr (0, copy.rfind ('/')).c_str ());
}

/* Offsets of fields in a 64-bit ELF section header.  */
enum
{
  SH_SIZE = 32,
  SH_ENTSIZE = 56
};

TEST_F (ObjfilesTest, DamagedSectionHeadersDoNotStopReading)
{
  test_in_fresh_process ([&] () {
    static const struct
    {
      const char *file;
      const char *section;
      int field;
      uint64_t value;
    } cases[] = {
      /* Relocations of the .got.plt slots said to fill most of memory.  */
      { "libfix.so", ".rela.plt", SH_SIZE, 0x7fffffffffffff00ull },
      { "libfix.so", ".rela.plt", SH_SIZE, 0xffffffffffffffe8ull },
    };

    for (const auto &c : cases)
      {
	SCOPED_TRACE (std::string (c.section) + " field "
		      + std::to_string (c.field));
	std::string copy
	  = patched_copy (fixture (c.file), c.section, c.field, c.value);
	ASSERT_NE (copy, "");
	std::string message;
	struct objfile *objfile = load_path (copy, &message);
	EXPECT_EQ (message, "");
	ASSERT_NE (objfile, nullptr);
	/* The symbol table is read; the damaged relocations give no
             slots.  */
	EXPECT_EQ (symbols_named (objfile, "lib_function").size (), 1u);
	EXPECT_TRUE (symbols_named (objfile, "printf@got.plt").empty ());
	free_objfile (objfile);
	test_stderr_take ();
	remove_copy (copy);
      }
  });
}

TEST_F (ObjfilesTest, DebugSectionsLargerThanTheFileAreRefused)
{
  test_in_fresh_process ([&] () {
    /* A section that could not be read must not pass for read afterwards:
         every unit of a program of two units meets the same error, and so
         does every expansion.  The units' own sections cost the partial
         symbols; the line table, read when a unit is expanded, refuses the
         expansion.  */
    const std::string two_units = std::string (KEZ_DWARF_FIXTURES) + "/prog";
    static const struct
    {
      const char *section;
      bool expansion_refused;
    } cases[] = {
      { ".debug_abbrev", false },
      { ".debug_info", false },
      { ".debug_str", false },
      { ".debug_line", true },
    };

    for (const auto &c : cases)
      {
	SCOPED_TRACE (c.section);
	std::string copy
	  = patched_copy (two_units, c.section, SH_SIZE, 0x1000000);
	ASSERT_NE (copy, "");
	std::string message;
	struct objfile *objfile = load_path (copy, &message);
	EXPECT_EQ (message, "");
	ASSERT_NE (objfile, nullptr);
	const std::string refusal
	  = c.expansion_refused ? std::string ("Can't read data for section '")
				    + c.section + "' in file '" + copy + "'"
				: "";
	for (int i = 0; i < 2; i++)
	  {
	    test_run_caught ([&] () { objfile_expand_all_symtabs (objfile); },
			     &message);
	    EXPECT_EQ (message, refusal);
	  }
	/* The minimal symbols do not depend on the debug information.  */
	EXPECT_EQ (symbols_named (objfile, "main").size (), 1u);
	free_objfile (objfile);
	test_stderr_take ();
	remove_copy (copy);
      }
  });
}

TEST_F (ObjfilesTest, ShortProgramHeaderEntriesGiveNoSegments)
{
  test_in_fresh_process ([&] () {
    /* e_phentsize, at 0x36 of the file header, below the 56 bytes of a
         program header; the headers are then not read at all.  */
    static const uint64_t sizes[] = { 1, 55 };
    for (uint64_t size : sizes)
      {
	SCOPED_TRACE ("e_phentsize " + std::to_string (size));
	std::string copy
	  = patched_copy (fixture ("libfix.so"), nullptr, 0x36, size, 2);
	ASSERT_NE (copy, "");
	std::string message;
	struct objfile *objfile = load_path (copy, &message);
	EXPECT_EQ (message, "");
	ASSERT_NE (objfile, nullptr);
	EXPECT_EQ (symfile_segment_data_get (objfile->obfd), nullptr);
	EXPECT_EQ (test_stderr_take (), "");
	EXPECT_EQ (symbols_named (objfile, "lib_function").size (), 1u);
	free_objfile (objfile);
	remove_copy (copy);
      }
  });
}

/* Write to PATH a 64-bit x86-64 executable with COUNT section headers:
   the null one, COUNT - 4 one-byte-spaced allocated code sections at
   0x400000 + 16 * index, and the symbol, string and section-name tables.
   Its symbols: "far_function" (16 bytes, in ELF section FAR_INDEX) and
   the absolute "abs_value" (0x1234).  */
bool
write_many_section_executable (const std::string &path, unsigned count,
			       unsigned far_index)
{
  std::string shstr ("\0.text\0.symtab\0.strtab\0.shstrtab\0.x", 36);
  const uint32_t n_text = 1, n_symtab = 7, n_strtab = 15, n_shstrtab = 23;
  const uint32_t n_x = 33;
  std::string strtab ("\0far_function\0abs_value", 24);

  std::vector<char> image (64);
  auto put = [&] (size_t off, uint64_t value, int size) {
    if (image.size () < off + size)
      image.resize (off + size);
    memcpy (&image[off], &value, size);
  };
  auto put_symbol = [&] (size_t off, uint32_t name, unsigned char info,
			 uint16_t shndx, uint64_t value, uint64_t size) {
    put (off, name, 4);
    put (off + 4, info, 1);
    put (off + 5, 0, 1);
    put (off + 6, shndx, 2);
    put (off + 8, value, 8);
    put (off + 16, size, 8);
  };

  size_t sym_off = image.size ();
  put_symbol (sym_off, 0, 0, 0, 0, 0);
  put_symbol (sym_off + 24, 1, 0x12, far_index,
	      0x400000 + 16 * (uint64_t) far_index, 16);
  put_symbol (sym_off + 48, 14, 0x11, 0xfff1, 0x1234, 0);
  size_t str_off = image.size ();
  image.insert (image.end (), strtab.begin (), strtab.end ());
  size_t shstr_off = image.size ();
  image.insert (image.end (), shstr.begin (), shstr.end ());
  image.resize ((image.size () + 7) & ~(size_t) 7);

  size_t shoff = image.size ();
  auto put_section
    = [&] (unsigned index, uint32_t name, uint32_t type, uint64_t flags,
	   uint64_t addr, uint64_t offset, uint64_t size, uint32_t link,
	   uint32_t info, uint64_t align, uint64_t entsize) {
	size_t h = shoff + (size_t) index * 64;
	put (h, name, 4);
	put (h + 4, type, 4);
	put (h + 8, flags, 8);
	put (h + 16, addr, 8);
	put (h + 24, offset, 8);
	put (h + 32, size, 8);
	put (h + 40, link, 4);
	put (h + 44, info, 4);
	put (h + 48, align, 8);
	put (h + 56, entsize, 8);
      };
  put_section (0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  unsigned last_code = count - 4;
  for (unsigned i = 1; i <= last_code; i++)
    put_section (i, i == 1 ? n_text : n_x, 1 /* PROGBITS */,
		 6 /* ALLOC | EXECINSTR */, 0x400000 + 16 * (uint64_t) i, 0,
		 16, 0, 0, 1, 0);
  put_section (last_code + 1, n_symtab, 2, 0, 0, sym_off, 72, last_code + 2, 1,
	       8, 24);
  put_section (last_code + 2, n_strtab, 3, 0, 0, str_off, strtab.size (), 0, 0,
	       1, 0);
  put_section (last_code + 3, n_shstrtab, 3, 0, 0, shstr_off, shstr.size (), 0,
	       0, 1, 0);

  static const unsigned char ident[16] = { 0x7f, 'E', 'L', 'F', 2, 1, 1 };
  memcpy (&image[0], ident, 16);
  put (16, 2 /* EXEC */, 2);
  put (18, 62 /* x86-64 */, 2);
  put (20, 1, 4);
  put (24, 0x400010, 8);
  put (32, 0, 8);
  put (40, shoff, 8);
  put (48, 0, 4);
  put (52, 64, 2);
  put (54, 0, 2);
  put (56, 0, 2);
  put (58, 64, 2);
  put (60, count, 2);
  put (62, count - 1, 2);

  std::ofstream out (path, std::ios::binary);
  out.write (image.data (), image.size ());
  return (bool) out;
}

TEST_F (ObjfilesTest, SymbolsOfSectionsBeyondShortIndexesKeepTheirSection)
{
  test_in_fresh_process ([&] () {
    static const struct
    {
      unsigned count;
      unsigned far_index;
    } cases[] = {
      { 40, 5 },
      /* Section indexes past 32767, the common, undefined, absolute and
           indirect ones included.  */
      { 32800, 32790 },
      { 32770, 32766 },
    };

    for (const auto &c : cases)
      {
	SCOPED_TRACE (std::to_string (c.count) + " sections");
	char dir[] = "/tmp/kez-objf-XXXXXX";
	ASSERT_NE (mkdtemp (dir), nullptr);
	std::string path = std::string (dir) + "/many";
	ASSERT_TRUE (
	  write_many_section_executable (path, c.count, c.far_index));
	std::string message;
	struct objfile *objfile = load_path (path, &message);
	EXPECT_EQ (message, "");
	ASSERT_NE (objfile, nullptr);

	CORE_ADDR far_address = 0x400000 + 16 * (CORE_ADDR) c.far_index;
	struct bound_minimal_symbol far = minsym_lookup_name ("far_function");
	ASSERT_NE (far.minsym, nullptr);
	asection *far_section = nullptr;
	for (asection *s = objfile->obfd->sections; s != nullptr; s = s->next)
	  if (bfd_section_vma (s) == far_address)
	    far_section = s;
	ASSERT_NE (far_section, nullptr);
	EXPECT_EQ (minsym_section_index (far.minsym),
		   kez_bfd_section_index (objfile->obfd, far_section));
	EXPECT_EQ (bound_minsym_address (far), far_address);
	EXPECT_EQ (minsym_lookup_by_pc (far_address + 8).minsym, far.minsym);

	/* Full symbols in the far section keep its index, whether their
             minimal symbol or their address finds it.  */
	for (const char *name : { "far_function", "far_unlisted" })
	  {
	    struct symbol *sym = symbol_alloc (objfile);
	    symbol_set_language (sym, language_c, &objfile->objfile_obstack);
	    symbol_store_names (sym, name, (int) strlen (name), 1, objfile);
	    sym->domain = VAR_DOMAIN;
	    sym->aclass_index = LOC_STATIC;
	    sym->value.address = far_address;
	    fixup_symbol_section (sym, objfile);
	    EXPECT_EQ (symbol_section_index (sym),
		       kez_bfd_section_index (objfile->obfd, far_section))
	      << name;
	  }

	struct bound_minimal_symbol abs = minsym_lookup_name ("abs_value");
	ASSERT_NE (abs.minsym, nullptr);
	EXPECT_EQ (minsym_section_index (abs.minsym),
		   kez_bfd_count_sections (objfile->obfd) - 2);
	EXPECT_EQ (bound_minsym_address (abs), 0x1234u);

	free_objfile (objfile);
	test_stderr_take ();
	unlink (path.c_str ());
	rmdir (dir);
      }
  });
}

/* The bytes the allocator has handed out and not taken back.  */
size_t
bytes_in_use ()
{
  struct mallinfo2 info = mallinfo2 ();
  return info.uordblks + info.hblkhd;
}

TEST_F (ObjfilesTest, ReleasedProgramSpacesGiveBackTheirSectionMaps)
{
  test_in_fresh_process ([&] () {
    char dir[] = "/tmp/kez-objf-XXXXXX";
    ASSERT_NE (mkdtemp (dir), nullptr);
    std::string path = std::string (dir) + "/many";
    /* A file of 8000 sections makes a section map of nearly 64000
         bytes.  */
    ASSERT_TRUE (write_many_section_executable (path, 8000, 5));

    /* Eight program spaces with the file and its section map, all
         released.  */
    size_t before = bytes_in_use ();
    for (int i = 0; i < 8; i++)
      {
	struct program_space *p = program_space_add (address_space_new ());
	current_program_space = p;
	std::string message;
	load_path (path, &message);
	EXPECT_EQ (message, "");
	EXPECT_NE (find_pc_section (0x400000 + 16 * 5), nullptr);
	current_program_space = &pspace;
      }
    program_spaces_prune ();
    test_stderr_take ();
    /* What is left is less than one program space's map.  */
    EXPECT_LT ((long long) bytes_in_use () - (long long) before, 48000);

    unlink (path.c_str ());
    rmdir (dir);
  });
}

/* One allocated section of a crafted relocatable object.  */
struct crafted_section
{
  const char *name;
  bool nobits;
  uint64_t size;
  uint64_t align;
};

/* Write to PATH a 64-bit x86-64 relocatable object whose allocated
   sections, all at address 0, are SECTIONS; false on failure.  */
bool
write_relocatable_object (const std::string &path,
			  const std::vector<crafted_section> &sections)
{
  std::string shstr (1, '\0');
  std::vector<uint32_t> names;
  for (const auto &sect : sections)
    {
      names.push_back (shstr.size ());
      shstr += sect.name;
      shstr += '\0';
    }
  uint32_t shstrtab_name = shstr.size ();
  shstr += ".shstrtab";
  shstr += '\0';

  std::vector<char> image (64);
  size_t contents = image.size ();
  image.resize (image.size () + 0x100);
  size_t shstr_off = image.size ();
  image.insert (image.end (), shstr.begin (), shstr.end ());
  image.resize ((image.size () + 7) & ~(size_t) 7);
  size_t shoff = image.size ();
  unsigned count = sections.size () + 2;
  image.resize (shoff + 64 * count);

  auto put = [&] (size_t off, uint64_t value, int size) {
    memcpy (&image[off], &value, size);
  };
  auto put_section
    = [&] (unsigned index, uint32_t name, uint32_t type, uint64_t flags,
	   uint64_t offset, uint64_t size, uint64_t align) {
	size_t h = shoff + (size_t) index * 64;
	put (h, name, 4);
	put (h + 4, type, 4);
	put (h + 8, flags, 8);
	put (h + 24, offset, 8);
	put (h + 32, size, 8);
	put (h + 48, align, 8);
      };
  for (unsigned i = 0; i < sections.size (); i++)
    {
      const crafted_section &sect = sections[i];
      put_section (
	i + 1, names[i], sect.nobits ? 8 : 1,
	sect.nobits ? 3 /* WRITE | ALLOC */ : 6 /* ALLOC | EXEC */, contents,
	sect.nobits ? sect.size : std::min<uint64_t> (sect.size, 0x100),
	sect.align);
    }
  put_section (count - 1, shstrtab_name, 3, 0, shstr_off, shstr.size (), 1);

  static const unsigned char ident[16] = { 0x7f, 'E', 'L', 'F', 2, 1, 1 };
  memcpy (&image[0], ident, 16);
  put (16, 1 /* REL */, 2);
  put (18, 62 /* x86-64 */, 2);
  put (20, 1, 4);
  put (40, shoff, 8);
  put (52, 64, 2);
  put (58, 64, 2);
  put (60, count, 2);
  put (62, count - 1, 2);

  std::ofstream out (path, std::ios::binary);
  out.write (image.data (), image.size ());
  return (bool) out;
}

TEST_F (ObjfilesTest, PlacingSectionsEndsWhenTheAddressSpaceRunsOut)
{
  static const struct
  {
    std::vector<crafted_section> sections;
    std::vector<CORE_ADDR> placed;
  } cases[] = {
    { { { ".a", false, 0x10, 16 },
	{ ".b", true, 0x20, 16 },
	{ ".c", false, 0x8, 16 } },
      { 0, 0x10, 0x30 } },
    /* The second section reaches to the last aligned address: the third
       has no room left and stays at 0.  */
    { { { ".a", false, 0x10, 16 },
	{ ".b", true, 0xffffffffffffffe8ull, 16 },
	{ ".c", false, 0x20, 16 } },
      { 0, 0x10, 0 } },
  };

  for (const auto &c : cases)
    {
      char dir[] = "/tmp/kez-objf-XXXXXX";
      ASSERT_NE (mkdtemp (dir), nullptr);
      std::string path = std::string (dir) + "/crafted.o";
      ASSERT_TRUE (write_relocatable_object (path, c.sections));

      /* In a child bounded in time: a placement that never ends must
	 fail the test rather than hang it.  */
      EXPECT_EXIT (
	{
	  alarm (10);
	  std::string message;
	  struct objfile *objfile = load_path (path, &message);
	  if (objfile == nullptr)
	    {
	      fprintf (stderr, "not loaded: %s\n", message.c_str ());
	      _exit (1);
	    }
	  for (size_t i = 0; i < c.sections.size (); i++)
	    {
	      asection *s
		= bfd_get_section_by_name (objfile->obfd, c.sections[i].name);
	      if (s == nullptr || bfd_section_vma (s) != c.placed[i])
		{
		  fprintf (stderr, "%s misplaced\n", c.sections[i].name);
		  _exit (2);
		}
	    }
	  _exit (0);
	},
	::testing::ExitedWithCode (0), "");
      unlink (path.c_str ());
      rmdir (dir);
    }
}

/* ------------------------------------------------------------------ */
/* The byte cache.  */

TEST (BcacheTest, DuplicatesAreStoredOnceAndCounted)
{
  test_streams_init ();
  struct bcache *cache = bcache_create (nullptr, nullptr);
  EXPECT_EQ (bcache_bytes_used (cache), 0);
  const char ten[] = "0123456789";
  int added = -1;
  const void *first = bcache_insert (ten, 10, cache, &added);
  EXPECT_EQ (added, 1);
  EXPECT_EQ (bcache_num_buckets (cache), 1021u);
  char copy[10];
  memcpy (copy, ten, 10);
  EXPECT_EQ (bcache_insert (copy, 10, cache, &added), first);
  EXPECT_EQ (added, 0);
  EXPECT_EQ (bcache (ten, 10, cache), first);
  EXPECT_EQ (bcache_unique_count (cache), 1u);
  EXPECT_NE (bcache (ten, 9, cache), first);
  EXPECT_GT (bcache_bytes_used (cache), 0);

  print_bcache_statistics (cache, "test");
  std::string report = test_stdout_take ();
  EXPECT_NE (report.find ("  Cached 'test' statistics:\n"
			  "    Total object count:  4\n"
			  "    Unique object count: 2\n"
			  "    Percentage of duplicates, by count:  50%\n\n"),
	     std::string::npos)
    << report;
  bcache_free (cache);
  bcache_free (nullptr);
}

TEST (BcacheTest, TableGrowsAfterFiveEntriesPerBucket)
{
  struct bcache *cache = bcache_create (nullptr, nullptr);
  for (unsigned int i = 0; i < 5 * 1021; i++)
    bcache (&i, sizeof i, cache);
  EXPECT_EQ (bcache_num_buckets (cache), 1021u);
  unsigned int extra = 0xfffffff0u;
  bcache (&extra, sizeof extra, cache);
  EXPECT_EQ (bcache_num_buckets (cache), 2053u);
  EXPECT_EQ (bcache_unique_count (cache), 5u * 1021 + 1);
  bcache_free (cache);
}

TEST (BcacheTest, ConcurrentSessionsWithoutOffersLeaveNothingBehind)
{
  /* A file whose units name nothing: the sessions open and end with no
     offer, and a cache freed afterwards, or one that is offered to one by
     one afterwards, holds no storage of theirs.  */
  auto heap = [] () { return mallinfo2 ().uordblks; };
  size_t before = heap ();
  for (int round = 0; round < 2000; round++)
    {
      struct bcache *cache = bcache_create (nullptr, nullptr);
      if (round % 2 == 0)
	bcache_begin_claimed (cache);
      else
	bcache_begin_concurrent (cache);
      bcache_end_concurrent (cache);
      if (round % 4 < 2)
	{
	  int v = round;
	  EXPECT_EQ (memcmp (bcache (&v, sizeof v, cache), &v, sizeof v), 0);
	}
      bcache_free (cache);
    }
  /* A leaked chunk a round would be 8 MB.  */
  EXPECT_LT (heap (), before + 1024 * 1024);
}

TEST (BcacheTest, ConcurrentOffersStoreEachEntryOnceAndClaimsTellTheOrder)
{
  test_streams_init ();
  /* Never used before: the table is made when the threads begin.  */
  struct bcache *cache = bcache_create (nullptr, nullptr);
  const int n = 40000, distinct = 3000, threads = 8;
  std::vector<int> values (n);
  for (int i = 0; i < n; i++)
    values[i] = (i * 7919) % distinct;
  bcache_begin_claimed (cache);
  EXPECT_TRUE (bcache_is_claimed (cache));
  std::vector<const void *> stored (n);
  std::vector<std::thread> offering;
  for (int t = 0; t < threads; t++)
    offering.emplace_back ([&, t] () {
      /* Each thread its share, from the end backwards: the offers of an
	 entry come in an order unlike that of their places.  */
      for (int i = n - 1 - t; i >= 0; i -= threads)
	stored[i] = bcache_insert (&values[i], sizeof (int), cache, nullptr);
    });
  for (std::thread &t : offering)
    t.join ();
  /* Claimed in the order of the places, the first offer of each value
     is the one told added, as one by one.  */
  std::set<int> seen;
  std::map<int, const void *> copy_of;
  for (int i = 0; i < n; i++)
    {
      bool first = seen.insert (values[i]).second;
      EXPECT_EQ (bcache_claim (stored[i], sizeof (int)), first) << i;
      EXPECT_EQ (memcmp (stored[i], &values[i], sizeof (int)), 0);
      auto it = copy_of.emplace (values[i], stored[i]).first;
      EXPECT_EQ (it->second, stored[i]) << "one copy of " << values[i];
    }
  bcache_end_concurrent (cache);
  EXPECT_FALSE (bcache_is_claimed (cache));
  EXPECT_EQ (bcache_unique_count (cache), (unsigned int) distinct);
  EXPECT_GT (bcache_bytes_used (cache), 0);

  /* Afterwards the cache is an ordinary one: it finds what the threads
     stored, and grows past them.  */
  int added = -1;
  EXPECT_EQ (bcache_insert (&values[5], sizeof (int), cache, &added),
	     copy_of[values[5]]);
  EXPECT_EQ (added, 0);
  for (int v = distinct; v < 6 * 1021 + distinct; v++)
    bcache (&v, sizeof v, cache);
  EXPECT_GT (bcache_num_buckets (cache), 1021u);
  EXPECT_EQ (bcache_insert (&values[7], sizeof (int), cache, &added),
	     copy_of[values[7]]);
  EXPECT_EQ (added, 0);
  print_bcache_statistics (cache, "test");
  std::string report = test_stdout_take ();
  EXPECT_NE (report.find ("    Total object count:  "
			  + std::to_string (n + 2 + 6 * 1021)
			  + "\n    Unique object count: "
			  + std::to_string (distinct + 6 * 1021) + "\n"),
	     std::string::npos)
    << report;
  bcache_free (cache);
}

TEST (BcacheTest, ClaimsMadeWhileOthersOfferHideNoEntry)
{
  /* The claims are made while helpers still offer, into the chains they
     walk: each offer still finds the one copy, and each claim is told
     once.  */
  struct bcache *cache = bcache_create (nullptr, nullptr);
  const int distinct = 20000, threads = 6, rounds = 4;
  std::vector<const void *> stored (distinct);
  bcache_begin_claimed (cache);
  for (int v = 0; v < distinct; v++)
    stored[v] = bcache_insert (&v, sizeof v, cache, nullptr);
  std::atomic<int> wrong (0);
  std::vector<std::thread> offering;
  for (int t = 0; t < threads; t++)
    offering.emplace_back ([&, t] () {
      for (int r = 0; r < rounds; r++)
	for (int v = t; v < distinct; v += threads)
	  if (bcache_insert (&v, sizeof v, cache, nullptr) != stored[v])
	    wrong++;
    });
  int claimed = 0;
  for (int r = 0; r < 2; r++)
    for (int v = 0; v < distinct; v++)
      claimed += bcache_claim (stored[v], sizeof v);
  for (std::thread &t : offering)
    t.join ();
  bcache_end_concurrent (cache);
  EXPECT_EQ (wrong.load (), 0);
  EXPECT_EQ (claimed, distinct);
  EXPECT_EQ (bcache_unique_count (cache), (unsigned int) distinct);
  bcache_free (cache);
}

/* A hash that puts every entry in one chain under one half hash.  */
static unsigned long
same_hash (const void *, int)
{
  return 0x12345u;
}

/* Threads let go at once offer the same values to one chain, so that
   putting an entry at its head often loses to another thread's: each
   value is still stored once, every offer of it gets that copy, and the
   counts are those of the offers made one by one.  */
TEST (BcacheTest, ConcurrentOffersToOneChainStoreEachValueOnce)
{
  struct bcache *cache = bcache_create (&same_hash, nullptr);
  const int distinct = 1000, threads = 8, rounds = 2;
  bcache_begin_concurrent (cache);
  std::vector<std::vector<const void *>> stored (
    threads, std::vector<const void *> (distinct * rounds));
  std::atomic<int> ready (0);
  std::vector<std::thread> offering;
  for (int t = 0; t < threads; t++)
    offering.emplace_back ([&, t] () {
      ready++;
      while (ready.load () < threads)
	;
      for (int i = 0; i < distinct * rounds; i++)
	{
	  /* Odd threads go backwards through the values.  */
	  int v = t % 2 == 0 ? i % distinct : distinct - 1 - i % distinct;
	  stored[t][i] = bcache_insert (&v, sizeof v, cache, nullptr);
	}
    });
  for (std::thread &t : offering)
    t.join ();
  bcache_end_concurrent (cache);
  EXPECT_EQ (bcache_unique_count (cache), (unsigned int) distinct);
  std::map<int, const void *> copy_of;
  for (int t = 0; t < threads; t++)
    for (int i = 0; i < distinct * rounds; i++)
      {
	int v = t % 2 == 0 ? i % distinct : distinct - 1 - i % distinct;
	ASSERT_EQ (memcmp (stored[t][i], &v, sizeof v), 0);
	auto it = copy_of.emplace (v, stored[t][i]).first;
	EXPECT_EQ (it->second, stored[t][i]) << "one copy of " << v;
      }
  int added = -1;
  int v = 17;
  EXPECT_EQ (bcache_insert (&v, sizeof v, cache, &added), copy_of[17]);
  EXPECT_EQ (added, 0);
  test_streams_init ();
  print_bcache_statistics (cache, "test");
  std::string report = test_stdout_take ();
  EXPECT_NE (report.find ("    Total object count:  "
			  + std::to_string (threads * distinct * rounds + 1)
			  + "\n    Unique object count: "
			  + std::to_string (distinct) + "\n"),
	     std::string::npos)
    << report;
  EXPECT_NE (report.find ("    Maximum hash chain length: "
			  + std::to_string (distinct) + "\n"),
	     std::string::npos)
    << report;
  bcache_free (cache);
}

/* Every entry is found again after the table has grown several times,
   with the default hash (whose hashes the entries keep) and with one of
   the caller's, under which every offer walks one long chain.  */
TEST (BcacheTest, EntriesAreFoundAgainAfterGrowing)
{
  for (bcache_hash_ftype *hash : { (bcache_hash_ftype *) nullptr, &same_hash })
    {
      struct bcache *cache = bcache_create (hash, nullptr);
      unsigned int count = hash == nullptr ? 40000 : 2000;
      std::vector<const void *> stored;
      for (unsigned int i = 0; i < count; i++)
	stored.push_back (bcache (&i, sizeof i, cache));
      if (hash == nullptr)
	{
	  EXPECT_GT (bcache_num_buckets (cache), 4099u);
	}
      for (unsigned int i = 0; i < count; i++)
	{
	  int added = -1;
	  unsigned int copy = i;
	  ASSERT_EQ (bcache_insert (&copy, sizeof copy, cache, &added),
		     stored[i])
	    << i;
	  EXPECT_EQ (added, 0);
	  EXPECT_EQ (memcmp (stored[i], &i, sizeof i), 0);
	}
      EXPECT_EQ (bcache_unique_count (cache), count);
      bcache_free (cache);
    }
}

/* A partial symbol of the psymbol cache tests: NAME, VALUE, and the
   defaults of a reader's global function.  */
static struct psymbol_offer
test_psymbol (const char *name, CORE_ADDR value)
{
  struct psymbol_offer p;
  memset (&p, 0, sizeof p);
  p.name = name;
  p.value.address = value;
  p.section = -1;
  p.language = language_c;
  p.domain = VAR_DOMAIN;
  p.aclass = LOC_BLOCK;
  return p;
}

TEST (PsymbolCacheTest, EachDistinctSymbolIsStoredOnceAndCounted)
{
  test_streams_init ();
  struct psymbol_cache *cache = psymbol_cache_new ();
  EXPECT_EQ (psymbol_cache_bytes_used (cache), 0);
  static const char name[] = "f";
  struct psymbol_offer f = test_psymbol (name, 0x1000);
  int added = -1;
  uint32_t first
    = psymbol_cache_insert (cache, f, psymbol_cache_hash (f), &added);
  EXPECT_EQ (added, 1);
  EXPECT_EQ (first, 0u);
  EXPECT_EQ (psymbol_name (psymbol_cache_at (cache, first)), name);
  EXPECT_EQ (psymbol_value_address (cache, psymbol_cache_at (cache, first)),
	     0x1000u);
  EXPECT_EQ (psymbol_cache_insert (cache, f, psymbol_cache_hash (f), &added),
	     first);
  EXPECT_EQ (added, 0);
  /* Any member that differs makes another symbol.  */
  struct psymbol_offer others[5] = { f, f, f, f, f };
  others[0].value.address = 0x1001;
  others[1].section = 2;
  others[2].language = language_cplus;
  others[3].domain = STRUCT_DOMAIN;
  others[4].aclass = LOC_STATIC;
  for (const struct psymbol_offer &other : others)
    {
      EXPECT_NE (psymbol_cache_insert (cache, other,
				       psymbol_cache_hash (other), &added),
		 first);
      EXPECT_EQ (added, 1);
    }
  /* A name of the same text elsewhere is another name.  */
  static const char same_text[] = "f";
  struct psymbol_offer g = test_psymbol (same_text, 0x1000);
  EXPECT_NE (psymbol_cache_insert (cache, g, psymbol_cache_hash (g), nullptr),
	     first);
  EXPECT_EQ (psymbol_cache_unique_count (cache), 7u);
  EXPECT_GT (psymbol_cache_bytes_used (cache), 0);

  print_psymbol_cache_statistics (cache, "partial symbol cache");
  std::string report = test_stdout_take ();
  EXPECT_NE (report.find ("  Cached 'partial symbol cache' statistics:\n"
			  "    Total object count:  8\n"
			  "    Unique object count: 7\n"
			  "    Percentage of duplicates, by count:  12%\n\n"),
	     std::string::npos)
    << report;
  char expected[64];
  snprintf (expected, sizeof expected, "    Max entry size:     %d\n",
	    (int) sizeof (struct partial_symbol));
  EXPECT_NE (report.find (expected), std::string::npos) << report;
  psymbol_cache_free (cache);
  psymbol_cache_free (nullptr);
}

TEST (PsymbolCacheTest, CopiesStayWhereTheyAreAndAreFoundAgain)
{
  /* Enough symbols for the table to grow many times, in a cache that
     expected few and one that reserved room for all of them; then once
     the table was let go.  */
  const unsigned int n = 200000;
  std::vector<char> names (n);
  for (unsigned long reserve : { 0ul, (unsigned long) n })
    {
      struct psymbol_cache *cache = psymbol_cache_new ();
      if (reserve != 0)
	psymbol_cache_reserve (cache, reserve);
      std::vector<uint32_t> numbers (n);
      std::vector<const struct partial_symbol *> stored (n);
      for (unsigned int i = 0; i < n; i++)
	{
	  struct psymbol_offer p = test_psymbol (&names[i % 1000], i / 1000);
	  numbers[i]
	    = psymbol_cache_insert (cache, p, psymbol_cache_hash (p), nullptr);
	  ASSERT_EQ (numbers[i], i);
	  stored[i] = psymbol_cache_at (cache, numbers[i]);
	}
      EXPECT_EQ (psymbol_cache_unique_count (cache), n);
      for (int round = 0; round < 2; round++)
	{
	  for (unsigned int i = 0; i < n; i++)
	    {
	      struct psymbol_offer p
		= test_psymbol (&names[i % 1000], i / 1000);
	      ASSERT_EQ (psymbol_cache_at (cache, i), stored[i]) << i;
	      ASSERT_EQ (psymbol_name (stored[i]), &names[i % 1000]) << i;
	      ASSERT_EQ (psymbol_value_address (cache, stored[i]),
			 (CORE_ADDR) (i / 1000))
		<< i;
	      int added = -1;
	      ASSERT_EQ (psymbol_cache_insert (cache, p,
					       psymbol_cache_hash (p), &added),
			 numbers[i])
		<< i;
	      ASSERT_EQ (added, 0) << i;
	    }
	  psymbol_cache_table_release (cache);
	}
      EXPECT_EQ (psymbol_cache_unique_count (cache), n);
      psymbol_cache_free (cache);
    }
}

TEST (PsymbolCacheTest, EveryNameAddressAndKindIsKept)
{
  /* Names are compared as addresses and never read here: addresses past
     the 48 bits a record keeps go to the table of spilled names.  */
  static const char here[] = "n";
  const char *const names[] = {
    here,
    (const char *) (uintptr_t) 0xffffffffffffull,
    (const char *) (uintptr_t) 0x1000000000000ull,
    (const char *) (uintptr_t) 0xffff800000001000ull,
  };
  struct kind
  {
    enum language language;
    enum domain_enum domain;
    enum address_class aclass;
  };
  static const struct kind kinds[] = {
    { language_c, VAR_DOMAIN, LOC_BLOCK },
    { language_cplus, STRUCT_DOMAIN, LOC_TYPEDEF },
    { language_ada, COMMON_BLOCK_DOMAIN, LOC_COMMON_BLOCK },
    { (enum language) (nr_languages - 1), LABEL_DOMAIN, LOC_LABEL },
  };
  struct psymbol_cache *cache = psymbol_cache_new ();
  std::vector<uint32_t> numbers;
  size_t offered = 0;
  for (int round = 0; round < 2; round++)
    for (const char *name : names)
      for (const struct kind &k : kinds)
	{
	  struct psymbol_offer p = test_psymbol (name, 0x2000);
	  p.language = k.language;
	  p.domain = k.domain;
	  p.aclass = k.aclass;
	  int added = -1;
	  uint32_t number
	    = psymbol_cache_insert (cache, p, psymbol_cache_hash (p), &added);
	  EXPECT_EQ (added, round == 0 ? 1 : 0);
	  /* The second round finds each copy of the first.  */
	  if (round == 0)
	    numbers.push_back (number);
	  else
	    EXPECT_EQ (number, numbers[offered % numbers.size ()]);
	  offered++;
	  const struct partial_symbol *stored
	    = psymbol_cache_at (cache, number);
	  EXPECT_EQ (psymbol_name (stored), name);
	  EXPECT_EQ (psymbol_language (stored), k.language);
	  EXPECT_EQ (psymbol_domain (stored), k.domain);
	  EXPECT_EQ (psymbol_class (stored), k.aclass);
	  EXPECT_EQ (psymbol_value_address (cache, stored), 0x2000u);
	}
  EXPECT_EQ (psymbol_cache_unique_count (cache), 16u);
  psymbol_cache_free (cache);
}

TEST (PsymbolCacheTest, ValuesOfAnyWidthSurviveRelocationAndMatchLaterOffers)
{
  /* Values that fit 32 bits sign-extended and values that do not, of a
     section, of no section as code, and of no section as a constant.  */
  static const char name[] = "v";
  struct value_case
  {
    CORE_ADDR value;
    int section;
    enum address_class aclass;
  };
  static const struct value_case cases[] = {
    { 0, -1, LOC_BLOCK },
    { 0x401000, 0, LOC_BLOCK },
    { 0x7fffffff, 1, LOC_STATIC },
    { 0x80000000, 1, LOC_STATIC },
    { (CORE_ADDR) -1, -1, LOC_CONST },
    { (CORE_ADDR) -0x80000000LL, -1, LOC_CONST },
    { (CORE_ADDR) -0x80000001LL, -1, LOC_CONST },
    { 0x123456789abcdef0ULL, -1, LOC_CONST },
    { 0x555555554000ULL, -1, LOC_BLOCK },
    { 0xfffffffffffff000ULL, 0, LOC_LABEL },
  };
  const size_t n = sizeof cases / sizeof cases[0];
  struct psymbol_cache *cache = psymbol_cache_new ();
  std::vector<uint32_t> numbers (n);
  for (size_t i = 0; i < n; i++)
    {
      struct psymbol_offer p = test_psymbol (name, cases[i].value);
      p.section = (int16_t) cases[i].section;
      p.aclass = cases[i].aclass;
      numbers[i]
	= psymbol_cache_insert (cache, p, psymbol_cache_hash (p), nullptr);
      EXPECT_EQ (numbers[i], i);
    }
  /* The text section is 0: a code or data value of no section moves as
     it does, a constant stays.  */
  const LONGEST delta[2] = { 0x555555554000LL, -0x1000LL };
  std::vector<CORE_ADDR> moved (n);
  for (int round = 0; round < 3; round++)
    {
      for (size_t i = 0; i < n; i++)
	{
	  moved[i] = cases[i].value;
	  if (cases[i].section >= 0)
	    moved[i] += round * delta[cases[i].section];
	  else if (cases[i].aclass != LOC_CONST)
	    moved[i] += round * delta[0];
	  EXPECT_EQ (psymbol_value_address (
		       cache, psymbol_cache_at (cache, numbers[i])),
		     moved[i])
	    << round << " " << i;
	  /* An offer of the relocated value is the same copy.  */
	  struct psymbol_offer p = test_psymbol (name, moved[i]);
	  p.section = (int16_t) cases[i].section;
	  p.aclass = cases[i].aclass;
	  int added = -1;
	  EXPECT_EQ (
	    psymbol_cache_insert (cache, p, psymbol_cache_hash (p), &added),
	    numbers[i])
	    << round << " " << i;
	  EXPECT_EQ (added, 0);
	}
      psymbol_cache_relocate (cache, delta, 2, 0);
    }
  EXPECT_EQ (psymbol_cache_unique_count (cache), n);
  /* A new offer after the relocations keeps its value.  */
  struct psymbol_offer late = test_psymbol (name, 0x9000000000ULL);
  uint32_t number
    = psymbol_cache_insert (cache, late, psymbol_cache_hash (late), nullptr);
  EXPECT_EQ (number, n);
  EXPECT_EQ (psymbol_value_address (cache, psymbol_cache_at (cache, number)),
	     0x9000000000ULL);
  psymbol_cache_free (cache);
}

TEST (MinsymHashTest, HashesFollowTheirDefinitions)
{
  /* h = h * 67 + tolower (c) - 113.  */
  EXPECT_EQ (minsym_hash ("A"), (unsigned int) ('a' - 113));
  EXPECT_EQ (minsym_hash ("ab"),
	     (unsigned int) (('a' - 113) * 67 + 'b' - 113));
  EXPECT_EQ (minsym_hash_ignoring_space ("f (int)"), minsym_hash ("f"));
  EXPECT_EQ (minsym_hash_ignoring_space ("a b"), minsym_hash ("ab"));
  EXPECT_EQ (bcache_hash ("", 0), 0u);
  EXPECT_EQ (bcache_hash ("\x01", 1), 1u);
}

}
