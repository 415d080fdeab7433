// Reflection: questions about classes and properties, answered from the
// class descriptions of registered classes.
#include "lostrave_core_dbobject.h"
#include <xevostra/lostrave_reflection.h>

struct _LostraveReflectorPropertyPrivate {
  LostraveDBObjectClass *klass;
  gchar *classname;
};

namespace {
LostraveCoreSchemaTypePropertyAttr *
prop_of (gpointer klass, const gchar *name)
{
  if (klass == NULL)
    return NULL;
  return lostrave_core_class_get_property_attr (klass, name);
}

GType
value_type_of (gpointer klass, const gchar *name)
{
  auto *p = prop_of (klass, name);
  return p != NULL ? p->gtype : G_TYPE_NONE;
}

LostraveDBObjectClass *
link_class_of (gpointer klass, const gchar *name)
{
  auto *p = prop_of (klass, name);
  if (p == NULL || !p->is_link || p->link == NULL)
    return NULL;
  GType t = g_type_from_name (p->link);
  if (t == 0)
    return NULL;
  gpointer k = g_type_class_peek (t);
  return k != NULL && LOSTRAVE_IS_DBOBJECT_CLASS (k) ? (LostraveDBObjectClass *) k : NULL;
}

const gchar *
description_of (gpointer klass, const gchar *name)
{
  if (klass == NULL)
    return NULL;
  GParamSpec *spec = g_object_class_find_property (G_OBJECT_CLASS (klass), name);
  return spec != NULL ? g_param_spec_get_blurb (spec) : NULL;
}

const gchar *
user_value_of (gpointer klass, const gchar *propname, const gchar *key)
{
  auto *p = prop_of (klass, propname);
  if (p == NULL || p->user_values == NULL)
    return NULL;
  return (const gchar *) g_hash_table_lookup (p->user_values, key);
}

gpointer reflector_parent = NULL;

enum {
  PROP_0,
  PROP_DBCLASS
};

void
reflector_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  auto *self = (LostraveReflectorProperty *) object;
  if (id != PROP_DBCLASS)
    {
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
      return;
    }
  const gchar *name = g_value_get_string (value);
  g_free (self->priv->classname);
  self->priv->classname = g_strdup (name);
  self->priv->klass = NULL;
  GType t = name != NULL ? g_type_from_name (name) : 0;
  gpointer k = t != 0 ? g_type_class_peek (t) : NULL;
  if (k != NULL && LOSTRAVE_IS_DBOBJECT_CLASS (k))
    self->priv->klass = (LostraveDBObjectClass *) k;
}

void
reflector_finalize (GObject *object)
{
  auto *self = (LostraveReflectorProperty *) object;
  g_free (self->priv->classname);
  g_free (self->priv);
  G_OBJECT_CLASS (reflector_parent)->finalize (object);
}

void
reflector_class_init (gpointer klass, gpointer)
{
  reflector_parent = g_type_class_peek_parent (klass);
  GObjectClass *oc = G_OBJECT_CLASS (klass);
  oc->set_property = reflector_set_property;
  oc->finalize = reflector_finalize;
  g_object_class_install_property (oc, PROP_DBCLASS,
      g_param_spec_string ("dbclass", "LostraveDBObject derived class name.", "", "",
          (GParamFlags) (G_PARAM_WRITABLE | G_PARAM_CONSTRUCT_ONLY)));
}

void
reflector_init (GTypeInstance *instance, gpointer)
{
  ((LostraveReflectorProperty *) instance)->priv = g_new0 (LostraveReflectorPropertyPrivate, 1);
}

gpointer reflection_parent = NULL;

void
reflection_finalize (GObject *object)
{
  g_return_if_fail (object != NULL);
  G_OBJECT_CLASS (reflection_parent)->finalize (object);
}

void
reflection_class_init (gpointer klass, gpointer)
{
  reflection_parent = g_type_class_peek_parent (klass);
  GObjectClass *oc = G_OBJECT_CLASS (klass);
  oc->set_property = NULL;
  oc->get_property = NULL;
  oc->finalize = reflection_finalize;
}

GType
simple_type (GType parent, const char *name, gsize class_size, GClassInitFunc class_init, gsize instance_size,
    GInstanceInitFunc init, GTypeFlags flags)
{
  const GTypeInfo info
      = { (guint16) class_size, NULL, NULL, class_init, NULL, NULL, (guint16) instance_size, 0, init, NULL };
  return g_type_register_static (parent, name, &info, flags);
}

