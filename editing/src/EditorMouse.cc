// The editor's mouse handling: presses, moves, releases, hot spots and the
// margins under the pointer.
#include <algorithm>
#include <cstdlib>

#include "Editor.h"
#include "Platform.h"
#include "gtkjarnelenums.h"

namespace {

// Turns presses, moves and releases into caret, selection, drag and hot spot changes, and tells
// the parent about clicks. ButtonDown decides what kind of gesture has begun and leaves its answer
// in members such as dragDropState, mouseSelectionUnit, the anchors and hotspotClickPosition.
// ButtonMove extends that gesture while the mouse is captured, and otherwise just updates the
// cursor and the hot spot; ButtonUp completes it. The three depend on that order, so a change to
// what one stores has to be matched in the others. The helpers before them classify points and
// fill in notifications.
int ModifierFlags(bool shift, bool ctrl, bool alt) {
  return (shift ? GTK_JARNEL_KEY_MOD_SHIFT : 0) | (ctrl ? GTK_JARNEL_KEY_MOD_CTRL : 0) |
         (alt ? GTK_JARNEL_KEY_MOD_ALT : 0);
}

// These values go out in the code field of a notification, where the parent tells events apart by
// number, so none can be renumbered on this side alone. The hot spot codes share
// NotifyHotSpotClicked, which takes the code as an argument.
enum {
  notifyDoubleClick = 2006,
  notifyMarginClick = 2010,
  notifyHotSpotClick = 2019,
  notifyHotSpotDoubleClick = 2020,
  notifyIndicatorClick = 2023,
  notifyIndicatorRelease = 2024,
  notifyHotSpotReleaseClick = 2027
};

} // namespace

void Editor::NotifyDoubleClick(Point pt, bool shift, bool ctrl, bool alt) {
  ZoqNotification zn = {};
  zn.code = notifyDoubleClick;
  // The two lookups differ on purpose: the one used for position may answer -1 when no text is
  // under the point, as PointIsHotspot relies on, so the line is taken from the plain lookup.
  zn.line = pdoc->LineFromPosition(PositionFromLocation(pt));
  zn.position = PositionFromLocation(pt, true, false);
  zn.modifiers = ModifierFlags(shift, ctrl, alt);
  NotifyParent(zn);
}

void Editor::NotifyHotSpotClicked(int code, int position, bool shift, bool ctrl, bool alt) {
  ZoqNotification zn = {};
  zn.code = code;
  zn.position = position;
  zn.modifiers = ModifierFlags(shift, ctrl, alt);
  NotifyParent(zn);
}

// Looks at x alone, so a point above or below the window still counts. With fixedColumnWidth 60
// and leftMarginWidth 4, x from 0 up to but not including 56 is in the margins.
bool Editor::PointInSelMargin(Point pt) const {
  const int marginsWidth = vs.fixedColumnWidth - vs.leftMarginWidth;
  return marginsWidth > 0 && pt.x >= 0 && pt.x < static_cast<XYPOSITION>(marginsWidth);
}

// Adds up the widths from left to right and treats each margin as half open: with widths 30 and
// 16, x 30 belongs to the second. A margin of width 0 matches no point.
Window::Cursor Editor::GetMarginCursor(Point pt) const {
  int x = 0;
  for (const MarginStyle &margin : vs.ms) {
    if (pt.x >= x && pt.x < x + margin.width)
      return static_cast<Window::Cursor>(margin.cursor);
    x += margin.width;
  }
  return Window::cursorReverseArrow;
}

// True means the press is used up: ButtonDown then returns before it selects anything or records
// the click time. A press outside the margins, or in one that is not sensitive, gives false and
// goes on as an ordinary press.
bool Editor::NotifyMarginClick(Point pt, bool shift, bool ctrl, bool alt) {
  int marginClicked = -1;
  int x = 0;
  for (int margin = 0; margin < ViewStyle::margins; margin++) {
    if (pt.x >= x && pt.x < x + vs.ms[margin].width)
      marginClicked = margin;
    x += vs.ms[margin].width;
  }
  if (marginClicked < 0 || !vs.ms[marginClicked].sensitive)
    return false;
  ZoqNotification zn = {};
  zn.code = notifyMarginClick;
  zn.modifiers = ModifierFlags(shift, ctrl, alt);
  zn.position = pdoc->LineStart(pdoc->LineFromPosition(PositionFromLocation(pt)));
  zn.margin = marginClicked;
  NotifyParent(zn);
  return true;
}

