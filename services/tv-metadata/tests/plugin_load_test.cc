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

// Notes a failure and goes on, so one child run can report several broken expectations on stderr.
// The count has no effect until run_child () turns it into the exit status, which is what the
// parent test sees.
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
  // GLib replaces the X's and creates a unique folder, so children don't share a cache.
  gchar *home = g_dir_make_tmp ("xexaber-load-XXXXXX", nullptr);
  // This only builds the path. Unless the file case below writes to it, nothing exists there yet
  // when the plug-in starts.
  gchar *data = g_build_filename (home, "data", nullptr);
  if (data_home_is_a_file)
    g_file_set_contents (data, "not a folder", -1, nullptr);
  // Must come before anything asks GLib for the user's data folder, because GLib works that path
  // out once and keeps it.
  g_setenv ("XDG_DATA_HOME", data, TRUE);
  /* Every level of the plug-in's log domain, from its creation on. */
  g_setenv ("GRL_DEBUG", "thetvdb:*", TRUE);
  // The recorder goes in before grl_init (), so that messages from start-up and from loading the
  // plug-in are captured too.
  logs ();
  grl_init (nullptr, nullptr);
  body (grl_registry_get_default ());
  // Placed after BODY so that criticals from loading, use and unloading all count, even when BODY
  // returns early.
  check (log_criticals () == 0, "no critical messages");
  // The folder has to go now, since exit () below does not return.
  gchar *command = g_strdup_printf ("rm -rf '%s'", home);
  (void) !system (command);
  g_free (command);
  // The count is folded into 0 or 1 because an exit status keeps just its low eight bits: 256
  // failures passed on as they are would read as success.
  exit (failures == 0 ? 0 : 1);
}

// A null API_KEY still registers a configuration, one without a key, which is a different case
// from registering none. Call it before the plug-in is activated.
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
  // One GError variable serves both calls, so it is cleared in between: GLib expects it to be null
  // when a call starts. A refused activation is returned rather than recorded as a failure,
  // because some tests expect it.
  GError *error = nullptr;
  check (grl_registry_load_plugin (registry, XEXABER_PLUGIN, &error), "the plug-in loads");
  g_clear_error (&error);
  gboolean active = grl_registry_activate_plugin_by_id (registry, "xexaber", &error);
  g_clear_error (&error);
  return active;
}

// A key can be absent in two ways: no configuration at all, or one whose key was never set. In
// both the module itself loads, activation is refused, no source appears and the log gives the
// reason.
TEST (PluginLoad, WithoutAnApiKeyThePluginDeclines)
{
  struct {
    const char *what;
    bool configured;
  } cases[] = { { "no configuration", false }, { "a configuration without a key", true } };
  // EXPECT_EXIT starts a new child for each turn of the loop, so the configuration added in one
  // case cannot leak into the next.
  for (const auto &c : cases)
    EXPECT_EXIT (run_child (false,
                     [&] (GrlRegistry *registry) {
                       if (c.configured)
                         add_config (registry, nullptr);
                       check (!load_and_activate (registry), "activation fails");
                       check (grl_registry_lookup_source (registry, "xexaber") == nullptr, "no source");
                       check (logs ().has ("Cannot load plugin: missing API Key"), "the reason is logged");
                     }),
        ::testing::ExitedWithCode (0), "")
        << c.what;
}

// The data folder's path is taken by a plain file, so no database can be created beneath it. A key
// is configured, which rules out the missing key as the cause, and the logged message confirms
// which refusal it was.
TEST (PluginLoad, AnUnusableCacheFolderLeavesNoSource)
{
  EXPECT_EXIT (run_child (true,
                   [] (GrlRegistry *registry) {
                     add_config (registry, "key");
                     check (!load_and_activate (registry), "activation fails");
                     check (grl_registry_lookup_source (registry, "xexaber") == nullptr, "no source");
                     check (logs ().has ("Could not open database"), "the reason is logged");
                   }),
      ::testing::ExitedWithCode (0), "");
}

// Follows the plug-in through its whole life, and loads it by folder instead of by file as
// load_and_activate () does.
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
            // The null test comes first, so a failed look-up gives a failed check and not a crash
            // in g_str_equal ().
            check (plugin && g_str_equal (grl_plugin_get_id (plugin), "xexaber"), "the plug-in's id");
            check (grl_registry_lookup_source (registry, "xexaber") != nullptr, "the source");
            // g_get_user_data_dir () returns the path that run_child () put in XDG_DATA_HOME, so
            // the file is looked for inside the private folder and not in the user's own.
            gchar *db = g_build_filename (g_get_user_data_dir (), "morvantel", "xexaber.db", nullptr);
            check (g_file_test (db, G_FILE_TEST_IS_REGULAR), "the cache database");
            g_free (db);
            check (grl_registry_unload_plugin (registry, "xexaber", &error), "unloaded");
            g_clear_error (&error);
            // The registry must forget the source at once, while the object itself may live a
            // little longer. That is why its end is waited for separately below.
            check (grl_registry_lookup_source (registry, "xexaber") == nullptr, "the source is gone");
            /* The cache's migration may still hold the source. */
            check (iterate_until ([] { return logs ().has ("xexaber_source_finalize"); }),
                "the source was finalised");
          }),
      ::testing::ExitedWithCode (0), "");
}

