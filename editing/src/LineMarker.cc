#include "LineMarker.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "XPM.h"

LineMarker &LineMarker::operator=(const LineMarker &other) {
  if (this != &other)
    Reset();
  return *this;
}

LineMarker::~LineMarker() {
  delete xpmImage;
  delete rgbaImage;
}

void LineMarker::Reset() {
  symbol = symbolCircle;
  fore = ColourDesired(0, 0, 0);
  back = ColourDesired(0xff, 0xff, 0xff);
  backHighlight = ColourDesired(0xff, 0, 0);
  alpha = 256;
  delete xpmImage;
  xpmImage = nullptr;
  delete rgbaImage;
  rgbaImage = nullptr;
}

void LineMarker::SetXPM(const char *textForm) {
  delete xpmImage;
  xpmImage = new XPM(textForm);
  symbol = symbolPixmap;
}

void LineMarker::SetXPM(const char *const *linesForm) {
  delete xpmImage;
  xpmImage = new XPM(linesForm);
  symbol = symbolPixmap;
}

void LineMarker::SetRGBAImage(Point sizeRGBAImage, const unsigned char *pixelsRGBAImage) {
  delete rgbaImage;
  rgbaImage = new RGBAImage(static_cast<int>(sizeRGBAImage.x), static_cast<int>(sizeRGBAImage.y), pixelsRGBAImage);
  symbol = symbolRGBAImage;
}

int LineMarker::ImageHeight() const {
  if (symbol == symbolPixmap && xpmImage)
    return xpmImage->GetHeight();
  if (symbol == symbolRGBAImage && rgbaImage)
    return rgbaImage->GetHeight();
  return 0;
}

namespace {

// A square of side 2 * armSize + 1 around the centre: outline in back,
// filled with fore.
void DrawBox(Surface *surface, int centreX, int centreY, int armSize, ColourDesired fore, ColourDesired back) {
  const PRectangle rc(static_cast<XYPOSITION>(centreX - armSize), static_cast<XYPOSITION>(centreY - armSize),
                      static_cast<XYPOSITION>(centreX + armSize + 1), static_cast<XYPOSITION>(centreY + armSize + 1));
  surface->RectangleDraw(rc, back, fore);
}

void DrawCircle(Surface *surface, int centreX, int centreY, int armSize, ColourDesired fore, ColourDesired back) {
  const PRectangle rc(static_cast<XYPOSITION>(centreX - armSize), static_cast<XYPOSITION>(centreY - armSize),
                      static_cast<XYPOSITION>(centreX + armSize + 1), static_cast<XYPOSITION>(centreY + armSize + 1));
  surface->Ellipse(rc, back, fore);
}

void DrawMinus(Surface *surface, int centreX, int centreY, int armSize, ColourDesired fore) {
  const PRectangle rcH(static_cast<XYPOSITION>(centreX - armSize + 2), static_cast<XYPOSITION>(centreY),
                       static_cast<XYPOSITION>(centreX + armSize - 1), static_cast<XYPOSITION>(centreY + 1));
  surface->FillRectangle(rcH, fore);
}

void DrawPlus(Surface *surface, int centreX, int centreY, int armSize, ColourDesired fore) {
  const PRectangle rcV(static_cast<XYPOSITION>(centreX), static_cast<XYPOSITION>(centreY - armSize + 2),
                       static_cast<XYPOSITION>(centreX + 1), static_cast<XYPOSITION>(centreY + armSize - 1));
  surface->FillRectangle(rcV, fore);
  DrawMinus(surface, centreX, centreY, armSize, fore);
}

void Line(Surface *surface, ColourDesired colour, int x0, int y0, int x1, int y1) {
  surface->PenColour(colour);
  surface->MoveTo(x0, y0);
  surface->LineTo(x1, y1);
}

} // namespace

