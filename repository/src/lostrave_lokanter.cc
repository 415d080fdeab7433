// Replication records: the lokanter table, one row per stored object with
// its class name and last action, written through prepared statements.
#include <xevostra/lostrave_lokanter.h>

#include <mutex>

#include "lostrave_core_query.h"
#include "lostrave_core_workspace.h"
#include "lostrave_private.h"

// Writes a row for a stored object when it is created and updates that row on later actions,
// through cached libgda statements. The create and update calls take just the connection from the
// record object; the guid, type name and workspace data come from the object passed in and from
// the connection, not from the record's own properties. They pick a statement, bind its
// parameters, and let run stamp the time and execute it. Class setup maps the properties to table
// columns and supplies the storage functions.
struct _LostraveLokanterPrivate {
  gchar *reference;
  gchar *type;
  guint action;
  guint workspace;
  guint workspaceoid;
};

namespace {
const gchar *const TABLE = "lokanter";
const gchar *const DATE_COLUMN = LOSTRAVE_LOKANTER_DATE_COLUMN;

// The order is tied to the props table in lokanter_class_init, which hands out these ids by
// counting up from PROP_REFERENCE.
enum {
  PROP_0,
  PROP_REFERENCE,
  PROP_TYPE,
  PROP_ACTION,
  PROP_WORKSPACE,
  PROP_WORKSPACEOID
};

gpointer parent_class = NULL;

// The prepared statements, one per workspace setting, made on first use.
struct Prepared {
  GdaStatement *stmt = NULL;
  GdaSet *set = NULL;
};
Prepared insert_plain, insert_ws, update_plain, update_ws;
// Guards the making of the four statements above; prepared holds it while it tests for a statement
// and builds one.
std::mutex statements_lock;

void
lokanter_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  LostraveLokanterPrivate *p = LOSTRAVE_LOKANTER (object)->priv;
  switch (id)
    {
    case PROP_REFERENCE:
      // The old string is freed before the copy is stored. A NULL value is kept as NULL, and the
      // getter turns it into an empty string.
      g_free (p->reference);
      p->reference = g_value_dup_string (value);
      break;
    case PROP_TYPE:
      g_free (p->type);
      p->type = g_value_dup_string (value);
      break;
    case PROP_ACTION:
      p->action = g_value_get_uint (value);
      break;
    case PROP_WORKSPACE:
      p->workspace = g_value_get_uint (value);
      break;
    case PROP_WORKSPACEOID:
      p->workspaceoid = g_value_get_uint (value);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
      break;
    }
}

void
lokanter_get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  LostraveLokanterPrivate *p = LOSTRAVE_LOKANTER (object)->priv;
  switch (id)
    {
    case PROP_REFERENCE:
      g_value_set_string (value, p->reference != NULL ? p->reference : "");
      break;
    case PROP_TYPE:
      g_value_set_string (value, p->type != NULL ? p->type : "");
      break;
    case PROP_ACTION:
      g_value_set_uint (value, p->action);
      break;
    case PROP_WORKSPACE:
      g_value_set_uint (value, p->workspace);
      break;
    case PROP_WORKSPACEOID:
      g_value_set_uint (value, p->workspaceoid);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
      break;
    }
}

void
lokanter_finalize (GObject *object)
{
  LostraveLokanterPrivate *p = LOSTRAVE_LOKANTER (object)->priv;
  g_free (p->reference);
  g_free (p->type);
  g_free (p);
  G_OBJECT_CLASS (parent_class)->finalize (object);
}

// The class storage, with the column of the time of the last action: it
// is no property of the class, the statements below fill it.
gboolean
add_date_column (LostraveConnection *lorq)
{
  // Zeroed first, so that the members not set below are NULL or 0 when the query layer reads them.
  LostraveDBColumn column = {};
  column.table_name = TABLE;
  column.column_name = DATE_COLUMN;
  // Holds the text from lostrave_core_lokanter_now: 10 characters of date, a space, 8 of time, a
  // point and 6 digits of microseconds make 26.
  column.dbtype = "varchar(32)";
  column.gtype = G_TYPE_STRING;
  return lostrave_core_query_add_column (lorq, &column);
}

