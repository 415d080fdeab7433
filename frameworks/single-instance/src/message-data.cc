// Message data carried from one instance to the other.
#include <xeferrin/lorvel.h>

#include <cstring>

// Registering copy and free lets GLib duplicate and release messages held in a GValue. The
// functions below keep one invariant: data is either NULL with length 0, or a buffer with a NUL
// byte just after its length bytes.
G_DEFINE_BOXED_TYPE (
    LorvelMessageData, lorvel_message_data, lorvel_message_data_copy, lorvel_message_data_free)

LorvelMessageData *
lorvel_message_data_new (void)
{
  // Zeroed memory is a valid empty message: no data, no startup id, no screen, workspace 0.
  return g_new0 (LorvelMessageData, 1);
}

LorvelMessageData *
lorvel_message_data_copy (const LorvelMessageData *message_data)
{
  g_return_val_if_fail (message_data != NULL, NULL);
  LorvelMessageData *copy = g_new0 (LorvelMessageData, 1);
  // One byte more than the length is copied to take the terminating NUL along. The null test keeps
  // absent data absent instead of turning it into an empty buffer.
  if (message_data->data)
    copy->data = static_cast<guchar *> (
        g_memdup2 (message_data->data, static_cast<gsize> (message_data->length) + 1));
  copy->length = message_data->length;
  // The screen is a borrowed pointer: both messages share it, and lorvel_message_data_free does
  // not release it.
  copy->screen = message_data->screen;
  copy->startup_id = g_strdup (message_data->startup_id);
  copy->workspace = message_data->workspace;
  return copy;
}

void
lorvel_message_data_free (LorvelMessageData *message_data)
{
  g_return_if_fail (message_data != NULL);
  g_free (message_data->data);
  g_free (message_data->startup_id);
  g_free (message_data);
}

// Replaces the data with a private, NUL-terminated copy. Without data the length selects the
// state: 0 stores an empty string, a negative value stores NULL, and a positive one is rejected
// with the message unchanged.
void
lorvel_message_data_set (LorvelMessageData *message_data, const guchar *data, gint length)
{
  g_return_if_fail (message_data != NULL);
  if (!data)
    {
      g_return_if_fail (length <= 0);
      g_free (message_data->data);
      message_data->data = length == 0 ? reinterpret_cast<guchar *> (g_strdup ("")) : NULL;
      message_data->length = 0;
      return;
    }
  g_return_if_fail (length >= 0);
  guchar *copy = static_cast<guchar *> (g_malloc (static_cast<gsize> (length) + 1));
  memcpy (copy, data, static_cast<gsize> (length));
  copy[length] = '\0';
  // The old buffer is freed only after the copy is made, so the new data may come from the
  // message's own buffer.
  g_free (message_data->data);
  message_data->data = copy;
  message_data->length = length;
}

const guchar *
lorvel_message_data_get (const LorvelMessageData *message_data, gint *length)
{
  g_return_val_if_fail (message_data != NULL, NULL);
  if (length)
    *length = message_data->length;
  return message_data->data;
}

gboolean
lorvel_message_data_set_text (LorvelMessageData *message_data, const gchar *str, gssize length)
{
  g_return_val_if_fail (message_data != NULL, FALSE);
  g_return_val_if_fail (str != NULL, FALSE);
  // A negative length means that the string is NUL-terminated.
  if (length < 0)
    length = static_cast<gssize> (strlen (str));
  // Validation comes before the store, so a refused text leaves the earlier data in place. With an
  // explicit length, a NUL byte inside the range is refused as well.
  if (!g_utf8_validate (str, length, NULL))
    {
      // Text that is not UTF-8 cannot be re-encoded from UTF-8.
      const char *charset = NULL;
      g_get_charset (&charset);
      g_warning ("Error converting from %s to %s: %s", "UTF-8", charset ? charset : "ASCII",
          "Invalid byte sequence in conversion input");
      return FALSE;
    }
  lorvel_message_data_set (message_data, reinterpret_cast<const guchar *> (str), static_cast<gint> (length));
  return TRUE;
}

