// The editor: view and controller of one document.  It owns the selection
// and the view settings, turns messages into document edits and reports to
// its host through notification records.  Platform-dependent operations are
// virtual slots filled by the widget that derives from it.
#ifndef JARNEL_EDITOR_H
#define JARNEL_EDITOR_H

#include <memory>
#include <string>

#include "ContractionState.h"
#include "LayoutLine.h"
#include "PositionCache.h"
#include "Document.h"
#include "Selection.h"
#include "ViewStyle.h"
#include "Window.h"
#include "ZoqNotification.h"

// The notification record delivered to the host is ZoqNotification.

// Text exchanged with the clipboard, the primary selection and drag and drop.
class SelectionText {
public:
  char *s = nullptr;
  int len = 0; // bytes including the terminating NUL
  bool rectangular = false;
  bool lineCopy = false;
  int codePage = 0;
  int characterSet = 0;

  SelectionText() = default;
  SelectionText(const SelectionText &) = delete;
  SelectionText &operator=(const SelectionText &) = delete;
  ~SelectionText() { Free(); }
  void Free();
  // Takes ownership of text_, which was allocated with new[].
  void Set(char *text_, int len_, int codePage_, int characterSet_, bool rectangular_, bool lineCopy_);
};

// Message numbers the editor dispatches.
enum EditorMessage : unsigned int {
  msgAddText = 2001,
  msgAddStyledText = 2002,
  msgInsertText = 2003,
  msgClearAll = 2004,
  msgClearDocumentStyle = 2005,
  msgGetLength = 2006,
  msgGetCharAt = 2007,
  msgGetCurrentPos = 2008,
  msgGetAnchor = 2009,
  msgGetStyleAt = 2010,
  msgGetStyledText = 2015,
  msgGetEndStyled = 2028,
  msgStartStyling = 2032,
  msgSetStyling = 2033,
  msgSetStylingEx = 2073,
  msgSetWordChars = 2077,
  msgSetStyleBits = 2090,
  msgGetStyleBits = 2091,
  msgSetLineState = 2092,
  msgGetLineState = 2093,
  msgGetMaxLineState = 2094,
  msgBraceMatch = 2353,
  msgSetStatus = 2382,
  msgGetStatus = 2383,
  msgSetWhitespaceChars = 2443,
  msgSetCharsDefault = 2444,
  msgAllocate = 2446,
  msgSetLengthForEncode = 2448,
  msgGetCharacterPointer = 2520,
  msgChangeLexerState = 2617,
  msgSetCtrlID = 2622,
  msgGetCtrlID = 2623,
  msgSetRenderTech = 2630,
  msgGetRenderTech = 2631,
  msgCreateDocumentLoader = 2632,
  msgStartRecord = 3001,
  msgStopRecord = 3002,
  msgRedo = 2011,
  msgSetUndoCollection = 2012,
  msgSelectAll = 2013,
  msgSetSavePoint = 2014,
  msgCanRedo = 2016,
  msgGetUndoCollection = 2019,
  msgGotoLine = 2024,
  msgGotoPos = 2025,
  msgSetAnchor = 2026,
  msgGetCurLine = 2027,
  msgPositionFromPoint = 2022,
  msgPositionFromPointClose = 2023,
  msgPointXFromPosition = 2164,
  msgPointYFromPosition = 2165,
  msgTextWidth = 2276,
  msgChooseCaretX = 2399,
  msgCharPositionFromPoint = 2561,
  msgCharPositionFromPointClose = 2562,
  msgConvertEOLs = 2029,
  msgGetEOLMode = 2030,
  msgSetEOLMode = 2031,
  msgSetTabWidth = 2036,
  msgSetCodePage = 2037,
  msgBeginUndoAction = 2078,
  msgEndUndoAction = 2079,
  msgGetTabWidth = 2121,
  msgSetIndent = 2122,
  msgGetIndent = 2123,
  msgSetUseTabs = 2124,
  msgGetUseTabs = 2125,
  msgSetLineIndentation = 2126,
  msgGetLineIndentation = 2127,
  msgGetLineIndentPosition = 2128,
  msgGetColumn = 2129,
  msgGetLineEndPosition = 2136,
  msgGetCodePage = 2137,
  msgGetReadOnly = 2140,
  msgSetCurrentPos = 2141,
  msgSetSelectionStart = 2142,
  msgGetSelectionStart = 2143,
  msgSetSelectionEnd = 2144,
  msgGetSelectionEnd = 2145,
  msgGetLine = 2153,
  msgGetLineCount = 2154,
  msgGetModify = 2159,
  msgSetSel = 2160,
  msgGetSelText = 2161,
  msgGetTextRange = 2162,
  msgLineFromPosition = 2166,
  msgPositionFromLine = 2167,
  msgReplaceSel = 2170,
  msgSetReadOnly = 2171,
  msgCanPaste = 2173,
  msgCanUndo = 2174,
  msgEmptyUndoBuffer = 2175,
  msgUndo = 2176,
  msgCut = 2177,
  msgCopy = 2178,
  msgPaste = 2179,
  msgClear = 2180,
  msgSetText = 2181,
  msgGetText = 2182,
  msgGetTextLength = 2183,
  msgSetOvertype = 2186,
  msgGetOvertype = 2187,
  msgSetTabIndents = 2260,
  msgGetTabIndents = 2261,
  msgSetBackspaceUnindents = 2262,
  msgGetBackspaceUnindents = 2263,
  msgWordStartPosition = 2266,
  msgWordEndPosition = 2267,
  msgAppendText = 2282,
  msgEditToggleOvertype = 2324,
  msgDeleteBack = 2326,
  msgNewLine = 2329,
  msgLineTranspose = 2339,
  msgDeleteBackNotLine = 2344,
  msgLineLength = 2350,
  msgGetDocPointer = 2357,
  msgSetDocPointer = 2358,
  msgSetModEventMask = 2359,
  msgCreateDocument = 2375,
  msgAddRefDocument = 2376,
  msgReleaseDocument = 2377,
  msgGetModEventMask = 2378,
  msgLineDuplicate = 2404,
  msgPositionBefore = 2417,
  msgPositionAfter = 2418,
  msgCopyRange = 2419,
  msgCopyText = 2420,
  msgSetSelectionMode = 2422,
  msgGetSelectionMode = 2423,
  msgFindColumn = 2456,
  msgSetCaretSticky = 2458,
  msgGetCaretSticky = 2457,
  msgSetPasteConvertEndings = 2467,
  msgGetPasteConvertEndings = 2468,
  msgSelectionDuplicate = 2469,
  msgCopyAllowLine = 2519,
  msgSetEmptySelection = 2556,
  msgAddUndoAction = 2560,
  msgSetMultipleSelection = 2563,
  msgGetMultipleSelection = 2564,
  msgSetAdditionalSelectionTyping = 2565,
  msgGetAdditionalSelectionTyping = 2566,
  msgGetSelections = 2570,
  msgClearSelections = 2571,
  msgSetSelection = 2572,
  msgAddSelection = 2573,
  msgSetMainSelection = 2574,
  msgGetMainSelection = 2575,
  msgGetSelectionNCaret = 2577,
  msgGetSelectionNAnchor = 2579,
  msgSetSelectionNCaretVirtualSpace = 2580,
  msgGetSelectionNCaretVirtualSpace = 2581,
  msgSetSelectionNAnchorVirtualSpace = 2582,
  msgGetSelectionNStart = 2585,
  msgGetSelectionNEnd = 2587,
  msgSetRectangularSelectionCaret = 2588,
  msgGetRectangularSelectionCaret = 2589,
  msgSetRectangularSelectionAnchor = 2590,
  msgGetRectangularSelectionAnchor = 2591,
  msgSetVirtualSpaceOptions = 2596,
  msgGetVirtualSpaceOptions = 2597,
  msgSetMultiPaste = 2614,
  msgGetMultiPaste = 2615,
  msgMoveSelectedLinesUp = 2620,
  msgMoveSelectedLinesDown = 2621,
  msgCountCharacters = 2633,
  msgSetCursor = 2386,
  msgGetCursor = 2387,
  msgGetTag = 2616,
};

