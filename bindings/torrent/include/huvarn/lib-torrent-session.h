/* The session: the engine that runs torrents.  */
#ifndef HUVARN_LIB_TORRENT_SESSION_H
#define HUVARN_LIB_TORRENT_SESSION_H

#include <huvarn/lib-torrent-torrent.h>

G_BEGIN_DECLS

#define LIB_TORRENT_SESSION_ERROR (lib_torrent_session_error_quark ())
/* Errors of lib_torrent_session_save_torrent (code 1: no answer from the
   engine within 10 seconds).  */
GQuark lib_torrent_session_error_quark (void);

/* The engine's session object; the engine works on its own threads, and
   the calls below hand requests to it.  Calls that wait for its answer
   (saving a torrent) block the calling thread, for 10 seconds at most.  */
#define LIB_TORRENT_TYPE_SESSION (lib_torrent_session_get_type ())
G_DECLARE_DERIVABLE_TYPE (LibTorrentSession, lib_torrent_session, LIB_TORRENT, SESSION, GObject)
struct _LibTorrentSessionClass {
  GObjectClass parent_class;
};

/**
 * lib_torrent_session_new:
 * @name: the session's name (copied)
 *
 * A running session.  Its construct-only properties "listen-interface"
 * (default "0.0.0.0"), "dht", "local-service-discovery" and "upnp" (TRUE)
 * decide where it listens and which discovery services it starts; make it
 * with g_object_new to change them.
 *
 * Returns: (transfer full): the new torrent session
 */
LibTorrentSession *lib_torrent_session_new (const gchar *name);
/**
 * lib_torrent_session_get_name:
 * @self: a #LibTorrentSession
 *
 * Borrowed.
 *
 * Returns: (transfer none): the name
 */
const gchar *lib_torrent_session_get_name (LibTorrentSession *self);
/* pause and resume stop and restart every torrent; is_paused and
   get_paused tell which; set_paused does either and notifies "paused".  */
/**
 * lib_torrent_session_pause:
 * @self: a #LibTorrentSession
 *
 * Stops every torrent of the session.
 */
void lib_torrent_session_pause (LibTorrentSession *self);
/**
 * lib_torrent_session_resume:
 * @self: a #LibTorrentSession
 *
 * Restarts every torrent of the session.
 */
void lib_torrent_session_resume (LibTorrentSession *self);
/**
 * lib_torrent_session_is_paused:
 * @self: a #LibTorrentSession
 *
 * Whether the session is paused.
 */
gboolean lib_torrent_session_is_paused (LibTorrentSession *self);
/**
 * lib_torrent_session_get_paused:
 * @self: a #LibTorrentSession
 *
 * Whether the session is paused.
 */
gboolean lib_torrent_session_get_paused (LibTorrentSession *self);
/**
 * lib_torrent_session_set_paused:
 * @self: a #LibTorrentSession
 * @paused: TRUE to pause the session, FALSE to resume it
 *
 * Pauses or resumes the session and notifies "paused".
 */
void lib_torrent_session_set_paused (LibTorrentSession *self, gboolean paused);
/* Bytes per second; 0 is unlimited.  */
/**
 * lib_torrent_session_get_download_rate_limit:
 * @self: a #LibTorrentSession
 *
 * The session's download limit, in bytes per second; 0 is unlimited.
 */
gint lib_torrent_session_get_download_rate_limit (LibTorrentSession *self);
/**
 * lib_torrent_session_set_download_rate_limit:
 * @self: a #LibTorrentSession
 * @limit: the download limit, in bytes per second; 0 is unlimited
 *
 * Sets the session's download limit.
 */
void lib_torrent_session_set_download_rate_limit (LibTorrentSession *self, gint limit);
/**
 * lib_torrent_session_get_upload_rate_limit:
 * @self: a #LibTorrentSession
 *
 * The session's upload limit, in bytes per second; 0 is unlimited.
 */
gint lib_torrent_session_get_upload_rate_limit (LibTorrentSession *self);
/**
 * lib_torrent_session_set_upload_rate_limit:
 * @self: a #LibTorrentSession
 * @limit: the upload limit, in bytes per second; 0 is unlimited
 *
 * Sets the session's upload limit.
 */
