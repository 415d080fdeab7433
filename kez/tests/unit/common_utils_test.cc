/* The helpers shared with the remote stub: number texts, the remote
   protocol's encodings, XML escaping, byte buffers, vectors, string and
   path helpers, LEB128 numbers, wait-status texts and thread identities.  */
#include "test-support.h"
#include "utils.h"
#include "ui-file.h"

#include "common/byte-buffer.h"
#include "common/common-utils.h"
#include "common/kez_vecs.h"
#include "common/leb128.h"
#include "common/print-utils.h"
#include "common/remote-hex.h"
#include "common/signals.h"
#include "common/thread-identity.h"
#include "common/wait-status-text.h"
#include "common/xml-escape.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fnmatch.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

class CommonHelpersTest : public ::testing::Test
{
protected:
  void
  SetUp () override
  {
    test_streams_init ();
  }
};

std::string
error_of (function_view<void ()> body)
{
  std::string message;
  struct exception_record rec = test_run_caught (body, &message);
  EXPECT_EQ (rec.reason, EXC_REASON_ERROR);
  return message;
}

std::string
take (char *text)
{
  std::string s (text != nullptr ? text : "(null)");
  free (text);
  return s;
}

/* Number texts.  */

struct radix_case
{
  int64_t value;
  int radix, is_signed, width, c_format;
  const char *expected;
};

TEST_F (CommonHelpersTest, IntegerTextInRadix)
{
  static const radix_case cases[] = {
    { 255, 16, 0, 4, 1, "0x00ff" },
    { 255, 16, 0, 4, 0, "00ff" },
    { 255, 16, 0, 0, 1, "0xff" },
    { 8, 8, 0, 0, 0, "10" },
    { 8, 8, 0, 0, 1, "010" },
    { 0, 8, 0, 0, 1, "0" },
    { 0, 8, 0, 0, 0, "0" },
    { -5, 10, 1, 0, 1, "-5" },
    { -5, 10, 0, 0, 1, "18446744073709551611" },
    { 42, 10, 0, 5, 1, "00042" },
    { 1234567890123LL, 10, 0, 0, 1, "1234567890123" },
    { 1234567890123LL, 10, 0, 15, 1, "001234567890123" },
    { 01234567012345LL, 8, 0, 0, 1, "01234567012345" },
    { -1, 8, 0, 0, 0, "1777777777777777777777" },
  };
  for (const auto &c : cases)
    EXPECT_STREQ (integer_text_in_radix (c.value, c.radix, c.is_signed,
					 c.width, c.c_format),
		  c.expected)
      << c.value << " radix " << c.radix << " width " << c.width;
}

TEST_F (CommonHelpersTest, HexTexts)
{
  EXPECT_STREQ (unsigned_text (UINT64_MAX), "18446744073709551615");
  EXPECT_STREQ (signed_text (INT64_MIN), "-9223372036854775808");
  EXPECT_STREQ (hex_padded_text (0x1234, 2), "1234");
  EXPECT_STREQ (hex_padded_text (0xabcd1234, 2), "1234");
  EXPECT_STREQ (hex_padded_text (0x1234, 4), "00001234");
  EXPECT_STREQ (hex_padded_text (0x12345678, 1), "0000000012345678");
  EXPECT_STREQ (hex_digits_text (0x123456789aULL, 2), "789a");
  EXPECT_STREQ (hex_digits_text (0x123456789aULL, 4), "3456789a");
  EXPECT_STREQ (hex_digits_text (0x123456789aULL, 8), "123456789a");
  EXPECT_STREQ (hex_digits_text (0x1ff, 1), "1ff");
  EXPECT_STREQ (hex_text (0), "0x0");
  EXPECT_STREQ (address_hex_text (0x10), "0x0000000000000010");
  EXPECT_STREQ (address_hex_text_full (0x10), "0x10");
  EXPECT_STREQ (hex_string_custom (0xabc, 6), "0x000abc");
  EXPECT_STREQ (hex_string_custom (0xabcdef, 2), "0xabcdef");
  std::string wide = hex_string_custom (1, 47);
  EXPECT_EQ (wide.size (), 49u);
  EXPECT_EQ (wide.substr (wide.size () - 2), "01");
}

