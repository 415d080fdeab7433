/* The dock, source and sink interfaces and the error domain of the model. */
#include "lopryx-private.h"

#include <string.h>

GQuark
lopryx_node_error_quark (void)
{
  return g_quark_from_static_string ("lopryx_node_error-quark");
}

enum {
  DOCK_LINKED,
  DOCK_UNLINKED,
  DOCK_CHANGED,
  DOCK_N_SIGNALS
};
static guint dock_signals[DOCK_N_SIGNALS];

static gchar *
lopryx_dock_real_determine_typestring (LopryxDock *self)
{
  GValue *val = lopryx_dock_get_val (self);
  if (val == NULL)
    return g_strdup ("");
  return g_strdup (g_type_name (G_VALUE_TYPE (val)));
}

static gboolean
lopryx_dock_real_has_same_type (LopryxDock *self, LopryxDock *other)
{
  g_return_val_if_fail (other != NULL, FALSE);
  /* A dock without a value has no type to share with anyone. */
  GValue *mine = lopryx_dock_get_val (self);
  GValue *theirs = lopryx_dock_get_val (other);
  if (mine == NULL || theirs == NULL)
    return FALSE;
  return g_strcmp0 (g_type_name (G_VALUE_TYPE (mine)), g_type_name (G_VALUE_TYPE (theirs))) == 0;
}

typedef LopryxDockIface LopryxDockInterface;
G_DEFINE_INTERFACE (LopryxDock, lopryx_dock, G_TYPE_OBJECT)

static void
lopryx_dock_default_init (LopryxDockInterface *iface)
{
  iface->determine_typestring = lopryx_dock_real_determine_typestring;
  iface->has_same_type = lopryx_dock_real_has_same_type;

  const GParamFlags rw = (GParamFlags) (G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS);
  g_object_interface_install_property (iface, g_param_spec_string ("name", "name", "name", NULL, rw));
  g_object_interface_install_property (
      iface, g_param_spec_string ("typename", "typename", "typename", NULL, rw));
  g_object_interface_install_property (
      iface, g_param_spec_boolean ("highlight", "highlight", "highlight", FALSE, rw));
  g_object_interface_install_property (iface, g_param_spec_boolean ("active", "active", "active", FALSE, rw));
  g_object_interface_install_property (
      iface, g_param_spec_object ("node", "node", "node", LOPRYX_TYPE_NODE, rw));
  g_object_interface_install_property (iface, g_param_spec_boolean ("valid", "valid", "valid", FALSE,
                                                  (GParamFlags) (G_PARAM_READABLE | G_PARAM_STATIC_STRINGS)));

  GType type = G_TYPE_FROM_INTERFACE (iface);
  dock_signals[DOCK_LINKED] = g_signal_new ("linked", type, G_SIGNAL_RUN_LAST, 0, NULL, NULL,
      g_cclosure_marshal_VOID__OBJECT, G_TYPE_NONE, 1, LOPRYX_TYPE_DOCK);
  dock_signals[DOCK_UNLINKED] = g_signal_new ("unlinked", type, G_SIGNAL_RUN_LAST, 0, NULL, NULL,
      g_cclosure_marshal_VOID__OBJECT, G_TYPE_NONE, 1, LOPRYX_TYPE_DOCK);
  dock_signals[DOCK_CHANGED] = g_signal_new (
      "changed", type, G_SIGNAL_RUN_LAST, 0, NULL, NULL, g_cclosure_marshal_VOID__VOID, G_TYPE_NONE, 0);
}

void
lopryx_dock_emit_linked (LopryxDock *self, LopryxDock *other)
{
  g_signal_emit (self, dock_signals[DOCK_LINKED], 0, other);
}

void
lopryx_dock_emit_unlinked (LopryxDock *self, LopryxDock *other)
{
  g_signal_emit (self, dock_signals[DOCK_UNLINKED], 0, other);
}

void
lopryx_dock_emit_changed (LopryxDock *self)
{
  g_signal_emit (self, dock_signals[DOCK_CHANGED], 0);
}

void
lopryx_dock_override_properties (GObjectClass *klass)
{
  g_object_class_override_property (klass, LOPRYX_DOCK_PROP_NAME, "name");
  g_object_class_override_property (klass, LOPRYX_DOCK_PROP_TYPENAME, "typename");
  g_object_class_override_property (klass, LOPRYX_DOCK_PROP_HIGHLIGHT, "highlight");
  g_object_class_override_property (klass, LOPRYX_DOCK_PROP_ACTIVE, "active");
  g_object_class_override_property (klass, LOPRYX_DOCK_PROP_NODE, "node");
  g_object_class_override_property (klass, LOPRYX_DOCK_PROP_VALID, "valid");
}

