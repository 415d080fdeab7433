// LaTeX: commands, environments, inline and display math, comments and
// verbatim text, coloured by a character loop.
#include <cstring>

#include "CharacterSet.h"
#include "LexAccessor.h"
#include "LexerModule.h"
#include "LineRestart.h"
#include "WordList.h"

namespace {

enum {
  L_DEFAULT = 0, L_COMMAND = 1, L_TAG = 2, L_MATH = 3, L_COMMENT = 4, L_TAG2 = 5, L_MATH2 = 6, L_COMMENT2 = 7,
  L_VERBATIM = 8, L_SHORTCMD = 9, L_SPECIAL = 10, L_CMDOPT = 11, L_ERROR = 12
};

const char *const emptyWordListDesc[] = {nullptr};

bool LatexIsLetter(int ch) {
  return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
}

bool LatexIsSpecial(int ch) {
  return ch == ' ' || ch == '#' || ch == '$' || ch == '%' || ch == '&' || ch == '_' || ch == '{' || ch == '}';
}

bool LatexIsBlank(int ch) {
  return ch == ' ' || ch == '\t';
}

// Blanks, "{", letters or "*", "}": i is left at the "}" when valid, else
// where the check stopped.
bool LatexIsTagValid(int &i, int l, Accessor &styler) {
  while (i < l) {
    if (styler.SafeGetCharAt(i) == '{') {
      while (i < l) {
        i++;
        const char ch = styler.SafeGetCharAt(i);
        if (ch == '}')
          return true;
        if (!LatexIsLetter(static_cast<unsigned char>(ch)) && ch != '*')
          return false;
      }
    } else if (!LatexIsBlank(static_cast<unsigned char>(styler.SafeGetCharAt(i)))) {
      return false;
    }
    i++;
  }
  return false;
}

bool LatexNextNotBlankIs(int i, int l, Accessor &styler, char needle) {
  while (i < l) {
    const char ch = styler.SafeGetCharAt(i);
    if (!isspacechar(static_cast<unsigned char>(ch)) && ch != '*')
      return ch == needle;
    i++;
  }
  return false;
}

// The characters ending at position end equal the word.
bool LatexLastWordIs(int end, Accessor &styler, const char *needle) {
  const int l = static_cast<int>(std::strlen(needle));
  const int start = end - l + 1;
  if (start < 0)
    return false;
  for (int i = 0; i < l; i++) {
    if (styler.SafeGetCharAt(start + i) != needle[i])
      return false;
  }
  return true;
}

// "\end" at i followed by a valid environment name that is one of the names.
bool LatexEndsEnvironment(int i, int l, Accessor &styler, const char *name1, const char *name2 = nullptr) {
  if (!styler.Match(i, "\\end"))
    return false;
  int j = i + 4;
  if (!LatexIsTagValid(j, l, styler))
    return false;
  return LatexLastWordIs(j, styler, name1) || (name2 && LatexLastWordIs(j, styler, name2));
}

void ColouriseLatexDoc(unsigned int startPos, int length, int initStyle, WordList *[], Accessor &styler) {
  // Math, verbatim and comment environments run over line ends, a verbatim
  // delimiter being kept nowhere: resume from a line that starts in default.
  BackUpToDefaultLine(styler, startPos, length, initStyle);
  const int lengthDoc = static_cast<int>(startPos) + length;
  styler.StartAt(startPos);
  styler.StartSegment(startPos);
  // Colouring never runs past the range.
  auto colourTo = [&](int pos, int style) {
    styler.ColourTo(pos < lengthDoc ? pos : lengthDoc - 1, style);
  };
  int state = initStyle;
  char chVerbatimDelim = '\0';
  char chNext = styler.SafeGetCharAt(startPos);
  for (int i = startPos; i < lengthDoc; i++) {
    const char ch = chNext;
    chNext = styler.SafeGetCharAt(i + 1);
    if (styler.IsLeadByte(ch)) {
      i++;
      chNext = styler.SafeGetCharAt(i + 1);
      continue;
    }
    switch (state) {
    case L_DEFAULT:
      if (ch == '\\') {
        colourTo(i - 1, state);
        if (LatexIsSpecial(static_cast<unsigned char>(chNext))) {
          state = L_SPECIAL;
        } else if (LatexIsLetter(static_cast<unsigned char>(chNext))) {
          state = L_COMMAND;
        } else if (chNext == '[' || chNext == '(') {
          colourTo(i + 1, L_SHORTCMD);
          state = chNext == '[' ? L_MATH2 : L_MATH;
          i++;
          chNext = styler.SafeGetCharAt(i + 1);
        } else {
          state = L_SHORTCMD;
        }
      } else if (ch == '$') {
        colourTo(i - 1, state);
        state = L_MATH;
        if (chNext == '$') {
          state = L_MATH2;
          i++;
          chNext = styler.SafeGetCharAt(i + 1);
        }
      } else if (ch == '%') {
        colourTo(i - 1, state);
        state = L_COMMENT;
      }
      break;
    case L_ERROR:
      colourTo(i - 1, state);
      state = L_DEFAULT;
      break;
    case L_SPECIAL:
    case L_SHORTCMD:
      colourTo(i, state);
      state = L_DEFAULT;
      break;
    case L_COMMAND:
      if (!LatexIsLetter(static_cast<unsigned char>(chNext))) {
        colourTo(i, state);
        state = L_DEFAULT;
        if (LatexNextNotBlankIs(i + 1, lengthDoc, styler, '[')) {
          state = L_CMDOPT;
        } else if (LatexLastWordIs(i, styler, "\\begin")) {
          state = L_TAG;
        } else if (LatexLastWordIs(i, styler, "\\end")) {
          state = L_TAG2;
        } else if (LatexLastWordIs(i, styler, "\\verb") && chNext != '*' && chNext != ' ') {
          chVerbatimDelim = chNext;
          state = L_VERBATIM;
        }
      }
      break;
    case L_CMDOPT:
      if (ch == ']') {
        colourTo(i, state);
        state = L_DEFAULT;
      }
      break;
    case L_TAG: {
      int j = i;
      if (LatexIsTagValid(j, lengthDoc, styler)) {
        colourTo(j, state);
        state = L_DEFAULT;
        if (LatexLastWordIs(j, styler, "{verbatim}"))
          state = L_VERBATIM;
        else if (LatexLastWordIs(j, styler, "{comment}"))
          state = L_COMMENT2;
        else if (LatexLastWordIs(j, styler, "{math}"))
          state = L_MATH;
        else if (LatexLastWordIs(j, styler, "{displaymath}") || LatexLastWordIs(j, styler, "{equation}"))
          state = L_MATH2;
      } else {
        colourTo(j, L_ERROR);
        state = L_DEFAULT;
      }
      i = j < lengthDoc ? j : lengthDoc;
      chNext = styler.SafeGetCharAt(i + 1);
      break;
    }
    case L_TAG2: {
      int j = i;
      if (LatexIsTagValid(j, lengthDoc, styler)) {
        colourTo(j, state);
        state = L_DEFAULT;
        i = j;
        chNext = styler.SafeGetCharAt(i + 1);
      } else {
        state = L_ERROR;
      }
      break;
    }
    case L_MATH:
      if (ch == '$') {
        colourTo(i, state);
        state = L_DEFAULT;
      } else if (ch == '\\' && chNext == ')') {
        colourTo(i - 1, state);
        colourTo(i + 1, L_SHORTCMD);
        i++;
        chNext = styler.SafeGetCharAt(i + 1);
        state = L_DEFAULT;
      } else if (ch == '\\' && LatexEndsEnvironment(i, lengthDoc, styler, "{math}")) {
        colourTo(i - 1, state);
        state = L_COMMAND;
      }
      break;
    case L_MATH2:
      if (ch == '$') {
        if (chNext == '$') {
          i++;
          chNext = styler.SafeGetCharAt(i + 1);
          colourTo(i, state);
        } else {
          // A single "$" cannot close display math.
          colourTo(i - 1, state);
          colourTo(i, L_ERROR);
        }
        state = L_DEFAULT;
      } else if (ch == '\\' && chNext == ']') {
        colourTo(i - 1, state);
        colourTo(i + 1, L_SHORTCMD);
        i++;
        chNext = styler.SafeGetCharAt(i + 1);
        state = L_DEFAULT;
      } else if (ch == '\\' && LatexEndsEnvironment(i, lengthDoc, styler, "{displaymath}", "{equation}")) {
        colourTo(i - 1, state);
        state = L_COMMAND;
      }
      break;
    case L_COMMENT:
      if (ch == '\r' || ch == '\n') {
        colourTo(i - 1, state);
        state = L_DEFAULT;
      }
      break;
    case L_COMMENT2:
      if (ch == '\\' && LatexEndsEnvironment(i, lengthDoc, styler, "{comment}")) {
        colourTo(i - 1, state);
        state = L_COMMAND;
      }
      break;
    case L_VERBATIM:
      if (ch == '\\' && LatexEndsEnvironment(i, lengthDoc, styler, "{verbatim}")) {
        colourTo(i - 1, state);
        state = L_COMMAND;
        // Whatever verbatim text ends here, a "\verb" delimiter is done with.
        chVerbatimDelim = '\0';
      } else if (chVerbatimDelim != '\0' && chNext == chVerbatimDelim) {
        colourTo(i + 1, state);
        i++;
        chNext = styler.SafeGetCharAt(i + 1);
        chVerbatimDelim = '\0';
        state = L_DEFAULT;
      } else if (chVerbatimDelim != '\0' && (ch == '\r' || ch == '\n')) {
        colourTo(i, L_ERROR);
        chVerbatimDelim = '\0';
        state = L_DEFAULT;
      }
      break;
    default:
      // A style this lexer does not produce: carry on as default text.
      state = L_DEFAULT;
      break;
    }
  }
  if (lengthDoc > static_cast<int>(startPos))
    colourTo(lengthDoc - 1, state);
}

void ColouriseNullDoc(unsigned int startPos, int length, int, WordList *[], Accessor &styler) {
  // Marks the range as styled; every style byte stays as it is.
  if (length > 0) {
    styler.StartAt(startPos + length - 1);
    styler.StartSegment(startPos + length - 1);
    styler.ColourTo(startPos + length - 1, 0);
  }
}

} // namespace

LexerModule lmLatex(14, ColouriseLatexDoc, "latex", nullptr, emptyWordListDesc);
LexerModule lmNull(1, ColouriseNullDoc, "null");
