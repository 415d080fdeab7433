// Character classes, character boundaries in each encoding, UTF conversion.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CharClassify.h"
#include "test-support.h"
#include "UniConversion.h"

namespace {

// Sets the code page before the text goes in. The length comes from size(), so a zero byte would
// not cut the text short.
std::unique_ptr<Document> MakeDoc(int codePage, const std::string &text) {
  auto doc = std::make_unique<Document>();
  doc->codePage = codePage;
  doc->InsertString(0, text.data(), static_cast<int>(text.size()));
  return doc;
}

// Character starts found by walking forwards and backwards.
std::vector<int> ForwardStops(const Document &doc) {
  std::vector<int> stops{0};
  int pos = 0;
  // NextCharacter moves pos itself and answers false once it can go no further, so the last stop
  // recorded is the end of the text.
  while (doc.NextCharacter(pos, 1))
    stops.push_back(pos);
  return stops;
}

// Puts each stop in front of the others, so the list comes out ascending and can be compared with
// the same expected stops as the forward walk.
std::vector<int> BackwardStops(const Document &doc) {
  std::vector<int> stops{doc.Length()};
  int pos = doc.Length();
  while (doc.NextCharacter(pos, -1))
    stops.insert(stops.begin(), pos);
  return stops;
}

struct BoundaryCase {
  const char *name;
  int codePage;
  std::string text;
  std::vector<int> stops; // every character start plus the end
};

class Boundaries : public ::testing::TestWithParam<BoundaryCase> {};

} // namespace

TEST_P(Boundaries, ForwardBackwardAndOutsideChar) {
  const BoundaryCase &c = GetParam();
  auto doc = MakeDoc(c.codePage, c.text);
  EXPECT_EQ(ForwardStops(*doc), c.stops);
  // Walking back is the harder direction in double-byte text. In four bytes of 0x82 each one could
  // be a lead or a trail, and only counting pairs from an earlier known start tells which.
  EXPECT_EQ(BackwardStops(*doc), c.stops);
  // Every position moves out of its character to the neighbouring stops.
  for (size_t i = 0; i + 1 < c.stops.size(); i++) {
    // Visits just the bytes strictly inside a character. In Utf8TwoThreeFour the three-byte
    // character spans 3 to 6, so 4 and 5 must move to 6 going forwards and to 3 going back.
    for (int pos = c.stops[i] + 1; pos < c.stops[i + 1]; pos++) {
      EXPECT_EQ(doc->MovePositionOutsideChar(pos, 1, false), c.stops[i + 1]) << pos;
      EXPECT_EQ(doc->MovePositionOutsideChar(pos, -1, false), c.stops[i]) << pos;
    }
    // A position already on a boundary must stay where it is.
    EXPECT_EQ(doc->MovePositionOutsideChar(c.stops[i], 1, false), c.stops[i]);
    // A sequence cut short by the end of the text is deleted whole.
    if (std::string(c.name) != "Utf8Truncated") {
      EXPECT_EQ(doc->LenChar(c.stops[i]), c.stops[i + 1] - c.stops[i]) << c.stops[i];
    }
  }
  // n characters have n + 1 stops, the end included. The Gbk row has stops {0, 2, 4, 5} and
  // therefore 3 characters in 5 bytes.
  EXPECT_EQ(doc->CountCharacters(0, doc->Length()), static_cast<int>(c.stops.size()) - 1);
}

