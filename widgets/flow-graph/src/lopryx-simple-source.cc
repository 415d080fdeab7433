/* The simple source: a dock that feeds its value to every linked sink. */
#include "lopryx-simple-dock.h"

// Holds a typed value and an ordered list of sinks, and passes the value on in two ways: directly
// when a valid source gains a sink, and afterwards through the "changed" signal that linked sinks
// listen to. Link and unlink change the list first and then call the sink's matching operation,
// whose call back finds the list already changed and stops. Setting a value through set_value also
// makes the source valid, whereas the plain set_val of the dock interface leaves that flag alone.
struct _LopryxSimpleSourcePrivate {
  gchar *name;
  gboolean highlight;
  gboolean active;
  LopryxNode *node;
  // In the order of linking. Each entry owns one reference, taken in add_sink and dropped in
  // remove_sink or in finalize.
  GList *sinks;
};

static void lopryx_simple_source_dock_init (LopryxDockIface *iface);
static void lopryx_simple_source_source_init (LopryxSourceIface *iface);

G_DEFINE_TYPE_WITH_CODE (LopryxSimpleSource, lopryx_simple_source, G_TYPE_OBJECT,
    G_ADD_PRIVATE (LopryxSimpleSource)
        G_IMPLEMENT_INTERFACE (LOPRYX_TYPE_DOCK, lopryx_simple_source_dock_init)
            G_IMPLEMENT_INTERFACE (LOPRYX_TYPE_SOURCE, lopryx_simple_source_source_init))

using Dock = LopryxSimpleDock<LopryxSimpleSource, lopryx_simple_source_get_type>;

static const gchar *
type_name_of (const GValue *v)
{
  // A sink without a value has no type to name, so the mismatch message then shows an empty string
  // in that place.
  return v != NULL ? g_type_name (G_VALUE_TYPE (v)) : "";
}

gboolean
lopryx_simple_source_add_sink (LopryxSimpleSource *self, LopryxSink *s, GError **error)
{
  g_return_val_if_fail (self != NULL, FALSE);
  g_return_val_if_fail (s != NULL, FALSE);
  g_return_val_if_fail (self->val != NULL, FALSE);
  GValue *sink_val = lopryx_dock_get_val (LOPRYX_DOCK (s));
  // G_TYPE_INVALID equals no type that a source value can have, so a sink without a value ends in
  // the mismatch error below.
  GType sink_type = sink_val != NULL ? G_VALUE_TYPE (sink_val) : G_TYPE_INVALID;
  // The types must be identical here. A sink of a derived object type is refused by a source of
  // the parent type, even where set_val on that sink would take the value.
  if (sink_type != G_VALUE_TYPE (self->val))
    {
      g_set_error (error, LOPRYX_NODE_ERROR, LOPRYX_NODE_ERROR_TYPE_MISMATCH,
          "Can't connect. Sink has type %s while Source has type %s", type_name_of (sink_val),
          type_name_of (self->val));
      return FALSE;
    }
  // Nothing here looks for a duplicate; source_link searches the list before it calls this
  // function.
  self->priv->sinks = g_list_append (self->priv->sinks, g_object_ref (s));
  if (self->valid)
    lopryx_dock_set_val (LOPRYX_DOCK (s), self->val);
  return TRUE;
}

gboolean
lopryx_simple_source_remove_sink (LopryxSimpleSource *self, LopryxSink *s, GError **error)
{
  g_return_val_if_fail (self != NULL, FALSE);
  g_return_val_if_fail (s != NULL, FALSE);
  /* The list may hold the last reference to the sink. */
  g_object_ref (s);
  // The entry goes before the sink is told, so that the sink's call back into source_unlink finds
  // nothing left to do.
  GList *link = g_list_find (self->priv->sinks, s);
  if (link != NULL)
    {
      self->priv->sinks = g_list_delete_link (self->priv->sinks, link);
      g_object_unref (s);
    }
  gboolean ok = TRUE;
  // False after add_sink alone, since the sink then does not name this source; in that case
  // dropping the list entry is the whole job.
  if (lopryx_dock_is_linked_to (LOPRYX_DOCK (s), LOPRYX_DOCK (self)))
    ok = lopryx_dock_unlink (LOPRYX_DOCK (s), LOPRYX_DOCK (self), error);
  if (ok)
    lopryx_dock_emit_unlinked (LOPRYX_DOCK (self), LOPRYX_DOCK (s));
  g_object_unref (s);
  return ok;
}

