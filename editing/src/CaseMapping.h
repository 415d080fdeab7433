// Case changes of text in a document, shared by the editor's case commands.
#ifndef JARNEL_CASEMAPPING_H
#define JARNEL_CASEMAPPING_H

#include <functional>
#include <string>

class CaseFolder;
class Document;

enum {
  JARNEL_CASE_MIXED = 0,
  JARNEL_CASE_UPPER = 1,
  JARNEL_CASE_LOWER = 2
};

// The ASCII mapping: only 'a'-'z' or 'A'-'Z' change.
std::string CaseMapStringASCII(const std::string &s, int caseMapping);

// A new ASCII case folder, owned by the caller.
CaseFolder *CaseFolderASCIINew();

using CaseMapper = std::function<std::string(const std::string &, int)>;

// Maps the case of start..end and rewrites only the bytes that changed (the
// common prefix and suffix stay in place).  Returns whether anything
// changed.  The caller groups the edit into an undo step.
bool ChangeCaseOfRange(Document *pdoc, int start, int end, int caseMapping, const CaseMapper &mapper);

#endif
