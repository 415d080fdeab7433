#include "CallTip.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

bool IsArrowCharacter(char ch) {
  return ch == 1 || ch == 2;
}

// Inside rc, edges included.
bool Contains(PRectangle rc, Point pt) {
  return pt.x >= rc.left && pt.x <= rc.right && pt.y >= rc.top && pt.y <= rc.bottom;
}

} // namespace

CallTip::~CallTip() {
  font.Release();
  tipWindow.Destroy();
  delete[] text;
  text = nullptr;
}

int CallTip::NextTabPos(int x) const {
  if (tabWidth > 0)
    return ((x + tabWidth - insetX) / tabWidth) * tabWidth + insetX;
  return x + 1;
}

void CallTip::DrawChunk(Surface *surface, int &x, const char *s, int posStart, int posEnd, int ybase,
                        PRectangle rcClient, bool highlighted, bool draw) {
  s += posStart;
  const int len = posEnd - posStart;

  // Arrows and tabs are segments of their own.
  enum {
    maxEnds = 10
  };
  int ends[maxEnds + 2];
  int numEnds = 0;
  for (int i = 0; i < len; i++) {
    if (numEnds < maxEnds && (IsArrowCharacter(s[i]) || IsTabCharacter(s[i]))) {
      if (i > 0)
        ends[numEnds++] = i;
      ends[numEnds++] = i + 1;
    }
  }
  ends[numEnds++] = len;

  int startSeg = 0;
  for (int seg = 0; seg < numEnds; seg++) {
    const int endSeg = ends[seg];
    if (endSeg <= startSeg)
      continue;
    int xEnd;
    if (IsArrowCharacter(s[startSeg])) {
      xEnd = x + widthArrow;
      const bool upArrow = s[startSeg] == 1;
      rcClient.left = static_cast<XYPOSITION>(x);
      rcClient.right = static_cast<XYPOSITION>(xEnd);
      if (draw) {
        const int halfWidth = widthArrow / 2 - 3;
        const int quarterWidth = halfWidth / 2;
        const int centreX = x + widthArrow / 2 - 1;
        const int centreY = static_cast<int>((rcClient.top + rcClient.bottom) / 2);
        surface->FillRectangle(rcClient, backColour);
        const PRectangle rcClientInner(rcClient.left + 1, rcClient.top + 1, rcClient.right - 2, rcClient.bottom - 1);
        surface->FillRectangle(rcClientInner, textColour);
        if (upArrow) {
          Point pts[] = {
              Point(static_cast<XYPOSITION>(centreX - halfWidth), static_cast<XYPOSITION>(centreY + quarterWidth)),
              Point(static_cast<XYPOSITION>(centreX + halfWidth), static_cast<XYPOSITION>(centreY + quarterWidth)),
              Point(static_cast<XYPOSITION>(centreX), static_cast<XYPOSITION>(centreY - halfWidth + quarterWidth))};
          surface->Polygon(pts, 3, backColour, backColour);
        } else {
          Point pts[] = {
              Point(static_cast<XYPOSITION>(centreX - halfWidth), static_cast<XYPOSITION>(centreY - quarterWidth)),
              Point(static_cast<XYPOSITION>(centreX + halfWidth), static_cast<XYPOSITION>(centreY - quarterWidth)),
              Point(static_cast<XYPOSITION>(centreX), static_cast<XYPOSITION>(centreY + halfWidth - quarterWidth))};
          surface->Polygon(pts, 3, backColour, backColour);
        }
      }
      textLeft = xEnd;
      if (upArrow)
        upArrowRect = rcClient;
      else
        downArrowRect = rcClient;
    } else if (IsTabCharacter(s[startSeg])) {
      xEnd = NextTabPos(x);
    } else {
      xEnd = x + static_cast<int>(surface->WidthText(font, s + startSeg, endSeg - startSeg));
      if (draw) {
        rcClient.left = static_cast<XYPOSITION>(x);
        rcClient.right = static_cast<XYPOSITION>(xEnd);
        surface->DrawTextTransparent(rcClient, font, static_cast<XYPOSITION>(ybase), s + startSeg, endSeg - startSeg,
                                     highlighted ? highlightColour : textColour);
      }
    }
    x = xEnd;
    startSeg = endSeg;
  }
}

