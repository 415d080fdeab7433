/* Metainfo, file lists and file entries.  */
#ifndef HUVARN_LIB_TORRENT_INFO_H
#define HUVARN_LIB_TORRENT_INFO_H

#include <glib-object.h>

G_BEGIN_DECLS

/* One file of a torrent, as a copy independent of the list it came from.  */
#define LIB_TORRENT_TYPE_FILE_ENTRY (lib_torrent_file_entry_get_type ())
G_DECLARE_DERIVABLE_TYPE (LibTorrentFileEntry, lib_torrent_file_entry, LIB_TORRENT, FILE_ENTRY, GObject)
struct _LibTorrentFileEntryClass {
  GObjectClass parent_class;
};

/* A list of files with a name and a piece size, built up by the caller or
   copied from metainfo; not locked, so change it from one thread.  */
#define LIB_TORRENT_TYPE_FILE_STORAGE (lib_torrent_file_storage_get_type ())
G_DECLARE_DERIVABLE_TYPE (LibTorrentFileStorage, lib_torrent_file_storage, LIB_TORRENT, FILE_STORAGE, GObject)
struct _LibTorrentFileStorageClass {
  GObjectClass parent_class;
};

/* A torrent's metainfo, read-only once made (so it may be read from any
   thread).  */
#define LIB_TORRENT_TYPE_TORRENT_INFO (lib_torrent_torrent_info_get_type ())
G_DECLARE_DERIVABLE_TYPE (LibTorrentTorrentInfo, lib_torrent_torrent_info, LIB_TORRENT, TORRENT_INFO, GObject)
struct _LibTorrentTorrentInfoClass {
  GObjectClass parent_class;
};

/**
 * lib_torrent_torrent_info_new:
 * @str: the path of a metainfo (.torrent) file
 *
 * The metainfo file at STR; NULL (with a critical message) when it cannot
 * be read or is not metainfo.
 *
 * Returns: (transfer full) (nullable): the new torrent info, or NULL
 */
LibTorrentTorrentInfo *lib_torrent_torrent_info_new (const gchar *str);
/**
 * lib_torrent_torrent_info_construct: (skip)
 * @object_type: the GType to make, LIB_TORRENT_TYPE_TORRENT_INFO or a subclass
 * @str: the path of a metainfo (.torrent) file
 *
 * The construct variants do the same for a subclass OBJECT_TYPE.  All
 * return a new object the caller owns.
 *
 * Returns: (transfer full) (nullable): the new torrent info, or NULL
 */
LibTorrentTorrentInfo *lib_torrent_torrent_info_construct (GType object_type, const gchar *str);
/* SIZE bytes of bencoded metainfo; NULL when they are not metainfo.  */
/**
 * lib_torrent_torrent_info_new_from_buffer:
 * @buffer: the bencoded metainfo
 * @size: the number of bytes at @buffer
 *
 * Returns: (transfer full) (nullable): the new torrent info, or NULL
 */
LibTorrentTorrentInfo *lib_torrent_torrent_info_new_from_buffer (const gchar *buffer, gint size);
/**
 * lib_torrent_torrent_info_construct_from_buffer: (skip)
 * @object_type: the GType to make, LIB_TORRENT_TYPE_TORRENT_INFO or a subclass
 * @buffer: the bencoded metainfo
 * @size: the number of bytes at @buffer
 *
 * Returns: (transfer full) (nullable): the new torrent info, or NULL
 */
LibTorrentTorrentInfo *lib_torrent_torrent_info_construct_from_buffer (
    GType object_type, const gchar *buffer, gint size);
/* A placeholder that knows only its info-hash (40 hexadecimal digits).  */
/**
 * lib_torrent_torrent_info_new_from_hash:
 * @hash: the info-hash, 40 hexadecimal digits
 *
 * Returns: (transfer full) (nullable): the new torrent info, or NULL
 */
LibTorrentTorrentInfo *lib_torrent_torrent_info_new_from_hash (const gchar *hash);
/**
 * lib_torrent_torrent_info_construct_from_hash: (skip)
 * @object_type: the GType to make, LIB_TORRENT_TYPE_TORRENT_INFO or a subclass
 * @hash: the info-hash, 40 hexadecimal digits
 *
 * Returns: (transfer full) (nullable): the new torrent info, or NULL
 */
