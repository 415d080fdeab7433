/* Renderers of the node editor: they draw nodes and docks and answer every
 * geometric question about them (dock positions, hit tests, minimum size).
 *
 * Every call comes from the GTK main thread (the node widget and the editor
 * call them while drawing and handling events).  Coordinates are integer
 * pixels in the editor widget's coordinate space; an allocation is the
 * node's rectangle there.  Lists of dock renderers and of child widgets are
 * borrowed for the call.  A NULL object or required pointer argument logs a
 * critical warning naming the condition ("self != NULL", "cr != NULL", ...)
 * and the call returns 0, FALSE or NULL without acting; nothing here reports
 * errors otherwise.  A subclass that leaves out an operation gets a critical
 * warning naming it and the same neutral result. */
#ifndef XEQUINT_LOWENDA_RENDERERS_H
#define XEQUINT_LOWENDA_RENDERERS_H

#include <xequint/lowenda-types.h>

G_BEGIN_DECLS

#define LOWENDA_TYPE_NODE_RENDERER (lowenda_node_renderer_get_type ())
#define LOWENDA_NODE_RENDERER(obj) \
  (G_TYPE_CHECK_INSTANCE_CAST ((obj), LOWENDA_TYPE_NODE_RENDERER, LowendaNodeRenderer))
#define LOWENDA_IS_NODE_RENDERER(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), LOWENDA_TYPE_NODE_RENDERER))
#define LOWENDA_NODE_RENDERER_CLASS(klass) \
  (G_TYPE_CHECK_CLASS_CAST ((klass), LOWENDA_TYPE_NODE_RENDERER, LowendaNodeRendererClass))
#define LOWENDA_NODE_RENDERER_GET_CLASS(obj) \
  (G_TYPE_INSTANCE_GET_CLASS ((obj), LOWENDA_TYPE_NODE_RENDERER, LowendaNodeRendererClass))

#define LOWENDA_TYPE_DOCK_RENDERER (lowenda_dock_renderer_get_type ())
#define LOWENDA_DOCK_RENDERER(obj) \
  (G_TYPE_CHECK_INSTANCE_CAST ((obj), LOWENDA_TYPE_DOCK_RENDERER, LowendaDockRenderer))
#define LOWENDA_IS_DOCK_RENDERER(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), LOWENDA_TYPE_DOCK_RENDERER))
#define LOWENDA_DOCK_RENDERER_CLASS(klass) \
  (G_TYPE_CHECK_CLASS_CAST ((klass), LOWENDA_TYPE_DOCK_RENDERER, LowendaDockRendererClass))
#define LOWENDA_DOCK_RENDERER_GET_CLASS(obj) \
  (G_TYPE_INSTANCE_GET_CLASS ((obj), LOWENDA_TYPE_DOCK_RENDERER, LowendaDockRendererClass))

#define LOWENDA_TYPE_DEFAULT_NODE_RENDERER (lowenda_default_node_renderer_get_type ())
#define LOWENDA_DEFAULT_NODE_RENDERER(obj) \
  (G_TYPE_CHECK_INSTANCE_CAST ((obj), LOWENDA_TYPE_DEFAULT_NODE_RENDERER, LowendaDefaultNodeRenderer))
#define LOWENDA_IS_DEFAULT_NODE_RENDERER(obj) \
  (G_TYPE_CHECK_INSTANCE_TYPE ((obj), LOWENDA_TYPE_DEFAULT_NODE_RENDERER))

#define LOWENDA_TYPE_DEFAULT_DOCK_RENDERER (lowenda_default_dock_renderer_get_type ())
#define LOWENDA_DEFAULT_DOCK_RENDERER(obj) \
  (G_TYPE_CHECK_INSTANCE_CAST ((obj), LOWENDA_TYPE_DEFAULT_DOCK_RENDERER, LowendaDefaultDockRenderer))
