/* Status snapshots, trackers, connected peers and peer ids.  */
#include "huvarn-private.h"

#include <libtorrent/identify_client.hpp>

#include <cstdio>

lt::sha1_hash
huvarn_hash_from_hex (const char *hex)
{
  lt::sha1_hash hash;
  hash.clear ();
  for (int i = 0; i < 20; i++)
    {
      const int hi = g_ascii_xdigit_value (hex[2 * i]);
      const int lo = hi < 0 ? -1 : g_ascii_xdigit_value (hex[2 * i + 1]);
      if (hi < 0 || lo < 0)
        break;
      hash[i] = char (hi * 16 + lo);
    }
  return hash;
}

std::string
huvarn_hash_to_hex (const lt::sha1_hash &hash)
{
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (int i = 0; i < 20; i++)
    {
      const unsigned char b = hash[i];
      out += digits[b >> 4];
      out += digits[b & 15];
    }
  return out;
}

/* Read-only properties: one getter per id.  */
#define READ_ONLY_SETTER(prefix, Type)                                                                  \
  static void prefix##_set_property (GObject *object, guint prop_id, const GValue *, GParamSpec *pspec) \
  {                                                                                                     \
    G_OBJECT_WARN_INVALID_PROPERTY_ID (object, prop_id, pspec);                                         \
  }

static const GParamFlags read_only = GParamFlags (G_PARAM_READABLE | G_PARAM_STATIC_STRINGS);

/* LibTorrentTorrentStatus.  */

typedef struct {
  lt::torrent_status *status;
} LibTorrentTorrentStatusPrivate;

G_DEFINE_TYPE_WITH_PRIVATE (LibTorrentTorrentStatus, lib_torrent_torrent_status, G_TYPE_OBJECT)

static lt::torrent_status &
status_of (LibTorrentTorrentStatus *self)
{
  auto *priv = static_cast<LibTorrentTorrentStatusPrivate *> (
      lib_torrent_torrent_status_get_instance_private (self));
  if (!priv->status)
    priv->status = new lt::torrent_status ();
  return *priv->status;
}

enum {
  PROP_ST_0,
  PROP_ST_NAME,
  PROP_ST_PROGRESS,
  PROP_ST_STATE,
  PROP_ST_CURRENT_TRACKER,
  PROP_ST_TOTAL_DOWNLOADED,
  PROP_ST_TOTAL_UPLOADED,
  PROP_ST_DOWNLOAD_RATE,
  PROP_ST_UPLOAD_RATE
};

static void
lib_torrent_torrent_status_get_property (GObject *object, guint prop_id, GValue *value, GParamSpec *pspec)
{
  auto *self = LIB_TORRENT_TORRENT_STATUS (object);
  switch (prop_id)
    {
    case PROP_ST_NAME:
      g_value_take_string (value, lib_torrent_torrent_status_get_name (self));
      break;
    case PROP_ST_PROGRESS:
      g_value_set_float (value, lib_torrent_torrent_status_get_progress (self));
      break;
    case PROP_ST_STATE:
      g_value_set_enum (value, lib_torrent_torrent_status_get_state (self));
      break;
    case PROP_ST_CURRENT_TRACKER:
      g_value_take_string (value, lib_torrent_torrent_status_get_current_tracker (self));
      break;
    case PROP_ST_TOTAL_DOWNLOADED:
      g_value_set_ulong (value, lib_torrent_torrent_status_get_total_downloaded (self));
      break;
    case PROP_ST_TOTAL_UPLOADED:
      g_value_set_ulong (value, lib_torrent_torrent_status_get_total_uploaded (self));
      break;
    case PROP_ST_DOWNLOAD_RATE:
      g_value_set_int (value, lib_torrent_torrent_status_get_download_rate (self));
      break;
    case PROP_ST_UPLOAD_RATE:
      g_value_set_int (value, lib_torrent_torrent_status_get_upload_rate (self));
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, prop_id, pspec);
    }
}

READ_ONLY_SETTER (lib_torrent_torrent_status, LibTorrentTorrentStatus)

static void
lib_torrent_torrent_status_finalize (GObject *object)
{
  auto *priv = static_cast<LibTorrentTorrentStatusPrivate *> (
      lib_torrent_torrent_status_get_instance_private (LIB_TORRENT_TORRENT_STATUS (object)));
  delete priv->status;
  G_OBJECT_CLASS (lib_torrent_torrent_status_parent_class)->finalize (object);
}

