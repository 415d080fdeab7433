// Abaqus input files: keyword lines ("*" and a keyword, then parameters with
// optional values, continued after a trailing comma), "**" comment lines and
// comma-separated data lines.  A small machine decides what each character
// may be; what does not fit is an error to the line end.  Folds the step,
// part, instance and assembly blocks and the data under each keyword.
#include <cstring>

#include "CharacterSet.h"
#include "LexAccessor.h"
#include "LexerModule.h"
#include "StyleContext.h"
#include "WordList.h"
#include "gtkjarnel-lexer-styles.h"
#include "gtkjarnelenums.h"

namespace {

// Where a line stands.  The state at each line end is kept in the line
// state, so that styling can restart on any line, also one that continues
// a keyword line or that an unfinished "=" turns into an error.
enum LineMachine {
  LINESTART,
  KEYWORD,
  KEYWORDCOMMA,
  PARAMETER,
  EQUALS,
  KEYWORDVALUE,
  DATAVALUE,
  DATACOMMA,
  COMMENT,
  ERROR
};

bool IsAsciiAlnum(int ch) {
  return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
}
bool IsDigit(int ch) {
  return ch >= '0' && ch <= '9';
}
bool IsKeywordChar(int ch) {
  return IsAsciiAlnum(ch) || ch == '_' || ch == ' ';
}
bool IsSetChar(int ch) {
  return IsAsciiAlnum(ch) || ch == '_' || ch == '-' || ch == '.';
}
bool IsNumberChar(int ch, int chPrev) {
  return IsDigit(ch) || ch == '.' || ch == 'e' || ch == 'E' ||
         ((ch == '+' || ch == '-') && (chPrev == 'e' || chPrev == 'E'));
}
bool IsQuote(int ch) {
  return ch == '\'' || ch == '"';
}
bool StartsNumber(int ch, int chNext) {
  return ch == '-' || IsDigit(ch) || (ch == '.' && IsDigit(chNext));
}

void ColouriseAbaqusDoc(unsigned int startPos, int length, int initStyle, WordList *[], Accessor &styler) {
  int currentLine = styler.LineFromPosition(static_cast<int>(startPos));
  int state = currentLine > 0 ? styler.GetLineState(currentLine - 1) : LINESTART;
  if (state < LINESTART || state > ERROR)
    state = LINESTART;
  StyleContext sc(startPos, length, state == LINESTART ? JARNEL_ABAQUS_DEFAULT : initStyle, styler);
  bool closeString = false;

  for (; sc.More(); sc.Forward()) {
    // The carriage return of a pair belongs to the line end that follows.
    if (sc.ch == '\r' && sc.chNext == '\n')
      continue;
    if (closeString) {
      sc.SetState(JARNEL_ABAQUS_DEFAULT);
      closeString = false;
    }
    const bool atEnd = sc.atLineEnd;
    switch (state) {
    case LINESTART:
      if (atEnd || sc.ch == ' ')
        break;
      if (sc.Match('*', '*')) {
        sc.SetState(JARNEL_ABAQUS_COMMENT);
        state = COMMENT;
        break;
      }
      if (sc.ch == '*') {
        sc.SetState(JARNEL_ABAQUS_STARCOMMAND);
        state = KEYWORD;
        break;
      }
      [[fallthrough]];
    case DATACOMMA:
      if (atEnd) {
        sc.SetState(JARNEL_ABAQUS_DEFAULT);
        state = LINESTART;
      } else if (sc.ch == ' ') {
        sc.SetState(JARNEL_ABAQUS_DEFAULT);
      } else if (sc.ch == ',') {
        sc.SetState(JARNEL_ABAQUS_OPERATOR);
        state = DATACOMMA;
      } else if (StartsNumber(sc.ch, sc.chNext)) {
        sc.SetState(JARNEL_ABAQUS_NUMBER);
        state = DATAVALUE;
      } else if (IsKeywordChar(sc.ch)) {
        sc.SetState(JARNEL_ABAQUS_DEFAULT);
        state = DATAVALUE;
      } else if (IsQuote(sc.ch)) {
        sc.SetState(JARNEL_ABAQUS_STRING);
        state = DATAVALUE;
      } else {
        sc.SetState(JARNEL_ABAQUS_PROCESSOR);
        state = ERROR;
      }
      break;
    case KEYWORD:
      if (atEnd) {
        sc.SetState(JARNEL_ABAQUS_DEFAULT);
        state = LINESTART;
      } else if (IsKeywordChar(sc.ch)) {
        // stays
      } else if (sc.ch == ',') {
        sc.SetState(JARNEL_ABAQUS_OPERATOR);
        state = KEYWORDCOMMA;
      } else {
        sc.SetState(JARNEL_ABAQUS_PROCESSOR);
        state = ERROR;
      }
      break;
    case KEYWORDCOMMA:
      // A line end stays here: the parameters go on on the next line.
      if (atEnd || sc.ch == ',') {
        // stays
      } else if (sc.ch == ' ') {
        sc.SetState(JARNEL_ABAQUS_DEFAULT);
      } else if (IsKeywordChar(sc.ch)) {
        sc.SetState(JARNEL_ABAQUS_ARGUMENT);
        state = PARAMETER;
      } else {
        sc.SetState(JARNEL_ABAQUS_PROCESSOR);
        state = ERROR;
      }
      break;
    case PARAMETER:
      if (atEnd) {
        sc.SetState(JARNEL_ABAQUS_DEFAULT);
        state = LINESTART;
      } else if (IsKeywordChar(sc.ch) || sc.ch == '-') {
        // stays
      } else if (sc.ch == ',') {
        sc.SetState(JARNEL_ABAQUS_OPERATOR);
        state = KEYWORDCOMMA;
      } else if (sc.ch == '=') {
        sc.SetState(JARNEL_ABAQUS_OPERATOR);
        state = EQUALS;
      } else {
        sc.SetState(JARNEL_ABAQUS_PROCESSOR);
        state = ERROR;
      }
      break;
    case EQUALS:
      if (atEnd) {
        sc.SetState(JARNEL_ABAQUS_PROCESSOR);
        state = ERROR;
      } else if (sc.ch == ' ') {
        sc.SetState(JARNEL_ABAQUS_DEFAULT);
      } else if (StartsNumber(sc.ch, sc.chNext)) {
        sc.SetState(JARNEL_ABAQUS_NUMBER);
        state = KEYWORDVALUE;
      } else if (IsKeywordChar(sc.ch)) {
        sc.SetState(JARNEL_ABAQUS_DEFAULT);
        state = KEYWORDVALUE;
      } else if (IsQuote(sc.ch)) {
        sc.SetState(JARNEL_ABAQUS_STRING);
        state = KEYWORDVALUE;
      } else {
        sc.SetState(JARNEL_ABAQUS_PROCESSOR);
        state = ERROR;
      }
      break;
    case KEYWORDVALUE:
    case DATAVALUE:
      if (atEnd) {
        sc.SetState(JARNEL_ABAQUS_DEFAULT);
        state = LINESTART;
      } else if (sc.state == JARNEL_ABAQUS_DEFAULT && IsSetChar(sc.ch)) {
        // stays
      } else if (sc.state == JARNEL_ABAQUS_NUMBER && IsNumberChar(sc.ch, sc.chPrev)) {
        // stays
      } else if (sc.state == JARNEL_ABAQUS_STRING) {
        // The closing quote is the string's own.
        closeString = IsQuote(sc.ch);
      } else if (sc.ch == ',') {
        sc.SetState(JARNEL_ABAQUS_OPERATOR);
        state = state == KEYWORDVALUE ? KEYWORDCOMMA : DATACOMMA;
      } else {
        sc.SetState(JARNEL_ABAQUS_PROCESSOR);
        state = ERROR;
      }
      break;
    default: // COMMENT, ERROR
      if (atEnd) {
        sc.SetState(JARNEL_ABAQUS_DEFAULT);
        state = LINESTART;
      }
      break;
    }
    if (atEnd) {
      styler.SetLineState(currentLine, state);
      currentLine++;
    }
  }
  sc.Complete();
}

enum LineType {
  DATA_LINE = 1,
  WHITE_LINE = 3,
  KEYWORD_LINE = 4,
  BLOCK_OPEN = 5,
  BLOCK_CLOSE = 6,
  STAR_LINE = 7,
  COMMENT_LINE = 8
};

int AbaqusLineType(int line, Accessor &styler) {
  const int docLines = styler.LineFromPosition(styler.Length());
  int pos = styler.LineStart(line);
  const int eolPos = line >= docLines ? styler.Length() : styler.LineStart(line + 1) - 1;
  char ch = ' ';
  while (pos <= eolPos && pos < styler.Length()) {
    ch = styler[pos];
    if (ch != '\t' && ch != '\n' && ch != '\r' && ch != ' ')
      break;
    pos++;
  }
  if (pos > eolPos || pos >= styler.Length())
    return WHITE_LINE;
  if (ch != '*')
    return DATA_LINE;
  if (pos == eolPos || pos + 1 >= styler.Length())
    return STAR_LINE;
  if (styler.SafeGetCharAt(pos + 1) == '*')
    return COMMENT_LINE;
  char word[256];
  int len = 0;
  word[len++] = '*';
  pos++;
  while (pos <= eolPos && pos < styler.Length() && len < 255) {
    const char c = styler[pos];
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      pos++;
      continue;
    }
    const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    if (!IsAsciiAlnum(lower) && lower != '_' && lower != '*' && lower != '/')
      break;
    word[len++] = lower;
    pos++;
  }
  word[len] = '\0';
  static const char *const openers[] = {"*step", "*part", "*instance", "*assembly"};
  static const char *const closers[] = {"*endstep", "*endpart", "*endinstance", "*endassembly"};
  for (const char *w : openers) {
    if (std::strcmp(word, w) == 0)
      return BLOCK_OPEN;
  }
  for (const char *w : closers) {
    if (std::strcmp(word, w) == 0)
      return BLOCK_CLOSE;
  }
  return KEYWORD_LINE;
}

