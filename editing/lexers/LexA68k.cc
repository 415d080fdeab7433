// 68000-family assembler: labels and macro declarations at line starts,
// instructions, registers and directives, decimal, binary and hexadecimal
// numbers, macro arguments, strings, operators, and comments with special
// words and documentation keywords.  Every line is styled on its own.
#include <cstring>

#include "LexAccessor.h"
#include "LexerModule.h"
#include "StyleContext.h"
#include "WordList.h"
#include "gtkjarnel-lexer-styles.h"

namespace {

bool IsLetter(int ch) {
  return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
}
bool IsDigit(int ch) {
  return ch >= '0' && ch <= '9';
}
bool IsHexDigit(int ch) {
  return IsDigit(ch) || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F');
}
// The backslash counts as a start but is not in IsIdentifierChar, so a second backslash ends the
// word and begins another one.
bool IsIdentifierStart(int ch) {
  return IsLetter(ch) || ch == '_' || ch == '\\';
}
// The dot and the colon belong to the word, so "move.l" is looked up whole and a list must contain
// it with its size suffix.
bool IsIdentifierChar(int ch) {
  return IsLetter(ch) || IsDigit(ch) || ch == '_' || ch == '@' || ch == '.' || ch == ':';
}
bool IsDoxygenChar(int ch) {
  return IsLetter(ch) || ch == '$' || ch == '[' || ch == ']' || ch == '{' || ch == '}';
}
// strchr also finds the terminating zero of its string, so without the test ch > 0 a NUL character
// would pass as an operator.
bool IsOperator(int ch) {
  return ch > 0 && ch < 0x80 && std::strchr("#()*+,-/|~&", ch) != nullptr;
}

// Each pass first decides whether the current character ends the running state, then, if the state
// is back to default, whether it starts a new one. The same character can therefore close one item
// and open the next. Comment states leave the pass early and never reach the second half.
void ColouriseA68kDoc(unsigned int startPos, int length, int initStyle, WordList *keywordlists[], Accessor &styler) {
  const WordList &cpuInstructions = *keywordlists[0];
  const WordList &registers = *keywordlists[1];
  const WordList &directives = *keywordlists[2];
  const WordList &extInstructions = *keywordlists[3];
  const WordList &commentSpecials = *keywordlists[4];
  const WordList &doxygenKeywords = *keywordlists[5];

  StyleContext sc(startPos, length, initStyle, styler);
  for (; sc.More(); sc.Forward()) {
    // Drops whatever state the previous line ended in, so an unclosed string stops at its line
    // end.
    if (sc.atLineStart)
      sc.SetState(JARNEL_A68K_DEFAULT);

    // Comments last to the line end whatever they hold.
    if (sc.state == JARNEL_A68K_COMMENT) {
      if (sc.ch == '\\')
        sc.SetState(JARNEL_A68K_COMMENT_DOXYGEN);
      else if (IsLetter(sc.ch))
        sc.SetState(JARNEL_A68K_COMMENT_WORD);
      continue;
    }
    if (sc.state == JARNEL_A68K_COMMENT_WORD) {
      if (!IsLetter(sc.ch)) {
        char s[100];
        // Special words are compared with their case kept, while the keywords after a backslash
        // are lowered first.
        sc.GetCurrent(s, sizeof(s));
        sc.ChangeState(commentSpecials.InList(s) ? JARNEL_A68K_COMMENT_SPECIAL : JARNEL_A68K_COMMENT);
        sc.SetState(JARNEL_A68K_COMMENT);
      }
      continue;
    }
    if (sc.state == JARNEL_A68K_COMMENT_DOXYGEN) {
      if (!IsDoxygenChar(sc.ch)) {
        char s[100];
        sc.GetCurrentLowered(s, sizeof(s));
        // The text begins with the backslash that opened the state, so the list entries need it
        // too. Brackets are part of the word: "\param[in]" is looked up as one piece.
        if (!doxygenKeywords.InList(s))
          sc.ChangeState(JARNEL_A68K_COMMENT);
        sc.SetState(JARNEL_A68K_COMMENT);
      }
      continue;
    }

    switch (sc.state) {
    case JARNEL_A68K_OPERATOR:
      sc.SetState(JARNEL_A68K_DEFAULT);
      break;
    case JARNEL_A68K_NUMBER_DEC:
    case JARNEL_A68K_MACRO_ARG:
      if (!IsDigit(sc.ch))
        sc.SetState(JARNEL_A68K_DEFAULT);
      break;
    case JARNEL_A68K_NUMBER_BIN:
      // In "%102" the 2 ends the binary number and, in the same pass, starts a decimal one.
      if (sc.ch != '0' && sc.ch != '1')
        sc.SetState(JARNEL_A68K_DEFAULT);
      break;
    case JARNEL_A68K_NUMBER_HEX:
      if (!IsHexDigit(sc.ch))
        sc.SetState(JARNEL_A68K_DEFAULT);
      break;
    case JARNEL_A68K_STRING1:
    case JARNEL_A68K_STRING2:
      // Moves past the closing quote first so that it keeps the string style. The character after
      // it is then examined below, so in 'a''b' the second string starts at once.
      if (sc.ch == (sc.state == JARNEL_A68K_STRING1 ? '\'' : '"'))
        sc.ForwardSetState(JARNEL_A68K_DEFAULT);
      break;
    case JARNEL_A68K_IDENTIFIER:
      if (!IsIdentifierChar(sc.ch)) {
        char s[100];
        sc.GetCurrentLowered(s, sizeof(s));
        // The first list that holds the word wins, so the order matters for words found in several
        // lists. A word in none keeps the identifier style.
        if (cpuInstructions.InList(s))
          sc.ChangeState(JARNEL_A68K_CPUINSTRUCTION);
        else if (extInstructions.InList(s))
          sc.ChangeState(JARNEL_A68K_EXTINSTRUCTION);
        else if (registers.InList(s))
          sc.ChangeState(JARNEL_A68K_REGISTER);
        else if (directives.InList(s))
          sc.ChangeState(JARNEL_A68K_DIRECTIVE);
        sc.SetState(JARNEL_A68K_DEFAULT);
      }
      break;
    // A name in the first column is a label until proven otherwise: a colon ends it and is
    // coloured with it, while a blank turns the whole name into a macro declaration.
    case JARNEL_A68K_LABEL:
      if (sc.ch == ':') {
        sc.ForwardSetState(JARNEL_A68K_DEFAULT);
      } else if (sc.ch == ' ' || sc.ch == '\t') {
        sc.ChangeState(JARNEL_A68K_MACRO_DECLARATION);
        sc.SetState(JARNEL_A68K_DEFAULT);
      }
      break;
    default:
      break;
    }

    if (sc.state == JARNEL_A68K_DEFAULT) {
      // Tested before the other starts, so an indented name becomes an identifier and a backslash
      // in the first column opens a label even before a digit.
      if (sc.atLineStart && IsIdentifierStart(sc.ch)) {
        sc.SetState(JARNEL_A68K_LABEL);
      } else if (sc.ch == ';') {
        sc.SetState(JARNEL_A68K_COMMENT);
      } else if (IsDigit(sc.ch)) {
        sc.SetState(JARNEL_A68K_NUMBER_DEC);
      } else if (sc.ch == '%') {
        sc.SetState(JARNEL_A68K_NUMBER_BIN);
      } else if (sc.ch == '$') {
        sc.SetState(JARNEL_A68K_NUMBER_HEX);
      } else if (sc.ch == '\'') {
        sc.SetState(JARNEL_A68K_STRING1);
      } else if (sc.ch == '"') {
        sc.SetState(JARNEL_A68K_STRING2);
      } else if (sc.ch == '\\' && IsDigit(sc.chNext)) {
        sc.SetState(JARNEL_A68K_MACRO_ARG);
      } else if (sc.ch >= 0x80) {
        // stays default
      } else if (IsIdentifierStart(sc.ch)) {
        sc.SetState(JARNEL_A68K_IDENTIFIER);
      } else if (IsOperator(sc.ch)) {
        sc.SetState(JARNEL_A68K_OPERATOR);
      } else if ((sc.ch == '<' && sc.chNext == '<') || (sc.ch == '>' && sc.chNext == '>')) {
        // Steps onto the second character so that both share one operator run; a single < or >
        // stays default.
        sc.SetState(JARNEL_A68K_OPERATOR);
        sc.Forward();
      }
    }
  }
  sc.Complete();
}

// The order must match the indexes read at the top of ColouriseA68kDoc.
const char *const a68kWordListDesc[] = {
    "CPU instructions",      "Registers",        "Directives", "Extended instructions",
    "Comment special words", "Doxygen keywords", nullptr};

} // namespace

// The nullptr stands where other modules pass their folder: this language has none.
LexerModule lmA68k(100, ColouriseA68kDoc, "a68k", nullptr, a68kWordListDesc, 5);
