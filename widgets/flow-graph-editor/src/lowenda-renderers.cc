/* The abstract node and dock renderers and their default implementations. */
#include <xequint/lowenda-node.h>

/* The abstract renderers. */

/* Each abstract renderer carries three sizes, each an integer property.  A
 * renderer keeps them in an array indexed by property id less one; its
 * table gives their names and defaults in that order. */
enum {
  // Shared by the node and the dock renderer, whose index enums and tables must each have this
  // many entries.
  N_SIZES = 3
};

// One row of a size table: the property's name, which also serves as its nick and blurb, and the
// value a new renderer starts with.
struct SizeProperty {
  const char *name;
  gint default_value;
};

// Installs row i as property id i + 1, because GObject reserves id 0. The array reference in the
// signature makes the compiler refuse a table of any other length.
static void
install_size_properties (GObjectClass *object_class, const SizeProperty (&table)[N_SIZES])
{
  for (guint i = 0; i < N_SIZES; i++)
    g_object_class_install_property (object_class, i + 1,
        g_param_spec_int (table[i].name, table[i].name, table[i].name, G_MININT, G_MAXINT,
            table[i].default_value, (GParamFlags) (G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS)));
}

// The properties are not construct properties, so GObject does not apply their defaults to a new
// object. They are copied from the table here, which keeps the actual start values equal to the
// declared ones.
static void
init_sizes (gint (&sizes)[N_SIZES], const SizeProperty (&table)[N_SIZES])
{
  for (guint i = 0; i < N_SIZES; i++)
    sizes[i] = table[i].default_value;
}

// The one place where a size changes after init: the typed setters and the generic property setter
// both end here. The value is stored before the notification, so handlers read the new one.
// Setting an equal value notifies as well.
static void
store_size (
    GObject *self, gint (&sizes)[N_SIZES], const SizeProperty (&table)[N_SIZES], guint index, gint value)
{
  sizes[index] = value;
  g_object_notify (self, table[index].name);
}

static void
get_size_property (
    GObject *object, const gint (&sizes)[N_SIZES], guint prop_id, GValue *value, GParamSpec *pspec)
{
  // Id 2 reads sizes[1], for example, which is delete-btn-size in the node renderer. The lower
  // bound matters because prop_id is unsigned: id 0 less one would wrap to a huge index.
  if (prop_id >= 1 && prop_id <= N_SIZES)
    g_value_set_int (value, sizes[prop_id - 1]);
  else
    G_OBJECT_WARN_INVALID_PROPERTY_ID (object, prop_id, pspec);
}

static void
set_size_property (GObject *object, gint (&sizes)[N_SIZES], const SizeProperty (&table)[N_SIZES],
    guint prop_id, const GValue *value, GParamSpec *pspec)
{
  if (prop_id >= 1 && prop_id <= N_SIZES)
    store_size (object, sizes, table, prop_id - 1, g_value_get_int (value));
  else
    G_OBJECT_WARN_INVALID_PROPERTY_ID (object, prop_id, pspec);
}

// Indexes into both sizes and node_sizes. The order here must match the rows of that table, and
// property ids follow from it, so a new order has to be applied to both together.
enum {
  NODE_TITLE_SPACING,
  NODE_DELETE_BTN_SIZE,
  NODE_RESIZE_HANDLE_SIZE
};

static const SizeProperty node_sizes[N_SIZES] = {
  { "title-spacing", 15 },
  { "delete-btn-size", 16 },
  { "resize-handle-size", 10 },
};

struct _LowendaNodeRendererPrivate {
  gint sizes[N_SIZES];
};

G_DEFINE_ABSTRACT_TYPE_WITH_PRIVATE (LowendaNodeRenderer, lowenda_node_renderer, G_TYPE_OBJECT)

#define NOT_IMPLEMENTED(self, method) \
  g_critical ("Type `%s' does not implement abstract method `%s'", G_OBJECT_TYPE_NAME (self), method)

static void
node_renderer_missing_draw_node (LowendaNodeRenderer *self, cairo_t *, GtkStyleContext *, GtkAllocation *,
    GList *, GList *, gint, gboolean)
{
  NOT_IMPLEMENTED (self, "lowenda_node_renderer_draw_node");
}

// The functions of this kind fill the class slots that a subclass may leave open. A call then logs
// a critical message with the type's name and returns a neutral value, instead of jumping through
// a null pointer.
static LopryxDock *
node_renderer_missing_get_dock_on_position (
    LowendaNodeRenderer *self, GdkPoint *, GList *, gint, GtkAllocation *)
{
  NOT_IMPLEMENTED (self, "lowenda_node_renderer_get_dock_on_position");
  return NULL;
}

static gboolean
node_renderer_missing_get_dock_position (
    LowendaNodeRenderer *self, LopryxDock *, GList *, gint, GtkAllocation *, gint *, gint *)
{
  NOT_IMPLEMENTED (self, "lowenda_node_renderer_get_dock_position");
  return FALSE;
}

static gboolean
node_renderer_missing_is_on_closebutton (LowendaNodeRenderer *self, GdkPoint *, GtkAllocation *, gint)
{
  NOT_IMPLEMENTED (self, "lowenda_node_renderer_is_on_closebutton");
  return FALSE;
}

static gboolean
node_renderer_missing_is_on_resize_handle (LowendaNodeRenderer *self, GdkPoint *, GtkAllocation *, gint)
{
  NOT_IMPLEMENTED (self, "lowenda_node_renderer_is_on_resize_handle");
  return FALSE;
}

static gint
node_renderer_missing_get_min_width (LowendaNodeRenderer *self, GList *, GList *, gint)
{
  NOT_IMPLEMENTED (self, "lowenda_node_renderer_get_min_width");
  return 0;
}

static gint
node_renderer_missing_get_min_height (LowendaNodeRenderer *self, GList *, GList *, gint)
{
  NOT_IMPLEMENTED (self, "lowenda_node_renderer_get_min_height");
  return 0;
}

static void
node_renderer_missing_update_name_layout (LowendaNodeRenderer *self, const gchar *)
{
  NOT_IMPLEMENTED (self, "lowenda_node_renderer_update_name_layout");
}

static void
lowenda_node_renderer_get_property (GObject *object, guint prop_id, GValue *value, GParamSpec *pspec)
{
  get_size_property (object, LOWENDA_NODE_RENDERER (object)->priv->sizes, prop_id, value, pspec);
}

