/* Running SQL statements and reading and writing object records. */
#ifndef XEVOSTRA_LOSTRAVE_CORE_QUERY_H
#define XEVOSTRA_LOSTRAVE_CORE_QUERY_H

#include "lostrave_core_dbobject.h"
#include <xevostra/lostrave_query.h>

/* The limit written before an offset when no limit is set: SQLite and
   MySQL take an OFFSET only after a LIMIT, and libgda refuses a select
   with an offset alone; the largest count every back end takes stands for
   no limit. */
#define LOSTRAVE_CORE_NO_LIMIT_COUNT "9223372036854775807"

G_BEGIN_DECLS

typedef struct {
  const gchar *column;
  GValue value;
} LostraveCoreQueryCondition;

typedef struct {
  gchar *type;
  gchar *table;
  gchar *tablefield;
  gchar *joinfield;
  gchar *typefield;
  GObject *klass;
} LostraveDBJoin;

/**
 * lostrave_core_query_execute_statement:
 * @lorq: a #LostraveConnection with an open link
 * @query: the SQL statement, one that returns no rows, with named holders
 * @silent: TRUE to leave a failure unlogged
 * @name: the name of the first holder, or NULL for none
 * @...: the first holder's value as text, then further name and text pairs, ended by a NULL name
 *
 * Runs @query with its holders set from the texts given.
 *
 * Returns: the number of rows the statement changed; -1 on failure, 0 when it did not parse
 */
gint lostrave_core_query_execute_statement (LostraveConnection *lorq, const gchar *query, gboolean silent,
    const gchar *name, ...) G_GNUC_NULL_TERMINATED;
/**
 * lostrave_core_query_select_bound:
 * @lorq: a #LostraveConnection with an open link
 * @sql: the select statement
 * @names: the names of the holders, NULL-terminated
 * @values: the value of each holder of @names
 *
 * Runs the select SQL with the holders of NAMES (NULL-terminated) set to VALUES; a random-access
 * result model with at least one row, or NULL.
 *
 * Returns: (transfer full) (nullable): the result model, or NULL
 */
GdaDataModel *lostrave_core_query_select_bound (
    LostraveConnection *lorq, const gchar *sql, const gchar *const *names, const GValue *const *values);
/**
 * lostrave_core_query_get_model:
 * @lorq: a #LostraveConnection with an open link
 * @query: the select statement
 *
 * Runs the select @query.
 *
 * Returns: (transfer full) (nullable): the result model, or NULL when it fails (logged)
 */
GdaDataModel *lostrave_core_query_get_model (LostraveConnection *lorq, const gchar *query);
/**
 * lostrave_core_query_get_field_value:
 * @lorq: a #LostraveConnection with an open link
 * @field: the column to read
 * @table: the table
 * @where: the condition of the WHERE clause, as SQL text
 *
 * The first value of @field in the rows of @table that match @where.
 *
 * Returns: (transfer full) (nullable): a new value (g_value_unset() and g_free() it), or NULL
 */
GValue *lostrave_core_query_get_field_value (
    LostraveConnection *lorq, const gchar *field, const gchar *table, const gchar *where);
/**
 * lostrave_core_query_get_object_value:
 * @dbobject: a stored object
 * @column: the column of the object's table to read
 * @value: an initialised #GValue, set to the stored value when the types agree
 *
 * Reads the column @column of the object's stored record.
 *
 * Returns: TRUE when the record has a value there
 */
gboolean lostrave_core_query_get_object_value (
    LostraveDBObject *dbobject, const gchar *column, GValue *value);
/**
 * lostrave_core_query_get_id:
 * @lorq: a #LostraveConnection with an open link
 * @table: the table
 * @guid: the GUID of the record
 *
 * Returns: the record's id; 0 when there is none
 */
guint lostrave_core_query_get_id (LostraveConnection *lorq, const gchar *table, const gchar *guid);
/**
 * lostrave_core_query_where_guid:
 * @table: the table whose guid column is compared
 * @guid: the GUID, quoted into the text
 *
 * Returns: (transfer full): the condition "TABLE.guid = 'GUID'", a new string
 */
gchar *lostrave_core_query_where_guid (const gchar *table, const gchar *guid);
/**
 * lostrave_core_query_get_dbobject_model:
 * @lorq: a #LostraveConnection with an open link
 * @klass: the class structure of a registered class
 * @n_params: the number of @columns
 * @columns: (array length=n_params): the columns and the values they must hold
 *
 * Selects the records of @klass whose columns hold the given values.
 *
 * Returns: (transfer full) (nullable): the result model, or NULL
 */
GdaDataModel *lostrave_core_query_get_dbobject_model (
    LostraveConnection *lorq, gpointer klass, guint n_params, const LostraveCoreQueryCondition *columns);
