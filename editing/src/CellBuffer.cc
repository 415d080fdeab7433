#include "CellBuffer.h"

#include <cstring>
#include <vector>

// ---- LineVector ------------------------------------------------------------

LineVector::LineVector() : lineStarts(256) {}

void LineVector::Init() {
  lineStarts.DeleteAll();
  if (perLine)
    perLine->Init();
}

void LineVector::SetPerLine(PerLine *pl) {
  perLine = pl;
}

void LineVector::InsertText(int line, int delta) {
  lineStarts.InsertText(line, delta);
}

void LineVector::InsertLine(int line, int position, bool lineStart) {
  lineStarts.InsertPartition(line, position);
  if (perLine) {
    if ((line > 0) && lineStart)
      line--;
    perLine->InsertLine(line);
  }
}

void LineVector::SetLineStart(int line, int position) {
  lineStarts.SetPartitionStartPosition(line, position);
}

void LineVector::RemoveLine(int line) {
  lineStarts.RemovePartition(line);
  if (perLine)
    perLine->RemoveLine(line);
}

// ---- Action ----------------------------------------------------------------

Action::~Action() {
  Destroy();
}

void Action::Create(actionType kind_, int position_, char *data_, int lengthData_, bool coalescible_) {
  delete[] data;
  kind = kind_;
  position = position_;
  data = data_;
  lengthData = lengthData_;
  coalescible = coalescible_;
}

void Action::Destroy() {
  delete[] data;
  data = nullptr;
}

void Action::Grab(Action *source) {
  delete[] data;
  kind = source->kind;
  position = source->position;
  data = source->data;
  lengthData = source->lengthData;
  coalescible = source->coalescible;

  source->kind = actionStart;
  source->position = 0;
  source->data = nullptr;
  source->lengthData = 0;
  source->coalescible = true;
}

// ---- UndoHistory -----------------------------------------------------------

UndoHistory::UndoHistory() {
  actionsAllocated = 100;
  actions = new Action[actionsAllocated];
  actionEnd = 0;
  actionCurrent = 0;
  undoSequenceDepth = 0;
  savePoint = 0;
  actions[actionCurrent].Create(actionStart);
}

UndoHistory::~UndoHistory() {
  delete[] actions;
}

void UndoHistory::EnsureUndoRoom() {
  // An append may use two slots.
  if (actionCurrent >= (actionsAllocated - 2)) {
    const int newAllocated = actionsAllocated * 2;
    Action *actionsNew = new Action[newAllocated];
    // Everything up to the end of the redo branch moves over, so that a
    // group opened while redo is still possible keeps the redo steps.
    for (int act = 0; act <= actionEnd; act++)
      actionsNew[act].Grab(&actions[act]);
    delete[] actions;
    actionsAllocated = newAllocated;
    actions = actionsNew;
  }
}

void UndoHistory::AppendAction(actionType kind, int position, char *data, int lengthData, bool &startSequence,
                               bool mayCoalesce) {
  EnsureUndoRoom();
  if (actionCurrent < savePoint)
    savePoint = -1;
  const int oldCurrentAction = actionCurrent;
  if (actionCurrent >= 1) {
    if (0 == undoSequenceDepth) {
      // Top level actions may not always be coalesced.
      int targetAct = actionCurrent - 1;
      const Action *actPrevious = &actions[targetAct];
      // Container actions marked coalescible are not a break in a sequence.
      while ((targetAct > 0) && (actPrevious->kind == actionContainer) && actPrevious->coalescible) {
        targetAct--;
        actPrevious = &actions[targetAct];
      }
      if (actionCurrent == savePoint) {
        actionCurrent++;
      } else if (!actions[actionCurrent].coalescible) {
        // Not allowed to coalesce if this set.
        actionCurrent++;
      } else if (!mayCoalesce || !actPrevious->coalescible) {
        actionCurrent++;
      } else if (kind == actionContainer || actions[actionCurrent].kind == actionContainer) {
        // Joins the current step.
      } else if ((kind != actPrevious->kind) && (actPrevious->kind != actionStart)) {
        actionCurrent++;
      } else if ((kind == actionInsert) && (position != (actPrevious->position + actPrevious->lengthData))) {
        // Insertions must be immediately after to coalesce.
        actionCurrent++;
      } else if (kind == actionRemove) {
        if ((lengthData == 1) || (lengthData == 2)) {
          if ((position + lengthData) == actPrevious->position) {
            // Backspace: joins.
          } else if (position == actPrevious->position) {
            // Delete forwards: joins.
          } else {
            actionCurrent++;
          }
        } else {
          actionCurrent++;
        }
      }
    } else {
      // Inside a group only the first action opens a step.
      if (!actions[actionCurrent].coalescible)
        actionCurrent++;
    }
  } else {
    actionCurrent++;
  }
  startSequence = oldCurrentAction != actionCurrent;
  actions[actionCurrent].Create(kind, position, data, lengthData, mayCoalesce);
  actionCurrent++;
  actions[actionCurrent].Create(actionStart);
  actionEnd = actionCurrent;
}