static void
lowenda_node_renderer_set_property (GObject *object, guint prop_id, const GValue *value, GParamSpec *pspec)
{
  set_size_property (object, LOWENDA_NODE_RENDERER (object)->priv->sizes, node_sizes, prop_id, value, pspec);
}

// Runs once, before the class_init of any subclass. GObject copies the parent's class structure
// into the subclass, so the fallbacks stand until a subclass puts its own functions over them.
static void
lowenda_node_renderer_class_init (LowendaNodeRendererClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->get_property = lowenda_node_renderer_get_property;
  object_class->set_property = lowenda_node_renderer_set_property;
  klass->draw_node = node_renderer_missing_draw_node;
  klass->get_dock_on_position = node_renderer_missing_get_dock_on_position;
  klass->get_dock_position = node_renderer_missing_get_dock_position;
  klass->is_on_closebutton = node_renderer_missing_is_on_closebutton;
  klass->is_on_resize_handle = node_renderer_missing_is_on_resize_handle;
  klass->get_min_width = node_renderer_missing_get_min_width;
  klass->get_min_height = node_renderer_missing_get_min_height;
  klass->update_name_layout = node_renderer_missing_update_name_layout;
  install_size_properties (object_class, node_sizes);
  // Tells the owner that the measurements have changed. LowendaNode answers by fitting its size
  // and queueing a redraw.
  g_signal_new ("size-changed", G_TYPE_FROM_CLASS (klass), G_SIGNAL_RUN_LAST, 0, NULL, NULL,
      g_cclosure_marshal_VOID__VOID, G_TYPE_NONE, 0);
  // Asks the owner to draw the given child. The renderer only places the child; LowendaNode draws
  // it on its current cairo context.
  g_signal_new ("child-redraw", G_TYPE_FROM_CLASS (klass), G_SIGNAL_RUN_LAST, 0, NULL, NULL,
      g_cclosure_marshal_VOID__OBJECT, G_TYPE_NONE, 1, GTK_TYPE_WIDGET);
}

// The sizes are ready once g_object_new returns, so construct functions of subclasses can already
// rely on them.
static void
lowenda_node_renderer_init (LowendaNodeRenderer *self)
{
  self->priv = (LowendaNodeRendererPrivate *) lowenda_node_renderer_get_instance_private (self);
  init_sizes (self->priv->sizes, node_sizes);
}

LowendaNodeRenderer *
lowenda_node_renderer_construct (GType object_type)
{
  return (LowendaNodeRenderer *) g_object_new (object_type, NULL);
}

// Looks up the class of the actual instance, so the public functions below reach the functions of
// the subclass and not those of the abstract type.
#define NODE_RENDERER_CLASS(self) LOWENDA_NODE_RENDERER_GET_CLASS (self)

// Only self is checked in this and the following dispatchers. Checks on the other arguments are up
// to the implementation, as the default renderer does them.
void
lowenda_node_renderer_draw_node (LowendaNodeRenderer *self, cairo_t *cr, GtkStyleContext *sc,
    GtkAllocation *alloc, GList *dock_renderers, GList *children, gint border_width, gboolean editable)
{
  g_return_if_fail (self != NULL);
  NODE_RENDERER_CLASS (self)->draw_node (
      self, cr, sc, alloc, dock_renderers, children, border_width, editable);
}

// With the default renderer the dock found comes with a new reference for the caller to release;
// NULL means that no dock point was hit.
LopryxDock *
lowenda_node_renderer_get_dock_on_position (
    LowendaNodeRenderer *self, GdkPoint *p, GList *dock_renderers, gint border_width, GtkAllocation *alloc)
{
  g_return_val_if_fail (self != NULL, NULL);
  return NODE_RENDERER_CLASS (self)->get_dock_on_position (self, p, dock_renderers, border_width, alloc);
}

// In the default renderer x and y may each be NULL if the caller does not want them, and the
// result tells whether the dock was found.
gboolean
lowenda_node_renderer_get_dock_position (LowendaNodeRenderer *self, LopryxDock *d, GList *dock_renderers,
    gint border_width, GtkAllocation *alloc, gint *x, gint *y)
{
  g_return_val_if_fail (self != NULL, FALSE);
  return NODE_RENDERER_CLASS (self)->get_dock_position (self, d, dock_renderers, border_width, alloc, x, y);
}

gboolean
lowenda_node_renderer_is_on_closebutton (
    LowendaNodeRenderer *self, GdkPoint *p, GtkAllocation *alloc, gint border_width)
{
  g_return_val_if_fail (self != NULL, FALSE);
  return NODE_RENDERER_CLASS (self)->is_on_closebutton (self, p, alloc, border_width);
}

gboolean
lowenda_node_renderer_is_on_resize_handle (
    LowendaNodeRenderer *self, GdkPoint *p, GtkAllocation *alloc, gint border_width)
{
  g_return_val_if_fail (self != NULL, FALSE);
  return NODE_RENDERER_CLASS (self)->is_on_resize_handle (self, p, alloc, border_width);
}

gint
lowenda_node_renderer_get_min_width (
    LowendaNodeRenderer *self, GList *dock_renderers, GList *children, gint border_width)
{
  g_return_val_if_fail (self != NULL, 0);
  return NODE_RENDERER_CLASS (self)->get_min_width (self, dock_renderers, children, border_width);
}

gint
lowenda_node_renderer_get_min_height (
    LowendaNodeRenderer *self, GList *dock_renderers, GList *children, gint border_width)
{
  g_return_val_if_fail (self != NULL, 0);
  return NODE_RENDERER_CLASS (self)->get_min_height (self, dock_renderers, children, border_width);
}

// With the default renderer this emits size-changed before it returns, so the owner may have been
// laid out again by then.
void
lowenda_node_renderer_update_name_layout (LowendaNodeRenderer *self, const gchar *name)
{
  g_return_if_fail (self != NULL);
  NODE_RENDERER_CLASS (self)->update_name_layout (self, name);
}

gint
lowenda_node_renderer_get_title_spacing (LowendaNodeRenderer *self)
{
  g_return_val_if_fail (self != NULL, 0);
  return self->priv->sizes[NODE_TITLE_SPACING];
}

void
lowenda_node_renderer_set_title_spacing (LowendaNodeRenderer *self, gint value)
{
  g_return_if_fail (self != NULL);
  store_size (G_OBJECT (self), self->priv->sizes, node_sizes, NODE_TITLE_SPACING, value);
}

