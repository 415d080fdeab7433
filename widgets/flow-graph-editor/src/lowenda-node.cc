/* The node widget: one model node inside the editor, with a dock renderer
 * per dock, the node renderer that draws it and an optional child widget. */
#include <xequint/lowenda-node-view.h>

// This struct owns one reference each on gnode, node_view, node_renderer and the cairo context,
// and one for each entry of dock_renderers; lowenda_node_finalize gives them back. The setters
// swap these references, so assign the fields through them.
struct _LowendaNodePrivate {
  LopryxNode *gnode;
  LowendaNodeView *node_view;
  LowendaNodeRenderer *node_renderer;
  // The child-redraw signal carries only the child widget, so its handler takes the context from
  // here. It has to be set before the node renderer draws a node with a child; NULL means there is
  // nothing to draw on.
  cairo_t *current_cairo_ctx;
  // Kept in order of registration, which the default node renderer also uses as the order of the
  // dock rows from top to bottom.
  GList *dock_renderers;
  // The links hold no reference of their own: a child is kept by the reference that
  // gtk_widget_set_parent takes and gtk_widget_unparent drops.
  GList *childlist;
};

// GObject reserves property id 0, so PROP_0 fills that place and the real ids start at 1.
enum {
  PROP_0,
  PROP_GNODE,
  PROP_NODE_VIEW,
  PROP_NODE_RENDERER,
  PROP_CURRENT_CAIRO_CTX
};

G_DEFINE_TYPE_WITH_PRIVATE (LowendaNode, lowenda_node, GTK_TYPE_CONTAINER)

static gboolean
view_shows_types (LowendaNode *self)
{
  // A node without a view shows plain dock names, with no types.
  return self->priv->node_view != NULL && lowenda_node_view_get_show_types (self->priv->node_view);
}

/* The name handlers find the dock's renderer when they run: they hold no
 * references, so that node, renderer and dock do not keep one another
 * alive, and they do nothing for a dock whose renderer is gone. */
static void
on_dock_name_changed (GObject *dock, GParamSpec *, LowendaNode *self)
{
  // The lookup hands out a new reference, dropped below. Until then it keeps the renderer alive
  // while relabelling emits size-changed and runs other handlers.
  LowendaDockRenderer *renderer = lowenda_node_get_dock_renderer (self, LOPRYX_DOCK (dock));
  if (renderer == NULL)
    return;
  lowenda_dock_renderer_update_name_layout (renderer, view_shows_types (self));
  g_object_unref (renderer);
}

// Gives the dock its row in the node: makes the renderer, connects the signals that lead to a new
// layout, stores the renderer and labels it. Used for the docks present at construction and for
// those added later.
static void
lowenda_node_register_dock (LowendaNode *self, LopryxDock *dock)
{
  LowendaDockRenderer *renderer = LOWENDA_DOCK_RENDERER (lowenda_default_dock_renderer_new (self, dock));
  // Swapped, so that the node arrives as the first argument and lowenda_node_render can serve as
  // the handler directly. g_signal_connect_object drops the connection when the node goes away.
  g_signal_connect_object (
      renderer, "size-changed", G_CALLBACK (lowenda_node_render), self, G_CONNECT_SWAPPED);
  // Not swapped: this handler needs the dock that emitted the signal in order to find its
  // renderer.
  g_signal_connect_object (dock, "notify::name", G_CALLBACK (on_dock_name_changed), self, (GConnectFlags) 0);
  g_signal_connect_object (
      dock, "notify::typename", G_CALLBACK (on_dock_name_changed), self, (GConnectFlags) 0);
  g_signal_connect_object (dock, "changed", G_CALLBACK (lowenda_node_render), self, G_CONNECT_SWAPPED);
  // The list takes over the reference from the constructor, so there is no unref here.
  self->priv->dock_renderers = g_list_append (self->priv->dock_renderers, renderer);
  // Labelling comes after the append because it emits size-changed: the node is then measured with
  // the new dock already in the list.
  lowenda_dock_renderer_update_name_layout (renderer, view_shows_types (self));
  if (gtk_widget_get_realized (GTK_WIDGET (self)))
    lowenda_node_render (self);
}

