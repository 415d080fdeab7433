// The writing side of schema objects: create, update, save, delete and
// purge of their records, with validation, quota, workspace columns,
// replication records and the object's signals.
#include <xevostra/lostrave_object.h>

#include <mutex>

#include "lostrave_core_dbus.h"
#include "lostrave_core_metadata.h"
#include "lostrave_core_query.h"
#include "lostrave_core_workspace.h"
#include "lostrave_private.h"

namespace {
// One lock for each of the creation, update and deletion steps.  The
// completion signals fire under them, so a handler may write objects too.
std::recursive_mutex create_lock, update_lock, delete_lock;

// Clears the error left on the connection by earlier calls. save_or_update later reads the code to
// tell whether a failure has already been recorded, which works only if the slate was wiped at the
// start.
void
record_ok (LostraveConnection *lorq)
{
  lostrave_connection_set_error (lorq, LORQ_ERR_OK);
}

// Returns FALSE in every case, so that callers can write "return report (...)". Passing FALSE for
// emit records the error on the connection without emitting its error signal.
gboolean
report (LostraveConnection *lorq, gint code, const gchar *text, gboolean emit = TRUE)
{
  // The text goes through "%s" so that a percent sign in a database message is not read as a
  // conversion.
  if (text != NULL)
    lostrave_set_error (lorq, LOSTRAVE_GENERIC_ERROR, code, "%s", text);
  else
    lostrave_set_error (lorq, LOSTRAVE_GENERIC_ERROR, code, NULL);
  if (emit)
    lostrave_core_connection_emit_error (lorq);
  return FALSE;
}

// The format may hold one or two %s and nothing else. With a single %s the second argument is
// simply ignored, so b can stay NULL.
gboolean
reportf (LostraveConnection *lorq, gint code, const gchar *format, const gchar *a, const gchar *b = NULL)
{
  gchar *text = g_strdup_printf (format, a, b);
  report (lorq, code, text);
  g_free (text);
  return FALSE;
}

// The returned text belongs to the error, so it must be used before the error is cleared. A NULL
// error is accepted.
const gchar *
detail (const GError *error)
{
  return error != NULL && error->message != NULL ? error->message : "Unknown reason";
}

guint
current_workspace_id (LostraveConnection *lorq)
{
  return lostrave_core_workspace_storage_get_id (lorq->priv->workspace);
}

// Sets one named parameter. A name the statement does not have becomes an error instead of a NULL
// holder being passed on, so a mismatch between class and statement shows up as a message.
gboolean
set_holder (GdaSet *set, const gchar *name, const GValue *value, GError **error)
{
  GdaHolder *holder = gda_set_get_holder (set, name);
  if (holder == NULL)
    {
      g_set_error (error, LOSTRAVE_GENERIC_ERROR, LORQ_ERR_INTERNAL, "No '%s' parameter", name);
      return FALSE;
    }
  return gda_holder_set_value (holder, value, error);
}

gboolean
set_uint_holder (GdaSet *set, const gchar *name, guint n, GError **error)
{
  GValue v = G_VALUE_INIT;
  g_value_init (&v, G_TYPE_UINT);
  g_value_set_uint (&v, n);
  gboolean ok = set_holder (set, name, &v, error);
  g_value_unset (&v);
  return ok;
}

// NULL is bound as an empty string, not as SQL NULL.
gboolean
set_text_holder (GdaSet *set, const gchar *name, const gchar *text, GError **error)
{
  GValue v = G_VALUE_INIT;
  g_value_init (&v, G_TYPE_STRING);
  g_value_set_string (&v, text != NULL ? text : "");
  gboolean ok = set_holder (set, name, &v, error);
  g_value_unset (&v);
  return ok;
}

// Binds the workspace columns of a prepared statement's parameters.
gboolean
bind_workspace (LostraveConnection *lorq, GdaSet *set, guint ws_id, guint ws_oid, const gchar *ws_text,
    const gchar *oid_text)
{
  // Both texts are printf formats with exactly one %s, which receives the reason. The first
  // failure ends the binding, so the set may be left with only the workspace id changed.
  GError *error = NULL;
  if (!set_uint_holder (set, "lostrave_ws_id", ws_id, &error))
    {
      reportf (lorq, LORQ_ERR_INTERNAL, ws_text, detail (error));
      g_clear_error (&error);
      return FALSE;
    }
  if (!set_uint_holder (set, "lostrave_ws_oid_id", ws_oid, &error))
    {
      reportf (lorq, LORQ_ERR_INTERNAL, oid_text, detail (error));
      g_clear_error (&error);
      return FALSE;
    }
  return TRUE;
}

// Writes the object's replication record: its creation, or ACTION.
gboolean
write_lokanter (LostraveConnection *lorq, LostraveObject *self, gboolean create, guint action)
{
  // Switched-off replication counts as success, so callers invoke this after each write without
  // asking first.
  if (!lostrave_connection_is_enabled_replication (lorq))
    return TRUE;
  LostraveLokanter *lokanter = lostrave_lokanter_new (lorq);
  // The action argument matters only when create is FALSE; a creation goes through its own
  // lokanter call.
  if (lokanter == NULL)
    return report (lorq, LORQ_ERR_INTERNAL, "Can not initialize lokanter object");
  GError *error = NULL;
  gboolean ok
      = create ? lostrave_lokanter_create_object_info (lokanter, LOSTRAVE_DBOBJECT (self), &error)
               : lostrave_lokanter_update_object_info (lokanter, LOSTRAVE_DBOBJECT (self), action, &error);
  g_object_unref (lokanter);
  if (!ok)
    reportf (lorq, LORQ_ERR_INTERNAL,
        create ? "Couldn't create lokanter record info for '%s': %s"
               : "Couldn't update lokanter record info for '%s': %s",
        G_OBJECT_TYPE_NAME (self), detail (error));
  g_clear_error (&error);
  return ok;
}

// NULL when the object carries no metadata. The pointer is borrowed from the object, so callers do
// not release it.
LostraveMetadata *
metadata_of (LostraveObject *self)
{
  GObject *md = LOSTRAVE_DBOBJECT (self)->dbpriv->metadata;
  return md != NULL && LOSTRAVE_IS_METADATA (md) ? LOSTRAVE_METADATA (md) : NULL;
}

guint
metadata_uint (LostraveMetadata *md, const gchar *name)
{
  // The named property must be an unsigned integer, since g_object_get writes straight into n.
  // Without metadata the result is 0.
  guint n = 0;
  if (md != NULL)
    g_object_get (md, name, &n, NULL);
  return n;
}

// Tells whether the class exposes a numeric id. Creation treats a missing row id as an error only
// for such classes.
gboolean
has_id_property (gpointer klass)
{
  GParamSpec *spec = g_object_class_find_property (G_OBJECT_CLASS (klass), "id");
  return spec != NULL && (spec->value_type == G_TYPE_UINT || spec->value_type == G_TYPE_INT);
}

void
set_id_property (GObject *object, guint id)
{
  // Expects has_id_property to have been checked: any type other than unsigned is handled as a
  // signed integer. A read-only property is left alone without an error.
  GParamSpec *spec = g_object_class_find_property (G_OBJECT_GET_CLASS (object), "id");
  if (spec == NULL || !(spec->flags & G_PARAM_WRITABLE))
    return;
  GValue v = G_VALUE_INIT;
  g_value_init (&v, spec->value_type);
  if (spec->value_type == G_TYPE_UINT)
    g_value_set_uint (&v, id);
  else
    g_value_set_int (&v, (gint) id);
  g_object_set_property (object, "id", &v);
  g_value_unset (&v);
}

// The GUID of the person of the user logged in on LORQ, or "".
const gchar *
acting_person (LostraveConnection *lorq)
{
  // Each link may be absent: no user, no person, or a person without GUID all end in "". The
  // pointer is borrowed from the person object, so copy it if it has to last.
  LostraveUser *user = lostrave_connection_get_user (lorq);
  GObject *person = user != NULL ? lostrave_user_get_person (user) : NULL;
  const gchar *guid
      = person != NULL && LOSTRAVE_IS_DBOBJECT (person) ? LOSTRAVE_DBOBJECT (person)->dbpriv->guid : NULL;
  return guid != NULL ? guid : "";
}

// Shared body of the public update and save calls. They differ in two ways: save creates a missing
// record even without workspaces, and save reports every failure itself, while update reports only
// if nothing has been recorded yet.
gboolean
save_or_update (LostraveObject *self, gboolean save)
{
  g_return_val_if_fail (self != NULL, FALSE);
  LostraveConnection *lorq = LOSTRAVE_DBOBJECT (self)->dbpriv->lorq;
  g_return_val_if_fail (lorq != NULL, FALSE);
  g_signal_emit_by_name (self, "action-update");
  GError *error = NULL;
  gboolean ok = _lostrave_object_update (self, 0, &error);
  // Only a LORQ_ERR_NOT_EXISTS error leads to creation; the update step sets it when zero rows
  // matched. Other failures, such as quota or validation, must not turn an update into an insert.
  if (!ok && error != NULL && error->domain == LOSTRAVE_GENERIC_ERROR && error->code == LORQ_ERR_NOT_EXISTS
      && (save || lostrave_connection_is_enabled_workspace (lorq)))
    {
      // Not in the current workspace (or purged meanwhile): create it anew
      // under the same GUID.
      g_clear_error (&error);
      // Creation may free the object's own GUID when it fails, so it is handed a copy and not the
      // same pointer.
      gchar *guid = g_strdup (LOSTRAVE_DBOBJECT (self)->dbpriv->guid);
      // Mode 3 skips the "Object already created." check that mode 0 would make for an object that
      // has a GUID and is marked as stored, yet it emits action-created just as mode 0 does.
      ok = _lostrave_object_create (self, guid, 3);
      g_free (guid);
      return ok;
    }
  if (ok)
    {
      g_clear_error (&error);
      record_ok (lorq);
      lostrave_core_dbus_notify (G_OBJECT (self), "update");
      return TRUE;
    }
  // The error may still be NULL here, because several refusals in the update step return FALSE and
  // only record a code on the connection.
  if (save)
    report (
        lorq, LORQ_ERR_INTERNAL, error != NULL && error->message != NULL ? error->message : "Unknown error");
  else if (lorq->error_code == LORQ_ERR_OK)
    report (lorq, LORQ_ERR_INTERNAL, NULL);
  g_clear_error (&error);
  return FALSE;
}

// A stored record with GUID in the class table of KLASS: 1 when it is
// alive, LORQ_ERR_OBJECT_DELETED when deleted, LORQ_ERR_OBJECT_PURGED when
// the replication records tell it was purged, else 0.
gint
guid_state (LostraveConnection *lorq, gpointer klass, const gchar *guid)
{
  const gchar *table = lostrave_core_class_get_table (klass);
  const gchar *deleted = lostrave_core_object_get_deleted_field (klass);
  GdaConnection *cnc = lorq->priv->connection;
  // Where to look, in order: the class table, then the replication records. A class without a
  // deleted field selects guid itself, so that a matching row alone proves the object is alive.
  struct {
    const gchar *table, *column;
  } lookups[] = { { table, deleted != NULL ? deleted : "guid" }, { "lokanter", "object_action" } };
  for (guint i = 0; i < G_N_ELEMENTS (lookups); i++)
    {
      // A missing lokanter table just means that no purge can be known.
      if (lookups[i].table == NULL || (i == 1 && !lostrave_core_table_exists (lorq, "lokanter")))
        continue;
      // Identifiers cannot be bound as parameters, so they are quoted into the text, while the
      // GUID is bound through the set.
      gchar *qt = gda_sql_identifier_quote (lookups[i].table, cnc, NULL, FALSE, FALSE);
      gchar *qc = gda_sql_identifier_quote (lookups[i].column, cnc, NULL, FALSE, FALSE);
      gchar *sql = g_strdup_printf ("SELECT %s FROM %s WHERE guid = ##guid::string", qc, qt);
      g_free (qt);
      g_free (qc);
      GdaStatement *stmt = gda_sql_parser_parse_string (lostrave_core_query_parser (lorq), sql, NULL, NULL);
      g_free (sql);
      GdaSet *set = NULL;
      GdaDataModel *model = NULL;
      if (stmt != NULL && gda_statement_get_parameters (stmt, &set, NULL) && set != NULL
          && set_text_holder (set, "guid", guid, NULL))
        model = gda_connection_statement_execute_select (cnc, stmt, set, NULL);
      g_clear_object (&set);
      g_clear_object (&stmt);
      gint state = 0;
      // The class table settles the state with its first row. Replication rows are scanned until
      // one tells of a purge, as other actions may be recorded for the same GUID. The second
      // lookup is reached only when the first found no row.
      for (gint row = 0; model != NULL && row < gda_data_model_get_n_rows (model) && state == 0; row++)
        {
          const GValue *v = gda_data_model_get_value_at (model, 0, row, NULL);
          gint64 n = 0;
          gboolean number = v != NULL && lostrave_core_workspace_value_to_int (v, &n);
          if (G_VALUE_HOLDS_BOOLEAN (v))
            number = TRUE, n = g_value_get_boolean (v);
          if (i == 0)
            state = deleted != NULL && number && n != 0 ? LORQ_ERR_OBJECT_DELETED : 1;
          else if (number && n == LOSTRAVE_OBJECT_ACTION_PURGE)
            state = LORQ_ERR_OBJECT_PURGED;
        }
      g_clear_object (&model);
      if (state != 0)
        return state;
    }
  return 0;
}
} // namespace