// The key bindings and a run of margin or annotation text with its styles,
// declared with the code that uses them.
class KeyMap;
struct StyledText;

// The colour printed for orig in the inverted-light print mode: light
// colours become dark and dark ones light, keeping their hue.
ColourDesired InvertedLight(ColourDesired orig);

// The fold block around the caret, highlighted in the fold margin.
struct FoldBlockHighlight {
  int beginLine = -1;
  int endLine = -1;
  int redrawAtOrBefore = -1;
  int redrawAtOrAfter = -1;
  bool enabled = false;
  // Whether the margin must be redrawn when the caret reaches line.
  bool NeedsDrawing(int line) const { return enabled && (line <= redrawAtOrBefore || line >= redrawAtOrAfter); }
};

// Caret blinking; period in milliseconds.
struct CaretBlink {
  bool active = false;
  bool on = false;
  int period = 500;
};

// A platform timer: whether it runs, ticks left and the platform's handle.
struct TickTimer {
  bool timerRunning = false;
  int ticksLeft = 0;
  void *timerHandle = nullptr;
};

// Whether an idle callback is registered, and its handle.
struct IdleState {
  bool state = false;
  void *idleHandle = nullptr;
};

// Styling queued for idle time and how far it must reach.
struct PendingStyling {
  bool active = false;
  int limitPosition = 0;
};

