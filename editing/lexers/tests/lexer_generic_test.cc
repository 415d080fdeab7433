// Properties every registered lexer must have.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "lexer-cases.h"

namespace {

// Built-in modules by language number, as the host selects them.
const std::vector<std::pair<int, const char *>> builtins = {
    {1, "null"},
    {2, "python"},
    {3, "cpp"},
    {7, "sql"},
    {9, "props"},
    {10, "errorlist"},
    {11, "makefile"},
    {12, "batch"},
    {14, "latex"},
    {16, "diff"},
    {35, "cppnocase"},
    {90, "po"},
    {34, "asm"},
    {66, "blitzbasic"},
    {67, "purebasic"},
    {75, "freebasic"},
    {79, "d"},
    {15, "lua"},
    {48, "yaml"},
    {62, "bash"},
    {18, "pascal"},
    {38, "css"},
    {21, "lisp"},
    {20, "ada"},
    {32, "matlab"},
    {54, "octave"},
    {8, "vb"},
    {28, "vbscript"},
    {56, "verilog"},
    {25, "tcl"},
    {64, "vhdl"},
    {86, "r"},
    {88, "powershell"},
    {98, "markdown"},
    {80, "cmake"},
    {68, "haskell"},
    {52, "forth"},
    {78, "spice"},
    {72, "smalltalk"},
    {17, "conf"},
    {76, "inno"},
    {57, "kix"},
    {26, "nncrontab"},
    {82, "PL/M"},
    {94, "sorcins"},
    {77, "opal"},
    {40, "lout"},
    {27, "bullant"},
    {6, "perl"},
    {47, "lot"},
    {23, "eiffel"},
    {24, "eiffelkw"},
    {58, "gui4cli"},
    {55, "mssql"},
    {83, "progress"},
    {59, "specman"},
    {65, "caml"},
    {97, "SML"},
    {53, "erlang"},
    {43, "nsis"},
    {89, "mysql"},
    {60, "au3"},
    {22, "ruby"},
    {4, "hypertext"},
    {5, "xml"},
    {69, "phpscript"},
    {36, "fortran"},
    {37, "f77"},
    {96, "nimrod"},
    {81, "gap"},
    {33, "scriptol"},
    {104, "avs"},
    {103, "tcmd"},
    {49, "tex"},
    {50, "metapost"},
    {99, "txt2tags"},
    {102, "coffeescript"},
    {105, "ecl"},
    {71, "rebol"},
    {31, "baan"},
    {84, "abaqus"},
    {39, "pov"},
    {85, "asy"},
    {45, "clarion"},
    {46, "clarionnocase"},
    {87, "magiksf"},
    {63, "asn1"},
    {100, "a68k"},
    {74, "csound"},
    {44, "mmixal"},
    {61, "apdl"},
    {95, "powerpro"},
    {51, "powerbasic"},
    {42, "ps"},
    {101, "modula"},
    {41, "escript"},
    {91, "TAL"},
    {73, "flagship"},
    {19, "ave"},
    {92, "COBOL"},
    {93, "TACL"},
    {70, "tads3"},
};

} // namespace

// The catalogue's table of built-in modules, ended by a null entry.
extern LexerModule *const builtinModules[];

