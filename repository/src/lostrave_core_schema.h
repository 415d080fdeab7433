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

LostraveCoreSchemaTypeAttr *lostrave_core_schema_type_attr_new (void);
void lostrave_core_schema_type_attr_free (LostraveCoreSchemaTypeAttr *type);
LostraveCoreSchemaTypePropertyAttr *lostrave_core_schema_type_property_attr_new_empty (void);
LostraveCoreSchemaTypePropertyAttr *lostrave_core_schema_type_property_attr_new (void);
void lostrave_core_schema_type_property_attr_free (LostraveCoreSchemaTypePropertyAttr *prop);
void _destroy_property_hash (gpointer key, gpointer value, gpointer userdata);
void lostrave_core_schema_type_property_copy (
    LostraveCoreSchemaTypePropertyAttr *prop, LostraveCoreSchemaTypeAttr *dest);
LostraveCoreSchemaTypePropertyAttr *lostrave_core_schema_type_property_lookup (
    LostraveCoreSchemaTypeAttr *type, const gchar *name);
void lostrave_core_schema_type_property_set_gtype (
    LostraveCoreSchemaTypePropertyAttr *prop, const gchar *type);
GType lostrave_core_schema_gtype_from_string (const gchar *type);
gchar **lostrave_core_schema_type_list_extends (LostraveCoreSchemaTypeAttr *type, guint *n_extends);
void lostrave_core_schema_type_attr_extend (LostraveCoreSchemaTypeAttr *src, LostraveCoreSchemaTypeAttr *dst);
void lostrave_core_schema_type_set_table (LostraveCoreSchemaTypeAttr *type, const gchar *table);
void lostrave_core_schema_type_add_table (LostraveCoreSchemaTypeAttr *type, const gchar *table);
void lostrave_core_schema_type_property_set_table (
    LostraveCoreSchemaTypePropertyAttr *prop, const gchar *table);
void lostrave_core_schema_type_property_set_tablefield (
    LostraveCoreSchemaTypePropertyAttr *prop, const gchar *table, const gchar *field);
void lostrave_core_schema_type_build_static_sql (LostraveCoreSchemaTypeAttr *type);
void lostrave_core_schema_type_initialize_paramspec (LostraveCoreSchemaTypeAttr *type);
gboolean lostrave_core_schema_type_validate_fields (LostraveCoreSchemaTypeAttr *type);

struct _LostraveSchema {
  GObject parent;
  GHashTable *types;
  gboolean fatal;
};

void _copy_schemas (gpointer key, gpointer value, gpointer userdata);
void _destroy_query_hash (gpointer value);

G_END_DECLS

#endif
