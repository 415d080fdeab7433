// Library start-up and the small helpers used throughout the library.
#include "muvex/muvex-utils.h"
#include "muvex/muvex-node.h"
#include "muvex/muvex-xmpp-error.h"
#include "muvex-internal.h"

#include <gio/gio.h>
#include <libxml/parser.h>
#include <cstring>

extern "C" {

void
muvex_init (void)
{
  xmlInitParser ();
  muvex_node_init ();
  muvex_xmpp_error_init ();
}

void
muvex_deinit (void)
{
  xmlCleanupParser ();
  muvex_node_deinit ();
  muvex_xmpp_error_deinit ();
}

void
muvex_debug_set_flags (guint flags)
{
  (void) flags;
}

gboolean
muvex_strdiff (const gchar *left, const gchar *right)
{
  return g_strcmp0 (left, right) != 0;
}

/* @text in lower case by the Unicode mappings alone: the locale's own
 * rules (a dotless i for I in a Turkish locale) would make a JID that the
 * server never wrote. */
static gchar *
jid_part_down (const gchar *text)
{
  GString *out = g_string_sized_new (strlen (text));
  for (const gchar *p = text; *p != '\0'; p = g_utf8_next_char (p))
    g_string_append_unichar (out, g_unichar_tolower (g_utf8_get_char (p)));
  return g_string_free (out, FALSE);
}

static gboolean
validate_jid_domain (const gchar *domain)
{
  /* Bytes above 126 are only accepted as parts of UTF-8 sequences: the
   * domain is lower-cased as UTF-8 text, which must not run past the end
   * of a truncated sequence. */
  if (*domain == '\0' || !g_utf8_validate (domain, -1, NULL))
    return FALSE;

  for (const guchar *p = (const guchar *) domain; *p != '\0'; p++)
    {
      if (*p > 126 || g_ascii_isalnum (*p) || *p == ':' || *p == '-' || *p == '.')
        continue;
      return FALSE;
    }
  return TRUE;
}

static gboolean
validate_jid_node (const gchar *node)
{
  if (*node == '\0' || !g_utf8_validate (node, -1, NULL))
    return FALSE;
  return strpbrk (node, "\"&'/:<>@") == NULL;
}

gboolean
muvex_decode_jid (const gchar *jid, gchar **node, gchar **domain, gchar **resource)
{
  if (node != NULL)
    *node = NULL;
  if (domain != NULL)
    *domain = NULL;
  if (resource != NULL)
    *resource = NULL;

  g_assert (jid != NULL);

  gchar *copy = g_strdup (jid);
  gchar *res = NULL;
  gchar *node_part = NULL;
  gchar *domain_part;

  gchar *slash = strchr (copy, '/');
  if (slash != NULL)
    {
      *slash = '\0';
      res = slash + 1;
    }

  gchar *at = strchr (copy, '@');
  if (at != NULL)
    {
      *at = '\0';
      node_part = copy;
      domain_part = at + 1;
    }
  else
    {
      domain_part = copy;
    }

  gboolean ok = validate_jid_domain (domain_part) && (node_part == NULL || validate_jid_node (node_part))
                && (res == NULL || *res != '\0');

  if (ok)
    {
      if (domain != NULL)
        *domain = jid_part_down (domain_part);
      if (node != NULL && node_part != NULL)
        *node = jid_part_down (node_part);
      if (resource != NULL && res != NULL)
        *resource = g_strdup (res);
    }

  g_free (copy);
  return ok;
}

gchar *
muvex_compose_jid (const gchar *node, const gchar *domain, const gchar *resource)
{
  GString *str = g_string_new (NULL);

  if (node != NULL && *node != '\0')
    g_string_printf (str, "%s@%s", node, domain);
  else if (domain != NULL)
    g_string_assign (str, domain);

  if (resource != NULL && *resource != '\0' && str->len > 0)
    g_string_append_printf (str, "/%s", resource);

  return g_string_free (str, FALSE);
}

gchar *
muvex_normalise_jid (const gchar *jid)
{
  gchar *node = NULL, *domain = NULL, *resource = NULL;

  if (jid == NULL)
    return NULL;
  if (!muvex_decode_jid (jid, &node, &domain, &resource))
    return NULL;

  gchar *ret = muvex_compose_jid (node, domain, resource);
  g_free (node);
  g_free (domain);
  g_free (resource);
  return ret;
}

GString *
muvex_g_string_dup (const GString *str)
{
  if (str == NULL)
    return NULL;
  return g_string_new_len (str->str, str->len);
}

static MuvexSecretObserver secret_observer;
static gpointer secret_observer_data;

void
_muvex_set_secret_observer (MuvexSecretObserver observer, gpointer data)
{
  secret_observer = observer;
  secret_observer_data = data;
}

void
muvex_free_secret (gchar *secret)
{
  if (secret == NULL)
    return;
  if (secret_observer != NULL)
    secret_observer (secret, secret_observer_data);
  /* Not a plain memset, which the compiler may drop before the free. */
  explicit_bzero (secret, strlen (secret));
  g_free (secret);
}

void
muvex_g_string_free (GString *str)
{
  if (str != NULL)
    g_string_free (str, TRUE);
}

gboolean
muvex_enum_from_nick (GType enum_type, const gchar *nick, gint *value)
{
  GEnumClass *klass
      = G_TYPE_IS_ENUM (enum_type) ? static_cast<GEnumClass *> (g_type_class_ref (enum_type)) : NULL;

  g_return_val_if_fail (klass != NULL, FALSE);
  if (value == NULL)
    g_type_class_unref (klass);
  g_return_val_if_fail (value != NULL, FALSE);

  GEnumValue *enum_value = nick != NULL ? g_enum_get_value_by_nick (klass, nick) : NULL;
  g_type_class_unref (klass);

  if (enum_value == NULL)
    return FALSE;

  *value = enum_value->value;
  return TRUE;
}

const gchar *
muvex_enum_to_nick (GType enum_type, gint value)
{
  GEnumClass *klass
      = G_TYPE_IS_ENUM (enum_type) ? static_cast<GEnumClass *> (g_type_class_ref (enum_type)) : NULL;

  g_return_val_if_fail (klass != NULL, NULL);

  GEnumValue *enum_value = g_enum_get_value (klass, value);
  g_type_class_unref (klass);

  /* Enum classes are never unloaded, so the nick stays valid. */
  return enum_value != NULL ? enum_value->value_nick : NULL;
}

GValue *
muvex_g_value_slice_new (GType type)
{
  GValue *value = g_slice_new0 (GValue);
  g_value_init (value, type);
  return value;
}

GValue *
muvex_g_value_slice_new_boolean (gboolean b)
{
  GValue *v = muvex_g_value_slice_new (G_TYPE_BOOLEAN);
  g_value_set_boolean (v, b);
  return v;
}

GValue *
muvex_g_value_slice_new_int (gint n)
{
  GValue *v = muvex_g_value_slice_new (G_TYPE_INT);
  g_value_set_int (v, n);
  return v;
}

GValue *
muvex_g_value_slice_new_int64 (gint64 n)
{
  GValue *v = muvex_g_value_slice_new (G_TYPE_INT64);
  g_value_set_int64 (v, n);
  return v;
}

GValue *
muvex_g_value_slice_new_uint (guint n)
{
  GValue *v = muvex_g_value_slice_new (G_TYPE_UINT);
  g_value_set_uint (v, n);
  return v;
}

GValue *
muvex_g_value_slice_new_uint64 (guint64 n)
{
  GValue *v = muvex_g_value_slice_new (G_TYPE_UINT64);
  g_value_set_uint64 (v, n);
  return v;
}

GValue *
muvex_g_value_slice_new_double (gdouble d)
{
  GValue *v = muvex_g_value_slice_new (G_TYPE_DOUBLE);
  g_value_set_double (v, d);
  return v;
}

GValue *
muvex_g_value_slice_new_string (const gchar *string)
{
  GValue *v = muvex_g_value_slice_new (G_TYPE_STRING);
  g_value_set_string (v, string);
  return v;
}

GValue *
muvex_g_value_slice_new_static_string (const gchar *string)
{
  GValue *v = muvex_g_value_slice_new (G_TYPE_STRING);
  g_value_set_static_string (v, string);
  return v;
}

GValue *
muvex_g_value_slice_new_take_string (gchar *string)
{
  GValue *v = muvex_g_value_slice_new (G_TYPE_STRING);
  g_value_take_string (v, string);
  return v;
}

GValue *
muvex_g_value_slice_new_boxed (GType type, gconstpointer p)
{
  g_return_val_if_fail (G_TYPE_FUNDAMENTAL (type) == G_TYPE_BOXED, NULL);
  GValue *v = muvex_g_value_slice_new (type);
  g_value_set_boxed (v, p);
  return v;
}

GValue *
muvex_g_value_slice_new_static_boxed (GType type, gconstpointer p)
{
  g_return_val_if_fail (G_TYPE_FUNDAMENTAL (type) == G_TYPE_BOXED, NULL);
  GValue *v = muvex_g_value_slice_new (type);
  g_value_set_static_boxed (v, p);
  return v;
}

GValue *
muvex_g_value_slice_new_take_boxed (GType type, gpointer p)
{
  g_return_val_if_fail (G_TYPE_FUNDAMENTAL (type) == G_TYPE_BOXED, NULL);
  GValue *v = muvex_g_value_slice_new (type);
  g_value_take_boxed (v, p);
  return v;
}

void
muvex_g_value_slice_free (GValue *value)
{
  g_value_unset (value);
  g_slice_free (GValue, value);
}

GValue *
muvex_g_value_slice_dup (const GValue *value)
{
  GValue *v = muvex_g_value_slice_new (G_VALUE_TYPE (value));
  g_value_copy (value, v);
  return v;
}

gchar *
muvex_absolutize_path (const gchar *path)
{
  gchar *cwd = g_get_current_dir ();
  gchar *cwd_utf8 = g_filename_to_utf8 (cwd, -1, NULL, NULL, NULL);
  g_free (cwd);

  if (cwd_utf8 == NULL)
    return NULL;

  GFile *cwd_file = g_file_new_for_path (cwd_utf8);
  g_free (cwd_utf8);

  GFile *abs_file = g_file_resolve_relative_path (cwd_file, path);
  g_object_unref (cwd_file);
  if (abs_file == NULL)
    return NULL;

  gchar *ret = g_file_get_path (abs_file);
  g_object_unref (abs_file);
  return ret;
}

GList *
muvex_list_deep_copy (GCopyFunc copy, GList *items)
{
  g_return_val_if_fail (copy != NULL, NULL);

  GList *ret = NULL;
  for (GList *l = items; l != NULL; l = l->next)
    ret = g_list_prepend (ret, copy (l->data, NULL));
  return g_list_reverse (ret);
}

gchar *
muvex_make_valid_utf8 (const gchar *bytes, gssize length)
{
  if (length < 0)
    length = strlen (bytes);

  GString *out = g_string_sized_new (length + 1);
  const gchar *remainder = bytes;
  gsize remaining = length;

  while (remaining > 0)
    {
      const gchar *invalid;

      if (g_utf8_validate (remainder, remaining, &invalid))
        {
          g_string_append_len (out, remainder, remaining);
          break;
        }

      gsize valid_bytes = invalid - remainder;
      g_string_append_len (out, remainder, valid_bytes);
      g_string_append (out, "\357\277\275");

      /* skip the bad byte and the continuation bytes that follow it */
      remaining -= valid_bytes + 1;
      remainder = invalid + 1;
      while (remaining > 0 && (((guchar) *remainder) & 0xc0) == 0x80)
        {
          remainder++;
          remaining--;
        }
    }

  return g_string_free (out, FALSE);
}

} // extern "C"

gboolean
_muvex_require_property (GObject *object, gconstpointer value, const gchar *name)
{
  if (value == NULL)
    g_critical (
        "%s made without its \"%s\" property: it refuses every call", G_OBJECT_TYPE_NAME (object), name);
  return value != NULL;
}
