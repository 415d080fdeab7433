/* Value objects that describe a torrent: status snapshots, trackers,
   connected peers and peer ids, with the torrent states and peer flags.  */
#ifndef HUVARN_LIB_TORRENT_STATUS_H
#define HUVARN_LIB_TORRENT_STATUS_H

#include <glib-object.h>

G_BEGIN_DECLS

/* What a torrent is doing, from waiting for its files to be checked to
   seeding.  */
typedef enum {
  LIB_TORRENT_STATE_QUEUED_FOR_CHECKING,
  LIB_TORRENT_STATE_CHECKING_FILES,
  LIB_TORRENT_STATE_DOWNLOADING_METADATA,
  LIB_TORRENT_STATE_DOWNLOADING,
  LIB_TORRENT_STATE_FINISHED,
  LIB_TORRENT_STATE_SEEDING,
  LIB_TORRENT_STATE_ALLOCATING,
  LIB_TORRENT_STATE_CHECKING_RESUME_DATA
} LibTorrentState;

typedef enum /*< flags >*/
{
  LIB_TORRENT_PEER_FLAGS_INTERESTING = 1 << 0,
  LIB_TORRENT_PEER_FLAGS_CHOKED = 1 << 1,
  LIB_TORRENT_PEER_FLAGS_REMOTE_INTERESTED = 1 << 2,
  LIB_TORRENT_PEER_FLAGS_REMOTE_CHOKED = 1 << 3,
  LIB_TORRENT_PEER_FLAGS_SUPPORTS_EXTENSIONS = 1 << 4,
  LIB_TORRENT_PEER_FLAGS_LOCAL_CONNECTION = 1 << 5,
  LIB_TORRENT_PEER_FLAGS_HANDSHAKE = 1 << 6,
  LIB_TORRENT_PEER_FLAGS_CONNECTING = 1 << 7,
  LIB_TORRENT_PEER_FLAGS_QUEUED = 1 << 8,
  LIB_TORRENT_PEER_FLAGS_ON_PAROLE = 1 << 9,
  LIB_TORRENT_PEER_FLAGS_SEED = 1 << 10,
  LIB_TORRENT_PEER_FLAGS_OPTIMISTIC_UNCHOKE = 1 << 11,
  LIB_TORRENT_PEER_FLAGS_SNUBBED = 1 << 12,
  LIB_TORRENT_PEER_FLAGS_UPLOAD_ONLY = 1 << 13,
  LIB_TORRENT_PEER_FLAGS_ENDGAME_MODE = 1 << 14,
  LIB_TORRENT_PEER_FLAGS_HOLEPUNCHED = 1 << 15,
  LIB_TORRENT_PEER_FLAGS_I2P_SOCKET = 1 << 16,
  LIB_TORRENT_PEER_FLAGS_UTP_SOCKET = 1 << 17,
  LIB_TORRENT_PEER_FLAGS_SSL_SOCKET = 1 << 18,
  LIB_TORRENT_PEER_FLAGS_THIS_FLAG_IS_NEVER_USED = 1 << 19,
  LIB_TORRENT_PEER_FLAGS_RC4_ENCRYPTED = 1 << 20,
  LIB_TORRENT_PEER_FLAGS_PLAINTEXT_ENCRYPTED = 1 << 21
} LibTorrentPeerFlags;

/* The enum and flags types above, for properties and language bindings.  */
#define LIB_TORRENT_TYPE_STATE (lib_torrent_state_get_type ())
#define LIB_TORRENT_TYPE_PEER_FLAGS (lib_torrent_peer_flags_get_type ())
GType lib_torrent_state_get_type (void);
GType lib_torrent_peer_flags_get_type (void);

/* A snapshot of one torrent's status, copied when
   lib_torrent_torrent_get_status made it; it never changes afterwards, so
   it may be read from any thread.  */
#define LIB_TORRENT_TYPE_TORRENT_STATUS (lib_torrent_torrent_status_get_type ())
G_DECLARE_DERIVABLE_TYPE (
    LibTorrentTorrentStatus, lib_torrent_torrent_status, LIB_TORRENT, TORRENT_STATUS, GObject)
struct _LibTorrentTorrentStatusClass {
  GObjectClass parent_class;
};

/* One tracker of a torrent: its announce URL.  */
#define LIB_TORRENT_TYPE_TRACKER (lib_torrent_tracker_get_type ())
G_DECLARE_DERIVABLE_TYPE (LibTorrentTracker, lib_torrent_tracker, LIB_TORRENT, TRACKER, GObject)
struct _LibTorrentTrackerClass {
  GObjectClass parent_class;
};

/* A snapshot of one connected peer: its address, flags and id.  */
#define LIB_TORRENT_TYPE_PEER_INFO (lib_torrent_peer_info_get_type ())
G_DECLARE_DERIVABLE_TYPE (LibTorrentPeerInfo, lib_torrent_peer_info, LIB_TORRENT, PEER_INFO, GObject)
struct _LibTorrentPeerInfoClass {
  GObjectClass parent_class;
};

/* A peer's 20-byte id, as the peer sent it.  */
#define LIB_TORRENT_TYPE_PEER_ID (lib_torrent_peer_id_get_type ())
G_DECLARE_DERIVABLE_TYPE (LibTorrentPeerId, lib_torrent_peer_id, LIB_TORRENT, PEER_ID, GObject)
struct _LibTorrentPeerIdClass {
  GObjectClass parent_class;
};