class Editor : public DocWatcher {
public:
  // Notification codes reported through NotifyParent.
  enum {
    notifyStyleNeeded = 2000,
    notifyCharAdded = 2001,
    notifySavePointReached = 2002,
    notifySavePointLeft = 2003,
    notifyModifyAttemptRO = 2004,
    notifyUpdateUI = 2007,
    notifyModified = 2008,
    notifyMacroRecord = 2009,
    notifyNeedShown = 2011,
    notifyPainted = 2013,
    notifyDwellStart = 2016,
    notifyDwellEnd = 2017,
    notifyZoom = 2018
  };

protected:
  Window mainWindow;
  bool styleDataValid = false;
  ViewStyle vs;
  Point rgbaImageSize;
  int printMagnification = 0;
  int printColourMode = 0;
  int printWrapMode = 1;
  int cursorOverride = -1; // the cursor forced on the view; -1 for none
  int controlCharSymbol = 0;
  FoldBlockHighlight foldBlockHighlight;
  bool hasFocus = false;
  bool hideSelection = false;
  bool overtype = false;
  bool mouseDownCaptures = true;
  bool bufferedDraw = true;
  bool twoPhaseDraw = true;
  int xOffset = 0;
  bool horizontalScrollBarVisible = true;
  int scrollWidth = 2000;
  bool trackLineWidth = false;
  int widestLineSeen = 0;
  bool verticalScrollBarVisible = true;
  bool endAtLastLine = true;
  int caretSticky = 0;
  int marginOptions = 0;
  bool additionalCaretsBlink = true;
  bool additionalCaretsVisible = true;
  // Off-screen surfaces of line drawing, margins and guides; owned.
  Surface *pixmapLine = nullptr;
  Surface *pixmapSelMargin = nullptr;
  Surface *pixmapSelPattern = nullptr;
  Surface *pixmapIndentGuide = nullptr;
  Surface *pixmapIndentGuideHighlight = nullptr;
  CaretBlink caretBlink;
  TickTimer tickTimer;
  TickTimer scrollTimer; // counts down the auto-scroll delay while dragging
  enum {
    autoScrollDelay = 200
  };
  IdleState idleState;
  Point lastClickPoint;
  unsigned int lastClickTime = 0;
  enum {
    dwellNever = 10000000
  };
  int dwellTime = dwellNever; // milliseconds
  int dwellCountdown = dwellNever;
  bool dwelling = false;
  enum {
    unitCharacter,
    unitWord,
    unitSubLine,
    unitWholeLine
  };
  int mouseSelectionUnit = unitCharacter;
  Point lastMousePoint;
  SelectionPosition dragPosition = SelectionPosition(-1);
  SelectionPosition dropPosition = SelectionPosition(-1);
  int hotspotClickPosition = -1;
  int lineSelectionAnchor = 0;
  int wordSelectionInitialCaret = -1;
  int searchFlags = 0;
  int topLinePosition = 0;
  int pendingUpdateFlags = 1;
  int braceHighlightStyle = 35;
  int highlightGuideColumn = 0;
  int edgeColumn = 0;
  enum {
    paintNone,
    paintPainting,
    paintAbandoned
  };
  int paintPhase = paintNone;
  PRectangle paintRect;
  bool paintingWholeText = false;
  bool redrawAllPending = false;
  PendingStyling pendingStyling;
  bool ownsPrimarySelection = true;
  int caretXPolicy = 9; // slop + even
  int caretXSlop = 50;
  int caretYPolicy = 8; // even
  int caretYSlop = 0;
  int visiblePolicy = 0;
  int visibleSlop = 0;
  int searchAnchor = 0;
  int foldFlags = 0;
  int hotspotStart = -1;
  int hotspotEnd = -1;
  int wrapPendingStart = LineLayout::wrapWidthInfinite;
  int wrapPendingEnd = LineLayout::wrapWidthInfinite;
  int wrapVisualFlags = 0;
  int wrapVisualFlagsLocation = 0;
  int wrapVisualStartIndent = 0;
  int wrapIndentMode = 0;
  bool multipleSelection = false;
  bool additionalSelectionTyping = false;
  int multiPasteMode = 0;
  int virtualSpaceOptions = 0;
  int lastXChosen = 0;
  int originalAnchor = 0;
  int wordSelectionStart = 0;
  int wordSelectionEnd = 0;
  enum {
    ddNone,
    ddInitial,
    ddDragging
  };
  int dragDropState = ddNone;
  bool droppedOutside = false;
  int targetStart = 0;
  int targetEnd = 0;
  int braceHighlightPositions[2] = {-1, -1};
  int modEventMask = 0xfffff;
  SelectionText dragText;
  Selection selection;
  bool recordingMacro = false;
  ContractionState cs;
  int wrapMode = 0;
  bool pasteConvertEndings = true;
  Document *pdoc = nullptr;
  int ctrlID = 0;
  int status = 0;
  int topLine = 0;
  int drawingTechnology = 0;
  int lengthForEncode = -1;
  int wrapWidth = LineLayout::wrapWidthInfinite;
  LineLayoutCache llc;
  PositionCache posCache;
  std::unique_ptr<KeyMap> kmap;
  bool indicatorClickReported = false;

