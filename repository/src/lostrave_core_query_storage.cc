// Class tables: tests for tables, columns and indexes, and the structural
// changes that create and extend the storage of a class.
//
// Existence is read from each database's own catalog with bound names
// (sqlite_master and PRAGMA table_info on SQLite, information_schema and
// pg_indexes elsewhere), because libgda's metadata store reads catalog
// columns that current PostgreSQL servers no longer have.  Structural
// changes go through the provider's server operations.
#include "lostrave_core_query.h"

#include <string.h>

#include <string>

#include <xevostra/lostrave_reflection.h>
#include <xevostra/lostrave_timestamp.h>
#include <xevostra/lostrave_types.h>

namespace {
// Gives the LOSTRAVE_DB_TYPE_* value that picks the catalog queries and the provider options
// below. A connection without a config yields 0 instead of a crash. LORQ itself must not be NULL.
guint
db_type (LostraveConnection *lorq)
{
  LostraveConfig *config = lorq->priv->config;
  return config != NULL ? config->priv->db_type_id : 0;
}

// FALLBACK stands in when a step failed without setting a GError, as when catalog_count finds no
// holder for a name. The result belongs to ERROR or to the caller, so it must be used before
// g_clear_error() and never freed.
const gchar *
detail (GError *error, const gchar *fallback)
{
  return error != NULL && error->message != NULL ? error->message : fallback;
}

// TEXT as an SQL string literal, its quotes doubled.
gchar *
string_literal (const gchar *text)
{
  // Splitting at each quote and joining with two doubles every quote in the text: o'b becomes the
  // parts o and b, then o''b, and the result is 'o''b'. An empty text has no parts and ends as ''.
  // The caller frees the result.
  gchar **parts = g_strsplit (text, "'", -1);
  gchar *doubled = g_strjoinv ("''", parts);
  g_strfreev (parts);
  gchar *literal = g_strdup_printf ("'%s'", doubled);
  g_free (doubled);
  return literal;
}

// Runs a catalog select whose string parameters are bound in order
// (name, value, ..., NULL).  The answer is -1 when the catalog could not be
// read, else the number of rows whose first column equals MATCH (or all
// rows when MATCH is NULL).
gint
catalog_count (LostraveConnection *lorq, const gchar *sql, const gchar *match, ...)
{
  // Without an open connection the answer is "unknown", not "absent", so that callers do not start
  // creating things on the strength of it.
  if (lorq->priv->connection == NULL)
    return -1;
  GError *error = NULL;
  GdaStatement *stmt = gda_sql_parser_parse_string (lostrave_core_query_parser (lorq), sql, NULL, &error);
  GdaSet *set = NULL;
  // A failure here drops the statement, which leaves bound FALSE below; the code then runs down to
  // the single failure exit at the NULL model check. SET can stay NULL for a statement without
  // parameters.
  if (stmt != NULL && !gda_statement_get_parameters (stmt, &set, &error))
    g_clear_object (&stmt);
  gboolean bound = stmt != NULL;
  va_list args;
  va_start (args, match);
  // The first name is read before the condition is tested, so the closing NULL is needed even when
  // nothing is bound, as in the SQLite branch of column_state. A failed binding ends the loop
  // early, and the arguments left over are not read.
  for (const gchar *name = va_arg (args, const gchar *); bound && name != NULL;
       name = va_arg (args, const gchar *))
    {
      const gchar *value = va_arg (args, const gchar *);
      GdaHolder *holder = set != NULL ? gda_set_get_holder (set, name) : NULL;
      if (holder == NULL || !gda_holder_set_value_str (holder, NULL, value, &error))
        bound = FALSE;
    }
  va_end (args);
  GdaDataModel *model = NULL;
  if (bound)
    model = gda_connection_statement_execute_select (lorq->priv->connection, stmt, set, &error);
  if (set != NULL)
    g_object_unref (set);
  if (stmt != NULL)
    g_object_unref (stmt);
  // One exit serves a parse error, a failed binding and a failed select. ERROR may still be NULL
  // here when a holder was missing, which detail() covers.
  if (model == NULL)
    {
      g_critical ("Failed to retrieve tables schema");
      g_debug ("Catalog query failed: %s", detail (error, "No detail"));
      g_clear_error (&error);
      return -1;
    }
  gint rows = gda_data_model_get_n_rows (model);
  gint found = 0;
  for (gint i = 0; i < rows; i++)
    {
      if (match == NULL)
        {
          found++;
          continue;
        }
      // The name is compared again on this side, byte for byte. For the SQLite column query this
      // is the real test, since that select returns every column of the table: with rows id, name
      // and guid and a MATCH of guid, the count is 1. A NULL cell matches nothing.
      const GValue *v = gda_data_model_get_value_at (model, 0, i, NULL);
      if (v == NULL || G_VALUE_TYPE (v) == GDA_TYPE_NULL)
        continue;
      // Catalogs may hand out names in a type other than a plain string, so other values are
      // turned into text first. Both branches allocate, hence the g_free() below.
      gchar *text = G_VALUE_HOLDS_STRING (v) ? g_value_dup_string (v) : gda_value_stringify (v);
      if (g_strcmp0 (text, match) == 0)
        found++;
      g_free (text);
    }
  g_object_unref (model);
  return found;
}

// -1: unknown (the catalog could not be read), 0: absent, 1: present.
gint
table_state (LostraveConnection *lorq, const gchar *table)
{
  gint n;
  switch (db_type (lorq))
    {
    case LOSTRAVE_DB_TYPE_SQLITE:
      n = catalog_count (lorq, "SELECT name FROM sqlite_master WHERE type = 'table' AND name = ##t::string",
          table, "t", table, NULL);
      break;
    case LOSTRAVE_DB_TYPE_MYSQL:
      n = catalog_count (lorq,
          "SELECT table_name FROM information_schema.tables "
          "WHERE table_schema = DATABASE() AND table_name = ##t::string",
          table, "t", table, NULL);
      break;
    default:
      n = catalog_count (lorq,
          "SELECT table_name FROM information_schema.tables "
          "WHERE table_schema = current_schema() AND table_name = ##t::string",
          table, "t", table, NULL);
      break;
    }
  // Folds the count into three states: -1 stays -1, 0 stays 0, and 1 or more becomes 1. Callers
  // that would change the structure must tell -1 from 0, because creating on an unread catalog
  // could hit a table that is already there.
  return n < 0 ? -1 : n > 0;
}

// Same three states as table_state: -1 unknown, 0 absent, 1 present. A table that does not exist
// has no columns in the catalog and so gives 0 when the catalog could be read.
gint
column_state (LostraveConnection *lorq, const gchar *table, const gchar *column)
{
  gint n;
  switch (db_type (lorq))
    {
      case LOSTRAVE_DB_TYPE_SQLITE: {
        // The table name goes in as a string literal.
        gchar *literal = string_literal (table);
        // No name is bound here: the literal is part of the SQL, and the wanted column is passed
        // as MATCH, so that catalog_count picks it out of the full column list.
        gchar *sql = g_strdup_printf ("SELECT name FROM pragma_table_info(%s)", literal);
        g_free (literal);
        n = catalog_count (lorq, sql, column, NULL);
        g_free (sql);
        break;
      }
    case LOSTRAVE_DB_TYPE_MYSQL:
      n = catalog_count (lorq,
          "SELECT column_name FROM information_schema.columns WHERE table_schema = "
          "DATABASE() AND table_name = ##t::string AND column_name = ##c::string",
          column, "t", table, "c", column, NULL);
      break;
    default:
      n = catalog_count (lorq,
          "SELECT column_name FROM information_schema.columns WHERE table_schema = "
          "current_schema() AND table_name = ##t::string AND column_name = ##c::string",
          column, "t", table, "c", column, NULL);
      break;
    }
  return n < 0 ? -1 : n > 0;
}

// Same three states as table_state. The table is part of the test, so an index of that name on
// another table counts as absent.
gint
index_state (LostraveConnection *lorq, const gchar *table, const gchar *index)
{
  gint n;
  switch (db_type (lorq))
    {
    case LOSTRAVE_DB_TYPE_SQLITE:
      n = catalog_count (lorq,
          "SELECT name FROM sqlite_master WHERE type = 'index' "
          "AND tbl_name = ##t::string AND name = ##i::string",
          index, "t", table, "i", index, NULL);
      break;
    case LOSTRAVE_DB_TYPE_MYSQL:
      // The statistics view holds one row per indexed column, so an index over two columns counts
      // 2. The n > 0 at the end turns this into 1.
      n = catalog_count (lorq,
          "SELECT index_name FROM information_schema.statistics WHERE table_schema = "
          "DATABASE() AND table_name = ##t::string AND index_name = ##i::string",
          index, "t", table, "i", index, NULL);
      break;
    default:
      n = catalog_count (lorq,
          "SELECT indexname FROM pg_catalog.pg_indexes WHERE schemaname = "
          "current_schema() AND tablename = ##t::string AND indexname = ##i::string",
          index, "t", table, "i", index, NULL);
      break;
    }
  return n < 0 ? -1 : n > 0;
}

// Returns an operation that the caller must unref, or NULL with ERROR set. The connection check
// here is what lets render_operation and perform_operation use the connection without testing it,
// so an operation has to be made with this function first.
GdaServerOperation *
new_operation (LostraveConnection *lorq, GdaServerOperationType type, GError **error)
{
  GdaConnection *cnc = lorq->priv->connection;
  if (cnc == NULL)
    {
      g_set_error_literal (
          error, GDA_SERVER_OPERATION_ERROR, GDA_SERVER_OPERATION_OBJECT_NAME_ERROR, "Not connected");
      return NULL;
    }
  GdaServerProvider *provider = gda_connection_get_provider (cnc);
  return gda_server_provider_create_operation (provider, cnc, type, NULL, error);
}

// PATH goes through "%s" because the libgda call takes a format string. Paths name a node of the
// operation's template; in /FIELDS_A/@COLUMN_NAME/0 the last part is the row, here the first
// field. The call's result is dropped, so a path the provider does not know goes unnoticed here
// and the option is simply not set.
void
set_value (GdaServerOperation *op, const gchar *value, const gchar *path)
{
  gda_server_operation_set_value_at (op, value, NULL, "%s", path);
}

// Turns the operation into SQL text without running it. The caller frees the text; NULL means that
// the provider could not render it.
gchar *
render_operation (LostraveConnection *lorq, GdaServerOperation *op, GError **error)
{
  GdaConnection *cnc = lorq->priv->connection;
  return gda_server_provider_render_operation (gda_connection_get_provider (cnc), cnc, op, error);
}

// Runs the operation on the connection. The operation stays with the caller, who unrefs it on
// success and on failure alike.
gboolean
perform_operation (LostraveConnection *lorq, GdaServerOperation *op, GError **error)
{
  GdaConnection *cnc = lorq->priv->connection;
  return gda_server_provider_perform_operation (gda_connection_get_provider (cnc), cnc, op, error);
}

// A default value as SQL text: numbers and booleans as they are, anything
// else as a string literal with its quotes doubled.
gchar *
default_text (const LostraveDBColumn *mdc)
{
  // The choice goes by gtype, not by dbtype. A G_TYPE_BOOLEAN column with default "0" gives a bare
  // 0, while a timestamp column gives '0001-01-01 00:00:00' in quotes. Without a default value, a
  // number gets 0 and anything else gets ''.
  GType t = mdc->gtype;
  gboolean number = t == G_TYPE_BOOLEAN || t == G_TYPE_INT || t == G_TYPE_UINT || t == G_TYPE_FLOAT;
  // An empty text is no valid default of a number column on strict servers.
  if (mdc->default_value == NULL)
    return g_strdup (number ? "0" : "''");
  if (number)
    return g_strdup (mdc->default_value);
  return string_literal (mdc->default_value);
}

// The names in these five lists are grouped by column type;
// lostrave_core_query_create_metadata_columns pairs each list with its type and default. A name
// added to a list also reaches existing tables, since updating a class's storage runs the same
// function and adds the columns that are absent.
const gchar *metadata_group_string[]
    = { "metadata_creator", "metadata_revisor", "metadata_approver", "metadata_locker", "metadata_owner" };
const gchar *metadata_group_datetime[] = { "metadata_created", "metadata_revised", "metadata_approved",
  "metadata_locked", "metadata_schedule_start", "metadata_schedule_end", "metadata_published",
  "metadata_exported", "metadata_imported" };
const gchar *metadata_group_longtext[] = { "metadata_authors" };
const gchar *metadata_group_bool[] = { "metadata_hidden", "metadata_nav_noentry", "metadata_deleted",
  "metadata_islocked", "metadata_isapproved" };
const gchar *metadata_group_int[] = { "metadata_revision", "metadata_size", "metadata_score" };

// Column type and default of a property, by the rules of creation or of
// update.
void
property_column_type (GParamSpec *spec, GType lostrave_type, gboolean update, LostraveDBColumn *mdc)
{
  // For the listed types creation and update give the same result, because the switch looks at the
  // fundamental type in both cases. They differ in the fallback at the end, which applies to
  // updates alone.
  GType t = update ? G_TYPE_FUNDAMENTAL (spec->value_type) : spec->value_type;
  switch (G_TYPE_FUNDAMENTAL (t))
    {
    case G_TYPE_BOOLEAN:
      mdc->dbtype = "bool";
      mdc->default_value = "0";
      return;
    case G_TYPE_INT:
    case G_TYPE_UINT:
      mdc->dbtype = "integer";
      mdc->default_value = "0";
      return;
    case G_TYPE_FLOAT:
      mdc->dbtype = "float";
      mdc->default_value = "0.00";
      return;
    case G_TYPE_STRING:
      mdc->default_value = "";
      if (lostrave_type == LOSTRAVE_TYPE_LONGTEXT)
        mdc->dbtype = "longtext";
      else if (lostrave_type == LOSTRAVE_TYPE_GUID)
        {
          // A GUID column is marked for an index here, so check_property_index returns at once for
          // it and add_index creates the index.
          mdc->dbtype = "varchar(80)";
          mdc->index = TRUE;
        }
      else
        mdc->dbtype = "varchar(255)";
      return;
    case G_TYPE_BOXED:
      if (lostrave_type == LOSTRAVE_TYPE_TIMESTAMP)
        {
          mdc->dbtype = "datetime";
          mdc->default_value = "0001-01-01 00:00:00";
          return;
        }
      break;
    default:
      break;
    }
  // On update, a type with no case above, such as a double, becomes varchar(255). On creation
  // dbtype stays NULL, and unless the schema attribute supplies a type,
  // lostrave_core_query_add_column warns and refuses the column.
  if (update && G_TYPE_FUNDAMENTAL (t) != G_TYPE_OBJECT)
    {
      mdc->dbtype = "varchar(255)";
      mdc->default_value = "";
    }
}

// Sets mdc->index when the property is a link or linked, is the class's parent or up property, or
// has dbindex set in its schema attribute. The flag is only ever raised, never cleared, so an
// index asked for earlier is kept.
void
check_property_index (
    gpointer klass, LostraveReflectionProperty *reflection, const gchar *property, LostraveDBColumn *mdc)
{
  g_assert (klass != NULL);
  g_assert (property != NULL);
  g_assert (mdc != NULL);
  if (mdc->index)
    return;
  if (lostrave_reflection_property_is_link (reflection, property)
      || lostrave_reflection_property_is_linked (reflection, property))
    {
      mdc->index = TRUE;
      return;
    }
  // The parent and up properties are looked up by class name in the object reflector, so classes
  // not derived from LOSTRAVE_TYPE_OBJECT go straight to the attribute test.
  if (g_type_is_a (G_TYPE_FROM_CLASS (klass), LOSTRAVE_TYPE_OBJECT))
    {
      const gchar *name = G_OBJECT_CLASS_NAME (klass);
      if (g_strcmp0 (lostrave_reflector_object_get_property_parent (name), property) == 0
          || g_strcmp0 (lostrave_reflector_object_get_property_up (name), property) == 0)
        {
          mdc->index = TRUE;
          return;
        }
    }
  LostraveCoreSchemaTypePropertyAttr *attr = lostrave_core_class_get_property_attr (klass, property);
  if (attr != NULL && attr->dbindex)
    mdc->index = TRUE;
}

// KLASS is cast without a check and must be a LostraveDBObjectClass. A class with no database
// record counts as having no metadata.
gboolean
has_metadata (gpointer klass)
{
  LostraveCoreDBObjectPrivate *rec = ((LostraveDBObjectClass *) klass)->dbpriv;
  return rec != NULL && rec->has_metadata;
}

// The column a property is stored in: its table field after the first dot.
const gchar *
property_column (gpointer klass, const gchar *name)
{
  // A table field of person.name gives name, and one without a dot is returned whole. The result
  // points into the class's own string and must not be freed. NULL means that the property has no
  // column, and add_property_columns skips it.
  const gchar *tablefield = lostrave_core_class_get_property_tablefield (klass, name);
  if (tablefield == NULL)
    return NULL;
  const gchar *dot = strchr (tablefield, '.');
  return dot != NULL ? dot + 1 : tablefield;
}

// Adds the column and index of every stored property; the results of the
// single additions are logged by them and not checked.
void
add_property_columns (LostraveConnection *lorq, gpointer klass, const gchar *table, GParamSpec **specs,
    guint n_specs, const gchar *skip, gboolean update)
{
  LostraveReflectionProperty *reflection = lostrave_reflection_property_new ((LostraveDBObjectClass *) klass);
  for (guint i = 0; i < n_specs; i++)
    {
      GParamSpec *spec = specs[i];
      // Object-valued properties are passed over on update. On creation they go on, and get a
      // column only if they have a table field and an attribute that names a database type.
      if (update && G_TYPE_FUNDAMENTAL (spec->value_type) == G_TYPE_OBJECT)
        continue;
      const gchar *column = property_column (klass, spec->name);
      if (column == NULL || (skip != NULL && g_strcmp0 (spec->name, skip) == 0))
        continue;
      LostraveDBColumn *mdc = lostrave_core_dbcolumn_new ();
      // The table and column names are borrowed, not copied. That is enough because the record is
      // freed at the end of this same pass.
      mdc->table_name = table;
      mdc->column_name = column;
      GType lostrave_type = lostrave_reflection_property_get_lostrave_type (reflection, spec->name);
      mdc->gtype = lostrave_type;
      property_column_type (spec, lostrave_type, update, mdc);
      if (!update)
        {
          LostraveCoreSchemaTypePropertyAttr *attr
              = lostrave_core_class_get_property_attr (klass, spec->name);
          // The attribute's type replaces the one derived from the property, but the default value
          // derived before stays.
          if (attr != NULL && attr->dbtype != NULL)
            mdc->dbtype = attr->dbtype;
          // This comes after the attribute on purpose of order: a timestamp property ends up as
          // datetime with its fixed default, whatever type the attribute named.
          if (lostrave_type == LOSTRAVE_TYPE_TIMESTAMP)
            {
              mdc->dbtype = "datetime";
              mdc->default_value = "0001-01-01 00:00:00";
            }
          g_debug ("Add %s column of %s type (%s GType)", spec->name,
              mdc->dbtype != NULL ? mdc->dbtype : "(null)", g_type_name (spec->value_type));
        }
      // The column must come first, since the index is created on it. check_property_index has to
      // run between the two, because add_index does nothing while mdc->index is FALSE.
      lostrave_core_query_add_column (lorq, mdc);
      check_property_index (klass, reflection, spec->name, mdc);
      lostrave_core_query_add_index (lorq, mdc);
      // index_name is the one string in the record that is owned, allocated by add_index when it
      // derives a name. The other strings are borrowed or constant and must not be freed with it.
      g_free (mdc->index_name);
      g_free (mdc);
    }
  g_object_unref (reflection);
}
} // namespace

