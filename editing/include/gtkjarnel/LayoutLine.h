// Laying out one document line: measuring its characters and dividing it
// into sub-lines that fit the wrap width.
#ifndef JARNEL_LAYOUTLINE_H
#define JARNEL_LAYOUTLINE_H

// Layout only reads these; the caller owns them.
class ContractionState;
class Document;
class LineLayout;
class PositionCache;
class Surface;
class ViewStyle;

// Values of the wrap settings layout reads: the wrap mode, the wrap-mark
// bits and the continuation indent mode.  They equal the values of the
// public GtkJarnelWrap, GtkJarnelWrapVisualFlag and GtkJarnelWrapIndentMode.
enum {
  JARNEL_WRAP_NONE = 0,
  JARNEL_WRAP_WORD = 1,
  JARNEL_WRAP_CHAR = 2
};
enum {
  JARNEL_WRAPVISUALFLAG_END = 1,
  JARNEL_WRAPVISUALFLAG_START = 2,
  JARNEL_WRAPVISUALFLAG_MARGIN = 4
};
enum {
  JARNEL_WRAPINDENT_FIXED = 0,
  JARNEL_WRAPINDENT_SAME = 1,
  JARNEL_WRAPINDENT_INDENT = 2
};

// The editor settings that layout reads.
struct LayoutSettings {
  int controlCharSymbol = 0;
  int longLineEdge = 0;
  int wrapState = JARNEL_WRAP_NONE;
  int wrapWidth = 0x7ffffff;
  int wrapVisualFlags = 0;
  int wrapVisualFlagsLocation = 0;
  int wrapVisualStartIndent = 0;
  int wrapIndentMode = JARNEL_WRAPINDENT_FIXED;
};

// Whether the byte at s (len bytes available) is invalid UTF-8; trailBytes
// carries the trail bytes still to skip of a sequence already checked.
bool BadUTF(const char *s, int len, int &trailBytes);

// The mnemonic of a control character, "BAD" for other values.
const char *ControlCharacterString(unsigned char ch);

// Brings ll to the level where positions and sub-lines are valid for line
// at width.
void LayoutLine(Document *pdoc, int line, Surface *surface, const ViewStyle &vstyle, LineLayout *ll, int width,
                PositionCache &posCache, const LayoutSettings &settings);

// Lays the line out at the wrap width and sets its height in the
// contraction state; whether the height changed.
bool WrapOneLine(Document *pdoc, int line, Surface *surface, const ViewStyle &vstyle, LineLayout *ll,
                 PositionCache &posCache, const LayoutSettings &settings, ContractionState &cs);

#endif
