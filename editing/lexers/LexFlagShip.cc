// FlagShip, an xBase dialect, with C code embedded between "#pragma
// begindump" and "#pragma enddump" styled in a parallel set of styles;
// folds by indentation.
#include <cstring>

#include "CFamily.h"
#include "CharacterSet.h"
#include "LexAccessor.h"
#include "LexerModule.h"
#include "StyleContext.h"
#include "WordList.h"
#include "gtkjarnel-lexer-styles.h"
#include "gtkjarnelenums.h"

namespace {

// Bytes from 0x80 up count as word characters, so a name with accented or multi-byte letters stays
// one identifier.
bool IsFlagShipWordChar(int ch) {
  return ch >= 0x80 || (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_';
}
bool IsDigit(int ch) {
  return ch >= '0' && ch <= '9';
}
bool IsSpaceOrTab(int ch) {
  return ch == ' ' || ch == '\t';
}
bool IsSpace(int ch) {
  return ch == ' ' || (ch >= 0x09 && ch <= 0x0d);
}

// Stops at a line end, which is neither space nor tab, so the look-ahead after "#" stays on the
// directive's line; More() ends it at the end of the range.
void SkipBlanks(StyleContext &sc) {
  while (IsSpaceOrTab(sc.ch) && sc.More())
    sc.Forward();
}

// Each pass first ends the current state in the switch and then, if that leaves a default state,
// starts a new one at the same character. The character that ends one token can therefore begin
// the next. inCode selects between the FlagShip and the C styles in both halves.
void ColouriseFlagShipDoc(unsigned int startPos, int length, int initStyle, WordList *keywordlists[],
                          Accessor &styler) {
  const WordList &keywords = *keywordlists[0];
  const WordList &keywords2 = *keywordlists[1];
  const WordList &keywords3 = *keywordlists[2];
  const WordList &keywords4 = *keywordlists[3];
  const WordList &docKeywords = *keywordlists[4];
  // When on, a directive's style ends at the first blank and embedded C is styled. When off, the
  // style runs on to a comment or the line end, and a whole dump gets the one disabled style.
  const bool stylingWithinPreprocessor = styler.GetPropertyInt("lexer.flagship.styling.within.preprocessor", 1) != 0;
  const CharacterSet setDocKeyword(CharacterSet::setAlpha, "$@\\&<>#{}[]");

  // Relies on the numeric order of the style constants: a start style at or above
  // JARNEL_FLAGSHIP_DISABLEDCODE means that the range begins in C. Renumbering them would break a
  // restart inside a dump.
  bool inCode = initStyle < JARNEL_FLAGSHIP_DISABLEDCODE;
  int visibleChars = 0;
  // The character that ends the current string. An "#include" sets it to '>' in advance, which is
  // what lets a later '<' on that line open a string.
  int closeStringChar = 0;
  int styleBeforeDocKeyword = JARNEL_FLAGSHIP_DEFAULT;

  StyleContext sc(startPos, length, initStyle, styler);
  for (; sc.More(); sc.Forward()) {
    // What a line end resets, also where a token stepped over it.
    if (sc.atLineStart) {
      visibleChars = 0;
      closeStringChar = 0;
    }
    const int defaultStyle = inCode ? JARNEL_FLAGSHIP_DEFAULT : JARNEL_FLAGSHIP_DEFAULT_C;

    switch (sc.state) {
    case JARNEL_FLAGSHIP_COMMENT:
    case JARNEL_FLAGSHIP_COMMENTLINE:
      if (sc.atLineStart)
        sc.SetState(JARNEL_FLAGSHIP_DEFAULT);
      break;
    case JARNEL_FLAGSHIP_COMMENTDOC:
    case JARNEL_FLAGSHIP_COMMENTDOC_C:
      if (sc.Match('*', '/')) {
        // Steps on to the '/' and then past it, so that both characters keep the comment style.
        sc.Forward();
        sc.ForwardSetState(defaultStyle);
      } else if (StartsBlockDocKeyword(sc)) {
        styleBeforeDocKeyword = sc.state;
        sc.SetState(JARNEL_FLAGSHIP_COMMENTDOCKEYWORD);
      }
      break;
    case JARNEL_FLAGSHIP_COMMENTLINEDOC:
    case JARNEL_FLAGSHIP_COMMENTLINEDOC_C:
      if (sc.atLineStart) {
        sc.SetState(defaultStyle);
      } else if (StartsLineDocKeyword(sc)) {
        styleBeforeDocKeyword = sc.state;
        sc.SetState(JARNEL_FLAGSHIP_COMMENTDOCKEYWORD);
      }
      break;
    case JARNEL_FLAGSHIP_COMMENTDOCKEYWORD:
      if ((styleBeforeDocKeyword == JARNEL_FLAGSHIP_COMMENTDOC ||
           styleBeforeDocKeyword == JARNEL_FLAGSHIP_COMMENTDOC_C) &&
          sc.Match('*', '/')) {
        sc.ChangeState(JARNEL_FLAGSHIP_COMMENTDOCKEYWORDERROR);
        sc.Forward();
        sc.ForwardSetState(defaultStyle);
      } else if (!setDocKeyword.Contains(sc.ch)) {
        char s[64];
        sc.GetCurrentLowered(s, sizeof(s));
        // s + 1 drops the character that introduces the keyword. White space must follow as well,
        // so "@param," is an error even when "param" is listed.
        if (!IsASpace(sc.ch) || !docKeywords.InList(s + 1))
          sc.ChangeState(JARNEL_FLAGSHIP_COMMENTDOCKEYWORDERROR);
        sc.SetState(styleBeforeDocKeyword);
      }
      break;
    case JARNEL_FLAGSHIP_NUMBER:
      // A dot needs a digit after it: "1.5" is one number, while "1.and." ends at the dot and
      // leaves ".and." to be matched as a word operator in the same pass.
      if (!IsFlagShipWordChar(sc.ch) && !(sc.ch == '.' && IsDigit(sc.chNext)))
        sc.SetState(JARNEL_FLAGSHIP_DEFAULT);
      break;
    case JARNEL_FLAGSHIP_NUMBER_C:
      if (!IsFlagShipWordChar(sc.ch) && sc.ch != '.')
        sc.SetState(JARNEL_FLAGSHIP_DEFAULT_C);
      break;
    case JARNEL_FLAGSHIP_CONSTANT:
      if (!IsFlagShipWordChar(sc.ch))
        sc.SetState(JARNEL_FLAGSHIP_DEFAULT);
      break;
    case JARNEL_FLAGSHIP_STRING:
    case JARNEL_FLAGSHIP_STRING_C:
      if (sc.ch == closeStringChar) {
        sc.ForwardSetState(defaultStyle);
      } else if (sc.atLineEnd) {
        // Recolours the whole unclosed string from its quote on. The state ends at the next line
        // start, so a missing quote affects one line.
        sc.ChangeState(inCode ? JARNEL_FLAGSHIP_STRINGEOL : JARNEL_FLAGSHIP_STRINGEOL_C);
      }
      break;
    case JARNEL_FLAGSHIP_STRINGEOL:
    case JARNEL_FLAGSHIP_STRINGEOL_C:
      if (sc.atLineStart)
        sc.SetState(defaultStyle);
      break;
    case JARNEL_FLAGSHIP_DATE:
      if (sc.ch == '}') {
        sc.ForwardSetState(JARNEL_FLAGSHIP_DEFAULT);
      } else if (sc.atLineEnd) {
        sc.ChangeState(JARNEL_FLAGSHIP_STRINGEOL);
      }
      break;
    case JARNEL_FLAGSHIP_PREPROCESSOR:
    case JARNEL_FLAGSHIP_PREPROCESSOR_C:
      if (sc.atLineEnd) {
        // A directive whose line ends in ";" goes on on the next line.
        if (sc.chPrev != ';' && sc.GetRelative(-2) != ';')
          sc.SetState(defaultStyle);
      } else if (stylingWithinPreprocessor) {
        if (IsSpaceOrTab(sc.ch))
          sc.SetState(defaultStyle);
      } else if (sc.Match('/', '*') || sc.Match('/', '/') || sc.Match('&', '&')) {
        sc.SetState(defaultStyle);
      }
      break;
    case JARNEL_FLAGSHIP_OPERATOR:
    case JARNEL_FLAGSHIP_WORDOPERATOR:
    case JARNEL_FLAGSHIP_OPERATOR_C:
      // A word operator was already stepped to its last character when it started, so every
      // operator can end at the next character.
      sc.SetState(defaultStyle);
      break;
    case JARNEL_FLAGSHIP_IDENTIFIER:
    case JARNEL_FLAGSHIP_IDENTIFIER_C:
      if (!IsFlagShipWordChar(sc.ch)) {
        char s[64];
        sc.GetCurrentLowered(s, sizeof(s));
        // The lookup uses the lower-case word, and the first list that holds it decides. The third
        // and fourth lists apply to FlagShip code alone.
        if (keywords.InList(s))
          sc.ChangeState(inCode ? JARNEL_FLAGSHIP_KEYWORD : JARNEL_FLAGSHIP_KEYWORD_C);
        else if (keywords2.InList(s))
          sc.ChangeState(inCode ? JARNEL_FLAGSHIP_KEYWORD2 : JARNEL_FLAGSHIP_KEYWORD2_C);
        else if (inCode && keywords3.InList(s))
          sc.ChangeState(JARNEL_FLAGSHIP_KEYWORD3);
        else if (inCode && keywords4.InList(s))
          sc.ChangeState(JARNEL_FLAGSHIP_KEYWORD4);
        sc.SetState(defaultStyle);
      }
      break;
    case JARNEL_FLAGSHIP_DISABLEDCODE:
      if (sc.ch == '#' && visibleChars == 0) {
        // Closes the run before the '#', so that the ChangeState calls below recolour no more than
        // the directive read so far.
        sc.SetState(inCode ? JARNEL_FLAGSHIP_PREPROCESSOR : JARNEL_FLAGSHIP_PREPROCESSOR_C);
        sc.Forward();
        SkipBlanks(sc);
        if (sc.MatchIgnoreCase("pragma")) {
          sc.Forward(6);
          SkipBlanks(sc);
          if (sc.MatchIgnoreCase("enddump") || sc.MatchIgnoreCase("__endtext")) {
            sc.ChangeState(JARNEL_FLAGSHIP_DISABLEDCODE);
            // Goes to the last letter: "enddump" has seven, so six steps, and "__endtext" has
            // nine, so eight. ForwardSetState then leaves the word.
            sc.Forward(sc.ch == '_' ? 8 : 6);
            sc.ForwardSetState(JARNEL_FLAGSHIP_DEFAULT);
            inCode = true;
            break;
          }
        }
        sc.ChangeState(JARNEL_FLAGSHIP_DISABLEDCODE);
      }
      break;
    default:
      break;
    }

    // Worked out again because the switch may just have left a dump and changed inCode.
    const int newDefault = inCode ? JARNEL_FLAGSHIP_DEFAULT : JARNEL_FLAGSHIP_DEFAULT_C;
    if (sc.state == JARNEL_FLAGSHIP_DEFAULT || sc.state == JARNEL_FLAGSHIP_DEFAULT_C) {
      // The dotted words are tested before numbers and operators, which would otherwise take the
      // dot. Forward(4) lands on the closing dot, and the loop's own step moves off it.
      if (inCode && (sc.MatchIgnoreCase(".and.") || sc.MatchIgnoreCase(".not."))) {
        sc.SetState(JARNEL_FLAGSHIP_WORDOPERATOR);
        sc.Forward(4);
      } else if (inCode && sc.MatchIgnoreCase(".or.")) {
        sc.SetState(JARNEL_FLAGSHIP_WORDOPERATOR);
        sc.Forward(3);
      } else if (inCode && (sc.MatchIgnoreCase(".t.") || sc.MatchIgnoreCase(".f.") ||
                            (sc.MatchIgnoreCase("nil") && !IsFlagShipWordChar(sc.GetRelative(3))))) {
        sc.SetState(JARNEL_FLAGSHIP_CONSTANT);
        sc.Forward(2);
      } else if (sc.Match('/', '*')) {
        sc.SetState(inCode ? JARNEL_FLAGSHIP_COMMENTDOC : JARNEL_FLAGSHIP_COMMENTDOC_C);
        sc.Forward();
      } else if (sc.Match('/', '/')) {
        sc.SetState(inCode ? JARNEL_FLAGSHIP_COMMENTLINEDOC : JARNEL_FLAGSHIP_COMMENTLINEDOC_C);
        sc.Forward();
      } else if (inCode && sc.Match('&', '&')) {
        sc.SetState(JARNEL_FLAGSHIP_COMMENTLINE);
        sc.Forward();
      } else if (inCode && sc.ch == '*' && visibleChars == 0) {
        sc.SetState(JARNEL_FLAGSHIP_COMMENT);
      } else if (sc.ch == '"' || sc.ch == '\'') {
        sc.SetState(inCode ? JARNEL_FLAGSHIP_STRING : JARNEL_FLAGSHIP_STRING_C);
        closeStringChar = sc.ch;
      } else if (closeStringChar == '>' && sc.ch == '<') {
        sc.SetState(inCode ? JARNEL_FLAGSHIP_STRING : JARNEL_FLAGSHIP_STRING_C);
      } else if (sc.ch == '#' && visibleChars == 0) {
        sc.SetState(inCode ? JARNEL_FLAGSHIP_PREPROCESSOR : JARNEL_FLAGSHIP_PREPROCESSOR_C);
        sc.Forward();
        // Blanks in "#  include" are passed here, because the next pass would take a blank as the
        // end of the directive.
        SkipBlanks(sc);
        if (sc.atLineEnd) {
          sc.SetState(newDefault);
        } else if (sc.MatchIgnoreCase("include")) {
          if (stylingWithinPreprocessor)
            closeStringChar = '>';
        } else if (sc.MatchIgnoreCase("pragma")) {
          sc.Forward(6);
          SkipBlanks(sc);
          if (sc.MatchIgnoreCase("begindump") || sc.MatchIgnoreCase("__cstream")) {
            inCode = false;
            if (stylingWithinPreprocessor) {
              sc.SetState(JARNEL_FLAGSHIP_DISABLEDCODE);
              sc.Forward(8);
              sc.ForwardSetState(JARNEL_FLAGSHIP_DEFAULT_C);
            } else {
              sc.SetState(JARNEL_FLAGSHIP_DISABLEDCODE);
            }
          } else if (sc.MatchIgnoreCase("enddump") || sc.MatchIgnoreCase("__endtext")) {
            inCode = true;
            sc.SetState(JARNEL_FLAGSHIP_DISABLEDCODE);
            sc.Forward(sc.ch == '_' ? 8 : 6);
            sc.ForwardSetState(JARNEL_FLAGSHIP_DEFAULT);
          } else if (sc.atLineEnd) {
            sc.SetState(newDefault);
          }
        }
      } else if (inCode && sc.ch == '{') {
        // For "{ ^2001-01-31}" p becomes 1 and GetRelative(2) is '^', so a date starts; in "{ a"
        // the brace is an operator. The bound keeps the scan inside the range.
        int p = 0;
        while (IsSpaceOrTab(sc.GetRelative(p + 1)) && sc.currentPos + p + 1 < startPos + length)
          p++;
        sc.SetState(sc.GetRelative(p + 1) == '^' ? JARNEL_FLAGSHIP_DATE : JARNEL_FLAGSHIP_OPERATOR);
      } else if (IsDigit(sc.ch) || (sc.ch == '.' && IsDigit(sc.chNext))) {
        sc.SetState(inCode ? JARNEL_FLAGSHIP_NUMBER : JARNEL_FLAGSHIP_NUMBER_C);
      } else if (IsFlagShipWordChar(sc.ch)) {
        sc.SetState(inCode ? JARNEL_FLAGSHIP_IDENTIFIER : JARNEL_FLAGSHIP_IDENTIFIER_C);
      } else if (isoperator(sc.ch) || (inCode && sc.ch == '@')) {
        sc.SetState(inCode ? JARNEL_FLAGSHIP_OPERATOR : JARNEL_FLAGSHIP_OPERATOR_C);
      }
    }

    if (sc.atLineEnd) {
      visibleChars = 0;
      closeStringChar = 0;
    } else if (!IsSpace(sc.ch)) {
      visibleChars++;
    }
  }
  sc.Complete();
}

void FoldFlagShipDoc(unsigned int startPos, int length, int, WordList *[], Accessor &styler) {
  FoldByIndentation(startPos, length, styler, nullptr);
  // The last line of the range also gets its level when no line end ends it.
  const int lastPos = static_cast<int>(startPos) + length - 1;
  if (length > 0 && styler.SafeGetCharAt(lastPos) != '\n' && styler.SafeGetCharAt(lastPos) != '\r') {
    const int line = styler.LineFromPosition(lastPos);
    int spaceFlags = 0;
    styler.SetLevel(line, styler.IndentAmount(line, &spaceFlags, nullptr));
  }
}

// The order follows the indexes 0 to 4 that ColouriseFlagShipDoc reads from keywordlists.
const char *const FSWordListDesc[] = {"Keywords Commands", "Std Library Functions", "Procedure, return, exit",
                                      "Class (oop)",       "Doxygen keywords",      nullptr};

} // namespace

LexerModule lmFlagShip(73, ColouriseFlagShipDoc, "flagship", FoldFlagShipDoc, FSWordListDesc, 5);
