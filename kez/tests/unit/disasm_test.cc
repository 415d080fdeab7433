/* Disassembly: instruction text and lengths checked against objdump's
   text of an assembled object, the columns and counts of the listing, the
   source-centric listing over a line table, memory errors, and the
   disassemble command's argument errors.  */

#include "test-arch.h"
#include "cli/cli-cmds.h"
#include "disassembly.h"
#include "source.h"
#include "symtab.h"
#include "target.h"
#include "top.h"
#include "ui-file.h"
#include "ui-out.h"
#include "utils.h"
#include "valprint.h"

#include <dis-asm.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace
{

/* The test architecture with the opcodes disassembler as its
   print-instruction method (an instance of its own, so that the other
   tests keep theirs).  */
int
opcodes_print_insn (CORE_ADDR vma, struct disassemble_info *info)
{
  disassembler_ftype print = disassembler (
    info->arch, info->endian == BFD_ENDIAN_BIG, info->mach, nullptr);
  return print (vma, info);
}

struct kezarch *
disasm_arch (void)
{
  static struct kezarch *arch;
  if (arch == nullptr)
    {
      arch = test_arch::get (KEZ_OSABI_OPENVMS);
      set_kezarch_print_insn (arch, opcodes_print_insn);
    }
  return arch;
}

/* Code memory of the listing tests.  */
struct test_memory
{
  CORE_ADDR base = 0;
  std::vector<kez_byte> bytes;
};
test_memory memory;

int
read_test_memory (bfd_vma addr, bfd_byte *buf, unsigned int len,
		  struct disassemble_info *)
{
  if (addr < memory.base || addr - memory.base > memory.bytes.size ()
      || len > memory.bytes.size () - (addr - memory.base))
    return TARGET_XFER_E_IO;
  memcpy (buf, memory.bytes.data () + (addr - memory.base), len);
  return 0;
}

/* The symbol-table side of the source-centric listing.  */
struct ui_out *source_uiout;
CORE_ADDR range_end_of_last_entry;

struct symtab_and_line
fake_find_pc_line (CORE_ADDR, int)
{
  struct symtab_and_line sal = {};
  sal.end = range_end_of_last_entry;
  return sal;
}

void
fake_source_lines_print (struct symtab *symtab, int line, int stopline,
			 int flags)
{
  for (int l = line; l < stopline; l++)
    {
      std::string text = "[src ";
      if (flags & PRINT_SOURCE_LINES_FILENAME)
	text += std::string (symtab->filename) + ":";
      text += std::to_string (l) + "]\n";
      out_text (source_uiout, text.c_str ());
    }
}

const struct disassembly_line_source fake_lines = {
  fake_find_pc_line,
  fake_source_lines_print,
};

/* A symbol table holding a line table of the given entries.  */
struct fake_symtab
{
  explicit fake_symtab (const std::vector<linetable_entry> &entries)
  {
    size_t size = sizeof (struct linetable)
		  + entries.size () * sizeof (struct linetable_entry);
    storage.reset (new char[size]());
    struct linetable *table = (struct linetable *) storage.get ();
    table->nitems = (int) entries.size ();
    for (size_t i = 0; i < entries.size (); i++)
      table->item[i] = entries[i];
    symtab.linetable = table;
    symtab.filename = "f.c";
  }
  std::unique_ptr<char[]> storage;
  struct symtab symtab = {};
};

/* A structured-output object that records the shape of what it is told:
   lists as NAME=[...], tuples as NAME={...}, fields as NAME=VALUE;.  */
std::string &
record_of (struct ui_out *uiout)
{
  return *(std::string *) out_impl_data (uiout);
}

void
record_begin (struct ui_out *uiout, enum ui_out_type type, int, const char *id)
{
  if (id != nullptr)
    record_of (uiout) += std::string (id) + "=";
  record_of (uiout) += type == OUT_TUPLE ? "{" : "[";
}

void
record_end (struct ui_out *uiout, enum ui_out_type type, int)
{
  record_of (uiout) += type == OUT_TUPLE ? "}" : "]";
}

void
record_field_int (struct ui_out *uiout, int, int, enum ui_align,
		  const char *fldname, int value)
{
  record_of (uiout)
    += std::string (fldname) + "=" + std::to_string (value) + ";";
}

void
record_field_string (struct ui_out *uiout, int, int, enum ui_align,
		     const char *fldname, const char *string)
{
  record_of (uiout) += std::string (fldname) + "=" + string + ";";
}

const struct ui_out_ops record_ops = {
  nullptr,	    nullptr,	  nullptr,
  nullptr,	    record_begin, record_end,
  record_field_int, nullptr,	  record_field_string,
  nullptr,	    nullptr,	  nullptr,
  nullptr,	    nullptr,	  nullptr,
  nullptr,	    nullptr,	  0,
};

std::vector<kez_byte>
read_file (const char *path)
{
  std::ifstream in (path, std::ios::binary);
  return std::vector<kez_byte> (std::istreambuf_iterator<char> (in),
				std::istreambuf_iterator<char> ());
}

/* One instruction of objdump's listing.  */
struct oracle_insn
{
  CORE_ADDR addr;
  std::string bytes;
  std::string text;
  int length;
};

std::string
trim (const std::string &s)
{
  size_t b = s.find_first_not_of (' ');
  size_t e = s.find_last_not_of (' ');
  return b == std::string::npos ? "" : s.substr (b, e - b + 1);
}

std::vector<oracle_insn>
read_oracle (const char *path)
{
  std::ifstream in (path);
  std::vector<oracle_insn> insns;
  std::regex line_re ("^ *([0-9a-f]+):\t([0-9a-f ]+)\t(.*)$");
  /* objdump names a branch target as "1a <sym>"; without symbols the
     listing prints the address as "0x1a".  */
  std::regex target_re ("\\b([0-9a-f]+) <[^>]+>");
  std::string line;
  while (std::getline (in, line))
    {
      std::smatch m;
      if (!std::regex_match (line, m, line_re))
	continue;
      oracle_insn insn;
      insn.addr = std::stoull (m[1].str (), nullptr, 16);
      insn.bytes = trim (m[2].str ());
      insn.text = std::regex_replace (m[3].str (), target_re, "0x$1");
      insn.length = (int) (insn.bytes.size () + 1) / 3;
      insns.push_back (insn);
    }
  return insns;
}

class DisasmTest : public ::testing::Test
{
protected:
  void
  SetUp () override
  {
    test_arch::setup ();
    arch = disasm_arch ();
    ASSERT_NE (arch, nullptr);
    set_target_kezarch (arch);
    sample = read_file (DISASM_SAMPLE_BIN);
    oracle = read_oracle (DISASM_SAMPLE_DUMP);
    ASSERT_FALSE (sample.empty ());
    ASSERT_FALSE (oracle.empty ());
    memory.base = 0;
    memory.bytes = sample;
    range_end_of_last_entry = 0;
    test_stdout_take ();
    test_stderr_take ();
  }

  void
  TearDown () override
  {
    memory = test_memory ();
  }

  /* The listing as the console shows it (STRUCTURED false) or its
     recorded shape, with the error message it ended with in *ERROR.  */
  std::string
  listing (int flags, int how_many, CORE_ADDR low, CORE_ADDR high,
	   struct symtab *symtab = nullptr, bool structured = false,
	   std::string *error = nullptr)
  {
    struct ui_file *out = membuf_stream_new ();
    std::string record;
    struct ui_out *uiout
      = structured ? out_new (&record_ops, &record, 0) : cli_out_new (out);
    struct ui_file *stb = membuf_stream_new ();
    struct disassemble_info di;
    disassemble_info_for (&di, arch, stb);
    di.read_memory_func = read_test_memory;
    source_uiout = uiout;

    std::string message;
    test_run_caught (
      [&] () {
	disassembly_print_with (arch, uiout, &di, stb, symtab, &fake_lines,
				flags, how_many, low, high);
      },
      &message);
    if (error != nullptr)
      *error = message;
    else
      EXPECT_EQ (message, "");

    char *text = stream_collect_text (out, nullptr);
    std::string result = structured ? record : std::string (text);
    mem_free (text);
    if (!structured)
      out_destroy (uiout);
    stream_delete (out);
    stream_delete (stb);
    return result;
  }

  /* The console line of the sample's instruction at ADDR.  */
  std::string
  line_at (CORE_ADDR addr, bool raw = false)
  {
    for (const oracle_insn &insn : oracle)
      if (insn.addr == addr)
	{
	  char head[32];
	  snprintf (head, sizeof head, "   0x%08llx:\t",
		    (unsigned long long) addr);
	  return std::string (head) + (raw ? insn.bytes + "\t" : "")
		 + insn.text + "\n";
	}
    ADD_FAILURE () << "no instruction at " << addr;
    return "";
  }

  struct kezarch *arch = nullptr;
  std::vector<kez_byte> sample;
  std::vector<oracle_insn> oracle;
};

TEST_F (DisasmTest, ListingMatchesTheObjdumpTextOfTheSample)
{
  std::string text
    = listing (listing_raw_bytes | listing_omit_pc, -1, 0, sample.size ());
  std::istringstream lines (text);
  std::regex line_re ("^0x([0-9a-f]{8}):\t([0-9a-f ]+)\t(.*)$");
  std::string line;
  size_t n = 0;
  while (std::getline (lines, line))
    {
      std::smatch m;
      ASSERT_TRUE (std::regex_match (line, m, line_re)) << line;
      ASSERT_LT (n, oracle.size ());
      SCOPED_TRACE (oracle[n].text);
      EXPECT_EQ (std::stoull (m[1].str (), nullptr, 16), oracle[n].addr);
      EXPECT_EQ (m[2].str (), oracle[n].bytes);
      EXPECT_EQ (m[3].str (), oracle[n].text);
      n++;
    }
  EXPECT_EQ (n, oracle.size ());
}

TEST_F (DisasmTest, LengthsFromBuffersMatchObjdump)
{
  for (const oracle_insn &insn : oracle)
    {
      SCOPED_TRACE (insn.text);
      const kez_byte *at = sample.data () + insn.addr;
      int rest = (int) (sample.size () - insn.addr);
      EXPECT_EQ (insn_length_from_buffer (arch, at, rest, insn.addr),
		 insn.length);
      /* Exactly the instruction's bytes are enough.  */
      EXPECT_EQ (insn_length_from_buffer (arch, at, insn.length, insn.addr),
		 insn.length);
    }
}

TEST_F (DisasmTest, ColumnsCountsAndRawBytes)
{
  /* Without a selected frame no instruction is at the pc: three blanks
     stand in the marker column, unless it is left out.  */
  EXPECT_EQ (listing (0, -1, 0, 1), "   0x00000000:\tpush   %ebp\n");
  EXPECT_EQ (listing (listing_omit_pc, -1, 0, 1),
	     "0x00000000:\tpush   %ebp\n");

  /* A count stops the listing before the end of the range.  */
  EXPECT_EQ (listing (0, 3, 0, sample.size ()),
	     line_at (0) + line_at (1) + line_at (3));
  EXPECT_EQ (listing (0, 0, 0, sample.size ()), "");
  /* The range ends before HIGH; an instruction starting below it is
     printed whole.  */
  EXPECT_EQ (listing (0, -1, 0, 2), line_at (0) + line_at (1));

  /* A five-byte call: five two-digit bytes, single blanks, then a tab.  */
  EXPECT_EQ (listing (0, 1, 0xd, sample.size ()), line_at (0xd));
  EXPECT_EQ (listing (listing_raw_bytes, 1, 0xd, sample.size ()),
	     "   0x0000000d:\te8 33 00 00 00\tcall   0x45\n");

  EXPECT_EQ (listing (listing_raw_bytes, 2, 0, sample.size (), nullptr, true),
	     "asm_insns=[{address=0x00000000;opcodes=55;inst=push   %ebp;}"
	     "{address=0x00000001;opcodes=89 e5;inst=mov    %esp,%ebp;}]");
}

TEST_F (DisasmTest, UnreadableCodeEndsTheListingWellFormed)
{
  /* Memory ends after the call at 0xd.  */
  memory.bytes.resize (0x12);
  std::string error;
  EXPECT_EQ (listing (0, -1, 0, 0x20, nullptr, false, &error),
	     line_at (0) + line_at (1) + line_at (3) + line_at (6)
	       + line_at (0xd) + "   0x00000012:\t");
  EXPECT_EQ (error, "Cannot access memory at address 0x12");

  std::string shape
    = listing (listing_raw_bytes, -1, 0xd, 0x20, nullptr, true, &error);
  EXPECT_EQ (shape, "asm_insns=[{address=0x0000000d;opcodes=e8 33 00 00 00;"
		    "inst=call   0x45;}{address=0x00000012;}]");
  EXPECT_EQ (error, "Cannot access memory at address 0x12");
}

TEST_F (DisasmTest, SourceCentricListing)
{
  struct case_row
  {
    const char *what;
    std::vector<linetable_entry> table;
    int flags;
    int how_many;
    CORE_ADDR low, high;
    CORE_ADDR last_range_end;
    std::string expected;
  };
  const std::string nl = "\n";
  const case_row cases[] = {
    { "lines in order",
      { { 10, 0x0 }, { 11, 0x3 }, { 0, 0x6 } },
      0,
      -1,
      0,
      0x6,
      0,
      "[src 10]\n" + line_at (0) + line_at (1) + nl + "[src 11]\n"
	+ line_at (3) + nl },
    { "line 12 before line 10 is shown after it",
      { { 12, 0x0 }, { 10, 0x1 }, { 11, 0x3 }, { 0, 0x6 } },
      0,
      -1,
      0,
      0x6,
      0,
      "[src 10]\n" + line_at (1) + nl + "[src 11]\n" + line_at (3) + nl
	+ "[src 12]\n" + line_at (0) + nl },
    { "two ranges of one line are shown under it once",
      { { 10, 0x0 }, { 11, 0x1 }, { 10, 0x3 }, { 0, 0x6 } },
      0,
      -1,
      0,
      0x6,
      0,
      "[src 10]\n" + line_at (0) + line_at (3) + nl + "[src 11]\n"
	+ line_at (1) + nl },
    { "lines without code between ranges",
      { { 10, 0x0 }, { 13, 0x1 }, { 0, 0x3 } },
      0,
      -1,
      0,
      0x3,
      0,
      "[src 10]\n" + line_at (0) + nl + "[src 11]\n[src 12]\n[src 13]\n"
	+ line_at (1) + nl },
    { "entries before low are skipped, none from high on",
      { { 10, 0x0 }, { 11, 0x1 }, { 12, 0x3 }, { 13, 0x6 }, { 0, 0xd } },
      0,
      -1,
      0x1,
      0x6,
      0,
      "[src 11]\n" + line_at (1) + nl + "[src 12]\n" + line_at (3) + nl },
    { "the count limits each range and stops after the one reaching it",
      { { 10, 0x0 }, { 11, 0x3 }, { 12, 0x1c }, { 0, 0x21 } },
      0,
      3,
      0,
      0x21,
      0,
      "[src 10]\n" + line_at (0) + line_at (1) + nl + "[src 11]\n"
	+ line_at (3) + line_at (6) + line_at (0xd) + nl },
    { "a count the first range reaches ends the listing there",
      { { 10, 0x0 }, { 11, 0x3 }, { 0, 0x1c } },
      0,
      2,
      0,
      0x1c,
      0,
      "[src 10]\n" + line_at (0) + line_at (1) + nl },
    { "the last entry runs to the end of its line range",
      { { 10, 0x0 }, { 11, 0x1 } },
      0,
      -1,
      0,
      0x20,
      0x6,
      "[src 10]\n" + line_at (0) + nl + "[src 11]\n" + line_at (1)
	+ line_at (3) + nl },
    { "file names",
      { { 10, 0x0 }, { 0, 0x1 } },
      listing_file_names,
      -1,
      0,
      0x1,
      0,
      "[src f.c:10]\n" + line_at (0) + nl },
    { "a duplicate entry is dropped",
      { { 10, 0x0 }, { 10, 0x0 }, { 11, 0x1 }, { 0, 0x3 } },
      0,
      -1,
      0,
      0x3,
      0,
      "[src 10]\n" + line_at (0) + nl + "[src 11]\n" + line_at (1) + nl },
  };
  for (const case_row &c : cases)
    {
      SCOPED_TRACE (c.what);
      fake_symtab st (c.table);
      range_end_of_last_entry = c.last_range_end;
      EXPECT_EQ (listing (listing_source | c.flags, c.how_many, c.low, c.high,
			  &st.symtab),
		 c.expected);
    }
}

TEST_F (DisasmTest, SourceCentricShapeAndFallbacks)
{
  fake_symtab st ({ { 10, 0x0 }, { 12, 0x1 }, { 0, 0x3 } });
  EXPECT_EQ (
    listing (listing_source | listing_omit_pc, -1, 0, 0x3, &st.symtab, true),
    "asm_insns=["
    "src_and_asm_line={line_asm_insn=[{address=0x00000000;"
    "inst=push   %ebp;}]}"
    "src_and_asm_line={line_asm_insn=[]}"
    "src_and_asm_line={line_asm_insn=[{address=0x00000001;"
    "inst=mov    %esp,%ebp;}]}]");

  /* Without the flag, or without a line table, the plain listing.  */
  std::string plain = line_at (0) + line_at (1);
  EXPECT_EQ (listing (0, -1, 0, 0x3, &st.symtab), plain);
  EXPECT_EQ (listing (listing_source, -1, 0, 0x3, nullptr), plain);
  fake_symtab empty ({});
  EXPECT_EQ (listing (listing_source, -1, 0, 0x3, &empty.symtab), plain);

  /* A memory error inside a range still closes every open level.  */
  memory.bytes.resize (0x1);
  std::string error;
  EXPECT_EQ (listing (listing_source | listing_omit_pc, -1, 0, 0x3, &st.symtab,
		      true, &error),
	     "asm_insns=["
	     "src_and_asm_line={line_asm_insn=[{address=0x00000000;"
	     "inst=push   %ebp;}]}"
	     "src_and_asm_line={line_asm_insn=[]}"
	     "src_and_asm_line={line_asm_insn=[{address=0x00000001;}]}]");
  EXPECT_EQ (error, "Cannot access memory at address 0x1");
}

/* Code read through the target: this build has no process, so every read
   fails, and the failure surfaces as a memory error once the library has
   returned.  */
TEST_F (DisasmTest, TargetReadsFailAsMemoryErrors)
{
  struct ui_file *out = membuf_stream_new ();
  std::string message;
  int delay = -1;
  test_run_caught ([&] () { insn_print_one (arch, 0x1000, out, &delay); },
		   &message);
  EXPECT_EQ (message, "Cannot access memory at address 0x1000");
  stream_delete (out);

  test_run_caught ([&] () { insn_length (arch, 0x2000); }, &message);
  EXPECT_EQ (message, "Cannot access memory at address 0x2000");

  /* x/i: the marker column, the address, then the error.  */
  struct format_request fmt = { 1, 'i', 'b', 0 };
  test_run_caught ([&] () { examine_memory (fmt, arch, 0x1000); }, &message);
  EXPECT_EQ (message, "Cannot access memory at address 0x1000");
  EXPECT_EQ (test_stdout_take (), "   0x1000:\t");

  struct ui_out *saved = current_uiout;
  struct ui_file *cli = membuf_stream_new ();
  current_uiout = cli_out_new (cli);
  test_run_caught (
    [&] () { print_disassembly_range (arch, nullptr, 0x1000, 0x1010, 0); },
    &message);
  EXPECT_EQ (message, "Cannot access memory at address 0x1000");
  EXPECT_EQ (test_stdout_take (),
	     "Dump of assembler code from 0x1000 to 0x1010:\n");
  test_run_caught (
    [&] () { print_disassembly_range (arch, "main", 0x1000, 0x1010, 0); },
    &message);
  EXPECT_EQ (test_stdout_take (),
	     "Dump of assembler code for function main:\n");
  out_destroy (current_uiout);
  current_uiout = saved;
  stream_delete (cli);
}

TEST_F (DisasmTest, CommandArgumentErrors)
{
  struct case_row
  {
    const char *line;
    const char *message;
  };
  const case_row cases[] = {
    { "disassemble /", "Missing modifier." },
    { "disassemble /x", "Invalid disassembly modifier." },
    { "disassemble /rmz 0x10", "Invalid disassembly modifier." },
    { "disassemble", "No frame selected." },
    { "disassemble /m", "No frame selected." },
    { "disassemble /r  ", "No frame selected." },
  };
  for (const case_row &c : cases)
    {
      SCOPED_TRACE (c.line);
      std::string line = c.line;
      std::string message;
      test_run_caught ([&] () { run_command_line (line.data (), 0); },
		       &message);
      EXPECT_EQ (message, c.message);
      EXPECT_EQ (test_stdout_take (), "");
    }
}

} // namespace
