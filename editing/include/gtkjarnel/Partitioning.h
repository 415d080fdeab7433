// Ordered partition starts (line starts, run starts) over a gap buffer, with
// the shift of later starts after an edit deferred in one pending step.
#ifndef JARNEL_PARTITIONING_H
#define JARNEL_PARTITIONING_H

#include <algorithm>

#include "SplitVector.h"

class SplitVectorWithRangeAdd : public SplitVector<int> {
public:
  explicit SplitVectorWithRangeAdd(int growStep_) {
    SetGrowSize(growStep_);
    ReAllocate(growStep_);
  }

  // Adds delta to the elements start ... end-1.
  void RangeAddDelta(int start, int end, int delta) {
    int i = 0;
    const int rangeLength = end - start;
    int range1Length = rangeLength;
    const int part1Left = lengthBeforeGap - start;
    if (range1Length > part1Left)
      range1Length = part1Left;
    while (i < range1Length) {
      body[start++] += delta;
      i++;
    }
    start += lengthGap;
    while (i < rangeLength) {
      body[start++] += delta;
      i++;
    }
  }
};

class Partitioning {
  int stepFrom = 0;
  int stepDelta = 0;
  SplitVectorWithRangeAdd *body = nullptr;
  // The partition PartitionFromPosition found last.
  mutable int lastFound = 0;
  // How far from it the bounds of a look-up are widened step by step.
  static constexpr int farStep = 256;

  // Adds the pending delta to the stored starts up to partitionUpTo.
  void ApplyStep(int partitionUpTo) {
    // Never beyond the final entry.
    if (partitionUpTo > body->Length() - 1)
      partitionUpTo = body->Length() - 1;
    if (stepDelta != 0)
      body->RangeAddDelta(stepFrom + 1, partitionUpTo + 1, stepDelta);
    stepFrom = partitionUpTo;
    if (stepFrom >= body->Length() - 1) {
      stepFrom = body->Length() - 1;
      stepDelta = 0;
    }
  }

  // Moves the pending step back so that it starts at partitionDownTo.
  void BackStep(int partitionDownTo) {
    if (stepDelta != 0)
      body->RangeAddDelta(partitionDownTo + 1, stepFrom + 1, -stepDelta);
    stepFrom = partitionDownTo;
  }

  void Allocate(int growSize) {
    body = new SplitVectorWithRangeAdd(growSize);
    stepFrom = 0;
    stepDelta = 0;
    body->Insert(0, 0); // Start of first partition
    body->Insert(1, 0); // End of last partition
  }

public:
  explicit Partitioning(int growSize) { Allocate(growSize); }
  Partitioning(const Partitioning &) = delete;
  Partitioning &operator=(const Partitioning &) = delete;
  ~Partitioning() { delete body; }

  int Partitions() const { return body->Length() - 1; }

  void InsertPartition(int partition, int pos) {
    if (stepFrom < partition)
      ApplyStep(partition);
    body->Insert(partition, pos);
    stepFrom++;
  }

  void SetPartitionStartPosition(int partition, int pos) {
    ApplyStep(partition + 1);
    if ((partition < 0) || (partition > body->Length()))
      return;
    body->SetValueAt(partition, pos);
  }

  // The text of partition grew by delta: every later start moves by delta.
  void InsertText(int partition, int delta) {
    if (stepDelta != 0) {
      if (partition >= stepFrom) {
        ApplyStep(partition);
        stepDelta += delta;
      } else if (partition >= (stepFrom - body->Length() / 10)) {
        BackStep(partition);
        stepDelta += delta;
      } else {
        ApplyStep(body->Length() - 1);
        stepFrom = partition;
        stepDelta = delta;
      }
    } else {
      stepFrom = partition;
      stepDelta = delta;
    }
  }

  void RemovePartition(int partition) {
    if (partition > stepFrom)
      ApplyStep(partition);
    stepFrom--;
    body->Delete(partition);
  }

  int PositionFromPartition(int partition) const {
    PLATFORM_ASSERT(partition >= 0);
    PLATFORM_ASSERT(partition < body->Length());
    if ((partition < 0) || (partition >= body->Length()))
      return 0;
    int pos = body->ValueAt(partition);
    if (partition > stepFrom)
      pos += stepDelta;
    return pos;
  }

  // The partition that holds pos: the last one whose start is at or before
  // it, so among empty partitions sharing a start the highest one.
  int PartitionFromPosition(int pos) const {
    if (body->Length() <= 1)
      return 0;
    // PositionFromPartition for the partitions the look-up reads, all of
    // them in range.
    const auto startOf = [this](int partition) {
      const int start = body->ValueAt(partition);
      return partition > stepFrom ? start + stepDelta : start;
    };
    if (pos >= startOf(Partitions()))
      return Partitions() - 1;
    if (pos < startOf(1))
      return 0;
    // The answer lies in [lower, upper]: the start of lower is at or before
    // pos.  Searches and edits move along the text, so the partition found
    // last and those beside it come first: the bounds are widened from it
    // by steps that double, which finds a partition near the last one in
    // a few looks wherever it lies.  Past a few hundred partitions away the
    // rest is halved as for any other.
    int lower = 0;
    int upper = Partitions() - 1;
    if (lastFound < Partitions()) {
      if (startOf(lastFound) <= pos) {
        lower = lastFound;
        for (int step = 1; step <= farStep && lower < upper; step *= 2) {
          const int probe = lower + std::min(step, upper - lower);
          if (startOf(probe) > pos) {
            upper = probe - 1;
            break;
          }
          lower = probe;
        }
      } else {
        upper = lastFound - 1;
        for (int step = 1; step <= farStep && lower < upper; step *= 2) {
          const int probe = upper - std::min(step, upper - lower);
          if (startOf(probe) <= pos) {
            lower = probe;
            break;
          }
          upper = probe - 1;
        }
      }
    }
    while (lower < upper) {
      const int middle = (upper + lower + 1) / 2;
      if (pos < startOf(middle))
        upper = middle - 1;
      else
        lower = middle;
    }
    return lastFound = lower;
  }

  // Tells the look-up that a position the caller is about to look up lies
  // in partition, which it then finds first.
  void NoteFound(int partition) const {
    if (partition >= 0 && partition < Partitions())
      lastFound = partition;
  }

  void DeleteAll() {
    const int growSize = body->GetGrowSize();
    delete body;
    Allocate(growSize);
  }

  // Inspection of the deferred step, for tests and diagnostics.
  int StepFrom() const { return stepFrom; }
  int StepDelta() const { return stepDelta; }
  int StoredStart(int partition) const { return body->ValueAt(partition); }
};

#endif
