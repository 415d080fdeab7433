/* Class records and instance state of stored objects. */
#ifndef XEVOSTRA_LOSTRAVE_CORE_DBOBJECT_H
#define XEVOSTRA_LOSTRAVE_CORE_DBOBJECT_H

#include "lostrave_core_schema.h"
#include <xevostra/lostrave_dbobject.h>

G_BEGIN_DECLS

typedef gboolean (*LostraveStorageFunc) (LostraveConnection *lorq, gpointer klass);
/* Whether a storage function has its connection and class; where not, it
 * complains under the function's name CALLER. */
gboolean lostrave_core_storage_call_ok (LostraveConnection *lorq, gpointer klass, const gchar *caller);

/* What is known of a result model's columns, kept on the model (see
   lostrave_core_model_column_cache). */
typedef struct _LostraveCoreModelColumns LostraveCoreModelColumns;
struct _LostraveCoreModelColumns {
  GHashTable *by_name; /* column name -> index (-1 when there is none) */
  /* The columns of the first properties read, by their GParamSpec: a
     property read from every object of a result is found without hashing
     its name.  A slot is filled once and then only read. */
  struct LostraveCoreSpecColumn {
    GParamSpec *pspec;
    gint column;
  } * by_spec[8];
  /* The model, when its values are read from the rows it stores: a
     random-access select result that can not be written, whose rows
     never change once fetched. */
  GdaDataSelect *stored;
};

struct _LostraveCoreDBObjectPrivate {
  LostraveCoreSchemaTypeAttr *storage_data;
  gboolean has_metadata;
  gboolean uses_workspace;
  GdaStatement *statement_insert;
  GdaSet *set_insert;
  GdaStatement *statement_insert_ws;
  GdaSet *set_insert_ws;
  GdaStatement *statement_update;
  GdaSet *set_update;
  GdaStatement *statement_update_ws;
  GdaSet *set_update_ws;
  GdaStatement *statement_delete;
  GdaSet *set_delete;
  GdaStatement *statement_delete_ws;
  GdaSet *set_delete_ws;
  void (*add_fields_to_select_statement) (
      gpointer klass, LostraveConnection *lorq, GdaSqlStatementSelect *select, const gchar *table_alias);
  GList *(*set_from_sql) (LostraveConnection *lorq, GType type, const gchar *sql);
  void (*set_from_row) (GObject *object, GdaDataModel *model, gint row);
  void (*set_from_data_model) (LostraveDBObject *self, GdaDataModel *model, gint row, guint column);
  gboolean (*set_from_xml_node) (LostraveDBObject *self, gpointer node);
  LostraveStorageFunc create_storage;
  LostraveStorageFunc update_storage;
  LostraveStorageFunc storage_exists;
  LostraveStorageFunc delete_storage;
  gboolean (*get_property) (LostraveDBObject *self, const gchar *name, GValue *value);
  gboolean (*set_property) (LostraveDBObject *self, const gchar *name, const GValue *value);
  GdaStatement *(*get_statement_insert) (gpointer klass, LostraveConnection *lorq);
  GdaSet *(*get_statement_insert_params) (gpointer klass, LostraveConnection *lorq);
  GdaStatement *(*get_statement_update) (gpointer klass, LostraveConnection *lorq);
  GdaSet *(*get_statement_update_params) (gpointer klass, LostraveConnection *lorq);
  GdaStatement *(*get_statement_delete) (gpointer klass, LostraveConnection *lorq);
  GdaSet *(*get_statement_delete_params) (gpointer klass, LostraveConnection *lorq);
  void (*set_static_sql_select) (LostraveConnection *lorq, gpointer klass);
  /* What storage_data's properties ask of every object of the class, worked
     out on first use: a class's type attributes are complete once the class
     is made.  The defaults are LostraveCoreSchemaTypePropertyAttr records
     whose property the class can write. */
  gsize properties_summarised;
  gboolean has_private_property;
  GSList *property_defaults;
};

