// The drawing and measuring interface that the platform layer implements:
// geometry, colours, fonts and surfaces.  Everything above it (images, view
// settings, line layout) measures and paints only through these classes.
#ifndef JARNEL_SURFACE_H
#define JARNEL_SURFACE_H

#include <cstddef>
#include <cstdint>

// Coordinates in pixels, fractional where the platform measures text in
// fractions; sums of many widths are kept in the wider accumulator so that
// rounding does not build up along a long line.
typedef float XYPOSITION;
typedef double XYACCUMULATOR;

class Point {
public:
  XYPOSITION x;
  XYPOSITION y;
  explicit Point(XYPOSITION x_ = 0, XYPOSITION y_ = 0) : x(x_), y(y_) {}
  // A point packed in a 32-bit word: x in the low 16 bits, y in the high
  // 16, both signed; bits above the 32 (a sign extension) are ignored.
  static Point FromLong(long lpoint) {
    const auto word = static_cast<std::int32_t>(static_cast<std::uint32_t>(lpoint & 0xFFFFFFFF));
    return Point(static_cast<XYPOSITION>(static_cast<std::int16_t>(word & 0xFFFF)),
                 static_cast<XYPOSITION>(word >> 16));
  }
};

// A rectangle from (left, top) to (right, bottom); Contains counts the
// edges as inside, and a rectangle without width or height is Empty.
class PRectangle {
public:
  XYPOSITION left;
  XYPOSITION top;
  XYPOSITION right;
  XYPOSITION bottom;

  explicit PRectangle(XYPOSITION left_ = 0, XYPOSITION top_ = 0, XYPOSITION right_ = 0, XYPOSITION bottom_ = 0)
      : left(left_), top(top_), right(right_), bottom(bottom_) {}
  bool operator==(const PRectangle &rc) const {
    return (rc.left == left) && (rc.right == right) && (rc.top == top) && (rc.bottom == bottom);
  }
  bool Contains(Point pt) const { return (pt.x >= left) && (pt.x <= right) && (pt.y >= top) && (pt.y <= bottom); }
  XYPOSITION Width() const { return right - left; }
  XYPOSITION Height() const { return bottom - top; }
  bool Empty() const { return (Height() <= 0) || (Width() <= 0); }
};

// A colour packed as red | green << 8 | blue << 16.
class ColourDesired {
  long co;

public:
  explicit ColourDesired(long lcol = 0) : co(lcol) {}
  ColourDesired(unsigned int red, unsigned int green, unsigned int blue) { Set(red, green, blue); }
  bool operator==(const ColourDesired &other) const { return co == other.co; }
  void Set(long lcol) { co = lcol; }
  void Set(unsigned int red, unsigned int green, unsigned int blue) { co = red | (green << 8) | (blue << 16); }
  // Parses an optional '#' and six hexadecimal digits RRGGBB; a digit that
  // is missing or not hexadecimal counts as 0.
  void Set(const char *val);
  long AsLong() const { return co; }
  unsigned int GetRed() const { return co & 0xff; }
  unsigned int GetGreen() const { return (co >> 8) & 0xff; }
  unsigned int GetBlue() const { return (co >> 16) & 0xff; }
};

// A request for a font.
struct FontParameters {
  const char *faceName;
  float size;
  int weight;
  bool italic;
  int extraFontFlag;
  int technology;
  int characterSet;

  FontParameters(const char *faceName_, float size_ = 10, int weight_ = 400, bool italic_ = false,
                 int extraFontFlag_ = 0, int technology_ = 0, int characterSet_ = 0)
      : faceName(faceName_), size(size_), weight(weight_), italic(italic_), extraFontFlag(extraFontFlag_),
        technology(technology_), characterSet(characterSet_) {}
};

// The platform layer's handle of a realised font; null when none is set.
typedef void *FontID;

// A platform font.  The platform layer installs the functions that realise
// and free font identifiers; aliases copy an identifier without owning it.
class Font {
protected:
  FontID fid = nullptr;

public:
  using Creator = FontID (*)(const FontParameters &fp);
  using Releaser = void (*)(FontID fid);
  static void SetFactory(Creator creator, Releaser releaser);