/* Resolves the episode title of SHOW's episode SEASON x EPISODE. */
std::string
episode_title (GrlSource *source, const char *show, int season, int episode, GrlResolutionFlags flags)
{
  // The media starts with just the show and the two numbers, so a title found afterwards can only
  // have come from the resolve.
  GrlMedia *media = grl_media_video_new ();
  grl_media_set_show (media, show);
  grl_media_set_season (media, season);
  grl_media_set_episode (media, episode);
  // The list holds key numbers packed into pointers, not allocated items, so g_list_free () is
  // enough to release it.
  GList *keys = g_list_append (nullptr, GRLKEYID_TO_POINTER (GRL_METADATA_KEY_EPISODE_TITLE));
  GrlOperationOptions *options = grl_operation_options_new (nullptr);
  grl_operation_options_set_resolution_flags (options, flags);
  grl_source_resolve_sync (source, media, keys, options, nullptr);
  const char *title = grl_media_get_episode_title (media);
  // The title belongs to the media, so it is copied before the media is released.
  std::string out = title ? title : "<none>";
  g_object_unref (options);
  g_list_free (keys);
  g_object_unref (media);
  return out;
}

// Activates the plug-in twice in one process over the same data folder. The second activation must
// answer from what the first one stored.
TEST (PluginLoad, TheCacheOutlivesAReloadOfThePlugin)
{
  EXPECT_EXIT (
      run_child (false,
          [] (GrlRegistry *registry) {
            // The peer comes before the configuration because its port, and with it base_url (),
            // is known only once it listens.
            ServicePeer peer ("key");
            // Built by hand because add_config () sets a key but no base URL.
            GrlConfig *config = grl_config_new ("xexaber", nullptr);
            grl_config_set_api_key (config, "key");
            grl_config_set_string (config, "base-url", peer.base_url ().c_str ());
            grl_registry_add_config (registry, config, nullptr);
            SeriesData series;
            series.id = "42";
            series.name = "Persisted";
            // The first activation asks for episode 1 and the second for episode 2, so the later
            // answer proves that the whole series was stored, not just the episode asked for.
            series.episodes = { { "4201", 1, 1, "Pilot" }, { "4202", 1, 2, "Second Night" } };
            peer.answer_search ("Persisted", { 200, search_answer ("42", "Persisted") });
            peer.answer_archive (
                "42", "en", { 200, zip_archive ({ { "en.xml", series_document (series) } }) });

            check (load_and_activate (registry), "first activation");
            GrlSource *source = grl_registry_lookup_source (registry, "xexaber");
            check (source && episode_title (source, "Persisted", 1, 1, GRL_RESOLVE_NORMAL) == "Pilot",
                "fetched from the peer");
            check (peer.archives ("42") == 1, "one archive fetched");

            GError *error = nullptr;
            check (grl_registry_unload_plugin (registry, "xexaber", &error), "unloaded");
            g_clear_error (&error);
            // The old source has to be gone before the plug-in is loaded again, so that the second
            // activation starts with a source of its own.
            check (iterate_until ([] { return logs ().has ("xexaber_source_finalize"); }),
                "the source was finalised");

            // Taken after the first source has ended, so whatever is added to it from here on was
            // caused by the second activation.
            int requests = peer.requests ();
            check (load_and_activate (registry), "second activation");
            source = grl_registry_lookup_source (registry, "xexaber");
            check (source != nullptr, "the source is back");
            // Checks that a key the plug-in registers itself can be looked up after the reload.
            check (grl_registry_lookup_metadata_key (registry, "thetvdb-id") != GRL_METADATA_KEY_INVALID,
                "the keys are there");
            // The cache-only flag keeps the source off the network, and the lower-case name also
            // shows that stored shows are found regardless of case.
            check (
                source && episode_title (source, "persisted", 1, 2, GRL_RESOLVE_FAST_ONLY) == "Second Night",
                "answered from the cache");
            check (peer.requests () == requests, "without asking the peer");
          }),
      ::testing::ExitedWithCode (0), "");
}