// Some literals are split because a hex escape swallows every hex digit after it: "\xac" followed
// directly by b would be read as \xacb. In Utf8InvalidLeads 0xc0 and 0xf5 begin no valid sequence,
// so all five bytes stand alone. In Utf8OverlongContinuationRun 0xc3 takes one continuation byte
// and the second is left as a character. In DbcsLoneLeadAtEndAfterPairs five equal bytes pair up
// from the left as 2 + 2 + 1.
INSTANTIATE_TEST_SUITE_P(
    Encodings, Boundaries,
    ::testing::Values(BoundaryCase{"SingleByte",
                                   0,
                                   "a\xe2\x82\xac"
                                   "b",
                                   {0, 1, 2, 3, 4, 5}},
                      BoundaryCase{
                          "Utf8TwoThreeFour", 65001, "a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80z", {0, 1, 3, 6, 10, 11}},
                      BoundaryCase{"Utf8StrayContinuation",
                                   65001,
                                   "a\x80"
                                   "b",
                                   {0, 1, 2, 3}},
                      BoundaryCase{"Utf8InvalidLeads", 65001, "\xc0\xaf\xf5\x80x", {0, 1, 2, 3, 4, 5}},
                      BoundaryCase{"Utf8Truncated",
                                   65001,
                                   "\xe2\x82"
                                   "a\xf0\x9f",
                                   {0, 1, 2, 3, 4, 5}},
                      BoundaryCase{"Utf8OverlongContinuationRun", 65001, "\xc3\xa9\xa9", {0, 2, 3}},
                      BoundaryCase{"ShiftJis",
                                   932,
                                   "a\x82\xa0\x81\x40"
                                   "b",
                                   {0, 1, 3, 5, 6}},
                      BoundaryCase{"ShiftJisTrailLooksLikeLead", 932, "\x82\x82\x82\x82", {0, 2, 4}},
                      BoundaryCase{"Gbk", 936, "\xc4\xe3\xba\xc3!", {0, 2, 4, 5}},
                      BoundaryCase{"Korean", 949, "x\xb0\xa1y", {0, 1, 3, 4}},
                      BoundaryCase{"Big5", 950, "\xa4\x40\xa4\xa4", {0, 2, 4}},
                      BoundaryCase{"Johab", 1361, "\x88\x61\xd9\x31z", {0, 2, 4, 5}},
                      BoundaryCase{"DbcsLinesAnchorAtLineStart", 932, "\x82\xa0\n\x82\xa0", {0, 2, 3, 5}},
                      // A lead byte that ends the text is a character of its own, also
                      // when the byte before it is the trail of a pair that looks like a lead.
                      BoundaryCase{"DbcsLoneLeadAtEnd", 932, "\n\x81\xe2\x82", {0, 1, 3, 4}},
                      BoundaryCase{"DbcsLoneLeadAtEndAfterSingle", 936, "a\x81", {0, 1, 2}},
                      BoundaryCase{"DbcsLoneLeadAtEndAfterPairs", 936, "\x81\x81\x81\x81\x81", {0, 2, 4, 5}}),
    [](const ::testing::TestParamInfo<BoundaryCase> &info) { return info.param.name; });

// Tests both sides of the range edges, since one wrong lead byte shifts the character boundaries
// after it. 932 has a gap starting at 0xA0, and 1361 has gaps at 0xD4 and 0xDF. Code pages 0 and
// 65001 have no double-byte leads, so 0xC3 gives false although it does lead a UTF-8 sequence.
TEST(Characters, LeadBytesByCodePage) {
  const struct {
    int codePage;
    unsigned char ch;
    bool lead;
  } cases[] = {
      {932, 0x80, false},  {932, 0x81, true},  {932, 0x9F, true},    {932, 0xA0, false}, {932, 0xE0, true},
      {932, 0xFC, true},   {932, 0xFD, false}, {936, 0x81, true},    {936, 0xFE, true},  {936, 0xFF, false},
      {949, 0x80, false},  {950, 0xA4, true},  {1361, 0x84, true},   {1361, 0xD3, true}, {1361, 0xD4, false},
      {1361, 0xD8, true},  {1361, 0xDE, true}, {1361, 0xDF, false},  {1361, 0xE0, true}, {1361, 0xF9, true},
      {1361, 0xFA, false}, {0, 0x81, false},   {65001, 0xC3, false},
  };
  for (const auto &c : cases) {
    Document doc;
    doc.codePage = c.codePage;
    EXPECT_EQ(doc.IsDBCSLeadByte(static_cast<char>(c.ch)), c.lead) << c.codePage << " " << int(c.ch);
  }
}

