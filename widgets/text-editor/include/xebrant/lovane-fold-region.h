/* A range of whole lines that can be folded to its first line.  */
#ifndef XEBRANT_LOVANE_FOLD_REGION_H
#define XEBRANT_LOVANE_FOLD_REGION_H

#include <gtk/gtk.h>

G_BEGIN_DECLS

#define LOVANE_TYPE_FOLD_REGION (lovane_fold_region_get_type ())
#define LOVANE_FOLD_REGION(o) (G_TYPE_CHECK_INSTANCE_CAST ((o), LOVANE_TYPE_FOLD_REGION, LovaneFoldRegion))
#define LOVANE_IS_FOLD_REGION(o) (G_TYPE_CHECK_INSTANCE_TYPE ((o), LOVANE_TYPE_FOLD_REGION))

/* The instance and class add nothing public; the class keeps room for
 * later methods. */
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
/**
 * lovane_fold_region_new:
 * @buffer: the buffer, held through a weak pointer
 * @start: an iterator on the region's first line
 * @end: an iterator on the region's last line, after @start's
 *
 * A fold region over @buffer's lines from @start's to @end's (transfer
 * full), unfolded.  The buffer is held through a weak pointer; once it is
 * gone the region does nothing.  Use it from the GTK main thread; a
 * refused argument logs a critical warning and the call does nothing.
 *
 * Returns: (transfer full): the new fold region
 */
LovaneFoldRegion *lovane_fold_region_new (
    GtkTextBuffer *buffer, const GtkTextIter *start, const GtkTextIter *end);
/**
 * lovane_fold_region_get_buffer:
 * @region: a #LovaneFoldRegion
 *
 * The buffer (transfer none), or NULL once it is gone.
 *
 * Returns: (transfer none) (nullable): the buffer, or NULL
 */
GtkTextBuffer *lovane_fold_region_get_buffer (LovaneFoldRegion *region);
/* Whether the region is folded; folding hides every line but the first
 * with an invisible tag, unfolding removes that tag. */
/**
 * lovane_fold_region_get_folded:
 * @region: a #LovaneFoldRegion
 *
 * Whether the region is folded; folding hides every line but the first
 * with an invisible tag, unfolding removes that tag.
 *
 * Returns: %TRUE when folded
 */
gboolean lovane_fold_region_get_folded (LovaneFoldRegion *region);
/**
 * lovane_fold_region_set_folded:
 * @region: a #LovaneFoldRegion
 * @folded: %TRUE to fold the region, %FALSE to unfold it
 *
 * Folds or unfolds the region.
 */
void lovane_fold_region_set_folded (LovaneFoldRegion *region, gboolean folded);
/**
 * lovane_fold_region_get_bounds:
 * @region: a #LovaneFoldRegion
 * @start: (out caller-allocates): where the region's start is put
 * @end: (out caller-allocates): where the region's end is put
 *
 * Stores the region's start and end in @start and @end; FALSE, leaving
 * them alone, once the buffer is gone.
 */
gboolean lovane_fold_region_get_bounds (LovaneFoldRegion *region, GtkTextIter *start, GtkTextIter *end);
/**
 * lovane_fold_region_set_bounds:
 * @region: a #LovaneFoldRegion
 * @start: an iterator on the region's new first line
 * @end: an iterator on the region's new last line, after @start's
 *
 * Moves the region; @start must be on an earlier line than @end.  A
 * folded region keeps its tag on the lines it hid before.
 */
void lovane_fold_region_set_bounds (
    LovaneFoldRegion *region, const GtkTextIter *start, const GtkTextIter *end);

G_END_DECLS

#endif
