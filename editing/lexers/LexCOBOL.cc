// COBOL source: comment lines, strings, numbers, words of three lists and
// "?" directives.  The colouriser keeps, per line, which structural parts
// (division, declaratives, section, paragraph) the text is in; the folder
// turns those line states into levels.
#include <cctype>
#include <cstring>

#include "CharacterSet.h"
#include "LexAccessor.h"
#include "LexerModule.h"
#include "WordList.h"
#include "gtkjarnel-lexer-styles.h"
#include "gtkjarnelenums.h"

namespace {

// Containment flags kept in each line's state.
enum {
  // Each of the first four flags adds one fold level. They must stay adjacent bits, because
  // CountBits shifts from this one up to IN_PARAGRAPH.
  IN_DIVISION = 0x01,
  IN_DECLARATIVES = 0x02,
  IN_SECTION = 0x04,
  IN_PARAGRAPH = 0x08,
  // Lies outside the range CountBits walks, so it adds no level. It marks a line that closes the
  // declaratives, which must not head a fold.
  NOT_HEADER = 0x10
};

bool IsAsciiAlpha(int ch) {
  return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
}
bool IsDigit(int ch) {
  return ch >= '0' && ch <= '9';
}
bool isCOBOLwordchar(int ch) {
  return IsAsciiAlpha(ch) || IsDigit(ch) || ch == '-';
}
// Digits start words too, and ClassifyCOBOLWord later separates numbers from names. A dollar sign
// counts only directly before a letter.
bool isCOBOLwordstart(int ch, int chNext) {
  return IsAsciiAlpha(ch) || IsDigit(ch) || (ch == '$' && IsAsciiAlpha(chNext));
}
bool IsSpace(int ch) {
  return ch == ' ' || (ch >= 0x09 && ch <= 0x0d);
}

// The containment that follows a line, given the containment at its end.
int ContainmentAfterLine(int containment) {
  // The closing line itself still belongs to the declaratives, and only the line after it is
  // outside. A state of 0x17 becomes 0x01, which leaves just the division.
  if (containment & NOT_HEADER)
    containment &= ~(NOT_HEADER | IN_DECLARATIVES | IN_SECTION);
  return containment;
}

// Styles the word from start to end and returns its style; in area A it
// also moves the containment.
int ClassifyCOBOLWord(unsigned int start, unsigned int end, WordList *keywordlists[], Accessor &styler,
                      int &containment, bool &isAreaA) {
  // Holds 99 characters of the word for comparison. A longer word is compared by that beginning
  // but is still coloured up to end.
  char s[100];
  unsigned int n = 0;
  for (unsigned int i = start; i <= end && n < sizeof(s) - 1; i++)
    s[n++] = static_cast<char>(std::tolower(static_cast<unsigned char>(styler[static_cast<int>(i)])));
  s[n] = '\0';

  int style = JARNEL_COBOL_IDENTIFIER;
  if (IsDigit(static_cast<unsigned char>(s[0])) || s[0] == '.' || s[0] == 'v') {
    style = JARNEL_COBOL_NUMBER;
    // One word character other than a digit or v makes it a name. Thus 9v99 stays a number, while
    // 0100-init becomes an identifier at the hyphen.
    for (unsigned int i = 1; i < n; i++) {
      if (!IsDigit(static_cast<unsigned char>(s[i])) && s[i] != 'v' &&
          isCOBOLwordchar(static_cast<unsigned char>(s[i]))) {
        style = JARNEL_COBOL_IDENTIFIER;
        break;
      }
    }
  } else if (keywordlists[0]->InList(s)) {
    style = JARNEL_COBOL_WORD;
  } else if (keywordlists[1]->InList(s)) {
    style = JARNEL_COBOL_WORD2;
  } else if (keywordlists[2]->InList(s)) {
    style = JARNEL_COBOL_WORD3;
  }

  // A heading is recognised word by word, each word correcting the guess of the one before. In
  // "identification division" the first word sets IN_PARAGRAPH, then division replaces the whole
  // containment with IN_DIVISION. Clearing isAreaA keeps the rest of the line from changing it
  // again.
  if (isAreaA) {
    int newContainment;
    if (std::strcmp(s, "division") == 0) {
      newContainment = IN_DIVISION;
      isAreaA = false;
    } else if (std::strcmp(s, "declaratives") == 0) {
      newContainment = IN_DIVISION | IN_DECLARATIVES;
      // The word inside open declaratives is taken as their end. The result is 0x17, the same
      // value that a preceding "end" has already set.
      if (containment & IN_DECLARATIVES)
        newContainment |= NOT_HEADER | IN_SECTION;
      isAreaA = false;
    } else if (std::strcmp(s, "section") == 0) {
      // Removes the paragraph flag that the section's own name has just set. Inside a division,
      // "main section" takes the containment from 0x01 to 0x09 and then to 0x05.
      newContainment = (containment & ~IN_PARAGRAPH) | IN_SECTION;
      isAreaA = false;
    } else if (std::strcmp(s, "end") == 0 && (containment & IN_DECLARATIVES)) {
      newContainment = IN_DIVISION | IN_DECLARATIVES | IN_SECTION | NOT_HEADER;
    } else {
      newContainment = containment | IN_PARAGRAPH;
    }
    if (newContainment != containment) {
      containment = newContainment;
      // The line is found from the word's start, because the caller may already have moved on to
      // the next line when a line end closes the word.
      styler.SetLineState(styler.LineFromPosition(static_cast<int>(start)), containment);
    }
  }
  styler.ColourTo(end, style);
  return style;
}

// Runs a state machine over the range and stores the containment at the end of each line as its
// line state. FoldCOBOLDoc reads those states, so this pass must come first.
void ColouriseCOBOLDoc(unsigned int startPos, int length, int initStyle, WordList *keywordlists[], Accessor &styler) {
  styler.StartAt(startPos);
  // A single-quoted literal does not continue past its line, so a pass does not resume inside one.
  // A double-quoted string does carry over.
  int state = initStyle == JARNEL_COBOL_CHARACTER ? JARNEL_COBOL_DEFAULT : initStyle;
  int currentLine = styler.LineFromPosition(static_cast<int>(startPos));
  const bool atLineStart = styler.LineStart(currentLine) == static_cast<int>(startPos);
  // Comment lines end with their line: a pass from a line start begins outside.
  if (atLineStart && state == JARNEL_COBOL_COMMENTDOC)
    state = JARNEL_COBOL_DEFAULT;
  int containment = 0;
  if (currentLine == 0) {
    styler.SetLineState(0, 0);
  } else {
    // The line before supplies the starting containment. Its state is also copied to the current
    // line, which gives that line a value even if the range ends before its line end.
    const int before = styler.GetLineState(currentLine - 1);
    styler.SetLineState(currentLine, before);
    containment = ContainmentAfterLine(before) & ~NOT_HEADER;
  }

  char chNext = styler[static_cast<int>(startPos)];
  const unsigned int lengthDoc = startPos + static_cast<unsigned int>(length);
  int column = static_cast<int>(startPos) - styler.LineStart(currentLine);
  bool isAreaA = false;
  styler.StartSegment(startPos);

  for (unsigned int i = startPos; i < lengthDoc; i++) {
    const char ch = chNext;
    chNext = styler.SafeGetCharAt(static_cast<int>(i) + 1);
    const int uch = static_cast<unsigned char>(ch);
    // The column of the first character was computed before the loop, so only later characters
    // advance it.
    if (i > startPos)
      column++;
    // Text in either of the first two columns makes the whole line an area A line, and
    // ClassifyCOBOLWord may clear the mark partway.
    if (column < 2 && !IsSpace(uch))
      isAreaA = true;
    const bool atEOL = (ch == '\r' && chNext != '\n') || ch == '\n';
    if (atEOL) {
      // Closes an open literal here, line end included, so that a missing quote spoils only one
      // line.
      if (state == JARNEL_COBOL_CHARACTER) {
        styler.ColourTo(i, state);
        state = JARNEL_COBOL_DEFAULT;
      }
      styler.SetLineState(currentLine, containment);
      currentLine++;
      containment = ContainmentAfterLine(containment);
    }

    if (styler.IsLeadByte(ch)) {
      // The second byte of a double-byte character is skipped so that it cannot be taken for a
      // quote or an operator. It still counts as a column.
      chNext = styler.SafeGetCharAt(static_cast<int>(i) + 2);
      i++;
      column++;
      continue;
    }

    // Starts a string or styles an operator at i; the text before is styled
    // default first.
    const auto startStringOrOperator = [&]() {
      // Used both in default text and right after a word. In the second case the word is already
      // coloured, so the default span before the character is empty.
      if (ch == '"') {
        styler.ColourTo(i - 1, JARNEL_COBOL_DEFAULT);
        state = JARNEL_COBOL_STRING;
      } else if (ch == '\'') {
        styler.ColourTo(i - 1, JARNEL_COBOL_DEFAULT);
        state = JARNEL_COBOL_CHARACTER;
      } else if (isoperator(uch)) {
        styler.ColourTo(i - 1, JARNEL_COBOL_DEFAULT);
        styler.ColourTo(i, JARNEL_COBOL_OPERATOR);
      }
    };

    if (state == JARNEL_COBOL_DEFAULT) {
      if (isCOBOLwordstart(uch, static_cast<unsigned char>(chNext))) {
        styler.ColourTo(i - 1, state);
        state = JARNEL_COBOL_IDENTIFIER;
      } else if (column == 6 && ch == '*') {
        styler.ColourTo(i - 1, state);
        state = JARNEL_COBOL_COMMENTLINE;
      } else if (ch == '*' && chNext == '>') {
        styler.ColourTo(i - 1, state);
        state = JARNEL_COBOL_COMMENTLINE;
      } else if (column == 0 && ch == '*' && chNext != '*') {
        styler.ColourTo(i - 1, state);
        state = JARNEL_COBOL_COMMENTLINE;
      } else if (column == 0 && ch == '/' && chNext != '*') {
        styler.ColourTo(i - 1, state);
        state = JARNEL_COBOL_COMMENTLINE;
      } else if (column == 0 && ((ch == '*' && chNext == '*') || (ch == '/' && chNext == '*'))) {
        styler.ColourTo(i - 1, state);
        state = JARNEL_COBOL_COMMENTDOC;
      } else if (column == 0 && ch == '?') {
        styler.ColourTo(i - 1, state);
        state = JARNEL_COBOL_PREPROCESSOR;
      } else {
        startStringOrOperator();
      }
    } else if (state == JARNEL_COBOL_IDENTIFIER) {
      if (!isCOBOLwordchar(uch)) {
        // Must be read before the call, since colouring the word begins a new segment. The line
        // differs from currentLine when a bare LF ends the word. With CR LF the word already ends
        // at the CR, before the line count moves.
        const int wordLine = styler.LineFromPosition(static_cast<int>(styler.GetStartSegment()));
        const int before = containment;
        ClassifyCOBOLWord(styler.GetStartSegment(), i - 1, keywordlists, styler, containment, isAreaA);
        // A word that its line end ends has moved the containment of its
        // own line: the next line starts with what that line leaves, as it
        // does when styling starts there.
        if (wordLine < currentLine && containment != before)
          containment = ContainmentAfterLine(containment);
        state = JARNEL_COBOL_DEFAULT;
        // The character that ended the word may itself open a string or be an operator, and it is
        // not visited again.
        startStringOrOperator();
      }
    } else if (state == JARNEL_COBOL_COMMENT) {
      if (ch == '\r' || ch == '\n') {
        styler.ColourTo(i, state);
        state = JARNEL_COBOL_DEFAULT;
      }
    } else if (state == JARNEL_COBOL_COMMENTLINE) {
      if (ch == '\r' || ch == '\n') {
        styler.ColourTo(i - 1, state);
        state = JARNEL_COBOL_DEFAULT;
      }
    } else if (state == JARNEL_COBOL_COMMENTDOC) {
      // A comment line ends with its line, however short.
      if (ch == '\r' || ch == '\n') {
        styler.ColourTo(i, state);
        state = JARNEL_COBOL_DEFAULT;
      }
    } else if (state == JARNEL_COBOL_PREPROCESSOR) {
      // A backslash before the line end continues the directive. The test for a preceding CR stops
      // the LF of a continued CR LF pair from ending it after all.
      if ((ch == '\r' || ch == '\n') && styler.SafeGetCharAt(static_cast<int>(i) - 1) != '\\' &&
          styler.SafeGetCharAt(static_cast<int>(i) - 1) != '\r') {
        styler.ColourTo(i - 1, state);
        state = JARNEL_COBOL_DEFAULT;
      }
    } else if (state == JARNEL_COBOL_STRING) {
      // There is no test for a line end, so the string runs on over lines until its closing quote.
      if (ch == '"') {
        styler.ColourTo(i, state);
        state = JARNEL_COBOL_DEFAULT;
      }
    } else if (state == JARNEL_COBOL_CHARACTER) {
      if (ch == '\'') {
        styler.ColourTo(i, state);
        state = JARNEL_COBOL_DEFAULT;
      }
    }

    // Reset only after the state code, because a word closed by this line end still needs isAreaA.
    // Column -1 becomes 0 on the next character.
    if (atEOL) {
      isAreaA = false;
      column = -1;
    }
  }
  if (lengthDoc > startPos)
    styler.ColourTo(lengthDoc - 1, state);
  styler.Flush();
}

int CountBits(int flags) {
  int n = 0;
  // Counts only the four containment flags. For example, 0x0D gives 3, and 0x17 also gives 3
  // because NOT_HEADER is beyond the last bit tested.
  for (int bit = IN_DIVISION; bit <= IN_PARAGRAPH; bit <<= 1) {
    if (flags & bit)
      n++;
  }
  return n;
}

// Gives each line a level from its stored containment, one line at a time. Whether a line really
// heads a fold is known only when the next line's level is, so the header flag is set first and
// may be removed one line later.
void FoldCOBOLDoc(unsigned int startPos, int length, int, WordList *[], Accessor &styler) {
  const bool foldCompact = styler.GetPropertyInt("fold.compact", 1) != 0;
  const unsigned int endPos = startPos + static_cast<unsigned int>(length);
  int lineCurrent = styler.LineFromPosition(static_cast<int>(startPos));
  // The word of the line before; past the greatest level on the first line.
  int levelPrev = lineCurrent > 0 ? styler.LevelAt(lineCurrent - 1) : GTK_JARNEL_FOLD_LEVEL_NUMBERMASK;
  int visibleChars = 0;
  bool isComment = false;
  bool isAreaA = false;
  int column = static_cast<int>(startPos) - styler.LineStart(lineCurrent);
  char chNext = styler[static_cast<int>(startPos)];
  for (unsigned int i = startPos; i < endPos; i++) {
    const char ch = chNext;
    chNext = styler.SafeGetCharAt(static_cast<int>(i) + 1);
    if (i > startPos)
      column++;
    // Only the first column is examined, so comments that begin further right do not count here.
    if (column == 0)
      isComment = ch == '*' || ch == '/' || ch == '?';
    if (column < 2 && !IsSpace(static_cast<unsigned char>(ch)))
      isAreaA = true;
    if (!IsSpace(static_cast<unsigned char>(ch)))
      visibleChars++;
    if ((ch == '\r' && chNext != '\n') || ch == '\n') {
      const int state = styler.GetLineState(lineCurrent);
      int lev = GTK_JARNEL_FOLD_LEVEL_BASE + CountBits(state);
      // A division line with state 0x01 gets base + 1 from the count and drops to the base, while
      // its body stays at base + 1. A paragraph name with 0x09 lands on base + 1 and its text on
      // base + 2.
      if (isAreaA && !isComment && lev > GTK_JARNEL_FOLD_LEVEL_BASE)
        lev--; // area-A text heads what it contains, never below the base
      if (visibleChars == 0 && foldCompact)
        lev |= GTK_JARNEL_FOLD_LEVEL_WHITEFLAG;
      // The line that closes the declaratives has text in area A but must not open a fold.
      if (isAreaA && visibleChars > 0 && !isComment && !(state & NOT_HEADER))
        lev |= GTK_JARNEL_FOLD_LEVEL_HEADERFLAG;
      if (lev != styler.LevelAt(lineCurrent))
        styler.SetLevel(lineCurrent, lev);
      // A header that nothing deeper follows heads no fold.
      if ((lev & GTK_JARNEL_FOLD_LEVEL_NUMBERMASK) <= (levelPrev & GTK_JARNEL_FOLD_LEVEL_NUMBERMASK) && lineCurrent > 0)
        styler.SetLevel(lineCurrent - 1, levelPrev & ~GTK_JARNEL_FOLD_LEVEL_HEADERFLAG);
      levelPrev = lev;
      lineCurrent++;
      visibleChars = 0;
      isComment = false;
      isAreaA = false;
      column = -1;
    }
  }
  // The level still has its starting value when the first line of the document had no line end in
  // the range. There is then no level to pass on.
  if ((levelPrev & GTK_JARNEL_FOLD_LEVEL_NUMBERMASK) < GTK_JARNEL_FOLD_LEVEL_NUMBERMASK) {
    const int flagsNext = styler.LevelAt(lineCurrent) & ~GTK_JARNEL_FOLD_LEVEL_NUMBERMASK;
    styler.SetLevel(lineCurrent, levelPrev | flagsNext);
  }
}

// The order matches the lookups in ClassifyCOBOLWord, where lists 0, 1 and 2 give the styles WORD,
// WORD2 and WORD3.
const char *const COBOLWordListDesc[] = {"A Keywords", "B Keywords", "Extended Keywords", nullptr};

} // namespace

LexerModule lmCOBOL(92, ColouriseCOBOLDoc, "COBOL", FoldCOBOLDoc, COBOLWordListDesc, 5);
