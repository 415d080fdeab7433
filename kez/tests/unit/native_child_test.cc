/* The native target over real fixture processes, driven through the
   target stack: creation and the initial stop, registers against what the
   program itself reports, memory reads and writes, resuming to the exit
   code, threads, the DLL list against /proc/PID/maps, position-independent
   programs, hardware breakpoints, killing, and attaching to a running
   program and detaching from it.  */
#include "test-arch.h"
#include "test-support.h"
#include "test-target.h"
#include "amd64-tdep.h"
#include "common/signals.h"
#include "common/thread-identity.h"
#include "common/wait-status-text.h"
#include "exec.h"
#include "i386-nat.h"
#include "inferior.h"
#include "kezarch.h"
#include "minsyms.h"
#include "native-child.h"
#include "objfiles.h"
#include "quit.h"
#include "regcache.h"
#include "solib.h"
#include "symfile.h"
#include "target.h"
#include "thread.h"
#include "cli-out.h"
#include "ui-out.h"
#include "windows-nat.h"

#include <kez_platform/windows.h>
#include "ui-file.h"

#include <gtest/gtest.h>

#include <atomic>
#include <bfd.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

const std::string fixtures = KEZ_NATIVE_FIXTURES;

std::string
read_file (const std::string &path)
{
  std::ifstream in (path);
  std::stringstream s;
  s << in.rdbuf ();
  return s.str ();
}

/* Whether process PID runs PROGRAM and the 8 bytes at COUNTER in it,
   read from outside, are no longer 0, within TIMEOUT_MS.  */
bool
counts_within (pid_t pid, const std::string &program, CORE_ADDR counter,
	       int timeout_ms)
{
  const std::string proc = "/proc/" + std::to_string (pid);
  char real[PATH_MAX];
  if (realpath (program.c_str (), real) == nullptr)
    return false;
  for (int waited = 0; waited < timeout_ms; waited += 10)
    {
      char exe[PATH_MAX];
      ssize_t len = readlink ((proc + "/exe").c_str (), exe, sizeof exe - 1);
      if (len > 0 && std::string (exe, len) == real)
	{
	  uint64_t value = 0;
	  int fd = open ((proc + "/mem").c_str (), O_RDONLY);
	  bool read = fd >= 0
		      && pread (fd, &value, sizeof value, (off_t) counter)
			   == (ssize_t) sizeof value;
	  if (fd >= 0)
	    close (fd);
	  if (read && value != 0)
	    return true;
	}
      std::this_thread::sleep_for (std::chrono::milliseconds (10));
    }
  return false;
}

/* The value after "KEY " in the fixture's report, in hex.  */
std::vector<uint64_t>
report_values (const std::string &text, const std::string &key)
{
  std::vector<uint64_t> values;
  std::istringstream in (text);
  std::string word, value;
  while (in >> word >> value)
    if (word == key)
      values.push_back (std::stoull (value, nullptr, 16));
  return values;
}

class NativeTargetTest : public ::testing::Test
{
protected:
  std::string scratch;
  /* What the last start printed before the streams were set up again.  */
  std::string start_output;

  void
  SetUp () override
  {
    test_arch::setup ();
    test_target::spaces_setup ();
    alarm (120);
    char dir[] = "/tmp/kez-native-XXXXXX";
    ASSERT_NE (mkdtemp (dir), nullptr);
    scratch = dir;
  }

  void
  TearDown () override
  {
    if (inferior_ptid.pid > 0 && target_has_execution_current ())
      target_kill ();
    pop_all_targets ();
    solib_clear_all ();
    symbol_file_clear (0);
    exec_file_attach (nullptr, 0);
    std::string cmd = "rm -rf " + scratch;
    (void) system (cmd.c_str ());
    alarm (0);
  }

  /* The x86-64 register layout, whatever ABI the file's own
     architecture has in this build.  */
  void
  use_amd64 ()
  {
    set_target_kezarch (test_find_arch ("i386:x86-64", KEZ_OSABI_CYGWIN));
  }

  /* Load PROGRAM as the executable and start it with ARGS; the process
     is at its initial stop afterwards.  */
  void
  start (const std::string &program, const std::string &args)
  {
    std::string message;
    struct exception_record rec = test_run_caught (
      [&] {
	exec_file_attach (program.c_str (), 0);
	symbol_file_add_by_name (program.c_str (), SYMFILE_ADD_MAIN, nullptr,
				 0);
	use_amd64 ();
	struct target_vector *run = target_for_run ();
	ASSERT_EQ (run, windows_ops);
	run->to_create_inferior (run, program.c_str (), args.c_str (), environ,
				 0);
      },
      &message);
    ASSERT_EQ (rec.reason, 0)
      << message << test_stdout_take () << test_stderr_take ();
    /* Handing the terminal back sets up the console's streams again; the
       test goes on collecting what is printed.  */
    start_output = test_stdout_take ();
    test_streams_init ();
  }