void Editor::NotifyIndicatorClick(bool click, int position, bool shift, bool ctrl, bool alt) {
  const int mask = pdoc->decorations.AllOnFor(position);
  // A press over an indicator arms indicatorClickReported, and its release is then reported
  // wherever the pointer ends up. Storing click back clears the flag on the release, and a release
  // with nothing armed reports nothing.
  if ((click && mask) || indicatorClickReported) {
    ZoqNotification zn = {};
    zn.code = click ? notifyIndicatorClick : notifyIndicatorRelease;
    zn.modifiers = ModifierFlags(shift, ctrl, alt);
    zn.position = position;
    NotifyParent(zn);
    indicatorClickReported = click;
  }
}

// The range test comes first so that StyleAt is not asked about -1 or the document end, where a
// caret can stand but no character does. The unsigned cast keeps styles from 128 up from becoming
// negative indexes.
bool Editor::PositionIsHotspot(int position) const {
  return position >= 0 && position < pdoc->Length() &&
         vs.styles[static_cast<unsigned char>(pdoc->StyleAt(position))].hotspot;
}

bool Editor::PointIsHotspot(Point pt) {
  const int pos = PositionFromLocation(pt, true, false);
  return pos != -1 && PositionIsHotspot(pos);
}

// Null clears the highlight; otherwise the run of one style around the point becomes the
// highlight. Paint copies hotspotStart and hotspotEnd into the layouts, with a start of -1 meaning
// none.
void Editor::SetHotSpotRange(const Point *pt) {
  if (pt) {
    const int pos = PositionFromLocation(*pt, false, false);
    const int start = pdoc->ExtendStyleRange(pos, -1, vs.hotspotSingleLine);
    const int end = pdoc->ExtendStyleRange(pos, 1, vs.hotspotSingleLine);
    // ButtonMove calls this for moves within the same hot spot, so nothing is repainted unless the
    // range changed. The old range is invalidated as well, or its highlight would stay on screen.
    if (start != hotspotStart || end != hotspotEnd) {
      if (hotspotStart != -1)
        InvalidateRange(hotspotStart, hotspotEnd);
      hotspotStart = start;
      hotspotEnd = end;
      InvalidateRange(hotspotStart, hotspotEnd);
    }
  } else if (hotspotStart != -1) {
    // The members are cleared before the old range is invalidated, so that a repaint already finds
    // no hot spot; the copies keep the bounds that InvalidateRange needs.
    const int oldStart = hotspotStart;
    const int oldEnd = hotspotEnd;
    hotspotStart = -1;
    hotspotEnd = -1;
    InvalidateRange(oldStart, oldEnd);
  } else {
    hotspotEnd = -1;
  }
}

// A point just outside a selection can still map to its first or last position, so at the two ends
// x decides. If the selection ends at x 120, a point at 123 that maps to that end is no hit.
bool Editor::PointInSelection(Point pt) {
  const SelectionPosition pos = SPositionFromLocation(pt, false, true, true);
  const Point ptPos = LocationFromPosition(pos);
  for (size_t r = 0; r < selection.Count(); r++) {
    const SelectionRange &range = selection.Range(r);
    if (!range.Contains(pos))
      continue;
    bool hit = true;
    if (pos == range.Start() && pt.x < ptPos.x)
      hit = false;
    if (pos == range.End() && pt.x > ptPos.x)
      hit = false;
    if (hit)
      return true;
  }
  return false;
}

// Compares squared distances: a move of (4, 0) gives 16 and is not yet a drag, while (3, 3) gives
// 18 and is.
bool Editor::DragThreshold(Point ptStart, Point ptNow) {
  const int xMove = static_cast<int>(ptStart.x - ptNow.x);
  const int yMove = static_cast<int>(ptStart.y - ptNow.y);
  return xMove * xMove + yMove * yMove > 16;
}

