/* The file of an attachment: its path below the blob directory, a made-up
   location for a new attachment, and reading, writing, opening, testing
   and removing the file. */
#ifndef XEVOSTRA_LOSTRAVE_BLOB_H
#define XEVOSTRA_LOSTRAVE_BLOB_H

#include <xevostra/lostrave_object.h>

G_BEGIN_DECLS

#define LOSTRAVE_TYPE_BLOB (lostrave_blob_get_type ())
#define LOSTRAVE_BLOB(o) (G_TYPE_CHECK_INSTANCE_CAST ((o), LOSTRAVE_TYPE_BLOB, LostraveBlob))
#define LOSTRAVE_BLOB_CLASS(k) (G_TYPE_CHECK_CLASS_CAST ((k), LOSTRAVE_TYPE_BLOB, LostraveBlobClass))
#define LOSTRAVE_IS_BLOB(o) (G_TYPE_CHECK_INSTANCE_TYPE ((o), LOSTRAVE_TYPE_BLOB))
#define LOSTRAVE_BLOB_GET_CLASS(o) (G_TYPE_INSTANCE_GET_CLASS ((o), LOSTRAVE_TYPE_BLOB, LostraveBlobClass))

/* A blob belongs to one attachment object; it holds a reference to it and
   keeps the file's path and an open channel, closed with the blob.  Use
   it from the thread that uses the attachment's connection; the calls
   block on the file system. */
typedef struct _LostraveBlob LostraveBlob;
typedef struct _LostraveBlobClass LostraveBlobClass;
typedef struct _LostraveBlobPrivate LostraveBlobPrivate;

struct _LostraveBlob {
  GObject parent;
  /* <private> */
  LostraveBlobPrivate *priv;
};

/* The public calls of the same names dispatch to these slots; unused1
   keeps the layout. */
struct _LostraveBlobClass {
  GObjectClass parent;
  gchar *(*read_content) (LostraveBlob *self, gsize *bytes_read);
  gboolean (*write_content) (LostraveBlob *self, const gchar *content);
  void (*unused1) (void);
  gboolean (*exists) (LostraveBlob *self);
  const gchar *(*get_path) (LostraveBlob *self);
  GIOChannel *(*get_handler) (LostraveBlob *self, const gchar *mode, GError **error);
};

/* The registered GType of LostraveBlob. */
GType lostrave_blob_get_type (void);
/**
 * lostrave_blob_new:
 * @attachment: the attachment object the blob belongs to; the blob holds a reference to it
 * @encoding: (nullable): the channel's encoding, or NULL for UTF-8
 *
 * A blob for @attachment whose channel uses @encoding (NULL: "UTF-8");
 * NULL when the attachment has no connection, the blob directory is not
 * usable or no path can be prepared.
 *
 * Returns: (transfer full) (nullable): the new blob, or NULL
 */
LostraveBlob *lostrave_blob_new (LostraveObject *attachment, const gchar *encoding);
/**
 * lostrave_blob_create_blob:
 * @attachment: the attachment object the blob belongs to; the blob holds a reference to it
 * @encoding: (nullable): the channel's encoding, or NULL for UTF-8
 *
 * The same as lostrave_blob_new().
 *
 * Returns: (transfer full) (nullable): the blob, or NULL
 */
LostraveBlob *lostrave_blob_create_blob (LostraveObject *attachment, const gchar *encoding);
/**
 * lostrave_blob_read_content:
 * @self: a #LostraveBlob
 * @bytes_read: (out) (optional): where the length is put, or NULL
 *
 * The whole file (g_free() it) and its length in *@bytes_read; NULL with
 * length 0 when it cannot be read.  An empty file gives an empty buffer.
 *
 * Returns: (transfer full) (nullable): the text, or NULL
 */
gchar *lostrave_blob_read_content (LostraveBlob *self, gsize *bytes_read);
/**
 * lostrave_blob_write_content:
 * @self: a #LostraveBlob
 * @content: the new content, a NUL-terminated text
 *
 * Replaces the file's content with @content.
 */
gboolean lostrave_blob_write_content (LostraveBlob *self, const gchar *content);
/**
 * lostrave_blob_exists:
 * @self: a #LostraveBlob
 *
 * TRUE when the path names an existing regular file.
 *
 * Returns: TRUE when the path names an existing regular file
 */
gboolean lostrave_blob_exists (LostraveBlob *self);
/**
 * lostrave_blob_get_path:
 * @self: a #LostraveBlob
 *
 * The path, fixed by the first preparation and owned by the blob.
 *
 * Returns: (transfer none) (nullable): the path, or NULL when the attachment has no usable location
 */
const gchar *lostrave_blob_get_path (LostraveBlob *self);
/**
 * lostrave_blob_get_handler:
 * @self: a #LostraveBlob
 * @mode: the mode the channel is opened with the first time: "a", "r" or "w", as for
 *   g_io_channel_new_file()
 * @error: return location for a #GError, or NULL
 *
 * A channel on the file (owned by the blob, reused by later calls whatever
 * their @mode): the mode starts with "a", "r" or "w".
 *
 * Returns: (transfer none) (nullable): the channel, or NULL with @error set
 */
GIOChannel *lostrave_blob_get_handler (LostraveBlob *self, const gchar *mode, GError **error);
/**
 * lostrave_blob_remove_file:
 * @self: a #LostraveBlob
 * @error: return location for a #GError, or NULL
 *
 * Deletes the blob's file; FALSE with @error set when the blob has no path, the file does not exist
 * or cannot be deleted.
 */
gboolean lostrave_blob_remove_file (LostraveBlob *self, GError **error);

G_END_DECLS

#endif
