/* Characters per second through the wide-character iterator that the
   string printers use, for strings of growing length: the cost of one
   character must not grow with the length of the string.  */
#include "defs.h"
#include "charset.h"

#include <chrono>
#include <cstdio>
#include <string>

static double
nanoseconds_per_char (const std::string &bytes, const char *charset,
		      size_t width)
{
  auto start = std::chrono::steady_clock::now ();
  struct wchar_iterator *iter
    = new_wchar_iterator ((const kez_byte *) bytes.data (), bytes.size (),
			  charset, width);
  size_t chars = 0;
  enum wchar_iterate_result result;
  kez_wchar_t *out;
  const kez_byte *ptr;
  size_t len;
  int n;
  while ((n = next_wide_chars (iter, &result, &out, &ptr, &len)) >= 0)
    chars += n > 0 ? n : 1;
  wchar_iterator_free (iter);
  std::chrono::duration<double, std::nano> spent
    = std::chrono::steady_clock::now () - start;
  return spent.count () / (chars > 0 ? chars : 1);
}

int
main ()
{
  std::printf ("%10s %14s %14s\n", "length", "ISO-8859-1", "UTF-32BE");
  for (size_t length : { 1000u, 10000u, 100000u, 1000000u })
    {
      std::string narrow (length, 'x');
      std::string wide;
      for (size_t i = 0; i < length; i++)
	wide += std::string ("\0\0\0x", 4);
      std::printf ("%10zu %11.1f ns %11.1f ns\n", length,
		   nanoseconds_per_char (narrow, "ISO-8859-1", 1),
		   nanoseconds_per_char (wide, "UTF-32BE", 4));
    }
  return 0;
}
