/* The session: one engine session, configured once at creation.  */
#include "huvarn-private.h"

#include <libtorrent/alert_types.hpp>
#include <libtorrent/extensions/smart_ban.hpp>
#include <libtorrent/extensions/ut_metadata.hpp>
#include <libtorrent/extensions/ut_pex.hpp>
#include <libtorrent/fingerprint.hpp>
#include <libtorrent/magnet_uri.hpp>
#include <libtorrent/read_resume_data.hpp>
#include <libtorrent/session_params.hpp>
#include <libtorrent/write_resume_data.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

GQuark
lib_torrent_session_error_quark (void)
{
  return g_quark_from_static_string ("test_error-quark");
}

typedef struct {
  lt::session *session;
  gchar *name;
  gchar *listen_interface;
  gboolean dht;
  gboolean lsd;
  gboolean upnp;
} LibTorrentSessionPrivate;

G_DEFINE_TYPE_WITH_PRIVATE (LibTorrentSession, lib_torrent_session, G_TYPE_OBJECT)

enum {
  PROP_0,
  PROP_NAME,
  PROP_PAUSED,
  PROP_DOWNLOAD_RATE_LIMIT,
  PROP_UPLOAD_RATE_LIMIT,
  PROP_LISTEN_INTERFACE,
  PROP_DHT,
  PROP_LSD,
  PROP_UPNP,
  N_PROPS
};

static GParamSpec *props[N_PROPS];

static LibTorrentSessionPrivate *
session_priv (LibTorrentSession *self)
{
  return static_cast<LibTorrentSessionPrivate *> (lib_torrent_session_get_instance_private (self));
}

static lt::session &
engine (LibTorrentSession *self)
{
  return *session_priv (self)->session;
}

/* The engine sessions alive, which the process stops when it exits: a
   program may exit without releasing its sessions, and the engine's thread
   must not run on while the process tears down what it uses (the TLS
   library's state among it).  The list is never freed, so that it is
   there for the handler however late that runs.  */
static std::mutex live_lock;
static std::vector<lt::session *> *live_sessions;

static void
stop_live_sessions (void)
{
  std::vector<lt::session *> stopping;
  {
    std::lock_guard<std::mutex> hold (live_lock);
    stopping.swap (*live_sessions);
  }
  /* All are told to stop first, so that their waits (for a name look-up
     of the engine that is under way, say) run side by side; a proxy's
     destructor waits for its session's thread.  */
  std::vector<lt::session_proxy> proxies;
  for (lt::session *s : stopping)
    proxies.push_back (s->abort ());
  for (lt::session *s : stopping)
    delete s;
}

/* Adds a session whose engine has started.  The handler is registered
   after the first engine started, and so after the TLS library registered
   its own clean-up, which then runs after it.  */
static void
add_live_session (lt::session *s)
{
  static std::once_flag registered;
  std::lock_guard<std::mutex> hold (live_lock);
  if (!live_sessions)
    live_sessions = new std::vector<lt::session *>;
  live_sessions->push_back (s);
  std::call_once (registered, [] { std::atexit (stop_live_sessions); });
}

/* Takes a session out of the list; FALSE when the process has stopped it
   already.  */
static bool
remove_live_session (lt::session *s)
{
  std::lock_guard<std::mutex> hold (live_lock);
  if (!live_sessions)
    return false;
  for (auto i = live_sessions->begin (); i != live_sessions->end (); ++i)
    if (*i == s)
      {
        live_sessions->erase (i);
        return true;
      }
  return false;
}

static void lib_torrent_session_set_name (LibTorrentSession *self, const gchar *name);

static void
lib_torrent_session_get_property (GObject *object, guint prop_id, GValue *value, GParamSpec *pspec)
{
  auto *self = LIB_TORRENT_SESSION (object);
  LibTorrentSessionPrivate *priv = session_priv (self);
  switch (prop_id)
    {
    case PROP_NAME:
      g_value_set_string (value, priv->name);
      break;
    case PROP_PAUSED:
      g_value_set_boolean (value, lib_torrent_session_get_paused (self));
      break;
    case PROP_DOWNLOAD_RATE_LIMIT:
      g_value_set_int (value, lib_torrent_session_get_download_rate_limit (self));
      break;
    case PROP_UPLOAD_RATE_LIMIT:
      g_value_set_int (value, lib_torrent_session_get_upload_rate_limit (self));
      break;
    case PROP_LISTEN_INTERFACE:
      g_value_set_string (value, priv->listen_interface);
      break;
    case PROP_DHT:
      g_value_set_boolean (value, priv->dht);
      break;
    case PROP_LSD:
      g_value_set_boolean (value, priv->lsd);
      break;
    case PROP_UPNP:
      g_value_set_boolean (value, priv->upnp);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, prop_id, pspec);
    }
}

