// The cairo and Pango platform layer, measured and drawn on image surfaces.
#include <gtest/gtest.h>

#include <pango/pangocairo.h>

#include <cstring>
#include <string>
#include <vector>

#include "Indicator.h"
#include "LineMarker.h"
#include "PlatGTK.h"

namespace {

// Fonts and surfaces are locals of the test bodies, so they are gone before TearDown calls
// Platform_Finalise. The static helpers get a width from Pango directly and read pixels straight
// from the image.
class PlatformTest : public ::testing::Test {
protected:
  void SetUp() override { Platform_Initialise(); }
  void TearDown() override { Platform_Finalise(); }

  // The logical width in pixels of UTF-8 text laid out by Pango itself.
  static double PangoWidth(const char *face, float size, const std::string &utf8) {
    // The small image only supplies a cairo context; nothing is drawn, so its size does not limit
    // the text measured.
    cairo_surface_t *image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 10, 10);
    cairo_t *cr = cairo_create(image);
    PangoContext *pc = pango_cairo_create_context(cr);
    PangoLayout *layout = pango_layout_new(pc);
    PangoFontDescription *pfd = pango_font_description_new();
    pango_font_description_set_family(pfd, face);
    // Pango takes sizes in units of 1/1024 point, so 12.0 becomes 12288; the 0.5 rounds, because
    // the cast truncates.
    pango_font_description_set_size(pfd, static_cast<gint>(size * PANGO_SCALE + 0.5f));
    pango_layout_set_font_description(layout, pfd);
    pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.size()));
    PangoRectangle logical;
    pango_layout_line_get_extents(pango_layout_get_line_readonly(layout, 0), nullptr, &logical);
    pango_font_description_free(pfd);
    g_object_unref(layout);
    g_object_unref(pc);
    cairo_destroy(cr);
    cairo_surface_destroy(image);
    return logical.width / static_cast<double>(PANGO_SCALE);
  }

  // Returns the raw 32-bit ARGB value, alpha in the top byte and colours premultiplied, so 0 is a
  // fully transparent pixel. The coordinates are not checked and must lie inside the image.
  static uint32_t PixelAt(SurfaceImpl &surface, int px, int py) {
    cairo_surface_t *image = surface.Pixmap();
    // cairo may hold back drawing; without the flush, the bytes read directly could be stale.
    cairo_surface_flush(image);
    const unsigned char *data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    uint32_t pixel;
    std::memcpy(&pixel, data + py * stride + px * 4, 4);
    return pixel;
  }

  // The columns come out in ascending order, so front() and back() give the extent. Callers must
  // assert that the result is not empty before using them.
  static std::vector<int> FilledColumns(SurfaceImpl &surface, int row, int width) {
    std::vector<int> columns;
    for (int px = 0; px < width; px++)
      if (PixelAt(surface, px, row) != 0)
        columns.push_back(px);
    return columns;
  }
};

TEST_F(PlatformTest, EqualFontRequestsShareOneEntry) {
  // The cache may already hold other fonts, so the end of the test compares with this count and
  // not with zero.
  const int entriesBefore = FontCached::Entries();
  Font a;
  Font b;
  a.Create(FontParameters("Monospace", 10.0f));
  b.Create(FontParameters("Monospace", 10.0f));
  ASSERT_NE(a.GetID(), nullptr);
  EXPECT_EQ(a.GetID(), b.GetID());
  EXPECT_EQ(FontCached::UsersOf(a.GetID()), 2);
  // Recreating with the same request keeps the count.
  b.Create(FontParameters("Monospace", 10.0f));
  EXPECT_EQ(FontCached::UsersOf(a.GetID()), 2);
  b.Release();
  EXPECT_EQ(FontCached::UsersOf(a.GetID()), 1);
  b.Release(); // a second release does nothing
  EXPECT_EQ(FontCached::UsersOf(a.GetID()), 1);
  a.Release();
  EXPECT_EQ(FontCached::Entries(), entriesBefore);
}

