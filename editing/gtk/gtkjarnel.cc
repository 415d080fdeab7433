// GtkJarnel: the editing widget set up as a code editor, with named
// signals for the editor's notifications and hand-written functions.
#include "gtkjarnel.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "gtkjarnelprivate.h"

namespace {

// The range records of the text-range and find messages.
struct TextRangeRecord {
  // The range runs from cpMin up to but not including cpMax, and the message writes its text to
  // lpstrText. The record goes to the editor as a bare pointer, so field order and types must stay
  // as the editor reads them.
  int cpMin;
  int cpMax;
  char *lpstrText;
};

// The caller fills the first three fields, and the last two come back with the place of the match.
// They mean something only if the message did not answer -1.
struct FindRecord {
  int cpMin;
  int cpMax;
  const char *lpstrText;
  int foundMin;
  int foundMax;
};

// These values index both _gtk_jarnel_signals and the table in _gtk_jarnel_class_install_signals.
// A new signal must be put at the same place in both lists, before LAST_SIGNAL, or emissions would
// reach the wrong signal.
enum {
  STYLE_NEEDED,
  CHAR_ADDED,
  SAVE_POINT_REACHED,
  SAVE_POINT_LEFT,
  MODIFY_ATTEMPT_RO,
  KEY,
  DOUBLE_CLICK,
  UPDATE_UI,
  MODIFIED,
  MACRO_RECORD,
  MARGIN_CLICK,
  NEED_SHOWN,
  PAINTED,
  USER_LIST_SELECTION,
  URI_DROPPED,
  DWELL_START,
  DWELL_END,
  ZOOM,
  HOT_SPOT_CLICK,
  HOT_SPOT_DOUBLE_CLICK,
  CALL_TIP_CLICK,
  AUTO_COMPLETION_SELECTION,
  INDICATOR_CLICK,
  INDICATOR_RELEASE,
  AUTO_COMPLETION_CANCELLED,
  AUTO_COMPLETION_CHAR_DELETED,
  LAST_SIGNAL
};

// The line-number margin's style.
constexpr int styleLineNumber = 33;

// Kept from class_init so that finalize can chain up to the parent class.
gpointer gtkJarnelParentClass = nullptr;
// First the value from registration, then adjusted by class_init to the real distance between an
// instance and its private data.
gint gtkJarnelPrivateOffset = 0;

// The result is right only after class_init has adjusted the offset. That holds for instances, as
// GObject initializes the class before it creates the first one.
GtkJarnelPrivate *PrivateOf(GtkJarnel *self) {
  return static_cast<GtkJarnelPrivate *>(G_STRUCT_MEMBER_P(self, gtkJarnelPrivateOffset));
}

glong Send(GtkJarnel *self, guint message, gulong wParam = 0, glong lParam = 0) {
  return jarnel_send_message(JARNEL(self), message, wParam, lParam);
}

// Messages carry plain integers, so a pointer travels as a glong. The memory behind it must stay
// valid for the length of the call.
glong SendPointer(GtkJarnel *self, guint message, gulong wParam, const void *pointer) {
  return Send(self, message, wParam, reinterpret_cast<glong>(pointer));
}

// Brings the editor in line with the folding fields in priv. The setters for folding, fold style
// and lexer all end here, so it must be fit to run repeatedly and in any state.
void configure_folding(GtkJarnel *javek) {
  g_return_if_fail(javek != NULL);
  GtkJarnelPrivate *priv = javek->priv;
  // The margin is hidden first. If folding is off or has no style the function stops there,
  // otherwise the width is restored below.
  gtk_jarnel_set_margin_width_n(javek, static_cast<gulong>(priv->foldMargin), 0);
  if (!priv->foldingEnabled || priv->foldStyle == GTK_JARNEL_FOLD_STYLE_NONE)
    return;
  // Property names and values are strings, passed as integers because the wrapper takes raw
  // message arguments.
  gtk_jarnel_set_lexer_property(javek, reinterpret_cast<gulong>("fold"), reinterpret_cast<glong>("1"));
  gtk_jarnel_set_lexer_property(javek, reinterpret_cast<gulong>("fold.compact"), reinterpret_cast<glong>("0"));
  gtk_jarnel_set_lexer_property(javek, reinterpret_cast<gulong>("fold.comment"), reinterpret_cast<glong>("1"));
  gtk_jarnel_set_lexer_property(javek, reinterpret_cast<gulong>("fold.preprocessor"), reinterpret_cast<glong>("1"));
  const gulong margin = static_cast<gulong>(priv->foldMargin);
  gtk_jarnel_set_margin_type(javek, margin, GTK_JARNEL_MARGIN_TYPE_SYMBOL);
  // The mask has bits 25 to 31 set, so the margin shows just the markers with those numbers.
  gtk_jarnel_set_margin_mask(javek, margin, static_cast<glong>(0xFE000000u));
  gtk_jarnel_set_margin_width_n(javek, margin, priv->foldMarginWidth);
  // This list and boxSymbols are matched by index, so the two must keep the same order and length.
  static const int markers[] = {GTK_JARNEL_MARKER_OUTLINE_FOLDEROPEN,   GTK_JARNEL_MARKER_OUTLINE_FOLDER,
                                GTK_JARNEL_MARKER_OUTLINE_FOLDERSUB,    GTK_JARNEL_MARKER_OUTLINE_FOLDERTAIL,
                                GTK_JARNEL_MARKER_OUTLINE_FOLDEREND,    GTK_JARNEL_MARKER_OUTLINE_FOLDEROPENMID,
                                GTK_JARNEL_MARKER_OUTLINE_FOLDERMIDTAIL};
  if (priv->foldStyle == GTK_JARNEL_FOLD_STYLE_BOX) {
    static const int boxSymbols[] = {GTK_JARNEL_MARKER_SYMBOL_BOXMINUS,
                                     GTK_JARNEL_MARKER_SYMBOL_BOXPLUS,
                                     GTK_JARNEL_MARKER_SYMBOL_VLINE,
                                     GTK_JARNEL_MARKER_SYMBOL_LCORNER,
                                     GTK_JARNEL_MARKER_SYMBOL_BOXPLUSCONNECTED,
                                     GTK_JARNEL_MARKER_SYMBOL_BOXMINUSCONNECTED,
                                     GTK_JARNEL_MARKER_SYMBOL_TCORNER};
    for (size_t i = 0; i < G_N_ELEMENTS(markers); i++)
      gtk_jarnel_marker_define(javek, static_cast<gulong>(markers[i]), boxSymbols[i]);
  } else {
    // For another style the symbols are left as they were, but colours, flags and sensitivity are
    // still set below.
    g_debug("Fold style %d is not yet implemented.", priv->foldStyle);
  }
  for (int marker : markers) {
    gtk_jarnel_marker_set_fore(javek, static_cast<gulong>(marker), 0xFFFFFF);
    gtk_jarnel_marker_set_back(javek, static_cast<gulong>(marker), 0x000000);
  }
  gtk_jarnel_set_fold_flags(javek, GTK_JARNEL_FOLD_FLAG_LINEAFTER_CONTRACTED);
  // Without sensitivity the margin would not report clicks, and the fold toggling in
  // gtk_jarnel_forward_signals depends on them.
  gtk_jarnel_set_margin_sensitive(javek, margin, TRUE);
}

// Connected in gtk_jarnel_init, this is the link from the editing widget's single notification
// signal to the separate named signals.
void notify_handler(GtkWidget *widget, gint, ZoqNotification *notification, gpointer) {
  gtk_jarnel_forward_signals(GTK_JARNEL(widget), notification);
}

// The font string is the one resource this class frees itself. Chaining up has to come last,
// because the instance and its private data are gone afterwards.
void gtk_jarnel_finalize(GObject *object) {
  g_return_if_fail(object != NULL);
  g_return_if_fail(GTK_IS_JARNEL(object));
  GtkJarnel *self = GTK_JARNEL(object);
  g_free(self->priv->font);
  self->priv->font = nullptr;
  G_OBJECT_CLASS(gtkJarnelParentClass)->finalize(object);
}

void gtk_jarnel_class_init(gpointer g_class, gpointer) {
  auto *klass = static_cast<GtkJarnelClass *>(g_class);
  gtkJarnelParentClass = g_type_class_peek_parent(klass);
  GObjectClass *object_class = G_OBJECT_CLASS(klass);
  object_class->set_property = gtk_jarnel_set_property;
  object_class->get_property = gtk_jarnel_get_property;
  object_class->finalize = gtk_jarnel_finalize;
  // Turns the size-based value from registration into the final offset, which PrivateOf needs
  // before any instance is set up.
  if (gtkJarnelPrivateOffset != 0)
    g_type_class_adjust_private_offset(klass, &gtkJarnelPrivateOffset);
  _gtk_jarnel_class_install_properties(klass);
  _gtk_jarnel_class_install_style_properties(klass);
  _gtk_jarnel_class_install_signals(klass);
}

void gtk_jarnel_init(GTypeInstance *instance, gpointer) {
  auto *self = reinterpret_cast<GtkJarnel *>(instance);
  // This must precede every setter below, since they all read or write self->priv.
  self->priv = PrivateOf(self);
  self->priv->lineNumbersVisible = FALSE;
  self->priv->font = nullptr;
  // The fields get plain values first, so that the setters called further down never read unset
  // ones.
  self->priv->foldStyle = GTK_JARNEL_FOLD_STYLE_NONE;
  self->priv->foldingEnabled = FALSE;
  self->priv->foldMargin = 2;
  self->priv->foldMarginWidth = 12;
  // Connected before the setters run, so notifications that they cause are already forwarded.
  g_signal_connect(self, "javek-notify", G_CALLBACK(notify_handler), nullptr);
  gtk_jarnel_set_line_numbers_visible(self, TRUE);
  // The style is still none at this point, so this call just hides the fold margin. Setting the
  // box style on the next line does the full setup.
  gtk_jarnel_set_folding_enabled(self, TRUE);
  gtk_jarnel_set_fold_style(self, GTK_JARNEL_FOLD_STYLE_BOX);
  gtk_jarnel_set_font(self, "Monospace 10");
  gtk_widget_show_all(GTK_WIDGET(self));
}

// A zero-filled buffer of size bytes for a message to fill.
gchar *NewBuffer(glong size) {
  // Each caller asks for at least one byte more than the text needs, so the zero fill ends the
  // string even if the message writes no terminator. g_malloc0 aborts when memory runs out, so no
  // caller tests for that.
  return static_cast<gchar *>(g_malloc0(static_cast<gsize>(size)));
}

// The introspection data reads the two parents of GtkJarnel as GTK's
// container (or its class) followed by the editing widget's own members
// (gtkjarnel.h); they must keep that size.
static_assert(sizeof(JarnelObject) == sizeof(GtkContainer) + sizeof(gpointer));
static_assert(sizeof(JarnelClass) == sizeof(GtkContainerClass) + 2 * sizeof(gpointer));

} // namespace

