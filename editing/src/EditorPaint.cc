// Painting the view: the margins, each shown sub-line with its backgrounds,
// text, line end and carets; and rendering pages for printing.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Editor.h"
#include "LayoutLine.h"
#include "gtkjarnelenums.h"

namespace {

// Paint brings styles, wrapping and off-screen surfaces up to date, paints the margins, and takes
// the visible lines one by one through layout, DrawLine and DrawCarets, by way of a line buffer
// when drawing is buffered. DrawLine builds a sub-line in layers and leaves the stretch after the
// text to DrawEOL and the lines below it to DrawAnnotation. FormatRange prints through the same
// DrawLine with an altered copy of the view style, so drawing code should read vsDraw rather than
// vs. Layouts and measured widths are cached and shared, so temporary changes to them have to be
// undone.
constexpr int styleDefault = 32;
constexpr int styleLineNumber = 33;
constexpr int styleBraceLight = 34;
constexpr int styleBraceBad = 35;
constexpr int styleControlChar = 36;
// Lies outside the 0 to 255 of a real opacity. It marks a colour that is filled in solid beneath
// the text, while other values are blended over the finished text.
constexpr int alphaOpaque = 256;
// A fold level packs flags above a 12 bit number: 0x2401 is a header at number 0x401, one step
// inside foldBase, the outermost level.
constexpr int foldHeaderFlag = 0x2000;
constexpr int foldWhiteFlag = 0x1000;
constexpr int foldNumberMask = 0x0FFF;
constexpr int foldBase = 0x400;
// The top seven bits, markers 25 to 31, hold the fold symbols. A margin whose mask has one of
// these bits is painted as a fold margin.
constexpr int maskFolders = static_cast<int>(0xFE000000u);

bool IsControlByte(char ch) {
  // Where char is signed, bytes from 0x80 up are negative and would pass as below 32 without the
  // cast. The tab is left out because it has a width and a drawing of its own.
  const unsigned char uch = static_cast<unsigned char>(ch);
  return uch < 32 && ch != '\t';
}

// Does nothing for alphaOpaque. The overlay passes can therefore hand over any marker or selection
// colour, and the solid ones, which were filled in beneath the text, are not drawn a second time.
void SimpleAlphaRectangle(Surface *surface, PRectangle rc, ColourDesired fill, int alpha) {
  if (alpha != alphaOpaque)
    surface->AlphaRectangle(rc, 0, fill, alpha, fill, alpha, 0);
}

// Rectangles that do not meet give a result whose right is less than its left, or whose bottom is
// less than its top; this is not turned into an empty rectangle at zero.
PRectangle Intersection(PRectangle a, PRectangle b) {
  return PRectangle(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                    std::min(a.bottom, b.bottom));
}

// The comparisons are strict, so two rectangles that merely share an edge do not intersect.
bool Intersects(PRectangle a, PRectangle b) {
  return a.left < b.right && a.right > b.left && a.top < b.bottom && a.bottom > b.top;
}

// The page description handed to printing: the native surfaces, the area to
// print into, the page and the document range.
struct RangeToFormat {
  // FormatRange draws through hdc and measures text through hdcTarget, and formats nothing when
  // either is null. The record arrives as a void pointer and is cast, so the order and types of
  // these fields must match what the caller fills in.
  void *hdc;
  void *hdcTarget;
  struct {
    int left, top, right, bottom;
  } rc, rcPage;
  struct {
    // cpMin is where the page starts and may lie inside a wrapped line. cpMax limits printing by
    // the line that contains it, not by the exact character.
    int cpMin, cpMax;
  } chrg;
};

} // namespace

// Scales the channels so that the mean l becomes 255 - l, which swaps light and dark but roughly
// keeps the hue. For (100, 50, 30) l is 60 and the factor 195 / 60, giving 325, cut to 255, then
// 162 and 97. Black has no hue to scale and would divide by zero, so it becomes white.
ColourDesired InvertedLight(ColourDesired orig) {
  unsigned int r = orig.GetRed();
  unsigned int g = orig.GetGreen();
  unsigned int b = orig.GetBlue();
  const unsigned int l = (r + g + b) / 3;
  if (l == 0)
    return ColourDesired(0xff, 0xff, 0xff);
  r = std::min(r * (0xff - l) / l, 0xffu);
  g = std::min(g * (0xff - l) / l, 0xffu);
  b = std::min(b * (0xff - l) / l, 0xffu);
  return ColourDesired(r, g, b);
}

// ---- Off-screen surfaces ----

void Editor::AllocateGraphics() {
  // Surfaces are made just where one is missing, so this can be called again after some were
  // dropped. A new surface cannot be drawn from until RefreshPixMaps has initialised it.
  if (!pixmapLine)
    pixmapLine = Surface::Allocate(drawingTechnology);
  if (!pixmapSelMargin)
    pixmapSelMargin = Surface::Allocate(drawingTechnology);
  if (!pixmapSelPattern)
    pixmapSelPattern = Surface::Allocate(drawingTechnology);
  if (!pixmapIndentGuide)
    pixmapIndentGuide = Surface::Allocate(drawingTechnology);
  if (!pixmapIndentGuideHighlight)
    pixmapIndentGuideHighlight = Surface::Allocate(drawingTechnology);
}

void Editor::RefreshPixMaps(Surface *surfaceWindow) {
  // Being uninitialised is the one sign that a pixmap needs drawing. A changed colour, line height
  // or window size is not noticed here, so the pixmap has to be dropped when one of these changes.
  if (pixmapSelPattern && !pixmapSelPattern->Initialised()) {
    const int patternSize = 8;
    pixmapSelPattern->InitPixMap(patternSize, patternSize, surfaceWindow, mainWindow.GetID());
    if (pixmapSelPattern->Initialised()) {
      ColourDesired colourFMFill = vs.selbarlight;
      ColourDesired colourFMStripes = vs.selbarlight;
      if (!(vs.selbarlight == ColourDesired(0xff, 0xff, 0xff)))
        colourFMFill = vs.selbar;
      if (vs.foldmarginColourSet)
        colourFMFill = vs.foldmarginColour;
      if (vs.foldmarginHighlightColourSet)
        colourFMStripes = vs.foldmarginHighlightColour;
      pixmapSelPattern->FillRectangle(PRectangle(0, 0, patternSize, patternSize), colourFMFill);
      // The first x is 0 on even rows and 1 on odd ones, which sets the stripe colour in a
      // checkerboard. The even pattern size lets the tiles join without a seam.
      for (int y = 0; y < patternSize; y++)
        for (int x = y % 2; x < patternSize; x += 2)
          pixmapSelPattern->FillRectangle(PRectangle(static_cast<XYPOSITION>(x), static_cast<XYPOSITION>(y),
                                                     static_cast<XYPOSITION>(x + 1), static_cast<XYPOSITION>(y + 1)),
                                          colourFMStripes);
    }
  }
  if (pixmapIndentGuide && pixmapIndentGuideHighlight && !pixmapIndentGuide->Initialised()) {
    // One pixel wide and a row taller than a line, so that the dots run on
    // from line to line whether a line starts on an odd or an even row.
    const int height = static_cast<int>(vs.lineHeight);
    const PRectangle rcIG(0, 0, 1, static_cast<XYPOSITION>(height));
    pixmapIndentGuide->InitPixMap(1, height + 1, surfaceWindow, mainWindow.GetID());
    pixmapIndentGuideHighlight->InitPixMap(1, height + 1, surfaceWindow, mainWindow.GetID());
    constexpr int styleIndentGuide = 37;
    pixmapIndentGuide->FillRectangle(rcIG, vs.styles[styleIndentGuide].back);
    pixmapIndentGuide->PenColour(vs.styles[styleIndentGuide].fore);
    pixmapIndentGuideHighlight->FillRectangle(rcIG, vs.styles[styleBraceLight].back);
    pixmapIndentGuideHighlight->PenColour(vs.styles[styleBraceLight].fore);
    // Dots go on the odd rows. With height 15 they reach row 15, the extra one. With an even
    // height the extra row stays unpainted, which does no harm because DrawIndentGuide starts at
    // row 1 for odd heights only.
    for (int stripe = 1; stripe < height + 1; stripe += 2) {
      const PRectangle rcPixel(0, static_cast<XYPOSITION>(stripe), 1, static_cast<XYPOSITION>(stripe + 1));
      pixmapIndentGuide->FillRectangle(rcPixel, vs.styles[styleIndentGuide].fore);
      pixmapIndentGuideHighlight->FillRectangle(rcPixel, vs.styles[styleBraceLight].fore);
    }
  }
  // The line buffer is a single line high and is used again for one line after another. The margin
  // buffer is set up along with it, as tall as the window, so the two have to be dropped together
  // when the window changes size.
  if (bufferedDraw && pixmapLine && !pixmapLine->Initialised()) {
    const PRectangle rcClient = GetClientRectangle();
    pixmapLine->InitPixMap(static_cast<int>(rcClient.Width()), static_cast<int>(vs.lineHeight), surfaceWindow,
                           mainWindow.GetID());
    if (pixmapSelMargin)
      pixmapSelMargin->InitPixMap(vs.fixedColumnWidth, static_cast<int>(rcClient.Height()), surfaceWindow,
                                  mainWindow.GetID());
  }
}

// ---- Colours of a character ----

ColourDesired Editor::SelectionBackground(const ViewStyle &vsDraw, bool main) const {
  // The main selection has a second colour for the time when another owner holds the primary
  // selection. Additional selections look the same in both cases.
  if (main)
    return ownsPrimarySelection ? vsDraw.selBackground : vsDraw.selBackground2;
  return vsDraw.selAdditionalBackground;
}

// Chooses by precedence: solid selection, edge column, hot spot, line background, then the style.
// inSelection is 0 outside, 1 in the main selection and 2 in an additional one. A translucent
// selection falls through to the line background or style, because it is blended over the text at
// the end of DrawLine; its characters still skip the edge and hot spot colours.
ColourDesired Editor::TextBackground(const ViewStyle &vsDraw, bool overrideBackground, ColourDesired background,
                                     int inSelection, bool inHotspot, int styleMain, int i, LineLayout *ll) const {
  if (inSelection == 1 && vsDraw.selBackgroundSet && vsDraw.selAlpha == alphaOpaque)
    return SelectionBackground(vsDraw, true);
  if (inSelection == 2 && vsDraw.selBackgroundSet && vsDraw.selAdditionalAlpha == alphaOpaque)
    return vsDraw.selAdditionalBackground;
  if (inSelection == 0) {
    if (vsDraw.edgeState == GTK_JARNEL_EDGE_VISUAL_STYLE_BACKGROUND && i >= ll->edgeColumn && ll->chars[i] != '\n' &&
        ll->chars[i] != '\r')
      return vsDraw.edgecolour;
    if (inHotspot && vsDraw.hotspotBackgroundSet)
      return vsDraw.hotspotBackground;
  }
  // A highlighted brace keeps its own background on a caret line or a marked line, where it would
  // otherwise vanish into the line colour.
  if (overrideBackground && styleMain != styleBraceLight && styleMain != styleBraceBad)
    return background;
  return vsDraw.styles[styleMain].back;
}

// Shows a short name in place of a character that has no glyph, as a box in the text colour with
// the letters in the background colour. With two phases the cell behind the box has been filled
// before, so that step is left out.
void Editor::DrawTextBlob(Surface *surface, const ViewStyle &vsDraw, PRectangle rcSegment, const char *s,
                          ColourDesired textBack, ColourDesired textFore, bool twoPhase) {
  if (!twoPhase)
    surface->FillRectangle(rcSegment, textBack);
  Font &ctrlCharsFont = vsDraw.styles[styleControlChar].font;
  // Ascent less internal leading is about the height of a capital letter, so the box fits the
  // letters rather than the full line.
  const int normalCharHeight =
      static_cast<int>(surface->Ascent(ctrlCharsFont) - surface->InternalLeading(ctrlCharsFont));
  PRectangle rcCChar = rcSegment;
  rcCChar.left = rcCChar.left + 1;
  rcCChar.top = rcSegment.top + static_cast<XYPOSITION>(vsDraw.maxAscent) - static_cast<XYPOSITION>(normalCharHeight);
  rcCChar.bottom = rcSegment.top + static_cast<XYPOSITION>(vsDraw.maxAscent) + 1;
  PRectangle rcCentral = rcCChar;
  rcCentral.top++;
  surface->FillRectangle(rcCentral, textFore);
  PRectangle rcChar = rcCChar;
  rcChar.left++;
  rcChar.right--;
  surface->DrawTextClipped(rcChar, ctrlCharsFont, rcSegment.top + static_cast<XYPOSITION>(vsDraw.maxAscent), s,
                           static_cast<int>(std::strlen(s)), textBack, textFore);
}

void Editor::DrawTabArrow(Surface *surface, PRectangle rcTab, int ymid) {
  const int left = static_cast<int>(rcTab.left);
  const int right = static_cast<int>(rcTab.right);
  int ydiff = static_cast<int>(rcTab.bottom - rcTab.top) / 2;
  int xhead = right - 1 - ydiff;
  // In a narrow tab the head would stick out on the left, so it is cut back with its slope kept at
  // 45 degrees. For left 10, right 14 and ydiff 8, xhead is 5; it becomes 9 and ydiff becomes 4,
  // which matches the distance from the tip at 13.
  if (xhead <= left) {
    ydiff -= left - xhead - 1;
    xhead = left - 1;
  }
  surface->MoveTo(std::min(left + 2, right - 1), ymid);
  surface->LineTo(right - 1, ymid);
  surface->LineTo(xhead, ymid - ydiff);
  surface->MoveTo(right - 1, ymid);
  surface->LineTo(xhead, ymid + ydiff);
}

