// Images in the XPM format and the numbered sets of them that lists and
// markers use.
#ifndef JARNEL_XPM_H
#define JARNEL_XPM_H

#include <map>
#include <vector>

#include "Surface.h"

class XPM {
  int pid = -1;
  int height = 1;
  int width = 1;
  int nColours = 1;
  char *data = nullptr;
  char codeTransparent = ' ';
  char *codes = nullptr;
  ColourDesired *colours = nullptr;
  char **lines = nullptr;
  // The length of each row of pixels, which may be shorter than the width.
  std::vector<int> rowLengths;
  ColourDesired *colourCodeTable[256] = {};

public:
  explicit XPM(const char *textForm);
  explicit XPM(const char *const *linesForm);
  XPM(const XPM &) = delete;
  XPM &operator=(const XPM &) = delete;
  ~XPM();
  void Init(const char *textForm);
  void Init(const char *const *linesForm);
  void Clear();
  void Draw(Surface *surface, PRectangle &rc);
  // Whether the image was parsed; Draw draws nothing otherwise.
  bool IsValid() const { return data && codes && colours && lines; }
  // The code byte of a pixel; 0 outside the image or its rows.
  int CodeAt(int x, int y) const;
  void PixelAt(int x, int y, ColourDesired &colour, bool &transparent) const;
  int GetId() const { return pid; }
  void SetId(int pid_) { pid = pid_; }
  int GetHeight() const { return height; }
  int GetWidth() const { return width; }
  ColourDesired ColourDesiredFromCode(int ch) const;
  ColourDesired ColourFromCode(int ch) const;
  void FillRun(Surface *surface, int code, int startX, int y, int x);
  static const char **LinesFormFromTextForm(const char *textForm);
};

class XPMSet {
  XPM **set = nullptr;
  int len = 0;
  int maximum = 0;
  int height = -1;
  int width = -1;

public:
  XPMSet() = default;
  XPMSet(const XPMSet &) = delete;
  XPMSet &operator=(const XPMSet &) = delete;
  ~XPMSet();
  void Clear();
  void Add(int ident, const char *textForm);
  XPM *Get(int ident);
  int GetHeight();
  int GetWidth();
  int Length() const { return len; }
};

class RGBAImage {
  int height;
  int width;
  std::vector<unsigned char> pixelBytes;

public:
  RGBAImage(int width_, int height_, const unsigned char *pixels_);
  explicit RGBAImage(const XPM &xpm);
  RGBAImage(const RGBAImage &) = delete;
  RGBAImage &operator=(const RGBAImage &) = delete;
  virtual ~RGBAImage() = default;
  int GetHeight() const { return height; }
  int GetWidth() const { return width; }
  int CountBytes() const { return width * height * 4; }
  const unsigned char *Pixels() const { return pixelBytes.data(); }
  void SetPixel(int x, int y, ColourDesired colour, int alpha);
};

class RGBAImageSet {
  std::map<int, RGBAImage *> images;
  mutable int height = -1;
  mutable int width = -1;

public:
  RGBAImageSet() = default;
  RGBAImageSet(const RGBAImageSet &) = delete;
  RGBAImageSet &operator=(const RGBAImageSet &) = delete;
  ~RGBAImageSet();
  void Clear();
  void Add(int ident, RGBAImage *image);
  RGBAImage *Get(int ident);
  int GetHeight() const;
  int GetWidth() const;
};

#endif
