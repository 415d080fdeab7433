#include "JarnelBase.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "LexInterface.h"
#include "LexerModule.h"
#include "PropSetSimple.h"
#include "gtkjarnelenums.h"

namespace {

// Numbers the enumeration has no names for.
enum : unsigned int {
  msgCallTipSetPosition = 2213,
  msgRegisterRGBAImage = 2627,
  msgAutoCSetCaseSensitiveBehaviour = 2634,
  msgAutoCGetCaseSensitiveBehaviour = 2635,
  msgPrivateLexerCall = 4013,
  msgPropertyNames = 4014,
  msgPropertyType = 4015,
  msgDescribeProperty = 4016,
  msgDescribeKeywordSets = 4017,
};

constexpr unsigned int keyCommands[] = {
    2300, 2301, 2302, 2303, 2304, 2305, 2306, 2307, 2308, 2309, 2310, 2311, 2312, 2313, 2314, 2315, 2316, 2317,
    2318, 2319, 2320, 2321, 2322, 2323, 2324, 2325, 2326, 2327, 2328, 2329, 2330, 2331, 2332, 2333, 2334, 2335,
    2336, 2337, 2338, 2339, 2340, 2341, 2342, 2343, 2344, 2345, 2346, 2347, 2348, 2349, 2390, 2391, 2392, 2393,
    2395, 2396, 2404, 2413, 2414, 2415, 2416, 2426, 2427, 2428, 2429, 2430, 2431, 2432, 2433, 2434, 2435, 2436,
    2437, 2438, 2439, 2440, 2441, 2442, 2450, 2451, 2452, 2453, 2454, 2455, 2469, 2518, 2628, 2629,
};

bool IsKeyCommand(unsigned int iMessage) {
  return std::find(std::begin(keyCommands), std::end(keyCommands), iMessage) != std::end(keyCommands);
}

const char *ConstCharPtr(long lParam) {
  return reinterpret_cast<const char *>(lParam);
}

const char *ConstCharPtr(unsigned long wParam) {
  return reinterpret_cast<const char *>(wParam);
}

// The list box's item n, cut to the length the look-ups use.
std::string ItemText(ListBox *lb, int item) {
  char value[AutoComplete::maxItemLen];
  value[0] = '\0';
  lb->GetValue(item, value, AutoComplete::maxItemLen);
  value[AutoComplete::maxItemLen - 1] = '\0';
  return value;
}

} // namespace

// The lexer of one document: the module in use, its instance, the
// properties set through messages and the number last asked for.
class LexState : public LexInterface {
  const LexerModule *lexCurrent = nullptr;

public:
  PropSetSimple props;
  int lexLanguage = 0;

  explicit LexState(Document *pdoc_) : LexInterface(pdoc_) {}
  ~LexState() override {
    if (instance) {
      instance->Release();
      instance = nullptr;
    }
  }

  void SetLexerModule(const LexerModule *lex) {
    if (lex == lexCurrent)
      return;
    if (instance) {
      instance->Release();
      instance = nullptr;
    }
    lexCurrent = lex;
    if (lexCurrent)
      instance = lexCurrent->Create();
    pdoc->LexerChanged();
  }

  void SetLexer(unsigned long wParam) {
    lexLanguage = static_cast<int>(wParam);
    if (lexLanguage == GTK_JARNEL_LEXER_CONTAINER) {
      SetLexerModule(nullptr);
      return;
    }
    const LexerModule *lex = Catalogue::Find(lexLanguage);
    if (!lex)
      lex = Catalogue::Find(GTK_JARNEL_LEXER_NULL);
    SetLexerModule(lex);
  }

  void SetLexerLanguage(const char *languageName) {
    const LexerModule *lex = Catalogue::Find(languageName);
    if (!lex)
      lex = Catalogue::Find(GTK_JARNEL_LEXER_NULL);
    if (lex)
      lexLanguage = lex->GetLanguage();
    SetLexerModule(lex);
  }

  int GetStyleBitsNeeded() const { return lexCurrent ? lexCurrent->GetStyleBitsNeeded() : 5; }
  const char *GetName() const { return lexCurrent && lexCurrent->languageName ? lexCurrent->languageName : ""; }

  void SetWordList(int n, const char *wl) {
    if (!instance)
      return;
    const int firstModification = instance->WordListSet(n, wl);
    if (firstModification >= 0)
      pdoc->ModifiedAt(firstModification);
  }