  // Slots; the base behaviour of the non-pure ones is documented inline.
  virtual void Initialise() = 0;
  virtual void Finalise() {
    SetIdle(false);
    CancelModes();
  }
  // The client area of the main window.
  virtual PRectangle GetClientRectangle() { return mainWindow.GetClientPosition(); }
  // Moves the shown text by linesToMove lines (positive: down); the base
  // redraws everything.
  virtual void ScrollText(int linesToMove);
  virtual void UpdateSystemCaret() {}
  virtual void SetVerticalScrollPos() = 0;
  virtual void SetHorizontalScrollPos() = 0;
  virtual bool ModifyScrollBars(int nMax, int nPage) = 0;
  virtual void ReconfigureScrollBars() {}
  virtual void AddCharUTF(const char *s, unsigned int len, bool treatAsDBCS = false);
  virtual void Copy() = 0;
  virtual void CopyAllowLine();
  virtual bool CanPaste();
  virtual void Paste() = 0;
  virtual void ClaimSelection() = 0;
  virtual void NotifyChange() = 0;
  virtual void NotifyFocus(bool) {}
  virtual void SetCtrlID(int identifier) { ctrlID = identifier; }
  virtual int GetCtrlID() { return ctrlID; }
  virtual void NotifyParent(ZoqNotification zn) = 0;
  virtual void NotifyStyleToNeeded(int endStyleNeeded);
  virtual void CancelModes() { selection.SetMoveExtends(false); }
  virtual int KeyDefault(int, int) { return 0; }
  virtual void CopyToClipboard(const SelectionText &selectedText) = 0;
  // Shows a cursor on the main window, or the forced cursorOverride.
  virtual void DisplayCursor(Window::Cursor c);
  virtual void StartDrag() {}
  virtual void SetTicking(bool on) = 0;
  virtual bool SetIdle(bool) { return false; }
  virtual void SetMouseCapture(bool on) = 0;
  virtual bool HaveMouseCapture() = 0;
  // Raises the position idle styling must reach.
  virtual void QueueStyling(int upTo) {
    if (pendingStyling.limitPosition < upTo)
      pendingStyling.limitPosition = upTo;
  }
  // Whether rc lies inside the area being painted; an empty rc always does.
  virtual bool PaintContains(PRectangle rc) const;
  virtual bool ValidCodePage(int) const { return true; }
  // Case: a new folder for case-insensitive search (owned by the caller) and
  // the mapping of text to upper or lower case.  The defaults know ASCII only.
  virtual CaseFolder *CaseFolderForEncoding();
  virtual std::string CaseMapString(const std::string &s, int caseMapping);
  virtual long DefWndProc(unsigned int iMessage, unsigned long wParam, long lParam) = 0;

  int CodePage() const { return pdoc ? pdoc->CodePage() : 0; }
  void SetDocPointer(Document *document);
  // Extends the lines waiting to be wrapped to docLineStart..docLineEnd.
  void NeedWrapping(int docLineStart = 0, int docLineEnd = LineLayout::wrapWidthInfinite);
  // Frees the off-screen surfaces.
  void DropGraphics();