gboolean
lopryx_dock_accept_value (GValue **current, const GValue *value)
{
  if (*current == NULL || value == NULL)
    return FALSE;
  GType now = G_VALUE_TYPE (*current);
  GType offered = G_VALUE_TYPE (value);
  if (now != offered && !g_type_is_a (now, offered))
    return FALSE;
  GValue *copy = g_new0 (GValue, 1);
  g_value_init (copy, offered);
  g_value_copy (value, copy);
  g_value_unset (*current);
  g_free (*current);
  *current = copy;
  return TRUE;
}

static gpointer
ref_copy (gconstpointer src, gpointer)
{
  return g_object_ref ((gpointer) src);
}

GList *
lopryx_list_copy_refs (GList *list)
{
  return g_list_copy_deep (list, ref_copy, NULL);
}

#define DOCK_CALL(self, slot, neutral, ...)                     \
  G_STMT_START                                                  \
  {                                                             \
    LopryxDockIface *iface_ = LOPRYX_DOCK_GET_INTERFACE (self); \
    if (iface_->slot == NULL)                                   \
      return neutral;                                           \
    return iface_->slot (__VA_ARGS__);                          \
  }                                                             \
  G_STMT_END

void
lopryx_dock_invalidate (LopryxDock *self)
{
  g_return_if_fail (self != NULL);
  LopryxDockIface *iface = LOPRYX_DOCK_GET_INTERFACE (self);
  if (iface->invalidate)
    iface->invalidate (self);
}

gboolean
lopryx_dock_is_linked (LopryxDock *self)
{
  g_return_val_if_fail (self != NULL, FALSE);
  DOCK_CALL (self, is_linked, FALSE, self);
}

gboolean
lopryx_dock_is_linked_to (LopryxDock *self, LopryxDock *dock)
{
  g_return_val_if_fail (self != NULL, FALSE);
  DOCK_CALL (self, is_linked_to, FALSE, self, dock);
}

gboolean
lopryx_dock_link (LopryxDock *self, LopryxDock *dock, GError **error)
{
  g_return_val_if_fail (self != NULL, FALSE);
  DOCK_CALL (self, link, FALSE, self, dock, error);
}

gboolean
lopryx_dock_unlink (LopryxDock *self, LopryxDock *dock, GError **error)
{
  g_return_val_if_fail (self != NULL, FALSE);
  DOCK_CALL (self, unlink, FALSE, self, dock, error);
}

gboolean
lopryx_dock_unlink_all (LopryxDock *self, GError **error)
{
  g_return_val_if_fail (self != NULL, FALSE);
  DOCK_CALL (self, unlink_all, FALSE, self, error);
}

gchar *
lopryx_dock_determine_typestring (LopryxDock *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  DOCK_CALL (self, determine_typestring, NULL, self);
}

gboolean
lopryx_dock_has_same_type (LopryxDock *self, LopryxDock *other)
{
  g_return_val_if_fail (self != NULL, FALSE);
  DOCK_CALL (self, has_same_type, FALSE, self, other);
}

const gchar *
lopryx_dock_get_name (LopryxDock *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  DOCK_CALL (self, get_name, NULL, self);
}

void
lopryx_dock_set_name (LopryxDock *self, const gchar *value)
{
  g_return_if_fail (self != NULL);
  LopryxDockIface *iface = LOPRYX_DOCK_GET_INTERFACE (self);
  if (iface->set_name)
    iface->set_name (self, value);
}

const gchar *
lopryx_dock_get_typename (LopryxDock *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  DOCK_CALL (self, get_typename, NULL, self);
}

void
lopryx_dock_set_typename (LopryxDock *self, const gchar *value)
{
  g_return_if_fail (self != NULL);
  LopryxDockIface *iface = LOPRYX_DOCK_GET_INTERFACE (self);
  if (iface->set_typename)
    iface->set_typename (self, value);
}

gboolean
lopryx_dock_get_highlight (LopryxDock *self)
{
  g_return_val_if_fail (self != NULL, FALSE);
  DOCK_CALL (self, get_highlight, FALSE, self);
}

void
lopryx_dock_set_highlight (LopryxDock *self, gboolean value)
{
  g_return_if_fail (self != NULL);
  LopryxDockIface *iface = LOPRYX_DOCK_GET_INTERFACE (self);
  if (iface->set_highlight)
    iface->set_highlight (self, value);
}

