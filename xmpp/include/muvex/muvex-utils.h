/* Library start-up, JID helpers and small value utilities. */
#ifndef MUVEX_UTILS_H
#define MUVEX_UTILS_H

#include <glib.h>
#include <glib-object.h>

G_BEGIN_DECLS

/* Sets up (and tears down) the XML parser and the library's global tables. */
void muvex_init (void);
void muvex_deinit (void);
/**
 * muvex_debug_set_flags:
 * @flags: ignored
 *
 * Accepted for compatibility; does nothing.
 */
void muvex_debug_set_flags (guint flags);

/**
 * muvex_strdiff:
 * @left: (nullable): a string, or NULL
 * @right: (nullable): a string, or NULL
 *
 * TRUE when the strings differ; NULL equals only NULL.
 */
gboolean muvex_strdiff (const gchar *left, const gchar *right);

/**
 * muvex_decode_jid:
 * @jid: the JID to split, "node@domain/resource" with node and resource optional
 * @node: (out) (optional) (transfer full): where the node is put, or NULL
 * @domain: (out) (optional) (transfer full): where the domain is put, or NULL
 * @resource: (out) (optional) (transfer full): where the resource is put, or NULL
 *
 * Splits and checks @jid.  On success returns TRUE and stores newly
 * allocated parts (node and domain lower-cased; g_free() them, NULL when
 * absent) in the non-NULL outputs; FALSE, with all outputs NULL, when invalid.
 */
gboolean muvex_decode_jid (const gchar *jid, gchar **node, gchar **domain, gchar **resource);
/**
 * muvex_compose_jid:
 * @node: (nullable): the node, or NULL
 * @domain: the domain part
 * @resource: (nullable): the resource, or NULL
 *
 * Joins the parts into "node@domain/resource"; g_free() the result.
 *
 * Returns: (transfer full): the JID
 */
gchar *muvex_compose_jid (const gchar *node, const gchar *domain, const gchar *resource);
/**
 * muvex_normalise_jid:
 * @jid: (nullable): the JID, or NULL
 *
 * Returns @jid with node and domain lower-cased (g_free() it), or NULL when
 * @jid is NULL or invalid.
 *
 * Returns: (transfer full) (nullable): the normalised JID, or NULL
 */
gchar *muvex_normalise_jid (const gchar *jid);

/**
 * muvex_g_string_dup:
 * @str: (nullable): the string, or NULL
 *
 * Copy of @str (NULL for NULL); free with muvex_g_string_free().
 *
 * Returns: (transfer full) (nullable): the copy, or NULL
 */
GString *muvex_g_string_dup (const GString *str);
/**
 * muvex_g_string_free: (skip)
 * @str: (nullable): the string, or NULL
 *
 * See muvex_g_string_dup().  C only: Python frees the strings it holds
 * itself.
 */
void muvex_g_string_free (GString *str);

/**
 * muvex_enum_from_nick:
 * @enum_type: the #GEnum type whose nicks are looked in
 * @nick: (nullable): the nick, or NULL
 * @value: (out): where the value is put
 *
 * Stores the value of @nick in *@value and returns TRUE; FALSE when unknown.
 */
gboolean muvex_enum_from_nick (GType enum_type, const gchar *nick, gint *value);
/**
 * muvex_enum_to_nick:
 * @enum_type: the #GEnum type
 * @value: the value whose nick is wanted
 *
 * Static nick of @value, or NULL when the enum has no such value.
 *
 * Returns: (transfer none) (nullable): the nick, or NULL
 */
const gchar *muvex_enum_to_nick (GType enum_type, gint value);

/**
 * muvex_g_value_slice_new:
 * @type: the type the new value is initialised to, holding its default
 *
 * Slice-allocated GValues holding a copy of the argument (take_*: the
 * argument is adopted; static_*: it is only pointed to).  Free each with
 * muvex_g_value_slice_free(); slice_dup returns a deep copy.
 *
 * Returns: (transfer full): the value
 */
GValue *muvex_g_value_slice_new (GType type);
/**
 * muvex_g_value_slice_new_boolean:
 * @b: the boolean to hold
 *
 * See muvex_g_value_slice_new().
 *
 * Returns: (transfer full): the value
 */