void
lopryx_simple_source_set_valid (LopryxSimpleSource *self)
{
  g_return_if_fail (self != NULL);
  // Emits nothing and does not reach sinks already linked; a sink added later gets the value at
  // once.
  self->valid = TRUE;
}

gboolean
lopryx_simple_source_set_value (LopryxSimpleSource *self, GValue *v, GError **error)
{
  g_return_val_if_fail (self != NULL, FALSE);
  g_return_val_if_fail (v != NULL, FALSE);
  // A source made without its initial value (g_object_new alone) has no
  // value type to hold.
  g_return_val_if_fail (self->val != NULL, FALSE);
  if (G_VALUE_TYPE (v) != G_VALUE_TYPE (self->val))
    {
      g_set_error (error, LOPRYX_NODE_ERROR, LOPRYX_NODE_ERROR_WRONG_VALUE_TYPE,
          "Cannot set a %s value to this %s Source", type_name_of (v), type_name_of (self->val));
      return FALSE;
    }
  /* A "changed" handler may drop the last reference to the source. */
  g_object_ref (self);
  GValue *copy = lopryx_value_copy (v);
  // Emits the first "changed", on which linked sinks copy the value, while the valid flag still
  // has its old state. The second "changed" below comes after the flag is set, so handlers that
  // read it then see a valid source.
  lopryx_dock_set_val (LOPRYX_DOCK (self), copy);
  lopryx_value_free (copy);
  self->valid = TRUE;
  lopryx_dock_emit_changed (LOPRYX_DOCK (self));
  g_object_unref (self);
  return TRUE;
}

/* The dock operations. */

static void
source_invalidate (LopryxDock *dock)
{
  LopryxSimpleSource *self = LOPRYX_SIMPLE_SOURCE (dock);
  self->valid = FALSE;
  // Each sink emits "changed" when invalidated, and a handler may unlink docks. The copied list
  // and its references keep the loop independent of that. The source itself emits nothing.
  GList *sinks = lopryx_list_copy_refs (self->priv->sinks);
  for (GList *l = sinks; l != NULL; l = l->next)
    lopryx_dock_invalidate (LOPRYX_DOCK (l->data));
  g_list_free_full (sinks, g_object_unref);
}

static gboolean
source_is_linked (LopryxDock *dock)
{
  return LOPRYX_SIMPLE_SOURCE (dock)->priv->sinks != NULL;
}

static gboolean
source_is_linked_to (LopryxDock *base, LopryxDock *dock)
{
  g_return_val_if_fail (dock != NULL, FALSE);
  return LOPRYX_IS_SINK (dock) && g_list_find (LOPRYX_SIMPLE_SOURCE (base)->priv->sinks, dock) != NULL;
}

static gboolean
source_link (LopryxDock *base, LopryxDock *dock, GError **error)
{
  g_return_val_if_fail (dock != NULL, FALSE);
  LopryxSimpleSource *self = LOPRYX_SIMPLE_SOURCE (base);
  // Finding the sink in the list ends the recursion when sink_link calls back. A dock that is no
  // sink gives TRUE without a link.
  if (!LOPRYX_IS_SINK (dock) || g_list_find (self->priv->sinks, dock) != NULL)
    return TRUE;
  g_object_ref (self);
  g_object_ref (dock);
  // add_sink checks the type first, so on a mismatch the sink is not called. If the sink started
  // the link, the second call returns TRUE at once.
  gboolean ok = lopryx_simple_source_add_sink (self, LOPRYX_SINK (dock), error)
                && lopryx_dock_link (dock, base, error);
  if (ok)
    lopryx_dock_emit_linked (base, dock);
  g_object_unref (dock);
  g_object_unref (self);
  return ok;
}

