/* One torrent of a session: a handle onto the engine's torrent.  Objects
   come from the session; the caller owns each one returned.  Once the
   torrent is removed the handle is invalid (is_valid is FALSE) and calls
   that reach the engine log a critical message and return their failure
   value.  */
#ifndef HUVARN_LIB_TORRENT_TORRENT_H
#define HUVARN_LIB_TORRENT_TORRENT_H

#include <huvarn/lib-torrent-info.h>
#include <huvarn/lib-torrent-status.h>

G_BEGIN_DECLS

/* A handle on one torrent of a session.  Each call asks the engine, which
   runs on its own threads; getters return snapshots of the moment they are
   called.  */
#define LIB_TORRENT_TYPE_TORRENT (lib_torrent_torrent_get_type ())
G_DECLARE_DERIVABLE_TYPE (LibTorrentTorrent, lib_torrent_torrent, LIB_TORRENT, TORRENT, GObject)
struct _LibTorrentTorrentClass {
  GObjectClass parent_class;
};

/**
 * lib_torrent_torrent_get_save_path:
 * @self: a #LibTorrentTorrent
 *
 * A new string: the folder the data is saved in.
 *
 * Returns: (transfer full) (nullable): the save path
 */
gchar *lib_torrent_torrent_get_save_path (LibTorrentTorrent *self);
/**
 * lib_torrent_torrent_set_save_path:
 * @self: a #LibTorrentTorrent
 * @save_path: the folder to move the data to
 *
 * Moves the data in the background.
 */
void lib_torrent_torrent_set_save_path (LibTorrentTorrent *self, const gchar *save_path);
/**
 * lib_torrent_torrent_add_tracker:
 * @self: a #LibTorrentTorrent
 * @tracker: the tracker to add
 *
 * Adds a copy of TRACKER's URL.
 */
void lib_torrent_torrent_add_tracker (LibTorrentTorrent *self, LibTorrentTracker *tracker);
/**
 * lib_torrent_torrent_get_trackers:
 * @self: a #LibTorrentTorrent
 *
 * A new list of new trackers (NULL when there are none).
 *
 * Returns: (transfer full) (element-type LibTorrentTracker) (nullable): the trackers, or NULL
 */
GList *lib_torrent_torrent_get_trackers (LibTorrentTorrent *self);
/**
 * lib_torrent_torrent_set_trackers:
 * @self: a #LibTorrentTorrent
 * @trackers: (element-type LibTorrentTracker) (nullable): the trackers, or NULL for none
 *
 * Replaces every tracker by those of TRACKERS, in list order.
 */
void lib_torrent_torrent_set_trackers (LibTorrentTorrent *self, GList *trackers);
/* Puts USERNAME and PASSWORD into the URL of each HTTP(S) tracker, which
   then carries them in every announce.  The trackers that get_trackers
   returns show the user name only, and give the login back to the engine
   when passed to set_trackers.  Fast-resume files keep the user name but
   not the password: set the login again after adding the torrent anew.  */
/**
 * lib_torrent_torrent_set_tracker_login:
 * @self: a #LibTorrentTorrent
 * @username: the user name of the login
 * @password: the password of the login
 */
void lib_torrent_torrent_set_tracker_login (
    LibTorrentTorrent *self, const gchar *username, const gchar *password);
/**
 * lib_torrent_torrent_add_url_seed:
 * @self: a #LibTorrentTorrent
 * @url: the URL of a web seed to download the data from
 *
 * Adds a web seed.
 */
void lib_torrent_torrent_add_url_seed (LibTorrentTorrent *self, const gchar *url);
/**
 * lib_torrent_torrent_remove_url_seed:
 * @self: a #LibTorrentTorrent
 * @url: the URL of the web seed to remove
 *
 * Removes a web seed.
 */
void lib_torrent_torrent_remove_url_seed (LibTorrentTorrent *self, const gchar *url);
/**
 * lib_torrent_torrent_get_seeds:
 * @self: a #LibTorrentTorrent
 *
 * A new list of new strings, in ascending order.
 *
 * Returns: (transfer full) (element-type utf8) (nullable): the seeds
 */
