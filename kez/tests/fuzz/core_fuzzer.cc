/* libFuzzer harness of the core-file target and of the readers of what a
   core file holds: the input, after its first byte, is written to a
   private file and opened with "core-file", as a user does, and then
   looked at as a user looks at a core: the threads ("info threads"),
   each thread's registers and a backtrace of a few frames with the
   callers' frames selected and described, the memory at the start, the
   middle and the end of each of the core's memory sections, at the
   registers' stack and code addresses and at the addresses the
   auxiliary vector names, the auxiliary vector itself ("info auxv"), the
   shared libraries that the mapped-files note or the module notes name
   ("info sharedlibrary"), the signal information and the other objects
   the target hands over; then the core is closed and every program
   unloaded, so that each input starts alike.

   The first byte chooses the program loaded before the core is opened
   (its low two bits):
     0  none: the architecture comes from the core file;
     1  the stack fixture, position-dependent (x86-64);
     2  the stack fixture, position-independent, which the core's
	auxiliary vector relocates;
     3  the 32-bit program of the Windows core-file tests.

   The debugger only reads: writing to files is off, the debug-file
   directory and the auto-load safe path are a private empty directory
   (so neither separate debug files nor scripts of the system are found),
   and the core file lives in a directory of its own, removed when the
   input is done with.

   Errors the debugger raises are the expected outcome of most inputs; an
   internal error ends the process and is reported as a fault.  With
   KEZ_FUZZ_ECHO set in the environment, each command and what it wrote
   are shown on standard error, to see what an input does.  */
#include "test-arch.h"
#include "test-support.h"
#include "test-target.h"

#include "auxv.h"
#include "cli-out.h"
#include "inferior.h"
#include "kez_bfd.h"
#include "kezarch.h"
#include "target.h"
#include "top.h"
#include "ui-file.h"
#include "utils.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

#ifndef KEZ_FUZZ_CORE_PROGRAM
#error "KEZ_FUZZ_CORE_PROGRAM names the x86-64 fixture program"
#endif

extern "C" int LLVMFuzzerInitialize (int *argc, char ***argv);
extern "C" int LLVMFuzzerTestOneInput (const uint8_t *data, size_t size);

namespace
{

/* The programs the selector chooses from.  */
const char *const programs[] = {
  nullptr,
  KEZ_FUZZ_CORE_PROGRAM,
  KEZ_FUZZ_CORE_PROGRAM_PIE,
  KEZ_FUZZ_CORE_W32_PROGRAM,
};

/* How many threads, memory sections and auxiliary-vector entries are
   looked at, at most.  */
const int max_threads = 4;
const int max_sections = 8;
const int max_auxv_entries = 12;

std::string empty_directory;
bool echo;

/* Run the command LINE with its output collected: what it wrote.  */
std::string
run (const std::string &line)
{
  std::string out = test_command_output (line);
  std::string err = test_stderr_take ();
  test_stdout_take ();
  if (echo)
    fprintf (stderr, "(kez) %s\n%s%s", line.c_str (), out.c_str (),
	     err.c_str ());
  return out;
}

/* Read the whole object OBJECT of the target stack, as its users do.  */
void
read_object (enum target_object object, const char *annex = nullptr)
{
  test_run_caught ([&] () {
    kez_byte *buf = nullptr;
    target_read_alloc (&current_target, object, annex, &buf);
    mem_free (buf);
  });
  test_run_caught ([&] () {
    mem_free (target_read_object_text (&current_target, object, annex));
  });
  test_stdout_take ();
  test_stderr_take ();
}

/* The registers and the innermost frames of the selected thread.  */
void
look_at_thread (void)
{
  run ("info registers");
  run ("info all-registers");
  run ("backtrace 4");
  run ("frame 1");
  run ("info frame");
  run ("up");
  run ("info frame");
  run ("frame 0");
  run ("x/2i $pc");
  run ("x/4xw $sp");
}

/* The memory of each memory section of the core file: its first bytes,
   the middle and the last word.  */
void
look_at_sections (void)
{
  std::vector<std::pair<CORE_ADDR, bfd_size_type>> ranges;
  if (core_bfd == nullptr)
    return;
  for (asection *s = core_bfd->sections; s != nullptr; s = s->next)
    if ((bfd_section_flags (s) & SEC_ALLOC) != 0
	&& ranges.size () < (size_t) max_sections)
      ranges.push_back ({ bfd_section_vma (s), bfd_section_size (s) });
  for (const auto &r : ranges)
    {
      std::string start = hex_string ((LONGEST) r.first);
      run ("x/8xb " + start);
      run ("x/s " + start);
      run (std::string ("x/2xg ")
	   + hex_string ((LONGEST) (r.first + r.second / 2)));
      run (std::string ("x/xg ")
	   + hex_string ((LONGEST) (r.first + r.second - 8)));
    }
}

/* The auxiliary vector, and the memory its entries point at.  */
void
look_at_auxv (void)
{
  run ("info auxv");
  std::vector<CORE_ADDR> values;
  test_run_caught ([&] () {
    kez_byte *buf = nullptr;
    LONGEST len
      = target_read_alloc (&current_target, TARGET_OBJECT_AUXV, nullptr, &buf);
    kez_byte *p = buf;
    CORE_ADDR type, value;
    while (len > 0 && (int) values.size () < max_auxv_entries
	   && target_auxv_parse (&current_target, &p, buf + len, &type, &value)
		> 0)
      values.push_back (value);
    mem_free (buf);
  });
  for (CORE_ADDR value : values)
    run (std::string ("x/2xw ") + hex_string ((LONGEST) value));
}

} // namespace

