// The definition of one of the 32 indicators that mark ranges of text.
#ifndef JARNEL_INDICATOR_H
#define JARNEL_INDICATOR_H

#include "Surface.h"

class Indicator {
public:
  enum { stylePlain = 0, styleSquiggle = 1, styleTT = 2 };
  int style = stylePlain;
  bool under = false;
  ColourDesired fore = ColourDesired(0, 0, 0);
  int fillAlpha = 30;
  int outlineAlpha = 50;
};

#endif