void Editor::ButtonDown(Point pt, unsigned int curTime, bool shift, bool ctrl, bool alt) {
  lastMousePoint = pt;
  const bool virtualSpace = (virtualSpaceOptions & (alt ? GTK_JARNEL_VIRTUAL_SPACE_RECTANGULARSELECTION
                                                        : GTK_JARNEL_VIRTUAL_SPACE_USERACCESSIBLE)) != 0;
  SelectionPosition newPos = SPositionFromLocation(pt, false, false, virtualSpace);
  // The second argument points towards the current caret, so a press inside a multi-byte character
  // goes to the boundary on that side.
  newPos = MovePositionOutsideChar(newPos, selection.MainCaret() - newPos.Position());
  dragDropState = ddNone;
  selection.SetMoveExtends(false);

  if (NotifyMarginClick(pt, shift, ctrl, alt))
    return;
  NotifyIndicatorClick(true, newPos.Position(), shift, ctrl, alt);

  const bool inSelMargin = PointInSelMargin(pt);
  const int marginLineUnit = (wrapMode != 0 && (marginOptions & 1)) ? unitSubLine : unitWholeLine;
  if (inSelMargin && ctrl) {
    SelectAll();
    lastClickTime = curTime;
    lastClickPoint = pt;
    return;
  }
  if (shift && !inSelMargin)
    SetSelection(newPos);
  // The subtraction is unsigned and stays right when the clock wraps round: a last click at
  // 4294967290 and a new one at 10 are 16 apart.
  const bool repeat = (curTime - lastClickTime) < static_cast<unsigned int>(Platform::DoubleClickTime()) &&
                      std::abs(static_cast<int>(pt.x - lastClickPoint.x)) < 4 &&
                      std::abs(static_cast<int>(pt.y - lastClickPoint.y)) < 4;
  if (repeat) {
    SetMouseCapture(true);
    // With Ctrl and multiple selection the ranges chosen so far are kept, so that a Ctrl double
    // click can add a word to them.
    if (!ctrl || !multipleSelection || (mouseSelectionUnit != unitCharacter && mouseSelectionUnit != unitWord))
      SetEmptySelection(newPos.Position());
    bool doubleClick = false;
    // A bouncing button can deliver one press twice with the same time. Such a repeat must not
    // move the unit on, or a single click would select a word.
    if (!(Platform::MouseButtonBounce() && curTime == lastClickTime)) {
      if (inSelMargin) {
        if (mouseSelectionUnit == unitSubLine)
          mouseSelectionUnit = unitWholeLine;
        else if (mouseSelectionUnit != unitWholeLine)
          mouseSelectionUnit = marginLineUnit;
      } else if (mouseSelectionUnit == unitCharacter) {
        // Repeated presses step through character, word, whole line and back to character.
        // doubleClick is set on the first step alone, so a triple click is not reported as another
        // double click.
        mouseSelectionUnit = unitWord;
        doubleClick = true;
      } else if (mouseSelectionUnit == unitWord) {
        mouseSelectionUnit = unitWholeLine;
      } else {
        mouseSelectionUnit = unitCharacter;
        originalAnchor = selection.MainCaret();
      }
    }
    if (mouseSelectionUnit == unitWord) {
      int wordFrom;
      int wordTo;
      int basePos = originalAnchor;
      if (selection.MainCaret() == originalAnchor)
        basePos = MovePositionOutsideChar(SelectionPosition(PositionFromLocation(pt, false, true)), -1).Position();
      // Going backwards, or at a line end with no character after it, the word is taken from the
      // text on the left. At the start of a line there is none, and the selection begins empty.
      if (selection.MainCaret() < originalAnchor || pdoc->IsLineEndPosition(basePos)) {
        if (basePos > pdoc->LineStart(pdoc->LineFromPosition(basePos))) {
          wordFrom = pdoc->ExtendWordSelect(basePos, -1);
          wordTo = pdoc->ExtendWordSelect(wordFrom, 1);
        } else {
          wordFrom = basePos;
          wordTo = basePos;
        }
      } else {
        // Stepping one character forward before searching back keeps a press on a word's first
        // letter inside that word: in "ab cd" with basePos 3 the search starts at 4 and stops at
        // 3, while from 3 it would meet the space.
        wordFrom = pdoc->ExtendWordSelect(MovePositionOutsideChar(SelectionPosition(basePos + 1), 1).Position(), -1);
        wordTo = pdoc->ExtendWordSelect(basePos, 1);
      }
      wordSelectionStart = wordFrom;
      wordSelectionEnd = wordTo;
      // ButtonMove leaves the selection alone while the pointer is still at this position, which
      // also preserves whatever the parent selected in answer to the double click.
      wordSelectionInitialCaret = selection.MainCaret();
      WordSelection(selection.MainCaret());
    } else if (mouseSelectionUnit == unitSubLine || mouseSelectionUnit == unitWholeLine) {
      lineSelectionAnchor = newPos.Position();
      LineSelection(lineSelectionAnchor, lineSelectionAnchor, mouseSelectionUnit == unitWholeLine);
    } else {
      SetEmptySelection(selection.MainCaret());
    }
    if (doubleClick) {
      NotifyDoubleClick(pt, shift, ctrl, alt);
      if (PositionIsHotspot(newPos.Position()))
        NotifyHotSpotClicked(notifyHotSpotDoubleClick, newPos.Position(), shift, ctrl, alt);
    }
  } else if (inSelMargin) {
    selection.selType = Selection::selStream;
    if (!shift) {
      lineSelectionAnchor = newPos.Position();
      mouseSelectionUnit = marginLineUnit;
      LineSelection(lineSelectionAnchor, lineSelectionAnchor, mouseSelectionUnit == unitWholeLine);
    } else {
      // A backward selection of whole lines has its anchor at the start of the next line. With
      // lines at 0, 10 and 20 and the anchor at 20, stepping back to 19 keeps the third line out.
      lineSelectionAnchor =
          selection.MainAnchor() > selection.MainCaret() ? selection.MainAnchor() - 1 : selection.MainAnchor();
      if (selection.Empty() || (mouseSelectionUnit != unitSubLine && mouseSelectionUnit != unitWholeLine))
        mouseSelectionUnit = marginLineUnit;
      LineSelection(newPos.Position(), lineSelectionAnchor, mouseSelectionUnit == unitWholeLine);
    }
    SetDragPosition(SelectionPosition(-1));
    SetMouseCapture(true);
  } else {
    if (PointIsHotspot(pt)) {
      NotifyHotSpotClicked(notifyHotSpotClick, newPos.Position(), shift, ctrl, alt);
      hotspotClickPosition = PositionFromLocation(pt, true, false);
    }
    // A press inside a selection may begin a drag, so the selection is left as it is. ButtonMove
    // starts the drag past the threshold; if that does not happen, ButtonUp just places the caret.
    if (!shift)
      dragDropState = (PointInSelection(pt) && !selection.Empty()) ? ddInitial : ddNone;
    SetMouseCapture(true);
    if (dragDropState != ddInitial) {
      SetDragPosition(SelectionPosition(-1));
      if (!shift) {
        if (ctrl && multipleSelection) {
          const SelectionRange range(newPos);
          // The added range stays tentative: moves replace it, and ButtonUp commits it.
          selection.TentativeSelection(range);
          InvalidateSelection(range, true);
        } else {
          InvalidateSelection(SelectionRange(newPos), true);
          if (selection.Count() > 1)
            Redraw();
          if (selection.Count() > 1 || selection.selType != Selection::selStream)
            selection.Clear();
          selection.selType = alt ? Selection::selRectangle : Selection::selStream;
          SetSelection(newPos, newPos);
        }
      }
      SelectionPosition anchorCurrent = newPos;
      // The anchor is read before selType is overwritten, as IsRectangular has to answer for the
      // selection that is being extended.
      if (shift)
        anchorCurrent = selection.IsRectangular() ? selection.Rectangular().anchor : selection.RangeMain().anchor;
      selection.selType = alt ? Selection::selRectangle : Selection::selStream;
      mouseSelectionUnit = unitCharacter;
      originalAnchor = selection.MainCaret();
      selection.Rectangular() = SelectionRange(newPos, anchorCurrent);
      SetRectangularRange();
    }
  }
  lastClickTime = curTime;
  lastClickPoint = pt;
  lastXChosen = static_cast<int>(pt.x) + xOffset;
  ShowCaretAtCurrentPosition();
}

