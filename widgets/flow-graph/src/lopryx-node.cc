/* The node interface and the simple node that owns lists of docks. */
#include "lopryx-private.h"

enum {
  NODE_SINK_ADDED,
  NODE_SOURCE_ADDED,
  NODE_SINK_REMOVED,
  NODE_SOURCE_REMOVED,
  NODE_N_SIGNALS
};
static guint node_signals[NODE_N_SIGNALS];

typedef LopryxNodeIface LopryxNodeInterface;
G_DEFINE_INTERFACE (LopryxNode, lopryx_node, G_TYPE_OBJECT)

static void
lopryx_node_default_init (LopryxNodeInterface *iface)
{
  g_object_interface_install_property (
      iface, g_param_spec_string (
                 "name", "name", "name", NULL, (GParamFlags) (G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS)));
  GType type = G_TYPE_FROM_INTERFACE (iface);
  node_signals[NODE_SINK_ADDED] = g_signal_new ("sink-added", type, G_SIGNAL_RUN_LAST, 0, NULL, NULL,
      g_cclosure_marshal_VOID__OBJECT, G_TYPE_NONE, 1, LOPRYX_TYPE_SINK);
  node_signals[NODE_SOURCE_ADDED] = g_signal_new ("source-added", type, G_SIGNAL_RUN_LAST, 0, NULL, NULL,
      g_cclosure_marshal_VOID__OBJECT, G_TYPE_NONE, 1, LOPRYX_TYPE_SOURCE);
  node_signals[NODE_SINK_REMOVED] = g_signal_new ("sink-removed", type, G_SIGNAL_RUN_LAST, 0, NULL, NULL,
      g_cclosure_marshal_VOID__OBJECT, G_TYPE_NONE, 1, LOPRYX_TYPE_SINK);
  node_signals[NODE_SOURCE_REMOVED] = g_signal_new ("source-removed", type, G_SIGNAL_RUN_LAST, 0, NULL, NULL,
      g_cclosure_marshal_VOID__OBJECT, G_TYPE_NONE, 1, LOPRYX_TYPE_SOURCE);
}

#define NODE_IFACE(self) LOPRYX_NODE_GET_INTERFACE (self)

void
lopryx_node_unlink_all (LopryxNode *self)
{
  g_return_if_fail (self != NULL);
  if (NODE_IFACE (self)->unlink_all)
    NODE_IFACE (self)->unlink_all (self);
}

gboolean
lopryx_node_is_recursive_forward (LopryxNode *self, LopryxNode *from, gboolean initial)
{
  g_return_val_if_fail (self != NULL, FALSE);
  return NODE_IFACE (self)->is_recursive_forward
             ? NODE_IFACE (self)->is_recursive_forward (self, from, initial)
             : FALSE;
}

gboolean
lopryx_node_is_recursive_backward (LopryxNode *self, LopryxNode *from, gboolean initial)
{
  g_return_val_if_fail (self != NULL, FALSE);
  return NODE_IFACE (self)->is_recursive_backward
             ? NODE_IFACE (self)->is_recursive_backward (self, from, initial)
             : FALSE;
}

LopryxDock *
lopryx_node_get_dock (LopryxNode *self, const gchar *name)
{
  g_return_val_if_fail (self != NULL, NULL);
  return NODE_IFACE (self)->get_dock ? NODE_IFACE (self)->get_dock (self, name) : NULL;
}

gboolean
lopryx_node_has_dock (LopryxNode *self, LopryxDock *dock)
{
  g_return_val_if_fail (self != NULL, FALSE);
  return NODE_IFACE (self)->has_dock ? NODE_IFACE (self)->has_dock (self, dock) : FALSE;
}

GList *
lopryx_node_get_sources (LopryxNode *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  return NODE_IFACE (self)->get_sources ? NODE_IFACE (self)->get_sources (self) : NULL;
}

GList *
lopryx_node_get_sinks (LopryxNode *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  return NODE_IFACE (self)->get_sinks ? NODE_IFACE (self)->get_sinks (self) : NULL;
}

gboolean
lopryx_node_add_source (LopryxNode *self, LopryxSource *s, GError **error)
{
  g_return_val_if_fail (self != NULL, FALSE);
  return NODE_IFACE (self)->add_source ? NODE_IFACE (self)->add_source (self, s, error) : FALSE;
}

