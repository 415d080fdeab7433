#include "UniConversion.h"

namespace {
const unsigned int SURROGATE_LEAD_FIRST = 0xD800;
const unsigned int SURROGATE_TRAIL_LAST = 0xDFFF;
} // namespace

unsigned int UTF8Length(const unsigned short *utf16, unsigned int count) {
  unsigned int len = 0;
  for (unsigned int i = 0; i < count && utf16[i];) {
    const unsigned int uch = utf16[i];
    if (uch < 0x80) {
      len++;
    } else if (uch < 0x800) {
      len += 2;
    } else if ((uch >= SURROGATE_LEAD_FIRST) && (uch <= SURROGATE_TRAIL_LAST)) {
      len += 4;
      i++;
    } else {
      len += 3;
    }
    i++;
  }
  return len;
}

void UTF8FromUTF16(const unsigned short *utf16, unsigned int count, char *out, unsigned int length) {
  unsigned int k = 0;
  for (unsigned int i = 0; i < count && utf16[i]; i++) {
    const unsigned int uch = utf16[i];
    if (uch < 0x80) {
      out[k++] = static_cast<char>(uch);
    } else if (uch < 0x800) {
      out[k++] = static_cast<char>(0xC0 | (uch >> 6));
      out[k++] = static_cast<char>(0x80 | (uch & 0x3f));
    } else if ((uch >= SURROGATE_LEAD_FIRST) && (uch <= SURROGATE_TRAIL_LAST)) {
      // Half a surrogate pair
      i++;
      const unsigned int trail = (i < count) ? utf16[i] : 0;
      const unsigned int xch = 0x10000 + ((uch & 0x3ff) << 10) + (trail & 0x3ff);
      out[k++] = static_cast<char>(0xF0 | (xch >> 18));
      out[k++] = static_cast<char>(0x80 | ((xch >> 12) & 0x3f));
      out[k++] = static_cast<char>(0x80 | ((xch >> 6) & 0x3f));
      out[k++] = static_cast<char>(0x80 | (xch & 0x3f));
    } else {
      out[k++] = static_cast<char>(0xE0 | (uch >> 12));
      out[k++] = static_cast<char>(0x80 | ((uch >> 6) & 0x3f));
      out[k++] = static_cast<char>(0x80 | (uch & 0x3f));
    }
  }
  out[length] = '\0';
}

unsigned int UTF8CharLength(unsigned char leadByte) {
  if (leadByte < 0x80)
    return 1;
  if (leadByte < 0xE0)
    return 2;
  if (leadByte < 0xF0)
    return 3;
  return 4;
}

unsigned int UTF16Length(const char *utf8, unsigned int length) {
  unsigned int ulen = 0;
  unsigned int charLen;
  for (unsigned int i = 0; i < length;) {
    const unsigned char ch = static_cast<unsigned char>(utf8[i]);
    if (ch < 0x80)
      charLen = 1;
    else if (ch < 0x80 + 0x40 + 0x20)
      charLen = 2;
    else if (ch < 0x80 + 0x40 + 0x20 + 0x10)
      charLen = 3;
    else {
      charLen = 4;
      ulen++;
    }
    i += charLen;
    ulen++;
  }
  return ulen;
}

unsigned int UTF16FromUTF8(const char *utf8, unsigned int length, unsigned short *out, unsigned int count) {
  unsigned int ui = 0;
  const unsigned char *us = reinterpret_cast<const unsigned char *>(utf8);
  unsigned int i = 0;
  // A sequence cut short by the end of the input reads zero bytes for the
  // missing part; a character needing two units where only one is left
  // stops the conversion.
  auto byteAt = [&](unsigned int index) -> unsigned int { return index < length ? us[index] : 0u; };
  while ((i < length) && (ui < count)) {
    unsigned int ch = us[i++];
    if (ch < 0x80) {
      out[ui] = static_cast<unsigned short>(ch);
    } else if (ch < 0x80 + 0x40 + 0x20) {
      out[ui] = static_cast<unsigned short>((ch & 0x1F) << 6);
      ch = byteAt(i++);
      out[ui] = static_cast<unsigned short>(out[ui] + (ch & 0x7F));
    } else if (ch < 0x80 + 0x40 + 0x20 + 0x10) {
      out[ui] = static_cast<unsigned short>((ch & 0xF) << 12);
      ch = byteAt(i++);
      out[ui] = static_cast<unsigned short>(out[ui] + ((ch & 0x7F) << 6));
      ch = byteAt(i++);
      out[ui] = static_cast<unsigned short>(out[ui] + (ch & 0x7F));
    } else {
      if (ui + 1 >= count)
        break;
      // Outside the BMP so need two surrogates
      int val = (ch & 0x7) << 18;
      ch = byteAt(i++);
      val += (ch & 0x3F) << 12;
      ch = byteAt(i++);
      val += (ch & 0x3F) << 6;
      ch = byteAt(i++);
      val += (ch & 0x3F);
      out[ui] = static_cast<unsigned short>(((val - 0x10000) >> 10) + SURROGATE_LEAD_FIRST);
      ui++;
      out[ui] = static_cast<unsigned short>((val & 0x3ff) + 0xDC00);
    }
    ui++;
  }
  return ui;
}
