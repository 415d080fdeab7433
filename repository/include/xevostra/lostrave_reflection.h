/* Questions about stored classes and their properties. */
#ifndef XEVOSTRA_LOSTRAVE_REFLECTION_H
#define XEVOSTRA_LOSTRAVE_REFLECTION_H

#include <xevostra/lostrave_dbobject.h>

G_BEGIN_DECLS

#define LOSTRAVE_TYPE_REFLECTION_PROPERTY (lostrave_reflection_property_get_type ())
#define LOSTRAVE_TYPE_REFLECTOR_PROPERTY (lostrave_reflector_property_get_type ())
#define LOSTRAVE_TYPE_REFLECTOR_OBJECT (lostrave_reflector_object_get_type ())

/* The two ways of asking about the properties of a stored class, by class
   structure or by class name (the objects hold the class, not an
   instance), and the per-object questions further below.  The answers
   do not change once a class is registered. */
typedef struct _LostraveReflectionProperty LostraveReflectionProperty;
typedef struct _LostraveReflectorProperty LostraveReflectorProperty;
typedef struct _LostraveReflectorPropertyPrivate LostraveReflectorPropertyPrivate;
struct _LostraveReflectionProperty {
  GObject parent;
  /* <private> */
  LostraveDBObjectClass *klass;
};

struct _LostraveReflectorProperty {
  GObject parent;
  /* <private> */
  LostraveReflectorPropertyPrivate *priv;
};

/* Property questions answered from a stored class's own class structure.
   Every string returned belongs to the class's metadata and stays valid as
   long as the class; an unknown property gives NULL, FALSE or 0
   (G_TYPE_INVALID), never an error.  */
GType lostrave_reflection_property_get_type (void);
/**
 * lostrave_reflection_property_new:
 * @klass: the class structure of a registered stored class; it is not referenced
 *
 * A new reflection object for KLASS; the caller owns it.
 *
 * Returns: (transfer full): the reflection object
 */
LostraveReflectionProperty *lostrave_reflection_property_new (LostraveDBObjectClass *klass);
/**
 * lostrave_reflection_property_get_lostrave_type:
 * @self: a #LostraveReflectionProperty
 * @propname: the property's name
 *
 * The property's value type, G_TYPE_INVALID for an unknown property.
 */
GType lostrave_reflection_property_get_lostrave_type (
    LostraveReflectionProperty *self, const gchar *propname);
/**
 * lostrave_reflection_property_is_link:
 * @self: a #LostraveReflectionProperty
 * @propname: the property's name
 *
 * Whether the property links to another stored object.
 */
gboolean lostrave_reflection_property_is_link (LostraveReflectionProperty *self, const gchar *propname);
/**
 * lostrave_reflection_property_is_linked:
 * @self: a #LostraveReflectionProperty
 * @propname: the property's name
 *
 * Whether the property is the one other classes' links point at.
 */
gboolean lostrave_reflection_property_is_linked (LostraveReflectionProperty *self, const gchar *propname);
/**
 * lostrave_reflection_property_get_link_name:
 * @self: a #LostraveReflectionProperty
 * @propname: the property's name
 *
 * The name of the class the property links to.
 *
 * Returns: (transfer none) (nullable): the text, or NULL
 */
const gchar *lostrave_reflection_property_get_link_name (
    LostraveReflectionProperty *self, const gchar *propname);
/**
 * lostrave_reflection_property_get_link_target:
 * @self: a #LostraveReflectionProperty
 * @propname: the property's name
 *
 * The name of the property of the linked class the link points at.
 *
 * Returns: (transfer none) (nullable): the text, or NULL
 */
const gchar *lostrave_reflection_property_get_link_target (
    LostraveReflectionProperty *self, const gchar *propname);
/**
 * lostrave_reflection_property_get_link_class:
 * @self: a #LostraveReflectionProperty
 * @propname: the property's name
 *
 * The class structure of the class the property links to.
 *
 * Returns: (transfer none) (nullable): the linked class, or NULL
 */
LostraveDBObjectClass *lostrave_reflection_property_get_link_class (
    LostraveReflectionProperty *self, const gchar *propname);
/**
 * lostrave_reflection_property_description:
 * @self: a #LostraveReflectionProperty
 * @propname: the property's name
 *
 * The property's description in the schema.
 *
 * Returns: (transfer none) (nullable): the text, or NULL
 */
const gchar *lostrave_reflection_property_description (
    LostraveReflectionProperty *self, const gchar *propname);
/**
 * lostrave_reflection_property_get_user_value:
 * @self: a #LostraveReflectionProperty
 * @propname: the property's name
 * @name: the name of the user value
 *
 * The user value @name the schema gives the property.
 *
 * Returns: (transfer none) (nullable): the text, or NULL
 */
