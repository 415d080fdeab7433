/* The simple sink: a dock that takes its value from at most one source. */
#include "lopryx-simple-dock.h"

// Keeps a typed value that follows one source, with the link recorded on both sides. Linking and
// unlinking call the matching operation on the source, which calls back here; the source field and
// the source's list of sinks tell the nested calls which half is already done. Once linked, the
// source's "changed" signal copies its value in through set_val, which marks the sink valid and
// emits "changed" in turn. The sink holds its source by a weak reference, while the source owns a
// full reference to the sink.
struct _LopryxSimpleSinkPrivate {
  gchar *name;
  gboolean highlight;
  gboolean active;
  // Stored without a reference: the shared setter assigns the pointer as it is and free_fields
  // does not release it.
  LopryxNode *node;
};

static void lopryx_simple_sink_dock_init (LopryxDockIface *iface);
static void lopryx_simple_sink_sink_init (LopryxSinkIface *iface);

G_DEFINE_TYPE_WITH_CODE (LopryxSimpleSink, lopryx_simple_sink, G_TYPE_OBJECT,
    G_ADD_PRIVATE (LopryxSimpleSink) G_IMPLEMENT_INTERFACE (LOPRYX_TYPE_DOCK, lopryx_simple_sink_dock_init)
        G_IMPLEMENT_INTERFACE (LOPRYX_TYPE_SINK, lopryx_simple_sink_sink_init))

using Dock = LopryxSimpleDock<LopryxSimpleSink, lopryx_simple_sink_get_type>;

/* A source that goes away while linked leaves no dangling pointer behind. */
static void
sink_source_gone (gpointer data, GObject *where_the_source_was)
{
  // The weak reference is already spent when this runs, so the field is cleared directly;
  // sink_set_source_field would try to remove it again. The value and the valid flag stay as they
  // were.
  LopryxSimpleSink *self = LOPRYX_SIMPLE_SINK (data);
  if ((GObject *) self->source == where_the_source_was)
    self->source = NULL;
}

static void
sink_set_source_field (LopryxSimpleSink *self, LopryxSource *source)
{
  // GLib finds a weak reference by object, function and data, so the old one must go while the
  // field still names the old source.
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
  // The caller owns this copy and releases it with g_value_unset and g_free.
  return lopryx_value_copy (self->val);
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
  // This early return ends the mutual recursion with source_link. A dock that is no source also
  // gives TRUE, although nothing gets linked.
  if (sink_is_linked_to (base, dock) || !LOPRYX_IS_SOURCE (dock))
    return TRUE;
  // Unlinking the old source drops that source's reference to this sink, which may be the last
  // one.
  g_object_ref (self);
  g_object_ref (dock);
  gboolean ok = TRUE;
  if (self->source != NULL)
    ok = lopryx_dock_unlink (LOPRYX_DOCK (self->source), base, error);
  if (ok)
    {
      sink_set_source_field (self, LOPRYX_SOURCE (dock));
      lopryx_dock_set_val (base, lopryx_dock_get_val (dock));
      // set_val has just marked the sink valid, so the flag is taken back when the source's own
      // value is not valid.
      if (!lopryx_dock_get_valid (dock))
        self->valid = FALSE;
      lopryx_dock_emit_changed (base);
      // The source adds this sink to its list and calls sink_link again, which returns at once
      // because the source field is already set.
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
  // The source drops the sink from its list and calls back into sink_unlink while the field is
  // still set. That inner call clears the link and emits its signals, then the steps below run
  // again for the outer call, so an unlink started here announces itself twice.
  if (self->source != NULL)
    ok = lopryx_dock_unlink (LOPRYX_DOCK (self->source), base, error);
  if (ok)
    {
      sink_set_source_field (self, NULL);
      self->valid = FALSE;
      // Matches function and data together, so other sinks of the same source keep their handlers.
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

static void
sink_set_val (LopryxDock *dock, GValue *value)
{
  LopryxSimpleSink *self = LOPRYX_SIMPLE_SINK (dock);
  // A refused value leaves the old value and the valid flag alone and emits nothing.
  if (!lopryx_dock_accept_value (&self->val, value))
    return;
  self->valid = TRUE;
  lopryx_dock_emit_changed (dock);
}

static void
lopryx_simple_sink_dock_init (LopryxDockIface *iface)
{
  Dock::fill_iface (iface);
  iface->invalidate = sink_invalidate;
  iface->is_linked = sink_is_linked;
  iface->is_linked_to = sink_is_linked_to;
  iface->link = sink_link;
  iface->unlink = sink_unlink;
  iface->unlink_all = sink_unlink_all;
  iface->set_val = sink_set_val;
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
  if (prop_id == LOPRYX_DOCK_PROP_LINKS)
    g_value_set_object (value, sink_get_source (LOPRYX_SINK (object)));
  else
    Dock::get_property (object, prop_id, value, pspec);
}

static void
lopryx_simple_sink_finalize (GObject *object)
{
  LopryxSimpleSink *self = LOPRYX_SIMPLE_SINK (object);
  // Removes the weak reference, or a source that outlives the sink would later call
  // sink_source_gone with freed memory.
  sink_set_source_field (self, NULL);
  Dock::free_fields (self);
  G_OBJECT_CLASS (lopryx_simple_sink_parent_class)->finalize (object);
}

static void
lopryx_simple_sink_class_init (LopryxSimpleSinkClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->get_property = lopryx_simple_sink_get_property;
  object_class->finalize = lopryx_simple_sink_finalize;
  Dock::install_properties (object_class, "source");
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
  // With a NULL initial value both value fields stay NULL, and such a sink never becomes linkable
  // to a simple source.
  Dock::start_values (self, initial);
  return self;
}

LopryxSimpleSink *
lopryx_simple_sink_new (GValue *initial)
{
  return lopryx_simple_sink_construct (LOPRYX_TYPE_SIMPLE_SINK, initial);
}
