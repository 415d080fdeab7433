/* String key/value pairs attached to one document.  */
#ifndef XEBRANT_LOVANE_FILE_METADATA_H
#define XEBRANT_LOVANE_FILE_METADATA_H

#include <gio/gio.h>
#include <xebrant/lovane-types.h>

G_BEGIN_DECLS

#define LOVANE_TYPE_FILE_METADATA (lovane_file_metadata_get_type ())
#define LOVANE_FILE_METADATA(o) \
  (G_TYPE_CHECK_INSTANCE_CAST ((o), LOVANE_TYPE_FILE_METADATA, LovaneFileMetadata))
#define LOVANE_IS_FILE_METADATA(o) (G_TYPE_CHECK_INSTANCE_TYPE ((o), LOVANE_TYPE_FILE_METADATA))

/* The metadata object adds nothing public to its instance or class; the
 * class keeps room for later methods. */
typedef struct _LovaneFileMetadataClass LovaneFileMetadataClass;
typedef struct _LovaneFileMetadataPrivate LovaneFileMetadataPrivate;
struct _LovaneFileMetadata {
  GObject parent;
  LovaneFileMetadataPrivate *priv;
};
struct _LovaneFileMetadataClass {
  GObjectClass parent_class;
  gpointer padding[10];
};
GType lovane_file_metadata_get_type (void);
/**
 * lovane_file_metadata_new:
 * @file: the file whose location the pairs belong to, held through a weak
 *   pointer
 *
 * Metadata keeps string pairs for a LovaneFile's location: in the GIO
 * "metadata::" attributes where the location supports them, otherwise in
 * the process-wide store below (a warning says so once).  Use it from the
 * GTK main thread; a refused argument logs a critical warning and the call
 * returns without acting.
 *
 * A new metadata object for @file (transfer full), holding it through a
 * weak pointer.  Every LovaneFile already has one:
 * lovane_file_get_file_metadata().
 *
 * Returns: (transfer full): the new file metadata
 */
LovaneFileMetadata *lovane_file_metadata_new (LovaneFile *file);
/**
 * lovane_file_metadata_get_file:
 * @metadata: a #LovaneFileMetadata
 *
 * The file (transfer none), or NULL once it is gone.
 *
 * Returns: (transfer none) (nullable): the file, or NULL
 */
LovaneFile *lovane_file_metadata_get_file (LovaneFileMetadata *metadata);
/**
 * lovane_file_metadata_get:
 * @metadata: a #LovaneFileMetadata
 * @key: the key, not empty, without the "metadata::" prefix
 *
 * The value of @key (not empty) as last loaded or set: a new string
 * (g_free()), or NULL when unset.
 *
 * Returns: (transfer full) (nullable): the value, or NULL
 */
gchar *lovane_file_metadata_get (LovaneFileMetadata *metadata, const gchar *key);
/**
 * lovane_file_metadata_set:
 * @metadata: a #LovaneFileMetadata
 * @key: the key, not empty, without the "metadata::" prefix
 * @value: (nullable): the value, or NULL
 *
 * Sets @key (not empty) to @value, or unsets it for a NULL @value, in
 * memory; lovane_file_metadata_save() stores it.
 */
void lovane_file_metadata_set (LovaneFileMetadata *metadata, const gchar *key, const gchar *value);
/**
 * lovane_file_metadata_load:
 * @metadata: a #LovaneFileMetadata
 * @cancellable: (nullable): a cancellable, or NULL
 * @error: where the error is put
 *
 * Replaces the pairs in memory by those stored for the file's location
 * (blocking I/O).  TRUE on success; FALSE with @error set when the query
 * fails; FALSE without error when there is no file or location, or the
 * store cannot be read.
 */
