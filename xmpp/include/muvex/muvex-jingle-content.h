/* MuvexJingleContent: one negotiated stream of a Jingle session, with its
 * description (from a subclass) and its transport.
 *
 * Contents are made and driven by their session: use them from the thread
 * that runs the session's porter, whose main context delivers the stanzas
 * they answer and the replies to what they send.  No call blocks.  The
 * parse_ calls report a malformed or unsupported element through @error
 * (MUVEX_XMPP_ERROR, mostly MUVEX_XMPP_ERROR_BAD_REQUEST, for the session
 * to answer the peer with).  Signals, emitted in that thread: "ready"
 * (detailed) when the content can be offered or accepted, "new-candidates",
 * "new-share-channel", "completed", and "removed" once the content is
 * gone. */
#ifndef MUVEX_JINGLE_CONTENT_H
#define MUVEX_JINGLE_CONTENT_H

#include <muvex/muvex-jingle-types.h>
#include <muvex/muvex-node.h>

G_BEGIN_DECLS

/* What a subclass (the RTP media content, ...) implements: reading and
 * writing its <description>, taking the transport once it is made, and the
 * senders a new content starts with. */
typedef struct _MuvexJingleContentClass MuvexJingleContentClass;
typedef struct _MuvexJingleContentPrivate MuvexJingleContentPrivate;
struct _MuvexJingleContentClass {
  GObjectClass parent_class;

  void (*parse_description) (MuvexJingleContent *self, MuvexNode *description, GError **error);
  void (*produce_description) (MuvexJingleContent *self, MuvexNode *parent);
  void (*transport_created) (MuvexJingleContent *self, MuvexJingleTransportIface *transport);
  MuvexJingleContentSenders (*get_default_senders) (MuvexJingleContent *self);
};

/* session: the session the content belongs to (not referenced). */
struct _MuvexJingleContent {
  GObject parent;
  MuvexJingleContentPrivate *priv;
  MuvexJingleSession *session;
};

/* The content's type (abstract in practice: the session makes subclasses). */
GType muvex_jingle_content_get_type (void);
#define MUVEX_TYPE_JINGLE_CONTENT (muvex_jingle_content_get_type ())
#define MUVEX_JINGLE_CONTENT(obj) \
  (G_TYPE_CHECK_INSTANCE_CAST ((obj), MUVEX_TYPE_JINGLE_CONTENT, MuvexJingleContent))
#define MUVEX_JINGLE_CONTENT_CLASS(klass) \
  (G_TYPE_CHECK_CLASS_CAST ((klass), MUVEX_TYPE_JINGLE_CONTENT, MuvexJingleContentClass))
#define MUVEX_IS_JINGLE_CONTENT(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), MUVEX_TYPE_JINGLE_CONTENT))
#define MUVEX_JINGLE_CONTENT_GET_CLASS(obj) \
  (G_TYPE_INSTANCE_GET_CLASS ((obj), MUVEX_TYPE_JINGLE_CONTENT, MuvexJingleContentClass))

/**
 * muvex_jingle_content_parse_add:
 * @c: a #MuvexJingleContent
 * @content_node: the peer's <content> element, or for the older dialect the session element
 * @google_mode: TRUE to read the older dialect's session-level form
 * @error: return location for a #GError, or NULL
 *
 * Fills a content the peer offered from its <content> element (its name,
 * creator, senders, description and transport; @google_mode reads the
 * older dialect's session-level form); errors as above.
 */
void muvex_jingle_content_parse_add (
    MuvexJingleContent *c, MuvexNode *content_node, gboolean google_mode, GError **error);
/**
 * muvex_jingle_content_produce_node:
 * @c: a #MuvexJingleContent
 * @parent: the session element of the message; the <content> goes in it (for the older dialect, the
 *     parts go in it directly)
 * @include_description: TRUE to add the content's <description>
 * @include_transport: TRUE to add its <transport>
 * @trans_node: (out) (optional) (transfer none): where the transport element is put, or NULL
 *
 * Adds this content to @parent; returns the element that carries the
 * candidates through @trans_node when @transport is TRUE.
 */
