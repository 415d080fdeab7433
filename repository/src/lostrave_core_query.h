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

/* The SQL parser of the connection's provider and the plain statement are
   public, in lostrave_connection.h. */
gint lostrave_core_query_execute_statement (LostraveConnection *lorq, const gchar *query, gboolean silent,
    const gchar *name, ...) G_GNUC_NULL_TERMINATED;
/* Runs the select SQL with the holders of NAMES (NULL-terminated) set to
   VALUES; a random-access result model with at least one row, or NULL. */
GdaDataModel *lostrave_core_query_select_bound (
    LostraveConnection *lorq, const gchar *sql, const gchar *const *names, const GValue *const *values);
GdaDataModel *lostrave_core_query_get_model (LostraveConnection *lorq, const gchar *query);
GValue *lostrave_core_query_get_field_value (
    LostraveConnection *lorq, const gchar *field, const gchar *table, const gchar *where);
gboolean lostrave_core_query_get_object_value (
    LostraveDBObject *dbobject, const gchar *column, GValue *value);
guint lostrave_core_query_get_id (LostraveConnection *lorq, const gchar *table, const gchar *guid);
gchar *lostrave_core_query_where_guid (const gchar *table, const gchar *guid);
GdaDataModel *lostrave_core_query_get_dbobject_model (
    LostraveConnection *lorq, gpointer klass, guint n_params, const LostraveCoreQueryCondition *columns);
gboolean lostrave_core_query_create_dbobject_record (LostraveDBObject *object);
gint lostrave_core_query_update_dbobject_record (LostraveDBObject *object, GError **error);
gboolean lostrave_core_query_update_object_fields (
    LostraveDBObject *object, const gchar *field, ...) G_GNUC_NULL_TERMINATED;
gint lostrave_core_query_insert_records (LostraveConnection *lorq, const gchar *table, GSList *cols,
    GSList *values, gint query_type, const gchar *where);
gchar *lostrave_core_query_binary_stringify (GValue *src_value);
gchar *lostrave_core_query_unescape_string (LostraveConnection *lorq, const gchar *str);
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

LostraveDBColumn *lostrave_core_dbcolumn_new (void);
gboolean lostrave_core_table_exists (LostraveConnection *lorq, const gchar *tablename);
/* Whether the SQL view VIEW exists; TRUE (with a warning) when the
   catalog cannot be read. */
gboolean lostrave_core_query_view_exists (LostraveConnection *lorq, const gchar *view);
gboolean lostrave_core_index_exists (LostraveConnection *lorq, LostraveDBColumn *mdc, const gchar *index);
gboolean lostrave_core_query_column_exists (
    LostraveConnection *lorq, const gchar *table, const gchar *column);
gboolean lostrave_core_query_create_table (
    LostraveConnection *lorq, const gchar *classname, const gchar *tablename, const gchar *primary);
gboolean lostrave_core_query_add_column (LostraveConnection *lorq, LostraveDBColumn *mdc);
gboolean lostrave_core_query_add_index (LostraveConnection *lorq, LostraveDBColumn *mdc);
gboolean lostrave_core_query_create_metadata_columns (LostraveConnection *lorq, const gchar *tablename);
gboolean lostrave_core_query_create_class_storage (LostraveConnection *lorq, gpointer klass);
gboolean lostrave_core_query_update_class_storage (LostraveConnection *lorq, gpointer klass);
/* Whether the table of KLASS exists in the database of LORQ.  */
gboolean lostrave_core_query_class_storage_exists (LostraveConnection *lorq, gpointer klass);
void lostrave_core_dbjoin_free (LostraveDBJoin *mdbj);

/* Query elements seen from the select builder. */
gint lostrave_core_query_operator_type (const gchar *op);
gchar *lostrave_core_query_holder_value_to_sql (GdaConnection *cnc, const GValue *value);
const gchar *lostrave_core_query_storage_get_alias (LostraveQueryStorage *self);
void lostrave_core_query_storage_set_alias (LostraveQueryStorage *self, const gchar *alias);
const gchar *lostrave_core_query_storage_get_table (LostraveQueryStorage *self);
gpointer lostrave_core_query_storage_get_class (LostraveQueryStorage *self);
LostraveQueryStorage *lostrave_core_query_property_get_storage (LostraveQueryProperty *self);
LostraveQueryHolder *lostrave_core_query_constraint_get_holder (LostraveQueryConstraint *self);
gint lostrave_core_query_constraint_get_operator_type (LostraveQueryConstraint *self);
gint lostrave_core_query_constraint_group_get_type_code (LostraveQueryConstraintGroup *self);
/* The quoted column reference ("alias"."column") of the property NAME of
   STORAGE (or of the executor's main storage) for EXECUTOR's statement
   under construction, adding the joins the name needs; NULL, with ERROR
   set when the name is not registered. */
gchar *lostrave_core_query_compute_constraint_property (
    gpointer executor, LostraveQueryStorage *storage, const gchar *name, GError **error);
/* Objects of CLASSNAME whose properties equal the given values: pairs of
   property name and GValue *, ended by NULL.  get_object fills *OBJECT
   when given (its class is then used), else returns the one object
   found through it; FALSE with ERROR set when none or several match.
   get_objects returns a NULL-terminated array, NULL on error. */
gboolean lostrave_core_query_get_object (LostraveConnection *lorq, const gchar *classname,
    LostraveDBObject **object, gboolean async, GError **error, const gchar *name, ...) G_GNUC_NULL_TERMINATED;
LostraveDBObject **lostrave_core_query_get_objects (LostraveConnection *lorq, const gchar *classname,
    GError **error, const gchar *name, ...) G_GNUC_NULL_TERMINATED;
/* The statement-building operations of a constraint and of a group. */
gboolean lostrave_core_query_constraint_add_conditions (gpointer executor,
    LostraveQueryConstraintSimple *simple, gpointer statement, gpointer parent_expr, GError **error);
gboolean lostrave_core_query_group_add_conditions (gpointer executor, LostraveQueryConstraintSimple *self,
    gpointer statement, gpointer parent_expr, GError **error);

G_END_DECLS

#endif
