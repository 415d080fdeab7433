// Searching a document for plain text or a regular expression.
#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "CaseFolder.h"
#include "Document.h"
#include "RESearch.h"
#include "UniConversion.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// The first start in [from, end - length] of a match that find finds, the
// match lying wholly in [from, end), or -1.  The text is read in place on
// both sides of the gap; only the few starts whose match would cross the gap
// are looked at in a small copy.  find(first, last) returns the first match
// lying wholly within [first, last), or null.
template <typename Finder> int FindInRuns(const Document &doc, int from, int end, int length, const Finder &find) {
  while (from < end && end - from >= length) {
    int runEnd = 0;
    const char *run = doc.TextRunAt(from, runEnd);
    if (runEnd >= end) {
      const char *hit = find(run, run + (end - from));
      return hit ? from + static_cast<int>(hit - run) : -1;
    }
    if (runEnd - from >= length) {
      if (const char *hit = find(run, run + (runEnd - from)))
        return from + static_cast<int>(hit - run);
    }
    // The starts just before the gap, whose match reaches past it.
    const int straddleStart = std::max(from, runEnd - length + 1);
    const int straddleEnd = std::min(end, runEnd + length - 1);
    if (straddleEnd - straddleStart >= length) {
      std::vector<char> straddle(static_cast<size_t>(straddleEnd - straddleStart));
      doc.GetCharRange(straddle.data(), straddleStart, straddleEnd - straddleStart);
      if (const char *hit = find(straddle.data(), straddle.data() + straddle.size()))
        return straddleStart + static_cast<int>(hit - straddle.data());
    }
    from = runEnd;
  }
  return -1;
}

// The first start in [text, end) of a window of length bytes, lying wholly
// within, whose first byte is one of firstBytes, whose last byte is one of
// lastBytes and which confirm accepts, or null.  Sixteen starts are tried at
// once where the processor has SSE2.
template <typename Confirm>
const char *FindByEnds(const char *text, const char *end, int length, const unsigned char (&firstBytes)[2],
                       const unsigned char (&lastBytes)[2], const Confirm &confirm) {
  const ptrdiff_t starts = (end - text) - length + 1;
  ptrdiff_t i = 0;
#ifdef __SSE2__
  const __m128i f0 = _mm_set1_epi8(static_cast<char>(firstBytes[0]));
  const __m128i f1 = _mm_set1_epi8(static_cast<char>(firstBytes[1]));
  const __m128i l0 = _mm_set1_epi8(static_cast<char>(lastBytes[0]));
  const __m128i l1 = _mm_set1_epi8(static_cast<char>(lastBytes[1]));
  for (; i + 16 <= starts; i += 16) {
    const __m128i head = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + i));
    const __m128i tail = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + i + length - 1));
    unsigned mask = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_and_si128(_mm_or_si128(_mm_cmpeq_epi8(head, f0), _mm_cmpeq_epi8(head, f1)),
                                        _mm_or_si128(_mm_cmpeq_epi8(tail, l0), _mm_cmpeq_epi8(tail, l1)))));
    while (mask) {
      const char *candidate = text + i + __builtin_ctz(mask);
      if (confirm(candidate))
        return candidate;
      mask &= mask - 1;
    }
  }
#endif
  for (; i < starts; i++) {
    const unsigned char head = static_cast<unsigned char>(text[i]);
    const unsigned char tail = static_cast<unsigned char>(text[i + length - 1]);
    if ((head == firstBytes[0] || head == firstBytes[1]) && (tail == lastBytes[0] || tail == lastBytes[1]) &&
        confirm(text + i))
      return text + i;
  }
  return nullptr;
}

// The first position in [from, end) where the length bytes of text lie
// wholly within the range, or -1.
int FindBytes(const Document &doc, int from, int end, const char *text, int length) {
  const unsigned char head = static_cast<unsigned char>(text[0]);
  const unsigned char tail = static_cast<unsigned char>(text[length - 1]);
  const unsigned char firstBytes[2] = {head, head}, lastBytes[2] = {tail, tail};
  const auto confirm = [&](const char *p) { return std::memcmp(p, text, static_cast<size_t>(length)) == 0; };
  return FindInRuns(doc, from, end, length, [&](const char *first, const char *last) {
    return FindByEnds(first, last, length, firstBytes, lastBytes, confirm);
  });
}

// The last start in [text, end) of a window as FindByEnds takes them, or
// null.
template <typename Confirm>
const char *FindLastByEnds(const char *text, const char *end, int length, const unsigned char (&firstBytes)[2],
                           const unsigned char (&lastBytes)[2], const Confirm &confirm) {
  ptrdiff_t i = (end - text) - length + 1; // the starts below i are left
#ifdef __SSE2__
  const __m128i f0 = _mm_set1_epi8(static_cast<char>(firstBytes[0]));
  const __m128i f1 = _mm_set1_epi8(static_cast<char>(firstBytes[1]));
  const __m128i l0 = _mm_set1_epi8(static_cast<char>(lastBytes[0]));
  const __m128i l1 = _mm_set1_epi8(static_cast<char>(lastBytes[1]));
  for (; i >= 16; i -= 16) {
    const char *block = text + i - 16;
    const __m128i head = _mm_loadu_si128(reinterpret_cast<const __m128i *>(block));
    const __m128i tail = _mm_loadu_si128(reinterpret_cast<const __m128i *>(block + length - 1));
    unsigned mask = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_and_si128(_mm_or_si128(_mm_cmpeq_epi8(head, f0), _mm_cmpeq_epi8(head, f1)),
                                        _mm_or_si128(_mm_cmpeq_epi8(tail, l0), _mm_cmpeq_epi8(tail, l1)))));
    while (mask) {
      const int bit = 31 - __builtin_clz(mask);
      if (confirm(block + bit))
        return block + bit;
      mask &= ~(1u << bit);
    }
  }
#endif
  for (; i > 0; i--) {
    const unsigned char head = static_cast<unsigned char>(text[i - 1]);
    const unsigned char tail = static_cast<unsigned char>(text[i - 1 + length - 1]);
    if ((head == firstBytes[0] || head == firstBytes[1]) && (tail == lastBytes[0] || tail == lastBytes[1]) &&
        confirm(text + i - 1))
      return text + i - 1;
  }
  return nullptr;
}

