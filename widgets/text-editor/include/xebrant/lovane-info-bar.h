/* An info bar whose buttons stack vertically.  */
#ifndef XEBRANT_LOVANE_INFO_BAR_H
#define XEBRANT_LOVANE_INFO_BAR_H

#include <gtk/gtk.h>

G_BEGIN_DECLS

#define LOVANE_TYPE_INFO_BAR (lovane_info_bar_get_type ())
#define LOVANE_INFO_BAR(o) (G_TYPE_CHECK_INSTANCE_CAST ((o), LOVANE_TYPE_INFO_BAR, LovaneInfoBar))
#define LOVANE_IS_INFO_BAR(o) (G_TYPE_CHECK_INSTANCE_TYPE ((o), LOVANE_TYPE_INFO_BAR))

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
LovaneInfoBar *lovane_info_bar_new (void);
GtkLabel *lovane_info_bar_create_label (void);

G_END_DECLS

#endif
