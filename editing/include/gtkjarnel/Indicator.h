// The definition of one of the 32 indicators that mark ranges of text.
#ifndef JARNEL_INDICATOR_H
#define JARNEL_INDICATOR_H

#include "Surface.h"

class Indicator {
public:
  enum {
    stylePlain = 0,
    styleSquiggle = 1,
    styleTT = 2,
    styleDiagonal = 3,
    styleStrike = 4,
    styleHidden = 5,
    styleBox = 6,
    styleRoundBox = 7,
    styleStraightBox = 8,
    styleDash = 9,
    styleDots = 10,
    styleSquiggleLow = 11,
    styleDotBox = 12
  };
  int style = stylePlain;
  bool under = false;
  ColourDesired fore = ColourDesired(0, 0, 0);
  int fillAlpha = 30;
  int outlineAlpha = 50;

  // Draws one range: rc spans the range from the text baseline to 3 pixels
  // below it; rcLine is the whole line.
  void Draw(Surface *surface, const PRectangle &rc, const PRectangle &rcLine) const;
};

#endif