  // Redraw and invalidation: areas are invalidated on the main window,
  // which is painted later.
  PRectangle GetTextRectangle();
  void Redraw();
  void RedrawRect(PRectangle rc);
  // The rows of the text area that show the lines from start to end.
  PRectangle RectangleFromRange(int start, int end);
  void InvalidateRange(int start, int end);
  void InvalidateSelection(SelectionRange newMain, bool invalidateWholeSelection = false);
  void InvalidateCaret();
  // The margin area of line, or of every line when line is -1; allAfter
  // extends it to the bottom.
  void RedrawSelMargin(int line = -1, bool allAfter = false);
  // Abandons a paint in progress that does not cover all text; whether the
  // paint is abandoned.
  bool AbandonPaint();
  // While painting part of the view: abandons the paint when the rows of
  // start..end are not inside the area being painted; whether they are.
  bool CheckForChangeOutsidePaint(int start, int end);
  bool PaintContainsMargin();
  // Layouts, wrapping and annotation heights after an insertion or deletion.
  void CheckModificationForWrap(DocModification mh);
  // Asks the host to show the folded lines of pos..pos + len.
  void NotifyNeedShown(int pos, int len);
  void ShowCaretAtCurrentPosition();
  void DropCaret();
  // Records the keyboard focus, reports it and shows or hides the caret.
  void SetFocusState(bool focusState);
  bool IsUnicodeMode() const { return pdoc && pdoc->CodePage() == 65001; }

  // Timed and background work: Tick runs every 100 ms while the platform
  // timer runs; Idle does one slice of wrapping and answers whether more
  // remains.  DwellEnd ends a reported dwell and rearms its countdown when
  // the mouse moved.
  void Tick();
  bool Idle();
  void DwellEnd(bool mouseMoved);
  void NotifyDwelling(Point pt, bool state);
  virtual void NotifyDoubleClick(Point pt, bool shift, bool ctrl, bool alt);

  // The mouse: presses, moves with or without a button held, releases and
  // the pointer leaving the view, in client coordinates; times in
  // milliseconds.
  virtual void ButtonDown(Point pt, unsigned int curTime, bool shift, bool ctrl, bool alt);
  void ButtonMove(Point pt);
  void ButtonUp(Point pt, unsigned int curTime, bool ctrl);
  void MouseLeave();
  bool PointInSelection(Point pt);
  bool PointInSelMargin(Point pt) const;
  bool PointIsHotspot(Point pt);
  bool PositionIsHotspot(int position) const;
  void SetHotSpotRange(const Point *pt);
  // Whether the pointer moved far enough from ptStart to start a drag.
  virtual bool DragThreshold(Point ptStart, Point ptNow);
  // Reports a click in a sensitive margin; whether one was reported.
  bool NotifyMarginClick(Point pt, bool shift, bool ctrl, bool alt);
  void NotifyIndicatorClick(bool click, int position, bool shift, bool ctrl, bool alt);
  void NotifyHotSpotClicked(int code, int position, bool shift, bool ctrl, bool alt);
  Window::Cursor GetMarginCursor(Point pt) const;

  // Keys: looks the key and modifiers (1 shift, 2 ctrl, 4 alt) up in the
  // key map and runs the bound message, else hands the key to KeyDefault;
  // *consumed tells which happened.
  int KeyDown(int key, bool shift, bool ctrl, bool alt, bool *consumed = nullptr);
  // Moves the drag caret to newPos (-1 hides it), recording a valid
  // position as the drop position.
  void SetDragPosition(SelectionPosition newPos);

  // Scrolling and caret visibility.
  struct XYScrollPosition {
    int xOffset;
    int topLine;
    XYScrollPosition(int xOffset_, int topLine_) : xOffset(xOffset_), topLine(topLine_) {}
    bool operator==(const XYScrollPosition &other) const {
      return xOffset == other.xOffset && topLine == other.topLine;
    }
  };
  int LinesOnScreen();
  // Lines a page scroll moves: one less than a screen, at least 1.
  int LinesToScroll();
  int MaxScrollPos();
  void SetTopLine(int topLineNew);
  void ScrollTo(int line, bool moveThumb = true);
  // Scrolls sideways to the pixel offset xPos; ignored while wrapping.
  void HorizontalScrollTo(int xPos);
  // The window size changed: scroll bars and wrapping follow.
  void ChangeSize();
  // Styles what QueueStyling asked for and reports pending updates.
  void IdleStyling();
  // The position after the display lines that rcArea shows.
  int PositionAfterArea(PRectangle rcArea);
  void StyleToPositionInView(int pos);
  // The scroll position that shows the caret by the caret policies.
  XYScrollPosition XYScrollToMakeVisible(bool useMargin, bool vert, bool horiz);
  void SetXYScroll(XYScrollPosition newXY);
  void EnsureCaretVisible(bool useMargin = true, bool vert = true, bool horiz = true);
  void SetScrollBars();
  // Wraps pending lines, those around priorityLine first (-1: none); whether
  // a line's height changed.
  bool WrapLines(bool wrapEverything, int priorityLine);