static void
lib_torrent_torrent_status_class_init (LibTorrentTorrentStatusClass *klass)
{
  GObjectClass *oc = G_OBJECT_CLASS (klass);
  oc->get_property = lib_torrent_torrent_status_get_property;
  oc->set_property = lib_torrent_torrent_status_set_property;
  oc->finalize = lib_torrent_torrent_status_finalize;
  g_object_class_install_property (
      oc, PROP_ST_NAME, g_param_spec_string ("name", "name", "name", NULL, read_only));
  g_object_class_install_property (oc, PROP_ST_PROGRESS,
      g_param_spec_float ("progress", "progress", "progress", -G_MAXFLOAT, G_MAXFLOAT, 0, read_only));
  g_object_class_install_property (oc, PROP_ST_STATE,
      g_param_spec_enum ("state", "state", "state", LIB_TORRENT_TYPE_STATE,
          LIB_TORRENT_STATE_QUEUED_FOR_CHECKING, read_only));
  g_object_class_install_property (oc, PROP_ST_CURRENT_TRACKER,
      g_param_spec_string ("current-tracker", "current-tracker", "current-tracker", NULL, read_only));
  g_object_class_install_property (oc, PROP_ST_TOTAL_DOWNLOADED,
      g_param_spec_ulong (
          "total-downloaded", "total-downloaded", "total-downloaded", 0, G_MAXULONG, 0, read_only));
  g_object_class_install_property (oc, PROP_ST_TOTAL_UPLOADED,
      g_param_spec_ulong ("total-uploaded", "total-uploaded", "total-uploaded", 0, G_MAXULONG, 0, read_only));
  g_object_class_install_property (oc, PROP_ST_DOWNLOAD_RATE,
      g_param_spec_int ("download-rate", "download-rate", "download-rate", G_MININT, G_MAXINT, 0, read_only));
  g_object_class_install_property (oc, PROP_ST_UPLOAD_RATE,
      g_param_spec_int ("upload-rate", "upload-rate", "upload-rate", G_MININT, G_MAXINT, 0, read_only));
}

static void
lib_torrent_torrent_status_init (LibTorrentTorrentStatus *)
{
}

LibTorrentTorrentStatus *
lib_torrent_torrent_status_new_from (const lt::torrent_status &status)
{
  auto *self = static_cast<LibTorrentTorrentStatus *> (g_object_new (LIB_TORRENT_TYPE_TORRENT_STATUS, NULL));
  auto *priv = static_cast<LibTorrentTorrentStatusPrivate *> (
      lib_torrent_torrent_status_get_instance_private (self));
  priv->status = new lt::torrent_status (status);
  return self;
}

gchar *
lib_torrent_torrent_status_get_name (LibTorrentTorrentStatus *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  return g_strdup (status_of (self).name.c_str ());
}

gfloat
lib_torrent_torrent_status_get_progress (LibTorrentTorrentStatus *self)
{
  g_return_val_if_fail (self != NULL, 0);
  return status_of (self).progress;
}

LibTorrentState
lib_torrent_torrent_status_get_state (LibTorrentTorrentStatus *self)
{
  g_return_val_if_fail (self != NULL, (LibTorrentState) 0);
  return LibTorrentState (int (status_of (self).state));
}

gchar *
lib_torrent_torrent_status_get_current_tracker (LibTorrentTorrentStatus *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  return g_strdup (huvarn_url_without_password (status_of (self).current_tracker).c_str ());
}

gulong
lib_torrent_torrent_status_get_total_downloaded (LibTorrentTorrentStatus *self)
{
  g_return_val_if_fail (self != NULL, 0);
  return status_of (self).all_time_download;
}

gulong
lib_torrent_torrent_status_get_total_uploaded (LibTorrentTorrentStatus *self)
{
  g_return_val_if_fail (self != NULL, 0);
  return status_of (self).all_time_upload;
}

gint
lib_torrent_torrent_status_get_download_rate (LibTorrentTorrentStatus *self)
{
  g_return_val_if_fail (self != NULL, 0);
  return status_of (self).download_rate;
}

gint
lib_torrent_torrent_status_get_upload_rate (LibTorrentTorrentStatus *self)
{
  g_return_val_if_fail (self != NULL, 0);
  return status_of (self).upload_rate;
}

/* LibTorrentTracker.  */

typedef struct {
  std::string *url;
} LibTorrentTrackerPrivate;

G_DEFINE_TYPE_WITH_PRIVATE (LibTorrentTracker, lib_torrent_tracker, G_TYPE_OBJECT)

