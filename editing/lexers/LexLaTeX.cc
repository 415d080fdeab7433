// LaTeX: commands, environments, inline and display math, comments and
// verbatim text, coloured by a character loop.
#include <cstring>

#include "CharacterSet.h"
#include "LexAccessor.h"
#include "LexerModule.h"
#include "LineRestart.h"
#include "WordList.h"
#include "gtkjarnel-lexer-styles.h"

namespace {

// Just the terminator, as the LaTeX lexer takes no word lists.
const char *const emptyWordListDesc[] = {nullptr};

bool LatexIsLetter(int ch) {
  return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
}

// The characters that form a two-character special with a backslash before them, as in "\%" or
// "\{".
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
        // Advancing before the read skips the "{", but it also means that the "}" may be found at
        // position l itself, one past the range. Callers that colour or move to i have to allow
        // for that. An empty name, "{}", is valid.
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

// Looks past white space, line ends included, and past "*", so the "[" in "\name* [x]" is found.
// Gives false when the range runs out first.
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
  // The needle carries its own left edge, a backslash or a brace, so no word boundary has to be
  // checked: "{displaymath}" does not end in "{math}". The test on start rejects a needle longer
  // than the text before it.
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
  // Four characters on, just after "\end". In "\endinput" the check meets "i" there and fails, so
  // longer command names do not end an environment.
  int j = i + 4;
  if (!LatexIsTagValid(j, l, styler))
    return false;
  return LatexLastWordIs(j, styler, name1) || (name2 && LatexLastWordIs(j, styler, name2));
}

