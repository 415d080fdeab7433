/* The content repository starts and stops; a class's storage and schema
   attributes, the group constraints, the builder's private state, the XML
   helpers (on a document the program reads with libxml2, whose nodes they
   take) and the workspace paths are part of its interface; a subclass of
   its user replaces one slot and keeps the library's defaults, through
   their exported names, for the others.  */
#include <string.h>
#include <glib/gstdio.h>
#include <libxml/parser.h>
#include <xevostra/lostrave.h>
#include <xevostra/lostrave_dbobject.h>
#include <xevostra/lostrave_query_builder.h>
#include <xevostra/lostrave_schema.h>
#include <xevostra/lostrave_storage.h>
#include <xevostra/lostrave_user.h>
#include <xevostra/lostrave_view.h>
#include <xevostra/lostrave_workspace.h>

typedef struct {
  LostraveUser parent;
} AuditedUser;
typedef struct {
  LostraveUserClass parent;
} AuditedUserClass;

static guint creations;

/* The one slot replaced: a creation is counted, then made by the
   library's default. */
static gboolean
audited_create (LostraveUser *self)
{
  creations++;
  return __lostrave_user_create (self);
}

static void
audited_class_init (gpointer klass, gpointer data)
{
  (void) data;
  LostraveUserClass *uc = klass;
  uc->create = audited_create;
  uc->get_person = __lostrave_user_get_person;
  uc->login = __lostrave_user_login;
  uc->logout = __lostrave_user_logout;
  uc->get = __lostrave_user_get;
  uc->query = __lostrave_user_query;
  uc->update = __lostrave_user_update;
  uc->remove = __lostrave_user_delete;
  uc->is_user = __lostrave_user_is_user;
  uc->is_admin = __lostrave_user_is_admin;
}

static GType
audited_user_get_type (void)
{
  static GType type;
  if (type == 0)
    {
      const GTypeInfo info = { sizeof (AuditedUserClass), NULL, NULL, audited_class_init, NULL, NULL,
        sizeof (AuditedUser), 0, NULL, NULL };
      type = g_type_register_static (LOSTRAVE_TYPE_USER, "AuditedUser", &info, 0);
    }
  return type;
}

/* Users of that subclass created, found, changed, logged in and out and
   deleted in an SQLite database in DIR. */
static int
users_with_one_slot_replaced (const gchar *dir)
{
  LostraveConfig *config = lostrave_config_new ();
  lostrave_config_set_database_type (config, "SQLite");
  lostrave_config_set_database_name (config, "users");
  g_object_set (config, "dbdir", dir, NULL);
  LostraveConnection *lorq = lostrave_connection_new ();
  int ok = lostrave_connection_open_config (lorq, config) && lostrave_storage_create_base_storage (lorq)
           && lostrave_storage_create (lorq, "LostraveUser");

  LostraveUser *user = g_object_new (audited_user_get_type (), "connection", lorq, "login", "ada", "password",
      "lovelace", "authtype", "Plaintext", "usertype", 2, NULL);
  ok = ok && lostrave_user_create (user) && creations == 1;
  /* The defaults, called directly, and the public calls that dispatch to them. */
  ok = ok && __lostrave_user_is_admin (user) && !__lostrave_user_is_user (user)
       && lostrave_user_is_admin (user);
  ok = ok && __lostrave_user_get_person (user) == NULL;
  ok = ok && __lostrave_user_login (user) && lostrave_connection_get_user (lorq) == user;
  ok = ok && __lostrave_user_logout (user) && lostrave_connection_get_user (lorq) == NULL;

  LostraveUserParameter params[2] = { { "login", G_VALUE_INIT }, { "authtype", G_VALUE_INIT } };
  g_value_init (&params[0].value, G_TYPE_STRING);
  g_value_set_string (&params[0].value, "ada");
  g_value_init (&params[1].value, G_TYPE_STRING);
  g_value_set_string (&params[1].value, "Plaintext");
  LostraveUser *found = __lostrave_user_get (lorq, 2, params);
  ok = ok && found != NULL;
  guint n = 0;
  LostraveUser **all = __lostrave_user_query (lorq, 1, params, &n);
  ok = ok && all != NULL && n == 1;
  for (guint i = 0; all != NULL && all[i] != NULL; i++)
    g_object_unref (all[i]);
  g_free (all);

  if (found != NULL)
    {
      g_object_set (found, "usertype", 1, NULL);
      ok = ok && __lostrave_user_update (found) && __lostrave_user_is_user (found);
      ok = ok && __lostrave_user_delete (found);
      g_object_unref (found);
    }
  ok = ok && __lostrave_user_get (lorq, 2, params) == NULL;
  g_value_unset (&params[0].value);
  g_value_unset (&params[1].value);

  g_object_unref (user);
  g_object_unref (lorq);
  g_object_unref (config);
  return ok;
}

int
main (void)
{
  const gchar *(*attributes[]) (gpointer, const gchar *) = { lostrave_core_class_get_property_table,
    lostrave_core_class_get_property_colname, lostrave_core_class_get_property_tablefield };
  const gchar *(*tables[]) (gpointer) = { lostrave_core_class_get_table, lostrave_core_class_get_tables };
  void *interface[] = { (void *) lostrave_schema_lookup_type, (void *) lostrave_schema_lookup_type_member,
    (void *) lostrave_type_register, (void *) lostrave_type_register_abstract,
    (void *) lostrave_core_class_get_type_attr, (void *) lostrave_core_class_get_property_attr,
    (void *) lostrave_query_builder_free, (void *) lostrave_query_builder_private_new,
    (void *) lostrave_group_constraint_add_constraint, (void *) lostrave_core_xml_get_node_by_name,
    (void *) lostrave_core_xml_get_attribute_content,
    (void *) lostrave_core_xml_get_child_attribute_content_by_name, (void *) _lostrave_workspace_get_path,
    (void *) _lostrave_workspace_get_by_path, (void *) _lostrave_workspace_context_get_path };
  if (!attributes[0] || !tables[0] || !interface[0])
    return 1;
  lostrave_init ();
  /* A group joins constraints by OR or AND only. */
  LostraveGroupConstraint *group = lostrave_group_constraint_new ("AND");
  if (group == NULL || !G_TYPE_CHECK_INSTANCE_TYPE (group, lostrave_group_constraint_get_type ()))
    return 1;
  g_object_unref (group);
  const char *view = "<view><a/><b table=\"t\"><c name=\"x\"/></b></view>";
  xmlDoc *doc = xmlReadMemory (view, (int) strlen (view), NULL, NULL, 0);
  xmlNode *b
      = doc != NULL ? lostrave_core_xml_get_node_by_name (xmlDocGetRootElement (doc)->children, "b") : NULL;
  gchar *child = b != NULL ? lostrave_core_xml_get_child_attribute_content_by_name (b, "c", "name") : NULL;
  int xml_ok = b != NULL && g_strcmp0 (child, "x") == 0;
  g_free (child);
  xmlFreeDoc (doc);
  if (!xml_ok)
    return 1;
  const gchar *allowed[] = { "yes", "no", NULL };
  if (!lostrave_core_xml_attribute_is_allowed (allowed, "no")
      || lostrave_core_xml_attribute_is_allowed (allowed, "maybe"))
    return 1;
  gchar *dir = g_dir_make_tmp ("xevostra-users-XXXXXX", NULL);
  int users = users_with_one_slot_replaced (dir);
  gchar *db = g_build_filename (dir, "users.db", NULL);
  g_remove (db);
  g_rmdir (dir);
  g_free (db);
  g_free (dir);
  lostrave_close ();
  return users ? 0 : 1;
}
