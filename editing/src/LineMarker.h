// The definition of one of the 32 line markers: its symbol, colours and
// optional image.
#ifndef JARNEL_LINEMARKER_H
#define JARNEL_LINEMARKER_H

#include "Surface.h"

class XPM;
class RGBAImage;

class LineMarker {
public:
  enum typeOfFold { undefined, head, body, tail, headWithTail };
  // Symbols with a role outside plain drawing.
  enum { symbolCircle = 0, symbolPixmap = 25, symbolRGBAImage = 30, symbolCharacter = 10000 };

  int symbol = symbolCircle;
  ColourDesired fore = ColourDesired(0, 0, 0);
  ColourDesired back = ColourDesired(0xff, 0xff, 0xff);
  ColourDesired backHighlight = ColourDesired(0xff, 0, 0);
  int alpha = 256;
  XPM *xpmImage = nullptr;
  RGBAImage *rgbaImage = nullptr;

  LineMarker() = default;
  LineMarker(const LineMarker &) = delete;
  // Assigning does not copy a definition: the target returns to the initial
  // values (copies of the view settings start with default markers).
  LineMarker &operator=(const LineMarker &);
  ~LineMarker();

  void SetXPM(const char *textForm);
  void SetXPM(const char *const *linesForm);
  void SetRGBAImage(Point sizeRGBAImage, const unsigned char *pixelsRGBAImage);
  // The height of the marker's image for the symbol it has; 0 without one.
  int ImageHeight() const;

private:
  void Reset();
};

#endif
