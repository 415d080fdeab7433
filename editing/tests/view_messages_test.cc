// The view messages: styles, view settings, margins, markers, indicators,
// braces, margin text, annotations, folding, wrapping settings, indicator
// values, the key map and the caches, sent by number to a headless editor.
// The recording surface measures 8 pixels a character at 10 points with
// ascent 12 and descent 3: a line is 15 pixels high and, behind the 16-pixel
// symbol margin and the 1-pixel left text margin, the text starts at x 17.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "KeyMap.h"
#include "editor-host.h"
#include "gtkjarnelenums.h"

namespace {

// What a message repainted: nothing, the margins only, or everything.
enum class Repaint {
  // The values are ordered by extent, but the tests compare them for equality: a setter that
  // repaints more than it needs to fails just like one that repaints too little.
  none,
  margins,
  all
};

// Opens up state that the tests cannot reach by message, such as the validity of the style data
// and the brace positions, and wraps WndProc so that numbers and pointers can both be sent.
// Repainted works from the calls recorded by the window, so its answer covers everything since the
// last Settle.
class ViewEditor : public HeadlessEditor {
public:
  bool StyleValid() const { return styleDataValid; }
  int FoldFlags() const { return foldFlags; }
  int BraceStyle() const { return braceHighlightStyle; }
  int Brace(int i) const { return braceHighlightPositions[i]; }
  // Writes the two fields directly instead of sending a message, so nothing is scrolled or
  // repainted until a later message consults the policy.
  void SetVisiblePolicy(int policy, int slop) {
    visiblePolicy = policy;
    visibleSlop = slop;
  }
  int Key(int key, bool shift, bool ctrl, bool alt, bool *consumed) { return KeyDown(key, shift, ctrl, alt, consumed); }
  // Brings style data up to date and forgets what was invalidated so far.
  void Settle() {
    // The refresh comes before the clearing, so anything it records itself is forgotten too. In
    // the opposite order those calls could be taken for the effect of the next message.
    RefreshStyleData();
    window.calls.clear();
  }
  // A full invalidation wins over any rectangles recorded beside it. A rectangle is taken to be a
  // margin repaint without looking at its coordinates, which is why the tests relying on this
  // first set up the margins with ShowFoldMargin.
  Repaint Repainted() const {
    if (Has(window.calls, "InvalidateAll"))
      return Repaint::all;
    return Starting(window.calls, "InvalidateRectangle").empty() ? Repaint::none : Repaint::margins;
  }
  // A literal 0 as the third argument would fit this overload and the pointer overload equally
  // well and not compile. That is why calls below write 0L, which matches long exactly. Other
  // numbers cannot turn into a pointer and need no suffix.
  long Send(unsigned int message, unsigned long wParam = 0, long lParam = 0) {
    return WndProc(message, wParam, lParam);
  }
  // Carries strings, style bytes and output buffers in lParam. The cast needs a platform on which
  // long is wide enough for a pointer, such as 64-bit Linux.
  long Send(unsigned int message, unsigned long wParam, const void *pointer) {
    return WndProc(message, wParam, reinterpret_cast<long>(pointer));
  }
};

// Makes the conversion of a signed value explicit. W(-1) becomes the largest unsigned long, which
// is how the tests pass negative lines, positions and handles through the unsigned wParam.
unsigned long W(long value) {
  return static_cast<unsigned long>(value);
}

// The margin layout of the tests: the fold markers get a margin of their
// own so that no marker is drawn as a line background and margin repaints
// stay inside the margins (1 + 16 + 16 = 33 pixels).
void ShowFoldMargin(ViewEditor &ed) {
  // The mask has bits 25 to 31 set, so margin 2 takes the seven highest marker numbers. The
  // literal is unsigned because its top bit does not fit a positive int, hence the cast.
  ed.SetMargin(2, 16, static_cast<int>(0xFE000000u));
}

// ---- Setters and getters ----

struct SetGetCase {
  const char *name;
  // The message under test, sent with setW and setL. Which of the two carries the new value
  // depends on the message: indexed settings put the style, margin, marker or indicator number in
  // wParam and the value in lParam, while plain settings use wParam, except for the left and right
  // text margins.
  unsigned int set;
  long setW;
  long setL;
  // Reads the value back: a message with its wParam, or a field.
  unsigned int get;
  // Goes with get. Indexed getters need the same number the setter received, so the two usually
  // agree; a setting without an index leaves it 0.
  long getW;
  // For settings that are checked in the view itself. When this is set it replaces the getter, and
  // the row leaves get and getW at 0.
  std::function<long(ViewEditor &)> read;
  // The value read back, which need not be the value sent: a setter may clamp it, convert it or
  // refuse it. In a refusing row this is the value the setting had before.
  long expected;
  Repaint repaint;
  // Whether the setter leaves the style data invalid. This is separate from the repaint: showing
  // whitespace repaints everything with valid styles, and defining a marker repaints just the
  // margins yet makes the styles stale.
  bool styleStale;
};

TEST(ViewMessages, SettersStoreTheirValuesAndInvalidateAsDocumented) {
  // Some values change on the way. Caret widths are limited to 0 to 3, so 7 reads back as 3 and -2
  // as 0. Caret styles outside 0 to 2 become 1. Font quality keeps its low four bits: 0x13 & 0xF =
  // 3. Sizes are held in hundredths, so 10 points read as 1000 and 1050 reads as 10 whole points.
  // Refused rows expect the starting value, such as 30 for the fill alpha and 50 for the outline
  // alpha.
  const SetGetCase cases[] = {
      // Text styles: the value is stored in the style, then everything is restyled.
      {"fore", GTK_JARNEL_MSG_STYLESETFORE, 5, 0x123456, GTK_JARNEL_MSG_STYLEGETFORE, 5, nullptr, 0x123456,
       Repaint::all, true},
      {"back", GTK_JARNEL_MSG_STYLESETBACK, 5, 0x00ff00, GTK_JARNEL_MSG_STYLEGETBACK, 5, nullptr, 0x00ff00,
       Repaint::all, true},
      {"bold reads as weight 700", GTK_JARNEL_MSG_STYLESETBOLD, 5, 1, 2064, 5, nullptr, 700, Repaint::all, true},
      {"bold off reads as weight 400", GTK_JARNEL_MSG_STYLESETBOLD, 5, 0, 2064, 5, nullptr, 400, Repaint::all, true},
      {"weight 600 is bold", 2063, 5, 600, GTK_JARNEL_MSG_STYLEGETBOLD, 5, nullptr, 1, Repaint::all, true},
      {"weight 400 is not bold", 2063, 5, 400, GTK_JARNEL_MSG_STYLEGETBOLD, 5, nullptr, 0, Repaint::all, true},
      {"italic", GTK_JARNEL_MSG_STYLESETITALIC, 5, 1, GTK_JARNEL_MSG_STYLEGETITALIC, 5, nullptr, 1, Repaint::all, true},
      {"points read as hundredths", GTK_JARNEL_MSG_STYLESETSIZE, 5, 10, 2062, 5, nullptr, 1000, Repaint::all, true},
      {"hundredths read as whole points", 2061, 5, 1050, GTK_JARNEL_MSG_STYLEGETSIZE, 5, nullptr, 10, Repaint::all,
       true},
      {"eol filled", GTK_JARNEL_MSG_STYLESETEOLFILLED, 5, 1, GTK_JARNEL_MSG_STYLEGETEOLFILLED, 5, nullptr, 1,
       Repaint::all, true},
      {"underline", GTK_JARNEL_MSG_STYLESETUNDERLINE, 5, 1, GTK_JARNEL_MSG_STYLEGETUNDERLINE, 5, nullptr, 1,
       Repaint::all, true},
      {"case stored unchecked", GTK_JARNEL_MSG_STYLESETCASE, 5, 7, GTK_JARNEL_MSG_STYLEGETCASE, 5, nullptr, 7,
       Repaint::all, true},
      {"character set", GTK_JARNEL_MSG_STYLESETCHARACTERSET, 5, 128, GTK_JARNEL_MSG_STYLEGETCHARACTERSET, 5, nullptr,
       128, Repaint::all, true},
      {"visible", GTK_JARNEL_MSG_STYLESETVISIBLE, 5, 0, GTK_JARNEL_MSG_STYLEGETVISIBLE, 5, nullptr, 0, Repaint::all,
       true},
      {"changeable", GTK_JARNEL_MSG_STYLESETCHANGEABLE, 5, 0, GTK_JARNEL_MSG_STYLEGETCHANGEABLE, 5, nullptr, 0,
       Repaint::all, true},
      {"hotspot", GTK_JARNEL_MSG_STYLESETHOTSPOT, 5, 1, GTK_JARNEL_MSG_STYLEGETHOTSPOT, 5, nullptr, 1, Repaint::all,
       true},
      // View settings.
      {"whitespace view redraws", GTK_JARNEL_MSG_SETVIEWWS, 1, 0, GTK_JARNEL_MSG_GETVIEWWS, 0, nullptr, 1, Repaint::all,
       false},
      {"selection alpha", GTK_JARNEL_MSG_SETSELALPHA, 100, 0, GTK_JARNEL_MSG_GETSELALPHA, 0, nullptr, 100, Repaint::all,
       true},
      {"selection alpha also sets the additional alpha", GTK_JARNEL_MSG_SETSELALPHA, 100, 0,
       GTK_JARNEL_MSG_GETADDITIONALSELALPHA, 0, nullptr, 100, Repaint::all, true},
      {"additional alpha", GTK_JARNEL_MSG_SETADDITIONALSELALPHA, 50, 0, GTK_JARNEL_MSG_GETADDITIONALSELALPHA, 0,
       nullptr, 50, Repaint::all, true},
      {"additional alpha leaves the main alpha", GTK_JARNEL_MSG_SETADDITIONALSELALPHA, 50, 0,
       GTK_JARNEL_MSG_GETSELALPHA, 0, nullptr, 256, Repaint::all, true},
      {"selection eol filled", GTK_JARNEL_MSG_SETSELEOLFILLED, 1, 0, GTK_JARNEL_MSG_GETSELEOLFILLED, 0, nullptr, 1,
       Repaint::all, true},
      {"caret colour", GTK_JARNEL_MSG_SETCARETFORE, 0x0000ff, 0, GTK_JARNEL_MSG_GETCARETFORE, 0, nullptr, 0x0000ff,
       Repaint::all, true},
      {"additional caret colour", GTK_JARNEL_MSG_SETADDITIONALCARETFORE, 0x00ff00, 0,
       GTK_JARNEL_MSG_GETADDITIONALCARETFORE, 0, nullptr, 0x00ff00, Repaint::all, true},
      {"caret line shown", GTK_JARNEL_MSG_SETCARETLINEVISIBLE, 1, 0, GTK_JARNEL_MSG_GETCARETLINEVISIBLE, 0, nullptr, 1,
       Repaint::all, true},
      {"caret line colour", GTK_JARNEL_MSG_SETCARETLINEBACK, 0x00ffff, 0, GTK_JARNEL_MSG_GETCARETLINEBACK, 0, nullptr,
       0x00ffff, Repaint::all, true},
      {"caret line alpha", GTK_JARNEL_MSG_SETCARETLINEBACKALPHA, 80, 0, GTK_JARNEL_MSG_GETCARETLINEBACKALPHA, 0,
       nullptr, 80, Repaint::all, true},
      {"caret width 2", GTK_JARNEL_MSG_SETCARETWIDTH, 2, 0, GTK_JARNEL_MSG_GETCARETWIDTH, 0, nullptr, 2, Repaint::all,
       true},
      {"caret width above 3 stores 3", GTK_JARNEL_MSG_SETCARETWIDTH, 7, 0, GTK_JARNEL_MSG_GETCARETWIDTH, 0, nullptr, 3,
       Repaint::all, true},
      {"caret width below 1 stores 0", GTK_JARNEL_MSG_SETCARETWIDTH, -2, 0, GTK_JARNEL_MSG_GETCARETWIDTH, 0, nullptr, 0,
       Repaint::all, true},
      {"block caret", GTK_JARNEL_MSG_SETCARETSTYLE, 2, 0, GTK_JARNEL_MSG_GETCARETSTYLE, 0, nullptr, 2, Repaint::all,
       true},
      {"invisible caret", GTK_JARNEL_MSG_SETCARETSTYLE, 0, 0, GTK_JARNEL_MSG_GETCARETSTYLE, 0, nullptr, 0, Repaint::all,
       true},
      {"caret style above 2 stores 1", GTK_JARNEL_MSG_SETCARETSTYLE, 5, 0, GTK_JARNEL_MSG_GETCARETSTYLE, 0, nullptr, 1,
       Repaint::all, true},
      {"negative caret style stores 1", GTK_JARNEL_MSG_SETCARETSTYLE, -1, 0, GTK_JARNEL_MSG_GETCARETSTYLE, 0, nullptr,
       1, Repaint::all, true},
      {"whitespace dot size redraws", GTK_JARNEL_MSG_SETWHITESPACESIZE, 3, 0, GTK_JARNEL_MSG_GETWHITESPACESIZE, 0,
       nullptr, 3, Repaint::all, false},
      {"indentation guides redraw", GTK_JARNEL_MSG_SETINDENTATIONGUIDES, 3, 0, GTK_JARNEL_MSG_GETINDENTATIONGUIDES, 0,
       nullptr, 3, Repaint::all, false},
      {"highlight guide redraws", GTK_JARNEL_MSG_SETHIGHLIGHTGUIDE, 4, 0, GTK_JARNEL_MSG_GETHIGHLIGHTGUIDE, 0, nullptr,
       4, Repaint::all, false},
      {"unchanged highlight guide 0 repaints nothing", GTK_JARNEL_MSG_SETHIGHLIGHTGUIDE, 0, 0,
       GTK_JARNEL_MSG_GETHIGHLIGHTGUIDE, 0, nullptr, 0, Repaint::none, false},
      {"line ends shown", GTK_JARNEL_MSG_SETVIEWEOL, 1, 0, GTK_JARNEL_MSG_GETVIEWEOL, 0, nullptr, 1, Repaint::all,
       true},
      {"edge column", GTK_JARNEL_MSG_SETEDGECOLUMN, 80, 0, GTK_JARNEL_MSG_GETEDGECOLUMN, 0, nullptr, 80, Repaint::all,
       true},
      {"edge mode", GTK_JARNEL_MSG_SETEDGEMODE, 1, 0, GTK_JARNEL_MSG_GETEDGEMODE, 0, nullptr, 1, Repaint::all, true},
      {"edge colour", GTK_JARNEL_MSG_SETEDGECOLOUR, 0x112233, 0, GTK_JARNEL_MSG_GETEDGECOLOUR, 0, nullptr, 0x112233,
       Repaint::all, true},
      {"active hotspot foreground", GTK_JARNEL_MSG_SETHOTSPOTACTIVEFORE, 1, 0x00ff00,
       GTK_JARNEL_MSG_GETHOTSPOTACTIVEFORE, 0, nullptr, 0x00ff00, Repaint::all, true},
      {"active hotspot background", GTK_JARNEL_MSG_SETHOTSPOTACTIVEBACK, 1, 0x0000ff,
       GTK_JARNEL_MSG_GETHOTSPOTACTIVEBACK, 0, nullptr, 0x0000ff, Repaint::all, true},
      {"active hotspot underline", GTK_JARNEL_MSG_SETHOTSPOTACTIVEUNDERLINE, 0, 0,
       GTK_JARNEL_MSG_GETHOTSPOTACTIVEUNDERLINE, 0, nullptr, 0, Repaint::all, true},
      {"hotspot single line", GTK_JARNEL_MSG_SETHOTSPOTSINGLELINE, 0, 0, GTK_JARNEL_MSG_GETHOTSPOTSINGLELINE, 0,
       nullptr, 0, Repaint::all, true},
      {"control character symbol repaints nothing", GTK_JARNEL_MSG_SETCONTROLCHARSYMBOL, 46, 0,
       GTK_JARNEL_MSG_GETCONTROLCHARSYMBOL, 0, nullptr, 46, Repaint::none, false},
      {"zoom stored unchecked", GTK_JARNEL_MSG_SETZOOM, 40, 0, GTK_JARNEL_MSG_GETZOOM, 0, nullptr, 40, Repaint::all,
       true},
      {"extra ascent", GTK_JARNEL_MSG_SETEXTRAASCENT, 2, 0, GTK_JARNEL_MSG_GETEXTRAASCENT, 0, nullptr, 2, Repaint::all,
       true},
      {"extra descent", GTK_JARNEL_MSG_SETEXTRADESCENT, 1, 0, GTK_JARNEL_MSG_GETEXTRADESCENT, 0, nullptr, 1,
       Repaint::all, true},
      {"font quality keeps the low 4 bits", GTK_JARNEL_MSG_SETFONTQUALITY, 0x13, 0, GTK_JARNEL_MSG_GETFONTQUALITY, 0,
       nullptr, 3, Repaint::all, true},
      {"left text margin in lParam", GTK_JARNEL_MSG_SETMARGINLEFT, 0, 5, GTK_JARNEL_MSG_GETMARGINLEFT, 0, nullptr, 5,
       Repaint::all, true},
      {"right text margin in lParam", GTK_JARNEL_MSG_SETMARGINRIGHT, 0, 7, GTK_JARNEL_MSG_GETMARGINRIGHT, 0, nullptr, 7,
       Repaint::all, true},
      {"margin style offset", GTK_JARNEL_MSG_MARGINSETSTYLEOFFSET, 256, 0, GTK_JARNEL_MSG_MARGINGETSTYLEOFFSET, 0,
       nullptr, 256, Repaint::all, true},
      {"annotation style offset", GTK_JARNEL_MSG_ANNOTATIONSETSTYLEOFFSET, 512, 0,
       GTK_JARNEL_MSG_ANNOTATIONGETSTYLEOFFSET, 0, nullptr, 512, Repaint::all, true},
      // Margins.
      {"margin type", GTK_JARNEL_MSG_SETMARGINTYPEN, 3, 2, GTK_JARNEL_MSG_GETMARGINTYPEN, 3, nullptr, 2, Repaint::all,
       true},
      {"margin width", GTK_JARNEL_MSG_SETMARGINWIDTHN, 3, 20, GTK_JARNEL_MSG_GETMARGINWIDTHN, 3, nullptr, 20,
       Repaint::all, true},
      {"unchanged margin width repaints nothing", GTK_JARNEL_MSG_SETMARGINWIDTHN, 1, 16, GTK_JARNEL_MSG_GETMARGINWIDTHN,
       1, nullptr, 16, Repaint::none, false},
      {"margin 5 does not exist", GTK_JARNEL_MSG_SETMARGINWIDTHN, 5, 20, GTK_JARNEL_MSG_GETMARGINWIDTHN, 5, nullptr, 0,
       Repaint::none, false},
      {"negative margin does not exist", GTK_JARNEL_MSG_SETMARGINTYPEN, -1, 2, GTK_JARNEL_MSG_GETMARGINTYPEN, -1,
       nullptr, 0, Repaint::none, false},
      {"margin mask", GTK_JARNEL_MSG_SETMARGINMASKN, 3, 0x6, GTK_JARNEL_MSG_GETMARGINMASKN, 3, nullptr, 0x6,
       Repaint::all, true},
      {"margin sensitive", GTK_JARNEL_MSG_SETMARGINSENSITIVEN, 3, 1, GTK_JARNEL_MSG_GETMARGINSENSITIVEN, 3, nullptr, 1,
       Repaint::all, true},
      {"margin cursor repaints nothing", 2248, 3, 2, 2249, 3, nullptr, 2, Repaint::none, false},
      {"margin options", 2539, 1, 0, 2557, 0, nullptr, 1, Repaint::none, false},
      // Marker definitions repaint the margins.
      {"marker symbol", GTK_JARNEL_MSG_MARKERDEFINE, 3, 26, GTK_JARNEL_MSG_MARKERSYMBOLDEFINED, 3, nullptr, 26,
       Repaint::margins, true},
      {"marker 40 changes nothing but repaints the margins", GTK_JARNEL_MSG_MARKERDEFINE, 40, 26,
       GTK_JARNEL_MSG_MARKERSYMBOLDEFINED, 40, nullptr, 0, Repaint::margins, true},
      {"marker foreground", GTK_JARNEL_MSG_MARKERSETFORE, 3, 0x0000ff, 0, 0,
       [](ViewEditor &e) { return e.View().markers[3].fore.AsLong(); }, 0x0000ff, Repaint::margins, true},
      {"marker background", GTK_JARNEL_MSG_MARKERSETBACK, 3, 0x00ff00, 0, 0,
       [](ViewEditor &e) { return e.View().markers[3].back.AsLong(); }, 0x00ff00, Repaint::margins, true},
      {"marker fold block background", 2292, 3, 0x00ffff, 0, 0,
       [](ViewEditor &e) { return e.View().markers[3].backHighlight.AsLong(); }, 0x00ffff, Repaint::margins, true},
      {"marker 32 foreground is ignored", GTK_JARNEL_MSG_MARKERSETFORE, 32, 0x0000ff, 0, 0,
       [](ViewEditor &e) { return e.View().markers[31].fore.AsLong(); }, 0, Repaint::none, false},
      {"marker alpha restyles", GTK_JARNEL_MSG_MARKERSETALPHA, 3, 100, 0, 0,
       [](ViewEditor &e) { return static_cast<long>(e.View().markers[3].alpha); }, 100, Repaint::all, true},
      {"marker 40 alpha still restyles", GTK_JARNEL_MSG_MARKERSETALPHA, 40, 100, 0, 0,
       [](ViewEditor &e) { return static_cast<long>(e.View().markers[31].alpha); }, 256, Repaint::all, true},
      {"fold block highlight repaints the margins", 2293, 1, 0, 0, 0,
       [](ViewEditor &e) { return static_cast<long>(e.FoldHighlight().enabled); }, 1, Repaint::margins, false},
      {"fold block highlight needs exactly 1", 2293, 2, 0, 0, 0,
       [](ViewEditor &e) { return static_cast<long>(e.FoldHighlight().enabled); }, 0, Repaint::margins, false},
      // Indicator definitions.
      {"indicator style", GTK_JARNEL_MSG_INDICSETSTYLE, 2, 6, GTK_JARNEL_MSG_INDICGETSTYLE, 2, nullptr, 6, Repaint::all,
       true},
      {"indicator colour", GTK_JARNEL_MSG_INDICSETFORE, 2, 0xff0000, GTK_JARNEL_MSG_INDICGETFORE, 2, nullptr, 0xff0000,
       Repaint::all, true},
      {"indicator under text", GTK_JARNEL_MSG_INDICSETUNDER, 2, 1, GTK_JARNEL_MSG_INDICGETUNDER, 2, nullptr, 1,
       Repaint::all, true},
      {"indicator fill alpha", GTK_JARNEL_MSG_INDICSETALPHA, 2, 255, GTK_JARNEL_MSG_INDICGETALPHA, 2, nullptr, 255,
       Repaint::all, true},
      {"fill alpha 300 changes nothing", GTK_JARNEL_MSG_INDICSETALPHA, 2, 300, GTK_JARNEL_MSG_INDICGETALPHA, 2, nullptr,
       30, Repaint::none, false},
      {"negative fill alpha changes nothing", GTK_JARNEL_MSG_INDICSETALPHA, 2, -1, GTK_JARNEL_MSG_INDICGETALPHA, 2,
       nullptr, 30, Repaint::none, false},
      {"indicator outline alpha", 2558, 2, 200, 2559, 2, nullptr, 200, Repaint::all, true},
      {"outline alpha 256 changes nothing", 2558, 2, 256, 2559, 2, nullptr, 50, Repaint::none, false},
      {"indicator 32 does not exist", GTK_JARNEL_MSG_INDICSETSTYLE, 32, 6, GTK_JARNEL_MSG_INDICGETSTYLE, 32, nullptr, 0,
       Repaint::none, false},
      {"brace indicator", 2498, 1, 5, 0, 0,
       [](ViewEditor &e) { return e.View().braceHighlightIndicatorSet ? e.View().braceHighlightIndicator : -1L; }, 5,
       Repaint::none, false},
      {"brace indicator 32 changes nothing", 2498, 1, 32, 0, 0,
       [](ViewEditor &e) { return e.View().braceHighlightIndicatorSet ? 1L : 0L; }, 0, Repaint::none, false},
      {"bad brace indicator", 2499, 1, 7, 0, 0,
       [](ViewEditor &e) { return e.View().braceBadLightIndicatorSet ? e.View().braceBadLightIndicator : -1L; }, 7,
       Repaint::none, false},
      // Folding, wrapping, indicator values, caches and drawing switches.
      {"fold flags redraw", GTK_JARNEL_MSG_SETFOLDFLAGS, 16, 0, 0, 0,
       [](ViewEditor &e) { return static_cast<long>(e.FoldFlags()); }, 16, Repaint::all, false},
      {"wrap visual flags", GTK_JARNEL_MSG_SETWRAPVISUALFLAGS, 1, 0, GTK_JARNEL_MSG_GETWRAPVISUALFLAGS, 0, nullptr, 1,
       Repaint::all, true},
      {"unchanged wrap visual flags repaint nothing", GTK_JARNEL_MSG_SETWRAPVISUALFLAGS, 0, 0,
       GTK_JARNEL_MSG_GETWRAPVISUALFLAGS, 0, nullptr, 0, Repaint::none, false},
      {"wrap flag location", GTK_JARNEL_MSG_SETWRAPVISUALFLAGSLOCATION, 1, 0, GTK_JARNEL_MSG_GETWRAPVISUALFLAGSLOCATION,
       0, nullptr, 1, Repaint::all, true},
      {"unchanged wrap flag location still restyles", GTK_JARNEL_MSG_SETWRAPVISUALFLAGSLOCATION, 0, 0,
       GTK_JARNEL_MSG_GETWRAPVISUALFLAGSLOCATION, 0, nullptr, 0, Repaint::all, true},
      {"wrap start indent", GTK_JARNEL_MSG_SETWRAPSTARTINDENT, 4, 0, GTK_JARNEL_MSG_GETWRAPSTARTINDENT, 0, nullptr, 4,
       Repaint::all, true},
      {"unchanged wrap start indent repaints nothing", GTK_JARNEL_MSG_SETWRAPSTARTINDENT, 0, 0,
       GTK_JARNEL_MSG_GETWRAPSTARTINDENT, 0, nullptr, 0, Repaint::none, false},
      {"wrap indent mode", GTK_JARNEL_MSG_SETWRAPINDENTMODE, 1, 0, GTK_JARNEL_MSG_GETWRAPINDENTMODE, 0, nullptr, 1,
       Repaint::all, true},
      {"unchanged wrap indent mode repaints nothing", GTK_JARNEL_MSG_SETWRAPINDENTMODE, 0, 0,
       GTK_JARNEL_MSG_GETWRAPINDENTMODE, 0, nullptr, 0, Repaint::none, false},
      {"current indicator", GTK_JARNEL_MSG_SETINDICATORCURRENT, 8, 0, GTK_JARNEL_MSG_GETINDICATORCURRENT, 0, nullptr, 8,
       Repaint::none, false},
      {"current value", GTK_JARNEL_MSG_SETINDICATORVALUE, 5, 0, GTK_JARNEL_MSG_GETINDICATORVALUE, 0, nullptr, 5,
       Repaint::none, false},
      {"layout cache level", GTK_JARNEL_MSG_SETLAYOUTCACHE, 2, 0, GTK_JARNEL_MSG_GETLAYOUTCACHE, 0, nullptr, 2,
       Repaint::none, false},
      {"position cache size", GTK_JARNEL_MSG_SETPOSITIONCACHE, 100, 0, GTK_JARNEL_MSG_GETPOSITIONCACHE, 0, nullptr, 100,
       Repaint::none, false},
      {"buffered drawing repaints nothing", GTK_JARNEL_MSG_SETBUFFEREDDRAW, 0, 0, GTK_JARNEL_MSG_GETBUFFEREDDRAW, 0,
       nullptr, 0, Repaint::none, false},
      {"two-phase drawing restyles", GTK_JARNEL_MSG_SETTWOPHASEDRAW, 0, 0, GTK_JARNEL_MSG_GETTWOPHASEDRAW, 0, nullptr,
       0, Repaint::all, true},
  };
  for (const SetGetCase &c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh editor for each row. Many rows expect a starting value or an unchanged setting, and
    // a value left over from an earlier row would break them.
    ViewEditor ed;
    ed.SetText("one\ntwo\nthree");
    ShowFoldMargin(ed);
    // Setting the text and the margin may invalidate the view and the styles, so both are settled
    // first. From here on, what is recorded belongs to the setter.
    ed.Settle();
    // The setters return 0 in every row, whether the value was accepted or refused, so the result
    // cannot tell a caller that a value was dropped. The readback further down does that.
    EXPECT_EQ(ed.Send(c.set, W(c.setW), c.setL), 0);
    // Repaint and style state are read before the value is fetched, so a getter that touched
    // either could not blur the result.
    EXPECT_EQ(ed.Repainted(), c.repaint);
    EXPECT_EQ(!ed.StyleValid(), c.styleStale);
    // An empty std::function converts to false, so the rows holding nullptr go through the getter
    // message.
    if (c.read)
      EXPECT_EQ(c.read(ed), c.expected);
    else
      EXPECT_EQ(ed.Send(c.get, W(c.getW)), c.expected);
    // The setter has to be handled by the editor and not passed on to the default handler. This
    // holds for refused values too: an index or alpha out of range is still a known message.
    EXPECT_FALSE(Has(ed.calls, "DefWndProc " + std::to_string(c.set)));
  }
}

TEST(ViewMessages, StylesGrowOnDemandAndCopyTheDefaultStyle) {
  ViewEditor ed;
  // The default values are read from the editor instead of being written out here, so the growth
  // check holds whatever the built-in default style looks like.
  const long defaultFore = ed.Send(GTK_JARNEL_MSG_STYLEGETFORE, GTK_JARNEL_STYLES_COMMON_DEFAULT);
  const long defaultSize = ed.Send(GTK_JARNEL_MSG_STYLEGETSIZE, GTK_JARNEL_STYLES_COMMON_DEFAULT);
  // The table starts with 64 entries. Style 200 lies beyond it, so the read that follows has to
  // enlarge it.
  EXPECT_EQ(ed.View().stylesSize, 64u);
  // Reading style 200 grows the table; the new style has the default values.
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_STYLEGETFORE, 200), defaultFore);
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_STYLEGETSIZE, 200), defaultSize);
  EXPECT_GT(ed.View().stylesSize, 200u);
  // Style bytes never reach past 255: larger numbers are out of range.
  const size_t size = ed.View().stylesSize;
  // Both directions are tried with a bad number: a set to 256, the first value past a byte, and a
  // get of -1. Each returns 0, and the size compared afterwards shows that neither enlarged the
  // table.
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_STYLESETFORE, 256, 0xff), 0);
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_STYLEGETFORE, W(-1)), 0);
  EXPECT_EQ(ed.View().stylesSize, size);

  // Clearing copies the default style to every style; resetting restores
  // the default style's built-in values.
  ed.Send(GTK_JARNEL_MSG_STYLESETFORE, GTK_JARNEL_STYLES_COMMON_DEFAULT, 0x0000ff);
  // Gives style 5 a colour of its own, so that the clearing has something to overwrite. Without
  // this, the later check could not tell a copied default from an untouched style.
  ed.Send(GTK_JARNEL_MSG_STYLESETFORE, 5, 0x00ff00);
  ed.Send(GTK_JARNEL_MSG_STYLECLEARALL);
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_STYLEGETFORE, 5), 0x0000ff);
  // The reset affects the default style alone. Style 5 keeps the red it received from the
  // clearing, because that was a copy and not a link. To carry the built-in values to the other
  // styles, the clearing would have to be sent again.
  ed.Send(GTK_JARNEL_MSG_STYLERESETDEFAULT);
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_STYLEGETFORE, GTK_JARNEL_STYLES_COMMON_DEFAULT), 0);
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_STYLEGETFORE, 5), 0x0000ff);
}