static void
lib_torrent_session_set_property (GObject *object, guint prop_id, const GValue *value, GParamSpec *pspec)
{
  auto *self = LIB_TORRENT_SESSION (object);
  LibTorrentSessionPrivate *priv = session_priv (self);
  switch (prop_id)
    {
    case PROP_NAME:
      lib_torrent_session_set_name (self, g_value_get_string (value));
      break;
    case PROP_PAUSED:
      lib_torrent_session_set_paused (self, g_value_get_boolean (value));
      break;
    case PROP_DOWNLOAD_RATE_LIMIT:
      lib_torrent_session_set_download_rate_limit (self, g_value_get_int (value));
      break;
    case PROP_UPLOAD_RATE_LIMIT:
      lib_torrent_session_set_upload_rate_limit (self, g_value_get_int (value));
      break;
    case PROP_LISTEN_INTERFACE:
      g_free (priv->listen_interface);
      priv->listen_interface = g_value_dup_string (value);
      break;
    case PROP_DHT:
      priv->dht = g_value_get_boolean (value);
      break;
    case PROP_LSD:
      priv->lsd = g_value_get_boolean (value);
      break;
    case PROP_UPNP:
      priv->upnp = g_value_get_boolean (value);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, prop_id, pspec);
    }
}

/* Creates the engine session once the construct properties are set.  */
static void
lib_torrent_session_constructed (GObject *object)
{
  G_OBJECT_CLASS (lib_torrent_session_parent_class)->constructed (object);
  LibTorrentSessionPrivate *priv = session_priv (LIB_TORRENT_SESSION (object));

  lt::settings_pack settings = lt::high_performance_seed ();
  settings.set_str (lt::settings_pack::user_agent, "hulmet");
  settings.set_str (lt::settings_pack::peer_fingerprint, lt::generate_fingerprint ("Hu", 1, 0, 0, 0));
  settings.set_int (lt::settings_pack::alert_mask, lt::alert::error_notification);
  const char *iface = priv->listen_interface ? priv->listen_interface : "0.0.0.0";
  settings.set_str (lt::settings_pack::listen_interfaces, std::string (iface) + ":0");
  settings.set_str (lt::settings_pack::dht_bootstrap_nodes, "router.bittorrent.com:6881");
  settings.set_bool (lt::settings_pack::enable_lsd, priv->lsd);
  settings.set_bool (lt::settings_pack::enable_dht, priv->dht);
  settings.set_bool (lt::settings_pack::enable_upnp, priv->upnp);
  settings.set_bool (lt::settings_pack::enable_natpmp, false);

  lt::session_params params (std::move (settings), {});
  priv->session = new lt::session (std::move (params));
  priv->session->add_extension (&lt::create_ut_metadata_plugin);
  priv->session->add_extension (&lt::create_ut_pex_plugin);
  priv->session->add_extension (&lt::create_smart_ban_plugin);
  /* The engine's thread sets itself up (its TLS contexts among it) after
     the session is made; a call it answers waits for that, so that a
     program may exit at any time after this.  */
  (void) priv->session->get_settings ();
  add_live_session (priv->session);
}

static void
lib_torrent_session_finalize (GObject *object)
{
  LibTorrentSessionPrivate *priv = session_priv (LIB_TORRENT_SESSION (object));
  /* Stops the engine's threads and closes its sockets, unless the
     process stopped them when it began to exit.  */
  if (remove_live_session (priv->session))
    delete priv->session;
  priv->session = NULL;
  g_free (priv->name);
  g_free (priv->listen_interface);
  G_OBJECT_CLASS (lib_torrent_session_parent_class)->finalize (object);
}

