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

typedef GMountOperation *(*LovaneMountOperationFactory) (LovaneFile *file, gpointer userdata);

GType lovane_file_get_type (void);
LovaneFile *lovane_file_new (void);
LovaneFileMetadata *lovane_file_get_file_metadata (LovaneFile *file);
void lovane_file_set_location (LovaneFile *file, GFile *location);
GFile *lovane_file_get_location (LovaneFile *file);
const gchar *lovane_file_get_short_name (LovaneFile *file);
const GtkSourceEncoding *lovane_file_get_encoding (LovaneFile *file);
LovaneNewlineType lovane_file_get_newline_type (LovaneFile *file);
LovaneCompressionType lovane_file_get_compression_type (LovaneFile *file);
void lovane_file_set_mount_operation_factory (
    LovaneFile *file, LovaneMountOperationFactory callback, gpointer user_data, GDestroyNotify notify);
gboolean lovane_file_is_local (LovaneFile *file);
gboolean lovane_file_is_externally_modified (LovaneFile *file);
gboolean lovane_file_is_deleted (LovaneFile *file);
gboolean lovane_file_is_readonly (LovaneFile *file);
void lovane_file_check_file_on_disk (LovaneFile *file);

G_END_DECLS

#endif