// Returns a new string in UTF-8 with line ends reduced to "\n", or NULL when there is no data, the
// data is empty or the conversion fails. The stored bytes are not changed. The caller frees the
// result.
gchar *
lorvel_message_data_get_text (const LorvelMessageData *message_data)
{
  g_return_val_if_fail (message_data != NULL, NULL);
  if (message_data->length == 0 || !message_data->data)
    return NULL;
  const char *data = reinterpret_cast<const char *> (message_data->data);
  char *utf8;
  // The data may be raw bytes, such as a file name, so UTF-8 is tested rather than assumed.
  if (g_utf8_validate (data, message_data->length, NULL))
    utf8 = g_strndup (data, static_cast<gsize> (message_data->length));
  else
    {
      const char *charset = NULL;
      // g_get_charset returns TRUE when the locale is UTF-8. The bytes have just failed as UTF-8,
      // so Latin-1 is taken instead: byte E9 then becomes "é".
      if (g_get_charset (&charset) || !charset)
        charset = "ISO-8859-1";
      GError *error = NULL;
      utf8 = g_convert_with_fallback (data, message_data->length, "UTF-8", charset, NULL, NULL, NULL, &error);
      if (!utf8)
        {
          g_warning ("Error converting from %s to %s: %s", charset, "UTF-8", error->message);
          g_error_free (error);
          return NULL;
        }
    }
  GString *out = g_string_sized_new (strlen (utf8));
  for (const char *p = utf8; *p; p++)
    {
      // Both "\r\n" and a lone "\r" become one "\n", the former by skipping its second byte:
      // "a\r\nb\rc" gives "a\nb\nc". Bytewise scanning is fine because UTF-8 never uses these
      // values inside a longer character.
      if (*p == '\r')
        {
          g_string_append_c (out, '\n');
          if (p[1] == '\n')
            p++;
        }
      else
        g_string_append_c (out, *p);
    }
  g_free (utf8);
  // FALSE frees only the GString wrapper and hands its buffer to the caller.
  return g_string_free (out, FALSE);
}

gboolean
lorvel_message_data_set_uris (LorvelMessageData *message_data, gchar **uris)
{
  g_return_val_if_fail (message_data != NULL, FALSE);
  g_return_val_if_fail (uris != NULL, FALSE);
  GString *list = g_string_new (NULL);
  for (gchar **u = uris; *u; u++)
    {
      g_string_append (list, *u);
      g_string_append (list, "\r\n");
    }
  gsize written = 0;
  // The conversion doubles as a check: a URI with a character outside ASCII makes it fail, and the
  // function returns before the message is touched. Such characters have to be percent-escaped
  // beforehand.
  gchar *ascii
      = g_convert (list->str, static_cast<gssize> (list->len), "ASCII", "UTF-8", NULL, &written, NULL);
  g_string_free (list, TRUE);
  if (!ascii)
    return FALSE;
  lorvel_message_data_set (message_data, reinterpret_cast<guchar *> (ascii), static_cast<gint> (written));
  g_free (ascii);
  return TRUE;
}

// Goes through the text getter, so an empty stored list comes back as NULL, not as an empty array.
// The caller frees the array with g_strfreev.
gchar **
lorvel_message_data_get_uris (const LorvelMessageData *message_data)
{
  g_return_val_if_fail (message_data != NULL, NULL);
  gchar *text = lorvel_message_data_get_text (message_data);
  if (!text)
    return NULL;
  gchar **uris = g_uri_list_extract_uris (text);
  g_free (text);
  return uris;
}

// Stores the bytes as they are, without an encoding check, since file names need not be UTF-8. The
// D-Bus back-end checks later, when sending.
void
lorvel_message_data_set_filename (LorvelMessageData *message_data, const gchar *filename)
{
  g_return_if_fail (message_data != NULL);
  g_return_if_fail (filename != NULL);
  lorvel_message_data_set (
      message_data, reinterpret_cast<const guchar *> (filename), static_cast<gint> (strlen (filename)));
}

gchar *
lorvel_message_data_get_filename (const LorvelMessageData *message_data)
{
  g_return_val_if_fail (message_data != NULL, NULL);
  if (!message_data->data)
    return NULL;
  // No conversion or line-end change happens here, unlike in the text getter, so the name comes
  // back byte for byte.
  return g_strndup (
      reinterpret_cast<const char *> (message_data->data), static_cast<gsize> (message_data->length));
}

GdkScreen *
lorvel_message_data_get_screen (const LorvelMessageData *message_data)
{
  g_return_val_if_fail (message_data != NULL, NULL);
  return message_data->screen;
}

const gchar *
lorvel_message_data_get_startup_id (const LorvelMessageData *message_data)
{
  g_return_val_if_fail (message_data != NULL, NULL);
  return message_data->startup_id;
}

guint
lorvel_message_data_get_workspace (const LorvelMessageData *message_data)
{
  g_return_val_if_fail (message_data != NULL, 0);
  return message_data->workspace;
}