// The type attributes of a class named for a class-level question.
LostraveCoreSchemaTypeAttr *
resolve (const gchar *classname)
{
  GType t = g_type_from_name (classname);
  LostraveCoreSchemaTypeAttr *attr = NULL;
  if (t != 0 && g_type_is_a (t, LOSTRAVE_TYPE_DBOBJECT))
    {
      gpointer k = g_type_class_ref (t);
      attr = lostrave_core_class_get_type_attr (k);
      g_type_class_unref (k);
    }
  else if (t != 0 && g_type_is_a (t, LOSTRAVE_TYPE_BASE_ABSTRACT))
    attr = lostrave_core_type_get_type_attr (t);
  else if (t != 0 && G_TYPE_IS_INTERFACE (t) && g_type_is_a (t, LOSTRAVE_TYPE_BASE_INTERFACE))
    {
      gpointer iface = g_type_default_interface_ref (t);
      auto **cell = *(LostraveCoreSchemaTypeAttr ***) ((GTypeInterface *) iface + 1);
      attr = cell != NULL ? *cell : NULL;
      g_type_default_interface_unref (iface);
    }
  else
    {
      g_warning ("Invalid '%s' class name ", classname);
      return NULL;
    }
  if (attr == NULL)
    g_warning ("Failed to find attributes for '%s' type", classname);
  return attr;
}
} // namespace

GType
lostrave_reflection_property_get_type (void)
{
  static gsize id = 0;
  if (g_once_init_enter (&id))
    g_once_init_leave (
        &id, simple_type (G_TYPE_OBJECT, "LostraveReflectionProperty", sizeof (GObjectClass),
                 reflection_class_init, sizeof (LostraveReflectionProperty), NULL, (GTypeFlags) 0));
  return id;
}

GType
lostrave_reflector_property_get_type (void)
{
  static gsize id = 0;
  if (g_once_init_enter (&id))
    g_once_init_leave (
        &id, simple_type (G_TYPE_OBJECT, "LostraveReflectorProperty", sizeof (GObjectClass),
                 reflector_class_init, sizeof (LostraveReflectorProperty), reflector_init, (GTypeFlags) 0));
  return id;
}

GType
lostrave_reflector_object_get_type (void)
{
  static gsize id = 0;
  if (g_once_init_enter (&id))
    g_once_init_leave (&id, simple_type (G_TYPE_OBJECT, "LostraveReflectorObject", sizeof (GObjectClass),
                                NULL, sizeof (GObject), NULL, G_TYPE_FLAG_ABSTRACT));
  return id;
}

LostraveReflectionProperty *
lostrave_reflection_property_new (LostraveDBObjectClass *klass)
{
  g_assert (klass != NULL);
  auto *self = (LostraveReflectionProperty *) g_object_new (LOSTRAVE_TYPE_REFLECTION_PROPERTY, NULL);
  self->klass = klass;
  return self;
}

#define CHECK_REFLECTION(fail)               \
  g_return_val_if_fail (self != NULL, fail); \
  g_return_val_if_fail (propname != NULL, fail)

GType
lostrave_reflection_property_get_lostrave_type (LostraveReflectionProperty *self, const gchar *propname)
{
  CHECK_REFLECTION (G_TYPE_INVALID);
  return value_type_of (self->klass, propname);
}

gboolean
lostrave_reflection_property_is_link (LostraveReflectionProperty *self, const gchar *propname)
{
  CHECK_REFLECTION (FALSE);
  auto *p = prop_of (self->klass, propname);
  return p != NULL && p->is_link;
}

gboolean
lostrave_reflection_property_is_linked (LostraveReflectionProperty *self, const gchar *propname)
{
  CHECK_REFLECTION (FALSE);
  auto *p = prop_of (self->klass, propname);
  return p != NULL && p->is_linked;
}

const gchar *
lostrave_reflection_property_get_link_name (LostraveReflectionProperty *self, const gchar *propname)
{
  CHECK_REFLECTION (NULL);
  auto *p = prop_of (self->klass, propname);
  return p != NULL ? p->link : NULL;
}

const gchar *
lostrave_reflection_property_get_link_target (LostraveReflectionProperty *self, const gchar *propname)
{
  CHECK_REFLECTION (NULL);
  auto *p = prop_of (self->klass, propname);
  return p != NULL ? p->link_target : NULL;
}

LostraveDBObjectClass *
lostrave_reflection_property_get_link_class (LostraveReflectionProperty *self, const gchar *propname)
{
  CHECK_REFLECTION (NULL);
  return link_class_of (self->klass, propname);
}

