/*
 * Draws shapes, images and text with cairo and Pango, measures text, and keeps a process-wide list
 * of shared, use-counted font records. Platform_Initialise hands the font functions, the surface
 * allocator and the window operations to the Font, Surface and Window classes. A SurfaceImpl needs
 * one of its Init methods before it can draw, and its encoding set after that, because Init goes
 * through Release, which resets the encoding to single-byte. Text that is not in Unicode mode is
 * converted to UTF-8 before it reaches the surface's one Pango layout, which drawing and measuring
 * overwrite in turn. Font records are shared between surfaces, so their cached widths and ascent
 * are read and written under one mutex.
 */
#include "PlatGTK.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "Platform.h"

namespace {

// Guards the font cache list, the usage counts and the records' caches.
GMutex fontMutex;

// Holds fontMutex for the lifetime of a scope, so early returns unlock too. A GMutex is not
// recursive: code holding a FontLock must not call another function that takes one, such as
// FindOrCreate or UsersOf, or it deadlocks.
class FontLock {
public:
  FontLock() { g_mutex_lock(&fontMutex); }
  FontLock(const FontLock &) = delete;
  FontLock &operator=(const FontLock &) = delete;
  ~FontLock() { g_mutex_unlock(&fontMutex); }
};

// Pango measures in units of 1/1024 of a device unit. Keeping the divisor a double makes the
// divisions below keep their fraction.
constexpr double pangoUnits = PANGO_SCALE;

// The cast relies on the font's ID being a FontRecord pointer handed out by
// FontCached::FindOrCreate. The result is null when the font holds no ID, which callers check.
FontRecord *RecordOf(Font &font_) {
  return static_cast<FontRecord *>(font_.GetID());
}

const PangoFontDescription *DescriptionOf(Font &font_) {
  const FontRecord *record = RecordOf(font_);
  return record ? record->description : nullptr;
}

// Scales 0 to 255 colour components to cairo's 0.0 to 1.0. The source stays set on the context, so
// it also replaces a colour chosen earlier with PenColour.
void SetSourceColour(cairo_t *context, ColourDesired colour, double alpha = 1.0) {
  cairo_set_source_rgba(context, colour.GetRed() / 255.0, colour.GetGreen() / 255.0, colour.GetBlue() / 255.0, alpha);
}

// All len bytes through the converter; false on any conversion error.
bool ConvertToUtf8(const Converter &conv, const char *s, int len, std::string &out) {
  if (!conv.Opened())
    return false;
  // Three output bytes per input byte is the room allowed; a result that needs more makes the
  // conversion fail rather than overrun. The extra byte keeps the buffer non-empty when len is 0.
  std::vector<char> buffer(static_cast<size_t>(len) * 3 + 1);
  char *pin = const_cast<char *>(s);
  gsize inLeft = static_cast<gsize>(len);
  char *pout = buffer.data();
  gsize outLeft = buffer.size() - 1;
  // On failure out is left untouched, so callers can fill it by another route, such as
  // UTF8FromLatin1.
  if (conv.Convert(&pin, &inLeft, &pout, &outLeft) == static_cast<gsize>(-1))
    return false;
  // Convert has moved pout past the last byte written, so the distance from the start of the
  // buffer is the length of the result.
  out.assign(buffer.data(), static_cast<size_t>(pout - buffer.data()));
  return true;
}

// Walks the clusters of the first line of a layout.
class ClusterIterator {
  PangoLayoutIter *iter;
  PangoRectangle pos{};
  // Byte length of the laid-out text, reported as the index once the last cluster has been passed.
  int lenPositions;

public:
  bool finished = false;
  XYPOSITION positionStart = 0;
  XYPOSITION position = 0;
  XYPOSITION distance = 0;
  // Byte index in the layout's text just after the cluster that Next has passed; positionStart and
  // position are the x values at its two ends.
  int curIndex = 0;

  ClusterIterator(PangoLayout *layout, int len) : lenPositions(len) {
    iter = pango_layout_get_iter(layout);
    pango_layout_iter_get_cluster_extents(iter, nullptr, &pos);
  }
  ClusterIterator(const ClusterIterator &) = delete;
  ClusterIterator &operator=(const ClusterIterator &) = delete;
  ~ClusterIterator() { pango_layout_iter_free(iter); }

  // Steps over one cluster. The constructor already stands on the first cluster, so the end of the
  // current one is read as the start of the next; only the last cluster needs its own width. With
  // clusters at x 0 and 7, the second 5 wide, the first call gives position 7 and distance 7, the
  // second gives 12 and 5 and sets finished. The results are valid only after a call, so loops
  // call Next before reading them.
  void Next() {
    positionStart = position;
    if (pango_layout_iter_next_cluster(iter)) {
      pango_layout_iter_get_cluster_extents(iter, nullptr, &pos);
      position = static_cast<XYPOSITION>(pos.x / pangoUnits);
      curIndex = pango_layout_iter_get_index(iter);
    } else {
      finished = true;
      position = static_cast<XYPOSITION>((pos.x + pos.width) / pangoUnits);
      curIndex = lenPositions;
    }
    distance = position - positionStart;
  }
};

int UTF8Length(unsigned char ch) {
  if (ch < 0x80)
    return 1;
  if (ch < 0xE0)
    return 2;
  return 3;
}

Surface *AllocateSurface(int) {
  // The caller receives ownership of the new surface, which still needs an Init call. The int
  // argument is ignored.
  return new SurfaceImpl();
}

} // namespace