static void
lowenda_node_unregister_dock (LowendaNode *self, LopryxDock *dock)
{
  LowendaDockRenderer *renderer = lowenda_node_get_dock_renderer (self, dock);
  if (renderer == NULL)
    return;
  self->priv->dock_renderers = g_list_remove (self->priv->dock_renderers, renderer);
  // Two references go here: the one the lookup added and the one the list held. Both unrefs are
  // needed for the renderer to be freed.
  g_object_unref (renderer);
  g_object_unref (renderer);
  if (gtk_widget_get_realized (GTK_WIDGET (self)))
    lowenda_node_render (self);
}

static void
on_dock_added (LowendaNode *self, LopryxDock *s)
{
  g_return_if_fail (s != NULL);
  lowenda_node_register_dock (self, s);
}

static void
on_dock_removed (LowendaNode *self, LopryxDock *s)
{
  g_return_if_fail (s != NULL);
  lowenda_node_unregister_dock (self, s);
}

// Also called directly by lowenda_node_render_all. As a swapped handler of notify::name it gets
// the node first and ignores the remaining signal arguments.
static void
on_gnode_name (LowendaNode *self)
{
  if (self->priv->node_renderer)
    lowenda_node_renderer_update_name_layout (
        self->priv->node_renderer, lopryx_node_get_name (self->priv->gnode));
}

// Answers child-redraw, which the default node renderer emits from within its draw_node, after it
// has allocated the child. The child's allocation is therefore current when it is read here.
static void
lowenda_node_child_redraw_callback (LowendaNode *self, GtkWidget *w)
{
  g_return_if_fail (w != NULL);
  cairo_t *cr = self->priv->current_cairo_ctx;
  if (cr == NULL)
    {
      g_warning ("Child Redraw: No context to draw on");
      return;
    }
  GtkAllocation node_alloc, child_alloc;
  gtk_widget_get_allocation (GTK_WIDGET (self), &node_alloc);
  gtk_widget_get_allocation (w, &child_alloc);
  cairo_save (cr);
  // gtk_widget_draw puts the widget's top left corner at the origin of the context, while the
  // child's allocation is relative to the node. With the node at (40, 30) and the child at (10,
  // 43), the origin moves to (50, 73). The save and restore keep this shift from the rest of the
  // node's drawing.
  cairo_translate (cr, node_alloc.x + child_alloc.x, node_alloc.y + child_alloc.y);
  gtk_widget_draw (w, cr);
  cairo_restore (cr);
}

/* Allocation. */

static void
node_allocate (LowendaNode *self, const GtkAllocation *alloc)
{
  GtkWidget *widget = GTK_WIDGET (self);
  // A hidden node keeps the allocation it has. A new node is hidden until lowenda_node_construct
  // shows it, so the size-changed signals emitted during construction lead to no layout.
  if (!gtk_widget_get_visible (widget) && !gtk_widget_is_toplevel (widget))
    return;
  GtkAllocation a = *alloc;
  if (self->priv->node_renderer)
    {
      gint border = (gint) gtk_container_get_border_width (GTK_CONTAINER (self));
      // The request is raised to the renderer's minimum and never cut down: for a minimum of 120,
      // a request of 50 becomes 120 and one of 300 stays 300. The copy in a leaves the caller's
      // allocation untouched.
      a.width = MAX (a.width, lowenda_node_renderer_get_min_width (self->priv->node_renderer,
                                  self->priv->dock_renderers, self->priv->childlist, border));
      a.height = MAX (a.height, lowenda_node_renderer_get_min_height (self->priv->node_renderer,
                                    self->priv->dock_renderers, self->priv->childlist, border));
    }
  // Chains up to the parent class, which stores the allocation; calling gtk_widget_size_allocate
  // here would lead back into this function through the size_allocate slot.
  GTK_WIDGET_CLASS (lowenda_node_parent_class)->size_allocate (widget, &a);
}

// The class slot and the public lowenda_node_size_allocate share node_allocate, so the minimum
// size holds whichever way an allocation comes in.
static void
lowenda_node_real_size_allocate (GtkWidget *widget, GtkAllocation *alloc)
{
  node_allocate (LOWENDA_NODE (widget), alloc);
}

void
lowenda_node_size_allocate (LowendaNode *self, GtkAllocation *alloc)
{
  g_return_if_fail (self != NULL);
  g_return_if_fail (alloc != NULL);
  node_allocate (self, alloc);
}

// Moves the node by allocating its present size at the new place. The whole view is queued for
// drawing, which covers the place the node left as well as the new one.
void
lowenda_node_set_position (LowendaNode *self, gint x, gint y)
{
  g_return_if_fail (self != NULL);
  GtkAllocation a;
  gtk_widget_get_allocation (GTK_WIDGET (self), &a);
  a.x = x;
  a.y = y;
  node_allocate (self, &a);
  if (self->priv->node_view)
    gtk_widget_queue_draw (GTK_WIDGET (self->priv->node_view));
}