TEST(ViewMessages, FontNamesAreCopiedInAndOut) {
  ViewEditor ed;
  std::string name = "Mono";
  ed.Send(GTK_JARNEL_MSG_STYLESETFONT, 5, name.c_str());
  name = "Gone"; // the style keeps its own copy
  // With a null buffer the message just reports the length, 4 for "Mono". The terminating NUL is
  // not counted, so a caller needs one byte more than the result.
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_STYLEGETFONT, 5, 0L), 4);
  char buffer[8];
  // The filler makes the written bytes visible. Without it, a NUL already in the buffer could pass
  // for one written by the message.
  std::memset(buffer, 'z', sizeof(buffer));
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_STYLEGETFONT, 5, buffer), 4);
  // Compares five characters, the NUL included. The string is built with an explicit length
  // because a plain literal would stop at that NUL.
  EXPECT_EQ(std::string(buffer, 5), std::string("Mono\0", 5));
  // A null name leaves the name but still restyles.
  ed.Settle();
  ed.Send(GTK_JARNEL_MSG_STYLESETFONT, 5, 0L);
  EXPECT_FALSE(ed.StyleValid());
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_STYLEGETFONT, 5, buffer), 4);
  EXPECT_STREQ(buffer, "Mono");
}

TEST(ViewMessages, SelectionColoursAlsoSetTheAdditionalSelections) {
  ViewEditor ed;
  // The main setters write both colour sets and the additional setters write just their own. The
  // main ones therefore have to come first: sent afterwards, they would overwrite the additional
  // colours.
  ed.Send(GTK_JARNEL_MSG_SETSELFORE, 1, 0x0000ff);
  ed.Send(GTK_JARNEL_MSG_SETSELBACK, 1, 0x00ff00);
  EXPECT_TRUE(ed.View().selForeSet);
  EXPECT_EQ(ed.View().selAdditionalForeground.AsLong(), 0x0000ff);
  EXPECT_EQ(ed.View().selAdditionalBackground.AsLong(), 0x00ff00);
  // Unlike the main setters, which take a flag in wParam and the colour in lParam, these take the
  // colour in wParam and have no flag.
  ed.Send(GTK_JARNEL_MSG_SETADDITIONALSELFORE, 0xff0000);
  ed.Send(GTK_JARNEL_MSG_SETADDITIONALSELBACK, 0x00ffff);
  EXPECT_EQ(ed.View().selForeground.AsLong(), 0x0000ff);
  EXPECT_EQ(ed.View().selAdditionalForeground.AsLong(), 0xff0000);
  EXPECT_EQ(ed.View().selBackground.AsLong(), 0x00ff00);
  EXPECT_EQ(ed.View().selAdditionalBackground.AsLong(), 0x00ffff);
  // A flag of 0 switches the colour off, whatever colour comes with it.
  ed.Send(GTK_JARNEL_MSG_SETSELFORE, 0, 0x000080);
  EXPECT_FALSE(ed.View().selForeSet);
  // Flag-and-colour settings of the whitespace and the fold margin.
  ed.Send(GTK_JARNEL_MSG_SETWHITESPACEFORE, 1, 0x102030);
  // The flag is 0 here, yet the colour is stored all the same, as the checks below show. Code that
  // uses such a colour has to look at its flag first.
  ed.Send(GTK_JARNEL_MSG_SETWHITESPACEBACK, 0, 0x405060);
  ed.Send(GTK_JARNEL_MSG_SETFOLDMARGINCOLOUR, 1, 0x708090);
  ed.Send(GTK_JARNEL_MSG_SETFOLDMARGINHICOLOUR, 1, 0xa0b0c0);
  EXPECT_TRUE(ed.View().whitespaceForegroundSet);
  EXPECT_EQ(ed.View().whitespaceForeground.AsLong(), 0x102030);
  EXPECT_FALSE(ed.View().whitespaceBackgroundSet);
  EXPECT_EQ(ed.View().whitespaceBackground.AsLong(), 0x405060);
  EXPECT_TRUE(ed.View().foldmarginColourSet);
  EXPECT_EQ(ed.View().foldmarginColour.AsLong(), 0x708090);
  EXPECT_TRUE(ed.View().foldmarginHighlightColourSet);
  EXPECT_EQ(ed.View().foldmarginHighlightColour.AsLong(), 0xa0b0c0);
}