void Editor::DrawWrapMarker(Surface *surface, PRectangle rcPlace, bool isEndMarker, ColourDesired wrapColour) {
  surface->PenColour(wrapColour);
  // The end marker grows to the right from the left edge, the start marker
  // is its mirror image.
  const int x0 = isEndMarker ? static_cast<int>(rcPlace.left) : static_cast<int>(rcPlace.right) - 1;
  const int y0 = static_cast<int>(rcPlace.top);
  const int dx = isEndMarker ? 1 : -1;
  const auto moveTo = [&](int x, int y) { surface->MoveTo(x0 + dx * x, y0 + y); };
  const auto lineTo = [&](int x, int y) { surface->LineTo(x0 + dx * x, y0 + y); };
  // A place 8 wide and 20 high gives w 6, dy 4 and y 14. The head then runs from (1, 14) to (5,
  // 10) and (5, 18), and the body goes right to x 7, up to y 6 and back to x 0.
  const int w = static_cast<int>(rcPlace.right - rcPlace.left) - 2;
  const int dy = static_cast<int>((rcPlace.bottom - rcPlace.top) / 5);
  const int y = static_cast<int>((rcPlace.bottom - rcPlace.top) / 2) + dy;
  moveTo(1, y);
  lineTo(1 + 2 * w / 3, y - dy);
  moveTo(1, y);
  lineTo(1 + 2 * w / 3, y + dy);
  moveTo(1, y);
  lineTo(1 + w, y);
  lineTo(1 + w, y - 2 * dy);
  lineTo(0, y - 2 * dy);
}

void Editor::DrawIndentGuide(Surface *surface, int lineVisible, int lineHeight, int start, PRectangle rcSegment,
                             bool highlight) {
  Surface *pattern = highlight ? pixmapIndentGuideHighlight : pixmapIndentGuide;
  if (!pattern || !pattern->Initialised())
    return;
  const Point from(0, ((lineVisible & 1) && (lineHeight & 1)) ? 1.0f : 0.0f);
  const PRectangle rcCopyArea(static_cast<XYPOSITION>(start + 1), rcSegment.top, static_cast<XYPOSITION>(start + 2),
                              rcSegment.bottom);
  surface->Copy(rcCopyArea, from, *pattern);
}

// ---- One sub-line ----

void Editor::DrawEOL(Surface *surface, const ViewStyle &vsDraw, PRectangle rcLine, LineLayout *ll, int line,
                     int lineEnd, int xStart, int subLine, XYPOSITION subLineStart, bool overrideBackground,
                     ColourDesired background, bool drawWrapMarkEnd, ColourDesired wrapColour) {
  const int posLineStart = pdoc->LineStart(line);
  const int styleMask = pdoc->styleBitsMask;
  const bool lastSubLine = subLine == ll->lines - 1;
  // styles has an entry one past the last character of the line, and it colours the space after
  // the text. The mask removes bits that are not part of the style number, which is then used as
  // an index.
  const int endStyle = ll->styles[ll->numCharsInLine] & styleMask;
  XYPOSITION virtualSpace = 0;
  if (lastSubLine)
    virtualSpace = static_cast<XYPOSITION>(selection.VirtualSpaceFor(pdoc->LineEnd(line))) *
                   vsDraw.styles[ll->EndLineStyle()].spaceWidth;
  const XYPOSITION xEol = ll->positions[lineEnd] - subLineStart;
  // The last line of the document has no line end to select, so its cell is not shown as selected
  // even when the selection reaches the document end.
  const bool eolSelectable = line < pdoc->LinesTotal() - 1;

  if (virtualSpace > 0) {
    PRectangle rcSegment = rcLine;
    rcSegment.left = static_cast<XYPOSITION>(xStart) + xEol;
    rcSegment.right = rcSegment.left + virtualSpace;
    surface->FillRectangle(rcSegment, overrideBackground ? background : vsDraw.styles[endStyle].back);
    if (!hideSelection && (vsDraw.selAlpha == alphaOpaque || vsDraw.selAdditionalAlpha == alphaOpaque)) {
      const int posEnd = pdoc->LineEnd(line);
      const SelectionSegment virtualSpaceRange(SelectionPosition(posEnd),
                                               SelectionPosition(posEnd, selection.VirtualSpaceFor(posEnd)));
      for (size_t r = 0; r < selection.Count(); r++) {
        // Only solid selections are filled here. Translucent ones are blended over the whole
        // sub-line, virtual space included, at the end of DrawLine, and filling them here too
        // would show their colour twice.
        const int alpha = r == selection.Main() ? vsDraw.selAlpha : vsDraw.selAdditionalAlpha;
        if (alpha != alphaOpaque)
          continue;
        const SelectionSegment portion = selection.Range(r).Intersect(virtualSpaceRange);
        if (portion.Empty())
          continue;
        const XYPOSITION spaceWidth = vsDraw.styles[ll->EndLineStyle()].spaceWidth;
        // A position in virtual space is its character position plus whole space widths: with the
        // line end at x 80 and spaces 8 wide, 3 virtual spaces lead to 104.
        rcSegment.left = static_cast<XYPOSITION>(xStart) + ll->positions[portion.start.Position() - posLineStart] -
                         subLineStart + static_cast<XYPOSITION>(portion.start.VirtualSpace()) * spaceWidth;
        rcSegment.right = static_cast<XYPOSITION>(xStart) + ll->positions[portion.end.Position() - posLineStart] -
                          subLineStart + static_cast<XYPOSITION>(portion.end.VirtualSpace()) * spaceWidth;
        rcSegment.left = std::max(rcSegment.left, rcLine.left);
        rcSegment.right = std::min(rcSegment.right, rcLine.right);
        if (rcSegment.right > rcSegment.left)
          surface->FillRectangle(rcSegment, SelectionBackground(vsDraw, r == selection.Main()));
      }
    }
  }

  int eolInSelection = 0;
  int alpha = alphaOpaque;
  if (!hideSelection) {
    // A line end is selected when the selection carries on to the start of the next line, so that
    // position is the one tested. On an earlier sub-line the answer is 0, since the text there
    // merely wraps. alpha has no effect while eolInSelection is 0.
    const int posAfterLineEnd = pdoc->LineStart(line + 1);
    eolInSelection = lastSubLine ? selection.InSelectionForEOL(posAfterLineEnd) : 0;
    alpha = eolInSelection == 1 ? vsDraw.selAlpha : vsDraw.selAdditionalAlpha;
  }

  // Shown line-end characters.
  XYPOSITION blobsWidth = 0;
  if (lastSubLine) {
    for (int eolPos = ll->numCharsBeforeEOL; eolPos < ll->numCharsInLine; eolPos++) {
      PRectangle rcSegment = rcLine;
      rcSegment.left = static_cast<XYPOSITION>(xStart) + ll->positions[eolPos] - subLineStart + virtualSpace;
      rcSegment.right = static_cast<XYPOSITION>(xStart) + ll->positions[eolPos + 1] - subLineStart + virtualSpace;
      blobsWidth += rcSegment.Width();
      const char *ctrlChar = ControlCharacterString(static_cast<unsigned char>(ll->chars[eolPos]));
      const int styleMain = ll->styles[eolPos];
      const ColourDesired textBack =
          TextBackground(vsDraw, overrideBackground, background, eolInSelection, false, styleMain, eolPos, ll);
      ColourDesired textFore = vsDraw.styles[styleMain].fore;
      if (eolInSelection && vsDraw.selForeSet)
        textFore = eolInSelection == 1 ? vsDraw.selForeground : vsDraw.selAdditionalForeground;
      // The order differs by opacity: a solid selection colour goes beneath the blob, while a
      // translucent one is blended over it after it is drawn. Filling a solid colour afterwards
      // would hide the blob.
      if (eolInSelection && vsDraw.selBackgroundSet && eolSelectable && alpha == alphaOpaque)
        surface->FillRectangle(rcSegment, SelectionBackground(vsDraw, eolInSelection == 1));
      else
        surface->FillRectangle(rcSegment, textBack);
      DrawTextBlob(surface, vsDraw, rcSegment, ctrlChar, textBack, textFore, twoPhaseDraw);
      if (eolInSelection && vsDraw.selBackgroundSet && eolSelectable && alpha != alphaOpaque)
        SimpleAlphaRectangle(surface, rcSegment, SelectionBackground(vsDraw, eolInSelection == 1), alpha);
    }
  }

  // The cell of the line end.
  PRectangle rcSegment = rcLine;
  rcSegment.left = xEol + static_cast<XYPOSITION>(xStart) + virtualSpace + blobsWidth;
  rcSegment.right = rcSegment.left + vsDraw.aveCharWidth;
  rcSegment.left = std::max(rcSegment.left, rcLine.left);
  // The rest of the line starts at this right end, so it must not pass the edge. When the text
  // runs out of view it is set to rcLine.right, and the rest comes out empty.
  rcSegment.right = std::min(rcSegment.right, rcLine.right);
  const bool selectedEnd = eolInSelection && vsDraw.selBackgroundSet && eolSelectable;
  if (selectedEnd && alpha == alphaOpaque) {
    surface->FillRectangle(rcSegment, SelectionBackground(vsDraw, eolInSelection == 1));
  } else {
    // The cell takes the style of the line end. The last document line has no line end, so there
    // the style counts only if it fills to the edge, and the default background is used otherwise.
    // The rest of the line, further down, asks for eolFilled on all lines.
    if (overrideBackground)
      surface->FillRectangle(rcSegment, background);
    else if (eolSelectable || vsDraw.styles[endStyle].eolFilled)
      surface->FillRectangle(rcSegment, vsDraw.styles[endStyle].back);
    else
      surface->FillRectangle(rcSegment, vsDraw.styles[styleDefault].back);
    if (selectedEnd)
      SimpleAlphaRectangle(surface, rcSegment, SelectionBackground(vsDraw, eolInSelection == 1), alpha);
  }

  // The rest of the line to the right edge.
  rcSegment.left = std::max(rcSegment.right, rcLine.left);
  rcSegment.right = rcLine.right;
  const bool fillSelection = selectedEnd && vsDraw.selEOLFilled;
  if (fillSelection && alpha == alphaOpaque) {
    surface->FillRectangle(rcSegment, SelectionBackground(vsDraw, eolInSelection == 1));
  } else {
    if (overrideBackground)
      surface->FillRectangle(rcSegment, background);
    else if (vsDraw.styles[endStyle].eolFilled)
      surface->FillRectangle(rcSegment, vsDraw.styles[endStyle].back);
    else
      surface->FillRectangle(rcSegment, vsDraw.styles[styleDefault].back);
    if (fillSelection)
      SimpleAlphaRectangle(surface, rcSegment, SelectionBackground(vsDraw, eolInSelection == 1), alpha);
  }

  if (drawWrapMarkEnd) {
    PRectangle rcPlace = rcSegment;
    if (wrapVisualFlagsLocation & GTK_JARNEL_WRAP_VISUAL_LOCATION_END_BY_TEXT) {
      rcPlace.left = xEol + static_cast<XYPOSITION>(xStart) + virtualSpace;
      rcPlace.right = rcPlace.left + vsDraw.aveCharWidth;
    } else {
      // rcLine already leaves out the right margin, so a marker placed at its right end stays
      // within the text area.
      rcPlace.right = rcLine.right;
      rcPlace.left = rcPlace.right - vsDraw.aveCharWidth;
    }
    DrawWrapMarker(surface, rcPlace, true, wrapColour);
  }
}