// Feeds the current allocation back through node_allocate, so the node grows when its minimum has
// grown but does not shrink when the minimum falls.
void
lowenda_node_recalculate_size (LowendaNode *self)
{
  g_return_if_fail (self != NULL);
  GtkAllocation a;
  gtk_widget_get_allocation (GTK_WIDGET (self), &a);
  node_allocate (self, &a);
}

// The common answer to a change of content: it fits the size first, then asks the view for a
// redraw. It draws nothing itself, and without a view only the size is updated.
void
lowenda_node_render (LowendaNode *self)
{
  g_return_if_fail (self != NULL);
  lowenda_node_recalculate_size (self);
  if (self->priv->node_view)
    gtk_widget_queue_draw (GTK_WIDGET (self->priv->node_view));
}

// Rebuilds the node's name and the dock labels. There is no redraw call here: the default
// renderers emit size-changed for each new label, and that runs lowenda_node_render.
void
lowenda_node_render_all (LowendaNode *self)
{
  g_return_if_fail (self != NULL);
  on_gnode_name (self);
  gboolean show_types = view_shows_types (self);
  for (GList *l = self->priv->dock_renderers; l != NULL; l = l->next)
    lowenda_dock_renderer_update_name_layout (LOWENDA_DOCK_RENDERER (l->data), show_types);
}

void
lowenda_node_set_border_width (LowendaNode *self, gint width)
{
  g_return_if_fail (self != NULL);
  gint handle = self->priv->node_renderer
                    ? lowenda_node_renderer_get_resize_handle_size (self->priv->node_renderer)
                    : 0;
  // The resize handle lies in the outer corner, inside the border, so a narrower border would let
  // it reach into the content. With a handle of 10, a width of 9 is refused with a warning and the
  // old border stays, while 10 is accepted.
  if (width < handle)
    {
      g_warning ("Cannot set border width smaller than %d", handle);
      return;
    }
  gtk_container_set_border_width (GTK_CONTAINER (self), (guint) width);
  if (gtk_widget_get_realized (GTK_WIDGET (self)))
    lowenda_node_render (self);
}

/* Accessors. */

LopryxNode *
lowenda_node_get_gnode (LowendaNode *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  return self->priv->gnode;
}

LowendaNodeView *
lowenda_node_get_node_view (LowendaNode *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  return self->priv->node_view;
}

// Accepts NULL to take the node out of its view. The node holds a reference on the view for as
// long as it is set.
void
lowenda_node_set_node_view (LowendaNode *self, LowendaNodeView *value)
{
  g_return_if_fail (self != NULL);
  // The new reference is taken before the old one is dropped, so setting the same view again
  // cannot free it in between.
  if (value)
    g_object_ref (value);
  g_clear_object (&self->priv->node_view);
  self->priv->node_view = value;
  /* The docks were labelled for the view the node had before (none, for a
     new node): they take this one's show-types. */
  gboolean show_types = view_shows_types (self);
  // By now node_view is the new value, so the size-changed signals from this loop queue their
  // redraws on the new view.
  for (GList *l = self->priv->dock_renderers; l != NULL; l = l->next)
    lowenda_dock_renderer_update_name_layout (LOWENDA_DOCK_RENDERER (l->data), show_types);
  g_object_notify (G_OBJECT (self), "node-view");
}

LowendaNodeRenderer *
lowenda_node_get_node_renderer (LowendaNode *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  return self->priv->node_renderer;
}

// Replaces the renderer and moves the node's two handlers over to it. NULL is allowed and leaves
// the node without minimum size or name.
void
lowenda_node_set_node_renderer (LowendaNode *self, LowendaNodeRenderer *value)
{
  g_return_if_fail (self != NULL);
  LowendaNodeRenderer *old = self->priv->node_renderer;
  if (old)
    {
      // The old renderer may live on elsewhere and must not go on driving this node. When the same
      // renderer is set again, this also keeps its handlers from being connected twice.
      g_signal_handlers_disconnect_by_func (old, (gpointer) lowenda_node_render, self);
      g_signal_handlers_disconnect_by_func (old, (gpointer) lowenda_node_child_redraw_callback, self);
    }
  if (value)
    g_object_ref (value);
  self->priv->node_renderer = value;
  if (old)
    g_object_unref (old);
  if (value)
    {
      // The handlers are connected before the name is set, so the size-changed signal from that
      // first name already reaches the node.
      g_signal_connect_object (
          value, "size-changed", G_CALLBACK (lowenda_node_render), self, G_CONNECT_SWAPPED);
      g_signal_connect_object (
          value, "child-redraw", G_CALLBACK (lowenda_node_child_redraw_callback), self, G_CONNECT_SWAPPED);
      /* A renderer shows the node's name from the start. */
      if (self->priv->gnode && lopryx_node_get_name (self->priv->gnode))
        lowenda_node_renderer_update_name_layout (value, lopryx_node_get_name (self->priv->gnode));
    }
  g_object_notify (G_OBJECT (self), "node-renderer");
}