LostraveDBColumn *
lostrave_core_dbcolumn_new (void)
{
  // The record starts zeroed: no names, no type, and the index, unique, primary and autoinc flags
  // FALSE. The caller frees it with g_free(), after freeing index_name.
  return g_new0 (LostraveDBColumn, 1);
}

gboolean
lostrave_core_table_exists (LostraveConnection *lorq, const gchar *tablename)
{
  g_return_val_if_fail (lorq != NULL, FALSE);
  g_return_val_if_fail (tablename != NULL, FALSE);
  // An unreadable catalog also gives FALSE here. Code that must tell "absent" from "unknown" uses
  // table_state directly, as the creating functions below do.
  return table_state (lorq, tablename) == 1;
}

gboolean
lostrave_core_query_view_exists (LostraveConnection *lorq, const gchar *view)
{
  g_return_val_if_fail (lorq != NULL, FALSE);
  g_return_val_if_fail (view != NULL, FALSE);
  gint n;
  switch (db_type (lorq))
    {
    case LOSTRAVE_DB_TYPE_SQLITE:
      n = catalog_count (lorq, "SELECT name FROM sqlite_master WHERE type = 'view' AND name = ##v::string",
          view, "v", view, NULL);
      break;
    case LOSTRAVE_DB_TYPE_MYSQL:
      n = catalog_count (lorq,
          "SELECT table_name FROM information_schema.views "
          "WHERE table_schema = DATABASE() AND table_name = ##v::string",
          view, "v", view, NULL);
      break;
    default:
      n = catalog_count (lorq,
          "SELECT table_name FROM information_schema.views "
          "WHERE table_schema = current_schema() AND table_name = ##v::string",
          view, "v", view, NULL);
      break;
    }
  // An unreadable catalog is answered with TRUE, unlike the table, column and index tests, where
  // the unknown state gives FALSE.
  if (n < 0)
    {
      g_warning ("Failed to update meta data for table '%s': %s", view, "No detail");
      return TRUE;
    }
  return n > 0;
}