void muvex_jingle_content_produce_node (MuvexJingleContent *c, MuvexNode *parent,
    gboolean include_description, gboolean include_transport, MuvexNode **trans_node);
/**
 * muvex_jingle_content_parse_accept:
 * @c: a #MuvexJingleContent
 * @content_node: the content's element in the peer's accept
 * @google_mode: TRUE to read the older dialect's session-level form
 * @error: return location for a #GError, or NULL
 *
 * Read the peer's accept, description-info, senders change (content-modify),
 * transport-info and session-info parts for this content.
 */
void muvex_jingle_content_parse_accept (
    MuvexJingleContent *c, MuvexNode *content_node, gboolean google_mode, GError **error);
/**
 * muvex_jingle_content_parse_description_info:
 * @c: a #MuvexJingleContent
 * @content_node: the content's element in the peer's description-info
 * @error: return location for a #GError, or NULL
 *
 * See muvex_jingle_content_parse_accept().
 */
void muvex_jingle_content_parse_description_info (
    MuvexJingleContent *c, MuvexNode *content_node, GError **error);
/**
 * muvex_jingle_content_update_senders:
 * @c: a #MuvexJingleContent
 * @content_node: the content's element in the peer's content-modify
 * @error: return location for a #GError, or NULL
 *
 * See muvex_jingle_content_parse_accept().
 */
void muvex_jingle_content_update_senders (MuvexJingleContent *c, MuvexNode *content_node, GError **error);
/**
 * muvex_jingle_content_parse_transport_info:
 * @c: a #MuvexJingleContent
 * @trans_node: the <transport> element of the peer's transport-info
 * @error: return location for a #GError, or NULL
 *
 * See muvex_jingle_content_parse_accept().
 */
void muvex_jingle_content_parse_transport_info (MuvexJingleContent *c, MuvexNode *trans_node, GError **error);
/**
 * muvex_jingle_content_parse_info:
 * @c: a #MuvexJingleContent
 * @content_node: the content's element in the peer's session-info
 * @error: return location for a #GError, or NULL
 *
 * See muvex_jingle_content_parse_accept().
 */
void muvex_jingle_content_parse_info (MuvexJingleContent *c, MuvexNode *content_node, GError **error);

/**
 * muvex_jingle_content_is_ready:
 * @c: a #MuvexJingleContent
 *
 * TRUE when the content can be offered (ours: media ready and, for RTP,
 * local candidates) or accepted (the peer's: media ready and a transport
 * that can accept).
 *
 * Returns: TRUE when the content can be offered or accepted
 */
gboolean muvex_jingle_content_is_ready (MuvexJingleContent *c);
/**
 * muvex_jingle_content_add_candidates:
 * @c: a #MuvexJingleContent
 * @li: (transfer full) (nullable) (element-type MuvexJingleCandidate): the candidates, taken over, or NULL
 *
 * Hands new local candidates to the transport, which takes @li and its
 * candidates.
 */
void muvex_jingle_content_add_candidates (MuvexJingleContent *c, GList *li);
/**
 * _muvex_jingle_content_set_media_ready:
 * @c: the content whose media are now ready
 *
 * See muvex_jingle_content_add_candidates().
 */
void _muvex_jingle_content_set_media_ready (MuvexJingleContent *c);
/* Transport plumbing for the session and the transports: the media are
 * ready, the transport's state changed, send the candidates again (all, or
 * those not yet sent), read candidates carried in a <transport> element. */
/**
 * muvex_jingle_content_set_transport_state:
 * @c: a #MuvexJingleContent
 * @state: the transport's new state
 *
 * Sets the state of the content's transport, which must exist, and offers
 * or accepts the content when that made it ready.
 */
void muvex_jingle_content_set_transport_state (MuvexJingleContent *c, MuvexJingleTransportState state);
/**
 * muvex_jingle_content_retransmit_candidates:
 * @c: a #MuvexJingleContent
 * @all: TRUE to send every local candidate again, FALSE only those not sent yet
 *
 * Has the transport send its local candidates to the peer; nothing happens
 * before the content has a transport.
 */
