/* One torrent of a session: a copy of the engine's handle.  */
#include "huvarn-private.h"

#include <vector>

// Wraps one engine torrent handle in a GObject, so that callers reach the engine through plain
// functions, properties and GLists. An instance starts with an empty handle, and
// lib_torrent_torrent_new_from_handle copies a real one over it; the copy lives until finalize.
// The property hooks hold no logic of their own and forward to the public getters and setters.
// Calls that ask something of the engine run inside huvarn_guarded or huvarn_guarded_void, which
// take the function name for reporting and, where there is a result, the value to fall back on.
// Strings, lists and objects returned from here are new ones that the caller releases.
typedef struct {
  // Owned by the instance: allocated in init, overwritten by assignment and deleted in finalize,
  // so it can be dereferenced without a check at any time in between.
  lt::torrent_handle *handle;
  /* The engine no longer resolves the countries of peers: the choice is
     kept here so that it reads back as set.  */
  gboolean resolve_countries;
} LibTorrentTorrentPrivate;

// GObject fills the private block with zeros, so resolve_countries starts as FALSE without being
// set in init.
G_DEFINE_TYPE_WITH_PRIVATE (LibTorrentTorrent, lib_torrent_torrent, G_TYPE_OBJECT)

enum {
  // GObject reserves property id 0, so the real ids start at 1 and slot 0 of props stays NULL.
  PROP_0,
  PROP_SAVE_PATH,
  PROP_PAUSE,
  PROP_RESOLVE_COUNTRIES,
  PROP_INFO_HASH,
  PROP_STATUS,
  PROP_NAME,
  PROP_INFO,
  N_PROPS
};

// Kept after class_init because the setters notify by spec, which saves a lookup of the property
// by name.
static GParamSpec *props[N_PROPS];

static LibTorrentTorrentPrivate *
torrent_priv (LibTorrentTorrent *self)
{
  return static_cast<LibTorrentTorrentPrivate *> (lib_torrent_torrent_get_instance_private (self));
}

// The reference points into the instance and is good only while the caller keeps self alive. There
// is no NULL check here, so public functions check self before they use it.
const lt::torrent_handle &
lib_torrent_torrent_get_handle (LibTorrentTorrent *self)
{
  return *torrent_priv (self)->handle;
}

static void
lib_torrent_torrent_get_property (GObject *object, guint prop_id, GValue *value, GParamSpec *pspec)
{
  auto *self = LIB_TORRENT_TORRENT (object);
  switch (prop_id)
    {
    case PROP_SAVE_PATH:
      // The getter returns a fresh string and the take variant hands it to the value;
      // g_value_set_string would copy it again and leak the first one.
      g_value_take_string (value, lib_torrent_torrent_get_save_path (self));
      break;
    case PROP_PAUSE:
      g_value_set_boolean (value, lib_torrent_torrent_get_pause (self));
      break;
    case PROP_RESOLVE_COUNTRIES:
      g_value_set_boolean (value, lib_torrent_torrent_get_resolve_countries (self));
      break;
    case PROP_INFO_HASH:
      g_value_take_string (value, lib_torrent_torrent_get_info_hash (self));
      break;
    case PROP_STATUS:
      // The getter's new reference moves into the value. A NULL result is accepted too and leaves
      // the value empty.
      g_value_take_object (value, lib_torrent_torrent_get_status (self));
      break;
    case PROP_NAME:
      g_value_take_string (value, lib_torrent_torrent_get_name (self));
      break;
    case PROP_INFO:
      g_value_take_object (value, lib_torrent_torrent_get_info (self));
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, prop_id, pspec);
    }
}

static void
lib_torrent_torrent_set_property (GObject *object, guint prop_id, const GValue *value, GParamSpec *pspec)
{
  auto *self = LIB_TORRENT_TORRENT (object);
  switch (prop_id)
    {
    case PROP_SAVE_PATH:
      lib_torrent_torrent_set_save_path (self, g_value_get_string (value));
      break;
    case PROP_PAUSE:
      lib_torrent_torrent_set_pause (self, g_value_get_boolean (value));
      break;
    case PROP_RESOLVE_COUNTRIES:
      lib_torrent_torrent_set_resolve_countries (self, g_value_get_boolean (value));
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, prop_id, pspec);
    }
}

static void
lib_torrent_torrent_finalize (GObject *object)
{
  // The handle goes before the parent's finalize is called, while the instance is still whole.
  delete torrent_priv (LIB_TORRENT_TORRENT (object))->handle;
  G_OBJECT_CLASS (lib_torrent_torrent_parent_class)->finalize (object);
}

