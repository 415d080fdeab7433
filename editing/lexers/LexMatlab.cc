// MATLAB and Octave source: comments, shell commands, strings in both
// quotes, numbers, keywords and operators, with "'" told apart as transpose
// or string start; folding follows indentation.
#include <cctype>

#include "CharacterSet.h"
#include "LexAccessor.h"
#include "LexerModule.h"
#include "StyleContext.h"
#include "WordList.h"
#include "gtkjarnel-lexer-styles.h"
#include "gtkjarnelenums.h"

namespace {

bool IsMatlabCommentChar(int c) {
  return c == '%';
}

bool IsOctaveCommentChar(int c) {
  return c == '%' || c == '#';
}

bool IsMatlabComment(Accessor &styler, int pos, int len) {
  return len > 0 && IsMatlabCommentChar(static_cast<unsigned char>(styler[pos]));
}

bool IsOctaveComment(Accessor &styler, int pos, int len) {
  return len > 0 && IsOctaveCommentChar(static_cast<unsigned char>(styler[pos]));
}

// The range test comes first because std::isalnum is defined only for EOF and unsigned char
// values, and its answer above 0x7f would depend on the locale.
bool IsAsciiAlnum(int ch) {
  return ch >= 0 && ch < 0x80 && std::isalnum(ch);
}

// Serves both languages; IsCommentChar is the one thing that differs. A step of the loop first
// decides whether the current character ends the running state and then, if that leaves the
// default state, lets the same character start a new one. So in "a=1" the "=" ends the word and
// opens an operator in one step.
void ColouriseMatlabOctaveDoc(unsigned int startPos, int length, int initStyle, WordList *keywordlists[],
                              Accessor &styler, bool (*IsCommentChar)(int)) {
  const WordList &keywords = *keywordlists[0];
  styler.StartAt(startPos);
  // Whether a "'" here transposes what came before rather than opening a
  // string.
  bool transpose = false;
  StyleContext sc(startPos, length, initStyle, styler);

  for (; sc.More(); sc.Forward()) {
    if (sc.state == JARNEL_MATLAB_OPERATOR) {
      // An operator run is closed at the step after it opened, so chPrev is its one character.
      // ".*" and ".^" are joined here into one run, and ".'" is taken as a transpose without
      // asking the flag, since the "." has cleared it.
      if (sc.chPrev == '.') {
        if (sc.ch == '*' || sc.ch == '/' || sc.ch == '\\' || sc.ch == '^') {
          sc.ForwardSetState(JARNEL_MATLAB_DEFAULT);
          transpose = false;
        } else if (sc.ch == '\'') {
          sc.ForwardSetState(JARNEL_MATLAB_DEFAULT);
          transpose = true;
        } else {
          sc.SetState(JARNEL_MATLAB_DEFAULT);
        }
      } else {
        sc.SetState(JARNEL_MATLAB_DEFAULT);
      }
    } else if (sc.state == JARNEL_MATLAB_KEYWORD) {
      if (!IsAsciiAlnum(sc.ch) && sc.ch != '_') {
        char s[100];
        // The lookup is made in lower case, so the list has to hold lower-case words. A keyword
        // clears the flag and "case'a'" opens a string; an identifier sets it and "x'" transposes.
        // ChangeState must come before SetState, which closes the run under the style it then has.
        sc.GetCurrentLowered(s, sizeof(s));
        if (keywords.InList(s)) {
          sc.SetState(JARNEL_MATLAB_DEFAULT);
          transpose = false;
        } else {
          sc.ChangeState(JARNEL_MATLAB_IDENTIFIER);
          sc.SetState(JARNEL_MATLAB_DEFAULT);
          transpose = true;
        }
      }
    } else if (sc.state == JARNEL_MATLAB_NUMBER) {
      // A sign belongs to the number only straight after an exponent letter: "1e-3" is one run,
      // while "1-3" ends at the "-".
      if (!IsADigit(sc.ch) && sc.ch != '.' && !(sc.ch == 'e' || sc.ch == 'E') &&
          !((sc.ch == '+' || sc.ch == '-') && (sc.chPrev == 'e' || sc.chPrev == 'E'))) {
        sc.SetState(JARNEL_MATLAB_DEFAULT);
        transpose = true;
      }
    } else if (sc.state == JARNEL_MATLAB_STRING) {
      if (sc.ch == '\'') {
        // A doubled quote stands for one quote inside the string. This step skips the first and
        // the loop's own Forward the second, so 'it''s' stays one string.
        if (sc.chNext == '\'') {
          sc.Forward();
        } else {
          sc.ForwardSetState(JARNEL_MATLAB_DEFAULT);
          // A quote after a string transposes it, whatever came before.
          transpose = true;
        }
      }
    } else if (sc.state == JARNEL_MATLAB_DOUBLEQUOTESTRING) {
      if (sc.ch == '\\') {
        if (sc.chNext == '"' || sc.chNext == '\'' || sc.chNext == '\\')
          sc.Forward();
      } else if (sc.ch == '"') {
        sc.ForwardSetState(JARNEL_MATLAB_DEFAULT);
        transpose = true;
      }
    } else if (sc.state == JARNEL_MATLAB_COMMENT || sc.state == JARNEL_MATLAB_COMMAND) {
      if (sc.atLineEnd) {
        sc.SetState(JARNEL_MATLAB_DEFAULT);
        transpose = false;
      }
    }

    if (sc.state == JARNEL_MATLAB_DEFAULT) {
      if (IsCommentChar(sc.ch)) {
        sc.SetState(JARNEL_MATLAB_COMMENT);
      } else if (sc.ch == '!' && sc.chNext != '=') {
        sc.SetState(JARNEL_MATLAB_COMMAND);
      } else if (sc.ch == '\'') {
        // Here the flag decides. In "x'" it is true from the identifier; in "disp 'hi'" the blank
        // has cleared it, so the quote opens a string.
        sc.SetState(transpose ? JARNEL_MATLAB_OPERATOR : JARNEL_MATLAB_STRING);
      } else if (sc.ch == '"') {
        sc.SetState(JARNEL_MATLAB_DOUBLEQUOTESTRING);
      } else if (IsADigit(sc.ch) || (sc.ch == '.' && IsADigit(sc.chNext))) {
        sc.SetState(JARNEL_MATLAB_NUMBER);
      } else if (sc.ch >= 0 && sc.ch < 0x80 && std::isalpha(sc.ch)) {
        sc.SetState(JARNEL_MATLAB_KEYWORD);
      } else if (isoperator(sc.ch) || sc.ch == '@' || sc.ch == '\\') {
        sc.SetState(JARNEL_MATLAB_OPERATOR);
        // A quote straight after ")" or "]" transposes the value that ends there; after the "=" in
        // "x='a'" the flag is false and a string begins.
        transpose = sc.ch == ')' || sc.ch == ']';
      } else {
        transpose = false;
      }
    }
  }
  sc.Complete();
}

void ColouriseMatlabDoc(unsigned int startPos, int length, int initStyle, WordList *keywordlists[], Accessor &styler) {
  ColouriseMatlabOctaveDoc(startPos, length, initStyle, keywordlists, styler, IsMatlabCommentChar);
}

void ColouriseOctaveDoc(unsigned int startPos, int length, int initStyle, WordList *keywordlists[], Accessor &styler) {
  ColouriseMatlabOctaveDoc(startPos, length, initStyle, keywordlists, styler, IsOctaveCommentChar);
}

void FoldMatlabDoc(unsigned int startPos, int length, int, WordList *[], Accessor &styler) {
  FoldByIndentation(startPos, length, styler, IsMatlabComment);
}

void FoldOctaveDoc(unsigned int startPos, int length, int, WordList *[], Accessor &styler) {
  FoldByIndentation(startPos, length, styler, IsOctaveComment);
}

// The one entry is keywordlists[0] in the colouriser.
const char *const matlabWordListDesc[] = {"Keywords", nullptr};
const char *const octaveWordListDesc[] = {"Keywords", nullptr};

} // namespace

LexerModule lmMatlab(32, ColouriseMatlabDoc, "matlab", FoldMatlabDoc, matlabWordListDesc);
LexerModule lmOctave(54, ColouriseOctaveDoc, "octave", FoldOctaveDoc, octaveWordListDesc);
