/*
 * Ties the text buffer to everything attached to it: styles, per-line data, indicators, undo and
 * the watchers told of changes. Edits pass through a few gateways that refuse read-only text and
 * calls made during another edit, announce the change, alter the buffer and announce the result.
 * Per-line data follows as the buffer reports inserted and removed lines back here, while
 * indicators are shifted just before watchers hear of a finished edit. Positions are byte offsets,
 * so helpers step over whole characters in UTF-8 and double-byte code pages. A reference count
 * decides when the object is deleted.
 */
#include "Document.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <new>

#include "LexInterface.h"
#include "UniConversion.h"

namespace {

inline bool IsSpaceOrTab(int ch) {
  return ch == ' ' || ch == '\t';
}

// Bytes of a UTF-8 character from its lead byte; invalid leads count 1.
int UTF8BytesOfLead(unsigned char ch) {
  // ASCII and trail bytes also lie below 0xC2 and count 1. The bytes 0xC0 and 0xC1 could only
  // begin overlong forms, and those above 0xF4 would go beyond U+10FFFF.
  if (ch < 0xC2 || ch > 0xF4)
    return 1;
  if (ch >= 0xF0)
    return 4;
  if (ch >= 0xE0)
    return 3;
  return 2;
}

} // namespace

Document::Document() {
  // The buffer reports line changes through this pointer, which keeps the stores created below in
  // step with the text.
  buffer.SetPerLine(this);
  markers = new LineMarkers();
  levels = new LineLevels();
  states = new LineState();
  margins = new LineAnnotation();
  annotations = new LineAnnotation();
}

Document::~Document() {
  // A watcher may remove itself (or another) when told: walk a copy and
  // skip only those no longer registered, so that none is missed.
  const std::vector<WatcherWithUserData> toldWatchers = watchers;
  for (const WatcherWithUserData &w : toldWatchers) {
    if (std::find(watchers.begin(), watchers.end(), w) != watchers.end())
      w.watcher->NotifyDeleted(this, w.userData);
  }
  watchers.clear();
  delete pli;
  pli = nullptr;
  delete markers;
  delete levels;
  delete states;
  delete margins;
  delete annotations;
  markers = nullptr;
  levels = nullptr;
  states = nullptr;
  margins = nullptr;
  annotations = nullptr;
  // Members are destroyed after this body has run, so the buffer is detached here to keep it from
  // reaching the stores deleted above.
  buffer.SetPerLine(nullptr);
}

void Document::Init() {
  markers->Init();
  levels->Init();
  states->Init();
  margins->Init();
  annotations->Init();
}

void Document::InsertLine(int line) {
  // All the stores have to receive the same line changes, here and in RemoveLine. One left out
  // would show its data on the wrong lines from then on.
  markers->InsertLine(line);
  levels->InsertLine(line);
  states->InsertLine(line);
  margins->InsertLine(line);
  annotations->InsertLine(line);
}

void Document::RemoveLine(int line) {
  markers->RemoveLine(line);
  levels->RemoveLine(line);
  states->RemoveLine(line);
  margins->RemoveLine(line);
  annotations->RemoveLine(line);
}

int Document::AddRef() {
  return ++referenceCount;
}

// Decrease reference count and return its previous value.
int Document::Release() {
  // Callers get the count after the decrement, so 0 means that the object has just deleted itself
  // and must not be used again. The local copy is needed because the member cannot be read after
  // the delete.
  const int curRefCount = --referenceCount;
  if (curRefCount == 0)
    delete this;
  return curRefCount;
}

void Document::SetErrorStatus(int status) {
  for (size_t i = 0; i < watchers.size(); i++)
    watchers[i].watcher->NotifyErrorOccurred(this, watchers[i].userData, status);
}

void Document::SetSavePoint() {
  buffer.SetSavePoint();
  NotifySavePoint(true);
}

int Document::AddMark(int line, int markerNum) {
  // A marker number outside 0 to 31 gives -1 and a line out of range gives 0; otherwise the marker
  // store's own result is returned.
  if (markerNum < 0 || markerNum > 31)
    return -1;
  if (line >= 0 && line <= LinesTotal()) {
    const int prev = markers->AddMark(line, markerNum, LinesTotal());
    DocModification mh(GTK_JARNEL_MODIFICATION_FLAGS_CHANGE_MARKER, LineStart(line), 0, 0, nullptr, line);
    NotifyModified(mh);
    return prev;
  }
  return 0;
}

void Document::AddMarkSet(int line, int valueSet) {
  if (line < 0 || line > LinesTotal())
    return;
  // Unsigned, so that the shift brings in zeros and the loop ends even when the top bit is set. A
  // set of 5 adds markers 0 and 2, with one notification for the whole set.
  unsigned int m = static_cast<unsigned int>(valueSet);
  for (int i = 0; m; i++, m >>= 1) {
    if (m & 1)
      markers->AddMark(line, i, LinesTotal());
  }
  DocModification mh(GTK_JARNEL_MODIFICATION_FLAGS_CHANGE_MARKER, LineStart(line), 0, 0, nullptr, line);
  NotifyModified(mh);
}

void Document::DeleteMark(int line, int markerNum) {
  markers->DeleteMark(line, markerNum, false);
  DocModification mh(GTK_JARNEL_MODIFICATION_FLAGS_CHANGE_MARKER, LineStart(line), 0, 0, nullptr, line);
  NotifyModified(mh);
}

void Document::DeleteMarkFromHandle(int markerHandle) {
  markers->DeleteMarkFromHandle(markerHandle);
  DocModification mh(GTK_JARNEL_MODIFICATION_FLAGS_CHANGE_MARKER, 0, 0, 0, nullptr);
  // The handle alone does not say which line held the marker, so -1 stands for no particular line.
  mh.line = -1;
  NotifyModified(mh);
}