  void PropSet(const char *key, const char *val) {
    props.Set(key, val);
    if (instance) {
      const int firstModification = instance->PropertySet(key, val);
      if (firstModification >= 0)
        pdoc->ModifiedAt(firstModification);
    }
  }

  const char *PropertyNames() { return instance ? instance->PropertyNames() : ""; }
  int PropertyType(const char *name) { return instance ? instance->PropertyType(name) : 0; }
  const char *DescribeProperty(const char *name) { return instance ? instance->DescribeProperty(name) : ""; }
  const char *DescribeWordListSets() { return instance ? instance->DescribeWordListSets() : ""; }
  void *PrivateCall(int operation, void *pointer) {
    return pdoc && instance ? instance->PrivateCall(operation, pointer) : nullptr;
  }
};

void JarnelBase::Finalise() {
  Editor::Finalise();
  popup.Destroy();
}

// ---- Typing, presses and keys ----

void JarnelBase::AddCharUTF(const char *s, unsigned int len, bool treatAsDBCS) {
  if (ac.Active() && ac.IsFillUpChar(*s)) {
    // The item is accepted first; the fill-up character follows it.
    AutoCompleteCharacterAdded(s[0]);
    Editor::AddCharUTF(s, len, treatAsDBCS);
    return;
  }
  Editor::AddCharUTF(s, len, treatAsDBCS);
  if (ac.Active())
    AutoCompleteCharacterAdded(s[0]);
}

void JarnelBase::CancelModes() {
  AutoCompleteCancel();
  ct.CallTipCancel();
  Editor::CancelModes();
}

void JarnelBase::ButtonDown(Point pt, unsigned int curTime, bool shift, bool ctrl, bool alt) {
  CancelModes();
  Editor::ButtonDown(pt, curTime, shift, ctrl, alt);
}

long JarnelBase::KeyCommand(unsigned int iMessage) {
  if (ac.Active()) {
    switch (iMessage) {
    case GTK_JARNEL_MSG_LINEDOWN:
      AutoCompleteMove(1);
      return 0;
    case GTK_JARNEL_MSG_LINEUP:
      AutoCompleteMove(-1);
      return 0;
    case GTK_JARNEL_MSG_PAGEDOWN:
      AutoCompleteMove(ac.lb->GetVisibleRows());
      return 0;
    case GTK_JARNEL_MSG_PAGEUP:
      AutoCompleteMove(-ac.lb->GetVisibleRows());
      return 0;
    case GTK_JARNEL_MSG_VCHOME:
      AutoCompleteMove(-5000);
      return 0;
    case GTK_JARNEL_MSG_LINEEND:
      AutoCompleteMove(5000);
      return 0;
    case GTK_JARNEL_MSG_DELETEBACK:
      DelCharBack(true);
      AutoCompleteCharacterDeleted();
      EnsureCaretVisible();
      return 0;
    case GTK_JARNEL_MSG_DELETEBACKNOTLINE:
      DelCharBack(false);
      AutoCompleteCharacterDeleted();
      EnsureCaretVisible();
      return 0;
    case GTK_JARNEL_MSG_TAB:
    case GTK_JARNEL_MSG_NEWLINE:
      AutoCompleteCompleted();
      return 0;
    default:
      AutoCompleteCancel();
    }
  }
  if (ct.active) {
    if (iMessage == GTK_JARNEL_MSG_DELETEBACK || iMessage == GTK_JARNEL_MSG_DELETEBACKNOTLINE) {
      if (selection.MainCaret() <= ct.startPosition)
        ct.CallTipCancel();
    } else if (iMessage != GTK_JARNEL_MSG_CHARLEFT && iMessage != GTK_JARNEL_MSG_CHARLEFTEXTEND &&
               iMessage != GTK_JARNEL_MSG_CHARRIGHT && iMessage != GTK_JARNEL_MSG_CHARRIGHTEXTEND &&
               iMessage != GTK_JARNEL_MSG_EDITTOGGLEOVERTYPE) {
      ct.CallTipCancel();
    }
  }
  return Editor::KeyCommand(iMessage);
}

// ---- Autocompletion and user lists ----

