// YAML documents, styled line by line: document markers, comments, keys and
// their values, block text after "|" or ">"; folding follows indentation.
#include <cstring>

#include "CharacterSet.h"
#include "LexAccessor.h"
#include "LexerModule.h"
#include "WordList.h"
#include "gtkjarnel-lexer-styles.h"
#include "gtkjarnelenums.h"

namespace {

// Line states: the kind in the high half, an indentation in the low half.
enum {
  // Splits a state into its halves: 0x40002 is YAML_STATE_TEXT_PARENT with an indentation of 2.
  YAML_STATE_MASK = 0xFFFF0000,
  YAML_STATE_DOCUMENT = 0x10000,
  YAML_STATE_VALUE = 0x20000,
  YAML_STATE_COMMENT = 0x30000,
  // Marks the line whose key opens block text, with the indentation of that key.
  YAML_STATE_TEXT_PARENT = 0x40000,
  // Marks a line of the block text itself. Its low half repeats the key's indentation, not its
  // own.
  YAML_STATE_TEXT = 0x50000
};

// Colours one line held in lineBuffer, which must end in a null character and is changed on the
// way. endPos is the position of the line's last character, and startLine + i turns a buffer index
// into a document position.
void ColouriseYAMLLine(char *lineBuffer, int currentLine, unsigned int lengthLine, unsigned int startLine,
                       unsigned int endPos, const WordList &keywords, Accessor &styler) {
  unsigned int i = 0;
  bool bInQuotes = false;
  const unsigned int indentAmount = static_cast<unsigned int>(std::strspn(lineBuffer, " "));
  if (currentLine > 0) {
    // Lines deeper than a key that opened block text are that text.
    const int parentLineState = styler.GetLineState(currentLine - 1);
    const int kind = parentLineState & YAML_STATE_MASK;
    if (kind == YAML_STATE_TEXT || kind == YAML_STATE_TEXT_PARENT) {
      const unsigned int parentIndentAmount = parentLineState & ~YAML_STATE_MASK;
      // After "key: |" indented by 2, a line indented by 4 is text and stores 0x50002. The next
      // line is again compared with 2, so text lines may differ in depth, and the first line at 2
      // or less ends the block.
      if (indentAmount > parentIndentAmount) {
        styler.SetLineState(currentLine, YAML_STATE_TEXT | parentIndentAmount);
        styler.ColourTo(endPos, JARNEL_YAML_TEXT);
        return;
      }
    }
  }
  // Clears what an earlier pass stored; the cases below set a new state where they need one.
  styler.SetLineState(currentLine, 0);
  if (std::strncmp(lineBuffer, "---", 3) == 0) {
    styler.SetLineState(currentLine, YAML_STATE_DOCUMENT);
    styler.ColourTo(endPos, JARNEL_YAML_DOCUMENT);
    return;
  }
  while (i < lengthLine && lineBuffer[i] == ' ')
    i++;
  if (lineBuffer[i] == '\t') {
    // Indentation is spaces only.
    styler.ColourTo(endPos, JARNEL_YAML_ERROR);
    return;
  }
  // Reached after the leading spaces, so an indented "#" counts as well.
  if (lineBuffer[i] == '#') {
    styler.SetLineState(currentLine, YAML_STATE_COMMENT);
    styler.ColourTo(endPos, JARNEL_YAML_COMMENT);
    return;
  }
  while (i < lengthLine) {
    // A ":" between quotes does not end the key: in "'a:b': 1" the first colon is skipped and the
    // second one separates.
    if (lineBuffer[i] == '\'' || lineBuffer[i] == '"') {
      bInQuotes = !bInQuotes;
    } else if (lineBuffer[i] == ':' && !bInQuotes) {
      // Colours up to the last character of the key, then the ":" by itself.
      styler.ColourTo(startLine + i - 1, JARNEL_YAML_IDENTIFIER);
      styler.ColourTo(startLine + i, JARNEL_YAML_OPERATOR);
      // The value, without the white space around it.
      i++;
      while (i < lengthLine && isspacechar(static_cast<unsigned char>(lineBuffer[i])))
        i++;
      unsigned int endValue = lengthLine - 1;
      // In "key:" plus a line end, i reaches 5 while endValue is 4, so the loop does not run and
      // the null character goes to index 5, where one already stands.
      while (endValue >= i && isspacechar(static_cast<unsigned char>(lineBuffer[endValue])))
        endValue--;
      // Cutting the trailing white space lets the tests below compare the bare value and recognise
      // its end by the null character.
      lineBuffer[endValue + 1] = '\0';
      if (lineBuffer[i] == '|' || lineBuffer[i] == '>') {
        i++;
        // An optional "+" or "-" may follow the marker. After it, only white space or a comment
        // still opens block text.
        if (lineBuffer[i] == '+' || lineBuffer[i] == '-')
          i++;
        while (i < lengthLine && isspacechar(static_cast<unsigned char>(lineBuffer[i])))
          i++;
        if (lineBuffer[i] == '\0') {
          // Stores the key's indentation for the next line, which reads it through GetLineState.
          styler.SetLineState(currentLine, YAML_STATE_TEXT_PARENT | indentAmount);
          styler.ColourTo(endPos, JARNEL_YAML_DEFAULT);
        } else if (lineBuffer[i] == '#') {
          styler.SetLineState(currentLine, YAML_STATE_TEXT_PARENT | indentAmount);
          styler.ColourTo(startLine + i - 1, JARNEL_YAML_DEFAULT);
          styler.ColourTo(endPos, JARNEL_YAML_COMMENT);
        } else {
          styler.ColourTo(endPos, JARNEL_YAML_ERROR);
        }
        return;
      }
      if (lineBuffer[i] == '#') {
        styler.ColourTo(startLine + i - 1, JARNEL_YAML_DEFAULT);
        styler.ColourTo(endPos, JARNEL_YAML_COMMENT);
        return;
      }
      styler.SetLineState(currentLine, YAML_STATE_VALUE);
      if (lineBuffer[i] == '\0') {
        styler.ColourTo(endPos, JARNEL_YAML_DEFAULT);
      } else if (lineBuffer[i] == '&' || lineBuffer[i] == '*') {
        styler.ColourTo(endPos, JARNEL_YAML_REFERENCE);
      } else if (keywords.InList(&lineBuffer[i])) {
        styler.ColourTo(endPos, JARNEL_YAML_KEYWORD);
      } else {
        // The value is not empty here, so the loop sees at least one character. "3.14" and "1,000"
        // pass as numbers; "1e5" fails at the "e".
        bool number = true;
        for (unsigned int j = i; lineBuffer[j]; j++) {
          const char ch = lineBuffer[j];
          if (!(IsADigit(static_cast<unsigned char>(ch)) || ch == '-' || ch == '.' || ch == ',')) {
            number = false;
            break;
          }
        }
        styler.ColourTo(endPos, number ? JARNEL_YAML_NUMBER : JARNEL_YAML_DEFAULT);
      }
      // The first colon outside quotes settles the line, so later colons belong to the value.
      return;
    }
    i++;
  }
  styler.ColourTo(endPos, JARNEL_YAML_DEFAULT);
}

// The initial style is not used: what carries over from earlier lines is the line state that
// ColouriseYAMLLine reads for the line before.
void ColouriseYAMLDoc(unsigned int startPos, int length, int, WordList *keywordLists[], Accessor &styler) {
  char lineBuffer[1024];
  styler.StartAt(startPos);
  styler.StartSegment(startPos);
  unsigned int linePos = 0;
  unsigned int startLine = startPos;
  unsigned int endPos = startPos + length;
  const unsigned int maxPos = static_cast<unsigned int>(styler.Length());
  if (endPos > maxPos)
    endPos = maxPos;
  for (unsigned int i = startPos; i < endPos; i++) {
    lineBuffer[linePos++] = styler[i];
    const char chNext = styler.SafeGetCharAt(i + 1);
    // A "\r" followed by "\n" is not yet the end, so the pair stays in one line.
    const bool atEOL = lineBuffer[linePos - 1] == '\n' || (lineBuffer[linePos - 1] == '\r' && chNext != '\n');
    // A line is handed on after 1023 characters even without a line end, which keeps the last byte
    // for the null character. The rest of a longer line is then coloured as a piece of its own.
    if (atEOL || (linePos >= sizeof(lineBuffer) - 1)) {
      lineBuffer[linePos] = '\0';
      ColouriseYAMLLine(lineBuffer, styler.LineFromPosition(startLine), linePos, startLine, i, *keywordLists[0],
                        styler);
      linePos = 0;
      startLine = i + 1;
    }
  }
  // The last line of the range may have no line end and is still waiting in the buffer.
  if (linePos > 0) {
    lineBuffer[linePos] = '\0';
    ColouriseYAMLLine(lineBuffer, styler.LineFromPosition(startLine), linePos, startLine, endPos - 1, *keywordLists[0],
                      styler);
  }
}

// Looks at the first column only, so an indented "#" does not count for folding.
bool IsCommentLine(int line, Accessor &styler) {
  return styler[styler.LineStart(line)] == '#';
}

void FoldYAMLDoc(unsigned int startPos, int length, int, WordList *[], Accessor &styler) {
  const int maxPos = static_cast<int>(startPos) + length;
  const int maxLines = styler.LineFromPosition(maxPos - 1);
  const int docLines = styler.LineFromPosition(styler.Length() - 1);
  const bool foldComment = styler.GetPropertyInt("fold.comment.yaml") != 0;

  // Back up to a line that is neither white nor a comment.
  int spaceFlags = 0;
  int lineCurrent = styler.LineFromPosition(static_cast<int>(startPos));
  int indentCurrent = styler.IndentAmount(lineCurrent, &spaceFlags, nullptr);
  // Goes back at least one line, unless already at the first, because a line's header flag depends
  // on the lines after it and may have changed with them.
  while (lineCurrent > 0) {
    lineCurrent--;
    indentCurrent = styler.IndentAmount(lineCurrent, &spaceFlags, nullptr);
    if (!(indentCurrent & GTK_JARNEL_FOLD_LEVEL_WHITEFLAG) && !IsCommentLine(lineCurrent, styler))
      break;
  }
  int indentCurrentLevel = indentCurrent & GTK_JARNEL_FOLD_LEVEL_NUMBERMASK;

  bool prevComment = false;
  if (lineCurrent >= 1)
    prevComment = foldComment && IsCommentLine(lineCurrent - 1, styler);

  // Runs on past the range while a comment block is open, so that the block gets its levels to the
  // end.
  while (lineCurrent <= docLines && (lineCurrent <= maxLines || prevComment)) {
    int lev = indentCurrent;
    int lineNext = lineCurrent + 1;
    int indentNext = indentCurrent;
    if (lineNext <= docLines)
      indentNext = styler.IndentAmount(lineNext, &spaceFlags, nullptr);

    const bool comment = foldComment && IsCommentLine(lineCurrent, styler);
    // Needs a second comment line below, so a single comment line does not become a header.
    const bool commentStart = comment && !prevComment && lineNext <= docLines && IsCommentLine(lineNext, styler);
    const bool commentContinue = comment && prevComment;
    // Comment lines leave this alone, so it holds the level of the last line that was not one.
    if (!comment)
      indentCurrentLevel = indentCurrent & GTK_JARNEL_FOLD_LEVEL_NUMBERMASK;
    if (indentNext & GTK_JARNEL_FOLD_LEVEL_WHITEFLAG)
      indentNext = GTK_JARNEL_FOLD_LEVEL_WHITEFLAG | indentCurrentLevel;

    if (commentStart)
      lev |= GTK_JARNEL_FOLD_LEVEL_HEADERFLAG;
    else if (commentContinue)
      lev = lev + 1;

    // Blank lines, and comment lines unless comment blocks fold, take the
    // level of what follows them.
    while (lineNext < docLines &&
           ((indentNext & GTK_JARNEL_FOLD_LEVEL_WHITEFLAG) || (!foldComment && IsCommentLine(lineNext, styler)))) {
      lineNext++;
      indentNext = styler.IndentAmount(lineNext, &spaceFlags, nullptr);
    }

    const int levelAfterComments = indentNext & GTK_JARNEL_FOLD_LEVEL_NUMBERMASK;
    // The deeper of the levels on either side of the skipped lines.
    const int levelBeforeComments = indentCurrentLevel > levelAfterComments ? indentCurrentLevel : levelAfterComments;

    int skipLine = lineNext;
    int skipLevel = levelAfterComments;
    // Goes upwards from the next used line. Skipped lines take its level until one is indented
    // deeper; that line and those above it take levelBeforeComments. With base + 4 before and base
    // after, a skipped line at base + 2 gets base + 4.
    while (--skipLine > lineCurrent) {
      const int skipLineIndent = styler.IndentAmount(skipLine, &spaceFlags, nullptr);
      if ((skipLineIndent & GTK_JARNEL_FOLD_LEVEL_NUMBERMASK) > levelAfterComments)
        skipLevel = levelBeforeComments;
      const int whiteFlag = skipLineIndent & GTK_JARNEL_FOLD_LEVEL_WHITEFLAG;
      styler.SetLevel(skipLine, skipLevel | whiteFlag);
    }

    if (!comment && !(indentCurrent & GTK_JARNEL_FOLD_LEVEL_WHITEFLAG)) {
      // A line becomes a header when the next used line is indented deeper.
      if ((indentCurrent & GTK_JARNEL_FOLD_LEVEL_NUMBERMASK) < (indentNext & GTK_JARNEL_FOLD_LEVEL_NUMBERMASK))
        lev |= GTK_JARNEL_FOLD_LEVEL_HEADERFLAG;
    }

    prevComment = comment;
    styler.SetLevel(lineCurrent, lev);
    indentCurrent = indentNext;
    // Jumps over the skipped lines, whose levels are already set.
    lineCurrent = lineNext;
  }
}

const char *const yamlWordListDesc[] = {"Keywords", nullptr};

} // namespace

LexerModule lmYAML(48, ColouriseYAMLDoc, "yaml", FoldYAMLDoc, yamlWordListDesc);
