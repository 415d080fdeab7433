// The editor's view messages: text styles, view colours and sizes, margins,
// markers, indicators, brace highlighting, margin text and annotations,
// folding and line visibility, wrapping settings, indicator values on text,
// the key map, caches and drawing switches.
#include <algorithm>
#include <cstring>

#include "Editor.h"
#include "KeyMap.h"
#include "PerLine.h"
#include "gtkjarnelenums.h"

namespace {

// Numbers the enumeration has no names for.
enum : unsigned int {
  msgStyleSetSizeFractional = 2061,
  msgStyleGetSizeFractional = 2062,
  msgStyleSetWeight = 2063,
  msgStyleGetWeight = 2064,
  msgSetMarginCursorN = 2248,
  msgGetMarginCursorN = 2249,
  msgMarkerSetBackSelected = 2292,
  msgMarkerEnableHighlight = 2293,
  msgGetAllLinesVisible = 2236,
  msgSetMarginOptions = 2539,
  msgGetMarginOptions = 2557,
  msgIndicSetOutlineAlpha = 2558,
  msgIndicGetOutlineAlpha = 2559,
  msgBraceHighlightIndicator = 2498,
  msgBraceBadLightIndicator = 2499,
  msgContractedFoldNext = 2618,
  msgRGBAImageSetWidth = 2624,
  msgRGBAImageSetHeight = 2625,
  msgMarkerDefineRGBAImage = 2626,
};

constexpr unsigned long markerCount = ViewStyle::markerMax + 1;
constexpr unsigned long indicatorCount = ViewStyle::indicatorMax + 1;
constexpr unsigned long alphaLimit = 256;
constexpr unsigned int weightNormal = 400;
constexpr unsigned int weightBold = 700;

char *CharPtr(long lParam) {
  return reinterpret_cast<char *>(lParam);
}

const char *ConstCharPtr(long lParam) {
  return reinterpret_cast<const char *>(lParam);
}

ColourDesired ColourOf(unsigned long value) {
  return ColourDesired(static_cast<long>(value & 0xffffff));
}

ColourDesired ColourOf(long value) {
  return ColourDesired(value & 0xffffff);
}

// A styled text read back into a caller's buffer: the text without a NUL,
// or a single NUL when there is none.
long StyledTextResult(long lParam, const StyledText &st) {
  if (lParam) {
    if (st.text)
      std::memcpy(CharPtr(lParam), st.text, st.length);
    else
      CharPtr(lParam)[0] = '\0';
  }
  return static_cast<long>(st.length);
}

// The per-character styles of a styled text, or a single NUL and 0.
long StyledStylesResult(long lParam, const StyledText &st) {
  if (st.multipleStyles && st.styles) {
    if (lParam)
      std::memcpy(CharPtr(lParam), st.styles, st.length);
    return static_cast<long>(st.length);
  }
  if (lParam)
    CharPtr(lParam)[0] = '\0';
  return 0;
}

} // namespace

void Editor::NotifyZoom() {
  ZoqNotification zn = {};
  zn.code = notifyZoom;
  NotifyParent(zn);
}

void Editor::SetBraceHighlight(int pos0, int pos1, int matchStyle) {
  if (pos0 == braceHighlightPositions[0] && pos1 == braceHighlightPositions[1] && matchStyle == braceHighlightStyle)
    return;
  if (matchStyle != braceHighlightStyle) {
    braceHighlightStyle = matchStyle;
    Redraw();
  }
  if (pos0 != braceHighlightPositions[0]) {
    CheckForChangeOutsidePaint(braceHighlightPositions[0], braceHighlightPositions[0] + 1);
    CheckForChangeOutsidePaint(pos0, pos0 + 1);
  }
  if (pos1 != braceHighlightPositions[1]) {
    CheckForChangeOutsidePaint(braceHighlightPositions[1], braceHighlightPositions[1] + 1);
    CheckForChangeOutsidePaint(pos1, pos1 + 1);
  }
  braceHighlightPositions[0] = pos0;
  braceHighlightPositions[1] = pos1;
  if (paintPhase == paintNone)
    Redraw();
}

void Editor::SetAnnotationVisible(int visible) {
  if (vs.annotationVisible == visible)
    return;
  const bool shownBefore = vs.annotationVisible != 0;
  vs.annotationVisible = visible;
  if (shownBefore != (visible != 0)) {
    const int direction = visible ? 1 : -1;
    for (int line = 0; line < pdoc->LinesTotal(); line++) {
      const int annotationLines = pdoc->AnnotationLines(line);
      if (annotationLines > 0)
        cs.SetHeight(line, cs.GetHeight(line) + annotationLines * direction);
    }
  }
  Redraw();
}

void Editor::Expand(int &line, bool doExpand) {
  const int lineMaxSubord = pdoc->GetLastChild(line, -1, -1);
  line++;
  while (line <= lineMaxSubord) {
    if (doExpand)
      cs.SetVisible(line, line, true);
    if (pdoc->GetLevel(line) & GTK_JARNEL_FOLD_LEVEL_HEADERFLAG) {
      // A child fold opens only when it was open before.
      Expand(line, doExpand && cs.GetExpanded(line));
    } else {
      line++;
    }
  }
}

int Editor::ContractedFoldNext(int lineStart) {
  int line = std::max(lineStart, 0);
  while (line >= 0 && line < pdoc->LinesTotal()) {
    line = cs.ContractedNext(line);
    if (line < 0)
      return -1;
    if (pdoc->GetLevel(line) & GTK_JARNEL_FOLD_LEVEL_HEADERFLAG)
      return line;
    line++;
  }
  return -1;
}