LibTorrentTorrentInfo *lib_torrent_torrent_info_construct_from_hash (GType object_type, const gchar *hash);
/**
 * lib_torrent_torrent_info_get_file_storage:
 * @self: a #LibTorrentTorrentInfo
 *
 * A copy of the metainfo's file list.
 *
 * Returns: (transfer full): the file storage
 */
LibTorrentFileStorage *lib_torrent_torrent_info_get_file_storage (LibTorrentTorrentInfo *self);

/**
 * lib_torrent_file_storage_new:
 *
 * File lists.  new returns an empty list the caller owns.  add_file_entry
 * adds a copy of ENTRY.  get_size is the number of files and
 * get_total_size their bytes.  is_valid: TRUE once a piece size is set.
 * get_name returns a new string; set_name copies.  swap exchanges the
 * contents of two lists.
 *
 * Returns: (transfer full): the new torrent file storage
 */
LibTorrentFileStorage *lib_torrent_file_storage_new (void);
/**
 * lib_torrent_file_storage_add_file:
 * @self: a #LibTorrentFileStorage
 * @path: the file to add, a regular file; the list keeps @path as the file's path in the torrent
 * @error: where the error is put
 *
 * Adds the file at PATH with its current length; errors are G_FILE_ERROR.
 */
void lib_torrent_file_storage_add_file (LibTorrentFileStorage *self, const gchar *path, GError **error);
/* Adds every file below DIRECTORY that FILTER accepts (every file when
   FILTER is NULL).  */
/**
 * lib_torrent_file_storage_add_files:
 * @self: a #LibTorrentFileStorage
 * @directory: the folder searched for files
 * @filter: (scope call) (nullable): decides which files to add, or NULL for all
 * @error: where the error is put
 */
void lib_torrent_file_storage_add_files (LibTorrentFileStorage *self, const gchar *directory,
    gboolean (*filter) (const gchar *path), GError **error);
/**
 * lib_torrent_file_storage_add_file_entry:
 * @self: a #LibTorrentFileStorage
 * @entry: the entry to add a copy of
 */
void lib_torrent_file_storage_add_file_entry (LibTorrentFileStorage *self, LibTorrentFileEntry *entry);
/* A copy of entry INDEX (0 .. size - 1); NULL outside that range.  */
/**
 * lib_torrent_file_storage_get:
 * @self: a #LibTorrentFileStorage
 * @index: the position of the entry, counted from 0
 *
 * Returns: (transfer full): the file entry
 */
LibTorrentFileEntry *lib_torrent_file_storage_get (LibTorrentFileStorage *self, gint index);
/**
 * lib_torrent_file_storage_get_size:
 * @self: a #LibTorrentFileStorage
 *
 * The number of files in the list.
 */
gint lib_torrent_file_storage_get_size (LibTorrentFileStorage *self);
/**
 * lib_torrent_file_storage_get_total_size:
 * @self: a #LibTorrentFileStorage
 *
 * The size of all files of the list together, in bytes.
 */
gulong lib_torrent_file_storage_get_total_size (LibTorrentFileStorage *self);
/**
 * lib_torrent_file_storage_is_valid:
 * @self: a #LibTorrentFileStorage
 *
 * Whether a piece size is set.
 */
gboolean lib_torrent_file_storage_is_valid (LibTorrentFileStorage *self);
/**
 * lib_torrent_file_storage_get_name:
 * @self: a #LibTorrentFileStorage
 *
 * Returns: (transfer full): the name
 */
gchar *lib_torrent_file_storage_get_name (LibTorrentFileStorage *self);
/**
 * lib_torrent_file_storage_set_name:
 * @self: a #LibTorrentFileStorage
 * @name: the torrent's name, the folder of a torrent with several files (copied)
 */
void lib_torrent_file_storage_set_name (LibTorrentFileStorage *self, const gchar *name);
/**
 * lib_torrent_file_storage_swap:
 * @self: a #LibTorrentFileStorage
 * @other: the list whose contents are exchanged with those of @self
 */
void lib_torrent_file_storage_swap (LibTorrentFileStorage *self, LibTorrentFileStorage *other);

/**
 * lib_torrent_file_entry_get_path:
 * @self: a #LibTorrentFileEntry
 *
 * A new string: the entry's path inside the torrent.
 *
 * Returns: (transfer full): the path
 */
gchar *lib_torrent_file_entry_get_path (LibTorrentFileEntry *self);

G_END_DECLS

#endif /* HUVARN_LIB_TORRENT_INFO_H */