// The mode sets the checks and the signal: 0 is a plain creation that refuses a stored object, 3
// recreates under an existing GUID, 2 imports. Other modes emit no completion signal. The guid
// argument counts only if the object has none yet.
gboolean
_lostrave_object_create (LostraveObject *self, const gchar *guid, gint mode)
{
  g_return_val_if_fail (self != NULL, FALSE);
  // Held until return, so also while the completion signal runs. The mutex is recursive, so a
  // handler on this thread may create further objects.
  std::lock_guard<std::recursive_mutex> lock (create_lock);
  gpointer klass = G_OBJECT_GET_CLASS (self);
  LostraveDBObjectPrivate *db = LOSTRAVE_DBOBJECT (self)->dbpriv;
  LostraveCoreDBObjectPrivate *rec = ((LostraveDBObjectClass *) klass)->dbpriv;
  if (lostrave_core_class_get_type_attr (klass) == NULL || rec == NULL)
    return FALSE;
  LostraveConnection *lorq = db->lorq;
  g_return_val_if_fail (lorq != NULL, FALSE);
  if (mode == 0 && db->guid != NULL && lostrave_is_guid (db->guid) && db->is_in_storage)
    {
      lostrave_set_error (lorq, LOSTRAVE_GENERIC_ERROR, LORQ_ERR_DUPLICATE, "%s", "Object already created.");
      return FALSE;
    }
  if (db->guid == NULL)
    db->guid = guid != NULL ? g_strdup (guid) : lostrave_guid_new (lorq);
  // Declared ahead of the first goto, because C++ forbids a jump into the scope of an initialised
  // variable. Later ones sit in inner blocks for the same reason.
  const gchar *table;
  gboolean ws = lostrave_connection_is_enabled_workspace (lorq);
  guint id = 0;
  if (!lostrave_core_object_is_valid (G_OBJECT (self)))
    goto failed;
  record_ok (lorq);
  table = lostrave_core_class_get_table (klass);
  if (table == NULL)
    {
      g_warning ("Object '%s' has no table or storage defined!", G_OBJECT_TYPE_NAME (self));
      return report (lorq, LORQ_ERR_NOT_EXISTS, NULL);
    }
  // A non-zero result of the tree check is reported as a duplicate, before the quota is touched
  // and before any row is written.
  if (_object_in_tree (G_OBJECT (self)) != 0)
    {
      report (lorq, LORQ_ERR_DUPLICATE, NULL);
      goto failed;
    }
  // Comes after the checks that can refuse the object, since from here on the quota has counted
  // the record and a refused insert has to give it back.
  if (!lostrave_quota_create (self))
    goto failed;
  if (ws)
    {
      // The set is not passed to the insert below, so the workspace values have to be bound before
      // that call runs. It is not released here either.
      GdaSet *set
          = rec->get_statement_insert_params != NULL ? rec->get_statement_insert_params (klass, lorq) : NULL;
      if (set == NULL)
        return reportf (lorq, LORQ_ERR_INTERNAL,
            "Failed to get parameters for prepared INSERT statement (%s).", G_OBJECT_TYPE_NAME (self));
      if (!bind_workspace (lorq, set, current_workspace_id (lorq), self->priv->ws_oid_id,
              "Failed to set workspace id parameter: %s.",
              "Failed to set object's workspace id parameter: %s."))
        return FALSE;
    }
  if (!lostrave_core_query_create_dbobject_record (LOSTRAVE_DBOBJECT (self)))
    {
      // The quota counted the record before it was refused.
      lostrave_quota_remove (self, 0);
      g_clear_pointer (&db->guid, g_free);
      return report (lorq, LORQ_ERR_INTERNAL, NULL);
    }
  {
    // The row id is assigned during the insert, so it has to be read back. It stays 0 if the
    // lookup fails.
    GValue v = G_VALUE_INIT;
    g_value_init (&v, G_TYPE_UINT);
    if (lostrave_core_query_get_object_value (LOSTRAVE_DBOBJECT (self), "id", &v))
      id = g_value_get_uint (&v);
    g_value_unset (&v);
  }
  if (has_id_property (klass))
    {
      if (id == 0)
        {
          g_critical ("Newly created %s object's id is 0! ( object's guid - %s )", G_OBJECT_TYPE_NAME (self),
              db->guid);
          return report (lorq, LORQ_ERR_INTERNAL, NULL);
        }
      set_id_property (G_OBJECT (self), id);
    }
  if (ws)
    {
      self->priv->ws_id = current_workspace_id (lorq);
      // The first copy of an object becomes its own workspace origin. A row inserted with id 42
      // and ws_oid_id 0 gets lostrave_ws_oid_id 42. A copy made later for another workspace
      // arrives with 42 already set, gets its own row id, say 57, and keeps 42, which ties the two
      // rows together.
      if (self->priv->ws_oid_id == 0)
        {
          self->priv->ws_oid_id = id;
          gchar *quoted = gda_sql_identifier_quote (table, lorq->priv->connection, NULL, FALSE, FALSE);
          gchar *sql
              = g_strdup_printf ("UPDATE %s SET %s=%u WHERE id=%u", quoted, "lostrave_ws_oid_id", id, id);
          lostrave_core_query_execute (lorq, sql, FALSE);
          g_free (sql);
          g_free (quoted);
        }
    }
  // Written before the signal, so handlers of action-created run only once the replication record
  // exists.
  if (!write_lokanter (lorq, self, TRUE, LOSTRAVE_OBJECT_ACTION_CREATE))
    return FALSE;
  if (mode == 0 || mode == 3)
    g_signal_emit_by_name (self, "action-created");
  else if (mode == 2)
    g_signal_emit_by_name (self, "action-imported");
  db->is_in_storage = TRUE;
  return TRUE;

// Reached when validation, the tree check or the quota refuses the object, all before any row is
// written. The GUID is dropped, even one set beforehand, so a next attempt takes the guid argument
// or generates a new one.
failed:
  g_clear_pointer (&db->guid, g_free);
  return FALSE;
}

