// Pascal and Object Pascal: comments, compiler directives, inline assembler
// blocks and the directive words of property and exports declarations;
// folding on blocks, declarations, comments and directive regions.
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

// The line-state word: the folder owns the low 12 bits, the colouriser the
// bits above.
enum {
  // These bits are set by the words "asm", "property" and "exports" and stay on over line ends
  // until "end" or a ';' clears them.
  stateInAsm = 0x1000,
  stateInProperty = 0x2000,
  stateInExport = 0x4000,
  stateFoldInPreprocessor = 0x0100,
  stateFoldInRecord = 0x0200,
  // The low 8 bits count the open directive regions, from 0 to 255. The flag 0x0100 sits directly
  // above them, so the count must not overflow.
  stateFoldPreprocessorLevelMask = 0x00FF,
  stateFoldMaskAll = 0x0FFF
};

// Settles a finished identifier, with sc on the character after it. A word outside the list stays
// an identifier, or becomes assembler text inside an asm block. curLineState is updated in place,
// so the words that follow, on later lines too, are judged by what was set here. The comparison is
// made in lower case, since Pascal ignores case.
void ClassifyPascalWord(const WordList &keywords, StyleContext &sc, int &curLineState, bool bSmartHighlighting) {
  char s[100];
  sc.GetCurrentLowered(s, sizeof(s));
  if (keywords.InList(s)) {
    if (curLineState & stateInAsm) {
      // sc stands just behind the word, so offsets -3 to -1 hold "end" and -4 the character before
      // it. An assembler label "@end" therefore does not close the block.
      if (std::strcmp(s, "end") == 0 && sc.GetRelative(-4) != '@') {
        curLineState &= ~stateInAsm;
        sc.ChangeState(JARNEL_PASCAL_WORD);
      } else {
        sc.ChangeState(JARNEL_PASCAL_ASM);
      }
    } else {
      bool ignoreKeyword = false;
      if (std::strcmp(s, "asm") == 0) {
        curLineState |= stateInAsm;
      } else if (bSmartHighlighting) {
        // Directive words are keywords only where they mean something.
        if (std::strcmp(s, "property") == 0) {
          curLineState |= stateInProperty;
        } else if (std::strcmp(s, "exports") == 0) {
          curLineState |= stateInExport;
        } else if (!(curLineState & (stateInProperty | stateInExport)) && std::strcmp(s, "index") == 0) {
          ignoreKeyword = true;
        } else if (!(curLineState & stateInExport) && std::strcmp(s, "name") == 0) {
          ignoreKeyword = true;
        } else if (!(curLineState & stateInProperty) &&
                   (std::strcmp(s, "read") == 0 || std::strcmp(s, "write") == 0 || std::strcmp(s, "default") == 0 ||
                    std::strcmp(s, "nodefault") == 0 || std::strcmp(s, "stored") == 0 ||
                    std::strcmp(s, "implements") == 0 || std::strcmp(s, "readonly") == 0 ||
                    std::strcmp(s, "writeonly") == 0 || std::strcmp(s, "add") == 0 || std::strcmp(s, "remove") == 0)) {
          ignoreKeyword = true;
        }
      }
      if (!ignoreKeyword)
        sc.ChangeState(JARNEL_PASCAL_WORD);
    }
  } else if (curLineState & stateInAsm) {
    sc.ChangeState(JARNEL_PASCAL_ASM);
  }
  sc.SetState(JARNEL_PASCAL_DEFAULT);
}