bool IsKeywordLine(int type) {
  return (type & 4) != 0;
}

void SetLevelIfValid(int line, int level, Accessor &styler) {
  if (line < 0 || level < 0)
    return;
  if (styler.LevelAt(line) != level)
    styler.SetLevel(line, level);
}

// The level after a keyword line of this type: a block opener raises it, a
// block closer lowers it, never below the base.
int LevelAfter(int type, int level) {
  if (type == BLOCK_OPEN)
    return level + 1;
  if (type == BLOCK_CLOSE && level > GTK_JARNEL_FOLD_LEVEL_BASE)
    return level - 1;
  return level;
}

// Gives the previous keyword line, its data lines and the comment lines
// before `nextKeyLine` their levels; returns the level that follows.
int WriteBlock(int prvKeyLine, int prvKeyLineType, int beginData, int beginComment, int nextKeyLine, int level,
               Accessor &styler) {
  if (beginData < 0) {
    beginData = beginComment;
    SetLevelIfValid(prvKeyLine, prvKeyLineType == BLOCK_OPEN ? level | GTK_JARNEL_FOLD_LEVEL_HEADERFLAG : level,
                    styler);
  } else {
    SetLevelIfValid(prvKeyLine, level | GTK_JARNEL_FOLD_LEVEL_HEADERFLAG, styler);
  }
  const int dataLevel = IsKeywordLine(prvKeyLineType) ? level + 1 : level;
  for (int line = beginData; line < beginComment; line++)
    SetLevelIfValid(line, dataLevel, styler);
  level = LevelAfter(prvKeyLineType, level);
  for (int line = beginComment; line < nextKeyLine; line++)
    SetLevelIfValid(line, level, styler);
  return level;
}

