#include "LayoutLine.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "ContractionState.h"
#include "Document.h"
#include "PositionCache.h"
#include "ViewStyle.h"

namespace {

bool IsControlCharacter(int ch) {
  return ch >= 0 && ch < ' ';
}

bool IsSpaceOrTab(int ch) {
  return ch == ' ' || ch == '\t';
}

bool IsEOLChar(char ch) {
  return (ch == '\r') || (ch == '\n');
}

bool IsTrail(unsigned char ch) {
  return ch >= 0x80 && ch <= 0xbf;
}

// Style numbers beyond the table are drawn with the default style.
const Style &StyleOf(const ViewStyle &vstyle, unsigned int styleNumber) {
  return vstyle.styles[vstyle.ValidStyle(styleNumber) ? styleNumber : static_cast<unsigned int>(JARNEL_STYLE_DEFAULT)];
}

} // namespace

bool BadUTF(const char *s, int len, int &trailBytes) {
  if (trailBytes) {
    trailBytes--;
    return false;
  }
  const unsigned char *us = reinterpret_cast<const unsigned char *>(s);
  if (*us < 0x80) {
    // Single bytes easy
    return false;
  } else if (*us > 0xF4) {
    // Characters longer than 4 bytes not possible in current UTF-8
    return true;
  } else if (*us >= 0xF0) {
    // 4 bytes
    if (len < 4)
      return true;
    if (IsTrail(us[1]) && IsTrail(us[2]) && IsTrail(us[3])) {
      if (*us == 0xf4) {
        // Check if encoding a value beyond the last Unicode character 10FFFF
        if (us[1] > 0x8f) {
          return true;
        } else if (us[1] == 0x8f) {
          if (us[2] > 0xbf) {
            return true;
          } else if (us[2] == 0xbf) {
            if (us[3] > 0xbf)
              return true;
          }
        }
      } else if ((*us == 0xf0) && ((us[1] & 0xf0) == 0x80)) {
        // Overlong
        return true;
      }
      trailBytes = 3;
      return false;
    }
    return true;
  } else if (*us >= 0xE0) {
    // 3 bytes
    if (len < 3)
      return true;
    if (IsTrail(us[1]) && IsTrail(us[2])) {
      if ((*us == 0xe0) && ((us[1] & 0xe0) == 0x80)) {
        // Overlong
        return true;
      }
      if ((*us == 0xed) && ((us[1] & 0xe0) == 0xa0)) {
        // Surrogate
        return true;
      }
      if ((*us == 0xef) && (us[1] == 0xbf) && (us[2] == 0xbe)) {
        // U+FFFE
        return true;
      }
      if ((*us == 0xef) && (us[1] == 0xbf) && (us[2] == 0xbf)) {
        // U+FFFF
        return true;
      }
      trailBytes = 2;
      return false;
    }
    return true;
  } else if (*us >= 0xC2) {
    // 2 bytes
    if (len < 2)
      return true;
    if (IsTrail(us[1])) {
      trailBytes = 1;
      return false;
    }
    return true;
  } else {
    // Overlong encodings (0xC0, 0xC1) and stray trail bytes
    return true;
  }
}

const char *ControlCharacterString(unsigned char ch) {
  static const char *const reps[] = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "HT",  "LF",
                                     "VT",  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
                                     "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};
  if (ch < (sizeof(reps) / sizeof(reps[0])))
    return reps[ch];
  return "BAD";
}