void ColourisePascalDoc(unsigned int startPos, int length, int initStyle, WordList *keywordlists[], Accessor &styler) {
  const bool bSmartHighlighting = styler.GetPropertyInt("lexer.pascal.smart.highlighting", 1) != 0;
  const WordList &keywords = *keywordlists[0];

  const CharacterSet setWordStart(CharacterSet::setAlpha, "_", 0x80, true);
  const CharacterSet setWord(CharacterSet::setAlphaNum, "_", 0x80, true);
  const CharacterSet setNumber(CharacterSet::setDigits, ".-+eE");
  const CharacterSet setHexNumber(CharacterSet::setDigits, "abcdefABCDEF");
  const CharacterSet setOperator(CharacterSet::setNone, "#$&'()*+,-./:;<=>@[]^{}");

  int curLine = styler.LineFromPosition(static_cast<int>(startPos));
  // The line before the range tells whether it starts inside an asm block or a declaration. The
  // style alone cannot tell this, so the stored word has to be right for each line a later pass
  // may start from.
  int curLineState = curLine > 0 ? styler.GetLineState(curLine - 1) : 0;

  StyleContext sc(startPos, length, initStyle, styler);

  for (; sc.More(); sc.Forward()) {
    // The line before keeps what this line starts with: its line end may be
    // passed over inside a token, and may change the state itself.
    if (sc.atLineStart && sc.currentPos > 0) {
      curLine = styler.LineFromPosition(static_cast<int>(sc.currentPos));
      styler.SetLineState(curLine - 1, curLineState);
    }

    switch (sc.state) {
    case JARNEL_PASCAL_NUMBER:
      // In "1..10" the number ends before the two points. A sign goes on with a number only right
      // after 'e' or 'E': "1e+5" is one number, "1+2" is a number, an operator and a number.
      if (!setNumber.Contains(sc.ch) || (sc.ch == '.' && sc.chNext == '.')) {
        sc.SetState(JARNEL_PASCAL_DEFAULT);
      } else if (sc.ch == '-' || sc.ch == '+') {
        if (sc.chPrev != 'E' && sc.chPrev != 'e')
          sc.SetState(JARNEL_PASCAL_DEFAULT);
      }
      break;
    case JARNEL_PASCAL_IDENTIFIER:
      if (!setWord.Contains(sc.ch))
        ClassifyPascalWord(keywords, sc, curLineState, bSmartHighlighting);
      break;
    case JARNEL_PASCAL_HEXNUMBER:
      if (!setHexNumber.Contains(sc.ch))
        sc.SetState(JARNEL_PASCAL_DEFAULT);
      break;
    case JARNEL_PASCAL_COMMENT:
    case JARNEL_PASCAL_PREPROCESSOR:
      if (sc.ch == '}')
        sc.ForwardSetState(JARNEL_PASCAL_DEFAULT);
      break;
    case JARNEL_PASCAL_COMMENT2:
    case JARNEL_PASCAL_PREPROCESSOR2:
      if (sc.Match('*', ')')) {
        sc.Forward();
        sc.ForwardSetState(JARNEL_PASCAL_DEFAULT);
      }
      break;
    case JARNEL_PASCAL_COMMENTLINE:
    case JARNEL_PASCAL_STRINGEOL:
      if (sc.atLineStart)
        sc.SetState(JARNEL_PASCAL_DEFAULT);
      break;
    case JARNEL_PASCAL_STRING:
      // A string cannot run over a line end. An unclosed one changes style as a whole and keeps
      // that style up to the next line start. A doubled quote, as in 'it''s', is stepped over as a
      // pair and does not close the string.
      if (sc.atLineEnd) {
        sc.ChangeState(JARNEL_PASCAL_STRINGEOL);
      } else if (sc.ch == '\'' && sc.chNext == '\'') {
        sc.Forward();
      } else if (sc.ch == '\'') {
        sc.ForwardSetState(JARNEL_PASCAL_DEFAULT);
      }
      break;
    case JARNEL_PASCAL_CHARACTER:
      if (!setHexNumber.Contains(sc.ch) && sc.ch != '$')
        sc.SetState(JARNEL_PASCAL_DEFAULT);
      break;
    case JARNEL_PASCAL_OPERATOR:
      // An operator is one character long, so chPrev is that operator. The ';' that ends a
      // declaration switches the directive words off again: in "property X: Integer read F;"
      // "read" is a keyword, after the ';' it is not.
      if (bSmartHighlighting && sc.chPrev == ';')
        curLineState &= ~(stateInProperty | stateInExport);
      sc.SetState(JARNEL_PASCAL_DEFAULT);
      break;
    case JARNEL_PASCAL_ASM:
      // Assembler text is closed after each character and judged anew below, so words, strings and
      // comments inside an asm block are still found.
      sc.SetState(JARNEL_PASCAL_DEFAULT);
      break;
    }

    if (sc.state == JARNEL_PASCAL_DEFAULT) {
      // Order matters here. "{$" is tested before "{" and "(*$" before "(*", and all comment
      // openers before the operators, whose set holds '{', '(' and '/' too. Inside an asm block
      // numbers, '$' and operators are passed over and end up as assembler text.
      if (IsADigit(sc.ch) && !(curLineState & stateInAsm)) {
        sc.SetState(JARNEL_PASCAL_NUMBER);
      } else if (setWordStart.Contains(sc.ch)) {
        sc.SetState(JARNEL_PASCAL_IDENTIFIER);
      } else if (sc.ch == '$' && !(curLineState & stateInAsm)) {
        sc.SetState(JARNEL_PASCAL_HEXNUMBER);
      } else if (sc.Match('{', '$')) {
        sc.SetState(JARNEL_PASCAL_PREPROCESSOR);
      } else if (sc.ch == '{') {
        sc.SetState(JARNEL_PASCAL_COMMENT);
      } else if (sc.Match("(*$")) {
        sc.SetState(JARNEL_PASCAL_PREPROCESSOR2);
      } else if (sc.Match('(', '*')) {
        sc.SetState(JARNEL_PASCAL_COMMENT2);
        sc.Forward(); // "(*)" does not close at once
      } else if (sc.Match('/', '/')) {
        sc.SetState(JARNEL_PASCAL_COMMENTLINE);
      } else if (sc.ch == '\'') {
        sc.SetState(JARNEL_PASCAL_STRING);
      } else if (sc.ch == '#') {
        sc.SetState(JARNEL_PASCAL_CHARACTER);
      } else if (setOperator.Contains(sc.ch) && !(curLineState & stateInAsm)) {
        sc.SetState(JARNEL_PASCAL_OPERATOR);
      } else if (curLineState & stateInAsm) {
        sc.SetState(JARNEL_PASCAL_ASM);
      }
    }
  }

  // A word that touches the end of the range never met the character that would have classified
  // it, so that is done here.
  if (sc.state == JARNEL_PASCAL_IDENTIFIER && setWord.Contains(sc.chPrev))
    ClassifyPascalWord(keywords, sc, curLineState, bSmartHighlighting);
  // A range that ends at a line start stores what that line starts with too,
  // for the pass that goes on from it.
  const int endPos = static_cast<int>(startPos) + length;
  // When the range ends in the middle of a line nothing is stored, because the rest of that line
  // can still change the state.
  const int endLine = styler.LineFromPosition(endPos);
  if (length > 0 && endLine > 0 && styler.LineStart(endLine) == endPos)
    styler.SetLineState(endLine - 1, curLineState);

  sc.Complete();
}

