#include "LexInterface.h"

#include "Document.h"

void LexInterface::Colourise(int start, int end) {
  if (!pdoc || !instance || performingStyle)
    return;
  // Folding may ask for the styles of later lines while styling: such
  // requests are ignored rather than recursing.
  performingStyle = true;
  const int lengthDoc = pdoc->Length();
  if (end == -1 || end > lengthDoc)
    end = lengthDoc;
  if (start < 0)
    start = 0;
  const int len = end - start;
  if (len > 0) {
    int styleStart = 0;
    if (start > 0)
      styleStart = static_cast<unsigned char>(pdoc->StyleAt(start - 1)) & pdoc->styleBitsMask;
    instance->Lex(start, len, styleStart, pdoc);
    instance->Fold(start, len, styleStart, pdoc);
  }
  performingStyle = false;
}
