// Circuit netlists: comment lines, numbers with scale suffixes, delimiters
// and words looked up in three lists.  One whole token per step.
#include <cstring>

#include "LexAccessor.h"
#include "LexerModule.h"
#include "StyleContext.h"
#include "WordList.h"
#include "gtkjarnel-lexer-styles.h"

namespace {

// The lower bound matters: strchr also finds the terminating zero, so a ch of 0 would count as a
// delimiter without it. Values from 0x80 up are kept out because strchr narrows its argument to
// char.
bool IsSpiceDelimiter(int ch) {
  return ch > 0 && ch < 0x80 && std::strchr("&'()*+,-./:;<=>|", ch) != nullptr;
}

bool IsSpiceSpace(int ch) {
  return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\v' || ch == '\f' || ch == '\r';
}

bool IsSpiceSeparator(int ch) {
  return IsSpiceSpace(ch) || IsSpiceDelimiter(ch);
}

void ColouriseSpiceDoc(unsigned int startPos, int length, int initStyle, WordList *keywordlists[], Accessor &styler) {
  const WordList &keywords = *keywordlists[0];
  const WordList &keywords2 = *keywordlists[1];
  const WordList &keywords3 = *keywordlists[2];

  int lineCurrent = styler.LineFromPosition(static_cast<int>(startPos));
  // Every token ends at the line end: a line starts in the default style.
  if (static_cast<int>(startPos) == styler.LineStart(lineCurrent))
    initStyle = JARNEL_SPICE_DEFAULT;
  StyleContext sc(startPos, length, initStyle, styler);
  // Whether an apostrophe here would start an attribute; kept per line.
  bool apostropheStartsAttribute = (styler.GetLineState(lineCurrent) & 1) != 0;

  while (sc.More()) {
    if (sc.atLineEnd) {
      sc.Forward();
      lineCurrent++;
      styler.SetLineState(lineCurrent, apostropheStartsAttribute ? 1 : 0);
      sc.SetState(JARNEL_SPICE_DEFAULT);
    } else if ((sc.atLineStart && sc.ch == '*') || sc.Match('*', '~')) {
      // An asterisk alone opens a comment as the first character of a line; the pair "*~" does so
      // anywhere. Both are tested before the delimiters, which also include the asterisk.
      sc.SetState(JARNEL_SPICE_COMMENTLINE);
      while (sc.More() && !sc.atLineEnd)
        sc.Forward();
    } else if (IsSpiceSpace(sc.ch)) {
      sc.SetState(JARNEL_SPICE_DEFAULT);
      sc.ForwardSetState(JARNEL_SPICE_DEFAULT);
    } else if (IsSpiceDelimiter(sc.ch)) {
      apostropheStartsAttribute = sc.ch == ')';
      sc.SetState(JARNEL_SPICE_DELIMITER);
      sc.ForwardSetState(JARNEL_SPICE_DEFAULT);
    } else if ((sc.ch >= '0' && sc.ch <= '9') || sc.ch == '#') {
      sc.SetState(JARNEL_SPICE_NUMBER);
      // Suffix letters are no separators, so "10k" stays one number. A single dot is kept, but a
      // double one ends the number: "1..5" gives 1, two delimiters and 5.
      while (sc.More() && !sc.atLineEnd && (!IsSpiceSeparator(sc.ch) || (sc.ch == '.' && sc.chNext != '.')))
        sc.Forward();
      // An exponent's sign: "1.5e-3".
      if ((sc.chPrev == 'e' || sc.chPrev == 'E') && (sc.ch == '+' || sc.ch == '-')) {
        sc.Forward();
        // Here a dot does end the number: "1e-3.5" gives "1e-3", a delimiter and a second number
        // "5".
        while (sc.More() && !sc.atLineEnd && !IsSpiceSeparator(sc.ch))
          sc.Forward();
      }
      apostropheStartsAttribute = true;
      sc.SetState(JARNEL_SPICE_DEFAULT);
    } else {
      sc.SetState(JARNEL_SPICE_IDENTIFIER);
      while (sc.More() && !sc.atLineEnd && !IsSpiceSeparator(sc.ch))
        sc.Forward();
      char word[100];
      // The token's text is read before SetState closes it, and lowered so that "VCC" and "vcc"
      // match alike.
      sc.GetCurrentLowered(word, sizeof(word));
      // The lists are tried in order, so a word in several takes the style of the first.
      // ChangeState relabels the whole token begun above.
      bool listed = true;
      if (keywords.InList(word))
        sc.ChangeState(JARNEL_SPICE_KEYWORD);
      else if (keywords2.InList(word))
        sc.ChangeState(JARNEL_SPICE_KEYWORD2);
      else if (keywords3.InList(word))
        sc.ChangeState(JARNEL_SPICE_KEYWORD3);
      else
        listed = false;
      apostropheStartsAttribute = !listed || std::strcmp(word, "all") == 0;
      sc.SetState(JARNEL_SPICE_DEFAULT);
    }
  }
  sc.Complete();
}

const char *const spiceWordListDesc[] = {"Keywords", "Keywords2", "Keywords3", nullptr};

} // namespace

LexerModule lmSpice(78, ColouriseSpiceDoc, "spice", nullptr, spiceWordListDesc, 5);
