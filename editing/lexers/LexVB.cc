// Visual Basic and VBScript: comments by quote or rem, doubled-quote
// strings, preprocessor lines, date literals and file numbers; folding
// follows indentation.
#include <cstring>

#include "CharacterSet.h"
#include "LexAccessor.h"
#include "LexerModule.h"
#include "StyleContext.h"
#include "WordList.h"
#include "gtkjarnel-lexer-styles.h"
#include "gtkjarnelenums.h"

namespace {

// A "#" after other text on the line: a file number or a date, decided by
// what follows; never left in the document.
const int B_FILENUMBER = 100;

// Handed to FoldByIndentation by FoldVBDoc. The length is tested first, so an empty stretch reads
// no character.
bool IsVBComment(Accessor &styler, int pos, int len) {
  return len > 0 && styler[pos] == '\'';
}

bool IsTypeCharacter(int ch) {
  return ch == '%' || ch == '&' || ch == '@' || ch == '!' || ch == '#' || ch == '$';
}

// The "." keeps "Me.Text" one token, which finishIdentifier then looks up whole as "me.text".
// Negative values fail before they reach IsAlphaNumeric.
bool IsAWordChar(int ch) {
  return ch >= 0x80 || (ch >= 0 && (IsAlphaNumeric(ch) || ch == '.' || ch == '_'));
}

bool IsAWordStart(int ch) {
  return ch >= 0x80 || (ch >= 0 && ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || ch == '_'));
}

// Signs are accepted so that an exponent such as "1E-5" stays in one token, and hexadecimal digits
// so that "&HFF" does.
bool IsANumberChar(int ch) {
  return ch >= 0 && ch < 0x80 && (IsADigit(ch, 16) || ch == 'e' || ch == 'E' || ch == '.' || ch == '-' || ch == '+');
}

