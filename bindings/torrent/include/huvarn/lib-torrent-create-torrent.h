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
 *
 * Returns: (transfer full) (nullable): the new torrent create torrent
 */
LibTorrentCreateTorrent *lib_torrent_create_torrent_new_from_file_storage (LibTorrentFileStorage *fs);
/**
 * lib_torrent_create_torrent_new_from_info:
 *
 * Returns: (transfer full) (nullable): the new torrent create torrent
 */
LibTorrentCreateTorrent *lib_torrent_create_torrent_new_from_info (LibTorrentTorrentInfo *info);
/* Comment, creator and private flag of the metainfo: getters return new
   strings (NULL when unset), setters copy.  */
/**
 * lib_torrent_create_torrent_get_comment:
 *
 * Returns: (transfer full) (nullable): the comment, or NULL
 */
gchar *lib_torrent_create_torrent_get_comment (LibTorrentCreateTorrent *self);
/**
 * lib_torrent_create_torrent_set_comment:
 */
void lib_torrent_create_torrent_set_comment (LibTorrentCreateTorrent *self, const gchar *value);
/**
 * lib_torrent_create_torrent_get_creator:
 *
 * Returns: (transfer full) (nullable): the creator, or NULL
 */
gchar *lib_torrent_create_torrent_get_creator (LibTorrentCreateTorrent *self);
/**
 * lib_torrent_create_torrent_set_creator:
 */
void lib_torrent_create_torrent_set_creator (LibTorrentCreateTorrent *self, const gchar *value);
gboolean lib_torrent_create_torrent_get_private (LibTorrentCreateTorrent *self);
void lib_torrent_create_torrent_set_private (LibTorrentCreateTorrent *self, gboolean value);
/**
 * lib_torrent_create_torrent_add_tracker:
 *
 * Adds URL in tier 0.
 */
void lib_torrent_create_torrent_add_tracker (LibTorrentCreateTorrent *self, const gchar *url);
/**
 * lib_torrent_create_torrent_get_file_storage:
 *
 * A new object holding a copy of the creator's file list.
 *
 * Returns: (transfer full): the file storage
 */
LibTorrentFileStorage *lib_torrent_create_torrent_get_file_storage (LibTorrentCreateTorrent *self);
/**
 * lib_torrent_create_torrent_set_piece_hashes:
 *
 * Hashes the files, found below PATH; a missing file is not reported.
 */
void lib_torrent_create_torrent_set_piece_hashes (LibTorrentCreateTorrent *self, const gchar *path);
/**
 * lib_torrent_create_torrent_save:
 *
 * Writes the bencoded metainfo to SAVE_PATH (a critical message when it
 * cannot be written).
 */
void lib_torrent_create_torrent_save (LibTorrentCreateTorrent *self, const gchar *save_path);
/**
 * lib_torrent_create_torrent_save_to_buffer:
 * @length: (out): where the length is put
 *
 * The bencoded metainfo, *LENGTH bytes, not NUL-terminated (g_free).
 *
 * Returns: (transfer full) (array length=length) (element-type guint8) (nullable): the bencoded metainfo, or NULL
 */
gchar *lib_torrent_create_torrent_save_to_buffer (LibTorrentCreateTorrent *self, gint *length);

G_END_DECLS

#endif /* HUVARN_LIB_TORRENT_CREATE_TORRENT_H */