TEST_F(PlatformTest, DistinctRequestsAreDistinctEntries) {
  struct Case {
    FontParameters first;
    FontParameters second;
    bool shared;
  };
  const Case cases[] = {
      {FontParameters("!Sans", 10.0f), FontParameters("Sans", 10.0f), false},
      {FontParameters("Sans", 10.5f), FontParameters("Sans", 10.5f), true},
      {FontParameters("Sans", 10.0f, 400), FontParameters("Sans", 10.0f, 450), false},
      {FontParameters("Sans", 10.0f, 400, false), FontParameters("Sans", 10.0f, 400, true), false},
  };
  // Both fonts exist while their IDs are compared, so equal IDs mean a shared record and not
  // memory used again.
  for (const Case &c : cases) {
    Font a;
    Font b;
    a.Create(c.first);
    b.Create(c.second);
    EXPECT_EQ(a.GetID() == b.GetID(), c.shared) << c.first.faceName << " " << c.second.faceName;
  }
  // Weights 400 and 450 hash alike but got separate entries in the table above, so a lookup must
  // compare more than the hash.
  EXPECT_EQ(FontCached::HashFont(FontParameters("Sans", 10.0f, 400)),
            FontCached::HashFont(FontParameters("Sans", 10.0f, 450)));
  // The leading '!' is not part of the family.
  Font bang;
  bang.Create(FontParameters("!Sans", 10.0f));
  EXPECT_STREQ(pango_font_description_get_family(static_cast<FontRecord *>(bang.GetID())->description), "Sans");
}

TEST_F(PlatformTest, UTF8WidthsMatchPango) {
  SurfaceImpl surface;
  surface.InitImage(100, 20);
  surface.SetUnicodeMode(true);
  Font font;
  font.Create(FontParameters("DejaVu Sans", 12.0f));
  const std::string text = "a\xC3\xA9";
  XYPOSITION positions[3];
  surface.MeasureWidths(font, text.data(), 3, positions);
  const double widthA = PangoWidth("DejaVu Sans", 12.0f, "a");
  const double widthAll = PangoWidth("DejaVu Sans", 12.0f, text);
  EXPECT_NEAR(positions[0], widthA, 0.01);
  EXPECT_NEAR(positions[2], widthAll, 0.01);
  // The width of a multi-byte character is spread evenly over its bytes. If 'a' ended at 7 and the
  // text at 15, position 1 would be 15 - 8 / 2 = 11.
  EXPECT_NEAR(positions[1], positions[2] - (positions[2] - positions[0]) / 2, 0.01);
  EXPECT_NEAR(surface.WidthText(font, text.data(), 3), widthAll, 0.01);
}

// With no mode set, the surface reads one character per byte. Byte 0xE9 is e acute in Latin-1, so
// its width must equal that of the UTF-8 pair C3 A9.
TEST_F(PlatformTest, SingleByteTextIsReadAsLatin1) {
  SurfaceImpl surface;
  surface.InitImage(100, 20);
  Font font;
  font.Create(FontParameters("DejaVu Sans", 12.0f));
  const char text[] = "x\xE9y";
  XYPOSITION positions[3];
  surface.MeasureWidths(font, text, 3, positions);
  EXPECT_NEAR(positions[1], PangoWidth("DejaVu Sans", 12.0f, "x\xC3\xA9"), 0.01);
  EXPECT_NEAR(positions[2], PangoWidth("DejaVu Sans", 12.0f, "x\xC3\xA9y"), 0.01);
  EXPECT_STREQ(CharacterSetID(0), "");
  EXPECT_STREQ(CharacterSetID(128), "SHIFT-JIS");
}

TEST_F(PlatformTest, DBCSCharacterGivesOnePositionForBothBytes) {
  SurfaceImpl surface;
  surface.InitImage(100, 20);
  surface.SetDBCSMode(932);
  Font font;
  font.Create(FontParameters("DejaVu Sans", 12.0f, 400, false, 0, 0, 128));
  const char text[] = "a\x82\xA0"; // 'a' then HIRAGANA LETTER SMALL A in Shift-JIS
  XYPOSITION positions[3];
  surface.MeasureWidths(font, text, 3, positions);
  // Both bytes get the position of the character's end, unlike UTF-8 text, where the width is
  // divided among the bytes.
  EXPECT_EQ(positions[1], positions[2]);
  EXPECT_NEAR(positions[2], PangoWidth("DejaVu Sans", 12.0f, "a\xE3\x81\x81"), 0.01);
  EXPECT_NEAR(positions[0], PangoWidth("DejaVu Sans", 12.0f, "a"), 0.01);
}

