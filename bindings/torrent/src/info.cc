/* Metainfo, file lists and file entries.  */
#include "huvarn-private.h"

#include <glib/gstdio.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

/* LibTorrentFileEntry.  */

typedef struct {
  // GObject hands out private data as zeroed memory and runs no C++ constructors on it, so the
  // record lives on the heap and only its pointer is kept here.
  HuvarnFileRecord *record;
} LibTorrentFileEntryPrivate;

G_DEFINE_TYPE_WITH_PRIVATE (LibTorrentFileEntry, lib_torrent_file_entry, G_TYPE_OBJECT)

enum {
  // GObject reserves property ID 0, so the first real property is numbered 1.
  PROP_FE_0,
  PROP_FE_PATH
};

static LibTorrentFileEntryPrivate *
entry_priv (LibTorrentFileEntry *self)
{
  return static_cast<LibTorrentFileEntryPrivate *> (lib_torrent_file_entry_get_instance_private (self));
}

static void
lib_torrent_file_entry_get_property (GObject *object, guint prop_id, GValue *value, GParamSpec *pspec)
{
  switch (prop_id)
    {
    case PROP_FE_PATH:
      // The getter returns a fresh copy that the GValue takes over; g_value_set_string would
      // duplicate it again and leak the first one.
      g_value_take_string (value, lib_torrent_file_entry_get_path (LIB_TORRENT_FILE_ENTRY (object)));
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, prop_id, pspec);
    }
}

static void
lib_torrent_file_entry_finalize (GObject *object)
{
  // Each entry owns its record. The parent's finalize must still be chained to afterwards, or
  // GObject's own clean-up would not run.
  delete entry_priv (LIB_TORRENT_FILE_ENTRY (object))->record;
  G_OBJECT_CLASS (lib_torrent_file_entry_parent_class)->finalize (object);
}

static void
lib_torrent_file_entry_class_init (LibTorrentFileEntryClass *klass)
{
  GObjectClass *oc = G_OBJECT_CLASS (klass);
  oc->get_property = lib_torrent_file_entry_get_property;
  oc->finalize = lib_torrent_file_entry_finalize;
  g_object_class_install_property (oc, PROP_FE_PATH,
      g_param_spec_string (
          "path", "path", "path", NULL, GParamFlags (G_PARAM_READABLE | G_PARAM_STATIC_STRINGS)));
}

static void
lib_torrent_file_entry_init (LibTorrentFileEntry *self)
{
  // Every instance gets a record here, even one made by a plain g_object_new, so the accessors can
  // dereference the pointer without a check. Such an entry has an empty path and size 0.
  entry_priv (self)->record = new HuvarnFileRecord ();
}

// Copies RECORD into the one that init has already allocated, so the caller's record may go away
// afterwards. The caller owns the returned reference.
LibTorrentFileEntry *
lib_torrent_file_entry_new_from (const HuvarnFileRecord &record)
{
  auto *self = static_cast<LibTorrentFileEntry *> (g_object_new (LIB_TORRENT_TYPE_FILE_ENTRY, NULL));
  *entry_priv (self)->record = record;
  return self;
}

// The reference points into SELF and is good only while the caller keeps SELF alive. SELF is not
// checked for NULL here, so public functions check it first.
const HuvarnFileRecord &
lib_torrent_file_entry_get_record (LibTorrentFileEntry *self)
{
  return *entry_priv (self)->record;
}

gchar *
lib_torrent_file_entry_get_path (LibTorrentFileEntry *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  return g_strdup (entry_priv (self)->record->path.c_str ());
}

/* LibTorrentFileStorage.  */

typedef struct {
  // Owned by the wrapper and allocated in init, so it is set for the whole life of the object.
  // Functions such as swap and new_from change what it points to, not the pointer.
  lt::file_storage *files;
} LibTorrentFileStoragePrivate;

G_DEFINE_TYPE_WITH_PRIVATE (LibTorrentFileStorage, lib_torrent_file_storage, G_TYPE_OBJECT)

enum {
  PROP_FS_0,
  PROP_FS_TOTAL_SIZE,
  PROP_FS_SIZE,
  PROP_FS_NAME
};

// Every access to the engine's list goes through here. The result is a mutable reference, so
// assigning to it replaces the contents of the list in place. A NULL SELF is not handled.
lt::file_storage &
lib_torrent_file_storage_get_internal (LibTorrentFileStorage *self)
{
  return *static_cast<LibTorrentFileStoragePrivate *> (lib_torrent_file_storage_get_instance_private (self))
              ->files;
}

