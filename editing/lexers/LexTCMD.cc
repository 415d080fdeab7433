// Command-shell batch files: each line is styled on its own, word by word;
// folding counts parentheses and block commands.
#include <cctype>
#include <cstring>

#include "CharacterSet.h"
#include "LexAccessor.h"
#include "LexerModule.h"
#include "WordList.h"
#include "gtkjarnel-lexer-styles.h"
#include "gtkjarnelenums.h"

namespace {

constexpr unsigned int lineBufferSize = 16384;
constexpr unsigned int wordBufferSize = 261;

bool IsTcmdOperator(int ch) {
  return ch == '=' || ch == '+' || ch == '>' || ch == '<' || ch == '|' || ch == '&' || ch == '!' || ch == '?' ||
         ch == '*' || ch == '(' || ch == ')';
}

bool IsTcmdSeparator(int ch) {
  return ch == '\\' || ch == '.' || ch == ';' || ch == ' ' || ch == '\t' || ch == '[' || ch == ']' || ch == '"' ||
         ch == '\'' || ch == '/';
}

int Lowered(int ch) {
  return (ch >= 'A' && ch <= 'Z') ? ch - 'A' + 'a' : ch;
}

bool IsEchoLike(const char *s, bool withCd) {
  static const char *const words[] = {"echo", "echos", "echoerr", "echoserr", "path", "prompt", "cd", nullptr};
  for (int k = 0; words[k]; k++) {
    if ((withCd || std::strcmp(words[k], "cd") != 0) && CompareCaseInsensitive(s, words[k]) == 0)
      return true;
  }
  return false;
}

// The longest prefix of a word without "!", "%", an operator or a separator.
unsigned int DefaultPartLength(const char *word, unsigned int wordLength) {
  unsigned int n = 0;
  while (n < wordLength && word[n] != '!' && word[n] != '%' && !IsTcmdOperator(static_cast<unsigned char>(word[n])) &&
         !IsTcmdSeparator(static_cast<unsigned char>(word[n])))
    n++;
  return n;
}

void ColouriseTCMDLine(const char *lineBuffer, unsigned int lengthLine, unsigned int startLine, unsigned int endPos,
                       const WordList &keywords, Accessor &styler) {
  // Styles every character not yet styled up to line offset o - 1.
  auto colourUpTo = [&](unsigned int o, int style) {
    if (o > 0)
      styler.ColourTo(startLine + o - 1, style);
  };
  unsigned int offset = 0;
  while (offset < lengthLine && isspacechar(static_cast<unsigned char>(lineBuffer[offset])))
    offset++;
  colourUpTo(offset, JARNEL_TCMD_DEFAULT);
  if (offset >= lengthLine)
    return;

  if (lineBuffer[offset] == ':') {
    styler.ColourTo(endPos, lineBuffer[offset + 1] == ':' ? JARNEL_TCMD_COMMENT : JARNEL_TCMD_LABEL);
    return;
  }
  if (Lowered(static_cast<unsigned char>(lineBuffer[offset])) == 'r' &&
      Lowered(static_cast<unsigned char>(lineBuffer[offset + 1])) == 'e' &&
      Lowered(static_cast<unsigned char>(lineBuffer[offset + 2])) == 'm' &&
      (lineBuffer[offset + 3] == '\0' || isspacechar(static_cast<unsigned char>(lineBuffer[offset + 3])))) {
    styler.ColourTo(endPos, JARNEL_TCMD_COMMENT);
    return;
  }
  const unsigned char first = static_cast<unsigned char>(lineBuffer[offset]);
  if (first < 0x80 && std::isalpha(first) && lineBuffer[offset + 1] == ':' &&
      (isspacechar(static_cast<unsigned char>(lineBuffer[offset + 2])) ||
       (lineBuffer[offset + 2] == '\\' && isspacechar(static_cast<unsigned char>(lineBuffer[offset + 3]))))) {
    styler.ColourTo(endPos, JARNEL_TCMD_WORD);
    return;
  }
  if (lineBuffer[offset] == '@') {
    styler.ColourTo(startLine + offset, JARNEL_TCMD_HIDE);
    offset++;
  }
  while (offset < lengthLine && isspacechar(static_cast<unsigned char>(lineBuffer[offset])))
    offset++;

  bool inString = false;
  bool continueProcessing = true;
  char wordBuffer[wordBufferSize];
  while (offset < lengthLine) {
    colourUpTo(offset, JARNEL_TCMD_DEFAULT);
    const unsigned int wordStart = offset;
    unsigned int wbl = 0;
    while (offset < lengthLine && wbl < wordBufferSize - 1 &&
           !isspacechar(static_cast<unsigned char>(lineBuffer[offset]))) {
      wordBuffer[wbl++] = static_cast<char>(Lowered(static_cast<unsigned char>(lineBuffer[offset])));
      offset++;
    }
    wordBuffer[wbl] = '\0';
    const int w0 = static_cast<unsigned char>(wordBuffer[0]);

    if (IsTcmdSeparator(w0)) {
      offset = wordStart + 1;
      colourUpTo(offset, JARNEL_TCMD_DEFAULT);
      if (w0 == '"')
        inString = !inString;
    } else if (w0 == ':' && wordBuffer[1] == ':' && continueProcessing) {
      colourUpTo(offset, JARNEL_TCMD_DEFAULT);
    } else if (w0 == ':' && wordStart > 0 && isspacechar(static_cast<unsigned char>(lineBuffer[wordStart - 1]))) {
      colourUpTo(wordStart, JARNEL_TCMD_DEFAULT);
      colourUpTo(offset, JARNEL_TCMD_CLABEL);
    } else if (w0 == '!') {
      colourUpTo(wordStart, JARNEL_TCMD_DEFAULT);
      unsigned int k = 1;
      while (k < wbl && wordBuffer[k] != '!' && !IsTcmdOperator(static_cast<unsigned char>(wordBuffer[k])) &&
             !IsTcmdSeparator(static_cast<unsigned char>(wordBuffer[k])))
        k++;
      if (k < wbl && wordBuffer[k] == '!') {
        offset = wordStart + k + 1;
        colourUpTo(offset, JARNEL_TCMD_EXPANSION);
      } else {
        offset = wordStart + 1;
        colourUpTo(offset, JARNEL_TCMD_DEFAULT);
      }
    } else if (keywords.InList(wordBuffer) && !inString && continueProcessing) {
      if (IsEchoLike(wordBuffer, false))
        continueProcessing = false;
      colourUpTo(offset, JARNEL_TCMD_WORD);
    } else if (w0 != '%' && w0 != '!' && !IsTcmdOperator(w0) && !inString && continueProcessing) {
      // A command glued to its argument, as in "echo." or "cd\".
      unsigned int prefix = 0;
      while (prefix < wbl && !std::strchr(".<>|&=\\/;", wordBuffer[prefix]))
        prefix++;
      char sKeyword[wordBufferSize];
      std::memcpy(sKeyword, wordBuffer, prefix);
      sKeyword[prefix] = '\0';
      if (IsEchoLike(sKeyword, true)) {
        offset = wordStart + prefix;
        colourUpTo(offset, JARNEL_TCMD_WORD);
        continueProcessing = false;
      } else {
        offset = wordStart + DefaultPartLength(wordBuffer, wbl);
        colourUpTo(offset, JARNEL_TCMD_DEFAULT);
        continueProcessing = true;
      }
      inString = false;
    } else if (w0 == '%') {
      colourUpTo(wordStart, JARNEL_TCMD_DEFAULT);
      unsigned int k = 1;
      while (k < wbl && wordBuffer[k] != '%' && !IsTcmdOperator(static_cast<unsigned char>(wordBuffer[k])) &&
             !IsTcmdSeparator(static_cast<unsigned char>(wordBuffer[k])))
        k++;
      unsigned int n = 0;
      int style = JARNEL_TCMD_DEFAULT;
      if (wordBuffer[1] == '[') {
        n = 2;
        while (n < wbl && wordBuffer[n - 1] != ']')
          n++;
        style = JARNEL_TCMD_IDENTIFIER;
      } else if ((IsADigit(static_cast<unsigned char>(wordBuffer[1])) || wordBuffer[1] == '*') &&
                 wordBuffer[k] != '%') {
        n = 1;
        while (n < wbl && std::strchr("%0123456789*#$", wordBuffer[n]))
          n++;
        style = JARNEL_TCMD_IDENTIFIER;
      } else {
        unsigned int modifiers = 0;
        if (wordBuffer[1] == '~')
          modifiers = 2;
        else if (wordBuffer[1] == '%' && wordBuffer[2] == '~')
          modifiers = 1;
        if (modifiers == 2) {
          while (modifiers < wbl &&
                 std::strchr("ADFNPSTXZ", std::toupper(static_cast<unsigned char>(wordBuffer[modifiers]))) &&
                 wordBuffer[modifiers])
            modifiers++;
        }
        if (modifiers) {
          n = modifiers;
          style = JARNEL_TCMD_IDENTIFIER;
        } else if (wbl > 1 && wordBuffer[1] != '%') {
          n = k + (wordBuffer[k] == '%' ? 1 : 0);
          style = JARNEL_TCMD_ENVIRONMENT;
        } else if (wbl > 2 && wordBuffer[1] == '%' && wordBuffer[2] != '%' &&
                   !IsTcmdOperator(static_cast<unsigned char>(wordBuffer[2])) &&
                   !IsTcmdSeparator(static_cast<unsigned char>(wordBuffer[2]))) {
          n = 2;
          while (n < wbl && !IsTcmdOperator(static_cast<unsigned char>(wordBuffer[n])) &&
                 !IsTcmdSeparator(static_cast<unsigned char>(wordBuffer[n])))
            n++;
          style = JARNEL_TCMD_IDENTIFIER;
        } else {
          n = wbl >= 2 ? 2 : 1;
          style = JARNEL_TCMD_DEFAULT;
        }
      }
      if (n > wbl)
        n = wbl;
      offset = wordStart + n;
      colourUpTo(offset, style);
    } else if (IsTcmdOperator(w0)) {
      colourUpTo(wordStart, JARNEL_TCMD_DEFAULT);
      if (w0 == '|' || w0 == '&') {
        colourUpTo(wordStart + 1, JARNEL_TCMD_OPERATOR);
        continueProcessing = true;
      } else {
        if (w0 == '<' || w0 == '>')
          continueProcessing = true;
        if (!(inString && (w0 == '(' || w0 == ')')))
          colourUpTo(wordStart + 1, JARNEL_TCMD_OPERATOR);
      }
      offset = wordStart + 1;
    } else {
      offset = wordStart + DefaultPartLength(wordBuffer, wbl);
      colourUpTo(offset, JARNEL_TCMD_DEFAULT);
    }
    // Every word moves the line on.
    if (offset == wordStart)
      offset++;
    while (offset < lengthLine && isspacechar(static_cast<unsigned char>(lineBuffer[offset])))
      offset++;
  }
  styler.ColourTo(endPos, JARNEL_TCMD_DEFAULT);
}

void ColouriseTCMDDoc(unsigned int startPos, int length, int, WordList *keywordlists[], Accessor &styler) {
  char lineBuffer[lineBufferSize];
  styler.StartAt(startPos);
  styler.StartSegment(startPos);
  unsigned int linePos = 0;
  unsigned int startLine = startPos;
  for (unsigned int i = startPos; i < startPos + length; i++) {
    lineBuffer[linePos++] = styler[i];
    if (styler[i] == '\n' || (styler[i] == '\r' && styler.SafeGetCharAt(static_cast<int>(i) + 1) != '\n') ||
        linePos >= lineBufferSize - 1) {
      lineBuffer[linePos] = '\0';
      ColouriseTCMDLine(lineBuffer, linePos, startLine, i, *keywordlists[0], styler);
      linePos = 0;
      startLine = i + 1;
    }
  }
  if (linePos > 0) {
    lineBuffer[linePos] = '\0';
    ColouriseTCMDLine(lineBuffer, linePos, startLine, startPos + length - 1, *keywordlists[0], styler);
  }
}

void FoldTCMDDoc(unsigned int startPos, int length, int, WordList *[], Accessor &styler) {
  int line = styler.LineFromPosition(static_cast<int>(startPos));
  // The flags of the stored word belong to the last pass, not to this one.
  int level = styler.LevelAt(line) & GTK_JARNEL_FOLD_LEVEL_NUMBERMASK;
  int levelIndent = 0;
  const unsigned int endPos = startPos + length;
  char chPrev = startPos > 0 ? styler.SafeGetCharAt(static_cast<int>(startPos) - 1) : ' ';
  for (unsigned int i = startPos; i < endPos; i++) {
    const char c = styler.SafeGetCharAt(static_cast<int>(i), '\n');
    const int style = styler.StyleAt(static_cast<int>(i)) & 31;
    const bool lineStart = chPrev == '\r' || chPrev == '\n' || i == 0;
    if (style == JARNEL_TCMD_OPERATOR) {
      if (c == '(')
        levelIndent++;
      else if (c == ')')
        levelIndent--;
    }
    if (lineStart && style == JARNEL_TCMD_WORD) {
      char s[11];
      unsigned int j = 0;
      for (; j < 10; j++) {
        const unsigned char cw = static_cast<unsigned char>(styler.SafeGetCharAt(static_cast<int>(i + j)));
        if (!(cw < 0x80 && (std::isalnum(cw) || cw == '.' || cw == '_')))
          break;
        s[j] = static_cast<char>(std::toupper(cw));
      }
      s[j] = '\0';
      if (!std::strcmp(s, "DO") || !std::strcmp(s, "IFF") || !std::strcmp(s, "SWITCH") || !std::strcmp(s, "TEXT"))
        levelIndent++;
      else if (!std::strcmp(s, "ENDDO") || !std::strcmp(s, "ENDIFF") || !std::strcmp(s, "ENDSWITCH") ||
               !std::strcmp(s, "ENDTEXT"))
        levelIndent--;
    }
    // A carriage return alone ends a line too.
    const bool atEOL = c == '\n' || (c == '\r' && styler.SafeGetCharAt(static_cast<int>(i) + 1) != '\n');
    if (atEOL) {
      if (levelIndent > 0)
        level |= GTK_JARNEL_FOLD_LEVEL_HEADERFLAG;
      if (level != styler.LevelAt(line))
        styler.SetLevel(line, level);
      level += levelIndent;
      if ((level & GTK_JARNEL_FOLD_LEVEL_NUMBERMASK) < GTK_JARNEL_FOLD_LEVEL_BASE)
        level = GTK_JARNEL_FOLD_LEVEL_BASE;
      line++;
      level &= ~(GTK_JARNEL_FOLD_LEVEL_HEADERFLAG | GTK_JARNEL_FOLD_LEVEL_WHITEFLAG);
      levelIndent = 0;
    }
    chPrev = c;
  }
}

const char *const tcmdWordListDesc[] = {"Internal Commands", "Aliases", nullptr};

} // namespace

LexerModule lmTCMD(103, ColouriseTCMDDoc, "tcmd", FoldTCMDDoc, tcmdWordListDesc);
