// A surface with fixed metrics for tests: every character is 8 pixels wide
// at 10 points (scaled with the font size), ascent 12, descent 3; the fill
// calls are recorded, and every drawing call as text in draws.
#ifndef JARNEL_TEST_SURFACE_H
#define JARNEL_TEST_SURFACE_H

#include <cstdio>
#include <string>
#include <vector>

#include "Surface.h"

// This is what a FontID points to while the test factory is installed. The surface reads only the
// size; the other fields keep what was asked for.
struct TestFont {
  std::string face;
  float size;
  int weight;
  bool italic;
};

inline FontID CreateTestFont(const FontParameters &fp) {
  // A null face name becomes an empty string, because a std::string must not be built from null.
  // The object lives on the heap until ReleaseTestFont gets the same id.
  return new TestFont{fp.faceName ? fp.faceName : "", fp.size, fp.weight, fp.italic};
}
inline void ReleaseTestFont(FontID fid) {
  // The cast restores the real type so that the destructor of face runs; a null id does nothing.
  delete static_cast<TestFont *>(fid);
}

// All text metrics derive from CharWidth, so layout depends on font size alone: at 20 points a
// character is 16 wide, with ascent 24, descent 6 and height 30.
class TestSurface : public Surface {
public:
  // Keeps the numbers of a fill, so tests can compare them without parsing the text in draws.
  struct Fill {
    PRectangle rc;
    long colour;
  };
  std::vector<Fill> fills;
  // Grows in call order and is never cleared by the surface.
  std::vector<std::string> draws;
  // Takes precedence over dbcsCodePage when both are set.
  bool unicode = false;
  int dbcsCodePage = 0;

  // Call this before creating fonts or surfaces: CharWidth casts any non-null font id to TestFont,
  // so a font from another factory would be misread.
  static void Install() {
    Font::SetFactory(CreateTestFont, ReleaseTestFont);
    // Each request gets a new surface with empty records, whatever the argument; the caller owns
    // it.
    Surface::SetAllocator([](int) -> Surface * { return new TestSurface(); });
  }

  static XYPOSITION CharWidth(Font &font_) {
    const TestFont *tf = static_cast<const TestFont *>(font_.GetID());
    // A font without an id measures as if it were 10 points.
    return tf ? tf->size * 0.8f : 8.0f;
  }

  // A coordinate as drawn: whole numbers without a fraction.
  static std::string Num(XYPOSITION v) {
    char buffer[32];
    // 12 is written as "12" and 12.5 as "12.50". The value must fit an int, since converting a
    // larger one is undefined.
    if (v == static_cast<XYPOSITION>(static_cast<int>(v)))
      std::snprintf(buffer, sizeof(buffer), "%d", static_cast<int>(v));
    else
      std::snprintf(buffer, sizeof(buffer), "%.2f", static_cast<double>(v));
    return buffer;
  }
  static std::string Rect(PRectangle rc) {
    return Num(rc.left) + " " + Num(rc.top) + " " + Num(rc.right) + " " + Num(rc.bottom);
  }
  // A colour as six hexadecimal digits, red first.
  static std::string Colour(ColourDesired c) {
    // Six digits and the terminator need seven bytes.
    char buffer[8];
    std::snprintf(buffer, sizeof(buffer), "%02x%02x%02x", c.GetRed(), c.GetGreen(), c.GetBlue());
    return buffer;
  }

