/*
 * Keeps a view in step with its document through editing, selection, scrolling, wrapping and
 * copying. Commands change the text through pdoc, and the document reports each change back to
 * NotifyModified, which moves the selection, updates the display-line map cs, drops stale layouts
 * and marks areas for repainting. Queries between positions and coordinates first bring the style
 * metrics up to date with RefreshStyleData and then lay out the line from the cache llc. Wrapping
 * is put off: NeedWrapping widens a pending range of lines and WrapLines works it off in slices.
 */
#include "Editor.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "gtkjarnelenums.h"
#include "CaseMapping.h"
#include "KeyMap.h"

namespace {

// Copied text carries the character set of this style with it.
constexpr int styleDefault = 32;

bool IsEOLChar(char ch) {
  return ch == '\r' || ch == '\n';
}

// UTF-8 continuation bytes have the form 10xxxxxx.
bool IsTrailByte(unsigned char ch) {
  return (ch & 0xC0) == 0x80;
}

// The line end of an end-of-line mode, written after each line of a copy.
std::string LineEndForMode(int eolMode) {
  std::string eol;
  // Each test asks which mode it is not, so CRLF passes both and gets both characters.
  if (eolMode != GTK_JARNEL_END_OF_LINE_LF)
    eol += '\r';
  if (eolMode != GTK_JARNEL_END_OF_LINE_CR)
    eol += '\n';
  return eol;
}

} // namespace

// The flags are cleared together with the text, so that a reused object does not carry rectangular
// or lineCopy over to its next content.
void SelectionText::Free() {
  delete[] s;
  s = nullptr;
  len = 0;
  rectangular = false;
  lineCopy = false;
  codePage = 0;
  characterSet = 0;
}

// Takes ownership of text_, which must come from new char[] because it is released with delete[],
// and must not be the buffer already held, since that is freed first. The callers count the
// closing NUL in len_; a null text_ gives length 0 whatever len_ says.
void SelectionText::Set(char *text_, int len_, int codePage_, int characterSet_, bool rectangular_, bool lineCopy_) {
  delete[] s;
  s = text_;
  len = s ? len_ : 0;
  codePage = codePage_;
  characterSet = characterSet_;
  rectangular = rectangular_;
  lineCopy = lineCopy_;
}

// The document is held through its reference count, and registering as a watcher is what brings
// its changes to NotifyModified.
Editor::Editor() : kmap(std::make_unique<KeyMap>()) {
  llc.SetLevel(LineLayoutCache::llcCaret);
  posCache.SetSize(1024);
  pdoc = new Document();
  pdoc->AddRef();
  pdoc->AddWatcher(this, nullptr);
}

// The watcher goes first: the document can outlive this view if others hold references, and it
// would then notify a destroyed object.
Editor::~Editor() {
  pdoc->RemoveWatcher(this, nullptr);
  pdoc->Release();
  pdoc = nullptr;
  DropGraphics();
}

// Setting the pointers to null makes repeated calls harmless. They do occur, since size changes,
// style changes and the destructor all come here.
void Editor::DropGraphics() {
  for (Surface **pixmap :
       {&pixmapLine, &pixmapSelMargin, &pixmapSelPattern, &pixmapIndentGuide, &pixmapIndentGuideHighlight}) {
    delete *pixmap;
    *pixmap = nullptr;
  }
}

bool Editor::PaintContains(PRectangle rc) const {
  // An empty rectangle has nothing to paint, so a paint of whatever size covers it.
  if (rc.Empty())
    return true;
  return rc.left >= paintRect.left && rc.right <= paintRect.right && rc.top >= paintRect.top &&
         rc.bottom <= paintRect.bottom;
}

// Widens the pending wrap range to take in the given lines and then clamps it to the document, so
// a caller may pass a huge end to mean "to the last line". Nothing is wrapped here; that is left
// to WrapLines.
void Editor::NeedWrapping(int docLineStart, int docLineEnd) {
  const int lines = pdoc->LinesTotal();
  docLineStart = std::clamp(docLineStart, 0, lines);
  if (wrapPendingStart > docLineStart) {
    wrapPendingStart = docLineStart;
    llc.Invalidate(LineLayout::llPositions);
  }
  if (wrapPendingEnd < docLineEnd)
    wrapPendingEnd = docLineEnd;
  wrapPendingEnd = std::clamp(wrapPendingEnd, 0, lines);
  // Wrap lines during idle time where the platform offers it.
  if (wrapMode != 0 && wrapPendingStart != wrapPendingEnd)
    SetIdle(true);
}

// Switches the view to another document, or to a new empty one if given null. The view adds a
// reference of its own, so one held by the caller remains the caller's to release.
void Editor::SetDocPointer(Document *document) {
  pdoc->RemoveWatcher(this, nullptr);
  pdoc->Release();
  pdoc = document ? document : new Document();
  pdoc->AddRef();

  // Selection, target and brace positions are offsets into the old text and mean nothing in the
  // new one.
  selection.Clear();
  targetStart = 0;
  targetEnd = 0;
  braceHighlightPositions[0] = -1;
  braceHighlightPositions[1] = -1;

  cs.Clear();
  // The map stands for one line after Clear, so one less than the line total is added.
  cs.InsertLines(0, pdoc->LinesTotal() - 1);
  llc.Deallocate();
  NeedWrapping();
  // Registered after the resets, so that a change notice from the new document finds the selection
  // and the line map already fitted to it.
  pdoc->AddWatcher(this, nullptr);
  SetScrollBars();
  Redraw();
}

void Editor::NotifyStyleToNeeded(int endStyleNeeded) {
  ZoqNotification zn = {};
  zn.code = notifyStyleNeeded;
  zn.position = endStyleNeeded;
  NotifyParent(zn);
}

void Editor::NotifyModifyAttempt(Document *, void *) {
  ZoqNotification zn = {};
  zn.code = notifyModifyAttemptRO;
  NotifyParent(zn);
}

void Editor::NotifySavePoint(Document *, void *, bool atSavePoint) {
  ZoqNotification zn = {};
  zn.code = atSavePoint ? notifySavePointReached : notifySavePointLeft;
  NotifyParent(zn);
}

void Editor::NotifyStyleNeeded(Document *, void *, int endPos) {
  NotifyStyleToNeeded(endPos);
}

// Reached both before and after a change; the flags tell which. Style changes repaint, text
// changes move the selection, the line map and the wrap range, and the parent gets the details at
// the end if modEventMask asks for them. The order matters, because later steps read the selection
// and line map that earlier ones have corrected.
void Editor::NotifyModified(Document *, DocModification mh, void *) {
  const int flags = mh.modificationFlags;
  pendingUpdateFlags |= GTK_JARNEL_UPDATE_CONTENT;
  const bool painting = paintPhase == paintPainting;
  // While painting, a change that reaches beyond the painted area gives up the paint instead of
  // invalidating more of the window.
  if (painting)
    CheckForChangeOutsidePaint(mh.position, mh.position + mh.length);
  if (flags & GTK_JARNEL_MODIFICATION_FLAGS_CHANGE_LINE_STATE) {
    if (painting)
      CheckForChangeOutsidePaint(pdoc->LineStart(mh.line), pdoc->LineStart(mh.line + 1));
    else
      Redraw();
  }
  if (flags & JarnelModLexerState) {
    if (!painting)
      Redraw();
  }
  // Notices sent before a change and steps inside a multi-step undo or redo neither scroll nor
  // repaint; the step that follows or the last step makes up for it.
  const bool deferrable =
      (flags & (GTK_JARNEL_MODIFICATION_FLAGS_BEFORE_INSERT | GTK_JARNEL_MODIFICATION_FLAGS_BEFORE_DELETE)) ||
      ((flags & (GTK_JARNEL_MODIFICATION_FLAGS_UNDO | GTK_JARNEL_MODIFICATION_FLAGS_REDO)) &&
       (flags & GTK_JARNEL_MODIFICATION_FLAGS_MULTI_STEP_UNDO_REDO));
  if (flags & (GTK_JARNEL_MODIFICATION_FLAGS_CHANGE_STYLE | GTK_JARNEL_MODIFICATION_FLAGS_CHANGE_INDICATOR)) {
    // RetrieveLineLayout hands the style clock to the cache, which can thus tell layouts made
    // before this change from later ones.
    if (flags & GTK_JARNEL_MODIFICATION_FLAGS_CHANGE_STYLE)
      pdoc->IncrementStyleClock();
    if (!painting) {
      if (mh.position < pdoc->LineStart(topLine))
        Redraw();
      else
        InvalidateRange(mh.position, mh.position + mh.length);
    }
    if (flags & GTK_JARNEL_MODIFICATION_FLAGS_CHANGE_STYLE)
      llc.Invalidate(LineLayout::llCheckTextAndStyle);
  } else if (flags & (GTK_JARNEL_MODIFICATION_FLAGS_INSERT_TEXT | GTK_JARNEL_MODIFICATION_FLAGS_DELETE_TEXT)) {
    const bool insertion = (flags & GTK_JARNEL_MODIFICATION_FLAGS_INSERT_TEXT) != 0;
    // Comes before the wrap check and the scroll updates, because these lay out lines and rebuild
    // rectangular ranges from the selection and need positions that fit the new text.
    selection.MovePositions(insertion, mh.position, mh.length);
    llc.Invalidate(LineLayout::llCheckTextAndStyle);
    if (mh.lineDelta != 0) {
      int lineOfPos = pdoc->LineFromPosition(mh.position);
      if (mh.position > pdoc->LineStart(lineOfPos))
        lineOfPos++;
      if (mh.lineDelta > 0)
        cs.InsertLines(lineOfPos, mh.lineDelta);
      else
        cs.DeleteLines(lineOfPos, -mh.lineDelta);
    }
    // The stored brace positions are not shifted with the text, so they are dropped before they
    // can mark the wrong characters.
    if (braceHighlightPositions[0] >= 0 || braceHighlightPositions[1] >= 0) {
      braceHighlightPositions[0] = -1;
      braceHighlightPositions[1] = -1;
    }
    CheckModificationForWrap(mh);
    if (mh.lineDelta != 0) {
      // Lines came or went above the view, so the top line moves by the same number and the text
      // on screen stays put: with topLine 50 and three lines inserted above, it becomes 53.
      if (mh.position < topLinePosition && !deferrable) {
        const int newTop = std::clamp(topLine + mh.lineDelta, 0, MaxScrollPos());
        if (newTop != topLine) {
          SetTopLine(newTop);
          SetVerticalScrollPos();
        }
      }
      if (!painting && !deferrable) {
        QueueStyling(pdoc->Length());
        Redraw();
      }
    } else if (!painting && mh.length != 0 && !deferrable) {
      QueueStyling(mh.position + mh.length);
      InvalidateRange(mh.position, mh.position + mh.length);
    }
  }
  // Text about to change inside folded lines is shown first.
  if ((flags & (GTK_JARNEL_MODIFICATION_FLAGS_BEFORE_INSERT | GTK_JARNEL_MODIFICATION_FLAGS_BEFORE_DELETE)) &&
      cs.HiddenLines()) {
    if (flags & GTK_JARNEL_MODIFICATION_FLAGS_BEFORE_INSERT) {
      const size_t lengthText = static_cast<size_t>(std::max(mh.length, 0));
      const bool newLines =
          mh.text && (std::memchr(mh.text, '\n', lengthText) || std::memchr(mh.text, '\r', lengthText));
      const int lineOfPos = pdoc->LineFromPosition(mh.position);
      // An insertion that splits a line also moves the rest of that line, so the request reaches
      // from the insertion point to the start of the next line.
      if (newLines && mh.position != pdoc->LineStart(lineOfPos))
        NotifyNeedShown(mh.position, pdoc->LineStart(lineOfPos + 1) - mh.position);
      else
        NotifyNeedShown(mh.position, 0);
    } else {
      NotifyNeedShown(mh.position, mh.length);
    }
  }
  if ((flags & GTK_JARNEL_MODIFICATION_FLAGS_CHANGE_ANNOTATION) && vs.annotationVisible) {
    const int lineDoc = pdoc->LineFromPosition(mh.position);
    cs.SetHeight(lineDoc, cs.GetHeight(lineDoc) + mh.annotationLineDelta);
    Redraw();
  }
  if (mh.lineDelta != 0 && !deferrable)
    SetScrollBars();
  // While redrawAllPending is set, ScrollTo is about to repaint the whole view, margin included,
  // so a separate margin repaint would be wasted.
  if ((flags & (GTK_JARNEL_MODIFICATION_FLAGS_CHANGE_MARKER | GTK_JARNEL_MODIFICATION_FLAGS_CHANGE_MARGIN)) &&
      !redrawAllPending && (!painting || !PaintContainsMargin())) {
    if (flags & GTK_JARNEL_MODIFICATION_FLAGS_CHANGE_FOLD)
      RedrawSelMargin(foldBlockHighlight.enabled ? -1 : mh.line - 1, true);
    else
      RedrawSelMargin(mh.line, false);
  }
  // The last step of a multi-step undo or redo.
  constexpr int lastStep = GTK_JARNEL_MODIFICATION_FLAGS_MULTI_STEP_UNDO_REDO |
                           GTK_JARNEL_MODIFICATION_FLAGS_MULTI_STEP_IN_UNDO_REDO |
                           GTK_JARNEL_MODIFICATION_FLAGS_MULTI_LINE_UNDO_REDO;
  // The steps before this one were deferrable and skipped both calls, so the scroll bars and the
  // view catch up here in one go.
  if ((flags & (GTK_JARNEL_MODIFICATION_FLAGS_UNDO | GTK_JARNEL_MODIFICATION_FLAGS_REDO)) &&
      (flags & lastStep) == lastStep) {
    SetScrollBars();
    Redraw();
  }
  if (flags & modEventMask) {
    // Changes of style or indicators leave the text alone and so do not reach NotifyChange.
    if (!(flags & (GTK_JARNEL_MODIFICATION_FLAGS_CHANGE_STYLE | GTK_JARNEL_MODIFICATION_FLAGS_CHANGE_INDICATOR)))
      NotifyChange();
    ZoqNotification zn = {};
    zn.code = notifyModified;
    zn.position = mh.position;
    zn.modificationFlags = flags;
    zn.text = mh.text;
    zn.length = mh.length;
    zn.lineDelta = mh.lineDelta;
    zn.line = mh.line;
    zn.foldLevelNew = mh.foldLevelNew;
    zn.foldLevelOld = mh.foldLevelOld;
    zn.changeToken = mh.token;
    zn.annotationLineDelta = mh.annotationLineDelta;
    NotifyParent(zn);
  }
}