void UndoHistory::BeginUndoAction() {
  EnsureUndoRoom();
  if (undoSequenceDepth == 0) {
    if (actions[actionCurrent].kind != actionStart) {
      actionCurrent++;
      actions[actionCurrent].Create(actionStart);
      actionEnd = actionCurrent;
    }
    actions[actionCurrent].coalescible = false;
  }
  undoSequenceDepth++;
}

void UndoHistory::EndUndoAction() {
  // An end without an open group is ignored.
  if (undoSequenceDepth <= 0)
    return;
  EnsureUndoRoom();
  undoSequenceDepth--;
  if (0 == undoSequenceDepth) {
    if (actions[actionCurrent].kind != actionStart) {
      actionCurrent++;
      actions[actionCurrent].Create(actionStart);
      actionEnd = actionCurrent;
    }
    actions[actionCurrent].coalescible = false;
  }
}

void UndoHistory::DropUndoSequence() {
  undoSequenceDepth = 0;
}

void UndoHistory::DeleteUndoHistory() {
  for (int i = 1; i < actionEnd; i++)
    actions[i].Destroy();
  actionEnd = 0;
  actionCurrent = 0;
  actions[actionCurrent].Create(actionStart);
  savePoint = 0;
}

void UndoHistory::SetSavePoint() {
  savePoint = actionCurrent;
}

bool UndoHistory::IsSavePoint() const {
  return savePoint == actionCurrent;
}

bool UndoHistory::CanUndo() const {
  return (actionCurrent > 0) && (actionEnd > 0);
}

int UndoHistory::StartUndo() {
  // Drop any trailing separator.
  if (actions[actionCurrent].kind == actionStart && actionCurrent > 0)
    actionCurrent--;
  // Count the steps in this action.
  int act = actionCurrent;
  while (actions[act].kind != actionStart && act > 0)
    act--;
  return actionCurrent - act;
}

const Action &UndoHistory::GetUndoStep() const {
  return actions[actionCurrent];
}

void UndoHistory::CompletedUndoStep() {
  actionCurrent--;
}

bool UndoHistory::CanRedo() const {
  return actionEnd > actionCurrent;
}

int UndoHistory::StartRedo() {
  // Drop any leading separator.
  if (actions[actionCurrent].kind == actionStart && actionCurrent < actionEnd)
    actionCurrent++;
  int act = actionCurrent;
  while (actions[act].kind != actionStart && act < actionEnd)
    act++;
  return act - actionCurrent;
}

const Action &UndoHistory::GetRedoStep() const {
  return actions[actionCurrent];
}

void UndoHistory::CompletedRedoStep() {
  actionCurrent++;
}

// ---- CellBuffer ------------------------------------------------------------

CellBuffer::CellBuffer() = default;

void CellBuffer::GetCharRange(char *buffer, int position, int lengthRetrieve) const {
  if (lengthRetrieve < 0)
    return;
  if (position < 0)
    return;
  // Compared without adding, so that a huge length cannot wrap round.
  if (lengthRetrieve > textBytes.Length() - position) {
    Platform::DebugPrintf("Bad GetCharRange %d for %d of %d\n", position, lengthRetrieve, textBytes.Length());
    return;
  }
  textBytes.GetRange(buffer, position, lengthRetrieve);
}