struct _LostraveDBObjectPrivate {
  gchar *guid;
  LostraveCoreSchemaTypeAttr *storage_data;
  LostraveConnection *lorq;
  GObject *metadata;
  GdaDataModel *datamodel;
  LostraveCoreModelColumns *columns; /* datamodel's column indexes, when known; see below */
  /* The row's values as datamodel keeps them, when it keeps them so (see
     lostrave_core_model_stored_row); borrowed from datamodel. */
  GdaRow *stored_row;
  gint row;
  gboolean is_in_storage;
  /* The other objects holding lorq (see lostrave_core_dbobject_hold_connection). */
  LostraveDBObjectPrivate *held_prev, *held_next;
};

struct _LostraveObjectPrivate {
  guint ws_id;
  guint ws_oid_id;
  GHashTable *parameters_collectors;
  GSList *_params;
  GHashTable *stores; /* class -> values of the properties that class installs */
};

LostraveCoreDBObjectPrivate *lostrave_core_dbobject_private_new (void);
/* A new object of TYPE, a DBObject class, with LORQ as its connection from
   its instance initialisation on: what g_object_new (TYPE, "connection",
   LORQ, NULL) makes, without looking the property up and passing its
   value for every object (objects are made one per row of a result). */
LostraveDBObject *lostrave_core_dbobject_new (GType type, LostraveConnection *lorq);
GParamSpec **lostrave_core_dbobject_class_list_properties (gpointer klass, guint *n_props);
void _lostrave_dbobject_set_from_data_model (
    LostraveDBObject *self, GdaDataModel *model, gint row, guint column);
gboolean _lostrave_dbobject_get_property (LostraveDBObject *self, const gchar *name, GValue *value);
gboolean _lostrave_dbobject_set_property (LostraveDBObject *self, const gchar *name, const GValue *value);
/* _lostrave_dbobject_get_property for the property of PSPEC, its column
   found by the GParamSpec. */
gboolean lostrave_core_dbobject_read_stored (LostraveDBObject *self, GParamSpec *pspec, GValue *value);
/* The column indexes of MODEL, kept on it: an object bound to a row of
   MODEL may keep them (borrowed, alive while the model is) in its columns
   member.  The select's result model is its own: nothing gives it
   modification statements once its objects are bound. */
LostraveCoreModelColumns *lostrave_core_model_column_cache (GdaDataModel *model);
/* The column of NAME in MODEL (-1 when there is none). */
gint lostrave_core_model_column (LostraveCoreModelColumns *columns, GdaDataModel *model, const gchar *name);
/* The values of ROW as MODEL keeps them, when its values are read from the
   rows it stores and ROW was fetched already; they stay while MODEL does. */
GdaRow *lostrave_core_model_stored_row (LostraveCoreModelColumns *columns, gint row);
/* The value at COLUMN of ROW (from lostrave_core_model_stored_row), NULL
   when there is none. */
const GValue *lostrave_core_row_value (GdaRow *row, gint column);
/* The value at COLUMN and ROW of MODEL, as gda_data_model_get_value_at
   answers it (NULL when there is none), errors left out. */
const GValue *lostrave_core_model_value (
    LostraveCoreModelColumns *columns, GdaDataModel *model, gint column, gint row);

/* The column marking KLASS's records as deleted, or NULL. */
const gchar *lostrave_core_object_get_deleted_field (gpointer klass);
/* TRUE (with the connection's error set to "Access Denied." and "error"
   emitted) when the current user may not touch the private PROPERTY of
   OBJECT: only an administrator or the person who created the object may. */
gboolean lostrave_core_object_property_refuse_private (
    LostraveConnection *lorq, LostraveCoreSchemaTypeAttr *type_attr, GObject *object, const gchar *property);
/* Whether the private PROPERTY of OBJECT is hidden from the current user
   of LORQ (every private property when LORQ is NULL); nothing is
   reported. */
