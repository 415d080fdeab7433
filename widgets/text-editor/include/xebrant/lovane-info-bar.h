/* An info bar whose buttons stack vertically.  */
#ifndef XEBRANT_LOVANE_INFO_BAR_H
#define XEBRANT_LOVANE_INFO_BAR_H

#include <gtk/gtk.h>

G_BEGIN_DECLS

#define LOVANE_TYPE_INFO_BAR (lovane_info_bar_get_type ())
#define LOVANE_INFO_BAR(o) (G_TYPE_CHECK_INSTANCE_CAST ((o), LOVANE_TYPE_INFO_BAR, LovaneInfoBar))
#define LOVANE_IS_INFO_BAR(o) (G_TYPE_CHECK_INSTANCE_TYPE ((o), LOVANE_TYPE_INFO_BAR))

/* The info bar adds nothing public to its instance or class; the class
 * keeps room for later methods. */
typedef struct _LovaneInfoBar LovaneInfoBar;
typedef struct _LovaneInfoBarClass LovaneInfoBarClass;
struct _LovaneInfoBar {
  GtkInfoBar parent;
};
struct _LovaneInfoBarClass {
  GtkInfoBarClass parent_class;
  gpointer padding[10];
};
GType lovane_info_bar_get_type (void);
/**
 * lovane_info_bar_new:
 *
 * A new info bar (floating, like any widget) whose action buttons stack
 * vertically.  Use from the GTK main thread.
 *
 * Returns: (transfer floating): the new info bar
 */
LovaneInfoBar *lovane_info_bar_new (void);
/**
 * lovane_info_bar_create_label:
 *
 * A new label (floating) for an info bar's message: start-aligned,
 * wrapping at words or characters, selectable.
 *
 * Returns: (transfer floating): the new label
 */
GtkLabel *lovane_info_bar_create_label (void);

G_END_DECLS

#endif
