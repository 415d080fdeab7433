/* libFuzzer harness of the XML readers: the input, split at its first
   NUL into a main document and one document every include fetches, is
   read as a target description (with include expansion), as a memory
   map and as an OS-data table.  */
#include "test-support.h"
#include "init.h"
#include "memattr.h"
#include "memory-map.h"
#include "osdata.h"
#include "utils.h"
#include "xml-tdesc.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace
{

std::string included;

char *
fetch (const char *, void *)
{
  return mem_strdup (included.c_str ());
}

} // namespace

extern "C" int
LLVMFuzzerInitialize (int *, char ***)
{
  test_streams_init ();
  _initialize_xml_support ();
  return 0;
}

extern "C" int
LLVMFuzzerTestOneInput (const uint8_t *data, size_t size)
{
  std::string input ((const char *) data, size);
  std::string main_text = input.substr (0, strnlen (input.c_str (), size));
  included = main_text.size () < size ? input.substr (main_text.size () + 1)
				      : std::string ();
  included
    = included.substr (0, strnlen (included.c_str (), included.size ()));

  test_run_caught (
    [&] () { tdesc_parse_xml (main_text.c_str (), fetch, nullptr); });
  test_run_caught ([&] () {
    mem_region_vector_free (memory_map_parse (main_text.c_str ()));
  });
  test_run_caught (
    [&] () { osdata_free (osdata_parse (main_text.c_str ())); });
  test_stdout_take ();
  test_stderr_take ();
  return 0;
}