static void
lib_torrent_torrent_class_init (LibTorrentTorrentClass *klass)
{
  GObjectClass *oc = G_OBJECT_CLASS (klass);
  oc->get_property = lib_torrent_torrent_get_property;
  oc->set_property = lib_torrent_torrent_set_property;
  oc->finalize = lib_torrent_torrent_finalize;
  /* The setters notify themselves.  */
  const GParamFlags rw = GParamFlags (G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS | G_PARAM_EXPLICIT_NOTIFY);
  const GParamFlags ro = GParamFlags (G_PARAM_READABLE | G_PARAM_STATIC_STRINGS);
  props[PROP_SAVE_PATH] = g_param_spec_string ("save-path", "save-path", "save-path", NULL, rw);
  props[PROP_PAUSE] = g_param_spec_boolean ("pause", "pause", "pause", FALSE, rw);
  props[PROP_RESOLVE_COUNTRIES]
      = g_param_spec_boolean ("resolve-countries", "resolve-countries", "resolve-countries", FALSE, rw);
  props[PROP_INFO_HASH] = g_param_spec_string ("info-hash", "info-hash", "info-hash", NULL, ro);
  props[PROP_STATUS]
      = g_param_spec_object ("status", "status", "status", LIB_TORRENT_TYPE_TORRENT_STATUS, ro);
  props[PROP_NAME] = g_param_spec_string ("name", "name", "name", NULL, ro);
  props[PROP_INFO] = g_param_spec_object ("info", "info", "info", LIB_TORRENT_TYPE_TORRENT_INFO, ro);
  g_object_class_install_properties (oc, N_PROPS, props);
}

static void
lib_torrent_torrent_init (LibTorrentTorrent *self)
{
  // A default-made handle refers to no torrent. An object made with plain g_object_new therefore
  // answers FALSE from is_valid instead of holding a null pointer.
  torrent_priv (self)->handle = new lt::torrent_handle ();
}

LibTorrentTorrent *
lib_torrent_torrent_new_from_handle (const lt::torrent_handle &handle)
{
  auto *self = static_cast<LibTorrentTorrent *> (g_object_new (LIB_TORRENT_TYPE_TORRENT, NULL));
  *torrent_priv (self)->handle = handle;
  return self;
}

#define HANDLE(self) lib_torrent_torrent_get_handle (self)

gchar *
lib_torrent_torrent_get_save_path (LibTorrentTorrent *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  return huvarn_guarded (G_STRFUNC, (gchar *) NULL, [&] {
    // Asking for query_save_path alone spares the engine from working out the costlier optional
    // fields. The status is a temporary, so the path is duplicated before it goes away.
    return g_strdup (HANDLE (self).status (lt::torrent_handle::query_save_path).save_path.c_str ());
  });
}

void
lib_torrent_torrent_set_save_path (LibTorrentTorrent *self, const gchar *save_path)
{
  g_return_if_fail (self != NULL);
  g_return_if_fail (save_path != NULL);
  // move_storage queues the move and returns before the files have been moved.
  huvarn_guarded_void (G_STRFUNC, [&] { HANDLE (self).move_storage (save_path); });
  g_object_notify_by_pspec (G_OBJECT (self), props[PROP_SAVE_PATH]);
}

void
lib_torrent_torrent_add_tracker (LibTorrentTorrent *self, LibTorrentTracker *tracker)
{
  g_return_if_fail (self != NULL);
  g_return_if_fail (tracker != NULL);
  huvarn_guarded_void (G_STRFUNC,
      [&] { HANDLE (self).add_tracker (lt::announce_entry (lib_torrent_tracker_get_url (tracker))); });
}

GList *
lib_torrent_torrent_get_trackers (LibTorrentTorrent *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  return huvarn_guarded (G_STRFUNC, (GList *) NULL, [&] {
    GList *out = NULL;
    for (const lt::announce_entry &e : HANDLE (self).trackers ())
      out = g_list_prepend (out, lib_torrent_tracker_new_from (e.url));
    // Prepending takes constant time where appending would walk the list, so the list is built
    // backwards and turned round once: trackers a, b become b, a and then a, b again.
    return g_list_reverse (out);
  });
}

