// Visual Basic and VBScript: comments by quote or rem, doubled-quote
// strings, preprocessor lines, date literals and file numbers; folding
// follows indentation.
#include <cstring>

#include "CharacterSet.h"
#include "LexAccessor.h"
#include "LexerModule.h"
#include "StyleContext.h"
#include "WordList.h"
#include "gtkjarnelenums.h"

namespace {

enum {
  B_DEFAULT = 0, B_COMMENT = 1, B_NUMBER = 2, B_KEYWORD = 3, B_STRING = 4, B_PREPROCESSOR = 5, B_OPERATOR = 6,
  B_IDENTIFIER = 7, B_DATE = 8, B_STRINGEOL = 9, B_KEYWORD2 = 10, B_KEYWORD3 = 11, B_KEYWORD4 = 12
};

// A "#" after other text on the line: a file number or a date, decided by
// what follows; never left in the document.
const int B_FILENUMBER = 100;

bool IsVBComment(Accessor &styler, int pos, int len) {
  return len > 0 && styler[pos] == '\'';
}

bool IsTypeCharacter(int ch) {
  return ch == '%' || ch == '&' || ch == '@' || ch == '!' || ch == '#' || ch == '$';
}

bool IsAWordChar(int ch) {
  return ch >= 0x80 || (ch >= 0 && (IsAlphaNumeric(ch) || ch == '.' || ch == '_'));
}

bool IsAWordStart(int ch) {
  return ch >= 0x80 || (ch >= 0 && ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || ch == '_'));
}

bool IsANumberChar(int ch) {
  return ch >= 0 && ch < 0x80 &&
         (IsADigit(ch, 16) || ch == 'e' || ch == 'E' || ch == '.' || ch == '-' || ch == '+');
}