#define LOWENDA_IS_DEFAULT_DOCK_RENDERER(obj) \
  (G_TYPE_CHECK_INSTANCE_TYPE ((obj), LOWENDA_TYPE_DEFAULT_DOCK_RENDERER))

/* The abstract node and dock renderers and the default ones the editor
 * uses; the class slots are the operations described below, which each
 * subclass implements.  The instances hold nothing public. */
typedef struct _LowendaNodeRenderer LowendaNodeRenderer;
typedef struct _LowendaNodeRendererClass LowendaNodeRendererClass;
typedef struct _LowendaNodeRendererPrivate LowendaNodeRendererPrivate;
typedef struct _LowendaDockRenderer LowendaDockRenderer;
typedef struct _LowendaDockRendererClass LowendaDockRendererClass;
typedef struct _LowendaDockRendererPrivate LowendaDockRendererPrivate;
typedef struct _LowendaDefaultNodeRenderer LowendaDefaultNodeRenderer;
typedef struct _LowendaDefaultNodeRendererClass LowendaDefaultNodeRendererClass;
typedef struct _LowendaDefaultNodeRendererPrivate LowendaDefaultNodeRendererPrivate;
typedef struct _LowendaDefaultDockRenderer LowendaDefaultDockRenderer;
typedef struct _LowendaDefaultDockRendererClass LowendaDefaultDockRendererClass;
typedef struct _LowendaDefaultDockRendererPrivate LowendaDefaultDockRendererPrivate;
struct _LowendaNodeRenderer {
  GObject parent_instance;
  LowendaNodeRendererPrivate *priv;
};
struct _LowendaNodeRendererClass {
  GObjectClass parent_class;
  void (*draw_node) (LowendaNodeRenderer *self, cairo_t *cr, GtkStyleContext *sc, GtkAllocation *alloc,
      GList *dock_renderers, GList *children, gint border_width, gboolean editable);
  LopryxDock *(*get_dock_on_position) (
      LowendaNodeRenderer *self, GdkPoint *p, GList *dock_renderers, gint border_width, GtkAllocation *alloc);
  gboolean (*get_dock_position) (LowendaNodeRenderer *self, LopryxDock *d, GList *dock_renderers,
      gint border_width, GtkAllocation *alloc, gint *x, gint *y);
  gboolean (*is_on_closebutton) (
      LowendaNodeRenderer *self, GdkPoint *p, GtkAllocation *alloc, gint border_width);
  gboolean (*is_on_resize_handle) (
      LowendaNodeRenderer *self, GdkPoint *p, GtkAllocation *alloc, gint border_width);
  gint (*get_min_width) (
      LowendaNodeRenderer *self, GList *dock_renderers, GList *children, gint border_width);
  gint (*get_min_height) (
      LowendaNodeRenderer *self, GList *dock_renderers, GList *children, gint border_width);
  void (*update_name_layout) (LowendaNodeRenderer *self, const gchar *name);
};
struct _LowendaDockRenderer {
  GObject parent_instance;
  LowendaDockRendererPrivate *priv;
};
struct _LowendaDockRendererClass {
  GObjectClass parent_class;
  void (*draw_dock) (LowendaDockRenderer *self, cairo_t *cr, GtkStyleContext *sc, gint x, gint y, gint width);
  gint (*get_min_height) (LowendaDockRenderer *self);
  gint (*get_min_width) (LowendaDockRenderer *self);
  void (*update_name_layout) (LowendaDockRenderer *self, gboolean show_types);
  LopryxDock *(*get_dock) (LowendaDockRenderer *self);
};
struct _LowendaDefaultNodeRenderer {
  LowendaNodeRenderer parent_instance;
  LowendaDefaultNodeRendererPrivate *priv;
};
struct _LowendaDefaultNodeRendererClass {
  LowendaNodeRendererClass parent_class;
};
struct _LowendaDefaultDockRenderer {
  LowendaDockRenderer parent_instance;
  LowendaDefaultDockRendererPrivate *priv;
};
struct _LowendaDefaultDockRendererClass {
  LowendaDockRendererClass parent_class;
};

