/*
 * Keeps what a document attaches to its lines in four separate stores indexed by line number:
 * marker handles, fold levels, integer states and annotations. A store stays empty until a setter,
 * or for states a read, first needs it, and lines without data get a default answer. Once a store
 * has entries, InsertLine and RemoveLine shift them, so both have to be called for each line added
 * or removed, or the data slides onto the wrong lines. Marker sets and annotations are heap blocks
 * owned through plain pointers, where null means the line has none.
 */
#include "PerLine.h"

#include <cstring>

#include "gtkjarnelenums.h"

namespace {

// Whether a per-line store cannot cover LINE: a negative line, or one whose
// count (line + 1) a store's length cannot hold.
bool LineOutsideStore(int line) {
  // The last line accepted is MaxLength - 1, whose count is exactly MaxLength. Testing the line
  // itself also keeps line + 1 from overflowing in the callers.
  return line < 0 || line >= SplitVector<int>::MaxLength;
}

} // namespace

// ---- MarkerHandleSet -------------------------------------------------------

MarkerHandleSet::~MarkerHandleSet() {
  MarkerHandleNumber *mhn = root;
  while (mhn) {
    // The node is remembered and the walk moved on before the delete, because next cannot be read
    // from a freed node.
    MarkerHandleNumber *mhnToFree = mhn;
    mhn = mhn->next;
    delete mhnToFree;
  }
  root = nullptr;
}

int MarkerHandleSet::Length() const {
  int c = 0;
  for (const MarkerHandleNumber *mhn = root; mhn; mhn = mhn->next)
    c++;
  return c;
}

// LineMarkers numbers handles with a rising counter, so the first match is the only one. Returns
// -1 for an unknown handle.
int MarkerHandleSet::NumberFromHandle(int handle) const {
  for (const MarkerHandleNumber *mhn = root; mhn; mhn = mhn->next) {
    if (mhn->handle == handle)
      return mhn->number;
  }
  return -1;
}

// Folds the list into one bit per marker number: markers 1 and 3 give 2 | 8 = 10, and two handles
// with the same number set a single bit. Numbers have to be 0 to 31 for the shift to be defined.
int MarkerHandleSet::MarkValue() const {
  unsigned int m = 0;
  for (const MarkerHandleNumber *mhn = root; mhn; mhn = mhn->next)
    m |= (1u << mhn->number);
  return static_cast<int>(m);
}

bool MarkerHandleSet::Contains(int handle) const {
  for (const MarkerHandleNumber *mhn = root; mhn; mhn = mhn->next) {
    if (mhn->handle == handle)
      return true;
  }
  return false;
}

// Adds at the head, so no walk is needed and the newest handle comes first. The same number may
// occur several times under different handles.
bool MarkerHandleSet::InsertHandle(int handle, int markerNum) {
  MarkerHandleNumber *mhn = new MarkerHandleNumber;
  mhn->handle = handle;
  mhn->number = markerNum;
  mhn->next = root;
  root = mhn;
  return true;
}

void MarkerHandleSet::RemoveHandle(int handle) {
  // Points at the link leading to the current node, either root or the previous node's next, so
  // unlinking the first node needs no special case.
  MarkerHandleNumber **pmhn = &root;
  while (*pmhn) {
    MarkerHandleNumber *mhn = *pmhn;
    if (mhn->handle == handle) {
      *pmhn = mhn->next;
      delete mhn;
      return;
    }
    pmhn = &((*pmhn)->next);
  }
}

// Unlinks every node with this number in one pass, where RemoveHandle stops at its first match.
bool MarkerHandleSet::RemoveNumber(int markerNum) {
  bool performedDeletion = false;
  MarkerHandleNumber **pmhn = &root;
  while (*pmhn) {
    MarkerHandleNumber *mhn = *pmhn;
    if (mhn->number == markerNum) {
      *pmhn = mhn->next;
      delete mhn;
      performedDeletion = true;
    } else {
      // Moves on only when the node stayed. After a removal the same link already leads to the
      // next node, which would otherwise be skipped.
      pmhn = &((*pmhn)->next);
    }
  }
  return performedDeletion;
}

