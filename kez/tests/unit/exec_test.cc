/* The executable target over a compiled fixture program: the section
   table, memory read from the file's sections (with objdump as the
   oracle), the "info files" listing, the "section" command, and the
   removal of entries by owner.  */
#include "test-arch.h"
#include "test-target.h"
#include "exec.h"
#include "inferior.h"
#include "kez_bfd.h"
#include "target.h"
#include "top.h"
#include "ui-file.h"
#include "utils.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace
{

const std::string fixture = std::string (KEZ_FIXTURE_DIR) + "/sections";

std::string
command_output (const std::string &command)
{
  std::string out;
  FILE *p = popen (command.c_str (), "r");
  if (p == nullptr)
    return out;
  char buf[4096];
  size_t n;
  while ((n = fread (buf, 1, sizeof buf, p)) > 0)
    out.append (buf, n);
  pclose (p);
  return out;
}

/* The contents of SECTION as objdump shows them, by address.  */
std::map<CORE_ADDR, kez_byte>
objdump_contents (const std::string &section)
{
  std::map<CORE_ADDR, kez_byte> bytes;
  std::istringstream in (
    command_output ("objdump -s -j " + section + " " + fixture));
  std::string line;
  while (std::getline (in, line))
    {
      if (line.size () < 2 || line[0] != ' ')
	continue;
      size_t pos = 1;
      size_t space = line.find (' ', pos);
      if (space == std::string::npos)
	continue;
      CORE_ADDR addr
	= std::stoull (line.substr (pos, space - pos), nullptr, 16);
      pos = space + 1;
      /* Groups of up to four bytes, one blank apart; two blanks start the
	 text column.  */
      while (pos < line.size () && line[pos] != ' ')
	{
	  size_t end = line.find (' ', pos);
	  std::string group = line.substr (pos, end - pos);
	  for (size_t i = 0; i + 1 < group.size (); i += 2)
	    bytes[addr++]
	      = (kez_byte) std::stoul (group.substr (i, 2), nullptr, 16);
	  if (end == std::string::npos)
	    break;
	  pos = end + 1;
	}
    }
  return bytes;
}

struct header_section
{
  std::string name;
  CORE_ADDR vma;
  CORE_ADDR size;
};

/* The allocated sections as "objdump -h" lists them.  */
std::vector<header_section>
objdump_alloc_sections (void)
{
  std::vector<header_section> result;
  std::istringstream in (command_output ("objdump -h " + fixture));
  std::string line, flags;
  while (std::getline (in, line))
    {
      std::istringstream words (line);
      int index;
      header_section s;
      std::string size, vma;
      if (!(words >> index >> s.name >> size >> vma))
	continue;
      std::getline (in, flags);
      if (flags.find ("ALLOC") == std::string::npos)
	continue;
      s.size = std::stoull (size, nullptr, 16);
      s.vma = std::stoull (vma, nullptr, 16);
      result.push_back (s);
    }
  return result;
}

int owner_key;
int library_key;

class ExecTargetTest : public ::testing::Test
{
protected:
  struct bfd *abfd = nullptr;
  struct target_section *sections = nullptr;
  struct target_section *sections_end = nullptr;

  void
  SetUp () override
  {
    /* Commands that take numbers evaluate them as C expressions.  */
    test_arch::use_for_expressions ();
    test_target::spaces_setup ();
    bfd_init ();
    abfd = bfd_openr (fixture.c_str (), nullptr);
    ASSERT_NE (abfd, nullptr) << fixture;
    ASSERT_TRUE (bfd_check_format (abfd, bfd_object));
    ASSERT_EQ (build_section_table (abfd, &sections, &sections_end), 0);
  }
  void
  TearDown () override
  {
    /* The image is this test's own, not the executable target's.  */
    current_program_space->ebfd = nullptr;
    remove_target_sections (&library_key);
    remove_target_sections (&owner_key);
    pop_all_targets ();
    mem_free (sections);
    if (abfd != nullptr)
      bfd_close (abfd);
  }

  /* Add the fixture's sections as the executable's.  */
  void
  attach ()
  {
    add_target_sections (&owner_key, sections, sections_end);
  }

  const struct target_section *
  find (const char *name)
  {
    for (struct target_section *p = sections; p < sections_end; p++)
      if (strcmp (bfd_section_name (p->the_bfd_section), name) == 0)
	return p;
    return nullptr;
  }
};

TEST_F (ExecTargetTest, SectionTableHoldsTheAllocatedSections)
{
  std::vector<header_section> expected = objdump_alloc_sections ();
  ASSERT_FALSE (expected.empty ());
  ASSERT_EQ ((size_t) (sections_end - sections), expected.size ());
  for (size_t i = 0; i < expected.size (); i++)
    {
      EXPECT_EQ (bfd_section_name (sections[i].the_bfd_section),
		 expected[i].name);
      EXPECT_EQ (sections[i].addr, expected[i].vma) << expected[i].name;
      EXPECT_EQ (sections[i].endaddr, expected[i].vma + expected[i].size)
	<< expected[i].name;
      EXPECT_EQ (sections[i].owner, nullptr);
    }
}

TEST_F (ExecTargetTest, MemoryComesFromTheFileSections)
{
  EXPECT_EQ (test_target::stack_names (), "None");
  attach ();
  EXPECT_EQ (test_target::stack_names (), "exec None");
  EXPECT_EQ (target_any_has_memory (), 1);

  for (const char *name : { ".rodata", ".data", ".text" })
    {
      std::map<CORE_ADDR, kez_byte> oracle = objdump_contents (name);
      ASSERT_FALSE (oracle.empty ()) << name;
      CORE_ADDR start = oracle.begin ()->first;
      size_t len = oracle.size ();
      std::vector<kez_byte> buf (len);
      ASSERT_EQ (target_read_whole (target_current_object,
				    TARGET_OBJECT_MEMORY, nullptr, buf.data (),
				    start, len),
		 (LONGEST) len)
	<< name;
      size_t mismatches = 0;
      for (const auto &entry : oracle)
	if (buf[entry.first - start] != entry.second)
	  mismatches++;
      EXPECT_EQ (mismatches, 0u) << name;
    }

  /* The greeting string sits in the read-only data.  */
  char *text = nullptr;
  int err = 1;
  const struct target_section *rodata = find (".rodata");
  ASSERT_NE (rodata, nullptr);
  std::map<CORE_ADDR, kez_byte> oracle = objdump_contents (".rodata");
  CORE_ADDR greeting = 0;
  for (const auto &entry : oracle)
    if (entry.second == 'h' && oracle[entry.first + 1] == 'e')
      {
	greeting = entry.first;
	break;
      }
  ASSERT_NE (greeting, 0u);
  target_read_string (greeting, &text, 100, &err);
  EXPECT_STREQ (text, "hello from the read-only data");
  EXPECT_EQ (err, 0);
  mem_free (text);
}

TEST_F (ExecTargetTest, ReadsStopAtSectionEndsAndGaps)
{
  attach ();
  const struct target_section *data = find (".data");
  ASSERT_NE (data, nullptr);
  kez_byte buf[16];
  ULONGEST moved = 0;
  EXPECT_EQ (target_xfer_partial (target_current_object, TARGET_OBJECT_MEMORY,
				  nullptr, buf, nullptr, data->endaddr - 4, 16,
				  &moved),
	     TARGET_XFER_OK);
  EXPECT_EQ (moved, 4u);

  /* The first address after one section and before the next that no
     section covers.  */
  CORE_ADDR gap = 0;
  for (struct target_section *p = sections; p + 1 < sections_end && !gap; p++)
    {
      CORE_ADDR candidate = p->endaddr;
      bool covered = false;
      for (struct target_section *q = sections; q < sections_end; q++)
	if (candidate >= q->addr && candidate < q->endaddr)
	  covered = true;
      if (!covered)
	gap = candidate;
    }
  ASSERT_NE (gap, 0u);
  EXPECT_EQ (exec_ops.to_xfer_partial (&exec_ops, TARGET_OBJECT_MEMORY,
				       nullptr, buf, nullptr, gap, 4, &moved),
	     TARGET_XFER_EOF);
  EXPECT_EQ (target_memory_read (gap, buf, 4), -1);
  /* Other objects are not the executable's.  */
  EXPECT_EQ (exec_ops.to_xfer_partial (&exec_ops, TARGET_OBJECT_AUXV, nullptr,
				       buf, nullptr, 0, 4, &moved),
	     TARGET_XFER_E_IO);
}

TEST_F (ExecTargetTest, InfoFilesListsTheSections)
{
  attach ();
  current_program_space->ebfd = abfd;
  std::string out = test_command ("info files");

  std::string start = command_output ("objdump -f " + fixture);
  size_t at = start.find ("start address 0x");
  ASSERT_NE (at, std::string::npos);
  CORE_ADDR entry = std::stoull (start.substr (at + 14), nullptr, 16);

  std::string expected = "Local exec file:\n\t`" + fixture
			 + "', file type elf64-x86-64.\n\tEntry point: "
			 + address_hex_text_full (entry) + "\n";
  /* Addresses are as wide as the current architecture's.  */
  int width = kezarch_addr_bit (target_kezarch ()) <= 32 ? 8 : 16;
  for (const header_section &s : objdump_alloc_sections ())
    expected += std::string ("\t") + hex_string_custom (s.vma, width) + " - "
		+ hex_string_custom (s.vma + s.size, width) + " is " + s.name
		+ "\n";
  EXPECT_EQ (out, expected);

  /* A library's sections name their file.  */
  const struct target_section *text = find (".text");
  add_target_sections (&library_key, (struct target_section *) text,
		       (struct target_section *) text + 1);
  struct bfd *other = bfd_openr (fixture.c_str (), nullptr);
  ASSERT_TRUE (bfd_check_format (other, bfd_object));
  current_program_space->ebfd = other;
  out = test_command ("info files");
  EXPECT_NE (out.find (" is .text in " + fixture + "\n"), std::string::npos)
    << out;
  current_program_space->ebfd = nullptr;
  bfd_close (other);
}

TEST_F (ExecTargetTest, SectionCommandMovesASection)
{
  EXPECT_EQ (test_command ("section"),
	     "Must specify section name and its virtual address");
  attach ();
  EXPECT_EQ (test_command ("section .tex 0x1"), "Section .tex not found");
  std::string long_name (120, 's');
  EXPECT_EQ (test_command (("section " + long_name + " 0x1").c_str ()),
	     "Section " + long_name.substr (0, 99) + " not found");

  std::map<CORE_ADDR, kez_byte> oracle = objdump_contents (".text");
  const struct target_section *text = find (".text");
  CORE_ADDR size = text->endaddr - text->addr;
  EXPECT_EQ (test_command ("section .text 0x10000"), "");
  kez_byte buf[4];
  ASSERT_EQ (target_memory_read (0x10000, buf, 4), 0);
  EXPECT_EQ (buf[0], oracle[text->addr]);
  EXPECT_EQ (buf[3], oracle[text->addr + 3]);
  ASSERT_EQ (target_memory_read (0x10000 + size - 1, buf, 1), 0);
  EXPECT_EQ (target_memory_read (0x10000 + size, buf, 1), -1);
}

TEST_F (ExecTargetTest, RemovingTheLastEntriesUnpushesTheTarget)
{
  attach ();
  const struct target_section *data = find (".data");
  add_target_sections (&library_key, (struct target_section *) data,
		       (struct target_section *) data + 1);
  size_t count = current_program_space->target_sections->sections_end
		 - current_program_space->target_sections->sections;
  EXPECT_EQ (count, (size_t) (sections_end - sections) + 1);
  /* The library goes; the executable keeps the target.  */
  remove_target_sections (&library_key);
  EXPECT_EQ (test_target::stack_names (), "exec None");
  remove_target_sections (&owner_key);
  EXPECT_EQ (test_target::stack_names (), "None");
  /* Closing the target freed the emptied tables.  */
  EXPECT_EQ (current_program_space->target_sections, nullptr);
}

TEST_F (ExecTargetTest, ReadOnlyMemoryOfTheExecutable)
{
  attach ();
  current_program_space->ebfd = abfd;
  std::map<CORE_ADDR, kez_byte> oracle = objdump_contents (".rodata");
  const struct target_section *rodata = find (".rodata");
  const struct target_section *data = find (".data");
  kez_byte buf[8];
  ULONGEST moved = 0;
  EXPECT_EQ (exec_read_partial_read_only (buf, rodata->addr, 8, &moved),
	     TARGET_XFER_OK);
  EXPECT_EQ (moved, 8u);
  EXPECT_EQ (buf[5], oracle[rodata->addr + 5]);
  EXPECT_EQ (exec_read_partial_read_only (buf, data->addr, 8, &moved),
	     TARGET_XFER_E_IO);

  /* Trace frames see read-only memory and nothing else.  */
  EXPECT_EQ (
    section_table_read_available_memory (buf, rodata->addr - 4, 8, &moved),
    rodata[-1].endaddr == rodata->addr
	&& (bfd_section_flags (rodata[-1].the_bfd_section) & SEC_READONLY)
      ? TARGET_XFER_OK
      : TARGET_XFER_UNAVAILABLE);
  EXPECT_EQ (section_table_read_available_memory (buf, data->addr, 8, &moved),
	     TARGET_XFER_UNAVAILABLE);
  EXPECT_EQ (moved, 8u);

  /* With trust-readonly-sections a process's memory is not asked for
     read-only sections.  */
  test_target::push ();
  trust_readonly_sections = 1;
  ASSERT_EQ (target_memory_read (rodata->addr, buf, 8), 0);
  EXPECT_TRUE (test_target::get ().requests.empty ());
  trust_readonly_sections = 0;
  EXPECT_EQ (target_memory_read (rodata->addr, buf, 8), -1);
  EXPECT_FALSE (test_target::get ().requests.empty ());
}

/* With "set write on" the executable is opened for update: memory written
   through the executable target lands in the file.  */
TEST_F (ExecTargetTest, WriteSettingOpensTheExecutableForUpdate)
{
  char copy[] = "/tmp/kez-exec-write-XXXXXX";
  int fd = mkstemp (copy);
  ASSERT_GE (fd, 0);
  close (fd);
  ASSERT_EQ (system (("cp " + fixture + " " + copy).c_str ()), 0);

  const struct target_section *data = find (".data");
  ASSERT_NE (data, nullptr);
  CORE_ADDR where = data->addr;
  const kez_byte patch[] = { 0x5a, 0xa5, 0x3c };

  struct outcome
  {
    int write;
    int written;
  };
  const struct outcome cases[] = { { 0, -1 }, { 1, 0 } };
  for (const struct outcome &c : cases)
    {
      write_files = c.write;
      exec_file_attach (copy, 0);
      ASSERT_NE (current_program_space->ebfd, nullptr);
      EXPECT_EQ (target_memory_write (where, patch, sizeof patch), c.written)
	<< "write " << c.write;
      exec_file_attach (nullptr, 0);
    }
  write_files = 0;

  /* The bytes are in the file once it is closed.  */
  struct bfd *reread = bfd_openr (copy, nullptr);
  ASSERT_NE (reread, nullptr);
  ASSERT_TRUE (bfd_check_format (reread, bfd_object));
  asection *sect = bfd_get_section_by_name (reread, ".data");
  ASSERT_NE (sect, nullptr);
  kez_byte buf[sizeof patch];
  ASSERT_TRUE (bfd_get_section_contents (reread, sect, buf, 0, sizeof buf));
  EXPECT_EQ (memcmp (buf, patch, sizeof patch), 0);
  bfd_close (reread);
  unlink (copy);
}

TEST_F (ExecTargetTest, FileNamesThatCannotBeAttached)
{
  EXPECT_EQ (test_command ("exec-file -x"),
	     "No executable file name was specified");
  EXPECT_EQ (test_command ("exec-file /nonexistent/prog"),
	     "/nonexistent/prog: No such file or directory.");
  EXPECT_EQ (test_command ("show write"),
	     "Writing into executable and core files is off.\n");
}

} // namespace
