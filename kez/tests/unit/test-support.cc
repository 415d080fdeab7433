/*
 * Captures the debugger's output in memory, runs commands and callbacks so that errors come back
 * as values, and builds small ELF, core and module inputs. test_streams_init has to run before
 * either stream can be taken, because it makes the two memory streams that the takes read and
 * clear. test_command, test_command_output and test_error_of all go through test_run_caught and
 * differ in what they keep when an error ends the run. The two file writers return the path of a
 * file they leave in /tmp, so deleting it falls to the caller.
 */
#include "test-support.h"
#include "breakpoint.h"
#include "cli/cli-decode.h"
#include "ui-file.h"
#include "utils.h"
#include "top.h"
#include "main.h"
#include "initialise-all.h"
#include "kez_bfd.h"
#include "kezarch.h"
#include "findvar.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

// Both are null until test_streams_init, and each call to it replaces them, so a take sees only
// text written since the latest call.
static struct ui_file *test_stdout;
static struct ui_file *test_stderr;

void
test_streams_init (void)
{
  test_stdout = membuf_stream_new ();
  test_stderr = membuf_stream_new ();
  stdout_stream = test_stdout;
  stderr_stream = test_stderr;
  // Log and target output share the error stream, so test_stderr_take returns them mixed in, in
  // the order written.
  stdlog_stream = test_stderr;
  stdtarg_stream = test_stderr;
  stdtargerr_stream = test_stderr;
  /* Questions take their default answer without waiting.  */
  batch_mode = 1;
  /* The first start-up phase, which cases that start no module still
     rely on: the lower layers reach the layers above through its
     tables.  */
  operation_tables_install ();
}

void
test_debugger_init (void)
{
  static bool done;
  if (done)
    return;
  // Set before the start-up calls, so a start that ends in an error is not tried a second time.
  done = true;
  modules_initialise ();
  top_level_init ();
}

void
test_breakpoints_reset (void)
{
  // The head is read again on each turn, so no pointer into a deleted breakpoint is kept.
  while (breakpoint_list != nullptr)
    delete_breakpoint (breakpoint_list);
  breakpoint_numbering_restart ();
}

test_saved_settings::test_saved_settings (
  std::initializer_list<const char *> names)
{
  for (const char *name : names)
    {
      // The lookup gets its own cursor to move, which leaves NAME whole for the failure message.
      const char *cursor = name;
      struct cmd_list_element *c
	= find_cmd_or_error (&cursor, set_commands, "set ", 0, 1);
      EXPECT_NE (c->var, nullptr) << name;
      saved s = { c, nullptr, 0, nullptr };
      // The type of the setting decides which member of the record is filled; the destructor's
      // switch has to group the types the same way. Types not listed are read as an int.
      switch (c->var_type)
	{
	case var_string:
	case var_string_noescape:
	case var_optional_filename:
	case var_filename:
	  // A copy is needed because the destructor frees whatever the setting holds by then, which is
	  // still this very string if the test never changed it.
	  if (*(char **) c->var != nullptr)
	    s.text = mem_strdup (*(char **) c->var);
	  break;
	case var_enum:
	  // Only the pointer is kept, so the word must outlive the record.
	  s.word = *(const char **) c->var;
	  break;
	default:
	  s.number = *(int *) c->var;
	  break;
	}
      m_saved.push_back (s);
    }
}

test_saved_settings::~test_saved_settings ()
{
  for (saved &s : m_saved)
    {
      struct cmd_list_element *c = s.setting;
      switch (c->var_type)
	{
	case var_string:
	case var_string_noescape:
	case var_optional_filename:
	case var_filename:
	  // The current text goes and the setting takes over the saved copy, which is why the record
	  // itself never frees it. A name listed twice works too, as each entry has its own copy.
	  mem_free (*(char **) c->var);
	  *(char **) c->var = s.text;
	  break;
	case var_enum:
	  *(const char **) c->var = s.word;
	  break;
	default:
	  *(int *) c->var = s.number;
	  break;
	}
    }
}

