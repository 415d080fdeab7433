/* Making new metainfo.  */
#include "huvarn-private.h"

#include <libtorrent/bencode.hpp>

#include <cstdio>
#include <iterator>
#include <vector>

// Wraps the engine's lt::create_torrent in a GObject, so that metainfo can be built step by step
// and then written out. An object starts from a file list or from existing metainfo, through
// wrap_creator; the setters then pass their values on to the engine's creator. One made from a
// file list needs set_piece_hashes before it is saved, because the hashes come from the data on
// disk. Both ways of saving go through generate, which bencodes whatever the creator holds at that
// moment. The creator stays tied to its source, which the object therefore keeps referenced until
// it is finalized.
typedef struct {
  lt::create_torrent *creator;
  gchar *comment;
  gchar *creator_text;
  /* The source whose file list the creator works on, kept alive.  */
  GObject *source;
} LibTorrentCreateTorrentPrivate;

// GObject zero-fills the private struct, so every pointer in it starts as NULL; has_creator and
// finalize rely on that.
G_DEFINE_TYPE_WITH_PRIVATE (LibTorrentCreateTorrent, lib_torrent_create_torrent, G_TYPE_OBJECT)

enum {
  // GObject reserves property id 0, so the real ids start at 1 and props[0] stays NULL.
  PROP_0,
  PROP_PRIVATE,
  PROP_COMMENT,
  PROP_CREATOR,
  PROP_FILE_STORAGE,
  N_PROPS
};

static GParamSpec *props[N_PROPS];

static LibTorrentCreateTorrentPrivate *
create_priv (LibTorrentCreateTorrent *self)
{
  return static_cast<LibTorrentCreateTorrentPrivate *> (
      lib_torrent_create_torrent_get_instance_private (self));
}

static void
lib_torrent_create_torrent_get_property (GObject *object, guint prop_id, GValue *value, GParamSpec *pspec)
{
  auto *self = LIB_TORRENT_CREATE_TORRENT (object);
  switch (prop_id)
    {
    case PROP_PRIVATE:
      g_value_set_boolean (value, lib_torrent_create_torrent_get_private (self));
      break;
    case PROP_COMMENT:
      // The getter returns a new string, so the value takes it over; g_value_set_string would copy
      // it again and leak the first.
      g_value_take_string (value, lib_torrent_create_torrent_get_comment (self));
      break;
    case PROP_CREATOR:
      g_value_take_string (value, lib_torrent_create_torrent_get_creator (self));
      break;
    case PROP_FILE_STORAGE:
      // The getter's new reference passes to the value, which drops it when it is unset.
      g_value_take_object (value, lib_torrent_create_torrent_get_file_storage (self));
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, prop_id, pspec);
    }
}

static void
lib_torrent_create_torrent_set_property (
    GObject *object, guint prop_id, const GValue *value, GParamSpec *pspec)
{
  auto *self = LIB_TORRENT_CREATE_TORRENT (object);
  switch (prop_id)
    {
    case PROP_PRIVATE:
      lib_torrent_create_torrent_set_private (self, g_value_get_boolean (value));
      break;
    case PROP_COMMENT:
      // A NULL string set through the property is refused by the setter with a critical message,
      // and the old text stays.
      lib_torrent_create_torrent_set_comment (self, g_value_get_string (value));
      break;
    case PROP_CREATOR:
      lib_torrent_create_torrent_set_creator (self, g_value_get_string (value));
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, prop_id, pspec);
    }
}

static void
lib_torrent_create_torrent_finalize (GObject *object)
{
  LibTorrentCreateTorrentPrivate *priv = create_priv (LIB_TORRENT_CREATE_TORRENT (object));
  // The creator goes before the source is released, so it never outlives the file list it refers
  // to. Deleting NULL is harmless for an object that never got a creator.
  delete priv->creator;
  g_free (priv->comment);
  g_free (priv->creator_text);
  g_clear_object (&priv->source);
  G_OBJECT_CLASS (lib_torrent_create_torrent_parent_class)->finalize (object);
}

