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
/**
 * lovane_file_saver_new:
 * @buffer: the buffer to write, held through a weak pointer
 * @file: the file whose location is written and which the saver updates, held
 *   through a weak pointer
 *
 * A new saver (a new reference) of @buffer to @file's location, or to
 * @target_location.  The buffer and the file are held through weak pointers
 * (the getters return them without a reference, or NULL once they are gone);
 * the location is referenced.  Getters return values the saver owns.
 *
 * Returns: (transfer full): the new file saver
 */
LovaneFileSaver *lovane_file_saver_new (LovaneBuffer *buffer, LovaneFile *file);
/**
 * lovane_file_saver_new_with_target:
 * @buffer: the buffer to write, held through a weak pointer
 * @file: the file the saver updates, held through a weak pointer
 * @target_location: where to write instead of @file's location; the saver
 *   takes a reference
 *
 * A new saver of @buffer to @target_location; on success @file takes it as
 * its location.
 *
 * Returns: (transfer full): the new file saver
 */
LovaneFileSaver *lovane_file_saver_new_with_target (
    LovaneBuffer *buffer, LovaneFile *file, GFile *target_location);
/**
 * lovane_file_saver_get_buffer:
 * @saver: a #LovaneFileSaver
 *
 * Returns: (transfer none) (nullable): the buffer, or NULL
 */
LovaneBuffer *lovane_file_saver_get_buffer (LovaneFileSaver *saver);
/**
 * lovane_file_saver_get_file:
 * @saver: a #LovaneFileSaver
 *
 * Returns: (transfer none) (nullable): the file, or NULL
 */
LovaneFile *lovane_file_saver_get_file (LovaneFileSaver *saver);
/**
 * lovane_file_saver_get_location:
 * @saver: a #LovaneFileSaver
 *
 * Returns: (transfer none): the location
 */
GFile *lovane_file_saver_get_location (LovaneFileSaver *saver);
/**
 * lovane_file_saver_get_encoding:
 * @saver: a #LovaneFileSaver
 *
 * Returns: (transfer none): the encoding
 */
const GtkSourceEncoding *lovane_file_saver_get_encoding (LovaneFileSaver *saver);
/**
 * lovane_file_saver_get_newline_type:
 * @saver: a #LovaneFileSaver
 *
 * Returns: the line end the saver writes
 */
GtkSourceNewlineType lovane_file_saver_get_newline_type (LovaneFileSaver *saver);
/**
 * lovane_file_saver_get_compression_type:
 * @saver: a #LovaneFileSaver
 *
 * Returns: the compression the saver writes with
 */
GtkSourceCompressionType lovane_file_saver_get_compression_type (LovaneFileSaver *saver);
/**
 * lovane_file_saver_get_flags:
 * @saver: a #LovaneFileSaver
 *
 * Returns: the saver's flags
 */
LovaneFileSaverFlags lovane_file_saver_get_flags (LovaneFileSaver *saver);
/**
 * lovane_file_saver_set_encoding:
 * @saver: a #LovaneFileSaver
 * @encoding: (nullable): the encoding, or NULL
 *
 * Sets the encoding written; NULL means UTF-8.  Refused while a save runs.
 */
void lovane_file_saver_set_encoding (LovaneFileSaver *saver, const GtkSourceEncoding *encoding);
/**
 * lovane_file_saver_set_newline_type:
 * @saver: a #LovaneFileSaver
 * @newline_type: the line end to write
 *
 * Sets the line end written; refused while a save runs.
 */
void lovane_file_saver_set_newline_type (LovaneFileSaver *saver, GtkSourceNewlineType newline_type);
/**
 * lovane_file_saver_set_compression_type:
 * @saver: a #LovaneFileSaver
 * @compression_type: the compression to write with
 *
 * Sets the compression; refused while a save runs.
 */
void lovane_file_saver_set_compression_type (
    LovaneFileSaver *saver, GtkSourceCompressionType compression_type);
/**
 * lovane_file_saver_set_flags:
 * @saver: a #LovaneFileSaver
 * @flags: the #LovaneFileSaverFlags of the next save
 *
 * Flags: IGNORE_INVALID_CHARS writes a buffer with invalid characters anyway,
 * IGNORE_MODIFICATION_TIME skips the externally-modified check, CREATE_BACKUP
 * keeps a backup of the file it replaces.
 */
void lovane_file_saver_set_flags (LovaneFileSaver *saver, LovaneFileSaverFlags flags);
/**
 * lovane_file_saver_save_async:
 * @saver: a #LovaneFileSaver
 * @io_priority: the I/O priority of the writes, such as %G_PRIORITY_DEFAULT
 * @cancellable: (nullable): a cancellable, or NULL
 * @progress_callback: (scope notified) (nullable) (closure progress_callback_data) (destroy progress_callback_notify): called with the progress, or NULL
 * @progress_callback_data: data for @progress_callback
 * @progress_callback_notify: frees @progress_callback_data when
 *   the save ends, or NULL
 * @callback: (scope async): called with the result
 * @user_data: data for @callback
 *
 * Starts saving at @io_priority.  @progress_callback (optional) gets the
 * characters written and the total; @progress_callback_notify frees its data
 * when the save ends.  @callback runs once, in the caller's thread-default
 * main context; finish there with lovane_file_saver_save_finish: TRUE on
 * success, FALSE with @error set on failure (FALSE without error when the
 * buffer, the file or the location went away).  On success the file takes the
 * target as its location and the buffer is marked unmodified; on failure
 * neither changes.
 */
void lovane_file_saver_save_async (LovaneFileSaver *saver, gint io_priority, GCancellable *cancellable,
    GFileProgressCallback progress_callback, gpointer progress_callback_data,
    GDestroyNotify progress_callback_notify, GAsyncReadyCallback callback, gpointer user_data);
/**
 * lovane_file_saver_save_finish:
 * @saver: a #LovaneFileSaver
 * @result: the result @callback of lovane_file_saver_save_async() was given
 * @error: where the error is put
 *
 * Finishes a save started with lovane_file_saver_save_async().
 *
 * Returns: %TRUE on success; %FALSE with @error set on failure, or without
 *   an error when the buffer, the file or the location went away
 */
gboolean lovane_file_saver_save_finish (LovaneFileSaver *saver, GAsyncResult *result, GError **error);

G_END_DECLS

#endif
