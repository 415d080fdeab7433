// Reads the text of real GTK windows and controls; run under a private X
// display (xvfb-run) by the test suite.
#include <gtk/gtk.h>

#include <cstdio>
#include <string>

#include "Dialogs.h"
#include "Strings.h"

using namespace jamorin;

namespace {

int failures = 0;

void Expect(const char *what, GtkWidget *widget, const std::string &expected) {
  std::string got = WideToUtf8(ReadWindowText(widget));
  if (got != expected) {
    std::fprintf(stderr, "%s: got \"%s\", expected \"%s\"\n", what, got.c_str(), expected.c_str());
    failures++;
  }
}

} // namespace

int main() {
  if (!gtk_init_check(nullptr, nullptr)) {
    std::fprintf(stderr, "no display\n");
    return 1;
  }
  GtkWidget *window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "Setup \xd0\x9d");
  GtkWidget *box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  GtkWidget *label = gtk_label_new("Extract to:");
  GtkWidget *entry = gtk_entry_new();
  gtk_entry_set_text(GTK_ENTRY(entry), "/tmp/a b");
  GtkWidget *button = gtk_button_new_with_label("Install");
  GtkWidget *separator = gtk_separator_new(GTK_ORIENTATION_HORIZONTAL);
  gtk_container_add(GTK_CONTAINER(box), label);
  gtk_container_add(GTK_CONTAINER(box), entry);
  gtk_container_add(GTK_CONTAINER(box), button);
  gtk_container_add(GTK_CONTAINER(box), separator);
  gtk_container_add(GTK_CONTAINER(window), box);
  gtk_widget_show_all(window);

  Expect("window", window, "Setup \xd0\x9d");
  Expect("label", label, "Extract to:");
  Expect("entry", entry, "/tmp/a b");
  Expect("button", button, "Install");
  // A control without text of its own, and something that is no widget.
  Expect("separator", separator, "");
  Expect("null", nullptr, "");
  GObject *not_a_widget = G_OBJECT(g_object_new(G_TYPE_OBJECT, nullptr));
  Expect("object", reinterpret_cast<GtkWidget *>(not_a_widget), "");
  g_object_unref(not_a_widget);
  gtk_widget_destroy(window);
  return failures == 0 ? 0 : 1;
}
