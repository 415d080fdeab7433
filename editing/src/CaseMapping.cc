#include "CaseMapping.h"

#include "CaseFolder.h"
#include "Document.h"

std::string CaseMapStringASCII(const std::string &s, int caseMapping) {
  std::string ret(s);
  for (char &ch : ret) {
    switch (caseMapping) {
    case JARNEL_CASE_UPPER:
      if (ch >= 'a' && ch <= 'z')
        ch = static_cast<char>(ch - 'a' + 'A');
      break;
    case JARNEL_CASE_LOWER:
      if (ch >= 'A' && ch <= 'Z')
        ch = static_cast<char>(ch - 'A' + 'a');
      break;
    default:
      break;
    }
  }
  return ret;
}

CaseFolder *CaseFolderASCIINew() {
  return new CaseFolderASCII();
}

bool ChangeCaseOfRange(Document *pdoc, int start, int end, int caseMapping, const CaseMapper &mapper) {
  if (end <= start)
    return false;
  const size_t rangeBytes = static_cast<size_t>(end - start);
  std::string text(rangeBytes, '\0');
  pdoc->GetCharRange(text.data(), start, static_cast<int>(rangeBytes));
  const std::string mapped = mapper(text, caseMapping);
  if (mapped == text)
    return false;
  size_t firstDifference = 0;
  while (firstDifference < rangeBytes && firstDifference < mapped.size() &&
         mapped[firstDifference] == text[firstDifference])
    firstDifference++;
  size_t endSame = 0;
  while (endSame < rangeBytes - firstDifference && endSame < mapped.size() - firstDifference &&
         mapped[mapped.size() - endSame - 1] == text[rangeBytes - endSame - 1])
    endSame++;
  const int lengthChange = static_cast<int>(mapped.size() - firstDifference - endSame);
  pdoc->DeleteChars(start + static_cast<int>(firstDifference),
                    static_cast<int>(rangeBytes - firstDifference - endSame));
  pdoc->InsertString(start + static_cast<int>(firstDifference), mapped.c_str() + firstDifference, lengthChange);
  return true;
}