void Document::DeleteAllMarks(int markerNum) {
  bool someChanges = false;
  for (int line = 0; line < LinesTotal(); line++) {
    if (markers->DeleteMark(line, markerNum, true))
      someChanges = true;
  }
  if (someChanges) {
    DocModification mh(GTK_JARNEL_MODIFICATION_FLAGS_CHANGE_MARKER, 0, 0, 0, nullptr);
    mh.line = -1;
    NotifyModified(mh);
  }
}

int Document::GetMark(int line) {
  return markers->MarkValue(line);
}

int Document::MarkerNext(int lineStart, int mask) const {
  return markers->MarkerNext(lineStart, mask);
}

int Document::LineFromHandle(int markerHandle) {
  return markers->LineFromHandle(markerHandle);
}

// The position before the line's end-of-line bytes.
int Document::LineEnd(int line) const {
  // Before the first line there is only the empty text at position 0, as
  // LineStart has it.
  if (line < 0)
    return 0;
  if (line >= LinesTotal() - 1)
    return Length();
  const int position = buffer.LineStart(line + 1);
  if ((position > 1) && (buffer.CharAt(position - 1) == '\n') && (buffer.CharAt(position - 2) == '\r'))
    return position - 2;
  return position - 1;
}

int Document::ClampPositionIntoDocument(int pos) const {
  return std::clamp(pos, 0, Length());
}

bool Document::IsCrLf(int pos) const {
  if (pos < 0)
    return false;
  if (pos >= (Length() - 1))
    return false;
  return (buffer.CharAt(pos) == '\r') && (buffer.CharAt(pos + 1) == '\n');
}

int Document::LenChar(int pos) const {
  if (pos < 0)
    return 1;
  // Tested before the code page, so that CRLF is one unit of 2 bytes in every encoding.
  if (IsCrLf(pos))
    return 2;
  if (codePage == 65001) {
    const unsigned char ch = static_cast<unsigned char>(buffer.CharAt(pos));
    if (ch < 0x80)
      return 1;
    int len = 2;
    if (ch >= 0xF0)
      len = 4;
    else if (ch >= 0xE0)
      len = 3;
    const int lengthDoc = Length();
    if ((pos + len) > lengthDoc)
      len = lengthDoc - pos;
    // A byte that does not start a well-formed character is one character
    // of its own, as cursor movement treats it.
    if (UTF8BytesOfLead(ch) == 1)
      return 1;
    for (int b = 1; b < len; b++) {
      if (!UTF8IsTrailByte(static_cast<unsigned char>(buffer.CharAt(pos + b))))
        return 1;
    }
    return len;
  }
  if (codePage) {
    // A lead byte that ends the text has no trail byte to pair with.
    return (IsDBCSLeadByte(buffer.CharAt(pos)) && (pos + 1 < Length())) ? 2 : 1;
  }
  return 1;
}

// Finds the character around a trail byte at pos. It walks back over trail bytes to the lead,
// takes the length from the lead, then checks that pos lies within that length and that the
// remaining trail bytes are there. Callers may use start and end only when the result is true,
// though start is written either way.
bool Document::InGoodUTF8(int pos, int &start, int &end) const {
  int lead = pos;
  while ((lead > 0) && (pos - lead < 4) && UTF8IsTrailByte(static_cast<unsigned char>(buffer.CharAt(lead - 1))))
    lead--;
  start = 0;
  if (lead > 0)
    start = lead - 1;
  const int leadByte = static_cast<unsigned char>(buffer.CharAt(start));
  int bytes = 0;
  if (leadByte < 0xC2 || leadByte > 0xF4)
    return false;
  else if (leadByte >= 0xF0)
    bytes = 4;
  else if (leadByte >= 0xE0)
    bytes = 3;
  else
    bytes = 2;
  const int trailBytes = bytes - 1;
  // With E2 82 AC at 4 and pos 6, lead stops at 5, the first trail byte, and start is 4. len is
  // then 2, which fits the 2 trail bytes, and end becomes 7.
  const int len = pos - lead + 1;
  if (len > trailBytes)
    return false; // Too far from the lead byte.
  if (start + bytes > Length())
    return false; // Cut short by the end of the document.
  // Callers have tested the byte at pos and the walk back has tested those before it, which leaves
  // just the later ones.
  for (int b = pos + 1; (b - lead) < trailBytes && b < Length(); b++) {
    if (!UTF8IsTrailByte(static_cast<unsigned char>(buffer.CharAt(b))))
      return false;
  }
  end = start + bytes;
  return true;
}

