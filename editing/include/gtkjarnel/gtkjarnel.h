/* GtkJarnel: the editing widget as a GObject-friendly code editor, with
 * named signals for the editor's notifications, properties, one function
 * per editor message and hand-written functions that allocate results.
 * Strings that functions return belong to the caller (g_free).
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

typedef struct _GtkJarnelClass GtkJarnelClass;
typedef struct _GtkJarnelPrivate GtkJarnelPrivate;

struct _GtkJarnel {
  JarnelObject parent;
  gpointer reserved;
  /* Offered the keys the editor does not use (normally the top-level window). */
  GObject *accelTarget;
  GtkJarnelPrivate *priv;
};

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
  void (*modified)(GtkJarnel *self, gint position, gint modification_flags, gpointer text, gint length,
                   gint line_delta, gint line, gint fold_level_new, gint fold_level_old);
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

GType gtk_jarnel_get_type(void);
GtkWidget *gtk_jarnel_new(void);
glong gtk_jarnel_send_message(GtkJarnel *self, guint iMessage, gulong wParam, glong lParam);

void _gtk_jarnel_class_install_signals(GtkJarnelClass *klass);
void _gtk_jarnel_class_install_properties(GtkJarnelClass *klass);
void _gtk_jarnel_class_install_style_properties(GtkJarnelClass *klass);
void gtk_jarnel_get_property(GObject *object, guint prop_id, GValue *value, GParamSpec *pspec);
void gtk_jarnel_set_property(GObject *object, guint prop_id, const GValue *value, GParamSpec *pspec);
/* Emits the signal of one notification record. */
void gtk_jarnel_forward_signals(GtkJarnel *self, ZoqNotification *notification);

gboolean gtk_jarnel_get_line_numbers_visible(GtkJarnel *self);
void gtk_jarnel_set_line_numbers_visible(GtkJarnel *self, gboolean visible);
void gtk_jarnel_update_line_numbers(GtkJarnel *self);
gboolean gtk_jarnel_get_folding_enabled(GtkJarnel *self);
void gtk_jarnel_set_folding_enabled(GtkJarnel *self, gboolean enabled);
GtkJarnelFoldStyle gtk_jarnel_get_fold_style(GtkJarnel *self);
void gtk_jarnel_set_fold_style(GtkJarnel *self, GtkJarnelFoldStyle style);
void gtk_jarnel_set_lexer(GtkJarnel *self, guint lexer);
glong gtk_jarnel_get_lexer(GtkJarnel *self);
void gtk_jarnel_set_font(GtkJarnel *self, const gchar *font_desc);
const gchar *gtk_jarnel_get_font(GtkJarnel *self);
void gtk_jarnel_set_text(GtkJarnel *javek, const gchar *text);
gchar *gtk_jarnel_get_text(GtkJarnel *javek);
void gtk_jarnel_set_save_point(GtkJarnel *javek);
gchar *gtk_jarnel_get_line(GtkJarnel *javek, gint line);
void gtk_jarnel_replace_selection(GtkJarnel *javek, const gchar *text);
void gtk_jarnel_set_read_only(GtkJarnel *javek, gboolean read_only);
gboolean gtk_jarnel_get_read_only(GtkJarnel *javek);
gchar *gtk_jarnel_get_text_range(GtkJarnel *javek, gint start, gint end_pos);
gchar *gtk_jarnel_get_styled_text_range(GtkJarnel *javek, guint start_pos, guint end_pos);
void gtk_jarnel_allocate(GtkJarnel *javek, gint bytes);
void gtk_jarnel_add_text(GtkJarnel *javek, gint length, const gchar *text);
void gtk_jarnel_add_styled_text(GtkJarnel *javek, gint length, const gchar *cells);
void gtk_jarnel_append_text(GtkJarnel *javek, gint length, const gchar *text);
void gtk_jarnel_insert_text(GtkJarnel *javek, gint position, const gchar *text);
void gtk_jarnel_clear_all(GtkJarnel *javek);
void gtk_jarnel_clear_document_style(GtkJarnel *javek);
gint gtk_jarnel_get_char_at(GtkJarnel *javek, gint position);
gint gtk_jarnel_get_style_at(GtkJarnel *javek, gint position);
void gtk_jarnel_set_style_bits(GtkJarnel *javek, guint8 bits);
gint gtk_jarnel_get_style_bits(GtkJarnel *javek);
gchar *gtk_jarnel_target_as_utf8(GtkJarnel *javek);
gchar *gtk_jarnel_encoded_from_utf8(GtkJarnel *javek, const gchar *utf8, gint bytes);
gboolean gtk_jarnel_find_text(GtkJarnel *javek, const gchar *text, gint start, gint end, gint *found_start,
                              gint *found_end, gint flags);
void gtk_jarnel_search_anchor(GtkJarnel *javek);
gint gtk_jarnel_search_next(GtkJarnel *javek, const gchar *text, gint flags);
gint gtk_jarnel_search_previous(GtkJarnel *javek, const gchar *text, gint flags);
void gtk_jarnel_set_target_start(GtkJarnel *javek, gint position);
gint gtk_jarnel_get_target_start(GtkJarnel *javek);
void gtk_jarnel_set_target_end(GtkJarnel *javek, gint position);
gint gtk_jarnel_get_target_end(GtkJarnel *javek);
void gtk_jarnel_target_from_selection(GtkJarnel *javek);
void gtk_jarnel_set_search_flags(GtkJarnel *javek, gint flags);
gint gtk_jarnel_get_search_flags(GtkJarnel *javek);
gint gtk_jarnel_search_in_target(GtkJarnel *javek, const gchar *text);
gint gtk_jarnel_replace_target(GtkJarnel *javek, const gchar *text, gint length);
gint gtk_jarnel_replace_target_regex(GtkJarnel *javek, const gchar *text, gint length);
gchar *gtk_jarnel_get_tag(GtkJarnel *javek, gint tag);

G_END_DECLS

#endif
