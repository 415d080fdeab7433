/* The display operation: a sink that shows whatever reaches its input pad
 * in a window.  It processes nothing itself; on attach it opens a window
 * with a view pointed at a pass-through node fed by its input, and the view
 * renders the upstream graph on demand. */
#include <gegl-plugin.h>
#include <gegl.h>
#include <operation/gegl-operation-sink.h>
#include <gtk/gtk.h>

#include <xequorin/lozell-view.h>

#include <cstring>

#define LOZELL_DISPLAY_TEXT_DOMAIN "lozell-0.1"

namespace {

const char *
translated (const char *text)
{
  return g_dgettext (LOZELL_DISPLAY_TEXT_DOMAIN, text);
}

enum {
  PROP_0,
  PROP_WINDOW_TITLE
};

struct DisplayState {
  GtkWidget *window;
  GtkWidget *view;
  GeglNode *node;  /* the inner pass-through node, a child of the operation's node */
  GeglNode *input; /* the operation node's input proxy */
};

struct DisplayProperties {
  DisplayState *priv;
  gchar *window_title;
};

struct GeglChant {
  GeglOperationSink parent_instance;
  DisplayProperties *properties;
};

struct GeglChantClass {
  GeglOperationSinkClass parent_class;
};

gpointer display_parent_class = nullptr;

DisplayProperties *
properties_of (gpointer operation)
{
  return reinterpret_cast<GeglChant *> (operation)->properties;
}

void
free_properties (gpointer operation)
{
  DisplayProperties *props = properties_of (operation);
  g_free (props->window_title);
  g_free (props);
}

GObject *
display_constructor (GType type, guint n, GObjectConstructParam *params)
{
  GObject *object = G_OBJECT_CLASS (display_parent_class)->constructor (type, n, params);
  g_object_set_data_full (object, "chant-data", object, free_properties);
  return object;
}

void
display_set_property (GObject *object, guint prop_id, const GValue *value, GParamSpec *pspec)
{
  DisplayProperties *props = properties_of (object);
  switch (prop_id)
    {
    case PROP_WINDOW_TITLE:
      g_free (props->window_title);
      props->window_title = g_value_dup_string (value);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, prop_id, pspec);
      break;
    }
}

void
display_get_property (GObject *object, guint prop_id, GValue *value, GParamSpec *pspec)
{
  DisplayProperties *props = properties_of (object);
  switch (prop_id)
    {
    case PROP_WINDOW_TITLE:
      g_value_set_string (value, props->window_title);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, prop_id, pspec);
      break;
    }
}

/* GEGL calls this once per instance, when the instance's node is set up. */
void
display_attach (GeglOperation *operation)
{
  DisplayProperties *props = properties_of (operation);

  if (props->priv == nullptr)
    {
      DisplayState *priv = g_new0 (DisplayState, 1);
      props->priv = priv;
      /* Without a display there is no window to open: the host goes on
         (instead of being ended by GTK) with the graph wired as usual. */
      if (gtk_init_check (nullptr, nullptr))
        {
          priv->window = gtk_window_new (GTK_WINDOW_TOPLEVEL);
          priv->view = GTK_WIDGET (lozell_view_new ());
          gtk_container_add (GTK_CONTAINER (priv->window), priv->view);
          gtk_widget_set_size_request (priv->view, -1, -1);
          gtk_window_set_title (
              GTK_WINDOW (priv->window), props->window_title != nullptr ? props->window_title : "");
          gtk_widget_show_all (priv->window);
          /* The user may close the window (and so destroy it with its
             view) long before the operation goes. */
          g_object_add_weak_pointer (G_OBJECT (priv->window), reinterpret_cast<gpointer *> (&priv->window));
          g_object_add_weak_pointer (G_OBJECT (priv->view), reinterpret_cast<gpointer *> (&priv->view));
        }
      else
        {
          g_warning ("lozell3:display: cannot open a display; the operation shows nothing");
        }
    }

  DisplayState *priv = props->priv;
  g_return_if_fail (!priv->input);
  g_return_if_fail (!priv->node);

  priv->input = gegl_node_get_input_proxy (operation->node, "input");
  priv->node = gegl_node_new_child (operation->node, "operation", "gegl:nop", nullptr);
  gegl_node_link (priv->input, priv->node);
  if (priv->view != nullptr)
    g_object_set (priv->view, "node", priv->node, nullptr);
}

void
display_dispose (GObject *object)
{
  DisplayProperties *props = properties_of (object);
  if (props->priv != nullptr)
    {
      DisplayState *priv = props->priv;
      if (priv->view != nullptr)
        g_object_remove_weak_pointer (G_OBJECT (priv->view), reinterpret_cast<gpointer *> (&priv->view));
      if (priv->window != nullptr)
        {
          g_object_remove_weak_pointer (
              G_OBJECT (priv->window), reinterpret_cast<gpointer *> (&priv->window));
          gtk_widget_destroy (priv->window);
        }
      g_free (props->priv);
      props->priv = nullptr;
    }
  G_OBJECT_CLASS (display_parent_class)->dispose (object);
}

void
display_class_init (gpointer klass, gpointer)
{
  display_parent_class = g_type_class_peek_parent (klass);
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  GeglOperationClass *operation_class = GEGL_OPERATION_CLASS (klass);

  object_class->constructor = display_constructor;
  object_class->set_property = display_set_property;
  object_class->get_property = display_get_property;
  object_class->dispose = display_dispose;
  operation_class->attach = display_attach;

  g_object_class_install_property (object_class, PROP_WINDOW_TITLE,
      g_param_spec_string ("window_title", translated ("Window Title"),
          translated ("Title to give window, if no title given inherits name of the pad providing input."),
          "", GParamFlags (G_PARAM_READWRITE | G_PARAM_CONSTRUCT | GEGL_PARAM_PAD_INPUT)));

  gegl_operation_class_set_keys (operation_class, "name", "lozell3:display", "categories", "output",
      "description", translated ("Displays the input buffer in an GTK window."), nullptr);
}

void
display_class_finalize (gpointer, gpointer)
{
}

void
display_instance_init (GTypeInstance *instance, gpointer)
{
  reinterpret_cast<GeglChant *> (instance)->properties = g_new0 (DisplayProperties, 1);
}

const GeglModuleInfo module_info = { GEGL_MODULE_ABI_VERSION };

} // namespace

extern "C" {

G_MODULE_EXPORT const GeglModuleInfo *gegl_module_query (GTypeModule *module);
G_MODULE_EXPORT gboolean gegl_module_register (GTypeModule *module);

const GeglModuleInfo *
gegl_module_query (GTypeModule *)
{
  return &module_info;
}

gboolean
gegl_module_register (GTypeModule *module)
{
  const GTypeInfo info = {
    sizeof (GeglChantClass),
    nullptr,
    nullptr,
    display_class_init,
    display_class_finalize,
    nullptr,
    sizeof (GeglChant),
    0,
    display_instance_init,
    nullptr,
  };

  /* "GeglChant" and the source file's name with its dots made
     underscores; the operation is found by its "name" key. */
  const char *file = std::strrchr (__FILE__, '/');
  file = file != nullptr ? file + 1 : __FILE__;
  gchar type_name[256];
  g_snprintf (type_name, sizeof type_name, "GeglChant%s", file);
  for (gchar *p = type_name; *p != '\0'; p++)
    if (*p == '.')
      *p = '_';

  g_type_module_register_type (module, GEGL_TYPE_OPERATION_SINK, type_name, &info, GTypeFlags (0));
  return TRUE;
}

} // extern "C"