const gchar *
lostrave_reflection_property_description (LostraveReflectionProperty *self, const gchar *propname)
{
  CHECK_REFLECTION (NULL);
  return description_of (self->klass, propname);
}

const gchar *
lostrave_reflection_property_get_user_value (
    LostraveReflectionProperty *self, const gchar *propname, const gchar *name)
{
  g_assert (self != NULL);
  g_return_val_if_fail (propname != NULL, NULL);
  g_return_val_if_fail (name != NULL, NULL);
  return user_value_of (self->klass, propname, name);
}

gboolean
lostrave_reflection_property_is_private (LostraveReflectionProperty *self, const gchar *property)
{
  g_return_val_if_fail (self != NULL, FALSE);
  g_return_val_if_fail (property != NULL, FALSE);
  auto *p = prop_of (self->klass, property);
  return p != NULL && p->is_private;
}

LostraveReflectorProperty *
lostrave_reflector_property_new (const gchar *classname)
{
  g_return_val_if_fail (classname != NULL, NULL);
  GType t = g_type_from_name (classname);
  gpointer dbklass = t != 0 ? g_type_class_peek (t) : NULL;
  if (dbklass == NULL)
    return NULL;
  g_return_val_if_fail (LOSTRAVE_IS_DBOBJECT_CLASS (dbklass), NULL);
  return (LostraveReflectorProperty *) g_object_new (
      LOSTRAVE_TYPE_REFLECTOR_PROPERTY, "dbclass", classname, NULL);
}

#define CHECK_REFLECTOR(arg, fail)           \
  g_return_val_if_fail (self != NULL, fail); \
  g_return_val_if_fail (arg != NULL, fail);  \
  g_return_val_if_fail (self->priv->klass != NULL, fail)

GType
lostrave_reflector_property_get_lostrave_type (LostraveReflectorProperty *self, const gchar *propname)
{
  CHECK_REFLECTOR (propname, G_TYPE_INVALID);
  return value_type_of (self->priv->klass, propname);
}

gboolean
lostrave_reflector_property_is_link (LostraveReflectorProperty *self, const gchar *propname)
{
  CHECK_REFLECTOR (propname, FALSE);
  auto *p = prop_of (self->priv->klass, propname);
  return p != NULL && p->is_link;
}

gboolean
lostrave_reflector_property_is_linked (LostraveReflectorProperty *self, const gchar *propname)
{
  CHECK_REFLECTOR (propname, FALSE);
  auto *p = prop_of (self->priv->klass, propname);
  return p != NULL && p->is_linked;
}

const gchar *
lostrave_reflector_property_get_link_name (LostraveReflectorProperty *self, const gchar *propname)
{
  CHECK_REFLECTOR (propname, NULL);
  auto *p = prop_of (self->priv->klass, propname);
  return p != NULL ? p->link : NULL;
}

const gchar *
lostrave_reflector_property_get_link_target (LostraveReflectorProperty *self, const gchar *propname)
{
  CHECK_REFLECTOR (propname, NULL);
  auto *p = prop_of (self->priv->klass, propname);
  return p != NULL ? p->link_target : NULL;
}

LostraveDBObjectClass *
lostrave_reflector_property_get_link_class (LostraveReflectorProperty *self, const gchar *propname)
{
  CHECK_REFLECTOR (propname, NULL);
  return link_class_of (self->priv->klass, propname);
}

const gchar *
lostrave_reflector_property_description (LostraveReflectorProperty *self, const gchar *propname)
{
  CHECK_REFLECTOR (propname, NULL);
  return description_of (self->priv->klass, propname);
}

const gchar *
lostrave_reflector_property_get_user_value (
    LostraveReflectorProperty *self, const gchar *propname, const gchar *name)
{
  CHECK_REFLECTOR (propname, NULL);
  g_return_val_if_fail (name != NULL, NULL);
  return user_value_of (self->priv->klass, propname, name);
}

#define FLAG_QUESTION(func, member)                                      \
  gboolean func (LostraveReflectorProperty *self, const gchar *property) \
  {                                                                      \
    CHECK_REFLECTOR (property, FALSE);                                   \
    auto *p = prop_of (self->priv->klass, property);                     \
    return p != NULL && p->member;                                       \
  }

FLAG_QUESTION (lostrave_reflector_property_is_private, is_private)
FLAG_QUESTION (lostrave_reflector_property_is_unique, is_unique)
FLAG_QUESTION (lostrave_reflector_property_is_primary, is_primary)
FLAG_QUESTION (lostrave_reflector_property_has_default_value, default_value)