enum {
  PROP_TR_0,
  PROP_TR_URL
};

static void
lib_torrent_tracker_get_property (GObject *object, guint prop_id, GValue *value, GParamSpec *pspec)
{
  switch (prop_id)
    {
    case PROP_TR_URL:
      g_value_take_string (value, lib_torrent_tracker_to_string (LIB_TORRENT_TRACKER (object)));
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, prop_id, pspec);
    }
}

READ_ONLY_SETTER (lib_torrent_tracker, LibTorrentTracker)

static void
lib_torrent_tracker_finalize (GObject *object)
{
  auto *priv = static_cast<LibTorrentTrackerPrivate *> (
      lib_torrent_tracker_get_instance_private (LIB_TORRENT_TRACKER (object)));
  delete priv->url;
  G_OBJECT_CLASS (lib_torrent_tracker_parent_class)->finalize (object);
}

static void
lib_torrent_tracker_class_init (LibTorrentTrackerClass *klass)
{
  GObjectClass *oc = G_OBJECT_CLASS (klass);
  oc->get_property = lib_torrent_tracker_get_property;
  oc->set_property = lib_torrent_tracker_set_property;
  oc->finalize = lib_torrent_tracker_finalize;
  g_object_class_install_property (
      oc, PROP_TR_URL, g_param_spec_string ("url", "url", "url", NULL, read_only));
}

static void
lib_torrent_tracker_init (LibTorrentTracker *)
{
}

LibTorrentTracker *
lib_torrent_tracker_new_from (const std::string &url)
{
  auto *self = static_cast<LibTorrentTracker *> (g_object_new (LIB_TORRENT_TYPE_TRACKER, NULL));
  auto *priv = static_cast<LibTorrentTrackerPrivate *> (lib_torrent_tracker_get_instance_private (self));
  priv->url = new std::string (lt::announce_entry (url).url);
  return self;
}

LibTorrentTracker *
lib_torrent_tracker_new (const gchar *url)
{
  g_return_val_if_fail (url != NULL, NULL);
  return lib_torrent_tracker_new_from (url);
}

const std::string &
lib_torrent_tracker_get_url (LibTorrentTracker *self)
{
  static const std::string none;
  auto *priv = static_cast<LibTorrentTrackerPrivate *> (lib_torrent_tracker_get_instance_private (self));
  return priv->url ? *priv->url : none;
}

bool
huvarn_url_authority (const std::string &url, size_t *authority, size_t *host)
{
  const size_t scheme = url.find ("://");
  if (scheme == std::string::npos)
    return false;
  *authority = *host = scheme + 3;
  const size_t end = url.find_first_of ("/?#", *authority);
  const size_t at = url.rfind ('@', end == std::string::npos ? url.size () : end);
  if (at != std::string::npos && at >= *authority)
    *host = at + 1;
  return true;
}

std::string
huvarn_url_without_password (const std::string &url)
{
  size_t authority, host;
  if (!huvarn_url_authority (url, &authority, &host) || host == authority)
    return url;
  const size_t colon = url.find (':', authority);
  if (colon == std::string::npos || colon >= host)
    return url;
  return url.substr (0, colon) + url.substr (host - 1);
}

/* The engine keeps a tracker login inside the tracker's URL (see
   lib_torrent_torrent_set_tracker_login); the URL shown leaves the password
   out, the one handed back to the engine keeps it.  */
gchar *
lib_torrent_tracker_to_string (LibTorrentTracker *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  return g_strdup (huvarn_url_without_password (lib_torrent_tracker_get_url (self)).c_str ());
}

/* LibTorrentPeerInfo.  */

typedef struct {
  lt::peer_info *info;
} LibTorrentPeerInfoPrivate;

G_DEFINE_TYPE_WITH_PRIVATE (LibTorrentPeerInfo, lib_torrent_peer_info, G_TYPE_OBJECT)

enum {
  PROP_PI_0,
  PROP_PI_IP,
  PROP_PI_FLAGS,
  PROP_PI_ID
};

static lt::peer_info &
peer_of (LibTorrentPeerInfo *self)
{
  auto *priv = static_cast<LibTorrentPeerInfoPrivate *> (lib_torrent_peer_info_get_instance_private (self));
  if (!priv->info)
    priv->info = new lt::peer_info ();
  return *priv->info;
}