/* The abstract node renderer.  lowenda_node_renderer_construct makes an
 * instance of a subclass @object_type (a new reference) for a subclass's
 * constructor.  The operations dispatch to the subclass:
 *
 * draw_node: draws the node's box over @alloc, its title, the close button
 * when @editable, each dock through its renderer, the resize handle, and
 * allocates the first child below the docks (emitting "child-redraw").
 * get_dock_on_position: the dock whose dock point contains @p (strict
 * bounds), as a new reference, or NULL.
 * get_dock_position: writes the connection point of dock @d to @x and @y
 * and returns TRUE; FALSE with both 0 when no renderer draws @d.
 * is_on_closebutton, is_on_resize_handle: whether @p lies on the close
 * button or the resize triangle.
 * get_min_width, get_min_height: the smallest size of the node with these
 * docks, children and border.
 * update_name_layout: takes @name (copied; inserted into bold markup
 * unescaped) as the title and emits "size-changed". */
GType lowenda_node_renderer_get_type (void) G_GNUC_CONST;
/**
 * lowenda_node_renderer_construct: (skip)
 * @object_type: the #LowendaNodeRenderer subtype made
 *
 * Returns: (transfer full): the new renderer
 */
LowendaNodeRenderer *lowenda_node_renderer_construct (GType object_type);
/**
 * lowenda_node_renderer_draw_node:
 * @self: a #LowendaNodeRenderer
 * @cr: the cairo context drawn on
 * @sc: the style context the node is drawn with
 * @alloc: the node's rectangle
 * @dock_renderers: (element-type LowendaDockRenderer): the dock renderers
 * @children: (element-type GtkWidget): the children
 * @border_width: the node's border width, in pixels
 * @editable: TRUE to draw the close button
 */
void lowenda_node_renderer_draw_node (LowendaNodeRenderer *self, cairo_t *cr, GtkStyleContext *sc,
    GtkAllocation *alloc, GList *dock_renderers, GList *children, gint border_width, gboolean editable);
/**
 * lowenda_node_renderer_get_dock_on_position:
 * @self: a #LowendaNodeRenderer
 * @p: the point looked at
 * @dock_renderers: (element-type LowendaDockRenderer): the dock renderers
 * @border_width: the node's border width, in pixels
 * @alloc: the node's rectangle
 *
 * Returns: (transfer full) (nullable): the dock, or NULL
 */
LopryxDock *lowenda_node_renderer_get_dock_on_position (
    LowendaNodeRenderer *self, GdkPoint *p, GList *dock_renderers, gint border_width, GtkAllocation *alloc);
/**
 * lowenda_node_renderer_get_dock_position:
 * @self: a #LowendaNodeRenderer
 * @d: the dock whose connection point is asked for
 * @dock_renderers: (element-type LowendaDockRenderer): the dock renderers
 * @border_width: the node's border width, in pixels
 * @alloc: the node's rectangle
 * @x: (out): where the x coordinate is put
 * @y: (out): where the y coordinate is put
 *
 * Returns: TRUE when a renderer of @dock_renderers draws @d
 */
gboolean lowenda_node_renderer_get_dock_position (LowendaNodeRenderer *self, LopryxDock *d,
    GList *dock_renderers, gint border_width, GtkAllocation *alloc, gint *x, gint *y);
/**
 * lowenda_node_renderer_is_on_closebutton:
 * @self: a #LowendaNodeRenderer
 * @p: the point looked at
 * @alloc: the node's rectangle
 * @border_width: the node's border width, in pixels
 *
 * Returns: TRUE when @p lies on the close button
 */