TEST(Characters, SequenceCutShortAtTheEnd) {
  auto doc = MakeDoc(65001, "a\xf0\x9f");
  // The lead asks for four bytes but two are left, so LenChar is cut to 2. NextPosition still goes
  // byte by byte here, and InGoodUTF8 rejects the incomplete sequence.
  EXPECT_EQ(doc->LenChar(1), 2);
  EXPECT_EQ(doc->NextPosition(1, 1), 2);
  EXPECT_EQ(doc->NextPosition(3, -1), 2);
  int start = 0, end = 0;
  EXPECT_FALSE(doc->InGoodUTF8(2, start, end));
}

TEST(Characters, ShiftJisBackFromLineStart) {
  auto doc = MakeDoc(932, "\x82\xa0");
  EXPECT_EQ(doc->NextPosition(2, -1), 0);
  auto doc2 = MakeDoc(932, "ab\n\x82\xa0");
  // Going back from the end of the pair, 5, and from its middle, 4, gives the same answer: the
  // pair's lead at 3, which is also where the line starts.
  EXPECT_EQ(doc2->NextPosition(5, -1), 3);
  EXPECT_EQ(doc2->NextPosition(4, -1), 3); // position - 1 at the line start
}

// CR LF has length 2 at the CR and counts as one character, so "a\r\nb" has 3 characters in 4
// bytes. The last argument of MovePositionOutsideChar chooses whether the pair is kept together:
// with true position 2 moves to 3 or 1, with false it stays at 2.
TEST(Characters, CrLfIsOneCharacter) {
  auto doc = MakeDoc(0, "a\r\nb");
  EXPECT_TRUE(doc->IsCrLf(1));
  EXPECT_FALSE(doc->IsCrLf(2));
  EXPECT_FALSE(doc->IsCrLf(-1));
  EXPECT_EQ(doc->LenChar(1), 2);
  // Even a position before the text has length 1, not 0, so a caller stepping by the result still
  // moves on.
  EXPECT_EQ(doc->LenChar(-4), 1);
  EXPECT_EQ(doc->MovePositionOutsideChar(2, 1, true), 3);
  EXPECT_EQ(doc->MovePositionOutsideChar(2, -1, true), 1);
  EXPECT_EQ(doc->MovePositionOutsideChar(2, 1, false), 2);
  EXPECT_EQ(doc->MovePositionOutsideChar(-5, 1, true), 0);
  EXPECT_EQ(doc->MovePositionOutsideChar(50, 1, true), 4);
  EXPECT_EQ(doc->CountCharacters(0, 4), 3);
  EXPECT_EQ(doc->CountCharacters(2, 4), 2); // from between CR and LF
  EXPECT_EQ(doc->ClampPositionIntoDocument(-3), 0);
  EXPECT_EQ(doc->ClampPositionIntoDocument(9), 4);
}

TEST(Characters, InGoodUTF8) {
  auto doc = MakeDoc(65001, "a\xe2\x82\xac");
  // Start from -1, so the values checked below can only have been written by the call. On success
  // they enclose the whole sequence, here bytes 1 to 4, whichever continuation byte was asked
  // about.
  int start = -1, end = -1;
  EXPECT_TRUE(doc->InGoodUTF8(2, start, end));
  EXPECT_EQ(start, 1);
  EXPECT_EQ(end, 4);
  EXPECT_TRUE(doc->InGoodUTF8(3, start, end));
  EXPECT_FALSE(doc->InGoodUTF8(0, start, end)); // 'a' is no lead

  auto bad = MakeDoc(65001, "\xe2\x82x");
  // 0xe2 needs two continuation bytes, but 'x' follows the first.
  EXPECT_FALSE(bad->InGoodUTF8(1, start, end));
}