// The last start in [from, end - length] of a match that findLast finds,
// the match lying wholly in [from, end), or -1: FindInRuns from the end.
// findLast(first, last) returns the last match lying wholly within [first,
// last), or null.
template <typename Finder>
int FindLastInRuns(const Document &doc, int from, int end, int length, const Finder &findLast) {
  if (end - from < length || length <= 0)
    return -1;
  // The storage holds [0, split) and [split, Length()) in two runs.
  int split = 0;
  doc.TextRunAt(0, split);
  if (end > split) {
    const int low = std::max(from, split);
    if (end - low >= length) {
      int runEnd = 0;
      const char *run = doc.TextRunAt(low, runEnd);
      if (const char *hit = findLast(run, run + (end - low)))
        return low + static_cast<int>(hit - run);
    }
    if (from >= split)
      return -1;
    // The starts just before the gap, whose match reaches past it.
    const int straddleStart = std::max(from, split - length + 1);
    const int straddleEnd = std::min(end, split + length - 1);
    if (straddleEnd - straddleStart >= length) {
      std::vector<char> straddle(static_cast<size_t>(straddleEnd - straddleStart));
      doc.GetCharRange(straddle.data(), straddleStart, straddleEnd - straddleStart);
      if (const char *hit = findLast(straddle.data(), straddle.data() + straddle.size()))
        return straddleStart + static_cast<int>(hit - straddle.data());
    }
  }
  const int high = std::min(end, split);
  if (high - from >= length) {
    int runEnd = 0;
    const char *run = doc.TextRunAt(from, runEnd);
    if (const char *hit = findLast(run, run + (high - from)))
      return from + static_cast<int>(hit - run);
  }
  return -1;
}

// The first (forward) or last position in [from, end) where the length
// bytes of text lie wholly within the range, or -1; with ignoreCase text
// is in lower case and ASCII letters of the document match either case.
int FindLiteral(const Document &doc, int from, int end, const char *text, int length, bool ignoreCase, bool forward) {
  const auto lower = [](unsigned char c) { return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c; };
  const auto upper = [](unsigned char c) { return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 32) : c; };
  const unsigned char head = static_cast<unsigned char>(text[0]);
  const unsigned char tail = static_cast<unsigned char>(text[length - 1]);
  const unsigned char firstBytes[2] = {head, ignoreCase ? upper(head) : head};
  const unsigned char lastBytes[2] = {tail, ignoreCase ? upper(tail) : tail};
  if (length == 1 && firstBytes[0] == firstBytes[1]) {
    // One byte, read by the C library's search.
    if (forward)
      return FindInRuns(doc, from, end, 1, [&](const char *first, const char *last) {
        return static_cast<const char *>(std::memchr(first, head, static_cast<size_t>(last - first)));
      });
    return FindLastInRuns(doc, from, end, 1, [&](const char *first, const char *last) {
      return static_cast<const char *>(memrchr(first, head, static_cast<size_t>(last - first)));
    });
  }
  const auto confirm = [&](const char *p) {
    if (!ignoreCase)
      return std::memcmp(p, text, static_cast<size_t>(length)) == 0;
    for (int k = 0; k < length; k++)
      if (lower(static_cast<unsigned char>(p[k])) != static_cast<unsigned char>(text[k]))
        return false;
    return true;
  };
  if (forward)
    return FindInRuns(doc, from, end, length, [&](const char *first, const char *last) {
      return FindByEnds(first, last, length, firstBytes, lastBytes, confirm);
    });
  return FindLastInRuns(doc, from, end, length, [&](const char *first, const char *last) {
    return FindLastByEnds(first, last, length, firstBytes, lastBytes, confirm);
  });
}

// The bytes of a 256-bit set and how to look for them, worked out once for
// the set: one byte is looked for as such, a set of at most maxRanges
// ranges of bytes sixteen at a time where the processor has SSE2, any other
// set through a table.
class ByteSetFinder {
public:
  void Assign(const unsigned char *set) {
    int members = 0;
    ranges = 0;
    for (int c = 0; c < 256; c++) {
      member[c] = (set[c >> 3] & (1 << (c & 7))) != 0;
      if (!member[c])
        continue;
      if (members++ == 0 || !member[c - 1]) {
        if (ranges < maxRanges)
          low[ranges] = static_cast<unsigned char>(c);
        ranges++;
      }
      if (ranges <= maxRanges)
        high[ranges - 1] = static_cast<unsigned char>(c);
    }
    if (members == 0)
      method = None;
    else if (members == 1)
      method = OneByte;
    else if (ranges <= maxRanges)
      method = Ranges;
    else
      method = Table;
  }

  // The first position in [from, end) whose byte is in the set, or -1.
  int Find(const Document &doc, int from, int end) const {
    if (method == None)
      return -1;
    return FindInRuns(doc, from, end, 1, [&](const char *first, const char *last) -> const char * {
      if (method == OneByte)
        return static_cast<const char *>(std::memchr(first, low[0], static_cast<size_t>(last - first)));
      const unsigned char *p = reinterpret_cast<const unsigned char *>(first);
      const unsigned char *stop = reinterpret_cast<const unsigned char *>(last);
      // The first byte is most often a member already where members are
      // many.
      if (p < stop && member[*p])
        return first;
#ifdef __SSE2__
      if (method == Ranges) {
        for (; stop - p >= 16; p += 16) {
          if (const unsigned mask = Members(p))
            return reinterpret_cast<const char *>(p + __builtin_ctz(mask));
        }
      }
#endif
      for (; p < stop; p++)
        if (member[*p])
          return reinterpret_cast<const char *>(p);
      return nullptr;
    });
  }

  // Whether the set holds a byte that ends a line.
  bool HoldsLineEnds() const {
    return member[static_cast<unsigned char>('\r')] || member[static_cast<unsigned char>('\n')];
  }

  // The last position in [from, end) whose byte is in the set, or -1.
  int FindLast(const Document &doc, int from, int end) const {
    if (method == None)
      return -1;
    return FindLastInRuns(doc, from, end, 1, [&](const char *first, const char *last) -> const char * {
      const unsigned char *start = reinterpret_cast<const unsigned char *>(first);
      const unsigned char *p = reinterpret_cast<const unsigned char *>(last);
#ifdef __SSE2__
      if (method != Table) {
        // The byte just before last is most often a member already.
        if (p > start && member[p[-1]])
          return reinterpret_cast<const char *>(p - 1);
        for (; p - start >= 16; p -= 16) {
          if (const unsigned mask = Members(p - 16))
            return reinterpret_cast<const char *>(p - 16 + (31 - __builtin_clz(mask)));
        }
      }
#endif
      while (p > start) {
        if (member[*--p])
          return reinterpret_cast<const char *>(p);
      }
      return nullptr;
    });
  }

private:
#ifdef __SSE2__
  // Whether each of the sixteen bytes at p lies in range r, a byte each.
  __m128i InRange(__m128i v, int r) const {
    const __m128i d = _mm_sub_epi8(v, _mm_set1_epi8(static_cast<char>(low[r])));
    return _mm_cmpeq_epi8(_mm_min_epu8(d, _mm_set1_epi8(static_cast<char>(high[r] - low[r]))), d);
  }
  // The members among the sixteen bytes at p, a bit each.
  unsigned Members(const unsigned char *p) const {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
    __m128i in = InRange(v, 0);
    if (method != OneByte && ranges > 1) {
      in = _mm_or_si128(in, InRange(v, 1));
      if (ranges > 2)
        in = _mm_or_si128(in, InRange(v, 2));
    }
    return static_cast<unsigned>(_mm_movemask_epi8(in));
  }
#endif

