// Searching a document for plain text or a regular expression.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "CaseFolder.h"
#include "Document.h"
#include "RESearch.h"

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
    return regex->FindText(this, minPos, maxPos, search, caseSensitive, word, wordStart, flags, length);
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

class BuiltinRegex : public RegexSearchBase {
public:
  explicit BuiltinRegex(CharClassify *charClassTable) : search(charClassTable) {}
  BuiltinRegex(const BuiltinRegex &) = delete;
  BuiltinRegex &operator=(const BuiltinRegex &) = delete;
  ~BuiltinRegex() override { std::free(substituted); }

  long FindText(Document *doc, int minPos, int maxPos, const char *s, bool caseSensitive, bool word, bool wordStart,
                int flags, int *length) override;
  const char *SubstituteByPosition(Document *doc, const char *text, int *length) override;

private:
  RESearch search;
  char *substituted = nullptr;
};

long BuiltinRegex::FindText(Document *doc, int minPos, int maxPos, const char *s, bool caseSensitive, bool, bool,
                            int flags, int *length) {
  const bool posix = (flags & GTK_JARNEL_FIND_OPTION_POSIX) != 0;
  const int increment = (minPos <= maxPos) ? 1 : -1;

  int startPos = doc->MovePositionOutsideChar(minPos, 1, false);
  int endPos = doc->MovePositionOutsideChar(maxPos, 1, false);

  const char *errmsg = search.Compile(s, *length, caseSensitive, posix);
  if (errmsg)
    return -1;

  int lineRangeStart = doc->LineFromPosition(startPos);
  const int lineRangeEnd = doc->LineFromPosition(endPos);
  if ((increment == 1) && (startPos >= doc->LineEnd(lineRangeStart)) && (lineRangeStart < lineRangeEnd)) {
    lineRangeStart++;
    startPos = doc->LineStart(lineRangeStart);
  } else if ((increment == -1) && (startPos <= doc->LineStart(lineRangeStart)) && (lineRangeStart > lineRangeEnd)) {
    lineRangeStart--;
    startPos = doc->LineEnd(lineRangeStart);
  }
  int pos = -1;
  int lenRet = 0;
  const char searchEnd = (*length > 0) ? s[*length - 1] : '\0';
  const char searchEndPrev = (*length > 1) ? s[*length - 2] : '\0';
  const bool startsWithCaret = (*length > 0) && s[0] == '^';
  const bool endsWithDollar = (searchEnd == '$') && (searchEndPrev != '\\');
  const int lineRangeBreak = lineRangeEnd + increment;
  for (int line = lineRangeStart; line != lineRangeBreak; line += increment) {
    int startOfLine = doc->LineStart(line);
    int endOfLine = doc->LineEnd(line);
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

    DocumentIndexer di(doc, endOfLine);
    int success = search.Execute(di, startOfLine, endOfLine);
    if (search.StepLimitReached())
      break; // a runaway pattern: the whole search ends as "not found"
    if (success) {
      pos = search.matchStart[0];
      lenRet = search.matchEnd[0] - pos;
      // Backwards, the last match on the line is the nearest one.
      if (increment == -1 && !startsWithCaret) {
        int repetitions = 1000;
        while (success && (search.matchEnd[0] <= endOfLine) && (repetitions--)) {
          success = search.Execute(di, pos + 1, endOfLine);
          if (search.StepLimitReached())
            break;
          if (success) {
            if (search.matchEnd[0] <= minPos) {
              pos = search.matchStart[0];
              lenRet = search.matchEnd[0] - pos;
            } else {
              success = 0;
            }
          }
        }
      }
      break;
    }
  }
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
