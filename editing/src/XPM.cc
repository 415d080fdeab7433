#include "XPM.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// Images beyond this many pixels are refused as malformed: no marker or list
// icon comes near it, and it keeps a bad header from exhausting memory.
constexpr long maxPixels = 1L << 24;

const char *NextField(const char *s) {
  while (*s == ' ')
    s++;
  while (*s && *s != ' ')
    s++;
  while (*s == ' ')
    s++;
  return s;
}

// Length of a line of the lines form: up to its NUL or double quote.
size_t MeasureLength(const char *s) {
  size_t i = 0;
  while (s[i] && (s[i] != '\"'))
    i++;
  return i;
}

} // namespace

XPM::XPM(const char *textForm) {
  Init(textForm);
}

XPM::XPM(const char *const *linesForm) {
  Init(linesForm);
}

XPM::~XPM() {
  Clear();
}

ColourDesired XPM::ColourDesiredFromCode(int ch) const {
  const ColourDesired *colour = colourCodeTable[ch & 0xff];
  return colour ? *colour : ColourDesired(0);
}

ColourDesired XPM::ColourFromCode(int ch) const {
  return ColourDesiredFromCode(ch);
}

void XPM::FillRun(Surface *surface, int code, int startX, int y, int x) {
  if ((code != codeTransparent) && (startX != x) && colourCodeTable[code & 0xff]) {
    PRectangle rc(static_cast<XYPOSITION>(startX), static_cast<XYPOSITION>(y), static_cast<XYPOSITION>(x),
                  static_cast<XYPOSITION>(y + 1));
    surface->FillRectangle(rc, ColourFromCode(code));
  }
}

void XPM::Init(const char *textForm) {
  Clear();
  if (!textForm)
    return;
  // Test "/* X" first so that a short text is never read beyond its end.
  if (0 == std::strncmp(textForm, "/* X", 4)) {
    // A text that starts like the text form but is cut short or misspelt is
    // not an array of lines either: it gives no image.
    if (0 != std::strncmp(textForm, "/* XPM */", 9))
      return;
    const char **linesForm = LinesFormFromTextForm(textForm);
    if (linesForm) {
      Init(linesForm);
      delete[] linesForm;
    }
  } else {
    // It is already in the lines form.
    Init(reinterpret_cast<const char *const *>(textForm));
  }
}

void XPM::Init(const char *const *linesForm) {
  Clear();
  height = 1;
  width = 1;
  nColours = 1;
  data = nullptr;
  codeTransparent = ' ';
  codes = nullptr;
  colours = nullptr;
  lines = nullptr;
  if (!linesForm)
    return;

  const char *line0 = linesForm[0];
  const int widthRead = std::atoi(line0);
  line0 = NextField(line0);
  const int heightRead = std::atoi(line0);
  line0 = NextField(line0);
  const int coloursRead = std::atoi(line0);
  line0 = NextField(line0);
  if (std::atoi(line0) != 1)
    return; // only one character per pixel is supported
  if (widthRead < 0 || heightRead < 0 || coloursRead < 0 || coloursRead > 256 * 256 ||
      static_cast<long>(widthRead) * heightRead > maxPixels)
    return;
  width = widthRead;
  height = heightRead;
  nColours = coloursRead;

  codes = new char[nColours];
  colours = new ColourDesired[nColours];

  const int strings = 1 + height + nColours;
  lines = new char *[strings];
  size_t allocation = 0;
  for (int i = 0; i < strings; i++)
    allocation += MeasureLength(linesForm[i]) + 1;
  data = new char[allocation];
  char *nextBit = data;
  rowLengths.assign(height, 0);
  for (int j = 0; j < strings; j++) {
    lines[j] = nextBit;
    const size_t len = MeasureLength(linesForm[j]);
    std::memcpy(nextBit, linesForm[j], len);
    nextBit += len;
    *nextBit++ = '\0';
    if (j > nColours)
      rowLengths[j - nColours - 1] = static_cast<int>(len);
  }

  for (ColourDesired *&entry : colourCodeTable)
    entry = nullptr;

  for (int c = 0; c < nColours; c++) {
    const char *colourDef = linesForm[c + 1];
    const size_t lenDef = MeasureLength(colourDef);
    codes[c] = colourDef[0];
    if (lenDef >= 5 && colourDef[4] == '#') {
      colours[c].Set(colourDef + 4);
    } else {
      colours[c] = ColourDesired(0xffffff);
      codeTransparent = codes[c];
    }
    colourCodeTable[static_cast<unsigned char>(codes[c])] = &(colours[c]);
  }
}