static void
lib_torrent_peer_info_get_property (GObject *object, guint prop_id, GValue *value, GParamSpec *pspec)
{
  auto *self = LIB_TORRENT_PEER_INFO (object);
  switch (prop_id)
    {
    case PROP_PI_IP:
      g_value_take_string (value, lib_torrent_peer_info_get_ip (self));
      break;
    case PROP_PI_FLAGS:
      g_value_set_flags (value, lib_torrent_peer_info_get_flags (self));
      break;
    case PROP_PI_ID:
      g_value_take_object (value, lib_torrent_peer_info_get_id (self));
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, prop_id, pspec);
    }
}

READ_ONLY_SETTER (lib_torrent_peer_info, LibTorrentPeerInfo)

static void
lib_torrent_peer_info_finalize (GObject *object)
{
  auto *priv = static_cast<LibTorrentPeerInfoPrivate *> (
      lib_torrent_peer_info_get_instance_private (LIB_TORRENT_PEER_INFO (object)));
  delete priv->info;
  G_OBJECT_CLASS (lib_torrent_peer_info_parent_class)->finalize (object);
}

static void
lib_torrent_peer_info_class_init (LibTorrentPeerInfoClass *klass)
{
  GObjectClass *oc = G_OBJECT_CLASS (klass);
  oc->get_property = lib_torrent_peer_info_get_property;
  oc->set_property = lib_torrent_peer_info_set_property;
  oc->finalize = lib_torrent_peer_info_finalize;
  g_object_class_install_property (oc, PROP_PI_IP, g_param_spec_string ("ip", "ip", "ip", NULL, read_only));
  g_object_class_install_property (oc, PROP_PI_FLAGS,
      g_param_spec_flags ("flags", "flags", "flags", LIB_TORRENT_TYPE_PEER_FLAGS, 0, read_only));
  g_object_class_install_property (
      oc, PROP_PI_ID, g_param_spec_object ("id", "id", "id", LIB_TORRENT_TYPE_PEER_ID, read_only));
}

static void
lib_torrent_peer_info_init (LibTorrentPeerInfo *)
{
}

LibTorrentPeerInfo *
lib_torrent_peer_info_new_from (const lt::peer_info &info)
{
  auto *self = static_cast<LibTorrentPeerInfo *> (g_object_new (LIB_TORRENT_TYPE_PEER_INFO, NULL));
  auto *priv = static_cast<LibTorrentPeerInfoPrivate *> (lib_torrent_peer_info_get_instance_private (self));
  priv->info = new lt::peer_info (info);
  return self;
}

gchar *
lib_torrent_peer_info_get_ip (LibTorrentPeerInfo *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  const lt::tcp::endpoint &ep = peer_of (self).ip;
  return g_strdup_printf ("%s:%u", ep.address ().to_string ().c_str (), unsigned (ep.port ()));
}

LibTorrentPeerFlags
lib_torrent_peer_info_get_flags (LibTorrentPeerInfo *self)
{
  g_return_val_if_fail (self != NULL, (LibTorrentPeerFlags) 0);
  /* The engine numbers its flags as before, except that it dropped the
     "queued" bit and moved the two encryption bits one place down.  */
  const std::uint32_t raw = std::uint32_t (peer_of (self).flags);
  std::uint32_t out = raw & 0x7fffe;
  out |= raw & 1;
  out &= ~(std::uint32_t (LIB_TORRENT_PEER_FLAGS_QUEUED) | LIB_TORRENT_PEER_FLAGS_THIS_FLAG_IS_NEVER_USED);
  if (raw & std::uint32_t (lt::peer_info::rc4_encrypted))
    out |= LIB_TORRENT_PEER_FLAGS_RC4_ENCRYPTED;
  if (raw & std::uint32_t (lt::peer_info::plaintext_encrypted))
    out |= LIB_TORRENT_PEER_FLAGS_PLAINTEXT_ENCRYPTED;
  return LibTorrentPeerFlags (out);
}

LibTorrentPeerId *
lib_torrent_peer_info_get_id (LibTorrentPeerInfo *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  return lib_torrent_peer_id_new (reinterpret_cast<const guint8 *> (peer_of (self).pid.data ()));
}

/* LibTorrentPeerId.  */

typedef struct {
  guint8 id[20];
} LibTorrentPeerIdPrivate;

G_DEFINE_TYPE_WITH_PRIVATE (LibTorrentPeerId, lib_torrent_peer_id, G_TYPE_OBJECT)

enum {
  PROP_ID_0,
  PROP_ID_CLIENT,
  PROP_ID_NAME
};

