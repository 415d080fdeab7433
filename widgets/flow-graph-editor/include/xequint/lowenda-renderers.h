/* Renderers of the node editor: they draw nodes and docks and answer every
 * geometric question about them (dock positions, hit tests, minimum size). */
#ifndef XEQUINT_LOWENDA_RENDERERS_H
#define XEQUINT_LOWENDA_RENDERERS_H

#include <xequint/lowenda-types.h>

G_BEGIN_DECLS

#define LOWENDA_TYPE_NODE_RENDERER (lowenda_node_renderer_get_type ())
#define LOWENDA_NODE_RENDERER(obj)                                                                           \
  (G_TYPE_CHECK_INSTANCE_CAST ((obj), LOWENDA_TYPE_NODE_RENDERER, LowendaNodeRenderer))
#define LOWENDA_IS_NODE_RENDERER(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), LOWENDA_TYPE_NODE_RENDERER))
#define LOWENDA_NODE_RENDERER_CLASS(klass)                                                                   \
  (G_TYPE_CHECK_CLASS_CAST ((klass), LOWENDA_TYPE_NODE_RENDERER, LowendaNodeRendererClass))
#define LOWENDA_NODE_RENDERER_GET_CLASS(obj)                                                                 \
  (G_TYPE_INSTANCE_GET_CLASS ((obj), LOWENDA_TYPE_NODE_RENDERER, LowendaNodeRendererClass))

#define LOWENDA_TYPE_DOCK_RENDERER (lowenda_dock_renderer_get_type ())
#define LOWENDA_DOCK_RENDERER(obj)                                                                           \
  (G_TYPE_CHECK_INSTANCE_CAST ((obj), LOWENDA_TYPE_DOCK_RENDERER, LowendaDockRenderer))
#define LOWENDA_IS_DOCK_RENDERER(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), LOWENDA_TYPE_DOCK_RENDERER))
#define LOWENDA_DOCK_RENDERER_CLASS(klass)                                                                   \
  (G_TYPE_CHECK_CLASS_CAST ((klass), LOWENDA_TYPE_DOCK_RENDERER, LowendaDockRendererClass))
#define LOWENDA_DOCK_RENDERER_GET_CLASS(obj)                                                                 \
  (G_TYPE_INSTANCE_GET_CLASS ((obj), LOWENDA_TYPE_DOCK_RENDERER, LowendaDockRendererClass))

#define LOWENDA_TYPE_DEFAULT_NODE_RENDERER (lowenda_default_node_renderer_get_type ())
#define LOWENDA_DEFAULT_NODE_RENDERER(obj)                                                                   \
  (G_TYPE_CHECK_INSTANCE_CAST ((obj), LOWENDA_TYPE_DEFAULT_NODE_RENDERER, LowendaDefaultNodeRenderer))
#define LOWENDA_IS_DEFAULT_NODE_RENDERER(obj)                                                                \
  (G_TYPE_CHECK_INSTANCE_TYPE ((obj), LOWENDA_TYPE_DEFAULT_NODE_RENDERER))

#define LOWENDA_TYPE_DEFAULT_DOCK_RENDERER (lowenda_default_dock_renderer_get_type ())
#define LOWENDA_DEFAULT_DOCK_RENDERER(obj)                                                                   \
  (G_TYPE_CHECK_INSTANCE_CAST ((obj), LOWENDA_TYPE_DEFAULT_DOCK_RENDERER, LowendaDefaultDockRenderer))
#define LOWENDA_IS_DEFAULT_DOCK_RENDERER(obj)                                                                \
  (G_TYPE_CHECK_INSTANCE_TYPE ((obj), LOWENDA_TYPE_DEFAULT_DOCK_RENDERER))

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

GType lowenda_node_renderer_get_type (void) G_GNUC_CONST;
LowendaNodeRenderer *lowenda_node_renderer_construct (GType object_type);
void lowenda_node_renderer_draw_node (LowendaNodeRenderer *self, cairo_t *cr, GtkStyleContext *sc,
    GtkAllocation *alloc, GList *dock_renderers, GList *children, gint border_width, gboolean editable);