gboolean
lostrave_core_index_exists (LostraveConnection *lorq, LostraveDBColumn *mdc, const gchar *index)
{
  g_return_val_if_fail (lorq != NULL, FALSE);
  g_return_val_if_fail (mdc != NULL && mdc->table_name != NULL, FALSE);
  g_return_val_if_fail (index != NULL, FALSE);
  // Both "absent" and "unknown" give FALSE, but the debug message is logged for "absent" alone.
  gint state = index_state (lorq, mdc->table_name, index);
  if (state == 0)
    g_debug ("No indexes found in meta store for table %s", mdc->table_name);
  return state == 1;
}

gboolean
lostrave_core_query_column_exists (LostraveConnection *lorq, const gchar *table, const gchar *column)
{
  g_return_val_if_fail (lorq != NULL, FALSE);
  g_return_val_if_fail (table != NULL, FALSE);
  g_return_val_if_fail (column != NULL, FALSE);
  return column_state (lorq, table, column) == 1;
}

gboolean
lostrave_core_query_create_table (
    LostraveConnection *lorq, const gchar *, const gchar *tablename, const gchar *primary)
{
  g_assert (lorq != NULL);
  g_assert (tablename != NULL);
  gint state = table_state (lorq, tablename);
  // An existing table is a success, so the call can be repeated. The table's columns are not
  // compared with anything. The unnamed second parameter is not used.
  if (state == 1)
    {
      g_info ("Table %s exists. Skipping create: OK", tablename);
      return TRUE;
    }
  if (state < 0)
    return FALSE;
  GError *error = NULL;
  GdaServerOperation *op = new_operation (lorq, GDA_SERVER_OPERATION_CREATE_TABLE, &error);
  if (op == NULL)
    {
      g_warning (
          "Can not prepare create statements for table '%s. %s", tablename, detail (error, "No detail"));
      g_clear_error (&error);
      return FALSE;
    }
  gboolean postgres = db_type (lorq) == LOSTRAVE_DB_TYPE_POSTGRESQL;
  set_value (op, tablename, "/TABLE_DEF_P/TABLE_NAME");
  set_value (op, "TRUE", "/TABLE_DEF_P/TABLE_IFNOTEXISTS");
  // Current PostgreSQL servers refuse tables with object identifiers.
  if (postgres)
    set_value (op, "FALSE", "/TABLE_DEF_P/TABLE_WITH_OIDS");
  // The provider's template names MyISAM, a storage engine without
  // transactions: a rolled back transaction kept its writes there.
  if (db_type (lorq) == LOSTRAVE_DB_TYPE_MYSQL)
    set_value (op, "InnoDB", "/TABLE_OPTIONS_P/TABLE_ENGINE");
  // The new table has a single column, its key, named id when PRIMARY is NULL. Further columns are
  // added one at a time by lostrave_core_query_add_column.
  set_value (op, primary != NULL ? primary : "id", "/FIELDS_A/@COLUMN_NAME/0");
  set_value (op, postgres ? "SERIAL" : "INTEGER", "/FIELDS_A/@COLUMN_TYPE/0");
  set_value (op, "TRUE", "/FIELDS_A/@COLUMN_PKEY/0");
  set_value (op, "TRUE", "/FIELDS_A/@COLUMN_AUTOINC/0");
  // The rendered text is for the log alone and a failure to render does not stop the creation.
  // ERROR is cleared afterwards because the next call needs it to be NULL.
  gchar *sql = render_operation (lorq, op, &error);
  g_debug ("Render create table: %s", sql != NULL ? sql : "");
  g_free (sql);
  g_clear_error (&error);
  if (!perform_operation (lorq, op, &error))
    {
      g_debug ("Create table failed: %s", detail (error, "No detail"));
      g_clear_error (&error);
      g_object_unref (op);
      g_warning ("Failed to create '%s' table", tablename);
      return FALSE;
    }
  g_object_unref (op);
  return TRUE;
}

