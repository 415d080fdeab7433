// The map between document lines and display lines: folded, hidden and
// wrapped lines.
#ifndef JARNEL_CONTRACTIONSTATE_H
#define JARNEL_CONTRACTIONSTATE_H

#include "Partitioning.h"
#include "RunStyles.h"

class ContractionState {
  // These contain 1 element for every document line.
  RunStyles *visible;
  RunStyles *expanded;
  RunStyles *heights;
  Partitioning *displayLines;
  int linesInDocument;

  void EnsureData();
  bool OneToOne() const { return visible == nullptr; }

public:
  ContractionState();
  ContractionState(const ContractionState &) = delete;
  ContractionState &operator=(const ContractionState &) = delete;
  virtual ~ContractionState();

  void Clear();

  int LinesInDoc() const;
  int LinesDisplayed() const;
  int DisplayFromDoc(int lineDoc) const;
  int DocFromDisplay(int lineDisplay) const;

  void InsertLine(int lineDoc);
  void InsertLines(int lineDoc, int lineCount);
  void DeleteLine(int lineDoc);
  void DeleteLines(int lineDoc, int lineCount);

  bool GetVisible(int lineDoc) const;
  bool SetVisible(int lineDocStart, int lineDocEnd, bool isVisible);
  bool HiddenLines() const;

  bool GetExpanded(int lineDoc) const;
  bool SetExpanded(int lineDoc, bool isExpanded);
  int ContractedNext(int lineDocStart) const;

  int GetHeight(int lineDoc) const;
  bool SetHeight(int lineDoc, int height);

  void ShowAll();
};

#endif
