// PowerBasic source: keywords, identifiers, numbers with "&h", "&b" and "&o"
// forms, strings, "'" and rem comments, "!" and asm lines, "$" and "%"
// constants; folds procedure definitions, each to the next one.  A line's
// level word keeps the level of the lines after it in its high 16 bits.
#include <cstring>

#include "CharacterSet.h"
#include "LexAccessor.h"
#include "LexerModule.h"
#include "StyleContext.h"
#include "WordList.h"
#include "gtkjarnel-lexer-styles.h"
#include "gtkjarnelenums.h"

namespace {

bool IsAsciiAlnum(int ch) {
  return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
}
bool IsDigit(int ch) {
  return ch >= '0' && ch <= '9';
}
// The dot keeps "1.5" one number and "a.b" one word, since numbers, constants and words run on
// until a character fails this test.
bool IsWordChar(int ch) {
  return IsAsciiAlnum(ch) || ch == '.' || ch == '_';
}
// Digits pass here too, so the colouriser has to test for a number before it tests for a word
// start.
bool IsWordStart(int ch) {
  return IsAsciiAlnum(ch) || ch == '_';
}
bool IsTypeChar(int ch) {
  return ch == '%' || ch == '&' || ch == '@' || ch == '!' || ch == '#' || ch == '$' || ch == '?';
}

// Whether the text from pos on reads s (upper case), letters of the text
// taken in either case.
bool MatchUpperCase(Accessor &styler, int pos, const char *s) {
  for (int i = 0; *s; i++, s++) {
    char ch = styler.SafeGetCharAt(pos + i);
    // Codes above 0x60 drop by 0x20, so 'u' (0x75) becomes 'U' (0x55). s must be upper case, as
    // only the document's side is converted.
    if (ch > 0x60)
      ch = static_cast<char>(ch - 0x20);
    if (*s != ch)
      return false;
  }
  return true;
}

// Each character goes through two steps: the switch closes a run that the character ends, then the
// default block may open a new one at that same character.
void ColourisePowerBasicDoc(unsigned int startPos, int length, int initStyle, WordList *keywordlists[],
                            Accessor &styler) {
  const WordList &keywords = *keywordlists[0];

  StyleContext sc(startPos, length, initStyle, styler);
  for (; sc.More(); sc.Forward()) {
    switch (sc.state) {
    case JARNEL_POWERBASIC_KEYWORD:
      // Type characters do not end the run, so the "!" of "x!" stays with the name instead of
      // starting an asm line.
      if (!IsWordChar(sc.ch) && !IsTypeChar(sc.ch)) {
        char s[100];
        // The text is lowered, so the word list has to hold lower-case entries: "Left$" is looked
        // up as "left".
        sc.GetCurrentLowered(s, sizeof(s));
        // Type characters after the name are not part of it.
        for (size_t n = std::strlen(s); n > 1 && IsTypeChar(static_cast<unsigned char>(s[n - 1])); n--)
          s[n - 1] = '\0';
        // The tests for "rem" and "asm" come after this one, so both work only while the word list
        // contains them.
        if (!keywords.InList(s)) {
          sc.ChangeState(JARNEL_POWERBASIC_IDENTIFIER);
          sc.SetState(JARNEL_POWERBASIC_DEFAULT);
        } else if (!std::strcmp(s, "rem")) {
          sc.ChangeState(JARNEL_POWERBASIC_COMMENT);
          // With nothing after "rem" the line is already ending. The run must close now, because
          // the next character seen belongs to the next line and the comment would run on over it.
          if (sc.atLineEnd)
            sc.SetState(JARNEL_POWERBASIC_DEFAULT);
        } else if (!std::strcmp(s, "asm")) {
          sc.ChangeState(JARNEL_POWERBASIC_ASM);
          if (sc.atLineEnd)
            sc.SetState(JARNEL_POWERBASIC_DEFAULT);
        } else {
          sc.SetState(JARNEL_POWERBASIC_DEFAULT);
        }
      }
      break;
    case JARNEL_POWERBASIC_NUMBER:
    case JARNEL_POWERBASIC_CONSTANT:
      if (!IsWordChar(sc.ch))
        sc.SetState(JARNEL_POWERBASIC_DEFAULT);
      break;
    case JARNEL_POWERBASIC_STRING:
      // The closing quote keeps the string style. In "a""b" the second pair's opening quote is
      // then met in the default state and starts a new string at once.
      if (sc.ch == '"')
        sc.ForwardSetState(JARNEL_POWERBASIC_DEFAULT);
      break;
    case JARNEL_POWERBASIC_COMMENT:
    case JARNEL_POWERBASIC_ASM:
      if (sc.atLineEnd)
        sc.SetState(JARNEL_POWERBASIC_DEFAULT);
      break;
    case JARNEL_POWERBASIC_OPERATOR:
      sc.SetState(JARNEL_POWERBASIC_DEFAULT);
      break;
    default:
      break;
    }

    // Not an else of the switch: the character that ended a number, word or operator still has to
    // be styled as the start of whatever follows.
    if (sc.state == JARNEL_POWERBASIC_DEFAULT) {
      if (sc.ch == '\'') {
        sc.SetState(JARNEL_POWERBASIC_COMMENT);
      } else if (sc.ch == '"') {
        sc.SetState(JARNEL_POWERBASIC_STRING);
      } else if (sc.ch == '&' && (sc.chNext == 'b' || sc.chNext == 'B' || sc.chNext == 'h' || sc.chNext == 'H' ||
                                  sc.chNext == 'o' || sc.chNext == 'O')) {
        sc.SetState(JARNEL_POWERBASIC_NUMBER);
      } else if (IsDigit(sc.ch) || (sc.ch == '.' && IsDigit(sc.chNext))) {
        sc.SetState(JARNEL_POWERBASIC_NUMBER);
      } else if (IsWordStart(sc.ch)) {
        // Provisional: the keyword case decides at the word's end whether it becomes an
        // identifier, a comment or an asm line.
        sc.SetState(JARNEL_POWERBASIC_KEYWORD);
      } else if (sc.ch == '$' || sc.ch == '%') {
        sc.SetState(JARNEL_POWERBASIC_CONSTANT);
      } else if (sc.ch == '#') {
        sc.SetState(JARNEL_POWERBASIC_KEYWORD);
      } else if (sc.ch == '!') {
        sc.SetState(JARNEL_POWERBASIC_ASM);
      } else if (isoperator(sc.ch) || sc.ch == '\\') {
        sc.SetState(JARNEL_POWERBASIC_OPERATOR);
      }
    }
  }
  sc.Complete();
}

// The first character of a line opens a procedure when the line starts with
// one of these (any case).
bool StartsProcedure(Accessor &styler, int pos, char ch, char chNext) {
  // The first two letters, raised to upper case, pick the few candidates, so most lines avoid a
  // full comparison.
  const char c = (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 0x20) : ch;
  const char n = (chNext >= 'a' && chNext <= 'z') ? static_cast<char>(chNext - 0x20) : chNext;
  if (c == 'F' && n == 'U')
    return MatchUpperCase(styler, pos, "FUNCTION");
  if (c == 'S' && n == 'U')
    return MatchUpperCase(styler, pos, "SUB");
  if (c == 'S' && n == 'T')
    return MatchUpperCase(styler, pos, "STATIC FUNCTION") || MatchUpperCase(styler, pos, "STATIC SUB");
  if (c == 'C' && n == 'A')
    return MatchUpperCase(styler, pos, "CALLBACK FUNCTION");
  return false;
}

bool StartsMacro(Accessor &styler, int pos, char ch, char chNext) {
  return (ch == 'M' || ch == 'm') && (chNext == 'A' || chNext == 'a') && MatchUpperCase(styler, pos, "MACRO");
}

// Works from the text alone, not the styles. No closing statement is looked for: lines after a
// header stay one level deeper until the next header returns to the base.
void FoldPowerBasicDoc(unsigned int startPos, int length, int, WordList *[], Accessor &styler) {
  const unsigned int endPos = startPos + static_cast<unsigned int>(length);
  int lineCurrent = styler.LineFromPosition(static_cast<int>(startPos));
  int levelCurrent = GTK_JARNEL_FOLD_LEVEL_BASE;
  if (lineCurrent > 0)
    levelCurrent = styler.LevelAt(lineCurrent - 1) >> 16;
  // A previous line with no level stored in its high half gives 0, which is lifted to the base
  // here.
  if (levelCurrent < GTK_JARNEL_FOLD_LEVEL_BASE)
    levelCurrent = GTK_JARNEL_FOLD_LEVEL_BASE;
  int levelNext = levelCurrent;
  // A procedure's line is a header at the base level; its body lies one
  // deeper, the level its high half gives the lines after it.
  const auto setHeader = [&]() {
    levelNext = GTK_JARNEL_FOLD_LEVEL_BASE + 1;
    styler.SetLevel(lineCurrent, levelNext << 16 | GTK_JARNEL_FOLD_LEVEL_BASE | GTK_JARNEL_FOLD_LEVEL_HEADERFLAG);
  };
  bool newLine = true;
  bool mightBeMacro = false;
  bool inComment = false;
  char chNext = styler[static_cast<int>(startPos)];
  for (unsigned int i = startPos; i < endPos; i++) {
    const char ch = chNext;
    chNext = styler.SafeGetCharAt(static_cast<int>(i) + 1);
    // Procedures and macros are tested only at a line's first character.
    if (newLine) {
      newLine = false;
      inComment = false;
      mightBeMacro = false;
      if (StartsProcedure(styler, static_cast<int>(i), ch, chNext)) {
        setHeader();
      } else {
        if (StartsMacro(styler, static_cast<int>(i), ch, chNext))
          mightBeMacro = true;
        // A possible macro gets an ordinary level for now; the line end may overwrite it.
        styler.SetLevel(lineCurrent, levelCurrent | levelNext << 16);
      }
    }
    // "MACRO f = 1" is complete on its line and opens no fold. In "MACRO f ' a = b" the sign is
    // inside a comment, so the fold remains possible.
    if (ch == '=' && !inComment) {
      mightBeMacro = false; // a macro on one line
    } else if (ch == '\'') {
      inComment = true;
    } else if (ch == '\n' || (ch == '\r' && chNext != '\n')) {
      // Must come before lineCurrent and levelCurrent move on: setHeader writes to the line just
      // ended, and its new levelNext has to reach the following line.
      if (ch == '\n' && mightBeMacro)
        setHeader();
      mightBeMacro = false;
      lineCurrent++;
      levelCurrent = levelNext;
      newLine = true;
    }
  }
}

const char *const powerBasicWordListDesc[] = {"Keywords", nullptr};

} // namespace

LexerModule lmPB(51, ColourisePowerBasicDoc, "powerbasic", FoldPowerBasicDoc, powerBasicWordListDesc, 5);