TEST(Characters, ExtractChar) {
  auto doc = MakeDoc(65001, "\xe2\x82\xac"
                            "\xe2"
                            "x"
                            "\x80");
  // Room for the longest UTF-8 sequence, four bytes. The answer is the number of bytes to use,
  // which is why the string below is built from a count.
  char bytes[4] = {};
  EXPECT_EQ(doc->ExtractChar(0, bytes), 3);
  EXPECT_EQ(std::string(bytes, 3), "\xe2\x82\xac");
  EXPECT_EQ(doc->ExtractChar(3, bytes), 1); // lead followed by a plain byte
  EXPECT_EQ(doc->ExtractChar(5, bytes), 1); // stray continuation at the end
}

TEST(Characters, SafeSegment) {
  Document doc;
  // The arguments are the text, its length and the longest segment wanted; the answer is where to
  // cut. Here the cut falls just after the space, at 4, so the space stays with the first part. A
  // text shorter than the limit is kept whole.
  EXPECT_EQ(doc.SafeSegment("abc def", 7, 5), 4);
  EXPECT_EQ(doc.SafeSegment("abc", 3, 5), 3);
  EXPECT_EQ(doc.SafeSegment("abcd(efgh", 9, 6), 4); // punctuation break
  EXPECT_EQ(doc.SafeSegment("abcdefgh", 8, 5), 4);  // last character start
  doc.codePage = 65001;
  // 2-byte characters: the split never lands inside one.
  EXPECT_EQ(doc.SafeSegment("\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", 8, 5), 4);
  doc.codePage = 932;
  // The limit of 3 falls inside the second pair, so the cut goes back to 2.
  EXPECT_EQ(doc.SafeSegment("\x82\xa0\x82\xa0\x82\xa0", 6, 3), 2);
}

TEST(Characters, CharClasses) {
  CharClassify cc;
  EXPECT_EQ(cc.GetClass('\r'), CharClassify::classNewLine);
  EXPECT_EQ(cc.GetClass('\n'), CharClassify::classNewLine);
  EXPECT_EQ(cc.GetClass('\t'), CharClassify::classSpace);
  EXPECT_EQ(cc.GetClass(' '), CharClassify::classSpace);
  EXPECT_EQ(cc.GetClass(0), CharClassify::classSpace);
  EXPECT_EQ(cc.GetClass('a'), CharClassify::classWord);
  EXPECT_EQ(cc.GetClass('7'), CharClassify::classWord);
  EXPECT_EQ(cc.GetClass('_'), CharClassify::classWord);
  EXPECT_EQ(cc.GetClass(0xE9), CharClassify::classWord);
  EXPECT_EQ(cc.GetClass('-'), CharClassify::classPunctuation);
  EXPECT_EQ(cc.GetClass(0x7F), CharClassify::classPunctuation);
  // Only the word class is withdrawn: 'a' turns into punctuation while the space keeps its class.
  cc.SetDefaultCharClasses(false);
  EXPECT_EQ(cc.GetClass('a'), CharClassify::classPunctuation);
  EXPECT_EQ(cc.GetClass(' '), CharClassify::classSpace);
  // The list is read up to its terminating zero, as no length is passed.
  cc.SetCharClasses(reinterpret_cast<const unsigned char *>("-a"), CharClassify::classWord);
  EXPECT_EQ(cc.GetClass('-'), CharClassify::classWord);
  // A null list has to be accepted; the test asks no more than that the call returns.
  cc.SetCharClasses(nullptr, CharClassify::classSpace);

  Document doc;
  doc.SetDefaultCharClasses(false);
  EXPECT_EQ(doc.WordCharClass(0xE9), CharClassify::classPunctuation);
  doc.codePage = 65001;
  // In UTF-8 a byte of 0x80 or more is part of a longer character and counts as a word byte,
  // although the table still says punctuation, as the single-byte check before it showed.
  EXPECT_EQ(doc.WordCharClass(0xE9), CharClassify::classWord);
  doc.SetCharClasses(reinterpret_cast<const unsigned char *>("x"), CharClassify::classSpace);
  EXPECT_EQ(doc.WordCharClass('x'), CharClassify::classSpace);
}

