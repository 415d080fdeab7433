/* What the simple source and the simple sink keep alike: the name, the type
 * name, the highlight and active flags, the node and the value, with the
 * dock interface entries and the object properties that read and write them.
 * Each simple dock instantiates this once for its own type. */
#ifndef XERROWAN_LOPRYX_SIMPLE_DOCK_H
#define XERROWAN_LOPRYX_SIMPLE_DOCK_H

#include "lopryx-private.h"

static inline GValue *
lopryx_value_copy (const GValue *v)
{
  GValue *copy = g_new0 (GValue, 1);
  g_value_init (copy, G_VALUE_TYPE (v));
  g_value_copy (v, copy);
  return copy;
}

static inline void
lopryx_value_free (GValue *v)
{
  if (v == NULL)
    return;
  g_value_unset (v);
  g_free (v);
}

template <typename Self, GType (*self_type) ()> struct LopryxSimpleDock {
  static Self *
  of (gpointer dock)
  {
    return G_TYPE_CHECK_INSTANCE_CAST (dock, self_type (), Self);
  }

  static const gchar *
  get_name (LopryxDock *dock)
  {
    return of (dock)->priv->name;
  }

  static void
  set_name (LopryxDock *dock, const gchar *value)
  {
    Self *self = of (dock);
    gchar *copy = g_strdup (value);
    g_free (self->priv->name);
    self->priv->name = copy;
    g_object_notify (G_OBJECT (self), "name");
  }

  static const gchar *
  get_typename (LopryxDock *dock)
  {
    return of (dock)->_typename;
  }

  static void
  set_typename (LopryxDock *dock, const gchar *value)
  {
    Self *self = of (dock);
    gchar *copy = g_strdup (value);
    g_free (self->_typename);
    self->_typename = copy;
    g_object_notify (G_OBJECT (self), "typename");
  }

  static gboolean
  get_highlight (LopryxDock *dock)
  {
    return of (dock)->priv->highlight;
  }

  static void
  set_highlight (LopryxDock *dock, gboolean value)
  {
    of (dock)->priv->highlight = value;
    g_object_notify (G_OBJECT (dock), "highlight");
  }

  static gboolean
  get_active (LopryxDock *dock)
  {
    return of (dock)->priv->active;
  }

  static void
  set_active (LopryxDock *dock, gboolean value)
  {
    of (dock)->priv->active = value;
    g_object_notify (G_OBJECT (dock), "active");
  }

  static LopryxNode *
  get_node (LopryxDock *dock)
  {
    return of (dock)->priv->node;
  }

  static void
  set_node (LopryxDock *dock, LopryxNode *value)
  {
    of (dock)->priv->node = value;
    g_object_notify (G_OBJECT (dock), "node");
  }

  static GValue *
  get_val (LopryxDock *dock)
  {
    return of (dock)->val;
  }

  static GValue *
  get_initial (LopryxDock *dock)
  {
    return of (dock)->initial;
  }

  static gboolean
  get_valid (LopryxDock *dock)
  {
    return of (dock)->valid;
  }

  /* Fills the entries of the dock interface that read and write the state
   * above; linking, invalidating and set_val stay each dock's own. */
  static void
  fill_iface (LopryxDockIface *iface)
  {
    iface->get_name = get_name;
    iface->set_name = set_name;
    iface->get_typename = get_typename;
    iface->set_typename = set_typename;
    iface->get_highlight = get_highlight;
    iface->set_highlight = set_highlight;
    iface->get_active = get_active;
    iface->set_active = set_active;
    iface->get_node = get_node;
    iface->set_node = set_node;
    iface->get_val = get_val;
    iface->get_initial = get_initial;
    iface->get_valid = get_valid;
  }

  /* The readable properties but for the links, which each dock answers. */
  static void
  get_property (GObject *object, guint prop_id, GValue *value, GParamSpec *pspec)
  {
    LopryxDock *dock = LOPRYX_DOCK (object);
    switch (prop_id)
      {
      case LOPRYX_DOCK_PROP_NAME:
        g_value_set_string (value, get_name (dock));
        break;
      case LOPRYX_DOCK_PROP_TYPENAME:
        g_value_set_string (value, get_typename (dock));
        break;
      case LOPRYX_DOCK_PROP_HIGHLIGHT:
        g_value_set_boolean (value, get_highlight (dock));
        break;
      case LOPRYX_DOCK_PROP_ACTIVE:
        g_value_set_boolean (value, get_active (dock));
        break;
      case LOPRYX_DOCK_PROP_NODE:
        g_value_set_object (value, get_node (dock));
        break;
      case LOPRYX_DOCK_PROP_VALID:
        g_value_set_boolean (value, get_valid (dock));
        break;
      default:
        G_OBJECT_WARN_INVALID_PROPERTY_ID (object, prop_id, pspec);
      }
  }

  static void
  set_property (GObject *object, guint prop_id, const GValue *value, GParamSpec *pspec)
  {
    LopryxDock *dock = LOPRYX_DOCK (object);
    switch (prop_id)
      {
      case LOPRYX_DOCK_PROP_NAME:
        set_name (dock, g_value_get_string (value));
        break;
      case LOPRYX_DOCK_PROP_TYPENAME:
        set_typename (dock, g_value_get_string (value));
        break;
      case LOPRYX_DOCK_PROP_HIGHLIGHT:
        set_highlight (dock, g_value_get_boolean (value));
        break;
      case LOPRYX_DOCK_PROP_ACTIVE:
        set_active (dock, g_value_get_boolean (value));
        break;
      case LOPRYX_DOCK_PROP_NODE:
        set_node (dock, LOPRYX_NODE (g_value_get_object (value)));
        break;
      default:
        G_OBJECT_WARN_INVALID_PROPERTY_ID (object, prop_id, pspec);
      }
  }

  /* Installs the property handlers and the dock's properties; @links names
   * the property the links property overrides. */
  static void
  install_properties (GObjectClass *klass, const char *links)
  {
    klass->set_property = set_property;
    lopryx_dock_override_properties (klass);
    g_object_class_override_property (klass, LOPRYX_DOCK_PROP_LINKS, links);
  }

  /* Both the initial and the current value start as copies of @initial. */
  static void
  start_values (Self *self, const GValue *initial)
  {
    if (initial != NULL)
      {
        self->initial = lopryx_value_copy (initial);
        self->val = lopryx_value_copy (initial);
      }
    self->valid = FALSE;
  }

  static void
  free_fields (Self *self)
  {
    lopryx_value_free (self->val);
    lopryx_value_free (self->initial);
    g_free (self->_typename);
    g_free (self->priv->name);
  }
};

#endif