/**
 * lostrave_core_query_create_dbobject_record:
 * @object: the object whose record is inserted
 *
 * Returns: TRUE when the record was inserted
 */
gboolean lostrave_core_query_create_dbobject_record (LostraveDBObject *object);
/**
 * lostrave_core_query_update_dbobject_record:
 * @object: the stored object whose record is updated
 * @error: return location for a #GError, or NULL
 *
 * Returns: the number of rows changed; -1 on failure, 0 (LORQ_ERR_NOT_EXISTS) when nothing was
 *   updated
 */
gint lostrave_core_query_update_dbobject_record (LostraveDBObject *object, GError **error);
/**
 * lostrave_core_query_update_object_fields:
 * @object: the stored object whose record is updated
 * @field: the first column's name
 * @...: the first column's value (a #GValue pointer), then further name and value pairs, ended by a
 *   NULL name
 *
 * Sets the given columns of the object's record.
 *
 * Returns: TRUE when the record was updated
 */
gboolean lostrave_core_query_update_object_fields (
    LostraveDBObject *object, const gchar *field, ...) G_GNUC_NULL_TERMINATED;
/**
 * lostrave_core_query_insert_records:
 * @lorq: a #LostraveConnection with an open link
 * @table: the table
 * @cols: (element-type utf8): the columns' names
 * @values: (element-type GValue): the columns' values, as many as @cols
 * @query_type: unused
 * @where: the WHERE condition of the rows updated
 *
 * Sets the columns @cols of the rows of @table that match @where to @values (an UPDATE, whatever
 * the name says).
 *
 * Returns: 1 when the rows were written, 0 when not, -1 when @cols and @values differ in length
 */
gint lostrave_core_query_insert_records (LostraveConnection *lorq, const gchar *table, GSList *cols,
    GSList *values, gint query_type, const gchar *where);
/**
 * lostrave_core_query_binary_stringify:
 * @src_value: a binary or blob value
 *
 * Returns: (transfer full): its bytes as a new string, empty for any other value
 */
gchar *lostrave_core_query_binary_stringify (GValue *src_value);
/**
 * lostrave_core_query_unescape_string:
 * @lorq: unused
 * @str: (nullable): the escaped SQL text, or NULL
 *
 * Undoes the doubled quotes and the backslash escapes of SQL text.
 *
 * Returns: (transfer full) (nullable): a new string, or NULL for NULL
 */
gchar *lostrave_core_query_unescape_string (LostraveConnection *lorq, const gchar *str);
/**
 * lostrave_core_dbjoin_new:
 *
 * Returns: (transfer full): a new zero-filled join; free it with lostrave_core_dbjoin_free()
 */
LostraveDBJoin *lostrave_core_dbjoin_new (void);

/* Table and class storage. */
typedef struct {
  const gchar *table_name;
  const gchar *column_name;
  const gchar *dbtype;
  gchar *index_name;
  GType gtype;
  gboolean index;
  gboolean unique;
  gboolean autoinc;
  gboolean primary;
  const gchar *default_value;
} LostraveDBColumn;

/**
 * lostrave_core_dbcolumn_new:
 *
 * Returns: (transfer full): a new zero-filled column description; g_free() it
 */
LostraveDBColumn *lostrave_core_dbcolumn_new (void);
/**
 * lostrave_core_table_exists:
 * @lorq: a #LostraveConnection with an open link
 * @tablename: the table's name
 *
 * Returns: TRUE when the table exists
 */
gboolean lostrave_core_table_exists (LostraveConnection *lorq, const gchar *tablename);
/**
 * lostrave_core_query_view_exists:
 * @lorq: a #LostraveConnection with an open link
 * @view: the view's name
 *
 * Whether the SQL view VIEW exists; TRUE (with a warning) when the catalog cannot be read.
 */
gboolean lostrave_core_query_view_exists (LostraveConnection *lorq, const gchar *view);
/**
 * lostrave_core_index_exists:
 * @lorq: a #LostraveConnection with an open link
 * @mdc: the column whose table is searched
 * @index: the index's name
 *
 * Returns: TRUE when the table has the index
 */
gboolean lostrave_core_index_exists (LostraveConnection *lorq, LostraveDBColumn *mdc, const gchar *index);
/**
 * lostrave_core_query_column_exists:
 * @lorq: a #LostraveConnection with an open link
 * @table: the table's name
 * @column: the column's name
 *
 * Returns: TRUE when the table has the column
 */
gboolean lostrave_core_query_column_exists (
    LostraveConnection *lorq, const gchar *table, const gchar *column);