// Draws one display line of a document line in layers: backgrounds, lower indicators, edge line
// and underlines, then text, guides, upper indicators and translucent colours. subLine counts from
// the first display line of the document line, and values from ll->lines up are annotation lines.
// ll must be laid out already and carry its caret, hot spot and brace marks. vsDraw is the screen
// style or the one made for printing.
void Editor::DrawLine(Surface *surface, const ViewStyle &vsDraw, int line, int lineVisible, int xStart,
                      PRectangle rcLine, LineLayout *ll, int subLine) {
  if (subLine >= ll->lines) {
    DrawAnnotation(surface, vsDraw, line, xStart, rcLine, ll, subLine);
    return;
  }

  // A whole-line background from the caret line or a marker.
  bool overrideBackground = false;
  ColourDesired background;
  // The caret line has the first say, then background markers, then the markers in maskInLine.
  // Only solid colours count at this point; a translucent one leaves the styles' own backgrounds
  // in place and is blended in at the end.
  if (caretBlink.active && vsDraw.showCaretLineBackground && vsDraw.caretLineAlpha == alphaOpaque &&
      ll->containsCaret) {
    overrideBackground = true;
    background = vsDraw.caretLineBackground;
  }
  const int marks = pdoc->GetMark(line);
  if (!overrideBackground) {
    // The loop goes on after a match, so the highest numbered marker decides the colour. It ends
    // once no higher bits are left: for marks 0x5 it tests bits 0, 1 and 2.
    for (int markBit = 0; markBit < 32 && (marks >> markBit); markBit++) {
      if ((marks & (1 << markBit)) && vsDraw.markers[markBit].symbol == LineMarker::symbolBackground &&
          vsDraw.markers[markBit].alpha == alphaOpaque) {
        background = vsDraw.markers[markBit].back;
        overrideBackground = true;
      }
    }
  }
  if (!overrideBackground && vsDraw.maskInLine) {
    // Markers in maskInLine colour the whole line whatever their symbol is, unless the symbol is
    // the empty one.
    const int marksMasked = marks & vsDraw.maskInLine;
    for (int markBit = 0; markBit < 32 && (marksMasked >> markBit); markBit++) {
      if ((marksMasked & (1 << markBit)) && vsDraw.markers[markBit].symbol != LineMarker::symbolEmpty &&
          vsDraw.markers[markBit].alpha == alphaOpaque) {
        background = vsDraw.markers[markBit].back;
        overrideBackground = true;
      }
    }
  }

  const int posLineStart = pdoc->LineStart(line);
  const int lineStart = ll->LineStart(subLine);
  // The last sub-line ends before the line-end characters, which are left to DrawEOL. The other
  // sub-lines run to the start of the next one.
  const int lineEnd = subLine == ll->lines - 1 ? ll->numCharsBeforeEOL : ll->LineStart(subLine + 1);
  const XYPOSITION subLineStart = ll->positions[lineStart];
  // Switched off while the whole line has a background of its own, so that the spaces do not punch
  // holes into the caret line or a marked line.
  const bool drawWhitespaceBackground = vsDraw.viewWhitespace != GTK_JARNEL_WHITE_SPACE_INVISIBLE &&
                                        !overrideBackground && vsDraw.whitespaceBackgroundSet;
  const bool whitespaceAlways = vsDraw.viewWhitespace == GTK_JARNEL_WHITE_SPACE_VISIBLEALWAYS;
  const XYPOSITION indentWidth = static_cast<XYPOSITION>(pdoc->indentSize) * vsDraw.spaceWidth;
  const ColourDesired wrapColour =
      vsDraw.whitespaceForegroundSet ? vsDraw.whitespaceForeground : vsDraw.styles[styleDefault].fore;
  const bool drawWrapMarkEnd =
      (wrapVisualFlags & GTK_JARNEL_WRAP_VISUAL_FLAG_END) && subLine + 1 < ll->lines && ll->LineStart(subLine + 1) != 0;
  const int lineHeight = static_cast<int>(vsDraw.lineHeight);

  // A continued sub-line starts after the wrap indent.
  if (ll->wrapIndent != 0 && lineStart != 0) {
    // The fill covers the full width because the passes below begin after the indent and would
    // leave that strip unpainted.
    surface->FillRectangle(rcLine, overrideBackground ? background : vsDraw.styles[styleDefault].back);
    if (wrapVisualFlags & GTK_JARNEL_WRAP_VISUAL_FLAG_START) {
      PRectangle rcPlace = rcLine;
      if (wrapVisualFlagsLocation & GTK_JARNEL_WRAP_VISUAL_LOCATION_START_BY_TEXT)
        rcPlace.left = static_cast<XYPOSITION>(xStart) + ll->wrapIndent - vsDraw.aveCharWidth;
      else
        rcPlace.left = ll->positions[lineStart] + static_cast<XYPOSITION>(xStart) - subLineStart;
      rcPlace.right = rcPlace.left + vsDraw.aveCharWidth;
      DrawWrapMarker(surface, rcPlace, false, wrapColour);
    }
    // From here on xStart includes the wrap indent, cut to a whole number. Steps that need the
    // place without the indent, the edge line and the translucent selection, take it off again.
    xStart += static_cast<int>(ll->wrapIndent);
  }

  const bool selBackDrawn =
      vsDraw.selBackgroundSet && (vsDraw.selAlpha == alphaOpaque || vsDraw.selAdditionalAlpha == alphaOpaque);
  // The layout x that lands on x 0 of the surface, given to BreakFinder as the start of what can
  // be seen. With a fixed column of 40 and a scroll offset of 200, xStart is -160, and on the
  // first sub-line this is 160.
  const int xStartVisible = static_cast<int>(subLineStart) - xStart;
  // Breaking runs at the ends of the selections keeps a run either wholly inside or wholly
  // outside, so the colours of a run can be taken from its last character, i.
  std::vector<std::pair<int, int>> selectionRanges;
  for (size_t r = 0; r < selection.Count(); r++)
    selectionRanges.emplace_back(selection.Range(r).Start().Position(), selection.Range(r).End().Position());
  const auto runRectangle = [&](int start, int next) {
    PRectangle rcSegment = rcLine;
    rcSegment.left = ll->positions[start] + static_cast<XYPOSITION>(xStart) - subLineStart;
    rcSegment.right = ll->positions[next] + static_cast<XYPOSITION>(xStart) - subLineStart;
    return rcSegment;
  };
  const auto inSelectionAt = [&](int i) {
    return hideSelection ? 0 : selection.CharacterInSelection(i + posLineStart);
  };
  const auto inHotspotAt = [&](int i) {
    return ll->hsStart != -1 && i + posLineStart >= ll->hsStart && i + posLineStart < ll->hsEnd;
  };

  // Leading blanks follow their own rules for guides and visible spaces. A continued sub-line has
  // no indentation. The flag drops at the first character that is neither a space nor a tab, and
  // it is set again before the text pass, which walks the line a second time.
  bool inIndentation = subLine == 0;
  // Backgrounds first, text drawn over them afterwards.
  if (twoPhaseDraw) {
    // The loop judges a whole run by its last character, so it relies on a tab or a control
    // character coming as a run by itself.
    BreakFinder bfBack(ll, lineStart, lineEnd, posLineStart, xStartVisible, selBackDrawn ? &selectionRanges : nullptr,
                       pdoc);
    int next = bfBack.First();
    while (next < lineEnd) {
      const int start = next;
      next = bfBack.Next();
      const int i = next - 1;
      PRectangle rcSegment = runRectangle(start, next);
      // Runs to the left of the view are passed over, and the first one beyond the right edge ends
      // the loop, since x does not decrease from run to run. This keeps very long lines cheap.
      if (rcSegment.right <= rcLine.left)
        continue;
      if (rcSegment.left > rcLine.right)
        break;
      rcSegment.left = std::max(rcSegment.left, rcLine.left);
      rcSegment.right = std::min(rcSegment.right, rcLine.right);
      const int styleMain = ll->styles[i];
      ColourDesired textBack =
          TextBackground(vsDraw, overrideBackground, background, inSelectionAt(i), inHotspotAt(i), styleMain, i, ll);
      if (ll->chars[i] == '\t') {
        // Within the indentation the whitespace background is used only in the mode that shows
        // whitespace everywhere; the other visible mode starts after the first text.
        if (drawWhitespaceBackground && (!inIndentation || whitespaceAlways))
          textBack = vsDraw.whitespaceBackground;
        surface->FillRectangle(rcSegment, textBack);
      } else if (IsControlByte(ll->chars[i])) {
        surface->FillRectangle(rcSegment, textBack);
        inIndentation = false;
      } else {
        surface->FillRectangle(rcSegment, textBack);
        if (vsDraw.viewWhitespace != GTK_JARNEL_WHITE_SPACE_INVISIBLE ||
            (inIndentation && vsDraw.viewIndentationGuides == GTK_JARNEL_INDENT_VIEW_REAL)) {
          // A run can begin with spaces and go on with text, so each character is looked at and
          // the flag may change in the middle of the run.
          for (int cpos = 0; cpos <= i - start; cpos++) {
            if (ll->chars[cpos + start] == ' ') {
              if (drawWhitespaceBackground && (!inIndentation || whitespaceAlways)) {
                const PRectangle rcSpace(
                    ll->positions[cpos + start] + static_cast<XYPOSITION>(xStart) - subLineStart, rcSegment.top,
                    ll->positions[cpos + start + 1] + static_cast<XYPOSITION>(xStart) - subLineStart, rcSegment.bottom);
                surface->FillRectangle(rcSpace, vsDraw.whitespaceBackground);
              }
            } else {
              inIndentation = false;
            }
          }
        }
      }
    }
    // With two phases the end of the line counts as background and is filled before the text, so
    // glyphs that lean over the last character cell are not cut off.
    DrawEOL(surface, vsDraw, rcLine, ll, line, lineEnd, xStart, subLine, subLineStart, overrideBackground, background,
            drawWrapMarkEnd, wrapColour);
  }

  // The last argument splits the indicators into those drawn beneath the text, now, and those
  // drawn over it, in the second call after the text.
  DrawIndicators(surface, vsDraw, line, xStart, rcLine, ll, subLine, lineEnd, true);

  if (vsDraw.edgeState == GTK_JARNEL_EDGE_VISUAL_STYLE_LINE) {
    // The edge stands at a column measured from the start of the text area, so the indent added to
    // xStart is taken off to keep the line straight across wrapped sub-lines. With spaces 8 wide,
    // column 80 is 640 pixels in.
    int edgeX = static_cast<int>(static_cast<XYPOSITION>(edgeColumn) * vsDraw.spaceWidth) + xStart;
    if (ll->wrapIndent != 0 && lineStart != 0)
      edgeX -= static_cast<int>(ll->wrapIndent);
    surface->FillRectangle(
        PRectangle(static_cast<XYPOSITION>(edgeX), rcLine.top, static_cast<XYPOSITION>(edgeX + 1), rcLine.bottom),
        vsDraw.edgecolour);
  }

  // Solid underlines take the bottom two rows beneath the text. Translucent ones wait for the
  // overlay pass at the end.
  for (int markBit = 0; markBit < 32 && (marks >> markBit); markBit++) {
    if ((marks & (1 << markBit)) && vsDraw.markers[markBit].symbol == LineMarker::symbolUnderline &&
        vsDraw.markers[markBit].alpha == alphaOpaque)
      surface->FillRectangle(PRectangle(rcLine.left, rcLine.bottom - 2, rcLine.right, rcLine.bottom),
                             vsDraw.markers[markBit].back);
  }

  // The text.
  inIndentation = subLine == 0;
  // Guides at the multiples of the indent size within a cell.
  const auto drawGuidesIn = [&](int i, PRectangle rcSegment) {
    // An indent width of 0 would make the division below meaningless, and no guides are wanted
    // then.
    if (indentWidth <= 0)
      return;
    // The small offsets give a guide on a cell border to the cell on its right. For an indent
    // width of 32, the cell from 24 to 32 yields only count 0, which is skipped, while the cell
    // from 32 to 40 yields count 1 and draws at 32. A tab from 0 to 64 draws 32 and leaves 64 to
    // the next cell.
    for (int indentCount = static_cast<int>((ll->positions[i] + 0.0001f) / indentWidth);
         indentCount <= (ll->positions[i + 1] - 0.0001f) / indentWidth; indentCount++) {
      if (indentCount > 0) {
        // No sub-line start is subtracted, because guides of this kind are drawn in the
        // indentation and so on the first sub-line, which starts at 0.
        const int xIndent = static_cast<int>(static_cast<XYPOSITION>(indentCount) * indentWidth);
        DrawIndentGuide(surface, lineVisible, lineHeight, xIndent + xStart, rcSegment, xIndent == ll->xHighlightGuide);
      }
    }
  };
  // Runs are cut at the selection ends only when the selection affects this pass: through its own
  // text colour, or through a solid background that one-phase drawing paints along with the text.
  // Otherwise the text goes out in longer pieces.
  const bool breakForSelection = (!twoPhaseDraw && selBackDrawn) || vsDraw.selForeSet;
  BreakFinder bfFore(ll, lineStart, lineEnd, posLineStart, xStartVisible,
                     breakForSelection ? &selectionRanges : nullptr, pdoc);
  int next = bfFore.First();
  while (next < lineEnd) {
    const int start = next;
    next = bfFore.Next();
    const int i = next - 1;
    PRectangle rcSegment = runRectangle(start, next);
    if (rcSegment.right <= rcLine.left)
      continue;
    if (rcSegment.left > rcLine.right)
      break;
    const int styleMain = ll->styles[i];
    const Style &style = vsDraw.styles[styleMain];
    const bool inHotspot = inHotspotAt(i);
    const int inSelection = inSelectionAt(i);
    ColourDesired textFore = style.fore;
    if (inHotspot && vsDraw.hotspotForegroundSet)
      textFore = vsDraw.hotspotForeground;
    // Applied after the hot spot colour, so a selected hot spot shows the selection's text colour.
    if (inSelection && vsDraw.selForeSet)
      textFore = inSelection == 1 ? vsDraw.selForeground : vsDraw.selAdditionalForeground;
    const ColourDesired textBack =
        TextBackground(vsDraw, overrideBackground, background, inSelection, inHotspot, styleMain, i, ll);
    const XYPOSITION ybase = rcSegment.top + static_cast<XYPOSITION>(vsDraw.maxAscent);
    if (ll->chars[i] == '\t') {
      if (!twoPhaseDraw) {
        // In one-phase drawing nothing has been painted beneath the tab yet, so the cell is filled
        // here before the guides and the arrow go on top.
        if (drawWhitespaceBackground && (!inIndentation || whitespaceAlways))
          surface->FillRectangle(rcSegment, vsDraw.whitespaceBackground);
        else
          surface->FillRectangle(rcSegment, textBack);
      }
      if (vsDraw.viewWhitespace != GTK_JARNEL_WHITE_SPACE_INVISIBLE ||
          (inIndentation && vsDraw.viewIndentationGuides != GTK_JARNEL_INDENT_VIEW_NONE)) {
        if (vsDraw.whitespaceForegroundSet)
          textFore = vsDraw.whitespaceForeground;
        surface->PenColour(textFore);
      }
      if (inIndentation && vsDraw.viewIndentationGuides == GTK_JARNEL_INDENT_VIEW_REAL)
        drawGuidesIn(i, rcSegment);
      if (vsDraw.viewWhitespace != GTK_JARNEL_WHITE_SPACE_INVISIBLE && (!inIndentation || whitespaceAlways)) {
        const PRectangle rcTab(rcSegment.left + 1, rcSegment.top + 4, rcSegment.right - 1,
                               rcSegment.bottom - static_cast<XYPOSITION>(vsDraw.maxDescent));
        DrawTabArrow(surface, rcTab, static_cast<int>(rcSegment.top) + lineHeight / 2);
      }
    } else if (IsControlByte(ll->chars[i])) {
      if (controlCharSymbol < 32) {
        DrawTextBlob(surface, vsDraw, rcSegment, ControlCharacterString(static_cast<unsigned char>(ll->chars[i])),
                     textBack, textFore, twoPhaseDraw);
      } else {
        const char cc[2] = {static_cast<char>(controlCharSymbol), '\0'};
        surface->DrawTextNoClip(rcSegment, vsDraw.styles[styleControlChar].font, ybase, cc, 1, textBack, textFore);
      }
    } else if (next - start == 1 && static_cast<unsigned char>(ll->chars[i]) >= 0x80 && IsUnicodeMode()) {
      char hexits[4];
      // In Unicode mode a byte from 0x80 up that forms a run by itself is not part of a longer
      // character, so it is shown in hex: 0xE9 becomes xE9. The buffer has room for exactly the x,
      // two digits and the closing zero.
      std::snprintf(hexits, sizeof(hexits), "x%2X", static_cast<unsigned char>(ll->chars[i]));
      DrawTextBlob(surface, vsDraw, rcSegment, hexits, textBack, textFore, twoPhaseDraw);
    } else if (style.visible) {
      // With two phases just the glyphs are drawn, so that parts reaching into a neighbouring cell
      // survive. With one phase the text call also paints the background.
      if (twoPhaseDraw)
        surface->DrawTextTransparent(rcSegment, vsDraw.styles[styleMain].font, ybase, ll->chars + start, next - start,
                                     textFore);
      else
        surface->DrawTextNoClip(rcSegment, vsDraw.styles[styleMain].font, ybase, ll->chars + start, next - start,
                                textFore, textBack);
    }
    // Visible spaces and the guides in the indentation.
    if (!IsControlByte(ll->chars[i]) && ll->chars[i] != '\t' &&
        (vsDraw.viewWhitespace != GTK_JARNEL_WHITE_SPACE_INVISIBLE ||
         (inIndentation && vsDraw.viewIndentationGuides != GTK_JARNEL_INDENT_VIEW_NONE))) {
      // Spaces are handled one at a time because a run can hold both indentation and text;
      // inIndentation drops at the first other character and stays off for the rest of the line.
      for (int cpos = 0; cpos <= i - start; cpos++) {
        if (ll->chars[cpos + start] == ' ') {
          if (vsDraw.viewWhitespace != GTK_JARNEL_WHITE_SPACE_INVISIBLE) {
            if (vsDraw.whitespaceForegroundSet)
              textFore = vsDraw.whitespaceForeground;
            if (!inIndentation || whitespaceAlways) {
              const XYPOSITION xmid = (ll->positions[cpos + start] + ll->positions[cpos + start + 1]) / 2 +
                                      static_cast<XYPOSITION>(xStart) - subLineStart;
              // One-phase drawing painted the run's normal background along with its text, so the
              // whitespace colour has to go on here, before the dot.
              if (!twoPhaseDraw && drawWhitespaceBackground) {
                const PRectangle rcSpace(
                    ll->positions[cpos + start] + static_cast<XYPOSITION>(xStart) - subLineStart, rcSegment.top,
                    ll->positions[cpos + start + 1] + static_cast<XYPOSITION>(xStart) - subLineStart, rcSegment.bottom);
                surface->FillRectangle(rcSpace, vsDraw.whitespaceBackground);
              }
              // The dot's size comes from the editor's own settings.
              const XYPOSITION dotSize = static_cast<XYPOSITION>(vs.whitespaceSize);
              const XYPOSITION dotTop = rcSegment.top + static_cast<XYPOSITION>(lineHeight / 2);
              surface->FillRectangle(PRectangle(xmid, dotTop, xmid + dotSize, dotTop + dotSize), textFore);
            }
          }
          if (inIndentation && vsDraw.viewIndentationGuides == GTK_JARNEL_INDENT_VIEW_REAL)
            drawGuidesIn(cpos + start, rcSegment);
        } else {
          inIndentation = false;
        }
      }
    } else if (IsControlByte(ll->chars[i])) {
      inIndentation = false;
    }
    if (inHotspot && vsDraw.hotspotUnderline) {
      // One pixel high, just below the baseline. The hot spot's underline replaces the style's
      // own, so the two are not drawn on top of each other.
      const PRectangle rcUL(rcSegment.left, ybase + 1, rcSegment.right, ybase + 2);
      surface->FillRectangle(rcUL, vsDraw.hotspotForegroundSet ? vsDraw.hotspotForeground : textFore);
    } else if (style.underline) {
      surface->FillRectangle(PRectangle(rcSegment.left, ybase + 1, rcSegment.right, ybase + 2), textFore);
    }
  }

  // Guides that look at the lines around a blank or shallow line.
  if ((vsDraw.viewIndentationGuides == GTK_JARNEL_INDENT_VIEW_LOOKFORWARD ||
       vsDraw.viewIndentationGuides == GTK_JARNEL_INDENT_VIEW_LOOKBOTH) &&
      subLine == 0 && pdoc->indentSize > 0) {
    const int posLineStartDoc = pdoc->LineStart(line);
    int indentSpace = pdoc->GetLineIndentation(line);
    // Guides stop where the text of the line begins. If the line turns out to be blank, this is
    // raised to 100000, so that the depth of the neighbouring lines decides alone.
    int xStartText = static_cast<int>(ll->positions[pdoc->GetLineIndentPosition(line) - posLineStartDoc]);
    const auto isWhiteLine = [&](int lineCheck) {
      return pdoc->GetLineIndentPosition(lineCheck) == pdoc->LineEnd(lineCheck);
    };
    int lineLastWithText = line;
    // The search covers at most 20 lines in either direction, which bounds the work in long blank
    // stretches. A line with text of its own stops both searches at once and uses its own
    // indentation.
    while (lineLastWithText > std::max(line - 20, 0) && isWhiteLine(lineLastWithText))
      lineLastWithText--;
    if (lineLastWithText < line) {
      xStartText = 100000;
      int indentLastWithText = pdoc->GetLineIndentation(lineLastWithText);
      const bool isFoldHeader = (pdoc->GetLevel(lineLastWithText) & foldHeaderFlag) != 0;
      // What follows a fold header belongs one step deeper than the header, so a blank line below
      // it is given that depth. When looking forward only, a line above counts just in this case.
      if (isFoldHeader)
        indentLastWithText += pdoc->indentSize;
      if (vsDraw.viewIndentationGuides == GTK_JARNEL_INDENT_VIEW_LOOKFORWARD) {
        if (isFoldHeader)
          indentSpace = std::max(indentSpace, indentLastWithText);
      } else {
        indentSpace = std::max(indentSpace, indentLastWithText);
      }
    }
    int lineNextWithText = line;
    while (lineNextWithText < std::min(line + 20, pdoc->LinesTotal()) && isWhiteLine(lineNextWithText))
      lineNextWithText++;
    if (lineNextWithText > line) {
      xStartText = 100000;
      indentSpace = std::max(indentSpace, pdoc->GetLineIndentation(lineNextWithText));
    }
    // Starts at one indent size, as column 0 gets no guide, and stops short of the text: for size
    // 4 and indentSpace 12 the guides are at columns 4 and 8.
    for (int indentPos = pdoc->indentSize; indentPos < indentSpace; indentPos += pdoc->indentSize) {
      const int xIndent = static_cast<int>(static_cast<XYPOSITION>(indentPos) * vsDraw.spaceWidth);
      if (xIndent < xStartText)
        DrawIndentGuide(surface, lineVisible, lineHeight, xIndent + xStart, rcLine, xIndent == ll->xHighlightGuide);
    }
  }

  DrawIndicators(surface, vsDraw, line, xStart, rcLine, ll, subLine, lineEnd, false);

  if (!twoPhaseDraw)
    DrawEOL(surface, vsDraw, rcLine, ll, line, lineEnd, xStart, subLine, subLineStart, overrideBackground, background,
            drawWrapMarkEnd, wrapColour);

  // Translucent selection over the drawn text.
  if (!hideSelection && (vsDraw.selAlpha != alphaOpaque || vsDraw.selAdditionalAlpha != alphaOpaque)) {
    const int posEnd = posLineStart + lineEnd;
    // Only the last sub-line reaches the end of the document line, so virtual space is added to
    // the segment there alone.
    SelectionPosition segmentEnd(posEnd);
    if (subLine == ll->lines - 1)
      segmentEnd.SetVirtualSpace(selection.VirtualSpaceFor(pdoc->LineEnd(line)));
    const SelectionSegment virtualSpaceRange(SelectionPosition(posLineStart + lineStart), segmentEnd);
    const XYPOSITION spaceWidth = vsDraw.styles[ll->EndLineStyle()].spaceWidth;
    for (size_t r = 0; r < selection.Count(); r++) {
      const int alpha = r == selection.Main() ? vsDraw.selAlpha : vsDraw.selAdditionalAlpha;
      // Solid selections already have their colour from the background drawing, and a second fill
      // here would cover the text.
      if (alpha == alphaOpaque)
        continue;
      const SelectionSegment portion = selection.Range(r).Intersect(virtualSpaceRange);
      if (portion.Empty())
        continue;
      PRectangle rcSegment = rcLine;
      rcSegment.left = static_cast<XYPOSITION>(xStart) + ll->positions[portion.start.Position() - posLineStart] -
                       subLineStart + static_cast<XYPOSITION>(portion.start.VirtualSpace()) * spaceWidth;
      rcSegment.right = static_cast<XYPOSITION>(xStart) + ll->positions[portion.end.Position() - posLineStart] -
                        subLineStart + static_cast<XYPOSITION>(portion.end.VirtualSpace()) * spaceWidth;
      // xStart has moved past the wrap indent, which would leave a gap in a selection that comes
      // over from the sub-line above. If the character before this sub-line is selected too, the
      // rectangle is stretched back over the indent. The indent is cut to a whole number just as
      // it was when added, so the edges meet.
      if (ll->wrapIndent != 0 && lineStart != 0 && portion.start.Position() == posLineStart + lineStart &&
          selection.Range(r).ContainsCharacter(posLineStart + lineStart - 1))
        rcSegment.left -= static_cast<XYPOSITION>(static_cast<int>(ll->wrapIndent));
      rcSegment.left = std::max(rcSegment.left, rcLine.left);
      rcSegment.right = std::min(rcSegment.right, rcLine.right);
      if (rcSegment.right > rcLine.left)
        SimpleAlphaRectangle(surface, rcSegment, SelectionBackground(vsDraw, r == selection.Main()), alpha);
    }
  }

  // Translucent caret line and markers.
  if (caretBlink.active && vsDraw.showCaretLineBackground && ll->containsCaret)
    SimpleAlphaRectangle(surface, rcLine, vsDraw.caretLineBackground, vsDraw.caretLineAlpha);
  for (int markBit = 0; markBit < 32 && (marks >> markBit); markBit++) {
    if (!(marks & (1 << markBit)))
      continue;
    const LineMarker &marker = vsDraw.markers[markBit];
    if (marker.symbol == LineMarker::symbolBackground)
      SimpleAlphaRectangle(surface, rcLine, marker.back, marker.alpha);
    else if (marker.symbol == LineMarker::symbolUnderline)
      SimpleAlphaRectangle(surface, PRectangle(rcLine.left, rcLine.bottom - 2, rcLine.right, rcLine.bottom),
                           marker.back, marker.alpha);
  }
  const int marksMasked = marks & vsDraw.maskInLine;
  for (int markBit = 0; markBit < 32 && (marksMasked >> markBit); markBit++) {
    // Bits outside maskInLine were handled in the loop above by symbol; here the symbol does not
    // matter unless it is the empty one.
    if ((marksMasked & (1 << markBit)) && vsDraw.markers[markBit].symbol != LineMarker::symbolEmpty)
      SimpleAlphaRectangle(surface, rcLine, vsDraw.markers[markBit].back, vsDraw.markers[markBit].alpha);
  }
}