static std::string
take (struct ui_file *stream)
{
  char *text = stream_collect_text (stream, nullptr);
  std::string result (text);
  mem_free (text);
  stream_rewind (stream);
  return result;
}

std::string
test_stdout_take (void)
{
  return take (test_stdout);
}

std::string
test_stderr_take (void)
{
  return take (test_stderr);
}

std::string
test_take_text (char *text)
{
  if (text == nullptr)
    return "<none>";
  std::string result (text);
  mem_free (text);
  return result;
}

struct exception_record
test_run_caught (function_view<void ()> body, std::string *message)
{
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ALL, body);
  // An empty message does not prove that BODY completed; the record's reason tells the two apart.
  if (message != nullptr)
    *message = rec.message != nullptr ? rec.message : "";
  return rec;
}

std::string
test_command (const char *command)
{
  std::string line (command);
  std::string message;
  // The command is passed from a local string because run_command_line takes writable text.
  test_run_caught ([&] () { run_command_line (line.data (), 0); }, &message);
  return test_stdout_take () + message;
}

std::string
test_error_of (function_view<void ()> body, const char *otherwise)
{
  std::string message;
  struct exception_record rec = test_run_caught (body, &message);
  // Only an error yields its message; anything else the catcher stops gives OTHERWISE, as a normal
  // return does.
  return rec.reason == EXC_REASON_ERROR ? message : otherwise;
}

void
test_in_fresh_process (function_view<void ()> body)
{
  GTEST_FLAG_SET (death_test_style, "threadsafe");
  // Failed checks in the child do not reach the parent's results, so they are turned into exit
  // status 1, which the expected status 0 rejects. Since _exit flushes no stdio buffers, standard
  // output is flushed by hand.
  EXPECT_EXIT (
    {
      body ();
      fflush (stdout);
      /* The copy ends here, before its own report: the failures go to
	 its standard error, which the death test shows.  */
      const ::testing::TestResult *result
	= ::testing::UnitTest::GetInstance ()->current_test_info ()->result ();
      for (int i = 0; i < result->total_part_count (); i++)
	if (result->GetTestPartResult (i).failed ())
	  fprintf (stderr, "%s:%d: %s\n",
		   result->GetTestPartResult (i).file_name (),
		   result->GetTestPartResult (i).line_number (),
		   result->GetTestPartResult (i).message ());
      _exit (::testing::Test::HasFailure () ? 1 : 0);
    },
    ::testing::ExitedWithCode (0), "");
}

void
test_report_on_real_stderr (void)
{
  // Both streams become one object, and the memory streams receive nothing from them afterwards.
  stderr_stream = stderr_stream_create ();
  stdout_stream = stderr_stream;
}

std::string
test_write_elf (const char *stem, const char *target, const char *arch_name,
		const test_elf_sections &sections)
{
  std::string path = std::string ("/tmp/") + stem + "-XXXXXX";
  int fd = mkstemp (&path[0]);
  close (fd);
  struct bfd *abfd = bfd_openw (path.c_str (), target);
  EXPECT_NE (abfd, nullptr);
  bfd_set_format (abfd, bfd_object);
  const struct bfd_arch_info *arch = bfd_scan_arch (arch_name);
  bfd_set_arch_mach (abfd, arch->arch, arch->mach);
  std::vector<asection *> made;
  for (const auto &s : sections)
    {
      asection *sect = bfd_make_section_anyway_with_flags (
	abfd, s.first.c_str (), SEC_HAS_CONTENTS);
      bfd_set_section_size (sect, s.second.size ());
      made.push_back (sect);
    }
  // Contents wait until every section exists and has its size, because BFD fixes the file layout
  // at the first write of contents.
  for (size_t i = 0; i < sections.size (); i++)
    bfd_set_section_contents (abfd, made[i], sections[i].second.data (), 0,
			      sections[i].second.size ());
  bfd_close (abfd);
  return path;
}