void XPM::Clear() {
  delete[] data;
  data = nullptr;
  delete[] codes;
  codes = nullptr;
  delete[] colours;
  colours = nullptr;
  delete[] lines;
  lines = nullptr;
  rowLengths.clear();
  for (ColourDesired *&entry : colourCodeTable)
    entry = nullptr;
}

int XPM::CodeAt(int x, int y) const {
  if (!lines || x < 0 || y < 0 || x >= width || y >= height)
    return 0;
  // Rows shorter than the width are treated as ending in code 0.
  if (x >= rowLengths[y])
    return 0;
  return static_cast<unsigned char>(lines[y + nColours + 1][x]);
}

void XPM::Draw(Surface *surface, PRectangle &rc) {
  if (!IsValid())
    return;
  // Centre the pixmap
  const int startY = static_cast<int>(rc.top + (rc.Height() - height) / 2);
  const int startX = static_cast<int>(rc.left + (rc.Width() - width) / 2);
  for (int y = 0; y < height; y++) {
    int prevCode = 0;
    int xStartRun = 0;
    for (int x = 0; x < width; x++) {
      const int code = CodeAt(x, y);
      if (code != prevCode) {
        FillRun(surface, prevCode, startX + xStartRun, startY + y, startX + x);
        xStartRun = x;
        prevCode = code;
      }
    }
    FillRun(surface, prevCode, startX + xStartRun, startY + y, startX + width);
  }
}

void XPM::PixelAt(int x, int y, ColourDesired &colour, bool &transparent) const {
  if (!data || !codes || !colours || !lines || (x < 0) || (x >= width) || (y < 0) || (y >= height)) {
    colour = ColourDesired(0);
    transparent = true;
    return;
  }
  const int code = CodeAt(x, y);
  transparent = code == static_cast<unsigned char>(codeTransparent);
  if (transparent)
    colour = ColourDesired(0);
  else
    colour = ColourDesiredFromCode(code);
}

const char **XPM::LinesFormFromTextForm(const char *textForm) {
  // Build the lines form out of the text form
  const char **linesForm = nullptr;
  long countQuotes = 0;
  long strings = 1;
  long j = 0;
  const long lengthText = static_cast<long>(std::strlen(textForm));
  for (; countQuotes < (2 * strings) && textForm[j] != '\0'; j++) {
    if (textForm[j] == '\"') {
      if (countQuotes == 0) {
        // First field: width, height, number of colours, chars per pixel
        const char *line0 = textForm + j + 1;
        // Skip width
        line0 = NextField(line0);
        // Add 1 line for each pixel of height
        const long heightField = std::atol(line0);
        line0 = NextField(line0);
        // Add 1 line for each colour
        const long coloursField = std::atol(line0);
        // Every string needs at least two quotes in the text.
        if (heightField < 0 || coloursField < 0 || heightField > lengthText || coloursField > lengthText - heightField)
          return nullptr;
        strings += heightField + coloursField;
        linesForm = new (std::nothrow) const char *[strings];
        if (!linesForm)
          return nullptr;
      }
      if (countQuotes / 2 >= strings)
        break; // Bad height or number of colours!
      if ((countQuotes & 1) == 0)
        linesForm[countQuotes / 2] = textForm + j + 1;
      countQuotes++;
    }
  }
  if (countQuotes < 2 * strings) {
    // Malformed XPM: fewer strings than the height and colours ask for.
    // Text after the last string, if any, is not read.
    delete[] linesForm;
    linesForm = nullptr;
  }
  return linesForm;
}

// ---- XPMSet ----------------------------------------------------------------

XPMSet::~XPMSet() {
  Clear();
}

