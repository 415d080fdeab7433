// Scheduler task tables: "#(" ... ")#" task lines, comments, strings with
// embedded "%" environment variables, wild cards, numbers and words of three
// lists.  Every pass starts in the default state at its start position.
#include <string>

#include "LexAccessor.h"
#include "LexerModule.h"
#include "WordList.h"

namespace {

enum {
  NNCRONTAB_DEFAULT = 0, NNCRONTAB_COMMENT = 1, NNCRONTAB_TASK = 2, NNCRONTAB_SECTION = 3,
  NNCRONTAB_KEYWORD = 4, NNCRONTAB_MODIFIER = 5, NNCRONTAB_ASTERISK = 6, NNCRONTAB_NUMBER = 7,
  NNCRONTAB_STRING = 8, NNCRONTAB_ENVIRONMENT = 9, NNCRONTAB_IDENTIFIER = 10
};

bool IsAsciiLetter(int ch) { return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'); }
bool IsAsciiDigit(int ch) { return ch >= '0' && ch <= '9'; }
bool IsWordPart(int ch) {
  switch (ch) {
  case '_': case '-': case '/': case '$': case '.': case '<': case '>': case '@':
    return true;
  default:
    return IsAsciiLetter(ch) || IsAsciiDigit(ch);
  }
}

void ColouriseNncrontabDoc(unsigned int startPos, int length, int, WordList *keywordLists[],
                           Accessor &styler) {
  const WordList &section = *keywordLists[0];
  const WordList &keyword = *keywordLists[1];
  const WordList &modifier = *keywordLists[2];

  const int endPos = static_cast<int>(startPos) + length;
  int state = NNCRONTAB_DEFAULT;
  bool insideString = false; // the environment variable was entered from a string
  std::string buffer;

  // A word ended by the character at `end`; a section word takes that
  // character too when the range holds it.
  auto colourWord = [&](int end) {
    if (section.InList(buffer.c_str()))
      styler.ColourTo(end < endPos ? end : endPos - 1, NNCRONTAB_SECTION);
    else if (keyword.InList(buffer.c_str()))
      styler.ColourTo(end - 1, NNCRONTAB_KEYWORD);
    else if (modifier.InList(buffer.c_str()))
      styler.ColourTo(end - 1, NNCRONTAB_MODIFIER);
    else
      styler.ColourTo(end - 1, NNCRONTAB_DEFAULT);
  };

  styler.StartAt(startPos);
  styler.StartSegment(startPos);

  for (int i = static_cast<int>(startPos); i < endPos; i++) {
    const char chRaw = styler.SafeGetCharAt(i);
    const int ch = static_cast<unsigned char>(chRaw);
    const int chNext = static_cast<unsigned char>(styler.SafeGetCharAt(i + 1));
    const int chPrev = i > 0 ? static_cast<unsigned char>(styler.SafeGetCharAt(i - 1)) : ' ';
    if (styler.IsLeadByte(chRaw)) {
      i++;
      continue;
    }
    switch (state) {
    case NNCRONTAB_DEFAULT:
      if (ch == '\t' || ch == '\n' || ch == '\r' || ch == ' ') {
        styler.ColourTo(i, NNCRONTAB_DEFAULT);
      } else if ((ch == '#' && chNext == '(') || (ch == ')' && chNext == '#')) {
        styler.ColourTo(i, NNCRONTAB_TASK);
        state = NNCRONTAB_TASK;
      } else if ((ch == '\\' && (chNext == ' ' || chNext == '\t')) || ch == '#') {
        styler.ColourTo(i, NNCRONTAB_COMMENT);
        state = NNCRONTAB_COMMENT;
      } else if (ch == '"') {
        styler.ColourTo(i, NNCRONTAB_STRING);
        state = NNCRONTAB_STRING;
      } else if (ch == '%') {
        styler.ColourTo(i, NNCRONTAB_ENVIRONMENT);
        state = NNCRONTAB_ENVIRONMENT;
      } else if (ch == '<' && chNext == '%' && i + 1 < endPos) {
        // "<%" opens a variable that ">" closes: its "%" closes nothing.
        styler.ColourTo(i + 1, NNCRONTAB_ENVIRONMENT);
        state = NNCRONTAB_ENVIRONMENT;
        i++;
      } else if (ch == '*') {
        styler.ColourTo(i, NNCRONTAB_ASTERISK);
      } else if (IsAsciiLetter(ch) || ch == '<') {
        buffer.assign(1, static_cast<char>(ch));
        state = NNCRONTAB_IDENTIFIER;
      } else if (IsAsciiDigit(ch)) {
        buffer.assign(1, static_cast<char>(ch));
        state = NNCRONTAB_NUMBER;
      } else {
        styler.ColourTo(i, NNCRONTAB_DEFAULT);
      }
      break;
    case NNCRONTAB_COMMENT:
    case NNCRONTAB_TASK:
      // The line end is left to the next run styled.
      if (ch == '\r' || ch == '\n')
        state = NNCRONTAB_DEFAULT;
      else
        styler.ColourTo(i, state);
      break;
    case NNCRONTAB_STRING:
      if (ch == '%') {
        styler.ColourTo(i - 1, NNCRONTAB_STRING);
        insideString = true;
        state = NNCRONTAB_ENVIRONMENT;
        break;
      }
      if ((ch == '"' && chPrev != '\\') || ch == '\r' || ch == '\n')
        state = NNCRONTAB_DEFAULT;
      styler.ColourTo(i, NNCRONTAB_STRING);
      break;
    case NNCRONTAB_ENVIRONMENT:
      if (ch == '%' && insideString) {
        state = NNCRONTAB_STRING;
        insideString = false;
      } else if ((ch == '%' && chPrev != '\\') || ch == '\n' || ch == '\r' || ch == '>') {
        styler.ColourTo(i, NNCRONTAB_ENVIRONMENT);
        state = NNCRONTAB_DEFAULT;
        // Whatever ends the variable, a later one starts afresh.
        insideString = false;
      } else {
        // The run takes the character after this one too, within the range.
        styler.ColourTo(i + 1 < endPos ? i + 1 : i, NNCRONTAB_ENVIRONMENT);
      }
      break;
    case NNCRONTAB_IDENTIFIER:
      if (IsWordPart(ch)) {
        buffer += static_cast<char>(ch);
      } else {
        colourWord(i);
        state = NNCRONTAB_DEFAULT;
        i--; // examined again in the default state
      }
      break;
    case NNCRONTAB_NUMBER:
      if (IsAsciiDigit(ch)) {
        buffer += static_cast<char>(ch);
      } else {
        styler.ColourTo(i - 1, NNCRONTAB_NUMBER);
        state = NNCRONTAB_DEFAULT;
        i--;
      }
      break;
    default:
      break;
    }
  }
  // What the range leaves open is styled too, so no text stays unstyled.
  if (endPos > 0) {
    const int last = endPos - 1;
    if (state == NNCRONTAB_IDENTIFIER)
      colourWord(endPos);
    else if (state == NNCRONTAB_NUMBER)
      styler.ColourTo(last, NNCRONTAB_NUMBER);
    else if (state == NNCRONTAB_ENVIRONMENT)
      styler.ColourTo(last, NNCRONTAB_ENVIRONMENT);
    else
      styler.ColourTo(last, NNCRONTAB_DEFAULT);
  }
  styler.Flush();
}

const char *const cronWordListDesc[] = {"Section keywords and Forth words", "nnCrontab keywords", "Modifiers",
                                        nullptr};

} // namespace

LexerModule lmNncrontab(26, ColouriseNncrontabDoc, "nncrontab", nullptr, cronWordListDesc, 5);