// ---- What the settings change in drawing ----

class ViewPaint : public ::testing::Test {
protected:
  ViewEditor ed;
  // Records drawing as text lines. The text entries list left, top, right, bottom, baseline, the
  // text and its colour, so a change in the layout shows up as changed numbers.
  TestSurface surface;

  Calls Texts() { return Starting(surface.draws, "DrawText"); }
  // The surface outlives a single paint, so both records are emptied first. Otherwise a check that
  // something is no longer drawn would find it in an earlier paint.
  void Paint() {
    surface.draws.clear();
    surface.fills.clear();
    ed.PaintInto(surface);
  }
};

TEST_F(ViewPaint, StyleColoursAndSizeReachTheDrawnText) {
  ed.SetText("ab");
  // Without a face name of its own a style is drawn in the default font.
  ed.Send(GTK_JARNEL_MSG_STYLESETFONT, 0, "Mono");
  // The records print colours in the order red, green, blue, the reverse of the message value:
  // 0x0000ff sent here appears as ff0000.
  ed.Send(GTK_JARNEL_MSG_STYLESETFORE, 0, 0x0000ff); // red, 0x00BBGGRR
  ed.Send(GTK_JARNEL_MSG_STYLESETBACK, 0, 0x00ffff); // yellow
  ed.Send(GTK_JARNEL_MSG_STYLESETSIZE, 0, 20);       // 16 pixels a character
  Paint();
  // A 20-point font is 30 pixels high with its baseline at 24.
  EXPECT_EQ(Texts(), (Calls{"DrawTextTransparent 17 0 49 30 24 ab ff0000"}));
  // The background covers the same box as the text: two characters of 16 pixels reach from 17 to
  // 17 + 32 = 49. Yellow, sent as 0x00ffff, is printed as ffff00.
  EXPECT_TRUE(Has(surface.draws, "FillRectangle 17 0 49 30 ffff00"));
}