/* An internal error ends the session; with the internal-error settings at
   "no" it is the quit "Command aborted." after the message.  */
TEST_F (CommonHelpersTest, HexStringCustomTooWideIsInternalError)
{
  EXPECT_DEATH_REPORTED (
    hex_string_custom (1, 48),
    "hex_string_custom: insufficient space to store result");
}

TEST_F (CommonHelpersTest, NumberCellsRotate)
{
  const char *first = unsigned_text (1);
  for (int i = 0; i < 15; i++)
    unsigned_text (2);
  EXPECT_STREQ (first, "1");
  unsigned_text (3);
  EXPECT_STREQ (first, "3");
}

/* The remote protocol's encodings.  */

TEST_F (CommonHelpersTest, HexDigitsAndBytes)
{
  const char digits[] = "0123456789abcdefABCDEF";
  for (int i = 0; digits[i] != '\0'; i++)
    EXPECT_EQ (hex_digit_value (digits[i]), i < 16 ? i : i - 6);
  EXPECT_EQ (error_of ([] () { hex_digit_value ('g'); }),
	     "Reply contains invalid hex digit 103");

  char hex[16];
  const kez_byte_t bytes[] = { 0x00, 0x7f, 0xa5, 0xff };
  EXPECT_EQ (bytes_to_hex (bytes, hex, 4), 4);
  EXPECT_STREQ (hex, "007fa5ff");
  kez_byte_t back[4] = { 0 };
  EXPECT_EQ (hex_to_bytes ("007fA5ff", back, 4), 4);
  EXPECT_EQ (memcmp (back, bytes, 4), 0);
  EXPECT_EQ (hex_to_bytes ("0a1", back, 4), 1);

  uint64_t value;
  const char *end = hex_number_parse ("1f2E,rest", &value);
  EXPECT_EQ (value, 0x1f2eu);
  EXPECT_STREQ (end, ",rest");
  hex_number_parse ("123456789abcdef012", &value);
  EXPECT_EQ (value, 0x3456789abcdef012u);

  char out[4];
  EXPECT_EQ (hex_byte_store (out, 0xa7) - out, 2);
  EXPECT_EQ (std::string (out, 2), "a7");
}

TEST_F (CommonHelpersTest, BinaryEscapeAndUnescape)
{
  const kez_byte_t in[] = { 'a', '}', 'b' };
  kez_byte_t out[8];
  int consumed;
  EXPECT_EQ (binary_escape (in, 3, out, &consumed, 3), 3);
  EXPECT_EQ (consumed, 2);
  EXPECT_EQ (std::string ((char *) out, 3), "a}]");

  const kez_byte_t specials[] = { '#', '$', '*', '}' };
  EXPECT_EQ (binary_escape (specials, 4, out, &consumed, 8), 8);
  EXPECT_EQ (consumed, 4);
  EXPECT_EQ (std::string ((char *) out, 8), "}\x03}\x04}\x0a}]");

  kez_byte_t back[8];
  EXPECT_EQ (binary_unescape (out, 8, back, 8), 4);
  EXPECT_EQ (memcmp (back, specials, 4), 0);

  const kez_byte_t escaped[] = { '}', ']' };
  EXPECT_EQ (binary_unescape (escaped, 2, back, 8), 1);
  EXPECT_EQ (back[0], '}');

  EXPECT_EQ (error_of ([&] () { binary_unescape (escaped, 1, back, 8); }),
	     "Unmatched escape character in target response.");
  const kez_byte_t three[] = { 'x', 'y', 'z' };
  EXPECT_EQ (error_of ([&] () { binary_unescape (three, 3, back, 2); }),
	     "Received too much data from the target.");
}

/* XML.  */