extern "C" int
LLVMFuzzerInitialize (int *, char ***)
{
  /* The modules, program space 1 with inferior 1 and the command loop's
     state, as at start-up.  */
  test_arch::setup ();
  test_target::spaces_setup ();
  current_architecture_init ();
  top_level_init ();
  language_select (language_c);
  /* Commands print their fields as the command line shows them.  */
  current_uiout = cli_out_new (stdout_stream);
  echo = getenv ("KEZ_FUZZ_ECHO") != nullptr;
  char templ[] = "/tmp/kez-core-fuzz-empty.XXXXXX";
  if (mkdtemp (templ) == nullptr)
    abort ();
  empty_directory = templ;
  atexit ([] () { rmdir (empty_directory.c_str ()); });
  /* Cores are only read.  */
  write_files = 0;
  run ("set confirm off");
  run ("set debug-file-directory " + empty_directory);
  run ("set auto-load safe-path " + empty_directory);
  return 0;
}

extern "C" int
LLVMFuzzerTestOneInput (const uint8_t *data, size_t size)
{
  if (size == 0)
    return 0;
  const char *program = programs[data[0] & 3];

  char dir[] = "/tmp/kez-core-fuzz-XXXXXX";
  if (mkdtemp (dir) == nullptr)
    abort ();
  std::string core_path = std::string (dir) + "/core";
  int fd = open (core_path.c_str (), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0)
    abort ();
  if (write (fd, data + 1, size - 1) != (ssize_t) (size - 1))
    abort ();
  close (fd);

  if (program != nullptr)
    run (std::string ("file ") + program);
  run ("core-file " + core_path);
  if (core_bfd != nullptr)
    {
      run ("info target");
      run ("info inferiors");
      std::string threads = run ("info threads");
      run ("print $_exitsignal");
      look_at_thread ();
      for (int i = 1; i <= max_threads; i++)
	if (run ("thread " + std::to_string (i)).find ("error: ") != 0)
	  look_at_thread ();
      look_at_sections ();
      look_at_auxv ();
      run ("info sharedlibrary");
      read_object (TARGET_OBJECT_SIGINFO);
      read_object (TARGET_OBJECT_LIBRARIES);
      read_object (TARGET_OBJECT_SPU);
      read_object (TARGET_OBJECT_SPU, "0/regs");
      read_object (TARGET_OBJECT_WCOOKIE);
      run ("core-file");
    }
  test_run_caught ([] () { targets_pop_all (); });
  if (program != nullptr)
    run ("file");
  unlink (core_path.c_str ());
  rmdir (dir);
  test_stdout_take ();
  test_stderr_take ();
  return 0;
}