gint
lowenda_node_renderer_get_delete_btn_size (LowendaNodeRenderer *self)
{
  g_return_val_if_fail (self != NULL, 0);
  return self->priv->sizes[NODE_DELETE_BTN_SIZE];
}

// Reaches the title line height, the minimum width, the icon and the hit test of the default
// renderer, since each of them reads the size anew when called.
void
lowenda_node_renderer_set_delete_btn_size (LowendaNodeRenderer *self, gint value)
{
  g_return_if_fail (self != NULL);
  store_size (G_OBJECT (self), self->priv->sizes, node_sizes, NODE_DELETE_BTN_SIZE, value);
}

gint
lowenda_node_renderer_get_resize_handle_size (LowendaNodeRenderer *self)
{
  g_return_val_if_fail (self != NULL, 0);
  return self->priv->sizes[NODE_RESIZE_HANDLE_SIZE];
}

// LowendaNode compares a border width with this size only when the border is set, so a larger
// handle set later does not widen an existing border.
void
lowenda_node_renderer_set_resize_handle_size (LowendaNodeRenderer *self, gint value)
{
  g_return_if_fail (self != NULL);
  store_size (G_OBJECT (self), self->priv->sizes, node_sizes, NODE_RESIZE_HANDLE_SIZE, value);
}

// Indexes into sizes and dock_sizes, bound to the row order of the table in the same way as those
// of the node renderer.
enum {
  DOCK_DOCKPOINT_HEIGHT,
  DOCK_SPACING_X,
  DOCK_SPACING_Y
};

static const SizeProperty dock_sizes[N_SIZES] = {
  { "dockpoint-height", 16 },
  { "spacing-x", 5 },
  { "spacing-y", 3 },
};

struct _LowendaDockRendererPrivate {
  gint sizes[N_SIZES];
};

G_DEFINE_ABSTRACT_TYPE_WITH_PRIVATE (LowendaDockRenderer, lowenda_dock_renderer, G_TYPE_OBJECT)

static void
dock_renderer_missing_draw_dock (LowendaDockRenderer *self, cairo_t *, GtkStyleContext *, gint, gint, gint)
{
  NOT_IMPLEMENTED (self, "lowenda_dock_renderer_draw_dock");
}

static gint
dock_renderer_missing_get_min_height (LowendaDockRenderer *self)
{
  NOT_IMPLEMENTED (self, "lowenda_dock_renderer_get_min_height");
  return 0;
}

static gint
dock_renderer_missing_get_min_width (LowendaDockRenderer *self)
{
  NOT_IMPLEMENTED (self, "lowenda_dock_renderer_get_min_width");
  return 0;
}

static void
dock_renderer_missing_update_name_layout (LowendaDockRenderer *self, gboolean)
{
  NOT_IMPLEMENTED (self, "lowenda_dock_renderer_update_name_layout");
}

// NULL is a result that callers must expect: the node's lookup and the default node renderer both
// test for it before using the dock.
static LopryxDock *
dock_renderer_missing_get_dock (LowendaDockRenderer *self)
{
  NOT_IMPLEMENTED (self, "lowenda_dock_renderer_get_dock");
  return NULL;
}

static void
lowenda_dock_renderer_get_property (GObject *object, guint prop_id, GValue *value, GParamSpec *pspec)
{
  get_size_property (object, LOWENDA_DOCK_RENDERER (object)->priv->sizes, prop_id, value, pspec);
}

static void
lowenda_dock_renderer_set_property (GObject *object, guint prop_id, const GValue *value, GParamSpec *pspec)
{
  set_size_property (object, LOWENDA_DOCK_RENDERER (object)->priv->sizes, dock_sizes, prop_id, value, pspec);
}

// Same scheme as in the node renderer: fallbacks first, for subclasses to replace, then the size
// properties and the signal.
static void
lowenda_dock_renderer_class_init (LowendaDockRendererClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->get_property = lowenda_dock_renderer_get_property;
  object_class->set_property = lowenda_dock_renderer_set_property;
  klass->draw_dock = dock_renderer_missing_draw_dock;
  klass->get_min_height = dock_renderer_missing_get_min_height;
  klass->get_min_width = dock_renderer_missing_get_min_width;
  klass->update_name_layout = dock_renderer_missing_update_name_layout;
  klass->get_dock = dock_renderer_missing_get_dock;
  install_size_properties (object_class, dock_sizes);
  g_signal_new ("size-changed", G_TYPE_FROM_CLASS (klass), G_SIGNAL_RUN_LAST, 0, NULL, NULL,
      g_cclosure_marshal_VOID__VOID, G_TYPE_NONE, 0);
}

static void
lowenda_dock_renderer_init (LowendaDockRenderer *self)
{
  self->priv = (LowendaDockRendererPrivate *) lowenda_dock_renderer_get_instance_private (self);
  init_sizes (self->priv->sizes, dock_sizes);
}

LowendaDockRenderer *
lowenda_dock_renderer_construct (GType object_type)
{
  return (LowendaDockRenderer *) g_object_new (object_type, NULL);
}

#define DOCK_RENDERER_CLASS(self) LOWENDA_DOCK_RENDERER_GET_CLASS (self)

// In the default renderer x is the left edge of the area for the dock and width its extent. A sink
// is drawn from the left edge and ignores width, while a source is placed against the right edge x
// + width.
void
lowenda_dock_renderer_draw_dock (
    LowendaDockRenderer *self, cairo_t *cr, GtkStyleContext *sc, gint x, gint y, gint width)
{
  g_return_if_fail (self != NULL);
  DOCK_RENDERER_CLASS (self)->draw_dock (self, cr, sc, x, y, width);
}

gint
lowenda_dock_renderer_get_min_height (LowendaDockRenderer *self)
{
  g_return_val_if_fail (self != NULL, 0);
  return DOCK_RENDERER_CLASS (self)->get_min_height (self);
}

gint
lowenda_dock_renderer_get_min_width (LowendaDockRenderer *self)
{
  g_return_val_if_fail (self != NULL, 0);
  return DOCK_RENDERER_CLASS (self)->get_min_width (self);
}

// Must be called once after construction as well as on changes: the default renderer starts with
// an empty label. LowendaNode does this when it registers the dock.
void
lowenda_dock_renderer_update_name_layout (LowendaDockRenderer *self, gboolean show_types)
{
  g_return_if_fail (self != NULL);
  DOCK_RENDERER_CLASS (self)->update_name_layout (self, show_types);
}

