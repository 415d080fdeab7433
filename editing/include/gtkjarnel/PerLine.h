// Values attached to lines: markers, fold levels, line states and styled
// margin and annotation texts.  Each store follows line insertions and
// removals through the PerLine interface.
#ifndef JARNEL_PERLINE_H
#define JARNEL_PERLINE_H

#include "CellBuffer.h"
#include "SplitVector.h"

// The markers of one line, newest first.
class MarkerHandleSet {
  struct MarkerHandleNumber {
    int handle;
    int number;
    MarkerHandleNumber *next;
  };
  MarkerHandleNumber *root = nullptr;

public:
  MarkerHandleSet() = default;
  MarkerHandleSet(const MarkerHandleSet &) = delete;
  MarkerHandleSet &operator=(const MarkerHandleSet &) = delete;
  ~MarkerHandleSet();

  int Length() const;
  int NumberFromHandle(int handle) const;
  int MarkValue() const;
  bool Contains(int handle) const;
  bool InsertHandle(int handle, int markerNum);
  void RemoveHandle(int handle);
  bool RemoveNumber(int markerNum);
  void CombineWith(MarkerHandleSet *other);
};

// The markers of each line: per line a set of (marker number, handle)
// pairs.  Each added marker gets a new handle, so that it can be found
// again after lines move.
class LineMarkers : public PerLine {
  SplitVector<MarkerHandleSet *> markers;
  int lastHandle = 0;

public:
  LineMarkers() = default;
  ~LineMarkers() override;
  void Init() override;
  void InsertLine(int line) override;
  void RemoveLine(int line) override;

  int MarkValue(int line);
  int MarkerNext(int lineStart, int mask) const;
  int AddMark(int line, int markerNum, int lines);
  void MergeMarkers(int pos);
  bool DeleteMark(int line, int markerNum, bool all);
  void DeleteMarkFromHandle(int markerHandle);
  int LineFromHandle(int markerHandle);
};

// The fold level of each line, as set by the lexer or the application.
class LineLevels : public PerLine {
  SplitVector<int> levels;

public:
  ~LineLevels() override = default;
  void Init() override;
  void InsertLine(int line) override;
  void RemoveLine(int line) override;

  void ExpandLevels(int sizeNew = -1);
  void ClearLevels();
  int SetLevel(int line, int level, int lines);
  int GetLevel(int line) const;
};

// An integer per line that lexers keep between calls (for example the
// state a line ends in).
class LineState : public PerLine {
  SplitVector<int> lineStates;

public:
  ~LineState() override = default;
  void Init() override;
  void InsertLine(int line) override;
  void RemoveLine(int line) override;

  int SetLineState(int line, int state);
  int GetLineState(int line);
  int GetMaxLineState() const;
};

// Text shown below or in the margin of a line, with one style or a style
// per byte.  Each line's text is one block the object owns: a header
// (style, number of lines, length), the text, then the styles if any.
class LineAnnotation : public PerLine {
  SplitVector<char *> annotations;

public:
  LineAnnotation() = default;
  ~LineAnnotation() override;
  void Init() override;
  void InsertLine(int line) override;
  void RemoveLine(int line) override;

  bool AnySet() const;
  bool MultipleStyles(int line) const;
  int Style(int line) const;
  const char *Text(int line) const;
  const unsigned char *Styles(int line) const;
  void SetText(int line, const char *text);
  void ClearAll();
  void SetStyle(int line, int style);
  void SetStyles(int line, const unsigned char *styles);
  int Length(int line) const;
  int Lines(int line) const;
};

// A view of styled text, lines separated by LF; owns nothing.
struct StyledText {
  unsigned int length;
  const char *text;
  bool multipleStyles;
  unsigned int style;
  const unsigned char *styles;

  StyledText(unsigned int length_, const char *text_, bool multipleStyles_, int style_, const unsigned char *styles_)
      : length(length_), text(text_), multipleStyles(multipleStyles_), style(style_), styles(styles_) {}

  // Bytes from start up to the next LF or the end.
  unsigned int LineLength(unsigned int start) const {
    unsigned int cur = start;
    while ((cur < length) && (text[cur] != '\n'))
      cur++;
    return cur - start;
  }
};

#endif