// Moves the nodes of the other set to the end of this list without copying them, so their handles
// stay valid.
void MarkerHandleSet::CombineWith(MarkerHandleSet *other) {
  MarkerHandleNumber **pmhn = &root;
  while (*pmhn)
    pmhn = &((*pmhn)->next);
  *pmhn = other->root;
  // Gives up ownership. The other set is deleted afterwards, and its destructor would otherwise
  // free nodes that now belong to this list.
  other->root = nullptr;
}

// ---- LineMarkers -----------------------------------------------------------

LineMarkers::~LineMarkers() {
  Init();
}

// The handle counter is left alone, so handles given out later do not repeat earlier ones.
void LineMarkers::Init() {
  for (int line = 0; line < markers.Length(); line++) {
    delete markers[line];
    markers[line] = nullptr;
  }
  markers.DeleteAll();
}

// An empty store stays empty, since AddMark gives it one slot per line when the first marker
// arrives.
void LineMarkers::InsertLine(int line) {
  if (markers.Length())
    markers.Insert(line, nullptr);
}

void LineMarkers::RemoveLine(int line) {
  // Retain the markers from the deleted line by merging them into the previous line.
  if (markers.Length() && line < markers.Length()) {
    // The merge has to come before Delete, because MergeMarkers finds the set at index line, which
    // Delete takes out.
    if (line > 0)
      MergeMarkers(line - 1);
    markers.Delete(line);
  }
}

// Searches the lines in order, because a handle does not record its line and lines move as text is
// edited. Returns -1 when no line has the handle.
int LineMarkers::LineFromHandle(int markerHandle) {
  for (int line = 0; line < markers.Length(); line++) {
    if (markers[line] && markers[line]->Contains(markerHandle))
      return line;
  }
  return -1;
}

// Moves the markers of line pos+1 onto line pos.
void LineMarkers::MergeMarkers(int pos) {
  // Both pos and pos + 1 have to be inside the store, which RemoveLine checks before it calls.
  if (markers[pos + 1] != nullptr) {
    if (markers[pos] == nullptr)
      markers[pos] = new MarkerHandleSet;
    markers[pos]->CombineWith(markers[pos + 1]);
    delete markers[pos + 1];
    markers[pos + 1] = nullptr;
  }
}

int LineMarkers::MarkValue(int line) {
  if (markers.Length() && (line >= 0) && (line < markers.Length()) && markers[line])
    return markers[line]->MarkValue();
  return 0;
}

// Finds the first line, lineStart included, with a marker in the mask. Mask 10 stops at a line
// that has marker 1 or 3. Returns -1 when there is none.
int LineMarkers::MarkerNext(int lineStart, int mask) const {
  if (lineStart < 0)
    lineStart = 0;
  const int length = markers.Length();
  for (int iLine = lineStart; iLine < length; iLine++) {
    const MarkerHandleSet *onLine = markers[iLine];
    if (onLine && ((onLine->MarkValue() & mask) != 0))
      return iLine;
  }
  return -1;
}

// Returns the new handle, or -1 for a line outside the store. The counter advances in both cases,
// so a failed call skips a handle number.
int LineMarkers::AddMark(int line, int markerNum, int lines) {
  lastHandle++;
  if (!markers.Length()) {
    // No existing markers so allocate one element per line.
    markers.InsertValue(0, lines, nullptr);
  }
  if (line < 0 || line >= markers.Length())
    return -1;
  if (!markers[line]) {
    // Need new structure to hold marker handle.
    markers[line] = new MarkerHandleSet();
  }
  markers[line]->InsertHandle(lastHandle, markerNum);
  return lastHandle;
}

