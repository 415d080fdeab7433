// The file of an attachment below the configured blob directory.
#include "lostrave_private.h"

#include <glib/gstdio.h>
#include <string.h>
#include <xevostra/lostrave_blob.h>

#include "lostrave_core_dbobject.h"

struct _LostraveBlobPrivate {
  LostraveObject *attachment;
  gchar *location;
  LostraveConnection *connection; /* not held; cleared when it goes away */
  gchar *blobdir;
  GIOChannel *channel;
  gchar *path;
  gchar *parentguid;
  gchar *content;
  gchar *encoding;
};

namespace {
enum {
  PROP_0,
  PROP_PARENTGUID,
  PROP_CONTENT,
  PROP_ATTACHMENT,
  PROP_ENCODING
};

gpointer blob_parent_class = NULL;

void
record (LostraveConnection *lorq, gint code, const gchar *text)
{
  if (lorq != NULL)
    lostrave_core_connection_report (lorq, code, text, TRUE);
}

void
reset_error (LostraveBlob *self)
{
  if (self->priv->connection != NULL)
    lostrave_connection_set_error (self->priv->connection, LORQ_ERR_OK);
}

// " %s " with the error's message, the way file failures are recorded.
void
record_file_error (LostraveBlob *self, gint code, const GError *error)
{
  gchar *text
      = g_strdup_printf (" %s ", error != NULL && error->message != NULL ? error->message : "Unknown reason");
  record (self->priv->connection, code, text);
  g_free (text);
}

// A location of a new attachment: X/Y/UUID, where X and Y are the UUID's
// first and second characters in upper case.
gchar *
make_location (void)
{
  gchar *uuid = lostrave_uuid_new ();
  gchar first[2] = { g_ascii_toupper (uuid[0]), '\0' };
  gchar second[2] = { g_ascii_toupper (uuid[1]), '\0' };
  gchar *location = g_strjoin (G_DIR_SEPARATOR_S, first, second, uuid, NULL);
  g_free (uuid);
  return location;
}

// Fixes the path the first time; later calls keep it.
void
prepare_path (LostraveBlob *self)
{
  LostraveBlobPrivate *p = self->priv;
  if (p->path != NULL || p->attachment == NULL)
    return;
  GObject *attachment = G_OBJECT (p->attachment);
  if (g_object_class_find_property (G_OBJECT_GET_CLASS (attachment), "location") == NULL)
    {
      gchar *text = g_strdup_printf (
          "Invalid Object. Blobs can not be attached to %s", G_OBJECT_TYPE_NAME (attachment));
      record (p->connection, LORQ_ERR_USER_MESSAGE, text);
      g_free (text);
      return;
    }
  gchar *location = NULL;
  g_object_get (attachment, "location", &location, NULL);
  if (location == NULL || *location == '\0')
    {
      g_free (location);
      location = make_location ();
      g_object_set (attachment, "location", location, NULL);
    }
  if (!lostrave_core_location_is_safe (location))
    {
      gchar *text
          = g_strdup_printf ("Invalid attachment location '%s' outside the blobs directory", location);
      record (p->connection, LORQ_ERR_USER_MESSAGE, text);
      g_free (text);
      g_free (location);
      return;
    }
  g_free (p->location);
  p->location = location;
  p->path = g_strconcat (p->blobdir, G_DIR_SEPARATOR_S, location, NULL);
}

gboolean
has_path (LostraveBlob *self)
{
  prepare_path (self);
  return self->priv->path != NULL;
}

void
no_location (LostraveBlob *self)
{
  record (self->priv->connection, LORQ_ERR_USER_MESSAGE,
      "Invalid attachment. Can not read file from empty location");
}

gchar *
blob_read_content (LostraveBlob *self, gsize *bytes_read)
{
  if (bytes_read != NULL)
    *bytes_read = 0;
  reset_error (self);
  if (!has_path (self))
    {
      no_location (self);
      return NULL;
    }
  gchar *content = NULL;
  gsize length = 0;
  GError *error = NULL;
  if (!g_file_get_contents (self->priv->path, &content, &length, &error))
    {
      record_file_error (self, LORQ_ERR_INTERNAL, error);
      g_clear_error (&error);
      return NULL;
    }
  if (bytes_read != NULL)
    *bytes_read = length;
  return content;
}

gboolean
blob_write_content (LostraveBlob *self, const gchar *content)
{
  reset_error (self);
  if (!has_path (self))
    {
      no_location (self);
      return FALSE;
    }
  // Written to a temporary file and renamed over the old one, so the
  // content is replaced in one step.
  GError *error = NULL;
  if (!g_file_set_contents (self->priv->path, content, -1, &error))
    {
      record_file_error (self, LORQ_ERR_INTERNAL, error);
      g_clear_error (&error);
      return FALSE;
    }
  return TRUE;
}

gboolean
blob_exists (LostraveBlob *self)
{
  reset_error (self);
  if (!has_path (self))
    return FALSE;
  const gchar *path = self->priv->path;
  if (g_file_test (path, G_FILE_TEST_IS_DIR))
    {
      gchar *text = g_strdup_printf (" '%s' is a directory ", path);
      record (self->priv->connection, LORQ_ERR_INTERNAL, text);
      g_free (text);
      return FALSE;
    }
  return g_file_test (path, G_FILE_TEST_IS_REGULAR);
}

const gchar *
blob_get_path (LostraveBlob *self)
{
  reset_error (self);
  prepare_path (self);
  return self->priv->path;
}

GIOChannel *
blob_get_handler (LostraveBlob *self, const gchar *mode, GError **error)
{
  LostraveBlobPrivate *p = self->priv;
  reset_error (self);
  if (p->channel != NULL)
    return p->channel;
  if (mode == NULL || (mode[0] != 'a' && mode[0] != 'r' && mode[0] != 'w'))
    {
      gchar *text = g_strdup_printf ("Invalid mode '%s'", mode != NULL ? mode : "");
      g_set_error (error, lostrave_error_generic (), LORQ_ERR_INTERNAL, "%s", text);
      record (p->connection, LORQ_ERR_INTERNAL, text);
      g_free (text);
      return NULL;
    }
  if (!has_path (self))
    {
      g_set_error (error, lostrave_error_generic (), LORQ_ERR_USER_MESSAGE, "%s",
          "Invalid attachment. Can not read file from empty location");
      no_location (self);
      return NULL;
    }
  GError *failure = NULL;
  GIOChannel *channel = g_io_channel_new_file (p->path, mode, &failure);
  if (channel == NULL)
    {
      record_file_error (self, LORQ_ERR_USER_MESSAGE, failure);
      g_propagate_error (error, failure);
      return NULL;
    }
  if (g_io_channel_set_encoding (channel, p->encoding, &failure) != G_IO_STATUS_NORMAL)
    {
      record_file_error (self, LORQ_ERR_USER_MESSAGE, failure);
      g_propagate_error (error, failure);
      g_io_channel_shutdown (channel, TRUE, NULL);
      g_io_channel_unref (channel);
      return NULL;
    }
  p->channel = channel;
  return channel;
}

void
blob_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  LostraveBlobPrivate *p = LOSTRAVE_BLOB (object)->priv;
  switch (id)
    {
    case PROP_PARENTGUID:
      g_free (p->parentguid);
      p->parentguid = g_value_dup_string (value);
      break;
    case PROP_CONTENT:
      g_free (p->content);
      p->content = g_value_dup_string (value);
      break;
      case PROP_ATTACHMENT: {
        if (p->attachment != NULL)
          g_object_unref (p->attachment);
        p->attachment = (LostraveObject *) g_value_dup_object (value);
        LostraveConnection *lorq
            = p->attachment != NULL ? LOSTRAVE_DBOBJECT (p->attachment)->dbpriv->lorq : NULL;
        if (p->connection != NULL)
          lostrave_core_connection_forget (p->connection, &p->connection);
        p->connection = lorq;
        if (lorq != NULL)
          lostrave_core_connection_hold (lorq, &p->connection);
        break;
      }
    case PROP_ENCODING:
      g_free (p->encoding);
      p->encoding = g_value_dup_string (value);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

void
blob_get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  LostraveBlobPrivate *p = LOSTRAVE_BLOB (object)->priv;
  switch (id)
    {
    case PROP_PARENTGUID:
      g_value_set_string (value, p->parentguid);
      break;
    case PROP_CONTENT:
      g_value_set_string (value, p->content);
      break;
    case PROP_ATTACHMENT:
      g_value_set_object (value, p->attachment);
      break;
    case PROP_ENCODING:
      g_value_set_string (value, p->encoding);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

void
blob_finalize (GObject *object)
{
  LostraveBlobPrivate *p = LOSTRAVE_BLOB (object)->priv;
  if (p->channel != NULL)
    {
      g_io_channel_shutdown (p->channel, TRUE, NULL);
      g_io_channel_unref (p->channel);
    }
  if (p->connection != NULL)
    lostrave_core_connection_forget (p->connection, &p->connection);
  if (p->attachment != NULL)
    g_object_unref (p->attachment);
  g_free (p->location);
  g_free (p->blobdir);
  g_free (p->path);
  g_free (p->parentguid);
  g_free (p->content);
  g_free (p->encoding);
  g_free (p);
  G_OBJECT_CLASS (blob_parent_class)->finalize (object);
}

void
blob_class_init (gpointer klass, gpointer)
{
  blob_parent_class = g_type_class_peek_parent (klass);
  GObjectClass *oc = G_OBJECT_CLASS (klass);
  oc->set_property = blob_set_property;
  oc->get_property = blob_get_property;
  oc->finalize = blob_finalize;
  auto *bc = (LostraveBlobClass *) klass;
  bc->read_content = blob_read_content;
  bc->write_content = blob_write_content;
  bc->exists = blob_exists;
  bc->get_path = blob_get_path;
  bc->get_handler = blob_get_handler;
  auto rw = (GParamFlags) (G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS);
  auto construct = (GParamFlags) (rw | G_PARAM_CONSTRUCT_ONLY);
  g_object_class_install_property (
      oc, PROP_PARENTGUID, g_param_spec_string ("parentguid", "Parent guid", "", "", rw));
  g_object_class_install_property (oc, PROP_CONTENT, g_param_spec_string ("content", "Content", "", "", rw));
  g_object_class_install_property (oc, PROP_ATTACHMENT,
      g_param_spec_object (
          "attachment", "Attachment", "LostraveObject lostrave_attachment", LOSTRAVE_TYPE_OBJECT, construct));
  g_object_class_install_property (
      oc, PROP_ENCODING, g_param_spec_string ("encoding", "Encoding", "", "", construct));
}

void
blob_init (GTypeInstance *instance, gpointer)
{
  LOSTRAVE_BLOB (instance)->priv = g_new0 (LostraveBlobPrivate, 1);
}

// The rest of construction: the connection, the blob directory and the
// path.  NULL (the blob released) when any of them is missing.
LostraveBlob *
finish_construction (LostraveBlob *self)
{
  LostraveBlobPrivate *p = self->priv;
  LostraveConnection *lorq = p->connection;
  if (lorq == NULL)
    {
      g_critical ("LostraveConnection not found for given attachment");
      g_object_unref (self);
      return NULL;
    }
  const gchar *blobdir = lorq->priv->config != NULL ? lostrave_config_get_blobdir (lorq->priv->config) : NULL;
  if (blobdir == NULL || !g_file_test (blobdir, G_FILE_TEST_EXISTS))
    {
      gchar *text = g_strdup_printf (" Blobs directory doesn't exist. %s", blobdir != NULL ? blobdir : "");
      record (lorq, LORQ_ERR_INTERNAL, text);
      g_free (text);
      g_object_unref (self);
      return NULL;
    }
  if (!g_file_test (blobdir, G_FILE_TEST_IS_DIR))
    {
      g_warning ("Defined blobs directory is not directory");
      g_object_unref (self);
      return NULL;
    }
  p->blobdir = g_strdup (blobdir);
  prepare_path (self);
  if (p->path == NULL)
    {
      g_critical ("File path not found");
      g_object_unref (self);
      return NULL;
    }
  return self;
}

LostraveBlobClass *
class_of (LostraveBlob *self)
{
  return LOSTRAVE_BLOB_GET_CLASS (self);
}
} // namespace

gboolean
lostrave_core_location_is_safe (const gchar *location)
{
  if (location == NULL || *location == '\0' || g_path_is_absolute (location)
      || strchr (location, '\\') != NULL)
    return FALSE;
  gchar **parts = g_strsplit (location, "/", -1);
  gboolean safe = TRUE;
  for (gchar **part = parts; *part != NULL && safe; part++)
    safe = !g_str_equal (*part, "..");
  g_strfreev (parts);
  return safe;
}

GType
lostrave_blob_get_type (void)
{
  static gsize type_id = 0;
  if (g_once_init_enter (&type_id))
    {
      const GTypeInfo info = { sizeof (LostraveBlobClass), NULL, NULL, blob_class_init, NULL, NULL,
        sizeof (LostraveBlob), 0, blob_init, NULL };
      GType t = g_type_register_static (G_TYPE_OBJECT, "LostraveBlob", &info, (GTypeFlags) 0);
      g_once_init_leave (&type_id, t);
    }
  return type_id;
}

LostraveBlob *
lostrave_blob_new (LostraveObject *attachment, const gchar *encoding)
{
  g_return_val_if_fail (attachment != NULL, NULL);
  auto *self = LOSTRAVE_BLOB (g_object_new (
      LOSTRAVE_TYPE_BLOB, "attachment", attachment, "encoding", encoding != NULL ? encoding : "UTF-8", NULL));
  return finish_construction (self);
}

LostraveBlob *
lostrave_blob_create_blob (LostraveObject *attachment, const gchar *encoding)
{
  return lostrave_blob_new (attachment, encoding);
}

gchar *
lostrave_blob_read_content (LostraveBlob *self, gsize *bytes_read)
{
  g_return_val_if_fail (LOSTRAVE_IS_BLOB (self), NULL);
  return class_of (self)->read_content (self, bytes_read);
}

gboolean
lostrave_blob_write_content (LostraveBlob *self, const gchar *content)
{
  g_return_val_if_fail (LOSTRAVE_IS_BLOB (self), FALSE);
  g_return_val_if_fail (content != NULL, FALSE);
  return class_of (self)->write_content (self, content);
}

gboolean
lostrave_blob_exists (LostraveBlob *self)
{
  g_return_val_if_fail (LOSTRAVE_IS_BLOB (self), FALSE);
  return class_of (self)->exists (self);
}

const gchar *
lostrave_blob_get_path (LostraveBlob *self)
{
  g_return_val_if_fail (LOSTRAVE_IS_BLOB (self), NULL);
  return class_of (self)->get_path (self);
}

GIOChannel *
lostrave_blob_get_handler (LostraveBlob *self, const gchar *mode, GError **error)
{
  g_return_val_if_fail (LOSTRAVE_IS_BLOB (self), NULL);
  return class_of (self)->get_handler (self, mode, error);
}

gboolean
lostrave_blob_remove_file (LostraveBlob *self, GError **error)
{
  g_return_val_if_fail (LOSTRAVE_IS_BLOB (self), FALSE);
  reset_error (self);
  prepare_path (self);
  const gchar *path = self->priv->path;
  gchar *text = NULL;
  if (path == NULL)
    text = g_strdup_printf ("Can not delete '%s'. No file location", "");
  else if (!blob_exists (self))
    text = g_strdup_printf ("Can not delete '%s'. File doesn't exists", path);
  else if (g_unlink (path) != 0)
    text = g_strdup_printf ("Can not delete '%s'. Unknown reason", path);
  if (text == NULL)
    return TRUE;
  g_set_error (error, lostrave_error_generic (), LORQ_ERR_INTERNAL, "%s", text);
  record (self->priv->connection, LORQ_ERR_INTERNAL, text);
  g_free (text);
  return FALSE;
}
