// Document search: plain, case-folded, word options and regular expressions.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "CaseFolder.h"
#include "gtkjarnelenums.h"
#include "string-indexer.h"
#include "test-support.h"

namespace {

void Load(Document &doc, const std::string &text, int codePage = 0) {
  doc.codePage = codePage;
  doc.InsertString(0, text.data(), static_cast<int>(text.size()));
}

// Folds ASCII and a few two-byte UTF-8 capitals; the German sharp s folds to
// "ss", which changes the length.
class TestUTF8Folder : public CaseFolder {
public:
  size_t Fold(char *folded, size_t sizeFolded, const char *mixed, size_t lenMixed) override {
    std::string out;
    for (size_t i = 0; i < lenMixed; i++) {
      const unsigned char c = static_cast<unsigned char>(mixed[i]);
      if (c >= 'A' && c <= 'Z') {
        out += static_cast<char>(c - 'A' + 'a');
      } else if (c == 0xC3 && i + 1 < lenMixed) {
        const unsigned char d = static_cast<unsigned char>(mixed[i + 1]);
        if (d == 0x9F) {
          out += "ss";
        } else if (d >= 0x80 && d <= 0x9E && d != 0x97) {
          out += static_cast<char>(0xC3);
          out += static_cast<char>(d + 0x20);
        } else {
          out += static_cast<char>(c);
          out += static_cast<char>(d);
        }
        i++;
      } else {
        out += static_cast<char>(c);
      }
    }
    if (out.size() > sizeFolded)
      return 0;
    std::memcpy(folded, out.data(), out.size());
    return out.size();
  }
};

struct FindCase {
  const char *name;
  std::string text;
  int codePage;
  int minPos;
  int maxPos; // -1: document length
  std::string search;
  int flags;
  int expected;
  int expectedLength; // -1: the search length
};

constexpr int MATCHCASE = GTK_JARNEL_FIND_OPTION_MATCHCASE;
constexpr int WHOLEWORD = GTK_JARNEL_FIND_OPTION_WHOLEWORD;
constexpr int WORDSTART = GTK_JARNEL_FIND_OPTION_WORDSTART;
constexpr int REGEXP = GTK_JARNEL_FIND_OPTION_REGEXP;
constexpr int POSIX = GTK_JARNEL_FIND_OPTION_POSIX;

TEST(DocumentFind, Table) {
  const std::string utf8 = "x stra\xC3\x9F"
                           "e STRASSE";
  const FindCase cases[] = {
      {"forward", "hello world", 0, 0, -1, "world", MATCHCASE, 6, -1},
      {"forward missing", "hello world", 0, 0, -1, "World", MATCHCASE, -1, -1},
      {"backward from end", "abab", 0, 4, 0, "b", MATCHCASE, 3, -1},
      {"backward match must end before start", "abab", 0, 3, 0, "b", MATCHCASE, 1, -1},
      {"forward bounded", "abcabc", 0, 0, 5, "abc", MATCHCASE, 0, -1},
      {"forward range excludes late match", "xxabc", 0, 0, 4, "abc", MATCHCASE, -1, -1},
      {"folded ascii", "Hello WORLD", 0, 0, -1, "world", 0, 6, -1},
      {"folded ascii backwards", "World world", 0, 11, 0, "WORLD", 0, 6, -1},
      {"whole word", "abc ab", 0, 0, -1, "ab", MATCHCASE | WHOLEWORD, 4, -1},
      {"word start", "xab abx", 0, 0, -1, "ab", MATCHCASE | WORDSTART, 4, -1},
      {"utf8 folded non-ascii", "\xC3\xA4pfel \xC3\x84PFEL", 65001, 1, -1, "\xC3\xA4pfel", 0, 7, 6},
      {"utf8 folding changes length", utf8, 65001, 0, -1, "STRASSE", 0, 2, 7},
      {"utf8 folded backwards", utf8, 65001, static_cast<int>(utf8.size()), 0, "strasse", 0, 10, 7},
      {"dbcs folded",
       "\x82\xA0"
       "aB",
       932, 0, -1, "ab", 0, 2, 2},
      {"dbcs trail byte is not a match start",
       "\x84"
       "a"
       "a",
       1361, 0, -1, "a", 0, 2, 1},
      {"regex forward", "one two three", 0, 0, -1, "t[a-z]+", REGEXP | MATCHCASE, 4, 3},
      {"regex caret skips clipped line", "xab\nab", 0, 1, -1, "^ab", REGEXP | MATCHCASE, 4, 2},
      {"regex dollar", "ab\nab", 0, 0, -1, "ab$", REGEXP | MATCHCASE, 0, 2},
      {"regex backwards finds last on line", "aaa", 0, 3, 0, "a", REGEXP | MATCHCASE, 2, 1},
      {"regex backwards previous line", "ab\ncd", 0, 3, 0, "b", REGEXP | MATCHCASE, 1, 1},
      {"regex folded", "xABC", 0, 0, -1, "abc", REGEXP, 1, 3},
      {"regex compile error", "abc", 0, 0, -1, "\\(a", REGEXP, -1, 3},
      {"regex posix groups", "xaa", 0, 0, -1, "(a)\\1", REGEXP | POSIX | MATCHCASE, 1, 2},
  };
  TestUTF8Folder utf8Folder;
  CaseFolderTable dbcsFolder;
  dbcsFolder.StandardASCII();
  for (const FindCase &c : cases) {
    Document doc;
    Load(doc, c.text, c.codePage);
    int length = static_cast<int>(c.search.size());
    CaseFolder *folder = c.codePage == 65001 ? static_cast<CaseFolder *>(&utf8Folder) : &dbcsFolder;
    const long pos = doc.FindText(c.minPos, c.maxPos < 0 ? doc.Length() : c.maxPos, c.search.c_str(),
                                  (c.flags & MATCHCASE) != 0, (c.flags & WHOLEWORD) != 0, (c.flags & WORDSTART) != 0,
                                  (c.flags & REGEXP) != 0, c.flags, &length, folder);
    EXPECT_EQ(pos, c.expected) << c.name;
    const int lengthWanted = c.expectedLength < 0 ? static_cast<int>(c.search.size()) : c.expectedLength;
    EXPECT_EQ(length, lengthWanted) << c.name;
  }
}

// Searches read the text in place on both sides of the storage gap: the
// same search finds the same place wherever the gap stands, also when the
// match or the text before it crosses the gap, and where a first candidate
// fails the word options or is cut off by the end of the range.
TEST(DocumentFind, SameResultWhereverTheGapStands) {
  const std::string text = "xab zyzzy Zyzzyva aab\nline two zyzzyva9\nzyz";
  const struct {
    const char *name;
    const char *search;
    int flags;
    int maxPos; // -1: document length
    int expected;
    bool backward = false; // from the document's end back to maxPos
  } cases[] = {
      {"literal", "zyzzyva", MATCHCASE, -1, 31},
      {"literal of one byte", "Z", MATCHCASE, -1, 10},
      {"literal at the start", "xab", MATCHCASE, -1, 0},
      {"literal at the end", "zyz", MATCHCASE | WHOLEWORD, -1, 40},
      {"literal cut off by the range", "zyzzyva9", MATCHCASE, 38, -1},
      {"literal missing", "zyzzyvb", MATCHCASE, -1, -1},
      {"whole word after a failed candidate", "ab", MATCHCASE | WHOLEWORD, -1, -1},
      {"word start after a failed candidate", "ab", MATCHCASE | WORDSTART, -1, -1},
      {"word start", "zyz", MATCHCASE | WORDSTART, -1, 4},
      {"folded", "ZYZZYVA", 0, -1, 10},
      {"folded with a repeated letter", "ZZY", 0, -1, 6},
      {"folded whole word", "zyzzyva9", WHOLEWORD, -1, 31},
      {"folded cut off by the range", "zyzzyva9", 0, 38, -1},
      {"regex on a later line", "zyz[a-z]+va[0-9]", REGEXP | MATCHCASE, -1, 31},
      {"regex word start", "\\<Zyz\\w*", REGEXP | MATCHCASE, -1, 10},
      {"regex set first", "[0-9]", REGEXP | MATCHCASE, -1, 38},
      {"regex optional first", "q?zyzzyva9", REGEXP | MATCHCASE, -1, 31},
      {"regex folded", "ZYZZYVA9", REGEXP, -1, 31},
      {"regex on the last line", "^zyz$", REGEXP | MATCHCASE, -1, 40},
      {"regex missing", "zyz[0-9]", REGEXP | MATCHCASE, -1, -1},
      {"regex backward", "zyz[a-z]+va[0-9]", REGEXP | MATCHCASE, 0, 31, true},
      {"regex backward folded", "ZYZ[a-z]+VA", REGEXP, 0, 31, true},
      {"regex backward to the first line", "xa[a-z]", REGEXP | MATCHCASE, 0, 0, true},
      {"regex backward folded, last on its line", "AB", REGEXP, 0, 19, true},
      {"regex backward on the last line", "Zyz", REGEXP, 0, 40, true},
      {"regex backward missing", "ZYZ[0-9]", REGEXP, 0, -1, true},
      {"regex backward cut off by the range", "zyzzyva9", REGEXP | MATCHCASE, 32, -1, true},
      {"regex backward by the first byte", "[0-9]", REGEXP | MATCHCASE, 0, 38, true},
      {"regex backward by the first byte, none in range", "[0-9]", REGEXP | MATCHCASE, 39, -1, true},
      {"regex backward by the first byte to the first line", "[Zx][a-z]*b", REGEXP | MATCHCASE, 0, 0, true},
  };
  for (int gap = 0; gap <= static_cast<int>(text.size()); gap++) {
    Document doc;
    Load(doc, text);
    doc.InsertString(gap, "#", 1);
    doc.DeleteChars(gap, 1);
    for (const auto &c : cases) {
      int length = static_cast<int>(std::strlen(c.search));
      CaseFolderASCII folder;
      const long pos = doc.FindText(c.backward ? doc.Length() : 0, c.maxPos < 0 ? doc.Length() : c.maxPos, c.search,
                                    (c.flags & MATCHCASE) != 0, (c.flags & WHOLEWORD) != 0, (c.flags & WORDSTART) != 0,
                                    (c.flags & REGEXP) != 0, c.flags, &length, &folder);
      EXPECT_EQ(pos, c.expected) << c.name << ", gap at " << gap;
    }
  }
}

TEST(DocumentFind, EmptySearchReturnsStart) {
  Document doc;
  Load(doc, "abc");
  int length = 0;
  EXPECT_EQ(doc.FindText(2, 3, "", true, false, false, false, 0, &length, nullptr), 2);
}

TEST(DocumentFind, SubstitutionInBothSyntaxes) {
  struct Case {
    const char *pattern;
    int flags;
    const char *replacement;
    const char *expected;
  } cases[] = {
      {"\\(A\\)\\(B\\)", 0, "x\\1y\\\\z\\q", "xAy\\z\\q"},
      {"(A)(B)", POSIX, "<\\2\\1>", "<BA>"},
      {"(A)(B)", POSIX, "\\0\\t\\n", "AB\t\n"},
      {"\\(A\\)\\(C*\\)B", 0, "[\\2]", "[]"},
  };
  for (const auto &c : cases) {
    Document doc;
    Load(doc, "--AB--");
    int length = static_cast<int>(std::strlen(c.pattern));
    EXPECT_EQ(doc.SubstituteByPosition("x", &length), nullptr);
    length = static_cast<int>(std::strlen(c.pattern));
    ASSERT_EQ(doc.FindText(0, doc.Length(), c.pattern, true, false, false, true, c.flags, &length, nullptr), 2)
        << c.pattern;
    int replLength = static_cast<int>(std::strlen(c.replacement));
    const char *out = doc.SubstituteByPosition(c.replacement, &replLength);
    ASSERT_NE(out, nullptr);
    EXPECT_STREQ(out, c.expected) << c.pattern;
    EXPECT_EQ(replLength, static_cast<int>(std::strlen(c.expected)));
  }
}

// A regular-expression search of a whole new document holding text, and
// the failures the document reported to its watcher meanwhile.
struct RegexOutcome {
  long found;
  int length;
  std::vector<int> failures;
};

RegexOutcome FindRegex(const std::string &text, const char *pattern, bool forward = true) {
  Document doc;
  RecordingWatcher w;
  doc.AddWatcher(&w, nullptr);
  Load(doc, text);
  RegexOutcome outcome{-1, static_cast<int>(std::strlen(pattern)), {}};
  const int from = forward ? 0 : doc.Length();
  const int to = forward ? doc.Length() : 0;
  outcome.found = doc.FindText(from, to, pattern, true, false, false, true, 0, &outcome.length, nullptr);
  for (const Notification &n : w.log)
    if (n.kind == "error")
      outcome.failures.push_back(n.flags);
  doc.RemoveWatcher(&w, nullptr);
  return outcome;
}

const std::vector<int> reportedFailure{GTK_JARNEL_STATUS_FAILURE};

TEST(DocumentFind, RunawayPatternIsNotFound) {
  Document doc;
  const std::string text(4000, 'a');
  Load(doc, text);
  const char *pattern = "a*a*a*a*a*a*a*a*b";
  int length = static_cast<int>(std::strlen(pattern));
  EXPECT_EQ(doc.FindText(0, doc.Length(), pattern, true, false, false, true, 0, &length, nullptr), -1);
}

// A line given up at the step bound (a pattern with a back-reference) may
// have held a match: with no match found the document reports a failure,
// rather than a plain "not found".  Without a back-reference the line is
// searched whole and nothing is reported.
TEST(DocumentFind, RunawayPatternIsReportedAsAFailure) {
  const RegexOutcome outcome = FindRegex("x" + std::string(4000, 'a'), "xa*a*a*a*a*a*a*a*\\(b\\)\\1");
  EXPECT_EQ(outcome.found, -1);
  EXPECT_EQ(outcome.failures, reportedFailure);
  const RegexOutcome linear = FindRegex("x" + std::string(4000, 'a'), "xa*a*a*a*a*a*a*a*b");
  EXPECT_EQ(linear.found, -1);
  EXPECT_TRUE(linear.failures.empty());
}

// A line on which the pattern runs out of steps is passed over and the
// search goes on to the match beyond it, forwards and backwards; nothing is
// reported then.
TEST(DocumentFind, RunawayLineIsPassedOver) {
  const std::string runaway(20, 'a');
  const struct {
    const char *pattern;
    std::string text;
    bool forward;
    long expected;
    int length;
  } cases[] = {
      {"a*a*a*a*a*a*a*a*a*a*\\(b\\)\\1", runaway + "\nabb", true, 21, 3},
      // Backwards the last match on the line is found.
      {"a*a*a*a*a*a*a*a*a*a*\\(b\\)\\1", "abb\n" + runaway, false, 1, 2},
      // Every line holds the literal the pattern needs, so each is tried.
      {"xa*a*a*a*a*a*a*a*a*a*\\(b\\)\\1", "x" + runaway + "\nxabb", true, 22, 4},
      {"xa*a*a*a*a*a*a*a*a*a*\\(b\\)\\1", "xabb\nx" + runaway, false, 0, 4},
      {"xa*a*a*a*a*a*a*a*a*a*\\(b\\)\\1", "x" + runaway + "\nx" + runaway + "\nxabb", true, 44, 4},
      // Without a back-reference no line runs away.
      {"xa*a*a*a*a*a*a*a*a*a*b", "x" + runaway + "\nx" + runaway + "\nxab", true, 44, 3},
      {"xa*a*a*a*a*a*a*a*a*a*b", "xab\nx" + runaway, false, 0, 3},
  };
  for (const auto &c : cases) {
    const RegexOutcome outcome = FindRegex(c.text, c.pattern, c.forward);
    EXPECT_EQ(outcome.found, c.expected) << c.pattern << " " << c.forward;
    EXPECT_EQ(outcome.length, c.length) << c.pattern << " " << c.forward;
    EXPECT_TRUE(outcome.failures.empty()) << c.pattern << " " << c.forward;
  }
}

// Lines that each backtrack for a good share of a line's step bound add up:
// the search as a whole gives up too, rather than run on for every line,
// and reports the failure, as the match on the far side is not reached.
// Lines that lack a byte every match holds are passed over unsearched.
TEST(DocumentFind, RunawayPatternOverManyLinesReportsAFailure) {
  for (const bool lettered : {false, true}) {
    std::string lines;
    for (int line = 0; line < 40; line++)
      lines += (lettered ? "x" : "") + std::string(28, 'a') + "\n";
    const char *pattern = lettered ? "xa*a*a*a*a*\\(b\\)\\1" : "a*a*a*a*a*\\(b\\)\\1";
    const std::string match = lettered ? "xabb" : "abb";
    for (const bool forward : {true, false}) {
      const RegexOutcome outcome = FindRegex(forward ? lines + match : match + "\n" + lines, pattern, forward);
      if (!lettered) {
        // No line of a's holds the b every match holds: the match is found.
        EXPECT_EQ(outcome.found, forward ? static_cast<long>(lines.size()) : 1L);
        EXPECT_TRUE(outcome.failures.empty());
      } else {
        EXPECT_EQ(outcome.found, -1) << lettered << forward;
        EXPECT_EQ(outcome.failures, reportedFailure) << lettered << forward;
      }
    }
  }
}

// The steps of a whole search with a back-reference are bounded by a small
// multiple of its range: a megabyte of lines that each backtrack without
// reaching a line's bound ends soon, with a failure reported, instead of
// taking a thousand steps a byte.  Without a back-reference the same lines
// cost a few steps a byte and the match after them is found.
TEST(DocumentFind, WholeSearchStepsAreBoundedByItsRange) {
  std::string lines;
  while (lines.size() < (1u << 20))
    lines += "x" + std::string(28, 'a') + "\n";
  const RegexOutcome outcome = FindRegex(lines + "xabb", "xa*a*a*a*a*\\(b\\)\\1");
  EXPECT_EQ(outcome.found, -1);
  EXPECT_EQ(outcome.failures, reportedFailure);
  const RegexOutcome linear = FindRegex(lines + "xab", "xa*a*a*a*a*b");
  EXPECT_EQ(linear.found, static_cast<long>(lines.size()));
  EXPECT_TRUE(linear.failures.empty());
}

// A back-reference's comparisons count against the bound: a tag repeated
// over a long line of one byte is given up soon, and the match on the next
// line is found.
TEST(DocumentFind, BackReferenceOverALongLineEndsSoon) {
  const RegexOutcome outcome = FindRegex(std::string(8000, 'a') + "\nab", "\\(a*\\)\\1b");
  EXPECT_EQ(outcome.found, 8002);
  EXPECT_EQ(outcome.length, 1);
}

// The document's search (lines read in place or across the storage's gap,
// lines passed over for lacking a literal or a first byte, starts passed
// over inside a failed leading run) finds what the engine finds when tried
// at each start of each line in turn: the same match start, end and tag;
// in single-byte documents and in UTF-8 ones.
TEST(DocumentFind, RegexSearchMatchesTheEngineTriedAtEachStart) {
  const char *const atoms[] = {"a",        "b",        "c",    ".",     "[ab]",        "[^a]", "a*", "b*",
                               ".*",       "[ab]*",    "a+",   "[bc]+", "a?",          "c*?",  "ab", "bca",
                               "\\(a*\\)", "\\(b.\\)", "\\w+", "x",     "\\xc3\\xa9*", "[^a]*"};
  std::mt19937 rng(2024);
  CharClassify cc;
  RESearch reference(&cc);
  for (int round = 0; round < 3000; round++) {
    std::string pattern;
    const int items = 1 + static_cast<int>(rng() % 4);
    for (int i = 0; i < items; i++)
      pattern += atoms[rng() % (sizeof atoms / sizeof atoms[0])];
    // Every other round the document is in UTF-8 and holds two-byte
    // characters, which are word characters.
    const bool utf8 = round % 2 != 0;
    std::string text;
    const int textLength = static_cast<int>(rng() % 60);
    for (int i = 0; i < textLength; i++)
      text += utf8 && rng() % 5 == 0 ? "\xc3\xa9" : std::string(1, "abc\n"[rng() % 4]);
    const std::string anchored = "^" + pattern;
    if (reference.Compile(anchored.c_str(), static_cast<int>(anchored.size()), true, false))
      continue;
    // The reference: the first start of the first line with a match.
    long expectedStart = -1;
    int expectedEnd = -1, expectedTagStart = -1, expectedTagEnd = -1;
    for (size_t lineStart = 0; lineStart <= text.size() && expectedStart < 0;) {
      size_t lineEnd = text.find('\n', lineStart);
      if (lineEnd == std::string::npos)
        lineEnd = text.size();
      StringIndexer si(text.substr(0, lineEnd));
      for (size_t start = lineStart; start < lineEnd; start++) {
        if (reference.Execute(si, static_cast<int>(start), static_cast<int>(lineEnd))) {
          expectedStart = reference.matchStart[0];
          expectedEnd = reference.matchEnd[0];
          expectedTagStart = reference.matchStart[1];
          expectedTagEnd = reference.matchEnd[1];
          break;
        }
      }
      lineStart = lineEnd + 1;
    }
    Document doc;
    // A gap in the storage inside the text: insert the halves out of order.
    const size_t half = text.size() / 2;
    Load(doc, text.substr(half), utf8 ? 65001 : 0);
    doc.InsertString(0, text.data(), static_cast<int>(half));
    int length = static_cast<int>(pattern.size());
    const long found = doc.FindText(0, doc.Length(), pattern.c_str(), true, false, false, true, 0, &length, nullptr);
    ASSERT_EQ(found, expectedStart) << pattern << " over \"" << text << "\"";
    if (found < 0)
      continue;
    ASSERT_EQ(found + length, expectedEnd) << pattern << " over \"" << text << "\"";
    int tagLength = 2;
    const char *tag = doc.SubstituteByPosition("\\1", &tagLength);
    ASSERT_NE(tag, nullptr);
    const std::string expectedTag = expectedTagStart >= 0 && expectedTagEnd >= expectedTagStart
                                        ? text.substr(expectedTagStart, expectedTagEnd - expectedTagStart)
                                        : "";
    ASSERT_EQ(std::string(tag), expectedTag) << pattern << " over \"" << text << "\"";
  }
}

// Single-byte items before "$" find, forward and backward, the match that
// ends at the first (last) line end of the range after bytes the items
// take: at a "\n", a "\r" or a "\r\n", at the end of the document, not past
// the range's end and not begun before its start.  Items alone, also ones
// whose sets hold the bytes that end lines, find the first (last) bytes
// they take within a line.  Over texts with the gap anywhere and line ends
// of every kind, with and without case.
TEST(DocumentFind, ItemsWithinLinesFindTheNearestMatch) {
  using Item = bool (*)(unsigned char);
  const struct {
    const char *pattern;
    bool caseSensitive;
    std::vector<Item> items;
  } patterns[] = {
      {".$", true, {[](unsigned char) { return true; }}},
      {"[;{}]$", true, {[](unsigned char c) { return c == ';' || c == '{' || c == '}'; }}},
      {"ab$", true, {[](unsigned char c) { return c == 'a'; }, [](unsigned char c) { return c == 'b'; }}},
      {"a.b$",
       true,
       {[](unsigned char c) { return c == 'a'; }, [](unsigned char) { return true; },
        [](unsigned char c) { return c == 'b'; }}},
      {"[^a]b$", true, {[](unsigned char c) { return c != 'a'; }, [](unsigned char c) { return c == 'b'; }}},
      {"[A-B];$",
       false,
       {[](unsigned char c) { return c == 'a' || c == 'b' || c == 'A' || c == 'B'; },
        [](unsigned char c) { return c == ';'; }}},
      {"[^a]b", true, {[](unsigned char c) { return c != 'a'; }, [](unsigned char c) { return c == 'b'; }}},
      {"[^a-z ][^a-z ]",
       true,
       {[](unsigned char c) { return (c < 'a' || c > 'z') && c != ' '; },
        [](unsigned char c) { return (c < 'a' || c > 'z') && c != ' '; }}},
      {".;.",
       true,
       {[](unsigned char) { return true; }, [](unsigned char c) { return c == ';'; },
        [](unsigned char) { return true; }}},
  };
  const char alphabet[] = "ab;\n\r{}AB x";
  std::mt19937 rng(23);
  for (int round = 0; round < 800; round++) {
    std::string text(static_cast<size_t>(rng() % 40), 'a');
    for (char &c : text)
      c = alphabet[rng() % (sizeof alphabet - 1)];
    const int size = static_cast<int>(text.size());
    const auto isLineEnd = [&](int e) {
      return e == size || text[e] == '\r' || (text[e] == '\n' && (e == 0 || text[e - 1] != '\r'));
    };
    // A position between "\r" and "\n" is moved past the "\n".
    const auto outside = [&](int p) { return p > 0 && p < size && text[p - 1] == '\r' && text[p] == '\n' ? p + 1 : p; };
    Document doc;
    const size_t gap = rng() % (text.size() + 1);
    Load(doc, text.substr(gap));
    doc.InsertString(0, text.data(), static_cast<int>(gap));
    int low = outside(static_cast<int>(rng() % (text.size() + 1)));
    int high = outside(static_cast<int>(rng() % (text.size() + 1)));
    if (rng() % 2) {
      low = 0;
      high = size;
    }
    if (low > high)
      std::swap(low, high);
    for (const auto &p : patterns) {
      const int length = static_cast<int>(p.items.size());
      const bool atLineEnd = p.pattern[std::strlen(p.pattern) - 1] == '$';
      long first = -1, last = -1;
      for (int s = low; s + length <= high; s++) {
        bool match = !atLineEnd || isLineEnd(s + length);
        for (int k = 0; match && k < length; k++) {
          const unsigned char c = static_cast<unsigned char>(text[s + k]);
          match = c != '\n' && c != '\r' && p.items[k](c);
        }
        if (match) {
          if (first < 0)
            first = s;
          last = s;
        }
      }
      for (const bool forward : {true, false}) {
        int found = static_cast<int>(std::strlen(p.pattern));
        const long at =
            forward ? doc.FindText(low, high, p.pattern, p.caseSensitive, false, false, true, 0, &found, nullptr)
                    : doc.FindText(high, low, p.pattern, p.caseSensitive, false, false, true, 0, &found, nullptr);
        ASSERT_EQ(at, forward ? first : last) << p.pattern << (forward ? " forward" : " backward") << " in [" << low
                                              << ", " << high << ") of " << ::testing::PrintToString(text);
        if (at >= 0) {
          EXPECT_EQ(found, length) << p.pattern;
        }
      }
    }
  }
}

// A pattern of one set finds the first (forward) or last (backward) byte of
// the set, whichever way the search looks for the bytes a match begins
// with: one byte, a range (also one at the top of the byte values, and
// ranges met sixteen bytes at a time), or a scattered set, also one that
// holds the bytes ending lines; over texts with the gap anywhere, tabs, line
// ends of every kind and bytes above 127.
TEST(DocumentFind, StartByteSetsOfEveryKindFindTheNearestByte) {
  const struct {
    const char *pattern;
    bool (*member)(unsigned char);
  } sets[] = {
      {"q", [](unsigned char c) { return c == 'q'; }},
      {"[k-p]", [](unsigned char c) { return c >= 'k' && c <= 'p'; }},
      {"[ -~]", [](unsigned char c) { return c >= ' ' && c <= '~'; }},
      {"[\\x80-\\xff]", [](unsigned char c) { return c >= 0x80; }},
      {"[\\x01-\\x08]", [](unsigned char c) { return c >= 1 && c <= 8; }},
      {"[aeq\\xe9]", [](unsigned char c) { return c == 'a' || c == 'e' || c == 'q' || c == 0xe9; }},
      // Sets holding the bytes that end lines, which no line holds.
      {"\\s", [](unsigned char c) { return c == '\t' || c == '\v' || c == '\f' || c == ' '; }},
      {"[^a-z]", [](unsigned char c) { return (c < 'a' || c > 'z') && c != '\n' && c != '\r'; }},
  };
  const char alphabet[] = "\t\n\x01\x07\x80\xe9\xff"
                          "aekmpqz ~\r";
  std::mt19937 rng(17);
  for (int round = 0; round < 600; round++) {
    std::string text(static_cast<size_t>(rng() % 90), '\t');
    for (char &c : text)
      c = rng() % 3 ? alphabet[rng() % 2] : alphabet[rng() % (sizeof alphabet - 1)];
    for (const auto &set : sets) {
      long first = -1, last = -1;
      for (size_t i = 0; i < text.size(); i++) {
        if (set.member(static_cast<unsigned char>(text[i]))) {
          if (first < 0)
            first = static_cast<long>(i);
          last = static_cast<long>(i);
        }
      }
      Document doc;
      const size_t gap = rng() % (text.size() + 1);
      Load(doc, text.substr(gap));
      doc.InsertString(0, text.data(), static_cast<int>(gap));
      for (const bool forward : {true, false}) {
        int length = static_cast<int>(std::strlen(set.pattern));
        const long found =
            forward ? doc.FindText(0, doc.Length(), set.pattern, true, false, false, true, 0, &length, nullptr)
                    : doc.FindText(doc.Length(), 0, set.pattern, true, false, false, true, 0, &length, nullptr);
        ASSERT_EQ(found, forward ? first : last)
            << set.pattern << (forward ? " forward" : " backward") << " over " << ::testing::PrintToString(text);
        if (found < 0)
          continue;
        // The match is that one byte, and what a replacement takes of it.
        EXPECT_EQ(length, 1) << set.pattern;
        int replacementLength = 6;
        const char *replaced = doc.SubstituteByPosition("<\\0\\1>", &replacementLength);
        ASSERT_NE(replaced, nullptr);
        EXPECT_EQ(std::string(replaced, static_cast<size_t>(replacementLength)),
                  "<" + text.substr(static_cast<size_t>(found), 1) + ">")
            << set.pattern;
      }
    }
  }
}

// The first match grep -o -b -E prints for pattern in text (its offset and
// its text), or offset -1 when it prints none.
struct GrepMatch {
  long offset = -1;
  std::string text;
};

GrepMatch GrepFirst(const std::string &pattern, const std::string &text) {
  char path[] = "/tmp/jarnel-search-test-XXXXXX";
  const int fd = mkstemp(path);
  EXPECT_GE(fd, 0);
  GrepMatch match;
  if (fd < 0)
    return match;
  const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  close(fd);
  EXPECT_TRUE(written);
  std::vector<std::string> words{"grep", "-o", "-b", "-m", "1", "-E", "-e", pattern, path};
  std::vector<char *> argv;
  for (std::string &w : words)
    argv.push_back(w.data());
  argv.push_back(nullptr);
  int out[2];
  EXPECT_EQ(pipe(out), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, out[1]);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, "grep", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  std::string printed;
  char buffer[4096];
  ssize_t n;
  while (spawned == 0 && (n = read(out[0], buffer, sizeof buffer)) > 0)
    printed.append(buffer, static_cast<size_t>(n));
  close(out[0]);
  int status = 0;
  EXPECT_EQ(spawned, 0) << "grep could not be started";
  if (spawned == 0)
    waitpid(pid, &status, 0);
  unlink(path);
  const size_t colon = printed.find(':');
  const size_t end = printed.find('\n');
  if (colon != std::string::npos && end != std::string::npos && colon < end) {
    match.offset = std::atol(printed.substr(0, colon).c_str());
    match.text = printed.substr(colon + 1, end - colon - 1);
  }
  return match;
}

// A pattern without back-references finds its match on a long line however
// it backtracks, however long the line, with no failure reported: the
// match grep finds, coming last on lines of 1, 16 and 64 KB.  Where grep
// itself takes time quadratic in the line (it tries each start in turn),
// its answer on 16 KB, moved by the 48 KB added before the match, stands
// for its answer on 64 KB.
TEST(DocumentFind, LongLinesHoldNoSilentMisses) {
  const struct {
    const char *ours;
    const char *grep;
    char fill;
    const char *tail;
    bool grepQuadratic = false;
  } cases[] = {
      {"a*a*c", "a*a*c", 'a', "bc"},
      {"a*a*a*c", "a*a*a*c", 'a', "bc"},
      {"a*a*a*a*a*c", "a*a*a*a*a*c", 'a', "bc"},
      {"a*?a*?a*c", "a*a*a*c", 'a', "bc"},
      {"[a-z]*[a-z]*[a-z]*[0-9]", "[a-z]*[a-z]*[a-z]*[0-9]", 'q', "=7"},
      {"x*a*x*a*x*a*b", "x*a*x*a*x*a*b", 'a', "cb", true},
      {"b?b?b?b?b?b?b*c", "b?b?b?b?b?b?b*c", 'b', "dc", true},
      {".*.*.*=x", ".*.*.*=x", 'a', "=x"},
      // grep is given the pattern without its groups, which it would try
      // by backtracking.
      {"\\(a*\\)\\(a*\\)a*z", "a*a*a*z", 'a', "yz"},
      {"a[ab]*b*[ab]*d", "a[ab]*b*[ab]*d", 'b', "ad"},
  };
  std::vector<GrepMatch> at16(sizeof cases / sizeof cases[0]);
  for (const int size : {1024, 16 * 1024, 64 * 1024}) {
    for (size_t i = 0; i < at16.size(); i++) {
      const auto &c = cases[i];
      const std::string line = std::string(static_cast<size_t>(size) - std::strlen(c.tail), c.fill) + c.tail;
      const std::string text = "first line\n" + line + "\nlast line";
      GrepMatch expected;
      if (c.grepQuadratic && size > 16 * 1024) {
        expected = at16[i];
        expected.offset += size - 16 * 1024;
      } else {
        expected = GrepFirst(c.grep, text);
      }
      if (size == 16 * 1024)
        at16[i] = expected;
      ASSERT_GE(expected.offset, 0) << c.grep << " " << size;
      const RegexOutcome outcome = FindRegex(text, c.ours);
      EXPECT_EQ(outcome.found, expected.offset) << c.ours << " " << size;
      EXPECT_EQ(outcome.length, static_cast<int>(expected.text.size())) << c.ours << " " << size;
      EXPECT_TRUE(outcome.failures.empty()) << c.ours << " " << size;
    }
  }
}

// A pattern without back-references finds its match on a line of any
// length, however its closures would backtrack there: 1.65 million "a"
// before "bc", forwards and backwards, with no failure reported.
TEST(DocumentFind, VeryLongLineHoldsNoSilentMisses) {
  const std::string run(1650000, 'a');
  const std::string text = "first line\n" + run + "bc\nlast line";
  const long c = static_cast<long>(std::string("first line\n").size() + run.size() + 1);
  for (const char *pattern : {"a*a*a*c", "a*a*a*a*a*c", "a*a*a*a*a*a*a*a*a*a*c", "a*?a*a*?a*c"}) {
    for (const bool forward : {true, false}) {
      const RegexOutcome outcome = FindRegex(text, pattern, forward);
      EXPECT_EQ(outcome.found, c) << pattern << " " << forward;
      EXPECT_EQ(outcome.length, 1) << pattern << " " << forward;
      EXPECT_TRUE(outcome.failures.empty()) << pattern << " " << forward;
    }
  }
  // A match that takes the whole run, its tag the run less what the closures
  // after it need.
  Document doc;
  Load(doc, text);
  const char *pattern = "\\(a*\\)a*ab";
  int length = static_cast<int>(std::strlen(pattern));
  EXPECT_EQ(doc.FindText(0, doc.Length(), pattern, true, false, false, true, 0, &length, nullptr), 11);
  EXPECT_EQ(length, static_cast<int>(run.size()) + 1);
  int tagLength = 2;
  const char *tag = doc.SubstituteByPosition("\\1", &tagLength);
  ASSERT_NE(tag, nullptr);
  EXPECT_EQ(std::strlen(tag), run.size() - 1);
  // Long stretches of bytes that leave the states as they are, with tags
  // on either side of them, in both directions.
  const std::string gap(100000, '_');
  Document spaced;
  Load(spaced, "first line\n" + ("x" + gap + "y" + gap + "zq") + "\nlast line");
  for (const bool forward : {true, false}) {
    const char *spread = "\\(.*x\\)\\(.*y\\).*z";
    length = static_cast<int>(std::strlen(spread));
    EXPECT_EQ(spaced.FindText(forward ? 0 : spaced.Length(), forward ? spaced.Length() : 0, spread, true, false, false,
                              true, 0, &length, nullptr),
              11)
        << forward;
    EXPECT_EQ(length, static_cast<int>(2 * gap.size()) + 3) << forward;
    tagLength = 4;
    tag = spaced.SubstituteByPosition("\\1\\2", &tagLength);
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(std::string(tag), "x" + gap + "y") << forward;
  }
}

// Backwards, the match nearest to the start is the one that starts last on
// its line, however many come before it on the line, with or without
// closures and back-references, from the line's end or inside it.
TEST(DocumentFind, BackwardFindsTheNearestOfManyMatchesOnALine) {
  std::string pairs, triples;
  for (int i = 0; i < 2000; i++)
    pairs += "ab";
  for (int i = 0; i < 1500; i++)
    triples += "abb";
  const struct {
    std::string text;
    const char *pattern;
    int from;
    long expected;
    int length;
  } cases[] = {
      {pairs, "a", 4000, 3998, 1},
      {pairs, "a", 2001, 2000, 1},
      {pairs, "ab*", 4000, 3998, 2},
      {pairs, "[ab]b*", 4000, 3999, 1},
      {pairs, "\\<a", 4000, 0, 1},
      {"x\n" + pairs + "\ny", "ba", 4003, 3999, 2},
      {triples, "\\(b\\)\\1", 4500, 4498, 2},
      {triples, "a\\(b\\)\\1", 3000, 2997, 3},
  };
  for (const auto &c : cases) {
    Document doc;
    Load(doc, c.text);
    int length = static_cast<int>(std::strlen(c.pattern));
    EXPECT_EQ(doc.FindText(c.from, 0, c.pattern, true, false, false, true, 0, &length, nullptr), c.expected)
        << c.pattern << " from " << c.from;
    EXPECT_EQ(length, c.length) << c.pattern << " from " << c.from;
  }
}

// A search that starts at a line's start matches "^" there in both
// directions, on a line with text as on an empty one; backwards a match
// must still end at or before the start.
TEST(DocumentFind, CaretMatchesAtTheStartOfTheSearch) {
  const struct {
    const char *text;
    int from;
    int to;
    const char *pattern;
    long expected;
    int length;
  } cases[] = {
      {"b\na\n", 2, 0, "^", 2, 0},  {"b\n\na", 2, 0, "^", 2, 0},   {"b\na\n", 2, 4, "^", 2, 0},
      {"b\na\n", 3, 0, "^", 2, 0},  {"b\na\n", 2, 0, "^a*", 2, 0}, {"b\na\n", 2, 0, "^a", -1, 0},
      {"b\na\n", 2, 0, "^b", 0, 1}, {"b\na\n", 1, 0, "^", 0, 0},
  };
  for (const auto &c : cases) {
    Document doc;
    Load(doc, c.text);
    int length = static_cast<int>(std::strlen(c.pattern));
    EXPECT_EQ(doc.FindText(c.from, c.to, c.pattern, true, false, false, true, 0, &length, nullptr), c.expected)
        << c.pattern << " from " << c.from << " to " << c.to;
    EXPECT_EQ(length, c.length) << c.pattern << " from " << c.from << " to " << c.to;
  }
}

// A random pattern over the engine's items, written in its own syntax and
// in ECMAScript's, with what the component's rules need to know of it.
struct RandomPattern {
  std::string ours;
  std::string ecma;
  bool caret = false;
  bool dollarOnly = false;
};

RandomPattern MakePattern(std::mt19937 &rng, bool caseSensitive) {
  static const char *const items[][2] = {{"a", "a"},     {"b", "b"},       {"c", "c"},       {"A", "A"},
                                         {".", "."},     {"[ab]", "[ab]"}, {"[^a]", "[^a]"}, {"\\d", "\\d"},
                                         {"\\w", "\\w"}, {"\\s", "\\s"},   {" ", " "},       {"_", "_"}};
  static const char *const closures[] = {"*", "+", "?", "*?", "+?"};
  RandomPattern p;
  if (rng() % 5 == 0) {
    p.ours = p.ecma = "^";
    p.caret = true;
  }
  const int count = static_cast<int>(rng() % 5) + (p.caret ? 0 : 1);
  bool grouped = false;
  bool groupOpen = false;
  bool lastLazy = false; // the last thing written is a lazy closure
  int groupItems = 0;
  for (int i = 0; i < count; i++) {
    if (!grouped && !groupOpen && rng() % 4 == 0) {
      p.ours += "\\(";
      p.ecma += "(";
      groupOpen = true;
      groupItems = 0;
    }
    if (grouped && caseSensitive && rng() % 6 == 0) {
      p.ours += "\\1";
      p.ecma += "\\1";
      lastLazy = false;
    } else {
      const auto &item = items[rng() % (sizeof items / sizeof items[0])];
      p.ours += item[0];
      p.ecma += item[1];
      lastLazy = false;
      if (rng() % 2 == 0) {
        const char *closure = closures[rng() % (sizeof closures / sizeof closures[0])];
        p.ours += closure;
        p.ecma += closure;
        lastLazy = closure[1] == '?';
      }
    }
    groupItems++;
    if (groupOpen && (rng() % 2 == 0 || i == count - 1)) {
      p.ours += "\\)";
      p.ecma += ")";
      groupOpen = false;
      grouped = true;
      lastLazy = false;
    }
  }
  if (rng() % 5 == 0) {
    p.ours += "$";
    p.ecma += "$";
    lastLazy = false;
    p.dollarOnly = p.ours == "$";
  }
  // A lazy closure that ends the pattern takes the longest extent.
  if (lastLazy)
    p.ecma.pop_back();
  return p;
}

struct Found {
  long start = -1;
  long length = 0;
  std::string tag;
  bool operator==(const Found &other) const {
    return start == other.start && length == other.length && tag == other.tag;
  }
};

std::ostream &operator<<(std::ostream &os, const Found &f) {
  return os << f.start << "+" << f.length << " [" << f.tag << "]";
}

// The first match of re in text[s, e) that starts before e (only a pattern
// of one '$', or one starting with '^', is tried at e itself), as the
// engine tries starts on a line.
bool SearchLine(const std::string &text, long s, long e, const std::regex &re, const RandomPattern &p, Found &f) {
  std::smatch m;
  if (!std::regex_search(text.begin() + s, text.begin() + e, m, re))
    return false;
  const long start = s + m.position(0);
  if (start >= e && !p.dollarOnly && !p.caret)
    return false;
  f.start = start;
  f.length = m.length(0);
  f.tag = m.size() > 1 && m[1].matched ? m[1].str() : "";
  return true;
}

// The document's regular-expression search by its rules, with std::regex
// matching each line: forwards from from, the line holding from searched
// from there, a start at the end of a line with text beginning at the next
// line, '^' needing the line's start; backwards from the end, the last
// match of the last line holding one.
Found ReferenceFind(const std::string &text, long from, bool forward, const std::regex &re, const RandomPattern &p) {
  std::vector<long> starts{0}, ends;
  for (long i = 0; i < static_cast<long>(text.size()); i++) {
    if (text[i] == '\n') {
      ends.push_back(i);
      starts.push_back(i + 1);
    }
  }
  ends.push_back(static_cast<long>(text.size()));
  const long lines = static_cast<long>(starts.size());
  Found f;
  if (forward) {
    long first = static_cast<long>(std::upper_bound(starts.begin(), starts.end(), from) - starts.begin()) - 1;
    if (from >= ends[first] && from > starts[first] && first < lines - 1)
      from = starts[++first];
    for (long line = first; line < lines; line++) {
      const long s = line == first ? from : starts[line];
      if (p.caret && s != starts[line])
        continue;
      if (SearchLine(text, s, ends[line], re, p, f))
        return f;
    }
    return Found{};
  }
  for (long line = lines - 1; line >= 0; line--) {
    if (!SearchLine(text, starts[line], ends[line], re, p, f))
      continue;
    // The last match on the line: the search goes on from each match's
    // start + 1.
    Found next;
    while (!p.caret && f.start + 1 <= ends[line] && SearchLine(text, f.start + 1, ends[line], re, p, next))
      f = next;
    return f;
  }
  return Found{};
}

// The document's regular-expression search from from, to the end or back
// to the start, with the first tag of its match.
Found FindInDocument(Document &doc, long from, bool forward, const std::string &pattern, bool caseSensitive) {
  int length = static_cast<int>(pattern.size());
  Found found;
  found.start = doc.FindText(static_cast<int>(from), forward ? doc.Length() : 0, pattern.c_str(), caseSensitive, false,
                             false, true, 0, &length, nullptr);
  if (found.start >= 0) {
    found.length = length;
    int tagLength = 2;
    const char *tag = doc.SubstituteByPosition("\\1", &tagLength);
    EXPECT_NE(tag, nullptr);
    found.tag = tag ? tag : "";
  }
  return found;
}

// Random patterns and texts (a fixed seed), searched by the document and by
// the rules above with std::regex: the same match, length and first tag.
TEST(DocumentFind, RegexSearchAgreesWithAnIndependentMatcher) {
  std::mt19937 rng(91);
  int compared = 0;
  for (int round = 0; round < 12000; round++) {
    const bool caseSensitive = rng() % 3 != 0;
    const RandomPattern p = MakePattern(rng, caseSensitive);
    std::string text;
    const int textLength = static_cast<int>(rng() % 40);
    for (int i = 0; i < textLength; i++)
      text += "abcaAB1 _\n"[rng() % 10];
    std::regex re;
    try {
      re = std::regex(p.ecma, caseSensitive ? std::regex::ECMAScript : std::regex::ECMAScript | std::regex::icase);
    } catch (const std::regex_error &) {
      ADD_FAILURE() << "std::regex refused " << p.ecma;
      continue;
    }
    const bool forward = rng() % 4 != 0;
    const long from = forward ? static_cast<long>(rng() % (text.size() + 1)) : static_cast<long>(text.size());
    const Found expected = ReferenceFind(text, from, forward, re, p);

    Document doc;
    const size_t half = text.size() / 2;
    Load(doc, text.substr(half));
    doc.InsertString(0, text.data(), static_cast<int>(half));
    const Found found = FindInDocument(doc, from, forward, p.ours, caseSensitive);
    ASSERT_EQ(found, expected) << p.ours << " (" << p.ecma << ") " << (caseSensitive ? "" : "ignoring case ")
                               << (forward ? "forward" : "backward") << " from " << from << " over \"" << text << "\"";
    compared++;
  }
  EXPECT_GE(compared, 10000);
}

} // namespace

