#include "Indicator.h"

#include <algorithm>

#include "XPM.h"

void Indicator::Draw(Surface *surface, const PRectangle &rc, const PRectangle &rcLine) const {
  surface->PenColour(fore);
  const int left = static_cast<int>(rc.left);
  const int top = static_cast<int>(rc.top);
  const int right = static_cast<int>(rc.right);
  const int ymid = static_cast<int>((rc.top + rc.bottom) / 2);
  const int lineTop = static_cast<int>(rcLine.top);
  switch (style) {
  case styleSquiggle: {
    surface->MoveTo(left, top);
    int x = static_cast<int>(rc.left + 2);
    int y = 2;
    while (x < rc.right) {
      surface->LineTo(x, top + y);
      x += 2;
      y = 2 - y;
    }
    surface->LineTo(right, top + y);
    break;
  }
  case styleSquiggleLow: {
    surface->MoveTo(left, top);
    int x = static_cast<int>(rc.left + 3);
    int y = 0;
    while (x < rc.right) {
      surface->LineTo(x - 1, top + y);
      y = 1 - y;
      surface->LineTo(x, top + y);
      x += 3;
    }
    surface->LineTo(right, top + y);
    break;
  }
  case styleTT: {
    surface->MoveTo(left, ymid);
    int x = static_cast<int>(rc.left + 5);
    while (x < rc.right) {
      surface->LineTo(x, ymid);
      surface->MoveTo(x - 3, ymid);
      surface->LineTo(x - 3, ymid + 2);
      surface->MoveTo(x + 1, ymid);
      x += 6;
    }
    surface->LineTo(right, ymid);
    if (x - 3 <= rc.right) {
      surface->MoveTo(x - 3, ymid);
      surface->LineTo(x - 3, ymid + 2);
    }
    break;
  }
  case styleDiagonal:
    for (int x = left; x < rc.right; x += 4) {
      surface->MoveTo(x, top + 2);
      int endX = x + 3;
      int endY = top - 1;
      if (endX > rc.right) {
        endY += endX - right;
        endX = right;
      }
      surface->LineTo(endX, endY);
    }
    break;
  case styleStrike:
    surface->MoveTo(left, top - 4);
    surface->LineTo(right, top - 4);
    break;
  case styleHidden:
    break;
  case styleBox:
    surface->MoveTo(left, ymid + 1);
    surface->LineTo(right, ymid + 1);
    surface->LineTo(right, lineTop + 1);
    surface->LineTo(left, lineTop + 1);
    surface->LineTo(left, ymid + 1);
    break;
  case styleRoundBox:
  case styleStraightBox: {
    const PRectangle rcBox(rc.left, rcLine.top + 1, rc.right, rcLine.bottom);
    surface->AlphaRectangle(rcBox, style == styleRoundBox ? 1 : 0, fore, fillAlpha, fore, outlineAlpha, 0);
    break;
  }
  case styleDotBox: {
    const PRectangle rcBox(rc.left, rcLine.top + 1, rc.right, rcLine.bottom);
    // Very long ranges are cut so that the image stays small.
    const int width = std::min(static_cast<int>(rcBox.Width()), 4000);
    const int height = static_cast<int>(rcBox.Height());
    if (width <= 0 || height <= 0)
      break;
    RGBAImage image(width, height, nullptr);
    const auto dot = [&](int x, int y) { image.SetPixel(x, y, fore, (x + y) % 2 ? outlineAlpha : fillAlpha); };
    for (int x = 0; x < width; x++) {
      dot(x, 0);
      if (height > 1)
        dot(x, height - 1);
    }
    for (int y = 1; y < height - 1; y++) {
      dot(0, y);
      if (width > 1)
        dot(width - 1, y);
    }
    const PRectangle rcImage(rcBox.left, rcBox.top, rcBox.left + static_cast<XYPOSITION>(width), rcBox.bottom);
    surface->DrawRGBAImage(rcImage, width, height, image.Pixels());
    break;
  }
  case styleDash:
    for (int x = left; x < rc.right; x += 7) {
      surface->MoveTo(x, ymid);
      surface->LineTo(std::min(x + 4, right), ymid);
    }
    break;
  case styleDots:
    for (int x = left; x < rc.right; x += 2)
      surface->FillRectangle(PRectangle(static_cast<XYPOSITION>(x), static_cast<XYPOSITION>(ymid),
                                        static_cast<XYPOSITION>(x + 1), static_cast<XYPOSITION>(ymid + 1)),
                             fore);
    break;
  default:
    surface->MoveTo(left, ymid);
    surface->LineTo(right, ymid);
    break;
  }
}