// ---- Redraw and invalidation ----

void Editor::ScrollText(int) {
  Redraw();
}

// An override of -1 means there is none; another value wins over the cursor asked for.
void Editor::DisplayCursor(Window::Cursor c) {
  if (cursorOverride == -1)
    mainWindow.SetCursor(c);
  else
    mainWindow.SetCursor(static_cast<Window::Cursor>(cursorOverride));
}

PRectangle Editor::GetTextRectangle() {
  PRectangle rc = GetClientRectangle();
  rc.left += static_cast<XYPOSITION>(vs.fixedColumnWidth);
  rc.right -= static_cast<XYPOSITION>(vs.rightMarginWidth);
  return rc;
}

void Editor::Redraw() {
  mainWindow.InvalidateAll();
}

// Clips to the client area first. A range scrolled out of sight leaves no height or width after
// clipping and causes no repaint.
void Editor::RedrawRect(PRectangle rc) {
  const PRectangle rcClient = GetClientRectangle();
  rc.top = std::max(rc.top, rcClient.top);
  rc.bottom = std::min(rc.bottom, rcClient.bottom);
  rc.left = std::max(rc.left, rcClient.left);
  rc.right = std::min(rc.right, rcClient.right);
  if (rc.bottom > rc.top && rc.right > rc.left)
    mainWindow.InvalidateRectangle(rc);
}

PRectangle Editor::RectangleFromRange(int start, int end) {
  const int minPos = std::min(start, end);
  const int maxPos = std::max(start, end);
  const int minLine = cs.DisplayFromDoc(pdoc->LineFromPosition(minPos));
  const int lineDocMax = pdoc->LineFromPosition(maxPos);
  // The height counts the wrapped and annotation rows of the last line, so the band reaches down
  // to its final row.
  const int maxLine = cs.DisplayFromDoc(lineDocMax) + cs.GetHeight(lineDocMax) - 1;
  const int lineHeight = static_cast<int>(vs.lineHeight);
  const PRectangle rcText = GetTextRectangle();
  PRectangle rc;
  rc.left = static_cast<XYPOSITION>(vs.fixedColumnWidth);
  rc.top = static_cast<XYPOSITION>(std::max(0, (minLine - topLine) * lineHeight));
  rc.right = rcText.right;
  rc.bottom = static_cast<XYPOSITION>((maxLine - topLine + 1) * lineHeight);
  // Keep far-away lines within what the platform's coordinates hold.
  rc.top = static_cast<XYPOSITION>(std::clamp(static_cast<int>(rc.top), -32000, 32000));
  rc.bottom = static_cast<XYPOSITION>(std::clamp(static_cast<int>(rc.bottom), -32000, 32000));
  return rc;
}

void Editor::InvalidateRange(int start, int end) {
  RedrawRect(RectangleFromRange(start, end));
}

// Has to be called before the new range is stored: it reads the old range from selection and joins
// it with newMain, so that both are repainted. A moved anchor, several ranges or a rectangle widen
// the area to take in all ranges.
void Editor::InvalidateSelection(SelectionRange newMain, bool invalidateWholeSelection) {
  if (selection.Count() > 1 || !(selection.RangeMain().anchor == newMain.anchor) || selection.IsRectangular())
    invalidateWholeSelection = true;
  int firstAffected = std::min(selection.RangeMain().Start().Position(), newMain.Start().Position());
  // The +1 repaints the caret after the last character.
  int lastAffected = std::max(newMain.caret.Position() + 1, newMain.anchor.Position());
  lastAffected = std::max(lastAffected, selection.RangeMain().End().Position());
  if (invalidateWholeSelection) {
    for (size_t r = 0; r < selection.Count(); r++) {
      const SelectionRange &range = selection.Range(r);
      firstAffected = std::min({firstAffected, range.caret.Position(), range.anchor.Position()});
      lastAffected = std::max({lastAffected, range.caret.Position() + 1, range.anchor.Position()});
    }
  }
  pendingUpdateFlags |= GTK_JARNEL_UPDATE_SELECTION;
  InvalidateRange(firstAffected, lastAffected);
}

void Editor::InvalidateCaret() {
  // During a drag the caret is shown at the drop point, so that place alone is repainted and the
  // carets of the ranges are left out.
  if (dragPosition.IsValid()) {
    InvalidateRange(dragPosition.Position(), dragPosition.Position() + 1);
  } else {
    for (size_t r = 0; r < selection.Count(); r++)
      InvalidateRange(selection.Range(r).caret.Position(), selection.Range(r).caret.Position() + 1);
  }
  UpdateSystemCaret();
}

// A line of -1 means the whole margin. Otherwise the strip covers that line's rows, and with
// allAfter everything from there to the bottom.
void Editor::RedrawSelMargin(int line, bool allAfter) {
  // A partial paint in progress is given up by this call, and there is then nothing to invalidate
  // here.
  if (AbandonPaint())
    return;
  if (vs.maskInLine) {
    // Markers drawn as line backgrounds change the text area too.
    Redraw();
    return;
  }
  PRectangle rcSelMargin = GetClientRectangle();
  rcSelMargin.right = static_cast<XYPOSITION>(vs.fixedColumnWidth);
  if (line != -1) {
    const int position = pdoc->LineStart(line);
    PRectangle rcLine = RectangleFromRange(position, position);
    const int lineHeight = static_cast<int>(vs.lineHeight);
    if (vs.largestMarkerHeight > lineHeight) {
      // Tall marker images overhang the lines above and below.
      const int delta = (vs.largestMarkerHeight - lineHeight + 1) / 2;
      // Half of the overhang goes to each side, with an odd pixel rounded up: a marker 21 high on
      // lines of 16 gives (21 - 16 + 1) / 2 = 3. Both edges stay within the client area.
      rcLine.top = std::max(rcLine.top - static_cast<XYPOSITION>(delta), rcSelMargin.top);
      rcLine.bottom = std::min(rcLine.bottom + static_cast<XYPOSITION>(delta), rcSelMargin.bottom);
    }
    rcSelMargin.top = rcLine.top;
    if (!allAfter)
      rcSelMargin.bottom = rcLine.bottom;
  }
  // A line above or below the view leaves nothing of the margin to repaint.
  RedrawRect(rcSelMargin);
}

// Returns false if the range reaches beyond the area being painted, in which case the paint has
// been abandoned. Outside a partial paint, or for a negative or reversed range, the answer is true
// and nothing is examined.
bool Editor::CheckForChangeOutsidePaint(int start, int end) {
  if (paintPhase == paintPainting && !paintingWholeText && start >= 0 && start <= end) {
    const PRectangle rcRange = RectangleFromRange(start, end);
    PRectangle rcText = GetTextRectangle();
    // Clipped to the visible text, because parts of a long range that are scrolled away need no
    // paint and must not cause the present one to be given up.
    rcText.top = std::max(rcText.top, rcRange.top);
    rcText.bottom = std::min(rcText.bottom, rcRange.bottom);
    if (!PaintContains(rcText)) {
      AbandonPaint();
      return false;
    }
  }
  return true;
}

void Editor::NotifyNeedShown(int pos, int len) {
  ZoqNotification zn = {};
  zn.code = notifyNeedShown;
  zn.position = pos;
  zn.length = len;
  NotifyParent(zn);
}

bool Editor::PaintContainsMargin() {
  PRectangle rcSelMargin = GetClientRectangle();
  rcSelMargin.right = static_cast<XYPOSITION>(vs.fixedColumnWidth);
  return PaintContains(rcSelMargin);
}

void Editor::CheckModificationForWrap(DocModification mh) {
  if (mh.modificationFlags & (GTK_JARNEL_MODIFICATION_FLAGS_INSERT_TEXT | GTK_JARNEL_MODIFICATION_FLAGS_DELETE_TEXT)) {
    llc.Invalidate(LineLayout::llCheckTextAndStyle);
    const int lineDoc = pdoc->LineFromPosition(mh.position);
    // A deletion has a negative lineDelta and counts as 0, so just the line it happened in is
    // queued. An insertion of three lines queues four: the changed line and the three new ones.
    const int lines = std::max(0, mh.lineDelta);
    if (wrapMode != 0)
      NeedWrapping(lineDoc, lineDoc + lines + 1);
    RefreshStyleData();
    SetAnnotationHeights(lineDoc, lineDoc + lines + 2);
  }
}

// Gives up a partial paint; a paint of the whole text is left to run, since it covers the change
// anyway. Returns whether the paint is abandoned, so a call while nothing is being painted gives
// false.
bool Editor::AbandonPaint() {
  if (paintPhase == paintPainting && !paintingWholeText)
    paintPhase = paintAbandoned;
  return paintPhase == paintAbandoned;
}

// Switches the blink to its visible half and starts the ticking, so that the caret can be seen
// right after a move instead of vanishing with an old blink phase.
void Editor::ShowCaretAtCurrentPosition() {
  if (hasFocus) {
    caretBlink.active = true;
    caretBlink.on = true;
    SetTicking(true);
  } else {
    caretBlink.active = false;
    caretBlink.on = false;
  }
  InvalidateCaret();
}

void Editor::DropCaret() {
  caretBlink.active = false;
  InvalidateCaret();
}

void Editor::SetFocusState(bool focusState) {
  // Stored first, because ShowCaretAtCurrentPosition reads hasFocus to decide whether the caret
  // blinks or is hidden.
  hasFocus = focusState;
  NotifyFocus(hasFocus);
  if (hasFocus) {
    ShowCaretAtCurrentPosition();
  } else {
    CancelModes();
    DropCaret();
  }
}

// ---- Timed and background work ----

void Editor::NotifyDwelling(Point pt, bool state) {
  ZoqNotification zn = {};
  zn.code = state ? notifyDwellStart : notifyDwellEnd;
  zn.position = PositionFromLocation(pt, true, false);
  zn.x = static_cast<int>(pt.x);
  zn.y = static_cast<int>(pt.y);
  NotifyParent(zn);
}

// A mouse move starts the countdown afresh, and other causes set it to dwellNever. The end notice
// depends on dwelling, which Tick sets when it sends the start notice, so the two come in pairs.
void Editor::DwellEnd(bool mouseMoved) {
  dwellCountdown = mouseMoved ? dwellTime : static_cast<int>(dwellNever);
  if (dwelling && dwellTime < dwellNever) {
    dwelling = false;
    NotifyDwelling(lastMousePoint, false);
  }
}

void Editor::Tick() {
  // Extends the selection and scrolls while a button is held outside the text.
  if (HaveMouseCapture())
    ButtonMove(lastMousePoint);
  // Counters fall by 100 a call, so a period that is no multiple of 100 is in effect rounded up:
  // with a blink period of 530 the caret flips at every sixth call.
  if (caretBlink.period > 0) {
    tickTimer.ticksLeft -= 100;
    if (tickTimer.ticksLeft <= 0) {
      caretBlink.on = !caretBlink.on;
      tickTimer.ticksLeft = caretBlink.period;
      if (caretBlink.active)
        InvalidateCaret();
    }
  }
  // The scroll range grows here to the widest line seen so far; it is not made smaller again at
  // this point.
  if (horizontalScrollBarVisible && trackLineWidth && widestLineSeen > scrollWidth) {
    scrollWidth = widestLineSeen;
    SetScrollBars();
  }
  // The countdown stands still while the mouse is captured or its last known position has a
  // negative y.
  if (dwellTime < dwellNever && dwellCountdown > 0 && !HaveMouseCapture() && lastMousePoint.y >= 0) {
    dwellCountdown -= 100;
    if (dwellCountdown <= 0) {
      dwelling = true;
      NotifyDwelling(lastMousePoint, true);
    }
  }
}

int Editor::KeyDown(int key, bool shift, bool ctrl, bool alt, bool *consumed) {
  const int modifiers = (shift ? JARNEL_MOD_SHIFT : 0) | (ctrl ? JARNEL_MOD_CTRL : 0) | (alt ? JARNEL_MOD_ALT : 0);
  return KeyDownWithModifiers(key, modifiers, consumed);
}

// A negative position takes the drag caret away, while dropPosition keeps the last valid place.
void Editor::SetDragPosition(SelectionPosition newPos) {
  if (newPos.Position() >= 0) {
    newPos = MovePositionOutsideChar(newPos, 1);
    dropPosition = newPos;
  }
  if (!(dragPosition == newPos)) {
    caretBlink.on = true;
    SetTicking(true);
    // Invalidated once at the old place and once more at the new one, or the old drag caret would
    // stay on the screen.
    InvalidateCaret();
    dragPosition = newPos;
    InvalidateCaret();
  }
}

// Wraps one slice and returns whether lines are still waiting, which tells the caller if another
// idle call is worthwhile.
bool Editor::Idle() {
  if (wrapMode == 0)
    return false;
  WrapLines(false, -1);
  return wrapPendingStart != wrapPendingEnd;
}

