/* The DWARF reader's line tables, pc-to-line mapping, prologue ends and
   value readers, over the fixture programs that the build compiles; the
   answers are checked against addr2line and readelf.  */
#include "test-support.h"
#include "block.h"
#include "keztypes.h"
#include "symbol.h"
#include "dwarf2read.h"
#include "exceptions.h"
#include "inferior.h"
#include "init.h"
#include "main.h"
#include "cli/cli-decode.h"
#include "top.h"
#include "kez_bfd.h"
#include "kezarch.h"
#include "objfiles.h"
#include "psymtab.h"
#include "symfile.h"
#include "symtab.h"
#include "utils.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace
{

std::string
dwarf_fixture (const char *name)
{
  return std::string (KEZ_DWARF_FIXTURES) + "/" + name;
}

std::string
run_tool (const std::string &command)
{
  std::string out;
  FILE *pipe = popen (command.c_str (), "r");
  if (pipe == nullptr)
    return out;
  char buf[4096];
  size_t n;
  while ((n = fread (buf, 1, sizeof buf, pipe)) > 0)
    out.append (buf, n);
  pclose (pipe);
  return out;
}

std::string
base_name (const std::string &path)
{
  size_t slash = path.find_last_of ('/');
  return slash == std::string::npos ? path : path.substr (slash + 1);
}

/* The bytes of the file PATH from OFFSET for SIZE bytes.  */
std::string
file_bytes (const std::string &path, file_ptr offset, bfd_size_type size)
{
  std::string bytes (size, '\0');
  int fd = open (path.c_str (), O_RDONLY);
  if (fd < 0 || pread (fd, &bytes[0], size, offset) != (ssize_t) size)
    bytes.clear ();
  if (fd >= 0)
    close (fd);
  return bytes;
}

/* How many of the whole pages between START and START + SIZE the process
   holds in memory, and how many there are (from /proc/self/pagemap).  */
std::pair<size_t, size_t>
resident_pages (const kez_byte *start, size_t size)
{
  const uintptr_t page = (uintptr_t) sysconf (_SC_PAGESIZE);
  uintptr_t from = ((uintptr_t) start + page - 1) & ~(page - 1);
  uintptr_t to = ((uintptr_t) start + size) & ~(page - 1);
  size_t present = 0, all = 0;
  int fd = open ("/proc/self/pagemap", O_RDONLY);
  if (fd < 0)
    return { 0, 0 };
  for (uintptr_t at = from; at < to; at += page)
    {
      uint64_t entry = 0;
      if (pread (fd, &entry, sizeof entry, (off_t) (at / page * sizeof entry))
	  != (ssize_t) sizeof entry)
	break;
      all++;
      present += (entry >> 63) & 1;
    }
  close (fd);
  return { present, all };
}

/* readelf's statement rows: address -> the (file base name, line) rows
   at it.  */
std::map<CORE_ADDR, std::set<std::pair<std::string, int>>>
readelf_rows (const std::string &path)
{
  std::map<CORE_ADDR, std::set<std::pair<std::string, int>>> rows;
  std::string out = run_tool ("readelf --debug-dump=decodedline " + path);
  std::regex row (R"(^(\S+)\s+(\d+)\s+(0x[0-9a-f]+)(?:\s+\d+)?\s+x\s*$)");
  size_t start = 0;
  while (start < out.size ())
    {
      size_t end = out.find ('\n', start);
      if (end == std::string::npos)
	end = out.size ();
      std::string line = out.substr (start, end - start);
      std::smatch m;
      if (std::regex_match (line, m, row))
	rows[std::stoull (m[3], nullptr, 16)].insert (
	  { base_name (m[1]), std::stoi (m[2]) });
      start = end + 1;
    }
  return rows;
}

class DwarfReaderTest : public ::testing::Test
{
protected:
  struct program_space pspace
  {
  };
  struct program_space *saved_pspace = nullptr;
  char *saved_debug_dir = nullptr;
  /* A directory that holds no debug files.  */
  char private_debug_dir[32] = "/nonexistent-kez-debug-files";

  void
  SetUp () override
  {
    test_streams_init ();
    /* Every module, with the architectures of the fixtures.  */
    test_debugger_init ();
    saved_pspace = current_program_space;
    current_program_space = &pspace;
    /* System debug files never reach these tests.  */
    saved_debug_dir = separate_debug_directory;
    separate_debug_directory = private_debug_dir;
  }

  void
  TearDown () override
  {
    while (pspace.objfiles != nullptr)
      free_objfile (pspace.objfiles);
    find_pc_section (0);
    current_program_space = saved_pspace;
    separate_debug_directory = saved_debug_dir;
    test_stdout_take ();
    test_stderr_take ();
  }

  struct objfile *
  load (const std::string &path)
  {
    struct objfile *result = nullptr;
    std::string message;
    test_run_caught (
      [&] () {
	result = symbol_file_add_by_name (path.c_str (), 0, nullptr, 0);
      },
      &message);
    EXPECT_EQ (message, "");
    return result;
  }
};

TEST_F (DwarfReaderTest, SectionsOfAProgramAreNoted)
{
  struct objfile *objfile = load (dwarf_fixture ("prog"));
  ASSERT_NE (objfile, nullptr);
  ASSERT_TRUE (dwarf2_objfile_has_info (objfile));
  struct dwarf2_per_objfile *state = dwarf2_per_objfile_get (objfile);
  ASSERT_NE (state, nullptr);
  EXPECT_FALSE (dwarf2_section_is_empty (&state->info));
  EXPECT_FALSE (dwarf2_section_is_empty (&state->line));
  EXPECT_TRUE (dwarf2_section_is_empty (&state->ranges)
	       || state->ranges.size > 0);
  EXPECT_STREQ (get_section_name (&state->abbrev), ".debug_abbrev");
  dwarf2_read_section (objfile, &state->info);
  EXPECT_NE (state->info.buffer, nullptr);
  /* The compressed sections of another fixture are expanded.  */
  struct objfile *zlib = load (dwarf_fixture ("prog-zlib"));
  ASSERT_TRUE (dwarf2_objfile_has_info (zlib));
  struct dwarf2_per_objfile *zstate = dwarf2_per_objfile_get (zlib);
  dwarf2_read_section (zlib, &zstate->info);
  ASSERT_NE (zstate->info.buffer, nullptr);
  EXPECT_EQ (zstate->info.size, state->info.size);
}

TEST_F (DwarfReaderTest, PcToLineMatchesAddr2line)
{
  for (const char *name : { "prog", "prog-O2", "prog-split" })
    {
      SCOPED_TRACE (name);
      std::string path = dwarf_fixture (name);
      ASSERT_NE (load (path), nullptr);
      auto rows = readelf_rows (path);
      ASSERT_FALSE (rows.empty ());
      std::vector<CORE_ADDR> pcs;
      for (auto &row : rows)
	{
	  pcs.push_back (row.first);
	  pcs.push_back (row.first + 1);
	}
      std::string command = "addr2line -e " + path;
      for (CORE_ADDR pc : pcs)
	command += " " + std::string (hex_text (pc));
      std::string out = run_tool (command);
      size_t start = 0;
      for (CORE_ADDR pc : pcs)
	{
	  size_t end = out.find ('\n', start);
	  std::string answer = out.substr (start, end - start);
	  start = end + 1;
	  size_t colon = answer.rfind (':');
	  std::string file = base_name (answer.substr (0, colon));
	  std::string line_text = answer.substr (colon + 1);
	  size_t space = line_text.find (' ');
	  if (space != std::string::npos)
	    line_text = line_text.substr (0, space);
	  if (line_text == "?" || line_text == "0")
	    continue;
	  struct symtab_and_line sal;
	  std::string message;
	  test_run_caught ([&] () { sal = find_pc_line (pc, 0); }, &message);
	  ASSERT_EQ (message, "");
	  SCOPED_TRACE (hex_text (pc));
	  ASSERT_NE (sal.symtab, nullptr);
	  EXPECT_LE (sal.pc, pc);
	  EXPECT_GT (sal.end, pc);
	  std::pair<std::string, int> ours
	    = { base_name (sal.symtab->filename), sal.line };
	  /* Where several rows share an address the tools may pick
	     different ones; the answer is one of them.  */
	  auto &at = rows[sal.pc];
	  EXPECT_TRUE (at.count (ours) != 0)
	    << ours.first << ":" << ours.second;
	  if (at.size () == 1)
	    {
	      EXPECT_EQ (ours, std::make_pair (file, std::stoi (line_text)));
	    }
	}
      while (pspace.objfiles != nullptr)
	free_objfile (pspace.objfiles);
    }
}

TEST_F (DwarfReaderTest, ReturnAddressesMapToTheCallLine)
{
  std::string path = dwarf_fixture ("prog");
  ASSERT_NE (load (path), nullptr);
  auto rows = readelf_rows (path);
  /* The first row after a statement: as a return address it belongs to
     the statement before.  */
  auto it = rows.begin ();
  while (it->second.size () != 1)
    ++it;
  auto next = std::next (it);
  struct symtab_and_line sal;
  std::string message;
  test_run_caught ([&] () { sal = find_pc_line (next->first, 1); }, &message);
  ASSERT_EQ (message, "");
  EXPECT_EQ (sal.line, it->second.begin ()->second);
  /* An address without line information keeps its pc.  */
  sal = find_pc_line (0x10, 1);
  EXPECT_EQ (sal.symtab, nullptr);
  EXPECT_EQ (sal.pc, (CORE_ADDR) 0x10);
}

TEST_F (DwarfReaderTest, LineLookupPicksTheNearestLaterLine)
{
  struct
  {
    std::vector<int> lines;
    int wanted;
    int index;
    int exact;
  } cases[] = {
    { { 5, 9, 8 }, 7, 2, 0 },	{ { 5, 9, 8 }, 9, 1, 1 },
    { { 5, 9, 8 }, 10, -1, 0 }, { { 5, 9, 8 }, 0, -1, 0 },
    { { 5, 9, 9 }, 6, 1, 0 },
  };
  for (auto &c : cases)
    {
      std::vector<char> storage (sizeof (struct linetable)
				 + c.lines.size ()
				     * sizeof (struct linetable_entry));
      struct linetable *table = (struct linetable *) storage.data ();
      table->nitems = c.lines.size ();
      for (size_t i = 0; i < c.lines.size (); i++)
	{
	  table->item[i].line = c.lines[i];
	  table->item[i].pc = 0x100 + i;
	}
      int exact = -1;
      EXPECT_EQ (linetable_find_line (table, c.wanted, &exact, 0), c.index);
      EXPECT_EQ (exact, c.exact);
    }
}

TEST_F (DwarfReaderTest, PrologueEndIsTheSecondLineOfAFunction)
{
  std::string path = dwarf_fixture ("prog");
  struct objfile *objfile = load (path);
  ASSERT_NE (objfile, nullptr);
  std::string nm = run_tool ("nm " + path + " | grep ' T main$'");
  CORE_ADDR main_addr = std::stoull (nm, nullptr, 16);
  auto rows = readelf_rows (path);
  auto it = rows.find (main_addr);
  ASSERT_NE (it, rows.end ());
  CORE_ADDR second = std::next (it)->first;
  CORE_ADDR end = 0;
  std::string message;
  test_run_caught (
    [&] () {
      end = prologue_end_by_line_table (objfile_architecture (objfile),
					main_addr);
    },
    &message);
  ASSERT_EQ (message, "");
  EXPECT_EQ (end, second);
}

TEST_F (DwarfReaderTest, CallSitesOfAnOptimisedProgram)
{
  std::string path = dwarf_fixture ("prog-O2");
  struct objfile *objfile = load (path);
  ASSERT_NE (objfile, nullptr);
  /* readelf's call sites: the pc after each call and its parameter
     registers.  */
  std::string info = run_tool ("readelf --debug-dump=info " + path);
  std::regex site (
    R"(\(DW_TAG_GNU_call_site\)\s+<[0-9a-f]+>\s+DW_AT_low_pc\s*:\s*(0x[0-9a-f]+))");
  std::vector<CORE_ADDR> pcs;
  for (auto it = std::sregex_iterator (info.begin (), info.end (), site);
       it != std::sregex_iterator (); ++it)
    pcs.push_back (std::stoull ((*it)[1], nullptr, 16));
  ASSERT_FALSE (pcs.empty ());
  std::string message;
  test_run_caught ([&] () { objfile->sf->qf->expand_all_symtabs (objfile); },
		   &message);
  ASSERT_EQ (message, "");
  for (CORE_ADDR pc : pcs)
    {
      SCOPED_TRACE (hex_text (pc));
      struct call_site *call_site = nullptr;
      test_run_caught (
	[&] () {
	  call_site = call_site_at_pc (objfile_architecture (objfile), pc);
	},
	&message);
      ASSERT_EQ (message, "");
      ASSERT_NE (call_site, nullptr);
      EXPECT_EQ (call_site->pc, pc);
      EXPECT_GE (call_site->parameter_count, 1);
      EXPECT_EQ (call_site->parameter[0].kind, CALL_SITE_PARAMETER_DWARF_REG);
    }
  /* A pc that is no call site is an error of its own kind.  */
  struct exception_record rec = test_run_caught (
    [&] () { call_site_at_pc (objfile_architecture (objfile), pcs[0] + 1); },
    &message);
  EXPECT_EQ (rec.error, ERR_NO_ENTRY_VALUE);
}

TEST_F (DwarfReaderTest, FunctionStartsPastTheirPrologue)
{
  std::string path = dwarf_fixture ("prog");
  struct objfile *objfile = load (path);
  ASSERT_NE (objfile, nullptr);
  std::string nm = run_tool ("nm " + path + " | grep ' T main$'");
  CORE_ADDR main_addr = std::stoull (nm, nullptr, 16);
  auto rows = readelf_rows (path);
  auto it = rows.find (main_addr);
  ASSERT_NE (it, rows.end ());
  auto second = std::next (it);
  struct kezarch *arch = objfile_architecture (objfile);

  struct symtab_and_line sal;
  std::string message;
  test_run_caught (
    [&] () {
      struct symbol *main_sym = function_symbol_at_pc (main_addr);
      ASSERT_NE (main_sym, nullptr);
      sal = function_start_sal (main_sym, 1);
    },
    &message);
  ASSERT_EQ (message, "");
  EXPECT_EQ (sal.pc, second->first);
  EXPECT_EQ (sal.line, second->second.begin ()->second);
  ASSERT_NE (sal.symtab, nullptr);
  EXPECT_EQ (base_name (sal.symtab->filename), "main.c");

  /* A position already past the prologue stays where it is.  */
  struct symtab_and_line later = sal;
  later.pc = sal.pc + 4;
  test_run_caught ([&] () { sal_skip_prologue (&later); }, &message);
  EXPECT_EQ (later.pc, sal.pc + 4);

  int at_entry = 0, in_body = 1;
  test_run_caught (
    [&] () {
      at_entry = pc_in_prologue (arch, main_addr, 0);
      in_body = pc_in_prologue (arch, second->first, 0);
    },
    &message);
  ASSERT_EQ (message, "");
  EXPECT_TRUE (at_entry);
  EXPECT_FALSE (in_body);
}

/* A hand-made unit whose abbreviations a compiler would not write: a
   function whose code lies far past the others, a code defined twice
   (the first definition, a variable, is the one used) and two base types
   whose sizes are constants of their own abbreviations.  The addresses
   and sizes are nm's.  */
TEST_F (DwarfReaderTest, AbbreviationsOfAnyCodeAndImplicitConstants)
{
  for (const char *name : { "abbrevs", "abbrevs-pie" })
    {
      SCOPED_TRACE (name);
      std::string path = dwarf_fixture (name);
      std::map<std::string, std::pair<unsigned long, unsigned long>> nm;
      std::string listing = run_tool ("nm -S " + path);
      size_t at = 0;
      while (at < listing.size ())
	{
	  size_t end = listing.find ('\n', at);
	  if (end == std::string::npos)
	    end = listing.size ();
	  unsigned long address = 0, size = 0;
	  char symbol[256];
	  if (sscanf (listing.substr (at, end - at).c_str (),
		      "%lx %lx %*s %255s", &address, &size, symbol)
	      == 3)
	    nm[symbol] = { address, size };
	  at = end + 1;
	}
      ASSERT_EQ (nm.count ("sparse_fn"), 1u);
      ASSERT_EQ (nm["dup_var"].second, 4u);
      ASSERT_EQ (nm["ic_var"].second, 2u);
      struct objfile *objfile = load (path);
      ASSERT_NE (objfile, nullptr);
      CORE_ADDR text
	= objfile->section_offsets != nullptr && objfile->sect_index_text >= 0
	    ? objfile->section_offsets[objfile->sect_index_text]
	    : 0;
      for (const char *var : { "dup_var", "ic_var" })
	{
	  struct symbol *sym
	    = lookup_symbol (var, nullptr, VAR_DOMAIN, nullptr);
	  ASSERT_NE (sym, nullptr) << var;
	  EXPECT_NE (SYMBOL_CLASS (sym), LOC_BLOCK) << var;
	  ASSERT_NE (SYMBOL_TYPE (sym), nullptr) << var;
	  EXPECT_STREQ (TYPE_NAME (SYMBOL_TYPE (sym)),
			strcmp (var, "dup_var") == 0 ? "int" : "short");
	  EXPECT_EQ (TYPE_LENGTH (SYMBOL_TYPE (sym)), nm[var].second) << var;
	}
      struct symbol *fn
	= lookup_symbol ("sparse_fn", nullptr, VAR_DOMAIN, nullptr);
      ASSERT_NE (fn, nullptr);
      ASSERT_EQ (SYMBOL_CLASS (fn), LOC_BLOCK);
      EXPECT_EQ (BLOCK_START (SYMBOL_BLOCK_VALUE (fn)),
		 text + nm["sparse_fn"].first);
      free_objfile (objfile);
    }
}

TEST_F (DwarfReaderTest, TypeUnitsExpandIntoSymtabsOfTheirOwn)
{
  struct objfile *objfile = load (dwarf_fixture ("types"));
  ASSERT_NE (objfile, nullptr);
  int type_units = 0;
  std::string message;
  for (struct partial_symtab *ps = objfile->psymtabs; ps != nullptr;
       ps = ps->next)
    {
      if (!ps->anonymous)
	continue;
      type_units++;
      struct symtab *symtab = nullptr;
      test_run_caught (
	[&] () { symtab = psymtab_expand_to_symtab (objfile, ps); }, &message);
      ASSERT_EQ (message, "");
      ASSERT_NE (symtab, nullptr);
      EXPECT_EQ (std::string (symtab->filename).rfind ("<type_units_", 0), 0u);
      EXPECT_TRUE (ps->readin);
    }
  /* One type unit per class of the fixture's namespace and more.  */
  EXPECT_GE (type_units, 2);
}

TEST_F (DwarfReaderTest, ThisMachinesCompilersAreRecognised)
{
  /* gcc 12 writes "GNU C17 12.2.0 ...": epilogues keep their call-frame
     information valid, and with location lists the locations are valid
     everywhere.  */
  for (const char *name : { "prog", "prog-O2", "types" })
    {
      SCOPED_TRACE (name);
      struct objfile *objfile = load (dwarf_fixture (name));
      ASSERT_NE (objfile, nullptr);
      std::string message;
      test_run_caught (
	[&] () { objfile->sf->qf->expand_all_symtabs (objfile); }, &message);
      ASSERT_EQ (message, "");
      int primaries = 0, with_lists = 0;
      for (struct symtab *s = objfile->symtabs; s != nullptr; s = s->next)
	if (s->primary && s->filename[0] != '<')
	  {
	    primaries++;
	    EXPECT_TRUE (s->epilogue_unwind_valid) << s->filename;
	    with_lists += s->locations_valid;
	  }
      EXPECT_GT (primaries, 0);
      /* Only the optimised program has location lists.  */
      if (strcmp (name, "prog-O2") == 0)
	EXPECT_GT (with_lists, 0);
      else
	EXPECT_EQ (with_lists, 0);
      while (pspace.objfiles != nullptr)
	free_objfile (pspace.objfiles);
    }
}

/* The contents of a section read straight from the file can leave memory
   and come back from the file unchanged; those the library had to make
   (expanded from a compressed section) are not touched.  */
TEST_F (DwarfReaderTest, SectionPagesLeaveMemoryAndComeBackUnchanged)
{
  struct
  {
    const char *program;
    const char *section;
    bool mapped;
  } cases[] = {
    { "units/units", ".debug_info", true },
    { "units/units", ".debug_line", true },
    { "prog-zlib", ".debug_info", false },
  };
  for (const auto &c : cases)
    {
      SCOPED_TRACE (std::string (c.program) + " " + c.section);
      std::string path = dwarf_fixture (c.program);
      struct bfd *abfd = kez_bfd_open (path.c_str (), nullptr, -1);
      ASSERT_NE (abfd, nullptr);
      ASSERT_TRUE (bfd_check_format (abfd, bfd_object));
      asection *sectp = bfd_get_section_by_name (abfd, c.section);
      ASSERT_NE (sectp, nullptr);
      bfd_size_type size = 0;
      const kez_byte *data = kez_bfd_map_section (sectp, &size);
      ASSERT_NE (data, nullptr);
      std::string expected = c.mapped
			       ? file_bytes (path, sectp->filepos, size)
			       : std::string ((const char *) data, size);
      ASSERT_EQ (expected.size (), size);
      EXPECT_EQ (memcmp (data, expected.data (), size), 0);
      kez_bfd_section_release_pages (sectp, 0, size);
      std::pair<size_t, size_t> pages = resident_pages (data, size);
      if (c.mapped)
	{
	  ASSERT_GT (pages.second, 4u);
	  EXPECT_EQ (pages.first, 0u);
	}
      else
	EXPECT_EQ (pages.first, pages.second);
      /* Read again, from the file or from memory: the same bytes, at the
	 same place.  */
      EXPECT_EQ (memcmp (data, expected.data (), size), 0);
      bfd_size_type again_size = 0;
      EXPECT_EQ (kez_bfd_map_section (sectp, &again_size), data);
      EXPECT_EQ (again_size, size);
      /* A range past the end, or empty, changes nothing.  */
      kez_bfd_section_release_pages (sectp, size, 4096);
      kez_bfd_section_release_pages (sectp, 0, 0);
      EXPECT_EQ (memcmp (data, expected.data (), size), 0);
      kez_bfd_unref (abfd);
    }
}

/* A program file rewritten in place while its sections are mapped (here
   cut to nothing) leaves the debugger reading zeros where the pages went,
   not dying of the fault; the file's bytes are what it read before.  */
TEST_F (DwarfReaderTest, FileCutShortUnderItsMappedSectionsReadsAsZeros)
{
  std::string original = dwarf_fixture ("units/units");
  char dir[] = "/tmp/kez-mapped-XXXXXX";
  ASSERT_NE (mkdtemp (dir), nullptr);
  std::string path = std::string (dir) + "/units";
  {
    FILE *in = fopen (original.c_str (), "rb");
    FILE *out = fopen (path.c_str (), "wb");
    ASSERT_NE (in, nullptr);
    ASSERT_NE (out, nullptr);
    char buf[65536];
    size_t n;
    while ((n = fread (buf, 1, sizeof buf, in)) > 0)
      ASSERT_EQ (fwrite (buf, 1, n, out), n);
    fclose (in);
    fclose (out);
  }
  struct bfd *abfd = kez_bfd_open (path.c_str (), nullptr, -1);
  ASSERT_NE (abfd, nullptr);
  ASSERT_TRUE (bfd_check_format (abfd, bfd_object));
  asection *sectp = bfd_get_section_by_name (abfd, ".debug_info");
  ASSERT_NE (sectp, nullptr);
  bfd_size_type size = 0;
  const kez_byte *data = kez_bfd_map_section (sectp, &size);
  ASSERT_NE (data, nullptr);
  ASSERT_GT (size, 8192u);
  EXPECT_EQ (
    memcmp (data, file_bytes (original, sectp->filepos, size).data (), size),
    0);
  kez_bfd_section_release_pages (sectp, 0, size);
  ASSERT_EQ (truncate (path.c_str (), 0), 0);
  bool all_zero = true;
  for (bfd_size_type i = 0; i < size; i++)
    all_zero = all_zero && data[i] == 0;
  EXPECT_TRUE (all_zero);
  kez_bfd_unref (abfd);
  unlink (path.c_str ());
  rmdir (dir);
}

/* Once the partial symtabs of a program are built, on one thread or on
   many, the debug sections read for them are no longer held in memory;
   expanding every unit afterwards reads them back, and the answers are
   those of the file.  */
TEST_F (DwarfReaderTest, SectionsLeaveMemoryOnceThePartialSymtabsAreBuilt)
{
  std::string path = dwarf_fixture ("units/units");
  std::string nm = run_tool ("nm --defined-only " + path);
  std::smatch m;
  std::regex last_first (R"(([0-9a-f]+) T first_199\n)");
  ASSERT_TRUE (std::regex_search (nm, m, last_first));
  CORE_ADDR first_199 = std::stoull (m[1], nullptr, 16);
  for (const char *threads : { "1", "4" })
    {
      SCOPED_TRACE (std::string ("threads ") + threads);
      test_command_output (std::string ("maint set dwarf2 worker-threads ")
			   + threads);
      struct objfile *objfile = load (path);
      ASSERT_NE (objfile, nullptr);
      struct dwarf2_per_objfile *state = dwarf2_per_objfile_get (objfile);
      ASSERT_NE (state, nullptr);
      for (struct dwarf2_section_info *section :
	   { &state->info, &state->line, &state->str, &state->abbrev })
	{
	  SCOPED_TRACE (get_section_name (section));
	  ASSERT_TRUE (section->readin);
	  ASSERT_NE (section->buffer, nullptr);
	  std::pair<size_t, size_t> pages
	    = resident_pages (section->buffer, section->size);
	  /* (The unit of main may have been read again since, to learn its
	     language.)  */
	  EXPECT_LE (pages.first, pages.second / 4);
	}
      std::string info
	= file_bytes (path, state->info.s.section->filepos, state->info.size);
      ASSERT_EQ (info.size (), state->info.size);
      EXPECT_EQ (memcmp (state->info.buffer, info.data (), info.size ()), 0);
      std::string message;
      test_run_caught (
	[&] () { objfile->sf->qf->expand_all_symtabs (objfile); }, &message);
      EXPECT_EQ (message, "");
      struct symtab_and_line sal;
      test_run_caught ([&] () { sal = find_pc_line (first_199, 0); },
		       &message);
      EXPECT_EQ (message, "");
      ASSERT_NE (sal.symtab, nullptr);
      EXPECT_EQ (base_name (sal.symtab->filename), "units.c");
      EXPECT_EQ (sal.line, 37);
      while (pspace.objfiles != nullptr)
	free_objfile (pspace.objfiles);
    }
  test_command_output ("maint set dwarf2 worker-threads 0");
  test_stderr_take ();
}

} // namespace
