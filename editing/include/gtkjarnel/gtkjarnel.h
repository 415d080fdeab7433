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

/* The introspection data has no type for the editing widget and its class (their GType name
 * "Jarnel" leaves no name once the namespace's prefix is taken off), so to the scanner the two
 * parents are spelt out as what they hold: GTK's container or its class, then the editing widget's
 * own members.  Bindings then find every member below at its place (a Python subclass's virtual
 * methods among them). */
struct _GtkJarnel {
#ifndef __GI_SCANNER__
  JarnelObject parent;
#else
  GtkContainer parent;
  /*< private >*/
  gpointer editor;
  /*< public >*/
#endif
  gpointer reserved;
  /* Offered the keys the editor does not use (normally the top-level window). */
  GObject *accelTarget;
  GtkJarnelPrivate *priv;
};

/* Class handlers of the widget's signals, one per editor notification, run first when the signal
 * is emitted on the GTK main thread. Pointer arguments are valid only during the emission; the
 * blocks below say how the introspection data hands them to a binding's subclass. */
/**
 * GtkJarnelClass::modified:
 * @self: the widget
 * @position: where the change starts, in bytes
 * @modification_flags: what changed, GtkJarnelModificationFlags bits
 * @text: (type guintptr): the address of the inserted or deleted text (@length bytes, not
 *   terminated), or 0 when the change carries none
 * @length: the length of the change in bytes
 * @line_delta: the number of lines added (negative: removed)
 * @line: the line whose fold level or marker changed
 * @fold_level_new: that line's new fold level
 * @fold_level_old: that line's previous fold level
 *
 * The document or its styling changed.
 */
/**
 * GtkJarnelClass::user_list_selection:
 * @self: the widget
 * @list_id: the identifier the user list was shown with
 * @text: (type utf8) (nullable): the item chosen
 *
 * An item of a user list was chosen.
 */
/**
 * GtkJarnelClass::uri_dropped:
 * @self: the widget
 * @uri_list: (type utf8) (nullable): the dropped URIs, one a line
 *
 * URIs were dropped on the widget.
 */
/**
 * GtkJarnelClass::auto_completion_selection:
 * @self: the widget
 * @text: (type utf8) (nullable): the completion chosen
 *
 * A completion was chosen from the list.
 */
