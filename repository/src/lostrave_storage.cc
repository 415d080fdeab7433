// Storage of classes by name and the base storage of a new repository.
#include "lostrave_private.h"

#include <xevostra/lostrave_replicator.h>
#include <xevostra/lostrave_storage.h>

#include "lostrave_core_dbobject.h"
#include "lostrave_core_metadata.h"
#include "lostrave_core_query.h"

namespace {
const gchar ADMIN_USER_GUID[] = "f4edf43cc32a11deb15c11e64583ae10ae10";
const gchar ADMIN_PERSON_GUID[] = "f6b665f1984503790ed91f39b11b5392";
const gchar ADMIN_PERSON_CREATED[] = "1999-05-18 14:40:01";

enum class Operation {
  CREATE,
  UPDATE,
  EXISTS,
  DELETE
};

gboolean
run_storage (LostraveConnection *lorq, const gchar *classname, Operation operation)
{
  if (lorq == NULL)
    {
      g_warning ("Expected connection, NULL given");
      return FALSE;
    }
  if (classname == NULL)
    {
      g_warning ("Expected class name, NULL given");
      return FALSE;
    }
  GType type = g_type_from_name (classname);
  gpointer klass = type != 0 ? g_type_class_peek (type) : NULL;
  if (klass == NULL || !g_type_is_a (type, LOSTRAVE_TYPE_DBOBJECT))
    {
      g_warning ("Expected DBObject derived instance. '%s' given", classname);
      return FALSE;
    }
  LostraveCoreDBObjectPrivate *storage = ((LostraveDBObjectClass *) klass)->dbpriv;
  if (storage == NULL)
    return FALSE;
  LostraveStorageFunc func = NULL;
  switch (operation)
    {
    case Operation::CREATE:
      func = storage->create_storage;
      break;
    case Operation::UPDATE:
      func = storage->update_storage;
      break;
    case Operation::EXISTS:
      func = storage->storage_exists;
      break;
    case Operation::DELETE:
      func = storage->delete_storage;
      break;
    }
  return func != NULL && func (lorq, klass);
}

// The administrator user, inserted when its GUID is not there yet; its
// password is kept as a digest, as every user's.
void
ensure_admin_user (LostraveConnection *lorq)
{
  gchar *select = g_strdup_printf ("SELECT id from lostrave_user where guid = '%s'", ADMIN_USER_GUID);
  GdaDataModel *found = lostrave_core_query_get_model (lorq, select);
  g_free (select);
  gboolean present = found != NULL && gda_data_model_get_n_rows (found) > 0;
  g_clear_object (&found);
  if (present)
    return;
  const gchar *password = lorq->priv->config != NULL ? lorq->priv->config->lostravepassword : NULL;
  gchar *digest = lostrave_core_user_hash_password (password != NULL ? password : "");
  gchar *auth_id = g_strdup_printf ("%d", lostrave_core_auth_type_id_from_name (lorq, "Plaintext"));
  lostrave_core_query_execute_statement (lorq,
      "INSERT INTO lostrave_user (login, password, user_type, auth_type, auth_type_id, guid, person_guid, "
      "active) "
      "VALUES (##login::string, ##password::string, ##usertype::gint, ##authtype::string, "
      "##authtypeid::gint, "
      "##guid::string, ##person::string, ##active::gboolean)",
      FALSE, "login", "admin", "password", digest, "usertype", "2", "authtype", "Plaintext", "authtypeid",
      auth_id, "guid", ADMIN_USER_GUID, "person", ADMIN_PERSON_GUID, "active", "TRUE", NULL);
  memset (digest, 0, strlen (digest));
  g_free (digest);
  g_free (auth_id);
}

// The administrator's person, stored under its fixed GUID.
void
ensure_admin_person (LostraveConnection *lorq)
{
  GdaDataModel *found = lostrave_core_query_get_model (
      lorq, "SELECT lastname, firstname FROM person WHERE guid='f6b665f1984503790ed91f39b11b5392'");
  gboolean present = found != NULL && gda_data_model_get_n_rows (found) > 0;
  g_clear_object (&found);
  if (present)
    return;
  LostraveObject *person = lostrave_object_new (lorq, "lostrave_person", NULL);
  if (person == NULL)
    return;
  LostraveDBObjectPrivate *db = LOSTRAVE_DBOBJECT (person)->dbpriv;
  g_free (db->guid);
  db->guid = g_strdup (ADMIN_PERSON_GUID);
  g_object_set (person, "lastname", "Administrator", "firstname", "Lostrave", NULL);
  if (db->metadata != NULL && LOSTRAVE_IS_METADATA (db->metadata))
    {
      GValue creator = G_VALUE_INIT;
      g_value_init (&creator, G_TYPE_STRING);
      g_value_set_string (&creator, ADMIN_PERSON_GUID);
      lostrave_core_metadata_set_creator (LOSTRAVE_METADATA (db->metadata), &creator);
      g_value_unset (&creator);
      GValue *created = lostrave_timestamp_new_value_from_iso8601 (ADMIN_PERSON_CREATED);
      if (created != NULL)
        {
          lostrave_core_metadata_set_created (LOSTRAVE_METADATA (db->metadata), created);
          g_value_unset (created);
          g_free (created);
        }
    }
  lostrave_replicator_import_object (LOSTRAVE_DBOBJECT (person), TRUE);
  g_object_unref (person);
}
} // namespace

GType
lostrave_storage_get_type (void)
{
  static gsize type_id = 0;
  if (g_once_init_enter (&type_id))
    {
      const GTypeInfo info = { sizeof (LostraveStorageClass), NULL, NULL, NULL, NULL, NULL,
        sizeof (LostraveStorage), 0, NULL, NULL };
      GType t = g_type_register_static (G_TYPE_OBJECT, "LostraveStorage", &info, (GTypeFlags) 0);
      g_once_init_leave (&type_id, t);
    }
  return type_id;
}

gboolean
lostrave_storage_create (LostraveConnection *lorq, const gchar *classname)
{
  return run_storage (lorq, classname, Operation::CREATE);
}

gboolean
lostrave_storage_update (LostraveConnection *lorq, const gchar *classname)
{
  return run_storage (lorq, classname, Operation::UPDATE);
}

gboolean
lostrave_storage_exists (LostraveConnection *lorq, const gchar *classname)
{
  return run_storage (lorq, classname, Operation::EXISTS);
}

gboolean
lostrave_storage_delete (LostraveConnection *lorq, const gchar *classname)
{
  return run_storage (lorq, classname, Operation::DELETE);
}

gboolean
lostrave_storage_create_base_storage (LostraveConnection *lorq)
{
  if (lorq == NULL || lorq->priv->connection == NULL)
    {
      g_warning ("Can not create base storage without an opened connection");
      return FALSE;
    }
  // The classes must exist before their storage can be made.
  g_type_class_unref (g_type_class_ref (LOSTRAVE_TYPE_LOKANTER));
  g_type_class_unref (g_type_class_ref (LOSTRAVE_TYPE_USER));
  g_type_class_unref (g_type_class_ref (LOSTRAVE_TYPE_WORKSPACE));
  if (!lostrave_storage_create (lorq, "LostraveLokanter"))
    return FALSE;
  lostrave_storage_create (lorq, g_type_name (LOSTRAVE_TYPE_USER));
  ensure_admin_user (lorq);
  lostrave_storage_create (lorq, "lostrave_quota");
  lostrave_storage_create (lorq, "lostrave_person");
  ensure_admin_person (lorq);
  lostrave_storage_create (lorq, "LostraveWorkspace");
  return TRUE;
}