TEST_F(ViewPaint, MarginWidthsMoveTheText) {
  ed.SetText("ab");
  // Margin 1 is the symbol margin. At 30 pixels, with the 1-pixel text margin behind it, the text
  // moves to 30 + 1 = 31 and its two characters end at 47.
  ed.Send(GTK_JARNEL_MSG_SETMARGINWIDTHN, 1, 30);
  Paint();
  EXPECT_EQ(Texts(), (Calls{"DrawTextTransparent 31 0 47 15 12 ab 000000"}));
  // The left text margin now takes 5 pixels instead of 1, so the text starts at 30 + 5 = 35.
  ed.Send(GTK_JARNEL_MSG_SETMARGINLEFT, 0, 5);
  Paint();
  EXPECT_EQ(Texts(), (Calls{"DrawTextTransparent 35 0 51 15 12 ab 000000"}));
}

TEST_F(ViewPaint, ZoomChangesTheLineHeight) {
  ed.SetText("a\nb");
  // Measuring the height here also brings the style data up to date at the old size. The zoom then
  // has to make it stale, or the second measurement would still give 15.
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_TEXTHEIGHT, 0), 15);
  // Drops the notifications caused by setting the text, because the check below expects exactly
  // one.
  ed.notifications.clear();
  ed.Send(GTK_JARNEL_MSG_SETZOOM, 10);
  // 20 points: 16 pixels a character, ascent 24, descent 6.
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_TEXTHEIGHT, 1), 30);
  // An assertion, because the next line reads the first element and must not run on an empty list.
  ASSERT_EQ(ed.notifications.size(), 1u);
  EXPECT_EQ(ed.notifications[0].code, Editor::notifyZoom);
  Paint();
  EXPECT_EQ(Texts(),
            (Calls{"DrawTextTransparent 17 0 33 30 24 a 000000", "DrawTextTransparent 17 30 33 60 54 b 000000"}));
}