gboolean
lopryx_node_remove_source (LopryxNode *self, LopryxSource *s, GError **error)
{
  g_return_val_if_fail (self != NULL, FALSE);
  return NODE_IFACE (self)->remove_source ? NODE_IFACE (self)->remove_source (self, s, error) : FALSE;
}

gboolean
lopryx_node_has_source (LopryxNode *self, LopryxSource *s)
{
  g_return_val_if_fail (self != NULL, FALSE);
  return NODE_IFACE (self)->has_source ? NODE_IFACE (self)->has_source (self, s) : FALSE;
}

gboolean
lopryx_node_add_sink (LopryxNode *self, LopryxSink *s, GError **error)
{
  g_return_val_if_fail (self != NULL, FALSE);
  return NODE_IFACE (self)->add_sink ? NODE_IFACE (self)->add_sink (self, s, error) : FALSE;
}

gboolean
lopryx_node_has_sink (LopryxNode *self, LopryxSink *s)
{
  g_return_val_if_fail (self != NULL, FALSE);
  return NODE_IFACE (self)->has_sink ? NODE_IFACE (self)->has_sink (self, s) : FALSE;
}

gboolean
lopryx_node_remove_sink (LopryxNode *self, LopryxSink *s, GError **error)
{
  g_return_val_if_fail (self != NULL, FALSE);
  return NODE_IFACE (self)->remove_sink ? NODE_IFACE (self)->remove_sink (self, s, error) : FALSE;
}

const gchar *
lopryx_node_get_name (LopryxNode *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  return NODE_IFACE (self)->get_name ? NODE_IFACE (self)->get_name (self) : NULL;
}

void
lopryx_node_set_name (LopryxNode *self, const gchar *value)
{
  g_return_if_fail (self != NULL);
  if (NODE_IFACE (self)->set_name)
    NODE_IFACE (self)->set_name (self, value);
}

/* The simple node. */

struct _LopryxSimpleNodePrivate {
  GList *sources;
  GList *sinks;
  gchar *name;
};

enum {
  SIMPLE_NODE_PROP_0,
  SIMPLE_NODE_PROP_NAME
};

static void lopryx_simple_node_node_init (LopryxNodeIface *iface);

G_DEFINE_TYPE_WITH_CODE (LopryxSimpleNode, lopryx_simple_node, G_TYPE_OBJECT,
    G_ADD_PRIVATE (LopryxSimpleNode) G_IMPLEMENT_INTERFACE (LOPRYX_TYPE_NODE, lopryx_simple_node_node_init))

static LopryxSimpleNodePrivate *
priv_of (LopryxNode *node)
{
  return LOPRYX_SIMPLE_NODE (node)->priv;
}

static gboolean
node_has_source (LopryxNode *self, LopryxSource *s)
{
  g_return_val_if_fail (s != NULL, FALSE);
  return g_list_find (priv_of (self)->sources, s) != NULL;
}

static gboolean
node_has_sink (LopryxNode *self, LopryxSink *s)
{
  g_return_val_if_fail (s != NULL, FALSE);
  return g_list_find (priv_of (self)->sinks, s) != NULL;
}

/* Adding and removing are the same for both kinds of dock: @sources chooses
 * the list, the words of the messages and the signal. */
static gboolean
node_add_dock (LopryxNode *self, LopryxDock *d, gboolean sources, GError **error)
{
  LopryxSimpleNodePrivate *priv = priv_of (self);
  GList **list = sources ? &priv->sources : &priv->sinks;
  if (lopryx_dock_get_node (d) != NULL)
    {
      g_set_error_literal (error, LOPRYX_NODE_ERROR, LOPRYX_NODE_ERROR_ALREADY_BOUND,
          sources ? "This Source is already bound" : "This Sink is already bound");
      return FALSE;
    }
  if (g_list_find (*list, d) != NULL)
    {
      g_set_error_literal (error, LOPRYX_NODE_ERROR, LOPRYX_NODE_ERROR_ALREADY_HAS_DOCK,
          sources ? "This node already has this source" : "This node already has this sink");
      return FALSE;
    }
  *list = g_list_append (*list, g_object_ref (d));
  lopryx_dock_set_node (d, self);
  g_signal_emit (self, node_signals[sources ? NODE_SOURCE_ADDED : NODE_SINK_ADDED], 0, d);
  return TRUE;
}

