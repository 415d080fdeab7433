// The incremental character-set converter.
#include "test-support.h"

#include <cstring>

namespace {

using namespace xebrant_testing;

// Keeps each delivery apart, so a test can check the size and validity of single pieces as well as
// the joined text.
struct Collected {
  std::vector<std::string> pieces;
  std::string
  all () const
  {
    std::string s;
    for (const std::string &p : pieces)
      s += p;
    return s;
  }
};

// Reads the byte just past length, so the converter has to end every piece with a zero byte. The
// text is copied with its length, which keeps zero bytes inside a piece.
void
collect (const gchar *text, gsize length, gpointer data)
{
  EXPECT_EQ (text[length], '\0');
  static_cast<Collected *> (data)->pieces.emplace_back (text, length);
}

// One converter and one callback serve a whole test: the callback is set once in SetUp and stays
// in force however often the converter is closed and opened again.
class EncodingConverterTest : public Test {
protected:
  LovaneEncodingConverter *converter = nullptr;
  Collected out;

  void
  SetUp () override
  {
    Test::SetUp ();
    converter = _lovane_encoding_converter_new ();
    _lovane_encoding_converter_set_callback (converter, collect, &out);
  }
  void
  TearDown () override
  {
    g_clear_object (&converter);
    Test::TearDown ();
  }

  // Feeds bytes in pieces of the given size; false on the first error.
  bool
  feed_in_pieces (const std::string &bytes, size_t piece, GError **error)
  {
    // The last piece may be shorter: 5 bytes in pieces of 2 go in as 2, 2 and 1. A piece size of 0
    // would never advance, and empty input succeeds without a feed.
    for (size_t i = 0; i < bytes.size (); i += piece)
      {
        size_t n = std::min (piece, bytes.size () - i);
        if (!_lovane_encoding_converter_feed (converter, bytes.data () + i, (gssize) n, error))
          return false;
      }
    return true;
  }
};

TEST_F (EncodingConverterTest, LargeLatin1InputComesInWholeCharacterPieces)
{
  std::string latin1;
  // The escape \x65 is the letter e. Written plainly after \xe9 it would be read as a further hex
  // digit of that escape.
  while (latin1.size () < 3 * 1024 * 1024)
    latin1 += "Caf\xe9 cr\xe8me br\xfbl\xe9\x65 \xe0 l'\xe9t\xe9 na\xefve. ";
  ASSERT_TRUE (_lovane_encoding_converter_open (converter, "UTF-8", "ISO-8859-1", NULL));
  GError *error = NULL;
  ASSERT_TRUE (feed_in_pieces (latin1, 32 * 1024, &error));
  _lovane_encoding_converter_close (converter);
  // The input has at least 3145728 bytes and grows in UTF-8, where each accented letter takes two.
  // Three pieces of 1048575 bytes hold only 3145725, so a fourth is needed.
  ASSERT_GE (out.pieces.size (), 4u);
  for (const std::string &p : out.pieces)
    {
      // The limit is one byte under 1024 * 1024. Each piece is validated alone because a character
      // cut between two pieces would look whole again in the joined text.
      EXPECT_LE (p.size (), 1048575u);
      EXPECT_TRUE (g_utf8_validate (p.data (), (gssize) p.size (), NULL));
    }
  EXPECT_EQ (out.all (), convert (latin1, "UTF-8", "ISO-8859-1"));
}

TEST_F (EncodingConverterTest, MultiByteCharactersSplitAcrossFeeds)
{
  struct Case {
    const char *charset;
    std::string utf8;
  } cases[] = {
    { "SHIFT_JIS", "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e abc" },
    { "UTF-8", "na\xc3\xafve \xe2\x9c\x93 \xf0\x9f\x98\x80 end" },
    { "UTF-16", "wide \xe2\x9c\x93 text" },
    { "GB18030", "\xe4\xb8\xad\xe6\x96\x87 \xe6\xb5\x8b\xe8\xaf\x95" },
  };
  for (const Case &c : cases)
    {
      // The input is made from the expected UTF-8 text, so the conversion under test has to lead
      // back to exactly that text.
      std::string bytes = convert (c.utf8, c.charset, "UTF-8");
      ASSERT_FALSE (bytes.empty ()) << c.charset;
      // Every piece size from one byte up splits some character.
      for (size_t piece = 1; piece <= 5; piece++)
        {
          // The callback only appends, so what the previous piece size delivered has to go first.
          out.pieces.clear ();
          ASSERT_TRUE (_lovane_encoding_converter_open (converter, "UTF-8", c.charset, NULL));
          GError *error = NULL;
          // Not an assertion that ends the test, so the error is still freed and the converter
          // closed when a feed fails.
          EXPECT_TRUE (feed_in_pieces (bytes, piece, &error))
              << c.charset << " " << (error ? error->message : "");
          g_clear_error (&error);
          _lovane_encoding_converter_close (converter);
          EXPECT_EQ (out.all (), c.utf8) << c.charset << " piece " << piece;
        }
    }
}

TEST_F (EncodingConverterTest, InvalidSequenceFailsTheFeed)
{
  // With the same set on both sides the conversion changes nothing in valid text, which leaves
  // only the validation to be seen.
  ASSERT_TRUE (_lovane_encoding_converter_open (converter, "UTF-8", "UTF-8", NULL));
  GError *error = NULL;
  // A size of -1 means that the text ends at its zero byte.
  EXPECT_FALSE (_lovane_encoding_converter_feed (converter, "ok \xff\xfe rest", -1, &error));
  ASSERT_NE (error, nullptr);
  EXPECT_TRUE (g_error_matches (error, G_IO_ERROR, G_IO_ERROR_INVALID_DATA));
  EXPECT_STREQ (error->message, "The input data contains an invalid sequence.");
  g_error_free (error);
  _lovane_encoding_converter_close (converter);
  // What came before the bad sequence is delivered at close.
  EXPECT_EQ (out.all (), "ok ");
}

TEST_F (EncodingConverterTest, UnknownCharacterSetIsNotSupported)
{
  GError *error = NULL;
  EXPECT_FALSE (_lovane_encoding_converter_open (converter, "UTF-8", "NO-SUCH-SET-42", &error));
  // Ends the test when no error was set, since the message is read through the pointer below.
  ASSERT_NE (error, nullptr);
  EXPECT_TRUE (g_error_matches (error, G_IO_ERROR, G_IO_ERROR_NOT_SUPPORTED));
  EXPECT_STREQ (error->message, "Conversion from character set "
                                "'NO-SUCH-SET-42' to 'UTF-8' is not "
                                "supported.");
  g_error_free (error);
  // Still closed: it can be opened for a supported pair.
  EXPECT_TRUE (_lovane_encoding_converter_open (converter, "UTF-8", "ASCII", NULL));
  _lovane_encoding_converter_close (converter);
}

TEST_F (EncodingConverterTest, IncompleteFinalSequenceIsDroppedAtClose)
{
  ASSERT_TRUE (_lovane_encoding_converter_open (converter, "UTF-8", "UTF-8", NULL));
  GError *error = NULL;
  // Five bytes: "abc" and the first two of a three-byte character. The feed succeeds because the
  // third byte could still follow; only close shows that it does not.
  EXPECT_TRUE (_lovane_encoding_converter_feed (converter, "abc\xe2\x9c", 5, &error));
  EXPECT_EQ (error, nullptr);
  _lovane_encoding_converter_close (converter);
  EXPECT_EQ (out.all (), "abc");
}

TEST_F (EncodingConverterTest, ArgumentChecks)
{
  ASSERT_TRUE (_lovane_encoding_converter_open (converter, "UTF-8", "ASCII", NULL));
  // A broken precondition returns FALSE and logs the failed condition, leaving the converter as it
  // was: it is still open for the next feed.
  EXPECT_FALSE (_lovane_encoding_converter_open (converter, "UTF-8", "ASCII", NULL));
  EXPECT_TRUE (logged ("!is_opened (converter)"));
  EXPECT_FALSE (_lovane_encoding_converter_feed (converter, "x", -2, NULL));
  EXPECT_TRUE (logged ("size >= -1"));
  _lovane_encoding_converter_close (converter);
  EXPECT_FALSE (_lovane_encoding_converter_feed (converter, "x", 1, NULL));
  EXPECT_TRUE (logged ("is_opened (converter)"));
  _lovane_encoding_converter_close (converter);
  EXPECT_TRUE (logged ("is_opened (converter)"));
  // Empty and null input are accepted as nothing to do.
  ASSERT_TRUE (_lovane_encoding_converter_open (converter, "UTF-8", "ASCII", NULL));
  // A null pointer is accepted even with a size of 4, so the size must not lead to a read.
  EXPECT_TRUE (_lovane_encoding_converter_feed (converter, NULL, 4, NULL));
  EXPECT_TRUE (_lovane_encoding_converter_feed (converter, "x", 0, NULL));
  _lovane_encoding_converter_close (converter);
  // Not even an empty piece may reach the callback when there was no text.
  EXPECT_TRUE (out.pieces.empty ());
}

} // namespace