  // Selections.
  SelectionPosition ClampPositionIntoDocument(SelectionPosition sp) const;
  SelectionPosition MovePositionOutsideChar(SelectionPosition pos, int moveDir, bool checkLineEnd = true) const;
  void SetSelection(SelectionPosition currentPos_, SelectionPosition anchor_);
  void SetSelection(int currentPos_, int anchor_);
  void SetSelection(SelectionPosition currentPos_);
  void SetSelection(int currentPos_);
  void SetEmptySelection(SelectionPosition currentPos_);
  void SetEmptySelection(int currentPos_);
  void SelectAll();
  void WordSelection(int pos);
  void LineSelection(int lineCurrentPos_, int lineAnchorPos_, bool wholeLine);
  bool PositionInSelection(int pos);
  void SetRectangularRange();
  void ThinRectangularRange();
  int CurrentPosition() const { return selection.MainCaret(); }
  int MovePositionTo(SelectionPosition newPos, Selection::selTypes selt = Selection::noSel, bool ensureVisible = true);
  int MovePositionTo(int newPos, Selection::selTypes selt = Selection::noSel, bool ensureVisible = true);
  void SetLastXChosen();
  void GoToLine(int lineNo);

  // A surface to measure text with, owned by the caller; null when the
  // platform offers none.
  virtual Surface *CreateMeasuringSurface();
  void RefreshStyleData();
  void InvalidateStyleData();
  // Every line rewrapped, style data rebuilt and everything redrawn.
  void InvalidateStyleRedraw();

  // Positions and window coordinates.
  LineLayout *RetrieveLineLayout(int lineNumber);
  LayoutSettings Settings() const;
  bool LayOut(Surface *surface, int line, LineLayout *ll);
  Point LocationFromPosition(SelectionPosition pos);
  Point LocationFromPosition(int pos) { return LocationFromPosition(SelectionPosition(pos)); }
  int XFromPosition(SelectionPosition sp);
  int XFromPosition(int pos) { return XFromPosition(SelectionPosition(pos)); }
  SelectionPosition SPositionFromLineX(int lineDoc, int x);
  int PositionFromLineX(int lineDoc, int x) { return SPositionFromLineX(lineDoc, x).Position(); }
  SelectionPosition SPositionFromLocation(Point pt, bool canReturnInvalid = false, bool charPosition = false,
                                          bool virtualSpace = true);
  int PositionFromLocation(Point pt, bool canReturnInvalid = false, bool charPosition = false) {
    return SPositionFromLocation(pt, canReturnInvalid, charPosition, false).Position();
  }
  Point PointMainCaret() { return LocationFromPosition(selection.RangeMain().caret); }
  int DisplayFromPosition(int pos);
  int TextWidth(int style, const char *text);
  int StartEndDisplayLine(int pos, bool start);

  // Indicators of one sub-line of a laid-out line drawn at xStart in
  // rcLine: one range from startOffset to endOffset, and every range of the
  // pass (under the text or over it) up to the sub-line's end lineEnd.
  void DrawIndicator(int indicatorNumber, int startOffset, int endOffset, Surface *surface, const ViewStyle &vsDraw,
                     int xStart, PRectangle rcLine, LineLayout *ll, int subLine);
  void DrawIndicators(Surface *surface, const ViewStyle &vsDraw, int line, int xStart, PRectangle rcLine,
                      LineLayout *ll, int subLine, int lineEnd, bool under);