gboolean
lokanter_create_storage (LostraveConnection *lorq, gpointer klass)
{
  // The table has to exist before a column can be added to it, and a failure in the first step
  // skips the second.
  return lostrave_core_query_create_class_storage (lorq, klass) && add_date_column (lorq);
}

gboolean
lokanter_update_storage (LostraveConnection *lorq, gpointer klass)
{
  return lostrave_core_query_update_class_storage (lorq, klass) && add_date_column (lorq);
}

// Refuses on purpose: the slot is filled so that a request to drop the table ends here with a
// warning and FALSE, and the records stay.
gboolean
lokanter_delete_storage (LostraveConnection *, gpointer)
{
  g_warning ("LostraveLokanter storage can not be deleted");
  return FALSE;
}

void
lokanter_class_init (gpointer klass, gpointer)
{
  parent_class = g_type_class_peek_parent (klass);
  GObjectClass *oc = G_OBJECT_CLASS (klass);
  oc->set_property = lokanter_set_property;
  oc->get_property = lokanter_get_property;
  oc->finalize = lokanter_finalize;

  LostraveCoreSchemaTypeAttr *attr = lostrave_core_schema_type_attr_new ();
  attr->name = g_strdup ("LostraveLokanter");
  lostrave_core_schema_type_set_table (attr, TABLE);
  // GObject initialises a parent class before its children, so the parent's record can be read
  // here.
  LostraveCoreDBObjectPrivate *base = ((LostraveDBObjectClass *) parent_class)->dbpriv;
  // Starts from a copy of the parent's record, so settings not replaced below are inherited.
  // Writing into the parent's record directly would change the parent class too. The copy has to
  // come before the assignments, or it would wipe them out.
  LostraveCoreDBObjectPrivate *rec = lostrave_core_dbobject_private_new ();
  *rec = *base;
  rec->storage_data = attr;
  rec->has_metadata = FALSE;
  // The record class opts out of workspace handling for itself; the workspace columns are filled
  // by the statements below from the object being recorded.
  rec->uses_workspace = FALSE;
  rec->create_storage = lokanter_create_storage;
  rec->update_storage = lokanter_update_storage;
  rec->storage_exists = lostrave_core_query_class_storage_exists;
  rec->delete_storage = lokanter_delete_storage;
  ((LostraveDBObjectClass *) klass)->dbpriv = rec;

  const GParamFlags rw = G_PARAM_READWRITE;
  // Pairs each property with its column, whose name differs: reference is stored in guid, for
  // example. The rows have to follow the order of the property ids, with reference as 1 and
  // workspaceoid as 5.
  struct {
    GParamSpec *spec;
    const char *column;
  } props[] = {
    { g_param_spec_string ("reference", "", "Guid of an object for which record info is created", "", rw),
        "guid" },
    { g_param_spec_string ("type", "", "Name of the class of reference object", "", rw), "typename" },
    { g_param_spec_uint ("action", "", "Action ID", 0, G_MAXUINT32, 0, rw), "object_action" },
    { g_param_spec_uint ("workspace", "", "Workspace ID", 0, G_MAXUINT32, 0, rw), "lostrave_ws_id" },
    { g_param_spec_uint ("workspaceoid", "", "Workspace OID", 0, G_MAXUINT32, 0, rw), "lostrave_ws_oid_id" },
  };
  GSList *names = NULL;
  guint id = PROP_REFERENCE;
  for (auto &p : props)
    {
      g_object_class_install_property (oc, id++, p.spec);
      auto *prop = lostrave_core_schema_type_property_attr_new ();
      prop->name = g_strdup (p.spec->name);
      prop->gtype = p.spec->value_type;
      // The attribute may come with a type name already set, so that string is released before the
      // new one takes its place.
      g_free (prop->type);
      prop->type = g_strdup (g_type_name (p.spec->value_type));
      lostrave_core_schema_type_property_set_tablefield (prop, TABLE, p.column);
      // The same string is the hash key and the list entry, so it must be freed once, not from
      // both places.
      gchar *key = g_strdup (p.spec->name);
      g_hash_table_insert (attr->prophash, key, prop);
      names = g_slist_prepend (names, key);
    }
  // Prepending is cheap but turns the order round; reversing restores the declaration order, from
  // reference to workspaceoid.
  attr->_properties_list = g_slist_reverse (names);
}

