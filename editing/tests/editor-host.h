// A headless editor host: every platform slot records its calls, the
// clipboard is a string, and messages are sent by number.
#ifndef JARNEL_EDITOR_HOST_H
#define JARNEL_EDITOR_HOST_H

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "Editor.h"
#include "Window.h"
#include "test-surface.h"

// The calls a host recorded, and look-ups over them.
using Calls = std::vector<std::string>;

// Compares whole records, so "SetIdle" does not find "SetIdle on"; records that carry arguments
// need the full text or Starting.
inline bool Has(const Calls &calls, const std::string &call) {
  return std::find(calls.begin(), calls.end(), call) != calls.end();
}

// The calls that start with prefix.
inline Calls Starting(const Calls &calls, const std::string &prefix) {
  Calls matching;
  // rfind from index 0 can match only at index 0, which makes it a prefix test. Matches keep their
  // recorded order, and an empty prefix selects every call.
  for (const std::string &call : calls)
    if (call.rfind(prefix, 0) == 0)
      matching.push_back(call);
  return matching;
}

// One headless window: what was done to it, its client area, and the editor
// that receives the messages sent to it.
struct RecordedWindow {
  std::vector<std::string> calls;
  // Serves as the window's position too: the position setters overwrite it and GetPosition returns
  // it.
  PRectangle client = PRectangle(0, 0, 400, 150);
  // While this is null, messages sent to the window are answered with 0 and go nowhere.
  Editor *receiver = nullptr;
};

// Casting drops the fraction, so a left edge of 10.7 reads "10"; expected strings need whole
// numbers in the order left, top, right, bottom.
inline std::string RectText(PRectangle rc) {
  return std::to_string(static_cast<int>(rc.left)) + " " + std::to_string(static_cast<int>(rc.top)) + " " +
         std::to_string(static_cast<int>(rc.right)) + " " + std::to_string(static_cast<int>(rc.bottom));
}

// Window operations whose window ids point at RecordedWindow records.
class RecordingWindowOperations : public WindowOperations {
  // The cast is unchecked: every window id that reaches these operations must be the address of a
  // live RecordedWindow, so no null or foreign id may be passed.
  static RecordedWindow &Of(WindowID wid) { return *static_cast<RecordedWindow *>(wid); }
  // Delivery is passed in as a function pointer because HeadlessEditor is defined further down and
  // its Send cannot be called from here.
  long (*send)(Editor *, unsigned int, unsigned long, long);

public:
  explicit RecordingWindowOperations(long (*send_)(Editor *, unsigned int, unsigned long, long)) : send(send_) {}
  void Destroy(WindowID wid) override { Of(wid).calls.emplace_back("Destroy"); }
  bool HasFocus(WindowID) override { return false; }
  PRectangle GetPosition(WindowID wid) override { return Of(wid).client; }
  // Moves change the client area but leave no record in calls, so tests check them through
  // GetPosition or client.
  void SetPosition(WindowID wid, PRectangle rc) override { Of(wid).client = rc; }
  // The rectangle is stored as given; the window it is relative to is ignored.
  void SetPositionRelative(WindowID wid, PRectangle rc, WindowID) override { Of(wid).client = rc; }
  void Show(WindowID wid, bool show) override { Of(wid).calls.push_back(show ? "Show" : "Hide"); }
  void InvalidateAll(WindowID wid) override { Of(wid).calls.emplace_back("InvalidateAll"); }
  void InvalidateRectangle(WindowID wid, PRectangle rc) override {
    Of(wid).calls.push_back("InvalidateRectangle " + RectText(rc));
  }
  void SetCursor(WindowID wid, int cursor) override { Of(wid).calls.push_back("SetCursor " + std::to_string(cursor)); }
  void SetTitle(WindowID wid, const char *s) override { Of(wid).calls.push_back(std::string("SetTitle ") + s); }
  PRectangle GetMonitorRect(WindowID, Point) override { return PRectangle(0, 0, 1024, 768); }
  // Lets one window send a message to the editor behind another, found through the window's
  // receiver.
  long SendJarnel(WindowID wid, unsigned int message, unsigned long wParam, long lParam) override {
    Editor *receiver = Of(wid).receiver;
    return receiver ? send(receiver, message, wParam, lParam) : 0;
  }
};

