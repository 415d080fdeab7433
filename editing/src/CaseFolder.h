// Case folding for case-insensitive search.
#ifndef JARNEL_CASEFOLDER_H
#define JARNEL_CASEFOLDER_H

#include <cstddef>

class CaseFolder {
public:
  virtual ~CaseFolder() = default;
  // Folds lenMixed bytes of mixed into folded; the number of bytes written.
  virtual size_t Fold(char *folded, size_t sizeFolded, const char *mixed, size_t lenMixed) = 0;
};

// Folds byte by byte through a table.
class CaseFolderTable : public CaseFolder {
protected:
  char mapping[256];

public:
  CaseFolderTable();
  size_t Fold(char *folded, size_t sizeFolded, const char *mixed, size_t lenMixed) override;
  void SetTranslation(char ch, char chTranslation);
  void StandardASCII();
};

class CaseFolderASCII : public CaseFolderTable {
public:
  CaseFolderASCII() { StandardASCII(); }
};

#endif