  Font() = default;
  Font(const Font &) = delete;
  Font &operator=(const Font &) = delete;
  virtual ~Font();
  virtual void Create(const FontParameters &fp);
  virtual void Release();
  FontID GetID() const { return fid; }
  void SetID(FontID fid_) { fid = fid_; }
};

// A drawing surface.  The platform layer supplies the implementation; a
// factory installed with SetAllocator makes new surfaces for the component.
class Surface {
public:
  Surface() = default;
  Surface(const Surface &) = delete;
  Surface &operator=(const Surface &) = delete;
  virtual ~Surface() = default;

  using Allocator = Surface *(*)(int technology);
  // Makes a surface with the installed allocator, or null when none is set.
  static Surface *Allocate(int technology);
  static void SetAllocator(Allocator allocator);

  // Binds the surface to a window, to a native drawing context of a window,
  // or to an off-screen picture compatible with another surface.  A surface
  // that draws nowhere keeps these empty.
  virtual void Init(void *) {}
  virtual void Init(void *, void *) {}
  virtual void InitPixMap(int, int, Surface *, void *) {}

  virtual void Release() = 0;
  virtual bool Initialised() = 0;
  virtual void PenColour(ColourDesired fore) = 0;
  virtual int LogPixelsY() = 0;
  virtual int DeviceHeightFont(int points) = 0;
  virtual void MoveTo(int x_, int y_) = 0;
  virtual void LineTo(int x_, int y_) = 0;
  virtual void Polygon(Point *pts, int npts, ColourDesired fore, ColourDesired back) = 0;
  virtual void RectangleDraw(PRectangle rc, ColourDesired fore, ColourDesired back) = 0;
  virtual void FillRectangle(PRectangle rc, ColourDesired back) = 0;
  virtual void FillRectangle(PRectangle rc, Surface &surfacePattern) = 0;
  virtual void RoundedRectangle(PRectangle rc, ColourDesired fore, ColourDesired back) = 0;
  virtual void AlphaRectangle(PRectangle rc, int cornerSize, ColourDesired fill, int alphaFill, ColourDesired outline,
                              int alphaOutline, int flags) = 0;
  virtual void DrawRGBAImage(PRectangle rc, int width, int height, const unsigned char *pixelsImage) = 0;
  virtual void Ellipse(PRectangle rc, ColourDesired fore, ColourDesired back) = 0;
  virtual void Copy(PRectangle rc, Point from, Surface &surfaceSource) = 0;

  virtual void DrawTextNoClip(PRectangle rc, Font &font_, XYPOSITION ybase, const char *s, int len, ColourDesired fore,
                              ColourDesired back) = 0;
  virtual void DrawTextClipped(PRectangle rc, Font &font_, XYPOSITION ybase, const char *s, int len, ColourDesired fore,
                               ColourDesired back) = 0;
  virtual void DrawTextTransparent(PRectangle rc, Font &font_, XYPOSITION ybase, const char *s, int len,
                                   ColourDesired fore) = 0;
  // For each byte, the x of the right edge of the character it belongs to.
  virtual void MeasureWidths(Font &font_, const char *s, int len, XYPOSITION *positions) = 0;
  virtual XYPOSITION WidthText(Font &font_, const char *s, int len) = 0;
  virtual XYPOSITION WidthChar(Font &font_, char ch) = 0;
  virtual XYPOSITION Ascent(Font &font_) = 0;
  virtual XYPOSITION Descent(Font &font_) = 0;
  virtual XYPOSITION InternalLeading(Font &font_) = 0;
  virtual XYPOSITION ExternalLeading(Font &font_) = 0;
  virtual XYPOSITION Height(Font &font_) = 0;
  virtual XYPOSITION AverageCharWidth(Font &font_) = 0;

  virtual void SetClip(PRectangle rc) = 0;
  virtual void FlushCachedState() = 0;
  virtual void SetUnicodeMode(bool unicodeMode_) = 0;
  virtual void SetDBCSMode(int codePage) = 0;
};

#endif
