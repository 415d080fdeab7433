/* GtkJarnel: the editing widget as a GObject-friendly code editor, with
 * named signals for the editor's notifications, properties, one function
 * per editor message and hand-written functions that allocate results.
 * Strings that functions return belong to the caller (g_free).
 * Like every widget, it is used only from the thread that runs the GTK
 * main loop; signals are emitted there, from inside the editor's calls.
 * The header compiles as C and as C++. */
#ifndef GTK_JARNEL_H
#define GTK_JARNEL_H

#include <gtk/gtk.h>

#include "JarnelWidget.h"
#include "gtkjarnelenums.h"
#include "gtkjarnelenumtypes.h"
#include "gtkjarnelfunctions.h"
#include "gtkjarnellexer.h"

G_BEGIN_DECLS

#define GTK_TYPE_JARNEL (gtk_jarnel_get_type())
#define GTK_JARNEL(obj) (G_TYPE_CHECK_INSTANCE_CAST((obj), GTK_TYPE_JARNEL, GtkJarnel))
#define GTK_JARNEL_CLASS(klass) (G_TYPE_CHECK_CLASS_CAST((klass), GTK_TYPE_JARNEL, GtkJarnelClass))
#define GTK_IS_JARNEL(obj) (G_TYPE_CHECK_INSTANCE_TYPE((obj), GTK_TYPE_JARNEL))

/* The class and the widget's private data (fold style, folding state), which GLib allocates and
 * frees with the instance. */
typedef struct _GtkJarnelClass GtkJarnelClass;
typedef struct _GtkJarnelPrivate GtkJarnelPrivate;

struct _GtkJarnel {
  JarnelObject parent;
  gpointer reserved;
  /* Offered the keys the editor does not use (normally the top-level window). */
  GObject *accelTarget;
  GtkJarnelPrivate *priv;
};

/* Class handlers of the widget's signals, one per editor notification, run first when the signal
 * is emitted on the GTK main thread. Pointer arguments are valid only during the emission. */
struct _GtkJarnelClass {
  JarnelClass parent_class;
  void (*style_needed)(GtkJarnel *self, gint line_start, gint position);
  void (*char_added)(GtkJarnel *self, gint ch);
  void (*save_point_reached)(GtkJarnel *self);
  void (*save_point_left)(GtkJarnel *self);
  void (*modify_attempt_ro)(GtkJarnel *self);
  void (*key)(GtkJarnel *self, gint ch, gint modifiers);
  void (*double_click)(GtkJarnel *self, gint position, gint line);
  void (*update_ui)(GtkJarnel *self);
  void (*modified)(GtkJarnel *self, gint position, gint modification_flags, gpointer text, gint length, gint line_delta,
                   gint line, gint fold_level_new, gint fold_level_old);
  void (*macro_record)(GtkJarnel *self, gint message, gint wparam, gint lparam);
  void (*margin_click)(GtkJarnel *self, gint modifiers, gint position, gint margin);
  void (*need_shown)(GtkJarnel *self, gint position, gint length);
  void (*painted)(GtkJarnel *self);
  void (*user_list_selection)(GtkJarnel *self, gint list_id, gpointer text);
  void (*uri_dropped)(GtkJarnel *self, gpointer uri_list);
  void (*dwell_start)(GtkJarnel *self, gint position);
  void (*dwell_end)(GtkJarnel *self, gint position);
  void (*zoom)(GtkJarnel *self);
  void (*hot_spot_click)(GtkJarnel *self, gint position, gint modifiers);
  void (*hot_spot_double_click)(GtkJarnel *self, gint position, gint modifiers);
  void (*call_tip_click)(GtkJarnel *self, gint position);
  void (*auto_completion_selection)(GtkJarnel *self, gpointer text);
  void (*indicator_click)(GtkJarnel *self, gint position, gint modifiers);
  void (*indicator_release)(GtkJarnel *self, gint position, gint modifiers);
  void (*auto_completion_cancelled)(GtkJarnel *self);
  void (*auto_completion_char_deleted)(GtkJarnel *self);
};