static void
lib_torrent_file_storage_get_property (GObject *object, guint prop_id, GValue *value, GParamSpec *pspec)
{
  auto *self = LIB_TORRENT_FILE_STORAGE (object);
  switch (prop_id)
    {
    case PROP_FS_TOTAL_SIZE:
      g_value_set_ulong (value, lib_torrent_file_storage_get_total_size (self));
      break;
    case PROP_FS_SIZE:
      // This is the number of files; the byte count is "total-size".
      g_value_set_int (value, lib_torrent_file_storage_get_size (self));
      break;
    case PROP_FS_NAME:
      g_value_take_string (value, lib_torrent_file_storage_get_name (self));
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, prop_id, pspec);
    }
}

static void
lib_torrent_file_storage_set_property (GObject *object, guint prop_id, const GValue *value, GParamSpec *pspec)
{
  switch (prop_id)
    {
    case PROP_FS_NAME:
      // A NULL string stops at the setter's precondition check: it is logged and the old name
      // stays.
      lib_torrent_file_storage_set_name (LIB_TORRENT_FILE_STORAGE (object), g_value_get_string (value));
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, prop_id, pspec);
    }
}

static void
lib_torrent_file_storage_finalize (GObject *object)
{
  // Taking the address of the reference gives back the pointer that init allocated.
  delete &lib_torrent_file_storage_get_internal (LIB_TORRENT_FILE_STORAGE (object));
  G_OBJECT_CLASS (lib_torrent_file_storage_parent_class)->finalize (object);
}

static void
lib_torrent_file_storage_class_init (LibTorrentFileStorageClass *klass)
{
  GObjectClass *oc = G_OBJECT_CLASS (klass);
  oc->get_property = lib_torrent_file_storage_get_property;
  oc->set_property = lib_torrent_file_storage_set_property;
  oc->finalize = lib_torrent_file_storage_finalize;
  const GParamFlags ro = GParamFlags (G_PARAM_READABLE | G_PARAM_STATIC_STRINGS);
  g_object_class_install_property (oc, PROP_FS_TOTAL_SIZE,
      g_param_spec_ulong ("total-size", "total-size", "total-size", 0, G_MAXULONG, 0, ro));
  g_object_class_install_property (
      oc, PROP_FS_SIZE, g_param_spec_int ("size", "size", "size", G_MININT, G_MAXINT, 0, ro));
  /* Setting the name does not notify, as the setter does not.  */
  g_object_class_install_property (oc, PROP_FS_NAME,
      g_param_spec_string ("name", "name", "name", NULL,
          GParamFlags (G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS | G_PARAM_EXPLICIT_NOTIFY)));
}

static void
lib_torrent_file_storage_init (LibTorrentFileStorage *self)
{
  static_cast<LibTorrentFileStoragePrivate *> (lib_torrent_file_storage_get_instance_private (self))->files
      = new lt::file_storage ();
}

LibTorrentFileStorage *
lib_torrent_file_storage_new (void)
{
  return static_cast<LibTorrentFileStorage *> (g_object_new (LIB_TORRENT_TYPE_FILE_STORAGE, NULL));
}

// Takes a deep copy of FILES, so changes made through the new object do not reach the list it came
// from.
LibTorrentFileStorage *
lib_torrent_file_storage_new_from (const lt::file_storage &files)
{
  LibTorrentFileStorage *self = lib_torrent_file_storage_new ();
  lib_torrent_file_storage_get_internal (self) = files;
  return self;
}

// Adds one regular file with its length as measured now. Trouble with the file itself is reported
// through ERROR and leaves the list unchanged. An empty file is accepted with length 0.
void
lib_torrent_file_storage_add_file (LibTorrentFileStorage *self, const gchar *path, GError **error)
{
  g_return_if_fail (self != NULL);
  g_return_if_fail (path != NULL);
  /* Only the length is needed: the file is opened and measured, not read
     into memory (a large file would need its whole size in memory).  */
  GStatBuf st;
  // Holds the errno of the first step that failed, or a code chosen for the wrong kind of file. It
  // is saved at once because the close below may overwrite errno.
  int code = 0;
  // Without O_NONBLOCK, opening a FIFO that has no writer would hang. With it the open returns and
  // the S_ISREG test turns the FIFO down with EINVAL. Testing the open descriptor instead of the
  // path means that the file checked is also the file measured.
  const int fd = g_open (path, O_RDONLY | O_NONBLOCK, 0);
  if (fd < 0)
    code = errno;
  else if (fstat (fd, &st) != 0)
    code = errno;
  else if (S_ISDIR (st.st_mode))
    code = EISDIR;
  else if (!S_ISREG (st.st_mode))
    code = EINVAL;
  if (code != 0)
    {
      // A failed open leaves no descriptor to close; the other failures do.
      if (fd >= 0)
        close (fd);
      g_set_error (error, G_FILE_ERROR, g_file_error_from_errno (code),
          "Failed to open file \u201c%s\u201d: %s", path, g_strerror (code));
      return;
    }
  close (fd);
  const gsize length = st.st_size;
  // G_STRFUNC is expanded outside the lambda, so the log names this function. An exception from
  // the engine ends as a critical message and does not set ERROR.
  huvarn_guarded_void (G_STRFUNC,
      [&] { lib_torrent_file_storage_get_internal (self).add_file (path, std::int64_t (length)); });
}