gboolean
lostrave_core_query_add_column (LostraveConnection *lorq, LostraveDBColumn *mdc)
{
  g_return_val_if_fail (lorq != NULL, FALSE);
  g_return_val_if_fail (mdc != NULL, FALSE);
  g_return_val_if_fail (mdc->table_name != NULL, FALSE);
  g_return_val_if_fail (mdc->column_name != NULL, FALSE);
  if (mdc->dbtype == NULL)
    {
      g_warning ("GOT NULL dbtype for %s column (%s GType)", mdc->column_name, g_type_name (mdc->gtype));
      return FALSE;
    }
  // The record itself is changed, not a copy, and the MySQL test further down relies on it: it
  // compares dbtype with "text" and so catches "longtext" as well.
  if (g_strcmp0 (mdc->dbtype, "longtext") == 0)
    mdc->dbtype = "text";
  guint type = db_type (lorq);
  gboolean postgres = type == LOSTRAVE_DB_TYPE_POSTGRESQL;
  // The PostgreSQL name goes into a local variable, so the caller's record keeps datetime.
  const gchar *column_type = mdc->dbtype;
  if (postgres && g_strcmp0 (column_type, "datetime") == 0)
    column_type = "timestamp";

  g_debug ("Check if column '%s.%s' exists", mdc->table_name, mdc->column_name);
  gint state = column_state (lorq, mdc->table_name, mdc->column_name);
  // An existing column is left as it is, whatever its type or default, which is what makes
  // creating and updating storage repeatable. An unknown state fails rather than risk adding a
  // column twice.
  if (state == 1)
    return TRUE;
  if (state < 0)
    return FALSE;

  GError *error = NULL;
  GdaServerOperation *op = new_operation (lorq, GDA_SERVER_OPERATION_ADD_COLUMN, &error);
  if (op == NULL)
    {
      g_warning ("Can not prepare add column statement for column '%s.%s'. %s", mdc->table_name,
          mdc->column_name, detail (error, "No detail"));
      g_clear_error (&error);
      return FALSE;
    }
  set_value (op, mdc->table_name, "/COLUMN_DEF_P/TABLE_NAME");
  // Outside PostgreSQL columns are NOT NULL, and the default set below gives rows already in the
  // table a value. On PostgreSQL neither is set, so there the new column is nullable and holds
  // NULL in existing rows.
  if (!postgres)
    set_value (op, "true", "/COLUMN_DEF_P/COLUMN_NNUL");
  set_value (op, mdc->column_name, "/COLUMN_DEF_P/COLUMN_NAME");
  set_value (op, column_type, "/COLUMN_DEF_P/COLUMN_TYPE");
  // MySQL does not accept a literal default on a TEXT column, so none is set there. An
  // auto-increment column gets none either, because its values come from the database.
  gboolean mysql_text = type == LOSTRAVE_DB_TYPE_MYSQL && g_strcmp0 (mdc->dbtype, "text") == 0;
  if (!mysql_text && !mdc->autoinc && !postgres)
    {
      gchar *text = default_text (mdc);
      set_value (op, text, "/COLUMN_DEF_P/COLUMN_DEFAULT");
      g_free (text);
    }
  if (mdc->primary)
    set_value (op, "true", "/COLUMN_DEF_P/COLUMN_PKEY");
  if (mdc->autoinc)
    set_value (op, "true", "/COLUMN_DEF_P/COLUMN_AUTOINC");
  if (mdc->unique)
    set_value (op, "true", "/COLUMN_DEF_P/COLUMN_UNIQUE");
  gchar *sql = render_operation (lorq, op, &error);
  // Unlike in table and index creation, a failed rendering ends the call here, before anything is
  // run.
  if (sql == NULL)
    {
      g_warning ("Can not prepare SQL query. %s", detail (error, "No detail"));
      g_clear_error (&error);
      g_object_unref (op);
      return FALSE;
    }
  g_debug ("Rendering column add: %s", sql);
  g_free (sql);
  gboolean done = perform_operation (lorq, op, &error);
  g_object_unref (op);
  if (done)
    g_debug ("Created %s.%s", mdc->table_name, mdc->column_name);
  else
    g_message ("Can not add %s column to table '%s'. %s", mdc->column_name, mdc->table_name,
        detail (error, "No detail"));
  g_clear_error (&error);
  return done;
}

