#include "Strings.h"

#include <cstdlib>
#include <cwctype>
#include <locale.h>

namespace jamorin {

WideString MultiByteToWide(const char *bytes, size_t size, UInt32 codePage) {
  WideString out;
  const unsigned char *p = reinterpret_cast<const unsigned char *>(bytes);
  if (codePage != CP_UTF8) {
    for (size_t i = 0; i < size; i++)
      out += static_cast<WChar>(p[i]);
    return out;
  }
  size_t i = 0;
  while (i < size) {
    UInt32 c = p[i];
    int extra;
    UInt32 minValue;
    if (c < 0x80) {
      extra = 0;
      minValue = 0;
    } else if ((c & 0xE0) == 0xC0) {
      c &= 0x1F;
      extra = 1;
      minValue = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
      c &= 0x0F;
      extra = 2;
      minValue = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
      c &= 0x07;
      extra = 3;
      minValue = 0x10000;
    } else {
      out += static_cast<WChar>(0xFFFD);
      i++;
      continue;
    }
    bool ok = i + static_cast<size_t>(extra) < size;
    size_t k = 1;
    for (; ok && k <= static_cast<size_t>(extra); k++) {
      if ((p[i + k] & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      c = (c << 6) | (p[i + k] & 0x3F);
    }
    if (!ok || c < minValue || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) {
      out += static_cast<WChar>(0xFFFD);
      i += k > 1 ? k : 1;
      continue;
    }
    i += extra + 1;
    if (c >= 0x10000) {
      c -= 0x10000;
      out += static_cast<WChar>(0xD800 + (c >> 10));
      out += static_cast<WChar>(0xDC00 + (c & 0x3FF));
    } else {
      out += static_cast<WChar>(c);
    }
  }
  return out;
}

WideString MultiByteToWide(const NarrowString &s, UInt32 codePage) {
  return MultiByteToWide(s.Ptr(), static_cast<size_t>(s.Len()), codePage);
}

NarrowString WideToMultiByte(const WideString &s, UInt32 codePage) {
  NarrowString out;
  const WChar *p = s.Ptr();
  size_t n = static_cast<size_t>(s.Len());
  for (size_t i = 0; i < n; i++) {
    UInt32 c = p[i];
    if (codePage != CP_UTF8) {
      out += c < 0x100 ? static_cast<char>(c) : '?';
      continue;
    }
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < n && p[i + 1] >= 0xDC00 && p[i + 1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (p[i + 1] - 0xDC00);
      i++;
    } else if (c >= 0xD800 && c < 0xE000) {
      c = 0xFFFD;
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::string WideToUtf8(const WideString &s) {
  NarrowString n = WideToMultiByte(s, CP_UTF8);
  return std::string(n.Ptr(), static_cast<size_t>(n.Len()));
}

WideString Utf8ToWide(std::string_view s) {
  return MultiByteToWide(s.data(), s.size(), CP_UTF8);
}

WideString GetEnvironmentText(const WChar *name) {
  std::string key = WideToUtf8(WideString(name));
  const char *v = std::getenv(key.c_str());
  if (!v)
    return WideString();
  return Utf8ToWide(v);
}

Int32 FindCharIndex(const WChar *text, WChar ch) {
  for (Int32 i = 0;; i++) {
    if (text[i] == ch)
      return i;
    if (text[i] == 0)
      return -1;
  }
}

WideString ToBackslashes(const WideString &source) {
  WideString r(source);
  r.ReplaceChar(u'/', u'\\');
  return r;
}

WChar UpperChar(WChar ch) {
  if (ch < 0x80)
    return (ch >= u'a' && ch <= u'z') ? static_cast<WChar>(ch - 32) : ch;
  if (ch >= 0xD800 && ch < 0xE000)
    return ch;
  static locale_t loc = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
  if (!loc)
    return ch;
  wint_t u = towupper_l(static_cast<wint_t>(ch), loc);
  return u < 0x10000 ? static_cast<WChar>(u) : ch;
}

int CompareWide(const WChar *a, const WChar *b) {
  for (size_t i = 0;; i++) {
    if (a[i] != b[i])
      return a[i] < b[i] ? -1 : 1;
    if (a[i] == 0)
      return 0;
  }
}

int CompareNoCaseN(const WChar *a, const WChar *b, size_t n) {
  for (size_t i = 0; i < n; i++) {
    WChar ca = a[i], cb = b[i];
    if (ca == 0 || cb == 0) {
      if (ca == cb)
        return 0;
      return ca == 0 ? -1 : 1;
    }
    WChar ua = UpperChar(ca), ub = UpperChar(cb);
    if (ua != ub)
      return static_cast<int>(ua) - static_cast<int>(ub);
  }
  return 0;
}

} // namespace jamorin
