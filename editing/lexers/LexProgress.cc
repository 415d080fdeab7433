// Progress 4GL (ABL) source: nested comments up to six deep, strings,
// "&" preprocessor lines, "~" continuations, keywords, block-opening and
// block-closing keywords.  Every style carries a flag bit (0x10) that is
// set when the text is not at the start of a statement, so that some
// keywords open blocks only at a statement start.
#include <cctype>
#include <cstring>

#include "CharacterSet.h"
#include "LexAccessor.h"
#include "LexerModule.h"
#include "StyleContext.h"
#include "WordList.h"
#include "gtkjarnel-lexer-styles.h"
#include "gtkjarnelenums.h"

namespace {

// The 0x80 test must come first, because isalnum is defined only for unsigned char values and EOF.
// The '-' is left out here, and the identifier case allows it separately.
bool IsPrgWordChar(int ch) {
  return ch < 0x80 && (std::isalnum(ch) || ch == '_');
}

// Masking off the flag bit lets a comment be recognised whether or not it lies at a statement
// start. The six comment kinds must stay consecutive.
bool IsPrgComment(int style) {
  const int kind = style & 0xf;
  return kind >= JARNEL_PROGRESS_COMMENT1 && kind <= JARNEL_PROGRESS_COMMENT6;
}

// Whether the line before line ends with a "~" outside comments that joins
// it to line.
bool ContinuesIntoLine(Accessor &styler, int line) {
  int pos = styler.LineStart(line) - 1;
  while (pos >= 0 && (styler.SafeGetCharAt(pos) == '\n' || styler.SafeGetCharAt(pos) == '\r'))
    pos--;
  while (pos >= 0 && (styler.SafeGetCharAt(pos) == ' ' || styler.SafeGetCharAt(pos) == '\t'))
    pos--;
  // This relies on the text before line being styled already.
  return pos >= 0 && styler.SafeGetCharAt(pos) == '~' && (styler.StyleAt(pos) & 0xf) < JARNEL_PROGRESS_COMMENT1;
}

// The switch ends the current token and the chain after it opens the next. The flag bit travels
// inside sc.state between them and from one range to the next, so both parts must pass it on or
// change it on purpose.
void ColourisePrgDoc(unsigned int startPos, int length, int initStyle, WordList *keywordlists[], Accessor &styler) {
  // The first character of a continued line is passed unexamined, so
  // colouring restarts at the line that the continuation begins on.
  const unsigned int endPos = startPos + length;
  int line = styler.LineFromPosition(static_cast<int>(startPos));
  if (static_cast<unsigned int>(styler.LineStart(line)) == startPos && line > 0 && ContinuesIntoLine(styler, line)) {
    while (line > 0 && ContinuesIntoLine(styler, line))
      line--;
    startPos = styler.LineStart(line);
    length = static_cast<int>(endPos - startPos);
    // The style passed in belonged to the old start, so it is read again from the character before
    // the new one.
    initStyle = startPos > 0 ? static_cast<unsigned char>(styler.StyleAt(static_cast<int>(startPos) - 1)) : 0;
  }
  const WordList &keywords1 = *keywordlists[0];
  const WordList &keywords2 = *keywordlists[1];
  const WordList &keywords3 = *keywordlists[2];
  int visibleChars = 0;
  StyleContext sc(startPos, length, initStyle, styler);
  for (; sc.More(); sc.Forward()) {
    if (sc.atLineStart)
      visibleChars = 0;

    // "~" continues a statement: before a character it escapes it, at the
    // end of a line it joins the next line.
    if ((sc.state & 0xf) < JARNEL_PROGRESS_COMMENT1 && sc.ch == '~') {
      if (sc.chNext > ' ') {
        sc.Forward();
        continue;
      }
      while ((sc.chNext == ' ' || sc.chNext == '\t') && sc.More())
        sc.Forward();
      if (sc.chNext == '\r' || sc.chNext == '\n') {
        sc.Forward();
        if (sc.ch == '\r' && sc.chNext == '\n')
          sc.Forward();
        sc.Forward();
        continue;
      }
    }

    const int flag = sc.state & JARNEL_PROGRESS_NOT_STATEMENT_START;
    switch (sc.state & 0xf) {
    case JARNEL_PROGRESS_OPERATOR:
      sc.SetState(JARNEL_PROGRESS_DEFAULT | flag);
      break;
    case JARNEL_PROGRESS_NUMBER:
      // The '.' is not part of the number here, so in "12." at a line end it can still end the
      // statement. In 1.5 it opens a second number run.
      if (!IsADigit(sc.ch))
        sc.SetState(JARNEL_PROGRESS_DEFAULT | flag);
      break;
    case JARNEL_PROGRESS_IDENTIFIER:
      if (!IsPrgWordChar(sc.ch) && sc.ch != '-') {
        char s[1000];
        sc.GetCurrentLowered(s, sizeof(s));
        // Words of the second list open a block only at a statement start, those of the third list
        // anywhere.
        if ((!flag && keywords2.InList(s)) || keywords3.InList(s)) {
          sc.ChangeState(JARNEL_PROGRESS_BLOCK | JARNEL_PROGRESS_NOT_STATEMENT_START);
        } else if (keywords1.InList(s)) {
          // These tests are reached only by words in the first list. "end" must stand alone, so
          // "endkey" and "end-key" are ordinary keywords. "forward" counts as a closer because a
          // forward declaration has no body to end. Reading s[3] or s[7] is in bounds, as the
          // matched prefix puts the terminator there at the earliest.
          if ((std::strncmp(s, "end", 3) == 0 && !std::isalnum(static_cast<unsigned char>(s[3])) && s[3] != '-') ||
              (std::strncmp(s, "forward", 7) == 0 && !std::isalnum(static_cast<unsigned char>(s[7])))) {
            sc.ChangeState(JARNEL_PROGRESS_END | JARNEL_PROGRESS_NOT_STATEMENT_START);
          } else if (std::strncmp(s, "else", 4) == 0 || std::strncmp(s, "then", 4) == 0) {
            // A statement starts after these.
            sc.ChangeState(JARNEL_PROGRESS_WORD);
            // The flag is cleared, so in "if x then do:" the "do" is looked up as the first word
            // of a statement.
            sc.SetState(JARNEL_PROGRESS_DEFAULT);
            break;
          } else {
            sc.ChangeState(JARNEL_PROGRESS_WORD | JARNEL_PROGRESS_NOT_STATEMENT_START);
          }
        }
        // The flag comes from sc.state and not from the local copy, because ChangeState may just
        // have set it. A word found in no list leaves it as it was.
        sc.SetState(JARNEL_PROGRESS_DEFAULT | (sc.state & JARNEL_PROGRESS_NOT_STATEMENT_START));
      }
      break;
    case JARNEL_PROGRESS_PREPROCESSOR:
      // The next line begins with the flag clear, as a new statement.
      if (sc.atLineStart)
        sc.SetState(JARNEL_PROGRESS_DEFAULT);
      break;
    case JARNEL_PROGRESS_STRING:
      if (sc.ch == '"')
        sc.ForwardSetState(JARNEL_PROGRESS_DEFAULT | flag);
      break;
    case JARNEL_PROGRESS_CHARACTER:
      if (sc.ch == '\'')
        sc.ForwardSetState(JARNEL_PROGRESS_DEFAULT | flag);
      break;
    default:
      if (IsPrgComment(sc.state)) {
        if (sc.Match('*', '/')) {
          sc.Forward();
          if ((sc.state & 0xf) == JARNEL_PROGRESS_COMMENT1)
            sc.ForwardSetState(JARNEL_PROGRESS_DEFAULT | flag);
          else
            sc.SetState(sc.state - 1);
        } else if (sc.Match('/', '*')) {
          sc.Forward();
          // Nesting deeper than six stays at the sixth depth.
          if ((sc.state & 0xf) < JARNEL_PROGRESS_COMMENT6)
            sc.SetState(sc.state + 1);
        }
      }
      break;
    }

    // Ending a string or comment may have moved past the end of the range, hence the second test.
    if ((sc.state & 0xf) == JARNEL_PROGRESS_DEFAULT && sc.More()) {
      const int mask = sc.state & JARNEL_PROGRESS_NOT_STATEMENT_START;
      if (IsADigit(sc.ch) || (sc.ch == '.' && IsADigit(sc.chNext))) {
        sc.SetState(JARNEL_PROGRESS_NUMBER | JARNEL_PROGRESS_NOT_STATEMENT_START);
      } else if ((sc.ch < 0x80 && (std::isalpha(sc.ch) || sc.ch == '_')) || sc.ch == '@') {
        sc.SetState(JARNEL_PROGRESS_IDENTIFIER | mask);
      } else if (sc.Match('/', '*')) {
        sc.SetState(JARNEL_PROGRESS_COMMENT1 | mask);
        sc.Forward();
      } else if (sc.ch == '"') {
        sc.SetState(JARNEL_PROGRESS_STRING | JARNEL_PROGRESS_NOT_STATEMENT_START);
      } else if (sc.ch == '\'') {
        sc.SetState(JARNEL_PROGRESS_CHARACTER | JARNEL_PROGRESS_NOT_STATEMENT_START);
      } else if (sc.ch == '&' && visibleChars == 0 && mask == 0) {
        sc.SetState(JARNEL_PROGRESS_PREPROCESSOR | JARNEL_PROGRESS_NOT_STATEMENT_START);
        sc.Forward();
        while ((sc.ch == ' ' || sc.ch == '\t') && sc.More())
          sc.Forward();
      } else if ((sc.ch == '.' || sc.ch == ':' || sc.ch == '}') &&
                 (sc.chNext == ' ' || sc.chNext == '\t' || sc.chNext == '\n' || sc.chNext == '\r')) {
        sc.SetState(JARNEL_PROGRESS_DEFAULT);
      } else if (isoperator(sc.ch)) {
        sc.SetState(JARNEL_PROGRESS_OPERATOR | JARNEL_PROGRESS_NOT_STATEMENT_START);
      }
    }

    if (!IsASpace(sc.ch))
      visibleChars++;
  }
  sc.Complete();
}

void FoldPrgDoc(unsigned int startPos, int length, int initStyle, WordList *[], Accessor &styler) {
  const bool foldComment = styler.GetPropertyInt("fold.comment") != 0;
  const bool foldCompact = styler.GetPropertyInt("fold.compact", 1) != 0;
  const unsigned int endPos = startPos + length;
  int visibleChars = 0;
  int lineCurrent = styler.LineFromPosition(static_cast<int>(startPos));
  // The high half of the previous line's level word holds the level that this line starts at, so
  // folding can resume at any line.
  int levelCurrent = lineCurrent > 0 ? styler.LevelAt(lineCurrent - 1) >> 16 : GTK_JARNEL_FOLD_LEVEL_BASE;
  int levelNext = levelCurrent;
  // Lowering the text lets the test for 'e' and 'f' below match keywords in either case.
  char chNext =
      static_cast<char>(std::tolower(static_cast<unsigned char>(styler.SafeGetCharAt(static_cast<int>(startPos)))));
  int styleNext = styler.StyleAt(static_cast<int>(startPos));
  int style = initStyle;
  for (unsigned int i = startPos; i < endPos; i++) {
    const char ch = chNext;
    chNext = static_cast<char>(std::tolower(static_cast<unsigned char>(styler.SafeGetCharAt(static_cast<int>(i) + 1))));
    const int stylePrev = style;
    style = styleNext;
    styleNext = styler.StyleAt(static_cast<int>(i) + 1);
    const bool atEOL = (ch == '\r' && chNext != '\n') || (ch == '\n');
    if (foldComment && IsPrgComment(style)) {
      // All comment depths count as one run here, so a nested comment adds one fold level and not
      // one for each depth.
      if (!IsPrgComment(stylePrev))
        levelNext++;
      else if (!IsPrgComment(styleNext))
        levelNext--;
    } else if ((style & 0xf) == JARNEL_PROGRESS_BLOCK && !std::isalnum(static_cast<unsigned char>(chNext))) {
      levelNext++;
    } else if ((style & 0xf) == JARNEL_PROGRESS_END && (ch == 'e' || ch == 'f')) {
      levelNext--;
    }
    if (atEOL) {
      // The low half is this line's level and the high half the next line's. A line holding just
      // "do:" at the base level stores base and base + 1, and so becomes a fold header.
      int lev = levelCurrent | levelNext << 16;
      if (visibleChars == 0 && foldCompact)
        lev |= GTK_JARNEL_FOLD_LEVEL_WHITEFLAG;
      if (levelCurrent < levelNext)
        lev |= GTK_JARNEL_FOLD_LEVEL_HEADERFLAG;
      if (lev != styler.LevelAt(lineCurrent))
        styler.SetLevel(lineCurrent, lev);
      lineCurrent++;
      levelCurrent = levelNext;
      visibleChars = 0;
    }
    if (!isspacechar(static_cast<unsigned char>(ch)))
      visibleChars++;
  }
}

// The colouriser reads only the first three lists, and by position: general keywords (including
// the closers, "else" and "then"), block words for statement starts, and block words for anywhere.
const char *const prgWordListDesc[] = {"Primary keywords and identifiers", "Secondary keywords and identifiers",
                                       "Documentation comment keywords",   "Unused",
                                       "Global classes and typedefs",      nullptr};

} // namespace

LexerModule lmProgress(83, ColourisePrgDoc, "progress", FoldPrgDoc, prgWordListDesc);
