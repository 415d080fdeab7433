/* The simple sink: a dock that takes its value from at most one source. */
#include "lopryx-private.h"

struct _LopryxSimpleSinkPrivate {
  gchar *name;
  gboolean highlight;
  gboolean active;
  LopryxNode *node;
};

static void lopryx_simple_sink_dock_init (LopryxDockIface *iface);
static void lopryx_simple_sink_sink_init (LopryxSinkIface *iface);

G_DEFINE_TYPE_WITH_CODE (LopryxSimpleSink, lopryx_simple_sink, G_TYPE_OBJECT,
    G_ADD_PRIVATE (LopryxSimpleSink) G_IMPLEMENT_INTERFACE (LOPRYX_TYPE_DOCK, lopryx_simple_sink_dock_init)
        G_IMPLEMENT_INTERFACE (LOPRYX_TYPE_SINK, lopryx_simple_sink_sink_init))

static GValue *
copy_value (const GValue *v)
{
  GValue *copy = g_new0 (GValue, 1);
  g_value_init (copy, G_VALUE_TYPE (v));
  g_value_copy (v, copy);
  return copy;
}

static void
free_value (GValue *v)
{
  if (v == NULL)
    return;
  g_value_unset (v);
  g_free (v);
}

/* A source that goes away while linked leaves no dangling pointer behind. */
static void
sink_source_gone (gpointer data, GObject *where_the_source_was)
{
  LopryxSimpleSink *self = LOPRYX_SIMPLE_SINK (data);
  if ((GObject *) self->source == where_the_source_was)
    self->source = NULL;
}

static void
sink_set_source_field (LopryxSimpleSink *self, LopryxSource *source)
{
  if (self->source != NULL)
    g_object_weak_unref (G_OBJECT (self->source), sink_source_gone, self);
  self->source = source;
  if (source != NULL)
    g_object_weak_ref (G_OBJECT (source), sink_source_gone, self);
}

static void
lopryx_simple_sink_do_source_changed (LopryxDock *source, gpointer data)
{
  lopryx_dock_set_val (LOPRYX_DOCK (data), lopryx_dock_get_val (source));
}

GValue *
lopryx_simple_sink_get_value (LopryxSimpleSink *self, GError **error)
{
  g_return_val_if_fail (self != NULL, NULL);
  if (!self->valid || self->val == NULL)
    {
      g_set_error_literal (error, LOPRYX_NODE_ERROR, LOPRYX_NODE_ERROR_NO_VALID_VALUE,
          "This sink does not hold a valid value");
      return NULL;
    }
  return copy_value (self->val);
}

/* The dock operations. */

static void
sink_invalidate (LopryxDock *dock)
{
  LOPRYX_SIMPLE_SINK (dock)->valid = FALSE;
  lopryx_dock_emit_changed (dock);
}

static gboolean
sink_is_linked (LopryxDock *dock)
{
  return LOPRYX_SIMPLE_SINK (dock)->source != NULL;
}

static gboolean
sink_is_linked_to (LopryxDock *base, LopryxDock *dock)
{
  g_return_val_if_fail (dock != NULL, FALSE);
  return LOPRYX_IS_SOURCE (dock) && (LopryxDock *) LOPRYX_SIMPLE_SINK (base)->source == dock;
}

static gboolean
sink_link (LopryxDock *base, LopryxDock *dock, GError **error)
{
  g_return_val_if_fail (dock != NULL, FALSE);
  LopryxSimpleSink *self = LOPRYX_SIMPLE_SINK (base);
  if (sink_is_linked_to (base, dock) || !LOPRYX_IS_SOURCE (dock))
    return TRUE;
  g_object_ref (self);
  g_object_ref (dock);
  gboolean ok = TRUE;
  if (self->source != NULL)
    ok = lopryx_dock_unlink (LOPRYX_DOCK (self->source), base, error);
  if (ok)
    {
      sink_set_source_field (self, LOPRYX_SOURCE (dock));
      lopryx_dock_set_val (base, lopryx_dock_get_val (dock));
      if (!lopryx_dock_get_valid (dock))
        self->valid = FALSE;
      lopryx_dock_emit_changed (base);
      ok = lopryx_dock_link (dock, base, error);
    }
  if (ok)
    {
      g_signal_connect_object (
          dock, "changed", G_CALLBACK (lopryx_simple_sink_do_source_changed), self, (GConnectFlags) 0);
      lopryx_dock_emit_linked (base, dock);
    }
  g_object_unref (dock);
  g_object_unref (self);
  return ok;
}

