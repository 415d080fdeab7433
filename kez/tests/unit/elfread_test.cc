/* The ELF symbol tables read a chunk at a time give the records that
   BFD's own symbol reader makes of the same file, entry for entry.  */
#include "test-support.h"
#include "elfread.h"
#include "kez_bfd.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{

std::string
fixture (const char *name)
{
  return std::string (KEZ_OBJFILE_FIXTURES) + "/" + name;
}

/* The path of LIBRARY as the compiler finds it (a system library).  */
std::string
system_library (const char *library)
{
  std::string command = std::string ("gcc -print-file-name=") + library;
  FILE *pipe = popen (command.c_str (), "r");
  char line[4096] = "";
  if (pipe != nullptr)
    {
      if (fgets (line, sizeof line, pipe) == nullptr)
	line[0] = '\0';
      pclose (pipe);
    }
  std::string path (line);
  while (!path.empty () && path.back () == '\n')
    path.pop_back ();
  return path;
}

class ElfSymtabChunksTest : public ::testing::Test
{
protected:
  static void
  SetUpTestSuite ()
  {
    bfd_init ();
    char tmpl[] = "/tmp/kez-symtab-chunks-XXXXXX";
    ASSERT_NE (mkdtemp (tmpl), nullptr);
    work = tmpl;
    /* A separate debug file and a 32-bit program, made here.  */
    std::string prog = fixture ("prog");
    ASSERT_EQ (system (("objcopy --only-keep-debug '" + prog + "' '" + work
			+ "/prog.debug'")
			 .c_str ()),
	       0);
    std::string src = work + "/m32.c";
    FILE *f = fopen (src.c_str (), "w");
    ASSERT_NE (f, nullptr);
    fputs ("#include <stdio.h>\nint counter;\nstatic int hidden = 3;\n"
	   "int main (void) { printf (\"%d\\n\", counter + hidden); "
	   "return 0; }\n",
	   f);
    fclose (f);
    ASSERT_EQ (system (("gcc -m32 -g -gdwarf-4 -no-pie -o '" + work + "/m32' '"
			+ src + "'")
			 .c_str ()),
	       0);
  }

  static void
  TearDownTestSuite ()
  {
    if (!work.empty ())
      system (("rm -rf '" + work + "'").c_str ());
  }

  /* Compare the table (dynamic when DYNAMIC) of PATH read in chunks of
     CHUNK entries with BFD's canonical table; the number of symbols.  */
  static long
  compare (const std::string &path, bool dynamic, size_t chunk,
	   const elf_symbol_want_fn &want = nullptr)
  {
    struct bfd *abfd = bfd_openr (path.c_str (), nullptr);
    EXPECT_NE (abfd, nullptr) << path;
    if (abfd == nullptr)
      return -1;
    EXPECT_TRUE (bfd_check_format (abfd, bfd_object)) << path;

    long storage = dynamic ? bfd_get_dynamic_symtab_upper_bound (abfd)
			   : bfd_get_symtab_upper_bound (abfd);
    std::vector<asymbol *> reference;
    if (storage > 0)
      {
	reference.resize (storage / sizeof (asymbol *) + 1);
	long n = dynamic
		   ? bfd_canonicalize_dynamic_symtab (abfd, reference.data ())
		   : bfd_canonicalize_symtab (abfd, reference.data ());
	reference.resize (n > 0 ? n : 0);
      }
    long count_all = (long) reference.size ();
    if (want)
      {
	std::vector<asymbol *> wanted;
	for (asymbol *sym : reference)
	  if (want (sym))
	    wanted.push_back (sym);
	reference.swap (wanted);
      }

    size_t seen = 0;
    long count = elf_symtab_read_chunks (
      abfd, dynamic,
      [&] (asymbol **symbols, long n) {
	EXPECT_LE ((size_t) n, chunk);
	for (long i = 0; i < n; i++, seen++)
	  {
	    if (seen >= reference.size ())
	      {
		ADD_FAILURE () << path << ": more symbols than BFD reads";
		return;
	      }
	    auto *got = (const elf_symbol_view *) symbols[i];
	    auto *want = (const elf_symbol_view *) reference[seen];
	    SCOPED_TRACE (path + (dynamic ? " dynamic #" : " #")
			  + std::to_string (seen) + " " + want->symbol.name);
	    EXPECT_STREQ (got->symbol.name, want->symbol.name);
	    EXPECT_EQ (got->symbol.value, want->symbol.value);
	    EXPECT_EQ (got->symbol.flags, want->symbol.flags);
	    EXPECT_EQ (got->symbol.section, want->symbol.section);
	    EXPECT_EQ (got->symbol.the_bfd, want->symbol.the_bfd);
	    EXPECT_EQ (got->internal_elf_sym.st_value,
		       want->internal_elf_sym.st_value);
	    EXPECT_EQ (got->internal_elf_sym.st_size,
		       want->internal_elf_sym.st_size);
	    EXPECT_EQ (got->internal_elf_sym.st_info,
		       want->internal_elf_sym.st_info);
	    EXPECT_EQ (got->internal_elf_sym.st_other,
		       want->internal_elf_sym.st_other);
	    EXPECT_EQ (got->internal_elf_sym.st_shndx,
		       want->internal_elf_sym.st_shndx);
	  }
      },
      chunk, want);
    EXPECT_EQ (count, count_all) << path;
    EXPECT_EQ (seen, reference.size ()) << path;
    bfd_close (abfd);
    return count;
  }