void CellBuffer::GetStyleRange(unsigned char *buffer, int position, int lengthRetrieve) const {
  if (lengthRetrieve < 0)
    return;
  if (position < 0)
    return;
  if (lengthRetrieve > styleBytes.Length() - position) {
    Platform::DebugPrintf("Bad GetStyleRange %d for %d of %d\n", position, lengthRetrieve, styleBytes.Length());
    return;
  }
  styleBytes.GetRange(reinterpret_cast<char *>(buffer), position, lengthRetrieve);
}

const char *CellBuffer::BufferPointer() {
  return textBytes.BufferPointer();
}

const char *CellBuffer::InsertString(int position, const char *s, int insertLength, bool &startSequence) {
  char *data = nullptr;
  // InsertString and DeleteChars are the bottleneck through which all changes occur.
  if (!readOnly) {
    if (collectingUndo) {
      // Save into the undo/redo stack, but only the characters - not the formatting.
      data = new char[insertLength];
      std::memcpy(data, s, insertLength);
      history.AppendAction(actionInsert, position, data, insertLength, startSequence);
    }
    BasicInsertString(position, s, insertLength);
  }
  return data;
}

bool CellBuffer::SetStyleAt(int position, char styleValue, char mask) {
  styleValue &= mask;
  const char curVal = styleBytes.ValueAt(position);
  if ((curVal & mask) != styleValue) {
    styleBytes.SetValueAt(position, static_cast<char>((curVal & ~mask) | styleValue));
    return true;
  }
  return false;
}

bool CellBuffer::SetStyleFor(int position, int lengthStyle, char styleValue, char mask) {
  bool changed = false;
  PLATFORM_ASSERT(lengthStyle == 0 || (lengthStyle > 0 && lengthStyle + position <= styleBytes.Length()));
  while (lengthStyle--) {
    const char curVal = styleBytes.ValueAt(position);
    if ((curVal & mask) != styleValue) {
      styleBytes.SetValueAt(position, static_cast<char>((curVal & ~mask) | styleValue));
      changed = true;
    }
    position++;
  }
  return changed;
}

const char *CellBuffer::DeleteChars(int position, int deleteLength, bool &startSequence) {
  PLATFORM_ASSERT(deleteLength > 0);
  char *data = nullptr;
  if (!readOnly) {
    PLATFORM_ASSERT(position >= 0 && position + deleteLength <= Length());
    if (collectingUndo) {
      // Save into the undo/redo stack, but only the characters - not the formatting.
      data = new char[deleteLength];
      textBytes.GetRange(data, position, deleteLength);
      history.AppendAction(actionRemove, position, data, deleteLength, startSequence);
    }
    BasicDeleteChars(position, deleteLength);
  }
  return data;
}

void CellBuffer::Allocate(int newSize) {
  textBytes.ReAllocate(newSize);
  styleBytes.ReAllocate(newSize);
}

bool CellBuffer::SetUndoCollection(bool collectUndo) {
  collectingUndo = collectUndo;
  history.DropUndoSequence();
  return collectingUndo;
}

void CellBuffer::AddUndoAction(int token, bool mayCoalesce) {
  bool startSequence;
  history.AppendAction(actionContainer, token, nullptr, 0, startSequence, mayCoalesce);
}

