// Key commands: caret movement by character, word, line, page and
// document, deletions, line commands, case changes and zoom; the entry of
// keys through the key map; vertical caret movement.
#include <algorithm>
#include <iterator>
#include <memory>

#include "Editor.h"
#include "KeyMap.h"
#include "gtkjarnelenums.h"

namespace {

// Numbers the enumeration has no names for.
enum : unsigned int {
  msgScrollToDocumentStart = 2628,
  msgScrollToDocumentEnd = 2629,
};

enum {
  notifyZoom = 2018
};

// Holds the numbers CaretMessage hands to KeyCommand, so it has to stay in step with that switch:
// a case whose number is not listed here is not reached through CaretMessage, and a listed number
// without a case counts as handled and answers 0. The order is free, because the lookup tries one
// entry after another.
constexpr unsigned int keyCommandNumbers[] = {
    2300, 2301, 2302, 2303, 2304, 2305, 2306, 2307, 2308, 2309, 2310, 2311, 2312, 2313, 2314, 2315, 2316, 2317,
    2318, 2319, 2320, 2321, 2322, 2323, 2324, 2325, 2326, 2327, 2328, 2329, 2330, 2331, 2332, 2333, 2334, 2335,
    2336, 2337, 2338, 2339, 2340, 2341, 2342, 2343, 2344, 2345, 2346, 2347, 2348, 2349, 2390, 2391, 2392, 2393,
    2395, 2396, 2404, 2413, 2414, 2415, 2416, 2426, 2427, 2428, 2429, 2430, 2431, 2432, 2433, 2434, 2435, 2436,
    2437, 2438, 2439, 2440, 2441, 2442, 2450, 2451, 2452, 2453, 2454, 2455, 2469, 2518, 2628, 2629,
};

} // namespace

bool Editor::IsKeyCommandMessage(unsigned int iMessage) {
  return std::find(std::begin(keyCommandNumbers), std::end(keyCommandNumbers), iMessage) != std::end(keyCommandNumbers);
}

// ---- Keys ----

int Editor::KeyDownWithModifiers(int key, int modifiers, bool *consumed) {
  DwellEnd(false);
  // Zero stands for a key without a binding, so no command can have that number. Such a key goes
  // to KeyDefault and is reported as not consumed.
  const unsigned int msg = kmap->Find(key, modifiers);
  if (msg) {
    if (consumed)
      *consumed = true;
    return static_cast<int>(WndProc(msg, 0, 0));
  }
  if (consumed)
    *consumed = false;
  return KeyDefault(key, modifiers);
}

// ---- Vertical caret movement ----

SelectionPosition Editor::MovePositionSoVisible(SelectionPosition pos, int moveDir) {
  // Clamping comes first, so callers may pass caret - 1 at the document start or caret + 1 at its
  // end. The next step moves a position inside a multibyte character or line ending to its edge in
  // the direction of movement.
  pos = ClampPositionIntoDocument(pos);
  pos = MovePositionOutsideChar(pos, moveDir);
  const int lineDoc = pdoc->LineFromPosition(pos.Position());
  if (cs.GetVisible(lineDoc))
    return pos;
  const int lineDisplay = cs.DisplayFromDoc(lineDoc);
  if (moveDir > 0) {
    const int lineShown = cs.DocFromDisplay(std::clamp(lineDisplay, 0, cs.LinesDisplayed()));
    return SelectionPosition(pdoc->LineStart(lineShown));
  }
  const int lineShown = cs.DocFromDisplay(std::clamp(lineDisplay - 1, 0, cs.LinesDisplayed()));
  return SelectionPosition(pdoc->LineEnd(lineShown));
}

