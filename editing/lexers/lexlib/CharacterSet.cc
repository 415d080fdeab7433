#include "CharacterSet.h"

#include <cstring>

CharacterSet::CharacterSet(setBase base, const char *initialSet, int size_, bool valueAfter_)
    : size(size_), valueAfter(valueAfter_), bset(new bool[size_]()) {
  AddString(initialSet);
  if (base & setLower)
    AddString("abcdefghijklmnopqrstuvwxyz");
  if (base & setUpper)
    AddString("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  if (base & setDigits)
    AddString("0123456789");
}

CharacterSet::~CharacterSet() {
  delete[] bset;
  bset = nullptr;
  size = 0;
}

void CharacterSet::AddString(const char *setToAdd) {
  for (const char *cp = setToAdd; *cp; cp++)
    Add(static_cast<unsigned char>(*cp));
}

void LinePPState::StartSection(bool on) {
  level++;
  if (ValidLevel()) {
    if (on) {
      state &= ~MaskLevel();
      ifTaken |= MaskLevel();
    } else {
      state |= MaskLevel();
      ifTaken &= ~MaskLevel();
    }
  }
}

void LinePPState::EndSection() {
  if (ValidLevel()) {
    state &= ~MaskLevel();
    ifTaken &= ~MaskLevel();
  }
  level--;
}

void LinePPState::InvertCurrentLevel() {
  if (ValidLevel()) {
    state ^= MaskLevel();
    ifTaken |= MaskLevel();
  }
}

namespace {

int MakeUpperCase(int ch) {
  return (ch >= 'a' && ch <= 'z') ? ch - 'a' + 'A' : ch;
}

} // namespace

int CompareCaseInsensitive(const char *a, const char *b) {
  while (*a && *b) {
    if (*a != *b) {
      const int upperA = MakeUpperCase(static_cast<signed char>(*a));
      const int upperB = MakeUpperCase(static_cast<signed char>(*b));
      if (upperA != upperB)
        return upperA - upperB;
    }
    a++;
    b++;
  }
  return static_cast<signed char>(*a) - static_cast<signed char>(*b);
}

int CompareNCaseInsensitive(const char *a, const char *b, unsigned long len) {
  while (*a && *b && len) {
    if (*a != *b) {
      const int upperA = MakeUpperCase(static_cast<signed char>(*a));
      const int upperB = MakeUpperCase(static_cast<signed char>(*b));
      if (upperA != upperB)
        return upperA - upperB;
    }
    a++;
    b++;
    len--;
  }
  if (len == 0)
    return 0;
  return static_cast<signed char>(*a) - static_cast<signed char>(*b);
}

bool IsAlphaNumeric(int ch) {
  return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
}

bool isoperator(int ch) {
  if (IsAlphaNumeric(ch) || ch < 0 || ch > 127)
    return false;
  return ch && std::strchr("%^&*()-+=|{}[]:;<>,/?!.~", ch) != nullptr;
}

bool iswordchar(int ch) {
  return ch >= 0 && ch <= 127 && (IsAlphaNumeric(ch) || ch == '.' || ch == '_');
}

bool iswordstart(int ch) {
  return ch >= 0 && ch <= 127 && (IsAlphaNumeric(ch) || ch == '_');
}

bool isspacechar(int ch) {
  return ch == ' ' || (ch >= 0x09 && ch <= 0x0d);
}

bool IsASpace(int ch) {
  return isspacechar(ch);
}

bool IsABlank(int ch) {
  return ch == ' ' || ch == 0x09 || ch == 0x0b;
}

bool IsASpaceOrTab(int ch) {
  return ch == ' ' || ch == '\t';
}

bool IsADigit(int ch) {
  return ch >= '0' && ch <= '9';
}

bool IsADigit(int ch, int base) {
  if (base <= 10)
    return ch >= '0' && ch < '0' + base;
  return (ch >= '0' && ch <= '9') || (ch >= 'A' && ch < 'A' + base - 10) || (ch >= 'a' && ch < 'a' + base - 10);
}

bool IsUpperCase(int ch) {
  return ch >= 'A' && ch <= 'Z';
}

bool IsLowerCase(int ch) {
  return ch >= 'a' && ch <= 'z';
}
