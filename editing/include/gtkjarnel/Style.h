// Text styles: the font request, the realised font's measurements, colours
// and flags of one style number.
#ifndef JARNEL_STYLE_H
#define JARNEL_STYLE_H

#include "Surface.h"

struct FontSpecification {
  const char *fontName;
  int weight;
  bool italic;
  int size;
  int characterSet;
  int extraFontFlag;
  FontSpecification() : fontName(nullptr), weight(400), italic(false), size(1000), characterSet(0), extraFontFlag(0) {}
  // Names are compared by pointer: they come from one interning store.
  bool EqualTo(const FontSpecification &other) const;
};

// A font handle shared with its owner; an alias never releases the font.
class FontAlias : public Font {
public:
  FontAlias() = default;
  FontAlias(const FontAlias &) = delete;
  FontAlias &operator=(const FontAlias &) = delete;
  ~FontAlias() override;
  void Release() override { fid = nullptr; }
  void MakeAlias(Font &fontOrigin);
  void ClearFont();
};

// Sizes measured from a style's realised font, in pixels; sizeZoomed is
// the point size after zoom.  Clear resets them before the next measure.
struct FontMeasurements {
  unsigned int ascent;
  unsigned int descent;
  float aveCharWidth;
  float spaceWidth;
  int sizeZoomed;
  FontMeasurements();
  void Clear();
};

class Style : public FontSpecification, public FontMeasurements {
public:
  ColourDesired fore;
  ColourDesired back;
  bool eolFilled;
  bool underline;
  // Any number may be stored; only the three named ones force a case.
  enum ecaseForced : int {
    caseMixed,
    caseUpper,
    caseLower
  };
  ecaseForced caseForce;
  bool visible;
  bool changeable;
  bool hotspot;

  FontAlias font;

  Style();
  Style(const Style &source);
  ~Style() = default;
  Style &operator=(const Style &source);
  void Clear(ColourDesired fore_, ColourDesired back_, int size_, const char *fontName_, int characterSet_, int weight_,
             bool italic_, bool eolFilled_, bool underline_, ecaseForced caseForce_, bool visible_, bool changeable_,
             bool hotspot_);
  void ClearTo(const Style &source);
  void Copy(Font &font_, const FontMeasurements &fm_);
  bool IsProtected() const { return !(changeable && visible); }
};

#endif
