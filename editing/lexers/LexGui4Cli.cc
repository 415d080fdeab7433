// Gui4Cli scripts: the first word of every line, and of every command after
// a ";", is classified by five word lists; the rest of a line only tells
// comments, strings, operators and escapes apart.  Lines with a global or
// event word head folds at the base level.
#include <cctype>
#include <cstring>

#include "CharacterSet.h"
#include "LexAccessor.h"
#include "LexerModule.h"
#include "WordList.h"
#include "gtkjarnel-lexer-styles.h"
#include "gtkjarnelenums.h"

namespace {

// Decides only whether a first word starts at a character; where it ends is settled by white space
// or isGCOperator. The 0x80 test keeps the argument of isalnum in its allowed range.
bool IsGCWordChar(int ch) {
  return ch < 0x80 && (std::isalnum(ch) || ch == '.' || ch == '_' || ch == '\\');
}

// These characters end a first word. The set is not the one that the main scan colours as
// operators, which has its own cases, such as "!", "&" and "$".
bool isGCOperator(int ch) {
  if (ch < 0x80 && std::isalnum(ch))
    return false;
  return ch == '*' || ch == '/' || ch == '-' || ch == '+' || ch == '(' || ch == ')' || ch == '=' || ch == '%' ||
         ch == '[' || ch == ']' || ch == '<' || ch == '>' || ch == ',' || ch == ';' || ch == ':';
}

bool IsGCLineSpace(int ch) {
  return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n';
}

// Skips white space and line ends from pos, styling them in state, then
// classifies the word there.  Returns where the scan goes on; the state is
// default afterwards.
unsigned int FirstWord(unsigned int pos, unsigned int endPos, int &state, WordList *keywordlists[], Accessor &styler) {
  while (pos < endPos && IsGCLineSpace(static_cast<unsigned char>(styler.SafeGetCharAt(static_cast<int>(pos)))))
    pos++;
  // The skipped white space takes the style of what came before it. The state is reset only
  // afterwards, so whatever was open, a string for instance, ends here.
  styler.ColourTo(pos - 1, state);
  state = JARNEL_GUI4CLI_DEFAULT;
  if (pos < endPos && IsGCWordChar(static_cast<unsigned char>(styler.SafeGetCharAt(static_cast<int>(pos))))) {
    // Holds 499 characters. A longer word is looked up by its first 499, and the main scan goes on
    // in the middle of it.
    char word[500];
    unsigned int n = 0;
    while (pos < endPos && n < sizeof(word) - 1) {
      const int ch = static_cast<unsigned char>(styler.SafeGetCharAt(static_cast<int>(pos)));
      if (IsASpace(ch) || isGCOperator(ch))
        break;
      // The word is looked up in capitals, so the lists have to hold capitals. Bytes from 0x80 up
      // are copied as they are.
      word[n++] = static_cast<char>(ch < 0x80 ? std::toupper(ch) : ch);
      pos++;
    }
    word[n] = '\0';
    int style = JARNEL_GUI4CLI_DEFAULT;
    // The order decides for a word that is in more than one list. Events come last, so a word that
    // is also a command is styled as a command and does not make its line a fold header.
    if (keywordlists[0]->InList(word))
      style = JARNEL_GUI4CLI_GLOBAL;
    else if (keywordlists[2]->InList(word))
      style = JARNEL_GUI4CLI_ATTRIBUTE;
    else if (keywordlists[3]->InList(word))
      style = JARNEL_GUI4CLI_CONTROL;
    else if (keywordlists[4]->InList(word))
      style = JARNEL_GUI4CLI_COMMAND;
    else if (keywordlists[1]->InList(word))
      style = JARNEL_GUI4CLI_EVENT;
    styler.ColourTo(pos - 1, style);
  }
  return pos;
}

// Works statement by statement: FirstWord classifies the word after the start, a line end or a
// ";", and the switch handles the text up to the next such point. Only a block comment is carried
// over a line end.
void ColouriseGui4CliDoc(unsigned int startPos, int length, int initStyle, WordList *keywordlists[], Accessor &styler) {
  const unsigned int endPos = startPos + length;
  // A line end taken by a backslash escape does not end the line's
  // statement: start at the line it continues.
  while (startPos > 1 && styler.StyleAt(static_cast<int>(startPos) - 1) == JARNEL_GUI4CLI_OPERATOR &&
         (styler.SafeGetCharAt(static_cast<int>(startPos) - 1) == '\n' ||
          styler.SafeGetCharAt(static_cast<int>(startPos) - 1) == '\r') &&
         styler.SafeGetCharAt(static_cast<int>(startPos) - 2) == '\\') {
    // Goes back a line at a time, so a chain of continued lines is read again from its first. The
    // loop needs startPos above 1 because it looks two characters back.
    startPos = styler.LineStart(styler.LineFromPosition(static_cast<int>(startPos) - 1));
    initStyle =
        startPos > 0 ? styler.StyleAt(static_cast<int>(startPos) - 1) : static_cast<int>(JARNEL_GUI4CLI_DEFAULT);
  }
  styler.StartAt(startPos);
  styler.StartSegment(startPos);
  // A line comment ends with its line.
  int state = initStyle == JARNEL_GUI4CLI_COMMENTLINE ? static_cast<int>(JARNEL_GUI4CLI_DEFAULT) : initStyle;
  // Holds the character that opened the string, so that an apostrophe inside double quotes does
  // not close it.
  int quote = 0;
  unsigned int i = startPos;
  // FirstWord would reset the state to default, which a block comment running into the range must
  // not suffer.
  if (state != JARNEL_GUI4CLI_COMMENTBLOCK)
    i = FirstWord(i, endPos, state, keywordlists, styler);
  while (i < endPos) {
    const int ch = static_cast<unsigned char>(styler.SafeGetCharAt(static_cast<int>(i)));
    const int chNext = static_cast<unsigned char>(styler.SafeGetCharAt(static_cast<int>(i) + 1));
    const bool inComment = state == JARNEL_GUI4CLI_COMMENTLINE || state == JARNEL_GUI4CLI_COMMENTBLOCK;
    switch (ch) {
    case '/':
      if (state != JARNEL_GUI4CLI_COMMENTBLOCK && state != JARNEL_GUI4CLI_STRING && (chNext == '/' || chNext == '*')) {
        styler.ColourTo(i - 1, state);
        state = chNext == '/' ? JARNEL_GUI4CLI_COMMENTLINE : JARNEL_GUI4CLI_COMMENTBLOCK;
        styler.ColourTo(i + 1, state);
        i++;
      }
      break;
    case '*':
      if (state == JARNEL_GUI4CLI_COMMENTBLOCK && chNext == '/') {
        styler.ColourTo(i + 1, JARNEL_GUI4CLI_COMMENTBLOCK);
        state = JARNEL_GUI4CLI_DEFAULT;
        i++;
      }
      break;
    case '"':
    case '\'':
      if (!inComment) {
        if (state == JARNEL_GUI4CLI_STRING) {
          if (ch == quote) {
            styler.ColourTo(i, JARNEL_GUI4CLI_STRING);
            state = JARNEL_GUI4CLI_DEFAULT;
            quote = 0;
          }
        } else {
          // Ends the run before the quote, which makes the quote the first character of the
          // string's own run.
          styler.ColourTo(i - 1, state);
          state = JARNEL_GUI4CLI_STRING;
          quote = ch;
        }
      }
      break;
    case ';':
      if (!inComment && state != JARNEL_GUI4CLI_STRING) {
        // The text before the ";" must be coloured first, since ColourTo fills from the end of the
        // last run. FirstWord returns the next position to read, so the increment at the loop's
        // end has to be skipped.
        styler.ColourTo(i - 1, state);
        styler.ColourTo(i, JARNEL_GUI4CLI_OPERATOR);
        state = JARNEL_GUI4CLI_DEFAULT;
        i = FirstWord(i + 1, endPos, state, keywordlists, styler);
        continue;
      }
      break;
    case '+':
    case '-':
    case '=':
    case '!':
    case '<':
    case '>':
    case '&':
    case '|':
    case '$':
      if (!inComment && state != JARNEL_GUI4CLI_STRING) {
        styler.ColourTo(i - 1, state);
        styler.ColourTo(i, JARNEL_GUI4CLI_OPERATOR);
        state = JARNEL_GUI4CLI_DEFAULT;
      }
      break;
    case '\\':
      if (!inComment) {
        styler.ColourTo(i - 1, state);
        // The backslash and the character after it are one operator run, even inside a string, and
        // the state stays. So \" neither opens nor closes a string. A line end taken this way gets
        // the style that the loop at the top looks for.
        styler.ColourTo(i + 1 < endPos ? i + 1 : i, JARNEL_GUI4CLI_OPERATOR);
        i++;
      }
      break;
    case '\r':
    case '\n':
      if (state == JARNEL_GUI4CLI_COMMENTLINE) {
        styler.ColourTo(i, JARNEL_GUI4CLI_COMMENTLINE);
        state = JARNEL_GUI4CLI_DEFAULT;
      }
      if (state != JARNEL_GUI4CLI_COMMENTBLOCK) {
        // Starts on the line end itself; FirstWord skips it together with blank lines and
        // indentation.
        i = FirstWord(i, endPos, state, keywordlists, styler);
        continue;
      }
      break;
    default:
      break;
    }
    i++;
  }
  styler.ColourTo(endPos - 1, state);
  styler.Flush();
}

// Gives two depths only: a line holding a global or event word is a header at the base, and the
// other lines lie one level below it. It reads the styles, so colouring comes first.
void FoldGui4Cli(unsigned int startPos, int length, int, WordList *[], Accessor &styler) {
  const bool foldCompact = styler.GetPropertyInt("fold.compact", 1) != 0;
  const unsigned int endPos = startPos + length;
  int visibleChars = 0;
  int lineCurrent = styler.LineFromPosition(static_cast<int>(startPos));
  bool headerPoint = false;
  char chNext = styler.SafeGetCharAt(static_cast<int>(startPos));
  for (unsigned int i = startPos; i < endPos; i++) {
    const char ch = chNext;
    chNext = styler.SafeGetCharAt(static_cast<int>(i) + 1);
    const int style = styler.StyleAt(static_cast<int>(i));
    // With CR LF the line ends at the LF, so it is counted once.
    const bool atEOL = (ch == '\r' && chNext != '\n') || (ch == '\n');
    if (style == JARNEL_GUI4CLI_GLOBAL || style == JARNEL_GUI4CLI_EVENT)
      headerPoint = true;
    if (atEOL) {
      int lev = headerPoint ? (GTK_JARNEL_FOLD_LEVEL_BASE | GTK_JARNEL_FOLD_LEVEL_HEADERFLAG)
                            : GTK_JARNEL_FOLD_LEVEL_BASE + 1;
      if (visibleChars == 0 && foldCompact)
        lev |= GTK_JARNEL_FOLD_LEVEL_WHITEFLAG;
      if (lev != styler.LevelAt(lineCurrent))
        styler.SetLevel(lineCurrent, lev);
      lineCurrent++;
      visibleChars = 0;
      headerPoint = false;
    }
    if (!isspacechar(static_cast<unsigned char>(ch)))
      visibleChars++;
  }
  const int lev = headerPoint ? GTK_JARNEL_FOLD_LEVEL_BASE : GTK_JARNEL_FOLD_LEVEL_BASE + 1;
  // The last line has not ended yet. Its depth is set, but the flags it already had are kept.
  const int flagsNext = styler.LevelAt(lineCurrent) & ~GTK_JARNEL_FOLD_LEVEL_NUMBERMASK;
  styler.SetLevel(lineCurrent, lev | flagsNext);
}

// The order is that of keywordlists: FirstWord reads globals at 0, events at 1, attributes at 2,
// control words at 3 and commands at 4.
const char *const gui4cliWordListDesc[] = {"Globals", "Events", "Attributes", "Control", "Commands", nullptr};

} // namespace

LexerModule lmGui4Cli(58, ColouriseGui4CliDoc, "gui4cli", FoldGui4Cli, gui4cliWordListDesc);
