// The on-disk side of a document: location, encoding, newline, byte-order
// mark and compression of the last load or save, the short name and the
// state on disk.
#include "lovane-private.h"

// Private state of a LovaneFile. GObject hands it over zero-filled, so a new file starts with no
// location, no untitled number, no recorded modification time and all flags clear.
struct _LovaneFilePrivate {
  LovaneFileMetadata *metadata;
  GFile *location;
  // Borrowed: compared by address, never copied or freed here.
  const GtkSourceEncoding *encoding;
  LovaneNewlineType newline_type;
  LovaneCompressionType compression_type;
  gchar *short_name;
  // Above 0 while this file holds an entry in allocated_untitled_numbers, otherwise 0.
  gint untitled_number;
  LovaneMountOperationFactory mount_operation_factory;
  gpointer mount_operation_userdata;
  GDestroyNotify mount_operation_notify;
  // In microseconds, like the result of _lovane_file_info_get_mtime it is compared with; it means
  // something only while modification_time_set is 1.
  gint64 modification_time;
  // These flags are one bit wide, so a gboolean must be reduced to 0 or 1 before it is stored: 2
  // would keep only its low bit and read back as 0.
  guint modification_time_set : 1;
  guint externally_modified : 1;
  guint deleted : 1;
  guint readonly : 1;
  guint bom : 1;
};

enum {
  PROP_0,
  PROP_LOCATION,
  PROP_ENCODING,
  PROP_NEWLINE_TYPE,
  PROP_COMPRESSION_TYPE,
  PROP_READ_ONLY,
  PROP_SHORT_NAME,
  N_PROPERTIES
};

// Indexed by the enum above; slot 0 stays NULL because GObject reserves property id 0.
static GParamSpec *properties[N_PROPERTIES];

G_DEFINE_TYPE_WITH_PRIVATE (LovaneFile, lovane_file, G_TYPE_OBJECT)

namespace {

// The untitled numbers in use, ascending.
GList *allocated_untitled_numbers = NULL;

// Takes the lowest free number, counting up from 1 along the sorted list until an entry differs
// from the candidate. With 1, 2 and 4 in use the walk stops at 4 with candidate 3; an empty list
// gives 1.
gint
allocate_untitled_number ()
{
  gint candidate = 1;
  GList *l = allocated_untitled_numbers;
  for (; l != NULL; l = l->next)
    {
      if (GPOINTER_TO_INT (l->data) != candidate)
        break;
      candidate++;
    }
  // Inserting before the entry that stopped the walk keeps the list ascending, which the search
  // for a gap relies on. With no gap, l is NULL and GLib appends: 1, 2 becomes 1, 2, 3.
  allocated_untitled_numbers
      = g_list_insert_before (allocated_untitled_numbers, l, GINT_TO_POINTER (candidate));
  return candidate;
}

// Gives a number back for reuse. It must be in the list exactly once: the asserts abort on a
// double release and on a duplicate.
void
release_untitled_number (gint number)
{
  g_assert (g_list_find (allocated_untitled_numbers, GINT_TO_POINTER (number)) != NULL);
  allocated_untitled_numbers = g_list_remove (allocated_untitled_numbers, GINT_TO_POINTER (number));
  g_assert (g_list_find (allocated_untitled_numbers, GINT_TO_POINTER (number)) == NULL);
}

// Does nothing for a file without a number. Zeroing the field after the release keeps a second
// call, such as the one in finalize, from tripping the assert in release_untitled_number.
void
release_number_of (LovaneFile *file)
{
  if (file->priv->untitled_number > 0)
    {
      release_untitled_number (file->priv->untitled_number);
      file->priv->untitled_number = 0;
    }
}

// Context of one display name query. It owns a reference to both objects, dropped in
// display_name_cb: the file outlives the query, and the address of location can't be reused by
// another GFile before the pointers are compared.
struct DisplayNameQuery {
  LovaneFile *file;
  GFile *location;
};

// Ends the query begun in update_short_name. Failed and outdated answers arrive here too, so the
// references and the query are released on every path, while the name changes only if the location
// still matches.
void
display_name_cb (GObject *source, GAsyncResult *result, gpointer user_data)
{
  DisplayNameQuery *query = static_cast<DisplayNameQuery *> (user_data);
  LovaneFile *file = query->file;
  GFile *location = G_FILE (source);
  GFileInfo *info = g_file_query_info_finish (location, result, NULL);
  // An answer for a location the file no longer has is out of date.
  if (file->priv->location == query->location)
    {
      g_free (file->priv->short_name);
      // On failure info is NULL, and the name is derived from the GFile instead.
      if (info)
        file->priv->short_name = g_strdup (g_file_info_get_display_name (info));
      else
        file->priv->short_name = _lovane_utils_get_fallback_basename_for_display (location);
      // Released only now that the untitled name is replaced; earlier, another file could take the
      // number while this one still showed it.
      release_number_of (file);
      g_object_notify_by_pspec (G_OBJECT (file), properties[PROP_SHORT_NAME]);
    }
  if (info)
    g_object_unref (info);
  g_object_unref (query->location);
  g_object_unref (file);
  g_free (query);
}

// Recomputes the short name in one of three ways. Without a location it is an untitled name, set
// at once. For a file URI or a location with a parent, the display name is queried asynchronously
// and the old name stays until display_name_cb runs. Any other location gets the fallback name at
// once.
void
update_short_name (LovaneFile *file)
{
  LovaneFilePrivate *priv = file->priv;
  if (!priv->location)
    {
      // A file that already holds a number keeps it, so a repeated call doesn't turn Untitled File
      // 2 into Untitled File 3.
      if (priv->untitled_number == 0)
        priv->untitled_number = allocate_untitled_number ();
      g_free (priv->short_name);
      priv->short_name = g_strdup_printf (_ ("Untitled File %d"), priv->untitled_number);
      g_object_notify_by_pspec (G_OBJECT (file), properties[PROP_SHORT_NAME]);
      return;
    }
  GFile *parent = g_file_get_parent (priv->location);
  gboolean query = g_file_has_uri_scheme (priv->location, "file") || parent;
  if (parent)
    g_object_unref (parent);
  if (query)
    {
      DisplayNameQuery *q = g_new0 (DisplayNameQuery, 1);
      q->file = LOVANE_FILE (g_object_ref (file));
      q->location = G_FILE (g_object_ref (priv->location));
      g_file_query_info_async (priv->location, G_FILE_ATTRIBUTE_STANDARD_DISPLAY_NAME, G_FILE_QUERY_INFO_NONE,
          G_PRIORITY_DEFAULT, NULL, display_name_cb, q);
      return;
    }
  g_free (priv->short_name);
  priv->short_name = _lovane_utils_get_fallback_basename_for_display (priv->location);
  release_number_of (file);
  g_object_notify_by_pspec (G_OBJECT (file), properties[PROP_SHORT_NAME]);
}

} // namespace

