/* Class records and instance state of stored objects. */
#ifndef XEVOSTRA_LOSTRAVE_CORE_DBOBJECT_H
#define XEVOSTRA_LOSTRAVE_CORE_DBOBJECT_H

#include "lostrave_core_schema.h"
#include <xevostra/lostrave_dbobject.h>

G_BEGIN_DECLS

typedef gboolean (*LostraveStorageFunc) (LostraveConnection *lorq, gpointer klass);
/**
 * lostrave_core_storage_call_ok:
 * @lorq: (nullable): the connection the storage function was given
 * @klass: (nullable): the class the storage function was given
 * @caller: the storage function's name, for the complaint
 *
 * Whether a storage function has its connection and class; where not, it complains under the
 * function's name CALLER.
 *
 * Returns: TRUE when both are given
 */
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

/**
 * lostrave_core_dbobject_private_new:
 *
 * A new zero-filled class record of a stored class; g_free() it.
 *
 * Returns: (transfer full): the new record
 */
LostraveCoreDBObjectPrivate *lostrave_core_dbobject_private_new (void);
/**
 * lostrave_core_dbobject_new:
 * @type: a DBObject class
 * @lorq: the connection of the new object; not referenced
 *
 * A new object of TYPE, a DBObject class, with LORQ as its connection from its instance
 * initialisation on: what g_object_new (TYPE, "connection", LORQ, NULL) makes, without looking the
 * property up and passing its value for every object (objects are made one per row of a result).
 *
 * Returns: (transfer full): the new object
 */
LostraveDBObject *lostrave_core_dbobject_new (GType type, LostraveConnection *lorq);
/**
 * lostrave_core_dbobject_class_list_properties:
 * @klass: the class structure of a registered class
 * @n_props: (out) (optional): where the number of properties is put
 *
 * The class's schema properties in schema order, in an array the class's type attributes own; NULL
 * for a class without them.
 *
 * Returns: (transfer none) (nullable): the properties
 */
GParamSpec **lostrave_core_dbobject_class_list_properties (gpointer klass, guint *n_props);
/**
 * _lostrave_dbobject_set_from_data_model:
 * @self: the object to fill
 * @model: the data model of the object's record
 * @row: the row of @model, from 0
 * @column: unused: the columns are found by the properties' names
 *
 * Sets each writable property of @self from the column of its name in row @row of @model.
 */
void _lostrave_dbobject_set_from_data_model (
    LostraveDBObject *self, GdaDataModel *model, gint row, guint column);
/**
 * _lostrave_dbobject_get_property:
 * @self: an object bound to a row of a data model
 * @name: the property's name
 * @value: an initialised #GValue the column's value is put in
 *
 * Reads the property @name from the object's row.
 *
 * Returns: FALSE when the object has no row or no such column
 */
gboolean _lostrave_dbobject_get_property (LostraveDBObject *self, const gchar *name, GValue *value);
/**
 * _lostrave_dbobject_set_property:
 * @self: an object bound to a row of a data model
 * @name: the property's name
 * @value: the new value
 *
 * Writes the property @name into the object's row.
 *
 * Returns: FALSE when the object has no row or no such column
 */
gboolean _lostrave_dbobject_set_property (LostraveDBObject *self, const gchar *name, const GValue *value);
/**
 * lostrave_core_dbobject_read_stored:
 * @self: an object bound to a row of a data model
 * @pspec: the property to read
 * @value: an initialised #GValue the column's value is put in
 *
 * _lostrave_dbobject_get_property for the property of PSPEC, its column found by the GParamSpec.
 *
 * Returns: FALSE when the object has no row or no such column
 */
gboolean lostrave_core_dbobject_read_stored (LostraveDBObject *self, GParamSpec *pspec, GValue *value);
/**
 * lostrave_core_model_column_cache:
 * @model: the result model
 *
 * The column indexes of MODEL, kept on it: an object bound to a row of MODEL may keep them
 * (borrowed, alive while the model is) in its columns member.  The select's result model is its
 * own: nothing gives it modification statements once its objects are bound.
 *
 * Returns: (transfer none): the column indexes, owned by @model
 */
LostraveCoreModelColumns *lostrave_core_model_column_cache (GdaDataModel *model);
/**
 * lostrave_core_model_column:
 * @columns: the column indexes of @model
 * @model: the result model
 * @name: the column's name
 *
 * The column of NAME in MODEL (-1 when there is none).
 *
 * Returns: the column's index
 */
gint lostrave_core_model_column (LostraveCoreModelColumns *columns, GdaDataModel *model, const gchar *name);
/**
 * lostrave_core_model_stored_row:
 * @columns: the column indexes of the model
 * @row: the row's index
 *
 * The values of ROW as MODEL keeps them, when its values are read from the rows it stores and ROW
 * was fetched already; they stay while MODEL does.
 *
 * Returns: (transfer none) (nullable): the row's values, or NULL
 */