// Draws a single line of the annotation, number subLine - ll->lines, so the whole text is searched
// again on each call for the line wanted. Boxed annotations start at the indentation of the
// document line, others at the left of the text.
void Editor::DrawAnnotation(Surface *surface, const ViewStyle &vsDraw, int line, int xStart, PRectangle rcLine,
                            LineLayout *ll, int subLine) {
  const int indent = static_cast<int>(static_cast<XYPOSITION>(pdoc->GetLineIndentation(line)) * vsDraw.spaceWidth);
  const int annotationLine = subLine - ll->lines;
  const StyledText stAnnotation = pdoc->AnnotationStyledText(line);
  // Leaves before anything is filled when there is no text or a style number is outside the table,
  // since the styles are indexed directly from here on.
  if (!stAnnotation.text || !ValidStyledText(vsDraw, vsDraw.annotationStyleOffset, stAnnotation))
    return;
  surface->FillRectangle(rcLine, vsDraw.styles[0].back);
  const bool boxed = vs.annotationVisible == GTK_JARNEL_ANNOTATION_VISIBLE_BOXED;
  PRectangle rcSegment = rcLine;
  if (boxed) {
    // Measured over the widest line of the annotation, not the one being drawn, so that the sides
    // of the box line up from line to line. The two extra spaces are the gaps inside the box.
    const int widthAnnotation = static_cast<int>(
        static_cast<XYPOSITION>(WidestLineWidth(surface, vsDraw, vsDraw.annotationStyleOffset, stAnnotation)) +
        vsDraw.spaceWidth * 2);
    rcSegment.left = static_cast<XYPOSITION>(xStart + indent);
    rcSegment.right = rcSegment.left + static_cast<XYPOSITION>(widthAnnotation);
  } else {
    rcSegment.left = static_cast<XYPOSITION>(xStart);
  }
  unsigned int start = 0;
  unsigned int lengthAnnotation = stAnnotation.LineLength(start);
  int lines = 1;
  for (unsigned int i = 0; i < stAnnotation.length; i++)
    if (stAnnotation.text[i] == '\n')
      lines++;
  // LineLength stops before the newline and the added 1 steps over it: in "ab\ncde" the second
  // line starts at 3. The loop can also end with start at or past the length, when the wanted line
  // is empty or missing, so later steps test start again.
  for (int lineCount = 0; lineCount < annotationLine && start < stAnnotation.length; lineCount++) {
    start += lengthAnnotation + 1;
    lengthAnnotation = stAnnotation.LineLength(start);
  }
  PRectangle rcText = rcSegment;
  if (boxed) {
    const int styleStart = static_cast<int>(
        stAnnotation.multipleStyles && start < stAnnotation.length ? stAnnotation.styles[start] : stAnnotation.style);
    surface->FillRectangle(rcSegment, vsDraw.styles[styleStart + vsDraw.annotationStyleOffset].back);
    rcText.left += vsDraw.spaceWidth;
  }
  if (start < stAnnotation.length)
    DrawStyledText(surface, vsDraw, vsDraw.annotationStyleOffset, rcText,
                   static_cast<int>(rcText.top + static_cast<XYPOSITION>(vsDraw.maxAscent)), stAnnotation, start,
                   lengthAnnotation);
  if (boxed) {
    surface->PenColour(vsDraw.styles[vsDraw.annotationStyleOffset].fore);
    const int left = static_cast<int>(rcSegment.left);
    const int right = static_cast<int>(rcSegment.right);
    const int top = static_cast<int>(rcSegment.top);
    const int bottom = static_cast<int>(rcSegment.bottom);
    surface->MoveTo(left, top);
    surface->LineTo(left, bottom);
    surface->MoveTo(right, top);
    surface->LineTo(right, bottom);
    // The top edge belongs to the first annotation line and the bottom edge to the last. The
    // bottom is drawn one row higher because rcSegment.bottom is already the first row of the next
    // line.
    if (subLine == ll->lines) {
      surface->MoveTo(left, top);
      surface->LineTo(right, top);
    }
    if (subLine == ll->lines + lines - 1) {
      surface->MoveTo(left, bottom - 1);
      surface->LineTo(right, bottom - 1);
    }
  }
}

