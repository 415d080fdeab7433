// R scripts: comments, numbers, strings in both quotes, "%...%" infix
// operators and three word lists; brace folding.
#include "CharacterSet.h"
#include "LexAccessor.h"
#include "LexerModule.h"
#include "LineFolder.h"
#include "StyleContext.h"
#include "WordList.h"
#include "gtkjarnel-lexer-styles.h"
#include "gtkjarnelenums.h"

namespace {

// The range test comes first so that IsAlphaNumeric sees ASCII values alone. The dot is accepted
// here but not at a word's start, so "data.frame" is one identifier.
bool IsAWordChar(int ch) {
  return ch >= 0 && ch < 0x80 && (IsAlphaNumeric(ch) || ch == '.' || ch == '_');
}

// Digits pass this test too, so the colouriser has to try for a number before it tries for a word.
bool IsAWordStart(int ch) {
  return ch >= 0 && ch < 0x80 && (IsAlphaNumeric(ch) || ch == '_');
}

bool IsAnOperator(int ch) {
  switch (ch) {
  case '-':
  case '+':
  case '!':
  case '~':
  case '?':
  case ':':
  case '*':
  case '/':
  case '^':
  case '<':
  case '>':
  case '=':
  case '&':
  case '|':
  case '$':
  case '(':
  case ')':
  case '}':
  case '{':
  case '[':
  case ']':
    return true;
  default:
    return false;
  }
}

// Each step of the loop works in two stages: the first may end the running token, the second may
// start a new one on the same character. That order lets tokens touch, as in "x+1", without losing
// a character between them.
void ColouriseRDoc(unsigned int startPos, int length, int initStyle, WordList *keywordlists[], Accessor &styler) {
  const WordList &keywords = *keywordlists[0];
  const WordList &keywords2 = *keywordlists[1];
  const WordList &keywords3 = *keywordlists[2];

  // An infix operator left open ended with its line.
  if (initStyle == JARNEL_R_INFIXEOL)
    initStyle = JARNEL_R_DEFAULT;

  StyleContext sc(startPos, length, initStyle, styler);

  for (; sc.More(); sc.Forward()) {
    // Setting the same state again closes the run at the line start and opens another in the same
    // style.
    if (sc.atLineStart && sc.state == JARNEL_R_STRING)
      sc.SetState(JARNEL_R_STRING);

    if (sc.state == JARNEL_R_OPERATOR) {
      sc.SetState(JARNEL_R_DEFAULT);
    } else if (sc.state == JARNEL_R_NUMBER) {
      // A dot stays in the number when a digit follows: "1.5" is one run, while in "1:3" the colon
      // ends the first number.
      if (!IsADigit(sc.ch) && !(sc.ch == '.' && IsADigit(sc.chNext)))
        sc.SetState(JARNEL_R_DEFAULT);
    } else if (sc.state == JARNEL_R_IDENTIFIER) {
      if (!IsAWordChar(sc.ch)) {
        char s[100];
        sc.GetCurrent(s, sizeof(s));
        // The lists are tried in order, so a word found in two of them takes the style of the
        // earlier one.
        if (keywords.InList(s))
          sc.ChangeState(JARNEL_R_KWORD);
        else if (keywords2.InList(s))
          sc.ChangeState(JARNEL_R_BASEKWORD);
        else if (keywords3.InList(s))
          sc.ChangeState(JARNEL_R_OTHERKWORD);
        // ChangeState relabels the run still open and SetState then closes it, so this has to come
        // after the list lookup.
        sc.SetState(JARNEL_R_DEFAULT);
      }
    } else if (sc.state == JARNEL_R_COMMENT) {
      if (sc.ch == '\r' || sc.ch == '\n')
        sc.SetState(JARNEL_R_DEFAULT);
    } else if (sc.state == JARNEL_R_STRING || sc.state == JARNEL_R_STRING2) {
      const int quote = sc.state == JARNEL_R_STRING ? '"' : '\'';
      if (sc.ch == '\\') {
        // Stepping onto the escaped character hides it from the quote test. In "a\\" the second
        // backslash is consumed here, so the quote after it still closes the string.
        if (sc.chNext == '"' || sc.chNext == '\'' || sc.chNext == '\\')
          sc.Forward();
      } else if (sc.ch == quote) {
        // The closing quote is consumed with the string, and the character after it is examined
        // below in this same step.
        sc.ForwardSetState(JARNEL_R_DEFAULT);
      }
    } else if (sc.state == JARNEL_R_INFIX) {
      if (sc.ch == '%') {
        sc.ForwardSetState(JARNEL_R_DEFAULT);
      } else if (sc.atLineEnd) {
        // With no closing "%" on the line, the whole run is relabelled, from the opening "%"
        // through the line end.
        sc.ChangeState(JARNEL_R_INFIXEOL);
        sc.ForwardSetState(JARNEL_R_DEFAULT);
      }
    }

    if (sc.state == JARNEL_R_DEFAULT) {
      if (IsADigit(sc.ch) || (sc.ch == '.' && IsADigit(sc.chNext))) {
        sc.SetState(JARNEL_R_NUMBER);
      } else if (IsAWordStart(sc.ch)) {
        sc.SetState(JARNEL_R_IDENTIFIER);
      } else if (sc.ch == '#') {
        sc.SetState(JARNEL_R_COMMENT);
      } else if (sc.ch == '"') {
        sc.SetState(JARNEL_R_STRING);
      } else if (sc.ch == '%') {
        sc.SetState(JARNEL_R_INFIX);
      } else if (sc.ch == '\'') {
        sc.SetState(JARNEL_R_STRING2);
      } else if (IsAnOperator(sc.ch)) {
        sc.SetState(JARNEL_R_OPERATOR);
      }
    }
  }
  sc.Complete();
}

// Each line's level word keeps the level of the following line in its high
// half, so folding can resume from any line start.
void FoldRDoc(unsigned int startPos, int length, int, WordList *[], Accessor &styler) {
  const bool foldCompact = styler.GetPropertyInt("fold.compact", 1) != 0;
  const bool foldAtElse = styler.GetPropertyInt("fold.at.else", 0) != 0;
  const unsigned int endPos = startPos + length;
  SplitLineFolder folder(styler, startPos);
  char chNext = styler[startPos];
  int styleNext = styler.StyleAt(startPos);
  for (unsigned int i = startPos; i < endPos; i++) {
    const char ch = chNext;
    chNext = styler.SafeGetCharAt(i + 1);
    const int style = styleNext;
    styleNext = styler.StyleAt(i + 1);
    const bool atEOL = AtFoldLineEnd(ch, chNext);
    // Braces count when they are styled as operators, so a brace inside a string or comment leaves
    // the fold level alone. The styles must therefore be written before folding runs.
    if (style == JARNEL_R_OPERATOR) {
      if (ch == '{')
        folder.OpenBrace();
      else if (ch == '}')
        folder.Lower();
    }
    if (atEOL)
      folder.EndLine(foldCompact, foldAtElse);
    folder.See(static_cast<unsigned char>(ch));
  }
}

// The order follows the list indexes: the first three describe the lists that the colouriser reads
// as 0, 1 and 2.
const char *const rWordListDesc[] = {
    "Language Keywords", "Base / Default package function", "Other Package Functions", "Unused", "Unused", nullptr};

} // namespace

LexerModule lmR(86, ColouriseRDoc, "r", FoldRDoc, rWordListDesc);
