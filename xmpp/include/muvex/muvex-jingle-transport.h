/* Jingle transports: the interface contents use to exchange network
 * candidates with the peer, its three implementations and the candidate
 * record. */
#ifndef MUVEX_JINGLE_TRANSPORT_H
#define MUVEX_JINGLE_TRANSPORT_H

#include <muvex/muvex-jingle-types.h>
#include <muvex/muvex-node.h>

G_BEGIN_DECLS

/* One network candidate; see muvex_jingle_candidate_new for the fields. */
struct _MuvexJingleCandidate {
  MuvexJingleTransportProtocol protocol;
  MuvexJingleCandidateType type;
  gchar *id;
  gchar *address;
  gint port;
  gint component;
  gint generation;
  gint preference;
  gchar *username;
  gchar *password;
  gint network;
};

/**
 * muvex_jingle_candidate_new:
 * @protocol: the candidate's transport protocol
 * @type: the candidate's kind (local, found through STUN, or a relay)
 * @id: the candidate's id or foundation (copied)
 * @component: the component it is for, 1 for RTP and 2 for RTCP
 * @address: its numeric address (copied)
 * @port: its port
 * @generation: its generation, 0 for the first candidates of a session
 * @preference: its priority; higher is preferred
 * @username: its user name or ICE user fragment (copied)
 * @password: its password (copied)
 * @network: the index of the network interface it is on
 *
 * Copies the four strings.
 *
 * Returns: (transfer full): the new jingle candidate
 */
MuvexJingleCandidate *muvex_jingle_candidate_new (MuvexJingleTransportProtocol protocol,
    MuvexJingleCandidateType type, const gchar *id, gint component, const gchar *address, gint port,
    gint generation, gint preference, const gchar *username, const gchar *password, gint network);
/**
 * muvex_jingle_candidate_free: (skip)
 * @c: a #MuvexJingleCandidate
 *
 * C only: Python frees the records it holds itself.
 */
void muvex_jingle_candidate_free (MuvexJingleCandidate *c);
/**
 * jingle_transport_free_candidates:
 * @candidates: (transfer full) (element-type MuvexJingleCandidate): the candidates
 *
 * Frees every candidate of @candidates and the list.
 */
void jingle_transport_free_candidates (GList *candidates);

/* The transport interface.  parse_candidates, new_local_candidates and
 * get_transport_type are required; the others may be NULL, in which case
 * the wrappers below do nothing, accept, or report no credentials.  All
 * methods run on the thread and main context of the owning session. */
typedef struct _MuvexJingleTransportIfaceInterface MuvexJingleTransportIfaceInterface;
/* The structure's former name. */
typedef MuvexJingleTransportIfaceInterface MuvexJingleTransportIfaceClass;
struct _MuvexJingleTransportIfaceInterface {
  GTypeInterface parent;
  void (*parse_candidates) (MuvexJingleTransportIface *self, MuvexNode *node, GError **error);
  void (*new_local_candidates) (MuvexJingleTransportIface *self, GList *candidates);
  void (*inject_candidates) (MuvexJingleTransportIface *self, MuvexNode *transport_node);
  void (*send_candidates) (MuvexJingleTransportIface *self, gboolean all);
  gboolean (*can_accept) (MuvexJingleTransportIface *self);
  GList *(*get_remote_candidates) (MuvexJingleTransportIface *self);
  GList *(*get_local_candidates) (MuvexJingleTransportIface *self);
  gboolean (*get_credentials) (MuvexJingleTransportIface *self, gchar **ufrag, gchar **pwd);
  MuvexJingleTransportType (*get_transport_type) (MuvexJingleTransportIface *self);
};
GType muvex_jingle_transport_iface_get_type (void);
#define MUVEX_TYPE_JINGLE_TRANSPORT_IFACE (muvex_jingle_transport_iface_get_type ())
#define MUVEX_JINGLE_TRANSPORT_IFACE(obj) \
  (G_TYPE_CHECK_INSTANCE_CAST ((obj), MUVEX_TYPE_JINGLE_TRANSPORT_IFACE, MuvexJingleTransportIface))
