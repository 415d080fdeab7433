// The platform layer on cairo, Pango and GTK 3: shared fonts, the drawing
// surface and text measuring in single-byte, UTF-8 and DBCS encodings.
#ifndef JARNEL_PLATGTK_H
#define JARNEL_PLATGTK_H

#include <cairo.h>
#include <glib.h>
#include <gtk/gtk.h>
#include <pango/pango.h>

#include <string>

#include "CaseFolder.h"
#include "Surface.h"
#include "Window.h"

// Installs the font factory, the surface allocator and the window
// operations of this platform; Platform_Finalise removes them.
void Platform_Initialise();
void Platform_Finalise();

// The window operations on GTK widgets that Platform_Initialise installs.
WindowOperations &GtkWindowOperations();

// Where a pop-up of the given size shows at pt so that it stays on a screen
// of the given size.
Point PlacePopUp(Point pt, int width, int height, int screenWidth, int screenHeight);

// The source encoding name of a character set; empty when none is known.
const char *CharacterSetID(int characterSet);

// Latin-1 bytes as UTF-8.
std::string UTF8FromLatin1(const char *s, int len);

// A character-set conversion handle; closed when it holds (GIConv)-1.
class Converter {
  GIConv iconvh = reinterpret_cast<GIConv>(-1);

public:
  Converter() = default;
  Converter(const char *charSetDestination, const char *charSetSource, bool transliterations) {
    Open(charSetDestination, charSetSource, transliterations);
  }
  Converter(const Converter &) = delete;
  Converter &operator=(const Converter &) = delete;
  ~Converter() { Close(); }
  bool Opened() const { return iconvh != reinterpret_cast<GIConv>(-1); }
  void Open(const char *charSetDestination, const char *charSetSource, bool transliterations);
  void Close();
  // Converts in place like g_iconv; (gsize)-1 on error or when closed.
  gsize Convert(char **src, gsize *srcleft, char **dst, gsize *dstleft) const;
};

// The shared record behind a font handle.
struct FontRecord {
  float widths[128] = {};
  int widthsEncoding = 0;
  int ascent = 0;
  PangoFontDescription *description = nullptr;
  int charSet = -1;
};

// One entry of the process-wide font cache.
class FontCached {
  FontCached *next = nullptr;
  int users = 1;
  float size;
  int weight;
  bool italic;
  int charSet;
  char faceName[300];
  int hash;
  FontRecord *record;

  static FontCached *first;
  explicit FontCached(const FontParameters &fp);
  bool SameAs(const FontParameters &fp) const;
  void Release();
  static FontRecord *CreateNewFont(const FontParameters &fp);

public:
  static int HashFont(const FontParameters &fp);
  static FontID FindOrCreate(const FontParameters &fp);
  static void ReleaseId(FontID fid);
  // Number of users of the entry holding fid; 0 when no entry holds it.
  static int UsersOf(FontID fid);
  static int Entries();
};

// Case folding of UTF-8 documents: single bytes through the table, longer
// pieces by Unicode case folding.
class CaseFolderUTF8 : public CaseFolderTable {
public:
  CaseFolderUTF8() { StandardASCII(); }
  size_t Fold(char *folded, size_t sizeFolded, const char *mixed, size_t lenMixed) override;
};

// Case folding of double-byte documents: multi-byte pieces are converted
// from the character set to UTF-8 and folded there.
class CaseFolderDBCS : public CaseFolderTable {
  const char *charSet;

public:
  explicit CaseFolderDBCS(const char *charSet_) : charSet(charSet_) { StandardASCII(); }
  size_t Fold(char *folded, size_t sizeFolded, const char *mixed, size_t lenMixed) override;
};

class SurfaceImpl : public Surface {
  int encoding = 0;
  cairo_t *context = nullptr;
  cairo_surface_t *psurf = nullptr;
  int x = 0;
  int y = 0;
  bool initialised = false;
  bool ownsContext = false;
  PangoContext *pcontext = nullptr;
  PangoLayout *layout = nullptr;
  Converter conv;
  int characterSet = -1;