static void
lib_torrent_session_class_init (LibTorrentSessionClass *klass)
{
  GObjectClass *oc = G_OBJECT_CLASS (klass);
  oc->get_property = lib_torrent_session_get_property;
  oc->set_property = lib_torrent_session_set_property;
  oc->constructed = lib_torrent_session_constructed;
  oc->finalize = lib_torrent_session_finalize;

  const GParamFlags rw = GParamFlags (G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS | G_PARAM_EXPLICIT_NOTIFY);
  const GParamFlags construct_only
      = GParamFlags (G_PARAM_READWRITE | G_PARAM_CONSTRUCT_ONLY | G_PARAM_STATIC_STRINGS);
  props[PROP_NAME] = g_param_spec_string ("name", "name", "name", NULL, GParamFlags (rw | G_PARAM_CONSTRUCT));
  props[PROP_PAUSED] = g_param_spec_boolean ("paused", "paused", "paused", FALSE, rw);
  props[PROP_DOWNLOAD_RATE_LIMIT] = g_param_spec_int (
      "download-rate-limit", "download-rate-limit", "download-rate-limit", G_MININT, G_MAXINT, 0, rw);
  props[PROP_UPLOAD_RATE_LIMIT] = g_param_spec_int (
      "upload-rate-limit", "upload-rate-limit", "upload-rate-limit", G_MININT, G_MAXINT, 0, rw);
  props[PROP_LISTEN_INTERFACE] = g_param_spec_string (
      "listen-interface", "listen-interface", "listen-interface", "0.0.0.0", construct_only);
  props[PROP_DHT] = g_param_spec_boolean ("dht", "dht", "dht", TRUE, construct_only);
  props[PROP_LSD] = g_param_spec_boolean (
      "local-service-discovery", "local-service-discovery", "local-service-discovery", TRUE, construct_only);
  props[PROP_UPNP] = g_param_spec_boolean ("upnp", "upnp", "upnp", TRUE, construct_only);
  g_object_class_install_properties (oc, N_PROPS, props);
}

static void
lib_torrent_session_init (LibTorrentSession *self)
{
  LibTorrentSessionPrivate *priv = session_priv (self);
  priv->dht = priv->lsd = priv->upnp = TRUE;
}

LibTorrentSession *
lib_torrent_session_new (const gchar *name)
{
  return static_cast<LibTorrentSession *> (g_object_new (LIB_TORRENT_TYPE_SESSION, "name", name, NULL));
}

const gchar *
lib_torrent_session_get_name (LibTorrentSession *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  return session_priv (self)->name;
}

static void
lib_torrent_session_set_name (LibTorrentSession *self, const gchar *name)
{
  g_return_if_fail (self != NULL);
  LibTorrentSessionPrivate *priv = session_priv (self);
  g_free (priv->name);
  priv->name = g_strdup (name);
  g_object_notify_by_pspec (G_OBJECT (self), props[PROP_NAME]);
}

void
lib_torrent_session_pause (LibTorrentSession *self)
{
  g_return_if_fail (self != NULL);
  engine (self).pause ();
}

void
lib_torrent_session_resume (LibTorrentSession *self)
{
  g_return_if_fail (self != NULL);
  engine (self).resume ();
}

gboolean
lib_torrent_session_is_paused (LibTorrentSession *self)
{
  g_return_val_if_fail (self != NULL, FALSE);
  return engine (self).is_paused ();
}

gboolean
lib_torrent_session_get_paused (LibTorrentSession *self)
{
  return lib_torrent_session_is_paused (self);
}

void
lib_torrent_session_set_paused (LibTorrentSession *self, gboolean paused)
{
  g_return_if_fail (self != NULL);
  if (paused)
    engine (self).pause ();
  else
    engine (self).resume ();
  g_object_notify_by_pspec (G_OBJECT (self), props[PROP_PAUSED]);
}

static gint
rate_limit (LibTorrentSession *self, int setting)
{
  return engine (self).get_settings ().get_int (setting);
}

static void
set_rate_limit (LibTorrentSession *self, int setting, gint limit, int prop)
{
  lt::settings_pack pack;
  pack.set_int (setting, limit);
  engine (self).apply_settings (std::move (pack));
  g_object_notify_by_pspec (G_OBJECT (self), props[prop]);
}