// An Editor whose inner state is opened to tests. The platform overrides append to calls or keep
// plain values, while the public helpers forward to protected methods or write fields directly, so
// a helper that changes styles has to request the refresh itself.
class HeadlessEditor : public Editor {
public:
  std::vector<std::string> calls;
  std::vector<ZoqNotification> notifications;
  std::string clipboard;
  bool clipboardRectangular = false;
  bool clipboardLine = false;
  bool capture = false;
  RecordedWindow window;

  // Measures with the fixed-metrics test surface: 8 pixels a character;
  // the main window records what is done to it.
  HeadlessEditor() {
    TestSurface::Install();
    // One static object serves every host, which works because it holds no editor: the target
    // arrives as an argument. Being static, it also outlives each editor. The lambda captures
    // nothing, so it converts to the plain function pointer that the constructor takes.
    static RecordingWindowOperations operations(
        [](Editor *editor, unsigned int message, unsigned long wParam, long lParam) {
          // The downcast relies on receiver being set to a HeadlessEditor, as the constructor does
          // below.
          return static_cast<HeadlessEditor *>(editor)->Send(message, wParam, lParam);
        });
    Window::SetOperations(&operations);
    window.receiver = this;
    mainWindow = &window;
    // During construction this resolves to the override in this class, even when the object is of
    // a derived type. It leaves "Initialise" in calls.
    Initialise();
  }

