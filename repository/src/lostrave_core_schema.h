/* Descriptions of stored classes and their properties. */
#ifndef XEVOSTRA_LOSTRAVE_CORE_SCHEMA_H
#define XEVOSTRA_LOSTRAVE_CORE_SCHEMA_H

#include "lostrave_private.h"

G_BEGIN_DECLS

typedef struct _LostraveCoreSchemaTypePropertyAttr LostraveCoreSchemaTypePropertyAttr;
typedef struct _LostraveCoreSchemaTypeAttr LostraveCoreSchemaTypeAttr;

struct _LostraveCoreSchemaTypePropertyAttr {
  GType gtype;
  GValue *default_value;
  gchar *type;
  gchar *name;
  gchar *dbtype;
  gchar *field;
  gboolean dbindex;
  gchar *table;
  gchar *tablefield;
  gchar *upfield;
  gchar *parentfield;
  gchar *primaryfield;
  gchar *link;
  gchar *link_target;
  gboolean is_link;
  gboolean is_linked;
  gboolean is_primary;
  gboolean is_reverse;
  gboolean is_private;
  gboolean is_unique;
  gchar *description;
  GHashTable *user_values;
  LostraveCoreSchemaTypePropertyAttr *property_source;
};

struct _LostraveCoreSchemaTypeAttr {
  gchar *name;
  guint base_index;
  guint num_properties;
  guint class_nprops;
  GParamSpec **params;
  GHashTable *prophash;
  GHashTable *tableshash;
  GSList *_properties_list;
  gchar *tables;
  gchar *table;
  gchar *view_table;
  gchar *parent;
  gchar *primary;
  gchar *property_up;
  gchar *property_parent;
  gchar *parentfield;
  gchar *upfield;
  gchar *primaryfield;
  GSList *children;
  gchar *sql_select_full;
  gchar *unique_name;
  gchar *extends;
  GSList *joins;
  GSList *constraints;
  gboolean is_view;
  gchar *sql_create_view;
  gchar *metadata_class_name;
  GObjectClass *metadata_class_ptr;
  GHashTable *user_values;
  gboolean is_abstract;
  gboolean is_iface;
  gboolean is_mixin;
  LostraveSchema *schema;
};

/**
 * lostrave_core_schema_type_attr_new:
 *
 * Returns: (transfer full): a new empty type attributes record; free it with
 *   lostrave_core_schema_type_attr_free()
 */
LostraveCoreSchemaTypeAttr *lostrave_core_schema_type_attr_new (void);
/**
 * lostrave_core_schema_type_attr_free:
 * @type: the record to free, with its properties
 */
void lostrave_core_schema_type_attr_free (LostraveCoreSchemaTypeAttr *type);
/**
 * lostrave_core_schema_type_property_attr_new_empty:
 *
 * Returns: (transfer full): a new zero-filled property record of type G_TYPE_NONE
 */
LostraveCoreSchemaTypePropertyAttr *lostrave_core_schema_type_property_attr_new_empty (void);
/**
 * lostrave_core_schema_type_property_attr_new:
 *
 * Returns: (transfer full): a new property record of type "string", with an empty description and
 *   no user values
 */
LostraveCoreSchemaTypePropertyAttr *lostrave_core_schema_type_property_attr_new (void);
/**
 * lostrave_core_schema_type_property_attr_free:
 * @prop: (nullable): the record to free, with what it owns, or NULL
 */
void lostrave_core_schema_type_property_attr_free (LostraveCoreSchemaTypePropertyAttr *prop);
/**
 * _destroy_property_hash:
 * @key: the property's name, freed
 * @value: the property record, freed
 * @userdata: unused
 *
 * Frees one entry of a type's property table, as g_hash_table_foreach() calls it.
 */
void _destroy_property_hash (gpointer key, gpointer value, gpointer userdata);
/**
 * lostrave_core_schema_type_property_copy:
 * @prop: the property record copied
 * @dest: the type whose property table gets the copy
 *
 * Adds a copy of @prop to the properties of @dest, in place of one of the same name.
 */
void lostrave_core_schema_type_property_copy (
    LostraveCoreSchemaTypePropertyAttr *prop, LostraveCoreSchemaTypeAttr *dest);
/**
 * lostrave_core_schema_type_property_lookup:
 * @type: a type attributes record
 * @name: the property's name
 *
 * Returns: (transfer none) (nullable): the property record, or NULL
 */
LostraveCoreSchemaTypePropertyAttr *lostrave_core_schema_type_property_lookup (
    LostraveCoreSchemaTypeAttr *type, const gchar *name);