gint
lib_torrent_session_get_download_rate_limit (LibTorrentSession *self)
{
  g_return_val_if_fail (self != NULL, 0);
  return rate_limit (self, lt::settings_pack::download_rate_limit);
}

void
lib_torrent_session_set_download_rate_limit (LibTorrentSession *self, gint limit)
{
  g_return_if_fail (self != NULL);
  set_rate_limit (self, lt::settings_pack::download_rate_limit, limit, PROP_DOWNLOAD_RATE_LIMIT);
}

gint
lib_torrent_session_get_upload_rate_limit (LibTorrentSession *self)
{
  g_return_val_if_fail (self != NULL, 0);
  return rate_limit (self, lt::settings_pack::upload_rate_limit);
}

void
lib_torrent_session_set_upload_rate_limit (LibTorrentSession *self, gint limit)
{
  g_return_if_fail (self != NULL);
  set_rate_limit (self, lt::settings_pack::upload_rate_limit, limit, PROP_UPLOAD_RATE_LIMIT);
}

LibTorrentTorrent *
lib_torrent_session_find_torrent (LibTorrentSession *self, const gchar *hash)
{
  g_return_val_if_fail (self != NULL, NULL);
  g_return_val_if_fail (hash != NULL, NULL);
  return lib_torrent_torrent_new_from_handle (engine (self).find_torrent (huvarn_hash_from_hex (hash)));
}

void
lib_torrent_session_remove_torrent (LibTorrentSession *self, LibTorrentTorrent *torrent, gint options)
{
  g_return_if_fail (self != NULL);
  g_return_if_fail (torrent != NULL);
  huvarn_guarded_void (G_STRFUNC, [&] {
    engine (self).remove_torrent (lib_torrent_torrent_get_handle (torrent), lt::remove_flags_t (options));
  });
}

GList *
lib_torrent_session_get_torrents (LibTorrentSession *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  GList *out = NULL;
  for (const lt::torrent_handle &h : engine (self).get_torrents ())
    out = g_list_prepend (out, lib_torrent_torrent_new_from_handle (h));
  return g_list_reverse (out);
}

/* Fast-resume files.  */

static std::string
fast_resume_path (const std::string &directory, const std::string &name)
{
  return directory + "/" + name + ".fastresume";
}

/* The contents of the fast-resume file at PATH, or nothing when it is
   missing, unreadable or larger than 8,000,000 bytes.  */
static std::vector<char>
load_file (const std::string &path)
{
  std::vector<char> buffer;
  FILE *f = std::fopen (path.c_str (), "rb");
  if (!f)
    return buffer;
  if (std::fseek (f, 0, SEEK_END) == 0)
    {
      const long length = std::ftell (f);
      if (length > 0 && length <= 8000000 && std::fseek (f, 0, SEEK_SET) == 0)
        {
          buffer.resize (length, 0);
          if (std::fread (buffer.data (), 1, length, f) != size_t (length))
            buffer.clear ();
        }
    }
  std::fclose (f);
  return buffer;
}

/* Whether resume data naming the info-hashes RESUME may belong to the
   torrent of TORRENT: an info-hash it names must be the torrent's.  */
static bool
resume_fits (const lt::info_hash_t &resume, const lt::info_hash_t &torrent)
{
  if (resume.has_v1 () && resume.v1 != torrent.v1)
    return false;
  if (resume.has_v2 () && resume.v2 != torrent.v2)
    return false;
  return true;
}

/* Add parameters from the resume data of the fast-resume file beside the
   torrent named NAME in DIRECTORY, or plain parameters when there is none
   that the engine can read.  Files are found by name only, so the file may
   be another torrent's of the same name (an older edition of the same
   folder, say): resume data of another torrent is not used, as the engine
   would refuse the torrent with it, or add the other torrent in place of a
   magnet link's.  */
static lt::add_torrent_params
params_with_resume (const std::string &directory, const std::string &name, const lt::info_hash_t &hashes)
{
  std::vector<char> data = load_file (fast_resume_path (directory, name));
  if (!data.empty ())
    {
      lt::error_code ec;
      lt::add_torrent_params p = lt::read_resume_data (data, ec);
      if (!ec && resume_fits (p.info_hashes, hashes))
        return p;
    }
  return lt::add_torrent_params ();
}