gboolean
lostrave_object_create (LostraveObject *self)
{
  g_return_val_if_fail (self != NULL, FALSE);
  g_signal_emit_by_name (self, "action-create");
  if (!_lostrave_object_create (self, NULL, 0))
    return FALSE;
  // Only the public call announces: the storage steps also run for
  // imports and on the worker threads of background jobs, which must not
  // wait for the main context.
  lostrave_core_dbus_notify (G_OBJECT (self), "create");
  return TRUE;
}

// Writes the current property values to the existing record. FALSE does not imply a filled error:
// some refusals only record a code on the connection, so callers must cope with a NULL error. Mode
// picks the completion signal.
gboolean
_lostrave_object_update (LostraveObject *self, gint mode, GError **error)
{
  g_return_val_if_fail (self != NULL, FALSE);
  std::lock_guard<std::recursive_mutex> lock (update_lock);
  gpointer klass = G_OBJECT_GET_CLASS (self);
  LostraveDBObjectPrivate *db = LOSTRAVE_DBOBJECT (self)->dbpriv;
  LostraveConnection *lorq = db->lorq;
  g_return_val_if_fail (lorq != NULL, FALSE);
  const gchar *name = G_OBJECT_TYPE_NAME (self);
  g_debug ("UPDATE OBJECT WITH WS_OID (%i) ", self->priv->ws_oid_id);
  record_ok (lorq);
  if (db->guid == NULL)
    {
      g_set_error (error, LOSTRAVE_GENERIC_ERROR, LORQ_ERR_INVALID_PROPERTY_VALUE,
          "Can not update '%s'. Object's guid is NULL.", name);
      return reportf (
          lorq, LORQ_ERR_INVALID_PROPERTY_VALUE, "Can not update '%s'. Object's guid is NULL.", name);
    }
  LostraveMetadata *md = metadata_of (self);
  // Taken before validation and the write, because lostrave_quota_update needs the former size
  // once the record has changed.
  guint old_size = metadata_uint (md, "size");
  if (!lostrave_core_object_is_valid (G_OBJECT (self)))
    return FALSE;
  LostraveCoreDBObjectPrivate *rec = ((LostraveDBObjectClass *) klass)->dbpriv;
  // Each failure text is a format with one %s for the class name, used both for the caller's error
  // and for the connection.
  const gchar *failure = NULL;
  if (lostrave_core_class_get_type_attr (klass) == NULL || rec == NULL)
    failure = "This is absolutely critical and internal error. No type metadata attributes for '%s' class.";
  else if (lostrave_core_class_get_table (klass) == NULL)
    failure = "Can not update. No table configured for '%s' class.";
  if (failure != NULL)
    {
      g_set_error (error, LOSTRAVE_GENERIC_ERROR, LORQ_ERR_INTERNAL, failure, name);
      return reportf (lorq, LORQ_ERR_INTERNAL, failure, name);
    }
  if (_object_in_tree (G_OBJECT (self)) != 0)
    return FALSE;
  // Checked with the size now in the metadata and ahead of the statement, so that an object over
  // its quota leaves the record unchanged.
  if (md != NULL && lostrave_quota_size_is_reached (self, (gint) metadata_uint (md, "size")))
    return report (lorq, LORQ_ERR_QUOTA, NULL);
  if (lostrave_connection_is_enabled_workspace (lorq))
    {
      // As in creation, the values must be in the set before the update query is run, since the
      // set is not handed to it.
      GdaSet *set
          = rec->get_statement_update_params != NULL ? rec->get_statement_update_params (klass, lorq) : NULL;
      if (set == NULL)
        return reportf (
            lorq, LORQ_ERR_INTERNAL, "Failed to get parameters for prepared UPDATE statement (%s).", name);
      g_debug ("UPDATE OBJECT, SET PARAM WS_OID (%i) ", self->priv->ws_oid_id);
      if (!bind_workspace (lorq, set, current_workspace_id (lorq), self->priv->ws_oid_id,
              "Failed to set workspace id UPDATE parameter: %s.",
              "Failed to set object's workspace id UPDATE parameter: %s."))
        return FALSE;
    }
  GError *inner = NULL;
  gint rows = lostrave_core_query_update_dbobject_record (LOSTRAVE_DBOBJECT (self), &inner);
  // Zero rows and a negative count are different outcomes. Zero without an inner error becomes
  // LORQ_ERR_NOT_EXISTS, the code save_or_update waits for before creating the record.
  if (rows == 0)
    {
      if (inner != NULL)
        g_propagate_error (error, inner);
      else
        g_set_error (error, LOSTRAVE_GENERIC_ERROR, LORQ_ERR_NOT_EXISTS, "Nothing to update.");
      return FALSE;
    }
  if (rows < 0)
    {
      g_set_error (
          error, LOSTRAVE_GENERIC_ERROR, LORQ_ERR_INTERNAL, "SQL query UPDATE failed: %s", detail (inner));
      g_clear_error (&inner);
      return FALSE;
    }
  g_clear_error (&inner);
  lostrave_quota_update (self, old_size);
  if (!write_lokanter (lorq, self, FALSE, LOSTRAVE_OBJECT_ACTION_UPDATE))
    return FALSE;
  // Indexed by mode: 0 gives action-updated, 1 action-exported, 2 action-imported. The range test
  // keeps other modes silent and the index within the array.
  static const gchar *const done[] = { "action-updated", "action-exported", "action-imported" };
  if (mode >= 0 && mode <= 2)
    g_signal_emit_by_name (self, done[mode]);
  return TRUE;
}