static gboolean
sink_unlink (LopryxDock *base, LopryxDock *dock, GError **error)
{
  g_return_val_if_fail (dock != NULL, FALSE);
  LopryxSimpleSink *self = LOPRYX_SIMPLE_SINK (base);
  if (!sink_is_linked_to (base, dock) || !LOPRYX_IS_SOURCE (dock))
    return TRUE;
  g_object_ref (self);
  g_object_ref (dock);
  gboolean ok = TRUE;
  if (self->source != NULL)
    ok = lopryx_dock_unlink (LOPRYX_DOCK (self->source), base, error);
  if (ok)
    {
      sink_set_source_field (self, NULL);
      self->valid = FALSE;
      g_signal_handlers_disconnect_by_func (dock, (gpointer) lopryx_simple_sink_do_source_changed, self);
      lopryx_dock_emit_changed (base);
      lopryx_dock_emit_unlinked (base, dock);
    }
  g_object_unref (dock);
  g_object_unref (self);
  return ok;
}

static gboolean
sink_unlink_all (LopryxDock *dock, GError **error)
{
  LopryxSimpleSink *self = LOPRYX_SIMPLE_SINK (dock);
  if (self->source == NULL)
    return TRUE;
  return lopryx_dock_unlink (dock, LOPRYX_DOCK (self->source), error);
}

static const gchar *
sink_get_name (LopryxDock *dock)
{
  return LOPRYX_SIMPLE_SINK (dock)->priv->name;
}

static void
sink_set_name (LopryxDock *dock, const gchar *value)
{
  LopryxSimpleSink *self = LOPRYX_SIMPLE_SINK (dock);
  gchar *copy = g_strdup (value);
  g_free (self->priv->name);
  self->priv->name = copy;
  g_object_notify (G_OBJECT (self), "name");
}

static const gchar *
sink_get_typename (LopryxDock *dock)
{
  return LOPRYX_SIMPLE_SINK (dock)->_typename;
}

static void
sink_set_typename (LopryxDock *dock, const gchar *value)
{
  LopryxSimpleSink *self = LOPRYX_SIMPLE_SINK (dock);
  gchar *copy = g_strdup (value);
  g_free (self->_typename);
  self->_typename = copy;
  g_object_notify (G_OBJECT (self), "typename");
}

static gboolean
sink_get_highlight (LopryxDock *dock)
{
  return LOPRYX_SIMPLE_SINK (dock)->priv->highlight;
}

static void
sink_set_highlight (LopryxDock *dock, gboolean value)
{
  LOPRYX_SIMPLE_SINK (dock)->priv->highlight = value;
  g_object_notify (G_OBJECT (dock), "highlight");
}

static gboolean
sink_get_active (LopryxDock *dock)
{
  return LOPRYX_SIMPLE_SINK (dock)->priv->active;
}

static void
sink_set_active (LopryxDock *dock, gboolean value)
{
  LOPRYX_SIMPLE_SINK (dock)->priv->active = value;
  g_object_notify (G_OBJECT (dock), "active");
}

static LopryxNode *
sink_get_node (LopryxDock *dock)
{
  return LOPRYX_SIMPLE_SINK (dock)->priv->node;
}

static void
sink_set_node (LopryxDock *dock, LopryxNode *value)
{
  LOPRYX_SIMPLE_SINK (dock)->priv->node = value;
  g_object_notify (G_OBJECT (dock), "node");
}

static GValue *
sink_get_val (LopryxDock *dock)
{
  return LOPRYX_SIMPLE_SINK (dock)->val;
}

static void
sink_set_val (LopryxDock *dock, GValue *value)
{
  LopryxSimpleSink *self = LOPRYX_SIMPLE_SINK (dock);
  if (!lopryx_dock_accept_value (&self->val, value))
    return;
  self->valid = TRUE;
  lopryx_dock_emit_changed (dock);
}

static GValue *
sink_get_initial (LopryxDock *dock)
{
  return LOPRYX_SIMPLE_SINK (dock)->initial;
}

static gboolean
sink_get_valid (LopryxDock *dock)
{
  return LOPRYX_SIMPLE_SINK (dock)->valid;
}