TEST_F(PlatformTest, LoneCharacterWidthsAreCachedPerEncoding) {
  SurfaceImpl surface;
  surface.InitImage(100, 20);
  Font font;
  font.Create(FontParameters("DejaVu Sans", 11.0f));
  XYPOSITION first;
  XYPOSITION second;
  surface.MeasureWidths(font, "m", 1, &first);
  surface.MeasureWidths(font, "m", 1, &second);
  EXPECT_EQ(first, second);
  auto *record = static_cast<FontRecord *>(font.GetID());
  EXPECT_EQ(record->widths['m'], first);
  surface.SetUnicodeMode(true);
  // The record keeps widths for one encoding at a time. Measuring "n" in the new mode drops the
  // width of 'm', since the same byte may mean another character there; the dropped entry reads as
  // zero.
  surface.MeasureWidths(font, "n", 1, &second);
  EXPECT_EQ(record->widthsEncoding, SurfaceImpl::encUnicode);
  EXPECT_EQ(record->widths['m'], 0.0f);
  EXPECT_GT(record->widths['n'], 0.0f);
}

TEST_F(PlatformTest, FontsWithoutRecordMeasureOnePixelPerByte) {
  SurfaceImpl surface;
  surface.InitImage(10, 10);
  Font none;
  XYPOSITION positions[3];
  // Without a font record each byte advances one pixel, but WidthText gives 1 for the whole string
  // and not 3.
  surface.MeasureWidths(none, "abc", 3, positions);
  EXPECT_EQ(positions[2], 3.0f);
  EXPECT_EQ(surface.Ascent(none), 1.0f);
  EXPECT_EQ(surface.Descent(none), 1.0f);
  EXPECT_EQ(surface.WidthText(none, "abc", 3), 1.0f);
  Font font;
  font.Create(FontParameters("DejaVu Sans", 12.0f));
  EXPECT_GT(surface.Ascent(font), 5.0f);
  EXPECT_EQ(surface.Height(font), surface.Ascent(font) + surface.Descent(font));
}

TEST_F(PlatformTest, LinesExcludeTheirEndPixel) {
  struct Case {
    int x1;
    int x2;
    int firstColumn;
    int lastColumn;
  };
  // The start pixel is drawn and the end pixel is not, in both directions: 10 to 20 fills columns
  // 10 to 19, and 20 to 10 fills 11 to 20, ten pixels either way.
  const Case cases[] = {{10, 20, 10, 19}, {20, 10, 11, 20}};
  for (const Case &c : cases) {
    SurfaceImpl surface;
    surface.InitImage(32, 32);
    surface.PenColour(ColourDesired(255, 255, 255));
    surface.MoveTo(c.x1, 10);
    surface.LineTo(c.x2, 10);
    const std::vector<int> columns = FilledColumns(surface, 10, 32);
    ASSERT_FALSE(columns.empty());
    EXPECT_EQ(columns.front(), c.firstColumn);
    EXPECT_EQ(columns.back(), c.lastColumn);
    EXPECT_EQ(columns.size(), 10u);
    EXPECT_TRUE(FilledColumns(surface, 11, 32).empty());
  }
}

TEST_F(PlatformTest, FillRectangleRoundsItsSides) {
  SurfaceImpl surface;
  surface.InitImage(40, 4);
  // 10.5 rounds to 11 and 20.5 to 21; the right side is exclusive, so the last filled column is
  // 20.
  surface.FillRectangle(PRectangle(10.5f, 0, 20.5f, 4), ColourDesired(0, 0, 255));
  const std::vector<int> columns = FilledColumns(surface, 1, 40);
  ASSERT_FALSE(columns.empty());
  EXPECT_EQ(columns.front(), 11);
  EXPECT_EQ(columns.back(), 20);
  SurfaceImpl far;
  far.InitImage(40, 4);
  far.FillRectangle(PRectangle(32000, 0, 32010, 4), ColourDesired(0, 0, 255));
  EXPECT_TRUE(FilledColumns(far, 1, 40).empty());
}