void JarnelBase::AutoCompleteStart(int lenEntered, const char *list) {
  ct.CallTipCancel();
  // The typed part of the word lies before the caret, inside the text.
  lenEntered = std::clamp(lenEntered, 0, selection.MainCaret());

  if (ac.chooseSingle && listType == 0 && list && !std::strchr(list, ac.GetSeparator())) {
    const char *typeSep = std::strchr(list, ac.GetTypesep());
    const int lenInsert = typeSep ? static_cast<int>(typeSep - list) : static_cast<int>(std::strlen(list));
    if (ac.ignoreCase) {
      SetEmptySelection(selection.MainCaret() - lenEntered);
      pdoc->DeleteChars(selection.MainCaret(), lenEntered);
      SetEmptySelection(selection.MainCaret());
      pdoc->InsertString(selection.MainCaret(), list, lenInsert);
      SetEmptySelection(selection.MainCaret() + lenInsert);
    } else if (lenInsert > lenEntered) {
      SetEmptySelection(selection.MainCaret());
      pdoc->InsertString(selection.MainCaret(), list + lenEntered, lenInsert - lenEntered);
      SetEmptySelection(selection.MainCaret() + lenInsert - lenEntered);
    }
    return;
  }

  ac.Start(mainWindow, 2, selection.MainCaret(), PointMainCaret(), lenEntered, static_cast<int>(vs.lineHeight),
           IsUnicodeMode(), drawingTechnology);

  const PRectangle rcClient = GetClientRectangle();
  Point pt = LocationFromPosition(selection.MainCaret() - lenEntered);
  PRectangle rcPopupBounds = mainWindow.GetMonitorRect(pt);
  if (rcPopupBounds.Height() == 0) {
    rcPopupBounds.top = rcClient.top;
    rcPopupBounds.bottom = rcClient.bottom;
  }
  if (pt.x >= rcClient.right - 100) {
    HorizontalScrollTo(static_cast<int>(static_cast<XYPOSITION>(xOffset) + pt.x - rcClient.right + 100));
    Redraw();
    pt = PointMainCaret();
  }
  const XYPOSITION lineHeight = static_cast<XYPOSITION>(vs.lineHeight);
  PRectangle rcac;
  rcac.left = pt.x - static_cast<XYPOSITION>(ac.lb->CaretFromEdge());
  if (pt.y >= rcPopupBounds.bottom - 100 && pt.y >= (rcPopupBounds.top + rcPopupBounds.bottom) * 0.5f) {
    // Above the line when there is no room below.
    rcac.top = pt.y - 100;
    if (rcac.top < rcPopupBounds.top)
      rcac.top = rcPopupBounds.top;
  } else {
    rcac.top = pt.y + lineHeight;
  }
  rcac.right = rcac.left + 100;
  rcac.bottom =
      static_cast<XYPOSITION>(std::min(static_cast<int>(rcac.top + 100), static_cast<int>(rcPopupBounds.bottom)));
  ac.lb->SetPositionRelative(rcac, mainWindow);
  ac.lb->SetFont(vs.styles[JARNEL_STYLE_DEFAULT].font);
  const int aveCharWidth = static_cast<int>(vs.styles[JARNEL_STYLE_DEFAULT].aveCharWidth);
  ac.lb->SetAverageCharWidth(aveCharWidth);
  ac.lb->SetDoubleClickAction(AutoCompleteDoubleClick, this);
  ac.SetList(list ? list : "");

  // Fit the list to its items, below the line unless only above has room.
  const PRectangle rcList = ac.lb->GetDesiredRect();
  const int heightAlloc = static_cast<int>(rcList.bottom - rcList.top);
  int widthAlloc = std::max(100, static_cast<int>(rcList.right - rcList.left));
  if (maxListWidth != 0)
    widthAlloc = std::min(widthAlloc, aveCharWidth * maxListWidth);
  PRectangle rcPlaced;
  rcPlaced.left = pt.x - static_cast<XYPOSITION>(ac.lb->CaretFromEdge());
  rcPlaced.right = rcPlaced.left + static_cast<XYPOSITION>(widthAlloc);
  rcPlaced.top = pt.y + lineHeight;
  if (rcPlaced.top >= rcPopupBounds.bottom - static_cast<XYPOSITION>(heightAlloc) &&
      pt.y + static_cast<XYPOSITION>(static_cast<int>(vs.lineHeight) / 2) >=
          (rcPopupBounds.top + rcPopupBounds.bottom) * 0.5f)
    rcPlaced.top = pt.y - static_cast<XYPOSITION>(heightAlloc);
  rcPlaced.bottom = rcPlaced.top + static_cast<XYPOSITION>(heightAlloc);
  ac.lb->SetPositionRelative(rcPlaced, mainWindow);
  ac.Show(true);
  if (lenEntered != 0)
    AutoCompleteMoveToCurrentWord();
}