static void
lovane_file_set_property (GObject *object, guint prop_id, const GValue *value, GParamSpec *pspec)
{
  switch (prop_id)
    {
    case PROP_LOCATION:
      // The value only lends its object; lovane_file_set_location takes the reference the file
      // needs.
      lovane_file_set_location (LOVANE_FILE (object), G_FILE (g_value_get_object (value)));
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, prop_id, pspec);
    }
}

static void
lovane_file_get_property (GObject *object, guint prop_id, GValue *value, GParamSpec *pspec)
{
  LovaneFilePrivate *priv = LOVANE_FILE (object)->priv;
  switch (prop_id)
    {
    case PROP_LOCATION:
      g_value_set_object (value, priv->location);
      break;
    case PROP_ENCODING:
      g_value_set_boxed (value, priv->encoding);
      break;
    case PROP_NEWLINE_TYPE:
      g_value_set_enum (value, priv->newline_type);
      break;
    case PROP_COMPRESSION_TYPE:
      g_value_set_enum (value, priv->compression_type);
      break;
    case PROP_READ_ONLY:
      g_value_set_boolean (value, priv->readonly);
      break;
    case PROP_SHORT_NAME:
      g_value_set_string (value, priv->short_name);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, prop_id, pspec);
    }
}

// Drops references to other objects. GObject may run dispose more than once, so each field is
// cleared as it is released.
static void
lovane_file_dispose (GObject *object)
{
  LovaneFilePrivate *priv = LOVANE_FILE (object)->priv;
  g_clear_object (&priv->metadata);
  g_clear_object (&priv->location);
  if (priv->mount_operation_notify)
    {
      // The field is cleared before the call, so that a repeated dispose, even one caused by the
      // callback, can't release the user data twice.
      GDestroyNotify notify = priv->mount_operation_notify;
      priv->mount_operation_notify = NULL;
      notify (priv->mount_operation_userdata);
    }
  priv->mount_operation_userdata = NULL;
  priv->mount_operation_factory = NULL;
  G_OBJECT_CLASS (lovane_file_parent_class)->dispose (object);
}

