// The lexer catalogue, external lexer libraries and case mapping.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CaseFolder.h"
#include "CaseMapping.h"
#include "ExternalLexer.h"
#include "LexInterface.h"
#include "test-support.h"

namespace {

// Checks three areas: how the catalogue numbers and finds modules, how lexer libraries join that
// catalogue and style a document, and how case mapping edits a range. The catalogue and the
// LexerManager are shared by the tests of a process, so modules added by one test are still there
// for the next. For that reason the library tests compare counts with the value they read at their
// start.
TEST(LexerCatalogue, AutomaticNumbersAndLookUp) {
  // Static because the catalogue keeps the addresses it is given, as the lookups below show; a
  // local module would leave it a dangling pointer after this test.
  static LexerModule first(JarnelLexerAutomatic, static_cast<LexerFactoryFunction>(nullptr), "first-auto");
  static LexerModule second(JarnelLexerAutomatic, static_cast<LexerFactoryFunction>(nullptr), "second-auto");
  static LexerModule fixed(77, static_cast<LexerFactoryFunction>(nullptr), "fixed");
  static LexerModule shadowed(77, static_cast<LexerFactoryFunction>(nullptr), "shadowed");
  Catalogue::AddLexerModule(&first);
  Catalogue::AddLexerModule(&second);
  Catalogue::AddLexerModule(&fixed);
  Catalogue::AddLexerModule(&shadowed);
  EXPECT_EQ(second.GetLanguage(), first.GetLanguage() + 1);
  EXPECT_GT(first.GetLanguage(), JarnelLexerAutomatic);
  EXPECT_EQ(Catalogue::Find(JarnelLexerAutomatic), nullptr);
  EXPECT_EQ(Catalogue::Find(77), &fixed);
  // The number 77 leads to the module added first, but a second module with the same number can
  // still be reached by its own name.
  EXPECT_EQ(Catalogue::Find("shadowed"), &shadowed);
  EXPECT_EQ(Catalogue::Find("second-auto"), &second);
  EXPECT_EQ(Catalogue::Find(""), nullptr);
  EXPECT_EQ(Catalogue::Find(static_cast<const char *>(nullptr)), nullptr);
  EXPECT_EQ(Jarnel_LinkLexers(), 1);
  EXPECT_EQ(wxForceJarnelLexers(), 1);
  // Linking the built-in lexers must not displace a module that was registered before them.
  EXPECT_EQ(Catalogue::Find(77), &fixed);
}

// Puts a ready-made lexer into the inherited instance pointer, so a document can be styled without
// choosing a lexer by number. The test still releases the lexer itself.
class Host : public LexInterface {
public:
  Host(Document *doc, ILexer *lexer) : LexInterface(doc) { instance = lexer; }
};

TEST(ExternalLexers, LoadedThroughCatalogue) {
  LexerManager *manager = LexerManager::GetInstance();
  const int before = manager->LibraryCount();
  manager->Load(LEXER_FIXTURE_PATH);
  manager->Load(LEXER_FIXTURE_PATH); // the same path loads once
  EXPECT_EQ(manager->LibraryCount(), before + 1);

  const LexerModule *lm = Catalogue::Find("fixture");
  ASSERT_NE(lm, nullptr);
  // The library offers 150 characters, but the name is cut to 99 on its way into the catalogue.
  const LexerModule *longName = Catalogue::Find(std::string(99, 'n').c_str());
  ASSERT_NE(longName, nullptr);
  EXPECT_EQ(longName->GetLanguage(), lm->GetLanguage() + 1);
  // The third lexer wrote no name and keeps the previous one; the earlier
  // module of that name is found first.
  EXPECT_EQ(Catalogue::Find(lm->GetLanguage() + 2)->languageName, std::string(99, 'n'));
  EXPECT_EQ(lm->GetStyleBitsNeeded(), 5);

  ILexer *lexer = lm->Create();
  ASSERT_NE(lexer, nullptr);
  EXPECT_STREQ(lexer->PropertyNames(), "fixture.style");
  Document doc;
  doc.InsertString(0, "abc\ndef", 7);
  Host host(&doc, lexer);
  doc.pli = &host;
  doc.EnsureStyledTo(doc.Length());
  // Position 5 is the 'e' on the second line, so styling has gone past the line end.
  EXPECT_EQ(doc.StyleAt(5), 7);
  // Detached first, because host is declared after doc and so is destroyed before it; the document
  // must not keep a pointer to it or to the released lexer.
  doc.pli = nullptr;
  lexer->Release();
}

TEST(ExternalLexers, BadPathsAddNothing) {
  LexerManager *manager = LexerManager::GetInstance();
  const int before = manager->LibraryCount();
  manager->Load("/nonexistent/liblexer.so");
  manager->Load("/nonexistent/liblexer.so"); // an invalid path is tried again
  // A bare name is opened relative to the working directory only, so a
  // system library of that name is never loaded.
  manager->Load("libc.so.6");
  // Each of the three failed loads adds to the count, even the repeated path, whereas a library
  // that did load is counted once.
  EXPECT_EQ(manager->LibraryCount(), before + 3);
  EXPECT_EQ(Catalogue::Find("libc.so.6"), nullptr);
}

TEST(CaseMapping, ChangesOnlyDifferingBytes) {
  struct Case {
    const char *text;
    int mapping;
    const char *expected;
    bool changed;
    int deleted; // bytes removed and inserted
  } cases[] = {
      {"abc", JARNEL_CASE_UPPER, "ABC", true, 3},
      {"ABC", JARNEL_CASE_UPPER, "ABC", false, 0},
      {"AbC", JARNEL_CASE_UPPER, "ABC", true, 1},
      {"aBc", JARNEL_CASE_UPPER, "ABC", true, 3},
      {"A\xC3\x84z", JARNEL_CASE_LOWER, "a\xC3\x84z", true, 1},
      {"abc", JARNEL_CASE_MIXED, "abc", false, 0},
  };
  for (const Case &c : cases) {
    Document doc;
    RecordingWatcher w;
    // The brackets lie just outside the mapped range of 1 to size - 1, so a change that runs over
    // either end shows up in the text.
    const std::string text = std::string("<") + c.text + ">";
    doc.InsertString(0, text.data(), static_cast<int>(text.size()));
    // The watcher is added after the insertion, so it records the case change alone.
    doc.AddWatcher(&w, nullptr);
    const bool changed = ChangeCaseOfRange(&doc, 1, static_cast<int>(text.size()) - 1, c.mapping, CaseMapStringASCII);
    EXPECT_EQ(changed, c.changed) << c.text;
    EXPECT_EQ(TextOf(doc), std::string("<") + c.expected + ">") << c.text;
    // The replaced span runs from the first differing byte to the last. "AbC" replaces just the
    // 'b', while "aBc" replaces all 3 bytes, the unchanged 'B' among them.
    int deleted = 0;
    for (const auto &n : w.Modified())
      if (n.flags & flags::DELETE)
        deleted += n.length;
    EXPECT_EQ(deleted, c.deleted) << c.text;
    doc.RemoveWatcher(&w, nullptr);
  }
}

TEST(CaseMapping, LengthChangingMapperKeepsPrefixAndSuffix) {
  // A mapper that turns the sharp s into "SS".
  auto mapper = [](const std::string &s, int) {
    std::string out;
    for (size_t i = 0; i < s.size(); i++) {
      if (s.compare(i, 2, "\xC3\x9F") == 0) {
        out += "SS";
        // Steps over the second byte of the two-byte character, which would otherwise be copied
        // after the "SS".
        i++;
      } else {
        out += static_cast<char>(s[i] >= 'a' && s[i] <= 'z' ? s[i] - 32 : s[i]);
      }
    }
    return out;
  };
  Document doc;
  // The literal is split because a hex escape takes every hex digit that follows, and the 'E'
  // would become part of \x9F.
  doc.InsertString(0,
                   "STRA\xC3\x9F"
                   "E",
                   7);
  EXPECT_TRUE(ChangeCaseOfRange(&doc, 0, 7, JARNEL_CASE_UPPER, mapper));
  EXPECT_EQ(TextOf(doc), "STRASSE");
  std::unique_ptr<CaseFolder> folder(CaseFolderASCIINew());
  // Exactly as long as the folded text and without a terminator, so the string below is built with
  // an explicit length.
  char out[3];
  EXPECT_EQ(folder->Fold(out, sizeof(out), "AbC", 3), 3u);
  EXPECT_EQ(std::string(out, 3), "abc");
}

} // namespace
