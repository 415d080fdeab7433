// MMIX assembly, a column format: an optional label, an opcode, operands,
// and free comment text after them.  Every line is styled from its start.
#include <cctype>
#include <cstring>

#include "LexAccessor.h"
#include "LexerModule.h"
#include "StyleContext.h"
#include "WordList.h"

namespace {

enum {
  MMIXAL_LEADWS = 0,
  MMIXAL_COMMENT = 1,
  MMIXAL_LABEL = 2,
  MMIXAL_OPCODE = 3,
  MMIXAL_OPCODE_PRE = 4,
  MMIXAL_OPCODE_VALID = 5,
  MMIXAL_OPCODE_UNKNOWN = 6,
  MMIXAL_OPCODE_POST = 7,
  MMIXAL_OPERANDS = 8,
  MMIXAL_NUMBER = 9,
  MMIXAL_REF = 10,
  MMIXAL_CHAR = 11,
  MMIXAL_STRING = 12,
  MMIXAL_REGISTER = 13,
  MMIXAL_HEX = 14,
  MMIXAL_OPERATOR = 15,
  MMIXAL_SYMBOL = 16,
  MMIXAL_INCLUDE = 17
};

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
  return ch > 0 && ch < 0x80 && std::strchr("+-|^*/%<>&~$,()[]", ch) != nullptr;
}

void ColouriseMMIXALDoc(unsigned int startPos, int length, int initStyle, WordList *keywordlists[], Accessor &styler) {
  const WordList &opcodes = *keywordlists[0];
  const WordList &specialRegisters = *keywordlists[1];
  const WordList &predefinedSymbols = *keywordlists[2];

  StyleContext sc(startPos, length, initStyle, styler);
  for (; sc.More(); sc.Forward()) {
    if (sc.atLineStart)
      sc.SetState(sc.Match('@', 'i') ? MMIXAL_INCLUDE : MMIXAL_LEADWS);

    if (sc.state == MMIXAL_LEADWS && !IsSpace(sc.ch)) {
      if (!IsWordChar(sc.ch))
        sc.SetState(MMIXAL_COMMENT);
      else if (sc.atLineStart)
        sc.SetState(MMIXAL_LABEL);
      else
        sc.SetState(MMIXAL_OPCODE_PRE);
    }

    if (sc.state == MMIXAL_OPERATOR) {
      sc.SetState(MMIXAL_OPERANDS);
    } else if (sc.state == MMIXAL_NUMBER) {
      if (!IsDigit(sc.ch)) {
        if (IsWordChar(sc.ch))
          sc.ChangeState(MMIXAL_REF);
        else
          sc.SetState(MMIXAL_OPERANDS);
      }
    }
    if (sc.state == MMIXAL_LABEL) {
      if (!IsWordChar(sc.ch))
        sc.SetState(MMIXAL_OPCODE_PRE);
    } else if (sc.state == MMIXAL_REF) {
      if (!IsWordChar(sc.ch)) {
        char s[100];
        sc.GetCurrent(s, sizeof(s));
        const char *name = s[0] == ':' ? s + 1 : s;
        if (specialRegisters.InList(name))
          sc.ChangeState(MMIXAL_REGISTER);
        else if (predefinedSymbols.InList(name))
          sc.ChangeState(MMIXAL_SYMBOL);
        sc.SetState(MMIXAL_OPERANDS);
      }
    } else if (sc.state == MMIXAL_STRING || sc.state == MMIXAL_CHAR) {
      // The line end stays in the literal; the next line starts afresh.
      if (sc.ch == (sc.state == MMIXAL_STRING ? '"' : '\''))
        sc.ForwardSetState(MMIXAL_OPERANDS);
    } else if (sc.state == MMIXAL_REGISTER) {
      if (!IsDigit(sc.ch))
        sc.SetState(MMIXAL_OPERANDS);
    } else if (sc.state == MMIXAL_HEX) {
      if (!IsHexDigit(sc.ch))
        sc.SetState(MMIXAL_OPERANDS);
    }
    if (sc.state == MMIXAL_OPCODE_PRE) {
      if (!IsSpace(sc.ch))
        sc.SetState(MMIXAL_OPCODE);
    }
    if (sc.state == MMIXAL_OPCODE && !IsWordChar(sc.ch)) {
      char s[100];
      sc.GetCurrent(s, sizeof(s));
      sc.ChangeState(opcodes.InList(s) ? MMIXAL_OPCODE_VALID : MMIXAL_OPCODE_UNKNOWN);
      sc.SetState(MMIXAL_OPCODE_POST);
    }

    if (sc.state == MMIXAL_OPCODE_POST || sc.state == MMIXAL_OPERANDS) {
      if (sc.state == MMIXAL_OPERANDS && IsSpace(sc.ch) && !sc.atLineEnd) {
        sc.SetState(MMIXAL_COMMENT);
      } else if (IsDigit(sc.ch)) {
        sc.SetState(MMIXAL_NUMBER);
      } else if (IsWordChar(sc.ch) || sc.ch == '@') {
        sc.SetState(MMIXAL_REF);
      } else if (sc.ch == '"') {
        sc.SetState(MMIXAL_STRING);
      } else if (sc.ch == '\'') {
        sc.SetState(MMIXAL_CHAR);
      } else if (sc.ch == '$') {
        sc.SetState(MMIXAL_REGISTER);
      } else if (sc.ch == '#') {
        sc.SetState(MMIXAL_HEX);
      } else if (isMMIXALOperator(sc.ch)) {
        sc.SetState(MMIXAL_OPERATOR);
      }
    }
  }
  sc.Complete();
}

const char *const MMIXALWordListDesc[] = {"Operation Codes", "Special Register", "Predefined Symbols", nullptr};

} // namespace

LexerModule lmMMIXAL(44, ColouriseMMIXALDoc, "mmixal", nullptr, MMIXALWordListDesc, 5);