// ---- Scrolling ----

int Editor::LinesOnScreen() {
  const PRectangle rcClient = GetClientRectangle();
  const int htClient = static_cast<int>(rcClient.bottom - rcClient.top);
  // The floor of 1 keeps a zero line height out of the division.
  const int lineHeight = std::max(1, static_cast<int>(vs.lineHeight));
  return std::max(0, htClient) / lineHeight;
}

// One line less than a full page, so that a line of the old page stays in view. The floor of 1
// lets paging still move in a window that shows one line or none.
int Editor::LinesToScroll() {
  return std::max(LinesOnScreen() - 1, 1);
}

// With 100 display lines and 20 on screen the limit is 80 if endAtLastLine is set, which puts the
// last line at the bottom. Otherwise it is 99, and the last line can be scrolled up to the top.
int Editor::MaxScrollPos() {
  int retVal = cs.LinesDisplayed();
  if (endAtLastLine)
    retVal -= LinesOnScreen();
  else
    retVal--;
  return std::max(retVal, 0);
}

void Editor::SetTopLine(int topLineNew) {
  if (topLine != topLineNew) {
    topLine = topLineNew;
    pendingUpdateFlags |= GTK_JARNEL_UPDATE_V_SCROLL;
  }
  // Refreshed even if topLine keeps its number, because edits or folding above can change which
  // text it shows. NotifyModified compares change positions with this value.
  topLinePosition = pdoc->LineStart(cs.DocFromDisplay(topLine));
}

void Editor::ScrollTo(int line, bool moveThumb) {
  const int topLineNew = std::clamp(line, 0, MaxScrollPos());
  if (topLineNew == topLine)
    return;
  // Copy pixels for short moves; a long move redraws everything.
  const int linesToMove = topLine - topLineNew;
  const bool performBlit = std::abs(linesToMove) <= 10 && paintPhase == paintNone;
  // Set while the styling below runs, so that margin changes it reports do not ask for a repaint
  // of their own when the whole view is redrawn anyway.
  redrawAllPending = !performBlit;
  SetTopLine(topLineNew);
  // Style first so that styling's own invalidations come before the paint.
  StyleToPositionInView(PositionAfterArea(GetClientRectangle()));
  if (performBlit)
    ScrollText(linesToMove);
  else
    Redraw();
  redrawAllPending = false;
  if (moveThumb)
    SetVerticalScrollPos();
}

void Editor::HorizontalScrollTo(int xPos) {
  // Wrapped lines fit the width of the view, so there is nothing to scroll sideways.
  if (wrapMode != 0)
    return;
  if (xPos < 0)
    xPos = 0;
  if (xPos == xOffset)
    return;
  xOffset = xPos;
  pendingUpdateFlags |= GTK_JARNEL_UPDATE_H_SCROLL;
  SetHorizontalScrollPos();
  RedrawRect(GetClientRectangle());
}

void Editor::ChangeSize() {
  DropGraphics();
  SetScrollBars();
  if (wrapMode != 0) {
    const PRectangle rcText = GetTextRectangle();
    const int widthText = static_cast<int>(rcText.Width());
    // A new height alone leaves the wrap points as they are. A new width makes all lines pending,
    // and NeedWrapping cuts the large end value down to the line count.
    if (widthText != wrapWidth) {
      NeedWrapping(0, 0x7ffffff);
      Redraw();
    }
  }
}

void Editor::IdleStyling() {
  const int lineQueued = pdoc->LineFromPosition(pendingStyling.limitPosition);
  // Aims at the start of the second line after the queued one, so the queued line and the one
  // after it get styled. StyleToPositionInView stops at the end of the view if that comes sooner.
  StyleToPositionInView(pdoc->LineStart(lineQueued + 2));
  // Styling can set update flags by way of NotifyModified; they are reported in a single notice
  // and then cleared.
  if (pendingUpdateFlags) {
    ZoqNotification zn = {};
    zn.code = notifyUpdateUI;
    zn.updateFlags = pendingUpdateFlags;
    NotifyParent(zn);
    pendingUpdateFlags = 0;
  }
  pendingStyling.active = false;
  pendingStyling.limitPosition = 0;
}

// Finds the document position behind the last line shown in the area. With line height 16 and a
// bottom of 320, (320 - 1) / 16 gives 19, so the line after the area is topLine + 20. Taking 1 off
// keeps an area that ends exactly on a row from counting the next row.
int Editor::PositionAfterArea(PRectangle rcArea) {
  const XYPOSITION lineHeight = static_cast<XYPOSITION>(std::max(1u, vs.lineHeight));
  const int lineAfter = topLine + static_cast<int>((rcArea.bottom - 1) / lineHeight) + 1;
  if (lineAfter < cs.LinesDisplayed())
    return pdoc->LineStart(cs.DocFromDisplay(lineAfter) + 1);
  return pdoc->Length();
}

void Editor::StyleToPositionInView(int pos) {
  const int endWindow = PositionAfterArea(GetClientRectangle());
  if (pos > endWindow)
    pos = endWindow;
  const int styleAtEnd = pos > 0 ? pdoc->StyleAt(pos - 1) : 0;
  pdoc->EnsureStyledTo(pos);
  // A style change that runs on (an opened comment) restyles the rest of the view.
  if (endWindow > pos && pos > 0 && styleAtEnd != pdoc->StyleAt(pos - 1))
    pdoc->EnsureStyledTo(endWindow);
}

// Computes the scroll position that brings the caret, or the drag position if there is one, into
// view, and leaves moving there to SetXYScroll or ScrollTo. In the policies, slop defines a zone
// at the edges, strict keeps the caret out of it even while visible, jumps makes the moves longer,
// and even treats both sides alike.
Editor::XYScrollPosition Editor::XYScrollToMakeVisible(bool useMargin, bool vert, bool horiz) {
  const PRectangle rcClient = GetTextRectangle();
  const SelectionPosition posCaret = dragPosition.IsValid() ? dragPosition : selection.RangeMain().caret;
  const Point pt = LocationFromPosition(posCaret);
  const int lineHeight = static_cast<int>(vs.lineHeight);
  const Point ptBottomCaret(pt.x, pt.y + static_cast<XYPOSITION>(lineHeight - 1));
  const int lineCaret = DisplayFromPosition(posCaret.Position());
  XYScrollPosition newXY(xOffset, topLine);

  const bool ySlop = (caretYPolicy & GTK_JARNEL_CARET_POLICY_SLOP) != 0;
  const bool yStrict = (caretYPolicy & GTK_JARNEL_CARET_POLICY_STRICT) != 0;
  const bool yJumps = (caretYPolicy & GTK_JARNEL_CARET_POLICY_JUMPS) != 0;
  const bool yEven = (caretYPolicy & GTK_JARNEL_CARET_POLICY_EVEN) != 0;
  // Strict comes in here even if the caret is visible, because it may stand inside the zone at an
  // edge.
  if (vert && (pt.y < rcClient.top || ptBottomCaret.y >= rcClient.bottom || yStrict)) {
    const int linesOnScreen = LinesOnScreen();
    const int halfScreen = std::max(linesOnScreen - 1, 2) / 2;
    if (ySlop) {
      int yMoveT;
      int yMoveB;
      if (yStrict) {
        const int yMarginT = useMargin ? std::clamp(caretYSlop, 1, halfScreen) : 0;
        const int yMarginB = yEven ? yMarginT : (useMargin ? linesOnScreen - yMarginT - 1 : 0);
        yMoveT = yMarginT;
        if (yEven && yJumps)
          yMoveT = std::clamp(caretYSlop * 3, 1, halfScreen);
        yMoveB = yEven ? yMoveT : linesOnScreen - yMoveT - 1;
        if (lineCaret < topLine + yMarginT)
          newXY.topLine = lineCaret - yMoveT;
        else if (lineCaret > topLine + linesOnScreen - 1 - yMarginB)
          newXY.topLine = lineCaret - linesOnScreen + 1 + yMoveB;
      } else {
        yMoveT = std::clamp(yJumps ? caretYSlop * 3 : caretYSlop, 1, halfScreen);
        yMoveB = yEven ? yMoveT : linesOnScreen - yMoveT - 1;
        if (lineCaret < topLine)
          newXY.topLine = lineCaret - yMoveT;
        else if (lineCaret > topLine + linesOnScreen - 1)
          newXY.topLine = lineCaret - linesOnScreen + 1 + yMoveB;
      }
    } else if (yStrict || yJumps) {
      // Without slop these policies fix the place of the caret: the middle of the screen with
      // even, otherwise the top line.
      newXY.topLine = yEven ? lineCaret - halfScreen : lineCaret;
    } else if (lineCaret < topLine) {
      newXY.topLine = lineCaret;
    } else if (lineCaret > topLine + linesOnScreen - 1) {
      newXY.topLine = yEven ? lineCaret - linesOnScreen + 1 : lineCaret;
    }
    newXY.topLine = std::clamp(newXY.topLine, 0, MaxScrollPos());
  }

  const bool xSlop = (caretXPolicy & GTK_JARNEL_CARET_POLICY_SLOP) != 0;
  const bool xStrict = (caretXPolicy & GTK_JARNEL_CARET_POLICY_STRICT) != 0;
  const bool xJumps = (caretXPolicy & GTK_JARNEL_CARET_POLICY_JUMPS) != 0;
  const bool xEven = (caretXPolicy & GTK_JARNEL_CARET_POLICY_EVEN) != 0;
  if (horiz && wrapMode == 0) {
    const XYPOSITION width = rcClient.Width();
    const int halfScreen = std::max(static_cast<int>(width) - 4, 4) / 2;
    int &x = newXY.xOffset;
    if (xSlop) {
      if (xStrict) {
        const int xMarginR = useMargin ? std::clamp(caretXSlop, 2, halfScreen) : 2;
        const int xMarginL = useMargin ? (xEven ? xMarginR : static_cast<int>(width - xMarginR - 4)) : 2;
        const int xMove = (xJumps && xEven) ? std::clamp(caretXSlop * 3, 1, halfScreen) : 0;
        // Unless jumps and even are both set, x changes by just what the caret lacks to the
        // margin's edge. With the text starting at 20, a margin of 10 and the caret at 25, x falls
        // by 5.
        if (pt.x < rcClient.left + xMarginL) {
          if (xJumps && xEven)
            x -= xMove;
          else
            x = static_cast<int>(x - ((rcClient.left + xMarginL) - pt.x));
        } else if (pt.x >= rcClient.right - xMarginR) {
          if (xJumps && xEven)
            x += xMove;
          else
            x = static_cast<int>(x + pt.x - (rcClient.right - xMarginR) + 1);
        }
      } else {
        // The caret may leave the view before anything moves, and then x shifts by a fixed
        // distance. If that is too short or too long, the test against caretX further down
        // corrects it.
        const int xMoveR = std::clamp(xJumps ? caretXSlop * 3 : caretXSlop, 1, halfScreen);
        const int xMoveL = xEven ? xMoveR : static_cast<int>(width - xMoveR - 4);
        if (pt.x < rcClient.left)
          x -= xMoveL;
        else if (pt.x >= rcClient.right)
          x += xMoveR;
      }
    } else if (xStrict || (xJumps && (pt.x < rcClient.left || pt.x >= rcClient.right))) {
      if (xEven)
        x = static_cast<int>(x + pt.x - rcClient.left - halfScreen);
      else
        x = static_cast<int>(x + pt.x - rcClient.right + 1);
    } else if (pt.x < rcClient.left) {
      if (xEven)
        x = static_cast<int>(x - (rcClient.left - pt.x));
      else
        x = static_cast<int>(x + pt.x - rcClient.right + 1);
    } else if (pt.x >= rcClient.right) {
      x = static_cast<int>(x + pt.x - rcClient.right + 1);
    }
    // Never scroll so far that the caret ends outside the text area.
    const XYPOSITION caretX = pt.x + static_cast<XYPOSITION>(xOffset);
    // caretX leaves the present scrolling out of account, so it can be compared with the view at
    // the new offset. Without this check a fixed jump could leave the caret out of sight after a
    // long move.
    if (caretX < rcClient.left + static_cast<XYPOSITION>(x)) {
      x = static_cast<int>(caretX - rcClient.left);
    } else if (caretX >= rcClient.right + static_cast<XYPOSITION>(x)) {
      x = static_cast<int>(caretX - rcClient.right + 1);
      if (vs.caretStyle == 2)
        x += static_cast<int>(vs.aveCharWidth);
    }
    if (x < 0)
      x = 0;
  }
  return newXY;
}

void Editor::SetXYScroll(XYScrollPosition newXY) {
  if (newXY == XYScrollPosition(xOffset, topLine))
    return;
  if (newXY.topLine != topLine) {
    SetTopLine(newXY.topLine);
    SetVerticalScrollPos();
  }
  if (newXY.xOffset != xOffset) {
    xOffset = newXY.xOffset;
    pendingUpdateFlags |= GTK_JARNEL_UPDATE_H_SCROLL;
    // An offset beyond the known width widens the scroll range to match: with a text area of 500,
    // an offset of 1800 and scrollWidth 2000, the width becomes 2300.
    if (xOffset > 0 && horizontalScrollBarVisible) {
      const XYPOSITION textWidth = GetTextRectangle().Width();
      if (textWidth + static_cast<XYPOSITION>(xOffset) > static_cast<XYPOSITION>(scrollWidth)) {
        scrollWidth = static_cast<int>(static_cast<XYPOSITION>(xOffset) + textWidth);
        SetScrollBars();
      }
    }
    SetHorizontalScrollPos();
  }
  Redraw();
  UpdateSystemCaret();
}

