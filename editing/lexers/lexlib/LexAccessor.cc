#include "LexAccessor.h"

#include <algorithm>

#include "gtkjarnelenums.h"

LexAccessor::LexAccessor(IDocument *pAccess_)
    : pAccess(pAccess_), codePage(pAccess_->CodePage()), lenDoc(pAccess_->Length()) {
  buf[0] = '\0';
}

void LexAccessor::Fill(int position) {
  startPos = position - slopSize;
  if (startPos + bufferSize > lenDoc)
    startPos = lenDoc - bufferSize;
  if (startPos < 0)
    startPos = 0;
  endPos = std::min(startPos + bufferSize, lenDoc);
  if (endPos > startPos)
    pAccess->GetCharRange(buf, startPos, endPos - startPos);
  buf[endPos - startPos] = '\0';
}

bool LexAccessor::Match(int pos, const char *s) {
  for (int i = 0; *s; i++) {
    if (*s != SafeGetCharAt(pos + i))
      return false;
    s++;
  }
  return true;
}

void LexAccessor::Flush() {
  startPos = emptyWindow;
  if (validLen > 0) {
    pAccess->SetStyles(validLen, styleBuf);
    startPosStyling += validLen;
    validLen = 0;
  }
}

void LexAccessor::StartAt(unsigned int start, char chMask) {
  mask = static_cast<unsigned char>(chMask);
  pAccess->StartStyling(static_cast<int>(start), chMask);
  startPosStyling = static_cast<int>(start);
}

void LexAccessor::ColourTo(unsigned int pos, int chAttr) {
  // An empty run only confirms the segment start; a run ending before it is
  // ignored.
  if (pos + 1 == startSeg)
    return;
  if (pos < startSeg)
    return;
  const unsigned int run = pos - startSeg + 1;
  if (validLen + run >= static_cast<unsigned int>(bufferSize))
    Flush();
  if (validLen + run >= static_cast<unsigned int>(bufferSize)) {
    pAccess->SetStyleFor(static_cast<int>(run), static_cast<char>(chAttr));
    startPosStyling += static_cast<int>(run);
  } else {
    if (chAttr != chWhile)
      chFlags = 0;
    const char style = static_cast<char>(chAttr | chFlags);
    for (unsigned int i = startSeg; i <= pos; i++)
      styleBuf[validLen++] = style;
  }
  startSeg = pos + 1;
}

int Accessor::IndentAmount(int line, int *flags, PFNIsCommentLeader pfnIsCommentLeader) {
  const int end = Length();
  int spaceFlags = 0;
  int pos = LineStart(line);
  char ch = (*this)[pos];
  int indent = 0;
  bool inPrevPrefix = line > 0;
  int posPrev = inPrevPrefix ? LineStart(line - 1) : 0;
  while ((ch == ' ' || ch == '\t') && pos < end) {
    if (inPrevPrefix) {
      const char chPrev = (*this)[posPrev++];
      if (chPrev == ' ' || chPrev == '\t') {
        if (chPrev != ch)
          spaceFlags |= wsInconsistent;
      } else {
        inPrevPrefix = false;
      }
    }
    if (ch == ' ') {
      spaceFlags |= wsSpace;
      indent++;
    } else {
      spaceFlags |= wsTab;
      if (spaceFlags & wsSpace)
        spaceFlags |= wsSpaceTab;
      indent = (indent / 8 + 1) * 8;
    }
    ch = (*this)[++pos];
  }
  *flags = spaceFlags;
  indent += GTK_JARNEL_FOLD_LEVEL_BASE;
  if (LineStart(line) == Length() || ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' ||
      (pfnIsCommentLeader && pfnIsCommentLeader(*this, pos, end - pos)))
    return indent | GTK_JARNEL_FOLD_LEVEL_WHITEFLAG;
  return indent;
}

void FoldByIndentation(unsigned int startPos, int length, Accessor &styler, PFNIsCommentLeader isComment) {
  const unsigned int endPos = startPos + length;
  int lineCurrent = styler.LineFromPosition(static_cast<int>(startPos));
  if (startPos > 0 && lineCurrent > 0) {
    lineCurrent--;
    startPos = styler.LineStart(lineCurrent);
  }
  int spaceFlags = 0;
  int indentCurrent = styler.IndentAmount(lineCurrent, &spaceFlags, isComment);
  char chNext = styler[startPos];
  for (unsigned int i = startPos; i < endPos; i++) {
    const char ch = chNext;
    chNext = styler.SafeGetCharAt(i + 1);
    if ((ch == '\r' && chNext != '\n') || (ch == '\n')) {
      int lev = indentCurrent;
      const int indentNext = styler.IndentAmount(lineCurrent + 1, &spaceFlags, isComment);
      if (!(indentCurrent & GTK_JARNEL_FOLD_LEVEL_WHITEFLAG)) {
        if ((indentCurrent & GTK_JARNEL_FOLD_LEVEL_NUMBERMASK) < (indentNext & GTK_JARNEL_FOLD_LEVEL_NUMBERMASK)) {
          lev |= GTK_JARNEL_FOLD_LEVEL_HEADERFLAG;
        } else if (indentNext & GTK_JARNEL_FOLD_LEVEL_WHITEFLAG) {
          // A blank or comment line next: look at the line after it.
          int spaceFlags2 = 0;
          const int indentNext2 = styler.IndentAmount(lineCurrent + 2, &spaceFlags2, isComment);
          if ((indentCurrent & GTK_JARNEL_FOLD_LEVEL_NUMBERMASK) < (indentNext2 & GTK_JARNEL_FOLD_LEVEL_NUMBERMASK))
            lev |= GTK_JARNEL_FOLD_LEVEL_HEADERFLAG;
        }
      }
      indentCurrent = indentNext;
      styler.SetLevel(lineCurrent, lev);
      lineCurrent++;
    }
  }
}