// No name query can be pending here, since each one holds a reference to the file.
static void
lovane_file_finalize (GObject *object)
{
  LovaneFile *file = LOVANE_FILE (object);
  g_free (file->priv->short_name);
  release_number_of (file);
  G_OBJECT_CLASS (lovane_file_parent_class)->finalize (object);
}

static void
lovane_file_class_init (LovaneFileClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->set_property = lovane_file_set_property;
  object_class->get_property = lovane_file_get_property;
  object_class->dispose = lovane_file_dispose;
  object_class->finalize = lovane_file_finalize;
  // Properties with these flags can't be set with g_object_set; the functions that change the
  // fields send the notifications themselves.
  GParamFlags ro = (GParamFlags) (G_PARAM_READABLE | G_PARAM_STATIC_STRINGS);
  // G_PARAM_CONSTRUCT makes every g_object_new set the location, to NULL if none is given. That
  // equals the initial value, so lovane_file_set_location returns early and the name from
  // lovane_file_init stands.
  properties[PROP_LOCATION] = g_param_spec_object ("location", "Location", "Where the document lives",
      G_TYPE_FILE, (GParamFlags) (G_PARAM_READWRITE | G_PARAM_CONSTRUCT | G_PARAM_STATIC_STRINGS));
  properties[PROP_ENCODING] = g_param_spec_boxed (
      "encoding", "Encoding", "The character encoding of the last save", GTK_SOURCE_TYPE_ENCODING, ro);
  properties[PROP_NEWLINE_TYPE] = g_param_spec_enum ("newline-type", "Newline type",
      "The line terminator of the last save", LOVANE_TYPE_NEWLINE_TYPE, LOVANE_NEWLINE_TYPE_LF, ro);
  properties[PROP_COMPRESSION_TYPE] = g_param_spec_enum ("compression-type", "Compression type",
      "The compression of the last save", LOVANE_TYPE_COMPRESSION_TYPE, LOVANE_COMPRESSION_TYPE_NONE, ro);
  properties[PROP_READ_ONLY]
      = g_param_spec_boolean ("read-only", "Read Only", "The file is not writable", FALSE, ro);
  properties[PROP_SHORT_NAME]
      = g_param_spec_string ("short-name", "Short Name", "The name shown for the file", NULL, ro);
  g_object_class_install_properties (object_class, N_PROPERTIES, properties);
}

// priv has to be assigned first, as the later steps go through it. Each new file takes an untitled
// number here, even one constructed with a location, which gives it back once its real name is
// set.
static void
lovane_file_init (LovaneFile *file)
{
  file->priv = static_cast<LovaneFilePrivate *> (lovane_file_get_instance_private (file));
  file->priv->metadata = lovane_file_metadata_new (file);
  file->priv->encoding = NULL;
  file->priv->newline_type = LOVANE_NEWLINE_TYPE_LF;
  file->priv->compression_type = LOVANE_COMPRESSION_TYPE_NONE;
  update_short_name (file);
}

LovaneFile *
lovane_file_new (void)
{
  return LOVANE_FILE (g_object_new (LOVANE_TYPE_FILE, NULL));
}

LovaneFileMetadata *
lovane_file_get_file_metadata (LovaneFile *file)
{
  g_return_val_if_fail (LOVANE_IS_FILE (file), NULL);
  return file->priv->metadata;
}

// Swaps the location and forgets what was known of the old file on disk. Locations are compared by
// pointer, so an equal path in another GFile object counts as a change. NULL makes the file
// untitled.
void
lovane_file_set_location (LovaneFile *file, GFile *location)
{
  g_return_if_fail (LOVANE_IS_FILE (file));
  g_return_if_fail (location == NULL || G_IS_FILE (location));
  LovaneFilePrivate *priv = file->priv;
  if (priv->location == location)
    return;
  if (location)
    g_object_ref (location);
  if (priv->location)
    g_object_unref (priv->location);
  priv->location = location;
  g_object_notify_by_pspec (G_OBJECT (file), properties[PROP_LOCATION]);
  // Otherwise the next check on disk would compare the new file's time with the old file's and
  // report a change.
  priv->modification_time_set = FALSE;
  priv->externally_modified = FALSE;
  priv->deleted = FALSE;
  // Has to follow the assignment of priv->location, which decides the kind of name.
  update_short_name (file);
}

// The result is borrowed: a caller that keeps it past the next location change needs its own
// reference.
GFile *
lovane_file_get_location (LovaneFile *file)
{
  g_return_val_if_fail (LOVANE_IS_FILE (file), NULL);
  return file->priv->location;
}