const gchar *lostrave_reflection_property_get_user_value (
    LostraveReflectionProperty *self, const gchar *propname, const gchar *name);
/**
 * lostrave_reflection_property_is_private:
 * @self: a #LostraveReflectionProperty
 * @property: the property's name
 *
 * Whether the schema declares the property private, its access checked against the object's owner.
 */
gboolean lostrave_reflection_property_is_private (LostraveReflectionProperty *self, const gchar *property);

/* The same questions asked by class name.  */
GType lostrave_reflector_property_get_type (void);
/**
 * lostrave_reflector_property_new:
 * @classname: the name of a registered stored class
 *
 * A new reflector for the registered stored class CLASSNAME (the caller owns
 * it), or NULL when no such class has been registered.
 *
 * Returns: (transfer full) (nullable): the reflector, or NULL
 */
LostraveReflectorProperty *lostrave_reflector_property_new (const gchar *classname);
/**
 * lostrave_reflector_property_get_lostrave_type:
 * @self: a #LostraveReflectorProperty
 * @propname: the property's name
 *
 * The property's value type, G_TYPE_INVALID for an unknown property.
 */
GType lostrave_reflector_property_get_lostrave_type (LostraveReflectorProperty *self, const gchar *propname);
/**
 * lostrave_reflector_property_is_link:
 * @self: a #LostraveReflectorProperty
 * @propname: the property's name
 *
 * Whether the property links to another stored object.
 */
gboolean lostrave_reflector_property_is_link (LostraveReflectorProperty *self, const gchar *propname);
/**
 * lostrave_reflector_property_is_linked:
 * @self: a #LostraveReflectorProperty
 * @propname: the property's name
 *
 * Whether the property is the one other classes' links point at.
 */
gboolean lostrave_reflector_property_is_linked (LostraveReflectorProperty *self, const gchar *propname);
/**
 * lostrave_reflector_property_get_link_name:
 * @self: a #LostraveReflectorProperty
 * @propname: the property's name
 *
 * The name of the class the property links to.
 *
 * Returns: (transfer none) (nullable): the text, or NULL
 */
const gchar *lostrave_reflector_property_get_link_name (
    LostraveReflectorProperty *self, const gchar *propname);
/**
 * lostrave_reflector_property_get_link_target:
 * @self: a #LostraveReflectorProperty
 * @propname: the property's name
 *
 * The name of the property of the linked class the link points at.
 *
 * Returns: (transfer none) (nullable): the text, or NULL
 */
const gchar *lostrave_reflector_property_get_link_target (
    LostraveReflectorProperty *self, const gchar *propname);
/**
 * lostrave_reflector_property_get_link_class:
 * @self: a #LostraveReflectorProperty
 * @propname: the property's name
 *
 * The class structure of the class the property links to.
 *
 * Returns: (transfer none) (nullable): the linked class, or NULL
 */
LostraveDBObjectClass *lostrave_reflector_property_get_link_class (
    LostraveReflectorProperty *self, const gchar *propname);
/**
 * lostrave_reflector_property_description:
 * @self: a #LostraveReflectorProperty
 * @propname: the property's name
 *
 * The property's description in the schema.
 *
 * Returns: (transfer none) (nullable): the text, or NULL
 */
const gchar *lostrave_reflector_property_description (LostraveReflectorProperty *self, const gchar *propname);
/**
 * lostrave_reflector_property_get_user_value:
 * @self: a #LostraveReflectorProperty
 * @propname: the property's name
 * @name: the name of the user value
 *
 * The user value @name the schema gives the property.
 *
 * Returns: (transfer none) (nullable): the text, or NULL
 */
const gchar *lostrave_reflector_property_get_user_value (
    LostraveReflectorProperty *self, const gchar *propname, const gchar *name);
/**
 * lostrave_reflector_property_is_private:
 * @self: a #LostraveReflectorProperty
 * @property: the property's name
 *
 * Whether the schema declares the property private, its access checked against the object's owner.
 */
gboolean lostrave_reflector_property_is_private (LostraveReflectorProperty *self, const gchar *property);
/**
 * lostrave_reflector_property_is_unique:
 * @self: a #LostraveReflectorProperty
 * @property: the property's name
 *
 * Whether the schema declares the property unique: the class's unique name.
 */
gboolean lostrave_reflector_property_is_unique (LostraveReflectorProperty *self, const gchar *property);
/**
 * lostrave_reflector_property_is_primary:
 * @self: a #LostraveReflectorProperty
 * @property: the property's name
 *
 * Whether the property is the class's primary one, its id.
 */
gboolean lostrave_reflector_property_is_primary (LostraveReflectorProperty *self, const gchar *property);
/**
 * lostrave_reflector_property_has_default_value:
 * @self: a #LostraveReflectorProperty
 * @property: the property's name
 *
 * Whether the schema gives the property a default value.
 */