/* Strings returned are new (g_free); objects are new references.  */
/**
 * lib_torrent_torrent_status_get_name:
 * @self: a #LibTorrentTorrentStatus
 *
 * Returns: (transfer full): the name
 */
gchar *lib_torrent_torrent_status_get_name (LibTorrentTorrentStatus *self);
/**
 * lib_torrent_torrent_status_get_progress:
 * @self: a #LibTorrentTorrentStatus
 *
 * The share of the torrent's data that is done, from 0 to 1.
 */
gfloat lib_torrent_torrent_status_get_progress (LibTorrentTorrentStatus *self);
/**
 * lib_torrent_torrent_status_get_state:
 * @self: a #LibTorrentTorrentStatus
 *
 * What the torrent was doing.
 */
LibTorrentState lib_torrent_torrent_status_get_state (LibTorrentTorrentStatus *self);
/**
 * lib_torrent_torrent_status_get_current_tracker:
 * @self: a #LibTorrentTorrentStatus
 *
 * The tracker announced to last, without the password of a login.
 *
 * Returns: (transfer full): the current tracker
 */
gchar *lib_torrent_torrent_status_get_current_tracker (LibTorrentTorrentStatus *self);
/**
 * lib_torrent_torrent_status_get_total_downloaded:
 * @self: a #LibTorrentTorrentStatus
 *
 * Bytes downloaded over the torrent's whole life.
 */
gulong lib_torrent_torrent_status_get_total_downloaded (LibTorrentTorrentStatus *self);
/**
 * lib_torrent_torrent_status_get_total_uploaded:
 * @self: a #LibTorrentTorrentStatus
 *
 * Bytes uploaded over the torrent's whole life.
 */
gulong lib_torrent_torrent_status_get_total_uploaded (LibTorrentTorrentStatus *self);
/**
 * lib_torrent_torrent_status_get_download_rate:
 * @self: a #LibTorrentTorrentStatus
 *
 * The download rate, in bytes per second.
 */
gint lib_torrent_torrent_status_get_download_rate (LibTorrentTorrentStatus *self);
/**
 * lib_torrent_torrent_status_get_upload_rate:
 * @self: a #LibTorrentTorrentStatus
 *
 * The upload rate, in bytes per second.
 */
gint lib_torrent_torrent_status_get_upload_rate (LibTorrentTorrentStatus *self);

/* A tracker entry for URL (copied), the caller's to unref; to_string
   returns a new string with its URL, leaving out the password of a
   "user:password@" part (the entry keeps it for the engine).  */
/**
 * lib_torrent_tracker_new:
 * @url: the tracker's announce URL (copied), which may hold a "user:password@" part
 *
 * Returns: (transfer full): the new torrent tracker
 */
LibTorrentTracker *lib_torrent_tracker_new (const gchar *url);
/**
 * lib_torrent_tracker_to_string:
 * @self: a #LibTorrentTracker
 *
 * Returns: (transfer full): the URL without its password
 */
gchar *lib_torrent_tracker_to_string (LibTorrentTracker *self);

/* "address:port"; IPv6 addresses without brackets.  */
/**
 * lib_torrent_peer_info_get_ip:
 * @self: a #LibTorrentPeerInfo
 *
 * Returns: (transfer full): the ip
 */
gchar *lib_torrent_peer_info_get_ip (LibTorrentPeerInfo *self);
/**
 * lib_torrent_peer_info_get_flags:
 * @self: a #LibTorrentPeerInfo
 *
 * The state of the connection to the peer.
 */
LibTorrentPeerFlags lib_torrent_peer_info_get_flags (LibTorrentPeerInfo *self);
/**
 * lib_torrent_peer_info_get_id:
 * @self: a #LibTorrentPeerInfo
 *
 * Returns: (transfer full): the id
 */
LibTorrentPeerId *lib_torrent_peer_info_get_id (LibTorrentPeerInfo *self);

/* ID points at 20 bytes, or is NULL for an all-zero id.  */
/**
 * lib_torrent_peer_id_new:
 * @id: (array fixed-size=20) (nullable): the 20 bytes of the id, or NULL
 *
 * Returns: (transfer full): the new torrent peer id
 */
LibTorrentPeerId *lib_torrent_peer_id_new (const guint8 *id);
/**
 * lib_torrent_peer_id_construct: (skip)
 * @object_type: the GType to make, LIB_TORRENT_TYPE_PEER_ID or a subclass
 * @id: (array fixed-size=20) (nullable): the 20 bytes of the id, or NULL
 *
 * Returns: (transfer full): the new peer id
 */
LibTorrentPeerId *lib_torrent_peer_id_construct (GType object_type, const guint8 *id);
/**
 * lib_torrent_peer_id_get_name:
 * @self: a #LibTorrentPeerId
 *
 * The two-character client code of the id's fingerprint ("" when the id
 * carries none).
 *
 * Returns: (transfer full): the name
 */
gchar *lib_torrent_peer_id_get_name (LibTorrentPeerId *self);
/**
 * lib_torrent_peer_id_get_client:
 * @self: a #LibTorrentPeerId
 *
 * The client program the id names.
 *
 * Returns: (transfer full): the client
 */
gchar *lib_torrent_peer_id_get_client (LibTorrentPeerId *self);
/**
 * lib_torrent_peer_id_to_string:
 * @self: a #LibTorrentPeerId
 *
 * The fingerprint as "-CCvvvv-".
 *
 * Returns: (transfer full): the peer id as text
 */
gchar *lib_torrent_peer_id_to_string (LibTorrentPeerId *self);

G_END_DECLS

#endif /* HUVARN_LIB_TORRENT_STATUS_H */