/**
 * lostrave_core_query_create_table:
 * @lorq: a #LostraveConnection with an open link
 * @classname: unused
 * @tablename: the table's name
 * @primary: the name of the primary key column
 *
 * Creates the table with its primary key column; a table that exists is left as it is.
 *
 * Returns: TRUE when the table exists afterwards
 */
gboolean lostrave_core_query_create_table (
    LostraveConnection *lorq, const gchar *classname, const gchar *tablename, const gchar *primary);
/**
 * lostrave_core_query_add_column:
 * @lorq: a #LostraveConnection with an open link
 * @mdc: the column to add
 *
 * Returns: TRUE when the column exists afterwards
 */
gboolean lostrave_core_query_add_column (LostraveConnection *lorq, LostraveDBColumn *mdc);
/**
 * lostrave_core_query_add_index:
 * @lorq: a #LostraveConnection with an open link
 * @mdc: the column to index; nothing is done unless it asks for an index
 *
 * Returns: TRUE when the index exists afterwards or none is asked for
 */
gboolean lostrave_core_query_add_index (LostraveConnection *lorq, LostraveDBColumn *mdc);
/**
 * lostrave_core_query_create_metadata_columns:
 * @lorq: a #LostraveConnection with an open link
 * @tablename: the table's name
 *
 * Adds the metadata columns to the table.
 *
 * Returns: TRUE when they exist afterwards
 */
gboolean lostrave_core_query_create_metadata_columns (LostraveConnection *lorq, const gchar *tablename);
/**
 * lostrave_core_query_create_class_storage:
 * @lorq: a #LostraveConnection with an open link
 * @klass: the class structure of a registered class
 *
 * Creates the tables, columns and indexes of @klass; a class without a table has none to make.
 *
 * Returns: TRUE on success
 */
gboolean lostrave_core_query_create_class_storage (LostraveConnection *lorq, gpointer klass);
/**
 * lostrave_core_query_update_class_storage:
 * @lorq: a #LostraveConnection with an open link
 * @klass: the class structure of a registered class
 *
 * Adds to the tables of @klass the columns and indexes they lack.
 *
 * Returns: TRUE on success
 */
gboolean lostrave_core_query_update_class_storage (LostraveConnection *lorq, gpointer klass);
/**
 * lostrave_core_query_class_storage_exists:
 * @lorq: a #LostraveConnection with an open link
 * @klass: the class structure of a registered class
 *
 * Whether the table of KLASS exists in the database of LORQ.
 */
gboolean lostrave_core_query_class_storage_exists (LostraveConnection *lorq, gpointer klass);
/**
 * lostrave_core_dbjoin_free:
 * @mdbj: the join to free, with its strings
 */
void lostrave_core_dbjoin_free (LostraveDBJoin *mdbj);

/**
 * lostrave_core_query_operator_type:
 * @op: (nullable): the operator's text, such as "=" or "LIKE"
 *
 * Query elements seen from the select builder.
 *
 * Returns: the operator's code, -1 for an unknown operator
 */
gint lostrave_core_query_operator_type (const gchar *op);
/**
 * lostrave_core_query_holder_value_to_sql:
 * @cnc: the connection whose SQL the text is for
 * @value: (nullable): the value, or NULL
 *
 * Returns: (transfer full) (nullable): the value as SQL text, or NULL
 */
gchar *lostrave_core_query_holder_value_to_sql (GdaConnection *cnc, const GValue *value);
/**
 * lostrave_core_query_storage_get_alias:
 * @self: a #LostraveQueryStorage
 *
 * Returns: (transfer none) (nullable): the table alias in the statement being built, or NULL
 */
const gchar *lostrave_core_query_storage_get_alias (LostraveQueryStorage *self);
/**
 * lostrave_core_query_storage_set_alias:
 * @self: a #LostraveQueryStorage
 * @alias: (nullable): the table alias, copied, or NULL
 *
 * Sets the storage's table alias in the statement being built.
 */
void lostrave_core_query_storage_set_alias (LostraveQueryStorage *self, const gchar *alias);
/**
 * lostrave_core_query_storage_get_table:
 * @self: a #LostraveQueryStorage
 *
 * Returns: (transfer none) (nullable): the storage's table
 */
const gchar *lostrave_core_query_storage_get_table (LostraveQueryStorage *self);
/**
 * lostrave_core_query_storage_get_class:
 * @self: a #LostraveQueryStorage
 *
 * Returns: (transfer none) (nullable): the class structure of the storage's class
 */
gpointer lostrave_core_query_storage_get_class (LostraveQueryStorage *self);
/**
 * lostrave_core_query_property_get_storage:
 * @self: a #LostraveQueryProperty
 *
 * Returns: (transfer none) (nullable): the property's storage, or NULL
 */