/* The 26 signal identifiers, in registration order. */
extern guint _gtk_jarnel_signals[26];

/* Returns the GType of GtkJarnel, registering it (as a subclass of the
 * editing widget) on the first call.  Safe to call from any thread. */
GType gtk_jarnel_get_type(void);
/**
 * gtk_jarnel_new:
 *
 * Creates a GtkJarnel set up as a code editor: line numbers shown, box
 * folding in margin 2 and the font "Monospace 10", already shown.
 * Returns: (transfer floating): the new widget; add it to a container or
 * sink it, and destroy it with gtk_widget_destroy().
 */
GtkWidget *gtk_jarnel_new(void);
/**
 * gtk_jarnel_send_message: (skip)
 *
 * Sends one editor message with its two arguments to the widget and returns
 * the editor's answer unchanged.  Pointer arguments travel in @wParam or
 * @lParam and stay owned by the caller.
 */
glong gtk_jarnel_send_message(GtkJarnel *self, guint iMessage, gulong wParam, glong lParam);

/**
 * _gtk_jarnel_class_install_signals:
 *
 * Class set-up, called once from the class initialiser: registers the 26
 * notification signals (run-first, no return value) on @klass, with the
 * default handlers in the GtkJarnelClass slots, and fills
 * _gtk_jarnel_signals in that order.  Not for applications.
 */
void _gtk_jarnel_class_install_signals(GtkJarnelClass *klass);
/**
 * _gtk_jarnel_class_install_properties:
 *
 * Class set-up, called once from the class initialiser: installs the
 * widget's GObject properties on @klass.  Not for applications.
 */
void _gtk_jarnel_class_install_properties(GtkJarnelClass *klass);
/**
 * _gtk_jarnel_class_install_style_properties:
 *
 * Class set-up, called once from the class initialiser: installs the
 * widget's style properties (selection and current-line colours and their
 * translucency) on @klass.  Not for applications.
 */
void _gtk_jarnel_class_install_style_properties(GtkJarnelClass *klass);
/* GObject property accessors of the class: each property reads through its
 * editor message or getter into @value (get) or writes @value through its
 * message or setter (set).  An unknown @prop_id, or a property that cannot
 * be read (or written), gives the usual invalid-property warning and leaves
 * @value alone.  Use g_object_get()/g_object_set() rather than calling these. */
/**
 * gtk_jarnel_get_property:
 */
void gtk_jarnel_get_property(GObject *object, guint prop_id, GValue *value, GParamSpec *pspec);
/**
 * gtk_jarnel_set_property:
 */
void gtk_jarnel_set_property(GObject *object, guint prop_id, const GValue *value, GParamSpec *pspec);
/**
 * gtk_jarnel_forward_signals:
 *
 * Emits the signal that matches one editor notification record, in the
 * main context that delivers the editor's "javek-notify" (the widget
 * connects itself to it).  Besides emitting: a key notification is first
 * offered to the accelerator groups of accelTarget (when set), update-ui
 * refreshes the line-number margin, and a margin click toggles the fold of
 * the clicked line.  Unknown codes only give a debug message.
 * @notification stays owned by the caller.
 */
void gtk_jarnel_forward_signals(GtkJarnel *self, ZoqNotification *notification);

/* Line-number margin (margin 0).  The getter reports whether it is shown;
 * the setter stores @visible and re-measures the margin at once;
 * gtk_jarnel_update_line_numbers() sets the margin wide enough for the
 * current line count (an underscore and the count, in the line-number style),
 * or to zero width when hidden, and makes it insensitive to clicks.  The
 * widget calls the update itself on each update-ui notification. */