void Editor::ButtonMove(Point pt) {
  if (pt.x != lastMousePoint.x || pt.y != lastMousePoint.y)
    DwellEnd(true);
  const bool virtualSpace =
      (virtualSpaceOptions & (selection.IsRectangular() ? GTK_JARNEL_VIRTUAL_SPACE_RECTANGULARSELECTION
                                                        : GTK_JARNEL_VIRTUAL_SPACE_USERACCESSIBLE)) != 0;
  SelectionPosition movePos = SPositionFromLocation(pt, false, false, virtualSpace);
  movePos = MovePositionOutsideChar(movePos, selection.MainCaret() - movePos.Position());

  // Returning here keeps lastMousePoint at the press, so the threshold measures the whole distance
  // and not just the latest step.
  if (dragDropState == ddInitial) {
    if (DragThreshold(lastMousePoint, pt)) {
      SetMouseCapture(false);
      SetDragPosition(movePos);
      CopySelectionRange(&dragText);
      StartDrag();
    }
    return;
  }

  lastMousePoint = pt;
  if (HaveMouseCapture()) {
    // Slows selecting and scrolling down: with autoScrollDelay 200 the first move leaves 100 and
    // returns, and the second gets through.
    scrollTimer.ticksLeft -= 100;
    if (scrollTimer.ticksLeft > 0)
      return;
    scrollTimer.ticksLeft = autoScrollDelay;

    if (dragPosition.IsValid()) {
      SetDragPosition(movePos);
    } else if (mouseSelectionUnit == unitCharacter) {
      if (selection.IsRectangular()) {
        selection.Rectangular() = SelectionRange(movePos, selection.Rectangular().anchor);
        SetSelection(movePos, selection.RangeMain().anchor);
      } else if (selection.Count() > 1) {
        const SelectionRange range(movePos, selection.RangeMain().anchor);
        selection.TentativeSelection(range);
        InvalidateSelection(range, true);
      } else {
        SetSelection(movePos, selection.RangeMain().anchor);
      }
    } else if (mouseSelectionUnit == unitWord) {
      if (movePos.Position() != wordSelectionInitialCaret) {
        wordSelectionInitialCaret = -1;
        WordSelection(movePos.Position());
      }
    } else {
      LineSelection(movePos.Position(), lineSelectionAnchor, mouseSelectionUnit == unitWholeLine);
    }

    const PRectangle rcClient = GetClientRectangle();
    const int lineMove = DisplayFromPosition(movePos.Position());
    if (pt.y > rcClient.bottom) {
      ScrollTo(lineMove - LinesOnScreen() + 1);
      Redraw();
    } else if (pt.y < rcClient.top) {
      ScrollTo(lineMove);
      Redraw();
    }
    EnsureCaretVisible(false, false, true);

    if (hotspotStart != -1 && !PositionIsHotspot(movePos.Position()))
      SetHotSpotRange(nullptr);
    if (hotspotClickPosition != -1 && PositionFromLocation(pt, true, false) != hotspotClickPosition) {
      if (dragDropState == ddNone)
        DisplayCursor(Window::cursorText);
      hotspotClickPosition = -1;
    }
  } else {
    if (vs.fixedColumnWidth > 0 && PointInSelMargin(pt)) {
      DisplayCursor(GetMarginCursor(pt));
      SetHotSpotRange(nullptr);
      return;
    }
    if (PointInSelection(pt) && !selection.Empty()) {
      DisplayCursor(Window::cursorArrow);
    } else if (PointIsHotspot(pt)) {
      DisplayCursor(Window::cursorHand);
      SetHotSpotRange(&pt);
    } else {
      DisplayCursor(Window::cursorText);
      SetHotSpotRange(nullptr);
    }
  }
}