std::string UTF8FromLatin1(const char *s, int len) {
  std::string utf;
  // Two bytes per character is the worst case, so the appends below never reallocate.
  utf.reserve(static_cast<size_t>(len) * 2);
  for (int i = 0; i < len; i++) {
    const unsigned char uch = static_cast<unsigned char>(s[i]);
    if (uch < 0x80) {
      utf += static_cast<char>(uch);
    } else {
      // Latin-1 values equal their code points, so the upper half splits into two bytes: 0xE9
      // gives 0xC0 | 3 = 0xC3 and 0x80 | 0x29 = 0xA9.
      utf += static_cast<char>(0xC0 | (uch >> 6));
      utf += static_cast<char>(0x80 | (uch & 0x3f));
    }
  }
  return utf;
}

// ---- Character sets and converters ----

const char *CharacterSetID(int characterSet) {
  // The names are passed to g_iconv_open as the source encoding, so they must be spelled the way
  // iconv knows them.
  switch (characterSet) {
  case 1:
    return "ISO-8859-1";
  case 77:
    return "MACINTOSH";
  case 128:
    return "SHIFT-JIS";
  case 129:
    return "CP949";
  case 130:
    return "CP1361";
  case 134:
    return "CP936";
  case 136:
    return "BIG-5";
  case 161:
    return "ISO-8859-7";
  case 162:
    return "ISO-8859-9";
  case 177:
    return "ISO-8859-8";
  case 178:
    return "ISO-8859-6";
  case 186:
    return "ISO-8859-13";
  case 204:
    return "KOI8-R";
  case 222:
    return "ISO-8859-11";
  case 238:
    return "ISO-8859-2";
  case 255:
    return "ASCII";
  case 1000:
    return "ISO-8859-15";
  case 1251:
    return "CP1251";
  default:
    return "";
  }
}

void Converter::Open(const char *charSetDestination, const char *charSetSource, bool transliterations) {
  // Closing first lets one Converter be reopened for another character set without leaking the old
  // handle. An empty source name then leaves it closed, and Convert reports failure.
  Close();
  if (!*charSetSource)
    return;
  if (transliterations) {
    const std::string translit = std::string(charSetDestination) + "//TRANSLIT";
    iconvh = g_iconv_open(translit.c_str(), charSetSource);
  }
  // Reached with a closed handle when transliteration was not asked for, or when iconv refused the
  // //TRANSLIT form; the plain name is then tried.
  if (!Opened())
    iconvh = g_iconv_open(charSetDestination, charSetSource);
}

void Converter::Close() {
  if (Opened()) {
    g_iconv_close(iconvh);
    // The closed marker makes a second Close, or the destructor after an explicit Close, do
    // nothing.
    iconvh = reinterpret_cast<GIConv>(-1);
  }
}

gsize Converter::Convert(char **src, gsize *srcleft, char **dst, gsize *dstleft) const {
  if (!Opened())
    return static_cast<gsize>(-1);
  return g_iconv(iconvh, src, srcleft, dst, dstleft);
}

// ---- Case folding ----

namespace {

// Copies the case folding of UTF-8 text when it is shorter than the buffer.
size_t CopyFolded(char *folded, size_t sizeFolded, const std::string &utf8, bool &fitted) {
  gchar *mapped = g_utf8_casefold(utf8.data(), static_cast<gssize>(utf8.size()));
  const size_t lenMapped = std::strlen(mapped);
  // The text must be strictly shorter than the buffer; a folding of exactly sizeFolded bytes is
  // refused. The copy gets no terminating NUL, so callers must use the returned length.
  fitted = lenMapped < sizeFolded;
  if (fitted)
    std::memcpy(folded, mapped, lenMapped);
  g_free(mapped);
  return fitted ? lenMapped : 0;
}

} // namespace

size_t CaseFolderUTF8::Fold(char *folded, size_t sizeFolded, const char *mixed, size_t lenMixed) {
  // Single bytes go through the table directly, which avoids an allocation per character. The
  // UTF-8 path below may return a different length from lenMixed, and returns 0 when the folding
  // does not fit.
  if (lenMixed == 1 && sizeFolded > 0) {
    folded[0] = mapping[static_cast<unsigned char>(mixed[0])];
    return 1;
  }
  bool fitted = false;
  return CopyFolded(folded, sizeFolded, std::string(mixed, lenMixed), fitted);
}

size_t CaseFolderDBCS::Fold(char *folded, size_t sizeFolded, const char *mixed, size_t lenMixed) {
  if (lenMixed == 1 && sizeFolded > 0) {
    folded[0] = mapping[static_cast<unsigned char>(mixed[0])];
    return 1;
  }
  if (charSet && *charSet) {
    // Opened anew for each multi-byte piece, so the folder keeps no conversion state between
    // calls.
    const Converter conv("UTF-8", charSet, false);
    std::string utf;
    if (ConvertToUtf8(conv, mixed, static_cast<int>(lenMixed), utf) && !utf.empty()) {
      bool fitted = false;
      const size_t lenFolded = CopyFolded(folded, sizeFolded, utf, fitted);
      // The fitted flag is needed because a length of 0 alone would not tell a refused copy from
      // an empty folding.
      if (fitted)
        return lenFolded;
    }
  }
  // A piece that cannot be converted or does not fit folds to a single NUL byte.
  if (sizeFolded > 0)
    folded[0] = '\0';
  return 1;
}