/* A certificate for 127.0.0.1 that no authority has signed. */
GTlsCertificate *
self_signed_certificate (const char *folder)
{
  // Both files are written into FOLDER, which the caller owns and removes. The result is null when
  // any step fails, otherwise a reference the caller must release.
  gchar *cert = g_build_filename (folder, "cert.pem", nullptr);
  gchar *key = g_build_filename (folder, "key.pem", nullptr);
  // -nodes leaves the private key unencrypted, so it loads without a passphrase. The alternative
  // name covers the peer's address, so a client has no name mismatch to object to, just the
  // unknown signer.
  const char *argv[] = { "openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj",
    "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", key, "-out", cert, nullptr };
  gint status = 1;
  GTlsCertificate *certificate = nullptr;
  // The exit status means something only if the program was started, hence the order of the two
  // conditions. A machine without openssl on its PATH ends up with a null certificate.
  if (g_spawn_sync (nullptr, const_cast<char **> (argv), nullptr,
          (GSpawnFlags) (G_SPAWN_SEARCH_PATH | G_SPAWN_STDOUT_TO_DEV_NULL | G_SPAWN_STDERR_TO_DEV_NULL),
          nullptr, nullptr, nullptr, nullptr, &status, nullptr)
      && g_spawn_check_wait_status (status, nullptr))
    certificate = g_tls_certificate_new_from_files (cert, key, nullptr);
  g_free (cert);
  g_free (key);
  return certificate;
}

// Shows first that the TLS peer works for a lenient client, then that the plug-in refuses it.
// Without the first half, a peer that was simply broken would pass as a refusal.
TEST (PluginLoad, AnUntrustedServiceCertificateIsRefused)
{
  EXPECT_EXIT (run_child (false,
                   [] (GrlRegistry *) {
                     gchar *folder = g_dir_make_tmp ("xexaber-tls-XXXXXX", nullptr);
                     GTlsCertificate *certificate = self_signed_certificate (folder);
                     check (certificate != nullptr, "a certificate was made");
                     // Nothing below can work without a certificate. The failed check above is
                     // already counted, so run_child () still reports it.
                     if (!certificate)
                       return;
                     GrlRegistry *registry = grl_registry_get_default ();
                     ServicePeer peer ("key", certificate);
                     GrlConfig *config = grl_config_new ("xexaber", nullptr);
                     grl_config_set_api_key (config, "key");
                     grl_config_set_string (config, "base-url", peer.base_url ().c_str ());
                     grl_registry_add_config (registry, config, nullptr);
                     peer.answer_search ("Guarded", { 200, search_answer ("43", "Guarded") });

                     /* The peer does answer a client that accepts any
                        certificate... */
                     SoupSession *lax
                         = soup_session_new_with_options (SOUP_SESSION_SSL_STRICT, FALSE, nullptr);
                     // No answer is prepared for "Probe", so the peer replies 404. That is enough
                     // here, because handle () counts the search either way.
                     std::string url = peer.base_url () + "/api/GetSeries.php?language=all&seriesname=Probe";
                     guint status = 0;
                     // The request is queued, not sent with a blocking call, because the peer runs
                     // on this same thread and could not answer while the client blocked.
                     soup_session_queue_message (
                         lax, soup_message_new ("GET", url.c_str ()),
                         [] (SoupSession *, SoupMessage *msg, gpointer data) {
                           *static_cast<guint *> (data) = msg->status_code;
                         },
                         &status);
                     // A failed handshake would set a non-zero status as well, so the peer's own
                     // count is what proves that the request arrived.
                     check (iterate_until ([&] { return status != 0; }) && peer.searches ("Probe") == 1,
                         "the peer speaks TLS");
                     g_object_unref (lax);

                     /* ...but not the plug-in. */
                     check (load_and_activate (registry), "activated");
                     GrlSource *source = grl_registry_lookup_source (registry, "xexaber");
                     check (source && episode_title (source, "Guarded", 1, 1, GRL_RESOLVE_NORMAL) == "<none>",
                         "the media is untouched");
                     // An answer for "Guarded" is ready, so a count of zero means the connection
                     // ended before any request was read, not that the peer had nothing to say.
                     check (peer.searches ("Guarded") == 0, "no request got through");
                     check (logs ().has ("Resolve operation failed due"), "the failure is logged");
                     /* The source's web client made a cache folder, which
                        it removes as it goes with the source. */
                     GError *error = nullptr;
                     check (grl_registry_unload_plugin (registry, "xexaber", &error), "unloaded");
                     g_clear_error (&error);
                     check (iterate_until ([] { return logs ().has ("xexaber_source_finalize"); }),
                         "the source was finalised");
                     g_object_unref (certificate);
                     gchar *command = g_strdup_printf ("rm -rf '%s'", folder);
                     (void) !system (command);
                     g_free (command);
                     g_free (folder);
                   }),
      ::testing::ExitedWithCode (0), "");
}

} // namespace
