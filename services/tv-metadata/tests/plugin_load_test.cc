/* Loading the plug-in into a registry under different configurations.  Each
 * case runs in a child process of its own: grilo's registry and the user's
 * data folder are set once per process. */
#include "service_peer.h"

#include <gtest/gtest.h>

#include <glib/gstdio.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

/* The child's verdict: 0 when every check held. */
int failures = 0;

void
check (bool condition, const char *what)
{
  if (!condition)
    {
      fprintf (stderr, "check failed: %s\n", what);
      failures++;
    }
}

/* Sets up a private data folder (or a plain file where the folder should
   be), captures the log and starts grilo; then runs BODY and exits with the
   verdict. */
void
run_child (bool data_home_is_a_file, const std::function<void (GrlRegistry *)> &body)
{
  gchar *home = g_dir_make_tmp ("xexaber-load-XXXXXX", nullptr);
  gchar *data = g_build_filename (home, "data", nullptr);
  if (data_home_is_a_file)
    g_file_set_contents (data, "not a folder", -1, nullptr);
  g_setenv ("XDG_DATA_HOME", data, TRUE);
  /* Every level of the plug-in's log domain, from its creation on. */
  g_setenv ("GRL_DEBUG", "thetvdb:*", TRUE);
  log_capture_install ();
  grl_init (nullptr, nullptr);
  body (grl_registry_get_default ());
  check (log_criticals () == 0, "no critical messages");
  gchar *command = g_strdup_printf ("rm -rf '%s'", home);
  (void) !system (command);
  g_free (command);
  exit (failures == 0 ? 0 : 1);
}

void
add_config (GrlRegistry *registry, const char *api_key)
{
  GrlConfig *config = grl_config_new ("xexaber", nullptr);
  if (api_key)
    grl_config_set_api_key (config, api_key);
  grl_registry_add_config (registry, config, nullptr);
}

/* Loads the plug-in and tries to activate it; TRUE when activated. */
gboolean
load_and_activate (GrlRegistry *registry)
{
  GError *error = nullptr;
  check (grl_registry_load_plugin (registry, XEXABER_PLUGIN, &error), "the plug-in loads");
  g_clear_error (&error);
  gboolean active = grl_registry_activate_plugin_by_id (registry, "xexaber", &error);
  g_clear_error (&error);
  return active;
}

TEST (PluginLoad, WithoutAnApiKeyThePluginDeclines)
{
  struct {
    const char *what;
    bool configured;
  } cases[] = { { "no configuration", false }, { "a configuration without a key", true } };
  for (const auto &c : cases)
    EXPECT_EXIT (run_child (false,
                     [&] (GrlRegistry *registry) {
                       if (c.configured)
                         add_config (registry, nullptr);
                       check (!load_and_activate (registry), "activation fails");
                       check (grl_registry_lookup_source (registry, "xexaber") == nullptr, "no source");
                       check (log_contains ("Cannot load plugin: missing API Key"), "the reason is logged");
                     }),
        ::testing::ExitedWithCode (0), "")
        << c.what;
}

TEST (PluginLoad, AnUnusableCacheFolderLeavesNoSource)
{
  EXPECT_EXIT (run_child (true,
                   [] (GrlRegistry *registry) {
                     add_config (registry, "key");
                     check (!load_and_activate (registry), "activation fails");
                     check (grl_registry_lookup_source (registry, "xexaber") == nullptr, "no source");
                     check (log_contains ("Could not open database"), "the reason is logged");
                   }),
      ::testing::ExitedWithCode (0), "");
}

TEST (PluginLoad, LoadsFromItsFolderAndUnloadsCleanly)
{
  EXPECT_EXIT (
      run_child (false,
          [] (GrlRegistry *registry) {
            add_config (registry, "key");
            GError *error = nullptr;
            check (grl_registry_load_plugin_directory (registry, XEXABER_PLUGIN_DIR, &error),
                "the folder loads");
            g_clear_error (&error);
            check (grl_registry_activate_plugin_by_id (registry, "xexaber", &error), "activated");
            g_clear_error (&error);
            GrlPlugin *plugin = grl_registry_lookup_plugin (registry, "xexaber");
            check (plugin && g_str_equal (grl_plugin_get_id (plugin), "xexaber"), "the plug-in's id");
            check (grl_registry_lookup_source (registry, "xexaber") != nullptr, "the source");
            gchar *db = g_build_filename (g_get_user_data_dir (), "morvantel", "xexaber.db", nullptr);
            check (g_file_test (db, G_FILE_TEST_IS_REGULAR), "the cache database");
            g_free (db);
            check (grl_registry_unload_plugin (registry, "xexaber", &error), "unloaded");
            g_clear_error (&error);
            check (grl_registry_lookup_source (registry, "xexaber") == nullptr, "the source is gone");
            /* The cache's migration may still hold the source. */
            check (iterate_until ([] { return log_contains ("xexaber_source_finalize"); }),
                "the source was finalised");
          }),
      ::testing::ExitedWithCode (0), "");
}

} // namespace