void muvex_jingle_content_retransmit_candidates (MuvexJingleContent *c, gboolean all);
/**
 * muvex_jingle_content_inject_candidates:
 * @c: a #MuvexJingleContent
 * @transport_node: a <transport> element holding candidates of the peer
 *
 * See muvex_jingle_content_set_transport_state().
 */
void muvex_jingle_content_inject_candidates (MuvexJingleContent *c, MuvexNode *transport_node);
/**
 * muvex_jingle_content_get_remote_candidates:
 * @c: a #MuvexJingleContent
 *
 * The transport's candidates: borrowed lists of MuvexJingleCandidate.  The
 * ICE credentials, borrowed, when the transport has them (FALSE
 * otherwise); the transport's type.
 *
 * Returns: (transfer none) (element-type MuvexJingleCandidate): the candidates
 */
GList *muvex_jingle_content_get_remote_candidates (MuvexJingleContent *c);
/**
 * muvex_jingle_content_get_local_candidates:
 * @c: a #MuvexJingleContent
 *
 * See muvex_jingle_content_get_remote_candidates().
 *
 * Returns: (transfer none) (element-type MuvexJingleCandidate): the candidates
 */
GList *muvex_jingle_content_get_local_candidates (MuvexJingleContent *c);
/**
 * muvex_jingle_content_get_credentials:
 * @c: a #MuvexJingleContent
 * @ufrag: (out) (optional) (transfer none): where the user fragment is put, or NULL
 * @pwd: (out) (optional) (transfer none): where the password is put, or NULL
 *
 * See muvex_jingle_content_get_remote_candidates().
 */
gboolean muvex_jingle_content_get_credentials (MuvexJingleContent *c, gchar **ufrag, gchar **pwd);
/**
 * muvex_jingle_content_get_transport_type:
 * @c: a #MuvexJingleContent
 *
 * The kind of the content's transport, which must exist.
 *
 * Returns: the transport type, #MUVEX_JINGLE_TRANSPORT_UNKNOWN without one
 */
MuvexJingleTransportType muvex_jingle_content_get_transport_type (MuvexJingleContent *c);

/**
 * muvex_jingle_content_maybe_send_description:
 * @c: a #MuvexJingleContent
 *
 * Sends the description again (description-info) once the content was
 * offered, where the dialect has that action.
 */
void muvex_jingle_content_maybe_send_description (MuvexJingleContent *c);
/**
 * muvex_jingle_content_change_direction:
 * @c: a #MuvexJingleContent
 * @senders: who is to send media from now on
 *
 * Sets who sends media and, once the content was offered, tells the peer
 * (content-modify).  FALSE when the dialect cannot say so (the older
 * dialects): the change is then only local.
 */
gboolean muvex_jingle_content_change_direction (MuvexJingleContent *c, MuvexJingleContentSenders senders);
/* Start or stop our sending, or ask for or stop the peer's: the senders
 * change accordingly, and stopping the only direction removes the content
 * (telling the peer). */
/**
 * muvex_jingle_content_set_sending:
 * @c: a #MuvexJingleContent
 * @send: TRUE to start our sending, FALSE to stop it
 *
 * Starts or stops our sending: the senders change accordingly, and
 * stopping the only direction removes the content (telling the peer).
 */
void muvex_jingle_content_set_sending (MuvexJingleContent *c, gboolean send);
/**
 * muvex_jingle_content_request_receiving:
 * @c: a #MuvexJingleContent
 * @receive: TRUE to ask for the peer's sending, FALSE to stop it
 *
 * Asks for the peer's sending or stops it: the senders change accordingly,
 * and stopping the only direction removes the content (telling the peer).
 */
void muvex_jingle_content_request_receiving (MuvexJingleContent *c, gboolean receive);
/* Whether we send, and whether we receive, as the senders stand. */
/**
 * muvex_jingle_content_sending:
 * @c: a #MuvexJingleContent
 *
 * Whether we send media, as the senders stand.
 *
 * Returns: TRUE when we send
 */