// The default renderer returns a new reference, which the callers here drop as soon as they are
// done with the dock. An implementation that returned a borrowed pointer would lose a reference
// with each call.
LopryxDock *
lowenda_dock_renderer_get_dock (LowendaDockRenderer *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  return DOCK_RENDERER_CLASS (self)->get_dock (self);
}

gint
lowenda_dock_renderer_get_dockpoint_height (LowendaDockRenderer *self)
{
  g_return_val_if_fail (self != NULL, 0);
  return self->priv->sizes[DOCK_DOCKPOINT_HEIGHT];
}

void
lowenda_dock_renderer_set_dockpoint_height (LowendaDockRenderer *self, gint value)
{
  g_return_if_fail (self != NULL);
  store_size (G_OBJECT (self), self->priv->sizes, dock_sizes, DOCK_DOCKPOINT_HEIGHT, value);
}

gint
lowenda_dock_renderer_get_spacing_x (LowendaDockRenderer *self)
{
  g_return_val_if_fail (self != NULL, 0);
  return self->priv->sizes[DOCK_SPACING_X];
}

void
lowenda_dock_renderer_set_spacing_x (LowendaDockRenderer *self, gint value)
{
  g_return_if_fail (self != NULL);
  store_size (G_OBJECT (self), self->priv->sizes, dock_sizes, DOCK_SPACING_X, value);
}

gint
lowenda_dock_renderer_get_spacing_y (LowendaDockRenderer *self)
{
  g_return_val_if_fail (self != NULL, 0);
  return self->priv->sizes[DOCK_SPACING_Y];
}

void
lowenda_dock_renderer_set_spacing_y (LowendaDockRenderer *self, gint value)
{
  g_return_if_fail (self != NULL);
  store_size (G_OBJECT (self), self->priv->sizes, dock_sizes, DOCK_SPACING_Y, value);
}

/* Layouts of the default renderers start empty, made for a throw-away
 * label so that they carry the default font of labels. */
static PangoLayout *
empty_label_layout (void)
{
  GtkWidget *label = gtk_label_new ("");
  // A new widget has a floating reference. Sinking it makes this function the owner, so that the
  // destroy and unref below free the label; the layout holds its own reference on its Pango
  // context and outlives it.
  g_object_ref_sink (label);
  PangoLayout *layout = gtk_widget_create_pango_layout (label, "");
  gtk_widget_destroy (label);
  g_object_unref (label);
  return layout;
}

/* A style context for an element drawn inside the widget of sc: the themes
   style buttons and radio indicators by their element names ("button",
   "radio"), so the element is named as well as given the style class of
   that name.  It starts in the state of sc.  Release it with
   g_object_unref. */
static GtkStyleContext *
element_context (GtkStyleContext *sc, const gchar *name, GType type)
{
  // The path of sc is copied, because it belongs to that context and must not gain the extra
  // element.
  GtkWidgetPath *path = gtk_widget_path_copy (gtk_style_context_get_path (sc));
  gtk_widget_path_append_type (path, type);
  // Position -1 means the last element of the path, which is the one just appended.
  gtk_widget_path_iter_set_object_name (path, -1, name);
  gtk_widget_path_iter_add_class (path, -1, name);
  GtkStyleContext *element = gtk_style_context_new ();
  gtk_style_context_set_screen (element, gtk_style_context_get_screen (sc));
  gtk_style_context_set_path (element, path);
  // With sc as its parent the element inherits what the theme sets on the surrounding widget, such
  // as colours it does not define itself.
  gtk_style_context_set_parent (element, sc);
  gtk_style_context_set_state (element, gtk_style_context_get_state (sc));
  // The context keeps its own hold on the path, so ours can go.
  gtk_widget_path_unref (path);
  return element;
}

/* Both default renderers draw their names in the text colour of a button. */
static void
draw_label (cairo_t *cr, GtkStyleContext *sc, PangoLayout *layout, gint x, gint y)
{
  GtkStyleContext *button = element_context (sc, "button", GTK_TYPE_BUTTON);
  // The save and restore keep the text colour from becoming the source of whatever is drawn next
  // on the same context.
  cairo_save (cr);
  GdkRGBA color;
  gtk_style_context_get_color (button, GTK_STATE_FLAG_NORMAL, &color);
  gdk_cairo_set_source_rgba (cr, &color);
  // The point is the top left corner of the text, not its baseline.
  cairo_move_to (cr, x, y);
  pango_cairo_show_layout (cr, layout);
  cairo_restore (cr);
  g_object_unref (button);
}

static gboolean
layout_has_text (PangoLayout *layout)
{
  // Looks at the text without markup, so a node with an empty name counts as having none even
  // though its layout was set from "<b></b>".
  const char *text = pango_layout_get_text (layout);
  return text != NULL && *text != '\0';
}

/* The default node renderer. */

struct _LowendaDefaultNodeRendererPrivate {
  PangoLayout *name_layout;
};

G_DEFINE_TYPE_WITH_PRIVATE (
    LowendaDefaultNodeRenderer, lowenda_default_node_renderer, LOWENDA_TYPE_NODE_RENDERER)

gint
lowenda_default_node_renderer_get_title_line_height (LowendaDefaultNodeRenderer *self)
{
  // The title row is as high as the taller of name and delete button, plus the spacing. With a
  // name 18 pixels high and the default sizes this is 15 + max(18, 16) = 33. Drawing, hit tests
  // and the minimum height all start the docks from this value, so they have to keep using it
  // together.
  g_return_val_if_fail (self != NULL, 0);
  LowendaNodeRenderer *base = LOWENDA_NODE_RENDERER (self);
  gint height = 0;
  pango_layout_get_pixel_size (self->priv->name_layout, NULL, &height);
  return lowenda_node_renderer_get_title_spacing (base)
         + MAX (height, lowenda_node_renderer_get_delete_btn_size (base));
}

static void
default_node_update_name_layout (LowendaNodeRenderer *base, const gchar *name)
{
  // A NULL name is refused and the layout keeps its old text.
  g_return_if_fail (name != NULL);
  LowendaDefaultNodeRenderer *self = LOWENDA_DEFAULT_NODE_RENDERER (base);
  // Names are plain text: escaped, so "<" or "&" in one shows as written.
  gchar *markup = g_markup_printf_escaped ("<b>%s</b>", name);
  pango_layout_set_markup (self->priv->name_layout, markup, -1);
  g_free (markup);
  // Emitted only once the layout holds the new text, because the node measures it from within the
  // handler.
  g_signal_emit_by_name (self, "size-changed");
}

