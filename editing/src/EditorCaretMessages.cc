// The editor's selection, caret, scrolling, search and target messages,
// and the search operations behind them.
#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>

#include "CaseFolder.h"
#include "Editor.h"
#include "gtkjarnelenums.h"

namespace {

// Numbers the enumeration has no names for.
enum : unsigned int {
  msgVerticalCentreCaret = 2619,
};

// The find record of FINDTEXT: the range to search, the text, and the
// range of the match written back.
struct FindRecord {
  // The caller fills this record and passes its address in lParam, so the order and types of the
  // fields are a binary layout shared with callers.
  int cpMin;
  int cpMax;
  const char *lpstrText;
  int cpMinText;
  int cpMaxText;
};

const char *ConstCharPtr(long lParam) {
  return reinterpret_cast<const char *>(lParam);
}

// One set bit of the mask is enough: flags 6 with bit 4 gives true, flags 3 with bit 4 gives
// false.
bool Flag(unsigned long flags, int bit) {
  return (flags & static_cast<unsigned long>(bit)) != 0;
}

} // namespace

// ---- Search ----

long Editor::FindText(unsigned long wParam, long lParam) {
  auto *ft = reinterpret_cast<FindRecord *>(lParam);
  if (!ft || !ft->lpstrText)
    return -1;
  // Goes in as the byte length of the search text and comes back as the length of the match. With
  // a regular expression the two can differ, so the match end must be worked out from the value
  // after the call.
  int lengthFound = static_cast<int>(std::strlen(ft->lpstrText));
  // Owned here and only lent to the document through get(), so it is freed on return whether or
  // not there was a match.
  std::unique_ptr<CaseFolder> pcf(CaseFolderForEncoding());
  const int flags = static_cast<int>(wParam);
  const long pos =
      pdoc->FindText(ft->cpMin, ft->cpMax, ft->lpstrText, Flag(wParam, GTK_JARNEL_FIND_OPTION_MATCHCASE),
                     Flag(wParam, GTK_JARNEL_FIND_OPTION_WHOLEWORD), Flag(wParam, GTK_JARNEL_FIND_OPTION_WORDSTART),
                     Flag(wParam, GTK_JARNEL_FIND_OPTION_REGEXP), flags, &lengthFound, pcf.get());
  // The match range is written only on success; otherwise cpMinText and cpMaxText keep what the
  // caller put there. The end is exclusive: a match of 3 bytes at 10 gives 10 and 13.
  if (pos != -1) {
    ft->cpMinText = static_cast<int>(pos);
    ft->cpMaxText = static_cast<int>(pos) + lengthFound;
  }
  return pos;
}

long Editor::SearchText(unsigned int iMessage, unsigned long wParam, long lParam) {
  const char *text = ConstCharPtr(lParam);
  if (!text)
    return -1;
  int lengthFound = static_cast<int>(std::strlen(text));
  std::unique_ptr<CaseFolder> pcf(CaseFolderForEncoding());
  const int flags = static_cast<int>(wParam);
  // The limit sets the direction. With the anchor at 40 in a document of 100, searching onwards
  // covers 40 to 100, while searching back passes 40 and 0, a range whose end lies before its
  // start.
  const int limit = iMessage == GTK_JARNEL_MSG_SEARCHNEXT ? pdoc->Length() : 0;
  const long pos =
      pdoc->FindText(searchAnchor, limit, text, Flag(wParam, GTK_JARNEL_FIND_OPTION_MATCHCASE),
                     Flag(wParam, GTK_JARNEL_FIND_OPTION_WHOLEWORD), Flag(wParam, GTK_JARNEL_FIND_OPTION_WORDSTART),
                     Flag(wParam, GTK_JARNEL_FIND_OPTION_REGEXP), flags, &lengthFound, pcf.get());
  // The caret goes to the start of the match and the anchor to its end. This method does not move
  // searchAnchor, so a repeated search starts from the same place until the anchor is set anew.
  if (pos != -1)
    SetSelection(static_cast<int>(pos), static_cast<int>(pos) + lengthFound);
  return pos;
}