namespace {

TEST_F (EncodingConverterTest, ArbitraryBytesGiveTextOrAnError)
{
  // Deterministic noise, fed in uneven pieces: every outcome is either valid
  // UTF-8 or an error, never more output than a conversion can make.
  GRand *rand = g_rand_new_with_seed (42);
  for (const char *charset : { "UTF-8", "SHIFT_JIS", "UTF-16", "GB18030", "ISO-2022-JP", "KOI8-R" })
    for (int round = 0; round < 20; round++)
      {
        std::string bytes;
        // The upper bound is exclusive: a round has 1 to 3999 bytes, each from 0 to 255, fed in
        // pieces of 1 to 8.
        int n = g_rand_int_range (rand, 1, 4000);
        for (int i = 0; i < n; i++)
          bytes += (char) g_rand_int_range (rand, 0, 256);
        out.pieces.clear ();
        ASSERT_TRUE (_lovane_encoding_converter_open (converter, "UTF-8", charset, NULL));
        GError *error = NULL;
        size_t at = 0;
        bool ok = true;
        // Feeding stops at the first error, but the converter is still closed below, which it must
        // be before the next round can open it.
        while (ok && at < bytes.size ())
          {
            size_t piece = std::min<size_t> (g_rand_int_range (rand, 1, 9), bytes.size () - at);
            ok = _lovane_encoding_converter_feed (converter, bytes.data () + at, (gssize) piece, &error);
            at += piece;
          }
        // The return value and the error have to agree: FALSE with an error, or TRUE without one.
        EXPECT_EQ (ok, error == NULL) << charset;
        g_clear_error (&error);
        _lovane_encoding_converter_close (converter);
        // iconv passes NUL bytes on; the rest must be valid UTF-8.
        std::string all = out.all ();
        // g_utf8_validate rejects a zero byte within a given length, so these are taken out before
        // the rest is judged.
        std::erase (all, '\0');
        EXPECT_TRUE (g_utf8_validate (all.data (), (gssize) all.size (), NULL)) << charset;
      }
  g_rand_free (rand);
}

} // namespace
