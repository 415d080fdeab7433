#include "LineMarker.h"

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