GList *lib_torrent_torrent_get_seeds (LibTorrentTorrent *self);
/* has_metadata: TRUE once the metainfo is known (a magnet link's after it
   was fetched).  get_pause and set_pause read and set the torrent's pause.
   The resolve-countries flag is kept on the object and notified.  */
/**
 * lib_torrent_torrent_has_metadata:
 * @self: a #LibTorrentTorrent
 *
 * TRUE once the metainfo is known (a magnet link's after it was fetched).
 */
gboolean lib_torrent_torrent_has_metadata (LibTorrentTorrent *self);
/**
 * lib_torrent_torrent_get_pause:
 * @self: a #LibTorrentTorrent
 *
 * Whether the torrent is paused.
 */
gboolean lib_torrent_torrent_get_pause (LibTorrentTorrent *self);
/**
 * lib_torrent_torrent_set_pause:
 * @self: a #LibTorrentTorrent
 * @pause: TRUE to pause the torrent, FALSE to resume it
 *
 * Pauses or resumes the torrent.
 */
void lib_torrent_torrent_set_pause (LibTorrentTorrent *self, gboolean pause);
/**
 * lib_torrent_torrent_is_valid:
 * @self: a #LibTorrentTorrent
 *
 * Whether the handle names a torrent of a live session.
 */
gboolean lib_torrent_torrent_is_valid (LibTorrentTorrent *self);
/**
 * lib_torrent_torrent_get_resolve_countries:
 * @self: a #LibTorrentTorrent
 *
 * The resolve-countries flag kept on the object.
 */
gboolean lib_torrent_torrent_get_resolve_countries (LibTorrentTorrent *self);
/**
 * lib_torrent_torrent_set_resolve_countries:
 * @self: a #LibTorrentTorrent
 * @resolve: the flag's new value, kept on the object and notified
 *
 * Sets the resolve-countries flag.
 */
void lib_torrent_torrent_set_resolve_countries (LibTorrentTorrent *self, gboolean resolve);
/**
 * lib_torrent_torrent_get_info_hash:
 * @self: a #LibTorrentTorrent
 *
 * 40 lower-case hexadecimal digits: the SHA-1 info-hash, or for a torrent
 * of the second protocol version alone the first 20 bytes of its SHA-256
 * one.  lib_torrent_session_find_torrent finds the torrent by either.
 *
 * Returns: (transfer full) (nullable): the info hash
 */
gchar *lib_torrent_torrent_get_info_hash (LibTorrentTorrent *self);
/**
 * lib_torrent_torrent_equals:
 * @self: a #LibTorrentTorrent
 * @other: the torrent to compare with
 *
 * TRUE when both name the same torrent, or neither names a live one.
 */
gboolean lib_torrent_torrent_equals (LibTorrentTorrent *self, LibTorrentTorrent *other);
/* get_status: a new snapshot of the torrent's status.  get_name: a new
   string.  get_peer_info: a new list of new peer objects.  */
/**
 * lib_torrent_torrent_get_status:
 * @self: a #LibTorrentTorrent
 *
 * Returns: (transfer full) (nullable): the status
 */
LibTorrentTorrentStatus *lib_torrent_torrent_get_status (LibTorrentTorrent *self);
/**
 * lib_torrent_torrent_get_name:
 * @self: a #LibTorrentTorrent
 *
 * Returns: (transfer full) (nullable): the name
 */
gchar *lib_torrent_torrent_get_name (LibTorrentTorrent *self);
/* A copy of the metainfo; NULL while the torrent has none.  */
/**
 * lib_torrent_torrent_get_info:
 * @self: a #LibTorrentTorrent
 *
 * Returns: (transfer full) (nullable): the info
 */
LibTorrentTorrentInfo *lib_torrent_torrent_get_info (LibTorrentTorrent *self);
/**
 * lib_torrent_torrent_get_peer_info:
 * @self: a #LibTorrentTorrent
 *
 * Returns: (transfer full) (element-type LibTorrentPeerInfo) (nullable): the peers
 */
GList *lib_torrent_torrent_get_peer_info (LibTorrentTorrent *self);

G_END_DECLS

#endif /* HUVARN_LIB_TORRENT_TORRENT_H */
