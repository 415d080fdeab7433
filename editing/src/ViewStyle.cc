#include "ViewStyle.h"

#include <cstring>

#include "Platform.h"

FontNames::FontNames() : names(nullptr), size(8), max(0) {
  names = new char *[size];
}

FontNames::~FontNames() {
  Clear();
  delete[] names;
  names = nullptr;
}

void FontNames::Clear() {
  for (int i = 0; i < max; i++)
    delete[] names[i];
  max = 0;
}

const char *FontNames::Save(const char *name) {
  if (!name)
    return nullptr;
  for (int i = 0; i < max; i++) {
    if (std::strcmp(names[i], name) == 0)
      return names[i];
  }
  if (max >= size) {
    // Grow array
    const int sizeNew = size * 2;
    char **namesNew = new char *[sizeNew];
    for (int j = 0; j < max; j++)
      namesNew[j] = names[j];
    delete[] names;
    names = namesNew;
    size = sizeNew;
  }
  names[max] = new char[std::strlen(name) + 1];
  std::strcpy(names[max], name);
  max++;
  return names[max - 1];
}

FontRealised::FontRealised(const FontSpecification &fs) : frNext(nullptr) {
  static_cast<FontSpecification &>(*this) = fs;
}

FontRealised::~FontRealised() {
  font.Release();
  delete frNext;
  frNext = nullptr;
}

void FontRealised::Realise(Surface &surface, int zoomLevel, int technology) {
  PLATFORM_ASSERT(fontName);
  sizeZoomed = size + zoomLevel * 100;
  if (sizeZoomed <= 200) // Hangs if sizeZoomed <= 1
    sizeZoomed = 200;

  const float deviceHeight = static_cast<float>(surface.DeviceHeightFont(sizeZoomed));
  FontParameters fp(fontName, deviceHeight / 100, weight, italic, extraFontFlag, technology, characterSet);
  font.Create(fp);

  ascent = static_cast<unsigned int>(surface.Ascent(font));
  descent = static_cast<unsigned int>(surface.Descent(font));
  aveCharWidth = surface.AverageCharWidth(font);
  spaceWidth = surface.WidthChar(font, ' ');
  if (frNext)
    frNext->Realise(surface, zoomLevel, technology);
}

FontRealised *FontRealised::Find(const FontSpecification &fs) {
  if (!fs.fontName)
    return this;
  for (FontRealised *cur = this; cur; cur = cur->frNext) {
    if (cur->EqualTo(fs))
      return cur;
  }
  return nullptr;
}

void FontRealised::FindMaxAscentDescent(unsigned int &maxAscent, unsigned int &maxDescent) {
  for (FontRealised *cur = this; cur; cur = cur->frNext) {
    if (maxAscent < cur->ascent)
      maxAscent = cur->ascent;
    if (maxDescent < cur->descent)
      maxDescent = cur->descent;
  }
}

ViewStyle::ViewStyle() : frFirst(nullptr), stylesSize(0), styles(nullptr) {
  Init();
}