// The string belongs to the file and is freed when the name is replaced, which may happen from the
// main loop when a query ends. Copy it to keep it.
const gchar *
lovane_file_get_short_name (LovaneFile *file)
{
  g_return_val_if_fail (LOVANE_IS_FILE (file), NULL);
  return file->priv->short_name;
}

const GtkSourceEncoding *
lovane_file_get_encoding (LovaneFile *file)
{
  g_return_val_if_fail (LOVANE_IS_FILE (file), NULL);
  return file->priv->encoding;
}

LovaneNewlineType
lovane_file_get_newline_type (LovaneFile *file)
{
  g_return_val_if_fail (LOVANE_IS_FILE (file), LOVANE_NEWLINE_TYPE_CR_LF);
  return file->priv->newline_type;
}

LovaneCompressionType
lovane_file_get_compression_type (LovaneFile *file)
{
  g_return_val_if_fail (LOVANE_IS_FILE (file), LOVANE_COMPRESSION_TYPE_NONE);
  return file->priv->compression_type;
}

// The file takes charge of user_data: notify runs on it when another factory is set or the file is
// disposed. The old data is released before the new is stored, so it must not be passed in again
// unless it survives its own notify. A NULL callback brings back the default operation.
void
lovane_file_set_mount_operation_factory (
    LovaneFile *file, LovaneMountOperationFactory callback, gpointer user_data, GDestroyNotify notify)
{
  g_return_if_fail (LOVANE_IS_FILE (file));
  LovaneFilePrivate *priv = file->priv;
  if (priv->mount_operation_notify)
    priv->mount_operation_notify (priv->mount_operation_userdata);
  priv->mount_operation_factory = callback;
  priv->mount_operation_userdata = user_data;
  priv->mount_operation_notify = notify;
}

// Goes by the URI scheme alone, without touching the disk; an untitled file is not local.
gboolean
lovane_file_is_local (LovaneFile *file)
{
  g_return_val_if_fail (LOVANE_IS_FILE (file), FALSE);
  return file->priv->location && g_file_has_uri_scheme (file->priv->location, "file");
}

gboolean
lovane_file_is_externally_modified (LovaneFile *file)
{
  g_return_val_if_fail (LOVANE_IS_FILE (file), FALSE);
  return file->priv->externally_modified;
}

gboolean
lovane_file_is_deleted (LovaneFile *file)
{
  g_return_val_if_fail (LOVANE_IS_FILE (file), FALSE);
  return file->priv->deleted;
}

gboolean
lovane_file_is_readonly (LovaneFile *file)
{
  g_return_val_if_fail (LOVANE_IS_FILE (file), FALSE);
  return file->priv->readonly;
}

// Joins whole seconds and the microsecond part into one count: 12 seconds and 345678 microseconds
// give 12345678. An attribute missing from info reads as 0.
gint64
_lovane_file_info_get_mtime (GFileInfo *info)
{
  guint64 seconds = g_file_info_get_attribute_uint64 (info, G_FILE_ATTRIBUTE_TIME_MODIFIED);
  guint32 usec = g_file_info_get_attribute_uint32 (info, G_FILE_ATTRIBUTE_TIME_MODIFIED_USEC);
  return (gint64) seconds * G_USEC_PER_SEC + usec;
}

// Queries the disk synchronously, so the caller blocks until the answer is there. An untitled file
// is skipped. The externally modified flag is only raised here; a new location or
// _lovane_file_set_externally_modified clears it.
void
lovane_file_check_file_on_disk (LovaneFile *file)
{
  g_return_if_fail (LOVANE_IS_FILE (file));
  LovaneFilePrivate *priv = file->priv;
  if (!priv->location)
    return;
  GFileInfo *info = g_file_query_info (priv->location,
      G_FILE_ATTRIBUTE_TIME_MODIFIED "," G_FILE_ATTRIBUTE_TIME_MODIFIED_USEC
                                     "," G_FILE_ATTRIBUTE_ACCESS_CAN_WRITE,
      G_FILE_QUERY_INFO_NONE, NULL, NULL);
  if (!info)
    {
      priv->deleted = TRUE;
      return;
    }
  // Any difference counts, an older time as well as a newer one. Without a recorded time there is
  // nothing to compare with, and the flag stays as it was.
  if (g_file_info_has_attribute (info, G_FILE_ATTRIBUTE_TIME_MODIFIED) && priv->modification_time_set
      && _lovane_file_info_get_mtime (info) != priv->modification_time)
    priv->externally_modified = TRUE;
  // The attribute may be absent. Reading it anyway would give FALSE and mark the file read-only,
  // so the old state is kept instead.
  if (g_file_info_has_attribute (info, G_FILE_ATTRIBUTE_ACCESS_CAN_WRITE))
    _lovane_file_set_readonly (
        file, !g_file_info_get_attribute_boolean (info, G_FILE_ATTRIBUTE_ACCESS_CAN_WRITE));
  g_object_unref (info);
}