void JarnelBase::AutoCompleteCancel() {
  if (ac.Active()) {
    ZoqNotification zn = {};
    zn.code = notifyAutoCCancelled;
    NotifyParent(zn);
  }
  ac.Cancel();
}

void JarnelBase::AutoCompleteMove(int delta) {
  ac.Move(delta);
}

void JarnelBase::AutoCompleteMoveToCurrentWord() {
  const int wordStart = ac.posStart - ac.startLen;
  const int length = std::min(std::max(selection.MainCaret() - wordStart, 0), AutoComplete::maxItemLen - 1);
  std::string wordCurrent(static_cast<size_t>(length), '\0');
  if (length > 0)
    pdoc->GetCharRange(wordCurrent.data(), wordStart, length);
  ac.Select(wordCurrent.c_str());
}

void JarnelBase::AutoCompleteCharacterAdded(char ch) {
  if (ac.IsFillUpChar(ch))
    AutoCompleteCompleted();
  else if (ac.IsStopChar(ch))
    AutoCompleteCancel();
  else
    AutoCompleteMoveToCurrentWord();
}

void JarnelBase::AutoCompleteCharacterDeleted() {
  if (selection.MainCaret() < ac.posStart - ac.startLen)
    AutoCompleteCancel();
  else if (ac.cancelAtStartPos && selection.MainCaret() <= ac.posStart)
    AutoCompleteCancel();
  else
    AutoCompleteMoveToCurrentWord();
  ZoqNotification zn = {};
  zn.code = notifyAutoCCharDeleted;
  NotifyParent(zn);
}

void JarnelBase::AutoCompleteCompleted() {
  const int item = ac.lb->GetSelection();
  if (item == -1) {
    AutoCompleteCancel();
    return;
  }
  const std::string selected = ItemText(ac.lb, item);
  ac.Show(false);

  const int wordStart = ac.posStart - ac.startLen;
  ZoqNotification zn = {};
  zn.code = listType > 0 ? notifyUserListSelection : notifyAutoCSelection;
  zn.message = 0;
  zn.wParam = static_cast<unsigned long>(listType);
  zn.listId = listType;
  zn.lParam = wordStart;
  zn.position = wordStart;
  zn.text = selected.c_str();
  NotifyParent(zn);

  // The container may have cancelled the list when told.
  if (!ac.Active())
    return;
  ac.Cancel();
  if (listType > 0)
    return;

  int endPos = selection.MainCaret();
  if (ac.dropRestOfWord)
    endPos = pdoc->ExtendWordSelect(endPos, 1, true);
  if (endPos < wordStart)
    return;
  UndoGroup ug(pdoc);
  if (endPos != wordStart)
    pdoc->DeleteChars(wordStart, endPos - wordStart);
  SetEmptySelection(ac.posStart);
  const int lenInsert = static_cast<int>(selected.size());
  if (pdoc->InsertString(wordStart, selected.c_str(), lenInsert))
    SetEmptySelection(wordStart + lenInsert);
  else
    SetEmptySelection(wordStart);
  SetLastXChosen();
}

void JarnelBase::AutoCompleteDoubleClick(void *p) {
  static_cast<JarnelBase *>(p)->AutoCompleteCompleted();
}

int JarnelBase::AutoCompleteGetCurrent() {
  if (!ac.Active())
    return -1;
  return ac.lb->GetSelection();
}

int JarnelBase::AutoCompleteGetCurrentText(char *buffer) {
  if (ac.Active()) {
    const int item = ac.lb->GetSelection();
    if (item != -1) {
      const std::string selected = ItemText(ac.lb, item);
      if (buffer)
        std::memcpy(buffer, selected.c_str(), selected.size() + 1);
      return static_cast<int>(selected.size());
    }
  }
  if (buffer)
    *buffer = '\0';
  return 0;
}

// ---- Call tips ----

void JarnelBase::CallTipClick() {
  ZoqNotification zn = {};
  zn.code = notifyCallTipClick;
  zn.position = ct.clickedArrow;
  NotifyParent(zn);
}

