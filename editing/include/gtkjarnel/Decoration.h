// Indicator values over the document, one run list per indicator in use.
#ifndef JARNEL_DECORATION_H
#define JARNEL_DECORATION_H

#include "RunStyles.h"

// The values of one indicator over the document, as runs of equal value;
// the decorations of a document form a singly linked list through next.
// Empty when the whole document has value 0.
class Decoration {
public:
  Decoration *next = nullptr;
  RunStyles runs;
  int indicator;

  explicit Decoration(int indicator_) : indicator(indicator_) {}
  bool Empty() const { return (runs.Runs() == 1) && runs.AllSameAs(0); }
};

class DecorationList {
  int fillIndicator = 0;
  int fillValue = 1;
  Decoration *fillDecoration = nullptr;
  int documentLength = 0;

  Decoration *Create(int indicator, int length);
  void Delete(int indicator);
  void DeleteAnyEmpty();

public:
  Decoration *first = nullptr;
  bool clickReported = false;

  DecorationList() = default;
  DecorationList(const DecorationList &) = delete;
  DecorationList &operator=(const DecorationList &) = delete;
  ~DecorationList();

  Decoration *DecorationFromIndicator(int indicator);

  void SetCurrentIndicator(int indicator);
  int GetCurrentIndicator() const { return fillIndicator; }
  void SetCurrentValue(int value);
  int GetCurrentValue() const { return fillValue; }

  // Returns true when anything changed; position and fillLength are narrowed
  // to the stretch that changed.
  bool FillRange(int &position, int value, int &fillLength);

  void InsertSpace(int position, int insertLength);
  void DeleteRange(int position, int deleteLength);

  int AllOnFor(int position) const;
  int ValueAt(int indicator, int position);
  int Start(int indicator, int position);
  int End(int indicator, int position);
  int DocumentLength() const { return documentLength; }
};

#endif
