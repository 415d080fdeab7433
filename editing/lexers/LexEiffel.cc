// Eiffel source: "--" comments, strings and character literals with "%"
// escapes, numbers, keywords, identifiers and operators.  Two modules share
// the colouriser: "eiffel" folds by indentation, "eiffelkw" by block
// keywords.
#include <cctype>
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

bool IsEiffelOperator(int ch) {
  return ch == '*' || ch == '/' || ch == '\\' || ch == '-' || ch == '+' || ch == '(' || ch == ')' || ch == '=' ||
         ch == '{' || ch == '}' || ch == '~' || ch == '[' || ch == ']' || ch == ';' || ch == '<' || ch == '>' ||
         ch == ',' || ch == '.' || ch == '^' || ch == '%' || ch == ':' || ch == '!' || ch == '?' || ch == '@';
}

// The bound of 0x80 keeps bytes of accented letters and other non-ASCII text out of words; they
// end a word or number that is in progress.
bool IsEiffelWord(int ch) {
  return ch < 0x80 && (std::isalnum(ch) || ch == '_');
}

// Each pass of the loop has two steps: the first may end the current token at sc.ch, the second
// may start a new one at that same character. Words are styled as keywords while they are read and
// become identifiers only at their end, if the list does not hold them.
void ColouriseEiffelDoc(unsigned int startPos, int length, int initStyle, WordList *keywordlists[], Accessor &styler) {
  const WordList &keywords = *keywordlists[0];
  StyleContext sc(startPos, length, initStyle, styler);
  for (; sc.More(); sc.Forward()) {
    if (sc.state == JARNEL_EIFFEL_STRINGEOL) {
      if (sc.ch != '\r' && sc.ch != '\n')
        sc.SetState(JARNEL_EIFFEL_DEFAULT);
    } else if (sc.state == JARNEL_EIFFEL_OPERATOR) {
      // An operator token is one character long, so ":=" is styled as two operators in a row.
      sc.SetState(JARNEL_EIFFEL_DEFAULT);
    } else if (sc.state == JARNEL_EIFFEL_WORD) {
      if (!IsEiffelWord(sc.ch)) {
        char s[100];
        // The text is lowered before the lookup, so "Class" and "CLASS" both match a list entry
        // "class". Entries therefore have to be in lower case.
        sc.GetCurrentLowered(s, sizeof(s));
        if (!keywords.InList(s))
          sc.ChangeState(JARNEL_EIFFEL_IDENTIFIER);
        sc.SetState(JARNEL_EIFFEL_DEFAULT);
      }
    } else if (sc.state == JARNEL_EIFFEL_NUMBER) {
      if (!IsEiffelWord(sc.ch))
        sc.SetState(JARNEL_EIFFEL_DEFAULT);
    } else if (sc.state == JARNEL_EIFFEL_COMMENTLINE) {
      if (sc.ch == '\r' || sc.ch == '\n')
        sc.SetState(JARNEL_EIFFEL_DEFAULT);
    } else if (sc.state == JARNEL_EIFFEL_STRING) {
      if (sc.ch == '%') {
        // Steps over the character after "%", so that in "a%"b" the middle quote does not close
        // the string. Line ends are not tested here: a string goes on over them until its closing
        // quote.
        sc.Forward();
      } else if (sc.ch == '"') {
        // Moves past the closing quote before the style changes, which keeps the quote in the
        // string's style.
        sc.Forward();
        sc.SetState(JARNEL_EIFFEL_DEFAULT);
      }
    } else if (sc.state == JARNEL_EIFFEL_CHARACTER) {
      if (sc.ch == '\r' || sc.ch == '\n') {
        // A character literal still open at the line end gives that line end the STRINGEOL style,
        // which is dropped at the first character of the next line.
        sc.SetState(JARNEL_EIFFEL_STRINGEOL);
      } else if (sc.ch == '%') {
        sc.Forward();
      } else if (sc.ch == '\'') {
        sc.Forward();
        sc.SetState(JARNEL_EIFFEL_DEFAULT);
      }
    }

    // This is a separate test, not an else branch, because the character that ended a token above
    // may start the next one. The test for "--" has to come before the operator test, since "-" is
    // an operator too.
    if (sc.state == JARNEL_EIFFEL_DEFAULT) {
      if (sc.ch == '-' && sc.chNext == '-')
        sc.SetState(JARNEL_EIFFEL_COMMENTLINE);
      else if (sc.ch == '"')
        sc.SetState(JARNEL_EIFFEL_STRING);
      else if (sc.ch == '\'')
        sc.SetState(JARNEL_EIFFEL_CHARACTER);
      else if (IsADigit(sc.ch) || sc.ch == '.')
        sc.SetState(JARNEL_EIFFEL_NUMBER);
      else if (IsEiffelWord(sc.ch))
        sc.SetState(JARNEL_EIFFEL_WORD);
      else if (IsEiffelOperator(sc.ch))
        sc.SetState(JARNEL_EIFFEL_OPERATOR);
    }
  }
  sc.Complete();
}

