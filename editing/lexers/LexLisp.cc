// Lisp source: comments, block comments, strings, symbols and keywords,
// numbers, brackets and quotes, and the "#" reader-macro forms; folding on
// brackets.
#include "CharacterSet.h"
#include "LexAccessor.h"
#include "LexerModule.h"
#include "LineFolder.h"
#include "WordList.h"
#include "gtkjarnel-lexer-styles.h"
#include "gtkjarnelenums.h"

namespace {

bool IsLispOperator(int ch) {
  if (ch < 0x80 && IsAlphaNumeric(ch))
    return false;
  return ch == '\'' || ch == '`' || ch == '(' || ch == ')' || ch == '[' || ch == ']' || ch == '{' || ch == '}';
}

// Despite the name, this tests every character of a word, not just the first. Digits, ":" and "#"
// pass, while blanks, quotes, brackets, ";" and bytes from 0x80 up end the word.
bool IsLispWordStart(int ch) {
  return ch >= 0 && ch < 0x80 && ch != ';' && !isspacechar(ch) && !IsLispOperator(ch) && ch != '"';
}

void ClassifyWordLisp(unsigned int start, unsigned int end, const WordList &keywords, const WordList &keywords_kw,
                      Accessor &styler) {
  // Stays true while the word has nothing but digits and dots: "3.14" is a number, "-5" is not.
  bool digitFlag = true;
  char s[100];
  unsigned int i = 0;
  // Both ends are inclusive, hence the + 1. At most 99 characters are copied, leaving room for the
  // zero. A longer word is judged by that part but coloured in full.
  for (; i < end - start + 1 && i < 99; i++) {
    s[i] = styler[start + i];
    if (!IsADigit(static_cast<unsigned char>(s[i])) && s[i] != '.')
      digitFlag = false;
  }
  s[i] = '\0';
  // The first match wins, so a listed word keeps its list's colour even if it is wrapped in "*" or
  // "+". An unlisted "*print*" or "+limit+" is special.
  int chAttr = JARNEL_LISP_IDENTIFIER;
  if (digitFlag)
    chAttr = JARNEL_LISP_NUMBER;
  else if (keywords.InList(s))
    chAttr = JARNEL_LISP_KEYWORD;
  else if (keywords_kw.InList(s))
    chAttr = JARNEL_LISP_KEYWORD_KW;
  else if (i > 0 && ((s[0] == '*' && s[i - 1] == '*') || (s[0] == '+' && s[i - 1] == '+')))
    chAttr = JARNEL_LISP_SPECIAL;
  styler.ColourTo(end, chAttr);
}

void ColouriseLispDoc(unsigned int startPos, int length, int initStyle, WordList *keywordlists[], Accessor &styler) {
  const WordList &keywords = *keywordlists[0];
  const WordList &keywords_kw = *keywordlists[1];

  styler.StartAt(startPos);
  int state = initStyle;
  // The number base that the digits of a "#" form must fit, or -1 when any word character will do.
  int radix = -1;
  char chNext = styler[startPos];
  const unsigned int lengthDoc = startPos + length;
  styler.StartSegment(startPos);

  // The quote or bracket at i: an operator; a quote before a name makes the
  // name a symbol.
  auto operatorAt = [&](unsigned int i, char ch) {
    // Callers reach this with the state at default, because brackets and quotes end a word. If no
    // symbol follows, that default state simply stays. chNext is captured by reference and is the
    // character after i.
    styler.ColourTo(i - 1, state);
    styler.ColourTo(i, JARNEL_LISP_OPERATOR);
    if (ch == '\'' && IsLispWordStart(static_cast<unsigned char>(chNext)))
      state = JARNEL_LISP_SYMBOL;
  };

  for (unsigned int i = startPos; i < lengthDoc; i++) {
    const char ch = chNext;
    chNext = styler.SafeGetCharAt(i + 1);
    const bool atEOL = (ch == '\r' && chNext != '\n') || (ch == '\n');
    const int uch = static_cast<unsigned char>(ch);

    if (styler.IsLeadByte(ch)) {
      // Skips the second byte as well, and loads the character after the pair for the next turn.
      chNext = styler.SafeGetCharAt(i + 2);
      i += 1;
      continue;
    }

    if (state == JARNEL_LISP_DEFAULT) {
      // "#" and ":" are tested ahead of the general word test because they pass it themselves and
      // would otherwise start plain identifiers.
      if (ch == '#') {
        styler.ColourTo(i - 1, state);
        // Clears the base left by an earlier form, so the digits allowed after "#b" do not limit a
        // later "#'name".
        radix = -1;
        state = JARNEL_LISP_MACRO_DISPATCH;
      } else if (ch == ':' && IsLispWordStart(static_cast<unsigned char>(chNext))) {
        styler.ColourTo(i - 1, state);
        state = JARNEL_LISP_SYMBOL;
      } else if (IsLispWordStart(uch)) {
        styler.ColourTo(i - 1, state);
        state = JARNEL_LISP_IDENTIFIER;
      } else if (ch == ';') {
        styler.ColourTo(i - 1, state);
        state = JARNEL_LISP_COMMENT;
      } else if (IsLispOperator(uch) || ch == '\'') {
        operatorAt(i, ch);
      } else if (ch == '"') {
        styler.ColourTo(i - 1, state);
        state = JARNEL_LISP_STRING;
      }
    } else if (state == JARNEL_LISP_IDENTIFIER || state == JARNEL_LISP_SYMBOL) {
      if (!IsLispWordStart(uch)) {
        // An identifier is looked up once its end is known, while a symbol is coloured without
        // consulting the lists.
        if (state == JARNEL_LISP_IDENTIFIER)
          ClassifyWordLisp(styler.GetStartSegment(), i - 1, keywords, keywords_kw, styler);
        else
          styler.ColourTo(i - 1, state);
        state = JARNEL_LISP_DEFAULT;
      }
      if (IsLispOperator(uch) || ch == '\'')
        operatorAt(i, ch);
    } else if (state == JARNEL_LISP_MACRO_DISPATCH) {
      if (!IsADigit(uch)) {
        // The distance from the "#" is 1 right after it and larger once digits have come between:
        // at the "a" of "#12a" it is 3.
        if (ch != 'r' && ch != 'R' && (i - styler.GetStartSegment()) > 1) {
          // "#" and digits: styled with what follows.
          state = JARNEL_LISP_DEFAULT;
        } else {
          switch (ch) {
          case '|':
            // Nothing is coloured yet in most of these cases: the piece still starts at the "#",
            // which therefore gets the colour of whatever the form turns out to be.
            state = JARNEL_LISP_MULTI_COMMENT;
            break;
          case 'o':
          case 'O':
            radix = 8;
            state = JARNEL_LISP_MACRO;
            break;
          case 'x':
          case 'X':
            radix = 16;
            state = JARNEL_LISP_MACRO;
            break;
          case 'b':
          case 'B':
            radix = 2;
            state = JARNEL_LISP_MACRO;
            break;
          case '\\':
            state = JARNEL_LISP_CHARACTER;
            break;
          case ':':
          case '-':
          case '+':
            state = JARNEL_LISP_MACRO;
            break;
          case '\'':
            if (IsLispWordStart(static_cast<unsigned char>(chNext))) {
              // "#'car" becomes one special piece, from the "#" to the end of the name.
              state = JARNEL_LISP_SPECIAL;
            } else {
              styler.ColourTo(i - 1, JARNEL_LISP_DEFAULT);
              styler.ColourTo(i, JARNEL_LISP_OPERATOR);
              state = JARNEL_LISP_DEFAULT;
            }
            break;
          default:
            if (IsLispOperator(uch)) {
              // In "#(" the bracket needs the operator style, since folding counts brackets of
              // that style alone.
              styler.ColourTo(i - 1, JARNEL_LISP_DEFAULT);
              styler.ColourTo(i, JARNEL_LISP_OPERATOR);
            }
            state = JARNEL_LISP_DEFAULT;
            break;
          }
        }
      }
    } else if (state == JARNEL_LISP_MACRO) {
      // The first character after the prefix decides. For "#x1F" the base is 16, so "1" passes and
      // the form is special. For "#:name" the base is -1 and a word character is enough.
      if (IsLispWordStart(uch) && (radix == -1 || IsADigit(uch, radix)))
        state = JARNEL_LISP_SPECIAL;
      else
        state = JARNEL_LISP_DEFAULT;
    } else if (state == JARNEL_LISP_CHARACTER) {
      if (IsLispOperator(uch)) {
        // A bracket or quote after "#\" is complete as a single character. Coloured as special,
        // "#\(" does not upset the folding.
        styler.ColourTo(i, JARNEL_LISP_SPECIAL);
        state = JARNEL_LISP_DEFAULT;
      } else if (IsLispWordStart(uch)) {
        styler.ColourTo(i, JARNEL_LISP_SPECIAL);
        // More word characters may follow, so "#\newline" is special as a whole.
        state = JARNEL_LISP_SPECIAL;
      } else {
        state = JARNEL_LISP_DEFAULT;
      }
    } else if (state == JARNEL_LISP_SPECIAL) {
      // With a base set, the form also ends at the first character that is no digit in it: "#b10"
      // stops before a "2".
      if (!IsLispWordStart(uch) || (radix != -1 && !IsADigit(uch, radix))) {
        styler.ColourTo(i - 1, state);
        state = JARNEL_LISP_DEFAULT;
      }
      if (IsLispOperator(uch) || ch == '\'')
        operatorAt(i, ch);
    } else if (state == JARNEL_LISP_COMMENT) {
      if (atEOL) {
        styler.ColourTo(i - 1, state);
        state = JARNEL_LISP_DEFAULT;
      }
    } else if (state == JARNEL_LISP_MULTI_COMMENT) {
      if (ch == '|' && chNext == '#') {
        // Takes in the "#" of the closing "|#", which would otherwise start a new "#" form.
        i++;
        chNext = styler.SafeGetCharAt(i + 1);
        styler.ColourTo(i, state);
        state = JARNEL_LISP_DEFAULT;
      }
    } else if (state == JARNEL_LISP_STRING) {
      if (ch == '\\') {
        // Steps over the escaped character, so an escaped quote does not end the string, and in
        // "\\" the second backslash does not escape what follows.
        if (chNext == '"' || chNext == '\'' || chNext == '\\') {
          i++;
          chNext = styler.SafeGetCharAt(i + 1);
        }
      } else if (ch == '"') {
        styler.ColourTo(i, state);
        state = JARNEL_LISP_DEFAULT;
      }
    }
  }
  // Closes the token left open by the loop in its current state. Strings and block comments have
  // no line-end test, so they can run on into the next range through initStyle.
  styler.ColourTo(lengthDoc - 1, state);
}

// A line's level is the level at its start.
void FoldLispDoc(unsigned int startPos, int length, int, WordList *[], Accessor &styler) {
  const unsigned int lengthDoc = startPos + length;
  LineFolder folder(styler, startPos);
  char chNext = styler[startPos];
  int styleNext = styler.StyleAt(startPos);
  for (unsigned int i = startPos; i < lengthDoc; i++) {
    const char ch = chNext;
    chNext = styler.SafeGetCharAt(i + 1);
    const int style = styleNext;
    styleNext = styler.StyleAt(i + 1);
    // Relies on finished styles, so colouring has to come first. Brackets in strings, comments and
    // "#\(" carry other styles and do not change the level.
    if (style == JARNEL_LISP_OPERATOR) {
      if (ch == '(' || ch == '[' || ch == '{')
        folder.Raise();
      else if (ch == ')' || ch == ']' || ch == '}')
        folder.Lower();
    }
    if (AtFoldLineEnd(ch, chNext))
      folder.EndLine(true);
    else
      folder.See(static_cast<unsigned char>(ch));
  }
  folder.Finish();
}

// In the order of the lists in ColouriseLispDoc: index 0, then index 1.
const char *const lispWordListDesc[] = {"Functions and special operators", "Keywords", nullptr};

} // namespace

LexerModule lmLISP(21, ColouriseLispDoc, "lisp", FoldLispDoc, lispWordListDesc);
