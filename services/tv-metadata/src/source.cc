/* The TV-metadata source: completes video media that name a TV show from a
 * local cache of series and episodes, filling the cache from the web
 * service when a show or an episode is not in it. */
#include "grilo-log.h"
#include "resources.h"
#include "service-data.h"

#include <glib/gi18n-lib.h>
#include <glib/gstdio.h>
#include <net/grl-net.h>

#include <cstdio>
#include <cstring>

/* The web interface and the artwork host; the web interface can be moved
   with the plug-in configuration's "base-url". */
#define XEXABER_DEFAULT_BASE_URL "https://thetvdb.com"
// Passed to the fill functions, which put it in front of artwork paths, so rows in the cache hold
// whole addresses. Changing it affects newly fetched shows, not those already stored.
#define XEXABER_ARTWORK_BASE_URL "https://artworks.thetvdb.com"
// The name of the plug-in configuration entry that configured_base_url reads.
#define XEXABER_BASE_URL_KEY "base-url"

#define SOURCE_ID "xexaber"
#define SOURCE_NAME "TheTVDB"
// The text is translated where the macro is used, in thetvdb_source_new, so the text domain must
// be bound before a source is created.
#define SOURCE_DESC _ ("A source for fetching metadata of television shows")

// Logging goes through this domain, which thetvdb_plugin_init sets up before its first message.
GRL_LOG_DOMAIN (thetvdb_log_domain);

namespace {

/* The metadata keys of this plug-in, in the order of the supported keys. */
struct PluginKey {
  // Serves as the registered name and as the nick of the parameter spec, and is the name looked up
  // when registration fails.
  const char *name;
  const char *blurb;
};

// Entry i here belongs to enum value i below and to plugin_key_ids[i]. A key added to one place
// only, or in another order, would put values under the wrong metadata key.
const PluginKey plugin_keys[] = {
  { "thetvdb-id", "TV Show or episode id for The TVDB source." },
  { "thetvdb-imdb-id", "TV Show or episode id for IMDB source." },
  { "thetvdb-zap2it-id", "TV Show or episode id for Zap2it source." },
  { "thetvdb-guest-stars", "Guest stars performing in the episode." },
  { "thetvdb-fanart", "The mosted voted fanart of the TV Show." },
  { "thetvdb-banner", "The most voted banner of the TV Show." },
  { "thetvdb-poster", "The most voted poster of the TV Show." },
  { "thetvdb-episode-screenshot", "One screenshot of the episode." },
};

// Indexes for both plugin_keys and plugin_key_ids. N_PLUGIN_KEYS must stay last, because it sizes
// the id array and bounds the registration loop.
enum {
  KEY_ID,
  KEY_IMDB_ID,
  KEY_ZAP2IT_ID,
  KEY_GUEST_STARS,
  KEY_FANART,
  KEY_BANNER,
  KEY_POSTER,
  KEY_EPISODE_SCREENSHOT,
  N_PLUGIN_KEYS
};

// Filled by thetvdb_plugin_register_keys. This has to happen before a source is created, because
// xexaber_source_init copies the ids into the supported keys, and the resolve code compares
// requested keys with them.
GrlKeyID plugin_key_ids[N_PLUGIN_KEYS];

/* The languages the service has, with its numeric ids; only the codes take
   part in the choice. */
struct Language {
  // A two-letter code: choose_language skips names of another length before it looks here, so a
  // longer code would never match.
  const char *code;
  int id;
};

// The order has no effect on the choice, which follows the user's preferences; the table only
// answers whether a code exists.
const Language languages[] = {
  { "en", 7 },
  { "sv", 8 },
  { "no", 9 },
  { "da", 10 },
  { "fi", 11 },
  { "nl", 13 },
  { "de", 14 },
  { "it", 15 },
  { "es", 16 },
  { "fr", 17 },
  { "pl", 18 },
  { "hu", 19 },
  { "el", 20 },
  { "tr", 21 },
  { "ru", 22 },
  { "he", 24 },
  { "ja", 25 },
  { "pt", 26 },
  { "zh", 27 },
  { "cs", 28 },
  { "sl", 30 },
  { "hr", 31 },
  { "ko", 32 },
};

} // namespace

/* The source. */
#define XEXABER_TYPE_SOURCE (xexaber_source_get_type ())
#define XEXABER_SOURCE(obj) (G_TYPE_CHECK_INSTANCE_CAST ((obj), XEXABER_TYPE_SOURCE, XexaberSource))

// Owned by the source and released in xexaber_source_finalize. If the database cannot be opened,
// adapter, repository and wait_table stay NULL.
typedef struct {
  // Both strings are set by thetvdb_plugin_init after construction, so code running during
  // instance initialisation finds them NULL.
  gchar *api_key;
  gchar *base_url;
  // The elements are key ids packed into pointers, so freeing the list nodes is enough.
  GList *supported_keys;
  GomAdapter *adapter;
  // NULL means that the cache could not be opened; thetvdb_plugin_init and thetvdb_resolve both
  // test it.
  GomRepository *repository;
  // Created by the first web fetch and reused for later ones; NULL until then.
  GrlNetWc *wc;
  GHashTable *wait_table; /* show name -> GList of OperationSpec */
} XexaberSourcePrivate;

typedef struct {
  GrlSource parent;
  // Set in xexaber_source_init, so the other functions can reach the private data without the
  // generated accessor.
  XexaberSourcePrivate *priv;
} XexaberSource;

typedef struct {
  GrlSourceClass parent_class;
} XexaberSourceClass;

GType xexaber_source_get_type (void);

G_DEFINE_TYPE_WITH_PRIVATE (XexaberSource, xexaber_source, GRL_TYPE_SOURCE)

