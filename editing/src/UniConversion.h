// Conversion between UTF-8 and UTF-16.
#ifndef JARNEL_UNICONVERSION_H
#define JARNEL_UNICONVERSION_H

unsigned int UTF8Length(const unsigned short *utf16, unsigned int count);
void UTF8FromUTF16(const unsigned short *utf16, unsigned int count, char *out, unsigned int length);
unsigned int UTF8CharLength(unsigned char leadByte);
unsigned int UTF16Length(const char *utf8, unsigned int length);
unsigned int UTF16FromUTF8(const char *utf8, unsigned int length, unsigned short *out, unsigned int count);

inline bool UTF8IsTrailByte(int ch) {
  return (ch >= 0x80) && (ch < 0xc0);
}

#endif
