// A headless editor host: every platform slot records its calls, the
// clipboard is a string, and messages are sent by number.
#ifndef JARNEL_EDITOR_HOST_H
#define JARNEL_EDITOR_HOST_H

#include <string>
#include <utility>
#include <vector>

#include "Editor.h"
#include "test-surface.h"

class HeadlessEditor : public Editor {
public:
  std::vector<std::string> calls;
  std::vector<ZoqNotification> notifications;
  std::string clipboard;
  bool clipboardRectangular = false;
  bool clipboardLine = false;
  bool capture = false;

  // Measures with the fixed-metrics test surface: 8 pixels a character.
  HeadlessEditor() {
    TestSurface::Install();
    Initialise();
  }

  long Send(unsigned int message, unsigned long wParam = 0, long lParam = 0) {
    return WndProc(message, wParam, lParam);
  }
  long Send(unsigned int message, unsigned long wParam, const char *text) {
    return WndProc(message, wParam, reinterpret_cast<long>(text));
  }
  std::string Text() {
    const long length = Send(msgGetLength);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    Send(msgGetText, static_cast<unsigned long>(length) + 1, reinterpret_cast<long>(text.data()));
    text.resize(static_cast<size_t>(length));
    return text;
  }
  void SetText(const char *text) {
    Send(msgSetText, 0, text);
    Send(msgEmptyUndoBuffer);
  }
  std::vector<int> CharsAdded() const {
    std::vector<int> chars;
    for (const ZoqNotification &zn : notifications)
      if (zn.code == notifyCharAdded)
        chars.push_back(zn.ch);
    return chars;
  }
  Document *Doc() { return pdoc; }
  Selection &Sel() { return selection; }
  void Type(const char *s) {
    for (; *s; s++)
      AddChar(*s);
  }
  void TypeUTF(const char *s, unsigned int len, bool dbcs = false) { AddCharUTF(s, len, dbcs); }
  void DropRectangular(int pos, const char *text) {
    PasteRectangular(SelectionPosition(pos), text, static_cast<int>(std::string(text).size()));
  }
  void Drop(int pos, const char *text, bool moving, bool rectangular, bool dragging) {
    dragDropState = dragging ? ddDragging : ddNone;
    DropAt(SelectionPosition(pos), text, moving, rectangular);
    dragDropState = ddNone;
  }
  void SelectWordsFrom(int start, int end, int anchor, int pos) {
    wordSelectionStart = start;
    wordSelectionEnd = end;
    originalAnchor = anchor;
    WordSelection(pos);
  }
  // Makes style protected (not changeable) and refreshes the view style.
  void ProtectStyle(int style) {
    vs.EnsureStyle(static_cast<size_t>(style));
    vs.styles[style].changeable = false;
    InvalidateStyleData();
    RefreshStyleData();
  }
  void SelectLines(int current, int anchor, bool wholeLine) { LineSelection(current, anchor, wholeLine); }
  void ChangeCase(int caseMapping) { ChangeCaseOfSelection(caseMapping); }
  // Object-model state that the tests look at.
  void Finish() { Finalise(); }
  void SetWrapMode(int mode) { wrapMode = mode; }
  void MarkForWrapping(int start, int end) { NeedWrapping(start, end); }
  std::pair<int, int> WrapPending() const { return {wrapPendingStart, wrapPendingEnd}; }
  void Queue(int upTo) { QueueStyling(upTo); }
  int StylingLimit() const { return pendingStyling.limitPosition; }
  void SetPaintRect(PRectangle rc) { paintRect = rc; }
  bool Contains(PRectangle rc) const { return PaintContains(rc); }
  FoldBlockHighlight &FoldHighlight() { return foldBlockHighlight; }
  void SetPixmapLine(Surface *surface) { pixmapLine = surface; }
  CaseFolder *NewCaseFolder() { return CaseFolderForEncoding(); }

protected:
  void Initialise() override { calls.emplace_back("Initialise"); }
  void Copy() override {
    SelectionText st;
    CopySelectionRange(&st);
    CopyToClipboard(st);
  }
  void Paste() override {
    calls.emplace_back("Paste");
    UndoGroup ug(pdoc);
    if (clipboardRectangular) {
      ClearSelection();
      PasteRectangular(selection.RangeMain().Start(), clipboard.data(), static_cast<int>(clipboard.size()));
    } else {
      ClearSelection(multiPasteMode == 1);
      InsertPaste(selection.RangeMain().Start(), clipboard.data(), static_cast<int>(clipboard.size()));
    }
  }
  void ClaimSelection() override { calls.emplace_back("ClaimSelection"); }
  void SetVerticalScrollPos() override { calls.emplace_back("SetVerticalScrollPos"); }
  void SetHorizontalScrollPos() override { calls.emplace_back("SetHorizontalScrollPos"); }
  bool ModifyScrollBars(int nMax, int nPage) override {
    calls.push_back("ModifyScrollBars " + std::to_string(nMax) + " " + std::to_string(nPage));
    return false;
  }
  void SetTicking(bool on) override { calls.push_back(std::string("SetTicking ") + (on ? "on" : "off")); }
  bool SetIdle(bool on) override {
    calls.push_back(std::string("SetIdle ") + (on ? "on" : "off"));
    return false;
  }
  void SetMouseCapture(bool on) override { capture = on; }
  bool HaveMouseCapture() override { return capture; }
  void NotifyChange() override { calls.emplace_back("NotifyChange"); }
  void NotifyParent(ZoqNotification zn) override { notifications.push_back(zn); }
  void CopyToClipboard(const SelectionText &st) override {
    clipboard.assign(st.s ? st.s : "", st.len > 0 ? static_cast<size_t>(st.len - 1) : 0);
    clipboardRectangular = st.rectangular;
    clipboardLine = st.lineCopy;
  }
  long DefWndProc(unsigned int message, unsigned long, long) override {
    calls.push_back("DefWndProc " + std::to_string(message));
    return 0;
  }
};

#endif
