// The regular-expression engine on its own, over plain strings.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "RESearch.h"
#include "string-indexer.h"

namespace {

struct Match {
  const char *pattern;
  bool caseSensitive;
  bool posix;
  const char *text;
  int start; // -1: no match
  int end;
};

class Engine : public ::testing::Test {
protected:
  CharClassify cc;
  RESearch re{&cc};

  // Runs pattern over text; returns "start-end" or "none".
  std::string Run(const char *pattern, const char *text, bool caseSensitive = true, bool posix = false) {
    const char *err = re.Compile(pattern, static_cast<int>(std::strlen(pattern)), caseSensitive, posix);
    if (err)
      return std::string("error: ") + err;
    StringIndexer si(text);
    if (!re.Execute(si, 0, static_cast<int>(si.s.size())))
      return "none";
    return std::to_string(re.matchStart[0]) + "-" + std::to_string(re.matchEnd[0]);
  }
};

TEST_F(Engine, MatchesTable) {
  const Match cases[] = {
      {"abc", true, false, "xxabcxx", 2, 5},  {"a.c", true, false, "abc", 0, 3},
      {"^ab", true, false, "xab", -1, 0},     {"^ab", true, false, "abx", 0, 2},
      {"ab$", true, false, "abab", 2, 4},     {"a^b", true, false, "xa^b", 1, 4},
      {"a$b", true, false, "a$b", 0, 3},      {"[a-c]+", true, false, "xxbcaz", 2, 5},
      {"[^a-c]", true, false, "abcd", 3, 4},  {"x[ab]?", true, false, "xaab", 0, 2},
      {"a.*?b", true, false, "a1b2b", 0, 3},  {"a.*?", true, false, "a1b2b", 0, 5},
      {"a.*b", true, false, "a1b2b", 0, 5},   {"\\(a\\)\\1", true, false, "xaa", 1, 3},
      {"(a)\\1", true, true, "xaa", 1, 3},    {"K", false, false, "xk", 1, 2},
      {"\\x4b", false, false, "xk", -1, 0},   {"\\x4b", false, false, "xkK", 2, 3},
      {"\\d+", true, false, "ab123c", 2, 5},  {"\\s\\S", true, false, "ab cd", 2, 4},
      {"\\w+", true, false, "  ab_1 ", 2, 6}, {"\\<is\\>", true, false, "this is", 5, 7},
      {"[z-a]", true, false, "az", 1, 2},     {"[-]]", true, false, "x-]", 1, 2},
      {"[a\\]]+", true, false, "x]a]", 1, 4}, {"[\\d-]+", true, false, "x1-2", 1, 4},
      {"a\\tb", true, false, "a\tb", 0, 3},   {"a+", true, false, "baaa", 1, 4},
      {"ab*c", true, false, "xac", 1, 3},     {"$", true, false, "abc", 3, 3},
      {"a\\", true, false, "a\\", 0, 2},
  };
  for (const Match &m : cases) {
    const std::string expected = m.start < 0 ? "none" : std::to_string(m.start) + "-" + std::to_string(m.end);
    EXPECT_EQ(Run(m.pattern, m.text, m.caseSensitive, m.posix), expected) << m.pattern << " over " << m.text;
  }
}

TEST_F(Engine, CompileErrorsTable) {
  struct Case {
    const char *pattern;
    bool posix;
    const char *message;
  } cases[] = {
      {"*a", false, "Empty closure"},
      {"^*", false, "Illegal closure"},
      {"\\(a\\)*", false, "Illegal closure"},
      {"[ab", false, "Missing ]"},
      {"[a-", false, "Missing ]"},
      {"[-]", false, "Missing ]"},
      {"\\1", false, "Undetermined reference"},
      {"\\(a\\1\\)", false, "Cyclical reference"},
      {"\\(\\)", false, "Null pattern inside \\(\\)"},
      {"()", true, "Null pattern inside ()"},
      {"\\)", false, "Unmatched \\)"},
      {")", true, "Unmatched )"},
      {"\\(a", false, "Unmatched \\("},
      {"(a", true, "Unmatched ("},
      {"\\<\\>", false, "Null pattern inside \\<\\>"},
      {"\\(a\\)\\(a\\)\\(a\\)\\(a\\)\\(a\\)\\(a\\)\\(a\\)\\(a\\)\\(a\\)\\(a\\)", false, "Too many \\(\\) pairs"},
  };
  for (const Case &c : cases) {
    const char *err = re.Compile(c.pattern, static_cast<int>(std::strlen(c.pattern)), true, c.posix);
    ASSERT_NE(err, nullptr) << c.pattern;
    EXPECT_STREQ(err, c.message) << c.pattern;
  }
}

TEST_F(Engine, EmptyPatternReusesPreviousProgram) {
  EXPECT_STREQ(re.Compile("", 0, true, false), "No previous regular expression");
  ASSERT_EQ(re.Compile("b", 1, true, false), nullptr);
  EXPECT_EQ(re.Compile("", 0, true, false), nullptr);
  StringIndexer si("ab");
  EXPECT_EQ(re.Execute(si, 0, 2), 1);
  EXPECT_EQ(re.matchStart[0], 1);
}

TEST_F(Engine, PatternTooLong) {
  const std::string longPattern(1100, 'a');
  EXPECT_STREQ(re.Compile(longPattern.c_str(), static_cast<int>(longPattern.size()), true, false), "Pattern too long");
  std::string sets;
  for (int i = 0; i < 70; i++)
    sets += "[ab]";
  EXPECT_STREQ(re.Compile(sets.c_str(), static_cast<int>(sets.size()), true, false), "Pattern too long");
  const std::string fits(1000, 'a');
  EXPECT_EQ(re.Compile(fits.c_str(), static_cast<int>(fits.size()), true, false), nullptr);
}

TEST_F(Engine, TagsAndSubstitution) {
  ASSERT_EQ(Run("\\(a\\)\\(b*\\)", "xabbc"), "1-4");
  EXPECT_EQ(re.matchStart[1], 1);
  EXPECT_EQ(re.matchEnd[1], 2);
  EXPECT_EQ(re.matchStart[2], 2);
  EXPECT_EQ(re.matchEnd[2], 4);
  StringIndexer si("xabbc");
  ASSERT_TRUE(re.GrabMatches(si));
  EXPECT_STREQ(re.tagText[0], "abb");
  EXPECT_STREQ(re.tagText[2], "bb");
  char tmpl[] = "[&|\\2\\1\\x]";
  char out[64];
  ASSERT_EQ(re.Substitute(si, tmpl, out), 1);
  EXPECT_STREQ(out, "[abb|bbax]");
}

// A match recorded after one with tags holds none of their tags, however
// each was found: on the state sets, by backtracking (a back-reference),
// the last of a line (whose search restores the tags of the match it
// keeps), and the matches of one byte or of single-byte items recorded as
// found.
TEST_F(Engine, TagsOfTheMatchBeforeAreCleared) {
  const auto tagsUnset = [&] {
    for (int i = 1; i < RESearch::MAXTAG; i++)
      if (re.matchStart[i] != RESearch::NOTFOUND || re.matchEnd[i] != RESearch::NOTFOUND)
        return false;
    return true;
  };
  const std::string text = "xabbc abbc";
  const auto last = [&](const char *pattern) {
    re.Compile(pattern, static_cast<int>(std::strlen(pattern)), true, false);
    re.StartSteps();
    return re.ExecuteLastInBudget(text.data(), 0, 0, static_cast<int>(text.size()));
  };
  const std::vector<std::function<bool()>> tagged = {
      [&] { return Run("\\(a\\)\\(b*\\)", text.c_str()) == "1-4"; },
      [&] { return Run("\\(a\\)\\(b\\)\\2", text.c_str()) == "1-4"; },
      [&] { return last("\\(a\\)\\(b\\)\\2") == 1 && re.matchStart[0] == 6; },
  };
  const std::vector<std::function<void()>> plain = {
      [&] { ASSERT_EQ(Run("b", text.c_str()), "2-3"); },
      [&] { ASSERT_EQ(Run("c", text.c_str()), "4-5"); },
      [&] { ASSERT_EQ(last("a"), 1); },
      [&] { re.MatchOneByteAt(3); },
      [&] { re.MatchFixedAt(2, 1); },
  };
  for (size_t t = 0; t < tagged.size(); t++) {
    for (size_t p = 0; p < plain.size(); p++) {
      ASSERT_TRUE(tagged[t]()) << t;
      ASSERT_FALSE(tagsUnset()) << t;
      plain[p]();
      EXPECT_TRUE(tagsUnset()) << "tagged " << t << " then plain " << p;
    }
  }
}

TEST_F(Engine, LazyClosureRecordsTagOfChosenExtent) {
  ASSERT_EQ(Run("\\(a.*?\\)b", "a1b2b"), "0-3");
  EXPECT_EQ(re.matchEnd[1], 2);
}

TEST_F(Engine, OptionalThenStarNeverMatches) {
  EXPECT_EQ(Run("xa?*", "xaa"), "none");
}

TEST_F(Engine, PathologicalPatternEndsAsNotFound) {
  // Nested closures over a long run with no final match would backtrack
  // combinatorially: with a back-reference the step bound turns this into
  // "no match" and says so; without one the engine does not backtrack and
  // the answer is a plain "no match".
  std::string text(5000, 'a');
  EXPECT_EQ(Run("a*a*a*a*a*a*a*a*\\(b\\)\\1", text.c_str()), "none");
  EXPECT_TRUE(re.StepLimitReached());
  EXPECT_TRUE(re.StepBounded());
  EXPECT_EQ(Run("a*a*a*a*a*a*a*a*b", text.c_str()), "none");
  EXPECT_FALSE(re.StepLimitReached());
  EXPECT_FALSE(re.StepBounded());
  EXPECT_EQ(Run("a*b", "aaab"), "0-4");
  EXPECT_FALSE(re.StepLimitReached());
}

// Every comparison is a step, those of back-references and of the runs
// closures scan included: a pattern that repeats a long tag at every extent
// of a run, or nests closures over it, stops within the bound counted in
// reads of the text (at most two a step, and a step may overrun the bound
// by a run).
TEST_F(Engine, ComparisonsCountAsSteps) {
  const int runLength = 3000;
  const long limit = 100000;
  for (const char *pattern : {"\\(a*\\)\\1b", "[a-z]*[a-z]*[a-z]*=\\(x\\)\\1"}) {
    StringIndexer text(std::string(runLength, 'a'));
    ASSERT_EQ(re.Compile(pattern, static_cast<int>(std::strlen(pattern)), true, false), nullptr);
    re.StartSteps(limit);
    EXPECT_EQ(re.ExecuteInBudget(text, 0, runLength), 0) << pattern;
    EXPECT_TRUE(re.StepLimitReached()) << pattern;
    EXPECT_LE(text.reads, 2 * (limit + 2 * runLength)) << pattern;
    EXPECT_LE(re.Steps(), limit + 2 * runLength) << pattern;
  }
}

// The literal every match holds: the longest run of plain bytes outside
// closures, through tags and zero-width items; none when a match may hold
// any bytes.
TEST_F(Engine, RequiredLiteral) {
  const struct {
    const char *pattern;
    bool caseSensitive;
    const char *literal;
  } cases[] = {
      {"zyz[a-z]+va[0-9]", true, "zyz"},
      {"[a-z]+yva42", true, "yva42"},
      {"\\<zyz\\w*", true, "zyz"},
      {"a\\(bc\\)d", true, "abcd"},
      {"ab*c", true, "a"},
      {"x+", true, "x"},
      {"[ab]*", true, ""},
      {"a.b", true, "a"},
      {"zyz", false, ""},
      {"\\(ab\\)\\1cde", true, "cde"},
      {"^ab$", true, "ab"},
      {"a\\x00b", true, "a"},
  };
  for (const auto &c : cases) {
    ASSERT_EQ(re.Compile(c.pattern, static_cast<int>(std::strlen(c.pattern)), c.caseSensitive, false), nullptr)
        << c.pattern;
    char literal[64];
    const int length = re.RequiredLiteral(literal, sizeof literal);
    EXPECT_EQ(std::string(literal, length), c.literal) << c.pattern;
  }
  // Ignoring case: the items that match one letter in both cases count,
  // in lower case, and say so.
  const struct {
    const char *pattern;
    bool caseSensitive;
    const char *literal;
    bool ignoreCase;
  } folded[] = {
      {"zyz", false, "zyz", true},  {"[a-z]+YVA42", false, "yva42", true}, {"INT.*ZYZZYVA", false, "zyzzyva", true},
      {"a_B", false, "a_b", true},  {"a[bB]c", true, "abc", true},         {"[x]yz", true, "xyz", false},
      {"4-2", false, "4-2", false}, {"[ab]c", false, "c", true},
  };
  for (const auto &c : folded) {
    ASSERT_EQ(re.Compile(c.pattern, static_cast<int>(std::strlen(c.pattern)), c.caseSensitive, false), nullptr)
        << c.pattern;
    char literal[64];
    bool ignoreCase = !c.ignoreCase;
    const int length = re.RequiredLiteral(literal, sizeof literal, &ignoreCase);
    EXPECT_EQ(std::string(literal, length), c.literal) << c.pattern;
    EXPECT_EQ(ignoreCase, c.ignoreCase) << c.pattern;
  }
  char two[2];
  ASSERT_EQ(re.Compile("abcd", 4, true, false), nullptr);
  ASSERT_EQ(re.RequiredLiteral(two, sizeof two), 2);
  EXPECT_EQ(std::string(two, 2), "ab");
}

// Starts whose leading run lies inside one that failed are passed over
// without changing what is found: the first start, the greedy end and the
// tag.
TEST_F(Engine, LeadingRunStartsKeepTheFirstMatch) {
  EXPECT_EQ(Run("[a-z]+yva42", "abc xyzzyva42"), "4-13");
  EXPECT_EQ(Run("a*b", "aaac aab"), "5-8");
  EXPECT_EQ(Run("a+b", "aaac aab"), "5-8");
  EXPECT_EQ(Run("\\([a-z]*\\)9", "ab cd9"), "3-6");
  EXPECT_EQ(re.matchStart[1], 3);
  EXPECT_EQ(Run(".*x", "abc"), "none");
  EXPECT_EQ(Run("[ab]*?c", "abab abc"), "5-8");
  // Single-byte items before the closure.
  EXPECT_EQ(Run("x[a-z]*9", "xab xcd9"), "4-8");
  EXPECT_EQ(Run("ab*c", "abbd abbc abc"), "5-9");
  EXPECT_EQ(Run("a.b*c", "aabbd aabbc"), "6-11");
  EXPECT_EQ(Run("a.*b", "a1 a2b"), "0-6");
}

} // namespace