// Searches between targetStart and targetEnd with the stored searchFlags and moves the target onto
// the match, so that ReplaceTarget can follow directly. The length is the caller's and is not
// measured here. Without a match the target stays as it was.
long Editor::SearchInTarget(const char *text, int length) {
  int lengthFound = length;
  std::unique_ptr<CaseFolder> pcf(CaseFolderForEncoding());
  const unsigned long flags = static_cast<unsigned long>(searchFlags);
  const long pos =
      pdoc->FindText(targetStart, targetEnd, text, Flag(flags, GTK_JARNEL_FIND_OPTION_MATCHCASE),
                     Flag(flags, GTK_JARNEL_FIND_OPTION_WHOLEWORD), Flag(flags, GTK_JARNEL_FIND_OPTION_WORDSTART),
                     Flag(flags, GTK_JARNEL_FIND_OPTION_REGEXP), searchFlags, &lengthFound, pcf.get());
  if (pos != -1) {
    targetStart = static_cast<int>(pos);
    targetEnd = static_cast<int>(pos) + lengthFound;
  }
  return pos;
}

// Replaces the target and leaves it covering the new text: a target of 5 to 9 replaced by 2 bytes
// ends as 5 to 7, and 2 is returned. The undo group joins the deletion and the insertion into one
// step.
int Editor::ReplaceTarget(bool replacePatterns, const char *text, int length) {
  UndoGroup ug(pdoc);
  if (length == -1)
    length = static_cast<int>(std::strlen(text));
  if (replacePatterns) {
    // Expands the pattern and rewrites length to fit the result. This comes before the deletion,
    // while the target's text is still in the document. A null result ends the call with 0 and
    // leaves the target unchanged.
    text = pdoc->SubstituteByPosition(text, &length);
    if (!text)
      return 0;
  }
  if (targetStart != targetEnd)
    pdoc->DeleteChars(targetStart, targetEnd - targetStart);
  targetEnd = targetStart;
  pdoc->InsertString(targetStart, text, length);
  targetEnd = targetStart + length;
  return length;
}

// ---- Messages ----