gboolean lowenda_node_renderer_is_on_closebutton (
    LowendaNodeRenderer *self, GdkPoint *p, GtkAllocation *alloc, gint border_width);
/**
 * lowenda_node_renderer_is_on_resize_handle:
 * @self: a #LowendaNodeRenderer
 * @p: the point looked at
 * @alloc: the node's rectangle
 * @border_width: the node's border width, in pixels
 *
 * Returns: TRUE when @p lies on the resize triangle
 */
gboolean lowenda_node_renderer_is_on_resize_handle (
    LowendaNodeRenderer *self, GdkPoint *p, GtkAllocation *alloc, gint border_width);
/**
 * lowenda_node_renderer_get_min_width:
 * @self: a #LowendaNodeRenderer
 * @dock_renderers: (element-type LowendaDockRenderer): the dock renderers
 * @children: (element-type GtkWidget): the children
 * @border_width: the node's border width, in pixels
 *
 * Returns: the smallest width of the node, in pixels
 */
gint lowenda_node_renderer_get_min_width (
    LowendaNodeRenderer *self, GList *dock_renderers, GList *children, gint border_width);
/**
 * lowenda_node_renderer_get_min_height:
 * @self: a #LowendaNodeRenderer
 * @dock_renderers: (element-type LowendaDockRenderer): the dock renderers
 * @children: (element-type GtkWidget): the children
 * @border_width: the node's border width, in pixels
 *
 * Returns: the smallest height of the node, in pixels
 */
gint lowenda_node_renderer_get_min_height (
    LowendaNodeRenderer *self, GList *dock_renderers, GList *children, gint border_width);
/**
 * lowenda_node_renderer_update_name_layout:
 * @self: a #LowendaNodeRenderer
 * @name: the node's title, copied (markup in it is not escaped)
 */
void lowenda_node_renderer_update_name_layout (LowendaNodeRenderer *self, const gchar *name);
/**
 * lowenda_node_renderer_get_title_spacing:
 * @self: a #LowendaNodeRenderer
 *
 * The properties "title-spacing" (15: extra height of the title line),
 * "delete-btn-size" (16: side of the close button) and "resize-handle-size"
 * (10: legs of the resize triangle, also the smallest border width a node
 * takes).  Setters store the value and notify.
 *
 * Returns: the extra height of the title line, in pixels
 */
gint lowenda_node_renderer_get_title_spacing (LowendaNodeRenderer *self);
/**
 * lowenda_node_renderer_set_title_spacing:
 * @self: a #LowendaNodeRenderer
 * @value: the extra height of the title line, in pixels
 */
void lowenda_node_renderer_set_title_spacing (LowendaNodeRenderer *self, gint value);
/**
 * lowenda_node_renderer_get_delete_btn_size:
 * @self: a #LowendaNodeRenderer
 *
 * Returns: the side of the close button, in pixels
 */
gint lowenda_node_renderer_get_delete_btn_size (LowendaNodeRenderer *self);
/**
 * lowenda_node_renderer_set_delete_btn_size:
 * @self: a #LowendaNodeRenderer
 * @value: the side of the close button, in pixels
 */
void lowenda_node_renderer_set_delete_btn_size (LowendaNodeRenderer *self, gint value);
/**
 * lowenda_node_renderer_get_resize_handle_size:
 * @self: a #LowendaNodeRenderer
 *
 * Returns: the legs of the resize triangle, in pixels
 */
gint lowenda_node_renderer_get_resize_handle_size (LowendaNodeRenderer *self);
/**
 * lowenda_node_renderer_set_resize_handle_size:
 * @self: a #LowendaNodeRenderer
 * @value: the legs of the resize triangle, in pixels (also the smallest border width of a node)
 */
void lowenda_node_renderer_set_resize_handle_size (LowendaNodeRenderer *self, gint value);