struct _GtkJarnelClass {
#ifndef __GI_SCANNER__
  JarnelClass parent_class;
#else
  GtkContainerClass parent_class;
  /*< private >*/
  gpointer command;
  gpointer notify;
  /*< public >*/
#endif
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
 * @self: the widget
 * @iMessage: the message's number, a GtkJarnelMessages value
 * @wParam: the message's first argument, a machine word whose meaning is the message's
 * @lParam: the message's second argument, a machine word (often a pointer) whose meaning is the
 *   message's
 *
 * Sends one editor message with its two arguments to the widget and returns
 * the editor's answer unchanged.  Pointer arguments travel in @wParam or
 * @lParam and stay owned by the caller.
 */
glong gtk_jarnel_send_message(GtkJarnel *self, guint iMessage, gulong wParam, glong lParam);

/**
 * _gtk_jarnel_class_install_signals:
 * @klass: the class being initialised
 *
 * Class set-up, called once from the class initialiser: registers the 26
 * notification signals (run-first, no return value) on @klass, with the
 * default handlers in the GtkJarnelClass slots, and fills
 * _gtk_jarnel_signals in that order.  Not for applications.
 */
void _gtk_jarnel_class_install_signals(GtkJarnelClass *klass);
/**
 * _gtk_jarnel_class_install_properties:
 * @klass: the class being initialised
 *
 * Class set-up, called once from the class initialiser: installs the
 * widget's GObject properties on @klass.  Not for applications.
 */
void _gtk_jarnel_class_install_properties(GtkJarnelClass *klass);
/**
 * _gtk_jarnel_class_install_style_properties:
 * @klass: the class being initialised
 *
 * Class set-up, called once from the class initialiser: installs the
 * widget's style properties (selection and current-line colours and their
 * translucency) on @klass.  Not for applications.
 */
void _gtk_jarnel_class_install_style_properties(GtkJarnelClass *klass);
/**
 * gtk_jarnel_get_property:
 * @object: the widget, as a #GObject
 * @prop_id: the property's identifier within the class
 * @value: the value to fill, initialised to the property's type
 * @pspec: the #GParamSpec of the property
 *
 * The class's GObject property getter: reads the property through its
 * editor message or getter into @value.  An unknown @prop_id, or a property
 * that cannot be read, gives the usual invalid-property warning and leaves
 * @value alone.  Use g_object_get() rather than calling this.
 */
void gtk_jarnel_get_property(GObject *object, guint prop_id, GValue *value, GParamSpec *pspec);
/**
 * gtk_jarnel_set_property:
 * @object: the widget, as a #GObject
 * @prop_id: the property's identifier within the class
 * @value: the new value, of the property's type (read only)
 * @pspec: the #GParamSpec of the property
 *
 * The class's GObject property setter: writes @value through the
 * property's message or setter.  An unknown @prop_id, or a property that
 * cannot be written, gives the usual invalid-property warning.  Use
 * g_object_set() rather than calling this.
 */
void gtk_jarnel_set_property(GObject *object, guint prop_id, const GValue *value, GParamSpec *pspec);
/**
 * gtk_jarnel_forward_signals:
 * @self: the widget
 * @notification: the editor's notification record, read during the call only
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

/**
 * gtk_jarnel_get_line_numbers_visible:
 * @self: the widget
 *
 * Whether the line-number margin (margin 0) is shown.
 *
 * Returns: %TRUE when the line numbers are shown
 */
gboolean gtk_jarnel_get_line_numbers_visible(GtkJarnel *self);
/**
 * gtk_jarnel_set_line_numbers_visible:
 * @self: the widget
 * @visible: %TRUE to show the line numbers, %FALSE to hide them
 *
 * Shows or hides the line-number margin (margin 0): stores @visible and
 * re-measures the margin at once with gtk_jarnel_update_line_numbers().
 */
void gtk_jarnel_set_line_numbers_visible(GtkJarnel *self, gboolean visible);
/**
 * gtk_jarnel_update_line_numbers:
 * @self: the widget
 *
 * Sets the line-number margin (margin 0) wide enough for the current line
 * count (an underscore and the count, in the line-number style), or to zero
 * width when hidden, and makes it insensitive to clicks.  The widget calls
 * this itself on each update-ui notification.
 */
void gtk_jarnel_update_line_numbers(GtkJarnel *self);
/**
 * gtk_jarnel_get_folding_enabled:
 * @self: the widget
 *
 * Whether folding is enabled, as stored by gtk_jarnel_set_folding_enabled().
 *
 * Returns: the setting; %FALSE with a critical for a NULL @self
 */
gboolean gtk_jarnel_get_folding_enabled(GtkJarnel *self);
/**
 * gtk_jarnel_set_folding_enabled:
 * @self: the widget
 * @enabled: %TRUE to enable folding, %FALSE to disable it
 *
 * Stores the setting and sets up the fold margin again: with folding
 * enabled and a fold style other than NONE, the lexer's fold properties are
 * switched on and the fold margin (margin 2) gets the style's markers, click
 * sensitivity and its width; otherwise that margin is hidden.
 */
void gtk_jarnel_set_folding_enabled(GtkJarnel *self, gboolean enabled);
/**
 * gtk_jarnel_get_fold_style:
 * @self: the widget
 *
 * The fold style, as stored by gtk_jarnel_set_fold_style().
 *
 * Returns: the style; %GTK_JARNEL_FOLD_STYLE_NONE with a critical for a
 *   NULL @self
 */
GtkJarnelFoldStyle gtk_jarnel_get_fold_style(GtkJarnel *self);
/**
 * gtk_jarnel_set_fold_style:
 * @self: the widget
 * @style: the fold margin's style; NONE also disables folding
 *
 * Stores the style and sets up the fold margin again as
 * gtk_jarnel_set_folding_enabled() does.  Setting the style NONE also
 * disables folding.  Only the BOX style has markers; other styles leave
 * the markers as they are (debug message).
 */
void gtk_jarnel_set_fold_style(GtkJarnel *self, GtkJarnelFoldStyle style);
/**
 * gtk_jarnel_set_lexer:
 * @self: the widget
 * @lexer: the lexer's identifier, a GtkJarnelLexers value
 *
 * Selects lexer @lexer through the set-lexer message and sets up folding
 * again for it.
 */
void gtk_jarnel_set_lexer(GtkJarnel *self, guint lexer);
/**
 * gtk_jarnel_get_lexer:
 * @self: the widget
 *
 * The current lexer's identifier (a GtkJarnelLexers value), as the editor
 * answers it.
 *
 * Returns: the lexer's identifier
 */
glong gtk_jarnel_get_lexer(GtkJarnel *self);
/**
 * gtk_jarnel_set_font:
 * @self: the widget
 * @font_desc: a Pango font description such as "Monospace 10" (copied)
 *
 * Parses @font_desc as a Pango font description, gives its family and size
 * (in points) to all 256 styles and then zooms out one step; a NULL @self
 * or @font_desc gives a critical and changes nothing.
 */
void gtk_jarnel_set_font(GtkJarnel *self, const gchar *font_desc);
/**
 * gtk_jarnel_get_font:
 * @self: the widget
 *
 * The font description last given to gtk_jarnel_set_font().
 *
 * Returns: (transfer none) (nullable): the font description, or NULL
 */
const gchar *gtk_jarnel_get_font(GtkJarnel *self);
/**
 * gtk_jarnel_set_text:
 * @javek: the widget
 * @text: the new document's text, NUL-terminated
 *
 * Replaces the whole document with the NUL-terminated @text (copied; the
 * caller keeps it).  A NULL argument gives a critical and does nothing.
 */
void gtk_jarnel_set_text(GtkJarnel *javek, const gchar *text);
/**
 * gtk_jarnel_get_text:
 * @javek: the widget
 *
 * Returns: (transfer full) (nullable): a copy of the whole document,
 * NUL-terminated; free it with g_free().  NULL when the editor copies
 * nothing (an empty document) or, with a critical, for a NULL @javek.
 */
gchar *gtk_jarnel_get_text(GtkJarnel *javek);
/**
 * gtk_jarnel_set_save_point:
 * @javek: the widget
 *
 * Marks the document as unmodified; the editor then reports save-point
 * changes through save-point-reached and save-point-left.
 */
void gtk_jarnel_set_save_point(GtkJarnel *javek);
/**
 * gtk_jarnel_get_line:
 * @javek: the widget
 * @line: the line, counted from 0
 *
 * Returns: (transfer full) (nullable): a copy of line @line (0-based), line
 * end included, NUL-terminated; free it with g_free().  NULL when the line
 * is empty or does not exist, or, with a critical, for a NULL @javek.
 */
gchar *gtk_jarnel_get_line(GtkJarnel *javek, gint line);
/**
 * gtk_jarnel_replace_selection:
 * @javek: the widget
 * @text: the replacement, NUL-terminated
 *
 * Replaces the selection with the NUL-terminated @text (copied), or inserts
 * it at the caret when nothing is selected.
 */
void gtk_jarnel_replace_selection(GtkJarnel *javek, const gchar *text);
/**
 * gtk_jarnel_set_read_only:
 * @javek: the widget
 * @read_only: %TRUE to make the document read-only, %FALSE to make it
 *   writable again
 *
 * Makes the document read-only or writable again.
 */
void gtk_jarnel_set_read_only(GtkJarnel *javek, gboolean read_only);
/**
 * gtk_jarnel_get_read_only:
 * @javek: the widget
 *
 * Whether the document is read-only.
 *
 * Returns: the state; %FALSE with a critical for a NULL @javek
 */
gboolean gtk_jarnel_get_read_only(GtkJarnel *javek);
/**
 * gtk_jarnel_get_text_range:
 * @javek: the widget
 * @start: the range's first byte, counted from 0
 * @end_pos: the byte after the range, or -1 for the end of the document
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
 * @javek: the widget
 * @start_pos: the range's first byte, counted from 0
 * @end_pos: the byte after the range
 *
 * Returns: (transfer full) (nullable): the cells of the bytes from
 * @start_pos up to (not including) @end_pos: two bytes per document byte
 * (the byte, then its style), ended by two zero bytes; free it with
 * g_free().  NULL for an empty range or when the editor copies nothing;
 * NULL with a critical when @start_pos is after @end_pos or @end_pos lies
 * past the last byte.
 */
gchar *gtk_jarnel_get_styled_text_range(GtkJarnel *javek, guint start_pos, guint end_pos);
/**
 * gtk_jarnel_allocate:
 * @javek: the widget
 * @bytes: the number of bytes to make room for
 *
 * Makes the document's storage room for at least @bytes bytes up front, so
 * large inserts need not grow it step by step.
 */
void gtk_jarnel_allocate(GtkJarnel *javek, gint bytes);
/**
 * gtk_jarnel_add_text:
 * @javek: the widget
 * @length: the number of bytes of @text to insert
 * @text: (array length=length) (element-type guint8): the bytes
 *
 * Inserts @length bytes of @text (copied) at the caret and moves the caret
 * after them.  A NULL @javek gives a critical and does nothing.
 */
void gtk_jarnel_add_text(GtkJarnel *javek, gint length, const gchar *text);
/**
 * gtk_jarnel_add_styled_text:
 * @javek: the widget
 * @length: the number of bytes of @cells, two per character
 * @cells: (array length=length) (element-type guint8): the bytes
 *
 * Inserts @length bytes of cells (byte, style pairs, as
 * gtk_jarnel_get_styled_text_range() returns them; copied) at the caret and
 * moves the caret after them.  A NULL @javek gives a critical and does
 * nothing.
 */
void gtk_jarnel_add_styled_text(GtkJarnel *javek, gint length, const gchar *cells);
/**
 * gtk_jarnel_append_text:
 * @javek: the widget
 * @length: the number of bytes of @text to append
 * @text: (array length=length) (element-type guint8): the bytes
 *
 * Adds @length bytes of @text (copied) at the end of the document without
 * moving the caret or the selection.  A NULL @javek gives a critical and
 * does nothing.
 */
void gtk_jarnel_append_text(GtkJarnel *javek, gint length, const gchar *text);
/**
 * gtk_jarnel_insert_text:
 * @javek: the widget
 * @position: the byte position to insert at, or -1 for the caret's
 * @text: the text to insert, NUL-terminated (copied)
 *
 * Inserts the NUL-terminated @text at @position (-1: at the caret), the
 * caret staying on the same text.  A NULL @javek gives a critical and does
 * nothing.
 */
void gtk_jarnel_insert_text(GtkJarnel *javek, gint position, const gchar *text);
/**
 * gtk_jarnel_clear_all:
 * @javek: the widget
 *
 * Deletes the whole document.
 */
void gtk_jarnel_clear_all(GtkJarnel *javek);
/**
 * gtk_jarnel_clear_document_style:
 * @javek: the widget
 *
 * Resets every byte's style to 0, shows all hidden lines and forgets the
 * fold levels, so the lexer styles the document again.
 */
void gtk_jarnel_clear_document_style(GtkJarnel *javek);
/**
 * gtk_jarnel_get_char_at:
 * @javek: the widget
 * @position: the byte's position, counted from 0
 *
 * Returns: the byte at @position as a signed char (bytes above 127 come
 * back negative), or 0 outside the document (and, with a critical, for a
 * NULL @javek)
 */
gint gtk_jarnel_get_char_at(GtkJarnel *javek, gint position);
/**
 * gtk_jarnel_get_style_at:
 * @javek: the widget
 * @position: the byte's position, counted from 0
 *
 * Returns: the style of the byte at @position as a signed char, or 0
 * outside the document (and, with a critical, for a NULL @javek)
 */
gint gtk_jarnel_get_style_at(GtkJarnel *javek, gint position);
/**
 * gtk_jarnel_set_style_bits:
 * @javek: the widget
 * @bits: the number of bits of each style byte that hold the style, at
 *   most 8
 *
 * Sets how many bits of each style byte hold the style; a @bits above 8
 * gives a critical and does nothing.
 */
void gtk_jarnel_set_style_bits(GtkJarnel *javek, guint8 bits);
/**
 * gtk_jarnel_get_style_bits:
 * @javek: the widget
 *
 * Returns: how many bits of each style byte hold the style (0 with a
 * critical for a NULL @javek)
 */
gint gtk_jarnel_get_style_bits(GtkJarnel *javek);
/**
 * gtk_jarnel_target_as_utf8:
 * @javek: the widget
 *
 * Returns: (transfer full) (nullable): the target range's text converted to
 * UTF-8, NUL-terminated; free it with g_free().  NULL, with a critical,
 * when the target is empty or @javek is NULL.
 */
gchar *gtk_jarnel_target_as_utf8(GtkJarnel *javek);
/**
 * gtk_jarnel_encoded_from_utf8:
 * @javek: the widget
 * @utf8: the UTF-8 text to convert
 * @bytes: the number of bytes of @utf8 to convert, or -1 when @utf8 is
 *   NUL-terminated
 *
 * Converts @bytes bytes of the UTF-8 text @utf8 into the document's
 * encoding; @bytes must be at least -1 (otherwise a critical and NULL).
 * Returns: (transfer full) (nullable): the converted NUL-terminated text, to
 * free with g_free(); NULL when the conversion is empty.
 */
gchar *gtk_jarnel_encoded_from_utf8(GtkJarnel *javek, const gchar *utf8, gint bytes);
/**
 * gtk_jarnel_find_text:
 * @javek: the widget
 * @text: (nullable): the text to find, or NULL
 * @start: the byte position the search starts at
 * @end: the byte position the search ends at; before @start to search
 *   backwards
 * @found_start: (out) (optional): where the found start is put
 * @found_end: (out) (optional): where the found end is put
 * @flags: the search options, GtkJarnelFindOption bits
 *
 * Searches the document between @start and @end (an @end before @start
 * searches backwards) for @text with the search @flags.
 * Returns TRUE when found, with the match's start and end written to
 * @found_start and @found_end (either may be NULL); FALSE, leaving them
 * alone, when not.  @text is copied for the search; a NULL @text finds nothing.
 */
gboolean gtk_jarnel_find_text(GtkJarnel *javek, const gchar *text, gint start, gint end, gint *found_start,
                              gint *found_end, gint flags);
/**
 * gtk_jarnel_search_anchor:
 * @javek: the widget
 *
 * Sets the anchor of the next gtk_jarnel_search_next() and
 * gtk_jarnel_search_previous() to the selection's start.
 */
void gtk_jarnel_search_anchor(GtkJarnel *javek);
/**
 * gtk_jarnel_search_next:
 * @javek: the widget
 * @text: (nullable): the text to find, or NULL
 * @flags: the search options, GtkJarnelFindOption bits
 *
 * Looks for the NUL-terminated @text with @flags after the search anchor
 * and selects the match.  Returns the match's position, or -1 when there
 * is none or @text is NULL (the selection is then unchanged).
 */
gint gtk_jarnel_search_next(GtkJarnel *javek, const gchar *text, gint flags);
/**
 * gtk_jarnel_search_previous:
 * @javek: the widget
 * @text: (nullable): the text to find, or NULL
 * @flags: the search options, GtkJarnelFindOption bits
 *
 * Looks for the NUL-terminated @text with @flags before the search anchor
 * and selects the match.  Returns the match's position, or -1 when there
 * is none or @text is NULL (the selection is then unchanged).
 */
gint gtk_jarnel_search_previous(GtkJarnel *javek, const gchar *text, gint flags);
/**
 * gtk_jarnel_set_target_start:
 * @javek: the widget
 * @position: the target's new start, in bytes
 *
 * Sets the start of the target range, used by the target searches and
 * replacements below.
 */
void gtk_jarnel_set_target_start(GtkJarnel *javek, gint position);
/**
 * gtk_jarnel_get_target_start:
 * @javek: the widget
 *
 * Returns: the start of the target range, in bytes
 */
gint gtk_jarnel_get_target_start(GtkJarnel *javek);
/**
 * gtk_jarnel_set_target_end:
 * @javek: the widget
 * @position: the target's new end, in bytes
 *
 * Sets the end of the target range, used by the target searches and
 * replacements below.
 */
void gtk_jarnel_set_target_end(GtkJarnel *javek, gint position);
/**
 * gtk_jarnel_get_target_end:
 * @javek: the widget
 *
 * Returns: the end of the target range, in bytes
 */
gint gtk_jarnel_get_target_end(GtkJarnel *javek);
/**
 * gtk_jarnel_target_from_selection:
 * @javek: the widget
 *
 * Sets the target range to the selection.
 */
void gtk_jarnel_target_from_selection(GtkJarnel *javek);
/**
 * gtk_jarnel_set_search_flags:
 * @javek: the widget
 * @flags: the search options, GtkJarnelFindOption bits
 *
 * Stores the flags of gtk_jarnel_search_in_target().
 */
void gtk_jarnel_set_search_flags(GtkJarnel *javek, gint flags);
/**
 * gtk_jarnel_get_search_flags:
 * @javek: the widget
 *
 * Returns: the flags of gtk_jarnel_search_in_target(), GtkJarnelFindOption
 * bits
 */
gint gtk_jarnel_get_search_flags(GtkJarnel *javek);
/**
 * gtk_jarnel_search_in_target:
 * @javek: the widget
 * @text: the text to find, NUL-terminated
 *
 * Looks for the NUL-terminated @text in the target range with the stored
 * search flags; on a match the target becomes the match.
 * Returns the match's start, or -1 when there is none, when @text is empty
 * or (with a critical) when @text is NULL.
 */
gint gtk_jarnel_search_in_target(GtkJarnel *javek, const gchar *text);
/**
 * gtk_jarnel_replace_target:
 * @javek: the widget
 * @text: (nullable): the replacement, or NULL
 * @length: the number of bytes of @text, or -1 when @text is NUL-terminated
 *
 * Replaces the target range with @length bytes of @text; the target then
 * covers the replacement.  Returns the replacement's length in bytes; a
 * NULL @text replaces nothing and returns 0.
 */
gint gtk_jarnel_replace_target(GtkJarnel *javek, const gchar *text, gint length);
/**
 * gtk_jarnel_replace_target_regex:
 * @javek: the widget
 * @text: (nullable): the replacement, or NULL
 * @length: the number of bytes of @text, or -1 when @text is NUL-terminated
 *
 * Replaces the target range with @length bytes of @text after expanding
 * the \d tagged parts of the last regular-expression search in it; the
 * target then covers the replacement.  Returns the replacement's length in
 * bytes; a NULL @text replaces nothing and returns 0.
 */
gint gtk_jarnel_replace_target_regex(GtkJarnel *javek, const gchar *text, gint length);
/**
 * gtk_jarnel_get_tag:
 * @javek: the widget
 * @tag: the tagged part's number: 0 for the whole match, 1 to 9 for the
 *   parts
 *
 * Returns: (transfer full) (nullable): the text of tagged part @tag of the
 * last regular-expression search, NUL-terminated; free it with g_free().
 * NULL when the part is empty or does not exist.
 */
gchar *gtk_jarnel_get_tag(GtkJarnel *javek, gint tag);

G_END_DECLS

#endif