GdaRow *lostrave_core_model_stored_row (LostraveCoreModelColumns *columns, gint row);
/**
 * lostrave_core_row_value:
 * @row: a row from lostrave_core_model_stored_row()
 * @column: the column's index
 *
 * The value at COLUMN of ROW (from lostrave_core_model_stored_row), NULL when there is none.
 *
 * Returns: (transfer none) (nullable): the value, or NULL
 */
const GValue *lostrave_core_row_value (GdaRow *row, gint column);
/**
 * lostrave_core_model_value:
 * @columns: the column indexes of @model
 * @model: the result model
 * @column: the column's index
 * @row: the row's index
 *
 * The value at COLUMN and ROW of MODEL, as gda_data_model_get_value_at answers it (NULL when there
 * is none), errors left out.
 *
 * Returns: (transfer none) (nullable): the value, or NULL
 */
const GValue *lostrave_core_model_value (
    LostraveCoreModelColumns *columns, GdaDataModel *model, gint column, gint row);

/**
 * lostrave_core_object_get_deleted_field:
 * @klass: the class structure of a registered class
 *
 * The column marking KLASS's records as deleted, or NULL.
 *
 * Returns: (transfer none) (nullable): the column's name, or NULL
 */
const gchar *lostrave_core_object_get_deleted_field (gpointer klass);
/**
 * lostrave_core_object_property_refuse_private:
 * @lorq: the connection whose user is checked
 * @type_attr: the type attributes of @object's class
 * @object: the object whose property is touched
 * @property: the property's name
 *
 * TRUE (with the connection's error set to "Access Denied." and "error" emitted) when the current
 * user may not touch the private PROPERTY of OBJECT: only an administrator or the person who
 * created the object may.
 *
 * Returns: TRUE when the access is refused
 */
gboolean lostrave_core_object_property_refuse_private (
    LostraveConnection *lorq, LostraveCoreSchemaTypeAttr *type_attr, GObject *object, const gchar *property);
/**
 * lostrave_core_object_property_is_hidden:
 * @lorq: (nullable): the connection whose user is checked, or NULL
 * @object: the object whose property is read
 * @property: the property's name
 *
 * Whether the private PROPERTY of OBJECT is hidden from the current user of LORQ (every private
 * property when LORQ is NULL); nothing is reported.
 *
 * Returns: TRUE when the property is hidden
 */
gboolean lostrave_core_object_property_is_hidden (
    LostraveConnection *lorq, GObject *object, const gchar *property);
/* Reads and writes of an object's properties that move values between the
   object and its record (binding, loading rows, validation, copies) are
   the library's own: between begin and end, on the calling thread, the
   property getters and setters skip the private-property check. */
void lostrave_core_object_storage_access_begin (void);
void lostrave_core_object_storage_access_end (void);
/**
 * lostrave_core_object_checks_private:
 *
 * Whether the property getters and setters check private properties on this thread now.
 *
 * Returns: TRUE unless the calling thread is between lostrave_core_object_storage_access_begin()
 *   and lostrave_core_object_storage_access_end()
 */
gboolean lostrave_core_object_checks_private (void);
/**
 * _add_fields_to_select_statement:
 * @klass: the class structure of a registered class
 * @lorq: the connection the select runs on
 * @select: the select statement the fields are added to
 * @table_alias: (nullable): the alias of the class's table, or NULL
 *
 * Adds a field for each property of @klass stored in a table to @select.
 */
void _add_fields_to_select_statement (
    gpointer klass, LostraveConnection *lorq, GdaSqlStatementSelect *select, const gchar *table_alias);
/**
 * lostrave_core_schema_class_add_fields_to_select:
 * @klass: the class structure of a schema class
 * @lorq: (nullable): the connection the select runs on
 * @select: the select statement the fields are added to
 * @table_alias: (nullable): the alias of the class's table, or NULL
 *
 * As _add_fields_to_select_statement(), then the workspace columns when @lorq has workspaces
 * switched on (or is NULL).
 */
void lostrave_core_schema_class_add_fields_to_select (
    gpointer klass, LostraveConnection *lorq, GdaSqlStatementSelect *select, const gchar *table_alias);
/**
 * lostrave_core_dbobject_install_statement_getters:
 * @rec: the class record whose statement getters are set
 *
 * Sets the insert, update and delete statement getters of @rec to the library's own.
 */
