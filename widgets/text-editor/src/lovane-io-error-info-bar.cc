// An info bar that explains why a file could not be opened and offers the
// buttons the error allows.
#include "lovane-private.h"

struct _LovaneIoErrorInfoBarPrivate {
  // Borrowed: the content area holds the reference once init has added the grid.
  GtkGrid *vbox;
};

G_DEFINE_TYPE_WITH_PRIVATE (LovaneIoErrorInfoBar, _lovane_io_error_info_bar, LOVANE_TYPE_INFO_BAR)

namespace {

// Chosen along with the message text, then used to pick the buttons and the message type.
enum Kind {
  KIND_PLAIN,
  KIND_CONVERSION,
  KIND_CONVERSION_EDIT_ANYWAY
};

// The format must hold exactly one %s and may contain markup, since only the text is escaped. A
// file named "a&b" thus becomes "a&amp;b" and is shown as typed instead of breaking the markup.
void
add_message (LovaneIoErrorInfoBar *info_bar, const gchar *format, const gchar *text)
{
  gchar *escaped = g_markup_escape_text (text, -1);
  gchar *markup = g_strdup_printf (format, escaped);
  GtkLabel *label = lovane_info_bar_create_label ();
  gtk_label_set_markup (label, markup);
  gtk_container_add (GTK_CONTAINER (info_bar->priv->vbox), GTK_WIDGET (label));
  gtk_widget_show (GTK_WIDGET (label));
  g_free (markup);
  g_free (escaped);
}

// Error codes are only unique within their domain, so the domain is checked before the code is
// compared.
gboolean
retry_allowed (const GError *error)
{
  if (error->domain != G_IO_ERROR)
    return FALSE;
  switch (error->code)
    {
    case G_IO_ERROR_NOT_FOUND:
    case G_IO_ERROR_NOT_MOUNTABLE_FILE:
    case G_IO_ERROR_PERMISSION_DENIED:
    case G_IO_ERROR_NOT_MOUNTED:
    case G_IO_ERROR_TIMED_OUT:
    case G_IO_ERROR_BUSY:
    case G_IO_ERROR_HOST_NOT_FOUND:
      return TRUE;
    default:
      return FALSE;
    }
}

} // namespace

static void
_lovane_io_error_info_bar_class_init (LovaneIoErrorInfoBarClass *klass)
{
  (void) klass;
}

static void
_lovane_io_error_info_bar_init (LovaneIoErrorInfoBar *info_bar)
{
  info_bar->priv = static_cast<LovaneIoErrorInfoBarPrivate *> (
      _lovane_io_error_info_bar_get_instance_private (info_bar));
  // The grid must exist before any message is added, as add_message() puts its labels straight
  // into it. The vertical orientation makes each new label go below the last one.
  info_bar->priv->vbox = GTK_GRID (gtk_grid_new ());
  gtk_orientable_set_orientation (GTK_ORIENTABLE (info_bar->priv->vbox), GTK_ORIENTATION_VERTICAL);
  GtkWidget *content = gtk_info_bar_get_content_area (GTK_INFO_BAR (info_bar));
  gtk_container_add (GTK_CONTAINER (content), GTK_WIDGET (info_bar->priv->vbox));
  gtk_widget_show (GTK_WIDGET (info_bar->priv->vbox));
}

LovaneIoErrorInfoBar *
_lovane_io_error_info_bar_new (void)
{
  return LOVANE_IO_ERROR_INFO_BAR (g_object_new (LOVANE_TYPE_IO_ERROR_INFO_BAR, NULL));
}

