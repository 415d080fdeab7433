/* Questions about stored classes and their properties. */
#ifndef XEVOSTRA_LOSTRAVE_REFLECTION_H
#define XEVOSTRA_LOSTRAVE_REFLECTION_H

#include <xevostra/lostrave_dbobject.h>

G_BEGIN_DECLS

#define LOSTRAVE_TYPE_REFLECTION_PROPERTY (lostrave_reflection_property_get_type ())
#define LOSTRAVE_TYPE_REFLECTOR_PROPERTY (lostrave_reflector_property_get_type ())
#define LOSTRAVE_TYPE_REFLECTOR_OBJECT (lostrave_reflector_object_get_type ())

typedef struct _LostraveReflectionProperty LostraveReflectionProperty;
typedef struct _LostraveReflectorProperty LostraveReflectorProperty;
typedef struct _LostraveReflectorPropertyPrivate LostraveReflectorPropertyPrivate;

struct _LostraveReflectionProperty
{
  GObject parent;
  /* <private> */
  LostraveDBObjectClass *klass;
};

struct _LostraveReflectorProperty
{
  GObject parent;
  /* <private> */
  LostraveReflectorPropertyPrivate *priv;
};

GType lostrave_reflection_property_get_type (void);
LostraveReflectionProperty *lostrave_reflection_property_new (LostraveDBObjectClass *klass);
GType lostrave_reflection_property_get_lostrave_type (LostraveReflectionProperty *self, const gchar *propname);
gboolean lostrave_reflection_property_is_link (LostraveReflectionProperty *self, const gchar *propname);
gboolean lostrave_reflection_property_is_linked (LostraveReflectionProperty *self, const gchar *propname);
const gchar *lostrave_reflection_property_get_link_name (LostraveReflectionProperty *self, const gchar *propname);
const gchar *lostrave_reflection_property_get_link_target (LostraveReflectionProperty *self, const gchar *propname);
LostraveDBObjectClass *lostrave_reflection_property_get_link_class (LostraveReflectionProperty *self, const gchar *propname);
const gchar *lostrave_reflection_property_description (LostraveReflectionProperty *self, const gchar *propname);
const gchar *lostrave_reflection_property_get_user_value (LostraveReflectionProperty *self, const gchar *propname, const gchar *name);
gboolean lostrave_reflection_property_is_private (LostraveReflectionProperty *self, const gchar *property);

GType lostrave_reflector_property_get_type (void);
LostraveReflectorProperty *lostrave_reflector_property_new (const gchar *classname);
GType lostrave_reflector_property_get_lostrave_type (LostraveReflectorProperty *self, const gchar *propname);
gboolean lostrave_reflector_property_is_link (LostraveReflectorProperty *self, const gchar *propname);
gboolean lostrave_reflector_property_is_linked (LostraveReflectorProperty *self, const gchar *propname);
const gchar *lostrave_reflector_property_get_link_name (LostraveReflectorProperty *self, const gchar *propname);
const gchar *lostrave_reflector_property_get_link_target (LostraveReflectorProperty *self, const gchar *propname);
LostraveDBObjectClass *lostrave_reflector_property_get_link_class (LostraveReflectorProperty *self, const gchar *propname);
const gchar *lostrave_reflector_property_description (LostraveReflectorProperty *self, const gchar *propname);
const gchar *lostrave_reflector_property_get_user_value (LostraveReflectorProperty *self, const gchar *propname, const gchar *name);
gboolean lostrave_reflector_property_is_private (LostraveReflectorProperty *self, const gchar *property);
gboolean lostrave_reflector_property_is_unique (LostraveReflectorProperty *self, const gchar *property);
gboolean lostrave_reflector_property_is_primary (LostraveReflectorProperty *self, const gchar *property);
gboolean lostrave_reflector_property_has_default_value (LostraveReflectorProperty *self, const gchar *property);
GValue *lostrave_reflector_property_get_default_value (LostraveReflectorProperty *self, const gchar *property);

GType lostrave_reflector_object_get_type (void);
const gchar *lostrave_reflector_object_get_property_primary (const gchar *classname);
const gchar *lostrave_reflector_object_get_property_up (const gchar *classname);
const gchar *lostrave_reflector_object_get_property_parent (const gchar *classname);
const gchar *lostrave_reflector_object_get_property_unique (const gchar *classname);
gchar **lostrave_reflector_object_list_children (const gchar *classname, guint *n_children);
gboolean lostrave_reflector_object_has_metadata_class (const gchar *classname);
const gchar *lostrave_reflector_object_get_metadata_class (const gchar *classname);
const gchar *lostrave_reflector_object_get_schema_value (const gchar *classname, const gchar *name);
gboolean lostrave_reflector_object_is_mixin (const gchar *classname);
gboolean lostrave_reflector_object_is_interface (const gchar *classname);
gboolean lostrave_reflector_object_is_abstract (const gchar *classname);
gchar **lostrave_reflector_object_list_defined_properties (const gchar *classname, guint *n_prop);

G_END_DECLS

#endif