cairo_t *
lowenda_node_get_current_cairo_ctx (LowendaNode *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  return self->priv->current_cairo_ctx;
}

// The node keeps its own reference on the context, which lasts until another value is set. Setting
// NULL lets go of it.
void
lowenda_node_set_current_cairo_ctx (LowendaNode *self, cairo_t *value)
{
  g_return_if_fail (self != NULL);
  // Referenced before the old context is destroyed, as the two may be the same.
  if (value)
    cairo_reference (value);
  if (self->priv->current_cairo_ctx)
    cairo_destroy (self->priv->current_cairo_ctx);
  self->priv->current_cairo_ctx = value;
  g_object_notify (G_OBJECT (self), "current-cairo-ctx");
}

// Returns the node's live list, not a copy: callers must neither free nor change it, and
// registering or removing a dock alters it.
GList *
lowenda_node_get_dock_renderers (LowendaNode *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  return self->priv->dock_renderers;
}

GList *
lowenda_node_get_childlist (LowendaNode *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  return self->priv->childlist;
}

// Returns a new reference that the caller must release, or NULL if the dock has no renderer here.
LowendaDockRenderer *
lowenda_node_get_dock_renderer (LowendaNode *self, LopryxDock *d)
{
  g_return_val_if_fail (self != NULL, NULL);
  g_return_val_if_fail (d != NULL, NULL);
  for (GList *l = self->priv->dock_renderers; l != NULL; l = l->next)
    {
      // lowenda_dock_renderer_get_dock returns a reference, which is dropped at once; after that
      // the pointer is only compared with d and not followed.
      LopryxDock *dock = lowenda_dock_renderer_get_dock (LOWENDA_DOCK_RENDERER (l->data));
      if (dock)
        g_object_unref (dock);
      if (dock == d)
        return LOWENDA_DOCK_RENDERER (g_object_ref (l->data));
    }
  return NULL;
}

/* The container. */

static void
lowenda_node_add (GtkContainer *container, GtkWidget *w)
{
  g_return_if_fail (w != NULL);
  LowendaNode *self = LOWENDA_NODE (container);
  // Setting the parent takes the reference on the child, sinking it if it is floating, so the list
  // needs none.
  gtk_widget_set_parent (w, GTK_WIDGET (self));
  self->priv->childlist = g_list_append (self->priv->childlist, w);
  if (gtk_widget_get_realized (GTK_WIDGET (self)))
    lowenda_node_render (self);
}

static void
lowenda_node_remove (GtkContainer *container, GtkWidget *w)
{
  g_return_if_fail (w != NULL);
  LowendaNode *self = LOWENDA_NODE (container);
  // A widget that is not a child is left alone, since unparenting it would take it away from its
  // real parent.
  if (g_list_find (self->priv->childlist, w) == NULL)
    return;
  // Out of the list first: unparenting may drop the last reference, and the list must not keep a
  // pointer to a freed widget.
  self->priv->childlist = g_list_remove (self->priv->childlist, w);
  gtk_widget_unparent (w);
}

// The unnamed flag asks for internal children too. The node has none, so every call walks the same
// list.
static void
lowenda_node_forall (GtkContainer *container, gboolean, GtkCallback callback, gpointer data)
{
  LowendaNode *self = LOWENDA_NODE (container);
  /* The callback may remove the child it is given. */
  GList *children = g_list_copy (self->priv->childlist);
  for (GList *l = children; l != NULL; l = l->next)
    callback (GTK_WIDGET (l->data), data);
  g_list_free (children);
}

