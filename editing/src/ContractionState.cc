/*
 * Maps document lines to display lines when some are hidden, contracted or taller than one row.
 * While all lines have the defaults, no tables are needed and both numberings are equal, so only a
 * line count is kept. The first request that departs from the defaults builds the tables. From
 * then on each document line is a partition of the display whose size is its height, or zero when
 * hidden, so a change of visibility or height has to resize the partition too.
 */
#include "ContractionState.h"

#include "Platform.h"

ContractionState::ContractionState()
    : visible(nullptr), expanded(nullptr), heights(nullptr), displayLines(nullptr), linesInDocument(1) {}

ContractionState::~ContractionState() {
  Clear();
}

void ContractionState::EnsureData() {
  if (OneToOne()) {
    visible = new RunStyles();
    expanded = new RunStyles();
    heights = new RunStyles();
    displayLines = new Partitioning(4);
    // The tables exist by now, so InsertLine takes the branch that fills them and gives each line
    // its defaults: visible, expanded and height 1.
    InsertLines(0, linesInDocument);
  }
}

void ContractionState::Clear() {
  delete visible;
  visible = nullptr;
  delete expanded;
  expanded = nullptr;
  delete heights;
  heights = nullptr;
  delete displayLines;
  displayLines = nullptr;
  linesInDocument = 1;
}

int ContractionState::LinesInDoc() const {
  if (OneToOne())
    return linesInDocument;
  // There is one partition more than there are lines: 3 lines have 4 partitions.
  return displayLines->Partitions() - 1;
}

int ContractionState::LinesDisplayed() const {
  if (OneToOne())
    return linesInDocument;
  return displayLines->PositionFromPartition(LinesInDoc());
}

int ContractionState::DisplayFromDoc(int lineDoc) const {
  if (OneToOne())
    return lineDoc;
  if (lineDoc > displayLines->Partitions())
    lineDoc = displayLines->Partitions();
  return displayLines->PositionFromPartition(lineDoc);
}

int ContractionState::DocFromDisplay(int lineDisplay) const {
  if (OneToOne())
    return lineDisplay;
  if (lineDisplay <= 0)
    return 0;
  if (lineDisplay > LinesDisplayed())
    return displayLines->PartitionFromPosition(LinesDisplayed());
  const int lineDoc = displayLines->PartitionFromPosition(lineDisplay);
  PLATFORM_ASSERT(GetVisible(lineDoc));
  return lineDoc;
}

void ContractionState::InsertLine(int lineDoc) {
  if (OneToOne()) {
    linesInDocument++;
  } else {
    visible->InsertSpace(lineDoc, 1);
    visible->SetValueAt(lineDoc, 1);
    expanded->InsertSpace(lineDoc, 1);
    expanded->SetValueAt(lineDoc, 1);
    heights->InsertSpace(lineDoc, 1);
    heights->SetValueAt(lineDoc, 1);
    // The new partition starts on the display row where the line at this index began and then gets
    // one row, which moves later lines down by one.
    const int lineDisplay = DisplayFromDoc(lineDoc);
    displayLines->InsertPartition(lineDoc, lineDisplay);
    displayLines->InsertText(lineDoc, 1);
  }
}

void ContractionState::InsertLines(int lineDoc, int lineCount) {
  for (int l = 0; l < lineCount; l++)
    InsertLine(lineDoc + l);
}

void ContractionState::DeleteLine(int lineDoc) {
  if (OneToOne()) {
    linesInDocument--;
  } else {
    // The rows are taken back while the line's height and visibility can still be read. A hidden
    // line has no rows to give back.
    if (GetVisible(lineDoc))
      displayLines->InsertText(lineDoc, -heights->ValueAt(lineDoc));
    displayLines->RemovePartition(lineDoc);
    visible->DeleteRange(lineDoc, 1);
    expanded->DeleteRange(lineDoc, 1);
    heights->DeleteRange(lineDoc, 1);
  }
}

void ContractionState::DeleteLines(int lineDoc, int lineCount) {
  // The index stays the same because the lines below move up after each deletion.
  for (int l = 0; l < lineCount; l++)
    DeleteLine(lineDoc);
}

bool ContractionState::GetVisible(int lineDoc) const {
  if (OneToOne())
    return true;
  if (lineDoc >= visible->Length())
    return true;
  return visible->ValueAt(lineDoc) == 1;
}

bool ContractionState::SetVisible(int lineDocStart, int lineDocEnd, bool isVisible) {
  // Showing lines when all are shown already changes nothing, so the tables are not built for it.
  if (OneToOne() && isVisible)
    return false;
  EnsureData();
  int delta = 0;
  if ((lineDocStart <= lineDocEnd) && (lineDocStart >= 0) && (lineDocEnd < LinesInDoc())) {
    for (int line = lineDocStart; line <= lineDocEnd; line++) {
      if (GetVisible(line) != isVisible) {
        // Hiding a line of height 3 gives -3 and removes its three rows; showing it again gives
        // them back.
        const int difference = isVisible ? heights->ValueAt(line) : -heights->ValueAt(line);
        visible->SetValueAt(line, isVisible ? 1 : 0);
        displayLines->InsertText(line, difference);
        delta += difference;
      }
    }
  } else {
    return false;
  }
  return delta != 0;
}

bool ContractionState::HiddenLines() const {
  if (OneToOne())
    return false;
  return !visible->AllSameAs(1);
}

bool ContractionState::GetExpanded(int lineDoc) const {
  if (OneToOne())
    return true;
  return expanded->ValueAt(lineDoc) == 1;
}

bool ContractionState::SetExpanded(int lineDoc, bool isExpanded) {
  if (OneToOne() && isExpanded)
    return false;
  EnsureData();
  if (isExpanded != (expanded->ValueAt(lineDoc) == 1)) {
    expanded->SetValueAt(lineDoc, isExpanded ? 1 : 0);
    return true;
  }
  return false;
}

int ContractionState::ContractedNext(int lineDocStart) const {
  if (OneToOne())
    return -1;
  if (!expanded->ValueAt(lineDocStart))
    return lineDocStart;
  // The line asked about is expanded here, so the end of its run is the next contracted line,
  // unless the run reaches the end of the document.
  const int lineDocNextChange = expanded->EndRun(lineDocStart);
  if (lineDocNextChange < LinesInDoc())
    return lineDocNextChange;
  return -1;
}

int ContractionState::GetHeight(int lineDoc) const {
  if (OneToOne())
    return 1;
  return heights->ValueAt(lineDoc);
}

bool ContractionState::SetHeight(int lineDoc, int height) {
  if (OneToOne() && (height == 1))
    return false;
  if (lineDoc < LinesInDoc()) {
    EnsureData();
    if (GetHeight(lineDoc) != height) {
      // Going from height 1 to 3 adds 2 rows. A hidden line takes no rows, so just its stored
      // height changes, and SetVisible uses that when the line is shown.
      if (GetVisible(lineDoc))
        displayLines->InsertText(lineDoc, height - GetHeight(lineDoc));
      heights->SetValueAt(lineDoc, height);
      return true;
    }
    return false;
  }
  return false;
}

void ContractionState::ShowAll() {
  // Read before Clear, which resets the count to 1.
  const int lines = LinesInDoc();
  Clear();
  linesInDocument = lines;
}
