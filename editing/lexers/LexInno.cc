// Installer scripts of bracketed sections, with a Pascal-script code
// section.  Each line's state tells whether its end lies inside the code
// section; folding makes each listed section header a fold point.
#include <string>

#include "LexAccessor.h"
#include "LexerModule.h"
#include "WordList.h"
#include "gtkjarnel-lexer-styles.h"
#include "gtkjarnelenums.h"

namespace {

bool IsAsciiLetter(int ch) {
  return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
}
bool IsAsciiDigit(int ch) {
  return ch >= '0' && ch <= '9';
}
// Callers pass byte values from 0 to 255, so a byte from 0x80 up fails each test here and ends a
// word, unless the loop has passed over it as part of a double-byte character.
bool IsWordChar(int ch) {
  return IsAsciiLetter(ch) || IsAsciiDigit(ch) || ch == '_';
}
// Words are buffered in lower case, so the word lists must hold lower-case entries to match.
// "[CODE]" and "[Code]" both give "code".
char ToLower(int ch) {
  return static_cast<char>((ch >= 'A' && ch <= 'Z') ? ch - 'A' + 'a' : ch);
}

// `state` is the style of the open token, and ColourTo closes a token by styling from the end of
// the last closed piece up to the given position. The initial style is not used: each range starts
// in default, which holds because every kind of token is closed at a line end at the latest. What
// does pass from line to line is isCode, by way of the line state.
void ColouriseInnoDoc(unsigned int startPos, int length, int, WordList *keywordLists[], Accessor &styler) {
  const WordList &sectionKeywords = *keywordLists[0];
  const WordList &standardKeywords = *keywordLists[1];
  const WordList &parameterKeywords = *keywordLists[2];
  const WordList &preprocessorKeywords = *keywordLists[3];
  const WordList &pascalKeywords = *keywordLists[4];
  const WordList &userKeywords = *keywordLists[5];

  const int endPos = static_cast<int>(startPos) + length;
  int state = JARNEL_INNO_DEFAULT;
  bool lineStartBlank = true; // at a line start, or after blanks only since
  bool braceComment = false;  // the Pascal comment is "{ }" or "(* *)"
  std::string buffer;

  int lineCurrent = styler.LineFromPosition(static_cast<int>(startPos));
  // The range is taken to start at a line start, so the state stored for the line before tells
  // whether it begins in the code section. The first line of the document is outside it.
  bool isCode = lineCurrent > 0 && styler.GetLineState(lineCurrent - 1) == 1;

  // What a word in the buffer ending before `end` is coloured as.
  auto colourWord = [&](int end) {
    // In the code section the standard, parameter and user lists are not consulted, so a parameter
    // name used there stays plain. Elsewhere the first list that holds the word wins, in the order
    // of the tests.
    int style = JARNEL_INNO_DEFAULT;
    if (isCode) {
      if (pascalKeywords.InList(buffer.c_str()))
        style = JARNEL_INNO_KEYWORD_PASCAL;
    } else if (standardKeywords.InList(buffer.c_str())) {
      style = JARNEL_INNO_KEYWORD;
    } else if (parameterKeywords.InList(buffer.c_str())) {
      style = JARNEL_INNO_PARAMETER;
    } else if (userKeywords.InList(buffer.c_str())) {
      style = JARNEL_INNO_KEYWORD_USER;
    }
    styler.ColourTo(end, style);
  };

  styler.StartAt(startPos);
  styler.StartSegment(startPos);

  for (int i = static_cast<int>(startPos); i < endPos; i++) {
    // Read from the document and not carried along by the loop, so the first character of the
    // range sees the one before it, and a character examined twice gets the same value both times.
    const int chPrev = i > 0 ? static_cast<unsigned char>(styler.SafeGetCharAt(i - 1)) : 0;
    const char chRaw = styler.SafeGetCharAt(i);
    const int ch = static_cast<unsigned char>(chRaw);
    const int chNext = static_cast<unsigned char>(styler.SafeGetCharAt(i + 1));

    // Both bytes of a double-byte character are passed over, so a second byte that equals "[" or
    // "}" is not taken as syntax. The open token simply runs on.
    if (styler.IsLeadByte(chRaw)) {
      i++;
      continue;
    }

    if (chPrev == 0 || chPrev == '\n' || (chPrev == '\r' && ch != '\n'))
      lineStartBlank = true;
    else if (chPrev != ' ' && chPrev != '\t')
      lineStartBlank = false;

    // For "\r\n" isEOL is true at the "\n" alone, so the line is counted once, while isLineEndChar
    // is true at both, so a token already ends at the "\r".
    const bool isEOL = (ch == '\r' && chNext != '\n') || ch == '\n';
    const bool isLineEndChar = ch == '\r' || ch == '\n';
    // Stores the value isCode has at the line end. A "[Code]" header has set it by then, so the
    // header's own line is stored as 1 and the next line starts as code.
    if (isEOL)
      styler.SetLineState(lineCurrent++, isCode ? 1 : 0);

    switch (state) {
    case JARNEL_INNO_DEFAULT:
      // In the code section ";" ends a Pascal statement, so it starts a comment only outside it.
      if (!isCode && ch == ';' && lineStartBlank) {
        state = JARNEL_INNO_COMMENT;
      } else if (ch == '[' && lineStartBlank) {
        state = JARNEL_INNO_SECTION;
        buffer.clear();
      } else if (ch == '#' && lineStartBlank) {
        state = JARNEL_INNO_PREPROC;
        buffer.clear();
      } else if (!isCode && ch == '{' && chNext != '{' && chPrev != '{') {
        // Neither brace of "{{" gets here: the first fails on chNext and the second on chPrev.
        state = JARNEL_INNO_INLINE_EXPANSION;
      } else if (isCode && (ch == '{' || (ch == '(' && chNext == '*'))) {
        state = JARNEL_INNO_COMMENT_PASCAL;
        braceComment = true;
      } else if (isCode && ch == '/' && chNext == '/') {
        state = JARNEL_INNO_COMMENT_PASCAL;
        braceComment = false;
      } else if (ch == '"') {
        state = JARNEL_INNO_STRING_DOUBLE;
      } else if (ch == '\'') {
        state = JARNEL_INNO_STRING_SINGLE;
      } else if (IsAsciiLetter(ch) || ch == '_') {
        state = JARNEL_INNO_IDENTIFIER;
        buffer.assign(1, ToLower(ch));
      } else {
        // Closed character by character, so that the next token's piece starts at its own first
        // character.
        styler.ColourTo(i, JARNEL_INNO_DEFAULT);
      }
      break;

    case JARNEL_INNO_COMMENT:
      if (isLineEndChar) {
        state = JARNEL_INNO_DEFAULT;
        styler.ColourTo(i, JARNEL_INNO_COMMENT);
      }
      break;

    case JARNEL_INNO_IDENTIFIER:
      if (IsWordChar(ch)) {
        buffer += ToLower(ch);
      } else {
        state = JARNEL_INNO_DEFAULT;
        colourWord(i - 1);
        i--; // examined again in the default state
        // The line end has already advanced the count above and will do so again when it is
        // re-examined. Without this step back, later line states would be stored one line too far
        // down.
        if (isEOL)
          lineCurrent--;
      }
      break;

    case JARNEL_INNO_SECTION:
      if (ch == ']') {
        state = JARNEL_INNO_DEFAULT;
        // A listed header decides isCode anew, so one other than "[Code]" leaves the code section.
        // An unlisted name in brackets, which Pascal code may have at a line start, changes
        // nothing.
        if (sectionKeywords.InList(buffer.c_str())) {
          isCode = buffer == "code";
          styler.ColourTo(i, JARNEL_INNO_SECTION);
        } else {
          styler.ColourTo(i, JARNEL_INNO_DEFAULT);
        }
      } else if (IsWordChar(ch)) {
        buffer += ToLower(ch);
      } else {
        state = JARNEL_INNO_DEFAULT;
        styler.ColourTo(i, JARNEL_INNO_DEFAULT);
      }
      break;

    case JARNEL_INNO_PREPROC:
      // A line end always ends the directive, so every line starts afresh.
      if (((ch == ' ' || ch == '\t') && IsAsciiLetter(chPrev)) || isLineEndChar) {
        // A blank ends the directive only after a letter. In "# define X" the blank after "#" is
        // passed over, "d" restarts the buffer, and the blank after "e" ends the word "define".
        state = JARNEL_INNO_DEFAULT;
        styler.ColourTo(i - 1, preprocessorKeywords.InList(buffer.c_str()) ? JARNEL_INNO_PREPROC : JARNEL_INNO_DEFAULT);
        i--;
        if (isEOL)
          lineCurrent--;
      } else if (IsAsciiLetter(ch)) {
        if (chPrev == '#' || chPrev == ' ' || chPrev == '\t')
          buffer.clear();
        buffer += ToLower(ch);
      }
      break;

    case JARNEL_INNO_STRING_DOUBLE:
    case JARNEL_INNO_STRING_SINGLE:
      if (ch == (state == JARNEL_INNO_STRING_DOUBLE ? '"' : '\'') || isLineEndChar) {
        // The closing quote, or the line end of an unclosed string, is coloured as part of the
        // string.
        styler.ColourTo(i, state);
        state = JARNEL_INNO_DEFAULT;
      }
      break;

    case JARNEL_INNO_INLINE_EXPANSION:
      if (ch == '}') {
        state = JARNEL_INNO_DEFAULT;
        styler.ColourTo(i, JARNEL_INNO_INLINE_EXPANSION);
      } else if (isLineEndChar) {
        state = JARNEL_INNO_DEFAULT;
        // A brace not closed on its line was no expansion, so the text goes back to default.
        styler.ColourTo(i, JARNEL_INNO_DEFAULT);
      }
      break;

    case JARNEL_INNO_COMMENT_PASCAL:
      // A "//" comment is complete at the line end, whereas a bracketed one that is still open
      // there is coloured as default text.
      if (!braceComment) {
        if (isLineEndChar) {
          state = JARNEL_INNO_DEFAULT;
          styler.ColourTo(i, JARNEL_INNO_COMMENT_PASCAL);
        }
      } else if (ch == '}' || (ch == ')' && chPrev == '*')) {
        state = JARNEL_INNO_DEFAULT;
        styler.ColourTo(i, JARNEL_INNO_COMMENT_PASCAL);
      } else if (isLineEndChar) {
        state = JARNEL_INNO_DEFAULT;
        styler.ColourTo(i, JARNEL_INNO_DEFAULT);
      }
      break;

    default:
      break;
    }
  }

  // A token still open at the end of the range ends there as at a line end,
  // so no text is left unstyled.
  if (endPos > 0) {
    // The check above keeps this from becoming -1 for an empty range at the document start.
    const int last = endPos - 1;
    switch (state) {
    case JARNEL_INNO_IDENTIFIER:
      colourWord(last);
      break;
    case JARNEL_INNO_PREPROC:
      styler.ColourTo(last, preprocessorKeywords.InList(buffer.c_str()) ? JARNEL_INNO_PREPROC : JARNEL_INNO_DEFAULT);
      break;
    case JARNEL_INNO_COMMENT:
    case JARNEL_INNO_STRING_DOUBLE:
    case JARNEL_INNO_STRING_SINGLE:
      styler.ColourTo(last, state);
      break;
    case JARNEL_INNO_COMMENT_PASCAL:
      styler.ColourTo(last, braceComment ? JARNEL_INNO_DEFAULT : JARNEL_INNO_COMMENT_PASCAL);
      break;
    default:
      styler.ColourTo(last, JARNEL_INNO_DEFAULT);
      break;
    }
  }
  styler.Flush();
}

// Works from the styles, so the range must be coloured first. A header gets the base level with
// the header flag, and the lines after it get the base level plus one until the next header. Lines
// before the first header stay at the base level.
void FoldInnoDoc(unsigned int startPos, int length, int, WordList *[], Accessor &styler) {
  const int endPos = static_cast<int>(startPos) + length;
  int lineCurrent = styler.LineFromPosition(static_cast<int>(startPos));
  int levelPrev = lineCurrent > 0 ? styler.LevelAt(lineCurrent - 1) : GTK_JARNEL_FOLD_LEVEL_BASE;
  const int headerLevel = GTK_JARNEL_FOLD_LEVEL_BASE | GTK_JARNEL_FOLD_LEVEL_HEADERFLAG;
  bool sectionLine = false;
  for (int i = static_cast<int>(startPos); i < endPos; i++) {
    const char ch = styler.SafeGetCharAt(i);
    const bool atEOL = (ch == '\r' && styler.SafeGetCharAt(i + 1) != '\n') || ch == '\n';
    if (styler.StyleAt(i) == JARNEL_INNO_SECTION)
      sectionLine = true;
    // The second test gives a level to a last line that has no line end.
    if (atEOL || i == endPos - 1) {
      int level;
      if (sectionLine) {
        level = headerLevel;
        // Two headers in a row: the first folds nothing.
        if (levelPrev == headerLevel && lineCurrent > 0)
          styler.SetLevel(lineCurrent - 1, GTK_JARNEL_FOLD_LEVEL_BASE);
      } else {
        // The flag is masked off and counted as one step: after a header the level is base + 1,
        // and after a line at base + 1 it is base + 1 again.
        level =
            (levelPrev & GTK_JARNEL_FOLD_LEVEL_NUMBERMASK) + ((levelPrev & GTK_JARNEL_FOLD_LEVEL_HEADERFLAG) ? 1 : 0);
      }
      styler.SetLevel(lineCurrent, level);
      levelPrev = level;
      lineCurrent++;
      sectionLine = false;
    }
  }
}

// The order must match the indexes at which ColouriseInnoDoc reads its lists. The null pointer
// ends the table.
const char *const innoWordListDesc[] = {
    "Sections", "Keywords", "Parameters", "Preprocessor directives", "Pascal keywords", "User defined keywords",
    nullptr};

} // namespace

LexerModule lmInno(76, ColouriseInnoDoc, "inno", FoldInnoDoc, innoWordListDesc, 5);
