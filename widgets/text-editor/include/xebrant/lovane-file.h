/* The on-disk side of a document.  */
#ifndef XEBRANT_LOVANE_FILE_H
#define XEBRANT_LOVANE_FILE_H

#include <gtksourceview/gtksource.h>
#include <xebrant/lovane-file-metadata.h>
#include <xebrant/lovane-types.h>

G_BEGIN_DECLS

#define LOVANE_TYPE_FILE (lovane_file_get_type ())
#define LOVANE_FILE(o) (G_TYPE_CHECK_INSTANCE_CAST ((o), LOVANE_TYPE_FILE, LovaneFile))
#define LOVANE_IS_FILE(o) (G_TYPE_CHECK_INSTANCE_TYPE ((o), LOVANE_TYPE_FILE))

/* A LovaneFile describes where a document lives and how it was last
 * loaded or saved; loaders and savers update it.  Like the rest of the
 * framework it is used from the GTK main thread.  A refused argument logs
 * a critical warning and the call returns without acting.  The file adds
 * nothing public to its instance or class; the class keeps room for later
 * methods. */
typedef struct _LovaneFileClass LovaneFileClass;
typedef struct _LovaneFilePrivate LovaneFilePrivate;
struct _LovaneFile {
  GObject parent;
  LovaneFilePrivate *priv;
};
struct _LovaneFileClass {
  GObjectClass parent_class;
  gpointer padding[10];
};

/**
 * LovaneMountOperationFactory:
 * @file: the file
 * @userdata: (closure): the data given with the factory
 *
 * Makes the mount operation used when loading or saving needs to mount the
 * file's location.
 *
 * Returns: (transfer full): a new mount operation
 */
typedef GMountOperation *(*LovaneMountOperationFactory) (LovaneFile *file, gpointer userdata);

/* The registered GType of LovaneFile. */
GType lovane_file_get_type (void);
/**
 * lovane_file_new:
 *
 * A new file without location (transfer full), named "Untitled File N"
 * with the lowest N no other untitled file holds.
 *
 * Returns: (transfer full): the new file
 */
LovaneFile *lovane_file_new (void);
/**
 * lovane_file_get_file_metadata:
 * @file: a #LovaneFile
 *
 * The file's metadata store (transfer none, owned by the file).
 *
 * Returns: (transfer none): the metadata store
 */
LovaneFileMetadata *lovane_file_get_file_metadata (LovaneFile *file);
/**
 * lovane_file_set_location:
 * @file: a #LovaneFile
 * @location: (nullable): the location, or NULL
 *
 * Sets (referencing it) or clears the location.  That forgets what was
 * known of the file on disk and updates "short-name": for a location it is
 * queried asynchronously (the display name, in the default main context),
 * without one the file gets an untitled name again.
 */
void lovane_file_set_location (LovaneFile *file, GFile *location);
/**
 * lovane_file_get_location:
 * @file: a #LovaneFile
 *
 * The location (transfer none), or NULL.
 *
 * Returns: (transfer none) (nullable): the location, or NULL
 */
GFile *lovane_file_get_location (LovaneFile *file);
/**
 * lovane_file_get_short_name:
 * @file: a #LovaneFile
 *
 * The name to show for the file (transfer none, valid until
 * "short-name" changes).
 *
 * Returns: (transfer none): the short name
 */
const gchar *lovane_file_get_short_name (LovaneFile *file);
/**
 * lovane_file_get_encoding:
 * @file: a #LovaneFile
 *
 * The encoding (transfer none; NULL before the first load or save), newline
 * type and compression the file was last loaded or saved with.
 *
 * Returns: (transfer none) (nullable): the encoding, or NULL
 */
const GtkSourceEncoding *lovane_file_get_encoding (LovaneFile *file);
/**
 * lovane_file_get_newline_type:
 * @file: a #LovaneFile
 *
 * Returns: the line end the file was last loaded or saved with
 */
LovaneNewlineType lovane_file_get_newline_type (LovaneFile *file);
/**
 * lovane_file_get_compression_type:
 * @file: a #LovaneFile
 *
 * Returns: the compression the file was last loaded or saved with
 */
LovaneCompressionType lovane_file_get_compression_type (LovaneFile *file);
/**
 * lovane_file_set_mount_operation_factory:
 * @file: a #LovaneFile
 * @callback: (scope notified) (nullable) (closure user_data) (destroy notify): the factory, or NULL
 * @user_data: data for @callback
 * @notify: (nullable): frees @user_data, or NULL
 *
 * Sets the factory loaders and savers call for a mount operation (a plain
 * GMountOperation without one).  @notify frees @user_data when the factory
 * is replaced or the file is disposed.
 */
void lovane_file_set_mount_operation_factory (
    LovaneFile *file, LovaneMountOperationFactory callback, gpointer user_data, GDestroyNotify notify);
/**
 * lovane_file_is_local:
 * @file: a #LovaneFile
 *
 * Whether the location is a local "file:" one.
 *
 * Returns: %TRUE for a local location
 */
gboolean lovane_file_is_local (LovaneFile *file);
/* What the last lovane_file_check_file_on_disk(), load or save found: the
 * file changed on disk since it was loaded or saved, it is gone, it is not
 * writable. */
/**
 * lovane_file_is_externally_modified:
 * @file: a #LovaneFile
 *
 * Whether the last lovane_file_check_file_on_disk(), load or save found the
 * file changed on disk since it was loaded or saved.
 *
 * Returns: %TRUE when it was modified elsewhere
 */
gboolean lovane_file_is_externally_modified (LovaneFile *file);
/**
 * lovane_file_is_deleted:
 * @file: a #LovaneFile
 *
 * Whether the last lovane_file_check_file_on_disk(), load or save found the
 * file gone.
 *
 * Returns: %TRUE when it is gone
 */
gboolean lovane_file_is_deleted (LovaneFile *file);
/**
 * lovane_file_is_readonly:
 * @file: a #LovaneFile
 *
 * Whether the last lovane_file_check_file_on_disk(), load or save found the
 * file not writable.
 *
 * Returns: %TRUE when it is not writable
 */
gboolean lovane_file_is_readonly (LovaneFile *file);
/**
 * lovane_file_check_file_on_disk:
 * @file: a #LovaneFile
 *
 * Queries the location synchronously (blocking I/O) and updates the three
 * states lovane_file_is_externally_modified(), lovane_file_is_deleted() and
 * lovane_file_is_readonly() report; nothing without a location.
 */
void lovane_file_check_file_on_disk (LovaneFile *file);

G_END_DECLS

#endif