void
lokanter_instance_init (GTypeInstance *instance, gpointer)
{
  LOSTRAVE_LOKANTER (instance)->priv = g_new0 (LostraveLokanterPrivate, 1);
}

// The statement of KIND for the connection's workspace setting; a fixed
// statement that cannot be prepared is an internal error that ends the
// program.
Prepared &
prepared (LostraveConnection *lorq, bool update)
{
  bool ws = lostrave_connection_is_enabled_workspace (lorq);
  // Picks one of four slots: an update on a connection with workspaces enabled uses update_ws, for
  // example. It has to be a reference, so that the statement built below lands in the cache and
  // not in a local copy.
  Prepared &p = update ? (ws ? update_ws : update_plain) : (ws ? insert_ws : insert_plain);
  // Covers both the test and the building, so two threads making their first call don't both parse
  // the statement.
  std::lock_guard<std::mutex> guard (statements_lock);
  if (p.stmt != NULL)
    return p;
  // Every write also stamps the time of the action, which the export of
  // purged objects reads.
  gchar *sql;
  // Table and column names can't be bound as parameters, so they are printed into the text from
  // constants. Values stay out of it: each ##name::type is a typed placeholder that becomes a
  // holder in the GdaSet. The date column is printed twice, as the column and as the name of its
  // parameter.
  if (!update)
    sql = ws ? g_strdup_printf (
              "INSERT INTO %s(guid, typename, object_action, lostrave_ws_id, lostrave_ws_oid_id, "
              "%s) VALUES (##guid::string, ##typename::string, ##object_action::guint, "
              "##lostrave_ws_id::guint, ##lostrave_ws_oid_id::guint, ##%s::string)",
              TABLE, DATE_COLUMN, DATE_COLUMN)
             : g_strdup_printf ("INSERT INTO %s(guid, typename, object_action, %s) VALUES (##guid::string, "
                                "##typename::string, ##object_action::guint, ##%s::string)",
                 TABLE, DATE_COLUMN, DATE_COLUMN);
  else
    sql = g_strdup_printf ("UPDATE %s SET object_action=##object_action::guint, %s=##%s::string %s", TABLE,
        DATE_COLUMN, DATE_COLUMN,
        ws ? "WHERE guid=##guid::string AND lostrave_ws_id=##lostrave_ws_id::guint "
           : "WHERE guid=##guid::string ");
  GError *error = NULL;
  p.stmt = gda_sql_parser_parse_string (lostrave_core_query_parser (lorq), sql, NULL, &error);
  g_free (sql);
  if (p.stmt == NULL)
    g_error (update ? "Couldn't create %s class UPDATE prepared statement. %s"
                    : "Couldn't create %s class prepared statement. %s",
        "LostraveLokanter", error != NULL && error->message != NULL ? error->message : "Unknown reason");
  // Collects the placeholders into a set of holders. The set is kept beside the statement and
  // filled again for each execution, so a holder keeps its last value until a new one is bound.
  if (!gda_statement_get_parameters (p.stmt, &p.set, &error) || p.set == NULL)
    g_error (update ? "Failed to create UPDATE GdaSet for %s class. %s"
                    : "Failed to create GdaSet for %s class. %s",
        "LostraveLokanter", error != NULL && error->message != NULL ? error->message : "Unknown reason");
  return p;
}

