// The editor's message dispatcher: document, editing and selection messages.
#include <cstring>
#include <string>

#include "Editor.h"
#include "gtkjarnelenums.h"

namespace {

// The range record of GETTEXTRANGE and GETSTYLEDTEXT.
struct TextRangeRecord {
  int cpMin;
  int cpMax;
  char *lpstrText;
};

Selection::selTypes SelTypeFromMode(unsigned long mode) {
  switch (mode) {
  case GTK_JARNEL_SELECTION_MODE_RECTANGLE:
    return Selection::selRectangle;
  case GTK_JARNEL_SELECTION_MODE_LINES:
    return Selection::selLines;
  case GTK_JARNEL_SELECTION_MODE_THIN:
    return Selection::selThin;
  default:
    return Selection::selStream;
  }
}

long ModeFromSelType(Selection::selTypes type) {
  switch (type) {
  case Selection::selRectangle:
    return GTK_JARNEL_SELECTION_MODE_RECTANGLE;
  case Selection::selLines:
    return GTK_JARNEL_SELECTION_MODE_LINES;
  case Selection::selThin:
    return GTK_JARNEL_SELECTION_MODE_THIN;
  default:
    return GTK_JARNEL_SELECTION_MODE_STREAM;
  }
}

char *CharPtr(long lParam) {
  return reinterpret_cast<char *>(lParam);
}

const char *ConstCharPtr(long lParam) {
  return reinterpret_cast<const char *>(lParam);
}

} // namespace

