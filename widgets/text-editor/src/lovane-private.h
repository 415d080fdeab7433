// Library-internal classes and functions of the text-editor framework.
#ifndef XEBRANT_LOVANE_PRIVATE_H
#define XEBRANT_LOVANE_PRIVATE_H

#include <xebrant/xebrant.h>

#include <glib/gi18n-lib.h>

G_BEGIN_DECLS

// Installation and translations (installation.cc).
/**
 * _lovane_installation_directory:
 *
 * The installation prefix of the loaded library: the folder above its
 * library folder.  A new string (g_free()).
 *
 * Returns: (transfer full) (nullable): the prefix, or NULL when the
 *   library's own file is not known
 */
gchar *_lovane_installation_directory (void);

// Utilities (utils.cc).
/**
 * _lovane_utils_replace_home_dir_with_tilde:
 * @filename: a path, in the file name encoding
 *
 * @filename with the user's home folder written "~".
 *
 * Returns: (transfer full): a new string
 */
gchar *_lovane_utils_replace_home_dir_with_tilde (const gchar *filename);
/**
 * _lovane_utils_get_fallback_basename_for_display:
 * @location: the location to name
 *
 * The display name of @location's last component: its path's for a local
 * file, its parse name's otherwise.
 *
 * Returns: (transfer full): a new string
 */
gchar *_lovane_utils_get_fallback_basename_for_display (GFile *location);
/**
 * _lovane_utils_make_valid_utf8:
 * @name: a NUL-terminated string, possibly not valid UTF-8
 *
 * A copy of @name with every byte that is not valid UTF-8 replaced by
 * U+FFFD.
 *
 * Returns: (transfer full): a new string
 */
gchar *_lovane_utils_make_valid_utf8 (const gchar *name);
/**
 * _lovane_utils_uri_get_host:
 * @uri: a URI such as "sftp://user@host:22/path"
 *
 * The host part of @uri, without its user and port.
 *
 * Returns: (transfer full) (nullable): a new string, or NULL when @uri has
 *   no "scheme://" authority or an empty host
 */
gchar *_lovane_utils_uri_get_host (const gchar *uri);
/**
 * _lovane_utils_set_weak:
 * @slot: the slot, which must hold NULL
 * @object: (nullable): the #GObject to point at weakly, or NULL
 *
 * Points an empty slot weakly at the object (or at none), and lets go.
 */
void _lovane_utils_set_weak (GObject **slot, gpointer object);
/**
 * _lovane_utils_clear_weak:
 * @slot: the slot set with _lovane_utils_set_weak()
 *
 * Removes the weak pointer of @slot, if any, and sets it to NULL.
 */
void _lovane_utils_clear_weak (GObject **slot);

// Buffer (lovane-buffer.cc).
/**
 * _lovane_buffer_set_as_invalid_character:
 * @buffer: a #LovaneBuffer
 * @start: the start of the text the loader could not convert
 * @end: the end of that text
 *
 * Marks the text between @start and @end as characters the loader could
 * not convert.
 */
void _lovane_buffer_set_as_invalid_character (
    LovaneBuffer *buffer, const GtkTextIter *start, const GtkTextIter *end);
/**
 * _lovane_buffer_has_invalid_chars:
 * @buffer: a #LovaneBuffer
 *
 * Returns: %TRUE when some text is marked as not converted
 */
gboolean _lovane_buffer_has_invalid_chars (LovaneBuffer *buffer);

// File (lovane-file.cc).
/**
 * _lovane_file_set_encoding:
 * @file: a #LovaneFile
 * @encoding: (nullable): the encoding the file was loaded or saved with, or
 *   NULL; encodings are static and not copied
 *
 * Stores the encoding and notifies "encoding" when it changed.
 */
void _lovane_file_set_encoding (LovaneFile *file, const GtkSourceEncoding *encoding);
/**
 * _lovane_file_set_newline_type:
 * @file: a #LovaneFile
 * @type: the line end the file was loaded or saved with
 *
 * Stores the newline type and notifies it when it changed.
 */
void _lovane_file_set_newline_type (LovaneFile *file, LovaneNewlineType type);
/**
 * _lovane_file_set_compression_type:
 * @file: a #LovaneFile
 * @type: the compression the file was loaded or saved with
 *
 * Stores the compression type and notifies it when it changed.
 */
void _lovane_file_set_compression_type (LovaneFile *file, LovaneCompressionType type);
/**
 * _lovane_file_set_bom:
 * @file: a #LovaneFile
 * @bom: %TRUE when the file began with a byte-order mark
 *
 * Whether the file began with a byte-order mark when it was last loaded or
 * saved; the text itself never holds one.
 */
