// A document's key/value pairs, kept as "metadata::" attributes and loaded
// and saved through GIO, or through the metadata store where GIO has no
// such attributes.
#include "lovane-private.h"

// Holds a document's metadata in memory as one GFileInfo: the getter and setter work on that copy,
// while loading and saving move it as a whole from and to storage. A transfer goes to GIO first
// while use_gvfs_metadata is set; a NOT_SUPPORTED answer clears the flag, and the same call then
// turns to the metadata manager, as later ones do. The synchronous and asynchronous forms take the
// same steps and share the flag and the info. The LovaneFile is only watched through a weak
// pointer; without it, loading and saving return FALSE and set no error.
#define METADATA_PREFIX "metadata::"
// The wildcard fetches the whole namespace in one query, so a load needs no list of known keys.
#define METADATA_QUERY "metadata::*"

struct _LovaneFileMetadataPrivate {
  // Weak pointer, not a reference: GObject resets it to NULL when the file goes away, so it has to
  // be tested before each use.
  LovaneFile *file;
  // Owned, and non-NULL from init until finalize, which is why the getter and setter use it
  // without a test.
  GFileInfo *file_info;
  // Starts TRUE and is cleared for good by the first NOT_SUPPORTED answer, unless
  // _lovane_file_metadata_set_use_gvfs_metadata sets it again.
  guint use_gvfs_metadata : 1;
};

enum {
  PROP_0,
  PROP_FILE
};

G_DEFINE_TYPE_WITH_PRIVATE (LovaneFileMetadata, lovane_file_metadata, G_TYPE_OBJECT)

namespace {

// The static flag belongs to the process, not to one object, so the warning appears once however
// many documents fall back.
void
print_fallback_warning ()
{
  static gboolean warned = FALSE;
  if (warned)
    return;
  warned = TRUE;
  g_warning ("GVfs metadata is not supported. Fallback to "
             "LovaneMetadataManager. Either GVfs is not correctly installed "
             "or GVfs metadata are not supported on this platform. In the "
             "latter case, you should configure Lovane with "
             "--disable-gvfs-metadata.");
}

// NULL means either that the file is gone or that it has no location; callers treat both as
// nothing to load or save.
GFile *
location_of (LovaneFileMetadata *metadata)
{
  LovaneFile *file = metadata->priv->file;
  return file ? lovane_file_get_location (file) : NULL;
}

// Takes over the caller's reference to info, which must not be NULL. The old info goes as a whole,
// and with it any values set since the last save.
void
replace_info (LovaneFileMetadata *metadata, GFileInfo *info)
{
  g_object_unref (metadata->priv->file_info);
  metadata->priv->file_info = info;
}

void
load_query_cb (GObject *source, GAsyncResult *result, gpointer user_data)
{
  GTask *task = G_TASK (user_data);
  // The source argument is the GFile that was queried; the metadata object comes from the task,
  // which holds a reference to it while the query runs.
  LovaneFileMetadata *metadata = LOVANE_FILE_METADATA (g_task_get_source_object (task));
  GError *error = NULL;
  GFileInfo *info = g_file_query_info_finish (G_FILE (source), result, &error);
  if (error && g_error_matches (error, G_IO_ERROR, G_IO_ERROR_NOT_SUPPORTED))
    {
      print_fallback_warning ();
      metadata->priv->use_gvfs_metadata = FALSE;
      // With the error cleared, the tests below judge the manager's answer as they would GIO's: an
      // info gives TRUE, no info gives FALSE without an error.
      g_clear_error (&error);
      g_clear_object (&info);
      GFile *location = location_of (metadata);
      if (location)
        info = _lovane_metadata_manager_get_all_metadata_for_location (location);
    }
  if (error)
    g_task_return_error (task, error);
  else if (info)
    {
      replace_info (metadata, info);
      g_task_return_boolean (task, TRUE);
    }
  else
    g_task_return_boolean (task, FALSE);
  // Drops the reference that lovane_file_metadata_load_async handed over with the query.
  g_object_unref (task);
}

void
save_attributes_cb (GObject *source, GAsyncResult *result, gpointer user_data)
{
  GTask *task = G_TASK (user_data);
  LovaneFileMetadata *metadata = LOVANE_FILE_METADATA (g_task_get_source_object (task));
  GError *error = NULL;
  g_file_set_attributes_finish (G_FILE (source), result, NULL, &error);
  if (error && g_error_matches (error, G_IO_ERROR, G_IO_ERROR_NOT_SUPPORTED))
    {
      print_fallback_warning ();
      metadata->priv->use_gvfs_metadata = FALSE;
      g_clear_error (&error);
      // Uses the GFile that GIO was given rather than asking the LovaneFile again, so the fallback
      // still works if that file has gone away or moved since.
      _lovane_metadata_manager_set_metadata_for_location (G_FILE (source), metadata->priv->file_info);
    }
  if (error)
    g_task_return_error (task, error);
  else
    g_task_return_boolean (task, TRUE);
  g_object_unref (task);
}

} // namespace

