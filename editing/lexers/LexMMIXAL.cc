// MMIX assembly, a column format: an optional label, an opcode, operands,
// and free comment text after them.  Every line is styled from its start.
#include <cctype>
#include <cstring>

#include "LexAccessor.h"
#include "LexerModule.h"
#include "StyleContext.h"
#include "WordList.h"
#include "gtkjarnel-lexer-styles.h"

namespace {

// Walks each line through a fixed chain of states: leading blanks, label, opcode, operands,
// comment. A line start resets the chain, so what the line before ended in does not matter. The
// tests in the loop are separate steps in chain order, so one character can end a label, pass the
// gap and open the next field in a single round; moving a step changes which states see that
// character. Names and opcodes get their final style at their end, from three word lists.
bool IsDigit(int ch) {
  return ch >= '0' && ch <= '9';
}
bool IsHexDigit(int ch) {
  return IsDigit(ch) || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F');
}
bool IsWordChar(int ch) {
  return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || IsDigit(ch) || ch == ':' || ch == '_';
}
bool IsSpace(int ch) {
  return ch == ' ' || (ch >= 0x09 && ch <= 0x0d);
}
bool isMMIXALOperator(int ch) {
  // The zero character is excluded first because strchr would match it with the end of the string.
  return ch > 0 && ch < 0x80 && std::strchr("+-|^*/%<>&~$,()[]", ch) != nullptr;
}

void ColouriseMMIXALDoc(unsigned int startPos, int length, int initStyle, WordList *keywordlists[], Accessor &styler) {
  const WordList &opcodes = *keywordlists[0];
  const WordList &specialRegisters = *keywordlists[1];
  const WordList &predefinedSymbols = *keywordlists[2];

  StyleContext sc(startPos, length, initStyle, styler);
  for (; sc.More(); sc.Forward()) {
    // An include line and a comment have no way out below, so they keep their style up to the next
    // line start.
    if (sc.atLineStart)
      sc.SetState(sc.Match('@', 'i') ? JARNEL_MMIXAL_INCLUDE : JARNEL_MMIXAL_LEADWS);

    if (sc.state == JARNEL_MMIXAL_LEADWS && !IsSpace(sc.ch)) {
      // The column decides: a word character at the very start of the line opens a label, one
      // after blanks an opcode. Any other first character makes the whole rest a comment.
      if (!IsWordChar(sc.ch))
        sc.SetState(JARNEL_MMIXAL_COMMENT);
      else if (sc.atLineStart)
        sc.SetState(JARNEL_MMIXAL_LABEL);
      else
        sc.SetState(JARNEL_MMIXAL_OPCODE_PRE);
    }

    if (sc.state == JARNEL_MMIXAL_OPERATOR) {
      sc.SetState(JARNEL_MMIXAL_OPERANDS);
    } else if (sc.state == JARNEL_MMIXAL_NUMBER) {
      if (!IsDigit(sc.ch)) {
        // Digits followed by a letter are a reference, as in "2F", so the digits already read are
        // recoloured with it. The next chain of tests is not an else branch, so it handles the new
        // state in the same round.
        if (IsWordChar(sc.ch))
          sc.ChangeState(JARNEL_MMIXAL_REF);
        else
          sc.SetState(JARNEL_MMIXAL_OPERANDS);
      }
    }
    if (sc.state == JARNEL_MMIXAL_LABEL) {
      if (!IsWordChar(sc.ch))
        sc.SetState(JARNEL_MMIXAL_OPCODE_PRE);
    } else if (sc.state == JARNEL_MMIXAL_REF) {
      if (!IsWordChar(sc.ch)) {
        char s[100];
        sc.GetCurrent(s, sizeof(s));
        // A leading colon is left out of the lookup but keeps the style of the name, so ":rA" is
        // found as "rA".
        const char *name = s[0] == ':' ? s + 1 : s;
        if (specialRegisters.InList(name))
          sc.ChangeState(JARNEL_MMIXAL_REGISTER);
        else if (predefinedSymbols.InList(name))
          sc.ChangeState(JARNEL_MMIXAL_SYMBOL);
        sc.SetState(JARNEL_MMIXAL_OPERANDS);
      }
    } else if (sc.state == JARNEL_MMIXAL_STRING || sc.state == JARNEL_MMIXAL_CHAR) {
      // The line end stays in the literal; the next line starts afresh.
      if (sc.ch == (sc.state == JARNEL_MMIXAL_STRING ? '"' : '\''))
        sc.ForwardSetState(JARNEL_MMIXAL_OPERANDS);
    } else if (sc.state == JARNEL_MMIXAL_REGISTER) {
      if (!IsDigit(sc.ch))
        sc.SetState(JARNEL_MMIXAL_OPERANDS);
    } else if (sc.state == JARNEL_MMIXAL_HEX) {
      if (!IsHexDigit(sc.ch))
        sc.SetState(JARNEL_MMIXAL_OPERANDS);
    }
    if (sc.state == JARNEL_MMIXAL_OPCODE_PRE) {
      // Blanks between label and opcode are passed over. A line with a label alone stays in this
      // state until the next line start.
      if (!IsSpace(sc.ch))
        sc.SetState(JARNEL_MMIXAL_OPCODE);
    }
    if (sc.state == JARNEL_MMIXAL_OPCODE && !IsWordChar(sc.ch)) {
      char s[100];
      sc.GetCurrent(s, sizeof(s));
      sc.ChangeState(opcodes.InList(s) ? JARNEL_MMIXAL_OPCODE_VALID : JARNEL_MMIXAL_OPCODE_UNKNOWN);
      sc.SetState(JARNEL_MMIXAL_OPCODE_POST);
    }

    if (sc.state == JARNEL_MMIXAL_OPCODE_POST || sc.state == JARNEL_MMIXAL_OPERANDS) {
      // Blanks after the opcode are skipped, but the first one after an operand ends the operands.
      // In "SET $1,5 note" the blank behind "5" turns "note" into a comment, with no comment sign
      // needed. The line end is exempt.
      if (sc.state == JARNEL_MMIXAL_OPERANDS && IsSpace(sc.ch) && !sc.atLineEnd) {
        sc.SetState(JARNEL_MMIXAL_COMMENT);
      } else if (IsDigit(sc.ch)) {
        sc.SetState(JARNEL_MMIXAL_NUMBER);
      } else if (IsWordChar(sc.ch) || sc.ch == '@') {
        sc.SetState(JARNEL_MMIXAL_REF);
      } else if (sc.ch == '"') {
        sc.SetState(JARNEL_MMIXAL_STRING);
      } else if (sc.ch == '\'') {
        sc.SetState(JARNEL_MMIXAL_CHAR);
      } else if (sc.ch == '$') {
        // Has to precede the operator test, whose set also contains the dollar sign.
        sc.SetState(JARNEL_MMIXAL_REGISTER);
      } else if (sc.ch == '#') {
        sc.SetState(JARNEL_MMIXAL_HEX);
      } else if (isMMIXALOperator(sc.ch)) {
        sc.SetState(JARNEL_MMIXAL_OPERATOR);
      }
    }
  }
  sc.Complete();
}

// Same order as the three lists read at the top of the colouriser.
const char *const MMIXALWordListDesc[] = {"Operation Codes", "Special Register", "Predefined Symbols", nullptr};

} // namespace

// The null takes the folder's place, so this language registers no folding.
LexerModule lmMMIXAL(44, ColouriseMMIXALDoc, "mmixal", nullptr, MMIXALWordListDesc, 5);
