/* The plug-in as an application meets it: loaded into a grilo registry from
 * the build folder, configured with an API key and the address of a web
 * service played on loopback, resolving media through grilo's own calls. */
#include "service_peer.h"

#include <gtest/gtest.h>

#include <glib/gstdio.h>

#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <memory>
#include <set>
#include "log-guard.h"

namespace {

// The slash and the space have to be escaped by the plug-in to survive in a request path. The peer
// compares the decoded path with this value, so a key sent raw or cut short gets a 404.
const char *const API_KEY = "k3y/with space";

/* The process-wide setting: a private data folder, the peer, the registry
   with the plug-in loaded. */
struct World {
  gchar *home = nullptr;
  ServicePeer *peer = nullptr;
  GrlRegistry *registry = nullptr;
  // Borrowed from the registry, so nothing here releases it.
  GrlSource *source = nullptr;
};

// Shared by all tests of the program, and so are the cache and the peer's counters, which are not
// reset in between. Each test therefore uses show names and series ids of its own; reusing one
// could let the cache answer where a fetch is expected.
World world;

class WorldEnvironment : public ::testing::Environment {
  /* Without the world no test can run: that is a failure of the whole
     program, not a reason to skip. */
  static void
  require (bool condition, const char *what, GError *error = nullptr)
  {
    // A failure ends the process with status 1, so the lines after a require () call may rely on
    // its condition.
    if (condition)
      return;
    fprintf (stderr, "setting up the tests failed: %s: %s\n", what, error ? error->message : "");
    exit (1);
  }

public:
  void
  SetUp () override
  {
    world.home = g_dir_make_tmp ("xexaber-test-XXXXXX", nullptr);
    gchar *data = g_build_filename (world.home, "data", nullptr);
    // Set before grilo starts and before GLib is asked for the data folder, since GLib remembers
    // its first answer.
    g_setenv ("XDG_DATA_HOME", data, TRUE);
    g_free (data);
    logs ();
    grl_init (nullptr, nullptr);
    grl_log_configure ("thetvdb:*");
    // Has to listen before the configuration is written, because base_url () contains the port it
    // was given.
    world.peer = new ServicePeer (API_KEY);
    world.registry = grl_registry_get_default ();
    GrlConfig *config = grl_config_new ("xexaber", nullptr);
    grl_config_set_api_key (config, API_KEY);
    grl_config_set_string (config, "base-url", world.peer->base_url ().c_str ());
    require (grl_registry_add_config (world.registry, config, nullptr), "adding the configuration");
    GError *error = nullptr;
    require (grl_registry_load_plugin (world.registry, XEXABER_PLUGIN, &error), "loading the plug-in", error);
    require (grl_registry_activate_plugin_by_id (world.registry, "xexaber", &error), "activating the plug-in",
        error);
    world.source = grl_registry_lookup_source (world.registry, "xexaber");
    require (world.source != nullptr, "finding the source");
    // Repeated once the plug-in is active, when its log domain exists. Many tests look for its
    // debug messages.
    grl_log_configure ("thetvdb:*");
    /* The cache's migration runs on the store's thread: a cache-only look-up
       waits behind it, so that no test, and not the removal of the data
       folder at the end, meets a cache still being made, and the store's
       thread logs nothing while the capture goes away at exit. */
    GrlMedia *probe = grl_media_video_new ();
    // No answer is prepared for this show and the flag below forbids fetching, so the probe leaves
    // the peer's counters at zero. Its result is of no interest, just the fact that it has
    // returned.
    grl_media_set_show (probe, "Nothing Cached");
    grl_media_set_season (probe, 1);
    grl_media_set_episode (probe, 1);
    GList *keys = g_list_append (nullptr, GRLKEYID_TO_POINTER (GRL_METADATA_KEY_EPISODE_TITLE));
    GrlOperationOptions *options = grl_operation_options_new (nullptr);
    grl_operation_options_set_resolution_flags (options, GRL_RESOLVE_FAST_ONLY);
    grl_source_resolve_sync (world.source, probe, keys, options, nullptr);
    g_object_unref (options);
    g_list_free (keys);
    g_object_unref (probe);
  }