namespace {

/* One resolve operation. */
struct OperationSpec {
  // Keeps the source alive until the operation has been completed, even if the registry lets go of
  // it in the meantime.
  XexaberSource *source; /* a reference */
  guint operation_id;
  // A copy of the caller's list, because the lookups go on after thetvdb_resolve has returned.
  GList *keys;
  GrlMedia *media; /* a reference */
  GrlSourceResolveCb callback;
  gpointer user_data;
  gchar *lang;
  // Set from GRL_RESOLVE_FAST_ONLY: a cache miss then ends the operation instead of starting a
  // request.
  gboolean cache_only;
  // Set once a web fetch has delivered the series. An episode that is still missing then ends the
  // operation; without this flag it would ask the web again and again.
  gboolean fetched_web;
  // An owned reference, NULL until a series is found. A web fetch replaces a series that came from
  // the cache.
  GomResource *serie_resource;
};

/* One web fetch of a show, shared by every operation waiting for it. */
struct FetchSpec {
  XexaberSource *source; /* a reference */
  // The same text as the key in wait_table; the callbacks use it to take out the operations that
  // wait for this fetch.
  gchar *show;
  // Taken from the operation that started the fetch. It names both the archive to request and the
  // XML entry to read from it.
  gchar *lang;
};

// The steps form a loop, hence these declarations: fuzzy name, series and episode are looked up in
// the cache, a miss leads to the web search and the archive, and the stored result goes back to
// the episode step. One OperationSpec is handed from callback to callback, and each path must end
// in exactly one operation_complete.
void cache_find_episode (OperationSpec *os);
void thetvdb_resolve_web (OperationSpec *os);

// Called from operation_complete alone. The source is released near the end because this may be
// its last reference; serie_resource may be NULL, media and source may not.
void
operation_spec_free (OperationSpec *os)
{
  g_clear_object (&os->serie_resource);
  g_list_free (os->keys);
  g_free (os->lang);
  g_object_unref (os->media);
  g_object_unref (os->source);
  g_free (os);
}

/* Hands the media back to the caller and ends the operation. */
void
operation_complete (OperationSpec *os)
{
  // The error argument is NULL for failures too: a caller sees a miss only as media that gained
  // nothing. The callback must run before the spec is freed, since the spec holds the references
  // to the source and the media it is given.
  os->callback (GRL_SOURCE (os->source), os->operation_id, os->media, os->user_data, NULL);
  operation_spec_free (os);
}

// Each exit of the two web callbacks either frees the spec here or passes it to the next request.
// It must come after the waiting operations are handled, because they are found by fs->show.
void
fetch_spec_free (FetchSpec *fs)
{
  g_object_unref (fs->source);
  g_free (fs->show);
  g_free (fs->lang);
  g_free (fs);
}

/* The user's first language that the service has. */
gchar *
choose_language (void)
{
  // GLib lists the names in order of preference with their simpler variants, for example
  // pt_BR.UTF-8, pt_BR, pt.UTF-8, pt, C. The length test skips all but pt, which is in the table
  // and is chosen.
  const gchar *const *names = g_get_language_names ();
  for (guint i = 0; names[i]; i++)
    {
      if (strlen (names[i]) != 2)
        continue;
      for (const Language &language : languages)
        if (g_str_equal (language.code, names[i]))
          return g_strdup (names[i]);
    }
  // Reached when no preferred language is in the table, as in the C locale.
  return g_strdup ("en");
}

/* A LIKE pattern that matches TEXT only (without regard to case, as LIKE
   compares): the wildcards of a show name are escaped. */
GomFilter *
filter_new_like_text (const char *table, const char *column, const char *text)
{
  GString *pattern = g_string_new (NULL);
  for (const char *p = text; *p; p++)
    {
      // The backslash is escaped as well because it is the escape character of the clause below. A
      // show called 50%_a becomes 50\%\_a, and so does not match 50 percent a.
      if (*p == '%' || *p == '_' || *p == '\\')
        g_string_append_c (pattern, '\\');
      g_string_append_c (pattern, *p);
    }
  GArray *values = g_array_new (FALSE, TRUE, sizeof (GValue));
  g_array_set_clear_func (values, (GDestroyNotify) g_value_unset);
  GValue value = G_VALUE_INIT;
  g_value_init (&value, G_TYPE_STRING);
  g_value_take_string (&value, g_string_free (pattern, FALSE));
  // The array takes over the value bit by bit along with its string, and its clear function
  // releases it. Unsetting the local value as well would free the string twice.
  g_array_append_val (values, value);
  // The text is bound to the question mark, but table and column are written straight into the
  // SQL, so they must be fixed names from this code. The doubled backslash in the C string reaches
  // SQLite as one character.
  gchar *sql = g_strdup_printf ("'%s'.'%s' LIKE ? ESCAPE '\\'", table, column);
  GomFilter *filter = gom_filter_new_sql (sql, values);
  g_free (sql);
  g_array_unref (values);
  return filter;
}

// Unlike the LIKE filter, this compares exactly. The value can be unset after the call because the
// filter keeps its own copy.
GomFilter *
filter_new_eq_string (GType type, const char *property, const char *text)
{
  GValue value = G_VALUE_INIT;
  g_value_init (&value, G_TYPE_STRING);
  g_value_set_string (&value, text);
  GomFilter *filter = gom_filter_new_eq (type, property, &value);
  g_value_unset (&value);
  return filter;
}

// The value has the type guint, so callers check that a number is positive before casting it.
GomFilter *
filter_new_eq_uint (GType type, const char *property, guint number)
{
  GValue value = G_VALUE_INIT;
  g_value_init (&value, G_TYPE_UINT);
  g_value_set_uint (&value, number);
  GomFilter *filter = gom_filter_new_eq (type, property, &value);
  g_value_unset (&value);
  return filter;
}

/* Adds every non-empty piece of a text cut at vertical bars, unless the
   media already holds that value for the key; FALSE when there is none. */
gboolean
add_split_values (GrlMedia *media, GrlKeyID key, const gchar *text)
{
  if (!text)
    return FALSE;
  gboolean any = FALSE;
  gchar **pieces = g_strsplit (text, "|", -1);
  for (guint i = 0; pieces[i]; i++)
    {
      if (!*pieces[i])
        continue;
      // A value that is already held still counts as resolved. With Drama on the media, the text
      // |Drama|Comedy| gives two empty pieces that are skipped, adds only Comedy and returns TRUE.
      any = TRUE;
      GList *present = grl_data_get_single_values_for_key_string (GRL_DATA (media), key);
      gboolean held = g_list_find_custom (present, pieces[i], (GCompareFunc) g_strcmp0) != NULL;
      // Only the list nodes are released; the strings belong to the media.
      g_list_free (present);
      if (!held)
        grl_data_add_string (GRL_DATA (media), key, pieces[i]);
    }
  g_strfreev (pieces);
  return any;
}

// Returns FALSE for NULL and leaves the key as it was, so a property missing from the cache does
// not wipe a value the media already has.
gboolean
set_string (GrlMedia *media, GrlKeyID key, const gchar *text)
{
  if (!text)
    return FALSE;
  grl_data_set_string (GRL_DATA (media), key, text);
  return TRUE;
}

// The choice is made for each property on its own: an episode with a date but no overview gives
// its own date and the overview of the series. The result is borrowed from the resource and must
// not be freed; it is NULL if neither has the property.
const gchar *
episode_or_series (GomResource *episode, GomResource *series, const char *property)
{
  const gchar *text = episode ? xexaber_resource_get_string (episode, property) : NULL;
  return text ? text : xexaber_resource_get_string (series, property);
}

// Returns 0 without an episode, which the caller treats as no number.
guint
episode_uint (GomResource *episode, const char *property)
{
  guint number = 0;
  if (episode)
    g_object_get (episode, property, &number, NULL);
  return number;
}

/* Fills the requested keys of the media from a series and, when given, one
   of its episodes. */
void
thetvdb_add_data_to_media (OperationSpec *os, GomResource *series, GomResource *episode)
{
  GrlMedia *media = os->media;
  gboolean any = FALSE;
  for (GList *it = os->keys; it; it = it->next)
    {
      // Each requested key is handled on its own, so one that cannot be filled does not hold back
      // the others.
      GrlKeyID key = GRLPOINTER_TO_KEYID (it->data);
      gboolean resolved = FALSE;
      if (key == GRL_METADATA_KEY_PUBLICATION_DATE)
        {
          const gchar *text = episode_or_series (episode, series, "first-aired");
          int year, month, day;
          // Three numbers are not yet a date: 2010-02-31 passes sscanf, but g_date_time_new_local
          // returns NULL for it and the key stays unresolved.
          if (text && sscanf (text, "%d-%d-%d", &year, &month, &day) == 3)
            {
              GDateTime *date = g_date_time_new_local (year, month, day, 0, 0, 0);
              if (date)
                {
                  grl_media_set_publication_date (media, date);
                  g_date_time_unref (date);
                  resolved = TRUE;
                }
            }
        }
      else if (key == GRL_METADATA_KEY_DESCRIPTION)
        resolved = set_string (media, key, episode_or_series (episode, series, "overview"));
      else if (key == GRL_METADATA_KEY_GENRE)
        resolved = add_split_values (media, key, xexaber_resource_get_string (series, "genres"));
      else if (key == GRL_METADATA_KEY_SEASON || key == GRL_METADATA_KEY_EPISODE)
        {
          guint number
              = episode_uint (episode, key == GRL_METADATA_KEY_SEASON ? "season-number" : "episode-number");
          // The property is unsigned while the media takes a gint, so the upper bound keeps the
          // cast from turning negative. Zero, which also stands for no episode, is not written to
          // the media.
          if (number >= 1 && number <= G_MAXINT)
            {
              grl_data_set_int (GRL_DATA (media), key, (gint) number);
              resolved = TRUE;
            }
        }
      else if (key == GRL_METADATA_KEY_PERFORMER)
        resolved = add_split_values (media, key, xexaber_resource_get_string (series, "actor-names"));
      else if (key == GRL_METADATA_KEY_DIRECTOR)
        resolved = episode
                   && add_split_values (media, key, xexaber_resource_get_string (episode, "director-names"));
      else if (key == GRL_METADATA_KEY_EPISODE_TITLE)
        resolved = episode && set_string (media, key, xexaber_resource_get_string (episode, "episode-name"));
      else if (key == plugin_key_ids[KEY_ID])
        {
          // The property is called episode-id on an episode and series-id on a series, so
          // episode_or_series, which asks both for one name, cannot be used.
          const gchar *id = episode ? xexaber_resource_get_string (episode, "episode-id") : NULL;
          resolved = set_string (media, key, id ? id : xexaber_resource_get_string (series, "series-id"));
        }
      else if (key == plugin_key_ids[KEY_IMDB_ID])
        resolved = set_string (media, key, episode_or_series (episode, series, "imdb-id"));
      else if (key == plugin_key_ids[KEY_ZAP2IT_ID])
        resolved = set_string (media, key, xexaber_resource_get_string (series, "zap2it-id"));
      else if (key == plugin_key_ids[KEY_GUEST_STARS])
        resolved
            = episode
              && add_split_values (media, key, xexaber_resource_get_string (episode, "guest-stars-names"));
      else if (key == plugin_key_ids[KEY_FANART])
        resolved = set_string (media, key, xexaber_resource_get_string (series, "url-fanart"));
      else if (key == plugin_key_ids[KEY_BANNER])
        resolved = set_string (media, key, xexaber_resource_get_string (series, "url-banner"));
      else if (key == plugin_key_ids[KEY_POSTER])
        resolved = set_string (media, key, xexaber_resource_get_string (series, "url-poster"));
      else if (key == plugin_key_ids[KEY_EPISODE_SCREENSHOT])
        resolved
            = episode && set_string (media, key, xexaber_resource_get_string (episode, "url-episode-screen"));
      // Serves the log message below only; the operation is completed in the same way whether or
      // not anything was resolved.
      any = any || resolved;
    }
  if (!any)
    GRL_DEBUG ("Couldn't resolve requested keys for %s", grl_media_get_show (media));
}

/* Completes every operation waiting for the show, media unchanged. */
void
fail_waiting_operations (XexaberSource *source, const gchar *show)
{
  gpointer key, value;
  // Stealing takes the entry out before any callback runs and passes key and list to this
  // function. A callback that resolves the same show again therefore starts a new fetch instead of
  // adding to the list being walked. If the show has no entry, nothing is done.
  if (!g_hash_table_steal_extended (source->priv->wait_table, show, &key, &value))
    return;
  GList *operations = static_cast<GList *> (value);
  for (GList *it = operations; it; it = it->next)
    {
      OperationSpec *os = static_cast<OperationSpec *> (it->data);
      GRL_DEBUG ("Request with id %d failed. Show name is %s", os->operation_id, show);
      // Frees the operation but not its list node, so the loop can still move on; the nodes are
      // freed together afterwards.
      operation_complete (os);
    }
  g_list_free (operations);
  g_free (key);
}

/* Sends every operation waiting for the show to the episode step with the
   series just fetched. */
void
continue_waiting_operations (XexaberSource *source, const gchar *show, GomResource *series)
{
  gpointer key, value;
  // Taken out first for the same reason as on failure: calls made from the loop must find no entry
  // for this show. The table's destroy functions do not run for a stolen entry, so list and key
  // are freed below.
  if (!g_hash_table_steal_extended (source->priv->wait_table, show, &key, &value))
    return;
  GList *operations = static_cast<GList *> (value);
  for (GList *it = operations; it; it = it->next)
    {
      OperationSpec *os = static_cast<OperationSpec *> (it->data);
      GRL_DEBUG ("Request with id %d succeed. Show name is %s", os->operation_id, show);
      // Must be set before cache_find_episode, whose result handler reads it to decide whether the
      // web may still be asked.
      os->fetched_web = TRUE;
      // The operation may already hold the cached series whose episode was missing. Each operation
      // takes its own reference to the new one, so the caller can release its own after the loop.
      g_clear_object (&os->serie_resource);
      os->serie_resource = GOM_RESOURCE (g_object_ref (series));
      cache_find_episode (os);
    }
  g_list_free (operations);
  g_free (key);
}

// Links a name to a series id; thetvdb_resolve_cache starts from these rows. A failed save is only
// logged, and a name with no row leads to the web again next time.
void
save_fuzzy_name (XexaberSource *source, const gchar *name, const gchar *series_id)
{
  GError *error = NULL;
  GomResource *fuzzy = GOM_RESOURCE (g_object_new (FUZZY_SERIES_NAMES_TYPE_RESOURCE, "repository",
      source->priv->repository, "fuzzy-name", name, "tvdb-series-id", series_id, NULL));
  if (!gom_resource_save_sync (fuzzy, &error))
    {
      GRL_DEBUG ("Failed to store fuzzy series name '%s' due %s", name, error->message);
      g_error_free (error);
    }
  g_object_unref (fuzzy);
}

/* Stores the series document: the series, the names it is known by and its
   episodes.  Returns the series (a reference). */
GomResource *
store_series_document (XexaberSource *source, const gchar *show, xmlDoc *doc)
{
  GError *error = NULL;
  // The first element describes the series and those after it are treated as episodes, so this
  // order in the document matters.
  xmlNode *record = xexaber_xml_first_record (doc);
  GomResource *series
      = GOM_RESOURCE (g_object_new (SERIES_TYPE_RESOURCE, "repository", source->priv->repository, NULL));
  if (record)
    xexaber_fill_series (series, record, XEXABER_ARTWORK_BASE_URL);

  // Both strings are borrowed from the series and are NULL when the document did not give them.
  const gchar *series_name = xexaber_resource_get_string (series, "series-name");
  const gchar *series_id = xexaber_resource_get_string (series, "series-id");
  if (!gom_resource_save_sync (series, &error))
    {
      GRL_DEBUG ("Failed to store series '%s' due %s", series_name, error->message);
      // Cleared and not just freed, because the same variable is passed to the episode saves, and
      // GLib expects it to be NULL there.
      g_clear_error (&error);
    }
  else if (series_id && series_name)
    save_fuzzy_name (source, series_name, series_id);
  // The name that was asked for is stored too when it differs from the official one. If the media
  // says castle 2009 and the series is called Castle, both names lead to the same id, and the next
  // lookup of castle 2009 is answered by the cache. This does not depend on whether the series
  // could be saved.
  if (series_id && g_strcmp0 (show, series_name) != 0)
    save_fuzzy_name (source, show, series_id);

  for (xmlNode *node = xexaber_xml_next_element (record); node; node = xexaber_xml_next_element (node))
    {
      GomResource *episode
          = GOM_RESOURCE (g_object_new (EPISODE_TYPE_RESOURCE, "repository", source->priv->repository, NULL));
      xexaber_fill_episode (episode, node, XEXABER_ARTWORK_BASE_URL);
      // An episode that cannot be stored is logged and skipped; the rest are still saved.
      if (!gom_resource_save_sync (episode, &error))
        {
          GRL_DEBUG ("Failed to store episode '%s' due %s",
              xexaber_resource_get_string (episode, "episode-name"), error->message);
          g_clear_error (&error);
        }
      g_object_unref (episode);
    }
  return series;
}

// Second half of a fetch: unpacks the archive, stores it and wakes the waiting operations. Each
// early exit completes them first and then frees the spec; otherwise their callers would never
// hear back.
void
web_archive_done (GObject *object, GAsyncResult *result, gpointer user_data)
{
  FetchSpec *fs = static_cast<FetchSpec *> (user_data);
  GError *error = NULL;
  gchar *content = NULL;
  gsize length = 0;
  if (!grl_net_wc_request_finish (GRL_NET_WC (object), result, &content, &length, &error))
    {
      GRL_DEBUG ("Resolve operation failed due '%s'", error->message);
      g_error_free (error);
      fail_waiting_operations (fs->source, fs->show);
      fetch_spec_free (fs);
      return;
    }

  // The archive was requested for fs->lang, and the entry inside carries the same code, such as
  // de.xml.
  GBytes *document = xexaber_unzip_document (content, length, fs->lang);
  if (!document)
    {
      GRL_DEBUG ("Resolve operation failed while unzipping data");
      fail_waiting_operations (fs->source, fs->show);
      fetch_spec_free (fs);
      return;
    }
  gsize size;
  const char *text = static_cast<const char *> (g_bytes_get_data (document, &size));
  xmlDoc *doc = xexaber_xml_read (text, size);
  g_bytes_unref (document);
  if (!doc)
    {
      GRL_DEBUG ("Resolve operation failed while loading xml");
      fail_waiting_operations (fs->source, fs->show);
      fetch_spec_free (fs);
      return;
    }

  // The episodes must be in the database before the operations continue, because
  // cache_find_episode looks for them there and not in the document.
  GomResource *series = store_series_document (fs->source, fs->show, doc);
  xmlFreeDoc (doc);
  continue_waiting_operations (fs->source, fs->show, series);
  g_object_unref (series);
  fetch_spec_free (fs);
}

// First half of a fetch: turns the show name into a series id and requests that series' archive.
// The spec moves on to web_archive_done on success and is freed here otherwise.
void
web_series_search_done (GObject *object, GAsyncResult *result, gpointer user_data)
{
  FetchSpec *fs = static_cast<FetchSpec *> (user_data);
  XexaberSourcePrivate *priv = fs->source->priv;
  GError *error = NULL;
  gchar *content = NULL;
  gsize length = 0;
  if (!grl_net_wc_request_finish (GRL_NET_WC (object), result, &content, &length, &error))
    {
      GRL_WARNING ("Resolve operation failed due '%s'", error->message);
      g_error_free (error);
      fail_waiting_operations (fs->source, fs->show);
      fetch_spec_free (fs);
      return;
    }
  // The id is a copy of its own, which matters because the content belongs to the web client and
  // does not outlast its next request. An answer without an id ends the fetch like a network
  // failure.
  gchar *series_id = xexaber_series_id_from_search (content, length);
  if (!series_id)
    {
      GRL_WARNING ("Resolve operation failed while loading xml");
      fail_waiting_operations (fs->source, fs->show);
      fetch_spec_free (fs);
      return;
    }

  /* The key and the id go into the path as single segments; the key is not
     written to the log. */
  gchar *key = g_uri_escape_string (priv->api_key, NULL, FALSE);
  gchar *id = g_uri_escape_string (series_id, NULL, FALSE);
  // Built from the interface address, the escaped key, the escaped id and the language code. The
  // copy below differs only in the key, so a change to the path must be made in both.
  gchar *url = g_strdup_printf ("%s/api/%s/series/%s/all/%s.zip", priv->base_url, key, id, fs->lang);
  gchar *shown
      = g_strdup_printf ("%s/api/%s/series/%s/all/%s.zip", priv->base_url, "<api-key>", id, fs->lang);
  GRL_DEBUG ("url[2] %s", shown);
  // From here on the spec belongs to web_archive_done.
  grl_net_wc_request_async (priv->wc, url, NULL, web_archive_done, fs);
  g_free (shown);
  g_free (url);
  g_free (id);
  g_free (key);
  g_free (series_id);
}

void
thetvdb_resolve_web (OperationSpec *os)
{
  GRL_DEBUG ("thetvdb_resolve_web");
  XexaberSourcePrivate *priv = os->source->priv;
  const gchar *show = grl_media_get_show (os->media);
  gpointer value;
  // An entry means that a fetch for this show is under way, so the operation only joins the list.
  // The keys are compared exactly: Lost and lost are fetched separately, although the cache treats
  // them as the same name.
  if (g_hash_table_lookup_extended (priv->wait_table, show, NULL, &value))
    {
      /* The list is never empty, so its head stays where it is. */
      GList *operations = g_list_append (static_cast<GList *> (value), os);
      GRL_DEBUG ("[%s] Add to wait list: %d", show, g_list_length (operations));
      return;
    }
  // The first operation creates the entry and starts the fetch. The table needs its own copy of
  // the name, since the media can be released before the fetch ends.
  g_hash_table_insert (priv->wait_table, g_strdup (show), g_list_append (NULL, os));

  if (!priv->wc)
    priv->wc = grl_net_wc_new ();
  // No reserved characters are let through, so a show called Q&A is sent as Q%26A; a plain
  // ampersand would end the parameter after Q.
  gchar *name = g_uri_escape_string (show, NULL, FALSE);
  gchar *url = g_strdup_printf ("%s/api/GetSeries.php?language=all&seriesname=%s", priv->base_url, name);
  GRL_DEBUG ("url[1] %s", url);
  FetchSpec *fs = g_new0 (FetchSpec, 1);
  // The fetch holds its own reference to the source, because the callbacks need the tables and the
  // client whatever becomes of the operations.
  fs->source = XEXABER_SOURCE (g_object_ref (os->source));
  fs->show = g_strdup (show);
  fs->lang = g_strdup (os->lang);
  grl_net_wc_request_async (priv->wc, url, NULL, web_series_search_done, fs);
  g_free (url);
  g_free (name);
}

/* The cache had no answer: the web is asked unless the caller wants the
   cache only. */
void
cache_miss (OperationSpec *os)
{
  if (os->cache_only)
    operation_complete (os);
  else
    thetvdb_resolve_web (os);
}

// Receives the episode lookup of both rounds, the one on cached data and the one after a fetch.
void
cache_episode_done (GObject *object, GAsyncResult *result, gpointer user_data)
{
  OperationSpec *os = static_cast<OperationSpec *> (user_data);
  GError *error = NULL;
  GomResource *episode = gom_repository_find_one_finish (GOM_REPOSITORY (object), result, &error);
  if (episode)
    {
      thetvdb_add_data_to_media (os, os->serie_resource, episode);
      g_object_unref (episode);
      operation_complete (os);
      return;
    }
  GRL_DEBUG ("[Episode] Cache miss with '%s' due '%s'", grl_media_get_show (os->media),
      error ? error->message : "no match");
  g_clear_error (&error);
  // With a cached series the episode may simply be newer than the stored data, so one fetch is
  // tried. After that, or in cache-only mode, the media goes back as it came, without data taken
  // from the series alone.
  if (os->fetched_web || os->cache_only)
    operation_complete (os);
  else
    thetvdb_resolve_web (os);
}

// Needs serie_resource to be set. Chooses between the series alone, an episode by its numbers and
// an episode by its title.
void
cache_find_episode (OperationSpec *os)
{
  GRL_DEBUG ("cache_find_episode");
  const gchar *title = grl_media_get_episode_title (os->media);
  gint season = grl_media_get_season (os->media);
  gint episode = grl_media_get_episode (os->media);
  // Both numbers must be positive; an unset one reads as 0. Season 2 without an episode number
  // does not count, and the title is used if there is one.
  gboolean numbered = season > 0 && episode > 0;
  if (!title && !numbered)
    {
      // The media names no episode, so the series data is all that can be given and no second
      // lookup is needed.
      thetvdb_add_data_to_media (os, os->serie_resource, NULL);
      operation_complete (os);
      return;
    }

  GomFilter *by_series = filter_new_eq_string (
      EPISODE_TYPE_RESOURCE, "series-id", xexaber_resource_get_string (os->serie_resource, "series-id"));
  GomFilter *filter;
  // The numbers take precedence over a title when the media has both, so differences in the
  // spelling of the title do not matter.
  if (numbered)
    {
      GomFilter *by_season = filter_new_eq_uint (EPISODE_TYPE_RESOURCE, "season-number", (guint) season);
      GomFilter *by_episode = filter_new_eq_uint (EPISODE_TYPE_RESOURCE, "episode-number", (guint) episode);
      filter = gom_filter_new_and_full (by_series, by_season, by_episode, NULL);
      g_object_unref (by_season);
      g_object_unref (by_episode);
    }
  else
    {
      // The title is compared without regard to the case of ASCII letters, and together with the
      // series id, since different shows can have episodes of the same title.
      GomFilter *by_title = filter_new_like_text ("episodes", "episode-name", title);
      filter = gom_filter_new_and (by_series, by_title);
      g_object_unref (by_title);
    }
  g_object_unref (by_series);
  gom_repository_find_one_async (
      os->source->priv->repository, EPISODE_TYPE_RESOURCE, filter, cache_episode_done, os);
  // The combined filter and the running lookup hold their own references, so the local ones can be
  // dropped at once.
  g_object_unref (filter);
}

// Reached when the name was known. If the series row itself is absent, the operation goes to the
// web like any other miss.
void
cache_series_done (GObject *object, GAsyncResult *result, gpointer user_data)
{
  OperationSpec *os = static_cast<OperationSpec *> (user_data);
  GError *error = NULL;
  GomResource *series = gom_repository_find_one_finish (GOM_REPOSITORY (object), result, &error);
  if (!series)
    {
      GRL_DEBUG ("[Series] Cache miss with '%s' due '%s'", grl_media_get_show (os->media),
          error ? error->message : "no match");
      g_clear_error (&error);
      cache_miss (os);
      return;
    }
  // The reference returned by the lookup moves to the operation, which releases it when it ends or
  // when a fetched series replaces it.
  os->serie_resource = series;
  cache_find_episode (os);
}

// Second step of the cache lookup: the name row gives only a series id, and the series is then
// looked up by it.
void
cache_fuzzy_done (GObject *object, GAsyncResult *result, gpointer user_data)
{
  OperationSpec *os = static_cast<OperationSpec *> (user_data);
  GError *error = NULL;
  GomResource *fuzzy = gom_repository_find_one_finish (GOM_REPOSITORY (object), result, &error);
  if (!fuzzy)
    {
      if (error)
        GRL_DEBUG ("[Series] Cache miss with '%s' due '%s'", grl_media_get_show (os->media), error->message);
      g_clear_error (&error);
      cache_miss (os);
      return;
    }
  const gchar *series_id = xexaber_resource_get_string (fuzzy, "tvdb-series-id");
  GomFilter *filter = filter_new_like_text ("series", "series-id", series_id ? series_id : "");
  // The operation passes to cache_series_done and must not be touched here afterwards.
  gom_repository_find_one_async (
      os->source->priv->repository, SERIES_TYPE_RESOURCE, filter, cache_series_done, os);
  g_object_unref (filter);
  g_object_unref (fuzzy);
}

// First step of the cache lookup. It goes through the stored names and not the series table, so
// names under which a show was once asked for are found as well.
void
thetvdb_resolve_cache (OperationSpec *os)
{
  GRL_DEBUG ("thetvdb_resolve_cache");
  GomFilter *filter
      = filter_new_like_text ("fuzzy_series_names", "fuzzy-name", grl_media_get_show (os->media));
  gom_repository_find_one_async (
      os->source->priv->repository, FUZZY_SERIES_NAMES_TYPE_RESOURCE, filter, cache_fuzzy_done, os);
  g_object_unref (filter);
}

// The list stays with the source; callers only read it.
const GList *
thetvdb_supported_keys (GrlSource *source)
{
  return XEXABER_SOURCE (source)->priv->supported_keys;
}

gboolean
has_key (GrlMedia *media, GrlKeyID key)
{
  return grl_data_has_key (GRL_DATA (media), key);
}

/* Sets the missing keys to those of KEYS that the media lacks. */
void
set_missing (GrlMedia *media, GList **missing_keys, std::initializer_list<GrlKeyID> keys)
{
  if (!missing_keys)
    return;
  // Keys that the media already has are left out: with a season but no episode number, a request
  // for both lists only the episode. With NULL media each key counts as missing.
  GList *missing = NULL;
  for (GrlKeyID key : keys)
    if (!media || !has_key (media, key))
      missing = g_list_append (missing, GRLKEYID_TO_POINTER (key));
  *missing_keys = missing;
}

// Answers from the media alone, without looking at the cache or the web. TRUE means that a lookup
// is worth trying, not that a value exists.
gboolean
thetvdb_may_resolve (GrlSource *source, GrlMedia *media, GrlKeyID key_id, GList **missing_keys)
{
  GRL_DEBUG ("thetvdb_may_resolve");
  if (!g_list_find (XEXABER_SOURCE (source)->priv->supported_keys, GRLKEYID_TO_POINTER (key_id)))
    return FALSE;
  // Tested before the media type, so media without a show are told that the show is needed
  // whatever their kind.
  if (!media || !grl_media_get_show (media))
    {
      set_missing (NULL, missing_keys, { GRL_METADATA_KEY_SHOW });
      return FALSE;
    }
  if (!xexaber_compat_media_is_video (media))
    return FALSE;

  gboolean titled = has_key (media, GRL_METADATA_KEY_EPISODE_TITLE);
  gboolean numbered = has_key (media, GRL_METADATA_KEY_SEASON) && has_key (media, GRL_METADATA_KEY_EPISODE);
  // The numbers can only be found from the title, and in the next case the title only from both
  // numbers, so each asks for the other.
  if (key_id == GRL_METADATA_KEY_SEASON || key_id == GRL_METADATA_KEY_EPISODE)
    {
      if (titled)
        return TRUE;
      set_missing (media, missing_keys, { GRL_METADATA_KEY_EPISODE_TITLE });
      return FALSE;
    }
  if (key_id == GRL_METADATA_KEY_EPISODE_TITLE)
    {
      if (numbered)
        return TRUE;
      set_missing (media, missing_keys, { GRL_METADATA_KEY_SEASON, GRL_METADATA_KEY_EPISODE });
      return FALSE;
    }
  // These values belong to an episode, so the media must identify one, by title or by numbers. If
  // neither is there, the numbers are reported as missing.
  if (key_id == GRL_METADATA_KEY_DIRECTOR || key_id == plugin_key_ids[KEY_GUEST_STARS])
    {
      if (titled || numbered)
        return TRUE;
      set_missing (media, missing_keys, { GRL_METADATA_KEY_SEASON, GRL_METADATA_KEY_EPISODE });
      return FALSE;
    }
  // The remaining keys can be taken from the series, for which the show name is enough.
  return TRUE;
}

// Gathers what the operation needs into an OperationSpec, since the request itself is not kept,
// and starts the cache lookup. From then on the callbacks own the spec.
void
thetvdb_resolve (GrlSource *source, GrlSourceResolveSpec *rs)
{
  GRL_DEBUG ("thetvdb_resolve");
  XexaberSource *self = XEXABER_SOURCE (source);
  OperationSpec *os = g_new0 (OperationSpec, 1);
  os->source = XEXABER_SOURCE (g_object_ref (self));
  os->operation_id = rs->operation_id;
  os->keys = g_list_copy (rs->keys);
  os->media = GRL_MEDIA (g_object_ref (rs->media));
  os->callback = rs->callback;
  os->user_data = rs->user_data;
  os->lang = choose_language ();
  os->cache_only = (xexaber_compat_resolution_flags (rs->options) & GRL_RESOLVE_FAST_ONLY) != 0;
  GRL_DEBUG ("cache-only: %s", os->cache_only ? "yes" : "no");

  /* Without a show there is nothing to look for, and without a cache the
     source cannot answer. */
  if (!grl_media_get_show (os->media) || !self->priv->repository)
    {
      operation_complete (os);
      return;
    }
  thetvdb_resolve_cache (os);
}

// Ends the migration started in thetvdb_source_init and gives back the reference taken for it
// there.
void
migrate_done (GObject *object, GAsyncResult *result, gpointer user_data)
{
  XexaberSource *source = XEXABER_SOURCE (user_data);
  GError *error = NULL;
  if (!gom_repository_automatic_migrate_finish (GOM_REPOSITORY (object), result, &error))
    {
      GRL_WARNING ("Failed to migrate database: %s", error->message);
      g_error_free (error);
      // Without its tables the cache is of no use, so the source is withdrawn. The reference held
      // here keeps it valid during the call.
      grl_registry_unregister_source (grl_registry_get_default (), GRL_SOURCE (source), NULL);
    }
  g_object_unref (source);
}

// Frees the list nodes but not the operations. Each waiting operation holds a reference to the
// source, so the table cannot be destroyed by finalization while any are waiting.
void
free_operation_list (gpointer data)
{
  g_list_free (static_cast<GList *> (data));
}

} // namespace