static LibTorrentPeerIdPrivate *
peer_id_priv (LibTorrentPeerId *self)
{
  return static_cast<LibTorrentPeerIdPrivate *> (lib_torrent_peer_id_get_instance_private (self));
}

static void
lib_torrent_peer_id_get_property (GObject *object, guint prop_id, GValue *value, GParamSpec *pspec)
{
  auto *self = LIB_TORRENT_PEER_ID (object);
  switch (prop_id)
    {
    case PROP_ID_CLIENT:
      g_value_take_string (value, lib_torrent_peer_id_get_client (self));
      break;
    case PROP_ID_NAME:
      g_value_take_string (value, lib_torrent_peer_id_get_name (self));
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, prop_id, pspec);
    }
}

READ_ONLY_SETTER (lib_torrent_peer_id, LibTorrentPeerId)

static void
lib_torrent_peer_id_class_init (LibTorrentPeerIdClass *klass)
{
  GObjectClass *oc = G_OBJECT_CLASS (klass);
  oc->get_property = lib_torrent_peer_id_get_property;
  oc->set_property = lib_torrent_peer_id_set_property;
  g_object_class_install_property (
      oc, PROP_ID_CLIENT, g_param_spec_string ("client", "client", "client", NULL, read_only));
  g_object_class_install_property (
      oc, PROP_ID_NAME, g_param_spec_string ("name", "name", "name", NULL, read_only));
}

static void
lib_torrent_peer_id_init (LibTorrentPeerId *)
{
}

LibTorrentPeerId *
lib_torrent_peer_id_construct (GType object_type, const guint8 *id)
{
  auto *self = static_cast<LibTorrentPeerId *> (g_object_new (object_type, NULL));
  if (id)
    memcpy (peer_id_priv (self)->id, id, 20);
  return self;
}

LibTorrentPeerId *
lib_torrent_peer_id_new (const guint8 *id)
{
  return lib_torrent_peer_id_construct (LIB_TORRENT_TYPE_PEER_ID, id);
}

namespace {

struct Fingerprint {
  char code[3];
  int version[4];
};

lt::peer_id
engine_id (const guint8 *id)
{
  lt::peer_id pid;
  memcpy (pid.data (), id, 20);
  return pid;
}

/* The engine keeps its readers of peer ids for callers like this one only
   and marks them as old.  */
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

/* The fingerprint the engine finds in ID, in any of the peer-id styles it
   knows; FALSE when it finds none.  */
bool
fingerprint_of (const guint8 *id, Fingerprint *fp)
{
  const boost::optional<lt::fingerprint> found = lt::client_fingerprint (engine_id (id));
  if (!found)
    return false;
  fp->code[0] = found->name[0];
  fp->code[1] = found->name[1];
  fp->code[2] = 0;
  fp->version[0] = found->major_version;
  fp->version[1] = found->minor_version;
  fp->version[2] = found->revision_version;
  fp->version[3] = found->tag_version;
  return true;
}

/* The engine's name of the client program behind ID.  */
std::string
engine_description (const guint8 *id)
{
  return lt::identify_client (engine_id (id));
}

#pragma GCC diagnostic pop

char
version_char (int v)
{
  if (v < 0)
    return '0';
  if (v < 10)
    return char ('0' + v);
  return char ('A' + v - 10);
}

} // namespace

gchar *
lib_torrent_peer_id_get_name (LibTorrentPeerId *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  Fingerprint fp;
  if (!fingerprint_of (peer_id_priv (self)->id, &fp))
    return g_strdup ("");
  return g_strndup (fp.code, 2);
}

gchar *
lib_torrent_peer_id_get_client (LibTorrentPeerId *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  gchar *code = lib_torrent_peer_id_get_name (self);
  const bool ours = g_strcmp0 (code, "Hu") == 0;
  g_free (code);
  if (ours)
    return g_strdup ("Hurvinel");
  return g_strdup (engine_description (peer_id_priv (self)->id).c_str ());
}

gchar *
lib_torrent_peer_id_to_string (LibTorrentPeerId *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  Fingerprint fp;
  if (!fingerprint_of (peer_id_priv (self)->id, &fp))
    return g_strdup ("");
  return g_strdup_printf ("-%c%c%c%c%c%c-", fp.code[0], fp.code[1] ? fp.code[1] : '-',
      version_char (fp.version[0]), version_char (fp.version[1]), version_char (fp.version[2]),
      version_char (fp.version[3]));
}