  void
  TearDown () override
  {
    // The data folder goes last, after grl_deinit (), so that it is not removed from under a
    // plug-in that is still loaded.
    delete world.peer;
    grl_deinit ();
    /* The cache is left behind by nothing but this test. */
    gchar *command = g_strdup_printf ("rm -rf '%s'", world.home);
    (void) !system (command);
    g_free (command);
    g_free (world.home);
  }
};

// Registered while statics are initialised, before main () runs, so any main () that runs the
// tests picks it up. Googletest owns the object and deletes it.
const ::testing::Environment *const environment = ::testing::AddGlobalTestEnvironment (new WorldEnvironment);

GrlKeyID
key (const char *name)
{
  // Keys that the plug-in registers have no constant to refer to, so they are found by name at run
  // time. This works only after SetUp () has filled in world, and an unknown name gives
  // GRL_METADATA_KEY_INVALID.
  return grl_registry_lookup_metadata_key (world.registry, name);
}

// A media is a GObject, so it is given up with an unref and not with delete.
struct MediaDeleter {
  void
  operator() (GrlMedia *media) const
  {
    g_object_unref (media);
  }
};
using Media = std::unique_ptr<GrlMedia, MediaDeleter>;

// A zero number or a null string leaves that key out entirely instead of storing an empty value.
// Tests that compare held_keys () and the may-resolve table rely on this difference.
Media
video (const char *show, int season = 0, int episode = 0, const char *title = nullptr)
{
  GrlMedia *media = grl_media_video_new ();
  if (show)
    grl_media_set_show (media, show);
  if (season)
    grl_media_set_season (media, season);
  if (episode)
    grl_media_set_episode (media, episode);
  if (title)
    grl_media_set_episode_title (media, title);
  return Media (media);
}

// The caller owns the list; passing it to resolve () hands it over.
GList *
key_list (std::initializer_list<GrlKeyID> keys)
{
  GList *list = nullptr;
  for (GrlKeyID k : keys)
    list = g_list_append (list, GRLKEYID_TO_POINTER (k));
  return list;
}

GList *
all_keys ()
{
  // Copied because the original list belongs to the source, while resolve () and resolve_async ()
  // free the list they use.
  return g_list_copy (const_cast<GList *> (grl_source_supported_keys (world.source)));
}

GrlOperationOptions *
options (GrlResolutionFlags flags)
{
  GrlOperationOptions *o = grl_operation_options_new (nullptr);
  grl_operation_options_set_resolution_flags (o, flags);
  return o;
}

/* Resolves through grilo's synchronous call; the media is filled in place. */
void
resolve (GrlMedia *media, GList *keys = nullptr, GrlResolutionFlags flags = GRL_RESOLVE_NORMAL)
{
  // Takes over KEYS and frees the list at the end, so a caller must not use it again. Null asks
  // for everything the source supports.
  GList *requested = keys ? keys : all_keys ();
  GrlOperationOptions *o = options (flags);
  GError *error = nullptr;
  GrlMedia *result = grl_source_resolve_sync (world.source, media, requested, o, &error);
  // Holds for failed look-ups as well: the tests expect the plug-in to finish without an error and
  // leave the media as it was, so a failure is seen in the media and in the log.
  EXPECT_EQ (error, nullptr) << (error ? error->message : "");
  g_clear_error (&error);
  EXPECT_EQ (result, media);
  g_object_unref (o);
  g_list_free (requested);
}

std::vector<std::string>
strings (GrlMedia *media, GrlKeyID k)
{
  std::vector<std::string> out;
  // Just the list is freed below. The strings still belong to the media, which is why they are
  // copied.
  GList *values = grl_data_get_single_values_for_key_string (GRL_DATA (media), k);
  for (GList *it = values; it; it = it->next)
    out.push_back (static_cast<const char *> (it->data));
  g_list_free (values);
  return out;
}

std::string
string (GrlMedia *media, const char *name)
{
  const char *text = grl_data_get_string (GRL_DATA (media), key (name));
  return text ? text : "<none>";
}

/* The keys a media holds, besides the source that grilo records. */
std::set<GrlKeyID>
held_keys (GrlMedia *media)
{
  // A set makes the order irrelevant and lets tests compare the whole content, so a key filled in
  // by mistake fails them as much as one that is missing.
  std::set<GrlKeyID> out;
  GList *keys = grl_data_get_keys (GRL_DATA (media));
  for (GList *it = keys; it; it = it->next)
    if (GRLPOINTER_TO_KEYID (it->data) != GRL_METADATA_KEY_SOURCE)
      out.insert (GRLPOINTER_TO_KEYID (it->data));
  g_list_free (keys);
  return out;
}

/* Serves a series: the search for SHOW and the archive in LANGUAGE. */
void
serve (const std::string &show, const SeriesData &series, const std::string &language = "en")
{
  // SHOW is what the user typed and series.name what the service calls it; the two may differ.
  // Serving the same show and id again replaces both answers.
  world.peer->answer_search (show, { 200, search_answer (series.id, series.name) });
  // The language document is the second entry, so the plug-in has to find it by name and cannot
  // simply take the first one.
  world.peer->answer_archive (series.id, language,
      { 200, zip_archive (
                 { { "banners.xml", "<Banners/>" }, { language + ".xml", series_document (series) } }) });
}

SeriesData
castaways (const std::string &id, const std::string &name)
{
  SeriesData series;
  series.id = id;
  series.name = name;
  // Episode ids grow from the series id: "101" gives 10101, 10102 and 10111. The last episode,
  // 2x01, has its own director and no guests.
  series.episodes = { { id + "01", 1, 1, "Pilot" }, { id + "02", 1, 2, "Second Night" },
    { id + "11", 2, 1, "Return", "|Ed Itor|", "" } };
  return series;
}

class TvMetadata : public ::testing::Test {
protected:
  void
  SetUp () override
  {
    // Makes logs ().has () see messages of the current test alone.
    logs ().clear ();
  }
  void
  TearDown () override
  {
    // Any critical message fails the test that caused it, apart from those logged before a test
    // cleared the log itself.
    EXPECT_EQ (log_criticals (), 0);
  }
};

TEST_F (TvMetadata, SourceDescribesItselfAndItsKeys)
{
  EXPECT_STREQ (grl_source_get_id (world.source), "xexaber");
  EXPECT_STREQ (grl_source_get_name (world.source), "TheTVDB");
  EXPECT_STREQ (
      grl_source_get_description (world.source), "A source for fetching metadata of television shows");
  const char **tags = grl_source_get_tags (world.source);
  ASSERT_NE (tags, nullptr);
  // The tag list ends with a null pointer, so together with the next check this demands exactly
  // one tag.
  EXPECT_STREQ (tags[0], "tv");
  EXPECT_EQ (tags[1], nullptr);
  GrlSupportedMedia media;
  g_object_get (world.source, "supported-media", &media, nullptr);
  EXPECT_EQ (media, GRL_SUPPORTED_MEDIA_VIDEO);

  struct {
    const char *name;
    const char *blurb;
  } keys[] = {
    { "thetvdb-id", "TV Show or episode id for The TVDB source." },
    { "thetvdb-imdb-id", "TV Show or episode id for IMDB source." },
    { "thetvdb-zap2it-id", "TV Show or episode id for Zap2it source." },
    { "thetvdb-guest-stars", "Guest stars performing in the episode." },
    { "thetvdb-fanart", "The mosted voted fanart of the TV Show." },
    { "thetvdb-banner", "The most voted banner of the TV Show." },
    { "thetvdb-poster", "The most voted poster of the TV Show." },
    { "thetvdb-episode-screenshot", "One screenshot of the episode." },
  };
  // Compared as a vector, so the order counts too: grilo's own keys come first, then the plug-in's
  // in the order of the table above.
  std::vector<GrlKeyID> expected = { GRL_METADATA_KEY_SEASON, GRL_METADATA_KEY_EPISODE,
    GRL_METADATA_KEY_GENRE, GRL_METADATA_KEY_PERFORMER, GRL_METADATA_KEY_DIRECTOR,
    GRL_METADATA_KEY_PUBLICATION_DATE, GRL_METADATA_KEY_DESCRIPTION, GRL_METADATA_KEY_EPISODE_TITLE };
  for (const auto &k : keys)
    {
      GrlKeyID id = key (k.name);
      ASSERT_NE (id, GRL_METADATA_KEY_INVALID) << k.name;
      EXPECT_STREQ (grl_registry_lookup_metadata_key_desc (world.registry, id), k.blurb);
      // Each of the plug-in's own keys holds a string, even the ids that look like numbers.
      EXPECT_EQ (grl_registry_lookup_metadata_key_type (world.registry, id), G_TYPE_STRING);
      expected.push_back (id);
    }
  std::vector<GrlKeyID> supported;
  for (const GList *it = grl_source_supported_keys (world.source); it; it = it->next)
    supported.push_back (GRLPOINTER_TO_KEYID (it->data));
  EXPECT_EQ (supported, expected);

  gchar *db = g_build_filename (g_get_user_data_dir (), "morvantel", "xexaber.db", nullptr);
  EXPECT_TRUE (g_file_test (db, G_FILE_TEST_IS_REGULAR)) << db;
  g_free (db);
}

// A table of what the source claims it could resolve. A show is needed in each case; season and
// episode also need an episode title, the title needs both numbers, and the director accepts
// either a title or both numbers. Genre and poster need nothing more than the show. In the table 0
// and null mean that the media lacks the value.
TEST_F (TvMetadata, MayResolveFollowsWhatTheMediaHolds)
{
  const GrlKeyID SEASON = GRL_METADATA_KEY_SEASON, EPISODE = GRL_METADATA_KEY_EPISODE,
                 TITLE = GRL_METADATA_KEY_EPISODE_TITLE, SHOW = GRL_METADATA_KEY_SHOW;
  struct Case {
    const char *what;
    const char *show;
    int season, episode;
    const char *title;
    GrlKeyID key;
    gboolean expected;
    std::vector<GrlKeyID> missing;
  } cases[] = {
    { "unsupported key", "Show", 1, 1, "T", GRL_METADATA_KEY_TITLE, FALSE, {} },
    { "no show", nullptr, 1, 1, "T", GRL_METADATA_KEY_GENRE, FALSE, { SHOW } },
    { "season needs a title", "Show", 0, 0, nullptr, SEASON, FALSE, { TITLE } },
    { "season with a title", "Show", 0, 0, "T", SEASON, TRUE, {} },
    { "episode needs a title", "Show", 1, 0, nullptr, EPISODE, FALSE, { TITLE } },
    { "title needs both numbers", "Show", 0, 0, nullptr, TITLE, FALSE, { SEASON, EPISODE } },
    { "title lacks the episode", "Show", 2, 0, nullptr, TITLE, FALSE, { EPISODE } },
    { "title with both numbers", "Show", 2, 3, nullptr, TITLE, TRUE, {} },
    { "director with a title", "Show", 0, 0, "T", GRL_METADATA_KEY_DIRECTOR, TRUE, {} },
    { "director with numbers", "Show", 1, 2, nullptr, GRL_METADATA_KEY_DIRECTOR, TRUE, {} },
    { "director lacks the season", "Show", 0, 2, nullptr, GRL_METADATA_KEY_DIRECTOR, FALSE, { SEASON } },
    { "guest stars with nothing", "Show", 0, 0, nullptr, key ("thetvdb-guest-stars"), FALSE,
        { SEASON, EPISODE } },
    { "genre with the show only", "Show", 0, 0, nullptr, GRL_METADATA_KEY_GENRE, TRUE, {} },
    { "poster with the show only", "Show", 0, 0, nullptr, key ("thetvdb-poster"), TRUE, {} },
  };
  for (const Case &c : cases)
    {
      Media media = video (c.show, c.season, c.episode, c.title);
      // Filled by the call with the keys the media would still need; the list is freed here. An
      // unsupported key must leave it empty, because no extra value would help.
      GList *missing = nullptr;
      EXPECT_EQ (grl_source_may_resolve (world.source, media.get (), c.key, &missing), c.expected) << c.what;
      std::vector<GrlKeyID> got;
      for (GList *it = missing; it; it = it->next)
        got.push_back (GRLPOINTER_TO_KEYID (it->data));
      g_list_free (missing);
      // The order is compared as well: where both numbers are lacking, the season comes first.
      EXPECT_EQ (got, c.missing) << c.what;
    }

  // The show is set, so the only reason left for a refusal is that the media is not a video.
  GrlMedia *audio = grl_media_audio_new ();
  grl_media_set_show (audio, "Show");
  EXPECT_FALSE (grl_source_may_resolve (world.source, audio, GRL_METADATA_KEY_GENRE, nullptr));
  g_object_unref (audio);
  EXPECT_FALSE (grl_source_may_resolve (world.source, nullptr, GRL_METADATA_KEY_GENRE, nullptr));
}

// The first resolve fetches and stores the series. The second half then asks for other episodes
// and in other ways, and the peer's request count must not move.
TEST_F (TvMetadata, FetchFillsAnEpisodeAndTheCacheAnswersAfterwards)
{
  serve ("Castaways", castaways ("101", "Castaways"));
  Media media = video ("Castaways", 1, 2);
  resolve (media.get ());

  // One search and one archive are enough for all the keys together.
  EXPECT_EQ (world.peer->searches ("Castaways"), 1);
  EXPECT_EQ (world.peer->archives ("101"), 1);
  /* The key comes through whole (the peer checks it) and never reaches
     the log. */
  EXPECT_NE (std::find (world.peer->paths ().begin (), world.peer->paths ().end (),
                 "/api/k3y/with space/series/101/all/en.zip"),
      world.peer->paths ().end ());
  // Shows that the log does contain request lines; otherwise the next check would also pass on an
  // empty log.
  EXPECT_TRUE (logs ().has ("url[2]"));
  EXPECT_FALSE (logs ().has ("k3y"));

  GrlMedia *m = media.get ();
  EXPECT_STREQ (grl_media_get_episode_title (m), "Second Night");
  // The episode has no overview in the test data, so this is the text that series_document ()
  // makes up from its name, and not the overview of the series.
  EXPECT_STREQ (grl_media_get_description (m), "Episode Second Night.");
  EXPECT_EQ (strings (m, GRL_METADATA_KEY_GENRE), (std::vector<std::string>{ "Drama", "Comedy" }));
  EXPECT_EQ (
      strings (m, GRL_METADATA_KEY_PERFORMER), (std::vector<std::string>{ "Ann Actor", "Bob Player" }));
  EXPECT_EQ (strings (m, GRL_METADATA_KEY_DIRECTOR), (std::vector<std::string>{ "Dee Rector" }));
  EXPECT_EQ (strings (m, key ("thetvdb-guest-stars")), (std::vector<std::string>{ "Gus Star", "Guy Guest" }));
  // The ids have different origins: the first two are the episode's, 101 followed by 02, while the
  // zap2it id is the series', as the document gives none for episodes.
  EXPECT_EQ (string (m, "thetvdb-id"), "10102");
  EXPECT_EQ (string (m, "thetvdb-imdb-id"), "tt10102");
  EXPECT_EQ (string (m, "thetvdb-zap2it-id"), "SH101");
  // The document holds relative paths such as "graphical/101-g.jpg"; the plug-in must put the
  // address of the artwork host in front.
  EXPECT_EQ (string (m, "thetvdb-banner"), "https://artworks.thetvdb.com/banners/graphical/101-g.jpg");
  EXPECT_EQ (string (m, "thetvdb-fanart"), "https://artworks.thetvdb.com/banners/fanart/original/101-1.jpg");
  EXPECT_EQ (string (m, "thetvdb-poster"), "https://artworks.thetvdb.com/banners/posters/101-1.jpg");
  EXPECT_EQ (string (m, "thetvdb-episode-screenshot"),
      "https://artworks.thetvdb.com/banners/episodes/101/10102.jpg");
  // The document gives 2004-09-22 without a time, which must come out as midnight of that day.
  GDateTime *date = grl_media_get_publication_date (m);
  ASSERT_NE (date, nullptr);
  EXPECT_EQ (g_date_time_get_year (date), 2004);
  EXPECT_EQ (g_date_time_get_month (date), 9);
  EXPECT_EQ (g_date_time_get_day_of_month (date), 22);
  EXPECT_EQ (g_date_time_get_hour (date), 0);

  /* Asked again, normally and cache-only, by numbers and by title in
     another case: the cache answers, the peer hears nothing more. */
  int before = world.peer->requests ();
  // In the last case the media already carries a title, so the user's spelling "pILOT" has to
  // survive and not be replaced by the stored "Pilot".
  struct {
    int season, episode;
    const char *title;
    GrlResolutionFlags flags;
    const char *expected_title;
  } again[] = {
    { 1, 2, nullptr, GRL_RESOLVE_NORMAL, "Second Night" },
    { 2, 1, nullptr, GRL_RESOLVE_FAST_ONLY, "Return" },
    { 0, 0, "pILOT", GRL_RESOLVE_NORMAL, "pILOT" },
  };
  for (const auto &a : again)
    {
      Media next = video ("castaways", a.season, a.episode, a.title);
      resolve (next.get (), nullptr, a.flags);
      EXPECT_STREQ (grl_media_get_episode_title (next.get ()), a.expected_title);
      // The title alone would prove nothing in the last case, since it was there before. A genre
      // can only have come from the cache.
      EXPECT_FALSE (strings (next.get (), GRL_METADATA_KEY_GENRE).empty ());
    }
  // The reverse look-up: the title, in lower case, leads to the season and episode numbers.
  Media by_title = video ("Castaways", 0, 0, "pilot");
  resolve (by_title.get (), key_list ({ GRL_METADATA_KEY_SEASON, GRL_METADATA_KEY_EPISODE }));
  EXPECT_EQ (grl_media_get_season (by_title.get ()), 1);
  EXPECT_EQ (grl_media_get_episode (by_title.get ()), 1);
  EXPECT_EQ (world.peer->requests (), before);
}

// Without numbers or a title the media stands for the series itself, so it gets the series' own
// values and nothing that belongs to an episode.
TEST_F (TvMetadata, SeriesOnlyMediaGetsSeriesValuesAndNoSeason)
{
  SeriesData series = castaways ("202", "Harbour Lights");
  series.overview = "A town by the sea.";
  serve ("Harbour Lights", series);
  // Brings the series into the cache, so that the cache-only resolves further down have something
  // to work with.
  Media warm = video ("Harbour Lights", 1, 1);
  resolve (warm.get ());
  ASSERT_EQ (world.peer->archives ("202"), 1);

  Media media = video ("Harbour Lights");
  resolve (
      media.get (), key_list ({ GRL_METADATA_KEY_DESCRIPTION, GRL_METADATA_KEY_SEASON, key ("thetvdb-id"),
                        key ("thetvdb-episode-screenshot"), GRL_METADATA_KEY_DIRECTOR }));
  EXPECT_STREQ (grl_media_get_description (media.get ()), "A town by the sea.");
  EXPECT_EQ (string (media.get (), "thetvdb-id"), "202");
  // Of the five keys asked for, two have a value at series level. Season, screenshot and director
  // must stay absent, not be filled from some episode.
  EXPECT_EQ (held_keys (media.get ()),
      (std::set<GrlKeyID>{ GRL_METADATA_KEY_SHOW, GRL_METADATA_KEY_DESCRIPTION, key ("thetvdb-id") }));

  /* The season of a series-only media stays unresolved, whether grilo
     asks the source or turns the key away after may-resolve. */
  Media season_only = video ("Harbour Lights");
  resolve (season_only.get (), key_list ({ GRL_METADATA_KEY_SEASON }), GRL_RESOLVE_FAST_ONLY);
  EXPECT_EQ (held_keys (season_only.get ()), (std::set<GrlKeyID>{ GRL_METADATA_KEY_SHOW }));

  /* Keys that only an episode has: nothing resolved, and that is said. */
  logs ().clear ();
  Media screenshot = video ("Harbour Lights");
  resolve (screenshot.get (), key_list ({ key ("thetvdb-episode-screenshot") }), GRL_RESOLVE_FAST_ONLY);
  EXPECT_EQ (held_keys (screenshot.get ()), (std::set<GrlKeyID>{ GRL_METADATA_KEY_SHOW }));
  EXPECT_TRUE (logs ().has ("Couldn't resolve requested keys for Harbour Lights"));
}

// "||Drama||Comedy|Drama|" splits into seven pieces, four of them empty. Without those and the
// second Drama, two genres remain in their first order. A lone "|" yields empty pieces only, so no
// performer is added at all.
TEST_F (TvMetadata, SplitValuesSkipEmptyPiecesAndRepeatedValues)
{
  SeriesData series = castaways ("303", "Bar Fight");
  series.genres = "||Drama||Comedy|Drama|";
  series.actors = "|";
  serve ("Bar Fight", series);
  Media media = video ("Bar Fight", 1, 1);
  resolve (media.get (), key_list ({ GRL_METADATA_KEY_GENRE, GRL_METADATA_KEY_PERFORMER }));
  EXPECT_EQ (strings (media.get (), GRL_METADATA_KEY_GENRE), (std::vector<std::string>{ "Drama", "Comedy" }));
  EXPECT_TRUE (strings (media.get (), GRL_METADATA_KEY_PERFORMER).empty ());
}

// A cache-only request for an unknown show must come back with the media exactly as it was built,
// and must not reach the peer.
TEST_F (TvMetadata, CacheOnlyWithNothingCachedAsksNobody)
{
  Media media = video ("Never Fetched", 1, 1);
  resolve (media.get (), nullptr, GRL_RESOLVE_FAST_ONLY);
  EXPECT_EQ (held_keys (media.get ()),
      (std::set<GrlKeyID>{ GRL_METADATA_KEY_SHOW, GRL_METADATA_KEY_SEASON, GRL_METADATA_KEY_EPISODE }));
  EXPECT_EQ (world.peer->searches ("Never Fetched"), 0);
  EXPECT_TRUE (logs ().has ("cache-only: yes"));
}

// The series is searched for under one name and described under another. Both must lead to the
// stored series afterwards, whatever their case.
TEST_F (TvMetadata, TypedNameAndServiceNameBothFindTheSeries)
{
  serve ("the office us", castaways ("404", "The Office (US)"));
  Media typed = video ("the office us", 1, 1);
  resolve (typed.get ());
  EXPECT_STREQ (grl_media_get_episode_title (typed.get ()), "Pilot");
  for (const char *name : { "the office us", "The Office (US)", "THE OFFICE (us)" })
    {
      // Asks for 2x01 where the first resolve asked for 1x01, so the answer has to come from the
      // stored series.
      Media again = video (name, 2, 1);
      resolve (again.get (), nullptr, GRL_RESOLVE_FAST_ONLY);
      EXPECT_STREQ (grl_media_get_episode_title (again.get ()), "Return") << name;
    }
  // Still the single search of the first resolve.
  EXPECT_EQ (world.peer->searches ("the office us"), 1);
}

TEST_F (TvMetadata, ShowNamesWithQueryCharactersReachTheSearchWhole)
{
  // Sent unescaped, the & would end the seriesname parameter, the # would cut off the rest of the
  // address, and + and % would be decoded into something else.
  const char *show = "Law & Order: S.V.U.?language=de#1+2 100%";
  // The service's name for the series avoids the &, because search_answer () and series_document
  // () do not escape what they are given.
  serve (show, castaways ("515", "Law and Order"));
  Media media = video (show, 1, 1);
  resolve (media.get ());
  // The peer counts under the decoded name, so a count for exactly this string proves that each
  // character arrived.
  EXPECT_EQ (world.peer->searches (show), 1);
  EXPECT_STREQ (grl_media_get_episode_title (media.get ()), "Pilot");
}

TEST_F (TvMetadata, LikeWildcardsInAShowNameMatchNothingElse)
{
  serve ("Wild Card", castaways ("505", "Wild Card"));
  Media warm = video ("Wild Card", 1, 1);
  resolve (warm.get ());
  ASSERT_STREQ (grl_media_get_episode_title (warm.get ()), "Pilot");
  // In an SQL LIKE pattern "%" would match any show and "_" any single character, so "Wild_Card"
  // would find "Wild Card". The last name contains one backslash and covers the usual escape
  // character.
  for (const char *name : { "%", "Wild%", "Wild_Card", "W\\ild Card" })
    {
      Media media = video (name, 1, 1);
      resolve (media.get (), nullptr, GRL_RESOLVE_FAST_ONLY);
      EXPECT_EQ (held_keys (media.get ()),
          (std::set<GrlKeyID>{ GRL_METADATA_KEY_SHOW, GRL_METADATA_KEY_SEASON, GRL_METADATA_KEY_EPISODE }))
          << name;
    }
  /* A title with a wildcard finds no episode either. */
  Media title = video ("Wild Card", 0, 0, "P%");
  // As a pattern "P%" would match "Pilot" and give season 1. Taken literally it matches nothing,
  // and the season stays 0.
  resolve (title.get (), key_list ({ GRL_METADATA_KEY_SEASON }), GRL_RESOLVE_FAST_ONLY);
  EXPECT_EQ (grl_media_get_season (title.get ()), 0);
}

// A series in the cache is not taken as complete: when the wanted episode is not in it, a normal
// resolve goes back to the service.
TEST_F (TvMetadata, AnEpisodeMissingFromTheCacheIsFetchedAgain)
{
  SeriesData series = castaways ("606", "Long Runner");
  // Leaves just "Pilot", so the first fetch stores a series with a single episode.
  series.episodes.erase (series.episodes.begin () + 1, series.episodes.end ());
  serve ("Long Runner", series);
  Media first = video ("Long Runner", 1, 1);
  resolve (first.get ());
  ASSERT_STREQ (grl_media_get_episode_title (first.get ()), "Pilot");

  series.episodes.push_back ({ "60699", 5, 9, "Much Later" });
  // Replaces the peer's archive with one that has 5x09 as well, as if the show had gone on.
  serve ("Long Runner", series);
  Media later = video ("Long Runner", 5, 9);
  resolve (later.get ());
  EXPECT_STREQ (grl_media_get_episode_title (later.get ()), "Much Later");
  // One archive for the first fetch and one for the new episode.
  EXPECT_EQ (world.peer->archives ("606"), 2);

  /* An episode the service does not have either: one more fetch, then the
     media comes back as it was. */
  Media none = video ("Long Runner", 9, 9);
  resolve (none.get ());
  // Exactly one more request: a fetch that does not bring the episode must not lead to another.
  EXPECT_EQ (world.peer->archives ("606"), 3);
  EXPECT_EQ (grl_media_get_episode_title (none.get ()), nullptr);
}

// "de_DE:de:en" gives "de" from its first entry, "C" names no language and falls back to "en", and
// in "xx:pt_BR:ja" the unknown "xx" is skipped and "pt_BR" is cut to "pt".
TEST_F (TvMetadata, LanguageIsTheUsersFirstTwoLetterServiceLanguage)
{
  struct {
    const char *languages;
    const char *expected;
    const char *id;
  } cases[] = {
    { "de_DE:de:en", "de", "707" },
    { "C", "en", "708" },
    { "xx:pt_BR:ja", "pt", "709" },
  };
  const char *saved = g_getenv ("LANGUAGE");
  // Copied because changing the variable may invalidate the pointer that g_getenv () returned.
  std::string kept = saved ? saved : "";
  for (const auto &c : cases)
    {
      g_setenv ("LANGUAGE", c.languages, TRUE);
      // Each case has a show and an id of its own; with a shared one the cache would answer from
      // the second case on and no language would be requested.
      std::string show = std::string ("Polyglot ") + c.id;
      // The archive exists in the expected language alone, so a request for another one gets a 404
      // and the title stays unset.
      serve (show, castaways (c.id, show), c.expected);
      Media media = video (show.c_str (), 1, 1);
      resolve (media.get ());
      EXPECT_STREQ (grl_media_get_episode_title (media.get ()), "Pilot") << c.languages;
      std::string path = std::string ("/series/") + c.id + "/all/" + c.expected + ".zip";
      bool asked = false;
      for (const std::string &p : world.peer->paths ())
        asked = asked || p.find (path) != std::string::npos;
      EXPECT_TRUE (asked) << c.languages;
    }
  // Puts the variable back, or removes it if there was none, so that the tests after this one
  // fetch in the same language as before.
  if (saved)
    g_setenv ("LANGUAGE", kept.c_str (), TRUE);
  else
    g_unsetenv ("LANGUAGE");
}

/* Resolves asynchronously and counts completions. */
struct Completion {
  // A count and not a flag, so that an operation completing twice is noticed.
  int calls = 0;
  bool error = false;
};

void
completed (GrlSource *, guint, GrlMedia *, gpointer data, const GError *error)
{
  Completion *c = static_cast<Completion *> (data);
  c->calls++;
  // Once set it stays set, so a later call without an error cannot hide an earlier one.
  c->error = c->error || error;
}

// Returns at once with grilo's operation id. The key list and the options are released here, but
// MEDIA and COMPLETION must live until completed () has been called, which needs the main context
// to run.
guint
resolve_async (GrlMedia *media, Completion *completion)
{
  GList *keys = all_keys ();
  GrlOperationOptions *o = options (GRL_RESOLVE_NORMAL);
  guint id = grl_source_resolve (world.source, media, keys, o, completed, completion);
  g_object_unref (o);
  g_list_free (keys);
  return id;
}

// Two resolves of the same show overlap. The held search answer keeps the first one in progress
// until the second has joined it, which makes the overlap certain and not a matter of timing.
TEST_F (TvMetadata, ConcurrentResolvesOfOneShowShareOneFetch)
{
  SeriesData series = castaways ("808", "Crowded");
  serve ("Crowded", series);
  // Replaces the search answer from serve () with the same one, held back.
  world.peer->answer_search ("Crowded", { 200, search_answer ("808", "Crowded"), true });
  Media a = video ("Crowded", 1, 1), b = video ("Crowded", 2, 1);
  Completion ca, cb;
  resolve_async (a.get (), &ca);
  // Waits until the first search has reached the peer, so the second resolve meets a fetch that is
  // under way.
  ASSERT_TRUE (iterate_until ([] { return world.peer->held () == 1; }));
  resolve_async (b.get (), &cb);
  // The log line confirms that the second resolve is queued behind the first; only then may the
  // answer be released.
  ASSERT_TRUE (iterate_until ([] { return logs ().has ("[Crowded] Add to wait list: 2"); }));
  EXPECT_EQ (ca.calls + cb.calls, 0);
  world.peer->release_held ();
  ASSERT_TRUE (iterate_until ([&] { return ca.calls == 1 && cb.calls == 1; }));
  // Two operations, yet one search and one archive. Each media still gets its own episode, 1x01
  // and 2x01.
  EXPECT_EQ (world.peer->searches ("Crowded"), 1);
  EXPECT_EQ (world.peer->archives ("808"), 1);
  EXPECT_STREQ (grl_media_get_episode_title (a.get ()), "Pilot");
  EXPECT_STREQ (grl_media_get_episode_title (b.get ()), "Return");
  EXPECT_FALSE (ca.error || cb.error);
}

// The search succeeds as HTTP but lists no series. Both waiting operations must complete, once
// each, without an error and with the media unchanged.
TEST_F (TvMetadata, SearchFindingNoSeriesCompletesEveryWaiterOnceUntouched)
{
  // Expected: the service answers no series.
  test_support::ExpectedLog provoked (G_LOG_LEVEL_WARNING, "Resolve operation failed");
  world.peer->answer_search ("Nowhere", { 200, "<?xml version=\"1.0\"?>\n<Data></Data>\n", true });
  // One media asks by numbers and the other by title, so both kinds of request are among the
  // waiters.
  Media a = video ("Nowhere", 1, 1), b = video ("Nowhere", 0, 0, "Somewhere");
  Completion ca, cb;
  resolve_async (a.get (), &ca);
  ASSERT_TRUE (iterate_until ([] { return world.peer->held () == 1; }));
  resolve_async (b.get (), &cb);
  ASSERT_TRUE (iterate_until ([] { return logs ().has ("[Nowhere] Add to wait list: 2"); }));
  world.peer->release_held ();
  ASSERT_TRUE (iterate_until ([&] { return ca.calls == 1 && cb.calls == 1; }));
  /* Nothing else arrives later. */
  for (int i = 0; i < 100; i++)
    g_main_context_iteration (nullptr, FALSE);
  EXPECT_EQ (ca.calls, 1);
  EXPECT_EQ (cb.calls, 1);
  EXPECT_FALSE (ca.error || cb.error);
  // Exactly the keys that video () set: nothing added and nothing lost.
  EXPECT_EQ (held_keys (a.get ()),
      (std::set<GrlKeyID>{ GRL_METADATA_KEY_SHOW, GRL_METADATA_KEY_SEASON, GRL_METADATA_KEY_EPISODE }));
  EXPECT_EQ (
      held_keys (b.get ()), (std::set<GrlKeyID>{ GRL_METADATA_KEY_SHOW, GRL_METADATA_KEY_EPISODE_TITLE }));
  EXPECT_TRUE (logs ().has ("Resolve operation failed while loading xml"));
  EXPECT_EQ (world.peer->archives ("Nowhere"), 0);
}

/* Answers from outside that are wrong, broken or hostile: each operation
   completes once, the media as it was, and nothing crashes. */
TEST_F (TvMetadata, BrokenOrHostileAnswersLeaveTheMediaUntouched)
{
  // Expected: the service answers broken and hostile data.
  test_support::ExpectedLog provoked (G_LOG_LEVEL_WARNING, "[thetvdb]");
  // A correct document, used to build archives that are wrong in one respect only, such as cut in
  // half or holding the wrong entry names.
  const std::string good = series_document (castaways ("9", "Broken"));
  std::string zip = zip_archive ({ { "en.xml", good } });
  std::string laughs
      = "<?xml version=\"1.0\"?>\n<!DOCTYPE d [<!ENTITY a \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\">";
  for (int i = 0; i < 9; i++)
    laughs += "<!ENTITY " + std::string (1, char ('b' + i)) + " \"" + std::string (10, '&') + "\">";
  // Nested entities: l0 is "lol" and each later one repeats the one before ten times, so l11 would
  // expand to 10^11 copies, some 300 GB. The parser must give up long before that.
  std::string lol = "<?xml version=\"1.0\"?>\n<!DOCTYPE d [<!ENTITY l0 \"lol\">";
  for (int i = 1; i < 12; i++)
    {
      lol += "<!ENTITY l" + std::to_string (i) + " \"";
      for (int j = 0; j < 10; j++)
        lol += "&l" + std::to_string (i - 1) + ";";
      lol += "\">";
    }
  lol += "]>\n<Data><Series><id>9</id><Overview>&l11;</Overview><SeriesName>Broken</SeriesName></Series></"
         "Data>\n";
  // An entity that points at a local file. Were it loaded, the file's text would end up in the
  // overview; the check for "root:" at the end of the loop looks for it in the log.
  std::string external = "<?xml version=\"1.0\"?>\n<!DOCTYPE d [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>\n"
                         "<Data><Series><id>9</id><Overview>&x;</Overview></Series></Data>\n";

  // The cases follow the path of a fetch: the search, the archive, then the document in it. The
  // archive without the language holds near misses, "en.xml.bak" and "../en.xml", so the entry's
  // name must match in full. logged is the message that shows at which step the fetch stopped.
  struct Case {
    const char *what;
    PeerAnswer search;
    PeerAnswer archive;
    bool archive_asked;
    const char *logged;
  } cases[] = {
    { "search fails", { 500, "oops" }, {}, false, "Resolve operation failed due" },
    { "search is not XML", { 200, "this is no xml <" }, {}, false,
        "Resolve operation failed while loading xml" },
    { "search is empty", { 200, "" }, {}, false, "Resolve operation failed while loading xml" },
    { "search has an empty id", { 200, "<Data><Series><id></id></Series></Data>" }, {}, false,
        "Resolve operation failed while loading xml" },
    { "archive fails", { 200, search_answer ("9", "Broken") }, { 404, "" }, true,
        "Resolve operation failed due" },
    { "archive is garbage", { 200, search_answer ("9", "Broken") }, { 200, std::string (3000, 'z') }, true,
        "Resolve operation failed while unzipping data" },
    { "archive is truncated", { 200, search_answer ("9", "Broken") },
        { 200, zip.substr (0, zip.size () / 2) }, true, "Resolve operation failed while unzipping data" },
    { "archive lacks the language", { 200, search_answer ("9", "Broken") },
        { 200, zip_archive ({ { "de.xml", good }, { "en.xml.bak", good }, { "../en.xml", good } }) }, true,
        "Resolve operation failed while unzipping data" },
    { "document is empty", { 200, search_answer ("9", "Broken") },
        { 200, zip_archive ({ { "en.xml", "" } }) }, true, "Read an empty file from the archive" },
    { "document is not XML", { 200, search_answer ("9", "Broken") },
        { 200, zip_archive ({ { "en.xml", "<Data><Series>" } }) }, true,
        "Resolve operation failed while loading xml" },
    { "document is too large", { 200, search_answer ("9", "Broken") },
        { 200, zip_archive ({ { "en.xml", std::string (65u * 1024u * 1024u, ' ') } }) }, true,
        "entry too large" },
    { "document expands entities", { 200, search_answer ("9", "Broken") },
        { 200, zip_archive ({ { "en.xml", lol } }) }, true, "" },
    { "document names an external entity", { 200, search_answer ("9", "Broken") },
        { 200, zip_archive ({ { "en.xml", external } }) }, true, "" },
  };
  int n = 0;
  for (Case &c : cases)
    {
      logs ().clear ();
      std::string show = "Broken " + std::to_string (n++);
      // n was already increased above, so the show "Broken 0" goes with id "91", "Broken 1" with
      // "92" and so on. No case can find another's series in the cache.
      std::string id = "9" + std::to_string (n);
      // The table uses id 9 throughout; it is replaced here by the id of this case. Searches that
      // are broken on purpose do not contain that element and stay as they are.
      if (c.search.body.find ("<id>9</id>") != std::string::npos)
        c.search.body = search_answer (id, "Broken");
      world.peer->answer_search (show, c.search);
      world.peer->answer_archive (id, "en", c.archive);
      Media media = video (show.c_str (), 1, 1);
      resolve (media.get (), key_list ({ GRL_METADATA_KEY_EPISODE_TITLE, GRL_METADATA_KEY_SEASON }));
      EXPECT_EQ (world.peer->searches (show), 1) << c.what;
      // A search that fails or yields no id must end the operation there, without a request for an
      // archive.
      EXPECT_EQ (world.peer->archives (id), c.archive_asked ? 1 : 0) << c.what;
      // Picks out the two entity cases, whose names contain "entities" or "entity". How the parser
      // treats such documents is left open, so for them it is enough that no episode title
      // appears; the other cases must leave the media unchanged and log the reason.
      if (std::string (c.what).find ("entit") == std::string::npos)
        {
          EXPECT_EQ (held_keys (media.get ()), (std::set<GrlKeyID>{ GRL_METADATA_KEY_SHOW,
                                                   GRL_METADATA_KEY_SEASON, GRL_METADATA_KEY_EPISODE }))
              << c.what;
          EXPECT_TRUE (logs ().has (c.logged)) << c.what;
          EXPECT_TRUE (logs ().has ("failed. Show name is " + show)) << c.what;
        }
      else
        EXPECT_EQ (grl_media_get_episode_title (media.get ()), nullptr) << c.what;
      EXPECT_FALSE (logs ().has ("root:")) << c.what;
      EXPECT_FALSE (logs ().has ("k3y")) << c.what;
    }
}

} // namespace