static gboolean
node_remove_dock (LopryxNode *self, LopryxDock *d, gboolean sources, GError **error)
{
  LopryxSimpleNodePrivate *priv = priv_of (self);
  GList **list = sources ? &priv->sources : &priv->sinks;
  GList *link = g_list_find (*list, d);
  if (link == NULL)
    {
      g_set_error_literal (error, LOPRYX_NODE_ERROR, LOPRYX_NODE_ERROR_NO_SUCH_DOCK,
          sources ? "This node doesn't have this source" : "This node doesn't have this sink");
      return FALSE;
    }
  *list = g_list_delete_link (*list, link);
  lopryx_dock_set_node (d, NULL);
  g_signal_emit (self, node_signals[sources ? NODE_SOURCE_REMOVED : NODE_SINK_REMOVED], 0, d);
  g_object_unref (d);
  return TRUE;
}

static gboolean
node_add_source (LopryxNode *self, LopryxSource *s, GError **error)
{
  g_return_val_if_fail (s != NULL, FALSE);
  return node_add_dock (self, LOPRYX_DOCK (s), TRUE, error);
}

static gboolean
node_add_sink (LopryxNode *self, LopryxSink *s, GError **error)
{
  g_return_val_if_fail (s != NULL, FALSE);
  return node_add_dock (self, LOPRYX_DOCK (s), FALSE, error);
}

static gboolean
node_remove_source (LopryxNode *self, LopryxSource *s, GError **error)
{
  g_return_val_if_fail (s != NULL, FALSE);
  return node_remove_dock (self, LOPRYX_DOCK (s), TRUE, error);
}

static gboolean
node_remove_sink (LopryxNode *self, LopryxSink *s, GError **error)
{
  g_return_val_if_fail (s != NULL, FALSE);
  return node_remove_dock (self, LOPRYX_DOCK (s), FALSE, error);
}

static gboolean
node_has_dock (LopryxNode *self, LopryxDock *d)
{
  g_return_val_if_fail (d != NULL, FALSE);
  if (LOPRYX_IS_SOURCE (d))
    return node_has_source (self, LOPRYX_SOURCE (d));
  return node_has_sink (self, LOPRYX_IS_SINK (d) ? LOPRYX_SINK (d) : NULL);
}

static LopryxDock *
find_named (GList *docks, const gchar *name)
{
  for (GList *l = docks; l != NULL; l = l->next)
    if (g_strcmp0 (lopryx_dock_get_name (LOPRYX_DOCK (l->data)), name) == 0)
      return LOPRYX_DOCK (g_object_ref (l->data));
  return NULL;
}

static LopryxDock *
node_get_dock (LopryxNode *self, const gchar *name)
{
  g_return_val_if_fail (name != NULL, NULL);
  LopryxDock *found = find_named (priv_of (self)->sinks, name);
  return found != NULL ? found : find_named (priv_of (self)->sources, name);
}

static GList *
node_get_sources (LopryxNode *self)
{
  return priv_of (self)->sources;
}

static GList *
node_get_sinks (LopryxNode *self)
{
  return priv_of (self)->sinks;
}

static void
node_unlink_all (LopryxNode *self)
{
  GList *sources = lopryx_list_copy_refs (priv_of (self)->sources);
  for (GList *l = sources; l != NULL; l = l->next)
    {
      GError *error = NULL;
      if (!lopryx_source_unlink_all (LOPRYX_SOURCE (l->data), &error))
        {
          g_warning ("Could not unlink source %s from node %s", lopryx_dock_get_name (LOPRYX_DOCK (l->data)),
              lopryx_node_get_name (self));
          g_clear_error (&error);
        }
    }
  g_list_free_full (sources, g_object_unref);
  GList *sinks = lopryx_list_copy_refs (priv_of (self)->sinks);
  for (GList *l = sinks; l != NULL; l = l->next)
    {
      GError *error = NULL;
      if (!lopryx_dock_unlink_all (LOPRYX_DOCK (l->data), &error))
        {
          g_warning ("Could not unlink sink %s from node %s", lopryx_dock_get_name (LOPRYX_DOCK (l->data)),
              lopryx_node_get_name (self));
          g_clear_error (&error);
        }
    }
  g_list_free_full (sinks, g_object_unref);
}

static gboolean
node_is_recursive_forward (LopryxNode *self, LopryxNode *from, gboolean initial)
{
  g_return_val_if_fail (from != NULL, FALSE);
  if (!initial && self == from)
    return TRUE;
  for (GList *s = priv_of (self)->sources; s != NULL; s = s->next)
    for (GList *k = lopryx_source_get_sinks (LOPRYX_SOURCE (s->data)); k != NULL; k = k->next)
      if (lopryx_node_is_recursive_forward (lopryx_dock_get_node (LOPRYX_DOCK (k->data)), from, FALSE))
        return TRUE;
  return FALSE;
}

