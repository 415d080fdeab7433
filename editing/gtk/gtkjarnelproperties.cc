// The properties and style properties of the wrapper widget.
#include "gtkjarnel.h"

#include "gtkjarnelprivate.h"

namespace {

enum {
  PROP_0,
  PROP_LENGTH,
  PROP_CURRENT_POS,
  PROP_ANCHOR,
  PROP_UNDO_COLLECTION,
  PROP_VIEW_WHITE_SPACE,
  PROP_END_STYLED,
  PROP_EOL_MODE,
  PROP_BUFFERED_DRAW,
  PROP_TAB_WIDTH,
  PROP_CODE_PAGE,
  PROP_USE_PALETTE,
  PROP_SEL_ALPHA,
  PROP_SEL_EOL_FILLED,
  PROP_CARET_FORE,
  PROP_CARET_PERIOD,
  PROP_WORD_CHARS,
  PROP_WHITESPACE_SIZE,
  PROP_STYLE_BITS,
  PROP_MAX_LINE_STATE,
  PROP_CARET_LINE_VISIBLE,
  PROP_CARET_LINE_BACK,
  PROP_INDENT,
  PROP_USE_TABS,
  PROP_H_SCROLL_BAR,
  PROP_INDENTATION_GUIDES,
  PROP_HIGHLIGHT_GUIDE,
  PROP_READ_ONLY,
  PROP_SELECTION_START,
  PROP_SELECTION_END,
  PROP_PRINT_MAGNIFICATION,
  PROP_PRINT_COLOUR_MODE,
  PROP_FIRST_VISIBLE_LINE,
  PROP_LINE_COUNT,
  PROP_MARGIN_LEFT,
  PROP_MARGIN_RIGHT,
  PROP_MODIFY,
  PROP_TEXT,
  PROP_TEXT_LENGTH,
  PROP_DIRECT_FUNCTION,
  PROP_DIRECT_POINTER,
  PROP_OVERTYPE,
  PROP_CARET_WIDTH,
  PROP_TARGET_START,
  PROP_TARGET_END,
  PROP_SEARCH_FLAGS,
  PROP_FOLD_FLAGS,
  PROP_TAB_INDENTS,
  PROP_BACKSPACE_UNINDENTS,
  PROP_MOUSE_DWELL_TIME,
  PROP_WRAP_MODE,
  PROP_WRAP_VISUAL_FLAGS,
  PROP_WRAP_VISUAL_FLAGS_LOCATION,
  PROP_WRAP_START_INDENT,
  PROP_WRAP_INDENT_MODE,
  PROP_LAYOUT_CACHE,
  PROP_SCROLL_WIDTH,
  PROP_SCROLL_WIDTH_TRACKING,
  PROP_END_AT_LAST_LINE,
  PROP_VSCROLLBAR,
  PROP_TWO_PHASE_DRAW,
  PROP_FONT_QUALITY,
  PROP_MULTI_PASTE,
  PROP_VIEW_EOL,
  PROP_DOC_POINTER,
  PROP_MOD_EVENT_MASK,
  PROP_EDGE_COLUMN,
  PROP_EDGE_MODE,
  PROP_EDGE_COLOUR,
  PROP_ZOOM,
  PROP_FOCUS,
  PROP_STATUS,
  PROP_MOUSE_DOWN_CAPTURES,
  PROP_CURSOR,
  PROP_CONTROL_CHAR_SYMBOL,
  PROP_X_OFFSET,
  PROP_PRINT_WRAP_MODE,
  PROP_HOTSPOT_ACTIVE_FORE,
  PROP_HOTSPOT_ACTIVE_BACK,
  PROP_HOTSPOT_ACTIVE_UNDERLINE,
  PROP_HOTSPOT_SINGLE_LINE,
  PROP_SELECTION_MODE,
  PROP_WHITESPACE_CHARS,
  PROP_CARET_STICKY,
  PROP_PASTE_CONVERT_ENDINGS,
  PROP_CARET_LINE_BACK_ALPHA,
  PROP_CARET_STYLE,
  PROP_INDICATOR_CURRENT,
  PROP_INDICATOR_VALUE,
  PROP_POSITION_CACHE,
  PROP_CHARACTER_POINTER,
  PROP_KEYS_UNICODE,
  PROP_EXTRA_ASCENT,
  PROP_EXTRA_DESCENT,
  PROP_MULTIPLE_SELECTION,
  PROP_ADDITIONAL_SELECTION_TYPING,
  PROP_ADDITIONAL_CARETS_BLINK,
  PROP_ADDITIONAL_CARETS_VISIBLE,
  PROP_SELECTIONS,
  PROP_MAIN_SELECTION,
  PROP_RECTANGULAR_SELECTION_CARET,
  PROP_RECTANGULAR_SELECTION_ANCHOR,
  PROP_RECTANGULAR_SELECTION_CARET_VIRTUAL_SPACE,
  PROP_RECTANGULAR_SELECTION_ANCHOR_VIRTUAL_SPACE,
  PROP_VIRTUAL_SPACE_OPTIONS,
  PROP_RECTANGULAR_SELECTION_MODIFIER,
  PROP_ADDITIONAL_SEL_FORE,
  PROP_ADDITIONAL_SEL_BACK,
  PROP_ADDITIONAL_SEL_ALPHA,
  PROP_ADDITIONAL_CARET_FORE,
  PROP_LEXER,
  PROP_LEXER_LANGUAGE,
  PROP_STYLE_BITS_NEEDED,
  PROP_CASE_SENSITIVE_BEHAVIOUR,
  PROP_LINE_NUMBERS_VISIBLE,
  PROP_FOLDING_ENABLED,
  PROP_FOLD_STYLE,
  PROP_FONT,
};

}  // namespace