  /* Resume every thread and wait for the next reported event.  */
  struct target_waitstatus
  resume_and_wait (int sig = 0, int step = 0)
  {
    target_resume (step ? inferior_ptid : minus_one_ptid, step, sig);
    struct target_waitstatus ws;
    for (;;)
      {
	struct ptid ptid = target_wait (minus_one_ptid, &ws, 0);
	set_executing (minus_one_ptid, 0);
	if (ws.kind != TARGET_WAITKIND_SPURIOUS
	    && ws.kind != TARGET_WAITKIND_LOADED)
	  {
	    inferior_ptid = ptid;
	    return ws;
	  }
	target_resume (minus_one_ptid, 0, 0);
      }
  }

  uint64_t
  reg (int regnum)
  {
    ULONGEST value = 0;
    std::string message = test_error_of ([&] {
      struct regcache *rc = current_thread_regcache ();
      regcache_raw_read_unsigned (rc, regnum, &value);
    });
    EXPECT_EQ (message, "<no error>") << "register " << regnum;
    return value;
  }

  CORE_ADDR
  entry_point (const std::string &program)
  {
    bfd *abfd = bfd_openr (program.c_str (), nullptr);
    EXPECT_NE (abfd, nullptr);
    EXPECT_TRUE (bfd_check_format (abfd, bfd_object));
    CORE_ADDR entry = bfd_get_start_address (abfd);
    bfd_close (abfd);
    return entry;
  }
};

TEST_F (NativeTargetTest, RegistersMemoryAndExitCode)
{
  const std::string program = fixtures + "/regs";
  const std::string report = scratch + "/report";
  start (program, report);
  ASSERT_TRUE (target_is_pushed (windows_ops));
  ASSERT_GT (inferior_ptid.pid, 0);
  ASSERT_NE (inferior_ptid.tid, 0);
  /* The initial stop is the program's entry point.  */
  EXPECT_EQ (reg (AMD64_RIP_REGNUM), entry_point (program));

  struct target_waitstatus ws = resume_and_wait ();
  ASSERT_EQ (ws.kind, TARGET_WAITKIND_STOPPED);
  EXPECT_EQ (ws.value.sig, KEZ_SIGNAL_TRAP);
  EXPECT_EQ (reg (AMD64_R12_REGNUM), 0x0123456789abcdefULL);
  EXPECT_EQ (reg (AMD64_RAX_REGNUM), 0x0f0e0d0c0b0a0908ULL);
  /* xmm0's low half, and the x87 stack with 2.5 on top.  */
  kez_byte xmm[16];
  regcache_raw_read (current_thread_regcache (), AMD64_XMM0_REGNUM, xmm);
  uint64_t low;
  memcpy (&low, xmm, 8);
  EXPECT_EQ (low, 0x0f0e0d0c0b0a0908ULL);
  uint64_t fstat = reg (AMD64_FSTAT_REGNUM);
  EXPECT_EQ ((fstat >> 11) & 7, 7u);
  uint64_t ftag = reg (AMD64_FTAG_REGNUM);
  /* Physical register 7 holds a valid number, the others are empty.  */
  EXPECT_EQ (ftag, 0x3fffu);

  /* The x87 opcode and the instruction selector are separate fields of
     the saved context: each written value reads back, and writing one
     leaves the other alone.  */
  const int fiseg = AMD64_ST0_REGNUM + 11, fop = AMD64_ST0_REGNUM + 15;
  regcache_raw_write_unsigned (current_thread_regcache (), fiseg, 0x33);
  regcache_raw_write_unsigned (current_thread_regcache (), fop, 0x7a5);
  invalidate_all_regcaches ();
  EXPECT_EQ (reg (fop), 0x7a5u);
  EXPECT_EQ (reg (fiseg), 0x33u);

  /* Memory: the global the program reported.  */
  std::vector<uint64_t> globals = report_values (read_file (report), "global");
  ASSERT_EQ (globals.size (), 1u);
  uint64_t value = 0;
  ASSERT_EQ (target_memory_read (globals[0], (kez_byte *) &value, 8), 0);
  EXPECT_EQ (value, 0x1122334455667788ULL);
  const uint64_t written = 0x99;
  ASSERT_EQ (target_memory_write (globals[0], (const kez_byte *) &written, 8),
	     0);

  /* A register write reaches the program.  */
  regcache_raw_write_unsigned (current_thread_regcache (), AMD64_R12_REGNUM,
			       0x55aa);

  ws = resume_and_wait ();
  ASSERT_EQ (ws.kind, TARGET_WAITKIND_EXITED);
  EXPECT_EQ (ws.value.integer, 42);
  target_mourn_inferior ();
  EXPECT_FALSE (target_is_pushed (windows_ops));
  std::string text = read_file (report);
  EXPECT_EQ (report_values (text, "r12"), std::vector<uint64_t> ({ 0x55aa }));
  EXPECT_EQ (report_values (text, "global")[1], 0x99u);
}