  // There is nothing to free, and the records remain readable after a release.
  void Release() override {}
  bool Initialised() override { return true; }
  void PenColour(ColourDesired fore) override { draws.push_back("Pen " + Colour(fore)); }
  int LogPixelsY() override { return 72; }
  // Adding 36, half of 72, rounds to the nearest pixel. At 72 pixels per inch a point is one
  // pixel: (10 * 72 + 36) / 72 = 10.
  int DeviceHeightFont(int points) override { return (points * LogPixelsY() + 36) / 72; }
  void MoveTo(int x_, int y_) override { draws.push_back("MoveTo " + std::to_string(x_) + " " + std::to_string(y_)); }
  void LineTo(int x_, int y_) override { draws.push_back("LineTo " + std::to_string(x_) + " " + std::to_string(y_)); }
  void Polygon(Point *pts, int npts, ColourDesired fore, ColourDesired back) override {
    std::string text = "Polygon " + Colour(fore) + " " + Colour(back);
    for (int i = 0; i < npts; i++)
      text += " " + Num(pts[i].x) + "," + Num(pts[i].y);
    draws.push_back(text);
  }
  void RectangleDraw(PRectangle rc, ColourDesired fore, ColourDesired back) override {
    draws.push_back("RectangleDraw " + Rect(rc) + " " + Colour(fore) + " " + Colour(back));
  }
  void FillRectangle(PRectangle rc, ColourDesired back) override {
    fills.push_back({rc, back.AsLong()});
    draws.push_back("FillRectangle " + Rect(rc) + " " + Colour(back));
  }
  // Filling from another surface is recorded neither in fills nor in draws.
  void FillRectangle(PRectangle, Surface &) override {}
  void RoundedRectangle(PRectangle rc, ColourDesired fore, ColourDesired back) override {
    draws.push_back("RoundedRectangle " + Rect(rc) + " " + Colour(fore) + " " + Colour(back));
  }
  void AlphaRectangle(PRectangle rc, int cornerSize, ColourDesired fill, int alphaFill, ColourDesired outline,
                      int alphaOutline, int) override {
    draws.push_back("AlphaRectangle " + Rect(rc) + " " + std::to_string(cornerSize) + " " + Colour(fill) + " " +
                    std::to_string(alphaFill) + " " + Colour(outline) + " " + std::to_string(alphaOutline));
  }
  // Only the target and the image size are recorded, not the pixels.
  void DrawRGBAImage(PRectangle rc, int width, int height, const unsigned char *) override {
    draws.push_back("DrawRGBAImage " + Rect(rc) + " " + std::to_string(width) + " " + std::to_string(height));
  }
  void Ellipse(PRectangle rc, ColourDesired fore, ColourDesired back) override {
    draws.push_back("Ellipse " + Rect(rc) + " " + Colour(fore) + " " + Colour(back));
  }
  void Copy(PRectangle rc, Point from, Surface &) override {
    draws.push_back("Copy " + Rect(rc) + " from " + Num(from.x) + "," + Num(from.y));
  }
  void DrawTextNoClip(PRectangle rc, Font &, XYPOSITION ybase, const char *s, int len, ColourDesired fore,
                      ColourDesired back) override {
    // Takes exactly len bytes, so s need not be terminated, but len must not be negative. The font
    // is not part of the record.
    draws.push_back("DrawTextNoClip " + Rect(rc) + " " + Num(ybase) + " " + std::string(s, static_cast<size_t>(len)) +
                    " " + Colour(fore) + " " + Colour(back));
  }
  void DrawTextClipped(PRectangle rc, Font &, XYPOSITION ybase, const char *s, int len, ColourDesired fore,
                       ColourDesired back) override {
    draws.push_back("DrawTextClipped " + Rect(rc) + " " + Num(ybase) + " " + std::string(s, static_cast<size_t>(len)) +
                    " " + Colour(fore) + " " + Colour(back));
  }
  void DrawTextTransparent(PRectangle rc, Font &, XYPOSITION ybase, const char *s, int len,
                           ColourDesired fore) override {
    draws.push_back("DrawTextTransparent " + Rect(rc) + " " + Num(ybase) + " " +
                    std::string(s, static_cast<size_t>(len)) + " " + Colour(fore));
  }
  // Gives each byte the right edge of the character it belongs to, so the bytes of one character
  // share a value. In Unicode mode at 10 points, "a", a two-byte character and "b" give 8, 16, 16,
  // 24.
  void MeasureWidths(Font &font_, const char *s, int len, XYPOSITION *positions) override {
    const XYPOSITION w = CharWidth(font_);
    XYPOSITION x = 0;
    int i = 0;
    while (i < len) {
      int bytes = 1;
      const unsigned char ch = static_cast<unsigned char>(s[i]);
      // The lead byte alone decides the length. ASCII and stray continuation bytes count as one
      // character each.
      if (unicode) {
        if (ch >= 0xF0)
          bytes = 4;
        else if (ch >= 0xE0)
          bytes = 3;
        else if (ch >= 0xC0)
          bytes = 2;
      } else if (dbcsCodePage && ch >= 0x81) {
        // With a code page set, any byte from 0x81 up starts a pair, whichever code page it is.
        bytes = 2;
      }
      // A character cut off by the end of the text is shortened to the bytes left, so nothing is
      // written past positions[len - 1].
      if (i + bytes > len)
        bytes = len - i;
      x += w;
      for (int b = 0; b < bytes; b++)
        positions[i + b] = x;
      i += bytes;
    }
  }
  XYPOSITION WidthText(Font &font_, const char *s, int len) override {
    // At least one element, so that a negative len is never turned into a huge size.
    std::vector<XYPOSITION> positions(len > 0 ? len : 1);
    if (len <= 0)
      return 0;
    MeasureWidths(font_, s, len, positions.data());
    // The edge stored for the last byte is the width of the whole text.
    return positions[len - 1];
  }
  XYPOSITION WidthChar(Font &font_, char) override { return CharWidth(font_); }
  XYPOSITION Ascent(Font &font_) override { return CharWidth(font_) * 1.5f; }
  XYPOSITION Descent(Font &font_) override { return CharWidth(font_) * 0.375f; }
  XYPOSITION InternalLeading(Font &) override { return 0; }
  XYPOSITION ExternalLeading(Font &) override { return 0; }
  XYPOSITION Height(Font &font_) override { return Ascent(font_) + Descent(font_); }
  XYPOSITION AverageCharWidth(Font &font_) override { return CharWidth(font_); }
  // Clipping has no effect: calls outside the clip are recorded in full.
  void SetClip(PRectangle) override {}
  void FlushCachedState() override {}
  void SetUnicodeMode(bool unicodeMode_) override { unicode = unicodeMode_; }
  void SetDBCSMode(int codePage) override { dbcsCodePage = codePage; }
};

#endif