gboolean lovane_file_metadata_load (LovaneFileMetadata *metadata, GCancellable *cancellable, GError **error);
/**
 * lovane_file_metadata_load_async:
 * @metadata: a #LovaneFileMetadata
 * @io_priority: the I/O priority of the query, such as %G_PRIORITY_DEFAULT
 * @cancellable: (nullable): a cancellable, or NULL
 * @callback: (scope async): called with the result
 * @user_data: data for @callback
 *
 * The same without blocking; @callback runs in the caller's thread-default
 * main context, where _finish gives the result as above.
 */
void lovane_file_metadata_load_async (LovaneFileMetadata *metadata, gint io_priority,
    GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data);
/**
 * lovane_file_metadata_load_finish:
 * @metadata: a #LovaneFileMetadata
 * @result: the result @callback of lovane_file_metadata_load_async() was given
 * @error: where the error is put
 *
 * Finishes lovane_file_metadata_load_async(), with the result of
 * lovane_file_metadata_load().
 *
 * Returns: %TRUE on success
 */
gboolean lovane_file_metadata_load_finish (
    LovaneFileMetadata *metadata, GAsyncResult *result, GError **error);
/**
 * lovane_file_metadata_save:
 * @metadata: a #LovaneFileMetadata
 * @cancellable: (nullable): a cancellable, or NULL
 * @error: where the error is put
 *
 * Stores the pairs for the file's location.  TRUE on success (in the
 * store: kept in memory and written to disk shortly after); FALSE with
 * @error set when writing the attributes fails; FALSE without error when
 * there is no file or location.
 */
gboolean lovane_file_metadata_save (LovaneFileMetadata *metadata, GCancellable *cancellable, GError **error);
/**
 * lovane_file_metadata_save_async:
 * @metadata: a #LovaneFileMetadata
 * @io_priority: the I/O priority of the writes, such as %G_PRIORITY_DEFAULT
 * @cancellable: (nullable): a cancellable, or NULL
 * @callback: (scope async): called with the result
 * @user_data: data for @callback
 *
 * The same without blocking; @callback runs in the caller's thread-default
 * main context, where _finish gives the result as above.
 */
void lovane_file_metadata_save_async (LovaneFileMetadata *metadata, gint io_priority,
    GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data);
/**
 * lovane_file_metadata_save_finish:
 * @metadata: a #LovaneFileMetadata
 * @result: the result @callback of lovane_file_metadata_save_async() was given
 * @error: where the error is put
 *
 * Finishes lovane_file_metadata_save_async(), with the result of
 * lovane_file_metadata_save().
 *
 * Returns: %TRUE on success
 */
gboolean lovane_file_metadata_save_finish (
    LovaneFileMetadata *metadata, GAsyncResult *result, GError **error);

/* The process-wide store used where GIO has no metadata attributes.  */
/**
 * lovane_metadata_manager_init:
 * @metadata_path: the path of the store's XML file, in the file name encoding;
 *   read on first use
 *
 * init sets up the store, kept in the XML file @metadata_path (read on first
 * use; at most 50 documents, the least recently used forgotten first); a
 * second init does nothing.  Using the store before init logs a critical
 * warning and finds nothing.  shutdown writes pending changes and frees the
 * store.  Call both from the main thread.
 */
void lovane_metadata_manager_init (const gchar *metadata_path);
void lovane_metadata_manager_shutdown (void);
/* The pairs the store keeps for @location as "metadata::" attributes of a
 * new file info (NULL when it has none), and the merge of the "metadata"
 * attributes of @info into the store, saved a little later. */
/**
 * _lovane_metadata_manager_get_all_metadata_for_location:
 * @location: the document's location
 *
 * Returns: (transfer full) (nullable): the new file info, or NULL
 */
GFileInfo *_lovane_metadata_manager_get_all_metadata_for_location (GFile *location);
/**
 * _lovane_metadata_manager_set_metadata_for_location:
 * @location: the document's location
 * @info: the file info whose "metadata" attributes are merged into the store;
 *   read during the call only
 *
 * Merges the "metadata" attributes of @info into the store's pairs for
 * @location, saved a little later.
 */
void _lovane_metadata_manager_set_metadata_for_location (GFile *location, GFileInfo *info);

G_END_DECLS

#endif