gboolean
lostrave_core_query_add_index (LostraveConnection *lorq, LostraveDBColumn *mdc)
{
  g_return_val_if_fail (lorq != NULL, FALSE);
  g_return_val_if_fail (mdc != NULL, FALSE);
  g_return_val_if_fail (mdc->table_name != NULL, FALSE);
  g_return_val_if_fail (mdc->column_name != NULL, FALSE);
  // Nothing to do counts as success, so callers can pass every column through here without testing
  // the flag first.
  if (!mdc->index)
    {
      g_debug ("Index not defined for %s.%s. Not created", mdc->table_name, mdc->column_name);
      return TRUE;
    }
  // Table person and column guid give person_guid_idx. The name is stored in the caller's record,
  // and the caller has to free it. A name set beforehand must be heap memory too, since an empty
  // one is freed here.
  if (mdc->index_name == NULL || *mdc->index_name == '\0')
    {
      g_free (mdc->index_name);
      mdc->index_name = g_strconcat (mdc->table_name, "_", mdc->column_name, "_idx", NULL);
    }
  // An index state that could not be read also lands below, and the creation is then attempted.
  // Without a connection it ends at new_operation, with "Not connected" in the warning.
  if (lostrave_core_index_exists (lorq, mdc, mdc->index_name))
    return TRUE;
  GError *error = NULL;
  GdaServerOperation *op = new_operation (lorq, GDA_SERVER_OPERATION_CREATE_INDEX, &error);
  if (op == NULL)
    {
      g_warning ("Can not prepare create index statement for column '%s.%s'. %s", mdc->table_name,
          mdc->column_name, detail (error, "No detail"));
      g_clear_error (&error);
      return FALSE;
    }
  set_value (op, mdc->index_name, "/INDEX_DEF_P/INDEX_NAME");
  set_value (op, mdc->table_name, "/INDEX_DEF_P/INDEX_ON_TABLE");
  set_value (op, mdc->column_name, "/INDEX_FIELDS_S/0/INDEX_FIELD");
  set_value (op, " ", "/INDEX_DEF_P/INDEX_TYPE");
  gchar *sql = render_operation (lorq, op, &error);
  g_debug ("Rendering create index: %s", sql != NULL ? sql : "");
  g_free (sql);
  g_clear_error (&error);
  // A refused index is no error of the connection.
  gboolean watched = lorq->priv->error_handler_connected;
  lostrave_core_connection_disconnect_error_callback (lorq);
  gboolean done = perform_operation (lorq, op, &error);
  if (watched)
    lostrave_core_connection_connect_error_callback (lorq);
  g_object_unref (op);
  if (!done)
    g_debug ("Can not create index on %s.%s ( %s )", mdc->table_name, mdc->column_name,
        detail (error, "Unknown reason"));
  else
    g_debug ("Added index on %s.%s", mdc->table_name, mdc->column_name);
  g_clear_error (&error);
  return done;
}