static void
lovane_file_metadata_set_property (GObject *object, guint prop_id, const GValue *value, GParamSpec *pspec)
{
  LovaneFileMetadata *metadata = LOVANE_FILE_METADATA (object);
  switch (prop_id)
    {
    case PROP_FILE:
      // The property is construct-only, so no earlier weak pointer can be registered here that
      // would need removing first.
      g_assert (metadata->priv->file == NULL);
      metadata->priv->file = LOVANE_FILE (g_value_get_object (value));
      if (metadata->priv->file)
        g_object_add_weak_pointer (G_OBJECT (metadata->priv->file), (gpointer *) &metadata->priv->file);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, prop_id, pspec);
    }
}

static void
lovane_file_metadata_get_property (GObject *object, guint prop_id, GValue *value, GParamSpec *pspec)
{
  switch (prop_id)
    {
    case PROP_FILE:
      g_value_set_object (value, LOVANE_FILE_METADATA (object)->priv->file);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, prop_id, pspec);
    }
}

static void
lovane_file_metadata_dispose (GObject *object)
{
  LovaneFileMetadataPrivate *priv = LOVANE_FILE_METADATA (object)->priv;
  if (priv->file)
    {
      // The registration points into this object's private data. If it outlived the object,
      // GObject would later write NULL into freed memory. Clearing the field as well lets dispose
      // run more than once.
      g_object_remove_weak_pointer (G_OBJECT (priv->file), (gpointer *) &priv->file);
      priv->file = NULL;
    }
  G_OBJECT_CLASS (lovane_file_metadata_parent_class)->dispose (object);
}

// The info is released here and not in dispose, so a get or set that arrives between the two still
// finds it.
static void
lovane_file_metadata_finalize (GObject *object)
{
  g_clear_object (&LOVANE_FILE_METADATA (object)->priv->file_info);
  G_OBJECT_CLASS (lovane_file_metadata_parent_class)->finalize (object);
}

static void
lovane_file_metadata_class_init (LovaneFileMetadataClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->set_property = lovane_file_metadata_set_property;
  object_class->get_property = lovane_file_metadata_get_property;
  object_class->dispose = lovane_file_metadata_dispose;
  object_class->finalize = lovane_file_metadata_finalize;
  g_object_class_install_property (object_class, PROP_FILE,
      g_param_spec_object ("file", "File", "The document's file", LOVANE_TYPE_FILE,
          (GParamFlags) (G_PARAM_READWRITE | G_PARAM_CONSTRUCT_ONLY | G_PARAM_STATIC_STRINGS)));
}

static void
lovane_file_metadata_init (LovaneFileMetadata *metadata)
{
  metadata->priv
      = static_cast<LovaneFileMetadataPrivate *> (lovane_file_metadata_get_instance_private (metadata));
  // An empty info lets values be read and set before anything has been loaded.
  metadata->priv->file_info = g_file_info_new ();
  metadata->priv->use_gvfs_metadata = TRUE;
}

LovaneFileMetadata *
lovane_file_metadata_new (LovaneFile *file)
{
  g_return_val_if_fail (LOVANE_IS_FILE (file), NULL);
  return LOVANE_FILE_METADATA (g_object_new (LOVANE_TYPE_FILE_METADATA, "file", file, NULL));
}

LovaneFile *
lovane_file_metadata_get_file (LovaneFileMetadata *metadata)
{
  g_return_val_if_fail (LOVANE_IS_FILE_METADATA (metadata), NULL);
  return metadata->priv->file;
}

