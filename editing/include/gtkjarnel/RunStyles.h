// One integer value for every position of a range, kept as runs of equal
// value.
#ifndef JARNEL_RUNSTYLES_H
#define JARNEL_RUNSTYLES_H

#include "Partitioning.h"

class RunStyles {
  Partitioning *runStarts;
  SplitVector<int> *runValues;

public:
  int RunFromPosition(int position) const;
  int SplitRun(int position);
  void RemoveRun(int run);
  void RemoveRunIfEmpty(int run);
  void RemoveRunIfSameAsPrevious(int run);

  RunStyles();
  RunStyles(const RunStyles &) = delete;
  RunStyles &operator=(const RunStyles &) = delete;
  ~RunStyles();

  int Length() const;
  int ValueAt(int position) const;
  int FindNextChange(int position, int end) const;
  int StartRun(int position) const;
  int EndRun(int position) const;
  // Returns true when anything changed; position and fillLength are narrowed
  // to the stretch that really changed.
  bool FillRange(int &position, int value, int &fillLength);
  void SetValueAt(int position, int value);
  void InsertSpace(int position, int insertLength);
  void DeleteAll();
  void DeleteRange(int position, int deleteLength);
  int Runs() const;
  bool AllSame() const;
  bool AllSameAs(int value) const;
  int Find(int value, int start) const;
};

#endif