void
lib_torrent_torrent_set_trackers (LibTorrentTorrent *self, GList *trackers)
{
  g_return_if_fail (self != NULL);
  // The whole list is checked before anything is built, so one wrong element leaves the torrent's
  // trackers as they were.
  for (GList *l = trackers; l; l = l->next)
    g_return_if_fail (LIB_TORRENT_IS_TRACKER (l->data));
  // An empty list (NULL) leaves the torrent without trackers.
  std::vector<lt::announce_entry> entries;
  // Entries are made from the URL alone, so they all get the engine's default tier, 0.
  for (GList *l = trackers; l; l = l->next)
    entries.emplace_back (lib_torrent_tracker_get_url (LIB_TORRENT_TRACKER (l->data)));
  huvarn_guarded_void (G_STRFUNC, [&] { HANDLE (self).replace_trackers (entries); });
}

/* URL with "user:password@" after its scheme, both percent-encoded.  */
static std::string
with_login (const std::string &url, const char *username, const char *password)
{
  size_t authority, host;
  if (!huvarn_url_authority (url, &authority, &host))
    return url;
  // With no reserved characters allowed, ":" and "@" inside a name or password are escaped too and
  // cannot be mistaken for the separators added below.
  gchar *user = g_uri_escape_string (username, NULL, FALSE);
  gchar *pass = g_uri_escape_string (password, NULL, FALSE);
  std::string out = url.substr (0, authority) + user + ":" + pass + "@" + url.substr (host);
  g_free (user);
  g_free (pass);
  return out;
}

void
lib_torrent_torrent_set_tracker_login (LibTorrentTorrent *self, const gchar *username, const gchar *password)
{
  g_return_if_fail (self != NULL);
  g_return_if_fail (username != NULL);
  g_return_if_fail (password != NULL);
  /* The engine sends the credentials of a tracker URL's user part with its
     HTTP announces: the login goes into each HTTP tracker's URL.  */
  huvarn_guarded_void (G_STRFUNC, [&] {
    // Editing the engine's own entries keeps their tiers, and trackers of other schemes, such as
    // udp, go back unchanged. If reading the list throws, the replacement below is not reached.
    std::vector<lt::announce_entry> entries = HANDLE (self).trackers ();
    for (lt::announce_entry &e : entries)
      if (g_str_has_prefix (e.url.c_str (), "http://") || g_str_has_prefix (e.url.c_str (), "https://"))
        e.url = with_login (e.url, username, password);
    HANDLE (self).replace_trackers (entries);
  });
}

void
lib_torrent_torrent_add_url_seed (LibTorrentTorrent *self, const gchar *url)
{
  g_return_if_fail (self != NULL);
  g_return_if_fail (url != NULL);
  huvarn_guarded_void (G_STRFUNC, [&] { HANDLE (self).add_url_seed (url); });
}

void
lib_torrent_torrent_remove_url_seed (LibTorrentTorrent *self, const gchar *url)
{
  g_return_if_fail (self != NULL);
  g_return_if_fail (url != NULL);
  huvarn_guarded_void (G_STRFUNC, [&] { HANDLE (self).remove_url_seed (url); });
}

GList *
lib_torrent_torrent_get_seeds (LibTorrentTorrent *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  return huvarn_guarded (G_STRFUNC, (GList *) NULL, [&] {
    GList *out = NULL;
    // The engine returns a std::set, so the URLs come sorted and without duplicates, whatever
    // order they were added in.
    for (const std::string &url : HANDLE (self).url_seeds ())
      out = g_list_prepend (out, g_strdup (url.c_str ()));
    return g_list_reverse (out);
  });
}

gboolean
lib_torrent_torrent_has_metadata (LibTorrentTorrent *self)
{
  g_return_val_if_fail (self != NULL, FALSE);
  return huvarn_guarded (
      G_STRFUNC, FALSE, [&] { return HANDLE (self).status ().has_metadata ? TRUE : FALSE; });
}

gboolean
lib_torrent_torrent_get_pause (LibTorrentTorrent *self)
{
  g_return_val_if_fail (self != NULL, FALSE);
  // The masked flags are a typed bit field, not an integer, so the conditional turns them into a
  // gboolean of the same type as the fallback.
  return huvarn_guarded (G_STRFUNC, FALSE,
      [&] { return (HANDLE (self).status ().flags & lt::torrent_flags::paused) ? TRUE : FALSE; });
}

void
lib_torrent_torrent_set_pause (LibTorrentTorrent *self, gboolean pause)
{
  g_return_if_fail (self != NULL);
  huvarn_guarded_void (G_STRFUNC, [&] {
    if (pause)
      HANDLE (self).pause ();
    else
      HANDLE (self).resume ();
  });
  // Sent on each call that passes the check, also when the torrent was already in the requested
  // state.
  g_object_notify_by_pspec (G_OBJECT (self), props[PROP_PAUSE]);
}