void Editor::EnsureCaretVisible(bool useMargin, bool vert, bool horiz) {
  SetXYScroll(XYScrollToMakeVisible(useMargin, vert, horiz));
}

void Editor::SetScrollBars() {
  RefreshStyleData();
  const int nMax = MaxScrollPos();
  const int nPage = LinesOnScreen();
  // The range ends at nMax + nPage - 1 so that a thumb one page long comes to rest at nMax.
  const bool modified = ModifyScrollBars(nMax + nPage - 1, nPage);
  // A shrunk view may leave the top line beyond the new end.
  if (topLine > MaxScrollPos()) {
    SetTopLine(std::clamp(topLine, 0, MaxScrollPos()));
    SetVerticalScrollPos();
    Redraw();
  }
  if (modified && !AbandonPaint())
    Redraw();
}

// Works off the pending range and returns whether a line changed its height. wrapEverything takes
// all that is pending. A priorityLine of 0 or more wraps about a screenful from there and leaves
// the pending range as it was. Otherwise one slice from the start is wrapped and the range is
// shortened by it.
bool Editor::WrapLines(bool wrapEverything, int priorityLine) {
  int linesInOneCall = LinesOnScreen() + 100;
  if (priorityLine >= 0) {
    // Folding can make a screenful of rows span many more document lines, so the slice is also
    // measured through the line map.
    const int docLinesInOneCall = cs.DocFromDisplay(topLine + LinesOnScreen() + 100) - cs.DocFromDisplay(topLine);
    linesInOneCall = std::max(linesInOneCall, docLinesInOneCall);
  }
  if (wrapMode != 0) {
    // Without idle support everything pending is wrapped now.
    if (wrapPendingStart < wrapPendingEnd && !SetIdle(true))
      wrapEverything = true;
    // The wanted lines lie outside the pending range, so their wrapping is already up to date.
    if (!wrapEverything && priorityLine >= 0 &&
        (priorityLine + linesInOneCall < wrapPendingStart || priorityLine > wrapPendingEnd))
      return false;
  }
  int goodTopLine = topLine;
  bool wrapOccurred = false;
  if (wrapPendingStart > pdoc->LinesTotal())
    return false;
  if (wrapMode == 0) {
    // Wrapping has been switched off: the heights go back to one row plus annotation rows. The
    // infinite width then marks this as done, so later calls do not repeat the loop.
    if (wrapWidth != LineLayout::wrapWidthInfinite) {
      wrapWidth = LineLayout::wrapWidthInfinite;
      for (int lineDoc = 0; lineDoc < pdoc->LinesTotal(); lineDoc++)
        cs.SetHeight(lineDoc, 1 + (vs.annotationVisible ? pdoc->AnnotationLines(lineDoc) : 0));
      wrapOccurred = true;
    }
    wrapPendingStart = LineLayout::wrapWidthInfinite;
    wrapPendingEnd = LineLayout::wrapWidthInfinite;
  } else {
    wrapPendingEnd = std::min(wrapPendingEnd, pdoc->LinesTotal());
    // The top is remembered as a document line and a row within it, because display line numbers
    // shift as heights change below. It is turned back into a display line at the end, with the
    // row cut to the line's new height.
    const int lineDocTop = cs.DocFromDisplay(topLine);
    const int subLineTop = topLine - cs.DisplayFromDoc(lineDocTop);
    const PRectangle rcClient = GetClientRectangle();
    wrapWidth = static_cast<int>(rcClient.right) - vs.rightMarginWidth - vs.fixedColumnWidth;
    RefreshStyleData();
    std::unique_ptr<Surface> surface(CreateMeasuringSurface());
    if (surface) {
      bool partialPass = false;
      int lineToWrap = wrapPendingStart;
      int lineToWrapEnd = wrapPendingEnd;
      if (!wrapEverything) {
        if (priorityLine >= 0) {
          lineToWrap = priorityLine;
          lineToWrapEnd = std::min(wrapPendingEnd, priorityLine + linesInOneCall);
          partialPass = true;
        } else {
          lineToWrapEnd = std::min(wrapPendingEnd, wrapPendingStart + linesInOneCall);
        }
      }
      // The width of text depends on its style, so the lines must be styled before they are
      // measured.
      if (lineToWrapEnd > lineToWrap)
        pdoc->EnsureStyledTo(pdoc->LineEnd(lineToWrapEnd - 1));
      for (; lineToWrap < lineToWrapEnd; lineToWrap++) {
        AutoLineLayout ll(llc, RetrieveLineLayout(lineToWrap));
        if (ll && WrapOneLine(pdoc, lineToWrap, surface.get(), vs, ll, posCache, Settings(), cs))
          wrapOccurred = true;
      }
      // A priority pass may begin in the middle of the pending range, and the lines before it
      // still have to be done, so just an ordinary pass moves the start forward.
      if (!partialPass) {
        wrapPendingStart = lineToWrap;
        if (wrapPendingStart >= wrapPendingEnd) {
          wrapPendingStart = LineLayout::wrapWidthInfinite;
          wrapPendingEnd = LineLayout::wrapWidthInfinite;
        }
      }
      goodTopLine = cs.DisplayFromDoc(lineDocTop) + std::min(subLineTop, cs.GetHeight(lineDocTop));
    }
  }
  if (wrapOccurred) {
    SetScrollBars();
    SetTopLine(std::clamp(goodTopLine, 0, MaxScrollPos()));
    SetVerticalScrollPos();
  }
  return wrapOccurred;
}

// ---- Selections ----

SelectionPosition Editor::ClampPositionIntoDocument(SelectionPosition sp) const {
  if (sp.Position() < 0)
    return SelectionPosition(0);
  if (sp.Position() > pdoc->Length())
    return SelectionPosition(pdoc->Length());
  // Virtual space counts columns past the end of a line, so it has no meaning at a position inside
  // the text.
  if (!pdoc->IsLineEndPosition(sp.Position()))
    sp.ClearVirtualSpace();
  return sp;
}

SelectionPosition Editor::MovePositionOutsideChar(SelectionPosition pos, int moveDir, bool checkLineEnd) const {
  const int posMoved = pdoc->MovePositionOutsideChar(pos.Position(), moveDir, checkLineEnd);
  if (posMoved != pos.Position())
    pos.SetPosition(posMoved);
  return pos;
}

void Editor::SetSelection(SelectionPosition currentPos_, SelectionPosition anchor_) {
  currentPos_ = ClampPositionIntoDocument(currentPos_);
  anchor_ = ClampPositionIntoDocument(anchor_);
  const int currentLine = pdoc->LineFromPosition(currentPos_.Position());
  // In line mode both ends are stretched to line boundaries, and which end goes to the start
  // depends on which one comes first.
  if (selection.selType == Selection::selLines) {
    if (currentPos_ > anchor_) {
      anchor_ = SelectionPosition(pdoc->LineStart(pdoc->LineFromPosition(anchor_.Position())));
      currentPos_ = SelectionPosition(pdoc->LineEnd(pdoc->LineFromPosition(currentPos_.Position())));
    } else {
      currentPos_ = SelectionPosition(pdoc->LineStart(pdoc->LineFromPosition(currentPos_.Position())));
      anchor_ = SelectionPosition(pdoc->LineEnd(pdoc->LineFromPosition(anchor_.Position())));
    }
  }
  const SelectionRange rangeNew(currentPos_, anchor_);
  if (selection.Count() > 1 || !(selection.RangeMain() == rangeNew))
    InvalidateSelection(rangeNew);
  selection.RangeMain() = rangeNew;
  SetRectangularRange();
  ClaimSelection();
  if (foldBlockHighlight.NeedsDrawing(currentLine))
    RedrawSelMargin();
}

void Editor::SetSelection(int currentPos_, int anchor_) {
  SetSelection(SelectionPosition(currentPos_), SelectionPosition(anchor_));
}

// Moves the caret and keeps the anchor. For a rectangle it is the rectangle's own anchor that is
// kept, and the ranges of the single lines are then derived from it again.
void Editor::SetSelection(SelectionPosition currentPos_) {
  currentPos_ = ClampPositionIntoDocument(currentPos_);
  const int currentLine = pdoc->LineFromPosition(currentPos_.Position());
  if (selection.Count() > 1 || !(selection.RangeMain().caret == currentPos_))
    InvalidateSelection(SelectionRange(currentPos_));
  if (selection.IsRectangular()) {
    selection.Rectangular() = SelectionRange(currentPos_, selection.Rectangular().anchor);
    SetRectangularRange();
  } else {
    selection.RangeMain() = SelectionRange(currentPos_, selection.RangeMain().anchor);
  }
  ClaimSelection();
  if (foldBlockHighlight.NeedsDrawing(currentLine))
    RedrawSelMargin();
}

void Editor::SetSelection(int currentPos_) {
  SetSelection(SelectionPosition(currentPos_));
}

void Editor::SetEmptySelection(SelectionPosition currentPos_) {
  const int currentLine = pdoc->LineFromPosition(currentPos_.Position());
  const SelectionRange rangeNew(ClampPositionIntoDocument(currentPos_));
  if (selection.Count() > 1 || !(selection.RangeMain() == rangeNew))
    InvalidateSelection(rangeNew);
  selection.Clear();
  selection.RangeMain() = rangeNew;
  SetRectangularRange();
  ClaimSelection();
  if (foldBlockHighlight.NeedsDrawing(currentLine))
    RedrawSelMargin();
}

void Editor::SetEmptySelection(int currentPos_) {
  SetEmptySelection(SelectionPosition(currentPos_));
}

void Editor::SelectAll() {
  // Cleared first so that a rectangular or line selection does not shape the range set next.
  selection.Clear();
  SetSelection(0, pdoc->Length());
  Redraw();
}

// The caller owns the surface and has to expect null. The code page decides how bytes are joined
// into characters when measuring; 65001 is UTF-8.
Surface *Editor::CreateMeasuringSurface() {
  Surface *surface = Surface::Allocate(0);
  if (surface) {
    surface->SetUnicodeMode(CodePage() == 65001);
    surface->SetDBCSMode(CodePage());
  }
  return surface;
}

void Editor::RefreshStyleData() {
  if (styleDataValid)
    return;
  // Set before the work is done: SetScrollBars and SetRectangularRange below both lead back to
  // this method, and without the flag the calls would recurse without end.
  styleDataValid = true;
  std::unique_ptr<Surface> surface(CreateMeasuringSurface());
  if (surface)
    vs.Refresh(*surface);
  SetScrollBars();
  SetRectangularRange();
}

// Just marks the metrics as out of date; the next RefreshStyleData computes them. Layouts and
// cached widths go at once, since they were measured with the old styles.
void Editor::InvalidateStyleData() {
  styleDataValid = false;
  vs.technology = drawingTechnology;
  // The off-screen surfaces follow the line height and the margin colours.
  DropGraphics();
  llc.Invalidate(LineLayout::llInvalid);
  posCache.Clear();
}

void Editor::InvalidateStyleRedraw() {
  NeedWrapping();
  InvalidateStyleData();
  Redraw();
}

// The size asked for runs to the start of the next line, so it includes the bytes of the line end.
LineLayout *Editor::RetrieveLineLayout(int lineNumber) {
  const int posLineStart = pdoc->LineStart(lineNumber);
  const int posLineEnd = pdoc->LineStart(lineNumber + 1);
  const int lineCaret = pdoc->LineFromPosition(selection.MainCaret());
  return llc.Retrieve(lineNumber, lineCaret, posLineEnd - posLineStart, pdoc->GetStyleClock(), 1, pdoc->LinesTotal());
}

LayoutSettings Editor::Settings() const {
  LayoutSettings settings;
  settings.controlCharSymbol = controlCharSymbol;
  settings.longLineEdge = edgeColumn;
  settings.wrapState = wrapMode;
  settings.wrapWidth = wrapWidth;
  settings.wrapVisualFlags = wrapVisualFlags;
  settings.wrapVisualFlagsLocation = wrapVisualFlagsLocation;
  settings.wrapVisualStartIndent = wrapVisualStartIndent;
  settings.wrapIndentMode = wrapIndentMode;
  return settings;
}

// A missing surface or layout gives false, so that callers can pass on the results of failed
// allocations and test once.
bool Editor::LayOut(Surface *surface, int line, LineLayout *ll) {
  if (!surface || !ll)
    return false;
  LayoutLine(pdoc, line, surface, vs, ll, wrapWidth, posCache, Settings());
  return true;
}

Point Editor::LocationFromPosition(SelectionPosition pos) {
  RefreshStyleData();
  Point pt;
  if (pos.Position() < 0)
    return pt;
  const int line = pdoc->LineFromPosition(pos.Position());
  const int lineVisible = cs.DisplayFromDoc(line);
  std::unique_ptr<Surface> surface(CreateMeasuringSurface());
  AutoLineLayout ll(llc, RetrieveLineLayout(line));
  if (!ll)
    return pt;
  if (LayOut(surface.get(), line, ll)) {
    const int posLineStart = pdoc->LineStart(line);
    const int posInLine = pos.Position() - posLineStart;
    pt.y = static_cast<XYPOSITION>((lineVisible - topLine - 1) * static_cast<int>(vs.lineHeight));
    if (posInLine > ll->numCharsInLine)
      pt.x = ll->positions[ll->numCharsInLine] - ll->positions[ll->LineStart(ll->lines)];
    for (int subLine = 0; subLine < ll->lines; subLine++) {
      // A position where two sub-lines meet matches both. The later match overwrites the earlier
      // one, so it is shown at the start of the lower row, in agreement with the count of rows in
      // pt.y.
      if (posInLine >= ll->LineStart(subLine) && posInLine <= ll->LineStart(subLine + 1)) {
        pt.x = ll->positions[posInLine] - ll->positions[ll->LineStart(subLine)];
        if (ll->wrapIndent != 0 && ll->LineStart(subLine) != 0)
          pt.x += ll->wrapIndent;
      }
      if (posInLine >= ll->LineStart(subLine))
        pt.y += static_cast<XYPOSITION>(vs.lineHeight);
    }
    pt.x += static_cast<XYPOSITION>(vs.fixedColumnWidth - xOffset);
  }
  // Each virtual space is as wide as a space in the style that ends the line.
  pt.x += static_cast<XYPOSITION>(pos.VirtualSpace()) * vs.styles[ll->EndLineStyle()].spaceWidth;
  return pt;
}