// ---- Carets ----

void Editor::DrawCarets(Surface *surface, const ViewStyle &vsDraw, int lineDoc, int xStart, PRectangle rcLine,
                        LineLayout *ll, int subLine) {
  // While text is dragged, the drop position replaces all the carets, and it is shown even when
  // the selection is hidden.
  const bool drawDrag = dragPosition.IsValid();
  if (hideSelection && !drawDrag)
    return;
  const int posLineStart = pdoc->LineStart(lineDoc);
  for (size_t r = 0; r < selection.Count() || drawDrag; r++) {
    const bool mainCaret = r == selection.Main();
    const SelectionPosition posCaret = drawDrag ? dragPosition : selection.Range(r).caret;
    const int offset = posCaret.Position() - posLineStart;
    const XYPOSITION spaceWidth = vsDraw.styles[ll->EndLineStyle()].spaceWidth;
    const XYPOSITION virtualOffset = static_cast<XYPOSITION>(posCaret.VirtualSpace()) * spaceWidth;
    // InLine picks the sub-line that owns an offset on a wrap boundary. The second test leaves out
    // offsets inside the line-end characters.
    if (ll->InLine(offset, subLine) && offset <= ll->numCharsBeforeEOL) {
      // Measured from the start of the sub-line. The xStart received here is the one from Paint,
      // without the wrap indent, so the indent is added separately.
      XYPOSITION xposCaret = ll->positions[offset] + virtualOffset - ll->positions[ll->LineStart(subLine)];
      if (ll->wrapIndent != 0 && ll->LineStart(subLine) != 0)
        xposCaret += ll->wrapIndent;
      // Additional carets set not to blink are shown whatever the blink state is, also while the
      // main caret is inactive.
      const bool caretBlinkState = (caretBlink.active && caretBlink.on) || (!additionalCaretsBlink && !mainCaret);
      const bool caretVisibleState = additionalCaretsVisible || mainCaret;
      if (xposCaret >= 0 && vsDraw.caretWidth > 0 && vsDraw.caretStyle != GTK_JARNEL_CARET_STYLE_INVISIBLE &&
          (drawDrag || (caretBlinkState && caretVisibleState))) {
        bool caretAtEOF = false;
        bool caretAtEOL = false;
        bool drawBlockCaret = false;
        XYPOSITION widthOverstrikeCaret;
        // At the document end and at a line end there is no character to take a width from, so an
        // average one is used.
        if (posCaret.Position() == pdoc->Length()) {
          caretAtEOF = true;
          widthOverstrikeCaret = vsDraw.aveCharWidth;
        } else if (offset >= ll->numCharsBeforeEOL) {
          caretAtEOL = true;
          widthOverstrikeCaret = vsDraw.aveCharWidth;
        } else {
          widthOverstrikeCaret = ll->positions[offset + 1] - ll->positions[offset];
        }
        // Narrow characters, and combining ones with no width at all, would otherwise make the
        // caret too thin to see.
        if (widthOverstrikeCaret < 3)
          widthOverstrikeCaret = 3;
        // A line caret is moved one pixel left so that it sits between two characters. At x 0 it
        // stays put, as it would otherwise leave the text area.
        const XYPOSITION caretWidthOffset = xposCaret > 0 ? 1 : 0;
        const XYPOSITION xposCaretStart = xposCaret + static_cast<XYPOSITION>(xStart);
        PRectangle rcCaret = rcLine;
        if (drawDrag) {
          rcCaret.left = xposCaretStart - caretWidthOffset;
          rcCaret.right = rcCaret.left + static_cast<XYPOSITION>(vsDraw.caretWidth);
        } else if (overtype) {
          rcCaret.top = rcCaret.bottom - 2;
          rcCaret.left = xposCaretStart + 1;
          rcCaret.right = rcCaret.left + widthOverstrikeCaret - 1;
        } else if (vsDraw.caretStyle == GTK_JARNEL_CARET_STYLE_BLOCK) {
          rcCaret.left = xposCaretStart;
          // Tabs, control characters and line ends have no plain glyph to redraw in reverse, so
          // they get a filled block of average width.
          if (!caretAtEOF && !caretAtEOL && ll->chars[offset] != '\t' &&
              static_cast<unsigned char>(ll->chars[offset]) >= 32) {
            drawBlockCaret = true;
            rcCaret.right = xposCaretStart + widthOverstrikeCaret;
          } else {
            rcCaret.right = xposCaretStart + vsDraw.aveCharWidth;
          }
        } else {
          rcCaret.left = xposCaretStart - caretWidthOffset;
          rcCaret.right = rcCaret.left + static_cast<XYPOSITION>(vsDraw.caretWidth);
        }
        const ColourDesired caretColour = mainCaret ? vsDraw.caretcolour : vsDraw.additionalCaretColour;
        if (drawBlockCaret)
          DrawBlockCaret(surface, vsDraw, ll, subLine, xStart, offset, posCaret.Position(), rcCaret, caretColour);
        else
          surface->FillRectangle(rcCaret, caretColour);
      }
    }
    // The loop condition stays true for as long as a drag lasts, so this is what ends the loop
    // after the single drop caret.
    if (drawDrag)
      break;
  }
}

// Redraws the character at the caret in reversed colours. Several characters can share one cell,
// such as a letter with combining marks, so the run is widened to the left and then to the right
// for as long as characters add no width. The rectangle passed in supplies only top and bottom;
// left and right are worked out again from the run.
void Editor::DrawBlockCaret(Surface *surface, const ViewStyle &vsDraw, LineLayout *ll, int subLine, int xStart,
                            int offset, int posCaret, PRectangle rcCaret, ColourDesired caretColour) {
  const int lineStart = ll->LineStart(subLine);
  int posBefore = posCaret;
  // posCaret + 1 can fall inside a multi-byte character, and moving on in the forward direction
  // gives the true end of the character.
  int posAfter = MovePositionOutsideChar(SelectionPosition(posCaret + 1), 1).Position();
  int numCharsToDraw = posAfter - posCaret;
  int offsetFirstChar = offset;
  int offsetLastChar = offset + (posAfter - posCaret);
  // Characters sharing the cell before the caret (ligatures, combining).
  while (offsetLastChar - numCharsToDraw >= lineStart &&
         ll->positions[offsetLastChar] - ll->positions[offsetLastChar - numCharsToDraw] <= 0) {
    // The run so far has no width of its own, so the character before it is taken in, and the loop
    // then tests the longer run.
    posBefore = MovePositionOutsideChar(SelectionPosition(posBefore - 1), -1).Position();
    numCharsToDraw = posAfter - posBefore;
    offsetFirstChar = offset - (posCaret - posBefore);
    // Text before the sub-line is drawn elsewhere and cannot share this cell, so the search stops
    // at its start.
    if (posBefore <= 0 || offsetFirstChar <= lineStart)
      break;
  }
  numCharsToDraw = offsetLastChar - offsetFirstChar;
  // Combining marks after the character.
  while (offsetLastChar < ll->LineStart(subLine + 1) && offsetLastChar <= ll->numCharsInLine) {
    // Looks one character ahead per round. The character joins the run only if it adds no width,
    // so numCharsToDraw is updated after the test and the first character with a width stays out.
    posBefore = posAfter;
    posAfter = MovePositionOutsideChar(SelectionPosition(posAfter + 1), 1).Position();
    offsetLastChar = offset + (posAfter - posCaret);
    // The bounds check has to stand before the widths are compared, because positions has no
    // meaningful entry past the end of the line.
    if (offsetLastChar > ll->numCharsInLine ||
        ll->positions[offsetLastChar] - ll->positions[offset + (posBefore - posCaret)] > 0)
      break;
    numCharsToDraw = offsetLastChar - offsetFirstChar;
  }
  rcCaret.left = ll->positions[offsetFirstChar] - ll->positions[lineStart] + static_cast<XYPOSITION>(xStart);
  rcCaret.right =
      ll->positions[offsetFirstChar + numCharsToDraw] - ll->positions[lineStart] + static_cast<XYPOSITION>(xStart);
  if (ll->wrapIndent != 0 && lineStart != 0) {
    rcCaret.left += ll->wrapIndent;
    rcCaret.right += ll->wrapIndent;
  }
  // The first character's style serves for the whole run. Its background colour becomes the text
  // colour, on top of the caret colour.
  const int styleMain = ll->styles[offsetFirstChar];
  surface->DrawTextClipped(rcCaret, vsDraw.styles[styleMain].font,
                           rcCaret.top + static_cast<XYPOSITION>(vsDraw.maxAscent), ll->chars + offsetFirstChar,
                           numCharsToDraw, vsDraw.styles[styleMain].back, caretColour);
}

// ---- Margins ----

int Editor::SubstituteMarkerIfEmpty(int markerCheck, int markerDefault) const {
  // Lets a set of symbols that defines only the plain open and closed markers still show nested
  // headers.
  if (vs.markers[markerCheck].symbol == LineMarker::symbolEmpty)
    return markerDefault;
  return markerCheck;
}