  // Painting: the off-screen surfaces, the margins, each sub-line and its
  // carets.  Paint draws the area of the window surface that needs it.
  void AllocateGraphics();
  void RefreshPixMaps(Surface *surfaceWindow);
  ColourDesired SelectionBackground(const ViewStyle &vsDraw, bool main) const;
  ColourDesired TextBackground(const ViewStyle &vsDraw, bool overrideBackground, ColourDesired background,
                               int inSelection, bool inHotspot, int styleMain, int i, LineLayout *ll) const;
  void DrawTextBlob(Surface *surface, const ViewStyle &vsDraw, PRectangle rcSegment, const char *s,
                    ColourDesired textBack, ColourDesired textFore, bool twoPhase);
  void DrawEOL(Surface *surface, const ViewStyle &vsDraw, PRectangle rcLine, LineLayout *ll, int line, int lineEnd,
               int xStart, int subLine, XYPOSITION subLineStart, bool overrideBackground, ColourDesired background,
               bool drawWrapMarkEnd, ColourDesired wrapColour);
  static void DrawTabArrow(Surface *surface, PRectangle rcTab, int ymid);
  void DrawWrapMarker(Surface *surface, PRectangle rcPlace, bool isEndMarker, ColourDesired wrapColour);
  void DrawIndentGuide(Surface *surface, int lineVisible, int lineHeight, int start, PRectangle rcSegment,
                       bool highlight);
  void DrawLine(Surface *surface, const ViewStyle &vsDraw, int line, int lineVisible, int xStart, PRectangle rcLine,
                LineLayout *ll, int subLine);
  // Line subLine - ll->lines of the annotation below line.
  void DrawAnnotation(Surface *surface, const ViewStyle &vsDraw, int line, int xStart, PRectangle rcLine,
                      LineLayout *ll, int subLine);
  void DrawCarets(Surface *surface, const ViewStyle &vsDraw, int lineDoc, int xStart, PRectangle rcLine, LineLayout *ll,
                  int subLine);
  void DrawBlockCaret(Surface *surface, const ViewStyle &vsDraw, LineLayout *ll, int subLine, int xStart, int offset,
                      int posCaret, PRectangle rcCaret, ColourDesired caretColour);
  // markerDefault when marker markerCheck is drawn as nothing, else
  // markerCheck.
  int SubstituteMarkerIfEmpty(int markerCheck, int markerDefault) const;
  void PaintSelMargin(Surface *surfWindow, PRectangle &rc);
  static bool ValidStyledText(const ViewStyle &vsDraw, int styleOffset, const StyledText &st);
  static int WidestLineWidth(Surface *surface, const ViewStyle &vsDraw, int styleOffset, const StyledText &st);
  static void DrawStyledText(Surface *surface, const ViewStyle &vsDraw, int styleOffset, PRectangle rcText, int ascent,
                             const StyledText &st, size_t start, size_t length);
  void Paint(Surface *surfaceWindow, PRectangle rcArea);
  // Renders (draw true) or measures one page described by a range-to-format
  // record; answers the first position of the next page.
  long FormatRange(bool draw, void *record);
  // Wrapping on request: the display lines of a line, splitting the target
  // at a width, and the heights of lines with annotations.
  int WrapCount(int line);
  void LinesSplit(int pixelWidth);
  void SetAnnotationHeights(int start, int end);

  // Editing.
  void FilterSelections();
  bool RangeContainsProtected(int start, int end) const;
  bool SelectionContainsProtected() const;
  int InsertSpace(int position, unsigned int spaces);
  void AddChar(char ch);
  void ClearSelection(bool retainMultipleSelections = false);
  void ClearAll();
  void ClearDocumentStyle();
  void DelCharBack(bool allowLineStartDeletion);
  void Clear();
  void NewLine();
  void Duplicate(bool forLine);
  void LineTranspose();
  void MoveSelectedLines(int lineDelta);
  // Maps every selection to the case, rewriting only the bytes that change.
  void ChangeCaseOfSelection(int caseMapping);
  void Undo();
  void Redo();
  void NotifyChar(int ch);
  void NotifyMacroRecord(unsigned int iMessage, unsigned long wParam, long lParam);
  const char *StringFromEOLMode(int eolMode) const;

  // Clipboard text.
  void CopySelectionRange(SelectionText *ss, bool allowLineCopy = false);
  void CopyRangeToClipboard(int start, int end);
  void CopyText(int length, const char *text);
  // The text of tagged expression 1-9 of the last regular-expression search;
  // copied with its NUL into tagValue when that is not null.
  int GetTag(char *tagValue, int tagNumber);
  void Cut();
  void InsertPaste(SelectionPosition selStart, const char *text, int len);
  void PasteRectangular(SelectionPosition pos, const char *ptr, int len);
  void DropAt(SelectionPosition position, const char *value, bool moving, bool rectangular);

