/* Library start-up, JID helpers and small value utilities. */
#ifndef MUVEX_UTILS_H
#define MUVEX_UTILS_H

#include <glib.h>
#include <glib-object.h>

G_BEGIN_DECLS

void muvex_init (void);
void muvex_deinit (void);
void muvex_debug_set_flags (guint flags);

gboolean muvex_strdiff (const gchar *left, const gchar *right);

gboolean muvex_decode_jid (const gchar *jid,
    gchar **node, gchar **domain, gchar **resource);
gchar *muvex_compose_jid (const gchar *node, const gchar *domain,
    const gchar *resource);
gchar *muvex_normalise_jid (const gchar *jid);

GString *muvex_g_string_dup (const GString *str);
void muvex_g_string_free (GString *str);

gboolean muvex_enum_from_nick (GType enum_type, const gchar *nick,
    gint *value);
const gchar *muvex_enum_to_nick (GType enum_type, gint value);

GValue *muvex_g_value_slice_new (GType type);
GValue *muvex_g_value_slice_new_boolean (gboolean b);
GValue *muvex_g_value_slice_new_int (gint n);
GValue *muvex_g_value_slice_new_int64 (gint64 n);
GValue *muvex_g_value_slice_new_uint (guint n);
GValue *muvex_g_value_slice_new_uint64 (guint64 n);
GValue *muvex_g_value_slice_new_double (gdouble d);
GValue *muvex_g_value_slice_new_string (const gchar *string);
GValue *muvex_g_value_slice_new_static_string (const gchar *string);
GValue *muvex_g_value_slice_new_take_string (gchar *string);
GValue *muvex_g_value_slice_new_boxed (GType type, gconstpointer p);
GValue *muvex_g_value_slice_new_static_boxed (GType type, gconstpointer p);
GValue *muvex_g_value_slice_new_take_boxed (GType type, gpointer p);
void muvex_g_value_slice_free (GValue *value);
GValue *muvex_g_value_slice_dup (const GValue *value);

gchar *muvex_absolutize_path (const gchar *path);
GList *muvex_list_deep_copy (GCopyFunc copy, GList *items);

G_END_DECLS

#endif