// Creates the node's own window, as promised by the has-window flag set in lowenda_node_init.
static void
lowenda_node_realize (GtkWidget *widget)
{
  LowendaNode *self = LOWENDA_NODE (widget);
  // Comes before the window is made, so that the window starts with at least the minimum size.
  lowenda_node_recalculate_size (self);
  GtkAllocation a;
  gtk_widget_get_allocation (widget, &a);
  GdkWindowAttr attributes = {};
  attributes.window_type = GDK_WINDOW_CHILD;
  attributes.x = a.x;
  attributes.y = a.y;
  attributes.width = a.width;
  attributes.height = a.height;
  attributes.wclass = GDK_INPUT_OUTPUT;
  attributes.visual = gtk_widget_get_visual (widget);
  attributes.event_mask = gtk_widget_get_events (widget);
  // The mask says which optional attributes are filled in: position and visual. Without the first
  // two flags the coordinates above would be ignored.
  GdkWindow *window = gdk_window_new (
      gtk_widget_get_parent_window (widget), &attributes, GDK_WA_X | GDK_WA_Y | GDK_WA_VISUAL);
  // The widget takes over the window, and registering it directs the window's events to this
  // widget.
  gtk_widget_set_window (widget, window);
  gtk_widget_register_window (widget, window);
  gtk_widget_set_realized (widget, TRUE);
  lowenda_node_render (self);
}

static void
lowenda_node_get_property (GObject *object, guint prop_id, GValue *value, GParamSpec *pspec)
{
  LowendaNode *self = LOWENDA_NODE (object);
  switch (prop_id)
    {
    case PROP_GNODE:
      g_value_set_object (value, self->priv->gnode);
      break;
    case PROP_NODE_VIEW:
      g_value_set_object (value, self->priv->node_view);
      break;
    case PROP_NODE_RENDERER:
      g_value_set_object (value, self->priv->node_renderer);
      break;
    case PROP_CURRENT_CAIRO_CTX:
      // A pointer value carries no reference, so a reader who wants to keep the context has to add
      // one.
      g_value_set_pointer (value, self->priv->current_cairo_ctx);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, prop_id, pspec);
    }
}

// Goes through the public setters, so that references, signal handlers and notifications are
// handled in one place.
static void
lowenda_node_set_property (GObject *object, guint prop_id, const GValue *value, GParamSpec *pspec)
{
  LowendaNode *self = LOWENDA_NODE (object);
  switch (prop_id)
    {
    case PROP_NODE_VIEW:
      lowenda_node_set_node_view (self, LOWENDA_NODE_VIEW (g_value_get_object (value)));
      break;
    case PROP_NODE_RENDERER:
      lowenda_node_set_node_renderer (self, LOWENDA_NODE_RENDERER (g_value_get_object (value)));
      break;
    case PROP_CURRENT_CAIRO_CTX:
      lowenda_node_set_current_cairo_ctx (self, (cairo_t *) g_value_get_pointer (value));
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, prop_id, pspec);
    }
}

static void
lowenda_node_finalize (GObject *object)
{
  LowendaNodePrivate *priv = LOWENDA_NODE (object)->priv;
  g_clear_object (&priv->gnode);
  g_clear_object (&priv->node_view);
  // Others may still hold the renderer after this node is gone, so every handler that has the node
  // as its data is removed before the reference is dropped.
  if (priv->node_renderer)
    g_signal_handlers_disconnect_by_data (priv->node_renderer, object);
  g_clear_object (&priv->node_renderer);
  g_clear_pointer (&priv->current_cairo_ctx, cairo_destroy);
  g_list_free_full (priv->dock_renderers, g_object_unref);
  priv->dock_renderers = NULL;
  // Frees the links only, because the list owns no references on the children.
  g_list_free (priv->childlist);
  priv->childlist = NULL;
  G_OBJECT_CLASS (lowenda_node_parent_class)->finalize (object);
}