gboolean
lostrave_object_update (LostraveObject *self)
{
  return save_or_update (self, FALSE);
}

gboolean
lostrave_object_save (LostraveObject *self)
{
  return save_or_update (self, TRUE);
}

// Marks the record as deleted and leaves the row in place: the statement is an UPDATE that sets
// the deleted column to 1. With metadata it also writes revisor, time and a raised revision.
gboolean
_lostrave_object_delete (LostraveObject *self, gboolean check_dependents)
{
  g_return_val_if_fail (self != NULL, FALSE);
  std::lock_guard<std::recursive_mutex> lock (delete_lock);
  gpointer klass = G_OBJECT_GET_CLASS (self);
  LostraveDBObjectPrivate *db = LOSTRAVE_DBOBJECT (self)->dbpriv;
  LostraveConnection *lorq = db->lorq;
  g_return_val_if_fail (lorq != NULL, FALSE);
  const gchar *name = G_OBJECT_TYPE_NAME (self);
  record_ok (lorq);
  LostraveMetadata *md = metadata_of (self);
  // Metadata takes precedence; a class without it needs a deleted field of its own, otherwise
  // there is nothing to mark.
  const gchar *deleted = md != NULL ? "metadata_deleted" : lostrave_core_object_get_deleted_field (klass);
  if (deleted == NULL)
    return report (lorq, LORQ_ERR_INVALID_PROPERTY_VALUE,
        "Object has neither metadata nor deleted property installed", FALSE);
  LostraveCoreDBObjectPrivate *rec = ((LostraveDBObjectClass *) klass)->dbpriv;
  GdaStatement *stmt
      = rec != NULL && rec->get_statement_delete != NULL ? rec->get_statement_delete (klass, lorq) : NULL;
  GdaSet *set = stmt != NULL && rec->get_statement_delete_params != NULL
                    ? rec->get_statement_delete_params (klass, lorq)
                    : NULL;
  if (set == NULL)
    return reportf (
        lorq, LORQ_ERR_INTERNAL, "Can not delete %s. Missed delete prepared statement or parameters", name);
  if (db->guid == NULL)
    return reportf (lorq, LORQ_ERR_INVALID_PROPERTY_VALUE, "Can not delete %s. Guid property is NULL.", name);
  // Must precede any binding or revision change, so a refusal leaves the object as it was.
  if (check_dependents && lostrave_object_has_dependents (self))
    return report (lorq, LORQ_ERR_HAS_DEPENDANTS, NULL);

  // No early return from here on. Failures only set failed or ok, so the timestamp and both
  // strings are released in one place near the end.
  GValue now = G_VALUE_INIT;
  lostrave_core_get_current_timestamp_value (&now);
  gchar *revised = lostrave_timestamp_get_string ((LostraveTimestamp *) g_value_get_boxed (&now));
  // MySQL datetime columns refuse a zone suffix; times are kept in UTC.
  if (revised != NULL && lorq->priv->config != NULL
      && lorq->priv->config->priv->db_type_id == LOSTRAVE_DB_TYPE_MYSQL && strlen (revised) > 19)
    revised[19] = '\0';
  // Copied because acting_person returns a borrowed pointer, and the text is needed again after
  // the statement to update the metadata.
  gchar *revisor = g_strdup (acting_person (lorq));
  GError *error = NULL;
  const gchar *failed = NULL;
  gboolean raised = FALSE;
  if (md != NULL)
    {
      if (!set_text_holder (set, "metadata_revisor", revisor, &error))
        failed = "Failed to set revisor DELETE(UPDATE) parameter: %s.";
      else if (!set_text_holder (set, "metadata_revised", revised, &error))
        failed = "Failed to set revised DELETE(UPDATE) parameter: %s.";
      else
        {
          // The revision is raised in memory first because the bound value is read back from the
          // metadata. The raised flag remembers that this must be undone if the statement does not
          // go through.
          lostrave_core_metadata_increase_revision (md);
          raised = TRUE;
          if (!set_uint_holder (set, "metadata_revision", metadata_uint (md, "revision"), &error))
            failed = "Failed to set revision DELETE(UPDATE) parameter: %s.";
        }
    }
  // Each later step runs only while nothing has failed. This keeps the first message and avoids
  // passing an already filled GError to another call.
  if (failed == NULL && !set_uint_holder (set, deleted, 1, &error))
    failed = "Failed to set deleted DELETE(UPDATE) parameter: %s.";
  if (failed == NULL && !set_text_holder (set, "guid", db->guid, &error))
    failed = "Failed to set guid DELETE(UPDATE) parameter: %s.";
  // Limits the mark to the current workspace's row, and only for classes that use workspaces. rec
  // cannot be NULL here, as the set was obtained through it.
  if (failed == NULL && lostrave_connection_is_enabled_workspace (lorq) && rec->uses_workspace
      && !set_uint_holder (set, "lostrave_ws_id", current_workspace_id (lorq), &error))
    failed = "Failed to set workspace ID DELETE(UPDATE) parameter: %s.";
  gboolean ok = failed == NULL;
  if (!ok)
    reportf (lorq, LORQ_ERR_INTERNAL, failed, detail (error));
  else if (gda_connection_statement_execute_non_select (lorq->priv->connection, stmt, set, NULL, &error) < 0)
    {
      reportf (lorq, LORQ_ERR_INTERNAL, "Failed to delete(update) %s. %s", name, detail (error));
      ok = FALSE;
    }
  g_clear_error (&error);
  // Takes back the increase after a failed binding or statement. Revision 4 was raised to 5 for
  // binding, and 5 - 1 puts 4 back, in line with the stored record.
  if (!ok && raised)
    {
      GValue rev = G_VALUE_INIT;
      g_value_init (&rev, G_TYPE_UINT);
      g_value_set_uint (&rev, metadata_uint (md, "revision") - 1);
      lostrave_core_metadata_set_revision (md, &rev);
      g_value_unset (&rev);
    }
  if (ok && !write_lokanter (lorq, self, FALSE, LOSTRAVE_OBJECT_ACTION_DELETE))
    ok = FALSE;
  // The object's own metadata follows only after the record and the replication entry are written,
  // so a failed delete does not leave it marked as deleted in memory.
  if (ok && md != NULL)
    {
      GValue text = G_VALUE_INIT, flag = G_VALUE_INIT;
      g_value_init (&text, G_TYPE_STRING);
      g_value_set_string (&text, revisor);
      lostrave_core_metadata_set_revisor (md, &text);
      lostrave_core_metadata_set_revised (md, &now);
      g_value_init (&flag, G_TYPE_BOOLEAN);
      g_value_set_boolean (&flag, TRUE);
      lostrave_core_metadata_set_deleted (md, &flag);
      g_value_unset (&text);
      g_value_unset (&flag);
    }
  g_value_unset (&now);
  g_free (revised);
  g_free (revisor);
  if (ok)
    {
      // Both notices belong to this step, still under the delete lock, so lostrave_object_delete
      // must not repeat them. Creation differs: there only the public call notifies D-Bus.
      g_signal_emit_by_name (self, "action-deleted");
      lostrave_core_dbus_notify (G_OBJECT (self), "delete");
    }
  return ok;
}

