// The text model that editors show: text, styles, per-line data, character
// classes and indicators, with every change reported to the watchers.
#ifndef JARNEL_DOCUMENT_H
#define JARNEL_DOCUMENT_H

#include <algorithm>
#include <memory>
#include <vector>

#include "CellBuffer.h"
#include "CharClassify.h"
#include "Decoration.h"
#include "ILexer.h"
#include "PerLine.h"
#include "gtkjarnelenums.h"

// Modification flag of a lexer-state change; it has no enumeration name.
inline constexpr int JarnelModLexerState = 0x80000;

// A range of positions; either end may be the larger.
class Range {
public:
  int start;
  int end;

  explicit Range(int pos = 0) : start(pos), end(pos) {}
  Range(int start_, int end_) : start(start_), end(end_) {}

  bool Valid() const { return (start >= 0) && (end >= 0); }

  // The character at pos lies between the two ends, whatever their order.
  bool ContainsCharacter(int pos) const {
    if (start < end)
      return (pos >= start && pos < end);
    return (pos < start && pos >= end);
  }
};

// Declared elsewhere.  The document deletes its lexer interface (pli); a
// case folder handed to a search stays the caller's.
class Document;
class CaseFolder;
class LexInterface;

// The block of fold lines to highlight around the caret line.
class HighlightDelimiter {
public:
  int blockBegin = -1;
  int blockEnd = -1;
  int changeableBefore = -1;
  int changeableAfter = -1;
  bool enabled = false;

  void Clear() {
    blockBegin = -1;
    blockEnd = -1;
    changeableBefore = -1;
    changeableAfter = -1;
  }
  bool NeedsDrawing(int line) const { return enabled && (line <= changeableBefore || line >= changeableAfter); }
  bool IsFoldBlockHighlighted(int line) const {
    return enabled && blockBegin != -1 && line >= blockBegin && line <= blockEnd;
  }
};

// A regular-expression searcher over a document.
class RegexSearchBase {
public:
  virtual ~RegexSearchBase() = default;
  // The first match of the length bytes of s between minPos and maxPos
  // (backwards when minPos > maxPos), with the POSIX bracket syntax when
  // posix is set; *length becomes the match's length.
  virtual long FindText(Document *doc, int minPos, int maxPos, const char *s, bool caseSensitive, bool posix,
                        int *length) = 0;
  // The replacement text for the last match, or null.
  virtual const char *SubstituteByPosition(Document *doc, const char *text, int *length) = 0;
};

// Makes the component's built-in searcher.
RegexSearchBase *CreateRegexSearch(CharClassify *charClassTable);

// A change, passed by value to every watcher.
class DocModification {
public:
  int modificationFlags;
  int position;
  int length;
  int lineDelta;
  const char *text;
  int line;
  int foldLevelNew;
  int foldLevelOld;
  int annotationLineDelta;
  int token;

  explicit DocModification(int modificationFlags_, int position_ = 0, int length_ = 0, int lineDelta_ = 0,
                           const char *text_ = nullptr, int line_ = 0)
      : modificationFlags(modificationFlags_), position(position_), length(length_), lineDelta(lineDelta_), text(text_),
        line(line_), foldLevelNew(0), foldLevelOld(0), annotationLineDelta(0), token(0) {}

  DocModification(int modificationFlags_, const Action &act, int lineDelta_ = 0)
      : modificationFlags(modificationFlags_), position(act.position), length(act.lengthData), lineDelta(lineDelta_),
        text(act.data), line(0), foldLevelNew(0), foldLevelOld(0), annotationLineDelta(0), token(0) {}
};

// An observer of a document.
class DocWatcher {
public:
  virtual ~DocWatcher() = default;

