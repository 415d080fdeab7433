// Installation files: ";" and "'" comment lines, strings, "=" operators,
// numbers, and words that are commands, parameters or constants.  Digits
// directly after "M" belong to the word (a module name), not to a number.
#include "LexAccessor.h"
#include "LexerModule.h"
#include "StyleContext.h"
#include "WordList.h"
#include "gtkjarnel-lexer-styles.h"

namespace {

bool IsAsciiLetter(int ch) {
  return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
}
bool IsAsciiDigit(int ch) {
  return ch >= '0' && ch <= '9';
}

// Used both to begin a word and to continue one, which is why a digit is accepted here only after
// "M".
bool IsSWordStart(int ch, int chPrev) {
  return IsAsciiLetter(ch) || ch == '_' || (IsAsciiDigit(ch) && chPrev == 'M');
}

// The counterpart of the digit case in IsSWordStart: a digit cannot satisfy both tests, so "M1"
// does not begin a number at its "1".
bool IsSorcusNumber(int ch, int chPrev) {
  return IsAsciiDigit(ch) && chPrev != 'M';
}

// Each pass first checks whether the current token ends at sc.ch, then whether a new one begins
// there. The character that ends a token can thus start the next in the same pass.
void ColouriseSorcusDoc(unsigned int startPos, int length, int initStyle, WordList *keywordlists[], Accessor &styler) {
  const WordList &command = *keywordlists[0];
  const WordList &parameter = *keywordlists[1];
  const WordList &constant = *keywordlists[2];

  // An unclosed string ends with its line, so the text after it starts afresh.
  if (initStyle == JARNEL_SORCUS_STRINGEOL)
    initStyle = JARNEL_SORCUS_DEFAULT;

  StyleContext sc(startPos, length, initStyle, styler);

  for (; sc.More(); sc.Forward()) {
    if (sc.atLineStart && sc.state == JARNEL_SORCUS_STRING)
      sc.SetState(JARNEL_SORCUS_STRING);

    if (sc.state == JARNEL_SORCUS_OPERATOR) {
      // A run of "=" characters stays one operator segment.
      if (sc.ch != '=')
        sc.SetState(JARNEL_SORCUS_DEFAULT);
    } else if (sc.state == JARNEL_SORCUS_NUMBER) {
      if (!IsSorcusNumber(sc.ch, sc.chPrev))
        sc.SetState(JARNEL_SORCUS_DEFAULT);
    } else if (sc.state == JARNEL_SORCUS_IDENTIFIER) {
      // The digits of a module name such as "M12" stay in the word.
      const bool moduleDigit = IsAsciiDigit(sc.ch) && IsAsciiDigit(sc.chPrev);
      if (!IsSWordStart(sc.ch, sc.chPrev) && !moduleDigit) {
        char s[100];
        sc.GetCurrent(s, sizeof(s));
        // The first list that holds the word decides. A word in none of them keeps the identifier
        // style.
        if (command.InList(s))
          sc.ChangeState(JARNEL_SORCUS_COMMAND);
        else if (parameter.InList(s))
          sc.ChangeState(JARNEL_SORCUS_PARAMETER);
        else if (constant.InList(s))
          sc.ChangeState(JARNEL_SORCUS_CONSTANT);
        sc.SetState(JARNEL_SORCUS_DEFAULT);
      }
    } else if (sc.state == JARNEL_SORCUS_COMMENTLINE) {
      if (sc.atLineEnd)
        sc.SetState(JARNEL_SORCUS_DEFAULT);
    } else if (sc.state == JARNEL_SORCUS_STRING) {
      if (sc.ch == '"') {
        // Moves past the closing quote before the default state is tested below, where that quote
        // would open another string.
        sc.ForwardSetState(JARNEL_SORCUS_DEFAULT);
      } else if (sc.atLineEnd) {
        // An unclosed string is restyled back to its opening quote, and the line end is included.
        sc.ChangeState(JARNEL_SORCUS_STRINGEOL);
        sc.ForwardSetState(JARNEL_SORCUS_DEFAULT);
      }
    }

    if (sc.state == JARNEL_SORCUS_DEFAULT) {
      if (sc.ch == ';' || sc.ch == '\'')
        sc.SetState(JARNEL_SORCUS_COMMENTLINE);
      else if (IsSWordStart(sc.ch, sc.chPrev))
        sc.SetState(JARNEL_SORCUS_IDENTIFIER);
      else if (sc.ch == '"')
        sc.SetState(JARNEL_SORCUS_STRING);
      else if (sc.ch == '=')
        sc.SetState(JARNEL_SORCUS_OPERATOR);
      else if (IsSorcusNumber(sc.ch, sc.chPrev))
        sc.SetState(JARNEL_SORCUS_NUMBER);
    }
  }
  sc.Complete();
}

// The names follow the order in which ColouriseSorcusDoc reads its word lists.
const char *const sorcusWordListDesc[] = {"Command", "Parameter", "Constant", nullptr};

} // namespace

LexerModule lmSorc(94, ColouriseSorcusDoc, "sorcins", nullptr, sorcusWordListDesc, 5);