// Returns a copy that the caller frees with g_free, or NULL when the key is absent or its
// attribute is not a string. The key comes without the prefix: "language" is looked up as
// "metadata::language".
gchar *
lovane_file_metadata_get (LovaneFileMetadata *metadata, const gchar *key)
{
  g_return_val_if_fail (LOVANE_IS_FILE_METADATA (metadata), NULL);
  g_return_val_if_fail (key != NULL && key[0] != '\0', NULL);
  gchar *name = g_strconcat (METADATA_PREFIX, key, NULL);
  gchar *value = NULL;
  GFileInfo *info = metadata->priv->file_info;
  if (g_file_info_has_attribute (info, name)
      && g_file_info_get_attribute_type (info, name) == G_FILE_ATTRIBUTE_TYPE_STRING)
    value = g_strdup (g_file_info_get_attribute_string (info, name));
  g_free (name);
  return value;
}

// Changes only the copy in memory; a save has to follow to store it. A NULL value does not drop
// the key from the info but records an attribute of invalid type, which the getter then reports as
// NULL.
void
lovane_file_metadata_set (LovaneFileMetadata *metadata, const gchar *key, const gchar *value)
{
  g_return_if_fail (LOVANE_IS_FILE_METADATA (metadata));
  g_return_if_fail (key != NULL && key[0] != '\0');
  gchar *name = g_strconcat (METADATA_PREFIX, key, NULL);
  if (value)
    g_file_info_set_attribute_string (metadata->priv->file_info, name, value);
  else
    // The invalid type unsets the attribute where it is stored.
    g_file_info_set_attribute (metadata->priv->file_info, name, G_FILE_ATTRIBUTE_TYPE_INVALID, NULL);
  g_free (name);
}

// Returns TRUE only when a new info was installed. FALSE with no error set means that there was no
// location or that the manager had nothing; in every failing case the current info stays.
gboolean
lovane_file_metadata_load (LovaneFileMetadata *metadata, GCancellable *cancellable, GError **error)
{
  g_return_val_if_fail (LOVANE_IS_FILE_METADATA (metadata), FALSE);
  g_return_val_if_fail (cancellable == NULL || G_IS_CANCELLABLE (cancellable), FALSE);
  g_return_val_if_fail (error == NULL || *error == NULL, FALSE);
  GFile *location = location_of (metadata);
  if (!location)
    return FALSE;
  GFileInfo *info = NULL;
  if (metadata->priv->use_gvfs_metadata)
    {
      GError *my_error = NULL;
      info = g_file_query_info (location, METADATA_QUERY, G_FILE_QUERY_INFO_NONE, cancellable, &my_error);
      if (my_error)
        {
          // An error other than NOT_SUPPORTED, such as a missing file or a cancellation, goes to
          // the caller and leaves the flag set, so the next call tries GIO again.
          if (!g_error_matches (my_error, G_IO_ERROR, G_IO_ERROR_NOT_SUPPORTED))
            {
              g_propagate_error (error, my_error);
              return FALSE;
            }
          print_fallback_warning ();
          metadata->priv->use_gvfs_metadata = FALSE;
          g_clear_error (&my_error);
          g_clear_object (&info);
        }
    }
  // A second test rather than an else, because the block above may just have cleared the flag and
  // the same call must then go on to the manager.
  if (!metadata->priv->use_gvfs_metadata)
    info = _lovane_metadata_manager_get_all_metadata_for_location (location);
  if (!info)
    return FALSE;
  replace_info (metadata, info);
  return TRUE;
}

void
lovane_file_metadata_load_async (LovaneFileMetadata *metadata, gint io_priority, GCancellable *cancellable,
    GAsyncReadyCallback callback, gpointer user_data)
{
  g_return_if_fail (LOVANE_IS_FILE_METADATA (metadata));
  g_return_if_fail (cancellable == NULL || G_IS_CANCELLABLE (cancellable));
  GTask *task = g_task_new (metadata, cancellable, callback, user_data);
  g_task_set_priority (task, io_priority);
  GFile *location = location_of (metadata);
  if (!location)
    {
      g_task_return_boolean (task, FALSE);
      g_object_unref (task);
      return;
    }
  // The task's reference passes to load_query_cb, which finishes the task and releases it, so
  // nothing may touch the task after this call.
  if (metadata->priv->use_gvfs_metadata)
    {
      g_file_query_info_async (
          location, METADATA_QUERY, G_FILE_QUERY_INFO_NONE, io_priority, cancellable, load_query_cb, task);
      return;
    }
  GError *error = NULL;
  // With the flag already off, the synchronous load goes straight to the manager. It runs within
  // this call, and only its result is delivered through the task.
  gboolean ok = lovane_file_metadata_load (metadata, cancellable, &error);
  if (error)
    g_task_return_error (task, error);
  else
    g_task_return_boolean (task, ok);
  g_object_unref (task);
}