// Measures the first child alone, the same one that draw_node shows; further children have no
// effect. It asks for the minimum size, not the natural one, and gives 0 when there is no child.
static gint
first_child_min (GList *children, gboolean width)
{
  if (children == NULL)
    return 0;
  gint min = 0;
  if (width)
    gtk_widget_get_preferred_width (GTK_WIDGET (children->data), &min, NULL);
  else
    gtk_widget_get_preferred_height (GTK_WIDGET (children->data), &min, NULL);
  return min;
}

// The rows lie below one another, so the widest decides. A name of 80 pixels needs 80 + 15 + 16 =
// 111; if one dock needs 130, the width is 130, and with a border of 10 on both sides the result
// is 150.
static gint
default_node_get_min_width (LowendaNodeRenderer *base, GList *docks, GList *children, gint border)
{
  LowendaDefaultNodeRenderer *self = LOWENDA_DEFAULT_NODE_RENDERER (base);
  gint width = 0;
  if (layout_has_text (self->priv->name_layout))
    {
      gint text = 0;
      pango_layout_get_pixel_size (self->priv->name_layout, &text, NULL);
      width = text + lowenda_node_renderer_get_title_spacing (base)
              + lowenda_node_renderer_get_delete_btn_size (base);
    }
  for (GList *l = docks; l != NULL; l = l->next)
    width = MAX (width, lowenda_dock_renderer_get_min_width (LOWENDA_DOCK_RENDERER (l->data)));
  width = MAX (width, first_child_min (children, TRUE));
  return width + 2 * border;
}

// Heights add up, in the order in which draw_node stacks the parts. A title line of 33, a border
// of 10 above and below, two docks of 19 each and a child of 50 give 33 + 20 + 38 + 50 = 141. A
// part added to the drawing has to be counted here too, or the child loses that space.
static gint
default_node_get_min_height (LowendaNodeRenderer *base, GList *docks, GList *children, gint border)
{
  LowendaDefaultNodeRenderer *self = LOWENDA_DEFAULT_NODE_RENDERER (base);
  gint height = lowenda_default_node_renderer_get_title_line_height (self) + 2 * border;
  for (GList *l = docks; l != NULL; l = l->next)
    height += lowenda_dock_renderer_get_min_height (LOWENDA_DOCK_RENDERER (l->data));
  return height + first_child_min (children, FALSE);
}

// Docks of neither kind, and missing ones, have no dock point, so they can be neither found nor
// hit.
static gboolean
dock_is_sink_or_source (LopryxDock *dock)
{
  return dock != NULL && (LOPRYX_IS_SINK (dock) || LOPRYX_IS_SOURCE (dock));
}

static gboolean
default_node_get_dock_position (LowendaNodeRenderer *base, LopryxDock *d, GList *docks, gint border,
    GtkAllocation *alloc, gint *x, gint *y)
{
  g_return_val_if_fail (d != NULL, FALSE);
  g_return_val_if_fail (alloc != NULL, FALSE);
  LowendaDefaultNodeRenderer *self = LOWENDA_DEFAULT_NODE_RENDERER (base);
  // Both outputs are cleared first, so a caller gets 0 and not an old value when the dock is not
  // found.
  if (x)
    *x = 0;
  if (y)
    *y = 0;
  gint i = 0;
  for (GList *l = docks; l != NULL; l = l->next, i++)
    {
      LowendaDockRenderer *renderer = LOWENDA_DOCK_RENDERER (l->data);
      LopryxDock *dock = lowenda_dock_renderer_get_dock (renderer);
      // Match and kind are worked out before the unref, because checking the type has to follow
      // the pointer while the reference is still held.
      gboolean match = dock == d && dock_is_sink_or_source (dock);
      gboolean sink = dock != NULL && LOPRYX_IS_SINK (dock);
      if (dock)
        g_object_unref (dock);
      if (!match)
        continue;
      gint h = lowenda_dock_renderer_get_dockpoint_height (renderer);
      // The centre of the dock point, at the left border for a sink and at the right one for a
      // source. With x 100, width 200, border 10 and a point of 16, a sink lies at 100 + 10 + 8 =
      // 118 and a source at 300 - 10 - 8 = 282.
      gint px = sink ? alloc->x + border + h / 2 : alloc->x + alloc->width - border - h / 2;
      gint py = alloc->y + border + lowenda_default_node_renderer_get_title_line_height (self) + h / 2
                + i * lowenda_dock_renderer_get_min_height (renderer);
      if (x)
        *x = px;
      if (y)
        *y = py;
      return TRUE;
    }
  return FALSE;
}

static LopryxDock *
default_node_get_dock_on_position (
    LowendaNodeRenderer *base, GdkPoint *p, GList *docks, gint border, GtkAllocation *alloc)
{
  g_return_val_if_fail (p != NULL, NULL);
  g_return_val_if_fail (alloc != NULL, NULL);
  LowendaDefaultNodeRenderer *self = LOWENDA_DEFAULT_NODE_RENDERER (base);
  gint title = lowenda_default_node_renderer_get_title_line_height (self);
  gint i = 0;
  for (GList *l = docks; l != NULL; l = l->next, i++)
    {
      LowendaDockRenderer *renderer = LOWENDA_DOCK_RENDERER (l->data);
      LopryxDock *dock = lowenda_dock_renderer_get_dock (renderer);
      // Skipping a dock still advances i, which counts rows and not only the docks that can be
      // hit.
      if (!dock_is_sink_or_source (dock))
        {
          if (dock)
            g_object_unref (dock);
          continue;
        }
      gint h = lowenda_dock_renderer_get_dockpoint_height (renderer);
      // The left edge of the dock point's square, matching where the dock is drawn. With x 100,
      // width 200, border 10 and a point of 16 it is 110 for a sink and 274 for a source.
      gint x0 = LOPRYX_IS_SINK (dock) ? alloc->x + border : alloc->x + alloc->width - border - h;
      gint y0 = alloc->y + border + title + i * lowenda_dock_renderer_get_min_height (renderer);
      // The edges themselves do not count: for a left edge of 110 and a side of 16, x from 111 to
      // 125 is a hit. The dock is returned with the reference taken above, which passes to the
      // caller; a dock that was missed is released below.
      if (x0 < p->x && p->x < x0 + h && y0 < p->y && p->y < y0 + h)
        return dock;
      g_object_unref (dock);
    }
  return NULL;
}

