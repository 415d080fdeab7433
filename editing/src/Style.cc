#include "Style.h"

#include "Platform.h"

bool FontSpecification::EqualTo(const FontSpecification &other) const {
  return weight == other.weight && italic == other.italic && size == other.size && characterSet == other.characterSet &&
         fontName == other.fontName;
}

FontAlias::~FontAlias() {
  // Forget the handle so the base destructor does not release it.
  fid = nullptr;
}

void FontAlias::MakeAlias(Font &fontOrigin) {
  SetID(fontOrigin.GetID());
}

void FontAlias::ClearFont() {
  SetID(nullptr);
}

FontMeasurements::FontMeasurements() {
  Clear();
}

void FontMeasurements::Clear() {
  ascent = 1;
  descent = 1;
  aveCharWidth = 1;
  spaceWidth = 1;
  sizeZoomed = 2;
}

Style::Style() : FontSpecification() {
  Clear(ColourDesired(0, 0, 0), ColourDesired(0xff, 0xff, 0xff), Platform::DefaultFontSize() * 100, nullptr, 1, 400,
        false, false, false, caseMixed, true, true, false);
}

Style::Style(const Style &source) : FontSpecification(), FontMeasurements() {
  Clear(ColourDesired(0, 0, 0), ColourDesired(0xff, 0xff, 0xff), 0, nullptr, 0, 400, false, false, false, caseMixed,
        true, true, false);
  fore = source.fore;
  back = source.back;
  characterSet = source.characterSet;
  weight = source.weight;
  italic = source.italic;
  size = source.size;
  eolFilled = source.eolFilled;
  underline = source.underline;
  caseForce = source.caseForce;
  visible = source.visible;
  changeable = source.changeable;
  hotspot = source.hotspot;
}

Style &Style::operator=(const Style &source) {
  if (this == &source)
    return *this;
  Clear(ColourDesired(0, 0, 0), ColourDesired(0xff, 0xff, 0xff), 0, nullptr, 0, 400, false, false, false, caseMixed,
        true, true, false);
  fore = source.fore;
  back = source.back;
  characterSet = source.characterSet;
  weight = source.weight;
  italic = source.italic;
  size = source.size;
  eolFilled = source.eolFilled;
  underline = source.underline;
  caseForce = source.caseForce;
  visible = source.visible;
  changeable = source.changeable;
  hotspot = source.hotspot;
  return *this;
}

void Style::Clear(ColourDesired fore_, ColourDesired back_, int size_, const char *fontName_, int characterSet_,
                  int weight_, bool italic_, bool eolFilled_, bool underline_, ecaseForced caseForce_, bool visible_,
                  bool changeable_, bool hotspot_) {
  fore = fore_;
  back = back_;
  characterSet = characterSet_;
  weight = weight_;
  italic = italic_;
  size = size_;
  fontName = fontName_;
  eolFilled = eolFilled_;
  underline = underline_;
  caseForce = caseForce_;
  visible = visible_;
  changeable = changeable_;
  hotspot = hotspot_;
  font.ClearFont();
  FontMeasurements::Clear();
}

void Style::ClearTo(const Style &source) {
  Clear(source.fore, source.back, source.size, source.fontName, source.characterSet, source.weight, source.italic,
        source.eolFilled, source.underline, source.caseForce, source.visible, source.changeable, source.hotspot);
}

void Style::Copy(Font &font_, const FontMeasurements &fm_) {
  font.MakeAlias(font_);
  ascent = fm_.ascent;
  descent = fm_.descent;
  aveCharWidth = fm_.aveCharWidth;
  spaceWidth = fm_.spaceWidth;
  sizeZoomed = fm_.sizeZoomed;
}