static void
set_start_flags (lt::add_torrent_params &p, const char *target_path, gboolean seed)
{
  p.save_path = target_path;
  p.storage_mode = lt::storage_mode_allocate;
  p.flags &= ~(lt::torrent_flags::paused | lt::torrent_flags::auto_managed | lt::torrent_flags::seed_mode);
  if (seed)
    p.flags |= lt::torrent_flags::seed_mode;
}

static LibTorrentTorrent *
add_with_info (
    LibTorrentSession *self, std::shared_ptr<lt::torrent_info> info, const gchar *target_path, gboolean seed)
{
  lt::add_torrent_params p = params_with_resume (target_path, info->name (), info->info_hashes ());
  p.ti = std::move (info);
  set_start_flags (p, target_path, seed);
  lt::error_code ec;
  lt::torrent_handle h = engine (self).add_torrent (std::move (p), ec);
  if (ec)
    {
      g_warning ("lib_torrent_session_add: %s", ec.message ().c_str ());
      return NULL;
    }
  return lib_torrent_torrent_new_from_handle (h);
}

LibTorrentTorrent *
lib_torrent_session_add_file (
    LibTorrentSession *self, const gchar *path, const gchar *target_path, gboolean seed)
{
  g_return_val_if_fail (self != NULL, NULL);
  g_return_val_if_fail (path != NULL, NULL);
  g_return_val_if_fail (target_path != NULL, NULL);
  lt::error_code ec;
  auto info = std::make_shared<lt::torrent_info> (std::string (path), ec);
  if (ec)
    {
      g_warning ("%s: %s: %s", G_STRFUNC, path, ec.message ().c_str ());
      return NULL;
    }
  return huvarn_guarded (G_STRFUNC, (LibTorrentTorrent *) NULL,
      [&] { return add_with_info (self, std::move (info), target_path, seed); });
}

LibTorrentTorrent *
lib_torrent_session_add_torrent_info (
    LibTorrentSession *self, LibTorrentTorrentInfo *info, const gchar *target_path, gboolean seed)
{
  g_return_val_if_fail (self != NULL, NULL);
  g_return_val_if_fail (info != NULL, NULL);
  g_return_val_if_fail (target_path != NULL, NULL);
  std::shared_ptr<lt::torrent_info> ti = lib_torrent_torrent_info_get_shared (info);
  if (!ti)
    {
      g_critical ("%s: the metainfo object holds no metainfo", G_STRFUNC);
      return NULL;
    }
  return huvarn_guarded (
      G_STRFUNC, (LibTorrentTorrent *) NULL, [&] { return add_with_info (self, ti, target_path, seed); });
}

/* How long adding from a magnet link waits for the metadata before it hands
   back the torrent still fetching it.  */
static const auto magnet_metadata_wait = std::chrono::seconds (120);

LibTorrentTorrent *
lib_torrent_session_add_magnet_uri (LibTorrentSession *self, const gchar *uri, const gchar *target_path)
{
  g_return_val_if_fail (self != NULL, NULL);
  g_return_val_if_fail (uri != NULL, NULL);
  g_return_val_if_fail (target_path != NULL, NULL);
  return huvarn_guarded (G_STRFUNC, (LibTorrentTorrent *) NULL, [&] () -> LibTorrentTorrent * {
    lt::error_code ec;
    lt::add_torrent_params p = lt::parse_magnet_uri (uri, ec);
    if (ec)
      {
        g_warning ("%s: %s", G_STRFUNC, ec.message ().c_str ());
        return NULL;
      }
    set_start_flags (p, target_path, FALSE);
    lt::torrent_handle h = engine (self).add_torrent (p);
    const auto deadline = std::chrono::steady_clock::now () + magnet_metadata_wait;
    while (!h.status ().has_metadata)
      {
        if (std::chrono::steady_clock::now () > deadline)
          return lib_torrent_torrent_new_from_handle (h);
        std::this_thread::sleep_for (std::chrono::milliseconds (50));
      }
    const std::string name = h.status (lt::torrent_handle::query_name).name;
    /* All the torrent's info-hashes, now that its metadata is known: the
       link may name only one of them.  */
    const lt::info_hash_t hashes = h.info_hashes ();
    engine (self).remove_torrent (h);
    /* The removal is asynchronous: wait until the engine has let go of the
       torrent before adding it again.  */
    while (h.is_valid ())
      std::this_thread::sleep_for (std::chrono::milliseconds (10));
    lt::add_torrent_params again = params_with_resume (target_path, name, hashes);
    if (again.info_hashes == lt::info_hash_t ())
      again = p;
    set_start_flags (again, target_path, FALSE);
    return lib_torrent_torrent_new_from_handle (engine (self).add_torrent (std::move (again)));
  });
}