void Editor::CursorUpOrDown(int direction, Selection::selTypes selt) {
  SelectionPosition caretToUse = selection.RangeMain().caret;
  if (selection.IsRectangular()) {
    // Leaving a rectangle starts from its far end in the direction of movement, while extending
    // goes on from its caret corner.
    if (selt == Selection::noSel)
      caretToUse = direction > 0 ? selection.Limits().end : selection.Limits().start;
    else
      caretToUse = selection.Rectangular().caret;
  }
  const Point pt = LocationFromPosition(caretToUse);
  const int lineHeight = static_cast<int>(vs.lineHeight);
  // Annotation rows are drawn below the text of their line and the caret cannot stand in them, so
  // they are added to the distance moved.
  int extraLines = 0;
  if (vs.annotationVisible) {
    const int lineDoc = pdoc->LineFromPosition(caretToUse.Position());
    const Point ptStartLine = LocationFromPosition(pdoc->LineStart(lineDoc));
    const int subLine = static_cast<int>(pt.y - ptStartLine.y) / std::max(1, lineHeight);
    if (direction < 0 && subLine == 0) {
      const int lineDisplay = cs.DisplayFromDoc(lineDoc);
      if (lineDisplay > 0)
        extraLines = pdoc->AnnotationLines(cs.DocFromDisplay(lineDisplay - 1));
    } else if (direction > 0 && subLine >= (cs.GetHeight(lineDoc) - 1 - pdoc->AnnotationLines(lineDoc))) {
      // The height counts text rows and annotation rows together: 3 wrapped rows with 2 annotation
      // rows make 5, so the last text row is 5 - 1 - 2 = 2, and only from there does moving down
      // cross the annotation.
      extraLines = pdoc->AnnotationLines(lineDoc);
    }
  }
  // One row plus the annotation rows to skip: from y 100 with rows of 16 pixels and 2 annotation
  // rows, moving down gives 148.
  const int newY = static_cast<int>(pt.y) + (1 + extraLines) * direction * lineHeight;
  const bool userVirtualSpace = (virtualSpaceOptions & GTK_JARNEL_VIRTUAL_SPACE_USERACCESSIBLE) != 0;
  // Uses the remembered x rather than the caret's own, so a pass over short lines does not lose
  // the column. lastXChosen does not depend on horizontal scrolling, and taking off xOffset turns
  // it into a window coordinate.
  SelectionPosition posNew =
      SPositionFromLocation(Point(static_cast<XYPOSITION>(lastXChosen - xOffset), static_cast<XYPOSITION>(newY)), false,
                            false, userVirtualSpace);
  if (direction < 0) {
    // Wrapping may put the result on the caret's own display line; on the
    // first display line there is nothing above, and the caret stays at
    // the remembered x.
    while (posNew.Position() > 0 && DisplayFromPosition(caretToUse.Position()) > 0 &&
           LocationFromPosition(posNew.Position()).y == pt.y)
      posNew = SelectionPosition(posNew.Position() - 1);
  } else if (posNew.Position() != pdoc->Length()) {
    // The result must not skip a display line.
    while (posNew.Position() > caretToUse.Position() &&
           LocationFromPosition(posNew.Position()).y > static_cast<XYPOSITION>(newY))
      posNew = SelectionPosition(posNew.Position() - 1);
  }
  MovePositionTo(MovePositionSoVisible(posNew, direction), selt);
}

void Editor::ParaUpOrDown(int direction, Selection::selTypes selt) {
  const int startPos = selection.MainCaret();
  int lineDoc = 0;
  // Each pass goes on from the caret the previous pass moved, until it rests on a visible line;
  // paragraphs inside folds are passed over.
  do {
    const int target = direction > 0 ? pdoc->ParaDown(selection.MainCaret()) : pdoc->ParaUp(selection.MainCaret());
    MovePositionTo(SelectionPosition(target), selt);
    lineDoc = pdoc->LineFromPosition(selection.MainCaret());
    // The document end lies in a fold and there is no further paragraph to try, so the loop has to
    // stop here. A plain move goes back to the end of the line it began on; an extension keeps the
    // selection up to the document end.
    if (direction > 0 && selection.MainCaret() >= pdoc->Length() && !cs.GetVisible(lineDoc)) {
      if (selt == Selection::noSel)
        MovePositionTo(SelectionPosition(pdoc->LineEndPosition(startPos)));
      break;
    }
  } while (!cs.GetVisible(lineDoc));
}

void Editor::PageMove(int direction, Selection::selTypes selt, bool stuttered) {
  const int lineHeight = static_cast<int>(vs.lineHeight);
  const XYPOSITION xChosen = static_cast<XYPOSITION>(lastXChosen - xOffset);
  const bool userVirtualSpace = (virtualSpaceOptions & GTK_JARNEL_VIRTUAL_SPACE_USERACCESSIBLE) != 0;
  const int currentLine = pdoc->LineFromPosition(selection.MainCaret());
  const int topStutterLine = topLine + caretYSlop;
  const int bottomStutterLine =
      pdoc->LineFromPosition(PositionFromLocation(
          Point(xChosen, static_cast<XYPOSITION>(direction * lineHeight * LinesToScroll())), false, false)) -
      caretYSlop - 1;

  int newTopLine = topLine;
  SelectionPosition newPos;
  // A stuttered page move first takes the caret to the margin row at the edge of the view without
  // scrolling; once it is there, the next one turns the page. With rows of 16 pixels and a slop of
  // 3, the upper margin row is at y 48.
  if (stuttered && direction < 0 && currentLine > topStutterLine) {
    newPos = SPositionFromLocation(Point(xChosen, static_cast<XYPOSITION>(lineHeight * caretYSlop)), false, false,
                                   userVirtualSpace);
  } else if (stuttered && direction > 0 && currentLine < bottomStutterLine) {
    newPos = SPositionFromLocation(Point(xChosen, static_cast<XYPOSITION>(lineHeight * (LinesToScroll() - caretYSlop))),
                                   false, false, userVirtualSpace);
  } else {
    const Point pt = LocationFromPosition(selection.MainCaret());
    newTopLine = std::clamp(topLine + direction * LinesToScroll(), 0, MaxScrollPos());
    newPos =
        SPositionFromLocation(Point(xChosen, pt.y + static_cast<XYPOSITION>(direction * lineHeight * LinesToScroll())),
                              false, false, userVirtualSpace);
  }

  // The new position was worked out against the old topLine, so the view may only change now;
  // setting the top line earlier would shift the target.
  if (newTopLine != topLine) {
    SetTopLine(newTopLine);
    MovePositionTo(newPos, selt);
    Redraw();
    SetVerticalScrollPos();
  } else {
    MovePositionTo(newPos, selt);
  }
}

