// Text storage under the document: bytes, style bytes, line starts and the
// undo history.
#ifndef JARNEL_CELLBUFFER_H
#define JARNEL_CELLBUFFER_H

#include "Partitioning.h"
#include "SplitVector.h"

// Receives line insertions and removals so that per-line data stays aligned
// with the lines.
class PerLine {
public:
  virtual ~PerLine() = default;
  virtual void Init() = 0;
  virtual void InsertLine(int line) = 0;
  virtual void RemoveLine(int line) = 0;
};

// Where each line starts: the line-start positions of the text, kept as
// partitions, with the per-line data (markers, levels, ...) told of every
// line inserted or removed.  It does not own the PerLine it is given.
class LineVector {
  Partitioning lineStarts;
  PerLine *perLine = nullptr;

public:
  LineVector();
  LineVector(const LineVector &) = delete;
  LineVector &operator=(const LineVector &) = delete;

  void Init();
  void SetPerLine(PerLine *pl);
  void InsertText(int line, int delta);
  void InsertLine(int line, int position, bool lineStart);
  void SetLineStart(int line, int position);
  void RemoveLine(int line);
  int Lines() const { return lineStarts.Partitions(); }
  int LineFromPosition(int pos) const { return lineStarts.PartitionFromPosition(pos); }
  void NoteLine(int line) const { lineStarts.NoteFound(line); }
  int LineStart(int line) const { return lineStarts.PositionFromPartition(line); }
};

// Kinds of undo step: text inserted, text removed, the boundary of an undo
// group, and a token the application added to the history.
enum actionType {
  actionInsert = 0,
  actionRemove = 1,
  actionStart = 2,
  actionContainer = 3
};

// One recorded change: an insertion, a removal, a step separator or an
// action of the application.
class Action {
public:
  actionType kind = actionStart;
  int position = 0;
  char *data = nullptr;
  int lengthData = 0;
  bool coalescible = false;

  Action() = default;
  Action(const Action &) = delete;
  Action &operator=(const Action &) = delete;
  ~Action();
  // Takes ownership of data_.
  void Create(actionType kind_, int position_ = 0, char *data_ = nullptr, int lengthData_ = 0,
              bool coalescible_ = true);
  void Destroy();
  // Takes every field of source and leaves it an empty separator.
  void Grab(Action *source);
};

class UndoHistory {
  Action *actions;
  int actionsAllocated;
  int actionEnd;
  int actionCurrent;
  int undoSequenceDepth;
  int savePoint;

  void EnsureUndoRoom();

public:
  UndoHistory();
  UndoHistory(const UndoHistory &) = delete;
  UndoHistory &operator=(const UndoHistory &) = delete;
  ~UndoHistory();

  // Records one action; the history owns data from then on.
  void AppendAction(actionType kind, int position, char *data, int lengthData, bool &startSequence,
                    bool mayCoalesce = true);

  void BeginUndoAction();
  void EndUndoAction();
  void DropUndoSequence();
  void DeleteUndoHistory();

  void SetSavePoint();
  bool IsSavePoint() const;

  bool CanUndo() const;
  int StartUndo();
  const Action &GetUndoStep() const;
  void CompletedUndoStep();
  bool CanRedo() const;
  int StartRedo();
  const Action &GetRedoStep() const;
  void CompletedRedoStep();

  // Inspection for tests and diagnostics.
  int UndoSequenceDepth() const { return undoSequenceDepth; }
  int SavePointIndex() const { return savePoint; }
  int CurrentIndex() const { return actionCurrent; }
};

class CellBuffer {
  SplitVector<char> textBytes;
  SplitVector<char> styleBytes;
  bool readOnly = false;
  bool collectingUndo = true;
  UndoHistory history;
  LineVector lines;
  unsigned textChanges = 0;

  void BasicInsertString(int position, const char *s, int insertLength);
  void BasicDeleteChars(int position, int deleteLength);

public:
  CellBuffer();
  CellBuffer(const CellBuffer &) = delete;
  CellBuffer &operator=(const CellBuffer &) = delete;

  char CharAt(int position) const { return textBytes.ValueAt(position); }
  // The text from position to the gap or the end, in place (see SplitVector::RunAt).
  const char *TextRunAt(int position, int &runEnd) const { return textBytes.RunAt(position, runEnd); }
  void GetCharRange(char *buffer, int position, int lengthRetrieve) const;
  char StyleAt(int position) const { return styleBytes.ValueAt(position); }
  void GetStyleRange(unsigned char *buffer, int position, int lengthRetrieve) const;
  const char *BufferPointer();

  int Length() const { return textBytes.Length(); }
  // Counts the insertions and deletions of text: the same count, the same
  // text.
  unsigned TextChanges() const { return textChanges; }
  void Allocate(int newSize);
  void SetPerLine(PerLine *pl) { lines.SetPerLine(pl); }
  int Lines() const { return lines.Lines(); }
  int LineStart(int line) const {
    if (line < 0)
      return 0;
    if (line >= Lines())
      return Length();
    return lines.LineStart(line);
  }
  int LineFromPosition(int pos) const { return lines.LineFromPosition(pos); }
  // Tells LineFromPosition the line of a position about to be looked up.
  void NoteLine(int line) const { lines.NoteLine(line); }
  void InsertLine(int line, int position, bool lineStart) { lines.InsertLine(line, position, lineStart); }
  void RemoveLine(int line) { lines.RemoveLine(line); }

  // Returns the copy kept by the undo history, or null.
  const char *InsertString(int position, const char *s, int insertLength, bool &startSequence);

  bool SetStyleAt(int position, char styleValue, char mask = '\377');
  bool SetStyleFor(int position, int lengthStyle, char styleValue, char mask);

  // Returns the copy kept by the undo history, or null.
  const char *DeleteChars(int position, int deleteLength, bool &startSequence);

  bool IsReadOnly() const { return readOnly; }
  void SetReadOnly(bool set) { readOnly = set; }

  void SetSavePoint() { history.SetSavePoint(); }
  bool IsSavePoint() const { return history.IsSavePoint(); }

  bool SetUndoCollection(bool collectUndo);
  bool IsCollectingUndo() const { return collectingUndo; }
  void BeginUndoAction() { history.BeginUndoAction(); }
  void EndUndoAction() { history.EndUndoAction(); }
  void AddUndoAction(int token, bool mayCoalesce);
  void DeleteUndoHistory() { history.DeleteUndoHistory(); }

  bool CanUndo() const { return history.CanUndo(); }
  int StartUndo() { return history.StartUndo(); }
  const Action &GetUndoStep() const { return history.GetUndoStep(); }
  void PerformUndoStep();
  bool CanRedo() const { return history.CanRedo(); }
  int StartRedo() { return history.StartRedo(); }
  const Action &GetRedoStep() const { return history.GetRedoStep(); }
  void PerformRedoStep();

  const UndoHistory &History() const { return history; }
};

#endif