  static std::string work;
};

std::string ElfSymtabChunksTest::work;

TEST_F (ElfSymtabChunksTest, RecordsMatchBfdOnFixturesAndSystemLibraries)
{
  const std::vector<std::string> files = {
    fixture ("prog"), /* no PIE, versioned symbols */
    fixture ("prog-pie"),
    fixture ("libfix.so"),	       /* shared library, no PLT */
    fixture ("libfix-stripped.so"),    /* dynamic table only */
    fixture ("reloc.o"),	       /* section-relative values */
    work + "/prog.debug",	       /* separate debug file */
    work + "/m32",		       /* 32-bit i386 */
    system_library ("libc.so.6"),      /* PLT, IFUNC, TLS */
    system_library ("libstdc++.so.6"), /* unique symbols */
  };
  for (const auto &file : files)
    for (bool dynamic : { false, true })
      /* Chunks of one entry, a few (a boundary inside the table) and the
	 default.  */
      for (size_t chunk : { (size_t) 1, (size_t) 7, (size_t) 4096 })
	{
	  if (chunk == 1 && file.find (".so.6") != std::string::npos)
	    continue;
	  compare (file, dynamic, chunk);
	}
}

TEST_F (ElfSymtabChunksTest, SystemLibrariesHaveDynamicSymbols)
{
  /* The comparison above saw real tables, not two empty ones.  */
  EXPECT_GT (compare (system_library ("libc.so.6"), true, 4096), 1000);
  EXPECT_GT (compare (fixture ("prog"), false, 4096), 10);
  EXPECT_GT (compare (work + "/m32", false, 4096), 10);
}

TEST_F (ElfSymtabChunksTest, ChunksHoldOnlyTheWantedSymbols)
{
  /* Imported functions, and the data symbols: the records and names of
     those alone, in table order, whatever the chunk size.  */
  const elf_symbol_want_fn wants[] = {
    [] (const asymbol *sym) {
      return sym->section == bfd_und_section_ptr
	     && (sym->flags & BSF_FUNCTION) != 0;
    },
    [] (const asymbol *sym) { return (sym->flags & BSF_OBJECT) != 0; },
  };
  for (const auto &want : wants)
    for (size_t chunk : { (size_t) 3, (size_t) 4096 })
      {
	compare (fixture ("prog"), true, chunk, want);
	compare (fixture ("prog"), false, chunk, want);
	compare (system_library ("libc.so.6"), true, chunk, want);
      }
}

TEST_F (ElfSymtabChunksTest, FilesThatAreNotElfAreLeftToBfd)
{
  struct bfd *abfd = bfd_openr (fixture ("prog.srec").c_str (), nullptr);
  ASSERT_NE (abfd, nullptr);
  ASSERT_TRUE (bfd_check_format (abfd, bfd_object));
  bool called = false;
  EXPECT_EQ (elf_symtab_read_chunks (
	       abfd, false, [&] (asymbol **, long) { called = true; }),
	     -1);
  EXPECT_FALSE (called);
  bfd_close (abfd);
}

}