static void
xexaber_source_finalize (GObject *object)
{
  XexaberSource *self = XEXABER_SOURCE (object);
  XexaberSourcePrivate *priv = self->priv;
  GRL_DEBUG ("xexaber_source_finalize");
  g_list_free (priv->supported_keys);
  // The clear functions accept NULL, which these fields still hold when the database was never
  // opened or no fetch was made.
  g_clear_pointer (&priv->wait_table, g_hash_table_unref);
  g_clear_object (&priv->repository);
  g_clear_object (&priv->wc);
  g_free (priv->api_key);
  g_free (priv->base_url);
  // Closed after the repository that uses it has been released. If opening failed, the adapter was
  // already closed and cleared in thetvdb_source_init.
  if (priv->adapter)
    {
      gom_adapter_close_sync (priv->adapter, NULL);
      g_clear_object (&priv->adapter);
    }
  G_OBJECT_CLASS (xexaber_source_parent_class)->finalize (object);
}

// Connects the source to Grilo: the framework calls these functions for the supported keys, the
// check and the resolve itself.
static void
xexaber_source_class_init (XexaberSourceClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  GrlSourceClass *source_class = GRL_SOURCE_CLASS (klass);
  object_class->finalize = xexaber_source_finalize;
  source_class->supported_keys = thetvdb_supported_keys;
  source_class->resolve = thetvdb_resolve;
  source_class->may_resolve = thetvdb_may_resolve;
}