// Walks DIRECTORY depth first and adds files in the order in which the directory yields them,
// unsorted; that order becomes their index in the list. FILTER gets the full path of each file and
// keeps it by returning TRUE. It is not asked about directories, so it cannot prune a subtree. The
// walk stops at the first failure, and files added before that stay in the list.
static gboolean
add_tree (
    LibTorrentFileStorage *self, const gchar *directory, gboolean (*filter) (const gchar *), GError **error)
{
  // g_dir_open fills in ERROR itself when it fails.
  GDir *dir = g_dir_open (directory, 0, error);
  if (!dir)
    return FALSE;
  gboolean ok = TRUE;
  // g_dir_read_name leaves out "." and "..", so the recursion does not re-enter the same directory
  // through them. NAME belongs to DIR and is not freed here.
  while (const gchar *name = g_dir_read_name (dir))
    {
      gchar *full = g_build_filename (directory, name, NULL);
      if (g_file_test (full, G_FILE_TEST_IS_DIR))
        ok = add_tree (self, full, filter, error);
      else if (filter == NULL || filter (full))
        {
          // The caller may pass a NULL ERROR, so failure is detected through a local error.
          // Propagating it hands it over, or frees it when the caller wants none. As the loop then
          // ends, ERROR is set at most once.
          GError *local = NULL;
          lib_torrent_file_storage_add_file (self, full, &local);
          if (local)
            {
              g_propagate_error (error, local);
              ok = FALSE;
            }
        }
      // Freed before the test of OK, so that the early exit does not leak the path.
      g_free (full);
      if (!ok)
        break;
    }
  g_dir_close (dir);
  return ok;
}

void
lib_torrent_file_storage_add_files (LibTorrentFileStorage *self, const gchar *directory,
    gboolean (*filter) (const gchar *path), GError **error)
{
  g_return_if_fail (directory != NULL);
  g_return_if_fail (self != NULL);
  /* Without a filter every file is added.  */
  add_tree (self, directory, filter, error);
}

// The counterpart of lib_torrent_file_storage_get: it passes on the same five fields that an entry
// from there was filled with. Nothing on disk is looked at, so the entry need not match an
// existing file.
void
lib_torrent_file_storage_add_file_entry (LibTorrentFileStorage *self, LibTorrentFileEntry *entry)
{
  g_return_if_fail (self != NULL);
  g_return_if_fail (entry != NULL);
  const HuvarnFileRecord &r = lib_torrent_file_entry_get_record (entry);
  huvarn_guarded_void (G_STRFUNC, [&] {
    lib_torrent_file_storage_get_internal (self).add_file (r.path, r.size, r.flags, r.mtime, r.symlink);
  });
}

// Returns a new entry holding a snapshot of the file at INDEX; later changes to the list do not
// show in it. With 3 files, indices 0 to 2 are accepted, while -1 and 3 are logged and give NULL.
LibTorrentFileEntry *
lib_torrent_file_storage_get (LibTorrentFileStorage *self, gint index)
{
  g_return_val_if_fail (self != NULL, NULL);
  const lt::file_storage &fs = lib_torrent_file_storage_get_internal (self);
  if (index < 0 || index >= fs.num_files ())
    {
      g_critical ("%s: index %d is outside the list of %d files", G_STRFUNC, index, fs.num_files ());
      return NULL;
    }
  const lt::file_index_t i (index);
  HuvarnFileRecord r;
  r.path = fs.file_path (i);
  r.size = fs.file_size (i);
  r.flags = fs.file_flags (i);
  r.mtime = fs.mtime (i);
  // Only a symlink has a target to ask for; for other files the string stays empty.
  if (r.flags & lt::file_storage::flag_symlink)
    r.symlink = fs.symlink (i);
  return lib_torrent_file_entry_new_from (r);
}