TEST_F (NativeTargetTest, BulkReadsAndPartialReads)
{
  start (fixtures + "/regs", scratch + "/report");
  /* The whole stack mapping in one read; a read running off the end of a
     mapping returns what was readable.  */
  std::ifstream maps ("/proc/" + std::to_string (inferior_ptid.pid) + "/maps");
  std::string line;
  CORE_ADDR stack_lo = 0, stack_hi = 0;
  while (std::getline (maps, line))
    if (line.find ("[stack]") != std::string::npos)
      sscanf (line.c_str (), "%lx-%lx", &stack_lo, &stack_hi);
  ASSERT_NE (stack_lo, 0u);
  std::vector<kez_byte> buf (stack_hi - stack_lo);
  EXPECT_EQ (target_memory_read (stack_lo, buf.data (), buf.size ()), 0);
  ULONGEST got = 0;
  kez_byte tail[64];
  enum target_xfer_status st
    = target_xfer_partial (windows_ops, TARGET_OBJECT_MEMORY, nullptr, tail,
			   nullptr, stack_hi - 16, sizeof tail, &got);
  EXPECT_EQ (st, TARGET_XFER_OK);
  EXPECT_EQ (got, 16u);
  st = target_xfer_partial (windows_ops, TARGET_OBJECT_MEMORY, nullptr, tail,
			    nullptr, 8, sizeof tail, &got);
  EXPECT_EQ (st, TARGET_XFER_E_IO);
}

TEST_F (NativeTargetTest, PositionIndependentProgramIsRelocated)
{
  const std::string program = fixtures + "/regs-pie";
  start (program, scratch + "/report");
  CORE_ADDR base = windows_image_base ();
  ASSERT_NE (base, 0u);
  /* The entry point moved by the load address, and so did main.  */
  EXPECT_EQ (reg (AMD64_RIP_REGNUM), base + entry_point (program));
  struct objfile *objfile = symfile_objfile_of (current_program_space);
  ASSERT_NE (objfile, nullptr);
  EXPECT_EQ ((CORE_ADDR) objfile->section_offsets[0], base);
  struct target_waitstatus ws = resume_and_wait ();
  ASSERT_EQ (ws.kind, TARGET_WAITKIND_STOPPED);
  ws = resume_and_wait ();
  ASSERT_EQ (ws.kind, TARGET_WAITKIND_EXITED);
  EXPECT_EQ (ws.value.integer, 42);
  target_mourn_inferior ();
}

TEST_F (NativeTargetTest, ThreadsAppearAndTheProgramFinishes)
{
  start (fixtures + "/threads", "");
  EXPECT_EQ (threads_total (), 1);
  struct target_waitstatus ws = resume_and_wait ();
  ASSERT_EQ (ws.kind, TARGET_WAITKIND_STOPPED);
  EXPECT_EQ (ws.value.sig, KEZ_SIGNAL_TRAP);
  EXPECT_EQ (threads_total (), 3);
  /* Each thread is alive and named by its task id.  */
  int pid = inferior_ptid.pid;
  for (int num = 1; num <= 3; num++)
    {
      struct ptid ptid = thread_ptid_by_number (num);
      EXPECT_TRUE (target_thread_alive (ptid));
      std::string task = "/proc/" + std::to_string (pid) + "/task/"
			 + std::to_string (ptid.tid);
      EXPECT_EQ (access (task.c_str (), F_OK), 0) << task;
      EXPECT_EQ (
	std::string (target_ptid_to_string (ptid)),
	"Thread " + std::to_string (pid) + ".0x" + [&] {
	  char b[32];
	  snprintf (b, sizeof b, "%x", ptid.tid);
	  return std::string (b);
	}());
    }
  ws = resume_and_wait ();
  ASSERT_EQ (ws.kind, TARGET_WAITKIND_EXITED);
  EXPECT_EQ (ws.value.integer, 7);
  target_mourn_inferior ();
}

/* The lines of /proc/PID/maps for files whose name ends in NAME.  */
std::vector<std::string>
maps_of (int pid, const std::string &name)
{
  std::vector<std::string> lines;
  std::ifstream maps ("/proc/" + std::to_string (pid) + "/maps");
  std::string line;
  while (std::getline (maps, line))
    if (line.size () >= name.size ()
	&& line.compare (line.size () - name.size (), name.size (), name) == 0)
      lines.push_back (line);
  return lines;
}

/* The run-time range of the .text section of PATH in process PID: the
   start of its first mapping in /proc/PID/maps plus the section's
   address in the file.  Also the range of the executable mapping that
   holds it.  */
struct text_range
{
  CORE_ADDR lo = 0, hi = 0;
  CORE_ADDR map_lo = 0, map_hi = 0;
  /* Where the file's address 0 lies.  */
  CORE_ADDR bias = 0;
};