void ColouriseVBDoc(unsigned int startPos, int length, int initStyle, WordList *keywordlists[], Accessor &styler,
                    bool vbScriptSyntax) {
  const WordList &keywords = *keywordlists[0];
  const WordList &keywords2 = *keywordlists[1];
  const WordList &keywords3 = *keywordlists[2];
  const WordList &keywords4 = *keywordlists[3];

  styler.StartAt(startPos);
  int visibleChars = 0;
  int fileNbDigits = 0;
  // Comments, preprocessor lines and open strings end with their line.
  if (initStyle == B_COMMENT || initStyle == B_PREPROCESSOR || initStyle == B_STRINGEOL)
    initStyle = B_DEFAULT;

  StyleContext sc(startPos, length, initStyle, styler);

  // The word before the current character: a keyword, a comment opened by
  // rem, or a name.
  auto finishIdentifier = [&]() {
    bool skipType = false;
    if (!vbScriptSyntax && IsTypeCharacter(sc.ch)) {
      sc.Forward();
      skipType = true;
    }
    if (sc.ch == ']')
      sc.Forward();
    char s[100];
    sc.GetCurrentLowered(s, sizeof(s));
    if (skipType && s[0] != '\0')
      s[std::strlen(s) - 1] = '\0';
    if (std::strcmp(s, "rem") == 0) {
      sc.ChangeState(B_COMMENT);
    } else {
      if (keywords.InList(s))
        sc.ChangeState(B_KEYWORD);
      else if (keywords2.InList(s))
        sc.ChangeState(B_KEYWORD2);
      else if (keywords3.InList(s))
        sc.ChangeState(B_KEYWORD3);
      else if (keywords4.InList(s))
        sc.ChangeState(B_KEYWORD4);
      sc.SetState(B_DEFAULT);
    }
  };

  for (; sc.More(); sc.Forward()) {
    if (sc.state == B_OPERATOR) {
      sc.SetState(B_DEFAULT);
    } else if (sc.state == B_IDENTIFIER) {
      if (!IsAWordChar(sc.ch))
        finishIdentifier();
    } else if (sc.state == B_NUMBER) {
      if (!IsANumberChar(sc.ch))
        sc.SetState(B_DEFAULT);
    } else if (sc.state == B_STRING) {
      if (sc.ch == '"') {
        if (sc.chNext == '"') {
          sc.Forward(); // a doubled quote
        } else {
          if (sc.chNext == 'c' || sc.chNext == 'C')
            sc.Forward(); // a character literal
          sc.ForwardSetState(B_DEFAULT);
        }
      } else if (sc.atLineEnd) {
        visibleChars = 0;
        sc.ChangeState(B_STRINGEOL);
        sc.ForwardSetState(B_DEFAULT);
      }
    } else if (sc.state == B_COMMENT || sc.state == B_PREPROCESSOR) {
      if (sc.atLineEnd) {
        visibleChars = 0;
        sc.ForwardSetState(B_DEFAULT);
      }
    } else if (sc.state == B_FILENUMBER) {
      if (IsADigit(sc.ch)) {
        fileNbDigits++;
        if (fileNbDigits > 3)
          sc.ChangeState(B_DATE);
      } else if (sc.ch == '\r' || sc.ch == '\n' || sc.ch == ',') {
        sc.ChangeState(B_NUMBER);
        sc.SetState(B_DEFAULT);
      } else if (sc.ch == '#') {
        sc.ChangeState(B_DATE);
        sc.ForwardSetState(B_DEFAULT);
      } else {
        sc.ChangeState(B_DATE);
      }
      if (sc.state != B_FILENUMBER)
        fileNbDigits = 0;
    } else if (sc.state == B_DATE) {
      if (sc.atLineEnd) {
        visibleChars = 0;
        sc.ChangeState(B_STRINGEOL);
        sc.ForwardSetState(B_DEFAULT);
      } else if (sc.ch == '#') {
        sc.ForwardSetState(B_DEFAULT);
      }
    }

    if (sc.state == B_DEFAULT) {
      if (sc.ch == '\'') {
        sc.SetState(B_COMMENT);
      } else if (sc.ch == '"') {
        sc.SetState(B_STRING);
      } else if (sc.ch == '#' && visibleChars == 0) {
        sc.SetState(B_PREPROCESSOR);
      } else if (sc.ch == '#') {
        sc.SetState(B_FILENUMBER);
      } else if (sc.ch == '&' && (sc.chNext == 'h' || sc.chNext == 'H' || sc.chNext == 'o' || sc.chNext == 'O')) {
        sc.SetState(B_NUMBER);
        sc.Forward();
      } else if (IsADigit(sc.ch) || (sc.ch == '.' && IsADigit(sc.chNext))) {
        sc.SetState(B_NUMBER);
      } else if (IsAWordStart(sc.ch) || sc.ch == '[') {
        sc.SetState(B_IDENTIFIER);
      } else if (isoperator(sc.ch) || sc.ch == '\\') {
        sc.SetState(B_OPERATOR);
      }
    }

    if (sc.atLineEnd)
      visibleChars = 0;
    if (!IsASpace(sc.ch))
      visibleChars++;
  }

  if (sc.state == B_IDENTIFIER && !IsAWordChar(sc.ch))
    finishIdentifier();
  // A file number running to the end of the range ends as at a line end.
  if (sc.state == B_FILENUMBER)
    sc.ChangeState(B_NUMBER);
  sc.Complete();
}

void ColouriseVBNetDoc(unsigned int startPos, int length, int initStyle, WordList *keywordlists[],
                       Accessor &styler) {
  ColouriseVBDoc(startPos, length, initStyle, keywordlists, styler, false);
}

void ColouriseVBScriptDoc(unsigned int startPos, int length, int initStyle, WordList *keywordlists[],
                          Accessor &styler) {
  ColouriseVBDoc(startPos, length, initStyle, keywordlists, styler, true);
}

void FoldVBDoc(unsigned int startPos, int length, int, WordList *[], Accessor &styler) {
  FoldByIndentation(startPos, length, styler, IsVBComment);
}

const char *const vbWordListDesc[] = {"Keywords", "user1", "user2", "user3", nullptr};

} // namespace

LexerModule lmVB(8, ColouriseVBNetDoc, "vb", FoldVBDoc, vbWordListDesc);
LexerModule lmVBScript(28, ColouriseVBScriptDoc, "vbscript", FoldVBDoc, vbWordListDesc);
