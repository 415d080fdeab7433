// The progress and I/O error info bars: texts, buttons and responses.
#include "test-support.h"

namespace {

using namespace xebrant_testing;

struct Button {
  std::string label;
  int response;
  bool
  operator== (const Button &o) const
  {
    return label == o.label && response == o.response;
  }
};

std::ostream &
operator<< (std::ostream &out, const Button &b)
{
  return out << b.label << "=" << b.response;
}

gint
position_of (GtkWidget *child)
{
  gint position = 0;
  gtk_container_child_get (GTK_CONTAINER (gtk_widget_get_parent (child)), child, "position", &position, NULL);
  return position;
}

// The buttons of a bar in the order they were added, each with the
// response its click gives.
std::vector<Button>
buttons_of (GtkInfoBar *bar)
{
  std::vector<Button> out;
  GList *children = gtk_container_get_children (GTK_CONTAINER (gtk_info_bar_get_action_area (bar)));
  children = g_list_sort (children, [] (gconstpointer a, gconstpointer b) {
    return position_of (GTK_WIDGET (a)) - position_of (GTK_WIDGET (b));
  });
  for (GList *l = children; l; l = l->next)
    {
      int response = 0;
      gulong id = g_signal_connect (
          bar, "response", G_CALLBACK (+[] (GtkInfoBar *, int r, int *out) { *out = r; }), &response);
      gtk_button_clicked (GTK_BUTTON (l->data));
      g_signal_handler_disconnect (bar, id);
      out.push_back ({ gtk_button_get_label (GTK_BUTTON (l->data)), response });
    }
  g_list_free (children);
  return out;
}

// The markup of every label below a widget, in order.
void
collect_labels (GtkWidget *widget, std::vector<std::string> &out)
{
  if (GTK_IS_LABEL (widget))
    out.push_back (gtk_label_get_label (GTK_LABEL (widget)));
  else if (GTK_IS_CONTAINER (widget))
    {
      GList *children = gtk_container_get_children (GTK_CONTAINER (widget));
      // A grid lists its children last added first.
      if (GTK_IS_GRID (widget))
        children = g_list_reverse (children);
      for (GList *l = children; l; l = l->next)
        collect_labels (GTK_WIDGET (l->data), out);
      g_list_free (children);
    }
}

std::vector<std::string>
messages_of (GtkInfoBar *bar)
{
  std::vector<std::string> out;
  collect_labels (gtk_info_bar_get_content_area (bar), out);
  return out;
}

class InfoBarsTest : public Test {
protected:
  GtkSourceBuffer *buffer = nullptr;
  GtkSourceFile *source_file = nullptr;

  void
  SetUp () override
  {
    Test::SetUp ();
    buffer = gtk_source_buffer_new (NULL);
    source_file = gtk_source_file_new ();
  }
  void
  TearDown () override
  {
    g_clear_object (&source_file);
    g_clear_object (&buffer);
    Test::TearDown ();
  }

  // A loader that only names the location; it never loads anything.
  GtkSourceFileLoader *
  loader_for (GFile *location)
  {
    gtk_source_file_set_location (source_file, location);
    return gtk_source_file_loader_new (buffer, source_file);
  }