TEST_F(ViewPaint, MarkersAreDrawnInTheirMargin) {
  ed.SetText("a\nb\nc");
  // Defining the symbol and its colour draws nothing yet. The marker shows up once it is added to
  // a line, which is what the next sends do.
  ed.Send(GTK_JARNEL_MSG_MARKERDEFINE, 3, GTK_JARNEL_MARKER_SYMBOL_FULLRECT);
  ed.Send(GTK_JARNEL_MSG_MARKERSETBACK, 3, 0x00ff00);
  // The result is the handle of the added marker. Negative results stand for failure, as in the
  // marker tests further down.
  EXPECT_GE(ed.Send(GTK_JARNEL_MSG_MARKERADD, 1, 3), 0);
  Paint();
  // The symbol margin spans x 0..16; line 1 spans y 15..30.
  EXPECT_TRUE(Has(surface.draws, "FillRectangle 0 15 16 30 00ff00"));
  EXPECT_FALSE(Has(surface.draws, "FillRectangle 0 0 16 15 00ff00"));

  // An RGBA image of the set size, centred in the line's margin cell.
  const std::vector<unsigned char> pixels(4 * 6 * 4, 0x80);
  // The width 4 and the height 6 are set before the pixels are sent, because the pixel pointer
  // carries no size. The buffer matches them: 4 * 6 pixels of 4 bytes each.
  ed.Send(2624, 4);
  ed.Send(2625, 6);
  ed.Send(2626, 3, pixels.data());
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_MARKERSYMBOLDEFINED, 3), LineMarker::symbolRGBAImage);
  Paint();
  // left (0 + 16 - 4) / 2 = 6, top (15 + 30 - 6) / 2 = 19.
  EXPECT_TRUE(Has(surface.draws, "DrawRGBAImage 6 19 10 25 4 6"));
  // The image is the one marker with a height of its own, so the largest height is its 6 pixels,
  // less than the 15 of a line.
  EXPECT_EQ(ed.View().largestMarkerHeight, 6);
}

TEST_F(ViewPaint, IndicatorsAreDrawnUnderTheirRange) {
  ed.SetText("abcdefg");
  ed.Send(GTK_JARNEL_MSG_INDICSETSTYLE, 4, Indicator::styleStraightBox);
  ed.Send(GTK_JARNEL_MSG_INDICSETFORE, 4, 0xff0000);
  ed.Send(GTK_JARNEL_MSG_INDICSETALPHA, 4, 60);
  ed.Send(2558, 4, 90);
  // Filling a range names no indicator. It works on the current one, so the selection has to come
  // before the fill.
  ed.Send(GTK_JARNEL_MSG_SETINDICATORCURRENT, 4);
  // The arguments are a start and a length, so this covers characters 2, 3 and 4. In pixels that
  // is 17 + 2 * 8 = 33 up to 17 + 5 * 8 = 57.
  ed.Send(GTK_JARNEL_MSG_INDICATORFILLRANGE, 2, 3);
  Paint();
  // Characters 2..5 span x 33..57; the box covers the line below its top pixel.
  EXPECT_EQ(Starting(surface.draws, "AlphaRectangle"), (Calls{"AlphaRectangle 33 1 57 15 0 0000ff 60 0000ff 90"}));
}

TEST_F(ViewPaint, BracesAreDrawnInTheBraceStylesOrAnIndicator) {
  ed.SetText("(a)b");
  // The two brace styles get different colours, so the drawn text shows which of them was used.
  // Settling afterwards keeps these changes out of the repaint check.
  ed.Send(GTK_JARNEL_MSG_STYLESETFORE, GTK_JARNEL_STYLES_COMMON_BRACELIGHT, 0x0000ff);
  ed.Send(GTK_JARNEL_MSG_STYLESETFORE, GTK_JARNEL_STYLES_COMMON_BRACEBAD, 0x00ff00);
  ed.Settle();
  // The two arguments are text positions: 0 is the opening brace and 2 the closing one. They are
  // drawn at 17 + 0 * 8 = 17 and 17 + 2 * 8 = 33.
  ed.Send(GTK_JARNEL_MSG_BRACEHIGHLIGHT, 0, 2);
  EXPECT_EQ(ed.Repainted(), Repaint::all);
  EXPECT_EQ(ed.Brace(0), 0);
  EXPECT_EQ(ed.Brace(1), 2);
  Paint();
  EXPECT_TRUE(Has(Texts(), "DrawTextTransparent 17 0 25 15 12 ( ff0000"));
  EXPECT_TRUE(Has(Texts(), "DrawTextTransparent 33 0 41 15 12 ) ff0000"));

  // A bad brace has no partner. This message takes one position and sets the second to -1, which
  // also ends the highlight of the opening brace.
  ed.Send(GTK_JARNEL_MSG_BRACEBADLIGHT, 2);
  EXPECT_EQ(ed.BraceStyle(), GTK_JARNEL_STYLES_COMMON_BRACEBAD);
  EXPECT_EQ(ed.Brace(1), -1);
  Paint();
  EXPECT_TRUE(Has(Texts(), "DrawTextTransparent 33 0 41 15 12 ) 00ff00"));
  // Position 0 is no longer highlighted, so its brace has to be drawn without the brace colour
  // again.
  EXPECT_FALSE(Has(Texts(), "DrawTextTransparent 17 0 25 15 12 ( ff0000"));

  // With an indicator the highlighted braces keep their text style and get
  // the indicator drawn under them instead.
  ed.Send(GTK_JARNEL_MSG_INDICSETSTYLE, 5, Indicator::styleStraightBox);
  // The 1 in wParam switches the indicator on and lParam names it. From now on a brace highlight
  // uses indicator 5 instead of the brace style's colour.
  ed.Send(2498, 1, 5);
  // The highlight is sent again because the bad brace had replaced both positions.
  ed.Send(GTK_JARNEL_MSG_BRACEHIGHLIGHT, 0, 2);
  Paint();
  EXPECT_FALSE(Has(Texts(), "DrawTextTransparent 17 0 25 15 12 ( ff0000"));
  // Matches on the position alone and leaves out colours and alphas. The box of the opening brace
  // spans one character, 17 to 25, and starts one pixel below the top of the line.
  const Calls boxes = Starting(surface.draws, "AlphaRectangle 17 1 25 15");
  EXPECT_EQ(boxes.size(), 1u);
  // Switching highlighting off clears both positions.
  ed.Send(GTK_JARNEL_MSG_BRACEHIGHLIGHT, W(-1), -1);
  EXPECT_EQ(ed.Brace(0), -1);
  EXPECT_EQ(ed.Brace(1), -1);
}

TEST_F(ViewPaint, AnnotationsAddTheirLinesBelowTheirLine) {
  ed.SetText("ab\ncd");
  ed.Send(GTK_JARNEL_MSG_ANNOTATIONSETTEXT, 0, "x\ny");
  // The line count follows the text and not the display: it is 2 even while annotations are
  // hidden.
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_ANNOTATIONGETLINES, 0), 2);
  // Hidden annotations take no room.
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_VISIBLEFROMDOCLINE, 1), 1);
  ed.Send(GTK_JARNEL_MSG_ANNOTATIONSETVISIBLE, GTK_JARNEL_ANNOTATION_VISIBLE_STANDARD);
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_ANNOTATIONGETVISIBLE), GTK_JARNEL_ANNOTATION_VISIBLE_STANDARD);
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_VISIBLEFROMDOCLINE, 1), 3);
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_DOCLINEFROMVISIBLE, 2), 0);
  Paint();
  const Calls texts = Texts();
  EXPECT_TRUE(Has(texts, "DrawTextTransparent 17 45 33 60 57 cd 000000"));
  // Annotation lines may be drawn with or without clipping. The two kinds are added up, so the
  // check depends on their number and not on how each was drawn.
  ASSERT_EQ(Starting(texts, "DrawTextNoClip").size() + Starting(texts, "DrawTextClipped").size(), 2u);
  // A third annotation line grows the line once more.
  ed.Send(GTK_JARNEL_MSG_ANNOTATIONSETTEXT, 0, "x\ny\nz");
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_VISIBLEFROMDOCLINE, 1), 4);
  // Hiding takes the room away but keeps the texts, so the annotation has to be cleared separately
  // at the end.
  ed.Send(GTK_JARNEL_MSG_ANNOTATIONSETVISIBLE, GTK_JARNEL_ANNOTATION_VISIBLE_HIDDEN);
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_VISIBLEFROMDOCLINE, 1), 1);
  Paint();
  EXPECT_TRUE(Has(Texts(), "DrawTextTransparent 17 15 33 30 27 cd 000000"));
  ed.Send(GTK_JARNEL_MSG_ANNOTATIONCLEARALL);
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_ANNOTATIONGETLINES, 0), 0);
}

// ---- Markers on lines ----

TEST(ViewMessages, MarkersOnLines) {
  ViewEditor ed;
  std::string text;
  for (int i = 0; i < 20; i++)
    text += "line\n";
  ed.SetText(text.c_str());
  const long handle3 = ed.Send(GTK_JARNEL_MSG_MARKERADD, 3, 2);
  const long handle12 = ed.Send(GTK_JARNEL_MSG_MARKERADD, 12, 2);
  EXPECT_GE(handle3, 0);
  EXPECT_NE(handle3, handle12);
  // Marker numbers run from 0 to 31, one for each bit of a 32-bit mask. Number 32 is refused with
  // -1 instead of a handle.
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_MARKERADD, 3, 32), -1);
  ed.Send(GTK_JARNEL_MSG_MARKERADDSET, 5, 0b101);
  ed.Send(GTK_JARNEL_MSG_MARKERADDSET, 6, 0L);
  // The result is a mask as well, so marker 2 reads back as 1 << 2 = 0b100.
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_MARKERGET, 3), 0b100);
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_MARKERGET, 5), 0b101);
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_MARKERGET, 6), 0);

  struct Case {
    unsigned int message;
    long start;
    long mask;
    long expected;
  };
  const Case searches[] = {
      {GTK_JARNEL_MSG_MARKERNEXT, 0, 0b100, 3},       {GTK_JARNEL_MSG_MARKERNEXT, 4, 0b100, 5},
      {GTK_JARNEL_MSG_MARKERNEXT, 6, 0b100, 12},      {GTK_JARNEL_MSG_MARKERNEXT, 13, 0b100, -1},
      {GTK_JARNEL_MSG_MARKERNEXT, 0, 0b001, 5},       {GTK_JARNEL_MSG_MARKERPREVIOUS, 10, 0b100, 5},
      {GTK_JARNEL_MSG_MARKERPREVIOUS, 10, 0b001, 5},  {GTK_JARNEL_MSG_MARKERPREVIOUS, 4, 0b100, 3},
      {GTK_JARNEL_MSG_MARKERPREVIOUS, 3, 0b100, 3},   {GTK_JARNEL_MSG_MARKERPREVIOUS, 2, 0b100, -1},
      {GTK_JARNEL_MSG_MARKERPREVIOUS, -1, 0b100, -1}, {GTK_JARNEL_MSG_MARKERPREVIOUS, 1000000, 0b100, 12},
      {GTK_JARNEL_MSG_MARKERPREVIOUS, 10, 0b010, -1},
  };
  for (const Case &c : searches) {
    SCOPED_TRACE(std::to_string(c.message) + " from " + std::to_string(c.start));
    EXPECT_EQ(ed.Send(c.message, W(c.start), c.mask), c.expected);
  }

  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_MARKERLINEFROMHANDLE, W(handle12)), 12);
  ed.Send(GTK_JARNEL_MSG_MARKERDELETEHANDLE, W(handle12));
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_MARKERLINEFROMHANDLE, W(handle12)), -1);
  ed.Send(GTK_JARNEL_MSG_MARKERDELETE, 5, 0L);
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_MARKERGET, 5), 0b100);
  // Removes one marker number from every line. The -1 used below stands for all numbers, which is
  // why markers 9 and 10 are added first.
  ed.Send(GTK_JARNEL_MSG_MARKERDELETEALL, 2);
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_MARKERGET, 3), 0);
  ed.Send(GTK_JARNEL_MSG_MARKERADD, 7, 9);
  ed.Send(GTK_JARNEL_MSG_MARKERADD, 8, 10);
  ed.Send(GTK_JARNEL_MSG_MARKERDELETEALL, W(-1));
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_MARKERNEXT, 0, -1), -1);
}

