// An info bar whose buttons stack one above the other.
#include "lovane-private.h"

G_DEFINE_TYPE (LovaneInfoBar, lovane_info_bar, GTK_TYPE_INFO_BAR)

static void
lovane_info_bar_class_init (LovaneInfoBarClass *klass)
{
  (void) klass;
}

// The action area holds the buttons, so its orientation decides how they stack. The type is
// checked first because GTK returns it as a plain widget; if it is not orientable, the bar keeps
// its layout and a warning is logged.
static void
lovane_info_bar_init (LovaneInfoBar *info_bar)
{
  GtkWidget *action_area = gtk_info_bar_get_action_area (GTK_INFO_BAR (info_bar));
  if (GTK_IS_ORIENTABLE (action_area))
    gtk_orientable_set_orientation (GTK_ORIENTABLE (action_area), GTK_ORIENTATION_VERTICAL);
  else
    g_warning ("Failed to set vertical orientation to the GtkInfoBar action "
               "area.");
}

LovaneInfoBar *
lovane_info_bar_new (void)
{
  return LOVANE_INFO_BAR (g_object_new (LOVANE_TYPE_INFO_BAR, NULL));
}

GtkLabel *
lovane_info_bar_create_label (void)
{
  GtkLabel *label = GTK_LABEL (gtk_label_new (NULL));
  gtk_widget_set_halign (GTK_WIDGET (label), GTK_ALIGN_START);
  gtk_label_set_line_wrap (label, TRUE);
  // Breaks inside a word when it does not fit on a line, as a long path may not.
  gtk_label_set_line_wrap_mode (label, PANGO_WRAP_WORD_CHAR);
  gtk_label_set_selectable (label, TRUE);
  return label;
}
