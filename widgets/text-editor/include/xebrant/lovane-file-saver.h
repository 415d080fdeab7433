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
GQuark lovane_file_saver_error_quark (void);
LovaneFileSaver *lovane_file_saver_new (LovaneBuffer *buffer, LovaneFile *file);
LovaneFileSaver *lovane_file_saver_new_with_target (
    LovaneBuffer *buffer, LovaneFile *file, GFile *target_location);
LovaneBuffer *lovane_file_saver_get_buffer (LovaneFileSaver *saver);
LovaneFile *lovane_file_saver_get_file (LovaneFileSaver *saver);
GFile *lovane_file_saver_get_location (LovaneFileSaver *saver);
const GtkSourceEncoding *lovane_file_saver_get_encoding (LovaneFileSaver *saver);
GtkSourceNewlineType lovane_file_saver_get_newline_type (LovaneFileSaver *saver);
GtkSourceCompressionType lovane_file_saver_get_compression_type (LovaneFileSaver *saver);
LovaneFileSaverFlags lovane_file_saver_get_flags (LovaneFileSaver *saver);
void lovane_file_saver_set_encoding (LovaneFileSaver *saver, const GtkSourceEncoding *encoding);
void lovane_file_saver_set_newline_type (LovaneFileSaver *saver, GtkSourceNewlineType newline_type);
void lovane_file_saver_set_compression_type (
    LovaneFileSaver *saver, GtkSourceCompressionType compression_type);
void lovane_file_saver_set_flags (LovaneFileSaver *saver, LovaneFileSaverFlags flags);
void lovane_file_saver_save_async (LovaneFileSaver *saver, gint io_priority, GCancellable *cancellable,
    GFileProgressCallback progress_callback, gpointer progress_callback_data,
    GDestroyNotify progress_callback_notify, GAsyncReadyCallback callback, gpointer user_data);
gboolean lovane_file_saver_save_finish (LovaneFileSaver *saver, GAsyncResult *result, GError **error);

G_END_DECLS

#endif