/* The abstract dock renderer, one per dock of a node.
 * lowenda_dock_renderer_construct makes an instance of subclass
 * @object_type (a new reference).  draw_dock draws the dock point and label
 * with its top left corner at (@x, @y) in a node @width wide;
 * get_min_height and get_min_width give the row's size; update_name_layout
 * relabels the dock (with its value type when @show_types) and emits
 * "size-changed"; get_dock returns the dock drawn, as a new reference.
 * The properties "dockpoint-height" (16), "spacing-x" (5) and "spacing-y"
 * (3) are pixels; setters store and notify. */
GType lowenda_dock_renderer_get_type (void) G_GNUC_CONST;
/**
 * lowenda_dock_renderer_construct: (skip)
 * @object_type: the #LowendaDockRenderer subtype made
 *
 * Returns: (transfer full): the new renderer
 */
LowendaDockRenderer *lowenda_dock_renderer_construct (GType object_type);
/**
 * lowenda_dock_renderer_draw_dock:
 * @self: a #LowendaDockRenderer
 * @cr: the cairo context drawn on
 * @sc: the style context the node is drawn with
 * @x: the left edge of the dock's row
 * @y: the top edge of the dock's row
 * @width: the width of the node, in pixels
 */
void lowenda_dock_renderer_draw_dock (
    LowendaDockRenderer *self, cairo_t *cr, GtkStyleContext *sc, gint x, gint y, gint width);
/**
 * lowenda_dock_renderer_get_min_height:
 * @self: a #LowendaDockRenderer
 *
 * Returns: the height of the dock's row, in pixels
 */
gint lowenda_dock_renderer_get_min_height (LowendaDockRenderer *self);
/**
 * lowenda_dock_renderer_get_min_width:
 * @self: a #LowendaDockRenderer
 *
 * Returns: the smallest width of the dock's row, in pixels
 */
gint lowenda_dock_renderer_get_min_width (LowendaDockRenderer *self);
/**
 * lowenda_dock_renderer_update_name_layout:
 * @self: a #LowendaDockRenderer
 * @show_types: TRUE to add the dock's value type to its label
 */
void lowenda_dock_renderer_update_name_layout (LowendaDockRenderer *self, gboolean show_types);
/**
 * lowenda_dock_renderer_get_dock:
 * @self: a #LowendaDockRenderer
 *
 * Returns: (transfer full) (nullable): the dock, or NULL
 */
LopryxDock *lowenda_dock_renderer_get_dock (LowendaDockRenderer *self);
/**
 * lowenda_dock_renderer_get_dockpoint_height:
 * @self: a #LowendaDockRenderer
 *
 * Returns: the side of the dock point, in pixels
 */
gint lowenda_dock_renderer_get_dockpoint_height (LowendaDockRenderer *self);
/**
 * lowenda_dock_renderer_set_dockpoint_height:
 * @self: a #LowendaDockRenderer
 * @value: the side of the dock point, in pixels
 */
void lowenda_dock_renderer_set_dockpoint_height (LowendaDockRenderer *self, gint value);
/**
 * lowenda_dock_renderer_get_spacing_x:
 * @self: a #LowendaDockRenderer
 *
 * Returns: the space between a sink's dock point and its label, in pixels
 */
gint lowenda_dock_renderer_get_spacing_x (LowendaDockRenderer *self);
/**
 * lowenda_dock_renderer_set_spacing_x:
 * @self: a #LowendaDockRenderer
 * @value: the space between a sink's dock point and its label, in pixels
 */
void lowenda_dock_renderer_set_spacing_x (LowendaDockRenderer *self, gint value);
/**
 * lowenda_dock_renderer_get_spacing_y:
 * @self: a #LowendaDockRenderer
 *
 * Returns: the space added to the height of each dock row, in pixels
 */
gint lowenda_dock_renderer_get_spacing_y (LowendaDockRenderer *self);
/**
 * lowenda_dock_renderer_set_spacing_y:
 * @self: a #LowendaDockRenderer
 * @value: the space added to the height of each dock row, in pixels
 */