// Goes through the margins from left to right, and in each one down the display lines, restricted
// to the rows in rc. With a margin buffer all of this is drawn off-screen and copied to the window
// once at the end.
void Editor::PaintSelMargin(Surface *surfWindow, PRectangle &rc) {
  if (vs.fixedColumnWidth == 0)
    return;
  PRectangle rcMargin = GetClientRectangle();
  rcMargin.right = static_cast<XYPOSITION>(vs.fixedColumnWidth);
  if (!Intersects(rc, rcMargin))
    return;
  Surface *surface = (bufferedDraw && pixmapSelMargin && pixmapSelMargin->Initialised()) ? pixmapSelMargin : surfWindow;
  const bool buffered = surface != surfWindow;
  rcMargin.top = std::max(rcMargin.top, rc.top);
  rcMargin.bottom = std::min(rcMargin.bottom, rc.bottom);

  // The line height is divided by below, so a height of 0 is raised to 1.
  const int lineHeight = static_cast<int>(std::max(1u, vs.lineHeight));
  const int folderOpenMid =
      SubstituteMarkerIfEmpty(GTK_JARNEL_MARKER_OUTLINE_FOLDEROPENMID, GTK_JARNEL_MARKER_OUTLINE_FOLDEROPEN);
  const int folderEnd = SubstituteMarkerIfEmpty(GTK_JARNEL_MARKER_OUTLINE_FOLDEREND, GTK_JARNEL_MARKER_OUTLINE_FOLDER);

  XYPOSITION x = rcMargin.left;
  for (int margin = 0; margin < ViewStyle::margins; margin++) {
    if (vs.ms[margin].width <= 0)
      continue;
    PRectangle rcSelMargin = rcMargin;
    rcSelMargin.left = x;
    rcSelMargin.right = x + static_cast<XYPOSITION>(vs.ms[margin].width);
    x = rcSelMargin.right;
    const bool foldMargin = (vs.ms[margin].mask & maskFolders) != 0;
    const int marginType = vs.ms[margin].style;
    if (marginType == GTK_JARNEL_MARGIN_TYPE_NUMBER) {
      surface->FillRectangle(rcSelMargin, vs.styles[styleLineNumber].back);
    } else if (foldMargin && pixmapSelPattern && pixmapSelPattern->Initialised()) {
      surface->FillRectangle(rcSelMargin, *pixmapSelPattern);
    } else if (marginType == GTK_JARNEL_MARGIN_TYPE_BACK) {
      surface->FillRectangle(rcSelMargin, vs.styles[styleDefault].back);
    } else if (marginType == GTK_JARNEL_MARGIN_TYPE_FORE) {
      surface->FillRectangle(rcSelMargin, vs.styles[styleDefault].fore);
    } else {
      surface->FillRectangle(rcSelMargin, vs.styles[styleLineNumber].back);
    }

    // Rounds down to a whole line, since a line is drawn from its own top: with lineHeight 15 and
    // a top of 40, painting starts with the third line on screen at y 30.
    const int lineStartPaint = static_cast<int>(rcMargin.top) / lineHeight;
    int visibleLine = topLine + lineStartPaint;
    int yposScreen = lineStartPaint * lineHeight;
    // Blank lines after the end of a fold put off the closing symbol until the last of them, and
    // this flag carries that from line to line. If painting starts among such lines, the state has
    // to be recovered by looking back to the nearest line that is not blank.
    bool needWhiteClosure = false;
    if (foldMargin && visibleLine < cs.LinesDisplayed()) {
      const int level = pdoc->GetLevel(cs.DocFromDisplay(visibleLine));
      if (level & foldWhiteFlag) {
        int lineBack = cs.DocFromDisplay(visibleLine);
        int levelPrev = level;
        while (lineBack > 0 && (levelPrev & foldWhiteFlag)) {
          lineBack--;
          levelPrev = pdoc->GetLevel(lineBack);
        }
        // The closure is still owed if that earlier line lay deeper than the blank ones and was
        // not a header.
        if (!(levelPrev & foldHeaderFlag) && (level & foldNumberMask) < (levelPrev & foldNumberMask))
          needWhiteClosure = true;
      }
    }

    while (visibleLine < cs.LinesDisplayed() && yposScreen < rcMargin.bottom) {
      const int lineDoc = cs.DocFromDisplay(visibleLine);
      // A wrapped or annotated line takes up several display lines. Markers and the line number go
      // on the first one, while a fold's tail has to wait for the last.
      const bool firstSubLine = visibleLine == cs.DisplayFromDoc(lineDoc);
      const bool lastSubLine = visibleLine == cs.DisplayFromDoc(lineDoc + 1) - 1;
      int marks = firstSubLine ? pdoc->GetMark(lineDoc) : 0;

      if (foldMargin) {
        const int level = pdoc->GetLevel(lineDoc);
        const int levelNext = pdoc->GetLevel(lineDoc + 1);
        const int levelNum = level & foldNumberMask;
        const int levelNextNum = levelNext & foldNumberMask;
        if (level & foldHeaderFlag) {
          if (firstSubLine) {
            // A header whose next line is deeper has something to fold and gets an open or closed
            // symbol. The one at foldBase differs from nested ones, which have an outer fold's
            // line running through them. A header with nothing deeper after it shows at most that
            // outer line.
            if (levelNum < levelNextNum) {
              if (cs.GetExpanded(lineDoc))
                marks |= 1 << (levelNum == foldBase ? GTK_JARNEL_MARKER_OUTLINE_FOLDEROPEN : folderOpenMid);
              else
                marks |= 1 << (levelNum == foldBase ? GTK_JARNEL_MARKER_OUTLINE_FOLDER : folderEnd);
            } else if (levelNum > foldBase) {
              marks |= 1 << GTK_JARNEL_MARKER_OUTLINE_FOLDERSUB;
            }
          } else if (levelNum < levelNextNum && cs.GetExpanded(lineDoc)) {
            marks |= 1 << GTK_JARNEL_MARKER_OUTLINE_FOLDERSUB;
          } else if (levelNum > foldBase) {
            marks |= 1 << GTK_JARNEL_MARKER_OUTLINE_FOLDERSUB;
          }
          needWhiteClosure = false;
          if (!cs.GetExpanded(lineDoc)) {
            // The line shown after a closed fold is found by going to display lines and back,
            // which skips the hidden contents. If that line is blank and the one after it lies
            // shallower than this header, the blank lines have to draw the closing symbol.
            const int firstFollowupLine = cs.DocFromDisplay(cs.DisplayFromDoc(lineDoc + 1));
            const int firstFollowupLineLevel = pdoc->GetLevel(firstFollowupLine);
            const int secondFollowupLineLevelNum = pdoc->GetLevel(firstFollowupLine + 1) & foldNumberMask;
            if ((firstFollowupLineLevel & foldWhiteFlag) && levelNum > secondFollowupLineLevelNum)
              needWhiteClosure = true;
          }
        } else if (level & foldWhiteFlag) {
          if (needWhiteClosure) {
            // A closure that is owed is drawn as a plain vertical line until the last blank line,
            // the one followed by a line that is not blank. That line gets the tail and settles
            // the flag.
            if (levelNext & foldWhiteFlag) {
              marks |= 1 << GTK_JARNEL_MARKER_OUTLINE_FOLDERSUB;
            } else {
              marks |= 1 << (levelNextNum > foldBase ? GTK_JARNEL_MARKER_OUTLINE_FOLDERMIDTAIL
                                                     : GTK_JARNEL_MARKER_OUTLINE_FOLDERTAIL);
              needWhiteClosure = false;
            }
          } else if (levelNum > foldBase) {
            if (levelNextNum < levelNum)
              marks |= 1 << (levelNextNum > foldBase ? GTK_JARNEL_MARKER_OUTLINE_FOLDERMIDTAIL
                                                     : GTK_JARNEL_MARKER_OUTLINE_FOLDERTAIL);
            else
              marks |= 1 << GTK_JARNEL_MARKER_OUTLINE_FOLDERSUB;
          }
        } else if (levelNum > foldBase) {
          // A drop in level ends a fold. Going from 0x402 to 0x401 gives the middle tail, because
          // an outer fold goes on; going from 0x401 to 0x400 gives the final tail. If a blank line
          // follows, the tail is handed on to it, and a wrapped line draws a plain line until its
          // last display line.
          if (levelNextNum < levelNum) {
            needWhiteClosure = false;
            if (levelNext & foldWhiteFlag) {
              marks |= 1 << GTK_JARNEL_MARKER_OUTLINE_FOLDERSUB;
              needWhiteClosure = true;
            } else if (lastSubLine) {
              marks |= 1 << (levelNextNum > foldBase ? GTK_JARNEL_MARKER_OUTLINE_FOLDERMIDTAIL
                                                     : GTK_JARNEL_MARKER_OUTLINE_FOLDERTAIL);
            } else {
              marks |= 1 << GTK_JARNEL_MARKER_OUTLINE_FOLDERSUB;
            }
          } else {
            marks |= 1 << GTK_JARNEL_MARKER_OUTLINE_FOLDERSUB;
          }
        }
      }

      // Applied after the fold symbols were added, so that a margin shows the markers in its own
      // mask and nothing else.
      marks &= vs.ms[margin].mask;
      PRectangle rcMarker = rcSelMargin;
      rcMarker.top = static_cast<XYPOSITION>(yposScreen);
      rcMarker.bottom = static_cast<XYPOSITION>(yposScreen + lineHeight);
      if (marginType == GTK_JARNEL_MARGIN_TYPE_NUMBER && firstSubLine) {
        char number[100];
        if (foldFlags & GTK_JARNEL_FOLD_FLAG_LEVELNUMBERS) {
          const int lev = pdoc->GetLevel(lineDoc);
          // Shows the raw level for inspection: the header and blank flags, the level number and
          // the upper 16 bits, so 0x2401 prints as "H_ 401 000".
          std::snprintf(number, sizeof(number), "%c%c %03X %03X", (lev & foldHeaderFlag) ? 'H' : '_',
                        (lev & foldWhiteFlag) ? 'W' : '_', lev & foldNumberMask, static_cast<unsigned>(lev) >> 16);
        } else {
          std::snprintf(number, sizeof(number), "%d", lineDoc + 1);
        }
        Font &font = vs.styles[styleLineNumber].font;
        const int len = static_cast<int>(std::strlen(number));
        const XYPOSITION width = surface->WidthText(font, number, len);
        PRectangle rcNumber = rcMarker;
        // Right-aligned with a gap of 3 pixels; the wrap marker below keeps the same gap, so the
        // two line up.
        rcNumber.left = rcNumber.right - width - 3;
        surface->DrawTextNoClip(rcNumber, font, rcNumber.top + static_cast<XYPOSITION>(vs.maxAscent), number, len,
                                vs.styles[styleLineNumber].fore, vs.styles[styleLineNumber].back);
      } else if (marginType == GTK_JARNEL_MARGIN_TYPE_NUMBER &&
                 (wrapVisualFlags & GTK_JARNEL_WRAP_VISUAL_FLAG_MARGIN)) {
        // A continued line shows a wrap marker instead of its number.
        PRectangle rcWrapMarker = rcMarker;
        rcWrapMarker.right -= 3;
        rcWrapMarker.left = rcWrapMarker.right - vs.styles[styleLineNumber].aveCharWidth;
        DrawWrapMarker(surface, rcWrapMarker, false, vs.styles[styleLineNumber].fore);
      } else if ((marginType == GTK_JARNEL_MARGIN_TYPE_TEXT || marginType == GTK_JARNEL_MARGIN_TYPE_RTEXT) &&
                 firstSubLine) {
        const StyledText stMargin = pdoc->MarginStyledText(lineDoc);
        if (stMargin.text && ValidStyledText(vs, vs.marginStyleOffset, stMargin)) {
          const int firstStyle = static_cast<int>(stMargin.multipleStyles ? stMargin.styles[0] : stMargin.style);
          // The fill comes before rcMarker.left is moved for right-aligned text, so the background
          // covers the full width of the margin.
          surface->FillRectangle(rcMarker, vs.styles[firstStyle + vs.marginStyleOffset].back);
          if (marginType == GTK_JARNEL_MARGIN_TYPE_RTEXT)
            rcMarker.left = rcMarker.right -
                            static_cast<XYPOSITION>(WidestLineWidth(surface, vs, vs.marginStyleOffset, stMargin)) - 3;
          DrawStyledText(surface, vs, vs.marginStyleOffset, rcMarker,
                         static_cast<int>(rcMarker.top + static_cast<XYPOSITION>(vs.maxAscent)), stMargin, 0,
                         static_cast<int>(stMargin.length));
        }
      }
      for (int markBit = 0; markBit < 32 && marks; markBit++) {
        if (marks & 1)
          vs.markers[markBit].Draw(surface, rcMarker, vs.styles[styleLineNumber].font, LineMarker::undefined,
                                   marginType);
        // The unsigned shift brings in zeros at the top, so marks reaches 0 after the last set bit
        // and the loop stops.
        marks = static_cast<int>(static_cast<unsigned int>(marks) >> 1);
      }
      visibleLine++;
      yposScreen += lineHeight;
    }
  }
  // The margins can end short of fixedColumnWidth, the blank strip before the text being part of
  // it, and what is left gets the default background.
  PRectangle rcBlankMargin = rcMargin;
  rcBlankMargin.left = x;
  rcBlankMargin.right = static_cast<XYPOSITION>(vs.fixedColumnWidth);
  if (rcBlankMargin.right > rcBlankMargin.left)
    surface->FillRectangle(rcBlankMargin, vs.styles[styleDefault].back);
  // The buffer uses the same coordinates as the window, so source point and target rectangle start
  // at the same place.
  if (buffered)
    surfWindow->Copy(rcMargin, Point(rcMargin.left, rcMargin.top), *pixmapSelMargin);
}