void Editor::ButtonUp(Point pt, unsigned int curTime, bool ctrl) {
  const bool virtualSpace =
      (virtualSpaceOptions & (selection.IsRectangular() ? GTK_JARNEL_VIRTUAL_SPACE_RECTANGULARSELECTION
                                                        : GTK_JARNEL_VIRTUAL_SPACE_USERACCESSIBLE)) != 0;
  SelectionPosition newPos = SPositionFromLocation(pt, false, false, virtualSpace);
  newPos = MovePositionOutsideChar(newPos, selection.MainCaret() - newPos.Position());
  if (dragDropState == ddInitial) {
    dragDropState = ddNone;
    SetEmptySelection(newPos);
    mouseSelectionUnit = unitCharacter;
    originalAnchor = selection.MainCaret();
  }
  if (hotspotClickPosition >= 0 && PointIsHotspot(pt)) {
    hotspotClickPosition = -1;
    NotifyHotSpotClicked(notifyHotSpotReleaseClick, newPos.Position(), false, ctrl, false);
  }
  // Without the capture there is no gesture to complete, as after a press that a sensitive margin
  // used up.
  if (!HaveMouseCapture())
    return;
  if (PointInSelMargin(pt)) {
    DisplayCursor(GetMarginCursor(pt));
  } else {
    DisplayCursor(Window::cursorText);
    SetHotSpotRange(nullptr);
  }
  lastMousePoint = pt;
  SetMouseCapture(false);
  NotifyIndicatorClick(false, newPos.Position(), false, false, false);
  if (dragDropState == ddDragging) {
    const SelectionPosition selStart = selection.RangeMain().Start();
    const SelectionPosition selEnd = selection.RangeMain().End();
    if (selStart < selEnd) {
      if (dragText.len > 0 && dragText.s) {
        // len counts the closing zero byte, which must not reach the document.
        const int length = dragText.len - 1;
        if (ctrl) {
          if (pdoc->InsertString(newPos.Position(), dragText.s, length))
            SetSelection(newPos.Position(), newPos.Position() + length);
        } else if (newPos < selStart) {
          pdoc->DeleteChars(selStart.Position(), dragText.len - 1);
          if (pdoc->InsertString(newPos.Position(), dragText.s, length))
            SetSelection(newPos.Position(), newPos.Position() + length);
        } else if (newPos > selEnd) {
          pdoc->DeleteChars(selStart.Position(), length);
          // Deleting the dragged text first moves a later drop point back: positions 10 to 15
          // dropped at 30 are inserted at 25. A drop before the selection needs no such shift.
          newPos.Add(-length);
          if (pdoc->InsertString(newPos.Position(), dragText.s, length))
            SetSelection(newPos.Position(), newPos.Position() + length);
        } else {
          SetEmptySelection(newPos.Position());
        }
        dragText.Free();
      }
      mouseSelectionUnit = unitCharacter;
    }
  } else {
    if (mouseSelectionUnit == unitCharacter) {
      if (selection.Count() > 1) {
        selection.RangeMain() = SelectionRange(newPos, selection.Range(selection.Count() - 1).anchor);
        InvalidateSelection(selection.RangeMain(), true);
      } else {
        SetSelection(newPos, selection.RangeMain().anchor);
      }
    }
    selection.CommitTentative();
  }
  SetRectangularRange();
  lastClickTime = curTime;
  lastClickPoint = pt;
  lastXChosen = static_cast<int>(pt.x) + xOffset;
  if (selection.selType == Selection::selStream)
    SetLastXChosen();
  dragDropState = ddNone;
  EnsureCaretVisible(false);
}

void Editor::MouseLeave() {
  SetHotSpotRange(nullptr);
  // During a capture the gesture goes on outside the window and still needs the last point.
  // Otherwise (-1, -1) makes the next move inside count as a change.
  if (!HaveMouseCapture()) {
    lastMousePoint = Point(-1, -1);
    DwellEnd(true);
  }
}