  enum Method {
    None,
    OneByte,
    Ranges,
    Table
  } method = None;
  static constexpr int maxRanges = 3;
  // The runs of members, from the least byte up.
  int ranges = 0;
  unsigned char low[maxRanges] = {}, high[maxRanges] = {};
  bool member[256] = {};
};

} // namespace

// ---- Case folders ----------------------------------------------------------

CaseFolderTable::CaseFolderTable() {
  for (int iChar = 0; iChar < 256; iChar++)
    mapping[iChar] = static_cast<char>(iChar);
}

size_t CaseFolderTable::Fold(char *folded, size_t sizeFolded, const char *mixed, size_t lenMixed) {
  if (lenMixed > sizeFolded)
    return 0;
  for (size_t i = 0; i < lenMixed; i++)
    folded[i] = mapping[static_cast<unsigned char>(mixed[i])];
  return lenMixed;
}

void CaseFolderTable::SetTranslation(char ch, char chTranslation) {
  mapping[static_cast<unsigned char>(ch)] = chTranslation;
}

void CaseFolderTable::StandardASCII() {
  for (int iChar = 0; iChar < 256; iChar++) {
    if (iChar >= 'A' && iChar <= 'Z')
      mapping[iChar] = static_cast<char>(iChar - 'A' + 'a');
    else
      mapping[iChar] = static_cast<char>(iChar);
  }
}

// ---- Plain search ----------------------------------------------------------

bool Document::MatchesWordOptions(bool word, bool wordStart, int pos, int length) const {
  return (!word && !wordStart) || (word && IsWordAt(pos, pos + length)) || (wordStart && IsWordStartAt(pos));
}

long Document::FindText(int minPos, int maxPos, const char *search, bool caseSensitive, bool word, bool wordStart,
                        bool regExp, int flags, int *length, CaseFolder *pcf) {
  if (*length <= 0)
    return minPos;
  if (regExp) {
    if (!regex)
      regex.reset(CreateRegexSearch(&charClasses));
    return regex->FindText(this, minPos, maxPos, search, caseSensitive, (flags & GTK_JARNEL_FIND_OPTION_POSIX) != 0,
                           length);
  }

  const bool forward = minPos <= maxPos;
  const int increment = forward ? 1 : -1;
  const int startPos = MovePositionOutsideChar(minPos, increment, false);
  const int endPos = MovePositionOutsideChar(maxPos, increment, false);
  const int limitPos = std::max(startPos, endPos);
  int pos = startPos;
  if (!forward)
    pos = NextPosition(pos, increment);
  const int lengthFind = *length;

  // Forward through single-byte text, or through UTF-8 for a text that
  // starts a character (every position holding such a byte is one the step
  // by characters below visits): read the text in place.
  const bool inPlace =
      forward && (codePage == 0 || (codePage == 65001 && !UTF8IsTrailByte(static_cast<unsigned char>(search[0]))));
  if (caseSensitive && inPlace) {
    for (int from = pos;;) {
      const int found = FindBytes(*this, from, limitPos, search, lengthFind);
      if (found < 0 || MatchesWordOptions(word, wordStart, found, lengthFind))
        return found;
      from = found + 1;
    }
  }

  if (caseSensitive) {
    const int endSearch = (startPos <= endPos) ? endPos - lengthFind + 1 : endPos;
    const char charStartSearch = search[0];
    while (forward ? (pos < endSearch) : (pos >= endSearch)) {
      if (CharAt(pos) == charStartSearch && pos + lengthFind <= limitPos) {
        bool found = true;
        for (int indexSearch = 1; indexSearch < lengthFind && found; indexSearch++)
          found = CharAt(pos + indexSearch) == search[indexSearch];
        if (found && MatchesWordOptions(word, wordStart, pos, lengthFind))
          return pos;
      }
      if (!NextCharacter(pos, increment))
        break;
    }
    return -1;
  }

  CaseFolderASCII folderASCII;
  if (!pcf)
    pcf = &folderASCII;

  if (codePage != 0) {
    // UTF-8 or a double-byte code page: fold whole characters.
    const bool utf8 = codePage == 65001;
    const size_t maxFoldingExpansion = utf8 ? 16 : 8;
    const size_t maxBytesCharacter = utf8 ? 4 : 2;
    std::vector<char> searchThing(lengthFind * maxFoldingExpansion + 1);
    const size_t lenSearch = pcf->Fold(searchThing.data(), searchThing.size(), search, lengthFind);
    if (lenSearch == 0)
      return -1; // the folder could not fold the search text
    while (forward ? (pos < endPos) : (pos >= endPos)) {
      int widthFirstCharacter = 0;
      int indexDocument = 0;
      size_t indexSearch = 0;
      bool characterMatches = true;
      while (characterMatches && (pos + indexDocument < limitPos) && (indexSearch < lenSearch)) {
        char bytes[5] = {};
        const int posChar = pos + indexDocument;
        int widthChar;
        if (utf8) {
          widthChar = ExtractChar(posChar, bytes);
        } else {
          bytes[0] = CharAt(posChar);
          widthChar = IsDBCSLeadByte(bytes[0]) ? 2 : 1;
          if (widthChar == 2)
            bytes[1] = CharAt(posChar + 1);
        }
        if (!widthFirstCharacter)
          widthFirstCharacter = widthChar;
        if (posChar + widthChar > limitPos)
          break;
        // 17 bytes for a UTF-8 character, 9 for a double-byte one.
        char folded[17];
        const size_t sizeFolded = maxBytesCharacter * 4 + 1;
        const size_t lenFlat = pcf->Fold(folded, sizeFolded, bytes, widthChar);
        characterMatches = (indexSearch + lenFlat <= lenSearch) &&
                           (std::memcmp(folded, searchThing.data() + indexSearch, lenFlat) == 0);
        indexDocument += widthChar;
        indexSearch += lenFlat;
      }
      if (characterMatches && (indexSearch == lenSearch)) {
        if (MatchesWordOptions(word, wordStart, pos, indexDocument)) {
          *length = indexDocument;
          return pos;
        }
      }
      if (utf8 && forward) {
        pos += widthFirstCharacter ? widthFirstCharacter : 1;
      } else if (!NextCharacter(pos, increment)) {
        break;
      }
    }
    return -1;
  }

  // Single-byte text: fold byte by byte.
  const int endSearch = (startPos <= endPos) ? endPos - lengthFind + 1 : endPos;
  std::vector<char> searchThing(lengthFind + 1);
  pcf->Fold(searchThing.data(), searchThing.size(), search, lengthFind);
  if (forward) {
    // Each byte's folded form, and how far the last byte of a window lets
    // the window move on when the window does not match.
    unsigned char folded[256];
    int shift[256];
    for (int c = 0; c < 256; c++) {
      const char ch = static_cast<char>(c);
      char out[2] = {};
      pcf->Fold(out, sizeof(out), &ch, 1);
      folded[c] = static_cast<unsigned char>(out[0]);
    }
    int shiftFolded[256];
    for (int &s : shiftFolded)
      s = lengthFind;
    for (int i = 0; i < lengthFind - 1; i++)
      shiftFolded[static_cast<unsigned char>(searchThing[i])] = lengthFind - 1 - i;
    for (int c = 0; c < 256; c++)
      shift[c] = shiftFolded[folded[c]];
    const unsigned char *want = reinterpret_cast<const unsigned char *>(searchThing.data());
    const unsigned char wantLast = want[lengthFind - 1];
    // The bytes that fold to the first and to the last byte of the search:
    // when each has one or two, windows are picked by their two ends.
    unsigned char firstBytes[2] = {}, lastBytes[2] = {};
    int firstCount = 0, lastCount = 0;
    for (int c = 0; c < 256; c++) {
      if (folded[c] == want[0] && firstCount++ < 2)
        firstBytes[firstCount - 1] = static_cast<unsigned char>(c);
      if (folded[c] == wantLast && lastCount++ < 2)
        lastBytes[lastCount - 1] = static_cast<unsigned char>(c);
    }
    if (firstCount == 0 || lastCount == 0)
      return -1; // no byte of the text folds to the search's ends
    if (firstCount == 1)
      firstBytes[1] = firstBytes[0];
    if (lastCount == 1)
      lastBytes[1] = lastBytes[0];
    const auto confirm = [&](const char *p) {
      for (int k = 0; k < lengthFind; k++)
        if (folded[static_cast<unsigned char>(p[k])] != want[k])
          return false;
      return true;
    };
    const auto find = [&](const char *first, const char *last) -> const char * {
      if (firstCount <= 2 && lastCount <= 2)
        return FindByEnds(first, last, lengthFind, firstBytes, lastBytes, confirm);
      const unsigned char *text = reinterpret_cast<const unsigned char *>(first);
      const ptrdiff_t n = last - first;
      for (ptrdiff_t i = 0; i + lengthFind <= n;) {
        const unsigned char c = text[i + lengthFind - 1];
        if (folded[c] == wantLast) {
          int k = 0;
          while (k < lengthFind - 1 && folded[text[i + k]] == want[k])
            k++;
          if (k == lengthFind - 1)
            return first + i;
        }
        i += shift[c];
      }
      return nullptr;
    };
    for (int from = pos;;) {
      const int found = FindInRuns(*this, from, limitPos, lengthFind, find);
      if (found < 0 || MatchesWordOptions(word, wordStart, found, lengthFind))
        return found;
      from = found + 1;
    }
  }
  while (forward ? (pos < endSearch) : (pos >= endSearch)) {
    bool found = (pos + lengthFind) <= limitPos;
    for (int indexSearch = 0; (indexSearch < lengthFind) && found; indexSearch++) {
      const char ch = CharAt(pos + indexSearch);
      char folded[2];
      pcf->Fold(folded, sizeof(folded), &ch, 1);
      found = folded[0] == searchThing[indexSearch];
    }
    if (found && MatchesWordOptions(word, wordStart, pos, lengthFind))
      return pos;
    if (!NextCharacter(pos, increment))
      break;
  }
  return -1;
}