text_range
text_range_of (int pid, const std::string &path)
{
  text_range r;
  std::vector<std::string> lines = maps_of (pid, path);
  EXPECT_FALSE (lines.empty ()) << path;
  if (lines.empty ())
    return r;
  CORE_ADDR first = 0;
  sscanf (lines[0].c_str (), "%lx", &first);
  bfd *abfd = bfd_openr (path.c_str (), nullptr);
  EXPECT_TRUE (bfd_check_format (abfd, bfd_object));
  asection *text = bfd_get_section_by_name (abfd, ".text");
  r.bias = first;
  r.lo = first + bfd_section_vma (text);
  r.hi = r.lo + bfd_section_size (text);
  bfd_close (abfd);
  for (const std::string &line : lines)
    {
      CORE_ADDR lo, hi;
      char perms[8];
      if (sscanf (line.c_str (), "%lx-%lx %7s", &lo, &hi, perms) == 3
	  && perms[2] == 'x')
	{
	  r.map_lo = lo;
	  r.map_hi = hi;
	}
    }
  return r;
}

/* The address of NAME in the symbol table of PATH.  */
CORE_ADDR
file_symbol (const std::string &path, const char *name)
{
  bfd *abfd = bfd_openr (path.c_str (), nullptr);
  EXPECT_TRUE (bfd_check_format (abfd, bfd_object));
  std::vector<asymbol *> syms (
    bfd_get_symtab_upper_bound (abfd) / sizeof (asymbol *) + 1);
  long n = bfd_canonicalize_symtab (abfd, syms.data ());
  CORE_ADDR value = 0;
  for (long i = 0; i < n; i++)
    if (strcmp (bfd_asymbol_name (syms[i]), name) == 0)
      value = bfd_asymbol_value (syms[i]);
  bfd_close (abfd);
  return value;
}

const so_list *
find_library (const std::string &suffix)
{
  for (const so_list *so = solib_list_head (); so != nullptr; so = so->next)
    {
      std::string name = so->so_name;
      if (name.size () >= suffix.size ()
	  && name.compare (name.size () - suffix.size (), suffix.size (),
			   suffix)
	       == 0)
	return so;
    }
  return nullptr;
}

TEST_F (NativeTargetTest, SharedLibrariesAtTheirRunTimeAddresses)
{
  for (const char *which : { "/libs", "/libs-pie" })
    {
      SCOPED_TRACE (which);
      const std::string first = fixtures + "/libfirst.so";
      const std::string second = fixtures + "/libsecond.so";
      start (fixtures + which, second);
      int pid = inferior_ptid.pid;
      solib_load_all (nullptr, 0, &current_target, 1);
      const so_list *so = find_library ("/libfirst.so");
      ASSERT_NE (so, nullptr);
      EXPECT_TRUE (so->symbols_loaded);
      text_range r = text_range_of (pid, first);
      EXPECT_EQ (so->addr_low, r.lo);
      EXPECT_EQ (so->addr_high, r.hi);
      EXPECT_LE (r.map_lo, so->addr_low);
      EXPECT_LE (so->addr_high, r.map_hi);
      EXPECT_EQ (find_library ("/libsecond.so"), nullptr);
      /* The library's function at its run-time address.  */
      struct bound_minimal_symbol fn = minsym_lookup_name ("first_fn");
      ASSERT_NE (fn.minsym, nullptr);
      EXPECT_EQ (bound_minsym_address (fn),
		 r.bias + file_symbol (first, "first_fn"));

      /* The load while it runs: a library event, then the list has it.  */
      target_resume (minus_one_ptid, 0, 0);
      struct target_waitstatus ws;
      for (;;)
	{
	  inferior_ptid = target_wait (minus_one_ptid, &ws, 0);
	  set_executing (minus_one_ptid, 0);
	  if (ws.kind == TARGET_WAITKIND_LOADED)
	    solib_event_handle ();
	  if (ws.kind != TARGET_WAITKIND_SPURIOUS
	      && ws.kind != TARGET_WAITKIND_LOADED)
	    break;
	  target_resume (minus_one_ptid, 0, 0);
	}
      ASSERT_EQ (ws.kind, TARGET_WAITKIND_STOPPED);
      so = find_library ("/libsecond.so");
      ASSERT_NE (so, nullptr);
      r = text_range_of (pid, second);
      EXPECT_EQ (so->addr_low, r.lo);
      EXPECT_EQ (so->addr_high, r.hi);
      fn = minsym_lookup_name ("libfn");
      ASSERT_NE (fn.minsym, nullptr);
      CORE_ADDR libfn = bound_minsym_address (fn);
      EXPECT_GE (libfn, r.lo);
      EXPECT_LT (libfn, r.hi);
      /* The code there is the file's code.  */
      kez_byte live[8];
      ASSERT_EQ (target_memory_read (libfn, live, sizeof live), 0);
      bfd *abfd = bfd_openr (second.c_str (), nullptr);
      ASSERT_TRUE (bfd_check_format (abfd, bfd_object));
      asection *text = bfd_get_section_by_name (abfd, ".text");
      kez_byte file[8];
      ASSERT_TRUE (bfd_get_section_contents (
	abfd, text, file,
	file_symbol (second, "libfn") - bfd_section_vma (text), sizeof file));
      bfd_close (abfd);
      EXPECT_EQ (memcmp (live, file, sizeof live), 0);

      /* Past the unload and the second stop, to the exit.  */
      ws = resume_and_wait ();
      ASSERT_EQ (ws.kind, TARGET_WAITKIND_STOPPED);
      ws = resume_and_wait ();
      ASSERT_EQ (ws.kind, TARGET_WAITKIND_EXITED);
      target_mourn_inferior ();
      solib_clear_all ();
      symbol_file_clear (0);
    }
}