TEST_F (CommonHelpersTest, XmlEscape)
{
  EXPECT_EQ (take (xml_text_escape ("a'b\"c&d<e>f")),
	     "a&apos;b&quot;c&amp;d&lt;e&gt;f");
  const char *plain = "nothing to escape";
  char *copy = xml_text_escape (plain);
  EXPECT_NE (copy, plain);
  EXPECT_EQ (take (copy), plain);

  struct byte_buffer b;
  buffer_zero (&b);
  buffer_append_xml_format (&b,
			    "<t n=\"%s\" i=\"%d\" x=\"%lx\" "
			    "l=\"%llu\" %q %s>",
			    "a<b", -3, 255, (long long) 1 << 40, nullptr);
  buffer_append_bytes (&b, "", 1);
  EXPECT_STREQ (b.data, "<t n=\"a&lt;b\" i=\"-3\" x=\"ff\" "
			"l=\"1099511627776\" %q %s>");
  buffer_free_contents (&b);
  EXPECT_EQ (b.data, nullptr);
  EXPECT_EQ (b.used, 0u);
  buffer_free_contents (nullptr);
}

TEST_F (CommonHelpersTest, ByteBufferGrowsByDoubling)
{
  struct byte_buffer b;
  buffer_zero (&b);
  buffer_append_bytes (&b, "abc", 0);
  EXPECT_EQ (b.capacity, 0u);
  buffer_append_bytes (&b, "abc", 3);
  EXPECT_EQ (b.capacity, 4u);
  buffer_append_bytes (&b, "defgh", 5);
  EXPECT_EQ (b.capacity, 8u);
  EXPECT_EQ (b.used, 8u);
  char *data = buffer_take (&b);
  EXPECT_EQ (std::string (data, 8), "abcdefgh");
  EXPECT_EQ (b.data, nullptr);
  free (data);
}

/* Vectors.  */

TEST_F (CommonHelpersTest, VectorGrowth)
{
  VEC (int) *v = nullptr;
  EXPECT_EQ (VEC_length (int, v), 0u);
  std::vector<unsigned> allocations;
  for (int i = 0; i < 30; i++)
    {
      VEC_safe_push (int, v, i);
      if (allocations.empty () || allocations.back () != v->prefix.alloc)
	allocations.push_back (v->prefix.alloc);
    }
  EXPECT_EQ (allocations, (std::vector<unsigned>{ 4, 8, 16, 24, 36 }));
  EXPECT_EQ (VEC_last (int, v), 29);
  EXPECT_EQ (VEC_index (int, v, 7), 7);
  EXPECT_EQ (VEC_pop (int, v), 29);
  EXPECT_EQ (VEC_unordered_remove (int, v, 0), 0);
  EXPECT_EQ (VEC_index (int, v, 0), 28);
  EXPECT_EQ (VEC_ordered_remove (int, v, 0), 28);
  EXPECT_EQ (VEC_index (int, v, 0), 1);
  VEC_free (int, v);
  EXPECT_EQ (v, nullptr);

  /* An exact reservation.  */
  VEC_reserve (int, v, -3);
  EXPECT_EQ (v->prefix.alloc, 3u);
  VEC_free (int, v);
}

TEST_F (CommonHelpersTest, VectorMisuseNamesTheOperation)
{
  VEC (char_ptr) *v = nullptr;
  EXPECT_DEATH_REPORTED (VEC_pop (char_ptr, v),
			 "VEC_char_ptr_pop: Assertion `pop' failed.");
  EXPECT_DEATH_REPORTED (VEC_last (char_ptr, v),
			 "VEC_char_ptr_last: Assertion `last' failed.");
  EXPECT_DEATH_REPORTED (VEC_index (char_ptr, v, 0),
			 "VEC_char_ptr_index: Assertion `index' failed.");
}

TEST_F (CommonHelpersTest, StringSplit)
{
  struct split_case
  {
    const char *text;
    char delimiter;
    std::vector<std::string> pieces;
  };
  static const split_case cases[] = {
    { "a,,b,", ',', { "a", "", "b", "" } },
    { "", ',', { "" } },
    { "one", ',', { "one" } },
    { "c:\\x;d:\\y", ';', { "c:\\x", "d:\\y" } },
  };
  for (const auto &c : cases)
    {
      VEC (char_ptr) *v = string_split_by_char (c.text, c.delimiter);
      std::vector<std::string> got;
      char_ptr s;
      for (unsigned ix = 0; VEC_iterate (char_ptr, v, ix, s); ix++)
	got.push_back (s);
      EXPECT_EQ (got, c.pieces) << c.text;
      char_ptr_vector_free (v);
    }

  VEC (char_ptr) *dirs = path_list_split ("/a;/b");
  path_list_split_append (&dirs, "/c");
  EXPECT_EQ (VEC_length (char_ptr, dirs), 3u);
  EXPECT_STREQ (VEC_index (char_ptr, dirs, 2), "/c");
  char_ptr_vector_free (dirs);
}