extern "C" {

void _gtk_jarnel_class_install_properties(GtkJarnelClass *klass) {
  GObjectClass *object_class = G_OBJECT_CLASS(klass);
  g_object_class_install_property(object_class, PROP_LENGTH,
                                  g_param_spec_int("length", "Length", "Get the length property", G_MININT, G_MAXINT, 0, G_PARAM_READABLE));
  g_object_class_install_property(object_class, PROP_CURRENT_POS,
                                  g_param_spec_int("current-pos", "Current pos", "Get/set the current-pos property", G_MININT, G_MAXINT, 0, G_PARAM_READWRITE));
  g_object_class_install_property(object_class, PROP_ANCHOR,
                                  g_param_spec_int("anchor", "Anchor", "Get/set the anchor property", G_MININT, G_MAXINT, 0, G_PARAM_READWRITE));
  g_object_class_install_property(object_class, PROP_UNDO_COLLECTION,
                                  g_param_spec_boolean("undo-collection", "Undo collection", "Get/set the undo-collection property", TRUE, G_PARAM_READWRITE));
  g_object_class_install_property(object_class, PROP_VIEW_WHITE_SPACE,
                                  g_param_spec_int("view-white-space", "View white space", "Get/set the view-white-space property", G_MININT, G_MAXINT, 0, G_PARAM_READWRITE));
  g_object_class_install_property(object_class, PROP_END_STYLED,
                                  g_param_spec_int("end-styled", "End styled", "Get the end-styled property", G_MININT, G_MAXINT, 0, G_PARAM_READABLE));
  g_object_class_install_property(object_class, PROP_EOL_MODE,
                                  g_param_spec_int("eol-mode", "Eol mode", "Get/set the eol-mode property", G_MININT, G_MAXINT, 2, G_PARAM_READWRITE));
  g_object_class_install_property(object_class, PROP_BUFFERED_DRAW,
                                  g_param_spec_boolean("buffered-draw", "Buffered draw", "Get/set the buffered-draw property", TRUE, G_PARAM_READWRITE));
  g_object_class_install_property(object_class, PROP_TAB_WIDTH,
                                  g_param_spec_int("tab-width", "Tab width", "Get/set the tab-width property", G_MININT, G_MAXINT, 8, G_PARAM_READWRITE));
  g_object_class_install_property(object_class, PROP_SEL_ALPHA,
                                  g_param_spec_int("sel-alpha", "Sel alpha", "Get/set the sel-alpha property", G_MININT, G_MAXINT, 256, G_PARAM_READWRITE));
  g_object_class_install_property(object_class, PROP_SEL_EOL_FILLED,
                                  g_param_spec_boolean("sel-eol-filled", "Sel eol filled", "Get/set the sel-eol-filled property", FALSE, G_PARAM_READWRITE));
  g_object_class_install_property(object_class, PROP_CARET_PERIOD,
                                  g_param_spec_int("caret-period", "Caret period", "Get/set the caret-period property", G_MININT, G_MAXINT, 685, G_PARAM_READWRITE));
  g_object_class_install_property(object_class, PROP_WHITESPACE_SIZE,
                                  g_param_spec_int("whitespace-size", "Whitespace size", "Get/set the whitespace-size property", G_MININT, G_MAXINT, 1, G_PARAM_READWRITE));
  g_object_class_install_property(object_class, PROP_STYLE_BITS,
                                  g_param_spec_int("style-bits", "Style bits", "Get/set the style-bits property", G_MININT, G_MAXINT, 5, G_PARAM_READWRITE));
  g_object_class_install_property(object_class, PROP_MAX_LINE_STATE,
                                  g_param_spec_int("max-line-state", "Max line state", "Get the max-line-state property", G_MININT, G_MAXINT, 0, G_PARAM_READABLE));
  g_object_class_install_property(object_class, PROP_CARET_LINE_VISIBLE,
                                  g_param_spec_boolean("caret-line-visible", "Caret line visible", "Get/set the caret-line-visible property", FALSE, G_PARAM_READWRITE));
  g_object_class_install_property(object_class, PROP_CARET_LINE_BACK,
                                  g_param_spec_int("caret-line-back", "Caret line back", "Get/set the caret-line-back property", G_MININT, G_MAXINT, 65535, G_PARAM_READWRITE));
  g_object_class_install_property(object_class, PROP_INDENT,
                                  g_param_spec_int("indent", "Indent", "Get/set the indent property", G_MININT, G_MAXINT, 0, G_PARAM_READWRITE));
  g_object_class_install_property(object_class, PROP_USE_TABS,
                                  g_param_spec_boolean("use-tabs", "Use tabs", "Get/set the use-tabs property", TRUE, G_PARAM_READWRITE));
  g_object_class_install_property(object_class, PROP_H_SCROLL_BAR,
                                  g_param_spec_boolean("h-scroll-bar", "H scroll bar", "Get/set the h-scroll-bar property", TRUE, G_PARAM_READWRITE));
  g_object_class_install_property(object_class, PROP_INDENTATION_GUIDES,
                                  g_param_spec_int("indentation-guides", "Indentation guides", "Get/set the indentation-guides property", G_MININT, G_MAXINT, 0, G_PARAM_READWRITE));
  g_object_class_install_property(object_class, PROP_HIGHLIGHT_GUIDE,
                                  g_param_spec_int("highlight-guide", "Highlight guide", "Get/set the highlight-guide property", G_MININT, G_MAXINT, 0, G_PARAM_READWRITE));
  g_object_class_install_property(object_class, PROP_CODE_PAGE,
                                  g_param_spec_int("code-page", "Code page", "Get/set the code-page property", G_MININT, G_MAXINT, 0, G_PARAM_READWRITE));
  g_object_class_install_property(object_class, PROP_CARET_FORE,
                                  g_param_spec_int("caret-fore", "Caret fore", "Get/set the caret-fore property", G_MININT, G_MAXINT, 0, G_PARAM_READWRITE));
  g_object_class_install_property(object_class, PROP_USE_PALETTE,
                                  g_param_spec_boolean("use-palette", "Use palette", "Get/set the use-palette property", FALSE, G_PARAM_READWRITE));
  g_object_class_install_property(object_class, PROP_READ_ONLY,
                                  g_param_spec_boolean("read-only", "Read only", "Get/set the read-only property", FALSE, G_PARAM_READWRITE));
  g_object_class_install_property(object_class, PROP_SELECTION_START,
                                  g_param_spec_int("selection-start", "Selection start", "Get/set the selection-start property", G_MININT, G_MAXINT, 0, G_PARAM_READWRITE));
  g_object_class_install_property(object_class, PROP_SELECTION_END,
                                  g_param_spec_int("selection-end", "Selection end", "Get/set the selection-end property", G_MININT, G_MAXINT, 0, G_PARAM_READWRITE));
  g_object_class_install_property(object_class, PROP_PRINT_MAGNIFICATION,
                                  g_param_spec_int("print-magnification", "Print magnification", "Get/set the print-magnification property", G_MININT, G_MAXINT, 0, G_PARAM_READWRITE));
  g_object_class_install_property(object_class, PROP_PRINT_COLOUR_MODE,
                                  g_param_spec_int("print-colour-mode", "Print colour mode", "Get/set the print-colour-mode property", G_MININT, G_MAXINT, 0, G_PARAM_READWRITE));
  g_object_class_install_property(object_class, PROP_FIRST_VISIBLE_LINE,
                                  g_param_spec_int("first-visible-line", "First visible line", "Get/set the first-visible-line property", G_MININT, G_MAXINT, 0, G_PARAM_READWRITE));
  g_object_class_install_property(object_class, PROP_LINE_COUNT,
                                  g_param_spec_int("line-count", "Line count", "Get the line-count property", G_MININT, G_MAXINT, 0, G_PARAM_READABLE));
  g_object_class_install_property(object_class, PROP_MARGIN_LEFT,
                                  g_param_spec_int("margin-left", "Margin left", "Get/set the margin-left property", G_MININT, G_MAXINT, 1, G_PARAM_READWRITE));
  g_object_class_install_property(object_class, PROP_MARGIN_RIGHT,
                                  g_param_spec_int("margin-right", "Margin right", "Get/set the margin-right property", G_MININT, G_MAXINT, 1, G_PARAM_READWRITE));
  g_object_class_install_property(object_class, PROP_MODIFY,
                                  g_param_spec_boolean("modify", "Modify", "Get the modify property", FALSE, G_PARAM_READABLE));
  g_object_class_install_property(object_class, PROP_TEXT_LENGTH,
                                  g_param_spec_int("text-length", "Text length", "Get the text-length property", G_MININT, G_MAXINT, 0, G_PARAM_READABLE));
  g_object_class_install_property(object_class, PROP_DIRECT_FUNCTION,
                                  g_param_spec_int("direct-function", "Direct function", "Get the direct-function property", G_MININT, G_MAXINT, 0, G_PARAM_READABLE));
  g_object_class_install_property(object_class, PROP_DIRECT_POINTER,
                                  g_param_spec_int("direct-pointer", "Direct pointer", "Get the direct-pointer property", G_MININT, G_MAXINT, 0, G_PARAM_READABLE));
  g_object_class_install_property(object_class, PROP_OVERTYPE,
                                  g_param_spec_boolean("overtype", "Overtype", "Get/set the overtype property", FALSE, G_PARAM_READWRITE));
  g_object_class_install_property(object_class, PROP_CARET_WIDTH,
                                  g_param_spec_int("caret-width", "Caret width", "Get/set the caret-width property", G_MININT, G_MAXINT, 1, G_PARAM_READWRITE));
  g_object_class_install_property(object_class, PROP_TARGET_START,
                                  g_param_spec_int("target-start", "Target start", "Get/set the target-start property", G_MININT, G_MAXINT, 0, G_PARAM_READWRITE));
  g_object_class_install_property(object_class, PROP_TARGET_END,
                                  g_param_spec_int("target-end", "Target end", "Get/set the target-end property", G_MININT, G_MAXINT, 0, G_PARAM_READWRITE));
  g_object_class_install_property(object_class, PROP_SEARCH_FLAGS,
                                  g_param_spec_int("search-flags", "Search flags", "Get/set the search-flags property", G_MININT, G_MAXINT, 0, G_PARAM_READWRITE));
  g_object_class_install_property(object_class, PROP_TAB_INDENTS,
                                  g_param_spec_boolean("tab-indents", "Tab indents", "Get/set the tab-indents property", TRUE, G_PARAM_READWRITE));
  g_object_class_install_property(object_class, PROP_BACKSPACE_UNINDENTS,
                                  g_param_spec_boolean("backspace-unindents", "Backspace unindents", "Get/set the backspace-unindents property", FALSE, G_PARAM_READWRITE));
  g_object_class_install_property(object_class, PROP_MOUSE_DWELL_TIME,
                                  g_param_spec_int("mouse-dwell-time", "Mouse dwell time", "Get/set the mouse-dwell-time property", G_MININT, G_MAXINT, 10000000, G_PARAM_READWRITE));
  g_object_class_install_property(object_class, PROP_WRAP_MODE,
                                  g_param_spec_int("wrap-mode", "Wrap mode", "Get/set the wrap-mode property", G_MININT, G_MAXINT, 0, G_PARAM_READWRITE));
  g_object_class_install_property(object_class, PROP_WRAP_VISUAL_FLAGS,
                                  g_param_spec_int("wrap-visual-flags", "Wrap visual flags", "Get/set the wrap-visual-flags property", G_MININT, G_MAXINT, 0, G_PARAM_READWRITE));
  g_object_class_install_property(object_class, PROP_WRAP_VISUAL_FLAGS_LOCATION,
                                  g_param_spec_int("wrap-visual-flags-location", "Wrap visual flags location", "Get/set the wrap-visual-flags-location property", G_MININT, G_MAXINT, 0, G_PARAM_READWRITE));
  g_object_class_install_property(object_class, PROP_WRAP_START_INDENT,
                                  g_param_spec_int("wrap-start-indent", "Wrap start indent", "Get/set the wrap-start-indent property", G_MININT, G_MAXINT, 0, G_PARAM_READWRITE));
  g_object_class_install_property(object_class, PROP_WRAP_INDENT_MODE,
                                  g_param_spec_int("wrap-indent-mode", "Wrap indent mode", "Get/set the wrap-indent-mode property", G_MININT, G_MAXINT, 0, G_PARAM_READWRITE));
  g_object_class_install_property(object_class, PROP_LAYOUT_CACHE,
                                  g_param_spec_int("layout-cache", "Layout cache", "Get/set the layout-cache property", G_MININT, G_MAXINT, 1, G_PARAM_READWRITE));
  g_object_class_install_property(object_class, PROP_SCROLL_WIDTH,
                                  g_param_spec_int("scroll-width", "Scroll width", "Get/set the scroll-width property", G_MININT, G_MAXINT, 2000, G_PARAM_READWRITE));
  g_object_class_install_property(object_class, PROP_SCROLL_WIDTH_TRACKING,
                                  g_param_spec_boolean("scroll-width-tracking", "Scroll width tracking", "Get/set the scroll-width-tracking property", FALSE, G_PARAM_READWRITE));
  g_object_class_install_property(object_class, PROP_END_AT_LAST_LINE,
                                  g_param_spec_boolean("end-at-last-line", "End at last line", "Get/set the end-at-last-line property", TRUE, G_PARAM_READWRITE));
  g_object_class_install_property(object_class, PROP_VSCROLLBAR,
                                  g_param_spec_boolean("vscrollbar", "Vscrollbar", "Get/set the vscrollbar property", TRUE, G_PARAM_READWRITE));
  g_object_class_install_property(object_class, PROP_TWO_PHASE_DRAW,
                                  g_param_spec_boolean("two-phase-draw", "Two phase draw", "Get/set the two-phase-draw property", TRUE, G_PARAM_READWRITE));
  g_object_class_install_property(object_class, PROP_FONT_QUALITY,
                                  g_param_spec_int("font-quality", "Font quality", "Get/set the font-quality property", G_MININT, G_MAXINT, 0, G_PARAM_READWRITE));
  g_object_class_install_property(object_class, PROP_MULTI_PASTE,
                                  g_param_spec_int("multi-paste", "Multi paste", "Get/set the multi-paste property", G_MININT, G_MAXINT, 0, G_PARAM_READWRITE));
  g_object_class_install_property(object_class, PROP_VIEW_EOL,
                                  g_param_spec_boolean("view-eol", "View eol", "Get/set the view-eol property", FALSE, G_PARAM_READWRITE));
  g_object_class_install_property(object_class, PROP_DOC_POINTER,
                                  g_param_spec_int("doc-pointer", "Doc pointer", "Get/set the doc-pointer property", G_MININT, G_MAXINT, 0, G_PARAM_READWRITE));
  g_object_class_install_property(object_class, PROP_EDGE_COLUMN,
                                  g_param_spec_int("edge-column", "Edge column", "Get/set the edge-column property", G_MININT, G_MAXINT, 0, G_PARAM_READWRITE));
  g_object_class_install_property(object_class, PROP_EDGE_MODE,
                                  g_param_spec_int("edge-mode", "Edge mode", "Get/set the edge-mode property", G_MININT, G_MAXINT, 0, G_PARAM_READWRITE));
  g_object_class_install_property(object_class, PROP_EDGE_COLOUR,
                                  g_param_spec_int("edge-colour", "Edge colour", "Get/set the edge-colour property", G_MININT, G_MAXINT, 0, G_PARAM_READWRITE));
  g_object_class_install_property(object_class, PROP_ZOOM,
                                  g_param_spec_int("zoom", "Zoom", "Get/set the zoom property", G_MININT, G_MAXINT, 0, G_PARAM_READWRITE));
  g_object_class_install_property(object_class, PROP_MOD_EVENT_MASK,
                                  g_param_spec_int("mod-event-mask", "Mod event mask", "Get/set the mod-event-mask property", G_MININT, G_MAXINT, 1048575, G_PARAM_READWRITE));
  g_object_class_install_property(object_class, PROP_FOCUS,
                                  g_param_spec_boolean("focus", "Focus", "Get/set the focus property", FALSE, G_PARAM_READWRITE));
  g_object_class_install_property(object_class, PROP_STATUS,
                                  g_param_spec_int("status", "Status", "Get/set the status property", G_MININT, G_MAXINT, 0, G_PARAM_READWRITE));
  g_object_class_install_property(object_class, PROP_MOUSE_DOWN_CAPTURES,
                                  g_param_spec_boolean("mouse-down-captures", "Mouse down captures", "Get/set the mouse-down-captures property", TRUE, G_PARAM_READWRITE));
  g_object_class_install_property(object_class, PROP_CURSOR,
                                  g_param_spec_int("cursor", "Cursor", "Get/set the cursor property", G_MININT, G_MAXINT, -1, G_PARAM_READWRITE));
  g_object_class_install_property(object_class, PROP_CONTROL_CHAR_SYMBOL,
                                  g_param_spec_int("control-char-symbol", "Control char symbol", "Get/set the control-char-symbol property", G_MININT, G_MAXINT, 0, G_PARAM_READWRITE));
  g_object_class_install_property(object_class, PROP_X_OFFSET,
                                  g_param_spec_int("x-offset", "X offset", "Get/set the x-offset property", G_MININT, G_MAXINT, 0, G_PARAM_READWRITE));
  g_object_class_install_property(object_class, PROP_PRINT_WRAP_MODE,
                                  g_param_spec_int("print-wrap-mode", "Print wrap mode", "Get/set the print-wrap-mode property", G_MININT, G_MAXINT, 1, G_PARAM_READWRITE));
  g_object_class_install_property(object_class, PROP_HOTSPOT_ACTIVE_FORE,
                                  g_param_spec_int("hotspot-active-fore", "Hotspot active fore", "Get the hotspot-active-fore property", G_MININT, G_MAXINT, 0, G_PARAM_READABLE));
  g_object_class_install_property(object_class, PROP_HOTSPOT_ACTIVE_BACK,
                                  g_param_spec_int("hotspot-active-back", "Hotspot active back", "Get the hotspot-active-back property", G_MININT, G_MAXINT, 0, G_PARAM_READABLE));
  g_object_class_install_property(object_class, PROP_HOTSPOT_ACTIVE_UNDERLINE,
                                  g_param_spec_boolean("hotspot-active-underline", "Hotspot active underline", "Get/set the hotspot-active-underline property", TRUE, G_PARAM_READWRITE));
  g_object_class_install_property(object_class, PROP_HOTSPOT_SINGLE_LINE,
                                  g_param_spec_boolean("hotspot-single-line", "Hotspot single line", "Get/set the hotspot-single-line property", TRUE, G_PARAM_READWRITE));
  g_object_class_install_property(object_class, PROP_SELECTION_MODE,
                                  g_param_spec_int("selection-mode", "Selection mode", "Get/set the selection-mode property", G_MININT, G_MAXINT, 0, G_PARAM_READWRITE));
  g_object_class_install_property(object_class, PROP_CARET_STICKY,
                                  g_param_spec_int("caret-sticky", "Caret sticky", "Get/set the caret-sticky property", G_MININT, G_MAXINT, 0, G_PARAM_READWRITE));
  g_object_class_install_property(object_class, PROP_PASTE_CONVERT_ENDINGS,
                                  g_param_spec_boolean("paste-convert-endings", "Paste convert endings", "Get/set the paste-convert-endings property", TRUE, G_PARAM_READWRITE));
  g_object_class_install_property(object_class, PROP_CARET_LINE_BACK_ALPHA,
                                  g_param_spec_int("caret-line-back-alpha", "Caret line back alpha", "Get/set the caret-line-back-alpha property", G_MININT, G_MAXINT, 256, G_PARAM_READWRITE));
  g_object_class_install_property(object_class, PROP_CARET_STYLE,
                                  g_param_spec_int("caret-style", "Caret style", "Get/set the caret-style property", G_MININT, G_MAXINT, 1, G_PARAM_READWRITE));
  g_object_class_install_property(object_class, PROP_INDICATOR_CURRENT,
                                  g_param_spec_int("indicator-current", "Indicator current", "Get/set the indicator-current property", G_MININT, G_MAXINT, 0, G_PARAM_READWRITE));
  g_object_class_install_property(object_class, PROP_INDICATOR_VALUE,
                                  g_param_spec_int("indicator-value", "Indicator value", "Get/set the indicator-value property", G_MININT, G_MAXINT, 1, G_PARAM_READWRITE));
  g_object_class_install_property(object_class, PROP_POSITION_CACHE,
                                  g_param_spec_int("position-cache", "Position cache", "Get/set the position-cache property", G_MININT, G_MAXINT, 1024, G_PARAM_READWRITE));
  g_object_class_install_property(object_class, PROP_CHARACTER_POINTER,
                                  g_param_spec_int("character-pointer", "Character pointer", "Get the character-pointer property", G_MININT, G_MAXINT, 0, G_PARAM_READABLE));
  g_object_class_install_property(object_class, PROP_KEYS_UNICODE,
                                  g_param_spec_boolean("keys-unicode", "Keys unicode", "Get/set the keys-unicode property", FALSE, G_PARAM_READWRITE));
  g_object_class_install_property(object_class, PROP_EXTRA_ASCENT,
                                  g_param_spec_int("extra-ascent", "Extra ascent", "Get/set the extra-ascent property", G_MININT, G_MAXINT, 0, G_PARAM_READWRITE));
  g_object_class_install_property(object_class, PROP_EXTRA_DESCENT,
                                  g_param_spec_int("extra-descent", "Extra descent", "Get/set the extra-descent property", G_MININT, G_MAXINT, 0, G_PARAM_READWRITE));
  g_object_class_install_property(object_class, PROP_MULTIPLE_SELECTION,
                                  g_param_spec_boolean("multiple-selection", "Multiple selection", "Get/set the multiple-selection property", FALSE, G_PARAM_READWRITE));
  g_object_class_install_property(object_class, PROP_ADDITIONAL_SELECTION_TYPING,
                                  g_param_spec_boolean("additional-selection-typing", "Additional selection typing", "Get/set the additional-selection-typing property", FALSE, G_PARAM_READWRITE));
  g_object_class_install_property(object_class, PROP_ADDITIONAL_CARETS_BLINK,
                                  g_param_spec_boolean("additional-carets-blink", "Additional carets blink", "Get/set the additional-carets-blink property", TRUE, G_PARAM_READWRITE));
  g_object_class_install_property(object_class, PROP_ADDITIONAL_CARETS_VISIBLE,
                                  g_param_spec_boolean("additional-carets-visible", "Additional carets visible", "Get/set the additional-carets-visible property", TRUE, G_PARAM_READWRITE));
  g_object_class_install_property(object_class, PROP_SELECTIONS,
                                  g_param_spec_int("selections", "Selections", "Get the selections property", G_MININT, G_MAXINT, 0, G_PARAM_READABLE));
  g_object_class_install_property(object_class, PROP_MAIN_SELECTION,
                                  g_param_spec_int("main-selection", "Main selection", "Get/set the main-selection property", G_MININT, G_MAXINT, 0, G_PARAM_READWRITE));
  g_object_class_install_property(object_class, PROP_RECTANGULAR_SELECTION_CARET,
                                  g_param_spec_int("rectangular-selection-caret", "Rectangular selection caret", "Get/set the rectangular-selection-caret property", G_MININT, G_MAXINT, -1, G_PARAM_READWRITE));
  g_object_class_install_property(object_class, PROP_RECTANGULAR_SELECTION_ANCHOR,
                                  g_param_spec_int("rectangular-selection-anchor", "Rectangular selection anchor", "Get/set the rectangular-selection-anchor property", G_MININT, G_MAXINT, -1, G_PARAM_READWRITE));
  g_object_class_install_property(object_class, PROP_RECTANGULAR_SELECTION_CARET_VIRTUAL_SPACE,
                                  g_param_spec_int("rectangular-selection-caret-virtual-space", "Rectangular selection caret virtual space", "Get/set the rectangular-selection-caret-virtual-space property", G_MININT, G_MAXINT, 0, G_PARAM_READWRITE));
  g_object_class_install_property(object_class, PROP_RECTANGULAR_SELECTION_ANCHOR_VIRTUAL_SPACE,
                                  g_param_spec_int("rectangular-selection-anchor-virtual-space", "Rectangular selection anchor virtual space", "Get/set the rectangular-selection-anchor-virtual-space property", G_MININT, G_MAXINT, 0, G_PARAM_READWRITE));
  g_object_class_install_property(object_class, PROP_VIRTUAL_SPACE_OPTIONS,
                                  g_param_spec_int("virtual-space-options", "Virtual space options", "Get/set the virtual-space-options property", G_MININT, G_MAXINT, 0, G_PARAM_READWRITE));
  g_object_class_install_property(object_class, PROP_RECTANGULAR_SELECTION_MODIFIER,
                                  g_param_spec_int("rectangular-selection-modifier", "Rectangular selection modifier", "Get/set the rectangular-selection-modifier property", G_MININT, G_MAXINT, 0, G_PARAM_READWRITE));
  g_object_class_install_property(object_class, PROP_ADDITIONAL_SEL_ALPHA,
                                  g_param_spec_int("additional-sel-alpha", "Additional sel alpha", "Get/set the additional-sel-alpha property", G_MININT, G_MAXINT, 256, G_PARAM_READWRITE));
  g_object_class_install_property(object_class, PROP_ADDITIONAL_CARET_FORE,
                                  g_param_spec_int("additional-caret-fore", "Additional caret fore", "Get/set the additional-caret-fore property", G_MININT, G_MAXINT, 8355711, G_PARAM_READWRITE));
  g_object_class_install_property(object_class, PROP_LEXER,
                                  g_param_spec_int("lexer", "Lexer", "Get/set the lexer by lexer number (ex. GTK_JARNEL_LEXER_CPP)", G_MININT, G_MAXINT, 0, G_PARAM_READWRITE));
  g_object_class_install_property(object_class, PROP_STYLE_BITS_NEEDED,
                                  g_param_spec_int("style-bits-needed", "Style bits needed", "Get the style-bits-needed property", G_MININT, G_MAXINT, 0, G_PARAM_READABLE));
  g_object_class_install_property(object_class, PROP_WORD_CHARS,
                                  g_param_spec_string("word-chars", "Word chars", "Set the word-chars property", nullptr, G_PARAM_WRITABLE));
  g_object_class_install_property(object_class, PROP_TEXT,
                                  g_param_spec_string("text", "Text", "Set the text property", nullptr, G_PARAM_READWRITE));
  g_object_class_install_property(object_class, PROP_FOLD_FLAGS,
                                  g_param_spec_int("fold-flags", "Fold flags", "Set the fold-flags property", G_MININT, G_MAXINT, 0, G_PARAM_WRITABLE));
  g_object_class_install_property(object_class, PROP_WHITESPACE_CHARS,
                                  g_param_spec_string("whitespace-chars", "Whitespace chars", "Set the whitespace-chars property", nullptr, G_PARAM_WRITABLE));
  g_object_class_install_property(object_class, PROP_ADDITIONAL_SEL_FORE,
                                  g_param_spec_int("additional-sel-fore", "Additional sel fore", "Set the additional-sel-fore property", G_MININT, G_MAXINT, 0, G_PARAM_WRITABLE));
  g_object_class_install_property(object_class, PROP_ADDITIONAL_SEL_BACK,
                                  g_param_spec_int("additional-sel-back", "Additional sel back", "Set the additional-sel-back property", G_MININT, G_MAXINT, 0, G_PARAM_WRITABLE));
  g_object_class_install_property(object_class, PROP_LEXER_LANGUAGE,
                                  g_param_spec_string("lexer-language", "Lexer language", "Get/set the lexer using it's name (ex. cpp, python)", nullptr, G_PARAM_READWRITE));
  g_object_class_install_property(object_class, PROP_LINE_NUMBERS_VISIBLE,
                                  g_param_spec_boolean("line-numbers-visible", "Line number visibility", "Get/set whether the line number margin is visible", TRUE, G_PARAM_READWRITE));
  g_object_class_install_property(object_class, PROP_FOLDING_ENABLED,
                                  g_param_spec_boolean("folding-enabled", "Code folding enabled", "Whether code folding is enabled and the fold margin is visible.", TRUE, G_PARAM_READWRITE));
  g_object_class_install_property(object_class, PROP_FOLD_STYLE,
                                  g_param_spec_enum("fold-style", "Code folding style", "The style of marker (icon) to use in the code folding margin.", gtk_jarnel_fold_style_get_type(), 2, G_PARAM_READWRITE));
  g_object_class_install_property(object_class, PROP_FONT,
                                  g_param_spec_string("font", "Font description", "Gets/sets the font, as a string compatible with pango_font_description_from_string().", nullptr, G_PARAM_READWRITE));
  g_object_class_install_property(object_class, PROP_CASE_SENSITIVE_BEHAVIOUR,
                                  g_param_spec_enum("case-sensitive-behaviour", "Case sensitive behaviour", "Gets/sets whether case is ignored for auto-completion.", gtk_jarnel_case_sensitive_behaviour_get_type(), 0, G_PARAM_READWRITE));
}

void _gtk_jarnel_class_install_style_properties(GtkJarnelClass *klass) {
  GtkWidgetClass *widget_class = GTK_WIDGET_CLASS(klass);
  const char *alphaBlurb =
      "Translucency of the %s, where 255 (GTK_JARNEL_ALPHA_TRANSPARENT) is completely transparent and 0 "
      "(GTK_JARNEL_ALPHA_OPAQUE) is completely opaque.  A value of 255 (GTK_JARNEL_ALPHA_NOALPHA) is opaque and "
      "uses code that is not alpha-aware and may be faster.";
  gchar *selectionAlpha = g_strdup_printf(alphaBlurb, "selection background");
  gchar *lineAlpha = g_strdup_printf(alphaBlurb, "current line's background color");
  gtk_widget_class_install_style_property(
      widget_class, g_param_spec_boxed("selection-bg-color", "Selection backgound color",
                                       "Color which will be used for the background of the selection.",
                                       GDK_TYPE_COLOR, G_PARAM_READABLE));
  gtk_widget_class_install_style_property(
      widget_class, g_param_spec_uint("selection-bg-alpha", "Selection background alpha", selectionAlpha, 0, 256,
                                      256, G_PARAM_READABLE));
  gtk_widget_class_install_style_property(
      widget_class,
      g_param_spec_boxed("selection-fg-color", "Selection foreground color",
                         "Color which will be used for the text of the selection.  The default is to use the syntax "
                         "highlighting colors rather than explicitely setting one.",
                         GDK_TYPE_COLOR, G_PARAM_READABLE));
  gtk_widget_class_install_style_property(
      widget_class,
      g_param_spec_boolean("current-line-highlight-enabled", "Enable highlighting of the current line.",
                           "When this is enabled, the background color and the alpha of the background color will be "
                           "applied to the line where the cursor is.",
                           TRUE, G_PARAM_READABLE));
  gtk_widget_class_install_style_property(
      widget_class,
      g_param_spec_boxed("current-line-bg-color", "Background color of the current line",
                         "When current-line-highlight-enabled is TRUE, this style property sets the background color "
                         "of the line where the cursor is.",
                         GDK_TYPE_COLOR, G_PARAM_READABLE));
  gtk_widget_class_install_style_property(
      widget_class, g_param_spec_uint("current-line-bg-alpha", "Current line background alpha", lineAlpha, 0, 256,
                                      256, G_PARAM_READABLE));
  gtk_widget_class_install_style_property(
      widget_class,
      g_param_spec_boxed("brace-good-bg-color", "Good brace background color",
                         "The color to use for the background of braces which are being highlighted and have a "
                         "proper match.",
                         GDK_TYPE_COLOR, G_PARAM_READABLE));
  gtk_widget_class_install_style_property(
      widget_class,
      g_param_spec_boxed("brace-good-fg-color", "Good brace foreground color",
                         "The color to use for the foreground/text of braces which are being highlighted and have a "
                         "proper match.",
                         GDK_TYPE_COLOR, G_PARAM_READABLE));
  gtk_widget_class_install_style_property(
      widget_class,
      g_param_spec_string("brace-good-font-desc", "Font description string for good brace",
                          "This the Pango font description string used to set the font for a good brace which has a "
                          "proper match.",
                          nullptr, G_PARAM_READABLE));
  gtk_widget_class_install_style_property(
      widget_class,
      g_param_spec_boxed("brace-bad-bg-color", "Bad brace background color",
                         "The color to use for the background of braces which are being highlighted and do not have "
                         "a proper match.",
                         GDK_TYPE_COLOR, G_PARAM_READABLE));
  gtk_widget_class_install_style_property(
      widget_class,
      g_param_spec_boxed("brace-bad-fg-color", "Bad brace foreground color",
                         "The color to use for the foreground/text of braces which are being highlighted and do not "
                         "have a proper match.",
                         GDK_TYPE_COLOR, G_PARAM_READABLE));
  gtk_widget_class_install_style_property(
      widget_class,
      g_param_spec_string("brace-bad-font-desc", "Font description string for bad brace",
                          "This the Pango font description string used to set the font for a bad brace which does "
                          "not have a proper match.",
                          nullptr, G_PARAM_READABLE));
  g_free(selectionAlpha);
  g_free(lineAlpha);
}

void gtk_jarnel_get_property(GObject *object, guint prop_id, GValue *value, GParamSpec *pspec) {
  GtkJarnel *self = GTK_JARNEL(object);
  switch (prop_id) {
  case PROP_LENGTH:
    g_value_set_int(value, static_cast<int>(gtk_jarnel_get_length(self)));
    break;
  case PROP_CURRENT_POS:
    g_value_set_int(value, static_cast<int>(gtk_jarnel_get_current_pos(self)));
    break;
  case PROP_ANCHOR:
    g_value_set_int(value, static_cast<int>(gtk_jarnel_get_anchor(self)));
    break;
  case PROP_UNDO_COLLECTION:
    g_value_set_boolean(value, static_cast<gboolean>(gtk_jarnel_get_undo_collection(self)));
    break;
  case PROP_VIEW_WHITE_SPACE:
    g_value_set_int(value, static_cast<int>(gtk_jarnel_get_view_white_space(self)));
    break;
  case PROP_END_STYLED:
    g_value_set_int(value, static_cast<int>(gtk_jarnel_get_end_styled(self)));
    break;
  case PROP_EOL_MODE:
    g_value_set_int(value, static_cast<int>(gtk_jarnel_get_eol_mode(self)));
    break;
  case PROP_BUFFERED_DRAW:
    g_value_set_boolean(value, static_cast<gboolean>(gtk_jarnel_get_buffered_draw(self)));
    break;
  case PROP_TAB_WIDTH:
    g_value_set_int(value, static_cast<int>(gtk_jarnel_get_tab_width(self)));
    break;
  case PROP_CODE_PAGE:
    g_value_set_int(value, static_cast<int>(gtk_jarnel_get_code_page(self)));
    break;
  case PROP_USE_PALETTE:
    g_value_set_boolean(value, static_cast<gboolean>(gtk_jarnel_get_use_palette(self)));
    break;
  case PROP_SEL_ALPHA:
    g_value_set_int(value, static_cast<int>(gtk_jarnel_get_sel_alpha(self)));
    break;
  case PROP_SEL_EOL_FILLED:
    g_value_set_boolean(value, static_cast<gboolean>(gtk_jarnel_get_sel_eol_filled(self)));
    break;
  case PROP_CARET_FORE:
    g_value_set_int(value, static_cast<int>(gtk_jarnel_get_caret_fore(self)));
    break;
  case PROP_CARET_PERIOD:
    g_value_set_int(value, static_cast<int>(gtk_jarnel_get_caret_period(self)));
    break;
  case PROP_WHITESPACE_SIZE:
    g_value_set_int(value, static_cast<int>(gtk_jarnel_get_whitespace_size(self)));
    break;
  case PROP_STYLE_BITS:
    g_value_set_int(value, static_cast<int>(gtk_jarnel_get_style_bits(self) & 0xFF));
    break;
  case PROP_MAX_LINE_STATE:
    g_value_set_int(value, static_cast<int>(gtk_jarnel_get_max_line_state(self)));
    break;
  case PROP_CARET_LINE_VISIBLE:
    g_value_set_boolean(value, static_cast<gboolean>(gtk_jarnel_get_caret_line_visible(self)));
    break;
  case PROP_CARET_LINE_BACK:
    g_value_set_int(value, static_cast<int>(gtk_jarnel_get_caret_line_back(self)));
    break;
  case PROP_INDENT:
    g_value_set_int(value, static_cast<int>(gtk_jarnel_get_indent(self)));
    break;
  case PROP_USE_TABS:
    g_value_set_boolean(value, static_cast<gboolean>(gtk_jarnel_get_use_tabs(self)));
    break;
  case PROP_H_SCROLL_BAR:
    g_value_set_boolean(value, static_cast<gboolean>(gtk_jarnel_get_h_scroll_bar(self)));
    break;
  case PROP_INDENTATION_GUIDES:
    g_value_set_int(value, static_cast<int>(gtk_jarnel_get_indentation_guides(self)));
    break;
  case PROP_HIGHLIGHT_GUIDE:
    g_value_set_int(value, static_cast<int>(gtk_jarnel_get_highlight_guide(self)));
    break;
  case PROP_READ_ONLY:
    g_value_set_boolean(value, static_cast<gboolean>(gtk_jarnel_send_message(self, GTK_JARNEL_MSG_GETREADONLY, 0, 0)));
    break;
  case PROP_SELECTION_START:
    g_value_set_int(value, static_cast<int>(gtk_jarnel_get_selection_start(self)));
    break;
  case PROP_SELECTION_END:
    g_value_set_int(value, static_cast<int>(gtk_jarnel_get_selection_end(self)));
    break;
  case PROP_PRINT_MAGNIFICATION:
    g_value_set_int(value, static_cast<int>(gtk_jarnel_get_print_magnification(self)));
    break;
  case PROP_PRINT_COLOUR_MODE:
    g_value_set_int(value, static_cast<int>(gtk_jarnel_get_print_colour_mode(self)));
    break;
  case PROP_FIRST_VISIBLE_LINE:
    g_value_set_int(value, static_cast<int>(gtk_jarnel_get_first_visible_line(self)));
    break;
  case PROP_LINE_COUNT:
    g_value_set_int(value, static_cast<int>(gtk_jarnel_get_line_count(self)));
    break;
  case PROP_MARGIN_LEFT:
    g_value_set_int(value, static_cast<int>(gtk_jarnel_get_margin_left(self)));
    break;
  case PROP_MARGIN_RIGHT:
    g_value_set_int(value, static_cast<int>(gtk_jarnel_get_margin_right(self)));
    break;
  case PROP_MODIFY:
    g_value_set_boolean(value, static_cast<gboolean>(gtk_jarnel_get_modify(self)));
    break;
  case PROP_TEXT: {
    // Reading answers the document text.
    gchar *text = gtk_jarnel_get_text(self);
    g_value_take_string(value, text);
    break;
  }
  case PROP_TEXT_LENGTH:
    g_value_set_int(value, static_cast<int>(gtk_jarnel_get_text_length(self)));
    break;
  case PROP_DIRECT_FUNCTION:
    g_value_set_int(value, static_cast<int>(gtk_jarnel_get_direct_function(self)));
    break;
  case PROP_DIRECT_POINTER:
    g_value_set_int(value, static_cast<int>(gtk_jarnel_get_direct_pointer(self)));
    break;
  case PROP_OVERTYPE:
    g_value_set_boolean(value, static_cast<gboolean>(gtk_jarnel_get_overtype(self)));
    break;
  case PROP_CARET_WIDTH:
    g_value_set_int(value, static_cast<int>(gtk_jarnel_get_caret_width(self)));
    break;
  case PROP_TARGET_START:
    g_value_set_int(value, static_cast<int>(gtk_jarnel_send_message(self, GTK_JARNEL_MSG_GETTARGETSTART, 0, 0)));
    break;
  case PROP_TARGET_END:
    g_value_set_int(value, static_cast<int>(gtk_jarnel_send_message(self, GTK_JARNEL_MSG_GETTARGETEND, 0, 0)));
    break;
  case PROP_SEARCH_FLAGS:
    g_value_set_int(value, static_cast<int>(gtk_jarnel_send_message(self, GTK_JARNEL_MSG_GETSEARCHFLAGS, 0, 0)));
    break;
  case PROP_TAB_INDENTS:
    g_value_set_boolean(value, static_cast<gboolean>(gtk_jarnel_get_tab_indents(self)));
    break;
  case PROP_BACKSPACE_UNINDENTS:
    g_value_set_boolean(value, static_cast<gboolean>(gtk_jarnel_get_backspace_unindents(self)));
    break;
  case PROP_MOUSE_DWELL_TIME:
    g_value_set_int(value, static_cast<int>(gtk_jarnel_get_mouse_dwell_time(self)));
    break;
  case PROP_WRAP_MODE:
    g_value_set_int(value, static_cast<int>(gtk_jarnel_get_wrap_mode(self)));
    break;
  case PROP_WRAP_VISUAL_FLAGS:
    g_value_set_int(value, static_cast<int>(gtk_jarnel_get_wrap_visual_flags(self)));
    break;
  case PROP_WRAP_VISUAL_FLAGS_LOCATION:
    g_value_set_int(value, static_cast<int>(gtk_jarnel_get_wrap_visual_flags_location(self)));
    break;
  case PROP_WRAP_START_INDENT:
    g_value_set_int(value, static_cast<int>(gtk_jarnel_get_wrap_start_indent(self)));
    break;
  case PROP_WRAP_INDENT_MODE:
    g_value_set_int(value, static_cast<int>(gtk_jarnel_get_wrap_indent_mode(self)));
    break;
  case PROP_LAYOUT_CACHE:
    g_value_set_int(value, static_cast<int>(gtk_jarnel_get_layout_cache(self)));
    break;
  case PROP_SCROLL_WIDTH:
    g_value_set_int(value, static_cast<int>(gtk_jarnel_get_scroll_width(self)));
    break;
  case PROP_SCROLL_WIDTH_TRACKING:
    g_value_set_boolean(value, static_cast<gboolean>(gtk_jarnel_get_scroll_width_tracking(self)));
    break;
  case PROP_END_AT_LAST_LINE:
    g_value_set_boolean(value, static_cast<gboolean>(gtk_jarnel_get_end_at_last_line(self)));
    break;
  case PROP_VSCROLLBAR:
    g_value_set_boolean(value, static_cast<gboolean>(gtk_jarnel_get_vscrollbar(self)));
    break;
  case PROP_TWO_PHASE_DRAW:
    g_value_set_boolean(value, static_cast<gboolean>(gtk_jarnel_get_two_phase_draw(self)));
    break;
  case PROP_FONT_QUALITY:
    g_value_set_int(value, static_cast<int>(gtk_jarnel_get_font_quality(self)));
    break;
  case PROP_MULTI_PASTE:
    g_value_set_int(value, static_cast<int>(gtk_jarnel_get_multi_paste(self)));
    break;
  case PROP_VIEW_EOL:
    g_value_set_boolean(value, static_cast<gboolean>(gtk_jarnel_get_view_eol(self)));
    break;
  case PROP_DOC_POINTER:
    g_value_set_int(value, static_cast<int>(gtk_jarnel_get_doc_pointer(self)));
    break;
  case PROP_MOD_EVENT_MASK:
    g_value_set_int(value, static_cast<int>(gtk_jarnel_get_mod_event_mask(self)));
    break;
  case PROP_EDGE_COLUMN:
    g_value_set_int(value, static_cast<int>(gtk_jarnel_get_edge_column(self)));
    break;
  case PROP_EDGE_MODE:
    g_value_set_int(value, static_cast<int>(gtk_jarnel_get_edge_mode(self)));
    break;
  case PROP_EDGE_COLOUR:
    g_value_set_int(value, static_cast<int>(gtk_jarnel_get_edge_colour(self)));
    break;
  case PROP_ZOOM:
    g_value_set_int(value, static_cast<int>(gtk_jarnel_get_zoom(self)));
    break;
  case PROP_FOCUS:
    g_value_set_boolean(value, static_cast<gboolean>(gtk_jarnel_get_focus(self)));
    break;
  case PROP_STATUS:
    g_value_set_int(value, static_cast<int>(gtk_jarnel_get_status(self)));
    break;
  case PROP_MOUSE_DOWN_CAPTURES:
    g_value_set_boolean(value, static_cast<gboolean>(gtk_jarnel_get_mouse_down_captures(self)));
    break;
  case PROP_CURSOR:
    g_value_set_int(value, static_cast<int>(gtk_jarnel_get_cursor(self)));
    break;
  case PROP_CONTROL_CHAR_SYMBOL:
    g_value_set_int(value, static_cast<int>(gtk_jarnel_get_control_char_symbol(self)));
    break;
  case PROP_X_OFFSET:
    g_value_set_int(value, static_cast<int>(gtk_jarnel_get_x_offset(self)));
    break;
  case PROP_PRINT_WRAP_MODE:
    g_value_set_int(value, static_cast<int>(gtk_jarnel_get_print_wrap_mode(self)));
    break;
  case PROP_HOTSPOT_ACTIVE_FORE:
    g_value_set_int(value, static_cast<int>(gtk_jarnel_get_hotspot_active_fore(self)));
    break;
  case PROP_HOTSPOT_ACTIVE_BACK:
    g_value_set_int(value, static_cast<int>(gtk_jarnel_get_hotspot_active_back(self)));
    break;
  case PROP_HOTSPOT_ACTIVE_UNDERLINE:
    g_value_set_boolean(value, static_cast<gboolean>(gtk_jarnel_get_hotspot_active_underline(self)));
    break;
  case PROP_HOTSPOT_SINGLE_LINE:
    g_value_set_boolean(value, static_cast<gboolean>(gtk_jarnel_get_hotspot_single_line(self)));
    break;
  case PROP_SELECTION_MODE:
    g_value_set_int(value, static_cast<int>(gtk_jarnel_get_selection_mode(self)));
    break;
  case PROP_CARET_STICKY:
    g_value_set_int(value, static_cast<int>(gtk_jarnel_get_caret_sticky(self)));
    break;
  case PROP_PASTE_CONVERT_ENDINGS:
    g_value_set_boolean(value, static_cast<gboolean>(gtk_jarnel_get_paste_convert_endings(self)));
    break;
  case PROP_CARET_LINE_BACK_ALPHA:
    g_value_set_int(value, static_cast<int>(gtk_jarnel_get_caret_line_back_alpha(self)));
    break;
  case PROP_CARET_STYLE:
    g_value_set_int(value, static_cast<int>(gtk_jarnel_get_caret_style(self)));
    break;
  case PROP_INDICATOR_CURRENT:
    g_value_set_int(value, static_cast<int>(gtk_jarnel_get_indicator_current(self)));
    break;
  case PROP_INDICATOR_VALUE:
    g_value_set_int(value, static_cast<int>(gtk_jarnel_get_indicator_value(self)));
    break;
  case PROP_POSITION_CACHE:
    g_value_set_int(value, static_cast<int>(gtk_jarnel_get_position_cache(self)));
    break;
  case PROP_CHARACTER_POINTER:
    g_value_set_int(value, static_cast<int>(gtk_jarnel_get_character_pointer(self)));
    break;
  case PROP_KEYS_UNICODE:
    g_value_set_boolean(value, static_cast<gboolean>(gtk_jarnel_get_keys_unicode(self)));
    break;
  case PROP_EXTRA_ASCENT:
    g_value_set_int(value, static_cast<int>(gtk_jarnel_get_extra_ascent(self)));
    break;
  case PROP_EXTRA_DESCENT:
    g_value_set_int(value, static_cast<int>(gtk_jarnel_get_extra_descent(self)));
    break;
  case PROP_MULTIPLE_SELECTION:
    g_value_set_boolean(value, static_cast<gboolean>(gtk_jarnel_get_multiple_selection(self)));
    break;
  case PROP_ADDITIONAL_SELECTION_TYPING:
    g_value_set_boolean(value, static_cast<gboolean>(gtk_jarnel_get_additional_selection_typing(self)));
    break;
  case PROP_ADDITIONAL_CARETS_BLINK:
    g_value_set_boolean(value, static_cast<gboolean>(gtk_jarnel_get_additional_carets_blink(self)));
    break;
  case PROP_ADDITIONAL_CARETS_VISIBLE:
    g_value_set_boolean(value, static_cast<gboolean>(gtk_jarnel_get_additional_carets_visible(self)));
    break;
  case PROP_SELECTIONS:
    g_value_set_int(value, static_cast<int>(gtk_jarnel_get_selections(self)));
    break;
  case PROP_MAIN_SELECTION:
    g_value_set_int(value, static_cast<int>(gtk_jarnel_get_main_selection(self)));
    break;
  case PROP_RECTANGULAR_SELECTION_CARET:
    g_value_set_int(value, static_cast<int>(gtk_jarnel_get_rectangular_selection_caret(self)));
    break;
  case PROP_RECTANGULAR_SELECTION_ANCHOR:
    g_value_set_int(value, static_cast<int>(gtk_jarnel_get_rectangular_selection_anchor(self)));
    break;
  case PROP_RECTANGULAR_SELECTION_CARET_VIRTUAL_SPACE:
    g_value_set_int(value, static_cast<int>(gtk_jarnel_get_rectangular_selection_caret_virtual_space(self)));
    break;
  case PROP_RECTANGULAR_SELECTION_ANCHOR_VIRTUAL_SPACE:
    g_value_set_int(value, static_cast<int>(gtk_jarnel_get_rectangular_selection_anchor_virtual_space(self)));
    break;
  case PROP_VIRTUAL_SPACE_OPTIONS:
    g_value_set_int(value, static_cast<int>(gtk_jarnel_get_virtual_space_options(self)));
    break;
  case PROP_RECTANGULAR_SELECTION_MODIFIER:
    g_value_set_int(value, static_cast<int>(gtk_jarnel_get_rectangular_selection_modifier(self)));
    break;
  case PROP_ADDITIONAL_SEL_ALPHA:
    g_value_set_int(value, static_cast<int>(gtk_jarnel_get_additional_sel_alpha(self)));
    break;
  case PROP_ADDITIONAL_CARET_FORE:
    g_value_set_int(value, static_cast<int>(gtk_jarnel_get_additional_caret_fore(self)));
    break;
  case PROP_LEXER:
    g_value_set_int(value, static_cast<int>(gtk_jarnel_send_message(self, GTK_JARNEL_MSG_GETLEXER, 0, 0)));
    break;
  case PROP_LEXER_LANGUAGE: {
    gchar *language = gtk_jarnel_get_lexer_language(self);
    g_value_set_string(value, language);
    g_free(language);
    break;
  }
  case PROP_STYLE_BITS_NEEDED:
    g_value_set_int(value, static_cast<int>(gtk_jarnel_get_style_bits_needed(self)));
    break;
  case PROP_CASE_SENSITIVE_BEHAVIOUR:
    g_value_set_enum(value, static_cast<int>(gtk_jarnel_get_case_sensitive_behaviour(self)));
    break;
  case PROP_LINE_NUMBERS_VISIBLE:
    g_value_set_boolean(value, self->priv->lineNumbersVisible);
    break;
  case PROP_FOLDING_ENABLED:
    g_value_set_boolean(value, self->priv->foldingEnabled);
    break;
  case PROP_FOLD_STYLE:
    g_value_set_enum(value, self->priv->foldStyle);
    break;
  case PROP_FONT:
    g_value_set_static_string(value, self->priv->font);
    break;
  default:
    G_OBJECT_WARN_INVALID_PROPERTY_ID(object, prop_id, pspec);
    break;
  }
}

void gtk_jarnel_set_property(GObject *object, guint prop_id, const GValue *value, GParamSpec *pspec) {
  GtkJarnel *self = GTK_JARNEL(object);
  switch (prop_id) {
  case PROP_CURRENT_POS:
    gtk_jarnel_send_message(self, GTK_JARNEL_MSG_SETCURRENTPOS, static_cast<gulong>(g_value_get_int(value)), 0);
    break;
  case PROP_ANCHOR:
    gtk_jarnel_send_message(self, GTK_JARNEL_MSG_SETANCHOR, static_cast<gulong>(g_value_get_int(value)), 0);
    break;
  case PROP_UNDO_COLLECTION:
    gtk_jarnel_send_message(self, GTK_JARNEL_MSG_SETUNDOCOLLECTION, static_cast<gulong>(g_value_get_boolean(value)), 0);
    break;
  case PROP_VIEW_WHITE_SPACE:
    gtk_jarnel_send_message(self, GTK_JARNEL_MSG_SETVIEWWS, static_cast<gulong>(g_value_get_int(value)), 0);
    break;
  case PROP_EOL_MODE:
    gtk_jarnel_send_message(self, GTK_JARNEL_MSG_SETEOLMODE, static_cast<gulong>(g_value_get_int(value)), 0);
    break;
  case PROP_BUFFERED_DRAW:
    gtk_jarnel_send_message(self, GTK_JARNEL_MSG_SETBUFFEREDDRAW, static_cast<gulong>(g_value_get_boolean(value)), 0);
    break;
  case PROP_TAB_WIDTH:
    gtk_jarnel_send_message(self, GTK_JARNEL_MSG_SETTABWIDTH, static_cast<gulong>(g_value_get_int(value)), 0);
    break;
  case PROP_CODE_PAGE:
    gtk_jarnel_send_message(self, GTK_JARNEL_MSG_SETCODEPAGE, static_cast<gulong>(g_value_get_int(value)), 0);
    break;
  case PROP_USE_PALETTE:
    gtk_jarnel_send_message(self, GTK_JARNEL_MSG_SETUSEPALETTE, static_cast<gulong>(g_value_get_boolean(value)), 0);
    break;
  case PROP_SEL_ALPHA:
    gtk_jarnel_send_message(self, GTK_JARNEL_MSG_SETSELALPHA, static_cast<gulong>(g_value_get_int(value)), 0);
    break;
  case PROP_SEL_EOL_FILLED:
    gtk_jarnel_send_message(self, GTK_JARNEL_MSG_SETSELEOLFILLED, static_cast<gulong>(g_value_get_boolean(value)), 0);
    break;
  case PROP_CARET_FORE:
    gtk_jarnel_send_message(self, GTK_JARNEL_MSG_SETCARETFORE, static_cast<gulong>(g_value_get_int(value)), 0);
    break;
  case PROP_CARET_PERIOD:
    gtk_jarnel_send_message(self, GTK_JARNEL_MSG_SETCARETPERIOD, static_cast<gulong>(g_value_get_int(value)), 0);
    break;
  case PROP_WORD_CHARS:
    gtk_jarnel_send_message(self, GTK_JARNEL_MSG_SETWORDCHARS, 0, reinterpret_cast<glong>(g_value_get_string(value)));
    break;
  case PROP_WHITESPACE_SIZE:
    gtk_jarnel_send_message(self, GTK_JARNEL_MSG_SETWHITESPACESIZE, static_cast<gulong>(g_value_get_int(value)), 0);
    break;
  case PROP_STYLE_BITS:
    gtk_jarnel_set_style_bits(self, static_cast<guint8>(g_value_get_int(value)));
    break;
  case PROP_CARET_LINE_VISIBLE:
    gtk_jarnel_send_message(self, GTK_JARNEL_MSG_SETCARETLINEVISIBLE, static_cast<gulong>(g_value_get_boolean(value)), 0);
    break;
  case PROP_CARET_LINE_BACK:
    gtk_jarnel_send_message(self, GTK_JARNEL_MSG_SETCARETLINEBACK, static_cast<gulong>(g_value_get_int(value)), 0);
    break;
  case PROP_INDENT:
    gtk_jarnel_send_message(self, GTK_JARNEL_MSG_SETINDENT, static_cast<gulong>(g_value_get_int(value)), 0);
    break;
  case PROP_USE_TABS:
    gtk_jarnel_send_message(self, GTK_JARNEL_MSG_SETUSETABS, static_cast<gulong>(g_value_get_boolean(value)), 0);
    break;
  case PROP_H_SCROLL_BAR:
    gtk_jarnel_send_message(self, GTK_JARNEL_MSG_SETHSCROLLBAR, static_cast<gulong>(g_value_get_boolean(value)), 0);
    break;
  case PROP_INDENTATION_GUIDES:
    gtk_jarnel_send_message(self, GTK_JARNEL_MSG_SETINDENTATIONGUIDES, static_cast<gulong>(g_value_get_int(value)), 0);
    break;
  case PROP_HIGHLIGHT_GUIDE:
    gtk_jarnel_send_message(self, GTK_JARNEL_MSG_SETHIGHLIGHTGUIDE, static_cast<gulong>(g_value_get_int(value)), 0);
    break;
  case PROP_READ_ONLY:
    gtk_jarnel_set_read_only(self, g_value_get_boolean(value));
    break;
  case PROP_SELECTION_START:
    gtk_jarnel_send_message(self, GTK_JARNEL_MSG_SETSELECTIONSTART, static_cast<gulong>(g_value_get_int(value)), 0);
    break;
  case PROP_SELECTION_END:
    gtk_jarnel_send_message(self, GTK_JARNEL_MSG_SETSELECTIONEND, static_cast<gulong>(g_value_get_int(value)), 0);
    break;
  case PROP_PRINT_MAGNIFICATION:
    gtk_jarnel_send_message(self, GTK_JARNEL_MSG_SETPRINTMAGNIFICATION, static_cast<gulong>(g_value_get_int(value)), 0);
    break;
  case PROP_PRINT_COLOUR_MODE:
    gtk_jarnel_send_message(self, GTK_JARNEL_MSG_SETPRINTCOLOURMODE, static_cast<gulong>(g_value_get_int(value)), 0);
    break;
  case PROP_FIRST_VISIBLE_LINE:
    gtk_jarnel_send_message(self, GTK_JARNEL_MSG_SETFIRSTVISIBLELINE, static_cast<gulong>(g_value_get_int(value)), 0);
    break;
  case PROP_MARGIN_LEFT:
    gtk_jarnel_send_message(self, GTK_JARNEL_MSG_SETMARGINLEFT, 0, static_cast<glong>(g_value_get_int(value)));
    break;
  case PROP_MARGIN_RIGHT:
    gtk_jarnel_send_message(self, GTK_JARNEL_MSG_SETMARGINRIGHT, 0, static_cast<glong>(g_value_get_int(value)));
    break;
  case PROP_TEXT:
    gtk_jarnel_set_text(self, g_value_get_string(value));
    break;
  case PROP_OVERTYPE:
    gtk_jarnel_send_message(self, GTK_JARNEL_MSG_SETOVERTYPE, static_cast<gulong>(g_value_get_boolean(value)), 0);
    break;
  case PROP_CARET_WIDTH:
    gtk_jarnel_send_message(self, GTK_JARNEL_MSG_SETCARETWIDTH, static_cast<gulong>(g_value_get_int(value)), 0);
    break;
  case PROP_TARGET_START:
    gtk_jarnel_send_message(self, GTK_JARNEL_MSG_SETTARGETSTART, static_cast<gulong>(g_value_get_int(value)), 0);
    break;
  case PROP_TARGET_END:
    gtk_jarnel_send_message(self, GTK_JARNEL_MSG_SETTARGETEND, static_cast<gulong>(g_value_get_int(value)), 0);
    break;
  case PROP_SEARCH_FLAGS:
    gtk_jarnel_send_message(self, GTK_JARNEL_MSG_SETSEARCHFLAGS, static_cast<gulong>(g_value_get_int(value)), 0);
    break;
  case PROP_FOLD_FLAGS:
    gtk_jarnel_send_message(self, GTK_JARNEL_MSG_SETFOLDFLAGS, static_cast<gulong>(g_value_get_int(value)), 0);
    break;
  case PROP_TAB_INDENTS:
    gtk_jarnel_send_message(self, GTK_JARNEL_MSG_SETTABINDENTS, static_cast<gulong>(g_value_get_boolean(value)), 0);
    break;
  case PROP_BACKSPACE_UNINDENTS:
    gtk_jarnel_send_message(self, GTK_JARNEL_MSG_SETBACKSPACEUNINDENTS, static_cast<gulong>(g_value_get_boolean(value)), 0);
    break;
  case PROP_MOUSE_DWELL_TIME:
    gtk_jarnel_send_message(self, GTK_JARNEL_MSG_SETMOUSEDWELLTIME, static_cast<gulong>(g_value_get_int(value)), 0);
    break;
  case PROP_WRAP_MODE:
    gtk_jarnel_send_message(self, GTK_JARNEL_MSG_SETWRAPMODE, static_cast<gulong>(g_value_get_int(value)), 0);
    break;
  case PROP_WRAP_VISUAL_FLAGS:
    gtk_jarnel_send_message(self, GTK_JARNEL_MSG_SETWRAPVISUALFLAGS, static_cast<gulong>(g_value_get_int(value)), 0);
    break;
  case PROP_WRAP_VISUAL_FLAGS_LOCATION:
    gtk_jarnel_send_message(self, GTK_JARNEL_MSG_SETWRAPVISUALFLAGSLOCATION, static_cast<gulong>(g_value_get_int(value)), 0);
    break;
  case PROP_WRAP_START_INDENT:
    gtk_jarnel_send_message(self, GTK_JARNEL_MSG_SETWRAPSTARTINDENT, static_cast<gulong>(g_value_get_int(value)), 0);
    break;
  case PROP_WRAP_INDENT_MODE:
    gtk_jarnel_send_message(self, GTK_JARNEL_MSG_SETWRAPINDENTMODE, static_cast<gulong>(g_value_get_int(value)), 0);
    break;
  case PROP_LAYOUT_CACHE:
    gtk_jarnel_send_message(self, GTK_JARNEL_MSG_SETLAYOUTCACHE, static_cast<gulong>(g_value_get_int(value)), 0);
    break;
  case PROP_SCROLL_WIDTH:
    gtk_jarnel_send_message(self, GTK_JARNEL_MSG_SETSCROLLWIDTH, static_cast<gulong>(g_value_get_int(value)), 0);
    break;
  case PROP_SCROLL_WIDTH_TRACKING:
    gtk_jarnel_send_message(self, GTK_JARNEL_MSG_SETSCROLLWIDTHTRACKING, static_cast<gulong>(g_value_get_boolean(value)), 0);
    break;
  case PROP_END_AT_LAST_LINE:
    gtk_jarnel_send_message(self, GTK_JARNEL_MSG_SETENDATLASTLINE, static_cast<gulong>(g_value_get_boolean(value)), 0);
    break;
  case PROP_VSCROLLBAR:
    gtk_jarnel_send_message(self, GTK_JARNEL_MSG_SETVSCROLLBAR, static_cast<gulong>(g_value_get_boolean(value)), 0);
    break;
  case PROP_TWO_PHASE_DRAW:
    gtk_jarnel_send_message(self, GTK_JARNEL_MSG_SETTWOPHASEDRAW, static_cast<gulong>(g_value_get_boolean(value)), 0);
    break;
  case PROP_FONT_QUALITY:
    gtk_jarnel_send_message(self, GTK_JARNEL_MSG_SETFONTQUALITY, static_cast<gulong>(g_value_get_int(value)), 0);
    break;
  case PROP_MULTI_PASTE:
    gtk_jarnel_send_message(self, GTK_JARNEL_MSG_SETMULTIPASTE, static_cast<gulong>(g_value_get_int(value)), 0);
    break;
  case PROP_VIEW_EOL:
    gtk_jarnel_send_message(self, GTK_JARNEL_MSG_SETVIEWEOL, static_cast<gulong>(g_value_get_boolean(value)), 0);
    break;
  case PROP_DOC_POINTER:
    gtk_jarnel_send_message(self, GTK_JARNEL_MSG_SETDOCPOINTER, 0, static_cast<glong>(g_value_get_int(value)));
    break;
  case PROP_MOD_EVENT_MASK:
    gtk_jarnel_send_message(self, GTK_JARNEL_MSG_SETMODEVENTMASK, static_cast<gulong>(g_value_get_int(value)), 0);
    break;
  case PROP_EDGE_COLUMN:
    gtk_jarnel_send_message(self, GTK_JARNEL_MSG_SETEDGECOLUMN, static_cast<gulong>(g_value_get_int(value)), 0);
    break;
  case PROP_EDGE_MODE:
    gtk_jarnel_send_message(self, GTK_JARNEL_MSG_SETEDGEMODE, static_cast<gulong>(g_value_get_int(value)), 0);
    break;
  case PROP_EDGE_COLOUR:
    gtk_jarnel_send_message(self, GTK_JARNEL_MSG_SETEDGECOLOUR, static_cast<gulong>(g_value_get_int(value)), 0);
    break;
  case PROP_ZOOM:
    gtk_jarnel_send_message(self, GTK_JARNEL_MSG_SETZOOM, static_cast<gulong>(g_value_get_int(value)), 0);
    break;
  case PROP_FOCUS:
    gtk_jarnel_send_message(self, GTK_JARNEL_MSG_SETFOCUS, static_cast<gulong>(g_value_get_boolean(value)), 0);
    break;
  case PROP_STATUS:
    gtk_jarnel_send_message(self, GTK_JARNEL_MSG_SETSTATUS, static_cast<gulong>(g_value_get_int(value)), 0);
    break;
  case PROP_MOUSE_DOWN_CAPTURES:
    gtk_jarnel_send_message(self, GTK_JARNEL_MSG_SETMOUSEDOWNCAPTURES, static_cast<gulong>(g_value_get_boolean(value)), 0);
    break;
  case PROP_CURSOR:
    gtk_jarnel_send_message(self, GTK_JARNEL_MSG_SETCURSOR, static_cast<gulong>(g_value_get_int(value)), 0);
    break;
  case PROP_CONTROL_CHAR_SYMBOL:
    gtk_jarnel_send_message(self, GTK_JARNEL_MSG_SETCONTROLCHARSYMBOL, static_cast<gulong>(g_value_get_int(value)), 0);
    break;
  case PROP_X_OFFSET:
    gtk_jarnel_send_message(self, GTK_JARNEL_MSG_SETXOFFSET, static_cast<gulong>(g_value_get_int(value)), 0);
    break;
  case PROP_PRINT_WRAP_MODE:
    gtk_jarnel_send_message(self, GTK_JARNEL_MSG_SETPRINTWRAPMODE, static_cast<gulong>(g_value_get_int(value)), 0);
    break;
  case PROP_HOTSPOT_ACTIVE_UNDERLINE:
    gtk_jarnel_send_message(self, GTK_JARNEL_MSG_SETHOTSPOTACTIVEUNDERLINE, static_cast<gulong>(g_value_get_boolean(value)), 0);
    break;
  case PROP_HOTSPOT_SINGLE_LINE:
    gtk_jarnel_send_message(self, GTK_JARNEL_MSG_SETHOTSPOTSINGLELINE, static_cast<gulong>(g_value_get_boolean(value)), 0);
    break;
  case PROP_SELECTION_MODE:
    gtk_jarnel_send_message(self, GTK_JARNEL_MSG_SETSELECTIONMODE, static_cast<gulong>(g_value_get_int(value)), 0);
    break;
  case PROP_WHITESPACE_CHARS:
    gtk_jarnel_send_message(self, GTK_JARNEL_MSG_SETWHITESPACECHARS, 0, reinterpret_cast<glong>(g_value_get_string(value)));
    break;
  case PROP_CARET_STICKY:
    gtk_jarnel_send_message(self, GTK_JARNEL_MSG_SETCARETSTICKY, static_cast<gulong>(g_value_get_int(value)), 0);
    break;
  case PROP_PASTE_CONVERT_ENDINGS:
    gtk_jarnel_send_message(self, GTK_JARNEL_MSG_SETPASTECONVERTENDINGS, static_cast<gulong>(g_value_get_boolean(value)), 0);
    break;
  case PROP_CARET_LINE_BACK_ALPHA:
    gtk_jarnel_send_message(self, GTK_JARNEL_MSG_SETCARETLINEBACKALPHA, static_cast<gulong>(g_value_get_int(value)), 0);
    break;
  case PROP_CARET_STYLE:
    gtk_jarnel_send_message(self, GTK_JARNEL_MSG_SETCARETSTYLE, static_cast<gulong>(g_value_get_int(value)), 0);
    break;
  case PROP_INDICATOR_CURRENT:
    gtk_jarnel_send_message(self, GTK_JARNEL_MSG_SETINDICATORCURRENT, static_cast<gulong>(g_value_get_int(value)), 0);
    break;
  case PROP_INDICATOR_VALUE:
    gtk_jarnel_send_message(self, GTK_JARNEL_MSG_SETINDICATORVALUE, static_cast<gulong>(g_value_get_int(value)), 0);
    break;
  case PROP_POSITION_CACHE:
    gtk_jarnel_send_message(self, GTK_JARNEL_MSG_SETPOSITIONCACHE, static_cast<gulong>(g_value_get_int(value)), 0);
    break;
  case PROP_KEYS_UNICODE:
    gtk_jarnel_send_message(self, GTK_JARNEL_MSG_SETKEYSUNICODE, static_cast<gulong>(g_value_get_boolean(value)), 0);
    break;
  case PROP_EXTRA_ASCENT:
    gtk_jarnel_send_message(self, GTK_JARNEL_MSG_SETEXTRAASCENT, static_cast<gulong>(g_value_get_int(value)), 0);
    break;
  case PROP_EXTRA_DESCENT:
    gtk_jarnel_send_message(self, GTK_JARNEL_MSG_SETEXTRADESCENT, static_cast<gulong>(g_value_get_int(value)), 0);
    break;
  case PROP_MULTIPLE_SELECTION:
    gtk_jarnel_send_message(self, GTK_JARNEL_MSG_SETMULTIPLESELECTION, static_cast<gulong>(g_value_get_boolean(value)), 0);
    break;
  case PROP_ADDITIONAL_SELECTION_TYPING:
    gtk_jarnel_send_message(self, GTK_JARNEL_MSG_SETADDITIONALSELECTIONTYPING, static_cast<gulong>(g_value_get_boolean(value)), 0);
    break;
  case PROP_ADDITIONAL_CARETS_BLINK:
    gtk_jarnel_send_message(self, GTK_JARNEL_MSG_SETADDITIONALCARETSBLINK, static_cast<gulong>(g_value_get_boolean(value)), 0);
    break;
  case PROP_ADDITIONAL_CARETS_VISIBLE:
    gtk_jarnel_send_message(self, GTK_JARNEL_MSG_SETADDITIONALCARETSVISIBLE, static_cast<gulong>(g_value_get_boolean(value)), 0);
    break;
  case PROP_MAIN_SELECTION:
    gtk_jarnel_send_message(self, GTK_JARNEL_MSG_SETMAINSELECTION, static_cast<gulong>(g_value_get_int(value)), 0);
    break;
  case PROP_RECTANGULAR_SELECTION_CARET:
    gtk_jarnel_send_message(self, GTK_JARNEL_MSG_SETRECTANGULARSELECTIONCARET, static_cast<gulong>(g_value_get_int(value)), 0);
    break;
  case PROP_RECTANGULAR_SELECTION_ANCHOR:
    gtk_jarnel_send_message(self, GTK_JARNEL_MSG_SETRECTANGULARSELECTIONANCHOR, static_cast<gulong>(g_value_get_int(value)), 0);
    break;
  case PROP_RECTANGULAR_SELECTION_CARET_VIRTUAL_SPACE:
    gtk_jarnel_send_message(self, GTK_JARNEL_MSG_SETRECTANGULARSELECTIONCARETVIRTUALSPACE, static_cast<gulong>(g_value_get_int(value)), 0);
    break;
  case PROP_RECTANGULAR_SELECTION_ANCHOR_VIRTUAL_SPACE:
    gtk_jarnel_send_message(self, GTK_JARNEL_MSG_SETRECTANGULARSELECTIONANCHORVIRTUALSPACE, static_cast<gulong>(g_value_get_int(value)), 0);
    break;
  case PROP_VIRTUAL_SPACE_OPTIONS:
    gtk_jarnel_send_message(self, GTK_JARNEL_MSG_SETVIRTUALSPACEOPTIONS, static_cast<gulong>(g_value_get_int(value)), 0);
    break;
  case PROP_RECTANGULAR_SELECTION_MODIFIER:
    gtk_jarnel_send_message(self, GTK_JARNEL_MSG_SETRECTANGULARSELECTIONMODIFIER, static_cast<gulong>(g_value_get_int(value)), 0);
    break;
  case PROP_ADDITIONAL_SEL_FORE:
    gtk_jarnel_send_message(self, GTK_JARNEL_MSG_SETADDITIONALSELFORE, static_cast<gulong>(g_value_get_int(value)), 0);
    break;
  case PROP_ADDITIONAL_SEL_BACK:
    gtk_jarnel_send_message(self, GTK_JARNEL_MSG_SETADDITIONALSELBACK, static_cast<gulong>(g_value_get_int(value)), 0);
    break;
  case PROP_ADDITIONAL_SEL_ALPHA:
    gtk_jarnel_send_message(self, GTK_JARNEL_MSG_SETADDITIONALSELALPHA, static_cast<gulong>(g_value_get_int(value)), 0);
    break;
  case PROP_ADDITIONAL_CARET_FORE:
    gtk_jarnel_send_message(self, GTK_JARNEL_MSG_SETADDITIONALCARETFORE, static_cast<gulong>(g_value_get_int(value)), 0);
    break;
  case PROP_LEXER:
    gtk_jarnel_set_lexer(self, g_value_get_int(value));
    break;
  case PROP_LEXER_LANGUAGE:
    gtk_jarnel_send_message(self, GTK_JARNEL_MSG_SETLEXERLANGUAGE, 0, reinterpret_cast<glong>(g_value_get_string(value)));
    break;
  case PROP_CASE_SENSITIVE_BEHAVIOUR:
    gtk_jarnel_send_message(self, 2634, static_cast<gulong>(g_value_get_enum(value)), 0);
    break;
  case PROP_LINE_NUMBERS_VISIBLE:
    gtk_jarnel_set_line_numbers_visible(self, g_value_get_boolean(value));
    break;
  case PROP_FOLDING_ENABLED:
    gtk_jarnel_set_folding_enabled(self, g_value_get_boolean(value));
    break;
  case PROP_FOLD_STYLE:
    gtk_jarnel_set_fold_style(self, static_cast<GtkJarnelFoldStyle>(g_value_get_enum(value)));
    break;
  case PROP_FONT:
    gtk_jarnel_set_font(self, g_value_get_string(value));
    break;
  default:
    G_OBJECT_WARN_INVALID_PROPERTY_ID(object, prop_id, pspec);
    break;
  }
}
}  // extern "C"