const char *Document::SubstituteByPosition(const char *text, int *length) {
  if (regex)
    return regex->SubstituteByPosition(this, text, length);
  return nullptr;
}

// ---- Regular expressions ---------------------------------------------------

namespace {

class DocumentIndexer : public CharacterIndexer {
  Document *pdoc;
  int end;

public:
  DocumentIndexer(Document *pdoc_, int end_) : pdoc(pdoc_), end(end_) {}
  char CharAt(int index) override {
    if (index < 0 || index >= end)
      return 0;
    return pdoc->CharAt(index);
  }
};

// The position of the first byte in [from, end) on which a match of the
// compiled pattern ends (RESearch::FindMatchEnd), the text read forward
// from from as from a line's start, or -1.
int FindMatchEnd(RESearch &search, const Document &doc, int from, int end) {
  uint64_t row = 0;
  while (from < end) {
    int runEnd = 0;
    const char *run = doc.TextRunAt(from, runEnd);
    const int stop = std::min(runEnd, end);
    const int at = search.FindMatchEnd(run, stop - from, row);
    if (at >= 0)
      return from + at;
    from = stop;
  }
  return -1;
}

// The start of the first match (forward) or the last one in [from, end)
// of a compiled pattern of single-byte items, length of them, that lies
// within a line wherever it is or ends where one does (RESearch::FindFixed),
// or -1.
int FindFixedMatch(const RESearch &search, const Document &doc, int from, int end, bool forward, int length) {
  uint64_t held = 0;
  if (forward) {
    while (from < end) {
      int runEnd = 0;
      const char *run = doc.TextRunAt(from, runEnd);
      const int stop = std::min(runEnd, end);
      const int at = search.FindFixed(run, stop - from, held, true);
      if (at >= 0)
        return from + at - length + 1;
      from = stop;
    }
    return -1;
  }
  // The storage holds [0, split) and [split, Length()) in two runs.
  int split = 0;
  doc.TextRunAt(0, split);
  while (end > from) {
    const int low = end > split ? std::max(from, split) : from;
    int runEnd = 0;
    const char *run = doc.TextRunAt(low, runEnd);
    const int at = search.FindFixed(run, end - low, held, false);
    if (at >= 0)
      return low + at;
    end = low;
  }
  return -1;
}

// The first position in [from, end) that no match begun at or before the
// byte FindMatchEnd found a match ending on last takes, from is the
// position after that byte (RESearch::FindMatchReach), or end (also where
// they go on too far to be followed).
int FindMatchReach(RESearch &search, const Document &doc, int from, int end) {
  while (from < end) {
    int runEnd = 0;
    const char *run = doc.TextRunAt(from, runEnd);
    const int stop = std::min(runEnd, end);
    const int at = search.FindMatchReach(run, stop - from);
    if (at >= 0)
      return from + at;
    if (at == -2)
      break;
    from = stop;
  }
  return end;
}

class BuiltinRegex : public RegexSearchBase {
public:
  explicit BuiltinRegex(CharClassify *charClassTable) : search(charClassTable) {}
  BuiltinRegex(const BuiltinRegex &) = delete;
  BuiltinRegex &operator=(const BuiltinRegex &) = delete;
  ~BuiltinRegex() override { std::free(substituted); }