/* Numbers, alignment and strings.  */

TEST_F (CommonHelpersTest, ParseUnsignedLong)
{
  struct parse_case
  {
    const char *text;
    int base;
    uint64_t value;
    size_t consumed;
    int err;
  };
  static const parse_case cases[] = {
    { "-0x10", 0, (uint64_t) -16, 5, 0 },
    { "  +42z", 0, 42, 5, 0 },
    { "017", 0, 15, 3, 0 },
    { "0X1f", 16, 31, 4, 0 },
    { "zz", 36, 35 * 36 + 35, 2, 0 },
    { "123456789012345678901", 10, UINT64_MAX, 21, ERANGE },
    { "18446744073709551615", 10, UINT64_MAX, 20, 0 },
    { "12", 37, 0, 0, EINVAL },
  };
  for (const auto &c : cases)
    {
      errno = 0;
      char *end;
      EXPECT_EQ (parse_unsigned_long (c.text, &end, c.base), c.value)
	<< c.text;
      EXPECT_EQ ((size_t) (end - c.text), c.consumed) << c.text;
      EXPECT_EQ (errno, c.err) << c.text;
    }
}

TEST_F (CommonHelpersTest, NumberTextParse)
{
  EXPECT_EQ (number_text_parse ("0x1F"), 31u);
  EXPECT_EQ (number_text_parse ("1234"), 1234u);
  EXPECT_EQ (error_of ([] () { number_text_parse ("0x1g"); }),
	     "invalid hex \"0x1g\"");
  EXPECT_EQ (error_of ([] () { number_text_parse ("12a"); }),
	     "invalid decimal \"12a\"");
}

TEST_F (CommonHelpersTest, AlignmentAndSignExtension)
{
  EXPECT_EQ (align_up (13, 8), 16u);
  EXPECT_EQ (align_up (16, 8), 16u);
  EXPECT_EQ (align_down (13, 8), 8u);
  EXPECT_EQ (kez_sign_extend (0x80, 8), -128);
  EXPECT_EQ (kez_sign_extend (0x7f, 8), 127);
  EXPECT_EQ (kez_sign_extend (0x1ff, 8), -1);
  EXPECT_EQ (kez_sign_extend (1, 1), -1);
  EXPECT_EQ (kez_sign_extend (-2, 64), -2);
  EXPECT_DEATH_REPORTED (
    align_up (13, 6),
    "align_up: Assertion `n && \\(n & \\(n-1\\)\\) == 0' failed.");
  EXPECT_DEATH_REPORTED (kez_sign_extend (1, 65),
			 "kez_sign_extend: Assertion");
}

TEST_F (CommonHelpersTest, StringsAndComparators)
{
  EXPECT_TRUE (strings_equal ("a", "a"));
  EXPECT_FALSE (strings_equal ("a", "b"));
  EXPECT_TRUE (is_prefix_of ("ab", "abc"));
  EXPECT_FALSE (is_prefix_of ("abc", "ab"));
  EXPECT_FALSE (is_prefix_of (nullptr, "ab"));
  EXPECT_FALSE (is_prefix_of ("ab", nullptr));

  uint32_t ints[] = { 5, 1, 3 };
  qsort (ints, 3, sizeof ints[0], int_compare_ascending);
  EXPECT_EQ (ints[0], 1u);
  EXPECT_EQ (ints[2], 5u);
  const char *strs[] = { "b", "a", "c" };
  qsort (strs, 3, sizeof strs[0], string_compare_ascending);
  EXPECT_STREQ (strs[0], "a");

  uint64_t a = 0x1000, b = 0x1000, c = 0x2000;
  EXPECT_TRUE (address_eq (&a, &b));
  EXPECT_FALSE (address_eq (&a, &c));
  EXPECT_EQ (address_hash (&a), 0x1000u);
}

/* Paths.  */