void lib_torrent_session_set_upload_rate_limit (LibTorrentSession *self, gint limit);
/**
 * lib_torrent_session_find_torrent:
 * @self: a #LibTorrentSession
 * @hash: the torrent's info-hash, 40 hexadecimal digits
 *
 * Always an object: its handle is invalid when no torrent has HASH.
 *
 * Returns: (transfer full): the torrent
 */
LibTorrentTorrent *lib_torrent_session_find_torrent (LibTorrentSession *self, const gchar *hash);
/**
 * lib_torrent_session_remove_torrent:
 * @self: a #LibTorrentSession
 * @torrent: the torrent to remove
 * @options: 0 to keep the torrent's files, 1 to delete them
 *
 * OPTIONS 0 keeps the files, 1 deletes them.
 */
void lib_torrent_session_remove_torrent (LibTorrentSession *self, LibTorrentTorrent *torrent, gint options);
/**
 * lib_torrent_session_get_torrents:
 * @self: a #LibTorrentSession
 *
 * A new list of new torrent objects, one per torrent of the session (NULL
 * when there are none).
 *
 * Returns: (transfer full) (element-type LibTorrentTorrent) (nullable): the torrents, or NULL
 */
GList *lib_torrent_session_get_torrents (LibTorrentSession *self);

/* Adding returns a new torrent object the caller owns, or NULL (with a
   critical message) when the engine refuses the metainfo or the torrent.  */
/**
 * lib_torrent_session_add_file:
 * @self: a #LibTorrentSession
 * @path: the metainfo (.torrent) file
 * @target_path: the folder the torrent's data is saved in, where a fast-resume file is also looked for
 * @seed: TRUE when the data is complete already, to seed it without checking it first
 *
 * Returns: (transfer full) (nullable): the new torrent, or NULL
 */
LibTorrentTorrent *lib_torrent_session_add_file (
    LibTorrentSession *self, const gchar *path, const gchar *target_path, gboolean seed);
/**
 * lib_torrent_session_add_torrent_info:
 * @self: a #LibTorrentSession
 * @info: the metainfo
 * @target_path: the folder the torrent's data is saved in, where a fast-resume file is also looked for
 * @seed: TRUE when the data is complete already, to seed it without checking it first
 *
 * Returns: (transfer full) (nullable): the new torrent, or NULL
 */
LibTorrentTorrent *lib_torrent_session_add_torrent_info (
    LibTorrentSession *self, LibTorrentTorrentInfo *info, const gchar *target_path, gboolean seed);
/**
 * lib_torrent_session_add_magnet_uri:
 * @self: a #LibTorrentSession
 * @uri: the magnet link
 * @target_path: the folder the torrent's data is saved in
 *
 * Returns: (transfer full) (nullable): the new torrent, or NULL
 */
LibTorrentTorrent *lib_torrent_session_add_magnet_uri (
    LibTorrentSession *self, const gchar *uri, const gchar *target_path);
/**
 * lib_torrent_session_save_torrent:
 * @self: a #LibTorrentSession
 * @torrent: the torrent whose fast-resume file is written
 * @error: where the error is put
 *
 * Pauses TORRENT and writes its fast-resume file beside its data; waits up
 * to 10 seconds for the engine, then sets *ERROR (LIB_TORRENT_SESSION_ERROR,
 * code 1).  A torrent without metadata is left alone, and a refusal by the
 * engine writes nothing, both without an error.
 */
void lib_torrent_session_save_torrent (LibTorrentSession *self, LibTorrentTorrent *torrent, GError **error);
/**
 * lib_torrent_session_save_torrents:
 * @self: a #LibTorrentSession
 *
 * Pauses the session and writes every torrent's fast-resume file, giving up silently when the engine
 * stays quiet for 10 seconds.
 */
void lib_torrent_session_save_torrents (LibTorrentSession *self);

G_END_DECLS

#endif /* HUVARN_LIB_TORRENT_SESSION_H */