// Normalise a position so that it is not halfway through a two byte character.
// This can occur in two situations -
// When lines are terminated with \r\n pairs which should be treated as one character.
// When displaying DBCS text such as Japanese.
// If moving, move the position in the indicated direction.
int Document::MovePositionOutsideCharOf(int pos, int moveDir, bool checkLineEnd) const {
  if (pos <= 0)
    return 0;
  if (pos >= Length())
    return Length();

  // In "a\r\nb" position 2 lies between CR and LF: moving forward gives 3, any other direction
  // gives 1.
  if (checkLineEnd && IsCrLf(pos - 1)) {
    if (moveDir > 0)
      return pos + 1;
    return pos - 1;
  }

  if (codePage == 65001) {
    const unsigned char ch = static_cast<unsigned char>(buffer.CharAt(pos));
    int startUTF = pos;
    int endUTF = pos;
    // Bytes that form no proper character fail this test and leave pos unchanged, so a position
    // between them is accepted.
    if (UTF8IsTrailByte(ch) && InGoodUTF8(pos, startUTF, endUTF)) {
      // ch is a trail byte within a UTF-8 character
      if (moveDir > 0)
        pos = endUTF;
      else
        pos = startUTF;
    }
  } else if (codePage) {
    // Anchor DBCS calculations at start of line because start of line can
    // not be a DBCS trail byte.
    const int posStartLine = LineStart(LineFromPosition(pos));
    if (pos == posStartLine)
      return pos;

    // Step back until a non-lead-byte is found.
    int posCheck = pos;
    // A byte that is not a lead value ends a character, either alone or as a trail byte, so the
    // byte after it must start one. The walk below needs such a known start to pair the bytes
    // correctly.
    while ((posCheck > posStartLine) && IsDBCSLeadByte(buffer.CharAt(posCheck - 1)))
      posCheck--;

    // Check from known start of character.
    while (posCheck < pos) {
      // Take bytes 61 81 81 62 in code page 936. For pos 2 the walk starts at 1 and the pair
      // reaches 3, past pos, so the answer is 3 going forward and 1 going back. Pos 3 is met
      // exactly and kept.
      const int mbsize = IsDBCSLeadByte(buffer.CharAt(posCheck)) ? 2 : 1;
      if (posCheck + mbsize == pos) {
        return pos;
      } else if (posCheck + mbsize > pos) {
        if (moveDir > 0)
          return posCheck + mbsize;
        return posCheck;
      }
      posCheck += mbsize;
    }
  }
  return pos;
}

// NextPosition moves between valid positions - it can not handle a position
// in the middle of a multi-byte character.
int Document::NextPosition(int pos, int moveDir) const {
  const int increment = (moveDir > 0) ? 1 : -1;
  // pos + increment, compared without overflowing at either end.
  if (pos <= -increment)
    return 0;
  // Going forward this holds from the last byte on, going back only beyond the end. The code below
  // can therefore read the byte next to pos without leaving the text.
  if (pos >= Length() - increment)
    return Length();

  if (codePage == 65001) {
    pos += increment;
    const unsigned char ch = static_cast<unsigned char>(buffer.CharAt(pos));
    int startUTF = pos;
    int endUTF = pos;
    // Forward from a three-byte character at 4, pos becomes 5, a trail byte, and then 7. Back from
    // 7 it becomes 6 and then 4. Malformed bytes are crossed one at a time.
    if (UTF8IsTrailByte(ch) && InGoodUTF8(pos, startUTF, endUTF)) {
      // ch is a trail byte within a UTF-8 character
      if (moveDir > 0)
        pos = endUTF;
      else
        pos = startUTF;
    }
  } else if (codePage) {
    if (moveDir > 0) {
      const int mbsize = IsDBCSLeadByte(buffer.CharAt(pos)) ? 2 : 1;
      pos += mbsize;
      if (pos > Length())
        pos = Length();
    } else {
      // Anchor DBCS calculations at start of line because start of line can
      // not be a DBCS trail byte.
      const int posStartLine = LineStart(LineFromPosition(pos));
      // There is at most one byte between the line start and pos, so no pair fits. When pos is the
      // line start itself, the byte before it ends the previous line.
      if ((pos - 1) <= posStartLine) {
        return pos - 1;
      } else if (IsDBCSLeadByte(buffer.CharAt(pos - 1)) && pos < Length()) {
        // Must actually be trail byte: a lead byte would have taken the
        // byte at pos. At the end of the text a lead byte may stand alone,
        // so there the run of lead bytes is counted below.
        return pos - 2;
      } else {
        // Otherwise, step back until a non-lead-byte is found.
        int posTemp = pos - 1;
        // In 61 81 62 (code page 936) with pos 3, posTemp stops at 0. The difference 3 is odd, so
        // the result is 1, the start of the pair 81 62. In 61 81 81 62 with pos 4 the difference
        // is even and the result is 3, the single byte 62.
        while (posStartLine <= --posTemp && IsDBCSLeadByte(buffer.CharAt(posTemp))) {
        }
        // Now posTemp+1 must point to the beginning of a character,
        // so figure out whether we went back an even or an odd
        // number of bytes and go back 1 or 2 bytes, respectively.
        return (pos - 1 - ((pos - posTemp) & 1));
      }
    }
  } else {
    pos += increment;
  }
  return pos;
}

bool Document::NextCharacter(int &pos, int moveDir) const {
  // Returns true if pos changed
  const int posNext = NextPosition(pos, moveDir);
  if (posNext == pos)
    return false;
  pos = posNext;
  return true;
}

int Document::CountCharacters(int startPos, int endPos) const {
  // The start moves forward and the end moves back, so a character that lies only partly in the
  // range is not counted.
  startPos = MovePositionOutsideChar(startPos, 1, false);
  endPos = MovePositionOutsideChar(endPos, -1, false);
  int count = 0;
  int i = startPos;
  while (i < endPos) {
    count++;
    // NextPosition stops between CR and LF, so the CR is passed here first. "a\r\nb" counts as 3.
    if (IsCrLf(i))
      i++;
    i = NextPosition(i, 1);
  }
  return count;
}

bool Document::IsDBCSLeadByte(char ch) const {
  // Byte ranges found in Wikipedia articles with relevant search strings in each case
  const unsigned char uch = static_cast<unsigned char>(ch);
  // Other code pages, UTF-8 and 0 among them, reach the false at the end.
  switch (codePage) {
  case 932:
    // Shift_jis
    return ((uch >= 0x81) && (uch <= 0x9F)) || ((uch >= 0xE0) && (uch <= 0xFC));
  case 936:
    // GBK
  case 949:
    // Korean Wansung KS C-5601-1987
  case 950:
    // Big5
    return (uch >= 0x81) && (uch <= 0xFE);
  case 1361:
    // Korean Johab KS C-5601-1992
    return ((uch >= 0x84) && (uch <= 0xD3)) || ((uch >= 0xD8) && (uch <= 0xDE)) || ((uch >= 0xE0) && (uch <= 0xF9));
  }
  return false;
}