static gboolean
node_is_recursive_backward (LopryxNode *self, LopryxNode *from, gboolean initial)
{
  g_return_val_if_fail (from != NULL, FALSE);
  if (!initial && self == from)
    return TRUE;
  for (GList *k = priv_of (self)->sinks; k != NULL; k = k->next)
    {
      LopryxSource *source = lopryx_sink_get_source (LOPRYX_SINK (k->data));
      if (source != NULL
          && lopryx_node_is_recursive_backward (lopryx_dock_get_node (LOPRYX_DOCK (source)), from, FALSE))
        return TRUE;
    }
  return FALSE;
}

static const gchar *
node_get_name (LopryxNode *self)
{
  return priv_of (self)->name;
}

static void
node_set_name (LopryxNode *self, const gchar *value)
{
  gchar *copy = g_strdup (value);
  g_free (priv_of (self)->name);
  priv_of (self)->name = copy;
  g_object_notify (G_OBJECT (self), "name");
}

static void
lopryx_simple_node_node_init (LopryxNodeIface *iface)
{
  iface->unlink_all = node_unlink_all;
  iface->is_recursive_forward = node_is_recursive_forward;
  iface->is_recursive_backward = node_is_recursive_backward;
  iface->get_dock = node_get_dock;
  iface->has_dock = node_has_dock;
  iface->get_sources = node_get_sources;
  iface->get_sinks = node_get_sinks;
  iface->add_source = node_add_source;
  iface->remove_source = node_remove_source;
  iface->has_source = node_has_source;
  iface->add_sink = node_add_sink;
  iface->has_sink = node_has_sink;
  iface->remove_sink = node_remove_sink;
  iface->get_name = node_get_name;
  iface->set_name = node_set_name;
}

static void
lopryx_simple_node_get_property (GObject *object, guint prop_id, GValue *value, GParamSpec *pspec)
{
  switch (prop_id)
    {
    case SIMPLE_NODE_PROP_NAME:
      g_value_set_string (value, node_get_name (LOPRYX_NODE (object)));
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, prop_id, pspec);
    }
}

static void
lopryx_simple_node_set_property (GObject *object, guint prop_id, const GValue *value, GParamSpec *pspec)
{
  switch (prop_id)
    {
    case SIMPLE_NODE_PROP_NAME:
      node_set_name (LOPRYX_NODE (object), g_value_get_string (value));
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, prop_id, pspec);
    }
}

/* A dock that outlives its node forgets it rather than keep a pointer to a
 * freed object; its links stay as they are. */
static void
release_docks (GList *docks)
{
  for (GList *l = docks; l != NULL; l = l->next)
    {
      LopryxDock *d = LOPRYX_DOCK (l->data);
      g_object_freeze_notify (G_OBJECT (d));
      lopryx_dock_set_node (d, NULL);
      g_object_thaw_notify (G_OBJECT (d));
    }
  g_list_free_full (docks, g_object_unref);
}

static void
lopryx_simple_node_finalize (GObject *object)
{
  LopryxSimpleNodePrivate *priv = LOPRYX_SIMPLE_NODE (object)->priv;
  release_docks (priv->sources);
  release_docks (priv->sinks);
  g_free (priv->name);
  G_OBJECT_CLASS (lopryx_simple_node_parent_class)->finalize (object);
}

static void
lopryx_simple_node_class_init (LopryxSimpleNodeClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->get_property = lopryx_simple_node_get_property;
  object_class->set_property = lopryx_simple_node_set_property;
  object_class->finalize = lopryx_simple_node_finalize;
  g_object_class_override_property (object_class, SIMPLE_NODE_PROP_NAME, "name");
}

static void
lopryx_simple_node_init (LopryxSimpleNode *self)
{
  self->priv = (LopryxSimpleNodePrivate *) lopryx_simple_node_get_instance_private (self);
  self->priv->name = g_strdup ("SimpleNode");
}

LopryxSimpleNode *
lopryx_simple_node_construct (GType object_type)
{
  return (LopryxSimpleNode *) g_object_new (object_type, NULL);
}

LopryxSimpleNode *
lopryx_simple_node_new (void)
{
  return lopryx_simple_node_construct (LOPRYX_TYPE_SIMPLE_NODE);
}
