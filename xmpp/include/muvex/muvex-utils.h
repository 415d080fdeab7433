/* Library start-up, JID helpers and small value utilities. */
#ifndef MUVEX_UTILS_H
#define MUVEX_UTILS_H

#include <glib.h>
#include <glib-object.h>

G_BEGIN_DECLS

/* Sets up (and tears down) the XML parser and the library's global tables. */
void muvex_init (void);
void muvex_deinit (void);
/* Accepted for compatibility; does nothing. */
void muvex_debug_set_flags (guint flags);

/* TRUE when the strings differ; NULL equals only NULL. */
gboolean muvex_strdiff (const gchar *left, const gchar *right);

/* Splits and checks @jid.  On success returns TRUE and stores newly
 * allocated parts (node and domain lower-cased; g_free() them, NULL when
 * absent) in the non-NULL outputs; FALSE, with all outputs NULL, when invalid. */
gboolean muvex_decode_jid (const gchar *jid, gchar **node, gchar **domain, gchar **resource);
/* Joins the parts into "node@domain/resource"; g_free() the result. */
gchar *muvex_compose_jid (const gchar *node, const gchar *domain, const gchar *resource);
/* Returns @jid with node and domain lower-cased (g_free() it), or NULL when
 * @jid is NULL or invalid. */
gchar *muvex_normalise_jid (const gchar *jid);

/* Copy of @str (NULL for NULL); free with muvex_g_string_free(). */
GString *muvex_g_string_dup (const GString *str);
void muvex_g_string_free (GString *str);

/* Stores the value of @nick in *@value and returns TRUE; FALSE when unknown. */
gboolean muvex_enum_from_nick (GType enum_type, const gchar *nick, gint *value);
/* Static nick of @value, or NULL when the enum has no such value. */
const gchar *muvex_enum_to_nick (GType enum_type, gint value);

/* Slice-allocated GValues holding a copy of the argument (take_*: the
 * argument is adopted; static_*: it is only pointed to).  Free each with
 * muvex_g_value_slice_free(); slice_dup returns a deep copy. */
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

/* @path made absolute from the current directory; g_free() it, NULL when
 * it cannot be resolved. */
gchar *muvex_absolutize_path (const gchar *path);
/* New list of @copy applied to each item; the caller frees list and items. */
GList *muvex_list_deep_copy (GCopyFunc copy, GList *items);

G_END_DECLS

#endif