void FoldAbaqusDoc(unsigned int startPos, int length, int, WordList *[], Accessor &styler) {
  const int startLine = styler.LineFromPosition(static_cast<int>(startPos));
  const int endLine = styler.LineFromPosition(static_cast<int>(startPos) + length - 1);
  const int docLines = styler.LineFromPosition(styler.Length());

  // The nearest earlier keyword line gives the level; it is not rewritten.
  int prvKeyLine = startLine;
  int prvKeyLineType = 0;
  while (prvKeyLine > 0) {
    prvKeyLine--;
    prvKeyLineType = AbaqusLineType(prvKeyLine, styler);
    if (IsKeywordLine(prvKeyLineType))
      break;
  }
  int level = styler.LevelAt(prvKeyLine) & GTK_JARNEL_FOLD_LEVEL_NUMBERMASK;
  if (level < GTK_JARNEL_FOLD_LEVEL_BASE)
    level = GTK_JARNEL_FOLD_LEVEL_BASE;
  prvKeyLine = -1;

  int beginData = -1;
  int beginComment = -1;
  for (int line = startLine; line <= endLine; line++) {
    const int type = AbaqusLineType(line, styler);
    if (type == COMMENT_LINE && beginComment < 0)
      beginComment = line;
    if (type == DATA_LINE || type == WHITE_LINE) {
      if (beginData < 0)
        beginData = beginComment >= 0 ? beginComment : line;
      beginComment = -1;
    }
    if (IsKeywordLine(type)) {
      if (beginComment < 0)
        beginComment = line;
      level = WriteBlock(prvKeyLine, prvKeyLineType, beginData, beginComment, line, level, styler);
      beginComment = -1;
      beginData = -1;
      prvKeyLine = line;
      prvKeyLineType = type;
    }
  }

  // Comment lines at the end of the range that the text goes on to follow
  // with data belong to the data.
  if (beginComment >= 0) {
    int next = endLine + 1;
    while (next <= docLines && AbaqusLineType(next, styler) == COMMENT_LINE)
      next++;
    if (!IsKeywordLine(AbaqusLineType(next, styler))) {
      if (beginData < 0)
        beginData = beginComment;
      beginComment = -1;
    }
  }
  if (beginComment < 0)
    beginComment = endLine + 1;
  WriteBlock(prvKeyLine, prvKeyLineType, beginData, beginComment, endLine + 1, level, styler);
}

const char *const abaqusWordListDesc[] = {"processors", "commands",  "slashommands", "starcommands",
                                          "arguments",  "functions", nullptr};

} // namespace

LexerModule lmAbaqus(84, ColouriseAbaqusDoc, "abaqus", FoldAbaqusDoc, abaqusWordListDesc, 5);