namespace {

// Random patterns over the engine's special characters: compiling and
// running them never reads or writes outside the program or the text, and
// every match lies inside the range searched.
TEST(EngineRobustness, RandomPatterns) {
  CharClassify cc;
  RESearch re(&cc);
  const char alphabet[] = "ab.*+?[]^$\\()<>-0123dwsxA";
  std::mt19937 rng(12345);
  StringIndexer text("abba ab-ba 0123 aab\\ba [x] (a) <b>");
  const int end = static_cast<int>(text.s.size());
  for (int i = 0; i < 20000; i++) {
    std::string pattern;
    const int length = static_cast<int>(rng() % 14);
    for (int j = 0; j < length; j++)
      pattern += alphabet[rng() % (sizeof(alphabet) - 1)];
    const bool posix = (rng() & 1) != 0;
    const bool caseSensitive = (rng() & 2) != 0;
    if (re.Compile(pattern.data(), static_cast<int>(pattern.size()), caseSensitive, posix))
      continue;
    const int start = static_cast<int>(rng() % (end + 1));
    if (re.Execute(text, start, end)) {
      EXPECT_GE(re.matchStart[0], start) << pattern;
      EXPECT_LE(re.matchEnd[0], end) << pattern;
      EXPECT_LE(re.matchStart[0], re.matchEnd[0]) << pattern;
      ASSERT_TRUE(re.GrabMatches(text));
    }
  }
}

} // namespace