gboolean gtk_jarnel_get_line_numbers_visible(GtkJarnel *self);
void gtk_jarnel_set_line_numbers_visible(GtkJarnel *self, gboolean visible);
void gtk_jarnel_update_line_numbers(GtkJarnel *self);
/* Folding.  The getters return the stored settings (FALSE and
 * GTK_JARNEL_FOLD_STYLE_NONE with a critical for a NULL @self); the setters
 * store the setting and set up the fold margin again: with folding enabled
 * and a style other than NONE, the lexer's fold properties are switched on
 * and the fold margin (margin 2) gets the style's markers, click
 * sensitivity and its width; otherwise that margin is hidden.  Setting the
 * style NONE also disables folding.  Only the BOX style has markers; other
 * styles leave the markers as they are (debug message). */
gboolean gtk_jarnel_get_folding_enabled(GtkJarnel *self);
void gtk_jarnel_set_folding_enabled(GtkJarnel *self, gboolean enabled);
GtkJarnelFoldStyle gtk_jarnel_get_fold_style(GtkJarnel *self);
void gtk_jarnel_set_fold_style(GtkJarnel *self, GtkJarnelFoldStyle style);
/* Lexer.  The setter selects lexer @lexer through the set-lexer message and
 * sets up folding again for it; the getter returns the current lexer's
 * identifier as the editor answers it. */
void gtk_jarnel_set_lexer(GtkJarnel *self, guint lexer);
glong gtk_jarnel_get_lexer(GtkJarnel *self);
/* Font.  The setter parses @font_desc as a Pango font description, gives its
 * family and size (in points) to all 256 styles and then zooms out one
 * step; a NULL @self or @font_desc gives a critical and changes nothing.
 * The getter returns the description last set.
 * Returns: (transfer none) the widget's copy, valid until the next
 * gtk_jarnel_set_font() or the widget's finalisation; NULL before any. */
/**
 * gtk_jarnel_set_font:
 */
void gtk_jarnel_set_font(GtkJarnel *self, const gchar *font_desc);
/**
 * gtk_jarnel_get_font:
 *
 * Returns: (transfer none) (nullable): the font description, or NULL
 */
const gchar *gtk_jarnel_get_font(GtkJarnel *self);
/**
 * gtk_jarnel_set_text:
 *
 * Replaces the whole document with the NUL-terminated @text (copied; the
 * caller keeps it).  A NULL argument gives a critical and does nothing.
 */
void gtk_jarnel_set_text(GtkJarnel *javek, const gchar *text);
/**
 * gtk_jarnel_get_text:
 *
 * Returns: (transfer full) (nullable): a copy of the whole document,
 * NUL-terminated; free it with g_free().  NULL when the editor copies
 * nothing (an empty document) or, with a critical, for a NULL @javek.
 */
gchar *gtk_jarnel_get_text(GtkJarnel *javek);
/* Marks the document as unmodified; the editor then reports save-point
 * changes through save-point-reached and save-point-left. */
void gtk_jarnel_set_save_point(GtkJarnel *javek);
/**
 * gtk_jarnel_get_line:
 *
 * Returns: (transfer full) (nullable): a copy of line @line (0-based), line
 * end included, NUL-terminated; free it with g_free().  NULL when the line
 * is empty or does not exist, or, with a critical, for a NULL @javek.
 */
gchar *gtk_jarnel_get_line(GtkJarnel *javek, gint line);
/**
 * gtk_jarnel_replace_selection:
 *
 * Replaces the selection with the NUL-terminated @text (copied), or inserts
 * it at the caret when nothing is selected.
 */
void gtk_jarnel_replace_selection(GtkJarnel *javek, const gchar *text);
/* Read-only state.  The setter makes the document read-only or writable
 * again; the getter reports the state (FALSE with a critical for a NULL @javek). */
void gtk_jarnel_set_read_only(GtkJarnel *javek, gboolean read_only);
gboolean gtk_jarnel_get_read_only(GtkJarnel *javek);
/**
 * gtk_jarnel_get_text_range:
 *
 * Returns: (transfer full) (nullable): a NUL-terminated copy of the bytes
 * from @start up to (not including) @end_pos, where an @end_pos of -1 means
 * the end of the document; free it with g_free().  NULL for an empty range
 * or when the editor copies nothing; NULL with a critical when @start is
 * after @end_pos or either lies past the last byte of the document.
 */