static gboolean
source_unlink (LopryxDock *base, LopryxDock *dock, GError **error)
{
  g_return_val_if_fail (dock != NULL, FALSE);
  LopryxSimpleSource *self = LOPRYX_SIMPLE_SOURCE (base);
  if (!LOPRYX_IS_SINK (dock) || !lopryx_dock_is_linked_to (base, dock))
    return TRUE;
  g_object_ref (self);
  g_object_ref (dock);
  gboolean ok = lopryx_simple_source_remove_sink (self, LOPRYX_SINK (dock), error);
  // remove_sink has already emitted "unlinked" once, so the last sink gets a second one. With
  // sinks a and b, unlinking a emits one signal and unlinking b then emits two.
  if (ok && self->priv->sinks == NULL)
    lopryx_dock_emit_unlinked (base, dock);
  g_object_unref (dock);
  g_object_unref (self);
  return ok;
}

static gboolean
source_dock_unlink_all (LopryxDock *dock, GError **error)
{
  LopryxSimpleSource *self = LOPRYX_SIMPLE_SOURCE (dock);
  // Each unlink deletes an entry from the real list, so the loop walks a copy. It stops at the
  // first failure and leaves the remaining sinks linked.
  GList *sinks = lopryx_list_copy_refs (self->priv->sinks);
  gboolean ok = TRUE;
  for (GList *l = sinks; l != NULL && ok; l = l->next)
    ok = lopryx_dock_unlink (dock, LOPRYX_DOCK (l->data), error);
  g_list_free_full (sinks, g_object_unref);
  return ok;
}

static void
source_set_val (LopryxDock *dock, GValue *value)
{
  LopryxSimpleSource *self = LOPRYX_SIMPLE_SOURCE (dock);
  // The valid flag stays as it is, unlike in sink_set_val.
  if (lopryx_dock_accept_value (&self->val, value))
    lopryx_dock_emit_changed (dock);
}

static void
lopryx_simple_source_dock_init (LopryxDockIface *iface)
{
  Dock::fill_iface (iface);
  iface->invalidate = source_invalidate;
  iface->is_linked = source_is_linked;
  iface->is_linked_to = source_is_linked_to;
  iface->link = source_link;
  iface->unlink = source_unlink;
  iface->unlink_all = source_dock_unlink_all;
  iface->set_val = source_set_val;
}

static GList *
source_get_sinks (LopryxSource *source)
{
  // This is the source's own list, not a copy: callers must not free it, and any link or unlink
  // may change it.
  return LOPRYX_SIMPLE_SOURCE (source)->priv->sinks;
}

static void
lopryx_simple_source_source_init (LopryxSourceIface *iface)
{
  /* unlink_all keeps the interface's default. */
  iface->get_sinks = source_get_sinks;
}

/* The object. */

static void
lopryx_simple_source_get_property (GObject *object, guint prop_id, GValue *value, GParamSpec *pspec)
{
  if (prop_id == LOPRYX_DOCK_PROP_LINKS)
    g_value_set_pointer (value, source_get_sinks (LOPRYX_SOURCE (object)));
  else
    Dock::get_property (object, prop_id, value, pspec);
}

static void
lopryx_simple_source_finalize (GObject *object)
{
  LopryxSimpleSource *self = LOPRYX_SIMPLE_SOURCE (object);
  Dock::free_fields (self);
  // The weak references of the sinks were notified during dispose, so sinks released here no
  // longer name this source.
  g_list_free_full (self->priv->sinks, g_object_unref);
  G_OBJECT_CLASS (lopryx_simple_source_parent_class)->finalize (object);
}

static void
lopryx_simple_source_class_init (LopryxSimpleSourceClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->get_property = lopryx_simple_source_get_property;
  object_class->finalize = lopryx_simple_source_finalize;
  Dock::install_properties (object_class, "sinks");
}

static void
lopryx_simple_source_init (LopryxSimpleSource *self)
{
  self->priv = (LopryxSimpleSourcePrivate *) lopryx_simple_source_get_instance_private (self);
}

LopryxSimpleSource *
lopryx_simple_source_construct (GType object_type, GValue *initial)
{
  // Unlike a sink, a source needs an initial value, because its type decides which values and
  // sinks it takes.
  g_return_val_if_fail (initial != NULL, NULL);
  LopryxSimpleSource *self = (LopryxSimpleSource *) g_object_new (object_type, NULL);
  Dock::start_values (self, initial);
  return self;
}

LopryxSimpleSource *
lopryx_simple_source_new (GValue *initial)
{
  return lopryx_simple_source_construct (LOPRYX_TYPE_SIMPLE_SOURCE, initial);
}