gboolean lostrave_core_object_property_is_hidden (
    LostraveConnection *lorq, GObject *object, const gchar *property);
/* Reads and writes of an object's properties that move values between the
   object and its record (binding, loading rows, validation, copies) are
   the library's own: between begin and end, on the calling thread, the
   property getters and setters skip the private-property check. */
void lostrave_core_object_storage_access_begin (void);
void lostrave_core_object_storage_access_end (void);
/* Whether the property getters and setters check private properties on
   this thread now. */
gboolean lostrave_core_object_checks_private (void);
void _add_fields_to_select_statement (
    gpointer klass, LostraveConnection *lorq, GdaSqlStatementSelect *select, const gchar *table_alias);
void lostrave_core_schema_class_add_fields_to_select (
    gpointer klass, LostraveConnection *lorq, GdaSqlStatementSelect *select, const gchar *table_alias);
void lostrave_core_dbobject_install_statement_getters (LostraveCoreDBObjectPrivate *rec);
void lostrave_core_schema_class_set_static_sql_select (LostraveConnection *lorq, gpointer klass);

/* Checks before an object's record is written: validation (which also
   stores the object's size in its metadata), the tree check (1 when a
   circular up link or a sibling with the same unique value was found and
   reported), and whether objects of CLASSNAME link to OBJECT. */
gboolean lostrave_core_object_is_valid (GObject *object);
gint _object_in_tree (GObject *object);
gboolean lostrave_core_object_has_dependents (GObject *object, const gchar *classname);
gboolean lostrave_core_object_prop_type_is_valid (GType type, GType expected);
gboolean lostrave_core_object_prop_link_is_valid (GType type);
gboolean lostrave_core_object_prop_parent_is_valid (GType type);
gboolean lostrave_core_object_prop_up_is_valid (GType type);
GType lostrave_core_object_get_property_parent_type (gpointer klass);
GType lostrave_core_object_get_property_up_type (gpointer klass);
gboolean lostrave_core_object_prop_parent_is_set (GObject *object);
gboolean lostrave_core_object_prop_up_is_set (GObject *object);
/* Bind a connection (no reference) or a GUID without any check. */
void lostrave_core_object_class_set_lostrave (LostraveConnection *lorq, GObject *object);
void lostrave_core_object_class_set_guid (GObject *object, const gchar *guid);

/* Class registration and class attributes (the registration of ordinary
   and abstract classes and the class attributes are public, in
   lostrave_schema.h; the storage attributes in lostrave_dbobject.h). */
GType lostrave_core_type_register_interface (LostraveCoreSchemaTypeAttr *type_attr);
GType lostrave_core_schema_register_type (LostraveCoreSchemaTypeAttr *type_attr);
/* The type attributes a registered type was made from (any kind of type). */
LostraveCoreSchemaTypeAttr *lostrave_core_type_get_type_attr (GType type);

G_END_DECLS

#ifdef __cplusplus
/* The library's own property access for the life of the scope. */
struct LostraveCoreStorageAccess {
  LostraveCoreStorageAccess ()
  {
    lostrave_core_object_storage_access_begin ();
  }
  ~LostraveCoreStorageAccess ()
  {
    lostrave_core_object_storage_access_end ();
  }
  LostraveCoreStorageAccess (const LostraveCoreStorageAccess &) = delete;
  LostraveCoreStorageAccess &operator= (const LostraveCoreStorageAccess &) = delete;
};

/* g_object_get_property and g_object_set_property as the library's own
   access. */
inline void
lostrave_core_object_read_property (GObject *object, const gchar *name, GValue *value)
{
  LostraveCoreStorageAccess access;
  g_object_get_property (object, name, value);
}

inline void
lostrave_core_object_write_property (GObject *object, const gchar *name, const GValue *value)
{
  LostraveCoreStorageAccess access;
  g_object_set_property (object, name, value);
}
#endif

#endif