TEST_F(PlatformTest, RGBAImagesAreCentredAndPremultiplied) {
  SurfaceImpl surface;
  surface.InitImage(10, 10);
  std::vector<unsigned char> pixels(4 * 4 * 4);
  for (size_t i = 0; i < pixels.size(); i += 4) {
    pixels[i] = 255;
    pixels[i + 3] = 128;
  }
  // The 4 by 4 image is centred in the 10 by 10 rectangle: (10 - 4) / 2 = 3, so it covers 3 to 6
  // both ways. Red becomes 255 * 128 / 255 = 128, or 0x80.
  surface.DrawRGBAImage(PRectangle(0, 0, 10, 10), 4, 4, pixels.data());
  EXPECT_EQ(PixelAt(surface, 2, 2), 0u);
  EXPECT_EQ(PixelAt(surface, 3, 3), 0x80800000u); // a 128, r 128 premultiplied
  EXPECT_EQ(PixelAt(surface, 6, 6), 0x80800000u);
  EXPECT_EQ(PixelAt(surface, 7, 7), 0u);
}

TEST_F(PlatformTest, TransparentSpacesDrawNothing) {
  SurfaceImpl surface;
  surface.InitImage(60, 20);
  Font font;
  font.Create(FontParameters("DejaVu Sans", 12.0f));
  surface.DrawTextTransparent(PRectangle(0, 0, 60, 20), font, 15, "   ", 3, ColourDesired(255, 255, 255));
  bool any = false;
  for (int py = 0; py < 20; py++)
    any = any || !FilledColumns(surface, py, 60).empty();
  EXPECT_FALSE(any);
  // any is still false here, so only pixels drawn by this call can turn it true.
  surface.DrawTextTransparent(PRectangle(0, 0, 60, 20), font, 15, " W ", 3, ColourDesired(255, 255, 255));
  for (int py = 0; py < 20; py++)
    any = any || !FilledColumns(surface, py, 60).empty();
  EXPECT_TRUE(any);
}

TEST_F(PlatformTest, EncodingSwitches) {
  SurfaceImpl surface;
  surface.InitImage(4, 4);
  surface.SetDBCSMode(65001);
  // Code page 0 ends double-byte mode, but SetUnicodeMode(false) below does not end Unicode mode;
  // it takes Release to bring the surface back to single-byte.
  surface.SetDBCSMode(0);
  EXPECT_EQ(surface.Encoding(), SurfaceImpl::encSingleByte);
  surface.SetUnicodeMode(true);
  surface.SetUnicodeMode(false);
  EXPECT_EQ(surface.Encoding(), SurfaceImpl::encUnicode);
  surface.Release();
  EXPECT_EQ(surface.Encoding(), SurfaceImpl::encSingleByte);
  EXPECT_FALSE(surface.Initialised());
  EXPECT_EQ(surface.DeviceHeightFont(10), 10);
}

} // namespace