// A markerNum of -1 drops the line's whole set. The result tells whether anything was removed, so
// a number the line does not have gives false.
bool LineMarkers::DeleteMark(int line, int markerNum, bool all) {
  bool someChanges = false;
  if (markers.Length() && (line >= 0) && (line < markers.Length()) && markers[line]) {
    if (markerNum == -1) {
      someChanges = true;
      delete markers[line];
      markers[line] = nullptr;
    } else {
      bool performedDeletion = markers[line]->RemoveNumber(markerNum);
      someChanges = someChanges || performedDeletion;
      while (all && performedDeletion) {
        performedDeletion = markers[line]->RemoveNumber(markerNum);
        someChanges = someChanges || performedDeletion;
      }
      // An emptied set is freed at once, which keeps the rule that a non-null slot holds at least
      // one handle.
      if (markers[line]->Length() == 0) {
        delete markers[line];
        markers[line] = nullptr;
      }
    }
  }
  return someChanges;
}

void LineMarkers::DeleteMarkFromHandle(int markerHandle) {
  const int line = LineFromHandle(markerHandle);
  if (line >= 0) {
    markers[line]->RemoveHandle(markerHandle);
    if (markers[line]->Length() == 0) {
      delete markers[line];
      markers[line] = nullptr;
    }
  }
}

// ---- LineLevels ------------------------------------------------------------

void LineLevels::Init() {
  levels.DeleteAll();
}

// The new line takes the level of the line it pushes down, so it starts at that line's fold depth.
// Past the end it gets the base level.
void LineLevels::InsertLine(int line) {
  if (levels.Length()) {
    const int level = (line < levels.Length()) ? levels[line] : GTK_JARNEL_FOLD_LEVEL_BASE;
    levels.InsertValue(line, 1, level);
  }
}

void LineLevels::RemoveLine(int line) {
  if (levels.Length() && line >= 0 && line < levels.Length()) {
    // Move up following lines but merge header flag from this line
    // to line before to avoid a temporary disappearance causing expansion.
    const int firstHeader = levels[line] & GTK_JARNEL_FOLD_LEVEL_HEADERFLAG;
    levels.Delete(line);
    if (line > 0) {
      if (line == levels.Length() - 1) // Last line loses the header flag
        levels[line - 1] &= ~GTK_JARNEL_FOLD_LEVEL_HEADERFLAG;
      else
        levels[line - 1] |= firstHeader;
    }
  }
}

// sizeNew must not be below the current length. SetLevel calls this only when the store ends at or
// before a line that is below lines.
void LineLevels::ExpandLevels(int sizeNew) {
  levels.InsertValue(levels.Length(), sizeNew - levels.Length(), GTK_JARNEL_FOLD_LEVEL_BASE);
}

void LineLevels::ClearLevels() {
  levels.DeleteAll();
}

// Returns the former level so that the caller can detect a change, or 0 for a line outside the
// document. The first call fills the store with base levels.
int LineLevels::SetLevel(int line, int level, int lines) {
  int prev = 0;
  if ((line >= 0) && (line < lines)) {
    if (levels.Length() <= line)
      ExpandLevels(lines + 1);
    prev = levels[line];
    if (prev != level)
      levels[line] = level;
  }
  return prev;
}

int LineLevels::GetLevel(int line) const {
  if (levels.Length() && (line >= 0) && (line < levels.Length()))
    return levels[line];
  return GTK_JARNEL_FOLD_LEVEL_BASE;
}

// ---- LineState -------------------------------------------------------------

void LineState::Init() {
  lineStates.DeleteAll();
}

// The store is first padded up to the insertion point. The new line then copies the state of the
// line it pushes down, or starts at 0 at the end.
void LineState::InsertLine(int line) {
  if (lineStates.Length()) {
    lineStates.EnsureLength(line);
    const int val = (line < lineStates.Length()) ? lineStates[line] : 0;
    lineStates.Insert(line, val);
  }
}