static void
lopryx_simple_sink_dock_init (LopryxDockIface *iface)
{
  iface->invalidate = sink_invalidate;
  iface->is_linked = sink_is_linked;
  iface->is_linked_to = sink_is_linked_to;
  iface->link = sink_link;
  iface->unlink = sink_unlink;
  iface->unlink_all = sink_unlink_all;
  iface->get_name = sink_get_name;
  iface->set_name = sink_set_name;
  iface->get_typename = sink_get_typename;
  iface->set_typename = sink_set_typename;
  iface->get_highlight = sink_get_highlight;
  iface->set_highlight = sink_set_highlight;
  iface->get_active = sink_get_active;
  iface->set_active = sink_set_active;
  iface->get_node = sink_get_node;
  iface->set_node = sink_set_node;
  iface->get_val = sink_get_val;
  iface->set_val = sink_set_val;
  iface->get_initial = sink_get_initial;
  iface->get_valid = sink_get_valid;
}

static LopryxSource *
sink_get_source (LopryxSink *sink)
{
  return LOPRYX_SIMPLE_SINK (sink)->source;
}

static void
lopryx_simple_sink_sink_init (LopryxSinkIface *iface)
{
  iface->get_source = sink_get_source;
}

/* The object. */

static void
lopryx_simple_sink_get_property (GObject *object, guint prop_id, GValue *value, GParamSpec *pspec)
{
  LopryxDock *dock = LOPRYX_DOCK (object);
  switch (prop_id)
    {
    case LOPRYX_DOCK_PROP_NAME:
      g_value_set_string (value, sink_get_name (dock));
      break;
    case LOPRYX_DOCK_PROP_TYPENAME:
      g_value_set_string (value, sink_get_typename (dock));
      break;
    case LOPRYX_DOCK_PROP_HIGHLIGHT:
      g_value_set_boolean (value, sink_get_highlight (dock));
      break;
    case LOPRYX_DOCK_PROP_ACTIVE:
      g_value_set_boolean (value, sink_get_active (dock));
      break;
    case LOPRYX_DOCK_PROP_NODE:
      g_value_set_object (value, sink_get_node (dock));
      break;
    case LOPRYX_DOCK_PROP_VALID:
      g_value_set_boolean (value, sink_get_valid (dock));
      break;
    case LOPRYX_DOCK_PROP_LINKS:
      g_value_set_object (value, sink_get_source (LOPRYX_SINK (object)));
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, prop_id, pspec);
    }
}

static void
lopryx_simple_sink_set_property (GObject *object, guint prop_id, const GValue *value, GParamSpec *pspec)
{
  LopryxDock *dock = LOPRYX_DOCK (object);
  switch (prop_id)
    {
    case LOPRYX_DOCK_PROP_NAME:
      sink_set_name (dock, g_value_get_string (value));
      break;
    case LOPRYX_DOCK_PROP_TYPENAME:
      sink_set_typename (dock, g_value_get_string (value));
      break;
    case LOPRYX_DOCK_PROP_HIGHLIGHT:
      sink_set_highlight (dock, g_value_get_boolean (value));
      break;
    case LOPRYX_DOCK_PROP_ACTIVE:
      sink_set_active (dock, g_value_get_boolean (value));
      break;
    case LOPRYX_DOCK_PROP_NODE:
      sink_set_node (dock, LOPRYX_NODE (g_value_get_object (value)));
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, prop_id, pspec);
    }
}

static void
lopryx_simple_sink_finalize (GObject *object)
{
  LopryxSimpleSink *self = LOPRYX_SIMPLE_SINK (object);
  sink_set_source_field (self, NULL);
  free_value (self->val);
  free_value (self->initial);
  g_free (self->_typename);
  g_free (self->priv->name);
  G_OBJECT_CLASS (lopryx_simple_sink_parent_class)->finalize (object);
}

static void
lopryx_simple_sink_class_init (LopryxSimpleSinkClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->get_property = lopryx_simple_sink_get_property;
  object_class->set_property = lopryx_simple_sink_set_property;
  object_class->finalize = lopryx_simple_sink_finalize;
  lopryx_dock_override_properties (object_class);
  g_object_class_override_property (object_class, LOPRYX_DOCK_PROP_LINKS, "source");
}

static void
lopryx_simple_sink_init (LopryxSimpleSink *self)
{
  self->priv = (LopryxSimpleSinkPrivate *) lopryx_simple_sink_get_instance_private (self);
}

LopryxSimpleSink *
lopryx_simple_sink_construct (GType object_type, GValue *initial)
{
  LopryxSimpleSink *self = (LopryxSimpleSink *) g_object_new (object_type, NULL);
  if (initial != NULL)
    {
      self->initial = copy_value (initial);
      self->val = copy_value (initial);
    }
  self->valid = FALSE;
  return self;
}

LopryxSimpleSink *
lopryx_simple_sink_new (GValue *initial)
{
  return lopryx_simple_sink_construct (LOPRYX_TYPE_SIMPLE_SINK, initial);
}