void ColouriseLatexDoc(unsigned int startPos, int length, int initStyle, WordList *[], Accessor &styler) {
  // Math, verbatim and comment environments run over line ends, a verbatim
  // delimiter being kept nowhere: resume from a line that starts in default.
  BackUpToDefaultLine(styler, startPos, length, initStyle);
  // An end position, not a length. It is computed after the step back so that it fits the adjusted
  // start.
  const int lengthDoc = static_cast<int>(startPos) + length;
  styler.StartAt(startPos);
  styler.StartSegment(startPos);
  // Colouring never runs past the range.
  auto colourTo = [&](int pos, int style) { styler.ColourTo(pos < lengthDoc ? pos : lengthDoc - 1, style); };
  int state = initStyle;
  // Set while a "\verb" is open. Zero means that verbatim text is ended by its "\end" alone.
  char chVerbatimDelim = '\0';
  char chNext = styler.SafeGetCharAt(startPos);
  for (int i = startPos; i < lengthDoc; i++) {
    const char ch = chNext;
    chNext = styler.SafeGetCharAt(i + 1);
    if (styler.IsLeadByte(ch)) {
      i++;
      // Each turn takes ch from chNext, so wherever i is moved by hand chNext has to be read
      // again, here and in the cases below.
      chNext = styler.SafeGetCharAt(i + 1);
      continue;
    }
    switch (state) {
    case JARNEL_LATEX_DEFAULT:
      if (ch == '\\') {
        // Closes the default text before the backslash, so that the backslash gets the colour of
        // the command it begins.
        colourTo(i - 1, state);
        if (LatexIsSpecial(static_cast<unsigned char>(chNext))) {
          state = JARNEL_LATEX_SPECIAL;
        } else if (LatexIsLetter(static_cast<unsigned char>(chNext))) {
          state = JARNEL_LATEX_COMMAND;
        } else if (chNext == '[' || chNext == '(') {
          // Both characters are coloured as a short command, and the math style starts after them.
          // With "$" the delimiter itself belongs to the math.
          colourTo(i + 1, JARNEL_LATEX_SHORTCMD);
          state = chNext == '[' ? JARNEL_LATEX_MATH2 : JARNEL_LATEX_MATH;
          i++;
          chNext = styler.SafeGetCharAt(i + 1);
        } else {
          state = JARNEL_LATEX_SHORTCMD;
        }
      } else if (ch == '$') {
        colourTo(i - 1, state);
        state = JARNEL_LATEX_MATH;
        if (chNext == '$') {
          state = JARNEL_LATEX_MATH2;
          // Steps over the second "$", which would otherwise be met in display math as a closing
          // one.
          i++;
          chNext = styler.SafeGetCharAt(i + 1);
        }
      } else if (ch == '%') {
        colourTo(i - 1, state);
        state = JARNEL_LATEX_COMMENT;
      }
      break;
    case JARNEL_LATEX_ERROR:
      // Reached from a failed "\end" tag, which sets the state without colouring. In "\end x" the
      // blank fails the check, and at "x" this marks the blank as the error.
      colourTo(i - 1, state);
      state = JARNEL_LATEX_DEFAULT;
      break;
    case JARNEL_LATEX_SPECIAL:
    case JARNEL_LATEX_SHORTCMD:
      // The character after the backslash ends the pair at once, so the "%" of "\%" starts no
      // comment and the "$" of "\$" no math.
      colourTo(i, state);
      state = JARNEL_LATEX_DEFAULT;
      break;
    case JARNEL_LATEX_COMMAND:
      // Looks one ahead, so the command is closed on its last letter and the next state starts
      // with the character after it. An option in "[" takes precedence over the tests for
      // "\begin", "\end" and "\verb".
      if (!LatexIsLetter(static_cast<unsigned char>(chNext))) {
        colourTo(i, state);
        state = JARNEL_LATEX_DEFAULT;
        if (LatexNextNotBlankIs(i + 1, lengthDoc, styler, '[')) {
          state = JARNEL_LATEX_CMDOPT;
        } else if (LatexLastWordIs(i, styler, "\\begin")) {
          state = JARNEL_LATEX_TAG;
        } else if (LatexLastWordIs(i, styler, "\\end")) {
          state = JARNEL_LATEX_TAG2;
        } else if (LatexLastWordIs(i, styler, "\\verb") && chNext != '*' && chNext != ' ') {
          // In "\verb|x|" this is "|". The next turn starts on that opening delimiter.
          chVerbatimDelim = chNext;
          state = JARNEL_LATEX_VERBATIM;
        }
      }
      break;
    case JARNEL_LATEX_CMDOPT:
      if (ch == ']') {
        colourTo(i, state);
        state = JARNEL_LATEX_DEFAULT;
      }
      break;
    case JARNEL_LATEX_TAG: {
      int j = i;
      if (LatexIsTagValid(j, lengthDoc, styler)) {
        colourTo(j, state);
        state = JARNEL_LATEX_DEFAULT;
        // The text after the tag gets the style of its environment. Names match in full, so
        // "{equation*}" is a valid tag but leaves the text in default.
        if (LatexLastWordIs(j, styler, "{verbatim}"))
          state = JARNEL_LATEX_VERBATIM;
        else if (LatexLastWordIs(j, styler, "{comment}"))
          state = JARNEL_LATEX_COMMENT2;
        else if (LatexLastWordIs(j, styler, "{math}"))
          state = JARNEL_LATEX_MATH;
        else if (LatexLastWordIs(j, styler, "{displaymath}") || LatexLastWordIs(j, styler, "{equation}"))
          state = JARNEL_LATEX_MATH2;
      } else {
        colourTo(j, JARNEL_LATEX_ERROR);
        state = JARNEL_LATEX_DEFAULT;
      }
      // Continues after the tag, or after the character that broke it. j can reach lengthDoc,
      // where the loop then ends.
      i = j < lengthDoc ? j : lengthDoc;
      chNext = styler.SafeGetCharAt(i + 1);
      break;
    }
    case JARNEL_LATEX_TAG2: {
      int j = i;
      if (LatexIsTagValid(j, lengthDoc, styler)) {
        colourTo(j, state);
        state = JARNEL_LATEX_DEFAULT;
        i = j;
        chNext = styler.SafeGetCharAt(i + 1);
      } else {
        state = JARNEL_LATEX_ERROR;
      }
      break;
    }
    case JARNEL_LATEX_MATH:
      if (ch == '$') {
        // Math ends at "$", at "\)" or at the matching "\end", since the state does not record
        // which opener began it.
        colourTo(i, state);
        state = JARNEL_LATEX_DEFAULT;
      } else if (ch == '\\' && chNext == ')') {
        colourTo(i - 1, state);
        colourTo(i + 1, JARNEL_LATEX_SHORTCMD);
        i++;
        chNext = styler.SafeGetCharAt(i + 1);
        state = JARNEL_LATEX_DEFAULT;
      } else if (ch == '\\' && LatexEndsEnvironment(i, lengthDoc, styler, "{math}")) {
        colourTo(i - 1, state);
        // The "\end" is left to the command state, which reads its letters and goes on to the end
        // tag. The other environments close in the same way.
        state = JARNEL_LATEX_COMMAND;
      }
      break;
    case JARNEL_LATEX_MATH2:
      if (ch == '$') {
        if (chNext == '$') {
          // Moves first, so that both "$" are coloured as math.
          i++;
          chNext = styler.SafeGetCharAt(i + 1);
          colourTo(i, state);
        } else {
          // A single "$" cannot close display math.
          colourTo(i - 1, state);
          colourTo(i, JARNEL_LATEX_ERROR);
        }
        state = JARNEL_LATEX_DEFAULT;
      } else if (ch == '\\' && chNext == ']') {
        colourTo(i - 1, state);
        colourTo(i + 1, JARNEL_LATEX_SHORTCMD);
        i++;
        chNext = styler.SafeGetCharAt(i + 1);
        state = JARNEL_LATEX_DEFAULT;
      } else if (ch == '\\' && LatexEndsEnvironment(i, lengthDoc, styler, "{displaymath}", "{equation}")) {
        colourTo(i - 1, state);
        state = JARNEL_LATEX_COMMAND;
      }
      break;
    case JARNEL_LATEX_COMMENT:
      if (ch == '\r' || ch == '\n') {
        // The line end itself is left to default, so the next line starts in default.
        colourTo(i - 1, state);
        state = JARNEL_LATEX_DEFAULT;
      }
      break;
    case JARNEL_LATEX_COMMENT2:
      if (ch == '\\' && LatexEndsEnvironment(i, lengthDoc, styler, "{comment}")) {
        colourTo(i - 1, state);
        state = JARNEL_LATEX_COMMAND;
      }
      break;
    case JARNEL_LATEX_VERBATIM:
      if (ch == '\\' && LatexEndsEnvironment(i, lengthDoc, styler, "{verbatim}")) {
        colourTo(i - 1, state);
        state = JARNEL_LATEX_COMMAND;
        // Whatever verbatim text ends here, a "\verb" delimiter is done with.
        chVerbatimDelim = '\0';
      } else if (chVerbatimDelim != '\0' && chNext == chVerbatimDelim) {
        // Comparing chNext keeps the opening delimiter, which is ch on the first turn, from
        // closing the text. It also lets an empty "\verb||" close at once.
        colourTo(i + 1, state);
        i++;
        chNext = styler.SafeGetCharAt(i + 1);
        chVerbatimDelim = '\0';
        state = JARNEL_LATEX_DEFAULT;
      } else if (chVerbatimDelim != '\0' && (ch == '\r' || ch == '\n')) {
        // "\verb" text must close on its own line. If it does not, everything from the opening
        // delimiter on is marked as an error.
        colourTo(i, JARNEL_LATEX_ERROR);
        chVerbatimDelim = '\0';
        state = JARNEL_LATEX_DEFAULT;
      }
      break;
    default:
      // A style this lexer does not produce: carry on as default text.
      state = JARNEL_LATEX_DEFAULT;
      break;
    }
  }
  if (lengthDoc > static_cast<int>(startPos))
    colourTo(lengthDoc - 1, state);
}

void ColouriseNullDoc(unsigned int startPos, int length, int, WordList *[], Accessor &styler) {
  // Marks the range as styled; every style byte stays as it is.
  if (length > 0) {
    // With a length of zero this would point before the range, and at the document start the
    // unsigned sum would wrap round, hence the check above.
    styler.StartAt(startPos + length - 1);
    styler.StartSegment(startPos + length - 1);
    styler.ColourTo(startPos + length - 1, 0);
  }
}

} // namespace

LexerModule lmLatex(14, ColouriseLatexDoc, "latex", nullptr, emptyWordListDesc);
LexerModule lmNull(1, ColouriseNullDoc, "null");
