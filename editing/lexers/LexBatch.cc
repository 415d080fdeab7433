// Batch files: labels, comments, internal and external commands, variables
// and operators, classified word by word on each line.
#include <cctype>
#include <cstring>

#include "CharacterSet.h"
#include "LexAccessor.h"
#include "LexerModule.h"
#include "WordList.h"
#include "gtkjarnel-lexer-styles.h"

namespace {

bool Is0To9(char ch) {
  return ch >= '0' && ch <= '9';
}

bool IsAlphabetic(int ch) {
  return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
}

// A lone carriage return ends a line, but in a CR LF pair only the LF does, so the pair stays
// together in one line buffer.
bool AtEOL(Accessor &styler, unsigned int i) {
  return (styler[i] == '\n') || ((styler[i] == '\r') && (styler.SafeGetCharAt(i + 1) != '\n'));
}

bool IsBOperator(char ch) {
  return (ch == '=') || (ch == '+') || (ch == '>') || (ch == '<') || (ch == '|') || (ch == '?') || (ch == '*');
}

bool IsBSeparator(char ch) {
  return (ch == '\\') || (ch == '.') || (ch == ';') || (ch == '"') || (ch == '\'') || (ch == '/');
}

// The cast keeps bytes above 127 from reaching the test as negative numbers where char is signed.
bool IsSpace(char ch) {
  return isspacechar(static_cast<unsigned char>(ch));
}

// Styles one line from left to right. Offsets index lineBuffer, and adding startLine turns them
// into document positions. endPos is the last position of the line, included. The buffer must end
// in a NUL at lengthLine, because several tests look one or more characters ahead without checking
// the length.
void ColouriseBatchLine(char *lineBuffer, unsigned int lengthLine, unsigned int startLine, unsigned int endPos,
                        WordList *keywordlists[], Accessor &styler) {
  unsigned int offset = 0;
  // Offset where an external command may begin. A word is tested against the second list only when
  // it starts exactly here, so each construct that is followed by a command moves this forward.
  unsigned int cmdLoc;
  WordList &keywords = *keywordlists[0];
  WordList &keywords2 = *keywordlists[1];
  // Keywords are looked for only where a command may stand.
  bool continueProcessing = true;

  // On a blank line this stops at lengthLine, where the NUL matches none of the tests below and
  // the word loop does not run.
  while ((offset < lengthLine) && IsSpace(lineBuffer[offset]))
    offset++;
  styler.ColourTo(startLine + offset - 1, JARNEL_BATCH_DEFAULT);
  cmdLoc = offset;

  if (lineBuffer[offset] == ':') {
    if (lineBuffer[offset + 1] == ':')
      styler.ColourTo(endPos, JARNEL_BATCH_COMMENT);
    else
      styler.ColourTo(endPos, JARNEL_BATCH_LABEL);
    return;
  }
  // The tests run in order and stop at the first mismatch, so even offset + 3 is read only after
  // three real characters and is at worst the closing NUL.
  if (IsAlphabetic(static_cast<unsigned char>(lineBuffer[offset])) && (lineBuffer[offset + 1] == ':') &&
      ((IsSpace(lineBuffer[offset + 2])) || ((lineBuffer[offset + 2] == '\\') && (IsSpace(lineBuffer[offset + 3]))))) {
    // A drive change.
    styler.ColourTo(endPos, JARNEL_BATCH_WORD);
    return;
  }
  if (lineBuffer[offset] == '@') {
    styler.ColourTo(startLine + offset, JARNEL_BATCH_HIDE);
    offset++;
  }
  while ((offset < lengthLine) && IsSpace(lineBuffer[offset]))
    offset++;

  // Room for 80 characters and the NUL. A longer word is handled in pieces, the rest being read as
  // a new word on the next round.
  char wordBuffer[81];
  while (offset < lengthLine) {
    if (offset > startLine)
      styler.ColourTo(startLine + offset - 1, JARNEL_BATCH_DEFAULT);
    unsigned int wbl = 0;
    // The word is lowered as it is copied, so list lookups compare lower-case text. It ends only
    // at white space, which means operators and separators can still be inside it.
    for (; offset + wbl < lengthLine && wbl < 80 && !IsSpace(lineBuffer[offset + wbl]); wbl++)
      wordBuffer[wbl] = static_cast<char>(std::tolower(static_cast<unsigned char>(lineBuffer[offset + wbl])));
    wordBuffer[wbl] = '\0';
    unsigned int wbo = 0;

    // Tested before any other kind of word, since nothing after it on the line may be styled as
    // code.
    if (CompareCaseInsensitive(wordBuffer, "rem") == 0) {
      styler.ColourTo(endPos, JARNEL_BATCH_COMMENT);
      return;
    }
    if (IsBSeparator(wordBuffer[0])) {
      if ((cmdLoc == offset) && ((wordBuffer[0] == ':') || (wordBuffer[0] == '\\') || (wordBuffer[0] == '.'))) {
        styler.ColourTo(startLine + offset - 1, JARNEL_BATCH_DEFAULT);
        const char prog[2] = {wordBuffer[0], 0};
        if ((keywords2.Length() == 0) || keywords2.InList(prog))
          styler.ColourTo(startLine + offset, JARNEL_BATCH_COMMAND);
        else
          styler.ColourTo(startLine + offset, JARNEL_BATCH_DEFAULT);
        // Keeps the command position open right after the separator, so that in \tool the word
        // tool is still tested as a command.
        cmdLoc = offset + 1;
      } else {
        styler.ColourTo(startLine + offset, JARNEL_BATCH_DEFAULT);
      }
      offset++;
      continue;
    }
    if (continueProcessing && keywords.InList(wordBuffer)) {
      // What follows these commands is free text. Clearing the flag sends later plain words to the
      // last branch, while variables and operators are still recognised.
      if ((CompareCaseInsensitive(wordBuffer, "echo") == 0) || (CompareCaseInsensitive(wordBuffer, "goto") == 0) ||
          (CompareCaseInsensitive(wordBuffer, "prompt") == 0) || (CompareCaseInsensitive(wordBuffer, "set") == 0)) {
        continueProcessing = false;
      }
      // The condition has one argument before the command. In "if exist a.txt del", exist starts
      // at 3, so cmdLoc goes from 8 to 9, past a.txt to 14, and then to 15, where del begins.
      if ((CompareCaseInsensitive(wordBuffer, "errorlevel") == 0) ||
          (CompareCaseInsensitive(wordBuffer, "exist") == 0)) {
        cmdLoc = offset + wbl;
        while ((cmdLoc < lengthLine) && IsSpace(lineBuffer[cmdLoc]))
          cmdLoc++;
        while ((cmdLoc < lengthLine) && !IsSpace(lineBuffer[cmdLoc]))
          cmdLoc++;
        while ((cmdLoc < lengthLine) && IsSpace(lineBuffer[cmdLoc]))
          cmdLoc++;
      } else if ((CompareCaseInsensitive(wordBuffer, "call") == 0) || (CompareCaseInsensitive(wordBuffer, "do") == 0) ||
                 (CompareCaseInsensitive(wordBuffer, "loadhigh") == 0) ||
                 (CompareCaseInsensitive(wordBuffer, "lh") == 0)) {
        // The next word is itself a command, so only the white space is skipped.
        cmdLoc = offset + wbl;
        while ((cmdLoc < lengthLine) && IsSpace(lineBuffer[cmdLoc]))
          cmdLoc++;
      }
      styler.ColourTo(startLine + offset - 1, JARNEL_BATCH_DEFAULT);
      styler.ColourTo(startLine + offset + wbl - 1, JARNEL_BATCH_WORD);
      offset += wbl;
    } else if ((wordBuffer[0] != '%') && (wordBuffer[0] != '!') && (!IsBOperator(wordBuffer[0])) &&
               (continueProcessing)) {
      // A keyword directly followed by an operator or separator?
      bool sKeywordFound = false;
      // Tries prefixes of 2 to 6 characters, each shorter than the word so that a following
      // character exists. For "echo." the prefix of 4 is echo and the next character is a dot.
      // Only those 4 characters are consumed, and the dot is read on the next round.
      for (unsigned int keywordLength = 2; keywordLength < wbl && keywordLength < 7 && !sKeywordFound;
           keywordLength++) {
        char sKeyword[8];
        for (unsigned int k = 0; k < keywordLength; k++)
          sKeyword[k] = wordBuffer[k];
        sKeyword[keywordLength] = '\0';
        if (keywords.InList(sKeyword) &&
            (IsBOperator(wordBuffer[keywordLength]) || IsBSeparator(wordBuffer[keywordLength]))) {
          sKeywordFound = true;
          if (CompareCaseInsensitive(sKeyword, "echo") == 0)
            continueProcessing = false;
          styler.ColourTo(startLine + offset - 1, JARNEL_BATCH_DEFAULT);
          styler.ColourTo(startLine + offset + keywordLength - 1, JARNEL_BATCH_WORD);
          offset += keywordLength;
        }
      }
      if (!sKeywordFound) {
        // Measures the part before the first variable mark, operator or separator. The branch
        // condition and the separator test above rule those out for the first character, so wbo is
        // at least 1 and the loop moves on.
        while ((wbo < wbl) && (wordBuffer[wbo] != '%') && (wordBuffer[wbo] != '!') && (!IsBOperator(wordBuffer[wbo])) &&
               (!IsBSeparator(wordBuffer[wbo])))
          wbo++;
        if (cmdLoc == offset) {
          if (CompareCaseInsensitive(wordBuffer, "choice") == 0)
            continueProcessing = false;
          // One switch may stand before the program. In "start /wait prog" cmdLoc goes to 6, finds
          // the slash, passes the switch to 11 and settles on 12, the start of prog.
          if (CompareCaseInsensitive(wordBuffer, "start") == 0) {
            cmdLoc = offset + wbl;
            while ((cmdLoc < lengthLine) && IsSpace(lineBuffer[cmdLoc]))
              cmdLoc++;
            if (cmdLoc < lengthLine && lineBuffer[cmdLoc] == '/') {
              while ((cmdLoc < lengthLine) && !IsSpace(lineBuffer[cmdLoc]))
                cmdLoc++;
              while ((cmdLoc < lengthLine) && IsSpace(lineBuffer[cmdLoc]))
                cmdLoc++;
            }
          }
          styler.ColourTo(startLine + offset - 1, JARNEL_BATCH_DEFAULT);
          // With an empty second list, every word in command position counts as a command. The
          // lookup takes the whole word, such as foo.exe, though only the wbo characters before
          // the dot are coloured here.
          if ((keywords2.Length() == 0) || keywords2.InList(wordBuffer))
            styler.ColourTo(startLine + offset + wbo - 1, JARNEL_BATCH_COMMAND);
          else
            styler.ColourTo(startLine + offset + wbo - 1, JARNEL_BATCH_DEFAULT);
        } else {
          styler.ColourTo(startLine + offset + wbo - 1, JARNEL_BATCH_DEFAULT);
        }
        offset += wbo;
      }
    } else if (wordBuffer[0] == '%') {
      styler.ColourTo(startLine + offset - 1, JARNEL_BATCH_DEFAULT);
      wbo++;
      // The check on the last character leaves a word such as %1% to the environment variable case
      // below.
      if ((Is0To9(wordBuffer[1]) || (wordBuffer[1] == '*')) && (wordBuffer[wbl - 1] != '%')) {
        // An argument: %1 .. %9, %*
        styler.ColourTo(startLine + offset + 1, JARNEL_BATCH_IDENTIFIER);
        wbo = 2;
      } else if ((wordBuffer[1] == '~') || ((wordBuffer[1] == '%') && (wordBuffer[2] == '~'))) {
        // An expanded argument: %~ and %%~
        while ((wbo < wbl) && (wordBuffer[wbo] != '%') && (!IsBOperator(wordBuffer[wbo])) &&
               (!IsBSeparator(wordBuffer[wbo])))
          wbo++;
        // For %%~i the scan stops at once on the second percent sign, so wbo is 1 and only the
        // first sign is coloured. The next round reads %~i and gives it the same style.
        styler.ColourTo(startLine + offset + wbo - 1, JARNEL_BATCH_IDENTIFIER);
      } else if ((wordBuffer[1] != '%') && std::strchr(wordBuffer + 1, '%')) {
        // An environment variable: %name%
        while ((wordBuffer[wbo] != '%') && (wbo < wbl))
          wbo++;
        wbo++;
        styler.ColourTo(startLine + offset + wbo - 1, JARNEL_BATCH_IDENTIFIER);
      } else if ((wordBuffer[1] == '%') && (wordBuffer[2] != '%') && (!IsBOperator(wordBuffer[2])) &&
                 (!IsBSeparator(wordBuffer[2])) && wordBuffer[2] != '\0') {
        // A local variable: %%x
        styler.ColourTo(startLine + offset + 2, JARNEL_BATCH_IDENTIFIER);
        wbo = 3;
      } else {
        // A percent sign that starts no variable is consumed alone, so the text after it is
        // examined afresh.
        styler.ColourTo(startLine + offset, JARNEL_BATCH_DEFAULT);
        wbo = 1;
      }
      // A variable in command position may be the first part of a path. In %comspec%\tool cmdLoc
      // becomes 9, the separator branch moves it to 10, and tool is then tested as a command.
      if (cmdLoc == offset)
        cmdLoc = offset + wbo;
      offset += wbo;
    } else if ((wordBuffer[0] == '!') && std::strchr(wordBuffer + 1, '!')) {
      // A delayed-expansion variable: !name!
      wbo++;
      while ((wbo < wbl) && (wordBuffer[wbo] != '!') && (!IsBOperator(wordBuffer[wbo])) &&
             (!IsBSeparator(wordBuffer[wbo])))
        wbo++;
      // An operator or separator can stop the scan before the closing mark, as in !a=b!, and then
      // the part read so far is ordinary text.
      if (wbo < wbl && wordBuffer[wbo] == '!') {
        wbo++;
        styler.ColourTo(startLine + offset - 1, JARNEL_BATCH_DEFAULT);
        styler.ColourTo(startLine + offset + wbo - 1, JARNEL_BATCH_IDENTIFIER);
      } else {
        styler.ColourTo(startLine + offset + wbo - 1, JARNEL_BATCH_DEFAULT);
      }
      offset += wbo;
    } else if (IsBOperator(wordBuffer[0])) {
      styler.ColourTo(startLine + offset - 1, JARNEL_BATCH_DEFAULT);
      if ((wordBuffer[0] == '=') && (wordBuffer[1] == '=')) {
        styler.ColourTo(startLine + offset + 1, JARNEL_BATCH_OPERATOR);
        // The operand joined to the operator is passed over. In "if %1==a del" the word ==a starts
        // at 5 and has 3 characters, so cmdLoc goes to 8 and then to 9, where del begins.
        cmdLoc = offset + wbl;
        while ((cmdLoc < lengthLine) && IsSpace(lineBuffer[cmdLoc]))
          cmdLoc++;
        offset += 2;
      } else if (wordBuffer[0] == '|') {
        styler.ColourTo(startLine + offset, JARNEL_BATCH_OPERATOR);
        // A pipe starts a new command, with or without white space after it.
        cmdLoc = offset + 1;
        while ((cmdLoc < lengthLine) && IsSpace(lineBuffer[cmdLoc]))
          cmdLoc++;
        offset++;
      } else {
        styler.ColourTo(startLine + offset, JARNEL_BATCH_OPERATOR);
        // A redirection ends the free text of commands such as echo, so the words after it are
        // looked up as keywords again.
        if (wordBuffer[0] == '>')
          continueProcessing = true;
        offset++;
      }
    } else {
      while ((wbo < wbl) && (wordBuffer[wbo] != '%') && (wordBuffer[wbo] != '!') && (!IsBOperator(wordBuffer[wbo])) &&
             (!IsBSeparator(wordBuffer[wbo])))
        wbo++;
      // An exclamation mark with no partner stops the scan at 0. Without this step offset would
      // stay where it is and the loop would not end.
      if (wbo == 0)
        wbo = 1;
      styler.ColourTo(startLine + offset + wbo - 1, JARNEL_BATCH_DEFAULT);
      offset += wbo;
    }
    while ((offset < lengthLine) && IsSpace(lineBuffer[offset]))
      offset++;
  }
  // Covers what is left, such as trailing white space and the line end characters.
  styler.ColourTo(endPos, JARNEL_BATCH_DEFAULT);
}

// Cuts the range into lines and styles each from scratch. No state passes from one line to the
// next, so the initial style is ignored and the range should begin at a line start.
void ColouriseBatchDoc(unsigned int startPos, int length, int, WordList *keywordlists[], Accessor &styler) {
  char lineBuffer[1024];
  styler.StartAt(startPos);
  styler.StartSegment(startPos);
  unsigned int linePos = 0;
  unsigned int startLine = startPos;
  for (unsigned int i = startPos; i < startPos + length; i++) {
    lineBuffer[linePos++] = styler[i];
    // Stops at 1023 characters to leave room for the NUL. A longer line is styled in pieces, and
    // each piece is treated as a line of its own, with a fresh command position.
    if (AtEOL(styler, i) || (linePos >= sizeof(lineBuffer) - 1)) {
      lineBuffer[linePos] = '\0';
      ColouriseBatchLine(lineBuffer, linePos, startLine, i, keywordlists, styler);
      linePos = 0;
      startLine = i + 1;
    }
  }
  // The last line of the range may have no line end.
  if (linePos > 0) {
    lineBuffer[linePos] = '\0';
    ColouriseBatchLine(lineBuffer, linePos, startLine, startPos + length - 1, keywordlists, styler);
  }
}

// The order matches the indexes used above: keywordlists[0] holds the internal commands and
// keywordlists[1] the external ones.
const char *const batchWordListDesc[] = {"Internal Commands", "External Commands", nullptr};

} // namespace

LexerModule lmBatch(12, ColouriseBatchDoc, "batch", nullptr, batchWordListDesc);