TEST_F (NativeTargetTest, InfoSharedLibraryListsTheLibraries)
{
  use_amd64 ();
  struct ui_out *saved_uiout = current_uiout;
  current_uiout = cli_out_new (stdout_stream);
  EXPECT_EQ (test_command ("info sharedlibrary"),
	     "No shared libraries loaded at this time.\n");
  start (fixtures + "/libs", fixtures + "/libsecond.so");
  solib_load_all (nullptr, 0, &current_target, 1);
  current_uiout = cli_out_new (stdout_stream);
  std::string out = test_command ("info sharedlibrary");
  EXPECT_EQ (out.rfind ("From                To                  Syms Read   "
			"Shared Object Library\n",
			0),
	     0u)
    << out;
  /* Read, with or without debugging information in this build.  */
  size_t line = out.find (fixtures + "/libfirst.so\n");
  ASSERT_NE (line, std::string::npos) << out;
  size_t begin = out.rfind ('\n', line) + 1;
  EXPECT_EQ (out.compare (begin + 40, 3, "Yes"), 0) << out;
  EXPECT_EQ (out.compare (begin, 2, "0x"), 0) << out;
  EXPECT_EQ (test_command ("info sharedlibrary nomatch"),
	     "No shared libraries matched.\n");
  EXPECT_EQ (test_command ("info sharedlibrary \\("),
	     "Invalid regexp: Unmatched ( or \\(");
  current_uiout = saved_uiout;
}

TEST_F (NativeTargetTest, LibraryListFollowsTheProcess)
{
  const std::string second = fixtures + "/libsecond.so";
  start (fixtures + "/libs", second);
  int pid = inferior_ptid.pid;
  std::string doc = windows_library_list_document ();
  EXPECT_EQ (doc.rfind ("<library-list>\n", 0), 0u);
  EXPECT_NE (doc.find ("libfirst.so"), std::string::npos) << doc;
  EXPECT_EQ (doc.find ("libsecond.so"), std::string::npos) << doc;

  /* The load of the second library is an event of its own.  */
  target_resume (minus_one_ptid, 0, 0);
  struct target_waitstatus ws;
  bool loaded = false;
  for (;;)
    {
      inferior_ptid = target_wait (minus_one_ptid, &ws, 0);
      set_executing (minus_one_ptid, 0);
      if (ws.kind == TARGET_WAITKIND_LOADED)
	loaded = true;
      if (ws.kind != TARGET_WAITKIND_SPURIOUS
	  && ws.kind != TARGET_WAITKIND_LOADED)
	break;
      target_resume (minus_one_ptid, 0, 0);
    }
  EXPECT_TRUE (loaded);
  ASSERT_EQ (ws.kind, TARGET_WAITKIND_STOPPED);
  doc = windows_library_list_document ();
  EXPECT_NE (doc.find ("libsecond.so"), std::string::npos) << doc;

  /* Through the target stack, the same document.  */
  char *text = target_read_object_text (&current_target,
					TARGET_OBJECT_LIBRARIES, nullptr);
  ASSERT_NE (text, nullptr);
  EXPECT_EQ (std::string (text), doc);
  free (text);

  /* Each library's segment address is where its first segment lies in
     the process.  */
  for (const std::string &lib : { fixtures + "/libfirst.so", second })
    {
      std::vector<std::string> lines = maps_of (pid, lib);
      ASSERT_FALSE (lines.empty ()) << lib;
      CORE_ADDR first = 0;
      sscanf (lines[0].c_str (), "%lx", &first);
      char want[64];
      snprintf (want, sizeof want, "<segment address=\"0x%lx\"/>",
		(unsigned long) first);
      size_t at = doc.find (lib);
      ASSERT_NE (at, std::string::npos);
      EXPECT_EQ (doc.find (want, at), doc.find ("<segment", at)) << doc;
    }
  /* The unload is an event of its own too.  */
  target_resume (minus_one_ptid, 0, 0);
  bool unloaded = false;
  for (;;)
    {
      inferior_ptid = target_wait (minus_one_ptid, &ws, 0);
      set_executing (minus_one_ptid, 0);
      if (ws.kind == TARGET_WAITKIND_LOADED)
	unloaded = true;
      if (ws.kind != TARGET_WAITKIND_SPURIOUS
	  && ws.kind != TARGET_WAITKIND_LOADED)
	break;
      target_resume (minus_one_ptid, 0, 0);
    }
  EXPECT_TRUE (unloaded);
  ASSERT_EQ (ws.kind, TARGET_WAITKIND_STOPPED);
  doc = windows_library_list_document ();
  EXPECT_EQ (doc.find ("libsecond.so"), std::string::npos) << doc;
  EXPECT_NE (doc.find ("libfirst.so"), std::string::npos) << doc;

  ws = resume_and_wait ();
  ASSERT_EQ (ws.kind, TARGET_WAITKIND_EXITED);
  EXPECT_EQ (ws.value.integer, 2 * 3 + 1 + 5);
  target_mourn_inferior ();
  EXPECT_EQ (std::string (windows_library_list_document ()),
	     "<library-list>\n</library-list>\n");
}

