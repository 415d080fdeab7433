// Small helpers shared by the buffer, the file and the info bars.
#include "lovane-private.h"

#include <cstring>

// Turns file names, locations and URIs into strings fit for display or comparison, and manages
// pointers that reset themselves when their object goes away. The string helpers return newly
// allocated memory that the caller frees, or NULL when a precondition fails; the host helper also
// returns NULL when there is no host. The two weak pointer helpers form a pair: a slot must be
// cleared before it is set again.
gchar *
_lovane_utils_replace_home_dir_with_tilde (const gchar *filename)
{
  g_return_val_if_fail (filename != NULL, NULL);
  const gchar *home = g_get_home_dir ();
  if (!home)
    return g_strdup (filename);
  // The comparison is made in UTF-8, so the home directory is converted first; if that fails, the
  // name is returned unshortened.
  gchar *utf8_home = g_filename_to_utf8 (home, -1, NULL, NULL, NULL);
  if (!utf8_home)
    return g_strdup (filename);
  gchar *result;
  gsize n = strlen (utf8_home);
  // An exact match becomes "~". A longer name must have "/" right after the prefix, so with home
  // "/home/al" the name "/home/al/docs" gives "~/docs" while "/home/alx" is kept.
  if (strcmp (filename, utf8_home) == 0)
    result = g_strdup ("~");
  else if (n > 0 && strncmp (filename, utf8_home, n) == 0 && filename[n] == '/')
    result = g_strdup_printf ("~/%s", filename + n + 1);
  else
    result = g_strdup (filename);
  g_free (utf8_home);
  return result;
}

gchar *
_lovane_utils_get_fallback_basename_for_display (GFile *location)
{
  g_return_val_if_fail (G_IS_FILE (location), NULL);
  gchar *name;
  if (g_file_has_uri_scheme (location, "file"))
    name = g_file_get_path (location);
  else
    {
      GFile *parent = g_file_get_parent (location);
      name = g_file_get_parse_name (location);
      if (parent)
        g_object_unref (parent);
    }
  // A file location may still lack a local path; the parse name then stands in for it.
  if (!name)
    name = g_file_get_parse_name (location);
  gchar *basename = g_filename_display_basename (name);
  g_free (name);
  return basename;
}

// Replaces each byte that cannot be decoded with U+FFFD and keeps the rest: "a", a stray 0xFF and
// "b" become "a", U+FFFD, "b".
gchar *
_lovane_utils_make_valid_utf8 (const gchar *name)
{
  g_return_val_if_fail (name != NULL, NULL);
  GString *string = g_string_new (NULL);
  const gchar *remainder = name;
  gsize remaining = strlen (name);
  const gchar *invalid;
  while (remaining > 0)
    {
      if (g_utf8_validate (remainder, remaining, &invalid))
        break;
      gsize valid = invalid - remainder;
      g_string_append_len (string, remainder, valid);
      g_string_append (string, "\357\277\275");
      // Skipping exactly one byte past the valid part guarantees progress and lets decoding resume
      // at the next byte.
      remaining -= valid + 1;
      remainder = invalid + 1;
    }
  // Appends the valid tail, or nothing if the last byte was a bad one.
  g_string_append_len (string, remainder, remaining);
  return g_string_free (string, FALSE);
}

// The host part of a URI: the authority after "scheme://", without a user
// part and without a port.  None when the URI has no such form.
gchar *
_lovane_utils_uri_get_host (const gchar *uri)
{
  g_return_val_if_fail (uri != NULL, NULL);
  const gchar *p = uri;
  if (!g_ascii_isalpha (*p))
    return NULL;
  while (g_ascii_isalnum (*p) || *p == '+' || *p == '-' || *p == '.')
    p++;
  if (*p != ':' || p[1] != '/' || p[2] != '/')
    return NULL;
  p += 3;
  const gchar *end = strchr (p, '/');
  if (!end)
    end = p + strlen (p);
  const gchar *at = (const gchar *) memchr (p, '@', end - p);
  if (at)
    p = at + 1;
  const gchar *colon = (const gchar *) memchr (p, ':', end - p);
  if (colon)
    end = colon;
  if (end == p)
    return NULL;
  return g_strndup (p, end - p);
}

void
_lovane_utils_set_weak (GObject **slot, gpointer object)
{
  // Overwriting a filled slot would leave the old object's weak pointer registered.
  g_assert (*slot == NULL);
  *slot = G_OBJECT (object);
  // GObject sets the slot to NULL when the object is disposed of. No reference is taken, and the
  // slot's memory must stay valid while registered.
  if (object)
    g_object_add_weak_pointer (G_OBJECT (object), (gpointer *) slot);
}

void
_lovane_utils_clear_weak (GObject **slot)
{
  if (*slot)
    {
      // Unregistering keeps the object from writing to the slot later, when its memory may be
      // gone.
      g_object_remove_weak_pointer (*slot, (gpointer *) slot);
      *slot = NULL;
    }
}