// ---- Fonts ----

FontCached *FontCached::first = nullptr;

// A quick filter before SameAs, not an identity: sizes 10.0 and 10.4 both round to 10 and hash
// alike. For weight 400, face "Sans", character set 0, size 10 and no italic the value is (4 <<
// 12) ^ 83 ^ 10 = 16473. A field added to SameAs need not be hashed, but a field hashed here must
// also be compared there.
int FontCached::HashFont(const FontParameters &fp) {
  return ((fp.weight / 100) << 12) ^ static_cast<signed char>(fp.faceName[0]) ^ (fp.characterSet << 10) ^
         static_cast<int>(fp.size + 0.5f) ^ (fp.italic ? 0x20000000 : 0);
}

FontCached::FontCached(const FontParameters &fp)
    : size(fp.size), weight(fp.weight), italic(fp.italic), charSet(fp.characterSet), hash(HashFont(fp)),
      record(CreateNewFont(fp)) {
  g_strlcpy(faceName, fp.faceName, sizeof(faceName));
}

// Compares size exactly and the face name by case, so "sans" and "Sans" become separate entries.
bool FontCached::SameAs(const FontParameters &fp) const {
  return size == fp.size && weight == fp.weight && italic == fp.italic && charSet == fp.characterSet &&
         std::strcmp(faceName, fp.faceName) == 0;
}

// Frees the record that font handles point to, so it may run only once no user is left; ReleaseId
// calls it when the count reaches 0.
void FontCached::Release() {
  if (record) {
    if (record->description)
      pango_font_description_free(record->description);
    delete record;
  }
  record = nullptr;
}

FontRecord *FontCached::CreateNewFont(const FontParameters &fp) {
  auto record = std::make_unique<FontRecord>();
  PangoFontDescription *pfd = pango_font_description_new();
  if (pfd) {
    // A leading '!' is not part of the family name given to Pango. The cache key keeps it, so
    // "!Sans" and "Sans" get separate entries.
    pango_font_description_set_family(pfd, fp.faceName[0] == '!' ? fp.faceName + 1 : fp.faceName);
    // Pango takes the size in 1/1024 points, rounded here to the nearest unit: 10.5 becomes 10752.
    pango_font_description_set_size(pfd, static_cast<gint>(fp.size * PANGO_SCALE + 0.5f));
    pango_font_description_set_weight(pfd, static_cast<PangoWeight>(fp.weight));
    pango_font_description_set_style(pfd, fp.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    record->description = pfd;
    record->charSet = fp.characterSet;
  }
  // The caller takes ownership. The record is returned even when Pango gave no description, which
  // is why the users of a record test its description too.
  return record.release();
}

FontID FontCached::FindOrCreate(const FontParameters &fp) {
  PLATFORM_ASSERT(fp.faceName);
  // The lock covers both the search and the insertion, so two threads asking for the same font
  // cannot both add an entry.
  FontLock lock;
  const int hashFind = HashFont(fp);
  for (FontCached *cur = first; cur; cur = cur->next) {
    if (cur->hash == hashFind && cur->SameAs(fp)) {
      // Each successful call counts as one user and needs one matching ReleaseId. A new entry
      // starts with users at 1 for the same reason.
      cur->users++;
      return cur->record;
    }
  }
  auto *fc = new FontCached(fp);
  fc->next = first;
  first = fc;
  return fc->record;
}

void FontCached::ReleaseId(FontID fid) {
  FontLock lock;
  // Points at the link that leads to cur, either first or the previous entry's next, so the head
  // and inner entries are unlinked by the same assignment.
  FontCached **linkToThis = &first;
  for (FontCached *cur = first; cur; cur = cur->next) {
    if (cur->record == fid) {
      cur->users--;
      if (cur->users == 0) {
        *linkToThis = cur->next;
        cur->Release();
        delete cur;
      }
      // Must come before the step to cur->next, as cur may just have been deleted. An ID that no
      // entry holds runs off the end and changes nothing.
      return;
    }
    linkToThis = &cur->next;
  }
}

int FontCached::UsersOf(FontID fid) {
  FontLock lock;
  for (FontCached *cur = first; cur; cur = cur->next)
    if (cur->record == fid)
      return cur->users;
  return 0;
}

int FontCached::Entries() {
  FontLock lock;
  int count = 0;
  for (FontCached *cur = first; cur; cur = cur->next)
    count++;
  return count;
}

void Platform_Initialise() {
  Font::SetFactory(FontCached::FindOrCreate, FontCached::ReleaseId);
  Surface::SetAllocator(AllocateSurface);
  Window::SetOperations(&GtkWindowOperations());
}

void Platform_Finalise() {
  Font::SetFactory(nullptr, nullptr);
  Surface::SetAllocator(nullptr);
  Window::SetOperations(nullptr);
}

// ---- Surface ----

SurfaceImpl::~SurfaceImpl() {
  SurfaceImpl::Release();
}

void SurfaceImpl::Release() {
  // Returns the surface to its freshly constructed state. Pointers are cleared after each release,
  // so calling this again, or from an Init method on a new surface, does no harm.
  encoding = encSingleByte;
  if (context && ownsContext)
    cairo_destroy(context);
  ownsContext = false;
  context = nullptr;
  if (psurf)
    cairo_surface_destroy(psurf);
  psurf = nullptr;
  if (layout)
    g_object_unref(layout);
  layout = nullptr;
  if (pcontext)
    g_object_unref(pcontext);
  pcontext = nullptr;
  conv.Close();
  // Matches the converter just closed; a remembered character set here would make SetConverter
  // skip reopening it.
  characterSet = -1;
  x = 0;
  y = 0;
  initialised = false;
}

void SurfaceImpl::Init(GtkWidget *wid) {
  Release();
  PLATFORM_ASSERT(wid);
  GdkWindow *drawable = gtk_widget_get_window(wid);
  // A widget has no GdkWindow until it is realized. A 1 by 1 image then stands in, so that text
  // can still be measured on this surface.
  if (drawable) {
    context = gdk_cairo_create(drawable);
    PLATFORM_ASSERT(context);
  } else {
    psurf = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
    context = cairo_create(psurf);
  }
  pcontext = gtk_widget_create_pango_context(wid);
  PLATFORM_ASSERT(pcontext);
  layout = pango_layout_new(pcontext);
  PLATFORM_ASSERT(layout);
  ownsContext = true;
  initialised = true;
}

void SurfaceImpl::Init(cairo_t *sid, GtkWidget *wid) {
  PLATFORM_ASSERT(sid);
  Release();
  PLATFORM_ASSERT(wid);
  // Takes a reference of its own, so Release drops only that one and the caller's context lives
  // on.
  context = cairo_reference(sid);
  pcontext = gtk_widget_create_pango_context(wid);
  layout = pango_layout_new(pcontext);
  // Cairo's default line width is 2. With a width of 1, strokes placed on half-pixel coordinates
  // cover exactly one pixel.
  cairo_set_line_width(context, 1);
  ownsContext = true;
  initialised = true;
}

void SurfaceImpl::InitPixMap(int width, int height, Surface *surface_, GtkWidget *wid) {
  PLATFORM_ASSERT(surface_);
  Release();
  PLATFORM_ASSERT(wid);
  pcontext = gtk_widget_create_pango_context(wid);
  PLATFORM_ASSERT(pcontext);
  layout = pango_layout_new(pcontext);
  PLATFORM_ASSERT(layout);
  if (width > 0 && height > 0) {
    GdkWindow *window = gtk_widget_get_window(wid);
    // A surface similar to the window is cheaper to copy to it; without a window a plain image is
    // used. The alpha channel is present in both cases.
    psurf = window ? gdk_window_create_similar_surface(window, CAIRO_CONTENT_COLOR_ALPHA, width, height)
                   : cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  } else {
    psurf = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  }
  context = cairo_create(psurf);
  // Cairo clears a new surface to transparent; this fill makes the requested area opaque red until
  // something is drawn over it.
  cairo_rectangle(context, 0, 0, width, height);
  cairo_set_source_rgb(context, 1.0, 0, 0);
  cairo_fill(context);
  cairo_set_line_width(context, 1);
  ownsContext = true;
  initialised = true;
}

void SurfaceImpl::InitImage(int width, int height) {
  Release();
  // Sizes below 1 are raised to 1, so there is a pixel to draw on. The image starts out fully
  // transparent.
  psurf = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(width, 1), std::max(height, 1));
  context = cairo_create(psurf);
  pcontext = pango_cairo_create_context(context);
  layout = pango_layout_new(pcontext);
  cairo_set_line_width(context, 1);
  ownsContext = true;
  initialised = true;
}