void Editor::EnsureLineVisible(int lineDoc, bool enforcePolicy) {
  if (lineDoc >= wrapPendingStart)
    WrapLines(true, -1);
  if (!cs.GetVisible(lineDoc)) {
    int lookLine = lineDoc;
    while (lookLine > 0 && (pdoc->GetLevel(lookLine) & GTK_JARNEL_FOLD_LEVEL_WHITEFLAG))
      lookLine--;
    const int lineParent = pdoc->GetFoldParent(lookLine);
    if (lineParent >= 0) {
      if (lineParent != lineDoc)
        EnsureLineVisible(lineParent, enforcePolicy);
      if (!cs.GetExpanded(lineParent)) {
        cs.SetExpanded(lineParent, true);
        int lineExpand = lineParent;
        Expand(lineExpand, true);
      }
    }
    SetScrollBars();
    Redraw();
  }
  if (!enforcePolicy)
    return;
  const int lineDisplay = cs.DisplayFromDoc(lineDoc);
  const int lines = LinesOnScreen();
  const bool strict = (visiblePolicy & GTK_JARNEL_CARET_POLICY_STRICT) != 0;
  int newTop = topLine;
  bool move = false;
  if (visiblePolicy & GTK_JARNEL_CARET_POLICY_SLOP) {
    if (lineDisplay < topLine || (strict && lineDisplay < topLine + visibleSlop)) {
      newTop = lineDisplay - visibleSlop;
      move = true;
    } else if (lineDisplay > topLine + lines - 1 || (strict && lineDisplay > topLine + lines - 1 - visibleSlop)) {
      newTop = lineDisplay - lines + 1 + visibleSlop;
      move = true;
    }
  } else if (lineDisplay < topLine || lineDisplay >= topLine + lines || strict) {
    newTop = lineDisplay - lines / 2 + 1;
    move = true;
  }
  if (move) {
    SetTopLine(std::clamp(newTop, 0, MaxScrollPos()));
    SetVerticalScrollPos();
    Redraw();
  }
}

void Editor::ToggleContraction(int line) {
  if (line < 0)
    return;
  if ((pdoc->GetLevel(line) & GTK_JARNEL_FOLD_LEVEL_HEADERFLAG) == 0) {
    line = pdoc->GetFoldParent(line);
    if (line < 0)
      return;
  }
  if (cs.GetExpanded(line)) {
    const int lineLast = pdoc->GetLastChild(line, -1, -1);
    if (lineLast <= line)
      return;
    cs.SetExpanded(line, false);
    cs.SetVisible(line + 1, lineLast, false);
    const int lineCaret = pdoc->LineFromPosition(selection.MainCaret());
    if (lineCaret > line && lineCaret <= lineLast)
      EnsureCaretVisible();
    SetScrollBars();
    Redraw();
  } else {
    if (!cs.GetVisible(line)) {
      EnsureLineVisible(line, false);
      GoToLine(line);
    }
    cs.SetExpanded(line, true);
    int lineExpand = line;
    Expand(lineExpand, true);
    SetScrollBars();
    Redraw();
  }
}

void Editor::LinesJoin() {
  if (RangeContainsProtected(targetStart, targetEnd))
    return;
  UndoGroup ug(pdoc);
  // A line end that follows text is replaced by one space; one that follows
  // a space is removed.
  bool prevNonSpace = true;
  for (int pos = targetStart; pos < targetEnd && pos < pdoc->Length(); pos++) {
    const char ch = pdoc->CharAt(pos);
    if (ch == '\r' || ch == '\n') {
      const int lengthEnd = (ch == '\r' && pdoc->CharAt(pos + 1) == '\n') ? 2 : 1;
      if (!pdoc->DeleteChars(pos, lengthEnd))
        break; // read-only text
      targetEnd -= lengthEnd;
      if (prevNonSpace) {
        pdoc->InsertString(pos, " ", 1);
        targetEnd++;
        prevNonSpace = false;
      } else {
        pos--;
      }
    } else {
      prevNonSpace = ch != ' ';
    }
  }
}