ViewStyle::ViewStyle(const ViewStyle &source) : frFirst(nullptr), stylesSize(0), styles(nullptr) {
  Init(source.stylesSize);
  for (unsigned int sty = 0; sty < source.stylesSize; sty++) {
    styles[sty] = source.styles[sty];
    // Can't just copy fontname as its lifetime is relative to its owning ViewStyle
    styles[sty].fontName = fontNames.Save(source.styles[sty].fontName);
  }
  // Assigning a marker resets it: a copy starts with default markers.
  for (int mrk = 0; mrk <= markerMax; mrk++)
    markers[mrk] = source.markers[mrk];
  CalcLargestMarkerHeight();
  for (int ind = 0; ind <= indicatorMax; ind++)
    indicators[ind] = source.indicators[ind];
  selForeSet = source.selForeSet;
  selForeground = source.selForeground;
  selAdditionalForeground = source.selAdditionalForeground;
  selBackgroundSet = source.selBackgroundSet;
  selBackground = source.selBackground;
  selAdditionalBackground = source.selAdditionalBackground;
  selBackground2 = source.selBackground2;
  selAlpha = source.selAlpha;
  selAdditionalAlpha = source.selAdditionalAlpha;
  selEOLFilled = source.selEOLFilled;

  whitespaceForegroundSet = source.whitespaceForegroundSet;
  whitespaceForeground = source.whitespaceForeground;
  whitespaceBackgroundSet = source.whitespaceBackgroundSet;
  whitespaceBackground = source.whitespaceBackground;
  selbar = source.selbar;
  selbarlight = source.selbarlight;
  foldmarginColourSet = source.foldmarginColourSet;
  foldmarginColour = source.foldmarginColour;
  foldmarginHighlightColourSet = source.foldmarginHighlightColourSet;
  foldmarginHighlightColour = source.foldmarginHighlightColour;

  hotspotForegroundSet = source.hotspotForegroundSet;
  hotspotForeground = source.hotspotForeground;
  hotspotBackgroundSet = source.hotspotBackgroundSet;
  hotspotBackground = source.hotspotBackground;
  hotspotUnderline = source.hotspotUnderline;
  hotspotSingleLine = source.hotspotSingleLine;

  leftMarginWidth = source.leftMarginWidth;
  rightMarginWidth = source.rightMarginWidth;
  for (int i = 0; i < margins; i++)
    ms[i] = source.ms[i];
  maskInLine = source.maskInLine;
  fixedColumnWidth = source.fixedColumnWidth;
  zoomLevel = source.zoomLevel;
  viewWhitespace = source.viewWhitespace;
  whitespaceSize = source.whitespaceSize;
  viewIndentationGuides = source.viewIndentationGuides;
  viewEOL = source.viewEOL;
  caretcolour = source.caretcolour;
  additionalCaretColour = source.additionalCaretColour;
  showCaretLineBackground = source.showCaretLineBackground;
  caretLineBackground = source.caretLineBackground;
  caretLineAlpha = source.caretLineAlpha;
  edgecolour = source.edgecolour;
  edgeState = source.edgeState;
  caretStyle = source.caretStyle;
  caretWidth = source.caretWidth;
  someStylesProtected = false;
  someStylesForceCase = false;
  extraFontFlag = source.extraFontFlag;
  extraAscent = source.extraAscent;
  extraDescent = source.extraDescent;
  marginStyleOffset = source.marginStyleOffset;
  annotationVisible = source.annotationVisible;
  annotationStyleOffset = source.annotationStyleOffset;
  braceHighlightIndicatorSet = source.braceHighlightIndicatorSet;
  braceHighlightIndicator = source.braceHighlightIndicator;
  braceBadLightIndicatorSet = source.braceBadLightIndicatorSet;
  braceBadLightIndicator = source.braceBadLightIndicator;
}

ViewStyle::~ViewStyle() {
  delete[] styles;
  styles = nullptr;
  delete frFirst;
  frFirst = nullptr;
}