static void
lowenda_node_class_init (LowendaNodeClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  GtkWidgetClass *widget_class = GTK_WIDGET_CLASS (klass);
  GtkContainerClass *container_class = GTK_CONTAINER_CLASS (klass);
  object_class->get_property = lowenda_node_get_property;
  object_class->set_property = lowenda_node_set_property;
  object_class->finalize = lowenda_node_finalize;
  widget_class->realize = lowenda_node_realize;
  widget_class->size_allocate = lowenda_node_real_size_allocate;
  container_class->add = lowenda_node_add;
  container_class->remove = lowenda_node_remove;
  container_class->forall = lowenda_node_forall;

  // Readable only: the model node is fixed in lowenda_node_construct and stays the same for the
  // life of the widget.
  g_object_class_install_property (object_class, PROP_GNODE,
      g_param_spec_object ("gnode", "gnode", "gnode", LOPRYX_TYPE_NODE,
          (GParamFlags) (G_PARAM_READABLE | G_PARAM_STATIC_STRINGS)));
  g_object_class_install_property (object_class, PROP_NODE_VIEW,
      g_param_spec_object ("node-view", "node-view", "node-view", LOWENDA_TYPE_NODE_VIEW,
          (GParamFlags) (G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS)));
  g_object_class_install_property (object_class, PROP_NODE_RENDERER,
      g_param_spec_object ("node-renderer", "node-renderer", "node-renderer", LOWENDA_TYPE_NODE_RENDERER,
          (GParamFlags) (G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS)));
  g_object_class_install_property (object_class, PROP_CURRENT_CAIRO_CTX,
      g_param_spec_pointer ("current-cairo-ctx", "current-cairo-ctx", "current-cairo-ctx",
          (GParamFlags) (G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS)));
}

static void
lowenda_node_init (LowendaNode *self)
{
  self->priv = (LowendaNodePrivate *) lowenda_node_get_instance_private (self);
  gtk_widget_set_has_window (GTK_WIDGET (self), TRUE);
}

// Takes the type as an argument so that subclasses can build on it. Like other new widgets, the
// node is returned with a floating reference, which the container it is added to takes over.
LowendaNode *
lowenda_node_construct (GType object_type, LopryxNode *n)
{
  g_return_val_if_fail (n != NULL, NULL);
  LowendaNode *self = (LowendaNode *) g_object_new (object_type, NULL);
  // Has to come before the renderer is set, since lowenda_node_set_node_renderer reads the name to
  // show from gnode.
  self->priv->gnode = LOPRYX_NODE (g_object_ref (n));
  LowendaDefaultNodeRenderer *renderer = lowenda_default_node_renderer_new (self);
  lowenda_node_set_node_renderer (self, LOWENDA_NODE_RENDERER (renderer));
  // The setter took its own reference, so the one from the constructor is released.
  g_object_unref (renderer);
  // Sources are registered before sinks, so at the start their rows come first. Docks added later
  // go to the end, whatever their kind.
  for (GList *l = lopryx_node_get_sources (n); l != NULL; l = l->next)
    lowenda_node_register_dock (self, LOPRYX_DOCK (l->data));
  for (GList *l = lopryx_node_get_sinks (n); l != NULL; l = l->next)
    lowenda_node_register_dock (self, LOPRYX_DOCK (l->data));
  g_signal_connect_object (n, "source-added", G_CALLBACK (on_dock_added), self, G_CONNECT_SWAPPED);
  g_signal_connect_object (n, "sink-added", G_CALLBACK (on_dock_added), self, G_CONNECT_SWAPPED);
  g_signal_connect_object (n, "source-removed", G_CALLBACK (on_dock_removed), self, G_CONNECT_SWAPPED);
  g_signal_connect_object (n, "sink-removed", G_CALLBACK (on_dock_removed), self, G_CONNECT_SWAPPED);
  g_signal_connect_object (n, "notify::name", G_CALLBACK (on_gnode_name), self, G_CONNECT_SWAPPED);
  // The smallest border that the check in the setter allows, 10 with the default handle size. It
  // needs the renderer in place.
  lowenda_node_set_border_width (
      self, lowenda_node_renderer_get_resize_handle_size (self->priv->node_renderer));
  // From here on the node is visible and node_allocate takes effect.
  gtk_widget_show_all (GTK_WIDGET (self));
  return self;
}

LowendaNode *
lowenda_node_new (LopryxNode *n)
{
  return lowenda_node_construct (LOWENDA_TYPE_NODE, n);
}

LowendaNode *
lowenda_node_construct_with_child (GType object_type, LopryxNode *n, GtkWidget *c)
{
  g_return_val_if_fail (n != NULL, NULL);
  g_return_val_if_fail (c != NULL, NULL);
  LowendaNode *self = lowenda_node_construct (object_type, n);
  gtk_container_add (GTK_CONTAINER (self), c);
  // A second show, because the child was added after lowenda_node_construct had shown the node.
  gtk_widget_show_all (GTK_WIDGET (self));
  return self;
}

LowendaNode *
lowenda_node_new_with_child (LopryxNode *n, GtkWidget *c)
{
  return lowenda_node_construct_with_child (LOWENDA_TYPE_NODE, n, c);
}
