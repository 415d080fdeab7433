/* The set-up of a harness that works on the symbols of a program: the
   architecture, program space and language, then the program loaded as
   the symbol file.  */
#ifndef KEZ_TESTS_FUZZ_FUZZ_PROGRAM_H
#define KEZ_TESTS_FUZZ_FUZZ_PROGRAM_H

#include "test-arch.h"
#include "test-support.h"
#include "test-target.h"

#include "language.h"
#include "symfile.h"

#include <cstdio>
#include <cstdlib>
#include <string>

/* Selects the x86-64 GNU/Linux architecture and LANGUAGE in program
   space 1, as the debugger starts with.  */
inline void
fuzz_program_setup (enum language language)
{
  test_arch::setup ();
  test_target::spaces_setup ();
  struct kezarch *arch = test_find_arch ("i386:x86-64", KEZ_OSABI_LINUX);
  if (arch == nullptr)
    abort ();
  set_target_kezarch (arch);
  language_select (language);
}

/* Loads PATH as the symbol file; a harness without its program has
   nothing to fuzz, so a failure ends the process with the reason.  */
inline void
fuzz_load_program (const char *path)
{
  std::string message;
  test_run_caught ([&] () { symbol_file_add_by_name (path, 0, nullptr, 0); },
		   &message);
  if (!message.empty ())
    {
      fprintf (stderr, "cannot load %s: %s\n", path, message.c_str ());
      abort ();
    }
}

#endif