gboolean
set_param (GdaSet *set, const char *name, const GValue *value, const char *verb, GError **error)
{
  // Gives NULL when the statement has no parameter of that name. The call then fails with the text
  // Unknown reason, as libgda has supplied no error of its own.
  GdaHolder *holder = gda_set_get_holder (set, name);
  GError *err = NULL;
  if (holder != NULL && gda_holder_set_value (holder, value, &err))
    return TRUE;
  g_set_error (error, LOSTRAVE_GENERIC_ERROR, LORQ_ERR_INTERNAL, "Failed to set %s %s parameter: %s.", name,
      verb, err != NULL && err->message != NULL ? err->message : "Unknown reason");
  g_clear_error (&err);
  return FALSE;
}

gboolean
set_text_param (GdaSet *set, const char *name, const char *text, const char *verb, GError **error)
{
  GValue v = G_VALUE_INIT;
  g_value_init (&v, G_TYPE_STRING);
  // A missing text is bound as an empty string, so the column never receives NULL by this route.
  g_value_set_string (&v, text != NULL ? text : "");
  gboolean done = set_param (set, name, &v, verb, error);
  g_value_unset (&v);
  return done;
}

gboolean
set_uint_param (GdaSet *set, const char *name, guint n, const char *verb, GError **error)
{
  GValue v = G_VALUE_INIT;
  // The type has to agree with the guint in the placeholder, because a holder refuses a value of
  // another type.
  g_value_init (&v, G_TYPE_UINT);
  g_value_set_uint (&v, n);
  gboolean done = set_param (set, name, &v, verb, error);
  g_value_unset (&v);
  return done;
}

// The id of the connection's current workspace, 0 when none is set.
guint
current_workspace_id (LostraveConnection *lorq)
{
  return lostrave_core_workspace_storage_get_id (lorq->priv->workspace);
}

// Asks the class of the object, not the instance, so the answer is the same for all objects of a
// type. A class without a record counts as not using workspaces.
bool
object_uses_workspace (LostraveDBObject *object)
{
  LostraveCoreDBObjectPrivate *rec = LOSTRAVE_DBOBJECT_GET_CLASS (object)->dbpriv;
  return rec != NULL && rec->uses_workspace;
}

// The last step of create and update: the caller has bound the other parameters by now, and the
// time is added here so that both kinds of write carry it.
gboolean
run (LostraveConnection *lorq, Prepared &p, const char *what, const char *verb, GError **error)
{
  gchar *now = lostrave_core_lokanter_now ();
  gboolean stamped = set_text_param (p.set, DATE_COLUMN, now, verb, error);
  g_free (now);
  if (!stamped)
    return FALSE;
  // Building the readable text costs a rendering of the statement, so it happens just in debug
  // mode. The text goes to the log and is not what gets executed.
  if (lorq->priv->debug)
    {
      gchar *sql = gda_statement_to_sql_extended (
          p.stmt, lorq->priv->connection, p.set, GDA_STATEMENT_SQL_PARAMS_SHORT, NULL, NULL);
      g_debug ("%s: %s", what, sql != NULL ? sql : "");
      g_free (sql);
    }
  // Only -1 counts as failure. An UPDATE that matches no row affects 0 rows and still returns
  // TRUE, so success doesn't prove that a record existed.
  return gda_connection_statement_execute_non_select (lorq->priv->connection, p.stmt, p.set, NULL, error)
         != -1;
}
} // namespace

GType
lostrave_lokanter_get_type (void)
{
  static gsize type_id = 0;
  if (g_once_init_enter (&type_id))
    {
      const GTypeInfo info = { sizeof (LostraveLokanterClass), NULL, NULL, lokanter_class_init, NULL, NULL,
        sizeof (LostraveLokanter), 0, lokanter_instance_init, NULL };
      GType t = g_type_register_static (LOSTRAVE_TYPE_DBOBJECT, "LostraveLokanter", &info, (GTypeFlags) 0);
      g_once_init_leave (&type_id, t);
    }
  return type_id;
}