gboolean muvex_jingle_content_sending (MuvexJingleContent *c);
/**
 * muvex_jingle_content_receiving:
 * @c: a #MuvexJingleContent
 *
 * Whether we receive media, as the senders stand.
 *
 * Returns: TRUE when the peer sends
 */
gboolean muvex_jingle_content_receiving (MuvexJingleContent *c);

/* Removes the content: with @signal_peer (and once offered) by sending
 * content-remove, or content-reject with @reason, and emitting "removed"
 * when the peer has answered; otherwise "removed" is emitted at once. */
/**
 * muvex_jingle_content_remove:
 * @c: a #MuvexJingleContent
 * @signal_peer: TRUE to tell the peer (content-remove) once the content was offered, and emit "removed"
 *     when it has answered; FALSE to emit "removed" at once
 *
 * Removes the content, telling the peer when @signal_peer asks for it.
 */
void muvex_jingle_content_remove (MuvexJingleContent *c, gboolean signal_peer);
/**
 * muvex_jingle_content_reject:
 * @c: a #MuvexJingleContent
 * @reason: the reason sent in the content-reject; #MUVEX_JINGLE_REASON_UNKNOWN sends a content-remove
 *     without one
 *
 * Rejects a content the peer offered: sends content-reject with @reason and
 * emits "removed" when the peer has answered.
 */
void muvex_jingle_content_reject (MuvexJingleContent *c, MuvexJingleReason reason);

/**
 * muvex_jingle_content_create_share_channel:
 * @c: a #MuvexJingleContent
 * @name: the channel's name, not NULL
 *
 * Share channels of the content: asks the peer for a channel @name and
 * returns its local id (0 for a NULL name); send_complete tells the peer
 * the content's transfer is complete.
 */
guint muvex_jingle_content_create_share_channel (MuvexJingleContent *c, const gchar *name);
/**
 * muvex_jingle_content_send_complete:
 * @c: a #MuvexJingleContent
 *
 * Tells the peer the content's transfer is complete.
 */
void muvex_jingle_content_send_complete (MuvexJingleContent *c);

/* Whether we made the content, and whether its creator is the session's
 * initiator. */
/**
 * muvex_jingle_content_is_created_by_us:
 * @c: a #MuvexJingleContent
 *
 * Whether this side made the content.
 *
 * Returns: TRUE when the content is ours
 */
gboolean muvex_jingle_content_is_created_by_us (MuvexJingleContent *c);
/**
 * muvex_jingle_content_creator_is_initiator:
 * @c: a #MuvexJingleContent
 *
 * Whether the content's creator is the session's initiator.
 *
 * Returns: TRUE when the initiator made the content
 */
gboolean muvex_jingle_content_creator_is_initiator (MuvexJingleContent *c);

/**
 * muvex_jingle_content_get_name:
 * @c: a #MuvexJingleContent
 *
 * The content's name, description and transport namespaces and its
 * disposition ("session" for a session's media), owned by the content.
 *
 * Returns: (transfer none): the name
 */
const gchar *muvex_jingle_content_get_name (MuvexJingleContent *c);
/**
 * muvex_jingle_content_get_ns:
 * @c: a #MuvexJingleContent
 *
 * See muvex_jingle_content_get_name().
 *
 * Returns: (transfer none): the namespace
 */
const gchar *muvex_jingle_content_get_ns (MuvexJingleContent *c);
/**
 * muvex_jingle_content_get_transport_ns:
 * @c: a #MuvexJingleContent
 *
 * See muvex_jingle_content_get_name().
 *
 * Returns: (transfer none) (nullable): the transport namespace, or NULL before the content has a transport
 */
const gchar *muvex_jingle_content_get_transport_ns (MuvexJingleContent *c);
/**
 * muvex_jingle_content_get_disposition:
 * @c: a #MuvexJingleContent
 *
 * See muvex_jingle_content_get_name().
 *
 * Returns: (transfer none) (nullable): the disposition, or NULL when none was given or read
 */
const gchar *muvex_jingle_content_get_disposition (MuvexJingleContent *c);

G_END_DECLS

#endif
