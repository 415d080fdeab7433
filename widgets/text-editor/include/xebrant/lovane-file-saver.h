/* Writes a LovaneBuffer to a location.  */
#ifndef XEBRANT_LOVANE_FILE_SAVER_H
#define XEBRANT_LOVANE_FILE_SAVER_H

#include <gio/gio.h>
#include <xebrant/lovane-buffer.h>
#include <xebrant/lovane-file.h>

G_BEGIN_DECLS

#define LOVANE_TYPE_FILE_SAVER (lovane_file_saver_get_type ())
#define LOVANE_FILE_SAVER(o) (G_TYPE_CHECK_INSTANCE_CAST ((o), LOVANE_TYPE_FILE_SAVER, LovaneFileSaver))
#define LOVANE_IS_FILE_SAVER(o) (G_TYPE_CHECK_INSTANCE_TYPE ((o), LOVANE_TYPE_FILE_SAVER))
#define LOVANE_FILE_SAVER_ERROR (lovane_file_saver_error_quark ())

/* A saver writes a LovaneBuffer to its file's location or to another
 * target, in the saver's encoding, newline type and compression (copied
 * from the file at construction).  Use it from the thread whose
 * thread-default main context runs the save; callbacks come in that
 * context.  A refused argument logs a critical warning naming the
 * condition and the call returns without acting; setters refuse to act
 * while a save runs. */
typedef struct _LovaneFileSaverClass LovaneFileSaverClass;
typedef struct _LovaneFileSaverPrivate LovaneFileSaverPrivate;
struct _LovaneFileSaver {
  GObject parent;
  LovaneFileSaverPrivate *priv;
};
struct _LovaneFileSaverClass {
  GObjectClass parent_class;
  gpointer padding[10];
};
GType lovane_file_saver_get_type (void);
/* The error domain: LOVANE_FILE_SAVER_ERROR_INVALID_CHARS (the buffer holds
 * characters that are not valid text; nothing is written) and
 * LOVANE_FILE_SAVER_ERROR_EXTERNALLY_MODIFIED ("The file is externally
 * modified."; nothing is written).  GIO, conversion and compression errors
 * come back as they are, and leave an existing file unchanged. */
GQuark lovane_file_saver_error_quark (void);
/* A new saver (a new reference) of @buffer to @file's location, or to
 * @target_location.  The buffer and the file are held through weak
 * pointers (the getters return them without a reference, or NULL once they
 * are gone); the location is referenced.  Getters return values the saver
 * owns. */
/**
 * lovane_file_saver_new:
 *
 * Returns: (transfer full): the new file saver
 */
LovaneFileSaver *lovane_file_saver_new (LovaneBuffer *buffer, LovaneFile *file);
/**
 * lovane_file_saver_new_with_target:
 *
 * Returns: (transfer full): the new file saver
 */
LovaneFileSaver *lovane_file_saver_new_with_target (
    LovaneBuffer *buffer, LovaneFile *file, GFile *target_location);
/**
 * lovane_file_saver_get_buffer:
 *
 * Returns: (transfer none) (nullable): the buffer, or NULL
 */
LovaneBuffer *lovane_file_saver_get_buffer (LovaneFileSaver *saver);
/**
 * lovane_file_saver_get_file:
 *
 * Returns: (transfer none) (nullable): the file, or NULL
 */
LovaneFile *lovane_file_saver_get_file (LovaneFileSaver *saver);
/**
 * lovane_file_saver_get_location:
 *
 * Returns: (transfer none): the location
 */
GFile *lovane_file_saver_get_location (LovaneFileSaver *saver);
/**
 * lovane_file_saver_get_encoding:
 *
 * Returns: (transfer none): the encoding
 */
const GtkSourceEncoding *lovane_file_saver_get_encoding (LovaneFileSaver *saver);
GtkSourceNewlineType lovane_file_saver_get_newline_type (LovaneFileSaver *saver);
GtkSourceCompressionType lovane_file_saver_get_compression_type (LovaneFileSaver *saver);
LovaneFileSaverFlags lovane_file_saver_get_flags (LovaneFileSaver *saver);
/**
 * lovane_file_saver_set_encoding:
 * @encoding: (nullable): the encoding, or NULL
 */
void lovane_file_saver_set_encoding (LovaneFileSaver *saver, const GtkSourceEncoding *encoding);
void lovane_file_saver_set_newline_type (LovaneFileSaver *saver, GtkSourceNewlineType newline_type);
void lovane_file_saver_set_compression_type (
    LovaneFileSaver *saver, GtkSourceCompressionType compression_type);
/* Flags: IGNORE_INVALID_CHARS writes a buffer with invalid characters
 * anyway, IGNORE_MODIFICATION_TIME skips the externally-modified check,
 * CREATE_BACKUP keeps a backup of the file it replaces. */
void lovane_file_saver_set_flags (LovaneFileSaver *saver, LovaneFileSaverFlags flags);
/* Starts saving at @io_priority.  @progress_callback (optional) gets the
 * characters written and the total; @progress_callback_notify frees its
 * data when the save ends.  @callback runs once, in the caller's
 * thread-default main context; finish there with
 * lovane_file_saver_save_finish: TRUE on success, FALSE with @error set on
 * failure (FALSE without error when the buffer, the file or the location
 * went away).  On success the file takes the target as its location and
 * the buffer is marked unmodified; on failure neither changes. */
/**
 * lovane_file_saver_save_async:
 * @cancellable: (nullable): a cancellable, or NULL
 * @progress_callback: (scope notified) (nullable) (closure progress_callback_data) (destroy progress_callback_notify): called with the progress, or NULL
 * @callback: (scope async): called with the result
 */
void lovane_file_saver_save_async (LovaneFileSaver *saver, gint io_priority, GCancellable *cancellable,
    GFileProgressCallback progress_callback, gpointer progress_callback_data,
    GDestroyNotify progress_callback_notify, GAsyncReadyCallback callback, gpointer user_data);
/**
 * lovane_file_saver_save_finish:
 * @error: where the error is put
 */
gboolean lovane_file_saver_save_finish (LovaneFileSaver *saver, GAsyncResult *result, GError **error);

G_END_DECLS

#endif