LopryxDock *lowenda_node_renderer_get_dock_on_position (
    LowendaNodeRenderer *self, GdkPoint *p, GList *dock_renderers, gint border_width, GtkAllocation *alloc);
gboolean lowenda_node_renderer_get_dock_position (LowendaNodeRenderer *self, LopryxDock *d,
    GList *dock_renderers, gint border_width, GtkAllocation *alloc, gint *x, gint *y);
gboolean lowenda_node_renderer_is_on_closebutton (
    LowendaNodeRenderer *self, GdkPoint *p, GtkAllocation *alloc, gint border_width);
gboolean lowenda_node_renderer_is_on_resize_handle (
    LowendaNodeRenderer *self, GdkPoint *p, GtkAllocation *alloc, gint border_width);
gint lowenda_node_renderer_get_min_width (
    LowendaNodeRenderer *self, GList *dock_renderers, GList *children, gint border_width);
gint lowenda_node_renderer_get_min_height (
    LowendaNodeRenderer *self, GList *dock_renderers, GList *children, gint border_width);
void lowenda_node_renderer_update_name_layout (LowendaNodeRenderer *self, const gchar *name);
gint lowenda_node_renderer_get_title_spacing (LowendaNodeRenderer *self);
void lowenda_node_renderer_set_title_spacing (LowendaNodeRenderer *self, gint value);
gint lowenda_node_renderer_get_delete_btn_size (LowendaNodeRenderer *self);
void lowenda_node_renderer_set_delete_btn_size (LowendaNodeRenderer *self, gint value);
gint lowenda_node_renderer_get_resize_handle_size (LowendaNodeRenderer *self);
void lowenda_node_renderer_set_resize_handle_size (LowendaNodeRenderer *self, gint value);

GType lowenda_dock_renderer_get_type (void) G_GNUC_CONST;
LowendaDockRenderer *lowenda_dock_renderer_construct (GType object_type);
void lowenda_dock_renderer_draw_dock (
    LowendaDockRenderer *self, cairo_t *cr, GtkStyleContext *sc, gint x, gint y, gint width);
gint lowenda_dock_renderer_get_min_height (LowendaDockRenderer *self);
gint lowenda_dock_renderer_get_min_width (LowendaDockRenderer *self);
void lowenda_dock_renderer_update_name_layout (LowendaDockRenderer *self, gboolean show_types);
LopryxDock *lowenda_dock_renderer_get_dock (LowendaDockRenderer *self);
gint lowenda_dock_renderer_get_dockpoint_height (LowendaDockRenderer *self);
void lowenda_dock_renderer_set_dockpoint_height (LowendaDockRenderer *self, gint value);
gint lowenda_dock_renderer_get_spacing_x (LowendaDockRenderer *self);
void lowenda_dock_renderer_set_spacing_x (LowendaDockRenderer *self, gint value);
gint lowenda_dock_renderer_get_spacing_y (LowendaDockRenderer *self);
void lowenda_dock_renderer_set_spacing_y (LowendaDockRenderer *self, gint value);

GType lowenda_default_node_renderer_get_type (void) G_GNUC_CONST;
LowendaDefaultNodeRenderer *lowenda_default_node_renderer_new (LowendaNode *n);
LowendaDefaultNodeRenderer *lowenda_default_node_renderer_construct (GType object_type, LowendaNode *n);
gint lowenda_default_node_renderer_get_title_line_height (LowendaDefaultNodeRenderer *self);

GType lowenda_default_dock_renderer_get_type (void) G_GNUC_CONST;
LowendaDefaultDockRenderer *lowenda_default_dock_renderer_new (LowendaNode *n, LopryxDock *d);
LowendaDefaultDockRenderer *lowenda_default_dock_renderer_construct (
    GType object_type, LowendaNode *n, LopryxDock *d);
void lowenda_default_dock_renderer_draw_sink (
    LowendaDefaultDockRenderer *self, cairo_t *cr, GtkStyleContext *sc, gint x, gint y);
void lowenda_default_dock_renderer_draw_source (
    LowendaDefaultDockRenderer *self, cairo_t *cr, GtkStyleContext *sc, gint x, gint y, gint width);

G_END_DECLS

#endif