// action-delete is emitted before any check, so handlers also see attempts that are then refused.
gboolean
lostrave_object_delete (LostraveObject *self, gboolean check_dependents)
{
  g_return_val_if_fail (self != NULL, FALSE);
  g_signal_emit_by_name (self, "action-delete");
  return _lostrave_object_delete (self, check_dependents);
}

// Removes the row itself, unlike deletion, which only marks it. It emits no action signals of its
// own; the public purge call adds them.
gboolean
_lostrave_object_purge (LostraveObject *self, gboolean check_dependents)
{
  g_return_val_if_fail (self != NULL, FALSE);
  gpointer klass = G_OBJECT_GET_CLASS (self);
  LostraveDBObjectPrivate *db = LOSTRAVE_DBOBJECT (self)->dbpriv;
  LostraveConnection *lorq = db->lorq;
  g_return_val_if_fail (lorq != NULL, FALSE);
  const gchar *name = G_OBJECT_TYPE_NAME (self);
  record_ok (lorq);
  if (lostrave_core_class_get_type_attr (klass) == NULL)
    {
      g_warning ("No schema attributes for class %s", name);
      return report (lorq, LORQ_ERR_INTERNAL, NULL);
    }
  const gchar *table = lostrave_core_class_get_table (klass);
  if (table == NULL)
    {
      g_warning ("Object '%s' has no table or storage defined!", name);
      return report (lorq, LORQ_ERR_NO_STORAGE, NULL);
    }
  // Recorded without emitting the connection's error signal, like the missing deleted property in
  // the delete step.
  if (db->guid == NULL)
    return report (lorq, LORQ_ERR_INVALID_PROPERTY_VALUE, "Guid property is NULL. ", FALSE);
  if (check_dependents && lostrave_object_has_dependents (self))
    return report (lorq, LORQ_ERR_HAS_DEPENDANTS, NULL);
  // Read while the record still exists; the quota is given this size back only after the row is
  // gone.
  guint size = lostrave_quota_get_object_size (self);
  // The GUID is bound, never spliced; the row goes in every workspace.
  gchar *quoted = gda_sql_identifier_quote (table, lorq->priv->connection, NULL, FALSE, FALSE);
  gchar *sql = g_strdup_printf ("DELETE FROM %s WHERE guid = ##guid::string", quoted);
  gint rows = lostrave_core_query_execute_statement (lorq, sql, FALSE, "guid", db->guid, NULL);
  g_free (sql);
  g_free (quoted);
  // A failed statement and a GUID without a row are both reported as LORQ_ERR_NOT_EXISTS.
  if (rows <= 0)
    return report (lorq, LORQ_ERR_NOT_EXISTS, NULL);
  lostrave_quota_remove (self, size);
  // Lets the same object be created again: mode 0 refuses only objects still marked as stored. The
  // GUID is kept, so a new creation reuses it.
  db->is_in_storage = FALSE;
  return write_lokanter (lorq, self, FALSE, LOSTRAVE_OBJECT_ACTION_PURGE);
}