TEST_F (CommonHelpersTest, PathDirnameCopy)
{
  struct dirname_case
  {
    const char *path;
    const char *dir;
  };
  static const dirname_case cases[] = {
    { "c:\\foo.c", "c:." },
    { "c:foo.c", "c:" },
    { "foo.c", nullptr },
    { "/usr/lib/libc.so", "/usr/lib" },
    { "dir//file", "dir" },
    { "/file", nullptr },
    { "a\\b\\c", "a\\b" },
    /* A two-letter directory is not a drive.  */
    { "ab/c", "ab" },
    { "ab\\c", "ab" },
  };
  for (const auto &c : cases)
    {
      char *dir = path_dirname_copy (c.path);
      if (c.dir == nullptr)
	EXPECT_EQ (dir, nullptr) << c.path;
      else
	EXPECT_EQ (take (dir), c.dir) << c.path;
    }
}

TEST_F (CommonHelpersTest, PathSubstituteComponent)
{
  struct subst_case
  {
    const char *list, *from, *to, *expected;
  };
  static const subst_case cases[] = {
    { "$cdir;$cwd", "$cdir", "/src", "/src;$cwd" },
    { "/a/$cdir/b", "$cdir", "X", "/a/X/b" },
    { "$cdirx;x$cdir", "$cdir", "X", "$cdirx;x$cdir" },
    { "$d;$d", "$d", "longer", "longer;longer" },
  };
  for (const auto &c : cases)
    {
      char *list = common_xstrdup (c.list);
      path_substitute_component (&list, c.from, c.to);
      EXPECT_EQ (take (list), c.expected) << c.list;
    }

  char path[] = "dir/";
  path_strip_trailing_separator (path);
  EXPECT_STREQ (path, "dir");
  char dos[] = "dir\\\\";
  path_strip_trailing_separator (dos);
  EXPECT_STREQ (dos, "dir\\");
  char empty[] = "";
  path_strip_trailing_separator (empty);
  EXPECT_STREQ (empty, "");
}

TEST_F (CommonHelpersTest, FilenameFnmatch)
{
  int flags = FNM_FILE_NAME | FNM_NOESCAPE;
  EXPECT_EQ (kez_filename_fnmatch ("C:/Dir/*.C", "c:\\dir\\x.c", flags), 0);
  EXPECT_NE (kez_filename_fnmatch ("/dir/*.c", "/dir/sub/x.c", flags), 0);
  EXPECT_DEATH_REPORTED (kez_filename_fnmatch ("a", "a", FNM_NOESCAPE),
			 "\\(flags & FNM_FILE_NAME\\) != 0");
}

TEST_F (CommonHelpersTest, ProducerVersion)
{
  EXPECT_EQ (producer_fabrel4_minor_version ("ZORV C 4.8.2"), 8);
  EXPECT_EQ (producer_fabrel4_minor_version ("ZORV C 5.1"), INT_MAX);
  EXPECT_EQ (producer_fabrel4_minor_version ("ZORV C 3.4"), -1);
  EXPECT_EQ (producer_fabrel4_minor_version ("GNU C 4.8"), -1);
  EXPECT_EQ (producer_fabrel4_minor_version (nullptr), -1);
}

/* Wait statuses and thread identities.  */

TEST_F (CommonHelpersTest, WaitStatusText)
{
  struct target_waitstatus ws;
  ws.kind = TARGET_WAITKIND_EXITED;
  ws.value.integer = 3;
  EXPECT_EQ (take (waitstatus_text (&ws)),
	     "status->kind = exited, status = 3");
  ws.kind = TARGET_WAITKIND_STOPPED;
  ws.value.sig = KEZ_SIGNAL_TRAP;
  EXPECT_EQ (take (waitstatus_text (&ws)),
	     "status->kind = stopped, signal = KEZ_SIGNAL_TRAP");
  ws.kind = TARGET_WAITKIND_SIGNALLED;
  ws.value.sig = KEZ_SIGNAL_SEGV;
  EXPECT_EQ (take (waitstatus_text (&ws)),
	     "status->kind = signalled, signal = KEZ_SIGNAL_SEGV");
  ws.kind = TARGET_WAITKIND_VFORK_DONE;
  EXPECT_EQ (take (waitstatus_text (&ws)), "status->kind = vfork-done");
  ws.kind = TARGET_WAITKIND_NO_RESUMED;
  EXPECT_EQ (take (waitstatus_text (&ws)), "status->kind = no-resumed");
  ws.kind = (enum target_waitkind) 14;
  EXPECT_EQ (take (waitstatus_text (&ws)), "status->kind = unknown???");
}

