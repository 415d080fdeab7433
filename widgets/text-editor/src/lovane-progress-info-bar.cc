// An info bar with a message and a progress bar for a running load or save.
#include "lovane-private.h"

// Shows a message label above a progress bar in the content area of an info bar, with an optional
// Cancel button. GObject runs the instance init first, which builds the widgets, then stores the
// construct-only property, then calls constructed, which reads the stored flag to decide on the
// button. The later setters act on the label and progress bar that init left in the instance.
// Setting a fraction and pulsing are two display modes of the same progress bar, and the latest
// call wins.
enum {
  PROP_0,
  PROP_HAS_CANCEL_BUTTON
};

G_DEFINE_TYPE (LovaneProgressInfoBar, _lovane_progress_info_bar, LOVANE_TYPE_INFO_BAR)

static void
_lovane_progress_info_bar_set_property (
    GObject *object, guint prop_id, const GValue *value, GParamSpec *pspec)
{
  switch (prop_id)
    {
    case PROP_HAS_CANCEL_BUTTON:
      // Just records the choice; the button itself has to wait for constructed.
      LOVANE_PROGRESS_INFO_BAR (object)->has_cancel_button = g_value_get_boolean (value);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, prop_id, pspec);
    }
}

// The button is added once construction is over, so that the property's
// default also gives one.
static void
_lovane_progress_info_bar_constructed (GObject *object)
{
  // Chaining up first lets the parent classes finish their own construction before a button is
  // added.
  G_OBJECT_CLASS (_lovane_progress_info_bar_parent_class)->constructed (object);
  if (LOVANE_PROGRESS_INFO_BAR (object)->has_cancel_button)
    gtk_info_bar_add_button (GTK_INFO_BAR (object), _ ("_Cancel"), GTK_RESPONSE_CANCEL);
}

static void
_lovane_progress_info_bar_class_init (LovaneProgressInfoBarClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->constructed = _lovane_progress_info_bar_constructed;
  object_class->set_property = _lovane_progress_info_bar_set_property;
  // Construct-only fixes the choice for the life of the bar, and with no readable flag no getter
  // is needed.
  g_object_class_install_property (object_class, PROP_HAS_CANCEL_BUTTON,
      g_param_spec_boolean ("has-cancel-button", "Has Cancel Button", "Whether the bar has a Cancel button",
          TRUE, (GParamFlags) (G_PARAM_WRITABLE | G_PARAM_CONSTRUCT_ONLY | G_PARAM_STATIC_STRINGS)));
}

static void
_lovane_progress_info_bar_init (LovaneProgressInfoBar *info_bar)
{
  // Construction overwrites this with the property's value, which is TRUE as well unless the
  // creator passes something else.
  info_bar->has_cancel_button = TRUE;
  GtkGrid *grid = GTK_GRID (gtk_grid_new ());
  gtk_orientable_set_orientation (GTK_ORIENTABLE (grid), GTK_ORIENTATION_VERTICAL);
  gtk_grid_set_row_spacing (grid, 6);
  // Neither field takes a reference of its own; the grid keeps both widgets alive once they are
  // added to it.
  info_bar->label = lovane_info_bar_create_label ();
  info_bar->progress_bar = GTK_PROGRESS_BAR (gtk_progress_bar_new ());
  gtk_widget_set_hexpand (GTK_WIDGET (info_bar->progress_bar), TRUE);
  gtk_container_add (GTK_CONTAINER (grid), GTK_WIDGET (info_bar->label));
  gtk_container_add (GTK_CONTAINER (grid), GTK_WIDGET (info_bar->progress_bar));
  GtkWidget *content = gtk_info_bar_get_content_area (GTK_INFO_BAR (info_bar));
  gtk_container_add (GTK_CONTAINER (content), GTK_WIDGET (grid));
  // GTK 3 widgets start hidden, so the grid and its children are shown here; this call does not
  // show the bar itself.
  gtk_widget_show_all (GTK_WIDGET (grid));
}

LovaneProgressInfoBar *
_lovane_progress_info_bar_new (const gchar *markup, gboolean has_cancel_button)
{
  g_return_val_if_fail (markup != NULL, NULL);
  LovaneProgressInfoBar *info_bar = LOVANE_PROGRESS_INFO_BAR (
      g_object_new (LOVANE_TYPE_PROGRESS_INFO_BAR, "has-cancel-button", has_cancel_button, NULL));
  _lovane_progress_info_bar_set_markup (info_bar, markup);
  return info_bar;
}

// The string is parsed as Pango markup, so literal text holding "&" or "<" must be escaped first
// or go through the plain text setter.
void
_lovane_progress_info_bar_set_markup (LovaneProgressInfoBar *info_bar, const gchar *markup)
{
  g_return_if_fail (LOVANE_IS_PROGRESS_INFO_BAR (info_bar));
  g_return_if_fail (markup != NULL);
  gtk_label_set_markup (info_bar->label, markup);
}

// Nothing is parsed here: "a < b" appears exactly so.
void
_lovane_progress_info_bar_set_text (LovaneProgressInfoBar *info_bar, const gchar *text)
{
  g_return_if_fail (LOVANE_IS_PROGRESS_INFO_BAR (info_bar));
  g_return_if_fail (text != NULL);
  gtk_label_set_text (info_bar->label, text);
}

// The range is 0.0 to 1.0, so 0.25 fills a quarter; this also ends pulsing.
void
_lovane_progress_info_bar_set_fraction (LovaneProgressInfoBar *info_bar, gdouble fraction)
{
  g_return_if_fail (LOVANE_IS_PROGRESS_INFO_BAR (info_bar));
  gtk_progress_bar_set_fraction (info_bar->progress_bar, fraction);
}

// Each call moves the block one step, so the caller must repeat it for as long as the total is
// unknown.
void
_lovane_progress_info_bar_pulse (LovaneProgressInfoBar *info_bar)
{
  g_return_if_fail (LOVANE_IS_PROGRESS_INFO_BAR (info_bar));
  gtk_progress_bar_pulse (info_bar->progress_bar);
}