bool IsStreamCommentStyle(int style) {
  return style == JARNEL_PASCAL_COMMENT || style == JARNEL_PASCAL_COMMENT2;
}

// True when the first thing on the line after blanks is a "//" comment. The style is tested too,
// so "//" inside a stream comment does not count. Line -1 is accepted and gives false.
bool IsCommentLine(int line, Accessor &styler) {
  if (line < 0)
    return false;
  const int pos = styler.LineStart(line);
  const int eolPos = styler.LineStart(line + 1) - 1;
  for (int i = pos; i < eolPos; i++) {
    const char ch = styler[i];
    const char chNext = styler.SafeGetCharAt(i + 1);
    const int style = styler.StyleAt(i);
    if (ch == '/' && chNext == '/' && style == JARNEL_PASCAL_COMMENTLINE)
      return true;
    if (!IsASpaceOrTab(ch))
      return false;
  }
  return false;
}

void ClassifyPascalPreprocessorFoldPoint(int &levelCurrent, int &lineFoldStateCurrent, unsigned int startPos,
                                         Accessor &styler) {
  CharacterSet setWord(CharacterSet::setAlpha);
  // The longest name compared below has nine letters. A longer word is cut to ten, which fits the
  // buffer with its terminator and matches none of them.
  char s[11];
  unsigned int j = 0;
  while (j < 10 && setWord.Contains(static_cast<unsigned char>(styler.SafeGetCharAt(startPos + j)))) {
    const char c = styler.SafeGetCharAt(startPos + j);
    s[j] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    j++;
  }
  s[j] = '\0';

  int nestLevel = lineFoldStateCurrent & stateFoldPreprocessorLevelMask;
  if (std::strcmp(s, "if") == 0 || std::strcmp(s, "ifdef") == 0 || std::strcmp(s, "ifndef") == 0 ||
      std::strcmp(s, "ifopt") == 0 || std::strcmp(s, "region") == 0) {
    // The count stops at 255, as one more would run into the flag bit above it.
    if (nestLevel < stateFoldPreprocessorLevelMask)
      nestLevel++;
    lineFoldStateCurrent = (lineFoldStateCurrent & ~stateFoldPreprocessorLevelMask) | nestLevel;
    // While this flag is set, FoldPascalDoc gives the block words no effect on the levels. So a
    // "begin" in each branch of a conditional with one common "end" cannot unbalance the folding.
    lineFoldStateCurrent |= stateFoldInPreprocessor;
    levelCurrent++;
  } else if (std::strcmp(s, "endif") == 0 || std::strcmp(s, "ifend") == 0 || std::strcmp(s, "endregion") == 0) {
    // An unbalanced end leaves the count at 0 rather than wrapping round.
    if (nestLevel > 0)
      nestLevel--;
    lineFoldStateCurrent = (lineFoldStateCurrent & ~stateFoldPreprocessorLevelMask) | nestLevel;
    if (nestLevel == 0)
      lineFoldStateCurrent &= ~stateFoldInPreprocessor;
    if (levelCurrent > GTK_JARNEL_FOLD_LEVEL_BASE)
      levelCurrent--;
  }
}

