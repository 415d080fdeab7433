/* Call-frame information: the rules at every instruction of fixture
   programs against readelf's interpretation, unwinding the stack a
   fixture recorded of itself, and mutated tables.  */

#include "test-arch.h"
#include "test-target.h"
#include "amd64-tdep.h"
#include "block.h"
#include "dwarf2.h"
#include "dwarf2-frame.h"
#include "dwarf2loc.h"
#include "dwarf2read.h"
#include "keztypes.h"
#include "symbol.h"
#include "symtab.h"
#include "exceptions.h"
#include "findvar.h"
#include "frame.h"
#include "frame-unwind.h"
#include "expression.h"
#include "inferior.h"
#include "language.h"
#include "value.h"
#include "minsyms.h"
#include "objfiles.h"
#include "regcache.h"
#include "symfile.h"
#include "utils.h"
#include "common/thread-identity.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace
{

#define OP(x) ((kez_byte) (x))

std::string
fixture (const std::string &name)
{
  return std::string (KEZ_CFI_FIXTURES) + "/cfi-" + name;
}

std::string
file_text (const std::string &path)
{
  std::ifstream in (path);
  std::stringstream text;
  text << in.rdbuf ();
  return text.str ();
}

/* One row of readelf's table: from LOC on, the CFA and the rule of each
   named column.  */
struct cfi_row
{
  CORE_ADDR loc;
  std::string cfa;
  std::map<std::string, std::string> rules;
};

struct cfi_fde
{
  CORE_ADDR begin, end;
  bool debug_frame;
  std::vector<cfi_row> rows;
};

std::vector<std::string>
split_words (const std::string &line)
{
  std::istringstream in (line);
  std::vector<std::string> words;
  std::string w;
  while (in >> w)
    words.push_back (w);
  return words;
}

/* The FDEs of readelf --debug-dump=frames-interp; an FDE without rows of
   its own takes its CIE's.  */
std::vector<cfi_fde>
parse_frames (const std::string &text)
{
  static const std::regex cie_re ("^([0-9a-f]+) [0-9a-f]+ [0-9a-f]+ CIE");
  static const std::regex fde_re ("^[0-9a-f]+ [0-9a-f]+ [0-9a-f]+ FDE "
				  "cie=([0-9a-f]+) pc=([0-9a-f]+)\\.\\."
				  "([0-9a-f]+)");
  static const std::regex row_re ("^([0-9a-f]{16}) ");
  std::vector<cfi_fde> fdes;
  std::map<std::pair<bool, std::string>, std::vector<cfi_row>> cies;
  std::istringstream in (text);
  std::string line;
  bool debug_frame = false;
  std::vector<std::string> columns;
  std::vector<cfi_row> *rows = nullptr;
  std::smatch m;
  while (std::getline (in, line))
    {
      if (line.find ("ZERO terminator") != std::string::npos)
	rows = nullptr;
      else if (line.find ("Contents of the .debug_frame section") == 0)
	debug_frame = true;
      else if (line.find ("Contents of the .eh_frame section") == 0)
	debug_frame = false;
      else if (std::regex_search (line, m, cie_re))
	{
	  rows = &cies[{ debug_frame, m[1] }];
	  columns.clear ();
	}
      else if (std::regex_search (line, m, fde_re))
	{
	  cfi_fde f;
	  f.begin = std::stoull (m[2], nullptr, 16);
	  f.end = std::stoull (m[3], nullptr, 16);
	  f.debug_frame = debug_frame;
	  /* The CIE's rows apply until the FDE says more.  */
	  auto cie = cies.find ({ debug_frame, m[1] });
	  if (cie != cies.end () && !cie->second.empty ())
	    {
	      cfi_row r = cie->second.back ();
	      r.loc = f.begin;
	      f.rows.push_back (r);
	    }
	  fdes.push_back (f);
	  rows = &fdes.back ().rows;
	  columns.clear ();
	}
      else if (line.find ("   LOC") == 0)
	{
	  columns = split_words (line);
	  if (rows != nullptr && rows == &fdes.back ().rows)
	    rows->clear ();
	}
      else if (rows != nullptr && !columns.empty ()
	       && std::regex_search (line, m, row_re))
	{
	  std::vector<std::string> words = split_words (line);
	  cfi_row r;
	  r.loc = std::stoull (words[0], nullptr, 16);
	  r.cfa = words.size () > 1 ? words[1] : "";
	  for (size_t i = 2; i < words.size () && i < columns.size (); i++)
	    r.rules[columns[i]] = words[i];
	  rows->push_back (r);
	}
    }
  return fdes;
}

/* The instruction addresses of objdump's listing.  */
std::vector<CORE_ADDR>
instruction_addresses (const std::string &text)
{
  static const std::regex insn_re ("^ +([0-9a-f]+):\t");
  std::vector<CORE_ADDR> addrs;
  std::istringstream in (text);
  std::string line;
  std::smatch m;
  while (std::getline (in, line))
    if (std::regex_search (line, m, insn_re))
      addrs.push_back (std::stoull (m[1], nullptr, 16));
  return addrs;
}

int
dwarf_number (const std::string &name)
{
  static const std::map<std::string, int> numbers = {
    { "rax", 0 },  { "rdx", 1 },  { "rcx", 2 },	 { "rbx", 3 },	{ "rsi", 4 },
    { "rdi", 5 },  { "rbp", 6 },  { "rsp", 7 },	 { "r8", 8 },	{ "r9", 9 },
    { "r10", 10 }, { "r11", 11 }, { "r12", 12 }, { "r13", 13 }, { "r14", 14 },
    { "r15", 15 }, { "ra", 16 },
  };
  auto it = numbers.find (name);
  return it == numbers.end () ? -1 : it->second;
}

const CORE_ADDR test_rsp = 0x7f0000;
const CORE_ADDR test_rbp = 0x7f8000;

uint64_t
own_value (int regnum)
{
  return 0x5100 + regnum;
}

class Dwarf2FrameTest : public ::testing::Test
{
protected:
  void
  SetUp () override
  {
    test_arch::setup ();
    arch = test_find_arch ("i386:x86-64", KEZ_OSABI_CYGWIN);
    ASSERT_NE (arch, nullptr);
    test_target::spaces_setup ();
    test_target::push ();
    pushed = true;
    set_target_kezarch (arch);
    inferior_ptid = thread;
    reinit_frame_cache ();
  }

  void
  TearDown () override
  {
    reinit_frame_cache ();
    if (objfile != nullptr)
      free_objfile (objfile);
    invalidate_all_regcaches ();
    inferior_ptid = null_ptid;
    if (pushed)
      test_target::pop ();
  }

  void
  load (const std::string &path)
  {
    if (objfile != nullptr)
      {
	reinit_frame_cache ();
	free_objfile (objfile);
	objfile = nullptr;
      }
    std::string message;
    test_run_caught (
      [&] () {
	objfile = symbol_file_add_by_name (path.c_str (), 0, nullptr, 0);
      },
      &message);
    ASSERT_EQ (message, "");
    ASSERT_NE (objfile, nullptr);
    /* The fixtures are x86-64 programs of this machine: they get the
       64-bit architecture whatever OS/ABI handlers this build has.  */
    ASSERT_NE (objfile->per_bfd, nullptr);
    objfile->per_bfd->arch = arch;

    /* The image as the process has it.  */
    struct bfd *abfd = objfile->obfd;
    for (asection *sect = abfd->sections; sect != nullptr; sect = sect->next)
      {
	if ((sect->flags & SEC_ALLOC) == 0
	    || (sect->flags & SEC_HAS_CONTENTS) == 0)
	  continue;
	std::vector<kez_byte> bytes (bfd_section_size (sect));
	ASSERT_TRUE (bfd_get_section_contents (abfd, sect, bytes.data (), 0,
					       bytes.size ()));
	for (size_t i = 0; i < bytes.size (); i++)
	  test_target::get ().memory[bfd_section_vma (sect) + i] = bytes[i];
      }
  }

  /* The innermost frame with the given raw registers (by DWARF number;
     the others hold their own values).  */
  struct stack_frame *
  frame_with (const std::map<int, uint64_t> &dwarf_regs)
  {
    reinit_frame_cache ();
    invalidate_regcaches_for_ptid (thread);
    struct regcache *cache = current_thread_regcache ();
    kez_byte buf[16] = { 0 };
    for (int i = 0; i < 24; i++)
      {
	unsigned_to_bytes (buf, 8, BFD_ENDIAN_LITTLE, own_value (i));
	regcache_raw_supply (cache, i, buf);
      }
    for (const auto &r : dwarf_regs)
      {
	unsigned_to_bytes (buf, 8, BFD_ENDIAN_LITTLE, r.second);
	regcache_raw_supply (cache, amd64_dwarf_to_regnum (arch, r.first),
			     buf);
      }
    return frame_current ();
  }

  /* Compare the cache at every instruction of every FDE with readelf's
     rows.  */
  void
  check_every_instruction (const std::string &variant)
  {
    SCOPED_TRACE (variant);
    load (fixture (variant));
    std::vector<cfi_fde> fdes
      = parse_frames (file_text (fixture (variant) + ".frames"));
    std::vector<CORE_ADDR> insns
      = instruction_addresses (file_text (fixture (variant) + ".dump"));
    ASSERT_FALSE (fdes.empty ());
    ASSERT_FALSE (insns.empty ());
    int checked = 0;
    for (const cfi_fde &fde : fdes)
      {
	/* Another section's entry for the same code wins.  */
	bool shadowed = false;
	for (const cfi_fde &other : fdes)
	  if (other.debug_frame && !fde.debug_frame
	      && other.begin == fde.begin)
	    shadowed = true;
	if (shadowed || fde.rows.empty ())
	  continue;
	for (CORE_ADDR pc : insns)
	  {
	    if (pc < fde.begin || pc >= fde.end)
	      continue;
	    const cfi_row *row = nullptr;
	    for (const cfi_row &r : fde.rows)
	      if (r.loc <= pc)
		row = &r;
	    ASSERT_NE (row, nullptr);
	    check_row (pc, *row);
	    checked++;
	  }
      }
    EXPECT_GT (checked, 50);
  }

  void
  check_row (CORE_ADDR pc, const cfi_row &row)
  {
    SCOPED_TRACE (hex_string ((LONGEST) pc));
    struct stack_frame *frame
      = frame_with ({ { 16, pc }, { 7, test_rsp }, { 6, test_rbp } });
    struct dwarf2_frame_cache *cache = nullptr;
    void *slot = nullptr;
    CORE_ADDR start = pc;
    ASSERT_NE (dwarf2_frame_find_fde (&start, nullptr), nullptr);
    std::string message;
    test_run_caught ([&] () { cache = dwarf2_frame_cache (frame, &slot); },
		     &message);
    ASSERT_EQ (message, "");
    ASSERT_NE (cache, nullptr);

    static const std::regex cfa_re ("^([a-z0-9]+)([+-][0-9]+)$");
    std::smatch m;
    if (std::regex_search (row.cfa, m, cfa_re))
      {
	int base = dwarf_number (m[1]);
	uint64_t value = base == 7 ? test_rsp
			 : base == 6
			   ? test_rbp
			   : own_value (amd64_dwarf_to_regnum (arch, base));
	EXPECT_EQ (cache->cfa, value + std::stoll (m[2])) << row.cfa;
      }
    else
      {
	EXPECT_EQ (row.cfa, "exp");
      }

    for (const auto &rule : row.rules)
      {
	int dwarf = dwarf_number (rule.first);
	ASSERT_GE (dwarf, 0) << rule.first;
	const struct frame_reg_rule &got
	  = cache->reg[amd64_dwarf_to_regnum (arch, dwarf)];
	if (rule.second == "u")
	  {
	    EXPECT_TRUE (got.how == REG_UNSPECIFIED || got.how == REG_UNDEFINED
			 || got.how == REG_SAME_VALUE || got.how == REG_CFA
			 || got.how == REG_SAVED_REG)
	      << rule.first << " " << got.how;
	    if (dwarf == 16)
	      {
		EXPECT_TRUE (cache->undefined_retaddr
			     || got.how != REG_UNDEFINED);
	      }
	  }
	else if (rule.second[0] == 'c')
	  {
	    EXPECT_EQ (got.how, REG_SAVED_OFFSET) << rule.first;
	    EXPECT_EQ (got.loc.offset, std::stoll (rule.second.substr (1)))
	      << rule.first;
	  }
	else
	  ADD_FAILURE () << "rule " << rule.second << " of " << rule.first;
      }
  }

  const struct ptid thread = { 72, 72, 0 };
  struct kezarch *arch = nullptr;
  struct objfile *objfile = nullptr;
  bool pushed = false;
};

TEST_F (Dwarf2FrameTest, RulesAtEveryInstructionMatchReadelf)
{
  for (const char *variant :
       { "O0", "O2", "O2-fp", "O2-omit-fp", "debug-frame", "pie", "eh" })
    check_every_instruction (variant);
}

TEST_F (Dwarf2FrameTest, TablesOfBothSectionsAreSortedAndFound)
{
  load (fixture ("debug-frame"));
  const struct fde_table *table = cfi_objfile_fde_table (objfile);
  ASSERT_NE (table, nullptr);
  ASSERT_GT (table->num_entries, 3);
  bool debug_frame_seen = false;
  for (int i = 0; i < table->num_entries; i++)
    {
      if (i > 0)
	{
	  EXPECT_LT (table->entries[i - 1]->initial_location,
		     table->entries[i]->initial_location);
	}
      EXPECT_GT (table->entries[i]->address_range, 0u);
      if (!table->entries[i]->eh_frame_p)
	debug_frame_seen = true;
    }
  EXPECT_TRUE (debug_frame_seen);

  /* The address inside an FDE finds it and moves to its start; the end
     is outside.  */
  struct frame_fde *last = table->entries[table->num_entries - 1];
  CORE_ADDR pc = last->initial_location + last->address_range - 1;
  CORE_ADDR offset = 1;
  EXPECT_EQ (dwarf2_frame_find_fde (&pc, &offset), last);
  EXPECT_EQ (pc, last->initial_location);
  EXPECT_EQ (offset, 0u);
  pc = last->initial_location + last->address_range;
  EXPECT_EQ (dwarf2_frame_find_fde (&pc, nullptr), nullptr);
  pc = 0x10;
  EXPECT_EQ (dwarf2_frame_find_fde (&pc, nullptr), nullptr);
}

/* What dwarf2_frame_find_fde gives at every byte of the text of the
   loaded object file and a little around it.  */
std::vector<std::string>
fde_answers (struct objfile *objfile)
{
  asection *text = bfd_get_section_by_name (objfile->obfd, ".text");
  EXPECT_NE (text, nullptr);
  std::vector<std::string> answers;
  if (text == nullptr)
    return answers;
  CORE_ADDR lo = bfd_section_vma (text) - 16;
  CORE_ADDR hi = bfd_section_vma (text) + bfd_section_size (text) + 16;
  for (CORE_ADDR at = lo; at < hi; at++)
    {
      CORE_ADDR pc = at;
      CORE_ADDR offset = 1;
      struct frame_fde *fde = dwarf2_frame_find_fde (&pc, &offset);
      std::ostringstream line;
      line << std::hex << at << ": ";
      if (fde != nullptr)
	line << pc << " " << offset << " " << fde->initial_location << "+"
	     << fde->address_range << " " << (fde->end - fde->instructions)
	     << " " << fde->cie->cie_pointer << " "
	     << fde->cie->code_alignment_factor << " "
	     << fde->cie->data_alignment_factor << " "
	     << fde->cie->return_address_register << " "
	     << (fde->instructions - fde->cie->unit->dwarf_frame_buffer);
      answers.push_back (line.str ());
    }
  return answers;
}

/* The FDEs found through the search table of .eh_frame_hdr are those of
   the whole table, also when the search table is out of order or names
   the wrong entry.  */
TEST_F (Dwarf2FrameTest, SearchTableFindsWhatTheWholeTableFinds)
{
  for (const char *variant : { "O0", "O2", "O2-omit-fp", "pie", "eh" })
    {
      SCOPED_TRACE (variant);
      std::string original = file_text (fixture (variant));
      ASSERT_FALSE (original.empty ());
      load (fixture (variant));
      asection *hdr = bfd_get_section_by_name (objfile->obfd, ".eh_frame_hdr");
      ASSERT_NE (hdr, nullptr);
      file_ptr hdr_pos = hdr->filepos;
      std::vector<std::string> by_search = fde_answers (objfile);
      cfi_objfile_fde_table (objfile);
      std::vector<std::string> whole = fde_answers (objfile);
      EXPECT_EQ (by_search, whole);
      size_t found = 0;
      for (const std::string &answer : whole)
	found += answer.back () != ' ';
      EXPECT_GT (found, 0u);

      uint32_t count;
      memcpy (&count, original.data () + hdr_pos + 8, 4);
      ASSERT_GE (count, 2u);
      const char *mutations[] = { "swapped starts", "wrong entry" };
      for (const char *mutation : mutations)
	{
	  SCOPED_TRACE (mutation);
	  std::string bytes = original;
	  size_t first = hdr_pos + 12, second = hdr_pos + 20;
	  if (mutation == mutations[0])
	    for (int i = 0; i < 4; i++)
	      std::swap (bytes[first + i], bytes[second + i]);
	  else
	    /* The first start names the second FDE.  */
	    for (int i = 0; i < 4; i++)
	      bytes[first + 4 + i] = bytes[second + 4 + i];
	  std::string path = std::string (KEZ_CFI_FIXTURES) + "/search-table-"
			     + std::to_string (getpid ());
	  {
	    std::ofstream out (path, std::ios::binary);
	    out << bytes;
	  }
	  load (path);
	  std::vector<std::string> answers = fde_answers (objfile);
	  remove (path.c_str ());
	  EXPECT_EQ (answers, whole);
	}
    }
}

/* The fixture's own stack, recorded at the entry of snapshot.  */
struct stack_image
{
  uint64_t regs[17];
  uint64_t base = 0;
  std::vector<kez_byte> bytes;
};

bool
read_image (const std::string &path, stack_image *image)
{
  FILE *f = fopen (path.c_str (), "rb");
  if (f == nullptr)
    return false;
  uint64_t len = 0;
  bool ok = fread (image->regs, sizeof image->regs, 1, f) == 1
	    && fread (&image->base, 8, 1, f) == 1 && fread (&len, 8, 1, f) == 1
	    && len < (1u << 20);
  if (ok)
    {
      image->bytes.resize (len);
      ok = fread (image->bytes.data (), 1, len, f) == len;
    }
  fclose (f);
  return ok;
}

TEST_F (Dwarf2FrameTest, UnwindsTheRecordedStackOfEachBuild)
{
  for (const char *variant :
       { "O0", "O2", "O2-fp", "O2-omit-fp", "debug-frame" })
    {
      SCOPED_TRACE (variant);
      load (fixture (variant));
      stack_image image;
      ASSERT_TRUE (read_image (fixture (variant) + ".img", &image));
      for (size_t i = 0; i < image.bytes.size (); i++)
	test_target::get ().memory[image.base + i] = image.bytes[i];
      std::map<int, uint64_t> regs;
      for (int i = 0; i < 17; i++)
	regs[i] = image.regs[i];

      std::vector<std::string> names;
      std::vector<struct stack_frame *> frames;
      std::string message;
      test_run_caught (
	[&] () {
	  for (struct stack_frame *f = frame_with (regs);
	       f != nullptr && names.size () < 6; f = get_prev_frame (f))
	    {
	      struct bound_minimal_symbol msym
		= minsym_lookup_by_pc (frame_pc_in_block (f));
	      names.push_back (msym.minsym == nullptr
				 ? "??"
				 : minsym_linkage_name (msym.minsym));
	      frames.push_back (f);
	    }
	},
	&message);
      EXPECT_EQ (message, "");
      /* hop tail-calls level3 when optimised: then it shows as a
	 virtual frame found from the call-site information.  */
      EXPECT_EQ (names,
		 (std::vector<std::string>{ "snapshot", "level3", "hop",
					    "level2", "level1", "main" }));
      bool optimised = strcmp (variant, "O0") != 0;
      for (struct stack_frame *f : frames)
	if (frame_level_of (f) == 2 && optimised)
	  {
	    EXPECT_EQ (frame_kind_of (f), TAILCALL_FRAME);
	    EXPECT_TRUE (frame_unwinder_is (f, &tailcall_frame_unwind));
	  }
	else
	  EXPECT_TRUE (frame_unwinder_is (f, &cfi_frame_unwind))
	    << frame_level_of (f);

      /* The CFA of snapshot is the stack pointer before the call, and
	 each frame's identity carries its CFA; a virtual frame shares the
	 stack address of the frame it was tail-called into.  */
      ASSERT_FALSE (frames.empty ());
      EXPECT_EQ (cfi_frame_cfa (frames[0]), image.regs[7] + 8);
      for (size_t i = 1; i < frames.size (); i++)
	if (frame_kind_of (frames[i]) == TAILCALL_FRAME)
	  {
	    EXPECT_EQ (cfi_frame_cfa (frames[i]),
		       cfi_frame_cfa (frames[i - 1]));
	  }
	else
	  EXPECT_GT (cfi_frame_cfa (frames[i]), cfi_frame_cfa (frames[i - 1]));
      /* The caller's stack pointer is the callee's CFA.  */
      if (frames.size () > 1)
	{
	  EXPECT_EQ (frame_register_unsigned (frames[1],
					      amd64_dwarf_to_regnum (arch, 7)),
		     cfi_frame_cfa (frames[0]));
	}
    }
}

/* The variables of the recorded frames, read through their DWARF
   locations: at -O0 the arguments and locals live at offsets from the
   frame base, which is the CFA.  */
TEST_F (Dwarf2FrameTest, VariablesOfTheRecordedFrames)
{
  load (fixture ("O0"));
  stack_image image;
  ASSERT_TRUE (read_image (fixture ("O0") + ".img", &image));
  for (size_t i = 0; i < image.bytes.size (); i++)
    test_target::get ().memory[image.base + i] = image.bytes[i];
  std::map<int, uint64_t> regs;
  for (int i = 0; i < 17; i++)
    regs[i] = image.regs[i];
  language_select (language_c);

  /* main (argc 2) -> level1 (6) -> level2 (7) -> hop (7, 7, 9)
     -> level3 (7, 7, 9).  */
  struct case_row
  {
    int level;
    const char *expr;
    LONGEST value;
  } rows[] = {
    { 1, "a", 7 },    { 1, "b", 7 },	      { 1, "c", 9 },
    { 1, "x", 21 },   { 1, "y", 35 },	      { 1, "z", 63 },
    { 2, "c", 9 },    { 3, "n", 7 },	      { 4, "n", 6 },
    { 5, "argc", 2 }, { 1, "a + c * 2", 25 }, { 1, "&a == &b", 0 },
  };
  for (const case_row &row : rows)
    {
      SCOPED_TRACE (row.expr);
      std::string message;
      LONGEST got = -1;
      test_run_caught (
	[&] () {
	  struct stack_frame *f = frame_with (regs);
	  for (int i = 0; i < row.level && f != nullptr; i++)
	    f = get_prev_frame (f);
	  ASSERT_NE (f, nullptr);
	  frame_select (f);
	  got = value_to_long (parse_and_eval (row.expr));
	},
	&message);
      EXPECT_EQ (message, "");
      EXPECT_EQ (got, row.value);
    }

  /* The symbols behind them have computed locations of the DWARF
     reader, and their addresses lie in the recorded stack.  */
  std::string message;
  test_run_caught (
    [&] () {
      struct stack_frame *f = frame_with (regs);
      f = get_prev_frame (f);
      ASSERT_NE (f, nullptr);
      frame_select (f);
      EXPECT_EQ (value_to_long (parse_and_eval ("x")), 21);
      struct value *v = parse_and_eval ("&x");
      CORE_ADDR addr = value_to_address (v);
      EXPECT_GE (addr, image.base);
      EXPECT_LT (addr, image.base + image.bytes.size ());
      /* Writing goes to the program's memory.  */
      parse_and_eval ("x = 1000");
      kez_byte buf[8];
      for (int i = 0; i < 8; i++)
	buf[i] = test_target::get ().memory[addr + i];
      EXPECT_EQ (bytes_to_signed (buf, 8, BFD_ENDIAN_LITTLE), 1000);
    },
    &message);
  EXPECT_EQ (message, "");
}

/* Optimised code: arguments whose registers were reused are found from
   their values at function entry, through the call sites of the callers
   (and of the function that tail-called the innermost one).  */
TEST_F (Dwarf2FrameTest, EntryValuesThroughCallSites)
{
  for (const char *variant : { "O2", "O2-omit-fp" })
    {
      SCOPED_TRACE (variant);
      load (fixture (variant));
      stack_image image;
      ASSERT_TRUE (read_image (fixture (variant) + ".img", &image));
      for (size_t i = 0; i < image.bytes.size (); i++)
	test_target::get ().memory[image.base + i] = image.bytes[i];
      std::map<int, uint64_t> regs;
      for (int i = 0; i < 17; i++)
	regs[i] = image.regs[i];
      language_select (language_c);

      /* The call of hop passes b (a volatile load) without a value at
	 the call: b is optimized out at entry and after.  */
      const char *names[] = { "a", "b", "c" };
      const LONGEST entry[] = { 7, -1, 9 };
      for (int i = 0; i < 3; i++)
	{
	  std::string message;
	  LONGEST got = -1, at_entry = -1;
	  bool lost = false;
	  test_run_caught (
	    [&] () {
	      struct stack_frame *f = get_prev_frame (frame_with (regs));
	      ASSERT_NE (f, nullptr);
	      frame_select (f);
	      const struct block *b = get_frame_block (f, nullptr);
	      struct symbol *sym
		= lookup_symbol (names[i], b, VAR_DOMAIN, nullptr);
	      ASSERT_NE (sym, nullptr);
	      const struct symbol_location_ops *ops
		= SYMBOL_IMPL (sym).ops_computed;
	      ASSERT_NE (ops, nullptr);
	      struct value *v = ops->read_variable_at_entry (sym, f);
	      struct value *now = parse_and_eval (names[i]);
	      lost = value_optimized_out (v) && value_optimized_out (now);
	      if (!lost)
		{
		  at_entry = value_to_long (v);
		  got = value_to_long (now);
		}
	    },
	    &message);
	  EXPECT_EQ (lost, entry[i] == -1) << names[i];
	  EXPECT_EQ (message, "") << names[i];
	  EXPECT_EQ (at_entry, entry[i]) << names[i];
	  EXPECT_EQ (got, entry[i]) << names[i];
	}
    }
}

/* Location expressions of every kind evaluated in a recorded frame, with
   the unit of a real symbol.  */
TEST_F (Dwarf2FrameTest, LocationKindsAsValues)
{
  load (fixture ("O0"));
  stack_image image;
  ASSERT_TRUE (read_image (fixture ("O0") + ".img", &image));
  for (size_t i = 0; i < image.bytes.size (); i++)
    test_target::get ().memory[image.base + i] = image.bytes[i];
  std::map<int, uint64_t> regs;
  for (int i = 0; i < 17; i++)
    regs[i] = image.regs[i];
  regs[0] = 0x1122334455667788;
  language_select (language_c);

  std::string message;
  test_run_caught (
    [&] () {
      struct stack_frame *f = get_prev_frame (frame_with (regs));
      ASSERT_NE (f, nullptr);
      frame_select (f);
      const struct block *b = get_frame_block (f, nullptr);
      struct symbol *sym = lookup_symbol ("x", b, VAR_DOMAIN, nullptr);
      ASSERT_NE (sym, nullptr);
      ASSERT_EQ (SYMBOL_IMPL (sym).ops_computed, &locexpr_symbol_ops);
      struct locexpr_baton *baton = (struct locexpr_baton *) sym->aux_value;
      struct dwarf2_per_cu_data *per_cu = baton->per_cu;
      struct type *lt = SYMBOL_TYPE (sym);
      struct type *i16 = builtin_type (arch)->int16_type;
      struct type *i32 = builtin_type (arch)->int32_type;
      auto eval = [&] (std::vector<kez_byte> e, struct type *t,
		       struct stack_frame *frame = nullptr) {
	static std::vector<std::vector<kez_byte>> keep;
	keep.push_back (e);
	return evaluate_location_expression (t, frame ? frame : f,
					     keep.back ().data (),
					     keep.back ().size (), per_cu);
      };

      /* The symbol's own location reads the local.  */
      EXPECT_EQ (
	value_to_long (eval (
	  std::vector<kez_byte> (baton->data, baton->data + baton->size), lt)),
	21);
      /* A value on the stack as a shorter type takes its low bytes.  */
      EXPECT_EQ (
	value_to_long (eval ({ OP (DW_OP_lit0 + 5), DW_OP_stack_value }, i16)),
	5);
      /* A literal.  */
      EXPECT_EQ (value_to_long (eval (
		   { DW_OP_implicit_value, 4, 0x78, 0x56, 0x34, 0x12 }, i32)),
		 0x12345678);
      /* A register of the frame: rax is not saved by level3, so its value
       is the innermost one.  */
      EXPECT_EQ ((ULONGEST) value_to_long (eval ({ DW_OP_reg0 }, lt)),
		 0x1122334455667788u);
      /* A register's low half and an empty piece: readable bits, but
       optimized out as a whole.  */
      struct value *v
	= eval ({ DW_OP_reg0, DW_OP_piece, 4, DW_OP_piece, 4 }, lt);
      EXPECT_TRUE (value_optimized_out (v));
      EXPECT_TRUE (value_bits_are_valid (v, 0, 32));
      EXPECT_FALSE (value_bits_are_valid (v, 32, 32));
      /* Two halves from different places.  */
      v = eval ({ DW_OP_reg0, DW_OP_piece, 4, OP (DW_OP_lit0 + 9),
		  DW_OP_stack_value, DW_OP_piece, 4 },
		lt);
      EXPECT_EQ ((ULONGEST) value_to_long (v), 0x0000000955667788u);
      /* An implicit pointer piece is neither read nor optimized out.  */
      v = eval ({ OP (DW_OP_lit0 + 1), DW_OP_stack_value, DW_OP_piece, 4,
		  DW_OP_GNU_implicit_pointer, 0, 0, 0, 0, 0, DW_OP_piece, 4 },
		lt);
      EXPECT_FALSE (value_optimized_out (v));
      EXPECT_TRUE (value_bits_are_synthetic_pointer (v, 32, 32));
      EXPECT_FALSE (value_bits_are_synthetic_pointer (v, 0, 32));
      /* Memory: the frame base plus an offset, as a lazy memory value.  */
      v = eval ({ DW_OP_call_frame_cfa }, lt);
      EXPECT_EQ (value_lval_const (v), lval_memory);
      EXPECT_EQ (value_location_address (v), cfi_frame_cfa (f));
      /* Pieces whose size does not count in bits (2^61 bytes) or is not a
       signed number of bits (2^63 + 64): the value's bits come from the
       first.  */
      EXPECT_EQ (value_to_long (eval ({ OP (DW_OP_lit0 + 5), DW_OP_stack_value,
					DW_OP_piece, 0x80, 0x80, 0x80, 0x80,
					0x80, 0x80, 0x80, 0x80, 0x20 },
				      i32)),
		 5);
      EXPECT_EQ (
	value_to_long (eval ({ OP (DW_OP_lit0 + 5), DW_OP_stack_value,
			       DW_OP_bit_piece, 0xc0, 0x80, 0x80, 0x80, 0x80,
			       0x80, 0x80, 0x80, 0x80, 0x01, 0 },
			     i32)),
	5);
      /* Nothing at all: optimized out.  */
      EXPECT_TRUE (value_optimized_out (eval ({}, lt)));
      EXPECT_TRUE (value_optimized_out (eval ({ DW_OP_piece, 8 }, lt)));
      /* Not needing a frame: an address; needing one: a register.  */
      const kez_byte addr_expr[]
	= { DW_OP_addr, 0, 0x10, 0x40, 0, 0, 0, 0, 0 };
      EXPECT_EQ (location_needs_frame (addr_expr, sizeof addr_expr, per_cu),
		 0);
      const kez_byte reg_expr[] = { DW_OP_reg0 };
      EXPECT_EQ (location_needs_frame (reg_expr, 1, per_cu), 1);
      const kez_byte fb_expr[] = { DW_OP_fbreg, 0x70 };
      EXPECT_EQ (location_needs_frame (fb_expr, 2, per_cu), 1);
      EXPECT_EQ (locexpr_symbol_ops.read_needs_frame (sym), 1);
    },
    &message);
  EXPECT_EQ (message, "");

  /* Errors of the expression reach the caller.  */
  const std::pair<std::vector<kez_byte>, const char *> errors[] = {
    { { OP (DW_OP_lit0 + 1), DW_OP_stack_value, DW_OP_piece, 2 },
      "access outside bounds of object referenced via synthetic pointer" },
    { { DW_OP_regx, 0x7f }, "Unable to access DWARF register number 127" },
    { { DW_OP_lit0, DW_OP_lit0, DW_OP_div }, "Division by zero" },
    /* DWARF register 33 is st0, which holds no address.  */
    { { DW_OP_bregx, 33, 0, DW_OP_stack_value },
      "value has been optimized out" },
  };
  for (const auto &e : errors)
    {
      test_run_caught (
	[&] () {
	  struct stack_frame *f = get_prev_frame (frame_with (regs));
	  const struct block *b = get_frame_block (f, nullptr);
	  struct symbol *sym = lookup_symbol ("x", b, VAR_DOMAIN, nullptr);
	  struct locexpr_baton *baton
	    = (struct locexpr_baton *) sym->aux_value;
	  evaluate_location_expression (SYMBOL_TYPE (sym), f, e.first.data (),
					e.first.size (), baton->per_cu);
	},
	&message);
      EXPECT_EQ (message, e.second);
    }
}

/* Call-frame programs of malformed entries: a restore in the CIE's own
   program, where there is no initial rule yet, and factors whose
   product with the data alignment factor wraps around.  */
TEST (CallFramePrograms, MalformedInstructionsGiveRules)
{
  test_arch::setup ();
  struct kezarch *arch = test_find_arch ("i386:x86-64", KEZ_OSABI_CYGWIN);
  ASSERT_NE (arch, nullptr);
  struct frame_comp_unit unit
  {
  };
  struct frame_cie cie
  {
  };
  cie.unit = &unit;
  struct frame_fde fde
  {
  };
  fde.cie = &cie;
  fde.eh_frame_p = 1;
  const ULONGEST big = 0x1234567890abcdefULL;
  struct case_row
  {
    const char *what;
    std::vector<kez_byte> program;
    /* Run as the CIE's program (no initial rules yet).  */
    bool in_cie;
    ULONGEST column;
    enum dwarf2_frame_reg_rule how;
    LONGEST offset;
    /* The CFA offset afterwards, when the rule is about the CFA.  */
    bool cfa;
  } rows[] = {
    { "restore in the CIE", { 0xc3 }, true, 3, REG_UNSPECIFIED, 0, false },
    { "restore_extended in the CIE",
      { DW_CFA_restore_extended, 12 },
      true,
      12,
      REG_UNSPECIFIED,
      0,
      false },
    { "offset",
      { 0x83, 0xef, 0x9b, 0xaf, 0x85, 0x89, 0xcf, 0x95, 0x9a, 0x12 },
      false,
      3,
      REG_SAVED_OFFSET,
      (LONGEST) (big * (ULONGEST) -8),
      false },
    { "offset_extended_sf",
      { DW_CFA_offset_extended_sf, 3, 0xef, 0x9b, 0xaf, 0x85, 0x89, 0xcf, 0x95,
	0x9a, 0x12 },
      false,
      3,
      REG_SAVED_OFFSET,
      (LONGEST) (big * (ULONGEST) -8),
      false },
    { "val_offset",
      { DW_CFA_val_offset, 3, 0xef, 0x9b, 0xaf, 0x85, 0x89, 0xcf, 0x95, 0x9a,
	0x12 },
      false,
      3,
      REG_SAVED_VAL_OFFSET,
      (LONGEST) (big * (ULONGEST) -8),
      false },
    { "def_cfa_sf",
      { DW_CFA_def_cfa_sf, 7, 0xef, 0x9b, 0xaf, 0x85, 0x89, 0xcf, 0x95, 0x9a,
	0x12 },
      false,
      0,
      REG_UNSPECIFIED,
      (LONGEST) (big * (ULONGEST) -8),
      true },
    { "def_cfa_offset_sf",
      { DW_CFA_def_cfa_offset_sf, 0xef, 0x9b, 0xaf, 0x85, 0x89, 0xcf, 0x95,
	0x9a, 0x12 },
      false,
      0,
      REG_UNSPECIFIED,
      (LONGEST) (big * (ULONGEST) -8),
      true },
  };
  for (const case_row &row : rows)
    {
      struct frame_state fs;
      fs.data_align = -8;
      fs.code_align = 1;
      fs.initial_set = !row.in_cie;
      std::string message;
      test_run_caught (
	[&] () {
	  run_cfa_program (&fde, row.program.data (),
			   row.program.data () + row.program.size (), arch, 0,
			   &fs);
	},
	&message);
      EXPECT_EQ (message, "") << row.what;
      if (row.cfa)
	{
	  EXPECT_EQ (fs.regs.cfa_offset, row.offset) << row.what;
	  continue;
	}
      ASSERT_GT (fs.regs.reg.size (), row.column) << row.what;
      EXPECT_EQ (fs.regs.reg[row.column].how, row.how) << row.what;
      if (row.how != REG_UNSPECIFIED)
	{
	  EXPECT_EQ (fs.regs.reg[row.column].loc.offset, row.offset)
	    << row.what;
	}
    }

  /* A program that only remembers keeps 64 saved sets and ends in an
     error at the next, rather than taking memory without end.  */
  for (size_t n : { 64, 65, 5000 })
    {
      std::vector<kez_byte> program (n, DW_CFA_remember_state);
      struct frame_state fs;
      fs.initial_set = 1;
      std::string message;
      test_run_caught (
	[&] () {
	  run_cfa_program (&fde, program.data (),
			   program.data () + program.size (), arch, 0, &fs);
	},
	&message);
      EXPECT_EQ (message,
		 n == 64 ? ""
			 : "bad CFI data; DW_CFA_remember_state nested more "
			   "than 64 deep at 0x0")
	<< n;
    }
}

/* Pointers aligned to the address size of a CIE that claims addresses
   of no bytes.  */
TEST (CallFramePointers, AlignedToNoSizeIsAnError)
{
  const kez_byte section[16] = { 0 };
  struct frame_comp_unit unit
  {
  };
  unit.dwarf_frame_buffer = section;
  unit.dwarf_frame_size = sizeof section;
  for (kez_byte encoding : { 0x50, 0x53, 0x5b })
    {
      unsigned int bytes_read = 0;
      std::string message;
      test_run_caught (
	[&] () {
	  read_encoded_pointer (&unit, encoding, 0, section + 1,
				section + sizeof section, &bytes_read, 0);
	},
	&message);
      EXPECT_EQ (message, "Unsupported address size") << (int) encoding;
    }
}

/* Assigning a register set copies its rules and drops the target's saved
   sets; assigning a set to itself keeps everything, its saved sets too.  */
TEST (CallFrameRegisterSets, AssignmentToItselfKeepsTheSavedSets)
{
  frame_state_regs regs;
  regs.cfa_offset = 16;
  regs.cfa_how = CFA_REG_OFFSET;
  regs.prev = std::make_unique<frame_state_regs> ();
  regs.prev->cfa_offset = 8;
  frame_state_regs &same = regs;
  regs = same;
  ASSERT_NE (regs.prev, nullptr);
  EXPECT_EQ (regs.prev->cfa_offset, 8);
  EXPECT_EQ (regs.cfa_offset, 16);

  frame_state_regs other;
  other = regs;
  EXPECT_EQ (other.cfa_offset, 16);
  EXPECT_EQ (other.cfa_how, CFA_REG_OFFSET);
  EXPECT_EQ (other.prev, nullptr);
}

/* Location-list entries of normal units, decoded from bytes.  */
TEST (DwarfLocationLists, EntriesDecode)
{
  const kez_byte entries[] = {
    /* A range.  */
    0x10,
    0,
    0,
    0,
    0x20,
    0,
    0,
    0,
    /* A base address selection in a 4-byte unit.  */
    0xff,
    0xff,
    0xff,
    0xff,
    0x00,
    0x10,
    0,
    0,
    /* The end.  */
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
  };
  const kez_byte *next = nullptr;
  CORE_ADDR low = 0, high = 0;
  const kez_byte *end = entries + sizeof entries;
  EXPECT_EQ (decode_loclist_entry (entries, end, &next, &low, &high,
				   BFD_ENDIAN_LITTLE, 4, 0),
	     DEBUG_LOC_START_END);
  EXPECT_EQ (low, 0x10u);
  EXPECT_EQ (high, 0x20u);
  EXPECT_EQ (decode_loclist_entry (next, end, &next, &low, &high,
				   BFD_ENDIAN_LITTLE, 4, 0),
	     DEBUG_LOC_BASE_ADDRESS);
  EXPECT_EQ (high, 0x1000u);
  EXPECT_EQ (decode_loclist_entry (next, end, &next, &low, &high,
				   BFD_ENDIAN_LITTLE, 4, 0),
	     DEBUG_LOC_END_OF_LIST);
  EXPECT_EQ (decode_loclist_entry (entries, entries + 7, &next, &low, &high,
				   BFD_ENDIAN_LITTLE, 4, 0),
	     DEBUG_LOC_BUFFER_OVERFLOW);
}

TEST (DwarfLocationLists, CopyBitwise)
{
  struct case_row
  {
    int big_endian;
    int dest_off, src_off, count;
    kez_byte dest_before, src0, src1;
    kez_byte dest_after0, dest_after1;
  } rows[] = {
    /* Whole byte.  */
    { 0, 0, 0, 8, 0x00, 0xa5, 0x00, 0xa5, 0x00 },
    /* Low nibble of the source into the high nibble of the destination,
       numbering bits from the least significant.  */
    { 0, 4, 0, 4, 0x0f, 0x0c, 0x00, 0xcf, 0x00 },
    /* Crossing a byte boundary.  */
    { 0, 6, 4, 6, 0x00, 0xf0, 0x03, 0xc0, 0x0f },
    /* Numbering from the most significant bit.  */
    { 1, 0, 4, 4, 0x0f, 0x0c, 0x00, 0xcf, 0x00 },
  };
  for (const case_row &r : rows)
    {
      kez_byte dest[2] = { r.dest_before, 0 };
      kez_byte src[2] = { r.src0, r.src1 };
      copy_bitwise (dest, r.dest_off, src, r.src_off, r.count, r.big_endian);
      EXPECT_EQ (dest[0], r.dest_after0) << r.dest_off << " " << r.src_off;
      EXPECT_EQ (dest[1], r.dest_after1) << r.dest_off << " " << r.src_off;
    }
}

TEST_F (Dwarf2FrameTest, OutermostAndUnavailableFrames)
{
  load (fixture ("O2"));
  /* _start's CIE leaves the return address undefined.  */
  struct bound_minimal_symbol start
    = minsym_lookup_by_name ("_start", nullptr, nullptr);
  ASSERT_NE (start.minsym, nullptr);
  CORE_ADDR start_pc = bound_minsym_address (start);
  struct stack_frame *frame
    = frame_with ({ { 16, start_pc + 1 }, { 7, test_rsp } });
  EXPECT_EQ (get_frame_unwind_stop_reason (frame), UNWIND_OUTERMOST);
  EXPECT_EQ (get_prev_frame_always (frame), nullptr);

  /* A CFA register the target cannot supply makes the frame's stop
     reason "unavailable".  */
  struct bound_minimal_symbol l1
    = minsym_lookup_by_name ("level1", nullptr, nullptr);
  ASSERT_NE (l1.minsym, nullptr);
  frame_with ({ { 16, bound_minsym_address (l1) } });
  regcache_invalidate (current_thread_regcache (), AMD64_RSP_REGNUM);
  reinit_frame_cache ();
  frame = frame_current ();
  EXPECT_EQ (get_frame_unwind_stop_reason (frame), UNWIND_UNAVAILABLE);
  std::string message;
  test_run_caught ([&] () { cfi_frame_cfa (frame); }, &message);
  EXPECT_EQ (message, "can't compute CFA for this frame: required "
		      "registers or memory are unavailable");

  /* Code without call-frame information goes to another unwinder, whose
     frames have no CFA.  */
  frame = frame_with ({ { 16, 0x10 }, { 7, test_rsp }, { 6, test_rbp } });
  test_run_caught ([&] () { get_frame_id (frame); }, &message);
  EXPECT_FALSE (frame_unwinder_is (frame, &cfi_frame_unwind));
  test_run_caught ([&] () { cfi_frame_cfa (frame); }, &message);
  EXPECT_EQ (message, "can't compute CFA for this frame");
}

/* Hand-written .debug_frame entries beside the compiler's .eh_frame.  */
TEST_F (Dwarf2FrameTest, HandWrittenEntriesBesideTheCompilers)
{
  load (fixture ("edge"));
  auto address_of = [] (const char *name) {
    struct bound_minimal_symbol m
      = minsym_lookup_by_name (name, nullptr, nullptr);
    EXPECT_NE (m.minsym, nullptr) << name;
    return m.minsym == nullptr ? (CORE_ADDR) 0 : bound_minsym_address (m);
  };
  auto cache_at = [&] (CORE_ADDR pc) {
    struct stack_frame *frame
      = frame_with ({ { 16, pc }, { 7, test_rsp }, { 6, test_rbp } });
    void *slot = nullptr;
    struct dwarf2_frame_cache *cache = nullptr;
    std::string message;
    test_run_caught ([&] () { cache = dwarf2_frame_cache (frame, &slot); },
		     &message);
    EXPECT_EQ (message, "");
    return cache;
  };

  /* The .debug_frame entry of level1 wins over the .eh_frame one; the
     state the CIE remembered is not restored by the FDE.  */
  CORE_ADDR level1 = address_of ("level1");
  CORE_ADDR pc = level1 + 1;
  struct frame_fde *fde = dwarf2_frame_find_fde (&pc, nullptr);
  ASSERT_NE (fde, nullptr);
  EXPECT_EQ (fde->eh_frame_p, 0);
  EXPECT_EQ (fde->address_range, 8u);
  struct dwarf2_frame_cache *cache = cache_at (level1 + 1);
  ASSERT_NE (cache, nullptr);
  EXPECT_EQ (cache->cfa, test_rsp + 48);
  cache = cache_at (level1);
  ASSERT_NE (cache, nullptr);
  EXPECT_EQ (cache->cfa, test_rsp + 8);
  /* Beyond its 8 bytes nothing covers the rest of level1: the .eh_frame
     entry for the same start was dropped.  */
  pc = level1 + 8;
  EXPECT_EQ (dwarf2_frame_find_fde (&pc, nullptr), nullptr);

  /* The entry at address 0 overlapping the code is dropped.  */
  pc = 0x100;
  EXPECT_EQ (dwarf2_frame_find_fde (&pc, nullptr), nullptr);

  /* The empty entry of level2 is never found: the compiler's is.  */
  CORE_ADDR level2 = address_of ("level2");
  pc = level2;
  fde = dwarf2_frame_find_fde (&pc, nullptr);
  ASSERT_NE (fde, nullptr);
  EXPECT_EQ (fde->eh_frame_p, 1);

  /* level3's rules.  */
  CORE_ADDR level3 = address_of ("level3");
  const struct kezarch *a = arch;
  auto rule = [&] (struct dwarf2_frame_cache *c, int dwarf) {
    return c->reg[amd64_dwarf_to_regnum ((struct kezarch *) a, dwarf)];
  };
  cache = cache_at (level3 + 1);
  ASSERT_NE (cache, nullptr);
  EXPECT_EQ (rule (cache, 3).how, REG_SAVED_VAL_OFFSET);
  EXPECT_EQ (rule (cache, 3).loc.offset, -16);
  cache = cache_at (level3 + 2);
  ASSERT_NE (cache, nullptr);
  EXPECT_EQ (rule (cache, 12).how, REG_SAVED_OFFSET);
  EXPECT_EQ (rule (cache, 12).loc.offset, 24);
  EXPECT_EQ (rule (cache, 13).how, REG_UNDEFINED);
  EXPECT_EQ (rule (cache, 14).how, REG_SAME_VALUE);
  EXPECT_EQ (rule (cache, 15).how, REG_SAVED_REG);
  EXPECT_EQ (rule (cache, 15).loc.reg, 3u);
  /* The return address is read from the slot the CIE names.  */
  EXPECT_EQ (rule (cache, 16).how, REG_SAVED_OFFSET);
  EXPECT_EQ (rule (cache, 16).loc.offset, -8);

  /* Unwinding through those rules.  */
  struct stack_frame *frame
    = frame_with ({ { 16, level3 + 2 }, { 7, test_rsp } });
  kez_byte buf[8];
  unsigned_to_bytes (buf, 8, BFD_ENDIAN_LITTLE, 0xabcdef);
  for (int i = 0; i < 8; i++)
    {
      test_target::get ().memory[test_rsp + 8 + 24 + i] = buf[i];
      test_target::get ().memory[test_rsp + i] = buf[i];
    }
  std::string message;
  test_run_caught (
    [&] () {
      EXPECT_EQ (
	unwound_register_unsigned (frame, amd64_dwarf_to_regnum (arch, 3)),
	test_rsp + 8 - 16);
      EXPECT_EQ (
	unwound_register_unsigned (frame, amd64_dwarf_to_regnum (arch, 12)),
	0xabcdefu);
      EXPECT_EQ (
	unwound_register_unsigned (frame, amd64_dwarf_to_regnum (arch, 15)),
	own_value (amd64_dwarf_to_regnum (arch, 3)));
      EXPECT_EQ (
	unwound_register_unsigned (frame, amd64_dwarf_to_regnum (arch, 14)),
	own_value (amd64_dwarf_to_regnum (arch, 14)));
      EXPECT_EQ (unwound_register_unsigned (frame, AMD64_RSP_REGNUM),
		 test_rsp + 8);
    },
    &message);
  EXPECT_EQ (message, "");
  test_run_caught (
    [&] () {
      unwound_register_unsigned (frame, amd64_dwarf_to_regnum (arch, 13));
    },
    &message);
  EXPECT_NE (message, "");
}

/* A section ending in a byte too short for an entry at an unaligned
   offset: the padding workaround looks for the entry at the next aligned
   offset, which lies past the end, and must find nothing there.  */
TEST_F (Dwarf2FrameTest, PaddingWorkaroundStopsAtTheSectionEnd)
{
  const std::vector<kez_byte> section = {
    /* A CIE of 13 bytes: version 1, no augmentation, code alignment 1,
       data alignment -8, return address column 16.  */
    9,
    0,
    0,
    0,
    0xff,
    0xff,
    0xff,
    0xff,
    1,
    0,
    1,
    0x78,
    16,
    /* Its FDE of 28 bytes for [0x401000, 0x401100), ending at 41.  */
    24,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0x00,
    0x10,
    0x40,
    0,
    0,
    0,
    0,
    0,
    0x00,
    0x01,
    0,
    0,
    0,
    0,
    0,
    0,
    DW_CFA_def_cfa,
    7,
    8,
    DW_CFA_nop,
    /* One byte of padding.  */
    0,
  };
  std::string path
    = test_write_elf ("kez-cfi-padding", "elf64-x86-64", "i386:x86-64",
		      { { ".debug_frame", section } });
  load (path);
  std::string message;
  const struct fde_table *table = nullptr;
  test_run_caught ([&] () { table = cfi_objfile_fde_table (objfile); },
		   &message);
  remove (path.c_str ());
  EXPECT_EQ (message, "");
  ASSERT_NE (table, nullptr);
  ASSERT_EQ (table->num_entries, 1);
  EXPECT_EQ (table->entries[0]->initial_location, 0x401000u);
  EXPECT_EQ (table->entries[0]->address_range, 0x100u);
}

/* A rule saving a general register in an x87 register: unwinding the
   general register is an error, not a value fetched through a register
   that needs converting.  */
TEST_F (Dwarf2FrameTest, RegisterSavedInAnX87RegisterIsAnError)
{
  const std::vector<kez_byte> section = {
    /* A CIE: version 1, no augmentation, code alignment 1, data
       alignment -8, return address column 16; the CFA is rsp + 8 and
       the return address at CFA - 8.  */
    16,
    0,
    0,
    0,
    0xff,
    0xff,
    0xff,
    0xff,
    1,
    0,
    1,
    0x78,
    16,
    DW_CFA_def_cfa,
    7,
    8,
    0x90,
    1,
    DW_CFA_nop,
    DW_CFA_nop,
    /* Its FDE for [0x401000, 0x401100): rbx is in st0 (DWARF 33).  */
    24,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0x00,
    0x10,
    0x40,
    0,
    0,
    0,
    0,
    0,
    0x00,
    0x01,
    0,
    0,
    0,
    0,
    0,
    0,
    DW_CFA_register,
    3,
    33,
    DW_CFA_nop,
  };
  std::string path = test_write_elf (
    "kez-cfi-x87", "elf64-x86-64", "i386:x86-64",
    { { ".text", std::vector<kez_byte> (16) }, { ".debug_frame", section } });
  load (path);
  struct stack_frame *frame
    = frame_with ({ { 16, 0x401010 }, { 7, test_rsp } });
  std::string message;
  test_run_caught (
    [&] () {
      unwound_register_unsigned (frame, amd64_dwarf_to_regnum (arch, 3));
    },
    &message);
  remove (path.c_str ());
  EXPECT_EQ (message, "Unable to access DWARF register number 33");
}

/* Random changes to the call-frame sections of a fixture: reading and
   unwinding end in a result or an error.  */
TEST_F (Dwarf2FrameTest, MutatedTablesEndInAnError)
{
  std::string original = file_text (fixture ("O2"));
  ASSERT_FALSE (original.empty ());
  load (fixture ("O2"));
  asection *eh = bfd_get_section_by_name (objfile->obfd, ".eh_frame");
  ASSERT_NE (eh, nullptr);
  file_ptr eh_pos = eh->filepos;
  bfd_size_type eh_size = bfd_section_size (eh);
  std::vector<CORE_ADDR> pcs;
  const struct fde_table *table = cfi_objfile_fde_table (objfile);
  for (int i = 0; i < table->num_entries; i++)
    for (CORE_ADDR d = 0; d < table->entries[i]->address_range; d += 5)
      pcs.push_back (table->entries[i]->initial_location + d);
  ASSERT_FALSE (pcs.empty ());

  std::string path = std::string (KEZ_CFI_FIXTURES) + "/mutated-"
		     + std::to_string (getpid ());
  std::mt19937 rng (144);
  for (int round = 0; round < 60; round++)
    {
      std::string bytes = original;
      int changes = 1 + rng () % 4;
      for (int i = 0; i < changes; i++)
	bytes[eh_pos + rng () % eh_size] = (char) rng ();
      {
	std::ofstream out (path, std::ios::binary);
	out << bytes;
      }
      load (path);
      std::string message;
      test_run_caught ([&] () { cfi_objfile_fde_table (objfile); }, &message);
      for (int k = 0; k < 20; k++)
	{
	  CORE_ADDR pc = pcs[rng () % pcs.size ()];
	  struct stack_frame *frame
	    = frame_with ({ { 16, pc }, { 7, test_rsp }, { 6, test_rbp } });
	  test_run_caught (
	    [&] () {
	      for (struct stack_frame *f = frame; f != nullptr;
		   f = get_prev_frame (f))
		if (frame_level_of (f) > 8)
		  break;
	    },
	    &message);
	}
    }
  remove (path.c_str ());
}

} // namespace