static gboolean
default_node_is_on_closebutton (LowendaNodeRenderer *base, GdkPoint *p, GtkAllocation *alloc, gint border)
{
  g_return_val_if_fail (p != NULL, FALSE);
  g_return_val_if_fail (alloc != NULL, FALSE);
  gint s = lowenda_node_renderer_get_delete_btn_size (base);
  // The same square in which draw_node puts the delete icon: right aligned inside the border, at
  // the top. Moving one means moving the other. With x 100, width 200, border 10 and a button of
  // 16 it begins at 274, so x from 275 to 289 is inside.
  gint bx = alloc->x + alloc->width - s - border;
  gint by = alloc->y + border;
  return bx < p->x && p->x < bx + s && by < p->y && p->y < by + s;
}

// The border is not used, since the handle sits in the outermost corner of the allocation and not
// inside the border.
static gboolean
default_node_is_on_resize_handle (LowendaNodeRenderer *base, GdkPoint *p, GtkAllocation *alloc, gint)
{
  g_return_val_if_fail (p != NULL, FALSE);
  g_return_val_if_fail (alloc != NULL, FALSE);
  gint r = lowenda_node_renderer_get_resize_handle_size (base);
  gint right = alloc->x + alloc->width, bottom = alloc->y + alloc->height;
  // Tests the whole square around the triangle that draw_node paints. For a right edge of 300 and
  // a handle of 10, x from 291 to 299 counts, and the same goes for the height.
  return right - r < p->x && p->x < right && bottom - r < p->y && p->y < bottom;
}

static void
default_node_draw_node (LowendaNodeRenderer *base, cairo_t *cr, GtkStyleContext *sc, GtkAllocation *alloc,
    GList *docks, GList *children, gint border, gboolean editable)
{
  g_return_if_fail (cr != NULL);
  g_return_if_fail (sc != NULL);
  g_return_if_fail (alloc != NULL);
  LowendaDefaultNodeRenderer *self = LOWENDA_DEFAULT_NODE_RENDERER (base);

  // The frame comes first because everything after it is painted on top. The node borrows the look
  // of a button from the theme.
  GtkStyleContext *button = element_context (sc, "button", GTK_TYPE_BUTTON);
  gtk_render_background (button, cr, alloc->x, alloc->y, alloc->width, alloc->height);
  gtk_render_frame (button, cr, alloc->x, alloc->y, alloc->width, alloc->height);
  g_object_unref (button);

  if (layout_has_text (self->priv->name_layout))
    draw_label (cr, sc, self->priv->name_layout, alloc->x + border, alloc->y + border);

  gint s = lowenda_node_renderer_get_delete_btn_size (base);
  // The icon appears only when the node may be edited. Its place does not depend on this, so the
  // rest of the layout is the same either way.
  if (editable)
    {
      cairo_save (cr);
      GError *error = NULL;
      GdkPixbuf *icon = gtk_icon_theme_load_icon (
          gtk_icon_theme_get_default (), "edit-delete", s, (GtkIconLookupFlags) 0, &error);
      // A theme without the icon costs only the icon: the error is released and the node is drawn
      // to the end.
      if (icon == NULL)
        {
          g_warning ("Could not load close-node-icon 'edit-delete'");
          g_clear_error (&error);
        }
      else
        {
          gdk_cairo_set_source_pixbuf (cr, icon, alloc->x + alloc->width - s - border, alloc->y + border);
          cairo_paint (cr);
          g_object_unref (icon);
        }
      cairo_restore (cr);
    }

  // From here t is the distance from the inner top edge to the next free row. It starts below the
  // title and ends below the last dock, where the child begins.
  gint t = lowenda_default_node_renderer_get_title_line_height (self);
  for (GList *l = docks; l != NULL; l = l->next)
    {
      LowendaDockRenderer *renderer = LOWENDA_DOCK_RENDERER (l->data);
      LopryxDock *dock = lowenda_dock_renderer_get_dock (renderer);
      // A sink gets the left edge moved in by the border. A source is shifted left by the border
      // at full width, so its right edge ends up inside: for x 100, width 200 and border 10 it
      // gets x 90, and 90 + 200 = 290 is the edge of its dock point.
      if (dock != NULL && LOPRYX_IS_SINK (dock))
        lowenda_dock_renderer_draw_dock (
            renderer, cr, sc, alloc->x + border, alloc->y + border + t, alloc->width);
      else if (dock != NULL && LOPRYX_IS_SOURCE (dock))
        lowenda_dock_renderer_draw_dock (
            renderer, cr, sc, alloc->x - border, alloc->y + border + t, alloc->width);
      if (dock)
        g_object_unref (dock);
      // Added for each dock, even one that is neither sink nor source and draws nothing, just as
      // default_node_get_min_height counts it.
      t += lowenda_dock_renderer_get_min_height (renderer);
    }

  if (children != NULL)
    {
      GtkWidget *child = GTK_WIDGET (children->data);
      // Relative to the node, unlike the other coordinates here, which include alloc->x and
      // alloc->y; the node's handler adds its own position back when it draws. For a size of 200
      // by 150, border 10 and t 71 the child gets 180 by 59. MAX stops a node that is too small
      // from producing a negative size.
      GtkAllocation child_alloc = { border, border + t, MAX (0, alloc->width - 2 * border),
        MAX (0, alloc->height - 2 * border - t) };
      gtk_widget_size_allocate (child, &child_alloc);
      // The renderer keeps no pointer to its node, so it asks through the signal. The child must
      // have its allocation by now, as the handler reads it to find the place.
      g_signal_emit_by_name (self, "child-redraw", child);
    }

  gint r = lowenda_node_renderer_get_resize_handle_size (base);
  gtk_style_context_save (sc);
  cairo_save (cr);
  cairo_set_source_rgba (cr, 0.5, 0.5, 0.5, 0.5);
  // A half transparent grey triangle that fills the bottom right corner, with both short sides r
  // long. It is painted last and so lies over the child if they meet.
  cairo_move_to (cr, alloc->x + alloc->width, alloc->y + alloc->height);
  cairo_line_to (cr, alloc->x + alloc->width - r, alloc->y + alloc->height);
  cairo_line_to (cr, alloc->x + alloc->width, alloc->y + alloc->height - r);
  cairo_close_path (cr);
  cairo_fill (cr);
  cairo_restore (cr);
  gtk_style_context_restore (sc);
}