#define MUVEX_IS_JINGLE_TRANSPORT_IFACE(obj) \
  (G_TYPE_CHECK_INSTANCE_TYPE ((obj), MUVEX_TYPE_JINGLE_TRANSPORT_IFACE))
#define MUVEX_JINGLE_TRANSPORT_IFACE_GET_CLASS(obj) \
  (G_TYPE_INSTANCE_GET_INTERFACE ((obj), MUVEX_TYPE_JINGLE_TRANSPORT_IFACE, MuvexJingleTransportIfaceClass))

/**
 * muvex_jingle_transport_iface_new:
 * @type: a type implementing #MuvexJingleTransportIface
 * @content: the content the transport is for (its "content" property)
 * @transport_ns: the transport's namespace (its "transport-ns" property)
 *
 * A new transport of @type with "content" and "transport-ns" set; NULL
 * (with a warning) when @type does not implement the interface.
 *
 * Returns: (transfer full) (nullable): the transport, or NULL
 */
MuvexJingleTransportIface *muvex_jingle_transport_iface_new (
    GType type, MuvexJingleContent *content, const gchar *transport_ns);

/**
 * muvex_jingle_transport_iface_parse_candidates:
 * @self: a #MuvexJingleTransportIface
 * @node: the <transport/> element
 * @error: return location for a #GError, or NULL
 *
 * Reads the remote candidates from the <transport/> @node of a peer's
 * message; a malformed one sets @error (the caller checks it) and adds
 * nothing.
 */
void muvex_jingle_transport_iface_parse_candidates (
    MuvexJingleTransportIface *self, MuvexNode *node, GError **error);
/**
 * muvex_jingle_transport_iface_new_local_candidates: (skip)
 * @self: a #MuvexJingleTransportIface
 * @candidates: (transfer full) (element-type MuvexJingleCandidate): the candidates, taken over
 *
 * Takes @candidates.  C only: a candidate is a plain structure, which
 * Python cannot hand over.
 */
void muvex_jingle_transport_iface_new_local_candidates (MuvexJingleTransportIface *self, GList *candidates);
/**
 * muvex_jingle_transport_iface_inject_candidates:
 * @self: a #MuvexJingleTransportIface
 * @transport_node: the <transport/> element of the outgoing message
 *
 * Adds this transport's local candidates under @transport_node of an
 * outgoing message (no-op for transports that send them separately).
 */
void muvex_jingle_transport_iface_inject_candidates (
    MuvexJingleTransportIface *self, MuvexNode *transport_node);
/**
 * muvex_jingle_transport_iface_send_candidates:
 * @self: a #MuvexJingleTransportIface
 * @all: TRUE to send every local candidate again, FALSE only those not sent yet
 *
 * Sends the pending local candidates to the peer (all of them when @all);
 * the message is queued on the session's porter, this does not block.
 */
void muvex_jingle_transport_iface_send_candidates (MuvexJingleTransportIface *self, gboolean all);
/**
 * muvex_jingle_transport_iface_can_accept:
 * @self: a #MuvexJingleTransportIface
 *
 * FALSE unless the "state" is CONNECTED and the transport agrees.
 *
 * Returns: TRUE when the transport can accept
 */
gboolean muvex_jingle_transport_iface_can_accept (MuvexJingleTransportIface *self);
/**
 * muvex_jingle_transport_iface_get_remote_candidates:
 * @self: a #MuvexJingleTransportIface
 *
 * Borrowed lists.
 *
 * Returns: (transfer none) (element-type MuvexJingleCandidate): the candidates
 */
GList *muvex_jingle_transport_iface_get_remote_candidates (MuvexJingleTransportIface *self);
/**
 * muvex_jingle_transport_iface_get_local_candidates:
 * @self: a #MuvexJingleTransportIface
 *
 * See muvex_jingle_transport_iface_get_remote_candidates().
 *
 * Returns: (transfer none) (element-type MuvexJingleCandidate): the candidates
 */
