// The definition of one of the 32 line markers: its symbol, colours and
// optional image.
#ifndef JARNEL_LINEMARKER_H
#define JARNEL_LINEMARKER_H

#include "Surface.h"

// Images a marker may draw; the marker makes and owns its own copy of the
// image data it is given.
class XPM;
class RGBAImage;

class LineMarker {
public:
  enum typeOfFold {
    undefined,
    head,
    body,
    tail,
    headWithTail
  };
  // Symbols with a role outside plain drawing.
  enum {
    symbolCircle = 0,
    symbolRoundRect = 1,
    symbolArrow = 2,
    symbolSmallRect = 3,
    symbolShortArrow = 4,
    symbolEmpty = 5,
    symbolArrowDown = 6,
    symbolMinus = 7,
    symbolPlus = 8,
    symbolVLine = 9,
    symbolLCorner = 10,
    symbolTCorner = 11,
    symbolBoxPlus = 12,
    symbolBoxPlusConnected = 13,
    symbolBoxMinus = 14,
    symbolBoxMinusConnected = 15,
    symbolLCornerCurve = 16,
    symbolTCornerCurve = 17,
    symbolCirclePlus = 18,
    symbolCirclePlusConnected = 19,
    symbolCircleMinus = 20,
    symbolCircleMinusConnected = 21,
    symbolBackground = 22,
    symbolDotDotDot = 23,
    symbolArrows = 24,
    symbolPixmap = 25,
    symbolFullRect = 26,
    symbolLeftRect = 27,
    symbolAvailable = 28,
    symbolUnderline = 29,
    symbolRGBAImage = 30,
    symbolCharacter = 10000
  };
  // Margin types whose markers keep to the left, away from the margin's text.
  enum {
    marginNumber = 1,
    marginText = 4,
    marginRText = 5
  };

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
  // Draws the marker into the rectangle of one line of a margin of type
  // marginStyle; tFold tells which part of a highlighted fold block the
  // line belongs to.  A character marker is drawn in fontForCharacter.
  void Draw(Surface *surface, PRectangle &rcWhole, Font &fontForCharacter, typeOfFold tFold, int marginStyle);

private:
  void Reset();
};

#endif