// LineTo strokes with whatever source is current, and the other drawing methods replace it, so
// this must be called again after them and before drawing lines.
void SurfaceImpl::PenColour(ColourDesired fore) {
  if (context)
    SetSourceColour(context, fore);
}

int SurfaceImpl::DeviceHeightFont(int points) {
  const int logPix = LogPixelsY();
  // Adding half of logPix rounds to nearest. With LogPixelsY at 72 the result equals points: for
  // 10, (720 + 36) / 72 = 10.
  return (points * logPix + logPix / 2) / 72;
}

void SurfaceImpl::MoveTo(int x_, int y_) {
  x = x_;
  y = y_;
}

namespace {
int Sign(int v) {
  return (v > 0) - (v < 0);
}
} // namespace

// Draws from the current position and moves it to the end point, even without a context.
// Horizontal, vertical and 45 degree lines leave out the end pixel, so joined segments do not
// paint it twice, which would show with a translucent source.
void SurfaceImpl::LineTo(int x_, int y_) {
  if (context) {
    const int xDiff = x_ - x;
    const int xDelta = Sign(xDiff);
    const int yDiff = y_ - y;
    const int yDelta = Sign(yDiff);
    if (xDiff == 0 || yDiff == 0) {
      // Stepping back by the direction drops the end pixel. From (2,5) to (6,5), xEnd is 5, so
      // left is 2 and width 4: pixels 2 to 5. In reverse, xEnd is 3 and pixels 3 to 6 are filled.
      // The unmoving axis has a delta of 0 and gets a size of 1.
      const int xEnd = x_ - xDelta;
      const int left = std::min(x, xEnd);
      const int width = std::abs(x - xEnd) + 1;
      const int yEnd = y_ - yDelta;
      const int top = std::min(y, yEnd);
      const int height = std::abs(y - yEnd) + 1;
      cairo_rectangle(context, left, top, width, height);
      cairo_fill(context);
    } else if (std::abs(xDiff) == std::abs(yDiff)) {
      // Adding 0.5 puts the stroke through pixel centres.
      cairo_move_to(context, x + 0.5, y + 0.5);
      cairo_line_to(context, x_ + 0.5 - xDelta, y_ + 0.5 - yDelta);
      cairo_stroke(context);
    } else {
      cairo_move_to(context, x + 0.5, y + 0.5);
      cairo_line_to(context, x_ + 0.5, y_ + 0.5);
      cairo_stroke(context);
    }
  }
  x = x_;
  y = y_;
}