bool IsEiffelComment(Accessor &styler, int pos, int len) {
  // The length test comes first so that pos + 1 is read only when the given length covers it.
  return len > 1 && styler[pos] == '-' && styler[pos + 1] == '-';
}

void FoldEiffelDocIndent(unsigned int startPos, int length, int, WordList *[], Accessor &styler) {
  FoldByIndentation(startPos, length, styler, IsEiffelComment);
}

// The word of up to 19 digits, ASCII letters, "." and "_" at pos.
void ReadFoldWord(Accessor &styler, unsigned int pos, char (&s)[20]) {
  unsigned int j = 0;
  // One place is kept for the terminator. A longer word is cut to 19 characters, which cannot make
  // it equal to one of the shorter keywords it is compared with. Past the end of the text the '\0'
  // default stops the loop.
  while (j < sizeof(s) - 1) {
    const char c = styler.SafeGetCharAt(static_cast<int>(pos + j), '\0');
    if (!(c >= 0 && (std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_')))
      break;
    s[j++] = c;
  }
  s[j] = '\0';
}

// Relies on the styles set by the colouriser: words in comments, strings and identifiers have
// other styles and do not change the level.
void FoldEiffelDocKeyWords(unsigned int startPos, int length, int, WordList *[], Accessor &styler) {
  const unsigned int endPos = startPos + length;
  LineFolder folder(styler, startPos);
  char chNext = styler.SafeGetCharAt(static_cast<int>(startPos));
  int stylePrev = StyleBefore(styler, startPos);
  int styleNext = styler.StyleAt(static_cast<int>(startPos));
  // "deferred class" opens one level, not two.  Whether the keyword before
  // the start was "deferred" is read back from the text.
  bool lastDeferred = false;
  // Walks back to the first character of the nearest keyword before the start and stops there.
  // When no keyword comes before, the walk goes to the start of the document.
  for (int pos = static_cast<int>(startPos) - 1; pos >= 0; pos--) {
    if (styler.StyleAt(pos) == JARNEL_EIFFEL_WORD && (pos == 0 || styler.StyleAt(pos - 1) != JARNEL_EIFFEL_WORD)) {
      char s[20];
      ReadFoldWord(styler, static_cast<unsigned int>(pos), s);
      lastDeferred = std::strcmp(s, "deferred") == 0;
      break;
    }
  }
  for (unsigned int i = startPos; i < endPos; i++) {
    const char ch = chNext;
    chNext = styler.SafeGetCharAt(static_cast<int>(i) + 1);
    const int style = styleNext;
    styleNext = styler.StyleAt(static_cast<int>(i) + 1);
    // True just at the first character of a keyword, so a word counts once.
    if (stylePrev != JARNEL_EIFFEL_WORD && style == JARNEL_EIFFEL_WORD) {
      char s[20];
      ReadFoldWord(styler, i, s);
      if (!std::strcmp(s, "check") || !std::strcmp(s, "debug") || !std::strcmp(s, "deferred") ||
          !std::strcmp(s, "do") || !std::strcmp(s, "from") || !std::strcmp(s, "if") || !std::strcmp(s, "inspect") ||
          !std::strcmp(s, "once"))
        folder.Raise();
      // In "deferred class A ... end" the word "deferred" raises the level, "class" is passed over
      // and "end" lowers it again. In a plain "class A ... end" it is "class" that raises it.
      if (!lastDeferred && !std::strcmp(s, "class"))
        folder.Raise();
      if (!std::strcmp(s, "end"))
        folder.Lower();
      // Updated at each keyword, so "deferred" affects only the keyword right after it: in
      // "deferred end class" the "end" clears the flag and "class" raises the level.
      lastDeferred = std::strcmp(s, "deferred") == 0;
    }
    if (AtFoldLineEnd(ch, chNext))
      folder.EndLine(true);
    folder.See(ch);
    stylePrev = style;
  }
  folder.Finish();
}

// The position of an entry is the index the colouriser uses: the keywords are keywordlists[0].
const char *const eiffelWordListDesc[] = {"Keywords", nullptr};

} // namespace

LexerModule lmEiffel(23, ColouriseEiffelDoc, "eiffel", FoldEiffelDocIndent, eiffelWordListDesc);
LexerModule lmEiffelkw(24, ColouriseEiffelDoc, "eiffelkw", FoldEiffelDocKeyWords, eiffelWordListDesc);