GValue *muvex_g_value_slice_new_boolean (gboolean b);
/**
 * muvex_g_value_slice_new_int:
 * @n: the integer to hold
 *
 * See muvex_g_value_slice_new().
 *
 * Returns: (transfer full): the value
 */
GValue *muvex_g_value_slice_new_int (gint n);
/**
 * muvex_g_value_slice_new_int64:
 * @n: the integer to hold
 *
 * See muvex_g_value_slice_new().
 *
 * Returns: (transfer full): the value
 */
GValue *muvex_g_value_slice_new_int64 (gint64 n);
/**
 * muvex_g_value_slice_new_uint:
 * @n: the integer to hold
 *
 * See muvex_g_value_slice_new().
 *
 * Returns: (transfer full): the value
 */
GValue *muvex_g_value_slice_new_uint (guint n);
/**
 * muvex_g_value_slice_new_uint64:
 * @n: the integer to hold
 *
 * See muvex_g_value_slice_new().
 *
 * Returns: (transfer full): the value
 */
GValue *muvex_g_value_slice_new_uint64 (guint64 n);
/**
 * muvex_g_value_slice_new_double:
 * @d: the number to hold
 *
 * See muvex_g_value_slice_new().
 *
 * Returns: (transfer full): the value
 */
GValue *muvex_g_value_slice_new_double (gdouble d);
/**
 * muvex_g_value_slice_new_string:
 * @string: the string to hold a copy of
 *
 * See muvex_g_value_slice_new().
 *
 * Returns: (transfer full): the value
 */
GValue *muvex_g_value_slice_new_string (const gchar *string);
/**
 * muvex_g_value_slice_new_static_string:
 * @string: the string to point to; it must outlive the value
 *
 * See muvex_g_value_slice_new().
 *
 * Returns: (transfer full): the value
 */
GValue *muvex_g_value_slice_new_static_string (const gchar *string);
/**
 * muvex_g_value_slice_new_take_string:
 * @string: (transfer full): the string, adopted
 *
 * See muvex_g_value_slice_new().
 *
 * Returns: (transfer full): the value
 */
GValue *muvex_g_value_slice_new_take_string (gchar *string);
/**
 * muvex_g_value_slice_new_boxed:
 * @type: a boxed type
 * @p: the boxed value of @type to hold a copy of
 *
 * See muvex_g_value_slice_new().
 *
 * Returns: (transfer full): the value
 */
GValue *muvex_g_value_slice_new_boxed (GType type, gconstpointer p);
/**
 * muvex_g_value_slice_new_static_boxed:
 * @type: a boxed type
 * @p: the boxed value of @type to point to; it must outlive the value
 *
 * See muvex_g_value_slice_new().
 *
 * Returns: (transfer full): the value
 */
GValue *muvex_g_value_slice_new_static_boxed (GType type, gconstpointer p);
/**
 * muvex_g_value_slice_new_take_boxed:
 * @type: a boxed type
 * @p: (transfer full): the boxed value, adopted
 *
 * See muvex_g_value_slice_new().
 *
 * Returns: (transfer full): the value
 */
GValue *muvex_g_value_slice_new_take_boxed (GType type, gpointer p);
/**
 * muvex_g_value_slice_free: (skip)
 * @value: a value from one of the muvex_g_value_slice_new() functions
 *
 * See muvex_g_value_slice_new().  C only: it frees a value of the slice
 * allocator, which no GValue of Python is.
 */
void muvex_g_value_slice_free (GValue *value);
/**
 * muvex_g_value_slice_dup:
 * @value: the value to copy
 *
 * See muvex_g_value_slice_new().
 *
 * Returns: (transfer full): the value
 */
GValue *muvex_g_value_slice_dup (const GValue *value);

/**
 * muvex_absolutize_path:
 * @path: a path, relative to the current directory or absolute
 *
 * @path made absolute from the current directory; g_free() it, NULL when
 * it cannot be resolved.
 *
 * Returns: (transfer full) (nullable): the absolute path, or NULL
 */
gchar *muvex_absolutize_path (const gchar *path);
/**
 * muvex_list_deep_copy:
 * @copy: (scope call): the function copying each item
 * @items: (element-type gpointer): the items
 *
 * New list of @copy applied to each item; the caller frees list and items.
 *
 * Returns: (transfer full) (element-type gpointer): the copy
 */
GList *muvex_list_deep_copy (GCopyFunc copy, GList *items);

G_END_DECLS

#endif