void _lovane_file_set_bom (LovaneFile *file, gboolean bom);
/**
 * _lovane_file_get_bom:
 * @file: a #LovaneFile
 *
 * Returns: %TRUE when the file began with a byte-order mark
 */
gboolean _lovane_file_get_bom (LovaneFile *file);
/**
 * _lovane_file_set_readonly:
 * @file: a #LovaneFile
 * @readonly: %TRUE when the file is not writable
 *
 * Stores the state lovane_file_is_readonly() reports.
 */
void _lovane_file_set_readonly (LovaneFile *file, gboolean readonly);
/**
 * _lovane_file_set_externally_modified:
 * @file: a #LovaneFile
 * @externally_modified: %TRUE when the file changed on disk since it was
 *   loaded or saved
 *
 * Stores the state lovane_file_is_externally_modified() reports.
 */
void _lovane_file_set_externally_modified (LovaneFile *file, gboolean externally_modified);
/**
 * _lovane_file_set_deleted:
 * @file: a #LovaneFile
 * @deleted: %TRUE when the file is gone from disk
 *
 * Stores the state lovane_file_is_deleted() reports.
 */
void _lovane_file_set_deleted (LovaneFile *file, gboolean deleted);
/**
 * _lovane_file_set_modification_time:
 * @file: a #LovaneFile
 * @time: the modification time, in microseconds since the Unix epoch
 *
 * Modification times are microseconds since the Unix epoch.
 */
void _lovane_file_set_modification_time (LovaneFile *file, gint64 time);
/**
 * _lovane_file_get_modification_time:
 * @file: a #LovaneFile
 * @modification_time: (out): where the time is put, in microseconds since the
 *   Unix epoch; left alone when none is known
 *
 * Returns: %TRUE when a modification time is known
 */
gboolean _lovane_file_get_modification_time (LovaneFile *file, gint64 *modification_time);
/**
 * _lovane_file_set_mounted:
 * @file: a #LovaneFile
 *
 * Tells the file that its location was mounted: updates "short-name".
 */
void _lovane_file_set_mounted (LovaneFile *file);
/**
 * _lovane_file_create_mount_operation:
 * @file: (nullable): a #LovaneFile, or NULL
 *
 * A mount operation from the file's factory, or a plain one when it has
 * none.
 *
 * Returns: (transfer full): a new mount operation
 */
GMountOperation *_lovane_file_create_mount_operation (LovaneFile *file);
/**
 * _lovane_file_info_get_mtime:
 * @info: a file info with the time::modified and time::modified-usec
 *   attributes
 *
 * The modification time a file info carries, in microseconds.
 */
gint64 _lovane_file_info_get_mtime (GFileInfo *info);

// File metadata and the metadata store (lovane-file-metadata.cc,
// lovane-metadata-manager.cc).
/**
 * _lovane_file_metadata_set_use_gvfs_metadata:
 * @metadata: a #LovaneFileMetadata
 * @use: %TRUE to use the GIO "metadata::" attributes, %FALSE to use the
 *   process-wide store
 *
 * Chooses where the pairs are kept.
 */
void _lovane_file_metadata_set_use_gvfs_metadata (LovaneFileMetadata *metadata, gboolean use);
/**
 * _lovane_metadata_manager_get_all_metadata_for_location:
 * @location: the document's location
 *
 * The pairs the store keeps for @location as "metadata::" attributes.
 *
 * Returns: (transfer full) (nullable): a new file info, or NULL when the
 *   store has none
 */
GFileInfo *_lovane_metadata_manager_get_all_metadata_for_location (GFile *location);
/**
 * _lovane_metadata_manager_set_metadata_for_location:
 * @location: the document's location
 * @info: the file info whose "metadata" attributes are merged into the store;
 *   read during the call only
 *
 * Merges the "metadata" attributes of @info into the store, saved a little
 * later.
 */
void _lovane_metadata_manager_set_metadata_for_location (GFile *location, GFileInfo *info);
/**
 * _lovane_metadata_manager_set_immediate_save:
 * @immediate: %TRUE to write the store at every change (and now, when a write
 *   is pending), %FALSE to write it a little later
 *
 * Chooses when the store is written.
 */
void _lovane_metadata_manager_set_immediate_save (gboolean immediate);

// Encoding converter (lovane-encoding-converter.cc).
#define LOVANE_TYPE_ENCODING_CONVERTER (_lovane_encoding_converter_get_type ())
#define LOVANE_ENCODING_CONVERTER(o) \
  (G_TYPE_CHECK_INSTANCE_CAST ((o), LOVANE_TYPE_ENCODING_CONVERTER, LovaneEncodingConverter))