// Notifies only when the pointer changes, after the field is stored, so handlers read the new
// value.
void
_lovane_file_set_encoding (LovaneFile *file, const GtkSourceEncoding *encoding)
{
  g_return_if_fail (LOVANE_IS_FILE (file));
  if (file->priv->encoding != encoding)
    {
      file->priv->encoding = encoding;
      g_object_notify_by_pspec (G_OBJECT (file), properties[PROP_ENCODING]);
    }
}

void
_lovane_file_set_newline_type (LovaneFile *file, LovaneNewlineType type)
{
  g_return_if_fail (LOVANE_IS_FILE (file));
  if (file->priv->newline_type != type)
    {
      file->priv->newline_type = type;
      g_object_notify_by_pspec (G_OBJECT (file), properties[PROP_NEWLINE_TYPE]);
    }
}

// The byte-order mark has no property, so a change sends no notification.
void
_lovane_file_set_bom (LovaneFile *file, gboolean bom)
{
  g_return_if_fail (LOVANE_IS_FILE (file));
  file->priv->bom = bom != FALSE;
}

gboolean
_lovane_file_get_bom (LovaneFile *file)
{
  g_return_val_if_fail (LOVANE_IS_FILE (file), FALSE);
  return file->priv->bom;
}

void
_lovane_file_set_compression_type (LovaneFile *file, LovaneCompressionType type)
{
  g_return_if_fail (LOVANE_IS_FILE (file));
  if (file->priv->compression_type != type)
    {
      file->priv->compression_type = type;
      g_object_notify_by_pspec (G_OBJECT (file), properties[PROP_COMPRESSION_TYPE]);
    }
}

void
_lovane_file_set_readonly (LovaneFile *file, gboolean readonly)
{
  g_return_if_fail (LOVANE_IS_FILE (file));
  // Reduced before the comparison too: a true value passed as 4 would differ from the stored 1 and
  // notify without a change.
  readonly = readonly != FALSE;
  if (file->priv->readonly != (guint) readonly)
    {
      file->priv->readonly = readonly;
      g_object_notify_by_pspec (G_OBJECT (file), properties[PROP_READ_ONLY]);
    }
}

void
_lovane_file_set_externally_modified (LovaneFile *file, gboolean externally_modified)
{
  g_return_if_fail (LOVANE_IS_FILE (file));
  file->priv->externally_modified = externally_modified != FALSE;
}

void
_lovane_file_set_deleted (LovaneFile *file, gboolean deleted)
{
  g_return_if_fail (LOVANE_IS_FILE (file));
  file->priv->deleted = deleted != FALSE;
}

// Sets the baseline for lovane_file_check_file_on_disk, which detects no modification until this
// has been called for the current location.
void
_lovane_file_set_modification_time (LovaneFile *file, gint64 time)
{
  g_return_if_fail (LOVANE_IS_FILE (file));
  file->priv->modification_time = time;
  file->priv->modification_time_set = TRUE;
}

// Returns FALSE and leaves *modification_time untouched when no time is recorded, so test the
// result before reading it.
gboolean
_lovane_file_get_modification_time (LovaneFile *file, gint64 *modification_time)
{
  g_return_val_if_fail (LOVANE_IS_FILE (file), FALSE);
  g_return_val_if_fail (modification_time != NULL, FALSE);
  if (file->priv->modification_time_set)
    *modification_time = file->priv->modification_time;
  return file->priv->modification_time_set;
}

// Looks the name up again, since a query made before the mount may have failed and left the
// fallback name.
void
_lovane_file_set_mounted (LovaneFile *file)
{
  g_return_if_fail (LOVANE_IS_FILE (file));
  update_short_name (file);
}

// A NULL file is accepted without a warning and, like a file with no factory, gets the plain GIO
// operation.
GMountOperation *
_lovane_file_create_mount_operation (LovaneFile *file)
{
  if (file && LOVANE_IS_FILE (file) && file->priv->mount_operation_factory)
    return file->priv->mount_operation_factory (file, file->priv->mount_operation_userdata);
  return g_mount_operation_new ();
}
