// Installation files: ";" and "'" comment lines, strings, "=" operators,
// numbers, and words that are commands, parameters or constants.  Digits
// directly after "M" belong to the word (a module name), not to a number.
#include "LexAccessor.h"
#include "LexerModule.h"
#include "StyleContext.h"
#include "WordList.h"

namespace {

enum {
  SORCUS_DEFAULT = 0, SORCUS_COMMAND = 1, SORCUS_PARAMETER = 2, SORCUS_COMMENTLINE = 3,
  SORCUS_STRING = 4, SORCUS_STRINGEOL = 5, SORCUS_IDENTIFIER = 6, SORCUS_OPERATOR = 7,
  SORCUS_NUMBER = 8, SORCUS_CONSTANT = 9
};

bool IsAsciiLetter(int ch) { return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'); }
bool IsAsciiDigit(int ch) { return ch >= '0' && ch <= '9'; }

bool IsSWordStart(int ch, int chPrev) {
  return IsAsciiLetter(ch) || ch == '_' || (IsAsciiDigit(ch) && chPrev == 'M');
}

bool IsSorcusNumber(int ch, int chPrev) {
  return IsAsciiDigit(ch) && chPrev != 'M';
}

void ColouriseSorcusDoc(unsigned int startPos, int length, int initStyle, WordList *keywordlists[],
                        Accessor &styler) {
  const WordList &command = *keywordlists[0];
  const WordList &parameter = *keywordlists[1];
  const WordList &constant = *keywordlists[2];

  if (initStyle == SORCUS_STRINGEOL)
    initStyle = SORCUS_DEFAULT;

  StyleContext sc(startPos, length, initStyle, styler);

  for (; sc.More(); sc.Forward()) {
    if (sc.atLineStart && sc.state == SORCUS_STRING)
      sc.SetState(SORCUS_STRING);

    if (sc.state == SORCUS_OPERATOR) {
      if (sc.ch != '=')
        sc.SetState(SORCUS_DEFAULT);
    } else if (sc.state == SORCUS_NUMBER) {
      if (!IsSorcusNumber(sc.ch, sc.chPrev))
        sc.SetState(SORCUS_DEFAULT);
    } else if (sc.state == SORCUS_IDENTIFIER) {
      // The digits of a module name such as "M12" stay in the word.
      const bool moduleDigit = IsAsciiDigit(sc.ch) && IsAsciiDigit(sc.chPrev);
      if (!IsSWordStart(sc.ch, sc.chPrev) && !moduleDigit) {
        char s[100];
        sc.GetCurrent(s, sizeof(s));
        if (command.InList(s))
          sc.ChangeState(SORCUS_COMMAND);
        else if (parameter.InList(s))
          sc.ChangeState(SORCUS_PARAMETER);
        else if (constant.InList(s))
          sc.ChangeState(SORCUS_CONSTANT);
        sc.SetState(SORCUS_DEFAULT);
      }
    } else if (sc.state == SORCUS_COMMENTLINE) {
      if (sc.atLineEnd)
        sc.SetState(SORCUS_DEFAULT);
    } else if (sc.state == SORCUS_STRING) {
      if (sc.ch == '"') {
        sc.ForwardSetState(SORCUS_DEFAULT);
      } else if (sc.atLineEnd) {
        sc.ChangeState(SORCUS_STRINGEOL);
        sc.ForwardSetState(SORCUS_DEFAULT);
      }
    }

    if (sc.state == SORCUS_DEFAULT) {
      if (sc.ch == ';' || sc.ch == '\'')
        sc.SetState(SORCUS_COMMENTLINE);
      else if (IsSWordStart(sc.ch, sc.chPrev))
        sc.SetState(SORCUS_IDENTIFIER);
      else if (sc.ch == '"')
        sc.SetState(SORCUS_STRING);
      else if (sc.ch == '=')
        sc.SetState(SORCUS_OPERATOR);
      else if (IsSorcusNumber(sc.ch, sc.chPrev))
        sc.SetState(SORCUS_NUMBER);
    }
  }
  sc.Complete();
}

const char *const sorcusWordListDesc[] = {"Command", "Parameter", "Constant", nullptr};

} // namespace

LexerModule lmSorc(94, ColouriseSorcusDoc, "sorcins", nullptr, sorcusWordListDesc, 5);