// Where to split a long text for measuring: after a space, else before
// punctuation, else at a character start.
int Document::SafeSegment(const char *text, int length, int lengthSegment) const {
  if (length <= lengthSegment)
    return length;
  int lastSpaceBreak = -1;
  int lastPunctuationBreak = -1;
  int lastEncodingAllowedBreak = -1;
  for (int j = 0; j < lengthSegment;) {
    const unsigned char ch = static_cast<unsigned char>(text[j]);
    if (j > 0) {
      // j is a possible break in front of text[j]. In "int count" with a segment of 6, j = 4
      // follows the space, so the first 4 bytes are split off.
      if (IsSpaceOrTab(text[j - 1]) && !IsSpaceOrTab(text[j]))
        lastSpaceBreak = j;
      // Digits, blanks and control bytes are below 'A' too and count as breaks here.
      if (ch < 'A')
        lastPunctuationBreak = j;
    }
    lastEncodingAllowedBreak = j;

    // j moves by whole characters, which keeps the recorded breaks from splitting a well-formed
    // one.
    if (codePage == 65001)
      j += UTF8BytesOfLead(ch);
    else if (codePage)
      j += IsDBCSLeadByte(ch) ? 2 : 1;
    else
      j++;
  }
  if (lastSpaceBreak >= 0)
    return lastSpaceBreak;
  if (lastPunctuationBreak >= 0)
    return lastPunctuationBreak;
  return lastEncodingAllowedBreak;
}

int Document::ExtractChar(int pos, char *bytes) const {
  const unsigned char ch = static_cast<unsigned char>(buffer.CharAt(pos));
  // The caller's array needs room for as many bytes as the lead byte announces, even when fewer
  // turn out to belong to the character. No terminating zero is added.
  int widthChar = static_cast<int>(UTF8CharLength(ch));
  bytes[0] = static_cast<char>(ch);
  for (int i = 1; i < widthChar; i++) {
    bytes[i] = buffer.CharAt(pos + i);
    if (!UTF8IsTrailByte(static_cast<unsigned char>(bytes[i])))
      widthChar = 1; // Bad byte so treat the lead as a single character
  }
  return widthChar;
}

// ---- Editing ---------------------------------------------------------------

// Document only modified by gateways DeleteChars, InsertString, Undo, Redo, and SetStyleAt.
// SetStyleAt does not change the persistent state of a document

bool Document::DeleteChars(int pos, int len) {
  if (len <= 0)
    return false;
  // Compared without adding, so that a huge length cannot wrap round.
  if (pos < 0 || pos > Length() || len > Length() - pos)
    return false;
  // Watchers hear of the attempt before the read-only state is tested below, so one that makes the
  // text writable lets the edit go ahead.
  CheckReadOnly();
  // Watchers are called in the middle of an edit. One that tries to change the text in reply is
  // refused here, because the positions and line counts held by the outer call would no longer be
  // right.
  if (modificationDepth != 0)
    return false;
  modificationDepth++;
  if (!buffer.IsReadOnly()) {
    NotifyModified(DocModification(GTK_JARNEL_MODIFICATION_FLAGS_BEFORE_DELETE | GTK_JARNEL_MODIFICATION_FLAGS_USER,
                                   pos, len, 0, nullptr));
    // Taken before the buffer changes, so that the notification can give the difference: deleting
    // the line end between two lines gives -1.
    const int prevLinesTotal = LinesTotal();
    const bool startSavePoint = buffer.IsSavePoint();
    bool startSequence = false;
    const char *text = buffer.DeleteChars(pos, len, startSequence);
    // startSavePoint is true in this branch, so false is passed: the text has left the save point.
    // Nothing is sent when undo is not being collected.
    if (startSavePoint && buffer.IsCollectingUndo())
      NotifySavePoint(!startSavePoint);
    // When the tail was cut off, pos equals the new length, so the last remaining byte is used.
    // Deleting bytes 5 to 9 of 10 gives 4. An emptied text keeps 0.
    if ((pos < Length()) || (pos == 0))
      ModifiedAt(pos);
    else
      ModifiedAt(pos - 1);
    NotifyModified(DocModification(GTK_JARNEL_MODIFICATION_FLAGS_DELETE_TEXT | GTK_JARNEL_MODIFICATION_FLAGS_USER |
                                       (startSequence ? GTK_JARNEL_MODIFICATION_FLAGS_START_ACTION : 0),
                                   pos, len, LinesTotal() - prevLinesTotal, text));
  }
  modificationDepth--;
  return !buffer.IsReadOnly();
}