gboolean
lostrave_core_query_create_metadata_columns (LostraveConnection *lorq, const gchar *tablename)
{
  g_return_val_if_fail (lorq != NULL, FALSE);
  g_return_val_if_fail (tablename != NULL, FALSE);
  g_debug ("CREATE metadata columns...");
  struct {
    const gchar **names;
    gsize n;
    const gchar *dbtype;
    GType gtype;
    const gchar *default_value;
  } groups[] = {
    { metadata_group_string, G_N_ELEMENTS (metadata_group_string), "varchar(80)", G_TYPE_STRING, NULL },
    { metadata_group_datetime, G_N_ELEMENTS (metadata_group_datetime), "datetime", LOSTRAVE_TYPE_TIMESTAMP,
        "0001-01-01 00:00:00" },
    { metadata_group_longtext, G_N_ELEMENTS (metadata_group_longtext), "longtext", LOSTRAVE_TYPE_LONGTEXT,
        "" },
    { metadata_group_bool, G_N_ELEMENTS (metadata_group_bool), "bool", G_TYPE_BOOLEAN, "0" },
    { metadata_group_int, G_N_ELEMENTS (metadata_group_int), "int", G_TYPE_INT, "0" },
  };
  for (auto &g : groups)
    for (gsize i = 0; i < g.n; i++)
      {
        // A fresh zeroed record for each column: the index flag stays FALSE and index_name is
        // never allocated, so nothing has to be freed. As an example, metadata_hidden becomes a
        // bool column with default 0, and metadata_creator, whose default is NULL, gets ''.
        LostraveDBColumn mdc = {};
        mdc.table_name = tablename;
        mdc.column_name = g.names[i];
        mdc.dbtype = g.dbtype;
        mdc.gtype = g.gtype;
        mdc.default_value = g.default_value;
        // The first failure ends the work. Columns added before it stay in the table, and a later
        // call passes over them because they exist.
        if (!lostrave_core_query_add_column (lorq, &mdc))
          return FALSE;
      }
  g_debug ("CREATE metadata columns. OK.");
  return TRUE;
}