TEST_F (NativeTargetTest, HardwareBreakpointStopsTheProgram)
{
  const std::string program = fixtures + "/loop";
  start (program, "");
  struct bound_minimal_symbol;
  /* The address of the counting loop's store: any instruction of main
     that runs again and again will do; take the one after the call.  */
  bfd *abfd = bfd_openr (program.c_str (), nullptr);
  ASSERT_TRUE (bfd_check_format (abfd, bfd_object));
  long size = bfd_get_symtab_upper_bound (abfd);
  std::vector<asymbol *> syms (size / sizeof (asymbol *) + 1);
  long n = bfd_canonicalize_symtab (abfd, syms.data ());
  CORE_ADDR counter = 0;
  for (long i = 0; i < n; i++)
    if (strcmp (bfd_asymbol_name (syms[i]), "counter") == 0)
      counter = bfd_asymbol_value (syms[i]);
  bfd_close (abfd);
  ASSERT_NE (counter, 0u);

  /* A write watchpoint on the counter.  */
  ASSERT_EQ (
    i386_insert_watchpoint (windows_ops, counter, 8, hw_write, nullptr), 0);
  struct target_waitstatus ws = resume_and_wait ();
  ASSERT_EQ (ws.kind, TARGET_WAITKIND_STOPPED);
  EXPECT_EQ (ws.value.sig, KEZ_SIGNAL_TRAP);
  /* Run control reads the pc before it asks about watchpoints.  */
  EXPECT_NE (reg (AMD64_RIP_REGNUM), 0u);
  CORE_ADDR hit = 0;
  EXPECT_TRUE (i386_stopped_data_address (windows_ops, &hit));
  EXPECT_EQ (hit, counter);
  ASSERT_EQ (
    i386_remove_watchpoint (windows_ops, counter, 8, hw_write, nullptr), 0);

  /* An execution breakpoint where the program stands now is hit again on
     the next round.  */
  CORE_ADDR pc = reg (AMD64_RIP_REGNUM);
  ASSERT_EQ (i386_insert_hw_breakpoint_at (pc), 0);
  ws = resume_and_wait ();
  ASSERT_EQ (ws.kind, TARGET_WAITKIND_STOPPED);
  EXPECT_EQ (reg (AMD64_RIP_REGNUM), pc);
  EXPECT_EQ (i386_remove_hw_breakpoint_at (pc), 0);

  int pid = inferior_ptid.pid;
  target_kill ();
  EXPECT_FALSE (target_is_pushed (windows_ops));
  EXPECT_TRUE (thread_id_equal (inferior_ptid, null_ptid));
  EXPECT_NE (kill (pid, 0), 0);
}