LostraveQueryStorage *lostrave_core_query_property_get_storage (LostraveQueryProperty *self);
/**
 * lostrave_core_query_constraint_get_holder:
 * @self: a #LostraveQueryConstraint
 *
 * Returns: (transfer none) (nullable): the constraint's holder
 */
LostraveQueryHolder *lostrave_core_query_constraint_get_holder (LostraveQueryConstraint *self);
/**
 * lostrave_core_query_constraint_get_operator_type:
 * @self: a #LostraveQueryConstraint
 *
 * Returns: the code of the constraint's operator
 */
gint lostrave_core_query_constraint_get_operator_type (LostraveQueryConstraint *self);
/**
 * lostrave_core_query_constraint_group_get_type_code:
 * @self: a #LostraveQueryConstraintGroup
 *
 * Returns: the code of the group's type
 */
gint lostrave_core_query_constraint_group_get_type_code (LostraveQueryConstraintGroup *self);
/**
 * lostrave_core_query_compute_constraint_property:
 * @executor: the #LostraveQueryExecutor building its statement
 * @storage: (nullable): the storage of the property, or NULL for the executor's main storage
 * @name: the property's name, or a path of names joined by "."
 * @error: return location for a #GError, or NULL
 *
 * The quoted column reference ("alias"."column") of the property NAME of STORAGE (or of the
 * executor's main storage) for EXECUTOR's statement under construction, adding the joins the name
 * needs; NULL, with ERROR set when the name is not registered.
 *
 * Returns: (transfer full) (nullable): the column reference, or NULL
 */
gchar *lostrave_core_query_compute_constraint_property (
    gpointer executor, LostraveQueryStorage *storage, const gchar *name, GError **error);
/**
 * lostrave_core_query_get_object:
 * @lorq: a #LostraveConnection with an open link
 * @classname: the class of the object
 * @object: (inout) (optional): the object to fill, or where the object found is put
 * @async: TRUE to run the select as a pool's worker does, without its signals
 *   (lostrave_executable_execute_async()), FALSE to run it with them
 * @error: return location for a #GError, or NULL
 * @name: the first property's name
 * @...: the first property's value (a #GValue pointer), then further pairs, ended by NULL
 *
 * Objects of CLASSNAME whose properties equal the given values: pairs of property name and GValue
 * *, ended by NULL.  get_object fills *OBJECT when given (its class is then used), else returns the
 * one object found through it; FALSE with ERROR set when none or several match. get_objects returns
 * a NULL-terminated array, NULL on error.
 *
 * Returns: TRUE when exactly one object matched
 */
gboolean lostrave_core_query_get_object (LostraveConnection *lorq, const gchar *classname,
    LostraveDBObject **object, gboolean async, GError **error, const gchar *name, ...) G_GNUC_NULL_TERMINATED;
/**
 * lostrave_core_query_get_objects:
 * @lorq: a #LostraveConnection with an open link
 * @classname: the class of the objects
 * @error: return location for a #GError, or NULL
 * @name: the first property's name
 * @...: the first property's value (a #GValue pointer), then further pairs, ended by NULL
 *
 * Returns: (transfer full) (array zero-terminated=1) (nullable): the objects, or NULL
 */
LostraveDBObject **lostrave_core_query_get_objects (LostraveConnection *lorq, const gchar *classname,
    GError **error, const gchar *name, ...) G_GNUC_NULL_TERMINATED;
/**
 * lostrave_core_query_constraint_add_conditions:
 * @executor: the #LostraveQueryExecutor building its statement
 * @simple: the constraint
 * @statement: the select statement being built
 * @parent_expr: (nullable): the expression the condition is added to, or NULL for the WHERE clause
 * @error: return location for a #GError, or NULL
 *
 * The statement-building operation of a constraint: adds its condition to @statement.
 *
 * Returns: TRUE when the condition was added
 */
gboolean lostrave_core_query_constraint_add_conditions (gpointer executor,
    LostraveQueryConstraintSimple *simple, gpointer statement, gpointer parent_expr, GError **error);
/**
 * lostrave_core_query_group_add_conditions:
 * @executor: the #LostraveQueryExecutor building its statement
 * @self: the group
 * @statement: the select statement being built
 * @parent_expr: (nullable): the expression the group's condition is added to, or NULL for the WHERE
 *   clause
 * @error: return location for a #GError, or NULL
 *
 * The statement-building operation of a group: adds the conditions of its members, joined by its
 * type.
 *
 * Returns: TRUE when the conditions were added
 */
gboolean lostrave_core_query_group_add_conditions (gpointer executor, LostraveQueryConstraintSimple *self,
    gpointer statement, gpointer parent_expr, GError **error);

G_END_DECLS

#endif