gboolean lostrave_reflector_property_has_default_value (
    LostraveReflectorProperty *self, const gchar *property);
/**
 * lostrave_reflector_property_get_default_value:
 * @self: a #LostraveReflectorProperty
 * @property: the property's name
 *
 * A copy of the property's default value, which the caller unsets and
 * frees (g_value_unset, g_free); NULL when it has none.
 *
 * Returns: (transfer full) (nullable): the value, or NULL
 */
GValue *lostrave_reflector_property_get_default_value (
    LostraveReflectorProperty *self, const gchar *property);

/* Class-level questions by class name, answered from the loaded schema.
   Strings returned belong to the schema.  */
GType lostrave_reflector_object_get_type (void);
/**
 * lostrave_reflector_object_get_property_primary:
 * @classname: the name of a class of the schema
 *
 * The name of the class's primary property.
 *
 * Returns: (transfer none) (nullable): the property name, or NULL
 */
const gchar *lostrave_reflector_object_get_property_primary (const gchar *classname);
/**
 * lostrave_reflector_object_get_property_up:
 * @classname: the name of a class of the schema
 *
 * The name of the class's up property.
 *
 * Returns: (transfer none) (nullable): the property name, or NULL
 */
const gchar *lostrave_reflector_object_get_property_up (const gchar *classname);
/**
 * lostrave_reflector_object_get_property_parent:
 * @classname: the name of a class of the schema
 *
 * The name of the class's parent property.
 *
 * Returns: (transfer none) (nullable): the property name, or NULL
 */
const gchar *lostrave_reflector_object_get_property_parent (const gchar *classname);
/**
 * lostrave_reflector_object_get_property_unique:
 * @classname: the name of a class of the schema
 *
 * The name of the class's unique property.
 *
 * Returns: (transfer none) (nullable): the property name, or NULL
 */
const gchar *lostrave_reflector_object_get_property_unique (const gchar *classname);
/**
 * lostrave_reflector_object_list_children:
 * @classname: the name of a class of the schema
 * @n_children: (out): where the count is put
 *
 * The names of the classes that extend CLASSNAME in the schema, with their
 * count in *N_CHILDREN: a NULL-terminated array the caller frees with g_free
 * (the names stay the schema's); NULL when there are none.
 *
 * Returns: (transfer container) (array zero-terminated=1) (nullable): the names, or NULL
 */
gchar **lostrave_reflector_object_list_children (const gchar *classname, guint *n_children);
/**
 * lostrave_reflector_object_has_metadata_class:
 * @classname: the name of a class of the schema
 *
 * Whether the schema gives the class a metadata class.
 */
gboolean lostrave_reflector_object_has_metadata_class (const gchar *classname);
/**
 * lostrave_reflector_object_get_metadata_class:
 * @classname: the name of a class of the schema
 *
 * The name of the class's metadata class.
 *
 * Returns: (transfer none) (nullable): the class name, or NULL
 */
const gchar *lostrave_reflector_object_get_metadata_class (const gchar *classname);
/**
 * lostrave_reflector_object_get_schema_value:
 * @classname: the name of a class of the schema
 * @name: the name of the user value
 *
 * The user value @name the schema gives the class.
 *
 * Returns: (transfer none) (nullable): the value, or NULL
 */
const gchar *lostrave_reflector_object_get_schema_value (const gchar *classname, const gchar *name);
/**
 * lostrave_reflector_object_is_mixin:
 * @classname: the name of a registered type
 *
 * Whether the type is a declared mixin.
 */
gboolean lostrave_reflector_object_is_mixin (const gchar *classname);
/**
 * lostrave_reflector_object_is_interface:
 * @classname: the name of a registered type
 *
 * Whether the type is an interface.
 */
gboolean lostrave_reflector_object_is_interface (const gchar *classname);
/**
 * lostrave_reflector_object_is_abstract:
 * @classname: the name of a registered type
 *
 * Whether the type is abstract.
 */
gboolean lostrave_reflector_object_is_abstract (const gchar *classname);
/**
 * lostrave_reflector_object_list_defined_properties:
 * @classname: the name of a registered class or interface
 * @n_prop: (out) (optional): where the count is put, or NULL
 *
 * The names of every property of the class or interface CLASSNAME, with
 * their count in *N_PROP when N_PROP is given: a NULL-terminated array the
 * caller frees with g_strfreev; NULL for an unknown type or none.
 *
 * Returns: (transfer full) (array zero-terminated=1) (nullable): the names, or NULL
 */
gchar **lostrave_reflector_object_list_defined_properties (const gchar *classname, guint *n_prop);

G_END_DECLS

#endif