void SurfaceImpl::Polygon(Point *pts, int npts, ColourDesired fore, ColourDesired back) {
  if (!context || npts <= 0)
    return;
  SetSourceColour(context, back);
  cairo_move_to(context, pts[0].x + 0.5, pts[0].y + 0.5);
  for (int i = 1; i < npts; i++)
    cairo_line_to(context, pts[i].x + 0.5, pts[i].y + 0.5);
  cairo_close_path(context);
  // Keeps the path so the outline below strokes the same shape; the stroke then clears it.
  cairo_fill_preserve(context);
  SetSourceColour(context, fore);
  cairo_stroke(context);
}

void SurfaceImpl::RectangleDraw(PRectangle rc, ColourDesired fore, ColourDesired back) {
  if (!context)
    return;
  // The half-pixel inset and the size reduced by 1 keep a one-pixel outline inside rc: for 0 to 10
  // the stroke runs from 0.5 to 9.5.
  cairo_rectangle(context, rc.left + 0.5, rc.top + 0.5, rc.right - rc.left - 1, rc.bottom - rc.top - 1);
  SetSourceColour(context, back);
  cairo_fill_preserve(context);
  SetSourceColour(context, fore);
  cairo_stroke(context);
}

void SurfaceImpl::FillRectangle(PRectangle rc, ColourDesired back) {
  PenColour(back);
  if (context && rc.left < 32000) {
    // Horizontal edges are rounded so that neighbouring rectangles sharing a fractional edge, as
    // text runs do, meet on the same pixel without a gap or overlap. For 1.4 to 3.6 this fills 1
    // to 4. Vertical edges are used as given.
    const double left = std::round(rc.left);
    const double right = std::round(rc.right);
    cairo_rectangle(context, left, rc.top, right - left, rc.bottom - rc.top);
    cairo_fill(context);
  }
}

void SurfaceImpl::FillRectangle(PRectangle rc, Surface &surfacePattern) {
  auto &surfi = static_cast<SurfaceImpl &>(surfacePattern);
  // A source without a surface of its own has no pattern to copy, so the area is filled black.
  if (!surfi.psurf) {
    FillRectangle(rc, ColourDesired(0));
    return;
  }
  if (!context)
    return;
  const int widthPat = 8;
  const int heightPat = 8;
  for (int xTile = static_cast<int>(rc.left); xTile < rc.right; xTile += widthPat) {
    // The last tile is cut at the edge of rc: for 0 to 20 the tiles start at 0, 8 and 16 with
    // widths 8, 8 and 4.
    const int widthx = (xTile + widthPat > rc.right) ? static_cast<int>(rc.right) - xTile : widthPat;
    for (int yTile = static_cast<int>(rc.top); yTile < rc.bottom; yTile += heightPat) {
      const int heighty = (yTile + heightPat > rc.bottom) ? static_cast<int>(rc.bottom) - yTile : heightPat;
      // The pattern origin moves with each tile, so every tile starts at the pattern's top left
      // corner.
      cairo_set_source_surface(context, surfi.psurf, xTile, yTile);
      cairo_rectangle(context, xTile, yTile, widthx, heighty);
      cairo_fill(context);
    }
  }
}

void SurfaceImpl::RoundedRectangle(PRectangle rc, ColourDesired fore, ColourDesired back) {
  // Corners are cut by 2 on each side, which needs more than 4 in both directions to leave
  // straight edges between them; smaller shapes get square corners.
  if (rc.Width() > 4 && rc.Height() > 4) {
    Point pts[] = {
        Point(rc.left + 2, rc.top),     Point(rc.right - 2, rc.top),    Point(rc.right, rc.top + 2),
        Point(rc.right, rc.bottom - 2), Point(rc.right - 2, rc.bottom), Point(rc.left + 2, rc.bottom),
        Point(rc.left, rc.bottom - 2),  Point(rc.left, rc.top + 2),
    };
    Polygon(pts, static_cast<int>(std::size(pts)), fore, back);
  } else {
    RectangleDraw(rc, fore, back);
  }
}

namespace {
// Adds a closed path of four arcs, clockwise from the top right; cairo joins them with straight
// edges. The new sub-path prevents a line from an earlier current point to the first arc.
void PathRoundRectangle(cairo_t *context, double left, double top, double width, double height, double radius) {
  const double degrees = G_PI / 180.0;
  cairo_new_sub_path(context);
  cairo_arc(context, left + width - radius, top + radius, radius, -90 * degrees, 0 * degrees);
  cairo_arc(context, left + width - radius, top + height - radius, radius, 0 * degrees, 90 * degrees);
  cairo_arc(context, left + radius, top + height - radius, radius, 90 * degrees, 180 * degrees);
  cairo_arc(context, left + radius, top + radius, radius, 180 * degrees, 270 * degrees);
  cairo_close_path(context);
}
} // namespace

