// The settings that decide how a document is drawn in one view, and the
// fonts realised for them.
#ifndef JARNEL_VIEWSTYLE_H
#define JARNEL_VIEWSTYLE_H

#include <cstddef>

#include "Indicator.h"
#include "LineMarker.h"
#include "Style.h"

// One margin: its type (style), width in pixels, the marker mask it
// shows, whether a click in it is reported (sensitive) instead of moving
// the caret, and the mouse pointer over it.
class MarginStyle {
public:
  int style;
  int width;
  int mask;
  bool sensitive;
  int cursor;
  MarginStyle() : style(0), width(0), mask(0), sensitive(false), cursor(7) {}
};

// Interns face names: equal names give the same pointer.
class FontNames {
  char **names;
  int size;
  int max;

public:
  FontNames();
  FontNames(const FontNames &) = delete;
  FontNames &operator=(const FontNames &) = delete;
  ~FontNames();
  void Clear();
  const char *Save(const char *name);
};

class FontRealised : public FontSpecification, public FontMeasurements {
  // Private so FontRealised objects can not be copied
  FontRealised(const FontRealised &);
  FontRealised &operator=(const FontRealised &);

public:
  Font font;
  FontRealised *frNext;
  explicit FontRealised(const FontSpecification &fs);
  virtual ~FontRealised();
  void Realise(Surface &surface, int zoomLevel, int technology);
  FontRealised *Find(const FontSpecification &fs);
  void FindMaxAscentDescent(unsigned int &maxAscent, unsigned int &maxDescent);
};

// Style numbers the view treats specially; they equal the public
// GtkJarnelStylesCommon values.
enum {
  JARNEL_STYLE_DEFAULT = 32,
  JARNEL_STYLE_LINENUMBER = 33,
  JARNEL_STYLE_CONTROLCHAR = 36,
  JARNEL_STYLE_CALLTIP = 38
};

class ViewStyle {
public:
  FontNames fontNames;
  FontRealised *frFirst;
  size_t stylesSize;
  Style *styles;
  enum {
    markerMax = 31,
    indicatorMax = 31
  };
  LineMarker markers[markerMax + 1];
  int largestMarkerHeight;
  Indicator indicators[indicatorMax + 1];
  int technology;
  unsigned int lineHeight;
  unsigned int maxAscent;
  unsigned int maxDescent;
  float aveCharWidth;
  float spaceWidth;
  bool selForeSet;
  ColourDesired selForeground;
  ColourDesired selAdditionalForeground;
  bool selBackgroundSet;
  ColourDesired selBackground;
  ColourDesired selAdditionalBackground;
  ColourDesired selBackground2;
  int selAlpha;
  int selAdditionalAlpha;
  bool selEOLFilled;
  bool whitespaceForegroundSet;
  ColourDesired whitespaceForeground;
  bool whitespaceBackgroundSet;
  ColourDesired whitespaceBackground;
  ColourDesired selbar;
  ColourDesired selbarlight;
  bool foldmarginColourSet;
  ColourDesired foldmarginColour;
  bool foldmarginHighlightColourSet;
  ColourDesired foldmarginHighlightColour;
  bool hotspotForegroundSet;
  ColourDesired hotspotForeground;
  bool hotspotBackgroundSet;
  ColourDesired hotspotBackground;
  bool hotspotUnderline;
  bool hotspotSingleLine;
  enum {
    margins = 5
  };
  int leftMarginWidth;
  int rightMarginWidth;
  int maskInLine;
  MarginStyle ms[margins];
  int fixedColumnWidth;
  int zoomLevel;
  int viewWhitespace;
  int whitespaceSize;
  int viewIndentationGuides;
  bool viewEOL;
  ColourDesired caretcolour;
  ColourDesired additionalCaretColour;
  bool showCaretLineBackground;
  ColourDesired caretLineBackground;
  int caretLineAlpha;
  ColourDesired edgecolour;
  int edgeState;
  int caretStyle;
  int caretWidth;
  bool someStylesProtected;
  bool someStylesForceCase;
  int extraFontFlag;
  int extraAscent;
  int extraDescent;
  int marginStyleOffset;
  int annotationVisible;
  int annotationStyleOffset;
  bool braceHighlightIndicatorSet;
  int braceHighlightIndicator;
  bool braceBadLightIndicatorSet;
  int braceBadLightIndicator;

  ViewStyle();
  ViewStyle(const ViewStyle &source);
  ViewStyle &operator=(const ViewStyle &) = delete;
  ~ViewStyle();
  void Init(size_t stylesSize_ = 64);
  void CreateFont(const FontSpecification &fs);
  void Refresh(Surface &surface);
  void AllocStyles(size_t sizeNew);
  void EnsureStyle(size_t index);
  void ResetDefaultStyle();
  void ClearStyles();
  void SetStyleFontName(int styleIndex, const char *name);
  bool ProtectionActive() const { return someStylesProtected; }
  bool ValidStyle(size_t styleIndex) const { return styleIndex < stylesSize; }
  // The tallest image among the image markers; 0 when there is none.
  void CalcLargestMarkerHeight();

private:
  void CalculateMarginWidthAndMask();
};

#endif