void JarnelBase::CallTipShow(Point pt, const char *defn) {
  ac.Cancel();
  RefreshStyleData();
  int ctStyle = JARNEL_STYLE_DEFAULT;
  if (ct.UseStyleCallTip()) {
    ct.SetForeBack(vs.styles[JARNEL_STYLE_CALLTIP].fore, vs.styles[JARNEL_STYLE_CALLTIP].back);
    ctStyle = JARNEL_STYLE_CALLTIP;
  }
  const Style &style = vs.styles[ctStyle];
  PRectangle rc = ct.CallTipStart(selection.MainCaret(), pt, static_cast<int>(vs.lineHeight), defn, style.fontName,
                                  style.sizeZoomed, CodePage(), style.characterSet, vs.technology, mainWindow);
  // Keep the tip inside the client area.
  const PRectangle rcClient = GetClientRectangle();
  const int offset = static_cast<int>(rc.Height() + static_cast<XYPOSITION>(vs.lineHeight));
  if (rc.top < rcClient.top) {
    rc.top += static_cast<XYPOSITION>(offset);
    rc.bottom += static_cast<XYPOSITION>(offset);
  }
  if (rc.bottom > rcClient.bottom) {
    rc.top -= static_cast<XYPOSITION>(offset);
    rc.bottom -= static_cast<XYPOSITION>(offset);
  }
  CreateCallTipWindow(rc);
  ct.tipWindow.SetPositionRelative(rc, mainWindow);
  ct.tipWindow.Show();
}

// ---- The document's lexer ----

LexState *JarnelBase::DocumentLexState() {
  if (!pdoc->pli)
    pdoc->pli = new LexState(pdoc);
  return static_cast<LexState *>(pdoc->pli);
}

void JarnelBase::NotifyStyleToNeeded(int endStyleNeeded) {
  if (DocumentLexState()->lexLanguage != GTK_JARNEL_LEXER_CONTAINER) {
    const int lineEndStyled = pdoc->LineFromPosition(pdoc->GetEndStyled());
    const int endStyled = pdoc->LineStart(lineEndStyled);
    DocumentLexState()->Colourise(endStyled, endStyleNeeded);
    return;
  }
  Editor::NotifyStyleToNeeded(endStyleNeeded);
}

void JarnelBase::NotifyLexerChanged(Document *, void *) {
  vs.EnsureStyle((static_cast<size_t>(1) << DocumentLexState()->GetStyleBitsNeeded()) - 1);
}

// ---- Messages ----