void SurfaceImpl::AlphaRectangle(PRectangle rc, int cornerSize, ColourDesired fill, int alphaFill,
                                 ColourDesired outline, int alphaOutline, int) {
  if (!context || rc.Width() <= 0)
    return;
  SetSourceColour(context, fill, alphaFill / 255.0);
  // The fill is inset by 1 and the outline by 0.5, so with a line width of 1 they do not overlap
  // and the two alphas do not mix along the edges. For 0 to 10 the fill covers pixels 1 to 8 and
  // the outline pixels 0 and 9.
  if (cornerSize > 0)
    PathRoundRectangle(context, rc.left + 1.0, rc.top + 1.0, rc.Width() - 2.0, rc.Height() - 2.0, cornerSize);
  else
    cairo_rectangle(context, rc.left + 1.0, rc.top + 1.0, rc.Width() - 2.0, rc.Height() - 2.0);
  cairo_fill(context);
  SetSourceColour(context, outline, alphaOutline / 255.0);
  if (cornerSize > 0)
    PathRoundRectangle(context, rc.left + 0.5, rc.top + 0.5, rc.Width() - 1, rc.Height() - 1, cornerSize);
  else
    cairo_rectangle(context, rc.left + 0.5, rc.top + 0.5, rc.Width() - 1, rc.Height() - 1);
  cairo_stroke(context);
}

void SurfaceImpl::DrawRGBAImage(PRectangle rc, int width, int height, const unsigned char *pixelsImage) {
  if (!context || width <= 0 || height <= 0)
    return;
  // A wider rc centres the image: width 20 for an image of 16 moves left by 2. A narrower rc does
  // not shrink or cut it; the image is drawn at full size from rc.left.
  if (rc.Width() > width)
    rc.left += (rc.Width() - width) / 2;
  rc.right = rc.left + width;
  if (rc.Height() > height)
    rc.top += (rc.Height() - height) / 2;
  rc.bottom = rc.top + height;

  const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
  std::vector<unsigned char> image(static_cast<size_t>(stride) * static_cast<size_t>(height));
  for (int iy = 0; iy < height; iy++) {
    for (int ix = 0; ix < width; ix++) {
      unsigned char *pixel = &image[static_cast<size_t>(iy * stride + ix * 4)];
      const unsigned char *source = pixelsImage + static_cast<size_t>((iy * width + ix) * 4);
      const unsigned char alpha = source[3];
      // Cairo expects colours multiplied by alpha, stored here in the order blue, green, red,
      // alpha, while the source is plain red, green, blue, alpha. A component of 200 at alpha 128
      // becomes 200 * 128 / 255 = 100.
      pixel[0] = static_cast<unsigned char>(source[2] * alpha / 255);
      pixel[1] = static_cast<unsigned char>(source[1] * alpha / 255);
      pixel[2] = static_cast<unsigned char>(source[0] * alpha / 255);
      pixel[3] = alpha;
    }
  }
  cairo_surface_t *psurfImage =
      cairo_image_surface_create_for_data(image.data(), CAIRO_FORMAT_ARGB32, width, height, stride);
  cairo_set_source_surface(context, psurfImage, rc.left, rc.top);
  cairo_rectangle(context, rc.left, rc.top, rc.Width(), rc.Height());
  cairo_fill(context);
  cairo_surface_destroy(psurfImage);
}

void SurfaceImpl::Ellipse(PRectangle rc, ColourDesired fore, ColourDesired back) {
  if (!context)
    return;
  const int height = static_cast<int>(rc.Height());
  const int width = static_cast<int>(rc.Width());
  // The radius is half the smaller side in whole numbers, so the shape is a circle centred in rc.
  cairo_arc(context, (rc.left + rc.right) / 2 + 0.5, (rc.top + rc.bottom) / 2 + 0.5, std::min(height, width) / 2, 0,
            2 * G_PI);
  SetSourceColour(context, back);
  cairo_fill_preserve(context);
  SetSourceColour(context, fore);
  cairo_stroke(context);
}

void SurfaceImpl::Copy(PRectangle rc, Point from, Surface &surfaceSource) {
  auto &source = static_cast<SurfaceImpl &>(surfaceSource);
  if (context && source.psurf) {
    // The offset places the source point from at the top left of rc. For rc.left 30 and from.x 10
    // the source surface is laid at x 20.
    cairo_set_source_surface(context, source.psurf, rc.left - from.x, rc.top - from.y);
    cairo_rectangle(context, rc.left, rc.top, rc.Width(), rc.Height());
    cairo_fill(context);
  }
}

void SurfaceImpl::SetClip(PRectangle rc) {
  if (!context)
    return;
  cairo_rectangle(context, rc.left, rc.top, rc.Width(), rc.Height());
  // Cairo intersects the new clip with the current one, so repeated calls can only narrow the
  // drawing area.
  cairo_clip(context);
}

void SurfaceImpl::SetUnicodeMode(bool unicodeMode_) {
  // Passing false changes nothing; a surface goes back to single-byte only through Release.
  if (unicodeMode_)
    encoding = encUnicode;
}

void SurfaceImpl::SetDBCSMode(int codePage) {
  // 65001 is the UTF-8 code page, which is left to SetUnicodeMode.
  if (codePage && codePage != 65001)
    encoding = encDBCS;
}

// ---- Text ----

void SurfaceImpl::SetConverter(int characterSet_) {
  if (characterSet != characterSet_) {
    // Remembered even if Open fails, so an unknown character set is not retried on each call. The
    // closed converter makes callers fall back to Latin-1.
    characterSet = characterSet_;
    conv.Open("UTF-8", CharacterSetID(characterSet_), false);
  }
}