gint
lib_torrent_file_storage_get_size (LibTorrentFileStorage *self)
{
  g_return_val_if_fail (self != NULL, 0);
  return lib_torrent_file_storage_get_internal (self).num_files ();
}

gulong
lib_torrent_file_storage_get_total_size (LibTorrentFileStorage *self)
{
  g_return_val_if_fail (self != NULL, 0);
  return lib_torrent_file_storage_get_internal (self).total_size ();
}

gboolean
lib_torrent_file_storage_is_valid (LibTorrentFileStorage *self)
{
  g_return_val_if_fail (self != NULL, FALSE);
  // The engine calls a list valid once its piece length is set. Adding files through this type
  // does not set it, whereas a list copied from parsed metainfo carries it along.
  return lib_torrent_file_storage_get_internal (self).is_valid ();
}

gchar *
lib_torrent_file_storage_get_name (LibTorrentFileStorage *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  return g_strdup (lib_torrent_file_storage_get_internal (self).name ().c_str ());
}

void
lib_torrent_file_storage_set_name (LibTorrentFileStorage *self, const gchar *name)
{
  g_return_if_fail (self != NULL);
  g_return_if_fail (name != NULL);
  lib_torrent_file_storage_get_internal (self).set_name (name);
}

// Exchanges the contents of the two lists. Both wrappers keep their identity, so whoever holds one
// sees the other's files from then on.
void
lib_torrent_file_storage_swap (LibTorrentFileStorage *self, LibTorrentFileStorage *other)
{
  g_return_if_fail (self != NULL);
  g_return_if_fail (other != NULL);
  lib_torrent_file_storage_get_internal (self).swap (lib_torrent_file_storage_get_internal (other));
}

/* LibTorrentTorrentInfo.  */

typedef struct {
  // A heap-allocated shared_ptr, for the same reason as the other pointers to C++ objects. It is
  // NULL until wrap_info sets it, and finalize may delete it in that state too.
  std::shared_ptr<lt::torrent_info> *info;
} LibTorrentTorrentInfoPrivate;

G_DEFINE_TYPE_WITH_PRIVATE (LibTorrentTorrentInfo, lib_torrent_torrent_info, G_TYPE_OBJECT)

enum {
  PROP_TI_0,
  PROP_TI_FILE_STORAGE
};

static LibTorrentTorrentInfoPrivate *
info_priv (LibTorrentTorrentInfo *self)
{
  return static_cast<LibTorrentTorrentInfoPrivate *> (lib_torrent_torrent_info_get_instance_private (self));
}

static void
lib_torrent_torrent_info_get_property (GObject *object, guint prop_id, GValue *value, GParamSpec *pspec)
{
  switch (prop_id)
    {
    case PROP_TI_FILE_STORAGE:
      // The getter returns a new reference, which the GValue takes over. Each read of the property
      // therefore yields a separate copy of the file list.
      g_value_take_object (
          value, lib_torrent_torrent_info_get_file_storage (LIB_TORRENT_TORRENT_INFO (object)));
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, prop_id, pspec);
    }
}

static void
lib_torrent_torrent_info_finalize (GObject *object)
{
  delete info_priv (LIB_TORRENT_TORRENT_INFO (object))->info;
  G_OBJECT_CLASS (lib_torrent_torrent_info_parent_class)->finalize (object);
}

static void
lib_torrent_torrent_info_class_init (LibTorrentTorrentInfoClass *klass)
{
  GObjectClass *oc = G_OBJECT_CLASS (klass);
  oc->get_property = lib_torrent_torrent_info_get_property;
  oc->finalize = lib_torrent_torrent_info_finalize;
  g_object_class_install_property (oc, PROP_TI_FILE_STORAGE,
      g_param_spec_object ("file-storage", "file-storage", "file-storage", LIB_TORRENT_TYPE_FILE_STORAGE,
          GParamFlags (G_PARAM_READABLE | G_PARAM_STATIC_STRINGS)));
}

static void
lib_torrent_torrent_info_init (LibTorrentTorrentInfo *)
{
}

// The one place where an object receives its metainfo; the constructors all end here. OBJECT_TYPE
// lets a derived type reuse them, and it must be LibTorrentTorrentInfo or descend from it, since
// the private data is looked up in the result.
static LibTorrentTorrentInfo *
wrap_info (GType object_type, std::shared_ptr<lt::torrent_info> info)
{
  auto *self = static_cast<LibTorrentTorrentInfo *> (g_object_new (object_type, NULL));
  info_priv (self)->info = new std::shared_ptr<lt::torrent_info> (std::move (info));
  return self;
}