// Lets a test choose how the engine searches a pattern without
// back-references: on its state sets, or backtracking.
struct RESearchTesting {
  static void UseBacktracking(RESearch &re, bool backtrack) { re.backtrackAlways = backtrack; }
  // The states the state sets keep, for the programs compiled from now on.
  static void LimitStates(RESearch &re, int states) { re.stateLimit = states; }
};

namespace {

// The engine on one line, on its state sets and backtracking, against
// std::regex: random patterns (a fixed seed) over longer texts with runs
// that make closures backtrack.
TEST(DocumentFind, EngineInBothModesAgreesWithAnIndependentMatcher) {
  std::mt19937 rng(94);
  CharClassify cc;
  RESearch engine(&cc);
  for (int round = 0; round < 10000; round++) {
    const bool caseSensitive = rng() % 3 != 0;
    const RandomPattern p = MakePattern(rng, caseSensitive);
    std::string text;
    const int runs = static_cast<int>(rng() % 6);
    for (int i = 0; i < runs; i++)
      text += std::string(rng() % 12, "abcaAB1 _"[rng() % 9]) + "abcaAB1 _"[rng() % 9];
    const std::regex re(p.ecma, caseSensitive ? std::regex::ECMAScript : std::regex::ECMAScript | std::regex::icase);
    Found expected;
    SearchLine(text, 0, static_cast<long>(text.size()), re, p, expected);
    ASSERT_EQ(engine.Compile(p.ours.c_str(), static_cast<int>(p.ours.size()), caseSensitive, false), nullptr) << p.ours;
    for (const bool backtrack : {false, true}) {
      RESearchTesting::UseBacktracking(engine, backtrack);
      StringIndexer si(text);
      Found found;
      if (engine.Execute(si, 0, static_cast<int>(text.size()))) {
        found.start = engine.matchStart[0];
        found.length = engine.matchEnd[0] - engine.matchStart[0];
        if (engine.matchStart[1] >= 0 && engine.matchEnd[1] >= engine.matchStart[1])
          found.tag = text.substr(engine.matchStart[1], engine.matchEnd[1] - engine.matchStart[1]);
      }
      ASSERT_FALSE(engine.StepLimitReached()) << p.ours;
      ASSERT_EQ(found, expected) << p.ours << " (" << p.ecma << ") " << (caseSensitive ? "" : "ignoring case ")
                                 << (backtrack ? "backtracking" : "on the state sets") << " over \"" << text << "\"";
    }
  }
}

// The engine's state sets against its backtracking, the first match and
// the match that starts last, over items std::regex has no like of (word
// edges, "^" and "$" against the range, the byte 0 read past its end) and
// over patterns long enough to need rows of several words: random patterns
// (a fixed seed) over short texts with UTF-8 characters in them, the same
// start, end and tags.  The state sets keep their states across searches
// up to a bound; an engine whose bound is a few states reaches it in the
// middle of a range, and goes on by the rows themselves.
TEST(DocumentFind, StateSetsAgreeWithBacktracking) {
  const char *const atoms[] = {"a",     "b",   "_",   " ",     ".",    "[ab]", "[^a]",  "\\w",
                               "\\W",   "\\<", "\\>", "\\x00", "a*",   "b*",   ".*",    "\\w*",
                               "[ab]*", "a?",  " ?",  "b+",    "\\w+", "a*?",  "\\W*?", ".*?"};
  std::mt19937 rng(2026);
  CharClassify cc;
  RESearch linear(&cc), backtracking(&cc), few(&cc);
  RESearchTesting::UseBacktracking(backtracking, true);
  int compared = 0;
  for (int round = 0; round < 6000; round++) {
    std::string pattern = rng() % 6 == 0 ? "^" : "";
    const bool longPattern = round % 10 == 0;
    const int items = longPattern ? 60 + static_cast<int>(rng() % 80) : 1 + static_cast<int>(rng() % 6);
    int closures = 0, tags = 0;
    bool tagOpen = false;
    for (int i = 0; i < items; i++) {
      if (!tagOpen && tags < 3 && rng() % 5 == 0) {
        pattern += "\\(";
        tagOpen = true;
      }
      // Few closures in a long pattern, which backtracking takes long over.
      const char *atom = atoms[rng() % (sizeof atoms / sizeof atoms[0])];
      const bool closure = std::strlen(atom) > 1 && std::strchr("*+?", atom[std::strlen(atom) - 1]);
      if (closure && longPattern && ++closures > 6)
        atom = "[ab_]";
      pattern += atom;
      if (tagOpen && rng() % 2 == 0) {
        pattern += "\\)";
        tagOpen = false;
        tags++;
      }
    }
    if (tagOpen)
      pattern += "\\)";
    if (rng() % 6 == 0)
      pattern += "$";
    std::string text;
    const int textLength = static_cast<int>(rng() % (longPattern ? 160 : 24));
    for (int i = 0; i < textLength; i++)
      text += rng() % 8 ? std::string(1, "ab_ a\nb"[rng() % 7]) : "\xc3\xa9";
    if (rng() % 8 == 0)
      text += '\0';
    const bool caseSensitive = rng() % 4 != 0;
    const int length = static_cast<int>(pattern.size());
    const char *error = linear.Compile(pattern.c_str(), length, caseSensitive, false);
    ASSERT_EQ(error == nullptr, backtracking.Compile(pattern.c_str(), length, caseSensitive, false) == nullptr)
        << pattern;
    RESearchTesting::LimitStates(few, 1 + static_cast<int>(rng() % 4));
    ASSERT_EQ(error == nullptr, few.Compile(pattern.c_str(), length, caseSensitive, false) == nullptr) << pattern;
    if (error)
      continue;
    const int end = static_cast<int>(text.size());
    const int from = static_cast<int>(rng() % (text.size() + 1));
    for (const bool last : {false, true}) {
      int found[3];
      std::string outcome[3];
      RESearch *engines[3] = {&linear, &backtracking, &few};
      for (int e = 0; e < 3; e++) {
        RESearch &re = *engines[e];
        re.StartSteps();
        found[e] =
            last ? re.ExecuteLastInBudget(text.data(), 0, from, end) : re.ExecuteInBudget(text.data(), 0, from, end);
        ASSERT_FALSE(re.StepLimitReached()) << pattern;
        for (int t = 0; t < 4 && found[e]; t++)
          outcome[e] += std::to_string(re.matchStart[t]) + "-" + std::to_string(re.matchEnd[t]) + " ";
      }
      for (int e = 0; e < 3; e += 2) {
        ASSERT_EQ(found[e], found[1]) << pattern << (last ? " last" : " first") << " from " << from << " over \""
                                      << text << "\"" << (e ? " with few states" : "");
        ASSERT_EQ(outcome[e], outcome[1]) << pattern << (last ? " last" : " first") << " from " << from << " over \""
                                          << text << "\"" << (e ? " with few states" : "");
      }
      compared++;
    }
  }
  EXPECT_GE(compared, 10000);
}

// The forward pass that tells where matches end, against the engine run on
// each line: random patterns (a fixed seed) without anchors or word edges
// over texts of lines ended by "\n", "\r" and "\r\n", read in two pieces;
// the first byte on which a match ends is the one where the engine first
// finds a match in the line up to and with that byte and not before it.
// An engine keeping a few states lets them go in the middle of the text.
TEST(DocumentFind, ForwardPassFindsTheFirstByteAMatchEndsOn) {
  const char *const atoms[] = {"a",  "b",  " ",     ".",  "[ab]", "[^a]",    "\\w", "\\W", "a*",
                               "b+", ".*", "[ab]*", "a?", "b*?",  "\\(a\\)", "ab",  "\\s", "[^b]*"};
  std::mt19937 rng(4242);
  CharClassify cc;
  RESearch reference(&cc), many(&cc), few(&cc);
  RESearchTesting::UseBacktracking(reference, true);
  int compared = 0;
  for (int round = 0; round < 4000; round++) {
    std::string pattern;
    const int items = 1 + static_cast<int>(rng() % 5);
    for (int i = 0; i < items; i++)
      pattern += atoms[rng() % (sizeof atoms / sizeof atoms[0])];
    const bool caseSensitive = rng() % 4 != 0;
    const int length = static_cast<int>(pattern.size());
    ASSERT_EQ(reference.Compile(pattern.c_str(), length, caseSensitive, false), nullptr) << pattern;
    RESearchTesting::LimitStates(few, 1 + static_cast<int>(rng() % 4));
    ASSERT_EQ(few.Compile(pattern.c_str(), length, caseSensitive, false), nullptr) << pattern;
    ASSERT_EQ(many.Compile(pattern.c_str(), length, caseSensitive, false), nullptr) << pattern;
    ASSERT_EQ(many.FindsLinesForward(), few.FindsLinesForward()) << pattern;
    if (!many.FindsLinesForward())
      continue;
    std::string text;
    const int textLength = static_cast<int>(rng() % 50);
    for (int i = 0; i < textLength; i++)
      text += rng() % 6 ? std::string(1, "abAB _"[rng() % 6]) : std::string(rng() % 2 ? "\r\n" : "\n\r");
    // The byte a match ends on first, line by line.
    long expected = -1;
    for (size_t lineStart = 0; lineStart < text.size() && expected < 0;) {
      size_t lineEnd = text.find_first_of("\r\n", lineStart);
      if (lineEnd == std::string::npos)
        lineEnd = text.size();
      for (size_t end = lineStart + 1; end <= lineEnd && expected < 0; end++) {
        reference.StartSteps();
        if (reference.ExecuteInBudget(text.data(), 0, static_cast<int>(lineStart), static_cast<int>(end)))
          expected = static_cast<long>(end) - 1;
      }
      lineStart = lineEnd + 1;
    }
    const size_t cut = rng() % (text.size() + 1);
    for (RESearch *engine : {&many, &few}) {
      uint64_t row = 0;
      long found = engine->FindMatchEnd(text.data(), static_cast<int>(cut), row);
      if (found < 0) {
        found = engine->FindMatchEnd(text.data() + cut, static_cast<int>(text.size() - cut), row);
        if (found >= 0)
          found += static_cast<long>(cut);
      }
      ASSERT_EQ(found, expected) << pattern << (caseSensitive ? "" : " ignoring case") << " over "
                                 << ::testing::PrintToString(text) << " cut at " << cut
                                 << (engine == &few ? " with few states" : "");
    }
    compared++;
  }
  EXPECT_GE(compared, 2000);
}

// Where the first match of a line begins, read back from the byte the
// forward pass found it ending on, against the engine backtracking over
// the line: random patterns (a fixed seed) without anchors or word edges,
// from any start on the line, over runs of bytes that many items take, so
// that several matches overlap, matches begun earlier end later, and the
// match the engine chooses begins well before the first end.
TEST(DocumentFind, MatchStartReadBackIsThatOfTheFirstMatch) {
  const char *const atoms[] = {"a",  "b",  " ",   ".",   "[ab]",    "[^a]", "\\w",   "a*", "b+",
                               ".*", "a?", "b*?", "a+?", "\\(a\\)", "ab",   "[^b]*", "A",  "[A-Z][a-z]+"};
  std::mt19937 rng(5150);
  CharClassify cc;
  RESearch reference(&cc), engine(&cc);
  RESearchTesting::UseBacktracking(reference, true);
  int compared = 0;
  for (int round = 0; round < 10000; round++) {
    std::string pattern;
    const int items = 1 + static_cast<int>(rng() % 5);
    for (int i = 0; i < items; i++)
      pattern += atoms[rng() % (sizeof atoms / sizeof atoms[0])];
    const bool caseSensitive = rng() % 3 != 0;
    const int length = static_cast<int>(pattern.size());
    ASSERT_EQ(reference.Compile(pattern.c_str(), length, caseSensitive, false), nullptr) << pattern;
    ASSERT_EQ(engine.Compile(pattern.c_str(), length, caseSensitive, false), nullptr) << pattern;
    if (!engine.FindsLinesForward())
      continue;
    std::string text;
    const int runs = static_cast<int>(rng() % 8);
    for (int i = 0; i < runs; i++)
      text += std::string(rng() % 10, "abAB _"[rng() % 6]) + "abAB _"[rng() % 6];
    const int end = static_cast<int>(text.size());
    const int from = static_cast<int>(rng() % (text.size() + 1));
    uint64_t row = 0;
    const int matchEnd = engine.FindMatchEnd(text.data() + from, end - from, row);
    reference.StartSteps();
    const bool matches = reference.ExecuteInBudget(text.data(), 0, from, end) != 0;
    ASSERT_EQ(matchEnd >= 0, matches) << pattern << " over \"" << text << "\" from " << from;
    if (!matches)
      continue;
    const int start = engine.FindMatchStart(text.data(), 0, from, from + matchEnd);
    ASSERT_EQ(start, reference.matchStart[0])
        << pattern << (caseSensitive ? "" : " ignoring case") << " over \"" << text << "\" from " << from
        << ", the first match ending on " << from + matchEnd;
    compared++;
  }
  EXPECT_GE(compared, 2000);
}

// Every match of the lines of a longer document, counted line by line as a
// line count does it (forward, each search going on from the next line;
// backward from the end, each going on from the end of the line before),
// with and without case, against std::regex on each line: the first match
// of a line forward, the one that starts last backward.  Patterns whose
// literal or first bytes stand on most lines or on few, and sequences of
// single-byte items, over lines of every kind of end with the gap in the
// middle, so that the forward pass reads lines one by one and reads on past
// them, and a sequence is read on from where the bytes its first (forward)
// or last (backward) item takes stand.
TEST(DocumentFind, LineCountMatchesAnIndependentMatcherOnEveryLine) {
  const char *const patterns[] = {"[A-Z][a-z]+ [A-Z][a-z]+", "[^ ]*[0-9][0-9]", "\\w+[0-9]=", "a.*=", "[A-Z]x*[0-9]",
                                  "[A-Z][A-Z][A-Z]",         "[0-9]=[a-z]",     "x[^ ]",      ".",    "[0-9]"};
  std::mt19937 rng(808);
  for (int round = 0; round < 40; round++) {
    // Lines holding a space and a letter nearly always; the other bytes
    // more or less often from round to round.
    const int rare = 2 + round % 5;
    std::string text;
    std::vector<std::pair<long, long>> lines; // start and end of each line
    for (int line = 0; line < 400; line++) {
      const long start = static_cast<long>(text.size());
      const int length = static_cast<int>(rng() % 30);
      for (int i = 0; i < length; i++)
        text += rng() % rare ? "a b"[rng() % 3] : "AZbx09= "[rng() % 8];
      lines.emplace_back(start, static_cast<long>(text.size()));
      text += std::vector<std::string>{"\n", "\r\n", "\r"}[rng() % 3];
    }
    lines.emplace_back(static_cast<long>(text.size()), static_cast<long>(text.size()));
    Document doc;
    const size_t half = text.size() / 2;
    Load(doc, text.substr(half));
    doc.InsertString(0, text.data(), static_cast<int>(half));
    for (const char *pattern : patterns) {
      for (const bool caseSensitive : {true, false}) {
        const std::regex re(pattern, caseSensitive ? std::regex::ECMAScript : std::regex::icase);
        std::vector<std::pair<long, long>> expected, found, expectedBack, foundBack;
        for (const auto &[start, end] : lines) {
          std::smatch m;
          if (std::regex_search(text.cbegin() + start, text.cbegin() + end, m, re))
            expected.emplace_back(start + m.position(0), m.length(0));
          for (long s = end - 1; s >= start; s--) {
            if (std::regex_search(text.cbegin() + s, text.cbegin() + end, m, re,
                                  std::regex_constants::match_continuous)) {
              expectedBack.emplace_back(s, m.length(0));
              break;
            }
          }
        }
        for (int from = 0; from < doc.Length();) {
          int length = static_cast<int>(std::strlen(pattern));
          const long at =
              doc.FindText(from, doc.Length(), pattern, caseSensitive, false, false, true, 0, &length, nullptr);
          if (at < 0)
            break;
          found.emplace_back(at, length);
          from = doc.LineStart(doc.LineFromPosition(static_cast<int>(at)) + 1);
        }
        for (int from = doc.Length(); from >= 0;) {
          int length = static_cast<int>(std::strlen(pattern));
          const long at = doc.FindText(from, 0, pattern, caseSensitive, false, false, true, 0, &length, nullptr);
          if (at < 0)
            break;
          foundBack.emplace_back(at, length);
          const int line = doc.LineFromPosition(static_cast<int>(at));
          from = line > 0 ? doc.LineEnd(line - 1) : -1;
        }
        std::reverse(foundBack.begin(), foundBack.end());
        ASSERT_EQ(found, expected) << pattern << (caseSensitive ? "" : " ignoring case") << " with one byte in " << rare
                                   << " of the rarer kind";
        ASSERT_EQ(foundBack, expectedBack) << pattern << (caseSensitive ? "" : " ignoring case") << " backward"
                                           << " with one byte in " << rare << " of the rarer kind";
      }
    }
  }
}

// The line-by-line rules of ReferenceFind, backward from any position: the
// lines below from are as in the whole text, and the line holding from
// ends there.
Found ReferenceFindFrom(const std::string &text, long from, bool forward, const std::regex &re,
                        const RandomPattern &p) {
  if (forward)
    return ReferenceFind(text, from, true, re, p);
  return ReferenceFind(text.substr(0, static_cast<size_t>(from)), from, false, re, p);
}

// Searches of lines whose first match begins well before the byte it ends
// on first, or where matches overlap, from every position forward and
// backward, with and without case, with the gap of the document's storage
// at several places: the same match as std::regex line by line.  Lines
// longer than the blocks of rows the engine keeps, matches reaching over
// them, a match the forward pass finds lines after the search's start, and
// UTF-8 characters inside and around matches.
TEST(DocumentFind, MatchStartsAgreeWithAnIndependentMatcher) {
  const std::string longQuote = "say \"" + std::string(150, 'q') + " \" and \"" + std::string(70, 'r') + "\"";
  const struct {
    std::string text;
    const char *pattern;
  } cases[] = {
      {"Aa Bb Cc Dd\nx Ee Ff\n", "[A-Z][a-z]+ [A-Z][a-z]+"},
      {"aaaa bbbb AAAb\nab ba", "a+b+"},
      {"xx\"a\"b\"c\" \"\"\n\"d", "\"[^\"]*\""},
      {longQuote + "\n" + longQuote, "\"[^\"]*\""},
      {"no\nmatch here\nor here\n" + std::string(100, 'a') + "x12 " + std::string(90, 'b') + "77", "[^ ]*[0-9][0-9]"},
      {"1.2.3 4..5 66.77.8", "[0-9]+\\.[0-9]+"},
      {"caf\xc3\xa9 Caf\xc3\xa9 \xc3\xa9Tude Abc D\xc3\xa9"
       "f Gh",
       "[A-Z][a-z]+ [A-Z][a-z]+"},
      {"aXbXXbXXXb\nbXa", "[ab]X+[ab]"},
      {"aaa\naab\nabb aaab", "a*ab"},
  };
  for (const auto &c : cases) {
    for (const bool caseSensitive : {true, false}) {
      const std::regex re(c.pattern,
                          caseSensitive ? std::regex::ECMAScript : std::regex::ECMAScript | std::regex::icase);
      RandomPattern p;
      p.ours = p.ecma = c.pattern;
      const long size = static_cast<long>(c.text.size());
      for (const long gap : {0L, size / 3, size / 2, size - 1}) {
        Document doc;
        Load(doc, c.text.substr(static_cast<size_t>(gap)));
        doc.InsertString(0, c.text.data(), static_cast<int>(gap));
        for (long from = 0; from <= size; from++) {
          for (const bool forward : {true, false}) {
            const Found expected = ReferenceFindFrom(c.text, from, forward, re, p);
            const Found found = FindInDocument(doc, from, forward, c.pattern, caseSensitive);
            ASSERT_EQ(found, expected) << c.pattern << (caseSensitive ? "" : " ignoring case")
                                       << (forward ? " forward" : " backward") << " from " << from << " over "
                                       << ::testing::PrintToString(c.text) << " with the gap at " << gap;
          }
        }
      }
    }
  }
}

// Patterns with word edges and anchors, whose lines the forward pass tells
// by the pattern without them, then the engine searches: every match of a
// longer document counted line by line forward and backward, and searches
// from random positions, with and without case, against std::regex (where
// a word edge next to an item taking word characters is a boundary).
// Lines holding words that only part of the pattern's matches hold, so
// that the pass shows lines without a match, many in a row.
TEST(DocumentFind, WordEdgesAndAnchorsAgreeWithAnIndependentMatcher) {
  const char *const patterns[][2] = {
      {"\\<[a-z][a-z][a-z][a-z]*\\>", "\\b[a-z][a-z][a-z][a-z]*\\b"},
      {"\\<a\\w*", "\\ba\\w*"},
      {"\\w\\>", "\\w\\b"},
      {"\\<[ab]+ x", "\\b[ab]+ x"},
      {"^\\w+ ", "^\\w+ "},
      {"[ab]+$", "[ab]+$"},
      {"\\<b[a-z]*1\\>", "\\bb[a-z]*1\\b"},
  };
  std::mt19937 rng(6464);
  for (int round = 0; round < 6; round++) {
    std::string text;
    std::vector<std::pair<long, long>> lines;
    for (int line = 0; line < 300; line++) {
      const long start = static_cast<long>(text.size());
      const int length = static_cast<int>(rng() % 24);
      for (int i = 0; i < length; i++)
        text += rng() % (2 + round) ? "ab1_"[rng() % 4] : "abcxAB1 _-"[rng() % 10];
      lines.emplace_back(start, static_cast<long>(text.size()));
      text += '\n';
    }
    lines.emplace_back(static_cast<long>(text.size()), static_cast<long>(text.size()));
    Document doc;
    const size_t half = text.size() / 2;
    Load(doc, text.substr(half));
    doc.InsertString(0, text.data(), static_cast<int>(half));
    for (const auto &pattern : patterns) {
      for (const bool caseSensitive : {true, false}) {
        const std::regex re(pattern[1],
                            caseSensitive ? std::regex::ECMAScript : std::regex::ECMAScript | std::regex::icase);
        RandomPattern p;
        p.ours = pattern[0];
        p.ecma = pattern[1];
        p.caret = pattern[0][0] == '^';
        std::vector<long> expected, found, expectedBack, foundBack;
        // The match of a line that starts last, the bytes before each start
        // told to std::regex, so that a word edge there sees them.
        const auto lastOnLine = [&](long start, long end) {
          Found f;
          std::smatch m;
          for (long at = end - 1; at >= start && f.start < 0; at--) {
            const auto flags =
                std::regex_constants::match_continuous |
                (at > start ? std::regex_constants::match_prev_avail : std::regex_constants::match_default);
            if (std::regex_search(text.cbegin() + at, text.cbegin() + end, m, re, flags)) {
              f.start = at;
              f.length = m.length(0);
            }
          }
          return f;
        };
        for (const auto &[start, end] : lines) {
          Found f;
          if (SearchLine(text, start, end, re, p, f))
            expected.push_back(f.start);
        }
        for (int from = 0; from < doc.Length();) {
          int length = static_cast<int>(std::strlen(pattern[0]));
          const long at =
              doc.FindText(from, doc.Length(), pattern[0], caseSensitive, false, false, true, 0, &length, nullptr);
          if (at < 0)
            break;
          found.push_back(at);
          from = doc.LineStart(doc.LineFromPosition(static_cast<int>(at)) + 1);
        }
        ASSERT_EQ(found, expected) << pattern[0] << (caseSensitive ? "" : " ignoring case");
        for (int from = doc.Length(); from >= 0;) {
          int length = static_cast<int>(std::strlen(pattern[0]));
          const long at = doc.FindText(from, 0, pattern[0], caseSensitive, false, false, true, 0, &length, nullptr);
          if (at < 0)
            break;
          foundBack.push_back(at);
          const int line = doc.LineFromPosition(static_cast<int>(at));
          from = line > 0 ? doc.LineEnd(line - 1) : -1;
        }
        for (long line = static_cast<long>(lines.size()) - 1; line >= 0; line--) {
          const Found f = lastOnLine(lines[static_cast<size_t>(line)].first, lines[static_cast<size_t>(line)].second);
          if (f.start >= 0)
            expectedBack.push_back(f.start);
        }
        ASSERT_EQ(foundBack, expectedBack) << pattern[0] << (caseSensitive ? "" : " ignoring case") << " backward";
        for (int i = 0; i < 100; i++) {
          const long from = static_cast<long>(rng() % (text.size() + 1));
          const bool forward = rng() % 2 == 0;
          Found expectedFrom;
          if (forward) {
            expectedFrom = ReferenceFindFrom(text, from, true, re, p);
          } else {
            // Backward: the line holding from, cut there, then those before;
            // "$" asks for the line's end, which a cut line has not.
            const bool dollar = pattern[0][std::strlen(pattern[0]) - 1] == '$';
            long line = static_cast<long>(std::upper_bound(lines.begin(), lines.end(), std::make_pair(from, LONG_MAX)) -
                                          lines.begin() - 1);
            for (; line >= 0 && expectedFrom.start < 0; line--) {
              const auto &[start, end] = lines[static_cast<size_t>(line)];
              if (!dollar || from >= end)
                expectedFrom = lastOnLine(start, std::min(end, from));
            }
          }
          ASSERT_EQ(FindInDocument(doc, from, forward, pattern[0], caseSensitive), expectedFrom)
              << pattern[0] << (caseSensitive ? "" : " ignoring case") << (forward ? " forward" : " backward")
              << " from " << from;
        }
      }
    }
  }
}

// What one search learns is kept for the next on the same document and
// program: searches in every direction, with and without case, between
// edits of the text, of the word characters and changes of the pattern,
// each against std::regex on the text as it stands (lines ended by "\n",
// as the reference reads them).  Most lines hold the
// bytes the patterns look for first but no match, so that backward
// searches tell the lines by the forward pass over windows of lines below
// their start, which grow over several searches.
TEST(DocumentFind, SearchesAfterEditsAgreeWithAnIndependentMatcher) {
  const char *const patterns[][2] = {
      {"[0-9]+\\.[0-9]+", "[0-9]+\\.[0-9]+"}, {"[A-Z][a-z]+ [A-Z][a-z]+", "[A-Z][a-z]+ [A-Z][a-z]+"},
      {"\"[^\"]*\"", "\"[^\"]*\""},           {"[^ ]*[0-9][0-9]", "[^ ]*[0-9][0-9]"},
      {"[A-Z][A-Z][A-Z]", "[A-Z][A-Z][A-Z]"}, {"x[a-z]*y", "x[a-z]*y"},
      {"\\w+\\.", "[A-Za-z0-9_-]+\\."}};
  // Lines without a match of most patterns, and a few with one.
  const char *const plain[] = {"a. b. c", "Ab cd. \"q", "x. 1 Y", "AB c.d", "word. 7", "", "Qx zz"};
  const char *const matching[] = {"v 1.25 of", "Old Town", "say \"hi\" now", "id42 a.b",
                                  "the ABC.",  "x-ab.y",   "xay 3.14"};
  std::mt19937 rng(515);
  const auto line = [&]() -> std::string {
    return rng() % 16 ? plain[rng() % (sizeof plain / sizeof plain[0])]
                      : matching[rng() % (sizeof matching / sizeof matching[0])];
  };
  std::string text;
  for (int i = 0; i < 3000; i++)
    text += line() + "\n";
  Document doc;
  Load(doc, text);
  bool hyphenIsWord = false;
  long countFrom = -1;
  int compared = 0;
  for (int step = 0; step < 600; step++) {
    const unsigned what = rng() % 10;
    if (what <= 1) {
      // A line put in, or a range taken out.
      long at = static_cast<long>(rng() % (text.size() + 1));
      if (rng() % 2 && countFrom > 0 && countFrom <= static_cast<long>(text.size())) {
        // A line holding a match, just below where the count stopped.
        const long below = std::max(0L, countFrom - 1 - static_cast<long>(rng() % 400));
        at = static_cast<long>(text.rfind('\n', static_cast<size_t>(below)) + 1);
        const std::string added = std::string(matching[rng() % (sizeof matching / sizeof matching[0])]) + "\n";
        doc.InsertString(static_cast<int>(at), added.data(), static_cast<int>(added.size()));
        text.insert(static_cast<size_t>(at), added);
        countFrom += static_cast<long>(added.size());
      } else if (rng() % 2) {
        const std::string added = line() + "\n";
        doc.InsertString(static_cast<int>(at), added.data(), static_cast<int>(added.size()));
        text.insert(static_cast<size_t>(at), added);
      } else {
        const long length = std::min<long>(static_cast<long>(rng() % 60), static_cast<long>(text.size()) - at);
        doc.DeleteChars(static_cast<int>(at), static_cast<int>(length));
        text.erase(static_cast<size_t>(at), static_cast<size_t>(length));
      }
      ASSERT_EQ(doc.Length(), static_cast<int>(text.size()));
      continue;
    }
    if (what == 2) {
      // "-" in and out of the word characters, which "\\w" names.
      hyphenIsWord = !hyphenIsWord;
      const unsigned char hyphen[] = "-";
      doc.SetCharClasses(hyphen, hyphenIsWord ? CharClassify::classWord : CharClassify::classPunctuation);
      continue;
    }
    const auto &pattern = patterns[rng() % (sizeof patterns / sizeof patterns[0])];
    const bool words = std::strcmp(pattern[0], "\\w+\\.") == 0;
    // The hyphen is a word character for std::regex's class only when it is
    // one for the document.
    const std::string ecma = words && !hyphenIsWord ? "\\w+\\." : pattern[1];
    const bool caseSensitive = words || rng() % 3 != 0;
    const bool forward = rng() % 2 == 0;
    // Backward mostly from the end of a line, as a count of lines does.
    long from = static_cast<long>(rng() % (text.size() + 1));
    if (!forward && rng() % 3 == 0) {
      const long lineEnd = static_cast<long>(text.find('\n', static_cast<size_t>(from)));
      from = lineEnd < 0 ? static_cast<long>(text.size()) : lineEnd;
    }
    const RandomPattern p{pattern[0], ecma};
    const std::regex re(ecma, caseSensitive ? std::regex::ECMAScript : std::regex::ECMAScript | std::regex::icase);
    // Half the backward searches go on counting the lines that hold a
    // match, from where the count stopped before (an edit may have come
    // between), each search from the end of the line before the last match.
    const bool counting = !forward && rng() % 2;
    if (counting)
      from = countFrom >= 0 && countFrom <= static_cast<long>(text.size()) ? countFrom : static_cast<long>(text.size());
    for (int searches = counting ? 12 : 1; searches > 0; searches--) {
      const Found expected = ReferenceFindFrom(text, from, forward, re, p);
      const Found found = FindInDocument(doc, from, forward, p.ours, caseSensitive);
      ASSERT_EQ(found, expected) << "step " << step << ": " << p.ours << (caseSensitive ? "" : " ignoring case")
                                 << (forward ? " forward" : " backward") << " from " << from;
      compared++;
      if (!counting)
        break;
      const int matchLine = found.start >= 0 ? doc.LineFromPosition(static_cast<int>(found.start)) : 0;
      countFrom = from = matchLine > 0 ? doc.LineEnd(matchLine - 1) : -1;
      if (from < 0)
        break;
    }
  }
  EXPECT_GE(compared, 1000);
}

// The match that starts last in text[0, e), as the engine's search of a
// line from its end finds it: the first match of re anchored at the
// highest start where one begins (only 0 for a pattern starting with "^").
bool LastOnLine(const std::string &text, long e, const std::regex &re, const RandomPattern &p, Found &f) {
  for (long s = p.caret ? 0 : e - 1; s >= 0; s--) {
    std::smatch m;
    if (!std::regex_search(text.begin() + s, text.begin() + e, m, re, std::regex_constants::match_continuous))
      continue;
    f.start = s;
    f.length = m.length(0);
    f.tag = m.size() > 1 && m[1].matched ? m[1].str() : "";
    return true;
  }
  return false;
}

// A backward search tells the lines below its start by a forward pass it
// keeps for the next search: an edit of the text, a change of the pattern
// or of its case, and a forward search between, each give the next search
// the answer of the text as it stands.
TEST(DocumentFind, BackwardSearchAfterAChangeGivesTheNewAnswer) {
  std::string text;
  for (int line = 0; line < 2000; line++)
    text += line == 100 ? "v 1.5\n" : line == 1900 ? "v 2.5\n" : line == 1500 ? "X.Y.Z\n" : "a. b\n";
  Document doc;
  Load(doc, text);
  const auto find = [&](const char *pattern, bool caseSensitive, int from, int to) {
    int length = static_cast<int>(std::strlen(pattern));
    return doc.FindText(from, to, pattern, caseSensitive, false, false, true, 0, &length, nullptr);
  };
  const char *const number = "[0-9]+\\.[0-9]+";
  EXPECT_EQ(find(number, true, doc.Length(), 0), doc.LineStart(1900) + 2);
  EXPECT_EQ(find(number, true, doc.LineEnd(1899), 0), doc.LineStart(100) + 2);
  // A line holding a match put in between.
  doc.InsertString(doc.LineStart(1000), "w 3.5\n", 6);
  EXPECT_EQ(find(number, true, doc.LineEnd(1900), 0), doc.LineStart(1000) + 2);
  EXPECT_EQ(find(number, true, doc.LineEnd(999), 0), doc.LineStart(100) + 2);
  // The match taken out again.
  doc.DeleteChars(doc.LineStart(1000) + 3, 1);
  EXPECT_EQ(find(number, true, doc.LineEnd(1900), 0), doc.LineStart(100) + 2);
  // Another pattern, and letters in either case.
  const char *const letters = "[a-z]+\\.[a-z]+";
  EXPECT_EQ(find(letters, true, doc.LineEnd(1600), 0), -1);
  EXPECT_EQ(find(letters, false, doc.LineEnd(1600), 0), doc.LineStart(1501) + 2);
  // Forward, then backward again.
  EXPECT_EQ(find(number, true, 0, doc.Length()), doc.LineStart(100) + 2);
  EXPECT_EQ(find(number, true, doc.Length(), 0), doc.LineStart(1901) + 2);
}

// Where a match begins and ends on lines long enough that the state sets
// keep many blocks of rows: matches whose start lies far before their end,
// closures that take most of the line, matches of no text and anchors,
// searched on the engine forward and from the end and by the document,
// against std::regex.
TEST(DocumentFind, MatchesFarAcrossLongLinesAgreeWithAnIndependentMatcher) {
  const char *const patterns[][2] = {
      {"a[^z]*z", "a[^z]*z"}, {"\\(b+\\)c.*d", "(b+)c.*d"}, {"x.*?y", "x.*?y"},
      {"^.*q", "^.*q"},       {"[a-c]*$", "[a-c]*$"},       {"b*", "b*"},
      {"\\(a*\\)", "(a*)"},   {"c[ab]*", "c[ab]*"},         {"[^q]*q[^q]*", "[^q]*q[^q]*"},
      {"d.*", "d.*"},         {"a+b+c+d", "a+b+c+d"},       {"^\\(x*\\)[a-d]*y", "^(x*)[a-d]*y"}};
  std::mt19937 rng(1606);
  CharClassify cc;
  RESearch engine(&cc);
  int compared = 0;
  for (int round = 0; round < 60; round++) {
    // Runs of a few letters, so that the far ends of a match lie hundreds
    // of bytes apart.
    std::string text;
    const int runs = 1 + static_cast<int>(rng() % 8);
    for (int i = 0; i < runs; i++)
      text += std::string(rng() % 250, "abcdqxyz"[rng() % 8]) + "abcdqxyz"[rng() % 8];
    const long end = static_cast<long>(text.size());
    const std::string lines = "qq\n" + text + "\nab\n";
    Document doc;
    Load(doc, lines);
    for (const auto &pattern : patterns) {
      const RandomPattern p{pattern[0], pattern[1], pattern[0][0] == '^', false};
      const std::regex re(p.ecma);
      ASSERT_EQ(engine.Compile(p.ours.c_str(), static_cast<int>(p.ours.size()), true, false), nullptr) << p.ours;
      // The engine on the line: the first match, and the one that starts
      // last; then the document, over the line between two short ones,
      // forward from its start and backward from its end.
      Found first, last;
      SearchLine(text, 0, end, re, p, first);
      LastOnLine(text, end, re, p, last);
      for (const bool forward : {true, false}) {
        const Found &expected = forward ? first : last;
        engine.StartSteps();
        const int success = forward ? engine.ExecuteInBudget(text.data(), 0, 0, static_cast<int>(end))
                                    : engine.ExecuteLastInBudget(text.data(), 0, 0, static_cast<int>(end));
        Found found;
        if (success) {
          found.start = engine.matchStart[0];
          found.length = engine.matchEnd[0] - engine.matchStart[0];
          if (engine.matchStart[1] >= 0 && engine.matchEnd[1] >= engine.matchStart[1])
            found.tag = text.substr(engine.matchStart[1], engine.matchEnd[1] - engine.matchStart[1]);
        }
        ASSERT_EQ(found, expected) << p.ours << (forward ? " first" : " last") << " over a line of " << end;

        const long from = forward ? 3 : 3 + end;
        Found inDocument = expected;
        if (inDocument.start >= 0)
          inDocument.start += 3;
        else
          inDocument = ReferenceFindFrom(lines, from, forward, re, p);
        ASSERT_EQ(FindInDocument(doc, from, forward, p.ours, true), inDocument)
            << p.ours << (forward ? " forward" : " backward") << " over a line of " << end;
      }
      compared++;
    }
  }
  EXPECT_GE(compared, 700);
}

// Patterns of single-byte items alone, whose matches are looked for sixteen
// starts at a time where each item's bytes make a few ranges (as they are,
// or once the case of letters is folded) and byte by byte where not: sets
// of one, two, three and four ranges, case-folded sets, bytes that differ
// from a letter's only in bit 5, and sixteen and seventeen items.  Every
// position, forward and backward, with and without case, with the gap of
// the document's storage at several places (matches held across it),
// against std::regex line by line.
TEST(DocumentFind, PatternsOfSingleByteItemsAgreeWithAnIndependentMatcher) {
  const std::string sixteen = "[A-Z]" + std::string(15, 'a');
  const std::vector<std::string> patterns = {
      "[A-Z][A-Z][A-Z]", "[a-z][0-9]", "[^ ][^ ]", "[ -~]x", "[a-cx-z0-5][A-Z]", "[a-ce-gi-kx][0-9]",
      "[A-Za-z][0-9]",   "[Qq@]x[`]",  "a.c",      sixteen,  sixteen + "a"};
  std::mt19937 rng(1717);
  std::vector<std::string> texts;
  for (int round = 0; round < 6; round++) {
    std::string text;
    const int length = 60 + static_cast<int>(rng() % 140);
    for (int i = 0; i < length; i++)
      text += rng() % 7 == 0 ? "aAbBzZqQx09 .-~@`\n"[rng() % 18] : "aAZbzx0"[rng() % 7];
    texts.push_back(text);
  }
  texts.push_back(std::string(40, 'a') + "Z" + std::string(30, 'a') + "\n" + std::string(20, 'A') + "Z" +
                  std::string(16, 'a') + "\n" + std::string(15, 'a'));
  long compared = 0;
  for (const std::string &text : texts) {
    for (const std::string &pattern : patterns) {
      for (const bool caseSensitive : {true, false}) {
        const std::regex re(pattern,
                            caseSensitive ? std::regex::ECMAScript : std::regex::ECMAScript | std::regex::icase);
        RandomPattern p;
        p.ours = p.ecma = pattern;
        const long size = static_cast<long>(text.size());
        for (const long gap : {0L, 1L, size / 3, size / 2, size - 2}) {
          Document doc;
          Load(doc, text.substr(static_cast<size_t>(gap)));
          doc.InsertString(0, text.data(), static_cast<int>(gap));
          for (long from = 0; from <= size; from++) {
            for (const bool forward : {true, false}) {
              const Found expected = ReferenceFindFrom(text, from, forward, re, p);
              ASSERT_EQ(FindInDocument(doc, from, forward, pattern, caseSensitive), expected)
                  << pattern << (caseSensitive ? "" : " ignoring case") << (forward ? " forward" : " backward")
                  << " from " << from << " over " << ::testing::PrintToString(text) << " with the gap at " << gap;
              compared++;
            }
          }
        }
      }
    }
  }
  EXPECT_GE(compared, 50000);
}

// The engine's last match of a line taken with nothing of a search set up
// (LastOnLine), against its search of the line from the end on its
// backtracking: random patterns (a fixed seed) of the items LastOnLine
// serves over texts with UTF-8 characters and runs that make closures
// backtrack, the same start and end.  An engine keeping a few states runs
// out of them in the middle of a line, and the line is then searched anew.
TEST(DocumentFind, LastMatchOfALineAgreesWithTheSearchOfTheLine) {
  // Bytes of many kinds too, so that some programs have too many columns
  // to take two bytes a step.
  const char *const atoms[] = {"a",   "b",       "_",      " ",    ".",     "[ab]",   "[^a]", "\\w", "\\W",
                               "a*",  "b*",      ".*",     "\\w*", "[ab]*", "a?",     " ?",   "b+",  "\\w+",
                               "a*?", "[^b]*?b", "cdefgh", "d",    "e",     "[f-h]*", "g+",   "[^c]"};
  std::mt19937 rng(3131);
  CharClassify cc;
  RESearch linear(&cc), backtracking(&cc), few(&cc);
  RESearchTesting::UseBacktracking(backtracking, true);
  int compared = 0, searchedAnew = 0;
  for (int round = 0; round < 3000; round++) {
    std::string pattern;
    const int items = 1 + static_cast<int>(rng() % 6);
    for (int i = 0; i < items; i++)
      pattern += atoms[rng() % (sizeof atoms / sizeof atoms[0])];
    const bool caseSensitive = rng() % 4 != 0;
    const int length = static_cast<int>(pattern.size());
    RESearchTesting::LimitStates(few, 1 + static_cast<int>(rng() % 4));
    ASSERT_EQ(linear.Compile(pattern.c_str(), length, caseSensitive, false), nullptr) << pattern;
    ASSERT_EQ(backtracking.Compile(pattern.c_str(), length, caseSensitive, false), nullptr) << pattern;
    ASSERT_EQ(few.Compile(pattern.c_str(), length, caseSensitive, false), nullptr) << pattern;
    if (!linear.FindsLastOnLines())
      continue; // without closures the engine tries each start
    // A few lines one after the other, as a pass over a document reads
    // them, each somewhere in a longer text.
    for (int line = 0; line < 4; line++) {
      std::string text;
      const int runs = static_cast<int>(rng() % 8);
      for (int i = 0; i < runs; i++) {
        const char *const bytes[] = {"a", "b", "_", " ", "\xc3\xa9", "ab", "cd", "cdefgh"};
        const char *piece = bytes[rng() % (sizeof bytes / sizeof bytes[0])];
        for (int k = static_cast<int>(rng() % 10); k >= 0; k--)
          text += piece;
      }
      const int lineStart = static_cast<int>(rng() % 5);
      const std::string around = std::string(static_cast<size_t>(lineStart), 'b') + text + "ab";
      const int lineEnd = lineStart + static_cast<int>(text.size());
      backtracking.StartSteps();
      std::string expected = "none";
      if (backtracking.ExecuteLastInBudget(around.data(), 0, lineStart, lineEnd))
        expected = std::to_string(backtracking.matchStart[0]) + "-" + std::to_string(backtracking.matchEnd[0]);
      for (RESearch *engine : {&linear, &few}) {
        int end = -1;
        const int start = engine->LastOnLine(around.data() + lineStart, lineStart, lineEnd, end);
        std::string found = start >= 0 ? std::to_string(start) + "-" + std::to_string(end) : "none";
        if (start == -2) {
          searchedAnew++;
          engine->StartSteps();
          found = engine->ExecuteLastInBudget(around.data(), 0, lineStart, lineEnd)
                      ? std::to_string(engine->matchStart[0]) + "-" + std::to_string(engine->matchEnd[0])
                      : "none";
        }
        ASSERT_EQ(found, expected) << pattern << (caseSensitive ? "" : " ignoring case") << " over \"" << text << "\""
                                   << (engine == &few ? " with few states" : "");
        compared++;
      }
    }
  }
  EXPECT_GE(compared, 10000);
  EXPECT_GT(searchedAnew, 0);
}

// The last match of each line of text[s, e), as a backward search of that
// range finds it, or none.
Found LastInRange(const std::string &text, long s, long e, const std::regex &re) {
  Found f;
  for (long start = e - 1; start >= s; start--) {
    std::smatch m;
    if (std::regex_search(text.begin() + start, text.begin() + e, m, re, std::regex_constants::match_continuous)) {
      f.start = start;
      f.length = m.length(0);
      break;
    }
  }
  return f;
}

// The starts and ends of the lines of text as the document ends them,
// "\r\n" being one line end.
void SplitLines(const std::string &text, std::vector<long> &starts, std::vector<long> &ends) {
  starts.assign(1, 0);
  ends.clear();
  for (long i = 0; i < static_cast<long>(text.size()); i++) {
    if (text[i] != '\n' && text[i] != '\r')
      continue;
    ends.push_back(i);
    if (text[i] == '\r' && i + 1 < static_cast<long>(text.size()) && text[i + 1] == '\n')
      i++;
    starts.push_back(i + 1);
  }
  ends.push_back(static_cast<long>(text.size()));
}

// Backward searches over many lines, which the document reads down many
// lines at a time and keeps for the searches that follow: counts of the
// lines holding a match (each search from the end of the line above the
// last match) twice in a row, searches between random positions after
// them, and a count again after each of a few edits, with and without
// case, with the gap of the storage in the middle.  Lines ended by "\n",
// "\r\n" and "\r", empty lines, matches of no text, and lines longer than
// the first pass reads, against std::regex line by line.
TEST(DocumentFind, BackwardSearchesOverManyLinesAgreeWithAnIndependentMatcher) {
  const char *const patterns[] = {"[A-Z][a-z]+ [A-Z][a-z]+",
                                  "_[A-Z]+_",
                                  "\"[^\"]*\"",
                                  "[^ ]*[0-9][0-9]",
                                  "[0-9]+\\.[0-9]+",
                                  "a*",
                                  "x?[ab]*",
                                  "b.*?a",
                                  ".*q",
                                  "[a-z]+=*"};
  const char *const pieces[] = {"Old Town", "_FOO_", "say \"hi\" now", "id42", "v 1.25", "aab", "bxa", "q", "x=",
                                "",         "  ",    "a_B_c",          "\"",   "Ab Cd"};
  std::mt19937 rng(2027);
  std::string text;
  for (int line = 0; line < 5000; line++) {
    if (rng() % 800 == 0) {
      for (int i = 20000 + static_cast<int>(rng() % 20000); i > 0; i--)
        text += "ab _QqA\"12 .="[rng() % 13];
    } else {
      for (int k = static_cast<int>(rng() % 4); k > 0; k--)
        text += std::string(pieces[rng() % (sizeof pieces / sizeof pieces[0])]) + (rng() % 2 ? " " : "");
    }
    text += std::vector<std::string>{"\n", "\r\n", "\r"}[rng() % 3];
  }
  Document doc;
  const size_t half = text.size() / 2;
  Load(doc, text.substr(half));
  doc.InsertString(0, text.data(), static_cast<int>(half));
  std::vector<long> starts, ends;
  const auto splitLines = [&]() { SplitLines(text, starts, ends); };
  splitLines();
  long compared = 0;
  for (const char *pattern : patterns) {
    for (const bool caseSensitive : {true, false}) {
      const std::regex re(pattern, caseSensitive ? std::regex::ECMAScript : std::regex::ECMAScript | std::regex::icase);
      std::vector<Found> lastOfLine;
      const auto findLastOfLines = [&]() {
        lastOfLine.clear();
        for (size_t line = 0; line < starts.size(); line++)
          lastOfLine.push_back(LastInRange(text, starts[line], ends[line], re));
      };
      findLastOfLines();
      // The search back from from to to, line by line.
      const auto reference = [&](long from, long to) {
        const long top = static_cast<long>(std::upper_bound(starts.begin(), starts.end(), from) - starts.begin()) - 1;
        for (long line = top; line >= 0 && ends[line] >= to; line--) {
          const long s = std::max(starts[line], to), e = std::min(ends[line], from);
          const Found f = s == starts[line] && e == ends[line] ? lastOfLine[line] : LastInRange(text, s, e, re);
          if (f.start >= 0)
            return f;
        }
        return Found{};
      };
      const auto search = [&](long from, long to) {
        int length = static_cast<int>(std::strlen(pattern));
        Found found;
        found.start = doc.FindText(static_cast<int>(from), static_cast<int>(to), pattern, caseSensitive, false, false,
                                   true, 0, &length, nullptr);
        found.length = found.start >= 0 ? length : 0;
        return found;
      };
      const auto count = [&](const char *what) {
        for (long from = static_cast<long>(text.size()); from >= 0;) {
          const Found found = search(from, 0);
          ASSERT_EQ(found, reference(from, 0))
              << pattern << (caseSensitive ? "" : " ignoring case") << " " << what << " from " << from;
          compared++;
          if (found.start < 0)
            break;
          const int line = doc.LineFromPosition(static_cast<int>(found.start));
          from = line > 0 ? doc.LineEnd(line - 1) : -1;
        }
      };
      count("counting");
      count("counting again");
      for (int i = 0; i < 40; i++) {
        // Not between the two bytes of a "\r\n".
        const auto position = [&]() {
          long at = static_cast<long>(rng() % (text.size() + 1));
          if (at > 0 && at < static_cast<long>(text.size()) && text[at - 1] == '\r' && text[at] == '\n')
            at--;
          return at;
        };
        long from = position(), to = position();
        if (to > from)
          std::swap(from, to);
        // Mostly from the end of a line, and down to the start of a line.
        if (rng() % 2)
          from = ends[std::upper_bound(starts.begin(), starts.end(), from) - starts.begin() - 1];
        if (rng() % 2)
          to = starts[std::upper_bound(starts.begin(), starts.end(), to) - starts.begin() - 1];
        ASSERT_EQ(search(from, to), reference(from, to))
            << pattern << (caseSensitive ? "" : " ignoring case") << " from " << from << " to " << to;
        compared++;
      }
      if (caseSensitive && std::strcmp(pattern, "_[A-Z]+_") == 0) {
        for (int edit = 0; edit < 3; edit++) {
          // A line holding a match put in, or a few bytes taken out.
          const long at = starts[rng() % starts.size()];
          if (edit != 1) {
            doc.InsertString(static_cast<int>(at), "x _AB_ y\n", 9);
            text.insert(static_cast<size_t>(at), "x _AB_ y\n");
          } else {
            doc.DeleteChars(static_cast<int>(at), 3);
            text.erase(static_cast<size_t>(at), 3);
          }
          splitLines();
          findLastOfLines();
          count("after an edit");
        }
      }
    }
  }
  EXPECT_GE(compared, 10000);
}

TEST(CaseFolderTable, FoldsThroughTable) {
  CaseFolderASCII folder;
  char out[8];
  EXPECT_EQ(folder.Fold(out, sizeof(out), "AbZ[", 4), 4u);
  EXPECT_EQ(std::string(out, 4), "abz[");
  EXPECT_EQ(folder.Fold(out, 2, "ABC", 3), 0u);
  folder.SetTranslation('[', '{');
  folder.Fold(out, sizeof(out), "[", 1);
  EXPECT_EQ(out[0], '{');
}

} // namespace

