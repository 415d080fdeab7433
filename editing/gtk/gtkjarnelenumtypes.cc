// The registered enumeration types: one static table per type, registered
// on the first call of its getter.
#include "gtkjarnelenumtypes.h"

namespace {

// Registers the table once under the name, whichever threads ask first,
// and answers the type.
GType RegisterOnce(gsize &cached, const char *name, const GEnumValue *values) {
  // g_once_init_enter returns TRUE to exactly one caller while cached is still 0. A thread that
  // arrives during the registration blocks here until g_once_init_leave runs, and once the value
  // is non-zero the test fails at once. The variable has to come in by reference: its address is
  // what the threads meet on, so a by-value parameter would give each call a private zero and each
  // call would try to register again.
  if (g_once_init_enter(&cached)) {
    // GObject keeps the pointer to values instead of copying the entries, and reads them later,
    // when the enum class is first needed. A table on the stack would be gone by then, so callers
    // pass a function-level static. g_intern_static_string likewise keeps the pointer it is given,
    // without a copy, so name must be a literal or something else that lives as long as the
    // process. The same name can't be registered twice, which is why this call sits inside the
    // once guard.
    GType type = g_enum_register_static(g_intern_static_string(name), values);
    // Stores the id and wakes the threads waiting in g_once_init_enter, so it has to come after
    // the registration: published earlier, the id would not exist yet. The stored value must not
    // be 0, because 0 is the mark for not yet registered. Each successful enter needs exactly one
    // leave, so an early return added between the two would leave the waiting threads blocked for
    // good.
    g_once_init_leave(&cached, type);
  }
  // Reached both by the thread that registered and by those that skipped the block. In either case
  // g_once_init_enter or g_once_init_leave has already ordered the memory, so this plain read sees
  // the finished id, and nothing writes the variable again afterwards.
  return cached;
}

} // namespace