// ---- Margin text and annotations ----

struct StyledTextMessages {
  const char *name;
  // Filled by position from the table below, so the order here has to match the order there. All
  // of them are plain unsigned ints, and the compiler would not notice two swapped messages.
  unsigned int setText, getText, setStyle, getStyle, setStyles, getStyles, clearAll;
};

// Margin texts and annotations follow the same rules for text, length and styles. Running one body
// over both sets of messages keeps the two families from drifting apart unnoticed.
TEST(ViewMessages, MarginTextAndAnnotationsAreStyledTexts) {
  const StyledTextMessages families[] = {
      {"margin text", GTK_JARNEL_MSG_MARGINSETTEXT, GTK_JARNEL_MSG_MARGINGETTEXT, GTK_JARNEL_MSG_MARGINSETSTYLE,
       GTK_JARNEL_MSG_MARGINGETSTYLE, GTK_JARNEL_MSG_MARGINSETSTYLES, GTK_JARNEL_MSG_MARGINGETSTYLES,
       GTK_JARNEL_MSG_MARGINTEXTCLEARALL},
      {"annotation", GTK_JARNEL_MSG_ANNOTATIONSETTEXT, GTK_JARNEL_MSG_ANNOTATIONGETTEXT,
       GTK_JARNEL_MSG_ANNOTATIONSETSTYLE, GTK_JARNEL_MSG_ANNOTATIONGETSTYLE, GTK_JARNEL_MSG_ANNOTATIONSETSTYLES,
       GTK_JARNEL_MSG_ANNOTATIONGETSTYLES, GTK_JARNEL_MSG_ANNOTATIONCLEARALL},
  };
  for (const StyledTextMessages &m : families) {
    SCOPED_TRACE(m.name);
    ViewEditor ed;
    ed.SetText("a\nb\nc");
    char buffer[8];
    // A line without text gets a single NUL.
    std::memset(buffer, 'z', sizeof(buffer));
    // The result is the length of the text, so it is 0 here although one byte was written. The
    // second byte keeps its filler, which shows that nothing more was touched.
    EXPECT_EQ(ed.Send(m.getText, 1, buffer), 0);
    EXPECT_EQ(buffer[0], '\0');
    EXPECT_EQ(buffer[1], 'z');

    ed.Send(m.setText, 1, "hi");
    // A null buffer asks for the length alone. Since text that exists is copied without a NUL, a
    // caller has to use this number to know where it ends.
    EXPECT_EQ(ed.Send(m.getText, 1, 0L), 2);
    std::memset(buffer, 'z', sizeof(buffer));
    EXPECT_EQ(ed.Send(m.getText, 1, buffer), 2);
    EXPECT_EQ(std::string(buffer, 3), "hiz"); // no NUL after the text

    ed.Send(m.setStyle, 1, 7);
    // One style holds for the whole text here. Setting styles per character further down is a
    // separate form, with its own getter.
    EXPECT_EQ(ed.Send(m.getStyle, 1), 7);
    // One style for the whole text: no per-character styles.
    std::memset(buffer, 'z', sizeof(buffer));
    EXPECT_EQ(ed.Send(m.getStyles, 1, buffer), 0);
    EXPECT_EQ(buffer[0], '\0');

    // One style byte for each character of "hi". The message carries no length, so the array must
    // be at least as long as the text already set on the line.
    const unsigned char styles[] = {3, 4};
    ed.Send(m.setStyles, 1, styles);
    EXPECT_EQ(ed.Send(m.getStyles, 1, 0L), 2);
    std::memset(buffer, 'z', sizeof(buffer));
    EXPECT_EQ(ed.Send(m.getStyles, 1, buffer), 2);
    // Like the text, the style bytes come back without a NUL. The escape \x04 ends before the z,
    // because z is not a hexadecimal digit.
    EXPECT_EQ(std::string(buffer, 3), "\x03\x04z");

    // A null text removes the line's text.
    ed.Send(m.setText, 1, 0L);
    EXPECT_EQ(ed.Send(m.getText, 1, 0L), 0);
    ed.Send(m.setText, 0, "x");
    ed.Send(m.setText, 2, "y");
    ed.Send(m.clearAll);
    EXPECT_EQ(ed.Send(m.getText, 0, 0L), 0);
    EXPECT_EQ(ed.Send(m.getText, 2, 0L), 0);
  }
}

// ---- Folding and line visibility ----

class Folding : public ::testing::Test {
protected:
  ViewEditor ed;
  // The level of a line that lies in no fold. Depth is added to this number, so base + 2 is two
  // folds deep.
  static constexpr int base = GTK_JARNEL_FOLD_LEVEL_BASE;
  // A flag combined with the level by OR. It marks a line that can be folded, while the depth
  // stays readable in the level beside it.
  static constexpr int header = GTK_JARNEL_FOLD_LEVEL_HEADERFLAG;

  // 0 header
  // 1   body
  // 2   header
  // 3     body
  // 4   body
  // 5 top level
  void SetUp() override {
    ed.SetText("h0\nb1\nh2\nb3\nb4\nt5");
    ShowFoldMargin(ed);
    const int levels[] = {base | header, base + 1, (base + 1) | header, base + 2, base + 1, base};
    for (int line = 0; line < 6; line++)
      ed.Send(GTK_JARNEL_MSG_SETFOLDLEVEL, W(line), levels[line]);
  }
  std::string Visible() {
    std::string shown;
    for (int line = 0; line < 6; line++)
      shown += ed.Send(GTK_JARNEL_MSG_GETLINEVISIBLE, W(line)) ? 'v' : '-';
    return shown;
  }
};

TEST_F(Folding, LevelsParentsAndChildren) {
  ed.Settle();
  // The result is the level the line had before, not the new one. A changed level repaints the
  // margins, where the fold markers are drawn.
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_SETFOLDLEVEL, 3, base + 3), base + 2);
  EXPECT_EQ(ed.Repainted(), Repaint::margins);
  ed.Settle();
  // The same level again: the previous level comes back and nothing is repainted.
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_SETFOLDLEVEL, 3, base + 3), base + 3);
  EXPECT_EQ(ed.Repainted(), Repaint::none);
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_GETFOLDLEVEL, 3), base + 3);
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_GETLASTCHILD, 0, -1), 4);
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_GETLASTCHILD, 2, -1), 3);
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_GETFOLDPARENT, 3), 2);
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_GETFOLDPARENT, 1), 0);
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_GETFOLDPARENT, 5), -1);
}

TEST_F(Folding, ToggleFoldHidesAndShowsTheChildLines) {
  TestSurface surface;
  ed.Send(GTK_JARNEL_MSG_TOGGLEFOLD, 0);
  EXPECT_EQ(Visible(), "v----v");
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_GETFOLDEXPANDED, 0), 0);
  // In these tests this message gives 0 as long as some line is hidden and 1 once every line is
  // shown.
  EXPECT_EQ(ed.Send(2236), 0);
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_VISIBLEFROMDOCLINE, 5), 1);
  // The text starts at 33 and not at 17, because the fold margin adds another 16 pixels.
  ed.PaintInto(surface);
  // The top-level line follows the header directly.
  EXPECT_EQ(Starting(surface.draws, "DrawText"),
            (Calls{"DrawTextTransparent 33 0 49 15 12 h0 000000", "DrawTextTransparent 33 15 49 30 27 t5 000000"}));
  // A body line toggles the fold of its parent: here it opens it again.
  ed.Send(GTK_JARNEL_MSG_TOGGLEFOLD, 4);
  EXPECT_EQ(Visible(), "vvvvvv");
  EXPECT_EQ(ed.Send(2236), 1);

  // Closing the inner fold and then the outer one, then opening the outer
  // one leaves the inner one closed.
  ed.Send(GTK_JARNEL_MSG_TOGGLEFOLD, 2);
  EXPECT_EQ(Visible(), "vvv-vv");
  ed.Send(GTK_JARNEL_MSG_TOGGLEFOLD, 0);
  EXPECT_EQ(Visible(), "v----v");
  ed.Send(GTK_JARNEL_MSG_TOGGLEFOLD, 0);
  EXPECT_EQ(Visible(), "vvv-vv");
  EXPECT_EQ(ed.Send(2618, 0), 2);
  EXPECT_EQ(ed.Send(2618, 3), -1);
  // A header without children and a line outside every fold change nothing.
  ed.Send(GTK_JARNEL_MSG_SETFOLDLEVEL, 5, base | header);
  ed.Send(GTK_JARNEL_MSG_TOGGLEFOLD, 5);
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_GETFOLDEXPANDED, 5), 1);
  ed.Send(GTK_JARNEL_MSG_TOGGLEFOLD, W(-1));
  EXPECT_EQ(Visible(), "vvv-vv");
}