/* Writes the resume data of ALERT beside its torrent's data.  */
static void
write_fast_resume (const lt::save_resume_data_alert &alert)
{
  const lt::torrent_status st
      = alert.handle.status (lt::torrent_handle::query_name | lt::torrent_handle::query_save_path);
  /* A tracker login lives in the tracker's URL (see
     lib_torrent_torrent_set_tracker_login): the file keeps the user name but
     not the password, which would lie in clear beside the download.  */
  lt::add_torrent_params params = alert.params;
  for (std::string &url : params.trackers)
    url = huvarn_url_without_password (url);
  const std::vector<char> data = lt::write_resume_data_buf (params);
  const std::string path = fast_resume_path (st.save_path, st.name);
  FILE *f = std::fopen (path.c_str (), "wb");
  if (!f)
    {
      g_warning ("cannot write the fast-resume file %s: %s", path.c_str (), g_strerror (errno));
      return;
    }
  if (std::fwrite (data.data (), 1, data.size (), f) != data.size ())
    g_warning ("cannot write the fast-resume file %s: %s", path.c_str (), g_strerror (errno));
  std::fclose (f);
}

void
lib_torrent_session_save_torrent (LibTorrentSession *self, LibTorrentTorrent *torrent, GError **error)
{
  g_return_if_fail (self != NULL);
  g_return_if_fail (torrent != NULL);
  const lt::torrent_handle &h = lib_torrent_torrent_get_handle (torrent);
  huvarn_guarded_void (G_STRFUNC, [&] {
    if (!h.status ().has_metadata)
      return;
    h.pause ();
    h.save_resume_data ();
    /* Wait for this torrent's answer; other alerts that arrive meanwhile
       are taken off the queue and dropped.  */
    const auto deadline = std::chrono::steady_clock::now () + std::chrono::seconds (10);
    for (;;)
      {
        const auto left = deadline - std::chrono::steady_clock::now ();
        if (left <= std::chrono::steady_clock::duration::zero ()
            || !engine (self).wait_for_alert (std::chrono::duration_cast<lt::time_duration> (left)))
          {
            g_set_error_literal (error, LIB_TORRENT_SESSION_ERROR, 1, "Can't wait for resume data.");
            return;
          }
        std::vector<lt::alert *> alerts;
        engine (self).pop_alerts (&alerts);
        for (lt::alert *a : alerts)
          {
            if (auto *done = lt::alert_cast<lt::save_resume_data_alert> (a))
              {
                if (done->handle == h)
                  {
                    write_fast_resume (*done);
                    return;
                  }
              }
            else if (auto *failed = lt::alert_cast<lt::save_resume_data_failed_alert> (a))
              {
                if (failed->handle == h)
                  return;
              }
          }
      }
  });
}

void
lib_torrent_session_save_torrents (LibTorrentSession *self)
{
  g_return_if_fail (self != NULL);
  huvarn_guarded_void (G_STRFUNC, [&] {
    std::vector<lt::torrent_handle> handles = engine (self).get_torrents ();
    engine (self).pause ();
    int outstanding = 0;
    for (const lt::torrent_handle &h : handles)
      if (h.is_valid () && h.status ().has_metadata)
        {
          h.save_resume_data ();
          outstanding++;
        }
    while (outstanding > 0)
      {
        if (!engine (self).wait_for_alert (lt::seconds (10)))
          return;
        std::vector<lt::alert *> alerts;
        engine (self).pop_alerts (&alerts);
        for (lt::alert *a : alerts)
          {
            if (auto *done = lt::alert_cast<lt::save_resume_data_alert> (a))
              {
                write_fast_resume (*done);
                outstanding--;
              }
            else if (lt::alert_cast<lt::save_resume_data_failed_alert> (a))
              outstanding--;
          }
      }
  });
}