TEST_F (NativeTargetTest, AttachAndDetachLeaveTheProgramRunning)
{
  const std::string program = fixtures + "/loop";
  pid_t child = fork ();
  ASSERT_GE (child, 0);
  if (child == 0)
    {
      execl (program.c_str (), program.c_str (), (char *) nullptr);
      _exit (127);
    }
  bfd *abfd = bfd_openr (program.c_str (), nullptr);
  ASSERT_TRUE (bfd_check_format (abfd, bfd_object));
  std::vector<asymbol *> syms (
    bfd_get_symtab_upper_bound (abfd) / sizeof (asymbol *) + 1);
  long n = bfd_canonicalize_symtab (abfd, syms.data ());
  CORE_ADDR counter = 0;
  for (long i = 0; i < n; i++)
    if (strcmp (bfd_asymbol_name (syms[i]), "counter") == 0)
      counter = bfd_asymbol_value (syms[i]);
  bfd_close (abfd);
  ASSERT_NE (counter, 0u);
  /* Attached to once the program counts: not while the fork's copy of
     this one still runs, nor before its loop began.  */
  ASSERT_TRUE (counts_within (child, program, counter, 60000));
  exec_file_attach (program.c_str (), 0);
  struct target_vector *t = target_for_attach ();
  ASSERT_EQ (t, windows_ops);
  use_amd64 ();
  t->to_attach (t, std::to_string (child).c_str (), 0);
  EXPECT_EQ (inferior_ptid.pid, child);
  EXPECT_TRUE (inferior_current ()->attach_flag);
  EXPECT_GE (threads_total (), 1);
  /* The counter is readable and no longer moves while stopped.  */
  uint64_t a = 0, b = 0;
  ASSERT_EQ (target_memory_read (counter, (kez_byte *) &a, 8), 0);
  std::this_thread::sleep_for (std::chrono::milliseconds (50));
  ASSERT_EQ (target_memory_read (counter, (kez_byte *) &b, 8), 0);
  EXPECT_EQ (a, b);
  EXPECT_GT (a, 0u);

  target_detach (nullptr, 0);
  EXPECT_FALSE (target_is_pushed (windows_ops));
  /* Still running, and counting again.  */
  std::this_thread::sleep_for (std::chrono::milliseconds (100));
  EXPECT_EQ (kill (child, 0), 0);
  int status = 0;
  EXPECT_EQ (waitpid (child, &status, WNOHANG), 0);
  std::string stat = read_file ("/proc/" + std::to_string (child) + "/stat");
  size_t paren = stat.rfind (')');
  ASSERT_NE (paren, std::string::npos);
  EXPECT_NE (stat[paren + 2], 't') << stat;
  EXPECT_NE (stat[paren + 2], 'T') << stat;
  kill (child, SIGKILL);
  waitpid (child, &status, 0);
}

/* An interrupt that reached only the debugger, because it came before the
   debugger waited for the program (as the program was resumed, the
   moment a front end's interrupt request may arrive), is a pending quit:
   the wait passes it on and the program stops with SIGINT instead of
   running on unseen.  */
TEST_F (NativeTargetTest, InterruptBeforeTheWaitStopsTheProgram)
{
  start (fixtures + "/loop", "");
  const pid_t pid = inferior_ptid.pid;
  target_resume (minus_one_ptid, 0, 0);
  quit_flag_set ();
  /* Should the interrupt be lost, the program is ended after a while so
     that the wait returns.  */
  std::atomic<bool> waited (false);
  std::thread guard ([&] {
    for (int i = 0; i < 200 && !waited.load (); i++)
      std::this_thread::sleep_for (std::chrono::milliseconds (50));
    if (!waited.load ())
      kill (pid, SIGKILL);
  });
  struct target_waitstatus ws;
  for (;;)
    {
      struct ptid ptid = target_wait (minus_one_ptid, &ws, 0);
      set_executing (minus_one_ptid, 0);
      if (ws.kind != TARGET_WAITKIND_SPURIOUS
	  && ws.kind != TARGET_WAITKIND_LOADED)
	{
	  inferior_ptid = ptid;
	  break;
	}
      target_resume (minus_one_ptid, 0, 0);
    }
  waited.store (true);
  guard.join ();
  EXPECT_FALSE (quit_requested ());
  quit_flag_clear ();
  ASSERT_EQ (ws.kind, TARGET_WAITKIND_STOPPED);
  EXPECT_EQ (ws.value.sig, KEZ_SIGNAL_INT);
}

TEST_F (NativeTargetTest, StartingWithoutAProgramFails)
{
  struct target_vector *run = windows_ops;
  EXPECT_EQ (
    test_error_of ([&] { run->to_create_inferior (run, "", "", environ, 0); }),
    "No executable specified, use `target exec'.");
  std::string missing = scratch + "/no-such-program";
  std::string message = test_error_of (
    [&] { run->to_create_inferior (run, missing.c_str (), "", environ, 0); });
  EXPECT_EQ (
    message.rfind ("Error creating process " + missing + ", (error ", 0), 0u)
    << message;
}