/* VALUE as WIDTH little-endian bytes at the end of OUT.  */
static void
put_le (std::vector<kez_byte> &out, uint64_t value, int width)
{
  // Lowest byte first: 0x1234 with width 2 gives 0x34, 0x12. Bits above WIDTH bytes are dropped.
  for (int i = 0; i < width; i++)
    out.push_back ((kez_byte) (value >> (8 * i)));
}

std::string
test_write_core (const char *stem, bool elf64,
		 const std::vector<test_core_note> &notes,
		 const std::vector<test_core_segment> &segments)
{
  std::vector<kez_byte> note_bytes;
  for (const test_core_note &n : notes)
    {
      // The name's size counts its NUL but not the padding: "CORE" is recorded as 5 and takes 8
      // bytes.
      put_le (note_bytes, n.name.size () + 1, 4);
      put_le (note_bytes, n.desc.size (), 4);
      put_le (note_bytes, n.type, 4);
      note_bytes.insert (note_bytes.end (), n.name.begin (), n.name.end ());
      note_bytes.push_back (0);
      // Padding can be measured from the start of the buffer because each note begins on a
      // multiple of 4 and its three header words take 12 bytes.
      while (note_bytes.size () % 4 != 0)
	note_bytes.push_back (0);
      note_bytes.insert (note_bytes.end (), n.desc.begin (), n.desc.end ());
      while (note_bytes.size () % 4 != 0)
	note_bytes.push_back (0);
    }

  const int word = elf64 ? 8 : 4;
  const size_t ehsize = elf64 ? 64 : 52, phentsize = elf64 ? 56 : 32;
  // The extra header is for the note segment, present even when NOTES is empty.
  const size_t phnum = 1 + segments.size ();
  std::vector<kez_byte> out
    = { 0x7f, 'E', 'L', 'F', (kez_byte) (elf64 ? 2 : 1), 1, 1, 0 };
  out.resize (16, 0);
  put_le (out, 4, 2);		   /* ET_CORE */
  put_le (out, elf64 ? 62 : 3, 2); /* EM_X86_64, EM_386 */
  put_le (out, 1, 4);
  put_le (out, 0, word);      /* entry */
  put_le (out, ehsize, word); /* program headers */
  put_le (out, 0, word);      /* section headers */
  put_le (out, 0, 4);
  put_le (out, ehsize, 2);
  put_le (out, phentsize, 2);
  put_le (out, phnum, 2);
  put_le (out, elf64 ? 64 : 40, 2);
  put_le (out, 0, 2);
  put_le (out, 0, 2);

  /* One program header: type, flags, offset, address, sizes, alignment,
     with the flags where each class keeps them.  */
  auto phdr = [&] (uint32_t type, uint32_t flags, uint64_t offset,
		   uint64_t address, uint64_t size, uint64_t align) {
    put_le (out, type, 4);
    if (elf64)
      put_le (out, flags, 4);
    put_le (out, offset, word);
    put_le (out, address, word);
    put_le (out, 0, word);
    put_le (out, size, word);
    // Type 4 is a note segment, which is not loaded and so has no size in memory.
    put_le (out, type == 4 ? 0 : size, word);
    if (!elf64)
      put_le (out, flags, 4);
    put_le (out, align, word);
  };
  // Data starts right after the headers: with one segment, at 64 + 56 * 2 = 176 for ELF64 and 52 +
  // 32 * 2 = 116 otherwise. Offsets are handed out in the order the bytes are appended below,
  // notes first; the two orders must agree.
  uint64_t offset = ehsize + phentsize * phnum;
  phdr (4, 0, offset, 0, note_bytes.size (), 4);
  offset += note_bytes.size ();
  for (const test_core_segment &s : segments)
    {
      // A readable and writable loadable segment; alignment 1 lets any address go with any file
      // offset.
      phdr (1, 6, offset, s.address, s.contents.size (), 1);
      offset += s.contents.size ();
    }
  out.insert (out.end (), note_bytes.begin (), note_bytes.end ());
  for (const test_core_segment &s : segments)
    out.insert (out.end (), s.contents.begin (), s.contents.end ());

  std::string path = std::string ("/tmp/") + stem + "-XXXXXX";
  int fd = mkstemp (&path[0]);
  EXPECT_GE (fd, 0);
  EXPECT_EQ (write (fd, out.data (), out.size ()), (ssize_t) out.size ());
  close (fd);
  return path;
}