void LineMarker::Draw(Surface *surface, PRectangle &rcWhole, Font &fontForCharacter, typeOfFold tFold,
                      int marginStyle) {
  ColourDesired colourHead = back;
  ColourDesired colourBody = back;
  ColourDesired colourTail = back;
  switch (tFold) {
  case head:
  case headWithTail:
    colourHead = backHighlight;
    colourTail = backHighlight;
    break;
  case body:
    colourHead = backHighlight;
    colourBody = backHighlight;
    break;
  case tail:
    colourBody = backHighlight;
    colourTail = backHighlight;
    break;
  default:
    break;
  }

  if (symbol == symbolPixmap && xpmImage && xpmImage->IsValid()) {
    xpmImage->Draw(surface, rcWhole);
    return;
  }
  if (symbol == symbolRGBAImage && rgbaImage) {
    const int width = rgbaImage->GetWidth();
    const int height = rgbaImage->GetHeight();
    const int top = static_cast<int>((rcWhole.top + rcWhole.bottom - static_cast<XYPOSITION>(height)) / 2);
    const int left = static_cast<int>((rcWhole.left + rcWhole.right - static_cast<XYPOSITION>(width)) / 2);
    const PRectangle rcImage(static_cast<XYPOSITION>(left), static_cast<XYPOSITION>(top),
                             static_cast<XYPOSITION>(left + width), static_cast<XYPOSITION>(top + height));
    surface->DrawRGBAImage(rcImage, width, height, rgbaImage->Pixels());
    return;
  }

  // One pixel off the top and the bottom keeps markers of adjacent lines apart.
  PRectangle rc = rcWhole;
  rc.top++;
  rc.bottom--;
  const int minDim = std::min(static_cast<int>(rc.Width()), static_cast<int>(rc.Height())) - 1;
  const int dimOn2 = minDim / 2;
  const int dimOn4 = minDim / 4;
  const int blobSize = dimOn2 - 1;
  const int armSize = dimOn2 - 2;
  int centreX = static_cast<int>((rc.left + rc.right) / 2);
  const int centreY = static_cast<int>((rc.top + rc.bottom) / 2);
  if (marginStyle == marginNumber || marginStyle == marginText || marginStyle == marginRText)
    centreX = static_cast<int>(rc.left) + dimOn2 + 1;
  const int wholeTop = static_cast<int>(rcWhole.top);
  const int wholeBottom = static_cast<int>(rcWhole.bottom);
  const int right = static_cast<int>(rc.right) - 1;
  const auto polygon = [&](std::initializer_list<Point> points) {
    std::vector<Point> pts(points);
    surface->Polygon(pts.data(), static_cast<int>(pts.size()), fore, back);
  };
  const auto pt = [](int x, int y) { return Point(static_cast<XYPOSITION>(x), static_cast<XYPOSITION>(y)); };
  // The lines that close the right side of a box in the body of a fold block.
  const auto closeBox = [&]() {
    Line(surface, colourTail, centreX + 1, centreY + blobSize, centreX + blobSize + 1, centreY + blobSize);
    Line(surface, colourTail, centreX + blobSize, centreY + blobSize, centreX + blobSize, centreY - blobSize);
    Line(surface, colourTail, centreX + 1, centreY - blobSize, centreX + blobSize + 1, centreY - blobSize);
  };

  if (symbol >= symbolCharacter) {
    const char character = static_cast<char>(symbol - symbolCharacter);
    const XYPOSITION width = surface->WidthText(fontForCharacter, &character, 1);
    rc.left += (rc.Width() - width) / 2;
    rc.right = rc.left + width;
    surface->DrawTextClipped(rc, fontForCharacter, rc.bottom - 2, &character, 1, fore, back);
    return;
  }

  switch (symbol) {
  case symbolRoundRect: {
    PRectangle rcRounded = rc;
    rcRounded.left++;
    rcRounded.right--;
    surface->RoundedRectangle(rcRounded, fore, back);
    break;
  }
  case symbolCircle:
    surface->Ellipse(PRectangle(static_cast<XYPOSITION>(centreX - dimOn2), static_cast<XYPOSITION>(centreY - dimOn2),
                                static_cast<XYPOSITION>(centreX + dimOn2), static_cast<XYPOSITION>(centreY + dimOn2)),
                     fore, back);
    break;
  case symbolArrow:
    polygon({pt(centreX - dimOn4, centreY - dimOn2), pt(centreX - dimOn4, centreY + dimOn2),
             pt(centreX + dimOn2 - dimOn4, centreY)});
    break;
  case symbolArrowDown:
    polygon({pt(centreX - dimOn2, centreY - dimOn4), pt(centreX + dimOn2, centreY - dimOn4),
             pt(centreX, centreY + dimOn2 - dimOn4)});
    break;
  case symbolPlus:
    polygon({pt(centreX - armSize, centreY - 1), pt(centreX - 1, centreY - 1), pt(centreX - 1, centreY - armSize),
             pt(centreX + 1, centreY - armSize), pt(centreX + 1, centreY - 1), pt(centreX + armSize, centreY - 1),
             pt(centreX + armSize, centreY + 1), pt(centreX + 1, centreY + 1), pt(centreX + 1, centreY + armSize),
             pt(centreX - 1, centreY + armSize), pt(centreX - 1, centreY + 1), pt(centreX - armSize, centreY + 1)});
    break;
  case symbolMinus:
    polygon({pt(centreX - armSize, centreY - 1), pt(centreX + armSize, centreY - 1), pt(centreX + armSize, centreY + 1),
             pt(centreX - armSize, centreY + 1)});
    break;
  case symbolSmallRect:
    surface->RectangleDraw(PRectangle(rc.left + 1, rc.top + 2, rc.right - 1, rc.bottom - 2), fore, back);
    break;
  case symbolShortArrow:
    polygon({pt(centreX, centreY + dimOn2), pt(centreX + dimOn2, centreY), pt(centreX, centreY - dimOn2),
             pt(centreX, centreY - dimOn4), pt(centreX - dimOn4, centreY - dimOn4),
             pt(centreX - dimOn4, centreY + dimOn4), pt(centreX, centreY + dimOn4), pt(centreX, centreY + dimOn2)});
    break;
  case symbolEmpty:
  case symbolBackground:
  case symbolAvailable:
  case symbolUnderline:
    // Drawn by the line painter, if at all.
    break;
  case symbolVLine:
    Line(surface, colourBody, centreX, wholeTop, centreX, wholeBottom);
    break;
  case symbolLCorner:
    Line(surface, colourTail, centreX, wholeTop, centreX, centreY);
    surface->LineTo(right, centreY);
    break;
  case symbolTCorner:
    Line(surface, colourTail, centreX, centreY, right, centreY);
    Line(surface, colourBody, centreX, wholeTop, centreX, centreY + 1);
    surface->PenColour(colourHead);
    surface->LineTo(centreX, wholeBottom);
    break;
  case symbolLCornerCurve:
    Line(surface, colourTail, centreX, wholeTop, centreX, centreY - 3);
    surface->LineTo(centreX + 3, centreY);
    surface->LineTo(right, centreY);
    break;
  case symbolTCornerCurve:
    Line(surface, colourTail, centreX, centreY - 3, centreX + 3, centreY);
    surface->LineTo(right, centreY);
    Line(surface, colourBody, centreX, wholeTop, centreX, centreY - 2);
    surface->PenColour(colourHead);
    surface->LineTo(centreX, wholeBottom);
    break;
  case symbolBoxPlus:
    DrawBox(surface, centreX, centreY, blobSize, fore, colourHead);
    DrawPlus(surface, centreX, centreY, blobSize, colourTail);
    break;
  case symbolCirclePlus:
    DrawCircle(surface, centreX, centreY, blobSize, fore, colourHead);
    DrawPlus(surface, centreX, centreY, blobSize, colourTail);
    break;
  case symbolBoxPlusConnected:
  case symbolCirclePlusConnected: {
    Line(surface, tFold == headWithTail ? colourTail : colourBody, centreX, centreY + blobSize, centreX, wholeBottom);
    Line(surface, colourBody, centreX, wholeTop, centreX, centreY - blobSize);
    if (symbol == symbolBoxPlusConnected)
      DrawBox(surface, centreX, centreY, blobSize, fore, colourHead);
    else
      DrawCircle(surface, centreX, centreY, blobSize, fore, colourHead);
    DrawPlus(surface, centreX, centreY, blobSize, colourTail);
    if (symbol == symbolBoxPlusConnected && tFold == body)
      closeBox();
    break;
  }
  case symbolBoxMinus:
  case symbolCircleMinus:
  case symbolBoxMinusConnected:
  case symbolCircleMinusConnected: {
    const bool box = symbol == symbolBoxMinus || symbol == symbolBoxMinusConnected;
    if (box)
      DrawBox(surface, centreX, centreY, blobSize, fore, colourHead);
    else
      DrawCircle(surface, centreX, centreY, blobSize, fore, colourHead);
    DrawMinus(surface, centreX, centreY, blobSize, colourTail);
    Line(surface, colourHead, centreX, centreY + blobSize, centreX, wholeBottom);
    if (symbol == symbolBoxMinusConnected || symbol == symbolCircleMinusConnected) {
      Line(surface, colourBody, centreX, wholeTop, centreX, centreY - blobSize);
      if (box && tFold == body)
        closeBox();
    }
    break;
  }
  case symbolDotDotDot:
    for (const int x : {centreX - 6, centreX - 1, centreX + 4})
      surface->FillRectangle(
          PRectangle(static_cast<XYPOSITION>(x), rc.bottom - 4, static_cast<XYPOSITION>(x + 2), rc.bottom - 2), fore);
    break;
  case symbolArrows:
    surface->PenColour(fore);
    for (const int x : {centreX - 2, centreX + 2, centreX + 6}) {
      surface->MoveTo(x - 4, centreY - 4);
      surface->LineTo(x, centreY);
      surface->LineTo(x - 5, centreY + 5);
    }
    break;
  case symbolLeftRect: {
    PRectangle rcLeft = rcWhole;
    rcLeft.right = rcLeft.left + 4;
    surface->FillRectangle(rcLeft, back);
    break;
  }
  default:
    // Full rectangles, and image markers without an image.
    surface->FillRectangle(rcWhole, back);
    break;
  }
}