void LayoutLine(Document *pdoc, int line, Surface *surface, const ViewStyle &vstyle, LineLayout *ll, int width,
                PositionCache &posCache, const LayoutSettings &settings) {
  if (!ll)
    return;

  PLATFORM_ASSERT(line < pdoc->LinesTotal());
  PLATFORM_ASSERT(ll->chars != nullptr);
  const int posLineStart = pdoc->LineStart(line);
  int posLineEnd = pdoc->LineStart(line + 1);
  // If the line is very long, limit the treatment to a length that should fit in the viewport
  if (posLineEnd > (posLineStart + ll->maxLineLength))
    posLineEnd = posLineStart + ll->maxLineLength;
  const int styleMask = pdoc->styleBitsMask;
  const bool unicodeMode = pdoc->codePage == 65001;

  if (ll->validity == LineLayout::llCheckTextAndStyle) {
    int lineLength = posLineEnd - posLineStart;
    if (!vstyle.viewEOL) {
      int cid = posLineEnd - 1;
      while ((cid > posLineStart) && IsEOLChar(pdoc->CharAt(cid))) {
        cid--;
        lineLength--;
      }
    }
    if (lineLength == ll->numCharsInLine) {
      // See if chars, styles, indicators, are all the same
      bool allSame = true;
      int styleByte = 0;
      int numCharsInLine = 0;
      while (numCharsInLine < lineLength) {
        const int charInDoc = numCharsInLine + posLineStart;
        const char chDoc = pdoc->CharAt(charInDoc);
        styleByte = static_cast<unsigned char>(pdoc->StyleAt(charInDoc));
        allSame = allSame && (ll->styles[numCharsInLine] == static_cast<unsigned char>(styleByte & styleMask));
        allSame = allSame && (ll->indicators[numCharsInLine] == static_cast<char>(styleByte & ~styleMask));
        const Style::ecaseForced caseForce = StyleOf(vstyle, ll->styles[numCharsInLine]).caseForce;
        if (caseForce == Style::caseMixed)
          allSame = allSame && (ll->chars[numCharsInLine] == chDoc);
        else if (caseForce == Style::caseLower)
          allSame = allSame && (ll->chars[numCharsInLine] == static_cast<char>(std::tolower(chDoc)));
        else // Style::caseUpper
          allSame = allSame && (ll->chars[numCharsInLine] == static_cast<char>(std::toupper(chDoc)));
        numCharsInLine++;
      }
      allSame = allSame && (ll->styles[numCharsInLine] == styleByte); // For eolFilled
      if (allSame)
        ll->validity = LineLayout::llPositions;
      else
        ll->validity = LineLayout::llInvalid;
    } else {
      ll->validity = LineLayout::llInvalid;
    }
  }
  if (ll->validity == LineLayout::llInvalid) {
    ll->widthLine = LineLayout::wrapWidthInfinite;
    ll->lines = 1;
    if (vstyle.edgeState == 2) {
      ll->edgeColumn = pdoc->FindColumn(line, settings.longLineEdge);
      if (ll->edgeColumn >= posLineStart)
        ll->edgeColumn -= posLineStart;
    } else {
      ll->edgeColumn = -1;
    }

    char styleByte = 0;
    ll->styleBitsSet = 0;
    const int lineLength = posLineEnd - posLineStart;
    pdoc->GetCharRange(ll->chars, posLineStart, lineLength);
    pdoc->GetStyleRange(ll->styles, posLineStart, lineLength);
    int numCharsBeforeEOL = lineLength;
    while ((numCharsBeforeEOL > 0) && IsEOLChar(ll->chars[numCharsBeforeEOL - 1]))
      numCharsBeforeEOL--;
    const int numCharsInLine = (vstyle.viewEOL) ? lineLength : numCharsBeforeEOL;
    for (int styleInLine = 0; styleInLine < numCharsInLine; styleInLine++) {
      styleByte = static_cast<char>(ll->styles[styleInLine]);
      ll->styleBitsSet |= styleByte;
      ll->styles[styleInLine] = static_cast<unsigned char>(styleByte & styleMask);
      ll->indicators[styleInLine] = static_cast<char>(styleByte & ~styleMask);
    }
    styleByte = static_cast<char>(((lineLength > 0) ? ll->styles[lineLength - 1] : 0) & styleMask);
    if (vstyle.someStylesForceCase) {
      for (int charInLine = 0; charInLine < lineLength; charInLine++) {
        const char chDoc = ll->chars[charInLine];
        const Style::ecaseForced caseForce = StyleOf(vstyle, ll->styles[charInLine]).caseForce;
        if (caseForce == Style::caseUpper)
          ll->chars[charInLine] = static_cast<char>(std::toupper(chDoc));
        else if (caseForce == Style::caseLower)
          ll->chars[charInLine] = static_cast<char>(std::tolower(chDoc));
      }
    }
    ll->xHighlightGuide = 0;
    // The entry after the last character ends the final segment: 0 is a
    // control character.
    ll->chars[numCharsInLine] = 0;
    ll->styles[numCharsInLine] = static_cast<unsigned char>(styleByte); // For eolFilled
    ll->indicators[numCharsInLine] = 0;

    // Layout the line, determining the position of each character,
    // with an extra element at the end for the end of the line.
    int startseg = 0;
    XYACCUMULATOR startsegx = 0;
    ll->positions[0] = 0;
    const XYPOSITION tabWidth = vstyle.spaceWidth * pdoc->tabWidth;
    bool lastSegItalics = false;
    Font &ctrlCharsFont = vstyle.styles[JARNEL_STYLE_CONTROLCHAR].font;

    XYPOSITION ctrlCharWidth[32] = {0};
    int trailBytes = 0;
    bool isBadUTFNext = unicodeMode && BadUTF(ll->chars, numCharsInLine, trailBytes);
    for (int charInLine = 0; charInLine < numCharsInLine; charInLine++) {
      const bool isBadUTF = isBadUTFNext;
      isBadUTFNext = unicodeMode && BadUTF(ll->chars + charInLine + 1, numCharsInLine - charInLine - 1, trailBytes);
      const unsigned char ch = static_cast<unsigned char>(ll->chars[charInLine]);
      const unsigned char chNext = static_cast<unsigned char>(ll->chars[charInLine + 1]);
      if ((ll->styles[charInLine] != ll->styles[charInLine + 1]) || IsControlCharacter(ch) ||
          IsControlCharacter(chNext) || isBadUTF || isBadUTFNext) {
        ll->positions[startseg] = 0;
        const Style &style = StyleOf(vstyle, ll->styles[charInLine]);
        if (style.visible) {
          if (IsControlCharacter(ch)) {
            if (ch == '\t') {
              ll->positions[charInLine + 1] =
                  static_cast<XYPOSITION>(((static_cast<int>((startsegx + 2) / tabWidth) + 1) * tabWidth) - startsegx);
            } else if (settings.controlCharSymbol < 32) {
              if (ctrlCharWidth[ch] == 0) {
                const char *cc = ControlCharacterString(ch);
                // +3 For a blank on front and rounded edge each side:
                ctrlCharWidth[ch] = surface->WidthText(ctrlCharsFont, cc, static_cast<int>(std::strlen(cc))) + 3;
              }
              ll->positions[charInLine + 1] = ctrlCharWidth[ch];
            } else {
              char cc[2] = {static_cast<char>(settings.controlCharSymbol), '\0'};
              surface->MeasureWidths(ctrlCharsFont, cc, 1, ll->positions + startseg + 1);
            }
            lastSegItalics = false;
          } else if (isBadUTF) {
            char hexits[4];
            std::snprintf(hexits, sizeof(hexits), "x%2X", ch);
            ll->positions[charInLine + 1] =
                surface->WidthText(ctrlCharsFont, hexits, static_cast<int>(std::strlen(hexits))) + 3;
          } else { // Regular character
            const int lenSeg = charInLine - startseg + 1;
            if ((lenSeg == 1) && (' ' == ll->chars[startseg])) {
              lastSegItalics = false;
              // Over half the segments are single characters and of these about half are space characters.
              ll->positions[charInLine + 1] = style.spaceWidth;
            } else {
              lastSegItalics = style.italic;
              posCache.MeasureWidths(surface, vstyle,
                                     vstyle.ValidStyle(ll->styles[charInLine])
                                         ? ll->styles[charInLine]
                                         : static_cast<unsigned int>(JARNEL_STYLE_DEFAULT),
                                     ll->chars + startseg, lenSeg, ll->positions + startseg + 1, pdoc);
            }
          }
        } else { // invisible
          for (int posToZero = startseg; posToZero <= (charInLine + 1); posToZero++)
            ll->positions[posToZero] = 0;
        }
        for (int posToIncrease = startseg; posToIncrease <= (charInLine + 1); posToIncrease++)
          ll->positions[posToIncrease] += static_cast<XYPOSITION>(startsegx);
        startsegx = ll->positions[charInLine + 1];
        startseg = charInLine + 1;
      }
    }
    // Small hack to make lines that end with italics not cut off the edge of the last character
    if ((startseg > 0) && lastSegItalics)
      ll->positions[startseg] += 2;
    ll->numCharsInLine = numCharsInLine;
    ll->numCharsBeforeEOL = numCharsBeforeEOL;
    ll->validity = LineLayout::llPositions;
  }
  // Hard to cope when too narrow, so just assume there is space
  if (width < 20)
    width = 20;
  if ((ll->validity == LineLayout::llPositions) || (ll->widthLine != width)) {
    ll->widthLine = width;
    if (width == LineLayout::wrapWidthInfinite) {
      ll->lines = 1;
    } else if (width > ll->positions[ll->numCharsInLine]) {
      // Simple common case where line does not need wrapping.
      ll->lines = 1;
    } else {
      if (settings.wrapVisualFlags & JARNEL_WRAPVISUALFLAG_END)
        width -= static_cast<int>(vstyle.aveCharWidth); // take into account the space for end wrap mark
      XYPOSITION wrapAddIndent = 0;                     // This will be added to initial indent of line
      if (settings.wrapIndentMode == JARNEL_WRAPINDENT_INDENT)
        wrapAddIndent = pdoc->indentSize * vstyle.spaceWidth;
      else if (settings.wrapIndentMode == JARNEL_WRAPINDENT_FIXED)
        wrapAddIndent = settings.wrapVisualStartIndent * vstyle.aveCharWidth;
      ll->wrapIndent = wrapAddIndent;
      if (settings.wrapIndentMode != JARNEL_WRAPINDENT_FIXED) {
        for (int i = 0; i < ll->numCharsInLine; i++) {
          if (!IsSpaceOrTab(ll->chars[i])) {
            ll->wrapIndent += ll->positions[i]; // Add line indent
            break;
          }
        }
      }
      // Check for text width minimum
      if (ll->wrapIndent > width - static_cast<int>(vstyle.aveCharWidth) * 15)
        ll->wrapIndent = wrapAddIndent;
      // Check for wrapIndent minimum
      if ((settings.wrapVisualFlags & JARNEL_WRAPVISUALFLAG_START) && (ll->wrapIndent < vstyle.aveCharWidth))
        ll->wrapIndent = vstyle.aveCharWidth; // Indent to show start visual
      ll->lines = 0;
      // Calculate line start positions based upon width.
      int lastGoodBreak = 0;
      int lastLineStart = 0;
      XYACCUMULATOR startOffset = 0;
      int p = 0;
      while (p < ll->numCharsInLine) {
        if ((ll->positions[p + 1] - startOffset) >= width) {
          if (lastGoodBreak == lastLineStart) {
            // Try moving to start of last character
            if (p > 0)
              lastGoodBreak = pdoc->MovePositionOutsideChar(p + posLineStart, -1) - posLineStart;
            if (lastGoodBreak == lastLineStart) {
              // Ensure at least one character on line.
              lastGoodBreak = pdoc->MovePositionOutsideChar(lastGoodBreak + posLineStart + 1, 1) - posLineStart;
            }
          }
          lastLineStart = lastGoodBreak;
          ll->lines++;
          ll->SetLineStart(ll->lines, lastGoodBreak);
          startOffset = ll->positions[lastGoodBreak];
          // take into account the space for start wrap mark and indent
          startOffset -= ll->wrapIndent;
          p = lastGoodBreak + 1;
          continue;
        }
        if (p > 0) {
          if (settings.wrapState == JARNEL_WRAP_CHAR) {
            lastGoodBreak = pdoc->MovePositionOutsideChar(p + posLineStart, -1) - posLineStart;
            p = pdoc->MovePositionOutsideChar(p + 1 + posLineStart, 1) - posLineStart;
            continue;
          } else if (ll->styles[p] != ll->styles[p - 1]) {
            lastGoodBreak = p;
          } else if (IsSpaceOrTab(ll->chars[p - 1]) && !IsSpaceOrTab(ll->chars[p])) {
            lastGoodBreak = p;
          }
        }
        p++;
      }
      ll->lines++;
    }
    ll->validity = LineLayout::llLines;
  }
}

bool WrapOneLine(Document *pdoc, int line, Surface *surface, const ViewStyle &vstyle, LineLayout *ll,
                 PositionCache &posCache, const LayoutSettings &settings, ContractionState &cs) {
  int linesWrapped = 1;
  if (ll) {
    LayoutLine(pdoc, line, surface, vstyle, ll, settings.wrapWidth, posCache, settings);
    linesWrapped = ll->lines;
  }
  if (vstyle.annotationVisible)
    linesWrapped += pdoc->AnnotationLines(line);
  return cs.SetHeight(line, linesWrapped);
}