  virtual void NotifyModifyAttempt(Document *doc, void *userData) = 0;
  virtual void NotifySavePoint(Document *doc, void *userData, bool atSavePoint) = 0;
  virtual void NotifyModified(Document *doc, DocModification mh, void *userData) = 0;
  virtual void NotifyDeleted(Document *doc, void *userData) = 0;
  virtual void NotifyStyleNeeded(Document *doc, void *userData, int endPos) = 0;
  virtual void NotifyLexerChanged(Document *doc, void *userData) = 0;
  virtual void NotifyErrorOccurred(Document *doc, void *userData, int status) = 0;
};

class Document : PerLine, public IDocument, public ILoader {
public:
  struct WatcherWithUserData {
    DocWatcher *watcher;
    void *userData;
    bool operator==(const WatcherWithUserData &other) const {
      return (watcher == other.watcher) && (userData == other.userData);
    }
  };

private:
  // Replays one undo (UNDO true) or redo group; the new caret position.
  int ReplayGroup(bool undo);
  int referenceCount = 0;
  CellBuffer buffer;
  CharClassify charClasses;
  char styleMaskCurrent = 0;
  int endStyled = 0;
  int styleClock = 0;
  int modificationDepth = 0;
  int stylingDepth = 0;
  int readOnlyNotifyDepth = 0;
  std::vector<WatcherWithUserData> watchers;
  std::unique_ptr<RegexSearchBase> regex;

  // Per-line stores, in this order: markers, levels, states, margin text,
  // annotations.
  LineMarkers *markers;
  LineLevels *levels;
  LineState *states;
  LineAnnotation *margins;
  LineAnnotation *annotations;

  void NotifyModifyAttempt();
  void NotifySavePoint(bool atSavePoint);
  void NotifyModified(DocModification mh);
  // MovePositionOutsideChar where a position may lie within a character.
  int MovePositionOutsideCharOf(int pos, int moveDir, bool checkLineEnd) const;

public:
  int styleBits = 5;
  int styleBitsMask = 31;
  int eolMode = GTK_JARNEL_END_OF_LINE_CRLF;
  int codePage = 0;
  int tabWidth = 8;
  int indentWidth = 0;
  int indentSize = 8;
  bool useTabs = true;
  bool tabIndents = true;
  bool backspaceUnindents = false;

  DecorationList decorations;
  // The lexer host, owned by the editor layer; null without one.
  LexInterface *pli = nullptr;

  // A new empty document with no references: its first holder calls AddRef.
  Document();
  Document(const Document &) = delete;
  Document &operator=(const Document &) = delete;
  ~Document() override;

  // Each holder owns one reference; both answer the new count, and Release
  // deletes the document when the count reaches 0.
  int AddRef();
  int Release() override;

  // PerLine: forwarded to every per-line store.
  void Init() override;
  void InsertLine(int line) override;
  void RemoveLine(int line) override;

  int Version() const override { return 0; }
  void SetErrorStatus(int status) override;

  // In place where the caller holds a Document.
  int LineFromPosition(int position) const final { return buffer.LineFromPosition(position); }
  // Tells LineFromPosition the line of a position the caller is likely to
  // look up next, such as that of a match just found.
  void NoteLine(int line) const { buffer.NoteLine(line); }
  int ClampPositionIntoDocument(int pos) const;
  bool IsCrLf(int pos) const;
  int LenChar(int pos) const;
  bool InGoodUTF8(int pos, int &start, int &end) const;
  int MovePositionOutsideChar(int pos, int moveDir, bool checkLineEnd = true) const {
    // Every position of single-byte text is outside a character.
    if (codePage == 0 && !checkLineEnd)
      return std::clamp(pos, 0, Length());
    return MovePositionOutsideCharOf(pos, moveDir, checkLineEnd);
  }
  int NextPosition(int pos, int moveDir) const;
  bool NextCharacter(int &pos, int moveDir) const;
  int CodePage() const override { return codePage; }
  bool IsDBCSLeadByte(char ch) const override;
  int SafeSegment(const char *text, int length, int lengthSegment) const;
  int ExtractChar(int pos, char *bytes) const;
  int CountCharacters(int startPos, int endPos) const;