bool Editor::ViewMessage(unsigned int iMessage, unsigned long wParam, long lParam, long *result) {
  const int wInt = static_cast<int>(wParam);
  const int lInt = static_cast<int>(lParam);
  *result = 0;

  // ---- Text styles ----
  switch (iMessage) {
  case GTK_JARNEL_MSG_STYLESETFORE:
  case GTK_JARNEL_MSG_STYLESETBACK:
  case GTK_JARNEL_MSG_STYLESETBOLD:
  case GTK_JARNEL_MSG_STYLESETITALIC:
  case GTK_JARNEL_MSG_STYLESETSIZE:
  case msgStyleSetSizeFractional:
  case GTK_JARNEL_MSG_STYLESETFONT:
  case GTK_JARNEL_MSG_STYLESETEOLFILLED:
  case GTK_JARNEL_MSG_STYLESETUNDERLINE:
  case GTK_JARNEL_MSG_STYLESETCASE:
  case msgStyleSetWeight:
  case GTK_JARNEL_MSG_STYLESETCHARACTERSET:
  case GTK_JARNEL_MSG_STYLESETVISIBLE:
  case GTK_JARNEL_MSG_STYLESETCHANGEABLE:
  case GTK_JARNEL_MSG_STYLESETHOTSPOT: {
    // Style bytes hold at most 256 styles; a larger number would only grow
    // the table without ever being drawn.
    if (wParam > static_cast<unsigned long>(GTK_JARNEL_STYLES_COMMON_MAX))
      return true;
    vs.EnsureStyle(wParam);
    Style &style = vs.styles[wParam];
    switch (iMessage) {
    case GTK_JARNEL_MSG_STYLESETFORE:
      style.fore = ColourOf(lParam);
      break;
    case GTK_JARNEL_MSG_STYLESETBACK:
      style.back = ColourOf(lParam);
      break;
    case GTK_JARNEL_MSG_STYLESETBOLD:
      style.weight = lParam != 0 ? weightBold : weightNormal;
      break;
    case GTK_JARNEL_MSG_STYLESETITALIC:
      style.italic = lParam != 0;
      break;
    case GTK_JARNEL_MSG_STYLESETSIZE:
      style.size = lInt * 100;
      break;
    case msgStyleSetSizeFractional:
      style.size = lInt;
      break;
    case GTK_JARNEL_MSG_STYLESETFONT:
      if (lParam)
        vs.SetStyleFontName(wInt, ConstCharPtr(lParam));
      break;
    case GTK_JARNEL_MSG_STYLESETEOLFILLED:
      style.eolFilled = lParam != 0;
      break;
    case GTK_JARNEL_MSG_STYLESETUNDERLINE:
      style.underline = lParam != 0;
      break;
    case GTK_JARNEL_MSG_STYLESETCASE:
      style.caseForce = static_cast<Style::ecaseForced>(lInt);
      break;
    case msgStyleSetWeight:
      style.weight = lInt;
      break;
    case GTK_JARNEL_MSG_STYLESETCHARACTERSET:
      style.characterSet = lInt;
      break;
    case GTK_JARNEL_MSG_STYLESETVISIBLE:
      style.visible = lParam != 0;
      break;
    case GTK_JARNEL_MSG_STYLESETCHANGEABLE:
      style.changeable = lParam != 0;
      break;
    default: // GTK_JARNEL_MSG_STYLESETHOTSPOT
      style.hotspot = lParam != 0;
      break;
    }
    InvalidateStyleRedraw();
    return true;
  }
  case GTK_JARNEL_MSG_STYLEGETFORE:
  case GTK_JARNEL_MSG_STYLEGETBACK:
  case GTK_JARNEL_MSG_STYLEGETBOLD:
  case GTK_JARNEL_MSG_STYLEGETITALIC:
  case GTK_JARNEL_MSG_STYLEGETSIZE:
  case msgStyleGetSizeFractional:
  case GTK_JARNEL_MSG_STYLEGETFONT:
  case GTK_JARNEL_MSG_STYLEGETEOLFILLED:
  case GTK_JARNEL_MSG_STYLEGETUNDERLINE:
  case GTK_JARNEL_MSG_STYLEGETCASE:
  case msgStyleGetWeight:
  case GTK_JARNEL_MSG_STYLEGETCHARACTERSET:
  case GTK_JARNEL_MSG_STYLEGETVISIBLE:
  case GTK_JARNEL_MSG_STYLEGETCHANGEABLE:
  case GTK_JARNEL_MSG_STYLEGETHOTSPOT: {
    if (wParam > static_cast<unsigned long>(GTK_JARNEL_STYLES_COMMON_MAX))
      return true;
    vs.EnsureStyle(wParam);
    const Style &style = vs.styles[wParam];
    switch (iMessage) {
    case GTK_JARNEL_MSG_STYLEGETFORE:
      *result = style.fore.AsLong();
      break;
    case GTK_JARNEL_MSG_STYLEGETBACK:
      *result = style.back.AsLong();
      break;
    case GTK_JARNEL_MSG_STYLEGETBOLD:
      *result = style.weight > static_cast<int>(weightNormal);
      break;
    case GTK_JARNEL_MSG_STYLEGETITALIC:
      *result = style.italic;
      break;
    case GTK_JARNEL_MSG_STYLEGETSIZE:
      *result = style.size / 100;
      break;
    case msgStyleGetSizeFractional:
      *result = style.size;
      break;
    case GTK_JARNEL_MSG_STYLEGETFONT:
      if (style.fontName) {
        if (lParam)
          std::strcpy(CharPtr(lParam), style.fontName);
        *result = static_cast<long>(std::strlen(style.fontName));
      }
      break;
    case GTK_JARNEL_MSG_STYLEGETEOLFILLED:
      *result = style.eolFilled;
      break;
    case GTK_JARNEL_MSG_STYLEGETUNDERLINE:
      *result = style.underline;
      break;
    case GTK_JARNEL_MSG_STYLEGETCASE:
      *result = style.caseForce;
      break;
    case msgStyleGetWeight:
      *result = style.weight;
      break;
    case GTK_JARNEL_MSG_STYLEGETCHARACTERSET:
      *result = style.characterSet;
      break;
    case GTK_JARNEL_MSG_STYLEGETVISIBLE:
      *result = style.visible;
      break;
    case GTK_JARNEL_MSG_STYLEGETCHANGEABLE:
      *result = style.changeable;
      break;
    default: // GTK_JARNEL_MSG_STYLEGETHOTSPOT
      *result = style.hotspot;
      break;
    }
    return true;
  }
  case GTK_JARNEL_MSG_STYLECLEARALL:
    vs.ClearStyles();
    InvalidateStyleRedraw();
    return true;
  case GTK_JARNEL_MSG_STYLERESETDEFAULT:
    vs.ResetDefaultStyle();
    InvalidateStyleRedraw();
    return true;
  default:
    break;
  }

  // ---- View colours, flags and sizes ----
  switch (iMessage) {
  case GTK_JARNEL_MSG_GETVIEWWS:
    *result = vs.viewWhitespace;
    return true;
  case GTK_JARNEL_MSG_SETVIEWWS:
    vs.viewWhitespace = wInt;
    Redraw();
    return true;
  case GTK_JARNEL_MSG_SETSELFORE:
    vs.selForeSet = wParam != 0;
    vs.selForeground = ColourOf(lParam);
    vs.selAdditionalForeground = ColourOf(lParam);
    InvalidateStyleRedraw();
    return true;
  case GTK_JARNEL_MSG_SETSELBACK:
    vs.selBackgroundSet = wParam != 0;
    vs.selBackground = ColourOf(lParam);
    vs.selAdditionalBackground = ColourOf(lParam);
    InvalidateStyleRedraw();
    return true;
  case GTK_JARNEL_MSG_SETADDITIONALSELFORE:
    vs.selAdditionalForeground = ColourOf(wParam);
    InvalidateStyleRedraw();
    return true;
  case GTK_JARNEL_MSG_SETADDITIONALSELBACK:
    vs.selAdditionalBackground = ColourOf(wParam);
    InvalidateStyleRedraw();
    return true;
  case GTK_JARNEL_MSG_SETSELALPHA:
    vs.selAlpha = wInt;
    vs.selAdditionalAlpha = wInt;
    InvalidateStyleRedraw();
    return true;
  case GTK_JARNEL_MSG_GETSELALPHA:
    *result = vs.selAlpha;
    return true;
  case GTK_JARNEL_MSG_SETADDITIONALSELALPHA:
    vs.selAdditionalAlpha = wInt;
    InvalidateStyleRedraw();
    return true;
  case GTK_JARNEL_MSG_GETADDITIONALSELALPHA:
    *result = vs.selAdditionalAlpha;
    return true;
  case GTK_JARNEL_MSG_SETSELEOLFILLED:
    vs.selEOLFilled = wParam != 0;
    InvalidateStyleRedraw();
    return true;
  case GTK_JARNEL_MSG_GETSELEOLFILLED:
    *result = vs.selEOLFilled;
    return true;
  case GTK_JARNEL_MSG_SETCARETFORE:
    vs.caretcolour = ColourOf(wParam);
    InvalidateStyleRedraw();
    return true;
  case GTK_JARNEL_MSG_GETCARETFORE:
    *result = vs.caretcolour.AsLong();
    return true;
  case GTK_JARNEL_MSG_SETADDITIONALCARETFORE:
    vs.additionalCaretColour = ColourOf(wParam);
    InvalidateStyleRedraw();
    return true;
  case GTK_JARNEL_MSG_GETADDITIONALCARETFORE:
    *result = vs.additionalCaretColour.AsLong();
    return true;
  case GTK_JARNEL_MSG_SETCARETLINEVISIBLE:
    vs.showCaretLineBackground = wParam != 0;
    InvalidateStyleRedraw();
    return true;
  case GTK_JARNEL_MSG_GETCARETLINEVISIBLE:
    *result = vs.showCaretLineBackground;
    return true;
  case GTK_JARNEL_MSG_SETCARETLINEBACK:
    vs.caretLineBackground = ColourOf(wParam);
    InvalidateStyleRedraw();
    return true;
  case GTK_JARNEL_MSG_GETCARETLINEBACK:
    *result = vs.caretLineBackground.AsLong();
    return true;
  case GTK_JARNEL_MSG_SETCARETLINEBACKALPHA:
    vs.caretLineAlpha = wInt;
    InvalidateStyleRedraw();
    return true;
  case GTK_JARNEL_MSG_GETCARETLINEBACKALPHA:
    *result = vs.caretLineAlpha;
    return true;
  case GTK_JARNEL_MSG_SETCARETWIDTH:
    vs.caretWidth = std::clamp(wInt, 0, 3);
    InvalidateStyleRedraw();
    return true;
  case GTK_JARNEL_MSG_GETCARETWIDTH:
    *result = vs.caretWidth;
    return true;
  case GTK_JARNEL_MSG_SETCARETSTYLE:
    // Unsigned: a negative style is above the block style too.
    vs.caretStyle =
        wParam <= static_cast<unsigned long>(GTK_JARNEL_CARET_STYLE_BLOCK) ? wInt : GTK_JARNEL_CARET_STYLE_LINE;
    InvalidateStyleRedraw();
    return true;
  case GTK_JARNEL_MSG_GETCARETSTYLE:
    *result = vs.caretStyle;
    return true;
  case GTK_JARNEL_MSG_SETWHITESPACEFORE:
    vs.whitespaceForegroundSet = wParam != 0;
    vs.whitespaceForeground = ColourOf(lParam);
    InvalidateStyleRedraw();
    return true;
  case GTK_JARNEL_MSG_SETWHITESPACEBACK:
    vs.whitespaceBackgroundSet = wParam != 0;
    vs.whitespaceBackground = ColourOf(lParam);
    InvalidateStyleRedraw();
    return true;
  case GTK_JARNEL_MSG_SETWHITESPACESIZE:
    vs.whitespaceSize = wInt;
    Redraw();
    return true;
  case GTK_JARNEL_MSG_GETWHITESPACESIZE:
    *result = vs.whitespaceSize;
    return true;
  case GTK_JARNEL_MSG_SETINDENTATIONGUIDES:
    vs.viewIndentationGuides = wInt;
    Redraw();
    return true;
  case GTK_JARNEL_MSG_GETINDENTATIONGUIDES:
    *result = vs.viewIndentationGuides;
    return true;
  case GTK_JARNEL_MSG_SETHIGHLIGHTGUIDE:
    if (highlightGuideColumn != wInt || wInt > 0) {
      highlightGuideColumn = wInt;
      Redraw();
    }
    return true;
  case GTK_JARNEL_MSG_GETHIGHLIGHTGUIDE:
    *result = highlightGuideColumn;
    return true;
  case GTK_JARNEL_MSG_SETVIEWEOL:
    vs.viewEOL = wParam != 0;
    InvalidateStyleRedraw();
    return true;
  case GTK_JARNEL_MSG_GETVIEWEOL:
    *result = vs.viewEOL;
    return true;
  case GTK_JARNEL_MSG_SETEDGECOLUMN:
    edgeColumn = wInt;
    InvalidateStyleRedraw();
    return true;
  case GTK_JARNEL_MSG_GETEDGECOLUMN:
    *result = edgeColumn;
    return true;
  case GTK_JARNEL_MSG_SETEDGEMODE:
    vs.edgeState = wInt;
    InvalidateStyleRedraw();
    return true;
  case GTK_JARNEL_MSG_GETEDGEMODE:
    *result = vs.edgeState;
    return true;
  case GTK_JARNEL_MSG_SETEDGECOLOUR:
    vs.edgecolour = ColourOf(wParam);
    InvalidateStyleRedraw();
    return true;
  case GTK_JARNEL_MSG_GETEDGECOLOUR:
    *result = vs.edgecolour.AsLong();
    return true;
  case GTK_JARNEL_MSG_SETFOLDMARGINCOLOUR:
    vs.foldmarginColourSet = wParam != 0;
    vs.foldmarginColour = ColourOf(lParam);
    InvalidateStyleRedraw();
    return true;
  case GTK_JARNEL_MSG_SETFOLDMARGINHICOLOUR:
    vs.foldmarginHighlightColourSet = wParam != 0;
    vs.foldmarginHighlightColour = ColourOf(lParam);
    InvalidateStyleRedraw();
    return true;
  case GTK_JARNEL_MSG_SETHOTSPOTACTIVEFORE:
    vs.hotspotForegroundSet = wParam != 0;
    vs.hotspotForeground = ColourOf(lParam);
    InvalidateStyleRedraw();
    return true;
  case GTK_JARNEL_MSG_GETHOTSPOTACTIVEFORE:
    *result = vs.hotspotForeground.AsLong();
    return true;
  case GTK_JARNEL_MSG_SETHOTSPOTACTIVEBACK:
    vs.hotspotBackgroundSet = wParam != 0;
    vs.hotspotBackground = ColourOf(lParam);
    InvalidateStyleRedraw();
    return true;
  case GTK_JARNEL_MSG_GETHOTSPOTACTIVEBACK:
    *result = vs.hotspotBackground.AsLong();
    return true;
  case GTK_JARNEL_MSG_SETHOTSPOTACTIVEUNDERLINE:
    vs.hotspotUnderline = wParam != 0;
    InvalidateStyleRedraw();
    return true;
  case GTK_JARNEL_MSG_GETHOTSPOTACTIVEUNDERLINE:
    *result = vs.hotspotUnderline;
    return true;
  case GTK_JARNEL_MSG_SETHOTSPOTSINGLELINE:
    vs.hotspotSingleLine = wParam != 0;
    InvalidateStyleRedraw();
    return true;
  case GTK_JARNEL_MSG_GETHOTSPOTSINGLELINE:
    *result = vs.hotspotSingleLine;
    return true;
  case GTK_JARNEL_MSG_SETCONTROLCHARSYMBOL:
    controlCharSymbol = wInt;
    return true;
  case GTK_JARNEL_MSG_GETCONTROLCHARSYMBOL:
    *result = controlCharSymbol;
    return true;
  case GTK_JARNEL_MSG_SETZOOM:
    vs.zoomLevel = wInt;
    InvalidateStyleRedraw();
    NotifyZoom();
    return true;
  case GTK_JARNEL_MSG_GETZOOM:
    *result = vs.zoomLevel;
    return true;
  case GTK_JARNEL_MSG_SETEXTRAASCENT:
    vs.extraAscent = wInt;
    InvalidateStyleRedraw();
    return true;
  case GTK_JARNEL_MSG_GETEXTRAASCENT:
    *result = vs.extraAscent;
    return true;
  case GTK_JARNEL_MSG_SETEXTRADESCENT:
    vs.extraDescent = wInt;
    InvalidateStyleRedraw();
    return true;
  case GTK_JARNEL_MSG_GETEXTRADESCENT:
    *result = vs.extraDescent;
    return true;
  case GTK_JARNEL_MSG_SETFONTQUALITY:
    vs.extraFontFlag = (vs.extraFontFlag & ~0xf) | (wInt & 0xf);
    InvalidateStyleRedraw();
    return true;
  case GTK_JARNEL_MSG_GETFONTQUALITY:
    *result = vs.extraFontFlag & 0xf;
    return true;
  case GTK_JARNEL_MSG_SETMARGINLEFT:
    vs.leftMarginWidth = lInt;
    InvalidateStyleRedraw();
    return true;
  case GTK_JARNEL_MSG_GETMARGINLEFT:
    *result = vs.leftMarginWidth;
    return true;
  case GTK_JARNEL_MSG_SETMARGINRIGHT:
    vs.rightMarginWidth = lInt;
    InvalidateStyleRedraw();
    return true;
  case GTK_JARNEL_MSG_GETMARGINRIGHT:
    *result = vs.rightMarginWidth;
    return true;
  case GTK_JARNEL_MSG_TEXTHEIGHT:
    RefreshStyleData();
    *result = static_cast<long>(vs.lineHeight);
    return true;
  default:
    break;
  }

  // ---- Margins ----
  switch (iMessage) {
  case GTK_JARNEL_MSG_SETMARGINTYPEN:
  case GTK_JARNEL_MSG_SETMARGINWIDTHN:
  case GTK_JARNEL_MSG_SETMARGINMASKN:
  case GTK_JARNEL_MSG_SETMARGINSENSITIVEN:
  case msgSetMarginCursorN: {
    if (wParam >= static_cast<unsigned long>(ViewStyle::margins))
      return true;
    MarginStyle &margin = vs.ms[wParam];
    switch (iMessage) {
    case GTK_JARNEL_MSG_SETMARGINTYPEN:
      margin.style = lInt;
      InvalidateStyleRedraw();
      break;
    case GTK_JARNEL_MSG_SETMARGINWIDTHN:
      if (margin.width != lInt) {
        margin.width = lInt;
        InvalidateStyleRedraw();
      }
      break;
    case GTK_JARNEL_MSG_SETMARGINMASKN:
      margin.mask = lInt;
      InvalidateStyleRedraw();
      break;
    case GTK_JARNEL_MSG_SETMARGINSENSITIVEN:
      margin.sensitive = lParam != 0;
      InvalidateStyleRedraw();
      break;
    default: // msgSetMarginCursorN
      margin.cursor = lInt;
      break;
    }
    return true;
  }
  case GTK_JARNEL_MSG_GETMARGINTYPEN:
  case GTK_JARNEL_MSG_GETMARGINWIDTHN:
  case GTK_JARNEL_MSG_GETMARGINMASKN:
  case GTK_JARNEL_MSG_GETMARGINSENSITIVEN:
  case msgGetMarginCursorN: {
    if (wParam >= static_cast<unsigned long>(ViewStyle::margins))
      return true;
    const MarginStyle &margin = vs.ms[wParam];
    switch (iMessage) {
    case GTK_JARNEL_MSG_GETMARGINTYPEN:
      *result = margin.style;
      break;
    case GTK_JARNEL_MSG_GETMARGINWIDTHN:
      *result = margin.width;
      break;
    case GTK_JARNEL_MSG_GETMARGINMASKN:
      *result = margin.mask;
      break;
    case GTK_JARNEL_MSG_GETMARGINSENSITIVEN:
      *result = margin.sensitive;
      break;
    default: // msgGetMarginCursorN
      *result = margin.cursor;
      break;
    }
    return true;
  }
  case msgSetMarginOptions:
    marginOptions = wInt;
    return true;
  case msgGetMarginOptions:
    *result = marginOptions;
    return true;
  default:
    break;
  }

  // ---- Marker definitions ----
  switch (iMessage) {
  case GTK_JARNEL_MSG_MARKERDEFINE:
    if (wParam < markerCount) {
      vs.markers[wParam].symbol = lInt;
      vs.CalcLargestMarkerHeight();
    }
    InvalidateStyleData();
    RedrawSelMargin();
    return true;
  case GTK_JARNEL_MSG_MARKERSETFORE:
  case GTK_JARNEL_MSG_MARKERSETBACK:
  case msgMarkerSetBackSelected:
  case GTK_JARNEL_MSG_MARKERDEFINEPIXMAP:
  case msgMarkerDefineRGBAImage:
    if (wParam < markerCount) {
      LineMarker &marker = vs.markers[wParam];
      switch (iMessage) {
      case GTK_JARNEL_MSG_MARKERSETFORE:
        marker.fore = ColourOf(lParam);
        break;
      case GTK_JARNEL_MSG_MARKERSETBACK:
        marker.back = ColourOf(lParam);
        break;
      case msgMarkerSetBackSelected:
        marker.backHighlight = ColourOf(lParam);
        break;
      case GTK_JARNEL_MSG_MARKERDEFINEPIXMAP:
        marker.SetXPM(ConstCharPtr(lParam));
        vs.CalcLargestMarkerHeight();
        break;
      default: // msgMarkerDefineRGBAImage
        marker.SetRGBAImage(rgbaImageSize, reinterpret_cast<const unsigned char *>(lParam));
        vs.CalcLargestMarkerHeight();
        break;
      }
      InvalidateStyleData();
      RedrawSelMargin();
    }
    return true;
  case msgMarkerEnableHighlight:
    foldBlockHighlight.enabled = wParam == 1;
    RedrawSelMargin();
    return true;
  case msgRGBAImageSetWidth:
    rgbaImageSize.x = static_cast<XYPOSITION>(wInt);
    return true;
  case msgRGBAImageSetHeight:
    rgbaImageSize.y = static_cast<XYPOSITION>(wInt);
    return true;
  case GTK_JARNEL_MSG_MARKERSETALPHA:
    if (wParam < markerCount)
      vs.markers[wParam].alpha = lInt;
    InvalidateStyleRedraw();
    return true;
  case GTK_JARNEL_MSG_MARKERSYMBOLDEFINED:
    if (wParam < markerCount)
      *result = vs.markers[wParam].symbol;
    return true;
  default:
    break;
  }

  // ---- Markers on lines ----
  switch (iMessage) {
  case GTK_JARNEL_MSG_MARKERADD:
    *result = pdoc->AddMark(wInt, lInt);
    return true;
  case GTK_JARNEL_MSG_MARKERADDSET:
    if (lParam != 0)
      pdoc->AddMarkSet(wInt, lInt);
    return true;
  case GTK_JARNEL_MSG_MARKERDELETE:
    pdoc->DeleteMark(wInt, lInt);
    return true;
  case GTK_JARNEL_MSG_MARKERDELETEALL:
    pdoc->DeleteAllMarks(wInt);
    return true;
  case GTK_JARNEL_MSG_MARKERGET:
    *result = pdoc->GetMark(wInt);
    return true;
  case GTK_JARNEL_MSG_MARKERNEXT:
    *result = pdoc->MarkerNext(wInt, lInt);
    return true;
  case GTK_JARNEL_MSG_MARKERPREVIOUS: {
    *result = -1;
    // Lines past the end hold no markers.
    for (int line = std::min(wInt, pdoc->LinesTotal() - 1); line >= 0; line--) {
      if (pdoc->GetMark(line) & lInt) {
        *result = line;
        break;
      }
    }
    return true;
  }
  case GTK_JARNEL_MSG_MARKERLINEFROMHANDLE:
    *result = pdoc->LineFromHandle(wInt);
    return true;
  case GTK_JARNEL_MSG_MARKERDELETEHANDLE:
    pdoc->DeleteMarkFromHandle(wInt);
    return true;
  default:
    break;
  }

  // ---- Indicator definitions and brace highlighting ----
  switch (iMessage) {
  case GTK_JARNEL_MSG_INDICSETSTYLE:
  case GTK_JARNEL_MSG_INDICSETFORE:
  case GTK_JARNEL_MSG_INDICSETUNDER:
  case GTK_JARNEL_MSG_INDICSETALPHA:
  case msgIndicSetOutlineAlpha: {
    if (wParam >= indicatorCount)
      return true;
    Indicator &indicator = vs.indicators[wParam];
    switch (iMessage) {
    case GTK_JARNEL_MSG_INDICSETSTYLE:
      indicator.style = lInt;
      break;
    case GTK_JARNEL_MSG_INDICSETFORE:
      indicator.fore = ColourOf(lParam);
      break;
    case GTK_JARNEL_MSG_INDICSETUNDER:
      indicator.under = lParam != 0;
      break;
    case GTK_JARNEL_MSG_INDICSETALPHA:
      if (static_cast<unsigned long>(lParam) >= alphaLimit)
        return true;
      indicator.fillAlpha = lInt;
      break;
    default: // msgIndicSetOutlineAlpha
      if (static_cast<unsigned long>(lParam) >= alphaLimit)
        return true;
      indicator.outlineAlpha = lInt;
      break;
    }
    InvalidateStyleRedraw();
    return true;
  }
  case GTK_JARNEL_MSG_INDICGETSTYLE:
  case GTK_JARNEL_MSG_INDICGETFORE:
  case GTK_JARNEL_MSG_INDICGETUNDER:
  case GTK_JARNEL_MSG_INDICGETALPHA:
  case msgIndicGetOutlineAlpha: {
    if (wParam >= indicatorCount)
      return true;
    const Indicator &indicator = vs.indicators[wParam];
    switch (iMessage) {
    case GTK_JARNEL_MSG_INDICGETSTYLE:
      *result = indicator.style;
      break;
    case GTK_JARNEL_MSG_INDICGETFORE:
      *result = indicator.fore.AsLong();
      break;
    case GTK_JARNEL_MSG_INDICGETUNDER:
      *result = indicator.under;
      break;
    case GTK_JARNEL_MSG_INDICGETALPHA:
      *result = indicator.fillAlpha;
      break;
    default: // msgIndicGetOutlineAlpha
      *result = indicator.outlineAlpha;
      break;
    }
    return true;
  }
  case GTK_JARNEL_MSG_BRACEHIGHLIGHT:
    SetBraceHighlight(wInt, lInt, GTK_JARNEL_STYLES_COMMON_BRACELIGHT);
    return true;
  case GTK_JARNEL_MSG_BRACEBADLIGHT:
    SetBraceHighlight(wInt, -1, GTK_JARNEL_STYLES_COMMON_BRACEBAD);
    return true;
  case msgBraceHighlightIndicator:
    if (static_cast<unsigned long>(lParam) < indicatorCount) {
      vs.braceHighlightIndicatorSet = wParam != 0;
      vs.braceHighlightIndicator = lInt;
    }
    return true;
  case msgBraceBadLightIndicator:
    if (static_cast<unsigned long>(lParam) < indicatorCount) {
      vs.braceBadLightIndicatorSet = wParam != 0;
      vs.braceBadLightIndicator = lInt;
    }
    return true;
  default:
    break;
  }

  // ---- Margin text and annotations ----
  switch (iMessage) {
  case GTK_JARNEL_MSG_MARGINSETTEXT:
    pdoc->MarginSetText(wInt, ConstCharPtr(lParam));
    return true;
  case GTK_JARNEL_MSG_MARGINGETTEXT:
    *result = StyledTextResult(lParam, pdoc->MarginStyledText(wInt));
    return true;
  case GTK_JARNEL_MSG_MARGINSETSTYLE:
    pdoc->MarginSetStyle(wInt, lInt);
    return true;
  case GTK_JARNEL_MSG_MARGINGETSTYLE:
    *result = static_cast<long>(pdoc->MarginStyledText(wInt).style);
    return true;
  case GTK_JARNEL_MSG_MARGINSETSTYLES:
    // Like the other messages that need a buffer, none changes nothing.
    if (lParam)
      pdoc->MarginSetStyles(wInt, reinterpret_cast<const unsigned char *>(lParam));
    return true;
  case GTK_JARNEL_MSG_MARGINGETSTYLES:
    *result = StyledStylesResult(lParam, pdoc->MarginStyledText(wInt));
    return true;
  case GTK_JARNEL_MSG_MARGINTEXTCLEARALL:
    pdoc->MarginClearAll();
    return true;
  case GTK_JARNEL_MSG_MARGINSETSTYLEOFFSET:
    vs.marginStyleOffset = wInt;
    InvalidateStyleRedraw();
    return true;
  case GTK_JARNEL_MSG_MARGINGETSTYLEOFFSET:
    *result = vs.marginStyleOffset;
    return true;
  case GTK_JARNEL_MSG_ANNOTATIONSETTEXT:
    pdoc->AnnotationSetText(wInt, ConstCharPtr(lParam));
    return true;
  case GTK_JARNEL_MSG_ANNOTATIONGETTEXT:
    *result = StyledTextResult(lParam, pdoc->AnnotationStyledText(wInt));
    return true;
  case GTK_JARNEL_MSG_ANNOTATIONSETSTYLE:
    pdoc->AnnotationSetStyle(wInt, lInt);
    return true;
  case GTK_JARNEL_MSG_ANNOTATIONGETSTYLE:
    *result = static_cast<long>(pdoc->AnnotationStyledText(wInt).style);
    return true;
  case GTK_JARNEL_MSG_ANNOTATIONSETSTYLES:
    if (lParam)
      pdoc->AnnotationSetStyles(wInt, reinterpret_cast<const unsigned char *>(lParam));
    return true;
  case GTK_JARNEL_MSG_ANNOTATIONGETSTYLES:
    *result = StyledStylesResult(lParam, pdoc->AnnotationStyledText(wInt));
    return true;
  case GTK_JARNEL_MSG_ANNOTATIONGETLINES:
    *result = pdoc->AnnotationLines(wInt);
    return true;
  case GTK_JARNEL_MSG_ANNOTATIONCLEARALL:
    pdoc->AnnotationClearAll();
    return true;
  case GTK_JARNEL_MSG_ANNOTATIONSETVISIBLE:
    SetAnnotationVisible(wInt);
    return true;
  case GTK_JARNEL_MSG_ANNOTATIONGETVISIBLE:
    *result = vs.annotationVisible;
    return true;
  case GTK_JARNEL_MSG_ANNOTATIONSETSTYLEOFFSET:
    vs.annotationStyleOffset = wInt;
    InvalidateStyleRedraw();
    return true;
  case GTK_JARNEL_MSG_ANNOTATIONGETSTYLEOFFSET:
    *result = vs.annotationStyleOffset;
    return true;
  default:
    break;
  }

  // ---- Folding and line visibility ----
  switch (iMessage) {
  case GTK_JARNEL_MSG_VISIBLEFROMDOCLINE:
    *result = cs.DisplayFromDoc(wInt);
    return true;
  case GTK_JARNEL_MSG_DOCLINEFROMVISIBLE:
    *result = cs.DocFromDisplay(wInt);
    return true;
  case GTK_JARNEL_MSG_SETFOLDLEVEL:
    *result = pdoc->SetLevel(wInt, lInt);
    if (*result != lInt)
      RedrawSelMargin();
    return true;
  case GTK_JARNEL_MSG_GETFOLDLEVEL:
    *result = pdoc->GetLevel(wInt);
    return true;
  case GTK_JARNEL_MSG_GETLASTCHILD:
    *result = pdoc->GetLastChild(wInt, lInt, -1);
    return true;
  case GTK_JARNEL_MSG_GETFOLDPARENT:
    *result = pdoc->GetFoldParent(wInt);
    return true;
  case GTK_JARNEL_MSG_SHOWLINES:
    cs.SetVisible(wInt, lInt, true);
    SetScrollBars();
    Redraw();
    return true;
  case GTK_JARNEL_MSG_HIDELINES:
    // The first line is never hidden.
    if (wInt > 0)
      cs.SetVisible(wInt, lInt, false);
    SetScrollBars();
    Redraw();
    return true;
  case GTK_JARNEL_MSG_GETLINEVISIBLE:
    *result = cs.GetVisible(wInt);
    return true;
  case GTK_JARNEL_MSG_SETFOLDEXPANDED:
    if (cs.SetExpanded(wInt, lParam != 0))
      RedrawSelMargin();
    return true;
  case GTK_JARNEL_MSG_GETFOLDEXPANDED:
    *result = cs.GetExpanded(wInt);
    return true;
  case GTK_JARNEL_MSG_TOGGLEFOLD:
    ToggleContraction(wInt);
    return true;
  case GTK_JARNEL_MSG_ENSUREVISIBLE:
    EnsureLineVisible(wInt, false);
    return true;
  case GTK_JARNEL_MSG_ENSUREVISIBLEENFORCEPOLICY:
    EnsureLineVisible(wInt, true);
    return true;
  case GTK_JARNEL_MSG_SETFOLDFLAGS:
    foldFlags = wInt;
    Redraw();
    return true;
  case msgGetAllLinesVisible:
    *result = !cs.HiddenLines();
    return true;
  case msgContractedFoldNext:
    *result = ContractedFoldNext(wInt);
    return true;
  default:
    break;
  }

  // ---- Wrapping settings ----
  switch (iMessage) {
  case GTK_JARNEL_MSG_SETWRAPVISUALFLAGS:
    if (wrapVisualFlags != wInt) {
      wrapVisualFlags = wInt;
      InvalidateStyleRedraw();
      ReconfigureScrollBars();
    }
    return true;
  case GTK_JARNEL_MSG_GETWRAPVISUALFLAGS:
    *result = wrapVisualFlags;
    return true;
  case GTK_JARNEL_MSG_SETWRAPVISUALFLAGSLOCATION:
    wrapVisualFlagsLocation = wInt;
    InvalidateStyleRedraw();
    return true;
  case GTK_JARNEL_MSG_GETWRAPVISUALFLAGSLOCATION:
    *result = wrapVisualFlagsLocation;
    return true;
  case GTK_JARNEL_MSG_SETWRAPSTARTINDENT:
    if (wrapVisualStartIndent != wInt) {
      wrapVisualStartIndent = wInt;
      InvalidateStyleRedraw();
      ReconfigureScrollBars();
    }
    return true;
  case GTK_JARNEL_MSG_GETWRAPSTARTINDENT:
    *result = wrapVisualStartIndent;
    return true;
  case GTK_JARNEL_MSG_SETWRAPINDENTMODE:
    if (wrapIndentMode != wInt) {
      wrapIndentMode = wInt;
      InvalidateStyleRedraw();
      ReconfigureScrollBars();
    }
    return true;
  case GTK_JARNEL_MSG_GETWRAPINDENTMODE:
    *result = wrapIndentMode;
    return true;
  case GTK_JARNEL_MSG_LINESJOIN:
    LinesJoin();
    return true;
  default:
    break;
  }

  // ---- Indicator values on text ----
  switch (iMessage) {
  case GTK_JARNEL_MSG_SETINDICATORCURRENT:
    pdoc->decorations.SetCurrentIndicator(wInt);
    return true;
  case GTK_JARNEL_MSG_GETINDICATORCURRENT:
    *result = pdoc->decorations.GetCurrentIndicator();
    return true;
  case GTK_JARNEL_MSG_SETINDICATORVALUE:
    pdoc->decorations.SetCurrentValue(wInt);
    return true;
  case GTK_JARNEL_MSG_GETINDICATORVALUE:
    *result = pdoc->decorations.GetCurrentValue();
    return true;
  case GTK_JARNEL_MSG_INDICATORFILLRANGE:
  case GTK_JARNEL_MSG_INDICATORCLEARRANGE: {
    // The range is kept inside the text: the run lists cover the document
    // length and no more.
    const int position = std::clamp(wInt, 0, pdoc->Length());
    const int end =
        std::clamp(static_cast<long>(wInt) + lParam, static_cast<long>(position), static_cast<long>(pdoc->Length()));
    const int value = iMessage == GTK_JARNEL_MSG_INDICATORFILLRANGE ? pdoc->decorations.GetCurrentValue() : 0;
    if (end > position)
      pdoc->DecorationFillRange(position, value, static_cast<int>(end - position));
    return true;
  }
  case GTK_JARNEL_MSG_INDICATORALLONFOR:
    *result = pdoc->decorations.AllOnFor(wInt);
    return true;
  case GTK_JARNEL_MSG_INDICATORVALUEAT:
    *result = pdoc->decorations.ValueAt(wInt, lInt);
    return true;
  case GTK_JARNEL_MSG_INDICATORSTART:
    *result = pdoc->decorations.Start(wInt, lInt);
    return true;
  case GTK_JARNEL_MSG_INDICATOREND:
    *result = pdoc->decorations.End(wInt, lInt);
    return true;
  default:
    break;
  }

  // ---- Key map, caches and drawing switches ----
  switch (iMessage) {
  case GTK_JARNEL_MSG_ASSIGNCMDKEY:
    kmap->AssignCmdKey(static_cast<short>(wParam & 0xffff), static_cast<short>((wParam >> 16) & 0xffff),
                       static_cast<unsigned int>(lParam));
    return true;
  case GTK_JARNEL_MSG_CLEARCMDKEY:
    kmap->AssignCmdKey(static_cast<short>(wParam & 0xffff), static_cast<short>((wParam >> 16) & 0xffff),
                       GTK_JARNEL_MSG_NULL);
    return true;
  case GTK_JARNEL_MSG_CLEARALLCMDKEYS:
    kmap->Clear();
    return true;
  case GTK_JARNEL_MSG_NULL:
    return true;
  case GTK_JARNEL_MSG_SETLAYOUTCACHE:
    llc.SetLevel(wInt);
    return true;
  case GTK_JARNEL_MSG_GETLAYOUTCACHE:
    *result = llc.GetLevel();
    return true;
  case GTK_JARNEL_MSG_SETPOSITIONCACHE:
    // A negative count would ask for an impossible allocation.
    if (wInt >= 0)
      posCache.SetSize(static_cast<size_t>(wInt));
    return true;
  case GTK_JARNEL_MSG_GETPOSITIONCACHE:
    *result = static_cast<long>(posCache.GetSize());
    return true;
  case GTK_JARNEL_MSG_SETBUFFEREDDRAW:
    bufferedDraw = wParam != 0;
    return true;
  case GTK_JARNEL_MSG_GETBUFFEREDDRAW:
    *result = bufferedDraw;
    return true;
  case GTK_JARNEL_MSG_SETTWOPHASEDRAW:
    twoPhaseDraw = wParam != 0;
    InvalidateStyleRedraw();
    return true;
  case GTK_JARNEL_MSG_GETTWOPHASEDRAW:
    *result = twoPhaseDraw;
    return true;
  default:
    return false;
  }
}