// Takes the margin and the scrolling out again, so the value stays valid when the view scrolls
// sideways. SPositionFromLineX expects an x of this kind.
int Editor::XFromPosition(SelectionPosition sp) {
  const Point pt = LocationFromPosition(sp);
  return static_cast<int>(pt.x) - vs.fixedColumnWidth + xOffset;
}

SelectionPosition Editor::SPositionFromLineX(int lineDoc, int x) {
  RefreshStyleData();
  if (lineDoc >= pdoc->LinesTotal())
    return SelectionPosition(pdoc->Length());
  std::unique_ptr<Surface> surface(CreateMeasuringSurface());
  AutoLineLayout ll(llc, RetrieveLineLayout(lineDoc));
  if (!surface || !ll)
    return SelectionPosition(0);
  LayOut(surface.get(), lineDoc, ll);
  const int posLineStart = pdoc->LineStart(lineDoc);
  const int lineStart = ll->LineStart(0);
  // Looks at the first sub-line alone, so in a wrapped line the continuation rows are not reached
  // from here.
  const int lineEnd = ll->LineLastVisible(0);
  const XYPOSITION subLineStart = ll->positions[lineStart];
  const XYPOSITION xTarget = static_cast<XYPOSITION>(x) + subLineStart;
  for (int i = ll->FindBefore(xTarget, lineStart, lineEnd); i < lineEnd; i++) {
    // The middle of a character decides: between edges at 10 and 18, an x of 13 gives the position
    // on its left and 15 the one on its right.
    if (xTarget < (ll->positions[i] + ll->positions[i + 1]) / 2)
      return SelectionPosition(pdoc->MovePositionOutsideChar(i + posLineStart, 1));
  }
  const XYPOSITION spaceWidth = vs.styles[ll->EndLineStyle()].spaceWidth;
  // What lies beyond the text is rounded to whole spaces: 20 pixels past the end with spaces 8
  // wide make (20 + 4) / 8 = 3.
  const int spaceOffset = static_cast<int>((xTarget - ll->positions[lineEnd] + spaceWidth / 2) / spaceWidth);
  return SelectionPosition(lineEnd + posLineStart, spaceOffset);
}

// With canReturnInvalid a point outside the text gives -1 instead of the nearest position.
// charPosition picks the character under the point, not the nearest gap between characters.
// virtualSpace turns the distance past the line end into virtual columns.
SelectionPosition Editor::SPositionFromLocation(Point pt, bool canReturnInvalid, bool charPosition, bool virtualSpace) {
  RefreshStyleData();
  const int lineHeight = static_cast<int>(vs.lineHeight);
  if (canReturnInvalid && (pt.x < vs.fixedColumnWidth || pt.y < 0))
    return SelectionPosition(-1);
  pt.x = pt.x - static_cast<XYPOSITION>(vs.fixedColumnWidth) + static_cast<XYPOSITION>(xOffset);
  int visibleLine;
  // Negative heights need a division that rounds down, while integer division rounds towards zero.
  // With height 16, a y of -1 gives (-1 - 16 + 1) / 16 = -1, the row above the top line.
  if (pt.y >= 0)
    visibleLine = static_cast<int>(pt.y / static_cast<XYPOSITION>(lineHeight) + static_cast<XYPOSITION>(topLine));
  else
    visibleLine = (static_cast<int>(pt.y) - lineHeight + 1) / lineHeight + topLine;
  if (!canReturnInvalid && visibleLine < 0)
    visibleLine = 0;
  const int lineDoc = cs.DocFromDisplay(visibleLine);
  if (canReturnInvalid && lineDoc < 0)
    return SelectionPosition(-1);
  if (lineDoc >= pdoc->LinesTotal())
    return SelectionPosition(canReturnInvalid ? -1 : pdoc->Length());
  const int posLineStart = pdoc->LineStart(lineDoc);
  std::unique_ptr<Surface> surface(CreateMeasuringSurface());
  AutoLineLayout ll(llc, RetrieveLineLayout(lineDoc));
  if (!surface || !ll)
    return SelectionPosition(canReturnInvalid ? -1 : posLineStart);
  LayOut(surface.get(), lineDoc, ll);
  const int lineStartSet = cs.DisplayFromDoc(lineDoc);
  const int subLine = visibleLine - lineStartSet;
  // The line map can give a line more rows than its text has, such as annotation rows; a point on
  // one of these belongs to no character.
  if (subLine >= ll->lines)
    return SelectionPosition(canReturnInvalid ? -1 : posLineStart + ll->numCharsInLine);
  const int lineStart = ll->LineStart(subLine);
  const int lineEnd = ll->LineLastVisible(subLine);
  const XYPOSITION subLineStart = ll->positions[lineStart];
  // Takes off the shift that LocationFromPosition adds to continuation rows, so that both
  // directions agree.
  if (ll->wrapIndent != 0 && lineStart != 0)
    pt.x -= ll->wrapIndent;
  const XYPOSITION xTarget = pt.x + subLineStart;
  for (int i = ll->FindBefore(xTarget, lineStart, lineEnd); i < lineEnd; i++) {
    const XYPOSITION threshold = charPosition ? ll->positions[i + 1] : (ll->positions[i] + ll->positions[i + 1]) / 2;
    if (xTarget < threshold)
      return SelectionPosition(pdoc->MovePositionOutsideChar(i + posLineStart, 1));
  }
  if (virtualSpace) {
    const XYPOSITION spaceWidth = vs.styles[ll->EndLineStyle()].spaceWidth;
    const int spaceOffset = static_cast<int>((xTarget - ll->positions[lineEnd] + spaceWidth / 2) / spaceWidth);
    return SelectionPosition(lineEnd + posLineStart, spaceOffset);
  }
  if (canReturnInvalid) {
    if (pt.x < ll->positions[lineEnd] - subLineStart)
      return SelectionPosition(pdoc->MovePositionOutsideChar(lineEnd + posLineStart, 1));
    return SelectionPosition(-1);
  }
  return SelectionPosition(lineEnd + posLineStart);
}

// Gives 1, not 0, if there is nothing to measure with or the style or text is invalid.
int Editor::TextWidth(int style, const char *text) {
  RefreshStyleData();
  std::unique_ptr<Surface> surface(CreateMeasuringSurface());
  if (!surface || style < 0 || !vs.ValidStyle(static_cast<size_t>(style)) || !text)
    return 1;
  return static_cast<int>(surface->WidthText(vs.styles[style].font, text, static_cast<int>(std::strlen(text))));
}

int Editor::DisplayFromPosition(int pos) {
  const int lineDoc = pdoc->LineFromPosition(pos);
  int lineDisplay = cs.DisplayFromDoc(lineDoc);
  std::unique_ptr<Surface> surface(CreateMeasuringSurface());
  AutoLineLayout ll(llc, RetrieveLineLayout(lineDoc));
  if (LayOut(surface.get(), lineDoc, ll)) {
    const int posInLine = pos - pdoc->LineStart(lineDoc);
    // Goes back one row because the loop adds one for the first sub-line; after that, each further
    // sub-line starting at or before the position adds another.
    lineDisplay--;
    for (int subLine = 0; subLine < ll->lines; subLine++) {
      if (posInLine >= ll->LineStart(subLine))
        lineDisplay++;
    }
  }
  return lineDisplay;
}

int Editor::StartEndDisplayLine(int pos, bool start) {
  RefreshStyleData();
  const int line = pdoc->LineFromPosition(pos);
  std::unique_ptr<Surface> surface(CreateMeasuringSurface());
  AutoLineLayout ll(llc, RetrieveLineLayout(line));
  // This value stands if the line can't be laid out or pos lies beyond its text.
  int posRet = pos;
  if (LayOut(surface.get(), line, ll)) {
    const int posLineStart = pdoc->LineStart(line);
    const int posInLine = pos - posLineStart;
    if (posInLine <= ll->numCharsInLine) {
      for (int subLine = 0; subLine < ll->lines; subLine++) {
        if (posInLine >= ll->LineStart(subLine) && posInLine <= ll->LineStart(subLine + 1)) {
          if (start) {
            posRet = ll->LineStart(subLine) + posLineStart;
          } else {
            posRet = ll->LineStart(subLine + 1) + posLineStart;
            // The end of a wrapped row is also the start of the next one and would be shown there,
            // so go one back to stay on this row. The last row has no successor and keeps its true
            // end.
            if (subLine != ll->lines - 1)
              posRet--;
          }
        }
      }
    }
  }
  return posRet;
}

// Builds one range for each line between the rectangle's anchor and caret, from the same two x
// values. The sides are thus straight on the screen even if tabs or characters of different width
// put them at different byte offsets.
void Editor::SetRectangularRange() {
  if (!selection.IsRectangular())
    return;
  const int xAnchor = XFromPosition(selection.Rectangular().anchor);
  int xCaret = XFromPosition(selection.Rectangular().caret);
  // A thin rectangle has no width, so the anchor's x serves for both sides.
  if (selection.selType == Selection::selThin)
    xCaret = xAnchor;
  const int lineAnchorRect = pdoc->LineFromPosition(selection.Rectangular().anchor.Position());
  const int lineCaret = pdoc->LineFromPosition(selection.Rectangular().caret.Position());
  const int increment = (lineCaret > lineAnchorRect) ? 1 : -1;
  // Stops one line beyond the caret's line, so that line is included in both directions: from 5 to
  // 3 it visits 5, 4 and 3. If both ends share a line, it runs once.
  for (int line = lineAnchorRect; line != lineCaret + increment; line += increment) {
    SelectionRange range(SPositionFromLineX(line, xCaret), SPositionFromLineX(line, xAnchor));
    if ((virtualSpaceOptions & GTK_JARNEL_VIRTUAL_SPACE_RECTANGULARSELECTION) == 0)
      range.ClearVirtualSpace();
    // The first range replaces the old set and the others are added to it.
    if (line == lineAnchorRect)
      selection.SetSelection(range);
    else
      selection.AddSelectionWithoutTrim(range);
  }
}

// Extends a selection that began with a whole word. That word stays selected in all cases, while
// the moving end goes out to the edge of the word at pos on its own side.
void Editor::WordSelection(int pos) {
  if (pos < wordSelectionStart) {
    // Starts one character further on, so that the character at pos belongs to the word being
    // extended backwards.
    if (!pdoc->IsLineEndPosition(pos))
      pos = pdoc->ExtendWordSelect(pdoc->MovePositionOutsideChar(pos + 1, 1), -1);
    SetSelection(pos, wordSelectionEnd);
  } else if (pos > wordSelectionEnd) {
    if (pos > pdoc->LineStart(pdoc->LineFromPosition(pos)))
      pos = pdoc->ExtendWordSelect(pdoc->MovePositionOutsideChar(pos - 1, -1), 1);
    SetSelection(pos, wordSelectionStart);
  } else if (pos >= originalAnchor) {
    SetSelection(wordSelectionEnd, wordSelectionStart);
  } else {
    SetSelection(wordSelectionStart, wordSelectionEnd);
  }
}

void Editor::LineSelection(int lineCurrentPos_, int lineAnchorPos_, bool wholeLine) {
  int selCurrentPos;
  int selAnchorPos;
  if (wholeLine) {
    const int lineCurrent = pdoc->LineFromPosition(lineCurrentPos_);
    const int lineAnchor = pdoc->LineFromPosition(lineAnchorPos_);
    if (lineAnchorPos_ < lineCurrentPos_) {
      selCurrentPos = pdoc->LineStart(lineCurrent + 1);
      selAnchorPos = pdoc->LineStart(lineAnchor);
    } else if (lineAnchorPos_ > lineCurrentPos_) {
      selCurrentPos = pdoc->LineStart(lineCurrent);
      selAnchorPos = pdoc->LineStart(lineAnchor + 1);
    } else {
      selCurrentPos = pdoc->LineStart(lineAnchor + 1);
      selAnchorPos = pdoc->LineStart(lineAnchor);
    }
  } else {
    // Goes one past the end of the row, which reaches the next row of a wrapped line or the line
    // end. The move forwards then keeps the position out of the middle of a character.
    const auto afterEnd = [this](int pos) {
      return pdoc->MovePositionOutsideChar(StartEndDisplayLine(pos, false) + 1, 1);
    };
    if (lineAnchorPos_ < lineCurrentPos_) {
      selCurrentPos = afterEnd(lineCurrentPos_);
      selAnchorPos = StartEndDisplayLine(lineAnchorPos_, true);
    } else if (lineAnchorPos_ > lineCurrentPos_) {
      selCurrentPos = StartEndDisplayLine(lineCurrentPos_, true);
      selAnchorPos = afterEnd(lineAnchorPos_);
    } else {
      selCurrentPos = afterEnd(lineAnchorPos_);
      selAnchorPos = StartEndDisplayLine(lineAnchorPos_, true);
    }
  }
  SetSelection(selCurrentPos, selAnchorPos);
}

bool Editor::PositionInSelection(int pos) {
  // A position inside a multi-byte character is moved towards the main caret before it is tested.
  pos = pdoc->MovePositionOutsideChar(pos, selection.MainCaret() - pos);
  for (size_t r = 0; r < selection.Count(); r++) {
    if (selection.Range(r).Contains(pos))
      return true;
  }
  return false;
}

