// Scriptol: backquote and slash comments, quoted and triple-quoted strings,
// class names, dotted identifiers; folding by indentation.
#include <cstring>

#include "CharacterSet.h"
#include "LexAccessor.h"
#include "LexerModule.h"
#include "LineRestart.h"
#include "WordList.h"
#include "gtkjarnel-lexer-styles.h"
#include "gtkjarnelenums.h"

namespace {

// Colours the word at start to end, both inclusive, as one piece unless it is a dotted identifier,
// then leaves it in prevWord for the next call. The tests run in order: a word after "class" is a
// class name even if it is also in the keyword list, and a leading digit makes a number. prevWord
// must have room for 31 bytes.
void ClassifyScriptolWord(unsigned int start, unsigned int end, const WordList &keywords, Accessor &styler,
                          char *prevWord) {
  char s[31];
  unsigned int i = 0;
  // A longer word is compared by its first 30 characters, but the colouring below still covers it
  // to its end.
  for (; i < end - start + 1 && i < 30; i++)
    s[i] = styler[start + i];
  s[i] = '\0';
  int chAttr = JARNEL_SCRIPTOL_IDENTIFIER;
  if (!std::strcmp(prevWord, "class")) {
    chAttr = JARNEL_SCRIPTOL_CLASSNAME;
  } else if (IsADigit(static_cast<unsigned char>(s[0]))) {
    chAttr = JARNEL_SCRIPTOL_NUMBER;
  } else if (keywords.InList(s)) {
    chAttr = JARNEL_SCRIPTOL_KEYWORD;
  } else {
    // The parts of a dotted identifier and the dots between them.
    for (unsigned int k = 0; k < end - start + 1; k++) {
      // For "ab.cd" the dot is at k = 2: "ab" is coloured as identifier, then the dot as operator,
      // and the final ColourTo after the branches colours "cd".
      if (styler[start + k] == '.') {
        styler.ColourTo(start + k - 1, chAttr);
        styler.ColourTo(start + k, JARNEL_SCRIPTOL_OPERATOR);
      }
    }
  }
  styler.ColourTo(end, chAttr);
  std::strcpy(prevWord, s);
}

// Comment test handed to IndentAmount. len is the number of characters that may be read from pos,
// so the two-character forms need at least 2.
bool IsScriptolComment(Accessor &styler, int pos, int len) {
  if (len > 0 && styler[pos] == '`')
    return true;
  return len > 1 && styler[pos] == '/' && (styler[pos + 1] == '/' || styler[pos + 1] == '*');
}

// The styles ClassifyScriptolWord can leave on a word. The operator style belongs here because the
// dots inside an identifier carry it.
bool IsWordStyle(int style) {
  return style == JARNEL_SCRIPTOL_NUMBER || style == JARNEL_SCRIPTOL_KEYWORD || style == JARNEL_SCRIPTOL_IDENTIFIER ||
         style == JARNEL_SCRIPTOL_CLASSNAME || style == JARNEL_SCRIPTOL_OPERATOR;
}

// The word classified last before pos, as styling from the start of the
// text leaves it for the next word: at most 30 characters.
void WordBefore(Accessor &styler, int pos, char *word) {
  word[0] = '\0';
  const auto inWord = [&](int p) {
    // Both tests are needed: the character test drops operators such as "+", the style test drops
    // words inside comments and strings.
    return iswordchar(static_cast<unsigned char>(styler.SafeGetCharAt(p))) && IsWordStyle(styler.StyleAt(p) & 31);
  };
  int end = pos - 1;
  // Passes blanks, comments, strings and operators between pos and the end of the nearest word.
  while (end >= 0 && !inWord(end))
    end--;
  if (end < 0)
    return;
  int start = end;
  while (start > 0 && inWord(start - 1))
    start--;
  int i = 0;
  // Same limit of 30 characters as in ClassifyScriptolWord, so both ways of obtaining the word
  // agree.
  for (; start + i <= end && i < 30; i++)
    word[i] = styler.SafeGetCharAt(start + i);
  word[i] = '\0';
}

// The string style a quote at pos starts, and the position after its opener.
int ScriptolStringStyle(Accessor &styler, int pos, int &next) {
  const char ch = styler.SafeGetCharAt(pos);
  if (ch != '"' && ch != '\'') {
    next = pos + 1;
    return JARNEL_SCRIPTOL_DEFAULT;
  }
  if (styler.SafeGetCharAt(pos + 1) == ch && styler.SafeGetCharAt(pos + 2) == ch) {
    next = pos + 3;
    return JARNEL_SCRIPTOL_TRIPLE;
  }
  next = pos + 1;
  return JARNEL_SCRIPTOL_STRING;
}

void ColouriseScriptolDoc(unsigned int startPos, int length, int initStyle, WordList *keywordlists[],
                          Accessor &styler) {
  const WordList &keywords = *keywordlists[0];
  // Styling begins one line earlier than asked, with the end unchanged. If the start is 120, its
  // line begins at 100 and the line above at 80, the start becomes 80 and length grows by 40.
  if (startPos > 0) {
    const int line = styler.LineFromPosition(static_cast<int>(startPos));
    if (line > 0) {
      const unsigned int back = styler.LineStart(line - 1);
      length += startPos - back;
      startPos = back;
      initStyle = startPos > 0 ? styler.StyleAt(static_cast<int>(startPos) - 1) : 0;
    }
  }
  // A string continued from the line before closes on its own quote, which
  // is read where the string starts.
  BackUpToResumableLine(styler, startPos, length, initStyle,
                        [](int style, int) { return (style & 31) != JARNEL_SCRIPTOL_STRING; });
  styler.StartAt(startPos, 127);
  // Must come before styler[startPos] is read below, as an empty range has no first character.
  if (length <= 0)
    return;
  int state = initStyle & 31;
  // The word before the start, which decides whether the first word is a
  // class name.
  char prevWord[200] = "";
  // Has to follow the moves of startPos above, since the word wanted is the one before the final
  // start.
  WordBefore(styler, static_cast<int>(startPos), prevWord);
  char stringQuote = '"';
  int chPrev = ' ';
  int chPrev2 = ' ';
  int chNext = static_cast<unsigned char>(styler[startPos]);
  styler.StartSegment(startPos);
  const int lengthDoc = static_cast<int>(startPos) + length;
  // Starts a string at the quote at i; a triple quote is passed at once.
  auto startString = [&](int &i, int &ch) {
    int next = i + 1;
    state = ScriptolStringStyle(styler, i, next);
    if (state == JARNEL_SCRIPTOL_STRING)
      stringQuote = static_cast<char>(ch);
    if (next > i + 1 && next - 1 < lengthDoc) {
      i = next - 1;
      chNext = static_cast<unsigned char>(styler.SafeGetCharAt(i + 1));
      // Blanks stand in for the opener's quotes. Otherwise they would count towards the three
      // equal quotes that close the string, and a fourth quote in a row would end it.
      ch = ' ';
      chPrev = ' ';
    }
  };
  for (int i = static_cast<int>(startPos); i < lengthDoc; i++) {
    int ch = chNext;
    chNext = static_cast<unsigned char>(styler.SafeGetCharAt(i + 1));
    // For "\r\n" this is true at the "\n" alone, so a line end counts once.
    const bool atEOL = (ch == '\r' && chNext != '\n') || ch == '\n';
    if (atEOL &&
        (state == JARNEL_SCRIPTOL_DEFAULT || state == JARNEL_SCRIPTOL_COMMENTBLOCK || state == JARNEL_SCRIPTOL_TRIPLE))
      styler.ColourTo(i, state);

    // The second byte of a double-byte character is passed unseen, because its value may equal
    // that of a quote or an operator. chNext is read from i + 2 to match the position the loop
    // reaches next.
    if (styler.IsLeadByte(static_cast<char>(ch)) && i + 1 < lengthDoc) {
      chNext = static_cast<unsigned char>(styler.SafeGetCharAt(i + 2));
      chPrev = ' ';
      chPrev2 = ' ';
      i += 1;
      continue;
    }

    // The line end characters of an unclosed string keep this style. The first character after
    // them falls through to the default state below and is treated as fresh text.
    if (state == JARNEL_SCRIPTOL_STRINGEOL && ch != '\r' && ch != '\n') {
      styler.ColourTo(i - 1, state);
      state = JARNEL_SCRIPTOL_DEFAULT;
    }

    if (state == JARNEL_SCRIPTOL_DEFAULT) {
      if (iswordchar(ch)) {
        styler.ColourTo(i - 1, state);
        // The keyword state means "inside a word" here. The final style is chosen by
        // ClassifyScriptolWord once the end of the word is known.
        state = JARNEL_SCRIPTOL_KEYWORD;
      } else if (ch == '`') {
        styler.ColourTo(i - 1, state);
        state = JARNEL_SCRIPTOL_COMMENTLINE;
      } else if (ch == '/') {
        if (chNext == '/') {
          styler.ColourTo(i - 1, state);
          state = JARNEL_SCRIPTOL_CSTYLE;
        } else if (chNext == '*') {
          styler.ColourTo(i - 1, state);
          state = JARNEL_SCRIPTOL_COMMENTBLOCK;
        }
      } else if (ch == '"' || ch == '\'') {
        styler.ColourTo(i - 1, state);
        startString(i, ch);
      } else if (isoperator(ch)) {
        styler.ColourTo(i - 1, state);
        styler.ColourTo(i, JARNEL_SCRIPTOL_OPERATOR);
      }
    } else if (state == JARNEL_SCRIPTOL_KEYWORD) {
      if (!iswordchar(ch)) {
        // The segment start is the first character of the word, because the text before it was
        // coloured when the word began.
        ClassifyScriptolWord(styler.GetStartSegment(), i - 1, keywords, styler, prevWord);
        state = JARNEL_SCRIPTOL_DEFAULT;
        // The character that ended the word is consumed in this pass, so a backquote, quote or
        // operator has to be handled here and not in the default branch.
        if (ch == '`') {
          state = chNext == '`' ? JARNEL_SCRIPTOL_PERSISTENT : JARNEL_SCRIPTOL_COMMENTLINE;
        } else if (ch == '"' || ch == '\'') {
          startString(i, ch);
        } else if (isoperator(ch)) {
          styler.ColourTo(i, JARNEL_SCRIPTOL_OPERATOR);
        }
      }
    } else if (state == JARNEL_SCRIPTOL_COMMENTLINE || state == JARNEL_SCRIPTOL_PERSISTENT ||
               state == JARNEL_SCRIPTOL_CSTYLE) {
      if (ch == '\r' || ch == '\n') {
        styler.ColourTo(i - 1, state);
        state = JARNEL_SCRIPTOL_DEFAULT;
      }
    } else if (state == JARNEL_SCRIPTOL_COMMENTBLOCK) {
      if (chPrev == '*' && ch == '/') {
        styler.ColourTo(i, state);
        state = JARNEL_SCRIPTOL_DEFAULT;
      }
    } else if (state == JARNEL_SCRIPTOL_STRING) {
      // A backslash before the line end continues the string.
      const bool continued = chPrev == '\\' || (ch == '\n' && chPrev == '\r' && chPrev2 == '\\');
      if ((ch == '\r' || ch == '\n') && !continued) {
        // The text keeps the string style, and the line end after it gets the unclosed-string
        // style.
        styler.ColourTo(i - 1, state);
        state = JARNEL_SCRIPTOL_STRINGEOL;
      } else if (ch == '\\') {
        // An escaped quote or backslash is passed together with its backslash, so \" does not
        // close the string.
        if (chNext == '"' || chNext == '\'' || chNext == '\\') {
          i++;
          ch = chNext;
          chNext = static_cast<unsigned char>(styler.SafeGetCharAt(i + 1));
        }
      } else if (ch == stringQuote) {
        styler.ColourTo(i, state);
        state = JARNEL_SCRIPTOL_DEFAULT;
      }
    } else if (state == JARNEL_SCRIPTOL_TRIPLE) {
      // Either kind of quote closes the string if it comes three times in a row. The opener need
      // not be known, so styling can resume on a later line of the string.
      if ((ch == '"' || ch == '\'') && ch == chPrev && ch == chPrev2) {
        styler.ColourTo(i, state);
        state = JARNEL_SCRIPTOL_DEFAULT;
      }
    }
    chPrev2 = chPrev;
    chPrev = ch;
  }
  // A word that reaches the end of the range has no following character to end it in the loop, so
  // it is classified here.
  if (state == JARNEL_SCRIPTOL_KEYWORD)
    ClassifyScriptolWord(styler.GetStartSegment(), lengthDoc - 1, keywords, styler, prevWord);
  else
    styler.ColourTo(lengthDoc - 1, state);
}

// Gives each line a level from its indentation when its line end is reached, and makes it a header
// if the text below is indented deeper.
void FoldScriptolDoc(unsigned int startPos, int length, int initStyle, WordList *[], Accessor &styler) {
  const int lengthDoc = static_cast<int>(startPos) + length;
  int lineCurrent = styler.LineFromPosition(static_cast<int>(startPos));
  // Goes back one line because the header flag of the line above depends on the indentation of the
  // first changed line. lengthDoc was taken before the move, so the end stays put.
  if (startPos > 0 && lineCurrent > 0) {
    lineCurrent--;
    startPos = styler.LineStart(lineCurrent);
    initStyle = startPos == 0 ? 0 : styler.StyleAt(static_cast<int>(startPos) - 1);
  }
  int spaceFlags = 0;
  int indentCurrent = styler.IndentAmount(lineCurrent, &spaceFlags, IsScriptolComment);
  // A line that begins inside a triple-quoted string counts as blank, so the indentation of its
  // text opens no fold.
  if ((initStyle & 31) == JARNEL_SCRIPTOL_TRIPLE)
    indentCurrent |= GTK_JARNEL_FOLD_LEVEL_WHITEFLAG;
  char chNext = styler[startPos];
  for (int i = static_cast<int>(startPos); i < lengthDoc; i++) {
    const char ch = chNext;
    chNext = styler.SafeGetCharAt(i + 1);
    if ((ch == '\r' && chNext != '\n') || ch == '\n') {
      // The style of the line end tells whether the next line begins inside a triple-quoted
      // string.
      const int style = styler.StyleAt(i) & 31;
      int lev = indentCurrent;
      int indentNext = styler.IndentAmount(lineCurrent + 1, &spaceFlags, IsScriptolComment);
      if (style == JARNEL_SCRIPTOL_TRIPLE)
        indentNext |= GTK_JARNEL_FOLD_LEVEL_WHITEFLAG;
      if (!(indentCurrent & GTK_JARNEL_FOLD_LEVEL_WHITEFLAG)) {
        // A line indented by 0 followed by one indented by 4 becomes a header. Blank lines are
        // kept out by the test above.
        if ((indentCurrent & GTK_JARNEL_FOLD_LEVEL_NUMBERMASK) < (indentNext & GTK_JARNEL_FOLD_LEVEL_NUMBERMASK)) {
          // If the next line counts as blank, the one after it decides: indents 0, blank, 4 still
          // make the first line a header. Two blank lines in a row are not looked across.
          lev |= GTK_JARNEL_FOLD_LEVEL_HEADERFLAG;
        } else if (indentNext & GTK_JARNEL_FOLD_LEVEL_WHITEFLAG) {
          int spaceFlags2 = 0;
          const int indentNext2 = styler.IndentAmount(lineCurrent + 2, &spaceFlags2, IsScriptolComment);
          if ((indentCurrent & GTK_JARNEL_FOLD_LEVEL_NUMBERMASK) < (indentNext2 & GTK_JARNEL_FOLD_LEVEL_NUMBERMASK))
            lev |= GTK_JARNEL_FOLD_LEVEL_HEADERFLAG;
        }
      }
      // The next line's value is carried over, including the blank flag added for strings, so it
      // is not worked out again.
      indentCurrent = indentNext;
      styler.SetLevel(lineCurrent, lev);
      lineCurrent++;
    }
  }
}

} // namespace

LexerModule lmScriptol(33, ColouriseScriptolDoc, "scriptol", FoldScriptolDoc);