  void AddStyledText(const char *buffer, int appendLength);
  static long StringResult(long lParam, const char *val);

  // DocWatcher.
  void NotifyModifyAttempt(Document *document, void *userData) override;
  void NotifySavePoint(Document *document, void *userData, bool atSavePoint) override;
  void NotifyModified(Document *document, DocModification mh, void *userData) override;
  void NotifyDeleted(Document *, void *) override {}
  void NotifyStyleNeeded(Document *document, void *userData, int endPos) override;
  void NotifyLexerChanged(Document *, void *) override {}
  void NotifyErrorOccurred(Document *, void *, int status_) override { status = status_; }

  Editor();

public:
  Editor(const Editor &) = delete;
  Editor &operator=(const Editor &) = delete;
  ~Editor() override;
  // Runs one message (EditorMessage) and answers its result; messages the
  // editor does not know go to DefWndProc.  Text handed in lParam is copied;
  // text asked for is written to the caller's buffer.
  virtual long WndProc(unsigned int iMessage, unsigned long wParam, long lParam);

protected:
  // The view messages (styles, margins, markers, indicators, annotations,
  // folding, wrapping settings, indicator values, the key map, caches and
  // drawing switches): answers whether iMessage is one, with its result in
  // *result.
  bool ViewMessage(unsigned int iMessage, unsigned long wParam, long lParam, long *result);
  void NotifyZoom();
  // Highlights the braces at pos0 and pos1 (-1 for none) in matchStyle.
  void SetBraceHighlight(int pos0, int pos1, int matchStyle);
  void SetAnnotationVisible(int visible);
  // Shows (doExpand) or walks past the lines of the fold headed by line;
  // line ends after the fold's last line.
  void Expand(int &line, bool doExpand);
  // The first contracted fold header at or after lineStart; -1 for none.
  int ContractedFoldNext(int lineStart);
  // Shows a document line, opening the folds around it; enforcePolicy also
  // scrolls it into view by the visible policy.
  void EnsureLineVisible(int lineDoc, bool enforcePolicy);
  // Opens or closes the fold of line, or of the fold that holds it.
  void ToggleContraction(int line);
  // Joins the lines of the target into one.
  void LinesJoin();
  // The selection, caret, scrolling, search and target messages: answers
  // true with *result set when iMessage is one of them or a key command.
  bool CaretMessage(unsigned int iMessage, unsigned long wParam, long lParam, long *result);
  // Runs one key command (a movement, deletion, line or case command);
  // other numbers do nothing.  Always answers 0.
  virtual long KeyCommand(unsigned int iMessage);
  static bool IsKeyCommandMessage(unsigned int iMessage);
  // Looks key and modifier bits up in the key map and sends the bound
  // command, else hands the key to KeyDefault; *consumed tells which.
  int KeyDownWithModifiers(int key, int modifiers, bool *consumed);

  // Vertical caret movement aiming at lastXChosen.
  void CursorUpOrDown(int direction, Selection::selTypes selt = Selection::noSel);
  void ParaUpOrDown(int direction, Selection::selTypes selt = Selection::noSel);
  void PageMove(int direction, Selection::selTypes selt = Selection::noSel, bool stuttered = false);
  void MoveCaretInsideView(bool ensureVisible = true);
  // pos clamped, moved out of characters in moveDir and off hidden lines.
  SelectionPosition MovePositionSoVisible(SelectionPosition pos, int moveDir);
  SelectionPosition MovePositionSoVisible(int pos, int moveDir) {
    return MovePositionSoVisible(SelectionPosition(pos), moveDir);
  }
  void VerticalCentreCaret();
  // The tab and back-tab edit of every selection.
  void Indent(bool forwards);

  // Searching: a find record, from the search anchor, and in the target.
  int SelectionStart() { return selection.RangeMain().Start().Position(); }
  int SelectionEnd() { return selection.RangeMain().End().Position(); }
  void SearchAnchor() { searchAnchor = SelectionStart(); }
  long FindText(unsigned long wParam, long lParam);
  long SearchText(unsigned int iMessage, unsigned long wParam, long lParam);
  long SearchInTarget(const char *text, int length);
  // Replaces the target by text (length -1: NUL-terminated), expanding
  // tagged parts of the last regular-expression match when asked.
  int ReplaceTarget(bool replacePatterns, const char *text, int length);
};

#endif
