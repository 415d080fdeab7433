// Library-internal classes and functions of the text-editor framework.
#ifndef XEBRANT_LOVANE_PRIVATE_H
#define XEBRANT_LOVANE_PRIVATE_H

#include <xebrant/xebrant.h>

#include <glib/gi18n-lib.h>

G_BEGIN_DECLS

// Installation and translations (installation.cc).
gchar *_lovane_installation_directory (void);

// Utilities (utils.cc).
gchar *_lovane_utils_replace_home_dir_with_tilde (const gchar *filename);
gchar *_lovane_utils_get_fallback_basename_for_display (GFile *location);
gchar *_lovane_utils_make_valid_utf8 (const gchar *name);
gchar *_lovane_utils_uri_get_host (const gchar *uri);
/* Points an empty slot weakly at the object (or at none), and lets go. */
void _lovane_utils_set_weak (GObject **slot, gpointer object);
void _lovane_utils_clear_weak (GObject **slot);

// Buffer (lovane-buffer.cc).
void _lovane_buffer_set_as_invalid_character (
    LovaneBuffer *buffer, const GtkTextIter *start, const GtkTextIter *end);
gboolean _lovane_buffer_has_invalid_chars (LovaneBuffer *buffer);

// File (lovane-file.cc).
void _lovane_file_set_encoding (LovaneFile *file, const GtkSourceEncoding *encoding);
void _lovane_file_set_newline_type (LovaneFile *file, LovaneNewlineType type);
void _lovane_file_set_compression_type (LovaneFile *file, LovaneCompressionType type);
// Whether the file began with a byte-order mark when it was last loaded or
// saved; the text itself never holds one.
void _lovane_file_set_bom (LovaneFile *file, gboolean bom);
gboolean _lovane_file_get_bom (LovaneFile *file);
void _lovane_file_set_readonly (LovaneFile *file, gboolean readonly);
void _lovane_file_set_externally_modified (LovaneFile *file, gboolean externally_modified);
void _lovane_file_set_deleted (LovaneFile *file, gboolean deleted);
// Modification times are microseconds since the Unix epoch.
void _lovane_file_set_modification_time (LovaneFile *file, gint64 time);
gboolean _lovane_file_get_modification_time (LovaneFile *file, gint64 *modification_time);
void _lovane_file_set_mounted (LovaneFile *file);
GMountOperation *_lovane_file_create_mount_operation (LovaneFile *file);
// The modification time a file info carries, in microseconds.
gint64 _lovane_file_info_get_mtime (GFileInfo *info);

// File metadata and the metadata store (lovane-file-metadata.cc,
// lovane-metadata-manager.cc).
void _lovane_file_metadata_set_use_gvfs_metadata (LovaneFileMetadata *metadata, gboolean use);
GFileInfo *_lovane_metadata_manager_get_all_metadata_for_location (GFile *location);
void _lovane_metadata_manager_set_metadata_for_location (GFile *location, GFileInfo *info);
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
LovaneEncodingConverter *_lovane_encoding_converter_new (void);
void _lovane_encoding_converter_set_callback (
    LovaneEncodingConverter *converter, LovaneEncodingConverterCallback callback, gpointer user_data);
gboolean _lovane_encoding_converter_open (
    LovaneEncodingConverter *converter, const gchar *to_codeset, const gchar *from_codeset, GError **error);
gboolean _lovane_encoding_converter_feed (
    LovaneEncodingConverter *converter, const gchar *inbuf, gssize size, GError **error);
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
LovaneBufferInputStream *_lovane_buffer_input_stream_new (
    GtkTextBuffer *buffer, GtkSourceNewlineType type, gboolean add_trailing_newline);
gint64 _lovane_buffer_input_stream_get_total_size (LovaneBufferInputStream *stream);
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
LovaneProgressInfoBar *_lovane_progress_info_bar_new (const gchar *markup, gboolean has_cancel_button);
void _lovane_progress_info_bar_set_markup (LovaneProgressInfoBar *info_bar, const gchar *markup);
void _lovane_progress_info_bar_set_text (LovaneProgressInfoBar *info_bar, const gchar *text);
void _lovane_progress_info_bar_set_fraction (LovaneProgressInfoBar *info_bar, gdouble fraction);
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
LovaneIoErrorInfoBar *_lovane_io_error_info_bar_new (void);
void _lovane_io_error_info_bar_set_loading_error (
    LovaneIoErrorInfoBar *info_bar, GtkSourceFileLoader *loader, const GError *error);

G_END_DECLS

#endif