// Forward searches where the byte a match begins with is common and mostly
// followed by one that takes the pass back to a line's start (as "_" in C
// text), so that the pass goes on over both: counts of the lines holding a
// match and searches from random positions, with and without case, with
// the gap of the storage just after such a byte, against std::regex line
// by line.  Patterns whose first byte can end a match, and those after
// which any byte keeps a match going, are read as before.
TEST(DocumentFind, CommonFirstBytesAgreeWithAnIndependentMatcher) {
  const char *const patterns[] = {"_[A-Z]+_", "x[0-9]+=", "=[ab]*c", "_+[A-Z]*", "_[a-z]_", "x[^=]*="};
  std::mt19937 rng(4242);
  for (int round = 0; round < 12; round++) {
    std::string text;
    for (int line = 0; line < 600; line++) {
      for (int i = static_cast<int>(rng() % 40); i > 0; i--)
        text += "__xx==aAZb09c _"[rng() % 15];
      text += std::vector<std::string>{"\n", "\r\n", "\r"}[rng() % 3];
    }
    std::vector<long> starts, ends;
    SplitLines(text, starts, ends);
    // The gap just after a "_", an "x" or a "=" that a match may begin
    // with, by turns.
    const char *const firsts[] = {"_", "x", "="};
    const char *const seconds[] = {"AZ_", "09x", "abc="};
    size_t split = text.size() / 2 + rng() % 64;
    while (split + 1 < text.size() &&
           !(text[split - 1] == *firsts[round % 3] && std::strchr(seconds[round % 3], text[split])))
      split++;
    Document doc;
    Load(doc, text.substr(split));
    doc.InsertString(0, text.data(), static_cast<int>(split));
    for (const char *pattern : patterns) {
      for (const bool caseSensitive : {true, false}) {
        const std::regex re(pattern, caseSensitive ? std::regex::ECMAScript : std::regex::icase);
        const auto reference = [&](long from) {
          long line = static_cast<long>(std::upper_bound(starts.begin(), starts.end(), from) - starts.begin()) - 1;
          for (long s = from; line < static_cast<long>(starts.size()); s = starts[++line]) {
            std::smatch m;
            if (s < ends[line] && std::regex_search(text.cbegin() + s, text.cbegin() + ends[line], m, re))
              return Found{s + m.position(0), m.length(0), ""};
            if (line + 1 == static_cast<long>(starts.size()))
              break;
          }
          return Found{};
        };
        const auto search = [&](long from) {
          int length = static_cast<int>(std::strlen(pattern));
          Found found;
          found.start = doc.FindText(static_cast<int>(from), doc.Length(), pattern, caseSensitive, false, false, true,
                                     0, &length, nullptr);
          found.length = found.start >= 0 ? length : 0;
          return found;
        };
        const char *how = caseSensitive ? "" : " ignoring case";
        for (long from = 0; from < doc.Length();) {
          const Found found = search(from);
          ASSERT_EQ(found, reference(from)) << pattern << how << " counting from " << from;
          if (found.start < 0)
            break;
          from = doc.LineStart(doc.LineFromPosition(static_cast<int>(found.start)) + 1);
        }
        for (int i = 0; i < 60; i++) {
          long from = static_cast<long>(rng() % (text.size() + 1));
          if (from > 0 && from < static_cast<long>(text.size()) && text[from - 1] == '\r' && text[from] == '\n')
            from--;
          ASSERT_EQ(search(from), reference(from)) << pattern << how << " from " << from;
        }
      }
    }
  }
}