gboolean
lovane_file_metadata_load_finish (LovaneFileMetadata *metadata, GAsyncResult *result, GError **error)
{
  g_return_val_if_fail (LOVANE_IS_FILE_METADATA (metadata), FALSE);
  g_return_val_if_fail (g_task_is_valid (result, metadata), FALSE);
  return g_task_propagate_boolean (G_TASK (result), error);
}

// Writes the whole info, not just the changed keys. TRUE after a fallback means that the info was
// handed to the manager, whose call reports no result here.
gboolean
lovane_file_metadata_save (LovaneFileMetadata *metadata, GCancellable *cancellable, GError **error)
{
  g_return_val_if_fail (LOVANE_IS_FILE_METADATA (metadata), FALSE);
  g_return_val_if_fail (cancellable == NULL || G_IS_CANCELLABLE (cancellable), FALSE);
  g_return_val_if_fail (error == NULL || *error == NULL, FALSE);
  GFile *location = location_of (metadata);
  if (!location)
    return FALSE;
  if (metadata->priv->use_gvfs_metadata)
    {
      GError *my_error = NULL;
      gboolean ok = g_file_set_attributes_from_info (
          location, metadata->priv->file_info, G_FILE_QUERY_INFO_NONE, cancellable, &my_error);
      // Success and real errors both end here; only NOT_SUPPORTED goes on to the manager below.
      if (!my_error || !g_error_matches (my_error, G_IO_ERROR, G_IO_ERROR_NOT_SUPPORTED))
        {
          if (my_error)
            g_propagate_error (error, my_error);
          return ok;
        }
      print_fallback_warning ();
      metadata->priv->use_gvfs_metadata = FALSE;
      g_clear_error (&my_error);
    }
  _lovane_metadata_manager_set_metadata_for_location (location, metadata->priv->file_info);
  return TRUE;
}

void
lovane_file_metadata_save_async (LovaneFileMetadata *metadata, gint io_priority, GCancellable *cancellable,
    GAsyncReadyCallback callback, gpointer user_data)
{
  g_return_if_fail (LOVANE_IS_FILE_METADATA (metadata));
  g_return_if_fail (cancellable == NULL || G_IS_CANCELLABLE (cancellable));
  GTask *task = g_task_new (metadata, cancellable, callback, user_data);
  g_task_set_priority (task, io_priority);
  GFile *location = location_of (metadata);
  if (!location)
    {
      g_task_return_boolean (task, FALSE);
      g_object_unref (task);
      return;
    }
  if (metadata->priv->use_gvfs_metadata)
    {
      // As in the asynchronous load, the callback takes over the task's reference and deals with
      // NOT_SUPPORTED.
      g_file_set_attributes_async (location, metadata->priv->file_info, G_FILE_QUERY_INFO_NONE, io_priority,
          cancellable, save_attributes_cb, task);
      return;
    }
  _lovane_metadata_manager_set_metadata_for_location (location, metadata->priv->file_info);
  g_task_return_boolean (task, TRUE);
  g_object_unref (task);
}

gboolean
lovane_file_metadata_save_finish (LovaneFileMetadata *metadata, GAsyncResult *result, GError **error)
{
  g_return_val_if_fail (LOVANE_IS_FILE_METADATA (metadata), FALSE);
  g_return_val_if_fail (g_task_is_valid (result, metadata), FALSE);
  return g_task_propagate_boolean (G_TASK (result), error);
}

void
_lovane_file_metadata_set_use_gvfs_metadata (LovaneFileMetadata *metadata, gboolean use)
{
  g_return_if_fail (LOVANE_IS_FILE_METADATA (metadata));
  // The field is one bit wide, so the value is reduced to 0 or 1 first: storing 2 directly would
  // keep only its lowest bit, 0, and read as FALSE.
  metadata->priv->use_gvfs_metadata = use != FALSE;
}