gboolean
lostrave_core_query_create_class_storage (LostraveConnection *lorq, gpointer klass)
{
  g_return_val_if_fail (lorq != NULL, FALSE);
  g_return_val_if_fail (klass != NULL, FALSE);
  const gchar *classname = G_OBJECT_CLASS_NAME (klass);
  const gchar *table = lostrave_core_class_get_table (klass);
  if (table == NULL)
    {
      g_debug ("Can not create %s class table. None defined.", classname);
      return TRUE;
    }
  gint state = table_state (lorq, table);
  // With the main table present nothing more is done, not even for columns that it lacks. Adding
  // those is the task of lostrave_core_query_update_class_storage.
  if (state == 1)
    {
      g_info ("Table %s exists. Skipping create: OK", table);
      return TRUE;
    }
  if (state < 0)
    return FALSE;
  guint n_specs = 0;
  // The returned array belongs to this function and is freed on every path below. The property
  // specs in it belong to the class and are not freed.
  GParamSpec **specs = g_object_class_list_properties (G_OBJECT_CLASS (klass), &n_specs);
  if (n_specs == 0)
    {
      g_free (specs);
      g_debug ("Class %s has no properties registered", classname);
      return FALSE;
    }
  const gchar *primary = NULL;
  const gchar *primary_column = NULL;
  if (g_type_is_a (G_TYPE_FROM_CLASS (klass), LOSTRAVE_TYPE_OBJECT))
    {
      primary = lostrave_reflector_object_get_property_primary (classname);
      GParamSpec *pspec
          = primary != NULL ? g_object_class_find_property (G_OBJECT_CLASS (klass), primary) : NULL;
      // A primary property of another type, such as a string, leaves primary_column NULL. The
      // table then gets the default id key, and the property is not skipped further down, so it
      // gets a column of its own.
      if (pspec != NULL
          && (G_TYPE_FUNDAMENTAL (pspec->value_type) == G_TYPE_INT
              || G_TYPE_FUNDAMENTAL (pspec->value_type) == G_TYPE_UINT))
        primary_column = property_column (klass, primary);
    }
  const gchar *tables = lostrave_core_class_get_tables (klass);
  // A class may be spread over several tables: "person, person_ext" gives two names once the
  // blanks are stripped, and empty entries are skipped. All get the same key column, but metadata
  // and property columns go to the main table alone.
  gchar **names = g_strsplit (tables != NULL ? tables : table, ",", -1);
  for (gchar **n = names; *n != NULL; n++)
    {
      g_strstrip (*n);
      if (**n == '\0')
        continue;
      if (!lostrave_core_query_create_table (lorq, classname, *n, primary_column))
        {
          g_strfreev (names);
          g_free (specs);
          return FALSE;
        }
    }
  g_strfreev (names);
  if (has_metadata (klass) && !lostrave_core_query_create_metadata_columns (lorq, table))
    {
      g_warning ("Failed to create metadata columns");
      g_free (specs);
      return FALSE;
    }
  // Only an integer primary property is the table's key column, made with
  // the table; any other primary (the GUID) needs its own column.
  add_property_columns (lorq, klass, table, specs, n_specs, primary_column != NULL ? primary : NULL, FALSE);
  g_free (specs);
  g_info ("%s - Table create: OK", classname);
  return TRUE;
}

