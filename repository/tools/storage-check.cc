// Prepares a repository database from a user configuration: the base
// storage, the storage of every class, and, when the configuration asks
// for it, a create, parameter, update, fetch and delete run on one object
// of each class.
#include <xevostra/lostrave.h>

#include <initializer_list>

namespace {
const gchar DOMAIN[] = "Schema";

#define progress(...) g_log (DOMAIN, G_LOG_LEVEL_MESSAGE, __VA_ARGS__)
#define failure(...) g_log (DOMAIN, G_LOG_LEVEL_WARNING, __VA_ARGS__)

// An error-level line that ends the run without aborting the process:
// written by the repository's handler, since GLib's own aborts on errors.
int
fail_at_start (const gchar *message)
{
  lostrave_error_default_log (DOMAIN, G_LOG_LEVEL_ERROR, message, NULL);
  return 2;
}

void
test_object (LostraveConnection *lorq, LostraveObject *object, const gchar *classname)
{
  if (!lostrave_object_create (object))
    {
      failure ("Failed to create object %s", classname);
      return;
    }
  progress ("Object '%s' create : OK", classname);
  const gchar *domain = "__lostrave_test_domain", *name = "__lostrave_test_name";
  GValue v = G_VALUE_INIT;
  g_value_init (&v, G_TYPE_STRING);
  g_value_set_string (&v, "__lostrave_test_value");
  if (!lostrave_object_set_parameter (object, domain, name, &v))
    failure ("Failed to create test parameter for %s", classname);
  if (lostrave_object_get_parameter (object, domain, name) == NULL)
    failure ("Failed to get test parameter for %s", classname);
  g_value_set_string (&v, "");
  if (!lostrave_object_set_parameter (object, domain, name, &v))
    failure ("Failed to delete test parameter for %s", classname);
  g_value_unset (&v);

  if (lostrave_object_update (object))
    progress ("Object '%s' update : OK", classname);
  else
    failure ("Failed to update object %s", classname);

  gchar *guid = NULL;
  g_object_get (object, "guid", &guid, NULL);
  GValue by_guid = G_VALUE_INIT;
  g_value_init (&by_guid, G_TYPE_STRING);
  g_value_set_string (&by_guid, guid);
  LostraveObject *fetched = lostrave_object_new (lorq, classname, &by_guid);
  g_value_unset (&by_guid);
  if (fetched != NULL)
    {
      g_object_unref (fetched);
      progress ("Object '%s' get : OK", classname);
    }
  else
    failure ("Failed to get %s by %s", classname, guid != NULL ? guid : "");
  g_free (guid);

  if (lostrave_object_delete (object, TRUE))
    progress ("Object '%s' delete : OK", classname);
  else
    failure ("Failed to delete '%s'", classname);
}
} // namespace

int
main (int argc, char **argv)
{
  if (argc != 2)
    return fail_at_start ("You must pass configuration filename as argument!");
  lostrave_init ();
  LostraveConnection *lorq = lostrave_connection_new ();
  if (lorq == NULL)
    return fail_at_start ("Can not initialize lostrave connection");
  g_log_set_always_fatal ((GLogLevelFlags) (G_LOG_LEVEL_ERROR | G_LOG_FLAG_FATAL));
  lostrave_connection_set_loglevel (lorq, "warning", lostrave_error_default_log);
  for (const gchar *domain : { DOMAIN, "lostrave-core", "lostrave-core-type" })
    g_log_set_handler (domain, (GLogLevelFlags) (G_LOG_LEVEL_MASK | G_LOG_FLAG_FATAL | G_LOG_FLAG_RECURSION),
        lostrave_error_default_log, lorq);
  progress ("Using '%s' configuration file", argv[1]);

  LostraveConfig *config = lostrave_config_new ();
  GError *error = NULL;
  if (!lostrave_config_read_file (config, argv[1], TRUE, &error))
    {
      failure ("Can not read configuration from given name. %s",
          error != NULL && error->message != NULL ? error->message : "Unknown reason");
      g_clear_error (&error);
      g_object_unref (config);
      g_object_unref (lorq);
      return 1;
    }
  if (!lostrave_connection_open_config (lorq, config))
    {
      failure ("Can not open the connection. %s", lostrave_connection_get_error_string (lorq));
      g_object_unref (config);
      g_object_unref (lorq);
      return 1;
    }

  guint n = 0;
  GType *classes = g_type_children (LOSTRAVE_TYPE_OBJECT, &n);
  gboolean create = lostrave_config_get_table_create (config);
  gboolean update = lostrave_config_get_table_update (config);
  gboolean testunit = lostrave_config_get_testunit (config);
  if (create)
    {
      lostrave_storage_create_base_storage (lorq);
      // Every object's test sets a parameter: their class's storage comes
      // first, although that class is not tested itself.
      lostrave_storage_create (lorq, "lostrave_parameter");
    }
  for (guint i = 0; i < n; i++)
    {
      const gchar *classname = g_type_name (classes[i]);
      if (g_str_equal (classname, "lostrave_parameter"))
        {
          LostraveObject *ignored = lostrave_object_new (lorq, classname, NULL);
          if (ignored != NULL)
            g_object_unref (ignored);
          progress ("lostrave_parameter ignored");
          continue;
        }
      progress ("Type %s", classname);
      LostraveObject *object = lostrave_object_new (lorq, classname, NULL);
      if (create)
        lostrave_storage_create (lorq, classname);
      if (update)
        lostrave_storage_update (lorq, classname);
      if (testunit && object != NULL)
        {
          if (g_str_equal (classname, "lostrave_attachment"))
            progress ("lostrave_attachment ignored");
          else
            test_object (lorq, object, classname);
        }
      if (object != NULL)
        g_object_unref (object);
    }
  g_free (classes);
  g_object_unref (config);
  g_object_unref (lorq);
  lostrave_close ();
  return 0;
}