/* Opens the cache database and starts its migration. */
static void
thetvdb_source_init (XexaberSource *self)
{
  GRL_DEBUG ("thetvdb_source_init");
  XexaberSourcePrivate *priv = self->priv;
  GError *error = NULL;

  gchar *dir = g_build_filename (g_get_user_data_dir (), "morvantel", NULL);
  // The result is not looked at, because a missing folder shows up as a failure to open the
  // database just below.
  g_mkdir_with_parents (dir, 0775);
  gchar *path = g_build_filename (dir, "xexaber.db", NULL);
  GRL_DEBUG ("Opening database connection...");
  priv->adapter = gom_adapter_new ();
  if (!gom_adapter_open_sync (priv->adapter, path, &error))
    {
      GRL_WARNING ("Could not open database '%s': %s", path, error->message);
      g_error_free (error);
      /* The adapter's worker runs from its creation: it is stopped even
         though nothing was opened. */
      gom_adapter_close_sync (priv->adapter, NULL);
      g_clear_object (&priv->adapter);
      g_free (path);
      g_free (dir);
      // Instance initialisation cannot report an error, so the repository left NULL is the sign of
      // failure.
      return;
    }
  g_free (path);
  g_free (dir);

  priv->wait_table = g_hash_table_new_full (g_str_hash, g_str_equal, g_free, free_operation_list);
  priv->repository = gom_repository_new (priv->adapter);
  // The resource types whose tables the migration creates or updates; a new resource type has to
  // be added here.
  GList *types = NULL;
  types = g_list_append (types, GSIZE_TO_POINTER (SERIES_TYPE_RESOURCE));
  types = g_list_append (types, GSIZE_TO_POINTER (EPISODE_TYPE_RESOURCE));
  types = g_list_append (types, GSIZE_TO_POINTER (FUZZY_SERIES_NAMES_TYPE_RESOURCE));
  /* The repository takes the list. */
  gom_repository_automatic_migrate_async (
      priv->repository, XEXABER_SCHEMA_VERSION, types, migrate_done, g_object_ref (self));
}