GValue *
lostrave_reflector_property_get_default_value (LostraveReflectorProperty *self, const gchar *property)
{
  CHECK_REFLECTOR (property, NULL);
  auto *p = prop_of (self->priv->klass, property);
  if (p == NULL || p->default_value == NULL)
    return NULL;
  GValue *v = g_new0 (GValue, 1);
  g_value_init (v, G_VALUE_TYPE (p->default_value));
  g_value_copy (p->default_value, v);
  return v;
}

#define CLASS_FIELD(func, member)                           \
  const gchar *func (const gchar *classname)                \
  {                                                         \
    g_return_val_if_fail (classname != NULL, NULL);         \
    LostraveCoreSchemaTypeAttr *attr = resolve (classname); \
    return attr != NULL ? attr->member : NULL;              \
  }

CLASS_FIELD (lostrave_reflector_object_get_property_primary, primary)
CLASS_FIELD (lostrave_reflector_object_get_property_up, property_up)
CLASS_FIELD (lostrave_reflector_object_get_property_parent, property_parent)
CLASS_FIELD (lostrave_reflector_object_get_property_unique, unique_name)
CLASS_FIELD (lostrave_reflector_object_get_metadata_class, metadata_class_name)

gchar **
lostrave_reflector_object_list_children (const gchar *classname, guint *n_children)
{
  g_return_val_if_fail (classname != NULL, NULL);
  g_return_val_if_fail (n_children != NULL, NULL);
  *n_children = 0;
  LostraveCoreSchemaTypeAttr *attr = resolve (classname);
  if (attr == NULL || attr->children == NULL)
    return NULL;
  guint n = g_slist_length (attr->children);
  gchar **names = g_new0 (gchar *, n + 1);
  guint i = 0;
  for (GSList *l = attr->children; l != NULL; l = l->next)
    names[i++] = (gchar *) l->data;
  *n_children = n;
  return names;
}

gboolean
lostrave_reflector_object_has_metadata_class (const gchar *classname)
{
  g_return_val_if_fail (classname != NULL, FALSE);
  LostraveCoreSchemaTypeAttr *attr = resolve (classname);
  return attr != NULL && attr->metadata_class_name != NULL;
}

const gchar *
lostrave_reflector_object_get_schema_value (const gchar *classname, const gchar *name)
{
  g_return_val_if_fail (classname != NULL, NULL);
  g_return_val_if_fail (name != NULL, NULL);
  LostraveCoreSchemaTypeAttr *attr = resolve (classname);
  return attr != NULL ? (const gchar *) g_hash_table_lookup (attr->user_values, name) : NULL;
}

gboolean
lostrave_reflector_object_is_mixin (const gchar *classname)
{
  g_return_val_if_fail (classname != NULL, FALSE);
  GType t = g_type_from_name (classname);
  return t != 0 && g_type_is_a (t, LOSTRAVE_TYPE_BASE_MIXIN);
}

gboolean
lostrave_reflector_object_is_interface (const gchar *classname)
{
  g_return_val_if_fail (classname != NULL, FALSE);
  GType t = g_type_from_name (classname);
  return t != 0 && G_TYPE_IS_INTERFACE (t);
}

gboolean
lostrave_reflector_object_is_abstract (const gchar *classname)
{
  g_return_val_if_fail (classname != NULL, FALSE);
  GType t = g_type_from_name (classname);
  return t != 0 && G_TYPE_IS_ABSTRACT (t);
}

gchar **
lostrave_reflector_object_list_defined_properties (const gchar *classname, guint *n_prop)
{
  g_return_val_if_fail (classname != NULL, NULL);
  guint n = 0;
  if (n_prop != NULL)
    *n_prop = 0;
  GType t = g_type_from_name (classname);
  GParamSpec **specs = NULL;
  if (t != 0 && G_TYPE_IS_INTERFACE (t))
    {
      gpointer iface = g_type_default_interface_ref (t);
      specs = g_object_interface_list_properties (iface, &n);
      g_type_default_interface_unref (iface);
    }
  else if (t != 0 && G_TYPE_IS_CLASSED (t))
    {
      gpointer k = g_type_class_ref (t);
      specs = g_object_class_list_properties (G_OBJECT_CLASS (k), &n);
      g_type_class_unref (k);
    }
  if (specs == NULL || n == 0)
    {
      g_free (specs);
      return NULL;
    }
  gchar **names = g_new0 (gchar *, n + 1);
  for (guint i = 0; i < n; i++)
    names[i] = g_strdup (specs[i]->name);
  g_free (specs);
  if (n_prop != NULL)
    *n_prop = n;
  return names;
}