TEST_F(Folding, EnsureVisibleOpensEveryFoldAroundTheLine) {
  ed.Send(GTK_JARNEL_MSG_TOGGLEFOLD, 2);
  ed.Send(GTK_JARNEL_MSG_TOGGLEFOLD, 0);
  EXPECT_EQ(Visible(), "v----v");
  EXPECT_EQ(ed.Send(2618, 0), 0);
  ed.Settle();
  ed.Send(GTK_JARNEL_MSG_ENSUREVISIBLE, 3);
  EXPECT_EQ(Visible(), "vvvvvv");
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_GETFOLDEXPANDED, 0), 1);
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_GETFOLDEXPANDED, 2), 1);
  EXPECT_EQ(ed.Repainted(), Repaint::all);
}

TEST_F(Folding, ShowAndHideLines) {
  ed.Settle();
  // Line 0 is never hidden, but scroll bars and drawing are still updated.
  ed.Send(GTK_JARNEL_MSG_HIDELINES, 0, 2);
  EXPECT_EQ(Visible(), "vvvvvv");
  EXPECT_EQ(ed.Repainted(), Repaint::all);
  // Recorded by the host and not by the window, so it is looked up in the editor's own calls.
  EXPECT_FALSE(Starting(ed.calls, "ModifyScrollBars").empty());
  ed.Send(GTK_JARNEL_MSG_HIDELINES, 1, 2);
  EXPECT_EQ(Visible(), "v--vvv");
  EXPECT_EQ(ed.Send(2236), 0);
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_DOCLINEFROMVISIBLE, 1), 3);
  ed.Send(GTK_JARNEL_MSG_SHOWLINES, 2, 2);
  EXPECT_EQ(Visible(), "v-vvvv");
  ed.Send(GTK_JARNEL_MSG_SHOWLINES, 0, 5);
  EXPECT_EQ(ed.Send(2236), 1);

  ed.Settle();
  // Sets the flag of the header without touching its lines, unlike toggling the fold. The margins
  // are repainted for the changed fold marker, and setting the same value again repaints nothing.
  ed.Send(GTK_JARNEL_MSG_SETFOLDEXPANDED, 0, 0L);
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_GETFOLDEXPANDED, 0), 0);
  EXPECT_EQ(ed.Repainted(), Repaint::margins);
  ed.Settle();
  ed.Send(GTK_JARNEL_MSG_SETFOLDEXPANDED, 0, 0L);
  EXPECT_EQ(ed.Repainted(), Repaint::none);
  // Only the flag changed: every line is still shown.
  EXPECT_EQ(Visible(), "vvvvvv");
}

TEST(ViewMessages, EnsureVisibleWithPolicyScrollsTheLineIntoView) {
  // 10 lines fit into the 150-pixel view.
  ViewEditor ed;
  std::string text;
  for (int i = 0; i < 50; i++)
    text += "x\n";
  ed.SetText(text.c_str());
  ed.Send(GTK_JARNEL_MSG_ENSUREVISIBLE, 30);
  EXPECT_EQ(ed.TopLine(), 0);
  // Without slop the line lands a little above the centre: 30 - 10 / 2 + 1.
  ed.Send(GTK_JARNEL_MSG_ENSUREVISIBLEENFORCEPOLICY, 30);
  EXPECT_EQ(ed.TopLine(), 26);
  // A line already shown stays where it is.
  ed.Send(GTK_JARNEL_MSG_ENSUREVISIBLEENFORCEPOLICY, 33);
  EXPECT_EQ(ed.TopLine(), 26);
  ed.Send(GTK_JARNEL_MSG_ENSUREVISIBLEENFORCEPOLICY, 2);
  EXPECT_EQ(ed.TopLine(), 0);
}

TEST(ViewMessages, LinesOutsideTheDocumentChangeNothing) {
  struct Case {
    unsigned int message;
    long wParam;
    long lParam;
  };
  // Receives the output of the rows that read text or styles. It has to exist because those
  // messages may write a NUL even when the line does not exist.
  char buffer[8] = {};
  // Besides lines before and after the text, the rows cover a range with its end before its start
  // (2 to 1), a range that reaches past the last line, and an indicator position beyond the text.
  const Case cases[] = {
      {GTK_JARNEL_MSG_TOGGLEFOLD, 100, 0},
      {GTK_JARNEL_MSG_ENSUREVISIBLE, -3, 0},
      {GTK_JARNEL_MSG_ENSUREVISIBLEENFORCEPOLICY, 100, 0},
      {GTK_JARNEL_MSG_SETFOLDEXPANDED, 100, 0},
      {GTK_JARNEL_MSG_SETFOLDEXPANDED, -1, 0},
      {GTK_JARNEL_MSG_SHOWLINES, 2, 1},
      {GTK_JARNEL_MSG_HIDELINES, 1, 100},
      {GTK_JARNEL_MSG_HIDELINES, -2, 1},
      {GTK_JARNEL_MSG_SETFOLDLEVEL, -1, GTK_JARNEL_FOLD_LEVEL_BASE + 3},
      {GTK_JARNEL_MSG_SETFOLDLEVEL, 100, GTK_JARNEL_FOLD_LEVEL_BASE + 3},
      {GTK_JARNEL_MSG_MARKERADD, -1, 1},
      {GTK_JARNEL_MSG_MARKERADDSET, 100, 1},
      {GTK_JARNEL_MSG_MARGINSETTEXT, -1, reinterpret_cast<long>("x")},
      {GTK_JARNEL_MSG_MARGINSETSTYLES, -1, reinterpret_cast<long>("x")},
      {GTK_JARNEL_MSG_ANNOTATIONSETTEXT, 100, reinterpret_cast<long>("x\ny")},
      {GTK_JARNEL_MSG_ANNOTATIONSETSTYLE, -1, 3},
      {GTK_JARNEL_MSG_MARGINGETTEXT, 100, reinterpret_cast<long>(buffer)},
      {GTK_JARNEL_MSG_ANNOTATIONGETSTYLES, -1, reinterpret_cast<long>(buffer)},
      {GTK_JARNEL_MSG_INDICATORVALUEAT, 40, 3},
      {GTK_JARNEL_MSG_INDICATORSTART, 3, 1000},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.message) + " " + std::to_string(c.wParam));
    ViewEditor ed;
    ed.SetText("a\nb\nc");
    // Makes annotations take up room. If one were wrongly attached to some line, the display line
    // numbers checked below would shift.
    ed.Send(GTK_JARNEL_MSG_ANNOTATIONSETVISIBLE, GTK_JARNEL_ANNOTATION_VISIBLE_STANDARD);
    ed.Send(c.message, W(c.wParam), c.lParam);
    EXPECT_EQ(ed.Text(), "a\nb\nc");
    for (int line = 0; line < 3; line++) {
      EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_GETLINEVISIBLE, W(line)), 1);
      // Display lines equal document lines as long as nothing is hidden and no annotation adds a
      // line. This one check therefore covers folding, hiding and annotations.
      EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_VISIBLEFROMDOCLINE, W(line)), line);
      EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_MARKERGET, W(line)), 0);
      EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_GETFOLDLEVEL, W(line)), GTK_JARNEL_FOLD_LEVEL_BASE);
    }
  }
}

TEST(ViewMessages, EnsureVisibleFollowsTheVisiblePolicy) {
  struct Case {
    const char *name;
    int policy;
    // The number of lines kept between the target line and the edge of the view. It matters with
    // the slop flag; the strict row without that flag leaves it 0.
    int slop;
    int topBefore;
    int line;
    // Below the view, the line lands slop lines above the bottom: 30 - 10 + 1 + 2 = 23. Above it,
    // it lands slop lines under the top: 15 - 2 = 13. Strict applies this to lines that are
    // already shown but too near an edge: 21 - 2 = 19 and 28 - 10 + 1 + 2 = 21. Strict without
    // slop centres: 25 - 10 / 2 + 1 = 21. Results below zero, such as 3 - 5, become 0.
    int topAfter;
  };
  // 10 lines fit into the view.
  const Case cases[] = {
      {"slop: below the view", GTK_JARNEL_CARET_POLICY_SLOP, 2, 0, 30, 23},
      {"slop: above the view", GTK_JARNEL_CARET_POLICY_SLOP, 2, 20, 15, 13},
      {"slop: inside the slop is left alone", GTK_JARNEL_CARET_POLICY_SLOP, 2, 20, 21, 20},
      {"strict slop: inside the top slop", GTK_JARNEL_CARET_POLICY_SLOP | GTK_JARNEL_CARET_POLICY_STRICT, 2, 20, 21,
       19},
      {"strict slop: inside the bottom slop", GTK_JARNEL_CARET_POLICY_SLOP | GTK_JARNEL_CARET_POLICY_STRICT, 2, 20, 28,
       21},
      {"strict slop: well inside", GTK_JARNEL_CARET_POLICY_SLOP | GTK_JARNEL_CARET_POLICY_STRICT, 2, 20, 25, 20},
      {"strict without slop recentres", GTK_JARNEL_CARET_POLICY_STRICT, 0, 20, 25, 21},
      {"clamped at the top", GTK_JARNEL_CARET_POLICY_SLOP, 5, 20, 3, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ViewEditor ed;
    std::string text;
    for (int i = 0; i < 50; i++)
      text += "x\n";
    ed.SetText(text.c_str());
    ed.Scroll(c.topBefore);
    // Checks the starting point first, because a view that did not scroll would make the final top
    // line meaningless.
    ASSERT_EQ(ed.TopLine(), c.topBefore);
    ed.SetVisiblePolicy(c.policy, c.slop);
    ed.Send(GTK_JARNEL_MSG_ENSUREVISIBLEENFORCEPOLICY, W(c.line));
    EXPECT_EQ(ed.TopLine(), c.topAfter);
  }
}

TEST(ViewMessages, PixmapMarkersTakeTheImagesHeight) {
  ViewEditor ed;
  // The header line gives 2 columns, 20 rows, 1 colour and 1 character for each pixel. The 20
  // strings of two dots are the rows, so their number has to match the header.
  const char *xpm = "/* XPM */\n"
                    "static const char *x[] = {\n"
                    "\"2 20 1 1\",\n"
                    "\". c #FF0000\",\n"
                    "\"..\",\"..\",\"..\",\"..\",\"..\",\"..\",\"..\",\"..\",\"..\",\"..\",\n"
                    "\"..\",\"..\",\"..\",\"..\",\"..\",\"..\",\"..\",\"..\",\"..\",\"..\"};\n";
  ed.Send(GTK_JARNEL_MSG_MARKERDEFINEPIXMAP, 4, xpm);
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_MARKERSYMBOLDEFINED, 4), LineMarker::symbolPixmap);
  EXPECT_EQ(ed.View().largestMarkerHeight, 20);
  // Another symbol drops the image's height again.
  ed.Send(GTK_JARNEL_MSG_MARKERDEFINE, 4, GTK_JARNEL_MARKER_SYMBOL_CIRCLE);
  // Only markers drawn from an image count towards this height, so after the change to a circle it
  // is back at 0.
  EXPECT_EQ(ed.View().largestMarkerHeight, 0);
  // With a marker taller than a line, a line's margin repaint reaches into
  // the lines around it: (20 - 15 + 1) / 2 = 3 pixels above and below.
  ed.Send(GTK_JARNEL_MSG_MARKERDEFINEPIXMAP, 4, xpm);
  ed.SetText("a\nb\nc");
  ShowFoldMargin(ed);
  // Defining the marker again invalidates the view as well. Those calls have to be gone before the
  // single rectangle is compared.
  ed.Settle();
  ed.MarginRedraw(1, false);
  EXPECT_EQ(ed.window.calls, (Calls{"InvalidateRectangle 0 12 33 33"}));
}