  long FindText(Document *doc, int minPos, int maxPos, const char *s, bool caseSensitive, bool posix,
                int *length) override;
  const char *SubstituteByPosition(Document *doc, const char *text, int *length) override;

private:
  RESearch search;
  char *substituted = nullptr;
  // What the search knows of the compiled program (when its generation is
  // programGeneration): the bytes a match can begin with (skipLines when it
  // tells them) and the literal every match holds.
  unsigned programGeneration = 0;
  bool skipLines = false;
  // A match is one byte of startBytes: the engine is not needed to find it.
  bool oneByte = false;
  // ... and the set holds no byte that ends a line.
  bool oneByteOnLines = false;
  // A match takes fixedLength bytes of a line, matched item by item:
  // nothing but the items is needed to find it either way.
  int fixedLength = 0;
  // Lines without a match are told by one forward pass (FindMatchEnd).
  bool linesForward = false;
  // ... which tells them only: where matches end there is left to the
  // engine (RESearch::FiltersLinesForward).
  bool linesFiltered = false;
  // ... which reads all the lines from the start of the range: from a
  // line's start it goes on to the next byte that can begin a match as
  // fast as a literal of one byte would be looked for.
  bool passOverAll = false;
  // ... and backwards too, by the passes over the lines below the start,
  // for a pattern with closures (without, a line holding a byte that can
  // begin a match is tried as cheaply).
  bool linesBackward = false;
  // The bytes looked for first showed the last lines in a row.
  bool filterDense = false;
  // The first reachTrial times the engine's range was cut where the matches
  // the forward pass found can reach (FindMatchReach), and the bytes that
  // spared it.
  static constexpr long reachTrial = 1024;
  // ... where more than reachLeast bytes of the line follow the byte.
  static constexpr int reachLeast = 256;
  long reachTries = 0, reachSpared = 0;
  ByteSetFinder startBytes;
  char literal[64] = {};
  bool literalFolded = false;
  int literalLength = 0;

  // The highest line from low to high on which a match lies, or -1 (the
  // forward pass tells the lines: linesForward).
  int LastLineHoldingMatch(const Document &doc, int low, int high);
  // Appends to found the lines from the one holding from up to the one
  // before the line starting at to on which a match lies, from the lowest
  // up, as the forward pass tells them.
  void LinesHoldingMatch(const Document &doc, int from, int to, std::vector<int> &found);
  // What the forward passes over whole lines below the starts of backward
  // searches found, kept for the next one while the document, its text and
  // the program stay the same: the lines from windowLow to windowHigh - 1
  // were read, and matchLines holds those holding a match, from the highest
  // down.  Each pass down reads twice as many bytes as the last.
  const Document *windowDoc = nullptr;
  unsigned windowChanges = 0;
  unsigned windowGeneration = 0;
  int windowLow = 0, windowHigh = 0;
  int windowBytes = 0;
  std::vector<int> matchLines;
  // The lines a forward pass found holding a match.
  std::vector<int> linesFound;
  // The lines the passes read for the program, and those holding a match:
  // where many do, the lines the engine tries mostly hold one, and the
  // passes are given up.
  long windowLinesRead = 0, windowLinesHolding = 0;
  bool WindowsPay() const { return windowLinesRead < 4096 || windowLinesHolding * 3 < windowLinesRead; }