// After typing or deleting, the ranges of a rectangle have shrunk to carets. The first and last of
// them define a new rectangle without width, from which a straight column of carets is rebuilt.
void Editor::ThinRectangularRange() {
  if (!selection.IsRectangular())
    return;
  selection.selType = Selection::selThin;
  if (selection.Rectangular().caret < selection.Rectangular().anchor) {
    selection.Rectangular() = SelectionRange(selection.Range(selection.Count() - 1).caret, selection.Range(0).anchor);
  } else {
    selection.Rectangular() = SelectionRange(selection.Range(selection.Count() - 1).anchor, selection.Range(0).caret);
  }
  SetRectangularRange();
}

int Editor::MovePositionTo(SelectionPosition newPos, Selection::selTypes selt, bool ensureVisible) {
  // Read before the selection changes; afterwards it would describe the new caret and not the one
  // to be repainted.
  const bool singleCaret = selection.Count() == 1 && selection.Empty();
  const SelectionPosition oldFurthest = selection.Last();
  const int delta = newPos.Position() - selection.MainCaret();
  newPos = ClampPositionIntoDocument(newPos);
  newPos = MovePositionOutsideChar(newPos, delta);
  // Without multiple selection a plain move can't keep the single ranges of a rectangle, so the
  // main range alone goes on.
  if (!multipleSelection && selection.IsRectangular() && selt == Selection::selStream) {
    InvalidateSelection(SelectionRange(newPos), true);
    selection.SetSelection(selection.RangeMain());
  }
  // The rectangle starts from the present main range, so its anchor carries over into the new
  // mode.
  if (!selection.IsRectangular() && selt == Selection::selRectangle) {
    const SelectionRange rangeMain = selection.RangeMain();
    selection.Clear();
    selection.Rectangular() = rangeMain;
  }
  if (selt != Selection::noSel)
    selection.selType = selt;
  if (selt != Selection::noSel || selection.MoveExtends())
    SetSelection(newPos);
  else
    SetEmptySelection(newPos);
  ShowCaretAtCurrentPosition();
  const int currentLine = pdoc->LineFromPosition(newPos.Position());
  if (ensureVisible) {
    // Lines that are not wrapped yet have no settled height, and the scroll position computed
    // below would be wrong.
    if (currentLine >= wrapPendingStart)
      WrapLines(true, -1);
    const XYScrollPosition newXY = XYScrollToMakeVisible(true, true, true);
    if (singleCaret && newXY.xOffset == xOffset) {
      // A vertical move of one caret: scroll, then repaint where it was.
      ScrollTo(newXY.topLine);
      InvalidateSelection(SelectionRange(oldFurthest), true);
    } else {
      SetXYScroll(newXY);
    }
  }
  if (foldBlockHighlight.NeedsDrawing(currentLine))
    RedrawSelMargin();
  return 0;
}

int Editor::MovePositionTo(int newPos, Selection::selTypes selt, bool ensureVisible) {
  return MovePositionTo(SelectionPosition(newPos), selt, ensureVisible);
}

// The scroll offset is added, so the remembered x holds good after the view has scrolled sideways.
void Editor::SetLastXChosen() {
  lastXChosen = static_cast<int>(PointMainCaret().x + static_cast<XYPOSITION>(xOffset));
}

void Editor::GoToLine(int lineNo) {
  lineNo = std::clamp(lineNo, 0, pdoc->LinesTotal());
  SetEmptySelection(pdoc->LineStart(lineNo));
  ShowCaretAtCurrentPosition();
  EnsureCaretVisible();
}

// ---- Indicators ----

void Editor::DrawIndicator(int indicatorNumber, int startOffset, int endOffset, Surface *surface,
                           const ViewStyle &vsDraw, int xStart, PRectangle rcLine, LineLayout *ll, int subLine) {
  // Offsets are measured along the whole line; taking off the start of this sub-line gives x
  // within its own row.
  const XYPOSITION subLineStart = ll->positions[ll->LineStart(subLine)];
  const XYPOSITION baseline = rcLine.top + static_cast<XYPOSITION>(vsDraw.maxAscent);
  const PRectangle rcIndic(ll->positions[startOffset] + static_cast<XYPOSITION>(xStart) - subLineStart, baseline,
                           ll->positions[endOffset] + static_cast<XYPOSITION>(xStart) - subLineStart, baseline + 3);
  vsDraw.indicators[indicatorNumber].Draw(surface, rcIndic, rcLine);
}

// Draws the indicators meant for one layer, under or over the text, as the last argument says.
// Those from the style bytes belong to the upper layer.
void Editor::DrawIndicators(Surface *surface, const ViewStyle &vsDraw, int line, int xStart, PRectangle rcLine,
                            LineLayout *ll, int subLine, int lineEnd, bool under) {
  const int posLineStart = pdoc->LineStart(line);
  const int lineStart = ll->LineStart(subLine);
  const int posLineEnd = posLineStart + lineEnd;

  // Indicators kept in the style bytes above the style bits.
  if (!under) {
    int indicatorNumber = 0;
    // With 5 style bits the masks are 0x20, 0x40 and 0x80, for indicators 0, 1 and 2.
    for (int mask = 1 << pdoc->styleBits; mask < 0x100; mask <<= 1, indicatorNumber++) {
      if (!(mask & ll->styleBitsSet))
        continue;
      int startPos = -1;
      // Runs one place past the last character, where on is false, so that a run reaching the end
      // of the row is still closed and drawn.
      for (int indicPos = lineStart; indicPos <= lineEnd; indicPos++) {
        const bool on = indicPos < lineEnd && (ll->indicators[indicPos] & mask);
        if (startPos < 0) {
          if (on)
            startPos = indicPos;
        } else if (!on) {
          DrawIndicator(indicatorNumber, startPos, indicPos, surface, vsDraw, xStart, rcLine, ll, subLine);
          startPos = -1;
        }
      }
    }
  }

  // Decorations: runs of non-zero values, cut at the sub-line's end.
  for (Decoration *deco = pdoc->decorations.first; deco; deco = deco->next) {
    if (deco->indicator < 0 || deco->indicator > ViewStyle::indicatorMax ||
        vsDraw.indicators[deco->indicator].under != under)
      continue;
    int startPos = posLineStart + lineStart;
    // If the row starts without a value, the end of that empty stretch is where the next run
    // begins.
    if (!deco->runs.ValueAt(startPos))
      startPos = deco->runs.EndRun(startPos);
    while (startPos < posLineEnd && deco->runs.ValueAt(startPos)) {
      const int endPos = std::min(deco->runs.EndRun(startPos), posLineEnd);
      DrawIndicator(deco->indicator, startPos - posLineStart, endPos - posLineStart, surface, vsDraw, xStart, rcLine,
                    ll, subLine);
      startPos = deco->runs.EndRun(endPos);
    }
  }

  // Braces shown with an indicator instead of a style.
  const bool matched = braceHighlightStyle == 34;
  const bool indicatorSet =
      matched ? vsDraw.braceHighlightIndicatorSet : (braceHighlightStyle == 35 && vsDraw.braceBadLightIndicatorSet);
  if (indicatorSet) {
    const int braceIndicator = matched ? vsDraw.braceHighlightIndicator : vsDraw.braceBadLightIndicator;
    if (braceIndicator >= 0 && braceIndicator <= ViewStyle::indicatorMax &&
        vsDraw.indicators[braceIndicator].under == under) {
      // Unset braces are -1 and fail the range test.
      for (const int brace : braceHighlightPositions) {
        if (brace >= posLineStart + lineStart && brace < posLineEnd) {
          const int braceOffset = brace - posLineStart;
          if (braceOffset < ll->numCharsInLine)
            DrawIndicator(braceIndicator, braceOffset, braceOffset + 1, surface, vsDraw, xStart, rcLine, ll, subLine);
        }
      }
    }
  }
}

// ---- Editing ----

void Editor::FilterSelections() {
  // Unless typing into additional selections is allowed, an edit applies to the main range and the
  // others are dropped.
  if (!additionalSelectionTyping && selection.Count() > 1)
    selection.SetSelection(selection.RangeMain());
}

// Tests the style of each character from the lower position up to, but not including, the higher
// one, so an empty range contains nothing protected. The ends may come in either order.
bool Editor::RangeContainsProtected(int start, int end) const {
  if (!vs.ProtectionActive())
    return false;
  if (start > end)
    std::swap(start, end);
  const int mask = pdoc->styleBitsMask;
  for (int pos = start; pos < end; pos++) {
    const size_t style = static_cast<unsigned char>(pdoc->StyleAt(pos)) & mask;
    if (vs.ValidStyle(style) && vs.styles[style].IsProtected())
      return true;
  }
  return false;
}

bool Editor::SelectionContainsProtected() const {
  for (size_t r = 0; r < selection.Count(); r++) {
    if (RangeContainsProtected(selection.Range(r).Start().Position(), selection.Range(r).End().Position()))
      return true;
  }
  return false;
}

// Turns virtual space into real spaces, so that text inserted at the returned position appears in
// the column where the caret was shown.
int Editor::InsertSpace(int position, unsigned int spaces) {
  if (spaces > 0) {
    const std::string spaceText(spaces, ' ');
    pdoc->InsertString(position, spaceText.c_str(), static_cast<int>(spaces));
    position += static_cast<int>(spaces);
  }
  return position;
}

void Editor::AddChar(char ch) {
  const char s[2] = {ch, '\0'};
  AddCharUTF(s, 1, false);
}

// Puts one typed character of len bytes in place of each range, then reports it to the parent as a
// single number. Ranges that touch protected text are left as they are.
void Editor::AddCharUTF(const char *s, unsigned int len, bool treatAsDBCS) {
  FilterSelections();
  {
    // Grouped if typing may take more than one edit: several ranges, selected text to be removed
    // or a character to be overwritten. A plain insertion needs no group.
    UndoGroup ug(pdoc, selection.Count() > 1 || !selection.Empty() || overtype);
    std::vector<SelectionRange *> selPtrs;
    for (size_t r = 0; r < selection.Count(); r++)
      selPtrs.push_back(&selection.Range(r));
    // Sorting pointers leaves the ranges themselves in place, so the main range stays the main
    // one. They are then handled from last to first, so that an edit does not shift the ranges
    // still to come.
    std::sort(selPtrs.begin(), selPtrs.end(), [](const SelectionRange *a, const SelectionRange *b) { return *a < *b; });
    for (auto rit = selPtrs.rbegin(); rit != selPtrs.rend(); ++rit) {
      SelectionRange *currentSel = *rit;
      if (RangeContainsProtected(currentSel->Start().Position(), currentSel->End().Position()))
        continue;
      int positionInsert = currentSel->Start().Position();
      if (!currentSel->Empty()) {
        // A range can be non-empty and still have length 0, if it lies wholly in virtual space;
        // there is then no text to delete.
        if (currentSel->Length()) {
          pdoc->DeleteChars(positionInsert, currentSel->Length());
          currentSel->ClearVirtualSpace();
        } else {
          currentSel->MinimizeVirtualSpace();
        }
      } else if (overtype && positionInsert < pdoc->Length() && !IsEOLChar(pdoc->CharAt(positionInsert))) {
        // A line end is not overwritten, so typing at the end of a line lengthens it and does not
        // pull up the next line.
        pdoc->DelChar(positionInsert);
        currentSel->ClearVirtualSpace();
      }
      positionInsert = InsertSpace(positionInsert, currentSel->caret.VirtualSpace());
      if (pdoc->InsertString(positionInsert, s, static_cast<int>(len))) {
        currentSel->caret.SetPosition(positionInsert + static_cast<int>(len));
        currentSel->anchor.SetPosition(positionInsert + static_cast<int>(len));
      }
      currentSel->ClearVirtualSpace();
    }
  }
  ThinRectangularRange();
  if (caretSticky == GTK_JARNEL_CARET_STICKY_OFF) {
    SetLastXChosen();
  } else if (caretSticky == GTK_JARNEL_CARET_STICKY_WHITESPACE) {
    // Blanks leave the remembered column as it was; the first other character sets it anew.
    for (unsigned int i = 0; i < len; i++) {
      if (s[i] != ' ' && s[i] != '\t') {
        SetLastXChosen();
        break;
      }
    }
  }

  const unsigned char *us = reinterpret_cast<const unsigned char *>(s);
  if (treatAsDBCS && len >= 2) {
    // The lead byte goes into the upper half: the bytes 0x82 0xA0 are reported as 0x82A0.
    NotifyChar((us[0] << 8) | us[1]);
  } else if (len > 0) {
    int byte = us[0];
    if (byte < 0xC0 || len == 1) {
      NotifyChar(byte);
    } else if (byte < 0xE0 && len >= 2 && IsTrailByte(us[1])) {
      // Decodes two bytes of UTF-8: 0xC3 0xA9 gives (0x03 << 6) | 0x29 = 0xE9. The branch below
      // does the same for three bytes.
      NotifyChar(((byte & 0x1F) << 6) | (us[1] & 0x3F));
    } else if (byte < 0xF0 && len >= 3 && IsTrailByte(us[1]) && IsTrailByte(us[2])) {
      NotifyChar(((byte & 0x0F) << 12) | ((us[1] & 0x3F) << 6) | (us[2] & 0x3F));
    } else {
      NotifyChar(byte);
    }
  }
  // The notice carries the pointer itself, so a receiver that wants to keep the text has to copy
  // it during the call.
  if (recordingMacro)
    NotifyMacroRecord(msgReplaceSel, 0, reinterpret_cast<long>(s));
}