void LineState::RemoveLine(int line) {
  if (lineStates.Length() > line)
    lineStates.Delete(line);
}

int LineState::SetLineState(int line, int state) {
  if (LineOutsideStore(line))
    return 0;
  lineStates.EnsureLength(line + 1);
  const int stateOld = lineStates[line];
  lineStates[line] = state;
  return stateOld;
}

// Reading a line past the end grows the store, which is why this is not const and why
// GetMaxLineState can rise after a read.
int LineState::GetLineState(int line) {
  if (LineOutsideStore(line))
    return 0;
  lineStates.EnsureLength(line + 1);
  return lineStates[line];
}

// The number of lines with a stored state, not the highest state value.
int LineState::GetMaxLineState() const {
  return lineStates.Length();
}

// ---- LineAnnotation --------------------------------------------------------

namespace {

// One above the largest byte, so it cannot coincide with a single style number from 0 to 255.
const int IndividualStyles = 0x100;

// Starts every annotation block. Right after it come length bytes of text and, when style is
// IndividualStyles, length style bytes. The text has no terminating zero, so readers have to take
// its size from Length.
struct AnnotationHeader {
  short style; // Style IndividualStyles implies array of styles
  short lines;
  int length;
};

// Counts the line breaks plus one: "ab\nc" gives 2 and an empty text gives 1. Null gives 0.
int NumberLines(const char *text) {
  if (text) {
    int newLines = 0;
    while (*text) {
      if (*text == '\n')
        newLines++;
      text++;
    }
    return newLines + 1;
  }
  return 0;
}

// The block is zeroed, so one made without text reads as length 0 and 0 lines. A text of 4 bytes
// with a style per byte takes the header plus 4 + 4 bytes.
char *AllocateAnnotation(int length, int style) {
  const size_t len = sizeof(AnnotationHeader) + length + ((style == IndividualStyles) ? length : 0);
  char *ret = new char[len]();
  return ret;
}

} // namespace

LineAnnotation::~LineAnnotation() {
  ClearAll();
}

void LineAnnotation::Init() {
  ClearAll();
}

void LineAnnotation::InsertLine(int line) {
  if (annotations.Length()) {
    annotations.EnsureLength(line);
    annotations.Insert(line, nullptr);
  }
}

void LineAnnotation::RemoveLine(int line) {
  if (annotations.Length() && (line >= 0) && (line < annotations.Length())) {
    // Delete drops only the pointer, so the block has to be freed first.
    delete[] annotations[line];
    annotations.Delete(line);
  }
}

// Tells whether the store has entries, not whether one holds text. Removing a text with a null
// SetText leaves its null slot in place.
bool LineAnnotation::AnySet() const {
  return annotations.Length() > 0;
}

bool LineAnnotation::MultipleStyles(int line) const {
  if (annotations.Length() && (line >= 0) && (line < annotations.Length()) && annotations[line])
    return reinterpret_cast<AnnotationHeader *>(annotations[line])->style == IndividualStyles;
  return false;
}

int LineAnnotation::Style(int line) const {
  if (annotations.Length() && (line >= 0) && (line < annotations.Length()) && annotations[line])
    return reinterpret_cast<AnnotationHeader *>(annotations[line])->style;
  return 0;
}

const char *LineAnnotation::Text(int line) const {
  if (annotations.Length() && (line >= 0) && (line < annotations.Length()) && annotations[line])
    return annotations[line] + sizeof(AnnotationHeader);
  return nullptr;
}

// The style bytes follow the header and the text. Null is returned for a single style, as the
// block may have no room for style bytes.
const unsigned char *LineAnnotation::Styles(int line) const {
  if (annotations.Length() && (line >= 0) && (line < annotations.Length()) && annotations[line] && MultipleStyles(line))
    return reinterpret_cast<unsigned char *>(annotations[line] + sizeof(AnnotationHeader) + Length(line));
  return nullptr;
}