// UTF8Length does not count the terminating zero that UTF8FromUTF16 writes, hence the extra byte
// in out; the '?' fill would show a missing one. The pair 0xD83D, 0xDE00 joins to 0x1F600 and so
// takes four bytes, not twice three.
TEST(UniConversion, Utf16ToUtf8) {
  const struct {
    std::vector<unsigned short> utf16;
    std::string utf8;
  } cases[] = {
      {{'a', 'b'}, "ab"},   {{0xE9}, "\xc3\xa9"}, {{0x20AC}, "\xe2\x82\xac"}, {{0xD83D, 0xDE00}, "\xf0\x9f\x98\x80"},
      {{'x', 0, 'y'}, "x"}, // stops at a zero unit
  };
  for (const auto &c : cases) {
    const unsigned int count = static_cast<unsigned int>(c.utf16.size());
    const unsigned int len = UTF8Length(c.utf16.data(), count);
    EXPECT_EQ(len, c.utf8.size());
    std::string out(len + 1, '?');
    UTF8FromUTF16(c.utf16.data(), count, out.data(), len);
    EXPECT_EQ(out[len], '\0');
    EXPECT_EQ(out.substr(0, len), c.utf8);
  }
}

TEST(UniConversion, Utf8ToUtf16) {
  const struct {
    std::string utf8;
    std::vector<unsigned short> utf16;
  } cases[] = {
      {"ab", {'a', 'b'}},
      {"\xc3\xa9", {0xE9}},
      {"\xe2\x82\xac", {0x20AC}},
      {"\xf0\x9f\x98\x80", {0xD83D, 0xDE00}},
      {"a\xf0\x9f\x98\x80z", {'a', 0xD83D, 0xDE00, 'z'}},
  };
  for (const auto &c : cases) {
    const unsigned int len = static_cast<unsigned int>(c.utf8.size());
    // A four-byte sequence counts as two units and any shorter one as a single unit, so the six
    // bytes of the last row need 4 units.
    const unsigned int units = UTF16Length(c.utf8.data(), len);
    EXPECT_EQ(units, c.utf16.size()) << c.utf8;
    std::vector<unsigned short> out(units);
    EXPECT_EQ(UTF16FromUTF8(c.utf8.data(), len, out.data(), units), units);
    EXPECT_EQ(out, c.utf16);
  }
  // The length follows from the lead byte alone, with no look at the bytes after it.
  EXPECT_EQ(UTF8CharLength(0x41), 1u);
  EXPECT_EQ(UTF8CharLength(0xC3), 2u);
  EXPECT_EQ(UTF8CharLength(0xE2), 3u);
  EXPECT_EQ(UTF8CharLength(0xF0), 4u);
}

TEST(UniConversion, ShortOutputAndCutInput) {
  // No room for the second unit of a pair: the conversion stops there.
  unsigned short out[2] = {0xFFFF, 0xFFFF};
  EXPECT_EQ(UTF16FromUTF8("a\xf0\x9f\x98\x80", 5, out, 2), 1u);
  EXPECT_EQ(out[0], 'a');
  // 'a' has used one of two units, and half a pair must not be written, so the second unit keeps
  // its fill value.
  EXPECT_EQ(out[1], 0xFFFF);
  // Input ending inside a sequence reads nothing beyond its length.
  unsigned short out2[2] = {};
  EXPECT_EQ(UTF16FromUTF8("\xe2\x82", 2, out2, 2), 1u);
  // The missing third byte counts as zero bits: 0xe2 gives 0x2000, 0x82 gives 0x80, and their sum
  // is 0x2080.
  EXPECT_EQ(out2[0], 0x2080);
}