void Editor::MoveCaretInsideView(bool ensureVisible) {
  const PRectangle rcClient = GetTextRectangle();
  const Point pt = PointMainCaret();
  const XYPOSITION xChosen = static_cast<XYPOSITION>(lastXChosen - xOffset);
  const bool userVirtualSpace = (virtualSpaceOptions & GTK_JARNEL_VIRTUAL_SPACE_USERACCESSIBLE) != 0;
  const int lineHeight = static_cast<int>(vs.lineHeight);
  // Outside the view the caret moves to the nearest full row and the selection is dropped; inside
  // it nothing changes.
  if (pt.y < rcClient.top) {
    MovePositionTo(SPositionFromLocation(Point(xChosen, rcClient.top), false, false, userVirtualSpace),
                   Selection::noSel, ensureVisible);
  } else if (pt.y + static_cast<XYPOSITION>(lineHeight - 1) > rcClient.bottom) {
    // A row cut off at the bottom counts as outside. With 20 lines of 16 pixels from a top of 0,
    // the last full row starts at y 304.
    const int yOfLastLineFullyDisplayed = static_cast<int>(rcClient.top) + (LinesOnScreen() - 1) * lineHeight;
    MovePositionTo(SPositionFromLocation(Point(xChosen, static_cast<XYPOSITION>(yOfLastLineFullyDisplayed)), false,
                                         false, userVirtualSpace),
                   Selection::noSel, ensureVisible);
  }
}

void Editor::VerticalCentreCaret() {
  const int caret = selection.IsRectangular() ? selection.Rectangular().caret.Position() : selection.MainCaret();
  const int lineDisplay = cs.DisplayFromDoc(pdoc->LineFromPosition(caret));
  const int newTop = lineDisplay - LinesOnScreen() / 2;
  if (topLine != newTop) {
    SetTopLine(std::max(newTop, 0));
    RedrawRect(GetClientRectangle());
  }
}

// ---- Tab and back-tab ----