  // ILoader
  int AddData(char *data, int length) override;
  void *ConvertToDocument() override { return this; }

  // Editing: the two guarded entry points and what is built on them.  They
  // answer false and change nothing for a range outside the text, a
  // read-only document, or a call made while another change is reported;
  // the text is copied, the caller keeps s.
  bool DeleteChars(int pos, int len);
  bool InsertString(int position, const char *s, int insertLength);
  bool InsertCString(int position, const char *s);
  bool InsertChar(int pos, char ch);
  void DelChar(int pos);
  void DelCharBack(int pos);
  void ChangeChar(int pos, char ch);
  void ChangeCase(Range r, bool makeUpperCase);
  // Undo or redo one step; the position where the caret belongs, or -1 when
  // there was nothing to do.
  int Undo();
  int Redo();
  void ConvertLineEnds(int eolModeSet);
  static char *TransformLineEnds(int *pLenOut, const char *s, size_t len, int eolModeWanted);
  void ModifiedAt(int pos) {
    if (endStyled > pos)
      endStyled = pos;
  }

  bool CanUndo() const { return buffer.CanUndo(); }
  bool CanRedo() const { return buffer.CanRedo(); }
  void DeleteUndoHistory() { buffer.DeleteUndoHistory(); }
  bool SetUndoCollection(bool collectUndo) { return buffer.SetUndoCollection(collectUndo); }
  bool IsCollectingUndo() const { return buffer.IsCollectingUndo(); }
  void BeginUndoAction() { buffer.BeginUndoAction(); }
  void EndUndoAction() { buffer.EndUndoAction(); }
  void AddUndoAction(int token, bool mayCoalesce) { buffer.AddUndoAction(token, mayCoalesce); }
  void SetSavePoint();
  bool IsSavePoint() const { return buffer.IsSavePoint(); }
  bool IsReadOnly() const { return buffer.IsReadOnly(); }
  void SetReadOnly(bool set) { buffer.SetReadOnly(set); }
  void CheckReadOnly();
  void Allocate(int newSize) { buffer.Allocate(newSize); }

  const char *BufferPointer() override { return buffer.BufferPointer(); }
  int GetLineIndentation(int line) override;
  void GetCharRange(char *buffer_, int position, int lengthRetrieve) const override {
    buffer.GetCharRange(buffer_, position, lengthRetrieve);
  }
  char StyleAt(int position) const override { return buffer.StyleAt(position); }
  void GetStyleRange(unsigned char *buffer_, int position, int lengthRetrieve) const {
    buffer.GetStyleRange(buffer_, position, lengthRetrieve);
  }
  int LineStart(int line) const final { return buffer.LineStart(line); }
  int LineEnd(int line) const;
  int Length() const override { return buffer.Length(); }
  int LinesTotal() const { return buffer.Lines(); }
  char CharAt(int position) const { return buffer.CharAt(position); }
  // The text from position (inside the document) to the gap or the end, in place.
  const char *TextRunAt(int position, int &runEnd) const { return buffer.TextRunAt(position, runEnd); }
  // Counts the changes of the text (CellBuffer::TextChanges).
  unsigned TextChanges() const { return buffer.TextChanges(); }

  // Per-line data.
  int GetMark(int line);
  int MarkerNext(int lineStart, int mask) const;
  int AddMark(int line, int markerNum);
  void AddMarkSet(int line, int valueSet);
  void DeleteMark(int line, int markerNum);
  void DeleteMarkFromHandle(int markerHandle);
  void DeleteAllMarks(int markerNum);
  int LineFromHandle(int markerHandle);

  int SetLevel(int line, int level) override;
  int GetLevel(int line) const override;
  void ClearLevels();

  int SetLineState(int line, int state) override;
  int GetLineState(int line) const override;
  int GetMaxLineState();