void ViewStyle::Init(size_t stylesSize_) {
  delete frFirst;
  frFirst = nullptr;
  delete[] styles;
  stylesSize = 0;
  styles = nullptr;
  AllocStyles(stylesSize_);
  fontNames.Clear();
  ResetDefaultStyle();

  for (LineMarker &marker : markers)
    marker = LineMarker();
  largestMarkerHeight = 0;
  for (Indicator &indicator : indicators)
    indicator = Indicator();
  indicators[0].style = Indicator::styleSquiggle;
  indicators[0].under = false;
  indicators[0].fore = ColourDesired(0, 0x7f, 0);
  indicators[1].style = Indicator::styleTT;
  indicators[1].under = false;
  indicators[1].fore = ColourDesired(0, 0, 0xff);
  indicators[2].style = Indicator::stylePlain;
  indicators[2].under = false;
  indicators[2].fore = ColourDesired(0xff, 0, 0);

  technology = 0;
  lineHeight = 1;
  maxAscent = 1;
  maxDescent = 1;
  aveCharWidth = 8;
  spaceWidth = 8;

  selForeSet = false;
  selForeground = ColourDesired(0xff, 0, 0);
  selAdditionalForeground = ColourDesired(0xff, 0, 0);
  selBackgroundSet = true;
  selBackground = ColourDesired(0xc0, 0xc0, 0xc0);
  selAdditionalBackground = ColourDesired(0xd7, 0xd7, 0xd7);
  selBackground2 = ColourDesired(0xb0, 0xb0, 0xb0);
  selAlpha = 256;
  selAdditionalAlpha = 256;
  selEOLFilled = false;

  whitespaceForegroundSet = false;
  whitespaceForeground = ColourDesired(0, 0, 0);
  whitespaceBackgroundSet = false;
  whitespaceBackground = ColourDesired(0xff, 0xff, 0xff);
  selbar = Platform::Chrome();
  selbarlight = Platform::ChromeHighlight();
  styles[JARNEL_STYLE_LINENUMBER].fore = ColourDesired(0, 0, 0);
  styles[JARNEL_STYLE_LINENUMBER].back = Platform::Chrome();
  foldmarginColourSet = false;
  foldmarginColour = ColourDesired(0xff, 0, 0);
  foldmarginHighlightColourSet = false;
  foldmarginHighlightColour = ColourDesired(0xc0, 0xc0, 0xc0);
  hotspotForegroundSet = false;
  hotspotForeground = ColourDesired(0, 0, 0xff);
  hotspotBackgroundSet = false;
  hotspotBackground = ColourDesired(0xff, 0xff, 0xff);
  hotspotUnderline = true;
  hotspotSingleLine = true;

  leftMarginWidth = 1;
  rightMarginWidth = 1;
  for (MarginStyle &m : ms)
    m = MarginStyle();
  ms[0].style = 1; // line numbers
  ms[0].width = 0;
  ms[0].mask = 0;
  ms[1].style = 0;
  ms[1].width = 16;
  ms[1].mask = ~static_cast<int>(0xFE000000);
  ms[2].style = 0;
  ms[2].width = 0;
  ms[2].mask = 0;
  CalculateMarginWidthAndMask();
  zoomLevel = 0;
  viewWhitespace = 0;
  whitespaceSize = 1;
  viewIndentationGuides = 0;
  viewEOL = false;
  caretcolour = ColourDesired(0, 0, 0);
  additionalCaretColour = ColourDesired(0x7f, 0x7f, 0x7f);
  showCaretLineBackground = false;
  caretLineBackground = ColourDesired(0xff, 0xff, 0);
  caretLineAlpha = 256;
  edgecolour = ColourDesired(0xc0, 0xc0, 0xc0);
  edgeState = 0;
  caretStyle = 1;
  caretWidth = 1;
  someStylesProtected = false;
  someStylesForceCase = false;
  extraFontFlag = 0;
  extraAscent = 0;
  extraDescent = 0;
  marginStyleOffset = 0;
  annotationVisible = 0;
  annotationStyleOffset = 0;
  braceHighlightIndicatorSet = false;
  braceHighlightIndicator = 0;
  braceBadLightIndicatorSet = false;
  braceBadLightIndicator = 0;
}

void ViewStyle::CalcLargestMarkerHeight() {
  largestMarkerHeight = 0;
  for (const LineMarker &marker : markers)
    if (marker.ImageHeight() > largestMarkerHeight)
      largestMarkerHeight = marker.ImageHeight();
}

void ViewStyle::CalculateMarginWidthAndMask() {
  fixedColumnWidth = leftMarginWidth;
  maskInLine = 0xffffffff;
  for (const MarginStyle &m : ms) {
    fixedColumnWidth += m.width;
    if (m.width > 0)
      maskInLine &= ~m.mask;
  }
}

void ViewStyle::CreateFont(const FontSpecification &fs) {
  if (fs.fontName) {
    FontRealised *cur = frFirst;
    FontRealised *last = nullptr;
    for (; cur; cur = cur->frNext) {
      if (cur->EqualTo(fs))
        return;
      last = cur;
    }
    if (last)
      last->frNext = new FontRealised(fs);
    else
      frFirst = new FontRealised(fs);
  }
}

