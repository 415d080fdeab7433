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
GQuark lovane_file_loader_error_quark (void);
LovaneFileLoader *lovane_file_loader_new (LovaneBuffer *buffer, LovaneFile *file);
LovaneBuffer *lovane_file_loader_get_buffer (LovaneFileLoader *loader);
LovaneFile *lovane_file_loader_get_file (LovaneFileLoader *loader);
GFile *lovane_file_loader_get_location (LovaneFileLoader *loader);
gint64 lovane_file_loader_get_max_size (LovaneFileLoader *loader);
void lovane_file_loader_set_max_size (LovaneFileLoader *loader, gint64 max_size);
gint64 lovane_file_loader_get_chunk_size (LovaneFileLoader *loader);
void lovane_file_loader_set_chunk_size (LovaneFileLoader *loader, gint64 chunk_size);
void lovane_file_loader_load_async (LovaneFileLoader *loader, gint io_priority, GCancellable *cancellable,
    GFileProgressCallback progress_callback, gpointer progress_callback_data,
    GDestroyNotify progress_callback_notify, GAsyncReadyCallback callback, gpointer user_data);
gboolean lovane_file_loader_load_finish (LovaneFileLoader *loader, GAsyncResult *result, GError **error);

G_END_DECLS

#endif