long Editor::WndProc(unsigned int iMessage, unsigned long wParam, long lParam) {
  if (recordingMacro)
    NotifyMacroRecord(iMessage, wParam, lParam);
  const int wInt = static_cast<int>(wParam);
  const int lInt = static_cast<int>(lParam);

  switch (iMessage) {
  // ---- Text and content ----
  case msgAddText: {
    if (lParam == 0)
      return 0;
    const int lengthInserted = static_cast<int>(wParam);
    if (pdoc->InsertString(selection.MainCaret(), ConstCharPtr(lParam), lengthInserted))
      SetEmptySelection(selection.MainCaret() + lengthInserted);
    return 0;
  }
  case msgAddStyledText:
    if (lParam)
      AddStyledText(ConstCharPtr(lParam), wInt);
    return 0;
  case msgInsertText: {
    if (lParam == 0)
      return 0;
    int insertPos = wInt;
    if (wInt == -1)
      insertPos = selection.MainCaret();
    int newCurrent = selection.MainCaret();
    const int lengthText = static_cast<int>(std::strlen(ConstCharPtr(lParam)));
    if (newCurrent > insertPos)
      newCurrent += lengthText;
    pdoc->InsertCString(insertPos, ConstCharPtr(lParam));
    SetEmptySelection(newCurrent);
    return 0;
  }
  case msgClearAll:
    ClearAll();
    return 0;
  case msgClearDocumentStyle:
    ClearDocumentStyle();
    return 0;
  case msgGetLength:
  case msgGetTextLength:
    return pdoc->Length();
  case msgGetCharAt:
    if (wInt < 0 || wInt >= pdoc->Length())
      return 0;
    return static_cast<signed char>(pdoc->CharAt(wInt));
  case msgGetStyleAt:
    if (wInt < 0 || wInt >= pdoc->Length())
      return 0;
    return static_cast<signed char>(pdoc->StyleAt(wInt));
  case msgGetCurLine: {
    const int lineCurrentPos = pdoc->LineFromPosition(selection.MainCaret());
    const int lineStart = pdoc->LineStart(lineCurrentPos);
    const int lineEnd = pdoc->LineStart(lineCurrentPos + 1);
    if (lParam == 0)
      return 1 + lineEnd - lineStart;
    // A buffer needs room for at least the NUL.
    if (wInt <= 0)
      return 0;
    char *ptr = CharPtr(lParam);
    int iPlace = 0;
    for (int iChar = lineStart; iChar < lineEnd && iPlace < wInt - 1; iChar++)
      ptr[iPlace++] = pdoc->CharAt(iChar);
    ptr[iPlace] = '\0';
    return selection.MainCaret() - lineStart;
  }
  case msgGetLine: {
    // Lines outside the document are empty; the last line plus one would
    // overflow for the largest line number.
    if (wInt < 0 || wInt >= pdoc->LinesTotal())
      return 0;
    const int lineStart = pdoc->LineStart(wInt);
    const int lineEnd = pdoc->LineStart(wInt + 1);
    if (lParam == 0)
      return lineEnd - lineStart;
    char *ptr = CharPtr(lParam);
    pdoc->GetCharRange(ptr, lineStart, lineEnd - lineStart);
    return lineEnd - lineStart;
  }
  case msgGetLineCount:
    return pdoc->LinesTotal() == 0 ? 1 : pdoc->LinesTotal();
  case msgGetSelText: {
    SelectionText selectedText;
    CopySelectionRange(&selectedText);
    const int copied = selectedText.len > 0 ? selectedText.len - 1 : 0;
    if (lParam == 0)
      return copied == 0 ? 1 : copied;
    char *ptr = CharPtr(lParam);
    if (copied > 0)
      std::memcpy(ptr, selectedText.s, static_cast<size_t>(copied) + 1);
    else
      ptr[0] = '\0';
    return copied;
  }
  case msgGetTextRange: {
    if (lParam == 0)
      return 0;
    auto *tr = reinterpret_cast<TextRangeRecord *>(lParam);
    int cpMax = tr->cpMax;
    if (cpMax == -1)
      cpMax = pdoc->Length();
    const int cpMin = pdoc->ClampPositionIntoDocument(tr->cpMin);
    cpMax = pdoc->ClampPositionIntoDocument(cpMax);
    const int len = cpMax > cpMin ? cpMax - cpMin : 0;
    pdoc->GetCharRange(tr->lpstrText, cpMin, len);
    tr->lpstrText[len] = '\0';
    return len;
  }
  case msgReplaceSel: {
    if (lParam == 0)
      return 0;
    {
      UndoGroup ug(pdoc);
      ClearSelection();
      const char *replacement = ConstCharPtr(lParam);
      const int lengthInserted = static_cast<int>(std::strlen(replacement));
      pdoc->InsertString(selection.MainCaret(), replacement, lengthInserted);
      SetEmptySelection(selection.MainCaret() + lengthInserted);
    }
    return 0;
  }
  case msgSetText: {
    if (lParam == 0)
      return 0;
    UndoGroup ug(pdoc);
    pdoc->DeleteChars(0, pdoc->Length());
    SetEmptySelection(0);
    pdoc->InsertCString(0, ConstCharPtr(lParam));
    return 1;
  }
  case msgGetText: {
    if (lParam == 0)
      return pdoc->Length() + 1;
    // A size that is no positive int names no buffer to write into.
    if (wInt <= 0)
      return 0;
    char *ptr = CharPtr(lParam);
    const int count = wInt - 1;
    for (int iChar = 0; iChar < count; iChar++)
      ptr[iChar] = iChar < pdoc->Length() ? pdoc->CharAt(iChar) : '\0';
    ptr[count] = '\0';
    return count;
  }
  case msgAppendText:
    if (lParam)
      pdoc->InsertString(pdoc->Length(), ConstCharPtr(lParam), wInt);
    return 0;
  case msgLineLength:
    if (wInt < 0 || wInt > pdoc->LinesTotal() - 1)
      return 0;
    return pdoc->LineStart(wInt + 1) - pdoc->LineStart(wInt);
  case msgCountCharacters:
    return pdoc->CountCharacters(wInt, lInt);

  // ---- Editing, clipboard and undo ----
  case msgRedo:
    Redo();
    return 0;
  case msgSetUndoCollection:
    pdoc->SetUndoCollection(wParam != 0);
    return 0;
  case msgSetSavePoint:
    pdoc->SetSavePoint();
    return 0;
  case msgCanRedo:
    return (pdoc->CanRedo() && !pdoc->IsReadOnly()) ? 1 : 0;
  case msgGetUndoCollection:
    return pdoc->IsCollectingUndo() ? 1 : 0;
  case msgBeginUndoAction:
    pdoc->BeginUndoAction();
    return 0;
  case msgEndUndoAction:
    pdoc->EndUndoAction();
    return 0;
  case msgGetReadOnly:
    return pdoc->IsReadOnly() ? 1 : 0;
  case msgGetModify:
    return pdoc->IsSavePoint() ? 0 : 1;
  case msgSetReadOnly:
    pdoc->SetReadOnly(wParam != 0);
    return 1;
  case msgCanPaste:
    return CanPaste() ? 1 : 0;
  case msgCanUndo:
    return (pdoc->CanUndo() && !pdoc->IsReadOnly()) ? 1 : 0;
  case msgEmptyUndoBuffer:
    pdoc->DeleteUndoHistory();
    return 0;
  case msgUndo:
    Undo();
    SetLastXChosen();
    return 0;
  case msgCut:
    Cut();
    SetLastXChosen();
    return 0;
  case msgCopy:
    Copy();
    return 0;
  case msgPaste:
    Paste();
    if (caretSticky == GTK_JARNEL_CARET_STICKY_OFF || caretSticky == GTK_JARNEL_CARET_STICKY_WHITESPACE)
      SetLastXChosen();
    return 0;
  case msgClear:
    Clear();
    SetLastXChosen();
    return 0;
  case msgCopyRange:
    CopyRangeToClipboard(wInt, lInt);
    return 0;
  case msgCopyText:
    CopyText(wInt, ConstCharPtr(lParam));
    return 0;
  case msgCopyAllowLine:
    CopyAllowLine();
    return 0;
  case msgSetPasteConvertEndings:
    pasteConvertEndings = wParam != 0;
    return 0;
  case msgGetPasteConvertEndings:
    return pasteConvertEndings ? 1 : 0;
  case msgAddUndoAction:
    pdoc->AddUndoAction(wInt, (lParam & 1) != 0);
    return 0;

  // ---- Line data and indentation ----
  case msgSetTabWidth:
    if (wInt > 0) {
      pdoc->tabWidth = wInt;
      if (pdoc->indentWidth == 0)
        pdoc->indentSize = wInt;
    }
    InvalidateStyleData();
    return 0;
  case msgGetTabWidth:
    return pdoc->tabWidth;
  case msgSetIndent:
    pdoc->indentWidth = wInt;
    pdoc->indentSize = wInt != 0 ? wInt : pdoc->tabWidth;
    InvalidateStyleData();
    return 0;
  case msgGetIndent:
    return pdoc->indentWidth;
  case msgSetUseTabs:
    pdoc->useTabs = wParam != 0;
    InvalidateStyleData();
    return 0;
  case msgGetUseTabs:
    return pdoc->useTabs ? 1 : 0;
  case msgSetLineIndentation:
    pdoc->SetLineIndentation(wInt, lInt);
    return 0;
  case msgGetLineIndentation:
    return pdoc->GetLineIndentation(wInt);
  case msgGetLineIndentPosition:
    return pdoc->GetLineIndentPosition(wInt);
  case msgGetColumn:
    return pdoc->GetColumn(wInt);
  case msgFindColumn:
    return pdoc->FindColumn(wInt, lInt);
  case msgSetTabIndents:
    pdoc->tabIndents = wParam != 0;
    return 0;
  case msgGetTabIndents:
    return pdoc->tabIndents ? 1 : 0;
  case msgSetBackspaceUnindents:
    pdoc->backspaceUnindents = wParam != 0;
    return 0;
  case msgGetBackspaceUnindents:
    return pdoc->backspaceUnindents ? 1 : 0;
  case msgGetLineEndPosition:
    return pdoc->LineEnd(wInt);
  case msgLineFromPosition:
    if (wInt < 0)
      return 0;
    return pdoc->LineFromPosition(wInt);
  case msgPositionFromLine: {
    int line = wInt;
    if (line < 0)
      line = pdoc->LineFromPosition(selection.RangeMain().Start().Position());
    if (line == 0)
      return 0;
    if (line > pdoc->LinesTotal())
      return -1;
    return pdoc->LineStart(line);
  }
  case msgWordStartPosition:
    return pdoc->ExtendWordSelect(wInt, -1, lParam != 0);
  case msgWordEndPosition:
    return pdoc->ExtendWordSelect(wInt, 1, lParam != 0);
  // The ends are answered first, so that stepping from the smallest or
  // largest position cannot wrap round to the other end.
  case msgPositionBefore:
    if (wInt <= 0)
      return 0;
    return pdoc->MovePositionOutsideChar(wInt - 1, -1, true);
  case msgPositionAfter:
    if (wInt >= pdoc->Length())
      return pdoc->Length();
    return pdoc->MovePositionOutsideChar(wInt + 1, 1, true);

  // ---- Documents, line ends, switches ----
  case msgConvertEOLs:
    pdoc->ConvertLineEnds(wInt);
    SetSelection(selection.RangeMain().caret, selection.RangeMain().anchor);
    return 0;
  case msgGetEOLMode:
    return pdoc->eolMode;
  case msgSetEOLMode:
    pdoc->eolMode = wInt;
    return 0;
  case msgSetCodePage:
    if (ValidCodePage(wInt)) {
      pdoc->codePage = wInt;
      InvalidateStyleData();
    }
    return 0;
  case msgGetCodePage:
    return pdoc->CodePage();
  case msgGetDocPointer:
    return reinterpret_cast<long>(pdoc);
  case msgSetDocPointer:
    CancelModes();
    SetDocPointer(reinterpret_cast<Document *>(lParam));
    return 0;
  case msgSetModEventMask:
    modEventMask = wInt;
    return 0;
  case msgGetModEventMask:
    return modEventMask;
  case msgCreateDocument: {
    Document *doc = new Document();
    doc->AddRef();
    return reinterpret_cast<long>(doc);
  }
  case msgAddRefDocument:
    if (lParam)
      reinterpret_cast<Document *>(lParam)->AddRef();
    return 0;
  case msgReleaseDocument:
    if (lParam)
      reinterpret_cast<Document *>(lParam)->Release();
    return 0;

  // ---- Styling bytes and line data ----
  case msgGetStyledText: {
    if (lParam == 0)
      return 0;
    auto *tr = reinterpret_cast<TextRangeRecord *>(lParam);
    int iPlace = 0;
    for (int iChar = tr->cpMin; iChar < tr->cpMax; iChar++) {
      tr->lpstrText[iPlace++] = pdoc->CharAt(iChar);
      tr->lpstrText[iPlace++] = pdoc->StyleAt(iChar);
    }
    tr->lpstrText[iPlace] = '\0';
    tr->lpstrText[iPlace + 1] = '\0';
    return iPlace;
  }
  case msgGetEndStyled:
    return pdoc->GetEndStyled();
  case msgStartStyling:
    pdoc->StartStyling(wInt, static_cast<char>(lParam));
    return 0;
  case msgSetStyling:
    pdoc->SetStyleFor(wInt, static_cast<char>(lParam));
    return 0;
  case msgSetStylingEx:
    if (lParam)
      pdoc->SetStyles(wInt, ConstCharPtr(lParam));
    return 0;
  case msgSetStyleBits:
    if (wInt >= 0 && wInt <= 8) {
      vs.EnsureStyle((1u << wInt) - 1);
      pdoc->SetStylingBits(wInt);
    }
    return 0;
  case msgGetStyleBits:
    return pdoc->styleBits;
  case msgSetLineState:
    return pdoc->SetLineState(wInt, lInt);
  case msgGetLineState:
    return pdoc->GetLineState(wInt);
  case msgGetMaxLineState:
    return pdoc->GetMaxLineState();
  case msgSetWordChars:
    pdoc->SetDefaultCharClasses(false);
    if (lParam)
      pdoc->SetCharClasses(reinterpret_cast<const unsigned char *>(lParam), CharClassify::classWord);
    return 0;
  case msgSetWhitespaceChars:
    if (lParam)
      pdoc->SetCharClasses(reinterpret_cast<const unsigned char *>(lParam), CharClassify::classSpace);
    return 0;
  case msgSetCharsDefault:
    pdoc->SetDefaultCharClasses(true);
    return 0;
  case msgBraceMatch:
    return pdoc->BraceMatch(wInt, lInt);
  case msgChangeLexerState:
    pdoc->ChangeLexerState(wInt, lInt);
    return 0;
  case msgGetCharacterPointer:
    return reinterpret_cast<long>(pdoc->BufferPointer());
  case msgAllocate:
    pdoc->Allocate(wInt);
    return 0;
  case msgSetLengthForEncode:
    lengthForEncode = wInt;
    return 0;
  case msgSetStatus:
    status = wInt;
    return 0;
  case msgGetStatus:
    return status;
  case msgSetCtrlID:
    SetCtrlID(wInt);
    return 0;
  case msgGetCtrlID:
    return GetCtrlID();
  case msgSetRenderTech:
    return 0;
  case msgGetRenderTech:
    return drawingTechnology;
  case msgGetTag:
    return GetTag(reinterpret_cast<char *>(lParam), wInt);
  case msgCreateDocumentLoader: {
    Document *doc = new Document();
    doc->AddRef();
    doc->Allocate(wInt);
    doc->SetUndoCollection(false);
    return reinterpret_cast<long>(static_cast<ILoader *>(doc));
  }
  case msgStartRecord:
    recordingMacro = true;
    return 0;
  case msgStopRecord:
    recordingMacro = false;
    return 0;

  // ---- Coordinates ----
  case msgPositionFromPoint:
  case msgPositionFromPointClose:
  case msgCharPositionFromPoint:
  case msgCharPositionFromPointClose: {
    const Point pt(static_cast<XYPOSITION>(wInt), static_cast<XYPOSITION>(lInt));
    const bool close = iMessage == msgPositionFromPointClose || iMessage == msgCharPositionFromPointClose;
    const bool byCharacter = iMessage == msgCharPositionFromPoint || iMessage == msgCharPositionFromPointClose;
    return PositionFromLocation(pt, close, byCharacter);
  }
  case msgPointXFromPosition:
    if (lInt < 0)
      return 0;
    return static_cast<long>(LocationFromPosition(lInt).x);
  case msgPointYFromPosition:
    if (lInt < 0)
      return 0;
    return static_cast<long>(LocationFromPosition(lInt).y);

  case msgTextWidth:
    return TextWidth(wInt, ConstCharPtr(lParam));
  case msgChooseCaretX:
    SetLastXChosen();
    return 0;

  // ---- Selection and caret ----
  case msgSelectAll:
    SelectAll();
    return 0;
  case msgGotoLine:
    GoToLine(wInt);
    return 0;
  case msgGotoPos:
    SetEmptySelection(wInt);
    EnsureCaretVisible();
    return 0;
  case msgSetCurrentPos:
    if (selection.IsRectangular())
      SetSelection(SelectionPosition(wInt));
    else
      SetSelection(SelectionPosition(wInt), selection.RangeMain().anchor);
    return 0;
  case msgSetSelectionStart:
    SetSelection(SelectionPosition(std::max(selection.MainCaret(), wInt)), SelectionPosition(wInt));
    return 0;
  case msgGetSelectionStart:
    return selection.LimitsForRectangularElseMain().start.Position();
  case msgSetSelectionEnd:
    SetSelection(SelectionPosition(wInt), SelectionPosition(std::min(selection.MainAnchor(), wInt)));
    return 0;
  case msgGetSelectionEnd:
    return selection.LimitsForRectangularElseMain().end.Position();
  case msgSetEmptySelection:
    SetEmptySelection(wInt);
    return 0;
  case msgSetCursor:
    cursorOverride = wInt;
    DisplayCursor(Window::cursorText);
    return 0;
  case msgGetCursor:
    return cursorOverride;
  case msgSetOvertype:
    overtype = wParam != 0;
    return 0;
  case msgGetOvertype:
    return overtype ? 1 : 0;
  case msgSetSelectionMode: {
    const Selection::selTypes type = SelTypeFromMode(wParam);
    selection.SetMoveExtends(!(selection.MoveExtends() && selection.selType == type));
    selection.selType = type;
    if (type == Selection::selRectangle || type == Selection::selThin)
      selection.Rectangular() = selection.RangeMain();
    SetSelection(selection.RangeMain().caret, selection.RangeMain().anchor);
    InvalidateSelection(selection.RangeMain(), true);
    return ModeFromSelType(selection.selType);
  }
  case msgGetSelectionMode:
    return ModeFromSelType(selection.selType);
  case msgSetCaretSticky:
    if (wInt >= GTK_JARNEL_CARET_STICKY_OFF && wInt <= GTK_JARNEL_CARET_STICKY_WHITESPACE)
      caretSticky = wInt;
    return 0;
  case msgGetCaretSticky:
    return caretSticky;
  case msgSetMultipleSelection:
    multipleSelection = wParam != 0;
    InvalidateCaret();
    return 0;
  case msgGetMultipleSelection:
    return multipleSelection ? 1 : 0;
  case msgSetAdditionalSelectionTyping:
    additionalSelectionTyping = wParam != 0;
    InvalidateCaret();
    return 0;
  case msgGetAdditionalSelectionTyping:
    return additionalSelectionTyping ? 1 : 0;
  case msgSetMultiPaste:
    multiPasteMode = wInt;
    return 0;
  case msgGetMultiPaste:
    return multiPasteMode;
  case msgSetVirtualSpaceOptions:
    virtualSpaceOptions = wInt;
    return 0;
  case msgGetVirtualSpaceOptions:
    return virtualSpaceOptions;
  case msgGetSelections:
    return static_cast<long>(selection.Count());
  case msgGetMainSelection:
    return static_cast<long>(selection.Main());
  case msgGetSelectionNCaret:
    return wParam < selection.Count() ? selection.Range(wParam).caret.Position() : -1;
  case msgGetSelectionNAnchor:
    return wParam < selection.Count() ? selection.Range(wParam).anchor.Position() : -1;
  case msgGetSelectionNStart:
    return wParam < selection.Count() ? selection.Range(wParam).Start().Position() : -1;
  case msgGetSelectionNEnd:
    return wParam < selection.Count() ? selection.Range(wParam).End().Position() : -1;
  case msgGetSelectionNCaretVirtualSpace:
    return wParam < selection.Count() ? selection.Range(wParam).caret.VirtualSpace() : 0;
  case msgSetSelectionNCaretVirtualSpace:
  case msgSetSelectionNAnchorVirtualSpace:
    if (wParam < selection.Count() && lInt >= 0 && lInt < 800000 &&
        pdoc->IsLineEndPosition(iMessage == msgSetSelectionNCaretVirtualSpace
                                    ? selection.Range(wParam).caret.Position()
                                    : selection.Range(wParam).anchor.Position())) {
      if (iMessage == msgSetSelectionNCaretVirtualSpace)
        selection.Range(wParam).caret.SetVirtualSpace(lInt);
      else
        selection.Range(wParam).anchor.SetVirtualSpace(lInt);
    }
    return 0;
  case msgSetRectangularSelectionCaret:
  case msgSetRectangularSelectionAnchor: {
    if (!selection.IsRectangular())
      selection.Clear();
    selection.selType = Selection::selRectangle;
    const SelectionPosition sp = ClampPositionIntoDocument(SelectionPosition(wInt));
    if (iMessage == msgSetRectangularSelectionCaret)
      selection.Rectangular().caret = sp;
    else
      selection.Rectangular().anchor = sp;
    SetRectangularRange();
    return 0;
  }
  case msgGetRectangularSelectionCaret:
    return selection.IsRectangular() ? selection.Rectangular().caret.Position() : selection.MainCaret();
  case msgGetRectangularSelectionAnchor:
    return selection.IsRectangular() ? selection.Rectangular().anchor.Position() : selection.MainAnchor();

  // ---- Editing commands ----
  case msgMoveSelectedLinesUp:
    MoveSelectedLines(-1);
    return 0;
  case msgMoveSelectedLinesDown:
    MoveSelectedLines(1);
    return 0;

  // ---- Wrapping and printing ----
  case GTK_JARNEL_MSG_SETWRAPMODE:
    wrapMode = (wInt == JARNEL_WRAP_WORD || wInt == JARNEL_WRAP_CHAR) ? wInt : JARNEL_WRAP_NONE;
    pendingUpdateFlags |= GTK_JARNEL_UPDATE_H_SCROLL;
    xOffset = 0;
    NeedWrapping();
    InvalidateStyleData();
    Redraw();
    ReconfigureScrollBars();
    return 0;
  case GTK_JARNEL_MSG_GETWRAPMODE:
    return wrapMode;
  case GTK_JARNEL_MSG_WRAPCOUNT:
    return WrapCount(wInt);
  case GTK_JARNEL_MSG_LINESSPLIT:
    LinesSplit(wInt);
    return 0;
  case GTK_JARNEL_MSG_SETPRINTMAGNIFICATION:
    printMagnification = wInt;
    return 0;
  case GTK_JARNEL_MSG_GETPRINTMAGNIFICATION:
    return printMagnification;
  case GTK_JARNEL_MSG_SETPRINTCOLOURMODE:
    printColourMode = wInt;
    return 0;
  case GTK_JARNEL_MSG_GETPRINTCOLOURMODE:
    return printColourMode;
  case GTK_JARNEL_MSG_SETPRINTWRAPMODE:
    printWrapMode = wInt == JARNEL_WRAP_WORD ? JARNEL_WRAP_WORD : JARNEL_WRAP_NONE;
    return 0;
  case GTK_JARNEL_MSG_GETPRINTWRAPMODE:
    return printWrapMode;
  case GTK_JARNEL_MSG_FORMATRANGE:
    return FormatRange(wParam != 0, reinterpret_cast<void *>(lParam));

  default: {
    long result = 0;
    if (ViewMessage(iMessage, wParam, lParam, &result))
      return result;
    if (CaretMessage(iMessage, wParam, lParam, &result))
      return result;
    return DefWndProc(iMessage, wParam, lParam);
  }
  }
}
