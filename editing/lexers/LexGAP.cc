// GAP, the computer-algebra language: strings, character literals,
// comments, numbers and identifiers with backslash escapes; folding on
// "function", "do", "if", "repeat" and their closers.
#include <cstring>

#include "CharacterSet.h"
#include "LexAccessor.h"
#include "LexerModule.h"
#include "LineRestart.h"
#include "LineFolder.h"
#include "StyleContext.h"
#include "WordList.h"
#include "gtkjarnel-lexer-styles.h"
#include "gtkjarnelenums.h"

namespace {

// The zero test is needed because strchr also matches the closing zero of its string. Values from
// 0x80 up are refused before the search.
bool IsGAPOperator(int ch) {
  return ch < 0x80 && ch && std::strchr("+-*/^,!.=<>();[]{}:", ch) != nullptr;
}

bool IsLineEnd(int ch) {
  return ch == '\r' || ch == '\n';
}

// Runs a state machine over the range: the switch first ends or relabels the lexeme in progress,
// then the block after it may open the next one on the same character. SetState closes the run
// before the current character, while ChangeState gives the whole open run another style.
void ColouriseGAPDoc(unsigned int startPos, int length, int initStyle, WordList *keywordlists[], Accessor &styler) {
  const WordList &keywords1 = *keywordlists[0];
  const WordList &keywords2 = *keywordlists[1];
  const WordList &keywords3 = *keywordlists[2];
  const WordList &keywords4 = *keywordlists[3];

  // A literal left open at a line end keeps its style over a following line
  // that only continues it, and ends at the next line start, so a restart
  // resumes in the style the line before ends in.  A name runs on over a
  // continued line end and is looked up whole: resume at the logical
  // line's first line.
  BackUpOverContinuations(styler, startPos, length, initStyle);
  StyleContext sc(startPos, length, initStyle, styler);
  for (; sc.More(); sc.Forward()) {
    // An unclosed literal of the line before does not spread.
    if (sc.atLineStart && (sc.state == JARNEL_GAP_STRING || sc.state == JARNEL_GAP_CHAR))
      sc.SetState(sc.state);

    // A backslash at the line end continues the line.
    if (sc.ch == '\\' && IsLineEnd(sc.chNext)) {
      // On a backslash before CR LF the cursor goes to the CR, then to the LF, and the loop's own
      // Forward reaches the next line. The state is left alone, so a name or a string runs on.
      sc.Forward();
      if (sc.ch == '\r' && sc.chNext == '\n')
        sc.Forward();
      continue;
    }

    switch (sc.state) {
    case JARNEL_GAP_OPERATOR:
      sc.SetState(JARNEL_GAP_DEFAULT);
      break;
    case JARNEL_GAP_NUMBER:
      if (IsADigit(sc.ch)) {
        // Still a number.
      } else if (sc.ch == '\\') {
        // "12\3" stays a number, but "12\a" turns out to be a name: Forward steps onto the escaped
        // character and the whole run, digits included, becomes an identifier.
        if (!sc.atLineEnd && !IsADigit(sc.chNext)) {
          sc.Forward();
          sc.ChangeState(JARNEL_GAP_IDENTIFIER);
        }
      } else if ((sc.ch < 0x80 && IsAlphaNumeric(sc.ch)) || sc.ch == '_') {
        // In "2x" the "2" opened a number; the "x" relabels the run from its first digit.
        sc.ChangeState(JARNEL_GAP_IDENTIFIER);
      } else {
        sc.SetState(JARNEL_GAP_DEFAULT);
      }
      break;
    case JARNEL_GAP_IDENTIFIER:
      if (!((sc.ch < 0x80 && IsAlphaNumeric(sc.ch)) || sc.ch == '_' || sc.ch == '$')) {
        if (sc.ch == '\\') {
          // Steps onto the escaped character without testing it, so "a\+b" is one name.
          sc.Forward();
        } else {
          char s[1000];
          // The lists are tried in order and the first hit wins. The run has to be relabelled
          // before SetState closes it.
          sc.GetCurrent(s, sizeof(s));
          if (keywords1.InList(s))
            sc.ChangeState(JARNEL_GAP_KEYWORD);
          else if (keywords2.InList(s))
            sc.ChangeState(JARNEL_GAP_KEYWORD2);
          else if (keywords3.InList(s))
            sc.ChangeState(JARNEL_GAP_KEYWORD3);
          else if (keywords4.InList(s))
            sc.ChangeState(JARNEL_GAP_KEYWORD4);
          sc.SetState(JARNEL_GAP_DEFAULT);
        }
      }
      break;
    case JARNEL_GAP_COMMENT:
      if (sc.atLineEnd)
        sc.SetState(JARNEL_GAP_DEFAULT);
      break;
    case JARNEL_GAP_STRING:
    case JARNEL_GAP_CHAR: {
      const int quote = sc.state == JARNEL_GAP_STRING ? '"' : '\'';
      if (sc.atLineEnd) {
        // Relabels what was read since the last SetState. As that call is repeated at each line
        // start, only this line's part takes the unclosed style.
        sc.ChangeState(JARNEL_GAP_STRINGEOL);
      } else if (sc.ch == '\\') {
        if (sc.chNext == '"' || sc.chNext == '\'' || sc.chNext == '\\')
          sc.Forward();
      } else if (sc.ch == quote) {
        // Takes the closing quote into the literal and moves on, so in "a"+1 the "+" is already
        // under the cursor when the block below runs.
        sc.ForwardSetState(JARNEL_GAP_DEFAULT);
      }
      break;
    }
    case JARNEL_GAP_STRINGEOL:
      if (sc.atLineStart)
        sc.SetState(JARNEL_GAP_DEFAULT);
      break;
    default:
      break;
    }

    // In "x:=1" the ":" ends the name above and opens an operator here in the same turn. An
    // operator run is one character long, since the next turn closes it first.
    if (sc.state == JARNEL_GAP_DEFAULT) {
      if (IsGAPOperator(sc.ch)) {
        sc.SetState(JARNEL_GAP_OPERATOR);
      } else if (IsADigit(sc.ch)) {
        sc.SetState(JARNEL_GAP_NUMBER);
      } else if ((sc.ch < 0x80 && IsAlphaNumeric(sc.ch)) || sc.ch == '_' || sc.ch == '$' || sc.ch == '~' ||
                 sc.ch == '\\') {
        sc.SetState(JARNEL_GAP_IDENTIFIER);
        if (sc.ch == '\\')
          sc.Forward();
      } else if (sc.ch == '#') {
        sc.SetState(JARNEL_GAP_COMMENT);
      } else if (sc.ch == '"') {
        sc.SetState(JARNEL_GAP_STRING);
      } else if (sc.ch == '\'') {
        sc.SetState(JARNEL_GAP_CHAR);
      }
    }
  }
  sc.Complete();
}

// Gives the change of fold depth for a keyword. The four openers pair with "end", "od", "fi" and
// "until"; another word, such as "else", leaves the depth as it is.
int ClassifyFoldPointGAP(const char *s) {
  if (!std::strcmp(s, "function") || !std::strcmp(s, "do") || !std::strcmp(s, "if") || !std::strcmp(s, "repeat"))
    return 1;
  if (!std::strcmp(s, "end") || !std::strcmp(s, "od") || !std::strcmp(s, "fi") || !std::strcmp(s, "until"))
    return -1;
  return 0;
}

// Finds the keywords by their styles, so the range has to be coloured before it is folded.
void FoldGAPDoc(unsigned int startPos, int length, int initStyle, WordList *[], Accessor &styler) {
  const unsigned int endPos = startPos + length;
  LineFolder folder(styler, startPos);
  char chNext = styler[startPos];
  int styleNext = styler.StyleAt(static_cast<int>(startPos));
  int style = initStyle;
  unsigned int lastStart = startPos;
  for (unsigned int i = startPos; i < endPos; i++) {
    const char ch = chNext;
    chNext = styler.SafeGetCharAt(static_cast<int>(i) + 1);
    const int stylePrev = style;
    style = styleNext;
    styleNext = styler.StyleAt(static_cast<int>(i) + 1);

    if (stylePrev != JARNEL_GAP_KEYWORD && style == JARNEL_GAP_KEYWORD)
      lastStart = i;
    // Fires on the last character of the keyword: in "do" the "d" sets lastStart, and at the "o"
    // the style before is already keyword, so s becomes "do".
    if (stylePrev == JARNEL_GAP_KEYWORD && iswordchar(ch) && !iswordchar(chNext)) {
      char s[100];
      unsigned int j = 0;
      for (; j < sizeof(s) - 1 && lastStart + j <= i; j++)
        s[j] = styler[lastStart + j];
      s[j] = '\0';
      const int fold = ClassifyFoldPointGAP(s);
      if (fold > 0)
        folder.Raise();
      else if (fold < 0)
        folder.Lower();
    }

    if (AtFoldLineEnd(ch, chNext))
      folder.EndLine(false);
    folder.See(ch);
  }
  folder.Finish();
}

// The entries follow the indexes of keywordlists in ColouriseGAPDoc, and the null pointer ends
// them.
const char *const GAPWordListDesc[] = {"Keywords 1", "Keywords 2", "Keywords 3 (unused)", "Keywords 4 (unused)",
                                       nullptr};

} // namespace

LexerModule lmGAP(81, ColouriseGAPDoc, "gap", FoldGAPDoc, GAPWordListDesc);