LibTorrentTorrentInfo *
lib_torrent_torrent_info_new_from_shared (std::shared_ptr<lt::torrent_info> info)
{
  return wrap_info (LIB_TORRENT_TYPE_TORRENT_INFO, std::move (info));
}

// Returns a share in the metainfo, so it stays alive for the holder even after SELF is released.
// The result is null for an object made by a plain g_object_new, and callers have to test for
// that.
std::shared_ptr<lt::torrent_info>
lib_torrent_torrent_info_get_shared (LibTorrentTorrentInfo *self)
{
  LibTorrentTorrentInfoPrivate *priv = info_priv (self);
  return priv->info ? *priv->info : nullptr;
}

// STR is the path of a torrent file, which the engine loads and parses. Errors come back in EC,
// and the object is created only after parsing succeeded, so a failure returns NULL with nothing
// to release.
LibTorrentTorrentInfo *
lib_torrent_torrent_info_construct (GType object_type, const gchar *str)
{
  g_return_val_if_fail (str != NULL, NULL);
  lt::error_code ec;
  auto info = std::make_shared<lt::torrent_info> (std::string (str), ec);
  if (ec)
    {
      g_warning ("%s: %s: %s", G_STRFUNC, str, ec.message ().c_str ());
      return NULL;
    }
  return wrap_info (object_type, std::move (info));
}

LibTorrentTorrentInfo *
lib_torrent_torrent_info_new (const gchar *str)
{
  return lib_torrent_torrent_info_construct (LIB_TORRENT_TYPE_TORRENT_INFO, str);
}

LibTorrentTorrentInfo *
lib_torrent_torrent_info_construct_from_buffer (GType object_type, const gchar *buffer, gint size)
{
  g_return_val_if_fail (buffer != NULL, NULL);
  // SIZE is signed, so a negative value is turned away before it becomes the length of a span. A
  // size of 0 goes on to the parser.
  if (size < 0)
    {
      g_critical ("%s: negative size %d", G_STRFUNC, size);
      return NULL;
    }
  lt::error_code ec;
  // The from_span tag selects the constructor that parses bytes in memory, as opposed to the one
  // that loads a file by name.
  auto info = std::make_shared<lt::torrent_info> (lt::span<char const> (buffer, size), ec, lt::from_span);
  if (ec)
    {
      g_warning ("%s: %s", G_STRFUNC, ec.message ().c_str ());
      return NULL;
    }
  return wrap_info (object_type, std::move (info));
}

LibTorrentTorrentInfo *
lib_torrent_torrent_info_new_from_buffer (const gchar *buffer, gint size)
{
  return lib_torrent_torrent_info_construct_from_buffer (LIB_TORRENT_TYPE_TORRENT_INFO, buffer, size);
}

// Makes metainfo that knows only its v1 info-hash, so its file list is empty. HASH should be 40
// hexadecimal digits; shorter or malformed text is not reported, and the bytes not filled in stay
// zero.
LibTorrentTorrentInfo *
lib_torrent_torrent_info_construct_from_hash (GType object_type, const gchar *hash)
{
  g_return_val_if_fail (hash != NULL, NULL);
  // The cast gives the template its result type; a bare NULL would not be deduced as a pointer to
  // the object.
  return huvarn_guarded (G_STRFUNC, (LibTorrentTorrentInfo *) NULL, [&] {
    return wrap_info (
        object_type, std::make_shared<lt::torrent_info> (lt::info_hash_t (huvarn_hash_from_hex (hash))));
  });
}

LibTorrentTorrentInfo *
lib_torrent_torrent_info_new_from_hash (const gchar *hash)
{
  return lib_torrent_torrent_info_construct_from_hash (LIB_TORRENT_TYPE_TORRENT_INFO, hash);
}

// Returns a new object owned by the caller, never the metainfo's own list, so editing it leaves
// the metainfo as it was. An object without metainfo gives an empty list, not NULL.
LibTorrentFileStorage *
lib_torrent_torrent_info_get_file_storage (LibTorrentTorrentInfo *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  // The local share keeps the metainfo alive while its list is being copied.
  std::shared_ptr<lt::torrent_info> info = lib_torrent_torrent_info_get_shared (self);
  if (!info)
    return lib_torrent_file_storage_new ();
  return lib_torrent_file_storage_new_from (info->files ());
}