void ViewStyle::Refresh(Surface &surface) {
  delete frFirst;
  frFirst = nullptr;
  selbar = Platform::Chrome();
  selbarlight = Platform::ChromeHighlight();

  for (unsigned int i = 0; i < stylesSize; i++)
    styles[i].extraFontFlag = extraFontFlag;

  CreateFont(styles[JARNEL_STYLE_DEFAULT]);
  for (unsigned int j = 0; j < stylesSize; j++)
    CreateFont(styles[j]);

  if (frFirst)
    frFirst->Realise(surface, zoomLevel, technology);

  for (unsigned int k = 0; k < stylesSize; k++) {
    FontRealised *fr = frFirst ? frFirst->Find(styles[k]) : nullptr;
    if (fr)
      styles[k].Copy(fr->font, *fr);
  }
  maxAscent = 1;
  maxDescent = 1;
  if (frFirst)
    frFirst->FindMaxAscentDescent(maxAscent, maxDescent);
  maxAscent += extraAscent;
  maxDescent += extraDescent;
  lineHeight = maxAscent + maxDescent;

  someStylesProtected = false;
  someStylesForceCase = false;
  for (unsigned int l = 0; l < stylesSize; l++) {
    if (styles[l].IsProtected())
      someStylesProtected = true;
    if (styles[l].caseForce != Style::caseMixed)
      someStylesForceCase = true;
  }

  aveCharWidth = styles[JARNEL_STYLE_DEFAULT].aveCharWidth;
  spaceWidth = styles[JARNEL_STYLE_DEFAULT].spaceWidth;

  CalculateMarginWidthAndMask();
}

void ViewStyle::AllocStyles(size_t sizeNew) {
  Style *stylesNew = new Style[sizeNew];
  size_t i = 0;
  for (; i < stylesSize && i < sizeNew; i++) {
    stylesNew[i] = styles[i];
    stylesNew[i].fontName = styles[i].fontName;
  }
  if (stylesSize > JARNEL_STYLE_DEFAULT) {
    for (; i < sizeNew; i++) {
      if (i != JARNEL_STYLE_DEFAULT)
        stylesNew[i].ClearTo(styles[JARNEL_STYLE_DEFAULT]);
    }
  }
  delete[] styles;
  styles = stylesNew;
  stylesSize = sizeNew;
}

void ViewStyle::EnsureStyle(size_t index) {
  if (index >= stylesSize) {
    size_t sizeNew = stylesSize * 2;
    if (sizeNew == 0)
      sizeNew = 64;
    while (sizeNew <= index)
      sizeNew *= 2;
    AllocStyles(sizeNew);
  }
}

void ViewStyle::ResetDefaultStyle() {
  styles[JARNEL_STYLE_DEFAULT].Clear(ColourDesired(0, 0, 0), ColourDesired(0xff, 0xff, 0xff),
                                     Platform::DefaultFontSize() * 100, fontNames.Save(Platform::DefaultFont()), 1, 400,
                                     false, false, false, Style::caseMixed, true, true, false);
}

void ViewStyle::ClearStyles() {
  // Reset all styles to be like the default style
  for (unsigned int i = 0; i < stylesSize; i++) {
    if (i != JARNEL_STYLE_DEFAULT)
      styles[i].ClearTo(styles[JARNEL_STYLE_DEFAULT]);
  }
  styles[JARNEL_STYLE_LINENUMBER].back = Platform::Chrome();

  // Set call tip fore/back to match the values previously set for call tips
  styles[JARNEL_STYLE_CALLTIP].back = ColourDesired(0xff, 0xff, 0xff);
  styles[JARNEL_STYLE_CALLTIP].fore = ColourDesired(0x80, 0x80, 0x80);
}

void ViewStyle::SetStyleFontName(int styleIndex, const char *name) {
  styles[styleIndex].fontName = fontNames.Save(name);
}