void lowenda_dock_renderer_set_spacing_y (LowendaDockRenderer *self, gint value);

/* The default node renderer: a button-styled box with the title in the
 * button's text colour, the "edit-delete" icon as the close button (a
 * warning when the icon theme has none; the button still works) and a grey
 * resize triangle.  _new and _construct return a new reference; @n, the
 * node widget, must not be NULL and is not kept.  The title line height is
 * the title spacing plus the larger of the title's height and the close
 * button size. */
GType lowenda_default_node_renderer_get_type (void) G_GNUC_CONST;
/**
 * lowenda_default_node_renderer_new:
 * @n: the node widget drawn, not kept
 *
 * Returns: (transfer full): the new default node renderer
 */
LowendaDefaultNodeRenderer *lowenda_default_node_renderer_new (LowendaNode *n);
/**
 * lowenda_default_node_renderer_construct: (skip)
 * @object_type: the #LowendaDefaultNodeRenderer type or subtype made
 * @n: the node widget drawn, not kept
 *
 * Returns: (transfer full): the new renderer
 */
LowendaDefaultNodeRenderer *lowenda_default_node_renderer_construct (GType object_type, LowendaNode *n);
/**
 * lowenda_default_node_renderer_get_title_line_height:
 * @self: a #LowendaDefaultNodeRenderer
 *
 * Returns: the height of the title line, in pixels
 */
gint lowenda_default_node_renderer_get_title_line_height (LowendaDefaultNodeRenderer *self);

/* The default dock renderer: a radio-styled dock point (checked while the
 * dock is linked, prelit while highlighted, active while dragged) and the
 * dock's name.  _new and _construct return a new reference and keep a
 * reference to @d; @n and @d must not be NULL.  draw_sink draws a sink's
 * point at (@x, @y) with its label to the right; draw_source draws a
 * source's point at the right end of a node @width wide with its label to
 * the left.  Other docks are not drawn. */
GType lowenda_default_dock_renderer_get_type (void) G_GNUC_CONST;
/**
 * lowenda_default_dock_renderer_new:
 * @n: the node widget of the dock
 * @d: the dock drawn, referenced
 *
 * Returns: (transfer full): the new default dock renderer
 */
LowendaDefaultDockRenderer *lowenda_default_dock_renderer_new (LowendaNode *n, LopryxDock *d);
/**
 * lowenda_default_dock_renderer_construct: (skip)
 * @object_type: the #LowendaDefaultDockRenderer type or subtype made
 * @n: the node widget of the dock
 * @d: the dock drawn, referenced
 *
 * Returns: (transfer full): the new renderer
 */
LowendaDefaultDockRenderer *lowenda_default_dock_renderer_construct (
    GType object_type, LowendaNode *n, LopryxDock *d);
/**
 * lowenda_default_dock_renderer_draw_sink:
 * @self: a #LowendaDefaultDockRenderer of a sink
 * @cr: the cairo context drawn on
 * @sc: the style context the node is drawn with
 * @x: the left edge of the dock point
 * @y: the top edge of the dock point
 */
void lowenda_default_dock_renderer_draw_sink (
    LowendaDefaultDockRenderer *self, cairo_t *cr, GtkStyleContext *sc, gint x, gint y);
/**
 * lowenda_default_dock_renderer_draw_source:
 * @self: a #LowendaDefaultDockRenderer of a source
 * @cr: the cairo context drawn on
 * @sc: the style context the node is drawn with
 * @x: the left edge of the dock's row; the point is drawn @width further right, at the row's right end
 * @y: the top edge of the dock point
 * @width: the width of the node, in pixels
 */
void lowenda_default_dock_renderer_draw_source (
    LowendaDefaultDockRenderer *self, cairo_t *cr, GtkStyleContext *sc, gint x, gint y, gint width);

G_END_DECLS

#endif
