// The properties and style properties of the wrapper widget.  The properties
// are listed once, in gtkjarnelproperties.def; their ids, their installation
// and both property switches are expanded from there.
#include "gtkjarnel.h"

#include "gtkjarnelprivate.h"

namespace {

// Moves property values between GObject's GValue and the editor's messages or functions, and
// declares the style properties a theme can set. A table row becomes an id here, a param spec at
// class setup, and one case in each of the two switches. On a read, the editor's answer goes
// through a Store overload; on a write, the value is unpacked by Argument or Write. Overloads pick
// the conversion at compile time from the types a row names, so a new row normally needs no new
// code here.
enum {
  // GObject reserves property id 0, so this entry holds it and the first row of the table gets id
  // 1.
  PROP_0,
// Ids follow the order of the rows, and a repeated ID fails to compile as a duplicate enumerator.
#define JARNEL_PROPERTY(ID, NAME, NICK, BLURB, SPEC, FLAGS, READ, WRITE) PROP_##ID,
#include "gtkjarnelproperties.def"
#undef JARNEL_PROPERTY
};

// The value kinds of the table, each with its default.
struct IntSpec {
  gint defaultValue;
};
struct BoolSpec {
  gboolean defaultValue;
};
// Empty because a string spec has no default to carry; the type alone selects the MakeSpec
// overload.
struct StringSpec {};
struct PointerSpec {};
struct EnumSpec {
  // Kept as a function and called in MakeSpec, so the enum's GType is looked up at installation.
  GType (*type)();
  // Must be a value of the enum that type returns, since g_param_spec_enum rejects a default that
  // is not.
  gint defaultValue;
};

// The SPEC column of a row is pasted onto JARNEL_SPEC_, so INT(4) becomes JARNEL_SPEC_INT(4) and
// then IntSpec{4}. The braces also make the compiler refuse a constant that does not fit the
// field.
#define JARNEL_SPEC_INT(D)                                                                                             \
  IntSpec {                                                                                                            \
    D                                                                                                                  \
  }
#define JARNEL_SPEC_BOOL(D)                                                                                            \
  BoolSpec {                                                                                                           \
    D                                                                                                                  \
  }
// Takes no argument, so a row writes plain STRING, without parentheses.
#define JARNEL_SPEC_STRING                                                                                             \
  StringSpec {}
#define JARNEL_SPEC_POINTER                                                                                            \
  PointerSpec {}
#define JARNEL_SPEC_ENUM(T, D)                                                                                         \
  EnumSpec {                                                                                                           \
    T, D                                                                                                               \
  }

GParamSpec *MakeSpec(const char *name, const char *nick, const char *blurb, GParamFlags flags, IntSpec spec) {
  // The full gint range means GObject never clamps or rejects a number here; limits are left to
  // whatever receives the value. The spec comes back floating and is taken over by the class when
  // installed.
  return g_param_spec_int(name, nick, blurb, G_MININT, G_MAXINT, spec.defaultValue, flags);
}

GParamSpec *MakeSpec(const char *name, const char *nick, const char *blurb, GParamFlags flags, BoolSpec spec) {
  return g_param_spec_boolean(name, nick, blurb, spec.defaultValue, flags);
}

GParamSpec *MakeSpec(const char *name, const char *nick, const char *blurb, GParamFlags flags, StringSpec) {
  return g_param_spec_string(name, nick, blurb, nullptr, flags);
}

GParamSpec *MakeSpec(const char *name, const char *nick, const char *blurb, GParamFlags flags, PointerSpec) {
  return g_param_spec_pointer(name, nick, blurb, flags);
}

GParamSpec *MakeSpec(const char *name, const char *nick, const char *blurb, GParamFlags flags, EnumSpec spec) {
  return g_param_spec_enum(name, nick, blurb, spec.type(), spec.defaultValue, flags);
}

// A property value as the editor takes it in a message argument.
glong Argument(const GValue *value) {
  // An enum property carries its own registered type, not G_TYPE_ENUM itself. Switching on the
  // fundamental type lets one case serve them all.
  switch (G_TYPE_FUNDAMENTAL(G_VALUE_TYPE(value))) {
  case G_TYPE_INT:
    return g_value_get_int(value);
  case G_TYPE_BOOLEAN:
    return g_value_get_boolean(value);
  case G_TYPE_ENUM:
    return g_value_get_enum(value);
  case G_TYPE_STRING:
    // The string still belongs to the GValue, so the address is good only while that value holds
    // it. A receiver that wants the text later must copy it during the call.
    return reinterpret_cast<glong>(g_value_get_string(value));
  case G_TYPE_POINTER:
    return reinterpret_cast<glong>(g_value_get_pointer(value));
  default:
    // Logs a critical message and yields 0 for a kind the table does not use.
    g_return_val_if_reached(0);
  }
}

// Stores an editor answer in a property value of the numeric kinds.
void Store(GValue *value, glong answer) {
  // Strings have no case because their ownership cannot be told from a number; they use the two
  // overloads below. A string property read as a plain numeric answer ends in the default branch,
  // with the value left unset.
  switch (G_TYPE_FUNDAMENTAL(G_VALUE_TYPE(value))) {
  case G_TYPE_INT:
    g_value_set_int(value, static_cast<int>(answer));
    break;
  case G_TYPE_BOOLEAN:
    g_value_set_boolean(value, static_cast<gboolean>(answer));
    break;
  case G_TYPE_ENUM:
    g_value_set_enum(value, static_cast<int>(answer));
    break;
  case G_TYPE_POINTER:
    g_value_set_pointer(value, reinterpret_cast<gpointer>(answer));
    break;
  default:
    g_return_if_reached();
  }
}

// A string the caller owns, or one the widget keeps.
void Store(GValue *value, gchar *owned) {
  // No copy is made: the GValue frees the string with g_free when it is unset. The const in a
  // getter's return type is what chooses between this overload and the next, so changing it
  // changes who frees the text.
  g_value_take_string(value, owned);
}

void Store(GValue *value, const gchar *kept) {
  // Copies the text, so the widget may later free or replace its own. A null string is stored as
  // null.
  g_value_set_string(value, kept);
}

// T is deduced from the setter, so the glong from Argument is cast back to the int, gboolean or
// enum the setter expects. R is deduced only so that setters with any return type fit; the result
// is dropped.
template <typename R, typename T> void Write(R (*setter)(GtkJarnel *, T), GtkJarnel *self, const GValue *value) {
  setter(self, static_cast<T>(Argument(value)));
}

// For a const gchar * setter both templates match and this more specialized one wins. The general
// one would not compile there, as static_cast cannot turn a glong into a pointer.
template <typename R> void Write(R (*setter)(GtkJarnel *, const gchar *), GtkJarnel *self, const GValue *value) {
  setter(self, g_value_get_string(value));
}

// The style bits live in the low byte of the answer.
gint ReadStyleBits(GtkJarnel *self) {
  // An answer of 0x105, for example, is reported as 5.
  return gtk_jarnel_get_style_bits(self) & 0xFF;
}

} // namespace