// Insert a string with a length.
bool Document::InsertString(int position, const char *s, int insertLength) {
  if (insertLength <= 0)
    return false;
  if (position < 0 || position > Length())
    return false;
  // The length must stay a position the storage can hold.
  if (insertLength > SplitVector<char>::MaxLength - Length())
    return false;
  // The order matches DeleteChars: tell of the attempt, refuse nested edits, announce, change,
  // announce the result. Watchers rely on getting the two notices around the change.
  CheckReadOnly();
  if (modificationDepth != 0)
    return false;
  modificationDepth++;
  if (!buffer.IsReadOnly()) {
    NotifyModified(DocModification(GTK_JARNEL_MODIFICATION_FLAGS_BEFORE_INSERT | GTK_JARNEL_MODIFICATION_FLAGS_USER,
                                   position, insertLength, 0, s));
    const int prevLinesTotal = LinesTotal();
    const bool startSavePoint = buffer.IsSavePoint();
    bool startSequence = false;
    const char *text = buffer.InsertString(position, s, insertLength, startSequence);
    if (startSavePoint && buffer.IsCollectingUndo())
      NotifySavePoint(!startSavePoint);
    ModifiedAt(position);
    NotifyModified(DocModification(GTK_JARNEL_MODIFICATION_FLAGS_INSERT_TEXT | GTK_JARNEL_MODIFICATION_FLAGS_USER |
                                       (startSequence ? GTK_JARNEL_MODIFICATION_FLAGS_START_ACTION : 0),
                                   position, insertLength, LinesTotal() - prevLinesTotal, text));
  }
  modificationDepth--;
  return !buffer.IsReadOnly();
}

bool Document::InsertCString(int position, const char *s) {
  // A null string becomes length 0, which InsertString refuses with false.
  return InsertString(position, s, s ? static_cast<int>(std::strlen(s)) : 0);
}

bool Document::InsertChar(int pos, char ch) {
  char chs[1];
  chs[0] = ch;
  // The array has no terminator and is bounded by the length 1, so a zero byte can be inserted as
  // well.
  return InsertString(pos, chs, 1);
}

int Document::AddData(char *data, int length) {
  // Exceptions are turned into status codes and do not leave this method. bad_alloc comes before
  // the general handler so that lack of memory gets its own code.
  try {
    const int position = Length();
    InsertString(position, data, length);
  } catch (std::bad_alloc &) {
    return GTK_JARNEL_STATUS_BADALLOC;
  } catch (...) {
    return GTK_JARNEL_STATUS_FAILURE;
  }
  return GTK_JARNEL_STATUS_OK;
}

void Document::DelChar(int pos) {
  DeleteChars(pos, LenChar(pos));
}

// Removes the whole unit before pos: a CRLF pair, a character of the code page or a single byte.
// The pair has to be tested first, since NextPosition would stop between CR and LF and leave the
// CR behind.
void Document::DelCharBack(int pos) {
  if (pos <= 0) {
    return;
  } else if (IsCrLf(pos - 2)) {
    DeleteChars(pos - 2, 2);
  } else if (codePage) {
    const int startChar = NextPosition(pos, -1);
    DeleteChars(startChar, pos - startChar);
  } else {
    DeleteChars(pos - 1, 1);
  }
}

void Document::ChangeChar(int pos, char ch) {
  DeleteChars(pos, 1);
  InsertChar(pos, ch);
}

void Document::ChangeCase(Range r, bool makeUpperCase) {
  // Each replacement swaps one byte for one, so r.end still fits while the text changes. CRLF
  // pairs and multi-byte characters are stepped over whole.
  for (int pos = r.start; pos < r.end;) {
    const int len = LenChar(pos);
    if (len == 1) {
      const unsigned char ch = static_cast<unsigned char>(CharAt(pos));
      if (makeUpperCase) {
        // The range test limits the change to ASCII letters, whatever the locale calls lower case.
        if (ch < 0x80 && std::islower(ch) && ch >= 'a' && ch <= 'z')
          ChangeChar(pos, static_cast<char>(ch - 'a' + 'A'));
      } else {
        if (ch < 0x80 && std::isupper(ch) && ch >= 'A' && ch <= 'Z')
          ChangeChar(pos, static_cast<char>(ch - 'A' + 'a'));
      }
    }
    pos += len;
  }
}

void Document::CheckReadOnly() {
  if (buffer.IsReadOnly() && !readOnlyNotifyDepth) {
    // The depth keeps a watcher that tries another edit in reply from setting off a further
    // notice, which could recurse without end.
    readOnlyNotifyDepth++;
    NotifyModifyAttempt();
    readOnlyNotifyDepth--;
  }
}

