/* libFuzzer harness of the object-file and debug-information readers: the
   input is written to a file and added as a symbol file, which reads its
   minimal symbols (ELF or PE/COFF, through BFD) and its DWARF partial
   symbols; every unit is then expanded to full symbols (types, scopes,
   line tables) and the object file is freed again.  */
#include "test-support.h"
#include "elfread.h"
#include "inferior.h"
#include "init.h"
#include "kez_bfd.h"
#include "objfiles.h"
#include "symfile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace
{

struct program_space pspace
{
};
std::string directory;
unsigned long serial;

} // namespace

extern "C" int
LLVMFuzzerInitialize (int *, char ***)
{
  test_streams_init ();
  kez_bfd_init ();
  _initialize_keztypes ();
  _initialize_bfd_cache ();
  _initialize_objfiles ();
  _initialize_symfile ();
  _initialize_elfread ();
  current_program_space = &pspace;
  char templ[] = "/tmp/kez-minsym-fuzz.XXXXXX";
  if (mkdtemp (templ) == nullptr)
    abort ();
  directory = templ;
  atexit ([] () { rmdir (directory.c_str ()); });
  return 0;
}

extern "C" int
LLVMFuzzerTestOneInput (const uint8_t *data, size_t size)
{
  /* A new name for every input: the BFD cache knows files by name and
     modification time.  */
  std::string path = directory + "/input" + std::to_string (serial++);
  FILE *f = fopen (path.c_str (), "wb");
  if (f == nullptr)
    abort ();
  fwrite (data, 1, size, f);
  fclose (f);

  test_run_caught ([&] () {
    struct objfile *objfile
      = symbol_file_add_by_name (path.c_str (), 0, nullptr, 0);
    if (objfile != nullptr)
      objfile_expand_all_symtabs (objfile);
  });
  while (pspace.objfiles != nullptr)
    free_objfile (pspace.objfiles);
  unlink (path.c_str ());
  test_stdout_take ();
  test_stderr_take ();
  return 0;
}