// The first position after currentPos that is neither white space nor in a
// stream comment (nor, with includeChars, a word character).
unsigned int SkipWhiteSpace(unsigned int currentPos, unsigned int endPos, Accessor &styler, bool includeChars = false) {
  // currentPos is the last character of a token, so the search starts one further on. The result
  // is endPos when nothing is found, which is why callers compare it with endPos before they read
  // the character there.
  CharacterSet setWord(CharacterSet::setAlphaNum, "_");
  unsigned int j = currentPos + 1;
  char ch = styler.SafeGetCharAt(j);
  while ((j < endPos) && (IsASpaceOrTab(ch) || ch == '\r' || ch == '\n' || IsStreamCommentStyle(styler.StyleAt(j)) ||
                          (includeChars && setWord.Contains(static_cast<unsigned char>(ch))))) {
    j++;
    ch = styler.SafeGetCharAt(j);
  }
  return j;
}

void ClassifyPascalWordFoldPoint(int &levelCurrent, int &lineFoldStateCurrent, unsigned int startPos,
                                 unsigned int endPos, unsigned int lastStart, unsigned int currentPos,
                                 Accessor &styler) {
  char s[100];
  unsigned int n = 0;
  for (unsigned int p = lastStart; p <= currentPos && n < sizeof(s) - 1; p++) {
    const char c = styler.SafeGetCharAt(p);
    s[n++] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  s[n] = '\0';

  // The variant part of a record opens with "case" but shares the record's "end". The flag set
  // here keeps such a "case" from raising the level, which nothing would lower again.
  if (std::strcmp(s, "record") == 0) {
    lineFoldStateCurrent |= stateFoldInRecord;
    levelCurrent++;
  } else if (std::strcmp(s, "begin") == 0 || std::strcmp(s, "asm") == 0 || std::strcmp(s, "try") == 0 ||
             (std::strcmp(s, "case") == 0 && !(lineFoldStateCurrent & stateFoldInRecord))) {
    levelCurrent++;
  } else if (std::strcmp(s, "class") == 0 || std::strcmp(s, "object") == 0) {
    // "class;" and "class(TBase);" declare ahead; "class procedure" and the
    // like are single members.
    bool ignoreKeyword = false;
    unsigned int j = SkipWhiteSpace(currentPos, endPos, styler);
    if (j < endPos) {
      const CharacterSet setWordStart(CharacterSet::setAlpha, "_");
      const CharacterSet setWord(CharacterSet::setAlphaNum, "_");
      const char chAt = styler.SafeGetCharAt(j);
      if (chAt == ';') {
        ignoreKeyword = true;
      } else if (std::strcmp(s, "class") == 0) {
        // For "class(TBase);" the first skip passes the base name and stops at ')', the second
        // stops at ';', so no fold opens. If anything else comes after the ')', a body follows and
        // the level goes up.
        if (chAt == '(') {
          j = SkipWhiteSpace(j, endPos, styler, true);
          if (j < endPos && styler.SafeGetCharAt(j) == ')') {
            j = SkipWhiteSpace(j, endPos, styler);
            if (j < endPos && styler.SafeGetCharAt(j) == ';')
              ignoreKeyword = true;
          }
        } else if (setWordStart.Contains(static_cast<unsigned char>(chAt))) {
          char s2[11];
          unsigned int k = 0;
          while (k < 10 && setWord.Contains(static_cast<unsigned char>(styler.SafeGetCharAt(j + k)))) {
            const char c = styler.SafeGetCharAt(j + k);
            s2[k] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
            k++;
          }
          s2[k] = '\0';
          if (std::strcmp(s2, "procedure") == 0 || std::strcmp(s2, "function") == 0 || std::strcmp(s2, "of") == 0 ||
              std::strcmp(s2, "var") == 0 || std::strcmp(s2, "property") == 0 || std::strcmp(s2, "operator") == 0)
            ignoreKeyword = true;
        }
      }
    }
    if (!ignoreKeyword)
      levelCurrent++;
  } else if (std::strcmp(s, "interface") == 0) {
    // Only "= interface" opens a declaration.
    int j = static_cast<int>(lastStart) - 1;
    char ch = styler.SafeGetCharAt(j);
    while (j >= static_cast<int>(startPos) &&
           (IsASpaceOrTab(ch) || ch == '\r' || ch == '\n' || IsStreamCommentStyle(styler.StyleAt(j)))) {
      j--;
      ch = styler.SafeGetCharAt(j);
    }
    if (j >= static_cast<int>(startPos) && ch == '=') {
      const unsigned int k = SkipWhiteSpace(currentPos, endPos, styler);
      if (!(k < endPos && styler.SafeGetCharAt(k) == ';'))
        levelCurrent++;
    }
  } else if (std::strcmp(s, "dispinterface") == 0) {
    const unsigned int k = SkipWhiteSpace(currentPos, endPos, styler);
    if (!(k < endPos && styler.SafeGetCharAt(k) == ';'))
      levelCurrent++;
  } else if (std::strcmp(s, "end") == 0) {
    lineFoldStateCurrent &= ~stateFoldInRecord;
    if (levelCurrent > GTK_JARNEL_FOLD_LEVEL_BASE)
      levelCurrent--;
  }
}

// A line's level is the level at its start.
void FoldPascalDoc(unsigned int startPos, int length, int initStyle, WordList *[], Accessor &styler) {
  const bool foldComment = styler.GetPropertyInt("fold.comment") != 0;
  const bool foldPreprocessor = styler.GetPropertyInt("fold.preprocessor") != 0;
  const bool foldCompact = styler.GetPropertyInt("fold.compact", 1) != 0;
  const unsigned int endPos = startPos + length;
  int lineCurrent = styler.LineFromPosition(static_cast<int>(startPos));
  // The start line's own level may be stale: the line before holds what it
  // starts with, and scanning that line again gives this one's.
  if (lineCurrent > 0) {
    lineCurrent--;
    startPos = styler.LineStart(lineCurrent);
    // The style before the new start must be read again, or the first character would be compared
    // with the style of a place further on.
    initStyle = startPos > 0 ? styler.StyleAt(startPos - 1) : 0;
  }
  LineFolder folder(styler, startPos);
  int lineFoldStateCurrent = folder.line > 0 ? styler.GetLineState(folder.line - 1) & stateFoldMaskAll : 0;
  char chNext = styler[startPos];
  int styleNext = styler.StyleAt(startPos);
  int style = initStyle;
  unsigned int lastStart = 0;
  const CharacterSet setWord(CharacterSet::setAlphaNum, "_", 0x80, true);

  for (unsigned int i = startPos; i < endPos; i++) {
    const char ch = chNext;
    chNext = styler.SafeGetCharAt(i + 1);
    const int stylePrev = style;
    style = styleNext;
    styleNext = styler.StyleAt(i + 1);
    const bool atEOL = AtFoldLineEnd(ch, chNext);

    if (foldComment && IsStreamCommentStyle(style)) {
      // The level rises on the comment's first character and falls on its last, so a comment
      // within one line leaves it as it was.
      if (!IsStreamCommentStyle(stylePrev))
        folder.Raise();
      else if (!IsStreamCommentStyle(styleNext) && !atEOL)
        folder.Lower();
    }
    if (foldComment && atEOL)
      FoldCommentRun(folder, [&](int line) { return IsCommentLine(line, styler); });
    if (foldPreprocessor) {
      // The offsets step over "{$" and "(*$", so that the name of the directive is read from its
      // first letter.
      if (style == JARNEL_PASCAL_PREPROCESSOR && ch == '{' && chNext == '$')
        ClassifyPascalPreprocessorFoldPoint(folder.levelCurrent, lineFoldStateCurrent, i + 2, styler);
      else if (style == JARNEL_PASCAL_PREPROCESSOR2 && ch == '(' && chNext == '*' && styler.SafeGetCharAt(i + 2) == '$')
        ClassifyPascalPreprocessorFoldPoint(folder.levelCurrent, lineFoldStateCurrent, i + 3, styler);
    }

    if (stylePrev != JARNEL_PASCAL_WORD && style == JARNEL_PASCAL_WORD)
      lastStart = i;
    // The word is judged on its last character, with lastStart still on its first. Both ends are
    // inclusive for ClassifyPascalWordFoldPoint.
    if (stylePrev == JARNEL_PASCAL_WORD && !(lineFoldStateCurrent & stateFoldInPreprocessor)) {
      if (setWord.Contains(static_cast<unsigned char>(ch)) && !setWord.Contains(static_cast<unsigned char>(chNext)))
        ClassifyPascalWordFoldPoint(folder.levelCurrent, lineFoldStateCurrent, startPos, endPos, lastStart, i, styler);
    }

    folder.See(static_cast<unsigned char>(ch));

    if (atEOL) {
      // The low 12 bits are replaced and the bits above kept, because the colouriser reads those
      // when it restarts at a later line.
      const int newLineState = (styler.GetLineState(folder.line) & ~stateFoldMaskAll) | lineFoldStateCurrent;
      styler.SetLineState(folder.line, newLineState);
      folder.EndLine(foldCompact);
    }
  }

  // The unfinished last line.
  int lev = folder.levelPrev;
  if (folder.visibleChars == 0 && foldCompact)
    lev |= GTK_JARNEL_FOLD_LEVEL_WHITEFLAG;
  styler.SetLevel(folder.line, lev);
}

const char *const pascalWordListDesc[] = {"Keywords", nullptr};

} // namespace

LexerModule lmPascal(18, ColourisePascalDoc, "pascal", FoldPascalDoc, pascalWordListDesc);
