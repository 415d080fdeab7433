/* A vertical container: info bars stacked above one main widget.  */
#ifndef XEBRANT_LOVANE_TAB_H
#define XEBRANT_LOVANE_TAB_H

#include <gtk/gtk.h>

G_BEGIN_DECLS

#define LOVANE_TYPE_TAB (lovane_tab_get_type ())
#define LOVANE_TAB(o) (G_TYPE_CHECK_INSTANCE_CAST ((o), LOVANE_TYPE_TAB, LovaneTab))
#define LOVANE_IS_TAB(o) (G_TYPE_CHECK_INSTANCE_TYPE ((o), LOVANE_TYPE_TAB))

/* The tab adds nothing public to its instance or class; the class keeps room for later methods. */
typedef struct _LovaneTab LovaneTab;
typedef struct _LovaneTabClass LovaneTabClass;
typedef struct _LovaneTabPrivate LovaneTabPrivate;
struct _LovaneTab {
  GtkGrid parent;
  LovaneTabPrivate *priv;
};
struct _LovaneTabClass {
  GtkGridClass parent_class;
  gpointer padding[10];
};
GType lovane_tab_get_type (void);
/**
 * lovane_tab_new:
 * @main_widget: the widget below the info bars
 *
 * A new tab (floating, like any widget) holding @main_widget, which it
 * keeps a reference on until disposed.  Use from the GTK main thread.
 *
 * Returns: (transfer floating): the new tab
 */
LovaneTab *lovane_tab_new (GtkWidget *main_widget);
/**
 * lovane_tab_add_info_bar:
 * @tab: a #LovaneTab
 * @info_bar: the info bar to add
 *
 * Puts @info_bar directly above the main widget, below the info bars
 * added before; the tab's grid takes it like any child.
 */
void lovane_tab_add_info_bar (LovaneTab *tab, GtkInfoBar *info_bar);

G_END_DECLS

#endif
