// A surface with fixed metrics for tests: every character is 8 pixels wide
// at 10 points (scaled with the font size), ascent 12, descent 3, and the
// fill calls are recorded.
#ifndef JARNEL_TEST_SURFACE_H
#define JARNEL_TEST_SURFACE_H

#include <string>
#include <vector>

#include "Surface.h"

struct TestFont {
  std::string face;
  float size;
  int weight;
  bool italic;
};

inline FontID CreateTestFont(const FontParameters &fp) {
  return new TestFont{fp.faceName ? fp.faceName : "", fp.size, fp.weight, fp.italic};
}
inline void ReleaseTestFont(FontID fid) {
  delete static_cast<TestFont *>(fid);
}

class TestSurface : public Surface {
public:
  struct Fill {
    PRectangle rc;
    long colour;
  };
  std::vector<Fill> fills;
  bool unicode = false;
  int dbcsCodePage = 0;

  static void Install() {
    Font::SetFactory(CreateTestFont, ReleaseTestFont);
    Surface::SetAllocator([](int) -> Surface * { return new TestSurface(); });
  }

  static XYPOSITION CharWidth(Font &font_) {
    const TestFont *tf = static_cast<const TestFont *>(font_.GetID());
    return tf ? tf->size * 0.8f : 8.0f;
  }

  void Release() override {}
  bool Initialised() override { return true; }
  void PenColour(ColourDesired) override {}
  int LogPixelsY() override { return 72; }
  int DeviceHeightFont(int points) override { return (points * LogPixelsY() + 36) / 72; }
  void MoveTo(int, int) override {}
  void LineTo(int, int) override {}
  void Polygon(Point *, int, ColourDesired, ColourDesired) override {}
  void RectangleDraw(PRectangle, ColourDesired, ColourDesired) override {}
  void FillRectangle(PRectangle rc, ColourDesired back) override { fills.push_back({rc, back.AsLong()}); }
  void FillRectangle(PRectangle, Surface &) override {}
  void RoundedRectangle(PRectangle, ColourDesired, ColourDesired) override {}
  void AlphaRectangle(PRectangle, int, ColourDesired, int, ColourDesired, int, int) override {}
  void DrawRGBAImage(PRectangle, int, int, const unsigned char *) override {}
  void Ellipse(PRectangle, ColourDesired, ColourDesired) override {}
  void Copy(PRectangle, Point, Surface &) override {}
  void DrawTextNoClip(PRectangle, Font &, XYPOSITION, const char *, int, ColourDesired, ColourDesired) override {}
  void DrawTextClipped(PRectangle, Font &, XYPOSITION, const char *, int, ColourDesired, ColourDesired) override {}
  void DrawTextTransparent(PRectangle, Font &, XYPOSITION, const char *, int, ColourDesired) override {}
  void MeasureWidths(Font &font_, const char *s, int len, XYPOSITION *positions) override {
    const XYPOSITION w = CharWidth(font_);
    XYPOSITION x = 0;
    int i = 0;
    while (i < len) {
      int bytes = 1;
      const unsigned char ch = static_cast<unsigned char>(s[i]);
      if (unicode) {
        if (ch >= 0xF0)
          bytes = 4;
        else if (ch >= 0xE0)
          bytes = 3;
        else if (ch >= 0xC0)
          bytes = 2;
      } else if (dbcsCodePage && ch >= 0x81) {
        bytes = 2;
      }
      if (i + bytes > len)
        bytes = len - i;
      x += w;
      for (int b = 0; b < bytes; b++)
        positions[i + b] = x;
      i += bytes;
    }
  }
  XYPOSITION WidthText(Font &font_, const char *s, int len) override {
    std::vector<XYPOSITION> positions(len > 0 ? len : 1);
    if (len <= 0)
      return 0;
    MeasureWidths(font_, s, len, positions.data());
    return positions[len - 1];
  }
  XYPOSITION WidthChar(Font &font_, char) override { return CharWidth(font_); }
  XYPOSITION Ascent(Font &font_) override { return CharWidth(font_) * 1.5f; }
  XYPOSITION Descent(Font &font_) override { return CharWidth(font_) * 0.375f; }
  XYPOSITION InternalLeading(Font &) override { return 0; }
  XYPOSITION ExternalLeading(Font &) override { return 0; }
  XYPOSITION Height(Font &font_) override { return Ascent(font_) + Descent(font_); }
  XYPOSITION AverageCharWidth(Font &font_) override { return CharWidth(font_); }
  void SetClip(PRectangle) override {}
  void FlushCachedState() override {}
  void SetUnicodeMode(bool unicodeMode_) override { unicode = unicodeMode_; }
  void SetDBCSMode(int codePage) override { dbcsCodePage = codePage; }
};

#endif