// ---- Lines joined ----

TEST(ViewMessages, LinesJoinJoinsTheTargetInOneUndoStep) {
  struct Case {
    const char *text;
    int start;
    int end;
    const char *joined;
  };
  // Every line end becomes one space, unless the text before it already ends in one: "a \nb" gives
  // "a b", and the empty line in "a\nb\n\nc" adds no second space. CR LF counts as a single line
  // end.
  const Case cases[] = {
      {"a\nb\nc", 0, 5, "a b c"},     {"a\nb\n\nc", 0, 6, "a b c"}, {"a \nb", 0, 4, "a b"},
      {"a\r\nb\r\nc", 0, 7, "a b c"}, {"a\nb\nc", 0, 3, "a b\nc"}, // only the line ends inside the target
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    ViewEditor ed;
    ed.SetText(c.text);
    // The target is given in positions of the text before joining, so the CR LF row needs 7 for
    // its five visible characters and line ends.
    ed.SetTarget(c.start, c.end);
    ed.Send(GTK_JARNEL_MSG_LINESJOIN);
    EXPECT_EQ(ed.Text(), c.joined);
    // One undo has to restore the whole text, so all the removals and inserted spaces must belong
    // to a single step, however many lines were joined.
    ed.Send(msgUndo);
    EXPECT_EQ(ed.Text(), c.text);
  }
  ViewEditor ed;
  ed.SetText("ab\ncd\nef");
  ed.SetTarget(0, 8);
  ed.Send(GTK_JARNEL_MSG_LINESJOIN);
  // Each of the two line ends was replaced by one space, so the text keeps its 8 characters and
  // the target still ends at 8.
  EXPECT_EQ(ed.Target(true), 8);
  // Read-only text is left alone.
  ed.SetText("ab\ncd");
  // The text is set before the document becomes read-only, so that there is something to join. The
  // target covers the line end, and the message still must not change it.
  ed.Send(msgSetReadOnly, 1);
  ed.SetTarget(0, 5);
  ed.Send(GTK_JARNEL_MSG_LINESJOIN);
  EXPECT_EQ(ed.Text(), "ab\ncd");
}

// ---- Indicator values on text ----

TEST(ViewMessages, IndicatorValuesOnText) {
  ViewEditor ed;
  ed.SetText("0123456789");
  ed.Send(GTK_JARNEL_MSG_SETINDICATORCURRENT, 3);
  ed.Send(GTK_JARNEL_MSG_SETINDICATORVALUE, 7);
  // Start 2 and length 5 cover positions 2 to 6. Position 7 is the first one outside, which is
  // also what the end message reports.
  ed.Send(GTK_JARNEL_MSG_INDICATORFILLRANGE, 2, 5);
  // The value query takes the indicator in wParam and the position in lParam, the other way round
  // from the fill, where wParam is the start.
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_INDICATORVALUEAT, 3, 1), 0);
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_INDICATORVALUEAT, 3, 2), 7);
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_INDICATORVALUEAT, 3, 6), 7);
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_INDICATORVALUEAT, 3, 7), 0);
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_INDICATORSTART, 3, 4), 2);
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_INDICATOREND, 3, 4), 7);
  // Position 0 lies outside the filled range. Stretches without a value are runs as well, and this
  // one ends where the fill begins, at 2.
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_INDICATOREND, 3, 0L), 2);

  ed.Send(GTK_JARNEL_MSG_SETINDICATORCURRENT, 5);
  ed.Send(GTK_JARNEL_MSG_INDICATORFILLRANGE, 4, 1);
  // One bit for each indicator that has a value at the position: indicators 3 and 5 give 8 + 32 =
  // 40. Position 3 lies outside the second fill and has just the first bit.
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_INDICATORALLONFOR, 4), (1 << 3) | (1 << 5));
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_INDICATORALLONFOR, 3), 1 << 3);

  // Clearing sets 0 over the range and keeps the current value.
  ed.Send(GTK_JARNEL_MSG_SETINDICATORCURRENT, 3);
  ed.Send(GTK_JARNEL_MSG_SETINDICATORVALUE, 9);
  // Clears positions 3 and 4, which splits the old run in two. Positions 2 and 5 on either side
  // keep the 7, although the current value is now 9.
  ed.Send(GTK_JARNEL_MSG_INDICATORCLEARRANGE, 3, 2);
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_GETINDICATORVALUE), 9);
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_INDICATORVALUEAT, 3, 2), 7);
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_INDICATORVALUEAT, 3, 3), 0);
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_INDICATORVALUEAT, 3, 4), 0);
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_INDICATORVALUEAT, 3, 5), 7);

  // A range reaching past the text is cut at its end.
  ed.Send(GTK_JARNEL_MSG_INDICATORFILLRANGE, 8, 1000);
  // The fill from 8 on reached the last character at 9, and the run ends at 10, the length of the
  // text.
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_INDICATORVALUEAT, 3, 9), 9);
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_INDICATOREND, 3, 9), 10);
  // A range that starts before the text is cut at the front. From -5, a length of 6 covers -5 to
  // 0, so position 0 alone gets the value.
  ed.Send(GTK_JARNEL_MSG_INDICATORFILLRANGE, W(-5), 6);
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_INDICATORVALUEAT, 3, 0L), 9);
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_INDICATORVALUEAT, 3, 1), 0);
  // Starts behind the 10 characters, so nothing of it is left after cutting.
  ed.Send(GTK_JARNEL_MSG_INDICATORFILLRANGE, 20, 5);
  // A negative length does nothing. Read backwards from 4 it would cover position 2, which the
  // next line shows still has its value.
  ed.Send(GTK_JARNEL_MSG_INDICATORCLEARRANGE, 4, -3);
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_INDICATORVALUEAT, 3, 2), 7);
  // Text typed later is covered like any other.
  ed.Send(msgGotoPos, 10);
  ed.Type("ab");
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_INDICATORVALUEAT, 3, 11), 0);
}

// ---- Key map ----

TEST(ViewMessages, KeyAssignments) {
  ViewEditor ed;
  ed.SetText("abc");
  // Key 'A' in the low word, ctrl (2) in the high word.
  ed.Send(GTK_JARNEL_MSG_ASSIGNCMDKEY, 0x41 | (GTK_JARNEL_KEY_MOD_CTRL << 16), msgSelectAll);
  bool consumed = false;
  // The arguments after the key are shift, ctrl and alt, so this is ctrl with A. The flag starts
  // as false, which means the true below was written by the key handling.
  ed.Key(0x41, false, true, false, &consumed);
  EXPECT_TRUE(consumed);
  EXPECT_EQ(ed.Send(msgGetSelectionStart), 0);
  EXPECT_EQ(ed.Send(msgGetSelectionEnd), 3);

  // A cleared key is still taken but does nothing.
  ed.Send(msgGotoPos, 1);
  // Clears this one combination, given in the same packed form as for the assignment: key in the
  // low word, modifier in the high word.
  ed.Send(GTK_JARNEL_MSG_CLEARCMDKEY, 0x41 | (GTK_JARNEL_KEY_MOD_CTRL << 16));
  consumed = false;
  ed.Key(0x41, false, true, false, &consumed);
  EXPECT_TRUE(consumed);
  // The caret was put at 1 before the key. Start and end both still at 1 show that the old command
  // no longer runs.
  EXPECT_EQ(ed.Send(msgGetSelectionStart), 1);
  EXPECT_EQ(ed.Send(msgGetSelectionEnd), 1);
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_NULL), 0);
  EXPECT_FALSE(Has(ed.calls, "DefWndProc 2172"));

  // After clearing every key even the arrow keys are left to the host.
  ed.Send(GTK_JARNEL_MSG_CLEARALLCMDKEYS);
  // Starts as true this time, because the check expects false and would otherwise pass even if the
  // flag were left alone.
  consumed = true;
  ed.Key(JARNEL_KEY_RIGHT, false, false, false, &consumed);
  EXPECT_FALSE(consumed);
  EXPECT_EQ(ed.Send(msgGetCurrentPos), 1);
}

TEST(ViewMessages, NegativePositionCacheSizeIsIgnored) {
  ViewEditor ed;
  // A known size is stored first. If the negative one were taken or turned into 0, the value read
  // back would no longer be 64.
  ed.Send(GTK_JARNEL_MSG_SETPOSITIONCACHE, 64);
  ed.Send(GTK_JARNEL_MSG_SETPOSITIONCACHE, W(-1));
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_GETPOSITIONCACHE), 64);
}

} // namespace