// Each pass first decides whether the current character ends the running token and then, once the
// state is the default, whether that same character opens a new one. In "a+b" the "+" ends the
// name and becomes an operator in one pass, so the two halves must keep this order.
void ColouriseVBDoc(unsigned int startPos, int length, int initStyle, WordList *keywordlists[], Accessor &styler,
                    bool vbScriptSyntax) {
  const WordList &keywords = *keywordlists[0];
  const WordList &keywords2 = *keywordlists[1];
  const WordList &keywords3 = *keywordlists[2];
  const WordList &keywords4 = *keywordlists[3];

  styler.StartAt(startPos);
  // Non-blank characters seen so far on the line. While it is zero, a "#" opens a preprocessor
  // line rather than a file number or date.
  int visibleChars = 0;
  int fileNbDigits = 0;
  // Comments, preprocessor lines and open strings end with their line.
  if (initStyle == JARNEL_VB_COMMENT || initStyle == JARNEL_VB_PREPROCESSOR || initStyle == JARNEL_VB_STRINGEOL)
    initStyle = JARNEL_VB_DEFAULT;

  StyleContext sc(startPos, length, initStyle, styler);

  // The word before the current character: a keyword, a comment opened by
  // rem, or a name.
  auto finishIdentifier = [&]() {
    bool skipType = false;
    // The type character is coloured with the word but cut off before the lookup: "Left$" is
    // searched as "left". With VBScript syntax this step is skipped and the "$" stays outside the
    // word.
    if (!vbScriptSyntax && IsTypeCharacter(sc.ch)) {
      sc.Forward();
      skipType = true;
    }
    // A bracketed name is looked up with its brackets, so "[Next]" gives "[next]" and does not
    // match a list entry "next".
    if (sc.ch == ']')
      sc.Forward();
    char s[100];
    sc.GetCurrentLowered(s, sizeof(s));
    if (skipType && s[0] != '\0')
      s[std::strlen(s) - 1] = '\0';
    if (std::strcmp(s, "rem") == 0) {
      // ChangeState restyles the token from its first letter, so the word itself joins the comment
      // that runs on to the line end.
      sc.ChangeState(JARNEL_VB_COMMENT);
      // A "rem" that ends its line is a comment of that line alone.
      if (sc.atLineEnd) {
        visibleChars = 0;
        sc.ForwardSetState(JARNEL_VB_DEFAULT);
      }
    } else {
      if (keywords.InList(s))
        sc.ChangeState(JARNEL_VB_KEYWORD);
      else if (keywords2.InList(s))
        sc.ChangeState(JARNEL_VB_KEYWORD2);
      else if (keywords3.InList(s))
        sc.ChangeState(JARNEL_VB_KEYWORD3);
      else if (keywords4.InList(s))
        sc.ChangeState(JARNEL_VB_KEYWORD4);
      sc.SetState(JARNEL_VB_DEFAULT);
    }
  };

  for (; sc.More(); sc.Forward()) {
    if (sc.state == JARNEL_VB_OPERATOR) {
      sc.SetState(JARNEL_VB_DEFAULT);
    } else if (sc.state == JARNEL_VB_IDENTIFIER) {
      if (!IsAWordChar(sc.ch))
        finishIdentifier();
    } else if (sc.state == JARNEL_VB_NUMBER) {
      if (!IsANumberChar(sc.ch))
        sc.SetState(JARNEL_VB_DEFAULT);
    } else if (sc.state == JARNEL_VB_STRING) {
      if (sc.ch == '"') {
        // One step here and one in the loop header pass both quotes, so the string stays open
        // behind them.
        if (sc.chNext == '"') {
          sc.Forward(); // a doubled quote
        } else {
          if (sc.chNext == 'c' || sc.chNext == 'C')
            sc.Forward(); // a character literal
          sc.ForwardSetState(JARNEL_VB_DEFAULT);
        }
      } else if (sc.atLineEnd) {
        // ForwardSetState moves on to the next line, past the reset at the bottom of the loop.
        // Without this one, a "#" opening the next line would not be taken for a preprocessor
        // line.
        visibleChars = 0;
        sc.ChangeState(JARNEL_VB_STRINGEOL);
        sc.ForwardSetState(JARNEL_VB_DEFAULT);
      }
    } else if (sc.state == JARNEL_VB_COMMENT || sc.state == JARNEL_VB_PREPROCESSOR) {
      if (sc.atLineEnd) {
        visibleChars = 0;
        sc.ForwardSetState(JARNEL_VB_DEFAULT);
      }
    } else if (sc.state == B_FILENUMBER) {
      // In "#1," one digit is followed by a comma, which makes a number; "#2024" becomes a date at
      // its fourth digit.
      if (IsADigit(sc.ch)) {
        fileNbDigits++;
        if (fileNbDigits > 3)
          sc.ChangeState(JARNEL_VB_DATE);
      } else if (sc.ch == '\r' || sc.ch == '\n' || sc.ch == ',') {
        sc.ChangeState(JARNEL_VB_NUMBER);
        // SetState does not advance, so a comma can still become an operator below and a line end
        // still reaches the reset of visibleChars.
        sc.SetState(JARNEL_VB_DEFAULT);
      } else if (sc.ch == '#') {
        sc.ChangeState(JARNEL_VB_DATE);
        sc.ForwardSetState(JARNEL_VB_DEFAULT);
      } else {
        sc.ChangeState(JARNEL_VB_DATE);
      }
      if (sc.state != B_FILENUMBER)
        fileNbDigits = 0;
    } else if (sc.state == JARNEL_VB_DATE) {
      if (sc.atLineEnd) {
        visibleChars = 0;
        sc.ChangeState(JARNEL_VB_STRINGEOL);
        sc.ForwardSetState(JARNEL_VB_DEFAULT);
      } else if (sc.ch == '#') {
        sc.ForwardSetState(JARNEL_VB_DEFAULT);
      }
    }

    if (sc.state == JARNEL_VB_DEFAULT) {
      if (sc.ch == '\'') {
        sc.SetState(JARNEL_VB_COMMENT);
      } else if (sc.ch == '"') {
        sc.SetState(JARNEL_VB_STRING);
      } else if (sc.ch == '#' && visibleChars == 0) {
        sc.SetState(JARNEL_VB_PREPROCESSOR);
      } else if (sc.ch == '#') {
        sc.SetState(B_FILENUMBER);
      } else if (sc.ch == '&' && (sc.chNext == 'h' || sc.chNext == 'H' || sc.chNext == 'o' || sc.chNext == 'O')) {
        sc.SetState(JARNEL_VB_NUMBER);
        // In "&HFF" the "H" is no number character and would end the token. It is stepped over
        // here, and the loop header then lands on the first digit.
        sc.Forward();
      } else if (IsADigit(sc.ch) || (sc.ch == '.' && IsADigit(sc.chNext))) {
        sc.SetState(JARNEL_VB_NUMBER);
      } else if (IsAWordStart(sc.ch) || sc.ch == '[') {
        sc.SetState(JARNEL_VB_IDENTIFIER);
      } else if (isoperator(sc.ch) || sc.ch == '\\') {
        sc.SetState(JARNEL_VB_OPERATOR);
      }
    }

    // The reset comes before the count, so a line end, being white space, leaves the next line
    // starting at zero.
    if (sc.atLineEnd)
      visibleChars = 0;
    if (!IsASpace(sc.ch))
      visibleChars++;
  }

  // A word is finished by the character after it, which the loop does not visit when the range
  // stops there. If that character still belongs to the word, the word stays a plain identifier.
  if (sc.state == JARNEL_VB_IDENTIFIER && !IsAWordChar(sc.ch))
    finishIdentifier();
  // A file number running to the end of the range ends as at a line end.
  if (sc.state == B_FILENUMBER)
    sc.ChangeState(JARNEL_VB_NUMBER);
  // Writes out the last token, so B_FILENUMBER has to be replaced before this call.
  sc.Complete();
}

void ColouriseVBNetDoc(unsigned int startPos, int length, int initStyle, WordList *keywordlists[], Accessor &styler) {
  ColouriseVBDoc(startPos, length, initStyle, keywordlists, styler, false);
}

void ColouriseVBScriptDoc(unsigned int startPos, int length, int initStyle, WordList *keywordlists[],
                          Accessor &styler) {
  ColouriseVBDoc(startPos, length, initStyle, keywordlists, styler, true);
}

// Folding looks at indentation alone, so the initial style and the word lists go unused.
void FoldVBDoc(unsigned int startPos, int length, int, WordList *[], Accessor &styler) {
  FoldByIndentation(startPos, length, styler, IsVBComment);
}

// The order matches keywordlists[0] to [3] in ColouriseVBDoc, and nullptr ends the list.
const char *const vbWordListDesc[] = {"Keywords", "user1", "user2", "user3", nullptr};

} // namespace

LexerModule lmVB(8, ColouriseVBNetDoc, "vb", FoldVBDoc, vbWordListDesc);
LexerModule lmVBScript(28, ColouriseVBScriptDoc, "vbscript", FoldVBDoc, vbWordListDesc);
