// Where colourisers whose state can reach over a line end resume styling:
// they move the start back to a line that begins in a state they know, and
// restyle from there.
#ifndef JARNEL_LINERESTART_H
#define JARNEL_LINERESTART_H

#include "LexAccessor.h"
#include "StyleContext.h"

// Moves the start back to the nearest line start at or before it that the
// colouriser can resume from, as resumable tells from the style before the
// line and the line's start (or the document start), adjusting the length
// and the initial style.
template <typename Resumable>
void BackUpToResumableLine(LexAccessor &styler, unsigned int &startPos, int &length, int &initStyle,
                           Resumable resumable, int defaultStyle = 0) {
  int line = styler.LineFromPosition(static_cast<int>(startPos));
  while (line > 0 && !resumable(styler.StyleAt(styler.LineStart(line) - 1), styler.LineStart(line)))
    line--;
  const unsigned int lineStart = static_cast<unsigned int>(styler.LineStart(line));
  if (lineStart == startPos)
    return;
  length += static_cast<int>(startPos - lineStart);
  startPos = lineStart;
  initStyle = lineStart > 0 ? styler.StyleAt(static_cast<int>(lineStart) - 1) : defaultStyle;
}

// The same for colourisers that resume only from a line that the text
// before leaves in defaultStyle.
inline void BackUpToDefaultLine(LexAccessor &styler, unsigned int &startPos, int &length, int &initStyle,
                                int defaultStyle = 0) {
  BackUpToResumableLine(
      styler, startPos, length, initStyle, [defaultStyle](int style, int) { return style == defaultStyle; },
      defaultStyle);
}

// Whether the line ends with a backslash that continues it on the next.
inline bool EndsWithContinuation(LexAccessor &styler, int line) {
  int pos = styler.LineStart(line + 1) - 1;
  if (pos < styler.LineStart(line))
    return false;
  if (styler.SafeGetCharAt(pos) == '\n' && styler.SafeGetCharAt(pos - 1) == '\r')
    pos--;
  return pos > styler.LineStart(line) && styler.SafeGetCharAt(pos - 1) == '\\';
}

// Moves the start back to the first line of the logical line it is in, the
// lines before it being continued with a backslash.
inline void BackUpOverContinuations(LexAccessor &styler, unsigned int &startPos, int &length, int &initStyle) {
  int line = styler.LineFromPosition(static_cast<int>(startPos));
  while (line > 0 && EndsWithContinuation(styler, line - 1))
    line--;
  const unsigned int lineStart = static_cast<unsigned int>(styler.LineStart(line));
  if (lineStart >= startPos)
    return;
  length += static_cast<int>(startPos - lineStart);
  startPos = lineStart;
  initStyle = lineStart > 0 ? styler.StyleAt(static_cast<int>(lineStart) - 1) : 0;
}

#endif