// Undo and redo replay the steps of one group in the same way; they differ
// in the buffer calls, the flag they report and which kind of action puts
// text back.
int Document::ReplayGroup(bool undo) {
  // -1 remains the answer when no text was replayed: the text is read-only, the call came during
  // another change, or the group had only container actions or no steps.
  int newPos = -1;
  CheckReadOnly();
  if (modificationDepth != 0)
    return -1;
  modificationDepth++;
  if (!buffer.IsReadOnly()) {
    const int direction = undo ? GTK_JARNEL_MODIFICATION_FLAGS_UNDO : GTK_JARNEL_MODIFICATION_FLAGS_REDO;
    // Undoing a removal inserts text; redoing an insertion does too.
    const actionType inserting = undo ? actionRemove : actionInsert;
    const actionType deleting = undo ? actionInsert : actionRemove;
    const bool startSavePoint = buffer.IsSavePoint();
    bool multiLine = false;
    const int steps = undo ? buffer.StartUndo() : buffer.StartRedo();
    for (int step = 0; step < steps; step++) {
      const int prevLinesTotal = LinesTotal();
      const Action &action = undo ? buffer.GetUndoStep() : buffer.GetRedoStep();
      // The fields are copied because they are needed again once the step has been performed.
      const actionType kind = action.kind;
      const int position = action.position;
      const int lengthData = action.lengthData;
      const char *data = action.data;
      if (kind == inserting) {
        NotifyModified(DocModification(GTK_JARNEL_MODIFICATION_FLAGS_BEFORE_INSERT | direction, action));
      } else if (kind == actionContainer) {
        DocModification dm(GTK_JARNEL_MODIFICATION_FLAGS_CONTAINER | direction);
        // A container action changes no text; its position field carries the token handed to
        // watchers.
        dm.token = position;
        NotifyModified(dm);
      } else {
        NotifyModified(DocModification(GTK_JARNEL_MODIFICATION_FLAGS_BEFORE_DELETE | direction, action));
      }
      if (undo)
        buffer.PerformUndoStep();
      else
        buffer.PerformRedoStep();
      if (kind != actionContainer) {
        ModifiedAt(position);
        newPos = position;
      }

      int modFlags = direction;
      if (kind == inserting) {
        // Text put back at 10 with length 4 gives 14, the end of that text. After a removal the
        // result is the place where the text was.
        newPos += lengthData;
        modFlags |= GTK_JARNEL_MODIFICATION_FLAGS_INSERT_TEXT;
      } else if (kind == deleting) {
        modFlags |= GTK_JARNEL_MODIFICATION_FLAGS_DELETE_TEXT;
      }
      if (steps > 1)
        modFlags |= GTK_JARNEL_MODIFICATION_FLAGS_MULTI_STEP_UNDO_REDO;
      const int linesAdded = LinesTotal() - prevLinesTotal;
      if (linesAdded != 0)
        multiLine = true;
      // Just the last step carries these flags, so a watcher can tell that the group is complete.
      // By then multiLine has gathered the line changes of all the steps.
      if (step == steps - 1) {
        modFlags |= GTK_JARNEL_MODIFICATION_FLAGS_MULTI_STEP_IN_UNDO_REDO;
        if (multiLine)
          modFlags |= GTK_JARNEL_MODIFICATION_FLAGS_MULTI_LINE_UNDO_REDO;
      }
      NotifyModified(DocModification(modFlags, position, lengthData, linesAdded, data));
    }

    // Compared once for the whole group, so passing through the save point midway sends nothing.
    const bool endSavePoint = buffer.IsSavePoint();
    if (startSavePoint != endSavePoint)
      NotifySavePoint(endSavePoint);
  }
  modificationDepth--;
  return newPos;
}

int Document::Undo() {
  return ReplayGroup(true);
}

int Document::Redo() {
  return ReplayGroup(false);
}

void Document::ConvertLineEnds(int eolModeSet) {
  UndoGroup ug(this);

  for (int pos = 0; pos < Length(); pos++) {
    if (buffer.CharAt(pos) == '\r') {
      if (buffer.CharAt(pos + 1) == '\n') {
        // CRLF
        if (eolModeSet == GTK_JARNEL_END_OF_LINE_CR) {
          DeleteChars(pos + 1, 1); // Delete the LF
        } else if (eolModeSet == GTK_JARNEL_END_OF_LINE_LF) {
          DeleteChars(pos, 1); // Delete the CR
        } else {
          // Moves on to the LF of the pair, which would otherwise be met on the next turn as a
          // lone LF and given a second CR.
          pos++;
        }
      } else {
        // CR
        if (eolModeSet == GTK_JARNEL_END_OF_LINE_CRLF) {
          InsertString(pos + 1, "\n", 1); // Insert LF
          pos++;
        } else if (eolModeSet == GTK_JARNEL_END_OF_LINE_LF) {
          // Inserting first keeps the two lines apart: "a\rb" becomes "a\n\rb" and then "a\nb".
          // Deleting the CR first would join the lines for a moment and drop one line's data.
          InsertString(pos, "\n", 1); // Insert LF
          DeleteChars(pos + 1, 1);    // Delete CR
        }
      }
    } else if (buffer.CharAt(pos) == '\n') {
      // LF
      if (eolModeSet == GTK_JARNEL_END_OF_LINE_CRLF) {
        InsertString(pos, "\r", 1); // Insert CR
        // Without this step the next turn would meet the same LF again and add another CR, without
        // end.
        pos++;
      } else if (eolModeSet == GTK_JARNEL_END_OF_LINE_CR) {
        InsertString(pos, "\r", 1); // Insert CR
        DeleteChars(pos + 1, 1);    // Delete LF
      }
    }
  }
}

char *Document::TransformLineEnds(int *pLenOut, const char *s, size_t len, int eolModeWanted) {
  // In the worst case each byte is a line end that becomes two, and the final zero needs one more.
  // The caller owns the array and has to release it with delete[].
  char *dest = new char[2 * len + 1];
  const char *sptr = s;
  char *dptr = dest;
  for (size_t i = 0; (i < len) && (*sptr != '\0'); i++) {
    if (*sptr == '\n' || *sptr == '\r') {
      if (eolModeWanted == GTK_JARNEL_END_OF_LINE_CR) {
        *dptr++ = '\r';
      } else if (eolModeWanted == GTK_JARNEL_END_OF_LINE_LF) {
        *dptr++ = '\n';
      } else { // eolModeWanted == CRLF and any other mode
        *dptr++ = '\r';
        *dptr++ = '\n';
      }
      // CRLF counts as one line end, so "a\r\nb" turned into LF form is "a\nb" with length 3. i
      // and sptr move together, and the test against len keeps the look ahead within the input.
      if ((*sptr == '\r') && (i + 1 < len) && (*(sptr + 1) == '\n')) {
        i++;
        sptr++;
      }
      sptr++;
    } else {
      *dptr++ = *sptr++;
    }
  }
  *dptr++ = '\0';
  *pLenOut = static_cast<int>((dptr - dest) - 1);
  return dest;
}