gchar *gtk_jarnel_get_text_range(GtkJarnel *javek, gint start, gint end_pos);
/**
 * gtk_jarnel_get_styled_text_range:
 *
 * Returns: (transfer full) (nullable): the cells of the bytes from
 * @start_pos up to (not including) @end_pos: two bytes per document byte
 * (the byte, then its style), ended by two zero bytes; free it with
 * g_free().  NULL for an empty range or when the editor copies nothing;
 * NULL with a critical when @start_pos is after @end_pos or @end_pos lies
 * past the last byte.
 */
gchar *gtk_jarnel_get_styled_text_range(GtkJarnel *javek, guint start_pos, guint end_pos);
/* Makes the document's storage room for at least @bytes bytes up front, so
 * large inserts need not grow it step by step. */
void gtk_jarnel_allocate(GtkJarnel *javek, gint bytes);
/* Inserting text.  Each copies the caller's bytes: add_text inserts @length
 * bytes of @text at the caret and moves the caret after them;
 * add_styled_text does the same with @length bytes of cells (byte, style
 * pairs, as gtk_jarnel_get_styled_text_range() returns them); append_text
 * adds @length bytes at the end of the document without moving the caret
 * or the selection; insert_text inserts the NUL-terminated @text at
 * @position (-1: at the caret), the caret staying on the same text.  A NULL @javek
 * gives a critical and does nothing. */
/**
 * gtk_jarnel_add_text:
 * @text: (array length=length) (element-type guint8): the bytes
 */
void gtk_jarnel_add_text(GtkJarnel *javek, gint length, const gchar *text);
/**
 * gtk_jarnel_add_styled_text:
 * @cells: (array length=length) (element-type guint8): the bytes
 */
void gtk_jarnel_add_styled_text(GtkJarnel *javek, gint length, const gchar *cells);
/**
 * gtk_jarnel_append_text:
 * @text: (array length=length) (element-type guint8): the bytes
 */
void gtk_jarnel_append_text(GtkJarnel *javek, gint length, const gchar *text);
/**
 * gtk_jarnel_insert_text:
 */
void gtk_jarnel_insert_text(GtkJarnel *javek, gint position, const gchar *text);
/* Deletes the whole document. */
void gtk_jarnel_clear_all(GtkJarnel *javek);
/* Resets every byte's style to 0, shows all hidden lines and forgets the
 * fold levels, so the lexer styles the document again. */
void gtk_jarnel_clear_document_style(GtkJarnel *javek);
/* Returns the byte at @position as a signed char (bytes above 127 come
 * back negative), or 0 outside the document (and, with a critical, for a
 * NULL @javek). */
gint gtk_jarnel_get_char_at(GtkJarnel *javek, gint position);
/* Returns the style of the byte at @position as a signed char, or 0
 * outside the document (and, with a critical, for a NULL @javek). */
gint gtk_jarnel_get_style_at(GtkJarnel *javek, gint position);
/* Style bits.  The setter sets how many bits of each style byte hold the
 * style (at most 8; a larger @bits gives a critical and does nothing); the
 * getter returns the current number (0 with a critical for a NULL @javek). */
void gtk_jarnel_set_style_bits(GtkJarnel *javek, guint8 bits);
gint gtk_jarnel_get_style_bits(GtkJarnel *javek);
/**
 * gtk_jarnel_target_as_utf8:
 *
 * Returns: (transfer full) (nullable): the target range's text converted to
 * UTF-8, NUL-terminated; free it with g_free().  NULL, with a critical,
 * when the target is empty or @javek is NULL.
 */
gchar *gtk_jarnel_target_as_utf8(GtkJarnel *javek);
/**
 * gtk_jarnel_encoded_from_utf8:
 *
 * Converts @bytes bytes of the UTF-8 text @utf8 into the document's
 * encoding; @bytes must be at least -1 (otherwise a critical and NULL).
 * Returns: (transfer full) (nullable): the converted NUL-terminated text, to
 * free with g_free(); NULL when the conversion is empty.
 */