gboolean
lostrave_core_query_class_storage_exists (LostraveConnection *lorq, gpointer klass)
{
  g_return_val_if_fail (lorq != NULL, FALSE);
  g_return_val_if_fail (klass != NULL, FALSE);
  const gchar *table = lostrave_core_class_get_table (klass);
  return table != NULL && lostrave_core_table_exists (lorq, table);
}

gboolean
lostrave_core_query_update_class_storage (LostraveConnection *lorq, gpointer klass)
{
  g_return_val_if_fail (lorq != NULL, FALSE);
  g_return_val_if_fail (klass != NULL, FALSE);
  const gchar *classname = G_OBJECT_CLASS_NAME (klass);
  const gchar *table = lostrave_core_class_get_table (klass);
  if (table == NULL)
    {
      g_debug ("Can not update %s class table. None defined.", classname);
      return TRUE;
    }
  // The unknown state is refused together with the absent one, so no column is added unless the
  // table was seen in the catalog.
  if (table_state (lorq, table) != 1)
    {
      g_warning ("Table %s doesn't exist. Can not update", table);
      return FALSE;
    }
  guint n_specs = 0;
  GParamSpec **specs = g_object_class_list_properties (G_OBJECT_CLASS (klass), &n_specs);
  if (n_specs == 0)
    {
      g_free (specs);
      g_debug ("Class %s has no properties registered", classname);
      return FALSE;
    }
  // No property is skipped here. The key column needs no special case, because add_column finds it
  // in the table and leaves it alone. Failures of single columns do not change the result; a
  // failure in the metadata columns below does.
  add_property_columns (lorq, klass, table, specs, n_specs, NULL, TRUE);
  g_free (specs);
  if (has_metadata (klass) && !lostrave_core_query_create_metadata_columns (lorq, table))
    {
      g_message ("Failed to create metadata columns");
      return FALSE;
    }
  return TRUE;
}