// Measures the leading blanks in columns. A tab goes on to the next multiple of tabWidth: with 8,
// from column 3 to 8 and from 8 to 16. A tabWidth of 0 or less counts a tab as one column, which
// avoids a division by zero. A line out of range gives 0.
int Document::GetLineIndentation(int line) {
  int indent = 0;
  if ((line >= 0) && (line < LinesTotal())) {
    const int lineStart = LineStart(line);
    const int length = Length();
    for (int i = lineStart; i < length; i++) {
      const char ch = buffer.CharAt(i);
      if (ch == ' ')
        indent++;
      else if (ch == '\t')
        indent = tabWidth > 0 ? ((indent / tabWidth) + 1) * tabWidth : indent + 1;
      else
        return indent;
    }
  }
  return indent;
}

// ---- Per-line data ---------------------------------------------------------

int Document::SetLevel(int line, int level) {
  const int prev = levels->SetLevel(line, level, LinesTotal());
  // Watchers are told only of a real change; the earlier level is returned either way.
  if (prev != level) {
    DocModification mh(GTK_JARNEL_MODIFICATION_FLAGS_CHANGE_FOLD | GTK_JARNEL_MODIFICATION_FLAGS_CHANGE_MARKER,
                       LineStart(line), 0, 0, nullptr, line);
    mh.foldLevelNew = level;
    mh.foldLevelOld = prev;
    NotifyModified(mh);
  }
  return prev;
}

int Document::GetLevel(int line) const {
  return levels->GetLevel(line);
}

void Document::ClearLevels() {
  levels->ClearLevels();
}

int Document::SetLineState(int line, int state) {
  if (line < 0)
    return 0;
  const int statePrevious = states->SetLineState(line, state);
  if (state != statePrevious) {
    DocModification mh(GTK_JARNEL_MODIFICATION_FLAGS_CHANGE_LINE_STATE, LineStart(line), 0, 0, nullptr, line);
    NotifyModified(mh);
  }
  return statePrevious;
}

int Document::GetLineState(int line) const {
  return states->GetLineState(line);
}

int Document::GetMaxLineState() {
  return states->GetMaxLineState();
}

StyledText Document::MarginStyledText(int line) const {
  return StyledText(margins->Length(line), margins->Text(line), margins->MultipleStyles(line), margins->Style(line),
                    margins->Styles(line));
}

void Document::MarginSetText(int line, const char *text) {
  margins->SetText(line, text);
  DocModification mh(GTK_JARNEL_MODIFICATION_FLAGS_CHANGE_MARGIN, LineStart(line), 0, 0, nullptr, line);
  NotifyModified(mh);
}

void Document::MarginSetStyle(int line, int style) {
  margins->SetStyle(line, style);
  NotifyModified(DocModification(GTK_JARNEL_MODIFICATION_FLAGS_CHANGE_MARGIN, LineStart(line), 0, 0, nullptr, line));
}

void Document::MarginSetStyles(int line, const unsigned char *styles) {
  margins->SetStyles(line, styles);
}

int Document::MarginLength(int line) const {
  return margins->Length(line);
}

void Document::MarginClearAll() {
  const int maxEditorLine = LinesTotal();
  // Goes through MarginSetText so that watchers hear of each line before the store is emptied.
  for (int l = 0; l < maxEditorLine; l++)
    MarginSetText(l, nullptr);
  // Free remaining data
  margins->ClearAll();
}

bool Document::AnnotationAny() const {
  return annotations->AnySet();
}

StyledText Document::AnnotationStyledText(int line) const {
  return StyledText(annotations->Length(line), annotations->Text(line), annotations->MultipleStyles(line),
                    annotations->Style(line), annotations->Styles(line));
}

void Document::AnnotationSetText(int line, const char *text) {
  if (line >= 0 && line < LinesTotal()) {
    // Counted on both sides of the change so that watchers learn how many rows the annotation
    // gained or lost: from 1 line to 3 the delta is 2.
    const int linesBefore = AnnotationLines(line);
    annotations->SetText(line, text);
    const int linesAfter = AnnotationLines(line);
    DocModification mh(GTK_JARNEL_MODIFICATION_FLAGS_CHANGE_ANNOTATION, LineStart(line), 0, 0, nullptr, line);
    mh.annotationLineDelta = linesAfter - linesBefore;
    NotifyModified(mh);
  }
}

void Document::AnnotationSetStyle(int line, int style) {
  annotations->SetStyle(line, style);
  DocModification mh(GTK_JARNEL_MODIFICATION_FLAGS_CHANGE_ANNOTATION, LineStart(line), 0, 0, nullptr, line);
  NotifyModified(mh);
}

void Document::AnnotationSetStyles(int line, const unsigned char *styles) {
  if (line >= 0 && line < LinesTotal())
    annotations->SetStyles(line, styles);
}

int Document::AnnotationLength(int line) const {
  return annotations->Length(line);
}

int Document::AnnotationLines(int line) const {
  return annotations->Lines(line);
}

void Document::AnnotationClearAll() {
  const int maxEditorLine = LinesTotal();
  for (int l = 0; l < maxEditorLine; l++)
    AnnotationSetText(l, nullptr);
  // Free remaining data
  annotations->ClearAll();
}

// ---- Styling ---------------------------------------------------------------

void Document::StartStyling(int position, char mask) {
  // Sets where styling begins. SetStyleFor and SetStyles write from endStyled and move it on, so
  // successive calls continue where the last one stopped, and the mask is passed on with each
  // write.
  styleMaskCurrent = mask;
  endStyled = position;
}

