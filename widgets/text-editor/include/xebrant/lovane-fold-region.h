/* A range of whole lines that can be folded to its first line.  */
#ifndef XEBRANT_LOVANE_FOLD_REGION_H
#define XEBRANT_LOVANE_FOLD_REGION_H

#include <gtk/gtk.h>

G_BEGIN_DECLS

#define LOVANE_TYPE_FOLD_REGION (lovane_fold_region_get_type ())
#define LOVANE_FOLD_REGION(o) (G_TYPE_CHECK_INSTANCE_CAST ((o), LOVANE_TYPE_FOLD_REGION, LovaneFoldRegion))
#define LOVANE_IS_FOLD_REGION(o) (G_TYPE_CHECK_INSTANCE_TYPE ((o), LOVANE_TYPE_FOLD_REGION))

typedef struct _LovaneFoldRegion LovaneFoldRegion;
typedef struct _LovaneFoldRegionClass LovaneFoldRegionClass;
typedef struct _LovaneFoldRegionPrivate LovaneFoldRegionPrivate;

struct _LovaneFoldRegion {
  GObject parent;
  LovaneFoldRegionPrivate *priv;
};

struct _LovaneFoldRegionClass {
  GObjectClass parent_class;
  gpointer padding[10];
};

GType lovane_fold_region_get_type (void);
LovaneFoldRegion *lovane_fold_region_new (
    GtkTextBuffer *buffer, const GtkTextIter *start, const GtkTextIter *end);
GtkTextBuffer *lovane_fold_region_get_buffer (LovaneFoldRegion *region);
gboolean lovane_fold_region_get_folded (LovaneFoldRegion *region);
void lovane_fold_region_set_folded (LovaneFoldRegion *region, gboolean folded);
gboolean lovane_fold_region_get_bounds (LovaneFoldRegion *region, GtkTextIter *start, GtkTextIter *end);
void lovane_fold_region_set_bounds (
    LovaneFoldRegion *region, const GtkTextIter *start, const GtkTextIter *end);

G_END_DECLS

#endif
