#include "Surface.h"

namespace {

Surface::Allocator surfaceAllocator = nullptr;
Font::Creator fontCreator = nullptr;
Font::Releaser fontReleaser = nullptr;

int HexDigit(char ch) {
  if (ch >= '0' && ch <= '9')
    return ch - '0';
  if (ch >= 'A' && ch <= 'F')
    return ch - 'A' + 10;
  if (ch >= 'a' && ch <= 'f')
    return ch - 'a' + 10;
  return 0;
}

} // namespace

void ColourDesired::Set(const char *val) {
  if (*val == '#')
    val++;
  unsigned int parts[3] = {0, 0, 0};
  for (unsigned int &part : parts) {
    int high = 0;
    int low = 0;
    if (*val) {
      high = HexDigit(*val++);
      if (*val)
        low = HexDigit(*val++);
    }
    part = high * 16 + low;
  }
  Set(parts[0], parts[1], parts[2]);
}

void Font::SetFactory(Creator creator, Releaser releaser) {
  fontCreator = creator;
  fontReleaser = releaser;
}

Font::~Font() {
  Font::Release();
}

void Font::Create(const FontParameters &fp) {
  Release();
  if (fontCreator)
    fid = fontCreator(fp);
}

void Font::Release() {
  if (fid && fontReleaser)
    fontReleaser(fid);
  fid = nullptr;
}

Surface *Surface::Allocate(int technology) {
  return surfaceAllocator ? surfaceAllocator(technology) : nullptr;
}

void Surface::SetAllocator(Allocator allocator) {
  surfaceAllocator = allocator;
}
