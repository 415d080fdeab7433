// VHDL hardware descriptions: comments, numbers, strings, operators and
// seven word lists; folding on block keywords, bodies of subprograms,
// parentheses and comment runs.
#include <algorithm>
#include <cstring>

#include "CharacterSet.h"
#include "LexAccessor.h"
#include "LexerModule.h"
#include "LineFolder.h"
#include "StyleContext.h"
#include "WordList.h"
#include "gtkjarnel-lexer-styles.h"
#include "gtkjarnelenums.h"

namespace {

// The "." serves numbers such as "1.5". ColouriseVHDLDoc ends identifiers at a "." in spite of
// this test.
bool IsAWordChar(int ch) {
  return ch >= 0 && ch < 0x80 && (IsAlphaNumeric(ch) || ch == '.' || ch == '_');
}

// Digits pass as well, so code that tells numbers from words has to test for a digit first.
bool IsAWordStart(int ch) {
  return ch >= 0 && ch < 0x80 && (IsAlphaNumeric(ch) || ch == '_');
}

char LowerAscii(char ch) {
  return (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch;
}

// The folder passes over text in these two styles, so an "end" or ";" inside a "--" comment or a
// string changes no level.
bool IsCommentOrString(int style) {
  return style == JARNEL_VHDL_COMMENT || style == JARNEL_VHDL_STRING;
}

void ColouriseVHDLDoc(unsigned int startPos, int length, int initStyle, WordList *keywordlists[], Accessor &styler) {
  // Keeps the low five bits, which limits the starting state to 0 through 31.
  initStyle &= 31;
  // A string left open ended with its line: the next line starts afresh.
  if (initStyle == JARNEL_VHDL_STRINGEOL)
    initStyle = JARNEL_VHDL_DEFAULT;
  StyleContext sc(startPos, length, initStyle, styler);

  for (; sc.More(); sc.Forward()) {
    if (sc.state == JARNEL_VHDL_OPERATOR) {
      sc.SetState(JARNEL_VHDL_DEFAULT);
    } else if (sc.state == JARNEL_VHDL_NUMBER) {
      // The "#" keeps a based number such as "16#FF#" in one token.
      if (!IsAWordChar(sc.ch) && sc.ch != '#')
        sc.SetState(JARNEL_VHDL_DEFAULT);
    } else if (sc.state == JARNEL_VHDL_IDENTIFIER) {
      // Ending at "." splits "ieee.numeric_std" into two names, each looked up by itself, with an
      // operator between them.
      if (!IsAWordChar(sc.ch) || sc.ch == '.') {
        char s[100];
        sc.GetCurrentLowered(s, sizeof(s));
        // The first list holding the word wins. The style is computed from the list index, so the
        // seven keyword styles must have consecutive values in list order: a word from
        // keywordlists[2] gets JARNEL_VHDL_KEYWORD + 2.
        for (int n = 0; n < 7; n++) {
          if (keywordlists[n]->InList(s)) {
            sc.ChangeState(JARNEL_VHDL_KEYWORD + n);
            break;
          }
        }
        sc.SetState(JARNEL_VHDL_DEFAULT);
      }
    } else if (sc.state == JARNEL_VHDL_COMMENT || sc.state == JARNEL_VHDL_COMMENTLINEBANG) {
      // SetState leaves the line end itself in the default style; the comment stops just before
      // it.
      if (sc.atLineEnd)
        sc.SetState(JARNEL_VHDL_DEFAULT);
    } else if (sc.state == JARNEL_VHDL_STRING) {
      if (sc.ch == '\\') {
        // The escaped character is stepped over, so a quote after a backslash does not close the
        // string.
        if (sc.chNext == '"' || sc.chNext == '\'' || sc.chNext == '\\')
          sc.Forward();
      } else if (sc.ch == '"') {
        sc.ForwardSetState(JARNEL_VHDL_DEFAULT);
      } else if (sc.atLineEnd) {
        // Restyles the whole open string from its quote, and the following step includes the line
        // end in that style.
        sc.ChangeState(JARNEL_VHDL_STRINGEOL);
        sc.ForwardSetState(JARNEL_VHDL_DEFAULT);
      }
    }

    if (sc.state == JARNEL_VHDL_DEFAULT) {
      // Must come before the word test, because IsAWordStart accepts digits too. The look at the
      // next character lets ".5" start a number while a lone "." can become an operator.
      if (IsADigit(sc.ch) || (sc.ch == '.' && IsADigit(sc.chNext))) {
        sc.SetState(JARNEL_VHDL_NUMBER);
      } else if (IsAWordStart(sc.ch)) {
        sc.SetState(JARNEL_VHDL_IDENTIFIER);
      } else if (sc.Match('-', '-')) {
        // Both comment forms begin with "--", so the longer "--!" is tested to choose between
        // them.
        sc.SetState(sc.Match("--!") ? JARNEL_VHDL_COMMENTLINEBANG : JARNEL_VHDL_COMMENT);
      } else if (sc.ch == '"') {
        sc.SetState(JARNEL_VHDL_STRING);
      } else if (isoperator(sc.ch)) {
        sc.SetState(JARNEL_VHDL_OPERATOR);
      }
    }
  }
  sc.Complete();
}

bool IsCommentLine(int line, Accessor &styler) {
  // A negative line gives false, so a caller may ask about the line before the first one.
  if (line < 0)
    return false;
  const int pos = styler.LineStart(line);
  const int eolPos = styler.LineStart(line + 1) - 1;
  for (int i = pos; i < eolPos; i++) {
    const char ch = styler[i];
    const char chNext = styler.SafeGetCharAt(i + 1);
    // Only blanks and tabs may come before the "--"; code followed by a comment makes the next
    // test return false.
    if (ch == '-' && chNext == '-')
      return true;
    if (ch != ' ' && ch != '\t')
      return false;
  }
  return false;
}

// The lower-cased text from start to end, at most 31 characters.
void CopyWordLowered(Accessor &styler, unsigned int start, unsigned int end, char (&s)[32]) {
  unsigned int k = 0;
  // The end position is inclusive, hence the + 1. Stopping at 31 leaves room for the terminator,
  // and a cut word cannot match, since the longest fold keyword, "architecture", has 12 letters.
  for (; k < 31 && k < end - start + 1; k++)
    s[k] = LowerAscii(styler.SafeGetCharAt(static_cast<int>(start + k)));
  s[k] = '\0';
}

// Each line's level word keeps the level of the following line in its high
// half, so folding can resume from any line start.
void FoldVHDLDoc(unsigned int startPos, int length, int, WordList *[], Accessor &styler) {
  // Just the words that steer folding. prevWord takes its values from this list, so names and
  // other keywords between two of these leave it unchanged.
  WordList keywords;
  keywords.Set("architecture begin case component else elsif end entity generate loop package process record then "
               "procedure function when");
  const bool foldComment = styler.GetPropertyInt("fold.comment", 1) != 0;
  const bool foldCompact = styler.GetPropertyInt("fold.compact", 1) != 0;
  const bool foldAtElse = styler.GetPropertyInt("fold.at.else", 1) != 0;
  const bool foldAtBegin = styler.GetPropertyInt("fold.at.Begin", 1) != 0;
  const bool foldAtParenthese = styler.GetPropertyInt("fold.at.Parenthese", 1) != 0;

  const unsigned int endPos = startPos + length;
  // The folder's lowest level of the line is the one at an "else".
  SplitLineFolder folder(styler, startPos);
  // The counterpart of levelMinCurrent for a "begin". It is kept apart so that fold.at.else and
  // fold.at.Begin can be applied separately at the line end.
  int levelMinCurrentBegin = folder.levelCurrent;

  // The last keyword before the range.
  char prevWord[32] = "";
  unsigned int j = startPos;
  unsigned int wordEnd = 0;
  bool haveWordEnd = false;
  // Down to the document start, where a word may start too.
  for (; startPos > 0; j--) {
    // Walks backwards, noting where a word ends and then where it starts. With "end" and a line
    // end before startPos 4, j = 3 sets wordEnd to 2, and j = 0 finds the start, so positions 0 to
    // 2 are copied as "end". Words not in the list are passed and the walk goes on.
    const char ch = styler.SafeGetCharAt(static_cast<int>(j));
    // The blank assumed before position 0 lets the first word of the document have a start.
    const char chPrev = j > 0 ? styler.SafeGetCharAt(static_cast<int>(j) - 1) : ' ';
    const int style = styler.StyleAt(j);
    const int stylePrev = j > 0 ? styler.StyleAt(j - 1) : 0;
    if (!IsCommentOrString(stylePrev) && IsAWordChar(static_cast<unsigned char>(chPrev)) &&
        !IsAWordChar(static_cast<unsigned char>(ch))) {
      wordEnd = j - 1;
      haveWordEnd = true;
    }
    if (!IsCommentOrString(style) && !IsAWordChar(static_cast<unsigned char>(chPrev)) &&
        IsAWordStart(static_cast<unsigned char>(ch)) && haveWordEnd && wordEnd >= j) {
      char s[32];
      CopyWordLowered(styler, j, wordEnd, s);
      if (keywords.InList(s)) {
        std::strcpy(prevWord, s);
        break;
      }
    }
    if (j == 0)
      break;
  }
  // "end" followed by ";" closes a statement, not a block: a ";" between
  // that word and the start, as the walk from the document start would
  // have seen it.
  for (j = j + static_cast<unsigned int>(std::strlen(prevWord)); j < startPos && std::strcmp(prevWord, "end") == 0;
       j++) {
    // Writing ";" also ends the loop, whose condition asks for "end".
    if (styler.SafeGetCharAt(static_cast<int>(j)) == ';' && !IsCommentOrString(styler.StyleAt(j)))
      std::strcpy(prevWord, ";");
  }

  char chNext = styler[startPos];
  int styleNext = styler.StyleAt(startPos);
  unsigned int lastStart = startPos;
  for (unsigned int i = startPos; i < endPos; i++) {
    const char ch = chNext;
    chNext = styler.SafeGetCharAt(i + 1);
    const char chPrev = styler.SafeGetCharAt(static_cast<int>(i) - 1);
    const int style = styleNext;
    styleNext = styler.StyleAt(i + 1);
    const bool atEOL = AtFoldLineEnd(ch, chNext);

    if (foldComment && atEOL)
      FoldCommentRun(folder, [&](int line) { return IsCommentLine(line, styler); });
    // Testing the style keeps parentheses in comments and strings out of the count.
    if (foldAtParenthese && style == JARNEL_VHDL_OPERATOR) {
      if (ch == '(')
        folder.Raise();
      else if (ch == ')')
        folder.Lower();
    }
    if (!IsCommentOrString(style)) {
      // After "end;" a following "process" opens a block again, while in "end process;" the word
      // still follows "end" and opens nothing.
      if (ch == ';' && std::strcmp(prevWord, "end") == 0)
        std::strcpy(prevWord, ";");
      if (!IsAWordChar(static_cast<unsigned char>(chPrev)) && IsAWordStart(static_cast<unsigned char>(ch)))
        lastStart = i;
      if (iswordchar(static_cast<unsigned char>(ch)) && !iswordchar(static_cast<unsigned char>(chNext))) {
        char s[32];
        CopyWordLowered(styler, lastStart, i, s);
        if (keywords.InList(s)) {
          const bool afterEnd = std::strcmp(prevWord, "end") == 0;
          // For an "if" it is "then" that opens the block. An "elsif" lowers the level and its own
          // "then" raises it again, so the branches of one statement stay at the same depth.
          if (!std::strcmp(s, "architecture") || !std::strcmp(s, "case") || !std::strcmp(s, "component") ||
              !std::strcmp(s, "entity") || !std::strcmp(s, "generate") || !std::strcmp(s, "loop") ||
              !std::strcmp(s, "package") || !std::strcmp(s, "process") || !std::strcmp(s, "record") ||
              !std::strcmp(s, "then")) {
            if (!afterEnd) {
              folder.OpenBrace();
            }
          } else if (!std::strcmp(s, "procedure") || !std::strcmp(s, "function")) {
            if (!afterEnd) {
              // A body follows "is" outside the parameter list; a ";"
              // first makes it a declaration.
              int bracketLevel = 0;
              // Searches on beyond the range, up to the document end, because a parameter list may
              // span many lines. "function f (a : bit) return bit is" opens a level; with ";" in
              // place of "is" the search stops and nothing opens.
              for (int k = static_cast<int>(i) + 1; k < styler.Length(); k++) {
                const char chAtPos = styler.SafeGetCharAt(k);
                if (chAtPos == '(')
                  bracketLevel++;
                else if (chAtPos == ')')
                  bracketLevel--;
                if (bracketLevel == 0) {
                  // The characters on both sides are checked so that "is" counts only as a word of
                  // its own, not as part of "this" or "island".
                  if (!IsCommentOrString(styler.StyleAt(k)) &&
                      !iswordchar(static_cast<unsigned char>(styler.SafeGetCharAt(k - 1))) &&
                      LowerAscii(chAtPos) == 'i' && LowerAscii(styler.SafeGetCharAt(k + 1)) == 's' &&
                      !iswordchar(static_cast<unsigned char>(styler.SafeGetCharAt(k + 2)))) {
                    folder.OpenBrace();
                    break;
                  }
                  if (chAtPos == ';')
                    break;
                }
              }
            }
          } else if (!std::strcmp(s, "end") || !std::strcmp(s, "elsif")) {
            folder.Lower();
          } else if (!std::strcmp(s, "else")) {
            // In "a <= b when c else d" the "else" belongs to an expression and splits no block.
            // Otherwise the line may be placed one level lower, but not under the base: from base
            // + 2 it goes to base + 1.
            if (std::strcmp(prevWord, "when") != 0)
              folder.levelMinCurrent = std::max<int>(folder.levelNext - 1, GTK_JARNEL_FOLD_LEVEL_BASE);
          } else if (!std::strcmp(s, "begin")) {
            // Separates declarations from statements. It applies only if no other fold keyword has
            // come between the heading and this "begin".
            if (!std::strcmp(prevWord, "architecture") || !std::strcmp(prevWord, "function") ||
                !std::strcmp(prevWord, "procedure"))
              levelMinCurrentBegin = std::max<int>(folder.levelNext - 1, GTK_JARNEL_FOLD_LEVEL_BASE);
          }
          // Stored after the tests above, which need the keyword before this one.
          std::strcpy(prevWord, s);
        }
      }
    }

    folder.See(static_cast<unsigned char>(ch));
    if (atEOL) {
      // Takes the lowest level that the enabled options allow. With the line at base + 1 and an
      // "else" that noted base, it ends at base if fold.at.else is on and at base + 1 if it is
      // off.
      int levelUse = folder.levelCurrent;
      if (foldAtElse && folder.levelMinCurrent < levelUse)
        levelUse = folder.levelMinCurrent;
      if (foldAtBegin && levelMinCurrentBegin < levelUse)
        levelUse = levelMinCurrentBegin;
      // EndLine works from the folder's own fields, so the chosen level is put back first,
      // replacing a minimum whose option is off.
      folder.levelMinCurrent = levelUse;
      folder.EndLine(foldCompact, true);
      // Starts the next line without a "begin" minimum left over from this one.
      levelMinCurrentBegin = folder.levelNext;
    }
  }
}

// Seven descriptions in the order of the index n used when colouring, then the closing nullptr.
const char *const vhdlWordListDesc[] = {"Keywords",          "Operators",      "Attributes", "Standard Functions",
                                        "Standard Packages", "Standard Types", "User Words", nullptr};

} // namespace

LexerModule lmVHDL(64, ColouriseVHDLDoc, "vhdl", FoldVHDLDoc, vhdlWordListDesc);