  long Send(unsigned int message, unsigned long wParam = 0, long lParam = 0) {
    return WndProc(message, wParam, lParam);
  }
  // Carries the pointer in lParam, so long must be wide enough for a pointer. Because of this
  // overload a literal 0 as third argument is ambiguous; callers write 0L to choose the numeric
  // one.
  long Send(unsigned int message, unsigned long wParam, const char *text) {
    return WndProc(message, wParam, reinterpret_cast<long>(text));
  }
  std::string Text() {
    const long length = Send(msgGetLength);
    // One byte more than the length, since msgGetText counts and writes a terminator. For "ab" it
    // asks for 3 bytes, and the resize below drops the last one.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    Send(msgGetText, static_cast<unsigned long>(length) + 1, reinterpret_cast<long>(text.data()));
    text.resize(static_cast<size_t>(length));
    return text;
  }
  void SetText(const char *text) {
    Send(msgSetText, 0, text);
    // Emptying the undo history makes the new text the starting point, so a later msgUndo cannot
    // go back to what was there before.
    Send(msgEmptyUndoBuffer);
  }
  // Covers all notifications since the list was last cleared, in order; clear notifications first
  // to look at one action alone.
  std::vector<int> CharsAdded() const {
    std::vector<int> chars;
    for (const ZoqNotification &zn : notifications)
      if (zn.code == notifyCharAdded)
        chars.push_back(zn.character);
    return chars;
  }
  // Fetch this again after msgSetDocPointer, which attaches another document.
  Document *Doc() { return pdoc; }
  Selection &Sel() { return selection; }
  using Editor::SubstituteMarkerIfEmpty;
  // Adds one byte at a time, so a multi-byte character arrives as separate bytes; TypeUTF hands it
  // over whole.
  void Type(const char *s) {
    for (; *s; s++)
      AddChar(*s);
  }
  void TypeUTF(const char *s, unsigned int len, bool dbcs = false) { AddCharUTF(s, len, dbcs); }
  void DropRectangular(int pos, const char *text) {
    // The length is measured up to the first zero byte, so text with embedded zeros would be cut
    // there.
    PasteRectangular(SelectionPosition(pos), text, static_cast<int>(std::string(text).size()));
  }
  void Drop(int pos, const char *text, bool moving, bool rectangular, bool dragging) {
    // Sets the drag state by hand, as no mouse is involved. DropAt runs under it, and it is reset
    // afterwards so that a later call does not find a drag in progress.
    dragDropState = dragging ? ddDragging : ddNone;
    DropAt(SelectionPosition(pos), text, moving, rectangular);
    dragDropState = ddNone;
  }
  void SelectWordsFrom(int start, int end, int anchor, int pos) {
    // WordSelection extends from these three fields, so they must be set before the call: the word
    // first selected and the position where that selection began.
    wordSelectionStart = start;
    wordSelectionEnd = end;
    originalAnchor = anchor;
    WordSelection(pos);
  }
  // Makes style protected (not changeable) and refreshes the view style.
  void ProtectStyle(int style) {
    // The style must exist before it is indexed on the next line.
    vs.EnsureStyle(static_cast<size_t>(style));
    vs.styles[style].changeable = false;
    InvalidateStyleData();
    RefreshStyleData();
  }
  void SelectLines(int current, int anchor, bool wholeLine) { LineSelection(current, anchor, wholeLine); }
  void ChangeCase(int caseMapping) { ChangeCaseOfSelection(caseMapping); }
  // Object-model state that the tests look at.
  void Finish() { Finalise(); }
  // Only stores the mode; wrapping is requested separately through MarkForWrapping.
  void SetWrapMode(int mode) { wrapMode = mode; }
  void MarkForWrapping(int start, int end) { NeedWrapping(start, end); }
  std::pair<int, int> WrapPending() const { return {wrapPendingStart, wrapPendingEnd}; }
  void Queue(int upTo) { QueueStyling(upTo); }
  int StylingLimit() const { return pendingStyling.limitPosition; }
  void SetPaintRect(PRectangle rc) { paintRect = rc; }
  bool Contains(PRectangle rc) const { return PaintContains(rc); }
  FoldBlockHighlight &FoldHighlight() { return foldBlockHighlight; }
  // The editor takes ownership and deletes the surface, so it must come from new.
  void SetPixmapLine(Surface *surface) { pixmapLine = surface; }
  // The caller owns the returned folder and has to delete it.
  CaseFolder *NewCaseFolder() { return CaseFolderForEncoding(); }
  // Redraw and scrolling state that the tests look at and drive.
  WindowID WindowId() const { return mainWindow.GetID(); }
  const ViewStyle &View() {
    RefreshStyleData();
    return vs;
  }
  int TopLine() const { return topLine; }
  int XOffset() const { return xOffset; }
  int LineHeight() {
    RefreshStyleData();
    return static_cast<int>(vs.lineHeight);
  }
  void MoveTo(int pos, Selection::selTypes selt = Selection::noSel) { MovePositionTo(pos, selt); }
  void Scroll(int line) { ScrollTo(line); }
  void ShowCursor(Window::Cursor c) { DisplayCursor(c); }
  void MarginRedraw(int line, bool allAfter) { RedrawSelMargin(line, allAfter); }
  // Enters the painting phase without painting. A call made next may abandon the paint, which
  // PaintAbandoned then reports; the phase is not reset here.
  void SetPainting(bool wholeText) {
    paintPhase = paintPainting;
    paintingWholeText = wholeText;
  }
  bool PaintAbandoned() const { return paintPhase == paintAbandoned; }
  void SetFocus(bool focus) { hasFocus = focus; }
  void SetCaretPolicyY(int policy, int slop) {
    caretYPolicy = policy;
    caretYSlop = slop;
  }
  int LineHeightOf(int line) const { return cs.GetHeight(line); }
  ViewStyle &Style() {
    RefreshStyleData();
    return vs;
  }
  void SetBraces(int pos0, int pos1, int style) {
    braceHighlightPositions[0] = pos0;
    braceHighlightPositions[1] = pos1;
    braceHighlightStyle = style;
  }
  // Draws the indicators of the first sub-line of a line at x 0 in a line
  // rectangle at the top of the surface.
  void DrawLineIndicators(TestSurface &surface, int line, bool under) {
    RefreshStyleData();
    AutoLineLayout ll(llc, RetrieveLineLayout(line));
    // The layout must be filled before DrawIndicators, because numCharsInLine is read from it as
    // the end of the range.
    LayOut(&surface, line, ll);
    const PRectangle rcLine(0, 0, 400, static_cast<XYPOSITION>(vs.lineHeight));
    DrawIndicators(&surface, vs, line, 0, rcLine, ll, 0, ll->numCharsInLine, under);
  }
  // Paints area (the whole client area when empty) straight into surface,
  // as the widget's draw handler does, without the line buffer.
  void PaintInto(TestSurface &surface, PRectangle area = PRectangle(), bool wholeText = true, bool buffered = false) {
    if (area.Empty())
      area = GetClientRectangle();
    bufferedDraw = buffered;
    // The phase, area and whole-text flag must be in place before Paint runs. Resetting the phase
    // afterwards also wipes out an abandoned state, so PaintAbandoned is false once this returns.
    paintPhase = paintPainting;
    paintRect = area;
    paintingWholeText = wholeText;
    Paint(&surface, area);
    paintPhase = paintNone;
  }
  void SetCaretOn(bool on) {
    // Both flags are set together, so the caret state follows the argument without any timer tick.
    caretBlink.active = on;
    caretBlink.on = on;
  }
  void SetMarginType(int margin, int type, int width) {
    vs.ms[margin].style = type;
    vs.ms[margin].width = width;
    InvalidateStyleData();
    RefreshStyleData();
  }
  void ScrollHorizontally(int x) { HorizontalScrollTo(x); }
  void HideLines(int start, int end) { cs.SetVisible(start, end, false); }
  int PendingUpdates() const { return pendingUpdateFlags; }
  void ClearPendingUpdates() { pendingUpdateFlags = 0; }
  void SetWrapVisual(int flags, int location) {
    wrapVisualFlags = flags;
    wrapVisualFlagsLocation = location;
    // Writing the fields directly triggers nothing, so both the wrapping and the style data are
    // marked stale here.
    NeedWrapping();
    InvalidateStyleData();
  }
  long Print(bool draw, void *record) { return FormatRange(draw, record); }
  int WrapWidth() const { return wrapWidth; }
  int Target(bool end) const { return end ? targetEnd : targetStart; }
  void SetTarget(int start, int end) {
    targetStart = start;
    targetEnd = end;
  }
  void SetMargin(int margin, int width, int mask) {
    vs.ms[margin].width = width;
    vs.ms[margin].mask = mask;
    InvalidateStyleData();
    RefreshStyleData();
  }

protected:
  void Initialise() override { calls.emplace_back("Initialise"); }
  void Copy() override {
    SelectionText st;
    CopySelectionRange(&st);
    CopyToClipboard(st);
  }
  void Paste() override {
    calls.emplace_back("Paste");
    // The group joins the clearing and the insertion, so one undo restores the replaced selection.
    UndoGroup ug(pdoc);
    if (clipboardRectangular) {
      ClearSelection();
      // The position is read after ClearSelection, since removing the selected text can move it.
      PasteRectangular(selection.RangeMain().Start(), clipboard.data(), static_cast<int>(clipboard.size()));
    } else {
      // With mode 1 the flag extends the clearing to every selection; otherwise only the main one
      // is pasted into.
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
  // The request is only recorded; no idle work is run from here.
  bool SetIdle(bool on) override {
    calls.push_back(std::string("SetIdle ") + (on ? "on" : "off"));
    return false;
  }
  void SetMouseCapture(bool on) override { capture = on; }
  bool HaveMouseCapture() override { return capture; }
  void NotifyChange() override { calls.emplace_back("NotifyChange"); }
  void NotifyParent(ZoqNotification zn) override {
    // Recording comes before the hook, so the hook finds its own notification in the list. It is
    // handed the parameter and not the list element, so it stays valid if the hook causes further
    // notifications and the vector grows.
    notifications.push_back(zn);
    if (onNotify)
      onNotify(*this, zn);
  }

public:
  // Run for each notification, after it is recorded.
  void (*onNotify)(HeadlessEditor &, const ZoqNotification &) = nullptr;

protected:
  void CopyToClipboard(const SelectionText &st) override {
    // len counts the terminator: "hello" has 6 and stores 5 bytes. The test for 0 keeps len - 1
    // from becoming a huge size.
    clipboard.assign(st.s ? st.s : "", st.len > 0 ? static_cast<size_t>(st.len - 1) : 0);
    clipboardRectangular = st.rectangular;
    clipboardLine = st.lineCopy;
  }
  void ScrollText(int linesToMove) override { calls.push_back("ScrollText " + std::to_string(linesToMove)); }
  // Messages the editor does not handle end here, which lets tests recognise them by number.
  long DefWndProc(unsigned int message, unsigned long, long) override {
    calls.push_back("DefWndProc " + std::to_string(message));
    return 0;
  }
};

#endif
