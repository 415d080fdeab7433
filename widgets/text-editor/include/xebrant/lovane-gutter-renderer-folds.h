/* A gutter renderer that draws the fold markers of one line.  */
#ifndef XEBRANT_LOVANE_GUTTER_RENDERER_FOLDS_H
#define XEBRANT_LOVANE_GUTTER_RENDERER_FOLDS_H

#include <gtksourceview/gtksource.h>
#include <xebrant/lovane-types.h>

G_BEGIN_DECLS

#define LOVANE_TYPE_GUTTER_RENDERER_FOLDS (lovane_gutter_renderer_folds_get_type ())
#define LOVANE_GUTTER_RENDERER_FOLDS(o) \
  (G_TYPE_CHECK_INSTANCE_CAST ((o), LOVANE_TYPE_GUTTER_RENDERER_FOLDS, LovaneGutterRendererFolds))
#define LOVANE_IS_GUTTER_RENDERER_FOLDS(o) \
  (G_TYPE_CHECK_INSTANCE_TYPE ((o), LOVANE_TYPE_GUTTER_RENDERER_FOLDS))

/* The renderer adds nothing public to its instance or class. */
typedef struct _LovaneGutterRendererFolds LovaneGutterRendererFolds;
typedef struct _LovaneGutterRendererFoldsClass LovaneGutterRendererFoldsClass;
typedef struct _LovaneGutterRendererFoldsPrivate LovaneGutterRendererFoldsPrivate;
struct _LovaneGutterRendererFolds {
  GtkSourceGutterRenderer parent;
  LovaneGutterRendererFoldsPrivate *priv;
};
struct _LovaneGutterRendererFoldsClass {
  GtkSourceGutterRendererClass parent_class;
};
GType lovane_gutter_renderer_folds_get_type (void);
/**
 * lovane_gutter_renderer_folds_new:
 *
 * A new renderer (floating, as every gutter renderer) for a view's
 * gutter; it draws, per line, the markers of the state set last.  Use it
 * from the GTK main thread.
 *
 * Returns: (transfer floating): the new renderer
 */
GtkSourceGutterRenderer *lovane_gutter_renderer_folds_new (void);
/**
 * lovane_gutter_renderer_folds_set_state:
 * @self: a #LovaneGutterRendererFolds
 * @state: the markers, #LovaneGutterRendererFoldsState bits
 *
 * Sets the markers drawn for the lines rendered next: a folded or opened sign
 * where a region starts, a line inside it, a corner where it ends. It does not
 * queue a redraw.
 */
void lovane_gutter_renderer_folds_set_state (
    LovaneGutterRendererFolds *self, LovaneGutterRendererFoldsState state);

G_END_DECLS

#endif