namespace {

// Every module the catalogue registers: the generic properties hold for each.
std::vector<std::pair<int, const char *>> Registered() {
  // Yields the same number and name pairs as builtins, so tests unpack both lists alike. The walk
  // relies on the null entry that ends the table.
  std::vector<std::pair<int, const char *>> modules;
  for (LexerModule *const *m = builtinModules; *m; m++)
    modules.emplace_back((*m)->GetLanguage(), (*m)->languageName);
  return modules;
}

// A text that exercises many lexers: code, comments, strings, markup.
const char sampleText[] = "# comment line\n"
                          "def f(x):\n"
                          "    return \"str\" + 'c' # trailing\n"
                          "\n"
                          "[section]\n"
                          "key = value\n"
                          "/* block\n"
                          "   comment */ int main() { if (a) { b = 1.5e3; } }\n"
                          "#if defined(X)\n"
                          "int inactive = 1; /* long\n"
                          "comment */ R\"d(raw\n"
                          "string)d\"\n"
                          "#else\n"
                          "#endif\n"
                          "--- a/file\n"
                          "+++ b/file\n"
                          "@@ -1,2 +1,2 @@\n"
                          "-old\r\n"
                          "+new\r"
                          "SELECT * FROM t WHERE x = 'q''s'; -- note\n"
                          "\\begin{document} $x^2$ %c\n"
                          "all: dep.o\n"
                          "\t$(CC) -o $@ $^\n"
                          "msgid \"a\"\n"
                          "\"\"\"doc\n"
                          "string\"\"\"\n"
                          "@echo off\n"
                          "Function Area#(w, h) ; box\n"
                          "  Return w * $FF + %101 \"open\n"
                          "End Function\n"
                          "main: mov eax, [ebx+4] ; load\n"
                          "COMMENT ~ block\n"
                          "still ~ proc near\n"
                          "cat <<-END | wc\n"
                          "\tbody $x ${y}\n"
                          "\tEND\n"
                          "for i in 1 2; do echo \"$i\"; done\n"
                          "s = [==[ long\n"
                          "]] still ]==] --[[ c\n"
                          "]]\n"
                          "text: |\n"
                          "  block\n"
                          "/+ nested /+ twice\n"
                          "+/ +/ x\n"
                          "rem done";

// Makes a new lexer for each call, so nothing held in a lexer object passes from one text to the
// next. The lexer is released on return, while the styles, levels and faults stay in doc for the
// caller to check.
void LexWhole(const LexerModule *module, TestDocument &doc) {
  LexerHolder lexer(module->Create());
  lexer->PropertySet("fold", "1");
  lexer->Lex(0, doc.Length(), 0, &doc);
  // Folding comes after lexing because folders may read the styles that Lex wrote.
  lexer->Fold(0, doc.Length(), 0, &doc);
}

// Checks the catalogue in two directions: the handwritten list pins each number to its name, and
// the registered table shows that each module in it can be found by both. A module whose number or
// name changes must be changed in builtins as well.
TEST(LexerCatalogue, FindsEveryBuiltinByNumberAndName) {
  for (const auto &[id, name] : builtins) {
    const LexerModule *byId = Catalogue::Find(id);
    // Has to be fatal, since the next line reads a member through the pointer.
    ASSERT_NE(byId, nullptr) << name;
    EXPECT_STREQ(byId->languageName, name);
    EXPECT_EQ(Catalogue::Find(name), byId);
  }
  for (const auto &[id, name] : Registered()) {
    // Two failed lookups would also compare equal, so the next check is needed to show that the
    // module was found.
    EXPECT_EQ(Catalogue::Find(id), Catalogue::Find(name)) << name;
    EXPECT_NE(Catalogue::Find(name), nullptr) << name;
  }
  // An unknown name and the number 0 must both give null, not some default module.
  EXPECT_EQ(Catalogue::Find("no-such-lexer"), nullptr);
  EXPECT_EQ(Catalogue::Find(0), nullptr);
}

// Styles and folds the sample once as the reference, then compares the result of restarting at
// each later line with it. The sample mixes LF, CR LF and a lone CR and ends without a line end,
// so restarts meet each kind.
TEST(LexerGeneric, RestylingFromAnyLineStartGivesTheWholeTextsStyles) {
  for (const auto &[id, name] : Registered()) {
    // The null lexer leaves the styles as they are, scrambled or not.
    if (id == 1)
      continue;
    SCOPED_TRACE(name);
    const LexerModule *module = Catalogue::Find(id);
    // One lexer serves the whole run, as for a document being edited: what it
    // keeps between calls must let it restart at any line.
    LexerHolder lexer(module->Create());
    lexer->PropertySet("fold", "1");
    TestDocument whole(sampleText);
    lexer->Lex(0, whole.Length(), 0, &whole);
    lexer->Fold(0, whole.Length(), 0, &whole);
    // Levels are scrambled too for lexers that fold this text.
    const bool folds = FoldLevels(whole) != FoldLevels(TestDocument(sampleText));
    for (int line = 1; line < whole.Lines(); line++) {
      const TestDocument doc = RestyledFromLine(*lexer.get(), whole, line, folds);
      // The first difference ends the entire test, so modules later in the table are not tried
      // until it is resolved; the trace names the module and the message the line.
      ASSERT_EQ(StyleRuns(doc), StyleRuns(whole)) << "restyled from line " << line;
      ASSERT_EQ(FoldLevels(doc), FoldLevels(whole)) << "refolded from line " << line;
    }
  }
}

TEST(LexerGeneric, RandomBytesStayInsideTheDocumentAndFoldLevelsInRange) {
  // The fixed seed repeats the same texts on every run. One generator serves all modules in turn,
  // so adding or moving a module in the table changes the texts that those after it get.
  std::mt19937 random(45);
  for (const auto &[id, name] : Registered()) {
    SCOPED_TRACE(name);
    const LexerModule *module = Catalogue::Find(id);
    for (int round = 0; round < 40; round++) {
      // Lengths run from 0 to 2999, so an empty document, which still has one line, can come up
      // too.
      std::string text(random() % 3000, '\0');
      for (char &c : text) {
        // Mostly the characters lexers react to, with any byte mixed in.
        static const char interesting[] = "\n\r\t \"'#/*\\-+=:;$%@{}[]()<>!0a_Z.";
        // Three draws in four pick from the table, and the fourth takes the low byte of a random
        // number, which may be NUL or above 0x7f. The "- 1" keeps the string's closing NUL out of
        // the picks.
        c = (random() % 4) ? interesting[random() % (sizeof(interesting) - 1)] : static_cast<char>(random());
      }
      TestDocument doc(text);
      LexWhole(module, doc);
      ASSERT_EQ(doc.faults, 0);
      // These folders follow unbalanced closers below the base level.
      static const std::vector<int> unbounded = {6, 60, 43, 53, 59, 83, 104, 49, 105};
      // The list holds language numbers as in builtins, such as 6 for perl and 49 for tex. A
      // listed module skips just the lower bound; faults and the upper bound are still checked for
      // it.
      const bool boundedBelow = std::find(unbounded.begin(), unbounded.end(), id) == unbounded.end();
      for (int line = 0; line < doc.Lines(); line++) {
        // Masking drops the flag bits, such as the header flag, which would otherwise upset the
        // comparisons: a header at base + 1 is compared as base + 1.
        const int number = doc.levels[line] & GTK_JARNEL_FOLD_LEVEL_NUMBERMASK;
        if (boundedBelow) {
          ASSERT_GE(number, GTK_JARNEL_FOLD_LEVEL_BASE) << "line " << line;
        }
        // Applies to the modules without a lower bound too. It also catches a level that has run
        // down to -1, as that has all bits set and masks to the mask itself, which is not less
        // than the mask.
        ASSERT_LT(number, GTK_JARNEL_FOLD_LEVEL_NUMBERMASK) << "line " << line;
      }
    }
  }
}

} // namespace