void Editor::Indent(bool forwards) {
  // The edits of all the ranges are one undo step, as typing into several
  // ranges is.
  UndoGroup ugAll(pdoc, selection.Count() > 1);
  for (size_t r = 0; r < selection.Count(); r++) {
    const int lineOfAnchor = pdoc->LineFromPosition(selection.Range(r).anchor.Position());
    int caretPosition = selection.Range(r).caret.Position();
    const int lineCurrentPos = pdoc->LineFromPosition(caretPosition);
    if (lineOfAnchor == lineCurrentPos) {
      if (forwards) {
        UndoGroup ug(pdoc);
        // A copy, because the deletion changes the live range. The caret position is read again
        // afterwards for the same reason.
        const SelectionRange range = selection.Range(r);
        if (!range.Empty())
          pdoc->DeleteChars(range.Start().Position(), range.End().Position() - range.Start().Position());
        caretPosition = selection.Range(r).caret.Position();
        // Within the indentation a tab changes the line's indentation instead of inserting at the
        // caret; past it, or with tabIndents off, a tab character or spaces go in.
        if (pdoc->GetColumn(caretPosition) <= pdoc->GetColumn(pdoc->GetLineIndentPosition(lineCurrentPos)) &&
            pdoc->tabIndents) {
          const int indentation = pdoc->GetLineIndentation(lineCurrentPos);
          const int indentationStep = std::max(1, pdoc->indentSize);
          // Goes up to the next multiple of the step: with a step of 4, 5 becomes 8 and 8 becomes
          // 12.
          pdoc->SetLineIndentation(lineCurrentPos, indentation + indentationStep - indentation % indentationStep);
          selection.Range(r) = SelectionRange(pdoc->GetLineIndentPosition(lineCurrentPos));
        } else if (pdoc->useTabs) {
          pdoc->InsertString(caretPosition, "\t", 1);
          selection.Range(r) = SelectionRange(caretPosition + 1);
        } else {
          int numSpaces = pdoc->tabWidth - (pdoc->GetColumn(caretPosition) % std::max(1, pdoc->tabWidth));
          if (numSpaces < 1)
            numSpaces = pdoc->tabWidth;
          for (int i = 0; i < numSpaces; i++)
            pdoc->InsertString(caretPosition + i, " ", 1);
          selection.Range(r) = SelectionRange(caretPosition + numSpaces);
        }
      } else {
        if (pdoc->GetColumn(caretPosition) <= pdoc->GetLineIndentation(lineCurrentPos) && pdoc->tabIndents) {
          UndoGroup ug(pdoc);
          const int indentation = pdoc->GetLineIndentation(lineCurrentPos);
          pdoc->SetLineIndentation(lineCurrentPos, indentation - pdoc->indentSize);
          selection.Range(r) = SelectionRange(pdoc->GetLineIndentPosition(lineCurrentPos));
        } else {
          const int tabWidth = std::max(1, pdoc->tabWidth);
          // The last tab stop before the caret: with a width of 4, column 9 goes to 8 and column 8
          // to 4, because 1 is taken off first. The caret only moves; no text is deleted.
          const int newColumn = std::max(0, ((pdoc->GetColumn(caretPosition) - 1) / tabWidth) * tabWidth);
          int newPos = caretPosition;
          while (newPos > 0 && pdoc->GetColumn(newPos) > newColumn)
            newPos--;
          selection.Range(r) = SelectionRange(newPos);
        }
      }
    } else {
      // Taken before the indentation changes the lines, because only then does 0 tell that this
      // end was at the start of its line.
      const int anchorPosOnLine = selection.Range(r).anchor.Position() - pdoc->LineStart(lineOfAnchor);
      const int currentPosPosOnLine = caretPosition - pdoc->LineStart(lineCurrentPos);
      const int lineTopSel = std::min(lineOfAnchor, lineCurrentPos);
      int lineBottomSel = std::max(lineOfAnchor, lineCurrentPos);
      if (pdoc->LineStart(lineBottomSel) == selection.Range(r).anchor.Position() ||
          pdoc->LineStart(lineBottomSel) == caretPosition)
        lineBottomSel--;
      {
        UndoGroup ug(pdoc);
        pdoc->Indent(forwards, lineBottomSel, lineTopSel);
      }
      if (lineOfAnchor < lineCurrentPos) {
        if (currentPosPosOnLine == 0)
          selection.Range(r) = SelectionRange(pdoc->LineStart(lineCurrentPos), pdoc->LineStart(lineOfAnchor));
        else
          selection.Range(r) = SelectionRange(pdoc->LineStart(lineCurrentPos + 1), pdoc->LineStart(lineOfAnchor));
      } else {
        if (anchorPosOnLine == 0)
          selection.Range(r) = SelectionRange(pdoc->LineStart(lineCurrentPos), pdoc->LineStart(lineOfAnchor));
        else
          selection.Range(r) = SelectionRange(pdoc->LineStart(lineCurrentPos), pdoc->LineStart(lineOfAnchor + 1));
      }
    }
  }
}

// ---- Key commands ----