#define LOVANE_IS_ENCODING_CONVERTER(o) (G_TYPE_CHECK_INSTANCE_TYPE ((o), LOVANE_TYPE_ENCODING_CONVERTER))
typedef struct _LovaneEncodingConverter LovaneEncodingConverter;
typedef struct _LovaneEncodingConverterClass LovaneEncodingConverterClass;
typedef struct _LovaneEncodingConverterPrivate LovaneEncodingConverterPrivate;
struct _LovaneEncodingConverter {
  GObject parent;
  LovaneEncodingConverterPrivate *priv;
};
struct _LovaneEncodingConverterClass {
  GObjectClass parent_class;
};
typedef void (*LovaneEncodingConverterCallback) (const gchar *text, gsize length, gpointer user_data);
GType _lovane_encoding_converter_get_type (void);
/**
 * _lovane_encoding_converter_new:
 *
 * Returns: (transfer full): a new converter, not opened
 */
LovaneEncodingConverter *_lovane_encoding_converter_new (void);
/**
 * _lovane_encoding_converter_set_callback:
 * @converter: a #LovaneEncodingConverter
 * @callback: called with each converted run of text, valid during the call
 *   only
 * @user_data: data for @callback
 *
 * Sets the function that receives the converted text.
 */
void _lovane_encoding_converter_set_callback (
    LovaneEncodingConverter *converter, LovaneEncodingConverterCallback callback, gpointer user_data);
/**
 * _lovane_encoding_converter_open:
 * @converter: a #LovaneEncodingConverter, not opened
 * @to_codeset: the character set converted to
 * @from_codeset: the character set converted from
 * @error: where the error is put, or NULL
 *
 * Opens the conversion between the two character sets.
 *
 * Returns: %TRUE on success; %FALSE with @error set when the pair is not
 *   supported
 */
gboolean _lovane_encoding_converter_open (
    LovaneEncodingConverter *converter, const gchar *to_codeset, const gchar *from_codeset, GError **error);
/**
 * _lovane_encoding_converter_feed:
 * @converter: an opened #LovaneEncodingConverter
 * @inbuf: (nullable): the bytes to convert, or NULL for none
 * @size: the number of bytes of @inbuf, or -1 when it is NUL-terminated
 * @error: where the error is put, or NULL
 *
 * Converts @size bytes of @inbuf, keeping an incomplete character for the
 * next call, and passes the result to the callback.
 *
 * Returns: %TRUE on success; %FALSE with @error set when the input cannot
 *   be converted
 */
gboolean _lovane_encoding_converter_feed (
    LovaneEncodingConverter *converter, const gchar *inbuf, gssize size, GError **error);
/**
 * _lovane_encoding_converter_close:
 * @converter: an opened #LovaneEncodingConverter
 *
 * Flushes what is left to the callback and closes the conversion.
 */
void _lovane_encoding_converter_close (LovaneEncodingConverter *converter);

// Buffer input stream (lovane-buffer-input-stream.cc).
#define LOVANE_TYPE_BUFFER_INPUT_STREAM (_lovane_buffer_input_stream_get_type ())
#define LOVANE_BUFFER_INPUT_STREAM(o) \
  (G_TYPE_CHECK_INSTANCE_CAST ((o), LOVANE_TYPE_BUFFER_INPUT_STREAM, LovaneBufferInputStream))
#define LOVANE_IS_BUFFER_INPUT_STREAM(o) (G_TYPE_CHECK_INSTANCE_TYPE ((o), LOVANE_TYPE_BUFFER_INPUT_STREAM))
typedef struct _LovaneBufferInputStream LovaneBufferInputStream;
typedef struct _LovaneBufferInputStreamClass LovaneBufferInputStreamClass;
typedef struct _LovaneBufferInputStreamPrivate LovaneBufferInputStreamPrivate;
struct _LovaneBufferInputStream {
  GInputStream parent;
  LovaneBufferInputStreamPrivate *priv;
};
struct _LovaneBufferInputStreamClass {
  GInputStreamClass parent_class;
};
GType _lovane_buffer_input_stream_get_type (void);
/**
 * _lovane_buffer_input_stream_new:
 * @buffer: the buffer read
 * @type: the line end written at the end of each line
 * @add_trailing_newline: %TRUE to add a line end after the last line
 *
 * Returns: (transfer full): a new stream over @buffer's text
 */
LovaneBufferInputStream *_lovane_buffer_input_stream_new (
    GtkTextBuffer *buffer, GtkSourceNewlineType type, gboolean add_trailing_newline);
/**
 * _lovane_buffer_input_stream_get_total_size:
 * @stream: a #LovaneBufferInputStream
 *
 * Returns: the number of characters of the buffer, or 0 once it is gone
 */
gint64 _lovane_buffer_input_stream_get_total_size (LovaneBufferInputStream *stream);
/**
 * _lovane_buffer_input_stream_tell:
 * @stream: a #LovaneBufferInputStream
 *
 * Returns: the number of characters read so far
 */