// Callers test a text with this before drawing it, because the drawing code indexes the style
// table unchecked. One bad style number rejects the whole text.
bool Editor::ValidStyledText(const ViewStyle &vsDraw, int styleOffset, const StyledText &st) {
  if (!st.multipleStyles)
    return vsDraw.ValidStyle(static_cast<size_t>(styleOffset) + st.style);
  for (unsigned int i = 0; i < st.length; i++)
    if (!vsDraw.ValidStyle(static_cast<size_t>(styleOffset) + st.styles[i]))
      return false;
  return true;
}

// Measures each line in runs of equal style, since each style has its own font. Run widths are cut
// to whole pixels here just as in DrawStyledText, so the measured and the drawn width agree. Empty
// text gives 0.
int Editor::WidestLineWidth(Surface *surface, const ViewStyle &vsDraw, int styleOffset, const StyledText &st) {
  int widthMax = 0;
  unsigned int start = 0;
  while (start < st.length) {
    const unsigned int lenLine = st.LineLength(start);
    int widthSubLine = 0;
    if (st.multipleStyles) {
      unsigned int endSegment = start;
      while (endSegment < start + lenLine) {
        const unsigned int runStart = endSegment;
        const unsigned char style = st.styles[runStart];
        while (endSegment < start + lenLine && st.styles[endSegment] == style)
          endSegment++;
        widthSubLine += static_cast<int>(surface->WidthText(vsDraw.styles[styleOffset + style].font, st.text + runStart,
                                                            static_cast<int>(endSegment - runStart)));
      }
    } else {
      widthSubLine = static_cast<int>(surface->WidthText(vsDraw.styles[styleOffset + static_cast<int>(st.style)].font,
                                                         st.text + start, static_cast<int>(lenLine)));
    }
    widthMax = std::max(widthMax, widthSubLine);
    start += lenLine + 1;
  }
  return widthMax;
}

// Draws the stretch of one line given by start and length. Despite its name, ascent is the y of
// the baseline and not a font height; it is used for text with several styles, while a text with a
// single style works out the same kind of value from rcText.
void Editor::DrawStyledText(Surface *surface, const ViewStyle &vsDraw, int styleOffset, PRectangle rcText, int ascent,
                            const StyledText &st, size_t start, size_t length) {
  if (!st.multipleStyles) {
    const Style &style = vsDraw.styles[styleOffset + static_cast<int>(st.style)];
    surface->DrawTextNoClip(rcText, const_cast<Style &>(style).font,
                            rcText.top + static_cast<XYPOSITION>(vsDraw.maxAscent), st.text + start,
                            static_cast<int>(length), style.fore, style.back);
    return;
  }
  int x = static_cast<int>(rcText.left);
  size_t i = 0;
  while (i < length) {
    size_t end = i;
    const unsigned char style = st.styles[i + start];
    // length - 1 is unsigned but cannot wrap round, because the outer loop runs only while i is
    // below length.
    while (end < length - 1 && st.styles[start + end + 1] == style)
      end++;
    Style &styleRun = vsDraw.styles[styleOffset + style];
    const int len = static_cast<int>(end - i + 1);
    const int width = static_cast<int>(surface->WidthText(styleRun.font, st.text + start + i, len));
    // One pixel wider than measured, to cover the fraction lost in cutting the width. The next run
    // starts at the measured width and paints over that extra pixel.
    const PRectangle rcSegment(static_cast<XYPOSITION>(x), rcText.top, static_cast<XYPOSITION>(x + width + 1),
                               rcText.bottom);
    surface->DrawTextNoClip(rcSegment, styleRun.font, static_cast<XYPOSITION>(ascent), st.text + start + i, len,
                            styleRun.fore, styleRun.back);
    x += width;
    i = end + 1;
  }
}

// ---- The paint ----

void Editor::Paint(Surface *surfaceWindow, PRectangle rcArea) {
  // The styles are refreshed before the pixmaps, which take their colours and height from vs.
  AllocateGraphics();
  RefreshStyleData();
  RefreshPixMaps(surfaceWindow);

  StyleToPositionInView(PositionAfterArea(rcArea));
  // Styling can find that text outside the area changes too, and then it abandons the paint.
  // Whether that happened is noted now, because later steps can abandon the paint for other
  // reasons and need different treatment.
  const bool paintAbandonedByStyling = paintPhase == paintAbandoned;

  const PRectangle rcClient = GetClientRectangle();
  const int lineHeight = static_cast<int>(std::max(1u, vs.lineHeight));
  const int screenLinePaintFirst = static_cast<int>(rcArea.top) / lineHeight;
  int yposScreen = screenLinePaintFirst * lineHeight;

  if (pendingUpdateFlags) {
    ZoqNotification zn = {};
    zn.code = notifyUpdateUI;
    zn.updateFlags = pendingUpdateFlags;
    // Cleared before the parent is told, so that flags raised while it handles the notification
    // are kept for the next one instead of being wiped.
    pendingUpdateFlags = 0;
    NotifyParent(zn);
    // The host may have changed styles, which drops the off-screen surfaces.
    AllocateGraphics();
    RefreshStyleData();
    RefreshPixMaps(surfaceWindow);
  }

  if (WrapLines(false, std::max(0, cs.DocFromDisplay(topLine) - 5))) {
    if (AbandonPaint())
      return;
    RefreshPixMaps(surfaceWindow);
  }

  // Each line goes to the line buffer first when there is one.
  const bool buffered = bufferedDraw && pixmapLine && pixmapLine->Initialised();
  // ypos is where a line is drawn on the target surface, and yposScreen is where it belongs in the
  // window. In the one-line buffer ypos stays 0.
  int ypos = buffered ? 0 : yposScreen;
  if (!buffered)
    surfaceWindow->SetClip(rcArea);

  if (paintPhase != paintAbandoned) {
    PaintSelMargin(surfaceWindow, rcArea);
    PRectangle rcRightMargin = rcClient;
    rcRightMargin.left = rcRightMargin.right - static_cast<XYPOSITION>(vs.rightMarginWidth);
    if (vs.rightMarginWidth > 0 && Intersects(rcArea, rcRightMargin))
      surfaceWindow->FillRectangle(rcRightMargin, vs.styles[styleDefault].back);
  }

  if (paintPhase == paintAbandoned) {
    // Styling that spread past the area may have changed text widths below, so the lines from the
    // top one on need wrapping again. Other causes do not change widths and are left alone.
    if (wrapMode != 0 && paintAbandonedByStyling)
      NeedWrapping(cs.DocFromDisplay(topLine));
    return;
  }

  if (rcArea.right <= static_cast<XYPOSITION>(vs.fixedColumnWidth))
    return;

  Surface *surface = buffered ? pixmapLine : surfaceWindow;
  surface->SetUnicodeMode(IsUnicodeMode());
  surface->SetDBCSMode(CodePage());

  int visibleLine = topLine + screenLinePaintFirst;
  const int lineCaret = pdoc->LineFromPosition(selection.MainCaret());
  PRectangle rcTextArea = rcClient;
  rcTextArea.left = static_cast<XYPOSITION>(vs.fixedColumnWidth);
  rcTextArea.right -= static_cast<XYPOSITION>(vs.rightMarginWidth);
  // Unbuffered text goes straight to the window, and without the tighter clip a scrolled or long
  // line would run over the margins painted above.
  if (!buffered)
    surfaceWindow->SetClip(Intersection(rcTextArea, rcArea));
  // The x of the start of a line. It is negative once the view has scrolled far enough: 40 - 100
  // gives -60.
  const int xStart = vs.fixedColumnWidth - xOffset;

  const bool matchedBraces = braceHighlightStyle == styleBraceLight;
  // When braces are shown by an indicator, the layout's styles are to stay as they are, and this
  // tells the two brace calls below.
  const bool bracesIgnoreStyle = (matchedBraces && vs.braceHighlightIndicatorSet) ||
                                 (braceHighlightStyle == styleBraceBad && vs.braceBadLightIndicatorSet);

  int lineDocPrevious = -1;
  LineLayout *ll = nullptr;
  while (visibleLine < cs.LinesDisplayed() && yposScreen < rcArea.bottom) {
    const int lineDoc = cs.DocFromDisplay(visibleLine);
    const int lineStartSet = cs.DisplayFromDoc(lineDoc);
    const int subLine = visibleLine - lineStartSet;

    // A layout covers the whole document line, so it is kept while the sub-lines of that line are
    // drawn. The old one goes back to the cache before the next is fetched.
    if (lineDoc != lineDocPrevious) {
      llc.Dispose(ll);
      ll = RetrieveLineLayout(lineDoc);
      LayOut(surface, lineDoc, ll);
      lineDocPrevious = lineDoc;
    }

    if (ll) {
      // These fields belong to the current paint and not to the text, and a layout from the cache
      // may hold old values, so they are set again for each display line.
      ll->containsCaret = lineDoc == lineCaret && !hideSelection;
      ll->hsStart = hotspotStart;
      ll->hsEnd = hotspotEnd;

      PRectangle rcLine = rcTextArea;
      rcLine.top = static_cast<XYPOSITION>(ypos);
      rcLine.bottom = static_cast<XYPOSITION>(ypos + lineHeight);

      const int posLineStart = pdoc->LineStart(lineDoc);
      const int posLineEnd = pdoc->LineStart(lineDoc + 1);
      // The highlight is written into the layout's own styles and taken out right after DrawLine.
      // Without the restoring call a cached layout would keep showing braces that are no longer
      // matched.
      ll->SetBracesHighlight(posLineStart, posLineEnd, braceHighlightPositions, static_cast<char>(braceHighlightStyle),
                             static_cast<int>(static_cast<XYPOSITION>(highlightGuideColumn) * vs.spaceWidth),
                             bracesIgnoreStyle);
      DrawLine(surface, vs, lineDoc, visibleLine, xStart, rcLine, ll, subLine);
      ll->RestoreBracesHighlight(posLineStart, posLineEnd, braceHighlightPositions, bracesIgnoreStyle);

      // Lines above or below fold headers.
      const int level = pdoc->GetLevel(lineDoc);
      // Only a header followed by a deeper line has contents, and the lines above or below it are
      // drawn just for those. They are one pixel high and lie within the header's own row.
      if ((level & foldHeaderFlag) && (level & foldNumberMask) < (pdoc->GetLevel(lineDoc + 1) & foldNumberMask)) {
        const bool expanded = cs.GetExpanded(lineDoc);
        const ColourDesired foldLineColour = vs.styles[styleDefault].fore;
        if ((expanded && (foldFlags & GTK_JARNEL_FOLD_FLAG_LINEBEFORE_EXPANDED)) ||
            (!expanded && (foldFlags & GTK_JARNEL_FOLD_FLAG_LINEBEFORE_CONTRACTED))) {
          PRectangle rcFoldLine = rcLine;
          rcFoldLine.bottom = rcFoldLine.top + 1;
          surface->FillRectangle(rcFoldLine, foldLineColour);
        }
        if ((expanded && (foldFlags & GTK_JARNEL_FOLD_FLAG_LINEAFTER_EXPANDED)) ||
            (!expanded && (foldFlags & GTK_JARNEL_FOLD_FLAG_LINEAFTER_CONTRACTED))) {
          PRectangle rcFoldLine = rcLine;
          rcFoldLine.top = rcFoldLine.bottom - 1;
          surface->FillRectangle(rcFoldLine, foldLineColour);
        }
      }

      // Drawn after the text and the fold lines so that nothing covers the carets, and once the
      // brace styles have been restored.
      DrawCarets(surface, vs, lineDoc, xStart, rcLine, ll, subLine);

      if (buffered) {
        // The buffer has the same x coordinates as the window. Copying starts at the fixed column,
        // so the margins painted before stay untouched.
        const Point from(static_cast<XYPOSITION>(vs.fixedColumnWidth), 0);
        const PRectangle rcCopyArea(static_cast<XYPOSITION>(vs.fixedColumnWidth), static_cast<XYPOSITION>(yposScreen),
                                    rcClient.right - static_cast<XYPOSITION>(vs.rightMarginWidth),
                                    static_cast<XYPOSITION>(yposScreen + lineHeight));
        surfaceWindow->Copy(rcCopyArea, from, *pixmapLine);
      }

      widestLineSeen = std::max(widestLineSeen, static_cast<int>(ll->positions[ll->numCharsInLine]));
    }

    if (!buffered)
      ypos += lineHeight;
    yposScreen += lineHeight;
    visibleLine++;
  }
  llc.Dispose(ll);

  // The area below the last line.
  PRectangle rcBeyondEOF = rcClient;
  rcBeyondEOF.left = static_cast<XYPOSITION>(vs.fixedColumnWidth);
  rcBeyondEOF.right -= static_cast<XYPOSITION>(vs.rightMarginWidth);
  // For 10 display lines with the top one at 4 and a height of 15, the empty area starts at y 90.
  // If the lines fill the window, top is not above bottom and nothing is painted.
  rcBeyondEOF.top = static_cast<XYPOSITION>((cs.LinesDisplayed() - topLine) * lineHeight);
  if (rcBeyondEOF.top < rcBeyondEOF.bottom) {
    surfaceWindow->FillRectangle(rcBeyondEOF, vs.styles[styleDefault].back);
    if (vs.edgeState == GTK_JARNEL_EDGE_VISUAL_STYLE_LINE) {
      const int edgeX = static_cast<int>(static_cast<XYPOSITION>(edgeColumn) * vs.spaceWidth) + xStart;
      rcBeyondEOF.left = static_cast<XYPOSITION>(edgeX);
      rcBeyondEOF.right = rcBeyondEOF.left + 1;
      surfaceWindow->FillRectangle(rcBeyondEOF, vs.edgecolour);
    }
  }
  ZoqNotification zn = {};
  zn.code = notifyPainted;
  NotifyParent(zn);
}