gboolean
lopryx_dock_get_active (LopryxDock *self)
{
  g_return_val_if_fail (self != NULL, FALSE);
  DOCK_CALL (self, get_active, FALSE, self);
}

void
lopryx_dock_set_active (LopryxDock *self, gboolean value)
{
  g_return_if_fail (self != NULL);
  LopryxDockIface *iface = LOPRYX_DOCK_GET_INTERFACE (self);
  if (iface->set_active)
    iface->set_active (self, value);
}

LopryxNode *
lopryx_dock_get_node (LopryxDock *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  DOCK_CALL (self, get_node, NULL, self);
}

void
lopryx_dock_set_node (LopryxDock *self, LopryxNode *value)
{
  g_return_if_fail (self != NULL);
  LopryxDockIface *iface = LOPRYX_DOCK_GET_INTERFACE (self);
  if (iface->set_node)
    iface->set_node (self, value);
}

GValue *
lopryx_dock_get_val (LopryxDock *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  DOCK_CALL (self, get_val, NULL, self);
}

void
lopryx_dock_set_val (LopryxDock *self, GValue *value)
{
  g_return_if_fail (self != NULL);
  LopryxDockIface *iface = LOPRYX_DOCK_GET_INTERFACE (self);
  if (iface->set_val)
    iface->set_val (self, value);
}

GValue *
lopryx_dock_get_initial (LopryxDock *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  DOCK_CALL (self, get_initial, NULL, self);
}

gboolean
lopryx_dock_get_valid (LopryxDock *self)
{
  g_return_val_if_fail (self != NULL, FALSE);
  DOCK_CALL (self, get_valid, FALSE, self);
}

/* Sources. */

static gboolean
lopryx_source_real_unlink_all (LopryxSource *self, GError **error)
{
  GList *sinks = lopryx_list_copy_refs (lopryx_source_get_sinks (self));
  gboolean ok = TRUE;
  for (GList *l = sinks; l != NULL && ok; l = l->next)
    ok = lopryx_dock_unlink (LOPRYX_DOCK (self), LOPRYX_DOCK (l->data), error);
  g_list_free_full (sinks, g_object_unref);
  return ok;
}

typedef LopryxSourceIface LopryxSourceInterface;
G_DEFINE_INTERFACE_WITH_CODE (LopryxSource, lopryx_source, G_TYPE_OBJECT,
    g_type_interface_add_prerequisite (g_define_type_id, LOPRYX_TYPE_DOCK))

static void
lopryx_source_default_init (LopryxSourceInterface *iface)
{
  iface->unlink_all = lopryx_source_real_unlink_all;
  g_object_interface_install_property (iface, g_param_spec_pointer ("sinks", "sinks", "sinks",
                                                  (GParamFlags) (G_PARAM_READABLE | G_PARAM_STATIC_STRINGS)));
  g_signal_new ("updated", G_TYPE_FROM_INTERFACE (iface), G_SIGNAL_RUN_LAST, 0, NULL, NULL,
      g_cclosure_marshal_VOID__VOID, G_TYPE_NONE, 0);
}

gboolean
lopryx_source_unlink_all (LopryxSource *self, GError **error)
{
  g_return_val_if_fail (self != NULL, FALSE);
  LopryxSourceIface *iface = LOPRYX_SOURCE_GET_INTERFACE (self);
  return iface->unlink_all ? iface->unlink_all (self, error) : FALSE;
}

GList *
lopryx_source_get_sinks (LopryxSource *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  LopryxSourceIface *iface = LOPRYX_SOURCE_GET_INTERFACE (self);
  return iface->get_sinks ? iface->get_sinks (self) : NULL;
}

/* Sinks. */

typedef LopryxSinkIface LopryxSinkInterface;
G_DEFINE_INTERFACE_WITH_CODE (LopryxSink, lopryx_sink, G_TYPE_OBJECT,
    g_type_interface_add_prerequisite (g_define_type_id, LOPRYX_TYPE_DOCK))

static void
lopryx_sink_default_init (LopryxSinkInterface *iface)
{
  g_object_interface_install_property (
      iface, g_param_spec_object ("source", "source", "source", LOPRYX_TYPE_SOURCE,
                 (GParamFlags) (G_PARAM_READABLE | G_PARAM_STATIC_STRINGS)));
}

LopryxSource *
lopryx_sink_get_source (LopryxSink *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  LopryxSinkIface *iface = LOPRYX_SINK_GET_INTERFACE (self);
  return iface->get_source ? iface->get_source (self) : NULL;
}