void SurfaceImpl::SetLayoutText(const FontRecord *record, const char *s, int len) {
  if (encoding == encUnicode) {
    // Unicode text is already UTF-8 and goes to Pango without a copy on this side.
    pango_layout_set_text(layout, s, len);
    return;
  }
  SetConverter(record->charSet);
  std::string utf;
  if (!ConvertToUtf8(conv, s, len, utf))
    utf = UTF8FromLatin1(s, len);
  pango_layout_set_text(layout, utf.c_str(), static_cast<int>(utf.size()));
}

void SurfaceImpl::DrawTextBase(PRectangle rc, Font &font_, XYPOSITION ybase, const char *s, int len,
                               ColourDesired fore) {
  if (!context)
    return;
  SetSourceColour(context, fore);
  const FontRecord *record = RecordOf(font_);
  if (!record || !record->description || !layout)
    return;
  SetLayoutText(record, s, len);
  pango_layout_set_font_description(layout, record->description);
  // Brings the layout in line with the context's current transformation and target before its line
  // is fetched.
  pango_cairo_update_layout(context, layout);
  // Only the first line is drawn, as in measuring. The line belongs to the layout and must not be
  // freed here.
  PangoLayoutLine *pll = pango_layout_get_line_readonly(layout, 0);
  // Pango places a layout line by its baseline, so y is ybase rather than rc.top.
  cairo_move_to(context, rc.left, ybase);
  pango_cairo_show_layout_line(context, pll);
}

void SurfaceImpl::DrawTextNoClip(PRectangle rc, Font &font_, XYPOSITION ybase, const char *s, int len,
                                 ColourDesired fore, ColourDesired back) {
  FillRectangle(rc, back);
  DrawTextBase(rc, font_, ybase, s, len, fore);
}

void SurfaceImpl::DrawTextClipped(PRectangle rc, Font &font_, XYPOSITION ybase, const char *s, int len,
                                  ColourDesired fore, ColourDesired back) {
  FillRectangle(rc, back);
  DrawTextBase(rc, font_, ybase, s, len, fore);
}

void SurfaceImpl::DrawTextTransparent(PRectangle rc, Font &font_, XYPOSITION ybase, const char *s, int len,
                                      ColourDesired fore) {
  // Text made up only of spaces leaves no marks, so layout is skipped until some other character
  // is found.
  for (int i = 0; i < len; i++) {
    if (s[i] != ' ') {
      DrawTextBase(rc, font_, ybase, s, len, fore);
      return;
    }
  }
}