  void SetConverter(int characterSet_);
  void DrawTextBase(PRectangle rc, Font &font_, XYPOSITION ybase, const char *s, int len, ColourDesired fore);
  void SetLayoutText(const FontRecord *record, const char *s, int len);

public:
  SurfaceImpl() = default;
  ~SurfaceImpl() override;

  enum {
    encSingleByte = 0,
    encUnicode = 1,
    encDBCS = 2
  };

  void Init(GtkWidget *wid);
  void Init(cairo_t *sid, GtkWidget *wid);
  void InitPixMap(int width, int height, Surface *surface_, GtkWidget *wid);
  void Init(void *wid) override { Init(static_cast<GtkWidget *>(wid)); }
  void Init(void *sid, void *wid) override { Init(static_cast<cairo_t *>(sid), static_cast<GtkWidget *>(wid)); }
  void InitPixMap(int width, int height, Surface *surface_, void *wid) override {
    InitPixMap(width, height, surface_, static_cast<GtkWidget *>(wid));
  }
  // A surface drawing into an image of its own, with no window.
  void InitImage(int width, int height);
  cairo_t *Context() const { return context; }
  cairo_surface_t *Pixmap() const { return psurf; }
  int Encoding() const { return encoding; }

  void Release() override;
  bool Initialised() override { return initialised; }
  void PenColour(ColourDesired fore) override;
  int LogPixelsY() override { return 72; }
  int DeviceHeightFont(int points) override;
  void MoveTo(int x_, int y_) override;
  void LineTo(int x_, int y_) override;
  void Polygon(Point *pts, int npts, ColourDesired fore, ColourDesired back) override;
  void RectangleDraw(PRectangle rc, ColourDesired fore, ColourDesired back) override;
  void FillRectangle(PRectangle rc, ColourDesired back) override;
  void FillRectangle(PRectangle rc, Surface &surfacePattern) override;
  void RoundedRectangle(PRectangle rc, ColourDesired fore, ColourDesired back) override;
  void AlphaRectangle(PRectangle rc, int cornerSize, ColourDesired fill, int alphaFill, ColourDesired outline,
                      int alphaOutline, int flags) override;
  void DrawRGBAImage(PRectangle rc, int width, int height, const unsigned char *pixelsImage) override;
  void Ellipse(PRectangle rc, ColourDesired fore, ColourDesired back) override;
  void Copy(PRectangle rc, Point from, Surface &surfaceSource) override;

  void DrawTextNoClip(PRectangle rc, Font &font_, XYPOSITION ybase, const char *s, int len, ColourDesired fore,
                      ColourDesired back) override;
  void DrawTextClipped(PRectangle rc, Font &font_, XYPOSITION ybase, const char *s, int len, ColourDesired fore,
                       ColourDesired back) override;
  void DrawTextTransparent(PRectangle rc, Font &font_, XYPOSITION ybase, const char *s, int len,
                           ColourDesired fore) override;
  void MeasureWidths(Font &font_, const char *s, int len, XYPOSITION *positions) override;
  XYPOSITION WidthText(Font &font_, const char *s, int len) override;
  XYPOSITION WidthChar(Font &font_, char ch) override;
  XYPOSITION Ascent(Font &font_) override;
  XYPOSITION Descent(Font &font_) override;
  XYPOSITION InternalLeading(Font &) override { return 0; }
  XYPOSITION ExternalLeading(Font &) override { return 0; }
  XYPOSITION Height(Font &font_) override { return Ascent(font_) + Descent(font_); }
  XYPOSITION AverageCharWidth(Font &font_) override { return WidthChar(font_, 'n'); }

  void SetClip(PRectangle rc) override;
  void FlushCachedState() override {}
  void SetUnicodeMode(bool unicodeMode_) override;
  void SetDBCSMode(int codePage) override;
};

#endif