gboolean
lostrave_object_purge (LostraveObject *self, gboolean check_dependents)
{
  g_return_val_if_fail (self != NULL, FALSE);
  g_signal_emit_by_name (self, "action-purge");
  if (!_lostrave_object_purge (self, check_dependents))
    return FALSE;
  // Handlers of action-purged and D-Bus listeners are told only after the purge step has
  // succeeded, whereas action-purge goes out before it.
  g_signal_emit_by_name (self, "action-purged");
  lostrave_core_dbus_notify (G_OBJECT (self), "purge");
  return TRUE;
}

// Gives a new object a GUID chosen by the caller. It is accepted only once, has to be well formed,
// and may not belong to a live, deleted or purged record of the class. The text is copied.
gboolean
lostrave_object_set_guid (LostraveObject *self, const gchar *guid)
{
  g_return_val_if_fail (self != NULL, FALSE);
  g_return_val_if_fail (guid != NULL, FALSE);
  LostraveDBObjectPrivate *db = LOSTRAVE_DBOBJECT (self)->dbpriv;
  LostraveConnection *lorq = db->lorq;
  g_return_val_if_fail (lorq != NULL, FALSE);
  record_ok (lorq);
  if (db->guid != NULL || !lostrave_is_guid (guid))
    return report (lorq, LORQ_ERR_INVALID_PROPERTY_VALUE, NULL);
  gint state = guid_state (lorq, G_OBJECT_GET_CLASS (self), guid);
  if (state == 1)
    return report (lorq, LORQ_ERR_DUPLICATE, NULL);
  // These two states are themselves error codes, so they can be reported unchanged.
  if (state == LORQ_ERR_OBJECT_DELETED || state == LORQ_ERR_OBJECT_PURGED)
    return report (lorq, state, NULL);
  db->guid = g_strdup (guid);
  return TRUE;
}

