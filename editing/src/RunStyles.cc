#include "RunStyles.h"

// Among empty runs that share a start, the lowest one.
int RunStyles::RunFromPosition(int position) const {
  int run = runStarts->PartitionFromPosition(position);
  while ((run > 0) && (position == runStarts->PositionFromPartition(run - 1)))
    run--;
  return run;
}

// Splits the run holding position so that a run starts there; answers it.
int RunStyles::SplitRun(int position) {
  int run = RunFromPosition(position);
  const int posRun = runStarts->PositionFromPartition(run);
  if (posRun < position) {
    const int runStyle = ValueAt(position);
    run++;
    runStarts->InsertPartition(run, position);
    runValues->InsertValue(run, 1, runStyle);
  }
  return run;
}

void RunStyles::RemoveRun(int run) {
  runStarts->RemovePartition(run);
  runValues->DeleteRange(run, 1);
}

void RunStyles::RemoveRunIfEmpty(int run) {
  if ((run < runStarts->Partitions()) && (runStarts->Partitions() > 1)) {
    if (runStarts->PositionFromPartition(run) == runStarts->PositionFromPartition(run + 1))
      RemoveRun(run);
  }
}

void RunStyles::RemoveRunIfSameAsPrevious(int run) {
  if ((run > 0) && (run < runStarts->Partitions())) {
    if (runValues->ValueAt(run - 1) == runValues->ValueAt(run))
      RemoveRun(run);
  }
}

RunStyles::RunStyles() {
  runStarts = new Partitioning(8);
  runValues = new SplitVector<int>();
  runValues->InsertValue(0, 2, 0);
}

RunStyles::~RunStyles() {
  delete runValues;
  delete runStarts;
}

int RunStyles::Length() const {
  return runStarts->PositionFromPartition(runStarts->Partitions());
}

int RunStyles::ValueAt(int position) const {
  return runValues->ValueAt(runStarts->PartitionFromPosition(position));
}

int RunStyles::FindNextChange(int position, int end) const {
  const int run = runStarts->PartitionFromPosition(position);
  if (run < runStarts->Partitions()) {
    const int runChange = runStarts->PositionFromPartition(run);
    if (runChange > position)
      return runChange;
    const int nextChange = runStarts->PositionFromPartition(run + 1);
    if (nextChange > position)
      return nextChange;
    if (position < end)
      return end;
    return end + 1;
  }
  return end + 1;
}

int RunStyles::StartRun(int position) const {
  return runStarts->PositionFromPartition(runStarts->PartitionFromPosition(position));
}

int RunStyles::EndRun(int position) const {
  return runStarts->PositionFromPartition(runStarts->PartitionFromPosition(position) + 1);
}

bool RunStyles::FillRange(int &position, int value, int &fillLength) {
  int end = position + fillLength;
  int runEnd = RunFromPosition(end);
  if (runValues->ValueAt(runEnd) == value) {
    // End already has value so trim range.
    end = runStarts->PositionFromPartition(runEnd);
    if (position >= end)
      return false; // Whole range is already the same as value.
    fillLength = end - position;
  } else {
    runEnd = SplitRun(end);
  }
  int runStart = RunFromPosition(position);
  if (runValues->ValueAt(runStart) == value) {
    // Start is in the expected value so trim range.
    runStart++;
    position = runStarts->PositionFromPartition(runStart);
    fillLength = end - position;
  } else if (runStarts->PositionFromPartition(runStart) < position) {
    runStart = SplitRun(position);
    runEnd++;
  }
  if (runStart >= runEnd)
    return false;
  runValues->SetValueAt(runStart, value);
  // Remove each old run over the range.
  for (int run = runStart + 1; run < runEnd; run++)
    RemoveRun(runStart + 1);
  runEnd = RunFromPosition(end);
  RemoveRunIfSameAsPrevious(runEnd);
  RemoveRunIfSameAsPrevious(runStart);
  runEnd = RunFromPosition(end);
  RemoveRunIfEmpty(runEnd);
  return true;
}

void RunStyles::SetValueAt(int position, int value) {
  int len = 1;
  FillRange(position, value, len);
}

void RunStyles::InsertSpace(int position, int insertLength) {
  const int runStart = RunFromPosition(position);
  if (runStarts->PositionFromPartition(runStart) == position) {
    const int runStyle = runValues->ValueAt(runStart);
    if (runStart == 0) {
      if (runStyle) {
        // Space inserted at the very start always takes the value 0.
        runValues->SetValueAt(0, 0);
        runStarts->InsertPartition(1, 0);
        runValues->InsertValue(1, 1, runStyle);
        runStarts->InsertText(0, insertLength);
      } else {
        runStarts->InsertText(runStart, insertLength);
      }
    } else if (runStyle) {
      // Extend the run before the insertion point.
      runStarts->InsertText(runStart - 1, insertLength);
    } else {
      runStarts->InsertText(runStart, insertLength);
    }
  } else {
    runStarts->InsertText(runStart, insertLength);
  }
}

void RunStyles::DeleteAll() {
  delete runStarts;
  runStarts = nullptr;
  delete runValues;
  runValues = nullptr;
  runStarts = new Partitioning(8);
  runValues = new SplitVector<int>();
  runValues->InsertValue(0, 2, 0);
}

void RunStyles::DeleteRange(int position, int deleteLength) {
  if ((position == 0) && (deleteLength > 0) && (deleteLength == Length())) {
    // Nothing is left: back to the empty state, so that the old value does
    // not linger as an empty run beside space inserted later.
    DeleteAll();
    return;
  }
  const int end = position + deleteLength;
  int runStart = RunFromPosition(position);
  int runEnd = RunFromPosition(end);
  if (runStart == runEnd) {
    // Deleting from inside one run.
    runStarts->InsertText(runStart, -deleteLength);
    // Deleting the whole of the last run leaves it empty: drop it so that
    // no empty run lingers at the end.
    RemoveRunIfEmpty(runStart);
  } else {
    runStart = SplitRun(position);
    runEnd = SplitRun(end);
    runStarts->InsertText(runStart, -deleteLength);
    // Remove each old run over the deleted range.
    for (int run = runStart; run < runEnd; run++)
      RemoveRun(runStart);
    RemoveRunIfEmpty(runStart);
    RemoveRunIfSameAsPrevious(runStart);
  }
}

int RunStyles::Runs() const {
  return runStarts->Partitions();
}

bool RunStyles::AllSame() const {
  for (int run = 1; run < runStarts->Partitions(); run++) {
    if (runValues->ValueAt(run) != runValues->ValueAt(run - 1))
      return false;
  }
  return true;
}

bool RunStyles::AllSameAs(int value) const {
  return AllSame() && (runValues->ValueAt(0) == value);
}

int RunStyles::Find(int value, int start) const {
  if (start < Length()) {
    int run = start ? RunFromPosition(start) : 0;
    if (runValues->ValueAt(run) == value)
      return start;
    run++;
    while (run < runStarts->Partitions()) {
      if (runValues->ValueAt(run) == value)
        return runStarts->PositionFromPartition(run);
      run++;
    }
  }
  return -1;
}