static void
lib_torrent_create_torrent_class_init (LibTorrentCreateTorrentClass *klass)
{
  GObjectClass *oc = G_OBJECT_CLASS (klass);
  oc->get_property = lib_torrent_create_torrent_get_property;
  oc->set_property = lib_torrent_create_torrent_set_property;
  oc->finalize = lib_torrent_create_torrent_finalize;
  // With G_PARAM_EXPLICIT_NOTIFY, g_object_set emits no notification of its own. The setters
  // notify instead, even when the new value equals the old one, so a new writable property needs a
  // setter that does the same.
  const GParamFlags rw = GParamFlags (G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS | G_PARAM_EXPLICIT_NOTIFY);
  props[PROP_PRIVATE] = g_param_spec_boolean ("private", "private", "private", FALSE, rw);
  props[PROP_COMMENT] = g_param_spec_string ("comment", "comment", "comment", NULL, rw);
  props[PROP_CREATOR] = g_param_spec_string ("creator", "creator", "creator", NULL, rw);
  props[PROP_FILE_STORAGE] = g_param_spec_object ("file-storage", "file-storage", "file-storage",
      LIB_TORRENT_TYPE_FILE_STORAGE, GParamFlags (G_PARAM_READABLE | G_PARAM_STATIC_STRINGS));
  g_object_class_install_properties (oc, N_PROPS, props);
}

static void
lib_torrent_create_torrent_init (LibTorrentCreateTorrent *)
{
}

/* Whether SELF was made from a file list or metainfo (one made with
   g_object_new alone has nothing to work on, and refuses every call).  */
static bool
has_creator (LibTorrentCreateTorrent *self)
{
  return create_priv (self)->creator != NULL;
}

// Takes ownership of CREATOR but only adds a reference to SOURCE, so the caller keeps its own.
// SOURCE must be the object whose file list CREATOR was built on.
static LibTorrentCreateTorrent *
wrap_creator (lt::create_torrent *creator, GObject *source)
{
  auto *self = static_cast<LibTorrentCreateTorrent *> (g_object_new (LIB_TORRENT_TYPE_CREATE_TORRENT, NULL));
  create_priv (self)->creator = creator;
  create_priv (self)->source = G_OBJECT (g_object_ref (source));
  return self;
}

LibTorrentCreateTorrent *
lib_torrent_create_torrent_new_from_file_storage (LibTorrentFileStorage *fs)
{
  g_return_val_if_fail (fs != NULL, NULL);
  /* Metainfo of the first version of the protocol, which every peer
     reads.  */
  return huvarn_guarded (G_STRFUNC, (LibTorrentCreateTorrent *) NULL, [&] {
    // Piece size 0 lets the engine choose one from the total size of the files.
    return wrap_creator (
        new lt::create_torrent (lib_torrent_file_storage_get_internal (fs), 0, lt::create_torrent::v1_only),
        G_OBJECT (fs));
  });
}

LibTorrentCreateTorrent *
lib_torrent_create_torrent_new_from_info (LibTorrentTorrentInfo *info)
{
  g_return_val_if_fail (info != NULL, NULL);
  // This shared pointer keeps the metainfo alive while the creator is built from it; afterwards
  // the reference to INFO held as source does so.
  std::shared_ptr<lt::torrent_info> ti = lib_torrent_torrent_info_get_shared (info);
  if (!ti)
    {
      g_critical ("%s: the metainfo object holds no metainfo", G_STRFUNC);
      return NULL;
    }
  return huvarn_guarded (G_STRFUNC, (LibTorrentCreateTorrent *) NULL,
      [&] { return wrap_creator (new lt::create_torrent (*ti), G_OBJECT (info)); });
}

gchar *
lib_torrent_create_torrent_get_comment (LibTorrentCreateTorrent *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  return g_strdup (create_priv (self)->comment);
}

void
lib_torrent_create_torrent_set_comment (LibTorrentCreateTorrent *self, const gchar *value)
{
  g_return_if_fail (self != NULL);
  g_return_if_fail (has_creator (self));
  g_return_if_fail (value != NULL);
  LibTorrentCreateTorrentPrivate *priv = create_priv (self);
  // Freeing before copying works because get_comment hands out copies, so VALUE cannot be the
  // stored string itself.
  g_free (priv->comment);
  priv->comment = g_strdup (value);
  // The text is kept twice: the engine's copy goes into the metainfo, the object's copy answers
  // get_comment.
  priv->creator->set_comment (value);
  g_object_notify_by_pspec (G_OBJECT (self), props[PROP_COMMENT]);
}

gchar *
lib_torrent_create_torrent_get_creator (LibTorrentCreateTorrent *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  return g_strdup (create_priv (self)->creator_text);
}

void
lib_torrent_create_torrent_set_creator (LibTorrentCreateTorrent *self, const gchar *value)
{
  g_return_if_fail (self != NULL);
  g_return_if_fail (has_creator (self));
  // NULL has to stop here, since the engine takes a std::string, which cannot be built from a null
  // pointer.
  g_return_if_fail (value != NULL);
  LibTorrentCreateTorrentPrivate *priv = create_priv (self);
  g_free (priv->creator_text);
  priv->creator_text = g_strdup (value);
  priv->creator->set_creator (value);
  g_object_notify_by_pspec (G_OBJECT (self), props[PROP_CREATOR]);
}