// Deletes the text of the ranges and leaves a caret at each start. Empty and protected ranges stay
// as they are.
void Editor::ClearSelection(bool retainMultipleSelections) {
  if (!selection.IsRectangular() && !retainMultipleSelections)
    FilterSelections();
  {
    UndoGroup ug(pdoc);
    for (size_t r = 0; r < selection.Count(); r++) {
      SelectionRange &range = selection.Range(r);
      if (range.Empty())
        continue;
      if (RangeContainsProtected(range.Start().Position(), range.End().Position()))
        continue;
      // Saved before the deletion, which moves this range by way of NotifyModified.
      const SelectionPosition start = range.Start();
      pdoc->DeleteChars(start.Position(), range.Length());
      selection.Range(r) = SelectionRange(start);
    }
  }
  ThinRectangularRange();
  // Neighbouring ranges can shrink to the same position, and a later edit would then be made there
  // twice.
  selection.RemoveDuplicates();
  ClaimSelection();
}

void Editor::ClearAll() {
  {
    UndoGroup ug(pdoc);
    if (pdoc->Length() != 0)
      pdoc->DeleteChars(0, pdoc->Length());
    // A read-only document keeps its text, so the line map, annotations and margin texts that go
    // with it must stay too.
    if (!pdoc->IsReadOnly()) {
      cs.Clear();
      pdoc->AnnotationClearAll();
      pdoc->MarginClearAll();
    }
  }
  if (!pdoc->IsReadOnly())
    cs.InsertLines(0, pdoc->LinesTotal() - 1);
  SetEmptySelection(0);
}

void Editor::ClearDocumentStyle() {
  // The mask 0xff opens the whole style byte to the change, so indicators kept in its upper bits
  // go as well.
  pdoc->StartStyling(0, static_cast<char>(0xff));
  pdoc->SetStyleFor(pdoc->Length(), 0);
  cs.ShowAll();
  pdoc->ClearLevels();
}

void Editor::DelCharBack(bool allowLineStartDeletion) {
  if (!selection.IsRectangular())
    FilterSelections();
  // Joining a line to the one above would take a row out of the rectangle.
  if (selection.IsRectangular())
    allowLineStartDeletion = false;
  UndoGroup ug(pdoc, selection.Count() > 1 || !selection.Empty());
  if (!selection.Empty()) {
    ClearSelection();
  } else {
    for (size_t r = 0; r < selection.Count(); r++) {
      SelectionRange &range = selection.Range(r);
      const int caret = range.caret.Position();
      if (RangeContainsProtected(caret - 1, caret)) {
        range.ClearVirtualSpace();
        continue;
      }
      // There is no text to delete in virtual space, so backspace moves one column to the left,
      // with the anchor following so that the range stays empty.
      if (range.caret.VirtualSpace()) {
        range.caret.SetVirtualSpace(range.caret.VirtualSpace() - 1);
        range.anchor.SetVirtualSpace(range.caret.VirtualSpace());
        continue;
      }
      const int lineCurrentPos = pdoc->LineFromPosition(caret);
      if (!allowLineStartDeletion && pdoc->LineStart(lineCurrentPos) == caret)
        continue;
      const int column = pdoc->GetColumn(caret);
      const int indentation = pdoc->GetLineIndentation(lineCurrentPos);
      // Within the indentation backspace goes to the previous indent stop: with indentSize 4, an
      // indentation of 8 becomes 4 and one of 10 becomes 8. At column 0 the line is joined to the
      // previous one instead.
      if (column <= indentation && column > 0 && pdoc->backspaceUnindents) {
        UndoGroup ugInner(pdoc, !ug.Needed());
        const int indentationStep = pdoc->indentSize;
        if (indentationStep > 0 && indentation % indentationStep == 0)
          pdoc->SetLineIndentation(lineCurrentPos, indentation - indentationStep);
        else if (indentationStep > 0)
          pdoc->SetLineIndentation(lineCurrentPos, indentation - (indentation % indentationStep));
        // Refetch: the indentation change moved this range through the change notifications.
        selection.Range(r) = SelectionRange(pdoc->GetLineIndentPosition(lineCurrentPos));
      } else {
        pdoc->DelCharBack(caret);
      }
    }
  }
  selection.RemoveDuplicates();
}

void Editor::Clear() {
  if (!selection.Empty()) {
    ClearSelection();
  } else {
    const SelectionRange &main = selection.RangeMain();
    // Grouped if there are several carets, or if virtual space is filled in before the character
    // is deleted. Protected text is not changed, so it asks for no group.
    UndoGroup ug(pdoc,
                 selection.Count() > 1 || (!RangeContainsProtected(main.caret.Position(), main.caret.Position() + 1) &&
                                           main.Start().VirtualSpace() != 0));
    for (size_t r = 0; r < selection.Count(); r++) {
      SelectionRange &range = selection.Range(r);
      if (RangeContainsProtected(range.caret.Position(), range.caret.Position() + 1)) {
        range.ClearVirtualSpace();
        continue;
      }
      // Made real before the deletion: if the line end is what gets deleted, the next line then
      // joins at the column where the caret was shown.
      if (range.Start().VirtualSpace()) {
        const int startPos = range.Start().Position();
        const int afterSpaces = InsertSpace(startPos, range.Start().VirtualSpace());
        selection.Range(r) = SelectionRange(afterSpaces);
      }
      SelectionRange &current = selection.Range(r);
      const int caret = current.caret.Position();
      // With several carets line ends stay, so that lines are not joined under the other carets.
      if (selection.Count() == 1 || !IsEOLChar(pdoc->CharAt(caret))) {
        pdoc->DelChar(caret);
        current.ClearVirtualSpace();
      }
    }
  }
  selection.RemoveDuplicates();
}

const char *Editor::StringFromEOLMode(int eolMode) const {
  if (eolMode == GTK_JARNEL_END_OF_LINE_CRLF)
    return "\r\n";
  if (eolMode == GTK_JARNEL_END_OF_LINE_CR)
    return "\r";
  return "\n";
}

void Editor::NewLine() {
  // Replacing a selection by the line end is one undo step.
  UndoGroup ug(pdoc, !selection.Empty());
  ClearSelection();
  const char *eol = StringFromEOLMode(pdoc->eolMode);
  const int eolLength = static_cast<int>(std::strlen(eol));
  // If the document refuses the insertion, the caret stays and no character is reported.
  if (pdoc->InsertString(selection.MainCaret(), eol, eolLength)) {
    SetEmptySelection(selection.MainCaret() + eolLength);
    // The characters are reported one by one, so a CRLF line end sends two notices, 13 and then
    // 10.
    for (const char *p = eol; *p; p++) {
      NotifyChar(static_cast<signed char>(*p));
      if (recordingMacro) {
        const char txt[2] = {*p, '\0'};
        NotifyMacroRecord(msgReplaceSel, 0, reinterpret_cast<long>(txt));
      }
    }
  }
  SetLastXChosen();
}

// With nothing selected the caret's line is duplicated. Otherwise the copy of each range goes in
// directly behind it.
void Editor::Duplicate(bool forLine) {
  if (selection.Empty())
    forLine = true;
  UndoGroup ug(pdoc);
  const char *eol = forLine ? StringFromEOLMode(pdoc->eolMode) : "";
  const int eolLen = static_cast<int>(std::strlen(eol));
  for (size_t r = 0; r < selection.Count(); r++) {
    int start = selection.Range(r).Start().Position();
    int end = selection.Range(r).End().Position();
    if (forLine) {
      const int line = pdoc->LineFromPosition(selection.Range(r).caret.Position());
      start = pdoc->LineStart(line);
      end = pdoc->LineEnd(line);
    }
    std::string text(static_cast<size_t>(end - start), '\0');
    pdoc->GetCharRange(text.data(), start, end - start);
    // The line end goes in before the copy, so "abc" becomes "abc", a line end and "abc", and the
    // old end of the line closes the copy.
    if (forLine)
      pdoc->InsertString(end, eol, eolLen);
    pdoc->InsertString(end + eolLen, text.data(), end - start);
  }
  // The insertions have moved the ranges, so the rectangle's later end is set from the last one
  // before the rows are derived again. When lines were duplicated it also moves on by the length
  // of a line.
  if (selection.Count() && selection.IsRectangular()) {
    SelectionPosition last = selection.Last();
    if (forLine) {
      const int line = pdoc->LineFromPosition(last.Position());
      last = SelectionPosition(last.Position() + pdoc->LineStart(line + 1) - pdoc->LineStart(line));
    }
    if (selection.Rectangular().anchor > selection.Rectangular().caret)
      selection.Rectangular().anchor = last;
    else
      selection.Rectangular().caret = last;
    SetRectangularRange();
  }
}

// Swaps the caret's line with the one above; the first line has none above and is left alone. The
// line ends stay where they are, since just the text between them is exchanged.
void Editor::LineTranspose() {
  const int line = pdoc->LineFromPosition(selection.MainCaret());
  if (line <= 0)
    return;
  UndoGroup ug(pdoc);
  const int startPrev = pdoc->LineStart(line - 1);
  const int endPrev = pdoc->LineEnd(line - 1);
  const int start = pdoc->LineStart(line);
  const int end = pdoc->LineEnd(line);
  const int len1 = endPrev - startPrev;
  const int len2 = end - start;
  std::string line1(static_cast<size_t>(len1), '\0');
  std::string line2(static_cast<size_t>(len2), '\0');
  pdoc->GetCharRange(line1.data(), startPrev, len1);
  pdoc->GetCharRange(line2.data(), start, len2);
  // The later line is deleted first, so that startPrev and len1 still fit. For "ab", line feed,
  // "cde" the start is 3 and the lengths are 2 and 3; once "cde" is on top, the lower line begins
  // at 3 - 2 + 3 = 4.
  pdoc->DeleteChars(start, len2);
  pdoc->DeleteChars(startPrev, len1);
  pdoc->InsertString(startPrev, line2.data(), len2);
  pdoc->InsertString(start - len1 + len2, line1.data(), len1);
  MovePositionTo(SelectionPosition(start - len1 + len2));
}

// Stretches the main range to whole lines, takes them out, and puts them back lineDelta lines
// further on, still selected. Moving up from the first line or down from the last does nothing.
void Editor::MoveSelectedLines(int lineDelta) {
  int selectionStart = selection.RangeMain().Start().Position();
  const int startLine = pdoc->LineFromPosition(selectionStart);
  const int beginningOfStartLine = pdoc->LineStart(startLine);
  selectionStart = beginningOfStartLine;

  int selectionEnd = selection.RangeMain().End().Position();
  const int endLine = pdoc->LineFromPosition(selectionEnd);
  const int beginningOfEndLine = pdoc->LineStart(endLine);
  bool appendEol = false;
  // A selection that ends at the very start of a line does not include that line, while an empty
  // one takes in the line it stands on.
  if (selectionEnd > beginningOfEndLine || selectionStart == selectionEnd) {
    selectionEnd = pdoc->LineStart(endLine + 1);
    // True for a last line without a line end of its own. Once moved up it needs one, or it would
    // run into the text that follows.
    appendEol = (selectionEnd == pdoc->Length() && pdoc->LineFromPosition(selectionEnd) == endLine);
  }

  if ((selectionStart == 0 && lineDelta < 0) || (selectionEnd == pdoc->Length() && lineDelta > 0) ||
      selectionStart == selectionEnd)
    return;

  UndoGroup ug(pdoc);
  // Text moving to the very end must leave its own line end behind. With "a", "b", "c" on three
  // lines and "b" moving down, the line end after "b" goes first, one is added after "c" later,
  // and "b" lands at the end without one.
  if (lineDelta > 0 && selectionEnd == pdoc->LineStart(pdoc->LinesTotal() - 1)) {
    SetSelection(pdoc->MovePositionOutsideChar(selectionEnd - 1, -1), selectionEnd);
    ClearSelection();
    selectionEnd = selection.MainCaret();
  }
  SetSelection(selectionStart, selectionEnd);

  SelectionText selectedText;
  CopySelectionRange(&selectedText);

  int selectionLength = selectionEnd - selectionStart;
  const int currentLine = pdoc->LineFromPosition(selection.MainCaret());
  // Also takes the line end before the block, which would otherwise leave an empty line at the
  // bottom. Moving "b" up in "a", line feed, "b" leaves "a", and then "b" with a new line end goes
  // in front of it.
  if (appendEol)
    SetSelection(pdoc->MovePositionOutsideChar(selectionStart - 1, -1), selectionEnd);
  ClearSelection();

  const char *eol = StringFromEOLMode(pdoc->eolMode);
  const int eolLen = static_cast<int>(std::strlen(eol));
  if (currentLine + lineDelta >= pdoc->LinesTotal())
    pdoc->InsertString(pdoc->Length(), eol, eolLen);
  GoToLine(currentLine + lineDelta);

  // The length held by SelectionText counts the closing NUL, which must not get into the document.
  const int copiedLength = selectedText.len > 0 ? selectedText.len - 1 : 0;
  pdoc->InsertString(selection.MainCaret(), selectedText.s, copiedLength);
  if (appendEol) {
    pdoc->InsertString(selection.MainCaret() + copiedLength, eol, eolLen);
    selectionLength += eolLen;
  }
  SetSelection(selection.MainCaret(), selection.MainCaret() + selectionLength);
}

CaseFolder *Editor::CaseFolderForEncoding() {
  return CaseFolderASCIINew();
}

std::string Editor::CaseMapString(const std::string &s, int caseMapping) {
  return CaseMapStringASCII(s, caseMapping);
}