gchar *gtk_jarnel_encoded_from_utf8(GtkJarnel *javek, const gchar *utf8, gint bytes);
/**
 * gtk_jarnel_find_text:
 * @text: (nullable): the text to find, or NULL
 * @found_start: (out) (optional): where the found start is put
 * @found_end: (out) (optional): where the found end is put
 *
 * Searches the document between @start and @end (an @end before @start
 * searches backwards) for @text with the search @flags.
 * Returns TRUE when found, with the match's start and end written to
 * @found_start and @found_end (either may be NULL); FALSE, leaving them
 * alone, when not.  @text is copied for the search; a NULL @text finds nothing.
 */
gboolean gtk_jarnel_find_text(GtkJarnel *javek, const gchar *text, gint start, gint end, gint *found_start,
                              gint *found_end, gint flags);
/* Selection searches.  search_anchor sets the anchor of the next searches
 * to the selection's start; search_next and search_previous look for the
 * NUL-terminated @text with @flags after or before the anchor, select the
 * match.  They return the match's position, or -1
 * when there is none or @text is NULL (the selection is then unchanged). */
void gtk_jarnel_search_anchor(GtkJarnel *javek);
/**
 * gtk_jarnel_search_next:
 * @text: (nullable): the text to find, or NULL
 */
gint gtk_jarnel_search_next(GtkJarnel *javek, const gchar *text, gint flags);
/**
 * gtk_jarnel_search_previous:
 * @text: (nullable): the text to find, or NULL
 */
gint gtk_jarnel_search_previous(GtkJarnel *javek, const gchar *text, gint flags);
/* The target range, used by the target searches and replacements below.
 * The setters set its start or end to @position; the getters return them;
 * gtk_jarnel_target_from_selection() sets the target to the selection. */
void gtk_jarnel_set_target_start(GtkJarnel *javek, gint position);
gint gtk_jarnel_get_target_start(GtkJarnel *javek);
void gtk_jarnel_set_target_end(GtkJarnel *javek, gint position);
gint gtk_jarnel_get_target_end(GtkJarnel *javek);
void gtk_jarnel_target_from_selection(GtkJarnel *javek);
/* Flags of gtk_jarnel_search_in_target(): the setter stores @flags (the
 * GtkJarnelFind values), the getter returns them. */
void gtk_jarnel_set_search_flags(GtkJarnel *javek, gint flags);
gint gtk_jarnel_get_search_flags(GtkJarnel *javek);
/**
 * gtk_jarnel_search_in_target:
 *
 * Looks for the NUL-terminated @text in the target range with the stored
 * search flags; on a match the target becomes the match.
 * Returns the match's start, or -1 when there is none, when @text is empty
 * or (with a critical) when @text is NULL.
 */
gint gtk_jarnel_search_in_target(GtkJarnel *javek, const gchar *text);
/* Replaces the target range with @length bytes of @text (-1: @text is
 * NUL-terminated); the regex form expands the \d tagged parts of the last
 * regular-expression search in @text first.  The target then covers the
 * replacement.  Returns the replacement's length in bytes; a NULL @text
 * replaces nothing and returns 0. */
/**
 * gtk_jarnel_replace_target:
 * @text: (nullable): the replacement, or NULL
 */
gint gtk_jarnel_replace_target(GtkJarnel *javek, const gchar *text, gint length);
/**
 * gtk_jarnel_replace_target_regex:
 * @text: (nullable): the replacement, or NULL
 */
gint gtk_jarnel_replace_target_regex(GtkJarnel *javek, const gchar *text, gint length);
/**
 * gtk_jarnel_get_tag:
 *
 * Returns: (transfer full) (nullable): the text of tagged part @tag of the
 * last regular-expression search, NUL-terminated; free it with g_free().
 * NULL when the part is empty or does not exist.
 */
gchar *gtk_jarnel_get_tag(GtkJarnel *javek, gint tag);

G_END_DECLS

#endif
