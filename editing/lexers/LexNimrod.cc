// Nimrod: comments, raw, ordinary and triple-quoted strings, character
// literals, numbers with prefixes and type suffixes, keywords matched without
// case or underscores; folding by indentation, with optional folds of
// comment blocks and triple-quoted strings.
#include <algorithm>

#include "CharacterSet.h"
#include "LexAccessor.h"
#include "LexerModule.h"
#include "WordList.h"
#include "gtkjarnel-lexer-styles.h"
#include "gtkjarnelenums.h"

namespace {

// Styles text by choosing a branch from the first one to three characters of a token, letting a
// scan helper find its end, and colouring up to there. The helpers for strings and character
// literals answer the position of the closing or stopping character, which the caller then steps
// over; those for numbers and words answer the position after the token. An end may lie beyond the
// range, so it is limited before colouring. Folding works by line from indentation, but recognises
// lines inside triple-quoted strings by their stored styles, so the text must be coloured before
// it is folded.
bool IsAsciiLetter(int ch) {
  return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
}
// Bytes of 128 and above count as neither letters nor digits.
bool IsAsciiAlnum(int ch) {
  return IsAsciiLetter(ch) || (ch >= '0' && ch <= '9');
}
// Asked only after every other branch of the colouring loop has declined the character, so quotes,
// "#" and the backquote need no entry here, and the point of "1.5" has already gone with its
// number.
bool IsNimrodOperator(int ch) {
  switch (ch) {
  case '(':
  case ')':
  case '[':
  case ']':
  case '{':
  case '}':
  case ':':
  case '=':
  case ';':
  case '-':
  case '\\':
  case '/':
  case '&':
  case '%':
  case '$':
  case '!':
  case '+':
  case '<':
  case '>':
  case '|':
  case '^':
  case '?':
  case ',':
  case '.':
  case '*':
  case '~':
  case '@':
    return true;
  default:
    return false;
  }
}

// Positions outside the text read as NUL, so the scanners can look one or two characters ahead
// without a bounds check, and loops that accept only certain characters stop at the end of the
// text.
char CharAt(Accessor &styler, int pos) {
  return styler.SafeGetCharAt(pos, '\0');
}

// The last quote of the first three quotes in a row, or where a NUL or the
// end stopped the search.
int ScanTripleQuote(Accessor &styler, int pos, int max) {
  // The caller passes the position after the opening quotes. For a"""" scanned from the "a" at 3,
  // quotes 4 to 6 close the string and 6 is the answer; the fourth quote is left to start a new
  // token.
  for (; pos < max; pos++) {
    const char ch = CharAt(styler, pos);
    if (ch == '\0')
      return pos;
    if (ch == '"' && CharAt(styler, pos + 1) == '"' && CharAt(styler, pos + 2) == '"')
      return pos + 2;
  }
  return pos;
}

// The closing quote, or the line end or NUL that stops the string, or the
// end; outside a raw string a backslash protects the next character.
int ScanString(Accessor &styler, int pos, int max, bool raw) {
  while (pos < max) {
    const char ch = CharAt(styler, pos);
    if (ch == '\r' || ch == '\n' || ch == '\0' || ch == '"')
      return pos;
    if (ch == '\\' && !raw) {
      // A backslash before a line end protects nothing, so the string still stops on its own line.
      // When the backslash is the last character of the range, the answer is max + 1, which the
      // caller must limit before colouring.
      const char next = CharAt(styler, pos + 1);
      if (next != '\r' && next != '\n')
        pos++;
    }
    pos++;
  }
  return pos;
}

int ScanChar(Accessor &styler, int pos, int max) {
  while (pos < max) {
    const char ch = CharAt(styler, pos);
    if (ch == '\r' || ch == '\n' || ch == '\0')
      return pos;
    // A quote directly followed by a letter or digit does not close the literal. In '\'' the
    // backslash step has already passed the middle quote, so the last one closes it.
    if (ch == '\'' && !IsAsciiAlnum(static_cast<unsigned char>(CharAt(styler, pos + 1))))
      return pos;
    if (ch == '\\') {
      const char next = CharAt(styler, pos + 1);
      if (next != '\r' && next != '\n')
        pos++;
    }
    pos++;
  }
  return pos;
}

// There is no range limit here: a number crossing the end of the range is read whole, and the
// caller limits the colouring. For 0xFF'u8 at 0 the position goes to 2 after the prefix, 4 after
// the digits, 5 after the quote and 7 after the suffix, so 0 to 6 are coloured.
int ScanNumber(Accessor &styler, int pos) {
  // The parameter is a plain function pointer, so the tests passed in cannot capture anything.
  auto take = [&](bool (*accept)(int)) {
    while (accept(static_cast<unsigned char>(CharAt(styler, pos))))
      pos++;
  };
  const char ch = CharAt(styler, pos);
  const char ch2 = CharAt(styler, pos + 1);
  if (ch == '0' && (ch2 == 'b' || ch2 == 'B')) {
    pos += 2;
    take([](int c) { return c == '0' || c == '1' || c == '_'; });
  } else if (ch == '0' && (ch2 == 'o' || ch2 == 'O' || ch2 == 'c' || ch2 == 'C')) {
    pos += 2;
    take([](int c) { return (c >= '0' && c <= '7') || c == '_'; });
  } else if (ch == '0' && (ch2 == 'x' || ch2 == 'X')) {
    pos += 2;
    take([](int c) { return IsADigit(c, 16) || c == '_'; });
  } else {
    take([](int c) { return IsADigit(c) || c == '_'; });
    // The point is taken only with a digit behind it, so in "1..5" the number ends after "1" and
    // both points are styled as operators.
    if (CharAt(styler, pos) == '.' && IsADigit(static_cast<unsigned char>(CharAt(styler, pos + 1)))) {
      pos++;
      take([](int c) { return IsADigit(c) || c == '_'; });
    }
    const char e = CharAt(styler, pos);
    if (e == 'e' || e == 'E') {
      pos++;
      if (CharAt(styler, pos) == '+' || CharAt(styler, pos) == '-')
        pos++;
      take([](int c) { return IsADigit(c) || c == '_'; });
    }
  }
  if (CharAt(styler, pos) == '\'') {
    pos++;
    take([](int c) { return IsAsciiAlnum(c) || c == '_'; });
  }
  return pos;
}

// Colours the word at pos and answers the position after it.
int ScanIdentifier(Accessor &styler, int pos, const WordList &keywords, int max) {
  char buf[100];
  int i = 0;
  for (;;) {
    const char ch = CharAt(styler, pos);
    if (!IsAsciiAlnum(static_cast<unsigned char>(ch)) && ch != '_')
      break;
    // Underscores are dropped and capitals lowered, so "is_Not" is looked up as "isnot". Beyond 99
    // kept characters the rest is left out of the lookup, but the position still moves to the end
    // of the word.
    if (ch != '_' && i < static_cast<int>(sizeof(buf)) - 1)
      buf[i++] = static_cast<char>((ch >= 'A' && ch <= 'Z') ? ch - 'A' + 'a' : ch);
    pos++;
  }
  buf[i] = '\0';
  // The lookup has used the whole word even when the range ends inside it; only the colouring
  // stops at the range.
  styler.ColourTo(static_cast<unsigned int>(std::min(pos, max) - 1),
                  keywords.InList(buf) ? JARNEL_NIMROD_WORD : JARNEL_NIMROD_IDENTIFIER);
  return pos;
}

void ColouriseNimrodDoc(unsigned int startPos, int length, int initStyle, WordList *keywordlists[], Accessor &styler) {
  const WordList &keywords = *keywordlists[0];
  const int max = static_cast<int>(startPos) + length;
  styler.StartAt(startPos);
  styler.StartSegment(startPos);
  // Colours through pos, never past the end of the range.
  auto colourTo = [&](int pos, int style) {
    styler.ColourTo(static_cast<unsigned int>(std::min(pos, max - 1)), style);
  };

  int pos = static_cast<int>(startPos);
  // Only an open triple-quoted string carries over from the text before; any other style restarts
  // as ordinary code. If no closing quotes are found, the position ends up past max and the loop
  // below does not run.
  if (initStyle == JARNEL_NIMROD_TRIPLEDOUBLE) {
    pos = ScanTripleQuote(styler, pos, max);
    colourTo(pos, JARNEL_NIMROD_TRIPLEDOUBLE);
    pos++;
  }
  while (pos < max) {
    const char ch = CharAt(styler, pos);
    const char chNext = CharAt(styler, pos + 1);
    if (ch == '\0') {
      // A stray NUL is plain text; the text after it is styled as usual, so
      // styling from a later line gives the same.
      colourTo(pos, JARNEL_NIMROD_DEFAULT);
      pos++;
      continue;
    }
    if (ch == '#') {
      const int style = chNext == '#' ? JARNEL_NIMROD_COMMENTDOC : JARNEL_NIMROD_COMMENT;
      while (pos < max && CharAt(styler, pos) != '\r' && CharAt(styler, pos) != '\n')
        pos++;
      colourTo(pos, style);
      // The line-end character that stopped the loop was coloured with the comment; for a CR LF
      // pair the LF is left for the next round.
      pos++;
    } else if ((ch == 'r' || ch == 'R') && chNext == '"') {
      // This branch must come before the one for words, which would otherwise take the "r" as an
      // identifier and leave the string to be read with escapes.
      pos = ScanString(styler, pos + 2, max, true);
      colourTo(pos, JARNEL_NIMROD_STRING);
      pos++;
    } else if (ch == '"') {
      // Three quotes must be tested first, or they would be read as an empty string followed by
      // the start of another.
      if (chNext == '"' && CharAt(styler, pos + 2) == '"') {
        pos = ScanTripleQuote(styler, pos + 3, max);
        colourTo(pos, JARNEL_NIMROD_TRIPLEDOUBLE);
      } else {
        pos = ScanString(styler, pos + 1, max, false);
        colourTo(pos, JARNEL_NIMROD_STRING);
      }
      pos++;
    } else if (ch == '\'') {
      pos = ScanChar(styler, pos + 1, max);
      colourTo(pos, JARNEL_NIMROD_CHARACTER);
      pos++;
    } else if (IsADigit(static_cast<unsigned char>(ch))) {
      pos = ScanNumber(styler, pos);
      // The scan answers the position after the number, so the last digit is one back and no
      // further step follows.
      colourTo(pos - 1, JARNEL_NIMROD_NUMBER);
    } else if (IsAsciiLetter(static_cast<unsigned char>(ch)) || ch == '_') {
      pos = ScanIdentifier(styler, pos, keywords, max);
    } else if (ch == '`') {
      pos++;
      while (pos < max && CharAt(styler, pos) != '`' && CharAt(styler, pos) != '\r' && CharAt(styler, pos) != '\n' &&
             CharAt(styler, pos) != '\0')
        pos++;
      if (pos < max && CharAt(styler, pos) == '`') {
        // The closing backquote belongs to the name.
        colourTo(pos, JARNEL_NIMROD_IDENTIFIER);
        pos++;
      } else {
        // An unclosed name stops before the line end, which is left for the next round to style.
        colourTo(pos - 1, JARNEL_NIMROD_IDENTIFIER);
      }
    } else {
      colourTo(pos, IsNimrodOperator(static_cast<unsigned char>(ch)) ? JARNEL_NIMROD_OPERATOR : JARNEL_NIMROD_DEFAULT);
      pos++;
    }
  }
  styler.Flush();
}

// A line whose first character other than blanks and tabs, before its last
// character, is "#".
bool LineIsComment(int line, Accessor &styler) {
  const int pos = styler.LineStart(line);
  const int eolPos = styler.LineStart(line + 1) - 1;
  for (int i = pos; i < eolPos; i++) {
    const char ch = styler[i];
    if (ch == '#')
      return true;
    if (ch != ' ' && ch != '\t')
      return false;
  }
  return false;
}

bool IsQuoteLine(int line, Accessor &styler) {
  // Only the first character of the line counts: a line that opens a string further along is not a
  // quote line, but the lines that begin inside that string are. The mask keeps the low five bits
  // of the style.
  const int style = styler.StyleAt(styler.LineStart(line)) & 31;
  return style == JARNEL_NIMROD_TRIPLE || style == JARNEL_NIMROD_TRIPLEDOUBLE;
}

void FoldNimrodDoc(unsigned int startPos, int length, int, WordList *[], Accessor &styler) {
  const int maxPos = static_cast<int>(startPos) + length;
  const int maxLines = styler.LineFromPosition(maxPos - 1);
  const int docLines = styler.LineFromPosition(styler.Length() - 1);
  const bool foldComment = styler.GetPropertyInt("fold.comment.nimrod") != 0;
  const bool foldQuotes = styler.GetPropertyInt("fold.quotes.nimrod") != 0;

  // Back up to a line that is neither blank, a comment nor inside a string.
  int spaceFlags = 0;
  int lineCurrent = styler.LineFromPosition(static_cast<int>(startPos));
  int indentCurrent = styler.IndentAmount(lineCurrent, &spaceFlags, nullptr);
  // This goes back at least one line whenever there is one, because whether a line is a header
  // depends on the line after it: indenting a line can turn the one above into a header.
  while (lineCurrent > 0) {
    lineCurrent--;
    indentCurrent = styler.IndentAmount(lineCurrent, &spaceFlags, nullptr);
    if (!(indentCurrent & GTK_JARNEL_FOLD_LEVEL_WHITEFLAG) && !LineIsComment(lineCurrent, styler) &&
        !IsQuoteLine(lineCurrent, styler))
      break;
  }
  int indentCurrentLevel = indentCurrent & GTK_JARNEL_FOLD_LEVEL_NUMBERMASK;

  int prevState = JARNEL_NIMROD_DEFAULT;
  if (lineCurrent >= 1)
    prevState = styler.StyleAt(styler.LineStart(lineCurrent) - 1) & 31;
  bool prevQuote = foldQuotes && (prevState == JARNEL_NIMROD_TRIPLE || prevState == JARNEL_NIMROD_TRIPLEDOUBLE);
  bool prevComment = lineCurrent >= 1 && foldComment && LineIsComment(lineCurrent - 1, styler);

  // An open string or comment block is followed beyond the requested lines, so that its levels are
  // set to its end, though never past the last line of the document.
  while (lineCurrent <= docLines && (lineCurrent <= maxLines || prevQuote || prevComment)) {
    int lev = indentCurrent;
    int lineNext = lineCurrent + 1;
    int indentNext = indentCurrent;
    bool quote = false;
    if (lineNext <= docLines) {
      indentNext = styler.IndentAmount(lineNext, &spaceFlags, nullptr);
      quote = foldQuotes && IsQuoteLine(lineNext, styler);
    }
    // While a line is handled, prevQuote says whether that line begins inside a string and quote
    // says the same of the next, so this is true for the line where the string opens.
    const bool quoteStart = quote && !prevQuote;
    const bool comment = foldComment && LineIsComment(lineCurrent, styler);
    const bool commentStart = comment && !prevComment && lineNext <= docLines && LineIsComment(lineNext, styler) &&
                              lev > GTK_JARNEL_FOLD_LEVEL_BASE;
    const bool commentContinue = comment && prevComment;
    if (!(quote && prevQuote) && !comment)
      indentCurrentLevel = indentCurrent & GTK_JARNEL_FOLD_LEVEL_NUMBERMASK;
    // Indentation inside a string is only text, so the level of the opening statement stands in
    // for it. If that is base + 4, the opening line becomes a header at base + 4 and the lines
    // inside get base + 5.
    if (quote)
      indentNext = indentCurrentLevel;
    if (indentNext & GTK_JARNEL_FOLD_LEVEL_WHITEFLAG)
      indentNext = GTK_JARNEL_FOLD_LEVEL_WHITEFLAG | indentCurrentLevel;

    if (quoteStart || commentStart)
      lev |= GTK_JARNEL_FOLD_LEVEL_HEADERFLAG;
    else if (prevQuote || commentContinue)
      lev = lev + 1;

    // Blank and comment lines take the level of the code around them.
    while (!quote && lineNext < docLines &&
           ((indentNext & GTK_JARNEL_FOLD_LEVEL_WHITEFLAG) || LineIsComment(lineNext, styler))) {
      lineNext++;
      indentNext = styler.IndentAmount(lineNext, &spaceFlags, nullptr);
    }

    const int levelAfterComments = indentNext & GTK_JARNEL_FOLD_LEVEL_NUMBERMASK;
    const int levelBeforeComments = std::max(indentCurrentLevel, levelAfterComments);
    int skipLevel = levelAfterComments;
    // Walks upwards from the next code line. Skipped lines take that line's level until one is
    // indented deeper; it and those above it take the higher level from before. Between code at 4
    // and code at 0, a comment at 0 gets 0, while a comment at 4 and a blank line above it get 4.
    for (int skipLine = lineNext - 1; skipLine > lineCurrent; skipLine--) {
      const int skipLineIndent = styler.IndentAmount(skipLine, &spaceFlags, nullptr);
      if ((skipLineIndent & GTK_JARNEL_FOLD_LEVEL_NUMBERMASK) > levelAfterComments)
        skipLevel = levelBeforeComments;
      styler.SetLevel(skipLine, skipLevel | (skipLineIndent & GTK_JARNEL_FOLD_LEVEL_WHITEFLAG));
    }

    // A code line becomes a header when the next code is deeper, such as 0 followed by 2. Blank
    // lines never do, and a line opening a string was marked above.
    if (!quote && !comment && !(indentCurrent & GTK_JARNEL_FOLD_LEVEL_WHITEFLAG)) {
      if ((indentCurrent & GTK_JARNEL_FOLD_LEVEL_NUMBERMASK) < levelAfterComments)
        lev |= GTK_JARNEL_FOLD_LEVEL_HEADERFLAG;
    }

    prevQuote = quote;
    prevComment = commentStart || commentContinue;
    styler.SetLevel(lineCurrent, lev);
    // The indentation is handed on rather than read again, since it may have been replaced by the
    // level of a string or blank line.
    indentCurrent = indentNext;
    lineCurrent = lineNext;
  }
}

// The order matches the keywordlists index used when colouring, and the null pointer ends the
// list.
const char *const nimrodWordListDesc[] = {"Keywords", nullptr};

} // namespace

LexerModule lmNimrod(96, ColouriseNimrodDoc, "nimrod", FoldNimrodDoc, nimrodWordListDesc);