bool Editor::CaretMessage(unsigned int iMessage, unsigned long wParam, long lParam, long *result) {
  const int wInt = static_cast<int>(wParam);
  const int lInt = static_cast<int>(lParam);
  long answer = 0;

  switch (iMessage) {
  // ---- Caret, anchor and main selection ----
  case GTK_JARNEL_MSG_GETCURRENTPOS:
    answer = selection.IsRectangular() ? selection.Rectangular().caret.Position() : selection.MainCaret();
    break;
  case GTK_JARNEL_MSG_GETANCHOR:
    answer = selection.IsRectangular() ? selection.Rectangular().anchor.Position() : selection.MainAnchor();
    break;
  case GTK_JARNEL_MSG_SETANCHOR:
    if (selection.IsRectangular()) {
      selection.Rectangular().anchor = ClampPositionIntoDocument(SelectionPosition(wInt));
      SetRectangularRange();
      Redraw();
    } else {
      SetSelection(selection.RangeMain().caret, SelectionPosition(wInt));
    }
    break;
  case GTK_JARNEL_MSG_SETSEL: {
    int nStart = wInt;
    int nEnd = lInt;
    // A negative end means the document end, and a negative start means the end just resolved, so
    // the order of the two tests matters. In a document of 50, 0 and -1 select everything, while
    // -1 and -1 give an empty selection at 50.
    if (nEnd < 0)
      nEnd = pdoc->Length();
    if (nStart < 0)
      nStart = nEnd;
    // wParam is the anchor and lParam the caret. Further ranges and a rectangular mode are dropped
    // before SetSelection, so that the result is a single stream range.
    InvalidateSelection(SelectionRange(nEnd, nStart));
    selection.Clear();
    selection.selType = Selection::selStream;
    SetSelection(nEnd, nStart);
    EnsureCaretVisible();
    break;
  }
  case GTK_JARNEL_MSG_HIDESELECTION:
    hideSelection = wParam != 0;
    Redraw();
    break;
  case GTK_JARNEL_MSG_SELECTIONISRECTANGLE:
    answer = selection.selType == Selection::selRectangle ? 1 : 0;
    break;
  case GTK_JARNEL_MSG_GETLINESELSTARTPOSITION:
  case GTK_JARNEL_MSG_GETLINESELENDPOSITION: {
    // Stands when the line doesn't exist or no range touches it. Otherwise the range with the
    // lowest number that meets the line answers, even if another one starts further left.
    answer = -1;
    if (wInt < 0 || wInt >= pdoc->LinesTotal())
      break; // no such line
    const SelectionSegment segmentLine(SelectionPosition(pdoc->LineStart(wInt)),
                                       SelectionPosition(pdoc->LineEnd(wInt)));
    for (size_t r = 0; r < selection.Count(); r++) {
      // Cuts the range down to the line: on a line from 10 to 20, a range from 15 to 40 gives 15
      // as start and 20 as end. A range that misses the line gives an invalid start.
      const SelectionSegment portion = selection.Range(r).Intersect(segmentLine);
      if (portion.start.IsValid()) {
        answer = iMessage == GTK_JARNEL_MSG_GETLINESELSTARTPOSITION ? portion.start.Position() : portion.end.Position();
        break;
      }
    }
    break;
  }
  case GTK_JARNEL_MSG_MOVECARETINSIDEVIEW:
    MoveCaretInsideView();
    break;
  case msgVerticalCentreCaret:
    VerticalCentreCaret();
    break;
  case GTK_JARNEL_MSG_SETCARETPERIOD:
    caretBlink.period = wInt;
    break;
  case GTK_JARNEL_MSG_GETCARETPERIOD:
    answer = caretBlink.period;
    break;
  case GTK_JARNEL_MSG_TOGGLECARETSTICKY:
    caretSticky = caretSticky == GTK_JARNEL_CARET_STICKY_OFF ? GTK_JARNEL_CARET_STICKY_ON : GTK_JARNEL_CARET_STICKY_OFF;
    break;

  // ---- Multiple selections ----
  case GTK_JARNEL_MSG_SETADDITIONALCARETSBLINK:
    additionalCaretsBlink = wParam != 0;
    InvalidateCaret();
    break;
  case GTK_JARNEL_MSG_GETADDITIONALCARETSBLINK:
    answer = additionalCaretsBlink ? 1 : 0;
    break;
  case GTK_JARNEL_MSG_SETADDITIONALCARETSVISIBLE:
    additionalCaretsVisible = wParam != 0;
    InvalidateCaret();
    break;
  case GTK_JARNEL_MSG_GETADDITIONALCARETSVISIBLE:
    answer = additionalCaretsVisible ? 1 : 0;
    break;
  case GTK_JARNEL_MSG_CLEARSELECTIONS:
    selection.Clear();
    Redraw();
    break;
  case GTK_JARNEL_MSG_SETSELECTION:
    // The caret comes first here and the anchor second, the reverse of SETSEL above. Both are
    // clamped, and existing ranges are replaced by this one.
    selection.SetSelection(SelectionRange(ClampPositionIntoDocument(SelectionPosition(wInt)),
                                          ClampPositionIntoDocument(SelectionPosition(lInt))));
    Redraw();
    break;
  case GTK_JARNEL_MSG_ADDSELECTION:
    selection.AddSelection(SelectionRange(ClampPositionIntoDocument(SelectionPosition(wInt)),
                                          ClampPositionIntoDocument(SelectionPosition(lInt))));
    Redraw();
    break;
  case GTK_JARNEL_MSG_SETMAINSELECTION:
    if (wParam < selection.Count()) {
      selection.SetMain(wParam);
      Redraw();
    }
    break;
  case GTK_JARNEL_MSG_SETSELECTIONNCARET:
  case GTK_JARNEL_MSG_SETSELECTIONNANCHOR:
  case GTK_JARNEL_MSG_SETSELECTIONNSTART:
  case GTK_JARNEL_MSG_SETSELECTIONNEND:
    if (wParam < selection.Count()) {
      // Start is stored as the anchor and end as the caret, whichever lies first in the text. With
      // the caret at 10, a start of 15 leaves a range that runs backwards from 15 to 10.
      const SelectionPosition sp = ClampPositionIntoDocument(SelectionPosition(lInt));
      if (iMessage == GTK_JARNEL_MSG_SETSELECTIONNCARET || iMessage == GTK_JARNEL_MSG_SETSELECTIONNEND)
        selection.Range(wParam).caret = sp;
      else
        selection.Range(wParam).anchor = sp;
      Redraw();
    }
    break;
  case GTK_JARNEL_MSG_GETSELECTIONNANCHORVIRTUALSPACE:
    answer = wParam < selection.Count() ? selection.Range(wParam).anchor.VirtualSpace() : 0;
    break;
  case GTK_JARNEL_MSG_SETRECTANGULARSELECTIONCARETVIRTUALSPACE:
  case GTK_JARNEL_MSG_SETRECTANGULARSELECTIONANCHORVIRTUALSPACE:
    // A virtual space no position can hold is refused, as for the
    // numbered selections.
    if (wInt < 0 || wInt >= 800000)
      break;
    // Has to be tested before selType is set on the next line, or a stream selection would keep
    // its old ranges under the new rectangle.
    if (!selection.IsRectangular())
      selection.Clear();
    selection.selType = Selection::selRectangle;
    if (iMessage == GTK_JARNEL_MSG_SETRECTANGULARSELECTIONCARETVIRTUALSPACE)
      selection.Rectangular().caret.SetVirtualSpace(wInt);
    else
      selection.Rectangular().anchor.SetVirtualSpace(wInt);
    SetRectangularRange();
    Redraw();
    break;
  case GTK_JARNEL_MSG_GETRECTANGULARSELECTIONCARETVIRTUALSPACE:
    answer = selection.IsRectangular() ? selection.Rectangular().caret.VirtualSpace()
                                       : selection.RangeMain().caret.VirtualSpace();
    break;
  case GTK_JARNEL_MSG_GETRECTANGULARSELECTIONANCHORVIRTUALSPACE:
    answer = selection.IsRectangular() ? selection.Rectangular().anchor.VirtualSpace()
                                       : selection.RangeMain().anchor.VirtualSpace();
    break;
  case GTK_JARNEL_MSG_ROTATESELECTION:
    selection.RotateMain();
    InvalidateSelection(selection.RangeMain(), true);
    break;
  case GTK_JARNEL_MSG_SWAPMAINANCHORCARET:
    InvalidateSelection(selection.RangeMain());
    selection.RangeMain() = SelectionRange(selection.RangeMain().anchor, selection.RangeMain().caret);
    break;

  // ---- Scrolling, scroll bars, focus and mouse ----
  case GTK_JARNEL_MSG_GETFIRSTVISIBLELINE:
    answer = topLine;
    break;
  case GTK_JARNEL_MSG_SETFIRSTVISIBLELINE:
    ScrollTo(wInt);
    break;
  case GTK_JARNEL_MSG_LINESCROLL: {
    // Huge counts scroll to the far end instead of overflowing.
    const long lineWanted = std::clamp(static_cast<long>(topLine) + static_cast<long>(lInt), static_cast<long>(INT_MIN),
                                       static_cast<long>(INT_MAX));
    ScrollTo(static_cast<int>(lineWanted));
    // Style data may be stale, and the space width read below is only right once it has been
    // refreshed.
    RefreshStyleData();
    // Worked out in double so that a large column count cannot overflow, and capped at INT_MAX
    // before the cast, as converting a larger double to int is undefined. With 4 columns of 7
    // pixels and xOffset at 30 the new offset is 58.
    const double columnsWidth =
        static_cast<double>(wParam) * static_cast<double>(vs.styles[JARNEL_STYLE_DEFAULT].spaceWidth);
    HorizontalScrollTo(static_cast<int>(std::min(columnsWidth + xOffset, static_cast<double>(INT_MAX))));
    answer = 1;
    break;
  }
  case GTK_JARNEL_MSG_SCROLLCARET:
    EnsureCaretVisible();
    break;
  case GTK_JARNEL_MSG_LINESONSCREEN:
    answer = LinesOnScreen();
    break;
  case GTK_JARNEL_MSG_SETXOFFSET:
    xOffset = wInt;
    pendingUpdateFlags |= GTK_JARNEL_UPDATE_H_SCROLL;
    SetHorizontalScrollPos();
    Redraw();
    break;
  case GTK_JARNEL_MSG_GETXOFFSET:
    answer = xOffset;
    break;
  case GTK_JARNEL_MSG_SETHSCROLLBAR:
    if (horizontalScrollBarVisible != (wParam != 0)) {
      horizontalScrollBarVisible = wParam != 0;
      SetScrollBars();
      ReconfigureScrollBars();
    }
    break;
  case GTK_JARNEL_MSG_GETHSCROLLBAR:
    answer = horizontalScrollBarVisible ? 1 : 0;
    break;
  case GTK_JARNEL_MSG_SETVSCROLLBAR:
    if (verticalScrollBarVisible != (wParam != 0)) {
      verticalScrollBarVisible = wParam != 0;
      SetScrollBars();
      ReconfigureScrollBars();
    }
    break;
  case GTK_JARNEL_MSG_GETVSCROLLBAR:
    answer = verticalScrollBarVisible ? 1 : 0;
    break;
  case GTK_JARNEL_MSG_SETSCROLLWIDTH:
    if (wInt != 0 && wInt != scrollWidth) {
      widestLineSeen = 0;
      scrollWidth = wInt;
      SetScrollBars();
    }
    break;
  case GTK_JARNEL_MSG_GETSCROLLWIDTH:
    answer = scrollWidth;
    break;
  case GTK_JARNEL_MSG_SETSCROLLWIDTHTRACKING:
    trackLineWidth = wParam != 0;
    break;
  case GTK_JARNEL_MSG_GETSCROLLWIDTHTRACKING:
    answer = trackLineWidth ? 1 : 0;
    break;
  case GTK_JARNEL_MSG_SETENDATLASTLINE:
    // Only 0 and 1 are accepted; other values change nothing.
    if ((wParam == 0 || wParam == 1) && endAtLastLine != (wParam != 0)) {
      endAtLastLine = wParam != 0;
      SetScrollBars();
    }
    break;
  case GTK_JARNEL_MSG_GETENDATLASTLINE:
    answer = endAtLastLine ? 1 : 0;
    break;
  case GTK_JARNEL_MSG_SETXCARETPOLICY:
    caretXPolicy = wInt;
    caretXSlop = lInt;
    break;
  case GTK_JARNEL_MSG_SETYCARETPOLICY:
    // caretYSlop also sets the margin of stuttered paging in PageMove, so a change here moves the
    // rows where the caret stops.
    caretYPolicy = wInt;
    caretYSlop = lInt;
    break;
  case GTK_JARNEL_MSG_SETVISIBLEPOLICY:
    visiblePolicy = wInt;
    visibleSlop = lInt;
    break;
  case GTK_JARNEL_MSG_SETFOCUS:
    SetFocusState(wParam != 0);
    break;
  case GTK_JARNEL_MSG_GETFOCUS:
    answer = hasFocus ? 1 : 0;
    break;
  case GTK_JARNEL_MSG_SETMOUSEDOWNCAPTURES:
    mouseDownCaptures = wParam != 0;
    break;
  case GTK_JARNEL_MSG_GETMOUSEDOWNCAPTURES:
    answer = mouseDownCaptures ? 1 : 0;
    break;
  case GTK_JARNEL_MSG_SETMOUSEDWELLTIME:
    dwellTime = wInt;
    dwellCountdown = dwellTime;
    break;
  case GTK_JARNEL_MSG_GETMOUSEDWELLTIME:
    answer = dwellTime;
    break;

  // ---- Search and target ----
  case GTK_JARNEL_MSG_FINDTEXT:
    answer = FindText(wParam, lParam);
    break;
  case GTK_JARNEL_MSG_SEARCHANCHOR:
    SearchAnchor();
    break;
  case GTK_JARNEL_MSG_SEARCHNEXT:
  case GTK_JARNEL_MSG_SEARCHPREV:
    answer = SearchText(iMessage, wParam, lParam);
    break;
  case GTK_JARNEL_MSG_SETTARGETSTART:
    // Stored as given, without clamping or ordering. ReplaceTarget uses targetEnd minus
    // targetStart as its deletion count, so the start has to lie at or before the end by then.
    targetStart = wInt;
    break;
  case GTK_JARNEL_MSG_GETTARGETSTART:
    answer = targetStart;
    break;
  case GTK_JARNEL_MSG_SETTARGETEND:
    targetEnd = wInt;
    break;
  case GTK_JARNEL_MSG_GETTARGETEND:
    answer = targetEnd;
    break;
  case GTK_JARNEL_MSG_TARGETFROMSELECTION:
    // Ordered by position, so a selection made backwards, with the caret at 12 and the anchor at
    // 30, also gives 12 to 30.
    targetStart = std::min(selection.MainCaret(), selection.MainAnchor());
    targetEnd = std::max(selection.MainCaret(), selection.MainAnchor());
    break;
  case GTK_JARNEL_MSG_SETSEARCHFLAGS:
    searchFlags = wInt;
    break;
  case GTK_JARNEL_MSG_GETSEARCHFLAGS:
    answer = searchFlags;
    break;
  case GTK_JARNEL_MSG_SEARCHINTARGET:
    // A missing text finds nothing.
    answer = lParam ? SearchInTarget(ConstCharPtr(lParam), wInt) : -1;
    break;
  case GTK_JARNEL_MSG_REPLACETARGET:
  case GTK_JARNEL_MSG_REPLACETARGETRE:
    // A missing text replaces nothing.
    answer = lParam ? ReplaceTarget(iMessage == GTK_JARNEL_MSG_REPLACETARGETRE, ConstCharPtr(lParam), wInt) : 0;
    break;

  default:
    // A message that is no key command either returns false and leaves *result untouched, so the
    // caller can offer it elsewhere.
    if (!IsKeyCommandMessage(iMessage))
      return false;
    answer = KeyCommand(iMessage);
    break;
  }
  *result = answer;
  return true;
}