  // Backward, for a pattern whose last match on a line the engine finds
  // by RESearch::LastOnLine (lastOnLines): the last match of each whole
  // line from lastLow to lastHigh, found by passes down over those lines,
  // each reading twice as many bytes as the last (lastBytes), and kept for
  // the searches that follow while the document, its text and the program
  // stay the same (a count of the lines holding a match searches on from
  // the line above each match).  lastMatches holds the lines holding one,
  // from the highest down, at most maxLastMatches of them past those of
  // the last pass; a look-up begins at lastNext.  Where few of the lines
  // read hold a match (lastLinesHolding of lastLinesRead), the forward
  // pass tells a pass the lines that do.
  static constexpr size_t maxLastMatches = 1 << 16;
  long lastLinesRead = 0, lastLinesHolding = 0;
  struct LineMatch {
    int line;
    int start;
    int end;
  };
  bool lastOnLines = false;
  const Document *lastDoc = nullptr;
  unsigned lastChanges = 0;
  unsigned lastGeneration = 0;
  int lastLow = 0, lastHigh = -1;
  int lastBytes = 0;
  std::vector<LineMatch> lastMatches;
  size_t lastNext = 0;
  std::vector<char> lastCopy;
  // The start of the last match on the highest line from high down to low
  // holding one (all of them whole lines of the search's range), with its
  // end in end and its line in matchLine, or -1.
  int LastMatchOnLines(const Document &doc, int low, int high, int &end, int &matchLine);
  // The pass down over the lines from high to low, which the range from
  // textStart to the end of line high holds, bytes[p] being the byte at p.
  void ReadLastMatches(const Document &doc, int low, int high, const char *bytes, int textStart);
};

int BuiltinRegex::LastMatchOnLines(const Document &doc, int low, int high, int &end, int &matchLine) {
  const bool kept = lastDoc == &doc && lastChanges == doc.TextChanges() && lastGeneration == search.Generation();
  if (!kept || high > lastHigh || high < lastLow - 1) {
    lastDoc = &doc;
    lastChanges = doc.TextChanges();
    lastGeneration = search.Generation();
    lastLow = high + 1;
    lastHigh = high;
    lastBytes = 16 << 10;
    lastMatches.clear();
    lastNext = 0;
  }
  for (;;) {
    // The first line held at or below high.
    size_t at = lastNext;
    if (at > lastMatches.size() || (at < lastMatches.size() && lastMatches[at].line > high) ||
        (at > 0 && lastMatches[at - 1].line <= high))
      at = static_cast<size_t>(std::lower_bound(lastMatches.begin(), lastMatches.end(), high,
                                                [](const LineMatch &m, int line) { return m.line > line; }) -
                               lastMatches.begin());
    lastNext = at;
    if (at < lastMatches.size()) {
      if (lastMatches[at].line < low)
        return -1;
      lastNext = at + 1;
      end = lastMatches[at].end;
      matchLine = lastMatches[at].line;
      return lastMatches[at].start;
    }
    if (lastLow <= low)
      return -1;
    // None there: the lines below are read, and those held let go when
    // they are many.
    if (lastMatches.size() > maxLastMatches) {
      lastMatches.clear();
      lastNext = 0;
      lastHigh = lastLow - 1;
    }
    const int to = lastLow - 1;
    const int textEnd = doc.LineEnd(to);
    const int from = std::max(low, doc.LineFromPosition(std::max(0, doc.LineStart(to) - lastBytes)));
    lastBytes = std::min(2 * lastBytes, 1 << 20);
    const int textStart = doc.LineStart(from);
    int runEnd = 0;
    const char *run = doc.TextRunAt(textStart, runEnd);
    if (runEnd < textEnd) {
      lastCopy.resize(static_cast<size_t>(textEnd - textStart));
      doc.GetCharRange(lastCopy.data(), textStart, textEnd - textStart);
      run = lastCopy.data();
    }
    ReadLastMatches(doc, from, to, run - textStart, textStart);
    lastLow = from;
  }
}

void BuiltinRegex::ReadLastMatches(const Document &doc, int low, int high, const char *bytes, int textStart) {
  const size_t held = lastMatches.size();
  const auto lastOnLine = [&](int line, int lineStart, int lineEnd) {
    int end = 0;
    int start = search.LastOnLine(bytes + lineStart, lineStart, lineEnd, end);
    if (start == -2) {
      search.StartSteps();
      start = search.ExecuteLastInBudget(bytes + lineStart, lineStart, lineStart, lineEnd) ? search.matchStart[0] : -1;
      end = search.matchEnd[0];
    }
    if (start >= 0)
      lastMatches.push_back({line, start, end});
  };
  lastLinesRead += high - low + 1;
  if (linesBackward && lastLinesHolding * 10 < lastLinesRead * 3) {
    std::vector<int> &holding = linesFound;
    holding.clear();
    LinesHoldingMatch(doc, textStart, doc.LineStart(high + 1), holding);
    for (auto line = holding.rbegin(); line != holding.rend(); ++line)
      lastOnLine(*line, doc.LineStart(*line), doc.LineEnd(*line));
    lastLinesHolding += static_cast<long>(lastMatches.size() - held);
    return;
  }
  int line = high;
  int lineEnd = doc.LineEnd(high);
  // Lines not holding the literal (or a byte a match can begin with) hold
  // no match: the pass goes on to the last one below that does, while that
  // passes over lines often enough.
  bool filter = literalLength > 0 || skipLines;
  int looks = 0, leaps = 0;
  while (line >= low) {
    int lineStart = doc.LineStart(line);
    if (filter) {
      const int last = literalLength > 0
                           ? FindLiteral(doc, textStart, lineEnd, literal, literalLength, literalFolded, false)
                           : startBytes.FindLast(doc, textStart, lineEnd);
      if (last < 0)
        break;
      if (last < lineStart) {
        line = doc.LineFromPosition(last);
        lineStart = doc.LineStart(line);
        lineEnd = doc.LineEnd(line);
        leaps++;
      }
      if (++looks == 64 && leaps < 8)
        filter = false;
    }
    lastOnLine(line, lineStart, lineEnd);
    // The end of the line below, before the byte or two that end it.
    lineEnd = lineStart - 1;
    if (lineEnd > textStart && bytes[lineEnd] == '\n' && bytes[lineEnd - 1] == '\r')
      lineEnd--;
    line--;
  }
  lastLinesHolding += static_cast<long>(lastMatches.size() - held);
}

void BuiltinRegex::LinesHoldingMatch(const Document &doc, int from, int to, std::vector<int> &found) {
  while (from < to) {
    // Where the pass cannot go straight on to the bytes a match begins
    // with, only lines holding the literal every match holds are read,
    // each from its start to the next line's.
    int stop = to;
    if (literalLength > 0 && !search.FindsLinesSkipping()) {
      const int next = FindLiteral(doc, from, to, literal, literalLength, literalFolded, true);
      if (next < 0)
        break;
      const int line = doc.LineFromPosition(next);
      from = std::max(from, doc.LineStart(line));
      stop = std::min(to, doc.LineStart(line + 1));
    }
    const int end = FindMatchEnd(search, doc, from, stop);
    if (end < 0 && stop < to) {
      from = stop;
      continue;
    }
    if (end < 0)
      break;
    const int line = doc.LineFromPosition(end);
    found.push_back(line);
    from = doc.LineStart(line + 1);
  }
}

int BuiltinRegex::LastLineHoldingMatch(const Document &doc, int low, int high) {
  if (windowDoc != &doc || windowChanges != doc.TextChanges() || windowGeneration != search.Generation() ||
      high < windowLow || high >= windowHigh) {
    windowDoc = &doc;
    windowChanges = doc.TextChanges();
    windowGeneration = search.Generation();
    windowLow = windowHigh = high + 1;
    windowBytes = 16 << 10;
    matchLines.clear();
  }
  std::vector<int> found;
  for (;;) {
    // The first line held at or below high.
    const auto held = std::lower_bound(matchLines.begin(), matchLines.end(), high, std::greater<int>());
    if (held != matchLines.end())
      return *held >= low ? *held : -1;
    if (windowLow <= low)
      return -1;
    const int to = doc.LineStart(windowLow);
    const int fromLine = std::max(low, doc.LineFromPosition(std::max(0, to - windowBytes)));
    windowBytes = std::min(2 * windowBytes, 4 << 20);
    found.clear();
    LinesHoldingMatch(doc, doc.LineStart(fromLine), to, found);
    matchLines.insert(matchLines.end(), found.rbegin(), found.rend());
    windowLinesRead += windowLow - fromLine;
    windowLinesHolding += static_cast<long>(found.size());
    windowLow = fromLine;
  }
}

long BuiltinRegex::FindText(Document *doc, int minPos, int maxPos, const char *s, bool caseSensitive, bool posix,
                            int *length) {
  const int increment = (minPos <= maxPos) ? 1 : -1;

  int startPos = doc->MovePositionOutsideChar(minPos, 1, false);
  int endPos = doc->MovePositionOutsideChar(maxPos, 1, false);

  const char *errmsg = search.Compile(s, *length, caseSensitive, posix);
  if (errmsg)
    return -1;

  // The lines not holding the literal every match holds are passed over
  // in one scan of the text, forward or from the end, and so are those
  // holding no byte that can start a match.
  if (programGeneration != search.Generation()) {
    programGeneration = search.Generation();
    unsigned char set[32];
    skipLines = search.StartBytes(set);
    oneByte = skipLines && search.MatchesOneByteOfSet();
    if (search.MatchesAnyOneByte()) {
      // Any byte of a line: every byte but those that end lines.
      std::memset(set, 0xff, sizeof set);
      set['\n' >> 3] &= static_cast<unsigned char>(~(1 << ('\n' & 7)));
      set['\r' >> 3] &= static_cast<unsigned char>(~(1 << ('\r' & 7)));
      skipLines = oneByte = true;
    }
    startBytes.Assign(set);
    fixedLength = search.FixedLengthOnLines();
    oneByteOnLines = oneByte && !startBytes.HoldsLineEnds();
    literalLength = search.RequiredLiteral(literal, sizeof literal, &literalFolded);
    // A pattern without closures whose match may begin with any byte is
    // tried at each start of a line as cheaply.
    linesFiltered = search.FiltersLinesForward();
    linesForward =
        (search.FindsLinesForward() || linesFiltered) && (skipLines || literalLength > 0 || search.HasClosures());
    linesBackward = (search.FindsLinesForward() || linesFiltered) && search.HasClosures();
    passOverAll = linesForward && literalLength <= 1 && search.FindsLinesSkipping();
    lastOnLines = search.FindsLastOnLines();
    filterDense = false;
    reachTries = reachSpared = 0;
    windowLinesRead = windowLinesHolding = 0;
    lastLinesRead = lastLinesHolding = 0;
  }
  const char searchEnd = (*length > 0) ? s[*length - 1] : '\0';
  const char searchEndPrev = (*length > 1) ? s[*length - 2] : '\0';
  const bool startsWithCaret = (*length > 0) && s[0] == '^';
  const bool endsWithDollar = (searchEnd == '$') && (searchEndPrev != '\\');
  if (oneByteOnLines && !startsWithCaret && !endsWithDollar) {
    // A match of one byte lies on a line wherever the byte is, when the
    // set holds no line end: the first such byte in the range is the match
    // (backwards the last one), with no line looked up.
    const int pos =
        increment == 1 ? startBytes.Find(*doc, startPos, endPos) : startBytes.FindLast(*doc, endPos, startPos);
    if (pos >= 0)
      search.MatchOneByteAt(pos);
    *length = pos >= 0 ? 1 : 0;
    return pos;
  }
  if (fixedLength > 0) {
    // The same for a match of single-byte items, read by them.
    const int pos = increment == 1 ? FindFixedMatch(search, *doc, startPos, endPos, true, fixedLength)
                                   : FindFixedMatch(search, *doc, endPos, startPos, false, fixedLength);
    if (pos >= 0)
      search.MatchFixedAt(pos, fixedLength);
    *length = pos >= 0 ? fixedLength : 0;
    return pos;
  }
  if (const int before = search.FixedLengthBeforeLineEnd(); before > 0 && increment == 1) {
    // The same, forward, for such items before "$": they are read with the
    // byte that ends the line after them (which may lie just past the
    // range), and at the end of the document by themselves.
    const int docEnd = doc->Length();
    int pos = FindFixedMatch(search, *doc, startPos, std::min(endPos + 1, docEnd), true, before + 1);
    if (pos < 0 && endPos == docEnd && endPos - before >= startPos) {
      char last[64];
      doc->GetCharRange(last, endPos - before, before);
      if (search.MatchesItemsBeforeLineEnd(last))
        pos = endPos - before;
    }
    if (pos >= 0)
      search.MatchFixedAt(pos, before);
    *length = pos >= 0 ? before : 0;
    return pos;
  }
  int lineRangeStart = doc->LineFromPosition(startPos);
  const int lineRangeEnd = doc->LineFromPosition(endPos);
  // A start at the end of a line that holds text begins at the next line;
  // an empty line is searched, as a match may begin there.  Backwards, a
  // start at a line's start searches that line's start too, where "^"
  // matches.
  if ((increment == 1) && (startPos > doc->LineStart(lineRangeStart)) && (startPos >= doc->LineEnd(lineRangeStart)) &&
      (lineRangeStart < lineRangeEnd)) {
    lineRangeStart++;
    startPos = doc->LineStart(lineRangeStart);
  }
  int pos = -1;
  int lenRet = 0;
  const int lineRangeBreak = lineRangeEnd + increment;
  // With a back-reference, the steps of a line and of the whole search are
  // bounded (RESearch), so that many lines that each backtrack nearly to a
  // line's bound still end soon.  A line that runs out of steps is passed
  // over; when no match is found after that, or the search runs out of
  // steps before its end, the document reports a failure, as lines were
  // left unsearched.  Other patterns search each line in linear time and
  // share no bound.
  const bool bounded = search.StepBounded();
  long stepsLeft = RESearch::searchSteps + RESearch::stepsPerByte * std::abs(endPos - startPos);
  bool gaveUp = false;
  std::vector<char> lineCopy;
  int matchLine = -1;
  // The line the bytes looked for first showed last.
  int lastFiltered = -2;
  // Where no match begun by the byte the forward pass stopped on reaches,
  // and that byte.
  int matchReach = 0;
  int matchEndByte = -1;
  // The lines the engine found no match on.
  int missed = 0;
  // Backwards, the lines that the range holds whole.  For a pattern whose
  // last match on a line the engine finds with nothing of a search set up,
  // passes down over many lines find those of each line and keep them for
  // the searches that follow (lastOfLines).  For others, after the engine
  // missed on a few lines (where most lines tried hold a match, a pass over
  // all the lines costs more), the forward pass tells those below.
  const bool lastOfLines = increment == -1 && lastOnLines && !startsWithCaret && !endsWithDollar;
  const bool passBackward = increment == -1 && linesBackward && !lastOfLines;
  const bool wholeLines = passBackward || lastOfLines;
  const int lowestWhole = wholeLines && endPos != doc->LineStart(lineRangeEnd) ? lineRangeEnd + 1 : lineRangeEnd;
  const int highestWhole = wholeLines && startPos != doc->LineEnd(lineRangeStart) ? lineRangeStart - 1 : lineRangeStart;
  for (int line = lineRangeStart; line != lineRangeBreak; line += increment) {
    if (lastOfLines && line >= lowestWhole && line <= highestWhole) {
      int end = 0, matchLine = 0;
      const int start = LastMatchOnLines(*doc, lowestWhole, line, end, matchLine);
      if (start >= 0) {
        // The caller is likely to ask for the match's line.
        doc->NoteLine(matchLine);
        search.MatchFixedAt(start, end - start);
        pos = start;
        lenRet = end - start;
        break;
      }
      if (lowestWhole == lineRangeEnd)
        break;
      line = lineRangeEnd - increment;
      continue;
    }
    int startOfLine = doc->LineStart(line);
    // The line's end where the range does not clip it, or where "$" asks.
    const int clippedEnd = increment == 1 ? lineRangeEnd : lineRangeStart;
    int endOfLine = (line != clippedEnd || endsWithDollar) ? doc->LineEnd(line) : 0;
    if (increment == 1) {
      if (line == lineRangeStart) {
        if ((startPos != startOfLine) && startsWithCaret)
          continue;
        startOfLine = startPos;
      }
      if (line == lineRangeEnd) {
        if ((endPos != endOfLine) && endsWithDollar)
          continue;
        endOfLine = endPos;
      }
    } else {
      if (line == lineRangeEnd) {
        if ((endPos != startOfLine) && startsWithCaret)
          continue;
        startOfLine = endPos;
      }
      if (line == lineRangeStart) {
        if ((startPos != endOfLine) && endsWithDollar)
          continue;
        endOfLine = startPos;
      }
    }

    // The forward pass found a match ending on this line: nothing is to be
    // looked for before the match is worked out.
    const bool matchEndsHere = line == matchLine;
    if (increment == 1 && !matchEndsHere && (literalLength > 0 || skipLines) && !passOverAll) {
      const int next = literalLength > 0
                           ? FindLiteral(*doc, startOfLine, endPos, literal, literalLength, literalFolded, true)
                           : startBytes.Find(*doc, startOfLine, endPos);
      if (next < 0)
        break;
      if (next >= endOfLine) {
        line = std::max(doc->LineFromPosition(next), line + 1) - increment;
        continue;
      }
      if (oneByte) {
        search.MatchOneByteAt(next);
        pos = next;
        lenRet = 1;
        break;
      }
    }
    if (increment == 1 && linesForward) {
      // The lines on which no match ends are passed over by one forward
      // pass that works out no match; the match is worked out on the line
      // where one ends.  Where the bytes looked for first (the literal or
      // the start bytes) tell lines apart, the pass reads the lines they
      // show; while they show lines in a row, it reads on over the next
      // half kilobyte.
      const bool filtered = (literalLength > 0 || skipLines) && !passOverAll;
      if (filtered && !matchEndsHere) {
        if (line == lastFiltered + 1)
          filterDense = true;
        else if (lastFiltered >= 0)
          filterDense = false;
        lastFiltered = line;
      }
      const int scanEnd = !filtered ? endPos : filterDense ? std::min(endPos, endOfLine + 512) : endOfLine;
      const int matchEnd = matchEndsHere ? startOfLine : FindMatchEnd(search, *doc, startOfLine, scanEnd);
      if (matchEnd < 0 && !filtered)
        break;
      if (matchEnd < 0 && scanEnd > endOfLine) {
        // On from the line where the pass stopped.
        const int stopped = std::max(doc->LineFromPosition(scanEnd), line + 1);
        lastFiltered = stopped - 1;
        line = stopped - increment;
        continue;
      }
      if (matchEnd < 0)
        continue;
      if (!matchEndsHere && !linesFiltered) {
        matchEndByte = matchEnd;
        // The match of the line lies before the first byte that the
        // matches begun by the byte the pass stopped on cannot take: the
        // engine reads no further (unless that spared few bytes so far).
        // Where little of the line is left, the engine reads it for less
        // than working that out costs.
        const int lineEnd = matchEnd >= endOfLine ? doc->LineEnd(doc->LineFromPosition(matchEnd)) : endOfLine;
        matchReach = lineEnd;
        if (lineEnd - matchEnd > reachLeast && (reachTries < reachTrial || reachSpared >= reachTrial * 16)) {
          matchReach = FindMatchReach(search, *doc, matchEnd + 1, lineEnd);
          if (reachTries < reachTrial) {
            reachTries++;
            reachSpared += lineEnd - matchReach;
          }
        }
      }
      if (matchEnd >= endOfLine) {
        matchLine = doc->LineFromPosition(matchEnd);
        line = std::max(matchLine, line + 1) - increment;
        continue;
      }
      if (!linesFiltered)
        endOfLine = std::min(endOfLine, matchReach);
    } else if (passBackward && missed >= 4 && line >= lowestWhole && line <= highestWhole && WindowsPay()) {
      const int holding = LastLineHoldingMatch(*doc, lowestWhole, line);
      if (holding < 0) {
        if (lowestWhole == lineRangeEnd)
          break;
        line = lineRangeEnd - increment;
        continue;
      }
      if (holding < line) {
        line = holding - increment;
        continue;
      }
    } else if (increment == -1 && (literalLength > 0 || skipLines)) {
      const int last = literalLength > 0
                           ? FindLiteral(*doc, endPos, endOfLine, literal, literalLength, literalFolded, false)
                           : startBytes.FindLast(*doc, endPos, endOfLine);
      if (last < 0)
        break;
      if (last < startOfLine) {
        line = doc->LineFromPosition(last) - increment;
        continue;
      }
      if (oneByte) {
        search.MatchOneByteAt(last);
        pos = last;
        lenRet = 1;
        break;
      }
    }
    if (bounded && stepsLeft <= 0) {
      gaveUp = true;
      break;
    }

    // The engine reads the line in place, or a copy of it where it spans
    // the gap of the document's storage.
    const char *text = "";
    if (endOfLine > startOfLine) {
      int runEnd = 0;
      text = doc->TextRunAt(startOfLine, runEnd);
      if (runEnd < endOfLine) {
        lineCopy.resize(static_cast<size_t>(endOfLine - startOfLine));
        doc->GetCharRange(lineCopy.data(), startOfLine, endOfLine - startOfLine);
        text = lineCopy.data();
      }
    }
    // One budget of steps for the line.  Backwards, the match nearest to
    // the start is the one that starts last on the line.
    search.StartSteps(std::min(RESearch::maxSteps + RESearch::stepsPerByte * (endOfLine - startOfLine), stepsLeft));
    // Forward, on the line where the pass found the byte its first match
    // ends on past where the line is read, the match begins where the first
    // match ending on that byte does: the engine reads the line from there
    // (reading back only as far as that match reaches costs less than the
    // engine's reading the bytes before).
    int from = -1;
    if (increment == 1 && linesForward && !linesFiltered && matchEndByte > startOfLine && matchEndByte < endOfLine)
      from = search.FindMatchStart(text, startOfLine, startOfLine, matchEndByte);
    const int success = increment == -1       ? search.ExecuteLastInBudget(text, startOfLine, startOfLine, endOfLine)
                        : from >= startOfLine ? search.ExecuteFromMatchStart(text, startOfLine, from, endOfLine)
                                              : search.ExecuteInBudget(text, startOfLine, startOfLine, endOfLine);
    if (bounded)
      stepsLeft -= search.Steps();
    if (search.StepLimitReached()) {
      gaveUp = true; // a runaway line: the search goes on past it
      continue;
    }
    if (success) {
      pos = search.matchStart[0];
      lenRet = search.matchEnd[0] - pos;
      break;
    }
    missed++;
  }
  if (pos < 0 && gaveUp)
    doc->SetErrorStatus(GTK_JARNEL_STATUS_FAILURE);
  *length = lenRet;
  return pos;
}

const char *BuiltinRegex::SubstituteByPosition(Document *doc, const char *text, int *length) {
  std::free(substituted);
  substituted = nullptr;
  DocumentIndexer di(doc, doc->Length());
  if (!search.GrabMatches(di))
    return nullptr;
  std::string out;
  const int lenText = *length;
  for (int j = 0; j < lenText; j++) {
    if (text[j] == '\\' && j + 1 < lenText) {
      const char chNext = text[j + 1];
      if (chNext >= '0' && chNext <= '9') {
        const int patNum = chNext - '0';
        if (search.tagText[patNum])
          out += search.tagText[patNum];
        j++;
        continue;
      }
      char control = 0;
      switch (chNext) {
      case 'a':
        control = '\a';
        break;
      case 'b':
        control = '\b';
        break;
      case 'f':
        control = '\f';
        break;
      case 'n':
        control = '\n';
        break;
      case 'r':
        control = '\r';
        break;
      case 't':
        control = '\t';
        break;
      case 'v':
        control = '\v';
        break;
      case '\\':
        control = '\\';
        break;
      default:
        break;
      }
      if (control) {
        out += control;
        j++;
        continue;
      }
      out += '\\';
      continue;
    }
    out += text[j];
  }
  substituted = static_cast<char *>(std::malloc(out.size() + 1));
  if (!substituted)
    return nullptr;
  std::memcpy(substituted, out.data(), out.size());
  substituted[out.size()] = '\0';
  *length = static_cast<int>(out.size());
  return substituted;
}

} // namespace

RegexSearchBase *CreateRegexSearch(CharClassify *charClassTable) {
  return new BuiltinRegex(charClassTable);
}