void XPMSet::Clear() {
  for (int i = 0; i < len; i++)
    delete set[i];
  delete[] set;
  set = nullptr;
  len = 0;
  maximum = 0;
  height = -1;
  width = -1;
}

void XPMSet::Add(int ident, const char *textForm) {
  // Invalidate cached dimensions
  height = -1;
  width = -1;

  // Replace if this id already present
  for (int i = 0; i < len; i++) {
    if (set[i]->GetId() == ident) {
      set[i]->Init(textForm);
      return;
    }
  }

  // Not present, so add to end
  XPM *pxpm = new XPM(textForm);
  pxpm->SetId(ident);
  if (len == maximum) {
    maximum += 64;
    XPM **setNew = new XPM *[maximum];
    for (int i = 0; i < len; i++)
      setNew[i] = set[i];
    delete[] set;
    set = setNew;
  }
  set[len] = pxpm;
  len++;
}

XPM *XPMSet::Get(int ident) {
  for (int i = 0; i < len; i++) {
    if (set[i]->GetId() == ident)
      return set[i];
  }
  return nullptr;
}

int XPMSet::GetHeight() {
  if (height < 0) {
    height = 0;
    for (int i = 0; i < len; i++) {
      if (height < set[i]->GetHeight())
        height = set[i]->GetHeight();
    }
  }
  return height;
}

int XPMSet::GetWidth() {
  if (width < 0) {
    width = 0;
    for (int i = 0; i < len; i++) {
      if (width < set[i]->GetWidth())
        width = set[i]->GetWidth();
    }
  }
  return width;
}

// ---- RGBA images -----------------------------------------------------------

RGBAImage::RGBAImage(int width_, int height_, const unsigned char *pixels_)
    : height(height_ > 0 ? height_ : 0), width(width_ > 0 ? width_ : 0) {
  if (pixels_)
    pixelBytes.assign(pixels_, pixels_ + CountBytes());
  else
    pixelBytes.resize(CountBytes());
}

RGBAImage::RGBAImage(const XPM &xpm) {
  height = xpm.GetHeight();
  width = xpm.GetWidth();
  pixelBytes.resize(CountBytes());
  for (int y = 0; y < height; y++) {
    for (int x = 0; x < width; x++) {
      ColourDesired colour;
      bool transparent = false;
      xpm.PixelAt(x, y, colour, transparent);
      SetPixel(x, y, colour, transparent ? 0 : 255);
    }
  }
}

void RGBAImage::SetPixel(int x, int y, ColourDesired colour, int alpha) {
  if (x < 0 || y < 0 || x >= width || y >= height)
    return;
  unsigned char *pixel = pixelBytes.data() + (y * width + x) * 4;
  pixel[0] = static_cast<unsigned char>(colour.GetRed());
  pixel[1] = static_cast<unsigned char>(colour.GetGreen());
  pixel[2] = static_cast<unsigned char>(colour.GetBlue());
  pixel[3] = static_cast<unsigned char>(alpha);
}

RGBAImageSet::~RGBAImageSet() {
  Clear();
}

void RGBAImageSet::Clear() {
  for (auto &entry : images)
    delete entry.second;
  images.clear();
  height = -1;
  width = -1;
}

void RGBAImageSet::Add(int ident, RGBAImage *image) {
  auto it = images.find(ident);
  if (it == images.end()) {
    images[ident] = image;
  } else {
    delete it->second;
    it->second = image;
  }
  height = -1;
  width = -1;
}

RGBAImage *RGBAImageSet::Get(int ident) {
  auto it = images.find(ident);
  return it == images.end() ? nullptr : it->second;
}

int RGBAImageSet::GetHeight() const {
  if (height < 0) {
    height = 0;
    for (const auto &entry : images)
      if (height < entry.second->GetHeight())
        height = entry.second->GetHeight();
  }
  return height;
}

int RGBAImageSet::GetWidth() const {
  if (width < 0) {
    width = 0;
    for (const auto &entry : images)
      if (width < entry.second->GetWidth())
        width = entry.second->GetWidth();
  }
  return width;
}