bool Document::SetStyleFor(int length, char style) {
  // Refuses a styling call made by a watcher while it is being told of styling, since both calls
  // would move endStyled.
  if (stylingDepth > 0)
    return false;
  // Compared without adding, so that a huge length cannot wrap round.
  if (length < 0 || endStyled < 0 || length > Length() - endStyled)
    return false;
  stylingDepth++;
  style &= styleMaskCurrent;
  const int prevEndStyled = endStyled;
  if (buffer.SetStyleFor(endStyled, length, style, styleMaskCurrent)) {
    DocModification mh(GTK_JARNEL_MODIFICATION_FLAGS_CHANGE_STYLE | GTK_JARNEL_MODIFICATION_FLAGS_USER, prevEndStyled,
                       length);
    NotifyModified(mh);
  }
  // Moves on even when no style changed, because the range has been dealt with either way.
  endStyled += length;
  stylingDepth--;
  return true;
}

bool Document::SetStyles(int length, const char *styles) {
  if (stylingDepth > 0)
    return false;
  // Compared without adding, so that a huge length cannot wrap round.
  if (length < 0 || endStyled < 0 || length > Length() - endStyled)
    return false;
  stylingDepth++;
  bool didChange = false;
  int startMod = 0;
  int endMod = 0;
  for (int iPos = 0; iPos < length; iPos++, endStyled++) {
    // The range reported runs from the first changed byte to the last. Changes at 12 and 15 give
    // start 12 and length 4, with the unchanged bytes between them included.
    if (buffer.SetStyleAt(endStyled, styles[iPos], styleMaskCurrent)) {
      if (!didChange)
        startMod = endStyled;
      didChange = true;
      endMod = endStyled;
    }
  }
  if (didChange) {
    DocModification mh(GTK_JARNEL_MODIFICATION_FLAGS_CHANGE_STYLE | GTK_JARNEL_MODIFICATION_FLAGS_USER, startMod,
                       endMod - startMod + 1);
    NotifyModified(mh);
  }
  stylingDepth--;
  return true;
}

void Document::IncrementStyleClock() {
  // After 0xFFFFF the clock goes back to 0, so a larger value does not have to be a later one.
  styleClock = (styleClock + 1) % 0x100000;
}

void Document::SetStylingBits(int bits) {
  styleBits = bits;
  // With 5 bits the mask is 32 - 1 = 31, the five low bits.
  styleBitsMask = (1 << styleBits) - 1;
}

void Document::ChangeLexerState(int start, int end) {
  DocModification mh(JarnelModLexerState, start, end - start, 0, nullptr, 0);
  NotifyModified(mh);
}

void Document::DecorationSetCurrentIndicator(int indicator) {
  decorations.SetCurrentIndicator(indicator);
}

void Document::DecorationFillRange(int position, int value, int fillLength) {
  // position and fillLength are passed by reference, so the notification gives the range as
  // FillRange left it, which may differ from the one asked for.
  if (decorations.FillRange(position, value, fillLength)) {
    DocModification mh(GTK_JARNEL_MODIFICATION_FLAGS_CHANGE_INDICATOR | GTK_JARNEL_MODIFICATION_FLAGS_USER, position,
                       fillLength);
    NotifyModified(mh);
  }
}

// ---- Character classes -----------------------------------------------------

void Document::SetDefaultCharClasses(bool includeWordClass) {
  charClasses.SetDefaultCharClasses(includeWordClass);
}

void Document::SetCharClasses(const unsigned char *chars, CharClassify::cc newCharClass) {
  charClasses.SetCharClasses(chars, newCharClass);
}

CharClassify::cc Document::WordCharClass(unsigned char ch) const {
  // In UTF-8 a byte from 0x80 up is just part of a character, so the table of single bytes cannot
  // class it and it counts as a word byte, whatever SetCharClasses has stored.
  if ((codePage == 65001) && (ch >= 0x80))
    return CharClassify::classWord;
  return charClasses.GetClass(ch);
}

// ---- Watchers --------------------------------------------------------------

bool Document::AddWatcher(DocWatcher *watcher, void *userData) {
  const WatcherWithUserData wwud{watcher, userData};
  if (std::find(watchers.begin(), watchers.end(), wwud) != watchers.end())
    return false;
  watchers.push_back(wwud);
  return true;
}

bool Document::RemoveWatcher(DocWatcher *watcher, void *userData) {
  const WatcherWithUserData wwud{watcher, userData};
  auto it = std::find(watchers.begin(), watchers.end(), wwud);
  if (it == watchers.end())
    return false;
  watchers.erase(it);
  if (watchers.empty())
    watchers.shrink_to_fit();
  return true;
}

void Document::NotifyModifyAttempt() {
  for (size_t i = 0; i < watchers.size(); i++)
    watchers[i].watcher->NotifyModifyAttempt(this, watchers[i].userData);
}

void Document::NotifySavePoint(bool atSavePoint) {
  for (size_t i = 0; i < watchers.size(); i++)
    watchers[i].watcher->NotifySavePoint(this, watchers[i].userData, atSavePoint);
}

void Document::NotifyModified(DocModification mh) {
  // Indicators are moved before any watcher is called, so a watcher that reads them finds them
  // matching the new text. The notices sent ahead of an edit carry other flags and leave the runs
  // alone, as the text has not moved yet.
  if (mh.modificationFlags & GTK_JARNEL_MODIFICATION_FLAGS_INSERT_TEXT)
    decorations.InsertSpace(mh.position, mh.length);
  else if (mh.modificationFlags & GTK_JARNEL_MODIFICATION_FLAGS_DELETE_TEXT)
    decorations.DeleteRange(mh.position, mh.length);
  for (size_t i = 0; i < watchers.size(); i++)
    watchers[i].watcher->NotifyModified(this, mh, watchers[i].userData);
}

void Document::LexerChanged() {
  for (size_t i = 0; i < watchers.size(); i++)
    watchers[i].watcher->NotifyLexerChanged(this, watchers[i].userData);
}