// ---- Printing ----

long Editor::FormatRange(bool draw, void *record) {
  // Formats one page and returns the position where the next one starts, so the caller passes that
  // back as cpMin. With draw false the same layout is done without output, which lets pages be
  // counted first. 0 is returned when nothing could be set up.
  if (!record)
    return 0;
  const RangeToFormat *pfr = static_cast<const RangeToFormat *>(record);
  // No surface can be made without the native contexts.
  if (!pfr->hdc || !pfr->hdcTarget)
    return 0;
  std::unique_ptr<Surface> surface(Surface::Allocate(0));
  std::unique_ptr<Surface> surfaceMeasure(Surface::Allocate(0));
  if (!surface || !surfaceMeasure)
    return 0;
  surface->Init(pfr->hdc, mainWindow.GetID());
  surface->SetUnicodeMode(IsUnicodeMode());
  surface->SetDBCSMode(CodePage());
  surfaceMeasure->Init(pfr->hdcTarget, mainWindow.GetID());
  surfaceMeasure->SetUnicodeMode(IsUnicodeMode());
  surfaceMeasure->SetDBCSMode(CodePage());

  // The cached widths were measured for the screen and would be wrong on paper. The cache is
  // emptied again at the end, so that printed widths do not reach the screen either.
  posCache.Clear();

  // A copy, so that the changes below leave the screen alone. Switched off are the things that
  // belong to editing rather than to the text, such as guides, selection colours, the caret line
  // and brace indicators.
  ViewStyle vsPrint(vs);
  vsPrint.technology = 0;
  vsPrint.zoomLevel = printMagnification;
  vsPrint.viewIndentationGuides = 0;
  vsPrint.selForeSet = false;
  vsPrint.selBackgroundSet = false;
  // Clearing selBackgroundSet is not enough: the translucent pass in DrawLine does not look at it
  // and would still blend the selection over the text if an alpha were left set.
  vsPrint.selAlpha = alphaOpaque;
  vsPrint.selAdditionalAlpha = alphaOpaque;
  vsPrint.whitespaceBackgroundSet = false;
  vsPrint.whitespaceForegroundSet = false;
  vsPrint.showCaretLineBackground = false;
  vsPrint.braceHighlightIndicatorSet = false;
  vsPrint.braceBadLightIndicatorSet = false;
  vsPrint.leftMarginWidth = 0;
  vsPrint.rightMarginWidth = 0;

  int lineNumberIndex = -1;
  for (int margin = 0; margin < ViewStyle::margins; margin++) {
    if (vsPrint.ms[margin].style == GTK_JARNEL_MARGIN_TYPE_NUMBER && vsPrint.ms[margin].width > 0)
      lineNumberIndex = margin;
    else
      vsPrint.ms[margin].width = 0;
  }
  vsPrint.fixedColumnWidth = 0;
  for (size_t sty = 0; sty < vsPrint.stylesSize; sty++) {
    // Colours are changed for all styles in the copy. The mode that whitens the default background
    // does so for the styles up to styleDefault, and the ones above it keep theirs.
    Style &style = vsPrint.styles[sty];
    if (printColourMode == GTK_JARNEL_PRINT_OPTION_INVERTLIGHT) {
      style.fore = InvertedLight(style.fore);
      style.back = InvertedLight(style.back);
    } else if (printColourMode == GTK_JARNEL_PRINT_OPTION_BLACKONWHITE) {
      style.fore = ColourDesired(0, 0, 0);
      style.back = ColourDesired(0xff, 0xff, 0xff);
    } else if (printColourMode == GTK_JARNEL_PRINT_OPTION_COLOURONWHITE) {
      style.back = ColourDesired(0xff, 0xff, 0xff);
    } else if (printColourMode == GTK_JARNEL_PRINT_OPTION_COLOURONWHITEDEFAULTBG && sty <= styleDefault) {
      style.back = ColourDesired(0xff, 0xff, 0xff);
    }
  }
  // Set after the loop, so that it holds in all colour modes.
  vsPrint.styles[styleLineNumber].back = ColourDesired(0xff, 0xff, 0xff);

  vsPrint.Refresh(*surfaceMeasure);
  if (lineNumberIndex >= 0) {
    // Leaves room for five digits. The same three spaces follow each printed number and make the
    // gap before the text. The width can be measured only after the first Refresh, and the second
    // comes before fixedColumnWidth is read.
    const char *widest = "99999   ";
    vsPrint.ms[lineNumberIndex].width = static_cast<int>(
        surfaceMeasure->WidthText(vsPrint.styles[styleLineNumber].font, widest, static_cast<int>(std::strlen(widest))));
    vsPrint.Refresh(*surfaceMeasure);
  }

  const int linePrintStart = pdoc->LineFromPosition(pfr->chrg.cpMin);
  const int lineHeight = static_cast<int>(std::max(1u, vsPrint.lineHeight));
  // An upper limit that counts one row per line: a page 1000 high with lines of 30 takes 33, so
  // the last is 32 after the first. Wrapped lines fill the page sooner, which the ypos tests below
  // catch. A very low page still tries one line.
  int linePrintLast = linePrintStart + (pfr->rc.bottom - pfr->rc.top) / lineHeight - 1;
  linePrintLast = std::max(linePrintLast, linePrintStart);
  const int linePrintMax = pdoc->LineFromPosition(pfr->chrg.cpMax);
  linePrintLast = std::min(linePrintLast, linePrintMax);
  const int endPosPrint = linePrintLast + 1 < pdoc->LinesTotal() ? pdoc->LineStart(linePrintLast + 1) : pdoc->Length();
  pdoc->EnsureStyledTo(endPosPrint);

  const int xStart = vsPrint.fixedColumnWidth + pfr->rc.left;
  int ypos = pfr->rc.top;
  const int widthPrint = printWrapMode == GTK_JARNEL_WRAP_NONE
                             ? LineLayout::wrapWidthInfinite
                             : pfr->rc.right - pfr->rc.left - vsPrint.fixedColumnWidth;
  LayoutSettings settings = Settings();
  settings.wrapState = printWrapMode;
  int nPrintPos = pfr->chrg.cpMin;
  int visibleLine = 0;

  for (int lineDoc = linePrintStart; lineDoc <= linePrintLast && ypos < pfr->rc.bottom; lineDoc++) {
    // Both surfaces may stand for the same native context, so work done through one can change the
    // state the other believes is set. Each is therefore flushed before it is used again.
    surfaceMeasure->FlushCachedState();
    LineLayout ll(8000);
    LayoutLine(pdoc, lineDoc, surfaceMeasure.get(), vsPrint, &ll, widthPrint, posCache, settings);
    ll.containsCaret = false;

    PRectangle rcLine(static_cast<XYPOSITION>(pfr->rc.left), static_cast<XYPOSITION>(ypos),
                      static_cast<XYPOSITION>(pfr->rc.right - 1), static_cast<XYPOSITION>(ypos + lineHeight));

    if (lineDoc == linePrintStart) {
      const int offsetStart = pfr->chrg.cpMin - pdoc->LineStart(lineDoc);
      int iwl = ll.lines - 1;
      for (; iwl > 0; iwl--) {
        if (ll.LineStart(iwl) <= offsetStart)
          break;
      }
      visibleLine = -iwl;
    }

    // A negative visibleLine means that the line began on the page before and had its number
    // printed there.
    if (draw && lineNumberIndex >= 0 && ypos + lineHeight <= pfr->rc.bottom && visibleLine >= 0) {
      char number[100];
      std::snprintf(number, sizeof(number), "%d   ", lineDoc + 1);
      Font &font = vsPrint.styles[styleLineNumber].font;
      const int len = static_cast<int>(std::strlen(number));
      PRectangle rcNumber = rcLine;
      rcNumber.right = rcNumber.left + static_cast<XYPOSITION>(vsPrint.ms[lineNumberIndex].width);
      rcNumber.left = rcNumber.right - surfaceMeasure->WidthText(font, number, len);
      surface->FlushCachedState();
      surface->DrawTextNoClip(rcNumber, font,
                              static_cast<XYPOSITION>(ypos) + static_cast<XYPOSITION>(vsPrint.maxAscent), number, len,
                              vsPrint.styles[styleLineNumber].fore, vsPrint.styles[styleLineNumber].back);
    }

    surface->FlushCachedState();
    for (int iwl = 0; iwl < ll.lines; iwl++) {
      // Tested before drawing, so a row that does not fit in full is left for the next page, and
      // nPrintPos still points to its start.
      if (ypos + lineHeight > pfr->rc.bottom)
        break;
      if (visibleLine >= 0) {
        if (draw) {
          rcLine.top = static_cast<XYPOSITION>(ypos);
          rcLine.bottom = static_cast<XYPOSITION>(ypos + lineHeight);
          DrawLine(surface.get(), vsPrint, lineDoc, visibleLine, xStart, rcLine, &ll, iwl);
        }
        ypos += lineHeight;
      }
      visibleLine++;
      // The next page starts after this sub-line, also when the range
      // began inside the line and earlier sub-lines were passed over.
      if (iwl == ll.lines - 1)
        nPrintPos = pdoc->LineStart(lineDoc + 1);
      else
        nPrintPos = pdoc->LineStart(lineDoc) + ll.LineStart(iwl + 1);
    }
  }

  posCache.Clear();
  return nPrintPos;
}

// ---- Wrapping on request ----

int Editor::WrapCount(int line) {
  // Only lines of the document can be laid out; any other line is answered
  // as the single display line it would be.
  if (line < 0 || line >= pdoc->LinesTotal())
    return 1;
  std::unique_ptr<Surface> surface(CreateMeasuringSurface());
  AutoLineLayout ll(llc, RetrieveLineLayout(line));
  // Without a surface or a layout nothing can be measured, and the line counts as a single display
  // line.
  if (surface && ll) {
    RefreshStyleData();
    LayOut(surface.get(), line, ll);
    return ll->lines;
  }
  return 1;
}

// Turns the wraps of the target lines into real line ends at the given width. Nothing is changed
// if the target holds protected text, and the undo group makes the whole split a single undo step.
void Editor::LinesSplit(int pixelWidth) {
  if (RangeContainsProtected(targetStart, targetEnd))
    return;
  // A width of 0 stands for the current width of the text area.
  if (pixelWidth == 0) {
    const PRectangle rcText = GetTextRectangle();
    pixelWidth = static_cast<int>(rcText.Width());
  }
  const int lineStart = pdoc->LineFromPosition(targetStart);
  int lineEnd = pdoc->LineFromPosition(targetEnd);
  const char *eol = StringFromEOLMode(pdoc->eolMode);
  const int eolLen = static_cast<int>(std::strlen(eol));
  UndoGroup ug(pdoc);
  RefreshStyleData();
  for (int line = lineStart; line <= lineEnd; line++) {
    std::unique_ptr<Surface> surface(CreateMeasuringSurface());
    AutoLineLayout ll(llc, RetrieveLineLayout(line));
    if (surface && ll) {
      const int posLineStart = pdoc->LineStart(line);
      LayoutLine(pdoc, line, surface.get(), vs, ll, pixelWidth, posCache, Settings());
      for (int subLine = 1; subLine < ll->lines; subLine++) {
        // The layout was made before the inserts, so its offsets have to be moved by the line ends
        // added so far. For a line at 100 with sub-lines at 10 and 20 and a line end of 2 bytes,
        // the inserts go to 110 and then to 122.
        pdoc->InsertCString(posLineStart + (subLine - 1) * eolLen + ll->LineStart(subLine), eol);
        targetEnd += eolLen;
      }
    }
    // The inserts created new document lines, so the last line is looked up again from the moved
    // targetEnd. Without this the loop would stop short of the final lines of the target.
    lineEnd = pdoc->LineFromPosition(targetEnd);
  }
}

// The height of a document line in display lines is its wrapped sub-lines plus its annotation
// lines. end is not included, and the loop also stops at the last line of the document.
void Editor::SetAnnotationHeights(int start, int end) {
  if (!vs.annotationVisible)
    return;
  bool changedHeight = false;
  RefreshStyleData();
  for (int line = start; line < end && line < pdoc->LinesTotal(); line++) {
    // This value stands when wrapping is off or no layout can be had.
    int linesWrapped = 1;
    if (wrapMode != 0) {
      std::unique_ptr<Surface> surface(CreateMeasuringSurface());
      AutoLineLayout ll(llc, RetrieveLineLayout(line));
      if (surface && ll) {
        LayOut(surface.get(), line, ll);
        linesWrapped = ll->lines;
      }
    }
    if (cs.SetHeight(line, linesWrapped + pdoc->AnnotationLines(line)))
      changedHeight = true;
  }
  // A single redraw after the loop serves for all the lines, and none is made when no height
  // changed.
  if (changedHeight)
    Redraw();
}