  LovaneIoErrorInfoBar *
  bar_for (GFile *location, GError *error)
  {
    GtkSourceFileLoader *loader = loader_for (location);
    LovaneIoErrorInfoBar *bar = _lovane_io_error_info_bar_new ();
    g_object_ref_sink (bar);
    _lovane_io_error_info_bar_set_loading_error (bar, loader, error);
    g_object_unref (loader);
    g_error_free (error);
    return bar;
  }
};

const std::vector<Button> cancel_retry
    = { { "_Cancel", GTK_RESPONSE_CANCEL }, { "_Retry", GTK_RESPONSE_OK } };
const std::vector<Button> cancel_only = { { "_Cancel", GTK_RESPONSE_CANCEL } };
const std::vector<Button> retry_cancel
    = { { "_Retry", GTK_RESPONSE_OK }, { "_Cancel", GTK_RESPONSE_CANCEL } };

TEST_F (InfoBarsTest, LoadingErrorMessagesAndButtons)
{
  GFile *local = g_file_new_for_path ("/data/missing.txt");
  GFile *remote = g_file_new_for_uri ("sftp://user@host.example:22/a.txt");
  struct Case {
    const char *what;
    GFile *location;
    GQuark domain;
    int code;
    std::string primary, secondary;
    std::vector<Button> buttons;
    GtkMessageType type;
  } cases[] = {
    { "not found", local, G_IO_ERROR, G_IO_ERROR_NOT_FOUND,
        "Could not find the file \xe2\x80\x9c/data/missing.txt\xe2\x80\x9d.",
        "Please check that you typed the location correctly and try again.", cancel_retry,
        GTK_MESSAGE_ERROR },
    { "permission", local, G_IO_ERROR, G_IO_ERROR_PERMISSION_DENIED,
        "Could not open the file \xe2\x80\x9c/data/missing.txt\xe2\x80\x9d.",
        "You do not have the permissions necessary to open the file.", cancel_retry, GTK_MESSAGE_ERROR },
    { "directory", local, G_IO_ERROR, G_IO_ERROR_IS_DIRECTORY,
        "\xe2\x80\x9c/data/missing.txt\xe2\x80\x9d is a directory.",
        "Please check that you typed the location correctly and try again.", cancel_only, GTK_MESSAGE_ERROR },
    { "detection", local, GTK_SOURCE_FILE_LOADER_ERROR,
        GTK_SOURCE_FILE_LOADER_ERROR_ENCODING_AUTO_DETECTION_FAILED,
        "Could not open the file \xe2\x80\x9c/data/missing.txt\xe2\x80\x9d.",
        "Unable to detect the character encoding.\nPlease check that you are "
        "not trying to open a binary file.\nSelect a character encoding from "
        "the menu and try again.",
        retry_cancel, GTK_MESSAGE_ERROR },
    { "fallback", local, GTK_SOURCE_FILE_LOADER_ERROR, GTK_SOURCE_FILE_LOADER_ERROR_CONVERSION_FALLBACK,
        "There was a problem opening the file "
        "\xe2\x80\x9c/data/missing.txt\xe2\x80\x9d.",
        "The file you opened has some invalid characters. If you continue "
        "editing this file you could corrupt it.\nYou can also choose another "
        "character encoding and try again.",
        { { "_Retry", GTK_RESPONSE_OK }, { "Edit Any_way", GTK_RESPONSE_YES },
            { "_Cancel", GTK_RESPONSE_CANCEL } },
        GTK_MESSAGE_WARNING },
    { "host", remote, G_IO_ERROR, G_IO_ERROR_HOST_NOT_FOUND,
        "Could not open the file \xe2\x80\x9csftp://user@host.example:22/"
        "a.txt\xe2\x80\x9d.",
        "Host \xe2\x80\x9chost.example\xe2\x80\x9d could not be found. Please "
        "check that your proxy settings are correct and try again.",
        cancel_retry, GTK_MESSAGE_ERROR },
    { "not supported", remote, G_IO_ERROR, G_IO_ERROR_NOT_SUPPORTED,
        "Could not open the file \xe2\x80\x9csftp://user@host.example:22/"
        "a.txt\xe2\x80\x9d.",
        "Unable to handle \xe2\x80\x9csftp:\xe2\x80\x9d locations.", cancel_only, GTK_MESSAGE_ERROR },
    { "other", local, G_IO_ERROR, G_IO_ERROR_NO_SPACE,
        "Could not open the file \xe2\x80\x9c/data/missing.txt\xe2\x80\x9d.", "Unexpected error: disk <full>",
        cancel_only, GTK_MESSAGE_ERROR },
  };
  for (const Case &c : cases)
    {
      const char *message = c.code == G_IO_ERROR_NO_SPACE && c.domain == G_IO_ERROR ? "disk <full>" : "x";
      LovaneIoErrorInfoBar *bar = bar_for (c.location, g_error_new_literal (c.domain, c.code, message));
      gchar *primary = g_markup_escape_text (c.primary.c_str (), -1);
      gchar *secondary = g_markup_escape_text (c.secondary.c_str (), -1);
      std::vector<std::string> expected
          = { std::string ("<b>") + primary + "</b>", std::string ("<small>") + secondary + "</small>" };
      g_free (primary);
      g_free (secondary);
      EXPECT_EQ (messages_of (GTK_INFO_BAR (bar)), expected) << c.what;
      EXPECT_EQ (buttons_of (GTK_INFO_BAR (bar)), c.buttons) << c.what;
      EXPECT_EQ (gtk_info_bar_get_message_type (GTK_INFO_BAR (bar)), c.type) << c.what;
      gtk_widget_destroy (GTK_WIDGET (bar));
      g_object_unref (bar);
    }
  g_object_unref (local);
  g_object_unref (remote);
}

TEST_F (InfoBarsTest, InvalidHostBytesAreReplaced)
{
  GFile *location = g_file_new_for_uri ("sftp://bad%FFhost/a.txt");
  LovaneIoErrorInfoBar *bar
      = bar_for (location, g_error_new_literal (G_IO_ERROR, G_IO_ERROR_HOST_NOT_FOUND, "x"));
  std::vector<std::string> messages = messages_of (GTK_INFO_BAR (bar));
  ASSERT_EQ (messages.size (), 2u);
  EXPECT_TRUE (g_utf8_validate (messages[1].c_str (), -1, NULL));
  gchar *uri = g_file_get_uri (location);
  gchar *host = _lovane_utils_uri_get_host (uri);
  gchar *shown = _lovane_utils_make_valid_utf8 (host ? host : "");
  EXPECT_NE (messages[1].find (shown), std::string::npos) << messages[1];
  g_free (shown);
  g_free (host);
  g_free (uri);
  gtk_widget_destroy (GTK_WIDGET (bar));
  g_object_unref (bar);
  g_object_unref (location);
  // The host part of URIs.
  struct Case {
    const char *uri;
    const char *host;
  } cases[] = {
    { "sftp://user@host.example:22/a", "host.example" },
    { "http://h/", "h" },
    { "dav://h", "h" },
    { "file:///tmp/a", nullptr },
    { "1abc://h/", nullptr },
    { "x", nullptr },
  };
  for (const Case &c : cases)
    {
      gchar *h = _lovane_utils_uri_get_host (c.uri);
      EXPECT_STREQ (h, c.host) << c.uri;
      g_free (h);
    }
  gchar *fixed = _lovane_utils_make_valid_utf8 ("bad\xffhost");
  EXPECT_STREQ (fixed, "bad\xef\xbf\xbdhost");
  g_free (fixed);
}

TEST_F (InfoBarsTest, ErrorOfAnotherDomainIsRefused)
{
  GFile *location = g_file_new_for_path ("/x");
  LovaneIoErrorInfoBar *bar
      = bar_for (location, g_error_new_literal (g_quark_from_static_string ("other"), 1, "x"));
  EXPECT_TRUE (logged ("error->domain == GTK_SOURCE_FILE_LOADER_ERROR"));
  EXPECT_TRUE (messages_of (GTK_INFO_BAR (bar)).empty ());
  EXPECT_TRUE (buttons_of (GTK_INFO_BAR (bar)).empty ());
  gtk_widget_destroy (GTK_WIDGET (bar));
  g_object_unref (bar);
  g_object_unref (location);
}

TEST_F (InfoBarsTest, ProgressBar)
{
  LovaneProgressInfoBar *bar = _lovane_progress_info_bar_new ("<b>Loading</b> a.txt", TRUE);
  g_object_ref_sink (bar);
  EXPECT_EQ (messages_of (GTK_INFO_BAR (bar)), std::vector<std::string> ({ "<b>Loading</b> a.txt" }));
  EXPECT_EQ (buttons_of (GTK_INFO_BAR (bar)), std::vector<Button> ({ { "_Cancel", GTK_RESPONSE_CANCEL } }));
  _lovane_progress_info_bar_set_text (bar, "<plain>");
  EXPECT_STREQ (gtk_label_get_text (bar->label), "<plain>");
  _lovane_progress_info_bar_set_fraction (bar, 0.25);
  EXPECT_DOUBLE_EQ (gtk_progress_bar_get_fraction (bar->progress_bar), 0.25);
  _lovane_progress_info_bar_pulse (bar);
  EXPECT_TRUE (gtk_widget_get_visible (GTK_WIDGET (bar->progress_bar)));
  gtk_widget_destroy (GTK_WIDGET (bar));
  g_object_unref (bar);

  LovaneProgressInfoBar *quiet = _lovane_progress_info_bar_new ("x", FALSE);
  g_object_ref_sink (quiet);
  EXPECT_TRUE (buttons_of (GTK_INFO_BAR (quiet)).empty ());
  gtk_widget_destroy (GTK_WIDGET (quiet));
  g_object_unref (quiet);
  // The default has the button.
  GtkInfoBar *plain = GTK_INFO_BAR (g_object_new (LOVANE_TYPE_PROGRESS_INFO_BAR, NULL));
  g_object_ref_sink (plain);
  EXPECT_EQ (buttons_of (plain), std::vector<Button> ({ { "_Cancel", GTK_RESPONSE_CANCEL } }));
  gtk_widget_destroy (GTK_WIDGET (plain));
  g_object_unref (plain);
  EXPECT_EQ (_lovane_progress_info_bar_new (NULL, FALSE), nullptr);
  EXPECT_TRUE (logged ("markup != NULL"));
}

} // namespace