  StyledText MarginStyledText(int line) const;
  void MarginSetStyle(int line, int style);
  void MarginSetStyles(int line, const unsigned char *styles);
  void MarginSetText(int line, const char *text);
  int MarginLength(int line) const;
  void MarginClearAll();

  bool AnnotationAny() const;
  StyledText AnnotationStyledText(int line) const;
  void AnnotationSetText(int line, const char *text);
  void AnnotationSetStyle(int line, int style);
  void AnnotationSetStyles(int line, const unsigned char *styles);
  int AnnotationLength(int line) const;
  int AnnotationLines(int line) const;
  void AnnotationClearAll();

  // Styling as lexers use it.
  void StartStyling(int position, char mask) override;
  bool SetStyleFor(int length, char style) override;
  bool SetStyles(int length, const char *styles) override;
  int GetEndStyled() const { return endStyled; }
  void IncrementStyleClock();
  int GetStyleClock() const { return styleClock; }
  void SetStylingBits(int bits);
  void ChangeLexerState(int start, int end) override;
  void DecorationSetCurrentIndicator(int indicator) override;
  void DecorationFillRange(int position, int value, int fillLength) override;

  void EnsureStyledTo(int pos);
  int ExtendStyleRange(int pos, int delta, bool singleLine = false);

  // Fold structure.
  int GetFoldParent(int line) const;
  int GetLastChild(int lineParent, int level = -1, int lastLine = -1);
  void GetHighlightDelimiters(HighlightDelimiter &highlightDelimiter, int line, int lastLine);

  // Words, word parts and brackets.
  int ExtendWordSelect(int pos, int delta, bool onlyWordCharacters = false) const;
  int NextWordStart(int pos, int delta) const;
  int NextWordEnd(int pos, int delta) const;
  bool IsWordStartAt(int pos) const;
  bool IsWordEndAt(int pos) const;
  bool IsWordAt(int start, int end) const;
  bool IsWordPartSeparator(char ch) const;
  int WordPartLeft(int pos) const;
  int WordPartRight(int pos) const;
  int BraceMatch(int position, int maxReStyle) const;

  // Line ends, blank lines, columns and indentation.
  int LineEndPosition(int position) const;
  bool IsLineEndPosition(int position) const;
  int VCHomePosition(int position) const;
  bool IsWhiteLine(int line) const;
  int ParaUp(int pos) const;
  int ParaDown(int pos) const;
  int GetColumn(int position) const;
  int FindColumn(int line, int column) const;
  int GetLineIndentPosition(int line) const;
  void SetLineIndentation(int line, int indent);
  void Indent(bool forwards, int lineBottom, int lineTop);

  // Search.
  bool MatchesWordOptions(bool word, bool wordStart, int pos, int length) const;
  long FindText(int minPos, int maxPos, const char *search, bool caseSensitive, bool word, bool wordStart, bool regExp,
                int flags, int *length, CaseFolder *pcf);
  const char *SubstituteByPosition(const char *text, int *length);

  // Character classes.
  void SetDefaultCharClasses(bool includeWordClass);
  void SetCharClasses(const unsigned char *chars, CharClassify::cc newCharClass);
  CharClassify::cc WordCharClass(unsigned char ch) const;

  // Watchers.
  bool AddWatcher(DocWatcher *watcher, void *userData);
  bool RemoveWatcher(DocWatcher *watcher, void *userData);
  void LexerChanged();
};

// Groups the edits made during its lifetime into one undo step.
class UndoGroup {
  Document *pdoc;
  bool groupNeeded;

public:
  explicit UndoGroup(Document *pdoc_, bool groupNeeded_ = true) : pdoc(pdoc_), groupNeeded(groupNeeded_) {
    if (groupNeeded)
      pdoc->BeginUndoAction();
  }
  UndoGroup(const UndoGroup &) = delete;
  UndoGroup &operator=(const UndoGroup &) = delete;
  ~UndoGroup() {
    if (groupNeeded)
      pdoc->EndUndoAction();
  }
  bool Needed() const { return groupNeeded; }
};

#endif
