/* Making new metainfo files.  */
#ifndef HUVARN_LIB_TORRENT_CREATE_TORRENT_H
#define HUVARN_LIB_TORRENT_CREATE_TORRENT_H

#include <huvarn/lib-torrent-info.h>

G_BEGIN_DECLS

/* Builds the metainfo of new torrents from a file list: piece hashes,
   trackers, comment and creator.  Hashing reads every file and blocks the
   calling thread meanwhile; not locked, so use a creator from one thread.  */
#define LIB_TORRENT_TYPE_CREATE_TORRENT (lib_torrent_create_torrent_get_type ())
G_DECLARE_DERIVABLE_TYPE (
    LibTorrentCreateTorrent, lib_torrent_create_torrent, LIB_TORRENT, CREATE_TORRENT, GObject)
struct _LibTorrentCreateTorrentClass {
  GObjectClass parent_class;
};

/* The creator works on FS's own list: FS must outlive it.  */
/* Constructors return a new creator the caller owns, or NULL with a
   critical message.  new_from_info makes one for a copy of INFO's
   metainfo (NULL when INFO holds none).  */
/**
 * lib_torrent_create_torrent_new_from_file_storage:
 * @fs: the file list of the new torrent, which must outlive the creator
 *
 * Returns: (transfer full) (nullable): the new torrent create torrent
 */
LibTorrentCreateTorrent *lib_torrent_create_torrent_new_from_file_storage (LibTorrentFileStorage *fs);
/**
 * lib_torrent_create_torrent_new_from_info:
 * @info: the metainfo to copy
 *
 * Returns: (transfer full) (nullable): the new torrent create torrent
 */
LibTorrentCreateTorrent *lib_torrent_create_torrent_new_from_info (LibTorrentTorrentInfo *info);
/* Comment, creator and private flag of the metainfo: getters return new
   strings (NULL when unset), setters copy.  */
/**
 * lib_torrent_create_torrent_get_comment:
 * @self: a #LibTorrentCreateTorrent
 *
 * Returns: (transfer full) (nullable): the comment, or NULL
 */
gchar *lib_torrent_create_torrent_get_comment (LibTorrentCreateTorrent *self);
/**
 * lib_torrent_create_torrent_set_comment:
 * @self: a #LibTorrentCreateTorrent
 * @value: the metainfo's comment (copied)
 */
void lib_torrent_create_torrent_set_comment (LibTorrentCreateTorrent *self, const gchar *value);
/**
 * lib_torrent_create_torrent_get_creator:
 * @self: a #LibTorrentCreateTorrent
 *
 * Returns: (transfer full) (nullable): the creator, or NULL
 */
gchar *lib_torrent_create_torrent_get_creator (LibTorrentCreateTorrent *self);
/**
 * lib_torrent_create_torrent_set_creator:
 * @self: a #LibTorrentCreateTorrent
 * @value: the name of the program that made the metainfo (copied)
 */
void lib_torrent_create_torrent_set_creator (LibTorrentCreateTorrent *self, const gchar *value);
/**
 * lib_torrent_create_torrent_get_private:
 * @self: a #LibTorrentCreateTorrent
 *
 * Whether the metainfo is marked private (peers come from its trackers only).
 */
gboolean lib_torrent_create_torrent_get_private (LibTorrentCreateTorrent *self);
/**
 * lib_torrent_create_torrent_set_private:
 * @self: a #LibTorrentCreateTorrent
 * @value: TRUE to mark the metainfo private, so that clients take peers from its trackers only
 *
 * Sets the metainfo's private flag and notifies "private".
 */
void lib_torrent_create_torrent_set_private (LibTorrentCreateTorrent *self, gboolean value);
/**
 * lib_torrent_create_torrent_add_tracker:
 * @self: a #LibTorrentCreateTorrent
 * @url: the tracker's announce URL
 *
 * Adds URL in tier 0.
 */
void lib_torrent_create_torrent_add_tracker (LibTorrentCreateTorrent *self, const gchar *url);
/**
 * lib_torrent_create_torrent_get_file_storage:
 * @self: a #LibTorrentCreateTorrent
 *
 * A new object holding a copy of the creator's file list.
 *
 * Returns: (transfer full): the file storage
 */
LibTorrentFileStorage *lib_torrent_create_torrent_get_file_storage (LibTorrentCreateTorrent *self);
/**
 * lib_torrent_create_torrent_set_piece_hashes:
 * @self: a #LibTorrentCreateTorrent
 * @path: the folder that holds the files of the list
 *
 * Hashes the files, found below PATH; a missing file is not reported.
 */
void lib_torrent_create_torrent_set_piece_hashes (LibTorrentCreateTorrent *self, const gchar *path);
/**
 * lib_torrent_create_torrent_save:
 * @self: a #LibTorrentCreateTorrent
 * @save_path: the file to write
 *
 * Writes the bencoded metainfo to SAVE_PATH (a critical message when it
 * cannot be written).
 */
void lib_torrent_create_torrent_save (LibTorrentCreateTorrent *self, const gchar *save_path);
/**
 * lib_torrent_create_torrent_save_to_buffer:
 * @self: a #LibTorrentCreateTorrent
 * @length: (out): where the length is put
 *
 * The bencoded metainfo, *LENGTH bytes, not NUL-terminated (g_free).
 *
 * Returns: (transfer full) (array length=length) (element-type guint8) (nullable): the bencoded metainfo, or NULL
 */
gchar *lib_torrent_create_torrent_save_to_buffer (LibTorrentCreateTorrent *self, gint *length);

G_END_DECLS

#endif /* HUVARN_LIB_TORRENT_CREATE_TORRENT_H */