namespace {

// The buffer is filled with 0x7f so that a folder reporting more bytes than it wrote shows up in
// the comparison. Only the returned length is kept, and a small size lets a test offer a tight
// buffer.
std::string FoldWith(CaseFolder &folder, const std::string &mixed, size_t size = 20) {
  std::string out(size, '\x7f');
  const size_t len = folder.Fold(out.data(), size, mixed.data(), mixed.size());
  out.resize(len);
  return out;
}

TEST(CaseFolderTest, UTF8Folding) {
  CaseFolderUTF8 folder;
  EXPECT_EQ(FoldWith(folder, "A"), "a");
  EXPECT_EQ(FoldWith(folder, "\xC3\x89"), "\xC3\xA9");
  EXPECT_EQ(FoldWith(folder, "\xC3\x9F"), "ss");  // sharp s folds to a longer form
  EXPECT_EQ(FoldWith(folder, "\xC3\x89", 2), ""); // no room for the folded text and more
  EXPECT_EQ(FoldWith(folder, "\xC3\x89", 3), "\xC3\xA9");
}

TEST(CaseFolderTest, DBCSFolding) {
  CaseFolderDBCS folder(CharacterSetID(128));
  EXPECT_EQ(FoldWith(folder, "Z"), "z");
  // Full-width capital A in Shift-JIS folds to the UTF-8 full-width small a.
  EXPECT_EQ(FoldWith(folder, "\x82\x60"), "\xEF\xBD\x81");
  CaseFolderDBCS unnamed(CharacterSetID(0));
  // The result is a single NUL byte of length 1. The sized constructor is needed because a "\0"
  // literal would be taken as an empty string.
  EXPECT_EQ(FoldWith(unnamed, "\x82\x60"), std::string(1, '\0'));
}

// The shapes share one surface but keep to separate columns: the box starts at 0, the full
// rectangle takes 16 to 19, the straight box 24 to 39 and the underline 44 to 55. A filled pixel
// in a gap, such as column 20 or 23, then shows a shape drawn too wide.
TEST_F(PlatformTest, MarkersAndIndicatorsLandOnTheirPixels) {
  SurfaceImpl surface;
  surface.InitImage(60, 20);
  Font font;
  font.Create(FontParameters("Monospace"));
  const uint32_t opaqueBlack = 0xff000000u;
  const uint32_t opaqueWhite = 0xffffffffu;

  // A box with a plus: white inside a black outline, the plus black.
  LineMarker box;
  box.symbol = LineMarker::symbolBoxPlus;
  box.fore = ColourDesired(255, 255, 255);
  box.back = ColourDesired(0, 0, 0);
  PRectangle rcBox(0, 0, 16, 16);
  box.Draw(&surface, rcBox, font, LineMarker::undefined, 0);
  EXPECT_EQ(PixelAt(surface, 8, 6), opaqueBlack); // vertical bar of the plus
  EXPECT_EQ(PixelAt(surface, 6, 8), opaqueBlack); // horizontal bar
  EXPECT_EQ(PixelAt(surface, 5, 5), opaqueWhite); // inside the box
  EXPECT_EQ(PixelAt(surface, 11, 11), opaqueWhite);
  EXPECT_EQ(PixelAt(surface, 1, 1), 0u); // outside the box

  // A full-rectangle marker fills its line rectangle with the back colour.
  LineMarker full;
  full.symbol = LineMarker::symbolFullRect;
  full.back = ColourDesired(0, 0xff, 0);
  PRectangle rcFull(16, 0, 20, 16);
  full.Draw(&surface, rcFull, font, LineMarker::undefined, 0);
  EXPECT_EQ(PixelAt(surface, 16, 0), 0xff00ff00u);
  EXPECT_EQ(PixelAt(surface, 19, 15), 0xff00ff00u);
  EXPECT_EQ(PixelAt(surface, 20, 8), 0u);

  // An opaque straight box indicator covers the range from the line's top.
  Indicator straight;
  straight.style = Indicator::styleStraightBox;
  straight.fore = ColourDesired(0, 0, 0xff);
  straight.fillAlpha = 255;
  straight.outlineAlpha = 255;
  straight.Draw(&surface, PRectangle(24, 12, 40, 15), PRectangle(0, 0, 60, 16));
  // Row 8 lies above the range rectangle, which starts at 12, so a filled pixel there shows that
  // the upper edge comes from the line rectangle.
  EXPECT_EQ(PixelAt(surface, 30, 8), 0xff0000ffu);
  EXPECT_EQ(PixelAt(surface, 24, 8), 0xff0000ffu);
  EXPECT_EQ(PixelAt(surface, 23, 8), 0u);
  EXPECT_EQ(PixelAt(surface, 30, 0), 0u);

  // A plain underline runs along ymid under the range only.
  Indicator plain;
  plain.fore = ColourDesired(0xff, 0, 0);
  plain.Draw(&surface, PRectangle(44, 12, 56, 15), PRectangle(0, 0, 60, 16));
  const std::vector<int> columns = FilledColumns(surface, 13, 60);
  ASSERT_FALSE(columns.empty());
  // Only the right end is checked, as the full rectangle marker also fills row 13 in columns 16 to
  // 19. Column 55 is the last because the right side, 56, is exclusive.
  EXPECT_EQ(columns.back(), 55);
  EXPECT_EQ(PixelAt(surface, 50, 13), 0xffff0000u);
  EXPECT_EQ(PixelAt(surface, 50, 12), 0u);
}

} // namespace