// Approval and locking: the approval or lock columns of an object's
// metadata written with a new revision in one statement.  Locks are
// advisory; nothing above refuses a locked object.

namespace {
// The values index the table in steps_of, so the order of the two must stay the same.
enum class Mark {
  APPROVE,
  UNAPPROVE,
  LOCK,
  UNLOCK
};

// What sets one operation apart. The columns are in the order time, person, flag, as change_mark
// pairs them with its values. lock picks the lock state over the approval state, and target is the
// state wanted afterwards.
struct MarkSteps {
  const gchar *start, *end, *columns[3], *wrong_state;
  gboolean lock, target;
};

const MarkSteps &
steps_of (Mark mark)
{
  static const MarkSteps steps[] = {
    { "action-approve", "action-approved",
        { "metadata_approved", "metadata_approver", "metadata_isapproved" }, "Object is already approved",
        FALSE, TRUE },
    { "action-unapprove", "action-unapproved",
        { "metadata_approved", "metadata_approver", "metadata_isapproved" }, "Object is not approved", FALSE,
        FALSE },
    { "action-lock", "action-locked", { "metadata_locked", "metadata_locker", "metadata_islocked" },
        "Object is already locked", TRUE, TRUE },
    { "action-unlock", "action-unlocked", { "metadata_locked", "metadata_locker", "metadata_islocked" },
        "Object is not locked", TRUE, FALSE },
  };
  // Rows are picked by position: Mark::LOCK is 2 and selects the third row, the one starting with
  // action-lock.
  return steps[(int) mark];
}

// The current time as the text the metadata columns take: MySQL datetime
// columns refuse a zone suffix, and times are kept in UTC.
gchar *
column_time (LostraveConnection *lorq, const GValue *now)
{
  gchar *text = lostrave_timestamp_get_string ((LostraveTimestamp *) g_value_get_boxed (now));
  // 19 characters cover YYYY-MM-DD HH:MM:SS. A text of 24 characters ending in +0000 is cut right
  // after the seconds, while one without suffix stays whole. The caller frees the result.
  if (text != NULL && lorq->priv->config != NULL
      && lorq->priv->config->priv->db_type_id == LOSTRAVE_DB_TYPE_MYSQL && strlen (text) > 19)
    text[19] = '\0';
  return text;
}

// The approval (or lock) state, read from the record once and then kept.
gboolean
marked (LostraveObject *self, gboolean lock)
{
  LostraveConnection *lorq = LOSTRAVE_DBOBJECT (self)->dbpriv->lorq;
  g_return_val_if_fail (lorq != NULL, FALSE);
  record_ok (lorq);
  LostraveMetadata *md = metadata_of (self);
  // FALSE here means an error and not an answer; the code on the connection tells the two apart.
  if (md == NULL)
    return report (lorq, LORQ_ERR_NO_METADATA, NULL);
  gboolean state = FALSE;
  // TRUE means that the state is already known, and the database is not asked again.
  if (lostrave_core_metadata_get_state (md, lock, &state))
    return state;
  const gchar *guid = LOSTRAVE_DBOBJECT (self)->dbpriv->guid;
  const gchar *table = lostrave_core_class_get_table (G_OBJECT_GET_CLASS (self));
  if (guid == NULL || table == NULL)
    return FALSE;
  gchar *qt = gda_sql_identifier_quote (table, lorq->priv->connection, NULL, FALSE, FALSE);
  gchar *sql = g_strdup_printf ("SELECT %s FROM %s WHERE guid = ##guid::string",
      lock ? "metadata_islocked" : "metadata_isapproved", qt);
  g_free (qt);
  GValue bound = G_VALUE_INIT;
  g_value_init (&bound, G_TYPE_STRING);
  g_value_set_string (&bound, guid);
  const gchar *names[] = { "guid", NULL };
  const GValue *values[] = { &bound };
  GdaDataModel *model = lostrave_core_query_select_bound (lorq, sql, names, values);
  g_free (sql);
  g_value_unset (&bound);
  // A failed query answers FALSE but is not remembered, so the next call tries again.
  if (model == NULL)
    return FALSE;
  // The value belongs to the model, so it has to be converted before the model is released. A
  // missing or unconvertible value counts as not set.
  const GValue *value = gda_data_model_get_value_at (model, 0, 0, NULL);
  if (value == NULL || !lostrave_core_metadata_convert_boolean (value, &state))
    state = FALSE;
  g_object_unref (model);
  // Kept for later calls; change_mark overwrites it after a successful change.
  lostrave_core_metadata_set_state (md, lock, state);
  return state;
}

// Runs all four operations from the table row of the mark. The start signal goes out before the
// checks, then the state is compared, the columns are written in a single statement, and the
// metadata in memory follows.
gboolean
change_mark (LostraveObject *self, Mark mark)
{
  g_return_val_if_fail (self != NULL, FALSE);
  LostraveConnection *lorq = LOSTRAVE_DBOBJECT (self)->dbpriv->lorq;
  g_return_val_if_fail (lorq != NULL, FALSE);
  const MarkSteps &how = steps_of (mark);
  g_signal_emit_by_name (self, how.start);
  record_ok (lorq);
  LostraveMetadata *md = metadata_of (self);
  if (md == NULL)
    return report (lorq, LORQ_ERR_NO_METADATA, NULL);
  LostraveUser *user = lostrave_connection_get_user (lorq);
  if (user == NULL)
    return report (lorq, LORQ_ERR_ACCESS_DENIED, NULL);
  GObject *person = lostrave_user_get_person (user);
  // Approval needs a person to name as approver. Locking does without one, and the locker is then
  // stored as an empty string.
  if (!how.lock && person == NULL)
    return report (lorq, LORQ_ERR_INTERNAL, NULL);
  // Refuses a change that would change nothing: approving has target TRUE, so an object already
  // approved stops here. Only a repeated lock also records an error; the other three just log a
  // warning.
  if (marked (self, how.lock) == how.target)
    {
      g_warning ("%s", how.wrong_state);
      if (mark == Mark::LOCK)
        report (lorq, LORQ_ERR_OBJECT_IS_LOCKED, NULL);
      return FALSE;
    }
  GValue now = G_VALUE_INIT, when = G_VALUE_INIT, who = G_VALUE_INIT, flag = G_VALUE_INIT,
         revision = G_VALUE_INIT;
  lostrave_core_get_current_timestamp_value (&now);
  g_value_init (&when, G_TYPE_STRING);
  // The value takes over the allocated text, so unsetting it below frees it too.
  g_value_take_string (&when, column_time (lorq, &now));
  g_value_init (&who, G_TYPE_STRING);
  g_value_set_string (&who, acting_person (lorq));
  g_value_init (&flag, G_TYPE_BOOLEAN);
  g_value_set_boolean (&flag, how.target);
  g_value_init (&revision, G_TYPE_UINT);
  // Computed without touching the metadata: at revision 7 the statement writes 8, and the object
  // moves to 8 only if that succeeds. Unlike deletion, there is nothing to roll back.
  g_value_set_uint (&revision, metadata_uint (md, "revision") + 1);
  // The list is made of column and value pairs and needs the closing NULL. One statement keeps
  // time, person, flag and revision in step with each other.
  gboolean ok = lostrave_core_query_update_object_fields (LOSTRAVE_DBOBJECT (self), how.columns[0], &when,
      how.columns[1], &who, how.columns[2], &flag, "metadata_revisor", &who, "metadata_revised", &when,
      "metadata_revision", &revision, NULL);
  if (ok)
    {
      lostrave_core_metadata_set_state (md, how.lock, how.target);
      if (how.lock)
        {
          // The metadata takes the timestamp value itself, while the columns were given its text
          // form.
          lostrave_core_metadata_set_locked (md, &now);
          lostrave_core_metadata_set_locker (md, &who);
        }
      else
        {
          lostrave_core_metadata_set_approved (md, &now);
          lostrave_core_metadata_set_approver (md, &who);
        }
      lostrave_core_metadata_set_revisor (md, &who);
      lostrave_core_metadata_set_revised (md, &now);
      lostrave_core_metadata_set_revision (md, &revision);
    }
  for (GValue *v : { &now, &when, &who, &flag, &revision })
    g_value_unset (v);
  g_signal_emit_by_name (self, how.end);
  return ok;
}
} // namespace

