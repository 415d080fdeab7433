// Server configuration files: directive lines with parameters, paths and
// extensions, quoted strings, numbers, IP addresses and "#" comments.  Every
// pass starts in the default state at its start position.
#include <cstring>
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
// Covers the visible ASCII characters that are neither letters nor digits; blanks, control
// characters and bytes from 0x80 up are left out.
bool IsAsciiPunct(int ch) {
  return ch > ' ' && ch < 0x7f && !IsAsciiLetter(ch) && !IsAsciiDigit(ch);
}
// strchr also finds the terminator of the set, so without the test for ch > 0 a null character in
// the text would count as a member.
bool IsIn(int ch, const char *set) {
  return ch > 0 && std::strchr(set, ch) != nullptr;
}
int ToLower(int ch) {
  return (ch >= 'A' && ch <= 'Z') ? ch - 'A' + 'a' : ch;
}

// The lists come first, so a listed word keeps its style even if it has a "." in it. An unlisted
// "conf/httpd.conf" is styled as an extension for its "/" or ".". The word arrives in lower case,
// so list entries must be in lower case to match.
int WordStyle(const std::string &word, const WordList &directives, const WordList &parameters) {
  if (directives.InList(word.c_str()))
    return JARNEL_CONF_DIRECTIVE;
  if (parameters.InList(word.c_str()))
    return JARNEL_CONF_PARAMETER;
  if (word.find_first_of("/.") != std::string::npos)
    return JARNEL_CONF_EXTENSION;
  return JARNEL_CONF_DEFAULT;
}

// ColourTo styles all text from the last coloured position up to the one given. Words and numbers
// are therefore collected in buffer and coloured only when they end and their kind is known, while
// comments, strings and extensions are coloured as they are read.
void ColouriseConfDoc(unsigned int startPos, int length, int, WordList *keywordLists[], Accessor &styler) {
  const WordList &directives = *keywordLists[0];
  const WordList &parameters = *keywordLists[1];
  int state = JARNEL_CONF_DEFAULT;
  std::string buffer;
  const unsigned int endPos = startPos + static_cast<unsigned int>(length);

  styler.StartAt(startPos);
  styler.StartSegment(startPos);

  for (unsigned int i = startPos; i < endPos; i++) {
    const char chRaw = styler.SafeGetCharAt(static_cast<int>(i));
    const int ch = static_cast<unsigned char>(chRaw);
    // Tested before the switch so that a trail byte with the value of an ASCII character cannot
    // end a token. Neither byte is added to buffer, and the state stays as it is.
    if (styler.IsLeadByte(chRaw)) {
      // A double-byte character: skipped with its trail byte.
      i++;
      continue;
    }
    switch (state) {
    case JARNEL_CONF_DEFAULT:
      if (ch == '\t' || ch == '\n' || ch == '\r' || ch == ' ') {
        styler.ColourTo(i, JARNEL_CONF_DEFAULT);
      } else if (ch == '#') {
        styler.ColourTo(i, JARNEL_CONF_COMMENT);
        state = JARNEL_CONF_COMMENT;
      } else if (ch == '.') {
        styler.ColourTo(i, JARNEL_CONF_EXTENSION);
        state = JARNEL_CONF_EXTENSION;
      } else if (ch == '"') {
        styler.ColourTo(i, JARNEL_CONF_STRING);
        state = JARNEL_CONF_STRING;
      } else if (IsAsciiPunct(ch)) {
        // "#", "." and the quote have been taken by the tests above. A leading "/" does land here:
        // "/var/www" gives an operator and then the word "var/www".
        styler.ColourTo(i, JARNEL_CONF_OPERATOR);
      } else if (IsAsciiLetter(ch)) {
        buffer.assign(1, static_cast<char>(ToLower(ch)));
        state = JARNEL_CONF_IDENTIFIER;
      } else if (IsAsciiDigit(ch)) {
        buffer.assign(1, static_cast<char>(ch));
        state = JARNEL_CONF_NUMBER;
      } else {
        styler.ColourTo(i, JARNEL_CONF_DEFAULT);
      }
      break;
    case JARNEL_CONF_COMMENT:
      // The line end is left to the next run styled.
      if (ch == '\r' || ch == '\n')
        state = JARNEL_CONF_DEFAULT;
      else
        styler.ColourTo(i, JARNEL_CONF_COMMENT);
      break;
    case JARNEL_CONF_NUMBER:
      if (IsAsciiDigit(ch) || ch == '.') {
        buffer += static_cast<char>(ch);
      } else {
        styler.ColourTo(i - 1, buffer.find('.') != std::string::npos ? JARNEL_CONF_IP : JARNEL_CONF_NUMBER);
        state = JARNEL_CONF_DEFAULT;
        i--; // examined again in the default state
      }
      break;
    case JARNEL_CONF_IDENTIFIER:
      if (IsAsciiLetter(ch) || IsAsciiDigit(ch) || IsIn(ch, "_-/$.*")) {
        buffer += static_cast<char>(ToLower(ch));
      } else {
        styler.ColourTo(i - 1, WordStyle(buffer, directives, parameters));
        state = JARNEL_CONF_DEFAULT;
        // The character that ended the word is read again in the default state, where it may start
        // a token of its own. The word holds at least one character, so i does not drop below
        // startPos.
        i--;
      }
      break;
    case JARNEL_CONF_EXTENSION:
      if (IsAsciiLetter(ch) || IsAsciiDigit(ch) || IsIn(ch, "_-$/.*")) {
        styler.ColourTo(i, JARNEL_CONF_EXTENSION);
      } else {
        // No colouring is needed on the way out, as each character of the extension was coloured
        // when it was read.
        state = JARNEL_CONF_DEFAULT;
        i--;
      }
      break;
    case JARNEL_CONF_STRING:
      // The closing quote and an ending line end belong to the string.
      if ((ch == '"' && styler.SafeGetCharAt(static_cast<int>(i) - 1) != '\\') || ch == '\r' || ch == '\n')
        state = JARNEL_CONF_DEFAULT;
      styler.ColourTo(i, JARNEL_CONF_STRING);
      break;
    default:
      break;
    }
  }
  // What the range leaves open is styled too, so no text stays unstyled.
  if (endPos > 0) {
    // A word or number that reaches the end of the range has no following character to close it,
    // so it is classified here by the same rules as in the loop. The test of endPos keeps the
    // unsigned endPos - 1 from wrapping.
    if (state == JARNEL_CONF_IDENTIFIER)
      styler.ColourTo(endPos - 1, WordStyle(buffer, directives, parameters));
    else if (state == JARNEL_CONF_NUMBER)
      styler.ColourTo(endPos - 1, buffer.find('.') != std::string::npos ? JARNEL_CONF_IP : JARNEL_CONF_NUMBER);
    else
      styler.ColourTo(endPos - 1, JARNEL_CONF_DEFAULT);
  }
  styler.Flush();
}

// The names stand in the order in which ColouriseConfDoc reads its lists, directives at 0 and
// parameters at 1.
const char *const confWordListDesc[] = {"Directives", "Parameters", nullptr};

} // namespace

// The null stands where the fold function goes: this lexer only styles text.
LexerModule lmConf(17, ColouriseConfDoc, "conf", nullptr, confWordListDesc, 5);