// Fills positions[i] with the x distance from the start of the text to the right end of the
// character holding byte i, so positions must have room for len values. Without a usable font each
// byte counts as 1 wide.
void SurfaceImpl::MeasureWidths(Font &font_, const char *s, int len, XYPOSITION *positions) {
  FontRecord *record = RecordOf(font_);
  if (!record || !record->description || !layout) {
    for (int i = 0; i < len; i++)
      positions[i] = static_cast<XYPOSITION>(i + 1);
    return;
  }
  const unsigned char firstByte = len > 0 ? static_cast<unsigned char>(s[0]) : 0;
  // Only single ASCII characters are cached, which is what the 128 entries of widths cover.
  const bool singleAscii = len == 1 && firstByte < 0x80;
  if (singleAscii) {
    FontLock lock;
    // A width of 0 means not measured yet. The cached widths belong to one encoding at a time, so
    // a different encoding counts as a miss.
    if (record->widthsEncoding == encoding && record->widths[firstByte] != 0) {
      positions[0] = record->widths[firstByte];
      return;
    }
  }
  pango_layout_set_font_description(layout, record->description);
  int i = 0;
  if (encoding == encUnicode) {
    pango_layout_set_text(layout, s, len);
    ClusterIterator iti(layout, len);
    while (!iti.finished) {
      iti.Next();
      const int places = iti.curIndex - i;
      // Spreads a cluster's width evenly over its bytes. For a 3-byte cluster from 0 to 9 the
      // positions are 3, 6 and 9, the last being exactly the cluster's end.
      for (int place = 0; place < places && i + place < len; place++)
        positions[i + place] = iti.position - iti.distance * static_cast<XYPOSITION>(places - 1 - place) / places;
      if (places > 0)
        i = iti.curIndex;
    }
  } else {
    bool measured = false;
    if (encoding == encDBCS) {
      SetConverter(record->charSet);
      std::string utf;
      if (ConvertToUtf8(conv, s, len, utf)) {
        // Used to find how many document bytes form one character: a prefix that converts to
        // exactly one 2-byte unit is a whole character.
        Converter convMeasure("UCS-2", CharacterSetID(characterSet), false);
        pango_layout_set_text(layout, utf.c_str(), static_cast<int>(utf.size()));
        ClusterIterator iti(layout, static_cast<int>(utf.size()));
        size_t u = 0;
        while (!iti.finished && i < len) {
          iti.Next();
          int places = 0;
          // Counts the characters in the cluster by stepping over the UTF-8 text from u, as the
          // cluster index is in UTF-8 bytes and not in document bytes.
          for (size_t v = u; v < static_cast<size_t>(iti.curIndex) && v < utf.size();
               v += static_cast<size_t>(UTF8Length(static_cast<unsigned char>(utf[v]))))
            places++;
          // k counts the characters still to come in the cluster, so the positions rise. Two
          // double-byte characters sharing a cluster from 0 to 20 give 10, 10, 20, 20: both bytes
          // of a character get the same end.
          for (int k = places - 1; k >= 0 && i < len; k--) {
            // Stays 1 when no prefix of up to 3 bytes converts, so i still advances and the loop
            // ends.
            int lenChar = 1;
            for (int n = 1; n <= 3 && i + n <= len; n++) {
              if (!convMeasure.Opened())
                break;
              char wcForm[2];
              char *pin = const_cast<char *>(s + i);
              gsize inLeft = static_cast<gsize>(n);
              char *pout = wcForm;
              gsize outLeft = sizeof(wcForm);
              if (convMeasure.Convert(&pin, &inLeft, &pout, &outLeft) != static_cast<gsize>(-1) && outLeft == 0) {
                lenChar = n;
                break;
              }
            }
            const XYPOSITION value = iti.position - iti.distance * static_cast<XYPOSITION>(k) / places;
            for (int b = 0; b < lenChar && i < len; b++)
              positions[i++] = value;
            if (u < utf.size())
              u += static_cast<size_t>(UTF8Length(static_cast<unsigned char>(utf[u])));
          }
        }
        // A failed conversion leaves this false, and the text is then measured one byte per
        // character below.
        measured = i > 0;
      }
    }
    if (!measured) {
      SetConverter(record->charSet);
      std::string utf;
      if (!ConvertToUtf8(conv, s, len, utf))
        utf = UTF8FromLatin1(s, len);
      pango_layout_set_text(layout, utf.c_str(), static_cast<int>(utf.size()));
      ClusterIterator iti(layout, static_cast<int>(utf.size()));
      i = 0;
      size_t u = 0;
      while (!iti.finished && i < len) {
        iti.Next();
        int places = 0;
        for (size_t v = u; v < static_cast<size_t>(iti.curIndex) && v < utf.size();
             v += static_cast<size_t>(UTF8Length(static_cast<unsigned char>(utf[v]))))
          places++;
        // Each character comes from one document byte here. A cluster of two letters from 0 to 10,
        // such as a ligature, gives 5 and 10.
        for (int k = 0; k < places && i + k < len; k++)
          positions[i + k] = iti.position - iti.distance * static_cast<XYPOSITION>(places - 1 - k) / places;
        i += places;
        u = static_cast<size_t>(iti.curIndex);
      }
    }
  }
  // Positions no cluster covered keep the last measured end so they never decrease.
  for (int j = std::max(i, 0); j < len; j++)
    positions[j] = j > 0 ? positions[j - 1] : 0;
  if (singleAscii) {
    // The lock was not held while Pango measured, so the encoding is checked again; another
    // surface may have switched the record in the meantime.
    FontLock lock;
    if (record->widthsEncoding != encoding) {
      record->widthsEncoding = encoding;
      // Widths measured in the previous encoding must go before the record is marked with the new
      // one and reused.
      std::fill(std::begin(record->widths), std::end(record->widths), 0.0f);
    }
    record->widths[firstByte] = positions[0];
  }
}

XYPOSITION SurfaceImpl::WidthText(Font &font_, const char *s, int len) {
  const FontRecord *record = RecordOf(font_);
  if (!record || !record->description || !layout)
    return 1;
  pango_layout_set_font_description(layout, record->description);
  SetLayoutText(record, s, len);
  PangoLayoutLine *pangoLine = pango_layout_get_line_readonly(layout, 0);
  PangoRectangle pos;
  // The logical extents are used, not the ink ones, so leading and trailing spaces count towards
  // the width.
  pango_layout_line_get_extents(pangoLine, nullptr, &pos);
  return static_cast<XYPOSITION>(pos.width / pangoUnits);
}

XYPOSITION SurfaceImpl::WidthChar(Font &font_, char ch) {
  if (DescriptionOf(font_))
    return WidthText(font_, &ch, 1);
  return 1;
}

XYPOSITION SurfaceImpl::Ascent(Font &font_) {
  FontRecord *record = RecordOf(font_);
  if (!record)
    return 1;
  FontLock lock;
  // 0 marks an ascent not measured yet. Once a non-zero value is stored, all surfaces sharing the
  // record get it, whichever of them measured it.
  if (record->ascent == 0 && record->description && pcontext) {
    PangoFontMetrics *metrics =
        pango_context_get_metrics(pcontext, record->description, pango_context_get_language(pcontext));
    record->ascent = static_cast<int>(pango_font_metrics_get_ascent(metrics) / pangoUnits);
    pango_font_metrics_unref(metrics);
  }
  // A zero ascent is reported as 1.
  return record->ascent == 0 ? 1 : static_cast<XYPOSITION>(record->ascent);
}

XYPOSITION SurfaceImpl::Descent(Font &font_) {
  const FontRecord *record = RecordOf(font_);
  if (!record)
    return 1;
  if (!record->description || !pcontext)
    return 0;
  // Measured on each call, unlike the ascent, so no lock is needed: only the record's description
  // is read. The fraction is dropped, so 3.7 gives 3.
  PangoFontMetrics *metrics =
      pango_context_get_metrics(pcontext, record->description, pango_context_get_language(pcontext));
  const int descent = static_cast<int>(pango_font_metrics_get_descent(metrics) / pangoUnits);
  pango_font_metrics_unref(metrics);
  return static_cast<XYPOSITION>(descent);
}