/**
 * lostrave_core_schema_type_property_set_gtype:
 * @prop: a property record
 * @type: the schema's type name, such as "string" or "unsigned integer"
 *
 * Sets the property's schema type and the GType it stands for.
 */
void lostrave_core_schema_type_property_set_gtype (
    LostraveCoreSchemaTypePropertyAttr *prop, const gchar *type);
/**
 * lostrave_core_schema_gtype_from_string:
 * @type: (nullable): the schema's type name, such as "string" or "unsigned integer"
 *
 * Returns: the GType it stands for; G_TYPE_NONE for NULL or an unknown name
 */
GType lostrave_core_schema_gtype_from_string (const gchar *type);
/**
 * lostrave_core_schema_type_list_extends:
 * @type: a type attributes record
 * @n_extends: (out) (optional): where the number of names is put
 *
 * The names the type's "extends" attribute lists, separated by commas.
 *
 * Returns: (transfer full) (array zero-terminated=1) (nullable): the names (g_strfreev() them), or
 *   NULL when it extends nothing
 */
gchar **lostrave_core_schema_type_list_extends (LostraveCoreSchemaTypeAttr *type, guint *n_extends);
/**
 * lostrave_core_schema_type_attr_extend:
 * @src: the type extended
 * @dst: the extending type
 *
 * Copies to @dst the parent, up, primary and unique attributes and the metadata class that @src
 * sets, in place of those of @dst, and appends the children of @src to those of @dst.
 */
void lostrave_core_schema_type_attr_extend (LostraveCoreSchemaTypeAttr *src, LostraveCoreSchemaTypeAttr *dst);
/**
 * lostrave_core_schema_type_set_table:
 * @type: a type attributes record
 * @table: the type's main table
 *
 * Sets the type's main table, unless it has one, and adds it to the table list.
 */
void lostrave_core_schema_type_set_table (LostraveCoreSchemaTypeAttr *type, const gchar *table);
/**
 * lostrave_core_schema_type_add_table:
 * @type: a type attributes record
 * @table: a table of the type
 *
 * Adds @table to the type's table list unless it is there.
 */
void lostrave_core_schema_type_add_table (LostraveCoreSchemaTypeAttr *type, const gchar *table);
/**
 * lostrave_core_schema_type_property_set_table:
 * @prop: a property record
 * @table: the property's table
 *
 * Sets the property's table unless it has one.
 */
void lostrave_core_schema_type_property_set_table (
    LostraveCoreSchemaTypePropertyAttr *prop, const gchar *table);
/**
 * lostrave_core_schema_type_property_set_tablefield:
 * @prop: a property record
 * @table: the property's table
 * @field: the property's column, stored in lower case
 *
 * Sets the property's table and column, and their "table.column" text.
 */
void lostrave_core_schema_type_property_set_tablefield (
    LostraveCoreSchemaTypePropertyAttr *prop, const gchar *table, const gchar *field);
/**
 * lostrave_core_schema_type_build_static_sql:
 * @type: a type attributes record with its table
 *
 * Gives each property of the type without a table the type's table and its column, and the
 * up and parent properties their link columns.
 */
void lostrave_core_schema_type_build_static_sql (LostraveCoreSchemaTypeAttr *type);
/**
 * lostrave_core_schema_type_initialize_paramspec:
 * @type: a type attributes record
 *
 * Makes the GParamSpecs of the type's properties.
 */
void lostrave_core_schema_type_initialize_paramspec (LostraveCoreSchemaTypeAttr *type);
/**
 * lostrave_core_schema_type_validate_fields:
 * @type: a type attributes record
 *
 * Returns: TRUE unless two properties of the type share a column
 */
gboolean lostrave_core_schema_type_validate_fields (LostraveCoreSchemaTypeAttr *type);

struct _LostraveSchema {
  GObject parent;
  GHashTable *types;
  gboolean fatal;
};

/**
 * _copy_schemas:
 * @key: the type's name
 * @value: the type attributes record
 * @userdata: the #LostraveSchema the entry is copied into
 *
 * Copies one entry of a schema's type table into another schema unless that one has the name, as
 * g_hash_table_foreach() calls it.
 */
void _copy_schemas (gpointer key, gpointer value, gpointer userdata);
/**
 * _destroy_query_hash:
 * @value: (nullable): the value to g_free(), or NULL
 *
 * Frees a value of a query table.
 */
void _destroy_query_hash (gpointer value);

G_END_DECLS

#endif
