/* Usage: grilo-plugin-loader PLUGIN_DIR SOURCE_ID...
 * Loads every grilo plug-in of PLUGIN_DIR into a registry, each configured
 * with an API key, and checks that each named source is registered. */
#include <grilo.h>
#include <stdio.h>

int
main (int argc, char **argv)
{
  if (argc < 3)
    {
      fprintf (stderr, "usage: %s PLUGIN_DIR SOURCE_ID...\n", argv[0]);
      return 2;
    }
  grl_init (NULL, NULL);
  GrlRegistry *registry = grl_registry_get_default ();
  for (int i = 2; i < argc; i++)
    {
      GrlConfig *config = grl_config_new (argv[i], NULL);
      grl_config_set_api_key (config, "install-check");
      grl_registry_add_config (registry, config, NULL);
    }
  GError *error = NULL;
  if (!grl_registry_load_plugin_directory (registry, argv[1], &error))
    {
      fprintf (stderr, "loading %s: %s\n", argv[1], error ? error->message : "failed");
      return 1;
    }
  int failed = 0;
  for (int i = 2; i < argc; i++)
    {
      if (!grl_registry_activate_plugin_by_id (registry, argv[i], &error))
        {
          fprintf (stderr, "activating %s: %s\n", argv[i], error ? error->message : "failed");
          g_clear_error (&error);
          failed = 1;
        }
      else if (!grl_registry_lookup_source (registry, argv[i]))
        {
          fprintf (stderr, "%s registered no source\n", argv[i]);
          failed = 1;
        }
    }
  return failed;
}