long JarnelBase::WndProc(unsigned int iMessage, unsigned long wParam, long lParam) {
  if (IsKeyCommand(iMessage)) {
    // Recorded here, also when an open list takes the key; the editor
    // below does not record it a second time.
    const bool recording = recordingMacro;
    if (recording)
      NotifyMacroRecord(iMessage, wParam, lParam);
    recordingMacro = false;
    const long result = KeyCommand(iMessage);
    recordingMacro = recording;
    return result;
  }
  switch (iMessage) {
  case GTK_JARNEL_MSG_AUTOCSHOW:
    listType = 0;
    AutoCompleteStart(static_cast<int>(wParam), ConstCharPtr(lParam));
    return 0;
  case GTK_JARNEL_MSG_AUTOCCANCEL:
    ac.Cancel();
    return 0;
  case GTK_JARNEL_MSG_AUTOCACTIVE:
    return ac.Active();
  case GTK_JARNEL_MSG_AUTOCPOSSTART:
    return ac.posStart;
  case GTK_JARNEL_MSG_AUTOCCOMPLETE:
    AutoCompleteCompleted();
    return 0;
  case GTK_JARNEL_MSG_AUTOCSTOPS:
    ac.SetStopChars(ConstCharPtr(lParam));
    return 0;
  case GTK_JARNEL_MSG_AUTOCSETSEPARATOR:
    ac.SetSeparator(static_cast<char>(wParam));
    return 0;
  case GTK_JARNEL_MSG_AUTOCGETSEPARATOR:
    return ac.GetSeparator();
  case GTK_JARNEL_MSG_AUTOCSELECT:
    if (lParam)
      ac.Select(ConstCharPtr(lParam));
    return 0;
  case GTK_JARNEL_MSG_AUTOCGETCURRENT:
    return AutoCompleteGetCurrent();
  case GTK_JARNEL_MSG_AUTOCGETCURRENTTEXT:
    return AutoCompleteGetCurrentText(reinterpret_cast<char *>(lParam));
  case GTK_JARNEL_MSG_AUTOCSETCANCELATSTART:
    ac.cancelAtStartPos = wParam != 0;
    return 0;
  case GTK_JARNEL_MSG_AUTOCGETCANCELATSTART:
    return ac.cancelAtStartPos;
  case GTK_JARNEL_MSG_AUTOCSETFILLUPS:
    ac.SetFillUpChars(ConstCharPtr(lParam));
    return 0;
  case GTK_JARNEL_MSG_AUTOCSETCHOOSESINGLE:
    ac.chooseSingle = wParam != 0;
    return 0;
  case GTK_JARNEL_MSG_AUTOCGETCHOOSESINGLE:
    return ac.chooseSingle;
  case GTK_JARNEL_MSG_AUTOCSETIGNORECASE:
    ac.ignoreCase = wParam != 0;
    return 0;
  case GTK_JARNEL_MSG_AUTOCGETIGNORECASE:
    return ac.ignoreCase;
  case msgAutoCSetCaseSensitiveBehaviour:
    ac.caseSensitiveBehaviour = static_cast<int>(wParam);
    return 0;
  case msgAutoCGetCaseSensitiveBehaviour:
    return ac.caseSensitiveBehaviour;
  case GTK_JARNEL_MSG_USERLISTSHOW:
    listType = static_cast<int>(wParam);
    AutoCompleteStart(0, ConstCharPtr(lParam));
    return 0;
  case GTK_JARNEL_MSG_AUTOCSETAUTOHIDE:
    ac.autoHide = wParam != 0;
    return 0;
  case GTK_JARNEL_MSG_AUTOCGETAUTOHIDE:
    return ac.autoHide;
  case GTK_JARNEL_MSG_AUTOCSETDROPRESTOFWORD:
    ac.dropRestOfWord = wParam != 0;
    return 0;
  case GTK_JARNEL_MSG_AUTOCGETDROPRESTOFWORD:
    return ac.dropRestOfWord;
  case GTK_JARNEL_MSG_AUTOCSETMAXHEIGHT:
    ac.lb->SetVisibleRows(static_cast<int>(wParam));
    return 0;
  case GTK_JARNEL_MSG_AUTOCGETMAXHEIGHT:
    return ac.lb->GetVisibleRows();
  case GTK_JARNEL_MSG_AUTOCSETMAXWIDTH:
    maxListWidth = static_cast<int>(wParam);
    return 0;
  case GTK_JARNEL_MSG_AUTOCGETMAXWIDTH:
    return maxListWidth;
  case GTK_JARNEL_MSG_AUTOCGETTYPESEPARATOR:
    return ac.GetTypesep();
  case GTK_JARNEL_MSG_AUTOCSETTYPESEPARATOR:
    ac.SetTypesep(static_cast<char>(wParam));
    return 0;
  case GTK_JARNEL_MSG_REGISTERIMAGE:
    ac.lb->RegisterImage(static_cast<int>(wParam), ConstCharPtr(lParam));
    return 0;
  case msgRegisterRGBAImage:
    ac.lb->RegisterRGBAImage(static_cast<int>(wParam), static_cast<int>(rgbaImageSize.x),
                             static_cast<int>(rgbaImageSize.y), reinterpret_cast<const unsigned char *>(lParam));
    return 0;
  case GTK_JARNEL_MSG_CLEARREGISTEREDIMAGES:
    ac.lb->ClearRegisteredImages();
    return 0;
  case GTK_JARNEL_MSG_USEPOPUP:
    displayPopupMenu = wParam != 0;
    return 0;

  case GTK_JARNEL_MSG_CALLTIPSHOW:
    CallTipShow(LocationFromPosition(static_cast<int>(wParam)), ConstCharPtr(lParam));
    return 0;
  case GTK_JARNEL_MSG_CALLTIPCANCEL:
    ct.CallTipCancel();
    return 0;
  case GTK_JARNEL_MSG_CALLTIPACTIVE:
    return ct.active;
  case GTK_JARNEL_MSG_CALLTIPPOSSTART:
    return ct.startPosition;
  case GTK_JARNEL_MSG_CALLTIPSETHLT:
    ct.SetHighlight(static_cast<int>(wParam), static_cast<int>(lParam));
    return 0;
  case GTK_JARNEL_MSG_CALLTIPSETBACK:
    ct.backColour = ColourDesired(static_cast<long>(wParam));
    vs.EnsureStyle(JARNEL_STYLE_CALLTIP);
    vs.styles[JARNEL_STYLE_CALLTIP].back = ct.backColour;
    InvalidateStyleRedraw();
    return 0;
  case GTK_JARNEL_MSG_CALLTIPSETFORE:
    ct.textColour = ColourDesired(static_cast<long>(wParam));
    vs.EnsureStyle(JARNEL_STYLE_CALLTIP);
    vs.styles[JARNEL_STYLE_CALLTIP].fore = ct.textColour;
    InvalidateStyleRedraw();
    return 0;
  case GTK_JARNEL_MSG_CALLTIPSETFOREHLT:
    ct.highlightColour = ColourDesired(static_cast<long>(wParam));
    InvalidateStyleRedraw();
    return 0;
  case GTK_JARNEL_MSG_CALLTIPUSESTYLE:
    ct.SetTabSize(static_cast<int>(wParam));
    InvalidateStyleRedraw();
    return 0;
  case msgCallTipSetPosition:
    ct.SetPosition(wParam != 0);
    InvalidateStyleRedraw();
    return 0;

  case GTK_JARNEL_MSG_SETLEXER:
    DocumentLexState()->SetLexer(wParam);
    return 0;
  case GTK_JARNEL_MSG_GETLEXER:
    return DocumentLexState()->lexLanguage;
  case GTK_JARNEL_MSG_COLOURISE:
    if (DocumentLexState()->lexLanguage == GTK_JARNEL_LEXER_CONTAINER) {
      pdoc->ModifiedAt(static_cast<int>(wParam));
      NotifyStyleToNeeded(lParam == -1 ? pdoc->Length() : static_cast<int>(lParam));
    } else {
      DocumentLexState()->Colourise(static_cast<int>(wParam), static_cast<int>(lParam));
    }
    Redraw();
    return 0;
  case GTK_JARNEL_MSG_SETPROPERTY:
    DocumentLexState()->PropSet(ConstCharPtr(wParam), ConstCharPtr(lParam));
    return 0;
  case GTK_JARNEL_MSG_GETPROPERTY: {
    const char *value = DocumentLexState()->props.Get(ConstCharPtr(wParam));
    return StringResult(lParam, value ? value : "");
  }
  case GTK_JARNEL_MSG_GETPROPERTYEXPANDED: {
    char *expanded = DocumentLexState()->props.Expanded(ConstCharPtr(wParam));
    const long length = static_cast<long>(std::strlen(expanded));
    if (lParam)
      std::memcpy(reinterpret_cast<char *>(lParam), expanded, static_cast<size_t>(length) + 1);
    delete[] expanded;
    return length;
  }
  case GTK_JARNEL_MSG_GETPROPERTYINT:
    return DocumentLexState()->props.GetInt(ConstCharPtr(wParam), static_cast<int>(lParam));
  case GTK_JARNEL_MSG_SETKEYWORDS:
    DocumentLexState()->SetWordList(static_cast<int>(wParam), ConstCharPtr(lParam));
    return 0;
  case GTK_JARNEL_MSG_SETLEXERLANGUAGE:
    DocumentLexState()->SetLexerLanguage(ConstCharPtr(lParam));
    return 0;
  case GTK_JARNEL_MSG_GETLEXERLANGUAGE:
    return StringResult(lParam, DocumentLexState()->GetName());
  case GTK_JARNEL_MSG_GETSTYLEBITSNEEDED:
    return DocumentLexState()->GetStyleBitsNeeded();
  case msgPrivateLexerCall:
    return reinterpret_cast<long>(
        DocumentLexState()->PrivateCall(static_cast<int>(wParam), reinterpret_cast<void *>(lParam)));
  case msgPropertyNames:
    return StringResult(lParam, DocumentLexState()->PropertyNames());
  case msgPropertyType:
    return DocumentLexState()->PropertyType(ConstCharPtr(wParam));
  case msgDescribeProperty:
    return StringResult(lParam, DocumentLexState()->DescribeProperty(ConstCharPtr(wParam)));
  case msgDescribeKeywordSets:
    return StringResult(lParam, DocumentLexState()->DescribeWordListSets());

  default:
    return Editor::WndProc(iMessage, wParam, lParam);
  }
}
