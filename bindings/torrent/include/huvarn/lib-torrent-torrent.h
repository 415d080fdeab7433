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
 *
 * A new string: the folder the data is saved in.
 *
 * Returns: (transfer full) (nullable): the save path
 */
gchar *lib_torrent_torrent_get_save_path (LibTorrentTorrent *self);
/**
 * lib_torrent_torrent_set_save_path:
 *
 * Moves the data in the background.
 */
void lib_torrent_torrent_set_save_path (LibTorrentTorrent *self, const gchar *save_path);
/**
 * lib_torrent_torrent_add_tracker:
 *
 * Adds a copy of TRACKER's URL.
 */
void lib_torrent_torrent_add_tracker (LibTorrentTorrent *self, LibTorrentTracker *tracker);
/**
 * lib_torrent_torrent_get_trackers:
 *
 * A new list of new trackers (NULL when there are none).
 *
 * Returns: (transfer full) (element-type LibTorrentTracker) (nullable): the trackers, or NULL
 */
GList *lib_torrent_torrent_get_trackers (LibTorrentTorrent *self);
/**
 * lib_torrent_torrent_set_trackers:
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
 */
void lib_torrent_torrent_set_tracker_login (
    LibTorrentTorrent *self, const gchar *username, const gchar *password);
/**
 * lib_torrent_torrent_add_url_seed:
 */
void lib_torrent_torrent_add_url_seed (LibTorrentTorrent *self, const gchar *url);
/**
 * lib_torrent_torrent_remove_url_seed:
 */
void lib_torrent_torrent_remove_url_seed (LibTorrentTorrent *self, const gchar *url);
/**
 * lib_torrent_torrent_get_seeds:
 *
 * A new list of new strings, in ascending order.
 *
 * Returns: (transfer full) (element-type utf8) (nullable): the seeds
 */
GList *lib_torrent_torrent_get_seeds (LibTorrentTorrent *self);
/* has_metadata: TRUE once the metainfo is known (a magnet link's after it
   was fetched).  get_pause and set_pause read and set the torrent's pause.
   The resolve-countries flag is kept on the object and notified.  */
gboolean lib_torrent_torrent_has_metadata (LibTorrentTorrent *self);
gboolean lib_torrent_torrent_get_pause (LibTorrentTorrent *self);
void lib_torrent_torrent_set_pause (LibTorrentTorrent *self, gboolean pause);
gboolean lib_torrent_torrent_is_valid (LibTorrentTorrent *self);
gboolean lib_torrent_torrent_get_resolve_countries (LibTorrentTorrent *self);
void lib_torrent_torrent_set_resolve_countries (LibTorrentTorrent *self, gboolean resolve);
/**
 * lib_torrent_torrent_get_info_hash:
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
 *
 * TRUE when both name the same torrent, or neither names a live one.
 */
gboolean lib_torrent_torrent_equals (LibTorrentTorrent *self, LibTorrentTorrent *other);
/* get_status: a new snapshot of the torrent's status.  get_name: a new
   string.  get_peer_info: a new list of new peer objects.  */
/**
 * lib_torrent_torrent_get_status:
 *
 * Returns: (transfer full) (nullable): the status
 */
LibTorrentTorrentStatus *lib_torrent_torrent_get_status (LibTorrentTorrent *self);
/**
 * lib_torrent_torrent_get_name:
 *
 * Returns: (transfer full) (nullable): the name
 */
gchar *lib_torrent_torrent_get_name (LibTorrentTorrent *self);
/* A copy of the metainfo; NULL while the torrent has none.  */
/**
 * lib_torrent_torrent_get_info:
 *
 * Returns: (transfer full) (nullable): the info
 */
LibTorrentTorrentInfo *lib_torrent_torrent_get_info (LibTorrentTorrent *self);
/**
 * lib_torrent_torrent_get_peer_info:
 *
 * Returns: (transfer full) (element-type LibTorrentPeerInfo) (nullable): the peers
 */
GList *lib_torrent_torrent_get_peer_info (LibTorrentTorrent *self);

G_END_DECLS

#endif /* HUVARN_LIB_TORRENT_TORRENT_H */