// The connection given here is the one that later create and update calls write through; they
// refuse to run when the record has none.
LostraveLokanter *
lostrave_lokanter_new (LostraveConnection *lorq)
{
  return LOSTRAVE_LOKANTER (g_object_new (LOSTRAVE_TYPE_LOKANTER, "connection", lorq, NULL));
}

gboolean
lostrave_lokanter_create_object_info (LostraveLokanter *self, LostraveDBObject *object, GError **error)
{
  g_return_val_if_fail (self != NULL, FALSE);
  g_return_val_if_fail (object != NULL, FALSE);
  // Taken from the record, not from the object being recorded, so the row goes to the record's own
  // connection.
  LostraveConnection *lorq = LOSTRAVE_DBOBJECT (self)->dbpriv->lorq;
  g_return_val_if_fail (lorq != NULL && lorq->priv->connection != NULL, FALSE);
  Prepared &p = prepared (lorq, false);
  if (!set_text_param (p.set, "guid", object->dbpriv->guid, "INSERT", error)
      || !set_text_param (p.set, "typename", G_OBJECT_TYPE_NAME (object), "INSERT", error)
      || !set_uint_param (p.set, "object_action", LOSTRAVE_OBJECT_ACTION_CREATE, "INSERT", error))
    return FALSE;
  if (lostrave_connection_is_enabled_workspace (lorq) && object_uses_workspace (object))
    {
      // Just LostraveObject instances carry a workspace object id; for other database objects 0 is
      // stored.
      guint oid = LOSTRAVE_IS_OBJECT (object) ? LOSTRAVE_OBJECT (object)->priv->ws_oid_id : 0;
      if (!set_uint_param (p.set, "lostrave_ws_id", current_workspace_id (lorq), "INSERT", error)
          || !set_uint_param (p.set, "lostrave_ws_oid_id", oid, "INSERT", error))
        return FALSE;
    }
  return run (lorq, p, "Create lokanter record info", "INSERT", error);
}

gboolean
lostrave_lokanter_update_object_info (
    LostraveLokanter *self, LostraveDBObject *object, guint action, GError **error)
{
  g_return_val_if_fail (self != NULL, FALSE);
  g_return_val_if_fail (object != NULL, FALSE);
  LostraveConnection *lorq = LOSTRAVE_DBOBJECT (self)->dbpriv->lorq;
  g_return_val_if_fail (lorq != NULL && lorq->priv->connection != NULL, FALSE);
  Prepared &p = prepared (lorq, true);
  // Unlike the create call, which binds a fixed action, this one writes the action the caller
  // passes, without checking it.
  if (!set_text_param (p.set, "guid", object->dbpriv->guid, "UPDATE", error)
      || !set_uint_param (p.set, "object_action", action, "UPDATE", error))
    return FALSE;
  if (lostrave_connection_is_enabled_workspace (lorq) && object_uses_workspace (object)
      && !set_uint_param (p.set, "lostrave_ws_id", current_workspace_id (lorq), "UPDATE", error))
    return FALSE;
  return run (lorq, p, "Update lokanter record info", "UPDATE", error);
}

gboolean
lostrave_lokanter_purge_object_info (void)
{
  return FALSE;
}

// Returns a new string that the caller frees. Using UTC with fixed-width fields, largest unit
// first, makes the stored texts sort in time order whatever the local time zone is.
gchar *
lostrave_core_lokanter_now (void)
{
  GDateTime *now = g_date_time_new_now_utc ();
  gchar *text = g_date_time_format (now, "%Y-%m-%d %H:%M:%S.%f");
  g_date_time_unref (now);
  return text;
}