// Fails if the user has no person object or the object is already approved.
gboolean
lostrave_object_approve (LostraveObject *self)
{
  return change_mark (self, Mark::APPROVE);
}

gboolean
lostrave_object_unapprove (LostraveObject *self)
{
  return change_mark (self, Mark::UNAPPROVE);
}

// Also FALSE for an object without metadata; LORQ_ERR_NO_METADATA on the connection marks that
// case.
gboolean
lostrave_object_is_approved (LostraveObject *self)
{
  g_return_val_if_fail (self != NULL, FALSE);
  return marked (self, FALSE);
}

// A second lock fails with LORQ_ERR_OBJECT_IS_LOCKED, whoever holds the first one.
gboolean
lostrave_object_lock (LostraveObject *self)
{
  return change_mark (self, Mark::LOCK);
}

// The locker is not compared with the current user, so any logged-in user can unlock. The lock
// columns then hold the time and person of the unlocking.
gboolean
lostrave_object_unlock (LostraveObject *self)
{
  return change_mark (self, Mark::UNLOCK);
}

// May answer from the state kept in the metadata, so a lock set elsewhere after the first reading
// is not noticed through this object.
gboolean
lostrave_object_is_locked (LostraveObject *self)
{
  g_return_val_if_fail (self != NULL, FALSE);
  return marked (self, TRUE);
}