gboolean
lib_torrent_create_torrent_get_private (LibTorrentCreateTorrent *self)
{
  g_return_val_if_fail (self != NULL, FALSE);
  g_return_val_if_fail (has_creator (self), FALSE);
  // Read from the engine's creator, with no copy in this object that could get out of step.
  return create_priv (self)->creator->priv ();
}

void
lib_torrent_create_torrent_set_private (LibTorrentCreateTorrent *self, gboolean value)
{
  g_return_if_fail (self != NULL);
  g_return_if_fail (has_creator (self));
  create_priv (self)->creator->set_priv (value);
  g_object_notify_by_pspec (G_OBJECT (self), props[PROP_PRIVATE]);
}

void
lib_torrent_create_torrent_add_tracker (LibTorrentCreateTorrent *self, const gchar *url)
{
  g_return_if_fail (self != NULL);
  g_return_if_fail (has_creator (self));
  g_return_if_fail (url != NULL);
  // Every URL goes into tier 0, so trackers added here form one group of equals, not an order of
  // fallbacks.
  create_priv (self)->creator->add_tracker (url, 0);
}

LibTorrentFileStorage *
lib_torrent_create_torrent_get_file_storage (LibTorrentCreateTorrent *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  g_return_val_if_fail (has_creator (self), NULL);
  // Makes a new wrapper on each call, which the caller owns.
  return lib_torrent_file_storage_new_from (create_priv (self)->creator->files ());
}

// PATH is the folder that contains the torrent's content, not the content itself: for files listed
// as "album/one.ogg", pass the folder that holds "album". The call reads all the data and blocks
// until it is hashed.
void
lib_torrent_create_torrent_set_piece_hashes (LibTorrentCreateTorrent *self, const gchar *path)
{
  g_return_if_fail (self != NULL);
  g_return_if_fail (has_creator (self));
  g_return_if_fail (path != NULL);
  huvarn_guarded_void (G_STRFUNC, [&] {
    lt::error_code ec;
    lt::set_piece_hashes (*create_priv (self)->creator, path, ec);
  });
}

/* The bencoded metainfo, or nothing when the engine cannot produce it.  */
static bool
generate (LibTorrentCreateTorrent *self, std::vector<char> &out, const char *func)
{
  return huvarn_guarded (func, false, [&] {
    // Appends to OUT, so callers pass an empty vector.
    lt::bencode (std::back_inserter (out), create_priv (self)->creator->generate ());
    return true;
  });
}

void
lib_torrent_create_torrent_save (LibTorrentCreateTorrent *self, const gchar *save_path)
{
  g_return_if_fail (self != NULL);
  g_return_if_fail (has_creator (self));
  g_return_if_fail (save_path != NULL);
  std::vector<char> bytes;
  // The bytes are produced before the file is opened, because opening truncates it: if the engine
  // fails, a file already at SAVE_PATH is left as it was.
  if (!generate (self, bytes, G_STRFUNC))
    return;
  FILE *f = std::fopen (save_path, "wb+");
  if (!f)
    {
      g_warning ("%s: cannot write %s: %s", G_STRFUNC, save_path, g_strerror (errno));
      return;
    }
  // With an element size of 1, fwrite returns a count of bytes, so any smaller number means a
  // partial write.
  if (std::fwrite (bytes.data (), 1, bytes.size (), f) != bytes.size ())
    g_warning ("%s: cannot write %s: %s", G_STRFUNC, save_path, g_strerror (errno));
  std::fclose (f);
}

gchar *
lib_torrent_create_torrent_save_to_buffer (LibTorrentCreateTorrent *self, gint *length)
{
  g_return_val_if_fail (self != NULL, NULL);
  g_return_val_if_fail (has_creator (self), NULL);
  // LENGTH is required because bencoded metainfo holds raw hash bytes, zeros included, and the
  // buffer has no terminator: strlen cannot measure it.
  g_return_val_if_fail (length != NULL, NULL);
  std::vector<char> bytes;
  if (!generate (self, bytes, G_STRFUNC))
    {
      *length = 0;
      return NULL;
    }
  *length = gint (bytes.size ());
  // The vector's memory ends with this function, so the caller gets a copy to release with g_free.
  return static_cast<gchar *> (g_memdup2 (bytes.data (), bytes.size ()));
}
