// Opal source, one whole token at a time: block and line comments, strings,
// integers, words (keywords, sorts, boolean constants), brackets and white
// space.  Each handler styles its token and tells whether the range goes on.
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
bool IsWordChar(int ch) {
  return IsAsciiLetter(ch) || IsAsciiDigit(ch) || ch == '_' || ch == '-';
}
bool IsBracket(int ch) {
  return ch == '(' || ch == ')' || ch == '[' || ch == ']' || ch == '{' || ch == '}';
}

int CharAt(Accessor &styler, unsigned int pos) {
  return static_cast<unsigned char>(styler.SafeGetCharAt(static_cast<int>(pos)));
}

// Styles [segment start, pos) and tells whether the range goes on after pos.
bool StyleUpTo(unsigned int &cur, unsigned int pos, unsigned int end, int style, Accessor &styler) {
  styler.ColourTo(pos - 1, style);
  styler.StartSegment(pos);
  cur = pos;
  return pos < end;
}

// From the opening quote, or from the current position inside the string.
bool HandleString(unsigned int &cur, unsigned int end, Accessor &styler, bool atQuote = true) {
  bool odd = false; // an odd number of backslashes just before
  unsigned int pos = atQuote ? cur + 1 : cur;
  for (; pos < end; pos++) {
    const int ch = CharAt(styler, pos);
    if (ch == '\r' || ch == '\n')
      return StyleUpTo(cur, pos, end, JARNEL_OPAL_STRING, styler);
    if (ch == '\\') {
      odd = !odd;
    } else {
      if (ch == '"' && !odd)
        return StyleUpTo(cur, pos + 1, end, JARNEL_OPAL_STRING, styler);
      odd = false;
    }
  }
  return StyleUpTo(cur, end, end, JARNEL_OPAL_STRING, styler);
}

bool HandleCommentBlock(unsigned int &cur, unsigned int end, Accessor &styler, bool couldFail) {
  unsigned int pos = cur;
  if (couldFail) {
    pos++;
    if (pos >= end || CharAt(styler, pos) != '*')
      return StyleUpTo(cur, cur + 1, end, JARNEL_OPAL_DEFAULT, styler);
    pos++; // past the "*": a "/" right after it closes nothing
  }
  for (; pos < end; pos++) {
    if (CharAt(styler, pos) == '*' && pos + 1 < end && CharAt(styler, pos + 1) == '/')
      return StyleUpTo(cur, pos + 2, end, JARNEL_OPAL_COMMENT_BLOCK, styler);
  }
  return StyleUpTo(cur, end, end, JARNEL_OPAL_COMMENT_BLOCK, styler);
}

bool HandleCommentLine(unsigned int &cur, unsigned int end, Accessor &styler, bool couldFail) {
  unsigned int pos = cur;
  if (couldFail) {
    // "--" and a blank; what was read before a mismatch is default.
    pos++;
    if (pos >= end || CharAt(styler, pos) != '-')
      return StyleUpTo(cur, pos < end ? pos : end, end, JARNEL_OPAL_DEFAULT, styler);
    pos++;
    if (pos >= end || (CharAt(styler, pos) != ' ' && CharAt(styler, pos) != '\t'))
      return StyleUpTo(cur, pos < end ? pos : end, end, JARNEL_OPAL_DEFAULT, styler);
  }
  for (; pos < end; pos++) {
    const int ch = CharAt(styler, pos);
    if (ch == '\n' || ch == '\r')
      return StyleUpTo(cur, pos, end, JARNEL_OPAL_COMMENT_LINE, styler);
  }
  return StyleUpTo(cur, end, end, JARNEL_OPAL_COMMENT_LINE, styler);
}

bool HandleInteger(unsigned int &cur, unsigned int end, Accessor &styler) {
  unsigned int pos = cur;
  while (pos < end && IsAsciiDigit(CharAt(styler, pos)))
    pos++;
  return StyleUpTo(cur, pos, end, JARNEL_OPAL_INTEGER, styler);
}

bool HandleWord(unsigned int &cur, unsigned int end, Accessor &styler, WordList *keywordlists[]) {
  std::string word(1, static_cast<char>(CharAt(styler, cur)));
  unsigned int pos = cur + 1;
  for (; pos < end && IsWordChar(CharAt(styler, pos)); pos++)
    word += static_cast<char>(CharAt(styler, pos));
  int style = JARNEL_OPAL_DEFAULT;
  if (keywordlists[0]->InList(word.c_str()))
    style = JARNEL_OPAL_KEYWORD;
  else if (keywordlists[1]->InList(word.c_str()))
    style = JARNEL_OPAL_SORT;
  else if (word == "true" || word == "false")
    style = JARNEL_OPAL_BOOL_CONST;
  return StyleUpTo(cur, pos, end, style, styler);
}

void ColouriseOpalDoc(unsigned int startPos, int length, int initStyle, WordList *keywordlists[], Accessor &styler) {
  const unsigned int end = startPos + static_cast<unsigned int>(length);
  unsigned int cur = startPos;
  styler.StartAt(startPos);
  styler.StartSegment(startPos);
  if (cur >= end)
    return;

  // Finish a token left open before the range.
  bool more = true;
  switch (initStyle) {
  case JARNEL_OPAL_COMMENT_BLOCK:
    more = HandleCommentBlock(cur, end, styler, false);
    break;
  case JARNEL_OPAL_COMMENT_LINE:
    more = HandleCommentLine(cur, end, styler, false);
    break;
  case JARNEL_OPAL_INTEGER:
    more = HandleInteger(cur, end, styler);
    break;
  case JARNEL_OPAL_STRING:
    more = HandleString(cur, end, styler, false);
    break;
  case JARNEL_OPAL_KEYWORD:
  case JARNEL_OPAL_SORT:
    more = HandleWord(cur, end, styler, keywordlists);
    break;
  default:
    break;
  }

  while (more) {
    const int ch = CharAt(styler, cur);
    if (ch == '"') {
      more = HandleString(cur, end, styler);
    } else if (ch == '/') {
      more = HandleCommentBlock(cur, end, styler, true);
    } else if (ch == '-') {
      more = HandleCommentLine(cur, end, styler, true);
    } else if (IsBracket(ch)) {
      more = StyleUpTo(cur, cur + 1, end, JARNEL_OPAL_PAR, styler);
    } else if (ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n') {
      unsigned int pos = cur + 1;
      while (pos < end) {
        const int c = CharAt(styler, pos);
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
          break;
        pos++;
      }
      more = StyleUpTo(cur, pos, end, JARNEL_OPAL_SPACE, styler);
    } else if (IsAsciiDigit(ch)) {
      more = HandleInteger(cur, end, styler);
    } else if (IsAsciiLetter(ch)) {
      more = HandleWord(cur, end, styler, keywordlists);
    } else {
      more = StyleUpTo(cur, cur + 1, end, JARNEL_OPAL_DEFAULT, styler);
    }
  }
  styler.Flush();
}

const char *const opalWordListDesc[] = {"Keywords", "Sorts", nullptr};

} // namespace

LexerModule lmOpal(77, ColouriseOpalDoc, "opal", nullptr, opalWordListDesc, 5);
