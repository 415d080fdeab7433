// Growable zero-terminated strings of UTF-16 units and of bytes, and the
// character-level helpers of the installer.
#pragma once

#include <string>
#include <string_view>
#include <type_traits>

#include "Types.h"

namespace jamorin {

using WChar = char16_t;

// Length of a zero-terminated text.
template <class Ch> inline size_t TextLength(const Ch *s) {
  size_t n = 0;
  while (s[n] != 0)
    n++;
  return n;
}

template <class Ch> class GrowString {
public:
  GrowString() { Init(4); }
  GrowString(const Ch *text) { // NOLINT(google-explicit-constructor)
    Init(4);
    Assign(text);
  }
  GrowString(const Ch *text, size_t len) {
    Init(4);
    Assign(text, len);
  }
  GrowString(const GrowString &o) {
    Init(4);
    Assign(o.chars_, o.len_);
  }
  GrowString &operator=(const GrowString &o) {
    if (this != &o)
      Assign(o.chars_, o.len_);
    return *this;
  }
  GrowString &operator=(const Ch *text) {
    Assign(text);
    return *this;
  }
  ~GrowString() { delete[] chars_; }

  const Ch *Ptr() const { return chars_; }
  Ch *MutablePtr() { return chars_; }
  Int32 Len() const { return static_cast<Int32>(len_); }
  UInt32 Capacity() const { return static_cast<UInt32>(cap_); }
  bool IsEmpty() const { return len_ == 0; }
  Ch operator[](Int32 i) const { return chars_[i]; }

  void Empty() {
    len_ = 0;
    chars_[0] = 0;
  }
  void Assign(const Ch *text) { Assign(text, TextLength(text)); }
  void Assign(const Ch *text, size_t len) {
    if (len + 1 > cap_) {
      // The source may live in our own buffer.
      Ch *p = new Ch[len + 1];
      for (size_t i = 0; i < len; i++)
        p[i] = text[i];
      delete[] chars_;
      chars_ = p;
      cap_ = len + 1;
    } else {
      for (size_t i = 0; i < len; i++)
        chars_[i] = text[i];
    }
    len_ = len;
    chars_[len_] = 0;
  }
  GrowString &operator+=(Ch c) {
    GrowBy(1);
    chars_[len_++] = c;
    chars_[len_] = 0;
    return *this;
  }
  GrowString &operator+=(const Ch *text) {
    AppendRaw(text, TextLength(text));
    return *this;
  }
  GrowString &operator+=(const GrowString &s) {
    AppendRaw(s.chars_, s.len_);
    return *this;
  }
  void AppendRaw(const Ch *text, size_t n) {
    if (n == 0)
      return;
    if (text >= chars_ && text < chars_ + cap_) {
      GrowString copy(text, n);
      AppendRaw(copy.chars_, n);
      return;
    }
    GrowBy(n);
    for (size_t i = 0; i < n; i++)
      chars_[len_ + i] = text[i];
    len_ += n;
    chars_[len_] = 0;
  }
  void Insert(Int32 pos, const Ch *text) {
    GrowString copy(text);
    size_t n = copy.len_;
    if (n == 0)
      return;
    if (pos < 0)
      pos = 0;
    if (static_cast<size_t>(pos) > len_)
      pos = static_cast<Int32>(len_);
    GrowBy(n);
    for (size_t i = len_ + 1; i-- > static_cast<size_t>(pos);)
      chars_[i + n] = chars_[i];
    for (size_t i = 0; i < n; i++)
      chars_[pos + i] = copy.chars_[i];
    len_ += n;
  }
  void Delete(Int32 pos, Int32 count) {
    if (pos < 0 || static_cast<size_t>(pos) >= len_ || count <= 0)
      return;
    size_t c = static_cast<size_t>(count);
    if (c > len_ - pos)
      c = len_ - pos;
    for (size_t i = pos; i + c <= len_; i++)
      chars_[i] = chars_[i + c];
    len_ -= c;
  }
  // Index of the last occurrence of c, -1 when absent.
  Int32 ReverseFind(Ch c) const {
    for (size_t i = len_; i-- > 0;)
      if (chars_[i] == c)
        return static_cast<Int32>(i);
    return -1;
  }
  // Index of the first c at or after start, -1 when absent.
  Int32 Find(Ch c, Int32 start = 0) const {
    if (start < 0 || static_cast<size_t>(start) > len_)
      return -1;
    for (size_t i = start; i < len_; i++)
      if (chars_[i] == c)
        return static_cast<Int32>(i);
    return -1;
  }
  // Index of text at or after start, -1 when absent.
  Int32 Find(const Ch *text, Int32 start = 0) const {
    size_t n = TextLength(text);
    if (start < 0 || static_cast<size_t>(start) > len_)
      return -1;
    if (n == 0)
      return start;
    for (size_t i = start; i + n <= len_; i++) {
      size_t k = 0;
      while (k < n && chars_[i + k] == text[k])
        k++;
      if (k == n)
        return static_cast<Int32>(i);
    }
    return -1;
  }
  GrowString Mid(Int32 start, Int32 count = -1) const {
    if (start < 0)
      start = 0;
    if (static_cast<size_t>(start) > len_)
      start = static_cast<Int32>(len_);
    size_t avail = len_ - start;
    size_t c = (count < 0 || static_cast<size_t>(count) > avail) ? avail : static_cast<size_t>(count);
    return GrowString(chars_ + start, c);
  }
  GrowString Left(Int32 count) const { return Mid(0, count); }
  // Replaces every oldCh by newCh; returns how many were replaced.
  Int32 ReplaceChar(Ch oldCh, Ch newCh) {
    if (oldCh == newCh)
      return 0;
    Int32 n = 0;
    for (size_t i = 0; i < len_; i++)
      if (chars_[i] == oldCh) {
        chars_[i] = newCh;
        n++;
      }
    return n;
  }
  int Compare(const GrowString &o) const { return Compare(o.chars_); }
  int Compare(const Ch *o) const {
    for (size_t i = 0;; i++) {
      using U = std::make_unsigned_t<Ch>;
      U a = static_cast<U>(chars_[i]), b = static_cast<U>(o[i]);
      if (a != b)
        return a < b ? -1 : 1;
      if (a == 0)
        return 0;
    }
  }
  bool operator==(const GrowString &o) const { return Compare(o) == 0; }
  bool operator==(const Ch *o) const { return Compare(o) == 0; }

private:
  void Init(size_t cap) {
    chars_ = new Ch[cap];
    chars_[0] = 0;
    cap_ = cap;
    len_ = 0;
  }
  // Makes room for n more units with the growth rule of the installer.
  void GrowBy(size_t n) {
    size_t freeRoom = cap_ - len_ - 1;
    if (freeRoom >= n)
      return;
    size_t d;
    if (cap_ > 64)
      d = cap_ / 2;
    else if (cap_ < 9)
      d = 4;
    else
      d = 16;
    size_t newCap = cap_ + d + 1;
    if (freeRoom + d < n)
      newCap = cap_ + (n - freeRoom) + 1;
    Ch *p = new Ch[newCap];
    for (size_t i = 0; i <= len_; i++)
      p[i] = chars_[i];
    delete[] chars_;
    chars_ = p;
    cap_ = newCap;
  }

  Ch *chars_;
  size_t len_;
  size_t cap_;
};

using WideString = GrowString<WChar>;
using NarrowString = GrowString<char>;

// Code pages understood by the conversions.
inline constexpr UInt32 CP_ACP = 0;
constexpr UInt32 CP_UTF8 = 65001;

// Bytes in a code page to UTF-16 (CP_UTF8; any other page is taken as
// one byte per unit).
WideString MultiByteToWide(const char *bytes, size_t size, UInt32 codePage = CP_UTF8);
WideString MultiByteToWide(const NarrowString &s, UInt32 codePage = CP_UTF8);
// UTF-16 to a code page; units that the page cannot hold become '?'.
NarrowString WideToMultiByte(const WideString &s, UInt32 codePage = CP_UTF8);
// Convenience for the system's own interfaces (paths, environment).
std::string WideToUtf8(const WideString &s);
WideString Utf8ToWide(std::string_view s);

// Reads an environment variable; an absent variable gives the empty text.
WideString GetEnvironmentText(const WChar *name);

// Character operations.
Int32 FindCharIndex(const WChar *text, WChar ch);
WideString ToBackslashes(const WideString &source);
WChar UpperChar(WChar ch);
int CompareWide(const WChar *a, const WChar *b);
// Case-insensitive compare of at most n units.
int CompareNoCaseN(const WChar *a, const WChar *b, size_t n);

} // namespace jamorin
