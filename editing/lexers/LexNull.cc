// The null lexer: marks the range as styled without colouring anything.
#include "LexAccessor.h"
#include "LexerModule.h"
#include "WordList.h"

namespace {

void ColouriseNullDoc(unsigned int startPos, int length, int, WordList *[], Accessor &styler) {
  // Null language means all style bytes are 0 so just mark the end - no need to fill in.
  if (length > 0) {
    styler.StartAt(startPos + length - 1);
    styler.StartSegment(startPos + length - 1);
    styler.ColourTo(startPos + length - 1, 0);
  }
}

} // namespace

LexerModule lmNull(1, ColouriseNullDoc, "null");