TEST_F (NativeTargetTest, ExplicitlyOpenedTargetStaysAfterTheExit)
{
  inf_child_open (windows_ops, nullptr, 1);
  EXPECT_EQ (test_stdout_take (),
	     "Done.  Use the \"run\" command to start a process.\n");
  EXPECT_TRUE (target_is_pushed (windows_ops));
  EXPECT_EQ (
    test_error_of ([] { windows_ops->to_disconnect (windows_ops, "now", 0); }),
    "Argument given to \"disconnect\".");
  start (fixtures + "/regs", scratch + "/report");
  struct target_waitstatus ws = resume_and_wait ();
  ASSERT_EQ (ws.kind, TARGET_WAITKIND_STOPPED);
  ws = resume_and_wait ();
  ASSERT_EQ (ws.kind, TARGET_WAITKIND_EXITED);
  target_mourn_inferior ();
  EXPECT_TRUE (target_is_pushed (windows_ops));
  target_unpush (windows_ops);

  /* Closed, the target is no longer one the user opened: the next
     process's exit takes it off the stack.  */
  start (fixtures + "/regs", scratch + "/report-again");
  ws = resume_and_wait ();
  ASSERT_EQ (ws.kind, TARGET_WAITKIND_STOPPED);
  ws = resume_and_wait ();
  ASSERT_EQ (ws.kind, TARGET_WAITKIND_EXITED);
  target_mourn_inferior ();
  EXPECT_FALSE (target_is_pushed (windows_ops));
}

TEST_F (NativeTargetTest, WithoutModuleEnumerationNothingIsListed)
{
  platform_set_entry_point_missing ("psapi.dll", "GetModuleInformation", TRUE);
  windows_bind_optional_entry_points ();
  EXPECT_NE (test_stderr_take ().find (
	       "warning: cannot automatically find executable file or library "
	       "to read symbols.\nUse \"file\" or \"dll\" command to load "
	       "executable/libraries directly.\n"),
	     std::string::npos);
  start (fixtures + "/libs", fixtures + "/libsecond.so");
  EXPECT_EQ (std::string (windows_library_list_document ()),
	     "<library-list>\n</library-list>\n");
  EXPECT_STREQ (
    windows_ops->to_pid_to_exec_file (windows_ops, inferior_ptid.pid), "");
  platform_set_entry_point_missing ("psapi.dll", "GetModuleInformation",
				    FALSE);
  windows_bind_optional_entry_points ();
  EXPECT_EQ (std::string (windows_ops->to_pid_to_exec_file (
	       windows_ops, inferior_ptid.pid)),
	     fixtures + "/libs");
}

TEST_F (NativeTargetTest, DllSymbolsAddsTheExtension)
{
  /* A library under the names the command should open.  */
  const std::string lib = fixtures + "/libsecond.so";
  for (const char *name : { "/foo.dll", "/bar.DLL", "/baz" })
    {
      std::string cmd = "cp " + lib + " " + scratch + name;
      ASSERT_EQ (system (cmd.c_str ()), 0);
    }
  struct case_
  {
    const char *arg;
    const char *loaded;
  };
  const case_ cases[] = {
    { "/foo", "/foo.dll" },
    { "/bar.DLL", "/bar.DLL" },
    { "/baz", "/baz.dll" },
  };
  for (const case_ &c : cases)
    {
      SCOPED_TRACE (c.arg);
      test_command (("dll-symbols " + scratch + c.arg).c_str ());
      bool found = false;
      for (struct objfile *o = current_program_space->objfiles; o != nullptr;
	   o = o->next)
	if (o->given_name != nullptr
	    && std::string (o->given_name) == scratch + c.loaded)
	  found = true;
      /* "baz" becomes "baz.dll", which does not exist: nothing loads, and
	 nothing is shown.  */
      EXPECT_EQ (found, std::string (c.arg) != "/baz");
    }
  EXPECT_EQ (test_stdout_take (), "");
  EXPECT_EQ (test_command ("dll-symbols"), "dll-symbols requires a file name");
}

/* Runs BODY with the process's standard output going to a file (the
   console's stream writes there once the terminal was handed over);
   returns what was written.  */
std::string
real_stdout_of (const std::string &file, function_view<void ()> body)
{
  fflush (stdout);
  int saved = dup (1);
  FILE *f = fopen (file.c_str (), "w");
  dup2 (fileno (f), 1);
  fclose (f);
  body ();
  fflush (stdout);
  dup2 (saved, 1);
  close (saved);
  return read_file (file);
}

TEST_F (NativeTargetTest, SettingsAndDebugLines)
{
  EXPECT_EQ (test_command ("show new-group"),
	     "Creation of new group when creating child process is on.\n");
  test_command ("set debugevents on");
  std::string out
    = real_stdout_of (scratch + "/out",
		      [&] { start (fixtures + "/regs", scratch + "/report"); })
      + start_output;
  EXPECT_NE (out.find ("kez: kernel event for pid="), std::string::npos)
    << out;
  EXPECT_NE (out.find ("code=CREATE_PROCESS_DEBUG_EVENT)"), std::string::npos)
    << out;
  EXPECT_NE (out.find ("ContinueDebugEvent (cpid="), std::string::npos);
  debug_events = 0;
  debug_memory = 1;
  uint64_t v;
  target_memory_read (reg (AMD64_RSP_REGNUM), (kez_byte *) &v, 8);
  out = test_stdout_take ();
  EXPECT_NE (out.find ("kez: read target memory, 8 bytes at 0x"),
	     std::string::npos)
    << out;
  debug_memory = 0;
}

} // namespace