struct kezarch *
test_find_arch (const char *arch_name, enum kez_osabi osabi,
		const struct target_desc *desc)
{
  struct kezarch_info info;
  kezarch_info_init (&info);
  info.bfd_arch_info = bfd_scan_arch (arch_name);
  info.byte_order = BFD_ENDIAN_LITTLE;
  info.osabi = osabi;
  info.target_desc = desc;
  return kezarch_find_by_info (info);
}

std::vector<kez_byte>
test_windows_module (uint32_t base, const std::string &name, int extra_length)
{
  // Twelve header bytes, then the name, whose NUL comes from the zero fill. For "a.dll" the data
  // is 18 bytes and the length field 6; an EXTRA_LENGTH of 10 makes the field 16 while the data
  // stays 18 bytes.
  std::vector<kez_byte> data (12 + name.size () + 1, 0);
  unsigned_to_bytes (data.data () + 4, 4, BFD_ENDIAN_LITTLE, base);
  unsigned_to_bytes (data.data () + 8, 4, BFD_ENDIAN_LITTLE,
		     name.size () + 1 + extra_length);
  memcpy (data.data () + 12, name.c_str (), name.size ());
  return data;
}

std::string
test_command_output (const std::string &line)
{
  std::string out;
  std::string msg;
  struct exception_record rec = test_run_caught (
    [&] () {
      char *text = command_run_to_string (line.c_str (), 0);
      out = text != nullptr ? text : "";
      mem_free (text);
    },
    &msg);
  // Unlike test_command, this drops the command's output when an error ends it.
  if (rec.reason != 0)
    return "error: " + msg;
  return out;
}

std::string
test_process_output_of (function_view<void ()> body)
{
  char path[] = "/tmp/kez-test-output-XXXXXX";
  int file = mkstemp (path);
  // Text buffered earlier must leave before the descriptors move, or it would land in the file.
  // The flush after BODY likewise comes before they are put back.
  fflush (stdout);
  fflush (stderr);
  int saved_out = dup (1), saved_err = dup (2);
  dup2 (file, 1);
  dup2 (file, 2);
  body ();
  fflush (stdout);
  fflush (stderr);
  dup2 (saved_out, 1);
  dup2 (saved_err, 2);
  close (saved_out);
  close (saved_err);
  std::string text;
  char buf[4096];
  ssize_t n;
  // Descriptors 1 and 2 shared this file's offset, so it stands after the last byte written.
  lseek (file, 0, SEEK_SET);
  while ((n = read (file, buf, sizeof buf)) > 0)
    text.append (buf, n);
  close (file);
  unlink (path);
  return text;
}

bool
test_fuzz_line (const uint8_t *data, size_t size, unsigned *selector,
		std::string *text)
{
  if (size < 1)
    return false;
  text->assign ((const char *) data + 1, size - 1);
  // The explicit length 3 keeps the leading NUL in the set. A lone selector byte passes with empty
  // text; on a rejected line *TEXT is already overwritten but *SELECTOR is not.
  if (text->find_first_of (std::string ("\0\n\r", 3)) != std::string::npos)
    return false;
  *selector = data[0];
  return true;
}
