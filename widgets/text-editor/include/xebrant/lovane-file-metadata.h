/* String key/value pairs attached to one document.  */
#ifndef XEBRANT_LOVANE_FILE_METADATA_H
#define XEBRANT_LOVANE_FILE_METADATA_H

#include <gio/gio.h>
#include <xebrant/lovane-types.h>

G_BEGIN_DECLS

#define LOVANE_TYPE_FILE_METADATA (lovane_file_metadata_get_type ())
#define LOVANE_FILE_METADATA(o)                                                                              \
  (G_TYPE_CHECK_INSTANCE_CAST ((o), LOVANE_TYPE_FILE_METADATA, LovaneFileMetadata))
#define LOVANE_IS_FILE_METADATA(o) (G_TYPE_CHECK_INSTANCE_TYPE ((o), LOVANE_TYPE_FILE_METADATA))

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
LovaneFileMetadata *lovane_file_metadata_new (LovaneFile *file);
LovaneFile *lovane_file_metadata_get_file (LovaneFileMetadata *metadata);
gchar *lovane_file_metadata_get (LovaneFileMetadata *metadata, const gchar *key);
void lovane_file_metadata_set (LovaneFileMetadata *metadata, const gchar *key, const gchar *value);
gboolean lovane_file_metadata_load (LovaneFileMetadata *metadata, GCancellable *cancellable, GError **error);
void lovane_file_metadata_load_async (LovaneFileMetadata *metadata, gint io_priority,
    GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data);
gboolean lovane_file_metadata_load_finish (
    LovaneFileMetadata *metadata, GAsyncResult *result, GError **error);
gboolean lovane_file_metadata_save (LovaneFileMetadata *metadata, GCancellable *cancellable, GError **error);
void lovane_file_metadata_save_async (LovaneFileMetadata *metadata, gint io_priority,
    GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data);
gboolean lovane_file_metadata_save_finish (
    LovaneFileMetadata *metadata, GAsyncResult *result, GError **error);

/* The process-wide store used where GIO has no metadata attributes.  */
void lovane_metadata_manager_init (const gchar *metadata_path);
void lovane_metadata_manager_shutdown (void);

G_END_DECLS

#endif
