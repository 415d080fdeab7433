/* Nanoseconds per character through the wide-character iterator that the
   string printers use, for strings of growing length: the cost of one
   character must not grow with the length of the string.

   Anchor: the C library's converter (iconv, which the iterator itself
   calls) turning the same bytes into the host's wide characters
   (ISO-8859-1) in one call over the whole string, the floor of the
   conversion without the iterator's per-character bookkeeping.  The two
   sides alternate for BENCH_ROUNDS rounds (7 by default); best and median
   of each are printed with the ratio of ours to the anchor.

   Usage: kez_charset_bench  */
#include "defs.h"
#include "charset.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include <iconv.h>

#include "rounds.h"

static double
nanoseconds_per_char (const std::string &bytes, const char *charset,
		      size_t width)
{
  auto start = std::chrono::steady_clock::now ();
  struct wchar_iterator *iter = new_wchar_iterator (
    (const kez_byte *) bytes.data (), bytes.size (), charset, width);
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

/* The same bytes through iconv in one call, opened and closed as the
   iterator does.  */
static double
iconv_nanoseconds_per_char (const std::string &bytes, const char *charset,
			    size_t width, std::vector<char> &out)
{
  auto start = std::chrono::steady_clock::now ();
  iconv_t desc = iconv_open ("ISO-8859-1", charset);
  char *in = const_cast<char *> (bytes.data ());
  size_t in_left = bytes.size ();
  char *to = out.data ();
  size_t out_left = out.size ();
  size_t done = iconv (desc, &in, &in_left, &to, &out_left);
  iconv_close (desc);
  std::chrono::duration<double, std::nano> spent
    = std::chrono::steady_clock::now () - start;
  size_t chars = bytes.size () / width;
  if (done == (size_t) -1 || in_left != 0)
    std::fprintf (stderr, "iconv from %s stopped early\n", charset);
  return spent.count () / (chars > 0 ? chars : 1);
}

int
main ()
{
  const int rounds = bench_rounds (BENCH_DEFAULT_ROUNDS);
  std::printf ("%d rounds; anchor (a floor: the C library converting the "
	       "whole string in one call, where ours steps character by "
	       "character): iconv\n",
	       rounds);
  bench_print_header (stdout, "ns per character");
  for (size_t length : { 1000u, 10000u, 100000u, 1000000u })
    {
      std::string narrow (length, 'x');
      std::string wide;
      for (size_t i = 0; i < length; i++)
	wide += std::string ("\0\0\0x", 4);
      std::vector<char> out (length);
      BenchSamples ours_narrow = BENCH_SAMPLES_INIT;
      BenchSamples anchor_narrow = BENCH_SAMPLES_INIT;
      BenchSamples ours_wide = BENCH_SAMPLES_INIT;
      BenchSamples anchor_wide = BENCH_SAMPLES_INIT;
      for (int r = 0; r < rounds; r++)
	{
	  bench_samples_add (&ours_narrow,
			     nanoseconds_per_char (narrow, "ISO-8859-1", 1));
	  bench_samples_add (&anchor_narrow, iconv_nanoseconds_per_char (
					       narrow, "ISO-8859-1", 1, out));
	  bench_samples_add (&ours_wide,
			     nanoseconds_per_char (wide, "UTF-32BE", 4));
	  bench_samples_add (&anchor_wide, iconv_nanoseconds_per_char (
					     wide, "UTF-32BE", 4, out));
	}
      char what[64];
      std::snprintf (what, sizeof what, "ISO-8859-1, %zu chars", length);
      bench_print_row (stdout, what, &ours_narrow, &anchor_narrow,
		       BENCH_LOWER_IS_BETTER);
      std::snprintf (what, sizeof what, "UTF-32BE, %zu chars", length);
      bench_print_row (stdout, what, &ours_wide, &anchor_wide,
		       BENCH_LOWER_IS_BETTER);
    }
  return 0;
}