void Editor::ChangeCaseOfSelection(int caseMapping) {
  UndoGroup ug(pdoc);
  const CaseMapper mapper = [this](const std::string &s, int mapping) { return CaseMapString(s, mapping); };
  for (size_t r = 0; r < selection.Count(); r++) {
    // A copy from before the edit, with its virtual space. Virtual space holds no text to map, so
    // the copy made from it for the mapping drops it.
    const SelectionRange current = selection.Range(r);
    SelectionRange currentNoVS = current;
    currentNoVS.ClearVirtualSpace();
    if (ChangeCaseOfRange(pdoc, currentNoVS.Start().Position(), currentNoVS.End().Position(), caseMapping, mapper))
      // The edit moved the ends of this range: put it back where it was.
      selection.Range(r) = current;
  }
}

void Editor::Undo() {
  if (pdoc->CanUndo()) {
    const int newPos = pdoc->Undo();
    // A negative result gives no place to go to, so the selection is left as it is.
    if (newPos >= 0)
      SetEmptySelection(newPos);
  }
}

void Editor::Redo() {
  if (pdoc->CanRedo()) {
    const int newPos = pdoc->Redo();
    if (newPos >= 0)
      SetEmptySelection(newPos);
  }
}

void Editor::NotifyChar(int ch) {
  ZoqNotification zn = {};
  zn.code = notifyCharAdded;
  zn.character = ch;
  NotifyParent(zn);
}

void Editor::NotifyMacroRecord(unsigned int iMessage, unsigned long wParam, long lParam) {
  ZoqNotification zn = {};
  zn.code = notifyMacroRecord;
  zn.message = static_cast<int>(iMessage);
  zn.wParam = wParam;
  zn.lParam = lParam;
  NotifyParent(zn);
}

// ---- Clipboard text ----

void Editor::CopySelectionRange(SelectionText *ss, bool allowLineCopy) {
  const int characterSet = vs.ValidStyle(styleDefault) ? vs.styles[styleDefault].characterSet : 0;
  // Fills ss with a buffer that ss owns from then on. With nothing selected, allowLineCopy copies
  // the caret's line with a line end; without it ss is left as it was.
  if (!selection.Empty()) {
    const bool rectangle = selection.selType == Selection::selRectangle;
    // In a rectangle each row gets a line end, by which PasteRectangular tells the rows apart.
    const std::string eol = rectangle ? LineEndForMode(pdoc->eolMode) : std::string();
    std::vector<SelectionRange> rangesInOrder;
    for (size_t r = 0; r < selection.Count(); r++)
      rangesInOrder.push_back(selection.Range(r));
    // A rectangle drawn upwards has its ranges from bottom to top; sorting brings the rows into
    // document order. Ranges of other selections are copied in the order in which they are held.
    if (rectangle)
      std::sort(rangesInOrder.begin(), rangesInOrder.end());
    std::string text;
    for (const SelectionRange &range : rangesInOrder) {
      const int start = range.Start().Position();
      const int length = range.End().Position() - start;
      const size_t offset = text.size();
      text.resize(offset + static_cast<size_t>(length));
      pdoc->GetCharRange(text.data() + offset, start, length);
      text += eol;
    }
    char *buffer = new char[text.size() + 1];
    // Copies by length, so NUL bytes inside the text are kept, and the extra byte brings the
    // closing NUL along.
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    ss->Set(buffer, static_cast<int>(text.size()) + 1, pdoc->CodePage(), characterSet, selection.IsRectangular(),
            selection.selType == Selection::selLines);
  } else if (allowLineCopy) {
    const int line = pdoc->LineFromPosition(selection.MainCaret());
    const int start = pdoc->LineStart(line);
    const int end = pdoc->LineEnd(line);
    std::string text(static_cast<size_t>(end - start), '\0');
    pdoc->GetCharRange(text.data(), start, end - start);
    text += LineEndForMode(pdoc->eolMode);
    char *buffer = new char[text.size() + 1];
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    ss->Set(buffer, static_cast<int>(text.size()) + 1, pdoc->CodePage(), characterSet, false, true);
  }
}

void Editor::CopyAllowLine() {
  SelectionText selectedText;
  CopySelectionRange(&selectedText, true);
  CopyToClipboard(selectedText);
}

void Editor::CopyRangeToClipboard(int start, int end) {
  start = pdoc->ClampPositionIntoDocument(start);
  end = pdoc->ClampPositionIntoDocument(end);
  if (start > end)
    std::swap(start, end);
  char *text = new char[static_cast<size_t>(end - start) + 1];
  pdoc->GetCharRange(text, start, end - start);
  text[end - start] = '\0';
  SelectionText selectedText;
  const int characterSet = vs.ValidStyle(styleDefault) ? vs.styles[styleDefault].characterSet : 0;
  selectedText.Set(text, end - start + 1, pdoc->CodePage(), characterSet, false, false);
  CopyToClipboard(selectedText);
}

void Editor::CopyText(int length, const char *text) {
  // A null pointer is accepted together with length 0 and gives an empty copy.
  if (length < 0 || (length > 0 && !text))
    return;
  char *copy = new char[static_cast<size_t>(length) + 1];
  if (length > 0)
    std::memcpy(copy, text, static_cast<size_t>(length));
  copy[length] = '\0';
  SelectionText selectedText;
  const int characterSet = vs.ValidStyle(styleDefault) ? vs.styles[styleDefault].characterSet : 0;
  selectedText.Set(copy, length + 1, pdoc->CodePage(), characterSet, false, false);
  CopyToClipboard(selectedText);
}

bool Editor::CanPaste() {
  return !pdoc->IsReadOnly() && !SelectionContainsProtected();
}

void Editor::Cut() {
  pdoc->CheckReadOnly();
  if (!pdoc->IsReadOnly() && !SelectionContainsProtected()) {
    Copy();
    ClearSelection();
  }
}

void Editor::InsertPaste(SelectionPosition selStart, const char *text, int len) {
  // In this mode the text goes to selStart once, and removing selected text is not done here. In
  // the other mode selStart plays no part: each range without protected text is replaced by its
  // own copy.
  if (multiPasteMode == GTK_JARNEL_MULTI_PASTE_ONCE) {
    const int insertPos = InsertSpace(selStart.Position(), selStart.VirtualSpace());
    if (pdoc->InsertString(insertPos, text, len))
      SetEmptySelection(insertPos + len);
    return;
  }
  for (size_t r = 0; r < selection.Count(); r++) {
    SelectionRange &range = selection.Range(r);
    if (RangeContainsProtected(range.Start().Position(), range.End().Position()))
      continue;
    int positionInsert = range.Start().Position();
    if (!range.Empty()) {
      if (range.Length()) {
        pdoc->DeleteChars(positionInsert, range.Length());
        range.ClearVirtualSpace();
      } else {
        range.MinimizeVirtualSpace();
      }
    }
    positionInsert = InsertSpace(positionInsert, range.caret.VirtualSpace());
    if (pdoc->InsertString(positionInsert, text, len)) {
      range.caret.SetPosition(positionInsert + len);
      range.anchor.SetPosition(positionInsert + len);
    }
    range.ClearVirtualSpace();
  }
}

// Writes the rows of the text below one another, each starting at the same x. The main range's
// caret serves as the moving insertion point, and at the end an empty selection returns to pos.
void Editor::PasteRectangular(SelectionPosition pos, const char *ptr, int len) {
  if (pdoc->IsReadOnly() || SelectionContainsProtected())
    return;
  selection.Clear();
  selection.RangeMain() = SelectionRange(pos);
  int line = pdoc->LineFromPosition(selection.MainCaret());
  UndoGroup ug(pdoc);
  selection.RangeMain().caret = SelectionPosition(
      InsertSpace(selection.RangeMain().caret.Position(), selection.RangeMain().caret.VirtualSpace()));
  const int xInsert = XFromPosition(selection.RangeMain().caret);
  // A rectangular copy ends its last row with a line end too, which would otherwise start one more
  // row.
  while (len > 0 && IsEOLChar(ptr[len - 1]))
    len--;
  bool prevCr = false;
  const std::string eolAppend = LineEndForMode(pdoc->eolMode);
  for (int i = 0; i < len; i++) {
    if (IsEOLChar(ptr[i])) {
      // A CRLF pair moves on by one line: the carriage return does it, and the line feed after it
      // is passed over because prevCr is set.
      if (ptr[i] == '\r' || !prevCr)
        line++;
      // The rows reach beyond the document's last line, so a line is added for them to go into.
      if (line >= pdoc->LinesTotal())
        pdoc->InsertString(pdoc->Length(), eolAppend.c_str(), static_cast<int>(eolAppend.size()));
      selection.RangeMain().caret = SelectionPosition(SPositionFromLineX(line, xInsert).Position());
      // Pad a short line with spaces up to the column; each space widens the line by one column.
      if (XFromPosition(selection.RangeMain().caret) < xInsert && i + 1 < len) {
        while (XFromPosition(selection.RangeMain().caret) < xInsert) {
          const int before = XFromPosition(selection.RangeMain().caret);
          pdoc->InsertChar(selection.MainCaret(), ' ');
          selection.RangeMain().caret.Add(1);
          // If an inserted space has not widened the line, more of them would not either, and the
          // loop would not end.
          if (XFromPosition(selection.RangeMain().caret) <= before)
            break;
        }
      }
      prevCr = ptr[i] == '\r';
    } else {
      pdoc->InsertString(selection.MainCaret(), ptr + i, 1);
      selection.RangeMain().caret.Add(1);
      prevCr = false;
    }
  }
  SetEmptySelection(pos);
}

void Editor::DropAt(SelectionPosition position, const char *value, bool moving, bool rectangular) {
  if (dragDropState == ddDragging)
    droppedOutside = false;
  const bool positionWasInSelection = PositionInSelection(position.Position());
  const bool positionOnEdgeOfSelection =
      position == selection.RangeMain().Start() || position == selection.RangeMain().End();
  // Text dropped into itself stays where it is. A copy dropped exactly on an edge still goes
  // through, since it puts a second piece beside the first.
  if (dragDropState == ddDragging && positionWasInSelection && (!positionOnEdgeOfSelection || moving)) {
    SetEmptySelection(position);
    return;
  }
  const SelectionPosition selStart = selection.RangeMain().Start();
  UndoGroup ug(pdoc);
  SelectionPosition positionAfterDeletion = position;
  // The drop position was measured with the dragged text still in place, so what is deleted in
  // front of it is taken off. Moving positions 2 to 5 to position 10 gives 10 - 3 = 7.
  if (dragDropState == ddDragging && moving) {
    if (rectangular || selection.selType == Selection::selLines) {
      for (size_t r = 0; r < selection.Count(); r++) {
        const SelectionRange &range = selection.Range(r);
        // A range wholly before the drop point counts in full; one that contains it counts up to
        // the drop point.
        if (position >= range.Start()) {
          if (position > range.End())
            positionAfterDeletion.Add(-range.Length());
          else
            positionAfterDeletion.Add(-(position.Position() - range.Start().Position()));
        }
      }
    } else if (position > selStart) {
      positionAfterDeletion.Add(-selection.RangeMain().Length());
    }
    ClearSelection();
  }
  position = positionAfterDeletion;
  const int lengthValue = static_cast<int>(std::strlen(value));
  if (rectangular) {
    PasteRectangular(position, value, lengthValue);
    SetEmptySelection(position);
  } else {
    position = MovePositionOutsideChar(position, selection.MainCaret() - position.Position());
    const int positionInsert = InsertSpace(position.Position(), position.VirtualSpace());
    if (pdoc->InsertString(positionInsert, value, lengthValue))
      SetSelection(SelectionPosition(positionInsert + lengthValue), SelectionPosition(positionInsert));
  }
}

// The buffer holds pairs of a text byte and a style byte: 'a', 1, 'b', 2 inserts "ab" and gives it
// the styles 1 and 2. The halved length leaves out an odd byte at the end.
void Editor::AddStyledText(const char *buffer, int appendLength) {
  // A negative byte count holds no cells.
  if (appendLength < 0)
    return;
  const int textLength = appendLength / 2;
  std::string text(static_cast<size_t>(textLength), '\0');
  for (int i = 0; i < textLength; i++)
    text[static_cast<size_t>(i)] = buffer[i * 2];
  pdoc->InsertString(selection.MainCaret(), text.data(), textLength);
  // The text is already in the document, so its string can be filled again, this time with the
  // styles.
  for (int i = 0; i < textLength; i++)
    text[static_cast<size_t>(i)] = buffer[i * 2 + 1];
  pdoc->StartStyling(selection.MainCaret(), static_cast<char>(0xff));
  pdoc->SetStyles(textLength, text.data());
  SetEmptySelection(selection.MainCaret() + textLength);
}

// Fetches what the document substitutes for \1 to \9; other numbers give an empty result. With a
// null tagValue just the length is returned, so a caller can find out the size first and then pass
// a buffer of that length plus one for the NUL.
int Editor::GetTag(char *tagValue, int tagNumber) {
  const char *text = nullptr;
  int length = 0;
  if (tagNumber >= 1 && tagNumber <= 9) {
    const char name[3] = {'\\', static_cast<char>('0' + tagNumber), '\0'};
    length = 2;
    text = pdoc->SubstituteByPosition(name, &length);
  }
  if (!text)
    length = 0;
  if (tagValue) {
    if (length > 0)
      std::memcpy(tagValue, text, static_cast<size_t>(length));
    tagValue[length] = '\0';
  }
  return length;
}

// An lParam of 0 asks for the length alone. Otherwise it is the address of a buffer that must hold
// the text and its NUL, one byte more than the value returned. A null val writes an empty string.
long Editor::StringResult(long lParam, const char *val) {
  const size_t len = val ? std::strlen(val) : 0;
  if (lParam) {
    char *ptr = reinterpret_cast<char *>(lParam);
    if (val)
      std::memcpy(ptr, val, len + 1);
    else
      *ptr = '\0';
  }
  return static_cast<long>(len);
}
