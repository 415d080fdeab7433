/* Character-set conversions, checked against the C library's converter,
   and the wide-character iterator.  */
#include "test-support.h"
#include "utils.h"
#include "ui-file.h"
#include "charset.h"

#include <gtest/gtest.h>
#include <iconv.h>
#include <langinfo.h>
#include <libiberty.h>
#include <obstack.h>

// The obstack_init and obstack_free macros expand to these two names, so both must be defined
// before the fixture uses them.
#define obstack_chunk_alloc xmalloc
#define obstack_chunk_free free
#include <string>
#include <vector>

namespace
{

class CharsetTest : public ::testing::Test
{
protected:
  // Output buffer for the conversions of one test. Each successful convert call finishes its
  // object, so a test can convert repeatedly and every call starts with an empty object.
  struct obstack ob;
  void
  SetUp () override
  {
    test_streams_init ();
    obstack_init (&ob);
  }
  void
  TearDown () override
  {
    // A null object releases every chunk and leaves the obstack uninitialized; it needs
    // obstack_init before it can be used again.
    obstack_free (&ob, nullptr);
  }

  // Runs the conversion under test into the fixture's obstack and returns the bytes as a string.
  // If the conversion throws, the object is never finished and whatever was grown stays in it.
  std::string
  convert (const char *from, const char *to, const std::string &bytes,
	   int width, enum transliterations translit)
  {
    convert_charset_bytes (from, to, (const kez_byte *) bytes.data (),
			   bytes.size (), width, &ob, translit);
    // The size has to be read first, because obstack_finish closes the object and the size then
    // reads as zero. Passing the length also keeps embedded zero bytes in the result.
    size_t n = obstack_object_size (&ob);
    std::string result ((const char *) obstack_finish (&ob), n);
    return result;
  }
};

/* The C library's own conversion of BYTES, or "<error>".  */
std::string
peer_convert (const char *from, const char *to, const std::string &bytes)
{
  // iconv_open takes the destination set first, the reverse of this function's parameters.
  iconv_t cd = iconv_open (to, from);
  if (cd == (iconv_t) -1)
    return "<no converter>";
  std::string in = bytes;
  // Four output bytes per input byte covers one-byte characters widened to a four-byte wchar_t: 4
  // bytes in need 16, and the buffer holds 32.
  std::string out (bytes.size () * 4 + 16, '\0');
  char *inp = in.data ();
  size_t inleft = in.size ();
  char *outp = out.data ();
  size_t outleft = out.size ();
  size_t r = iconv (cd, &inp, &inleft, &outp, &outleft);
  iconv_close (cd);
  // iconv also returns -1 when the input ends inside a character, so a truncated tail gives
  // "<error>" here rather than the converted part.
  if (r == (size_t) -1)
    return "<error>";
  // outleft counts the unused bytes, so this cuts the buffer to what was written.
  out.resize (out.size () - outleft);
  return out;
}

// Writes each unit as four bytes, most significant first: 0x100 becomes 00 00 01 00. Values are
// not range-checked, which lets tests build units that are not valid characters.
std::string
utf32be (const std::vector<uint32_t> &units)
{
  std::string s;
  for (uint32_t u : units)
    {
      s += (char) (u >> 24);
      s += (char) (u >> 16);
      s += (char) (u >> 8);
      s += (char) u;
    }
  return s;
}

TEST_F (CharsetTest, AutoSetsFollowTheLocale)
{
  EXPECT_STREQ (current_host_charset (), nl_langinfo (CODESET));
  EXPECT_STREQ (default_auto_charset (), nl_langinfo (CODESET));
  EXPECT_STREQ (default_auto_wide_charset (), "ISO-8859-1");
}

TEST_F (CharsetTest, ConversionsAgreeWithTheLibrary)
{
  struct conv_case
  {
    const char *from, *to;
    std::string bytes;
  };
  // Explicit lengths matter here: the wchar_t row passes four characters' worth of bytes and so
  // leaves out the literal's terminator.
  const conv_case cases[] = {
    { "UTF-32BE", "ISO-8859-1", utf32be ({ 'A', 'b', 0xe9, 0xff, 0 }) },
    { "UTF-32BE", "wchar_t", utf32be ({ 'x', 0x7f, 0x80 }) },
    { "ISO-8859-1", "wchar_t", std::string ("\xe9t\xe9\x01", 4) },
    { "wchar_t", "ISO-8859-1",
      std::string ((const char *) L"caf\xe9", 4 * sizeof (wchar_t)) },
  };
  for (const auto &c : cases)
    {
      const char *peer_from
	= strcmp (c.from, "wchar_t") == 0 ? "WCHAR_T" : c.from;
      const char *peer_to = strcmp (c.to, "wchar_t") == 0 ? "WCHAR_T" : c.to;
      EXPECT_EQ (convert (c.from, c.to, c.bytes, 4, translit_none),
		 peer_convert (peer_from, peer_to, c.bytes))
	<< c.from << " -> " << c.to;
    }
}

// 4000 input bytes must yield 1000 output bytes. The cycling alphabet makes most lost or repeated
// stretches show up as a mismatch.
TEST_F (CharsetTest, LargeInputGrowsTheRequest)
{
  std::string bytes;
  for (int i = 0; i < 1000; i++)
    bytes += utf32be ({ (uint32_t) ('a' + i % 26) });
  EXPECT_EQ (convert ("UTF-32BE", "ISO-8859-1", bytes, 4, translit_none),
	     peer_convert ("UTF-32BE", "ISO-8859-1", bytes));
}

TEST_F (CharsetTest, EqualSetsCopy)
{
  // The length keeps the leading zero byte. 0xff can never occur in UTF-8, so the second
  // expectation holds only if equal sets are copied without validation.
  std::string bytes ("\x00\xff\x80z", 4);
  EXPECT_EQ (convert ("ISO-8859-1", "ISO-8859-1", bytes, 1, translit_none),
	     bytes);
  EXPECT_EQ (convert ("UTF-8", "UTF-8", bytes, 1, translit_none), bytes);
}

TEST_F (CharsetTest, UnconvertibleCharacter)
{
  // 0x100 is the first code point beyond ISO-8859-1, while 65 converts to 'A'.
  std::string bytes = utf32be ({ 65, 0x100 });
  std::string message;
  test_run_caught (
    [&] () { convert ("UTF-32BE", "ISO-8859-1", bytes, 4, translit_none); },
    &message);
  EXPECT_EQ (message,
	     "Could not convert character to `ISO-8859-1' character set");
  // The throw skipped obstack_finish, so output grown before the error could prefix the next
  // result. Starting over gives the second conversion an empty object.
  obstack_free (&ob, nullptr);
  obstack_init (&ob);
  // With translit_char each source byte of the character becomes a backslash and three octal
  // digits, so 00 00 01 00 gives four escapes after the 'A'.
  EXPECT_EQ (convert ("UTF-32BE", "ISO-8859-1", bytes, 4, translit_char),
	     "A\\000\\000\\001\\000");
}

TEST_F (CharsetTest, IncompleteTailIsDropped)
{
  std::string bytes = utf32be ({ 'o', 'k' }) + std::string ("\0\0", 2);
  // The expected text is a literal because peer_convert reports an error for input that ends
  // inside a character.
  EXPECT_EQ (convert ("UTF-32BE", "ISO-8859-1", bytes, 4, translit_none),
	     "ok");
}

TEST_F (CharsetTest, AnySetOfTheLibraryConverts)
{
  std::string utf32le ("a\0\0\0\xe9\0\0\0", 8);
  std::string utf16le ("a\0\xe9\0", 4);
  // The width is the size in bytes of a source code unit, not of a character: the UTF-8 row has
  // width 1, though c3 a9 is a single character.
  struct
  {
    const char *from, *to;
    std::string bytes;
    int width;
  } rows[] = {
    { "UTF-32LE", "ISO-8859-1", utf32le, 4 },
    { "UTF-16LE", "wchar_t", utf16le, 2 },
    { "ISO-8859-1", "UTF-8", "a\xe9", 1 },
    { "UTF-8", "UTF-16BE", "a\xc3\xa9", 1 },
  };
  for (const auto &r : rows)
    {
      const char *peer_to = strcmp (r.to, "wchar_t") == 0 ? "WCHAR_T" : r.to;
      EXPECT_EQ (convert (r.from, r.to, r.bytes, r.width, translit_none),
		 peer_convert (r.from, peer_to, r.bytes))
	<< r.from << " -> " << r.to;
    }
}

TEST_F (CharsetTest, UnknownSetIsRefused)
{
  for (const char *from : { "NO-SUCH-CHARSET", "UTF-99" })
    {
      std::string message;
      struct exception_record rec = test_run_caught (
	[&] () { convert (from, "ISO-8859-1", "abcd", 4, translit_none); },
	&message);
      EXPECT_EQ (rec.reason, EXC_REASON_ERROR) << from;
      // rfind with position 0 can match only at the start, so this checks the prefix and leaves
      // the rest of the message open.
      EXPECT_EQ (message.rfind ("Converting character sets: ", 0), 0u)
	<< message;
    }
}

TEST_F (CharsetTest, WideIterator)
{
  const kez_byte bytes[] = { 'a', 'b', 'c' };
  struct wchar_iterator *iter = new_wchar_iterator (bytes, 3, "ISO-8859-1", 1);
  for (int i = 0; i < 3; i++)
    {
      enum wchar_iterate_result result;
      kez_wchar_t *chars;
      const kez_byte *ptr;
      size_t len;
      EXPECT_EQ (next_wide_chars (iter, &result, &chars, &ptr, &len), 1);
      EXPECT_EQ (result, WCHAR_ITERATE_OK);
      EXPECT_EQ (chars[0], 'a' + i);
      // The reported pointer refers to the caller's own buffer, not to a copy, and the length
      // counts source bytes.
      EXPECT_EQ (ptr, bytes + i);
      EXPECT_EQ (len, 1u);
    }
  enum wchar_iterate_result result;
  kez_wchar_t *chars;
  const kez_byte *ptr;
  size_t len;
  // The end is -1, distinct from the 0 that comes with invalid or incomplete input, so a loop must
  // not stop at 0.
  EXPECT_EQ (next_wide_chars (iter, &result, &chars, &ptr, &len), -1);
  EXPECT_EQ (result, WCHAR_ITERATE_EOF);
  wchar_iterator_free (iter);
}

TEST_F (CharsetTest, WideIteratorInvalidAndIncomplete)
{
  /* Past the last code point: no character at all.  */
  std::string bytes = utf32be ({ 'z', 0x110000 }) + std::string ("\0\0", 2);
  struct wchar_iterator *iter = new_wchar_iterator (
    (const kez_byte *) bytes.data (), bytes.size (), "UTF-32BE", 4);
  enum wchar_iterate_result result;
  kez_wchar_t *chars;
  const kez_byte *ptr;
  size_t len;
  EXPECT_EQ (next_wide_chars (iter, &result, &chars, &ptr, &len), 1);
  EXPECT_EQ (result, WCHAR_ITERATE_OK);
  EXPECT_EQ (chars[0], 'z');
  EXPECT_EQ (next_wide_chars (iter, &result, &chars, &ptr, &len), 0);
  EXPECT_EQ (result, WCHAR_ITERATE_INVALID);
  // The bad unit starts after the four bytes of 'z' and is reported whole. The next call resumes
  // behind it and finds the two-byte tail.
  EXPECT_EQ (ptr, (const kez_byte *) bytes.data () + 4);
  EXPECT_EQ (len, 4u);
  EXPECT_EQ (next_wide_chars (iter, &result, &chars, &ptr, &len), 0);
  EXPECT_EQ (result, WCHAR_ITERATE_INCOMPLETE);
  EXPECT_EQ (len, 2u);
  EXPECT_EQ (next_wide_chars (iter, &result, &chars, &ptr, &len), -1);
  EXPECT_EQ (result, WCHAR_ITERATE_EOF);
  wchar_iterator_free (iter);
}

/* Strings longer than the part of the input one conversion step sees
   come out character by character, with the same positions and the same
   invalid and incomplete reports as short ones.  */
TEST_F (CharsetTest, WideIteratorOverLongStrings)
{
  std::vector<uint32_t> codes;
  // Character 70 is a valid code point, but the loop below expects the iterator to report it as
  // invalid.
  for (int i = 0; i < 100; i++)
    codes.push_back (i == 70 ? 0x1234 : 'a' + i % 26);
  std::string wide = utf32be (codes) + std::string ("\0\0", 2);
  std::string narrow (300, 'q');
  // A distinct last character reveals a final position that is dropped or read twice.
  narrow[299] = 'z';

  struct row
  {
    const std::string *bytes;
    const char *charset;
    size_t width;
  };
  for (const row &r :
       { row{ &wide, "UTF-32BE", 4 }, row{ &narrow, "ISO-8859-1", 1 } })
    {
      const kez_byte *start = (const kez_byte *) r.bytes->data ();
      struct wchar_iterator *iter
	= new_wchar_iterator (start, r.bytes->size (), r.charset, r.width);
      size_t chars_seen = 0;
      size_t offset = 0;
      enum wchar_iterate_result result;
      kez_wchar_t *chars;
      const kez_byte *ptr;
      size_t len;
      int n;
      while ((n = next_wide_chars (iter, &result, &chars, &ptr, &len)) >= 0)
	{
	  // offset is the sum of all lengths so far, so the reports must cover the input without gaps
	  // or overlaps.
	  ASSERT_EQ (ptr, start + offset) << r.charset << " at " << offset;
	  if (result == WCHAR_ITERATE_OK)
	    {
	      // One step may return several characters, so each is compared and counted separately.
	      for (int i = 0; i < n; i++, chars_seen++)
		{
		  kez_wchar_t expected
		    = r.width == 1
			? (kez_wchar_t) (unsigned char) (*r.bytes)[chars_seen]
			: (kez_wchar_t) codes[chars_seen];
		  ASSERT_EQ (chars[i], expected)
		    << r.charset << " char " << chars_seen;
		}
	    }
	  else if (result == WCHAR_ITERATE_INVALID)
	    {
	      EXPECT_EQ (r.width, 4u);
	      EXPECT_EQ (chars_seen, 70u);
	      EXPECT_EQ (len, 4u);
	      // The invalid character still takes up an entry in codes; counting it keeps the
	      // following comparisons aligned at index 71.
	      chars_seen++;
	    }
	  else
	    {
	      EXPECT_EQ (result, WCHAR_ITERATE_INCOMPLETE);
	      EXPECT_EQ (len, 2u);
	    }
	  offset += len;
	}
      EXPECT_EQ (result, WCHAR_ITERATE_EOF);
      // The incomplete tail adds to offset but not to chars_seen, so the wide row ends with 100
      // characters and 402 bytes.
      EXPECT_EQ (chars_seen, r.width == 4 ? codes.size () : narrow.size ());
      EXPECT_EQ (offset, r.bytes->size ());
      wchar_iterator_free (iter);
    }
}

TEST_F (CharsetTest, HostCharacterHelpers)
{
  EXPECT_EQ (host_hex_value ('0'), 0);
  EXPECT_EQ (host_hex_value ('f'), 15);
  EXPECT_EQ (host_hex_value ('A'), 10);
  EXPECT_EQ (host_letter_to_control ('a'), 1);
  EXPECT_EQ (host_letter_to_control ('A'), 1);
  // Keeping the low five bits explains the other results ('[' is 0x5b, giving 27) but would turn
  // '?' into 31; the expected value is DEL.
  EXPECT_EQ (host_letter_to_control ('?'), 127);
  EXPECT_EQ (host_letter_to_control ('['), 27);
  // The statement runs in a child process, so reassigning the streams does not affect later tests.
  // Both go to stderr because that is the output the pattern is matched against.
  EXPECT_DEATH (
    {
      stderr_stream = stderr_stream_create ();
      stdout_stream = stderr_stream;
      host_hex_value ('g');
    },
    "host_hex_value: Assertion `c >= 'A' && c <= 'F'' failed.");
}

}