long Editor::KeyCommand(unsigned int iMessage) {
  // Movements: the target, the selection kind, and whether the column
  // the caret lands in becomes the remembered x.
  const SelectionPosition caret = selection.RangeMain().caret;
  const int caretPos = caret.Position();
  // The target is reached first, as SetLastXChosen takes its x from the caret's new place. The
  // line, paragraph and page movements do not go through here and so keep the old x.
  auto moveTo = [this](SelectionPosition target, Selection::selTypes selt) {
    MovePositionTo(target, selt);
    SetLastXChosen();
  };
  auto moveVisible = [this, &moveTo](int target, int moveDir, Selection::selTypes selt) {
    moveTo(MovePositionSoVisible(target, moveDir), selt);
  };
  const bool userVirtualSpace = (virtualSpaceOptions & GTK_JARNEL_VIRTUAL_SPACE_USERACCESSIBLE) != 0;
  const bool rectVirtualSpace = (virtualSpaceOptions & GTK_JARNEL_VIRTUAL_SPACE_RECTANGULARSELECTION) != 0;
  const bool atLineEnd = pdoc->IsLineEndPosition(caretPos);

  auto charLeftExtend = [&](Selection::selTypes selt) {
    // In virtual space the caret walks back one column at a time while its document position stays
    // at the line end; from 3 columns it goes to 2.
    if (atLineEnd && caret.VirtualSpace() > 0) {
      SelectionPosition target = caret;
      target.SetVirtualSpace(caret.VirtualSpace() - 1);
      moveTo(target, selt);
    } else {
      moveVisible(caretPos - 1, -1, selt);
    }
  };
  auto charRightExtend = [&](Selection::selTypes selt, bool virtualAllowed) {
    // Which virtual space option counts depends on the kind of extension, so the caller passes it
    // in. With it off, a move from the line end goes on to the next line.
    if (virtualAllowed && atLineEnd) {
      SelectionPosition target = caret;
      target.SetVirtualSpace(caret.VirtualSpace() + 1);
      moveTo(target, selt);
    } else {
      moveVisible(caretPos + 1, 1, selt);
    }
  };
  auto homeWrap = [&](Selection::selTypes selt) {
    SelectionPosition homePos = MovePositionSoVisible(StartEndDisplayLine(caretPos, true), -1);
    // A caret already at the start of its display line goes on to the start of the document line,
    // so a second press completes the move.
    if (caret <= homePos)
      homePos = SelectionPosition(pdoc->LineStart(pdoc->LineFromPosition(caretPos)));
    moveTo(homePos, selt);
  };
  auto vcHomeWrap = [&](Selection::selTypes selt) {
    const SelectionPosition homePos(pdoc->VCHomePosition(caretPos));
    const SelectionPosition viewLineStart = MovePositionSoVisible(StartEndDisplayLine(caretPos, true), -1);
    // The display line's start counts only if it lies between the home position and the caret.
    // With home at 104, a display line from 180 and the caret at 200, the first press gives 180
    // and the second 104.
    if (viewLineStart < caret && viewLineStart > homePos)
      moveTo(viewLineStart, selt);
    else
      moveTo(homePos, selt);
  };
  auto lineEndWrap = [&](Selection::selTypes selt) {
    const SelectionPosition endPos = MovePositionSoVisible(StartEndDisplayLine(caretPos, false), 1);
    const SelectionPosition realEndPos(pdoc->LineEndPosition(caretPos));
    // endPos can lie past the real end when a hidden line made MovePositionSoVisible move on; the
    // real end is used then, and also when the caret already stands at the display line's end.
    if (endPos > realEndPos || caret >= endPos)
      moveTo(realEndPos, selt);
    else
      moveTo(endPos, selt);
  };
  const int caretLine = pdoc->LineFromPosition(caretPos);

  switch (iMessage) {
  case GTK_JARNEL_MSG_LINEDOWN:
    CursorUpOrDown(1);
    break;
  case GTK_JARNEL_MSG_LINEDOWNEXTEND:
    CursorUpOrDown(1, Selection::selStream);
    break;
  case GTK_JARNEL_MSG_LINEDOWNRECTEXTEND:
    CursorUpOrDown(1, Selection::selRectangle);
    break;
  case GTK_JARNEL_MSG_LINEUP:
    CursorUpOrDown(-1);
    break;
  case GTK_JARNEL_MSG_LINEUPEXTEND:
    CursorUpOrDown(-1, Selection::selStream);
    break;
  case GTK_JARNEL_MSG_LINEUPRECTEXTEND:
    CursorUpOrDown(-1, Selection::selRectangle);
    break;
  case GTK_JARNEL_MSG_PARADOWN:
    ParaUpOrDown(1);
    break;
  case GTK_JARNEL_MSG_PARADOWNEXTEND:
    ParaUpOrDown(1, Selection::selStream);
    break;
  case GTK_JARNEL_MSG_PARAUP:
    ParaUpOrDown(-1);
    break;
  case GTK_JARNEL_MSG_PARAUPEXTEND:
    ParaUpOrDown(-1, Selection::selStream);
    break;
  case GTK_JARNEL_MSG_CHARLEFT:
    // With a selection the caret goes to its start without moving on by a character, unless the
    // selection is in the mode where movements extend it.
    if (selection.Empty() || selection.MoveExtends()) {
      if (selection.Count() == 1 && atLineEnd && caret.VirtualSpace() > 0) {
        SelectionPosition target = caret;
        target.SetVirtualSpace(caret.VirtualSpace() - 1);
        moveTo(target, Selection::noSel);
      } else {
        moveVisible(selection.LimitsForRectangularElseMain().start.Position() - 1, -1, Selection::noSel);
      }
    } else {
      moveTo(selection.LimitsForRectangularElseMain().start, Selection::noSel);
    }
    break;
  case GTK_JARNEL_MSG_CHARLEFTEXTEND:
    charLeftExtend(Selection::selStream);
    break;
  case GTK_JARNEL_MSG_CHARLEFTRECTEXTEND:
    charLeftExtend(Selection::selRectangle);
    break;
  case GTK_JARNEL_MSG_CHARRIGHT:
    if (selection.Empty() || selection.MoveExtends()) {
      if (userVirtualSpace && atLineEnd) {
        SelectionPosition target = caret;
        target.SetVirtualSpace(caret.VirtualSpace() + 1);
        moveTo(target, Selection::noSel);
      } else {
        moveVisible(selection.LimitsForRectangularElseMain().end.Position() + 1, 1, Selection::noSel);
      }
    } else {
      moveTo(selection.LimitsForRectangularElseMain().end, Selection::noSel);
    }
    break;
  case GTK_JARNEL_MSG_CHARRIGHTEXTEND:
    charRightExtend(Selection::selStream, userVirtualSpace);
    break;
  case GTK_JARNEL_MSG_CHARRIGHTRECTEXTEND:
    charRightExtend(Selection::selRectangle, rectVirtualSpace);
    break;
  case GTK_JARNEL_MSG_WORDLEFT:
  case GTK_JARNEL_MSG_WORDLEFTEXTEND:
    moveVisible(pdoc->NextWordStart(caretPos, -1), -1,
                iMessage == GTK_JARNEL_MSG_WORDLEFT ? Selection::noSel : Selection::selStream);
    break;
  case GTK_JARNEL_MSG_WORDRIGHT:
  case GTK_JARNEL_MSG_WORDRIGHTEXTEND:
    moveVisible(pdoc->NextWordStart(caretPos, 1), 1,
                iMessage == GTK_JARNEL_MSG_WORDRIGHT ? Selection::noSel : Selection::selStream);
    break;
  case GTK_JARNEL_MSG_WORDLEFTEND:
  case GTK_JARNEL_MSG_WORDLEFTENDEXTEND:
    moveVisible(pdoc->NextWordEnd(caretPos, -1), -1,
                iMessage == GTK_JARNEL_MSG_WORDLEFTEND ? Selection::noSel : Selection::selStream);
    break;
  case GTK_JARNEL_MSG_WORDRIGHTEND:
  case GTK_JARNEL_MSG_WORDRIGHTENDEXTEND:
    moveVisible(pdoc->NextWordEnd(caretPos, 1), 1,
                iMessage == GTK_JARNEL_MSG_WORDRIGHTEND ? Selection::noSel : Selection::selStream);
    break;
  case GTK_JARNEL_MSG_WORDPARTLEFT:
  case GTK_JARNEL_MSG_WORDPARTLEFTEXTEND:
    moveVisible(pdoc->WordPartLeft(caretPos), -1,
                iMessage == GTK_JARNEL_MSG_WORDPARTLEFT ? Selection::noSel : Selection::selStream);
    break;
  case GTK_JARNEL_MSG_WORDPARTRIGHT:
  case GTK_JARNEL_MSG_WORDPARTRIGHTEXTEND:
    moveVisible(pdoc->WordPartRight(caretPos), 1,
                iMessage == GTK_JARNEL_MSG_WORDPARTRIGHT ? Selection::noSel : Selection::selStream);
    break;
  case GTK_JARNEL_MSG_HOME:
    moveTo(SelectionPosition(pdoc->LineStart(caretLine)), Selection::noSel);
    break;
  case GTK_JARNEL_MSG_HOMEEXTEND:
    moveTo(SelectionPosition(pdoc->LineStart(caretLine)), Selection::selStream);
    break;
  case GTK_JARNEL_MSG_HOMERECTEXTEND:
    moveTo(SelectionPosition(pdoc->LineStart(caretLine)), Selection::selRectangle);
    break;
  case GTK_JARNEL_MSG_VCHOME:
    moveTo(SelectionPosition(pdoc->VCHomePosition(caretPos)), Selection::noSel);
    break;
  case GTK_JARNEL_MSG_VCHOMEEXTEND:
    moveTo(SelectionPosition(pdoc->VCHomePosition(caretPos)), Selection::selStream);
    break;
  case GTK_JARNEL_MSG_VCHOMERECTEXTEND:
    moveTo(SelectionPosition(pdoc->VCHomePosition(caretPos)), Selection::selRectangle);
    break;
  case GTK_JARNEL_MSG_LINEEND:
    moveTo(SelectionPosition(pdoc->LineEndPosition(caretPos)), Selection::noSel);
    break;
  case GTK_JARNEL_MSG_LINEENDEXTEND:
    moveTo(SelectionPosition(pdoc->LineEndPosition(caretPos)), Selection::selStream);
    break;
  case GTK_JARNEL_MSG_LINEENDRECTEXTEND:
    moveTo(SelectionPosition(pdoc->LineEndPosition(caretPos)), Selection::selRectangle);
    break;
  case GTK_JARNEL_MSG_HOMEDISPLAY:
  case GTK_JARNEL_MSG_HOMEDISPLAYEXTEND:
    moveVisible(StartEndDisplayLine(caretPos, true), -1,
                iMessage == GTK_JARNEL_MSG_HOMEDISPLAY ? Selection::noSel : Selection::selStream);
    break;
  case GTK_JARNEL_MSG_LINEENDDISPLAY:
  case GTK_JARNEL_MSG_LINEENDDISPLAYEXTEND:
    moveVisible(StartEndDisplayLine(caretPos, false), 1,
                iMessage == GTK_JARNEL_MSG_LINEENDDISPLAY ? Selection::noSel : Selection::selStream);
    break;
  case GTK_JARNEL_MSG_HOMEWRAP:
    homeWrap(Selection::noSel);
    break;
  case GTK_JARNEL_MSG_HOMEWRAPEXTEND:
    homeWrap(Selection::selStream);
    break;
  case GTK_JARNEL_MSG_VCHOMEWRAP:
    vcHomeWrap(Selection::noSel);
    break;
  case GTK_JARNEL_MSG_VCHOMEWRAPEXTEND:
    vcHomeWrap(Selection::selStream);
    break;
  case GTK_JARNEL_MSG_LINEENDWRAP:
    lineEndWrap(Selection::noSel);
    break;
  case GTK_JARNEL_MSG_LINEENDWRAPEXTEND:
    lineEndWrap(Selection::selStream);
    break;
  case GTK_JARNEL_MSG_DOCUMENTSTART:
    moveTo(SelectionPosition(0), Selection::noSel);
    break;
  case GTK_JARNEL_MSG_DOCUMENTSTARTEXTEND:
    moveTo(SelectionPosition(0), Selection::selStream);
    break;
  case GTK_JARNEL_MSG_DOCUMENTEND:
    moveTo(SelectionPosition(pdoc->Length()), Selection::noSel);
    break;
  case GTK_JARNEL_MSG_DOCUMENTENDEXTEND:
    moveTo(SelectionPosition(pdoc->Length()), Selection::selStream);
    break;
  case GTK_JARNEL_MSG_PAGEUP:
    PageMove(-1);
    break;
  case GTK_JARNEL_MSG_PAGEUPEXTEND:
    PageMove(-1, Selection::selStream);
    break;
  case GTK_JARNEL_MSG_PAGEUPRECTEXTEND:
    PageMove(-1, Selection::selRectangle);
    break;
  case GTK_JARNEL_MSG_PAGEDOWN:
    PageMove(1);
    break;
  case GTK_JARNEL_MSG_PAGEDOWNEXTEND:
    PageMove(1, Selection::selStream);
    break;
  case GTK_JARNEL_MSG_PAGEDOWNRECTEXTEND:
    PageMove(1, Selection::selRectangle);
    break;
  case GTK_JARNEL_MSG_STUTTEREDPAGEUP:
    PageMove(-1, Selection::noSel, true);
    break;
  case GTK_JARNEL_MSG_STUTTEREDPAGEUPEXTEND:
    PageMove(-1, Selection::selStream, true);
    break;
  case GTK_JARNEL_MSG_STUTTEREDPAGEDOWN:
    PageMove(1, Selection::noSel, true);
    break;
  case GTK_JARNEL_MSG_STUTTEREDPAGEDOWNEXTEND:
    PageMove(1, Selection::selStream, true);
    break;

  // ---- Scrolling and modes ----
  case GTK_JARNEL_MSG_LINESCROLLDOWN:
    ScrollTo(topLine + 1);
    // Called after the scroll, when the caret may have left the view; false is passed as
    // ensureVisible so that placing it does not scroll again.
    MoveCaretInsideView(false);
    break;
  case GTK_JARNEL_MSG_LINESCROLLUP:
    ScrollTo(topLine - 1);
    MoveCaretInsideView(false);
    break;
  case msgScrollToDocumentStart:
    ScrollTo(0);
    break;
  case msgScrollToDocumentEnd:
    ScrollTo(MaxScrollPos());
    break;
  case GTK_JARNEL_MSG_EDITTOGGLEOVERTYPE: {
    overtype = !overtype;
    DropCaret();
    ShowCaretAtCurrentPosition();
    pendingUpdateFlags |= GTK_JARNEL_UPDATE_CONTENT;
    ZoqNotification zn = {};
    zn.code = notifyUpdateUI;
    zn.updateFlags = pendingUpdateFlags;
    NotifyParent(zn);
    break;
  }
  case GTK_JARNEL_MSG_CANCEL:
    CancelModes();
    break;

  // ---- Deletion and typing ----
  case GTK_JARNEL_MSG_DELETEBACK:
  case GTK_JARNEL_MSG_DELETEBACKNOTLINE:
    DelCharBack(iMessage == GTK_JARNEL_MSG_DELETEBACK);
    // Whitespace stickiness still lets deletions and back-tabs set the remembered x; a tab leaves
    // it alone in that mode, as its case tests for off alone.
    if (caretSticky == GTK_JARNEL_CARET_STICKY_OFF || caretSticky == GTK_JARNEL_CARET_STICKY_WHITESPACE)
      SetLastXChosen();
    EnsureCaretVisible();
    break;
  case GTK_JARNEL_MSG_TAB:
    Indent(true);
    if (caretSticky == GTK_JARNEL_CARET_STICKY_OFF)
      SetLastXChosen();
    EnsureCaretVisible();
    ShowCaretAtCurrentPosition();
    break;
  case GTK_JARNEL_MSG_BACKTAB:
    Indent(false);
    if (caretSticky == GTK_JARNEL_CARET_STICKY_OFF || caretSticky == GTK_JARNEL_CARET_STICKY_WHITESPACE)
      SetLastXChosen();
    EnsureCaretVisible();
    ShowCaretAtCurrentPosition();
    break;
  case GTK_JARNEL_MSG_NEWLINE:
    NewLine();
    break;
  case GTK_JARNEL_MSG_FORMFEED:
    AddChar('\f');
    break;
  case GTK_JARNEL_MSG_ZOOMIN:
  case GTK_JARNEL_MSG_ZOOMOUT: {
    const bool zoomIn = iMessage == GTK_JARNEL_MSG_ZOOMIN;
    // Zooming stays within -10 and 20. At the limit there is no redraw and no notification; a
    // level beyond it can still be stepped back towards the range.
    if (zoomIn ? vs.zoomLevel < 20 : vs.zoomLevel > -10) {
      vs.zoomLevel += zoomIn ? 1 : -1;
      InvalidateStyleRedraw();
      ZoqNotification zn = {};
      zn.code = notifyZoom;
      NotifyParent(zn);
    }
    break;
  }
  case GTK_JARNEL_MSG_DELWORDLEFT: {
    // Deletes from the word start to the caret: with the caret at 12 and the word start at 7, 5
    // bytes go. Virtual space is cleared after it so that the caret does not stay beyond the line
    // end.
    const int startWord = pdoc->NextWordStart(caretPos, -1);
    pdoc->DeleteChars(startWord, caretPos - startWord);
    selection.RangeMain().ClearVirtualSpace();
    SetLastXChosen();
    break;
  }
  case GTK_JARNEL_MSG_DELWORDRIGHT:
  case GTK_JARNEL_MSG_DELWORDRIGHTEND: {
    UndoGroup ug(pdoc);
    // Virtual space becomes real spaces first, so the text that moves up joins at the column where
    // the caret was shown. The undo group makes the spaces and the deletion one step, and the
    // returned position replaces caretPos from here on.
    const int position = InsertSpace(caretPos, static_cast<unsigned int>(caret.VirtualSpace()));
    selection.RangeMain() = SelectionRange(position);
    const int endWord =
        iMessage == GTK_JARNEL_MSG_DELWORDRIGHT ? pdoc->NextWordStart(position, 1) : pdoc->NextWordEnd(position, 1);
    pdoc->DeleteChars(position, endWord - position);
    break;
  }
  case GTK_JARNEL_MSG_DELLINELEFT: {
    const int lineStart = pdoc->LineStart(caretLine);
    pdoc->DeleteChars(lineStart, caretPos - lineStart);
    selection.RangeMain().ClearVirtualSpace();
    SetLastXChosen();
    break;
  }
  case GTK_JARNEL_MSG_DELLINERIGHT: {
    // Stops at LineEnd, so the line ending stays; LINEDELETE below goes to the start of the next
    // line and takes it along.
    const int lineEnd = pdoc->LineEnd(caretLine);
    pdoc->DeleteChars(caretPos, lineEnd - caretPos);
    break;
  }

  // ---- Lines and case ----
  case GTK_JARNEL_MSG_LINECOPY:
  case GTK_JARNEL_MSG_LINECUT: {
    const int lineStart = pdoc->LineFromPosition(SelectionStart());
    const int lineEnd = pdoc->LineFromPosition(SelectionEnd());
    const int start = pdoc->LineStart(lineStart);
    const int end = pdoc->LineStart(lineEnd + 1);
    if (iMessage == GTK_JARNEL_MSG_LINECOPY) {
      CopyRangeToClipboard(start, end);
    } else {
      SetSelection(start, end);
      Cut();
      SetLastXChosen();
    }
    break;
  }
  case GTK_JARNEL_MSG_LINEDELETE: {
    const int start = pdoc->LineStart(caretLine);
    const int end = pdoc->LineStart(caretLine + 1);
    pdoc->DeleteChars(start, end - start);
    break;
  }
  case GTK_JARNEL_MSG_LINETRANSPOSE:
    LineTranspose();
    break;
  case GTK_JARNEL_MSG_LINEDUPLICATE:
    Duplicate(true);
    break;
  case GTK_JARNEL_MSG_SELECTIONDUPLICATE:
    Duplicate(false);
    break;
  case GTK_JARNEL_MSG_LOWERCASE:
    ChangeCaseOfSelection(GTK_JARNEL_CASE_LOWER);
    break;
  case GTK_JARNEL_MSG_UPPERCASE:
    ChangeCaseOfSelection(GTK_JARNEL_CASE_UPPER);
    break;
  default:
    break;
  }
  return 0;
}