TEST_F (CommonHelpersTest, ThreadIdentities)
{
  struct ptid pid_only = thread_id_make (5, 0, 0);
  struct ptid lwp = thread_id_make (5, 7, 0);
  EXPECT_TRUE (thread_id_is_pid_only (pid_only));
  EXPECT_FALSE (thread_id_is_pid_only (lwp));
  EXPECT_FALSE (thread_id_is_pid_only (minus_one_ptid));
  EXPECT_FALSE (thread_id_is_pid_only (null_ptid));
  EXPECT_TRUE (thread_id_matches (lwp, pid_only));
  EXPECT_TRUE (thread_id_matches (lwp, minus_one_ptid));
  EXPECT_FALSE (thread_id_matches (lwp, thread_id_make (6, 0, 0)));
  EXPECT_FALSE (thread_id_matches (lwp, thread_id_make (5, 8, 0)));
  EXPECT_TRUE (thread_id_has_lwp (lwp));
  EXPECT_FALSE (thread_id_has_tid (lwp));
  EXPECT_FALSE (thread_id_has_lwp (minus_one_ptid));
}

/* Each case decodes the number at OPERAND in the first SIZE bytes of
   BYTES; the bytes after them would complete a number cut off at SIZE,
   and must not be read.  */
TEST_F (CommonHelpersTest, Leb128NumbersStopAtTheirEnd)
{
  const ULONGEST none = 0x5a5a;
  struct
  {
    const char *name;
    std::vector<kez_byte> bytes;
    size_t operand;
    size_t size;
    /* The length decoded, 0 for a number cut off.  */
    size_t length;
    ULONGEST unsigned_value;
    LONGEST signed_value;
  } cases[] = {
    { "one byte", { 0x02 }, 0, 1, 1, 2, 2 },
    { "sign bit", { 0x7f }, 0, 1, 1, 127, -1 },
    { "two bytes", { 0x80, 0x01 }, 0, 2, 2, 128, 128 },
    { "three bytes", { 0xe5, 0x8e, 0x26 }, 0, 3, 3, 624485, 624485 },
    { "negative", { 0xc0, 0xbb, 0x78 }, 0, 3, 3, 1973696, -123456 },
    { "negative two bytes", { 0x80, 0x7f }, 0, 2, 2, 16256, -128 },
    { "stops at its last byte", { 0x05, 0x81 }, 0, 2, 1, 5, 5 },
    { "bits past 64 dropped",
      { 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
	0x01 },
      0,
      12,
      12,
      ~(ULONGEST) 0,
      -1 },
    { "empty", { 0x01 }, 0, 0, 0, none, (LONGEST) none },
    { "cut off", { 0x80, 0x01 }, 0, 1, 0, none, (LONGEST) none },
    /* A DW_OP_regx block of two bytes whose operand goes on past it.  */
    { "DW_OP_regx operand cut off",
      { 0x90, 0x81, 0x01 },
      1,
      2,
      0,
      none,
      (LONGEST) none },
  };
  for (auto &c : cases)
    {
      SCOPED_TRACE (c.name);
      const kez_byte *start = c.bytes.data () + c.operand;
      const kez_byte *end = c.bytes.data () + c.size;
      ULONGEST u = none;
      LONGEST s = (LONGEST) none;
      const kez_byte *after_u = leb128_decode_unsigned (start, end, &u);
      const kez_byte *after_s = leb128_decode_signed (start, end, &s);
      if (c.length == 0)
	{
	  EXPECT_EQ (after_u, nullptr);
	  EXPECT_EQ (after_s, nullptr);
	}
      else
	{
	  EXPECT_EQ (after_u, start + c.length);
	  EXPECT_EQ (after_s, start + c.length);
	}
      EXPECT_EQ (u, c.unsigned_value);
      EXPECT_EQ (s, c.signed_value);
    }
}
}