// Picks the texts and the kind in one chain of tests, then fills the bar. Labels and buttons are
// added to whatever the bar already holds, so a bar is meant to be given one error.
void
_lovane_io_error_info_bar_set_loading_error (
    LovaneIoErrorInfoBar *info_bar, GtkSourceFileLoader *loader, const GError *error)
{
  g_return_if_fail (LOVANE_IS_IO_ERROR_INFO_BAR (info_bar));
  g_return_if_fail (GTK_SOURCE_IS_FILE_LOADER (loader));
  g_return_if_fail (error != NULL);
  // Conversion errors are accepted, but no branch below tests for them, so they end in the last
  // one, which shows the error's own message.
  g_return_if_fail (error->domain == GTK_SOURCE_FILE_LOADER_ERROR || error->domain == G_IO_ERROR
                    || error->domain == G_CONVERT_ERROR);

  GFile *location = gtk_source_file_loader_get_location (loader);
  const GtkSourceEncoding *encoding = gtk_source_file_loader_get_encoding (loader);
  // A loader that reads from a stream may have no location, so the name falls back to a fixed
  // word. Both cases yield a new string, which is freed at the end.
  gchar *name = location ? g_file_get_parse_name (location) : g_strdup ("stdin");
  gboolean io = error->domain == G_IO_ERROR;
  gboolean loader_error = error->domain == GTK_SOURCE_FILE_LOADER_ERROR;
  // Stays NULL in the branches that have no headline of their own; the common one is filled in
  // after the chain. The secondary text is set by each branch.
  gchar *primary = NULL;
  gchar *secondary = NULL;
  Kind kind = KIND_PLAIN;
  const gchar *check_location = _ ("Please check that you typed the location correctly and try "
                                   "again.");

  if (io && error->code == G_IO_ERROR_TOO_MANY_LINKS)
    secondary = g_strdup (_ ("The number of followed links is limited and the actual file "
                             "could not be found within this limit."));
  else if (io && error->code == G_IO_ERROR_PERMISSION_DENIED)
    secondary = g_strdup (_ ("You do not have the permissions necessary to open the file."));
  else if ((io && error->code == G_IO_ERROR_INVALID_DATA && !encoding)
           || (loader_error && error->code == GTK_SOURCE_FILE_LOADER_ERROR_ENCODING_AUTO_DETECTION_FAILED))
    {
      secondary = g_strdup (_ ("Unable to detect the character encoding.\nPlease check that "
                               "you are not trying to open a binary file.\nSelect a character "
                               "encoding from the menu and try again."));
      kind = KIND_CONVERSION;
    }
  else if (loader_error && error->code == GTK_SOURCE_FILE_LOADER_ERROR_CONVERSION_FALLBACK)
    {
      // This is the one case that offers to edit the text as it is, and it is shown as a warning
      // rather than an error.
      primary = g_strdup_printf (_ ("There was a problem opening the file “%s”."), name);
      secondary = g_strdup (_ ("The file you opened has some invalid characters. If you "
                               "continue editing this file you could corrupt it.\nYou can also "
                               "choose another character encoding and try again."));
      kind = KIND_CONVERSION_EDIT_ANYWAY;
    }
  else if (io && error->code == G_IO_ERROR_INVALID_DATA && encoding)
    {
      // Invalid data with a known encoding lands here; without one, an earlier branch has already
      // taken it. The encoding is therefore not NULL and can be named in the message.
      gchar *encoding_name = gtk_source_encoding_to_string (encoding);
      primary = g_strdup_printf (_ ("Could not open the file “%s” using the “%s” character "
                                    "encoding."),
          name, encoding_name);
      g_free (encoding_name);
      secondary = g_strdup (_ ("Please check that you are not trying to open a binary "
                               "file.\nSelect a different character encoding from the menu and "
                               "try again."));
      kind = KIND_CONVERSION;
    }
  else if (io && (error->code == G_IO_ERROR_NOT_FOUND || error->code == G_IO_ERROR_NOT_DIRECTORY))
    {
      primary = g_strdup_printf (_ ("Could not find the file “%s”."), name);
      secondary = g_strdup (check_location);
    }
  else if (io && error->code == G_IO_ERROR_NOT_SUPPORTED && location)
    {
      // The branch condition guarantees a location. Without one, a "not supported" error is
      // reported by the last branch instead.
      gchar *scheme = g_file_get_uri_scheme (location);
      secondary = g_strdup_printf (_ ("Unable to handle “%s:” locations."), scheme ? scheme : "");
      g_free (scheme);
    }
  else if (io && (error->code == G_IO_ERROR_NOT_MOUNTABLE_FILE || error->code == G_IO_ERROR_NOT_MOUNTED))
    secondary = g_strdup (_ ("The location of the file cannot be accessed."));
  else if (io && error->code == G_IO_ERROR_IS_DIRECTORY)
    {
      primary = g_strdup_printf (_ ("“%s” is a directory."), name);
      secondary = g_strdup (check_location);
    }
  else if (io && error->code == G_IO_ERROR_INVALID_FILENAME)
    {
      primary = g_strdup_printf (_ ("“%s” is not a valid location."), name);
      secondary = g_strdup (check_location);
    }
  else if (io && error->code == G_IO_ERROR_HOST_NOT_FOUND)
    {
      // Stays NULL when there is no location or its URI has no host, which selects the message
      // about an invalid hostname. The host is made valid UTF-8 because it ends up in a label, and
      // GTK labels accept nothing else.
      gchar *host = NULL;
      if (location)
        {
          gchar *uri = g_file_get_uri (location);
          gchar *raw = _lovane_utils_uri_get_host (uri);
          if (raw)
            host = _lovane_utils_make_valid_utf8 (raw);
          g_free (raw);
          g_free (uri);
        }
      if (host)
        secondary = g_strdup_printf (_ ("Host “%s” could not be found. Please check that your proxy "
                                        "settings are correct and try again."),
            host);
      else
        secondary = g_strdup (_ ("Hostname was invalid. Please check that you typed the "
                                 "location correctly and try again."));
      g_free (host);
    }
  else if (io && error->code == G_IO_ERROR_NOT_REGULAR_FILE)
    secondary = g_strdup_printf (_ ("“%s” is not a regular file."), name);
  else if (io && error->code == G_IO_ERROR_TIMED_OUT)
    secondary = g_strdup (_ ("Connection timed out. Please try again."));
  else
    secondary = g_strdup_printf (_ ("Unexpected error: %s"), error->message);

  // Used for permission, time-out and unexpected errors, among others.
  if (!primary)
    primary = g_strdup_printf (_ ("Could not open the file “%s”."), name);

  GtkInfoBar *bar = GTK_INFO_BAR (info_bar);
  // Conversion problems can be retried with another encoding, so Retry comes first here and does
  // not depend on the error code. The caller tells the buttons apart by response: OK for Retry,
  // YES for Edit Anyway and CANCEL for Cancel.
  if (kind != KIND_PLAIN)
    {
      gtk_info_bar_add_button (bar, _ ("_Retry"), GTK_RESPONSE_OK);
      if (kind == KIND_CONVERSION_EDIT_ANYWAY)
        {
          gtk_info_bar_add_button (bar, _ ("Edit Any_way"), GTK_RESPONSE_YES);
          gtk_info_bar_set_message_type (bar, GTK_MESSAGE_WARNING);
        }
      else
        gtk_info_bar_set_message_type (bar, GTK_MESSAGE_ERROR);
      gtk_info_bar_add_button (bar, _ ("_Cancel"), GTK_RESPONSE_CANCEL);
    }
  else
    {
      gtk_info_bar_set_message_type (bar, GTK_MESSAGE_ERROR);
      gtk_info_bar_add_button (bar, _ ("_Cancel"), GTK_RESPONSE_CANCEL);
      // A missing file gets Retry, while a path that runs through something other than a directory
      // does not, although both show the same text.
      if (retry_allowed (error))
        gtk_info_bar_add_button (bar, _ ("_Retry"), GTK_RESPONSE_OK);
    }
  // The headline is added first so that it stands above the explanation.
  add_message (info_bar, "<b>%s</b>", primary);
  add_message (info_bar, "<small>%s</small>", secondary);
  // The labels keep their own copies, so the strings can go now.
  g_free (primary);
  g_free (secondary);
  g_free (name);
}