extern "C" {

// Must run after the class has its get_property and set_property handlers, because GObject refuses
// to install a readable or writable property without the matching one.
void _gtk_jarnel_class_install_properties(GtkJarnelClass *klass) {
  GObjectClass *object_class = G_OBJECT_CLASS(klass);
// A row's NAME, NICK, BLURB and FLAGS pass straight through, while SPEC picks the MakeSpec
// overload. The macro supplies the closing semicolon. It is undefined after each pass so that the
// table can be included again with another meaning, which also means the table cannot have an
// include guard.
#define JARNEL_PROPERTY(ID, NAME, NICK, BLURB, SPEC, FLAGS, READ, WRITE)                                               \
  g_object_class_install_property(object_class, PROP_##ID, MakeSpec(NAME, NICK, BLURB, FLAGS, JARNEL_SPEC_##SPEC));
#include "gtkjarnelproperties.def"
#undef JARNEL_PROPERTY
}

void _gtk_jarnel_class_install_style_properties(GtkJarnelClass *klass) {
  GtkWidgetClass *widget_class = GTK_WIDGET_CLASS(klass);
  // Holds exactly one %s, filled in once for each of the two alpha properties.
  const char *alphaBlurb =
      "Translucency of the %s, where 255 (GTK_JARNEL_ALPHA_TRANSPARENT) is completely transparent and 0 "
      "(GTK_JARNEL_ALPHA_OPAQUE) is completely opaque.  A value of 255 (GTK_JARNEL_ALPHA_NOALPHA) is opaque and "
      "uses code that is not alpha-aware and may be faster.";
  gchar *selectionAlpha = g_strdup_printf(alphaBlurb, "selection background");
  gchar *lineAlpha = g_strdup_printf(alphaBlurb, "current line's background color");
  // Boxed colors have no default, so a reader gets null when the theme sets none and must check
  // for it. They are read-only to code because style values come from the theme.
  gtk_widget_class_install_style_property(
      widget_class, g_param_spec_boxed("selection-bg-color", "Selection backgound color",
                                       "Color which will be used for the background of the selection.", GDK_TYPE_COLOR,
                                       G_PARAM_READABLE));
  gtk_widget_class_install_style_property(widget_class,
                                          g_param_spec_uint("selection-bg-alpha", "Selection background alpha",
                                                            selectionAlpha, 0, 256, 256, G_PARAM_READABLE));
  gtk_widget_class_install_style_property(
      widget_class,
      g_param_spec_boxed("selection-fg-color", "Selection foreground color",
                         "Color which will be used for the text of the selection.  The default is to use the syntax "
                         "highlighting colors rather than explicitely setting one.",
                         GDK_TYPE_COLOR, G_PARAM_READABLE));
  // TRUE by default while the line color below defaults to null, so without a theme setting a
  // reader sees highlighting enabled but no color.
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
  gtk_widget_class_install_style_property(widget_class,
                                          g_param_spec_uint("current-line-bg-alpha", "Current line background alpha",
                                                            lineAlpha, 0, 256, 256, G_PARAM_READABLE));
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
  // The default is null, meaning no font was given, so test for it before parsing the string.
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
  // Freeing is possible here because the specs copied their blurbs; with G_PARAM_STATIC_BLURB in
  // the flags they would keep these pointers instead.
  g_free(selectionAlpha);
  g_free(lineAlpha);
}

// These macros use the names self, value, object, prop_id and pspec from the function around them,
// so they expand only inside the two switches below. Reading sends zeros for both arguments, which
// suits messages that need none.
#define JARNEL_READ_MSG(M) Store(value, gtk_jarnel_send_message(self, GTK_JARNEL_MSG_##M, 0, 0))
// The return type of F selects the Store overload, and with it the ownership of a string.
#define JARNEL_READ_FN(F) Store(value, F(self))
// A property without a reader warns and leaves the value as GObject initialized it.
#define JARNEL_READ_NONE G_OBJECT_WARN_INVALID_PROPERTY_ID(object, prop_id, pspec)
// Puts the value in the first message argument and the L form in the second: a property set to 3
// sends (3, 0) here and (0, 3) there.
#define JARNEL_WRITE_MSG(M) gtk_jarnel_send_message(self, GTK_JARNEL_MSG_##M, static_cast<gulong>(Argument(value)), 0)
#define JARNEL_WRITE_MSG_L(M) gtk_jarnel_send_message(self, GTK_JARNEL_MSG_##M, 0, Argument(value))
#define JARNEL_WRITE_FN(F) Write(F, self, value)
#define JARNEL_WRITE_NONE G_OBJECT_WARN_INVALID_PROPERTY_ID(object, prop_id, pspec)

void gtk_jarnel_get_property(GObject *object, guint prop_id, GValue *value, GParamSpec *pspec) {
  GtkJarnel *self = GTK_JARNEL(object);
  switch (prop_id) {
// The READ column is pasted like SPEC, so a row with MSG(X) yields JARNEL_READ_MSG(X) in its own
// case. GObject has already initialized value to the property's type, which is what Store switches
// on.
#define JARNEL_PROPERTY(ID, NAME, NICK, BLURB, SPEC, FLAGS, READ, WRITE)                                               \
  case PROP_##ID:                                                                                                      \
    JARNEL_READ_##READ;                                                                                                \
    break;
#include "gtkjarnelproperties.def"
#undef JARNEL_PROPERTY
  default:
    G_OBJECT_WARN_INVALID_PROPERTY_ID(object, prop_id, pspec);
    break;
  }
}

void gtk_jarnel_set_property(GObject *object, guint prop_id, const GValue *value, GParamSpec *pspec) {
  GtkJarnel *self = GTK_JARNEL(object);
  switch (prop_id) {
// WRITE is chosen separately from READ, so a row can read through a message and write through a
// function, or use NONE for either side.
#define JARNEL_PROPERTY(ID, NAME, NICK, BLURB, SPEC, FLAGS, READ, WRITE)                                               \
  case PROP_##ID:                                                                                                      \
    JARNEL_WRITE_##WRITE;                                                                                              \
    break;
#include "gtkjarnelproperties.def"
#undef JARNEL_PROPERTY
  default:
    G_OBJECT_WARN_INVALID_PROPERTY_ID(object, prop_id, pspec);
    break;
  }
}
} // extern "C"