extern "C" {

// Answers the type for the GTK_JARNEL_UPDATE_ constants. C linkage gives the function its plain
// symbol name, so C code can link to it and run-time lookups can find it by that name. It also
// rules out overloads, so each enumeration needs a getter name of its own. The first call
// registers and later calls read the stored id, so a caller gets the same number for the life of
// the process and may compare ids with ==.
GType gtk_jarnel_update_flag_get_type(void) {
  // Zero here means not registered. The initializer is a constant, so the variable is already 0
  // before any code runs and the getter can even be called from another object's static
  // constructor. It is a gsize because g_once_init_enter works on a pointer-sized variable. Each
  // getter has its own: if two shared one, the second would find it filled and answer the first
  // one's type.
  static gsize type = 0;
  // Each entry holds the number, the C name of the constant and a short nick.
  // g_enum_get_value_by_name searches the second field and g_enum_get_value_by_nick the third,
  // both by exact, case-sensitive comparison. The last entry ends the walk through its null name,
  // not through its 0, so a named constant whose number is 0 can stand anywhere before it. Without
  // that entry a search for an unknown nick would run past the array.
  static const GEnumValue values[] = {
      {GTK_JARNEL_UPDATE_CONTENT, "GTK_JARNEL_UPDATE_CONTENT", "content"},
      {GTK_JARNEL_UPDATE_SELECTION, "GTK_JARNEL_UPDATE_SELECTION", "selection"},
      {GTK_JARNEL_UPDATE_V_SCROLL, "GTK_JARNEL_UPDATE_V_SCROLL", "v-scroll"},
      {GTK_JARNEL_UPDATE_H_SCROLL, "GTK_JARNEL_UPDATE_H_SCROLL", "h-scroll"},
      {0, nullptr, nullptr},
  };
  // The string is the type's name in GObject's process-wide table, so it must differ from the name
  // of each other registered type. Until this getter has run once,
  // g_type_from_name("GtkJarnelUpdateFlag") answers 0, since the name alone does not trigger the
  // registration. Code that looks types up by name has to call the getters first.
  return RegisterOnce(type, "GtkJarnelUpdateFlag", values);
}

// Covers the same five search choices as gtk_jarnel_find_option_get_type, but as a separate type
// with its own constants. The two ids differ, so a GValue initialised for one does not hold the
// other. A change to the choices on one side has no effect on the other; both tables have to be
// edited to keep them in step.
GType gtk_jarnel_search_flag_get_type(void) {
  static gsize type = 0;
  // The nick is what remains after the common prefix, in lower case with each underscore turned
  // into a hyphen: GTK_JARNEL_SEARCH_FLAG_WHOLE_WORD loses GTK_JARNEL_SEARCH_FLAG_, leaving
  // WHOLE_WORD, which becomes "whole-word". The find option table writes the same choice as
  // "wholeword", so only "regexp" and "posix" are spelled alike in both. A nick taken from one
  // table can therefore fail in the other.
  static const GEnumValue values[] = {
      {GTK_JARNEL_SEARCH_FLAG_WHOLE_WORD, "GTK_JARNEL_SEARCH_FLAG_WHOLE_WORD", "whole-word"},
      {GTK_JARNEL_SEARCH_FLAG_MATCH_CASE, "GTK_JARNEL_SEARCH_FLAG_MATCH_CASE", "match-case"},
      {GTK_JARNEL_SEARCH_FLAG_WORD_START, "GTK_JARNEL_SEARCH_FLAG_WORD_START", "word-start"},
      {GTK_JARNEL_SEARCH_FLAG_REGEXP, "GTK_JARNEL_SEARCH_FLAG_REGEXP", "regexp"},
      {GTK_JARNEL_SEARCH_FLAG_POSIX, "GTK_JARNEL_SEARCH_FLAG_POSIX", "posix"},
      {0, nullptr, nullptr},
  };
  // The table decays to a pointer here and its length is lost, so the terminating entry is the
  // only thing that tells GObject where the values stop. Nothing is checked entry by entry at this
  // point either: the class, with its smallest and largest number and its count of values, is
  // worked out when it is first referenced.
  return RegisterOnce(type, "GtkJarnelSearchFlag", values);
}

// Three exclusive ways of showing white space. Callers that hold a number can turn it into a text
// through the class of this type: g_type_class_ref on the id gives a GEnumClass, and
// g_enum_get_value on that gives the entry, or null when no entry has the number. The reference on
// the class should be dropped with g_type_class_unref after use.
GType gtk_jarnel_white_space_get_type(void) {
  static gsize type = 0;
  // VISIBLEALWAYS and VISIBLEAFTERINDENT carry no inner underscore, so their nicks have no hyphen.
  // A search for "visible-always" finds nothing, while "visiblealways" finds the second entry. The
  // nick "invisible" is also used by the caret style type; that is no clash, because a search
  // stays inside one class.
  static const GEnumValue values[] = {
      {GTK_JARNEL_WHITE_SPACE_INVISIBLE, "GTK_JARNEL_WHITE_SPACE_INVISIBLE", "invisible"},
      {GTK_JARNEL_WHITE_SPACE_VISIBLEALWAYS, "GTK_JARNEL_WHITE_SPACE_VISIBLEALWAYS", "visiblealways"},
      {GTK_JARNEL_WHITE_SPACE_VISIBLEAFTERINDENT, "GTK_JARNEL_WHITE_SPACE_VISIBLEAFTERINDENT", "visibleafterindent"},
      {0, nullptr, nullptr},
  };
  return RegisterOnce(type, "GtkJarnelWhiteSpace", values);
}

// The three line endings. The constants in the table come from the header, so the registered
// numbers follow it on the next build, whereas the two strings beside each constant are plain
// text. Renaming a constant therefore breaks the build at the first field only, and the strings
// have to be changed by hand along with it.
GType gtk_jarnel_end_of_line_get_type(void) {
  static gsize type = 0;
  // Order does not affect the search by nick, because whole strings are compared. Asking for "cr"
  // passes over "crlf", which comes first and begins with the same letters, and stops at the
  // second entry.
  static const GEnumValue values[] = {
      {GTK_JARNEL_END_OF_LINE_CRLF, "GTK_JARNEL_END_OF_LINE_CRLF", "crlf"},
      {GTK_JARNEL_END_OF_LINE_CR, "GTK_JARNEL_END_OF_LINE_CR", "cr"},
      {GTK_JARNEL_END_OF_LINE_LF, "GTK_JARNEL_END_OF_LINE_LF", "lf"},
      {0, nullptr, nullptr},
  };
  return RegisterOnce(type, "GtkJarnelEndOfLine", values);
}

// Names the shapes a marker can be drawn with, 31 in all, so this is the longest of the tables
// that deal with the look of the editor. Code that fills a chooser can walk the class's values
// pointer up to the null name, or use its n_values, which leaves out the terminator: 31 here, for
// an array of 32 elements.
GType gtk_jarnel_marker_symbol_get_type(void) {
  static gsize type = 0;
  // Several nicks differ by a few letters: "arrow", "arrows", "arrowdown" and "shortarrow" are
  // four entries, and each of "boxplus", "boxminus", "circleplus" and "circleminus" has a second
  // form ending in "connected". The connected forms are written as one word, as the constants are,
  // so "boxplus-connected" is not found. The two circle forms are too long for one row and carry
  // their nick on the row below, still as the third field of the same entry.
  static const GEnumValue values[] = {
      {GTK_JARNEL_MARKER_SYMBOL_CIRCLE, "GTK_JARNEL_MARKER_SYMBOL_CIRCLE", "circle"},
      {GTK_JARNEL_MARKER_SYMBOL_ROUNDRECT, "GTK_JARNEL_MARKER_SYMBOL_ROUNDRECT", "roundrect"},
      {GTK_JARNEL_MARKER_SYMBOL_ARROW, "GTK_JARNEL_MARKER_SYMBOL_ARROW", "arrow"},
      {GTK_JARNEL_MARKER_SYMBOL_SMALLRECT, "GTK_JARNEL_MARKER_SYMBOL_SMALLRECT", "smallrect"},
      {GTK_JARNEL_MARKER_SYMBOL_SHORTARROW, "GTK_JARNEL_MARKER_SYMBOL_SHORTARROW", "shortarrow"},
      {GTK_JARNEL_MARKER_SYMBOL_EMPTY, "GTK_JARNEL_MARKER_SYMBOL_EMPTY", "empty"},
      {GTK_JARNEL_MARKER_SYMBOL_ARROWDOWN, "GTK_JARNEL_MARKER_SYMBOL_ARROWDOWN", "arrowdown"},
      {GTK_JARNEL_MARKER_SYMBOL_MINUS, "GTK_JARNEL_MARKER_SYMBOL_MINUS", "minus"},
      {GTK_JARNEL_MARKER_SYMBOL_PLUS, "GTK_JARNEL_MARKER_SYMBOL_PLUS", "plus"},
      {GTK_JARNEL_MARKER_SYMBOL_VLINE, "GTK_JARNEL_MARKER_SYMBOL_VLINE", "vline"},
      {GTK_JARNEL_MARKER_SYMBOL_LCORNER, "GTK_JARNEL_MARKER_SYMBOL_LCORNER", "lcorner"},
      {GTK_JARNEL_MARKER_SYMBOL_TCORNER, "GTK_JARNEL_MARKER_SYMBOL_TCORNER", "tcorner"},
      {GTK_JARNEL_MARKER_SYMBOL_BOXPLUS, "GTK_JARNEL_MARKER_SYMBOL_BOXPLUS", "boxplus"},
      {GTK_JARNEL_MARKER_SYMBOL_BOXPLUSCONNECTED, "GTK_JARNEL_MARKER_SYMBOL_BOXPLUSCONNECTED", "boxplusconnected"},
      {GTK_JARNEL_MARKER_SYMBOL_BOXMINUS, "GTK_JARNEL_MARKER_SYMBOL_BOXMINUS", "boxminus"},
      {GTK_JARNEL_MARKER_SYMBOL_BOXMINUSCONNECTED, "GTK_JARNEL_MARKER_SYMBOL_BOXMINUSCONNECTED", "boxminusconnected"},
      {GTK_JARNEL_MARKER_SYMBOL_LCORNERCURVE, "GTK_JARNEL_MARKER_SYMBOL_LCORNERCURVE", "lcornercurve"},
      {GTK_JARNEL_MARKER_SYMBOL_TCORNERCURVE, "GTK_JARNEL_MARKER_SYMBOL_TCORNERCURVE", "tcornercurve"},
      {GTK_JARNEL_MARKER_SYMBOL_CIRCLEPLUS, "GTK_JARNEL_MARKER_SYMBOL_CIRCLEPLUS", "circleplus"},
      {GTK_JARNEL_MARKER_SYMBOL_CIRCLEPLUSCONNECTED, "GTK_JARNEL_MARKER_SYMBOL_CIRCLEPLUSCONNECTED",
       "circleplusconnected"},
      {GTK_JARNEL_MARKER_SYMBOL_CIRCLEMINUS, "GTK_JARNEL_MARKER_SYMBOL_CIRCLEMINUS", "circleminus"},
      {GTK_JARNEL_MARKER_SYMBOL_CIRCLEMINUSCONNECTED, "GTK_JARNEL_MARKER_SYMBOL_CIRCLEMINUSCONNECTED",
       "circleminusconnected"},
      {GTK_JARNEL_MARKER_SYMBOL_BACKGROUND, "GTK_JARNEL_MARKER_SYMBOL_BACKGROUND", "background"},
      {GTK_JARNEL_MARKER_SYMBOL_DOTDOTDOT, "GTK_JARNEL_MARKER_SYMBOL_DOTDOTDOT", "dotdotdot"},
      {GTK_JARNEL_MARKER_SYMBOL_ARROWS, "GTK_JARNEL_MARKER_SYMBOL_ARROWS", "arrows"},
      {GTK_JARNEL_MARKER_SYMBOL_PIXMAP, "GTK_JARNEL_MARKER_SYMBOL_PIXMAP", "pixmap"},
      {GTK_JARNEL_MARKER_SYMBOL_FULLRECT, "GTK_JARNEL_MARKER_SYMBOL_FULLRECT", "fullrect"},
      {GTK_JARNEL_MARKER_SYMBOL_LEFTRECT, "GTK_JARNEL_MARKER_SYMBOL_LEFTRECT", "leftrect"},
      {GTK_JARNEL_MARKER_SYMBOL_AVAILABLE, "GTK_JARNEL_MARKER_SYMBOL_AVAILABLE", "available"},
      {GTK_JARNEL_MARKER_SYMBOL_UNDERLINE, "GTK_JARNEL_MARKER_SYMBOL_UNDERLINE", "underline"},
      {GTK_JARNEL_MARKER_SYMBOL_CHARACTER, "GTK_JARNEL_MARKER_SYMBOL_CHARACTER", "character"},
      {0, nullptr, nullptr},
  };
  // The class built from this table serves the marker symbols only. "circle" is also a nick of the
  // fold style type and "background" one of the edge style type, and each lookup answers from the
  // class it is given, with that type's own number. A nick must therefore travel together with its
  // type.
  return RegisterOnce(type, "GtkJarnelMarkerSymbol", values);
}

// Seven places in a fold outline, each of which can be given a marker. This type says where a
// marker stands, and the marker symbol type says what is drawn there. The two are registered
// apart, so GObject's checked value functions can tell a position from a shape although both are
// plain integers in C.
GType gtk_jarnel_marker_outline_get_type(void) {
  static gsize type = 0;
  // Six of the seven nicks begin with "folder", among them the bare "folder", and the seventh does
  // too: "foldermidtail" and "foldertail" differ only in the middle. Since a match needs the full
  // string, "folder" reaches its own entry even though five longer ones stand before it.
  static const GEnumValue values[] = {
      {GTK_JARNEL_MARKER_OUTLINE_FOLDEREND, "GTK_JARNEL_MARKER_OUTLINE_FOLDEREND", "folderend"},
      {GTK_JARNEL_MARKER_OUTLINE_FOLDEROPENMID, "GTK_JARNEL_MARKER_OUTLINE_FOLDEROPENMID", "folderopenmid"},
      {GTK_JARNEL_MARKER_OUTLINE_FOLDERMIDTAIL, "GTK_JARNEL_MARKER_OUTLINE_FOLDERMIDTAIL", "foldermidtail"},
      {GTK_JARNEL_MARKER_OUTLINE_FOLDERTAIL, "GTK_JARNEL_MARKER_OUTLINE_FOLDERTAIL", "foldertail"},
      {GTK_JARNEL_MARKER_OUTLINE_FOLDERSUB, "GTK_JARNEL_MARKER_OUTLINE_FOLDERSUB", "foldersub"},
      {GTK_JARNEL_MARKER_OUTLINE_FOLDER, "GTK_JARNEL_MARKER_OUTLINE_FOLDER", "folder"},
      {GTK_JARNEL_MARKER_OUTLINE_FOLDEROPEN, "GTK_JARNEL_MARKER_OUTLINE_FOLDEROPEN", "folderopen"},
      {0, nullptr, nullptr},
  };
  return RegisterOnce(type, "GtkJarnelMarkerOutline", values);
}

// Six fold looks. A property declared with this type through g_param_spec_enum must name one of
// the entries as its default, and a number outside the table that is set later is replaced by that
// default when the value is validated. Removing an entry thus changes which numbers such a
// property accepts, not just which names can be printed.
GType gtk_jarnel_fold_style_get_type(void) {
  static gsize type = 0;
  // PLUS_MINUS is the one constant here with an underscore after the prefix
  // GTK_JARNEL_FOLD_STYLE_, so it gives the one hyphenated nick, "plus-minus". The entry named
  // "custom" is an ordinary value to GObject; whatever special handling it gets lies with the code
  // that uses the number.
  static const GEnumValue values[] = {
      {GTK_JARNEL_FOLD_STYLE_NONE, "GTK_JARNEL_FOLD_STYLE_NONE", "none"},
      {GTK_JARNEL_FOLD_STYLE_ARROW, "GTK_JARNEL_FOLD_STYLE_ARROW", "arrow"},
      {GTK_JARNEL_FOLD_STYLE_BOX, "GTK_JARNEL_FOLD_STYLE_BOX", "box"},
      {GTK_JARNEL_FOLD_STYLE_CIRCLE, "GTK_JARNEL_FOLD_STYLE_CIRCLE", "circle"},
      {GTK_JARNEL_FOLD_STYLE_CUSTOM, "GTK_JARNEL_FOLD_STYLE_CUSTOM", "custom"},
      {GTK_JARNEL_FOLD_STYLE_PLUS_MINUS, "GTK_JARNEL_FOLD_STYLE_PLUS_MINUS", "plus-minus"},
      {0, nullptr, nullptr},
  };
  return RegisterOnce(type, "GtkJarnelFoldStyle", values);
}

// Six kinds of margin content. The getter takes no argument and has no failure result of its own,
// so callers can place it straight into a parameter spec or a signal definition. There the call
// also makes sure that the type is registered before it is used.
GType gtk_jarnel_margin_type_get_type(void) {
  static gsize type = 0;
  // "text" and "rtext" are two entries told apart by the first letter, and "back" and "fore" are
  // shortened as in the constants. The strings have to stay as they are for any stored text that
  // names them: a lookup of "background" or "right-text" in this class answers null instead of a
  // near match.
  static const GEnumValue values[] = {
      {GTK_JARNEL_MARGIN_TYPE_SYMBOL, "GTK_JARNEL_MARGIN_TYPE_SYMBOL", "symbol"},
      {GTK_JARNEL_MARGIN_TYPE_NUMBER, "GTK_JARNEL_MARGIN_TYPE_NUMBER", "number"},
      {GTK_JARNEL_MARGIN_TYPE_BACK, "GTK_JARNEL_MARGIN_TYPE_BACK", "back"},
      {GTK_JARNEL_MARGIN_TYPE_FORE, "GTK_JARNEL_MARGIN_TYPE_FORE", "fore"},
      {GTK_JARNEL_MARGIN_TYPE_TEXT, "GTK_JARNEL_MARGIN_TYPE_TEXT", "text"},
      {GTK_JARNEL_MARGIN_TYPE_RTEXT, "GTK_JARNEL_MARGIN_TYPE_RTEXT", "rtext"},
      {0, nullptr, nullptr},
  };
  return RegisterOnce(type, "GtkJarnelMarginType", values);
}

// Types the predefined style numbers. Style numbers that the table does not list are unknown to
// the class, so g_enum_get_value answers null for them. Code that prints a style by its nick has
// to test the result before reading value_nick.
GType gtk_jarnel_styles_common_get_type(void) {
  static gsize type = 0;
  // The entries "lastpredefined" and "max" have the same standing as "default" or "calltip":
  // GObject lists them in a walk of the class, counts them in n_values, which is 9, and accepts
  // their numbers as valid. A list shown to a user has to leave them out itself if it is to offer
  // only the other seven.
  static const GEnumValue values[] = {
      {GTK_JARNEL_STYLES_COMMON_DEFAULT, "GTK_JARNEL_STYLES_COMMON_DEFAULT", "default"},
      {GTK_JARNEL_STYLES_COMMON_LINENUMBER, "GTK_JARNEL_STYLES_COMMON_LINENUMBER", "linenumber"},
      {GTK_JARNEL_STYLES_COMMON_BRACELIGHT, "GTK_JARNEL_STYLES_COMMON_BRACELIGHT", "bracelight"},
      {GTK_JARNEL_STYLES_COMMON_BRACEBAD, "GTK_JARNEL_STYLES_COMMON_BRACEBAD", "bracebad"},
      {GTK_JARNEL_STYLES_COMMON_CONTROLCHAR, "GTK_JARNEL_STYLES_COMMON_CONTROLCHAR", "controlchar"},
      {GTK_JARNEL_STYLES_COMMON_INDENTGUIDE, "GTK_JARNEL_STYLES_COMMON_INDENTGUIDE", "indentguide"},
      {GTK_JARNEL_STYLES_COMMON_CALLTIP, "GTK_JARNEL_STYLES_COMMON_CALLTIP", "calltip"},
      {GTK_JARNEL_STYLES_COMMON_LASTPREDEFINED, "GTK_JARNEL_STYLES_COMMON_LASTPREDEFINED", "lastpredefined"},
      {GTK_JARNEL_STYLES_COMMON_MAX, "GTK_JARNEL_STYLES_COMMON_MAX", "max"},
      {0, nullptr, nullptr},
  };
  // The largest and smallest numbers of the class are computed from the whole table, so an entry
  // with a high number, wherever it stands, sets the class's maximum. That range says nothing
  // about gaps: a number between the two ends is valid only if some entry has it.
  return RegisterOnce(type, "GtkJarnelStylesCommon", values);
}

// Character sets, 21 of them, by name. The values are independent of the order in the table,
// because each entry carries its number explicitly. A new set can be put in at any place before
// the terminator without shifting the numbers of the others, unlike a bare array of names that is
// indexed by the number.
GType gtk_jarnel_character_set_get_type(void) {
  static gsize type = 0;
  // The last named entry shows the nick rule on digits: GTK_JARNEL_CHARACTER_SET_8859_15 loses the
  // prefix GTK_JARNEL_CHARACTER_SET_, and 8859_15 becomes "8859-15". A nick may begin with a digit
  // since it is only a string. CHINESEBIG5, EASTEUROPE and SHIFTJIS have no underscore left and so
  // become single words, such as "shiftjis" and not "shift-jis".
  static const GEnumValue values[] = {
      {GTK_JARNEL_CHARACTER_SET_ANSI, "GTK_JARNEL_CHARACTER_SET_ANSI", "ansi"},
      {GTK_JARNEL_CHARACTER_SET_DEFAULT, "GTK_JARNEL_CHARACTER_SET_DEFAULT", "default"},
      {GTK_JARNEL_CHARACTER_SET_BALTIC, "GTK_JARNEL_CHARACTER_SET_BALTIC", "baltic"},
      {GTK_JARNEL_CHARACTER_SET_CHINESEBIG5, "GTK_JARNEL_CHARACTER_SET_CHINESEBIG5", "chinesebig5"},
      {GTK_JARNEL_CHARACTER_SET_EASTEUROPE, "GTK_JARNEL_CHARACTER_SET_EASTEUROPE", "easteurope"},
      {GTK_JARNEL_CHARACTER_SET_GB2312, "GTK_JARNEL_CHARACTER_SET_GB2312", "gb2312"},
      {GTK_JARNEL_CHARACTER_SET_GREEK, "GTK_JARNEL_CHARACTER_SET_GREEK", "greek"},
      {GTK_JARNEL_CHARACTER_SET_HANGUL, "GTK_JARNEL_CHARACTER_SET_HANGUL", "hangul"},
      {GTK_JARNEL_CHARACTER_SET_MAC, "GTK_JARNEL_CHARACTER_SET_MAC", "mac"},
      {GTK_JARNEL_CHARACTER_SET_OEM, "GTK_JARNEL_CHARACTER_SET_OEM", "oem"},
      {GTK_JARNEL_CHARACTER_SET_RUSSIAN, "GTK_JARNEL_CHARACTER_SET_RUSSIAN", "russian"},
      {GTK_JARNEL_CHARACTER_SET_CYRILLIC, "GTK_JARNEL_CHARACTER_SET_CYRILLIC", "cyrillic"},
      {GTK_JARNEL_CHARACTER_SET_SHIFTJIS, "GTK_JARNEL_CHARACTER_SET_SHIFTJIS", "shiftjis"},
      {GTK_JARNEL_CHARACTER_SET_SYMBOL, "GTK_JARNEL_CHARACTER_SET_SYMBOL", "symbol"},
      {GTK_JARNEL_CHARACTER_SET_TURKISH, "GTK_JARNEL_CHARACTER_SET_TURKISH", "turkish"},
      {GTK_JARNEL_CHARACTER_SET_JOHAB, "GTK_JARNEL_CHARACTER_SET_JOHAB", "johab"},
      {GTK_JARNEL_CHARACTER_SET_HEBREW, "GTK_JARNEL_CHARACTER_SET_HEBREW", "hebrew"},
      {GTK_JARNEL_CHARACTER_SET_ARABIC, "GTK_JARNEL_CHARACTER_SET_ARABIC", "arabic"},
      {GTK_JARNEL_CHARACTER_SET_VIETNAMESE, "GTK_JARNEL_CHARACTER_SET_VIETNAMESE", "vietnamese"},
      {GTK_JARNEL_CHARACTER_SET_THAI, "GTK_JARNEL_CHARACTER_SET_THAI", "thai"},
      {GTK_JARNEL_CHARACTER_SET_8859_15, "GTK_JARNEL_CHARACTER_SET_8859_15", "8859-15"},
      {0, nullptr, nullptr},
  };
  // "default" is a nick here and also in the common styles, the wrap marker location and the font
  // quality types. The number behind it is whatever that type's own constant holds, so the numbers
  // should not be carried over from one type to another on the strength of an equal nick.
  return RegisterOnce(type, "GtkJarnelCharacterSet", values);
}

// How the letters of a style are shown: mixed, upper or lower. It is unrelated to
// gtk_jarnel_case_sensitive_behaviour_get_type, which is about comparing and not about drawing.
GType gtk_jarnel_case_get_type(void) {
  static gsize type = 0;
  static const GEnumValue values[] = {
      {GTK_JARNEL_CASE_MIXED, "GTK_JARNEL_CASE_MIXED", "mixed"},
      {GTK_JARNEL_CASE_UPPER, "GTK_JARNEL_CASE_UPPER", "upper"},
      {GTK_JARNEL_CASE_LOWER, "GTK_JARNEL_CASE_LOWER", "lower"},
      {0, nullptr, nullptr},
  };
  // "GtkJarnelCase" is also the beginning of "GtkJarnelCaseSensitiveBehaviour". GObject compares
  // type names in full, so the two registrations don't disturb each other in whichever order the
  // getters are first called.
  return RegisterOnce(type, "GtkJarnelCase", values);
}

// The drawing styles of an indicator together with some further constants that share the prefix
// GTK_JARNEL_INDICATOR_STYLE_. The type puts them in one class, so a check that a number belongs
// to this type does not by itself tell that it is one of the drawing styles.
GType gtk_jarnel_indicator_style_get_type(void) {
  static gsize type = 0;
  // If two entries ever have the same number, g_enum_get_value answers the one that stands first,
  // while both nicks keep working. So the order matters for turning a number into a name, and an
  // alias belongs after the name that is to be printed.
  static const GEnumValue values[] = {
      {GTK_JARNEL_INDICATOR_STYLE_PLAIN, "GTK_JARNEL_INDICATOR_STYLE_PLAIN", "plain"},
      {GTK_JARNEL_INDICATOR_STYLE_SQUIGGLE, "GTK_JARNEL_INDICATOR_STYLE_SQUIGGLE", "squiggle"},
      {GTK_JARNEL_INDICATOR_STYLE_TT, "GTK_JARNEL_INDICATOR_STYLE_TT", "tt"},
      {GTK_JARNEL_INDICATOR_STYLE_DIAGONAL, "GTK_JARNEL_INDICATOR_STYLE_DIAGONAL", "diagonal"},
      {GTK_JARNEL_INDICATOR_STYLE_STRIKE, "GTK_JARNEL_INDICATOR_STYLE_STRIKE", "strike"},
      {GTK_JARNEL_INDICATOR_STYLE_HIDDEN, "GTK_JARNEL_INDICATOR_STYLE_HIDDEN", "hidden"},
      {GTK_JARNEL_INDICATOR_STYLE_BOX, "GTK_JARNEL_INDICATOR_STYLE_BOX", "box"},
      {GTK_JARNEL_INDICATOR_STYLE_ROUNDBOX, "GTK_JARNEL_INDICATOR_STYLE_ROUNDBOX", "roundbox"},
      {GTK_JARNEL_INDICATOR_STYLE_MAX, "GTK_JARNEL_INDICATOR_STYLE_MAX", "max"},
      {GTK_JARNEL_INDICATOR_STYLE_CONTAINER, "GTK_JARNEL_INDICATOR_STYLE_CONTAINER", "container"},
      {GTK_JARNEL_INDICATOR_STYLE_0_MASK, "GTK_JARNEL_INDICATOR_STYLE_0_MASK", "0-mask"},
      {GTK_JARNEL_INDICATOR_STYLE_1_MASK, "GTK_JARNEL_INDICATOR_STYLE_1_MASK", "1-mask"},
      {GTK_JARNEL_INDICATOR_STYLE_2_MASK, "GTK_JARNEL_INDICATOR_STYLE_2_MASK", "2-mask"},
      {GTK_JARNEL_INDICATOR_STYLE_S_MASK, "GTK_JARNEL_INDICATOR_STYLE_S_MASK", "s-mask"},
      {0, nullptr, nullptr},
  };
  // The MASK constants give nicks that start with a digit or a single letter: 0_MASK becomes
  // "0-mask" and S_MASK becomes "s-mask". The nicks "hidden", "box", "max" and "container" occur
  // in other types as well, so the type has to be known before one of them is turned into a
  // number.
  return RegisterOnce(type, "GtkJarnelIndicatorStyle", values);
}

// Four ways of showing indentation guides, "none" included. Because "none" is an entry, turning
// the guides off is an ordinary value of the type and needs no separate flag or out-of-range
// number.
GType gtk_jarnel_indent_view_get_type(void) {
  static gsize type = 0;
  // LOOKFORWARD and LOOKBOTH are single words in the constants, hence "lookforward" and "lookboth"
  // without a hyphen. Changing a nick to a more readable form would compile without complaint and
  // then fail at run time wherever the old text is looked up.
  static const GEnumValue values[] = {
      {GTK_JARNEL_INDENT_VIEW_NONE, "GTK_JARNEL_INDENT_VIEW_NONE", "none"},
      {GTK_JARNEL_INDENT_VIEW_REAL, "GTK_JARNEL_INDENT_VIEW_REAL", "real"},
      {GTK_JARNEL_INDENT_VIEW_LOOKFORWARD, "GTK_JARNEL_INDENT_VIEW_LOOKFORWARD", "lookforward"},
      {GTK_JARNEL_INDENT_VIEW_LOOKBOTH, "GTK_JARNEL_INDENT_VIEW_LOOKBOTH", "lookboth"},
      {0, nullptr, nullptr},
  };
  return RegisterOnce(type, "GtkJarnelIndentView", values);
}

// Five colour treatments for printing. The type is needed where the option passes through GObject,
// as in a property or a signal argument; plain C calls can pass the constant as it is and don't
// depend on this getter having been called.
GType gtk_jarnel_print_option_get_type(void) {
  static gsize type = 0;
  // "colouronwhite" is the full nick of one entry and the start of the next one,
  // "colouronwhitedefaultbg"; the exact comparison keeps them apart. The spelling follows the
  // constants, so "coloronwhite" is not found. The longest constant takes two rows, and its nick
  // sits alone on the second.
  static const GEnumValue values[] = {
      {GTK_JARNEL_PRINT_OPTION_NORMAL, "GTK_JARNEL_PRINT_OPTION_NORMAL", "normal"},
      {GTK_JARNEL_PRINT_OPTION_INVERTLIGHT, "GTK_JARNEL_PRINT_OPTION_INVERTLIGHT", "invertlight"},
      {GTK_JARNEL_PRINT_OPTION_BLACKONWHITE, "GTK_JARNEL_PRINT_OPTION_BLACKONWHITE", "blackonwhite"},
      {GTK_JARNEL_PRINT_OPTION_COLOURONWHITE, "GTK_JARNEL_PRINT_OPTION_COLOURONWHITE", "colouronwhite"},
      {GTK_JARNEL_PRINT_OPTION_COLOURONWHITEDEFAULTBG, "GTK_JARNEL_PRINT_OPTION_COLOURONWHITEDEFAULTBG",
       "colouronwhitedefaultbg"},
      {0, nullptr, nullptr},
  };
  return RegisterOnce(type, "GtkJarnelPrintOption", values);
}

// The counterpart of gtk_jarnel_search_flag_get_type for the GTK_JARNEL_FIND_OPTION_ constants.
// Code that reads a nick has to pick the class that goes with the constants it will pass on,
// because the id, the C names and three of the five nicks differ.
GType gtk_jarnel_find_option_get_type(void) {
  static gsize type = 0;
  // WHOLEWORD, MATCHCASE and WORDSTART are written here without an underscore, so their nicks are
  // "wholeword", "matchcase" and "wordstart". The search flag type has "whole-word", "match-case"
  // and "word-start" in the same order.
  static const GEnumValue values[] = {
      {GTK_JARNEL_FIND_OPTION_WHOLEWORD, "GTK_JARNEL_FIND_OPTION_WHOLEWORD", "wholeword"},
      {GTK_JARNEL_FIND_OPTION_MATCHCASE, "GTK_JARNEL_FIND_OPTION_MATCHCASE", "matchcase"},
      {GTK_JARNEL_FIND_OPTION_WORDSTART, "GTK_JARNEL_FIND_OPTION_WORDSTART", "wordstart"},
      {GTK_JARNEL_FIND_OPTION_REGEXP, "GTK_JARNEL_FIND_OPTION_REGEXP", "regexp"},
      {GTK_JARNEL_FIND_OPTION_POSIX, "GTK_JARNEL_FIND_OPTION_POSIX", "posix"},
      {0, nullptr, nullptr},
  };
  return RegisterOnce(type, "GtkJarnelFindOption", values);
}

// Names the constants that make up a fold level number. g_enum_get_value compares the whole number
// and does not look at single bits. A number put together from two of these constants is found
// only if some entry has exactly that sum, so a caller who wants a name first isolates the part of
// interest and looks that up.
GType gtk_jarnel_fold_level_get_type(void) {
  static gsize type = 0;
  // WHITEFLAG, HEADERFLAG and NUMBERMASK end in words that tell their role, and the nicks keep
  // them: "whiteflag", "headerflag", "numbermask". A brace list does not allow a constant that
  // doesn't fit in the gint field, so a header value too large for it stops the build here instead
  // of being cut short.
  static const GEnumValue values[] = {
      {GTK_JARNEL_FOLD_LEVEL_BASE, "GTK_JARNEL_FOLD_LEVEL_BASE", "base"},
      {GTK_JARNEL_FOLD_LEVEL_WHITEFLAG, "GTK_JARNEL_FOLD_LEVEL_WHITEFLAG", "whiteflag"},
      {GTK_JARNEL_FOLD_LEVEL_HEADERFLAG, "GTK_JARNEL_FOLD_LEVEL_HEADERFLAG", "headerflag"},
      {GTK_JARNEL_FOLD_LEVEL_NUMBERMASK, "GTK_JARNEL_FOLD_LEVEL_NUMBERMASK", "numbermask"},
      {0, nullptr, nullptr},
  };
  return RegisterOnce(type, "GtkJarnelFoldLevel", values);
}

// Where fold lines are drawn, before or after a line and for the expanded or the contracted state,
// plus "levelnumbers". It is a different type from the fold level one next to it: this one
// describes how folds are displayed, the other the numbers that are stored per line.
GType gtk_jarnel_fold_flag_get_type(void) {
  static gsize type = 0;
  // Only the underscore that the constant has becomes a hyphen: LINEBEFORE_EXPANDED gives
  // "linebefore-expanded", not "line-before-expanded". The four line entries are the combinations
  // of two positions with two states, so a new state would need two more entries, one for each
  // position.
  static const GEnumValue values[] = {
      {GTK_JARNEL_FOLD_FLAG_LINEBEFORE_EXPANDED, "GTK_JARNEL_FOLD_FLAG_LINEBEFORE_EXPANDED", "linebefore-expanded"},
      {GTK_JARNEL_FOLD_FLAG_LINEBEFORE_CONTRACTED, "GTK_JARNEL_FOLD_FLAG_LINEBEFORE_CONTRACTED",
       "linebefore-contracted"},
      {GTK_JARNEL_FOLD_FLAG_LINEAFTER_EXPANDED, "GTK_JARNEL_FOLD_FLAG_LINEAFTER_EXPANDED", "lineafter-expanded"},
      {GTK_JARNEL_FOLD_FLAG_LINEAFTER_CONTRACTED, "GTK_JARNEL_FOLD_FLAG_LINEAFTER_CONTRACTED", "lineafter-contracted"},
      {GTK_JARNEL_FOLD_FLAG_LEVELNUMBERS, "GTK_JARNEL_FOLD_FLAG_LEVELNUMBERS", "levelnumbers"},
      {0, nullptr, nullptr},
  };
  return RegisterOnce(type, "GtkJarnelFoldFlag", values);
}

// How long lines are wrapped: not at all, at words or at characters. The three getters that follow
// describe the details of a wrapped line, that is its marks, where they stand and how the
// continuation is indented, each with a type of its own.
GType gtk_jarnel_wrap_get_type(void) {
  static gsize type = 0;
  // The prefix of this type, GTK_JARNEL_WRAP_, also begins the constants of the three more
  // detailed wrap types. An entry of theirs put here by mistake would compile, since any integer
  // constant fits the first field, and would then be accepted as a wrap mode.
  static const GEnumValue values[] = {
      {GTK_JARNEL_WRAP_NONE, "GTK_JARNEL_WRAP_NONE", "none"},
      {GTK_JARNEL_WRAP_WORD, "GTK_JARNEL_WRAP_WORD", "word"},
      {GTK_JARNEL_WRAP_CHAR, "GTK_JARNEL_WRAP_CHAR", "char"},
      {0, nullptr, nullptr},
  };
  return RegisterOnce(type, "GtkJarnelWrap", values);
}

// Which marks show that a line is wrapped. "none" stands for a different constant here than in
// gtk_jarnel_wrap_get_type: GTK_JARNEL_WRAP_VISUAL_FLAG_NONE against GTK_JARNEL_WRAP_NONE. The C
// name in the second field is unique across the types, so it suits a log message better than the
// nick does.
GType gtk_jarnel_wrap_visual_flag_get_type(void) {
  static gsize type = 0;
  static const GEnumValue values[] = {
      {GTK_JARNEL_WRAP_VISUAL_FLAG_NONE, "GTK_JARNEL_WRAP_VISUAL_FLAG_NONE", "none"},
      {GTK_JARNEL_WRAP_VISUAL_FLAG_END, "GTK_JARNEL_WRAP_VISUAL_FLAG_END", "end"},
      {GTK_JARNEL_WRAP_VISUAL_FLAG_START, "GTK_JARNEL_WRAP_VISUAL_FLAG_START", "start"},
      {GTK_JARNEL_WRAP_VISUAL_FLAG_MARGIN, "GTK_JARNEL_WRAP_VISUAL_FLAG_MARGIN", "margin"},
      {0, nullptr, nullptr},
  };
  // Of these names, "start" is also a message nick and "end" a key nick. Taking the id from this
  // getter, instead of guessing a type from the text, settles which one is meant.
  return RegisterOnce(type, "GtkJarnelWrapVisualFlag", values);
}

// Whether the marks stand at the default place or close to the text. It goes with the wrap visual
// flag type: that one selects the marks, this one their position, and a caller normally has to
// convert the two settings separately, each with its own class.
GType gtk_jarnel_wrap_visual_location_get_type(void) {
  static gsize type = 0;
  // Several underscores give several hyphens: after the prefix GTK_JARNEL_WRAP_VISUAL_LOCATION_ is
  // taken off, START_BY_TEXT becomes "start-by-text". The nicks here are built to match the wrap
  // flag's "start" and "end" but are not equal to them, so the flag's nick is not accepted as a
  // location.
  static const GEnumValue values[] = {
      {GTK_JARNEL_WRAP_VISUAL_LOCATION_DEFAULT, "GTK_JARNEL_WRAP_VISUAL_LOCATION_DEFAULT", "default"},
      {GTK_JARNEL_WRAP_VISUAL_LOCATION_END_BY_TEXT, "GTK_JARNEL_WRAP_VISUAL_LOCATION_END_BY_TEXT", "end-by-text"},
      {GTK_JARNEL_WRAP_VISUAL_LOCATION_START_BY_TEXT, "GTK_JARNEL_WRAP_VISUAL_LOCATION_START_BY_TEXT", "start-by-text"},
      {0, nullptr, nullptr},
  };
  return RegisterOnce(type, "GtkJarnelWrapVisualLocation", values);
}

// How the continuation rows of a wrapped line are indented. The registered name, the function name
// and the constants share their stem in three spellings: GtkJarnelWrapIndentMode,
// gtk_jarnel_wrap_indent_mode and GTK_JARNEL_WRAP_INDENT_MODE. A rename has to reach all three for
// a reader, or a tool that derives one from the other, to find the type.
GType gtk_jarnel_wrap_indent_mode_get_type(void) {
  static gsize type = 0;
  // The prefix is removed once only, from the front. GTK_JARNEL_WRAP_INDENT_MODE_INDENT therefore
  // keeps its last word and gives "indent", although the same word also occurs inside the prefix.
  static const GEnumValue values[] = {
      {GTK_JARNEL_WRAP_INDENT_MODE_FIXED, "GTK_JARNEL_WRAP_INDENT_MODE_FIXED", "fixed"},
      {GTK_JARNEL_WRAP_INDENT_MODE_SAME, "GTK_JARNEL_WRAP_INDENT_MODE_SAME", "same"},
      {GTK_JARNEL_WRAP_INDENT_MODE_INDENT, "GTK_JARNEL_WRAP_INDENT_MODE_INDENT", "indent"},
      {0, nullptr, nullptr},
  };
  return RegisterOnce(type, "GtkJarnelWrapIndentMode", values);
}

// How much line layout is kept for reuse, from nothing through the caret line and the page to the
// whole document. The entries stand in that growing order for the reader; GObject attaches no
// meaning to the order, and code that compares two settings relies on the numbers in the header.
GType gtk_jarnel_line_cache_get_type(void) {
  static gsize type = 0;
  // "document", "page" and "caret" say what is covered and stand for no object. Each is a plain
  // number, so a GValue of this type is copied like an integer and nothing has to be freed after
  // it.
  static const GEnumValue values[] = {
      {GTK_JARNEL_LINE_CACHE_NONE, "GTK_JARNEL_LINE_CACHE_NONE", "none"},
      {GTK_JARNEL_LINE_CACHE_CARET, "GTK_JARNEL_LINE_CACHE_CARET", "caret"},
      {GTK_JARNEL_LINE_CACHE_PAGE, "GTK_JARNEL_LINE_CACHE_PAGE", "page"},
      {GTK_JARNEL_LINE_CACHE_DOCUMENT, "GTK_JARNEL_LINE_CACHE_DOCUMENT", "document"},
      {0, nullptr, nullptr},
  };
  return RegisterOnce(type, "GtkJarnelLineCache", values);
}

// How text edges are smoothed. The constants repeat a word, as in
// GTK_JARNEL_FONT_QUALITY_QUALITY_DEFAULT, so the shared prefix is longer than the type name
// suggests and ends after the second QUALITY_.
GType gtk_jarnel_font_quality_get_type(void) {
  static gsize type = 0;
  // With the longer prefix removed, QUALITY_NON_ANTIALIASED becomes "non-antialiased" and
  // QUALITY_MASK becomes "mask". A lookup of "quality-default" answers null; the nick is
  // "default". The "mask" entry stands first and is a value like the others to GObject, so a list
  // of qualities for a user has to skip it explicitly.
  static const GEnumValue values[] = {
      {GTK_JARNEL_FONT_QUALITY_QUALITY_MASK, "GTK_JARNEL_FONT_QUALITY_QUALITY_MASK", "mask"},
      {GTK_JARNEL_FONT_QUALITY_QUALITY_DEFAULT, "GTK_JARNEL_FONT_QUALITY_QUALITY_DEFAULT", "default"},
      {GTK_JARNEL_FONT_QUALITY_QUALITY_NON_ANTIALIASED, "GTK_JARNEL_FONT_QUALITY_QUALITY_NON_ANTIALIASED",
       "non-antialiased"},
      {GTK_JARNEL_FONT_QUALITY_QUALITY_ANTIALIASED, "GTK_JARNEL_FONT_QUALITY_QUALITY_ANTIALIASED", "antialiased"},
      {GTK_JARNEL_FONT_QUALITY_QUALITY_LCD_OPTIMIZED, "GTK_JARNEL_FONT_QUALITY_QUALITY_LCD_OPTIMIZED", "lcd-optimized"},
      {0, nullptr, nullptr},
  };
  return RegisterOnce(type, "GtkJarnelFontQuality", values);
}

// Whether a paste goes in once or into each selection. With two entries this could pass for a
// boolean, but as an enumeration it has readable nicks and can take a third choice later without a
// change in the type of a property that uses it.
GType gtk_jarnel_multi_paste_get_type(void) {
  static gsize type = 0;
  // Three elements for two values: the terminator is counted by the compiler but not by the class,
  // whose n_values is 2. Code that needs the number of choices should ask the class and not the
  // size of the array.
  static const GEnumValue values[] = {
      {GTK_JARNEL_MULTI_PASTE_ONCE, "GTK_JARNEL_MULTI_PASTE_ONCE", "once"},
      {GTK_JARNEL_MULTI_PASTE_EACH, "GTK_JARNEL_MULTI_PASTE_EACH", "each"},
      {0, nullptr, nullptr},
  };
  return RegisterOnce(type, "GtkJarnelMultiPaste", values);
}

// How the long-line edge is shown: not at all, as a line or as a background colour.
// GTK_JARNEL_EDGE_VISUAL_STYLE_ is the full prefix, so the word STYLE is not part of any nick.
GType gtk_jarnel_edge_visual_style_get_type(void) {
  static gsize type = 0;
  static const GEnumValue values[] = {
      {GTK_JARNEL_EDGE_VISUAL_STYLE_NONE, "GTK_JARNEL_EDGE_VISUAL_STYLE_NONE", "none"},
      {GTK_JARNEL_EDGE_VISUAL_STYLE_LINE, "GTK_JARNEL_EDGE_VISUAL_STYLE_LINE", "line"},
      {GTK_JARNEL_EDGE_VISUAL_STYLE_BACKGROUND, "GTK_JARNEL_EDGE_VISUAL_STYLE_BACKGROUND", "background"},
      {0, nullptr, nullptr},
  };
  // "line" is a nick here and in the caret style type, and the selection mode type has "lines".
  // Each call passes its own table and its own static variable to the same helper. The pairing of
  // the three arguments is thus made on this one row, and a copied getter needs a new name here,
  // or GObject will refuse the second registration.
  return RegisterOnce(type, "GtkJarnelEdgeVisualStyle", values);
}

// The outcome of an operation: success, a general failure or a failed allocation. The class only
// names the codes. A code that is not in the table has no entry, so a message built from it needs
// a fallback text for the null answer.
GType gtk_jarnel_status_get_type(void) {
  static gsize type = 0;
  // BADALLOC is one word, so its nick is "badalloc". The nicks are fixed identifiers for code and
  // stored text and are not translated; a text meant for the user has to be made separately.
  static const GEnumValue values[] = {
      {GTK_JARNEL_STATUS_OK, "GTK_JARNEL_STATUS_OK", "ok"},
      {GTK_JARNEL_STATUS_FAILURE, "GTK_JARNEL_STATUS_FAILURE", "failure"},
      {GTK_JARNEL_STATUS_BADALLOC, "GTK_JARNEL_STATUS_BADALLOC", "badalloc"},
      {0, nullptr, nullptr},
  };
  return RegisterOnce(type, "GtkJarnelStatus", values);
}

// The mouse cursor to show, normal or waiting. The value field of an entry is a signed gint, so a
// constant with a negative number can be registered and looked up like any other, and the class's
// minimum is then negative as well.
GType gtk_jarnel_cursor_shape_get_type(void) {
  static gsize type = 0;
  // The nick is "normal", whereas the key modifier type shortens its own to "norm"; the print
  // option type has "normal" too. Only the spelling listed in the class at hand is accepted.
  static const GEnumValue values[] = {
      {GTK_JARNEL_CURSOR_SHAPE_NORMAL, "GTK_JARNEL_CURSOR_SHAPE_NORMAL", "normal"},
      {GTK_JARNEL_CURSOR_SHAPE_WAIT, "GTK_JARNEL_CURSOR_SHAPE_WAIT", "wait"},
      {0, nullptr, nullptr},
  };
  return RegisterOnce(type, "GtkJarnelCursorShape", values);
}

// The constants that govern how far the view moves to keep the caret in sight. Single settings
// have names here. As in the fold level type, a sum of several is matched as one number, so a
// policy that combines them has to be taken apart before its parts can be named.
GType gtk_jarnel_caret_policy_get_type(void) {
  static gsize type = 0;
  // SLOP, STRICT, JUMPS and EVEN have no further underscore, so the nicks are just their
  // lower-case forms. The same four names serve a horizontal as well as a vertical policy; the
  // message table has a separate setter for each, "setxcaretpolicy" and "setycaretpolicy".
  static const GEnumValue values[] = {
      {GTK_JARNEL_CARET_POLICY_SLOP, "GTK_JARNEL_CARET_POLICY_SLOP", "slop"},
      {GTK_JARNEL_CARET_POLICY_STRICT, "GTK_JARNEL_CARET_POLICY_STRICT", "strict"},
      {GTK_JARNEL_CARET_POLICY_JUMPS, "GTK_JARNEL_CARET_POLICY_JUMPS", "jumps"},
      {GTK_JARNEL_CARET_POLICY_EVEN, "GTK_JARNEL_CARET_POLICY_EVEN", "even"},
      {0, nullptr, nullptr},
  };
  return RegisterOnce(type, "GtkJarnelCaretPolicy", values);
}

// The shape of a selection: a run of text, a rectangle, whole lines or a thin rectangle. GTK
// itself has a GtkSelectionMode with gtk_selection_mode_get_type, which is about rows in lists.
// The JARNEL part in the function and in the registered name keeps the two from colliding at link
// time and in the type table.
GType gtk_jarnel_selection_mode_get_type(void) {
  static gsize type = 0;
  static const GEnumValue values[] = {
      {GTK_JARNEL_SELECTION_MODE_STREAM, "GTK_JARNEL_SELECTION_MODE_STREAM", "stream"},
      {GTK_JARNEL_SELECTION_MODE_RECTANGLE, "GTK_JARNEL_SELECTION_MODE_RECTANGLE", "rectangle"},
      {GTK_JARNEL_SELECTION_MODE_LINES, "GTK_JARNEL_SELECTION_MODE_LINES", "lines"},
      {GTK_JARNEL_SELECTION_MODE_THIN, "GTK_JARNEL_SELECTION_MODE_THIN", "thin"},
      {0, nullptr, nullptr},
  };
  // Dropping the middle part of this string to shorten it would ask GObject for a name that GTK
  // uses for its own type, and the registration would fail in a process where that one is already
  // registered.
  return RegisterOnce(type, "GtkJarnelSelectionMode", values);
}

// Whether the caret keeps its column when it moves up and down. There are three states and not
// two, so the value should not be tested as true or false: code that treats any non-zero number as
// "on" would lose the difference between "on" and "whitespace".
GType gtk_jarnel_caret_sticky_get_type(void) {
  static gsize type = 0;
  // "on" and "off" are nicks for g_enum_get_value_by_nick and are not read as booleans. Texts such
  // as "true" or "yes" are not in the table and give null.
  static const GEnumValue values[] = {
      {GTK_JARNEL_CARET_STICKY_OFF, "GTK_JARNEL_CARET_STICKY_OFF", "off"},
      {GTK_JARNEL_CARET_STICKY_ON, "GTK_JARNEL_CARET_STICKY_ON", "on"},
      {GTK_JARNEL_CARET_STICKY_WHITESPACE, "GTK_JARNEL_CARET_STICKY_WHITESPACE", "whitespace"},
      {0, nullptr, nullptr},
  };
  return RegisterOnce(type, "GtkJarnelCaretSticky", values);
}

// What the caret looks like: invisible, a line or a block. It is independent of the caret sticky
// and caret policy types before it, which deal with the caret's movement, so the three can be set
// in any combination.
GType gtk_jarnel_caret_style_get_type(void) {
  static gsize type = 0;
  // The entry "invisible" means that hiding the caret is one of the styles. Its counterpart in the
  // white space type has the same nick but a different constant, GTK_JARNEL_WHITE_SPACE_INVISIBLE,
  // and a value of one type can't be put into a GValue of the other by way of the checked setters
  // without first going through the number.
  static const GEnumValue values[] = {
      {GTK_JARNEL_CARET_STYLE_INVISIBLE, "GTK_JARNEL_CARET_STYLE_INVISIBLE", "invisible"},
      {GTK_JARNEL_CARET_STYLE_LINE, "GTK_JARNEL_CARET_STYLE_LINE", "line"},
      {GTK_JARNEL_CARET_STYLE_BLOCK, "GTK_JARNEL_CARET_STYLE_BLOCK", "block"},
      {0, nullptr, nullptr},
  };
  return RegisterOnce(type, "GtkJarnelCaretStyle", values);
}

// The name suggests yes or no, but there are three answers: hidden, shown plainly or shown in a
// box. A property for it has to be declared as an enumeration with this id; a boolean could not
// tell "standard" from "boxed".
GType gtk_jarnel_annotation_visible_get_type(void) {
  static gsize type = 0;
  // The prefix ends with VISIBLE_, so the first constant reads
  // GTK_JARNEL_ANNOTATION_VISIBLE_HIDDEN, and only "hidden" is the nick. "visible" is not an
  // entry; the plain visible state is "standard".
  static const GEnumValue values[] = {
      {GTK_JARNEL_ANNOTATION_VISIBLE_HIDDEN, "GTK_JARNEL_ANNOTATION_VISIBLE_HIDDEN", "hidden"},
      {GTK_JARNEL_ANNOTATION_VISIBLE_STANDARD, "GTK_JARNEL_ANNOTATION_VISIBLE_STANDARD", "standard"},
      {GTK_JARNEL_ANNOTATION_VISIBLE_BOXED, "GTK_JARNEL_ANNOTATION_VISIBLE_BOXED", "boxed"},
      {0, nullptr, nullptr},
  };
  return RegisterOnce(type, "GtkJarnelAnnotationVisible", values);
}

// Where the caret may go beyond the end of a line. The message table sets and reads this choice
// through "setvirtualspaceoptions" and "getvirtualspaceoptions", which are entries of another
// type; this class only names the argument.
GType gtk_jarnel_virtual_space_get_type(void) {
  static gsize type = 0;
  // RECTANGULARSELECTION and USERACCESSIBLE are run together in the constants and so in the nicks:
  // "rectangularselection" is found, "rectangular-selection" is not. The first of them is split
  // over two rows for its length, which the compiler does not see.
  static const GEnumValue values[] = {
      {GTK_JARNEL_VIRTUAL_SPACE_NONE, "GTK_JARNEL_VIRTUAL_SPACE_NONE", "none"},
      {GTK_JARNEL_VIRTUAL_SPACE_RECTANGULARSELECTION, "GTK_JARNEL_VIRTUAL_SPACE_RECTANGULARSELECTION",
       "rectangularselection"},
      {GTK_JARNEL_VIRTUAL_SPACE_USERACCESSIBLE, "GTK_JARNEL_VIRTUAL_SPACE_USERACCESSIBLE", "useraccessible"},
      {0, nullptr, nullptr},
  };
  return RegisterOnce(type, "GtkJarnelVirtualSpace", values);
}

// The kinds of change a document reports. In spite of the word Flags in the name, the helper
// registers it as an enumeration, so G_TYPE_IS_ENUM holds for the id and G_TYPE_IS_FLAGS does not.
// Its class is a GEnumClass: use g_value_set_enum and the g_enum_ lookups with it, since casting
// the class to GFlagsClass or calling the g_flags_ functions would misread it.
GType gtk_jarnel_modification_flags_get_type(void) {
  static gsize type = 0;
  // These nicks are mostly hyphenated, as the constants have underscores between the words:
  // CHANGE_LINE_STATE becomes "change-line-state". Two of the 19 are easily confused,
  // "multi-step-undo-redo" and "multi-step-in-undo-redo", and a third, "multi-line-undo-redo", is
  // close to both. Text is compared in full, so each reaches its own entry.
  static const GEnumValue values[] = {
      {GTK_JARNEL_MODIFICATION_FLAGS_INSERT_TEXT, "GTK_JARNEL_MODIFICATION_FLAGS_INSERT_TEXT", "insert-text"},
      {GTK_JARNEL_MODIFICATION_FLAGS_DELETE_TEXT, "GTK_JARNEL_MODIFICATION_FLAGS_DELETE_TEXT", "delete-text"},
      {GTK_JARNEL_MODIFICATION_FLAGS_CHANGE_STYLE, "GTK_JARNEL_MODIFICATION_FLAGS_CHANGE_STYLE", "change-style"},
      {GTK_JARNEL_MODIFICATION_FLAGS_CHANGE_FOLD, "GTK_JARNEL_MODIFICATION_FLAGS_CHANGE_FOLD", "change-fold"},
      {GTK_JARNEL_MODIFICATION_FLAGS_USER, "GTK_JARNEL_MODIFICATION_FLAGS_USER", "user"},
      {GTK_JARNEL_MODIFICATION_FLAGS_UNDO, "GTK_JARNEL_MODIFICATION_FLAGS_UNDO", "undo"},
      {GTK_JARNEL_MODIFICATION_FLAGS_REDO, "GTK_JARNEL_MODIFICATION_FLAGS_REDO", "redo"},
      {GTK_JARNEL_MODIFICATION_FLAGS_MULTI_STEP_UNDO_REDO, "GTK_JARNEL_MODIFICATION_FLAGS_MULTI_STEP_UNDO_REDO",
       "multi-step-undo-redo"},
      {GTK_JARNEL_MODIFICATION_FLAGS_MULTI_STEP_IN_UNDO_REDO, "GTK_JARNEL_MODIFICATION_FLAGS_MULTI_STEP_IN_UNDO_REDO",
       "multi-step-in-undo-redo"},
      {GTK_JARNEL_MODIFICATION_FLAGS_CHANGE_MARKER, "GTK_JARNEL_MODIFICATION_FLAGS_CHANGE_MARKER", "change-marker"},
      {GTK_JARNEL_MODIFICATION_FLAGS_BEFORE_INSERT, "GTK_JARNEL_MODIFICATION_FLAGS_BEFORE_INSERT", "before-insert"},
      {GTK_JARNEL_MODIFICATION_FLAGS_BEFORE_DELETE, "GTK_JARNEL_MODIFICATION_FLAGS_BEFORE_DELETE", "before-delete"},
      {GTK_JARNEL_MODIFICATION_FLAGS_MULTI_LINE_UNDO_REDO, "GTK_JARNEL_MODIFICATION_FLAGS_MULTI_LINE_UNDO_REDO",
       "multi-line-undo-redo"},
      {GTK_JARNEL_MODIFICATION_FLAGS_START_ACTION, "GTK_JARNEL_MODIFICATION_FLAGS_START_ACTION", "start-action"},
      {GTK_JARNEL_MODIFICATION_FLAGS_CHANGE_INDICATOR, "GTK_JARNEL_MODIFICATION_FLAGS_CHANGE_INDICATOR",
       "change-indicator"},
      {GTK_JARNEL_MODIFICATION_FLAGS_CHANGE_LINE_STATE, "GTK_JARNEL_MODIFICATION_FLAGS_CHANGE_LINE_STATE",
       "change-line-state"},
      {GTK_JARNEL_MODIFICATION_FLAGS_CHANGE_MARGIN, "GTK_JARNEL_MODIFICATION_FLAGS_CHANGE_MARGIN", "change-margin"},
      {GTK_JARNEL_MODIFICATION_FLAGS_CHANGE_ANNOTATION, "GTK_JARNEL_MODIFICATION_FLAGS_CHANGE_ANNOTATION",
       "change-annotation"},
      {GTK_JARNEL_MODIFICATION_FLAGS_CONTAINER, "GTK_JARNEL_MODIFICATION_FLAGS_CONTAINER", "container"},
      {0, nullptr, nullptr},
  };
  // "undo" and "redo" are also message nicks. Here they mark the origin of a change that has taken
  // place, there they name a command that asks for one, so a log that prints nicks should print
  // the type's name beside them.
  return RegisterOnce(type, "GtkJarnelModificationFlags", values);
}

// Key names for the editor's own key constants, 20 of them. These are numbers from this library's
// header, and nothing here ties them to GDK's key values. A key taken from a GDK event needs a
// conversion before it is looked up in this class.
GType gtk_jarnel_keys_get_type(void) {
  static gsize type = 0;
  // "delete" and "return" would be keywords as C++ identifiers but are ordinary text in a string.
  // PRIOR and NEXT keep their names, so "page-up" and "pageup" are not found among the keys.
  // "pageup" does exist as a message nick, where it stands for the movement and not for the key.
  static const GEnumValue values[] = {
      {GTK_JARNEL_KEYS_DOWN, "GTK_JARNEL_KEYS_DOWN", "down"},
      {GTK_JARNEL_KEYS_UP, "GTK_JARNEL_KEYS_UP", "up"},
      {GTK_JARNEL_KEYS_LEFT, "GTK_JARNEL_KEYS_LEFT", "left"},
      {GTK_JARNEL_KEYS_RIGHT, "GTK_JARNEL_KEYS_RIGHT", "right"},
      {GTK_JARNEL_KEYS_HOME, "GTK_JARNEL_KEYS_HOME", "home"},
      {GTK_JARNEL_KEYS_END, "GTK_JARNEL_KEYS_END", "end"},
      {GTK_JARNEL_KEYS_PRIOR, "GTK_JARNEL_KEYS_PRIOR", "prior"},
      {GTK_JARNEL_KEYS_NEXT, "GTK_JARNEL_KEYS_NEXT", "next"},
      {GTK_JARNEL_KEYS_DELETE, "GTK_JARNEL_KEYS_DELETE", "delete"},
      {GTK_JARNEL_KEYS_INSERT, "GTK_JARNEL_KEYS_INSERT", "insert"},
      {GTK_JARNEL_KEYS_ESCAPE, "GTK_JARNEL_KEYS_ESCAPE", "escape"},
      {GTK_JARNEL_KEYS_BACK, "GTK_JARNEL_KEYS_BACK", "back"},
      {GTK_JARNEL_KEYS_TAB, "GTK_JARNEL_KEYS_TAB", "tab"},
      {GTK_JARNEL_KEYS_RETURN, "GTK_JARNEL_KEYS_RETURN", "return"},
      {GTK_JARNEL_KEYS_ADD, "GTK_JARNEL_KEYS_ADD", "add"},
      {GTK_JARNEL_KEYS_SUBTRACT, "GTK_JARNEL_KEYS_SUBTRACT", "subtract"},
      {GTK_JARNEL_KEYS_DIVIDE, "GTK_JARNEL_KEYS_DIVIDE", "divide"},
      {GTK_JARNEL_KEYS_WIN, "GTK_JARNEL_KEYS_WIN", "win"},
      {GTK_JARNEL_KEYS_RWIN, "GTK_JARNEL_KEYS_RWIN", "rwin"},
      {GTK_JARNEL_KEYS_MENU, "GTK_JARNEL_KEYS_MENU", "menu"},
      {0, nullptr, nullptr},
  };
  // "home", "tab" and some others are in both the key and the message type. A key binding joins a
  // number of the first type with one of the second, so a text form of a binding has to resolve
  // each half with its own class.
  return RegisterOnce(type, "GtkJarnelKeys", values);
}

// The modifier that goes with a key. "norm" is the entry for no particular modifier by its name,
// and the other four name one modifier each. There is no entry for a combination such as Ctrl with
// Shift, so the nick for such a number has to be put together by the caller from the single ones.
GType gtk_jarnel_key_mod_get_type(void) {
  static gsize type = 0;
  // Nicks follow the short forms of the constants: "ctrl" is found and "control" is not. The text
  // is case-sensitive as well, so a label such as "Ctrl" that was read from a menu has to be put
  // into lower case before it is looked up.
  static const GEnumValue values[] = {
      {GTK_JARNEL_KEY_MOD_NORM, "GTK_JARNEL_KEY_MOD_NORM", "norm"},
      {GTK_JARNEL_KEY_MOD_SHIFT, "GTK_JARNEL_KEY_MOD_SHIFT", "shift"},
      {GTK_JARNEL_KEY_MOD_CTRL, "GTK_JARNEL_KEY_MOD_CTRL", "ctrl"},
      {GTK_JARNEL_KEY_MOD_ALT, "GTK_JARNEL_KEY_MOD_ALT", "alt"},
      {GTK_JARNEL_KEY_MOD_SUPER, "GTK_JARNEL_KEY_MOD_SUPER", "super"},
      {0, nullptr, nullptr},
  };
  return RegisterOnce(type, "GtkJarnelKeyMod", values);
}

// Whether letter case counts when entries are compared. The British spelling is part of the
// function name and of the registered name, and linking or looking up with "behavior" fails.
GType gtk_jarnel_case_sensitive_behaviour_get_type(void) {
  static gsize type = 0;
  // Both entries are longer than a row, so each nick stands under its constant: RESPECT_CASE gives
  // "respect-case" and IGNORE_CASE gives "ignore-case". The prefix
  // GTK_JARNEL_CASE_SENSITIVE_BEHAVIOUR_ is dropped whole and the word CASE at the end stays.
  static const GEnumValue values[] = {
      {GTK_JARNEL_CASE_SENSITIVE_BEHAVIOUR_RESPECT_CASE, "GTK_JARNEL_CASE_SENSITIVE_BEHAVIOUR_RESPECT_CASE",
       "respect-case"},
      {GTK_JARNEL_CASE_SENSITIVE_BEHAVIOUR_IGNORE_CASE, "GTK_JARNEL_CASE_SENSITIVE_BEHAVIOUR_IGNORE_CASE",
       "ignore-case"},
      {0, nullptr, nullptr},
  };
  return RegisterOnce(type, "GtkJarnelCaseSensitiveBehaviour", values);
}

// Numbers of the syntax lexers, by language. The constants start with GTK_JARNEL_LEXER_ in the
// singular, whereas the function and the registered name use the plural. The type names lexers
// only; selecting one is done through the messages "setlexer" with a number or "setlexerlanguage"
// with a text.
GType gtk_jarnel_lexers_get_type(void) {
  static gsize type = 0;
  // The nicks of this table keep more of the constant than the others do. Only GTK_ is removed, so
  // GTK_JARNEL_LEXER_PYTHON becomes "jarnel-lexer-python", and a lookup of plain "python" answers
  // null. Code that shows language names to a user or builds a nick from a language name has to
  // take off or put on the "jarnel-lexer-" part itself.
  static const GEnumValue values[] = {
      {GTK_JARNEL_LEXER_CONTAINER, "GTK_JARNEL_LEXER_CONTAINER", "jarnel-lexer-container"},
      {GTK_JARNEL_LEXER_NULL, "GTK_JARNEL_LEXER_NULL", "jarnel-lexer-null"},
      {GTK_JARNEL_LEXER_PYTHON, "GTK_JARNEL_LEXER_PYTHON", "jarnel-lexer-python"},
      {GTK_JARNEL_LEXER_CPP, "GTK_JARNEL_LEXER_CPP", "jarnel-lexer-cpp"},
      {GTK_JARNEL_LEXER_HTML, "GTK_JARNEL_LEXER_HTML", "jarnel-lexer-html"},
      {GTK_JARNEL_LEXER_XML, "GTK_JARNEL_LEXER_XML", "jarnel-lexer-xml"},
      {GTK_JARNEL_LEXER_PERL, "GTK_JARNEL_LEXER_PERL", "jarnel-lexer-perl"},
      {GTK_JARNEL_LEXER_SQL, "GTK_JARNEL_LEXER_SQL", "jarnel-lexer-sql"},
      {GTK_JARNEL_LEXER_VB, "GTK_JARNEL_LEXER_VB", "jarnel-lexer-vb"},
      {GTK_JARNEL_LEXER_PROPERTIES, "GTK_JARNEL_LEXER_PROPERTIES", "jarnel-lexer-properties"},
      {GTK_JARNEL_LEXER_ERRORLIST, "GTK_JARNEL_LEXER_ERRORLIST", "jarnel-lexer-errorlist"},
      {GTK_JARNEL_LEXER_MAKEFILE, "GTK_JARNEL_LEXER_MAKEFILE", "jarnel-lexer-makefile"},
      {GTK_JARNEL_LEXER_BATCH, "GTK_JARNEL_LEXER_BATCH", "jarnel-lexer-batch"},
      {GTK_JARNEL_LEXER_XCODE, "GTK_JARNEL_LEXER_XCODE", "jarnel-lexer-xcode"},
      {GTK_JARNEL_LEXER_LATEX, "GTK_JARNEL_LEXER_LATEX", "jarnel-lexer-latex"},
      {GTK_JARNEL_LEXER_LUA, "GTK_JARNEL_LEXER_LUA", "jarnel-lexer-lua"},
      {GTK_JARNEL_LEXER_DIFF, "GTK_JARNEL_LEXER_DIFF", "jarnel-lexer-diff"},
      {GTK_JARNEL_LEXER_CONF, "GTK_JARNEL_LEXER_CONF", "jarnel-lexer-conf"},
      {GTK_JARNEL_LEXER_PASCAL, "GTK_JARNEL_LEXER_PASCAL", "jarnel-lexer-pascal"},
      {GTK_JARNEL_LEXER_AVE, "GTK_JARNEL_LEXER_AVE", "jarnel-lexer-ave"},
      {GTK_JARNEL_LEXER_ADA, "GTK_JARNEL_LEXER_ADA", "jarnel-lexer-ada"},
      {GTK_JARNEL_LEXER_LISP, "GTK_JARNEL_LEXER_LISP", "jarnel-lexer-lisp"},
      {GTK_JARNEL_LEXER_RUBY, "GTK_JARNEL_LEXER_RUBY", "jarnel-lexer-ruby"},
      {GTK_JARNEL_LEXER_EIFFEL, "GTK_JARNEL_LEXER_EIFFEL", "jarnel-lexer-eiffel"},
      {GTK_JARNEL_LEXER_EIFFELKW, "GTK_JARNEL_LEXER_EIFFELKW", "jarnel-lexer-eiffelkw"},
      {GTK_JARNEL_LEXER_TCL, "GTK_JARNEL_LEXER_TCL", "jarnel-lexer-tcl"},
      {GTK_JARNEL_LEXER_NNCRONTAB, "GTK_JARNEL_LEXER_NNCRONTAB", "jarnel-lexer-nncrontab"},
      {GTK_JARNEL_LEXER_BULLANT, "GTK_JARNEL_LEXER_BULLANT", "jarnel-lexer-bullant"},
      {GTK_JARNEL_LEXER_VBSCRIPT, "GTK_JARNEL_LEXER_VBSCRIPT", "jarnel-lexer-vbscript"},
      {GTK_JARNEL_LEXER_BAAN, "GTK_JARNEL_LEXER_BAAN", "jarnel-lexer-baan"},
      {GTK_JARNEL_LEXER_MATLAB, "GTK_JARNEL_LEXER_MATLAB", "jarnel-lexer-matlab"},
      {GTK_JARNEL_LEXER_SCRIPTOL, "GTK_JARNEL_LEXER_SCRIPTOL", "jarnel-lexer-scriptol"},
      {GTK_JARNEL_LEXER_ASM, "GTK_JARNEL_LEXER_ASM", "jarnel-lexer-asm"},
      {GTK_JARNEL_LEXER_CPPNOCASE, "GTK_JARNEL_LEXER_CPPNOCASE", "jarnel-lexer-cppnocase"},
      {GTK_JARNEL_LEXER_FORTRAN, "GTK_JARNEL_LEXER_FORTRAN", "jarnel-lexer-fortran"},
      {GTK_JARNEL_LEXER_F77, "GTK_JARNEL_LEXER_F77", "jarnel-lexer-f77"},
      {GTK_JARNEL_LEXER_CSS, "GTK_JARNEL_LEXER_CSS", "jarnel-lexer-css"},
      {GTK_JARNEL_LEXER_POV, "GTK_JARNEL_LEXER_POV", "jarnel-lexer-pov"},
      {GTK_JARNEL_LEXER_LOUT, "GTK_JARNEL_LEXER_LOUT", "jarnel-lexer-lout"},
      {GTK_JARNEL_LEXER_ESCRIPT, "GTK_JARNEL_LEXER_ESCRIPT", "jarnel-lexer-escript"},
      {GTK_JARNEL_LEXER_PS, "GTK_JARNEL_LEXER_PS", "jarnel-lexer-ps"},
      {GTK_JARNEL_LEXER_NSIS, "GTK_JARNEL_LEXER_NSIS", "jarnel-lexer-nsis"},
      {GTK_JARNEL_LEXER_MMIXAL, "GTK_JARNEL_LEXER_MMIXAL", "jarnel-lexer-mmixal"},
      {GTK_JARNEL_LEXER_CLW, "GTK_JARNEL_LEXER_CLW", "jarnel-lexer-clw"},
      {GTK_JARNEL_LEXER_CLWNOCASE, "GTK_JARNEL_LEXER_CLWNOCASE", "jarnel-lexer-clwnocase"},
      {GTK_JARNEL_LEXER_LOT, "GTK_JARNEL_LEXER_LOT", "jarnel-lexer-lot"},
      {GTK_JARNEL_LEXER_YAML, "GTK_JARNEL_LEXER_YAML", "jarnel-lexer-yaml"},
      {GTK_JARNEL_LEXER_TEX, "GTK_JARNEL_LEXER_TEX", "jarnel-lexer-tex"},
      {GTK_JARNEL_LEXER_METAPOST, "GTK_JARNEL_LEXER_METAPOST", "jarnel-lexer-metapost"},
      {GTK_JARNEL_LEXER_POWERBASIC, "GTK_JARNEL_LEXER_POWERBASIC", "jarnel-lexer-powerbasic"},
      {GTK_JARNEL_LEXER_FORTH, "GTK_JARNEL_LEXER_FORTH", "jarnel-lexer-forth"},
      {GTK_JARNEL_LEXER_ERLANG, "GTK_JARNEL_LEXER_ERLANG", "jarnel-lexer-erlang"},
      {GTK_JARNEL_LEXER_OCTAVE, "GTK_JARNEL_LEXER_OCTAVE", "jarnel-lexer-octave"},
      {GTK_JARNEL_LEXER_MSSQL, "GTK_JARNEL_LEXER_MSSQL", "jarnel-lexer-mssql"},
      {GTK_JARNEL_LEXER_VERILOG, "GTK_JARNEL_LEXER_VERILOG", "jarnel-lexer-verilog"},
      {GTK_JARNEL_LEXER_KIX, "GTK_JARNEL_LEXER_KIX", "jarnel-lexer-kix"},
      {GTK_JARNEL_LEXER_GUI4CLI, "GTK_JARNEL_LEXER_GUI4CLI", "jarnel-lexer-gui4cli"},
      {GTK_JARNEL_LEXER_SPECMAN, "GTK_JARNEL_LEXER_SPECMAN", "jarnel-lexer-specman"},
      {GTK_JARNEL_LEXER_AU3, "GTK_JARNEL_LEXER_AU3", "jarnel-lexer-au3"},
      {GTK_JARNEL_LEXER_APDL, "GTK_JARNEL_LEXER_APDL", "jarnel-lexer-apdl"},
      {GTK_JARNEL_LEXER_BASH, "GTK_JARNEL_LEXER_BASH", "jarnel-lexer-bash"},
      {GTK_JARNEL_LEXER_ASN1, "GTK_JARNEL_LEXER_ASN1", "jarnel-lexer-asn1"},
      {GTK_JARNEL_LEXER_VHDL, "GTK_JARNEL_LEXER_VHDL", "jarnel-lexer-vhdl"},
      {GTK_JARNEL_LEXER_CAML, "GTK_JARNEL_LEXER_CAML", "jarnel-lexer-caml"},
      {GTK_JARNEL_LEXER_BLITZBASIC, "GTK_JARNEL_LEXER_BLITZBASIC", "jarnel-lexer-blitzbasic"},
      {GTK_JARNEL_LEXER_PUREBASIC, "GTK_JARNEL_LEXER_PUREBASIC", "jarnel-lexer-purebasic"},
      {GTK_JARNEL_LEXER_HASKELL, "GTK_JARNEL_LEXER_HASKELL", "jarnel-lexer-haskell"},
      {GTK_JARNEL_LEXER_PHPSCRIPT, "GTK_JARNEL_LEXER_PHPSCRIPT", "jarnel-lexer-phpscript"},
      {GTK_JARNEL_LEXER_TADS3, "GTK_JARNEL_LEXER_TADS3", "jarnel-lexer-tads3"},
      {GTK_JARNEL_LEXER_REBOL, "GTK_JARNEL_LEXER_REBOL", "jarnel-lexer-rebol"},
      {GTK_JARNEL_LEXER_SMALLTALK, "GTK_JARNEL_LEXER_SMALLTALK", "jarnel-lexer-smalltalk"},
      {GTK_JARNEL_LEXER_FLAGSHIP, "GTK_JARNEL_LEXER_FLAGSHIP", "jarnel-lexer-flagship"},
      {GTK_JARNEL_LEXER_CSOUND, "GTK_JARNEL_LEXER_CSOUND", "jarnel-lexer-csound"},
      {GTK_JARNEL_LEXER_FREEBASIC, "GTK_JARNEL_LEXER_FREEBASIC", "jarnel-lexer-freebasic"},
      {GTK_JARNEL_LEXER_INNOSETUP, "GTK_JARNEL_LEXER_INNOSETUP", "jarnel-lexer-innosetup"},
      {GTK_JARNEL_LEXER_OPAL, "GTK_JARNEL_LEXER_OPAL", "jarnel-lexer-opal"},
      {GTK_JARNEL_LEXER_SPICE, "GTK_JARNEL_LEXER_SPICE", "jarnel-lexer-spice"},
      {GTK_JARNEL_LEXER_D, "GTK_JARNEL_LEXER_D", "jarnel-lexer-d"},
      {GTK_JARNEL_LEXER_CMAKE, "GTK_JARNEL_LEXER_CMAKE", "jarnel-lexer-cmake"},
      {GTK_JARNEL_LEXER_GAP, "GTK_JARNEL_LEXER_GAP", "jarnel-lexer-gap"},
      {GTK_JARNEL_LEXER_PLM, "GTK_JARNEL_LEXER_PLM", "jarnel-lexer-plm"},
      {GTK_JARNEL_LEXER_PROGRESS, "GTK_JARNEL_LEXER_PROGRESS", "jarnel-lexer-progress"},
      {GTK_JARNEL_LEXER_ABAQUS, "GTK_JARNEL_LEXER_ABAQUS", "jarnel-lexer-abaqus"},
      {GTK_JARNEL_LEXER_ASYMPTOTE, "GTK_JARNEL_LEXER_ASYMPTOTE", "jarnel-lexer-asymptote"},
      {GTK_JARNEL_LEXER_R, "GTK_JARNEL_LEXER_R", "jarnel-lexer-r"},
      {GTK_JARNEL_LEXER_MAGIK, "GTK_JARNEL_LEXER_MAGIK", "jarnel-lexer-magik"},
      {GTK_JARNEL_LEXER_POWERSHELL, "GTK_JARNEL_LEXER_POWERSHELL", "jarnel-lexer-powershell"},
      {GTK_JARNEL_LEXER_MYSQL, "GTK_JARNEL_LEXER_MYSQL", "jarnel-lexer-mysql"},
      {GTK_JARNEL_LEXER_PO, "GTK_JARNEL_LEXER_PO", "jarnel-lexer-po"},
      {GTK_JARNEL_LEXER_TAL, "GTK_JARNEL_LEXER_TAL", "jarnel-lexer-tal"},
      {GTK_JARNEL_LEXER_COBOL, "GTK_JARNEL_LEXER_COBOL", "jarnel-lexer-cobol"},
      {GTK_JARNEL_LEXER_TACL, "GTK_JARNEL_LEXER_TACL", "jarnel-lexer-tacl"},
      {GTK_JARNEL_LEXER_SORCUS, "GTK_JARNEL_LEXER_SORCUS", "jarnel-lexer-sorcus"},
      {GTK_JARNEL_LEXER_POWERPRO, "GTK_JARNEL_LEXER_POWERPRO", "jarnel-lexer-powerpro"},
      {GTK_JARNEL_LEXER_NIMROD, "GTK_JARNEL_LEXER_NIMROD", "jarnel-lexer-nimrod"},
      {GTK_JARNEL_LEXER_SML, "GTK_JARNEL_LEXER_SML", "jarnel-lexer-sml"},
      {GTK_JARNEL_LEXER_MARKDOWN, "GTK_JARNEL_LEXER_MARKDOWN", "jarnel-lexer-markdown"},
      {GTK_JARNEL_LEXER_TXT2TAGS, "GTK_JARNEL_LEXER_TXT2TAGS", "jarnel-lexer-txt2tags"},
      {GTK_JARNEL_LEXER_A68K, "GTK_JARNEL_LEXER_A68K", "jarnel-lexer-a68k"},
      {GTK_JARNEL_LEXER_MODULA, "GTK_JARNEL_LEXER_MODULA", "jarnel-lexer-modula"},
      {GTK_JARNEL_LEXER_COFFEESCRIPT, "GTK_JARNEL_LEXER_COFFEESCRIPT", "jarnel-lexer-coffeescript"},
      {GTK_JARENL_LEXER_TCMD, "GTK_JARENL_LEXER_TCMD", "jarenl-lexer-tcmd"},
      {GTK_JARNEL_LEXER_AVS, "GTK_JARNEL_LEXER_AVS", "jarnel-lexer-avs"},
      {GTK_JARNEL_LEXER_ECL, "GTK_JARNEL_LEXER_ECL", "jarnel-lexer-ecl"},
      {GTK_JARNEL_LEXER_AUTOMATIC, "GTK_JARNEL_LEXER_AUTOMATIC", "jarnel-lexer-automatic"},
      {0, nullptr, nullptr},
  };
  // A new lexer needs its constant in the header and one entry above the terminator; this row
  // stays the same, as no count is passed. An entry added after the terminator would compile and
  // simply not be seen, because the walk stops at the first null name.
  return RegisterOnce(type, "GtkJarnelLexers", values);
}

// Gives names to the command numbers of the editor, by far the largest type here, with several
// hundred entries. It lets a program turn a number into a readable name and back, for example to
// log the messages it sends or to read key bindings from a file. Being listed says nothing about
// the arguments a message takes; the class holds numbers and texts only.
GType gtk_jarnel_messages_get_type(void) {
  static gsize type = 0;
  // The prefix is GTK_JARNEL_MSG_, not the MESSAGES of the type name. Most constants have no
  // underscore after it, so the nicks are long single words: SETWRAPVISUALFLAGSLOCATION gives
  // "setwrapvisualflagslocation", while OPTIONAL_START gives "optional-start". Watch the double n:
  // "setselectionstart" and "setselectionnstart" are two messages. Both g_enum_get_value and the
  // text lookups walk the table from the top, so a frequent caller does well to keep the entry it
  // found instead of searching each time.
  static const GEnumValue values[] = {
      {GTK_JARNEL_MSG_START, "GTK_JARNEL_MSG_START", "start"},
      {GTK_JARNEL_MSG_OPTIONAL_START, "GTK_JARNEL_MSG_OPTIONAL_START", "optional-start"},
      {GTK_JARNEL_MSG_LEXER_START, "GTK_JARNEL_MSG_LEXER_START", "lexer-start"},
      {GTK_JARNEL_MSG_ADDTEXT, "GTK_JARNEL_MSG_ADDTEXT", "addtext"},
      {GTK_JARNEL_MSG_ADDSTYLEDTEXT, "GTK_JARNEL_MSG_ADDSTYLEDTEXT", "addstyledtext"},
      {GTK_JARNEL_MSG_INSERTTEXT, "GTK_JARNEL_MSG_INSERTTEXT", "inserttext"},
      {GTK_JARNEL_MSG_CLEARALL, "GTK_JARNEL_MSG_CLEARALL", "clearall"},
      {GTK_JARNEL_MSG_CLEARDOCUMENTSTYLE, "GTK_JARNEL_MSG_CLEARDOCUMENTSTYLE", "cleardocumentstyle"},
      {GTK_JARNEL_MSG_GETLENGTH, "GTK_JARNEL_MSG_GETLENGTH", "getlength"},
      {GTK_JARNEL_MSG_GETCHARAT, "GTK_JARNEL_MSG_GETCHARAT", "getcharat"},
      {GTK_JARNEL_MSG_GETCURRENTPOS, "GTK_JARNEL_MSG_GETCURRENTPOS", "getcurrentpos"},
      {GTK_JARNEL_MSG_GETANCHOR, "GTK_JARNEL_MSG_GETANCHOR", "getanchor"},
      {GTK_JARNEL_MSG_GETSTYLEAT, "GTK_JARNEL_MSG_GETSTYLEAT", "getstyleat"},
      {GTK_JARNEL_MSG_REDO, "GTK_JARNEL_MSG_REDO", "redo"},
      {GTK_JARNEL_MSG_SETUNDOCOLLECTION, "GTK_JARNEL_MSG_SETUNDOCOLLECTION", "setundocollection"},
      {GTK_JARNEL_MSG_SELECTALL, "GTK_JARNEL_MSG_SELECTALL", "selectall"},
      {GTK_JARNEL_MSG_SETSAVEPOINT, "GTK_JARNEL_MSG_SETSAVEPOINT", "setsavepoint"},
      {GTK_JARNEL_MSG_GETSTYLEDTEXT, "GTK_JARNEL_MSG_GETSTYLEDTEXT", "getstyledtext"},
      {GTK_JARNEL_MSG_CANREDO, "GTK_JARNEL_MSG_CANREDO", "canredo"},
      {GTK_JARNEL_MSG_MARKERLINEFROMHANDLE, "GTK_JARNEL_MSG_MARKERLINEFROMHANDLE", "markerlinefromhandle"},
      {GTK_JARNEL_MSG_MARKERDELETEHANDLE, "GTK_JARNEL_MSG_MARKERDELETEHANDLE", "markerdeletehandle"},
      {GTK_JARNEL_MSG_GETUNDOCOLLECTION, "GTK_JARNEL_MSG_GETUNDOCOLLECTION", "getundocollection"},
      {GTK_JARNEL_MSG_GETVIEWWS, "GTK_JARNEL_MSG_GETVIEWWS", "getviewws"},
      {GTK_JARNEL_MSG_SETVIEWWS, "GTK_JARNEL_MSG_SETVIEWWS", "setviewws"},
      {GTK_JARNEL_MSG_POSITIONFROMPOINT, "GTK_JARNEL_MSG_POSITIONFROMPOINT", "positionfrompoint"},
      {GTK_JARNEL_MSG_POSITIONFROMPOINTCLOSE, "GTK_JARNEL_MSG_POSITIONFROMPOINTCLOSE", "positionfrompointclose"},
      {GTK_JARNEL_MSG_GOTOLINE, "GTK_JARNEL_MSG_GOTOLINE", "gotoline"},
      {GTK_JARNEL_MSG_GOTOPOS, "GTK_JARNEL_MSG_GOTOPOS", "gotopos"},
      {GTK_JARNEL_MSG_SETANCHOR, "GTK_JARNEL_MSG_SETANCHOR", "setanchor"},
      {GTK_JARNEL_MSG_GETCURLINE, "GTK_JARNEL_MSG_GETCURLINE", "getcurline"},
      {GTK_JARNEL_MSG_GETENDSTYLED, "GTK_JARNEL_MSG_GETENDSTYLED", "getendstyled"},
      {GTK_JARNEL_MSG_CONVERTEOLS, "GTK_JARNEL_MSG_CONVERTEOLS", "converteols"},
      {GTK_JARNEL_MSG_GETEOLMODE, "GTK_JARNEL_MSG_GETEOLMODE", "geteolmode"},
      {GTK_JARNEL_MSG_SETEOLMODE, "GTK_JARNEL_MSG_SETEOLMODE", "seteolmode"},
      {GTK_JARNEL_MSG_STARTSTYLING, "GTK_JARNEL_MSG_STARTSTYLING", "startstyling"},
      {GTK_JARNEL_MSG_SETSTYLING, "GTK_JARNEL_MSG_SETSTYLING", "setstyling"},
      {GTK_JARNEL_MSG_GETBUFFEREDDRAW, "GTK_JARNEL_MSG_GETBUFFEREDDRAW", "getbuffereddraw"},
      {GTK_JARNEL_MSG_SETBUFFEREDDRAW, "GTK_JARNEL_MSG_SETBUFFEREDDRAW", "setbuffereddraw"},
      {GTK_JARNEL_MSG_SETTABWIDTH, "GTK_JARNEL_MSG_SETTABWIDTH", "settabwidth"},
      {GTK_JARNEL_MSG_GETTABWIDTH, "GTK_JARNEL_MSG_GETTABWIDTH", "gettabwidth"},
      {GTK_JARNEL_MSG_SETCODEPAGE, "GTK_JARNEL_MSG_SETCODEPAGE", "setcodepage"},
      {GTK_JARNEL_MSG_SETUSEPALETTE, "GTK_JARNEL_MSG_SETUSEPALETTE", "setusepalette"},
      {GTK_JARNEL_MSG_MARKERDEFINE, "GTK_JARNEL_MSG_MARKERDEFINE", "markerdefine"},
      {GTK_JARNEL_MSG_MARKERSETFORE, "GTK_JARNEL_MSG_MARKERSETFORE", "markersetfore"},
      {GTK_JARNEL_MSG_MARKERSETBACK, "GTK_JARNEL_MSG_MARKERSETBACK", "markersetback"},
      {GTK_JARNEL_MSG_MARKERADD, "GTK_JARNEL_MSG_MARKERADD", "markeradd"},
      {GTK_JARNEL_MSG_MARKERDELETE, "GTK_JARNEL_MSG_MARKERDELETE", "markerdelete"},
      {GTK_JARNEL_MSG_MARKERDELETEALL, "GTK_JARNEL_MSG_MARKERDELETEALL", "markerdeleteall"},
      {GTK_JARNEL_MSG_MARKERGET, "GTK_JARNEL_MSG_MARKERGET", "markerget"},
      {GTK_JARNEL_MSG_MARKERNEXT, "GTK_JARNEL_MSG_MARKERNEXT", "markernext"},
      {GTK_JARNEL_MSG_MARKERPREVIOUS, "GTK_JARNEL_MSG_MARKERPREVIOUS", "markerprevious"},
      {GTK_JARNEL_MSG_MARKERDEFINEPIXMAP, "GTK_JARNEL_MSG_MARKERDEFINEPIXMAP", "markerdefinepixmap"},
      {GTK_JARNEL_MSG_MARKERADDSET, "GTK_JARNEL_MSG_MARKERADDSET", "markeraddset"},
      {GTK_JARNEL_MSG_MARKERSETALPHA, "GTK_JARNEL_MSG_MARKERSETALPHA", "markersetalpha"},
      {GTK_JARNEL_MSG_SETMARGINTYPEN, "GTK_JARNEL_MSG_SETMARGINTYPEN", "setmargintypen"},
      {GTK_JARNEL_MSG_GETMARGINTYPEN, "GTK_JARNEL_MSG_GETMARGINTYPEN", "getmargintypen"},
      {GTK_JARNEL_MSG_SETMARGINWIDTHN, "GTK_JARNEL_MSG_SETMARGINWIDTHN", "setmarginwidthn"},
      {GTK_JARNEL_MSG_GETMARGINWIDTHN, "GTK_JARNEL_MSG_GETMARGINWIDTHN", "getmarginwidthn"},
      {GTK_JARNEL_MSG_SETMARGINMASKN, "GTK_JARNEL_MSG_SETMARGINMASKN", "setmarginmaskn"},
      {GTK_JARNEL_MSG_GETMARGINMASKN, "GTK_JARNEL_MSG_GETMARGINMASKN", "getmarginmaskn"},
      {GTK_JARNEL_MSG_SETMARGINSENSITIVEN, "GTK_JARNEL_MSG_SETMARGINSENSITIVEN", "setmarginsensitiven"},
      {GTK_JARNEL_MSG_GETMARGINSENSITIVEN, "GTK_JARNEL_MSG_GETMARGINSENSITIVEN", "getmarginsensitiven"},
      {GTK_JARNEL_MSG_STYLECLEARALL, "GTK_JARNEL_MSG_STYLECLEARALL", "styleclearall"},
      {GTK_JARNEL_MSG_STYLESETFORE, "GTK_JARNEL_MSG_STYLESETFORE", "stylesetfore"},
      {GTK_JARNEL_MSG_STYLESETBACK, "GTK_JARNEL_MSG_STYLESETBACK", "stylesetback"},
      {GTK_JARNEL_MSG_STYLESETBOLD, "GTK_JARNEL_MSG_STYLESETBOLD", "stylesetbold"},
      {GTK_JARNEL_MSG_STYLESETITALIC, "GTK_JARNEL_MSG_STYLESETITALIC", "stylesetitalic"},
      {GTK_JARNEL_MSG_STYLESETSIZE, "GTK_JARNEL_MSG_STYLESETSIZE", "stylesetsize"},
      {GTK_JARNEL_MSG_STYLESETFONT, "GTK_JARNEL_MSG_STYLESETFONT", "stylesetfont"},
      {GTK_JARNEL_MSG_STYLESETEOLFILLED, "GTK_JARNEL_MSG_STYLESETEOLFILLED", "styleseteolfilled"},
      {GTK_JARNEL_MSG_STYLERESETDEFAULT, "GTK_JARNEL_MSG_STYLERESETDEFAULT", "styleresetdefault"},
      {GTK_JARNEL_MSG_STYLESETUNDERLINE, "GTK_JARNEL_MSG_STYLESETUNDERLINE", "stylesetunderline"},
      {GTK_JARNEL_MSG_STYLEGETFORE, "GTK_JARNEL_MSG_STYLEGETFORE", "stylegetfore"},
      {GTK_JARNEL_MSG_STYLEGETBACK, "GTK_JARNEL_MSG_STYLEGETBACK", "stylegetback"},
      {GTK_JARNEL_MSG_STYLEGETBOLD, "GTK_JARNEL_MSG_STYLEGETBOLD", "stylegetbold"},
      {GTK_JARNEL_MSG_STYLEGETITALIC, "GTK_JARNEL_MSG_STYLEGETITALIC", "stylegetitalic"},
      {GTK_JARNEL_MSG_STYLEGETSIZE, "GTK_JARNEL_MSG_STYLEGETSIZE", "stylegetsize"},
      {GTK_JARNEL_MSG_STYLEGETFONT, "GTK_JARNEL_MSG_STYLEGETFONT", "stylegetfont"},
      {GTK_JARNEL_MSG_STYLEGETEOLFILLED, "GTK_JARNEL_MSG_STYLEGETEOLFILLED", "stylegeteolfilled"},
      {GTK_JARNEL_MSG_STYLEGETUNDERLINE, "GTK_JARNEL_MSG_STYLEGETUNDERLINE", "stylegetunderline"},
      {GTK_JARNEL_MSG_STYLEGETCASE, "GTK_JARNEL_MSG_STYLEGETCASE", "stylegetcase"},
      {GTK_JARNEL_MSG_STYLEGETCHARACTERSET, "GTK_JARNEL_MSG_STYLEGETCHARACTERSET", "stylegetcharacterset"},
      {GTK_JARNEL_MSG_STYLEGETVISIBLE, "GTK_JARNEL_MSG_STYLEGETVISIBLE", "stylegetvisible"},
      {GTK_JARNEL_MSG_STYLEGETCHANGEABLE, "GTK_JARNEL_MSG_STYLEGETCHANGEABLE", "stylegetchangeable"},
      {GTK_JARNEL_MSG_STYLEGETHOTSPOT, "GTK_JARNEL_MSG_STYLEGETHOTSPOT", "stylegethotspot"},
      {GTK_JARNEL_MSG_STYLESETCASE, "GTK_JARNEL_MSG_STYLESETCASE", "stylesetcase"},
      {GTK_JARNEL_MSG_STYLESETCHARACTERSET, "GTK_JARNEL_MSG_STYLESETCHARACTERSET", "stylesetcharacterset"},
      {GTK_JARNEL_MSG_STYLESETHOTSPOT, "GTK_JARNEL_MSG_STYLESETHOTSPOT", "stylesethotspot"},
      {GTK_JARNEL_MSG_SETSELFORE, "GTK_JARNEL_MSG_SETSELFORE", "setselfore"},
      {GTK_JARNEL_MSG_SETSELBACK, "GTK_JARNEL_MSG_SETSELBACK", "setselback"},
      {GTK_JARNEL_MSG_GETSELALPHA, "GTK_JARNEL_MSG_GETSELALPHA", "getselalpha"},
      {GTK_JARNEL_MSG_SETSELALPHA, "GTK_JARNEL_MSG_SETSELALPHA", "setselalpha"},
      {GTK_JARNEL_MSG_GETSELEOLFILLED, "GTK_JARNEL_MSG_GETSELEOLFILLED", "getseleolfilled"},
      {GTK_JARNEL_MSG_SETSELEOLFILLED, "GTK_JARNEL_MSG_SETSELEOLFILLED", "setseleolfilled"},
      {GTK_JARNEL_MSG_SETCARETFORE, "GTK_JARNEL_MSG_SETCARETFORE", "setcaretfore"},
      {GTK_JARNEL_MSG_ASSIGNCMDKEY, "GTK_JARNEL_MSG_ASSIGNCMDKEY", "assigncmdkey"},
      {GTK_JARNEL_MSG_CLEARCMDKEY, "GTK_JARNEL_MSG_CLEARCMDKEY", "clearcmdkey"},
      {GTK_JARNEL_MSG_CLEARALLCMDKEYS, "GTK_JARNEL_MSG_CLEARALLCMDKEYS", "clearallcmdkeys"},
      {GTK_JARNEL_MSG_SETSTYLINGEX, "GTK_JARNEL_MSG_SETSTYLINGEX", "setstylingex"},
      {GTK_JARNEL_MSG_STYLESETVISIBLE, "GTK_JARNEL_MSG_STYLESETVISIBLE", "stylesetvisible"},
      {GTK_JARNEL_MSG_GETCARETPERIOD, "GTK_JARNEL_MSG_GETCARETPERIOD", "getcaretperiod"},
      {GTK_JARNEL_MSG_SETCARETPERIOD, "GTK_JARNEL_MSG_SETCARETPERIOD", "setcaretperiod"},
      {GTK_JARNEL_MSG_SETWORDCHARS, "GTK_JARNEL_MSG_SETWORDCHARS", "setwordchars"},
      {GTK_JARNEL_MSG_BEGINUNDOACTION, "GTK_JARNEL_MSG_BEGINUNDOACTION", "beginundoaction"},
      {GTK_JARNEL_MSG_ENDUNDOACTION, "GTK_JARNEL_MSG_ENDUNDOACTION", "endundoaction"},
      {GTK_JARNEL_MSG_INDICSETSTYLE, "GTK_JARNEL_MSG_INDICSETSTYLE", "indicsetstyle"},
      {GTK_JARNEL_MSG_INDICGETSTYLE, "GTK_JARNEL_MSG_INDICGETSTYLE", "indicgetstyle"},
      {GTK_JARNEL_MSG_INDICSETFORE, "GTK_JARNEL_MSG_INDICSETFORE", "indicsetfore"},
      {GTK_JARNEL_MSG_INDICGETFORE, "GTK_JARNEL_MSG_INDICGETFORE", "indicgetfore"},
      {GTK_JARNEL_MSG_INDICSETUNDER, "GTK_JARNEL_MSG_INDICSETUNDER", "indicsetunder"},
      {GTK_JARNEL_MSG_INDICGETUNDER, "GTK_JARNEL_MSG_INDICGETUNDER", "indicgetunder"},
      {GTK_JARNEL_MSG_SETWHITESPACEFORE, "GTK_JARNEL_MSG_SETWHITESPACEFORE", "setwhitespacefore"},
      {GTK_JARNEL_MSG_SETWHITESPACEBACK, "GTK_JARNEL_MSG_SETWHITESPACEBACK", "setwhitespaceback"},
      {GTK_JARNEL_MSG_SETWHITESPACESIZE, "GTK_JARNEL_MSG_SETWHITESPACESIZE", "setwhitespacesize"},
      {GTK_JARNEL_MSG_GETWHITESPACESIZE, "GTK_JARNEL_MSG_GETWHITESPACESIZE", "getwhitespacesize"},
      {GTK_JARNEL_MSG_SETSTYLEBITS, "GTK_JARNEL_MSG_SETSTYLEBITS", "setstylebits"},
      {GTK_JARNEL_MSG_GETSTYLEBITS, "GTK_JARNEL_MSG_GETSTYLEBITS", "getstylebits"},
      {GTK_JARNEL_MSG_SETLINESTATE, "GTK_JARNEL_MSG_SETLINESTATE", "setlinestate"},
      {GTK_JARNEL_MSG_GETLINESTATE, "GTK_JARNEL_MSG_GETLINESTATE", "getlinestate"},
      {GTK_JARNEL_MSG_GETMAXLINESTATE, "GTK_JARNEL_MSG_GETMAXLINESTATE", "getmaxlinestate"},
      {GTK_JARNEL_MSG_GETCARETLINEVISIBLE, "GTK_JARNEL_MSG_GETCARETLINEVISIBLE", "getcaretlinevisible"},
      {GTK_JARNEL_MSG_SETCARETLINEVISIBLE, "GTK_JARNEL_MSG_SETCARETLINEVISIBLE", "setcaretlinevisible"},
      {GTK_JARNEL_MSG_GETCARETLINEBACK, "GTK_JARNEL_MSG_GETCARETLINEBACK", "getcaretlineback"},
      {GTK_JARNEL_MSG_SETCARETLINEBACK, "GTK_JARNEL_MSG_SETCARETLINEBACK", "setcaretlineback"},
      {GTK_JARNEL_MSG_STYLESETCHANGEABLE, "GTK_JARNEL_MSG_STYLESETCHANGEABLE", "stylesetchangeable"},
      {GTK_JARNEL_MSG_AUTOCSHOW, "GTK_JARNEL_MSG_AUTOCSHOW", "autocshow"},
      {GTK_JARNEL_MSG_AUTOCCANCEL, "GTK_JARNEL_MSG_AUTOCCANCEL", "autoccancel"},
      {GTK_JARNEL_MSG_AUTOCACTIVE, "GTK_JARNEL_MSG_AUTOCACTIVE", "autocactive"},
      {GTK_JARNEL_MSG_AUTOCPOSSTART, "GTK_JARNEL_MSG_AUTOCPOSSTART", "autocposstart"},
      {GTK_JARNEL_MSG_AUTOCCOMPLETE, "GTK_JARNEL_MSG_AUTOCCOMPLETE", "autoccomplete"},
      {GTK_JARNEL_MSG_AUTOCSTOPS, "GTK_JARNEL_MSG_AUTOCSTOPS", "autocstops"},
      {GTK_JARNEL_MSG_AUTOCSETSEPARATOR, "GTK_JARNEL_MSG_AUTOCSETSEPARATOR", "autocsetseparator"},
      {GTK_JARNEL_MSG_AUTOCGETSEPARATOR, "GTK_JARNEL_MSG_AUTOCGETSEPARATOR", "autocgetseparator"},
      {GTK_JARNEL_MSG_AUTOCSELECT, "GTK_JARNEL_MSG_AUTOCSELECT", "autocselect"},
      {GTK_JARNEL_MSG_AUTOCSETCANCELATSTART, "GTK_JARNEL_MSG_AUTOCSETCANCELATSTART", "autocsetcancelatstart"},
      {GTK_JARNEL_MSG_AUTOCGETCANCELATSTART, "GTK_JARNEL_MSG_AUTOCGETCANCELATSTART", "autocgetcancelatstart"},
      {GTK_JARNEL_MSG_AUTOCSETFILLUPS, "GTK_JARNEL_MSG_AUTOCSETFILLUPS", "autocsetfillups"},
      {GTK_JARNEL_MSG_AUTOCSETCHOOSESINGLE, "GTK_JARNEL_MSG_AUTOCSETCHOOSESINGLE", "autocsetchoosesingle"},
      {GTK_JARNEL_MSG_AUTOCGETCHOOSESINGLE, "GTK_JARNEL_MSG_AUTOCGETCHOOSESINGLE", "autocgetchoosesingle"},
      {GTK_JARNEL_MSG_AUTOCSETIGNORECASE, "GTK_JARNEL_MSG_AUTOCSETIGNORECASE", "autocsetignorecase"},
      {GTK_JARNEL_MSG_AUTOCGETIGNORECASE, "GTK_JARNEL_MSG_AUTOCGETIGNORECASE", "autocgetignorecase"},
      {GTK_JARNEL_MSG_USERLISTSHOW, "GTK_JARNEL_MSG_USERLISTSHOW", "userlistshow"},
      {GTK_JARNEL_MSG_AUTOCSETAUTOHIDE, "GTK_JARNEL_MSG_AUTOCSETAUTOHIDE", "autocsetautohide"},
      {GTK_JARNEL_MSG_AUTOCGETAUTOHIDE, "GTK_JARNEL_MSG_AUTOCGETAUTOHIDE", "autocgetautohide"},
      {GTK_JARNEL_MSG_AUTOCSETDROPRESTOFWORD, "GTK_JARNEL_MSG_AUTOCSETDROPRESTOFWORD", "autocsetdroprestofword"},
      {GTK_JARNEL_MSG_AUTOCGETDROPRESTOFWORD, "GTK_JARNEL_MSG_AUTOCGETDROPRESTOFWORD", "autocgetdroprestofword"},
      {GTK_JARNEL_MSG_REGISTERIMAGE, "GTK_JARNEL_MSG_REGISTERIMAGE", "registerimage"},
      {GTK_JARNEL_MSG_CLEARREGISTEREDIMAGES, "GTK_JARNEL_MSG_CLEARREGISTEREDIMAGES", "clearregisteredimages"},
      {GTK_JARNEL_MSG_AUTOCGETTYPESEPARATOR, "GTK_JARNEL_MSG_AUTOCGETTYPESEPARATOR", "autocgettypeseparator"},
      {GTK_JARNEL_MSG_AUTOCSETTYPESEPARATOR, "GTK_JARNEL_MSG_AUTOCSETTYPESEPARATOR", "autocsettypeseparator"},
      {GTK_JARNEL_MSG_AUTOCSETMAXWIDTH, "GTK_JARNEL_MSG_AUTOCSETMAXWIDTH", "autocsetmaxwidth"},
      {GTK_JARNEL_MSG_AUTOCGETMAXWIDTH, "GTK_JARNEL_MSG_AUTOCGETMAXWIDTH", "autocgetmaxwidth"},
      {GTK_JARNEL_MSG_AUTOCSETMAXHEIGHT, "GTK_JARNEL_MSG_AUTOCSETMAXHEIGHT", "autocsetmaxheight"},
      {GTK_JARNEL_MSG_AUTOCGETMAXHEIGHT, "GTK_JARNEL_MSG_AUTOCGETMAXHEIGHT", "autocgetmaxheight"},
      {GTK_JARNEL_MSG_SETINDENT, "GTK_JARNEL_MSG_SETINDENT", "setindent"},
      {GTK_JARNEL_MSG_GETINDENT, "GTK_JARNEL_MSG_GETINDENT", "getindent"},
      {GTK_JARNEL_MSG_SETUSETABS, "GTK_JARNEL_MSG_SETUSETABS", "setusetabs"},
      {GTK_JARNEL_MSG_GETUSETABS, "GTK_JARNEL_MSG_GETUSETABS", "getusetabs"},
      {GTK_JARNEL_MSG_SETLINEINDENTATION, "GTK_JARNEL_MSG_SETLINEINDENTATION", "setlineindentation"},
      {GTK_JARNEL_MSG_GETLINEINDENTATION, "GTK_JARNEL_MSG_GETLINEINDENTATION", "getlineindentation"},
      {GTK_JARNEL_MSG_GETLINEINDENTPOSITION, "GTK_JARNEL_MSG_GETLINEINDENTPOSITION", "getlineindentposition"},
      {GTK_JARNEL_MSG_GETCOLUMN, "GTK_JARNEL_MSG_GETCOLUMN", "getcolumn"},
      {GTK_JARNEL_MSG_SETHSCROLLBAR, "GTK_JARNEL_MSG_SETHSCROLLBAR", "sethscrollbar"},
      {GTK_JARNEL_MSG_GETHSCROLLBAR, "GTK_JARNEL_MSG_GETHSCROLLBAR", "gethscrollbar"},
      {GTK_JARNEL_MSG_SETINDENTATIONGUIDES, "GTK_JARNEL_MSG_SETINDENTATIONGUIDES", "setindentationguides"},
      {GTK_JARNEL_MSG_GETINDENTATIONGUIDES, "GTK_JARNEL_MSG_GETINDENTATIONGUIDES", "getindentationguides"},
      {GTK_JARNEL_MSG_SETHIGHLIGHTGUIDE, "GTK_JARNEL_MSG_SETHIGHLIGHTGUIDE", "sethighlightguide"},
      {GTK_JARNEL_MSG_GETHIGHLIGHTGUIDE, "GTK_JARNEL_MSG_GETHIGHLIGHTGUIDE", "gethighlightguide"},
      {GTK_JARNEL_MSG_GETLINEENDPOSITION, "GTK_JARNEL_MSG_GETLINEENDPOSITION", "getlineendposition"},
      {GTK_JARNEL_MSG_GETCODEPAGE, "GTK_JARNEL_MSG_GETCODEPAGE", "getcodepage"},
      {GTK_JARNEL_MSG_GETCARETFORE, "GTK_JARNEL_MSG_GETCARETFORE", "getcaretfore"},
      {GTK_JARNEL_MSG_GETUSEPALETTE, "GTK_JARNEL_MSG_GETUSEPALETTE", "getusepalette"},
      {GTK_JARNEL_MSG_GETREADONLY, "GTK_JARNEL_MSG_GETREADONLY", "getreadonly"},
      {GTK_JARNEL_MSG_SETCURRENTPOS, "GTK_JARNEL_MSG_SETCURRENTPOS", "setcurrentpos"},
      {GTK_JARNEL_MSG_SETSELECTIONSTART, "GTK_JARNEL_MSG_SETSELECTIONSTART", "setselectionstart"},
      {GTK_JARNEL_MSG_GETSELECTIONSTART, "GTK_JARNEL_MSG_GETSELECTIONSTART", "getselectionstart"},
      {GTK_JARNEL_MSG_SETSELECTIONEND, "GTK_JARNEL_MSG_SETSELECTIONEND", "setselectionend"},
      {GTK_JARNEL_MSG_GETSELECTIONEND, "GTK_JARNEL_MSG_GETSELECTIONEND", "getselectionend"},
      {GTK_JARNEL_MSG_SETPRINTMAGNIFICATION, "GTK_JARNEL_MSG_SETPRINTMAGNIFICATION", "setprintmagnification"},
      {GTK_JARNEL_MSG_GETPRINTMAGNIFICATION, "GTK_JARNEL_MSG_GETPRINTMAGNIFICATION", "getprintmagnification"},
      {GTK_JARNEL_MSG_SETPRINTCOLOURMODE, "GTK_JARNEL_MSG_SETPRINTCOLOURMODE", "setprintcolourmode"},
      {GTK_JARNEL_MSG_GETPRINTCOLOURMODE, "GTK_JARNEL_MSG_GETPRINTCOLOURMODE", "getprintcolourmode"},
      {GTK_JARNEL_MSG_FINDTEXT, "GTK_JARNEL_MSG_FINDTEXT", "findtext"},
      {GTK_JARNEL_MSG_FORMATRANGE, "GTK_JARNEL_MSG_FORMATRANGE", "formatrange"},
      {GTK_JARNEL_MSG_GETFIRSTVISIBLELINE, "GTK_JARNEL_MSG_GETFIRSTVISIBLELINE", "getfirstvisibleline"},
      {GTK_JARNEL_MSG_GETLINE, "GTK_JARNEL_MSG_GETLINE", "getline"},
      {GTK_JARNEL_MSG_GETLINECOUNT, "GTK_JARNEL_MSG_GETLINECOUNT", "getlinecount"},
      {GTK_JARNEL_MSG_SETMARGINLEFT, "GTK_JARNEL_MSG_SETMARGINLEFT", "setmarginleft"},
      {GTK_JARNEL_MSG_GETMARGINLEFT, "GTK_JARNEL_MSG_GETMARGINLEFT", "getmarginleft"},
      {GTK_JARNEL_MSG_SETMARGINRIGHT, "GTK_JARNEL_MSG_SETMARGINRIGHT", "setmarginright"},
      {GTK_JARNEL_MSG_GETMARGINRIGHT, "GTK_JARNEL_MSG_GETMARGINRIGHT", "getmarginright"},
      {GTK_JARNEL_MSG_GETMODIFY, "GTK_JARNEL_MSG_GETMODIFY", "getmodify"},
      {GTK_JARNEL_MSG_SETSEL, "GTK_JARNEL_MSG_SETSEL", "setsel"},
      {GTK_JARNEL_MSG_GETSELTEXT, "GTK_JARNEL_MSG_GETSELTEXT", "getseltext"},
      {GTK_JARNEL_MSG_GETTEXTRANGE, "GTK_JARNEL_MSG_GETTEXTRANGE", "gettextrange"},
      {GTK_JARNEL_MSG_HIDESELECTION, "GTK_JARNEL_MSG_HIDESELECTION", "hideselection"},
      {GTK_JARNEL_MSG_POINTXFROMPOSITION, "GTK_JARNEL_MSG_POINTXFROMPOSITION", "pointxfromposition"},
      {GTK_JARNEL_MSG_POINTYFROMPOSITION, "GTK_JARNEL_MSG_POINTYFROMPOSITION", "pointyfromposition"},
      {GTK_JARNEL_MSG_LINEFROMPOSITION, "GTK_JARNEL_MSG_LINEFROMPOSITION", "linefromposition"},
      {GTK_JARNEL_MSG_POSITIONFROMLINE, "GTK_JARNEL_MSG_POSITIONFROMLINE", "positionfromline"},
      {GTK_JARNEL_MSG_LINESCROLL, "GTK_JARNEL_MSG_LINESCROLL", "linescroll"},
      {GTK_JARNEL_MSG_SCROLLCARET, "GTK_JARNEL_MSG_SCROLLCARET", "scrollcaret"},
      {GTK_JARNEL_MSG_REPLACESEL, "GTK_JARNEL_MSG_REPLACESEL", "replacesel"},
      {GTK_JARNEL_MSG_SETREADONLY, "GTK_JARNEL_MSG_SETREADONLY", "setreadonly"},
      {GTK_JARNEL_MSG_NULL, "GTK_JARNEL_MSG_NULL", "null"},
      {GTK_JARNEL_MSG_CANPASTE, "GTK_JARNEL_MSG_CANPASTE", "canpaste"},
      {GTK_JARNEL_MSG_CANUNDO, "GTK_JARNEL_MSG_CANUNDO", "canundo"},
      {GTK_JARNEL_MSG_EMPTYUNDOBUFFER, "GTK_JARNEL_MSG_EMPTYUNDOBUFFER", "emptyundobuffer"},
      {GTK_JARNEL_MSG_UNDO, "GTK_JARNEL_MSG_UNDO", "undo"},
      {GTK_JARNEL_MSG_CUT, "GTK_JARNEL_MSG_CUT", "cut"},
      {GTK_JARNEL_MSG_COPY, "GTK_JARNEL_MSG_COPY", "copy"},
      {GTK_JARNEL_MSG_PASTE, "GTK_JARNEL_MSG_PASTE", "paste"},
      {GTK_JARNEL_MSG_CLEAR, "GTK_JARNEL_MSG_CLEAR", "clear"},
      {GTK_JARNEL_MSG_SETTEXT, "GTK_JARNEL_MSG_SETTEXT", "settext"},
      {GTK_JARNEL_MSG_GETTEXT, "GTK_JARNEL_MSG_GETTEXT", "gettext"},
      {GTK_JARNEL_MSG_GETTEXTLENGTH, "GTK_JARNEL_MSG_GETTEXTLENGTH", "gettextlength"},
      {GTK_JARNEL_MSG_GETDIRECTFUNCTION, "GTK_JARNEL_MSG_GETDIRECTFUNCTION", "getdirectfunction"},
      {GTK_JARNEL_MSG_GETDIRECTPOINTER, "GTK_JARNEL_MSG_GETDIRECTPOINTER", "getdirectpointer"},
      {GTK_JARNEL_MSG_SETOVERTYPE, "GTK_JARNEL_MSG_SETOVERTYPE", "setovertype"},
      {GTK_JARNEL_MSG_GETOVERTYPE, "GTK_JARNEL_MSG_GETOVERTYPE", "getovertype"},
      {GTK_JARNEL_MSG_SETCARETWIDTH, "GTK_JARNEL_MSG_SETCARETWIDTH", "setcaretwidth"},
      {GTK_JARNEL_MSG_GETCARETWIDTH, "GTK_JARNEL_MSG_GETCARETWIDTH", "getcaretwidth"},
      {GTK_JARNEL_MSG_SETTARGETSTART, "GTK_JARNEL_MSG_SETTARGETSTART", "settargetstart"},
      {GTK_JARNEL_MSG_GETTARGETSTART, "GTK_JARNEL_MSG_GETTARGETSTART", "gettargetstart"},
      {GTK_JARNEL_MSG_SETTARGETEND, "GTK_JARNEL_MSG_SETTARGETEND", "settargetend"},
      {GTK_JARNEL_MSG_GETTARGETEND, "GTK_JARNEL_MSG_GETTARGETEND", "gettargetend"},
      {GTK_JARNEL_MSG_REPLACETARGET, "GTK_JARNEL_MSG_REPLACETARGET", "replacetarget"},
      {GTK_JARNEL_MSG_REPLACETARGETRE, "GTK_JARNEL_MSG_REPLACETARGETRE", "replacetargetre"},
      {GTK_JARNEL_MSG_SEARCHINTARGET, "GTK_JARNEL_MSG_SEARCHINTARGET", "searchintarget"},
      {GTK_JARNEL_MSG_SETSEARCHFLAGS, "GTK_JARNEL_MSG_SETSEARCHFLAGS", "setsearchflags"},
      {GTK_JARNEL_MSG_GETSEARCHFLAGS, "GTK_JARNEL_MSG_GETSEARCHFLAGS", "getsearchflags"},
      {GTK_JARNEL_MSG_CALLTIPSHOW, "GTK_JARNEL_MSG_CALLTIPSHOW", "calltipshow"},
      {GTK_JARNEL_MSG_CALLTIPCANCEL, "GTK_JARNEL_MSG_CALLTIPCANCEL", "calltipcancel"},
      {GTK_JARNEL_MSG_CALLTIPACTIVE, "GTK_JARNEL_MSG_CALLTIPACTIVE", "calltipactive"},
      {GTK_JARNEL_MSG_CALLTIPPOSSTART, "GTK_JARNEL_MSG_CALLTIPPOSSTART", "calltipposstart"},
      {GTK_JARNEL_MSG_CALLTIPSETHLT, "GTK_JARNEL_MSG_CALLTIPSETHLT", "calltipsethlt"},
      {GTK_JARNEL_MSG_CALLTIPSETBACK, "GTK_JARNEL_MSG_CALLTIPSETBACK", "calltipsetback"},
      {GTK_JARNEL_MSG_CALLTIPSETFORE, "GTK_JARNEL_MSG_CALLTIPSETFORE", "calltipsetfore"},
      {GTK_JARNEL_MSG_CALLTIPSETFOREHLT, "GTK_JARNEL_MSG_CALLTIPSETFOREHLT", "calltipsetforehlt"},
      {GTK_JARNEL_MSG_CALLTIPUSESTYLE, "GTK_JARNEL_MSG_CALLTIPUSESTYLE", "calltipusestyle"},
      {GTK_JARNEL_MSG_VISIBLEFROMDOCLINE, "GTK_JARNEL_MSG_VISIBLEFROMDOCLINE", "visiblefromdocline"},
      {GTK_JARNEL_MSG_DOCLINEFROMVISIBLE, "GTK_JARNEL_MSG_DOCLINEFROMVISIBLE", "doclinefromvisible"},
      {GTK_JARNEL_MSG_WRAPCOUNT, "GTK_JARNEL_MSG_WRAPCOUNT", "wrapcount"},
      {GTK_JARNEL_MSG_SETFOLDLEVEL, "GTK_JARNEL_MSG_SETFOLDLEVEL", "setfoldlevel"},
      {GTK_JARNEL_MSG_GETFOLDLEVEL, "GTK_JARNEL_MSG_GETFOLDLEVEL", "getfoldlevel"},
      {GTK_JARNEL_MSG_GETLASTCHILD, "GTK_JARNEL_MSG_GETLASTCHILD", "getlastchild"},
      {GTK_JARNEL_MSG_GETFOLDPARENT, "GTK_JARNEL_MSG_GETFOLDPARENT", "getfoldparent"},
      {GTK_JARNEL_MSG_SHOWLINES, "GTK_JARNEL_MSG_SHOWLINES", "showlines"},
      {GTK_JARNEL_MSG_HIDELINES, "GTK_JARNEL_MSG_HIDELINES", "hidelines"},
      {GTK_JARNEL_MSG_GETLINEVISIBLE, "GTK_JARNEL_MSG_GETLINEVISIBLE", "getlinevisible"},
      {GTK_JARNEL_MSG_SETFOLDEXPANDED, "GTK_JARNEL_MSG_SETFOLDEXPANDED", "setfoldexpanded"},
      {GTK_JARNEL_MSG_GETFOLDEXPANDED, "GTK_JARNEL_MSG_GETFOLDEXPANDED", "getfoldexpanded"},
      {GTK_JARNEL_MSG_TOGGLEFOLD, "GTK_JARNEL_MSG_TOGGLEFOLD", "togglefold"},
      {GTK_JARNEL_MSG_ENSUREVISIBLE, "GTK_JARNEL_MSG_ENSUREVISIBLE", "ensurevisible"},
      {GTK_JARNEL_MSG_SETFOLDFLAGS, "GTK_JARNEL_MSG_SETFOLDFLAGS", "setfoldflags"},
      {GTK_JARNEL_MSG_ENSUREVISIBLEENFORCEPOLICY, "GTK_JARNEL_MSG_ENSUREVISIBLEENFORCEPOLICY",
       "ensurevisibleenforcepolicy"},
      {GTK_JARNEL_MSG_SETTABINDENTS, "GTK_JARNEL_MSG_SETTABINDENTS", "settabindents"},
      {GTK_JARNEL_MSG_GETTABINDENTS, "GTK_JARNEL_MSG_GETTABINDENTS", "gettabindents"},
      {GTK_JARNEL_MSG_SETBACKSPACEUNINDENTS, "GTK_JARNEL_MSG_SETBACKSPACEUNINDENTS", "setbackspaceunindents"},
      {GTK_JARNEL_MSG_GETBACKSPACEUNINDENTS, "GTK_JARNEL_MSG_GETBACKSPACEUNINDENTS", "getbackspaceunindents"},
      {GTK_JARNEL_MSG_SETMOUSEDWELLTIME, "GTK_JARNEL_MSG_SETMOUSEDWELLTIME", "setmousedwelltime"},
      {GTK_JARNEL_MSG_GETMOUSEDWELLTIME, "GTK_JARNEL_MSG_GETMOUSEDWELLTIME", "getmousedwelltime"},
      {GTK_JARNEL_MSG_WORDSTARTPOSITION, "GTK_JARNEL_MSG_WORDSTARTPOSITION", "wordstartposition"},
      {GTK_JARNEL_MSG_WORDENDPOSITION, "GTK_JARNEL_MSG_WORDENDPOSITION", "wordendposition"},
      {GTK_JARNEL_MSG_SETWRAPMODE, "GTK_JARNEL_MSG_SETWRAPMODE", "setwrapmode"},
      {GTK_JARNEL_MSG_GETWRAPMODE, "GTK_JARNEL_MSG_GETWRAPMODE", "getwrapmode"},
      {GTK_JARNEL_MSG_SETWRAPVISUALFLAGS, "GTK_JARNEL_MSG_SETWRAPVISUALFLAGS", "setwrapvisualflags"},
      {GTK_JARNEL_MSG_GETWRAPVISUALFLAGS, "GTK_JARNEL_MSG_GETWRAPVISUALFLAGS", "getwrapvisualflags"},
      {GTK_JARNEL_MSG_SETWRAPVISUALFLAGSLOCATION, "GTK_JARNEL_MSG_SETWRAPVISUALFLAGSLOCATION",
       "setwrapvisualflagslocation"},
      {GTK_JARNEL_MSG_GETWRAPVISUALFLAGSLOCATION, "GTK_JARNEL_MSG_GETWRAPVISUALFLAGSLOCATION",
       "getwrapvisualflagslocation"},
      {GTK_JARNEL_MSG_SETWRAPSTARTINDENT, "GTK_JARNEL_MSG_SETWRAPSTARTINDENT", "setwrapstartindent"},
      {GTK_JARNEL_MSG_GETWRAPSTARTINDENT, "GTK_JARNEL_MSG_GETWRAPSTARTINDENT", "getwrapstartindent"},
      {GTK_JARNEL_MSG_SETWRAPINDENTMODE, "GTK_JARNEL_MSG_SETWRAPINDENTMODE", "setwrapindentmode"},
      {GTK_JARNEL_MSG_GETWRAPINDENTMODE, "GTK_JARNEL_MSG_GETWRAPINDENTMODE", "getwrapindentmode"},
      {GTK_JARNEL_MSG_SETLAYOUTCACHE, "GTK_JARNEL_MSG_SETLAYOUTCACHE", "setlayoutcache"},
      {GTK_JARNEL_MSG_GETLAYOUTCACHE, "GTK_JARNEL_MSG_GETLAYOUTCACHE", "getlayoutcache"},
      {GTK_JARNEL_MSG_SETSCROLLWIDTH, "GTK_JARNEL_MSG_SETSCROLLWIDTH", "setscrollwidth"},
      {GTK_JARNEL_MSG_GETSCROLLWIDTH, "GTK_JARNEL_MSG_GETSCROLLWIDTH", "getscrollwidth"},
      {GTK_JARNEL_MSG_SETSCROLLWIDTHTRACKING, "GTK_JARNEL_MSG_SETSCROLLWIDTHTRACKING", "setscrollwidthtracking"},
      {GTK_JARNEL_MSG_GETSCROLLWIDTHTRACKING, "GTK_JARNEL_MSG_GETSCROLLWIDTHTRACKING", "getscrollwidthtracking"},
      {GTK_JARNEL_MSG_TEXTWIDTH, "GTK_JARNEL_MSG_TEXTWIDTH", "textwidth"},
      {GTK_JARNEL_MSG_SETENDATLASTLINE, "GTK_JARNEL_MSG_SETENDATLASTLINE", "setendatlastline"},
      {GTK_JARNEL_MSG_GETENDATLASTLINE, "GTK_JARNEL_MSG_GETENDATLASTLINE", "getendatlastline"},
      {GTK_JARNEL_MSG_TEXTHEIGHT, "GTK_JARNEL_MSG_TEXTHEIGHT", "textheight"},
      {GTK_JARNEL_MSG_SETVSCROLLBAR, "GTK_JARNEL_MSG_SETVSCROLLBAR", "setvscrollbar"},
      {GTK_JARNEL_MSG_GETVSCROLLBAR, "GTK_JARNEL_MSG_GETVSCROLLBAR", "getvscrollbar"},
      {GTK_JARNEL_MSG_APPENDTEXT, "GTK_JARNEL_MSG_APPENDTEXT", "appendtext"},
      {GTK_JARNEL_MSG_GETTWOPHASEDRAW, "GTK_JARNEL_MSG_GETTWOPHASEDRAW", "gettwophasedraw"},
      {GTK_JARNEL_MSG_SETTWOPHASEDRAW, "GTK_JARNEL_MSG_SETTWOPHASEDRAW", "settwophasedraw"},
      {GTK_JARNEL_MSG_SETFONTQUALITY, "GTK_JARNEL_MSG_SETFONTQUALITY", "setfontquality"},
      {GTK_JARNEL_MSG_GETFONTQUALITY, "GTK_JARNEL_MSG_GETFONTQUALITY", "getfontquality"},
      {GTK_JARNEL_MSG_SETFIRSTVISIBLELINE, "GTK_JARNEL_MSG_SETFIRSTVISIBLELINE", "setfirstvisibleline"},
      {GTK_JARNEL_MSG_SETMULTIPASTE, "GTK_JARNEL_MSG_SETMULTIPASTE", "setmultipaste"},
      {GTK_JARNEL_MSG_GETMULTIPASTE, "GTK_JARNEL_MSG_GETMULTIPASTE", "getmultipaste"},
      {GTK_JARNEL_MSG_GETTAG, "GTK_JARNEL_MSG_GETTAG", "gettag"},
      {GTK_JARNEL_MSG_TARGETFROMSELECTION, "GTK_JARNEL_MSG_TARGETFROMSELECTION", "targetfromselection"},
      {GTK_JARNEL_MSG_LINESJOIN, "GTK_JARNEL_MSG_LINESJOIN", "linesjoin"},
      {GTK_JARNEL_MSG_LINESSPLIT, "GTK_JARNEL_MSG_LINESSPLIT", "linessplit"},
      {GTK_JARNEL_MSG_SETFOLDMARGINCOLOUR, "GTK_JARNEL_MSG_SETFOLDMARGINCOLOUR", "setfoldmargincolour"},
      {GTK_JARNEL_MSG_SETFOLDMARGINHICOLOUR, "GTK_JARNEL_MSG_SETFOLDMARGINHICOLOUR", "setfoldmarginhicolour"},
      {GTK_JARNEL_MSG_LINEDOWN, "GTK_JARNEL_MSG_LINEDOWN", "linedown"},
      {GTK_JARNEL_MSG_LINEDOWNEXTEND, "GTK_JARNEL_MSG_LINEDOWNEXTEND", "linedownextend"},
      {GTK_JARNEL_MSG_LINEUP, "GTK_JARNEL_MSG_LINEUP", "lineup"},
      {GTK_JARNEL_MSG_LINEUPEXTEND, "GTK_JARNEL_MSG_LINEUPEXTEND", "lineupextend"},
      {GTK_JARNEL_MSG_CHARLEFT, "GTK_JARNEL_MSG_CHARLEFT", "charleft"},
      {GTK_JARNEL_MSG_CHARLEFTEXTEND, "GTK_JARNEL_MSG_CHARLEFTEXTEND", "charleftextend"},
      {GTK_JARNEL_MSG_CHARRIGHT, "GTK_JARNEL_MSG_CHARRIGHT", "charright"},
      {GTK_JARNEL_MSG_CHARRIGHTEXTEND, "GTK_JARNEL_MSG_CHARRIGHTEXTEND", "charrightextend"},
      {GTK_JARNEL_MSG_WORDLEFT, "GTK_JARNEL_MSG_WORDLEFT", "wordleft"},
      {GTK_JARNEL_MSG_WORDLEFTEXTEND, "GTK_JARNEL_MSG_WORDLEFTEXTEND", "wordleftextend"},
      {GTK_JARNEL_MSG_WORDRIGHT, "GTK_JARNEL_MSG_WORDRIGHT", "wordright"},
      {GTK_JARNEL_MSG_WORDRIGHTEXTEND, "GTK_JARNEL_MSG_WORDRIGHTEXTEND", "wordrightextend"},
      {GTK_JARNEL_MSG_HOME, "GTK_JARNEL_MSG_HOME", "home"},
      {GTK_JARNEL_MSG_HOMEEXTEND, "GTK_JARNEL_MSG_HOMEEXTEND", "homeextend"},
      {GTK_JARNEL_MSG_LINEEND, "GTK_JARNEL_MSG_LINEEND", "lineend"},
      {GTK_JARNEL_MSG_LINEENDEXTEND, "GTK_JARNEL_MSG_LINEENDEXTEND", "lineendextend"},
      {GTK_JARNEL_MSG_DOCUMENTSTART, "GTK_JARNEL_MSG_DOCUMENTSTART", "documentstart"},
      {GTK_JARNEL_MSG_DOCUMENTSTARTEXTEND, "GTK_JARNEL_MSG_DOCUMENTSTARTEXTEND", "documentstartextend"},
      {GTK_JARNEL_MSG_DOCUMENTEND, "GTK_JARNEL_MSG_DOCUMENTEND", "documentend"},
      {GTK_JARNEL_MSG_DOCUMENTENDEXTEND, "GTK_JARNEL_MSG_DOCUMENTENDEXTEND", "documentendextend"},
      {GTK_JARNEL_MSG_PAGEUP, "GTK_JARNEL_MSG_PAGEUP", "pageup"},
      {GTK_JARNEL_MSG_PAGEUPEXTEND, "GTK_JARNEL_MSG_PAGEUPEXTEND", "pageupextend"},
      {GTK_JARNEL_MSG_PAGEDOWN, "GTK_JARNEL_MSG_PAGEDOWN", "pagedown"},
      {GTK_JARNEL_MSG_PAGEDOWNEXTEND, "GTK_JARNEL_MSG_PAGEDOWNEXTEND", "pagedownextend"},
      {GTK_JARNEL_MSG_EDITTOGGLEOVERTYPE, "GTK_JARNEL_MSG_EDITTOGGLEOVERTYPE", "edittoggleovertype"},
      {GTK_JARNEL_MSG_CANCEL, "GTK_JARNEL_MSG_CANCEL", "cancel"},
      {GTK_JARNEL_MSG_DELETEBACK, "GTK_JARNEL_MSG_DELETEBACK", "deleteback"},
      {GTK_JARNEL_MSG_TAB, "GTK_JARNEL_MSG_TAB", "tab"},
      {GTK_JARNEL_MSG_BACKTAB, "GTK_JARNEL_MSG_BACKTAB", "backtab"},
      {GTK_JARNEL_MSG_NEWLINE, "GTK_JARNEL_MSG_NEWLINE", "newline"},
      {GTK_JARNEL_MSG_FORMFEED, "GTK_JARNEL_MSG_FORMFEED", "formfeed"},
      {GTK_JARNEL_MSG_VCHOME, "GTK_JARNEL_MSG_VCHOME", "vchome"},
      {GTK_JARNEL_MSG_VCHOMEEXTEND, "GTK_JARNEL_MSG_VCHOMEEXTEND", "vchomeextend"},
      {GTK_JARNEL_MSG_ZOOMIN, "GTK_JARNEL_MSG_ZOOMIN", "zoomin"},
      {GTK_JARNEL_MSG_ZOOMOUT, "GTK_JARNEL_MSG_ZOOMOUT", "zoomout"},
      {GTK_JARNEL_MSG_DELWORDLEFT, "GTK_JARNEL_MSG_DELWORDLEFT", "delwordleft"},
      {GTK_JARNEL_MSG_DELWORDRIGHT, "GTK_JARNEL_MSG_DELWORDRIGHT", "delwordright"},
      {GTK_JARNEL_MSG_DELWORDRIGHTEND, "GTK_JARNEL_MSG_DELWORDRIGHTEND", "delwordrightend"},
      {GTK_JARNEL_MSG_LINECUT, "GTK_JARNEL_MSG_LINECUT", "linecut"},
      {GTK_JARNEL_MSG_LINEDELETE, "GTK_JARNEL_MSG_LINEDELETE", "linedelete"},
      {GTK_JARNEL_MSG_LINETRANSPOSE, "GTK_JARNEL_MSG_LINETRANSPOSE", "linetranspose"},
      {GTK_JARNEL_MSG_LINEDUPLICATE, "GTK_JARNEL_MSG_LINEDUPLICATE", "lineduplicate"},
      {GTK_JARNEL_MSG_LOWERCASE, "GTK_JARNEL_MSG_LOWERCASE", "lowercase"},
      {GTK_JARNEL_MSG_UPPERCASE, "GTK_JARNEL_MSG_UPPERCASE", "uppercase"},
      {GTK_JARNEL_MSG_LINESCROLLDOWN, "GTK_JARNEL_MSG_LINESCROLLDOWN", "linescrolldown"},
      {GTK_JARNEL_MSG_LINESCROLLUP, "GTK_JARNEL_MSG_LINESCROLLUP", "linescrollup"},
      {GTK_JARNEL_MSG_DELETEBACKNOTLINE, "GTK_JARNEL_MSG_DELETEBACKNOTLINE", "deletebacknotline"},
      {GTK_JARNEL_MSG_HOMEDISPLAY, "GTK_JARNEL_MSG_HOMEDISPLAY", "homedisplay"},
      {GTK_JARNEL_MSG_HOMEDISPLAYEXTEND, "GTK_JARNEL_MSG_HOMEDISPLAYEXTEND", "homedisplayextend"},
      {GTK_JARNEL_MSG_LINEENDDISPLAY, "GTK_JARNEL_MSG_LINEENDDISPLAY", "lineenddisplay"},
      {GTK_JARNEL_MSG_LINEENDDISPLAYEXTEND, "GTK_JARNEL_MSG_LINEENDDISPLAYEXTEND", "lineenddisplayextend"},
      {GTK_JARNEL_MSG_HOMEWRAP, "GTK_JARNEL_MSG_HOMEWRAP", "homewrap"},
      {GTK_JARNEL_MSG_HOMEWRAPEXTEND, "GTK_JARNEL_MSG_HOMEWRAPEXTEND", "homewrapextend"},
      {GTK_JARNEL_MSG_LINEENDWRAP, "GTK_JARNEL_MSG_LINEENDWRAP", "lineendwrap"},
      {GTK_JARNEL_MSG_LINEENDWRAPEXTEND, "GTK_JARNEL_MSG_LINEENDWRAPEXTEND", "lineendwrapextend"},
      {GTK_JARNEL_MSG_VCHOMEWRAP, "GTK_JARNEL_MSG_VCHOMEWRAP", "vchomewrap"},
      {GTK_JARNEL_MSG_VCHOMEWRAPEXTEND, "GTK_JARNEL_MSG_VCHOMEWRAPEXTEND", "vchomewrapextend"},
      {GTK_JARNEL_MSG_LINECOPY, "GTK_JARNEL_MSG_LINECOPY", "linecopy"},
      {GTK_JARNEL_MSG_MOVECARETINSIDEVIEW, "GTK_JARNEL_MSG_MOVECARETINSIDEVIEW", "movecaretinsideview"},
      {GTK_JARNEL_MSG_LINELENGTH, "GTK_JARNEL_MSG_LINELENGTH", "linelength"},
      {GTK_JARNEL_MSG_BRACEHIGHLIGHT, "GTK_JARNEL_MSG_BRACEHIGHLIGHT", "bracehighlight"},
      {GTK_JARNEL_MSG_BRACEBADLIGHT, "GTK_JARNEL_MSG_BRACEBADLIGHT", "bracebadlight"},
      {GTK_JARNEL_MSG_BRACEMATCH, "GTK_JARNEL_MSG_BRACEMATCH", "bracematch"},
      {GTK_JARNEL_MSG_GETVIEWEOL, "GTK_JARNEL_MSG_GETVIEWEOL", "getvieweol"},
      {GTK_JARNEL_MSG_SETVIEWEOL, "GTK_JARNEL_MSG_SETVIEWEOL", "setvieweol"},
      {GTK_JARNEL_MSG_GETDOCPOINTER, "GTK_JARNEL_MSG_GETDOCPOINTER", "getdocpointer"},
      {GTK_JARNEL_MSG_SETDOCPOINTER, "GTK_JARNEL_MSG_SETDOCPOINTER", "setdocpointer"},
      {GTK_JARNEL_MSG_SETMODEVENTMASK, "GTK_JARNEL_MSG_SETMODEVENTMASK", "setmodeventmask"},
      {GTK_JARNEL_MSG_GETEDGECOLUMN, "GTK_JARNEL_MSG_GETEDGECOLUMN", "getedgecolumn"},
      {GTK_JARNEL_MSG_SETEDGECOLUMN, "GTK_JARNEL_MSG_SETEDGECOLUMN", "setedgecolumn"},
      {GTK_JARNEL_MSG_GETEDGEMODE, "GTK_JARNEL_MSG_GETEDGEMODE", "getedgemode"},
      {GTK_JARNEL_MSG_SETEDGEMODE, "GTK_JARNEL_MSG_SETEDGEMODE", "setedgemode"},
      {GTK_JARNEL_MSG_GETEDGECOLOUR, "GTK_JARNEL_MSG_GETEDGECOLOUR", "getedgecolour"},
      {GTK_JARNEL_MSG_SETEDGECOLOUR, "GTK_JARNEL_MSG_SETEDGECOLOUR", "setedgecolour"},
      {GTK_JARNEL_MSG_SEARCHANCHOR, "GTK_JARNEL_MSG_SEARCHANCHOR", "searchanchor"},
      {GTK_JARNEL_MSG_SEARCHNEXT, "GTK_JARNEL_MSG_SEARCHNEXT", "searchnext"},
      {GTK_JARNEL_MSG_SEARCHPREV, "GTK_JARNEL_MSG_SEARCHPREV", "searchprev"},
      {GTK_JARNEL_MSG_LINESONSCREEN, "GTK_JARNEL_MSG_LINESONSCREEN", "linesonscreen"},
      {GTK_JARNEL_MSG_USEPOPUP, "GTK_JARNEL_MSG_USEPOPUP", "usepopup"},
      {GTK_JARNEL_MSG_SELECTIONISRECTANGLE, "GTK_JARNEL_MSG_SELECTIONISRECTANGLE", "selectionisrectangle"},
      {GTK_JARNEL_MSG_SETZOOM, "GTK_JARNEL_MSG_SETZOOM", "setzoom"},
      {GTK_JARNEL_MSG_GETZOOM, "GTK_JARNEL_MSG_GETZOOM", "getzoom"},
      {GTK_JARNEL_MSG_CREATEDOCUMENT, "GTK_JARNEL_MSG_CREATEDOCUMENT", "createdocument"},
      {GTK_JARNEL_MSG_ADDREFDOCUMENT, "GTK_JARNEL_MSG_ADDREFDOCUMENT", "addrefdocument"},
      {GTK_JARNEL_MSG_RELEASEDOCUMENT, "GTK_JARNEL_MSG_RELEASEDOCUMENT", "releasedocument"},
      {GTK_JARNEL_MSG_GETMODEVENTMASK, "GTK_JARNEL_MSG_GETMODEVENTMASK", "getmodeventmask"},
      {GTK_JARNEL_MSG_SETFOCUS, "GTK_JARNEL_MSG_SETFOCUS", "setfocus"},
      {GTK_JARNEL_MSG_GETFOCUS, "GTK_JARNEL_MSG_GETFOCUS", "getfocus"},
      {GTK_JARNEL_MSG_SETSTATUS, "GTK_JARNEL_MSG_SETSTATUS", "setstatus"},
      {GTK_JARNEL_MSG_GETSTATUS, "GTK_JARNEL_MSG_GETSTATUS", "getstatus"},
      {GTK_JARNEL_MSG_SETMOUSEDOWNCAPTURES, "GTK_JARNEL_MSG_SETMOUSEDOWNCAPTURES", "setmousedowncaptures"},
      {GTK_JARNEL_MSG_GETMOUSEDOWNCAPTURES, "GTK_JARNEL_MSG_GETMOUSEDOWNCAPTURES", "getmousedowncaptures"},
      {GTK_JARNEL_MSG_SETCURSOR, "GTK_JARNEL_MSG_SETCURSOR", "setcursor"},
      {GTK_JARNEL_MSG_GETCURSOR, "GTK_JARNEL_MSG_GETCURSOR", "getcursor"},
      {GTK_JARNEL_MSG_SETCONTROLCHARSYMBOL, "GTK_JARNEL_MSG_SETCONTROLCHARSYMBOL", "setcontrolcharsymbol"},
      {GTK_JARNEL_MSG_GETCONTROLCHARSYMBOL, "GTK_JARNEL_MSG_GETCONTROLCHARSYMBOL", "getcontrolcharsymbol"},
      {GTK_JARNEL_MSG_WORDPARTLEFT, "GTK_JARNEL_MSG_WORDPARTLEFT", "wordpartleft"},
      {GTK_JARNEL_MSG_WORDPARTLEFTEXTEND, "GTK_JARNEL_MSG_WORDPARTLEFTEXTEND", "wordpartleftextend"},
      {GTK_JARNEL_MSG_WORDPARTRIGHT, "GTK_JARNEL_MSG_WORDPARTRIGHT", "wordpartright"},
      {GTK_JARNEL_MSG_WORDPARTRIGHTEXTEND, "GTK_JARNEL_MSG_WORDPARTRIGHTEXTEND", "wordpartrightextend"},
      {GTK_JARNEL_MSG_SETVISIBLEPOLICY, "GTK_JARNEL_MSG_SETVISIBLEPOLICY", "setvisiblepolicy"},
      {GTK_JARNEL_MSG_DELLINELEFT, "GTK_JARNEL_MSG_DELLINELEFT", "dellineleft"},
      {GTK_JARNEL_MSG_DELLINERIGHT, "GTK_JARNEL_MSG_DELLINERIGHT", "dellineright"},
      {GTK_JARNEL_MSG_SETXOFFSET, "GTK_JARNEL_MSG_SETXOFFSET", "setxoffset"},
      {GTK_JARNEL_MSG_GETXOFFSET, "GTK_JARNEL_MSG_GETXOFFSET", "getxoffset"},
      {GTK_JARNEL_MSG_CHOOSECARETX, "GTK_JARNEL_MSG_CHOOSECARETX", "choosecaretx"},
      {GTK_JARNEL_MSG_GRABFOCUS, "GTK_JARNEL_MSG_GRABFOCUS", "grabfocus"},
      {GTK_JARNEL_MSG_SETXCARETPOLICY, "GTK_JARNEL_MSG_SETXCARETPOLICY", "setxcaretpolicy"},
      {GTK_JARNEL_MSG_SETYCARETPOLICY, "GTK_JARNEL_MSG_SETYCARETPOLICY", "setycaretpolicy"},
      {GTK_JARNEL_MSG_SETPRINTWRAPMODE, "GTK_JARNEL_MSG_SETPRINTWRAPMODE", "setprintwrapmode"},
      {GTK_JARNEL_MSG_GETPRINTWRAPMODE, "GTK_JARNEL_MSG_GETPRINTWRAPMODE", "getprintwrapmode"},
      {GTK_JARNEL_MSG_SETHOTSPOTACTIVEFORE, "GTK_JARNEL_MSG_SETHOTSPOTACTIVEFORE", "sethotspotactivefore"},
      {GTK_JARNEL_MSG_GETHOTSPOTACTIVEFORE, "GTK_JARNEL_MSG_GETHOTSPOTACTIVEFORE", "gethotspotactivefore"},
      {GTK_JARNEL_MSG_SETHOTSPOTACTIVEBACK, "GTK_JARNEL_MSG_SETHOTSPOTACTIVEBACK", "sethotspotactiveback"},
      {GTK_JARNEL_MSG_GETHOTSPOTACTIVEBACK, "GTK_JARNEL_MSG_GETHOTSPOTACTIVEBACK", "gethotspotactiveback"},
      {GTK_JARNEL_MSG_SETHOTSPOTACTIVEUNDERLINE, "GTK_JARNEL_MSG_SETHOTSPOTACTIVEUNDERLINE",
       "sethotspotactiveunderline"},
      {GTK_JARNEL_MSG_GETHOTSPOTACTIVEUNDERLINE, "GTK_JARNEL_MSG_GETHOTSPOTACTIVEUNDERLINE",
       "gethotspotactiveunderline"},
      {GTK_JARNEL_MSG_SETHOTSPOTSINGLELINE, "GTK_JARNEL_MSG_SETHOTSPOTSINGLELINE", "sethotspotsingleline"},
      {GTK_JARNEL_MSG_GETHOTSPOTSINGLELINE, "GTK_JARNEL_MSG_GETHOTSPOTSINGLELINE", "gethotspotsingleline"},
      {GTK_JARNEL_MSG_PARADOWN, "GTK_JARNEL_MSG_PARADOWN", "paradown"},
      {GTK_JARNEL_MSG_PARADOWNEXTEND, "GTK_JARNEL_MSG_PARADOWNEXTEND", "paradownextend"},
      {GTK_JARNEL_MSG_PARAUP, "GTK_JARNEL_MSG_PARAUP", "paraup"},
      {GTK_JARNEL_MSG_PARAUPEXTEND, "GTK_JARNEL_MSG_PARAUPEXTEND", "paraupextend"},
      {GTK_JARNEL_MSG_POSITIONBEFORE, "GTK_JARNEL_MSG_POSITIONBEFORE", "positionbefore"},
      {GTK_JARNEL_MSG_POSITIONAFTER, "GTK_JARNEL_MSG_POSITIONAFTER", "positionafter"},
      {GTK_JARNEL_MSG_COPYRANGE, "GTK_JARNEL_MSG_COPYRANGE", "copyrange"},
      {GTK_JARNEL_MSG_COPYTEXT, "GTK_JARNEL_MSG_COPYTEXT", "copytext"},
      {GTK_JARNEL_MSG_SETSELECTIONMODE, "GTK_JARNEL_MSG_SETSELECTIONMODE", "setselectionmode"},
      {GTK_JARNEL_MSG_GETSELECTIONMODE, "GTK_JARNEL_MSG_GETSELECTIONMODE", "getselectionmode"},
      {GTK_JARNEL_MSG_GETLINESELSTARTPOSITION, "GTK_JARNEL_MSG_GETLINESELSTARTPOSITION", "getlineselstartposition"},
      {GTK_JARNEL_MSG_GETLINESELENDPOSITION, "GTK_JARNEL_MSG_GETLINESELENDPOSITION", "getlineselendposition"},
      {GTK_JARNEL_MSG_LINEDOWNRECTEXTEND, "GTK_JARNEL_MSG_LINEDOWNRECTEXTEND", "linedownrectextend"},
      {GTK_JARNEL_MSG_LINEUPRECTEXTEND, "GTK_JARNEL_MSG_LINEUPRECTEXTEND", "lineuprectextend"},
      {GTK_JARNEL_MSG_CHARLEFTRECTEXTEND, "GTK_JARNEL_MSG_CHARLEFTRECTEXTEND", "charleftrectextend"},
      {GTK_JARNEL_MSG_CHARRIGHTRECTEXTEND, "GTK_JARNEL_MSG_CHARRIGHTRECTEXTEND", "charrightrectextend"},
      {GTK_JARNEL_MSG_HOMERECTEXTEND, "GTK_JARNEL_MSG_HOMERECTEXTEND", "homerectextend"},
      {GTK_JARNEL_MSG_VCHOMERECTEXTEND, "GTK_JARNEL_MSG_VCHOMERECTEXTEND", "vchomerectextend"},
      {GTK_JARNEL_MSG_LINEENDRECTEXTEND, "GTK_JARNEL_MSG_LINEENDRECTEXTEND", "lineendrectextend"},
      {GTK_JARNEL_MSG_PAGEUPRECTEXTEND, "GTK_JARNEL_MSG_PAGEUPRECTEXTEND", "pageuprectextend"},
      {GTK_JARNEL_MSG_PAGEDOWNRECTEXTEND, "GTK_JARNEL_MSG_PAGEDOWNRECTEXTEND", "pagedownrectextend"},
      {GTK_JARNEL_MSG_STUTTEREDPAGEUP, "GTK_JARNEL_MSG_STUTTEREDPAGEUP", "stutteredpageup"},
      {GTK_JARNEL_MSG_STUTTEREDPAGEUPEXTEND, "GTK_JARNEL_MSG_STUTTEREDPAGEUPEXTEND", "stutteredpageupextend"},
      {GTK_JARNEL_MSG_STUTTEREDPAGEDOWN, "GTK_JARNEL_MSG_STUTTEREDPAGEDOWN", "stutteredpagedown"},
      {GTK_JARNEL_MSG_STUTTEREDPAGEDOWNEXTEND, "GTK_JARNEL_MSG_STUTTEREDPAGEDOWNEXTEND", "stutteredpagedownextend"},
      {GTK_JARNEL_MSG_WORDLEFTEND, "GTK_JARNEL_MSG_WORDLEFTEND", "wordleftend"},
      {GTK_JARNEL_MSG_WORDLEFTENDEXTEND, "GTK_JARNEL_MSG_WORDLEFTENDEXTEND", "wordleftendextend"},
      {GTK_JARNEL_MSG_WORDRIGHTEND, "GTK_JARNEL_MSG_WORDRIGHTEND", "wordrightend"},
      {GTK_JARNEL_MSG_WORDRIGHTENDEXTEND, "GTK_JARNEL_MSG_WORDRIGHTENDEXTEND", "wordrightendextend"},
      {GTK_JARNEL_MSG_SETWHITESPACECHARS, "GTK_JARNEL_MSG_SETWHITESPACECHARS", "setwhitespacechars"},
      {GTK_JARNEL_MSG_SETCHARSDEFAULT, "GTK_JARNEL_MSG_SETCHARSDEFAULT", "setcharsdefault"},
      {GTK_JARNEL_MSG_AUTOCGETCURRENT, "GTK_JARNEL_MSG_AUTOCGETCURRENT", "autocgetcurrent"},
      {GTK_JARNEL_MSG_AUTOCGETCURRENTTEXT, "GTK_JARNEL_MSG_AUTOCGETCURRENTTEXT", "autocgetcurrenttext"},
      {GTK_JARNEL_MSG_ALLOCATE, "GTK_JARNEL_MSG_ALLOCATE", "allocate"},
      {GTK_JARNEL_MSG_TARGETASUTF8, "GTK_JARNEL_MSG_TARGETASUTF8", "targetasutf8"},
      {GTK_JARNEL_MSG_SETLENGTHFORENCODE, "GTK_JARNEL_MSG_SETLENGTHFORENCODE", "setlengthforencode"},
      {GTK_JARNEL_MSG_ENCODEDFROMUTF8, "GTK_JARNEL_MSG_ENCODEDFROMUTF8", "encodedfromutf8"},
      {GTK_JARNEL_MSG_FINDCOLUMN, "GTK_JARNEL_MSG_FINDCOLUMN", "findcolumn"},
      {GTK_JARNEL_MSG_GETCARETSTICKY, "GTK_JARNEL_MSG_GETCARETSTICKY", "getcaretsticky"},
      {GTK_JARNEL_MSG_SETCARETSTICKY, "GTK_JARNEL_MSG_SETCARETSTICKY", "setcaretsticky"},
      {GTK_JARNEL_MSG_TOGGLECARETSTICKY, "GTK_JARNEL_MSG_TOGGLECARETSTICKY", "togglecaretsticky"},
      {GTK_JARNEL_MSG_SETPASTECONVERTENDINGS, "GTK_JARNEL_MSG_SETPASTECONVERTENDINGS", "setpasteconvertendings"},
      {GTK_JARNEL_MSG_GETPASTECONVERTENDINGS, "GTK_JARNEL_MSG_GETPASTECONVERTENDINGS", "getpasteconvertendings"},
      {GTK_JARNEL_MSG_SELECTIONDUPLICATE, "GTK_JARNEL_MSG_SELECTIONDUPLICATE", "selectionduplicate"},
      {GTK_JARNEL_MSG_SETCARETLINEBACKALPHA, "GTK_JARNEL_MSG_SETCARETLINEBACKALPHA", "setcaretlinebackalpha"},
      {GTK_JARNEL_MSG_GETCARETLINEBACKALPHA, "GTK_JARNEL_MSG_GETCARETLINEBACKALPHA", "getcaretlinebackalpha"},
      {GTK_JARNEL_MSG_SETCARETSTYLE, "GTK_JARNEL_MSG_SETCARETSTYLE", "setcaretstyle"},
      {GTK_JARNEL_MSG_GETCARETSTYLE, "GTK_JARNEL_MSG_GETCARETSTYLE", "getcaretstyle"},
      {GTK_JARNEL_MSG_SETINDICATORCURRENT, "GTK_JARNEL_MSG_SETINDICATORCURRENT", "setindicatorcurrent"},
      {GTK_JARNEL_MSG_GETINDICATORCURRENT, "GTK_JARNEL_MSG_GETINDICATORCURRENT", "getindicatorcurrent"},
      {GTK_JARNEL_MSG_SETINDICATORVALUE, "GTK_JARNEL_MSG_SETINDICATORVALUE", "setindicatorvalue"},
      {GTK_JARNEL_MSG_GETINDICATORVALUE, "GTK_JARNEL_MSG_GETINDICATORVALUE", "getindicatorvalue"},
      {GTK_JARNEL_MSG_INDICATORFILLRANGE, "GTK_JARNEL_MSG_INDICATORFILLRANGE", "indicatorfillrange"},
      {GTK_JARNEL_MSG_INDICATORCLEARRANGE, "GTK_JARNEL_MSG_INDICATORCLEARRANGE", "indicatorclearrange"},
      {GTK_JARNEL_MSG_INDICATORALLONFOR, "GTK_JARNEL_MSG_INDICATORALLONFOR", "indicatorallonfor"},
      {GTK_JARNEL_MSG_INDICATORVALUEAT, "GTK_JARNEL_MSG_INDICATORVALUEAT", "indicatorvalueat"},
      {GTK_JARNEL_MSG_INDICATORSTART, "GTK_JARNEL_MSG_INDICATORSTART", "indicatorstart"},
      {GTK_JARNEL_MSG_INDICATOREND, "GTK_JARNEL_MSG_INDICATOREND", "indicatorend"},
      {GTK_JARNEL_MSG_SETPOSITIONCACHE, "GTK_JARNEL_MSG_SETPOSITIONCACHE", "setpositioncache"},
      {GTK_JARNEL_MSG_GETPOSITIONCACHE, "GTK_JARNEL_MSG_GETPOSITIONCACHE", "getpositioncache"},
      {GTK_JARNEL_MSG_COPYALLOWLINE, "GTK_JARNEL_MSG_COPYALLOWLINE", "copyallowline"},
      {GTK_JARNEL_MSG_GETCHARACTERPOINTER, "GTK_JARNEL_MSG_GETCHARACTERPOINTER", "getcharacterpointer"},
      {GTK_JARNEL_MSG_SETKEYSUNICODE, "GTK_JARNEL_MSG_SETKEYSUNICODE", "setkeysunicode"},
      {GTK_JARNEL_MSG_GETKEYSUNICODE, "GTK_JARNEL_MSG_GETKEYSUNICODE", "getkeysunicode"},
      {GTK_JARNEL_MSG_INDICSETALPHA, "GTK_JARNEL_MSG_INDICSETALPHA", "indicsetalpha"},
      {GTK_JARNEL_MSG_INDICGETALPHA, "GTK_JARNEL_MSG_INDICGETALPHA", "indicgetalpha"},
      {GTK_JARNEL_MSG_SETEXTRAASCENT, "GTK_JARNEL_MSG_SETEXTRAASCENT", "setextraascent"},
      {GTK_JARNEL_MSG_GETEXTRAASCENT, "GTK_JARNEL_MSG_GETEXTRAASCENT", "getextraascent"},
      {GTK_JARNEL_MSG_SETEXTRADESCENT, "GTK_JARNEL_MSG_SETEXTRADESCENT", "setextradescent"},
      {GTK_JARNEL_MSG_GETEXTRADESCENT, "GTK_JARNEL_MSG_GETEXTRADESCENT", "getextradescent"},
      {GTK_JARNEL_MSG_MARKERSYMBOLDEFINED, "GTK_JARNEL_MSG_MARKERSYMBOLDEFINED", "markersymboldefined"},
      {GTK_JARNEL_MSG_MARGINSETTEXT, "GTK_JARNEL_MSG_MARGINSETTEXT", "marginsettext"},
      {GTK_JARNEL_MSG_MARGINGETTEXT, "GTK_JARNEL_MSG_MARGINGETTEXT", "margingettext"},
      {GTK_JARNEL_MSG_MARGINSETSTYLE, "GTK_JARNEL_MSG_MARGINSETSTYLE", "marginsetstyle"},
      {GTK_JARNEL_MSG_MARGINGETSTYLE, "GTK_JARNEL_MSG_MARGINGETSTYLE", "margingetstyle"},
      {GTK_JARNEL_MSG_MARGINSETSTYLES, "GTK_JARNEL_MSG_MARGINSETSTYLES", "marginsetstyles"},
      {GTK_JARNEL_MSG_MARGINGETSTYLES, "GTK_JARNEL_MSG_MARGINGETSTYLES", "margingetstyles"},
      {GTK_JARNEL_MSG_MARGINTEXTCLEARALL, "GTK_JARNEL_MSG_MARGINTEXTCLEARALL", "margintextclearall"},
      {GTK_JARNEL_MSG_MARGINSETSTYLEOFFSET, "GTK_JARNEL_MSG_MARGINSETSTYLEOFFSET", "marginsetstyleoffset"},
      {GTK_JARNEL_MSG_MARGINGETSTYLEOFFSET, "GTK_JARNEL_MSG_MARGINGETSTYLEOFFSET", "margingetstyleoffset"},
      {GTK_JARNEL_MSG_ANNOTATIONSETTEXT, "GTK_JARNEL_MSG_ANNOTATIONSETTEXT", "annotationsettext"},
      {GTK_JARNEL_MSG_ANNOTATIONGETTEXT, "GTK_JARNEL_MSG_ANNOTATIONGETTEXT", "annotationgettext"},
      {GTK_JARNEL_MSG_ANNOTATIONSETSTYLE, "GTK_JARNEL_MSG_ANNOTATIONSETSTYLE", "annotationsetstyle"},
      {GTK_JARNEL_MSG_ANNOTATIONGETSTYLE, "GTK_JARNEL_MSG_ANNOTATIONGETSTYLE", "annotationgetstyle"},
      {GTK_JARNEL_MSG_ANNOTATIONSETSTYLES, "GTK_JARNEL_MSG_ANNOTATIONSETSTYLES", "annotationsetstyles"},
      {GTK_JARNEL_MSG_ANNOTATIONGETSTYLES, "GTK_JARNEL_MSG_ANNOTATIONGETSTYLES", "annotationgetstyles"},
      {GTK_JARNEL_MSG_ANNOTATIONGETLINES, "GTK_JARNEL_MSG_ANNOTATIONGETLINES", "annotationgetlines"},
      {GTK_JARNEL_MSG_ANNOTATIONCLEARALL, "GTK_JARNEL_MSG_ANNOTATIONCLEARALL", "annotationclearall"},
      {GTK_JARNEL_MSG_ANNOTATIONSETVISIBLE, "GTK_JARNEL_MSG_ANNOTATIONSETVISIBLE", "annotationsetvisible"},
      {GTK_JARNEL_MSG_ANNOTATIONGETVISIBLE, "GTK_JARNEL_MSG_ANNOTATIONGETVISIBLE", "annotationgetvisible"},
      {GTK_JARNEL_MSG_ANNOTATIONSETSTYLEOFFSET, "GTK_JARNEL_MSG_ANNOTATIONSETSTYLEOFFSET", "annotationsetstyleoffset"},
      {GTK_JARNEL_MSG_ANNOTATIONGETSTYLEOFFSET, "GTK_JARNEL_MSG_ANNOTATIONGETSTYLEOFFSET", "annotationgetstyleoffset"},
      {GTK_JARNEL_MSG_ADDUNDOACTION, "GTK_JARNEL_MSG_ADDUNDOACTION", "addundoaction"},
      {GTK_JARNEL_MSG_CHARPOSITIONFROMPOINT, "GTK_JARNEL_MSG_CHARPOSITIONFROMPOINT", "charpositionfrompoint"},
      {GTK_JARNEL_MSG_CHARPOSITIONFROMPOINTCLOSE, "GTK_JARNEL_MSG_CHARPOSITIONFROMPOINTCLOSE",
       "charpositionfrompointclose"},
      {GTK_JARNEL_MSG_SETMULTIPLESELECTION, "GTK_JARNEL_MSG_SETMULTIPLESELECTION", "setmultipleselection"},
      {GTK_JARNEL_MSG_GETMULTIPLESELECTION, "GTK_JARNEL_MSG_GETMULTIPLESELECTION", "getmultipleselection"},
      {GTK_JARNEL_MSG_SETADDITIONALSELECTIONTYPING, "GTK_JARNEL_MSG_SETADDITIONALSELECTIONTYPING",
       "setadditionalselectiontyping"},
      {GTK_JARNEL_MSG_GETADDITIONALSELECTIONTYPING, "GTK_JARNEL_MSG_GETADDITIONALSELECTIONTYPING",
       "getadditionalselectiontyping"},
      {GTK_JARNEL_MSG_SETADDITIONALCARETSBLINK, "GTK_JARNEL_MSG_SETADDITIONALCARETSBLINK", "setadditionalcaretsblink"},
      {GTK_JARNEL_MSG_GETADDITIONALCARETSBLINK, "GTK_JARNEL_MSG_GETADDITIONALCARETSBLINK", "getadditionalcaretsblink"},
      {GTK_JARNEL_MSG_SETADDITIONALCARETSVISIBLE, "GTK_JARNEL_MSG_SETADDITIONALCARETSVISIBLE",
       "setadditionalcaretsvisible"},
      {GTK_JARNEL_MSG_GETADDITIONALCARETSVISIBLE, "GTK_JARNEL_MSG_GETADDITIONALCARETSVISIBLE",
       "getadditionalcaretsvisible"},
      {GTK_JARNEL_MSG_GETSELECTIONS, "GTK_JARNEL_MSG_GETSELECTIONS", "getselections"},
      {GTK_JARNEL_MSG_CLEARSELECTIONS, "GTK_JARNEL_MSG_CLEARSELECTIONS", "clearselections"},
      {GTK_JARNEL_MSG_SETSELECTION, "GTK_JARNEL_MSG_SETSELECTION", "setselection"},
      {GTK_JARNEL_MSG_ADDSELECTION, "GTK_JARNEL_MSG_ADDSELECTION", "addselection"},
      {GTK_JARNEL_MSG_SETMAINSELECTION, "GTK_JARNEL_MSG_SETMAINSELECTION", "setmainselection"},
      {GTK_JARNEL_MSG_GETMAINSELECTION, "GTK_JARNEL_MSG_GETMAINSELECTION", "getmainselection"},
      {GTK_JARNEL_MSG_SETSELECTIONNCARET, "GTK_JARNEL_MSG_SETSELECTIONNCARET", "setselectionncaret"},
      {GTK_JARNEL_MSG_GETSELECTIONNCARET, "GTK_JARNEL_MSG_GETSELECTIONNCARET", "getselectionncaret"},
      {GTK_JARNEL_MSG_SETSELECTIONNANCHOR, "GTK_JARNEL_MSG_SETSELECTIONNANCHOR", "setselectionnanchor"},
      {GTK_JARNEL_MSG_GETSELECTIONNANCHOR, "GTK_JARNEL_MSG_GETSELECTIONNANCHOR", "getselectionnanchor"},
      {GTK_JARNEL_MSG_SETSELECTIONNCARETVIRTUALSPACE, "GTK_JARNEL_MSG_SETSELECTIONNCARETVIRTUALSPACE",
       "setselectionncaretvirtualspace"},
      {GTK_JARNEL_MSG_GETSELECTIONNCARETVIRTUALSPACE, "GTK_JARNEL_MSG_GETSELECTIONNCARETVIRTUALSPACE",
       "getselectionncaretvirtualspace"},
      {GTK_JARNEL_MSG_SETSELECTIONNANCHORVIRTUALSPACE, "GTK_JARNEL_MSG_SETSELECTIONNANCHORVIRTUALSPACE",
       "setselectionnanchorvirtualspace"},
      {GTK_JARNEL_MSG_GETSELECTIONNANCHORVIRTUALSPACE, "GTK_JARNEL_MSG_GETSELECTIONNANCHORVIRTUALSPACE",
       "getselectionnanchorvirtualspace"},
      {GTK_JARNEL_MSG_SETSELECTIONNSTART, "GTK_JARNEL_MSG_SETSELECTIONNSTART", "setselectionnstart"},
      {GTK_JARNEL_MSG_GETSELECTIONNSTART, "GTK_JARNEL_MSG_GETSELECTIONNSTART", "getselectionnstart"},
      {GTK_JARNEL_MSG_SETSELECTIONNEND, "GTK_JARNEL_MSG_SETSELECTIONNEND", "setselectionnend"},
      {GTK_JARNEL_MSG_GETSELECTIONNEND, "GTK_JARNEL_MSG_GETSELECTIONNEND", "getselectionnend"},
      {GTK_JARNEL_MSG_SETRECTANGULARSELECTIONCARET, "GTK_JARNEL_MSG_SETRECTANGULARSELECTIONCARET",
       "setrectangularselectioncaret"},
      {GTK_JARNEL_MSG_GETRECTANGULARSELECTIONCARET, "GTK_JARNEL_MSG_GETRECTANGULARSELECTIONCARET",
       "getrectangularselectioncaret"},
      {GTK_JARNEL_MSG_SETRECTANGULARSELECTIONANCHOR, "GTK_JARNEL_MSG_SETRECTANGULARSELECTIONANCHOR",
       "setrectangularselectionanchor"},
      {GTK_JARNEL_MSG_GETRECTANGULARSELECTIONANCHOR, "GTK_JARNEL_MSG_GETRECTANGULARSELECTIONANCHOR",
       "getrectangularselectionanchor"},
      {GTK_JARNEL_MSG_SETRECTANGULARSELECTIONCARETVIRTUALSPACE,
       "GTK_JARNEL_MSG_SETRECTANGULARSELECTIONCARETVIRTUALSPACE", "setrectangularselectioncaretvirtualspace"},
      {GTK_JARNEL_MSG_GETRECTANGULARSELECTIONCARETVIRTUALSPACE,
       "GTK_JARNEL_MSG_GETRECTANGULARSELECTIONCARETVIRTUALSPACE", "getrectangularselectioncaretvirtualspace"},
      {GTK_JARNEL_MSG_SETRECTANGULARSELECTIONANCHORVIRTUALSPACE,
       "GTK_JARNEL_MSG_SETRECTANGULARSELECTIONANCHORVIRTUALSPACE", "setrectangularselectionanchorvirtualspace"},
      {GTK_JARNEL_MSG_GETRECTANGULARSELECTIONANCHORVIRTUALSPACE,
       "GTK_JARNEL_MSG_GETRECTANGULARSELECTIONANCHORVIRTUALSPACE", "getrectangularselectionanchorvirtualspace"},
      {GTK_JARNEL_MSG_SETVIRTUALSPACEOPTIONS, "GTK_JARNEL_MSG_SETVIRTUALSPACEOPTIONS", "setvirtualspaceoptions"},
      {GTK_JARNEL_MSG_GETVIRTUALSPACEOPTIONS, "GTK_JARNEL_MSG_GETVIRTUALSPACEOPTIONS", "getvirtualspaceoptions"},
      {GTK_JARNEL_MSG_SETRECTANGULARSELECTIONMODIFIER, "GTK_JARNEL_MSG_SETRECTANGULARSELECTIONMODIFIER",
       "setrectangularselectionmodifier"},
      {GTK_JARNEL_MSG_GETRECTANGULARSELECTIONMODIFIER, "GTK_JARNEL_MSG_GETRECTANGULARSELECTIONMODIFIER",
       "getrectangularselectionmodifier"},
      {GTK_JARNEL_MSG_SETADDITIONALSELFORE, "GTK_JARNEL_MSG_SETADDITIONALSELFORE", "setadditionalselfore"},
      {GTK_JARNEL_MSG_SETADDITIONALSELBACK, "GTK_JARNEL_MSG_SETADDITIONALSELBACK", "setadditionalselback"},
      {GTK_JARNEL_MSG_SETADDITIONALSELALPHA, "GTK_JARNEL_MSG_SETADDITIONALSELALPHA", "setadditionalselalpha"},
      {GTK_JARNEL_MSG_GETADDITIONALSELALPHA, "GTK_JARNEL_MSG_GETADDITIONALSELALPHA", "getadditionalselalpha"},
      {GTK_JARNEL_MSG_SETADDITIONALCARETFORE, "GTK_JARNEL_MSG_SETADDITIONALCARETFORE", "setadditionalcaretfore"},
      {GTK_JARNEL_MSG_GETADDITIONALCARETFORE, "GTK_JARNEL_MSG_GETADDITIONALCARETFORE", "getadditionalcaretfore"},
      {GTK_JARNEL_MSG_ROTATESELECTION, "GTK_JARNEL_MSG_ROTATESELECTION", "rotateselection"},
      {GTK_JARNEL_MSG_SWAPMAINANCHORCARET, "GTK_JARNEL_MSG_SWAPMAINANCHORCARET", "swapmainanchorcaret"},
      {GTK_JARNEL_MSG_STARTRECORD, "GTK_JARNEL_MSG_STARTRECORD", "startrecord"},
      {GTK_JARNEL_MSG_STOPRECORD, "GTK_JARNEL_MSG_STOPRECORD", "stoprecord"},
      {GTK_JARNEL_MSG_SETLEXER, "GTK_JARNEL_MSG_SETLEXER", "setlexer"},
      {GTK_JARNEL_MSG_GETLEXER, "GTK_JARNEL_MSG_GETLEXER", "getlexer"},
      {GTK_JARNEL_MSG_COLOURISE, "GTK_JARNEL_MSG_COLOURISE", "colourise"},
      {GTK_JARNEL_MSG_SETPROPERTY, "GTK_JARNEL_MSG_SETPROPERTY", "setproperty"},
      {GTK_JARNEL_MSG_SETKEYWORDS, "GTK_JARNEL_MSG_SETKEYWORDS", "setkeywords"},
      {GTK_JARNEL_MSG_SETLEXERLANGUAGE, "GTK_JARNEL_MSG_SETLEXERLANGUAGE", "setlexerlanguage"},
      {GTK_JARNEL_MSG_LOADLEXERLIBRARY, "GTK_JARNEL_MSG_LOADLEXERLIBRARY", "loadlexerlibrary"},
      {GTK_JARNEL_MSG_GETPROPERTY, "GTK_JARNEL_MSG_GETPROPERTY", "getproperty"},
      {GTK_JARNEL_MSG_GETPROPERTYEXPANDED, "GTK_JARNEL_MSG_GETPROPERTYEXPANDED", "getpropertyexpanded"},
      {GTK_JARNEL_MSG_GETPROPERTYINT, "GTK_JARNEL_MSG_GETPROPERTYINT", "getpropertyint"},
      {GTK_JARNEL_MSG_GETSTYLEBITSNEEDED, "GTK_JARNEL_MSG_GETSTYLEBITSNEEDED", "getstylebitsneeded"},
      {GTK_JARNEL_MSG_GETLEXERLANGUAGE, "GTK_JARNEL_MSG_GETLEXERLANGUAGE", "getlexerlanguage"},
      {0, nullptr, nullptr},
  };
  // The size of the table costs nothing on this call: only its address is handed over, and the
  // entries are constants laid down at build time. The full walk happens once when the class is
  // created, and then again, up to the match, with each lookup. The pointers to name and nick that
  // a lookup gives point into the static strings, so callers may keep them but must not free them.
  return RegisterOnce(type, "GtkJarnelMessages", values);
}

} // extern "C"
