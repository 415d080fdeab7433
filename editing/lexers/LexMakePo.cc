// Line-oriented lexers for makefiles and message catalogues.
#include <cstring>

#include "CharacterSet.h"
#include "LexAccessor.h"
#include "LexerModule.h"
#include "WordList.h"
#include "gtkjarnel-lexer-styles.h"

namespace {

const char *const emptyWordListDesc[] = {nullptr};

bool AtEOL(Accessor &styler, unsigned int i) {
  return (styler[i] == '\n') || ((styler[i] == '\r') && (styler.SafeGetCharAt(i + 1) != '\n'));
}

void ColouriseMakeLine(const char *lineBuffer, unsigned int lengthLine, unsigned int startLine, unsigned int endPos,
                       Accessor &styler) {
  unsigned int i = 0;
  int lastNonSpace = -1;
  unsigned int state = JARNEL_MAKEFILE_DEFAULT;
  bool bSpecial = false;
  // Nesting of "$(" references.
  int varCount = 0;
  // A command line (starting with a tab) has no targets or assignments.
  const bool bCommand = lengthLine > 0 && lineBuffer[0] == '\t';

  while ((i < lengthLine) && isspacechar(static_cast<unsigned char>(lineBuffer[i])))
    i++;
  if (i < lengthLine) {
    if (lineBuffer[i] == '#') {
      styler.ColourTo(endPos, JARNEL_MAKEFILE_COMMENT);
      return;
    }
    if (lineBuffer[i] == '!') {
      styler.ColourTo(endPos, JARNEL_MAKEFILE_PREPROCESSOR);
      return;
    }
  }
  while (i < lengthLine) {
    if (((i + 1) < lengthLine) && (lineBuffer[i] == '$' && lineBuffer[i + 1] == '(')) {
      styler.ColourTo(startLine + i - 1, state);
      state = JARNEL_MAKEFILE_IDENTIFIER;
      varCount++;
    } else if (state == JARNEL_MAKEFILE_IDENTIFIER && lineBuffer[i] == ')') {
      if (--varCount == 0) {
        styler.ColourTo(startLine + i, state);
        state = JARNEL_MAKEFILE_DEFAULT;
      }
    }
    if (!bSpecial && !bCommand) {
      if (lineBuffer[i] == ':') {
        if (((i + 1) < lengthLine) && (lineBuffer[i + 1] == '=')) {
          // ":=" assignment
          if (lastNonSpace >= 0)
            styler.ColourTo(startLine + lastNonSpace, JARNEL_MAKEFILE_IDENTIFIER);
          styler.ColourTo(startLine + i - 1, JARNEL_MAKEFILE_DEFAULT);
          styler.ColourTo(startLine + i + 1, JARNEL_MAKEFILE_OPERATOR);
        } else {
          // A target.
          if (lastNonSpace >= 0)
            styler.ColourTo(startLine + lastNonSpace, JARNEL_MAKEFILE_TARGET);
          styler.ColourTo(startLine + i - 1, JARNEL_MAKEFILE_DEFAULT);
          styler.ColourTo(startLine + i, JARNEL_MAKEFILE_OPERATOR);
        }
        bSpecial = true;
        state = JARNEL_MAKEFILE_DEFAULT;
      } else if (lineBuffer[i] == '=') {
        if (lastNonSpace >= 0)
          styler.ColourTo(startLine + lastNonSpace, JARNEL_MAKEFILE_IDENTIFIER);
        styler.ColourTo(startLine + i - 1, JARNEL_MAKEFILE_DEFAULT);
        styler.ColourTo(startLine + i, JARNEL_MAKEFILE_OPERATOR);
        bSpecial = true;
        state = JARNEL_MAKEFILE_DEFAULT;
      }
    }
    if (!isspacechar(static_cast<unsigned char>(lineBuffer[i])))
      lastNonSpace = static_cast<int>(i);
    i++;
  }
  if (state == JARNEL_MAKEFILE_IDENTIFIER)
    styler.ColourTo(endPos, JARNEL_MAKEFILE_IDEOL);
  else
    styler.ColourTo(endPos, JARNEL_MAKEFILE_DEFAULT);
}

void ColouriseMakeDoc(unsigned int startPos, int length, int, WordList *[], Accessor &styler) {
  char lineBuffer[1024];
  styler.StartAt(startPos);
  styler.StartSegment(startPos);
  unsigned int linePos = 0;
  unsigned int startLine = startPos;
  for (unsigned int i = startPos; i < startPos + length; i++) {
    lineBuffer[linePos++] = styler[i];
    if (AtEOL(styler, i) || (linePos >= sizeof(lineBuffer) - 1)) {
      lineBuffer[linePos] = '\0';
      ColouriseMakeLine(lineBuffer, linePos, startLine, i, styler);
      linePos = 0;
      startLine = i + 1;
    }
  }
  if (linePos > 0)
    ColouriseMakeLine(lineBuffer, linePos, startLine, startPos + length - 1, styler);
}

void ColourisePoLine(const char *lineBuffer, unsigned int lengthLine, unsigned int startLine, unsigned int endPos,
                     Accessor &styler, int &textStyle) {
  unsigned int i = 0;
  while ((i < lengthLine) && isspacechar(static_cast<unsigned char>(lineBuffer[i])))
    i++;
  if (i >= lengthLine) {
    styler.ColourTo(endPos, JARNEL_PO_DEFAULT);
    return;
  }
  if (lineBuffer[i] == '#') {
    if (std::strncmp(lineBuffer + i, "#, ", 3) == 0 && std::strstr(lineBuffer + i, "fuzzy"))
      styler.ColourTo(endPos, JARNEL_PO_FUZZY);
    else
      styler.ColourTo(endPos, JARNEL_PO_COMMENT);
    return;
  }
  if (lineBuffer[i] == '"') {
    styler.ColourTo(endPos, textStyle);
    return;
  }
  static const struct {
    const char *keyword;
    int keywordStyle;
    int textStyle;
  } keywords[] = {{"msgid", JARNEL_PO_MSGID, JARNEL_PO_MSGID_TEXT},
                  {"msgstr", JARNEL_PO_MSGSTR, JARNEL_PO_MSGSTR_TEXT},
                  {"msgctxt", JARNEL_PO_MSGCTXT, JARNEL_PO_MSGCTXT_TEXT}};
  for (const auto &k : keywords) {
    if (std::strncmp(lineBuffer + i, k.keyword, std::strlen(k.keyword)) == 0) {
      while (i < lengthLine && !isspacechar(static_cast<unsigned char>(lineBuffer[i])))
        i++;
      styler.ColourTo(startLine + i - 1, k.keywordStyle);
      if (i < lengthLine) {
        styler.ColourTo(startLine + i, JARNEL_PO_DEFAULT);
        styler.ColourTo(endPos, k.textStyle);
      }
      textStyle = k.textStyle;
      return;
    }
  }
}

// The text style that a string line continues: that of the last entry line
// before the start, found by its keyword's style; default before any.
int PoTextStyleBefore(Accessor &styler, unsigned int startPos) {
  for (int line = styler.LineFromPosition(static_cast<int>(startPos)) - 1; line >= 0; line--) {
    int pos = styler.LineStart(line);
    const int end = styler.LineStart(line + 1);
    while (pos < end && isspacechar(static_cast<unsigned char>(styler[pos])))
      pos++;
    if (pos < end) {
      const int style = styler.StyleAt(pos);
      if (style == JARNEL_PO_MSGID || style == JARNEL_PO_MSGSTR || style == JARNEL_PO_MSGCTXT)
        return style + 1;
    }
  }
  return JARNEL_PO_DEFAULT;
}

void ColourisePoDoc(unsigned int startPos, int length, int, WordList *[], Accessor &styler) {
  char lineBuffer[1024];
  // Kept from one entry line to the string lines that follow it.
  int poTextStyle = PoTextStyleBefore(styler, startPos);
  styler.StartAt(startPos);
  styler.StartSegment(startPos);
  unsigned int linePos = 0;
  unsigned int startLine = startPos;
  for (unsigned int i = startPos; i < startPos + length; i++) {
    lineBuffer[linePos++] = styler[i];
    if (AtEOL(styler, i) || (linePos >= sizeof(lineBuffer) - 1)) {
      lineBuffer[linePos] = '\0';
      ColourisePoLine(lineBuffer, linePos, startLine, i, styler, poTextStyle);
      linePos = 0;
      startLine = i + 1;
    }
  }
  if (linePos > 0) {
    lineBuffer[linePos] = '\0';
    ColourisePoLine(lineBuffer, linePos, startLine, startPos + length - 1, styler, poTextStyle);
  }
  // Lines that start no entry are left to the next coloured line; at the end
  // of the range they would keep stale styles, so they become default text.
  if (length > 0)
    styler.ColourTo(startPos + length - 1, JARNEL_PO_DEFAULT);
}

} // namespace

LexerModule lmMake(11, ColouriseMakeDoc, "makefile", nullptr, emptyWordListDesc);
LexerModule lmPo(90, ColourisePoDoc, "po", nullptr, emptyWordListDesc);
