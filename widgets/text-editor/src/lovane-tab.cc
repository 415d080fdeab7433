// A vertical grid: the main widget at the bottom, info bars above it.
#include "lovane-private.h"

// Stacks info bars over one main widget, which serves as the anchor for every insertion. The
// constructor adds that widget and keeps an extra reference to it, so the pointer stays valid
// until dispose. Each new bar gets a fresh row directly above the anchor, below the bars added
// earlier.
struct _LovaneTabPrivate {
  GtkWidget *main_widget;
};

G_DEFINE_TYPE_WITH_PRIVATE (LovaneTab, lovane_tab, GTK_TYPE_GRID)

static void
lovane_tab_dispose (GObject *object)
{
  // Dispose can run more than once; clearing the pointer keeps a second run from releasing the
  // reference again.
  g_clear_object (&LOVANE_TAB (object)->priv->main_widget);
  G_OBJECT_CLASS (lovane_tab_parent_class)->dispose (object);
}

static void
lovane_tab_class_init (LovaneTabClass *klass)
{
  G_OBJECT_CLASS (klass)->dispose = lovane_tab_dispose;
}

static void
lovane_tab_init (LovaneTab *tab)
{
  tab->priv = static_cast<LovaneTabPrivate *> (lovane_tab_get_instance_private (tab));
  gtk_orientable_set_orientation (GTK_ORIENTABLE (tab), GTK_ORIENTATION_VERTICAL);
}

LovaneTab *
lovane_tab_new (GtkWidget *main_widget)
{
  g_return_val_if_fail (GTK_IS_WIDGET (main_widget), NULL);
  LovaneTab *tab = LOVANE_TAB (g_object_new (LOVANE_TYPE_TAB, NULL));
  gtk_container_add (GTK_CONTAINER (tab), main_widget);
  // Adding to the grid has already sunk a floating reference, so this one is additional and
  // belongs to the tab.
  tab->priv->main_widget = GTK_WIDGET (g_object_ref_sink (main_widget));
  return tab;
}

void
lovane_tab_add_info_bar (LovaneTab *tab, GtkInfoBar *info_bar)
{
  g_return_if_fail (LOVANE_IS_TAB (tab));
  g_return_if_fail (GTK_IS_INFO_BAR (info_bar));
  GtkGrid *grid = GTK_GRID (tab);
  // The new row must come first, or the bar would land on the cell of the previous one. With a bar
  // in row 0 and the main widget in row 1, the main widget moves to row 2 and the new bar takes
  // row 1.
  gtk_grid_insert_next_to (grid, tab->priv->main_widget, GTK_POS_TOP);
  gtk_grid_attach_next_to (grid, GTK_WIDGET (info_bar), tab->priv->main_widget, GTK_POS_TOP, 1, 1);
}