// Null removes the annotation. Any other text, even an empty one, replaces it and keeps the style.
void LineAnnotation::SetText(int line, const char *text) {
  if (text && !LineOutsideStore(line)) {
    annotations.EnsureLength(line + 1);
    // Taken before the old block is freed, because the style is in its header. With
    // IndividualStyles the new style bytes are zero until SetStyles fills them.
    const int style = Style(line);
    if (annotations[line])
      delete[] annotations[line];
    const int length = static_cast<int>(std::strlen(text));
    annotations[line] = AllocateAnnotation(length, style);
    AnnotationHeader *pah = reinterpret_cast<AnnotationHeader *>(annotations[line]);
    pah->style = static_cast<short>(style);
    pah->length = length;
    pah->lines = static_cast<short>(NumberLines(text));
    std::memcpy(annotations[line] + sizeof(AnnotationHeader), text, pah->length);
  } else if (annotations.Length() && (line >= 0) && (line < annotations.Length()) && annotations[line]) {
    delete[] annotations[line];
    annotations[line] = nullptr;
  }
}

void LineAnnotation::ClearAll() {
  for (int line = 0; line < annotations.Length(); line++) {
    delete[] annotations[line];
    annotations[line] = nullptr;
  }
  annotations.DeleteAll();
}

void LineAnnotation::SetStyle(int line, int style) {
  // A single style is a style number below 256; 256 would claim per-byte
  // styles that were never stored.
  if (LineOutsideStore(line) || style < 0 || style >= IndividualStyles)
    return;
  // A line without an annotation gets a block with no text just to hold the style, which a later
  // SetText carries over.
  annotations.EnsureLength(line + 1);
  if (!annotations[line])
    annotations[line] = AllocateAnnotation(0, style);
  reinterpret_cast<AnnotationHeader *>(annotations[line])->style = static_cast<short>(style);
}

// The styles array needs as many bytes as the line's text, so the text is set first. Without an
// annotation the block is a bare header and no styles are copied.
void LineAnnotation::SetStyles(int line, const unsigned char *styles) {
  if (!LineOutsideStore(line)) {
    annotations.EnsureLength(line + 1);
    if (!annotations[line]) {
      annotations[line] = AllocateAnnotation(0, IndividualStyles);
    } else {
      AnnotationHeader *pahSource = reinterpret_cast<AnnotationHeader *>(annotations[line]);
      // A block with a single style may lack room for style bytes, so its text moves to a larger
      // one: "abc" goes from header + 3 to header + 6 bytes.
      if (pahSource->style != IndividualStyles) {
        char *allocation = AllocateAnnotation(pahSource->length, IndividualStyles);
        AnnotationHeader *pahAlloc = reinterpret_cast<AnnotationHeader *>(allocation);
        pahAlloc->length = pahSource->length;
        pahAlloc->lines = pahSource->lines;
        std::memcpy(allocation + sizeof(AnnotationHeader), annotations[line] + sizeof(AnnotationHeader),
                    pahSource->length);
        delete[] annotations[line];
        annotations[line] = allocation;
      }
    }
    AnnotationHeader *pah = reinterpret_cast<AnnotationHeader *>(annotations[line]);
    pah->style = IndividualStyles;
    std::memcpy(annotations[line] + sizeof(AnnotationHeader) + pah->length, styles, pah->length);
  }
}

int LineAnnotation::Length(int line) const {
  if (annotations.Length() && (line >= 0) && (line < annotations.Length()) && annotations[line])
    return reinterpret_cast<AnnotationHeader *>(annotations[line])->length;
  return 0;
}

int LineAnnotation::Lines(int line) const {
  if (annotations.Length() && (line >= 0) && (line < annotations.Length()) && annotations[line])
    return reinterpret_cast<AnnotationHeader *>(annotations[line])->lines;
  return 0;
}
