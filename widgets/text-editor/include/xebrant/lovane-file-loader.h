/* Loads a file into a LovaneBuffer.  */
#ifndef XEBRANT_LOVANE_FILE_LOADER_H
#define XEBRANT_LOVANE_FILE_LOADER_H

#include <gio/gio.h>
#include <xebrant/lovane-buffer.h>
#include <xebrant/lovane-file.h>

G_BEGIN_DECLS

#define LOVANE_TYPE_FILE_LOADER (lovane_file_loader_get_type ())
#define LOVANE_FILE_LOADER(o) (G_TYPE_CHECK_INSTANCE_CAST ((o), LOVANE_TYPE_FILE_LOADER, LovaneFileLoader))
#define LOVANE_IS_FILE_LOADER(o) (G_TYPE_CHECK_INSTANCE_TYPE ((o), LOVANE_TYPE_FILE_LOADER))
#define LOVANE_FILE_LOADER_ERROR (lovane_file_loader_error_quark ())

/* A loader reads a file into a LovaneBuffer: it checks the size against
 * "max-size", reads the whole file in chunks of "chunk-size" bytes while
 * reporting progress, detects the character encoding of the complete
 * contents, converts them to UTF-8 and inserts them at the buffer's end.
 * Use it from the thread whose thread-default main context runs the load;
 * callbacks come in that context.  A refused argument logs a critical
 * warning naming the condition and the call returns without acting. */
typedef struct _LovaneFileLoaderClass LovaneFileLoaderClass;
typedef struct _LovaneFileLoaderPrivate LovaneFileLoaderPrivate;
struct _LovaneFileLoader {
  GObject parent;
  LovaneFileLoaderPrivate *priv;
};
struct _LovaneFileLoaderClass {
  GObjectClass parent_class;
  gpointer padding[10];
};
GType lovane_file_loader_get_type (void);
/* The error domain: LOVANE_FILE_LOADER_ERROR_TOO_BIG ("The file is too big.
 * Maximum %s can be loaded.") and
 * LOVANE_FILE_LOADER_ERROR_ENCODING_AUTO_DETECTION_FAILED (also for an empty
 * file); GIO and conversion errors come back as they are. */
GQuark lovane_file_loader_error_quark (void);
/**
 * lovane_file_loader_new:
 * @buffer: the buffer the contents are inserted into, held through a weak
 *   pointer
 * @file: the file whose location is read and which the loader updates, held
 *   through a weak pointer
 *
 * A new loader (a new reference) into @buffer from @file's location.  The
 * buffer and the file are held through weak pointers: the getters return them
 * without a reference, or NULL once they are gone; the location is referenced
 * and returned without a new reference.
 *
 * Returns: (transfer full): the new file loader
 */
LovaneFileLoader *lovane_file_loader_new (LovaneBuffer *buffer, LovaneFile *file);
/**
 * lovane_file_loader_get_buffer:
 * @loader: a #LovaneFileLoader
 *
 * Returns: (transfer none) (nullable): the buffer, or NULL
 */
LovaneBuffer *lovane_file_loader_get_buffer (LovaneFileLoader *loader);
/**
 * lovane_file_loader_get_file:
 * @loader: a #LovaneFileLoader
 *
 * Returns: (transfer none) (nullable): the file, or NULL
 */
LovaneFile *lovane_file_loader_get_file (LovaneFileLoader *loader);
/**
 * lovane_file_loader_get_location:
 * @loader: a #LovaneFileLoader
 *
 * Returns: (transfer none): the location
 */
GFile *lovane_file_loader_get_location (LovaneFileLoader *loader);
/* The largest size loaded, in bytes (50,000,000 by default; -1 for no
 * limit); the setter refuses values below -1 and any change while a load
 * runs.  The chunk size (32,768 by default) is at least 1 and may change
 * during a load, from the next read on. */
/**
 * lovane_file_loader_get_max_size:
 * @loader: a #LovaneFileLoader
 *
 * The largest size loaded, in bytes (50,000,000 by default; -1 for no
 * limit).
 *
 * Returns: the largest size, in bytes, or -1
 */
gint64 lovane_file_loader_get_max_size (LovaneFileLoader *loader);
/**
 * lovane_file_loader_set_max_size:
 * @loader: a #LovaneFileLoader
 * @max_size: the largest size loaded in bytes, or -1 for no limit; values
 *   below -1 are refused
 *
 * Sets the largest size loaded; refused while a load runs.
 */
void lovane_file_loader_set_max_size (LovaneFileLoader *loader, gint64 max_size);
/**
 * lovane_file_loader_get_chunk_size:
 * @loader: a #LovaneFileLoader
 *
 * The number of bytes read at a time (32,768 by default).
 *
 * Returns: the chunk size, in bytes
 */
gint64 lovane_file_loader_get_chunk_size (LovaneFileLoader *loader);
/**
 * lovane_file_loader_set_chunk_size:
 * @loader: a #LovaneFileLoader
 * @chunk_size: the number of bytes read at a time, at least 1
 *
 * Sets the chunk size; it may change during a load, from the next read on.
 */
void lovane_file_loader_set_chunk_size (LovaneFileLoader *loader, gint64 chunk_size);
/**
 * lovane_file_loader_load_async:
 * @loader: a #LovaneFileLoader
 * @io_priority: the I/O priority of the reads, such as %G_PRIORITY_DEFAULT
 * @cancellable: (nullable): a cancellable, or NULL
 * @progress_callback: (scope notified) (nullable) (closure progress_callback_data) (destroy progress_callback_notify): called with the progress, or NULL
 * @progress_callback_data: data for @progress_callback
 * @progress_callback_notify: frees @progress_callback_data when
 *   the load ends, or NULL
 * @callback: (scope async): called with the result
 * @user_data: data for @callback
 *
 * Starts loading at @io_priority.  @progress_callback (optional) gets the
 * bytes read and the file's size after each chunk, when the size is known;
 * @progress_callback_notify frees its data when the load ends.  @callback runs
 * once, in the caller's thread-default main context; finish there with
 * lovane_file_loader_load_finish, which returns TRUE on success and FALSE with
 * @error set on failure (FALSE without error when the buffer or the file went
 * away).
 */
void lovane_file_loader_load_async (LovaneFileLoader *loader, gint io_priority, GCancellable *cancellable,
    GFileProgressCallback progress_callback, gpointer progress_callback_data,
    GDestroyNotify progress_callback_notify, GAsyncReadyCallback callback, gpointer user_data);
/**
 * lovane_file_loader_load_finish:
 * @loader: a #LovaneFileLoader
 * @result: the result @callback of lovane_file_loader_load_async() was given
 * @error: where the error is put
 *
 * Finishes a load started with lovane_file_loader_load_async().
 *
 * Returns: %TRUE on success; %FALSE with @error set on failure, or without
 *   an error when the buffer or the file went away
 */
gboolean lovane_file_loader_load_finish (LovaneFileLoader *loader, GAsyncResult *result, GError **error);

G_END_DECLS

#endif