GList *muvex_jingle_transport_iface_get_local_candidates (MuvexJingleTransportIface *self);
/**
 * jingle_transport_get_credentials:
 * @self: a #MuvexJingleTransportIface
 * @ufrag: (out) (optional) (transfer none): where the user fragment is put, or NULL
 * @pwd: (out) (optional) (transfer none): where the password is put, or NULL
 *
 * Stores the ICE user fragment and password in *@ufrag and *@pwd (either
 * may be NULL); the strings stay owned by the transport.  FALSE when the
 * transport has none.
 */
gboolean jingle_transport_get_credentials (MuvexJingleTransportIface *self, gchar **ufrag, gchar **pwd);
/**
 * muvex_jingle_transport_iface_get_transport_type:
 * @self: a #MuvexJingleTransportIface
 *
 * Which of the three transports @self is (Google p2p, raw UDP or ICE-UDP).
 *
 * Returns: the transport type
 */
MuvexJingleTransportType muvex_jingle_transport_iface_get_transport_type (MuvexJingleTransportIface *self);

/* The three transports, for the legacy Google p2p, ICE-UDP and raw UDP
 * namespaces. */
typedef struct _MuvexJingleTransportGoogle MuvexJingleTransportGoogle;
typedef struct _MuvexJingleTransportIceUdp MuvexJingleTransportIceUdp;
typedef struct _MuvexJingleTransportRawUdp MuvexJingleTransportRawUdp;
GType muvex_jingle_transport_google_get_type (void);
GType muvex_jingle_transport_iceudp_get_type (void);
GType muvex_jingle_transport_rawudp_get_type (void);
#define MUVEX_TYPE_JINGLE_TRANSPORT_GOOGLE (muvex_jingle_transport_google_get_type ())
#define MUVEX_TYPE_JINGLE_TRANSPORT_ICEUDP (muvex_jingle_transport_iceudp_get_type ())
#define MUVEX_TYPE_JINGLE_TRANSPORT_RAWUDP (muvex_jingle_transport_rawudp_get_type ())
#define MUVEX_IS_JINGLE_TRANSPORT_GOOGLE(obj) \
  (G_TYPE_CHECK_INSTANCE_TYPE ((obj), MUVEX_TYPE_JINGLE_TRANSPORT_GOOGLE))
#define MUVEX_JINGLE_TRANSPORT_GOOGLE(obj) \
  (G_TYPE_CHECK_INSTANCE_CAST ((obj), MUVEX_TYPE_JINGLE_TRANSPORT_GOOGLE, MuvexJingleTransportGoogle))

/**
 * jingle_transport_google_register:
 * @factory: the factory to register with
 *
 * Registers the transport's namespace(s) with @factory so that incoming
 * contents using them get a transport of that type (Google's also takes
 * contents that name no transport).
 */
void jingle_transport_google_register (MuvexJingleFactory *factory);
/**
 * jingle_transport_iceudp_register:
 * @factory: the factory to register with
 *
 * See jingle_transport_google_register().
 */
void jingle_transport_iceudp_register (MuvexJingleFactory *factory);
/**
 * jingle_transport_rawudp_register:
 * @factory: the factory to register with
 *
 * See jingle_transport_google_register().
 */
void jingle_transport_rawudp_register (MuvexJingleFactory *factory);

/**
 * jingle_transport_google_set_component_name:
 * @transport: a #MuvexJingleTransportGoogle
 * @name: the component's name in the candidates, such as "rtp" (copied)
 * @component_id: the component's number
 *
 * Records @name for component @component_id; FALSE when the name is known
 * already.
 */
gboolean jingle_transport_google_set_component_name (
    MuvexJingleTransportGoogle *transport, const gchar *name, guint component_id);

G_END_DECLS

#endif