extern "C" {

// Filled when the class is initialized; an entry is 0 until then.
guint _gtk_jarnel_signals[LAST_SIGNAL] = {0};

// The type is registered once, on the first call, and g_once_init_enter makes other threads wait
// for the result.
GType gtk_jarnel_get_type(void) {
  static gsize type = 0;
  if (g_once_init_enter(&type)) {
    const GType registered = g_type_register_static_simple(
        jarnel_get_type(), g_intern_static_string("GtkJarnel"), sizeof(GtkJarnelClass), gtk_jarnel_class_init,
        sizeof(GtkJarnel), gtk_jarnel_init, static_cast<GTypeFlags>(0));
    // The private data must be added before the type id is published in the next line, because
    // another thread could otherwise create an instance without it.
    gtkJarnelPrivateOffset = g_type_add_instance_private(registered, sizeof(GtkJarnelPrivate));
    g_once_init_leave(&type, registered);
  }
  return static_cast<GType>(type);
}

// Returns a floating reference, as usual for GTK widgets; the container it is added to takes
// ownership.
GtkWidget *gtk_jarnel_new(void) {
  return GTK_WIDGET(g_object_new(GTK_TYPE_JARNEL, nullptr));
}

glong gtk_jarnel_send_message(GtkJarnel *self, guint iMessage, gulong wParam, glong lParam) {
  return jarnel_send_message(JARNEL(self), iMessage, wParam, lParam);
}

void _gtk_jarnel_class_install_signals(GtkJarnelClass *klass) {
  const GType type = G_TYPE_FROM_CLASS(klass);
  // Describes one signal: its name, the class handler's place in GtkJarnelClass and its parameter
  // types. The handler is found by offset, so a subclass that fills that slot is called without
  // connecting.
  struct SignalSpec {
    const char *name;
    glong offset;
    std::initializer_list<GType> params;
  };
  const SignalSpec signals[LAST_SIGNAL] = {
      {"style-needed", G_STRUCT_OFFSET(GtkJarnelClass, style_needed), {G_TYPE_INT, G_TYPE_INT}},
      {"char-added", G_STRUCT_OFFSET(GtkJarnelClass, char_added), {G_TYPE_INT}},
      {"save-point-reached", G_STRUCT_OFFSET(GtkJarnelClass, save_point_reached), {}},
      {"save-point-left", G_STRUCT_OFFSET(GtkJarnelClass, save_point_left), {}},
      {"modify-attempt-ro", G_STRUCT_OFFSET(GtkJarnelClass, modify_attempt_ro), {}},
      {"key", G_STRUCT_OFFSET(GtkJarnelClass, key), {G_TYPE_INT, G_TYPE_INT}},
      {"double-click", G_STRUCT_OFFSET(GtkJarnelClass, double_click), {G_TYPE_INT, G_TYPE_INT}},
      {"update-ui", G_STRUCT_OFFSET(GtkJarnelClass, update_ui), {}},
      {"modified",
       G_STRUCT_OFFSET(GtkJarnelClass, modified),
       {G_TYPE_INT, G_TYPE_INT, G_TYPE_POINTER, G_TYPE_INT, G_TYPE_INT, G_TYPE_INT, G_TYPE_INT, G_TYPE_INT}},
      {"macro-record", G_STRUCT_OFFSET(GtkJarnelClass, macro_record), {G_TYPE_INT, G_TYPE_INT, G_TYPE_INT}},
      {"margin-click", G_STRUCT_OFFSET(GtkJarnelClass, margin_click), {G_TYPE_INT, G_TYPE_INT, G_TYPE_INT}},
      {"need-shown", G_STRUCT_OFFSET(GtkJarnelClass, need_shown), {G_TYPE_INT, G_TYPE_INT}},
      {"painted", G_STRUCT_OFFSET(GtkJarnelClass, painted), {}},
      {"user-list-selection", G_STRUCT_OFFSET(GtkJarnelClass, user_list_selection), {G_TYPE_INT, G_TYPE_POINTER}},
      {"uri-dropped", G_STRUCT_OFFSET(GtkJarnelClass, uri_dropped), {G_TYPE_POINTER}},
      {"dwell-start", G_STRUCT_OFFSET(GtkJarnelClass, dwell_start), {G_TYPE_INT}},
      {"dwell-end", G_STRUCT_OFFSET(GtkJarnelClass, dwell_end), {G_TYPE_INT}},
      {"zoom", G_STRUCT_OFFSET(GtkJarnelClass, zoom), {}},
      {"hot-spot-click", G_STRUCT_OFFSET(GtkJarnelClass, hot_spot_click), {G_TYPE_INT, G_TYPE_INT}},
      {"hot-spot-double-click", G_STRUCT_OFFSET(GtkJarnelClass, hot_spot_double_click), {G_TYPE_INT, G_TYPE_INT}},
      {"call-tip-click", G_STRUCT_OFFSET(GtkJarnelClass, call_tip_click), {G_TYPE_INT}},
      {"auto-completion-selection", G_STRUCT_OFFSET(GtkJarnelClass, auto_completion_selection), {G_TYPE_POINTER}},
      {"indicator-click", G_STRUCT_OFFSET(GtkJarnelClass, indicator_click), {G_TYPE_INT, G_TYPE_INT}},
      {"indicator-release", G_STRUCT_OFFSET(GtkJarnelClass, indicator_release), {G_TYPE_INT, G_TYPE_INT}},
      {"auto-completion-cancelled", G_STRUCT_OFFSET(GtkJarnelClass, auto_completion_cancelled), {}},
      {"auto-completion-char-deleted", G_STRUCT_OFFSET(GtkJarnelClass, auto_completion_char_deleted), {}},
  };
  for (int i = 0; i < LAST_SIGNAL; i++) {
    // There is room for eight parameters, exactly what "modified" uses. A signal with more needs a
    // larger array.
    GType params[8];
    guint n = 0;
    for (GType p : signals[i].params)
      params[n++] = p;
    // The generic marshaller passes the declared parameters to the handler.
    _gtk_jarnel_signals[i] = g_signal_newv(signals[i].name, type, G_SIGNAL_RUN_FIRST,
                                           g_signal_type_cclosure_new(type, static_cast<guint>(signals[i].offset)),
                                           nullptr, nullptr, nullptr, G_TYPE_NONE, n, n ? params : nullptr);
  }
}

// Turns a notification into the matching named signal. g_signal_emit is variadic, so the number,
// order and C types of the arguments have to agree with the signal's entry in the install table;
// the compiler does not check this.
void gtk_jarnel_forward_signals(GtkJarnel *self, ZoqNotification *notification) {
  guint *sig = _gtk_jarnel_signals;
  switch (notification->code) {
  case 2000: {
    // The first argument is moved back to the start of the line where styling ended, so handlers
    // restart on a whole line. If styling ended at 57 in a line that begins at 50, they get 50.
    const glong endStyled = gtk_jarnel_get_end_styled(self);
    const glong line = gtk_jarnel_line_from_position(self, static_cast<gulong>(endStyled));
    const glong lineStart = gtk_jarnel_position_from_line(self, static_cast<gulong>(line));
    g_signal_emit(self, sig[STYLE_NEEDED], 0, static_cast<gint>(lineStart), notification->position);
    break;
  }
  case 2001:
    g_signal_emit(self, sig[CHAR_ADDED], 0, notification->character);
    break;
  case 2002:
    g_signal_emit(self, sig[SAVE_POINT_REACHED], 0);
    break;
  case 2003:
    g_signal_emit(self, sig[SAVE_POINT_LEFT], 0);
    break;
  case 2004:
    g_signal_emit(self, sig[MODIFY_ATTEMPT_RO], 0);
    break;
  case 2005:
    // When a target is set, the key is offered to its accelerators first. The "key" signal follows
    // whether or not one of them was activated.
    if (self->accelTarget) {
      // The editor's modifier flags are translated to GDK masks for the accelerators, while the
      // signal passes on the editor's own flags.
      guint mods = 0;
      if (notification->modifiers & GTK_JARNEL_KEY_MOD_SHIFT)
        mods |= GDK_SHIFT_MASK;
      if (notification->modifiers & GTK_JARNEL_KEY_MOD_CTRL)
        mods |= GDK_CONTROL_MASK;
      if (notification->modifiers & GTK_JARNEL_KEY_MOD_ALT)
        mods |= GDK_MOD1_MASK;
      gtk_accel_groups_activate(self->accelTarget, static_cast<guint>(notification->character),
                                static_cast<GdkModifierType>(mods));
    }
    g_signal_emit(self, sig[KEY], 0, notification->character, notification->modifiers);
    break;
  case 2006:
    g_signal_emit(self, sig[DOUBLE_CLICK], 0, notification->position, notification->line);
    break;
  case 2007:
    g_signal_emit(self, sig[UPDATE_UI], 0);
    // The line count may have gained or lost a digit, so the number margin is measured again after
    // the handlers have run.
    gtk_jarnel_update_line_numbers(self);
    break;
  case 2008:
    // The text is declared as a plain pointer, so GObject does not copy it. Its length goes along
    // as a separate argument.
    g_signal_emit(self, sig[MODIFIED], 0, notification->position, notification->modificationFlags, notification->text,
                  notification->length, notification->lineDelta, notification->line, notification->foldLevelNew,
                  notification->foldLevelOld);
    break;
  case 2009:
    // Both values are cut to gint to match the declared parameter types. A message argument that
    // holds a pointer therefore does not survive on 64-bit systems.
    g_signal_emit(self, sig[MACRO_RECORD], 0, notification->message, static_cast<gint>(notification->wParam),
                  static_cast<gint>(notification->lParam));
    break;
  case 2010:
    // The position is turned into a line and its fold is toggled before the signal, so handlers
    // see the new state.
    gtk_jarnel_toggle_fold(
        self, static_cast<gulong>(gtk_jarnel_line_from_position(self, static_cast<gulong>(notification->position))));
    g_signal_emit(self, sig[MARGIN_CLICK], 0, notification->modifiers, notification->position, notification->margin);
    break;
  case 2011:
    g_signal_emit(self, sig[NEED_SHOWN], 0, notification->position, notification->length);
    break;
  case 2013:
    g_signal_emit(self, sig[PAINTED], 0);
    break;
  case 2014:
    g_signal_emit(self, sig[USER_LIST_SELECTION], 0, notification->listId, notification->text);
    break;
  case 2015:
    g_signal_emit(self, sig[URI_DROPPED], 0, notification->text);
    break;
  case 2016:
    g_signal_emit(self, sig[DWELL_START], 0, notification->position);
    break;
  case 2017:
    g_signal_emit(self, sig[DWELL_END], 0, notification->position);
    break;
  case 2018:
    g_signal_emit(self, sig[ZOOM], 0);
    break;
  // The call tip and the autocompletion list.
  case 2021:
    g_signal_emit(self, sig[CALL_TIP_CLICK], 0, notification->position);
    break;
  case 2022:
    g_signal_emit(self, sig[AUTO_COMPLETION_SELECTION], 0, notification->text);
    break;
  case 2025:
    g_signal_emit(self, sig[AUTO_COMPLETION_CANCELLED], 0);
    break;
  case 2026:
    g_signal_emit(self, sig[AUTO_COMPLETION_CHAR_DELETED], 0);
    break;
  default:
    // Any other code is logged at debug level and raises no signal.
    g_debug("GtkJarnel: Unhandled notification (%d).", notification->code);
    break;
  }
}

gboolean gtk_jarnel_get_line_numbers_visible(GtkJarnel *self) {
  return self->priv->lineNumbersVisible;
}

void gtk_jarnel_set_line_numbers_visible(GtkJarnel *self, gboolean visible) {
  self->priv->lineNumbersVisible = visible;
  gtk_jarnel_update_line_numbers(self);
}

void gtk_jarnel_update_line_numbers(GtkJarnel *self) {
  if (self->priv->lineNumbersVisible) {
    // Large enough for every int: the longest case, "_-2147483648", takes 12 characters and a
    // terminator.
    char text[15];
    // The width is measured from a sample text with the highest line number, and the underscore
    // adds a little space. For 120 lines the sample is "_120".
    g_snprintf(text, sizeof(text), "_%d", static_cast<int>(gtk_jarnel_get_line_count(self)));
    const glong width = gtk_jarnel_text_width(self, styleLineNumber, reinterpret_cast<glong>(text));
    gtk_jarnel_set_margin_width_n(self, 0, width);
    gtk_jarnel_set_margin_sensitive(self, 0, FALSE);
  } else {
    // A width of 0 hides the margin; margin 0 is reserved for line numbers here.
    gtk_jarnel_set_margin_width_n(self, 0, 0);
  }
}

gboolean gtk_jarnel_get_folding_enabled(GtkJarnel *self) {
  g_return_val_if_fail(self != NULL, FALSE);
  return self->priv->foldingEnabled;
}

// Enabling alone shows nothing while the fold style is none; configure_folding needs both.
void gtk_jarnel_set_folding_enabled(GtkJarnel *self, gboolean enabled) {
  g_return_if_fail(self != NULL);
  self->priv->foldingEnabled = enabled;
  configure_folding(self);
}

GtkJarnelFoldStyle gtk_jarnel_get_fold_style(GtkJarnel *self) {
  g_return_val_if_fail(self != NULL, GTK_JARNEL_FOLD_STYLE_NONE);
  return self->priv->foldStyle;
}

void gtk_jarnel_set_fold_style(GtkJarnel *self, GtkJarnelFoldStyle style) {
  g_return_if_fail(self != NULL);
  self->priv->foldStyle = style;
  // Choosing no style also clears the enabled flag. Picking another style later does not bring the
  // margin back until folding is enabled again.
  if (style == GTK_JARNEL_FOLD_STYLE_NONE)
    gtk_jarnel_set_folding_enabled(self, FALSE);
  else
    configure_folding(self);
}

void gtk_jarnel_set_lexer(GtkJarnel *self, guint lexer) {
  Send(self, GTK_JARNEL_MSG_SETLEXER, lexer);
  // The fold settings include lexer properties, so they are sent again once the lexer has changed.
  configure_folding(self);
}

glong gtk_jarnel_get_lexer(GtkJarnel *self) {
  return Send(self, GTK_JARNEL_MSG_GETLEXER);
}

// Takes a Pango description such as "Monospace 10". The text is stored for gtk_jarnel_get_font,
// while the editor gets the family and size taken from it; weight and slant are not passed on.
void gtk_jarnel_set_font(GtkJarnel *self, const gchar *font_desc) {
  g_return_if_fail(self != NULL);
  g_return_if_fail(font_desc != NULL);
  g_free(self->priv->font);
  self->priv->font = g_strdup(font_desc);
  PangoFontDescription *pfd = pango_font_description_from_string(font_desc);
  // Pango scales sizes by 1024, so "Monospace 10" yields 10240 and then 10. A fraction of a point
  // is lost.
  const gulong size = static_cast<gulong>(pango_font_description_get_size(pfd) / PANGO_SCALE);
  const char *family = pango_font_description_get_family(pfd);
  gchar *face = g_strdup_printf("!%s", family ? family : "");
  // The font is written to all 256 styles, so it replaces any face or size set earlier for a
  // single style.
  for (gulong style = 0; style < 256; style++) {
    SendPointer(self, GTK_JARNEL_MSG_STYLESETFONT, style, face);
    Send(self, GTK_JARNEL_MSG_STYLESETSIZE, style, static_cast<glong>(size));
  }
  g_free(face);
  pango_font_description_free(pfd);
  Send(self, GTK_JARNEL_MSG_ZOOMOUT);
}

// The string still belongs to the widget. Callers must not free it, and it is valid only until the
// next gtk_jarnel_set_font or the end of the widget.
const gchar *gtk_jarnel_get_font(GtkJarnel *self) {
  return self->priv->font;
}

void gtk_jarnel_set_text(GtkJarnel *javek, const gchar *text) {
  g_return_if_fail(javek != NULL);
  g_return_if_fail(text != NULL);
  SendPointer(javek, GTK_JARNEL_MSG_SETTEXT, 0, text);
}

// Returns a new string that the caller frees with g_free. An answer of 0 from the message gives
// null, so callers have to be ready for null as well as text.
gchar *gtk_jarnel_get_text(GtkJarnel *javek) {
  g_return_val_if_fail(javek != NULL, NULL);
  const glong length = gtk_jarnel_get_length(javek);
  // One byte is added for the terminator, and the same size is given to the message as its limit.
  gchar *text = NewBuffer(length + 1);
  if (SendPointer(javek, GTK_JARNEL_MSG_GETTEXT, static_cast<gulong>(length + 1), text) == 0) {
    g_free(text);
    return nullptr;
  }
  return text;
}

void gtk_jarnel_set_save_point(GtkJarnel *javek) {
  g_return_if_fail(javek != NULL);
  Send(javek, GTK_JARNEL_MSG_SETSAVEPOINT);
}

gchar *gtk_jarnel_get_line(GtkJarnel *javek, gint line) {
  g_return_val_if_fail(javek != NULL, NULL);
  const glong length = gtk_jarnel_line_length(javek, static_cast<gulong>(line));
  // The line's length is asked for first, because the fetch itself is given no buffer size. The
  // additional zero byte ends the string.
  gchar *text = NewBuffer(length + 1);
  if (SendPointer(javek, GTK_JARNEL_MSG_GETLINE, static_cast<gulong>(line), text) == 0) {
    g_free(text);
    return nullptr;
  }
  return text;
}

void gtk_jarnel_replace_selection(GtkJarnel *javek, const gchar *text) {
  g_return_if_fail(javek != NULL);
  SendPointer(javek, GTK_JARNEL_MSG_REPLACESEL, 0, text);
}

void gtk_jarnel_set_read_only(GtkJarnel *javek, gboolean read_only) {
  g_return_if_fail(javek != NULL);
  Send(javek, GTK_JARNEL_MSG_SETREADONLY, static_cast<gulong>(read_only));
}

gboolean gtk_jarnel_get_read_only(GtkJarnel *javek) {
  g_return_val_if_fail(javek != NULL, FALSE);
  return static_cast<gboolean>(Send(javek, GTK_JARNEL_MSG_GETREADONLY));
}

// Returns the text from start up to but not including the end, to be freed with g_free. An
// explicit end can be at most the length minus 1, so -1 is the way to include the last byte. Bad
// positions log a critical message and give null, as does any call on an empty document with start
// 0; an empty range gives null quietly.
gchar *gtk_jarnel_get_text_range(GtkJarnel *javek, gint start, gint end_pos) {
  g_return_val_if_fail(javek != NULL, NULL);
  const gint docLength = static_cast<gint>(gtk_jarnel_get_length(javek));
  const gint last_pos = docLength - 1;
  g_return_val_if_fail(end_pos == -1 || start <= end_pos, NULL);
  g_return_val_if_fail(start <= last_pos, NULL);
  g_return_val_if_fail(end_pos == -1 || end_pos <= last_pos, NULL);
  // An end of -1 reaches the end of the document.
  const gint end = end_pos == -1 ? docLength : end_pos;
  if (end - start == 0)
    return nullptr;
  // Sized for the longest range from start, whatever the end. In a document of 10 bytes, start 4
  // and end -1 give the range 4 to 10 and a buffer of 7: six bytes and a terminator.
  gchar *text = NewBuffer(docLength - start + 1);
  TextRangeRecord range = {start, end, text};
  if (SendPointer(javek, GTK_JARNEL_MSG_GETTEXTRANGE, 0, &range) <= 0) {
    g_free(text);
    return nullptr;
  }
  return text;
}

gchar *gtk_jarnel_get_styled_text_range(GtkJarnel *javek, guint start_pos, guint end_pos) {
  g_return_val_if_fail(javek != NULL, NULL);
  // Signed: an empty document has no last byte, and every position is past it.
  const glong last_pos = static_cast<glong>(gtk_jarnel_get_length(javek)) - 1;
  // Checked before the subtraction below, since both values are unsigned and a reversed range
  // would wrap to a huge length.
  g_return_val_if_fail(start_pos <= end_pos, NULL);
  g_return_val_if_fail(static_cast<glong>(end_pos) <= last_pos, NULL);
  const guint length = end_pos - start_pos;
  if (length == 0)
    return nullptr;
  // Each position takes two bytes in styled text, and two more zero bytes end it. A range of 3
  // positions needs 8 bytes. As cells may hold zero bytes, callers should go by the range's length
  // and not by strlen.
  gchar *cells = NewBuffer(2 * static_cast<glong>(length) + 2);
  TextRangeRecord range = {static_cast<int>(start_pos), static_cast<int>(end_pos), cells};
  if (SendPointer(javek, GTK_JARNEL_MSG_GETSTYLEDTEXT, 0, &range) == 0) {
    g_free(cells);
    return nullptr;
  }
  return cells;
}

void gtk_jarnel_allocate(GtkJarnel *javek, gint bytes) {
  g_return_if_fail(javek != NULL);
  Send(javek, GTK_JARNEL_MSG_ALLOCATE, static_cast<gulong>(bytes));
}

// The length is given by the caller and passed on unchecked, so it must not exceed the text.
// gtk_jarnel_set_text and gtk_jarnel_insert_text send no length at all.
void gtk_jarnel_add_text(GtkJarnel *javek, gint length, const gchar *text) {
  g_return_if_fail(javek != NULL);
  SendPointer(javek, GTK_JARNEL_MSG_ADDTEXT, static_cast<gulong>(length), text);
}

void gtk_jarnel_add_styled_text(GtkJarnel *javek, gint length, const gchar *cells) {
  g_return_if_fail(javek != NULL);
  SendPointer(javek, GTK_JARNEL_MSG_ADDSTYLEDTEXT, static_cast<gulong>(length), cells);
}

void gtk_jarnel_append_text(GtkJarnel *javek, gint length, const gchar *text) {
  g_return_if_fail(javek != NULL);
  SendPointer(javek, GTK_JARNEL_MSG_APPENDTEXT, static_cast<gulong>(length), text);
}

void gtk_jarnel_insert_text(GtkJarnel *javek, gint position, const gchar *text) {
  g_return_if_fail(javek != NULL);
  SendPointer(javek, GTK_JARNEL_MSG_INSERTTEXT, static_cast<gulong>(position), text);
}

void gtk_jarnel_clear_all(GtkJarnel *javek) {
  g_return_if_fail(javek != NULL);
  Send(javek, GTK_JARNEL_MSG_CLEARALL);
}

void gtk_jarnel_clear_document_style(GtkJarnel *javek) {
  g_return_if_fail(javek != NULL);
  Send(javek, GTK_JARNEL_MSG_CLEARDOCUMENTSTYLE);
}

gint gtk_jarnel_get_char_at(GtkJarnel *javek, gint position) {
  g_return_val_if_fail(javek != NULL, 0);
  return static_cast<gint>(Send(javek, GTK_JARNEL_MSG_GETCHARAT, static_cast<gulong>(position)));
}

gint gtk_jarnel_get_style_at(GtkJarnel *javek, gint position) {
  g_return_val_if_fail(javek != NULL, 0);
  return static_cast<gint>(Send(javek, GTK_JARNEL_MSG_GETSTYLEAT, static_cast<gulong>(position)));
}

void gtk_jarnel_set_style_bits(GtkJarnel *javek, guint8 bits) {
  g_return_if_fail(javek != NULL);
  // More than 8 bits is refused with a critical message and the setting stays as it was.
  g_return_if_fail(bits <= 8);
  Send(javek, GTK_JARNEL_MSG_SETSTYLEBITS, bits);
}

gint gtk_jarnel_get_style_bits(GtkJarnel *javek) {
  g_return_val_if_fail(javek != NULL, 0);
  return static_cast<gint>(Send(javek, GTK_JARNEL_MSG_GETSTYLEBITS));
}

// The message is sent twice: with a null buffer it answers the length, then it fills a buffer of
// that size. The caller frees the result with g_free.
gchar *gtk_jarnel_target_as_utf8(GtkJarnel *javek) {
  g_return_val_if_fail(javek != NULL, NULL);
  const glong len = Send(javek, GTK_JARNEL_MSG_TARGETASUTF8, 0, 0);
  // An empty target ends here with a critical message and null, not with an empty string.
  g_return_val_if_fail(len != 0, NULL);
  gchar *text = NewBuffer(len + 1);
  if (SendPointer(javek, GTK_JARNEL_MSG_TARGETASUTF8, 0, text) == 0) {
    g_free(text);
    return nullptr;
  }
  return text;
}

gchar *gtk_jarnel_encoded_from_utf8(GtkJarnel *javek, const gchar *utf8, gint bytes) {
  g_return_val_if_fail(javek != NULL, NULL);
  g_return_val_if_fail(bytes >= -1, NULL);
  // The encode message has no argument for the input length, so it has to be set beforehand. Both
  // encode calls below rely on it.
  Send(javek, GTK_JARNEL_MSG_SETLENGTHFORENCODE, static_cast<gulong>(bytes));
  const glong len = Send(javek, GTK_JARNEL_MSG_ENCODEDFROMUTF8, reinterpret_cast<gulong>(utf8), 0);
  if (len <= 0)
    return nullptr;
  gchar *text = NewBuffer(len + 1);
  if (SendPointer(javek, GTK_JARNEL_MSG_ENCODEDFROMUTF8, reinterpret_cast<gulong>(utf8), text) == 0) {
    g_free(text);
    return nullptr;
  }
  return text;
}

// Searches between start and end and reports the match through found_start and found_end. Either
// may be null if the caller does not need it, and neither is written when nothing is found.
gboolean gtk_jarnel_find_text(GtkJarnel *javek, const gchar *text, gint start, gint end, gint *found_start,
                              gint *found_end, gint flags) {
  gchar *copy = g_strdup(text);
  FindRecord find = {start, end, copy, 0, 0};
  const glong answer = SendPointer(javek, GTK_JARNEL_MSG_FINDTEXT, static_cast<gulong>(flags), &find);
  // The record points at the copy, so it can be freed only after the message has returned.
  g_free(copy);
  // The answer is a position, so 0 is a valid match and only -1 means that nothing was found.
  if (answer == -1)
    return FALSE;
  if (found_start)
    *found_start = find.foundMin;
  if (found_end)
    *found_end = find.foundMax;
  return TRUE;
}

void gtk_jarnel_search_anchor(GtkJarnel *javek) {
  Send(javek, GTK_JARNEL_MSG_SEARCHANCHOR);
}

// Neither this nor gtk_jarnel_search_previous takes a start position; they depend on the anchor
// kept by the editor.
gint gtk_jarnel_search_next(GtkJarnel *javek, const gchar *text, gint flags) {
  return static_cast<gint>(SendPointer(javek, GTK_JARNEL_MSG_SEARCHNEXT, static_cast<gulong>(flags), text));
}

gint gtk_jarnel_search_previous(GtkJarnel *javek, const gchar *text, gint flags) {
  return static_cast<gint>(SendPointer(javek, GTK_JARNEL_MSG_SEARCHPREV, static_cast<gulong>(flags), text));
}

// The target is state held in the editor, not in this wrapper. Start and end are set by separate
// messages, and the target functions below work on whatever was set last.
void gtk_jarnel_set_target_start(GtkJarnel *javek, gint position) {
  Send(javek, GTK_JARNEL_MSG_SETTARGETSTART, static_cast<gulong>(position));
}

gint gtk_jarnel_get_target_start(GtkJarnel *javek) {
  return static_cast<gint>(Send(javek, GTK_JARNEL_MSG_GETTARGETSTART));
}

void gtk_jarnel_set_target_end(GtkJarnel *javek, gint position) {
  Send(javek, GTK_JARNEL_MSG_SETTARGETEND, static_cast<gulong>(position));
}

gint gtk_jarnel_get_target_end(GtkJarnel *javek) {
  return static_cast<gint>(Send(javek, GTK_JARNEL_MSG_GETTARGETEND));
}

void gtk_jarnel_target_from_selection(GtkJarnel *javek) {
  Send(javek, GTK_JARNEL_MSG_TARGETFROMSELECTION);
}

// gtk_jarnel_search_in_target has no flags parameter, so its flags must be set here first. The
// other searches send theirs with each call.
void gtk_jarnel_set_search_flags(GtkJarnel *javek, gint flags) {
  Send(javek, GTK_JARNEL_MSG_SETSEARCHFLAGS, static_cast<gulong>(flags));
}

gint gtk_jarnel_get_search_flags(GtkJarnel *javek) {
  return static_cast<gint>(Send(javek, GTK_JARNEL_MSG_GETSEARCHFLAGS));
}

gint gtk_jarnel_search_in_target(GtkJarnel *javek, const gchar *text) {
  g_return_val_if_fail(text != NULL, -1);
  const size_t length = strlen(text);
  // Empty text is answered with -1, the same as no match, and the editor is not asked. Null text
  // gives -1 too, but with a critical message.
  if (length == 0)
    return -1;
  return static_cast<gint>(SendPointer(javek, GTK_JARNEL_MSG_SEARCHINTARGET, length, text));
}

gint gtk_jarnel_replace_target(GtkJarnel *javek, const gchar *text, gint length) {
  return static_cast<gint>(SendPointer(javek, GTK_JARNEL_MSG_REPLACETARGET, static_cast<gulong>(length), text));
}

// Sends the same arguments as gtk_jarnel_replace_target under a different message, so the choice
// between plain and regular expression replacement lies in which function is called.
gint gtk_jarnel_replace_target_regex(GtkJarnel *javek, const gchar *text, gint length) {
  return static_cast<gint>(SendPointer(javek, GTK_JARNEL_MSG_REPLACETARGETRE, static_cast<gulong>(length), text));
}

// Asks for the length first and then for the text, like gtk_jarnel_target_as_utf8, but a missing
// or empty tag gives null without a critical message. The caller frees the result with g_free.
gchar *gtk_jarnel_get_tag(GtkJarnel *javek, gint tag) {
  const glong length = Send(javek, GTK_JARNEL_MSG_GETTAG, static_cast<gulong>(tag), 0);
  if (length <= 0)
    return nullptr;
  gchar *text = NewBuffer(length + 1);
  if (SendPointer(javek, GTK_JARNEL_MSG_GETTAG, static_cast<gulong>(tag), text) <= 0) {
    g_free(text);
    return nullptr;
  }
  return text;
}

} // extern "C"