void CellBuffer::BasicInsertString(int position, const char *s, int insertLength) {
  if (insertLength == 0)
    return;
  PLATFORM_ASSERT(insertLength > 0);
  PLATFORM_ASSERT(position >= 0 && position <= Length());

  // Bytes taken from the text itself (through BufferPointer) would move or
  // be freed by the insertion: work from a copy of them.
  std::vector<char> ownText;
  if (textBytes.Holds(s)) {
    ownText.assign(s, s + insertLength);
    s = ownText.data();
  }

  textChanges++;
  textBytes.InsertArray(position, s, insertLength);
  styleBytes.InsertValue(position, insertLength, 0);

  int lineInsert = lines.LineFromPosition(position) + 1;
  const bool atLineStart = lines.LineStart(lineInsert - 1) == position;
  // Point all the lines after the insertion point further along in the buffer.
  lines.InsertText(lineInsert - 1, insertLength);
  char chPrev = textBytes.ValueAt(position - 1);
  const char chAfter = textBytes.ValueAt(position + insertLength);
  if (chPrev == '\r' && chAfter == '\n') {
    // Splitting up a CR LF pair at position.
    lines.InsertLine(lineInsert, position, false);
    lineInsert++;
  }
  char ch = ' ';
  for (int i = 0; i < insertLength; i++) {
    ch = s[i];
    if (ch == '\r') {
      lines.InsertLine(lineInsert, (position + i) + 1, atLineStart);
      lineInsert++;
    } else if (ch == '\n') {
      if (chPrev == '\r') {
        // Patch up what was end of line.
        lines.SetLineStart(lineInsert - 1, (position + i) + 1);
      } else {
        lines.InsertLine(lineInsert, (position + i) + 1, atLineStart);
        lineInsert++;
      }
    }
    chPrev = ch;
  }
  // Joining two lines where the last inserted byte is CR and the next is LF.
  if (chAfter == '\n') {
    if (ch == '\r') {
      // End of line already in buffer so drop the newly created one.
      lines.RemoveLine(lineInsert - 1);
    }
  }
}

void CellBuffer::BasicDeleteChars(int position, int deleteLength) {
  if (deleteLength == 0)
    return;

  if ((position == 0) && (deleteLength == textBytes.Length())) {
    // If the whole buffer is being deleted, faster to reinitialise the lines data
    // than to delete each line.
    lines.Init();
  } else {
    // Have to fix up line positions before doing deletion as looking at text in buffer
    // to work out which lines have been removed.
    int lineRemove = lines.LineFromPosition(position) + 1;
    lines.InsertText(lineRemove - 1, -(deleteLength));
    const char chPrev = textBytes.ValueAt(position - 1);
    const char chBefore = chPrev;
    char chNext = textBytes.ValueAt(position);
    bool ignoreNL = false;
    if (chPrev == '\r' && chNext == '\n') {
      // Move back one
      lines.SetLineStart(lineRemove, position);
      lineRemove++;
      ignoreNL = true; // First \n is not real deletion
    }

    char ch = chNext;
    for (int i = 0; i < deleteLength; i++) {
      chNext = textBytes.ValueAt(position + i + 1);
      if (ch == '\r') {
        if (chNext != '\n')
          lines.RemoveLine(lineRemove);
      } else if (ch == '\n') {
        if (ignoreNL)
          ignoreNL = false; // Further \n are real deletions
        else
          lines.RemoveLine(lineRemove);
      }
      ch = chNext;
    }
    // May have to fix up end if last deletion causes cr to be next to lf
    // or removes one of a cr lf pair
    const char chAfter = textBytes.ValueAt(position + deleteLength);
    if (chBefore == '\r' && chAfter == '\n') {
      // Using lineRemove-1 as cr ended line before start of deletion
      lines.RemoveLine(lineRemove - 1);
      lines.SetLineStart(lineRemove - 1, position + 1);
    }
  }
  textChanges++;
  textBytes.DeleteRange(position, deleteLength);
  styleBytes.DeleteRange(position, deleteLength);
}

void CellBuffer::PerformUndoStep() {
  const Action &actionStep = history.GetUndoStep();
  if (actionStep.kind == actionInsert) {
    BasicDeleteChars(actionStep.position, actionStep.lengthData);
  } else if (actionStep.kind == actionRemove) {
    BasicInsertString(actionStep.position, actionStep.data, actionStep.lengthData);
  }
  history.CompletedUndoStep();
}

void CellBuffer::PerformRedoStep() {
  const Action &actionStep = history.GetRedoStep();
  if (actionStep.kind == actionInsert) {
    BasicInsertString(actionStep.position, actionStep.data, actionStep.lengthData);
  } else if (actionStep.kind == actionRemove) {
    BasicDeleteChars(actionStep.position, actionStep.lengthData);
  }
  history.CompletedRedoStep();
}