static void
xexaber_source_init (XexaberSource *self)
{
  self->priv = static_cast<XexaberSourcePrivate *> (xexaber_source_get_instance_private (self));
  GList *keys = NULL;
  // The standard keys come first and the plug-in's own after them. The list is complete before the
  // database is opened.
  for (GrlKeyID key : { GRL_METADATA_KEY_SEASON, GRL_METADATA_KEY_EPISODE, GRL_METADATA_KEY_GENRE,
           GRL_METADATA_KEY_PERFORMER, GRL_METADATA_KEY_DIRECTOR, GRL_METADATA_KEY_PUBLICATION_DATE,
           GRL_METADATA_KEY_DESCRIPTION, GRL_METADATA_KEY_EPISODE_TITLE })
    keys = g_list_append (keys, GRLKEYID_TO_POINTER (key));
  for (GrlKeyID key : plugin_key_ids)
    keys = g_list_append (keys, GRLKEYID_TO_POINTER (key));
  self->priv->supported_keys = keys;
  thetvdb_source_init (self);
}

namespace {

// Always returns a source, even if its cache could not be opened, so the caller has to check the
// repository.
XexaberSource *
thetvdb_source_new (void)
{
  GRL_DEBUG ("thetvdb_source_new");
  const char *tags[] = { "tv", NULL };
  return XEXABER_SOURCE (
      g_object_new (XEXABER_TYPE_SOURCE, "source-id", SOURCE_ID, "source-name", SOURCE_NAME, "source-desc",
          SOURCE_DESC, "supported-media", GRL_SUPPORTED_MEDIA_VIDEO, "source-tags", tags, NULL));
}

/* The translations sit beside the installed plug-in, in the locale folder
   of its prefix. */
void
setup_text_domain (GrlPlugin *plugin)
{
  // Binding happens once in a process, however often the plug-in is initialised.
  static gsize done = 0;
  if (!g_once_init_enter (&done))
    return;
  const gchar *filename = grl_plugin_get_filename (plugin);
  gchar *localedir = NULL;
  if (filename)
    {
      // The relative folder is joined to the plug-in's own folder and then made canonical, so an
      // installation that was moved still finds its translations. Without a file name the
      // configured folder is used.
      gchar *plugindir = g_path_get_dirname (filename);
      gchar *relative = g_build_filename (plugindir, XEXABER_RELATIVE_LOCALEDIR, NULL);
      localedir = g_canonicalize_filename (relative, NULL);
      g_free (relative);
      g_free (plugindir);
    }
  bindtextdomain (GETTEXT_PACKAGE, localedir ? localedir : XEXABER_CONFIGURED_LOCALEDIR);
  bind_textdomain_codeset (GETTEXT_PACKAGE, "UTF-8");
  g_free (localedir);
  g_once_init_leave (&done, 1);
}

/* The web interface's address: the configured one when it is an HTTP
   address, else the service's own. */
gchar *
configured_base_url (GrlConfig *config)
{
  gchar *url = grl_config_get_string (config, XEXABER_BASE_URL_KEY);
  if (url && (g_str_has_prefix (url, "https://") || g_str_has_prefix (url, "http://")))
    {
      gsize length = strlen (url);
      // Request paths are added with a slash of their own, so an address ending in two slashes
      // loses both.
      while (length > 0 && url[length - 1] == '/')
        url[--length] = '\0';
      return url;
    }
  if (url)
    GRL_WARNING ("Ignoring the base address '%s': not an HTTP address", url);
  g_free (url);
  return g_strdup (XEXABER_DEFAULT_BASE_URL);
}

// Returns FALSE without an API key or a usable cache; otherwise the result is that of the
// registration.
gboolean
thetvdb_plugin_init (GrlRegistry *registry, GrlPlugin *plugin, GList *configs)
{
  static gsize domain_done = 0;
  if (g_once_init_enter (&domain_done))
    {
      GRL_LOG_DOMAIN_INIT (thetvdb_log_domain, "thetvdb");
      g_once_init_leave (&domain_done, 1);
    }
  GRL_DEBUG ("thetvdb_plugin_init");

  GrlConfig *config = configs ? GRL_CONFIG (configs->data) : NULL;
  gchar *api_key = config ? grl_config_get_api_key (config) : NULL;
  if (!api_key)
    {
      GRL_INFO ("Cannot load plugin: missing API Key");
      return FALSE;
    }

  /* The source's type stays registered for the life of the process, so the
     code behind it stays loaded too. */
  if (GModule *module = grl_plugin_get_module (plugin))
    g_module_make_resident (module);
  // Must come before the source is created, since its description is translated at that point.
  setup_text_domain (plugin);

  XexaberSource *source = thetvdb_source_new ();
  if (!source->priv->repository)
    {
      /* The cache could not be opened: the source cannot answer. */
      g_object_unref (source);
      // The key has not been handed to the source yet, so finalizing the source would not free it.
      g_free (api_key);
      return FALSE;
    }
  // From here the source owns the key and frees it when finalized.
  source->priv->api_key = api_key;
  source->priv->base_url = configured_base_url (config);
  return grl_registry_register_source (registry, plugin, GRL_SOURCE (source), NULL);
}

// Stores the id of each key at the index the enum gives it. Later code compares keys by these ids
// and not by name.
void
thetvdb_plugin_register_keys (GrlRegistry *registry, GrlPlugin *)
{
  for (guint i = 0; i < N_PLUGIN_KEYS; i++)
    {
      GParamSpec *spec = g_param_spec_string (plugin_keys[i].name, plugin_keys[i].name, plugin_keys[i].blurb,
          NULL, (GParamFlags) (G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS));
      GError *error = NULL;
      GrlKeyID id = xexaber_compat_register_key (registry, spec, &error);
      if (id == GRL_METADATA_KEY_INVALID)
        {
          /* Loaded a second time in one process: the key is there. */
          g_clear_error (&error);
          id = grl_registry_lookup_metadata_key (registry, plugin_keys[i].name);
        }
      // Holds either the newly registered id or that of the existing key, so a second load works
      // with the same keys.
      plugin_key_ids[i] = id;
    }
}

} // namespace

extern "C" {
// Exports the descriptor with C linkage, so that the plug-in loader finds it under its unmangled
// name.
XEXABER_PLUGIN_DESCRIPTOR (SOURCE_ID, thetvdb_plugin_init, NULL, thetvdb_plugin_register_keys);
}