void lostrave_core_dbobject_install_statement_getters (LostraveCoreDBObjectPrivate *rec);
/**
 * lostrave_core_schema_class_set_static_sql_select:
 * @lorq: the connection of the class
 * @klass: the class structure of a schema class
 *
 * Builds the class's full select text once, from its stored properties.
 */
void lostrave_core_schema_class_set_static_sql_select (LostraveConnection *lorq, gpointer klass);

/**
 * lostrave_core_object_is_valid:
 * @object: the object about to be written
 *
 * Checks before an object's record is written: validation (which also stores the object's size in
 * its metadata), the tree check (1 when a circular up link or a sibling with the same unique value
 * was found and reported), and whether objects of @classname link to @object.
 *
 * Returns: TRUE when @object may be written
 */
gboolean lostrave_core_object_is_valid (GObject *object);
/**
 * _object_in_tree:
 * @object: the object about to be written
 *
 * Returns: 1 when a circular up link or a sibling with the same unique value was found and
 *   reported, else 0
 */
gint _object_in_tree (GObject *object);
/**
 * lostrave_core_object_has_dependents:
 * @object: the stored object
 * @classname: the class whose objects may link to @object
 *
 * Returns: TRUE when objects of @classname link to @object
 */
gboolean lostrave_core_object_has_dependents (GObject *object, const gchar *classname);
/**
 * lostrave_core_object_prop_type_is_valid:
 * @type: the property's type
 * @expected: the type it must have
 *
 * Returns: TRUE when @type is @expected
 */
gboolean lostrave_core_object_prop_type_is_valid (GType type, GType expected);
/**
 * lostrave_core_object_prop_link_is_valid:
 * @type: the type of a link property
 *
 * Returns: TRUE for an unsigned integer, a GUID or a string; FALSE with a warning otherwise
 */
gboolean lostrave_core_object_prop_link_is_valid (GType type);
/**
 * lostrave_core_object_prop_parent_is_valid:
 * @type: the type of a parent property
 *
 * Returns: as lostrave_core_object_prop_link_is_valid()
 */
gboolean lostrave_core_object_prop_parent_is_valid (GType type);
/**
 * lostrave_core_object_prop_up_is_valid:
 * @type: the type of an up property
 *
 * Returns: as lostrave_core_object_prop_link_is_valid()
 */
gboolean lostrave_core_object_prop_up_is_valid (GType type);
/**
 * lostrave_core_object_get_property_parent_type:
 * @klass: the class structure of a registered class
 *
 * Returns: the type of the class's parent property; 0 (with a warning) when it has none
 */
GType lostrave_core_object_get_property_parent_type (gpointer klass);
/**
 * lostrave_core_object_get_property_up_type:
 * @klass: the class structure of a registered class
 *
 * Returns: the type of the class's up property; 0 (with a warning) when it has none
 */
GType lostrave_core_object_get_property_up_type (gpointer klass);
/**
 * lostrave_core_object_prop_parent_is_set:
 * @object: a stored object
 *
 * Returns: whether the object's parent link is set
 */
gboolean lostrave_core_object_prop_parent_is_set (GObject *object);
/**
 * lostrave_core_object_prop_up_is_set:
 * @object: a stored object
 *
 * Returns: whether the object's up link is set
 */
gboolean lostrave_core_object_prop_up_is_set (GObject *object);
/**
 * lostrave_core_object_class_set_lostrave:
 * @lorq: the connection, not referenced
 * @object: the object bound to it
 *
 * Binds a connection to @object without any check.
 */
void lostrave_core_object_class_set_lostrave (LostraveConnection *lorq, GObject *object);
/**
 * lostrave_core_object_class_set_guid:
 * @object: the object
 * @guid: the GUID, copied
 *
 * Gives @object a GUID without any check.
 */
void lostrave_core_object_class_set_guid (GObject *object, const gchar *guid);

/**
 * lostrave_core_type_register_interface:
 * @type_attr: the type attributes of a declared interface or mixin
 *
 * Registers the interface a record describes (a type of that name that is an interface already is
 * returned as it is).
 *
 * Returns: the type; G_TYPE_INVALID on failure
 */
GType lostrave_core_type_register_interface (LostraveCoreSchemaTypeAttr *type_attr);
/**
 * lostrave_core_schema_register_type:
 * @type_attr: the type attributes from the schema
 *
 * Registers the type a record describes: an abstract class, an interface or mixin, or an ordinary
 * class.
 *
 * Returns: the type; G_TYPE_INVALID on failure
 */
GType lostrave_core_schema_register_type (LostraveCoreSchemaTypeAttr *type_attr);
/**
 * lostrave_core_type_get_type_attr:
 * @type: a registered type
 *
 * The type attributes a registered type was made from (any kind of type).
 *
 * Returns: (transfer none) (nullable): the type attributes, or NULL
 */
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