// g_clear_object accepts NULL, so this also works for an object whose name_layout was never set.
static void
lowenda_default_node_renderer_finalize (GObject *object)
{
  g_clear_object (&LOWENDA_DEFAULT_NODE_RENDERER (object)->priv->name_layout);
  G_OBJECT_CLASS (lowenda_default_node_renderer_parent_class)->finalize (object);
}

// Fills every slot of the abstract class, so none of the fallbacks remains for this type.
static void
lowenda_default_node_renderer_class_init (LowendaDefaultNodeRendererClass *klass)
{
  G_OBJECT_CLASS (klass)->finalize = lowenda_default_node_renderer_finalize;
  LowendaNodeRendererClass *renderer_class = LOWENDA_NODE_RENDERER_CLASS (klass);
  renderer_class->draw_node = default_node_draw_node;
  renderer_class->get_dock_on_position = default_node_get_dock_on_position;
  renderer_class->get_dock_position = default_node_get_dock_position;
  renderer_class->is_on_closebutton = default_node_is_on_closebutton;
  renderer_class->is_on_resize_handle = default_node_is_on_resize_handle;
  renderer_class->get_min_width = default_node_get_min_width;
  renderer_class->get_min_height = default_node_get_min_height;
  renderer_class->update_name_layout = default_node_update_name_layout;
}

// Sets up the private data only. The layout is made in the construct function, so an object from a
// bare g_object_new has none and cannot measure or draw yet.
static void
lowenda_default_node_renderer_init (LowendaDefaultNodeRenderer *self)
{
  self->priv
      = (LowendaDefaultNodeRendererPrivate *) lowenda_default_node_renderer_get_instance_private (self);
}

// The node is checked but not stored, which avoids a reference cycle: the node holds the renderer,
// and the renderer reaches back only through its signals.
LowendaDefaultNodeRenderer *
lowenda_default_node_renderer_construct (GType object_type, LowendaNode *n)
{
  g_return_val_if_fail (n != NULL, NULL);
  LowendaDefaultNodeRenderer *self
      = (LowendaDefaultNodeRenderer *) lowenda_node_renderer_construct (object_type);
  self->priv->name_layout = empty_label_layout ();
  return self;
}

LowendaDefaultNodeRenderer *
lowenda_default_node_renderer_new (LowendaNode *n)
{
  return lowenda_default_node_renderer_construct (LOWENDA_TYPE_DEFAULT_NODE_RENDERER, n);
}

/* The default dock renderer. */

struct _LowendaDefaultDockRendererPrivate {
  // Holds the label last built by default_dock_update_name_layout. Both minimum sizes are measured
  // from it, so they are only as current as that call.
  PangoLayout *name_layout;
  // An owned reference, set once at construction and never NULL after it; the functions that draw
  // or label the dock use it without a check.
  LopryxDock *dock;
};

G_DEFINE_TYPE_WITH_PRIVATE (
    LowendaDefaultDockRenderer, lowenda_default_dock_renderer, LOWENDA_TYPE_DOCK_RENDERER)

static void
default_dock_update_name_layout (LowendaDockRenderer *base, gboolean show_types)
{
  // A dock called "in" of type "gint" reads "gint : in" with types shown, the type in italics, and
  // just "in" without. A missing name counts as empty text, so the markup functions do not get
  // NULL.
  LowendaDefaultDockRenderer *self = LOWENDA_DEFAULT_DOCK_RENDERER (base);
  LopryxDock *dock = self->priv->dock;
  const gchar *name = lopryx_dock_get_name (dock);
  if (name == NULL)
    name = "";
  gchar *markup;
  if (show_types)
    {
      // The stored type name wins, and the dock is asked to work one out only when there is none.
      // The stored one is duplicated so that either way there is a string of our own to free
      // below.
      gchar *type_text = lopryx_dock_get_typename (dock) != NULL ? g_strdup (lopryx_dock_get_typename (dock))
                                                                 : lopryx_dock_determine_typestring (dock);
      // This call escapes its arguments and leaves the format alone, so a type such as "List<int>"
      // is shown as written while the italics still work.
      markup = g_markup_printf_escaped ("<i>%s</i> : %s", type_text ? type_text : "", name);
      g_free (type_text);
    }
  else
    markup = g_markup_escape_text (name, -1);
  pango_layout_set_markup (self->priv->name_layout, markup, -1);
  g_free (markup);
  // Last, because the handler in the node measures the layout that was just filled.
  g_signal_emit_by_name (self, "size-changed");
}

static gint
default_dock_get_min_width (LowendaDockRenderer *base)
{
  LowendaDefaultDockRenderer *self = LOWENDA_DEFAULT_DOCK_RENDERER (base);
  gint width = 0;
  pango_layout_get_pixel_size (self->priv->name_layout, &width, NULL);
  return width + lowenda_dock_renderer_get_dockpoint_height (base)
         + lowenda_dock_renderer_get_spacing_y (base);
}

// A row has to hold the taller of label and dock point, plus the vertical gap to the next one.
// With the default sizes a label of 18 gives max(18, 16) + 3 = 21, and one of 12 gives 16 + 3 =
// 19.
static gint
default_dock_get_min_height (LowendaDockRenderer *base)
{
  LowendaDefaultDockRenderer *self = LOWENDA_DEFAULT_DOCK_RENDERER (base);
  gint height = 0;
  pango_layout_get_pixel_size (self->priv->name_layout, NULL, &height);
  return MAX (height, lowenda_dock_renderer_get_dockpoint_height (base))
         + lowenda_dock_renderer_get_spacing_y (base);
}

// Adds a reference for the caller, so that the dock stays valid even if this renderer goes away in
// the meantime.
static LopryxDock *
default_dock_get_dock (LowendaDockRenderer *base)
{
  LopryxDock *dock = LOWENDA_DEFAULT_DOCK_RENDERER (base)->priv->dock;
  return dock ? LOPRYX_DOCK (g_object_ref (dock)) : NULL;
}

/* The style of a dock point: a radio indicator, checked when the dock is
   linked, prelit while highlighted, active while dragged.  Release it with
   g_object_unref. */
