// Reads a fuzzed image in the XPM text form, reads back every pixel and
// draws it, as a marker or list image is drawn.  An input that does not
// start like the text form gets its header put in front: the same call
// takes an array of lines in memory, which bytes cannot stand for.
#include <cstdint>
#include <string>

#include "XPM.h"
#include "test-surface.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string text(reinterpret_cast<const char *>(data), size);
  if (text.compare(0, 4, "/* X") != 0)
    text = "/* XPM */" + text;
  XPM image(text.c_str());
  if (!image.IsValid())
    return 0;
  // Wide images are legal; a bounded corner of them is enough to read.
  const int width = image.GetWidth() < 256 ? image.GetWidth() : 256;
  const int height = image.GetHeight() < 256 ? image.GetHeight() : 256;
  for (int y = -1; y <= height; y++) {
    for (int x = -1; x <= width; x++) {
      ColourDesired colour;
      bool transparent = false;
      image.PixelAt(x, y, colour, transparent);
      image.ColourFromCode(image.CodeAt(x, y));
    }
  }
  TestSurface surface;
  PRectangle rc(0, 0, 32, 32);
  image.Draw(&surface, rc);
  return 0;
}