gboolean
lib_torrent_torrent_is_valid (LibTorrentTorrent *self)
{
  g_return_val_if_fail (self != NULL, FALSE);
  // Needs no guard: is_valid does not throw, even on an empty handle or after the torrent was
  // removed.
  return HANDLE (self).is_valid ();
}

gboolean
lib_torrent_torrent_get_resolve_countries (LibTorrentTorrent *self)
{
  g_return_val_if_fail (self != NULL, FALSE);
  return torrent_priv (self)->resolve_countries;
}

void
lib_torrent_torrent_set_resolve_countries (LibTorrentTorrent *self, gboolean resolve)
{
  g_return_if_fail (self != NULL);
  // Any nonzero value is stored as TRUE, so that callers may compare the result with TRUE.
  torrent_priv (self)->resolve_countries = resolve ? TRUE : FALSE;
  g_object_notify_by_pspec (G_OBJECT (self), props[PROP_RESOLVE_COUNTRIES]);
}

gchar *
lib_torrent_torrent_get_info_hash (LibTorrentTorrent *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  /* The first version's hash, which every peer knows the torrent by; a
     torrent of the second version only has the first 20 bytes of its own,
     which the session finds it by too.  */
  return huvarn_guarded (G_STRFUNC, (gchar *) NULL, [&] {
    const lt::info_hash_t hashes = HANDLE (self).info_hashes ();
    // The 20 bytes become 40 hex digits. The temporary string lives to the end of this statement,
    // long enough for g_strdup to copy it.
    return g_strdup (huvarn_hash_to_hex (hashes.has_v1 () ? hashes.v1 : hashes.get_best ()).c_str ());
  });
}

gboolean
lib_torrent_torrent_equals (LibTorrentTorrent *self, LibTorrentTorrent *other)
{
  g_return_val_if_fail (self != NULL, FALSE);
  g_return_val_if_fail (other != NULL, FALSE);
  const lt::torrent_handle &a = HANDLE (self), &b = HANDLE (other);
  // Two handles without a torrent count as equal, for instance a removed torrent and the result of
  // a failed search; one with and one without do not.
  if (!a.is_valid () || !b.is_valid ())
    return !a.is_valid () && !b.is_valid ();
  return a == b;
}

LibTorrentTorrentStatus *
lib_torrent_torrent_get_status (LibTorrentTorrent *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  return huvarn_guarded (G_STRFUNC, (LibTorrentTorrentStatus *) NULL, [&] {
    // Asks for every optional field, because the status object is a snapshot that may be read for
    // any of them later.
    return lib_torrent_torrent_status_new_from (HANDLE (self).status (lt::status_flags_t::all ()));
  });
}

gchar *
lib_torrent_torrent_get_name (LibTorrentTorrent *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  // The guard inside get_status covers the engine call, so a failure arrives here as NULL. The
  // name has to be fetched before the status is released.
  LibTorrentTorrentStatus *status = lib_torrent_torrent_get_status (self);
  if (!status)
    return NULL;
  gchar *name = lib_torrent_torrent_status_get_name (status);
  g_object_unref (status);
  return name;
}

LibTorrentTorrentInfo *
lib_torrent_torrent_get_info (LibTorrentTorrent *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  // The return type is spelled out because the two returns, NULL and a pointer, would not deduce
  // to one type.
  return huvarn_guarded (G_STRFUNC, (LibTorrentTorrentInfo *) NULL, [&] () -> LibTorrentTorrentInfo * {
    // Empty until the metadata is known, as with a magnet link that has not reached a peer yet;
    // the result is then NULL without an error.
    std::shared_ptr<const lt::torrent_info> info = HANDLE (self).torrent_file ();
    if (!info)
      return NULL;
    // The engine shares its metainfo as const, so the wrapper gets a copy of its own that can
    // change without touching the running torrent.
    return lib_torrent_torrent_info_new_from_shared (std::make_shared<lt::torrent_info> (*info));
  });
}

GList *
lib_torrent_torrent_get_peer_info (LibTorrentTorrent *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  return huvarn_guarded (G_STRFUNC, (GList *) NULL, [&] {
    std::vector<lt::peer_info> peers;
    // Fills the vector with the peers of this moment; the objects built from it do not follow
    // later changes.
    HANDLE (self).get_peer_info (peers);
    GList *out = NULL;
    for (const lt::peer_info &p : peers)
      out = g_list_prepend (out, lib_torrent_peer_info_new_from (p));
    return g_list_reverse (out);
  });
}