int CallTip::PaintContents(Surface *surfaceWindow, bool draw) {
  const PRectangle rcClientPos = tipWindow.GetClientPosition();
  const PRectangle rcClientSize(0, 0, rcClientPos.right - rcClientPos.left, rcClientPos.bottom - rcClientPos.top);
  PRectangle rcClient(1, 1, rcClientSize.right - 1, rcClientSize.bottom - 1);

  const int ascent = static_cast<int>(surfaceWindow->Ascent(font) - surfaceWindow->InternalLeading(font));
  int ybase = 1 + ascent + 1;
  rcClient.bottom = static_cast<XYPOSITION>(ybase) + surfaceWindow->Descent(font) + 1;

  int maxWidth = 0;
  const char *chunkVal = text;
  bool moreChunks = true;
  while (moreChunks) {
    const char *chunkEnd = std::strchr(chunkVal, '\n');
    if (!chunkEnd) {
      chunkEnd = chunkVal + std::strlen(chunkVal);
      moreChunks = false;
    }
    const int chunkOffset = static_cast<int>(chunkVal - text);
    const int chunkLength = static_cast<int>(chunkEnd - chunkVal);
    const int chunkEndOffset = chunkOffset + chunkLength;
    int thisStartHighlight = std::min(std::max(highlightStart, chunkOffset), chunkEndOffset) - chunkOffset;
    int thisEndHighlight = std::min(std::max(highlightEnd, chunkOffset), chunkEndOffset) - chunkOffset;
    thisEndHighlight = std::max(thisEndHighlight, thisStartHighlight);
    rcClient.top = static_cast<XYPOSITION>(ybase - ascent - 1);

    int x = insetX;
    DrawChunk(surfaceWindow, x, chunkVal, 0, thisStartHighlight, ybase, rcClient, false, draw);
    DrawChunk(surfaceWindow, x, chunkVal, thisStartHighlight, thisEndHighlight, ybase, rcClient, true, draw);
    DrawChunk(surfaceWindow, x, chunkVal, thisEndHighlight, chunkLength, ybase, rcClient, false, draw);

    chunkVal = chunkEnd + 1;
    ybase += rowHeight;
    rcClient.bottom += static_cast<XYPOSITION>(rowHeight);
    maxWidth = std::max(maxWidth, x);
  }
  return maxWidth;
}

void CallTip::PaintCT(Surface *surfaceWindow) {
  if (!text)
    return;
  const PRectangle rcClientPos = tipWindow.GetClientPosition();
  const PRectangle rcClientSize(0, 0, rcClientPos.right - rcClientPos.left, rcClientPos.bottom - rcClientPos.top);
  const PRectangle rcClient(1, 1, rcClientSize.right - 1, rcClientSize.bottom - 1);
  surfaceWindow->FillRectangle(rcClient, backColour);
  textLeft = insetX;
  PaintContents(surfaceWindow, true);

  // The border: dark below and right, light above and left.
  const int right = static_cast<int>(rcClientSize.right) - 1;
  const int bottom = static_cast<int>(rcClientSize.bottom) - 1;
  surfaceWindow->PenColour(shadeColour);
  surfaceWindow->MoveTo(0, bottom);
  surfaceWindow->LineTo(right, bottom);
  surfaceWindow->LineTo(right, 0);
  surfaceWindow->PenColour(lightColour);
  surfaceWindow->LineTo(0, 0);
  surfaceWindow->LineTo(0, bottom);
}

void CallTip::MouseClick(Point pt) {
  clickedArrow = 0;
  if (Contains(upArrowRect, pt))
    clickedArrow = 1;
  if (Contains(downArrowRect, pt))
    clickedArrow = 2;
}

PRectangle CallTip::CallTipStart(int position, Point pt, int textHeight, const char *defn, const char *faceName,
                                 int size, int codePage_, int characterSet, int technology, Window &parent) {
  clickedArrow = 0;
  delete[] text;
  text = nullptr;
  const size_t len = defn ? std::strlen(defn) : 0;
  text = new char[len + 1];
  if (defn)
    std::memcpy(text, defn, len);
  text[len] = '\0';
  codePage = codePage_;
  std::unique_ptr<Surface> surfaceMeasure(Surface::Allocate(technology));
  if (!surfaceMeasure)
    return PRectangle();
  surfaceMeasure->Init(parent.GetID());
  surfaceMeasure->SetUnicodeMode(codePage == 65001);
  surfaceMeasure->SetDBCSMode(codePage);
  highlightStart = 0;
  highlightEnd = 0;
  active = true;
  startPosition = position;
  const int deviceHeight = surfaceMeasure->DeviceHeightFont(size);
  font.Create(
      FontParameters(faceName, static_cast<float>(deviceHeight / 100), 400, false, 0, technology, characterSet));
  upArrowRect = PRectangle();
  downArrowRect = PRectangle();
  textLeft = insetX;
  const int width = PaintContents(surfaceMeasure.get(), false) + insetX;
  int numLines = 1;
  for (const char *look = text; *look; look++)
    if (*look == '\n')
      numLines++;
  rowHeight = static_cast<int>(surfaceMeasure->Height(font));
  const int height = static_cast<int>(static_cast<XYPOSITION>(numLines * rowHeight) -
                                      surfaceMeasure->InternalLeading(font) + 2 * borderHeight);
  surfaceMeasure.reset();
  const XYPOSITION left = pt.x - static_cast<XYPOSITION>(textLeft);
  const XYPOSITION right = pt.x + static_cast<XYPOSITION>(width - textLeft);
  if (showAbove)
    return PRectangle(left, pt.y - verticalOffset - static_cast<XYPOSITION>(height), right, pt.y - verticalOffset);
  const XYPOSITION top = pt.y + verticalOffset + static_cast<XYPOSITION>(textHeight);
  return PRectangle(left, top, right, top + static_cast<XYPOSITION>(height));
}

void CallTip::CallTipCancel() {
  active = false;
  if (tipWindow.Created()) {
    tipWindow.Destroy();
    // The drawing area went with its window.
    drawWindow = nullptr;
  }
}

void CallTip::SetHighlight(int start, int end) {
  if (start != highlightStart || end != highlightEnd) {
    highlightStart = start;
    highlightEnd = end;
    if (tipWindow.Created())
      tipWindow.InvalidateAll();
  }
}
