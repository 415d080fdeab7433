/*
 * Splits a text into words and answers whether a token is among them. Set cuts one copy of the
 * text into words in place, sorts pointers to them and records in starts where each first byte
 * begins, so a lookup scans only the words sharing that byte. Words beginning with "^" are
 * prefixes, tried after the ordinary ones.
 */
#include "WordList.h"

#include <cstdlib>
#include <cstring>

namespace {

int CompareWords(const void *a, const void *b) {
  return std::strcmp(*static_cast<char *const *>(a), *static_cast<char *const *>(b));
}

} // namespace

WordList::WordList(bool onlyLineEnds_) : onlyLineEnds(onlyLineEnds_) {
  for (int &s : starts)
    s = -1;
}

WordList::~WordList() {
  Clear();
}

// Leaves starts as it was; the lookups return before reading it while words is null.
void WordList::Clear() {
  if (words) {
    delete[] list;
    delete[] words;
  }
  words = nullptr;
  list = nullptr;
  len = 0;
}

void WordList::Set(const char *s) {
  // Frees the old words first, so s must not point into them.
  Clear();
  const size_t textLength = std::strlen(s);
  list = new char[textLength + 1];
  std::memcpy(list, s, textLength + 1);
  bool separator[256] = {};
  separator[static_cast<unsigned char>('\r')] = true;
  separator[static_cast<unsigned char>('\n')] = true;
  if (!onlyLineEnds) {
    separator[static_cast<unsigned char>(' ')] = true;
    separator[static_cast<unsigned char>('\t')] = true;
  }
  // Counts the words to size the array; a run of separators counts once, so "if  else" gives 2.
  int count = 0;
  bool previousSeparator = true;
  for (size_t i = 0; i < textLength; i++) {
    const bool sep = separator[static_cast<unsigned char>(list[i])];
    if (!sep && previousSeparator)
      count++;
    previousSeparator = sep;
  }
  words = new char *[count + 1];
  int w = 0;
  previousSeparator = true;
  for (size_t i = 0; i < textLength; i++) {
    const bool sep = separator[static_cast<unsigned char>(list[i])];
    if (sep)
      list[i] = '\0';
    else if (previousSeparator)
      words[w++] = list + i;
    previousSeparator = sep;
  }
  // The extra entry is an empty string, whose zero first byte stops the lookup scans after the
  // last word.
  words[count] = list + textLength;
  len = count;
  // The order puts words with the same first byte side by side, which the scans in both lookups
  // depend on.
  std::qsort(words, len, sizeof(*words), CompareWords);
  for (int &st : starts)
    st = -1;
  // Going backwards leaves the lowest index for each first byte; bytes that begin no word stay at
  // -1.
  for (int l = len - 1; l >= 0; l--)
    starts[static_cast<unsigned char>(words[l][0])] = l;
}

// Compares sorted words, so their order in the text does not matter, but a duplicate does: "a a"
// differs from "a".
bool WordList::operator!=(const WordList &other) const {
  if (len != other.len)
    return true;
  for (int i = 0; i < len; i++) {
    if (std::strcmp(words[i], other.words[i]) != 0)
      return true;
  }
  return false;
}

bool WordList::InList(const char *s) const {
  if (!words)
    return false;
  const unsigned char firstChar = static_cast<unsigned char>(s[0]);
  int j = starts[firstChar];
  if (j >= 0) {
    while (static_cast<unsigned char>(words[j][0]) == firstChar) {
      // Comparing the second character first avoids the full comparison for most non-matches; for
      // a one-letter word both are the zero byte.
      if (s[1] == words[j][1]) {
        const char *a = words[j] + 1;
        const char *b = s + 1;
        while (*a && *a == *b) {
          a++;
          b++;
        }
        if (!*a && !*b)
          return true;
      }
      j++;
    }
  }
  // Only the prefix has to be used up: "^GTK_" accepts "GTK_WIDGET".
  j = starts[static_cast<unsigned char>('^')];
  if (j >= 0) {
    while (words[j][0] == '^') {
      const char *a = words[j] + 1;
      const char *b = s;
      while (*a && *a == *b) {
        a++;
        b++;
      }
      if (!*a)
        return true;
      j++;
    }
  }
  return false;
}

// Also accepts words cut short at or after the marker: with '~', "str~ing" matches "str", "stri"
// and "string", but not "st" or "strx".
bool WordList::InListAbbreviated(const char *s, const char marker) const {
  if (!words)
    return false;
  const unsigned char firstChar = static_cast<unsigned char>(s[0]);
  int j = starts[firstChar];
  if (j >= 0) {
    while (static_cast<unsigned char>(words[j][0]) == firstChar) {
      bool isSubword = false;
      int start = 1;
      // A marker right after the first letter is stepped over here, as the loop below looks for
      // one only after advancing.
      if (words[j][1] == marker) {
        isSubword = true;
        start++;
      }
      if (s[1] == words[j][start]) {
        const char *a = words[j] + start;
        const char *b = s + 1;
        while (*a && *a == *b) {
          a++;
          if (*a == marker) {
            isSubword = true;
            a++;
          }
          b++;
        }
        // The token must be used up in either case; passing a marker merely excuses the rest of
        // the word.
        if ((!*a || isSubword) && !*b)
          return true;
      }
      j++;
    }
  }
  j = starts[static_cast<unsigned char>('^')];
  if (j >= 0) {
    while (words[j][0] == '^') {
      const char *a = words[j] + 1;
      const char *b = s;
      while (*a && *a == *b) {
        a++;
        b++;
      }
      if (!*a)
        return true;
      j++;
    }
  }
  return false;
}