gint64 _lovane_buffer_input_stream_tell (LovaneBufferInputStream *stream);

// Progress and I/O error info bars (lovane-progress-info-bar.cc,
// lovane-io-error-info-bar.cc).
#define LOVANE_TYPE_PROGRESS_INFO_BAR (_lovane_progress_info_bar_get_type ())
#define LOVANE_PROGRESS_INFO_BAR(o) \
  (G_TYPE_CHECK_INSTANCE_CAST ((o), LOVANE_TYPE_PROGRESS_INFO_BAR, LovaneProgressInfoBar))
#define LOVANE_IS_PROGRESS_INFO_BAR(o) (G_TYPE_CHECK_INSTANCE_TYPE ((o), LOVANE_TYPE_PROGRESS_INFO_BAR))
typedef struct _LovaneProgressInfoBar LovaneProgressInfoBar;
typedef struct _LovaneProgressInfoBarClass LovaneProgressInfoBarClass;
struct _LovaneProgressInfoBar {
  LovaneInfoBar parent;
  GtkLabel *label;
  GtkProgressBar *progress_bar;
  gboolean has_cancel_button;
};
struct _LovaneProgressInfoBarClass {
  LovaneInfoBarClass parent_class;
};
GType _lovane_progress_info_bar_get_type (void);
/**
 * _lovane_progress_info_bar_new:
 * @markup: the message, in Pango markup
 * @has_cancel_button: %TRUE to give the bar a Cancel button
 *
 * Returns: (transfer floating): a new progress info bar
 */
LovaneProgressInfoBar *_lovane_progress_info_bar_new (const gchar *markup, gboolean has_cancel_button);
/**
 * _lovane_progress_info_bar_set_markup:
 * @info_bar: a #LovaneProgressInfoBar
 * @markup: the message, in Pango markup
 *
 * Replaces the message.
 */
void _lovane_progress_info_bar_set_markup (LovaneProgressInfoBar *info_bar, const gchar *markup);
/**
 * _lovane_progress_info_bar_set_text:
 * @info_bar: a #LovaneProgressInfoBar
 * @text: the message, plain text
 *
 * Replaces the message.
 */
void _lovane_progress_info_bar_set_text (LovaneProgressInfoBar *info_bar, const gchar *text);
/**
 * _lovane_progress_info_bar_set_fraction:
 * @info_bar: a #LovaneProgressInfoBar
 * @fraction: the part done, from 0.0 to 1.0
 *
 * Shows how much of the work is done.
 */
void _lovane_progress_info_bar_set_fraction (LovaneProgressInfoBar *info_bar, gdouble fraction);
/**
 * _lovane_progress_info_bar_pulse:
 * @info_bar: a #LovaneProgressInfoBar
 *
 * Moves the progress bar's block on, for work of unknown length.
 */
void _lovane_progress_info_bar_pulse (LovaneProgressInfoBar *info_bar);

#define LOVANE_TYPE_IO_ERROR_INFO_BAR (_lovane_io_error_info_bar_get_type ())
#define LOVANE_IO_ERROR_INFO_BAR(o) \
  (G_TYPE_CHECK_INSTANCE_CAST ((o), LOVANE_TYPE_IO_ERROR_INFO_BAR, LovaneIoErrorInfoBar))
#define LOVANE_IS_IO_ERROR_INFO_BAR(o) (G_TYPE_CHECK_INSTANCE_TYPE ((o), LOVANE_TYPE_IO_ERROR_INFO_BAR))
typedef struct _LovaneIoErrorInfoBar LovaneIoErrorInfoBar;
typedef struct _LovaneIoErrorInfoBarClass LovaneIoErrorInfoBarClass;
typedef struct _LovaneIoErrorInfoBarPrivate LovaneIoErrorInfoBarPrivate;
struct _LovaneIoErrorInfoBar {
  LovaneInfoBar parent;
  LovaneIoErrorInfoBarPrivate *priv;
};
struct _LovaneIoErrorInfoBarClass {
  LovaneInfoBarClass parent_class;
};
GType _lovane_io_error_info_bar_get_type (void);
/**
 * _lovane_io_error_info_bar_new:
 *
 * Returns: (transfer floating): a new I/O error info bar
 */
LovaneIoErrorInfoBar *_lovane_io_error_info_bar_new (void);
/**
 * _lovane_io_error_info_bar_set_loading_error:
 * @info_bar: a #LovaneIoErrorInfoBar
 * @loader: the loader that failed
 * @error: the error, of the file loader, GIO or conversion domain
 *
 * Shows the message that explains @error for the file @loader read.
 */
void _lovane_io_error_info_bar_set_loading_error (
    LovaneIoErrorInfoBar *info_bar, GtkSourceFileLoader *loader, const GError *error);

G_END_DECLS

#endif
