// Scheduler task tables: "#(" ... ")#" task lines, comments, strings with
// embedded "%" environment variables, wild cards, numbers and words of three
// lists.  Every pass starts in the default state at its start position.
#include <string>

#include "LexAccessor.h"
#include "LexerModule.h"
#include "WordList.h"
#include "gtkjarnel-lexer-styles.h"

namespace {

bool IsAsciiLetter(int ch) {
  return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
}
bool IsAsciiDigit(int ch) {
  return ch >= '0' && ch <= '9';
}
bool IsWordPart(int ch) {
  switch (ch) {
  case '_':
  case '-':
  case '/':
  case '$':
  case '.':
  case '<':
  case '>':
  case '@':
    return true;
  default:
    return IsAsciiLetter(ch) || IsAsciiDigit(ch);
  }
}

void ColouriseNncrontabDoc(unsigned int startPos, int length, int, WordList *keywordLists[], Accessor &styler) {
  const WordList &section = *keywordLists[0];
  const WordList &keyword = *keywordLists[1];
  const WordList &modifier = *keywordLists[2];

  const int endPos = static_cast<int>(startPos) + length;
  int state = JARNEL_NNCRONTAB_DEFAULT;
  bool insideString = false; // the environment variable was entered from a string
  std::string buffer;

  // A word ended by the character at `end`; a section word takes that
  // character too when the range holds it.
  auto colourWord = [&](int end) {
    if (section.InList(buffer.c_str()))
      styler.ColourTo(end < endPos ? end : endPos - 1, JARNEL_NNCRONTAB_SECTION);
    else if (keyword.InList(buffer.c_str()))
      styler.ColourTo(end - 1, JARNEL_NNCRONTAB_KEYWORD);
    else if (modifier.InList(buffer.c_str()))
      styler.ColourTo(end - 1, JARNEL_NNCRONTAB_MODIFIER);
    else
      styler.ColourTo(end - 1, JARNEL_NNCRONTAB_DEFAULT);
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
    case JARNEL_NNCRONTAB_DEFAULT:
      if (ch == '\t' || ch == '\n' || ch == '\r' || ch == ' ') {
        styler.ColourTo(i, JARNEL_NNCRONTAB_DEFAULT);
      } else if ((ch == '#' && chNext == '(') || (ch == ')' && chNext == '#')) {
        styler.ColourTo(i, JARNEL_NNCRONTAB_TASK);
        state = JARNEL_NNCRONTAB_TASK;
      } else if ((ch == '\\' && (chNext == ' ' || chNext == '\t')) || ch == '#') {
        styler.ColourTo(i, JARNEL_NNCRONTAB_COMMENT);
        state = JARNEL_NNCRONTAB_COMMENT;
      } else if (ch == '"') {
        styler.ColourTo(i, JARNEL_NNCRONTAB_STRING);
        state = JARNEL_NNCRONTAB_STRING;
      } else if (ch == '%') {
        styler.ColourTo(i, JARNEL_NNCRONTAB_ENVIRONMENT);
        state = JARNEL_NNCRONTAB_ENVIRONMENT;
      } else if (ch == '<' && chNext == '%' && i + 1 < endPos) {
        // "<%" opens a variable that ">" closes: its "%" closes nothing.
        styler.ColourTo(i + 1, JARNEL_NNCRONTAB_ENVIRONMENT);
        state = JARNEL_NNCRONTAB_ENVIRONMENT;
        i++;
      } else if (ch == '*') {
        styler.ColourTo(i, JARNEL_NNCRONTAB_ASTERISK);
      } else if (IsAsciiLetter(ch) || ch == '<') {
        buffer.assign(1, static_cast<char>(ch));
        state = JARNEL_NNCRONTAB_IDENTIFIER;
      } else if (IsAsciiDigit(ch)) {
        buffer.assign(1, static_cast<char>(ch));
        state = JARNEL_NNCRONTAB_NUMBER;
      } else {
        styler.ColourTo(i, JARNEL_NNCRONTAB_DEFAULT);
      }
      break;
    case JARNEL_NNCRONTAB_COMMENT:
    case JARNEL_NNCRONTAB_TASK:
      // The line end is left to the next run styled.
      if (ch == '\r' || ch == '\n')
        state = JARNEL_NNCRONTAB_DEFAULT;
      else
        styler.ColourTo(i, state);
      break;
    case JARNEL_NNCRONTAB_STRING:
      if (ch == '%') {
        styler.ColourTo(i - 1, JARNEL_NNCRONTAB_STRING);
        insideString = true;
        state = JARNEL_NNCRONTAB_ENVIRONMENT;
        break;
      }
      if ((ch == '"' && chPrev != '\\') || ch == '\r' || ch == '\n')
        state = JARNEL_NNCRONTAB_DEFAULT;
      styler.ColourTo(i, JARNEL_NNCRONTAB_STRING);
      break;
    case JARNEL_NNCRONTAB_ENVIRONMENT:
      if (ch == '%' && insideString) {
        state = JARNEL_NNCRONTAB_STRING;
        insideString = false;
      } else if ((ch == '%' && chPrev != '\\') || ch == '\n' || ch == '\r' || ch == '>') {
        styler.ColourTo(i, JARNEL_NNCRONTAB_ENVIRONMENT);
        state = JARNEL_NNCRONTAB_DEFAULT;
        // Whatever ends the variable, a later one starts afresh.
        insideString = false;
      } else {
        // The run takes the character after this one too, within the range.
        styler.ColourTo(i + 1 < endPos ? i + 1 : i, JARNEL_NNCRONTAB_ENVIRONMENT);
      }
      break;
    case JARNEL_NNCRONTAB_IDENTIFIER:
      if (IsWordPart(ch)) {
        buffer += static_cast<char>(ch);
      } else {
        colourWord(i);
        state = JARNEL_NNCRONTAB_DEFAULT;
        i--; // examined again in the default state
      }
      break;
    case JARNEL_NNCRONTAB_NUMBER:
      if (IsAsciiDigit(ch)) {
        buffer += static_cast<char>(ch);
      } else {
        styler.ColourTo(i - 1, JARNEL_NNCRONTAB_NUMBER);
        state = JARNEL_NNCRONTAB_DEFAULT;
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
    if (state == JARNEL_NNCRONTAB_IDENTIFIER)
      colourWord(endPos);
    else if (state == JARNEL_NNCRONTAB_NUMBER)
      styler.ColourTo(last, JARNEL_NNCRONTAB_NUMBER);
    else if (state == JARNEL_NNCRONTAB_ENVIRONMENT)
      styler.ColourTo(last, JARNEL_NNCRONTAB_ENVIRONMENT);
    else
      styler.ColourTo(last, JARNEL_NNCRONTAB_DEFAULT);
  }
  styler.Flush();
}

const char *const cronWordListDesc[] = {"Section keywords and Forth words", "nnCrontab keywords", "Modifiers", nullptr};

} // namespace

LexerModule lmNncrontab(26, ColouriseNncrontabDoc, "nncrontab", nullptr, cronWordListDesc, 5);