static GtkStyleContext *
dock_point_context (LowendaDefaultDockRenderer *self, GtkStyleContext *sc)
{
  LopryxDock *dock = self->priv->dock;
  // The context comes with the state of the surrounding widget, which the call at the end replaces
  // entirely; only the dock's own condition shows in the point.
  GtkStyleContext *radio = element_context (sc, "radio", GTK_TYPE_RADIO_BUTTON);
  GtkStateFlags state = lopryx_dock_is_linked (dock) ? GTK_STATE_FLAG_CHECKED : GTK_STATE_FLAG_NORMAL;
  // The flags are combined, not exchanged: a linked dock under highlight is both checked and
  // prelit.
  if (lopryx_dock_get_highlight (dock))
    state = (GtkStateFlags) (state | GTK_STATE_FLAG_PRELIGHT);
  if (lopryx_dock_get_active (dock))
    state = (GtkStateFlags) (state | GTK_STATE_FLAG_ACTIVE);
  gtk_style_context_set_state (radio, state);
  return radio;
}

/* A dock point of side h at (x, y). */
static void
draw_dock_point (LowendaDefaultDockRenderer *self, cairo_t *cr, GtkStyleContext *sc, gint x, gint y, gint h)
{
  GtkStyleContext *radio = dock_point_context (self, sc);
  gtk_render_background (radio, cr, x - 0.5, y - 0.5, h, h);
  gtk_render_frame (radio, cr, x - 0.5, y - 0.5, h, h);
  gtk_render_option (radio, cr, x, y, h, h);
  g_object_unref (radio);
}

// Lays out from left to right: the point at x, then the horizontal gap, then the name. For x 110
// with the default sizes, the name starts at 110 + 16 + 5 = 131. Point and name share the same top
// edge.
void
lowenda_default_dock_renderer_draw_sink (
    LowendaDefaultDockRenderer *self, cairo_t *cr, GtkStyleContext *sc, gint x, gint y)
{
  g_return_if_fail (self != NULL);
  g_return_if_fail (cr != NULL);
  g_return_if_fail (sc != NULL);
  LowendaDockRenderer *base = LOWENDA_DOCK_RENDERER (self);
  gint h = lowenda_dock_renderer_get_dockpoint_height (base);
  draw_dock_point (self, cr, sc, x, y, h);
  draw_label (cr, sc, self->priv->name_layout, x + h + lowenda_dock_renderer_get_spacing_x (base), y);
}

// The mirror of the sink: everything is measured back from the right edge.
void
lowenda_default_dock_renderer_draw_source (
    LowendaDefaultDockRenderer *self, cairo_t *cr, GtkStyleContext *sc, gint x, gint y, gint width)
{
  g_return_if_fail (self != NULL);
  g_return_if_fail (cr != NULL);
  g_return_if_fail (sc != NULL);
  LowendaDockRenderer *base = LOWENDA_DOCK_RENDERER (self);
  gint h = lowenda_dock_renderer_get_dockpoint_height (base);
  gint e = x + width;
  // The point ends exactly at the right edge. For x 90, width 200 and a point of 16 it runs from
  // 274 to 290, the square that default_node_get_dock_on_position tests.
  draw_dock_point (self, cr, sc, e - h, y, h);
  draw_label (cr, sc, self->priv->name_layout, e - lowenda_dock_renderer_get_min_width (base), y);
}

// The kind of dock picks the layout, and a dock that is neither sink nor source draws nothing.
static void
default_dock_draw_dock (
    LowendaDockRenderer *base, cairo_t *cr, GtkStyleContext *sc, gint x, gint y, gint width)
{
  g_return_if_fail (cr != NULL);
  g_return_if_fail (sc != NULL);
  LowendaDefaultDockRenderer *self = LOWENDA_DEFAULT_DOCK_RENDERER (base);
  if (LOPRYX_IS_SINK (self->priv->dock))
    lowenda_default_dock_renderer_draw_sink (self, cr, sc, x, y);
  else if (LOPRYX_IS_SOURCE (self->priv->dock))
    lowenda_default_dock_renderer_draw_source (self, cr, sc, x, y, width);
}

// Gives back the layout and the reference on the dock taken in the construct function, then chains
// up so that the parent classes can release theirs.
static void
lowenda_default_dock_renderer_finalize (GObject *object)
{
  LowendaDefaultDockRendererPrivate *priv = LOWENDA_DEFAULT_DOCK_RENDERER (object)->priv;
  g_clear_object (&priv->name_layout);
  g_clear_object (&priv->dock);
  G_OBJECT_CLASS (lowenda_default_dock_renderer_parent_class)->finalize (object);
}

// Like the default node renderer, this leaves no slot to the fallbacks.
static void
lowenda_default_dock_renderer_class_init (LowendaDefaultDockRendererClass *klass)
{
  G_OBJECT_CLASS (klass)->finalize = lowenda_default_dock_renderer_finalize;
  LowendaDockRendererClass *renderer_class = LOWENDA_DOCK_RENDERER_CLASS (klass);
  renderer_class->draw_dock = default_dock_draw_dock;
  renderer_class->get_min_height = default_dock_get_min_height;
  renderer_class->get_min_width = default_dock_get_min_width;
  renderer_class->update_name_layout = default_dock_update_name_layout;
  renderer_class->get_dock = default_dock_get_dock;
}

static void
lowenda_default_dock_renderer_init (LowendaDefaultDockRenderer *self)
{
  self->priv
      = (LowendaDefaultDockRendererPrivate *) lowenda_default_dock_renderer_get_instance_private (self);
}

// Both arguments must be given, though only the dock is kept; the node is merely checked. The
// label is still empty on return, and the caller has to run
// lowenda_dock_renderer_update_name_layout to fill it.
LowendaDefaultDockRenderer *
lowenda_default_dock_renderer_construct (GType object_type, LowendaNode *n, LopryxDock *d)
{
  g_return_val_if_fail (n != NULL, NULL);
  g_return_val_if_fail (d != NULL, NULL);
  LowendaDefaultDockRenderer *self
      = (LowendaDefaultDockRenderer *) lowenda_dock_renderer_construct (object_type);
  self->priv->name_layout = empty_label_layout ();
  // The renderer keeps its dock alive, so it can still be drawn and looked up until the node
  // unregisters it.
  self->priv->dock = LOPRYX_DOCK (g_object_ref (d));
  return self;
}

LowendaDefaultDockRenderer *
lowenda_default_dock_renderer_new (LowendaNode *n, LopryxDock *d)
{
  return lowenda_default_dock_renderer_construct (LOWENDA_TYPE_DEFAULT_DOCK_RENDERER, n, d);
}
